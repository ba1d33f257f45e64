/*
 * Defines the empty out-of-line destructor of PageTurn3D.
 */
#include "actions/CCActionPageTurn3D.h"
#include "base/lv_core_shells.h"

cocos2d::PageTurn3D::~PageTurn3D() {
}

