"""Hand-written parts of the class shells (see gen_core_shells.py).

EXTRA: class body text (for a script class) or the whole declaration (for a
support type); EXTRA_CPP: out-of-line definitions; FILE_PREAMBLE: text put at
the top of a file's namespace.
"""

EXTRA = {}
EXTRA_CPP = {}
FILE_PREAMBLE = {}

# ---------------------------------------------------------------- interfaces
EXTRA['BlendProtocol'] = '''
class BlendProtocol {
public:
    virtual ~BlendProtocol() {}
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};'''
EXTRA['TextureProtocol'] = '''
class TextureProtocol : public BlendProtocol {
public:
    ~TextureProtocol() override {}
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};'''
EXTRA['IMEDelegate'] = '''
class IMEDelegate {
public:
    virtual ~IMEDelegate() {}
    // True when the delegate now receives the input method's text.
    virtual bool attachWithIME() = 0;
    virtual bool detachWithIME() = 0;
};'''
EXTRA['TransitionEaseScene'] = '''
// Interface of the transitions that ease their inner action.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() {}
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};'''

# ---------------------------------------------------------------- actions
EXTRA['Action'] = '''    static const int INVALID_TAG = -1;
    ~Action() override;

    // Concrete actions answer with a copy / the reverse action; the base has none.
    virtual Action* clone() const { return nullptr; }
    virtual Action* reverse() const { return nullptr; }
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) { (void)dt; }
    virtual void update(float time) { (void)time; }

    // Targets are retained while set, so a target never dangles.
    Node* getTarget() const { return _target; }
    void setTarget(Node* target);
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* originalTarget);
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Node* _originalTarget{nullptr};
    Node* _target{nullptr};
    int _tag{INVALID_TAG};'''
EXTRA_CPP['Action'] = '''
Action::~Action() {
    if (_target) _target->release();
    if (_originalTarget) _originalTarget->release();
}

void Action::setTarget(Node* target) {
    if (target) target->retain();
    if (_target) _target->release();
    _target = target;
}

void Action::setOriginalTarget(Node* originalTarget) {
    if (originalTarget) originalTarget->retain();
    if (_originalTarget) _originalTarget->release();
    _originalTarget = originalTarget;
}

void Action::startWithTarget(Node* target) {
    setOriginalTarget(target);
    setTarget(target);
}

void Action::stop() { setTarget(nullptr); }'''
EXTRA['FiniteTimeAction'] = '''    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    float _duration{0.0f};'''
EXTRA['ActionInterval'] = '''    bool initWithDuration(float d);
    float getElapsed() const { return _elapsed; }
    virtual void setAmplitudeRate(float amp) { _amplitudeRate = amp; }
    virtual float getAmplitudeRate() const { return _amplitudeRate; }
    bool isDone() const override { return !_firstTick && _elapsed >= _duration; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;

protected:
    float _elapsed{0.0f};
    bool _firstTick{true};
    float _amplitudeRate{1.0f};'''
EXTRA_CPP['ActionInterval'] = '''
bool ActionInterval::initWithDuration(float d) {
    // A zero duration would divide by zero in step().
    _duration = (d == 0.0f) ? 1.1920929e-07f : d;
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }
    float t = _duration > 0.0f ? _elapsed / _duration : 1.0f;
    if (!(t > 0.0f)) t = 0.0f;  // also NaN
    if (t > 1.0f) t = 1.0f;
    update(t);
}'''
EXTRA['ActionInstant'] = '''    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override { Action::startWithTarget(target); _done = false; }

protected:
    bool _done{false};'''
EXTRA_CPP['ActionInstant'] = '''
void ActionInstant::step(float dt) {
    (void)dt;
    update(1.0f);
    _done = true;
}'''
for _c, _agg in (('Sequence', 'sum'), ('Spawn', 'max')):
    EXTRA[_c] = '''    // The actions run one after the other (a sequence) or side by side (a spawn).
    static %(c)s* create(const Vector<FiniteTimeAction*>& actions);
    static %(c)s* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    const Vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    Vector<FiniteTimeAction*> _actions;''' % {'c': _c}
    EXTRA_CPP[_c] = '''
%(c)s* %(c)s::create(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    auto* ret = new (std::nothrow) %(c)s();
    if (!ret) return nullptr;
    float d = 0.0f;
    for (auto* a : actions) {
        if (!a) continue;
        ret->_actions.pushBack(a);
        d = %(combine)s;
    }
    ret->initWithDuration(d);
    ret->autorelease();
    return ret;
}

%(c)s* %(c)s::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    auto* ret = new (std::nothrow) %(c)s();
    if (ret && ret->initWithTwoActions(one, two)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool %(c)s::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return false;
    _actions.clear();
    _actions.pushBack(one);
    _actions.pushBack(two);
    float a = one->getDuration(), b = two->getDuration();
    return initWithDuration(%(combine2)s);
}''' % {'c': _c, 'combine': 'd + a->getDuration()' if _agg == 'sum' else '(a->getDuration() > d ? a->getDuration() : d)',
        'combine2': 'a + b' if _agg == 'sum' else '(a > b ? a : b)'}
