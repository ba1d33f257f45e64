// The `__probe` test object (see the header).
#include "jsb_conversion_probes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "js_manual_conversions.h"
#include "js_bindings_chipmunk_registration.h"
#include "base/CCConsole.h"

using namespace cocos2d;

namespace {

// ---------------------------------------------------------------------------
// Results

// Collects the engine log lines written while it lives, passing them on.
class LogCapture {
public:
    // Installs a sink that records every line and forwards it to the sink it replaced, or to
    // stderr when there was none. Capturing therefore never silences the engine log.
    LogCapture() {
        // setLogSink hands back the sink it replaces; that sink is kept so the chain can be
        // restored later.
        _previous = setLogSink([this](const std::string& line) {
            lines.push_back(line);
            if (_previous) _previous(line);
            else fprintf(stderr, "%s\n", line.c_str());
        });
    }
    // Puts back the sink seen at construction, so nested captures have to end in reverse order of
    // creation.
    ~LogCapture() { setLogSink(std::move(_previous)); }
    // Lines captured so far, in the order they were logged; finish copies them into the result's
    // log array.
    std::vector<std::string> lines;

private:
    LogSink _previous;
};

// Builds the result object of one probe call.
bool finish(JSContext* cx, JS::CallArgs& args, bool ok, JS::HandleValue value, const LogCapture& log) {
    // Turns an exception left pending by the conversion into an error string and clears it, so the
    // probe itself returns normally. The result is {ok, value, error, pendingOnSuccess, log}.
    bool pending = JS_IsExceptionPending(cx);
    JS::RootedValue error(cx, JS::NullValue());
    if (pending) {
        JS::RootedValue exc(cx);
        if (!JS_GetPendingException(cx, &exc)) return false;
        JS_ClearPendingException(cx);
        JS::RootedValue message(cx);
        if (exc.isObject()) {
            JS::RootedObject excObj(cx, &exc.toObject());
            // An Error object contributes its message property. A thrown object without one gives
            // undefined, which ToString renders as the text undefined.
            if (!JS_GetProperty(cx, excObj, "message", &message)) return false;
        } else {
            // A thrown primitive, such as a string or a number, is used as the message directly.
            message = exc;
        }
        JS::RootedString str(cx, JS::ToString(cx, message));
        if (!str) return false;
        error.setString(str);
    }
    JS::RootedObject result(cx, JS_NewPlainObject(cx));
    if (!result) return false;
    JS::RootedValue v(cx, JS::BooleanValue(ok));
    if (!JS_SetProperty(cx, result, "ok", v)) return false;
    if (!JS_SetProperty(cx, result, "value", value)) return false;
    if (!JS_SetProperty(cx, result, "error", error)) return false;
    // This is true when the converter reported success yet left an exception pending, so a test
    // can catch that mismatch.
    v.setBoolean(ok && pending);
    if (!JS_SetProperty(cx, result, "pendingOnSuccess", v)) return false;
    v = string_list_to_jsval(cx, log.lines);
    if (!JS_SetProperty(cx, result, "log", v)) return false;
    args.rval().setObject(*result);
    return true;
}

// An array of numbers.
JS::Value number_array(JSContext* cx, const std::vector<double>& numbers) {
    // Returns null when an allocation or a store fails; callers put that null into the result
    // unchanged.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, numbers.size()));
    if (!array) return JS::NullValue();
    JS::RootedValue v(cx);
    for (size_t i = 0; i < numbers.size(); ++i) {
        // CanonicalizedDoubleValue ensures that a NaN coming from a native marker or conversion is
        // stored as the canonical NaN value.
        v = JS::CanonicalizedDoubleValue(numbers[i]);
        if (!JS_SetElement(cx, array, uint32_t(i), v)) return JS::NullValue();
    }
    return JS::ObjectValue(*array);
}

// Demands a real string, with no coercion: a missing argument or a number reports an error naming
// the argument index.
bool arg_string(JSContext* cx, const JS::CallArgs& args, unsigned i, std::string* out) {
    if (i >= args.length() || !args[i].isString()) {
        JS_ReportErrorUTF8(cx, "probe: argument %u must be a string", i);
        return false;
    }
    return jsval_to_string(cx, args[i], out);
}

// Returns NaN for a missing or non-number argument, again without coercion, so the string "3"
// yields NaN.
double arg_number(const JS::CallArgs& args, unsigned i) {
    if (i >= args.length() || !args[i].isNumber()) return std::nan("");
    return args[i].toNumber();
}

// The shape of most probes: a kind (a string) and a value to convert; the
// body fills the result value and whether the conversion succeeded, with
// the engine log captured meanwhile. A body returns false (an error
// reported) for a kind it does not know.
template <class Body>
bool probe_of_kind(JSContext* cx, unsigned argc, JS::Value* vp, Body&& body) {
    // Argument 0 is the kind and argument 1 the value; a missing value is undefined.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string kind;
    if (!arg_string(cx, args, 0, &kind)) return false;
    JS::RootedValue v(cx, args.get(1));
    // Logging is captured before the body runs, so every line the conversion writes ends up in the
    // result. The capture ends only after finish has copied the lines.
    LogCapture log;
    JS::RootedValue out(cx);
    bool ok = false;
    // A false body return leaves its exception pending and skips finish. The LogCapture destructor
    // still restores the previous sink.
    if (!body(kind, args, v, out, ok)) return false;
    return finish(cx, args, ok, out, log);
}

// Reports the kind as unknown and returns false, which lets a body write return unknown(...) on
// its fallback branch.
bool unknown(JSContext* cx, const char* what, const std::string& kind) {
    JS_ReportErrorUTF8(cx, "probe: unknown %s %s", what, kind.c_str());
    return false;
}

// A row of a probe whose kinds are a table: run converts the value, telling
// whether that succeeded, and gives the result value.
struct ProbeRow {
    // The kind string a probe call must match exactly.
    const char* kind;
    // Converts the value, writes success into the bool it is given, and returns the value to
    // report.
    JS::Value (*run)(JSContext*, JS::HandleValue, bool*);
};

// Runs the first row whose kind matches, so if two rows share a kind the later one is never
// reached. With no match it reports the kind as unknown under the label in what.
template <size_t N>
bool probe_table(JSContext* cx, unsigned argc, JS::Value* vp, const ProbeRow (&rows)[N], const char* what) {
    return probe_of_kind(cx, argc, vp, [&](const std::string& kind, const JS::CallArgs&, JS::HandleValue v,
                                           JS::RootedValue& out, bool& ok) {
        for (const ProbeRow& row : rows) {
            if (kind != row.kind) continue;
            out = row.run(cx, v, &ok);
            return true;
        }
        return unknown(cx, what, kind);
    });
}

// Runs `build` with the exception a conversion left pending set aside, and
// puts it back once `build` has made the result.
template <class Build>
bool beside_pending(JSContext* cx, Build&& build) {
    // A JS API call made while an exception is pending could see that state. The exception is
    // therefore saved and cleared first, then restored so finish reports it as the conversion's
    // error.
    JS::RootedValue err(cx);
    bool pending = JS_IsExceptionPending(cx);
    if (pending && !JS_GetPendingException(cx, &err)) return false;
    if (pending) JS_ClearPendingException(cx);
    // If build fails, the saved exception is not restored; whatever build itself left pending is
    // what the caller sees.
    if (!build()) return false;
    if (pending) JS_SetPendingException(cx, err);
    return true;
}

// ---------------------------------------------------------------------------
// Numbers

// A number conversion into a T first set to the untouched marker 12345.
template <class T, bool (*Read)(JSContext*, JS::HandleValue, T*)>
JS::Value read_number(JSContext* cx, JS::HandleValue v, bool* ok) {
    // The marker shows whether a reader writes its output on failure: a failed read that leaves r
    // alone reports 12345. The marker fits every type in the table, uint16 included.
    T r = T(12345);
    *ok = Read(cx, v, &r);
    return JS::NumberValue(double(r));
}

// The handle comes back as the numeric value of the pointer; on failure r stays null, which reads
// as 0.
JS::Value read_handle(JSContext* cx, JS::HandleValue v, bool* ok) {
    void* r = nullptr;
    *ok = jsval_to_handle(cx, v, &r);
    return JS::NumberValue(double(reinterpret_cast<uintptr_t>(r)));
}

// One row per integer reader of the manual conversions, plus the handle reader.
const ProbeRow kNumberReaders[] = {
    {"int32", read_number<int32_t, jsval_to_int32>},
    {"int", read_number<int, jsval_to_int>},
    {"uint", read_number<unsigned int, jsval_to_uint>},
    {"ssize_t", read_number<ssize_t, jsval_to_ssize_t>},
    {"uint32", read_number<uint32_t, jsval_to_uint32>},
    {"uint16", read_number<uint16_t, jsval_to_uint16>},
    {"ushort", read_number<unsigned short, jsval_to_ushort>},
    {"size_t", read_number<size_t, jsval_to_size_t>},
    {"handle", read_handle},
};

// Called from script as number(kind, value).
bool probe_number(JSContext* cx, unsigned argc, JS::Value* vp) {
    return probe_table(cx, argc, vp, kNumberReaders, "number kind");
}

// ---------------------------------------------------------------------------
// Texts

bool probe_text(JSContext* cx, unsigned argc, JS::Value* vp) {
    return probe_of_kind(cx, argc, vp, [&](const std::string& kind, const JS::CallArgs& args, JS::HandleValue v,
                                           JS::RootedValue& out, bool& ok) {
        // The string "untouched" reveals whether a failed conversion still overwrote the output.
        if (kind == "string") {
            std::string s = "untouched";
            ok = jsval_to_string(cx, v, &s);
            out = string_to_jsval(cx, s);
        } else if (kind == "bytes") {
            // The UTF-8 bytes jsval_to_string gives.
            std::string s;
            // The UTF-8 text is reported as one number from 0 to 255 per byte, so multi-byte
            // characters show up as several entries.
            ok = jsval_to_string(cx, v, &s);
            std::vector<double> bytes;
            for (unsigned char c : s) bytes.push_back(c);
            out = number_array(cx, bytes);
        } else if (kind == "charptr") {
            // Stays null unless the converter sets it; a null pointer is reported as null instead
            // of being converted.
            const char* p = nullptr;
            ok = jsval_to_charptr(cx, v, &p);
            out = p ? charptr_to_jsval(cx, p) : JS::NullValue();
        } else if (kind == "utf8") {
            JSUtf8String s(v, cx);
            // A null buffer is the only failure signal JSUtf8String gives.
            ok = s.buffer != nullptr;
            out = charptr_to_jsval(cx, s.get());
        } else if (kind == "utf8reset") {
            // Set from one value then from another (checks nothing is freed twice).
            JSUtf8String s(v, cx);
            // The second value is argument 2 of the probe call; set() replaces the text read from
            // the first value.
            JS::RootedValue second(cx, args.get(2));
            s.set(second, cx);
            ok = s.buffer != nullptr;
            out = charptr_to_jsval(cx, s.get());
        } else if (kind == "stringList" || kind == "intVector") {
            // args[2]: how many entries the list already holds ("a" or 7 each).
            int prefill = args.get(2).isInt32() ? args.get(2).toInt32() : 0;
            // Prefilling shows whether the reader clears the output or appends to it. For example,
            // prefill 2 and input ["x"] gives ["x"] when it clears and ["a","a","x"] when it
            // appends; a negative prefill counts as 0.
            if (kind == "stringList") {
                std::vector<std::string> list(std::max(prefill, 0), "a");
                // The reader may fail with an exception pending, which is why the result array is
                // built beside it.
                ok = jsval_to_string_list(cx, v, &list);
                return beside_pending(cx, [&] {
                    out = string_list_to_jsval(cx, list);
                    return true;
                });
            } else {
                std::vector<int> list(std::max(prefill, 0), 7);
                // The ints are copied into doubles before the pending exception is set aside,
                // because number_array takes doubles.
                ok = jsval_to_int_vector(cx, v, &list);
                std::vector<double> numbers(list.begin(), list.end());
                return beside_pending(cx, [&] {
                    out = number_array(cx, numbers);
                    return true;
                });
            }
        } else if (kind == "fromBytes") {
            // charptr_to_jsval of the bytes in args[1] (null: a null pointer);
            // args[2]: the length (absent: the one-argument form).
            if (v.isNull()) {
                // This exercises the null-pointer form of charptr_to_jsval.
                out = charptr_to_jsval(cx, nullptr);
                ok = true;
                return true;
            }
            std::vector<int> bytes;
            // Unlike the converters under test, this input conversion failing is a probe error, so
            // its exception propagates and finish is not called.
            if (!jsval_to_int_vector(cx, v, &bytes)) return false;
            std::string buf;
            // Each number is truncated to a char, which allows the buffer to contain zero bytes.
            for (int b : bytes) buf.push_back(char(b));
            // With an explicit length the bytes are passed with that length; otherwise only
            // c_str() is passed, leaving the extent of the text to charptr_to_jsval.
            if (args.get(2).isInt32()) out = charptr_to_jsval(cx, buf.c_str(), args.get(2).toInt32());
            else out = charptr_to_jsval(cx, buf.c_str());
            ok = true;
        } else if (kind == "list") {
            // string_list_to_jsval of the strings given.
            std::vector<std::string> list;
            // Reading the input list is probe setup, so a failure here propagates as an error.
            if (!jsval_to_string_list(cx, v, &list)) return false;
            out = string_list_to_jsval(cx, list);
            ok = true;
        } else {
            return unknown(cx, "text kind", kind);
        }
        return true;
    });
}

// ---------------------------------------------------------------------------
// Geometry, colours, fonts

JS::Value font_to_description(JSContext* cx, const FontDefinition& f) {
    // Turns every field of a FontDefinition into a property a test can compare, with colours and
    // sizes as number arrays.
    JS::RootedObject o(cx, JS_NewPlainObject(cx));
    if (!o) return JS::NullValue();
    JS::RootedValue v(cx);
    // The lambda reuses one rooted value for every property it sets.
    auto set = [&](const char* name, const JS::Value& value) {
        v = value;
        return JS_SetProperty(cx, o, name, v);
    };
    // The && chain stops at the first failed set, and in that case the whole description becomes
    // null.
    bool ok = set("fontName", string_to_jsval(cx, f._fontName)) && set("fontSize", JS::Int32Value(f._fontSize)) &&
              set("alignment", JS::Int32Value(int(f._alignment))) &&
              set("vertAlignment", JS::Int32Value(int(f._vertAlignment))) &&
              set("dimensions", number_array(cx, {f._dimensions.width, f._dimensions.height})) &&
              set("fill", number_array(cx, {double(f._fontFillColor.r), double(f._fontFillColor.g),
                                            double(f._fontFillColor.b)})) &&
              set("fontAlpha", JS::Int32Value(f._fontAlpha)) &&
              set("shadowEnabled", JS::BooleanValue(f._shadow._shadowEnabled)) &&
              set("shadowOffset", number_array(cx, {f._shadow._shadowOffset.width, f._shadow._shadowOffset.height})) &&
              set("shadowBlur", JS::CanonicalizedDoubleValue(f._shadow._shadowBlur)) &&
              set("shadowOpacity", JS::CanonicalizedDoubleValue(f._shadow._shadowOpacity)) &&
              set("strokeEnabled", JS::BooleanValue(f._stroke._strokeEnabled)) &&
              set("strokeColor", number_array(cx, {double(f._stroke._strokeColor.r), double(f._stroke._strokeColor.g),
                                                   double(f._stroke._strokeColor.b)})) &&
              set("strokeAlpha", JS::Int32Value(f._stroke._strokeAlpha)) &&
              set("strokeSize", JS::CanonicalizedDoubleValue(f._stroke._strokeSize));
    return ok ? JS::ObjectValue(*o) : JS::NullValue();
}

// A definition whose every field differs from what the reader sets, so a
// test sees which fields the reader wrote.
FontDefinition marked_font() {
    // Starting from these values lets a test see exactly which fields jsval_to_FontDefinition
    // wrote and which it left alone.
    FontDefinition f;
    f._fontName = "Marker";
    f._fontSize = 99;
    f._alignment = TextHAlignment::RIGHT;
    f._vertAlignment = TextVAlignment::BOTTOM;
    f._dimensions = Size(7, 9);
    f._fontFillColor = Color3B(1, 2, 3);
    f._fontAlpha = 200;
    f._shadow._shadowEnabled = true;
    f._shadow._shadowOffset = Size(11, 12);
    f._shadow._shadowBlur = 13;
    f._shadow._shadowOpacity = 14;
    f._stroke._strokeEnabled = true;
    f._stroke._strokeColor = Color3B(4, 5, 6);
    f._stroke._strokeAlpha = 100;
    f._stroke._strokeSize = 15;
    return f;
}

// Called from script as read(kind, value). Each branch presets its output to markers, runs one
// reader and reports the fields as a number array.
bool probe_read(JSContext* cx, unsigned argc, JS::Value* vp) {
    return probe_of_kind(cx, argc, vp, [&](const std::string& kind, const JS::CallArgs& args, JS::HandleValue v,
                                           JS::RootedValue& out, bool& ok) {
        // Float fields begin at this value so any field the reader skips is visible as 12345.
        const float M = 12345.0f;  // untouched marker
        if (kind == "Vec2" || kind == "point") {
            // Vec2 and point have separate readers but the same output shape.
            Vec2 r(M, M);
            ok = kind == "Vec2" ? jsval_to_Vec2(cx, v, &r) : jsval_to_point(cx, v, &r);
            out = number_array(cx, {r.x, r.y});
        } else if (kind == "Vec3") {
            Vec3 r(M, M, M);
            ok = jsval_to_Vec3(cx, v, &r);
            out = number_array(cx, {r.x, r.y, r.z});
        } else if (kind == "Size") {
            Size r(M, M);
            ok = jsval_to_Size(cx, v, &r);
            out = number_array(cx, {r.width, r.height});
        } else if (kind == "Rect") {
            Rect r(M, M, M, M);
            ok = jsval_to_Rect(cx, v, &r);
            out = number_array(cx, {r.origin.x, r.origin.y, r.size.width, r.size.height});
        } else if (kind == "Color3B") {
            // A byte cannot hold 12345, so 9 is the marker for the byte-sized colours.
            Color3B r(9, 9, 9);
            ok = jsval_to_Color3B(cx, v, &r);
            out = number_array(cx, {double(r.r), double(r.g), double(r.b)});
        } else if (kind == "Color4B") {
            Color4B r(9, 9, 9, 9);
            ok = jsval_to_Color4B(cx, v, &r);
            out = number_array(cx, {double(r.r), double(r.g), double(r.b), double(r.a)});
        } else if (kind == "Color4F") {
            Color4F r(M, M, M, M);
            ok = jsval_to_Color4F(cx, v, &r);
            out = number_array(cx, {r.r, r.g, r.b, r.a});
        } else if (kind == "BlendFunc") {
            // The blend factors likewise start at 9.
            BlendFunc r{9, 9};
            ok = jsval_to_BlendFunc(cx, v, &r);
            out = number_array(cx, {double(r.src), double(r.dst)});
        } else if (kind == "Acceleration") {
            // Acceleration is a reference-counted object, so it is created on the heap and
            // released once its fields have been copied.
            Acceleration* r = new Acceleration();
            r->x = r->y = r->z = r->timestamp = M;
            ok = jsval_to_Acceleration(cx, v, r);
            out = number_array(cx, {r->x, r->y, r->z, r->timestamp});
            r->release();
        } else if (kind == "AffineTransform") {
            // All six affine fields start at the marker.
            AffineTransform r = __CCAffineTransformMake(M, M, M, M, M, M);
            ok = jsval_to_AffineTransform(cx, v, &r);
            out = number_array(cx, {r.a, r.b, r.c, r.d, r.tx, r.ty});
        } else if (kind == "Mat4") {
            Mat4 r;
            // All 16 matrix entries begin as the marker, so entries the reader leaves unset show
            // as 12345.
            for (float& f : r.m) f = M;
            ok = jsval_to_Mat4(cx, v, &r);
            out = number_array(cx, std::vector<double>(r.m, r.m + 16));
        } else if (kind == "pointArray") {
            Vec2* points = nullptr;
            // A count of -1 and a null pointer are markers. On failure the reader has to leave
            // both alone, or the probe reports an error.
            int count = -1;
            ok = jsval_to_point_array(cx, v, &points, &count);
            std::vector<double> flat;
            if (ok) {
                for (int i = 0; i < count; ++i) {
                    flat.push_back(points[i].x);
                    flat.push_back(points[i].y);
                }
                // After a successful read the probe owns the array and frees it once the
                // coordinates are flattened.
                delete[] points;
            } else if (points || count != -1) {
                JS_ReportErrorUTF8(cx, "%s", "probe: point array handed out on failure");
                return false;
            }
            // The points are flattened: two points come out as [x0, y0, x1, y1].
            out = number_array(cx, flat);
        } else if (kind == "FontDefinition") {
            FontDefinition f = marked_font();
            ok = jsval_to_FontDefinition(cx, v, &f);
            out = font_to_description(cx, f);
        } else if (kind == "FontDefinitionRoundTrip") {
            FontDefinition f = marked_font();
            ok = jsval_to_FontDefinition(cx, v, &f);
            // Unlike the FontDefinition kind, the definition that was read is written back through
            // FontDefinition_to_jsval, checking the writer against the reader.
            out = FontDefinition_to_jsval(cx, f);
        } else {
            return unknown(cx, "reader", kind);
        }
        return true;
    });
}

// Called from script as write(kind, n0, n1, ...). It builds a native value from the numbers and
// returns what its writer makes.
bool probe_write(JSContext* cx, unsigned argc, JS::Value* vp) {
    return probe_of_kind(cx, argc, vp, [&](const std::string& kind, const JS::CallArgs& args, JS::HandleValue v,
                                           JS::RootedValue& out, bool& ok) {
        // Number i is argument i + 1, since argument 0 holds the kind: write("Vec2", 1, 2) gives
        // f(0) = 1 and f(1) = 2. A missing number is NaN.
        auto n = [&](unsigned i) { return arg_number(args, i + 1); };
        auto f = [&](unsigned i) { return static_cast<float>(n(i)); };
        auto u32 = [&](unsigned i) {
            double d = n(i);
            // Going through int64 lets negative inputs wrap: -1 becomes int64 -1 and then uint32
            // 4294967295.
            return static_cast<uint32_t>(static_cast<int64_t>(d));
        };
        if (kind == "Vec2") out = Vec2_to_jsval(cx, Vec2(f(0), f(1)));
        else if (kind == "point") out = point_to_jsval(cx, Vec2(f(0), f(1)));
        else if (kind == "Vec3") out = Vec3_to_jsval(cx, Vec3(f(0), f(1), f(2)));
        else if (kind == "Size") out = Size_to_jsval(cx, Size(f(0), f(1)));
        else if (kind == "Rect") out = Rect_to_jsval(cx, Rect(f(0), f(1), f(2), f(3)));
        else if (kind == "Color3B") out = Color3B_to_jsval(cx, Color3B(uint8_t(n(0)), uint8_t(n(1)), uint8_t(n(2))));
        else if (kind == "Color4B")
            out = Color4B_to_jsval(cx, Color4B(uint8_t(n(0)), uint8_t(n(1)), uint8_t(n(2)), uint8_t(n(3))));
        else if (kind == "Color4F") out = Color4F_to_jsval(cx, Color4F(f(0), f(1), f(2), f(3)));
        else if (kind == "BlendFunc") out = BlendFunc_to_jsval(cx, BlendFunc{u32(0), u32(1)});
        else if (kind == "Acceleration") {
            // The fields are set from doubles without float narrowing, and the object is released
            // once it has been written.
            Acceleration* a = new Acceleration();
            a->x = n(0);
            a->y = n(1);
            a->z = n(2);
            a->timestamp = n(3);
            out = Acceleration_to_jsval(cx, a);
            a->release();
        } else if (kind == "AffineTransform")
            out = AffineTransform_to_jsval(cx, __CCAffineTransformMake(f(0), f(1), f(2), f(3), f(4), f(5)));
        else if (kind == "Mat4ToAffine") {
            Mat4 m;  // identity unless 16 numbers are given
            // Seventeen arguments means the kind plus all 16 entries; any fewer and the identity
            // matrix is written.
            if (args.length() >= 17)
                for (int i = 0; i < 16; ++i) m.m[i] = f(i);
            out = Mat4_to_AffineTransform_jsval(cx, m);
        } else if (kind == "FontDefinition") {
            // Writes the marker definition, so every field holds a non-default value.
            out = FontDefinition_to_jsval(cx, marked_font());
        } else if (kind == "int32") out = int32_to_jsval(cx, int32_t(n(0)));
        else if (kind == "uint32") out = uint32_to_jsval(cx, u32(0));
        else if (kind == "ushort") out = ushort_to_jsval(cx, static_cast<unsigned short>(n(0)));
        else if (kind == "ssize_t") out = ssize_t_to_jsval(cx, static_cast<ssize_t>(n(0)));
        else if (kind == "long") out = long_to_jsval(cx, static_cast<long>(n(0)));
        else {
            return unknown(cx, "writer", kind);
        }
        // Writers report no success flag of their own, so ok is always true here; any exception
        // they leave still appears as error.
        ok = true;
        return true;
    });
}

// ---------------------------------------------------------------------------
// Containers

std::string describe(const Value& v) {
    // Produces type-tagged text such as int(5) or [string(a),bool(true)], so tests compare both
    // type and value.
    std::ostringstream s;
    switch (v.getType()) {
    case Value::Type::NONE: s << "none"; break;
    case Value::Type::BYTE: s << "byte(" << int(v.asByte()) << ")"; break;
    case Value::Type::INTEGER: s << "int(" << v.asInt() << ")"; break;
    case Value::Type::FLOAT: s << "float(" << v.asFloat() << ")"; break;
    case Value::Type::DOUBLE: s << "double(" << v.asDouble() << ")"; break;
    case Value::Type::BOOLEAN: s << "bool(" << (v.asBool() ? "true" : "false") << ")"; break;
    case Value::Type::STRING: s << "string(" << v.asString() << ")"; break;
    case Value::Type::VECTOR: {
        s << "[";
        bool first = true;
        for (const Value& e : v.asValueVector()) {
            s << (first ? "" : ",") << describe(e);
            first = false;
        }
        s << "]";
        break;
    }
    case Value::Type::MAP: {
        // Keys are sorted first, which makes the text independent of the map's iteration order:
        // {b,a} always prints as a then b.
        std::map<std::string, const Value*> sorted;
        for (const auto& e : v.asValueMap()) sorted[e.first] = &e.second;
        s << "{";
        bool first = true;
        for (const auto& e : sorted) {
            s << (first ? "" : ",") << e.first << ":" << describe(*e.second);
            first = false;
        }
        s << "}";
        break;
    }
    // The #{ prefix tells an int-key map apart from a string-key map.
    case Value::Type::INT_KEY_MAP: {
        std::map<int, const Value*> sorted;
        for (const auto& e : v.asIntKeyMap()) sorted[e.first] = &e.second;
        s << "#{";
        bool first = true;
        for (const auto& e : sorted) {
            s << (first ? "" : ",") << e.first << ":" << describe(*e.second);
            first = false;
        }
        s << "}";
        break;
    }
    }
    return s.str();
}

// __probe.value(kind, v[, prefillKey]): kind Value | ValueVector | ValueMap |
// ValueMapIntKey. value: the description of the native result.
bool probe_value(JSContext* cx, unsigned argc, JS::Value* vp) {
    return probe_of_kind(cx, argc, vp, [&](const std::string& kind, const JS::CallArgs& args, JS::HandleValue v,
                                           JS::RootedValue& out, bool& ok) {
        // Each branch leaves its native result here, so it can be described in the same way.
        Value result;
        if (kind == "Value") {
            // Holding "untouched" beforehand shows whether a failed read replaced the value.
            result = Value("untouched");
            ok = jsval_to_Value(cx, v, &result);
        } else if (kind == "ValueVector") {
            ValueVector vec;
            // Any string as argument 2 prefills one "old" entry, to reveal whether the reader
            // clears or appends.
            if (args.get(2).isString()) vec.push_back(Value("old"));
            ok = jsval_to_ValueVector(cx, v, &vec);
            result = Value(std::move(vec));
        } else if (kind == "ValueMap") {
            ValueMap map;
            // Argument 2 supplies the key to prefill, so a test can pick a key that the input also
            // holds.
            if (args.get(2).isString()) {
                std::string key;
                if (!jsval_to_string(cx, args[2], &key)) return false;
                map[key] = Value("old");
            }
            ok = jsval_to_ValueMap(cx, v, &map);
            result = Value(std::move(map));
        } else if (kind == "ValueMapIntKey") {
            ValueMapIntKey map;
            // Here the prefill key is an int32 argument 2.
            if (args.get(2).isInt32()) map[args[2].toInt32()] = Value("old");
            ok = jsval_to_ValueMapIntKey(cx, v, &map);
            result = Value(std::move(map));
        } else if (kind == "jsvals") {
            // Every argument after the kind.
            ValueVector vec;
            // Everything after the kind is converted. The kind argument is guaranteed, so the
            // count is never negative.
            ok = jsvals_to_ValueVector(cx, args.array() + 1, args.length() - 1, &vec);
            result = Value(std::move(vec));
        } else {
            return unknown(cx, "container", kind);
        }
        // The description is always produced, even after a failed read, showing whatever state the
        // reader left.
        out = string_to_jsval(cx, describe(result));
        return true;
    });
}

// A container read into a fresh T and written back by the matching writer.
template <class T, bool (*Read)(JSContext*, JS::HandleValue, T*), JS::Value (*Write)(JSContext*, const T&)>
JS::Value round_trip(JSContext* cx, JS::HandleValue v, bool* ok) {
    // The value starts default-constructed, which is the difference from probe_value's prefilled
    // or marked inputs.
    T r;
    *ok = Read(cx, v, &r);
    return Write(cx, r);
}

// Each row combines a reader with its matching writer.
const ProbeRow kRoundTrips[] = {
    {"Value", round_trip<Value, jsval_to_Value, Value_to_jsval>},
    {"ValueVector", round_trip<ValueVector, jsval_to_ValueVector, ValueVector_to_jsval>},
    {"ValueMap", round_trip<ValueMap, jsval_to_ValueMap, ValueMap_to_jsval>},
    {"ValueMapIntKey", round_trip<ValueMapIntKey, jsval_to_ValueMapIntKey, ValueMapIntKey_to_jsval>},
};

// __probe.valueRoundTrip(kind, v): the native result written back by the
// matching writer.
bool probe_value_round_trip(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Called from script as valueRoundTrip(kind, value).
    return probe_table(cx, argc, vp, kRoundTrips, "container");
}

// __probe.writeValue(case): native values that scripts cannot make.
bool probe_write_value(JSContext* cx, unsigned argc, JS::Value* vp) {
    return probe_of_kind(cx, argc, vp, [&](const std::string& kind, const JS::CallArgs& args, JS::HandleValue v,
                                           JS::RootedValue& out, bool& ok) {
        // Every case builds a fixed native value that no script input can produce and writes it
        // with the writer matching its type.
        if (kind == "none") {
            out = Value_to_jsval(cx, Value());
        } else if (kind == "byte") {
            out = Value_to_jsval(cx, Value(static_cast<unsigned char>(7)));
        } else if (kind == "int") {
            out = Value_to_jsval(cx, Value(5));
        } else if (kind == "float") {
            out = Value_to_jsval(cx, Value(0.5f));
        } else if (kind == "nan") {
            out = Value_to_jsval(cx, Value(std::nan("")));
        } else if (kind == "vectorWithNone") {
            // The vector holds a NONE value followed by an int.
            out = ValueVector_to_jsval(cx, ValueVector{Value(), Value(1)});
        } else if (kind == "mapWithNone") {
            ValueMap m;
            m["k"] = Value();
            out = ValueMap_to_jsval(cx, m);
        } else if (kind == "mapEmptyKey") {
            ValueMap m;
            m["a"] = Value(1);
            // The map mixes an ordinary key with an empty one.
            m[""] = Value(2);
            out = ValueMap_to_jsval(cx, m);
        } else if (kind == "mapSpecialKeys") {
            ValueMap m;
            // This covers a key that is special on script objects, a non-ASCII key, and a key with
            // an embedded zero byte.
            m["__proto__"] = Value(ValueMap{{"x", Value(1)}});
            m["caf\xc3\xa9"] = Value(true);
            // The explicit length 8 keeps the zero byte and the rest of the key.
            m[std::string("cut\0here", 8)] = Value(3);  // written up to the zero byte
            out = ValueMap_to_jsval(cx, m);
        } else if (kind == "intKeyMap") {
            ValueMapIntKey m;
            m[3] = Value("three");
            // The int keys include a negative one.
            m[-7] = Value(true);
            out = ValueMapIntKey_to_jsval(cx, m);
        } else if (kind == "nested") {
            ValueMapIntKey im;
            im[1] = Value(ValueVector{Value("x")});
            ValueMap inner;
            inner["list"] = Value(ValueVector{Value(1), Value(2.5), Value(false)});
            inner["ints"] = Value(im);
            out = ValueMap_to_jsval(cx, ValueMap{{"inner", Value(inner)}});
        } else if (kind == "deep") {
            // args[1] levels of one-element vectors around a string.
            int levels = args.get(1).isInt32() ? args[1].toInt32() : 10;
            Value v("leaf");
            // Each pass wraps the current value in a new one-element vector: levels 2 gives
            // [[leaf]], and levels 0 or less gives the bare leaf.
            for (int i = 0; i < levels; ++i) v = Value(ValueVector{v});
            out = Value_to_jsval(cx, v);
        } else {
            return unknown(cx, "value case", kind);
        }
        ok = true;
        return true;
    });
}

// ---------------------------------------------------------------------------
// Typed arrays

// {count, <name>: the numbers}; null after a failure.
JSObject* counted(JSContext* cx, int32_t count, const char* name, const std::vector<double>& numbers) {
    // Builds {count, <name>: numbers}, returning null as soon as an allocation or a store fails.
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out) return nullptr;
    JS::RootedValue tmp(cx, JS::Int32Value(count));
    if (!JS_SetProperty(cx, out, "count", tmp)) return nullptr;
    tmp = number_array(cx, numbers);
    if (!JS_SetProperty(cx, out, name, tmp)) return nullptr;
    return out;
}

