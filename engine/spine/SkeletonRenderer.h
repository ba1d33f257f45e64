#pragma once
// The skeleton node: a Node holding a posed skeleton read from a skeleton
// file and an atlas file (SkeletonFormat.md), with setup pose, skins,
// attachments, world transforms, debug switches and blending state. It draws
// each slot's region attachment, in slot order, as a quad of its atlas page
// placed by the slot's bone and tinted by the slot's colour, batched per page
// and blend; the debug switches add the slots' boxes and the bones' lines.
#include <memory>
#include <string>
#include <vector>

#include "2d/CCNode.h"
#include "base/lv_core_forward.h"
#include "base/ccTypes.h"
#include "math/Mat4.h"
#include "spine/SkeletonData.h"

namespace spine {

class SkeletonRenderer : public cocos2d::Node {
public:
    // Autoreleased; null when either file is missing or malformed.
    static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                            float scale = 1);

    SkeletonRenderer();
    ~SkeletonRenderer() override;

    // Adds the skeleton's quads (and debug lines) to the renderer drawing
    // the node, or to the director's outside a draw.
    virtual void drawSkeleton(const cocos2d::Mat4& transform, uint32_t transformFlags);
    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, unsigned int flags) override;
    // How many times drawSkeleton ran (what a frame drew).
    unsigned getDrawCount() const { return _drawCount; }
    // The four corners of a slot's region attachment in the node's space
    // (bottom left, bottom right, top right, top left); false when the slot
    // shows no region.
    bool getSlotCorners(const spSlot* slot, cocos2d::Vec2 corners[4]) const;

    const cocos2d::BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const cocos2d::BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    bool isOpacityModifyRGB() const override { return _premultipliedAlpha; }
    void setOpacityModifyRGB(bool value) override { _premultipliedAlpha = value; }

    bool getDebugBonesEnabled() const { return _debugBones; }
    void setDebugBonesEnabled(bool enabled) { _debugBones = enabled; }
    bool getDebugSlotsEnabled() const { return _debugSlots; }
    void setDebugSlotsEnabled(bool enabled) { _debugSlots = enabled; }

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    spBone* findBone(const std::string& boneName) const;
    spSlot* findSlot(const std::string& slotName) const;
    // False when the skin does not exist.
    bool setSkin(const std::string& skinName);
    // The attachment of a slot in the current skin, else in "default".
    spAttachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    // False when the slot or the attachment does not exist.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    spSkeleton* getSkeleton() const { return _skeleton.get(); }

protected:
    bool initWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale);
    // The texture of an atlas page (loaded once, retained); null when its
    // image cannot be read.
    cocos2d::Texture2D* pageTexture(int page);

    std::shared_ptr<SkeletonData> _data;
    std::unique_ptr<spSkeleton> _skeleton;
    std::string _skin = "default";
    cocos2d::BlendFunc _blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
    bool _premultipliedAlpha = true;
    bool _debugBones = false, _debugSlots = false;
    float _timeScale = 1;
    unsigned _drawCount = 0;
    std::string _atlasDirectory;  // page images are named relative to it
    std::vector<cocos2d::Texture2D*> _pageTextures;
    std::vector<bool> _pageTried;
    cocos2d::Renderer* _drawingRenderer = nullptr;  // set while draw runs
    std::vector<cocos2d::V3F_C4B_T2F_Quad> _quads;
};

} // namespace spine
