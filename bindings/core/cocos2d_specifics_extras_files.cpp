// Extra methods of the file utilities, shader programs, textures and tile
// layers.
#include "cocos2d_specifics_extras.h"
#include "cocos2d_specifics_extras_common.h"

#include <cstring>

#include "js_manual_conversions.h"
#include "2d/CCTMXLayer.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCTexture2D.h"
#include "renderer/ccGLStateCache.h"

using namespace cocos2d;

// ---------------------------------------------------------------------------
// String lists

bool jsval_to_string_vector(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret) {
    // Converts an array into strings and appends them to *ret without clearing it first. Anything
    // that is not an object, or is an object but not an array, fails through the error pair.
    // Non-string elements are dropped without a message, so ["res", 5, "img"] yields {"res",
    // "img"}.
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj) || !obj)
        return LV_ERROR_PAIR(cx, "jsval_to_string_vector", "Error converting value to object");
    bool isArray = false;
    if (!JS::IsArrayObject(cx, obj, &isArray) || !isArray)
        return LV_ERROR_PAIR(cx, "jsval_to_string_vector", "Object must be an array");
    uint32_t length = 0;
    // A failed length read returns false with no extra report, keeping the engine's own pending
    // exception.
    if (!JS::GetArrayLength(cx, obj, &length)) return false;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        // An element read that fails with no exception pending only skips that index. A pending
        // exception ends the whole conversion.
        if (!JS_GetElement(cx, obj, i, &element)) {
            if (JS_IsExceptionPending(cx)) return false;
            continue;
        }
        if (!element.isString()) continue;
        // Directory names: one the engine would cut at a NUL fails the list.
        std::string s;
        // On failure here, any strings already pushed stay in *ret, and the caller receives false.
        if (!jsval_to_c_string(cx, element, &s)) return false;
        ret->push_back(s);
    }
    return true;
}

JS::Value string_vector_to_jsval(JSContext* cx, const std::vector<std::string>& v) {
    // Builds a fresh script array from the strings. If the array cannot be allocated, the result
    // is null. If an element cannot be set, the pending exception is cleared and the array is
    // returned holding only the elements set so far, so i always equals the count actually stored.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return JS::NullValue();
    uint32_t i = 0;
    for (const std::string& s : v) {
        JS::RootedValue element(cx, string_to_jsval(cx, s));
        if (!JS_SetElement(cx, array, i, element)) {
            JS_ClearPendingException(cx);
            break;
        }
        ++i;
    }
    return JS::ObjectValue(*array);
}

