// Conversions of points, sizes, rectangles, colours, blend functions,
// accelerations, transforms, matrices and font definitions.
#include "js_manual_conversions.h"
#include "js_manual_conversions_internal.h"

#include <cmath>
#include <memory>
#include <vector>

#include "ScriptingCore.h"
#include "js_roots.h"

using namespace jsb_conv;
using namespace cocos2d;

namespace {

// Reads the named properties of an object form, in order, then converts them
// to doubles in the same order (undefined gives NaN). False when the value is
// no object (unless any value may be wrapped), a getter throws or ToNumber
// throws.
// `missing`, when given, gets bit i set for each property i that reads as
// undefined (absent, or set to undefined).
template <size_t N>
bool read_form(JSContext* cx, JS::HandleValue v, const char* const (&names)[N], double (&out)[N],
               bool wrapPrimitives = false, uint32_t* missing = nullptr) {
    if (!wrapPrimitives && !v.isObject()) return false;
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj) || !obj) return false;
    JS::RootedValueVector values(cx);
    if (!values.resize(N)) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (!JS_GetProperty(cx, obj, names[i], values[i])) return false;
    }
    if (missing) {
        *missing = 0;
        for (size_t i = 0; i < N; ++i) {
            if (values[i].isUndefined()) *missing |= 1u << i;
        }
    }
    for (size_t i = 0; i < N; ++i) {
        if (!to_double(cx, values[i], &out[i])) return false;
    }
    return true;
}

// Result objects are made from a prepared object per form, global and VM:
// a new plain object takes the prepared one's shape (its property names, order
// and attributes) in one step and gets its values written into its slots,
// rather than defining each property by name. The prepared objects are traced
// by a tracer of their own (they are not script roots) and go with their VM.
struct PreparedForm {
    const char* const* names = nullptr;
    JS::Heap<JSObject*> object;
    JS::Heap<JSObject*> global;
};
constexpr size_t kPreparedForms = 32;
PreparedForm g_prepared[kPreparedForms];
JSContext* g_preparedContext = nullptr;
unsigned g_preparedGeneration = 0;

void tracePrepared(JSTracer* trc, void*) {
    for (PreparedForm& f : g_prepared) {
        JS::TraceEdge(trc, &f.object, "prepared result form");
        JS::TraceEdge(trc, &f.global, "prepared result form global");
    }
}

void forgetPrepared() {
    for (PreparedForm& f : g_prepared) {
        f.names = nullptr;
        f.object = nullptr;
        f.global = nullptr;
    }
    if (g_preparedContext) JS_RemoveExtraGCRootsTracer(g_preparedContext, tracePrepared, nullptr);
    g_preparedContext = nullptr;
}

