// The studio data records and the armature data manager: the shared
// manager and reading armature files (engine/studio/README.md) with
// RapidJSON, at once or one file per frame through the director's
// scheduler. The manager's per-file bookkeeping is in CocoStudioManagers.cpp.
#include "studio/CocoStudio.h"

#include <rapidjson/document.h>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/lv_near_names.h"
#include "platform/CCFileUtils.h"
#include "studio/CocoStudioInternal.h"

using namespace cocos2d;

namespace cocostudio {

// --- data records

BaseData* BaseData::create() { return autoreleased(new BaseData()); }

void BaseData::copy(const BaseData* other) {
    // A null source or a copy onto itself does nothing.
    if (!other || other == this) return;
    x = other->x;
    y = other->y;
    zOrder = other->zOrder;
    skewX = other->skewX;
    skewY = other->skewY;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    tweenRotate = other->tweenRotate;
    isUseColorInfo = other->isUseColorInfo;
    // The colour is copied even when isUseColorInfo is false.
    a = other->a;
    r = other->r;
    g = other->g;
    b = other->b;
}

void BaseData::setColor(const Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

// Each int converts to an unsigned byte modulo 256, so r = 300 comes out as 44.
Color4B BaseData::getColor() const { return Color4B(GLubyte(r), GLubyte(g), GLubyte(b), GLubyte(a)); }

MovementData* MovementData::create() { return autoreleased(new MovementData()); }

// A bone's key frames are found by the bone's name.
void MovementData::addMovementBoneData(MovementBoneData* data) {
    // A null record is ignored. A second record for the same bone name replaces the first in the
    // map.
    if (data) movBoneDataDic.insert(data->name, data);
}

// The map's at gives null for a bone with no record.
MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) { return movBoneDataDic.at(boneName); }

AnimationData* AnimationData::create() { return autoreleased(new AnimationData()); }

void AnimationData::addMovement(MovementData* movData) {
    if (!movData) return;
    // Only a new name joins the list and the index, so adding a movement again replaces its data
    // but keeps its place and adds no duplicate name.
    if (!movementDataDic.contains(movData->name)) {
        movementNames.push_back(movData->name);
        _movementIndex.add(movData->name);
    }
    movementDataDic.insert(movData->name, movData);
}

void AnimationData::setMovementNames(const std::vector<std::string>& names) {
    movementNames = names;
    // The index is rebuilt so that it follows the new list.
    indexMovements();
}

void AnimationData::indexMovements() const {
    // The index is rebuilt from scratch in list order.
    _movementIndex.clear();
    for (const std::string& movement : movementNames) _movementIndex.add(movement);
}

MovementData* AnimationData::getMovement(const std::string& movementName) { return movementDataDic.at(movementName); }

// This counts the map, not movementNames, so the two can differ after setMovementNames.
long AnimationData::getMovementCount() const { return long(movementDataDic.size()); }

const NameIndex& AnimationData::movementIndex() const {
    // The list is changed by addMovement and setMovementNames, which keep
    // the index; one changed in place in the engine is made again.
    if (_movementIndex.size() != movementNames.size()) indexMovements();
    return _movementIndex;
}

// --- data manager

namespace {
ArmatureDataManager* s_dataManager = nullptr;
} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!s_dataManager) {
        // The static pointer holds the manager's single reference until destroyInstance.
        s_dataManager = new ArmatureDataManager();
        // A restarted game finds no armature, animation or texture data of
        // the last one: the manager starts again, as at a first start.
        Director::getInstance()->addResetListener("armature data", &ArmatureDataManager::destroyInstance);
    }
    return s_dataManager;
}

void ArmatureDataManager::destroyInstance() {
    ArmatureDataManager* old = s_dataManager;
    // The pointer is cleared before the release, so nothing reaches the dying manager through it,
    // and the next getInstance builds a fresh one.
    s_dataManager = nullptr;
    if (old) old->release();
}

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* data,
                                           const std::string& configFilePath) {
    if (!data) return;
    _animationDatas.insert(id, data);
    // The id is recorded under its file, so that removing the file can forget it.
    if (FileRecords* records = recordsOf(configFilePath, true)) records->animations.push_back(id);
}

