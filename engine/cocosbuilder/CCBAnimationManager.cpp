// The animation manager: sequences turned into tagged actions on the live
// nodes of a document, the completion and chaining of sequences, and the
// bookkeeping of the document's callbacks and outlets. Relies on the
// action manager (actions advance in the director's loop) and on the root
// node's components being released when the root is destroyed.
#include "cocosbuilder/CCBAnimationManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "2d/CCComponent.h"
#include "actions/CCActionEase.h"
#include "audio/SimpleAudioEngine.h"
#include "base/CCConsole.h"

using namespace cocos2d;

namespace cocosbuilder {

// A component on the root node that tells the manager when the root goes:
// the node releases its components when it is destroyed.
class CCBRootWatch : public Component {
public:
    // The watch keeps a plain pointer to the manager; the manager clears it through forget before
    // it lets go of a watch, so that watch calls back into nothing.
    explicit CCBRootWatch(CCBAnimationManager* manager) : _manager(manager) {}
    // When the root is destroyed and releases its components, this tells the manager, which then
    // drops its root and its running sequence; a watch that was told to forget tells nobody.
    ~CCBRootWatch() override {
        if (_manager) _manager->rootGone(this);
    }
    // Called by clearRootWatch and by setRootNode when addComponent fails, before the watch may be
    // destroyed, so its destructor never reaches rootGone.
    void forget() { _manager = nullptr; }

private:
    CCBAnimationManager* _manager;
};

namespace {

// Only the four numeric Value types count, and only when the float is finite: a string "3", a
// bool, NaN, or a double too large for a float (1e39 becomes infinity) are refused, so a bad
// document never writes a non-number into a node.
bool number(const Value& v, float* out) {
    switch (v.getType()) {
    case Value::Type::BYTE:
    case Value::Type::INTEGER:
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE: {
        float f = v.asFloat();
        if (!std::isfinite(f)) return false;
        *out = f;
        return true;
    }
    default:
        return false;
    }
}

// The numbers of a property value: one number, or an array of n numbers.
bool numbers(const Value& v, float* out, size_t n) {
    // One number is taken bare (rotation 90), not as [90]; more must come as an array of exactly
    // n: color [255, 0, 0] is read, [255, 0] is refused.
    if (n == 1) return number(v, out);
    if (v.getType() != Value::Type::VECTOR) return false;
    const ValueVector& vv = v.asValueVector();
    if (vv.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!number(vv[i], &out[i])) return false;
    return true;
}

// How many numbers a tweened property has (0: not tweened).
size_t arity(const std::string& name) {
    // "visible" is not tweened and so is absent here; applyNodeProperty sets it apart from these.
    if (name == "position" || name == "scale" || name == "skew") return 2;
    if (name == "rotation" || name == "opacity") return 1;
    if (name == "color") return 3;
    return 0;
}

// Reads the node's current values in the same order writeNumbers writes them; a name not listed
// leaves `out` as it was.
void readNumbers(Node* node, const std::string& name, float* out) {
    if (name == "position") {
        out[0] = node->getPositionX();
        out[1] = node->getPositionY();
    } else if (name == "scale") {
        out[0] = node->getScaleX();
        out[1] = node->getScaleY();
    } else if (name == "skew") {
        out[0] = node->getSkewX();
        out[1] = node->getSkewY();
    } else if (name == "rotation") {
        out[0] = node->getRotation();
    } else if (name == "opacity") {
        out[0] = node->getOpacity();
    } else if (name == "color") {
        Color3B c = node->getColor();
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
    }
}

// Rounds, then clamps into 0..255, so an easing that overshoots gives a byte and not a wrapped
// value: 270 gives 255, -3.6 gives 0, 127.5 gives 128.
GLubyte byteOf(float f) { return GLubyte(std::min(255.f, std::max(0.f, std::round(f)))); }

// Writes only as many values as the property has; the rest of `v` is not read.
void writeNumbers(Node* node, const std::string& name, const float* v) {
    if (name == "position") {
        node->setPosition(v[0], v[1]);
    } else if (name == "scale") {
        node->setScaleX(v[0]);
        node->setScaleY(v[1]);
    } else if (name == "skew") {
        node->setSkewX(v[0]);
        node->setSkewY(v[1]);
    } else if (name == "rotation") {
        node->setRotation(v[0]);
    } else if (name == "opacity") {
        node->setOpacity(byteOf(v[0]));
    } else if (name == "color") {
        node->setColor(Color3B(byteOf(v[0]), byteOf(v[1]), byteOf(v[2])));
    }
}

// Tweens one property from where it stands at the start to a value.
class CCBTween : public ActionInterval {
public:
    // Three floats are always copied from `to`, so callers pass a three-float array with the slots
    // past the property's count left at zero.
    static CCBTween* create(float duration, const std::string& name, const float* to) {
        CCBTween* t = new (std::nothrow) CCBTween();
        if (!t) return nullptr;
        t->initWithDuration(duration);
        t->_name = name;
        t->_n = arity(name);
        std::copy(to, to + 3, t->_to);
        t->autorelease();
        return t;
    }
    // A clone keeps the name and the values to reach; the start values are read again when it
    // starts.
    CCBTween* clone() const override { return create(_duration, _name, _to); }
    // The tween starts from wherever the node stands when it starts, not from the previous
    // keyframe's value, so a node moved by other code is tweened from there.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        if (target) readNumbers(target, _name, _from);
    }
    // Linear in `t` (an easing wrapper bends `t` before it gets here): from 0 to 100 at t = 0.25
    // writes 25.
    void update(float t) override {
        if (!_target) return;
        float v[3];
        for (size_t i = 0; i < 3; ++i) v[i] = _from[i] + (_to[i] - _from[i]) * t;
        writeNumbers(_target, _name, v);
    }

private:
    std::string _name;
    size_t _n = 0;
    float _from[3] = {0, 0, 0};
    float _to[3] = {0, 0, 0};
};

// Sets one property at once.
class CCBSetValue : public ActionInstant {
public:
    // The value is applied only when the action runs; one applyNodeProperty refuses (a wrong type
    // or count) then changes nothing.
    static CCBSetValue* create(const std::string& name, const Value& value) {
        CCBSetValue* s = new (std::nothrow) CCBSetValue();
        if (!s) return nullptr;
        s->_name = name;
        s->_value = value;
        s->autorelease();
        return s;
    }
    CCBSetValue* clone() const override { return create(_name, _value); }
    // A set has no direction, so its reverse is a copy of it.
    CCBSetValue* reverse() const override { return clone(); }
    void update(float) override {
        if (_target) applyNodeProperty(_target, _name, _value);
    }

private:
    std::string _name;
    Value _value;
};

// A positive easing option from the keyframe is used as the rate (cubic) or period (elastic);
// otherwise 2 and 0.3. Bounce and back take no option, and any other type returns the action
// unwrapped.
ActionInterval* eased(ActionInterval* action, CCBKeyframe* from) {
    float opt = from->getEasingOpt();
    using E = CCBKeyframe::EasingType;
    switch (from->getEasingType()) {
    case E::CUBIC_IN: return EaseIn::create(action, opt > 0 ? opt : 2.f);
    case E::CUBIC_OUT: return EaseOut::create(action, opt > 0 ? opt : 2.f);
    case E::CUBIC_INOUT: return EaseInOut::create(action, opt > 0 ? opt : 2.f);
    case E::ELASTIC_IN: return EaseElasticIn::create(action, opt > 0 ? opt : 0.3f);
    case E::ELASTIC_OUT: return EaseElasticOut::create(action, opt > 0 ? opt : 0.3f);
    case E::ELASTIC_INOUT: return EaseElasticInOut::create(action, opt > 0 ? opt : 0.3f);
    case E::BOUNCE_IN: return EaseBounceIn::create(action);
    case E::BOUNCE_OUT: return EaseBounceOut::create(action);
    case E::BOUNCE_INOUT: return EaseBounceInOut::create(action);
    case E::BACK_IN: return EaseBackIn::create(action);
    case E::BACK_OUT: return EaseBackOut::create(action);
    case E::BACK_INOUT: return EaseBackInOut::create(action);
    default: return action;
    }
}

// The action that takes a property from one keyframe's value to the next's.
FiniteTimeAction* keyframeAction(const std::string& name, CCBKeyframe* from, CCBKeyframe* to) {
    // Clamped at 0 so keyframes out of time order never give a negative duration.
    float duration = std::max(0.f, to->getTime() - from->getTime());
    float v[3] = {0, 0, 0};
    size_t n = arity(name);
    // For a property that is not tweened (visible, or a name not known), an instant keyframe, or a
    // value that does not read as the property's numbers: wait the whole gap, then set the value
    // at once.
    if (n == 0 || from->getEasingType() == CCBKeyframe::EasingType::INSTANT || !numbers(to->getValue(), v, n)) {
        Vector<FiniteTimeAction*> steps;
        if (duration > 0) steps.pushBack(DelayTime::create(duration));
        steps.pushBack(CCBSetValue::create(name, to->getValue()));
        return Sequence::create(steps);
    }
    // The easing is the earlier keyframe's: it shapes the way out of that keyframe.
    return eased(CCBTween::create(duration, name, v), from);
}

// Keeps an engine object alive while an action may still use it.
template <class T>
struct Hold {
    // Retains on construction and on copy, releases on destruction, so a lambda capturing a Hold
    // keeps the object alive as long as the lambda; assignment is deleted so a held pointer is
    // never swapped.
    T* p;
    explicit Hold(T* p) : p(p) { p->retain(); }
    Hold(const Hold& o) : p(o.p) { p->retain(); }
    Hold& operator=(const Hold&) = delete;
    ~Hold() { p->release(); }
};
using ManagerHold = Hold<CCBAnimationManager>;

} // namespace