// The prepared object of a form of `count` names for the current global,
// made on first use; null when none can be used (the form then is written
// property by property).
JSObject* prepared_form(JSContext* cx, const char* const* names, size_t count) {
    // The form found last: a getter called in a loop finds it again without
    // the search below.
    static PreparedForm* last = nullptr;
    JSObject* global = JS::CurrentGlobalOrNull(cx);
    if (last && last->names == names && last->global.unbarrieredGet() == global && g_preparedContext == cx &&
        g_preparedGeneration == js_roots_generation())
        return last->object;
    if (g_preparedContext != cx || g_preparedGeneration != js_roots_generation()) {
        // A new VM: the old one's objects went with it.
        if (g_preparedContext && g_preparedGeneration != js_roots_generation()) {
            for (PreparedForm& f : g_prepared) {
                js_heap_forget(f.object);
                js_heap_forget(f.global);
                f.names = nullptr;
            }
            g_preparedContext = nullptr;
        }
        if (!ScriptingCore::hasInstance() || ScriptingCore::getInstance()->context != cx) return nullptr;
        if (!g_preparedContext) {
            JS_AddExtraGCRootsTracer(cx, tracePrepared, nullptr);
            ScriptingCore::getInstance()->addTeardownHook("prepared result forms", forgetPrepared);
        }
        g_preparedContext = cx;
        g_preparedGeneration = js_roots_generation();
    }
    PreparedForm* free = nullptr;
    for (PreparedForm& f : g_prepared) {
        if (f.names == names && f.global.unbarrieredGet() == global) {
            last = &f;
            return f.object;
        }
        if (!f.names && !free) free = &f;
    }
    if (!free || !global) return nullptr;
    free->names = names;
    free->global = global;
    // The form's properties hold 1..count; their slots must read back in
    // order, or plain objects are laid out otherwise and the form stays
    // unprepared (null: written property by property).
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        JS::RootedValue v(cx, JS::Int32Value(int32_t(i + 1)));
        if (!JS_DefineProperty(cx, obj, names[i], v, JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            JS_ClearPendingException(cx);
            return nullptr;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (JS::GetReservedSlot(obj, i) != JS::Int32Value(int32_t(i + 1))) return nullptr;
    }
    free->object = obj;
    return obj;
}

// A plain object with the properties, in order, enumerable and permanent;
// null when the object or any property cannot be made.
template <size_t N>
jsval write_form(JSContext* cx, const char* const (&names)[N], const JS::Value (&values)[N]) {
    JSObject* obj = jsb_new_record(cx, names, JS::HandleValueArray::fromMarkedLocation(N, values));
    if (obj) return JS::ObjectValue(*obj);
    JS_ClearPendingException(cx);
    return JS::NullValue();
}

// A reader of an object form: the numbers read, then `assign` sets the
// result's fields from them.
template <size_t N, class Assign>
bool read_form_into(JSContext* cx, JS::HandleValue v, const char* const (&names)[N], Assign&& assign) {
    double d[N];
    if (!read_form(cx, v, names, d)) return false;
    assign(d);
    return true;
}

// A colour's components. A missing one (undefined) reads as NaN, which the
// byte readers turn into 0; any other value that is no number (NaN, a text
// that is none) is refused, as the integer rule refuses NaN, rather than
// becoming a channel of 0 that nobody asked for. `missing` as for read_form.
template <size_t N>
bool read_colour(JSContext* cx, JS::HandleValue v, const char* const (&names)[N], double (&out)[N],
                 uint32_t* missing) {
    if (!read_form(cx, v, names, out, false, missing)) return false;
    for (size_t i = 0; i < N; ++i) {
        if (std::isnan(out[i]) && !(*missing & (1u << i))) return false;
    }
    return true;
}

// A colour channel by the 16-bit rule's low 8 bits (300 gives 44).
inline uint8_t to_byte(double d) { return static_cast<uint8_t>(jsb::uint16_from_number(d) & 0xFFu); }

const char* const kPointNames[] = {"x", "y"};
const char* const kVec3Names[] = {"x", "y", "z"};
const char* const kSizeNames[] = {"width", "height"};
const char* const kRectNames[] = {"x", "y", "width", "height"};
const char* const kColor3Names[] = {"r", "g", "b"};
const char* const kColor4Names[] = {"r", "g", "b", "a"};
const char* const kBlendNames[] = {"src", "dst"};
const char* const kAccelNames[] = {"x", "y", "z", "timestamp"};
const char* const kAffineNames[] = {"a", "b", "c", "d", "tx", "ty"};

} // namespace

JSObject* jsb_new_record(JSContext* cx, const char* const* names, JS::HandleValueArray values) {
    const size_t count = values.length();
    if (JSObject* prepared = prepared_form(cx, names, count)) {
        JS::RootedObject from(cx, prepared);
        JS::RootedObject obj(cx, JS_NewPlainObject(cx));
        if (obj && JS_InitializePropertiesFromCompatibleNativeObject(cx, obj, from)) {
            // Slots in property order (checked when the form was prepared).
            for (size_t i = 0; i < count; ++i) JS::SetReservedSlot(obj, i, values[i]);
            return obj;
        }
        JS_ClearPendingException(cx);
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        if (!JS_DefineProperty(cx, obj, names[i], values[i], JSPROP_ENUMERATE | JSPROP_PERMANENT)) return nullptr;
    }
    return obj;
}

// ---------------------------------------------------------------------------
// Readers

bool jsval_to_Vec2(JSContext* cx, JS::HandleValue v, Vec2* ret) {
    return read_form_into(cx, v, kPointNames, [ret](const double* d) {
        ret->x = static_cast<float>(d[0]);
        ret->y = static_cast<float>(d[1]);
    });
}

bool jsval_to_point(JSContext* cx, JS::HandleValue v, Vec2* ret) { return jsval_to_Vec2(cx, v, ret); }

