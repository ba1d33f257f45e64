// Batch nodes: the atlas order of their sprites and its capacity.
#include "2d/CCSpriteBatchNode.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/lv_core_shells.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureAtlas.h"
#include "renderer/CCTextureCache.h"

#include <algorithm>

namespace cocos2d {

namespace {
// Atlases never grow beyond this many quads (a script's capacity is a hint).
const ssize_t kMaxCapacity = 1 << 20;
} // namespace

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, ssize_t capacity) {
    // The create pattern is the same as Sprite's: the object is autoreleased on success, and null
    // is returned after deleting it on failure.
    auto* ret = new (std::nothrow) SpriteBatchNode();
    if (ret && ret->initWithFile(fileImage, capacity)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* tex, ssize_t capacity) {
    auto* ret = new (std::nothrow) SpriteBatchNode();
    if (ret && ret->initWithTexture(tex, capacity)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

// Sprites are not owned. Each referrer's back pointer and index are cleared directly, because
// going through setBatchNode would call forgetSprite and erase from `_referrers` while it is being
// iterated.
SpriteBatchNode::~SpriteBatchNode() {
    for (Sprite* s : _referrers) {
        s->_batchNode = nullptr;
        s->_atlasIndex = Sprite::INDEX_NOT_INITIALIZED;
    }
    _referrers.clear();
    _descendants.clear();
    if (_texture) _texture->release();
    if (_textureAtlas) _textureAtlas->release();
}

// Init uses a null texture and a capacity of 0.
bool SpriteBatchNode::init() { return initWithTexture(nullptr, 0); }

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache && !fileImage.empty() ? cache->addImage(fileImage) : nullptr;
    if (!texture) return false;
    return initWithTexture(texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* tex, ssize_t capacity) {
    // A negative capacity becomes the default of 29. The result is then clamped, so a request of
    // 5,000,000 becomes 1,048,576.
    if (capacity < 0) capacity = DEFAULT_CAPACITY;
    capacity = std::min(capacity, kMaxCapacity);
    auto* atlas = new (std::nothrow) TextureAtlas();
    if (!atlas || !atlas->initWithTexture(tex, capacity)) {
        delete atlas;
        return false;
    }
    setTextureAtlas(atlas);
    // setTextureAtlas has retained the atlas, so this drops the reference held by the `new`.
    atlas->release();
    // The texture is set after the atlas so that setTexture also hands it to the atlas.
    setTexture(tex);
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    // The new texture is retained before the old one is released, so setting the current texture
    // does not free it.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    if (_textureAtlas) _textureAtlas->setTexture(texture);
}

void SpriteBatchNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (textureAtlas == _textureAtlas) return;
    if (textureAtlas) textureAtlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = textureAtlas;
    if (_textureAtlas) {
        // A new atlas is grown to fit the sprites already placed and is told their count.
        ensureCapacity(ssize_t(_descendants.size()));
        _textureAtlas->setTotalQuads(ssize_t(_descendants.size()));
    }
}

ssize_t SpriteBatchNode::getCapacity() const { return _textureAtlas ? _textureAtlas->getCapacity() : 0; }

void SpriteBatchNode::increaseAtlasCapacity() {
    if (!_textureAtlas) return;
    // Growth is a third over capacity plus one: 29 becomes 30*4/3 = 40, and 0 becomes 1, so an
    // empty atlas still grows.
    ssize_t quantity = (_textureAtlas->getCapacity() + 1) * 4 / 3;
    _textureAtlas->resizeCapacity(std::min(quantity, kMaxCapacity));
}

void SpriteBatchNode::ensureCapacity(ssize_t quads) {
    if (!_textureAtlas) return;
    // The loop also ends at the cap, so a request above kMaxCapacity stops there.
    while (_textureAtlas->getCapacity() < quads && _textureAtlas->getCapacity() < kMaxCapacity)
        increaseAtlasCapacity();
}

void SpriteBatchNode::renumber() {
    // Indices are rebuilt from vector positions after each change. Atlas index i is thus the
    // sprite at position i, and the atlas's total quad count matches.
    for (size_t i = 0; i < _descendants.size(); ++i) _descendants[i]->_atlasIndex = ssize_t(i);
    if (_textureAtlas) {
        ensureCapacity(ssize_t(_descendants.size()));
        _textureAtlas->setTotalQuads(ssize_t(_descendants.size()));
    }
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    // A child that already has a parent is ignored. A sprite gets an atlas place only if
    // Node::addChild actually made this node its parent; other nodes remain plain children.
    if (!child || child->getParent()) return;
    Node::addChild(child, zOrder, tag);
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite && sprite->getParent() == this) appendChild(sprite);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    if (!child || child->getParent()) return;
    Node::addChild(child, zOrder, name);
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite && sprite->getParent() == this) appendChild(sprite);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    // Only sprites whose parent is this node give up their places, their sprite descendants
    // included, before the node removal.
    if (auto* sprite = dynamic_cast<Sprite*>(child))
        if (sprite->getParent() == this) removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // `_descendants` is copied and cleared first, so forgetSprite inside setBatchNode finds
    // nothing to erase and does not renumber for each sprite. The single renumber then sets the
    // quad total to 0.
    std::vector<Sprite*> sprites(_descendants);
    _descendants.clear();
    for (Sprite* s : sprites) s->setBatchNode(nullptr);
    renumber();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void SpriteBatchNode::appendChild(Sprite* sprite) {
    if (!sprite) return;
    // A sprite that is already placed is ignored. Otherwise the sprite goes to the end and its
    // sprite children follow recursively. Example: with 3 sprites placed, appending A with
    // children B and C gives A=3, B=4, C=5.
    if (std::find(_descendants.begin(), _descendants.end(), sprite) != _descendants.end()) return;
    sprite->setBatchNode(this);
    _descendants.push_back(sprite);
    renumber();
    sprite->setDirty(true);
    for (Node* child : sprite->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) appendChild(s);
}

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, ssize_t index) {
    // A negative index is ignored, and a larger one is clamped to the end. A sprite that is
    // already present is moved: [A,B,C] with A at 2 becomes [B,C,A].
    if (!sprite || index < 0) return;
    auto found = std::find(_descendants.begin(), _descendants.end(), sprite);
    if (found != _descendants.end()) _descendants.erase(found);
    if (index > ssize_t(_descendants.size())) index = ssize_t(_descendants.size());
    sprite->setBatchNode(this);
    _descendants.insert(_descendants.begin() + index, sprite);
    renumber();
    sprite->setDirty(true);
}

SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* child, int z, int aTag) {
    // This is returned in every case, including when the child is rejected.
    if (!child || child->getParent()) return this;
    Node::addChild(child, z, aTag);
    if (child->getParent() != this) return this;
    child->setBatchNode(this);
    // Its place is its z among the others, at the end of equal ones.
    ssize_t index = std::max(0, z);
    auto at = std::find_if(_descendants.begin(), _descendants.end(),
                           [&](Sprite* s) { return s->getAtlasIndex() > index; });
    _descendants.insert(at, child);
    renumber();
    return this;
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    // Sprites of other batch nodes are ignored. The recursion takes the whole sprite subtree out
    // of the atlas.
    if (!sprite || sprite->getBatchNode() != this) return;
    forgetSprite(sprite);
    for (Node* child : sprite->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) removeSpriteFromAtlas(s);
}

void SpriteBatchNode::forgetSprite(Sprite* sprite) {
    // Renumbering happens only if the sprite held a place. The referrer entry and back pointer are
    // cleared in every case.
    auto found = std::find(_descendants.begin(), _descendants.end(), sprite);
    if (found != _descendants.end()) {
        _descendants.erase(found);
        renumber();
    }
    _referrers.erase(sprite);
    sprite->_batchNode = nullptr;
    sprite->_atlasIndex = Sprite::INDEX_NOT_INITIALIZED;
}

void SpriteBatchNode::removeChildAtIndex(ssize_t index, bool doCleanup) {
    // The index is checked against the child count, not the atlas.
    if (index < 0 || index >= getChildrenCount()) return;
    removeChild(getChildren().at(index), doCleanup);
}

ssize_t SpriteBatchNode::highestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return 0;
    const auto& children = sprite->getChildren();
    // The walk follows the chain of last children down to a leaf. A sprite with no children, or
    // whose last child is not a sprite, gives its own index.
    if (children.size() == 0) return sprite->getAtlasIndex();
    auto* last = dynamic_cast<Sprite*>(children.at(children.size() - 1));
    return last ? highestAtlasIndexInChild(last) : sprite->getAtlasIndex();
}

ssize_t SpriteBatchNode::lowestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return 0;
    const auto& children = sprite->getChildren();
    if (children.size() == 0) return sprite->getAtlasIndex();
    auto* first = dynamic_cast<Sprite*>(children.at(0));
    return first ? lowestAtlasIndexInChild(first) : sprite->getAtlasIndex();
}

