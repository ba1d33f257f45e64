// Skeletal animation between key frames: the easing curves, the armature
// file's bone key frames and displays, each bone's tween stepping through
// its key frames (after a blend from the pose it had), the armature
// animation that drives the tweens frame by frame and tells the bones'
// frame events, the bone transforms composed down the bone tree, the
// armature's bounds and the collider vertices moved with their bones.
// Relies on the studio classes (CocoStudio.h) and the core node transforms.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "2d/CCParticleSystemQuad.h"
#include "math/CCAffineTransform.h"
#include "studio/CocoStudio.h"
#include "math/CCIntConversion.h"

using namespace cocos2d;

namespace cocostudio {

// --- easing

namespace {

const float kPi = 3.14159265358979f;

// The ease-in curve of each family; ease-out mirrors it and ease-in-out
// joins the two halves.
float easeIn(int family, float p) {
    // The family index follows kFamilyNames and the enum's order (sine 0 to bounce 9);
    // tweenEasedPercent derives it from the type, so every case here takes p in [0, 1] and gives 0
    // at 0 and 1 at 1.
    switch (family) {
    case 0: return 1 - std::cos(p * kPi / 2);                     // sine
    case 1: return p * p;                                         // quad
    case 2: return p * p * p;                                     // cubic
    case 3: return p * p * p * p;                                 // quart
    case 4: return p * p * p * p * p;                             // quint
    // At p = 0 the power would still give 2^-10, so zero is returned outright to make the curve
    // start exactly at 0.
    case 5: return p <= 0 ? 0 : std::pow(2.0f, 10 * (p - 1));      // expo
    // The max keeps the root's argument from going below zero through float rounding when p is at
    // or near 1.
    case 6: return 1 - std::sqrt(std::max(0.0f, 1 - p * p));      // circ
    case 7: {                                                     // elastic
        // The two ends are returned as given so the curve meets 0 and 1 exactly; the formula below
        // is used only strictly inside.
        if (p <= 0 || p >= 1) return p;
        const float period = 0.3f, s = period / 4;
        // With s a quarter of the period, at p = 1 the sine's argument is -pi/2, so the formula
        // would also reach 1; between the ends it swings below 0.
        return -std::pow(2.0f, 10 * (p - 1)) * std::sin((p - 1 - s) * 2 * kPi / period);
    }
    case 8: {                                                     // back
        const float s = 1.70158f;
        // Back dips below zero before rising: with s = 1.70158, p = 0.5 gives 0.25 * (1.35079 -
        // 1.70158), about -0.088, and p = 1 gives exactly 1.
        return p * p * ((s + 1) * p - s);
    }
    default: {                                                    // bounce
        // The four parabola pieces describe an ease-out, so it is evaluated at q = 1 - p and
        // flipped by the final 1 - out to give an ease-in.
        float q = 1 - p;  // the bounce is defined as an ease-out
        float out;
        if (q < 1 / 2.75f) {
            out = 7.5625f * q * q;
        } else if (q < 2 / 2.75f) {
            q -= 1.5f / 2.75f;
            out = 7.5625f * q * q + 0.75f;
        } else if (q < 2.5f / 2.75f) {
            q -= 2.25f / 2.75f;
            out = 7.5625f * q * q + 0.9375f;
        } else {
            q -= 2.625f / 2.75f;
            // At p = 0 (q = 1) this last piece gives 0.015625 + 0.984375 = 1, so the flipped
            // result is exactly 0.
            out = 7.5625f * q * q + 0.984375f;
        }
        return 1 - out;
    }
    }
}

// Must stay in the same order as the easeIn cases and the enum families; tweenTypeByName builds
// names from these two tables.
const char* const kFamilyNames[] = {"sine", "quad", "cubic", "quart", "quint", "expo", "circ", "elastic", "back", "bounce"};
const char* const kFormNames[] = {"In", "Out", "InOut"};

} // namespace

float tweenEasedPercent(int tweenType, float percent) {
    // The share is clamped first, so callers may pass values past either end; a NaN comes out as 0
    // through the max.
    float p = std::min(1.0f, std::max(0.0f, percent));
    // Linear and any number outside the enum (negative, or from a file) fall back to the plain
    // share.
    if (tweenType <= Linear || tweenType >= TWEEN_EASING_MAX) return p;
    // Each family takes three enum slots after Linear: Cubic_EaseInOut (9) gives family 8 / 3 = 2
    // and form 8 % 3 = 2.
    int family = (tweenType - 1) / 3, form = (tweenType - 1) % 3;
    if (form == 0) return easeIn(family, p);
    // Ease-out is the ease-in curve turned half around: the remaining share eased in, subtracted
    // from 1.
    if (form == 1) return 1 - easeIn(family, 1 - p);
    // Each half runs the ease-in at double speed and is scaled to half height, the second half
    // mirrored; both meet at 0.5. For Quad_EaseInOut, p = 0.25 gives easeIn(0.5) / 2 = 0.125.
    return p < 0.5f ? easeIn(family, 2 * p) / 2 : 1 - easeIn(family, 2 - 2 * p) / 2;
}

int tweenTypeByName(const std::string& name) {
    if (name == "linear") return Linear;
    // Names are the family joined to the form and are matched case-sensitively: "quadIn" is family
    // 1, form 0, so 1 + 3 + 0 = 4, Quad_EaseIn.
    for (int family = 0; family < 10; ++family)
        for (int form = 0; form < 3; ++form)
            if (name == std::string(kFamilyNames[family]) + kFormNames[form]) return 1 + family * 3 + form;
    return -1;
}

// --- key frames and displays from the armature file

MovementBoneData* MovementBoneData::create() {
    // Returned autoreleased: a holder must retain it, as Tween::play does.
    MovementBoneData* data = new MovementBoneData();
    data->autorelease();
    return data;
}

// Kept sorted; a second key frame at the same index replaces the first.
void MovementBoneData::addFrameData(const BoneKeyFrame& frame) {
    // Binary search on frame index keeps insertion logarithmic to find; so a file with two key
    // frames at one index keeps the later one.
    auto at = std::lower_bound(_frames.begin(), _frames.end(), frame.frameIndex,
                               [](const BoneKeyFrame& f, int index) { return f.frameIndex < index; });
    if (at != _frames.end() && at->frameIndex == frame.frameIndex)
        *at = frame;
    else
        _frames.insert(at, frame);
}

namespace {

bool has(const rapidjson::Value& obj, const char* key) { return obj.FindMember(key) != obj.MemberEnd(); }

// A missing key, a non-number, a non-finite value or one of magnitude 1e9 or more gives the
// default; the bound keeps later int conversions in range.
float number(const rapidjson::Value& obj, const char* key, float def) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsNumber()) return def;
    double v = it->value.GetDouble();
    return std::isfinite(v) && std::fabs(v) < 1e9 ? float(v) : def;
}

