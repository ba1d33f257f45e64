// The studio managers' bookkeeping: the armature data manager's texture
// records and what each armature file brought (so that removing the file
// forgets it, sprite sheets included), and the action manager with the
// action objects played over the director's frames, their action nodes and
// end functions.
#include "studio/CocoStudio.h"

#include <cmath>

#include <rapidjson/document.h>

#include "studio/CocoStudioInternal.h"

#include "2d/CCSpriteFrameCache.h"
#include "actions/CCActionInstant.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

using namespace cocos2d;

namespace cocostudio {

// --- ArmatureDataManager

// Data added without a file belongs to no file (nothing is recorded).
ArmatureDataManager::FileRecords* ArmatureDataManager::recordsOf(const std::string& configFilePath, bool make) {
    if (configFilePath.empty()) return nullptr;
    for (auto& entry : _fileRecords)
        if (entry.first == configFilePath) return &entry.second;
    if (!make) return nullptr;
    _fileRecords.emplace_back(configFilePath, FileRecords());
    return &_fileRecords.back().second;
}

void ArmatureDataManager::addTextureData(const std::string& id, TextureData* data, const std::string& configFilePath) {
    if (!data) return;
    _textureDatas.insert(id, data);
    if (FileRecords* records = recordsOf(configFilePath, true)) records->textures.push_back(id);
}

void ArmatureDataManager::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                                 const std::string& configFilePath) {
    if (imagePath.empty())
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath);
    else
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    if (FileRecords* records = recordsOf(configFilePath, true)) records->plists.push_back(plistPath);
}

// Everything the file brought goes: its armatures, animations, textures and
// sprite sheets, by the names it added them under.
void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    FileRecords* found = recordsOf(configFilePath, false);
    if (!found) return;
    FileRecords records = std::move(*found);
    for (auto it = _fileRecords.begin(); it != _fileRecords.end(); ++it) {
        if (it->first == configFilePath) {
            _fileRecords.erase(it);
            break;
        }
    }
    for (const std::string& id : records.armatures) removeArmatureData(id);
    for (const std::string& id : records.animations) removeAnimationData(id);
    for (const std::string& id : records.textures) removeTextureData(id);
    for (const std::string& plist : records.plists) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
}

// --- ActionObject

ActionObject::~ActionObject() {
    setSteppedByFrames(false);
    if (_endFunc) _endFunc->release();
}

// The scheduler that steps the action is kept, so that the action leaves
// the same one even when the director has changed or gone by then.
void ActionObject::setSteppedByFrames(bool stepped) {
    if (stepped == (_stepper != nullptr)) return;
    if (!stepped) {
        Scheduler* scheduler = _stepper;
        _stepper = nullptr;
        scheduler->unschedule("ActionObject", this);
        scheduler->release();
        return;
    }
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler) return;
    scheduler->retain();
    _stepper = scheduler;
    scheduler->schedule(
        [this](float dt) {
            retain();  // the end function may drop the last reference
            simulationActionUpdate(dt);
            release();
        },
        this, 0, false, "ActionObject");
}

void ActionObject::play() {
    _playing = true;
    _paused = false;
    setSteppedByFrames(true);
}

void ActionObject::play(CallFunc* func) {
    if (func != _endFunc) {
        if (func) func->retain();
        if (_endFunc) _endFunc->release();
        _endFunc = func;
    }
    play();
}

void ActionObject::stop() {
    _playing = false;
    _paused = false;
    _currentTime = 0;
    setSteppedByFrames(false);
}

void ActionObject::finished() {
    setSteppedByFrames(false);
    CallFunc* func = _endFunc;
    _endFunc = nullptr;
    if (func) {
        func->execute();
        func->release();
    }
}

void ActionObject::addActionNode(ActionNode* node) {
    if (node && !_actionNodes.contains(node)) _actionNodes.pushBack(node);
}

void ActionObject::removeActionNode(ActionNode* node) {
    if (node) _actionNodes.eraseObject(node);
}

