#include "actions/CCActionGrid3D.h"
#include "base/lv_core_shells.h"

cocos2d::FlipX3D::~FlipX3D() {
}

cocos2d::FlipY3D::~FlipY3D() {
}

cocos2d::Waves3D::~Waves3D() {
}

cocos2d::Twirl::~Twirl() {
}

cocos2d::Ripple3D::~Ripple3D() {
}

cocos2d::Lens3D::~Lens3D() {
}

cocos2d::Liquid::~Liquid() {
}

cocos2d::Waves::~Waves() {
}

cocos2d::Shaky3D::~Shaky3D() {
}

