// Curve actions from plain point lists, easing, repetition and speed (which
// move the script object to the wrapping action), sequences and spawns.
#include "cocos2d_specifics_extras.h"
#include "cocos2d_specifics_extras_common.h"

#include <cmath>
#include <memory>

#include "cocos2d_specifics_core.h"
#include "js_manual_conversions.h"
#include "actions/CCAction.h"
#include "actions/CCActionCatmullRom.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "2d/CCLayer.h"

using namespace cocos2d;

namespace {

// Owns the point buffer that jsval_to_point_array fills and frees it with delete[] when the list
// leaves scope, so every early return in the curve natives releases it.
struct PointList {
    Vec2* points = nullptr;
    int count = 0;
    ~PointList() { delete[] points; }
};

// A failed conversion returns false and leaves the engine's pending exception as the only report,
// so callers that return false right away do not log their own error.
bool to_number(JSContext* cx, JS::HandleValue v, double* out) { return JS::ToNumber(cx, v, out); }

// Copies the points, in order, into a new PointArray sized for the count, giving null only when
// creation fails; for example, three points give an array of three control points, and zero points
// give an empty array.
PointArray* make_point_array(const PointList& list) {
    PointArray* arr = PointArray::create(list.count);
    if (!arr) return nullptr;
    for (int i = 0; i < list.count; ++i) arr->addControlPoint(list.points[i]);
    return arr;
}

// The Bezier configuration of the first three points: control 1, control 2, end.
bool bezier_config(const PointList& list, ccBezierConfig* config) {
    // Fewer than three points is refused; any points after the third are ignored, so a list of
    // four points uses the first three and drops the fourth.
    if (list.count < 3) return false;
    config->controlPoint_1 = list.points[0];
    config->controlPoint_2 = list.points[1];
    config->endPosition = list.points[2];
    return true;
}

// Hands the native to the script as an object of type T; a failed conversion returns false and
// sets no return value.
template <class T>
bool return_action(JSContext* cx, const JS::CallArgs& args, T* action) {
    JS::RootedValue v(cx);
    if (!native_to_jsval<T>(cx, action, &v)) return false;
    args.rval().set(v);
    return true;
}

// Moves the script object `self` from the wrapped action to its wrapper:
// unroot, forget the old pair, pair with the wrapper, root under the name.
// References the script took on the wrapped action move to the wrapper.
void repair(JSContext* cx, JS::HandleObject self, Action* wrapped, Action* wrapper, const char* rootName) {
    // The same action on both sides happens when easing applied no descriptor; the pairing then
    // stays as it is, and only the root is re-registered under the new name.
    if (wrapped == wrapper) {
        JSProxyRecord* jsRec = find_proxy_by_js(self);
        if (jsRec) {
            js_remove_object_root(cx, &jsRec->jsObject);
            js_add_object_root(cx, &jsRec->jsObject, rootName);
        }
        return;
    }
    // Both records are looked up before the pair is deleted, because the native record is found
    // through the wrapped action's key, which stops matching once the pair is gone.
    JSProxyRecord* jsRec = find_proxy_by_js(self);
    JSProxyRecord* nativeRec = find_proxy_by_native(jsb::native_key(wrapped));
    // The root is registered at the address of the record's jsObject field, so it is removed
    // before delete_proxy_pair drops that record.
    if (jsRec) js_remove_object_root(cx, &jsRec->jsObject);
    delete_proxy_pair(nativeRec, jsRec);
    JSProxyRecord* rec = new_proxy_pair(jsb::native_key(wrapper), self);
    if (rec) js_add_object_root(cx, &rec->jsObject, rootName);
    // Each script retain is added to the wrapper before it is released from the wrapped action;
    // with n = 2, the wrapper gains two retains and the inner action loses two, and the wrapper's
    // own hold keeps the inner one alive.
    unsigned n = jsb_script_retain_count(wrapped);
    for (unsigned i = 0; i < n; ++i) wrapper->retain();
    jsb_move_script_retains(wrapped, wrapper);
    for (unsigned i = 0; i < n; ++i) wrapped->release();  // the wrapper keeps it alive
}

// `this` as an interval action; reports as the Part's natives do.
bool interval_this(jsb::Call& call, const char* function, ActionInterval** out, JS::MutableHandleObject self) {
    // A missing `this` returns false without a report of its own; `self` is set before the native
    // check, so the caller has the object even when the check fails.
    JSContext* cx = call.cx;
    JSObject* obj = call.thisObject();
    if (!obj) return false;
    self.set(obj);
    if (call.native<ActionInterval>(obj, out) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, function, "%s : Invalid Native Object", function);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Curves

namespace {

// The arguments of the curve natives: a duration, a point list and, for
// cardinal splines, a tension; every one is converted until one fails.
struct CurveArgs {
    // Duration, points and tension in call order; each is read only if the one before it
    // succeeded, so the first failure stops the rest.
    double t = 0;
    PointList list;
    double tension = 0;

    bool read(const JS::CallArgs& args, JSContext* cx, bool withTension) {
        bool ok = to_number(cx, args[0], &t);
        ok = ok && jsval_to_point_array(cx, args[1], &list.points, &list.count);
        // The tension, the third argument, is read only for cardinal splines; the caller checks
        // the count first, so args[2] exists whenever it is read.
        if (withTension) ok = ok && to_number(cx, args[2], &tension);
        return ok;
    }
};

// The count check of the curves' create functions.
bool create_count(JSContext* cx, unsigned argc, unsigned expected) {
    // The count must match exactly: extra arguments are refused, not ignored.
    if (argc == expected) return true;
    JSB_REPORT_ERROR(cx, "wrong number of arguments: %d, was expecting %d", int(argc), int(expected));
    return false;
}

// The opening of the curves' initWithDuration: `this` as a T, then the
// count. `function` names the native in the log; the messages name it as
// `shownInvalid` and `shownCount`.
template <class T>
bool init_opening(jsb::Call& call, const char* function, const char* shownInvalid, const char* shownCount,
                  unsigned expected, T** action) {
    // The native is checked before the count, so a call with both a wrong `this` and a wrong count
    // reports only the invalid native.
    JSContext* cx = call.cx;
    if (jsb_extras::this_native<T>(call, action) != jsb::Native::Ok)
        return LV_ERROR_PAIR(cx, function, "%s : Invalid Native Object", shownInvalid);
    if (call.args.length() != expected) {
        JSB_REPORT_ERROR(cx, "%s : wrong number of arguments: %d, was expecting %d", shownCount, int(call.args.length()),
                         int(expected));
        return false;
    }
    return true;
}

} // namespace

// script: (duration: number, points: array of point {x, y}) → cc.BezierBy or cc.BezierTo
template <class T>
bool js_BezierActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Two arguments are needed: the duration and a list of at least three points. Point lists that
    // are too short, and ones that cannot be converted, both get the same "Error processing
    // arguments" message.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!create_count(cx, argc, 2)) return false;
    double t = 0;
    // A duration that cannot be converted returns false at once; the only report is the pending
    // exception.
    if (!to_number(cx, args[0], &t)) return false;
    PointList list;
    ccBezierConfig config;
    if (!jsval_to_point_array(cx, args[1], &list.points, &list.count) || !bezier_config(list, &config))
        return LV_ERROR_PAIR(cx, "js_BezierActions_create", "Error processing arguments");
    return return_action<T>(cx, args, T::create(float(t), config));
}

// script: (duration: number, points: array of point {x, y}) → boolean
template <class T>
bool js_BezierActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The result is the engine's own init result as a boolean. Errors in conversion or in the
    // number of points are reported as Bezier errors, not under this native's name.
    jsb::Call call(cx, argc, vp);
    T* action = nullptr;
    if (!init_opening(call, "js_BezierActions_initWithDuration", "js_cocos2dx_Bezier_initWithDuration",
                      "js_cocos2dx_BezierTo_initWithDuration", 2, &action))
        return false;
    CurveArgs in;
    ccBezierConfig config;
    if (!in.read(call.args, cx, false) || !bezier_config(in.list, &config))
        return LV_ERROR_PAIR(cx, "js_BezierActions_initWithDuration",
                             "js_cocos2dx_Bezier_initWithDuration : Error processing arguments");
    call.args.rval().setBoolean(action->initWithDuration(float(in.t), config));
    return true;
}

