// Render textures: the framebuffer object, begin/end around the renderer's
// queue, pixel readback and PNG files (libpng), encoded and written on a
// writer thread of their own.
#include "2d/CCRenderTexture.h"

#include <GL/glew.h>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCRefHold.h"
#include "base/lv_core_shells.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCPixelTransfer.h"
#include "renderer/ccGLStateCache.h"

cocos2d::RenderTexture::~RenderTexture() {
    if (_sprite) _sprite->release();
    // Gone between begin and end: the target and projection before the first
    // begin come back (what was queued is left for the next target drawn).
    if (!_savedTargets.empty() && _savedTargets.front().bound && GL::contextReady()) {
        const SavedTarget& first = _savedTargets.front();
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(first.framebuffer));
        glViewport(first.viewport[0], first.viewport[1], first.viewport[2], first.viewport[3]);
    }
    for (const SavedTarget& saved : _savedTargets)
        if (saved.bound) Director::getInstance()->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    if (GL::contextReady()) {
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    }
    if (_texture) _texture->release();  // deletes the colour texture
}

void cocos2d::RenderTexture::setSprite(Sprite* value) {
    if (value) value->retain();
    if (_sprite) _sprite->release();
    _sprite = value;
}


#include <png.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "base/CCConsole.h"
#include "base/CCScheduler.h"
#include "base/lv_threads.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"

