#pragma once
// What an armature file says about one bone beyond its name: its key frames
// in a movement (the values a bone's tween moves through), the displays it
// can show (with their offsets and collider contours), and the easing curves
// between key frames. Plain data on top of the core's Ref and Vec2.
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "base/CCRef.h"
#include "math/Vec2.h"

namespace cocostudio {

// The easing between two key frames: linear and the ease-in, ease-out and
// ease-in-out forms of each standard family, in this order.
enum TweenType {
    Linear = 0,
    Sine_EaseIn, Sine_EaseOut, Sine_EaseInOut,
    Quad_EaseIn, Quad_EaseOut, Quad_EaseInOut,
    Cubic_EaseIn, Cubic_EaseOut, Cubic_EaseInOut,
    Quart_EaseIn, Quart_EaseOut, Quart_EaseInOut,
    Quint_EaseIn, Quint_EaseOut, Quint_EaseInOut,
    Expo_EaseIn, Expo_EaseOut, Expo_EaseInOut,
    Circ_EaseIn, Circ_EaseOut, Circ_EaseInOut,
    Elastic_EaseIn, Elastic_EaseOut, Elastic_EaseInOut,
    Back_EaseIn, Back_EaseOut, Back_EaseInOut,
    Bounce_EaseIn, Bounce_EaseOut, Bounce_EaseInOut,
    TWEEN_EASING_MAX
};

// The eased share (0 at 0, 1 at 1; elastic and back overshoot between) of a
// linear share `percent` in [0, 1]. An unknown type is linear.
float tweenEasedPercent(int tweenType, float percent);
// The type named in a file ("linear", "quadIn", "bounceInOut", ...), or -1.
int tweenTypeByName(const std::string& name);

// One key frame of a bone in a movement. Position, rotation and skew are
// added to the bone's set-up pose, scale multiplies it, colour replaces the
// display's; display index and z order hold from this frame to the next.
struct BoneKeyFrame {
    int frameIndex = 0;
    float x = 0, y = 0;
    float skewX = 0, skewY = 0;  // rotation skews in degrees (a rotation sets both)
    float scaleX = 1, scaleY = 1;
    bool hasColor = false;
    int r = 255, g = 255, b = 255, a = 255;
    int displayIndex = 0;
    bool hasDisplayIndex = false;
    int zOrder = 0;
    bool tween = true;      // false: the values hold until the next key frame
    int tweenEasing = Linear;
    std::string event;      // told to the frame-event callback when reached
};

// A bone's key frames in one movement, sorted by frame index.
class MovementBoneData : public cocos2d::Ref {
public:
    static MovementBoneData* create();
    void addFrameData(const BoneKeyFrame& frame);
    const std::vector<BoneKeyFrame>& getFrameDatas() const { return _frames; }

    std::string name;
    int duration = 0;  // the movement's, in frames

private:
    std::vector<BoneKeyFrame> _frames;
};

// One display a bone can show: a sprite file, a named armature, or a
// particle system file, placed by an offset from the bone, with an optional
// collider contour in the bone's space.
struct BoneDisplayInfo {
    enum Kind { Sprite, Armature, Particle };
    Kind kind = Sprite;
    std::string name;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    std::vector<cocos2d::Vec2> contour;
};

class Bone;

// The armature file's parts that describe these (the format:
// engine/studio/README.md). A display that is not a string or an object
// with a name, and key frames without a bone name, are refused.
bool readBoneDisplay(const rapidjson::Value& value, BoneDisplayInfo& display);
MovementBoneData* readBoneKeyFrames(const rapidjson::Value& value, int duration);
// Makes the display's node (a sprite, armature or particle system, placed
// by its offset, with a collider detector for a contour) at the bone's index.
void addBoneDisplay(Bone* bone, const BoneDisplayInfo& display, int index);

// Marks an armature as being built while it lives: an armature display that
// names one being built around it (itself, or a ring of armatures) is left
// empty, and one outermost build makes at most kMaxNestedArmatures armatures
// as displays. `file` is the armature file that defines it, for the log.
class ArmatureBuild {
public:
    static constexpr int kMaxNestedArmatures = 1024;
    ArmatureBuild(const std::string& name, const std::string& file);
    ~ArmatureBuild();
    ArmatureBuild(const ArmatureBuild&) = delete;
    ArmatureBuild& operator=(const ArmatureBuild&) = delete;
};

} // namespace cocostudio
