// Reader of the skeleton and atlas files (JSON, see SkeletonFormat.md). Every
// value is type-checked: a file that is cut short, mistyped or names an
// undefined bone, slot, event or atlas region is refused as a whole.
#include "spine/SkeletonData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include "math/CCIntConversion.h"

namespace spine {

namespace {
// -1 when the name was never indexed.
int indexOf(const std::unordered_map<std::string, int>& index, const std::string& name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}
} // namespace

int SkeletonData::findBoneIndex(const std::string& name) const { return indexOf(boneIndex, name); }

int SkeletonData::findSlotIndex(const std::string& name) const { return indexOf(slotIndex, name); }

// Linear scan in file order, so of two animations with one name the first is found.
spAnimation* SkeletonData::findAnimation(const std::string& name) const {
    for (auto& a : animations)
        if (a->nameStorage == name) return a.get();
    return nullptr;
}

// Skin name, then slot index, then attachment name; null as soon as one level is missing.
spAttachment* SkeletonData::findAttachment(const std::string& skin, int slot, const std::string& name) const {
    auto s = skins.find(skin);
    if (s == skins.end()) return nullptr;
    auto sl = s->second.find(slot);
    if (sl == s->second.end()) return nullptr;
    auto a = sl->second.find(name);
    return a == sl->second.end() ? nullptr : a->second.get();
}

int SkeletonData::findRegionIndex(const std::string& name) const { return indexOf(regionIndex, name); }

namespace {

using Value = rapidjson::Value;

// A missing key gives fallback and succeeds; a present non-number fails and leaves out as it was.
// The double is narrowed to float.
bool number(const Value& obj, const char* key, float* out, float fallback) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
        *out = fallback;
        return true;
    }
    if (!it->value.IsNumber()) return false;
    *out = float(it->value.GetDouble());
    return true;
}

// A missing key succeeds unless required and leaves out untouched, which is how callers keep
// defaults such as the type region; the length keeps embedded NUL characters.
bool string(const Value& obj, const char* key, std::string* out, bool required) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return !required;
    if (!it->value.IsString()) return false;
    *out = std::string(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// Always false, so a reader can return fail(...) directly; error may be null.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool readBones(SkeletonData& d, const Value& root, float scale, std::string* error) {
    auto it = root.FindMember("bones");
    // Bones are required: an absent, non-array or empty list refuses the file.
    if (it == root.MemberEnd() || !it->value.IsArray() || it->value.Empty()) return fail(error, "no bones");
    for (const Value& b : it->value.GetArray()) {
        if (!b.IsObject()) return fail(error, "bone is not an object");
        auto bd = std::make_unique<spBoneData>();
        std::string parent;
        if (!string(b, "name", &bd->nameStorage, true) || !string(b, "parent", &parent, false))
            return fail(error, "bone without a name");
        // Lookups see only bones read so far, so each parent comes before its children and every
        // bone's index is larger than its parent's.
        if (d.findBoneIndex(bd->nameStorage) >= 0) return fail(error, "bone defined twice: " + bd->nameStorage);
        if (!parent.empty()) {
            int p = d.findBoneIndex(parent);
            if (p < 0) return fail(error, "unknown parent bone: " + parent);
            // bones holds unique_ptr, so this pointer survives later push_backs.
            bd->parent = d.bones[p].get();
        } else if (!d.bones.empty()) {
            return fail(error, "only the first bone may be without parent");
        }
        bool inheritScale = true, inheritRotation = true;
        // Absent numbers take the setup defaults: 0 for length, position and rotation, 1 for the
        // scales.
        if (!number(b, "length", &bd->length, 0) || !number(b, "x", &bd->x, 0) || !number(b, "y", &bd->y, 0) ||
            !number(b, "rotation", &bd->rotation, 0) || !number(b, "scaleX", &bd->scaleX, 1) ||
            !number(b, "scaleY", &bd->scaleY, 1))
            return fail(error, "bone with a non-numeric field: " + bd->nameStorage);
        for (auto [key, flag] : {std::pair<const char*, bool*>{"inheritScale", &inheritScale},
                                 {"inheritRotation", &inheritRotation}}) {
            auto f = b.FindMember(key);
            if (f == b.MemberEnd()) continue;
            if (!f->value.IsBool()) return fail(error, "bone flag is not a boolean");
            *flag = f->value.GetBool();
        }
        // Only length and position are scaled; rotation and scale factors stay as read.
        bd->length *= scale;
        bd->x *= scale;
        bd->y *= scale;
        bd->inheritScale = inheritScale;
        bd->inheritRotation = inheritRotation;
        // name points into nameStorage of the same heap object, so it stays valid while the bone
        // data lives.
        bd->name = bd->nameStorage.c_str();
        // The index is the bone's place in bones, the number slots and timelines refer to.
        d.boneIndex.emplace(bd->nameStorage, int(d.bones.size()));
        d.bones.push_back(std::move(bd));
    }
    return true;
}