namespace cocos2d {

RenderTexture* RenderTexture::create(int w, int h) {
    auto* ret = new (std::nothrow) RenderTexture();
    if (ret && ret->init() && ret->initWithWidthAndHeight(w, h)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) {
    return create(w, h, format, 0);
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat) {
    auto* ret = new (std::nothrow) RenderTexture();
    if (ret && ret->init() && ret->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int w, int h) {
    return initWithWidthAndHeight(w, h, Texture2D::PixelFormat::RGBA8888, 0);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format,
                                           unsigned int depthStencilFormat) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    // Only the uncompressed formats can be drawn into.
    if (int(format) < int(Texture2D::PixelFormat::AUTO) || int(format) > int(Texture2D::PixelFormat::RGB5A1))
        return false;
    _pixelsWide = w;
    _pixelsHigh = h;
    _pixelFormat = format == Texture2D::PixelFormat::AUTO ? Texture2D::PixelFormat::RGBA8888 : format;
    _depthStencilFormat = depthStencilFormat;
    setContentSize(Size(float(w), float(h)));
    if (!_texture) {
        _texture = new (std::nothrow) Texture2D();
        if (!_texture) return false;
    }
    _texture->setImageSize(w, h, Texture2D::PixelFormat::RGBA8888);
    if (_fbo && GL::contextReady()) {
        // A new size: the framebuffer is made again on first need.
        glDeleteFramebuffers(1, &_fbo);
        glDeleteRenderbuffers(1, &_depthStencil);
        _texture->releaseGLTexture();
    }
    _fbo = _depthStencil = 0;
    // Framebuffer rows run bottom up: the sprite shows them flipped.
    Sprite* sprite = Sprite::createWithTexture(_texture);
    if (!sprite) return false;
    sprite->setFlippedY(true);
    setSprite(sprite);
    return true;
}

bool RenderTexture::ensureFramebuffer() {
    if (_fbo) return true;
    if (!_texture || !GL::contextReady() || !glGenFramebuffers) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint texture = 0, fbo = 0, depthStencil = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    {
        // No pixels given: with an unpack buffer bound, null would name its start.
        PixelTransferScope transfer;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _pixelsWide, _pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _pixelsWide, _pixelsHigh);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // A new texture starts transparent.
        glClearColor(0, 0, 0, 0);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    Renderer::invalidateState();
    if (!complete) {
        log("RenderTexture: the framebuffer cannot be made");
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depthStencil);
        glDeleteTextures(1, &texture);
        return false;
    }
    _fbo = fbo;
    _depthStencil = depthStencil;
    _texture->adoptGLTexture(texture, _pixelsWide, _pixelsHigh);
    return true;
}

void RenderTexture::begin() { beginDrawing(false); }

void RenderTexture::beginDrawing(bool clear) {
    ++_beginDepth;
    SavedTarget saved{};
    Director* director = Director::getInstance();
    if (ensureFramebuffer()) {
        // What was queued before belongs to the target bound before.
        if (Renderer* renderer = director->getRenderer()) renderer->render();
        saved.bound = true;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
        glGetIntegerv(GL_VIEWPORT, saved.viewport);
        // World coordinates 0..width, 0..height of the texture fill it, as
        // the window's design size fills the window.
        Size win = director->getWinSize();
        Mat4 scale;
        Mat4::createScale(win.width / float(_pixelsWide), win.height / float(_pixelsHigh), 1, &scale);
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, scale);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glViewport(0, 0, _pixelsWide, _pixelsHigh);
        if (clear && _clearFlags) {
            glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
            glClearDepth(_clearDepth);
            glClearStencil(_clearStencil);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glStencilMask(0xFF);
            glClear(_clearFlags & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
        }
    }
    _savedTargets.push_back(saved);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    _clearColor = Color4F(r, g, b, a);
    _clearFlags = 0x4000;  // colour
    beginDrawing(true);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    _clearColor = Color4F(r, g, b, a);
    _clearDepth = depthValue;
    _clearFlags = 0x4000 | 0x0100;  // colour and depth
    beginDrawing(true);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    _clearColor = Color4F(r, g, b, a);
    _clearDepth = depthValue;
    _clearStencil = stencilValue;
    _clearFlags = 0x4000 | 0x0100 | 0x0400;  // colour, depth and stencil
    beginDrawing(true);
}

void RenderTexture::end() {
    if (_beginDepth <= 0) return;
    --_beginDepth;
    SavedTarget saved = _savedTargets.back();
    _savedTargets.pop_back();
    if (!saved.bound || !GL::contextReady()) return;
    Director* director = Director::getInstance();
    // What was visited since begin() lands in the texture now.
    if (Renderer* renderer = director->getRenderer()) renderer->render();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(saved.framebuffer));
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    if (!_visible) return;
    ++_visitCount;
    // begin and end flush the renderer, which runs script drawing queued
    // before: it may drop this node, change or free its children, give it a
    // new sprite. This node and each child are held while used, and the
    // children are followed by index, read again after each visit.
    RefHold<RenderTexture> self(this);
    Mat4 transform = parentTransform * getNodeToParentTransform();
    if (_autoDraw && renderer) {
        // The children are drawn into the texture (cleared as the flags say),
        // then the texture is shown. They are drawn in this node's space with
        // its origin at the texture's centre, where the sprite shows it: each
        // child shows where it stands, wherever the node is, and the node's
        // own transform reaches them once, through the sprite.
        beginDrawing(true);
        Mat4 inside;
        Mat4::createTranslation(float(_pixelsWide) / 2, float(_pixelsHigh) / 2, 0, &inside);
        sortAllChildren();
        for (size_t i = 0; i < size_t(_children.size()); ++i) {
            RefHold<Node> child(_children.at(ssize_t(i)));
            if (child.get()) child.get()->visit(renderer, inside, parentFlags);
        }
        end();
    }
    ensureFramebuffer();
    RefHold<Sprite> sprite(_sprite);
    if (sprite.get() && renderer) sprite.get()->visit(renderer, transform, parentFlags);
}