int integer(const rapidjson::Value& obj, const char* key, int def) {
    float v = number(obj, key, float(def));
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return int(v);
}

std::string text(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

// Clamps to [0, 255] and truncates: 300 gives 255, 127.9 gives 127, -4 gives 0.
int byteOf(float v) { return int(std::min(255.0f, std::max(0.0f, v))); }

} // namespace

bool readBoneDisplay(const rapidjson::Value& value, BoneDisplayInfo& display) {
    if (value.IsString()) {
        // A bare string names a display of the kind already in `display` (Sprite for a fresh one),
        // with no offset or contour.
        display.name = value.GetString();
        return !display.name.empty();
    }
    if (!value.IsObject()) return false;
    // The first of "file", "armature" and "particle" with a non-empty string decides the kind; an
    // object with none of them is refused.
    if (!text(value, "file").empty()) {
        display.kind = BoneDisplayInfo::Sprite;
        display.name = text(value, "file");
    } else if (!text(value, "armature").empty()) {
        display.kind = BoneDisplayInfo::Armature;
        display.name = text(value, "armature");
    } else if (!text(value, "particle").empty()) {
        display.kind = BoneDisplayInfo::Particle;
        display.name = text(value, "particle");
    } else {
        return false;
    }
    display.x = number(value, "x", 0);
    display.y = number(value, "y", 0);
    display.rotation = number(value, "rotation", 0);
    // Each axis falls back to a shared "scale", then to 1.
    display.scaleX = number(value, "scaleX", number(value, "scale", 1));
    display.scaleY = number(value, "scaleY", number(value, "scale", 1));
    auto contour = value.FindMember("contour");
    if (contour != value.MemberEnd() && contour->value.IsArray()) {
        for (const rapidjson::Value& point : contour->value.GetArray()) {
            // A contour point is either a two-number array or an object with both "x" and "y"; any
            // other entry is skipped without failing the display.
            if (point.IsArray() && point.Size() == 2 && point[0].IsNumber() && point[1].IsNumber())
                display.contour.emplace_back(float(point[0].GetDouble()), float(point[1].GetDouble()));
            else if (point.IsObject() && has(point, "x") && has(point, "y"))
                display.contour.emplace_back(number(point, "x", 0), number(point, "y", 0));
        }
    }
    return true;
}

