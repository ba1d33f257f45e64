// Extra methods of nodes, draw nodes, labels, grids, render textures,
// sprites and sprite batches.
#include "cocos2d_specifics_extras.h"
#include "cocos2d_specifics_extras_common.h"

#include <cmath>
#include <memory>
#include <new>

#include "js_manual_conversions.h"
#include "2d/CCDrawNode.h"
#include "2d/CCGrid.h"
#include "2d/CCLabel.h"
#include "2d/CCNode.h"
#include "2d/CCNodeGrid.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteBatchNode.h"

using namespace cocos2d;

namespace {

// Point-like setters: one object, or two numbers.
template <class V>
bool two_form_setter(JSContext* cx, unsigned argc, JS::Value* vp, const char* function,
                     bool (*convert)(JSContext*, JS::HandleValue, V*), void (*apply)(Node*, const V&),
                     V (*make)(float, float)) {
    // Shared body of the point-like setters. One argument goes through `convert`. Two arguments
    // are read as numbers, narrowed to float and combined by `make`, so setPosition(3, 4) and
    // setPosition({x: 3, y: 4}) both yield Vec2(3, 4). Any other count is refused.
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    Node* node = nullptr;
    if (jsb_extras::this_native<Node>(call, &node) != jsb::Native::Ok) {
        JSB_REPORT_ERROR(cx, "Invalid Native Object");
        return false;
    }
    V value;
    if (argc == 1) {
        if (!convert(cx, args[0], &value)) return LV_ERROR_PAIR(cx, function, "Error processing arguments");
    } else if (argc == 2) {
        double a = 0, b = 0;
        bool ok = JS::ToNumber(cx, args[0], &a);
        // The second number is read only if the first converted.
        ok = ok && JS::ToNumber(cx, args[1], &b);
        if (!ok) return LV_ERROR_PAIR(cx, function, "Error processing arguments");
        value = make(float(a), float(b));
    } else {
        // Two arguments are also accepted, but this message names only the one-object form.
        JSB_REPORT_ERROR(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    apply(node, value);
    args.rval().setUndefined();
    return true;
}

} // namespace

// script: (position: point {x, y}) → undefined | (x: number, y: number) → undefined
bool js_cocos2dx_CCNode_setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The lambdas capture nothing, so they convert to the plain function pointers that
    // two_form_setter takes.
    return two_form_setter<Vec2>(
        cx, argc, vp, "js_cocos2dx_CCNode_setPosition", jsval_to_point,
        [](Node* n, const Vec2& p) { n->setPosition(p); }, [](float a, float b) { return Vec2(a, b); });
}

// script: (anchorPoint: point {x, y}) → undefined | (x: number, y: number) → undefined
bool js_cocos2dx_CCNode_setAnchorPoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return two_form_setter<Vec2>(
        cx, argc, vp, "js_cocos2dx_CCNode_setAnchorPoint", jsval_to_point,
        [](Node* n, const Vec2& p) { n->setAnchorPoint(p); }, [](float a, float b) { return Vec2(a, b); });
}

// script: (size: size {width, height}) → undefined | (width: number, height: number) → undefined
bool js_cocos2dx_CCNode_setContentSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    return two_form_setter<Size>(
        cx, argc, vp, "js_cocos2dx_CCNode_setContentSize", jsval_to_Size,
        [](Node* n, const Size& s) { n->setContentSize(s); }, [](float a, float b) { return Size(a, b); });
}

// script: (color: colour {r, g, b}) → undefined
bool js_cocos2dx_CCNode_setColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Checks run in order: receiver, then count, then colour conversion. Each failure stops the
    // call before setColor.
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    Node* node = nullptr;
    if (jsb_extras::this_native<Node>(call, &node) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, "js_cocos2dx_CCNode_setColor", "js_cocos2dx_Node_setColor : Invalid Native Object");
    if (argc != 1) {
        JSB_REPORT_ERROR(cx, "js_cocos2dx_Node_setColor : wrong number of arguments: %d, was expecting %d", int(argc),
                         1);
        return false;
    }
    Color3B color;
    if (!jsval_to_Color3B(cx, args[0], &color)) {
        // Named as the generated natives name a failed argument (a throwing
        // getter's own exception says enough).
        if (!JS_IsExceptionPending(cx)) cocos2d::logText("setColor: argument 1 must be a colour {r, g, b}");
        return LV_ERROR_PAIR(cx, "js_cocos2dx_CCNode_setColor", "js_cocos2dx_Node_setColor : Error processing arguments");
    }
    node->setColor(color);
    args.rval().setUndefined();
    return true;
}

