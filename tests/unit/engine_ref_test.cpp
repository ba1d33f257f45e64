// Reference counting, the autorelease pool and the script engine's unbind notice.
#include <gtest/gtest.h>
// Probe pairs a class operator delete with the global new on purpose (to see when memory goes).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <algorithm>
#include <string>
#include <vector>
#include "cocos2d.h"

using namespace cocos2d;

namespace {

// Shared log that Probe and RecordingEngine write to only while it is set; the fixture points it
// at its own vector in SetUp and clears it in TearDown, so objects dying outside a test record
// nothing.
std::vector<std::string>* g_events = nullptr;

// Logs its destructor and the freeing of its memory as separate events, so a test can see what
// happens between the two.
class Probe : public Ref {
public:
    explicit Probe(int id) : id(id) {}
    ~Probe() override {
        if (g_events) g_events->push_back("~Probe " + std::to_string(id));
    }
    static void* operator new(size_t size) { return ::operator new(size); }
    // Runs after every destructor, Ref's included, so "memory freed" always comes last for a
    // Probe.
    static void operator delete(void* p) {
        if (g_events) g_events->push_back("memory freed");
        ::operator delete(p);
    }
    int id;
};

// Stands in as the script engine: it keeps each Ref handed to unbindNativeObject and logs
// "unbind"; the other overrides are inert.
class RecordingEngine : public ScriptEngineProtocol {
public:
    explicit RecordingEngine(std::vector<Ref*>* unbound) : unbound(unbound) {}
    int getScriptLanguage() override { return kScriptTypeJavascript; }
    void unbindNativeObject(Ref* obj) override {
        unbound->push_back(obj);
        if (g_events) g_events->push_back("unbind");
    }
    int executeCode(const char*) override { return 0; }
    int executeFile(const char*) override { return 0; }
    int executeGlobal(const char*) override { return 0; }
    int dispatchScriptEvent(ScriptEventRecord* evt) override {
        events.push_back(evt->type);
        return 1;
    }
    bool handleAssertion(const char*) override { return false; }
    void markCalledFromScript(bool) override {}
    bool wasCalledFromScript() override { return false; }
    bool parseConfigByScript(int, const std::string&) override { return false; }
    std::vector<Ref*>* unbound;
    std::vector<int> events;
};

class RefTest : public ::testing::Test {
protected:
    // The pool is cleared first so objects autoreleased by earlier tests do not drain into this
    // test's log; the log is set before the engine is installed.
    void SetUp() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        g_events = &events;
        ScriptEngineManager::getInstance()->setScriptEngine(new RecordingEngine(&unbound));
    }
    // The engine goes before the log pointer is cleared, and the pointer is cleared before the
    // fixture's vector is destroyed.
    void TearDown() override {
        ScriptEngineManager::getInstance()->removeScriptEngine();
        g_events = nullptr;
    }
    std::vector<std::string> events;
    std::vector<Ref*> unbound;
};

// Count trace: new gives 1, retain 2, autorelease keeps 2, the drain brings it to 1, and release
// reaches 0, which destroys the object.
TEST_F(RefTest, RetainReleaseAndAutoreleaseDrain) {
    Probe* p = new Probe(1);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p->retain();
    EXPECT_EQ(p->getReferenceCount(), 2u);
    p->autorelease();
    // Autoreleasing does not change the count until the pool drains.
    EXPECT_EQ(p->getReferenceCount(), 2u);
    EXPECT_TRUE(PoolManager::getInstance()->getCurrentPool()->contains(p));
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_TRUE(events.empty());
    p->release();
    EXPECT_EQ(events, (std::vector<std::string>{"~Probe 1", "unbind", "memory freed"}));
}

TEST_F(RefTest, UnbindNoticeReachesEngineBeforeMemoryIsFreed) {
    Probe* p = new Probe(7);
    Ref* asRef = p;
    p->autorelease();
    PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_EQ(unbound.size(), 1u);
    EXPECT_EQ(unbound[0], asRef);
    // The notice comes after the derived destructor and before the memory goes.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], "unbind");
    EXPECT_EQ(events[2], "memory freed");
}

// Starting at 2 after retain, the two autoreleases put two pool entries, so one drain releases
// twice and destroys the object exactly once.
TEST_F(RefTest, PoolReleasesOncePerAutoreleaseAndObjectsAutoreleasedWhileDrainingWait) {
    Probe* a = new Probe(1);
    a->retain();  // 2
    a->autorelease();
    a->autorelease();
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool()->size(), 2u);

    // An object whose destructor autoreleases another: that one waits for the next drain.
    struct Chain : public Ref {
        Ref* other;
        explicit Chain(Ref* o) : other(o) {}
        // Runs during the drain; b goes into the pool again and is released only by the next
        // clear.
        ~Chain() override { other->autorelease(); }
    };
    Probe* b = new Probe(2);
    (new Chain(b))->autorelease();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(std::count(events.begin(), events.end(), "~Probe 1"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "~Probe 2"), 0);
    EXPECT_TRUE(PoolManager::getInstance()->getCurrentPool()->contains(b));
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(std::count(events.begin(), events.end(), "~Probe 2"), 1);
}

// With the engine removed, release still destroys and frees the object, but no unbind is recorded.
TEST_F(RefTest, NoEngineInstalledMeansNoNotice) {
    ScriptEngineManager::getInstance()->removeScriptEngine();
    (new Probe(3))->release();
    EXPECT_TRUE(unbound.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"~Probe 3", "memory freed"}));
}

} // namespace
