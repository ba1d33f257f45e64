#pragma once
// The hand-written scene-reader bindings: `cc._Reader.create`, `load`,
// `cc._Reader.loadScene` and `setCompletedAnimationCallback`, with the
// native objects the reader calls back while it loads: the script-callback
// proxy (a layer that answers the reader's selector and member-variable
// questions), the layer loader registered under "" that makes proxies, and
// the wrapper that calls a script function when a sequence completes.
#include <string>

#include "js_engine.h"
#include "cocos2d_specifics.h"
#include "cocosbuilder/CocosBuilder.h"

class CCBScriptCallbackProxy : public cocos2d::Layer,
                               public cocosbuilder::CCBSelectorResolver,
                               public cocosbuilder::CCBMemberVariableAssigner {
public:
    static CCBScriptCallbackProxy* create();
    ~CCBScriptCallbackProxy() override {}

    // Nothing in the system sets an owner: the argument is ignored.
    virtual void setOwner(JS::HandleValue owner);
    // A new proxy (not initialised, not autoreleased) with the same owner.
    virtual cocosbuilder::CCBSelectorResolver* cloneWithOwner();

    cocosbuilder::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cocos2d::Ref* target, const char* selectorName) override {
        return resolveMenuItemSelector(target, selectorName);
    }
    cocosbuilder::SEL_CCControlHandler onResolveCCBCCControlSelector(cocos2d::Ref* target, const char* selectorName) override {
        return resolveControlSelector(target, selectorName);
    }
    bool onAssignCCBMemberVariable(cocos2d::Ref* target, const char* memberVariableName, cocos2d::Node* node) override {
        return assignMemberVariable(target, memberVariableName, node);
    }

    // Store the selector name without its colons and answer the proxy's handler.
    cocosbuilder::SEL_MenuHandler resolveMenuItemSelector(cocos2d::Ref* target, const char* selectorName);
    cocosbuilder::SEL_CCControlHandler resolveControlSelector(cocos2d::Ref* target, const char* selectorName);
    // Every member variable is taken (and nothing is assigned).
    bool assignMemberVariable(cocos2d::Ref* target, const char* memberVariableName, cocos2d::Node* node);

    void onMenuItemActivated(cocos2d::Ref* sender);
    void onControlEvent(cocos2d::Ref* sender, int eventType);

    const std::string& getCallbackName() const { return callbackName; }

private:
    void callOwner();
    // The last selector name resolved on this proxy, without colons.
    std::string callbackName;
};

class JSLayerLoader : public cocosbuilder::LayerLoader {
public:
    static JSLayerLoader* create();
    ~JSLayerLoader() override {}

protected:
    cocos2d::Layer* createLayerNode(cocos2d::Node* parent, cocosbuilder::CCBReader* reader) override;
};

// Calls the script function with the target as `this` when the manager's
// sequence completes.
class JSCCBAnimationWrapper : public JSCallbackWrapper {
public:
    ~JSCCBAnimationWrapper() override {}
    void onAnimationCompleted();
};

void register_builder_manual_bindings(JSContext* cx, JS::HandleObject global);
