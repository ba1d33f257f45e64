// The scene reader, the node loaders and their library. The document is
// parsed with rapidjson (iteratively, so deep nesting cannot exhaust the
// stack); every part is checked before it is used, and a document that
// breaks a rule is refused whole with a log line saying why.
#include "cocosbuilder/CCBReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "2d/CCLabel.h"
#include "2d/CCMenu.h"
#include "2d/CCMenuItem.h"
#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"

using namespace cocos2d;

namespace cocosbuilder {

namespace {

// Nodes deeper than this under a document's root are refused. The root is depth 0, and the depth
// restarts at 0 in each sub-document, so one document holds at most 65 levels.
constexpr int kMaxDepth = 64;         // nodes within nodes
// readDocument refuses a nesting above this. The top document is nesting 0, so at most 8 levels of
// sub-documents are read below it.
constexpr int kMaxNesting = 8;        // documents within documents
// Counted per document (Document::nodes), so each sub-document has its own allowance; the 20001st
// node begun in one document refuses it.
constexpr size_t kMaxNodes = 20000;   // nodes of one document
// Unlike the other limits this one refuses nothing: toValue turns a part nested deeper than this
// into a null value.
constexpr int kMaxValueDepth = 16;    // arrays and objects within a value

// Shared by every reader; scaled() multiplies position and contentSize by it, so it must be set
// before a document is read.
float s_resolutionScale = 1.f;

using Json = rapidjson::Value;

// A JSON value as an engine value (null for what has no engine form).
Value toValue(const Json& j, int depth = 0) {
    // With depth 0 at the top, an array nested 17 levels inside a value comes out as a null in its
    // place, and the rest of the value is kept.
    if (depth > kMaxValueDepth) return Value();
    if (j.IsBool()) return Value(j.GetBool());
    // Integers that fit an int stay INTEGER, which NodeLoader needs to accept a tag; other
    // numbers, such as 3.0 or integers beyond int range, become DOUBLE.
    if (j.IsInt()) return Value(j.GetInt());
    if (j.IsNumber()) return Value(j.GetDouble());
    // The length is passed, so a string holding NUL characters is kept whole.
    if (j.IsString()) return Value(std::string(j.GetString(), j.GetStringLength()));
    if (j.IsArray()) {
        ValueVector v;
        for (const Json& e : j.GetArray()) v.push_back(toValue(e, depth + 1));
        return Value(std::move(v));
    }
    if (j.IsObject()) {
        ValueMap m;
        // Members are copied in order, so when a JSON object repeats a key, the last occurrence is
        // the one left in the map.
        for (auto it = j.MemberBegin(); it != j.MemberEnd(); ++it)
            m[std::string(it->name.GetString(), it->name.GetStringLength())] = toValue(it->value, depth + 1);
        return Value(std::move(m));
    }
    return Value();
}

// Accepts a JSON number only when it is finite and at most 1e30 in magnitude, so narrowing it to
// float can never overflow; 1e31 is refused.
bool finite(const Json& j, float* out) {
    if (!j.IsNumber()) return false;
    double d = j.GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return false;
    *out = float(d);
    return true;
}

// Only numbers rapidjson holds as a 32-bit int pass: 7 does, while 7.0 and 3000000000 do not.
bool intOf(const Json& j, int* out) {
    if (!j.IsInt()) return false;
    *out = j.GetInt();
    return true;
}

// Null both for a missing member and for a value that is not an object, so callers can probe any
// JSON value without checking its type first.
const Json* member(const Json& obj, const char* name) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(name);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// Needs a two-element vector of finite numbers: [3, 4.5] gives a = 3 and b = 4.5, while [3], [3,
// "4"] or [3, 4, 5] return false and leave a and b untouched.
bool pair(const Value& v, float* a, float* b) {
    if (v.getType() != Value::Type::VECTOR || v.asValueVector().size() != 2) return false;
    const ValueVector& vv = v.asValueVector();
    for (const Value& e : vv) {
        Value::Type t = e.getType();
        if (t != Value::Type::INTEGER && t != Value::Type::DOUBLE && t != Value::Type::FLOAT) return false;
        if (!std::isfinite(e.asFloat())) return false;
    }
    *a = vv[0].asFloat();
    *b = vv[1].asFloat();
    return true;
}

// A linear search of a fixed table. An unknown name sets *ok false and returns LINEAR, which
// readNode discards because it then refuses the keyframe.
CCBKeyframe::EasingType easingNamed(const std::string& name, bool* ok) {
    using E = CCBKeyframe::EasingType;
    static const std::pair<const char*, E> kNames[] = {
        {"instant", E::INSTANT},       {"linear", E::LINEAR},          {"in", E::CUBIC_IN},
        {"out", E::CUBIC_OUT},         {"inout", E::CUBIC_INOUT},      {"elasticIn", E::ELASTIC_IN},
        {"elasticOut", E::ELASTIC_OUT}, {"elasticInOut", E::ELASTIC_INOUT}, {"bounceIn", E::BOUNCE_IN},
        {"bounceOut", E::BOUNCE_OUT},  {"bounceInOut", E::BOUNCE_INOUT}, {"backIn", E::BACK_IN},
        {"backOut", E::BACK_OUT},      {"backInOut", E::BACK_INOUT}};
    for (const auto& n : kNames)
        if (name == n.first) {
            *ok = true;
            return n.second;
        }
    *ok = false;
    return E::LINEAR;
}

// Positions and sizes are in design units times the resolution scale.
bool isScaled(const std::string& name) { return name == "position" || name == "contentSize"; }

// With a scale of 2, a position [10, 20] becomes [20, 40]. Other properties, and a position that
// is not a valid pair, pass through unchanged, so the property's own check can refuse them later.
Value scaled(const std::string& name, const Value& v) {
    float a, b;
    if (!isScaled(name) || !pair(v, &a, &b)) return v;
    return Value(ValueVector{Value(a * s_resolutionScale), Value(b * s_resolutionScale)});
}

// --- the default loaders

class LayerColorLoader : public LayerLoader {
protected:
    // Only the node made differs from the plain layer loader.
    Layer* createLayerNode(Node*, CCBReader*) override { return LayerColor::create(); }
};

// Handles the texture file and sprite frame name of a Sprite; any other property, or a value that
// is not text, falls to NodeLoader's handling.
class SpriteLoader : public NodeLoader {
public:
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, CCBReader* reader) override {
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (sprite && value.getType() == Value::Type::STRING) {
            if (name == "file") {
                std::string file = value.asString();
                // A relative file name is joined to the reader's root path. An absolute path, or
                // an empty root path, leaves the name as written.
                if (!reader->getCCBRootPath().empty() && !FileUtils::getInstance()->isAbsolutePath(file))
                    file = reader->getCCBRootPath() + file;
                sprite->setTexture(file);
                return true;
            }
            if (name == "spriteFrame") {
                sprite->setSpriteFrame(value.asString());
                return true;
            }
        }
        return NodeLoader::onHandleProperty(node, name, value, reader);
    }

protected:
    Node* createNode(Node*, CCBReader*) override { return Sprite::create(); }
};

class LabelLoader : public NodeLoader {
public:
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, CCBReader* reader) override {
        auto* label = dynamic_cast<Label*>(node);
        if (label) {
            if (name == "string" && value.getType() == Value::Type::STRING) {
                label->setString(value.asString());
                return true;
            }
            if (name == "fontName" && value.getType() == Value::Type::STRING) {
                label->setSystemFontName(value.asString());
                return true;
            }
            float size = 0;
            // The size must be an INTEGER or DOUBLE value strictly between 0 and 4096; 0, -3 or
            // 5000 fall through to NodeLoader's handling.
            if (name == "fontSize" && (value.getType() == Value::Type::INTEGER || value.getType() == Value::Type::DOUBLE) &&
                std::isfinite(size = value.asFloat()) && size > 0 && size < 4096) {
                label->setSystemFontSize(size);
                return true;
            }
        }
        return NodeLoader::onHandleProperty(node, name, value, reader);
    }

protected:
    // A new Label starts empty, in the system font Arial at size 12, until the document's
    // properties change it.
    Node* createNode(Node*, CCBReader*) override { return Label::createWithSystemFont("", "Arial", 12); }
};