// "visible" takes only a BOOLEAN; the tweened properties take exactly their count of finite
// numbers; anything else returns false and leaves the node as it was.
bool applyNodeProperty(Node* node, const std::string& name, const Value& value) {
    if (!node) return false;
    if (name == "visible") {
        if (value.getType() != Value::Type::BOOLEAN) return false;
        node->setVisible(value.asBool());
        return true;
    }
    size_t n = arity(name);
    float v[3] = {0, 0, 0};
    if (n == 0 || !numbers(value, v, n)) return false;
    writeNumbers(node, name, v);
    return true;
}

CCBAnimationManager::CCBAnimationManager() { init(); }

// The watch is cleared first so it cannot call back into a manager being destroyed; then each
// channel retained by addNodeSequenceProperty, the running sequence and the completion target are
// released.
CCBAnimationManager::~CCBAnimationManager() {
    clearRootWatch();
    for (auto& node : _nodeSequences)
        for (auto& seq : node.second)
            for (auto& prop : seq.second) prop.second->release();
    if (_runningSequence) _runningSequence->release();
    if (_target) _target->release();
}

bool CCBAnimationManager::init() { return true; }

// The root is alive while it still owns the watch: a dying node lets go of
// its components (and destroys the watch unless something else holds it).
Node* CCBAnimationManager::getRootNode() const {
    // A root counts only while its watch still names it as owner; after a root is gone, or while
    // no watch was added, this gives null and every run or stop finds no tree.
    return _rootWatch && _rootNode && _rootWatch->getOwner() == _rootNode ? _rootNode : nullptr;
}

