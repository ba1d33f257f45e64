// The waiting screen's nodes and its pictures, encoded as PNG with libpng
// from pixels computed here and decoded by the engine's Image like any PNG.
#include "ConnectWaitLayer.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "AppConfig.h"
#include "FileServer.h"
#include "Runtime.h"
#include "RuntimeHelpers.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "actions/CCActionInterval.h"
#include "base/CCDirector.h"
#include "base/CCEvent.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"
#include "platform/CCGLView.h"
#include "platform/CCImage.h"
#include "renderer/CCTextureCache.h"

using namespace cocos2d;

namespace runtime {

// Cached rectangle shared by every VisibleArea call. It starts zero-sized at the origin, and
// refresh leaves it as it was when there is no OpenGL view, so points read before a view exists
// are computed from that empty rectangle.
Rect VisibleArea::s_rect;

// Every accessor below calls this first, so each result reflects the visible rectangle after the
// latest design-resolution change.
void VisibleArea::refresh() {
    if (GLView* view = Director::getInstance()->getOpenGLView()) s_rect = view->getVisibleRect();
}
Rect VisibleArea::rect() {
    refresh();
    return s_rect;
}
// Centre of the visible rectangle, e.g. origin (0,0) and size 800x1280 give (400,640); the other
// accessors pick corners and edge midpoints the same way.
Vec2 VisibleArea::middle() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width / 2, s_rect.origin.y + s_rect.size.height / 2);
}
Vec2 VisibleArea::topMiddle() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width / 2, s_rect.origin.y + s_rect.size.height);
}
Vec2 VisibleArea::bottomMiddle() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width / 2, s_rect.origin.y);
}
Vec2 VisibleArea::leftMiddle() {
    refresh();
    return Vec2(s_rect.origin.x, s_rect.origin.y + s_rect.size.height / 2);
}
Vec2 VisibleArea::rightMiddle() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width, s_rect.origin.y + s_rect.size.height / 2);
}
Vec2 VisibleArea::topLeft() {
    refresh();
    return Vec2(s_rect.origin.x, s_rect.origin.y + s_rect.size.height);
}
Vec2 VisibleArea::topRight() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width, s_rect.origin.y + s_rect.size.height);
}
Vec2 VisibleArea::bottomLeft() {
    refresh();
    return s_rect.origin;
}
Vec2 VisibleArea::bottomRight() {
    refresh();
    return Vec2(s_rect.origin.x + s_rect.size.width, s_rect.origin.y);
}

namespace {

using PixelFunction = std::function<void(int x, int y, unsigned char* rgba)>;

// A PNG file of the picture the function paints.
std::vector<unsigned char> paintPNG(int width, int height, const PixelFunction& paint) {
    // Row-major RGBA buffer, 4 bytes per pixel, pixel (x,y) at (y*width+x)*4. The size_t casts
    // keep the product out of int arithmetic: 1280x800 needs 4,096,000 bytes.
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) paint(x, y, &pixels[(size_t(y) * width + x) * 4]);
    // libpng's simplified API needs the struct zeroed before version and size are set.
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call passes no buffer and only asks libpng for the needed size. The second writes
    // into a buffer of that size. A row stride of 0 means rows packed at width*4 bytes. Either
    // failure yields an empty vector.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::vector<unsigned char> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    // Trims to the byte count libpng actually wrote.
    file.resize(size);
    return file;
}

// Returns a new Image even when encoding or decoding fails (that case is only logged), so callers
// always get an object they must release; the layer's destructor does so.
Image* decodedPicture(int width, int height, const PixelFunction& paint) {
    std::vector<unsigned char> file = paintPNG(width, height, paint);
    Image* image = new Image();
    if (file.empty() || !image->initWithImageData(file.data(), file.size()))
        cocos2d::log("ConnectWaitLayer: a picture of %dx%d could not be made", width, height);
    return image;
}

// A dark blue gradient.
Image* backgroundPicture(int width, int height) {
    // Colour depends only on the row: t runs from 0 on the first row to just under 1 on the last.
    // With height 800, row 400 gives t=0.5 and the colour (28,48,97).
    return decodedPicture(width, height, [height](int, int y, unsigned char* p) {
        float t = float(y) / float(height);
        p[0] = (unsigned char)(16 + 24 * t);
        p[1] = (unsigned char)(28 + 40 * t);
        p[2] = (unsigned char)(52 + 90 * t);
        p[3] = 255;
    });
}

