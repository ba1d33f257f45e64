// The generated natives of `gl`: one toolkit row per GL function. The GL 1.1
// functions are called directly; the later ones through the entry points
// GLEW loaded for the current context (a row names the pointer variable, and
// a function the driver lacks refuses its calls). Functions that take script
// data go through a form below, which gives the script's argument list and
// checks the data against what GL will read or write: a call that would
// reach past the script's memory (or read a client address where GL takes an
// offset) is refused before GL sees it.
#include "jsb_opengl_functions.h"

#include <cstdint>
#include <cstring>
#include <GL/glew.h>

#include "jsb_toolkit.h"

using namespace jsb;

namespace {

// Wider than any product of two 32-bit sizes and a pixel size.
using Bytes = __int128;

GLint integer_state(GLenum name, GLint fallback) {
    GLint value = fallback;
    glGetIntegerv(name, &value);
    return value;
}

// The pixel storage modes that shape client memory in one direction.
struct PixelStore {
    GLenum alignment, rowLength, skipRows, skipPixels, buffer;
};
constexpr PixelStore kUnpack{GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS,
                             GL_PIXEL_UNPACK_BUFFER_BINDING};
constexpr PixelStore kPack{GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS,
                           GL_PIXEL_PACK_BUFFER_BINDING};

// Components per pixel of a format; 0 when unknown.
int format_components(GLenum format) {
    switch (format) {
    case GL_RED: case GL_GREEN: case GL_BLUE: case GL_ALPHA: case GL_LUMINANCE: case GL_DEPTH_COMPONENT:
    case GL_STENCIL_INDEX: case GL_RED_INTEGER: case GL_GREEN_INTEGER: case GL_BLUE_INTEGER:
    case GL_ALPHA_INTEGER:
        return 1;
    case GL_LUMINANCE_ALPHA: case GL_RG: case GL_RG_INTEGER: case GL_DEPTH_STENCIL:
        return 2;
    case GL_RGB: case GL_BGR: case GL_RGB_INTEGER: case GL_BGR_INTEGER:
        return 3;
    case GL_RGBA: case GL_BGRA: case GL_RGBA_INTEGER: case GL_BGRA_INTEGER:
        return 4;
    default:
        return 0;
    }
}

// Bytes of one element of a type, and whether one element holds a whole
// pixel (the packed types); 0 when unknown.
int type_size(GLenum type, bool* packed) {
    *packed = false;
    switch (type) {
    case GL_UNSIGNED_BYTE: case GL_BYTE:
        return 1;
    case GL_UNSIGNED_SHORT: case GL_SHORT: case GL_HALF_FLOAT: case GL_HALF_FLOAT_OES:
        return 2;
    case GL_UNSIGNED_INT: case GL_INT: case GL_FLOAT:
        return 4;
    case GL_UNSIGNED_BYTE_3_3_2: case GL_UNSIGNED_BYTE_2_3_3_REV:
        *packed = true;
        return 1;
    case GL_UNSIGNED_SHORT_5_6_5: case GL_UNSIGNED_SHORT_5_6_5_REV: case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_4_4_4_4_REV: case GL_UNSIGNED_SHORT_5_5_5_1: case GL_UNSIGNED_SHORT_1_5_5_5_REV:
        *packed = true;
        return 2;
    case GL_UNSIGNED_INT_8_8_8_8: case GL_UNSIGNED_INT_8_8_8_8_REV: case GL_UNSIGNED_INT_10_10_10_2:
    case GL_UNSIGNED_INT_2_10_10_10_REV: case GL_UNSIGNED_INT_24_8: case GL_UNSIGNED_INT_10F_11F_11F_REV:
    case GL_UNSIGNED_INT_5_9_9_9_REV:
        *packed = true;
        return 4;
    case GL_FLOAT_32_UNSIGNED_INT_24_8_REV:
        *packed = true;
        return 8;
    default:
        return 0;
    }
}

// Whether a width × height image of format and type, laid out by the pixel
// storage modes in force, fits in `bytes`. An image GL will refuse by its
// size reads nothing; a format or type whose layout is unknown here is
// refused, as is an image while a pixel buffer is bound (the data pointer
// would become an offset into it).
bool image_fits(const PixelStore& store, GLsizei width, GLsizei height, GLenum format, GLenum type, size_t bytes) {
    if (integer_state(store.buffer, 0) != 0) return false;
    if (width <= 0 || height <= 0) return true;
    bool packed = false;
    Bytes size = type_size(type, &packed);
    Bytes components = packed ? 1 : format_components(format);
    if (size == 0 || components == 0) return false;
    Bytes alignment = integer_state(store.alignment, 4);
    Bytes rowLength = integer_state(store.rowLength, 0);
    Bytes skipRows = integer_state(store.skipRows, 0);
    Bytes skipPixels = integer_state(store.skipPixels, 0);
    if (alignment < 1 || rowLength < 0 || skipRows < 0 || skipPixels < 0) return false;
    Bytes group = size * components;
    Bytes row = (rowLength > 0 ? rowLength : Bytes(width)) * group;
    Bytes stride = size >= alignment ? row : (row + alignment - 1) / alignment * alignment;
    Bytes needed = (skipRows + height - 1) * stride + (skipPixels + width) * group;
    return needed <= Bytes(bytes);
}

// A compressed image of imageSize bytes read from the view. With block
// dimensions set for unpacking, the row length and skips would place the
// blocks beyond imageSize: such calls are refused.
bool compressed_fits(GLsizei imageSize, size_t bytes) {
    if (integer_state(GL_PIXEL_UNPACK_BUFFER_BINDING, 0) != 0) return false;
    for (GLenum block : {GL_UNPACK_COMPRESSED_BLOCK_WIDTH, GL_UNPACK_COMPRESSED_BLOCK_HEIGHT,
                         GL_UNPACK_COMPRESSED_BLOCK_DEPTH, GL_UNPACK_COMPRESSED_BLOCK_SIZE})
        if (integer_state(block, 0) != 0) return false;
    return imageSize <= 0 || size_t(imageSize) <= bytes;
}

// Bytes of one element of an attribute array of `size` components of
// `type` (a packed type holds all of them); 0 when unknown.
Bytes attribute_element_bytes(GLint size, GLenum type) {
    if (size == GL_BGRA) size = 4;
    if (size < 1 || size > 4) return 0;
    switch (type) {
    case GL_BYTE: case GL_UNSIGNED_BYTE: return size;
    case GL_SHORT: case GL_UNSIGNED_SHORT: case GL_HALF_FLOAT: return 2 * size;
    case GL_INT: case GL_UNSIGNED_INT: case GL_FLOAT: case GL_FIXED: return 4 * size;
    case GL_DOUBLE: return 8 * size;
    case GL_INT_2_10_10_10_REV: case GL_UNSIGNED_INT_2_10_10_10_REV: case GL_UNSIGNED_INT_10F_11F_11F_REV: return 4;
    default: return 0;
    }
}

// The size of a buffer object in bytes (-1 when the name is none), asked
// through the array buffer binding, which is put back.
Bytes buffer_size(GLuint buffer) {
    if (!glIsBuffer || !glBindBuffer || !glGetBufferParameteriv || !glIsBuffer(buffer)) return -1;
    GLint bound = integer_state(GL_ARRAY_BUFFER_BINDING, 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    Bytes size = -1;
    if (glGetBufferParameteri64v) {
        GLint64 value = -1;
        glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &value);
        size = value;
    } else {
        GLint value = -1;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &value);
        size = value;
    }
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(bound));
    return size;
}