// __probe.typedArray(v, t[, useStorage]): count and the elements read through
// the pointer as kind t. __probe.arrayBufferView(v): count and the bytes.
bool probe_typed_array(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Called as typedArray(v, t[, useStorage]), with t selecting the element type used to read the
    // data.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedValue v(cx, args.get(0));
    // A missing or non-integer t becomes -1, which matches no case in the element switch.
    int t = args.get(1).isInt32() ? args[1].toInt32() : -1;
    bool useStorage = args.get(2).isBoolean() && args[2].toBoolean();
    LogCapture log;
    // The markers are a count of -1 and a non-null dummy pointer, so nullData is true only when
    // the converter itself wrote null.
    int32_t count = -1;
    void* data = reinterpret_cast<void*>(1);
    std::vector<uint8_t> storage;
    // Storage is offered only when useStorage is true; otherwise null is passed.
    bool ok = JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, t, useStorage ? &storage : nullptr);
    std::vector<double> elements;
    if (ok && data) {
        // Copied out before anything else runs: the pointer may move with a collection.
        for (int32_t i = 0; i < count; ++i) {
            // t selects the element type: 0 int8, 1 uint8, 2 int16, 3 uint16, 4 int32, 5 uint32, 6
            // float. Any other t adds no elements.
            switch (t) {
            case 0: elements.push_back(static_cast<int8_t*>(data)[i]); break;
            case 1: elements.push_back(static_cast<uint8_t*>(data)[i]); break;
            case 2: elements.push_back(static_cast<int16_t*>(data)[i]); break;
            case 3: elements.push_back(static_cast<uint16_t*>(data)[i]); break;
            case 4: elements.push_back(static_cast<int32_t*>(data)[i]); break;
            case 5: elements.push_back(static_cast<uint32_t*>(data)[i]); break;
            case 6: elements.push_back(static_cast<float*>(data)[i]); break;
            default: break;
            }
        }
    }
    // True only when the converter used the offered storage and that storage is non-empty.
    bool pointsIntoStorage = useStorage && ok && data == storage.data() && !storage.empty();
    JS::RootedObject out(cx);
    // The result object is built while the converter's exception is set aside, then finish reports
    // that exception.
    if (!beside_pending(cx, [&] {
            out = counted(cx, count, "elements", elements);
            JS::RootedValue flag(cx, JS::BooleanValue(data == nullptr));
            if (!out || !JS_SetProperty(cx, out, "nullData", flag)) return false;
            flag.setBoolean(pointsIntoStorage);
            return JS_SetProperty(cx, out, "inStorage", flag);
        }))
        return false;
    JS::RootedValue outVal(cx, JS::ObjectValue(*out));
    return finish(cx, args, ok, outVal, log);
}

