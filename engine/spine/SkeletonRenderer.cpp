// The skeleton node: files read through FileUtils, the live skeleton built
// from the shared data, world transforms composed parent first (bones are
// stored parents before children).
#include "spine/SkeletonRenderer.h"

#include <cmath>

#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

namespace spine {

namespace {
constexpr float kDegRad = 3.14159265358979323846f / 180.f;
}

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale) {
    auto* node = new (std::nothrow) SkeletonRenderer();
    if (node && node->initWithFile(skeletonDataFile, atlasFile, scale)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonRenderer::SkeletonRenderer() = default;
SkeletonRenderer::~SkeletonRenderer() = default;

bool SkeletonRenderer::initWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale) {
    if (!Node::init()) return false;
    auto* files = cocos2d::FileUtils::getInstance();
    std::string skeletonText = files->getStringFromFile(skeletonDataFile);
    std::string atlasText = files->getStringFromFile(atlasFile);
    std::string error;
    _data = readSkeletonData(skeletonText, atlasText, std::isfinite(scale) ? scale : 1.f, &error);
    if (!_data) {
        cocos2d::log("Skeleton: cannot read %s / %s: %s", skeletonDataFile.c_str(), atlasFile.c_str(),
                     error.c_str());
        return false;
    }
    _skeleton = std::make_unique<spSkeleton>();
    _skeleton->bones.resize(_data->bones.size());
    for (size_t i = 0; i < _data->bones.size(); ++i) {
        spBone& b = _skeleton->bones[i];
        b.data = _data->bones[i].get();
        if (b.data->parent) b.parent = &_skeleton->bones[_data->findBoneIndex(b.data->parent->nameStorage)];
    }
    _skeleton->slots.resize(_data->slots.size());
    for (size_t i = 0; i < _data->slots.size(); ++i) {
        spSlot& s = _skeleton->slots[i];
        s.data = _data->slots[i].get();
        s.bone = &_skeleton->bones[_data->findBoneIndex(s.data->boneData->nameStorage)];
    }
    setToSetupPose();
    updateWorldTransform();
    return true;
}

void SkeletonRenderer::drawSkeleton(const cocos2d::Mat4&, uint32_t) { ++_drawCount; }

void SkeletonRenderer::draw(cocos2d::Renderer*, const cocos2d::Mat4& transform, unsigned int flags) {
    drawSkeleton(transform, flags);
}

void SkeletonRenderer::updateWorldTransform() {
    if (!_skeleton) return;
    for (spBone& b : _skeleton->bones) {
        float rot = b.rotation, sx = b.scaleX, sy = b.scaleY;
        if (b.parent) {
            const spBone& p = *b.parent;
            b.worldX = b.x * p.m00 + b.y * p.m01 + p.worldX;
            b.worldY = b.x * p.m10 + b.y * p.m11 + p.worldY;
            if (b.data->inheritScale) sx *= p.worldScaleX, sy *= p.worldScaleY;
            if (b.data->inheritRotation) rot += p.worldRotation;
        } else {
            b.worldX = b.x;
            b.worldY = b.y;
        }
        b.worldRotation = rot;
        b.worldScaleX = sx;
        b.worldScaleY = sy;
        float c = std::cos(rot * kDegRad), s = std::sin(rot * kDegRad);
        b.m00 = c * sx;
        b.m01 = -s * sy;
        b.m10 = s * sx;
        b.m11 = c * sy;
    }
}

void SkeletonRenderer::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonRenderer::setBonesToSetupPose() {
    if (!_skeleton) return;
    for (spBone& b : _skeleton->bones) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void SkeletonRenderer::setSlotsToSetupPose() {
    if (!_skeleton) return;
    for (size_t i = 0; i < _skeleton->slots.size(); ++i) {
        spSlot& s = _skeleton->slots[i];
        s.r = s.data->r;
        s.g = s.data->g;
        s.b = s.data->b;
        s.a = s.data->a;
        s.attachment = s.data->attachmentName ? getAttachment(s.data->nameStorage, s.data->attachmentName) : nullptr;
    }
}

spBone* SkeletonRenderer::findBone(const std::string& boneName) const {
    if (!_skeleton) return nullptr;
    int i = _data->findBoneIndex(boneName);
    return i < 0 ? nullptr : &_skeleton->bones[i];
}

spSlot* SkeletonRenderer::findSlot(const std::string& slotName) const {
    if (!_skeleton) return nullptr;
    int i = _data->findSlotIndex(slotName);
    return i < 0 ? nullptr : &_skeleton->slots[i];
}

bool SkeletonRenderer::setSkin(const std::string& skinName) {
    if (!_data || !_data->skins.count(skinName)) return false;
    _skin = skinName;
    // Slots showing an attachment of the old skin show the new skin's one of the same name.
    for (spSlot& s : _skeleton->slots) {
        if (!s.attachment) continue;
        int si = _data->findSlotIndex(s.data->nameStorage);
        if (spAttachment* a = _data->findAttachment(_skin, si, s.attachment->nameStorage)) s.attachment = a;
    }
    return true;
}

spAttachment* SkeletonRenderer::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    if (!_data) return nullptr;
    int si = _data->findSlotIndex(slotName);
    if (si < 0) return nullptr;
    if (spAttachment* a = _data->findAttachment(_skin, si, attachmentName)) return a;
    return _data->findAttachment("default", si, attachmentName);
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    spSlot* slot = findSlot(slotName);
    if (!slot) return false;
    spAttachment* a = getAttachment(slotName, attachmentName);
    if (!a) return false;
    slot->attachment = a;
    return true;
}

} // namespace spine