// A light disc with a right-pointing triangle, on transparent ground.
Image* playPicture() {
    // Centre of the picture is (226,272). The constants are usable in the capture-less lambda
    // because they are constant expressions.
    const int w = 452, h = 544;
    return decodedPicture(w, h, [](int x, int y, unsigned char* p) {
        float dx = x - w / 2.0f, dy = y - h / 2.0f;
        float r = std::sqrt(dx * dx + dy * dy);
        // Disc of radius 200 around the centre; every pixel outside it is fully transparent.
        bool disc = r < 200;
        // Right-pointing triangle: its half-height is (100-dx)*0.62, which is 99.2 at dx=-60 and
        // shrinks to 0 at the apex dx=100, all inside the disc.
        bool triangle = dx > -60 && dx < 100 && std::fabs(dy) < (100 - dx) * 0.62f;
        if (!disc) {
            p[0] = p[1] = p[2] = p[3] = 0;
        } else if (triangle) {
            p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 255;
        } else {
            p[0] = 60, p[1] = 160, p[2] = 90, p[3] = 255;
        }
    });
}

// A soft ring of light around the button.
Image* shinePicture() {
    const int w = 452, h = 544;
    return decodedPicture(w, h, [](int x, int y, unsigned char* p) {
        float dx = x - w / 2.0f, dy = y - h / 2.0f;
        float r = std::sqrt(dx * dx + dy * dy);
        // Alpha peaks at radius 210, just outside the 200-pixel disc, and falls linearly to 0 at
        // 16 pixels either side. For example, r=202 gives a=0.5, or alpha 127.
        float a = 1.0f - std::fabs(r - 210.0f) / 16.0f;
        p[0] = 255, p[1] = 255, p[2] = 200;
        p[3] = (unsigned char)(a > 0 ? a * 255 : 0);
    });
}

// Stores the image in the texture cache under the given key. When no texture comes back, an empty
// sprite is used so the layer's later calls still have a node.
Sprite* spriteOf(Image* image, const std::string& key) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, key);
    return texture ? Sprite::createWithTexture(texture) : Sprite::create();
}

// Hit test for the listener's target: the touch goes from view to GL coordinates, then into the
// node's space, and is checked against the rectangle of its content size.
bool onButton(Touch* touch, Event* event) {
    Node* target = static_cast<Node*>(event->getCurrentTarget());
    Vec2 gl = Director::getInstance()->convertToGL(touch->getLocationInView());
    Vec2 local = target->convertToNodeSpace(gl);
    Size s = target->getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

} // namespace