// _rootWatch is cleared and the watch told to forget before removeComponent, since removing can
// destroy the watch and its destructor must not reach the manager; a root already gone is not
// touched.
void CCBAnimationManager::clearRootWatch() {
    if (!_rootWatch) return;
    Node* root = getRootNode();
    CCBRootWatch* watch = _rootWatch;
    _rootWatch = nullptr;
    watch->forget();
    if (root) root->removeComponent(watch);
}

// What was running went with the root's actions.
void CCBAnimationManager::forgetRunningSequence() {
    // Releases the reference taken for the running slot when the sequence was started.
    if (_runningSequence) _runningSequence->release();
    _runningSequence = nullptr;
    _runningName.clear();
}

// A watch other than the current one is stale and ignored; the root's actions went with it, so
// nothing is running any more.
void CCBAnimationManager::rootGone(CCBRootWatch* watch) {
    if (watch != _rootWatch) return;
    _rootWatch = nullptr;
    _rootNode = nullptr;
    forgetRunningSequence();
}

// Setting the same live root again keeps the running sequence; passing null stops what runs and
// leaves no root.
void CCBAnimationManager::setRootNode(Node* root) {
    Node* old = getRootNode();
    if (root && root == old) return;
    if (old) {
        // The sequence playing on the old tree stops with it.
        ManagerHold hold(this);
        // The animated nodes are gathered from the old root, before _rootNode changes.
        for (Node* n : animatedLiveNodes()) n->stopAllActionsByTag(kActionTag);
        old->stopAllActionsByTag(kActionTag);
    }
    forgetRunningSequence();
    clearRootWatch();
    _rootNode = root;
    if (!root) return;
    CCBRootWatch* watch = new (std::nothrow) CCBRootWatch(this);
    if (!watch) {
        _rootNode = nullptr;
        return;
    }
    // The name carries the manager's address, so two managers watching one root add components of
    // different names.
    watch->setName("__CCBAnimationManager_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    if (!root->addComponent(watch)) {
        // Without a watch the root could go unnoticed: keep no root.
        watch->forget();
        watch->release();
        _rootNode = nullptr;
        return;
    }
    // The nothrow new gave one reference and the root took another in addComponent; after this
    // release the root is the watch's only owner.
    watch->release();  // the root holds it
    _rootWatch = watch;
}