// script: (duration: number, points: array of point {x, y}, tension: number) → cc.CardinalSplineBy or cc.CardinalSplineTo
template <class T>
bool js_CardinalSplineActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The duration, the points and the tension must all convert, and the point array must be
    // built, before the action is created; a failure at either step gives the same message.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!create_count(cx, argc, 3)) return false;
    CurveArgs in;
    if (!in.read(args, cx, true)) return LV_ERROR_PAIR(cx, "js_CardinalSplineActions_create", "Error processing arguments");
    PointArray* points = make_point_array(in.list);
    if (!points) return LV_ERROR_PAIR(cx, "js_CardinalSplineActions_create", "Error processing arguments");
    return return_action<T>(cx, args, T::create(float(in.t), points, float(in.tension)));
}

// script: (duration: number, points: array of point {x, y}, tension: number) → boolean
bool js_cocos2dx_CardinalSplineTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Same checks as the cardinal spline create, but run on an existing CardinalSplineTo, whose
    // init result goes back to the script as a boolean.
    const char* function = "js_cocos2dx_CardinalSplineTo_initWithDuration";
    jsb::Call call(cx, argc, vp);
    CardinalSplineTo* action = nullptr;
    if (!init_opening(call, function, function, function, 3, &action)) return false;
    CurveArgs in;
    // Reading stops at the first argument that fails, and in that case no PointArray is built, so
    // a conversion failure and a failed creation reach the same error.
    PointArray* points = in.read(call.args, cx, true) ? make_point_array(in.list) : nullptr;
    if (!points) return LV_ERROR_PAIR(cx, function, "%s : Error processing arguments", function);
    call.args.rval().setBoolean(action->initWithDuration(float(in.t), points, float(in.tension)));
    return true;
}

