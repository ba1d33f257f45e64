#pragma once
// The studio action manager and its action objects and nodes, played over
// the director's frames. Relies on the core Ref, Vector and call-function
// action, and reads action descriptions with RapidJSON.
#include <string>

#include <rapidjson/document.h>

#include "base/CCMap.h"
#include "base/CCRef.h"
#include "base/CCVector.h"

namespace cocos2d {
class CallFunc;
class Scheduler;
}

// The binary studio format's reader types: only ever named, never made here.
namespace cocostudio {
class CocoLoader;
struct stExpCocoNode;
}

namespace cocostudio {

// --- action manager

class ActionNode : public cocos2d::Ref {};

class ActionObject : public cocos2d::Ref {
public:
    void setName(const char* name) { _name = name ? name : ""; }
    const char* getName() const { return _name.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool getLoop() const { return _loop; }
    void setUnitTime(float time) { _unitTime = time; }
    float getUnitTime() const { return _unitTime; }
    void setCurrentTime(float time) { _currentTime = time; }
    float getCurrentTime() const { return _currentTime; }
    float getTotalTime() const { return _totalTime; }
    bool isPlaying() const { return _playing; }
    // Playing steps the action every frame of the director until it ends.
    void play();
    void pause() { _paused = true; }
    void stop();
    void updateToFrameByTime(float time) { _currentTime = time; }
    void simulationActionUpdate(float dt);
    void setTotalTime(float time) { _totalTime = time; }
    // Plays, then calls `func` (run on no node) when the action ends.
    void play(cocos2d::CallFunc* func);
    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);
    const cocos2d::Vector<ActionNode*>& getActionNodes() const { return _actionNodes; }
    void initWithBinary(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, cocos2d::Ref* root);
    ~ActionObject() override;

private:
    void setSteppedByFrames(bool stepped);
    // The end of a play: the stepping stops and the end function runs once.
    void finished();
    cocos2d::Vector<ActionNode*> _actionNodes;
    cocos2d::CallFunc* _endFunc = nullptr;
    cocos2d::Scheduler* _stepper = nullptr;  // retained while it steps this action
    std::string _name;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    float _unitTime = 0.1f;
    float _currentTime = 0;
    float _totalTime = 0;
};

class ActionManagerEx : public cocos2d::Ref {
public:
    static ActionManagerEx* getInstance();
    static void destroyInstance();
    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    ActionObject* stopActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName, cocos2d::CallFunc* func);
    void initWithBinary(const char* file, cocos2d::Ref* root, CocoLoader* cocoLoader, stExpCocoNode* cocoNode);
    void releaseActions();
    // Reads {"actionlist": [{"name", "loop", "unittime", "totaltime"}]} for
    // a file name; anything else in the description is left alone.
    void initWithDictionary(const char* jsonName, const rapidjson::Value& dic, cocos2d::Ref* root);
    // Adds an action object for a file (the reader's entry point).
    void addActionObject(const std::string& fileName, ActionObject* action);

private:
    std::vector<std::pair<std::string, cocos2d::Vector<ActionObject*>>> _actions;
};

} // namespace cocostudio
