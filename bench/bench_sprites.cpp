// The director's loop on 10 000 sprites, each running a repeated move and a
// rotation: once with the scene built from script (every sprite and action
// has a script object), once built in C++ with no script objects at all. The
// frame is the scheduler, the actions and the scene traversal (no window, so
// nothing is drawn). Prints frames per second of each and the ratio: what the
// script bindings cost per frame. Nothing here is a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_args.h"
#include "ScriptingCore.h"
#include "jsb_module_list.h"
#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCDirector.h"
#include "base/CCScriptSupport.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace cocos2d;

const int kSprites = 10000;
const char* kImage = "bench_sprite.png";

const int kNativeTag = 1;
const int kScriptTag = 2;

// Milliseconds per frame over `frames` frames, after a few to settle (the
// first steps start the actions of a layer just put back).
double msPerFrame(int frames) {
    Director* director = Director::getInstance();
    for (int i = 0; i < 5; ++i) director->mainLoop();
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) director->mainLoop();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
}

Node* buildNativeLayer(Texture2D* texture) {
    Node* layer = Node::create();
    layer->setTag(kNativeTag);
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(Vec2(float(i % 100) * 8, float(i / 100) * 6));
        auto* there = MoveBy::create(1.0f, Vec2(10, 0));
        auto* back = MoveBy::create(1.0f, Vec2(-10, 0));
        sprite->runAction(RepeatForever::create(Sequence::createWithTwoActions(there, back)));
        sprite->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
        layer->addChild(sprite);
    }
    return layer;
}

// The same layer from script, added to the running scene by the script.
const char* kScriptLayer = R"(
var layer = new cc.Node();
layer.setTag(2);
var texture = cc.Director.getInstance().getTextureCache().addImage('bench_sprite.png');
for (var i = 0; i < 10000; ++i) {
  var sprite = cc.Sprite.createWithTexture(texture);
  sprite.setPosition({x: (i % 100) * 8, y: Math.floor(i / 100) * 6});
  sprite.runAction(cc.RepeatForever.create(
      cc.Sequence.create(cc.MoveBy.create(1, {x: 10, y: 0}), cc.MoveBy.create(1, {x: -10, y: 0}))));
  sprite.runAction(cc.RepeatForever.create(cc.RotateBy.create(2, 360)));
  layer.addChild(sprite);
}
cc.Director.getInstance().getRunningScene().addChild(layer);
layer = texture = sprite = null;
)";

// A 16x16 opaque PNG, written next to the benchmark so both scenes load the
// same file through the texture cache.
bool writeImage() {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68,
        0x36, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xdf, 0xa0, 0x40,
        0x12, 0x62, 0x18, 0xd5, 0x30, 0xaa, 0x61, 0xf8, 0x6a, 0x00, 0x00, 0x7f, 0x54, 0x9f, 0x10, 0xff,
        0x59, 0x37, 0x49, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,};
    FILE* f = fopen(kImage, "wb");
    if (!f) return false;
    bool ok = fwrite(png, 1, sizeof png, f) == sizeof png;
    return fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "turns of 20 frames for each layer, of which the median is shown", 9}};
    int status = bench::parseArgs(argc, argv, "bench_sprites",
                                  "Prints the frame rate of 10 000 sprites running actions, built from script and "
                                  "built with no script objects, and their ratio.",
                                  numbers);
    if (status >= 0) return status;
    int runs = int(numbers[0].value);
    if (!writeImage()) {
        fprintf(stderr, "cannot write %s\n", kImage);
        return 1;
    }
    Director* director = Director::getInstance();
    director->setFixedDeltaTime(1.0f / 60);
    Texture2D* texture = director->getTextureCache()->addImage(kImage);
    if (!texture) {
        fprintf(stderr, "cannot load %s\n", kImage);
        return 1;
    }

    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop();

    ScriptingCore* sc = ScriptingCore::getInstance();
    queue_binding_modules(sc);
    sc->startVM();
    if (!sc->isRunning()) {
        fprintf(stderr, "VM did not start: %s\n", sc->startFailure().c_str());
        return 1;
    }
    ScriptEngineManager::getInstance()->setScriptEngine(sc);
    {
        JSAutoRealm ar(sc->context, sc->globalObject);
        JS::RootedValue rval(sc->context);
        if (!sc->evaluateString(kScriptLayer, &rval)) {
            fprintf(stderr, "the script layer failed\n");
            return 1;
        }
    }
    Node* scriptLayer = scene->getChildByTag(kScriptTag);
    Node* nativeLayer = buildNativeLayer(texture);
    if (!scriptLayer) {
        fprintf(stderr, "the script layer is missing\n");
        return 1;
    }
    scriptLayer->retain();
    nativeLayer->retain();

    // The two layers take turns in the running scene, so both are measured
    // under the same load; a layer taken out keeps its actions, paused.
    std::vector<double> nativeSamples, scriptSamples;
    scene->removeChild(scriptLayer, false);
    for (int r = 0; r < runs; ++r) {
        scene->addChild(nativeLayer);
        nativeSamples.push_back(msPerFrame(20));
        scene->removeChild(nativeLayer, false);
        scene->addChild(scriptLayer);
        scriptSamples.push_back(msPerFrame(20));
        scene->removeChild(scriptLayer, false);
    }
    std::sort(nativeSamples.begin(), nativeSamples.end());
    std::sort(scriptSamples.begin(), scriptSamples.end());
    double native = nativeSamples[nativeSamples.size() / 2];
    double script = scriptSamples[scriptSamples.size() / 2];

    printf("%-52s %10s %10s\n", "scene (10 000 sprites, 2 actions each)", "ms/frame", "frames/s");
    printf("%-52s %10.3f %10.1f\n", "built in C++, no script objects", native, 1000.0 / native);
    printf("%-52s %10.3f %10.1f\n", "built from script (sprites and actions paired)", script, 1000.0 / script);
    double cost = (script - native) / script * 100.0;
    printf("script bindings' share of the frame: %.1f %% (ratio %.3f)\n", cost, script / native);
    printf("target: script bindings cost under 10%% of the frame: %s\n", cost < 10.0 ? "met" : "not met");
    scriptLayer->release();
    nativeLayer->release();
    ScriptEngineManager::destroyInstance();
    return 0;
}
