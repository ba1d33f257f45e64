#pragma once
// Conversions between script values and native values.
//
// Readers `jsval_to_<Type>(cx, value, out)` return true when the value was
// converted and *out written; unless said otherwise *out stays untouched on
// failure and nothing is reported (the calling binding reports its own
// "<function> : Error processing arguments"). An exception thrown by a
// script conversion (valueOf, toString, a getter) stays pending.
//
// Writers `<Type>_to_jsval(cx, native)` return a script value. A writer that
// makes an object returns it unrooted: root the result at once (assign it to
// a Rooted, a Handle's target or the call's rval) before anything that can
// collect garbage.
//
// Integers keep 32-bit semantics whatever the width of int, long, ssize_t and
// size_t on this machine, by the one rule under "Numbers" below.
#include <cmath>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "js_engine.h"
#include "base/CCValue.h"
#include "base/ccTypes.h"
#include "math/CCAffineTransform.h"
#include "math/CCGeometry.h"
#include "math/CCIntConversion.h"
#include "math/Mat4.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

struct jsb_c_class_record;

// ---------------------------------------------------------------------------
// Numbers
//
// A script number becomes a C++ integer by one rule, in the functions
// below: every reader here, the toolkit's argument conversions and the
// hand-written natives go through them, and nothing casts a script's double
// to an integer itself (a plain cast of a number outside the range is
// undefined behaviour).
//   signed (int, enumerations, ssize_t, long): truncated toward zero; a
//     number past the 32-bit range gives the nearest end: 2147483648, 1e10
//     and Infinity give 2147483647, -1e10 and -Infinity give -2147483648. A
//     length, count or index never changes sign. (short and char, a tint's
//     colour deltas, take the low bits of that 32-bit value.)
//   unsigned (GL enumerations and names, collision types, flags and masks):
//     a bit pattern, the low 32 bits of the number truncated toward zero to
//     64 bits (-1 and 4294967295 are the same mask, 2^32 gives 0; an
//     infinity or a magnitude of 2^63 or more gives 0).
//   16- and 8-bit unsigned (opacities, colour channels, GL flags): the low
//     bits of the number truncated toward zero (-1 gives 65535, an opacity
//     of 300 is 44); a number past the signed 32-bit range gives 0.
// The readers refuse NaN; a conversion that takes it anyway gets -2147483648
// by the signed rule (a font description's size, an element of an integer
// list) and 0 by the others. A few natives refuse a number past the range
// with their own message instead (an action's repeat count, a request's
// timeout or size limit), and a plain array handed in place of an Int32Array
// or Uint32Array converts each element as that typed array would store it.
namespace jsb {
inline int32_t int32_from_number(double d) { return cocos2d::clampToInt32(d, INT32_MIN); }
inline uint32_t uint32_from_number(double d) {
    if (std::isnan(d)) return 0;
    double t = std::trunc(d);
    if (!(t > -9223372036854775808.0 && t < 9223372036854775808.0)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(t)));
}
inline uint16_t uint16_from_number(double d) {
    double t = std::trunc(d);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) return 0;
    return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(t)));
}
} // namespace jsb

// NaN (undefined, text that is no number, ...) fails. Null gives 0, booleans
// 0/1. The signed rule: 1e10 gives 2147483647.
bool jsval_to_int32(JSContext* cx, JS::HandleValue vp, int32_t* ret);
bool jsval_to_int(JSContext* cx, JS::HandleValue vp, int* ret);
// The unsigned rule, as jsval_to_uint32 (-1 gives 4294967295).
bool jsval_to_uint(JSContext* cx, JS::HandleValue vp, unsigned int* ret);
// As jsval_to_int32, but a failure also writes 0.
bool jsval_to_ssize_t(JSContext* cx, JS::HandleValue vp, ssize_t* ret);
// The unsigned rule: -1 gives 4294967295, 2^32 gives 0.
bool jsval_to_uint32(JSContext* cx, JS::HandleValue vp, uint32_t* ret);
// The 16-bit rule (65536 gives 0, -1 gives 65535, 2^32 + 7 gives 0).
bool jsval_to_uint16(JSContext* cx, JS::HandleValue vp, uint16_t* ret);
bool jsval_to_ushort(JSContext* cx, JS::HandleValue vp, unsigned short* ret);
// Lengths and positions: a script integer's 32 bits read as unsigned; a
// script double by the jsval_to_uint32 rule (NaN fails); anything else fails.
bool jsval_to_size_t(JSContext* cx, JS::HandleValue vp, size_t* ret);