// The node's parent's content size, or _rootContainerSize for a null or parentless node; the
// reference is to a member the next call overwrites.
const Size& CCBAnimationManager::getContainerSize(Node* node) {
    if (node && node->getParent())
        _containerSize = node->getParent()->getContentSize();
    else
        _containerSize = _rootContainerSize;
    return _containerSize;
}

void CCBAnimationManager::setSequences(const Vector<CCBSequence*>& sequences) { _sequences = sequences; }

// The first sequence with that id, or null when none has it.
CCBSequence* CCBAnimationManager::sequenceFromId(int id) {
    for (CCBSequence* s : _sequences)
        if (s->getSequenceId() == id) return s;
    return nullptr;
}

// -1 when no sequence has the name; a run by that name then logs that no sequence has id -1.
int CCBAnimationManager::getSequenceId(const std::string& name) {
    for (CCBSequence* s : _sequences)
        if (s->getName() == name) return s->getSequenceId();
    return -1;
}

// 0 when no sequence has the name.
float CCBAnimationManager::getSequenceDuration(const std::string& name) {
    int id = getSequenceId(name);
    CCBSequence* s = id == -1 ? nullptr : sequenceFromId(id);
    return s ? s->getDuration() : 0.f;
}

void CCBAnimationManager::addDocumentCallbackNode(Node* node) {
    if (node) _documentCallbackNodes.pushBack(node);
}
void CCBAnimationManager::addDocumentCallbackName(const std::string& name) { _documentCallbackNames.push_back(Value(name)); }
void CCBAnimationManager::addDocumentCallbackControlEvents(int eventType) {
    _documentCallbackControlEvents.push_back(Value(eventType));
}
void CCBAnimationManager::addDocumentOutletNode(Node* node) {
    if (node) _documentOutletNodes.pushBack(node);
}
void CCBAnimationManager::addDocumentOutletName(const std::string& name) { _documentOutletNames.push_back(Value(name)); }
void CCBAnimationManager::addKeyframeCallback(const std::string& identifier) {
    _keyframeCallbacks.push_back(Value(identifier));
}

// A null CallFunc removes the binding; keys are "type:name", as actionForCallbackChannel looks
// them up.
void CCBAnimationManager::setCallFunc(CallFunc* callFunc, const std::string& callbackNamed) {
    if (callFunc)
        _keyframeCallFuncs.insert(callbackNamed, callFunc);
    else
        _keyframeCallFuncs.erase(callbackNamed);
}