class MenuLoader : public LayerLoader {
protected:
    Layer* createLayerNode(Node*, CCBReader*) override { return Menu::create(); }
};

class MenuItemFontLoader : public NodeLoader {
public:
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, CCBReader* reader) override {
        auto* item = dynamic_cast<MenuItemFont*>(node);
        if (item && name == "string" && value.getType() == Value::Type::STRING) {
            item->setString(value.asString());
            return true;
        }
        return NodeLoader::onHandleProperty(node, name, value, reader);
    }

protected:
    // The item starts with empty text; its "string" property fills it in.
    Node* createNode(Node*, CCBReader*) override { return MenuItemFont::create(""); }
};

// Allocation failure gives null, which registerNodeLoader ignores. The loader is autoreleased, so
// it lives on only while something, such as the library, retains it.
template <class L>
L* newLoader() {
    L* l = new (std::nothrow) L();
    if (l) l->autorelease();
    return l;
}

// Made on first use by getInstance and dropped by destroyInstance; readers given no library of
// their own use it.
NodeLoaderLibrary* s_sharedLibrary = nullptr;

} // namespace

// ---------------------------------------------------------------------------
// NodeLoader

Node* NodeLoader::createNode(Node*, CCBReader*) { return Node::create(); }

// Handles the properties every node shares: contentSize must be a non-negative pair, anchorPoint
// any finite pair, tag an INTEGER and name a text. Anything else goes to applyNodeProperty, and a
// false result only makes readNode log and skip the property.
bool NodeLoader::onHandleProperty(Node* node, const std::string& name, const Value& value, CCBReader*) {
    float a, b;
    if (name == "contentSize") {
        if (!pair(value, &a, &b) || a < 0 || b < 0) return false;
        node->setContentSize(Size(a, b));
        return true;
    }
    if (name == "anchorPoint") {
        if (!pair(value, &a, &b)) return false;
        node->setAnchorPoint(Vec2(a, b));
        return true;
    }
    if (name == "tag") {
        if (value.getType() != Value::Type::INTEGER) return false;
        node->setTag(value.asInt());
        return true;
    }
    if (name == "name") {
        if (value.getType() != Value::Type::STRING) return false;
        node->setName(value.asString());
        return true;
    }
    return applyNodeProperty(node, name, value);
}

Layer* LayerLoader::createLayerNode(Node*, CCBReader*) { return Layer::create(); }

// ---------------------------------------------------------------------------
// NodeLoaderLibrary

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    // Created lazily with the default loaders. If allocation fails, null is returned and the next
    // call tries again.
    if (!s_sharedLibrary) {
        s_sharedLibrary = new (std::nothrow) NodeLoaderLibrary();
        if (s_sharedLibrary) s_sharedLibrary->registerDefaultNodeLoaders();
    }
    return s_sharedLibrary;
}

// A reader that retained the library keeps it alive after this call; the next getInstance makes a
// new one.
void NodeLoaderLibrary::destroyInstance() {
    if (s_sharedLibrary) s_sharedLibrary->release();
    s_sharedLibrary = nullptr;
}

// A separate library, autoreleased and filled with the default loaders, independent of the shared
// one.
NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    NodeLoaderLibrary* lib = new (std::nothrow) NodeLoaderLibrary();
    if (!lib) return nullptr;
    lib->registerDefaultNodeLoaders();
    lib->autorelease();
    return lib;
}