namespace {

float numberOf(const rapidjson::Value& obj, const char* key, float def) {
    auto it = obj.FindMember(key);
    // A missing or non-number value gives the default; a double is narrowed to float.
    return it != obj.MemberEnd() && it->value.IsNumber() ? float(it->value.GetDouble()) : def;
}

std::string textOf(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

const rapidjson::Value* arrayOf(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

int intOf(const rapidjson::Value& obj, const char* key, int def) {
    float v = numberOf(obj, key, float(def));
    // Out-of-range values and NaN give the default, and fractions truncate: 12.9 gives 12.
    return v > -2147483648.0f && v < 2147483648.0f ? int(v) : def;
}

} // namespace

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(configFilePath);
    // A path that cannot be resolved or does not exist is reported, and nothing is added.
    if (full.empty() || !files->isFileExist(full)) {
        files->reportMissingFile(configFilePath, "armature file");
        return;
    }
    std::string text = files->getStringFromFile(configFilePath);
    // An empty file adds nothing and is not reported.
    if (text.empty()) return;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        files->reportUnreadableFile(configFilePath, full, "armature file", "is not a JSON armature document");
        return;
    }
    if (const rapidjson::Value* armatures = arrayOf(doc, "armatures")) {
        for (const rapidjson::Value& a : armatures->GetArray()) {
            // Entries without a name are skipped, so every stored armature has one.
            if (!a.IsObject() || textOf(a, "name").empty()) continue;
            ArmatureData* data = new ArmatureData();
            // The pool holds this reference until addArmatureData's map retains the record.
            data->autorelease();
            data->name = textOf(a, "name");
            data->file = configFilePath;
            if (const rapidjson::Value* bones = arrayOf(a, "bones")) {
                for (const rapidjson::Value& b : bones->GetArray()) {
                    if (!b.IsObject() || textOf(b, "name").empty()) continue;
                    ArmatureData::BoneInfo info;
                    info.name = textOf(b, "name");
                    info.parent = textOf(b, "parent");
                    info.x = numberOf(b, "x", 0);
                    info.y = numberOf(b, "y", 0);
                    info.rotation = numberOf(b, "rotation", 0);
                    // The per-axis key wins, then "scale", then 1: {"scale":2,"scaleX":3} gives
                    // scaleX 3 and scaleY 2.
                    info.scaleX = numberOf(b, "scaleX", numberOf(b, "scale", 1));
                    info.scaleY = numberOf(b, "scaleY", numberOf(b, "scale", 1));
                    info.zOrder = intOf(b, "z", 0);
                    if (const rapidjson::Value* displays = arrayOf(b, "displays"))
                        for (const rapidjson::Value& d : displays->GetArray()) {
                            BoneDisplayInfo display;
                            // A display that readBoneDisplay rejects is left out of both lists, so
                            // displays and displayList stay the same length and in the same order.
                            if (!readBoneDisplay(d, display)) continue;
                            info.displays.push_back(display.name);
                            info.displayList.push_back(display);
                        }
                    data->bones.push_back(info);
                }
            }
            // The armature is registered only after all its bones are read; a name already loaded
            // is replaced.
            addArmatureData(data->name, data, configFilePath);
        }
    }
    if (const rapidjson::Value* animations = arrayOf(doc, "animations")) {
        for (const rapidjson::Value& a : animations->GetArray()) {
            if (!a.IsObject() || textOf(a, "name").empty()) continue;
            AnimationData* data = AnimationData::create();
            data->name = textOf(a, "name");
            if (const rapidjson::Value* movements = arrayOf(a, "movements")) {
                for (const rapidjson::Value& m : movements->GetArray()) {
                    if (!m.IsObject() || textOf(m, "name").empty()) continue;
                    MovementData* movement = MovementData::create();
                    movement->name = textOf(m, "name");
                    movement->duration = intOf(m, "duration", 0);
                    movement->durationTo = intOf(m, "durationTo", 0);
                    movement->durationTween = intOf(m, "durationTween", 0);
                    movement->scale = numberOf(m, "scale", 1);
                    movement->tweenEasing = intOf(m, "tweenEasing", 0);
                    auto loop = m.FindMember("loop");
                    // Loop is true unless "loop" is exactly false; a missing value or one that is
                    // not a bool gives true.
                    movement->loop = loop == m.MemberEnd() || !loop->value.IsBool() || loop->value.GetBool();
                    if (const rapidjson::Value* events = arrayOf(m, "events")) {
                        for (const rapidjson::Value& e : events->GetArray()) {
                            if (!e.IsObject()) continue;
                            // An event's missing fields become frame 0 and empty bone and event
                            // names.
                            movement->frameEvents.push_back({intOf(e, "frame", 0), textOf(e, "bone"), textOf(e, "event")});
                        }
                    }
                    if (const rapidjson::Value* bones = arrayOf(m, "bones")) {
                        for (const rapidjson::Value& b : bones->GetArray()) {
                            // The movement's duration is passed in; a null result adds nothing.
                            MovementBoneData* keyFrames = readBoneKeyFrames(b, movement->duration);
                            if (keyFrames) movement->addMovementBoneData(keyFrames);
                        }
                    }
                    data->addMovement(movement);
                }
            }
            addAnimationData(data->name, data, configFilePath);
        }
    }
    if (const rapidjson::Value* textures = arrayOf(doc, "textures")) {
        for (const rapidjson::Value& t : textures->GetArray()) {
            if (!t.IsObject() || textOf(t, "name").empty()) continue;
            TextureData* data = new TextureData();
            data->autorelease();
            data->name = textOf(t, "name");
            addTextureData(data->name, data, configFilePath);
        }
    }
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    // The sheet is added, when given, before the armature file is read.
    if (!plistPath.empty()) addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
    addArmatureFileInfo(configFilePath);
}