bool RenderTexture::readPixels(std::vector<unsigned char>& out) {
    if (!ensureFramebuffer()) return false;
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        // Inside begin/end, what is queued belongs in the pixels read.
        if (_beginDepth > 0) renderer->render();
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    out.assign(size_t(_pixelsWide) * size_t(_pixelsHigh) * 4, 0);
    {
        PixelTransferScope transfer;
        glReadPixels(0, 0, _pixelsWide, _pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return true;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

namespace {
// Clears buffers of the framebuffer and binds back what was bound.
void clearTarget(GLuint fbo, GLbitfield mask) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glClear(mask);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}
} // namespace

void RenderTexture::clearDepth(float depthValue) {
    _clearDepth = depthValue;
    if (!ensureFramebuffer()) return;
    glClearDepth(depthValue);
    glDepthMask(GL_TRUE);
    clearTarget(_fbo, GL_DEPTH_BUFFER_BIT);
}

void RenderTexture::clearStencil(int stencilValue) {
    _clearStencil = stencilValue;
    if (!ensureFramebuffer()) return;
    glClearStencil(stencilValue);
    glStencilMask(0xFF);
    clearTarget(_fbo, GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    (void)rtBegin;
    (void)fullRect;
    _virtualViewport = fullViewport;
}

Image* RenderTexture::newImage(bool flipImage) {
    (void)flipImage;
    auto* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    image->autorelease();
    return image;
}

namespace {

bool safeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return name.find('\0') == std::string::npos;
}

unsigned char channel(float c) {
    if (!(c > 0.0f)) return 0;
    if (c >= 1.0f) return 255;
    return (unsigned char)std::lround(c * 255.0f);
}

// libpng's errors end the encoding through its jump buffer, with the message kept.
struct PngErrors {
    std::string message;
};

void pngError(png_structp png, png_const_charp message) {
    if (auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png))) errors->message = message ? message : "";
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Writes the image: the pixels given (RGBA rows bottom up), or the colour
// everywhere when there are none. On failure, false with why; a file it
// began is removed. `path` here is where the bytes go while they are written.
bool encodePng(const std::string& path, int w, int h, bool rgba, const Color4F& color,
               const std::vector<unsigned char>& pixels, std::string* why) {
    FILE* fp = fopen(path.c_str(), "wb");
    if (!fp) {
        *why = strerror(errno);
        return false;
    }
    PngErrors errors;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        if (png) png_destroy_write_struct(&png, nullptr);
        fclose(fp);
        std::remove(path.c_str());
        *why = "out of memory";
        return false;
    }
    const int channels = rgba ? 4 : 3;
    std::vector<png_byte> row(size_t(w) * size_t(channels));
    const png_byte px[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < channels; ++c) row[size_t(x) * size_t(channels) + size_t(c)] = px[c];
    errno = 0;
    if (setjmp(png_jmpbuf(png))) {
        // A failed write (a full disk) leaves its errno; an encoding error none.
        int error = errno;
        png_destroy_write_struct(&png, &info);
        fclose(fp);
        std::remove(path.c_str());
        *why = errors.message.empty() ? "the image cannot be encoded" : errors.message;
        if (error) *why += std::string(": ") + strerror(error);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        if (!pixels.empty()) {
            const unsigned char* src = pixels.data() + size_t(h - 1 - y) * size_t(w) * 4;
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c) row[size_t(x) * size_t(channels) + size_t(c)] = src[x * 4 + c];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    errno = 0;
    if (fflush(fp) != 0 || ferror(fp)) {
        *why = strerror(errno ? errno : EIO);
        fclose(fp);
        std::remove(path.c_str());
        return false;
    }
    if (fclose(fp) != 0) {
        *why = strerror(errno);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

// The file appears whole or not at all: the image is written beside it under
// a name of its own and then put in its place, so a reader that sees the name
// reads the whole picture, and a write that fails or is cut short leaves the
// picture that was there before.
bool writePng(const std::string& path, int w, int h, bool rgba, const Color4F& color,
              const std::vector<unsigned char>& pixels, std::string* why) {
    static std::atomic<unsigned> serial{0};
    // A short name in the same folder (a rename stays within one file
    // system), so that any name that can be written can be written this way.
    const size_t slash = path.find_last_of('/');
    const std::string writing = path.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".lv-" +
                                std::to_string(getpid()) + "-" + std::to_string(++serial) + ".writing";
    if (!encodePng(writing, w, h, rgba, color, pixels, why)) return false;
    if (::rename(writing.c_str(), path.c_str()) != 0) {
        *why = strerror(errno);
        std::remove(writing.c_str());
        return false;
    }
    return true;
}

// One image file to write: made on the main thread with the pixels read,
// encoded and written on the writer thread, then handed back.
struct ImageSave {
    std::string path;
    int width = 1;
    int height = 1;
    bool rgba = true;
    Color4F color;
    std::vector<unsigned char> pixels;  // RGBA rows bottom up; none: the colour
    // Set by the writer before `done`: why the file is not written ("" when it is).
    std::string error;
    std::atomic<bool> done{false};

    void write() {
        if (!writePng(path, width, height, rgba, color, pixels, &error) && error.empty()) error = "unknown error";
        std::vector<unsigned char>().swap(pixels);
        done.store(true);
    }
};

// The writer thread and its queue, written in the order asked (a later save
// of the same name lands last). The thread runs while there is work and ends
// when the queue is empty; the next save starts it again. The process does
// not end before the saves asked for are on disk (an exit hook waits for
// them; a save asked for after that is written at once, on the caller's
// thread).
class ImageSaveWriter {
public:
    static ImageSaveWriter& get() {
        static auto* writer = new ImageSaveWriter();  // outlives static destruction
        return *writer;
    }

    // Queues the save; false with why when the thread it needs cannot start.
    // A game that saves faster than the files are written waits here for
    // room (the queue holds at most kMostQueued saves and kMostQueuedBytes of
    // pixels), as it waited for each whole write before there was a writer.
    bool submit(const std::shared_ptr<ImageSave>& save, std::string* why) {
        std::unique_lock<std::mutex> guard(_lock);
        const size_t bytes = save->pixels.size();
        _room.wait(guard, [&] {
            return _exiting || !_running || _queue.empty() ||
                   (_queue.size() < kMostQueued && _queuedBytes + bytes <= kMostQueuedBytes);
        });
        if (_exiting) {
            guard.unlock();
            save->write();
            return true;
        }
        if (!_running) {
            // The thread that ran last has left its loop (under the lock):
            // it is ending.
            if (_thread.joinable()) _thread.join();
            if (!startThread(&_thread, why, [this] { run(); })) return false;
            _running = true;
            static bool hooked = false;
            if (!hooked) {
                hooked = true;
                atexit([] { ImageSaveWriter::get().finishAll(); });
            }
        }
        _queue.push_back(save);
        _queuedBytes += bytes;
        return true;
    }

    // Waits until every save queued is written.
    void waitIdle() {
        std::unique_lock<std::mutex> guard(_lock);
        _idle.wait(guard, [this] { return !_running; });
    }

    // Waits until every save asked for is written; later ones are written
    // by their callers.
    void finishAll() {
        std::unique_lock<std::mutex> guard(_lock);
        _exiting = true;
        _idle.wait(guard, [this] { return !_running; });
        guard.unlock();
        if (_thread.joinable()) _thread.join();
    }

private:
    void run() {
        std::unique_lock<std::mutex> guard(_lock);
        while (!_queue.empty()) {
            std::shared_ptr<ImageSave> save = _queue.front();
            const size_t bytes = save->pixels.size();
            guard.unlock();
            save->write();
            save.reset();
            guard.lock();
            // Off the queue only once written: the room it leaves is room in memory.
            _queue.pop_front();
            _queuedBytes -= bytes;
            _room.notify_all();
        }
        _running = false;
        _idle.notify_all();
        _room.notify_all();
    }

    static constexpr size_t kMostQueued = 64;
    static constexpr size_t kMostQueuedBytes = size_t(128) << 20;

    std::mutex _lock;
    std::condition_variable _idle;
    std::condition_variable _room;
    std::deque<std::shared_ptr<ImageSave>> _queue;
    size_t _queuedBytes = 0;
    std::thread _thread;
    bool _running = false;  // the thread takes saves from the queue
    bool _exiting = false;
};

// Saves being written, in the order asked, with who asked (main thread
// only). A frame's scheduler hands back those that are done: the callback
// gets the full path, or "" when the file could not be written (said in a
// line). A reset (a restart or the end of the game) waits for the files,
// then drops the callbacks and the render textures: nothing the old game
// asked for is called or written in the next one.
struct PendingSave {
    std::shared_ptr<ImageSave> save;
    RenderTexture* texture;  // retained; null once dropped
    RenderTexture::SaveCallback callback;
};

std::vector<PendingSave>& pendingSaves() {
    static auto* pending = new std::vector<PendingSave>();  // outlives static destruction (callbacks hold script)
    return *pending;
}

Scheduler* s_savesPolledBy = nullptr;  // the scheduler a poll waits in

void pollSaves();

void postSavePoll() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler || s_savesPolledBy == scheduler) return;
    s_savesPolledBy = scheduler;
    scheduler->performFunctionInCocosThread([scheduler] {
        if (s_savesPolledBy == scheduler) s_savesPolledBy = nullptr;
        pollSaves();
    });
}

void pollSaves() {
    // Those done leave the list before any callback runs (a callback may
    // save again, or end the game).
    std::vector<PendingSave>& pending = pendingSaves();
    std::vector<PendingSave> finished;
    size_t kept = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].save->done.load())
            finished.push_back(std::move(pending[i]));
        else
            pending[kept++] = std::move(pending[i]);
    }
    pending.resize(kept);
    if (!pending.empty()) postSavePoll();
    for (PendingSave& f : finished) {
        const bool ok = f.save->error.empty();
        if (!ok) log("RenderTexture::saveToFile: cannot write %s (%s)", f.save->path.c_str(), f.save->error.c_str());
        if (f.callback) {
            RenderTexture::SaveCallback callback = std::move(f.callback);
            callback(f.texture, ok ? f.save->path : std::string());
        }
        if (f.texture) f.texture->release();
    }
}

