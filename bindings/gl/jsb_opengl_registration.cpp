// register_opengl_bindings: the script object `gl` with its 127 functions
// (generated natives in jsb_opengl_functions.cpp, hand-written ones in
// jsb_opengl_manual.cpp), and the class cc.GLNode, registered first.
// Depends on the script host (host/) and the engine only; registered after
// the core module, whose node class cc.GLNode extends.
#include "jsb_opengl_registration.h"

#include "jsb_opengl_functions.h"
#include "jsb_opengl_manual.h"
#include "jsb_opengl_node.h"
#include "js_bindings_config.h"

namespace {

// The functions of `gl` in the order of definition, with their declared
// lengths (the GL function's parameter count, not always the number of
// script arguments the native takes).
#define LV_GL_FUNCTIONS(X) \
    X("getSupportedExtensions", JSB_glGetSupportedExtensions, 0) \
    X("activeTexture", JSB_glActiveTexture, 1) \
    X("_attachShader", JSB_glAttachShader, 2) \
    X("_bindAttribLocation", JSB_glBindAttribLocation, 3) \
    X("_bindBuffer", JSB_glBindBuffer, 2) \
    X("_bindFramebuffer", JSB_glBindFramebuffer, 2) \
    X("_bindRenderbuffer", JSB_glBindRenderbuffer, 2) \
    X("_bindTexture", JSB_glBindTexture, 2) \
    X("blendColor", JSB_glBlendColor, 4) \
    X("blendEquation", JSB_glBlendEquation, 1) \
    X("blendEquationSeparate", JSB_glBlendEquationSeparate, 2) \
    X("blendFunc", JSB_glBlendFunc, 2) \
    X("blendFuncSeparate", JSB_glBlendFuncSeparate, 4) \
    X("bufferData", JSB_glBufferData, 4) \
    X("bufferSubData", JSB_glBufferSubData, 4) \
    X("checkFramebufferStatus", JSB_glCheckFramebufferStatus, 1) \
    X("clear", JSB_glClear, 1) \
    X("clearColor", JSB_glClearColor, 4) \
    X("clearDepthf", JSB_glClearDepthf, 1) \
    X("clearStencil", JSB_glClearStencil, 1) \
    X("colorMask", JSB_glColorMask, 4) \
    X("_compileShader", JSB_glCompileShader, 1) \
    X("compressedTexImage2D", JSB_glCompressedTexImage2D, 8) \
    X("compressedTexSubImage2D", JSB_glCompressedTexSubImage2D, 9) \
    X("copyTexImage2D", JSB_glCopyTexImage2D, 8) \
    X("copyTexSubImage2D", JSB_glCopyTexSubImage2D, 8) \
    X("_createProgram", JSB_glCreateProgram, 0) \
    X("_createShader", JSB_glCreateShader, 1) \
    X("cullFace", JSB_glCullFace, 1) \
    X("_deleteBuffer", JSB_glDeleteBuffers, 2) \
    X("_deleteFramebuffer", JSB_glDeleteFramebuffers, 2) \
    X("_deleteProgram", JSB_glDeleteProgram, 1) \
    X("_deleteRenderbuffer", JSB_glDeleteRenderbuffers, 2) \
    X("_deleteShader", JSB_glDeleteShader, 1) \
    X("_deleteTexture", JSB_glDeleteTextures, 2) \
    X("depthFunc", JSB_glDepthFunc, 1) \
    X("depthMask", JSB_glDepthMask, 1) \
    X("depthRangef", JSB_glDepthRangef, 2) \
    X("detachShader", JSB_glDetachShader, 2) \
    X("disable", JSB_glDisable, 1) \
    X("disableVertexAttribArray", JSB_glDisableVertexAttribArray, 1) \
    X("drawArrays", JSB_glDrawArrays, 3) \
    X("drawElements", JSB_glDrawElements, 4) \
    X("enable", JSB_glEnable, 1) \
    X("enableVertexAttribArray", JSB_glEnableVertexAttribArray, 1) \
    X("finish", JSB_glFinish, 0) \
    X("flush", JSB_glFlush, 0) \
    X("framebufferRenderbuffer", JSB_glFramebufferRenderbuffer, 4) \
    X("framebufferTexture2D", JSB_glFramebufferTexture2D, 5) \
    X("frontFace", JSB_glFrontFace, 1) \
    X("_createBuffer", JSB_glGenBuffers, 2) \
    X("_createFramebuffer", JSB_glGenFramebuffers, 2) \
    X("_createRenderbuffer", JSB_glGenRenderbuffers, 2) \
    X("_createTexture", JSB_glGenTextures, 2) \
    X("generateMipmap", JSB_glGenerateMipmap, 1) \
    X("_getActiveAttrib", JSB_glGetActiveAttrib, 7) \
    X("_getActiveUniform", JSB_glGetActiveUniform, 7) \
    X("_getAttachedShaders", JSB_glGetAttachedShaders, 4) \
    X("_getAttribLocation", JSB_glGetAttribLocation, 2) \
    X("getError", JSB_glGetError, 0) \
    X("_getProgramInfoLog", JSB_glGetProgramInfoLog, 4) \
    X("_getProgramParameter", JSB_glGetProgramiv, 3) \
    X("_getShaderInfoLog", JSB_glGetShaderInfoLog, 4) \
    X("_getShaderSource", JSB_glGetShaderSource, 4) \
    X("_getShaderParameter", JSB_glGetShaderiv, 3) \
    X("getTexParameter", JSB_glGetTexParameterfv, 3) \
    X("_getUniformLocation", JSB_glGetUniformLocation, 2) \
    X("_getUniform", JSB_glGetUniformfv, 3) \
    X("hint", JSB_glHint, 2) \
    X("isBuffer", JSB_glIsBuffer, 1) \
    X("isEnabled", JSB_glIsEnabled, 1) \
    X("isFramebuffer", JSB_glIsFramebuffer, 1) \
    X("isProgram", JSB_glIsProgram, 1) \
    X("isRenderbuffer", JSB_glIsRenderbuffer, 1) \
    X("isShader", JSB_glIsShader, 1) \
    X("isTexture", JSB_glIsTexture, 1) \
    X("lineWidth", JSB_glLineWidth, 1) \
    X("_linkProgram", JSB_glLinkProgram, 1) \
    X("pixelStorei", JSB_glPixelStorei, 2) \
    X("polygonOffset", JSB_glPolygonOffset, 2) \
    X("readPixels", JSB_glReadPixels, 7) \
    X("releaseShaderCompiler", JSB_glReleaseShaderCompiler, 0) \
    X("renderbufferStorage", JSB_glRenderbufferStorage, 4) \
    X("sampleCoverage", JSB_glSampleCoverage, 2) \
    X("scissor", JSB_glScissor, 4) \
    X("_shaderSource", JSB_glShaderSource, 4) \
    X("stencilFunc", JSB_glStencilFunc, 3) \
    X("stencilFuncSeparate", JSB_glStencilFuncSeparate, 4) \
    X("stencilMask", JSB_glStencilMask, 1) \
    X("stencilMaskSeparate", JSB_glStencilMaskSeparate, 2) \
    X("stencilOp", JSB_glStencilOp, 3) \
    X("stencilOpSeparate", JSB_glStencilOpSeparate, 4) \
    X("_texImage2D", JSB_glTexImage2D, 9) \
    X("texParameterf", JSB_glTexParameterf, 3) \
    X("texParameteri", JSB_glTexParameteri, 3) \
    X("_texSubImage2D", JSB_glTexSubImage2D, 9) \
    X("uniform1f", JSB_glUniform1f, 2) \
    X("uniform1fv", JSB_glUniform1fv, 3) \
    X("uniform1i", JSB_glUniform1i, 2) \
    X("uniform1iv", JSB_glUniform1iv, 3) \
    X("uniform2f", JSB_glUniform2f, 3) \
    X("uniform2fv", JSB_glUniform2fv, 3) \
    X("uniform2i", JSB_glUniform2i, 3) \
    X("uniform2iv", JSB_glUniform2iv, 3) \
    X("uniform3f", JSB_glUniform3f, 4) \
    X("uniform3fv", JSB_glUniform3fv, 3) \
    X("uniform3i", JSB_glUniform3i, 4) \
    X("uniform3iv", JSB_glUniform3iv, 3) \
    X("uniform4f", JSB_glUniform4f, 5) \
    X("uniform4fv", JSB_glUniform4fv, 3) \
    X("uniform4i", JSB_glUniform4i, 5) \
    X("uniform4iv", JSB_glUniform4iv, 3) \
    X("uniformMatrix2fv", JSB_glUniformMatrix2fv, 4) \
    X("uniformMatrix3fv", JSB_glUniformMatrix3fv, 4) \
    X("uniformMatrix4fv", JSB_glUniformMatrix4fv, 4) \
    X("_useProgram", JSB_glUseProgram, 1) \
    X("_validateProgram", JSB_glValidateProgram, 1) \
    X("vertexAttrib1f", JSB_glVertexAttrib1f, 2) \
    X("vertexAttrib1fv", JSB_glVertexAttrib1fv, 2) \
    X("vertexAttrib2f", JSB_glVertexAttrib2f, 3) \
    X("vertexAttrib2fv", JSB_glVertexAttrib2fv, 2) \
    X("vertexAttrib3f", JSB_glVertexAttrib3f, 4) \
    X("vertexAttrib3fv", JSB_glVertexAttrib3fv, 2) \
    X("vertexAttrib4f", JSB_glVertexAttrib4f, 5) \
    X("vertexAttrib4fv", JSB_glVertexAttrib4fv, 2) \
    X("vertexAttribPointer", JSB_glVertexAttribPointer, 6) \
    X("viewport", JSB_glViewport, 4)

// Turns each entry of the list into a function spec whose attributes make the property enumerable,
// read-only and permanent, so script can neither reassign nor delete a `gl` function. The trailing
// comma lets the list expand straight into an array initializer.
#define LV_GL_SPEC(name, native, length) JS_FN(name, native, length, JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT),
// The entries keep the list's order. JS_FS_END ends the array, because JS_DefineFunctions reads
// the specs until it meets that terminator.
const JSFunctionSpec kGLFunctions[] = {LV_GL_FUNCTIONS(LV_GL_SPEC) JS_FS_END};
#undef LV_GL_SPEC

} // namespace