MovementBoneData* readBoneKeyFrames(const rapidjson::Value& value, int duration) {
    // Key frames without a bone name are refused with nullptr; otherwise the result is
    // autoreleased like any create().
    if (!value.IsObject() || text(value, "name").empty()) return nullptr;
    MovementBoneData* data = MovementBoneData::create();
    data->name = text(value, "name");
    data->duration = duration;
    auto frames = value.FindMember("frames");
    // Missing or non-array "frames" still yields the named data, just with no key frames.
    if (frames == value.MemberEnd() || !frames->value.IsArray()) return data;
    for (const rapidjson::Value& f : frames->value.GetArray()) {
        if (!f.IsObject()) continue;
        BoneKeyFrame frame;
        // Negative frame numbers are clamped to 0, where they replace any other key frame at 0.
        frame.frameIndex = std::max(0, integer(f, "frame", 0));
        frame.x = number(f, "x", 0);
        frame.y = number(f, "y", 0);
        float rotation = number(f, "rotation", 0);
        // "rotation" is the default for both skews, so a plain rotation turns both axes equally
        // while explicit skews override it per axis.
        frame.skewX = number(f, "skewX", rotation);
        frame.skewY = number(f, "skewY", rotation);
        frame.scaleX = number(f, "scaleX", number(f, "scale", 1));
        frame.scaleY = number(f, "scaleY", number(f, "scale", 1));
        // Colour is only marked when at least one colour key is present; missing channels stay
        // 255, and alpha falls back to "opacity".
        if (has(f, "r") || has(f, "g") || has(f, "b") || has(f, "a") || has(f, "opacity")) {
            frame.hasColor = true;
            frame.r = byteOf(number(f, "r", 255));
            frame.g = byteOf(number(f, "g", 255));
            frame.b = byteOf(number(f, "b", 255));
            frame.a = byteOf(number(f, "a", number(f, "opacity", 255)));
        }
        // Only frames that name a display change it: applyTweenPose checks hasDisplayIndex, so
        // other frames keep whatever is shown.
        if (has(f, "display")) {
            frame.hasDisplayIndex = true;
            frame.displayIndex = integer(f, "display", 0);
        }
        frame.zOrder = integer(f, "z", 0);
        auto tween = f.FindMember("tween");
        // Only an explicit boolean false turns tweening off; a missing or non-boolean value leaves
        // it on.
        frame.tween = tween == f.MemberEnd() || !tween->value.IsBool() || tween->value.GetBool();
        auto easing = f.FindMember("tweenEasing");
        if (easing != f.MemberEnd() && easing->value.IsString())
            frame.tweenEasing = std::max(int(Linear), tweenTypeByName(easing->value.GetString()));
        else
            frame.tweenEasing = integer(f, "tweenEasing", Linear);
        frame.event = text(f, "event");
        data->addFrameData(frame);
    }
    return data;
}

namespace {
// Armatures shown inside armatures, built as they are met: the armatures
// being built, outermost first (with their files), and how many the
// outermost build has made as displays so far.
struct Building {
    std::string name, file;
};
std::vector<Building> s_building;
// Reset only when an outermost build begins, so the budget covers all armatures nested at any
// depth below it.
int s_nestedBuilt = 0;
bool s_budgetLogged = false;
// More open builds than this refuse further nesting without a log line.
constexpr size_t kMaxNestingDepth = 8;

std::string fileOf(const Building& b) { return b.file.empty() ? std::string("(no file)") : b.file; }

// Whether the armature display `name` may be built now; logs why not.
bool mayBuildNested(const std::string& name) {
    // The innermost build is the armature whose bone is receiving the display; callers ensure the
    // stack is not empty.
    const Building& owner = s_building.back();
    // A name anywhere in the chain means the display would contain itself, directly or through a
    // ring.
    for (const Building& b : s_building) {
        if (b.name != name) continue;
        log("armature file %s: armature \"%s\" shows armature \"%s\", which contains it; the display is left empty",
            fileOf(owner).c_str(), owner.name.c_str(), name.c_str());
        return false;
    }
    if (s_building.size() > kMaxNestingDepth) return false;
    // The budget message is logged once per outermost build, however many displays it refuses
    // afterward.
    if (s_nestedBuilt >= ArmatureBuild::kMaxNestedArmatures) {
        if (!s_budgetLogged)
            log("armature file %s: armature \"%s\" nests more than %d armatures; the rest are left empty",
                fileOf(s_building.front()).c_str(), s_building.front().name.c_str(),
                ArmatureBuild::kMaxNestedArmatures);
        s_budgetLogged = true;
        return false;
    }
    // Only displays that are allowed count against the budget.
    ++s_nestedBuilt;
    return true;
}
} // namespace

ArmatureBuild::ArmatureBuild(const std::string& name, const std::string& file) {
    if (s_building.empty()) {
        s_nestedBuilt = 0;
        s_budgetLogged = false;
    }
    // Builds must end in reverse order of starting: the destructor pops whatever is on top, so an
    // ArmatureBuild should live in a scope.
    s_building.push_back({name, file});
}

ArmatureBuild::~ArmatureBuild() { s_building.pop_back(); }

