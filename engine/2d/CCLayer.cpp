/*
 * Provides the layer family. Layer and __LayerRGBA are only created and autoreleased.
 * LayerMultiplex keeps a list of layers and shows at most one of them as its child. LayerColor
 * draws its content rectangle as one quad with a colour per corner; it keeps those four colours in
 * _squareColors, recomputes them whenever its size, displayed colour or displayed opacity changes,
 * and draw only reads them. LayerGradient refills the same four colours by blending a start colour
 * (the node's own colour) into an end colour along a direction vector.
 */
#include "2d/CCLayer.h"
#include "renderer/CCRenderer.h"
#include "base/lv_core_shells.h"
#include "base/CCRefHold.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"

#include <cmath>

cocos2d::Layer* cocos2d::Layer::create() {
    auto* ret = new (std::nothrow) Layer();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::Layer::~Layer() {
}

cocos2d::__LayerRGBA* cocos2d::__LayerRGBA::create() {
    auto* ret = new (std::nothrow) __LayerRGBA();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::__LayerRGBA::~__LayerRGBA() {
}

cocos2d::LayerMultiplex::~LayerMultiplex() {
}

namespace cocos2d {

LayerMultiplex* LayerMultiplex::create() { return createWithArray(Vector<Layer*>()); }

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& arrayOfLayers) {
    auto* ret = new (std::nothrow) LayerMultiplex();
    if (ret && ret->initWithArray(arrayOfLayers)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool LayerMultiplex::init() { return initWithArray(Vector<Layer*>()); }

bool LayerMultiplex::initWithArray(const Vector<Layer*>& arrayOfLayers) {
    if (!Layer::init()) return false;
    // The layer leaving runs its exit handlers, which may re-initialise or
    // drop this multiplex.
    RefHold<LayerMultiplex> self(this);
    // A second initialisation takes the layer shown until now away.
    if (_enabledLayer < _layers.size()) removeChild(_layers.at(_enabledLayer), true);
    // The new list replaces the old one whole and the index restarts at 0. Only the first layer is
    // added as a child, so an empty list shows nothing.
    _layers = arrayOfLayers;
    _enabledLayer = 0;
    if (!_layers.empty()) addChild(_layers.at(0));
    return true;
}

// A null layer is ignored. The appended layer is not shown until switchTo picks its index, and the
// same layer may be appended more than once.
void LayerMultiplex::addLayer(Layer* layer) {
    if (layer) _layers.pushBack(layer);
}

void LayerMultiplex::switchTo(int n) {
    // An index outside 0..size-1 only logs: with three layers, switchTo(3) leaves the current
    // layer shown.
    if (n < 0 || n >= _layers.size()) {
        log("LayerMultiplex::switchTo: layer %d out of range", n);
        return;
    }
    // These holds keep the multiplex and the incoming layer alive while the outgoing layer's exit
    // handlers run. Switching to the index already shown removes that layer and adds it back, so
    // it exits and enters again.
    RefHold<LayerMultiplex> self(this);
    Layer* next = _layers.at(n);
    RefHold<Layer> keepNext(next);
    if (_enabledLayer < _layers.size()) removeChild(_layers.at(_enabledLayer), true);
    // The leaving layer's exit handlers may have changed the list (a new
    // initialisation shows its own first layer): that change stands.
    if (n >= _layers.size() || _layers.at(n) != next) {
        log("LayerMultiplex::switchTo: the layers changed while layer %d was leaving", n);
        return;
    }
    _enabledLayer = n;
    addChild(next);
}

// The layer left is not kept apart: it stays in the list (and alive).
void LayerMultiplex::switchToAndReleaseMe(int n) { switchTo(n); }

} // namespace cocos2d

namespace cocos2d {

namespace {
// Shared tail of the create functions below. Both arguments are evaluated before the call, so init
// has already run when ok is checked; on failure the object, or null, is deleted.
template <class T>
T* autoreleased(T* layer, bool ok) {
    if (layer && ok) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Size windowSize() { return Director::getInstance()->getWinSize(); }
} // namespace

// --- LayerColor

LayerColor* LayerColor::create() {
    auto* ret = new (std::nothrow) LayerColor();
    return autoreleased(ret, ret && ret->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* ret = new (std::nothrow) LayerColor();
    return autoreleased(ret, ret && ret->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* ret = new (std::nothrow) LayerColor();
    return autoreleased(ret, ret && ret->initWithColor(color, width, height));
}

LayerColor::~LayerColor() {}

bool LayerColor::init() {
    Size s = windowSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = windowSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // The colour is kept unpremultiplied, so the blend must not expect premultiplied input. Real
    // and displayed values start equal, as if no parent colour had been cascaded in yet.
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _displayedColor = _realColor = Color3B(color.r, color.g, color.b);
    _displayedOpacity = _realOpacity = color.a;
    setContentSize(Size(width, height));
    updateColor();
    return true;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

void LayerColor::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    updateColor();
}

void LayerColor::updateDisplayedColor(const Color3B& parentColor) {
    Layer::updateDisplayedColor(parentColor);
    updateColor();
}

void LayerColor::updateDisplayedOpacity(GLubyte parentOpacity) {
    Layer::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

// Builds four vertices in node space, in the corner order bottom-left, bottom-right, top-left,
// top-right that _squareColors uses. They are indexed as two triangles, (0,1,2) and (2,1,3), and
// the transform goes with the command.
void LayerColor::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
    if (!renderer) return;
    V3F_C4B_T2F verts[4];
    const Size& size = getContentSize();
    const Vec3 corners[4] = {Vec3(0, 0, 0), Vec3(size.width, 0, 0), Vec3(0, size.height, 0),
                             Vec3(size.width, size.height, 0)};
    // A blend with source factor one expects premultiplied colours.
    bool premultiply = _blendFunc.src == 1 /* GL_ONE */;
    for (int i = 0; i < 4; ++i) {
        const Color4F& c = _squareColors[i];
        // With premultiplying, a corner of (1, 0.5, 0, 0.5) becomes bytes (128, 64, 0, 128): red
        // is 1*0.5*255+0.5 = 128, and green is 0.25*255+0.5, which truncates to 64. The +0.5
        // rounds each channel to the nearest byte.
        float k = premultiply ? c.a : 1.0f;
        verts[i].vertices = corners[i];
        verts[i].colors = Color4B(GLubyte(c.r * k * 255 + 0.5f), GLubyte(c.g * k * 255 + 0.5f),
                                  GLubyte(c.b * k * 255 + 0.5f), GLubyte(c.a * 255 + 0.5f));
    }
    static const unsigned short indices[6] = {0, 1, 2, 2, 1, 3};
    TrianglesCommand::Triangles triangles;
    triangles.verts = verts;
    triangles.vertCount = 4;
    triangles.indices = indices;
    triangles.indexCount = 6;
    TrianglesCommand command;
    command.init(_globalZOrder, 0, Renderer::programStateFor(this), _blendFunc, triangles, transform);
    renderer->addCommand(command);
}

void LayerColor::updateColor() {
    // One colour for all four corners: the displayed colour and opacity, scaled from 0..255 to
    // 0..1.
    Color4F c(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
              _displayedOpacity / 255.0f);
    for (Color4F& corner : _squareColors) corner = c;
}

// --- LayerGradient

LayerGradient* LayerGradient::create() {
    auto* ret = new (std::nothrow) LayerGradient();
    return autoreleased(ret, ret && ret->init());
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    auto* ret = new (std::nothrow) LayerGradient();
    return autoreleased(ret, ret && ret->initWithColor(start, end));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& v) {
    auto* ret = new (std::nothrow) LayerGradient();
    return autoreleased(ret, ret && ret->initWithColor(start, end, v));
}

LayerGradient::~LayerGradient() {}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    // The default vector (0,-1) runs downward, so the start colour ends up along the top edge and
    // the end colour along the bottom.
    return initWithColor(start, end, Vec2(0.0f, -1.0f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& v) {
    // These are set before the base initialisation, so any corner colour computation it triggers
    // already sees them. The start colour enters as the node colour at full opacity, while its own
    // opacity is kept in _startOpacity.
    _endColor = Color3B(end.r, end.g, end.b);
    _endOpacity = end.a;
    _startOpacity = start.a;
    _alongVector = v;
    _compressedInterpolation = true;
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::setCompressedInterpolation(bool compress) {
    _compressedInterpolation = compress;
    updateColor();
}

void LayerGradient::setStartColor(const Color3B& color) { setColor(color); }

void LayerGradient::setEndColor(const Color3B& color) {
    _endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(GLubyte opacity) {
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(GLubyte opacity) {
    _endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& alongVector) {
    _alongVector = alongVector;
    updateColor();
}

void LayerGradient::updateColor() {
    // Starts from the uniform fill, which stays as the result when the vector has no usable
    // direction.
    LayerColor::updateColor();
    float h = std::sqrt(_alongVector.x * _alongVector.x + _alongVector.y * _alongVector.y);
    if (!(h > 0) || !std::isfinite(h)) return;  // no direction: one colour
    const float c = std::sqrt(2.0f);
    Vec2 u(_alongVector.x / h, _alongVector.y / h);
    // Compressed: the vector's end reaches the layer's corner, not only its side.
    if (_compressedInterpolation) {
        // Scales u so that |u.x|+|u.y| equals sqrt(2). For u = (0,-1) the top corners then get
        // share 1 and the bottom ones 0; uncompressed they would get 0.854 and 0.146, never the
        // pure colours. A diagonal such as (0.707,0.707) is unchanged.
        float h2 = 1 / (std::fabs(u.x) + std::fabs(u.y));
        u = Vec2(u.x * h2 * c, u.y * h2 * c);
    }
    // The node's displayed opacity scales both ends: start opacity 255 at displayed opacity 128
    // gives a start alpha of about 0.5.
    float opacity = _displayedOpacity / 255.0f;
    Color4F S(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
              _startOpacity * opacity / 255.0f);
    Color4F E(_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f, _endOpacity * opacity / 255.0f);
    // The share of the start colour at each corner: (-1,-1), (1,-1), (-1,1), (1,1).
    const float share[4] = {(c + u.x + u.y) / (2.0f * c), (c - u.x + u.y) / (2.0f * c), (c + u.x - u.y) / (2.0f * c),
                            (c - u.x - u.y) / (2.0f * c)};
    for (int i = 0; i < 4; ++i) {
        // A share of 1 gives the start colour and 0 the end colour; opposite corners' shares add
        // up to 1.
        float t = share[i];
        _squareColors[i] = Color4F(E.r + (S.r - E.r) * t, E.g + (S.g - E.g) * t, E.b + (S.b - E.b) * t,
                                   E.a + (S.a - E.a) * t);
    }
}

} // namespace cocos2d