for _c, _t in (('Repeat', 'FiniteTimeAction'), ('RepeatForever', 'ActionInterval'), ('Speed', 'ActionInterval')):
    EXTRA[_c] = '''    // The inner action is retained.
    %(t)s* getInnerAction() const { return _innerAction; }
    void setInnerAction(%(t)s* action);
    bool initWithAction(%(t)s* action%(extra)s);

protected:
    %(t)s* _innerAction{nullptr};%(fields)s''' % {
        't': _t, 'extra': {'Repeat': ', unsigned int times', 'RepeatForever': '', 'Speed': ', float speed'}[_c],
        'fields': {'Repeat': '\n    unsigned int _times{0};', 'RepeatForever': '',
                   'Speed': '\n    float _speed{1.0f};'}[_c]}
    EXTRA_CPP[_c] = '''
void %(c)s::setInnerAction(%(t)s* action) {
    if (action) action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

bool %(c)s::initWithAction(%(t)s* action%(extra)s) {
    if (!action) return false;
    setInnerAction(action);%(body)s
    return true;
}''' % {'c': _c, 't': _t, 'extra': {'Repeat': ', unsigned int times', 'RepeatForever': '', 'Speed': ', float speed'}[_c],
        'body': {'Repeat': '\n    _times = times;\n    initWithDuration(action->getDuration() * float(times));',
                 'RepeatForever': '', 'Speed': '\n    _speed = speed;'}[_c]}
EXTRA['Speed'] += '''

public:
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }'''
for _c in ('Repeat', 'RepeatForever', 'Speed'):
    EXTRA[_c] = EXTRA[_c].replace('    // The inner action is retained.', '    ~%s() override;\n    // The inner action is retained.' % _c)
    EXTRA_CPP[_c] += '''

%(c)s::~%(c)s() {
    if (_innerAction) _innerAction->release();
}''' % {'c': _c}
EXTRA['ActionEase'] = '''    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);
    // The inner action (retained).
    virtual ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionInterval* _inner{nullptr};'''
EXTRA_CPP['ActionEase'] = '''
ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    initWithDuration(action->getDuration());
    action->retain();
    if (_inner) _inner->release();
    _inner = action;
    return true;
}'''
EXTRA['CallFunc'] = '''    static CallFunc* create(const std::function<void()>& func);
    bool initWithFunction(const std::function<void()>& func) { _function = func; return true; }
    // Runs the stored function (nothing when it is empty).
    virtual void execute() { if (_function) _function(); }
    void update(float time) override { (void)time; execute(); }

protected:
    std::function<void()> _function;'''
EXTRA_CPP['CallFunc'] = '''
CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* ret = new (std::nothrow) CallFunc();
    if (ret && ret->initWithFunction(func)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}'''
EXTRA['CallFuncN'] = '''    static CallFuncN* create(const std::function<void(Node*)>& func);
    bool initWithFunction(const std::function<void(Node*)>& func) { _functionN = func; return true; }
    void execute() override { if (_functionN) _functionN(_target); }

protected:
    std::function<void(Node*)> _functionN;'''
EXTRA_CPP['CallFuncN'] = '''
CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto* ret = new (std::nothrow) CallFuncN();
    if (ret && ret->initWithFunction(func)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}'''
EXTRA['PointArray'] = '''
// Control points of a spline (not a script class).
class PointArray : public Ref {
public:
    static PointArray* create(ssize_t capacity);
    PointArray() {}
    ~PointArray() override {}
    void addControlPoint(const Vec2& point) { _points.push_back(point); }
    ssize_t count() const { return ssize_t(_points.size()); }
    const std::vector<Vec2>& getControlPoints() const { return _points; }

protected:
    std::vector<Vec2> _points;
};'''
EXTRA_CPP['PointArray'] = '''
PointArray* PointArray::create(ssize_t capacity) {
    auto* ret = new (std::nothrow) PointArray();
    if (!ret) return nullptr;
    if (capacity > 0 && capacity < 65536) ret->_points.reserve(size_t(capacity));
    ret->autorelease();
    return ret;
}'''
EXTRA['CardinalSplineTo'] = '''    ~CardinalSplineTo() override;
    // The control points (retained; null until initialised).
    PointArray* getPoints() const { return _points; }
    void setPoints(PointArray* points);
    virtual void updatePosition(Vec2& newPosition) { _lastPosition = newPosition; }

protected:
    PointArray* _points{nullptr};
    Vec2 _lastPosition;'''
EXTRA_CPP['CardinalSplineTo'] = '''
CardinalSplineTo::~CardinalSplineTo() {
    if (_points) _points->release();
}

void CardinalSplineTo::setPoints(PointArray* points) {
    if (points) points->retain();
    if (_points) _points->release();
    _points = points;
}'''

# ---------------------------------------------------------------- events
FILE_PREAMBLE['base/CCEvent.h'] = ''
EXTRA['Event'] = '''    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE, FOCUS, GAME_CONTROLLER, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The node whose listener runs now (not retained; set by the dispatcher).
    Node* getCurrentTarget() { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

protected:
    Type _type;
    bool _isStopped{false};
    Node* _currentTarget{nullptr};'''
