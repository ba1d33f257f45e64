// The stand-in node's engine side: life-cycle events reach the script engine
// unless the call came from the script's own default handler, and a parent
// pointer never outlives its parent.
#include <gtest/gtest.h>

#include "host_test_support.h"
#include "bindings/core/jsb_cocos2dx_auto.h"
#include "bindings/core/jsb_core_engine_types.h"
#include "js_manual_conversions.h"
#include "js_type_registry.h"

using namespace cocos2d;

namespace {

struct Host {
    ScriptingCore* sc;
    JSContext* cx;
    JS::RootedObject global;
    JSAutoRealm realm;
    Host() : sc(startedHost()), cx(sc->context), global(cx, sc->globalObject), realm(cx, sc->globalObject) {
        if (type_record_count() == 0) js_cocos2dx_registerAll(cx, global);
    }
    std::string eval(const char* source) {
        JS::RootedValue v(cx);
        EXPECT_TRUE(sc->evaluateString(source, &v)) << source;
        std::string out;
        jsval_to_string(cx, v, &out);
        return out;
    }
    Node* nodeOf(const char* name) {
        JS::RootedValue v(cx);
        sc->evaluateString(name, &v);
        JSProxyRecord* rec = find_proxy_by_js(&v.toObject());
        return rec ? static_cast<Node*>(static_cast<Ref*>(rec->native)) : nullptr;
    }
};

} // namespace

TEST(NodeEngine, LifeCycleReachesTheScriptUnlessCalledFromIt) {
    Host h;
    h.eval("var __lc = new cc.Node(); var __calls = [];"
           "__lc.onEnter = function () { __calls.push('enter'); };"
           "__lc.onExit = function () { __calls.push('exit'); };");
    Node* node = h.nodeOf("__lc");
    ASSERT_NE(node, nullptr);
    node->retain();
    node->onEnter();
    // The script's override took the call: the engine leaves the rest to it.
    EXPECT_EQ(h.eval("__calls.join()"), "enter");
    EXPECT_FALSE(node->isRunning());
    // From the script's default handler: no event, the engine does the work.
    h.sc->markCalledFromScript(true);
    node->onEnter();
    EXPECT_FALSE(h.sc->wasCalledFromScript()) << "the flag is used up";
    EXPECT_EQ(h.eval("__calls.join()"), "enter");
    EXPECT_TRUE(node->isRunning());
    h.sc->markCalledFromScript(true);
    node->onExit();
    EXPECT_FALSE(node->isRunning());
    // A node without a script object, or whose script keeps the defaults,
    // does the work itself.
    Node* plain = Node::create();
    plain->onEnter();
    EXPECT_TRUE(plain->isRunning());
    plain->onExit();
    h.eval("delete __lc.onEnter; delete __lc.onExit;");
    node->onEnter();
    EXPECT_TRUE(node->isRunning());
    node->onExit();
    node->release();
    h.eval("delete this.__lc; delete this.__calls;");
}

TEST(NodeEngine, ParentPointersNeverDangle) {
    Node* child = new Node();
    Node* parent = new Node();
    child->setParent(parent);
    EXPECT_EQ(child->getParent(), parent);
    parent->release();
    EXPECT_EQ(child->getParent(), nullptr);
    Node* other = new Node();
    other->setParent(child);
    other->release();  // the child forgets the node that pointed at it
    Node* a = new Node();
    Node* pointing = new Node();
    pointing->setParent(a);
    Node* b = new Node();
    b->addChild(pointing);
    EXPECT_EQ(b->getChildrenCount(), 0) << "a node with a parent pointer is not adopted";
    a->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    child->release();
    a->release();
    EXPECT_EQ(pointing->getParent(), nullptr);
    pointing->release();
    b->release();
}

TEST(NodeEngine, TreeOrderAndSceneRoad) {
    Node* root = new Node();
    Node* x = Node::create();
    Node* y = Node::create();
    root->addChild(x, 3);
    root->addChild(y, 1);
    root->sortAllChildren();
    ASSERT_EQ(root->getChildren().size(), 2);
    EXPECT_EQ(root->getChildren().at(0), y);
    Scene* scene = Scene::create();
    scene->addChild(root);
    EXPECT_EQ(x->getScene(), scene);
    EXPECT_NE(scene->getDefaultCamera(), nullptr);
    root->removeFromParent();
    EXPECT_EQ(x->getScene(), nullptr);
    root->release();
}
