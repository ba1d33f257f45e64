/*
 * Holds the engine's GL bookkeeping in two file-level variables, the vertex attribute bits the
 * draws read and whether the window system is up, and resets a live context to its initial state.
 * enableVertexAttribs only records its bits and makes no GL call. restoreContextDefaults disables
 * every attribute array and then zeroes the same record, so record and context agree again.
 * contextReady reads the window-system flag before it asks GLFW or looks at the GLEW entry points.
 */
#include "renderer/ccGLStateCache.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

namespace cocos2d {
namespace GL {

namespace {
// Written only by enableVertexAttribs and restoreContextDefaults; nothing here passes it to GL.
uint32_t s_attributeFlags = 0;
bool s_windowSystemUp = false;
}

void enableVertexAttribs(uint32_t flags) { s_attributeFlags = flags; }

uint32_t enabledVertexAttribs() { return s_attributeFlags; }

namespace {
// Capabilities a script can turn on (gl.enable takes any of them) and that
// change what a draw produces, with their initial setting.
struct Capability {
    GLenum cap;
    bool on;
};
// restoreContextDefaults walks this list with glEnable or glDisable; GL_DITHER and GL_MULTISAMPLE
// are the two that start on.
const Capability kCapabilities[] = {
    {GL_BLEND, false},
    {GL_CULL_FACE, false},
    {GL_DEPTH_TEST, false},
    {GL_DITHER, true},
    {GL_POLYGON_OFFSET_FILL, false},
    {GL_SAMPLE_ALPHA_TO_COVERAGE, false},
    {GL_SAMPLE_COVERAGE, false},
    {GL_SCISSOR_TEST, false},
    {GL_STENCIL_TEST, false},
    // Desktop GL's own.
    {GL_ALPHA_TEST, false},
    {GL_COLOR_LOGIC_OP, false},
    {GL_DEPTH_CLAMP, false},
    {GL_FRAMEBUFFER_SRGB, false},
    {GL_LINE_SMOOTH, false},
    {GL_MULTISAMPLE, true},
    {GL_POLYGON_OFFSET_LINE, false},
    {GL_POLYGON_OFFSET_POINT, false},
    {GL_POLYGON_SMOOTH, false},
    {GL_PRIMITIVE_RESTART, false},
    {GL_PROGRAM_POINT_SIZE, false},
    {GL_RASTERIZER_DISCARD, false},
    {GL_SAMPLE_ALPHA_TO_ONE, false},
    {GL_TEXTURE_2D, false},
};
// Pixel-store parameters whose initial value is 0 or GL_FALSE; the two alignments, which start at
// 4, are set on their own.
const GLenum kZeroPixelStore[] = {GL_PACK_ROW_LENGTH,    GL_PACK_SKIP_ROWS,   GL_PACK_SKIP_PIXELS,
                                  GL_PACK_IMAGE_HEIGHT,  GL_PACK_SKIP_IMAGES, GL_UNPACK_ROW_LENGTH,
                                  GL_UNPACK_SKIP_ROWS,   GL_UNPACK_SKIP_PIXELS, GL_UNPACK_IMAGE_HEIGHT,
                                  GL_UNPACK_SKIP_IMAGES, GL_PACK_SWAP_BYTES,  GL_PACK_LSB_FIRST,
                                  GL_UNPACK_SWAP_BYTES,  GL_UNPACK_LSB_FIRST};

// fallback stays when the query leaves value unwritten, so unreadable texture units count as 8;
// the result is clamped into 0..most, so a reported 1000 becomes 256.
GLint integerState(GLenum name, GLint fallback, GLint most) {
    GLint value = fallback;
    glGetIntegerv(name, &value);
    return value < 0 ? 0 : value > most ? most : value;
}
} // namespace

void restoreContextDefaults() {
    for (const Capability& c : kCapabilities) {
        // GL_PRIMITIVE_RESTART is only known to GL 3.1 and later, so older contexts skip it.
        if (c.cap == GL_PRIMITIVE_RESTART && !GLEW_VERSION_3_1) continue;
        if (c.on)
            glEnable(c.cap);
        else
            glDisable(c.cap);
    }
    for (GLint i = 0; i < 8; ++i) glDisable(GLenum(GL_CLIP_DISTANCE0 + i));
    // GLEW leaves entry points the context lacks as null, so these are called only when loaded.
    if (glBlendColor) glBlendColor(0, 0, 0, 0);
    if (glBlendEquation) glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDepthRange(0.0, 1.0);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClearStencil(0);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(~0u);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glLineWidth(1.0f);
    glPolygonOffset(0.0f, 0.0f);
    if (glSampleCoverage) glSampleCoverage(1.0f, GL_FALSE);
    glHint(GL_GENERATE_MIPMAP_HINT, GL_DONT_CARE);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (GLenum name : kZeroPixelStore) glPixelStorei(name, 0);
    if (GLFWwindow* window = glfwGetCurrentContext()) {
        int width = 0, height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glScissor(0, 0, width, height);
    }

    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (glBindFramebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glBindRenderbuffer) glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLint units = integerState(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 8, 256);
    // Counting down leaves GL_TEXTURE0, the initial active unit, active when the loop ends.
    for (GLint i = units - 1; i >= 0; --i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    GLint attributes = integerState(GL_MAX_VERTEX_ATTRIBS, 16, 256);
    for (GLint i = 0; i < attributes; ++i) {
        glDisableVertexAttribArray(GLuint(i));
        // Each attribute gets the initial array layout and the constant (0, 0, 0, 1) it reads
        // while its array is disabled.
        glVertexAttribPointer(GLuint(i), 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glVertexAttrib4f(GLuint(i), 0, 0, 0, 1);
    }
    s_attributeFlags = 0;
    // What the list asked of a context without it (a capability it lacks)
    // is no error of the next game's.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// The flag is tested first, so GLFW is not called while the window system is down.
bool contextReady() {
    return s_windowSystemUp && glfwGetCurrentContext() != nullptr && glCreateShader != nullptr &&
           glUseProgram != nullptr;
}

void setWindowSystemUp(bool up) { s_windowSystemUp = up; }

bool windowSystemUp() { return s_windowSystemUp; }

} // namespace GL
} // namespace cocos2d
