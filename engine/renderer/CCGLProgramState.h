#pragma once
// A shader program with the values to draw with: uniforms set by location
// or by name (numbers, vectors, matrices, textures, or a callback that sets
// the uniform itself), and vertex attributes (with a callback each). Every
// uniform given is kept, in the order first given, and handed to the program
// when the state is applied.
#include <functional>
#include <string>
#include <vector>

#include "base/lv_core_forward.h"
#include "base/CCRef.h"
#include "math/Mat4.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "renderer/CCGLProgram.h"

namespace cocos2d {

class GLProgramState : public Ref {
public:
    enum class ValueKind { NONE, FLOAT, INT, VEC2, VEC3, MAT4, TEXTURE, CALLBACK };
    struct UniformValue {
        std::string name;       // empty for a uniform set by location alone
        GLint location{-1};
        ValueKind kind{ValueKind::NONE};
        std::vector<float> floats;  // FLOAT, VEC2, VEC3, MAT4
        GLint intValue{0};          // INT; TEXTURE: the texture unit
        GLuint textureName{0};      // TEXTURE
        Texture2D* texture{nullptr};  // TEXTURE (retained)
        std::function<void(GLProgram*, Uniform*)> callback;
    };
    struct AttribValue {
        std::string name;
        GLint location{-1};
        std::function<void(VertexAttrib*)> callback;
    };

    // A new state for the program (null for a null program).
    static GLProgramState* create(GLProgram* glprogram);
    // The state shared by every user of the program (made on first use).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* glprogram);
    // The shared state of the cache's program under the key (null when none).
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& glProgramName);
    // Lets go of every shared state: a restarted game makes its own, so what
    // the last game set on them (a program, uniforms, callbacks into its
    // scripts) is not drawn with, and its programs are not kept alive.
    static void releaseSharedStates();

    GLProgramState() {}
    ~GLProgramState() override;
    bool init(GLProgram* program);

    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    void applyAttributes(bool applyAttribFlags = true);
    void applyUniforms();

    virtual GLProgram* getGLProgram() const { return _glprogram; }
    // Retains the new value, releases the old one; the program's uniforms
    // and attributes are known from then on.
    virtual void setGLProgram(GLProgram* value);

    ssize_t getUniformCount() const { return ssize_t(_uniforms.size()); }
    ssize_t getVertexAttribCount() const { return ssize_t(_attributes.size()); }
    uint32_t getVertexAttribsFlags() const { return _vertexAttribsFlags; }
    const std::vector<UniformValue>& getUniformValues() const { return _uniforms; }
    const std::vector<AttribValue>& getAttribValues() const { return _attributes; }

    void setUniformFloat(GLint uniformLocation, float value);
    void setUniformFloat(const std::string& uniformName, float value);
    void setUniformInt(GLint uniformLocation, int value);
    void setUniformInt(const std::string& uniformName, int value);
    void setUniformVec2(GLint uniformLocation, const Vec2& value);
    void setUniformVec2(const std::string& uniformName, const Vec2& value);
    void setUniformVec3(GLint uniformLocation, const Vec3& value);
    void setUniformVec3(const std::string& uniformName, const Vec3& value);
    void setUniformMat4(GLint uniformLocation, const Mat4& value);
    void setUniformMat4(const std::string& uniformName, const Mat4& value);
    void setUniformTexture(const std::string& uniformName, GLuint textureId);
    void setUniformTexture(const std::string& uniformName, Texture2D* texture);
    void setUniformTexture(GLint uniformLocation, Texture2D* texture);
    void setUniformTexture(GLint uniformLocation, GLuint textureId);
    void setUniformCallback(GLint uniformLocation, const std::function<void(GLProgram*, Uniform*)>& callback);
    void setUniformCallback(const std::string& uniformName, const std::function<void(GLProgram*, Uniform*)>& callback);

    void setVertexAttribCallback(const std::string& name, const std::function<void(VertexAttrib*)>& callback);
    void setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                GLsizei stride, void* pointer);

protected:
    UniformValue& uniformByName(const std::string& name);
    UniformValue& uniformByLocation(GLint location);
    AttribValue& attribByName(const std::string& name);
    void setTexture(UniformValue& u, GLuint name, Texture2D* texture);
    void clearValue(UniformValue& u);

    GLProgram* _glprogram{nullptr};
    std::vector<UniformValue> _uniforms;
    std::vector<AttribValue> _attributes;
    uint32_t _vertexAttribsFlags{0};
    int _textureUnitIndex{1};  // unit 0 is the node's own texture
};

} // namespace cocos2d
