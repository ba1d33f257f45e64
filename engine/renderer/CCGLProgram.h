#pragma once
// A shader program: a vertex and a fragment shader, compiled and linked
// through GL when a context is current. The program keeps its sources, the
// attribute locations bound before linking, the active attributes and
// uniforms found by linking (with their locations), the compile and link
// logs, and the last value set at each uniform location. Without a context
// it keeps the sources and settings, and linking fails.
#include <string>
#include <unordered_map>
#include <vector>

#include "base/lv_core_forward.h"
#include "base/CCRef.h"
#include "math/Mat4.h"

namespace cocos2d {

// A uniform of a linked shader program (no script class).
struct Uniform {
    int location{-1};
    int size{0};
    unsigned int type{0};
    std::string name;
};

// A vertex attribute of a linked shader program (no script class).
struct VertexAttrib {
    unsigned int index{0};
    int size{0};
    unsigned int type{0};
    std::string name;
};

class GLProgram : public Ref {
public:
    enum {
        VERTEX_ATTRIB_POSITION,
        VERTEX_ATTRIB_COLOR,
        VERTEX_ATTRIB_TEX_COORD,
    };
    // Attribute and uniform names the engine's shaders use (the uniforms are
    // declared for every shader the engine compiles).
    static const char* ATTRIBUTE_NAME_POSITION;
    static const char* ATTRIBUTE_NAME_COLOR;
    static const char* ATTRIBUTE_NAME_TEX_COORD;
    static const char* UNIFORM_NAME_P_MATRIX;
    static const char* UNIFORM_NAME_MV_MATRIX;
    static const char* UNIFORM_NAME_MVP_MATRIX;
    static const char* UNIFORM_NAME_SAMPLER0;

    // Made, compiled, linked and with its built-in uniforms looked up (a
    // program whose compile or link failed is returned all the same).
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);

    GLProgram() {}
    ~GLProgram() override;

    // Keeps the sources and compiles both shaders; false when a shader does
    // not compile (its log says why).
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    // Reads both shader files (through the file utilities); false when one is missing.
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);

    void bindAttribLocation(const std::string& attributeName, GLuint index);
    GLint getAttribLocation(const std::string& attributeName) const;
    GLint getUniformLocation(const std::string& attributeName) const;
    GLint getUniformLocationForName(const char* name) const;
    // False when there is nothing to link, no GL context, or GL refused.
    bool link();
    bool isLinked() const { return _linked; }
    void use();
    // Drops the GL objects, the locations and the logs (the sources stay).
    void reset();
    // Looks up the built-in uniforms and gives the samplers their units.
    void updateUniforms();
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);
    const Mat4& getModelViewMatrix() const { return _modelView; }

    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3);
    void setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix, unsigned int numberOfMatrices);
    // The values last set at a location (empty when none).
    std::vector<GLfloat> getUniformLocationFloats(GLint location) const;
    std::vector<GLint> getUniformLocationInts(GLint location) const;

    std::string getVertexShaderLog() const { return _vertexShaderLog; }
    std::string getFragmentShaderLog() const { return _fragmentShaderLog; }
    std::string getProgramLog() const { return _programLog; }

    // The GL program object (0: none made, as without a GL context).
    GLuint getProgram() const { return _program; }
    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }
    const std::unordered_map<std::string, GLuint>& getBoundAttributes() const { return _boundAttributes; }
    // Known after a successful link (null for other names).
    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);
    const std::unordered_map<std::string, Uniform>& getUniforms() const { return _uniforms; }
    const std::unordered_map<std::string, VertexAttrib>& getVertexAttribs() const { return _vertexAttribs; }

protected:
    bool compileShader(GLuint* shader, GLenum type, const std::string& source, std::string* log);
    void deleteGLObjects();

    GLuint _program{0};
    GLuint _vertShader{0};
    GLuint _fragShader{0};
    bool _linked{false};
    bool _compiled{false};  // both shaders of the sources compiled
    std::string _vertexSource;
    std::string _fragmentSource;
    std::string _vertexShaderLog;
    std::string _fragmentShaderLog;
    std::string _programLog;
    std::unordered_map<std::string, GLuint> _boundAttributes;
    std::unordered_map<std::string, Uniform> _uniforms;
    std::unordered_map<std::string, VertexAttrib> _vertexAttribs;
    std::unordered_map<GLint, std::vector<GLfloat>> _floatUniforms;
    std::unordered_map<GLint, std::vector<GLint>> _intUniforms;
    Mat4 _modelView;
};

} // namespace cocos2d