// Locations taken by one attribute of a type: a matrix takes one a column.
GLint attribute_locations(GLenum type) {
    switch (type) {
    case GL_FLOAT_MAT2: case GL_FLOAT_MAT2x3: case GL_FLOAT_MAT2x4:
    case GL_DOUBLE_MAT2: case GL_DOUBLE_MAT2x3: case GL_DOUBLE_MAT2x4:
        return 2;
    case GL_FLOAT_MAT3: case GL_FLOAT_MAT3x2: case GL_FLOAT_MAT3x4:
    case GL_DOUBLE_MAT3: case GL_DOUBLE_MAT3x2: case GL_DOUBLE_MAT3x4:
        return 3;
    case GL_FLOAT_MAT4: case GL_FLOAT_MAT4x2: case GL_FLOAT_MAT4x3:
    case GL_DOUBLE_MAT4: case GL_DOUBLE_MAT4x2: case GL_DOUBLE_MAT4x3:
        return 4;
    default:
        return 1;
    }
}

// Built-in inputs that read no array.
bool reads_no_array(const char* name) {
    return std::strcmp(name, "gl_VertexID") == 0 || std::strcmp(name, "gl_InstanceID") == 0 ||
           std::strcmp(name, "gl_DrawID") == 0 || std::strcmp(name, "gl_BaseVertex") == 0 ||
           std::strcmp(name, "gl_BaseInstance") == 0;
}