// The binary format is not read by this library: a description in it adds
// nothing.
void ActionObject::initWithBinary(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, Ref* root) {
    (void)cocoLoader;
    (void)cocoNode;
    (void)root;
}

// --- ActionManagerEx

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName, CallFunc* func) {
    ActionObject* a = getActionByName(jsonName, actionName);
    if (a) a->play(func);
    return a;
}

void ActionManagerEx::initWithBinary(const char* file, Ref* root, CocoLoader* cocoLoader, stExpCocoNode* cocoNode) {
    (void)file;
    (void)root;
    (void)cocoLoader;
    (void)cocoNode;
}

// --- ActionManagerEx

namespace {
ActionManagerEx* s_actionManager = nullptr;
} // namespace

// --- action manager

void ActionObject::simulationActionUpdate(float dt) {
    if (!_playing || _paused) return;
    _currentTime += dt;
    if (_currentTime < _totalTime) return;
    if (_loop && _totalTime > 0) {
        _currentTime = std::fmod(_currentTime, _totalTime);
    } else {
        _currentTime = _totalTime;
        _playing = false;
        finished();
    }
}

ActionManagerEx* ActionManagerEx::getInstance() {
    if (!s_actionManager) {
        s_actionManager = new ActionManagerEx();
        // A restarted game finds none of the last one's UI actions (they
        // hold its widgets): the manager starts again, as at a first start.
        cocos2d::Director::getInstance()->addResetListener("studio actions", &ActionManagerEx::destroyInstance);
    }
    return s_actionManager;
}

void ActionManagerEx::destroyInstance() {
    if (s_actionManager) s_actionManager->release();
    s_actionManager = nullptr;
}

void ActionManagerEx::addActionObject(const std::string& fileName, ActionObject* action) {
    if (!action) return;
    for (auto& entry : _actions) {
        if (entry.first == fileName) {
            entry.second.pushBack(action);
            return;
        }
    }
    _actions.emplace_back(fileName, cocos2d::Vector<ActionObject*>());
    _actions.back().second.pushBack(action);
}

ActionObject* ActionManagerEx::getActionByName(const char* jsonName, const char* actionName) {
    if (!jsonName || !actionName) return nullptr;
    for (auto& entry : _actions) {
        if (entry.first != jsonName) continue;
        for (ActionObject* a : entry.second)
            if (std::string(a->getName()) == actionName) return a;
    }
    return nullptr;
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName) {
    ActionObject* a = getActionByName(jsonName, actionName);
    if (a) a->play();
    return a;
}

ActionObject* ActionManagerEx::stopActionByName(const char* jsonName, const char* actionName) {
    ActionObject* a = getActionByName(jsonName, actionName);
    if (a) a->stop();
    return a;
}

void ActionManagerEx::releaseActions() { _actions.clear(); }

void ActionManagerEx::initWithDictionary(const char* jsonName, const rapidjson::Value& dic, Ref* root) {
    (void)root;
    if (!jsonName || !dic.IsObject()) return;
    auto list = dic.FindMember("actionlist");
    if (list == dic.MemberEnd() || !list->value.IsArray()) return;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) continue;
        ActionObject* action = new ActionObject();
        action->autorelease();
        auto name = entry.FindMember("name");
        if (name != entry.MemberEnd() && name->value.IsString()) action->setName(name->value.GetString());
        auto loop = entry.FindMember("loop");
        if (loop != entry.MemberEnd() && loop->value.IsBool()) action->setLoop(loop->value.GetBool());
        auto unit = entry.FindMember("unittime");
        if (unit != entry.MemberEnd() && unit->value.IsNumber()) action->setUnitTime(float(unit->value.GetDouble()));
        auto total = entry.FindMember("totaltime");
        if (total != entry.MemberEnd() && total->value.IsNumber()) action->setTotalTime(float(total->value.GetDouble()));
        addActionObject(jsonName, action);
    }
}

} // namespace cocostudio
