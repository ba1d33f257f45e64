// Director frame loop, deferred restart and end, scene hooks, and the headless application loop.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "cocos2d.h"
#include "base/CCEventDispatcher.h"

using namespace cocos2d;

namespace {

// Script engine that writes each dispatched script event into the shared log as "event <type>",
// followed by "data" or "null" for whether a payload came with it. Tests count these entries and
// order them against other log lines; every other hook does nothing.
class EventEngine : public ScriptEngineProtocol {
public:
    explicit EventEngine(std::vector<std::string>* log) : log(log) {}
    int getScriptLanguage() override { return kScriptTypeJavascript; }
    void unbindNativeObject(Ref*) override {}
    int executeCode(const char*) override { return 0; }
    int executeFile(const char*) override { return 0; }
    int executeGlobal(const char*) override { return 0; }
    // Returns 1 for every event; the tests read only the log entry.
    int dispatchScriptEvent(ScriptEventRecord* evt) override {
        log->push_back("event " + std::to_string(evt->type) + (evt->data ? " data" : " null"));
        return 1;
    }
    bool handleAssertion(const char*) override { return false; }
    void markCalledFromScript(bool) override {}
    bool wasCalledFromScript() override { return false; }
    bool parseConfigByScript(int, const std::string&) override { return false; }
    std::vector<std::string>* log;
};

// View with a 1280x720 frame that logs poll, clear, swap and end, so a test can see the order in
// which the director drives it. windowShouldClose reports closeRequested, which the run test sets
// to stop the loop.
class FakeView : public GLView {
public:
    explicit FakeView(std::vector<std::string>* log) : log(log) { setFrameSize(1280, 720); }
    void end() override { log->push_back("view end"); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { log->push_back("swap"); }
    void pollEvents() override { log->push_back("poll"); }
    void clearFrame() override { log->push_back("clear"); }
    bool windowShouldClose() override { return closeRequested; }
    std::vector<std::string>* log;
    bool closeRequested = false;
};

// Ref whose destructor sets *dead, so a test can see the moment the autorelease pool frees it.
class Tracked : public Ref {
public:
    explicit Tracked(bool* dead) : dead(dead) {}
    ~Tracked() override { *dead = true; }
    bool* dead;
};

// The logging script engine is installed before the director is created and removed after it is
// released. A fixed delta of 0.05 makes every unpaused frame step exactly 0.05 s, whatever the
// wall time.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptEngineManager::getInstance()->setScriptEngine(new EventEngine(&log));
        director = new Director();
        director->setFixedDeltaTime(0.05f);
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the director goes first, then the engine.
        director->release();
        ScriptEngineManager::getInstance()->removeScriptEngine();
    }
    std::vector<std::string> log;
    Director* director;
};

TEST_F(DirectorTest, FrameTicksSchedulerWithFixedStepAndDrainsPool) {
    std::vector<float> dts;
    int target;
    // The int's address is only a scheduling key; its value is never read.
    director->getScheduler()->schedulePerFrame([&](float dt) { dts.push_back(dt); }, &target, 0, false);
    bool dead = false;
    (new Tracked(&dead))->autorelease();
    // Frame one ticks the update once and then drains the pool, which destroys the autoreleased
    // Tracked.
    director->mainLoop();
    EXPECT_TRUE(dead);  // drained at the end of the frame
    director->mainLoop();
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[0], 0.05f);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.05f);
    // Every mainLoop call counts as a frame; there have been two so far.
    EXPECT_EQ(director->getTotalFrames(), 2u);

    // Paused: no ticks, but the pool is still drained.
    director->pause();
    bool dead2 = false;
    (new Tracked(&dead2))->autorelease();
    // A paused frame skips the scheduler tick but still drains the pool, so dts stays at 2 while
    // dead2 becomes true.
    director->mainLoop();
    EXPECT_EQ(dts.size(), 2u);
    EXPECT_TRUE(dead2);
    director->resume();
    director->mainLoop();
    // After resume, the update ticks again, for the third time.
    EXPECT_EQ(dts.size(), 3u);
}

// A frame runner wraps each frame's scheduler update (not a paused frame's);
// without one the update runs directly.
class CountingRunner : public SchedulerFrameRunner {
public:
    explicit CountingRunner(std::vector<std::string>* log) : log(log) {}
    // The runner must call scheduler->update itself; the log entries on either side show that the
    // tick runs inside the wrap.
    void runUpdate(Scheduler* scheduler, float dt) override {
        log->push_back("runner in");
        scheduler->update(dt);
        log->push_back("runner out");
    }
    std::vector<std::string>* log;
};

