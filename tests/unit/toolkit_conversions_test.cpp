// The binding toolkit's conversions by C++ type (arguments and results), the
// per-type glue (class lookup, script objects, vectors) and the class
// registry's life cycle, on a started host with the core classes registered.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "host_test_support.h"
#include "bindings/core/jsb_cocos2dx_auto.h"
#include "bindings/core/jsb_core_engine_types.h"
#include "jsb_toolkit.h"

using namespace cocos2d;

namespace {

// A node class no registration knows.
class UnregisteredNode : public Node {};

struct Fixture {
    ScriptingCore* sc;
    JSContext* cx;
    JS::RootedObject global;
    JSAutoRealm realm;

    Fixture()
        : sc(startedHost()), cx(sc->context), global(cx, sc->globalObject), realm(cx, sc->globalObject) {
        // Registration runs only while the registry is empty. This way the first test, or a test
        // after a teardown, fills it, and every other fixture reuses the classes already there
        // instead of registering them twice. The members are built in declaration order, and each
        // one uses the one before it: first the host, then its context, then the rooted global,
        // then the realm entered on that global.
        if (type_record_count() == 0) js_cocos2dx_registerAll(cx, global);
    }

    // Failure counts as a non-fatal expectation and is tagged with the source text. The returned
    // Value is a plain copy and is no longer rooted once v is gone, so callers root it or store it
    // in a rooted slot right away.
    JS::Value eval(const char* source) {
        JS::RootedValue v(cx);
        EXPECT_TRUE(sc->evaluateString(source, &v)) << source;
        return v;
    }
};

// One argument converted as a T inside a native call frame.
template <class T>
struct ArgProbe {
    // This holds the verdict of the conversion. Storage is only meaningful when it is Ok, and the
    // table-driven tests skip the value checks otherwise.
    jsb::Conv conv;
    typename jsb::Arg<T>::Storage storage{};
};

// The frame follows the usual call layout: callee in vp[0], this in vp[1] and the single argument
// in vp[2], with argc 1. The evaluated value goes straight into the rooted array. For example,
// convertArg<int>(f, "-3.9") puts -3.9 in vp[2], and Arg<int>::from writes -3 into storage.
template <class T>
ArgProbe<T> convertArg(Fixture& f, const char* source) {
    static constexpr jsb::Site site{"probe", __FILE__, __LINE__};
    JS::RootedValueArray<3> vp(f.cx);
    vp[0].setUndefined();
    vp[1].setUndefined();
    vp[2].set(f.eval(source));
    jsb::Call call(f.cx, 1, vp.begin(), site);
    ArgProbe<T> probe;
    probe.conv = jsb::Arg<T>::from(call, call.args[0], probe.storage);
    return probe;
}

// No arguments here, so two slots are enough. Ret writes into rval, which is vp[0]. The template
// argument is decayed, so a const or reference type picks the same Ret as the plain type.
template <class T>
JS::Value convertResult(Fixture& f, const T& value, bool* ok = nullptr) {
    static constexpr jsb::Site site{"probe", __FILE__, __LINE__};
    JS::RootedValueArray<2> vp(f.cx);
    jsb::Call call(f.cx, 0, vp.begin(), site);
    bool done = jsb::Ret<jsb::decay_t<T>>::set(call, value);
    if (ok) *ok = done;
    return call.args.rval();
}

// The value is rooted because the string conversion can run script. The return of jsval_to_string
// is ignored, so a failed conversion yields an empty string.
std::string textOf(Fixture& f, JS::Value v) {
    JS::RootedValue rv(f.cx, v);
    std::string out;
    jsval_to_string(f.cx, rv, &out);
    return out;
}

} // namespace

