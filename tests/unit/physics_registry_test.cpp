// The physics object registry: handle ids, records in the reserved slot, and
// the weak handle -> object table across moving and sweeping collections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host_test_support.h"
#include "bindings/physics/js_bindings_chipmunk_manual.h"
#include "js_bindings_chipmunk_registration.h"

namespace {

// Test host that enters the realm of the scripting core's global for as long as it lives. Members
// initialise in declaration order: cx first, then global rooted on it, then the realm entered on
// both. The constructor registers the chipmunk bindings only when the global has no object named
// cp or no Body prototype exists, so a second host in the same process reuses the first
// registration.
struct PhysicsHost {
    JSContext* cx;
    JS::RootedObject global;
    JSAutoRealm realm;
    explicit PhysicsHost(ScriptingCore* sc)
        : cx(sc->getGlobalContext()), global(cx, sc->getGlobalObject()), realm(cx, global) {
        JS::RootedValue cpv(cx);
        if (!JS_GetProperty(cx, global, "cp", &cpv) || !cpv.isObject() || !jsb_cp_proto(CP_CLASS_Body))
            register_chipmunk_bindings(cx, global);
    }
    // A body-class object borrowing a fake native (never freed by its finalizer).
    JSObject* wrap(void* native) {
        // Builds a bare Body-class object on the registered prototype. It sets the record that
        // ties the object to the native, then adds the table entry that jsb_object_for_handle
        // reads back. The native must already be registered by the caller; several objects may be
        // mapped to one native.
        JS::RootedObject proto(cx, jsb_cp_proto(CP_CLASS_Body));
        JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, jsb_cp_class(CP_CLASS_Body), proto));
        jsb_set_c_class_record(obj, native, JSB_C_FLAG_BORROWED);
        jsb_map_handle_to_object(obj, native);
        return obj;
    }
};

// Allocates garbage around the wrapped objects so that a shrinking collection
// has something to compact.
void churn(JSContext* cx, int n) {
    // One rooted slot is reassigned on each pass, so only the last object stays reachable and the
    // other n-1 are garbage for the next collection.
    JS::RootedObject tmp(cx);
    for (int i = 0; i < n; i++) tmp = JS_NewPlainObject(cx);
}

// Registration gives positive, distinct ids and is idempotent per native. Lookup checks the kind,
// and JSB_CP_KIND_ANY accepts any kind. Zero, negative and never-issued ids are all refused.
TEST(PhysicsRegistry, IdsRoundTripAndRefuseUnknownDeadAndWrongKind) {
    void* a = std::malloc(16);
    void* b = std::malloc(16);
    int32_t ida = jsb_handle_register(a, JSB_CP_KIND_BODY);
    int32_t idb = jsb_handle_register(b, JSB_CP_KIND_SHAPE);
    EXPECT_GT(ida, 0);
    EXPECT_GT(idb, 0);
    EXPECT_NE(ida, idb);
    EXPECT_EQ(jsb_handle_register(a, JSB_CP_KIND_BODY), ida) << "registering again keeps the id";
    EXPECT_EQ(jsb_handle_id(a), ida);

    void* out = nullptr;
    EXPECT_TRUE(jsb_handle_for_id(ida, JSB_CP_KIND_BODY, &out));
    EXPECT_EQ(out, a);
    EXPECT_TRUE(jsb_handle_for_id(ida, JSB_CP_KIND_ANY, &out));
    EXPECT_FALSE(jsb_handle_for_id(ida, JSB_CP_KIND_SHAPE, &out)) << "wrong kind";
    EXPECT_FALSE(jsb_handle_for_id(0, JSB_CP_KIND_ANY, &out)) << "null";
    EXPECT_FALSE(jsb_handle_for_id(-5, JSB_CP_KIND_ANY, &out));
    EXPECT_FALSE(jsb_handle_for_id(ida + 1000000, JSB_CP_KIND_ANY, &out)) << "never given out";

    // After unregistering, the id is dead for lookup and jsb_handle_id reports 0 for the address.
    jsb_handle_unregister(a);
    EXPECT_FALSE(jsb_handle_for_id(ida, JSB_CP_KIND_BODY, &out)) << "dead";
    EXPECT_EQ(jsb_handle_id(a), 0);
    int32_t again = jsb_handle_register(a, JSB_CP_KIND_BODY);
    EXPECT_NE(again, ida) << "a new native at the same address gets a new id; ids are never reused";
    // the same address under another kind is a new native too
    int32_t other = jsb_handle_register(a, JSB_CP_KIND_CONSTRAINT);
    EXPECT_NE(other, again);
    // Registering the address under the constraint kind retires the body-kind id from the line
    // above, so even a lookup of any kind no longer finds it.
    EXPECT_FALSE(jsb_handle_for_id(again, JSB_CP_KIND_ANY, &out));

    // ids are whole-pointer keyed: addresses differing only in the high bits stay apart
    void* hi1 = reinterpret_cast<void*>(uintptr_t(0x100000010ull));
    void* hi2 = reinterpret_cast<void*>(uintptr_t(0x200000010ull));
    // Both addresses are only stored as keys here and are never allocated.
    int32_t h1 = jsb_handle_register(hi1, JSB_CP_KIND_BODY);
    int32_t h2 = jsb_handle_register(hi2, JSB_CP_KIND_BODY);
    EXPECT_NE(h1, h2);
    // The lookup of h2 returns hi2, not hi1, so the two are not merged.
    EXPECT_TRUE(jsb_handle_for_id(h2, JSB_CP_KIND_BODY, &out));
    EXPECT_EQ(out, hi2);
    jsb_handle_unregister(hi1);
    jsb_handle_unregister(hi2);
    jsb_handle_unregister(a);
    jsb_handle_unregister(b);
    std::free(a);
    std::free(b);
}