TEST_F(DirectorTest, FrameRunnerWrapsEachUnpausedSchedulerUpdate) {
    int target;
    director->getScheduler()->schedulePerFrame([&](float) { log.push_back("tick"); }, &target, 0, false);
    CountingRunner runner(&log);
    director->setSchedulerFrameRunner(&runner);
    director->mainLoop();
    EXPECT_EQ(log, (std::vector<std::string>{"runner in", "tick", "runner out"}));
    log.clear();
    director->pause();
    director->mainLoop();
    // A paused frame calls neither the runner nor the update.
    EXPECT_TRUE(log.empty());
    director->resume();
    // With the runner cleared, the scheduler updates directly and the log holds only the tick.
    director->setSchedulerFrameRunner(nullptr);
    director->mainLoop();
    EXPECT_EQ(log, std::vector<std::string>{"tick"});
}

TEST_F(DirectorTest, RestartIsDeferredToNextFrameThenResetsAndSendsEvent) {
    int normal, sys;
    int normalRuns = 0, sysRuns = 0;
    // "n" has a zero interval at normal priority, so it runs on every unpaused frame; sys is a
    // per-frame update at system priority.
    director->getScheduler()->schedule([&](float) { ++normalRuns; }, &normal, 0.0f, false, "n");
    director->getScheduler()->schedulePerFrame([&](float) { ++sysRuns; }, &sys, Scheduler::PRIORITY_SYSTEM, false);
    // The reset listener registered under "cache" runs as part of the reset.
    director->addResetListener("cache", [&]() { log.push_back("reset listener"); });
    bool dead = false;

    // Asked from inside a frame (as a script would): nothing happens yet.
    director->getScheduler()->performFunctionInCocosThread([&]() { director->restart(); });
    director->mainLoop();
    EXPECT_TRUE(director->isRestartPending());
    EXPECT_EQ(std::count(log.begin(), log.end(), "event 11 null"), 0);
    EXPECT_EQ(normalRuns, 1);

    // Next frame: reset (schedules dropped, listeners run, pool drained) and the event.
    director->getScheduler()->performFunctionInCocosThread([&]() { log.push_back("stale queued function"); });
    (new Tracked(&dead))->autorelease();
    director->mainLoop();
    EXPECT_FALSE(director->isRestartPending());
    auto listener = std::find(log.begin(), log.end(), "reset listener");
    auto event = std::find(log.begin(), log.end(), "event 11 null");
    ASSERT_NE(listener, log.end());
    ASSERT_NE(event, log.end());
    // Reset listeners have already run by the time the event is dispatched.
    EXPECT_LT(listener - log.begin(), event - log.begin());
    EXPECT_EQ(std::count(log.begin(), log.end(), "event 11 null"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stale queued function"), 0);
    EXPECT_TRUE(dead);
    // The reset unscheduled "n" before that frame's tick, so normalRuns stays at 1 while sys
    // ticked twice.
    EXPECT_FALSE(director->getScheduler()->isScheduled("n", &normal));
    EXPECT_EQ(normalRuns, 1);
    // System updates (engine services) keep running through a restart.
    EXPECT_EQ(sysRuns, 2);
    // One more frame sends no second event: a restart fires once.
    director->mainLoop();
    EXPECT_EQ(std::count(log.begin(), log.end(), "event 11 null"), 1);
}

// The view outlives a restart; the new game still gets the GL state of a
// first start: the view's projection, blending on, depth test off, the
// default projection and clear colour, whatever the old game changed.
TEST_F(DirectorTest, RestartGivesTheKeptViewTheGLStateOfAFirstStart) {
    FakeView* view = new FakeView(&log);
    director->setOpenGLView(view);
    // The director keeps its own reference to the view, so the test drops its creation reference
    // and reaches the view only through the director.
    view->release();
    // The projection built when the view was set; it must differ from identity so that a reset to
    // identity cannot pass the check.
    const Mat4 firstProjection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    ASSERT_NE(firstProjection, Mat4::IDENTITY);

    struct Change {
        const char* what;
        std::function<void()> change;
    };
    // Each case changes GL state, then restarts and runs one frame; the checks compare with the
    // first-start values. The "nothing" case shows that a plain restart keeps those values.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a 2D projection", [&] { director->setProjection(Director::Projection::_2D); }},
        {"a pushed projection", [&] {
             // Leaves the stack two deep with identity on top; after the restart it must be one
             // deep with the first projection.
             director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
             director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
         }},
        {"blending off, depth test on", [&] {
             director->setAlphaBlending(false);
             director->setDepthTest(true);
         }},
        {"a clear colour", [&] { director->setClearColor(Color4F(0, 0.3f, 0.4f, 1)); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        director->restart();
        director->mainLoop();
        EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), firstProjection);
        EXPECT_EQ(director->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), 1u);
        EXPECT_EQ(director->getProjection(), Director::Projection::DEFAULT);
        EXPECT_TRUE(director->isAlphaBlending());
        EXPECT_FALSE(director->isDepthTest());
        // The default clear colour is opaque black.
        EXPECT_EQ(director->getClearColor(), Color4F(0, 0, 0, 1));
        EXPECT_EQ(director->getOpenGLView(), view);
    }
}