// Trace of the row for -3.9. It truncates toward zero to -3. As uint32 that is 2^32-3 =
// 4294967293, whose low 16 bits are 65533 and low 8 bits are 253. In the same way, 300 keeps 300
// mod 256 = 44 as a byte, and 65537 keeps 1 as an unsigned short. Numeric strings, null and true
// convert. Undefined, NaN, a non-numeric string and a plain object are refused.
TEST(ToolkitArgs, IntegersByWidthAndSign) {
    Fixture f;
    struct Case {
        const char* js;
        bool ok;
        int32_t asInt;
        uint32_t asUnsigned;
        unsigned short asUShort;
        unsigned char asByte;
    };
    const Case cases[] = {
        {"5", true, 5, 5, 5, 5},
        {"'5'", true, 5, 5, 5, 5},
        {"null", true, 0, 0, 0, 0},
        {"true", true, 1, 1, 1, 1},
        {"-3.9", true, -3, 4294967293u, 65533, 253},
        {"2.9", true, 2, 2, 2, 2},
        {"-1", true, -1, 4294967295u, 65535, 255},
        {"300", true, 300, 300, 300, 44},
        {"256", true, 256, 256, 256, 0},
        {"65537", true, 65537, 65537, 1, 1},
        {"undefined", false, 0, 0, 0, 0},
        {"NaN", false, 0, 0, 0, 0},
        {"'five'", false, 0, 0, 0, 0},
        {"({})", false, 0, 0, 0, 0},
    };
    // Each source is converted at all four widths, and the Ok verdict must agree across them.
    for (const Case& c : cases) {
        auto i = convertArg<int>(f, c.js);
        auto u = convertArg<unsigned int>(f, c.js);
        auto s = convertArg<unsigned short>(f, c.js);
        auto b = convertArg<unsigned char>(f, c.js);
        EXPECT_EQ(i.conv == jsb::Conv::Ok, c.ok) << c.js;
        EXPECT_EQ(u.conv == jsb::Conv::Ok, c.ok) << c.js;
        EXPECT_EQ(s.conv == jsb::Conv::Ok, c.ok) << c.js;
        EXPECT_EQ(b.conv == jsb::Conv::Ok, c.ok) << c.js;
        if (!c.ok) continue;
        EXPECT_EQ(i.storage, c.asInt) << c.js;
        EXPECT_EQ(u.storage, c.asUnsigned) << c.js;
        EXPECT_EQ(s.storage, c.asUShort) << c.js;
        EXPECT_EQ(b.storage, c.asByte) << c.js;
    }
    // Enumerations and short go through the signed 32-bit rule.
    auto e = convertArg<CameraFlag>(f, "4");
    // The number maps straight to the enumerator that has that value, without a range check of its
    // own.
    EXPECT_EQ(e.conv, jsb::Conv::Ok);
    EXPECT_EQ(e.storage, CameraFlag::USER2);
    // 65537 minus 65536 leaves 1 in a short. The 64-bit signed type also truncates: -7.5 gives -7.
    auto sh = convertArg<short>(f, "65537");
    EXPECT_EQ(sh.storage, 1);
    auto big = convertArg<ssize_t>(f, "-7.5");
    EXPECT_EQ(big.storage, -7);
}

TEST(ToolkitArgs, FloatsBoolsAndTexts) {
    Fixture f;
    // Unlike the integers, undefined is accepted for a float and becomes NaN.
    auto nan = convertArg<float>(f, "undefined");
    EXPECT_EQ(nan.conv, jsb::Conv::Ok);
    EXPECT_TRUE(std::isnan(nan.storage));
    EXPECT_EQ(convertArg<double>(f, "'2.5'").storage, 2.5);
    EXPECT_EQ(convertArg<float>(f, "null").storage, 0.0f);
    // A throwing valueOf gives Fail and leaves the exception pending. It is cleared so the next
    // evaluation does not see it.
    EXPECT_EQ(convertArg<float>(f, "({valueOf(){throw 1}})").conv, jsb::Conv::Fail);
    JS_ClearPendingException(f.cx);

    // These follow script truthiness: the string 'false' and any object are true; 0, NaN, the
    // empty string and undefined are false. No input is refused.
    const std::pair<const char*, bool> bools[] = {{"'false'", true}, {"0", false},  {"NaN", false},
                                                  {"''", false},     {"({})", true}, {"undefined", false}};
    for (auto& b : bools) {
        auto p = convertArg<bool>(f, b.first);
        EXPECT_EQ(p.conv, jsb::Conv::Ok);
        EXPECT_EQ(p.storage, b.second) << b.first;
    }

    // Null and undefined are not refused as text; they become their names.
    EXPECT_EQ(convertArg<std::string>(f, "null").storage, "null");
    EXPECT_EQ(convertArg<std::string>(f, "undefined").storage, "undefined");
    EXPECT_EQ(convertArg<std::string>(f, "12").storage, "12");
    auto cp = convertArg<const char*>(f, "'text'");
    // get hands back the characters kept in storage, so the pointer is only usable while cp lives.
    EXPECT_STREQ(jsb::Arg<const char*>::get(cp.storage), "text");
    // The engine would read a C string only up to the NUL: refused, not cut.
    EXPECT_EQ(convertArg<const char*>(f, "'a\\u0000b'").conv, jsb::Conv::Fail);
    EXPECT_EQ(convertArg<std::string>(f, "'a\\u0000b'").storage, "a") << "engine strings stop at U+0000";
    // A throwing toString fails like a throwing valueOf does, and its exception must be cleared
    // the same way.
    EXPECT_EQ(convertArg<std::string>(f, "({toString(){throw 1}})").conv, jsb::Conv::Fail);
    JS_ClearPendingException(f.cx);
}

