#pragma once
// A cache of shader programs by key. The shared instance holds the engine's
// default programs once they are loaded, and remembers them: at the
// director's reset (a restart) it holds them again, as at a first start.
#include "base/lv_core_forward.h"
#include "base/CCMap.h"
#include "renderer/CCGLProgram.h"

namespace cocos2d {

class GLProgramCache : public Ref {
public:
    // Keys of the default programs.
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE;
    static const char* SHADER_NAME_POSITION_U_COLOR;
    // Position and colour, discarding where the texture coordinate is longer
    // than one: the round ends of segments and dots drawn as quads.
    static const char* SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR;

    GLProgramCache() {}
    ~GLProgramCache() override;
    // The one shared instance, made (with the default programs) on first use.
    static GLProgramCache* getInstance();
    static void destroyInstance();
    bool init() { return true; }
    // Holds (retains) the program under the key, replacing what was there.
    void addGLProgram(GLProgram* program, const std::string& key);
    GLProgram* getGLProgram(const std::string& key);
    // Makes the default programs (kept programs under those keys stay).
    void loadDefaultGLPrograms();
    // Compiles and links the default programs again in place (after the GL
    // context was lost, or to build them once a context exists).
    void reloadDefaultGLPrograms();
    // Holds the default programs this cache made under their keys again, each
    // built from the default sources anew when it no longer holds them, and
    // drops every other program.
    void restoreDefaultGLPrograms();
    ssize_t getProgramCount() const { return _programs.size(); }

protected:
    Map<std::string, GLProgram*> _programs;
    // The default programs this cache made, whatever is under their keys now.
    Map<std::string, GLProgram*> _defaults;
};

} // namespace cocos2d