// Scene hooks whose exit handler runs what a game's onExit would.
class ExitHooks : public DirectorSceneHooks {
public:
    void retainScene(Scene*) override {}
    void releaseScene(Scene*) override {}
    void onEnter(Scene*) override {}
    void onEnterTransitionDidFinish(Scene*) override {}
    void onExitTransitionDidStart(Scene*) override {}
    void onExit(Scene*) override {
        if (onExitDo) onExitDo();
    }
    void cleanup(Scene*) override {}
    void render(Scene*) override {}
    std::function<void()> onExitDo;
};

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list) out += s + ";";
    return out;
}

std::string str(float v) { return std::to_string(v); }
std::string str(const Size& s) { return str(s.width) + "x" + str(s.height); }
std::string str(const Rect& r) { return str(r.origin.x) + "," + str(r.origin.y) + " " + str(r.size); }

// Everything a game can set on the director, its scheduler and dispatcher,
// the view and the file utilities, changed before a restart (and from the
// running scene's exit handler while the restart tears the game down): the
// next game reads what a first start gives, and the engine's own updates run.
TEST_F(DirectorTest, RestartGivesBackEverySettingOfAFirstStart) {
    FakeView* view = new FakeView(&log);
    view->setViewName("window");
    // Taken while the view still has its first-start settings, before any of the changes below.
    view->rememberWindowSettings();  // as a window does once it is made
    director->setOpenGLView(view);
    view->release();
    ExitHooks hooks;
    director->setSceneHooks(&hooks);
    FileUtils* fu = FileUtils::getInstance();
    // FileUtils is a process-wide singleton, so its start settings are recorded here and put back
    // by restoreStartSettings at the end. That way later tests do not see the changes made below.
    fu->rememberStartSettings();
    int engineTarget = 0, engineRuns = 0;
    // A system-priority update for the engine's own work; after every restart it must still tick
    // once per frame.
    director->getScheduler()->schedulePerFrame([&](float) { ++engineRuns; }, &engineTarget,
                                               Scheduler::PRIORITY_SYSTEM, false);
    // The director's own objects, kept so the readings show whether a restart gives them back or
    // leaves a scheduler or dispatcher the game installed.
    Scheduler* ownScheduler = director->getScheduler();
    EventDispatcher* ownDispatcher = director->getEventDispatcher();

    using Readings = std::vector<std::pair<std::string, std::string>>;
    // Reads every setting as a named string in a fixed order, so one EXPECT_EQ compares them all
    // and a mismatch prints the pair's name. A missing scheduler reads as time scale -1, and a
    // missing dispatcher reads as "no" with 99 listeners, so their absence shows up as a mismatch.
    auto read = [&]() -> Readings {
        Scheduler* sc = director->getScheduler();
        EventDispatcher* ed = director->getEventDispatcher();
        GLView* v = director->getOpenGLView();
        return {
            {"scheduler", sc == ownScheduler ? "own" : "another"},
            {"time scale", str(sc ? sc->getTimeScale() : -1)},
            {"dispatcher", ed == ownDispatcher ? "own" : "another"},
            {"dispatcher enabled", ed && ed->isEnabled() ? "yes" : "no"},
            {"listeners", std::to_string(ed ? ed->getEventListenerCount() : 99)},
            {"content scale", str(director->getContentScaleFactor())},
            {"display stats", director->isDisplayStats() ? "on" : "off"},
            {"animation interval", std::to_string(director->getAnimationInterval())},
            {"paused", director->isPaused() ? "yes" : "no"},
            {"notification node", director->getNotificationNode() ? "a node" : "none"},
            {"win size", str(director->getWinSize())},
            {"design size", str(v->getDesignResolutionSize())},
            {"resolution policy", std::to_string(int(v->getResolutionPolicy()))},
            {"frame size", str(v->getFrameSize())},
            {"frame zoom", str(v->getFrameZoomFactor())},
            {"view content scale", str(v->getContentScaleFactor())},
            {"viewport", str(v->getViewPortRect())},
            {"scissor", (v->isScissorEnabled() ? "on " : "off ") + str(v->getScissorRect())},
            {"view name", v->getViewName()},
            {"search paths", joined(fu->getSearchPaths())},
            {"resolution order", joined(fu->getSearchResolutionsOrder())},
            {"pop-up notices", fu->isPopupNotify() ? "on" : "off"},
            {"writable path", fu->getWritablePath()},
        };
    };
    // The readings of the first start, taken before anything changes.
    const Readings first = read();

    // Applies most of the single changes below in one go. It adds a search path instead of
    // replacing the list, and leaves out the scheduler and dispatcher swaps and the frame size.
    auto everything = [&] {
        director->getScheduler()->setTimeScale(0.1f);
        director->getScheduler()->pauseAllTargets();
        director->getEventDispatcher()->setEnabled(false);
        director->getEventDispatcher()->addEventListenerWithFixedPriority(
            EventListenerCustom::create("game event", [](EventCustom*) {}), 1);
        director->setContentScaleFactor(2);
        director->setDisplayStats(true);
        director->setAnimationInterval(1.0 / 20);
        director->pause();
        Node* node = new Node();
        director->setNotificationNode(node);
        node->release();
        view->setDesignResolutionSize(320, 240, ResolutionPolicy::SHOW_ALL);
        view->setFrameZoomFactor(0.5f);
        view->setContentScaleFactor(3);
        view->setScissorInPoints(10, 10, 20, 20);
        view->setViewName("renamed");
        fu->addSearchPath("/tmp/game-extra/", true);
        fu->setSearchResolutionsOrder({"hd"});
        fu->setPopupNotify(false);
        fu->setWritablePath("/tmp/game-elsewhere/");
    };
    // fromExitHandler runs the change inside the running scene's onExit, while the restart tears
    // the game down, instead of before the restart is asked for.
    struct Change {
        const char* what;
        std::function<void()> change;
        bool fromExitHandler;
    };
    // Each setting is changed alone, some of them from the exit handler, and then all together
    // both ways. Time scale 0, paused targets and a null scheduler all check that the system
    // update still runs afterwards.
    const std::vector<Change> changes = {
        {"time scale 0.1", [&] { director->getScheduler()->setTimeScale(0.1f); }, false},
        {"time scale 0", [&] { director->getScheduler()->setTimeScale(0); }, true},
        {"every target paused", [&] { director->getScheduler()->pauseAllTargets(); }, false},
        {"dispatcher disabled", [&] { director->getEventDispatcher()->setEnabled(false); }, true},
        {"a listener left", [&] {
             director->getEventDispatcher()->addEventListenerWithFixedPriority(
                 EventListenerCustom::create("game event", [](EventCustom*) {}), 1);
         }, false},
        {"a scheduler of the game's", [&] {
             Scheduler* other = new Scheduler();
             other->setTimeScale(0.5f);
             director->setScheduler(other);
             other->release();
         }, false},
        {"no scheduler", [&] { director->setScheduler(nullptr); }, false},
        {"a dispatcher of the game's", [&] {
             EventDispatcher* other = new EventDispatcher();
             other->setEnabled(false);
             director->setEventDispatcher(other);
             other->release();
         }, true},
        {"content scale 2", [&] { director->setContentScaleFactor(2); }, false},
        {"display stats on", [&] { director->setDisplayStats(true); }, false},
        {"animation interval", [&] { director->setAnimationInterval(1.0 / 20); }, false},
        {"paused", [&] { director->pause(); }, true},
        {"design resolution 320x240", [&] { view->setDesignResolutionSize(320, 240, ResolutionPolicy::EXACT_FIT); }, false},
        {"design resolution fixed height", [&] { view->setDesignResolutionSize(100, 50, ResolutionPolicy::FIXED_HEIGHT); }, true},
        {"frame zoom 0.5", [&] { view->setFrameZoomFactor(0.5f); }, false},
        {"frame size", [&] { view->setFrameSize(300, 200); }, false},
        {"view content scale", [&] { view->setContentScaleFactor(3); }, false},
        {"scissor", [&] { view->setScissorInPoints(10, 10, 20, 20); }, false},
        {"view name", [&] { view->setViewName("renamed"); }, false},
        {"search paths", [&] { fu->setSearchPaths({"/tmp/game-only/"}); }, false},
        {"resolution order", [&] { fu->setSearchResolutionsOrder({"hd", "sd"}); }, false},
        {"pop-up notices", [&] { fu->setPopupNotify(false); }, false},
        {"writable path", [&] { fu->setWritablePath("/tmp/game-elsewhere/"); }, true},
        {"everything", everything, false},
        {"everything from the exit handler", everything, true},
    };
    Scene* scene = reinterpret_cast<Scene*>(intptr_t(1));
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Each row starts with a running scene, so the restart has a scene whose onExit can fire.
        director->runWithScene(scene);
        director->mainLoop();
        ASSERT_EQ(director->getRunningScene(), scene);
        if (c.fromExitHandler)
            hooks.onExitDo = c.change;
        else
            c.change();
        // The exit-handler rows make their change while this restart is being applied.
        director->restart();
        director->mainLoop();
        hooks.onExitDo = nullptr;
        // After the restart frame every reading equals the first start's, including the director's
        // own scheduler and dispatcher being back in place.
        EXPECT_EQ(read(), first);
        // One more frame must tick the system update exactly once, even after time scale 0, paused
        // targets or a missing scheduler.
        int runs = engineRuns;
        director->mainLoop();
        EXPECT_EQ(engineRuns, runs + 1) << "the engine's own update stood still";
    }
    // Puts FileUtils back as it was before this test.
    fu->restoreStartSettings();
}