EXTRA['EventCustom'] = '''    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}
    const std::string& getEventName() const { return _eventName; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

protected:
    std::string _eventName;
    void* _userData{nullptr};'''
EXTRA['EventMouse'] = '''    enum class MouseEventType { MOUSE_NONE, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };

    explicit EventMouse(MouseEventType mouseEventCode) : Event(Type::MOUSE), _mouseEventType(mouseEventCode) {}
    MouseEventType getMouseEventType() const { return _mouseEventType; }
    void setScrollData(float scrollX, float scrollY) { _scrollX = scrollX; _scrollY = scrollY; }
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }
    // Moves the current cursor position to the previous one (the first call
    // also fixes the start position).
    void setCursorPosition(float x, float y);
    void setMouseButton(int button) { _mouseButton = button; }
    int getMouseButton() const { return _mouseButton; }
    float getCursorX() const { return _x; }
    float getCursorY() const { return _y; }
    Vec2 getLocation() const { return Vec2(_x, _y); }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return Vec2(_x - _prevPoint.x, _y - _prevPoint.y); }
    Vec2 getLocationInView() const { return Vec2(_x, _y); }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

protected:
    MouseEventType _mouseEventType;
    int _mouseButton{0};
    float _x{0.0f};
    float _y{0.0f};
    float _scrollX{0.0f};
    float _scrollY{0.0f};
    bool _startPointCaptured{false};
    Vec2 _startPoint;
    Vec2 _prevPoint;'''
EXTRA_CPP['EventMouse'] = '''
void EventMouse::setCursorPosition(float x, float y) {
    if (!_startPointCaptured) {
        _startPoint = Vec2(x, y);
        _prevPoint = _startPoint;
        _startPointCaptured = true;
    } else {
        _prevPoint = Vec2(_x, _y);
    }
    _x = x;
    _y = y;
}'''
EXTRA['EventTouch'] = '''    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode eventCode) { _eventCode = eventCode; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    // Not retained: the touches live as long as the dispatch that carries them.
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

protected:
    EventCode _eventCode{EventCode::BEGAN};
    std::vector<Touch*> _touches;'''
EXTRA['EventAcceleration'] = '''    EventAcceleration() : Event(Type::ACCELERATION) {}
    explicit EventAcceleration(const Acceleration& acc);
    const Acceleration& getAcceleration() const { return _acc; }

protected:
    Acceleration _acc;'''
EXTRA_CPP['EventAcceleration'] = '''
EventAcceleration::EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION) {
    _acc.x = acc.x;
    _acc.y = acc.y;
    _acc.z = acc.z;
    _acc.timestamp = acc.timestamp;
}'''
EXTRA['EventFocus'] = '''    EventFocus() : Event(Type::FOCUS) {}
    // The widgets are not retained (they belong to the scene while focus moves).
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
        : Event(Type::FOCUS), _widgetGetFocus(widgetGetFocus), _widgetLoseFocus(widgetLoseFocus) {}
    ui::Widget* getWidgetGetFocus() const { return _widgetGetFocus; }
    ui::Widget* getWidgetLoseFocus() const { return _widgetLoseFocus; }

protected:
    ui::Widget* _widgetGetFocus{nullptr};
    ui::Widget* _widgetLoseFocus{nullptr};'''
for _c in ('Event',):
    pass
EXTRA['EventListener'] = '''    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE, ACCELERATION, FOCUS, GAME_CONTROLLER, CUSTOM };
    typedef std::string ListenerID;

    bool init(Type t, const ListenerID& listenerID, const std::function<void(Event*)>& callback);
    // A listener is available when it has what it needs to be called.
    virtual bool checkAvailable() { return _onEvent != nullptr; }
    virtual EventListener* clone() { return nullptr; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    void setPaused(bool paused) { _paused = paused; }
    bool isPaused() const { return _paused; }
    void setRegistered(bool registered) { _isRegistered = registered; }
    bool isRegistered() const { return _isRegistered; }
    // The node whose scene-graph priority the listener has (not retained).
    void setAssociatedNode(Node* node) { _node = node; }
    Node* getAssociatedNode() const { return _node; }
    void setFixedPriority(int fixedPriority) { _fixedPriority = fixedPriority; }
    int getFixedPriority() const { return _fixedPriority; }
    const std::function<void(Event*)>& getCallback() const { return _onEvent; }

protected:
    std::function<void(Event*)> _onEvent;
    Type _type{Type::UNKNOWN};
    ListenerID _listenerID;
    bool _isRegistered{false};
    bool _isEnabled{true};
    bool _paused{false};
    int _fixedPriority{0};
    Node* _node{nullptr};'''
EXTRA_CPP['EventListener'] = '''
bool EventListener::init(Type t, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    _type = t;
    _listenerID = listenerID;
    _onEvent = callback;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}'''
