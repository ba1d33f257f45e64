#pragma once
// The plain records of the skeleton runtime: skeleton, bone, slot and
// attachment data and state, animations with their timelines, track entries
// and events. Records are owned by the SkeletonData (data records) or by the
// node's skeleton and animation state (live records); scripts only read copies.
#include <string>
#include <vector>

struct spBoneData {
    const char* name = nullptr;
    spBoneData* parent = nullptr;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int inheritScale = 1, inheritRotation = 1;
    std::string nameStorage;
};

struct spBone {
    spBoneData* data = nullptr;
    spBone* parent = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float m00 = 1, m01 = 0, worldX = 0, m10 = 0, m11 = 1, worldY = 0;
    float worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
};

// Attachment kinds of the skeleton file ("type" of an attachment).
enum spAttachmentType { SP_ATTACHMENT_REGION = 0, SP_ATTACHMENT_BOUNDING_BOX = 1 };

struct spAttachment {
    const char* name = nullptr;
    int type = SP_ATTACHMENT_REGION;
    std::string nameStorage;
    // A region attachment: its box (centred on x, y in the bone's space,
    // turned by rotation degrees, scaled) and its atlas region (an index of
    // the skeleton data's regions).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    int region = -1;
};

struct spSlotData {
    const char* name = nullptr;
    const char* attachmentName = nullptr;  // null: no attachment in the setup pose
    float r = 1, g = 1, b = 1, a = 1;
    int additiveBlending = 0;
    spBoneData* boneData = nullptr;
    std::string nameStorage, attachmentStorage;
};

struct spSlot {
    float r = 1, g = 1, b = 1, a = 1;
    spBone* bone = nullptr;
    spAttachment* attachment = nullptr;
    spSlotData* data = nullptr;
};

struct spEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct spEvent {
    spEventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    const char* stringValue = nullptr;
};

// Timeline kinds ("type" of a timeline).
enum spTimelineType { SP_TIMELINE_ROTATE = 0, SP_TIMELINE_TRANSLATE = 1, SP_TIMELINE_EVENT = 2 };

struct spTimeline {
    int type = SP_TIMELINE_ROTATE;
    int boneIndex = -1;
    // (time, value[, value2]) keys for bone timelines; (time, event index) for events.
    std::vector<float> times;
    std::vector<float> values;
    std::vector<float> values2;
};

struct spAnimation {
    const char* name = nullptr;
    float duration = 0;
    int timelineCount = 0;
    spTimeline** timelines = nullptr;
    std::string nameStorage;
    std::vector<spTimeline*> timelineList;
};

struct spTrackEntry {
    float delay = 0, time = 0, lastTime = -1, endTime = 0, timeScale = 1;
    float mixTime = 0, mixDuration = 0;
    spAnimation* animation = nullptr;
    spTrackEntry* next = nullptr;      // queued after this entry
    spTrackEntry* previous = nullptr;  // mixed out under this entry
    bool loop = false;
    bool started = false;
};

// Opaque to scripts: the runtime's skeleton and animation state.
struct spSkeleton {
    std::vector<spBone> bones;
    std::vector<spSlot> slots;
};
struct spAnimationState;
