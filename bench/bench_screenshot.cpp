// The frame that takes a screenshot: a card table of 60 sprites on a 960x640
// window; in one frame a schedule draws the scene into a 960x640 render
// texture (begin, visit, end) and saves it as a PNG file (saveToFile). The
// figures: the whole frame that asks (the director's loop iteration, GL
// finished), a frame that asks nothing, and the time until the callback says
// the file is on disk. The target: the frame that asks at most 25 ms at
// 960x640. Needs an X display: run it as
//     xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_screenshot [SHOTS]
// Nothing here is a test.
#include <GL/glew.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_args.h"
#include "bench_figures.h"
#include "bench_window.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"

using namespace cocos2d;

namespace {

// A 64x96 card face made in memory: a border and a coloured middle.
class CardImage : public Image {
public:
    CardImage(unsigned char r, unsigned char g, unsigned char b) {
        _width = 64;
        _height = 96;
        _bytesPerPixel = 4;
        _fileType = Format::PNG;
        _data.resize(size_t(_width) * size_t(_height) * 4);
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                bool border = x < 3 || y < 3 || x >= _width - 3 || y >= _height - 3;
                unsigned char* p = &_data[(size_t(y) * size_t(_width) + size_t(x)) * 4];
                p[0] = border ? 250 : (unsigned char)(r ^ (x * 3));
                p[1] = border ? 250 : (unsigned char)(g ^ (y * 2));
                p[2] = border ? 250 : b;
                p[3] = 255;
            }
    }
};

double frameMs(Director* director) {
    return bench::timeMs([&] {
        director->mainLoop();
        glFinish();
    });
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"SHOTS", "screenshots taken", 20}};
    int rc = bench::parseArgs(argc, argv, "bench_screenshot",
                              "The frame that saves a 960x640 screenshot (render texture, saveToFile).", numbers);
    if (rc >= 0) return rc;
    const int shots = int(numbers[0].value);

    Director* director = bench::openWindow("bench_screenshot");
    if (!director) return 1;
    char dir[] = "/tmp/lv_bench_screenshot_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    FileUtils::getInstance()->setWritablePath(std::string(dir) + "/");
    printf("GL renderer: %s\n", bench::glRenderer());

    // The table: a green cloth and 60 cards in rows.
    Scene* scene = Scene::create();
    std::vector<Texture2D*> faces;
    for (int i = 0; i < 4; ++i) {
        CardImage image((unsigned char)(60 * i), (unsigned char)(200 - 40 * i), (unsigned char)(90 + 30 * i));
        auto* t = new Texture2D();
        t->initWithImage(&image);
        faces.push_back(t);
    }
    for (int i = 0; i < 60; ++i) {
        Sprite* card = Sprite::createWithTexture(faces[size_t(i) % faces.size()]);
        card->setPosition(60.0f + float(i % 12) * 76.0f, 90.0f + float(i / 12) * 115.0f);
        card->setRotation(float((i * 7) % 11) - 5.0f);
        scene->addChild(card);
    }
    director->setClearColor(Color4F(0.05f, 0.35f, 0.15f, 1.0f));
    bench::showScene(director, scene, 10);

    RenderTexture* rt = RenderTexture::create(960, 640);
    rt->retain();
    int written = 0, failed = 0;
    std::vector<std::chrono::steady_clock::time_point> asked;
    bench::Figures asking, plain, onDisk;
    for (int i = 0; i < shots; ++i) {
        // A frame that asks nothing, then one whose schedule takes the shot.
        plain.add(frameMs(director));
        std::string name = "board" + std::to_string(i) + ".png";
        director->getScheduler()->performFunctionInCocosThread([&, name] {
            rt->beginWithClear(0, 0, 0, 1);
            scene->visit();
            rt->end();
            asked.push_back(std::chrono::steady_clock::now());
            rt->saveToFile(name, true, [&, i](RenderTexture*, const std::string& path) {
                if (path.empty()) {
                    ++failed;
                    return;
                }
                ++written;
                onDisk.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                       asked[size_t(i)]).count());
            });
        });
        asking.add(frameMs(director));
        // The file lands before the next shot (a player does not take 60 a second).
        for (int f = 0; f < 600 && written + failed <= i; ++f) {
            director->mainLoop();
            usleep(1000);
        }
    }
    printf("screenshots: %d written, %d failed\n", written, failed);
    asking.print("frame that saves a screenshot", "ms");
    plain.print("frame that asks nothing", "ms");
    onDisk.print("asked until on disk", "ms");
    printf("target: the frame that saves at most 25 ms (median %.2f ms: %s)\n", asking.median(),
           asking.median() <= 25.0 ? "met" : "NOT met");
    rt->release();
    for (auto* t : faces) t->release();
    return failed ? 1 : 0;
}
