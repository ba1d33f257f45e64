// The hand-written natives of `gl`: queries that return strings, arrays,
// objects or typed arrays, and the one-name create and delete functions.
// They follow the generated natives' convention (exact argument count, every
// argument converted before a failure is acted on, the toolkit's two log
// lines and report) and call the entry points GLEW loaded; a function the
// driver lacks refuses its calls. Every buffer GL fills is sized from what GL
// says it will write, or larger than any answer can be.
#include "jsb_opengl_manual.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <GL/glew.h>

#include "js_manual_conversions.h"
#include "jsb_toolkit.h"

namespace {

using jsb::arguments_refused;

// Converts the first n arguments as GL names (jsval_to_uint); every one is
// attempted, and false tells that any failed.
bool gl_names(JSContext* cx, const JS::CallArgs& args, unsigned n, GLuint* out) {
    bool ok = true;
    for (unsigned i = 0; i < n; ++i) {
        unsigned int v = 0;
        if (!jsval_to_uint(cx, args[i], &v)) ok = false;
        out[i] = v;
    }
    return ok;
}

// The opening of the natives that take only GL names: exactly n arguments,
// each converted, and the entry points they call loaded; false after the
// error exit.
bool named_arguments(JSContext* cx, const JS::CallArgs& args, const jsb::Site& site, unsigned n, GLuint* out,
                     bool loaded) {
    if (args.length() != n) return jsb::invalid_number_of_arguments(cx, site);
    if (!gl_names(cx, args, n, out) || !loaded) return arguments_refused(cx, site);
    return true;
}

// The function behind a row: a loaded entry point is the address of its
// pointer variable, read at call time (GLEW fills it once a context exists).
template <auto F>
auto entry() {
    if constexpr (std::is_pointer<std::remove_pointer_t<decltype(F)>>::value)
        return *F;
    else
        return F;
}

// _createX: one name made by glGenX.
template <auto Gen>
struct GenerateOne {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        auto gen = entry<Gen>();
        if (!named_arguments(cx, args, site, 0, nullptr, gen)) return false;
        GLuint name = 0;
        gen(1, &name);
        args.rval().setInt32(int32_t(name));
        return true;
    }
};

// _deleteX: one name given to glDeleteX.
template <auto Del>
struct DeleteOne {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        GLuint name = 0;
        auto del = entry<Del>();
        if (!named_arguments(cx, args, site, 1, &name, del)) return false;
        del(1, &name);
        args.rval().setUndefined();
        return true;
    }
};

// A text GL wrote into a buffer of `length` bytes (up to its NUL).
JS::Value text_value(JSContext* cx, const std::vector<GLchar>& buffer) {
    size_t n = strnlen(buffer.data(), buffer.size());
    return charptr_to_jsval(cx, buffer.data(), int(n));
}

// _getProgramInfoLog, _getShaderInfoLog, _getShaderSource: the length GL
// reports, then the text.
template <auto LengthOf, GLenum LengthName, auto Fill>
struct Text {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        GLuint object = 0;
        auto length_of = entry<LengthOf>();
        auto fill = entry<Fill>();
        if (!named_arguments(cx, args, site, 1, &object, length_of && fill)) return false;
        GLint length = 0;
        length_of(object, LengthName, &length);
        if (length <= 0) {
            args.rval().set(JS_GetEmptyStringValue(cx));
            return true;
        }
        std::vector<GLchar> buffer(size_t(length) + 1, 0);
        fill(object, length, nullptr, buffer.data());
        JS::RootedValue text(cx, text_value(cx, buffer));
        if (JS_IsExceptionPending(cx)) return false;
        args.rval().set(text);
        return true;
    }
};

// _getActiveAttrib, _getActiveUniform: {size, type, name}.
template <GLenum MaxLengthName, auto Active>
struct ActiveVariable {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        GLuint in[2] = {0, 0};
        auto active = entry<Active>();
        if (!named_arguments(cx, args, site, 2, in, glGetProgramiv && active)) return false;
        GLint maxLength = 0;
        glGetProgramiv(in[0], MaxLengthName, &maxLength);
        std::vector<GLchar> name(size_t(maxLength > 0 ? maxLength : 0) + 1, 0);
        GLint size = -1;
        GLenum type = GLenum(-1);
        active(in[0], in[1], GLsizei(name.size()), nullptr, &size, &type, name.data());
        JS::RootedObject obj(cx, JS_NewPlainObject(cx));
        if (!obj) return false;
        JS::RootedValue nameValue(cx, text_value(cx, name));
        if (JS_IsExceptionPending(cx)) return false;
        const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
        if (!JS_DefineProperty(cx, obj, "size", int32_t(size), attrs) ||
            !JS_DefineProperty(cx, obj, "type", int32_t(type), attrs) ||
            !JS_DefineProperty(cx, obj, "name", nameValue, attrs))
            return false;
        args.rval().setObject(*obj);
        return true;
    }
};

