#pragma once
// The scene reader: reads a scene document (the JSON format described in
// engine/cocosbuilder/README.md) through FileUtils into a node tree. Nodes are
// made by the node loaders of a NodeLoaderLibrary, chosen by the node's
// custom class (when a loader has that name) or its type. While reading, the
// reader asks the document root and the owner (and its own assigner and
// resolver) to take member variables and to resolve callback selectors, and
// records them as the document's or the owner's outlets and callbacks. Each
// document gets a CCBAnimationManager of its own, owned by its root node.
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "base/CCMap.h"
#include "base/CCValue.h"
#include "base/CCVector.h"
#include "cocosbuilder/CCBAnimationManager.h"
#include "cocosbuilder/CCBSequence.h"

namespace cocosbuilder {

class CCBReader;

// Answers the reader's question "which handler does this selector name mean
// on this target?".
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() {}
    virtual SEL_MenuHandler onResolveCCBCCMenuItemSelector(cocos2d::Ref* target, const char* selectorName) = 0;
    virtual SEL_CallFuncN onResolveCCBCCCallFuncSelector(cocos2d::Ref*, const char*) { return nullptr; }
    virtual SEL_CCControlHandler onResolveCCBCCControlSelector(cocos2d::Ref* target, const char* selectorName) = 0;
};

// Takes the nodes and custom values a document assigns to a target.
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() {}
    // True when the target took the node.
    virtual bool onAssignCCBMemberVariable(cocos2d::Ref* target, const char* memberVariableName,
                                           cocos2d::Node* node) = 0;
    virtual bool onAssignCCBCustomProperty(cocos2d::Ref*, const char*, const cocos2d::Value&) { return false; }
};

class NodeLoader;

// Told when a document's root node has been loaded.
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() {}
    virtual void onNodeLoaded(cocos2d::Node* node, NodeLoader* nodeLoader) = 0;
};

// Makes the nodes of one type and applies their properties.
class NodeLoader : public cocos2d::Ref {
public:
    ~NodeLoader() override {}
    cocos2d::Node* loadNode(cocos2d::Node* parent, CCBReader* reader) { return createNode(parent, reader); }
    // Applies one document property; false when the loader does not know it
    // or the value does not fit it.
    virtual bool onHandleProperty(cocos2d::Node* node, const std::string& name, const cocos2d::Value& value,
                                  CCBReader* reader);

protected:
    virtual cocos2d::Node* createNode(cocos2d::Node* parent, CCBReader* reader);
};

class LayerLoader : public NodeLoader {
protected:
    cocos2d::Node* createNode(cocos2d::Node* parent, CCBReader* reader) override {
        return createLayerNode(parent, reader);
    }
    virtual cocos2d::Layer* createLayerNode(cocos2d::Node* parent, CCBReader* reader);
};

// The loaders by name ("Node", "Layer", ...; "" is free for the host).
class NodeLoaderLibrary : public cocos2d::Ref {
public:
    // The shared library, with the default loaders.
    static NodeLoaderLibrary* getInstance();
    static void destroyInstance();
    // A new autoreleased library with the default loaders.
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();

    void registerDefaultNodeLoaders();
    // The library retains the loader; a name registered again gets the new one.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    NodeLoader* getNodeLoader(const std::string& className) const;
    void purge(bool releaseNodeLoaders);

private:
    cocos2d::Map<std::string, NodeLoader*> _loaders;
};

class CCBReader : public cocos2d::Ref {
public:
    // What a callback or member variable of the document is bound to.
    enum class TargetType { NONE = 0, DOCUMENT_ROOT = 1, OWNER = 2 };

    CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* memberVariableAssigner = nullptr,
              CCBSelectorResolver* selectorResolver = nullptr, NodeLoaderListener* nodeLoaderListener = nullptr);
    // A reader with the library, assigner, resolver, listener and root path
    // of another.
    explicit CCBReader(CCBReader* reader);
    CCBReader();
    ~CCBReader() override;

    static void setResolutionScale(float scale);
    static float getResolutionScale();

    // The root node of the document, null when it cannot be read (logged).
    cocos2d::Node* readNodeGraphFromFile(const std::string& fileName);
    cocos2d::Node* readNodeGraphFromFile(const std::string& fileName, cocos2d::Ref* owner);
    cocos2d::Node* readNodeGraphFromFile(const std::string& fileName, cocos2d::Ref* owner,
                                         const cocos2d::Size& parentSize);
    // A new scene holding the document's root node (null when unread).
    cocos2d::Scene* createSceneWithNodeGraphFromFile(const std::string& fileName);
    cocos2d::Scene* createSceneWithNodeGraphFromFile(const std::string& fileName, cocos2d::Ref* owner);
    cocos2d::Scene* createSceneWithNodeGraphFromFile(const std::string& fileName, cocos2d::Ref* owner,
                                                     const cocos2d::Size& parentSize);

    // The manager of the last document read (or set).
    CCBAnimationManager* getAnimationManager() const { return _animationManager; }
    void setAnimationManager(CCBAnimationManager* manager);
    // The root of every document read (sub-documents included) and its manager.
    cocos2d::Vector<cocos2d::Node*>& getNodesWithAnimationManagers() { return _nodesWithAnimationManagers; }
    cocos2d::Vector<CCBAnimationManager*>& getAnimationManagersForNodes() { return _animationManagersForNodes; }

    const std::string& getCCBRootPath() const { return _ccbRootPath; }
    void setCCBRootPath(const std::string& path) { _ccbRootPath = path; }
    cocos2d::Ref* getOwner() const { return _owner; }

    void addOwnerCallbackName(const std::string& name) { _ownerCallbackNames.push_back(cocos2d::Value(name)); }
    void addOwnerCallbackNode(cocos2d::Node* node);
    void addOwnerCallbackControlEvents(int eventType) { _ownerCallbackControlEvents.push_back(cocos2d::Value(eventType)); }
    void addDocumentCallbackControlEvents(int eventType);
    void addOwnerOutletName(const std::string& name) { _ownerOutletNames.push_back(cocos2d::Value(name)); }
    void addOwnerOutletNode(cocos2d::Node* node);
    cocos2d::ValueVector& getOwnerCallbackNames() { return _ownerCallbackNames; }
    cocos2d::Vector<cocos2d::Node*>& getOwnerCallbackNodes() { return _ownerCallbackNodes; }
    cocos2d::ValueVector& getOwnerCallbackControlEvents() { return _ownerCallbackControlEvents; }
    cocos2d::ValueVector& getOwnerOutletNames() { return _ownerOutletNames; }
    cocos2d::Vector<cocos2d::Node*>& getOwnerOutletNodes() { return _ownerOutletNodes; }

    // Gives the sequence its callback (or sound) channel from the keyframes
    // of the sequence with its id in the last document read; false when that
    // document has no such sequence.
    bool readCallbackKeyframesForSeq(CCBSequence* seq);
    bool readSoundKeyframesForSeq(CCBSequence* seq);
    // The next entry of the last document's string table ("" past its end).
    std::string readUTF8();

private:
    struct Document;
    void setOwner(cocos2d::Ref* owner);
    cocos2d::Node* readDocument(const std::string& fileName, const cocos2d::Size& parentSize, int nesting);
    cocos2d::Node* readNode(Document& doc, const void* json, cocos2d::Node* parent, int depth);
    bool readSequences(Document& doc, const void* json);

    NodeLoaderLibrary* _library = nullptr;
    CCBMemberVariableAssigner* _memberVariableAssigner = nullptr;
    CCBSelectorResolver* _selectorResolver = nullptr;
    NodeLoaderListener* _nodeLoaderListener = nullptr;
    // The three above, when they are engine objects, are retained through these.
    cocos2d::Vector<cocos2d::Ref*> _heldInterfaces;
    cocos2d::Ref* _owner = nullptr;
    CCBAnimationManager* _animationManager = nullptr;
    cocos2d::Vector<cocos2d::Node*> _nodesWithAnimationManagers;
    cocos2d::Vector<CCBAnimationManager*> _animationManagersForNodes;
    std::string _ccbRootPath;
    cocos2d::ValueVector _ownerCallbackNames;
    cocos2d::Vector<cocos2d::Node*> _ownerCallbackNodes;
    cocos2d::ValueVector _ownerCallbackControlEvents;
    cocos2d::ValueVector _ownerOutletNames;
    cocos2d::Vector<cocos2d::Node*> _ownerOutletNodes;
    // The last document's channels by sequence id, and its string table.
    std::map<int, std::pair<cocos2d::ValueVector, cocos2d::ValueVector>> _channels;
    std::vector<std::string> _strings;
    size_t _nextString = 0;
};

} // namespace cocosbuilder