bool jsval_to_Vec3(JSContext* cx, JS::HandleValue v, Vec3* ret) {
    double d[3];
    if (!read_form(cx, v, kVec3Names, d)) return false;
    if (std::isnan(d[0]) || std::isnan(d[1]) || std::isnan(d[2])) return false;
    ret->x = static_cast<float>(d[0]);
    ret->y = static_cast<float>(d[1]);
    ret->z = static_cast<float>(d[2]);
    return true;
}

bool jsval_to_Size(JSContext* cx, JS::HandleValue v, Size* ret) {
    return read_form_into(cx, v, kSizeNames, [ret](const double* d) {
        ret->width = static_cast<float>(d[0]);
        ret->height = static_cast<float>(d[1]);
    });
}

bool jsval_to_Rect(JSContext* cx, JS::HandleValue v, Rect* ret) {
    return read_form_into(cx, v, kRectNames, [ret](const double* d) {
        ret->origin.x = static_cast<float>(d[0]);
        ret->origin.y = static_cast<float>(d[1]);
        ret->size.width = static_cast<float>(d[2]);
        ret->size.height = static_cast<float>(d[3]);
    });
}

bool jsval_to_Color3B(JSContext* cx, JS::HandleValue v, Color3B* ret) {
    double d[3];
    uint32_t missing = 0;
    if (!read_colour(cx, v, kColor3Names, d, &missing)) return false;
    ret->r = to_byte(d[0]);
    ret->g = to_byte(d[1]);
    ret->b = to_byte(d[2]);
    return true;
}

bool jsval_to_Color4B(JSContext* cx, JS::HandleValue v, Color4B* ret, bool* alphaMissing) {
    double d[4];
    uint32_t missing = 0;
    if (!read_colour(cx, v, kColor4Names, d, &missing)) return false;
    ret->r = to_byte(d[0]);
    ret->g = to_byte(d[1]);
    ret->b = to_byte(d[2]);
    ret->a = to_byte(d[3]);
    if (alphaMissing) *alphaMissing = (missing & 8u) != 0;
    return true;
}

bool jsval_to_Color4B(JSContext* cx, JS::HandleValue v, Color4B* ret) { return jsval_to_Color4B(cx, v, ret, nullptr); }

bool jsval_to_Color4F(JSContext* cx, JS::HandleValue v, Color4F* ret, bool* alphaMissing) {
    double d[4];
    uint32_t missing = 0;
    if (!read_colour(cx, v, kColor4Names, d, &missing)) return false;
    ret->r = static_cast<float>(d[0]) / 255.0f;
    ret->g = static_cast<float>(d[1]) / 255.0f;
    ret->b = static_cast<float>(d[2]) / 255.0f;
    ret->a = static_cast<float>(d[3]) / 255.0f;
    if (alphaMissing) *alphaMissing = (missing & 8u) != 0;
    return true;
}

bool jsval_to_Color4F(JSContext* cx, JS::HandleValue v, Color4F* ret) { return jsval_to_Color4F(cx, v, ret, nullptr); }

bool jsval_to_BlendFunc(JSContext* cx, JS::HandleValue v, BlendFunc* ret) {
    return read_form_into(cx, v, kBlendNames, [ret](const double* d) {
        ret->src = jsb::uint32_from_number(d[0]);
        ret->dst = jsb::uint32_from_number(d[1]);
    });
}

bool jsval_to_Acceleration(JSContext* cx, JS::HandleValue v, Acceleration* ret) {
    return read_form_into(cx, v, kAccelNames, [ret](const double* d) {
        ret->x = d[0];
        ret->y = d[1];
        ret->z = d[2];
        ret->timestamp = d[3];
    });
}

bool jsval_to_AffineTransform(JSContext* cx, JS::HandleValue v, AffineTransform* ret) {
    double d[6];
    // Numbers, texts and booleans are wrapped into objects (their properties
    // are then all missing); null and undefined give no object.
    if (!read_form(cx, v, kAffineNames, d, true)) return false;
    *ret = __CCAffineTransformMake(static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]),
                                   static_cast<float>(d[3]), static_cast<float>(d[4]), static_cast<float>(d[5]));
    return true;
}

// ---------------------------------------------------------------------------
// Writers

jsval Vec2_to_jsval(JSContext* cx, const Vec2& v) {
    const JS::Value values[] = {double_value(v.x), double_value(v.y)};
    return write_form(cx, kPointNames, values);
}

