// Test-only natives on `__draw`: what the drawing, shader and event engine
// objects keep that no script method reads back (a draw node's primitives
// and triangles, a shader program's sources, locations and uniform values, a
// program state's uniforms, a listener's fixed priority), a draw node's
// spline drawing (its point array has no script class), a limit on the
// process's address space, and a GL context made on request (a hidden
// window; only under an X server). Registered by the runner for every VM.
#include "jsb_probes.h"
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "ScriptingCore.h"
#include "js_manual_conversions.h"
#include "jsb_glue.h"
#include "2d/CCDrawNode.h"
#include "actions/CCActionCatmullRom.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCGLProgramState.h"
#include "renderer/CCTriangleMesh.h"
#include "renderer/ccGLStateCache.h"


using namespace cocos2d;

namespace {

// Same unwrapping helper as in the other probe files, here using "__draw" in its messages; every
// caller returns false when it yields null.
template <class T>
T* nativeArg(JSContext* cx, const JS::CallArgs& args, unsigned i) {
    return jsb_probes::native_arg<T>(cx, args, i, "__draw");
}

// Returns JS_SetProperty's result, so callers can chain a row of property writes with || and stop
// at the first failure.
bool set(JSContext* cx, JS::HandleObject obj, const char* name, JS::HandleValue v) {
    return JS_SetProperty(cx, obj, name, v);
}
// Roots the number before passing it on, because set takes a HandleValue.
bool setNumber(JSContext* cx, JS::HandleObject obj, const char* name, double d) {
    JS::RootedValue v(cx, JS::NumberValue(d));
    return set(cx, obj, name, v);
}
bool setString(JSContext* cx, JS::HandleObject obj, const char* name, const std::string& s) {
    JS::RootedValue v(cx, string_to_jsval(cx, s));
    return set(cx, obj, name, v);
}
// Converts every element to a double and fills a new array in order; an empty vector gives an
// empty array, and any failed write gives nullptr.
template <class N>
JSObject* numbers(JSContext* cx, const std::vector<N>& list) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return nullptr;
    for (size_t i = 0; i < list.size(); ++i)
        if (!JS_SetElement(cx, array, uint32_t(i), double(list[i]))) return nullptr;
    return array;
}
// Builds {r, g, b, a} from the colour's float channels; nullptr when the object or any one
// property cannot be made.
JSObject* color(JSContext* cx, const Color4F& c) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj || !setNumber(cx, obj, "r", c.r) || !setNumber(cx, obj, "g", c.g) || !setNumber(cx, obj, "b", c.b) ||
        !setNumber(cx, obj, "a", c.a))
        return nullptr;
    return obj;
}

// primitives(drawNode): [{kind, vertices: [{x, y}], color, fillColor, filled, size}]
bool P_primitives(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    DrawNode* node = nativeArg<DrawNode>(cx, args, 0);
    if (!node) return false;
    // The kind names are indexed by int(p.kind), so their order must follow the values of the
    // primitive kind enum, and a new kind needs its name added at the matching position.
    static const char* kinds[] = {"point", "line", "polygon", "dot", "segment"};
    // Copies the node's primitives into a local vector so that they can be indexed by position
    // while the script objects are built.
    const std::vector<DrawNode::Primitive> list(node->getPrimitives().begin(), node->getPrimitives().end());
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const DrawNode::Primitive& p = list[i];
        JS::RootedObject obj(cx, JS_NewPlainObject(cx));
        JS::RootedObject verts(cx, JS::NewArrayObject(cx, 0));
        if (!obj || !verts) return false;
        // Each primitive's vertices come from the node's getVertices and become {x, y} objects
        // through Vec2_to_jsval.
        const std::vector<Vec2> vertices = node->getVertices(p);
        for (size_t k = 0; k < vertices.size(); ++k) {
            JS::RootedValue v(cx, Vec2_to_jsval(cx, vertices[k]));
            if (!JS_SetElement(cx, verts, uint32_t(k), v)) return false;
        }
        JS::RootedValue v(cx, JS::ObjectValue(*verts));
        JS::RootedObject c(cx, color(cx, p.color)), f(cx, color(cx, p.fillColor));
        if (!c || !f) return false;
        JS::RootedValue cv(cx, JS::ObjectValue(*c)), fv(cx, JS::ObjectValue(*f)), filled(cx, JS::BooleanValue(p.filled));
        // The first failed write returns false, and the partly filled array is never returned.
        if (!setString(cx, obj, "kind", kinds[int(p.kind)]) || !set(cx, obj, "vertices", v) ||
            !set(cx, obj, "color", cv) || !set(cx, obj, "fillColor", fv) || !set(cx, obj, "filled", filled) ||
            !setNumber(cx, obj, "size", p.size) || !JS_SetElement(cx, array, uint32_t(i), obj))
            return false;
    }
    args.rval().setObject(*array);
    return true;
}

