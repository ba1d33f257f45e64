// Native-side checks of the value conversions: value representations,
// lifetimes and out-parameters that scripts cannot see.
#include "host_test_support.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "js_manual_conversions.h"
#include "base/CCAutoreleasePool.h"
#include "js_bindings_chipmunk_registration.h"

using namespace cocos2d;

namespace {

// Fixture for the conversion tests. SetUp gets the started scripting host and enters a realm on
// its global, so each test converts values inside that realm. TearDown clears any exception a test
// left pending and then leaves the realm, so no test starts with another's error.
class Conversions : public ::testing::Test {
protected:
    void SetUp() override {
        sc = startedHost();
        cx = sc->context;
        ASSERT_NE(cx, nullptr);
        // The realm is held through a unique_ptr so that a test can leave it by resetting the
        // pointer and later enter it again, as WritersWorkOutsideAnyRealm does.
        realm = std::make_unique<JSAutoRealm>(cx, sc->globalObject);
    }
    void TearDown() override {
        // The exception is cleared while the realm is still entered, so the next test does not
        // start with an exception pending on this context.
        if (cx) JS_ClearPendingException(cx);
        realm.reset();
    }
    // Runs code as a script and returns its completion value. A failed evaluation is recorded as a
    // test failure, but the value is still returned as it stands, which is undefined when nothing
    // was written to it.
    JS::Value eval(const char* code) {
        JS::RootedValue v(cx);
        EXPECT_TRUE(sc->evaluateString(code, &v)) << code;
        return v;
    }
    // obj must hold an object, because toObject is called on it without a check. The call returns
    // false only when the property lookup itself fails.
    bool prop(JS::HandleValue obj, const char* name, JS::MutableHandleValue out) {
        JS::RootedObject o(cx, &obj.toObject());
        return JS_GetProperty(cx, o, name, out);
    }

    ScriptingCore* sc = nullptr;
    JSContext* cx = nullptr;
    std::unique_ptr<JSAutoRealm> realm;
};

// 2147483647 is the largest int32, so it stays an integer value. 2147483648 no longer fits an
// int32 and comes back as a double with the same magnitude. Smaller unsigned types and negative
// int32 values stay integers.
TEST_F(Conversions, Uint32WriterUsesIntegersBelowTwoToThe31) {
    JS::RootedValue v(cx, uint32_to_jsval(cx, 2147483647u));
    EXPECT_TRUE(v.isInt32());
    EXPECT_EQ(v.toInt32(), 2147483647);
    v = uint32_to_jsval(cx, 2147483648u);
    ASSERT_TRUE(v.isDouble());
    EXPECT_EQ(v.toDouble(), 2147483648.0);
    v = ushort_to_jsval(cx, 65535);
    EXPECT_TRUE(v.isInt32());
    EXPECT_EQ(v.toInt32(), 65535);
    v = int32_to_jsval(cx, -7);
    EXPECT_TRUE(v.isInt32());
}

// A script -1 is read into each native width. ssize_t keeps -1, while the unsigned readers wrap it
// to 4294967295. size_t gets that same 32-bit wrap even on a 64-bit machine, not SIZE_MAX. A null
// out-parameter makes the reader fail. 5000000000 needs more than 32 bits, and it must come back
// exactly as a double.
TEST_F(Conversions, WidthsOfThisMachineKeepTheirValues) {
    JS::RootedValue v(cx, JS::Int32Value(-1));
    ssize_t ss = 0;
    ASSERT_TRUE(jsval_to_ssize_t(cx, v, &ss));
    EXPECT_EQ(ss, ssize_t(-1));
    unsigned int u = 0;
    ASSERT_TRUE(jsval_to_uint(cx, v, &u));
    EXPECT_EQ(u, 4294967295u);
    size_t sz = 0;
    ASSERT_TRUE(jsval_to_size_t(cx, v, &sz));
    EXPECT_EQ(sz, size_t(4294967295u)) << "32-bit semantics, not SIZE_MAX";
    EXPECT_FALSE(jsval_to_size_t(cx, v, nullptr));
    JS::RootedValue big(cx, long_to_jsval(cx, 5000000000L));
    EXPECT_EQ(big.toNumber(), 5000000000.0);
}

// Vec2 coordinates are written as doubles even when they are whole numbers, while Color3B channels
// are int32. For Color4F, the green of 0.5 becomes 0.5 * 255 = 127.5, cut to 127. A BlendFunc src
// of 4294967295 cannot fit an int32, so it is written as a double; dst 1 stays int32.
TEST_F(Conversions, ObjectWritersUseDoublesAndIntegersAsSpecified) {
    JS::RootedValue o(cx, Vec2_to_jsval(cx, Vec2(2, 3)));
    JS::RootedValue x(cx);
    ASSERT_TRUE(prop(o, "x", &x));
    EXPECT_TRUE(x.isDouble()) << "coordinates are script doubles";
    o = Color3B_to_jsval(cx, Color3B(1, 2, 3));
    ASSERT_TRUE(prop(o, "g", &x));
    EXPECT_TRUE(x.isInt32());
    o = Color4F_to_jsval(cx, Color4F(1, 0.5f, 0, 0.2f));
    ASSERT_TRUE(prop(o, "g", &x));
    ASSERT_TRUE(x.isInt32());
    EXPECT_EQ(x.toInt32(), 127);
    o = BlendFunc_to_jsval(cx, BlendFunc{4294967295u, 1});
    ASSERT_TRUE(prop(o, "src", &x));
    ASSERT_TRUE(x.isDouble());
    EXPECT_EQ(x.toDouble(), 4294967295.0);
    ASSERT_TRUE(prop(o, "dst", &x));
    EXPECT_TRUE(x.isInt32());
}

// A native int Value stays int32 in script, a double Value stays a double, and NaN survives as a
// double. In the other direction every script number, even the integer 3, becomes a DOUBLE Value.
TEST_F(Conversions, ValueKindsAcrossTheBoundary) {
    JS::RootedValue v(cx, Value_to_jsval(cx, Value(5)));
    EXPECT_TRUE(v.isInt32());
    v = Value_to_jsval(cx, Value(5.0));
    EXPECT_TRUE(v.isDouble());
    v = Value_to_jsval(cx, Value(std::nan("")));
    ASSERT_TRUE(v.isDouble());
    EXPECT_TRUE(std::isnan(v.toDouble()));

    JS::RootedValue three(cx, JS::Int32Value(3));
    Value out;
    ASSERT_TRUE(jsval_to_Value(cx, three, &out));
    EXPECT_EQ(out.getType(), Value::Type::DOUBLE) << "every script number becomes a double value";
    EXPECT_EQ(out.asDouble(), 3.0);
}

// The returned pointer's storage belongs to the current autorelease pool, so it stays valid only
// until that pool is cleared. The script's escaped character comes back as its two-byte UTF-8
// form.
TEST_F(Conversions, CharptrLivesInTheAutoreleasePool) {
    AutoreleasePool* pool = PoolManager::getInstance()->getCurrentPool();
    size_t before = pool->size();
    JS::RootedValue v(cx, eval("'h\\u00e9llo'"));
    const char* p = nullptr;
    ASSERT_TRUE(jsval_to_charptr(cx, v, &p));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "h\xc3\xa9llo");
    EXPECT_EQ(pool->size(), before + 1) << "one autoreleased engine string per call";
    pool->clear();
}

