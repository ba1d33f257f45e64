/*
 * Keeps shader programs by string key in one shared cache and builds the engine's six default
 * programs from the GLSL sources in the table below. The build helper compiles, links and
 * refreshes the uniforms of a program. Load fills only keys that hold nothing, reload recompiles
 * what sits under the default keys, and restore empties the cache and puts back the programs this
 * cache made, which `_defaults` remembers. The shared instance loads the defaults when it is first
 * made and registers a director reset listener. That listener first drops the shared program
 * states and then restores the defaults.
 */
#include "renderer/CCGLProgramCache.h"
#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "renderer/CCGLProgramState.h"

namespace cocos2d {

// These names must match the `key` strings in the table below character for character: defaults
// are inserted under the table's strings but looked up through these constants.
const char* GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* GLProgramCache::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* GLProgramCache::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* GLProgramCache::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* GLProgramCache::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR = "ShaderPositionLengthTextureColor";

namespace {

GLProgramCache* s_sharedGLProgramCache = nullptr;

struct DefaultProgram {
    const char* key;
    const char* vertex;
    const char* fragment;
};

// Each row is a key with its vertex and fragment source. The last fragment shader discards where
// `max(|x| - z, 0)` squared plus `y` squared exceeds 1: for x = 2, z = 1.5, y = 0.9 that is 0.25 +
// 0.81 = 1.06, so the fragment is dropped.
const DefaultProgram kDefaults[] = {
    {"ShaderPositionTextureColor",
     "attribute vec4 a_position;\nattribute vec2 a_texCoord;\nattribute vec4 a_color;\n"
     "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\n"
     "void main() {\n  gl_Position = CC_MVPMatrix * a_position;\n  v_fragmentColor = a_color;\n"
     "  v_texCoord = a_texCoord;\n}\n",
     "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\n"
     "void main() {\n  gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n}\n"},
    {"ShaderPositionTextureColor_noMVP",
     "attribute vec4 a_position;\nattribute vec2 a_texCoord;\nattribute vec4 a_color;\n"
     "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\n"
     "void main() {\n  gl_Position = CC_PMatrix * a_position;\n  v_fragmentColor = a_color;\n"
     "  v_texCoord = a_texCoord;\n}\n",
     "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\n"
     "void main() {\n  gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n}\n"},
    {"ShaderPositionColor",
     "attribute vec4 a_position;\nattribute vec4 a_color;\nvarying vec4 v_fragmentColor;\n"
     "void main() {\n  gl_Position = CC_MVPMatrix * a_position;\n  v_fragmentColor = a_color;\n}\n",
     "varying vec4 v_fragmentColor;\nvoid main() {\n  gl_FragColor = v_fragmentColor;\n}\n"},
    {"ShaderPositionTexture",
     "attribute vec4 a_position;\nattribute vec2 a_texCoord;\nvarying vec2 v_texCoord;\n"
     "void main() {\n  gl_Position = CC_MVPMatrix * a_position;\n  v_texCoord = a_texCoord;\n}\n",
     "varying vec2 v_texCoord;\nvoid main() {\n  gl_FragColor = texture2D(CC_Texture0, v_texCoord);\n}\n"},
    {"ShaderPosition_uColor",
     "attribute vec4 a_position;\nuniform vec4 u_color;\nuniform float u_pointSize;\nvarying vec4 v_fragmentColor;\n"
     "void main() {\n  gl_Position = CC_MVPMatrix * a_position;\n  gl_PointSize = u_pointSize;\n"
     "  v_fragmentColor = u_color;\n}\n",
     "varying vec4 v_fragmentColor;\nvoid main() {\n  gl_FragColor = v_fragmentColor;\n}\n"},
    {"ShaderPositionLengthTextureColor",
     "attribute vec4 a_position;\nattribute vec3 a_texCoord;\nattribute vec4 a_color;\n"
     "varying vec4 v_fragmentColor;\nvarying vec3 v_texCoord;\n"
     "void main() {\n  gl_Position = CC_MVPMatrix * a_position;\n  v_fragmentColor = a_color;\n"
     "  v_texCoord = a_texCoord;\n}\n",
     "varying vec4 v_fragmentColor;\nvarying vec3 v_texCoord;\n"
     "void main() {\n  float u = max(abs(v_texCoord.x) - v_texCoord.z, 0.0);\n"
     "  if (u * u + v_texCoord.y * v_texCoord.y > 1.0) discard;\n  gl_FragColor = v_fragmentColor;\n}\n"},
};

// When `initWithByteArrays` fails, linking and the uniform update are skipped and the program
// stays unlinked. The restore path later notices that and builds it again.
void build(GLProgram* program, const DefaultProgram& d) {
    if (program->initWithByteArrays(d.vertex, d.fragment)) {
        program->link();
        program->updateUniforms();
    }
}

} // namespace

GLProgramCache::~GLProgramCache() {}

GLProgramCache* GLProgramCache::getInstance() {
    if (!s_sharedGLProgramCache) {
        // On a failed allocation or init the global stays null and this call returns null. The
        // next call tries again.
        s_sharedGLProgramCache = new (std::nothrow) GLProgramCache();
        if (s_sharedGLProgramCache && !s_sharedGLProgramCache->init()) {
            delete s_sharedGLProgramCache;
            s_sharedGLProgramCache = nullptr;
        }
        if (s_sharedGLProgramCache) {
            s_sharedGLProgramCache->loadDefaultGLPrograms();
            // A restarted game draws with the programs of a first start: what
            // the last game put in the cache, or under a default's key, goes.
            Director::getInstance()->addResetListener("shader programs", [] {
                GLProgramState::releaseSharedStates();
                if (GLProgramCache* cache = s_sharedGLProgramCache) cache->restoreDefaultGLPrograms();
            });
        }
    }
    return s_sharedGLProgramCache;
}

void GLProgramCache::destroyInstance() {
    // The global is cleared before the release, so the reset listener finds no cache from this
    // point on.
    GLProgramCache* old = s_sharedGLProgramCache;
    s_sharedGLProgramCache = nullptr;
    if (old) old->release();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    // A null program is ignored, and the key keeps whatever it held.
    if (program) _programs.insert(key, program);
}

// `Map::at` returns null for a key that is not held.
GLProgram* GLProgramCache::getGLProgram(const std::string& key) { return _programs.at(key); }

void GLProgramCache::loadDefaultGLPrograms() {
    for (const DefaultProgram& d : kDefaults) {
        // A key already holding a program, a default or a game's own, is left as it is: loading
        // never replaces anything.
        if (_programs.at(d.key)) continue;
        auto* program = new (std::nothrow) GLProgram();
        if (!program) continue;
        build(program, d);
        _programs.insert(d.key, program);
        _defaults.insert(d.key, program);
        // `new` starts the count at 1 and both maps retain, giving 3. This release brings it to 2,
        // so the two maps are the only owners.
        program->release();
    }
}

void GLProgramCache::reloadDefaultGLPrograms() {
    for (const DefaultProgram& d : kDefaults) {
        GLProgram* program = _programs.at(d.key);
        // Whatever is under a default key is rebuilt from the default sources in place, including
        // a program a game put there. Keys that hold nothing are left to the load below.
        if (program) build(program, d);
    }
    loadDefaultGLPrograms();
}

void GLProgramCache::restoreDefaultGLPrograms() {
    // Clearing releases every held program. The defaults survive because `_defaults` still retains
    // them.
    _programs.clear();
    for (const DefaultProgram& d : kDefaults) {
        GLProgram* program = _defaults.at(d.key);
        // A default that was never made (its allocation failed) is skipped here. The load at the
        // end makes it and records it.
        if (!program) continue;
        // A game may have compiled its own sources into it, or reset it.
        if (!program->isLinked() || program->getVertexSource() != d.vertex || program->getFragmentSource() != d.fragment)
            build(program, d);
        _programs.insert(d.key, program);
    }
    loadDefaultGLPrograms();
}

} // namespace cocos2d
