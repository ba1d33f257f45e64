// The hand-written skeletal-animation natives and the record converters.
// Records are copied into new plain objects on every call, each taking the
// prepared layout of its kind (jsb_new_record) rather than defining its
// properties one by one; within one call each bone and bone data is made once
// (see BoneRecords). Track entries link both ways while one is mixed out
// under the next, so the entries on the current conversion path are kept and
// an entry met again on it converts to null.
// Depends on the script host (host/) and the engine only; registered after
// js_cocos2dx_spine_registerAll and after the core module, whose node class
// the skeletons extend.
#include "jsb_cocos2dx_spine_manual.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "jsb_cocos2dx_spine_auto.h"
#include "jsb_toolkit.h"
#include "spine/SkeletonAnimation.h"

using spine::SkeletonAnimation;
using spine::SkeletonRenderer;

namespace {

constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// The values of one record, in the order of its names; `result` makes the
// record (null with an exception pending when it cannot be made).
template <size_t N>
class Record {
public:
    Record(JSContext* cx, const char* const (&names)[N]) : cx_(cx), names_(names), values_(cx) {}

    Record& value(const JS::Value& v) {
        values_.get().elements[next_++] = v;
        return *this;
    }
    Record& number(float f) { return value(JS::DoubleValue(JS::CanonicalizeNaN(double(f)))); }
    Record& integer(int i) { return value(JS::Int32Value(i)); }
    Record& string(const char* s) { return value(charptr_to_jsval(cx_, s)); }

    JS::Value result() {
        JSObject* obj = jsb_new_record(cx_, names_, values_);
        return obj ? JS::ObjectValue(*obj) : JS::NullValue();
    }

private:
    JSContext* cx_;
    const char* const* names_;
    JS::RootedValueArray<N> values_;
    size_t next_ = 0;
};

const char* const kBoneDataNames[] = {"name",    "parent", "length",       "x",
                                      "y",       "rotation", "scaleX",     "scaleY",
                                      "inheritScale", "inheritRotation"};
const char* const kBoneNames[] = {"data",   "parent", "x",      "y",       "rotation",      "scaleX",
                                  "scaleY", "m00",    "m01",    "worldX",  "m10",           "m11",
                                  "worldY", "worldRotation", "worldScaleX", "worldScaleY"};
const char* const kAttachmentNames[] = {"name", "type"};
const char* const kSlotDataNames[] = {"name", "attachmentName", "r", "g", "b", "a", "additiveBlending", "boneData"};
const char* const kSlotNames[] = {"r", "g", "b", "a", "bone", "attachment", "data"};
const char* const kTimelineNames[] = {"type"};
const char* const kAnimationNames[] = {"duration", "timelineCount", "name", "timelines"};
const char* const kTrackEntryNames[] = {"delay",   "time",        "lastTime",  "endTime", "timeScale",
                                        "mixTime", "mixDuration", "animation", "next",    "previous"};

bool isRoot(const char* name) { return name && std::strcmp(name, "root") == 0; }

// The bone and bone-data records of one conversion. Each is made once and a
// record's "parent" is its parent's record, so a chain of any length costs
// one object a link; chains are walked with a loop, root end first (a
// parent's record is complete before its child's is begun).
class BoneRecords {
public:
    explicit BoneRecords(JSContext* cx) : cx_(cx), values_(cx) {}

    JS::Value data(const spBoneData* d) {
        return chain(d, dataSlots_, [](const spBoneData* x) { return isRoot(x->name) ? nullptr : x->parent; },
                     [this](const spBoneData* x, JS::HandleValue parent) { return makeData(x, parent); });
    }

    JS::Value bone(const spBone* b) {
        return chain(b, boneSlots_,
                     [](const spBone* x) { return x->data && isRoot(x->data->name) ? nullptr : x->parent; },
                     [this](const spBone* x, JS::HandleValue parent) { return makeBone(x, parent); });
    }

private:
    static constexpr size_t kBeingMade = size_t(-1);

