// Point math on plain {x, y} objects (single precision, as the engine's
// Vec2) and console.log.
#include "cocos2d_specifics_extras.h"
#include "cocos2d_specifics_extras_common.h"

#include "js_manual_conversions.h"
#include "base/CCConsole.h"
#include "math/Vec2.h"

using cocos2d::Vec2;

namespace jsb_extras {

bool error_pair(JSContext* cx, const char* file, int line, const char* function, const std::string& message) {
    cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", file, line, function);
    cocos2d::logText(message);
    jsb_report_error(cx, message);
    return false;
}

} // namespace jsb_extras

namespace {

enum class Arg { Point, Vec2, Number };

// Checks the count, converts every argument (all of them, before looking at
// the results) and fails with the error pair when one does not convert.
bool point_args(JSContext* cx, const JS::CallArgs& args, unsigned required, const char* function,
                std::initializer_list<Arg> kinds, Vec2* points, double* number) {
    if (args.length() != required) {
        JSB_REPORT_ERROR(cx, "wrong number of arguments: %d, was expecting %d", int(args.length()), int(required));
        return false;
    }
    bool ok = true;
    unsigned i = 0, p = 0;
    for (Arg kind : kinds) {
        bool one = false;
        switch (kind) {
            case Arg::Point: one = jsval_to_point(cx, args[i], &points[p++]); break;
            case Arg::Vec2: one = jsval_to_Vec2(cx, args[i], &points[p++]); break;
            case Arg::Number: one = JS::ToNumber(cx, args[i], number); break;
        }
        ok = ok && one;
        ++i;
    }
    if (!ok) return LV_ERROR_PAIR(cx, function, "Error processing arguments");
    return true;
}

bool return_point(JSContext* cx, const JS::CallArgs& args, const Vec2& p) {
    JS::RootedValue v(cx, point_to_jsval(cx, p));
    args.rval().set(v);
    return true;
}

bool return_number(const JS::CallArgs& args, float f) {
    args.rval().set(JS::NumberValue(double(f)));
    return true;
}

} // namespace

#define LV_POINT_FN2(name, body)                                                                   \
    bool name(JSContext* cx, unsigned argc, JS::Value* vp) {                                       \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                          \
        Vec2 pt[2];                                                                                \
        if (!point_args(cx, args, 2, #name, {Arg::Point, Arg::Point}, pt, nullptr)) return false;   \
        const Vec2& a = pt[0];                                                                     \
        const Vec2& b = pt[1];                                                                     \
        body                                                                                       \
    }

#define LV_POINT_FN1(name, body)                                                                   \
    bool name(JSContext* cx, unsigned argc, JS::Value* vp) {                                       \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                          \
        Vec2 pt[1];                                                                                \
        if (!point_args(cx, args, 1, #name, {Arg::Point}, pt, nullptr)) return false;               \
        const Vec2& a = pt[0];                                                                     \
        body                                                                                       \
    }

// script: (p1: point {x, y}, p2: point {x, y}) → point {x, y}
LV_POINT_FN2(js_cocos2dx_ccpAdd, { return return_point(cx, args, a + b); })
// script: (p1: point {x, y}, p2: point {x, y}) → point {x, y}
LV_POINT_FN2(js_cocos2dx_ccpSub, { return return_point(cx, args, a - b); })
// script: (p1: point {x, y}, p2: point {x, y}) → point {x, y}
LV_POINT_FN2(js_cocos2dx_ccpMidpoint, { return return_point(cx, args, a.getMidpoint(b)); })
// script: (p1: point {x, y}, p2: point {x, y}) → number
LV_POINT_FN2(js_cocos2dx_ccpDot, { return return_number(args, a.dot(b)); })
// script: (p1: point {x, y}, p2: point {x, y}) → number
LV_POINT_FN2(js_cocos2dx_ccpCross, {
    float c = a.x * b.y - a.y * b.x;
    return return_number(args, c);
})
// script: (p1: point {x, y}, p2: point {x, y}) → number
LV_POINT_FN2(js_cocos2dx_ccpDistance, { return return_number(args, a.getDistance(b)); })
// script: (p1: point {x, y}, p2: point {x, y}) → number
LV_POINT_FN2(js_cocos2dx_ccpDistanceSQ, { return return_number(args, a.getDistanceSq(b)); })
// script: (point: point {x, y}, onto: point {x, y}) → point {x, y}
LV_POINT_FN2(js_cocos2dx_ccpProject, { return return_point(cx, args, a.project(b)); })
// script: (point: point {x, y}, rotation: point {x, y}) → point {x, y}
LV_POINT_FN2(js_cocos2dx_ccpRotate, { return return_point(cx, args, a.rotate(b)); })
// script: (point: point {x, y}) → point {x, y}
LV_POINT_FN1(js_cocos2dx_ccpNeg, { return return_point(cx, args, -a); })
// script: (point: point {x, y}) → number
LV_POINT_FN1(js_cocos2dx_ccpLength, { return return_number(args, a.getLength()); })
// script: (point: point {x, y}) → number
LV_POINT_FN1(js_cocos2dx_ccpLengthSQ, { return return_number(args, a.dot(a)); })
// script: (point: point {x, y}) → point {x, y}
LV_POINT_FN1(js_cocos2dx_ccpPerp, { return return_point(cx, args, a.getPerp()); })
// script: (point: point {x, y}) → point {x, y}
LV_POINT_FN1(js_cocos2dx_ccpRPerp, { return return_point(cx, args, a.getRPerp()); })

// script: (point: point {x, y}, factor: number) → point {x, y}
bool js_cocos2dx_ccpMult(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Vec2 pt[1];
    double factor = 0;
    if (!point_args(cx, args, 2, "js_cocos2dx_ccpMult", {Arg::Point, Arg::Number}, pt, &factor)) return false;
    return return_point(cx, args, pt[0] * float(factor));
}

// script: (point: point {x, y}) → point {x, y}
bool js_cocos2dx_ccpNormalize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Vec2 pt[1];
    if (!point_args(cx, args, 1, "js_cocos2dx_ccpNormalize", {Arg::Vec2}, pt, nullptr)) return false;
    Vec2 copy = pt[0];
    copy.normalize();
    return return_point(cx, args, copy);
}

// script: (point: point {x, y}, min: point {x, y}, max: point {x, y}) → point {x, y}
bool js_cocos2dx_ccpClamp(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Vec2 pt[3];
    if (!point_args(cx, args, 3, "js_cocos2dx_ccpClamp", {Arg::Point, Arg::Point, Arg::Point}, pt, nullptr))
        return false;
    return return_point(cx, args, pt[0].getClampPoint(pt[1], pt[2]));
}

// script: (message: string) → undefined
bool js_console_log(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) {
        JSB_REPORT_ERROR(cx, "js_console_log : wrong number of arguments");
        return false;
    }
    std::string text;
    if (!jsval_to_string(cx, args[0], &text))
        return LV_ERROR_PAIR(cx, "js_console_log", "js_console_log : Error processing arguments");
    cocos2d::log("%s", text.c_str());
    args.rval().setUndefined();
    return true;
}
