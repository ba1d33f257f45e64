// The engine classes behind the core script classes: every class exists, is
// polymorphic, derives from the parent of the class table, and its dynamic
// type names it; plus the behaviour the shells already have.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "cocos2d.h"
#include "2d/CCActionManager.h"
#include "2d/CCCamera.h"
#include "2d/CCComponent.h"
#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "base/CCEventDispatcher.h"
#include "base/CCTouch.h"
#include "base/lv_core_shells.h"
#include "audio_test_support.h"

using namespace cocos2d;

namespace {

// Parent type for table rows that have no parent class; checkShell skips every parent check for
// it.
struct LV_NO_PARENT {};

// Singletons and platform classes whose construction belongs to the engine.
template <class T>
constexpr bool kSkipConstruct = std::is_same<T, Director>::value || std::is_same<T, Application>::value ||
                                std::is_same<T, FileUtils>::value || std::is_same<T, GLView>::value;

// The outcome for one table row. constructed stays false when the class is not built here.
// parentOk and typeOk start out true, so a class that is not built is covered only by the
// compile-time asserts.
struct ShellResult {
    std::string name;
    bool constructed;
    bool parentOk;
    bool typeOk;
};

// The static_asserts make a wrong table row fail to compile. The runtime checks run only for
// classes that are default-constructible, not abstract and not in kSkipConstruct. A built object
// must cast to its parent and report T as its dynamic type. Objects derived from Ref must also
// cast back from Ref* to the same address, and they are freed with release; all others with
// delete.
template <class T, class P>
ShellResult checkShell(const char* name) {
    static_assert(std::is_polymorphic<T>::value, "every bound class is polymorphic");
    ShellResult r{name, false, true, true};
    if constexpr (!std::is_same<P, LV_NO_PARENT>::value) {
        static_assert(std::is_base_of<P, T>::value, "the class derives from its table parent");
        static_assert(!std::is_same<P, T>::value, "a class is not its own parent");
    }
    if constexpr (std::is_default_constructible<T>::value && !std::is_abstract<T>::value && !kSkipConstruct<T>) {
        T* obj = new T();
        r.constructed = true;
        if constexpr (!std::is_same<P, LV_NO_PARENT>::value) r.parentOk = dynamic_cast<P*>(obj) != nullptr;
        r.typeOk = typeid(*obj) == typeid(T);
        if constexpr (std::is_base_of<Ref, T>::value) {
            Ref* asRef = obj;
            r.typeOk = r.typeOk && dynamic_cast<T*>(asRef) == obj;
            obj->release();
        } else {
            delete obj;
        }
    }
    return r;
}

// The class table is included with LV_CORE_CLASS defined as a push_back, so each row becomes one
// checkShell call in table order. Rows for LV_CORE_CLASS_HAS_CTOR expand to nothing, and the
// table's S and K columns are unused here.
std::vector<ShellResult> checkAll() {
    std::vector<ShellResult> out;
#define LV_CORE_CLASS(T, S, P, K) out.push_back(checkShell<T, P>(#T));
#define LV_CORE_CLASS_HAS_CTOR(T)
#include "bindings/core/jsb_core_classes.inc"
#undef LV_CORE_CLASS
#undef LV_CORE_CLASS_HAS_CTOR
    return out;
}

} // namespace

TEST(CoreShells, EveryClassDerivesFromItsTableParent) {
    auto results = checkAll();
    // The count of LV_CORE_CLASS rows in the table. Adding or removing a row changes it here and
    // in the type-name test.
    ASSERT_EQ(results.size(), 247u);
    std::set<std::string> notConstructed;
    for (const auto& r : results) {
        EXPECT_TRUE(r.parentOk) << r.name;
        EXPECT_TRUE(r.typeOk) << r.name;
        if (!r.constructed) notConstructed.insert(r.name);
    }
    // Only the interface, the engine's own singletons and platform classes, and
    // the events whose constructors take what they carry stay unconstructed here.
    const std::set<std::string> expected = {
        "cocos2d::TransitionEaseScene", "cocos2d::Director", "cocos2d::Application", "cocos2d::FileUtils",
        "cocos2d::GLView", "cocos2d::Event", "cocos2d::EventCustom", "cocos2d::EventMouse"};
    EXPECT_EQ(notConstructed, expected);
}