TEST(ToolkitArgs, ValueTypesAndTypesWithoutConversion) {
    Fixture f;
    // A missing y becomes NaN and is still Ok. Null fails, and a Vec3 without z fails, so each
    // value type has its own rule for missing fields.
    auto v2 = convertArg<Vec2>(f, "({x: 1})");
    EXPECT_EQ(v2.conv, jsb::Conv::Ok);
    EXPECT_EQ(v2.storage.x, 1);
    EXPECT_TRUE(std::isnan(v2.storage.y));
    EXPECT_EQ(convertArg<Vec2>(f, "null").conv, jsb::Conv::Fail);
    EXPECT_EQ(convertArg<Vec3>(f, "({x: 1, y: 2})").conv, jsb::Conv::Fail);
    EXPECT_EQ(convertArg<Size>(f, "({width: 3, height: 4})").storage.height, 4);
    // A plain number is accepted and leaves every field NaN, while null fails.
    auto at = convertArg<AffineTransform>(f, "5");
    EXPECT_EQ(at.conv, jsb::Conv::Ok);
    EXPECT_TRUE(std::isnan(at.storage.a));
    EXPECT_EQ(convertArg<AffineTransform>(f, "null").conv, jsb::Conv::Fail);
    EXPECT_EQ(convertArg<Mat4>(f, "[1,2,3]").conv, jsb::Conv::Fail);
    // This clears any exception the short array left before the next conversion runs.
    JS_ClearPendingException(f.cx);
    auto m = convertArg<Mat4>(f, "[1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,0,1]");
    EXPECT_EQ(m.conv, jsb::Conv::Ok);
    // Index 12 is the thirteenth array element, the 5 in the last group of four. Color3B
    // components wrap like bytes: 300 becomes 44.
    EXPECT_EQ(m.storage.m[12], 5);
    EXPECT_EQ(convertArg<Color3B>(f, "({r: 300, g: 1, b: 2})").storage.r, 44);
    // Pointers to numbers have no conversion.
    EXPECT_EQ(convertArg<float*>(f, "1").conv, jsb::Conv::Fail);
    EXPECT_EQ(convertArg<float*>(f, "({})").conv, jsb::Conv::Fail);
    // None of the failures above, the pointer ones included, may leave an exception pending.
    EXPECT_FALSE(JS_IsExceptionPending(f.cx));
}