void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath, Ref* target,
                                                   void (Ref::*selector)(float)) {
    addArmatureFileInfoAsync("", "", configFilePath, target, selector);
}

// One step per frame: the image, the sprite sheet (when given), then the
// data file; the target hears each step's share.
void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath, Ref* target,
                                                   void (Ref::*selector)(float)) {
    struct Job {
        int total;
        int done = 0;
        std::string config;
        Ref* target;
        void (Ref::*selector)(float);
    };
    auto job = std::make_shared<Job>();
    // Image, sheet and file give a total of 3, so the target hears 1/3, 2/3 and then 1.0. Each
    // step adds one to done.
    job->total = 1 + (imagePath.empty() ? 0 : 1) + (plistPath.empty() ? 0 : 1);
    job->config = configFilePath;
    job->target = target;
    job->selector = selector;
    if (target) target->retain();
    // The target and the manager are both retained, so they outlive the queued steps; the last
    // step releases both.
    retain();
    // The function lives in a shared_ptr, so the lambda can queue itself again.
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, job, step]() {
        job->done++;
        // The file is read only at the step that reaches the total.
        if (job->done == job->total) addArmatureFileInfo(job->config);
        // The callback comes after the read, so at 1.0 the data is already in the maps.
        if (job->target && job->selector) (job->target->*(job->selector))(float(job->done) / float(job->total));
        if (job->done < job->total) {
            // A copy of the function is queued for a later scheduler pass.
            Director::getInstance()->getScheduler()->performFunctionInCocosThread(*step);
            return;
        }
        if (job->target) job->target->release();
        *step = nullptr;  // breaks the cycle through the captured step
        // This release comes last, because it can free the manager if destroyInstance has dropped
        // the static reference meanwhile.
        release();
    };
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(*step);
}

void ArmatureDataManager::reportMissingArmature(const std::string& id) const {
    if (!firstReportOfName("armature", "", id)) return;
    cocos2d::log("armature %s is not loaded (%s)", quotedName(id).c_str(),
                 _armatureNames
                     .hint(id, "armatures loaded", "no armature is loaded: addArmatureFileInfo loads an armature file")
                     .c_str());
}

void ArmatureDataManager::removeArmatureData(const std::string& id) {
    // The name leaves the index only when the map really held the id.
    if (_armatureDatas.erase(id)) _armatureNames.remove(id);
}

void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* data,
                                          const std::string& configFilePath) {
    if (!data) return;
    // With 4 armatures held, a new id brings the size to 5 and adds the name. Replacing an
    // existing id leaves 4, so its name is not added twice.
    const ssize_t held = _armatureDatas.size();
    _armatureDatas.insert(id, data);
    if (_armatureDatas.size() != held) _armatureNames.add(id);  // a new name, not one replaced
    if (FileRecords* records = recordsOf(configFilePath, true)) records->armatures.push_back(id);
}

} // namespace cocostudio
