// What a physics debug node costs a frame: a space of 300, 1 000 and 3 000
// shapes (circles and boxes drifting and turning over a floor) stepped every
// frame, with and without a debug node over it. For each: the time the node takes to read
// the space and make its triangles (drawSpace, the median of many), and the
// frame time (the director's whole loop iteration finished with glFinish,
// the median) with the processor time of the process per frame (Mesa's
// rasteriser threads included), without and with the node.
// Under Xvfb, GL is Mesa's software rasteriser. Needs an X display: run it as
//     xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_physics_debug
// Nothing here is a test.
#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include <chipmunk/chipmunk.h>

#include "bench_args.h"
#include "bench_figures.h"
#include "bench_space.h"
#include "bench_window.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "physics/CCPhysicsDebugNode.h"

using namespace cocos2d;
using cocos2d::extension::PhysicsDebugNode;

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A floor along the bottom and n shapes (circles of radius 6, boxes of 12)
// on a grid over the window, each drifting slowly.
struct World : bench::SpaceHolder {
    World(int n, const Size& win) {
        cpSpaceSetGravity(space, cpv(0, -20));
        shapes.push_back(cpSpaceAddShape(
            space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(0, 8), cpv(win.width, 8), 4)));
        const int columns = 60;
        for (int i = 0; i < n; ++i) {
            const bool circle = i % 2 == 0;
            cpBody* b = cpSpaceAddBody(space, cpBodyNew(1, circle ? cpMomentForCircle(1, 0, 6, cpvzero)
                                                                   : cpMomentForBox(1, 12, 12)));
            cpBodySetPosition(b, cpv(16 + (i % columns) * 15.5, 30 + (i / columns) * 15.5));
            cpBodySetVelocity(b, cpv((i % 7) - 3, (i % 5) - 2));
            cpBodySetAngularVelocity(b, 0.3 * ((i % 3) - 1));
            bodies.push_back(b);
            shapes.push_back(cpSpaceAddShape(space, circle ? cpCircleShapeNew(b, 6, cpvzero)
                                                           : cpBoxShapeNew(b, 12, 12, 0)));
        }
    }
};

struct Frames {
    double medianMs;
    double cpuMs;
};

Frames frames(Director* director, cpSpace* space, int count) {
    std::vector<double> samples;
    glFinish();
    const double cpu0 = bench::processCpuMs();
    for (int i = 0; i < count; ++i) {
        auto t0 = Clock::now();
        cpSpaceStep(space, 1.0 / 60);
        director->mainLoop();
        glFinish();
        samples.push_back(ms(t0));
    }
    return Frames{bench::median(samples), (bench::processCpuMs() - cpu0) / count};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"FRAMES", "frames timed per case, of which the median is shown", 60}};
    int status = bench::parseArgs(argc, argv, "bench_physics_debug",
                                  "Prints what a physics debug node over a space of 300 to 3 000 moving shapes "
                                  "costs a frame (needs an X display, e.g. under xvfb-run).",
                                  numbers);
    if (status >= 0) return status;
    const int count = int(numbers[0].value);
    Director* director = bench::openWindow("bench_physics_debug");
    if (!director) return 1;
    const Size win = director->getWinSize();
    printf("bench_physics_debug: a space stepped every frame over a 960x640 window, median of %d frames\n", count);
    printf("  (GL: %s)\n", bench::glRenderer());
    for (int n : {300, 1000, 3000}) {
        World world(n, win);
        Scene* scene = Scene::create();
        bench::showScene(director, scene, 3);
        const Frames bare = frames(director, world.space, count);

        PhysicsDebugNode* node = PhysicsDebugNode::create(world.space);
        scene->addChild(node);
        std::vector<double> reads;
        for (int i = 0; i < count; ++i) {
            auto t0 = Clock::now();
            node->drawSpace();
            reads.push_back(ms(t0));
        }
        director->mainLoop();
        const Frames shown = frames(director, world.space, count);
        const size_t marks = node->getShapeMarks().size();
        node->removeFromParent();
        director->mainLoop();
        printf("  %5d shapes (%5zu marks): read and triangles %6.3f ms;  frame without the node %6.2f ms "
               "(processor %6.2f ms), with it %6.2f ms (processor %6.2f ms)\n",
               n, marks, bench::median(reads), bare.medianMs, bare.cpuMs, shown.medianMs, shown.cpuMs);
        fflush(stdout);
    }
    Director::destroyInstance();
    return 0;
}
