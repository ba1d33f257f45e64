#pragma once
// The skeleton and atlas files of the skeleton runtime, read into shared,
// immutable data: bones, slots, skins with attachments, events and
// animations. The formats are described in SkeletonFormat.md beside this file.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "spine/spine_records.h"

namespace spine {

// A rectangle of an atlas page image (pixels, y down).
struct AtlasRegion {
    std::string name;
    int page = 0;
    float x = 0, y = 0, width = 0, height = 0;
};

struct SkeletonData {
    std::vector<std::unique_ptr<spBoneData>> bones;
    std::vector<std::unique_ptr<spSlotData>> slots;
    // skin name -> slot index -> attachment name -> attachment
    std::map<std::string, std::map<int, std::map<std::string, std::unique_ptr<spAttachment>>>> skins;
    std::vector<std::unique_ptr<spEventData>> events;
    std::vector<std::unique_ptr<spAnimation>> animations;
    std::vector<std::unique_ptr<spTimeline>> timelines;
    std::vector<AtlasRegion> atlasRegions;
    // The page images as the atlas names them (relative to the atlas file).
    std::vector<std::string> atlasPages;

    // Name -> index of the bones, slots and atlas regions (the first of a
    // name), so that reading and finding stay linear in the file's size.
    std::unordered_map<std::string, int> boneIndex, slotIndex, regionIndex;

    int findBoneIndex(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    spAnimation* findAnimation(const std::string& name) const;
    spAttachment* findAttachment(const std::string& skin, int slot, const std::string& name) const;
    int findRegionIndex(const std::string& name) const;
};

// Reads the atlas and skeleton texts (contents, not names); null with a
// reason in *error when either is malformed or names something undefined.
std::shared_ptr<SkeletonData> readSkeletonData(const std::string& skeletonJson, const std::string& atlasJson,
                                               float scale, std::string* error);

} // namespace spine