// _getProgramParameter, _getShaderParameter: one integer (the buffer has
// room for the few parameters that answer with several).
template <auto Get>
struct Parameter {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        GLuint in[2] = {0, 0};
        auto get = entry<Get>();
        if (!named_arguments(cx, args, site, 2, in, get)) return false;
        GLint values[16] = {};
        get(in[0], GLenum(in[1]), values);
        args.rval().setInt32(values[0]);
        return true;
    }
};

// The active uniform whose location (or that of one of its array elements)
// is `location`: its type, or GL_NONE.
GLenum uniform_type_at(GLuint program, GLint location) {
    if (location < 0) return GL_NONE;
    GLint count = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<GLchar> name(size_t(maxLength > 0 ? maxLength : 0) + 1, 0);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = GL_NONE;
        std::fill(name.begin(), name.end(), 0);
        glGetActiveUniform(program, GLuint(i), GLsizei(name.size()), nullptr, &size, &type, name.data());
        std::string base(name.data(), strnlen(name.data(), name.size()));
        if (base.empty()) continue;
        if (glGetUniformLocation(program, base.c_str()) == location) return type;
        if (size <= 1) continue;
        // An array: its elements have locations of their own.
        size_t bracket = base.rfind('[');
        if (bracket != std::string::npos) base.resize(bracket);
        for (GLint k = 1; k < size; ++k) {
            std::string element = base + "[" + std::to_string(k) + "]";
            if (glGetUniformLocation(program, element.c_str()) == location) return type;
        }
    }
    return GL_NONE;
}

} // namespace

// script: () → array of string
bool JSB_glGetSupportedExtensions(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(JSB_glGetSupportedExtensions);
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return jsb::invalid_number_of_arguments(cx, site);
    // A core profile (or no context) has no extension string.
    const GLubyte* raw = glGetString(GL_EXTENSIONS);
    std::string extensions = raw ? reinterpret_cast<const char*>(raw) : "";
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return jsb::error_exit(cx, site, "Error creating JS Object");
    uint32_t index = 0;
    size_t start = 0;
    while (start <= extensions.size()) {
        size_t end = extensions.find_first_of(" ,", start);
        if (end == std::string::npos) end = extensions.size();
        // Two separators in a row, or one at the end, make no name.
        if (end > start) {
            JS::RootedValue name(cx, charptr_to_jsval(cx, extensions.data() + start, int(end - start)));
            if (JS_IsExceptionPending(cx) || !JS_SetElement(cx, array, index++, name)) return false;
        }
        start = end + 1;
    }
    args.rval().setObject(*array);
    return true;
}

// script: () → integer
LV_NATIVE(JSB_glGenBuffers, GenerateOne<&glGenBuffers>)
// script: () → integer
LV_NATIVE(JSB_glGenFramebuffers, GenerateOne<&glGenFramebuffers>)
// script: () → integer
LV_NATIVE(JSB_glGenRenderbuffers, GenerateOne<&glGenRenderbuffers>)
// script: () → integer
LV_NATIVE(JSB_glGenTextures, GenerateOne<&glGenTextures>)

// script: (buffer: integer) → undefined
LV_NATIVE(JSB_glDeleteBuffers, DeleteOne<&glDeleteBuffers>)
// script: (framebuffer: integer) → undefined
LV_NATIVE(JSB_glDeleteFramebuffers, DeleteOne<&glDeleteFramebuffers>)
// script: (renderbuffer: integer) → undefined
LV_NATIVE(JSB_glDeleteRenderbuffers, DeleteOne<&glDeleteRenderbuffers>)
// script: (texture: integer) → undefined
LV_NATIVE(JSB_glDeleteTextures, DeleteOne<&glDeleteTextures>)

// script: (program: integer, index: integer) → object {size, type, name}
LV_NATIVE(JSB_glGetActiveAttrib, ActiveVariable<GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &glGetActiveAttrib>)
// script: (program: integer, index: integer) → object {size, type, name}
LV_NATIVE(JSB_glGetActiveUniform, ActiveVariable<GL_ACTIVE_UNIFORM_MAX_LENGTH, &glGetActiveUniform>)

// script: (program: integer) → array of integer
bool JSB_glGetAttachedShaders(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(JSB_glGetAttachedShaders);
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLuint program = 0;
    if (!named_arguments(cx, args, site, 1, &program, glGetProgramiv && glGetAttachedShaders)) return false;
    GLint count = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
    if (count < 0) count = 0;
    std::vector<GLuint> shaders(size_t(count), 0);
    GLsizei written = 0;
    if (count > 0) glGetAttachedShaders(program, count, &written, shaders.data());
    JS::RootedObject array(cx, JS::NewArrayObject(cx, size_t(count)));
    if (!array) return jsb::error_exit(cx, site, "Error creating JS Object");
    for (GLint i = 0; i < count; ++i)
        if (!JS_SetElement(cx, array, uint32_t(i), int32_t(shaders[size_t(i)]))) return false;
    args.rval().setObject(*array);
    return true;
}