// Registration order is `gl` on the global, then `cc` (found or created), then cc.GLNode, then the
// functions of `gl`. Nothing is returned: each failure is reported as a pending exception when
// there is one, and the steps after it are skipped or still attempted as shown below.
void register_opengl_bindings(JSContext* cx, JS::HandleObject global) {
    // A failed creation leaves `gl` null. ObjectOrNullValue then yields null instead of
    // dereferencing it, and the check that follows catches the null.
    JS::RootedObject gl(cx, JS_NewPlainObject(cx));
    JS::RootedValue glValue(cx, JS::ObjectOrNullValue(gl));
    // If `gl` cannot be made or stored on the global, nothing else is registered, not even
    // cc.GLNode.
    if (!gl || !JS_SetProperty(cx, global, "gl", glValue)) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        return;
    }
    // `cc` stays null unless the lookup below succeeds. A failed JS_GetProperty therefore falls
    // through to the exception report after the GLNode branch.
    JS::RootedValue ccValue(cx);
    JS::RootedObject cc(cx);
    if (JS_GetProperty(cx, global, "cc", &ccValue)) {
        // Only an undefined `cc` gets a new plain object. A `cc` that is null goes to ToObject
        // below, which fails for null and leaves an exception to report.
        if (ccValue.isUndefined()) {
            cc = JS_NewPlainObject(cx);
            JS::RootedValue v(cx, JS::ObjectOrNullValue(cc));
            // If the new object cannot be stored on the global, `cc` is reset to null. That keeps
            // cc.GLNode off an object script could never reach.
            if (cc && !JS_SetProperty(cx, global, "cc", v)) cc = nullptr;
        } else {
            // A primitive `cc`, such as a number or a string, becomes its wrapper object.
            // cc.GLNode is then registered on that wrapper.
            cc = JS::ToObject(cx, ccValue);
        }
    }
    // cc.GLNode is registered while `gl` is still an empty object, before its functions are
    // defined. A missing `cc` skips only this step; the `gl` functions are still defined below.
    if (cc)
        js_cocos2dx_GLNode_register(cx, cc);
    else if (JS_IsExceptionPending(cx))
        jsb_report_pending_exception(cx);
    // A failure here is reported only when it left an exception pending. `gl` stays on the global
    // either way.
    if (!JS_DefineFunctions(cx, gl, kGLFunctions) && JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}