namespace {

// Reports the count mismatch and returns false, so each caller can end with a single `return
// wrong_count(...)`.
bool wrong_count(JSContext* cx, unsigned argc, int expected) {
    JSB_REPORT_ERROR(cx, "wrong number of arguments: %d, was expecting %d", int(argc), expected);
    return false;
}

// Resolves `this` to a FileUtils. Every status other than Ok, whatever its reason, is reported the
// same way as "Invalid Native Object".
bool file_utils_this(jsb::Call& call, const char* function, FileUtils** out) {
    if (jsb_extras::this_native<FileUtils>(call, out) != jsb::Native::Ok)
        return LV_ERROR_PAIR(call.cx, function, "Invalid Native Object");
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// File utilities

// script: (fileName: string) → Uint8Array
bool js_cocos2dx_CCFileUtils_getDataFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The receiver is checked before the argument count, so a call on a wrong `this` reports the
    // receiver error even when the count is also wrong.
    static const char* fn = "js_cocos2dx_CCFileUtils_getDataFromFile";
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    FileUtils* fu = nullptr;
    if (!file_utils_this(call, fn, &fu)) return false;
    if (argc != 1) return wrong_count(cx, argc, 1);
    std::string path;
    if (!jsval_to_c_string(cx, args[0], &path)) return LV_ERROR_PAIR(cx, fn, "Error processing arguments");
    Data data = fu->getDataFromFile(path);
    JS::RootedObject array(cx);
    // Typed arrays are limited to 32-bit lengths here.
    if (!data.isNull() && data.getSize() > 0 && uint64_t(data.getSize()) <= uint64_t(INT32_MAX))
        array = JS_NewUint8Array(cx, size_t(data.getSize()));
    // The array stays null for an empty or unread file, for one larger than INT32_MAX bytes, or
    // when allocation fails. Any allocation exception is cleared so that the single "get file(...)
    // data fails" report replaces it. An empty file therefore throws instead of returning an empty
    // array.
    if (!array) {
        JS_ClearPendingException(cx);
        JSB_REPORT_ERROR(cx, "get file(%s) data fails", path.c_str());
        return false;
    }
    {
        // The typed array's data pointer is valid only while no garbage collection can move it.
        // The copy must therefore stay inside this no-GC scope.
        JS::AutoCheckCannotGC nogc;
        bool isShared = false;
        uint8_t* bytes = JS_GetUint8ArrayData(array, &isShared, nogc);
        memcpy(bytes, data.getBytes(), size_t(data.getSize()));
    }
    args.rval().setObject(*array);
    return true;
}

namespace {

// Shared body of the list getters: it validates `this`, accepts no arguments, and converts a copy
// of the list the member returns. A failure inside string_vector_to_jsval shows up as a short
// array or a null result, not as a failed call.
bool get_list(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn,
              const std::vector<std::string>& (FileUtils::*getter)() const) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    FileUtils* fu = nullptr;
    if (!file_utils_this(call, fn, &fu)) return false;
    if (argc != 0) return wrong_count(cx, argc, 0);
    std::vector<std::string> copy = (fu->*getter)();
    args.rval().set(string_vector_to_jsval(cx, copy));
    return true;
}

// Shared body of the list setters: the single argument must be an array. Its string entries are
// passed to the setter as one list, so ["res", 5] sets {"res"}.
bool set_list(JSContext* cx, unsigned argc, JS::Value* vp, const char* fn,
              void (FileUtils::*setter)(const std::vector<std::string>&)) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    FileUtils* fu = nullptr;
    if (!file_utils_this(call, fn, &fu)) return false;
    if (argc != 1) return wrong_count(cx, argc, 1);
    std::vector<std::string> list;
    if (!jsval_to_string_vector(cx, args[0], &list)) return LV_ERROR_PAIR(cx, fn, "Error processing arguments");
    (fu->*setter)(list);
    args.rval().setUndefined();
    return true;
}

} // namespace

// script: () → array of string
bool js_cocos2dx_CCFileUtils_getSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The member pointer selects which FileUtils list get_list reads.
    return get_list(cx, argc, vp, "js_cocos2dx_CCFileUtils_getSearchPaths", &FileUtils::getSearchPaths);
}

// script: () → array of string
bool js_cocos2dx_CCFileUtils_getSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp) {
    return get_list(cx, argc, vp, "js_cocos2dx_CCFileUtils_getSearchResolutionsOrder",
                    &FileUtils::getSearchResolutionsOrder);
}

// script: (searchPaths: array of string) → undefined
bool js_cocos2dx_CCFileUtils_setSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp) {
    return set_list(cx, argc, vp, "js_cocos2dx_CCFileUtils_setSearchPaths", &FileUtils::setSearchPaths);
}

// script: (searchResolutionsOrder: array of string) → undefined
bool js_cocos2dx_CCFileUtils_setSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp) {
    return set_list(cx, argc, vp, "js_cocos2dx_CCFileUtils_setSearchResolutionsOrder",
                    &FileUtils::setSearchResolutionsOrder);
}

// script: (fileName: string) → object
bool js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The receiver is validated, but the file itself is read through FileUtils::getInstance()
    // rather than through self.
    static const char* fn = "js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile";
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    FileUtils* self = nullptr;
    if (!file_utils_this(call, fn, &self)) return false;
    if (argc != 1) return wrong_count(cx, argc, 1);
    std::string path;
    if (!jsval_to_c_string(cx, args[0], &path)) return LV_ERROR_PAIR(cx, fn, "Error processing arguments");
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(path);
    // An empty map from the read still converts, through ValueMap_to_jsval, to the value returned.
    JS::RootedValue v(cx, ValueMap_to_jsval(cx, dict));
    args.rval().set(v);
    return true;
}

// ---------------------------------------------------------------------------
// Shader programs