void dropSaveCallbacks() {
    // The files the game asked for (its exit handlers' included) are on disk
    // before the next game starts, as they are before the program ends:
    // nothing of the old game is written while the next one runs. Their
    // callbacks are not called.
    ImageSaveWriter::get().waitIdle();
    std::vector<PendingSave> pending;
    pending.swap(pendingSaves());
    s_savesPolledBy = nullptr;
    for (PendingSave& p : pending) {
        if (!p.save->error.empty())
            log("RenderTexture::saveToFile: cannot write %s (%s)", p.save->path.c_str(), p.save->error.c_str());
        p.callback = nullptr;
        if (p.texture) p.texture->release();
    }
}

std::string lowerExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = name.substr(dot);
    for (char& c : ext) c = char(tolower((unsigned char)c));
    return ext;
}

} // namespace

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA, SaveCallback callback) {
    std::string ext = lowerExtension(filename);
    if (ext == ".png") return saveToFile(filename, ImageFormat::PNG, isRGBA, callback);
    if (ext == ".jpg" || ext == ".jpeg") return saveToFile(filename, ImageFormat::JPG, isRGBA, callback);
    log("RenderTexture::saveToFile: only .png and .jpg files can be saved");
    return false;
}

bool RenderTexture::saveToFile(const std::string& filename, ImageFormat format, bool isRGBA, SaveCallback callback) {
    if (!safeRelativeName(filename)) {
        log("RenderTexture::saveToFile: refused file name");
        return false;
    }
    if (format != ImageFormat::PNG) {
        log("RenderTexture::saveToFile: only PNG images are written");
        return false;
    }
    auto save = std::make_shared<ImageSave>();
    save->path = FileUtils::getInstance()->getWritablePath() + filename;
    save->width = _pixelsWide > 0 ? _pixelsWide : 1;
    save->height = _pixelsHigh > 0 ? _pixelsHigh : 1;
    save->rgba = isRGBA;
    save->color = _clearColor;
    // Only the read is the frame's: the encoding and the file are the
    // writer thread's.
    if (!readPixels(save->pixels)) save->pixels.clear();
    std::string why;
    if (!ImageSaveWriter::get().submit(save, &why)) {
        log("RenderTexture::saveToFile: %s is not written (its writing thread cannot start: %s)", save->path.c_str(),
            why.c_str());
        return false;
    }
    Director::getInstance()->addResetListenerOnce("render texture saves", dropSaveCallbacks);
    retain();
    pendingSaves().push_back(PendingSave{save, this, std::move(callback)});
    postSavePoll();
    return true;
}

} // namespace cocos2d
