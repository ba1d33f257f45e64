#pragma once
// What a bone shows: skins, decorative displays, the display manager, and
// the collider bodies with their detector. Relies on the core sprite, the
// bones (CocoStudioArmature.h) and the weak links to them.
#include <string>
#include <vector>

#include "2d/CCNode.h"
#include "2d/CCSprite.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "math/Mat4.h"
#include "studio/CocoStudioArmature.h"
#include "studio/CocoStudioWeakLink.h"

namespace cocostudio {

class Skin : public cocos2d::Sprite {
public:
    static Skin* create();
    static Skin* create(const std::string& fileName);
    void setBone(Bone* bone) { _bone = bone; }
    Bone* getBone() const { return _bone; }
    const std::string& getDisplayName() const { return _displayName; }
    static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);
    // Follows the bone: the skin's transform becomes the bone's in the armature.
    void updateArmatureTransform();
    cocos2d::Mat4 getNodeToWorldTransformAR() const;

private:
    cocos2d::Mat4 _skinTransform;
    WeakLink<Bone> _bone;
    std::string _displayName;
};

class DecorativeDisplay : public cocos2d::Ref {
public:
    static DecorativeDisplay* create();
    ~DecorativeDisplay() override;
    void setDisplay(cocos2d::Node* display);
    cocos2d::Node* getDisplay() const { return _display; }
    virtual bool init() { return true; }
    void setDisplayData(DisplayData* data);
    DisplayData* getDisplayData() const { return _displayData; }
    // The contour bodies of this display, moved with its bone.
    void setColliderDetector(ColliderDetector* detector);
    ColliderDetector* getColliderDetector() const { return _colliderDetector; }

private:
    DisplayData* _displayData = nullptr;
    cocos2d::Node* _display = nullptr;
    ColliderDetector* _colliderDetector = nullptr;
};

class DisplayManager : public cocos2d::Ref {
public:
    static DisplayManager* create(Bone* bone);
    bool init(Bone* bone);
    void addDisplay(cocos2d::Node* display, int index);
    void removeDisplay(int index);
    void changeDisplayWithIndex(int index, bool force);
    int getCurrentDisplayIndex() const { return _displayIndex; }
    cocos2d::Node* getDisplayRenderNode() const;
    const cocos2d::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _displays; }
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    void setForceChangeDisplay(bool force) { _forceChangeDisplay = force; }
    bool isForceChangeDisplay() const { return _forceChangeDisplay; }
    void addDisplay(DisplayData* displayData, int index);
    void changeDisplayWithName(const std::string& name, bool force);
    DecorativeDisplay* getDecorativeDisplayByIndex(int index) const;
    DecorativeDisplay* getCurrentDecorativeDisplay() const { return getDecorativeDisplayByIndex(_displayIndex); }
    void setCurrentDecorativeDisplay(DecorativeDisplay* decoDisplay);
    void initDisplayList(BoneData* boneData);
    DisplayType getDisplayRenderNodeType() const;
    // The shown display's measures (nothing shown: zero).
    cocos2d::Size getContentSize() const;
    cocos2d::Rect getBoundingBox() const;
    cocos2d::Vec2 getAnchorPoint() const;
    cocos2d::Vec2 getAnchorPointInPoints() const;
    // A point in world space over the shown display.
    bool containPoint(cocos2d::Vec2& point);
    bool containPoint(float x, float y);

private:
    WeakLink<Bone> _bone;
    cocos2d::Vector<DecorativeDisplay*> _displays;
    int _displayIndex = -1;
    bool _visible = true;
    bool _forceChangeDisplay = false;
};

class ColliderBody : public cocos2d::Ref {
public:
    std::vector<cocos2d::Vec2>& getCalculatedVertexList() { return _vertices; }
    // A body of a contour given in its bone's space; its calculated vertices
    // start as the contour itself.
    static ColliderBody* create(const std::vector<cocos2d::Vec2>& contour);
    const std::vector<cocos2d::Vec2>& getContourVertices() const { return _contour; }

private:
    std::vector<cocos2d::Vec2> _vertices;
    std::vector<cocos2d::Vec2> _contour;
};

class ColliderFilter {};

class ColliderDetector : public cocos2d::Ref {
public:
    static ColliderDetector* create();
    static ColliderDetector* create(Bone* bone);
    void setActive(bool active) { _active = active; }
    bool getActive() const { return _active; }
    void setBone(Bone* bone) { _bone = bone; }
    Bone* getBone() const { return _bone; }
    const cocos2d::Vector<ColliderBody*>& getColliderBodyList() const { return _bodies; }
    void removeAll() { _bodies.clear(); }
    virtual bool init() { return true; }
    virtual bool init(Bone* bone) { _bone = bone; return true; }
    void addColliderBody(ColliderBody* body);
    // Each body's calculated vertices become its contour moved by `t`.
    void updateTransform(cocos2d::Mat4& t);

private:
    bool _active = false;
    WeakLink<Bone> _bone;
    cocos2d::Vector<ColliderBody*> _bodies;
};

} // namespace cocostudio
