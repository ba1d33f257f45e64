// The skeleton node: files read through FileUtils, the live skeleton built
// from the shared data, world transforms composed parent first (bones are
// stored parents before children), and its drawing through the renderer's
// quad commands (page textures decoded like any image file).
#include "spine/SkeletonRenderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "2d/CCDrawQuads.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

namespace spine {

namespace {
// Converts degrees to radians for std::cos and std::sin, since bone and attachment rotations are
// stored in degrees; 90 degrees times kDegRad is about 1.5708.
constexpr float kDegRad = 3.14159265358979323846f / 180.f;
}

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale) {
    // With nothrow new, a failed allocation gives null and falls through to the null return. A
    // failed init deletes the node instead of autoreleasing it, so callers only receive a node
    // that read both files.
    auto* node = new (std::nothrow) SkeletonRenderer();
    if (node && node->initWithFile(skeletonDataFile, atlasFile, scale)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonRenderer::SkeletonRenderer() = default;

SkeletonRenderer::~SkeletonRenderer() {
    // Only textures that pageTexture retained are released. Null entries are pages never drawn or
    // pages whose image could not be read.
    for (cocos2d::Texture2D* t : _pageTextures)
        if (t) t->release();
}

bool SkeletonRenderer::initWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale) {
    if (!Node::init()) return false;
    auto* files = cocos2d::FileUtils::getInstance();
    // A file that is not there is named with where it was looked for (a
    // ".json" atlas of the name given as the near miss), rather than read
    // as an empty document.
    bool missing = false;
    // Both files are checked before returning, so one call reports every missing file rather than
    // only the first.
    if (!files->isFileExist(skeletonDataFile)) {
        files->reportMissingFile(skeletonDataFile, "skeleton");
        missing = true;
    }
    if (!files->isFileExist(atlasFile)) {
        // The near miss: for "hero.atlas", if "hero.atlas.json" exists the report suggests it;
        // otherwise the hint is an empty string.
        std::string json = atlasFile + ".json";
        files->reportMissingFile(atlasFile, "skeleton atlas",
                                 !files->isFileExist(json) ? std::string()
                                                                           : "did you mean \"" + json + "\"?");
        missing = true;
    }
    if (missing) return false;
    std::string skeletonText = files->getStringFromFile(skeletonDataFile);
    std::string atlasText = files->getStringFromFile(atlasFile);
    std::string error;
    // A NaN or infinite scale is replaced by 1 before reading, so positions stay finite.
    _data = readSkeletonData(skeletonText, atlasText, std::isfinite(scale) ? scale : 1.f, &error);
    if (!_data) {
        cocos2d::log("Skeleton: cannot read %s / %s: %s", skeletonDataFile.c_str(), atlasFile.c_str(),
                     error.c_str());
        return false;
    }
    std::string atlasPath = files->fullPathForFilename(atlasFile);
    // Keeps the full path up to and including the last '/', e.g. "/res/hero/hero.atlas" gives
    // "/res/hero/". A path without '/' gives npos + 1, which is 0, so the directory is empty.
    _atlasDirectory = atlasPath.substr(0, atlasPath.find_last_of('/') + 1);
    // Page textures are loaded lazily by pageTexture; the tried flags stop a failing image from
    // being decoded again on every draw.
    _pageTextures.assign(_data->atlasPages.size(), nullptr);
    _pageTried.assign(_data->atlasPages.size(), false);
    _skeleton = std::make_unique<spSkeleton>();
    // The bones vector is sized once, before any pointer into it is taken; parent and slot bone
    // pointers stay valid because it is never resized afterwards. Parents are found by name
    // through the index, which holds the first bone of each name.
    _skeleton->bones.resize(_data->bones.size());
    for (size_t i = 0; i < _data->bones.size(); ++i) {
        spBone& b = _skeleton->bones[i];
        b.data = _data->bones[i].get();
        if (b.data->parent) b.parent = &_skeleton->bones[_data->findBoneIndex(b.data->parent->nameStorage)];
    }
    // Slots point at live bones, so the bones must be built first.
    _skeleton->slots.resize(_data->slots.size());
    for (size_t i = 0; i < _data->slots.size(); ++i) {
        spSlot& s = _skeleton->slots[i];
        s.data = _data->slots[i].get();
        s.bone = &_skeleton->bones[_data->findBoneIndex(s.data->boneData->nameStorage)];
    }
    // The setup pose is applied before world transforms are computed, so the node has valid
    // matrices before its first draw.
    setToSetupPose();
    updateWorldTransform();
    return true;
}

cocos2d::Texture2D* SkeletonRenderer::pageTexture(int page) {
    // An out-of-range page gives null. The first call for a page marks it tried whether or not
    // decoding succeeds, so a failed page stays null.
    if (page < 0 || size_t(page) >= _pageTextures.size()) return nullptr;
    if (!_pageTried[size_t(page)]) {
        _pageTried[size_t(page)] = true;
        cocos2d::Texture2D* texture = cocos2d::textureOfImageFile(_atlasDirectory + _data->atlasPages[size_t(page)]);
        if (texture) texture->retain();
        _pageTextures[size_t(page)] = texture;
    }
    return _pageTextures[size_t(page)];
}

namespace {
// Bone space to the node's space.
cocos2d::Vec2 boneToNode(const spBone& bone, float x, float y) {
    // Applies the bone's 2x2 matrix, then its world translation. Example: a bone turned 90 degrees
    // at scale 1 (m00=0, m01=-1, m10=1, m11=0) at world (10,0) maps (5,0) to (10,5).
    return cocos2d::Vec2(x * bone.m00 + y * bone.m01 + bone.worldX, x * bone.m10 + y * bone.m11 + bone.worldY);
}

// Clamps to [0,1]; NaN fails the first comparison and becomes 0.
float unitClamp(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// A line as a thin quad, untextured.
cocos2d::V3F_C4B_T2F_Quad lineQuad(const cocos2d::Vec2& a, const cocos2d::Vec2& b, float width,
                                   const cocos2d::Color4B& color) {
    // Offsets both ends by half the width along the segment's normal. Example: a=(0,0), b=(10,0),
    // width 2 gives len 10, nx 0, ny 1, so tl (0,1), bl (0,-1), tr (10,1), br (10,-1).
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    float nx = 0, ny = width / 2.0f;
    if (len > 0) nx = -dy / len * width / 2.0f, ny = dx / len * width / 2.0f;
    cocos2d::V3F_C4B_T2F_Quad q;
    q.tl.vertices = cocos2d::Vec3(a.x + nx, a.y + ny, 0);
    q.bl.vertices = cocos2d::Vec3(a.x - nx, a.y - ny, 0);
    q.tr.vertices = cocos2d::Vec3(b.x + nx, b.y + ny, 0);
    q.br.vertices = cocos2d::Vec3(b.x - nx, b.y - ny, 0);
    for (cocos2d::V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) v->colors = color;
    return q;
}
} // namespace

bool SkeletonRenderer::getSlotCorners(const spSlot* slot, cocos2d::Vec2 corners[4]) const {
    // Only region attachments with a region index have corners; bounding boxes and empty slots are
    // skipped by both drawing and debug.
    if (!slot || !slot->bone || !slot->attachment || slot->attachment->type != SP_ATTACHMENT_REGION ||
        slot->attachment->region < 0)
        return false;
    const spAttachment& a = *slot->attachment;
    float r = a.rotation * kDegRad, c = std::cos(r), s = std::sin(r);
    // The box is centred, turned by the attachment's rotation, moved by its x and y, and then
    // mapped by the bone. Example: width 20, height 10, scale 1, rotation 0, x 5 gives bone-space
    // corners (-5,-5), (15,-5), (15,5), (-5,5).
    float hw = a.width * a.scaleX / 2.0f, hh = a.height * a.scaleY / 2.0f;
    const float local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i) {
        float x = local[i][0] * c - local[i][1] * s + a.x, y = local[i][0] * s + local[i][1] * c + a.y;
        corners[i] = boneToNode(*slot->bone, x, y);
    }
    return true;
}

void SkeletonRenderer::drawSkeleton(const cocos2d::Mat4& transform, uint32_t) {
    // Counted even when the call returns early with nothing to draw.
    ++_drawCount;
    cocos2d::Renderer* renderer =
        _drawingRenderer ? _drawingRenderer : cocos2d::Director::getInstance()->getRenderer();
    if (!renderer || !_skeleton || !_data) return;
    cocos2d::GLProgramState* program = cocos2d::Renderer::programStateFor(this);
    const cocos2d::Color3B& tint = getDisplayedColor();
    const float opacity = float(getDisplayedOpacity()) / 255.0f;

    // Consecutive slots of one page and blend make one command.
    GLuint runTexture = 0;
    cocos2d::BlendFunc runBlend = _blendFunc;
    _quads.clear();
    auto flush = [&]() {
        if (_quads.empty()) return;
        cocos2d::QuadCommand command;
        command.init(_globalZOrder, runTexture, program, runBlend, _quads.data(), ssize_t(_quads.size()), transform);
        renderer->addCommand(command);
        _quads.clear();
    };
    for (const spSlot& slot : _skeleton->slots) {
        cocos2d::Vec2 corners[4];
        if (!getSlotCorners(&slot, corners)) continue;
        const AtlasRegion& region = _data->atlasRegions[size_t(slot.attachment->region)];
        cocos2d::Texture2D* texture = pageTexture(region.page);
        GLuint name = texture ? texture->prepareGLTexture() : 0;
        // A slot whose page image is missing or not uploaded is skipped without ending the current
        // run.
        if (!name) continue;
        cocos2d::BlendFunc blend = _blendFunc;
        if (slot.data && slot.data->additiveBlending)
            blend = {_premultipliedAlpha ? GLenum(GL_ONE) : GLenum(GL_SRC_ALPHA), GLenum(GL_ONE)};
        if (name != runTexture || !(blend == runBlend)) {
            flush();
            runTexture = name;
            runBlend = blend;
        }
        // Each channel is the clamped slot value times the node's displayed colour, truncated: r
        // 0.5 with tint 255 gives 127.
        cocos2d::Color3B rgb(GLubyte(unitClamp(slot.r) * tint.r), GLubyte(unitClamp(slot.g) * tint.g),
                             GLubyte(unitClamp(slot.b) * tint.b));
        cocos2d::Color4B color = cocos2d::drawnColor(rgb, unitClamp(slot.a) * opacity * 255.0f, blend);
        // Only the texture coordinates and colours of this quad are kept. Its positions are
        // overwritten below in getSlotCorners' order: bottom left, bottom right, top right, top
        // left.
        cocos2d::V3F_C4B_T2F_Quad quad = cocos2d::texturedQuad(
            cocos2d::Rect(0, 0, 1, 1), cocos2d::Rect(region.x, region.y, region.width, region.height), texture, color);
        // The unit box's corners are the attachment's corners.
        quad.bl.vertices = cocos2d::Vec3(corners[0].x, corners[0].y, 0);
        quad.br.vertices = cocos2d::Vec3(corners[1].x, corners[1].y, 0);
        quad.tr.vertices = cocos2d::Vec3(corners[2].x, corners[2].y, 0);
        quad.tl.vertices = cocos2d::Vec3(corners[3].x, corners[3].y, 0);
        _quads.push_back(quad);
    }
    // Emits the last run, which no texture or blend change flushed.
    flush();

    if (!_debugSlots && !_debugBones) return;
    // All debug quads go into one untextured command with premultiplied-alpha blending. It is
    // issued after the skeleton, so the debug shapes lie on top.
    runTexture = 0;
    runBlend = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
    if (_debugSlots) {
        const cocos2d::Color4B slotColor(0, 0, 255, 255);
        for (const spSlot& slot : _skeleton->slots) {
            cocos2d::Vec2 c[4];
            if (!getSlotCorners(&slot, c)) continue;
            // Edge i runs from corner i to corner (i + 1) % 4, so the fourth edge closes the box.
            for (int i = 0; i < 4; ++i) _quads.push_back(lineQuad(c[i], c[(i + 1) % 4], 1.0f, slotColor));
        }
    }
    if (_debugBones) {
        const cocos2d::Color4B boneColor(255, 0, 0, 255), jointColor(0, 255, 0, 255);
        for (const spBone& bone : _skeleton->bones) {
            // A bone without data is drawn with length 0.
            float length = bone.data ? bone.data->length : 0.0f;
            cocos2d::Vec2 origin(bone.worldX, bone.worldY);
            _quads.push_back(lineQuad(origin, boneToNode(bone, length, 0), 2.0f, boneColor));
        }
        // Joints over the lines: a small box at each bone's origin.
        for (const spBone& bone : _skeleton->bones)
            _quads.push_back(lineQuad(cocos2d::Vec2(bone.worldX - 2, bone.worldY), cocos2d::Vec2(bone.worldX + 2, bone.worldY),
                                      4.0f, jointColor));
    }
    flush();
}

void SkeletonRenderer::draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, unsigned int flags) {
    // The previous renderer is restored, so a drawSkeleton call made outside draw falls back to
    // the director's renderer.
    cocos2d::Renderer* previous = _drawingRenderer;
    _drawingRenderer = renderer;
    drawSkeleton(transform, flags);
    _drawingRenderer = previous;
}