ssize_t SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int z) {
    if (!sprite) return 0;
    auto found = std::find(_descendants.begin(), _descendants.end(), sprite);
    // A sprite that is already placed gets its position. For a newcomer, the last sprite in atlas
    // order with z at or below `z` decides: z values [0,5,1] at indices 0 to 2 with z=1 give 3.
    if (found != _descendants.end()) return ssize_t(found - _descendants.begin());
    // A newcomer goes after every sprite of a lower or equal z.
    ssize_t index = 0;
    for (Sprite* s : _descendants)
        if (s->getLocalZOrder() <= z) index = s->getAtlasIndex() + 1;
    return index;
}

ssize_t SpriteBatchNode::rebuildIndexInOrder(Sprite* parent, ssize_t index) {
    // A negative index returns 0, and a null parent returns the index unchanged.
    if (!parent || index < 0) return index < 0 ? 0 : index;
    auto visit = [&](bool negative) {
        for (Node* child : parent->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(child);
            if (s && (child->getLocalZOrder() < 0) == negative) index = rebuildIndexInOrder(s, index);
        }
    };
    visit(true);
    // Only sprites of this batch node take an index. It falls between their negative-z sprite
    // children and the rest.
    if (parent != static_cast<Node*>(this) && parent->getBatchNode() == this) {
        parent->setAtlasIndex(index);
        ++index;
    }
    visit(false);
    // The atlas follows the indices given.
    std::stable_sort(_descendants.begin(), _descendants.end(),
                     [](Sprite* a, Sprite* b) { return a->getAtlasIndex() < b->getAtlasIndex(); });
    renumber();
    return index;
}

namespace {
void collectSprites(const Node* node, std::vector<Sprite*>& out) {
    // The walk is depth first, with each node before its children. It includes sprites below
    // non-sprite nodes and sprites of any batch node.
    for (Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) out.push_back(sprite);
        collectSprites(child, out);
    }
}
} // namespace

const std::vector<Sprite*>& SpriteBatchNode::getDescendants() const {
    // The cache is rebuilt on every call, so the returned reference holds only until the next
    // call.
    _treeSprites.clear();
    collectSprites(this, _treeSprites);
    return _treeSprites;
}

// --- drawing

namespace {
// The quads of the sprites below `node` in drawing order, in the batch
// node's space (`toBatch`: the node's transform into it).
void collectQuads(Node* node, const Mat4& toBatch, const SpriteBatchNode* batch,
                  std::vector<V3F_C4B_T2F_Quad>& out) {
    // Children are sorted first so z order is current. Each child's transform is composed onto
    // `toBatch`, which leaves the vertices in batch space. Invisible children and non-sprite
    // children are skipped along with their subtrees.
    node->sortAllChildren();
    auto& children = node->getChildren();
    auto* self = dynamic_cast<Sprite*>(node);
    auto emitSelf = [&]() {
        if (!self || self->getBatchNode() != batch) return;
        V3F_C4B_T2F_Quad q = self->makeQuad();
        for (V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) toBatch.transformPoint(&v->vertices);
        out.push_back(q);
    };
    ssize_t i = 0, n = children.size();
    for (; i < n && children.at(i)->getLocalZOrder() < 0; ++i) {
        Node* child = children.at(i);
        if (child->isVisible() && dynamic_cast<Sprite*>(child))
            collectQuads(child, toBatch * child->getNodeToParentTransform(), batch, out);
    }
    // The batch node itself has no quad.
    if (node != static_cast<const Node*>(batch)) emitSelf();
    for (; i < n; ++i) {
        Node* child = children.at(i);
        if (child->isVisible() && dynamic_cast<Sprite*>(child))
            collectQuads(child, toBatch * child->getNodeToParentTransform(), batch, out);
    }
}
} // namespace

void SpriteBatchNode::collectSpriteQuads(std::vector<V3F_C4B_T2F_Quad>& out) {
    // The batch node is its own space, so the walk starts from identity.
    collectQuads(this, Mat4::IDENTITY, this, out);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    if (!renderer || !_texture) return;
    GLuint name = _texture->prepareGLTexture();
    if (!name) return;
    // The quads are rebuilt from the node tree on every draw, not read from the atlas. The member
    // vector is reused between draws, and when it ends up empty no command is added.
    _drawQuads.clear();
    collectSpriteQuads(_drawQuads);
    if (_drawQuads.empty()) return;
    QuadCommand command;
    command.init(_globalZOrder, name, Renderer::programStateFor(this), _blendFunc, _drawQuads.data(), ssize_t(_drawQuads.size()),
                 transform);
    renderer->addCommand(command);
}

} // namespace cocos2d