// script: (duration: number, points: array of point {x, y}) → cc.CatmullRomBy or cc.CatmullRomTo
template <class T>
bool js_CatmullRomActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Same path as the cardinal spline create without the tension: two arguments, then a
    // PointArray built from every point, with no minimum count checked here.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!create_count(cx, argc, 2)) return false;
    CurveArgs in;
    PointArray* points = in.read(args, cx, false) ? make_point_array(in.list) : nullptr;
    if (!points) return LV_ERROR_PAIR(cx, "js_CatmullRomActions_create", "Error processing arguments");
    return return_action<T>(cx, args, T::create(float(in.t), points));
}

// script: (duration: number, points: array of point {x, y}) → boolean
template <class T>
bool js_CatmullRomActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Reinitialises an existing Catmull-Rom action from a duration and points. Both the
    // invalid-native and count messages use the name js_cocos2dx_CatmullRom_initWithDuration.
    jsb::Call call(cx, argc, vp);
    T* action = nullptr;
    if (!init_opening(call, "js_CatmullRomActions_initWithDuration", "js_cocos2dx_CatmullRom_initWithDuration",
                      "js_cocos2dx_CatmullRom_initWithDuration", 2, &action))
        return false;
    CurveArgs in;
    PointArray* points = in.read(call.args, cx, false) ? make_point_array(in.list) : nullptr;
    if (!points)
        return LV_ERROR_PAIR(cx, "js_CatmullRomActions_initWithDuration",
                             "js_cocos2dx_CatmullRom_initWithDuration : Error processing arguments");
    call.args.rval().setBoolean(action->initWithDuration(float(in.t), points));
    return true;
}

// These explicit instantiations match the extern template declarations in the header, so the ten
// curve natives are compiled only here and other units link against them.
template bool js_BezierActions_create<BezierBy>(JSContext*, unsigned, JS::Value*);
template bool js_BezierActions_create<BezierTo>(JSContext*, unsigned, JS::Value*);
template bool js_BezierActions_initWithDuration<BezierBy>(JSContext*, unsigned, JS::Value*);
template bool js_BezierActions_initWithDuration<BezierTo>(JSContext*, unsigned, JS::Value*);
template bool js_CardinalSplineActions_create<CardinalSplineBy>(JSContext*, unsigned, JS::Value*);
template bool js_CardinalSplineActions_create<CardinalSplineTo>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_create<CatmullRomBy>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_create<CatmullRomTo>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_initWithDuration<CatmullRomBy>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_initWithDuration<CatmullRomTo>(JSContext*, unsigned, JS::Value*);

// ---------------------------------------------------------------------------
// Easing, repetition, speed

