/*
 * Compiles a vertex and a fragment shader into a GL program, with the engine's built-in uniform
 * declarations put into each source, and keeps in plain members what GL reports, so lookups still
 * answer when no context is current. initWithByteArrays (initWithFilenames reads both files and
 * forwards to it) resets the program, keeps the sources and compiles them. link then binds the
 * attribute places, links, drops the shaders and records the active attributes and uniforms, and
 * updateUniforms gives the samplers their texture units. Each uniform setter records its values by
 * location and sends them to GL only when a program and a context exist.
 */
#include "renderer/CCGLProgram.h"

#include <GL/glew.h>

#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

const char* GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";

namespace {

// Declared ahead of every shader source, as the engine's shaders expect.
const char* kBuiltinUniforms =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform sampler2D CC_Texture1;\n"
    "uniform sampler2D CC_Texture2;\n"
    "uniform sampler2D CC_Texture3;\n"
    "//CC INCLUDES END\n\n";

// The source as compiled: a leading #version line stays first.
std::string withBuiltins(const std::string& source) {
    // Leading whitespace is skipped so a #version after blank lines still counts: "  #version
    // 120\nvoid main(){}" becomes "  #version 120\n", then the declarations, then "void main(){}",
    // since GLSL takes #version only ahead of other tokens.
    size_t start = source.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
        size_t eol = source.find('\n', start);
        // A source that is nothing but a #version line with no newline gets one, so the
        // declarations do not run on into the directive.
        if (eol == std::string::npos) return source + "\n" + kBuiltinUniforms;
        return source.substr(0, eol + 1) + kBuiltinUniforms + source.substr(eol + 1);
    }
    // Without a #version the declarations simply come first.
    return kBuiltinUniforms + source;
}

// The compile log, empty when GL reports no length; that length counts the terminating NUL, which
// the resize below cuts off along with anything after it.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return std::string();
    std::string log(size_t(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &log[0]);
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

// The link log, read and trimmed the same way as a shader's.
std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return std::string();
    std::string log(size_t(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, &log[0]);
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

} // namespace

// Null only when allocation fails; a failed init skips link and updateUniforms, so the caller
// still gets an autoreleased program with isLinked false and the compile logs to read.
GLProgram* GLProgram::createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    auto* ret = new (std::nothrow) GLProgram();
    if (!ret) return nullptr;
    if (ret->initWithByteArrays(vShaderByteArray, fShaderByteArray)) {
        ret->link();
        ret->updateUniforms();
    }
    ret->autorelease();
    return ret;
}

// A missing or empty file makes init fail, so the program comes back unlinked with empty logs.
GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    auto* ret = new (std::nothrow) GLProgram();
    if (!ret) return nullptr;
    if (ret->initWithFilenames(vShaderFilename, fShaderFilename)) {
        ret->link();
        ret->updateUniforms();
    }
    ret->autorelease();
    return ret;
}

GLProgram::~GLProgram() { deleteGLObjects(); }

// Called by the destructor and by reset; the names are zeroed in both branches, so nothing is
// deleted twice or used afterwards.
void GLProgram::deleteGLObjects() {
    if (!GL::contextReady()) {
        // The context they belonged to is gone: nothing to delete them in.
        _program = _vertShader = _fragShader = 0;
        return;
    }
    if (_vertShader) glDeleteShader(_vertShader);
    if (_fragShader) glDeleteShader(_fragShader);
    if (_program) glDeleteProgram(_program);
    _program = _vertShader = _fragShader = 0;
}

// On failure the shader is deleted and *shader set to 0, which makes the attach steps skip it; the
// log is read in both cases, so warnings stay available after a successful compile.
bool GLProgram::compileShader(GLuint* shader, GLenum type, const std::string& source, std::string* log) {
    *shader = glCreateShader(type);
    if (!*shader) {
        *log = "the shader could not be created";
        return false;
    }
    std::string full = withBuiltins(source);
    const GLchar* text = full.c_str();
    glShaderSource(*shader, 1, &text, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    *log = shaderLog(*shader);
    if (status != GL_TRUE) {
        glDeleteShader(*shader);
        *shader = 0;
        return false;
    }
    return true;
}

bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    if (!vShaderByteArray || !fShaderByteArray) return false;
    // Drops the old GL objects, locations and cached values, but not _boundAttributes, so bindings
    // made before a re-init still apply at the next link.
    reset();
    _vertexSource = vShaderByteArray;
    _fragmentSource = fShaderByteArray;
    // Without a context it answers true with _compiled left false, so a later link reports no
    // context and fails.
    if (!GL::contextReady()) return true;
    _program = glCreateProgram();
    bool ok = compileShader(&_vertShader, GL_VERTEX_SHADER, _vertexSource, &_vertexShaderLog);
    // The fragment shader is compiled even when the vertex one failed (the compile comes before &&
    // ok), so both logs are filled.
    ok = compileShader(&_fragShader, GL_FRAGMENT_SHADER, _fragmentSource, &_fragmentShaderLog) && ok;
    if (_vertShader) glAttachShader(_program, _vertShader);
    if (_fragShader) glAttachShader(_program, _fragShader);
    _compiled = ok;
    return ok;
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    FileUtils* fu = FileUtils::getInstance();
    std::string v = fu->getStringFromFile(fu->fullPathForFilename(vShaderFilename));
    std::string f = fu->getStringFromFile(fu->fullPathForFilename(fShaderFilename));
    // An empty result counts as missing, so an empty shader file fails the same way.
    if (v.empty() || f.empty()) return false;
    return initWithByteArrays(v.c_str(), f.c_str());
}

