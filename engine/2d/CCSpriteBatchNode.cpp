#include "2d/CCSpriteBatchNode.h"
#include "base/lv_core_shells.h"
#include "2d/CCSprite.h"

namespace cocos2d {

SpriteBatchNode::~SpriteBatchNode() {
    if (_texture) _texture->release();
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}
} // namespace cocos2d


namespace cocos2d {
namespace {
void collectSprites(const Node* node, std::vector<Sprite*>& out) {
    for (Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) out.push_back(sprite);
        collectSprites(child, out);
    }
}
} // namespace

const std::vector<Sprite*>& SpriteBatchNode::getDescendants() const {
    _descendants.clear();
    collectSprites(this, _descendants);
    return _descendants;
}
} // namespace cocos2d
