// cc.GLNode: the native node that queues a custom render command per frame
// and runs the script's `draw` when the renderer executes it, and its script
// class (constructor, `ctor` for script subclasses, `create`). Relies on the
// renderer's command queue and the director's model-view stack.
#include "jsb_opengl_node.h"

#include <memory>

#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "jsb_glue.h"
#include "base/CCDirector.h"
#include "renderer/ccGLStateCache.h"

#include <GL/glew.h>

// The inherited cc.Node draw: a GLNode whose script object finds only this
// has nothing of its own to draw.
bool js_cocos2dx_Node_draw(JSContext* cx, unsigned argc, JS::Value* vp);

namespace {

// The renderer's batches leave generic attribute arrays pointing into its own
// vertex memory, which is gone once a batch is drawn (and `gl` refuses a
// draw whose program reads such an array). A script draw starts with them
// disabled; the renderer sets them again for every batch.
void disable_client_arrays() {
    if (!cocos2d::GL::contextReady() || !glGetVertexAttribiv || !glDisableVertexAttribArray) return;
    GLint count = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
    for (GLint i = 0; i < count && i < 64; ++i) {
        GLint enabled = 0, buffer = 0;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (!enabled) continue;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (buffer == 0) glDisableVertexAttribArray(GLuint(i));
    }
}

} // namespace

namespace cocos2d {

GLNode::~GLNode() = default;

void GLNode::draw(Renderer* renderer, const Mat4& transform, unsigned int flags) {
    _customCommand.init(getGlobalZOrder());
    // The renderer copies the command; the copy may run after this node is
    // gone (a script drawing earlier in the frame can drop its last
    // reference), so it holds the node until it has run.
    retain();
    auto hold = std::shared_ptr<GLNode>(this, [](GLNode* node) { node->release(); });
    _customCommand.func = [hold, transform, flags]() { hold->callScriptDraw(transform, flags); };
    renderer->addCommand(_customCommand);
    // The node's own copy need not keep it alive.
    _customCommand.func = nullptr;
}

void GLNode::callScriptDraw(const Mat4& transform, unsigned int flags) {
    ScriptingCore* sc = ScriptingCore::getInstance();
    JSContext* cx = sc->context;
    if (!cx || !sc->globalObject) return;
    JSAutoRealm realm(cx, sc->globalObject);
    JSProxyRecord* rec = proxy_for_native<Node>(cx, this);
    if (!rec || !rec->jsObject) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::RootedObject self(cx, rec->jsObject);
    if (!sc->isFunctionOverridden(self, "draw", js_cocos2dx_Node_draw)) return;
    // The script may drop the last reference to this node while it draws.
    retain();
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, transform);
    disable_client_arrays();
    JS::RootedValue rval(cx);
    if (!JS_CallFunctionName(cx, self, "draw", JS::HandleValueArray::empty(), &rval) &&
        JS_IsExceptionPending(cx))
        jsb_report_pending_exception(cx);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    release();
}

} // namespace cocos2d

using cocos2d::GLNode;

namespace {

JSTypeRecord* glnode_record() { return type_record_of<GLNode>(); }

// new cc.GLNode(): no arguments.
bool js_cocos2dx_GLNode_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    JSTypeRecord* record = glnode_record();
    if (!record) {
        JS_ReportErrorUTF8(cx, "Constructor for the requested class is not available, please refer to the API reference.");
        return false;
    }
    GLNode* node = new (std::nothrow) GLNode();
    if (!node) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    node->autorelease();
    JSProxyRecord* rec = jsb::make_script_object(cx, record, jsb::native_key(node), "cocos2d::GLNode");
    if (!rec) {
        if (!JS_IsExceptionPending(cx)) JS_ReportOutOfMemory(cx);
        return false;
    }
    args.rval().setObject(*rec->jsObject);
    return true;
}

// cc.GLNode.create(): arguments are ignored.
// script cc.GLNode.create: () → cc.GLNode
bool js_cocos2dx_GLNode_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLNode* node = new (std::nothrow) GLNode();
    if (!node) {
        args.rval().setNull();
        return true;
    }
    node->autorelease();
    return native_to_jsval<GLNode>(cx, node, args.rval());
}

// ctor, for script subclasses: pairs `this` with a new node. An object that
// is paired already keeps its node.
// script cc.GLNode#ctor: (...arguments for _ctor) → undefined
bool js_cocos2dx_GLNode_ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject self(cx);
    if (!jsb::ctor_this(cx, args, &self)) return false;
    args.rval().setUndefined();
    if (find_proxy_by_js(self)) return true;
    GLNode* node = new (std::nothrow) GLNode();
    if (!node) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JSProxyRecord* rec = new_proxy_pair(jsb::native_key(node), self);
    node->autorelease();
    js_add_object_root(cx, &rec->jsObject, "GLNode");
    return true;
}

const JSFunctionSpec kMethods[] = {
    JS_FN("ctor", js_cocos2dx_GLNode_ctor, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};

const JSFunctionSpec kStatics[] = {
    JS_FN("create", js_cocos2dx_GLNode_create, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_FS_END};

} // namespace

void js_cocos2dx_GLNode_register(JSContext* cx, JS::HandleObject cc) {
    // The registry owns class records (it frees them with the VM).
    JSClass* clasp = static_cast<JSClass*>(calloc(1, sizeof(JSClass)));
    if (!clasp) return;
    clasp->name = "GLNode";
    clasp->flags = JSCLASS_HAS_RESERVED_SLOTS(2);
    JS::RootedObject parentProto(cx, js_cocos2dx_Node_proto.get());
    JS::RootedObject proto(cx, JS_InitClass(cx, cc, parentProto, clasp, js_cocos2dx_GLNode_constructor, 0, nullptr,
                                            kMethods, nullptr, kStatics));
    if (!proto) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        free(clasp);
        return;
    }
    if (glnode_record()) return;  // the first registration of the type wins
    enter_type_record(type_key_of<GLNode>(), clasp, proto, parentProto, &jsb_make_native<GLNode>);
}
