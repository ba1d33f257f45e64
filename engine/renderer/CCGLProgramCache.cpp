#include "renderer/CCGLProgramCache.h"
#include "base/lv_core_shells.h"

cocos2d::GLProgramCache::~GLProgramCache() {
}

namespace cocos2d {

static GLProgramCache* s_sharedGLProgramCache = nullptr;

GLProgramCache* GLProgramCache::getInstance() {
    if (!s_sharedGLProgramCache) {
        s_sharedGLProgramCache = new (std::nothrow) GLProgramCache();
        if (s_sharedGLProgramCache && !s_sharedGLProgramCache->init()) {
            delete s_sharedGLProgramCache;
            s_sharedGLProgramCache = nullptr;
        }
    }
    return s_sharedGLProgramCache;
}

void GLProgramCache::destroyInstance() {
    GLProgramCache* old = s_sharedGLProgramCache;
    s_sharedGLProgramCache = nullptr;
    if (old) old->release();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (program) _programs.insert(key, program);
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) { return _programs.at(key); }
} // namespace cocos2d