_LISTENERS = {
    'EventListenerCustom': ('CUSTOM', '''    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    bool init(const std::string& listenerId, const std::function<void(EventCustom*)>& callback);
    bool checkAvailable() override { return _onCustomEvent != nullptr; }

protected:
    std::function<void(EventCustom*)> _onCustomEvent;'''),
    'EventListenerKeyboard': ('KEYBOARD', '''    static EventListenerKeyboard* create();
    bool init();
    bool checkAvailable() override { return _onKeyPressed != nullptr || _onKeyReleased != nullptr; }

    std::function<void(int, Event*)> _onKeyPressed;
    std::function<void(int, Event*)> _onKeyReleased;'''),
    'EventListenerMouse': ('MOUSE', '''    static EventListenerMouse* create();
    bool init();
    bool checkAvailable() override { return true; }

    std::function<void(Event*)> onMouseDown;
    std::function<void(Event*)> onMouseUp;
    std::function<void(Event*)> onMouseMove;
    std::function<void(Event*)> onMouseScroll;'''),
    'EventListenerTouchOneByOne': ('TOUCH_ONE_BY_ONE', '''    static EventListenerTouchOneByOne* create();
    bool init();
    bool checkAvailable() override { return onTouchBegan != nullptr; }
    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    bool _needSwallow{false};'''),
    'EventListenerTouchAllAtOnce': ('TOUCH_ALL_AT_ONCE', '''    static EventListenerTouchAllAtOnce* create();
    bool init();
    bool checkAvailable() override { return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled; }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;'''),
    'EventListenerAcceleration': ('ACCELERATION', '''    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& callback);
    bool init(const std::function<void(Acceleration*, Event*)>& callback);
    bool checkAvailable() override { return onAccelerationEvent != nullptr; }

    std::function<void(Acceleration*, Event*)> onAccelerationEvent;'''),
    'EventListenerFocus': ('FOCUS', '''    static EventListenerFocus* create();
    bool init();
    bool checkAvailable() override { return onFocusChanged != nullptr; }

    std::function<void(ui::Widget*, ui::Widget*)> onFocusChanged;'''),
}
_IDS = {'EventListenerKeyboard': '__cc_keyboard', 'EventListenerMouse': '__cc_mouse',
        'EventListenerTouchOneByOne': '__cc_touch_one_by_one', 'EventListenerTouchAllAtOnce': '__cc_touch_all_at_once',
        'EventListenerAcceleration': '__cc_acceleration', 'EventListenerFocus': '__cc_focus_event'}
for _c, (_t, _body) in _LISTENERS.items():
    EXTRA[_c] = _body
    if _c == 'EventListenerCustom':
        EXTRA_CPP[_c] = '''
EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    auto* ret = new (std::nothrow) EventListenerCustom();
    if (ret && ret->init(eventName, callback)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerCustom::init(const std::string& listenerId, const std::function<void(EventCustom*)>& callback) {
    _onCustomEvent = callback;
    auto forward = [this](Event* event) {
        if (_onCustomEvent) _onCustomEvent(static_cast<EventCustom*>(event));
    };
    return EventListener::init(Type::CUSTOM, listenerId, forward);
}'''
    elif _c == 'EventListenerAcceleration':
        EXTRA_CPP[_c] = '''
EventListenerAcceleration* EventListenerAcceleration::create(const std::function<void(Acceleration*, Event*)>& callback) {
    auto* ret = new (std::nothrow) EventListenerAcceleration();
    if (ret && ret->init(callback)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerAcceleration::init(const std::function<void(Acceleration*, Event*)>& callback) {
    onAccelerationEvent = callback;
    return EventListener::init(Type::ACCELERATION, "__cc_acceleration", nullptr);
}'''
    else:
        EXTRA_CPP[_c] = '''
%(c)s* %(c)s::create() {
    auto* ret = new (std::nothrow) %(c)s();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool %(c)s::init() { return EventListener::init(Type::%(t)s, "%(id)s", nullptr); }''' % {'c': _c, 't': _t, 'id': _IDS[_c]}

# ---------------------------------------------------------------- singletons
def _singleton(c, extra_body='', get='getInstance', destroy='destroyInstance'):
    EXTRA[c] = ('''    // The one shared instance, made on first use.
    static %(c)s* %(get)s();
    static void %(destroy)s();
''' % {'c': c, 'get': get, 'destroy': destroy}) + extra_body
    EXTRA_CPP[c] = '''
static %(c)s* s_shared%(c)s = nullptr;

%(c)s* %(c)s::%(get)s() {
    if (!s_shared%(c)s) {
        s_shared%(c)s = new (std::nothrow) %(c)s();
        if (s_shared%(c)s && !s_shared%(c)s->init()) {
            delete s_shared%(c)s;
            s_shared%(c)s = nullptr;
        }
    }
    return s_shared%(c)s;
}

void %(c)s::%(destroy)s() {
    %(c)s* old = s_shared%(c)s;
    s_shared%(c)s = nullptr;
    if (old) old->release();
}''' % {'c': c, 'get': get, 'destroy': destroy}


_singleton('AnimationCache', '''    bool init() { return true; }
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name);
    void removeAnimation(const std::string& name);

protected:
    Map<std::string, Animation*> _animations;''')
EXTRA_CPP['AnimationCache'] += '''

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) _animations.insert(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) { return _animations.at(name); }

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }'''
_singleton('SpriteFrameCache', '''    bool init() { return true; }
    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

protected:
    Map<std::string, SpriteFrame*> _spriteFrames;''')