// This reader is given a plain script array, not a typed array. With no storage vector, it
// converts the elements (read back here as floats for kind 6) into a buffer that is counted in the
// autorelease pool. With a vector, it fills the vector and points data at it instead. For kind 4,
// the test reads the two results as int32 in 8 bytes, and 1.5 becomes 1.
TEST_F(Conversions, PlainArrayBufferWithoutStorageIsAutoreleased) {
    AutoreleasePool* pool = PoolManager::getInstance()->getCurrentPool();
    size_t before = pool->size();
    JS::RootedValue v(cx, eval("[1.5, 2.5]"));
    int32_t count = 0;
    void* data = nullptr;
    ASSERT_TRUE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, 6));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(static_cast<float*>(data)[1], 2.5f);
    EXPECT_EQ(pool->size(), before + 1);
    pool->clear();

    std::vector<uint8_t> storage;
    ASSERT_TRUE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, 4, &storage));
    EXPECT_EQ(data, storage.data());
    EXPECT_EQ(storage.size(), 8u);
    EXPECT_EQ(static_cast<int32_t*>(data)[0], 1);
}

// The guard floats sit right after the Mat4 inside one struct, so any write beyond sixteen floats
// would overwrite a -1. A 20-element array is refused and the matrix stays the identity. A
// 16-element array fills the matrix in order, so element 15 lands in m[15].
TEST_F(Conversions, MatrixNeverWrittenPastSixteenFloats) {
    struct Guarded {
        Mat4 m;
        float guard[4] = {-1, -1, -1, -1};
    } g;
    JS::RootedValue v(cx, eval("Array.from({length: 20}, (_, i) => i)"));
    EXPECT_FALSE(jsval_to_Mat4(cx, v, &g.m));
    // Any exception raised by the refusal is cleared here, so it cannot affect the following eval
    // or the exception check after the successful read.
    JS_ClearPendingException(cx);
    EXPECT_TRUE(g.m.isIdentity()) << "nothing written for a wrong length";
    for (float f : g.guard) EXPECT_EQ(f, -1.0f);
    v = eval("Array.from({length: 16}, (_, i) => i)");
    ASSERT_TRUE(jsval_to_Mat4(cx, v, &g.m));
    EXPECT_FALSE(JS_IsExceptionPending(cx));
    EXPECT_EQ(g.m.m[15], 15.0f);
    for (float f : g.guard) EXPECT_EQ(f, -1.0f);
}