// script: (vertices: array of point {x, y}, fillColor: colour {r, g, b, a}, borderWidth: number, borderColor: colour {r, g, b, a}) → undefined
bool js_cocos2dx_CCDrawNode_drawPolygon(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The first argument must be a real array object. A non-object leaves isArray false and is
    // refused. A failure inside IsArrayObject returns false with the engine's exception.
    static const char* fn = "js_cocos2dx_CCDrawNode_drawPolygon";
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    DrawNode* node = nullptr;
    if (jsb_extras::this_native<DrawNode>(call, &node) != jsb::Native::Ok) {
        JSB_REPORT_ERROR(cx, "Invalid Native Object");
        return false;
    }
    if (argc != 4) {
        JSB_REPORT_ERROR(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 4);
        return false;
    }
    bool isArray = false;
    JS::RootedObject array(cx);
    if (args[0].isObject()) {
        array = &args[0].toObject();
        if (!JS::IsArrayObject(cx, array, &isArray)) return false;
    }
    if (!isArray) return LV_ERROR_PAIR(cx, fn, "Vertex should be anArray object");
    Color4F fill, border;
    double width = 0;
    bool fillHasNoAlpha = false, borderHasNoAlpha = false;
    // Conversions run in order (fill, width, border) and stop at the first failure. The no-alpha
    // flags record whether each colour lacked an alpha component.
    bool ok = jsval_to_Color4F(cx, args[1], &fill, &fillHasNoAlpha);
    ok = ok && JS::ToNumber(cx, args[2], &width);
    ok = ok && jsval_to_Color4F(cx, args[3], &border, &borderHasNoAlpha);
    if (!ok) return LV_ERROR_PAIR(cx, fn, "Error parsing arguments");
    // When either colour lacks alpha, a single notice is given for the call, tagged with this
    // fixed site and the script method name.
    static constexpr jsb::Site site{"js_cocos2dx_CCDrawNode_drawPolygon", __FILE__, __LINE__};
    if (fillHasNoAlpha || borderHasNoAlpha) jsb::colour_without_alpha(cx, site, "cc.DrawNode.drawPoly");
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    // Points are gathered as they convert: a huge declared length with holes
    // fails at its first hole rather than allocating for every index. Memory
    // that runs out on the way fails the call.
    std::vector<Vec2> points;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        // An element read failure and a non-point element both end the call, and no polygon is
        // drawn.
        if (!JS_GetElement(cx, array, i, &element)) return LV_ERROR_PAIR(cx, fn, "JS_GetElement fails.");
        Vec2 p;
        if (!jsval_to_point(cx, element, &p)) return LV_ERROR_PAIR(cx, fn, "Error processing arguments");
        try {
            points.push_back(p);
        } catch (const std::bad_alloc&) {
            return LV_ERROR_PAIR(cx, fn, "%s : engine error: %s", fn, "std::bad_alloc");
        }
    }
    // An empty list is passed as a null pointer with count 0. The border width is narrowed to
    // float.
    node->drawPolygon(points.empty() ? nullptr : points.data(), int(points.size()), fill, float(width), border);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// Labels

