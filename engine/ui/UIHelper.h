#pragma once
// Static helpers of the UI library: widget searches through a widget tree,
// a forced layout pass, UTF-8 substrings and cap-inset clamping.
#include <string>

#include "math/CCGeometry.h"

namespace cocos2d {

class Node;

namespace ui {

class Widget;

class Helper {
public:
    virtual ~Helper() {}
    // Depth first, the root included; null when none matches.
    static Widget* seekWidgetByTag(Widget* root, int tag);
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);
    // Up to len code points from code point start (clamped to the text);
    // "" for text that is not UTF-8.
    static std::string getSubStringOfUTF8String(const std::string& str, unsigned int start, unsigned int len);
    // Lays out node's layout-component children, then node's own layout.
    static void doLayout(Node* rootNode);
    static void changeLayoutSystemActiveState(bool active);
    static bool isLayoutSystemActive();
    // Cap insets limited to a texture of the given size.
    static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);
};

} // namespace ui
} // namespace cocos2d