bool readSlots(SkeletonData& d, const Value& root, std::string* error) {
    auto it = root.FindMember("slots");
    if (it == root.MemberEnd()) return true;
    if (!it->value.IsArray()) return fail(error, "slots is not an array");
    for (const Value& s : it->value.GetArray()) {
        if (!s.IsObject()) return fail(error, "slot is not an object");
        auto sd = std::make_unique<spSlotData>();
        std::string bone;
        // Taken before reading so a present but empty attachment name still gives a non-null
        // attachmentName, while an absent key gives null.
        bool hasAttachment = s.HasMember("attachment");
        if (!string(s, "name", &sd->nameStorage, true) || !string(s, "bone", &bone, true) ||
            !string(s, "attachment", &sd->attachmentStorage, false))
            return fail(error, "slot without name or bone");
        if (d.findSlotIndex(sd->nameStorage) >= 0) return fail(error, "slot defined twice: " + sd->nameStorage);
        int b = d.findBoneIndex(bone);
        if (b < 0) return fail(error, "slot on an unknown bone: " + bone);
        sd->boneData = d.bones[b].get();
        auto c = s.FindMember("color");
        if (c != s.MemberEnd()) {
            // A given colour must be exactly four numbers; the values are stored as read.
            if (!c->value.IsArray() || c->value.Size() != 4) return fail(error, "slot colour is not 4 numbers");
            float* rgba[] = {&sd->r, &sd->g, &sd->b, &sd->a};
            for (unsigned i = 0; i < 4; ++i) {
                if (!c->value[i].IsNumber()) return fail(error, "slot colour is not 4 numbers");
                *rgba[i] = float(c->value[i].GetDouble());
            }
        }
        auto add = s.FindMember("additive");
        if (add != s.MemberEnd()) {
            if (!add->value.IsBool()) return fail(error, "slot additive is not a boolean");
            // Stored as 1 or 0; an absent key leaves the default.
            sd->additiveBlending = add->value.GetBool() ? 1 : 0;
        }
        sd->name = sd->nameStorage.c_str();
        sd->attachmentName = hasAttachment ? sd->attachmentStorage.c_str() : nullptr;
        d.slotIndex.emplace(sd->nameStorage, int(d.slots.size()));
        d.slots.push_back(std::move(sd));
    }
    return true;
}

bool readSkins(SkeletonData& d, const Value& root, float scale, std::string* error) {
    auto it = root.FindMember("skins");
    if (it == root.MemberEnd()) return true;
    if (!it->value.IsObject()) return fail(error, "skins is not an object");
    for (auto& skin : it->value.GetObject()) {
        if (!skin.value.IsObject()) return fail(error, "skin is not an object");
        // The skin entry exists before its contents are checked; a later failure drops the whole
        // data anyway.
        auto& slots = d.skins[skin.name.GetString()];
        for (auto& slot : skin.value.GetObject()) {
            // Slot names resolve against slots already read, which is why skins follow slots.
            int si = d.findSlotIndex(slot.name.GetString());
            if (si < 0) return fail(error, std::string("skin names an unknown slot: ") + slot.name.GetString());
            if (!slot.value.IsObject()) return fail(error, "skin slot is not an object");
            for (auto& att : slot.value.GetObject()) {
                if (!att.value.IsObject()) return fail(error, "attachment is not an object");
                auto a = std::make_unique<spAttachment>();
                a->nameStorage = att.name.GetString();
                std::string type = "region";
                if (!string(att.value, "type", &type, false)) return fail(error, "attachment type is not a string");
                if (type == "region") {
                    a->type = SP_ATTACHMENT_REGION;
                    // A region attachment looks up the atlas region of its own name, so the atlas
                    // must be read before the skeleton.
                    a->region = d.findRegionIndex(a->nameStorage);
                    if (a->region < 0) return fail(error, "attachment without atlas region: " + a->nameStorage);
                    const AtlasRegion& r = d.atlasRegions[size_t(a->region)];
                    // Missing width and height take the region's atlas size before scaling: a 64
                    // by 32 region with scale 0.5 gives 32 by 16.
                    if (!number(att.value, "x", &a->x, 0) || !number(att.value, "y", &a->y, 0) ||
                        !number(att.value, "rotation", &a->rotation, 0) ||
                        !number(att.value, "scaleX", &a->scaleX, 1) || !number(att.value, "scaleY", &a->scaleY, 1) ||
                        !number(att.value, "width", &a->width, r.width) ||
                        !number(att.value, "height", &a->height, r.height))
                        return fail(error, "attachment with a non-numeric field: " + a->nameStorage);
                    a->x *= scale;
                    a->y *= scale;
                    a->width *= scale;
                    a->height *= scale;
                } else if (type == "boundingbox") {
                    // A bounding box keeps only its name and type; none of its fields are read.
                    a->type = SP_ATTACHMENT_BOUNDING_BOX;
                } else {
                    return fail(error, "unknown attachment type: " + type);
                }
                a->name = a->nameStorage.c_str();
                // A second attachment of the same name in one slot replaces the first.
                slots[si][a->nameStorage] = std::move(a);
            }
        }
    }
    return true;
}