// mesh(drawNode): {vertices, indices, parts, taking}: the triangles the
// node keeps, and whether it still takes primitives.
bool P_mesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    DrawNode* node = nativeArg<DrawNode>(cx, args, 0);
    if (!node) return false;
    // A node without a mesh reports 0 vertices, 0 indices and 0 parts, but "taking" is still read
    // from the node.
    const TriangleMesh* mesh = node->getMesh();
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    JS::RootedValue taking(cx, JS::BooleanValue(node->isTakingPrimitives()));
    if (!obj || !setNumber(cx, obj, "vertices", mesh ? double(mesh->getVertexCount()) : 0) ||
        !setNumber(cx, obj, "indices", mesh ? double(mesh->getIndexCount()) : 0) ||
        !setNumber(cx, obj, "parts", mesh ? double(mesh->getParts().size()) : 0) || !set(cx, obj, "taking", taking))
        return false;
    args.rval().setObject(*obj);
    return true;
}

// limitAddressSpace(extraMiB): limits the address space of the process (its
// soft limit) to what it maps now and extraMiB more, so that memory runs out
// soon; 0 lifts the limit. False, limiting nothing, in a sanitizer build
// (its shadow memory needs the room).
bool P_limitAddressSpace(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t extra = 0;
    if (!JS::ToInt32(cx, args.get(0), &extra)) return false;
#if defined(__SANITIZE_ADDRESS__)
    // The argument is still converted first, so a bad argument throws in this build too; otherwise
    // the result is false and the limit is left as it is.
    args.rval().setBoolean(false);
    return true;
#else
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0) {
        args.rval().setBoolean(false);
        return true;
    }
    // Zero or a negative count raises the soft limit to the hard limit.
    if (extra <= 0) {
        limit.rlim_cur = limit.rlim_max;
    } else {
        unsigned long long kib = 0;
        // VmSize is read in kB; with VmSize at 200000 and extraMiB 64 the soft limit becomes
        // 200000*1024 + 64*1048576 = 271908864 bytes. If no VmSize line is found, kib stays 0 and
        // the limit is the extra alone.
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.compare(0, 7, "VmSize:") == 0) kib = std::stoull(line.substr(7));
        limit.rlim_cur = rlim_t(kib * 1024 + (unsigned long long)extra * 1024 * 1024);
        // A soft limit above a finite hard limit would make setrlimit fail, so it is clamped to
        // the hard limit.
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
    }
    // The result is whether setrlimit accepted the new soft limit.
    args.rval().setBoolean(setrlimit(RLIMIT_AS, &limit) == 0);
    return true;
#endif
}

// cardinalSpline(drawNode, [{x, y}...], tension, segments, {r, g, b, a}): the
// engine's drawCardinalSpline with a point array made of the points (the
// script API has no point array to pass).
bool P_cardinalSpline(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    DrawNode* node = nativeArg<DrawNode>(cx, args, 0);
    if (!node) return false;
    bool isArray = false;
    uint32_t length = 0;
    double tension = 0;
    int32_t segments = 0;
    Color4F colour;
    // The object check must come before toObject, which requires an object; a non-array object is
    // then rejected by IsArrayObject below.
    if (!args.get(1).isObject()) {
        JS_ReportErrorUTF8(cx, "__draw.cardinalSpline: argument 1 is not an array");
        return false;
    }
    JS::RootedObject list(cx, &args[1].toObject());
    if (!JS::IsArrayObject(cx, list, &isArray) || !isArray || !JS::GetArrayLength(cx, list, &length) ||
        !JS::ToNumber(cx, args.get(2), &tension) || !JS::ToInt32(cx, args.get(3), &segments) ||
        !jsval_to_Color4F(cx, args.get(4), &colour)) {
        // The generic message is raised only when no exception is pending, so the message from a
        // failed conversion, such as a bad colour, reaches the script.
        if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "__draw.cardinalSpline: bad arguments");
        return false;
    }
    // The point array is created with room for the whole list before the points are copied in one
    // by one, in list order.
    PointArray* points = PointArray::create(length);
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        Vec2 p;
        if (!JS_GetElement(cx, list, i, &element) || !jsval_to_point(cx, element, &p)) {
            // The message names the index of the first element that is not a point, when the
            // conversion itself raised nothing.
            if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "__draw.cardinalSpline: point %u", i);
            return false;
        }
        points->addControlPoint(p);
    }
    // Tension is narrowed to float and segments is cast to unsigned before the engine's own
    // drawCardinalSpline draws onto the node.
    node->drawCardinalSpline(points, float(tension), unsigned(segments), colour);
    args.rval().setUndefined();
    return true;
}

