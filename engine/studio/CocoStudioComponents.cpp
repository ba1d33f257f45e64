// The studio components' behaviour: the audio component on the shared audio
// engine, the controller's scheduling on entering, the render component made
// around a node, the input flags' delegate, and the attributes read from a
// flat JSON file.
#include "studio/CocoStudio.h"

#include <sstream>

#include <rapidjson/document.h>

#include "platform/CCFileUtils.h"
#include "studio/CocoStudioInternal.h"

#include "audio/SimpleAudioEngine.h"

using namespace cocos2d;
using CocosDenshion::SimpleAudioEngine;

namespace cocostudio {

// --- ComController

void ComController::onEnter() {
    // The base class's enter work runs first. With no owner, nothing is scheduled, so the
    // controller gets no per-frame update.
    Component::onEnter();
    // Its update rides on the owner's: a controller wants one every frame.
    if (_owner) _owner->scheduleUpdate();
}

// --- ComRender

ComRender::ComRender(Node* node, const char* comName) {
    // A null name becomes an empty name, because building a std::string from a null pointer is
    // undefined.
    _name = comName ? comName : "";
    // This goes through setNode, so the node is retained here and released by the destructor; a
    // null node leaves the component holding nothing.
    setNode(node);
}

ComRender* ComRender::create(Node* node, const char* comName) {
    // With nothrow, a failed allocation gives null, and create then returns nullptr instead of
    // throwing.
    ComRender* c = new (std::nothrow) ComRender(node, comName);
    if (!c) return nullptr;
    c->init();
    // The only reference goes to the autorelease pool, so a caller that keeps the component must
    // retain it or add it to a node.
    c->autorelease();
    return c;
}

// --- ComAudio: every call goes to the one audio engine, so what a script
// reads back is the engine's own state, shared with cc.audioEngine.

namespace {
// Every ComAudio call goes through this one instance, so all components share the same music
// track, the same effects and the same volumes.
SimpleAudioEngine* audio() { return SimpleAudioEngine::getInstance(); }
} // namespace

void ComAudio::setBackgroundMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }
float ComAudio::getBackgroundMusicVolume() { return audio()->getBackgroundMusicVolume(); }
void ComAudio::setEffectsVolume(float volume) { audio()->setEffectsVolume(volume); }
float ComAudio::getEffectsVolume() { return audio()->getEffectsVolume(); }
// This ends the engine class itself, not anything held by this component, so every other ComAudio
// loses the engine state too.
void ComAudio::end() { SimpleAudioEngine::end(); }

// Preloading names the component's file and plays it once.
void ComAudio::preloadBackgroundMusic(const char* filePath) {
    audio()->preloadBackgroundMusic(filePath);
    // After preloading "bgm.mp3", a playBackgroundMusic() with no arguments plays "bgm.mp3" once,
    // because the loop flag is cleared on the next line.
    setFile(filePath);
    setLoop(false);
}

void ComAudio::playBackgroundMusic(const char* filePath, bool loop) { audio()->playBackgroundMusic(filePath, loop); }
// Without a loop argument the music plays once.
void ComAudio::playBackgroundMusic(const char* filePath) { audio()->playBackgroundMusic(filePath, false); }
// This plays the component's own file and loop flag, as set by setFile/setLoop or by a preload.
void ComAudio::playBackgroundMusic() { audio()->playBackgroundMusic(_file.c_str(), _loop); }
void ComAudio::stopBackgroundMusic(bool releaseData) { audio()->stopBackgroundMusic(releaseData); }
// Passing false keeps the loaded music data, so a later play need not load it again.
void ComAudio::stopBackgroundMusic() { audio()->stopBackgroundMusic(false); }
void ComAudio::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }
void ComAudio::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }
void ComAudio::rewindBackgroundMusic() { audio()->rewindBackgroundMusic(); }
bool ComAudio::willPlayBackgroundMusic() { return audio()->willPlayBackgroundMusic(); }
bool ComAudio::isBackgroundMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }

// The returned id is the one pauseEffect, resumeEffect and stopEffect take.
unsigned int ComAudio::playEffect(const char* filePath, bool loop) { return audio()->playEffect(filePath, loop); }
unsigned int ComAudio::playEffect(const char* filePath) { return audio()->playEffect(filePath, false); }
// Effects and music share _file, so this plays whichever file the last preload or setFile named.
unsigned int ComAudio::playEffect() { return audio()->playEffect(_file.c_str(), _loop); }
void ComAudio::pauseEffect(unsigned int soundId) { audio()->pauseEffect(soundId); }
void ComAudio::pauseAllEffects() { audio()->pauseAllEffects(); }
void ComAudio::resumeEffect(unsigned int soundId) { audio()->resumeEffect(soundId); }
void ComAudio::resumeAllEffects() { audio()->resumeAllEffects(); }
void ComAudio::stopEffect(unsigned int soundId) { audio()->stopEffect(soundId); }
void ComAudio::stopAllEffects() { audio()->stopAllEffects(); }

void ComAudio::preloadEffect(const char* filePath) {
    audio()->preloadEffect(filePath);
    // This replaces a file named by preloadBackgroundMusic, because both preloads write the same
    // _file.
    setFile(filePath);
    setLoop(false);
}