void addBoneDisplay(Bone* bone, const BoneDisplayInfo& display, int index) {
    if (!bone) return;
    Node* node = nullptr;
    switch (display.kind) {
    case BoneDisplayInfo::Sprite: {
        Skin* skin = Skin::create(display.name);
        skin->setBone(bone);
        node = skin;
        break;
    }
    case BoneDisplayInfo::Armature:
        // A bone outside any build (added by a script) starts no chain.
        if (s_building.empty() || mayBuildNested(display.name)) node = Armature::create(display.name);
        break;
    case BoneDisplayInfo::Particle:
        node = ParticleSystemQuad::create(display.name);
        break;
    }
    // A display that was refused or could not be made becomes an empty node, so the bone still
    // gets a display at this index and the offsets below still apply.
    if (!node) node = Node::create();
    node->setName(display.name);
    node->setPosition(display.x, display.y);
    node->setRotation(display.rotation);
    node->setScaleX(display.scaleX);
    node->setScaleY(display.scaleY);
    bone->addDisplay(node, index);
    if (display.contour.empty() || !bone->getDisplayManager()) return;
    // The detector goes on the decorative display that wraps this very node, found by comparing
    // the display it holds.
    for (DecorativeDisplay* decorative : bone->getDisplayManager()->getDecorativeDisplayList()) {
        if (decorative->getDisplay() != node) continue;
        ColliderDetector* detector = ColliderDetector::create(bone);
        detector->addColliderBody(ColliderBody::create(display.contour));
        decorative->setColliderDetector(detector);
    }
}

// --- a bone's tween

Tween::~Tween() {
    // The tween owns one reference to each of these, taken in play and setAnimation.
    if (_keyFrames) _keyFrames->release();
    if (_animation) _animation->release();
}

void Tween::setAnimation(Ref* animation) {
    if (animation == _animation) return;
    // Retain the new one before releasing the old, so releasing cannot free something still about
    // to be stored.
    if (animation) animation->retain();
    if (_animation) _animation->release();
    _animation = animation;
}

void Tween::play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing) {
    // Same retain-before-release order as setAnimation; passing the key frames already held is
    // harmless.
    if (movementBoneData) movementBoneData->retain();
    if (_keyFrames) _keyFrames->release();
    _keyFrames = movementBoneData;
    // The pose shown now is kept as the blend's starting point, so a new movement blends from
    // wherever the bone is.
    _blendFrom = _pose;
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    _rawDuration = _keyFrames ? _keyFrames->duration : 0;
    // With a blend time the bone starts at the old pose (blend 0); without one it jumps straight
    // to the first frame's pose.
    if (durationTo > 0)
        setBlendPercent(0);
    else
        setMovementFrame(0);
}

void Tween::gotoAndPlay(int frameIndex) {
    ProcessBase::gotoFrame(frameIndex);
    _isComplete = false;
    _isPause = false;
    _isPlaying = true;
    // The pose at the frame gotoFrame settled on is applied at once, before any update.
    setMovementFrame(_currentFrame);
}

void Tween::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // The pose is applied first, so a paused tween shows the frame asked for.
    pause();
}

// A tween stepped on its own (not by its armature's animation).
void Tween::update(float dt) {
    // A non-positive frame interval would divide by zero below, so such a tween stays still.
    if (_isComplete || _isPause || !_keyFrames || _animationInternal <= 0) return;
    // Frames to advance are the elapsed time over one frame's time, scaled: dt 1/30 with an
    // interval of 1/60 and scale 1 advances 2 frames.
    float frames = _processScale * (dt / _animationInternal);
    if (std::isfinite(frames)) _currentFrame += frames;
    if (_rawDuration > 0 && _currentFrame >= float(_rawDuration)) {
        if (_loopType > 0) {
            // Looping wraps past the end: with a duration of 30, frame 31.5 becomes 1.5.
            _currentFrame = std::fmod(_currentFrame, float(_rawDuration));
        } else {
            // Without looping the tween stops on its last frame and is marked complete, which the
            // first guard then honours.
            _currentFrame = float(_rawDuration);
            _isComplete = true;
            _isPlaying = false;
        }
    }
    setMovementFrame(_currentFrame);
}

void Tween::setMovementFrame(float frame) {
    // Negative frames are clamped to 0 before the pose is looked up.
    _currentFrame = std::max(0.0f, frame);
    _curFrameIndex = clampToInt32(_currentFrame, 0);
    // Without key frames only the frame counters move; the bone is left as it is.
    if (!_keyFrames) return;
    _pose = poseAt(_keyFrames->getFrameDatas(), _currentFrame);
    applyPose();
}