// What the old game asks for while its scenes leave during a restart (a
// restart, an end) is dropped; what the new game asks for as it launches
// (the restart event) holds.
TEST_F(DirectorTest, RequestsOfAGameBeingTornDownAreDropped) {
    ExitHooks hooks;
    director->setSceneHooks(&hooks);
    Scene* scene = reinterpret_cast<Scene*>(intptr_t(1));
    // Counts log entries for script event type 11 with no data, which these tests expect from each
    // applied restart.
    auto events = [&] { return std::count(log.begin(), log.end(), "event 11 null"); };
    struct Row {
        const char* what;
        std::function<void()> request;
    };
    const std::vector<Row> rows = {
        {"a restart", [&] { director->restart(); }},
        {"an end", [&] { director->end(); }},
        {"both", [&] { director->end(); director->restart(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        director->runWithScene(scene);
        director->mainLoop();
        // The request is made from onExit, while the restart is tearing the old game down.
        hooks.onExitDo = r.request;
        long before = events();
        director->restart();
        director->mainLoop();
        hooks.onExitDo = nullptr;
        // Only the outer restart sends an event: a restart asked for from onExit is dropped, not
        // kept for later, and an end asked for there does not purge.
        EXPECT_EQ(events(), before + 1);
        EXPECT_FALSE(director->isRestartPending());
        // Three more frames show that nothing was left pending.
        for (int i = 0; i < 3; ++i) director->mainLoop();
        EXPECT_EQ(events(), before + 1) << "a second restart followed";
        ASSERT_FALSE(director->isPurged()) << "the program ended after the restart";
    }
    // The game that launches in the restart event may end the program.
    director->runWithScene(scene);
    director->mainLoop();
    // Engine that calls end() as soon as the restart event arrives, then logs the event as usual.
    struct LaunchEnds : EventEngine {
        LaunchEnds(std::vector<std::string>* log, Director* d) : EventEngine(log), director(d) {}
        int dispatchScriptEvent(ScriptEventRecord* evt) override {
            if (evt->type == kRestartGame) director->end();
            return EventEngine::dispatchScriptEvent(evt);
        }
        Director* director;
    };
    // Replaces the fixture's engine; TearDown removes this one.
    ScriptEngineManager::getInstance()->setScriptEngine(new LaunchEnds(&log, director));
    director->restart();
    director->mainLoop();
    // An end asked for inside the restart event is kept, but, like any end, it purges only on the
    // following frame.
    EXPECT_FALSE(director->isPurged());
    director->mainLoop();
    EXPECT_TRUE(director->isPurged());
}

TEST_F(DirectorTest, DrawsThroughViewAndEndPurgesOnNextFrame) {
    FakeView* view = new FakeView(&log);
    director->setOpenGLView(view);
    view->release();  // the director keeps it
    // Win size follows the view's frame size until a design resolution is set, and then equals the
    // design size.
    EXPECT_EQ(director->getWinSize(), Size(1280, 720));
    view->setDesignResolutionSize(640, 360, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director->getWinSize(), Size(640, 360));
    director->mainLoop();
    // One frame drives the view in the order poll, clear, swap; no scene is set, so nothing else
    // is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"poll", "clear", "swap"}));
    log.clear();
    // end() only marks the director. The next frame purges it, ends the view, drops it and resets
    // the win size.
    director->end();
    EXPECT_FALSE(director->isPurged());
    director->mainLoop();
    EXPECT_TRUE(director->isPurged());
    EXPECT_EQ(log, (std::vector<std::string>{"view end"}));
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getWinSize(), Director::DEFAULT_WIN_SIZE);
    // A purged director's frame does nothing, not even a poll.
    director->mainLoop();  // nothing more happens
    EXPECT_EQ(log.size(), 1u);
}

// Hooks that keep a reference count per scene pointer and log every lifecycle call. Tests can then
// check both the order of calls and that retains and releases balance.
class RecordingHooks : public DirectorSceneHooks {
public:
    explicit RecordingHooks(std::vector<std::string>* log) : log(log) {}
    // Names a scene by its pointer value, so scene 1 logs as "1".
    std::string name(Scene* s) { return std::to_string(reinterpret_cast<intptr_t>(s)); }
    void retainScene(Scene* s) override { ++refs[s]; }
    void releaseScene(Scene* s) override { --refs[s]; }
    void onEnter(Scene* s) override { log->push_back("enter " + name(s)); }
    void onEnterTransitionDidFinish(Scene* s) override { log->push_back("didFinish " + name(s)); }
    void onExitTransitionDidStart(Scene* s) override { log->push_back("didStart " + name(s)); }
    void onExit(Scene* s) override { log->push_back("exit " + name(s)); }
    void cleanup(Scene* s) override { log->push_back("cleanup " + name(s)); }
    void render(Scene* s) override { log->push_back("render " + name(s)); }
    std::vector<std::string>* log;
    std::map<Scene*, int> refs;
};

TEST_F(DirectorTest, SceneChangesHappenAtTheNextFrameWithBalancedReferences) {
    RecordingHooks hooks(&log);
    director->setSceneHooks(&hooks);
    Scene* s1 = reinterpret_cast<Scene*>(intptr_t(1));
    Scene* s2 = reinterpret_cast<Scene*>(intptr_t(2));
    Scene* s3 = reinterpret_cast<Scene*>(intptr_t(3));
    // runWithScene is applied at the next frame too, so there is no running scene until then.
    director->runWithScene(s1);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    director->mainLoop();
    EXPECT_EQ(director->getRunningScene(), s1);
    // First frame: enter, then transition finished, then render.
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1", "didFinish 1", "render 1"}));
    log.clear();

    director->pushScene(s2);
    director->mainLoop();
    // A covered scene exits without cleanup.
    EXPECT_EQ(log, (std::vector<std::string>{"didStart 1", "exit 1", "enter 2", "didFinish 2", "render 2"}));
    log.clear();
    // replaceScene exits the running scene with cleanup and releases it, so s2's count drops back
    // to 0.
    director->replaceScene(s3);
    director->mainLoop();
    EXPECT_EQ(log, (std::vector<std::string>{"didStart 2", "exit 2", "cleanup 2", "enter 3", "didFinish 3", "render 3"}));
    EXPECT_EQ(hooks.refs[s2], 0);
    log.clear();
    // Removes s3, which is cleaned up and released, and returns to s1.
    director->popScene();
    director->mainLoop();
    EXPECT_EQ(director->getRunningScene(), s1);
    EXPECT_EQ(hooks.refs[s3], 0);
    // Held twice, once by the stack and once as the running scene.
    EXPECT_EQ(hooks.refs[s1], 2);  // stack + running
    EXPECT_EQ(director->getSceneCount(), 1u);
    // Popping the last scene ends the director.
    director->popScene();
    // The pop that empties the stack purges on the frame and releases both of s1's references.
    director->mainLoop();
    EXPECT_TRUE(director->isPurged());
    EXPECT_EQ(hooks.refs[s1], 0);
}

// Hooks for which the scenes named in `transitions` are transitions.
class TransitionHooks : public RecordingHooks {
public:
    // Treats only the given pointers as transitions; isRunning returns false for every scene.
    TransitionHooks(std::vector<std::string>* log, std::set<Scene*> transitions)
        : RecordingHooks(log), transitions(std::move(transitions)) {}
    bool isTransition(Scene* s) override { return transitions.count(s) > 0; }
    bool isRunning(Scene*) override { return false; }
    std::set<Scene*> transitions;
};

TEST_F(DirectorTest, TransitionHandOverGivesWayToTheLastRequest) {
    Scene* a = reinterpret_cast<Scene*>(intptr_t(1));
    Scene* t = reinterpret_cast<Scene*>(intptr_t(2));
    Scene* m = reinterpret_cast<Scene*>(intptr_t(3));
    Scene* board = reinterpret_cast<Scene*>(intptr_t(4));
    Scene* root = reinterpret_cast<Scene*>(intptr_t(5));
    // Only t counts as a transition.
    TransitionHooks hooks(&log, {t});
    director->setSceneHooks(&hooks);
    director->runWithScene(root);
    director->mainLoop();
    // [what, the request, made before (true) or after the hand-over, what runs then]
    struct Row {
        const char* what;
        std::function<void()> request;
        bool beforeHandOver;
        Scene* shown;
    };
    std::vector<Row> rows = {
        {"replace before", [&] { director->replaceScene(board); }, true, board},
        {"replace after", [&] { director->replaceScene(board); }, false, board},
        {"push before", [&] { director->pushScene(board); }, true, board},
        {"push after", [&] { director->pushScene(board); }, false, board},
        {"nothing", [] {}, false, m},
    };
    // Each row rebuilds the same state: root at the bottom, a pushed over it, then a replaced by
    // t, so t is running when the hand-over to m is tried.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both this pop and the push are applied by the single mainLoop that follows, which leaves
        // a running.
        director->popToRootScene();
        director->pushScene(a);
        director->mainLoop();
        ASSERT_EQ(director->getRunningScene(), a);
        director->replaceScene(t);
        director->mainLoop();
        ASSERT_EQ(director->getRunningScene(), t);
        if (row.beforeHandOver) row.request();
        // Asks to replace the running transition t by m. The "before" rows already made a scene
        // request this frame, and the hand-over is refused in favour of that request. Made first,
        // it is accepted, but a later request in the same frame still overrides it.
        bool handed = director->handOverScene(t, m);
        EXPECT_EQ(handed, !row.beforeHandOver);
        if (!row.beforeHandOver) row.request();
        // A hand-over stands until the next frame only if it was accepted and no later request
        // displaced it.
        EXPECT_EQ(director->isHandOverStanding(t), handed && row.shown == m);
        log.clear();
        director->mainLoop();
        EXPECT_EQ(director->getRunningScene(), row.shown);
        EXPECT_FALSE(director->isHandOverStanding(t));
        // A transition that left the stack (by the hand-over, a replace, or
        // both) is cleaned up, once; one pushed over before its hand-over
        // stays on the stack under the pushed scene.
        bool stays = row.beforeHandOver && std::string(row.what) == "push before";
        EXPECT_EQ(std::count(log.begin(), log.end(), "cleanup 2"), stays ? 0 : 1);
        EXPECT_EQ(hooks.refs[t], stays ? 1 : 0);
    }
    // After the loop, m, board and a are fully released and root is held twice.
    director->popToRootScene();
    director->mainLoop();
    EXPECT_EQ(hooks.refs[m], 0);
    EXPECT_EQ(hooks.refs[board], 0);
    EXPECT_EQ(hooks.refs[a], 0);
    EXPECT_EQ(hooks.refs[root], 2);  // stack + running
    // Not the running scene, or the same scene: no hand-over.
    EXPECT_FALSE(director->handOverScene(t, m));
    EXPECT_FALSE(director->handOverScene(root, root));
}

// The running transition's exit handler at the game's end hands its scene
// over (a script's finish() in onExit): the hand-over goes with the game,
// holding neither scene.
TEST_F(DirectorTest, AHandOverMadeWhileTheGameEndsHoldsNothing) {
    Scene* t = reinterpret_cast<Scene*>(intptr_t(2));
    Scene* m = reinterpret_cast<Scene*>(intptr_t(3));
    // Runs the test's action after logging onExit, so handOverScene is called while end() tears
    // down the running transition.
    class HandingHooks : public TransitionHooks {
    public:
        using TransitionHooks::TransitionHooks;
        void onExit(Scene* s) override {
            TransitionHooks::onExit(s);
            if (onExitDo) onExitDo();
        }
        std::function<void()> onExitDo;
    } hooks(&log, {t});
    director->setSceneHooks(&hooks);
    director->runWithScene(t);
    director->mainLoop();
    ASSERT_EQ(director->getRunningScene(), t);
    bool handed = false;
    hooks.onExitDo = [&] { handed = director->handOverScene(t, m); };
    director->end();
    director->mainLoop();
    EXPECT_TRUE(director->isPurged());
    // The hand-over was accepted even during teardown, but the purge discarded it: nothing stands
    // and both scenes end with zero references.
    EXPECT_TRUE(handed);
    EXPECT_FALSE(director->isHandOverStanding(t));
    EXPECT_EQ(hooks.refs[t], 0);
    EXPECT_EQ(hooks.refs[m], 0);
}

// Application whose launch sets a 0.1 s animation interval, schedules an update that records each
// dt, and returns launchResult. initGLContextAttrs logs its call so its order relative to launch
// can be checked.
class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        Director::getInstance()->setAnimationInterval(0.1);
        int* t = &tag;
        Director::getInstance()->getScheduler()->schedulePerFrame(
            [this](float dt) { dts.push_back(dt); }, t, 0, false);
        return launchResult;
    }
    void initGLContextAttrs() override {
        calls.push_back("attrs");
        GLContextAttrs attrs = {8, 8, 8, 8, 24, 8};
        GLView::setGLContextAttrs(attrs);
    }
    std::vector<std::string> calls;
    std::vector<float> dts;
    int tag = 0;
    bool launchResult = true;
};