constexpr uint64_t kEveryArray = ~uint64_t(0);

// The generic attribute arrays a draw reads, one bit a location: those of
// the current program's active attributes, as WebGL counts them (an array a
// program does not read never refuses its draw). Every array counts when
// that cannot be told: no program in use (the fixed pipeline reads array
// 0 as its position), a program whose last link failed (GL draws with the
// executable of an earlier link, whose attributes are no longer listed), a
// name too long for the buffer, or a built-in attribute such as gl_Vertex
// (drivers read generic arrays for them).
uint64_t arrays_read() {
    if (!glGetProgramiv || !glGetActiveAttrib || !glGetAttribLocation) return kEveryArray;
    GLint program = integer_state(GL_CURRENT_PROGRAM, 0);
    if (program <= 0) return kEveryArray;
    GLint linked = GL_FALSE, active = 0;
    glGetProgramiv(GLuint(program), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return kEveryArray;
    glGetProgramiv(GLuint(program), GL_ACTIVE_ATTRIBUTES, &active);
    uint64_t read = 0;
    char name[256];
    for (GLint k = 0; k < active; ++k) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        name[0] = '\0';
        glGetActiveAttrib(GLuint(program), GLuint(k), GLsizei(sizeof name), &length, &size, &type, name);
        if (length <= 0 || size_t(length) + 1 >= sizeof name) return kEveryArray;
        if (std::strncmp(name, "gl_", 3) == 0) {
            if (reads_no_array(name)) continue;
            return kEveryArray;
        }
        GLint location = glGetAttribLocation(GLuint(program), name);
        if (location < 0 || size < 1) return kEveryArray;
        Bytes last = Bytes(location) + Bytes(size) * attribute_locations(type);
        for (Bytes l = location; l < last && l < 64; ++l) read |= uint64_t(1) << int(l);
    }
    return read;
}

// Whether every attribute array the draw reads can give `vertices` vertices
// (the first `vertices` of the array; 0 asks nothing of the sizes). Every
// one must read from a buffer: an array set up with a client address (by
// code other than these bindings) would be read from wherever that address
// now points. Its reach is read from GL as it is now: the buffer's size,
// and the offset, stride, size and type vertexAttribPointer gave.
bool attribute_arrays_hold(Bytes vertices) {
    GLint count = integer_state(GL_MAX_VERTEX_ATTRIBS, 0);
    if (!glGetVertexAttribiv || !glGetVertexAttribPointerv) return count == 0;
    const uint64_t read = arrays_read();
    // Attributes mostly share a buffer: each size is asked once.
    GLuint sizedBuffer = 0;
    Bytes sized = -1;
    for (GLint i = 0; i < count && i < 64; ++i) {
        if (!(read & (uint64_t(1) << i))) continue;
        GLint enabled = 0, buffer = 0;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (!enabled) continue;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (buffer == 0) return false;
        if (vertices <= 0) continue;
        GLint size = 0, type = 0, stride = 0;
        void* pointer = nullptr;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribPointerv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        Bytes element = attribute_element_bytes(size, GLenum(type));
        if (element == 0 || stride < 0) return false;
        if (sized < 0 || sizedBuffer != GLuint(buffer)) {
            sizedBuffer = GLuint(buffer);
            sized = buffer_size(sizedBuffer);
        }
        Bytes offset = Bytes(reinterpret_cast<uintptr_t>(pointer));
        Bytes step = stride > 0 ? Bytes(stride) : element;
        if (sized < 0 || offset + (vertices - 1) * step + element > sized) return false;
    }
    return true;
}