bool jsval_to_TTFConfig(JSContext* cx, JS::HandleValue v, _ttfConfig* ret, std::string* customGlyphs) {
    // Reads the five TTF properties from an object; properties that are absent read as undefined.
    // It returns false without a report, so callers add their own error pair. The custom glyph
    // text is stored in *customGlyphs, and ret->customGlyphs points into that string. The caller
    // must keep the string alive and unchanged for as long as the config is used.
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue path(cx), size(cx), glyphs(cx), custom(cx), distance(cx);
    if (!JS_GetProperty(cx, obj, "fontFilePath", &path) || !JS_GetProperty(cx, obj, "fontSize", &size) ||
        !JS_GetProperty(cx, obj, "glyphs", &glyphs) || !JS_GetProperty(cx, obj, "customGlyphs", &custom) ||
        !JS_GetProperty(cx, obj, "distanceFieldEnable", &distance))
        return false;
    double fontSize = 0, glyphCode = 0;
    std::string filePath, customText;
    if (!JS::ToNumber(cx, size, &fontSize) || !JS::ToNumber(cx, glyphs, &glyphCode) ||
        !jsval_to_c_string(cx, path, &filePath) || !jsval_to_c_string(cx, custom, &customText))
        return false;
    // Integers by the signed rule (1e10 gives 2147483647); NaN gives 0, the
    // dynamic glyph collection and a size the engine refuses.
    auto toInt = [](double d) -> int { return std::isnan(d) ? 0 : jsb::int32_from_number(d); };
    ret->fontFilePath = filePath;
    ret->fontSize = float(toInt(fontSize));
    int glyphCollection = toInt(glyphCode);
    ret->glyphs = GlyphCollection(glyphCollection);
    *customGlyphs = customText;
    // The custom text is used only when the collection value is 3 and the text is not empty;
    // otherwise the pointer is null.
    ret->customGlyphs = (glyphCollection == 3 && !customGlyphs->empty()) ? customGlyphs->c_str() : nullptr;
    // Any truthy value enables the distance field.
    ret->distanceFieldEnabled = JS::ToBoolean(distance);
    return true;
}

// script: (ttfConfig: TTF description {fontFilePath, fontSize, glyphs, customGlyphs, distanceFieldEnable}, text: string[, hAlignment: integer[, maxLineWidth: integer]]) → cc.Label
bool js_cocos2dx_Label_createWithTTF(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Optional alignment and max width default to 0. customGlyphs lives in this scope, so the
    // config's pointer into it stays valid across Label::createWithTTF.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 2) {
        // Too few arguments: refused without a message, as a catchable error.
        JS_ReportErrorUTF8(cx, "%s", "js_cocos2dx_Label_createWithTTF : wrong number of arguments");
        return false;
    }
    if (argc > 4) {
        JSB_REPORT_ERROR(cx, "js_cocos2dx_Label_createWithTTF : wrong number of arguments");
        return false;
    }
    TTFConfig config("");
    std::string customGlyphs, text;
    int32_t alignment = 0, maxWidth = 0;
    bool ok = jsval_to_TTFConfig(cx, args[0], &config, &customGlyphs);
    ok = ok && jsval_to_string(cx, args[1], &text);
    // Optional arguments are converted only when present, and only while earlier conversions have
    // succeeded.
    if (ok && argc >= 3) ok = jsval_to_int32(cx, args[2], &alignment);
    if (ok && argc == 4) ok = jsval_to_int32(cx, args[3], &maxWidth);
    if (!ok)
        return LV_ERROR_PAIR(cx, "js_cocos2dx_Label_createWithTTF",
                             "js_cocos2dx_Label_createWithTTF : Error processing arguments");
    Label* label = Label::createWithTTF(config, text, TextHAlignment(alignment), maxWidth);
    JS::RootedValue v(cx);
    if (!native_to_jsval<Label>(cx, label, &v)) return false;
    args.rval().set(v);
    return true;
}

