// Conversions of the engine's value containers (Value, ValueVector, ValueMap,
// ValueMapIntKey) in both directions.
#include "js_manual_conversions.h"
#include "js_manual_conversions_internal.h"

#include <charconv>
#include <cstring>
#include <sstream>

#include <js/GCVector.h>
#include <js/friend/StackLimits.h>

using namespace jsb_conv;
using namespace cocos2d;

// ---------------------------------------------------------------------------
// Native to script

namespace {

jsval vector_to_jsval(JSContext* cx, const ValueVector& v, int depth);
jsval map_to_jsval(JSContext* cx, const ValueMap& v, int depth);
jsval intkey_map_to_jsval(JSContext* cx, const ValueMapIntKey& v, int depth);

// One value; `none` is what a kind without a script form gives. Containers
// nested deeper than the limit come out as null.
jsval element_to_jsval(JSContext* cx, const Value& v, const JS::Value& none, int depth) {
    switch (v.getType()) {
    case Value::Type::INTEGER:
        return JS::Int32Value(v.asInt());
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
        return double_value(v.asDouble());
    case Value::Type::BOOLEAN:
        return JS::BooleanValue(v.asBool());
    case Value::Type::STRING: {
        const std::string s = v.asString();
        return charptr_to_jsval(cx, s.data(), static_cast<int>(s.size()));
    }
    case Value::Type::VECTOR:
        return vector_to_jsval(cx, v.asValueVector(), depth + 1);
    case Value::Type::MAP:
        return map_to_jsval(cx, v.asValueMap(), depth + 1);
    case Value::Type::INT_KEY_MAP:
        return intkey_map_to_jsval(cx, v.asIntKeyMap(), depth + 1);
    default:
        return none;
    }
}

jsval vector_to_jsval(JSContext* cx, const ValueVector& v, int depth) {
    if (depth > kMaxContainerDepth) return JS::NullValue();
    return array_of(cx, v, [cx, depth](const Value& item) {
        return element_to_jsval(cx, item, JS::UndefinedValue(), depth);
    });
}

// Defines (not assigns: a key such as "__proto__" is data like any other)
// the property named by the UTF-8 key, up to its first zero byte.
void define_entry(JSContext* cx, JS::HandleObject obj, const char* key, JS::HandleValue value) {
    JS::RootedValue name(cx, charptr_to_jsval(cx, key));
    if (!name.isString()) return;  // a key the converter refuses
    JS::RootedId id(cx);
    JS::RootedString str(cx, name.toString());
    if (!JS_StringToId(cx, str, &id) || !JS_DefinePropertyById(cx, obj, id, value, JSPROP_ENUMERATE)) {
        JS_ClearPendingException(cx);
    }
}

// A map as a new object: each entry defined under the text keyOf gives it
// (one that is empty up to its first zero byte is left out).
template <class Map, class KeyOf>
jsval object_of(JSContext* cx, const Map& v, int depth, KeyOf&& keyOf) {
    if (depth > kMaxContainerDepth) return JS::NullValue();
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    JS::RootedValue element(cx);
    for (const auto& entry : v) {
        const std::string& key = keyOf(entry);
        if (key.c_str()[0] == '\0') continue;
        element = element_to_jsval(cx, entry.second, JS::UndefinedValue(), depth);
        define_entry(cx, obj, key.c_str(), element);
    }
    return JS::ObjectValue(*obj);
}

jsval map_to_jsval(JSContext* cx, const ValueMap& v, int depth) {
    return object_of(cx, v, depth, [](const ValueMap::value_type& e) -> const std::string& { return e.first; });
}

jsval intkey_map_to_jsval(JSContext* cx, const ValueMapIntKey& v, int depth) {
    return object_of(cx, v, depth, [](const ValueMapIntKey::value_type& e) {
        std::ostringstream key;
        key << e.first;
        return key.str();
    });
}

} // namespace

jsval Value_to_jsval(JSContext* cx, const Value& v) { return element_to_jsval(cx, v, JS::NullValue(), 0); }

jsval ValueVector_to_jsval(JSContext* cx, const ValueVector& v) { return vector_to_jsval(cx, v, 1); }

