/*
 * Holds a shader program together with the values to draw it with, and keeps one shared state per
 * program in a process-wide map. Each setter finds or appends an entry, by name or by location,
 * clears its old value and stores the new kind. Applying a state uses the program, sets the
 * built-in uniforms, runs the attribute callbacks and then hands every uniform to the program in
 * stored order. Textures are retained per entry and released when overwritten or when the state is
 * destroyed. The shared map holds one reference to each state until `releaseSharedStates` empties
 * it.
 */
#include "renderer/CCGLProgramState.h"

#include <GL/glew.h>
#include <unordered_map>

#include "base/lv_core_shells.h"
#include "renderer/CCGLProgramCache.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

namespace {

// The states shared per program: each holds its program, so an entry lives
// until a restart lets go of them all.
std::unordered_map<GLProgram*, GLProgramState*>& sharedStates() {
    static auto* states = new std::unordered_map<GLProgram*, GLProgramState*>;  // never destroyed: objects die during exit too
    return *states;
}

// `compare(0, 3, "CC_")` is zero only when the first three characters are exactly `CC_`. A shorter
// name such as `CC`, or an empty one, is not built-in.
bool isBuiltin(const std::string& name) { return name.compare(0, 3, "CC_") == 0; }

} // namespace

// The result is autoreleased. `init` fails only for a null program, which is already turned away
// above.
GLProgramState* GLProgramState::create(GLProgram* glprogram) {
    if (!glprogram) return nullptr;
    auto* ret = new (std::nothrow) GLProgramState();
    if (ret && ret->init(glprogram)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

// A state that is found comes back without an extra retain. The map's reference is the one taken
// below: `new` gives 1, `retain` gives 2, and when the autorelease pool drains the map is left as
// the only owner at 1.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* glprogram) {
    if (!glprogram) return nullptr;
    auto& states = sharedStates();
    auto it = states.find(glprogram);
    if (it != states.end()) return it->second;
    GLProgramState* state = create(glprogram);
    if (!state) return nullptr;
    state->retain();
    states[glprogram] = state;
    return state;
}

void GLProgramState::releaseSharedStates() {
    // Taken out first: a state's release may free a program and run nothing
    // else, but the map is never walked while it changes.
    std::unordered_map<GLProgram*, GLProgramState*> states;
    states.swap(sharedStates());
    for (auto& kv : states) kv.second->release();
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& glProgramName) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(glProgramName);
    // An unknown key gives null. The call may create the cache, with its defaults, on first use.
    return program ? getOrCreateWithGLProgram(program) : nullptr;
}

GLProgramState::~GLProgramState() {
    for (UniformValue& u : _uniforms)
        if (u.texture) u.texture->release();
    // This releases what `setTexture` and `setGLProgram` retained.
    if (_glprogram) _glprogram->release();
}

bool GLProgramState::init(GLProgram* program) {
    if (!program) return false;
    setGLProgram(program);
    return true;
}

void GLProgramState::setGLProgram(GLProgram* value) {
    // The new value is retained before the old one is released. Setting the program the state
    // already holds therefore never drops its last reference in between.
    if (value) value->retain();
    if (_glprogram) _glprogram->release();
    _glprogram = value;
    if (!value) return;
    // The program's own uniforms and attributes (the engine sets the built-in ones).
    for (const auto& kv : value->getUniforms())
        if (!isBuiltin(kv.first)) uniformByName(kv.first).location = kv.second.location;
    // Entries that already exist under a name keep their values and take the new program's
    // location. Attribute locations come from each attribute's `index`.
    for (const auto& kv : value->getVertexAttribs()) attribByName(kv.first).location = GLint(kv.second.index);
}

// This is a linear search by name. A new name is appended with the program's location, or with -1
// when there is no program. The returned reference is valid only until the vector next grows.
GLProgramState::UniformValue& GLProgramState::uniformByName(const std::string& name) {
    for (UniformValue& u : _uniforms)
        if (u.name == name) return u;
    UniformValue u;
    u.name = name;
    u.location = _glprogram ? _glprogram->getUniformLocation(name) : -1;
    _uniforms.push_back(u);
    return _uniforms.back();
}

GLProgramState::UniformValue& GLProgramState::uniformByLocation(GLint location) {
    for (UniformValue& u : _uniforms)
        if (u.location == location && (location >= 0 || u.name.empty())) return u;
    UniformValue u;
    u.location = location;
    _uniforms.push_back(u);
    return _uniforms.back();
}