TEST(ToolkitArgs, ObjectPointersAreCheckedForTheirClass) {
    Fixture f;
    // The objects are also stored on the global so the names used by convertArg resolve. The
    // delete at the end keeps them out of later tests.
    JS::RootedValue node(f.cx, f.eval("this.__tkNode = new cc.Node(); __tkNode"));
    JS::RootedValue scene(f.cx, f.eval("this.__tkScene = new cc.Scene(); __tkScene"));
    JS::RootedValue sched(f.cx, f.eval("this.__tkSched = new cc.Scheduler(); __tkSched"));

    auto ok = convertArg<Node*>(f, "__tkNode");
    EXPECT_EQ(ok.conv, jsb::Conv::Ok);
    // The converted pointer is the very native held by the script object's proxy record.
    EXPECT_EQ(ok.storage, find_proxy_by_js(&node.toObject())->native);
    EXPECT_EQ(convertArg<Node*>(f, "__tkScene").conv, jsb::Conv::Ok) << "a derived class is accepted";
    EXPECT_EQ(convertArg<Scene*>(f, "__tkNode").conv, jsb::Conv::Fail) << "a base is not a derived class";
    // An unrelated class gives Fail and raises nothing, just like a number or null. The Ref base
    // accepts it.
    EXPECT_EQ(convertArg<Node*>(f, "__tkSched").conv, jsb::Conv::Fail) << "another class fails like a conversion";
    EXPECT_EQ(convertArg<Ref*>(f, "__tkSched").conv, jsb::Conv::Ok);
    EXPECT_EQ(convertArg<Node*>(f, "null").conv, jsb::Conv::Fail);
    EXPECT_EQ(convertArg<Node*>(f, "5").conv, jsb::Conv::Fail);
    EXPECT_FALSE(JS_IsExceptionPending(f.cx));
    // An object without a native ends the call: the error is already reported.
    EXPECT_EQ(convertArg<Node*>(f, "({})").conv, jsb::Conv::Abort);
    EXPECT_TRUE(JS_IsExceptionPending(f.cx));
    JS_ClearPendingException(f.cx);
    // Types no script class serves: an object with a native still fails.
    EXPECT_EQ(convertArg<Renderer*>(f, "__tkNode").conv, jsb::Conv::Fail);
    EXPECT_EQ(convertArg<Mat4*>(f, "__tkNode").conv, jsb::Conv::Fail);
    f.eval("delete this.__tkNode; delete this.__tkScene; delete this.__tkSched;");
}

TEST(ToolkitArgs, ObjectsFoundAreKeptUntilTheCallReturns) {
    Fixture f;
    JS::RootedValue node(f.cx, f.eval("this.__tkKept = new cc.Node(); __tkKept"));
    Node* native = static_cast<Node*>(static_cast<Ref*>(find_proxy_by_js(&node.toObject())->native));
    // Every count below is measured from this starting value.
    unsigned before = native->getReferenceCount();
    static constexpr jsb::Site site{"probe", __FILE__, __LINE__};
    int unpinned = 0;
    {
        JS::RootedValueArray<3> vp(f.cx);
        vp[1].set(node);
        vp[2].set(node);
        jsb::Call call(f.cx, 1, vp.begin(), site);
        Node* self = nullptr;
        // Converting the receiver and the argument each retains the native once, hence the +2.
        ASSERT_TRUE(call.receiver(&self));
        Node* arg = nullptr;
        EXPECT_EQ(jsb::Arg<Node*>::from(call, call.args[0], arg), jsb::Conv::Ok);
        EXPECT_EQ(native->getReferenceCount(), before + 2) << "the receiver and the argument are held";
        // More than the inline room, and something pinned elsewhere.
        for (int i = 0; i < 6; ++i) call.keep(native);
        // hold registers a function and its data, run once when the call ends.
        call.hold(&unpinned, [](void* p) { ++*static_cast<int*>(p); });
        // Two retains from the conversions plus six from keep give +8.
        EXPECT_EQ(native->getReferenceCount(), before + 8);
        EXPECT_EQ(unpinned, 0);
    }
    // Destroying the Call releases every retain and runs the held function exactly once.
    EXPECT_EQ(native->getReferenceCount(), before) << "all given back when the call returns";
    EXPECT_EQ(unpinned, 1);
    f.eval("delete this.__tkKept;");
}

TEST(ToolkitArgs, CallbacksAreMadeOnlyFromFunctions) {
    Fixture f;
    // A non-function yields an empty std::function with Ok, not a failure.
    auto none = convertArg<std::function<void()>>(f, "5");
    EXPECT_EQ(none.conv, jsb::Conv::Ok);
    EXPECT_FALSE(bool(none.storage));
    auto fn = convertArg<std::function<bool(Node*)>>(f, "(function (n) { return n === null ? 'null' : 0; })");
    EXPECT_EQ(fn.conv, jsb::Conv::Ok);
    ASSERT_TRUE(bool(fn.storage));
    // The script returns 'null' for a null argument, which is truthy, so the result is true. For a
    // real node it returns 0, which is false. A copy of the function behaves the same.
    EXPECT_TRUE(fn.storage(nullptr)) << "a null engine object reaches the script as null";
    Node* n = Node::create();
    EXPECT_FALSE(fn.storage(n));
    auto copy = fn.storage;
    EXPECT_FALSE(copy(n));
}