void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index) {
    // The binding is remembered so that every link applies it again; GL only honours it at the
    // next link anyway.
    _boundAttributes[attributeName] = index;
    if (_program && GL::contextReady()) glBindAttribLocation(_program, index, attributeName.c_str());
}

GLint GLProgram::getAttribLocation(const std::string& attributeName) const {
    // With a program it asks GL, which gives -1 for an inactive name; otherwise the attributes
    // found by the last link, then the bound indices, then -1.
    if (_program && GL::contextReady()) return glGetAttribLocation(_program, attributeName.c_str());
    auto it = _vertexAttribs.find(attributeName);
    if (it != _vertexAttribs.end()) return GLint(it->second.index);
    auto bound = _boundAttributes.find(attributeName);
    return bound == _boundAttributes.end() ? -1 : GLint(bound->second);
}

GLint GLProgram::getUniformLocation(const std::string& attributeName) const {
    // Also needs _linked, since uniform locations exist only after a successful link; otherwise
    // the table from the last link, empty before any.
    if (_program && _linked && GL::contextReady()) return glGetUniformLocation(_program, attributeName.c_str());
    auto it = _uniforms.find(attributeName);
    return it == _uniforms.end() ? -1 : it->second.location;
}

GLint GLProgram::getUniformLocationForName(const char* name) const {
    return name ? getUniformLocation(std::string(name)) : -1;
}

