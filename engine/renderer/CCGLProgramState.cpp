#include "renderer/CCGLProgramState.h"
#include "base/lv_core_shells.h"

cocos2d::GLProgramState::~GLProgramState() {
    if (_gLProgram) _gLProgram->release();
}

void cocos2d::GLProgramState::setGLProgram(GLProgram* value) {
    if (value) value->retain();
    if (_gLProgram) _gLProgram->release();
    _gLProgram = value;
}