jsval int32_to_jsval(JSContext* cx, int32_t number);
jsval ssize_t_to_jsval(JSContext* cx, ssize_t number);
jsval long_to_jsval(JSContext* cx, long number);
// A script integer below 2^31, else a script double holding the unsigned value.
jsval uint32_to_jsval(JSContext* cx, uint32_t number);
jsval ushort_to_jsval(JSContext* cx, unsigned short number);

// ---------------------------------------------------------------------------
// Texts (UTF-8 natively, UTF-16 in scripts). A script string is taken only up
// to its first U+0000 character.

// The script string of a UTF-8 text (len in bytes, -1 for the whole
// zero-terminated text); null for a null pointer or text the converter
// refuses; the empty string for length 0.
jsval charptr_to_jsval(JSContext* cx, const char* str, int len);
jsval charptr_to_jsval(JSContext* cx, const char* str);
jsval string_to_jsval(JSContext* cx, const std::string& v);
// A script array of the strings, or null when no array could be made.
jsval string_list_to_jsval(JSContext* cx, const std::vector<std::string>& v);

// The value's text (ToString for values that are not strings): "undefined",
// "null", "0.5", ... Fails only when ToString throws.
bool jsval_to_string(JSContext* cx, JS::HandleValue v, std::string* ret);
// As jsval_to_string, for the engine's C-string parameters (paths, names,
// URLs, sources): also false, without an exception, when the text holds a
// U+0000, which the engine would take for its end.
bool jsval_to_c_string(JSContext* cx, JS::HandleValue v, std::string* ret);
// As jsval_to_string, the text held by an autoreleased engine string: valid
// until the engine drains its autorelease pool (the end of the frame), so use
// it within the calling native only. Reports its failures.
bool jsval_to_charptr(JSContext* cx, JS::HandleValue v, const char** ret);
// Append the elements of a script array. A wrong element kind is reported
// ("not supported type in array") and fails; what was appended stays.
bool jsval_to_string_list(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret);
bool jsval_to_int_vector(JSContext* cx, JS::HandleValue v, std::vector<int>* ret);

// A script string as UTF-8 for the length of one call. Never copied.
class JSUtf8String {
public:
    JSUtf8String() : buffer(nullptr) {}
    JSUtf8String(JSString* str, JSContext* cx = nullptr) : buffer(nullptr) { set(str, cx); }
    JSUtf8String(JS::HandleValue val, JSContext* cx) : buffer(nullptr) { set(val, cx); }
    ~JSUtf8String() { clear(); }
    JSUtf8String(const JSUtf8String&) = delete;
    JSUtf8String& operator=(const JSUtf8String&) = delete;

    // Frees what is held, then holds the string's text (the host's context
    // when cx is null); empty when the text cannot be converted.
    void set(JSString* str, JSContext* cx = nullptr);
    // A string value as above; any other value leaves the holder empty.
    void set(JS::HandleValue val, JSContext* cx);
    // The text, or "" when empty; never null.
    const char* get() const { return buffer ? buffer : ""; }

    char* buffer;

private:
    void clear() {
        delete[] buffer;
        buffer = nullptr;
    }
};

// ---------------------------------------------------------------------------
// Geometry, colours and fonts. Object forms are plain objects with the
// properties x, y / x, y, z / width, height / x, y, width, height / r, g, b(, a)
// / src, dst / x, y, z, timestamp / a, b, c, d, tx, ty. A reader needs an
// object (jsval_to_AffineTransform also wraps numbers, texts and booleans);
// a missing property reads as NaN (jsval_to_Vec3 refuses NaN, the colours a
// component that is present but no number). Writers
// make a new plain object whose properties cannot be deleted, or null.