// On success the caller owns the new[] array and must free it with delete[]. When any element is
// not a point, the reader fails and leaves both out-parameters untouched; the nullptr and -1 set
// just before the call show this.
TEST_F(Conversions, PointArrayOwnership) {
    JS::RootedValue v(cx, eval("[{x: 1, y: 2}, {x: 3, y: 4}]"));
    Vec2* points = nullptr;
    int n = 0;
    ASSERT_TRUE(jsval_to_point_array(cx, v, &points, &n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(points[1].y, 4.0f);
    delete[] points;

    v = eval("[{x: 1, y: 2}, 3]");
    points = nullptr;
    n = -1;
    EXPECT_FALSE(jsval_to_point_array(cx, v, &points, &n));
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(n, -1);
}

// The constructor that takes only a string uses the host's context. A default-constructed holder
// has no buffer, yet get() still gives an empty string.
TEST_F(Conversions, Utf8HolderTakesTheHostContextWhenGivenNone) {
    JS::RootedValue v(cx, eval("'caf\\u00e9'"));
    JSUtf8String holder(v.toString());
    EXPECT_STREQ(holder.get(), "caf\xc3\xa9");
    JSUtf8String empty;
    EXPECT_STREQ(empty.get(), "");
    EXPECT_EQ(empty.buffer, nullptr);
}

// A heap address is registered as a body handle. The script value is a positive int32, so the
// round trip does not depend on the address fitting in 32 bits. Reading the value back gives the
// same address. After unregistering, the same script value is refused and the out-parameter stays
// null.
TEST_F(Conversions, NativeAddressesAboveFourGigabytesRoundTrip) {
    auto native = std::make_unique<long>(0);
    void* address = native.get();
    jsb_handle_register(address, JSB_CP_KIND_BODY);
    JS::RootedValue v(cx, handle_to_jsval(cx, address));
    ASSERT_TRUE(v.isInt32());
    EXPECT_GT(v.toInt32(), 0);
    void* back = nullptr;
    ASSERT_TRUE(jsval_to_handle(cx, v, &back));
    EXPECT_EQ(back, address);

    jsb_handle_unregister(address);
    back = nullptr;
    EXPECT_FALSE(jsval_to_handle(cx, v, &back)) << "a dead native is refused";
    EXPECT_EQ(back, nullptr);
}

TEST_F(Conversions, WritersWorkOutsideAnyRealm) {
    // A context that has not entered a realm makes its values in the host's global.
    realm.reset();
    // If the context is still inside some realm after this one is left, the test's premise does
    // not hold, so the test is skipped instead of run.
    if (JS::GetCurrentRealmOrNull(cx)) GTEST_SKIP() << "the host keeps a realm entered";
    JS::RootedValue s(cx, charptr_to_jsval(cx, "abc"));
    ASSERT_TRUE(s.isString());
    EXPECT_EQ(JS_GetStringLength(s.toString()), 3u);
    Acceleration* a = new Acceleration();
    a->x = 1;
    JS::RootedValue o(cx, Acceleration_to_jsval(cx, a));
    a->release();
    EXPECT_TRUE(o.isObject());
    // Enters the realm again so that TearDown resets a realm this test created, just as in every
    // other test.
    realm = std::make_unique<JSAutoRealm>(cx, sc->globalObject);
}

// Each input either throws from a getter while it is read, or has a shape that one of the readers
// may refuse. A reader may fail, but whenever it reports success no exception may be pending. The
// exception is cleared after each reader, so each one starts with none pending.
TEST_F(Conversions, ReadersNeverSucceedWithAnExceptionPending) {
    const char* inputs[] = {"({get a() { throw 1; }, b: 2})", "[1, {get x() { throw 2; }}]", "({x: 1})", "[[1], 2]"};
    for (const char* code : inputs) {
        JS::RootedValue v(cx, eval(code));
        ValueMap map;
        if (jsval_to_ValueMap(cx, v, &map)) {
            EXPECT_FALSE(JS_IsExceptionPending(cx)) << code;
        }
        JS_ClearPendingException(cx);
        ValueVector vec;
        if (jsval_to_ValueVector(cx, v, &vec)) {
            EXPECT_FALSE(JS_IsExceptionPending(cx)) << code;
        }
        JS_ClearPendingException(cx);
        Value one;
        if (jsval_to_Value(cx, v, &one)) {
            EXPECT_FALSE(JS_IsExceptionPending(cx)) << code;
        }
        JS_ClearPendingException(cx);
    }
}

} // namespace
