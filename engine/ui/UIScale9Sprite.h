#pragma once
// A sprite stretched by nine slices around cap insets.
// (A shell: its behaviour comes with the nine-slice sprite.)
#include "2d/CCNode.h"

namespace cocos2d {
namespace ui {

class Scale9Sprite : public Node {
public:
    Scale9Sprite() {}
    static Scale9Sprite* create();
};

} // namespace ui
} // namespace cocos2d