EXTRA_CPP['SpriteFrameCache'] += '''

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (frame) _spriteFrames.insert(frameName, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) { return _spriteFrames.at(name); }

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (!name.empty()) _spriteFrames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() { _spriteFrames.clear(); }'''
_singleton('Configuration', '''    bool init() { return true; }
    // Values by key; an unknown key gives the default value.
    const Value& getValue(const std::string& key, const Value& defaultValue = Value::Null) const;
    void setValue(const std::string& key, const Value& value) { _valueDict[key] = value; }

protected:
    ValueMap _valueDict;''')
EXTRA_CPP['Configuration'] += '''

const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto it = _valueDict.find(key);
    return it == _valueDict.end() ? defaultValue : it->second;
}'''
_singleton('GLProgramCache', '''    bool init() { return true; }
    void addGLProgram(GLProgram* program, const std::string& key);
    GLProgram* getGLProgram(const std::string& key);

protected:
    Map<std::string, GLProgram*> _programs;''')
EXTRA_CPP['GLProgramCache'] += '''

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (program) _programs.insert(key, program);
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) { return _programs.at(key); }'''
EXTRA['SimpleAudioEngine'] = '''    // The one shared engine, made on first use; end() destroys it.
    static SimpleAudioEngine* getInstance();
    static void end();
    bool init() { return true; }

    // Background music: one track; nothing is heard, the state is kept.
    virtual void preloadBackgroundMusic(const char* filePath) { (void)filePath; }
    virtual void playBackgroundMusic(const char* filePath, bool loop = false);
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic() { if (_musicState == 1) _musicState = 2; }
    virtual void resumeBackgroundMusic() { if (_musicState == 2) _musicState = 1; }
    virtual void rewindBackgroundMusic() {}
    virtual bool willPlayBackgroundMusic() { return !_musicFile.empty(); }
    virtual bool isBackgroundMusicPlaying() { return _musicState == 1; }
    bool isBackgroundMusicLooping() const { return _musicLoop; }

    // Effects: every playEffect gives a new sound id (from 1 on).
    virtual unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId) { _effects.erase(soundId); }
    virtual void stopAllEffects() { _effects.clear(); }
    virtual void preloadEffect(const char* filePath) { if (filePath) _preloaded.insert(filePath); }
    virtual void unloadEffect(const char* filePath) { if (filePath) _preloaded.erase(filePath); }
    // 1 playing, 2 paused, 0 not playing (stopped or unknown id).
    int getEffectState(unsigned int soundId) const;

protected:
    unsigned int _lastSoundId{0};
    std::string _musicFile;
    bool _musicLoop{false};
    int _musicState{0};
    std::map<unsigned int, int> _effects;
    std::set<std::string> _preloaded;'''
EXTRA_CPP['SimpleAudioEngine'] = '''
static SimpleAudioEngine* s_sharedAudioEngine = nullptr;

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!s_sharedAudioEngine) s_sharedAudioEngine = new (std::nothrow) SimpleAudioEngine();
    return s_sharedAudioEngine;
}

// The engine is a Ref: releasing it lets the script side drop its pair, so a
// script object never keeps a destroyed engine.
void SimpleAudioEngine::end() {
    SimpleAudioEngine* old = s_sharedAudioEngine;
    s_sharedAudioEngine = nullptr;
    if (old) old->release();
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    _musicFile = filePath ? filePath : "";
    _musicLoop = loop;
    _musicState = _musicFile.empty() ? 0 : 1;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    _musicState = 0;
    if (releaseData) _musicFile.clear();
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    (void)filePath;
    (void)loop;
    (void)pitch;
    (void)pan;
    (void)gain;
    ++_lastSoundId;
    if (_lastSoundId == 0) ++_lastSoundId;  // 0 never names a sound
    _effects[_lastSoundId] = 1;
    return _lastSoundId;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    auto it = _effects.find(soundId);
    if (it != _effects.end()) it->second = 2;
}

void SimpleAudioEngine::pauseAllEffects() {
    for (auto& e : _effects) e.second = 2;
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    auto it = _effects.find(soundId);
    if (it != _effects.end()) it->second = 1;
}

void SimpleAudioEngine::resumeAllEffects() {
    for (auto& e : _effects) e.second = 1;
}

int SimpleAudioEngine::getEffectState(unsigned int soundId) const {
    auto it = _effects.find(soundId);
    return it == _effects.end() ? 0 : it->second;
}'''
EXTRA['Device'] = '''    static void setAccelerometerEnabled(bool isEnabled) { s_accelerometerEnabled() = isEnabled; }
    static void setAccelerometerInterval(float interval) { s_accelerometerInterval() = interval; }
    static void setKeepScreenOn(bool value) { s_keepScreenOn() = value; }
    // Dots per inch of the screen (a desktop default).
    static int getDPI() { return 96; }
    static bool isAccelerometerEnabled() { return s_accelerometerEnabled(); }
    static float getAccelerometerInterval() { return s_accelerometerInterval(); }
    static bool isKeepScreenOn() { return s_keepScreenOn(); }

private:
    static bool& s_accelerometerEnabled() { static bool v = false; return v; }
    static float& s_accelerometerInterval() { static float v = 0.0f; return v; }
    static bool& s_keepScreenOn() { static bool v = false; return v; }'''