// The keys are the "type" or "class" strings that a document's nodes name.
void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", newLoader<NodeLoader>());
    registerNodeLoader("Layer", newLoader<LayerLoader>());
    registerNodeLoader("LayerColor", newLoader<LayerColorLoader>());
    registerNodeLoader("Sprite", newLoader<SpriteLoader>());
    registerNodeLoader("Label", newLoader<LabelLoader>());
    registerNodeLoader("Menu", newLoader<MenuLoader>());
    registerNodeLoader("MenuItemFont", newLoader<MenuItemFontLoader>());
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    // A null loader, as newLoader gives on allocation failure, registers nothing.
    if (!loader) return;
    _loaders.insert(className, loader);
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) { _loaders.erase(className); }

// readNode treats a null answer as meaning there is no loader for that name.
NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const { return _loaders.at(className); }

// The argument is ignored; every loader is dropped.
void NodeLoaderLibrary::purge(bool) { _loaders.clear(); }

// ---------------------------------------------------------------------------
// CCBReader

// What one document read keeps while its nodes are made.
struct CCBReader::Document {
    // This document's manager. It is autoreleased, so after the read it lives on through the
    // reader and through the root, which holds it as its user object.
    CCBAnimationManager* manager = nullptr;
    // The first node made at depth 0. It is set before that node's callback and member variable
    // are read.
    Node* root = nullptr;
    // Nodes begun in this document, checked against kMaxNodes.
    size_t nodes = 0;
    int nesting = 0;
    // Used only in log lines.
    std::string file;
    // Ids of the sequences read so far, used for the duplicate-id, chain and auto-play checks.
    std::vector<int> sequenceIds;
};

void CCBReader::setResolutionScale(float scale) {
    // A non-finite, zero or negative scale is ignored, and the previous scale is kept.
    if (std::isfinite(scale) && scale > 0) s_resolutionScale = scale;
    // A restart reads the next game's documents at scale 1 again.
    cocos2d::Director::getInstance()->addResetListenerOnce("scene reader scale", [] { s_resolutionScale = 1.f; });
}

float CCBReader::getResolutionScale() { return s_resolutionScale; }

// With no library given, the shared one is used. The library is retained for the reader's life and
// released in the destructor; of the interfaces, only those that are also engine objects are held.
CCBReader::CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* memberVariableAssigner,
                     CCBSelectorResolver* selectorResolver, NodeLoaderListener* nodeLoaderListener)
    : _library(library),
      _memberVariableAssigner(memberVariableAssigner),
      _selectorResolver(selectorResolver),
      _nodeLoaderListener(nodeLoaderListener) {
    if (!_library) _library = NodeLoaderLibrary::getInstance();
    if (_library) _library->retain();
    // An interface that is an engine object must outlive the reader's use.
    for (Ref* r : {dynamic_cast<Ref*>(memberVariableAssigner), dynamic_cast<Ref*>(selectorResolver),
                   dynamic_cast<Ref*>(nodeLoaderListener)})
        if (r) _heldInterfaces.pushBack(r);
}

// Shares the other reader's library, assigners, listener and root path, but not its owner, manager
// or lists. A null reader gives a reader on the shared library.
CCBReader::CCBReader(CCBReader* reader)
    : CCBReader(reader ? reader->_library : nullptr, reader ? reader->_memberVariableAssigner : nullptr,
                reader ? reader->_selectorResolver : nullptr, reader ? reader->_nodeLoaderListener : nullptr) {
    if (reader) _ccbRootPath = reader->_ccbRootPath;
}

CCBReader::CCBReader() : CCBReader(static_cast<NodeLoaderLibrary*>(nullptr)) {}

// Drops each reference the reader took; the owner and the manager may be null.
CCBReader::~CCBReader() {
    if (_library) _library->release();
    if (_owner) _owner->release();
    if (_animationManager) _animationManager->release();
}

// Retaining the new owner before releasing the old one keeps the owner alive when the same object
// is set again.
void CCBReader::setOwner(Ref* owner) {
    if (owner) owner->retain();
    if (_owner) _owner->release();
    _owner = owner;
}

// Same order as setOwner; a null manager just drops the current one.
void CCBReader::setAnimationManager(CCBAnimationManager* manager) {
    if (manager) manager->retain();
    if (_animationManager) _animationManager->release();
    _animationManager = manager;
}

void CCBReader::addOwnerCallbackNode(Node* node) {
    if (node) _ownerCallbackNodes.pushBack(node);
}

void CCBReader::addOwnerOutletNode(Node* node) {
    if (node) _ownerOutletNodes.pushBack(node);
}

// Forwarded to the manager of the document being read; with no manager, the event is dropped.
void CCBReader::addDocumentCallbackControlEvents(int eventType) {
    if (_animationManager) _animationManager->addDocumentCallbackControlEvents(eventType);
}

Node* CCBReader::readNodeGraphFromFile(const std::string& fileName) {
    return readNodeGraphFromFile(fileName, nullptr);
}

Node* CCBReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner) {
    // The window size stands as the container size of the top document's root.
    return readNodeGraphFromFile(fileName, owner, Director::getInstance()->getWinSize());
}

Node* CCBReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner, const Size& parentSize) {
    // Held for the read: loaders and assigners may drop the last reference.
    retain();
    setOwner(owner);
    // Every per-read list is emptied, so a reader reused for another file does not carry over the
    // previous file's callbacks, outlets or managers.
    _ownerCallbackNames.clear();
    _ownerCallbackNodes.clear();
    _ownerCallbackControlEvents.clear();
    _ownerOutletNames.clear();
    _ownerOutletNodes.clear();
    _nodesWithAnimationManagers.clear();
    _animationManagersForNodes.clear();
    Node* root = readDocument(fileName, parentSize, 0);
    // The extra retain keeps the root alive across the reader's own release, which may free the
    // reader. The matching autorelease hands the root to the caller through the pool, so the
    // caller must retain it or add it to a parent.
    if (root) root->retain();
    release();
    if (root) root->autorelease();
    return root;
}

