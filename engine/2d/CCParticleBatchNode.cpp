// Particle batch nodes: emitters sharing one texture, kept as children.
#include "2d/CCParticleBatchNode.h"
#include "base/lv_core_shells.h"

#include <new>
#include "2d/CCDrawQuads.h"
#include "2d/CCParticleSystem.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureAtlas.h"

namespace cocos2d {

// Returns an autoreleased batch node, or null when allocation or initWithFile fails; a node that
// failed to initialise is deleted here, so the caller never owns it.
ParticleBatchNode* ParticleBatchNode::create(const std::string& fileImage, int capacity) {
    auto* ret = new (std::nothrow) ParticleBatchNode();
    if (ret && ret->initWithFile(fileImage, capacity)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

// Same pattern as create, but starts from a texture the caller already holds; initWithTexture
// takes its own reference to it.
ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* tex, int capacity) {
    auto* ret = new (std::nothrow) ParticleBatchNode();
    if (ret && ret->initWithTexture(tex, capacity)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

// Fails only when the file cannot be found; an image that decodes goes straight to
// initWithTexture, and one that does not still yields a node.
bool ParticleBatchNode::initWithFile(const std::string& fileImage, int capacity) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fileImage);
    if (path.empty() || !files->isFileExist(path)) return false;
    // The image decoded like any texture; one that cannot be decoded still
    // gives the batch a (blank) texture.
    if (Texture2D* decoded = textureOfImageFile(path)) return initWithTexture(decoded, capacity);
    // The new texture starts with the single reference taken by new.
    auto* tex = new (std::nothrow) Texture2D();
    if (!tex) return false;
    bool ok = initWithTexture(tex, capacity);
    // setTexture took its own reference inside initWithTexture, so this release leaves the node as
    // the only owner; when initialisation failed it frees the texture.
    tex->release();
    return ok;
}

bool ParticleBatchNode::initWithTexture(Texture2D* tex, int capacity) {
    // A null texture, a capacity outside 0..MAX_CAPACITY or a failed Node::init rejects the node
    // before any field changes.
    if (!tex || capacity < 0 || capacity > MAX_CAPACITY || !Node::init()) return false;
    setTexture(tex);
    _capacity = capacity;
    return true;
}

// Drops the references taken by setTexture and setTextureAtlas.
ParticleBatchNode::~ParticleBatchNode() {
    if (_texture) _texture->release();
    if (_textureAtlas) _textureAtlas->release();
}

// Retaining the new texture before releasing the old one keeps a call with the texture already
// held from freeing it between the two steps.
void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void ParticleBatchNode::setTextureAtlas(TextureAtlas* atlas) {
    if (atlas) atlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = atlas;
}

// A child that is not a ParticleSystem is ignored without notice; checking the parent after
// Node::addChild tells the system about this batch node only when the add really made it a child.
void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) return;
    Node::addChild(child, zOrder, tag);
    if (system->getParent() == this) system->setBatchNode(this);
}

void ParticleBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) return;
    Node::addChild(child, zOrder, name);
    if (system->getParent() == this) system->setBatchNode(this);
}

// The index is ignored: the system is placed by its own z order and keeps its tag.
void ParticleBatchNode::insertChild(ParticleSystem* system, int index) {
    if (!system) return;
    (void)index;  // children stay in z order
    addChild(system, system->getLocalZOrder(), system->getTag());
}

// Null, or a node held elsewhere, is ignored; the system forgets this batch node before it leaves,
// so from then on it draws itself.
void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

// A negative index or one past the last child does nothing.
void ParticleBatchNode::removeChildAtIndex(int index, bool doCleanup) {
    const auto& children = getChildren();
    if (index < 0 || ssize_t(index) >= children.size()) return;
    removeChild(children.at(index), doCleanup);
}

// Every particle child forgets this batch node first, while the child list is still intact.
void ParticleBatchNode::removeAllChildrenWithCleanup(bool doCleanup) {
    for (Node* child : getChildren())
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(doCleanup);
}

void ParticleBatchNode::disableParticle(int particleIndex) {
    const auto& children = getChildren();
    if (particleIndex < 0 || ssize_t(particleIndex) >= children.size()) return;
    if (auto* system = dynamic_cast<ParticleSystem*>(children.at(particleIndex))) system->setTotalParticles(0);
}

// Walks the sorted children and gathers each emitter's quads into _drawQuads; whenever texture or
// blend changes, the run gathered so far goes out as one QuadCommand. With children A and B on
// texture 1 and C on texture 2, A and B share one command and C gets a second; runTexture starts
// at 0, so the first switch only flushes an empty list.
void ParticleBatchNode::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    if (!renderer) return;
    sortAllChildren();
    GLProgramState* program = Renderer::programStateFor(this);
    GLuint runTexture = 0;
    BlendFunc runBlend = _blendFunc;
    _drawQuads.clear();
    auto flush = [&]() {
        if (_drawQuads.empty()) return;
        QuadCommand command;
        command.init(_globalZOrder, runTexture, program, runBlend, _drawQuads.data(), ssize_t(_drawQuads.size()),
                     transform);
        renderer->addCommand(command);
        _drawQuads.clear();
    };
    std::vector<V3F_C4B_T2F_Quad> quads;
    for (Node* child : getChildren()) {
        auto* system = dynamic_cast<ParticleSystem*>(child);
        // Hidden emitters, and those whose getBatchNode does not name this node, are left out.
        if (!system || !system->isVisible() || system->getBatchNode() != this) continue;
        GLuint texture = 0;
        BlendFunc blend = runBlend;
        quads.clear();
        // Quads come out in this node's space through the child's transform; an emitter with no
        // live particles or no GL texture returns false and is skipped.
        if (!system->appendParticleQuads(quads, system->getNodeToParentTransform(), &texture, &blend)) continue;
        if (texture != runTexture || blend != runBlend) {
            flush();
            runTexture = texture;
            runBlend = blend;
        }
        _drawQuads.insert(_drawQuads.end(), quads.begin(), quads.end());
    }
    // Sends the final run, if any quads are left.
    flush();
}

} // namespace cocos2d