TEST(ToolkitResults, ByType) {
    Fixture f;
    EXPECT_EQ(convertResult(f, 5).toInt32(), 5);
    // 3000000000 does not fit in int32, so it comes back as a double. Small unsigned types stay
    // int32.
    EXPECT_EQ(convertResult(f, 3000000000u).toNumber(), 3000000000.0);
    EXPECT_TRUE(convertResult(f, (unsigned char)200).isInt32());
    EXPECT_EQ(convertResult(f, (unsigned short)65535).toInt32(), 65535);
    EXPECT_EQ(convertResult(f, ssize_t(-4)).toInt32(), -4);
    // NaN survives the round trip, and UTF-8 text comes back unchanged.
    EXPECT_TRUE(std::isnan(convertResult(f, std::nanf("")).toNumber()));
    EXPECT_EQ(convertResult(f, true).toBoolean(), true);
    EXPECT_EQ(textOf(f, convertResult(f, std::string("héllo"))), "héllo");
    // A null C string, an empty callback and null object pointers all come back as null.
    EXPECT_TRUE(convertResult<const char*>(f, nullptr).isNull());
    // The enumerator comes back as its integer value.
    EXPECT_EQ(convertResult(f, CameraFlag::USER1).toInt32(), 2);
    EXPECT_TRUE(convertResult(f, std::function<void()>()).isNull()) << "a callback has no script form";
    JS::RootedValue affine(f.cx, convertResult(f, Mat4::IDENTITY));
    ASSERT_TRUE(affine.isObject());
    JS::RootedObject obj(f.cx, &affine.toObject());
    bool has = false;
    JS_HasProperty(f.cx, obj, "tx", &has);
    // A 4x4 matrix result is built as an object that has the affine property tx.
    EXPECT_TRUE(has) << "a matrix comes back as an affine transform";
    EXPECT_TRUE(convertResult<Node*>(f, nullptr).isNull());
    EXPECT_TRUE(convertResult<PhysicsWorld*>(f, nullptr).isNull());
}

// The lookup tries the native's dynamic type first. An unregistered dynamic type falls back to the
// declared type, and gives nullptr when Ref is the declared type.
TEST(Glue, ClassLookupUsesTheDynamicTypeThenTheDeclaredOne) {
    Fixture f;
    Scene* scene = Scene::create();
    EXPECT_EQ(type_record_for_native<Node>(scene), find_type_record(typeid(Scene).name()));
    UnregisteredNode* odd = new UnregisteredNode();
    odd->autorelease();
    EXPECT_EQ(type_record_for_native<Node>(odd), find_type_record(typeid(Node).name()));
    EXPECT_EQ(type_record_for_native<Ref>(odd), nullptr);
    // Uniform has no record, so it has no proxy either.
    Uniform uniform;
    EXPECT_EQ(type_record_for_native<Uniform>(&uniform), nullptr);
    EXPECT_EQ(proxy_for_native<Uniform>(f.cx, &uniform), nullptr);

    // One script object per native, of the class chosen the first time.
    JSProxyRecord* first = proxy_for_native<Node>(f.cx, odd);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(proxy_for_native<UnregisteredNode>(f.cx, odd)->jsObject, first->jsObject);
    JS::RootedObject proto(f.cx);
    JS::RootedObject obj(f.cx, first->jsObject);
    JS_GetPrototype(f.cx, obj, &proto);
    EXPECT_EQ(proto.get(), type_record_of<Node>()->prototype.get());
    // The Scene and Ref lookups resolve to the one object for that native.
    EXPECT_EQ(proxy_for_native<Scene>(f.cx, scene)->jsObject, proxy_for_native<Ref>(f.cx, scene)->jsObject);
}