// The new channel is retained before the old one is released, so adding the channel already in the
// slot does not free it; the destructor releases what the slots hold.
void CCBAnimationManager::addNodeSequenceProperty(Node* node, int sequenceId, CCBSequenceProperty* channel) {
    if (!node || !channel) return;
    CCBSequenceProperty*& slot = _nodeSequences[node][sequenceId][channel->getName()];
    channel->retain();
    if (slot) slot->release();
    slot = channel;
}

// A later value for the same node and property replaces the earlier one.
void CCBAnimationManager::setBaseValue(const Value& value, Node* node, const std::string& propName) {
    if (!node) return;
    _baseValues[node][propName] = value;
}

void CCBAnimationManager::setObject(Ref* obj, Node* node, const std::string& propName) {
    if (!node || !obj) return;
    _objects[node].insert(propName, obj);
}

// The base values, objects and channels of fromNode replace those of toNode; toNode's own channels
// are released, since the moved ones keep the references they already held.
void CCBAnimationManager::moveAnimationsFromNode(Node* fromNode, Node* toNode) {
    if (!fromNode || !toNode || fromNode == toNode) return;
    auto base = _baseValues.find(fromNode);
    if (base != _baseValues.end()) {
        cocos2d::ValueMap moved = std::move(base->second);
        _baseValues.erase(base);
        _baseValues[toNode] = std::move(moved);
    }
    auto objects = _objects.find(fromNode);
    if (objects != _objects.end()) {
        auto moved = std::move(objects->second);
        _objects.erase(objects);
        _objects[toNode] = std::move(moved);
    }
    auto seqs = _nodeSequences.find(fromNode);
    if (seqs != _nodeSequences.end()) {
        auto moved = std::move(seqs->second);
        _nodeSequences.erase(seqs);
        auto& target = _nodeSequences[toNode];
        for (auto& seq : target)
            for (auto& prop : seq.second) prop.second->release();
        target = std::move(moved);
    }
}

// A depth-first walk of the live root's tree, keeping the nodes with channels or base values;
// nodes registered but no longer under the root are left out, so no action is run or stopped on
// them.
std::vector<Node*> CCBAnimationManager::animatedLiveNodes() {
    std::vector<Node*> out;
    Node* root = getRootNode();
    if (!root) return out;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (_nodeSequences.count(n) || _baseValues.count(n)) out.push_back(n);
        for (Node* child : n->getChildren()) stack.push_back(child);
    }
    return out;
}

namespace {

// A channel's keyframes as one sequence: a delay up to each keyframe, then
// the action `make` gives for its value (a vector of at least `fields`
// values; others and null actions are passed over). Null when it holds
// nothing.
template <class Make>
Sequence* keyframeSequence(CCBSequenceProperty* channel, size_t fields, Make make) {
    // Each keyframe adds the delay since the one before even when its value is passed over, so
    // later keyframes keep their time: keyframes at 0.5 and 1.5 give delay 0.5, action, delay 1.0,
    // action.
    if (!channel) return nullptr;
    Vector<FiniteTimeAction*> actions;
    float last = 0;
    for (CCBKeyframe* kf : channel->getKeyframes()) {
        float delay = kf->getTime() - last;
        last = kf->getTime();
        if (delay > 0) actions.pushBack(DelayTime::create(delay));
        const Value& v = kf->getValue();
        if (v.getType() != Value::Type::VECTOR || v.asValueVector().size() < fields) continue;
        if (FiniteTimeAction* action = make(v.asValueVector())) actions.pushBack(action);
    }
    if (actions.empty()) return nullptr;
    return Sequence::create(actions);
}

} // namespace

// A callback keyframe's value is [name, type]; type 1 and "onHit" look up "1:onHit". A bound
// CallFunc is cloned for each run; an unbound one adds only its delay.
Sequence* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
    return keyframeSequence(channel, 2, [this](const ValueVector& vv) -> FiniteTimeAction* {
        std::string name = vv[0].asString();
        int type = vv[1].asInt();
        CallFunc* bound = _keyframeCallFuncs.at(std::to_string(type) + ":" + name);
        return bound ? bound->clone() : nullptr;
    });
}