// script: (program: integer) → string
LV_NATIVE(JSB_glGetProgramInfoLog, Text<&glGetProgramiv, GL_INFO_LOG_LENGTH, &glGetProgramInfoLog>)
// script: (shader: integer) → string
LV_NATIVE(JSB_glGetShaderInfoLog, Text<&glGetShaderiv, GL_INFO_LOG_LENGTH, &glGetShaderInfoLog>)
// script: (shader: integer) → string
LV_NATIVE(JSB_glGetShaderSource, Text<&glGetShaderiv, GL_SHADER_SOURCE_LENGTH, &glGetShaderSource>)

// script: (program: integer, pname: integer) → integer
LV_NATIVE(JSB_glGetProgramiv, Parameter<&glGetProgramiv>)
// script: (shader: integer, pname: integer) → integer
LV_NATIVE(JSB_glGetShaderiv, Parameter<&glGetShaderiv>)

// script: (target: integer, pname: integer) → number
bool JSB_glGetTexParameterfv(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(JSB_glGetTexParameterfv);
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return jsb::error_exit(cx, site, "JSB_glGetTexParameterfv: Invalid number of arguments");
    GLuint in[2] = {0, 0};
    if (!gl_names(cx, args, 2, in))
        return jsb::error_exit(cx, site, "JSB_glGetTexParameterfv: Error processing arguments");
    // A border colour or swizzle answers with four values.
    GLfloat values[16] = {};
    glGetTexParameterfv(GLenum(in[0]), GLenum(in[1]), values);
    args.rval().set(JS::CanonicalizedDoubleValue(double(values[0])));
    return true;
}

// The uniform at a location, found among the program's active uniforms by
// their locations (an index of the active list is not a location).
// script: (program: integer, location: integer) → Float32Array or Int32Array or null
bool JSB_glGetUniformfv(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(JSB_glGetUniformfv);
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return jsb::error_exit(cx, site, "JSB_glGetUniformfv: Invalid number of arguments");
    GLuint in[2] = {0, 0};
    if (!gl_names(cx, args, 2, in) || !glGetProgramiv || !glGetActiveUniform || !glGetUniformLocation ||
        !glGetUniformiv || !glGetUniformfv)
        return jsb::error_exit(cx, site, "JSB_glGetUniformfv: Error processing arguments");
    GLuint program = in[0];
    GLint location = GLint(in[1]);
    GLenum type = uniform_type_at(program, location);
    size_t count = 0;
    bool ints = false;
    switch (type) {
    case GL_INT: count = 1; ints = true; break;
    case GL_INT_VEC2: count = 2; ints = true; break;
    case GL_INT_VEC3: count = 3; ints = true; break;
    case GL_INT_VEC4: count = 4; ints = true; break;
    case GL_FLOAT: count = 1; break;
    case GL_FLOAT_VEC2: count = 2; break;
    case GL_FLOAT_VEC3: count = 3; break;
    case GL_FLOAT_VEC4: count = 4; break;
    case GL_FLOAT_MAT2: count = 4; break;
    case GL_FLOAT_MAT3: count = 9; break;
    case GL_FLOAT_MAT4: count = 16; break;
    default:
        return jsb::error_exit(cx, site, "JSB_glGetUniformfv: Uniform Type not supported");
    }
    // Room for the largest type GL could write at any location.
    union {
        GLint i[16];
        GLfloat f[16];
    } values = {};
    if (ints)
        glGetUniformiv(program, location, values.i);
    else
        glGetUniformfv(program, location, values.f);
    JSObject* array = ints ? JS_NewInt32Array(cx, count) : JS_NewFloat32Array(cx, count);
    if (!array) {
        JS_ClearPendingException(cx);
        args.rval().setNull();
        return true;
    }
    bool shared = false;
    JS::AutoCheckCannotGC nogc;
    if (ints)
        std::memcpy(JS_GetInt32ArrayData(array, &shared, nogc), values.i, count * sizeof(GLint));
    else
        std::memcpy(JS_GetFloat32ArrayData(array, &shared, nogc), values.f, count * sizeof(GLfloat));
    args.rval().setObject(*array);
    return true;
}

// script: (shader: integer, source: string) → undefined
bool JSB_glShaderSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(JSB_glShaderSource);
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return jsb::invalid_number_of_arguments(cx, site);
    GLuint shader = 0;
    bool ok = gl_names(cx, args, 1, &shader);
    std::string source;
    if (!jsval_to_string(cx, args[1], &source)) ok = false;
    if (!ok || !glShaderSource) return arguments_refused(cx, site);
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    args.rval().setUndefined();
    return true;
}
