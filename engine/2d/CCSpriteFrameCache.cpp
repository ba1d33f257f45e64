// The sprite frame cache and its sprite-sheet reader.
#include "2d/CCSpriteFrameCache.h"
#include "base/CCDirector.h"
#include "base/lv_near_names.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"

#include <cstdlib>

namespace cocos2d {

// Null until getInstance makes the cache, and again after destroyInstance.
static SpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

SpriteFrameCache::~SpriteFrameCache() {}

// Builds the cache on the first call. If init fails, the pointer goes back to null and no reset
// listener is added.
SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new (std::nothrow) SpriteFrameCache();
        if (s_sharedSpriteFrameCache && !s_sharedSpriteFrameCache->init()) {
            delete s_sharedSpriteFrameCache;
            s_sharedSpriteFrameCache = nullptr;
        }
        // A restarted game finds the cache of a first start: the frames the
        // last game added, named or changed are not its own.
        if (s_sharedSpriteFrameCache)
            Director::getInstance()->addResetListener("sprite frames", [] {
                // The static is read when the reset fires, not captured here, so a cache destroyed
                // in the meantime is never touched.
                if (SpriteFrameCache* cache = s_sharedSpriteFrameCache) cache->removeSpriteFrames();
            });
    }
    return s_sharedSpriteFrameCache;
}

// The pointer is cleared first, so the next getInstance builds a fresh cache instead of returning
// one being released.
void SpriteFrameCache::destroyInstance() {
    SpriteFrameCache* old = s_sharedSpriteFrameCache;
    s_sharedSpriteFrameCache = nullptr;
    if (old) old->release();
}

// A null frame is ignored. A name already held gets the new frame, unlike sheet loading, which
// keeps the old one.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (frame) putFrame(frameName, frame);
}

// A size change is how a new key is told apart from a replaced one. With 3 frames held, inserting
// a held name "a" leaves the size at 3 and nothing is indexed; inserting a new "b" makes it 4 and
// "b" is added, so no name is indexed twice.
void SpriteFrameCache::putFrame(const std::string& name, SpriteFrame* frame) {
    const ssize_t held = _spriteFrames.size();
    _spriteFrames.insert(name, frame);
    if (_spriteFrames.size() != held) _frameNames.add(name);  // a new name, not a frame replaced
}

// The name index changes only when a frame was really erased, so dropping an unknown name leaves
// it untouched.
bool SpriteFrameCache::dropFrame(const std::string& name) {
    if (!_spriteFrames.erase(name)) return false;
    _frameNames.remove(name);
    return true;
}

void SpriteFrameCache::dropAllFrames() {
    _spriteFrames.clear();
    _frameNames.clear();
}

// An alias is consulted only when no frame has the exact name. An alias whose frame was dropped
// finds nothing.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    SpriteFrame* frame = _spriteFrames.at(name);
    if (!frame) {
        auto alias = _aliases.find(name);
        if (alias != _aliases.end()) frame = _spriteFrames.at(alias->second);
    }
    return frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameToShow(const std::string& name) {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) reportMissingFrame(name);
    return frame;
}

// With a hint, the plain key for the name is also marked as reported. The plain report that the
// same lookup makes next therefore stays silent, and one line covers both.
void SpriteFrameCache::reportMissingFrame(const std::string& name, const std::string& hint) const {
    // A line with a hint stands for the plain one the same lookup makes next.
    if (!firstReportOfName("sprite frame", hint, name)) return;
    if (!hint.empty()) firstReportOfName("sprite frame", "", name);
    log("sprite frame %s is not in the sprite frame cache (%s)%s", quotedName(name).c_str(),
        _frameNames.hint(name, "its frames", "it is empty").c_str(), hint.empty() ? "" : ("; " + hint).c_str());
}

// Runs only for names that are frames. Per name, the file system is searched only the first time,
// and nothing is logged when a real file of that name exists.
void SpriteFrameCache::reportImageThatIsAFrame(const std::string& name, const char* way) const {
    if (name.empty() || !findSpriteFrame(name)) return;
    // The files are searched once per name, not at every load that asks.
    if (!firstReportOfName("image that is a frame", "", name)) return;
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(name)) return;
    files->reportMissingFile(name, "image", std::string("a sprite frame of that name is loaded: ") + way);
}