// A sound keyframe's value is [file, pitch, pan, gain]; they are copied into the call, so it does
// not depend on the keyframe later.
Sequence* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
    return keyframeSequence(channel, 4, [](const ValueVector& vv) -> FiniteTimeAction* {
        std::string file = vv[0].asString();
        float pitch = vv[1].asFloat(), pan = vv[2].asFloat(), gain = vv[3].asFloat();
        return CallFunc::create([file, pitch, pan, gain]() {
            CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(file.c_str(), false, pitch, pan, gain);
        });
    });
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const std::string& name) {
    runAnimationsForSequenceNamedTweenDuration(name, 0);
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tweenDuration) {
    runAnimationsForSequenceIdTweenDuration(getSequenceId(name), tweenDuration);
}

// An unknown id or a missing root logs and changes nothing; a negative or non-finite tween
// duration counts as 0.
void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration) {
    CCBSequence* seq = sequenceFromId(sequenceId);
    if (!seq) {
        log("CCBAnimationManager: no sequence with id %d", sequenceId);
        return;
    }
    Node* root = getRootNode();
    if (!root) {
        log("CCBAnimationManager: no root node to run sequence \"%s\" on", seq->getName().c_str());
        return;
    }
    if (!std::isfinite(tweenDuration) || tweenDuration < 0) tweenDuration = 0;
    // Stopping the tagged actions below can free the previous completion and with it references to
    // this manager.
    ManagerHold hold(this);
    // This reference moves into _runningSequence at the end; it is released when the sequence
    // completes, is replaced or is forgotten.
    seq->retain();  // becomes the running slot's reference
    root->retain();
    // Stopping the tagged actions on the root stops the previous sequence's completion too, so a
    // replaced sequence never reports completing.
    root->stopAllActionsByTag(kActionTag);

    for (Node* node : animatedLiveNodes()) {
        node->stopAllActionsByTag(kActionTag);
        // A node with base values but no channels in this sequence gets all of them restored.
        static const PropertyChannels kNone;
        const PropertyChannels* channels = &kNone;
        auto ns = _nodeSequences.find(node);
        if (ns != _nodeSequences.end()) {
            auto s = ns->second.find(sequenceId);
            if (s != ns->second.end()) channels = &s->second;
        }
        // Properties this sequence leaves alone go back to their base values.
        auto base = _baseValues.find(node);
        if (base != _baseValues.end()) {
            for (const auto& kv : base->second) {
                // A property this sequence animates is left to its first keyframe.
                if (channels->count(kv.first)) continue;
                float v[3] = {0, 0, 0};
                size_t n = arity(kv.first);
                // With a tween duration, numeric base values are tweened back; "visible" and
                // values that do not read as numbers are set at once.
                if (tweenDuration > 0 && n && numbers(kv.second, v, n)) {
                    Action* a = node->runAction(CCBTween::create(tweenDuration, kv.first, v));
                    if (a) a->setTag(kActionTag);
                } else {
                    applyNodeProperty(node, kv.first, kv.second);
                }
            }
        }
        for (const auto& kv : *channels) {
            Vector<CCBKeyframe*>& keys = kv.second->getKeyframes();
            if (keys.empty()) continue;
            Vector<FiniteTimeAction*> steps;
            CCBKeyframe* first = keys.at(0);
            float v[3] = {0, 0, 0};
            size_t n = arity(kv.first);
            // The first keyframe is tweened to, or set at once followed by an equal wait, so the
            // channel runs tweenDuration late either way: tween 0.5 and a first keyframe at 1 give
            // tween 0.5, delay 1, then the gaps.
            if (tweenDuration > 0 && n && numbers(first->getValue(), v, n)) {
                steps.pushBack(CCBTween::create(tweenDuration, kv.first, v));
            } else {
                applyNodeProperty(node, kv.first, first->getValue());
                if (tweenDuration > 0) steps.pushBack(DelayTime::create(tweenDuration));
            }
            if (first->getTime() > 0) steps.pushBack(DelayTime::create(first->getTime()));
            // One action per gap between neighbouring keyframes.
            for (ssize_t i = 1; i < keys.size(); ++i) steps.pushBack(keyframeAction(kv.first, keys.at(i - 1), keys.at(i)));
            // Empty only for one keyframe at time 0 with no tween, which was already applied.
            if (steps.empty()) continue;
            Action* a = node->runAction(Sequence::create(steps));
            if (a) a->setTag(kActionTag);
        }
    }

    // Callbacks and sounds on the root wait the tween duration too, so they stay in step with the
    // nodes' keyframes.
    if (Sequence* callbacks = actionForCallbackChannel(seq->getCallbackChannel())) {
        Action* a = root->runAction(tweenDuration > 0 ? Sequence::createWithTwoActions(DelayTime::create(tweenDuration), callbacks)
                                                      : static_cast<ActionInterval*>(callbacks));
        if (a) a->setTag(kActionTag);
    }
    if (Sequence* sounds = actionForSoundChannel(seq->getSoundChannel())) {
        Action* a = root->runAction(tweenDuration > 0 ? Sequence::createWithTwoActions(DelayTime::create(tweenDuration), sounds)
                                                      : static_cast<ActionInterval*>(sounds));
        if (a) a->setTag(kActionTag);
    }

    // The end of the sequence: a delay of its length, then the completion.
    // Both stay alive while the completion can run; it copies them out
    // first, since the call may stop (and so free) the action holding it.
    ManagerHold self(this);
    Hold<CCBSequence> done(seq);
    auto completion = CallFunc::create([self, done]() {
        ManagerHold m(self.p);
        Hold<CCBSequence> s(done.p);
        m.p->sequenceCompleted(s.p);
    });
    // The completion fires at the sequence's length plus the tween: a 2-second sequence with a 0.5
    // tween completes at 2.5.
    Action* end = root->runAction(Sequence::createWithTwoActions(DelayTime::create(seq->getDuration() + tweenDuration), completion));
    if (end) end->setTag(kActionTag);

    // The new sequence was retained above, so releasing the old one first is harmless even when
    // both are the same sequence.
    if (_runningSequence) _runningSequence->release();
    _runningSequence = seq;
    _runningName = seq->getName();
    // Matches the retain made at the start of the run.
    root->release();
}