jsval ValueMap_to_jsval(JSContext* cx, const ValueMap& v) { return map_to_jsval(cx, v, 1); }

jsval ValueMapIntKey_to_jsval(JSContext* cx, const ValueMapIntKey& v) { return intkey_map_to_jsval(cx, v, 1); }

// ---------------------------------------------------------------------------
// Script to native

namespace {

enum class Made {
    Value,   // *out holds the value made
    None,    // no value for this element: skip it
    Failed,  // refuse the whole conversion (cyclic, too deep, engine failure)
};

// The objects being converted, outermost first: a value met again on this
// path is cyclic.
typedef JS::RootedVector<JSObject*> Path;

bool enter(JSContext* cx, Path& path, JS::HandleObject obj) {
    if (path.length() >= static_cast<size_t>(kMaxContainerDepth)) return false;
    for (size_t i = 0; i < path.length(); ++i) {
        if (path[i].get() == obj.get()) return false;
    }
    js::AutoCheckRecursionLimit recursion(cx);
    if (!recursion.checkDontReport(cx)) return false;
    if (!path.append(obj)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return true;
}

Made read_array(JSContext* cx, JS::HandleObject array, Path& path, ValueVector* out);
Made read_map(JSContext* cx, JS::HandleObject obj, Path& path, ValueMap* out);
Made read_intkey_map(JSContext* cx, JS::HandleObject obj, Path& path, ValueMapIntKey* out);

Made read_element(JSContext* cx, JS::HandleValue v, Path& path, Value* out) {
    if (v.isObject()) {
        JS::RootedObject obj(cx, &v.toObject());
        bool isArray = false;
        if (!JS::IsArrayObject(cx, obj, &isArray)) return clear_for_skip(cx) ? Made::None : Made::Failed;
        if (isArray) {
            ValueVector vec;
            Made m = read_array(cx, obj, path, &vec);
            if (m != Made::Value) return m;
            *out = Value(std::move(vec));
            return Made::Value;
        }
        ValueMap map;
        Made m = read_map(cx, obj, path, &map);
        if (m != Made::Value) return m;
        *out = Value(std::move(map));
        return Made::Value;
    }
    if (v.isString()) {
        JSUtf8String text(v, cx);
        *out = Value(text.get());
        return Made::Value;
    }
    if (v.isNumber()) {
        *out = Value(v.toNumber());
        return Made::Value;
    }
    if (v.isBoolean()) {
        *out = Value(v.toBoolean());
        return Made::Value;
    }
    return Made::None;  // null, undefined, symbols, big integers
}

Made read_array(JSContext* cx, JS::HandleObject array, Path& path, ValueVector* out) {
    if (!enter(cx, path, array)) return Made::Failed;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) {
        path.popBack();
        return Made::Failed;
    }
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) {
            if (clear_for_skip(cx)) continue;
            path.popBack();
            return Made::Failed;
        }
        Value value;
        Made m = read_element(cx, element, path, &value);
        if (m == Made::Failed) {
            path.popBack();
            return Made::Failed;
        }
        if (m == Made::Value) out->push_back(std::move(value));
    }
    path.popBack();
    return Made::Value;
}

// The integer key of a property name: an integer id as it is; a name given as
// text only when it is the canonical decimal text of a 32-bit integer ("-5").
bool int_key_of(JSContext* cx, JS::HandleId id, int* key) {
    if (id.isInt()) {
        *key = id.toInt();
        return true;
    }
    if (!id.isString()) return false;
    JS::RootedString str(cx, id.toString());
    std::string text;
    if (!string_to_utf8(cx, str, &text) || text.empty()) return false;
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto result = std::from_chars(begin, end, value, 10);
    if (result.ec != std::errc() || result.ptr != end) return false;
    // Only the canonical text: "01" and "1" must not name the same key.
    if (std::to_string(value) != text) return false;
    *key = value;
    return true;
}