void SkeletonRenderer::updateWorldTransform() {
    if (!_skeleton) return;
    // A single pass in vector order relies on parents preceding children, so each parent's world
    // values are already current. Example: a parent at world rotation 90 and a child at 30 with
    // inherited rotation gives 120.
    for (spBone& b : _skeleton->bones) {
        float rot = b.rotation, sx = b.scaleX, sy = b.scaleY;
        if (b.parent) {
            const spBone& p = *b.parent;
            b.worldX = b.x * p.m00 + b.y * p.m01 + p.worldX;
            b.worldY = b.x * p.m10 + b.y * p.m11 + p.worldY;
            if (b.data->inheritScale) sx *= p.worldScaleX, sy *= p.worldScaleY;
            if (b.data->inheritRotation) rot += p.worldRotation;
        } else {
            // A root's world position is its local one, and its rotation and scale pass through
            // unchanged.
            b.worldX = b.x;
            b.worldY = b.y;
        }
        b.worldRotation = rot;
        b.worldScaleX = sx;
        b.worldScaleY = sy;
        float c = std::cos(rot * kDegRad), s = std::sin(rot * kDegRad);
        // The matrix columns are the rotated axes times the world scale; boneToNode and child
        // bones use them.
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

// Attachments are resolved through getAttachment, so the current skin wins over "default". A slot
// whose named attachment exists in neither shows nothing.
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
    // The pointer points into the bones vector, which init sized once.
    return i < 0 ? nullptr : &_skeleton->bones[i];
}

spSlot* SkeletonRenderer::findSlot(const std::string& slotName) const {
    if (!_skeleton) return nullptr;
    int i = _data->findSlotIndex(slotName);
    return i < 0 ? nullptr : &_skeleton->slots[i];
}

bool SkeletonRenderer::setSkin(const std::string& skinName) {
    // An unknown skin leaves the current skin and attachments unchanged.
    if (!_data || !_data->skins.count(skinName)) return false;
    _skin = skinName;
    // Slots showing an attachment of the old skin show the new skin's one of the same name.
    for (spSlot& s : _skeleton->slots) {
        if (!s.attachment) continue;
        int si = _data->findSlotIndex(s.data->nameStorage);
        // A slot with no same-named attachment in the new skin keeps its old one, and empty slots
        // stay empty.
        if (spAttachment* a = _data->findAttachment(_skin, si, s.attachment->nameStorage)) s.attachment = a;
    }
    return true;
}

spAttachment* SkeletonRenderer::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    if (!_data) return nullptr;
    int si = _data->findSlotIndex(slotName);
    if (si < 0) return nullptr;
    // When the current skin is "default", the same lookup simply runs twice.
    if (spAttachment* a = _data->findAttachment(_skin, si, attachmentName)) return a;
    return _data->findAttachment("default", si, attachmentName);
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    spSlot* slot = findSlot(slotName);
    // On failure the slot keeps its current attachment.
    if (!slot) return false;
    spAttachment* a = getAttachment(slotName, attachmentName);
    if (!a) return false;
    slot->attachment = a;
    return true;
}

} // namespace spine