namespace {

// Shared body of both program constructors. fromFiles selects both the engine init call and the
// function name used in the error report.
bool create_program(JSContext* cx, unsigned argc, JS::Value* vp, bool fromFiles) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return wrong_count(cx, argc, 2);
    std::string a, b;
    // File names and shader sources both reach the engine as C strings.
    bool ok = jsval_to_c_string(cx, args[0], &a);
    // Putting `ok` last makes the second conversion run even when the first has failed.
    ok = jsval_to_c_string(cx, args[1], &b) && ok;
    // An exception left pending by either conversion propagates as it is, with no second report.
    if (JS_IsExceptionPending(cx)) return false;
    if (!ok)
        return LV_ERROR_PAIR(cx, fromFiles ? "js_cocos2dx_CCGLProgram_create" : "js_cocos2dx_CCGLProgram_createWithString",
                             "Error processing arguments");
    // Allocation without exceptions: a null result is reported as out of memory.
    GLProgram* program = new (std::nothrow) GLProgram();
    if (!program) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // Both forms are autoreleased: a script keeps a program with retain().
    program->autorelease();
    if (fromFiles)
        program->initWithFilenames(a, b);
    else
        program->initWithByteArrays(a.c_str(), b.c_str());
    JS::RootedValue v(cx);
    // Pairs the autoreleased program with a script object, which becomes the return value.
    if (!native_to_jsval<GLProgram>(cx, program, &v)) return false;
    args.rval().set(v);
    return true;
}

} // namespace

// script: (vShaderFile: string, fShaderFile: string) → cc.GLProgram
bool js_cocos2dx_CCGLProgram_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return create_program(cx, argc, vp, true);
}

// script: (vShaderSource: string, fShaderSource: string) → cc.GLProgram
bool js_cocos2dx_CCGLProgram_createWithString(JSContext* cx, unsigned argc, JS::Value* vp) {
    return create_program(cx, argc, vp, false);
}

// script: () → integer
bool js_cocos2dx_CCGLProgram_getProgram(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Takes no arguments and returns the engine's program handle as an unsigned integer.
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    GLProgram* program = nullptr;
    if (jsb_extras::this_native<GLProgram>(call, &program) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, "js_cocos2dx_CCGLProgram_getProgram", "Invalid Native Object");
    if (argc != 0) return wrong_count(cx, argc, 0);
    args.rval().set(uint32_to_jsval(cx, program->getProgram()));
    return true;
}

// script: (location: integer, f1: number[, f2: number[, f3: number[, f4: number]]]) → undefined
bool js_cocos2dx_CCGLProgram_setUniformLocationWith4f(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The argument count selects the uniform's arity: (loc, 0.5, 1) has argc 3 and calls
    // setUniformLocationWith2f(loc, 0.5f, 1.0f). Values are converted as doubles and then narrowed
    // to float.
    static const char* fn = "js_cocos2dx_CCGLProgram_setUniformLocationWith4f";
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    GLProgram* program = nullptr;
    if (jsb_extras::this_native<GLProgram>(call, &program) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, fn, "Invalid Native Object");
    args.rval().setUndefined();
    // Counts outside 2..5 return undefined without touching the program and without an error.
    if (argc < 2 || argc > 5) return true;
    int32_t location = 0;
    double f[4] = {0, 0, 0, 0};
    bool ok = jsval_to_int32(cx, args[0], &location);
    // args[1..] fill f[0..], and the loop stops at the first failed conversion.
    for (unsigned i = 1; ok && i < argc; ++i) ok = JS::ToNumber(cx, args[i], &f[i - 1]);
    if (!ok) return LV_ERROR_PAIR(cx, fn, "Error processing arguments");
    // Because of the earlier range check, the default branch is reached only when argc is 5.
    switch (argc) {
        case 2: program->setUniformLocationWith1f(location, float(f[0])); break;
        case 3: program->setUniformLocationWith2f(location, float(f[0]), float(f[1])); break;
        case 4: program->setUniformLocationWith3f(location, float(f[0]), float(f[1]), float(f[2])); break;
        default: program->setUniformLocationWith4f(location, float(f[0]), float(f[1]), float(f[2]), float(f[3])); break;
    }
    return true;
}

// script: (flags: integer) → null
bool js_cocos2dx_ccGLEnableVertexAttribs(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Passes the integer flags unchanged to GL::enableVertexAttribs and returns null rather than
    // undefined.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return wrong_count(cx, argc, 1);
    uint32_t flags = 0;
    if (!jsval_to_uint32(cx, args[0], &flags))
        return LV_ERROR_PAIR(cx, "js_cocos2dx_ccGLEnableVertexAttribs", "Error processing arguments");
    GL::enableVertexAttribs(flags);
    args.rval().setNull();
    return true;
}

