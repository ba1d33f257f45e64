// Test-only natives on `__actions`: what the bound API cannot read or build
// for the action tests. The vertices and tiles of a grid (the grid classes
// bind no getters for them), the frame a sprite shows and its flips, and animations built
// from sprite frames. Registered by the runner for every VM.
#include "jsb_probes.h"
#include "ScriptingCore.h"
#include "jsb_glue.h"
#include "2d/CCAnimation.h"
#include "2d/CCGrid.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"


using namespace cocos2d;

namespace {

// Fetches argument i as a native T through jsb_probes::native_arg, tagging it with the `__actions`
// object name; every caller treats a null result as a failed call and returns false at once.
template <class T>
T* nativeArg(JSContext* cx, const JS::CallArgs& args, unsigned i) {
    return jsb_probes::native_arg<T>(cx, args, i, "__actions");
}

// Reads the grid coordinate from arguments 1 and 2, since argument 0 is the grid itself. ToNumber
// turns a missing argument (undefined) into NaN instead of failing, so only a conversion that
// throws returns false. For example, vertex(g, 2, 3) yields Vec2(2, 3).
bool gridPoint(JSContext* cx, const JS::CallArgs& args, Vec2* out) {
    double x, y;
    if (!JS::ToNumber(cx, args.get(1), &x) || !JS::ToNumber(cx, args.get(2), &y)) return false;
    *out = Vec2(float(x), float(y));
    return true;
}

// Builds a fresh three-element array [x, y, z] and stores it in out. out receives the array before
// its elements are written, so if a write fails the caller holds a partly filled array and only
// the false return signals the error.
bool setVec3(JSContext* cx, JS::MutableHandleValue out, const Vec3& v) {
    JS::RootedObject a(cx, JS::NewArrayObject(cx, 3));
    if (!a) return false;
    out.setObject(*a);
    return JS_SetElement(cx, a, 0, double(v.x)) && JS_SetElement(cx, a, 1, double(v.y)) &&
           JS_SetElement(cx, a, 2, double(v.z));
}

// vertex(grid3d, x, y) / originalVertex(...): [x, y, z].
template <bool original>
bool P_vertex(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The template flag selects the read at compile time; both instantiations are listed
    // separately in the table below.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Grid3D* grid = nativeArg<Grid3D>(cx, args, 0);
    Vec2 at;
    if (!grid || !gridPoint(cx, args, &at)) return false;
    // getOriginalVertex gives the position the grid started with and getVertex the current,
    // possibly moved one, so a test can compare the two after an action has run.
    return setVec3(cx, args.rval(), original ? grid->getOriginalVertex(at) : grid->getVertex(at));
}

// tile(tiledGrid, x, y) / originalTile(...): [bl, br, tl, tr], each [x, y, z].
template <bool original>
bool P_tile(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Has the same argument shape and failure rules as P_vertex, but reads a whole tile (a Quad3)
    // from a tiled grid.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    TiledGrid3D* grid = nativeArg<TiledGrid3D>(cx, args, 0);
    Vec2 at;
    if (!grid || !gridPoint(cx, args, &at)) return false;
    Quad3 q = original ? grid->getOriginalTile(at) : grid->getTile(at);
    JS::RootedObject a(cx, JS::NewArrayObject(cx, 4));
    if (!a) return false;
    // This order fixes the indices a script reads: index 0 is bottom-left, 1 bottom-right, 2
    // top-left and 3 top-right.
    const Vec3* corners[] = {&q.bl, &q.br, &q.tl, &q.tr};
    for (uint32_t i = 0; i < 4; ++i) {
        // Each corner gets a new rooted value, which keeps its inner array alive until
        // JS_SetElement has placed it in the outer array.
        JS::RootedValue c(cx);
        if (!setVec3(cx, &c, *corners[i]) || !JS_SetElement(cx, a, i, c)) return false;
    }
    // The result is set only after all four corners were stored, so a failed call never returns a
    // partial tile.
    args.rval().setObject(*a);
    return true;
}

// frameOf(sprite): the sprite frame the sprite shows, or null.
bool P_frameOf(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Sprite* sprite = nativeArg<Sprite>(cx, args, 0);
    if (!sprite) return false;
    // The sprite's current frame pointer, including the null case, is handed to native_to_jsval
    // for conversion to a script value.
    return native_to_jsval<SpriteFrame>(cx, sprite->getSpriteFrame(), args.rval());
}

// flipped(sprite): [flippedX, flippedY].
bool P_flipped(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Sprite* sprite = nativeArg<Sprite>(cx, args, 0);
    if (!sprite) return false;
    JS::RootedObject a(cx, JS::NewArrayObject(cx, 2));
    // Both flags are read and rooted before the array check on the next line, which also covers a
    // failed NewArrayObject.
    JS::RootedValue x(cx, JS::BooleanValue(sprite->isFlippedX())), y(cx, JS::BooleanValue(sprite->isFlippedY()));
    if (!a || !JS_SetElement(cx, a, 0, x) || !JS_SetElement(cx, a, 1, y)) return false;
    args.rval().setObject(*a);
    return true;
}

// animation([[spriteFrame, delayUnits], ...], delayPerUnit, loops, restoreOriginalFrame)
bool P_animation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // These defaults are overwritten whenever ToNumber succeeds. A missing delayPerUnit or loops
    // becomes NaN, not an error.
    double perUnit = 0, loops = 1;
    // Argument 0 only needs to be an object; its length and rows are checked further down.
    if (!args.get(0).isObject() || !JS::ToNumber(cx, args.get(1), &perUnit) || !JS::ToNumber(cx, args.get(2), &loops)) {
        JS_ReportErrorUTF8(cx, "__actions.animation(frames, delayPerUnit, loops, restore)");
        return false;
    }
    JS::RootedObject list(cx, &args[0].toObject());
    uint32_t n = 0;
    if (!JS::GetArrayLength(cx, list, &n)) return false;
    Vector<AnimationFrame*> frames;
    for (uint32_t i = 0; i < n; ++i) {
        JS::RootedValue row(cx), frameVal(cx), unitsVal(cx);
        // A row that is not an object fails without a message of its own; only a malformed object
        // row reaches the report below.
        if (!JS_GetElement(cx, list, i, &row) || !row.isObject()) return false;
        JS::RootedObject r(cx, &row.toObject());
        double units = 1;
        SpriteFrame* sf = nullptr;
        // The first element must wrap a SpriteFrame, as native_of checks. The delay units go
        // through ToNumber, so a missing second element gives NaN.
        if (!JS_GetElement(cx, r, 0, &frameVal) || !JS_GetElement(cx, r, 1, &unitsVal) || !frameVal.isObject() ||
            jsb::native_of<SpriteFrame>(&frameVal.toObject(), &sf) != jsb::Native::Ok ||
            !JS::ToNumber(cx, unitsVal, &units)) {
            JS_ReportErrorUTF8(cx, "__actions.animation: frame %u is not [spriteFrame, delayUnits]", i);
            return false;
        }
        // Each frame is autoreleased straight away, so once the Vector has taken it, the Vector
        // and later the Animation own it; frames built before a failing row are dropped with the
        // Vector.
        auto* f = new AnimationFrame();
        f->autorelease();
        f->setSpriteFrame(sf);
        f->setDelayUnits(float(units));
        frames.pushBack(f);
    }
    // The Animation is built only after every row has converted, so a bad row never yields a
    // half-filled animation.
    Animation* animation = Animation::create();
    animation->setFrames(frames);
    animation->setDelayPerUnit(float(perUnit));
    // Loops is truncated toward zero: 2.7 becomes 2 loops.
    animation->setLoops((unsigned int)loops);
    // JS truthiness applies here, so an omitted fourth argument means the original frame is not
    // restored.
    animation->setRestoreOriginalFrame(JS::ToBoolean(args.get(3)));
    return native_to_jsval<Animation>(cx, animation, args.rval());
}

// Each read has two entries, the current and the original variant. The numbers give each
// function's declared length.
const JSFunctionSpec probe_functions[] = {
    JS_FN("vertex", P_vertex<false>, 3, 0),
    JS_FN("originalVertex", P_vertex<true>, 3, 0),
    JS_FN("tile", P_tile<false>, 3, 0),
    JS_FN("originalTile", P_tile<true>, 3, 0),
    JS_FN("frameOf", P_frameOf, 1, 0),
    JS_FN("flipped", P_flipped, 1, 0),
    JS_FN("animation", P_animation, 4, 0),
    JS_FS_END};

// Exposes the table above as functions of the `__actions` object.
LV_TEST_PROBES("__actions", probe_functions)

} // namespace