// Called as arrayBufferView(v). It reports the byte count and the bytes themselves.
bool probe_array_buffer_view(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedValue v(cx, args.get(0));
    LogCapture log;
    int32_t count = -1;
    void* data = nullptr;
    bool ok = JSB_get_arraybufferview_dataptr(cx, v, &count, &data);
    std::vector<double> bytes;
    if (ok && data)
        for (int32_t i = 0; i < count && i < 256; ++i) bytes.push_back(static_cast<uint8_t*>(data)[i]);
    JS::RootedObject out(cx);
    if (!beside_pending(cx, [&] {
            out = counted(cx, count, "bytes", bytes);
            return out != nullptr;
        }))
        return false;
    JS::RootedValue outVal(cx, JS::ObjectValue(*out));
    return finish(cx, args, ok, outVal, log);
}

// ---------------------------------------------------------------------------
// Handles. Test natives are fake addresses far above 4 GiB (never
// dereferenced), named by a small index.

const uintptr_t kFakeBase = uintptr_t(0x7F5A00000000ull);

// Spaces indices 16 apart above the base, so index 3 maps to the base plus 48.
void* fake_native(double index) { return reinterpret_cast<void*>(kFakeBase + uintptr_t(index) * 16); }

// Inverts fake_native. An address below the base gives -1, and the base plus 48 gives 3.
double index_of(void* p) {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    if (a < kFakeBase) return -1;
    return double((a - kFakeBase) / 16);
}