bool GLProgram::link() {
    // Cleared first, so a failed link leaves no stale locations behind.
    _linked = false;
    _uniforms.clear();
    _vertexAttribs.clear();
    if (!GL::contextReady()) {
        _programLog = "no GL context: the program was not linked";
        return false;
    }
    if (!_program || !_compiled) {
        // GL would link what compiled alone (fixed-function for the rest).
        _programLog = "a shader did not compile: the program was not linked";
        return false;
    }
    // The engine's attributes have fixed places; a script's bindings come after.
    glBindAttribLocation(_program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(_program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
    glBindAttribLocation(_program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
    for (auto& kv : _boundAttributes) glBindAttribLocation(_program, kv.second, kv.first.c_str());
    glLinkProgram(_program);
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    _programLog = programLog(_program);
    // Deleted whatever the status: GL keeps a shader alive while it is attached, and the zeroed
    // names stop deleteGLObjects from deleting them again.
    if (_vertShader) glDeleteShader(_vertShader);
    if (_fragShader) glDeleteShader(_fragShader);
    _vertShader = _fragShader = 0;
    if (status != GL_TRUE) return false;
    _linked = true;

    GLint count = 0, maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    // One longer than the maximum length, and at least two characters, so a reported length of 0
    // still leaves room for the terminator.
    std::vector<GLchar> name(size_t(maxLength > 0 ? maxLength : 1) + 1);
    for (GLint i = 0; i < count; ++i) {
        VertexAttrib a;
        GLenum type = 0;
        glGetActiveAttrib(_program, GLuint(i), GLsizei(name.size()), nullptr, &a.size, &type, name.data());
        a.type = type;
        a.name = name.data();
        // Asked separately because the index of the active attribute is not its location.
        a.index = GLuint(glGetAttribLocation(_program, name.data()));
        _vertexAttribs[a.name] = a;
    }
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    name.assign(size_t(maxLength > 0 ? maxLength : 1) + 1, 0);
    for (GLint i = 0; i < count; ++i) {
        Uniform u;
        GLenum type = 0;
        glGetActiveUniform(_program, GLuint(i), GLsizei(name.size()), nullptr, &u.size, &type, name.data());
        u.type = type;
        u.name = name.data();
        // Arrays are reported as "name[0]": known by their bare name.
        size_t bracket = u.name.find('[');
        if (bracket != std::string::npos) u.name.resize(bracket);
        // Looked up with the reported name: "u_lights[0]" is stored under "u_lights" with the
        // location of its first element.
        u.location = glGetUniformLocation(_program, name.data());
        _uniforms[u.name] = u;
    }
    return true;
}

void GLProgram::use() {
    // Does nothing without a program or a context.
    if (_program && GL::contextReady()) glUseProgram(_program);
}

void GLProgram::reset() {
    // The sources, the bound attributes and the last model-view stay.
    deleteGLObjects();
    _linked = false;
    _compiled = false;
    _vertexShaderLog.clear();
    _fragmentShaderLog.clear();
    _programLog.clear();
    _uniforms.clear();
    _vertexAttribs.clear();
    _floatUniforms.clear();
    _intUniforms.clear();
}

// Before a link or without a context every location is -1, so nothing is set.
void GLProgram::updateUniforms() {
    // Samplers 0..3 read texture units 0..3.
    static const char* samplers[] = {"CC_Texture0", "CC_Texture1", "CC_Texture2", "CC_Texture3"};
    for (int i = 0; i < 4; ++i) {
        GLint location = getUniformLocation(samplers[i]);
        if (location >= 0) setUniformLocationWith1i(location, i);
    }
}

void GLProgram::setUniformsForBuiltins() { setUniformsForBuiltins(Mat4::IDENTITY); }

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    // Kept for getModelViewMatrix.
    _modelView = modelView;
    GLint mv = getUniformLocation(UNIFORM_NAME_MV_MATRIX);
    if (mv >= 0) setUniformLocationWithMatrix4fv(mv, modelView.m, 1);
    // The projection is the director's (a render texture loads its own there).
    const Mat4& projection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    GLint p = getUniformLocation(UNIFORM_NAME_P_MATRIX);
    if (p >= 0) setUniformLocationWithMatrix4fv(p, projection.m, 1);
    GLint mvp = getUniformLocation(UNIFORM_NAME_MVP_MATRIX);
    // Projection times model-view, so a vertex is moved by the model-view first.
    Mat4 mvpMatrix = projection * modelView;
    if (mvp >= 0) setUniformLocationWithMatrix4fv(mvp, mvpMatrix.m, 1);
}

namespace {
// Sends a uniform's values to GL at once when a linked program and a context
// can take them; they are kept for the program's next use either way.
template <class Send>
void sendNow(GLuint program, GLint location, Send&& send) {
    // Skipped for -1 (no such uniform) as well; otherwise glUseProgram leaves this program bound
    // after the setter returns, because glUniform acts on the current program.
    if (!program || location < 0 || !GL::contextReady()) return;
    glUseProgram(program);
    send();
}
} // namespace

void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    // Replaces whatever was stored at that location, including values of another count or kind set
    // before.
    _intUniforms[location] = {i1};
    sendNow(_program, location, [&] { glUniform1i(location, i1); });
}
void GLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2) {
    _intUniforms[location] = {i1, i2};
    sendNow(_program, location, [&] { glUniform2i(location, i1, i2); });
}
void GLProgram::setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3) {
    _intUniforms[location] = {i1, i2, i3};
    sendNow(_program, location, [&] { glUniform3i(location, i1, i2, i3); });
}
void GLProgram::setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4) {
    _intUniforms[location] = {i1, i2, i3, i4};
    sendNow(_program, location, [&] { glUniform4i(location, i1, i2, i3, i4); });
}
void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    _floatUniforms[location] = {f1};
    sendNow(_program, location, [&] { glUniform1f(location, f1); });
}
void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    _floatUniforms[location] = {f1, f2};
    sendNow(_program, location, [&] { glUniform2f(location, f1, f2); });
}
void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    _floatUniforms[location] = {f1, f2, f3};
    sendNow(_program, location, [&] { glUniform3f(location, f1, f2, f3); });
}
void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    _floatUniforms[location] = {f1, f2, f3, f4};
    sendNow(_program, location, [&] { glUniform4f(location, f1, f2, f3, f4); });
}
void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix, unsigned int numberOfMatrices) {
    if (!matrix) return;
    // Sixteen floats per matrix; a count of 0 stores an empty list and sends a count of 0.
    _floatUniforms[location].assign(matrix, matrix + 16 * size_t(numberOfMatrices));
    sendNow(_program, location, [&] { glUniformMatrix4fv(location, GLsizei(numberOfMatrices), GL_FALSE, matrix); });
}

// A copy: empty for a location never set, and after reset or re-init for every location.
std::vector<GLfloat> GLProgram::getUniformLocationFloats(GLint location) const {
    auto it = _floatUniforms.find(location);
    return it == _floatUniforms.end() ? std::vector<GLfloat>() : it->second;
}

std::vector<GLint> GLProgram::getUniformLocationInts(GLint location) const {
    auto it = _intUniforms.find(location);
    return it == _intUniforms.end() ? std::vector<GLint>() : it->second;
}

// A pointer into the table, valid until the next link or reset clears it.
Uniform* GLProgram::getUniform(const std::string& name) {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    auto it = _vertexAttribs.find(name);
    return it == _vertexAttribs.end() ? nullptr : &it->second;
}

} // namespace cocos2d