bool readEvents(SkeletonData& d, const Value& root, std::string* error) {
    auto it = root.FindMember("events");
    if (it == root.MemberEnd()) return true;
    if (!it->value.IsObject()) return fail(error, "events is not an object");
    for (auto& ev : it->value.GetObject()) {
        if (!ev.value.IsObject()) return fail(error, "event is not an object");
        auto e = std::make_unique<spEventData>();
        e->name = ev.name.GetString();
        float f = 0, i = 0;
        if (!number(ev.value, "int", &i, 0) || !number(ev.value, "float", &f, 0) ||
            !string(ev.value, "string", &e->stringValue, false))
            return fail(error, "event with a mistyped value: " + e->name);
        // int is read through number as a float, so a fraction passes and clampToInt32 turns it
        // into the int value.
        e->intValue = cocos2d::clampToInt32(i, 0);
        e->floatValue = f;
        // Events keep file order; event keys refer to them by this position.
        d.events.push_back(std::move(e));
    }
    return true;
}

// Keys: [[time, value], ...] in rising time order (two values for translate).
bool readKeys(const Value& keys, spTimeline* t, bool two, float* duration) {
    // Values are appended as they are read; a failure here refuses the whole file, so partial
    // timelines never survive.
    if (!keys.IsArray() || keys.Empty()) return false;
    float last = -1;
    for (const Value& k : keys.GetArray()) {
        if (!k.IsArray() || k.Size() != (two ? 3u : 2u)) return false;
        for (const Value& n : k.GetArray())
            if (!n.IsNumber()) return false;
        float time = float(k[0].GetDouble());
        // Times must be non-negative and not fall: !(time >= 0) also refuses NaN, while equal
        // times pass and later give a zero span.
        if (!(time >= 0) || time < last) return false;
        last = time;
        t->times.push_back(time);
        t->values.push_back(float(k[1].GetDouble()));
        if (two) t->values2.push_back(float(k[2].GetDouble()));
    }
    *duration = std::max(*duration, last);
    return true;
}

bool readAnimations(SkeletonData& d, const Value& root, float scale, std::string* error) {
    auto it = root.FindMember("animations");
    if (it == root.MemberEnd()) return true;
    if (!it->value.IsObject()) return fail(error, "animations is not an object");
    for (auto& an : it->value.GetObject()) {
        if (!an.value.IsObject()) return fail(error, "animation is not an object");
        auto a = std::make_unique<spAnimation>();
        a->nameStorage = an.name.GetString();
        float duration = 0;
        auto bones = an.value.FindMember("bones");
        if (bones != an.value.MemberEnd()) {
            if (!bones->value.IsObject()) return fail(error, "animation bones is not an object");
            for (auto& b : bones->value.GetObject()) {
                int bi = d.findBoneIndex(b.name.GetString());
                if (bi < 0 || !b.value.IsObject())
                    return fail(error, std::string("animation of an unknown bone: ") + b.name.GetString());
                for (auto& tl : b.value.GetObject()) {
                    std::string kind = tl.name.GetString();
                    auto t = std::make_unique<spTimeline>();
                    t->boneIndex = bi;
                    if (kind == "rotate")
                        t->type = SP_TIMELINE_ROTATE;
                    else if (kind == "translate")
                        t->type = SP_TIMELINE_TRANSLATE;
                    else
                        return fail(error, "unknown timeline: " + kind);
                    // Translate keys carry two values, x and y; rotate keys carry one.
                    if (!readKeys(tl.value, t.get(), t->type == SP_TIMELINE_TRANSLATE, &duration))
                        return fail(error, "malformed keys in " + a->nameStorage);
                    // Only translate values are scaled; rotation values stay as read.
                    if (t->type == SP_TIMELINE_TRANSLATE)
                        for (size_t i = 0; i < t->values.size(); ++i) t->values[i] *= scale, t->values2[i] *= scale;
                    // The animation holds raw pointers while d.timelines owns the timelines
                    // through unique_ptr, so the pointers stay valid as the vector grows.
                    a->timelineList.push_back(t.get());
                    d.timelines.push_back(std::move(t));
                }
            }
        }
        auto events = an.value.FindMember("events");
        if (events != an.value.MemberEnd()) {
            // All event keys of one animation go into a single event timeline.
            if (!events->value.IsArray() || events->value.Empty()) return fail(error, "animation events");
            auto t = std::make_unique<spTimeline>();
            t->type = SP_TIMELINE_EVENT;
            float last = -1;
            for (const Value& k : events->value.GetArray()) {
                if (!k.IsArray() || k.Size() != 2 || !k[0].IsNumber() || !k[1].IsString())
                    return fail(error, "malformed event key in " + a->nameStorage);
                float time = float(k[0].GetDouble());
                if (!(time >= 0) || time < last) return fail(error, "event keys out of order");
                last = time;
                int ei = -1;
                // No break, so with two events of one name the later index wins.
                for (size_t i = 0; i < d.events.size(); ++i)
                    if (d.events[i]->name == k[1].GetString()) ei = int(i);
                if (ei < 0) return fail(error, std::string("unknown event: ") + k[1].GetString());
                t->times.push_back(time);
                // The event's index is kept as a float value, the form the event collection in
                // playback reads back.
                t->values.push_back(float(ei));
            }
            duration = std::max(duration, last);
            a->timelineList.push_back(t.get());
            d.timelines.push_back(std::move(t));
        }
        float given = -1;
        if (!number(an.value, "duration", &given, -1)) return fail(error, "duration is not a number");
        // A given duration can lengthen the animation but never cut it below its last key: keys
        // ending at 1.5 give 1.5 with duration 1 and 3 with duration 3.
        if (given >= 0) duration = std::max(duration, given);
        a->duration = duration;
        a->timelineCount = int(a->timelineList.size());
        // Points into timelineList's buffer, complete by now; an animation without timelines gets
        // null.
        a->timelines = a->timelineList.empty() ? nullptr : a->timelineList.data();
        a->name = a->nameStorage.c_str();
        d.animations.push_back(std::move(a));
    }
    return true;
}