TEST(ApplicationTest, RunHeadlessLaunchesThenRunsExactlyTheFramesAsked) {
    {
        TestApp app;
        // Constructing an Application makes it the instance; leaving the block clears it, as
        // checked after the block.
        EXPECT_EQ(Application::getInstance(), &app);
        // runHeadless(7) sets the context attributes, launches, then runs exactly 7 frames and
        // returns 0.
        EXPECT_EQ(app.runHeadless(7), 0);
        EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch"}));
        EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 24);
        EXPECT_EQ(Director::getInstance()->getTotalFrames(), 7u);
        ASSERT_EQ(app.dts.size(), 7u);
        // Without a fixed step the animation interval is the step.
        EXPECT_FLOAT_EQ(app.dts[0], 0.1f);
        EXPECT_FLOAT_EQ(app.getAnimationInterval(), 0.1f);
        EXPECT_EQ(Director::getInstance()->getFixedDeltaTime(), 0.0f);
        // stepHeadless runs more frames on the same director without launching again: 7 + 3 = 10
        // ticks.
        app.stepHeadless(3);
        EXPECT_EQ(app.dts.size(), 10u);
        Director::getInstance()->end();
        // Of the 5 frames asked for, the first purges the ended director and stepping stops, so no
        // tick is added.
        app.stepHeadless(5);  // stops as soon as the director ended
        EXPECT_TRUE(Director::getInstance()->isPurged());
        EXPECT_EQ(app.dts.size(), 10u);
        // Resets the singleton so the next block and later tests get a new director.
        Director::destroyInstance();
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApp app;
        app.launchResult = false;
        // A failed launch returns 1 and runs no frame.
        EXPECT_EQ(app.runHeadless(3), 1);
        EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
        Director::destroyInstance();
    }
}