EXTRA['SAXParser'] = '''    // Prepares the parser for the encoding named (only UTF-8 is known).
    bool init(const char* encoding);'''
EXTRA_CPP['SAXParser'] = '''
bool SAXParser::init(const char* encoding) {
    return encoding && (std::string(encoding) == "UTF-8" || std::string(encoding) == "utf-8");
}'''

# ---------------------------------------------------------------- rendering support
EXTRA['Image'] = '''
// A decoded image (no script class). Only the dimensions and format are kept.
class Image : public Ref {
public:
    Image() {}
    ~Image() override {}
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    void setSize(int width, int height) { _width = width; _height = height; }
    const std::string& getFilePath() const { return _filePath; }
    void setFilePath(const std::string& path) { _filePath = path; }

protected:
    int _width{0};
    int _height{0};
    std::string _filePath;
};'''
EXTRA['TextureAtlas'] = '''
// Quads drawn with one texture (no script class).
class TextureAtlas : public Ref {
public:
    TextureAtlas() {}
    ~TextureAtlas() override;
    bool initWithTexture(Texture2D* texture, ssize_t capacity);
    ssize_t getTotalQuads() const { return _totalQuads; }
    void setTotalQuads(ssize_t quads) { _totalQuads = quads < 0 ? 0 : (quads > _capacity ? _capacity : quads); }
    ssize_t getCapacity() const { return _capacity; }
    bool resizeCapacity(ssize_t capacity);
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);

protected:
    Texture2D* _texture{nullptr};
    ssize_t _capacity{0};
    ssize_t _totalQuads{0};
};'''
EXTRA_CPP['TextureAtlas'] = '''
TextureAtlas::~TextureAtlas() {
    if (_texture) _texture->release();
}

bool TextureAtlas::initWithTexture(Texture2D* texture, ssize_t capacity) {
    if (capacity < 0) return false;
    setTexture(texture);
    _capacity = capacity;
    _totalQuads = 0;
    return true;
}

bool TextureAtlas::resizeCapacity(ssize_t capacity) {
    if (capacity < 0) return false;
    _capacity = capacity;
    if (_totalQuads > capacity) _totalQuads = capacity;
    return true;
}

void TextureAtlas::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}'''
EXTRA['Uniform'] = '''
// A uniform of a linked shader program (no script class).
struct Uniform {
    int location{-1};
    int size{0};
    unsigned int type{0};
    std::string name;
};'''
EXTRA['VertexAttrib'] = '''
// A vertex attribute of a linked shader program (no script class).
struct VertexAttrib {
    unsigned int index{0};
    int size{0};
    unsigned int type{0};
    std::string name;
};'''
EXTRA['GLProgram'] = '''    // Attribute and uniform names the engine's shaders use.
    static const char* ATTRIBUTE_NAME_POSITION;
    static const char* ATTRIBUTE_NAME_COLOR;
    static const char* ATTRIBUTE_NAME_TEX_COORD;

    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }
    // Without a GL context nothing is compiled: no uniform or attribute is known.
    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);

protected:
    std::string _vertexSource;
    std::string _fragmentSource;
    std::unordered_map<std::string, Uniform> _uniforms;
    std::unordered_map<std::string, VertexAttrib> _vertexAttribs;'''
EXTRA_CPP['GLProgram'] = '''
const char* GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";

bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    if (!vShaderByteArray || !fShaderByteArray) return false;
    _vertexSource = vShaderByteArray;
    _fragmentSource = fShaderByteArray;
    return true;
}

Uniform* GLProgram::getUniform(const std::string& name) {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    auto it = _vertexAttribs.find(name);
    return it == _vertexAttribs.end() ? nullptr : &it->second;
}'''
EXTRA['Texture2D'] = '''    enum class PixelFormat { AUTO, BGRA8888, RGBA8888, RGB888, RGB565, A8, I8, AI88, RGBA4444, RGB5A1, PVRTC4, PVRTC4A, PVRTC2, PVRTC2A, ETC, S3TC_DXT1, S3TC_DXT3, S3TC_DXT5, ATC_RGB, ATC_EXPLICIT_ALPHA, ATC_INTERPOLATED_ALPHA, DEFAULT = AUTO, NONE = -1 };

    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    PixelFormat getPixelFormat() const { return _pixelFormat; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // The GL texture name (0: no GL texture behind it).
    unsigned int getName() const { return _name; }
    Size getContentSize() const { return _contentSize; }
    const Size& getContentSizeInPixels() { return _contentSizeInPixels; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasMipmaps() const { return _hasMipmaps; }
    // Sets the sizes as a loaded image would (the image loader uses it).
    void setImageSize(int pixelsWide, int pixelsHigh, PixelFormat format);

protected:
    PixelFormat _pixelFormat{PixelFormat::NONE};
    int _pixelsWide{0};
    int _pixelsHigh{0};
    unsigned int _name{0};
    Size _contentSize;
    Size _contentSizeInPixels;
    bool _hasPremultipliedAlpha{false};
    bool _hasMipmaps{false};'''