// The mirror of reportImageThatIsAFrame: a name that is already a frame, a name seen before, or a
// name with no file behind it all log nothing.
void SpriteFrameCache::reportFrameThatIsAnImage(const std::string& name, const char* way) const {
    if (name.empty() || findSpriteFrame(name)) return;
    if (!firstReportOfName("frame that is an image", "", name)) return;
    if (!FileUtils::getInstance()->isFileExist(name)) return;
    reportMissingFrame(name, std::string("an image file of that name is there: ") + way);
}

// For an alias, the frame it points to is dropped along with that one alias. Other aliases of the
// same frame remain and then find nothing.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (name.empty()) return;
    auto alias = _aliases.find(name);
    if (alias != _aliases.end()) {
        dropFrame(alias->second);
        _aliases.erase(alias);
    } else {
        dropFrame(name);
    }
    // The frames of a file may be loaded again once one of them is gone.
    _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
    dropAllFrames();
    _aliases.clear();
    _loadedFileNames.clear();
}

namespace {
// The numbers of "{{x,y},{w,h}}", "{x,y}" and the like, in order.
std::vector<float> numbersOf(const std::string& text) {
    // Each character that can start a number is tried with strtof. If nothing parses, as with a
    // lone "-" or ".", one character is skipped. "{{2,4},{30,40}}" gives 2, 4, 30, 40.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

Rect rectOf(const Value& v) {
    auto n = numbersOf(v.asString());
    // Fewer than four numbers gives a zero rect; numbers past the fourth are ignored.
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect::ZERO;
}
Vec2 pointOf(const Value& v) {
    auto n = numbersOf(v.asString());
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2::ZERO;
}
Size sizeOf(const Value& v) {
    auto n = numbersOf(v.asString());
    return n.size() >= 2 ? Size(n[0], n[1]) : Size::ZERO;
}
const Value& field(const ValueMap& map, const char* key) {
    // Returned by reference for missing keys, so a lookup never inserts into the map or copies a
    // value.
    static const Value none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // Keeps the trailing slash: "sheets/a.plist" gives "sheets/", and a path without a slash gives
    // "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
} // namespace

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture,
                                                     const std::string& textureFile) {
    const ValueMap& frames = field(dict, "frames").asValueMap();
    int format = field(field(dict, "metadata").asValueMap(), "format").asInt();
    // A format outside 0 to 3 adds no frames at all.
    if (format < 0 || format > 3) return;
    for (const auto& entry : frames) {
        const ValueMap& f = entry.second.asValueMap();
        if (_spriteFrames.at(entry.first)) continue;  // a frame of the same name stays
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        // Format 0 stores each number under its own key, and negative original sizes are made
        // positive.
        if (format == 0) {
            rect = Rect(field(f, "x").asFloat(), field(f, "y").asFloat(), field(f, "width").asFloat(),
                        field(f, "height").asFloat());
            offset = Vec2(field(f, "offsetX").asFloat(), field(f, "offsetY").asFloat());
            original = Size(std::abs(field(f, "originalWidth").asFloat()),
                            std::abs(field(f, "originalHeight").asFloat()));
        } else if (format == 1 || format == 2) {
            // Formats 1 and 2 store "{x,y}" style strings; only format 2 carries a rotation flag.
            rect = rectOf(field(f, "frame"));
            if (format == 2) rotated = field(f, "rotated").asBool();
            offset = pointOf(field(f, "offset"));
            original = sizeOf(field(f, "sourceSize"));
        } else {
            Size spriteSize = sizeOf(field(f, "spriteSize"));
            rect = rectOf(field(f, "textureRect"));
            // A spriteSize with either side positive replaces the size read from textureRect.
            if (spriteSize.width > 0 || spriteSize.height > 0) rect.size = spriteSize;
            offset = pointOf(field(f, "spriteOffset"));
            original = sizeOf(field(f, "spriteSourceSize"));
            rotated = field(f, "textureRotated").asBool();
            // Aliases are recorded only for frames added now, since held names were skipped above.
            // A later alias of the same name points to the later frame.
            for (const Value& alias : field(f, "aliases").asValueVector()) _aliases[alias.asString()] = entry.first;
        }
        // With a texture object, every frame shares it. Otherwise each frame keeps the file name
        // and loads it on its first getTexture.
        SpriteFrame* frame = texture ? SpriteFrame::createWithTexture(texture, rect, rotated, offset, original)
                                     : SpriteFrame::create(textureFile, rect, rotated, offset, original);
        if (frame) putFrame(entry.first, frame);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (plist.empty()) return;
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plist);
    // Loaded files are keyed by the name as given, not the full path. Two spellings of one file
    // both read it, but the second adds nothing, because held names are kept.
    if (_loadedFileNames.count(plist)) return;
    if (full.empty() || !fu->isFileExist(full)) {
        fu->reportMissingFile(plist, "sprite sheet");
        return;
    }
    ValueMap dict = fu->getValueMapFromFile(full);
    if (dict.empty()) {
        fu->reportUnreadableFile(plist, full, "sprite sheet", "is not a property list");
        return;
    }
    std::string texturePath;
    const ValueMap& metadata = field(dict, "metadata").asValueMap();
    std::string named = field(metadata, "textureFileName").asString();
    if (!field(metadata, "textureFileName").isNull() && !named.empty()) {
        // The metadata's name is resolved next to the plist: "/res/ui/hud.plist" naming "hud.pvr"
        // gives the full path of "/res/ui/hud.pvr".
        texturePath = fu->fullPathForFilename(directoryOf(full) + named);
    } else {
        texturePath = full;
        size_t dot = texturePath.find_last_of('.');
        // The extension is cut only when its dot comes after the character following the last
        // slash. "/res/ui/hud.plist" gives "/res/ui/hud.png", while "/a/.x" gives "/a/.x.png". A
        // dot in a directory name is never cut.
        if (dot != std::string::npos && dot > texturePath.find_last_of('/') + 1) texturePath.erase(dot);
        texturePath += ".png";
    }
    addSpriteFramesWithDictionary(dict, nullptr, texturePath);
    _loadedFileNames.insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    if (plist.empty() || textureFileName.empty()) return;
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plist);
    if (_loadedFileNames.count(plist)) return;
    if (full.empty() || !fu->isFileExist(full)) {
        fu->reportMissingFile(plist, "sprite sheet");
        return;
    }
    ValueMap dict = fu->getValueMapFromFile(full);
    if (dict.empty()) {
        fu->reportUnreadableFile(plist, full, "sprite sheet", "is not a property list");
        return;
    }
    // The given texture file name is used exactly as passed, not resolved against the plist's
    // directory.
    addSpriteFramesWithDictionary(dict, nullptr, textureFileName);
    _loadedFileNames.insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (plist.empty() || _loadedFileNames.count(plist)) return;
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plist);
    if (full.empty() || !fu->isFileExist(full)) {
        fu->reportMissingFile(plist, "sprite sheet");
        return;
    }
    ValueMap dict = fu->getValueMapFromFile(full);
    if (dict.empty()) {
        fu->reportUnreadableFile(plist, full, "sprite sheet", "is not a property list");
        return;
    }
    addSpriteFramesWithDictionary(dict, texture, std::string());
    _loadedFileNames.insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    // Content over 2^30 bytes is refused, which keeps its size within an int for
    // getValueMapFromData. Content is not recorded as loaded, so passing it again re-reads it but
    // adds only new names.
    if (plistContent.empty() || plistContent.size() > size_t(1) << 30) return;
    ValueMap dict = FileUtils::getInstance()->getValueMapFromData(plistContent.data(), int(plistContent.size()));
    addSpriteFramesWithDictionary(dict, texture, std::string());
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(const ValueMap& dict) {
    // Removes only frames named in the dictionary; aliases stay in place.
    for (const auto& entry : field(dict, "frames").asValueMap()) dropFrame(entry.first);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    if (plist.empty()) return;
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plist);
    if (full.empty()) return;
    // The plist is read again to learn its frame names.
    removeSpriteFramesFromDictionary(fu->getValueMapFromFile(full));
    _loadedFileNames.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
    if (plistContent.empty() || plistContent.size() > size_t(1) << 30) return;
    removeSpriteFramesFromDictionary(
        FileUtils::getInstance()->getValueMapFromData(plistContent.data(), int(plistContent.size())));
    // Content has no file name to forget, so every loaded file is cleared.
    _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    if (!texture) return;
    std::vector<std::string> keys;
    // Keys are collected before dropping, so the map is never erased from while it is iterated.
    // getTexture may load a frame's texture file by name along the way.
    for (auto& kv : _spriteFrames)
        if (kv.second->getTexture() == texture) keys.push_back(kv.first);
    for (auto& k : keys) dropFrame(k);
    if (!keys.empty()) _loadedFileNames.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> keys;
    for (auto& kv : _spriteFrames)
        if (kv.second->getReferenceCount() == 1) keys.push_back(kv.first);
    for (auto& k : keys) dropFrame(k);
    // The cleared set lets sheets that lost frames be read again.
    if (!keys.empty()) _loadedFileNames.clear();
}

} // namespace cocos2d