// The design resolution is set here, before any layout, because every later position is read from
// the visible area it produces. Landscape uses EXACT_FIT; portrait uses FIXED_HEIGHT.
ConnectWaitLayer::ConnectWaitLayer() {
    GLView* view = Director::getInstance()->getOpenGLView();
    bool landscape = AppConfig::getInstance()->isLandscape();
    if (landscape) {
        _backgroundImage = backgroundPicture(1280, 800);
        if (view) view->setDesignResolutionSize(1280, 800, ResolutionPolicy::EXACT_FIT);
    } else {
        _backgroundImage = backgroundPicture(800, 1280);
        if (view) view->setDesignResolutionSize(800, 1280, ResolutionPolicy::FIXED_HEIGHT);
    }
    _playImage = playPicture();
    _shineImage = shinePicture();
    // Read after setDesignResolutionSize so the label positions follow the new design size.
    Rect visible = VisibleArea::rect();
    float left = visible.origin.x, bottom = visible.origin.y;
    float right = left + visible.size.width, top = bottom + visible.size.height;

    _background = spriteOf(_backgroundImage, "play_background");
    _background->setAnchorPoint(Vec2(0.5f, 0.5f));
    _background->setPosition(VisibleArea::middle());
    // Z-orders: background 9000, labels 9001 to 9003, shine 9998 and button 9999, so the ring is
    // drawn just beneath the button.
    addChild(_background, 9000);

    _playButton = spriteOf(_playImage, "play_enable");
    addChild(_playButton, 9999);

    _shine = spriteOf(_shineImage, "shine");
    // The shine starts invisible. One cycle lasts 0.4+4*0.8+0.4 = 4.0 s: it brightens to 200, then
    // 255, dims to 200, then fades out, and repeats forever.
    _shine->setOpacity(0);
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(DelayTime::create(0.4f));
    steps.pushBack(FadeTo::create(0.8f, 200));
    steps.pushBack(FadeTo::create(0.8f, 255));
    steps.pushBack(FadeTo::create(0.8f, 200));
    steps.pushBack(FadeTo::create(0.8f, 0));
    steps.pushBack(DelayTime::create(0.4f));
    _shine->runAction(RepeatForever::create(Sequence::create(steps)));
    addChild(_shine, 9998);

    std::string ip = "IP: " + hostIPv4Address();
    _ipLabel = Label::createWithSystemFont(ip, "", 72, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
    _ipLabel->setAnchorPoint(Vec2(0, 0));
    // Bottom-left anchor: the label starts 72 units in from the left, with its bottom edge 200
    // units below the visible top.
    _ipLabel->setPosition(Vec2(left + 72, top - 200));
    addChild(_ipLabel, 9001);

    // The text is cut to 159 characters if the two versions are longer.
    char version[160];
    snprintf(version, sizeof version, "runtimeVersion:%s \nengineVersion:%s", devRuntimeVersion(), kEngineVersion);
    _versionLabel = Label::createWithSystemFont(version, "", 24);
    _versionLabel->setAnchorPoint(Vec2(0, 0));
    // The measured width puts the label's right edge on the visible right edge; its bottom sits on
    // the visible bottom.
    int w = int(_versionLabel->getBoundingBox().size.width);
    _versionLabel->setPosition(Vec2(right - w, bottom));
    _versionLabel->setHorizontalAlignment(TextHAlignment::LEFT);
    addChild(_versionLabel, 9002);

    _statusLabel = Label::createWithSystemFont("waiting for debugger to connect ...", "", 36);
    _statusLabel->setAnchorPoint(Vec2(0, 0));
    // One line of 72 units below the IP label.
    _statusLabel->setPosition(Vec2(left + 72, _ipLabel->getPositionY() - 72));
    _statusLabel->setHorizontalAlignment(TextHAlignment::LEFT);
    addChild(_statusLabel, 9003);

    // Fixed design coordinates, not derived from the visible rectangle. The shine shares the
    // button's position so the ring surrounds it.
    Vec2 buttonAt = landscape ? Vec2(902, 400) : Vec2(400, 500);
    _playButton->setPosition(buttonAt);
    _shine->setPosition(buttonAt);

    auto listener = EventListenerTouchOneByOne::create();
    // Claims the touch only inside the button. The press plays a scale to 90% in 0.05 s and a
    // return to full size in 0.125 s. stopAllActions keeps repeated presses from compounding the
    // scale.
    listener->onTouchBegan = [](Touch* touch, Event* event) {
        if (!onButton(touch, event)) return false;
        Node* button = static_cast<Node*>(event->getCurrentTarget());
        button->stopAllActions();
        button->runAction(Sequence::createWithTwoActions(ScaleBy::create(0.05f, 0.9f), ScaleTo::create(0.125f, 1.0f)));
        return true;
    };
    listener->onTouchEnded = [](Touch* touch, Event* event) {
        // Releasing inside the button starts the scripts; releasing outside it after a press does
        // nothing.
        if (onButton(touch, event)) runBootAndEntryScripts();
    };
    // Bound to the play button, which is the node getCurrentTarget returns in both handlers.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _playButton);
    // Makes update run every frame.
    scheduleUpdate();
}

// Releases the three Images created in decodedPicture; the sprites and labels belong to the node
// tree.
ConnectWaitLayer::~ConnectWaitLayer() {
    if (_backgroundImage) _backgroundImage->release();
    if (_playImage) _playImage->release();
    if (_shineImage) _shineImage->release();
}

void ConnectWaitLayer::update(float) {
    std::string name = FileServer::instance()->currentUploadName();
    // Polled each frame. The label changes only when the server reports a non-empty name different
    // from the shown text, so it keeps the last upload's name once uploads stop.
    if (!name.empty() && name != _statusLabel->getString()) _statusLabel->setString(name);
}

} // namespace runtime
