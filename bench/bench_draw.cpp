// The cost of drawing a frame: 10 000 sprites sharing one texture, 10 000
// sprites over 10 textures (added texture by texture), and the same with the
// textures interleaved (every sprite changes texture: the worst case for
// batching). Each figure is the median frame time over the frames run (the
// director's whole loop iteration, finished with glFinish), the loop alone
// (what the CPU spends visiting, queueing and issuing), and the draw calls of
// one frame. Under Xvfb, GL is Mesa's software rasteriser: the frame time is
// mostly filling pixels. Needs an X display: run it as
//     xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_draw
// Nothing here is a test.
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_args.h"
#include "bench_window.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "platform/CCImage.h"
#include "platform/desktop/CCGLViewImpl.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

using namespace cocos2d;

namespace {

using Clock = std::chrono::steady_clock;

// A 32x32 image of one colour, made in memory.
class SolidImage : public Image {
public:
    SolidImage(unsigned char r, unsigned char g, unsigned char b) {
        _width = _height = 32;
        _bytesPerPixel = 4;
        _fileType = Format::PNG;
        _data.resize(32 * 32 * 4);
        for (size_t i = 0; i < _data.size(); i += 4) {
            _data[i] = r;
            _data[i + 1] = g;
            _data[i + 2] = b;
            _data[i + 3] = 255;
        }
    }
};

struct Figure {
    double medianMs;       // the whole frame, GL finished
    double medianLoopMs;   // the loop iteration alone (visit, queue, GL calls issued)
    unsigned int drawCalls;
};

Figure measure(Director* director, const std::vector<Texture2D*>& textures, bool interleaved, int sprites, int frames) {
    Scene* scene = Scene::create();
    const Size win = director->getWinSize();
    const size_t perTexture = size_t(sprites) / textures.size();
    unsigned int seed = 12345;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < sprites; ++i) {
        size_t t = interleaved ? size_t(i) % textures.size() : std::min(size_t(i) / perTexture, textures.size() - 1);
        Sprite* s = Sprite::createWithTexture(textures[t]);
        s->setPosition(rnd() * win.width, rnd() * win.height);
        s->setRotation(rnd() * 360);
        scene->addChild(s);
    }
    bench::showScene(director, scene, 5);  // the scene change and warm caches
    std::vector<double> samples, loops;
    unsigned int drawCalls = 0;
    for (int i = 0; i < frames; ++i) {
        glFinish();
        auto t0 = Clock::now();
        director->mainLoop();
        auto t1 = Clock::now();
        glFinish();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        loops.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        drawCalls = director->getRenderer()->getDrawnBatches();
    }
    std::sort(samples.begin(), samples.end());
    std::sort(loops.begin(), loops.end());
    return Figure{samples[samples.size() / 2], loops[loops.size() / 2], drawCalls};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"FRAMES", "frames timed per case, of which the median is shown", 60}};
    int status = bench::parseArgs(argc, argv, "bench_draw",
                                  "Prints the time to draw a frame of 10 000 sprites over 1 and 10 textures, with the "
                                  "draw calls per frame (needs an X display, e.g. under xvfb-run).",
                                  numbers);
    if (status >= 0) return status;
    const int frames = int(numbers[0].value);
    const int sprites = 10000;

    Director* director = bench::openWindow("bench_draw");
    if (!director) return 1;

    std::vector<Texture2D*> textures;
    for (int i = 0; i < 10; ++i) {
        SolidImage image((unsigned char)(i * 25), (unsigned char)(255 - i * 25), 128);
        auto* t = new Texture2D();
        t->initWithImage(&image);
        textures.push_back(t);
    }
    if (!director->getRenderer()->isDrawing()) {
        fprintf(stderr, "bench_draw: no GL drawing in this window\n");
        return 1;
    }
    printf("bench_draw: %d sprites (32x32, rotated, over a 960x640 window), median of %d frames\n", sprites, frames);
    printf("  (GL: %s)\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    struct Case {
        const char* name;
        size_t textures;
        bool interleaved;
    } cases[] = {{"1 texture", 1, false}, {"10 textures, grouped", 10, false}, {"10 textures, interleaved", 10, true}};
    for (const Case& c : cases) {
        std::vector<Texture2D*> use(textures.begin(), textures.begin() + ptrdiff_t(c.textures));
        Figure f = measure(director, use, c.interleaved, sprites, frames);
        printf("  %-26s %8.2f ms/frame (loop %7.2f ms)  %6u draw calls/frame\n", c.name, f.medianMs, f.medianLoopMs,
               f.drawCalls);
    }
    for (Texture2D* t : textures) t->release();
    Director::destroyInstance();
    return 0;
}