// script: (ttfConfig: TTF description {fontFilePath, fontSize, glyphs, customGlyphs, distanceFieldEnable}) → boolean
bool js_cocos2dx_Label_setTTFConfig(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    Label* label = nullptr;
    if (jsb_extras::this_native<Label>(call, &label) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, "js_cocos2dx_Label_setTTFConfig",
                             "js_cocos2dx_Label_setTTFConfig : Invalid Native Object");
    if (argc != 1) {
        JSB_REPORT_ERROR(cx, "js_cocos2dx_Label_setTTFConfig : wrong number of arguments");
        return false;
    }
    TTFConfig config("");
    std::string customGlyphs;
    // A non-object is refused before conversion. customGlyphs outlives setTTFConfig, which keeps
    // the config's glyph pointer valid during the call.
    if (!args[0].isObject() || !jsval_to_TTFConfig(cx, args[0], &config, &customGlyphs))
        return LV_ERROR_PAIR(cx, "js_cocos2dx_Label_setTTFConfig",
                             "js_cocos2dx_Label_setTTFConfig : Error processing arguments");
    label->setTTFConfig(config);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------
// Grids, render textures, sprites, batches

// script: (grid: cc.GridBase or null) → undefined
bool js_cocos2dx_NodeGrid_setGrid(JSContext* cx, unsigned argc, JS::Value* vp) {
    // null clears the grid by passing nullptr. An object must be paired with a GridBase: unpaired
    // and wrong-class objects are refused with different messages. Any other kind of value is
    // refused.
    static const char* fn = "js_cocos2dx_NodeGrid_setGrid";
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    NodeGrid* node = nullptr;
    if (jsb_extras::this_native<NodeGrid>(call, &node) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, fn, "js_cocos2dx_NodeGrid_setGrid : Invalid Native Object");
    if (argc != 1) {
        JSB_REPORT_ERROR(cx, "js_cocos2dx_NodeGrid_setGrid : wrong number of arguments: %d, was expecting %d",
                         int(argc), 1);
        return false;
    }
    GridBase* grid = nullptr;
    if (args[0].isNull()) {
        grid = nullptr;
    } else if (args[0].isObject()) {
        jsb::Native r = call.native<GridBase>(&args[0].toObject(), &grid);
        if (r == jsb::Native::Unpaired) return LV_ERROR_PAIR(cx, fn, "Invalid Native Object");
        if (r == jsb::Native::WrongClass)
            return LV_ERROR_PAIR(cx, fn, "js_cocos2dx_NodeGrid_setGrid : Error processing arguments");
    } else {
        return LV_ERROR_PAIR(cx, fn, "js_cocos2dx_NodeGrid_setGrid : Error processing arguments");
    }
    node->setGrid(grid);
    args.rval().setUndefined();
    return true;
}

// script: (fileName: string[, format: enum ImageFormat][, isRGBA: boolean[, callback: function (renderTexture: cc.RenderTexture, path: string)]]) → boolean
bool js_cocos2dx_RenderTexture_saveToFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    // `this` is rooted here because makeCallback captures it by reference and gives it to the
    // function wrapper.
    JS::RootedObject self(cx, call.thisObject());
    RenderTexture* rt = nullptr;
    if (!self || call.self<RenderTexture>(&rt) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, "js_cocos2dx_RenderTexture_saveToFile",
                             "js_cocos2dx_RenderTexture_saveToFile : Invalid Native Object");
    auto wrongCount = [cx]() {
        JSB_REPORT_ERROR(cx, "js_cocos2dx_RenderTexture_saveToFile : wrong number of arguments");
        return false;
    };
    if (argc == 0 || argc > 4) return wrongCount();
    std::string name;
    if (!jsval_to_c_string(cx, args[0], &name)) {
        // A name conversion that left an exception pending is reported as a wrong count. Without a
        // pending exception, it is an argument error.
        if (JS_IsExceptionPending(cx)) return wrongCount();
        // A name the engine would cut at a NUL.
        return LV_ERROR_PAIR(cx, "js_cocos2dx_RenderTexture_saveToFile",
                             "js_cocos2dx_RenderTexture_saveToFile : Error processing arguments");
    }
    // Builds the engine callback only for a callable value; anything else yields no callback. The
    // wrapper is shared, so every copy of the returned function uses one wrapper that lives as
    // long as any copy does.
    auto makeCallback = [cx, &self](JS::HandleValue fval) -> RenderTexture::SaveCallback {
        if (!fval.isObject() || !JS::IsCallable(&fval.toObject())) return nullptr;
        auto wrapper = std::make_shared<JSFunctionWrapper>(cx, self, fval);
        return [cx, wrapper](RenderTexture* texture, const std::string& path) {
            // The callback enters the host global's realm before creating script values.
            JSAutoRealm realm(cx, jsb::host_global());
            JS::RootedValueArray<2> argv(cx);
            JS::RootedValue tv(cx);
            // A null texture leaves the first argument undefined, while a failed conversion passes
            // null.
            if (texture && !native_to_jsval<RenderTexture>(cx, texture, &tv)) tv.setNull();
            argv[0].set(tv);
            argv[1].set(string_to_jsval(cx, path));
            JS::RootedValue rval(cx);
            // The callback returns nothing, so a script exception is handed to
            // jsb::callback_report instead of being propagated.
            if (!wrapper->invoke(JS::HandleValueArray(argv), &rval)) jsb::callback_report(cx);
        };
    };
    bool result = false;
    int32_t format = 0;
    // The forms are: (name), saved as RGBA; (name, format) or (name, isRGBA); (name, format,
    // isRGBA) or (name, isRGBA, callback); and (name, format, isRGBA, callback). An integer second
    // argument is always taken as the format, so ("shot.png", 1, false) saves with ImageFormat(1)
    // and RGBA off.
    if (argc == 1) {
        result = rt->saveToFile(name, true);
    } else if (argc == 2) {
        if (jsval_to_int32(cx, args[1], &format)) {
            result = rt->saveToFile(name, ImageFormat(format), true);
        } else {
            if (JS_IsExceptionPending(cx)) return false;
            // A callable in second place is logged and then used only for its truthiness as the
            // RGBA flag, which is true.
            if (args[1].isObject() && JS::IsCallable(&args[1].toObject()))
                cocos2d::log("saveToFile: a callback must come after the RGBA flag; it is not called");
            result = rt->saveToFile(name, JS::ToBoolean(args[1]));
        }
    } else if (argc == 3) {
        if (jsval_to_int32(cx, args[1], &format)) {
            result = rt->saveToFile(name, ImageFormat(format), JS::ToBoolean(args[2]));
        } else {
            if (JS_IsExceptionPending(cx)) return false;
            result = rt->saveToFile(name, JS::ToBoolean(args[1]), makeCallback(args[2]));
        }
    } else {
        // In the four-argument form a non-integer format is refused as a wrong count.
        if (!jsval_to_int32(cx, args[1], &format)) {
            if (JS_IsExceptionPending(cx)) return false;
            return wrongCount();
        }
        result = rt->saveToFile(name, ImageFormat(format), JS::ToBoolean(args[2]), makeCallback(args[3]));
    }
    // An exception left pending by the conversions or engine calls fails the call instead of
    // returning the boolean.
    if (JS_IsExceptionPending(cx)) return false;
    args.rval().setBoolean(result);
    return true;
}