Scene* CCBReader::createSceneWithNodeGraphFromFile(const std::string& fileName) {
    return createSceneWithNodeGraphFromFile(fileName, nullptr);
}

Scene* CCBReader::createSceneWithNodeGraphFromFile(const std::string& fileName, Ref* owner) {
    return createSceneWithNodeGraphFromFile(fileName, owner, Director::getInstance()->getWinSize());
}

// If Scene::create fails, null is returned and the read node is left to the autorelease pool.
Scene* CCBReader::createSceneWithNodeGraphFromFile(const std::string& fileName, Ref* owner, const Size& parentSize) {
    Node* node = readNodeGraphFromFile(fileName, owner, parentSize);
    if (!node) return nullptr;
    Scene* scene = Scene::create();
    if (scene) scene->addChild(node);
    return scene;
}

Node* CCBReader::readDocument(const std::string& fileName, const Size& parentSize, int nesting) {
    // With kMaxNesting at 8, nestings 0 through 8 are accepted.
    if (nesting > kMaxNesting) {
        log("CCBReader: documents nested too deeply at \"%s\"", fileName.c_str());
        return nullptr;
    }
    std::string path = fileName;
    // Relative names are joined to the root path, for the top document and for the sub-documents
    // that CCBFile nodes name.
    if (!_ccbRootPath.empty() && !FileUtils::getInstance()->isAbsolutePath(path)) path = _ccbRootPath + path;
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    // An empty file cannot be told apart from an unreadable one, so both are refused.
    if (text.empty()) {
        log("CCBReader: cannot read \"%s\"", fileName.c_str());
        return nullptr;
    }
    rapidjson::Document json;
    // The iterative flag keeps parsing off the call stack, so deeply nested JSON cannot exhaust
    // it.
    json.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (json.HasParseError() || !json.IsObject()) {
        log("CCBReader: \"%s\" is not a scene document (%s at %u)", fileName.c_str(),
            json.HasParseError() ? rapidjson::GetParseError_En(json.GetParseError()) : "not an object",
            unsigned(json.GetErrorOffset()));
        return nullptr;
    }
    const Json* rootJson = member(json, "root");
    if (!rootJson || !rootJson->IsObject()) {
        log("CCBReader: \"%s\" has no root node", fileName.c_str());
        return nullptr;
    }

    Document doc;
    doc.nesting = nesting;
    doc.file = fileName;
    // Each document, nested ones included, gets its own manager; a failed allocation refuses the
    // document.
    doc.manager = new (std::nothrow) CCBAnimationManager();
    if (!doc.manager) return nullptr;
    doc.manager->autorelease();
    doc.manager->setRootContainerSize(parentSize);
    // A controller entry is optional, but when present it must be a text.
    if (const Json* c = member(json, "controller")) {
        if (!c->IsString()) {
            log("CCBReader: \"%s\": the controller name is not a text", fileName.c_str());
            return nullptr;
        }
        doc.manager->setDocumentControllerName(c->GetString());
    }
    // The manager is the reader's while the document is read (assigners and
    // loaders may ask for it).
    CCBAnimationManager* outer = _animationManager;
    // setAnimationManager releases the reader's reference to the outer manager; this extra retain
    // keeps it alive until it is restored below.
    if (outer) outer->retain();
    setAnimationManager(doc.manager);

    // Only the top document resets the string table and the recorded channels, so its
    // sub-documents are read against the same tables.
    if (nesting == 0) {
        _channels.clear();
        _strings.clear();
        _nextString = 0;
        if (const Json* strings = member(json, "strings")) {
            // Entries that are not texts are skipped, which shifts later indexes: ["a", 5, "b"]
            // yields a table of "a" then "b".
            if (strings->IsArray())
                for (const Json& s : strings->GetArray())
                    if (s.IsString()) _strings.emplace_back(s.GetString(), s.GetStringLength());
        }
    }
    Node* root = nullptr;
    // Sequences are read first because readNode checks each animation's sequence id and keyframe
    // times against the manager's sequences.
    if (readSequences(doc, &json)) root = readNode(doc, rootJson, nullptr, 0);
    if (root) {
        int autoPlay = -1;
        if (const Json* a = member(json, "autoPlay")) {
            // A missing autoPlay means -1 (none). A value that is not an int, or an id that is
            // neither -1 nor one of this document's sequences, refuses the whole document, even
            // though its nodes were built.
            if (!intOf(*a, &autoPlay) ||
                (autoPlay != -1 && std::find(doc.sequenceIds.begin(), doc.sequenceIds.end(), autoPlay) ==
                                       doc.sequenceIds.end())) {
                log("CCBReader: \"%s\": the auto-play sequence is not one of its sequences", fileName.c_str());
                root = nullptr;
            }
        }
        if (root) {
            doc.manager->setAutoPlaySequenceId(autoPlay);
            // The root keeps its manager as its user object. The two lists pair each document root
            // with its manager; nested documents come first, because their roots are finished
            // before the enclosing root is.
            doc.manager->setRootNode(root);
            root->setUserObject(doc.manager);
            _nodesWithAnimationManagers.pushBack(root);
            _animationManagersForNodes.pushBack(doc.manager);
        }
    }
    // A sub-document hands the reader back to the enclosing document's manager; the top document's
    // manager stays the reader's after the read.
    if (nesting > 0) {
        setAnimationManager(outer);
    }
    if (outer) outer->release();
    if (!root) return nullptr;
    // The auto-play sequence starts, with no tween, as soon as its document is read, so each
    // sub-document starts its own before the enclosing document is finished.
    if (doc.manager->getAutoPlaySequenceId() != -1)
        doc.manager->runAnimationsForSequenceIdTweenDuration(doc.manager->getAutoPlaySequenceId(), 0);
    // The listener hears only of the top document's root, and with no loader.
    if (nesting == 0 && _nodeLoaderListener) _nodeLoaderListener->onNodeLoaded(root, nullptr);
    return root;
}