// This follows the same find-or-append rule as uniforms, looking attributes up by name.
GLProgramState::AttribValue& GLProgramState::attribByName(const std::string& name) {
    for (AttribValue& a : _attributes)
        if (a.name == name) return a;
    AttribValue a;
    a.name = name;
    a.location = _glprogram ? _glprogram->getAttribLocation(name) : -1;
    _attributes.push_back(a);
    return _attributes.back();
}

// `kind` and `intValue` are left alone: callers set the kind next, and `setTexture` reads the old
// unit before clearing.
void GLProgramState::clearValue(UniformValue& u) {
    if (u.texture) u.texture->release();
    u.texture = nullptr;
    u.callback = nullptr;
    u.floats.clear();
}

void GLProgramState::setUniformFloat(GLint uniformLocation, float value) {
    UniformValue& u = uniformByLocation(uniformLocation);
    clearValue(u);
    u.kind = ValueKind::FLOAT;
    u.floats = {value};
}
void GLProgramState::setUniformFloat(const std::string& uniformName, float value) {
    UniformValue& u = uniformByName(uniformName);
    clearValue(u);
    u.kind = ValueKind::FLOAT;
    u.floats = {value};
}
void GLProgramState::setUniformInt(GLint uniformLocation, int value) {
    UniformValue& u = uniformByLocation(uniformLocation);
    clearValue(u);
    u.kind = ValueKind::INT;
    u.intValue = value;
}
void GLProgramState::setUniformInt(const std::string& uniformName, int value) {
    UniformValue& u = uniformByName(uniformName);
    clearValue(u);
    u.kind = ValueKind::INT;
    u.intValue = value;
}
void GLProgramState::setUniformVec2(GLint uniformLocation, const Vec2& value) {
    UniformValue& u = uniformByLocation(uniformLocation);
    clearValue(u);
    u.kind = ValueKind::VEC2;
    u.floats = {value.x, value.y};
}
void GLProgramState::setUniformVec2(const std::string& uniformName, const Vec2& value) {
    UniformValue& u = uniformByName(uniformName);
    clearValue(u);
    u.kind = ValueKind::VEC2;
    u.floats = {value.x, value.y};
}
void GLProgramState::setUniformVec3(GLint uniformLocation, const Vec3& value) {
    UniformValue& u = uniformByLocation(uniformLocation);
    clearValue(u);
    u.kind = ValueKind::VEC3;
    u.floats = {value.x, value.y, value.z};
}
void GLProgramState::setUniformVec3(const std::string& uniformName, const Vec3& value) {
    UniformValue& u = uniformByName(uniformName);
    clearValue(u);
    u.kind = ValueKind::VEC3;
    u.floats = {value.x, value.y, value.z};
}
void GLProgramState::setUniformMat4(GLint uniformLocation, const Mat4& value) {
    UniformValue& u = uniformByLocation(uniformLocation);
    clearValue(u);
    u.kind = ValueKind::MAT4;
    // All 16 floats of `m` are copied in their stored order.
    u.floats.assign(value.m, value.m + 16);
}
void GLProgramState::setUniformMat4(const std::string& uniformName, const Mat4& value) {
    UniformValue& u = uniformByName(uniformName);
    clearValue(u);
    u.kind = ValueKind::MAT4;
    u.floats.assign(value.m, value.m + 16);
}

void GLProgramState::setTexture(UniformValue& u, GLuint name, Texture2D* texture) {
    // An entry that already holds a texture keeps its unit. Otherwise it takes the next unit from
    // 1 upward: the first texture uniform gets 1, the second 2, and setting the first again keeps
    // 1.
    int unit = u.kind == ValueKind::TEXTURE ? u.intValue : _textureUnitIndex++;
    // The texture is retained before `clearValue`, so passing the texture the entry already holds
    // does not free it.
    if (texture) texture->retain();
    clearValue(u);
    u.kind = ValueKind::TEXTURE;
    u.intValue = unit;
    u.texture = texture;
    // When a `Texture2D` is given, its name is used and the id argument is ignored.
    u.textureName = texture ? texture->getName() : name;
}
void GLProgramState::setUniformTexture(const std::string& uniformName, GLuint textureId) {
    setTexture(uniformByName(uniformName), textureId, nullptr);
}
void GLProgramState::setUniformTexture(const std::string& uniformName, Texture2D* texture) {
    setTexture(uniformByName(uniformName), 0, texture);
}
void GLProgramState::setUniformTexture(GLint uniformLocation, Texture2D* texture) {
    setTexture(uniformByLocation(uniformLocation), 0, texture);
}
void GLProgramState::setUniformTexture(GLint uniformLocation, GLuint textureId) {
    setTexture(uniformByLocation(uniformLocation), textureId, nullptr);
}

