// What a large drawing costs: a draw node given one polygon of 300 000
// vertices (filled, with a border), and 100 000, 300 000 and 1 000 000
// segments (radius 2, scattered over the window); then 100 000 and 300 000
// segments under a program the game gives the node (ShaderPositionColor),
// which draws their round ends as polygons. For each: the time
// the drawing calls took, the memory they added (resident set, before and
// after, and its peak over the frames), and the frame time over the frames
// run (the director's whole loop iteration, finished with glFinish; the
// least and the median), with the processor time the process spent on a
// frame (all threads: Mesa's rasteriser threads included), which a loaded
// machine disturbs less than the frame time.
// Under Xvfb, GL is Mesa's software rasteriser. Needs an X display: run it as
//     xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_draw_node
// Nothing here is a test.
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_args.h"
#include "bench_figures.h"
#include "bench_window.h"
#include "2d/CCDrawNode.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "platform/desktop/CCGLViewImpl.h"
#include "renderer/CCGLProgramCache.h"
#include "renderer/CCRenderer.h"

using namespace cocos2d;

namespace {

using Clock = std::chrono::steady_clock;

// From /proc/self/status, in MiB: "VmRSS:" now, "VmHWM:" the peak.
double statusMiB(const char* field) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kib = 0;
    size_t n = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0) kib = atof(line + n);
    fclose(f);
    return kib / 1024;
}

// Lets the next peak be measured from now.
void resetPeak() {
    if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", f);
        fclose(f);
    }
}

struct Figure {
    double buildMs;
    double firstMs;    // the first frame (polygons for a game's program are made in it)
    double addedMiB;   // resident after the frames minus before the drawing
    double peakMiB;    // peak over building and frames minus before the drawing
    double minMs;
    double medianMs;
    double cpuMs;      // processor time of all the process's threads (GL's included), per frame
    unsigned int drawCalls;
};

Figure measure(Director* director, const std::function<void(DrawNode*)>& build, int frames) {
    // The empty scene first, so that what it costs is not counted.
    Scene* scene = Scene::create();
    bench::showScene(director, scene, 3);
    glFinish();
    resetPeak();
    const double before = statusMiB("VmRSS:");

    DrawNode* node = DrawNode::create();
    auto t0 = Clock::now();
    build(node);
    const double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    scene->addChild(node);
    auto first = Clock::now();
    director->mainLoop();  // the first frame draws it
    glFinish();
    const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    std::vector<double> samples;
    unsigned int drawCalls = 0;
    glFinish();
    const double cpuStart = bench::processCpuMs();
    for (int i = 0; i < frames; ++i) {
        glFinish();
        auto start = Clock::now();
        director->mainLoop();
        glFinish();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        drawCalls = director->getRenderer()->getDrawnBatches();
    }
    const double cpuPerFrame = (bench::processCpuMs() - cpuStart) / frames;
    std::sort(samples.begin(), samples.end());
    Figure f{buildMs, firstMs, statusMiB("VmRSS:") - before, statusMiB("VmHWM:") - before, samples.front(),
             samples[samples.size() / 2], cpuPerFrame, drawCalls};
    node->removeFromParent();
    director->mainLoop();
    return f;
}

void segments(DrawNode* node, int count, const Size& win) {
    const long w = long(win.width), h = long(win.height);
    for (long i = 0; i < count; ++i) {
        float x = float(i * 7919 % w), y = float(i * 104729 % h);
        node->drawSegment(Vec2(x, y), Vec2(x + 10, y + 5), 2, Color4F(1, float(i % 255) / 255, 0, 1));
    }
}

// The same under the game's program: the frames draw the polygon triangles.
void segmentsUnderGameProgram(DrawNode* node, int count, const Size& win) {
    segments(node, count, win);
    node->setGLProgram(GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_NAME_POSITION_COLOR));
}

void polygon(DrawNode* node, int count, const Size& win) {
    std::vector<Vec2> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float a = 2 * float(M_PI) * float(i) / float(count);
        v[size_t(i)] = Vec2(win.width / 2 + 250 * std::cos(a), win.height / 2 + 250 * std::sin(a));
    }
    node->drawPolygon(v.data(), count, Color4F(0, 0.5f, 1, 1), 1, Color4F(1, 1, 1, 1));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"FRAMES", "frames timed per case, of which the median is shown", 10},
                                          {"CASE", "the one case to run, 1 to 6 (a fresh process measures its "
                                                   "memory best); more runs them all",
                                           7}};
    int status = bench::parseArgs(argc, argv, "bench_draw_node",
                                  "Prints the time and memory a draw node of 100 000 to 1 000 000 segments, and one "
                                  "of a 300 000-vertex polygon, costs to build and to draw a frame, also under a "
                                  "program the game gives the node (needs an X display, e.g. under xvfb-run).",
                                  numbers);
    if (status >= 0) return status;
    const int frames = int(numbers[0].value);
    const long only = numbers[1].value;

    Director* director = bench::openWindow("bench_draw_node");
    if (!director) return 1;
    const Size win = director->getWinSize();
    printf("bench_draw_node: a draw node over a 960x640 window, median of %d frames\n", frames);
    printf("  (GL: %s)\n", bench::glRenderer());
    struct Case {
        const char* name;
        std::function<void(DrawNode*)> build;
    } cases[] = {
        {"polygon of 300 000 vertices", [&](DrawNode* n) { polygon(n, 300000, win); }},
        {"100 000 segments", [&](DrawNode* n) { segments(n, 100000, win); }},
        {"300 000 segments", [&](DrawNode* n) { segments(n, 300000, win); }},
        {"1 000 000 segments", [&](DrawNode* n) { segments(n, 1000000, win); }},
        {"100 000 segments, game's", [&](DrawNode* n) { segmentsUnderGameProgram(n, 100000, win); }},
        {"300 000 segments, game's", [&](DrawNode* n) { segmentsUnderGameProgram(n, 300000, win); }},
    };
    const long count = long(sizeof cases / sizeof cases[0]);
    for (long k = 1; k <= count; ++k) {
        if (only <= count && k != only) continue;
        const Case& c = cases[k - 1];
        Figure f = measure(director, c.build, frames);
        printf("  %-28s built in %7.1f ms, first frame %7.1f ms  +%6.1f MiB resident (peak +%6.1f MiB)  frame min %7.1f ms, median %7.1f "
               "ms, processor %7.1f ms  %4u draw calls\n",
               c.name, f.buildMs, f.firstMs, f.addedMiB, f.peakMiB, f.minMs, f.medianMs, f.cpuMs, f.drawCalls);
        fflush(stdout);
    }
    Director::destroyInstance();
    return 0;
}