bool CCBReader::readSequences(Document& doc, const void* jsonPtr) {
    const Json& json = *static_cast<const Json*>(jsonPtr);
    const Json* list = member(json, "sequences");
    // A missing "sequences" entry means no sequences; any other broken rule refuses the document.
    if (!list) return true;
    if (!list->IsArray()) {
        log("CCBReader: \"%s\": the sequences are not a list", doc.file.c_str());
        return false;
    }
    Vector<CCBSequence*> sequences;
    for (const Json& s : list->GetArray()) {
        int id = 0, chained = -1;
        float duration = 0;
        const Json* name = member(s, "name");
        const Json* idJson = member(s, "id");
        const Json* durationJson = member(s, "duration");
        const Json* chainedJson = member(s, "chained");
        // Each sequence needs a text name, a non-negative id not already used in this document,
        // and a finite non-negative duration. "chained" is optional and is -1 when absent.
        if (!name || !name->IsString() || !idJson || !intOf(*idJson, &id) || id < 0 || !durationJson ||
            !finite(*durationJson, &duration) || duration < 0 || (chainedJson && !intOf(*chainedJson, &chained)) ||
            std::find(doc.sequenceIds.begin(), doc.sequenceIds.end(), id) != doc.sequenceIds.end()) {
            // The number is the count accepted so far, which is the failing entry's index, because
            // the first bad entry stops the read.
            log("CCBReader: \"%s\": sequence %u is malformed", doc.file.c_str(), unsigned(sequences.size()));
            return false;
        }
        CCBSequence* seq = CCBSequence::create();
        if (!seq) return false;
        seq->setName(name->GetString());
        seq->setSequenceId(id);
        seq->setDuration(duration);
        seq->setChainedSequenceId(chained);
        doc.sequenceIds.push_back(id);
        // The channels: [time, name, target] and [time, file, pitch, pan, gain].
        ValueVector callbacks, sounds;
        // Channel 0 holds the callbacks, whose keyframes are [time, name, target]; channel 1 holds
        // the sounds, as [time, file, pitch, pan, gain].
        for (int channel = 0; channel < 2; ++channel) {
            const Json* keys = member(s, channel == 0 ? "callbacks" : "sounds");
            if (!keys) continue;
            bool ok = keys->IsArray();
            float last = 0;
            if (ok) {
                for (const Json& k : keys->GetArray()) {
                    float t = 0;
                    size_t want = channel == 0 ? 3 : 5;
                    // Times must not decrease and must lie between 0 and the duration. With a
                    // duration of 2, the times 0, 1, 1, 2 pass, while 1 followed by 0.5, or a time
                    // of 2.5, refuses the sequence.
                    if (!k.IsArray() || k.Size() != want || !finite(k[0], &t) || t < last || t > duration ||
                        !k[1].IsString()) {
                        ok = false;
                        break;
                    }
                    // For a callback this runs once and checks that the target is 1 or 2; for a
                    // sound it checks that pitch, pan and gain are finite numbers.
                    for (size_t i = 2; i < want && ok; ++i) {
                        float f;
                        ok = channel == 0 ? (k[2].IsInt() && (k[2].GetInt() == 1 || k[2].GetInt() == 2)) : finite(k[i], &f);
                    }
                    if (!ok) break;
                    // last moves on only after a keyframe passes, so each time is compared with
                    // the previous accepted one.
                    last = t;
                    (channel == 0 ? callbacks : sounds).push_back(toValue(k));
                }
            }
            if (!ok) {
                log("CCBReader: \"%s\": a keyframe of the %s channel of \"%s\" is malformed", doc.file.c_str(),
                    channel == 0 ? "callback" : "sound", seq->getName().c_str());
                return false;
            }
        }
        // Only a top-level document records its raw channels by sequence id;
        // readCallbackKeyframesForSeq and readSoundKeyframesForSeq rebuild channels from them.
        if (doc.nesting == 0) _channels[id] = {callbacks, sounds};
        // Channels of this document go straight on the sequence.
        for (int channel = 0; channel < 2; ++channel) {
            // Both channels are always set, as empty channels when the document has no keyframes
            // for them.
            CCBSequenceProperty* prop = CCBSequenceProperty::create();
            prop->setName(channel == 0 ? "callbacks" : "sounds");
            for (const Value& k : channel == 0 ? callbacks : sounds) {
                const ValueVector& kv = k.asValueVector();
                CCBKeyframe* kf = CCBKeyframe::create();
                kf->setTime(kv[0].asFloat());
                // A callback keyframe keeps [name, target]. Its identifier is built as target,
                // colon, name, so [0.5, "onHit", 2] gives "2:onHit".
                if (channel == 0) {
                    kf->setValue(Value(ValueVector{kv[1], kv[2]}));
                    doc.manager->addKeyframeCallback(std::to_string(kv[2].asInt()) + ":" + kv[1].asString());
                } else {
                    kf->setValue(Value(ValueVector{kv[1], kv[2], kv[3], kv[4]}));
                }
                prop->getKeyframes().pushBack(kf);
            }
            if (channel == 0)
                seq->setCallbackChannel(prop);
            else
                seq->setSoundChannel(prop);
        }
        sequences.pushBack(seq);
    }
    // Chains are checked once every id is known, so a sequence may chain to one listed after it.
    for (CCBSequence* seq : sequences) {
        int chained = seq->getChainedSequenceId();
        if (chained != -1 && std::find(doc.sequenceIds.begin(), doc.sequenceIds.end(), chained) == doc.sequenceIds.end()) {
            log("CCBReader: \"%s\": sequence \"%s\" chains to an unknown sequence", doc.file.c_str(),
                seq->getName().c_str());
            return false;
        }
    }
    // The manager receives the sequences only after all of them passed.
    doc.manager->setSequences(sequences);
    return true;
}