TEST(PhysicsRegistry, TableFollowsObjectsThroughCompactingCollections) {
    PhysicsHost h(startedHost());
    JSContext* cx = h.cx;
    const int N = 64;
    std::vector<void*> natives;
    JS::RootedObject holder(cx, JS::NewArrayObject(cx, 0));
    // Only every eighth wrapped object survives: its arenas are sparse, so a
    // shrinking collection moves the survivors together.
    std::vector<void*> dropped;
    // Of N*8 wrapped objects, those with i % 8 == 0 go into the rooted holder array at indexes
    // 0..N-1, which keeps exactly N alive. The other objects are reachable from nothing once v
    // goes out of scope.
    for (int i = 0; i < N * 8; i++) {
        void* p = std::malloc(8);
        jsb_handle_register(p, JSB_CP_KIND_BODY);
        JS::RootedValue v(cx, JS::ObjectValue(*h.wrap(p)));
        if (i % 8 == 0) {
            ASSERT_TRUE(JS_SetElement(cx, holder, natives.size(), v));
            natives.push_back(p);
        } else {
            dropped.push_back(p);
        }
    }
    int moved = 0;
    // Each of the three rounds snapshots the table entries, makes garbage and compacts. It then
    // checks every survivor's table entry and record against the object the holder now holds.
    // moved counts survivors whose address changed within a round, so it can reach 3*N.
    for (int round = 0; round < 3; round++) {
        std::vector<JSObject*> before;
        for (void* p : natives) before.push_back(jsb_object_for_handle(p));
        churn(cx, 2000);
        compactingGC(cx);
        for (int i = 0; i < N; i++) {
            JS::RootedValue v(cx);
            ASSERT_TRUE(JS_GetElement(cx, holder, i, &v));
            JSObject* now = jsb_object_for_handle(natives[i]);
            ASSERT_EQ(now, &v.toObject()) << "the table names the object where it is now";
            jsb_c_class_record* rec = jsb_get_c_class_record(now);
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(rec->handle, natives[i]);
            EXPECT_EQ(rec->jsobj.get(), now) << "the record's own object pointer moved with it";
            if (now != before[i]) moved++;
        }
    }
    // Writes the count into the test report as a property.
    RecordProperty("moved", moved);
    EXPECT_GT(moved, 0) << "the collections moved objects";
    // The dropped objects were collected in the rounds above, so their entries are already gone.
    // Their natives are unregistered before being freed.
    for (void* p : dropped) {
        EXPECT_EQ(jsb_object_for_handle(p), nullptr) << "collected objects leave the table";
        jsb_handle_unregister(p);
        std::free(p);
    }

    // Dropped objects leave the table when they are finalized; nothing kept them.
    size_t entries = jsb_handle_object_count();
    holder = nullptr;
    compactingGC(cx);
    compactingGC(cx);
    for (void* p : natives) EXPECT_EQ(jsb_object_for_handle(p), nullptr);
    EXPECT_LE(jsb_handle_object_count() + N, entries);
    for (void* p : natives) {
        jsb_handle_unregister(p);
        std::free(p);
    }
}

