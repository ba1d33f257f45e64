#pragma once
// Sprite-frame animations: an animation is a list of animation frames, each a
// sprite frame shown for a number of delay units, with the length of one unit,
// a loop count and whether the sprite's earlier frame comes back at the end.
// Frames made from image files take their texture from the director's texture
// cache (added there when new) and their size from the PNG header.
#include "base/lv_core_forward.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/CCValue.h"

namespace cocos2d {

class AnimationFrame : public Ref {
public:
    // A frame (autoreleased) of the sprite frame shown for delayUnits units.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);
    AnimationFrame() {}
    ~AnimationFrame() override;
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);
    // A new frame (autoreleased) with the same sprite frame, units and user info.
    virtual AnimationFrame* clone() const;
    virtual float getDelayUnits() const { return _delayUnits; }
    virtual void setDelayUnits(float value) { _delayUnits = value; }
    virtual SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    // Retains the new value, releases the old one.
    virtual void setSpriteFrame(SpriteFrame* value);
    virtual const ValueMap& getUserInfo() const { return _userInfo; }
    virtual ValueMap& getUserInfo() { return _userInfo; }
    virtual void setUserInfo(const ValueMap& value) { _userInfo = value; }

protected:
    float _delayUnits{1.0f};
    SpriteFrame* _spriteFrame{nullptr};
    ValueMap _userInfo;
};

class Animation : public Ref {
public:
    // All three autoreleased; null when the frames cannot be taken.
    static Animation* create();
    static Animation* create(const Vector<AnimationFrame*>& arrayOfAnimationFrameNames, float delayPerUnit,
                             unsigned int loops = 1);
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& arrayOfSpriteFrameNames,
                                             float delay = 0.0f, unsigned int loops = 1);
    Animation() {}
    ~Animation() override;

    bool init();
    // One animation frame of one delay unit per sprite frame.
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& arrayOfSpriteFrameNames, float delay = 0.0f,
                              unsigned int loops = 1);
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& arrayOfAnimationFrameNames, float delayPerUnit,
                                 unsigned int loops);
    // Adds one frame of one delay unit.
    void addSpriteFrame(SpriteFrame* frame);
    // The whole image file as a frame (no frame when no file is found).
    void addSpriteFrameWithFile(const std::string& filename);
    // A rectangle of the texture as a frame.
    void addSpriteFrameWithTexture(Texture2D* pobTexture, const Rect& rect);
    // A new animation (autoreleased) with copies of the frames.
    virtual Animation* clone() const;

    // Seconds of one loop: total delay units times the delay per unit.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    virtual float getDelayPerUnit() const { return _delayPerUnit; }
    virtual void setDelayPerUnit(float value) { _delayPerUnit = value; }
    virtual const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    virtual void setFrames(const Vector<AnimationFrame*>& value);
    virtual unsigned int getLoops() const { return _loops; }
    virtual void setLoops(unsigned int value) { _loops = value; }
    virtual bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    virtual void setRestoreOriginalFrame(bool value) { _restoreOriginalFrame = value; }

protected:
    float _totalDelayUnits{0};
    float _delayPerUnit{0};
    Vector<AnimationFrame*> _frames;
    unsigned int _loops{1};
    bool _restoreOriginalFrame{false};
};

// A sprite frame (autoreleased) showing a whole image file found through
// FileUtils; null when there is no such file.
SpriteFrame* lv_sprite_frame_from_file(const std::string& filename);

} // namespace cocos2d