// ---------------------------------------------------------------------------
// Textures and tile layers

// script: (minFilter: integer, magFilter: integer, wrapS: integer, wrapT: integer) → undefined
bool js_cocos2dx_CCTexture2D_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    Texture2D* texture = nullptr;
    // This receiver failure uses a plain report rather than the error pair.
    if (jsb_extras::this_native<Texture2D>(call, &texture) != jsb::Native::Ok) {
        JSB_REPORT_ERROR(cx, "Invalid Native Object");
        return false;
    }
    if (argc != 4) return wrong_count(cx, argc, 4);
    uint32_t p[4] = {0, 0, 0, 0};
    bool ok = true;
    // Converts the four arguments in order (min filter, mag filter, wrapS, wrapT), stopping at the
    // first failure. TexParams is filled in that same order.
    for (unsigned i = 0; ok && i < 4; ++i) ok = jsval_to_uint32(cx, args[i], &p[i]);
    if (!ok) return LV_ERROR_PAIR(cx, "js_cocos2dx_CCTexture2D_setTexParameters", "Error processing arguments");
    Texture2D::TexParams params{p[0], p[1], p[2], p[3]};
    texture->setTexParameters(params);
    args.rval().setUndefined();
    return true;
}

// script: (tileCoordinate: point {x, y}) → integer
bool js_cocos2dx_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    TMXLayer* layer = nullptr;
    if (jsb_extras::this_native<TMXLayer>(call, &layer) != jsb::Native::Ok) {
        JSB_REPORT_ERROR(cx, "Invalid Native Object");
        return false;
    }
    if (argc != 1) {
        JSB_REPORT_ERROR(cx, "wrong number of arguments");
        return false;
    }
    Vec2 pos;
    if (!jsval_to_point(cx, args[0], &pos))
        return LV_ERROR_PAIR(cx, "js_cocos2dx_CCTMXLayer_getTileFlagsAt", "Error processing arguments");
    // Only the flags output of getTileGIDAt is used; the GID itself is discarded. The flags start
    // at 0, so they stay 0 unless the call writes them.
    TMXTileFlags flags = TMXTileFlags(0);
    layer->getTileGIDAt(pos, &flags);
    args.rval().set(uint32_to_jsval(cx, uint32_t(flags)));
    return true;
}

// script: () → Uint32Array
bool js_cocos2dx_CCTMXLayer_getTiles(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    TMXLayer* layer = nullptr;
    if (jsb_extras::this_native<TMXLayer>(call, &layer) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, "js_cocos2dx_CCTMXLayer_getTiles", "Invalid Native Object");
    if (argc != 0) return wrong_count(cx, argc, 0);
    // The count the layer size gives, but never more than the tiles there are.
    const Size& size = layer->getLayerSize();
    // The product is taken in double so that large dimensions cannot overflow. For example, a 10×5
    // layer holding 60 tiles gives 50, the same layer holding 40 tiles gives 40, and a product
    // below 1 gives 0.
    double wanted = double(size.width) * double(size.height);
    size_t count = 0;
    if (wanted >= 1.0) count = wanted >= double(layer->getTileCount()) ? layer->getTileCount() : size_t(wanted);
    if (count > size_t(INT32_MAX)) count = size_t(INT32_MAX);
    // A count of 0 still yields an empty Uint32Array, not an error.
    JS::RootedObject array(cx, JS_NewUint32Array(cx, count));
    if (!array) {
        JS_ClearPendingException(cx);
        JSB_REPORT_ERROR(cx, "Can't allocate enough memory.");
        return false;
    }
    const uint32_t* tiles = layer->getTiles();
    // With no tile data, the array keeps count zero entries, since new typed arrays start zeroed.
    if (tiles && count) {
        JS::AutoCheckCannotGC nogc;
        bool isShared = false;
        uint32_t* out = JS_GetUint32ArrayData(array, &isShared, nogc);
        memcpy(out, tiles, count * sizeof(uint32_t));
    }
    args.rval().setObject(*array);
    return true;
}
