// The UI helper functions: searches through widget trees, UTF-8 substrings,
// forced layout passes and cap insets.
#include "ui/UIHelper.h"

#include <algorithm>
#include <vector>

#include "base/CCDirector.h"
#include "ui/UILayout.h"
#include "ui/UILayoutComponent.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

namespace {
bool gLayoutSystemActive = true;

// Depth first, each widget before its children and children in order;
// widgets under a node that is not a widget are not searched. Walked through
// a list, not the native stack: a script builds trees of any depth.
template <class Match>
Widget* seek(Widget* root, const Match& match) {
    std::vector<Node*> pending;
    if (root) pending.push_back(root);
    while (!pending.empty()) {
        auto* w = dynamic_cast<Widget*>(pending.back());
        pending.pop_back();
        if (!w) continue;
        if (match(w)) return w;
        const Vector<Node*>& children = w->getChildren();
        for (ssize_t i = children.size(); i-- > 0;) pending.push_back(children.at(i));
    }
    return nullptr;
}

// Byte length of the UTF-8 sequence its lead byte opens (0: not a lead byte).
size_t sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 0;
}
} // namespace

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* w) { return w->getTag() == tag; });
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return seek(root, [&name](Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* w) { return w->getActionTag() == tag; });
}

std::string Helper::getSubStringOfUTF8String(const std::string& str, unsigned int start, unsigned int len) {
    // The byte offset of every code point, validating as it goes.
    std::vector<size_t> offsets;
    for (size_t i = 0; i < str.size();) {
        size_t n = sequenceLength(static_cast<unsigned char>(str[i]));
        if (n == 0 || i + n > str.size()) return "";
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(str[i + k]) & 0xC0) != 0x80) return "";
        offsets.push_back(i);
        i += n;
    }
    size_t count = offsets.size();
    if (start >= count || len == 0) return "";
    size_t end = std::min<size_t>(count, size_t(start) + len);
    size_t from = offsets[start];
    size_t to = end < count ? offsets[end] : str.size();
    return str.substr(from, to - from);
}

void Helper::doLayout(Node* rootNode) {
    if (!rootNode || !gLayoutSystemActive) return;
    for (Node* node : Vector<Node*>(rootNode->getChildren())) {
        if (auto* c = dynamic_cast<LayoutComponent*>(node->getComponent(LayoutComponent::componentName())))
            c->refreshLayout();
    }
    if (Layout* layout = dynamic_cast<Layout*>(rootNode)) layout->forceDoLayout();
}

void Helper::changeLayoutSystemActiveState(bool active) {
    gLayoutSystemActive = active;
    // A restart gives the next game the layout system switched on.
    Director::getInstance()->addResetListenerOnce("layout system", [] { gLayoutSystemActive = true; });
}

bool Helper::isLayoutSystemActive() {
    return gLayoutSystemActive;
}

Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    float x = capInsets.origin.x, y = capInsets.origin.y;
    float width = capInsets.size.width, height = capInsets.size.height;
    if (textureSize.width < width) {
        x = 0.0f;
        width = 0.0f;
    }
    if (textureSize.height < height) {
        y = 0.0f;
        height = 0.0f;
    }
    return Rect(x, y, width, height);
}

} // namespace ui
} // namespace cocos2d