namespace {

// A property of a descriptor as a number: false when the read or the
// conversion fails (the exception is dropped).
bool descriptor_number(JSContext* cx, JS::HandleObject obj, const char* name, double* out) {
    // A failed read or conversion clears the exception, so one bad descriptor field makes the
    // caller skip that descriptor instead of ending the whole call with an exception.
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, obj, name, &v) || !JS::ToNumber(cx, v, out)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return true;
}

// The rate is the parameter as given. The elastic period falls back to 0.3 only when the parameter
// is not a number, so tag 9 without a param gives EaseElasticIn with period 0.3. Tag 18 and any
// tag outside the table give null; the caller handles 18 itself.
ActionInterval* make_ease(int tag, ActionInterval* a, double param, bool paramIsNumber) {
    float rate = float(param);
    float period = paramIsNumber ? float(param) : 0.3f;
    switch (tag) {
        case 0: return EaseIn::create(a, rate);
        case 1: return EaseOut::create(a, rate);
        case 2: return EaseInOut::create(a, rate);
        case 3: return EaseExponentialIn::create(a);
        case 4: return EaseExponentialOut::create(a);
        case 5: return EaseExponentialInOut::create(a);
        case 6: return EaseSineIn::create(a);
        case 7: return EaseSineOut::create(a);
        case 8: return EaseSineInOut::create(a);
        case 9: return EaseElasticIn::create(a, period);
        case 10: return EaseElasticOut::create(a, period);
        case 11: return EaseElasticInOut::create(a, period);
        case 12: return EaseBounceIn::create(a);
        case 13: return EaseBounceOut::create(a);
        case 14: return EaseBounceInOut::create(a);
        case 15: return EaseBackIn::create(a);
        case 16: return EaseBackOut::create(a);
        case 17: return EaseBackInOut::create(a);
        case 19: return EaseQuadraticActionIn::create(a);
        case 20: return EaseQuadraticActionOut::create(a);
        case 21: return EaseQuadraticActionInOut::create(a);
        case 22: return EaseQuarticActionIn::create(a);
        case 23: return EaseQuarticActionOut::create(a);
        case 24: return EaseQuarticActionInOut::create(a);
        case 25: return EaseQuinticActionIn::create(a);
        case 26: return EaseQuinticActionOut::create(a);
        case 27: return EaseQuinticActionInOut::create(a);
        case 28: return EaseCircleActionIn::create(a);
        case 29: return EaseCircleActionOut::create(a);
        case 30: return EaseCircleActionInOut::create(a);
        case 31: return EaseCubicActionIn::create(a);
        case 32: return EaseCubicActionOut::create(a);
        case 33: return EaseCubicActionInOut::create(a);
        default: return nullptr;
    }
}

} // namespace

// script: (...easings: easing {tag, param}) → cc.ActionInterval
bool js_cocos2dx_ActionInterval_easing(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Each descriptor wraps the result of the ones before it, so [{tag:0,param:2},{tag:13}] gives
    // EaseBounceOut(EaseIn(original, 2)). Non-object arguments, descriptors without a numeric tag,
    // and tags that are out of range or not whole numbers are skipped without a report.
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    JS::RootedObject self(cx);
    ActionInterval* original = nullptr;
    if (!interval_this(call, "js_cocos2dx_ActionInterval_easing", &original, &self)) return false;
    // Built inside out: each easing retains the one inside it, the new ones
    // are autoreleased until the pairing holds the outermost.
    ActionInterval* current = original;
    for (unsigned i = 0; i < argc; ++i) {
        if (!args[i].isObject()) continue;
        JS::RootedObject desc(cx, &args[i].toObject());
        double tagNum = 0;
        if (!descriptor_number(cx, desc, "tag", &tagNum)) continue;
        double param = 0;
        bool paramIsNumber = descriptor_number(cx, desc, "param", &param) && !std::isnan(param);
        // Tags are compared exactly with the table's integers.
        if (!(tagNum >= 0 && tagNum <= 33) || tagNum != std::floor(tagNum)) continue;
        int tag = int(tagNum);
        ActionInterval* eased = nullptr;
        // The Bezier ease needs param2 to param4 as numbers, and a descriptor missing any of them
        // is skipped. Its first control value is `param` as read, which stays 0 when the property
        // is absent.
        if (tag == 18) {
            double p2 = 0, p3 = 0, p4 = 0;
            if (!descriptor_number(cx, desc, "param2", &p2) || !descriptor_number(cx, desc, "param3", &p3) ||
                !descriptor_number(cx, desc, "param4", &p4))
                continue;
            EaseBezierAction* bezier = EaseBezierAction::create(current);
            if (bezier) bezier->setBezierParamer(float(param), float(p2), float(p3), float(p4));
            eased = bezier;
        } else {
            // The rate eases (tags 0 to 2) need a numeric param; without one, the whole call fails
            // with the "expecting parameter" error instead of skipping the descriptor.
            if (tag <= 2 && !paramIsNumber) eased = nullptr;
            else eased = make_ease(tag, current, param, paramIsNumber);
        }
        if (!eased) {
            JSB_REPORT_ERROR(cx, "js_cocos2dx_ActionInterval_easing : Invalid action: At least one action was "
                                 "expecting parameter");
            return false;
        }
        current = eased;
    }
    // The script object is moved onto the outermost ease, and that same object is returned, so the
    // script's variable now stands for the eased action.
    repair(cx, self, original, current, "cocos2d::EaseAction");
    args.rval().setObject(*self);
    return true;
}