// Hands finalization to jsb_c_class_finalize, giving it only the object.
void probe_class_finalize(JS::GCContext*, JSObject* obj) { jsb_c_class_finalize(obj, nullptr, nullptr); }

// Finalize is the only hook set; all other class operations stay null.
const JSClassOps kProbeClassOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, probe_class_finalize,
                                   nullptr, nullptr, nullptr};
// The two classes differ only in name; register_conversion_probe_bindings gives each its own kind.
const JSClass kProbeBodyClass = {"ProbeBody", JSB_C_CLASS_FLAGS, &kProbeClassOps};
const JSClass kProbeShapeClass = {"ProbeShape", JSB_C_CLASS_FLAGS, &kProbeClassOps};

// __probe.handle(op, index|value):
//   "register" i: make fake native i live as a body; value: its handle number
//   "unregister" i: the native dies
//   "toJsval" i: handle_to_jsval of native i
//   "fromJsval" v: jsval_to_handle; value: the index of the native (or -1)
//   "wrap" i: c_class_to_jsval of native i as a body; "wrapShape" i: as a shape
//   "unwrap" v: jsval_to_c_class; value: [index, flags]
bool probe_handle(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Called as handle(op, index|value). The op names the action, and argument 1 is an index or a
    // script value.
    return probe_of_kind(cx, argc, vp, [&](const std::string& op, const JS::CallArgs& args, JS::HandleValue v,
                                           JS::RootedValue& out, bool& ok) {
        // Success is the default; only fromJsval, wrap and unwrap change it.
        ok = true;
        if (op == "register") {
            // The number jsb_handle_register returns is reported as the value.
            out = JS::Int32Value(jsb_handle_register(fake_native(arg_number(args, 1)), JSB_CP_KIND_BODY));
        } else if (op == "unregister") {
            // Nothing is returned, so value stays undefined.
            jsb_handle_unregister(fake_native(arg_number(args, 1)));
        } else if (op == "toJsval") {
            out = handle_to_jsval(cx, fake_native(arg_number(args, 1)));
        } else if (op == "fromJsval") {
            // Preset to a non-null dummy pointer, although any failure reports -1 regardless.
            void* p = reinterpret_cast<void*>(uintptr_t(0xdead));
            ok = jsval_to_handle(cx, v, &p);
            out = JS::NumberValue(ok ? index_of(p) : -1);
        } else if (op == "wrap" || op == "wrapShape") {
            const JSClass* cls = op == "wrap" ? &kProbeBodyClass : &kProbeShapeClass;
            out = c_class_to_jsval(cx, fake_native(arg_number(args, 1)), nullptr, cls);
            // Success here means an object came back.
            ok = out.isObject();
        } else if (op == "unwrap") {
            void* p = nullptr;
            jsb_c_class_record* rec = nullptr;
            ok = jsval_to_c_class(cx, v, &p, &rec);
            // Reports [index, flags], with -1 for the index on failure and for flags when no
            // record was returned. Example: wrapping native 3 and unwrapping it gives 3 as the
            // index.
            out = number_array(cx, {ok ? index_of(p) : -1, rec ? double(rec->flags) : -1});
        } else {
            return unknown(cx, "handle op", op);
        }
        return true;
    });
}