// insert fails for a name already in the set, so two rows for one type, or two types sharing a
// type name, fail the check. The final size of 247 confirms every row added a new name.
TEST(CoreShells, RunTimeTypeNamesAreDistinct) {
    std::set<std::string> names;
#define LV_CORE_CLASS(T, S, P, K) EXPECT_TRUE(names.insert(typeid(T).name()).second) << #T;
#define LV_CORE_CLASS_HAS_CTOR(T)
#include "bindings/core/jsb_core_classes.inc"
#undef LV_CORE_CLASS
#undef LV_CORE_CLASS_HAS_CTOR
    EXPECT_EQ(names.size(), 247u);
}

TEST(CoreShells, SecondBasesAreReachableFromRef) {
    // A pair holds a Ref*; interfaces are reached by a cross cast.
    Ref* transitions[] = {new TransitionMoveInL(), new TransitionMoveInR(), new TransitionSlideInL(),
                          new TransitionSlideInB(), new TransitionShrinkGrow(), new TransitionTurnOffTiles(),
                          new TransitionSplitCols(), new TransitionSplitRows(), new TransitionFadeTR(),
                          new TransitionFadeBL()};
    // Each of these transitions also has TransitionEaseScene as a base, and dynamic_cast reaches
    // it from Ref*. TransitionCrossFade does not, so its cast gives null.
    for (Ref* t : transitions) {
        EXPECT_NE(dynamic_cast<TransitionEaseScene*>(t), nullptr) << typeid(*t).name();
        t->release();
    }
    Ref* plain = new TransitionCrossFade();
    EXPECT_EQ(dynamic_cast<TransitionEaseScene*>(plain), nullptr);
    plain->release();

    // MotionStreak exposes both the texture and the blend protocol. TextFieldTTF exposes
    // IMEDelegate, and attaching through that interface shows up on the TextFieldTTF itself.
    Ref* streak = new MotionStreak();
    ASSERT_NE(dynamic_cast<TextureProtocol*>(streak), nullptr);
    EXPECT_NE(dynamic_cast<BlendProtocol*>(streak), nullptr);
    streak->release();
    Ref* field = new TextFieldTTF();
    auto* ime = dynamic_cast<IMEDelegate*>(field);
    ASSERT_NE(ime, nullptr);
    EXPECT_TRUE(ime->attachWithIME());
    EXPECT_TRUE(static_cast<TextFieldTTF*>(field)->isAttachedWithIME());
    field->release();
}