namespace {

// The shape of repeat, repeatForever and speed: `this` as an interval
// action, an exact count, the wrapper `wrap` makes from the arguments (false:
// it refused, with its own error), and the script object moved onto it.
template <class Wrap>
bool wrap_interval(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, unsigned expected,
                   const char* rootName, Wrap&& wrap) {
    // The order is fixed: `this`, then the exact argument count, then the wrapper, then a null
    // check, then the move of the script object. A wrap that refuses has already reported its
    // error, so only a null wrapper gets "Invalid Native Object" here.
    jsb::Call call(cx, argc, vp);
    JS::RootedObject self(cx);
    ActionInterval* action = nullptr;
    if (!interval_this(call, function, &action, &self)) return false;
    if (argc != expected) {
        JSB_REPORT_ERROR(cx, "%s : wrong number of arguments: %d, was expecting %d", function, int(argc), int(expected));
        return false;
    }
    Action* wrapper = nullptr;
    // The wrap function returns false both after its own report and when a conversion fails with a
    // pending exception; in either case nothing is moved.
    if (!wrap(call.args, action, &wrapper)) return false;
    if (!wrapper) {
        JSB_REPORT_ERROR(cx, "%s : Invalid Native Object", function);
        return false;
    }
    repair(cx, self, action, wrapper, rootName);
    call.args.rval().setObject(*self);
    return true;
}

} // namespace

// script: (times: number) → cc.ActionInterval
bool js_cocos2dx_ActionInterval_repeat(JSContext* cx, unsigned argc, JS::Value* vp) {
    return wrap_interval(cx, argc, vp, "js_cocos2dx_ActionInterval_repeat", 1, "cocos2d::Repeat",
                         [cx](const JS::CallArgs& args, ActionInterval* action, Action** out) {
                             // Examples: 2.7 repeats twice; 0.9 and -0.5 both truncate to at most
                             // 0 and are refused; 3e9 and Infinity fall outside 32 bits, stay 0,
                             // and are refused as well.
                             double times = 0;
                             if (!JS::ToNumber(cx, args[0], &times)) return false;
                             // Truncated toward zero; NaN and counts outside 32 bits count as below 1.
                             int32_t count = 0;
                             if (std::isfinite(times) && times >= -2147483648.0 && times < 2147483648.0)
                                 count = int32_t(std::trunc(times));
                             if (count < 1) {
                                 JSB_REPORT_ERROR(cx, "js_cocos2dx_ActionInterval_repeat : Repeat times must be greater than 0");
                                 return false;
                             }
                             *out = Repeat::create(action, unsigned(count));
                             return true;
                         });
}

// script: () → cc.ActionInterval
bool js_cocos2dx_ActionInterval_repeatForever(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Takes no arguments; any argument at all is refused by the exact count check.
    return wrap_interval(cx, argc, vp, "js_cocos2dx_ActionInterval_repeatForever", 0, "cocos2d::RepeatForever",
                         [](const JS::CallArgs&, ActionInterval* action, Action** out) {
                             *out = RepeatForever::create(action);
                             return true;
                         });
}