namespace {
// The handler a selector name means on a target: the target's own resolver
// first, then the reader's. A resolver answers with a handler of its own
// class, so the handler is bound to the object that answered (*answered).
template <class H>
H resolve(Ref* target, CCBSelectorResolver* readerResolver, const std::string& name,
          H (CCBSelectorResolver::*ask)(Ref*, const char*), Ref** answered) {
    // The target is asked first when it is itself a resolver. If it gives no handler, the reader's
    // resolver is asked, still about the same target.
    H handler = nullptr;
    *answered = nullptr;
    if (auto* r = dynamic_cast<CCBSelectorResolver*>(target)) {
        handler = (r->*ask)(target, name.c_str());
        if (handler) *answered = target;
    }
    if (!handler && readerResolver) {
        handler = (readerResolver->*ask)(target, name.c_str());
        *answered = dynamic_cast<Ref*>(readerResolver);
        // A resolver that is not an engine object cannot be retained or have a handler called on
        // it, so its handler is dropped.
        if (!*answered) handler = nullptr;
    }
    return handler;
}
} // namespace

// Builds one node and, depth first, its subtree, in this order: checks, creation, properties,
// keyframes, custom properties, callback, member variable, children. Any refused part returns null
// up the whole tree, so a document is taken whole or not at all.
Node* CCBReader::readNode(Document& doc, const void* jsonPtr, Node* parent, int depth) {
    const Json& json = *static_cast<const Json*>(jsonPtr);
    // doc.nodes counts every node begun, so a tree that is too large is stopped after 20000 nodes.
    if (depth > kMaxDepth || ++doc.nodes > kMaxNodes) {
        log("CCBReader: \"%s\": the node tree is too deep or too large", doc.file.c_str());
        return nullptr;
    }
    if (!json.IsObject()) {
        log("CCBReader: \"%s\": a node is not an object", doc.file.c_str());
        return nullptr;
    }
    const Json* type = member(json, "type");
    if (!type || !type->IsString()) {
        log("CCBReader: \"%s\": a node has no type", doc.file.c_str());
        return nullptr;
    }
    const Json* properties = member(json, "properties");
    if (properties && !properties->IsObject()) {
        log("CCBReader: \"%s\": the properties of a %s are not an object", doc.file.c_str(), type->GetString());
        return nullptr;
    }

    Node* node = nullptr;
    NodeLoader* loader = nullptr;
    // A CCBFile node is the root of the named sub-document. Its container size is the parent's
    // content size, which is already set because a node's properties are applied before its
    // children are read; at the document's root, the root container size is used instead.
    if (std::string(type->GetString()) == "CCBFile") {
        // A sub-document: its root stands here, with its own manager.
        const Json* file = properties ? member(*properties, "file") : nullptr;
        if (!file || !file->IsString()) {
            log("CCBReader: \"%s\": a CCBFile node names no file", doc.file.c_str());
            return nullptr;
        }
        Size size = parent ? parent->getContentSize() : doc.manager->getRootContainerSize();
        node = readDocument(file->GetString(), size, doc.nesting + 1);
        if (!node) return nullptr;
        // The node's other properties go through the plain "Node" loader; if the library has none,
        // they are skipped while its other parts are still read.
        loader = _library ? _library->getNodeLoader("Node") : nullptr;
    } else {
        // A "class" that names a registered loader wins over the type; an unknown class falls back
        // to the type's loader.
        const Json* custom = member(json, "class");
        if (custom && custom->IsString() && _library) loader = _library->getNodeLoader(custom->GetString());
        if (!loader && _library) loader = _library->getNodeLoader(type->GetString());
        if (!loader) {
            log("CCBReader: \"%s\": no loader for a node of type \"%s\"", doc.file.c_str(), type->GetString());
            return nullptr;
        }
        node = loader->loadNode(parent, this);
        if (!node) {
            log("CCBReader: \"%s\": the loader of \"%s\" made no node", doc.file.c_str(), type->GetString());
            return nullptr;
        }
    }
    // Held until the parent holds it (loaders and assigners run in between).
    node->retain();
    // The guard drops the extra reference on every return, so a node of a refused document is
    // freed with the autorelease pool.
    struct Release {
        Node* n;
        ~Release() { n->release(); }
    } hold{node};
    // Set before this node's callback and member variable are read, so a target-1 entry on the
    // root node itself resolves to that node.
    if (!parent) doc.root = node;

    if (properties && loader) {
        for (auto it = properties->MemberBegin(); it != properties->MemberEnd(); ++it) {
            std::string name(it->name.GetString(), it->name.GetStringLength());
            // This property named the sub-document; it is not a property of the sub-document's
            // root.
            if (name == "file" && std::string(type->GetString()) == "CCBFile") continue;
            Value value = scaled(name, toValue(it->value));
            // A refused property is logged and skipped; it does not refuse the document.
            if (!loader->onHandleProperty(node, name, value, this))
                log("CCBReader: \"%s\": property \"%s\" of a %s ignored", doc.file.c_str(), name.c_str(),
                    type->GetString());
        }
    }

    // Keyframes: {"<sequence id>": {"<property>": [{time, value, easing, opt}]}}.
    if (const Json* animations = member(json, "animations")) {
        // Each key is a decimal sequence id, and each value maps a property to its list of
        // keyframes.
        if (!animations->IsObject()) {
            log("CCBReader: \"%s\": the animations of a %s are not an object", doc.file.c_str(), type->GetString());
            return nullptr;
        }
        for (auto s = animations->MemberBegin(); s != animations->MemberEnd(); ++s) {
            char* end = nullptr;
            // "3" matches sequence 3 and takes its duration. "3x", "" or an id that no sequence of
            // this document has leaves duration at -1 and refuses the document.
            long id = std::strtol(s->name.GetString(), &end, 10);
            float duration = -1;
            for (CCBSequence* seq : doc.manager->getSequences())
                if (seq->getSequenceId() == id) duration = seq->getDuration();
            if (!end || *end || end == s->name.GetString() || duration < 0 || !s->value.IsObject()) {
                log("CCBReader: \"%s\": animations for an unknown sequence \"%s\"", doc.file.c_str(), s->name.GetString());
                return nullptr;
            }
            for (auto p = s->value.MemberBegin(); p != s->value.MemberEnd(); ++p) {
                std::string prop(p->name.GetString(), p->name.GetStringLength());
                // Only these seven properties can be animated, and each needs at least one
                // keyframe.
                bool ok = p->value.IsArray() && p->value.Size() > 0 &&
                          (prop == "position" || prop == "scale" || prop == "skew" || prop == "rotation" ||
                           prop == "opacity" || prop == "color" || prop == "visible");
                CCBSequenceProperty* channel = CCBSequenceProperty::create();
                channel->setName(prop);
                float last = 0;
                if (ok) {
                    for (const Json& k : p->value.GetArray()) {
                        float t = 0;
                        const Json* time = member(k, "time");
                        const Json* value = member(k, "value");
                        const Json* easing = member(k, "easing");
                        const Json* opt = member(k, "opt");
                        float optValue = 0;
                        bool easingOk = true;
                        CCBKeyframe::EasingType et = CCBKeyframe::EasingType::LINEAR;
                        // A missing easing means linear; a value that is not text, or an unknown
                        // name, refuses the keyframe.
                        if (easing) et = easing->IsString() ? easingNamed(easing->GetString(), &easingOk)
                                                            : (easingOk = false, et);
                        // The time rules are the same as for the sequence channels; opt is
                        // optional and defaults to 0.
                        if (!time || !finite(*time, &t) || t < last || t > duration || !value || !easingOk ||
                            (opt && !finite(*opt, &optValue))) {
                            ok = false;
                            break;
                        }
                        Value v = scaled(prop, toValue(*value));
                        // The value must fit the property (checked on a scratch node).
                        Node* probe = Node::create();
                        if (!probe || !applyNodeProperty(probe, prop, v)) {
                            ok = false;
                            break;
                        }
                        last = t;
                        CCBKeyframe* kf = CCBKeyframe::create();
                        kf->setTime(t);
                        kf->setValue(v);
                        kf->setEasingType(et);
                        kf->setEasingOpt(optValue);
                        channel->getKeyframes().pushBack(kf);
                    }
                }
                if (!ok) {
                    log("CCBReader: \"%s\": the keyframes of \"%s\" are malformed", doc.file.c_str(), prop.c_str());
                    return nullptr;
                }
                // One channel is kept per node, sequence and property.
                doc.manager->addNodeSequenceProperty(node, int(id), channel);
                // The document's own value is the one other sequences return to.
                if (properties) {
                    if (const Json* base = member(*properties, prop.c_str()))
                        doc.manager->setBaseValue(scaled(prop, toValue(*base)), node, prop);
                }
            }
        }
    }

    // Custom properties go to the node itself when it takes them.
    if (const Json* custom = member(json, "custom")) {
        // A "custom" entry that is not an object is skipped without a log. Each entry goes to the
        // node first when the node is an assigner, and to the reader's assigner only when the node
        // does not take it.
        if (custom->IsObject()) {
            for (auto it = custom->MemberBegin(); it != custom->MemberEnd(); ++it) {
                Value value = toValue(it->value);
                bool taken = false;
                if (auto* a = dynamic_cast<CCBMemberVariableAssigner*>(node))
                    taken = a->onAssignCCBCustomProperty(node, it->name.GetString(), value);
                if (!taken && _memberVariableAssigner)
                    _memberVariableAssigner->onAssignCCBCustomProperty(node, it->name.GetString(), value);
            }
        }
    }

    // Callback: {"name", "target": 1 root | 2 owner, "events": control events}.
    if (const Json* cb = member(json, "callback")) {
        const Json* name = member(*cb, "name");
        const Json* target = member(*cb, "target");
        const Json* events = member(*cb, "events");
        int targetType = 0, eventMask = 0;
        // The target must be 1 (the document root) or 2 (the reader's owner); events is optional
        // and defaults to 0.
        if (!name || !name->IsString() || !target || !intOf(*target, &targetType) || targetType < 1 ||
            targetType > 2 || (events && !intOf(*events, &eventMask))) {
            log("CCBReader: \"%s\": a callback of a %s is malformed", doc.file.c_str(), type->GetString());
            return nullptr;
        }
        std::string selector = name->GetString();
        // An empty name records nothing and binds nothing.
        if (!selector.empty()) {
            // In a sub-document, target 1 means that sub-document's root, not the top root; target
            // 2 is null when no owner was given.
            Ref* targetObj = targetType == 1 ? static_cast<Ref*>(doc.root) : _owner;
            // The name, node and events are recorded even when no handler is found.
            if (targetType == 1) {
                doc.manager->addDocumentCallbackName(selector);
                doc.manager->addDocumentCallbackNode(node);
                doc.manager->addDocumentCallbackControlEvents(eventMask);
            } else {
                addOwnerCallbackName(selector);
                addOwnerCallbackNode(node);
                addOwnerCallbackControlEvents(eventMask);
            }
            // Only menu items have a handler bound here.
            auto* item = dynamic_cast<MenuItem*>(node);
            Ref* answered = nullptr;
            if (item && targetObj) {
                SEL_MenuHandler handler = resolve(targetObj, _selectorResolver, selector,
                                                  &CCBSelectorResolver::onResolveCCBCCMenuItemSelector, &answered);
                if (handler && answered == doc.root) {
                    // The root is called only while it is an ancestor of the
                    // item: a root the item outlived is never reached.
                    Node* root = doc.root;
                    // The item lives under the root, so the callback holds no reference to the
                    // root; such a reference would form a cycle that keeps both alive.
                    item->setCallback([root, handler](Ref* sender) {
                        for (Node* n = dynamic_cast<Node*>(sender); n; n = n->getParent())
                            if (n == root) {
                                // Retained around the call in case the handler drops the root's
                                // last reference, for example by removing it from its parent.
                                n->retain();
                                (n->*handler)(sender);
                                n->release();
                                return;
                            }
                    });
                } else if (handler) {
                    // The shared_ptr's deleter gives this retain up when the last copy of the
                    // callback is destroyed, so the answering object lives as long as the item's
                    // callback.
                    answered->retain();
                    std::shared_ptr<Ref> owner(answered, [](Ref* r) { r->release(); });
                    item->setCallback([owner, handler](Ref* sender) {
                        Ref* t = owner.get();
                        // Retained for the same reason as the root is around its call.
                        t->retain();
                        (t->*handler)(sender);
                        t->release();
                    });
                }
            } else if (targetObj) {
                // Controls: the target's resolver is asked; the handler has
                // no control to be bound to here.
                resolve(targetObj, _selectorResolver, selector, &CCBSelectorResolver::onResolveCCBCCControlSelector,
                        &answered);
            }
        }
    }

    // Member variable: {"name", "target": 1 root | 2 owner}.
    if (const Json* mv = member(json, "memberVar")) {
        const Json* name = member(*mv, "name");
        const Json* target = member(*mv, "target");
        int targetType = 0;
        // The same rules as for callbacks: a text name and a target of 1 or 2.
        if (!name || !name->IsString() || !target || !intOf(*target, &targetType) || targetType < 1 || targetType > 2) {
            log("CCBReader: \"%s\": a member variable of a %s is malformed", doc.file.c_str(), type->GetString());
            return nullptr;
        }
        std::string varName = name->GetString();
        Ref* targetObj = targetType == 1 ? static_cast<Ref*>(doc.root) : _owner;
        // Nothing is assigned for an empty name or a null target. The target's own assigner is
        // asked first, then the reader's.
        if (!varName.empty() && targetObj) {
            bool assigned = false;
            if (auto* a = dynamic_cast<CCBMemberVariableAssigner*>(targetObj))
                assigned = a->onAssignCCBMemberVariable(targetObj, varName.c_str(), node);
            if (!assigned && _memberVariableAssigner)
                _memberVariableAssigner->onAssignCCBMemberVariable(targetObj, varName.c_str(), node);
        }
        // Outlets are recorded whenever the name is not empty, whether or not an assigner took the
        // node.
        if (!varName.empty()) {
            if (targetType == 1) {
                // The root is no outlet of its own document (its manager
                // would hold it in a cycle).
                if (node != doc.root) {
                    doc.manager->addDocumentOutletName(varName);
                    doc.manager->addDocumentOutletNode(node);
                }
            } else {
                // Owner outlets go to the reader's lists, which are cleared at the start of each
                // read.
                addOwnerOutletName(varName);
                addOwnerOutletNode(node);
            }
        }
    }

    // Children are read last, after this node's properties, so a CCBFile child sees this node's
    // content size. Each child is added as soon as it is read, and a refused child refuses the
    // document.
    if (const Json* children = member(json, "children")) {
        if (!children->IsArray()) {
            log("CCBReader: \"%s\": the children of a %s are not a list", doc.file.c_str(), type->GetString());
            return nullptr;
        }
        for (const Json& c : children->GetArray()) {
            Node* child = readNode(doc, &c, node, depth + 1);
            if (!child) return nullptr;
            node->addChild(child);
        }
    }
    // The retain and autorelease before the guard's release hand the node back with one pending
    // autorelease, so it survives until its parent or the caller retains it.
    node->retain();
    node->autorelease();
    return node;
}

