#include "2d/CCMotionStreak.h"
#include "base/lv_core_shells.h"

#include <new>
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"

namespace cocos2d {

MotionStreak::~MotionStreak() {
    if (_texture) _texture->release();
}

void MotionStreak::setTexture(Texture2D* texture) {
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
    if (full.empty() || !files->isFileExist(full)) return false;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return false;
    bool ok = initWithFade(fade, minSeg, stroke, color, texture);
    texture->release();
    return ok;
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    if (!(fade > 0.0f) || !Node::init()) return false;
    _fade = fade;
    _minSeg = minSeg < 0.0f || !(minSeg == minSeg) ? 0.0f : minSeg;
    _stroke = stroke;
    _points.clear();
    _startingPositionInitialized = false;
    setColor(color);
    setTexture(texture);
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
    if (!(delta >= 0.0f)) delta = 0.0f;
    for (Point& p : _points) p.age += delta;
    while (!_points.empty() && _points.front().age >= _fade) _points.erase(_points.begin());
    const Vec2& pos = getPosition();
    if (!_startingPositionInitialized) {
        _startingPositionInitialized = true;
        _points.push_back(Point{pos, 0.0f});
        return;
    }
    if (_points.empty()) {
        _points.push_back(Point{pos, 0.0f});
        return;
    }
    const Vec2& last = _points.back().pos;
    float dx = pos.x - last.x, dy = pos.y - last.y;
    if (dx * dx + dy * dy >= _minSeg * _minSeg && (dx != 0.0f || dy != 0.0f) && _points.size() < 10000)
        _points.push_back(Point{pos, 0.0f});
}

} // namespace cocos2d