// The largest index among the first `count` of the view's (its type's size
// checked by the caller), leaving out the restart index when primitive
// restart is on; -1 when every one is left out.
template <class I>
Bytes largest_index(const void* data, GLsizei count) {
    // A view may start at any byte: each index is copied out.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Asked only of a context that knows them (an unknown name would leave
    // an error for the script's getError).
    bool fixedRestart = (GLEW_VERSION_4_3 || GLEW_ARB_ES3_compatibility) &&
                        glIsEnabled(GL_PRIMITIVE_RESTART_FIXED_INDEX) == GL_TRUE;
    bool restart = GLEW_VERSION_3_1 && glIsEnabled(GL_PRIMITIVE_RESTART) == GL_TRUE;
    GLint restartIndex = restart ? integer_state(GL_PRIMITIVE_RESTART_INDEX, 0) : 0;
    Bytes largest = -1;
    for (GLsizei k = 0; k < count; ++k) {
        I index;
        std::memcpy(&index, bytes + size_t(k) * sizeof(I), sizeof(I));
        if (fixedRestart && index == I(~I(0))) continue;
        if (restart && Bytes(index) == Bytes(GLuint(restartIndex))) continue;
        if (Bytes(index) > largest) largest = index;
    }
    return largest;
}

// Whether count × per values fit in the data (a negative count GL refuses).
template <class E>
bool values_fit(GLsizei count, Bytes per, const TypedData<E>& data) {
    return count <= 0 || Bytes(count) * per <= Bytes(data.count);
}

// --- the script forms of the functions that take script data

Checked bufferData(GLenum target, BufferSource data, GLenum usage) {
    if (!glBufferData) return {false};
    glBufferData(target, GLsizeiptr(data.bytes), data.data, usage);
    return {true};
}

Checked bufferSubData(GLenum target, GLint offset, BufferSource data) {
    if (!glBufferSubData) return {false};
    glBufferSubData(target, GLintptr(offset), GLsizeiptr(data.bytes), data.data);
    return {true};
}

Checked compressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height,
                             GLint border, GLsizei imageSize, BufferView data) {
    if (!glCompressedTexImage2D || !compressed_fits(imageSize, data.bytes)) return {false};
    glCompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data.data);
    return {true};
}

Checked compressedTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                GLsizei height, GLenum format, GLsizei imageSize, BufferView data) {
    if (!glCompressedTexSubImage2D || !compressed_fits(imageSize, data.bytes)) return {false};
    glCompressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format, imageSize, data.data);
    return {true};
}

// Vertices first to first + count - 1 must be in every array read (a
// negative count GL refuses; a negative first it may take as a vertex
// before the arrays).
Checked drawArrays(GLenum mode, GLint first, GLsizei count) {
    if (first < 0) return {false};
    Bytes vertices = count > 0 ? Bytes(first) + Bytes(count) : 0;
    if (!attribute_arrays_hold(vertices)) return {false};
    glDrawArrays(mode, first, count);
    return {true};
}

// The indices come from the view: with an element buffer bound GL would take
// the view's address as an offset into that buffer. The largest index drawn
// must be in every array read.
Checked drawElements(GLenum mode, GLsizei count, GLenum type, BufferView indices) {
    if (integer_state(GL_ELEMENT_ARRAY_BUFFER_BINDING, 0) != 0) return {false};
    Bytes vertices = 0;
    if (count > 0) {
        Bytes size = type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : type == GL_UNSIGNED_INT ? 4 : 0;
        if (size == 0 || Bytes(count) * size > Bytes(indices.bytes)) return {false};
        Bytes largest = size == 1   ? largest_index<GLubyte>(indices.data, count)
                        : size == 2 ? largest_index<GLushort>(indices.data, count)
                                    : largest_index<GLuint>(indices.data, count);
        vertices = largest + 1;
    }
    if (!attribute_arrays_hold(vertices)) return {false};
    glDrawElements(mode, count, type, indices.data);
    return {true};
}

Checked readPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, BufferView pixels) {
    if (!image_fits(kPack, width, height, format, type, pixels.bytes)) return {false};
    glReadPixels(x, y, width, height, format, type, pixels.data);
    return {true};
}