void Tween::setBlendPercent(float percent) {
    if (!_keyFrames) return;
    // The blend's target is the new movement's pose at frame 0, and its display index, z order and
    // tween fields are taken as they are.
    BoneKeyFrame to = poseAt(_keyFrames->getFrameDatas(), 0);
    float p = std::min(1.0f, std::max(0.0f, percent));
    auto mix = [p](float a, float b) { return a + (b - a) * p; };
    BoneKeyFrame pose = to;
    pose.x = mix(_blendFrom.x, to.x);
    pose.y = mix(_blendFrom.y, to.y);
    pose.skewX = mix(_blendFrom.skewX, to.skewX);
    pose.skewY = mix(_blendFrom.skewY, to.skewY);
    pose.scaleX = mix(_blendFrom.scaleX, to.scaleX);
    pose.scaleY = mix(_blendFrom.scaleY, to.scaleY);
    // Colour blends when either side has one; the side without colour counts as white and opaque
    // (255 in each channel).
    if (_blendFrom.hasColor || to.hasColor) {
        pose.hasColor = true;
        pose.r = int(mix(float(_blendFrom.r), float(to.r)));
        pose.g = int(mix(float(_blendFrom.g), float(to.g)));
        pose.b = int(mix(float(_blendFrom.b), float(to.b)));
        pose.a = int(mix(float(_blendFrom.a), float(to.a)));
    }
    // A blended pose carries no frame event.
    pose.event.clear();
    _pose = pose;
    applyPose();
}

BoneKeyFrame Tween::poseAt(const std::vector<BoneKeyFrame>& frames, float frame) {
    if (frames.empty()) return BoneKeyFrame();
    size_t k = 0;
    while (k + 1 < frames.size() && float(frames[k + 1].frameIndex) <= frame) ++k;
    const BoneKeyFrame& a = frames[k];
    // At or before the key frame's own index, after the last key, or when the key frame does not
    // tween, its values hold unchanged.
    if (k + 1 >= frames.size() || frame <= float(a.frameIndex) || !a.tween) return a;
    const BoneKeyFrame& b = frames[k + 1];
    // The divisor is never zero because addFrameData keeps one key frame per index. With keys at 0
    // (x 0) and 10 (x 20), frame 5 gives p = 0.5 and, linear, x = 10.
    float p = (frame - float(a.frameIndex)) / float(b.frameIndex - a.frameIndex);
    // The easing of the key frame being left decides the curve up to the next one.
    float e = tweenEasedPercent(a.tweenEasing, p);
    auto mix = [e](float from, float to) { return from + (to - from) * e; };
    // Display index, z order and event come from the earlier key frame; only position, skew, scale
    // and colour are interpolated.
    BoneKeyFrame pose = a;
    pose.x = mix(a.x, b.x);
    pose.y = mix(a.y, b.y);
    pose.skewX = mix(a.skewX, b.skewX);
    pose.skewY = mix(a.skewY, b.skewY);
    pose.scaleX = mix(a.scaleX, b.scaleX);
    pose.scaleY = mix(a.scaleY, b.scaleY);
    if (a.hasColor || b.hasColor) {
        pose.hasColor = true;
        // Colour goes through byteOf because elastic and back easing overshoot past both ends.
        pose.r = byteOf(mix(float(a.r), float(b.r)));
        pose.g = byteOf(mix(float(a.g), float(b.g)));
        pose.b = byteOf(mix(float(a.b), float(b.b)));
        pose.a = byteOf(mix(float(a.a), float(b.a)));
    }
    return pose;
}

void Tween::applyPose() {
    if (_bone) _bone->applyTweenPose(_pose);
}

// --- the armature's animation drives the tweens

namespace {

// The armature's bones, held while callbacks may remove them.
cocos2d::Vector<Bone*> bonesOf(Armature* armature) {
    cocos2d::Vector<Bone*> bones;
    if (!armature) return bones;
    // The Vector retains each bone, so a callback that removes bones from the armature cannot free
    // them while a loop over this copy runs.
    for (const auto& entry : armature->getBoneDic()) bones.pushBack(entry.second);
    return bones;
}

// Whether a key frame at `at` (within the movement) lies in the frames
// passed from `before` (excluded) to `now` (included), across a wrap.
bool passedFrame(int at, int before, int now) {
    // Without a wrap the range is (before, now]; otherwise it is everything after before plus
    // everything up to now. With a duration of 30, before 28 and now 2, frames 29, 0, 1 and 2
    // count.
    return before < now ? (at > before && at <= now) : (at > before || at <= now);
}

} // namespace

void ArmatureAnimation::setSpeedScale(float speedScale) {
    _speedScale = speedScale;
    // The speed is multiplied by the movement's own scale; with no movement yet only the speed is
    // stored.
    if (_movementData) _processScale = _speedScale * _movementData->scale;
}

void ArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    // Indexes are resolved against a copy of the movement names; each unknown index is reported
    // and skipped, and the rest still play in their order.
    const std::vector<std::string> known = _animationData ? _animationData->movementNames : std::vector<std::string>();
    for (int index : movementIndexes) {
        if (index >= 0 && size_t(index) < known.size())
            names.push_back(known[size_t(index)]);
        else
            reportMissingMovement(nullptr, index);
    }
    playWithNames(names, durationTo, loop);
}

void ArmatureAnimation::pause() {
    ProcessBase::pause();
    // Only bones that play key frames and have not finished are paused, so a finished tween is not
    // put into the paused state.
    for (Bone* bone : bonesOf(_armature))
        if (bone->getTween()->getKeyFrames() && !bone->getTween()->isComplete()) bone->getTween()->pause();
}