    // The record of `start`: the links up from it not made yet are found
    // first, then made from the top down. A link met again on the way up
    // (a ring) ends the walk there: its record's "parent" is null.
    template <class T, class Up, class Make>
    JS::Value chain(const T* start, std::unordered_map<const T*, size_t>& slots, Up up, Make make) {
        if (!start) return JS::NullValue();
        std::vector<const T*> pending;
        for (const T* link = start; link; link = up(link)) {
            if (!slots.emplace(link, kBeingMade).second) break;
            pending.push_back(link);
        }
        JS::RootedValue parent(cx_);
        for (size_t i = pending.size(); i-- > 0;) {
            const T* link = pending[i];
            const T* above = up(link);
            auto found = above ? slots.find(above) : slots.end();
            parent.setNull();
            if (found != slots.end() && found->second != kBeingMade) parent = values_[found->second];
            JS::Value record = make(link, parent);
            if (!values_.append(record)) return JS::NullValue();
            slots[link] = values_.length() - 1;
        }
        auto made = slots.find(start);
        if (made->second == kBeingMade) return JS::NullValue();
        return values_[made->second];
    }

    JS::Value makeData(const spBoneData* d, JS::HandleValue parent) {
        Record r(cx_, kBoneDataNames);
        r.string(d->name).value(parent).number(d->length).number(d->x).number(d->y).number(d->rotation);
        r.number(d->scaleX).number(d->scaleY).integer(d->inheritScale).integer(d->inheritRotation);
        return r.result();
    }

    JS::Value makeBone(const spBone* b, JS::HandleValue parent) {
        Record r(cx_, kBoneNames);
        r.value(this->data(b->data)).value(parent);
        r.number(b->x).number(b->y).number(b->rotation).number(b->scaleX).number(b->scaleY);
        r.number(b->m00).number(b->m01).number(b->worldX).number(b->m10).number(b->m11).number(b->worldY);
        r.number(b->worldRotation).number(b->worldScaleX).number(b->worldScaleY);
        return r.result();
    }

    JSContext* cx_;
    JS::RootedValueVector values_;
    std::unordered_map<const spBoneData*, size_t> dataSlots_;
    std::unordered_map<const spBone*, size_t> boneSlots_;
};

JS::Value bone_data_record_to_jsval(BoneRecords& records, const spBoneData* d) {
    return records.data(d);
}

JS::Value bone_record_to_jsval(JSContext* cx, const spBone* b) {
    BoneRecords records(cx);
    return records.bone(b);
}

JS::Value attachment_record_to_jsval(JSContext* cx, const spAttachment* a) {
    if (!a) return JS::NullValue();
    Record r(cx, kAttachmentNames);
    r.string(a->name).integer(a->type);
    return r.result();
}

JS::Value slot_data_record_to_jsval(JSContext* cx, BoneRecords& records, const spSlotData* d) {
    if (!d) return JS::NullValue();
    Record r(cx, kSlotDataNames);
    r.string(d->name).string(d->attachmentName).number(d->r).number(d->g).number(d->b).number(d->a);
    r.integer(d->additiveBlending).value(bone_data_record_to_jsval(records, d->boneData));
    return r.result();
}

JS::Value slot_record_to_jsval(JSContext* cx, const spSlot* s) {
    if (!s) return JS::NullValue();
    BoneRecords records(cx);
    Record r(cx, kSlotNames);
    r.number(s->r).number(s->g).number(s->b).number(s->a).value(records.bone(s->bone));
    r.value(attachment_record_to_jsval(cx, s->attachment)).value(slot_data_record_to_jsval(cx, records, s->data));
    return r.result();
}

JS::Value timeline_record_to_jsval(JSContext* cx, const spTimeline* t) {
    if (!t) return JS::NullValue();
    Record r(cx, kTimelineNames);
    r.value(int32_to_jsval(cx, t->type));
    return r.result();
}

JS::Value animation_record_to_jsval(JSContext* cx, const spAnimation* a) {
    if (!a) return JS::NullValue();
    Record r(cx, kAnimationNames);
    r.number(a->duration).integer(a->timelineCount).string(a->name);
    r.value(a->timelineCount > 0 && a->timelines ? timeline_record_to_jsval(cx, a->timelines[0]) : JS::NullValue());
    return r.result();
}

JS::Value track_entry_record_to_jsval(JSContext* cx, const spTrackEntry* e, std::vector<const spTrackEntry*>& path) {
    if (!e) return JS::NullValue();
    for (const spTrackEntry* seen : path)
        if (seen == e) return JS::NullValue();
    path.push_back(e);
    JS::RootedValue next(cx, track_entry_record_to_jsval(cx, e->next, path));
    JS::RootedValue previous(cx, track_entry_record_to_jsval(cx, e->previous, path));
    path.pop_back();
    Record r(cx, kTrackEntryNames);
    r.number(e->delay).number(e->time).number(e->lastTime).number(e->endTime).number(e->timeScale);
    r.number(e->mixTime).number(e->mixDuration).value(animation_record_to_jsval(cx, e->animation));
    r.value(next).value(previous);
    return r.result();
}

JS::Value track_entry_to_jsval(JSContext* cx, const spTrackEntry* e) {
    std::vector<const spTrackEntry*> path;
    return track_entry_record_to_jsval(cx, e, path);
}

// --- the shared steps of the natives

template <class T>
bool node(jsb::Call& c, T** out) {
    if (c.self<T>(out) == jsb::Native::Ok && *out) return true;
    return jsb::invalid_argument(c.cx, c.site);
}

// The receiver, then the count (`countOk`; `expected` for the message).
template <class T>
bool opening(jsb::Call& c, T** self, bool countOk, unsigned expected) {
    if (!node(c, self)) return false;
    if (!countOk) return jsb::wrong_count_plain(c.cx, c.args.length(), expected);
    return true;
}

// The result of a converter: null also when it failed with an exception
// pending, which then ends the call.
bool setResult(jsb::Call& c, JS::Value v) {
    if (JS_IsExceptionPending(c.cx)) return false;
    c.args.rval().set(v);
    return true;
}

// A debug switch's flag, taken as it is: true or a non-zero int32 enables.
bool flagOf(const JS::Value& v) {
    if (v.isBoolean()) return v.toBoolean();
    if (v.isInt32()) return v.toInt32() != 0;
    return false;
}

// findBone, findSlot: the record of what the skeleton finds by that name.
template <auto Find, auto Record>
struct FindByName {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
        jsb::Call c(cx, argc, vp, site);
        SkeletonRenderer* self = nullptr;
        if (!opening(c, &self, argc == 1, 1)) return false;
        std::string name;
        if (!jsval_to_string(cx, c.args[0], &name)) return jsb::arguments_refused(cx, site);
        return setResult(c, Record(cx, (self->*Find)(name)));
    }
};