Checked texImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, BufferView pixels) {
    if (!image_fits(kUnpack, width, height, format, type, pixels.bytes)) return {false};
    glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels.data);
    return {true};
}

Checked texSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                      GLenum format, GLenum type, BufferView pixels) {
    if (!image_fits(kUnpack, width, height, format, type, pixels.bytes)) return {false};
    glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels.data);
    return {true};
}

// uniform{N}{f,i}v: the script's count of vectors of N values.
template <class E, int N, void (**F)(GLint, GLsizei, const E*)>
Checked uniformVector(GLint location, GLsizei count, TypedData<E> values) {
    if (!*F || !values_fit(count, N, values)) return {false};
    (*F)(location, count, values.data);
    return {true};
}

// uniformMatrix{N}fv: one N × N matrix.
template <int N, void (**F)(GLint, GLsizei, GLboolean, const GLfloat*)>
Checked uniformMatrix(GLint location, GLboolean transpose, Float32Data values) {
    if (!*F || values.count < size_t(N * N)) return {false};
    (*F)(location, 1, transpose, values.data);
    return {true};
}

// vertexAttrib{N}fv: GL reads N values.
template <int N, void (**F)(GLuint, const GLfloat*)>
Checked vertexAttribVector(GLuint index, Float32Data values) {
    if (!*F || values.count < size_t(N)) return {false};
    (*F)(index, values.data);
    return {true};
}

// The offset is one into the bound array buffer; with none bound GL would
// keep it as a client address and read there at the next draw.
Checked vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                            GLint offset) {
    if (!glVertexAttribPointer || integer_state(GL_ARRAY_BUFFER_BINDING, 0) == 0) return {false};
    glVertexAttribPointer(index, size, type, normalized, stride,
                          reinterpret_cast<const void*>(static_cast<intptr_t>(offset)));
    return {true};
}

} // namespace

// --- GL 1.1 and GLEW entry points, called as they are