// Null when nothing runs; the text lives until the running sequence changes.
const char* CCBAnimationManager::getRunningSequenceName() const {
    return _runningSequence ? _runningName.c_str() : nullptr;
}

// The new target is retained before the old is released, so setting the same target again keeps it
// alive.
void CCBAnimationManager::setAnimationCompletedCallback(Ref* target, SEL_CallFunc callbackFunc) {
    if (target) target->retain();
    Ref* old = _target;
    _target = target;
    _animationCompleteCallbackFunc = callbackFunc;
    if (old) old->release();
}

// The callbacks below may drop the last outside reference to this manager, so it is held until the
// end.
void CCBAnimationManager::sequenceCompleted(CCBSequence* sequence) {
    ManagerHold hold(this);
    // Only the sequence still running completes (a replaced one was stopped).
    if (sequence != _runningSequence) return;
    // Name and chained id are copied out before the release, which may free the sequence.
    std::string name = sequence->getName();
    int chained = sequence->getChainedSequenceId();
    _runningSequence = nullptr;
    _runningName.clear();
    _lastCompletedSequenceName = name;
    sequence->release();

    // The delegate hears first, then the target callback, with the target retained through the
    // call.
    if (_delegate) _delegate->completedAnimationSequenceNamed(name.c_str());
    if (_target && _animationCompleteCallbackFunc) {
        Ref* target = _target;
        SEL_CallFunc fn = _animationCompleteCallbackFunc;
        target->retain();
        (target->*fn)();
        target->release();
    }
    // Unless the callback started another sequence, the chained one follows.
    if (chained != -1 && !_runningSequence) runAnimationsForSequenceIdTweenDuration(chained, 0);
}

// The node count is of the nodes with channels, not of those only holding base values.
void CCBAnimationManager::debug() {
    log("CCBAnimationManager: %d sequences, auto-play %d, running \"%s\", last completed \"%s\", %d animated nodes",
        int(_sequences.size()), _autoPlaySequenceId, _runningSequence ? _runningName.c_str() : "",
        _lastCompletedSequenceName.c_str(), int(_nodeSequences.size()));
}

} // namespace cocosbuilder
