// Typed-array data pointers for the GL bindings, and physics handles.
#include "js_manual_conversions.h"
#include "js_manual_conversions_internal.h"

#include <cstring>
#include <limits>
#include <vector>

#include <js/ScalarType.h>

#include "base/CCRef.h"
#include "js_bindings_chipmunk_registration.h"

using namespace jsb_conv;

// ---------------------------------------------------------------------------
// Typed arrays

namespace {

// The converted elements of a plain script array when the caller gave no
// storage: an autoreleased engine object, alive until the engine drains its
// pool at the end of the frame.
class ConvertedElements : public cocos2d::Ref {
public:
    // The converted elements, four bytes each; the data pointer handed back points into this
    // vector, so it is good only while the holder lives and the vector is left unchanged.
    std::vector<uint8_t> bytes;
};

// The largest count an int32_t result can carry; sizes above it are refused, so that no size wraps
// negative when it is cast.
const int32_t kMaxCount = std::numeric_limits<int32_t>::max();

} // namespace

// Gives the bytes of any ArrayBufferView with no copy: *count is its length in bytes, not in
// elements, and *data points into the view's own storage. The no-GC guard ends when the function
// returns, so the caller must use the pointer before anything can run a collection.
bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue vp, int32_t* count, void** data) {
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, vp, &obj) || !obj) {
        report(cx, "JSB_get_arraybufferview_dataptr", __LINE__, "Error converting value to object");
        return false;
    }
    if (!JS_IsArrayBufferViewObject(obj)) {
        report(cx, "JSB_get_arraybufferview_dataptr", __LINE__, "Not an ArrayBufferView object");
        return false;
    }
    // Checked before the cast below: a 3 GB view is refused here instead of becoming a negative
    // count.
    size_t bytes = JS_GetArrayBufferViewByteLength(obj);
    if (bytes > static_cast<size_t>(kMaxCount)) {
        report(cx, "JSB_get_arraybufferview_dataptr", __LINE__, "ArrayBufferView too large");
        return false;
    }
    bool isShared = false;
    JS::AutoCheckCannotGC nogc;
    *data = JS_GetArrayBufferViewData(obj, &isShared, nogc);
    *count = static_cast<int32_t>(bytes);
    return true;
}

// Takes one of two paths. A typed array whose type matches the code t is passed through by
// pointer, and *count is then in elements. A plain array is converted element by element into
// 4-byte values, for codes 4, 5 and 6 only. The result goes into *storage when one is given, or
// else into an autoreleased holder.
bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue vp, int32_t* count, void** data, int t,
                                     std::vector<uint8_t>* storage) {
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, vp, &obj) || !obj) {
        report(cx, "JSB_jsval_typedarray_to_dataptr", __LINE__, "Error converting value to object");
        return false;
    }

    if (JS_IsTypedArrayObject(obj)) {
        size_t length = JS_GetTypedArrayLength(obj);
        if (length > static_cast<size_t>(kMaxCount)) {
            report(cx, "JSB_jsval_typedarray_to_dataptr", __LINE__, "TypedArray too large");
            return false;
        }
        *count = static_cast<int32_t>(length);
        // A typed array of any other kind fails here, even one whose elements have the same size.
        int type = static_cast<int>(JS_GetArrayBufferViewType(obj));
        if (type != t) {
            report(cx, "JSB_jsval_typedarray_to_dataptr", __LINE__, "TypedArray type different than expected type");
            return false;
        }
        // Any code past 6 is refused, even when the array's type matched it.
        switch (t) {
        case 0: case 1:  // Int8, Uint8
        case 2: case 3:  // Int16, Uint16
        case 4: case 5:  // Int32, Uint32
        case 6: {        // Float32
            bool isShared = false;
            JS::AutoCheckCannotGC nogc;
            *data = JS_GetArrayBufferViewData(obj, &isShared, nogc);
            return true;
        }
        default:
            report(cx, "JSB_jsval_typedarray_to_dataptr", __LINE__, "Unsupported typedarray type");
            return false;
        }
    }

    bool isArray = false;
    if (!JS::IsArrayObject(cx, obj, &isArray)) return false;
    if (!isArray) {
        report(cx, "JSB_jsval_typedarray_to_dataptr", __LINE__, "Object shall be a TypedArray or Sequence");
        return false;
    }
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, obj, &length)) return false;
    // An empty array succeeds with a null pointer before the type code is checked, so an empty
    // array passes for any t.
    if (length == 0) {
        *count = 0;
        *data = nullptr;
        return true;
    }
    // Only 4-byte kinds are built from plain arrays, which matches the fixed 4-byte raw buffer
    // below.
    if (t != 4 && t != 5 && t != 6) {
        report(cx, "JSB_jsval_typedarray_to_dataptr", __LINE__, "Unsupported typedarray type");
        return false;
    }
    // Keeps the byte total, length times 4, within int32_t: a length of 600,000,000 is refused,
    // because 536,870,911 is the largest allowed.
    if (length > static_cast<uint32_t>(kMaxCount) / 4) {
        report(cx, "JSB_jsval_typedarray_to_dataptr", __LINE__, "TypedArray too large");
        return false;
    }
    // Elements convert as a typed array of the kind would store them.
    std::vector<uint8_t> converted;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        // A getter or conversion that throws ends the whole call with its exception pending.
        // Unlike the point-array reader, this loop skips no element.
        if (!JS_GetElement(cx, obj, i, &element)) return false;
        // Each value's bytes are copied in native byte order, as a typed array of that kind would
        // hold them.
        uint8_t raw[4];
        if (t == 4) {
            int32_t n;
            if (!JS::ToInt32(cx, element, &n)) return false;
            std::memcpy(raw, &n, 4);
        } else if (t == 5) {
            uint32_t n;
            if (!JS::ToUint32(cx, element, &n)) return false;
            std::memcpy(raw, &n, 4);
        } else {
            double d;
            if (!JS::ToNumber(cx, element, &d)) return false;
            float f = static_cast<float>(d);
            std::memcpy(raw, &f, 4);
        }
        converted.insert(converted.end(), raw, raw + 4);
    }
    // With caller storage, the pointer lasts as long as that vector is left untouched. Without it,
    // the holder keeps the bytes until the engine drains its pool at the end of the frame.
    if (storage) {
        *storage = std::move(converted);
        *data = storage->data();
    } else {
        ConvertedElements* holder = new ConvertedElements();
        holder->bytes = std::move(converted);
        holder->autorelease();
        *data = holder->bytes.data();
    }
    *count = static_cast<int32_t>(length);
    return true;
}

