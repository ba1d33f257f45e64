// Test-only natives on `__labels`: engine state of labels, layers and menus
// that no bound method reads (label effects, the text a label shows, the
// corner colours a gradient draws, a LabelTTF's redraw count, an atlas-font
// item's map, a menu's touch state, the bytes of the font atlases' glyph
// pages). Registered by the runner for every VM.
#include "jsb_probes.h"
#include "ScriptingCore.h"
#include "js_manual_conversions.h"
#include "jsb_glue.h"
#include "2d/CCFontAtlas.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelTTF.h"
#include "2d/CCLayer.h"
#include "2d/CCMenu.h"
#include "2d/CCMenuItem.h"


using namespace cocos2d;

namespace {

// Gives the paired native of the first argument as a T, or null after reporting an error that
// names the engine class; each probe returns false on null, so the script sees that report as a
// thrown error.
template <class T>
T* nativeArg(JSContext* cx, const JS::CallArgs& args) {
    T* native = nullptr;
    if (args.length() > 0 && args[0].isObject() &&
        jsb::native_of<T>(&args[0].toObject(), &native) == jsb::Native::Ok)
        return native;
    JS_ReportErrorUTF8(cx, "__labels: argument is not a paired %s", jsb::engine_class_name<T>());
    return nullptr;
}

bool set(JSContext* cx, JS::HandleObject obj, const char* name, JS::HandleValue v) {
    return JS_SetProperty(cx, obj, name, v);
}

// effects(label): a plain object of the label's effect settings (outline size, shadow colour,
// offset and blur) and its label type.
bool P_effects(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Label* label = nativeArg<Label>(cx, args);
    if (!label) return false;
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    const char* effects[] = {"normal", "outline", "shadow", "glow"};
    JS::RootedValue v(cx);
    // The name is looked up by the enum's integer value, so the order of this table must follow
    // the enum's order.
    v = charptr_to_jsval(cx, effects[int(label->getLabelEffectType())]);
    set(cx, obj, "effect", v);
    v = Color4B_to_jsval(cx, label->getEffectColor());
    set(cx, obj, "effectColor", v);
    v.setInt32(label->getOutlineSize());
    set(cx, obj, "outlineSize", v);
    v.setBoolean(label->isShadowEnabled());
    set(cx, obj, "shadow", v);
    v = Color4B_to_jsval(cx, label->getShadowColor());
    set(cx, obj, "shadowColor", v);
    v = Size_to_jsval(cx, label->getShadowOffset());
    set(cx, obj, "shadowOffset", v);
    v.setInt32(label->getShadowBlurRadius());
    set(cx, obj, "shadowBlur", v);
    const char* types[] = {"ttf", "bmfont", "charmap", "system"};
    // As with the effect names, the position in the table is the enum's integer value.
    v = charptr_to_jsval(cx, types[int(label->getLabelType())]);
    set(cx, obj, "type", v);
    args.rval().setObject(*obj);
    return true;
}

// The text the label shows: a text field's getString reads its entered
// text instead.
bool P_shown(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Label* label = nativeArg<Label>(cx, args);
    if (!label) return false;
    // The qualified call skips any override, so it reads Label's own string, not what a subclass
    // returns.
    JS::RootedValue v(cx, string_to_jsval(cx, label->Label::getString()));
    // A null value means the string could not be made into a script value, so the error is passed
    // on.
    if (v.isNull()) return false;
    args.rval().set(v);
    return true;
}

// corners(layer): an array of four {r, g, b, a} objects holding the floats getSquareColors holds,
// in the order that array keeps them.
bool P_corners(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    LayerColor* layer = nativeArg<LayerColor>(cx, args);
    if (!layer) return false;
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 4));
    if (!array) return false;
    for (uint32_t i = 0; i < 4; ++i) {
        const Color4F& c = layer->getSquareColors()[i];
        // Each corner object is rooted while its four properties are set, since each set can
        // allocate and start a collection.
        JS::RootedObject o(cx, JS_NewPlainObject(cx));
        if (!o) return false;
        JS::RootedValue v(cx);
        v.setDouble(c.r);
        set(cx, o, "r", v);
        v.setDouble(c.g);
        set(cx, o, "g", v);
        v.setDouble(c.b);
        set(cx, o, "b", v);
        v.setDouble(c.a);
        set(cx, o, "a", v);
        v.setObject(*o);
        JS_SetElement(cx, array, i, v);
    }
    args.rval().setObject(*array);
    return true;
}

// ttfRedraws(label): how many times the LabelTTF has updated its texture, so a test can tell
// whether a change redrew it.
bool P_ttfRedraws(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    LabelTTF* label = nativeArg<LabelTTF>(cx, args);
    if (!label) return false;
    args.rval().setNumber(double(label->getTextureUpdates()));
    return true;
}

// atlasFont(item): the char-map file, item width and height, and first character of an atlas-font
// menu item.
bool P_atlasFont(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    MenuItemAtlasFont* item = nativeArg<MenuItemAtlasFont>(cx, args);
    if (!item) return false;
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    JS::RootedValue v(cx);
    v = string_to_jsval(cx, item->getCharMapFile());
    set(cx, obj, "file", v);
    v.setInt32(item->getItemWidth());
    set(cx, obj, "width", v);
    v.setInt32(item->getItemHeight());
    set(cx, obj, "height", v);
    // The cast to unsigned char first makes a start character above 127 read as 128 to 255 (a char
    // holding -1 reads 255) rather than as a negative number.
    v.setInt32(int((unsigned char)item->getStartCharMap()));
    set(cx, obj, "start", v);
    args.rval().setObject(*obj);
    return true;
}

// tracking(menu): true only while the menu is in its TRACKING_TOUCH state.
bool P_tracking(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Menu* menu = nativeArg<Menu>(cx, args);
    if (!menu) return false;
    args.rval().setBoolean(menu->getState() == Menu::State::TRACKING_TOUCH);
    return true;
}

// The bytes of glyph pages every live font atlas holds.
bool P_atlasBytes(JSContext* cx, unsigned argc, JS::Value* vp) {
    (void)cx;
    // Takes no argument; the count is read from FontAtlas itself, not from any one atlas.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(double(FontAtlas::livePageBytes()));
    return true;
}

// The glyph pages made so far, freed ones included.
bool P_pagesMade(JSContext* cx, unsigned argc, JS::Value* vp) {
    (void)cx;
    // Since freed pages still count, this number only grows, unlike atlasBytes.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(double(FontAtlas::pagesMade()));
    return true;
}

// The arity is 1 for the probes that read a paired object from their first argument and 0 for the
// atlas-wide counts.
const JSFunctionSpec probe_functions[] = {
    JS_FN("atlasBytes", P_atlasBytes, 0, 0), JS_FN("pagesMade", P_pagesMade, 0, 0),
    JS_FN("effects", P_effects, 1, 0),     JS_FN("corners", P_corners, 1, 0),
    JS_FN("ttfRedraws", P_ttfRedraws, 1, 0), JS_FN("atlasFont", P_atlasFont, 1, 0),
    JS_FN("tracking", P_tracking, 1, 0),   JS_FN("shown", P_shown, 1, 0),
    JS_FS_END};

// Defines these functions as the read-only global __labels each time the runner starts a VM.
LV_TEST_PROBES("__labels", probe_functions)

} // namespace