// Walks the own enumerable properties of obj; `add` gets each (id, value)
// read, returns Made::Failed to stop.
template <typename Add>
Made walk_properties(JSContext* cx, JS::HandleObject obj, Path& path, Add add) {
    if (!enter(cx, path, obj)) return Made::Failed;
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!JS_Enumerate(cx, obj, &ids)) {
        JS_ClearPendingException(cx);
        path.popBack();
        return Made::Failed;
    }
    JS::RootedId id(cx);
    JS::RootedValue value(cx);
    for (size_t i = 0; i < ids.length(); ++i) {
        id = ids[i];
        if (!JS_GetPropertyById(cx, obj, id, &value)) {
            if (!clear_for_skip(cx)) {
                path.popBack();
                return Made::Failed;
            }
            continue;  // a failed read is undefined, which is skipped
        }
        if (add(id, value) == Made::Failed) {
            path.popBack();
            return Made::Failed;
        }
    }
    path.popBack();
    return Made::Value;
}

Made read_map(JSContext* cx, JS::HandleObject obj, Path& path, ValueMap* out) {
    return walk_properties(cx, obj, path, [&](JS::HandleId id, JS::HandleValue v) {
        // Index-like names (integer ids) never reach a string-keyed map.
        if (!id.isString()) return Made::None;
        Value value;
        Made m = read_element(cx, v, path, &value);
        if (m != Made::Value) return m;
        JSUtf8String key(id.toString(), cx);
        out->insert(std::make_pair(std::string(key.get()), std::move(value)));
        return Made::Value;
    });
}

Made read_intkey_map(JSContext* cx, JS::HandleObject obj, Path& path, ValueMapIntKey* out) {
    return walk_properties(cx, obj, path, [&](JS::HandleId id, JS::HandleValue v) {
        int key = 0;
        // A name that is not the decimal text of an integer is skipped.
        if (!int_key_of(cx, id, &key)) return Made::None;
        Value value;
        Made m = read_element(cx, v, path, &value);
        if (m != Made::Value) return m;
        out->insert(std::make_pair(key, std::move(value)));
        return Made::Value;
    });
}

// The object of a map reader: true with a null object for null/undefined.
bool map_object(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject obj) {
    if (v.isNullOrUndefined()) {
        obj.set(nullptr);
        return true;
    }
    if (!v.isObject()) return false;
    obj.set(&v.toObject());
    return true;
}

} // namespace

bool jsval_to_Value(JSContext* cx, JS::HandleValue v, Value* ret) {
    Path path(cx);
    Value value;
    Made m = read_element(cx, v, path, &value);
    if (m == Made::Failed) return false;
    if (m == Made::Value) *ret = std::move(value);
    return true;
}

bool jsval_to_ValueVector(JSContext* cx, JS::HandleValue v, ValueVector* ret) {
    JS::RootedObject array(cx);
    if (!array_object(cx, v, &array)) return false;
    Path path(cx);
    return read_array(cx, array, path, ret) != Made::Failed;
}

namespace {
// The map readers' common part: the map object (none: nothing to read),
// then its properties by `read`.
template <class Map>
bool read_map_value(JSContext* cx, JS::HandleValue v, Map* ret,
                    Made (*read)(JSContext*, JS::HandleObject, Path&, Map*)) {
    JS::RootedObject obj(cx);
    if (!map_object(cx, v, &obj)) return false;
    if (!obj) return true;
    Path path(cx);
    return read(cx, obj, path, ret) != Made::Failed;
}
} // namespace

bool jsval_to_ValueMap(JSContext* cx, JS::HandleValue v, ValueMap* ret) { return read_map_value(cx, v, ret, read_map); }

bool jsval_to_ValueMapIntKey(JSContext* cx, JS::HandleValue v, ValueMapIntKey* ret) {
    return read_map_value(cx, v, ret, read_intkey_map);
}

bool jsvals_to_ValueVector(JSContext* cx, const JS::Value* argv, unsigned argc, ValueVector* ret) {
    Path path(cx);
    for (unsigned i = 0; i < argc; ++i) {
        JS::HandleValue v = JS::HandleValue::fromMarkedLocation(&argv[i]);
        Value value;
        Made m = read_element(cx, v, path, &value);
        if (m == Made::Failed) return false;
        if (m == Made::Value) ret->push_back(std::move(value));
    }
    return true;
}
