// Test-only natives on `__render`: the pixels a render texture holds (read
// back from its framebuffer), the running scene drawn into one as a frame
// draws it, the renderer's draw-call and vertex counts and queue, and the
// once-only "drawing is off" state. Registered by the runner for every VM.
#include "jsb_probes.h"
#include <js/experimental/TypedData.h>

#include "ScriptingCore.h"
#include "js_manual_conversions.h"
#include "jsb_glue.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCRefHold.h"
#include "renderer/CCRenderer.h"


using namespace cocos2d;

namespace {

RenderTexture* renderTextureArg(JSContext* cx, const JS::CallArgs& args) {
    RenderTexture* rt = nullptr;
    if (args.length() > 0 && args[0].isObject() &&
        jsb::native_of<RenderTexture>(&args[0].toObject(), &rt) == jsb::Native::Ok && rt)
        return rt;
    JS_ReportErrorUTF8(cx, "__render: argument 0 is not a paired cc.RenderTexture");
    return nullptr;
}

// pixel(rt, x, y): [r, g, b, a] at (x, y) from the bottom left, or null
// without a framebuffer or outside the texture.
bool R_pixel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RenderTexture* rt = renderTextureArg(cx, args);
    if (!rt) return false;
    int32_t x = 0, y = 0;
    if (argc < 3 || !JS::ToInt32(cx, args[1], &x) || !JS::ToInt32(cx, args[2], &y)) {
        JS_ReportErrorUTF8(cx, "__render.pixel(rt, x, y)");
        return false;
    }
    std::vector<unsigned char> pixels;
    if (!rt->readPixels(pixels) || x < 0 || y < 0 || x >= rt->getPixelsWide() || y >= rt->getPixelsHigh()) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 4));
    if (!array) return false;
    size_t at = (size_t(y) * size_t(rt->getPixelsWide()) + size_t(x)) * 4;
    for (uint32_t c = 0; c < 4; ++c)
        if (!JS_SetElement(cx, array, c, int32_t(pixels[at + c]))) return false;
    args.rval().setObject(*array);
    return true;
}

// pixels(rt): { width, height, data } with data the RGBA bytes, rows from the
// bottom up (null without a framebuffer).
bool R_pixels(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RenderTexture* rt = renderTextureArg(cx, args);
    if (!rt) return false;
    std::vector<unsigned char> pixels;
    if (!rt->readPixels(pixels)) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject data(cx, JS_NewUint8Array(cx, pixels.size()));
    if (!data) return false;
    {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        uint8_t* bytes = JS_GetUint8ArrayData(data, &shared, nogc);
        std::copy(pixels.begin(), pixels.end(), bytes);
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    JS::RootedValue v(cx, JS::Int32Value(rt->getPixelsWide()));
    if (!JS_SetProperty(cx, obj, "width", v)) return false;
    v.setInt32(rt->getPixelsHigh());
    if (!JS_SetProperty(cx, obj, "height", v)) return false;
    v.setObject(*data);
    if (!JS_SetProperty(cx, obj, "data", v)) return false;
    args.rval().setObject(*obj);
    return true;
}

// drawScene(rt): the director's running scene drawn into the render texture
// (over what it holds) as a frame draws it on the window, through each of
// the scene's cameras; false when no scene runs. A texture of the window's
// size shows what the window would.
bool R_drawScene(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RenderTexture* rt = renderTextureArg(cx, args);
    if (!rt) return false;
    Director* director = Director::getInstance();
    RefHold<Scene> scene(director->getRunningScene());
    Renderer* renderer = director->getRenderer();
    if (!scene.get() || !renderer) {
        args.rval().setBoolean(false);
        return true;
    }
    RefHold<RenderTexture> target(rt);
    rt->begin();
    scene.get()->render(renderer);
    rt->end();
    args.rval().setBoolean(true);
    return true;
}

// drawCalls(): draw calls since the frame started (or since resetStats()).
bool R_drawCalls(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Renderer* r = Director::getInstance()->getRenderer();
    args.rval().setNumber(r ? double(r->getDrawnBatches()) : 0.0);
    return true;
}

// drawnVertices(): vertex indices drawn since the frame started (or since
// resetStats()): six a quad.
bool R_drawnVertices(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Renderer* r = Director::getInstance()->getRenderer();
    args.rval().setNumber(r ? double(r->getDrawnVertices()) : 0.0);
    return true;
}

bool R_resetStats(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (Renderer* r = Director::getInstance()->getRenderer()) r->resetStats();
    args.rval().setUndefined();
    return true;
}

// queued(): commands waiting in the renderer's queue.
bool R_queued(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Renderer* r = Director::getInstance()->getRenderer();
    args.rval().setNumber(r ? double(r->getQueuedCount()) : 0.0);
    return true;
}

// isDrawing(): true when the renderer draws (a GL context is current).
bool R_isDrawing(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Renderer* r = Director::getInstance()->getRenderer();
    args.rval().setBoolean(r && r->isDrawing());
    return true;
}

const JSFunctionSpec render_functions[] = {
    JS_FN("pixel", R_pixel, 3, 0),
    JS_FN("pixels", R_pixels, 1, 0),
    JS_FN("drawScene", R_drawScene, 1, 0),
    JS_FN("drawCalls", R_drawCalls, 0, 0),
    JS_FN("drawnVertices", R_drawnVertices, 0, 0),
    JS_FN("resetStats", R_resetStats, 0, 0),
    JS_FN("queued", R_queued, 0, 0),
    JS_FN("isDrawing", R_isDrawing, 0, 0),
    JS_FS_END};

LV_TEST_PROBES("__render", render_functions)

} // namespace