bool jsval_to_Vec2(JSContext* cx, JS::HandleValue v, cocos2d::Vec2* ret);
bool jsval_to_point(JSContext* cx, JS::HandleValue v, cocos2d::Vec2* ret);
bool jsval_to_Vec3(JSContext* cx, JS::HandleValue v, cocos2d::Vec3* ret);
bool jsval_to_Size(JSContext* cx, JS::HandleValue v, cocos2d::Size* ret);
bool jsval_to_Rect(JSContext* cx, JS::HandleValue v, cocos2d::Rect* ret);
// Components truncated toward zero to 32 bits, low 8 bits kept (256 gives 0).
// A missing component gives 0 (NaN for Color4F); a component that is present
// but no number (NaN, a text that is none) fails. `alphaMissing`, when given,
// tells whether `a` was missing (such a colour draws nothing).
bool jsval_to_Color3B(JSContext* cx, JS::HandleValue v, cocos2d::Color3B* ret);
bool jsval_to_Color4B(JSContext* cx, JS::HandleValue v, cocos2d::Color4B* ret);
bool jsval_to_Color4B(JSContext* cx, JS::HandleValue v, cocos2d::Color4B* ret, bool* alphaMissing);
// Components 0..255 in script, divided by 255 natively.
bool jsval_to_Color4F(JSContext* cx, JS::HandleValue v, cocos2d::Color4F* ret);
bool jsval_to_Color4F(JSContext* cx, JS::HandleValue v, cocos2d::Color4F* ret, bool* alphaMissing);
// Factors truncated to 64 bits, low 32 bits kept (-1 gives 4294967295).
bool jsval_to_BlendFunc(JSContext* cx, JS::HandleValue v, cocos2d::BlendFunc* ret);
// Writes into an existing engine acceleration object.
bool jsval_to_Acceleration(JSContext* cx, JS::HandleValue v, cocos2d::Acceleration* ret);
bool jsval_to_AffineTransform(JSContext* cx, JS::HandleValue v, cocos2d::AffineTransform* ret);

// A record: a new plain object with the properties `names` (a static list,
// its address the record's identity), in order, enumerable and permanent,
// holding `values` (one for each name). It takes the layout of an object
// prepared once per list, global and VM, so its properties are not defined
// one by one. Null with an exception pending when it cannot be made.
JSObject* jsb_new_record(JSContext* cx, const char* const* names, JS::HandleValueArray values);

jsval Vec2_to_jsval(JSContext* cx, const cocos2d::Vec2& v);
jsval point_to_jsval(JSContext* cx, const cocos2d::Vec2& v);
jsval Vec3_to_jsval(JSContext* cx, const cocos2d::Vec3& v);
jsval Size_to_jsval(JSContext* cx, const cocos2d::Size& v);
jsval Rect_to_jsval(JSContext* cx, const cocos2d::Rect& v);
jsval Color3B_to_jsval(JSContext* cx, const cocos2d::Color3B& v);
jsval Color4B_to_jsval(JSContext* cx, const cocos2d::Color4B& v);
jsval Color4F_to_jsval(JSContext* cx, const cocos2d::Color4F& v);
jsval BlendFunc_to_jsval(JSContext* cx, const cocos2d::BlendFunc& v);
// Null for a null acceleration.
jsval Acceleration_to_jsval(JSContext* cx, cocos2d::Acceleration* v);
jsval AffineTransform_to_jsval(JSContext* cx, const cocos2d::AffineTransform& t);
jsval Mat4_to_AffineTransform_jsval(JSContext* cx, const cocos2d::Mat4& m);

// An array of exactly 16 numbers, element i being float i. Another length is
// reported ("array length error: %d, was expecting 16") and fails before
// anything is written; a non-number element is reported ("not supported type
// in matrix") and fails, the floats before it staying written.
bool jsval_to_Mat4(JSContext* cx, JS::HandleValue v, cocos2d::Mat4* ret);
// An array of point objects: on success *points is a new[] array the caller
// frees with delete[] (count 0 still gives an array); nothing on failure.
bool jsval_to_point_array(JSContext* cx, JS::HandleValue v, cocos2d::Vec2** points, int* numPoints);

