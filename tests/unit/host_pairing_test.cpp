// The pairing registry: both directions, roots, and objects that move.
#include "host_test_support.h"
#include <vector>

namespace {

JSObject* newObject(JSContext* cx) { return JS_NewPlainObject(cx); }

// With nothing paired, both lookups give nullptr, and releasing an unpaired native leaves the pair
// count at 0.
TEST(Pairing, EmptyRegistryFindsNothing) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    HostObject* n = new HostObject();
    EXPECT_EQ(find_proxy_by_native(n), nullptr);
    JS::RootedObject o(cx, newObject(cx));
    EXPECT_EQ(find_proxy_by_js(o), nullptr);
    n->release();  // no pair: the notice does nothing
    EXPECT_EQ(proxy_pair_count(), 0u);
}

// 20000 pairs, each rooted once, go through rounds of garbage and collections that may move the
// objects. Every pair must then still be found from both sides, and the "id" property proves the
// object found is the one made for that index.
TEST(Pairing, PairsSurviveMovingCollections) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    const int N = 20000;
    size_t rootsBefore = js_root_count();
    std::vector<HostObject*> natives;
    // Ids kept on the objects so each can be checked after it moved.
    for (int i = 0; i < N; ++i) {
        HostObject* n = new HostObject();
        JS::RootedObject o(cx, newObject(cx));
        JS::RootedValue id(cx, JS::Int32Value(i));
        ASSERT_TRUE(JS_SetProperty(cx, o, "id", id));
        JSProxyRecord* p = new_proxy_pair(n, o);
        // The record that new_proxy_pair returns is the one found from the script object.
        ASSERT_EQ(p, find_proxy_by_js(o));
        js_add_object_root(cx, &p->jsObject, "cocos2d::Node");
        natives.push_back(n);
    }
    EXPECT_EQ(proxy_pair_count(), size_t(N));
    EXPECT_EQ(js_root_count(), rootsBefore + N);

    // Minor, full and compacting collections, with garbage in between.
    for (int round = 0; round < 3; ++round) {
        // 50000 throwaway objects per round give the collections garbage to clear and survivors to
        // move.
        for (int i = 0; i < 50000; ++i) newObject(cx);
        JS_GC(cx);
        compactingGC(cx);
    }
    for (int i = 0; i < N; ++i) {
        JSProxyRecord* nat = find_proxy_by_native(natives[i]);
        ASSERT_NE(nat, nullptr);
        JS::RootedObject o(cx, nat->jsObject);
        JSProxyRecord* js = find_proxy_by_js(o);
        ASSERT_NE(js, nullptr) << "pair " << i << " lost after moving";
        // Each direction has its own record, yet both name the same native.
        ASSERT_NE(js, nat);
        EXPECT_EQ(js->native, natives[i]);
        JS::RootedValue id(cx);
        ASSERT_TRUE(JS_GetProperty(cx, o, "id", &id));
        ASSERT_EQ(id.toInt32(), i);
    }
    // Destroying the natives unpairs and unroots each exactly once.
    for (HostObject* n : natives) n->release();
    EXPECT_EQ(proxy_pair_count(), 0u);
    EXPECT_EQ(js_root_count(), rootsBefore);
    compactingGC(cx);
}

// Pairing the same native and object twice returns the same record, and rooting that same slot
// again does not add a second root.
TEST(Pairing, PairingTwiceKeepsOnePairAndOneRoot) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    size_t rootsBefore = js_root_count();
    HostObject* n = new HostObject();
    JS::RootedObject o(cx, newObject(cx));
    JSProxyRecord* p1 = new_proxy_pair(n, o);
    js_add_object_root(cx, &p1->jsObject, "cocos2d::Node");
    JSProxyRecord* p2 = new_proxy_pair(n, o);
    js_add_object_root(cx, &p2->jsObject, "cocos2d::Node");
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(proxy_pair_count(), 1u);
    EXPECT_EQ(js_root_count(), rootsBefore + 1);
    n->release();
    EXPECT_EQ(proxy_pair_count(), 0u);
    EXPECT_EQ(js_root_count(), rootsBefore);
}

TEST(Pairing, NullNativeAndAddressReuse) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    JS::RootedObject o(cx, newObject(cx));
    // A null native is accepted as a key, and delete_proxy_pair takes the native-side record and
    // the script-side record together.
    JSProxyRecord* p = new_proxy_pair(nullptr, o);
    EXPECT_EQ(find_proxy_by_js(o), p);
    EXPECT_EQ(find_proxy_by_native(nullptr)->jsObject, o.get());
    delete_proxy_pair(find_proxy_by_native(nullptr), p);
    EXPECT_EQ(find_proxy_by_js(o), nullptr);

    // drop_all_proxies empties both tables; a second call does nothing.
    HostObject* a = new HostObject();
    JS::RootedObject oa(cx, newObject(cx));
    js_add_object_root(cx, &new_proxy_pair(a, oa)->jsObject);
    // drop_all_proxies empties both tables, so the later release of a finds no pair.
    drop_all_proxies(cx);
    EXPECT_EQ(find_proxy_by_native(a), nullptr);
    EXPECT_EQ(find_proxy_by_js(oa), nullptr);
    drop_all_proxies(cx);
    EXPECT_EQ(proxy_pair_count(), 0u);
    a->release();
}

// The slot accessors refuse an index past the class's slot count: with two slots, index 1 works
// and index 2 gives false for both set and get.
TEST(Pairing, ReservedSlotAccessIsBounded) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    static const JSClass twoSlots = {"TwoSlots", JSCLASS_HAS_RESERVED_SLOTS(2)};
    JS::RootedObject o(cx, JS_NewObject(cx, &twoSlots));
    JS::RootedValue v(cx, JS::Int32Value(5));
    EXPECT_TRUE(set_reserved_slot(o, 1, v));
    EXPECT_FALSE(set_reserved_slot(o, 2, v));
    JS::RootedValue out(cx);
    EXPECT_TRUE(get_reserved_slot(o, 1, &out));
    EXPECT_EQ(out.toInt32(), 5);
    EXPECT_FALSE(get_reserved_slot(o, 2, &out));
}

}  // namespace
