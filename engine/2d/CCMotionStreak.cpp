/*
 * Draws a fading trail behind a moving node. Each frame, update ages the recorded positions, drops
 * those older than the fade time and records the node's position once it has moved at least the
 * minimum segment length. draw turns the points into a textured strip with two vertices per point,
 * and its opacity falls as each point ages. Both create forms build the node and autorelease it
 * through initWithFade; the path form turns the file into a texture and hands it to the texture
 * form. Points are stored in the parent's space and drawn relative to the node's current position.
 */
#include "2d/CCMotionStreak.h"
#include "base/lv_core_shells.h"

#include <algorithm>
#include <new>
#include <cmath>

#include "2d/CCDrawQuads.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

namespace cocos2d {

MotionStreak::~MotionStreak() {
    if (_texture) _texture->release();
}

void MotionStreak::setTexture(Texture2D* texture) {
    // The new texture is retained before the old one is released, so setting the texture already
    // held does not free it in between.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    auto* ret = new (std::nothrow) MotionStreak();
    if (ret && ret->initWithFade(fade, minSeg, stroke, color, texture)) {
        ret->autorelease();
        return ret;
    }
    // Also reached when the allocation failed; deleting null does nothing.
    delete ret;
    return nullptr;
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
    auto* ret = new (std::nothrow) MotionStreak();
    if (ret && ret->initWithFade(fade, minSeg, stroke, color, path)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    // A path that resolves to nothing, or to a file that does not exist, fails the init and no
    // streak is made.
    if (full.empty() || !files->isFileExist(full)) return false;
    if (Texture2D* image = textureOfImageFile(full)) return initWithFade(fade, minSeg, stroke, color, image);
    // A file that does not decode still gives a texture, with nothing to show.
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return false;
    bool ok = initWithFade(fade, minSeg, stroke, color, texture);
    // This drops the reference taken at creation: after a successful init, setTexture holds the
    // texture. If init failed before setTexture ran, this release is its last one.
    texture->release();
    return ok;
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    // The negated test rejects a zero, negative or NaN fade, and Node::init is only reached for a
    // positive fade.
    if (!(fade > 0.0f) || !Node::init()) return false;
    _fade = fade;
    // The self-comparison is false only for NaN, so a NaN or negative minimum becomes 0, and then
    // any movement at all records a point.
    _minSeg = minSeg < 0.0f || !(minSeg == minSeg) ? 0.0f : minSeg;
    _stroke = stroke;
    _points.clear();
    // Cleared so that the first update records the start position whatever the distance.
    _startingPositionInitialized = false;
    setColor(color);
    setTexture(texture);
    // The per-frame update is what ages and records the points; without it the trail stays empty.
    scheduleUpdate();
    return true;
}

void MotionStreak::reset() {
    _points.clear();
}

void MotionStreak::tintWithColor(const Color3B& colors) {
    setColor(colors);
}

void MotionStreak::update(float delta) {
    Node::update(delta);
    // A negative or NaN delta counts as zero, so ages never go down.
    if (!(delta >= 0.0f)) delta = 0.0f;
    // Points are appended in time order and aged by the same amount, so the oldest sit at the
    // front and removal stops at the first one still alive. For example, with fade 0.5 and ages
    // 0.6 and 0.3, only the first is dropped.
    for (Point& p : _points) p.age += delta;
    while (!_points.empty() && _points.front().age >= _fade) _points.erase(_points.begin());
    const Vec2& pos = getPosition();
    if (!_startingPositionInitialized) {
        _startingPositionInitialized = true;
        _points.push_back(Point{pos, 0.0f});
        return;
    }
    // Every point has faded: the trail restarts at the current position without any distance test.
    if (_points.empty()) {
        _points.push_back(Point{pos, 0.0f});
        return;
    }
    const Vec2& last = _points.back().pos;
    float dx = pos.x - last.x, dy = pos.y - last.y;
    // A point is recorded only when the squared distance reaches the squared minimum, the node
    // actually moved (a minimum of 0 still ignores a node standing still) and fewer than 10000
    // points are held. With a minimum of 3, a move of (2,2) gives 8 < 9 and is skipped, while a
    // move of (3,0) gives 9 and is recorded.
    if (dx * dx + dy * dy >= _minSeg * _minSeg && (dx != 0.0f || dy != 0.0f) && _points.size() < 10000)
        _points.push_back(Point{pos, 0.0f});
}

void MotionStreak::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    // One point cannot make a strip, so fewer than two draws nothing.
    if (!renderer || _points.size() < 2) return;
    // A texture with no width, such as the empty one made for a file that did not decode, is
    // swapped for the white texture. Without a GL name nothing is drawn.
    Texture2D* texture = _texture && _texture->getPixelsWide() > 0 ? _texture : whiteTexture();
    GLuint name = texture ? texture->prepareGLTexture() : 0;
    if (!name) return;
    // The points were recorded in the parent's space; the node sits at the newest.
    const Vec2 origin = getPosition();
    // Each point becomes a left and a right vertex, so vertex 2i is point i's left and 2i+1 its
    // right.
    const size_t n = _points.size();
    const float half = _stroke / 2.0f;
    std::vector<V3F_C4B_T2F> verts;
    verts.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // The direction at each point runs from the previous point to the next one; the first and
        // last points use themselves in place of the missing neighbour.
        const Vec2& a = _points[i == 0 ? 0 : i - 1].pos;
        const Vec2& b = _points[i + 1 < n ? i + 1 : i].pos;
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // The perpendicular to the direction, scaled to half the stroke. For a=(0,0), b=(4,0) and
        // stroke 6 the normal is (0,3), so the vertices sit 3 above and 3 below the point.
        // Coinciding neighbours fall back to a vertical normal.
        Vec2 normal = len > 0 ? Vec2(-dy / len * half, dx / len * half) : Vec2(0, half);
        Vec2 p(_points[i].pos.x - origin.x, _points[i].pos.y - origin.y);
        // Life runs from 1 for a new point to 0 at the fade age; clamped at 0, it scales the
        // displayed opacity.
        float life = _fade > 0 ? 1.0f - _points[i].age / _fade : 0.0f;
        Color4B color = drawnColor(_displayedColor, std::max(0.0f, life) * float(_displayedOpacity), _blendFunc);
        // u runs from 0 at the oldest point to 1 at the newest; with at least two points, n-1 is
        // never zero.
        float u = float(i) / float(n - 1);
        V3F_C4B_T2F left, right;
        left.vertices = Vec3(p.x + normal.x, p.y + normal.y, 0);
        right.vertices = Vec3(p.x - normal.x, p.y - normal.y, 0);
        left.colors = right.colors = color;
        left.texCoords = Tex2F(u, 0);
        right.texCoords = Tex2F(u, 1);
        verts.push_back(left);
        verts.push_back(right);
    }
    std::vector<unsigned short> indices;
    // Each pair of neighbouring points gives two triangles, (k,k+1,k+2) and (k+1,k+3,k+2). The
    // loop stops where an index would no longer fit in an unsigned short.
    for (size_t i = 0; i + 1 < n && (i + 1) * 2 + 1 < 65536; ++i) {
        unsigned short k = (unsigned short)(i * 2);
        for (unsigned short v : {k, (unsigned short)(k + 1), (unsigned short)(k + 2), (unsigned short)(k + 1),
                                 (unsigned short)(k + 3), (unsigned short)(k + 2)})
            indices.push_back(v);
    }
    TrianglesCommand::Triangles triangles;
    triangles.verts = verts.data();
    triangles.vertCount = ssize_t(verts.size());
    triangles.indices = indices.data();
    triangles.indexCount = ssize_t(indices.size());
    TrianglesCommand command;
    command.init(_globalZOrder, name, _glProgramState, _blendFunc, triangles, transform);
    renderer->addCommand(command);
}

} // namespace cocos2d