// The number after each function is its declared length.
const JSFunctionSpec kProbeFunctions[] = {
    JS_FN("number", probe_number, 2, 0),
    JS_FN("text", probe_text, 3, 0),
    JS_FN("read", probe_read, 2, 0),
    JS_FN("write", probe_write, 1, 0),
    JS_FN("value", probe_value, 2, 0),
    JS_FN("valueRoundTrip", probe_value_round_trip, 2, 0),
    JS_FN("writeValue", probe_write_value, 1, 0),
    JS_FN("typedArray", probe_typed_array, 2, 0),
    JS_FN("arrayBufferView", probe_array_buffer_view, 1, 0),
    JS_FN("handle", probe_handle, 2, 0),
    JS_FS_END};

} // namespace

// Registers both probe classes with their kinds, then defines the `__probe` object on the global.
void register_conversion_probe_bindings(JSContext* cx, JS::HandleObject global) {
    // The classes are registered before `__probe` exists, so they are known before any wrap call
    // can run.
    jsb_register_c_class(&kProbeBodyClass, JSB_CP_KIND_BODY);
    jsb_register_c_class(&kProbeShapeClass, JSB_CP_KIND_SHAPE);
    JS::RootedObject probe(cx, JS_NewPlainObject(cx));
    if (!probe || !JS_DefineFunctions(cx, probe, kProbeFunctions) ||
        !JS_DefineProperty(cx, global, "__probe", probe, 0)) {
        // A failure here does not stop startup: the exception is cleared and only a log line
        // remains.
        JS_ClearPendingException(cx);
        cocos2d::log("%s", "register_conversion_probe_bindings: cannot define __probe");
    }
}