// ---------------------------------------------------------------------------
// Physics handles. Scripts never see addresses: a handle's script integer is
// the id the physics registry gave the live native.

jsval handle_to_jsval(JSContext* cx, void* handle) { return JS::Int32Value(jsb_handle_id(handle)); }

// The script integer goes through the registry lookup and never becomes a pointer on its own; a
// handle of any kind is accepted.
bool jsval_to_handle(JSContext* cx, JS::HandleValue v, void** ret) {
    int32_t id;
    if (!jsval_to_int32(cx, v, &id)) return false;
    // Unknown, dead and never-given ids are refused, never dereferenced.
    return jsb_handle_for_id(id, JSB_CP_KIND_ANY, ret);
}

// Reuses the object already found for this address when its kind agrees, where JSB_CP_KIND_ANY on
// either side counts as agreeing. Otherwise it makes a new object of klass, registers the address
// under the class's kind and maps the address to the new object.
jsval c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* klass) {
    jsb_cp_registry_attach(cx);
    uint32_t kind = jsb_kind_of_c_class(klass);
    if (JSObject* found = jsb_object_for_handle(handle)) {
        // An object made for a native of another kind at the same address
        // (a dead native's place taken by a new one) is not this native's.
        jsb_c_class_record* rec = jsb_get_c_class_record(found);
        if (rec && (kind == JSB_CP_KIND_ANY || rec->kind == JSB_CP_KIND_ANY || rec->kind == kind))
            return JS::ObjectValue(*found);
    }
    // A class that is not a C class gives null without any object being made.
    if (!jsb_is_c_class(klass)) return JS::NullValue();
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, klass, proto));
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    // A null handle still gets an object, but it is not registered.
    if (handle) jsb_handle_register(handle, kind);
    jsb_set_c_class_record(obj, handle, JSB_C_FLAG_BORROWED);
    jsb_map_handle_to_object(obj, handle);
    return JS::ObjectValue(*obj);
}

// The trailing name is ignored; the result is the same as from the four-argument form.
jsval c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* klass, const char*) {
    return c_class_to_jsval(cx, handle, proto, klass);
}

bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** out_native, jsb_c_class_record** out_record) {
    JS::RootedObject obj(cx);
    jsb_c_class_record* rec = nullptr;
    // A failed object conversion does not return at once: it falls through to the same report as a
    // missing record, and that report raises a script error only if nothing is pending.
    if (JS_ValueToObject(cx, v, &obj) && obj) rec = jsb_get_c_class_record(obj);
    if (!rec) {
        report(cx, "jsval_to_c_class", __LINE__, "Error converting jsval to object");
        return false;
    }
    *out_native = rec->handle;
    if (out_record) *out_record = rec;
    return true;
}