void GLProgramState::setUniformCallback(GLint uniformLocation,
                                        const std::function<void(GLProgram*, Uniform*)>& callback) {
    UniformValue& u = uniformByLocation(uniformLocation);
    clearValue(u);
    u.kind = ValueKind::CALLBACK;
    u.callback = callback;
}
void GLProgramState::setUniformCallback(const std::string& uniformName,
                                        const std::function<void(GLProgram*, Uniform*)>& callback) {
    UniformValue& u = uniformByName(uniformName);
    clearValue(u);
    u.kind = ValueKind::CALLBACK;
    u.callback = callback;
}

void GLProgramState::setVertexAttribCallback(const std::string& name,
                                             const std::function<void(VertexAttrib*)>& callback) {
    AttribValue& a = attribByName(name);
    a.callback = callback;
    // Each location from 0 to 31 sets its own bit; location 2 sets `1u << 2`, which is 4. A
    // negative location, or one of 32 or more, sets no bit.
    if (a.location >= 0 && a.location < 32) _vertexAttribsFlags |= 1u << unsigned(a.location);
}

void GLProgramState::setVertexAttribPointer(const std::string& name, GLint, GLenum, GLboolean, GLsizei, void*) {
    AttribValue& a = attribByName(name);
    // Only the enabled-attribute bit is recorded. Size, type, stride and pointer are not stored.
    if (a.location >= 0 && a.location < 32) _vertexAttribsFlags |= 1u << unsigned(a.location);
}

void GLProgramState::apply(const Mat4& modelView) {
    applyGLProgram(modelView);
    applyAttributes(true);
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    if (!_glprogram) return;
    _glprogram->use();
    _glprogram->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyAttributes(bool applyAttribFlags) {
    // Copied: a callback may set attributes of this state.
    std::vector<AttribValue> attributes = _attributes;
    // When the flag is false, the set of enabled arrays is left to the caller.
    if (applyAttribFlags) GL::enableVertexAttribs(_vertexAttribsFlags);
    Ref* hold = _glprogram;
    // The program is held so that a callback replacing it cannot free it during the loop. Each
    // callback's attribute is read from the state's current program.
    if (hold) hold->retain();
    for (const AttribValue& a : attributes)
        if (a.callback) a.callback(_glprogram ? _glprogram->getVertexAttrib(a.name) : nullptr);
    if (hold) hold->release();
}

void GLProgramState::applyUniforms() {
    GLProgram* p = _glprogram;
    if (!p) return;
    p->retain();
    // Copied: a callback may set uniforms of this state (or drop its program).
    std::vector<UniformValue> uniforms = _uniforms;
    for (UniformValue& u : uniforms) {
        // The stored location is used when it is 0 or more. Otherwise a named entry asks the
        // program again, which gives -1 if the name is absent, and a nameless entry stays at -1.
        GLint location = u.location >= 0 ? u.location : (u.name.empty() ? -1 : p->getUniformLocation(u.name));
        switch (u.kind) {
            case ValueKind::FLOAT: p->setUniformLocationWith1f(location, u.floats[0]); break;
            case ValueKind::INT: p->setUniformLocationWith1i(location, u.intValue); break;
            case ValueKind::VEC2: p->setUniformLocationWith2f(location, u.floats[0], u.floats[1]); break;
            case ValueKind::VEC3: p->setUniformLocationWith3f(location, u.floats[0], u.floats[1], u.floats[2]); break;
            case ValueKind::MAT4: p->setUniformLocationWithMatrix4fv(location, u.floats.data(), 1); break;
            case ValueKind::TEXTURE:
                // The texture is bound only when a context is ready and the name is non-zero. The
                // active unit is set back to 0 afterwards, while the sampler uniform is set to the
                // unit in either case.
                if (GL::contextReady() && u.textureName) {
                    glActiveTexture(GL_TEXTURE0 + GLenum(u.intValue));
                    glBindTexture(GL_TEXTURE_2D, u.textureName);
                    glActiveTexture(GL_TEXTURE0);
                }
                p->setUniformLocationWith1i(location, u.intValue);
                break;
            case ValueKind::CALLBACK:
                // A nameless callback entry receives a null `Uniform`.
                if (u.callback) u.callback(p, u.name.empty() ? nullptr : p->getUniform(u.name));
                break;
            case ValueKind::NONE: break;
        }
    }
    // The copies' textures are the state's: the copy must not release them.
    for (UniformValue& u : uniforms) u.texture = nullptr;
    p->release();
}

} // namespace cocos2d