jsval point_to_jsval(JSContext* cx, const Vec2& v) { return Vec2_to_jsval(cx, v); }

jsval Vec3_to_jsval(JSContext* cx, const Vec3& v) {
    const JS::Value values[] = {double_value(v.x), double_value(v.y), double_value(v.z)};
    return write_form(cx, kVec3Names, values);
}

jsval Size_to_jsval(JSContext* cx, const Size& v) {
    const JS::Value values[] = {double_value(v.width), double_value(v.height)};
    return write_form(cx, kSizeNames, values);
}

jsval Rect_to_jsval(JSContext* cx, const Rect& v) {
    const JS::Value values[] = {double_value(v.origin.x), double_value(v.origin.y), double_value(v.size.width),
                                double_value(v.size.height)};
    return write_form(cx, kRectNames, values);
}

jsval Color3B_to_jsval(JSContext* cx, const Color3B& v) {
    const JS::Value values[] = {JS::Int32Value(v.r), JS::Int32Value(v.g), JS::Int32Value(v.b)};
    return write_form(cx, kColor3Names, values);
}

jsval Color4B_to_jsval(JSContext* cx, const Color4B& v) {
    const JS::Value values[] = {JS::Int32Value(v.r), JS::Int32Value(v.g), JS::Int32Value(v.b), JS::Int32Value(v.a)};
    return write_form(cx, kColor4Names, values);
}

jsval Color4F_to_jsval(JSContext* cx, const Color4F& v) {
    const JS::Value values[] = {JS::Int32Value(jsb::int32_from_number(v.r * 255.0f)),
                                JS::Int32Value(jsb::int32_from_number(v.g * 255.0f)),
                                JS::Int32Value(jsb::int32_from_number(v.b * 255.0f)),
                                JS::Int32Value(jsb::int32_from_number(v.a * 255.0f))};
    return write_form(cx, kColor4Names, values);
}

jsval BlendFunc_to_jsval(JSContext* cx, const BlendFunc& v) {
    const JS::Value values[] = {uint32_to_jsval(cx, v.src), uint32_to_jsval(cx, v.dst)};
    return write_form(cx, kBlendNames, values);
}

jsval Acceleration_to_jsval(JSContext* cx, Acceleration* v) {
    if (!v) return JS::NullValue();
    const JS::Value values[] = {double_value(v->x), double_value(v->y), double_value(v->z),
                                double_value(v->timestamp)};
    // A context outside every realm makes the object in the host's global.
    if (!JS::GetCurrentRealmOrNull(cx)) {
        if (!ScriptingCore::hasInstance()) return JS::NullValue();
        ScriptingCore* sc = ScriptingCore::getInstance();
        if (sc->context != cx || !sc->globalObject) return JS::NullValue();
        JS::RootedObject global(cx, sc->globalObject);
        JSAutoRealm ar(cx, global);
        return write_form(cx, kAccelNames, values);
    }
    return write_form(cx, kAccelNames, values);
}

jsval AffineTransform_to_jsval(JSContext* cx, const AffineTransform& t) {
    const JS::Value values[] = {double_value(t.a), double_value(t.b),  double_value(t.c),
                                double_value(t.d), double_value(t.tx), double_value(t.ty)};
    return write_form(cx, kAffineNames, values);
}

jsval Mat4_to_AffineTransform_jsval(JSContext* cx, const Mat4& m) {
    return AffineTransform_to_jsval(cx, GLToCGAffine(m.m));
}

// ---------------------------------------------------------------------------
// Matrices and point arrays

bool jsval_to_Mat4(JSContext* cx, JS::HandleValue v, Mat4* ret) {
    JS::RootedObject array(cx);
    if (!array_object(cx, v, &array)) return false;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    if (length != 16) {
        // A matrix is exactly 16 numbers: a shorter array would leave a
        // half-written matrix and a longer one does not fit.
        JS_ReportErrorUTF8(cx, "array length error: %u, was expecting 16", length);
        return false;
    }
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < 16; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) {
            if (!clear_for_skip(cx)) return false;
            continue;  // float i keeps its value
        }
        if (!element.isNumber()) {
            JS_ReportErrorUTF8(cx, "%s", "not supported type in matrix");
            return false;
        }
        ret->m[i] = static_cast<float>(element.toNumber());
    }
    return true;
}