bool readAtlas(SkeletonData& d, const std::string& text, std::string* error) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // The text is parsed with its size, so it needs no terminating NUL.
    if (doc.HasParseError() || !doc.IsObject()) return fail(error, "atlas is not a JSON object");
    auto pages = doc.FindMember("pages");
    if (pages == doc.MemberEnd() || !pages->value.IsArray()) return fail(error, "atlas without pages");
    for (const Value& p : pages->value.GetArray()) {
        if (!p.IsObject() || !p.HasMember("image") || !p["image"].IsString()) return fail(error, "atlas page");
        auto regions = p.FindMember("regions");
        if (regions == p.MemberEnd() || !regions->value.IsObject()) return fail(error, "atlas page regions");
        // Regions that follow take this page's index, the image's position in atlasPages.
        d.atlasPages.emplace_back(p["image"].GetString(), p["image"].GetStringLength());
        for (auto& r : regions->value.GetObject()) {
            if (!r.value.IsArray() || r.value.Size() != 4) return fail(error, "atlas region is not [x, y, w, h]");
            for (const Value& n : r.value.GetArray())
                if (!n.IsNumber()) return fail(error, "atlas region is not [x, y, w, h]");
            AtlasRegion region;
            region.name = r.name.GetString();
            region.page = int(d.atlasPages.size()) - 1;
            region.x = float(r.value[0].GetDouble());
            region.y = float(r.value[1].GetDouble());
            region.width = float(r.value[2].GetDouble());
            region.height = float(r.value[3].GetDouble());
            // emplace keeps the first region of a name; a later duplicate is still stored but
            // lookups never reach it.
            d.regionIndex.emplace(region.name, int(d.atlasRegions.size()));
            d.atlasRegions.push_back(region);
        }
    }
    return true;
}

} // namespace

// The atlas goes first because region attachments look up regions by name; then bones, slots,
// skins, events and animations, each resolving names against those read before it. On any failure
// null is returned, the partly filled data is dropped, and error holds the message of the first
// failure.
std::shared_ptr<SkeletonData> readSkeletonData(const std::string& skeletonJson, const std::string& atlasJson,
                                               float scale, std::string* error) {
    auto d = std::make_shared<SkeletonData>();
    if (!readAtlas(*d, atlasJson, error)) return nullptr;
    rapidjson::Document doc;
    doc.Parse(skeletonJson.c_str(), skeletonJson.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        fail(error, "skeleton is not a JSON object");
        return nullptr;
    }
    if (!readBones(*d, doc, scale, error) || !readSlots(*d, doc, error) || !readSkins(*d, doc, scale, error) ||
        !readEvents(*d, doc, error) || !readAnimations(*d, doc, scale, error))
        return nullptr;
    return d;
}

} // namespace spine