TEST(Glue, VectorConversions) {
    Fixture f;
    Vector<Node*> nodes;
    Node* a = Node::create();
    Node* b = Scene::create();
    nodes.pushBack(a);
    nodes.pushBack(b);
    JS::RootedValue array(f.cx, ref_vector_to_jsval<Node>(f.cx, nodes));
    ASSERT_TRUE(array.isObject());
    JS::RootedObject arr(f.cx, &array.toObject());
    uint32_t length = 0;
    JS::GetArrayLength(f.cx, arr, &length);
    EXPECT_EQ(length, 2u);
    // Converting the same vector twice reuses the script objects of the first conversion.
    JS::RootedValue again(f.cx, ref_vector_to_jsval<Node>(f.cx, nodes));
    JS::RootedValue e0(f.cx), e1(f.cx);
    JS::RootedObject arr2(f.cx, &again.toObject());
    JS_GetElement(f.cx, arr, 0, &e0);
    JS_GetElement(f.cx, arr2, 0, &e1);
    EXPECT_EQ(&e0.toObject(), &e1.toObject()) << "the same script objects in both arrays";

    JS_SetProperty(f.cx, f.global, "__tkArray", array);
    unsigned before = a->getReferenceCount();
    // Holes, numbers, text, an unrelated class, a plain object and null are skipped without
    // failing. Only the two nodes are kept, the Scene among them because it derives from Node.
    JS::RootedValue mixed(f.cx, f.eval("[__tkArray[0], 5, 'text', , __tkArray[1], new cc.Scheduler(), {}, null]"));
    Vector<Node*> out;
    EXPECT_TRUE(jsval_to_ref_vector<Node>(f.cx, mixed, &out));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.at(0), a);
    EXPECT_EQ(out.at(1), b);
    // Pushing into the output vector retains a once.
    EXPECT_EQ(a->getReferenceCount(), before + 1);
    Vector<Node*> none;
    JS::RootedValue notArray(f.cx, f.eval("({length: 1, 0: __tkArray[0]})"));
    // An array-like object that is not an array is refused, and the output is left untouched.
    EXPECT_FALSE(jsval_to_ref_vector<Node>(f.cx, notArray, &none));
    EXPECT_TRUE(none.empty());
    // An empty vector gives an empty array, not null.
    JS::RootedValue empty(f.cx, ref_vector_to_jsval<Node>(f.cx, Vector<Node*>()));
    JS::RootedObject emptyArr(f.cx, &empty.toObject());
    JS::GetArrayLength(f.cx, emptyArr, &length);
    EXPECT_EQ(length, 0u);
    f.eval("delete this.__tkArray");
}

TEST(Glue, RegistryEmptiesAtTeardownAndFillsAgain) {
    // The fixture is on the heap so it can be deleted, dropping its rooted global and its realm,
    // before the VM is torn down.
    Fixture* f = new Fixture();
    EXPECT_EQ(type_record_count(), 247u);
    delete f;
    ScriptingCore* sc = ScriptingCore::getInstance();
    sc->teardownVM();
    EXPECT_EQ(type_record_count(), 0u);
    EXPECT_EQ(type_record_of<Node>(), nullptr);
    // The callback is added before startVM so the restarted host has its natives. The next fixture
    // then finds the registry empty and registers again.
    sc->addRegistrationCallback(register_script_host_natives);
    sc->startVM();
    Fixture again;
    EXPECT_EQ(type_record_count(), 247u);
    EXPECT_NE(type_record_of<Node>(), nullptr);
}

TEST(Glue, ClassTableMatchesTheRegistrations) {
    // No host is needed; the table alone must agree with the registry count checked above.
    auto table = jsb_core_class_table();
    ASSERT_EQ(table.size(), 247u);
    size_t ctors = 0;
    for (auto& c : table) ctors += c.hasCtor;
    EXPECT_EQ(ctors, 59u);
    // Index 4 is expected to hold Node.
    EXPECT_EQ(table[4].nativeName, std::string("cocos2d::Node"));
    EXPECT_EQ(table[4].installedMethods, 140u);
    EXPECT_EQ(table[4].installedStatics, 1u);
    // The transitions carry their whole tables: TransitionScene's three
    // methods and create, the easing interface's one method.
    for (auto& c : table) {
        // Only these two classes are checked here; every other entry is skipped.
        if (c.nativeName == std::string("cocos2d::TransitionScene")) {
            EXPECT_EQ(c.installedMethods, 3u);
            EXPECT_EQ(c.installedStatics, 1u);
            EXPECT_TRUE(c.hasCtor);
        } else if (c.nativeName == std::string("cocos2d::TransitionEaseScene")) {
            EXPECT_EQ(c.installedMethods, 1u);
            EXPECT_EQ(c.installedStatics, 0u);
            EXPECT_EQ(c.constructorKind, std::string("refusing"));
        }
    }
}