LV_NATIVE(JSB_glActiveTexture, Function<&__glewActiveTexture>)
LV_NATIVE(JSB_glAttachShader, Function<&__glewAttachShader>)
LV_NATIVE(JSB_glBindAttribLocation, Function<&__glewBindAttribLocation>)
LV_NATIVE(JSB_glBindBuffer, Function<&__glewBindBuffer>)
LV_NATIVE(JSB_glBindFramebuffer, Function<&__glewBindFramebuffer>)
LV_NATIVE(JSB_glBindRenderbuffer, Function<&__glewBindRenderbuffer>)
LV_NATIVE(JSB_glBindTexture, Function<&glBindTexture>)
LV_NATIVE(JSB_glBlendColor, Function<&__glewBlendColor>)
LV_NATIVE(JSB_glBlendEquation, Function<&__glewBlendEquation>)
LV_NATIVE(JSB_glBlendEquationSeparate, Function<&__glewBlendEquationSeparate>)
LV_NATIVE(JSB_glBlendFunc, Function<&glBlendFunc>)
LV_NATIVE(JSB_glBlendFuncSeparate, Function<&__glewBlendFuncSeparate>)
LV_NATIVE(JSB_glCheckFramebufferStatus, Function<&__glewCheckFramebufferStatus>)
LV_NATIVE(JSB_glClear, Function<&glClear>)
LV_NATIVE(JSB_glClearColor, Function<&glClearColor>)
LV_NATIVE(JSB_glClearDepthf, Function<&__glewClearDepthf>)
LV_NATIVE(JSB_glClearStencil, Function<&glClearStencil>)
LV_NATIVE(JSB_glColorMask, Function<&glColorMask>)
LV_NATIVE(JSB_glCompileShader, Function<&__glewCompileShader>)
LV_NATIVE(JSB_glCopyTexImage2D, Function<&glCopyTexImage2D>)
LV_NATIVE(JSB_glCopyTexSubImage2D, Function<&glCopyTexSubImage2D>)
LV_NATIVE(JSB_glCreateProgram, Function<&__glewCreateProgram>)
LV_NATIVE(JSB_glCreateShader, Function<&__glewCreateShader>)
LV_NATIVE(JSB_glCullFace, Function<&glCullFace>)
LV_NATIVE(JSB_glDeleteProgram, Function<&__glewDeleteProgram>)
LV_NATIVE(JSB_glDeleteShader, Function<&__glewDeleteShader>)
LV_NATIVE(JSB_glDepthFunc, Function<&glDepthFunc>)
LV_NATIVE(JSB_glDepthMask, Function<&glDepthMask>)
LV_NATIVE(JSB_glDepthRangef, Function<&__glewDepthRangef>)
LV_NATIVE(JSB_glDetachShader, Function<&__glewDetachShader>)
LV_NATIVE(JSB_glDisable, Function<&glDisable>)
LV_NATIVE(JSB_glDisableVertexAttribArray, Function<&__glewDisableVertexAttribArray>)
LV_NATIVE(JSB_glEnable, Function<&glEnable>)
LV_NATIVE(JSB_glEnableVertexAttribArray, Function<&__glewEnableVertexAttribArray>)
LV_NATIVE(JSB_glFinish, Function<&glFinish>)
LV_NATIVE(JSB_glFlush, Function<&glFlush>)
LV_NATIVE(JSB_glFramebufferRenderbuffer, Function<&__glewFramebufferRenderbuffer>)
LV_NATIVE(JSB_glFramebufferTexture2D, Function<&__glewFramebufferTexture2D>)
LV_NATIVE(JSB_glFrontFace, Function<&glFrontFace>)
LV_NATIVE(JSB_glGenerateMipmap, Function<&__glewGenerateMipmap>)
LV_NATIVE(JSB_glGetAttribLocation, Function<&__glewGetAttribLocation>)
LV_NATIVE(JSB_glGetError, Function<&glGetError>)
LV_NATIVE(JSB_glGetUniformLocation, Function<&__glewGetUniformLocation>)
LV_NATIVE(JSB_glHint, Function<&glHint>)
LV_NATIVE(JSB_glIsBuffer, Function<&__glewIsBuffer>)
LV_NATIVE(JSB_glIsEnabled, Function<&glIsEnabled>)
LV_NATIVE(JSB_glIsFramebuffer, Function<&__glewIsFramebuffer>)
LV_NATIVE(JSB_glIsProgram, Function<&__glewIsProgram>)
LV_NATIVE(JSB_glIsRenderbuffer, Function<&__glewIsRenderbuffer>)
LV_NATIVE(JSB_glIsShader, Function<&__glewIsShader>)
LV_NATIVE(JSB_glIsTexture, Function<&glIsTexture>)
LV_NATIVE(JSB_glLineWidth, Function<&glLineWidth>)
LV_NATIVE(JSB_glLinkProgram, Function<&__glewLinkProgram>)
LV_NATIVE(JSB_glPixelStorei, Function<&glPixelStorei>)
LV_NATIVE(JSB_glPolygonOffset, Function<&glPolygonOffset>)
LV_NATIVE(JSB_glReleaseShaderCompiler, Function<&__glewReleaseShaderCompiler>)
LV_NATIVE(JSB_glRenderbufferStorage, Function<&__glewRenderbufferStorage>)
LV_NATIVE(JSB_glSampleCoverage, Function<&__glewSampleCoverage>)
LV_NATIVE(JSB_glScissor, Function<&glScissor>)
LV_NATIVE(JSB_glStencilFunc, Function<&glStencilFunc>)
LV_NATIVE(JSB_glStencilFuncSeparate, Function<&__glewStencilFuncSeparate>)
LV_NATIVE(JSB_glStencilMask, Function<&glStencilMask>)
LV_NATIVE(JSB_glStencilMaskSeparate, Function<&__glewStencilMaskSeparate>)
LV_NATIVE(JSB_glStencilOp, Function<&glStencilOp>)
LV_NATIVE(JSB_glStencilOpSeparate, Function<&__glewStencilOpSeparate>)
LV_NATIVE(JSB_glTexParameterf, Function<&glTexParameterf>)
LV_NATIVE(JSB_glTexParameteri, Function<&glTexParameteri>)
LV_NATIVE(JSB_glUniform1f, Function<&__glewUniform1f>)
LV_NATIVE(JSB_glUniform1i, Function<&__glewUniform1i>)
LV_NATIVE(JSB_glUniform2f, Function<&__glewUniform2f>)
LV_NATIVE(JSB_glUniform2i, Function<&__glewUniform2i>)
LV_NATIVE(JSB_glUniform3f, Function<&__glewUniform3f>)
LV_NATIVE(JSB_glUniform3i, Function<&__glewUniform3i>)
LV_NATIVE(JSB_glUniform4f, Function<&__glewUniform4f>)
LV_NATIVE(JSB_glUniform4i, Function<&__glewUniform4i>)
LV_NATIVE(JSB_glUseProgram, Function<&__glewUseProgram>)
LV_NATIVE(JSB_glValidateProgram, Function<&__glewValidateProgram>)
LV_NATIVE(JSB_glVertexAttrib1f, Function<&__glewVertexAttrib1f>)
LV_NATIVE(JSB_glVertexAttrib2f, Function<&__glewVertexAttrib2f>)
LV_NATIVE(JSB_glVertexAttrib3f, Function<&__glewVertexAttrib3f>)
LV_NATIVE(JSB_glVertexAttrib4f, Function<&__glewVertexAttrib4f>)
LV_NATIVE(JSB_glViewport, Function<&glViewport>)