// Rebuilds a sequence's callback channel from the raw keyframes the top document recorded and sets
// it on the sequence. Returns false for a null sequence or for an id no top-level read recorded.
// Each keyframe's identifier is added to the reader's current manager.
bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* seq) {
    if (!seq) return false;
    auto it = _channels.find(seq->getSequenceId());
    if (it == _channels.end()) return false;
    CCBSequenceProperty* channel = CCBSequenceProperty::create();
    channel->setName("callbacks");
    for (const Value& k : it->second.first) {
        const ValueVector& kv = k.asValueVector();
        CCBKeyframe* kf = CCBKeyframe::create();
        kf->setTime(kv[0].asFloat());
        kf->setValue(Value(ValueVector{kv[1], kv[2]}));
        channel->getKeyframes().pushBack(kf);
        if (_animationManager)
            _animationManager->addKeyframeCallback(std::to_string(kv[2].asInt()) + ":" + kv[1].asString());
    }
    seq->setCallbackChannel(channel);
    return true;
}

// Works as the callback version does, with [file, pitch, pan, gain] values; it adds no
// identifiers.
bool CCBReader::readSoundKeyframesForSeq(CCBSequence* seq) {
    if (!seq) return false;
    auto it = _channels.find(seq->getSequenceId());
    if (it == _channels.end()) return false;
    CCBSequenceProperty* channel = CCBSequenceProperty::create();
    channel->setName("sounds");
    for (const Value& k : it->second.second) {
        const ValueVector& kv = k.asValueVector();
        CCBKeyframe* kf = CCBKeyframe::create();
        kf->setTime(kv[0].asFloat());
        kf->setValue(Value(ValueVector{kv[1], kv[2], kv[3], kv[4]}));
        channel->getKeyframes().pushBack(kf);
    }
    seq->setSoundChannel(channel);
    return true;
}

// Hands out the strings in order, one per call; once the table is used up, each call returns an
// empty string. With a table of "a" and "b", calls return "a", "b", "", "".
std::string CCBReader::readUTF8() {
    if (_nextString >= _strings.size()) return "";
    return _strings[_nextString++];
}

} // namespace cocosbuilder