void ArmatureAnimation::resume() {
    ProcessBase::resume();
    for (Bone* bone : bonesOf(_armature))
        if (bone->getTween()->getKeyFrames() && !bone->getTween()->isComplete()) bone->getTween()->resume();
}

void ArmatureAnimation::stopBoneTweens() {
    for (Bone* bone : bonesOf(_armature))
        if (bone->getTween()) bone->getTween()->stop();
}

void ArmatureAnimation::startBoneTweens(int durationTo) {
    // A non-positive blend time means no blend: the first advance goes straight to the movement's
    // frames.
    _blendTotal = durationTo > 0 ? float(durationTo) : 0;
    _blendDone = 0;
    if (!_movementData) return;
    for (Bone* bone : bonesOf(_armature)) {
        Tween* tween = bone->getTween();
        if (!tween || bone->isIgnoreMovementBoneData()) continue;
        auto* keyFrames = dynamic_cast<MovementBoneData*>(_movementData->getMovementBoneData(bone->getBoneName()));
        // A bone the movement says nothing about has its tween stopped rather than left on the
        // last movement's key frames.
        if (!keyFrames) {
            tween->stop();
            continue;
        }
        // Ignored bones keep whatever their tweens were doing.
        tween->play(keyFrames, durationTo, _movementData->durationTween, _loop, _movementData->tweenEasing);
    }
}

void ArmatureAnimation::applyBoneTweens(float frame, bool blending) {
    Armature* armature = _armature;
    for (Bone* bone : bonesOf(armature)) {
        Tween* tween = bone->getTween();
        if (!tween || !tween->getKeyFrames() || bone->isIgnoreMovementBoneData()) continue;
        if (blending)
            tween->setBlendPercent(_blendTotal > 0 ? _blendDone / _blendTotal : 1);
        else
            tween->setMovementFrame(frame);
    }
}

void ArmatureAnimation::advanceFrames(float frames) {
    if (!std::isfinite(frames)) frames = 0;  // a speed of NaN or infinity stands still
    // Callbacks may drop the armature, its bones or this animation.
    Armature* armature = _armature;
    // This animation and its armature are held until done() runs; every return below goes through
    // done(), which also moves the colliders if the armature is still this animation's.
    retain();
    if (armature) armature->retain();
    auto done = [this, armature]() {
        if (armature && _armature == armature) armature->updateColliders();
        if (armature) armature->release();
        release();
    };
    if (_blendDone < _blendTotal) {
        // Frames go to the blend first and only what is left advances the movement: with a blend
        // of 5, 4 done and 3 frames, 1 finishes the blend and 2 are left.
        float used = std::min(frames, _blendTotal - _blendDone);
        _blendDone += used;
        frames -= used;
        applyBoneTweens(0, true);
        // Less than a ten-thousandth of a frame left over is not worth a second pose.
        if (frames <= 1e-4f) return done();
    }
    int before = _curFrameIndex;
    _currentFrame += frames;
    _curFrameIndex = clampToInt32(_currentFrame, 0);
    // The pose wraps or holds at the end, while _currentFrame keeps its raw value for the
    // end-of-movement check below.
    float shown = _currentFrame;
    if (_rawDuration > 0 && shown >= float(_rawDuration))
        shown = _loop ? std::fmod(shown, float(_rawDuration)) : float(_rawDuration);
    applyBoneTweens(shown, false);

    // Events are only looked for when the whole frame index changed in this step.
    if (_frameCallback && _curFrameIndex != before) {
        // Events on the frames passed in this step: the movement's, then each
        // bone's key frames' (copies: a callback may replace the movement).
        MovementData* movement = _movementData;
        // Held so a callback that replaces the movement cannot free the one whose events are being
        // walked.
        movement->retain();
        int now = _curFrameIndex;
        const std::vector<MovementData::FrameEvent> events = movement->frameEvents;
        for (const auto& e : events) {
            int at = _rawDuration > 0 ? e.frame % _rawDuration : e.frame;
            // The callback and armature are checked each time because an earlier callback may have
            // cleared or changed them.
            if (!passedFrame(at, before, now) || !_frameCallback || _armature != armature || !armature) continue;
            // Called through a copy so a callback that replaces _frameCallback does not destroy
            // the function while it runs.
            FrameCallback cb = _frameCallback;
            cb(armature->getBone(e.bone), e.event, e.frame, now);
        }
        for (Bone* bone : bonesOf(armature)) {
            // Stops walking bones once a callback has changed the movement or the armature, or has
            // taken this bone out of it.
            if (_movementData != movement || _armature != armature || bone->getArmature() != armature) break;
            MovementBoneData* keyFrames = bone->getTween()->getKeyFrames();
            if (!keyFrames) continue;
            keyFrames->retain();
            const std::vector<BoneKeyFrame> keys = keyFrames->getFrameDatas();
            keyFrames->release();
            for (const BoneKeyFrame& key : keys) {
                if (key.event.empty() || !_frameCallback || bone->getArmature() != armature) continue;
                // Like the movement's events, key frame indexes are taken modulo the movement's
                // length before the wrap test.
                int at = _rawDuration > 0 ? key.frameIndex % _rawDuration : key.frameIndex;
                if (!passedFrame(at, before, now)) continue;
                FrameCallback cb = _frameCallback;
                cb(bone, key.event, key.frameIndex, now);
            }
        }
        bool changed = _movementData != movement;
        movement->release();
        // A callback that changed the movement, completed or paused it has already decided what
        // happens next, so the end-of-movement handling is skipped.
        if (changed || _isComplete || _isPause) return done();
    }
    if (_rawDuration <= 0 || _currentFrame < float(_rawDuration)) return done();
    if (_loop) {
        // Looping wraps the frame, for example 32 of 30 becomes 2, and tells the movement
        // listeners that a loop ended.
        _currentFrame = std::fmod(_currentFrame, float(_rawDuration));
        _curFrameIndex = clampToInt32(_currentFrame, 0);
        emitMovement(LOOP_COMPLETE);
        return done();
    }
    // A movement that does not loop stops on its last frame, and so do the tweens of every bone
    // that plays key frames.
    _currentFrame = float(_rawDuration);
    _curFrameIndex = _rawDuration;
    _isComplete = true;
    _isPlaying = false;
    for (Bone* bone : bonesOf(armature)) {
        if (!bone->getTween()->getKeyFrames()) continue;
        bone->getTween()->setIsComplete(true);
        bone->getTween()->setIsPlaying(false);
    }
    emitMovement(COMPLETE);
    // The COMPLETE listener may already have started something else, so the list only moves on if
    // the movement is still complete.
    if (!_movementList.empty() && _isComplete) {
        ++_movementIndex;
        if (_movementIndex >= _movementList.size()) {
            // At the end of the list, either stop or, when the list loops, start over at its first
            // movement.
            if (!_listLoop) return done();
            _movementIndex = 0;
        }
        play(_movementList[_movementIndex], -1, 0);
    }
    done();
}