// program(glProgram): {vertexSource, fragmentSource, linked, programLog,
// bound: {name: index}, attributes: {name: index}, uniforms: {name: location}}
bool P_program(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLProgram* p = nativeArg<GLProgram>(cx, args, 0);
    if (!p) return false;
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    JS::RootedObject bound(cx, JS_NewPlainObject(cx)), attribs(cx, JS_NewPlainObject(cx)),
        uniforms(cx, JS_NewPlainObject(cx));
    if (!obj || !bound || !attribs || !uniforms) return false;
    // The map keys become property names: "bound" holds the attribute bindings, "attributes" each
    // vertex attribute's index, and "uniforms" each uniform's location. The results of these
    // writes are not checked.
    for (const auto& kv : p->getBoundAttributes()) setNumber(cx, bound, kv.first.c_str(), kv.second);
    for (const auto& kv : p->getVertexAttribs()) setNumber(cx, attribs, kv.first.c_str(), kv.second.index);
    for (const auto& kv : p->getUniforms()) setNumber(cx, uniforms, kv.first.c_str(), kv.second.location);
    JS::RootedValue b(cx, JS::ObjectValue(*bound)), a(cx, JS::ObjectValue(*attribs)), u(cx, JS::ObjectValue(*uniforms)),
        linked(cx, JS::BooleanValue(p->isLinked()));
    // The sources and the program log are copied as strings next to the three maps and the linked
    // flag.
    if (!setString(cx, obj, "vertexSource", p->getVertexSource()) ||
        !setString(cx, obj, "fragmentSource", p->getFragmentSource()) ||
        !setString(cx, obj, "programLog", p->getProgramLog()) || !set(cx, obj, "linked", linked) ||
        !set(cx, obj, "bound", b) || !set(cx, obj, "attributes", a) || !set(cx, obj, "uniforms", u))
        return false;
    args.rval().setObject(*obj);
    return true;
}

// values(glProgram, location): {floats: [...], ints: [...]}
bool P_values(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLProgram* p = nativeArg<GLProgram>(cx, args, 0);
    int32_t location = 0;
    // A failed unwrap or a location that cannot convert to int32 returns false before any object
    // is built.
    if (!p || !JS::ToInt32(cx, args.get(1), &location)) return false;
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    JS::RootedObject f(cx, numbers(cx, p->getUniformLocationFloats(location)));
    JS::RootedObject i(cx, numbers(cx, p->getUniformLocationInts(location)));
    // The object and both arrays are checked only after all three are made, so a failure in any
    // one of them returns false.
    if (!obj || !f || !i) return false;
    JS::RootedValue fv(cx, JS::ObjectValue(*f)), iv(cx, JS::ObjectValue(*i));
    if (!set(cx, obj, "floats", fv) || !set(cx, obj, "ints", iv)) return false;
    args.rval().setObject(*obj);
    return true;
}