bool jsval_to_point_array(JSContext* cx, JS::HandleValue v, Vec2** points, int* numPoints) {
    JS::RootedObject array(cx);
    if (!array_object(cx, v, &array)) return false;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    if (length > static_cast<uint32_t>(INT32_MAX)) return false;
    // Collected as they convert, so that a huge declared length with holes
    // fails at its first hole instead of allocating for every index.
    std::vector<Vec2> collected;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) {
            if (!clear_for_skip(cx)) return false;
            element.setUndefined();
        }
        Vec2 p;
        if (!jsval_to_point(cx, element, &p)) return false;
        collected.push_back(p);
    }
    Vec2* out = new (std::nothrow) Vec2[collected.empty() ? 1 : collected.size()];
    if (!out) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    for (size_t i = 0; i < collected.size(); ++i) out[i] = collected[i];
    *points = out;
    *numPoints = static_cast<int>(collected.size());
    return true;
}

// ---------------------------------------------------------------------------
// Font definitions

namespace {

// Presence on the object or its prototypes; *has false when absent.
bool has_property(JSContext* cx, JS::HandleObject obj, const char* name, bool* has) {
    return JS_HasProperty(cx, obj, name, has);
}

bool get_number(JSContext* cx, JS::HandleObject obj, const char* name, double* out) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, obj, name, &v)) return false;
    return JS::ToNumber(cx, v, out);
}

// The colour of a fillStyle/strokeStyle value: its r, g, b as the Color3B
// form reads them (a missing one gives 0). Null and undefined leave the
// colour as it was.
bool read_style_colour(JSContext* cx, JS::HandleValue v, Color3B* colour) {
    if (v.isNullOrUndefined()) return true;
    JS::RootedObject style(cx);
    if (!JS_ValueToObject(cx, v, &style) || !style) return false;
    double d[3];
    for (int i = 0; i < 3; ++i) {
        if (!get_number(cx, style, kColor3Names[i], &d[i])) return false;
    }
    colour->r = to_byte(d[0]);
    colour->g = to_byte(d[1]);
    colour->b = to_byte(d[2]);
    return true;
}

} // namespace