// setDebugBones, setDebugSolots: a debug switch (null back).
template <void (SkeletonRenderer::*Set)(bool)>
struct DebugSwitch {
    static bool call(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
        jsb::Call c(cx, argc, vp, site);
        SkeletonRenderer* self = nullptr;
        if (!opening(c, &self, argc == 1, 1)) return false;
        (self->*Set)(flagOf(c.args[0]));
        c.args.rval().setNull();
        return true;
    }
};

} // namespace

// script: (boneName: string) → bone record {data, parent, x, y, ...} or null
LV_NATIVE(jsb_cocos2dx_spine_findBone, FindByName<&SkeletonRenderer::findBone, bone_record_to_jsval>)
// script: (slotName: string) → slot record {data, bone, r, g, b, a, attachment} or null
LV_NATIVE(jsb_cocos2dx_spine_findSlot, FindByName<&SkeletonRenderer::findSlot, slot_record_to_jsval>)

// script: (slotName: string, attachmentName: string) → attachment record or null
bool jsb_cocos2dx_spine_getAttachment(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(jsb_cocos2dx_spine_getAttachment);
    jsb::Call c(cx, argc, vp, site);
    SkeletonRenderer* self = nullptr;
    if (!opening(c, &self, argc == 2, 2)) return false;
    std::string slot, attachment;
    bool ok = jsval_to_string(cx, c.args[0], &slot);
    ok = ok && jsval_to_string(cx, c.args[1], &attachment);
    if (!ok) return jsb::arguments_refused(cx, site);
    return setResult(c, attachment_record_to_jsval(cx, self->getAttachment(slot, attachment)));
}

// script: (enabled: boolean or integer) → null
LV_NATIVE(jsb_cocos2dx_spine_setDebugBones, DebugSwitch<&SkeletonRenderer::setDebugBonesEnabled>)
// script: (enabled: boolean or integer) → null
LV_NATIVE(jsb_cocos2dx_spine_setDebugSolots, DebugSwitch<&SkeletonRenderer::setDebugSlotsEnabled>)