// --- functions that take script data, through their forms

LV_NATIVE(JSB_glBufferData, Function<&bufferData>)
LV_NATIVE(JSB_glBufferSubData, Function<&bufferSubData>)
LV_NATIVE(JSB_glCompressedTexImage2D, Function<&compressedTexImage2D>)
LV_NATIVE(JSB_glCompressedTexSubImage2D, Function<&compressedTexSubImage2D>)
LV_NATIVE(JSB_glDrawArrays, Function<&drawArrays>)
LV_NATIVE(JSB_glDrawElements, Function<&drawElements>)
LV_NATIVE(JSB_glReadPixels, Function<&readPixels>)
LV_NATIVE(JSB_glTexImage2D, Function<&texImage2D>)
LV_NATIVE(JSB_glTexSubImage2D, Function<&texSubImage2D>)
LV_NATIVE(JSB_glUniform1fv, Function<&uniformVector<GLfloat, 1, &__glewUniform1fv>>)
LV_NATIVE(JSB_glUniform2fv, Function<&uniformVector<GLfloat, 2, &__glewUniform2fv>>)
LV_NATIVE(JSB_glUniform3fv, Function<&uniformVector<GLfloat, 3, &__glewUniform3fv>>)
LV_NATIVE(JSB_glUniform4fv, Function<&uniformVector<GLfloat, 4, &__glewUniform4fv>>)
LV_NATIVE(JSB_glUniform1iv, Function<&uniformVector<GLint, 1, &__glewUniform1iv>>)
LV_NATIVE(JSB_glUniform2iv, Function<&uniformVector<GLint, 2, &__glewUniform2iv>>)
LV_NATIVE(JSB_glUniform3iv, Function<&uniformVector<GLint, 3, &__glewUniform3iv>>)
LV_NATIVE(JSB_glUniform4iv, Function<&uniformVector<GLint, 4, &__glewUniform4iv>>)
LV_NATIVE(JSB_glUniformMatrix2fv, Function<&uniformMatrix<2, &__glewUniformMatrix2fv>>)
LV_NATIVE(JSB_glUniformMatrix3fv, Function<&uniformMatrix<3, &__glewUniformMatrix3fv>>)
LV_NATIVE(JSB_glUniformMatrix4fv, Function<&uniformMatrix<4, &__glewUniformMatrix4fv>>)
LV_NATIVE(JSB_glVertexAttrib1fv, Function<&vertexAttribVector<1, &__glewVertexAttrib1fv>>)
LV_NATIVE(JSB_glVertexAttrib2fv, Function<&vertexAttribVector<2, &__glewVertexAttrib2fv>>)
LV_NATIVE(JSB_glVertexAttrib3fv, Function<&vertexAttribVector<3, &__glewVertexAttrib3fv>>)
LV_NATIVE(JSB_glVertexAttrib4fv, Function<&vertexAttribVector<4, &__glewVertexAttrib4fv>>)
LV_NATIVE(JSB_glVertexAttribPointer, Function<&vertexAttribPointer>)