void ComAudio::unloadEffect(const char* filePath) { audio()->unloadEffect(filePath); }

// --- components

ComAttribute* ComAttribute::create() {
    ComAttribute* c = new ComAttribute();
    c->init();
    return autoreleased(c);
}

const ComAttribute::Entry* ComAttribute::find(const std::string& key) const {
    // A linear search over the pairs in insertion order; put keeps each key unique, so the first
    // match is the only one.
    for (auto& kv : _values)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

void ComAttribute::put(const std::string& key, Entry entry) {
    for (auto& kv : _values) {
        if (kv.first == key) {
            // Replacing keeps the key's position but takes the new kind: after setInt("hp", 3) and
            // then setString("hp", "x"), one String entry remains.
            kv.second = std::move(entry);
            return;
        }
    }
    // New keys are appended, so entries stay in the order their keys were first set.
    _values.emplace_back(key, std::move(entry));
}

// Every int fits exactly in a double, so getInt returns it unchanged.
void ComAttribute::setInt(const std::string& key, int value) { put(key, Entry{Entry::Int, double(value), ""}); }
void ComAttribute::setFloat(const std::string& key, float value) { put(key, Entry{Entry::Float, value, ""}); }
// A bool is stored as 1.0 or 0.0, so the numeric getters read it as 1 or 0.
void ComAttribute::setBool(const std::string& key, bool value) { put(key, Entry{Entry::Bool, value ? 1.0 : 0.0, ""}); }
void ComAttribute::setString(const std::string& key, const std::string& value) {
    put(key, Entry{Entry::String, 0, value});
}

int ComAttribute::getInt(const std::string& key, int def) const {
    const Entry* e = find(key);
    if (!e) return def;
    // Text goes through atoi: "12abc" gives 12 and "abc" gives 0, not the default.
    if (e->kind == Entry::String) return std::atoi(e->text.c_str());
    double v = e->number;
    // A number outside int range, or NaN, returns the default instead of overflowing the cast. For
    // example, 3e9 gives def, and 2.7 truncates to 2.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return def;
    return int(v);
}

float ComAttribute::getFloat(const std::string& key, float def) const {
    const Entry* e = find(key);
    if (!e) return def;
    // Text goes through atof, so "abc" gives 0, not the default.
    if (e->kind == Entry::String) return float(std::atof(e->text.c_str()));
    return float(e->number);
}

bool ComAttribute::getBool(const std::string& key, bool def) const {
    const Entry* e = find(key);
    if (!e) return def;
    // Only the exact texts "true" and "1" are true; "True" or "yes" give false, not the default.
    if (e->kind == Entry::String) return e->text == "true" || e->text == "1";
    // Any nonzero number counts as true, including 0.5 or a negative number.
    return e->number != 0;
}

std::string ComAttribute::getString(const std::string& key, const std::string& def) const {
    const Entry* e = find(key);
    if (!e) return def;
    if (e->kind == Entry::String) return e->text;
    if (e->kind == Entry::Bool) return e->number != 0 ? "true" : "false";
    std::ostringstream out;
    // The default stream precision is six significant digits, so an Int of 5 prints "5" but
    // 1234567 prints "1.23457e+06".
    out << e->number;
    return out.str();
}

// A flat JSON object: numbers, booleans and texts become attributes.
bool ComAttribute::parse(const std::string& jsonFile) {
    std::string text = FileUtils::getInstance()->getStringFromFile(jsonFile);
    // A missing or empty file returns false and leaves the attributes already set as they were.
    if (text.empty()) return false;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // A root that is not an object, for example an array, is rejected before any attribute
    // changes.
    if (doc.HasParseError() || !doc.IsObject()) return false;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        // The key is copied with its stored length, so a name holding a NUL byte stays whole.
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& v = it->value;
        // Bool is tested first and IsInt before IsNumber: 3 becomes an Int, while 3.5 and
        // 5000000000 become Floats. Nulls, arrays and nested objects are skipped, and a repeated
        // key keeps its last value through put.
        if (v.IsBool())
            setBool(key, v.GetBool());
        else if (v.IsInt())
            setInt(key, v.GetInt());
        else if (v.IsNumber())
            setFloat(key, float(v.GetDouble()));
        else if (v.IsString())
            setString(key, std::string(v.GetString(), v.GetStringLength()));
    }
    // This returns true even when no member was of a kind that could be stored.
    return true;
}

ComController* ComController::create() {
    ComController* c = new ComController();
    c->init();
    return autoreleased(c);
}

ComRender* ComRender::create() {
    ComRender* c = new ComRender();
    c->init();
    return autoreleased(c);
}

ComRender::~ComRender() {
    // This drops the reference that setNode took.
    if (_render) _render->release();
}

void ComRender::setNode(Node* node) {
    // Setting the same node again does nothing, which keeps its reference count unchanged.
    if (node == _render) return;
    // The new node is retained before the old one is released; null simply clears the component.
    if (node) node->retain();
    if (_render) _render->release();
    _render = node;
}

ComAudio* ComAudio::create() {
    ComAudio* c = new ComAudio();
    c->init();
    return autoreleased(c);
}

} // namespace cocostudio