TEST(PhysicsRegistry, NewestObjectWinsAndTheOlderComesBack) {
    PhysicsHost h(startedHost());
    JSContext* cx = h.cx;
    void* p = std::malloc(8);
    jsb_handle_register(p, JSB_CP_KIND_BODY);
    // Two objects are wrapped over one native. The inner one is rooted only inside the block, and
    // while it lives the table names it.
    JS::RootedObject older(cx, h.wrap(p));
    {
        JS::RootedObject newer(cx, h.wrap(p));
        EXPECT_EQ(jsb_object_for_handle(p), newer.get());
    }
    compactingGC(cx);
    compactingGC(cx);
    // Once the newer object is collected, the table falls back to the older entry that was still
    // mapped.
    EXPECT_EQ(jsb_object_for_handle(p), older.get()) << "after the newer one is collected";
    // unmapping one entry leaves other objects alone
    jsb_unmap_handle(p, older);
    EXPECT_EQ(jsb_object_for_handle(p), nullptr);
    EXPECT_NE(jsb_get_c_class_record(older), nullptr) << "unmapping keeps the record";
    jsb_handle_unregister(p);
    std::free(p);
}

TEST(PhysicsRegistry, RecordsOnlyOnPhysicsClasses) {
    PhysicsHost h(startedHost());
    JSContext* cx = h.cx;
    JS::RootedObject plain(cx, JS_NewPlainObject(cx));
    // A plain object is not a physics class, so setting a record returns nullptr and reading one
    // finds none.
    EXPECT_EQ(jsb_set_c_class_record(plain, plain.get(), 1), nullptr);
    EXPECT_EQ(jsb_get_c_class_record(plain), nullptr);
    EXPECT_EQ(jsb_get_c_class_record(nullptr), nullptr);
    JS::RootedObject proto(cx, jsb_cp_proto(CP_CLASS_Body));
    EXPECT_EQ(jsb_get_c_class_record(proto), nullptr) << "a prototype carries no record";

    // jsval_to_c_class refuses what carries no record, with the message
    void* out = reinterpret_cast<void*>(0x1234);
    JS::RootedValue v(cx, JS::ObjectValue(*plain));
    EXPECT_FALSE(jsb_registry_jsval_to_c_class(cx, v, &out, nullptr));
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1234)) << "the out handle is left alone";
    ASSERT_TRUE(JS_IsExceptionPending(cx));
    JS::RootedValue exc(cx);
    JS_GetPendingException(cx, &exc);
    JS_ClearPendingException(cx);
    JS::RootedString s(cx, JS::ToString(cx, exc));
    JS::UniqueChars text = JS_EncodeStringToUTF8(cx, s);
    EXPECT_NE(std::string(text.get()).find("Error converting jsval to object"), std::string::npos);
    // Null is refused as well. The pending exception is cleared so that later calls in this test
    // do not see it.
    v.setNull();
    EXPECT_FALSE(jsb_registry_jsval_to_c_class(cx, v, &out, nullptr));
    JS_ClearPendingException(cx);

    // c_class_to_jsval gives the same object twice, borrowed
    void* p = std::malloc(8);
    jsb_handle_register(p, JSB_CP_KIND_BODY);
    // The first call creates and maps an object for p. The second finds that mapping and returns
    // the same object, with the borrowed flag.
    JS::RootedValue a(cx, jsb_registry_c_class_to_jsval(cx, p, proto, jsb_cp_class(CP_CLASS_Body)));
    JS::RootedValue b(cx, jsb_registry_c_class_to_jsval(cx, p, proto, jsb_cp_class(CP_CLASS_Body)));
    ASSERT_TRUE(a.isObject());
    EXPECT_EQ(&a.toObject(), &b.toObject());
    EXPECT_EQ(jsb_get_c_class_record(&a.toObject())->flags, JSB_C_FLAG_BORROWED);
    // Both values are dropped before the collection, and the collection runs while p is still
    // registered and allocated. This way the object can go before its native does.
    a.setUndefined();
    b.setUndefined();
    compactingGC(cx);
    jsb_handle_unregister(p);
    std::free(p);
}

} // namespace
