#include "2d/CCMenu.h"
#include "base/lv_core_shells.h"
#include <algorithm>
#include <vector>

cocos2d::Menu::~Menu() {
}


#include "2d/CCMenuItem.h"

namespace cocos2d {

namespace {
const float kDefaultPadding = 5.0f;

int countAt(const ValueVector& counts, size_t i) {
    if (i >= counts.size()) return 1;
    int n = counts[i].asInt();
    return n > 0 ? n : 1;
}
} // namespace

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::createWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& arrayOfItems) {
    auto* ret = new (std::nothrow) Menu();
    if (ret && ret->initWithArray(arrayOfItems)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& arrayOfItems) {
    Layer::init();
    _enabled = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    int z = 0;
    for (MenuItem* item : arrayOfItems) {
        if (item && !item->getParent()) addChild(item, z);
        ++z;
    }
    return true;
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.0f, 0));
        x += w + padding;
    }
}

void Menu::alignItemsInColumnsWithArray(const ValueVector& rows) {
    // Rows from the top; each row's items spread evenly across the width.
    const Vector<Node*>& children = getChildren();
    size_t row = 0;
    ssize_t i = 0;
    float rowHeight = 0, y = 0;
    std::vector<std::pair<size_t, float>> rowHeights;
    while (i < children.size()) {
        int n = countAt(rows, row);
        float h = 0;
        for (int k = 0; k < n && i < children.size(); ++k, ++i)
            h = std::max(h, children.at(i)->getContentSize().height);
        rowHeights.emplace_back(size_t(n), h);
        ++row;
    }
    float total = 0;
    for (auto& r : rowHeights) total += r.second + kDefaultPadding;
    total -= kDefaultPadding;
    y = total / 2.0f;
    i = 0;
    Size win = getContentSize();
    for (auto& r : rowHeights) {
        rowHeight = r.second;
        size_t n = r.first;
        float w = win.width / float(n + 1);
        for (size_t k = 0; k < n && i < children.size(); ++k, ++i)
            children.at(i)->setPosition(Vec2(w * float(k + 1) - win.width / 2.0f, y - rowHeight / 2.0f));
        y -= rowHeight + kDefaultPadding;
    }
}

void Menu::alignItemsInRowsWithArray(const ValueVector& columns) {
    // Columns from the left; each column's items spread evenly down the height.
    const Vector<Node*>& children = getChildren();
    size_t column = 0;
    ssize_t i = 0;
    std::vector<std::pair<size_t, float>> widths;
    while (i < children.size()) {
        int n = countAt(columns, column);
        float w = 0;
        for (int k = 0; k < n && i < children.size(); ++k, ++i)
            w = std::max(w, children.at(i)->getContentSize().width);
        widths.emplace_back(size_t(n), w);
        ++column;
    }
    float total = 0;
    for (auto& c : widths) total += c.second + kDefaultPadding;
    total -= kDefaultPadding;
    float x = -total / 2.0f;
    i = 0;
    Size win = getContentSize();
    for (auto& c : widths) {
        size_t n = c.first;
        float h = win.height / float(n + 1);
        for (size_t k = 0; k < n && i < children.size(); ++k, ++i)
            children.at(i)->setPosition(Vec2(x + c.second / 2.0f, win.height / 2.0f - h * float(k + 1)));
        x += c.second + kDefaultPadding;
    }
}

} // namespace cocos2d