// --- bones: pose and transforms

void Bone::setParentBone(Bone* parent) {
    if (parent == _parentBone) return;
    // Attaching goes through the parent's addChildBone, detaching through removeFromParent, so
    // both sides of the link change together.
    if (parent)
        parent->addChildBone(this);
    else
        removeFromParent(false);
}

// With a parent bone, each ancestor's own transform is multiplied on the left in turn, giving the
// bone's transform in armature space, cached in a member and returned by reference.
const Mat4& Bone::getNodeToParentTransform() const {
    const Mat4& own = Node::getNodeToParentTransform();
    if (!_parentBone) return own;
    // Parent bones never form a ring (addChildBone refuses one at any depth).
    _armatureTransform = own;
    for (const Bone* p = _parentBone; p && p != this; p = p->_parentBone)
        _armatureTransform = p->Node::getNodeToParentTransform() * _armatureTransform;
    return _armatureTransform;
}

// The parent bones may have moved since the inverse was taken.
const Mat4& Bone::getParentToNodeTransform() const {
    // With a parent the cached inverse is marked stale on every call, so Node takes it afresh.
    if (_parentBone) _inverseDirty = true;
    return Node::getParentToNodeTransform();
}

Mat4 Bone::getNodeToArmatureTransform() const { return getNodeToParentTransform(); }

// Allocated on first use and refreshed on every call from the armature-space transform.
BaseData* Bone::getWorldInfo() {
    if (!_worldInfo) _worldInfo = new BaseData();
    const Mat4 t = getNodeToArmatureTransform();
    const float* m = t.m;
    _worldInfo->x = m[12];
    _worldInfo->y = m[13];
    // Skews come from the angles of the two columns, scales from their lengths: a pure scale of 2
    // and 3 gives m[0] = 2, m[5] = 3, scales 2 and 3 and both skews 0.
    _worldInfo->skewY = -std::atan2(m[1], m[0]) * 180 / kPi;
    _worldInfo->skewX = std::atan2(m[4], m[5]) * 180 / kPi;
    _worldInfo->scaleX = std::sqrt(m[0] * m[0] + m[1] * m[1]);
    _worldInfo->scaleY = std::sqrt(m[4] * m[4] + m[5] * m[5]);
    _worldInfo->zOrder = getLocalZOrder();
    // Colour comes from the tween's pose, or from the set-up pose when the bone has no tween.
    const BoneKeyFrame& pose = _tween ? _tween->getPose() : _origin;
    _worldInfo->isUseColorInfo = pose.hasColor;
    _worldInfo->r = pose.r;
    _worldInfo->g = pose.g;
    _worldInfo->b = pose.b;
    _worldInfo->a = pose.a;
    return _worldInfo;
}