// uniforms(glProgramState): [{name, location, kind, floats, int, texture}]
bool P_uniforms(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLProgramState* s = nativeArg<GLProgramState>(cx, args, 0);
    if (!s) return false;
    // The kind names are indexed by int(u.kind) in the enum's order; the eight names must stay
    // aligned with the uniform value kinds.
    static const char* kinds[] = {"none", "float", "int", "vec2", "vec3", "mat4", "texture", "callback"};
    std::vector<GLProgramState::UniformValue> list = s->getUniformValues();
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& u = list[i];
        JS::RootedObject obj(cx, JS_NewPlainObject(cx));
        JS::RootedObject f(cx, numbers(cx, u.floats));
        if (!obj || !f) return false;
        JS::RootedValue fv(cx, JS::ObjectValue(*f));
        // Every entry carries all fields whatever its kind, so a script picks the field that
        // matches "kind", for example "texture" for a texture uniform.
        if (!setString(cx, obj, "name", u.name) || !setNumber(cx, obj, "location", u.location) ||
            !setString(cx, obj, "kind", kinds[int(u.kind)]) || !set(cx, obj, "floats", fv) ||
            !setNumber(cx, obj, "int", u.intValue) || !setNumber(cx, obj, "texture", u.textureName) ||
            !JS_SetElement(cx, array, uint32_t(i), obj))
            return false;
    }
    args.rval().setObject(*array);
    return true;
}

// priority(dispatcher, listener): the fixed priority it was added with.
bool P_priority(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EventDispatcher* d = nativeArg<EventDispatcher>(cx, args, 0);
    EventListener* l = nativeArg<EventListener>(cx, args, 1);
    if (!d || !l) return false;
    // Reads the fixed priority from the dispatcher passed in, not the director's, and returns it
    // as an int32.
    args.rval().setInt32(d->getFixedPriority(l));
    return true;
}

// listenerCount(dispatcher)
bool P_listenerCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Counts the listeners of the dispatcher passed as the argument.
    EventDispatcher* d = nativeArg<EventDispatcher>(cx, args, 0);
    if (!d) return false;
    args.rval().setNumber(double(d->getEventListenerCount()));
    return true;
}

// makeGLContext(): a hidden window's context made current (true), or false
// when no display can give one.
bool P_makeGLContext(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The window is static, so it is created at most once per process; later calls only make its
    // context current again.
    static GLFWwindow* window = nullptr;
    if (!window) {
        // When glfwInit fails the window stays null, so the next call tries again from the start.
        if (!glfwInit()) {
            args.rval().setBoolean(false);
            return true;
        }
        // The window-system flag is set once glfwInit succeeds, even when window creation then
        // fails.
        GL::setWindowSystemUp(true);
        // The hint keeps the 64 by 64 window hidden; it affects only windows created after it.
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window = glfwCreateWindow(64, 64, "gl", nullptr, nullptr);
        if (!window) {
            args.rval().setBoolean(false);
            return true;
        }
        // The context is made current before glewInit, because GLEW loads its entry points from
        // the current context; glewExperimental makes it load functions that the driver does not
        // advertise.
        glfwMakeContextCurrent(window);
        glewExperimental = GL_TRUE;
        glewInit();
    }
    // The context is made current again on every call, and the result comes from GL::contextReady
    // rather than from the window's existence.
    glfwMakeContextCurrent(window);
    args.rval().setBoolean(GL::contextReady());
    return true;
}

// Reports GL::contextReady without trying to make a context.
bool P_hasGLContext(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setBoolean(GL::contextReady());
    return true;
}

// The arity numbers only set each function's length; the natives read missing arguments through
// args.get or check them themselves.
const JSFunctionSpec probe_functions[] = {
    JS_FN("primitives", P_primitives, 1, 0),
    JS_FN("mesh", P_mesh, 1, 0),
    JS_FN("cardinalSpline", P_cardinalSpline, 5, 0),
    JS_FN("limitAddressSpace", P_limitAddressSpace, 1, 0),
    JS_FN("program", P_program, 1, 0),
    JS_FN("values", P_values, 2, 0),
    JS_FN("uniforms", P_uniforms, 1, 0),
    JS_FN("priority", P_priority, 2, 0),
    JS_FN("listenerCount", P_listenerCount, 1, 0),
    JS_FN("makeGLContext", P_makeGLContext, 0, 0),
    JS_FN("hasGLContext", P_hasGLContext, 0, 0),
    JS_FS_END};

// Hands the table to LV_TEST_PROBES under the name `__draw`, the same name nativeArg uses in its
// messages.
LV_TEST_PROBES("__draw", probe_functions)

} // namespace