EXTRA_CPP['Texture2D'] = '''
static Texture2D::PixelFormat s_defaultAlphaPixelFormat = Texture2D::PixelFormat::RGBA8888;

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    // AUTO and unknown values do not name a format to convert to.
    int v = int(format);
    if (v <= int(PixelFormat::AUTO) || v > int(PixelFormat::ATC_INTERPOLATED_ALPHA)) return;
    s_defaultAlphaPixelFormat = format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

void Texture2D::setImageSize(int pixelsWide, int pixelsHigh, PixelFormat format) {
    _pixelsWide = pixelsWide < 0 ? 0 : pixelsWide;
    _pixelsHigh = pixelsHigh < 0 ? 0 : pixelsHigh;
    _pixelFormat = format;
    _contentSizeInPixels = Size(float(_pixelsWide), float(_pixelsHigh));
    _contentSize = _contentSizeInPixels;
}'''
EXTRA['TextureCache'] = '''    // Textures by key (the full path of their file).
    Texture2D* getTextureForKey(const std::string& key) const;
    void addTexture(const std::string& key, Texture2D* texture);
    void removeTextureForKey(const std::string& key) { _textures.erase(key); }
    void removeAllTextures() { _textures.clear(); }

protected:
    Map<std::string, Texture2D*> _textures;'''
EXTRA_CPP['TextureCache'] = '''
Texture2D* TextureCache::getTextureForKey(const std::string& key) const { return _textures.at(key); }

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) _textures.insert(key, texture);
}'''
EXTRA['PhysicsBody'] = '''
// A physics body (no script class; no physics engine stands behind it here).
class PhysicsBody : public Ref {
public:
    PhysicsBody() {}
    ~PhysicsBody() override {}
    // The node the body moves (not retained: the node owns the body).
    Node* getNode() const { return _node; }
    void setNode(Node* node) { _node = node; }

protected:
    Node* _node{nullptr};
};'''
EXTRA['PhysicsWorld'] = '''
// A physics world (no script class; no physics engine stands behind it here).
class PhysicsWorld {
public:
    PhysicsWorld() {}
    virtual ~PhysicsWorld() {}
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }

protected:
    Vec2 _gravity{0.0f, -98.0f};
};'''

# ---------------------------------------------------------------- nodes
EXTRA['Label'] = '''    // Label(atlas, hAlignment, vAlignment, useDistanceField, useA8Shader): the
    // font atlas is not kept (no font rendering here).
    explicit Label(void* atlas = nullptr, TextHAlignment hAlignment = TextHAlignment::LEFT,
                   TextVAlignment vAlignment = TextVAlignment::TOP, bool useDistanceField = false,
                   bool useA8Shader = false)
        : _hAlignment(hAlignment), _vAlignment(vAlignment), _useDistanceField(useDistanceField), _useA8Shader(useA8Shader) {
        (void)atlas;
    }
    virtual void setString(const std::string& text) { _text = text; }
    virtual const std::string& getString() const { return _text; }
    int getStringLength() const;

protected:
    std::string _text;
    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    bool _useDistanceField;
    bool _useA8Shader;'''
EXTRA_CPP['Label'] = '''
int Label::getStringLength() const {
    // Characters, not bytes: count the bytes that start a UTF-8 sequence.
    int n = 0;
    for (unsigned char ch : _text)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}'''
for _c in ('LabelTTF', 'LabelBMFont', 'LabelAtlas', 'MenuItemLabel'):
    EXTRA[_c] = '''    virtual void setString(const std::string& text) { _text = text; }
    virtual const std::string& getString() const { return _text; }

protected:
    std::string _text;'''
EXTRA['MenuItemLabel'] = '''    virtual void setString(const std::string& text) { _text = text; }
    // The label node shown (retained).
    Node* getLabel() const { return _label; }
    void setLabel(Node* label);
    ~MenuItemLabel() override;

protected:
    std::string _text;
    Node* _label{nullptr};'''
EXTRA_CPP['MenuItemLabel'] = '''
MenuItemLabel::~MenuItemLabel() {
    if (_label) _label->release();
}

void MenuItemLabel::setLabel(Node* label) {
    if (label) label->retain();
    if (_label) _label->release();
    _label = label;
}'''
EXTRA['MenuItemFont'] = '''    // The font of new items (class-wide) and of this item.
    static void setFontSize(int size) { s_fontSize() = size; }
    static int getFontSize() { return s_fontSize(); }
    static void setFontName(const std::string& name) { s_fontName() = name; }
    static const std::string& getFontName() { return s_fontName(); }
    void setFontSizeObj(int size) { _fontSize = size; }
    int getFontSizeObj() const { return _fontSize; }
    void setFontNameObj(const std::string& name) { _fontName = name; }
    const std::string& getFontNameObj() const { return _fontName; }

protected:
    static int& s_fontSize() { static int v = 32; return v; }
    static std::string& s_fontName() { static std::string v = "Marker Felt"; return v; }
    int _fontSize{s_fontSize()};
    std::string _fontName{s_fontName()};'''