// create returns an object whose only reference is held by the pool. After retain the count is 2,
// and clearing the pool drops it to 1, so the test's release is the last one.
TEST(CoreShells, CreateGivesAnAutoreleasedObjectOfTheClass) {
    auto* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(typeid(*sprite), typeid(Sprite));
    sprite->retain();
    EXPECT_EQ(sprite->getReferenceCount(), 2u);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    sprite->release();
    auto* fire = ParticleFire::create();
    ASSERT_NE(fire, nullptr);
    EXPECT_NE(dynamic_cast<ParticleSystemQuad*>(fire), nullptr);
    EXPECT_NE(Hide::create(), nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(CoreShells, PointerPropertiesRetainWhatTheyHold) {
    auto* texture = new Texture2D();
    auto* sprite = new Sprite();
    auto* streak = new MotionStreak();
    sprite->setTexture(texture);
    streak->setTexture(texture);
    // Count trace: 1 from new, plus one for each holder that set it, gives 3. Setting the same
    // texture again adds nothing; setting null drops the count to 2; releasing the streak drops it
    // to 1.
    EXPECT_EQ(texture->getReferenceCount(), 3u);
    sprite->setTexture(texture);  // same value again keeps one reference
    EXPECT_EQ(texture->getReferenceCount(), 3u);
    sprite->setTexture(nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    streak->release();  // the destructor releases its texture
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    sprite->release();

    auto* node = new Node();
    auto* move = new MoveBy();
    move->startWithTarget(node);
    EXPECT_EQ(move->getTarget(), node);
    EXPECT_EQ(node->getReferenceCount(), 3u);  // target and original target
    move->stop();
    // stop clears the target and drops one of the two references. The other is given back when the
    // action is released.
    EXPECT_EQ(move->getTarget(), nullptr);
    EXPECT_EQ(node->getReferenceCount(), 2u);
    move->release();
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
    texture->release();
}

TEST(CoreShells, IntervalActionsStepToTheirEnd) {
    // Probe records the normalized time each update receives. With a duration of 2, step(0.5) only
    // starts the clock, so t = 0. step(1.0) gives 1 / 2 = 0.5. step(5.0) overshoots and is clamped
    // to 1, which finishes the action.
    struct Probe : DelayTime {
        float last = -1.0f;
        int calls = 0;
        void update(float t) override { last = t, ++calls; }
    };
    auto* probe = new Probe();
    probe->initWithDuration(2.0f);
    auto* node = new Node();
    probe->startWithTarget(node);
    EXPECT_FALSE(probe->isDone());
    probe->step(0.5f);  // the first tick starts the clock
    EXPECT_FLOAT_EQ(probe->last, 0.0f);
    probe->step(1.0f);
    EXPECT_FLOAT_EQ(probe->last, 0.5f);
    probe->step(5.0f);
    EXPECT_FLOAT_EQ(probe->last, 1.0f);
    EXPECT_TRUE(probe->isDone());
    probe->stop();
    probe->release();

    auto* zero = new DelayTime();
    zero->initWithDuration(0.0f);  // never divides by zero
    zero->step(0.0f);
    zero->step(0.1f);
    EXPECT_TRUE(zero->isDone());
    zero->release();

    // An instant action is done after a single step, even one of zero time.
    auto* show = Show::create();
    EXPECT_FALSE(show->isDone());
    show->step(0.0f);
    EXPECT_TRUE(show->isDone());
    node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// A sequence lasts as long as its parts added together, 1 + 3 = 4; a spawn lasts as long as its
// longest part, 3. A null second action or an empty list gives nullptr.
TEST(CoreShells, SequencesSpawnsAndRepeats) {
    auto* a = new DelayTime();
    a->initWithDuration(1.0f);
    auto* b = new DelayTime();
    b->initWithDuration(3.0f);
    auto* seq = Sequence::createWithTwoActions(a, b);
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 4.0f);
    auto* spawn = Spawn::createWithTwoActions(a, b);
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);
    EXPECT_EQ(Sequence::createWithTwoActions(a, nullptr), nullptr);
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);

    // Repeat lasts three times its inner action's 1 s. A null action makes init fail.
    auto* repeat = new Repeat();
    EXPECT_TRUE(repeat->initWithAction(a, 3));
    EXPECT_FLOAT_EQ(repeat->getDuration(), 3.0f);
    EXPECT_EQ(repeat->getInnerAction(), a);
    EXPECT_FALSE(repeat->initWithAction(nullptr, 1));
    auto* speed = new Speed();
    EXPECT_TRUE(speed->initWithAction(b, 2.0f));
    EXPECT_FLOAT_EQ(speed->getSpeed(), 2.0f);
    // Speed holds a reference to b, and releasing the Speed gives it back.
    unsigned int before = b->getReferenceCount();
    speed->release();
    EXPECT_EQ(b->getReferenceCount(), before - 1);
    repeat->release();
    // Clearing the pool frees the autoreleased sequence and spawn, whose references to a and b go
    // with them, leaving only the test's own.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
}

TEST(CoreShells, EventsCarryWhatTheyWereMadeWith) {
    Event e(Event::Type::KEYBOARD);
    EXPECT_EQ(e.getType(), Event::Type::KEYBOARD);
    EXPECT_FALSE(e.isStopped());
    e.stopPropagation();
    EXPECT_TRUE(e.isStopped());

    EventCustom custom("game_over");
    EXPECT_EQ(custom.getEventName(), "game_over");
    EXPECT_EQ(custom.getType(), Event::Type::CUSTOM);

    EventMouse mouse(EventMouse::MouseEventType::MOUSE_MOVE);
    mouse.setCursorPosition(10, 20);
    // The first move sets both the start and the previous location to (10, 20). The second gives
    // the delta (15 - 10, 18 - 20) = (5, -2).
    mouse.setCursorPosition(15, 18);
    EXPECT_EQ(mouse.getStartLocation(), Vec2(10, 20));
    EXPECT_EQ(mouse.getPreviousLocation(), Vec2(10, 20));
    EXPECT_EQ(mouse.getDelta(), Vec2(5, -2));
    EXPECT_FLOAT_EQ(mouse.getCursorX(), 15.0f);
    mouse.setScrollData(1.5f, -2.0f);
    EXPECT_FLOAT_EQ(mouse.getScrollY(), -2.0f);

    Acceleration acc;
    acc.x = 0.25;
    acc.timestamp = 7;
    EventAcceleration accEvent(acc);
    EXPECT_DOUBLE_EQ(accEvent.getAcceleration().x, 0.25);
    EXPECT_DOUBLE_EQ(accEvent.getAcceleration().timestamp, 7);

    EventFocus focus(nullptr, nullptr);
    EXPECT_EQ(focus.getType(), Event::Type::FOCUS);

    int called = 0;
    // The callback adds 1 only when the event name matches, so calling it directly with a ping
    // event gives 1. A custom listener that has a callback is available; a touch listener made
    // with none is not.
    auto* listener = EventListenerCustom::create("ping", [&](EventCustom* ev) { called += ev->getEventName() == "ping"; });
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->checkAvailable());
    EventCustom ping("ping");
    listener->getCallback()(&ping);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(EventListenerTouchOneByOne::create()->checkAvailable());
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(CoreShells, SingletonsLiveUntilDestroyed) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance(), cache);
    // The cache retains the frame it is given, so the count is 2. destroyInstance releases it back
    // to 1, and getInstance afterwards makes a new cache.
    auto* frame = new SpriteFrame();
    cache->addSpriteFrame(frame, "hero.png");
    EXPECT_EQ(cache->getSpriteFrameByName("hero.png"), frame);
    EXPECT_EQ(cache->getSpriteFrameByName("nobody.png"), nullptr);
    EXPECT_EQ(frame->getReferenceCount(), 2u);
    SpriteFrameCache::destroyInstance();
    EXPECT_EQ(frame->getReferenceCount(), 1u);
    frame->release();
    EXPECT_NE(SpriteFrameCache::getInstance(), nullptr);
    SpriteFrameCache::destroyInstance();

    auto* config = Configuration::getInstance();
    EXPECT_TRUE(config->getValue("missing").isNull());
    config->setValue("k", Value(3));
    EXPECT_EQ(config->getValue("k").asInt(), 3);
    Configuration::destroyInstance();

    // Each tone file is written by writeTestTone under this process's id. Effect ids count up by
    // one per effect. The states checked are 2 after pauseAllEffects, 1 after resumeEffect and 0
    // after stopEffect.
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic(writeTestTone("shells_bg.wav", 0.5).c_str(), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    unsigned int first = audio->playEffect(writeTestTone("shells_a.wav", 0.5).c_str());
    unsigned int second = audio->playEffect(writeTestTone("shells_b.wav", 0.5).c_str(), true, 1.5f);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(second, first + 1);
    audio->pauseAllEffects();
    EXPECT_EQ(audio->getEffectState(first), 2);
    audio->resumeEffect(first);
    EXPECT_EQ(audio->getEffectState(first), 1);
    audio->stopEffect(second);
    EXPECT_EQ(audio->getEffectState(second), 0);
    CocosDenshion::SimpleAudioEngine::end();
    // A fresh engine starts over.
    EXPECT_FALSE(CocosDenshion::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    CocosDenshion::SimpleAudioEngine::end();
}

TEST(CoreShells, SmallBehaviours) {
    // The default format is saved and put back at the end, because it is shared by every later
    // texture. An out-of-range value and AUTO both leave the stored format unchanged.
    Texture2D::PixelFormat before = Texture2D::getDefaultAlphaPixelFormat();
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGB565);
    Texture2D::setDefaultAlphaPixelFormat(static_cast<Texture2D::PixelFormat>(999));  // refused
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::AUTO);              // refused
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGB565);
    Texture2D::setDefaultAlphaPixelFormat(before);

    auto* label = new Label();
    // The length counts characters, not bytes: the UTF-8 text is six bytes but five characters.
    label->setString(u8"h\u00e9llo");
    EXPECT_EQ(label->getStringLength(), 5);
    label->release();

    auto* scene = new Scene();
    auto* fade = new TransitionFade();
    // Init with a null scene fails. With a scene it succeeds and the transition retains the scene;
    // releasing the transition gives that reference back, leaving a count of 1.
    EXPECT_FALSE(fade->initWithDuration(1.0f, nullptr));
    EXPECT_TRUE(fade->initWithDuration(1.0f, scene));
    EXPECT_EQ(fade->getInScene(), scene);
    EXPECT_TRUE(fade->isTransition());
    EXPECT_FALSE(scene->isTransition());
    fade->release();
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    scene->release();

    auto* atlas = new TextureAtlas();
    // A negative capacity is refused. After init with a capacity of 4, setTotalQuads(10) is held
    // to 4.
    EXPECT_FALSE(atlas->initWithTexture(nullptr, -1));
    EXPECT_TRUE(atlas->initWithTexture(nullptr, 4));
    atlas->setTotalQuads(10);
    EXPECT_EQ(atlas->getTotalQuads(), 4);
    atlas->release();

    // init accepts an encoding name and refuses null. A MenuItemFont's own font size starts from
    // the class-wide size.
    EXPECT_TRUE(SAXParser().init("UTF-8"));
    EXPECT_FALSE(SAXParser().init(nullptr));
    EXPECT_EQ(MenuItemFont().getFontSizeObj(), MenuItemFont::getFontSize());
}