// Key frames are offsets from this pose, so it must be captured from the bone's set-up values
// before any tween pose is applied.
void Bone::captureOriginPose() {
    _origin = BoneKeyFrame();
    _origin.x = getPositionX();
    _origin.y = getPositionY();
    _origin.skewX = getRotationSkewX();
    _origin.skewY = getRotationSkewY();
    _origin.scaleX = getScaleX();
    _origin.scaleY = getScaleY();
    _origin.zOrder = getLocalZOrder();
}

void Bone::applyTweenPose(const BoneKeyFrame& pose) {
    // Position and skew add to the set-up pose and scale multiplies it: set-up x 10 with pose x 5
    // puts the bone at 15.
    setPosition(_origin.x + pose.x, _origin.y + pose.y);
    setRotationSkewX(_origin.skewX + pose.skewX);
    setRotationSkewY(_origin.skewY + pose.skewY);
    setScaleX(_origin.scaleX * pose.scaleX);
    setScaleY(_origin.scaleY * pose.scaleY);
    // The z order is only set when it changes.
    if (getLocalZOrder() != _origin.zOrder + pose.zOrder) setLocalZOrder(_origin.zOrder + pose.zOrder);
    // The display changes only when the pose names one and it differs from the display now shown.
    if (pose.hasDisplayIndex && _displayManager && pose.displayIndex != _displayManager->getCurrentDisplayIndex())
        changeDisplayWithIndex(pose.displayIndex, false);
    if (pose.hasColor) {
        // Colour and opacity go on the node being drawn, so a bone without one ignores the colour.
        if (Node* display = getDisplayRenderNode()) {
            display->setColor(Color3B(GLubyte(pose.r), GLubyte(pose.g), GLubyte(pose.b)));
            display->setOpacity(GLubyte(pose.a));
        }
    }
}

ColliderDetector* Bone::getColliderDetector() const {
    if (!_displayManager) return nullptr;
    int index = _displayManager->getCurrentDisplayIndex();
    const auto& list = _displayManager->getDecorativeDisplayList();
    // A current index of -1 or past the list, as with no display shown, gives no detector.
    if (index < 0 || index >= int(list.size())) return nullptr;
    return list.at(index)->getColliderDetector();
}

// --- armature bounds and colliders

Rect Armature::getBoundingBox() const {
    Rect box;
    bool any = false;
    for (const auto& entry : _boneDic) {
        Bone* bone = entry.second;
        Node* display = bone->getDisplayRenderNode();
        // Only visible displays parented directly to their bone count.
        if (!display || !display->isVisible() || display->getParent() != bone) continue;
        // Each display's box goes through its bone's armature-space transform; the union then goes
        // through the armature's own transform into its parent's space.
        Rect r = RectApplyAffineTransform(display->getBoundingBox(), GLToCGAffine(bone->getNodeToParentTransform()));
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return RectApplyAffineTransform(box, getNodeToParentAffineTransform());
}

void Armature::updateColliders() {
    for (const auto& entry : _boneDic) {
        // Only the detector of each bone's current display is moved, using the bone's world
        // transform.
        ColliderDetector* detector = entry.second->getColliderDetector();
        if (!detector) continue;
        Mat4 world = entry.second->getNodeToWorldTransform();
        detector->updateTransform(world);
    }
}

// --- colliders

void DecorativeDisplay::setColliderDetector(ColliderDetector* detector) {
    if (detector == _colliderDetector) return;
    // Retain before release, as in Tween::setAnimation, so the old detector's release cannot free
    // the new one.
    if (detector) detector->retain();
    if (_colliderDetector) _colliderDetector->release();
    _colliderDetector = detector;
}

ColliderBody* ColliderBody::create(const std::vector<Vec2>& contour) {
    ColliderBody* body = new ColliderBody();
    body->_contour = contour;
    // The contour stays in bone space; the vertex list starts as a copy and is overwritten by
    // ColliderDetector::updateTransform.
    body->_vertices = contour;
    body->autorelease();
    return body;
}

void ColliderDetector::addColliderBody(ColliderBody* body) {
    if (body) _bodies.pushBack(body);
}

void ColliderDetector::updateTransform(Mat4& t) {
    for (ColliderBody* body : _bodies) {
        const std::vector<Vec2>& contour = body->getContourVertices();
        std::vector<Vec2>& out = body->getCalculatedVertexList();
        // Sized to the contour each time, so every contour point has a moved copy.
        out.resize(contour.size());
        for (size_t i = 0; i < contour.size(); ++i) {
            const Vec2& p = contour[i];
            // Only the 2D part of the matrix is used (x and y columns plus translation): a pure
            // move by (100, 50) takes (1, 2) to (101, 52).
            out[i] = Vec2(t.m[0] * p.x + t.m[4] * p.y + t.m[12], t.m[1] * p.x + t.m[5] * p.y + t.m[13]);
        }
    }
}

} // namespace cocostudio