// script: (speed: number) → cc.ActionInterval
bool js_cocos2dx_ActionInterval_speed(JSContext* cx, unsigned argc, JS::Value* vp) {
    return wrap_interval(cx, argc, vp, "js_cocos2dx_ActionInterval_speed", 1, "cocos2d::Speed",
                         [cx](const JS::CallArgs& args, ActionInterval* action, Action** out) {
                             // A speed of 0 is allowed, and so are positive speeds of any size;
                             // only a failed conversion, a negative value or NaN stops the call.
                             double speed = 0;
                             if (!JS::ToNumber(cx, args[0], &speed)) return false;
                             // NaN is refused like a negative speed.
                             if (!(speed >= 0)) {
                                 JSB_REPORT_ERROR(cx, "js_cocos2dx_ActionInterval_speed : Speed must not be negative");
                                 return false;
                             }
                             *out = Speed::create(action, float(speed));
                             return true;
                         });
}

// ---------------------------------------------------------------------------
// Sequences and spawns

namespace {

template <class T>
bool sequence_or_spawn(JSContext* cx, unsigned argc, JS::Value* vp, const char* function) {
    // A single argument that is an array is read as the list of actions. Any other single object,
    // or several arguments, are each taken as one action, and a single argument that is not an
    // object then fails the native check.
    jsb::Call call(cx, argc, vp);
    JS::CallArgs& args = call.args;
    if (argc == 0) {
        JSB_REPORT_ERROR(cx, "wrong number of arguments");
        return false;
    }
    Vector<FiniteTimeAction*> actions;
    bool arrayForm = false;
    if (argc == 1 && args[0].isObject()) {
        JS::RootedObject obj(cx, &args[0].toObject());
        // A failed array test returns false with the engine's pending exception and no report of
        // its own.
        if (!JS::IsArrayObject(cx, obj, &arrayForm)) return false;
    }
    if (arrayForm) {
        // The array form leaves element checks to jsval_to_ref_vector, and any failure gets one
        // generic message under the native's name.
        if (!jsval_to_ref_vector<FiniteTimeAction>(cx, args[0], &actions))
            return LV_ERROR_PAIR(cx, function, "Error processing arguments");
    } else {
        for (unsigned i = 0; i < argc; ++i) {
            FiniteTimeAction* a = nullptr;
            // In the argument form, every argument must pair with a FiniteTimeAction native; the
            // first one that does not fails the whole call, so no partial list is used.
            if (call.native<FiniteTimeAction>(args[i], &a) != jsb::Native::Ok) {
                JSB_REPORT_ERROR(cx, "Invalid Native Object");
                return false;
            }
            actions.pushBack(a);
        }
    }
    // The result is returned to the script as a FiniteTimeAction object whatever T is.
    T* result = T::create(actions);
    JS::RootedValue v(cx);
    if (!native_to_jsval<FiniteTimeAction>(cx, result, &v)) return false;
    args.rval().set(v);
    return true;
}

} // namespace

// script: (...actions: cc.FiniteTimeAction) → cc.Sequence | (actions: array of cc.FiniteTimeAction) → cc.Sequence
bool js_cocos2dx_CCSequence_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Runs the argument or array forms above with Sequence as the action type.
    return sequence_or_spawn<Sequence>(cx, argc, vp, "js_cocos2dx_CCSequence_create");
}

// script: (...actions: cc.FiniteTimeAction) → cc.Spawn | (actions: array of cc.FiniteTimeAction) → cc.Spawn
bool js_cocos2dx_CCSpawn_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Same as the sequence native, but builds a Spawn from the list.
    return sequence_or_spawn<Spawn>(cx, argc, vp, "js_cocos2dx_CCSpawn_create");
}

// Appends to whatever `out` already holds. The context is not used, and arguments that are not
// objects or have no Layer native are dropped without a report, so a caller cannot tell from the
// result how many were kept.
bool jsval_args_to_ref_vector_Layer(JSContext*, unsigned argc, const JS::Value* argv, Vector<Layer*>* out) {
    for (unsigned i = 0; i < argc; ++i) {
        if (!argv[i].isObject()) continue;
        Layer* layer = nullptr;
        if (jsb::native_of<Layer>(&argv[i].toObject(), &layer) != jsb::Native::Ok) continue;
        out->pushBack(layer);
    }
    return true;
}