// script: ([trackIndex: integer]) → track entry record or null
bool jsb_cocos2dx_spine_getCurrent(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(jsb_cocos2dx_spine_getCurrent);
    jsb::Call c(cx, argc, vp, site);
    SkeletonAnimation* self = nullptr;
    if (!opening(c, &self, argc <= 1, 1)) return false;
    int32_t track = 0;
    if (argc == 1 && !jsval_to_int32(cx, c.args[0], &track)) return jsb::arguments_refused(cx, site);
    return setResult(c, track_entry_to_jsval(cx, self->getCurrent(track)));
}

// script: (trackIndex: integer, name: string, loop: boolean) → track entry record or null
bool jsb_cocos2dx_spine_setAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(jsb_cocos2dx_spine_setAnimation);
    jsb::Call c(cx, argc, vp, site);
    SkeletonAnimation* self = nullptr;
    if (!opening(c, &self, argc == 3, 3)) return false;
    int32_t track = 0;
    std::string name;
    bool ok = jsval_to_int32(cx, c.args[0], &track);
    ok = ok && jsval_to_string(cx, c.args[1], &name);
    bool loop = JS::ToBoolean(c.args[2]);
    if (!ok) return jsb::arguments_refused(cx, site);
    return setResult(c, track_entry_to_jsval(cx, self->setAnimation(track, name, loop)));
}

// script: (trackIndex: integer, name: string, loop: boolean[, delay: number]) → track entry record or null
bool jsb_cocos2dx_spine_addAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(jsb_cocos2dx_spine_addAnimation);
    jsb::Call c(cx, argc, vp, site);
    SkeletonAnimation* self = nullptr;
    if (!opening(c, &self, argc == 3 || argc == 4, 4)) return false;
    int32_t track = 0;
    std::string name;
    double delay = 0;
    bool ok = jsval_to_int32(cx, c.args[0], &track);
    ok = ok && jsval_to_string(cx, c.args[1], &name);
    bool loop = JS::ToBoolean(c.args[2]);
    if (ok && argc == 4) ok = JS::ToNumber(cx, c.args[3], &delay);
    if (!ok) return jsb::arguments_refused(cx, site);
    return setResult(c, track_entry_to_jsval(cx, self->addAnimation(track, name, loop, float(delay))));
}

// script: (target: object, callback: function) → undefined
bool jsb_cocos2dx_spine_setAnimationListener(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(jsb_cocos2dx_spine_setAnimationListener);
    jsb::Call c(cx, argc, vp, site);
    SkeletonAnimation* self = nullptr;
    if (!node(c, &self)) return false;
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments");
        return false;
    }
    // Held by nothing: the listener setters are the working way to get track events.
    auto* wrapper = new JSSkeletonAnimationWrapper();
    wrapper->setCallbackFunction(c.args[1]);
    wrapper->setCallbackThis(c.args[0]);
    wrapper->release();
    c.args.rval().setUndefined();
    return true;
}

void register_spine_manual_bindings(JSContext* cx, JS::HandleObject) {
    JS::RootedObject skeleton(cx, js_cocos2dx_spine_SkeletonRenderer_proto);
    JS::RootedObject animation(cx, js_cocos2dx_spine_SkeletonAnimation_proto);
    if (!skeleton || !animation) return;
    bool ok = JS_DefineFunction(cx, skeleton, "findBone", jsb_cocos2dx_spine_findBone, 1, kAttrs) &&
              JS_DefineFunction(cx, skeleton, "findSlot", jsb_cocos2dx_spine_findSlot, 1, kAttrs) &&
              JS_DefineFunction(cx, skeleton, "setDebugBones", jsb_cocos2dx_spine_setDebugBones, 1, kAttrs) &&
              JS_DefineFunction(cx, skeleton, "setDebugSolots", jsb_cocos2dx_spine_setDebugSolots, 1, kAttrs) &&
              JS_DefineFunction(cx, skeleton, "getAttachment", jsb_cocos2dx_spine_getAttachment, 1, kAttrs) &&
              JS_DefineFunction(cx, animation, "getCurrent", jsb_cocos2dx_spine_getCurrent, 1, kAttrs) &&
              JS_DefineFunction(cx, animation, "setAnimation", jsb_cocos2dx_spine_setAnimation, 3, kAttrs) &&
              JS_DefineFunction(cx, animation, "addAnimation", jsb_cocos2dx_spine_addAnimation, 4, kAttrs) &&
              JS_DefineFunction(cx, animation, "setAnimationListener", jsb_cocos2dx_spine_setAnimationListener, 2,
                                kAttrs);
    if (!ok && JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}