// script: () → boolean
bool js_cocos2dx_Sprite_textureLoaded(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The argument count is not checked. The result is true exactly when the sprite has a texture.
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    Sprite* sprite = nullptr;
    if (jsb_extras::this_native<Sprite>(call, &sprite) != jsb::Native::Ok) {
        JSB_REPORT_ERROR(cx, "Invalid Native Object");
        return false;
    }
    args.rval().setBoolean(sprite->getTexture() != nullptr);
    return true;
}

// script: () → array of cc.Sprite
bool js_cocos2dx_SpriteBatchNode_getDescendants(JSContext* cx, unsigned argc, JS::Value* vp) {
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    SpriteBatchNode* batch = nullptr;
    if (jsb_extras::this_native<SpriteBatchNode>(call, &batch) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, "js_cocos2dx_SpriteBatchNode_getDescendants",
                             "js_cocos2dx_SpriteBatchNode_getDescendants : Invalid Native Object");
    if (argc != 0) {
        JSB_REPORT_ERROR(cx,
                         "js_cocos2dx_SpriteBatchNode_getDescendants : wrong number of arguments: %d, was expecting %d",
                         int(argc), 0);
        return false;
    }
    std::vector<Sprite*> sprites = batch->getDescendants();
    // The array is created with the descendant count as its length. Each sprite is paired and
    // stored in order, and the first pairing or store failure ends the call with false. No
    // descendants give an empty array.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, sprites.size()));
    if (!array) return false;
    uint32_t i = 0;
    for (Sprite* s : sprites) {
        JS::RootedValue v(cx);
        if (!native_to_jsval<Sprite>(cx, s, &v)) return false;
        if (!JS_SetElement(cx, array, i++, v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}
