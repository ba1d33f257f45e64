#pragma once
// The 960x640 window the drawing benchmarks draw into, under the X display
// they are given (xvfb-run -a without one).
#include <GL/glew.h>

#include <cstdio>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "platform/desktop/CCGLViewImpl.h"
#include "renderer/CCRenderer.h"

namespace bench {

// Opens the window, makes it the director's with a 2D projection and fixed
// frames of 1/60 s, and prints the GL renderer; null (and says why on
// standard error) when there is no window or no GL drawing in it.
inline cocos2d::Director* openWindow(const char* program) {
    using namespace cocos2d;
    GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8});
    GLViewImpl* view = GLViewImpl::createWithRect(program, Rect(0, 0, 960, 640), 1.0f);
    if (!view) {
        fprintf(stderr, "%s: no window (no X display?): run under xvfb-run -a\n", program);
        return nullptr;
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->setProjection(Director::Projection::_2D);
    director->setFixedDeltaTime(1.0f / 60);
    if (!director->getRenderer()->isDrawing()) {
        fprintf(stderr, "%s: no GL drawing in this window\n", program);
        return nullptr;
    }
    return director;
}

// Makes `scene` the one shown (the first, or in place of the one before),
// then runs `frames` frames: the scene change and warm caches.
inline void showScene(cocos2d::Director* director, cocos2d::Scene* scene, int frames) {
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    for (int i = 0; i < frames; ++i) director->mainLoop();
}

// The GL renderer's name, as GL gives it.
inline const char* glRenderer() {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

} // namespace bench