TEST(ApplicationTest, RunStopsWhenTheWindowWantsToClose) {
    std::vector<std::string> log;
    struct App : public Application {
        FakeView* view = nullptr;
        int frames = 0;
        bool applicationDidFinishLaunching() override {
            // A 1 ms interval keeps the real-time loop short.
            Director::getInstance()->setAnimationInterval(0.001);
            Director::getInstance()->setOpenGLView(view);
            int* t = &frames;
            Director::getInstance()->getScheduler()->schedulePerFrame(
                [this](float) { if (++frames == 3) view->closeRequested = true; }, t, 0, false);
            return true;
        }
    } app;
    // The app holds this creation reference until after the run and releases it at the end.
    app.view = new FakeView(&log);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.frames, 3);
    // Ending purged the director and closed the view.
    EXPECT_TRUE(Director::getInstance()->isPurged());
    // The purge ends the view, and that is the last entry in the log.
    EXPECT_EQ(log.back(), "view end");
    app.view->release();
    Director::destroyInstance();
}

} // namespace

// A director has its event dispatcher from the start, like its scheduler and
// texture cache: scripts add listeners while the entry script runs, before
// any node or scene exists.
TEST(Director, HasItsEventDispatcherFromCreation) {
    Director* director = new Director();
    ASSERT_NE(director->getEventDispatcher(), nullptr);
    EXPECT_NE(director->getScheduler(), nullptr);
    EXPECT_NE(director->getTextureCache(), nullptr);
    // An extra reference keeps the dispatcher alive after the director is released, so its count
    // can be read.
    EventDispatcher* own = director->getEventDispatcher();
    own->retain();
    director->release();
    // A count of 1 means the director dropped exactly its own reference, leaving only the test's.
    EXPECT_EQ(own->getReferenceCount(), 1u) << "the director let its dispatcher go";
    own->release();
}