bool jsval_to_FontDefinition(JSContext* cx, JS::HandleValue v, FontDefinition* out) {
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj)) return false;
    if (!obj) {
        report(cx, "jsval_to_FontDefinition", __LINE__, "Not a valid JS object");
        return false;
    }

    out->_shadow._shadowEnabled = false;
    out->_stroke._strokeEnabled = false;
    out->_fontFillColor = Color3B::WHITE;

    JS::RootedValue value(cx);
    bool has = false;

    // fontName: a non-empty string, else "Arial".
    if (!JS_GetProperty(cx, obj, "fontName", &value)) return false;
    std::string name;
    if (value.isString()) string_to_utf8(cx, value.toString(), &name);
    out->_fontName = name.empty() ? "Arial" : name;

    double d = 0;
    if (!has_property(cx, obj, "fontSize", &has)) return false;
    if (has) {
        if (!get_number(cx, obj, "fontSize", &d)) return false;
        out->_fontSize = jsb::int32_from_number(d);
    } else {
        out->_fontSize = 32;
    }

    if (!has_property(cx, obj, "textAlign", &has)) return false;
    int32_t align = 0;
    if (has) {
        if (!get_number(cx, obj, "textAlign", &d)) return false;
        align = jsb::int32_from_number(d);
    }
    out->_alignment = static_cast<TextHAlignment>(align);

    if (!has_property(cx, obj, "verticalAlign", &has)) return false;
    align = 0;
    if (has) {
        if (!get_number(cx, obj, "verticalAlign", &d)) return false;
        align = jsb::int32_from_number(d);
    }
    out->_vertAlignment = static_cast<TextVAlignment>(align);

    if (!has_property(cx, obj, "fillStyle", &has)) return false;
    if (has) {
        if (!JS_GetProperty(cx, obj, "fillStyle", &value)) return false;
        if (!read_style_colour(cx, value, &out->_fontFillColor)) return false;
    }

    bool hasWidth = false, hasHeight = false;
    if (!has_property(cx, obj, "boundingWidth", &hasWidth)) return false;
    if (!has_property(cx, obj, "boundingHeight", &hasHeight)) return false;
    if (hasWidth && hasHeight) {
        double w = 0, h = 0;
        if (!get_number(cx, obj, "boundingWidth", &w)) return false;
        if (!get_number(cx, obj, "boundingHeight", &h)) return false;
        out->_dimensions = Size(static_cast<float>(w), static_cast<float>(h));
    }

    if (!has_property(cx, obj, "shadowEnabled", &has)) return false;
    if (has) {
        if (!JS_GetProperty(cx, obj, "shadowEnabled", &value)) return false;
        out->_shadow._shadowEnabled = JS::ToBoolean(value);
        if (out->_shadow._shadowEnabled) {
            out->_shadow._shadowOffset = Size(5, 5);
            out->_shadow._shadowBlur = 1;
            out->_shadow._shadowOpacity = 1;
            bool hasX = false, hasY = false;
            if (!has_property(cx, obj, "shadowOffsetX", &hasX)) return false;
            if (!has_property(cx, obj, "shadowOffsetY", &hasY)) return false;
            if (hasX && hasY) {
                double x = 0, y = 0;
                if (!get_number(cx, obj, "shadowOffsetX", &x)) return false;
                if (!get_number(cx, obj, "shadowOffsetY", &y)) return false;
                out->_shadow._shadowOffset = Size(static_cast<float>(x), static_cast<float>(y));
            }
            if (!has_property(cx, obj, "shadowBlur", &has)) return false;
            if (has) {
                if (!get_number(cx, obj, "shadowBlur", &d)) return false;
                out->_shadow._shadowBlur = static_cast<float>(d);
            }
            if (!has_property(cx, obj, "shadowOpacity", &has)) return false;
            if (has) {
                if (!get_number(cx, obj, "shadowOpacity", &d)) return false;
                out->_shadow._shadowOpacity = static_cast<float>(d);
            }
        }
    }

    if (!has_property(cx, obj, "strokeEnabled", &has)) return false;
    if (has) {
        if (!JS_GetProperty(cx, obj, "strokeEnabled", &value)) return false;
        out->_stroke._strokeEnabled = JS::ToBoolean(value);
        if (out->_stroke._strokeEnabled) {
            out->_stroke._strokeSize = 1;
            out->_stroke._strokeColor = Color3B::BLUE;
            if (!has_property(cx, obj, "strokeStyle", &has)) return false;
            if (has) {
                if (!JS_GetProperty(cx, obj, "strokeStyle", &value)) return false;
                if (!read_style_colour(cx, value, &out->_stroke._strokeColor)) return false;
            }
            if (!has_property(cx, obj, "lineWidth", &has)) return false;
            if (has) {
                if (!get_number(cx, obj, "lineWidth", &d)) return false;
                out->_stroke._strokeSize = static_cast<float>(d);
            }
        }
    }
    return true;
}

jsval FontDefinition_to_jsval(JSContext* cx, const FontDefinition& t) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    bool ok = true;
    JS::RootedValue value(cx);
    auto define = [&](const char* name, const JS::Value& v) {
        value = v;
        if (!JS_DefineProperty(cx, obj, name, value, JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            JS_ClearPendingException(cx);
            ok = false;
        }
    };
    define("fontName", charptr_to_jsval(cx, t._fontName.data(), static_cast<int>(t._fontName.size())));
    define("fontSize", JS::Int32Value(t._fontSize));
    define("textAlign", JS::Int32Value(static_cast<int32_t>(t._alignment)));
    define("verticalAlign", JS::Int32Value(static_cast<int32_t>(t._vertAlignment)));
    define("fillStyle", Color3B_to_jsval(cx, t._fontFillColor));
    define("boundingWidth", double_value(t._dimensions.width));
    define("boundingHeight", double_value(t._dimensions.height));
    define("shadowEnabled", JS::BooleanValue(t._shadow._shadowEnabled));
    define("shadowOffsetX", double_value(t._shadow._shadowOffset.width));
    define("shadowOffsetY", double_value(t._shadow._shadowOffset.height));
    define("shadowBlur", double_value(t._shadow._shadowBlur));
    define("shadowOpacity", double_value(t._shadow._shadowOpacity));
    define("strokeEnabled", JS::BooleanValue(t._stroke._strokeEnabled));
    define("strokeStyle", Color3B_to_jsval(cx, t._stroke._strokeColor));
    define("lineWidth", double_value(t._stroke._strokeSize));
    if (!ok) return JS::NullValue();
    return JS::ObjectValue(*obj);
}