// A font description: fontName, fontSize, textAlign, verticalAlign, fillStyle,
// boundingWidth/boundingHeight, shadowEnabled, shadowOffsetX/Y, shadowBlur,
// shadowOpacity, strokeEnabled, strokeStyle, lineWidth. The font's and the
// stroke's alpha are never touched. Fails when a getter or a conversion
// throws; null and undefined are reported ("Not a valid JS object").
bool jsval_to_FontDefinition(JSContext* cx, JS::HandleValue v, cocos2d::FontDefinition* ret);
jsval FontDefinition_to_jsval(JSContext* cx, const cocos2d::FontDefinition& t);

// ---------------------------------------------------------------------------
// Containers. Script numbers become double values; null and undefined (and
// values without a native form) are skipped. Index-like property names never
// reach a string-keyed map. Cyclic values, and values nested deeper than 64
// levels, are refused (the reader fails; what was added stays).

// Null for kinds without a script form; inside containers they are undefined.
jsval Value_to_jsval(JSContext* cx, const cocos2d::Value& v);
jsval ValueVector_to_jsval(JSContext* cx, const cocos2d::ValueVector& v);
jsval ValueMap_to_jsval(JSContext* cx, const cocos2d::ValueMap& v);
jsval ValueMapIntKey_to_jsval(JSContext* cx, const cocos2d::ValueMapIntKey& v);

// True (out unchanged for null and undefined) unless the value is refused.
bool jsval_to_Value(JSContext* cx, JS::HandleValue v, cocos2d::Value* ret);
// Appends the elements of a script array; anything else fails.
bool jsval_to_ValueVector(JSContext* cx, JS::HandleValue v, cocos2d::ValueVector* ret);
// Adds the properties of an object (existing keys keep their values); null
// and undefined add nothing and succeed; other values fail.
bool jsval_to_ValueMap(JSContext* cx, JS::HandleValue v, cocos2d::ValueMap* ret);
// As jsval_to_ValueMap, keyed by the integers whose decimal texts the
// property names are; other names are skipped.
bool jsval_to_ValueMapIntKey(JSContext* cx, JS::HandleValue v, cocos2d::ValueMapIntKey* ret);
// Appends the values of a run of (rooted) script values, e.g. a call's arguments.
bool jsvals_to_ValueVector(JSContext* cx, const JS::Value* argv, unsigned argc, cocos2d::ValueVector* ret);

// ---------------------------------------------------------------------------
// Typed arrays (GL bindings). The data pointer points into the script
// object's own memory. A collection may move a small typed array (its data
// lives inside the object), so the pointer is only good while nothing can
// collect garbage: take it last, right before the GL call that reads it, with
// no script call, allocation or other engine call in between.

// Any array buffer view: its data and length in bytes.
bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue vp, int32_t* count, void** data);
// A typed array of the expected kind t (0 Int8, 1 Uint8, 2 Int16, 3 Uint16,
// 4 Int32, 5 Uint32, 6 Float32; 7 Float64 and 8 Uint8Clamped are refused):
// its data and its length in elements. A plain script array is accepted for
// t 4, 5 and 6: its elements are converted (as the typed array of that kind
// would store them) into `storage` when given, else into an autoreleased
// buffer that lives until the end of the frame. An empty array gives count 0
// and a null pointer.
bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue vp, int32_t* count, void** data, int t,
                                     std::vector<uint8_t>* storage = nullptr);

// ---------------------------------------------------------------------------
// Physics handles. A handle's script integer is the id the physics registry
// gives the live native (never its address), so it round-trips on any
// pointer width; unknown, never-given and dead ids are refused.

// The native's id (0 for null or a native the registry does not know).
jsval handle_to_jsval(JSContext* cx, void* handle);
// The native of a live id, read as jsval_to_int32 reads; no report on failure.
bool jsval_to_handle(JSContext* cx, JS::HandleValue v, void** ret);
// The script object of the handle (made with the class and prototype, with a
// borrowed record, when none of its kind exists); null when none can be made.
jsval c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* klass);
jsval c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* klass,
                       const char* className);
// The handle (and record) of a physics object; anything else is reported
// ("Error converting jsval to object") and fails.
bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** out_native,
                      jsb_c_class_record** out_record = nullptr);