_TEX_BLEND = '''    // Texture (retained) and blend function.
    Texture2D* getTexture() const%(ov)s { return _texture; }
    void setTexture(Texture2D* texture)%(ov)s;
    void setBlendFunc(const BlendFunc& blendFunc)%(ov)s { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const%(ov)s { return _blendFunc; }
    ~%(c)s() override;

protected:
    Texture2D* _texture{nullptr};
    BlendFunc _blendFunc{BlendFunc::ALPHA_PREMULTIPLIED};'''
_TEX_BLEND_CPP = '''
%(c)s::~%(c)s() {
    if (_texture) _texture->release();
}

void %(c)s::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}'''
for _c in ('MotionStreak', 'Sprite', 'SpriteBatchNode', 'ParticleSystem', 'AtlasNode', 'ParticleBatchNode'):
    EXTRA[_c] = _TEX_BLEND % {'c': _c, 'ov': ' override' if _c == 'MotionStreak' else ''}
    EXTRA_CPP[_c] = _TEX_BLEND_CPP % {'c': _c}
for _c in ('Sprite', 'SpriteBatchNode', 'ParticleSystem', 'AtlasNode', 'ParticleBatchNode'):
    EXTRA[_c] = EXTRA[_c].replace('    Texture2D* getTexture() const', '    virtual Texture2D* getTexture() const') \
        .replace('    void setTexture(Texture2D* texture);', '    virtual void setTexture(Texture2D* texture);') \
        .replace('    void setBlendFunc(', '    virtual void setBlendFunc(') \
        .replace('    const BlendFunc& getBlendFunc() const', '    virtual const BlendFunc& getBlendFunc() const')
EXTRA['Sprite'] += '''
    // The frame shown (retained).
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    virtual void setSpriteFrame(SpriteFrame* frame);'''
EXTRA['Sprite'] = EXTRA['Sprite'].replace('    Texture2D* _texture{nullptr};', '    Texture2D* _texture{nullptr};\n    SpriteFrame* _spriteFrame{nullptr};')
EXTRA_CPP['Sprite'] = EXTRA_CPP['Sprite'].replace('    if (_texture) _texture->release();\n}', '    if (_texture) _texture->release();\n    if (_spriteFrame) _spriteFrame->release();\n}', 1) + '''

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
}'''
EXTRA['TextFieldTTF'] = '''    bool attachWithIME() override { _attached = true; return true; }
    bool detachWithIME() override { _attached = false; return true; }
    bool isAttachedWithIME() const { return _attached; }
    void setPlaceHolder(const std::string& text) { _placeHolder = text; }
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setColorSpaceHolder(const Color3B& color) { _colorSpaceHolder = Color4B(color.r, color.g, color.b, 255); }
    void setColorSpaceHolder(const Color4B& color) { _colorSpaceHolder = color; }
    const Color4B& getColorSpaceHolder() const { return _colorSpaceHolder; }
    // Characters of the entered text.
    int getCharCount() const { return getStringLength(); }

protected:
    bool _attached{false};
    std::string _placeHolder;
    Color4B _colorSpaceHolder{127, 127, 127, 255};'''
EXTRA['TMXLayer'] = '''    ~TMXLayer() override;
    // The tileset (retained).
    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    void setTileSet(TMXTilesetInfo* info);

protected:
    TMXTilesetInfo* _tileSet{nullptr};'''
EXTRA_CPP['TMXLayer'] = '''
TMXLayer::~TMXLayer() {
    if (_tileSet) _tileSet->release();
}

void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    if (info) info->retain();
    if (_tileSet) _tileSet->release();
    _tileSet = info;
}'''
EXTRA['GridBase'] = '''    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }

protected:
    bool _active{false};'''
EXTRA['ProgressTimer'] = '''    enum class Type { RADIAL, BAR };'''
EXTRA['TransitionScene'] = '''    enum class Orientation { LEFT_OVER = 0, RIGHT_OVER = 1, UP_OVER = 0, DOWN_OVER = 1 };

    ~TransitionScene() override;
    // The incoming scene is retained; the outgoing one is the director's running scene.
    virtual bool initWithDuration(float t, Scene* scene);
    bool isTransition() const override { return true; }
    Scene* getInScene() const { return _inScene; }
    float getDuration() const { return _duration; }

protected:
    Scene* _inScene{nullptr};
    Scene* _outScene{nullptr};
    float _duration{0.0f};'''
EXTRA_CPP['TransitionScene'] = '''
TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    if (!scene || scene == this) return false;
    if (!Scene::init()) return false;
    _duration = t;
    scene->retain();
    if (_inScene) _inScene->release();
    _inScene = scene;
    return true;
}'''
EXTRA['TransitionSceneOriented'] = '''    virtual bool initWithDuration(float t, Scene* scene, Orientation orientation) {
        _orientation = orientation;
        return TransitionScene::initWithDuration(t, scene);
    }
    using TransitionScene::initWithDuration;

protected:
    Orientation _orientation{Orientation::LEFT_OVER};'''
for _c in ('TransitionMoveInL', 'TransitionSlideInL', 'TransitionShrinkGrow', 'TransitionTurnOffTiles',
           'TransitionSplitCols', 'TransitionFadeTR'):
    EXTRA[_c] = '''    // No easing in this engine yet: the action is handed back as it is.
    ActionInterval* easeActionWithAction(ActionInterval* action) override { return action; }'''
