// The TMX reader: SAX events (expat through SAXParser) build the map
// description; layer data is decoded (CSV, base64, zlib or gzip through
// zlib) and checked against the layer's size when its element closes.
#include "2d/CCTMXXMLParser.h"

#include "base/ccDataCoding.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

namespace {

// Expat-style attribute array: name and value pairs, ended by a null name. A null array reads as
// no attributes. Returns the value of the first pair with that name, or null.
const char* attr(const char** atts, const char* name) {
    for (int i = 0; atts && atts[i]; i += 2)
        if (std::strcmp(atts[i], name) == 0) return atts[i + 1];
    return nullptr;
}

// An attribute's text as a log line quotes it: at most 32 bytes, printable
// ASCII, others as '?'.
std::string quoted(const char* text) {
    std::string out = "\"";
    size_t n = 0;
    // Stops after 32 bytes. A quote character becomes '?' as well, so the quoted text can never
    // close its own quotes in the log line.
    for (; text[n] && n < 32; ++n) {
        unsigned char c = static_cast<unsigned char>(text[n]);
        out += c >= 0x20 && c < 0x7F && c != '"' ? char(c) : '?';
    }
    // Text cut at 32 bytes ends in "...", so a reader can tell a truncated value from a whole one.
    if (text[n]) out += "...";
    return out + "\"";
}

// The attributes of one element ("a <tileset>"): the first that is not
// read says so in `why`.
struct Attributes {
    const char** atts;
    const char* element;
    // Set only by the failing check, so it holds the reason for the first attribute that stopped
    // the element.
    std::string why;

    // Always returns false, so a check can end with `return missing(name)` and hand the failure
    // straight up.
    bool missing(const char* name) {
        why = std::string("has ") + element + " without a " + name;
        return false;
    }
    bool unread(const char* name, const char* text, const std::string& read) {
        why = std::string("has ") + element + " whose " + name + " " + quoted(text) + " is not read (" + read + ")";
        return false;
    }
    // A whole number in [lo, hi].
    bool whole(const char* name, long lo, long hi, long* out, bool required) {
        const char* s = attr(atts, name);
        // An optional attribute that is absent passes and leaves *out untouched. The caller's
        // starting value then stands as the default, as with spacing and margin of 0.
        if (!s) return required ? missing(name) : true;
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(s, &end, 10);
        // Rejects an empty number, trailing text ("12px"), overflow caught through errno, and any
        // value outside [lo, hi]. For example, width "0" with lo 1 fails and is reported as not
        // read.
        if (end == s || *end != '\0' || errno != 0 || v < lo || v > hi)
            return unread(name, s, "whole numbers from " + std::to_string(lo) + " to " + std::to_string(hi) + " are");
        *out = v;
        return true;
    }
    // A finite number, when given.
    bool finite(const char* name, double* out) {
        const char* s = attr(atts, name);
        // Absent is always fine here; there is no required form. *out keeps the caller's default,
        // for example opacity 1.0.
        if (!s) return true;
        char* end = nullptr;
        double v = std::strtod(s, &end);
        // strtod accepts "inf" and "nan", so the isfinite check is what keeps them out of
        // positions and opacity.
        if (end == s || *end != '\0' || !std::isfinite(v)) return unread(name, s, "finite numbers are");
        *out = v;
        return true;
    }
    // A map or layer of w x h tiles, within the largest read.
    bool tiles(long w, long h) {
        // The product is taken in double because w and h may each reach 1 << 20. Their product,
        // 2^40, would overflow a 32-bit long.
        if (double(w) * double(h) <= TMXMapInfo::kMaxTiles) return true;
        why = std::string("has ") + element + " of " + std::to_string(w) + " x " + std::to_string(h) +
              " tiles (at most " + std::to_string(long(TMXMapInfo::kMaxTiles)) + " are read)";
        return false;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// TMXTilesetInfo

TMXTilesetInfo::~TMXTilesetInfo() {
}

Rect TMXTilesetInfo::getRectForGID(unsigned int gid) {
    Rect rect;
    rect.size = _tileSize;
    gid &= 0x1fffffffu;  // the flip flags are not part of the tile
    // A GID below this tileset's first one keeps origin (0, 0); only the size is filled in.
    if (gid < _firstGid) return rect;
    uint32_t index = gid - _firstGid;
    double step = double(_tileSize.width) + _spacing;
    // Tiles per row counts how many steps fit across the image after the two margins. The extra
    // spacing covers the last tile, which needs no gap after it. For an image 100 wide, tiles 32
    // wide, spacing 2 and margin 1: step is 34, (100 - 2 + 2) / 34 gives 2 per row.
    int perRow = step > 0 ? int((double(_imageSize.width) - _margin * 2 + _spacing) / step) : 0;
    // With an unknown image width, or one narrower than a tile, every tile is placed in a single
    // column rather than dividing by zero.
    if (perRow <= 0) perRow = 1;
    // Continuing that example, index 3 lands at column 3 % 2 = 1 and row 3 / 2 = 1. That gives x =
    // 34 + 1 = 35 and y = 1 * 34 + 1 = 35.
    rect.origin.x = float(double(index % uint32_t(perRow)) * step + _margin);
    rect.origin.y = float(double(index / uint32_t(perRow)) * (double(_tileSize.height) + _spacing) + _margin);
    return rect;
}

uint32_t TMXTilesetInfo::getLastGID() const {
    double count = 0;
    // The image size, when both it and the tile size are known, takes precedence over the
    // tilecount attribute. tilecount is used only when the image has no size.
    if (_imageSize.width > 0 && _imageSize.height > 0 && _tileSize.width > 0 && _tileSize.height > 0) {
        // The same fitting rule as getRectForGID. A 64 x 64 image of 32 x 32 tiles with no margin
        // or spacing gives 2 columns and 2 rows, so 4 tiles. With first GID 1 the last GID is 4.
        double cols = std::floor((double(_imageSize.width) - _margin * 2 + _spacing) / (double(_tileSize.width) + _spacing));
        double rows = std::floor((double(_imageSize.height) - _margin * 2 + _spacing) / (double(_tileSize.height) + _spacing));
        if (cols > 0 && rows > 0) count = cols * rows;
    } else if (_tileCount > 0) {
        count = _tileCount;
    }
    // Returns 0 when the size cannot be worked out. Callers read 0 as a tileset that reaches on
    // without end.
    if (count <= 0) return 0;
    double last = double(_firstGid) + count - 1;
    // Computed in double and capped at the largest GID, so a huge tileset near the top of the
    // range cannot wrap around.
    return last >= double(0x1fffffffu) ? 0x1fffffffu : uint32_t(last);
}

// ---------------------------------------------------------------------------
// TMXLayerInfo

TMXLayerInfo::~TMXLayerInfo() {
}

// ---------------------------------------------------------------------------
// TMXMapInfo

TMXMapInfo::~TMXMapInfo() {
}

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    auto* ret = new (std::nothrow) TMXMapInfo();
    if (ret && ret->initWithTMXFile(tmxFile)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    auto* ret = new (std::nothrow) TMXMapInfo();
    if (ret && ret->initWithXML(tmxString, resourcePath)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

// Returns every parsed field to its empty state, so a failed read never leaves a half-built map
// behind. Both the missing-file path and every failed parse come through here.
void TMXMapInfo::reset() {
    _currentString.clear();
    _layerAttribs = TMXLayerAttribNone;
    _layers.clear();
    _mapSize = Size::ZERO;
    _objectGroups.clear();
    _orientation = TMXOrientationOrtho;
    _parentElement = TMXPropertyNone;
    _parentGID = 0;
    _properties.clear();
    _storingCharacters = false;
    _tileProperties.clear();
    _tileSize = Size::ZERO;
    _tilesets.clear();
    _failed = false;
    _sawMap = false;
    _inTileset = false;
    _inData = false;
    _xmlTiles = 0;
}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    FileUtils* fu = FileUtils::getInstance();
    _tMXFileName = fu->fullPathForFilename(tmxFile);
    // The file is checked once here so that a missing map is reported with the name the game
    // passed, not the resolved path.
    if (_tMXFileName.empty() || !fu->isFileExist(_tMXFileName)) {
        fu->reportMissingFile(tmxFile, "tile map");
        reset();
        return false;
    }
    // Tileset images are named relative to the map, and looked for as the
    // game named the map: a missing one is reported the way the game would
    // have written its name.
    size_t slash = tmxFile.find_last_of('/');
    // For example, "maps/town.tmx" gives "maps/", so an image source "tiles.png" becomes
    // "maps/tiles.png". A name with no slash gives "".
    _resources = slash == std::string::npos ? std::string() : tmxFile.substr(0, slash + 1);
    if (parseXMLFile(_tMXFileName)) return true;
    // _failure supplies the specific reason when parsing recorded one; otherwise a generic line is
    // used.
    fu->reportUnreadableFile(tmxFile, _tMXFileName, "tile map",
                             _failure.empty() ? "is not a TMX map that can be read" : _failure.c_str());
    return false;
}

// The caller's resource path is prepended unchanged to image sources, so it needs its own trailing
// slash.
bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    _tMXFileName.clear();
    _resources = resourcePath;
    return parseXMLString(tmxString);
}

bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(xmlFilename);
    // Resolves and checks the path again, so this can also be called directly with a name that
    // does not exist. It then returns false on an emptied map.
    if (path.empty() || !fu->isFileExist(path)) {
        reset();
        return false;
    }
    return parseText(fu->getStringFromFile(path));
}

bool TMXMapInfo::parseXMLString(const std::string& xmlString) {
    return parseText(xmlString);
}

bool TMXMapInfo::parseText(const std::string& text) {
    // Each parse starts from an empty description, so the same object can parse again without
    // keeping tilesets or layers from a previous text.
    reset();
    _failure.clear();
    SAXParser parser;
    bool ok = parser.init("UTF-8");
    if (ok) {
        parser.setDelegator(this);
        ok = parser.parse(text.data(), text.size());
    }
    // A text that parses as XML still fails if a handler called fail(). It also fails if it never
    // had a <map> root, so an empty document is rejected.
    ok = ok && !_failed && _sawMap;
    // GIDs are clamped only after the whole text is read, because a tileset may appear after the
    // layers that use it.
    if (ok) clampGIDs();
    else reset();
    _currentString.clear();
    _storingCharacters = false;
    return ok;
}

// A GID that no tileset holds reads as an empty tile. The tilesets' ranges
// are merged once into sorted, disjoint runs, so each tile costs a binary
// search however many tilesets the map has.
void TMXMapInfo::clampGIDs() {
    // One [first, last] range per tileset. Before merging, ranges may overlap or come in any
    // order.
    std::vector<std::pair<uint32_t, uint32_t>> held;  // [first, last] GIDs
    held.reserve(size_t(_tilesets.size()));
    for (TMXTilesetInfo* ts : _tilesets) {
        uint32_t last = ts->getLastGID();
        held.emplace_back(ts->_firstGid, last == 0 ? 0x1fffffffu : last);  // no size: every GID from its first
    }
    // Sorting by first GID, and then by last, lets a single pass merge overlapping or touching
    // ranges.
    std::sort(held.begin(), held.end());
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (const auto& range : held) {
        // Skips a range that would be inverted. This can only happen when the capped last GID
        // falls below the first.
        if (range.second < range.first) continue;
        // Ranges that overlap, or touch (the next starts right after the run's end), join into one
        // run. [1, 4] and [5, 8] become [1, 8], while [1, 4] and [10, 12] stay apart.
        if (!runs.empty() && range.first <= runs.back().second + 1)
            runs.back().second = std::max(runs.back().second, range.second);
        else
            runs.push_back(range);
    }
    for (TMXLayerInfo* layer : _layers) {
        for (uint32_t& tile : layer->_tiles) {
            uint32_t gid = tile & 0x1fffffffu;
            // The last run starting at or before the GID holds it, or none does.
            auto after = std::upper_bound(runs.begin(), runs.end(), gid,
                                          [](uint32_t g, const std::pair<uint32_t, uint32_t>& run) { return g < run.first; });
            // With runs [1, 4] and [10, 12], GID 7 finds [1, 4] as the last run starting at or
            // before it. 7 exceeds 4, so the tile is cleared to 0. Clearing the tile also drops
            // its flip flags. A kept tile keeps its flags.
            if (gid == 0 || after == runs.begin() || gid > std::prev(after)->second) tile = 0;
        }
    }
}

void TMXMapInfo::startElement(void*, const char* name, const char** atts) {
    // After the first failure every later element is ignored, so the first reason recorded stands.
    if (_failed) return;
    std::string element = name;
    if (element == "map") {
        // A second <map> element fails the whole read, as does any element that comes before a
        // <map>.
        if (_sawMap) return fail();
        _sawMap = true;
        const char* orientation = attr(atts, "orientation");
        // An absent orientation reads as orthogonal. Any other value fails with the reason given.
        std::string o = orientation ? orientation : "orthogonal";
        if (o == "orthogonal") _orientation = TMXOrientationOrtho;
        else if (o == "isometric") _orientation = TMXOrientationIso;
        else if (o == "hexagonal") _orientation = TMXOrientationHex;
        else return fail("has an orientation that is not read (orthogonal, isometric and hexagonal are)");
        Attributes a{atts, "a <map>", {}};
        long w = 0, h = 0, tw = 0, th = 0;
        // Map and tile dimensions must be present, positive and bounded. A map of more than
        // kMaxTiles tiles is rejected before any layer is built.
        if (!a.whole("width", 1, 1 << 20, &w, true) || !a.whole("height", 1, 1 << 20, &h, true) ||
            !a.whole("tilewidth", 1, 1 << 16, &tw, true) || !a.whole("tileheight", 1, 1 << 16, &th, true) ||
            !a.tiles(w, h))
            return fail(a.why);
        _mapSize = Size(float(w), float(h));
        _tileSize = Size(float(tw), float(th));
        _parentElement = TMXPropertyMap;
        return;
    }
    if (!_sawMap) return fail();
    if (element == "tileset") {
        if (attr(atts, "source"))
            return fail("has an external tileset (a tileset with a source, such as a .tsx file), which is not read: "
                        "embed the tileset in the map");
        Attributes a{atts, "a <tileset>", {}};
        long first = 0, tw = 0, th = 0, spacing = 0, margin = 0, count = 0;
        // firstgid starts at 1 and stays within the 29 GID bits. tilecount 0, or an absent
        // tilecount, leaves the size to come from the image.
        if (!a.whole("firstgid", 1, 0x1fffffffL, &first, true) || !a.whole("tilewidth", 1, 1 << 16, &tw, true) ||
            !a.whole("tileheight", 1, 1 << 16, &th, true) || !a.whole("spacing", 0, 1 << 16, &spacing, false) ||
            !a.whole("margin", 0, 1 << 16, &margin, false) || !a.whole("tilecount", 0, 0x1fffffffL, &count, false))
            return fail(a.why);
        auto* ts = new (std::nothrow) TMXTilesetInfo();
        if (!ts) return fail();
        const char* n = attr(atts, "name");
        ts->_name = n ? n : "";
        ts->_firstGid = uint32_t(first);
        ts->_tileSize = Size(float(tw), float(th));
        ts->_spacing = int(spacing);
        ts->_margin = int(margin);
        ts->_tileCount = int(count);
        _tilesets.pushBack(ts);
        // The Vector has taken its own reference, so this releases the one from new. The tileset
        // is now owned by _tilesets alone.
        ts->release();
        // Only <image> and <tile> elements inside a tileset read this flag. It stays set until
        // </tileset>.
        _inTileset = true;
        return;
    }
    if (element == "image") {
        // An <image> must belong to a tileset already started. It always fills in the last tileset
        // pushed.
        if (!_inTileset || _tilesets.empty()) return fail();
        TMXTilesetInfo* ts = _tilesets.back();
        Attributes a{atts, "an <image>", {}};
        const char* src = attr(atts, "source");
        if (!src) {
            a.missing("source");
            return fail(a.why);
        }
        ts->_sourceImage = _resources + src;
        long w = 0, h = 0;
        // Image width and height are optional. Left absent they stay 0, and getLastGID then falls
        // back to tilecount.
        if (!a.whole("width", 0, 1 << 20, &w, false) || !a.whole("height", 0, 1 << 20, &h, false)) return fail(a.why);
        ts->_imageSize = Size(float(w), float(h));
        return;
    }
    if (element == "tile") {
        if (_inData) {
            // A tile of a layer's data written as XML.
            if (_layers.empty() || !(_layerAttribs & TMXLayerAttribNone)) return fail();
            TMXLayerInfo* layer = _layers.back();
            long gid = 0;
            const char* g = attr(atts, "gid");
            if (g) {
                char* end = nullptr;
                errno = 0;
                unsigned long v = std::strtoul(g, &end, 10);
                // strtoul accepts a leading minus sign and wraps the value round, so "-1" would
                // read as a huge GID. The explicit '-' test rejects it instead.
                if (end == g || *end != '\0' || errno != 0 || v > 0xffffffffUL || g[0] == '-') {
                    Attributes a{atts, "a <tile>", {}};
                    a.unread("gid", g, "whole numbers from 0 to 4294967295 are");
                    return fail(a.why);
                }
                gid = long(v);
            }
            // More <tile> children than width x height fails the read at once, rather than writing
            // past the tiles set aside.
            if (_xmlTiles >= layer->_tiles.size()) return fail();
            layer->_tiles[_xmlTiles++] = uint32_t(gid);
            return;
        }
        if (!_inTileset || _tilesets.empty()) return fail();
        Attributes a{atts, "a <tile>", {}};
        long id = 0;
        if (!a.whole("id", 0, 0x1fffffffL, &id, true)) return fail(a.why);
        // The properties key is the tileset's first GID plus the local id, held in an int. For
        // example, firstgid 100 and id 5 give key 105. Sums above INT32_MAX fail.
        double gid = double(_tilesets.back()->_firstGid) + double(id);
        if (gid > double(INT32_MAX)) return fail();
        _parentGID = int(gid);
        // Each tile entry starts as an empty map, so a <tile> with no properties still gets a
        // map-typed entry. A repeated id clears the earlier one's properties.
        _tileProperties[_parentGID] = Value(ValueMap());
        _parentElement = TMXPropertyTile;
        return;
    }
    if (element == "layer") {
        Attributes a{atts, "a <layer>", {}};
        long w = 0, h = 0;
        double opacity = 1.0, ox = 0, oy = 0;
        if (!a.whole("width", 1, 1 << 20, &w, true) || !a.whole("height", 1, 1 << 20, &h, true) || !a.tiles(w, h) ||
            !a.finite("opacity", &opacity) || !a.finite("offsetx", &ox) || !a.finite("offsety", &oy))
            return fail(a.why);
        // Opacity outside [0, 1] is clamped rather than rejected. It is then scaled to 0..255 and
        // rounded, so 0.5 becomes 128.
        if (opacity < 0) opacity = 0;
        if (opacity > 1) opacity = 1;
        auto* layer = new (std::nothrow) TMXLayerInfo();
        if (!layer) return fail();
        const char* n = attr(atts, "name");
        layer->_name = n ? n : "";
        layer->_layerSize = Size(float(w), float(h));
        const char* visible = attr(atts, "visible");
        // Only the exact text "0" hides a layer. An absent value, "false" or anything else leaves
        // it visible.
        layer->_visible = !(visible && std::strcmp(visible, "0") == 0);
        layer->_opacity = static_cast<unsigned char>(std::lround(255.0 * opacity));
        // The y offset is negated, since the file counts y downward and nodes count it upward. An
        // offsety of 8 becomes -8.
        layer->_offset = Vec2(float(ox), float(-oy));
        _layers.pushBack(layer);
        layer->release();
        _parentElement = TMXPropertyLayer;
        return;
    }
    if (element == "data") {
        // <data> must come directly inside the most recent <layer>, and only once at a time.
        if (_layers.empty() || _parentElement != TMXPropertyLayer || _inData) return fail();
        const char* encoding = attr(atts, "encoding");
        const char* compression = attr(atts, "compression");
        std::string enc = encoding ? encoding : "";
        std::string comp = compression ? compression : "";
        if (enc.empty()) {
            // Compression is accepted only with base64. Uncompressed XML tiles and CSV with a
            // compression attribute both fail.
            if (!comp.empty()) return fail();
            _layerAttribs = TMXLayerAttribNone;
        } else if (enc == "csv") {
            if (!comp.empty()) return fail();
            _layerAttribs = TMXLayerAttribCSV;
        } else if (enc == "base64") {
            _layerAttribs = TMXLayerAttribBase64;
            if (comp == "gzip") _layerAttribs |= TMXLayerAttribGzip;
            else if (comp == "zlib") _layerAttribs |= TMXLayerAttribZlib;
            else if (!comp.empty())
                return fail("has a layer encoding that is not read (csv, base64 with or without zlib or gzip, and "
                            "XML tiles are)");
        } else {
            return fail("has a layer encoding that is not read (csv, base64 with or without zlib or gzip, and XML "
                        "tiles are)");
        }
        TMXLayerInfo* layer = _layers.back();
        // Safe to multiply, since the <layer> check already bounded width x height by kMaxTiles.
        // Every tile starts as 0, so short XML data is caught by the count in finishData.
        size_t count = size_t(layer->_layerSize.width) * size_t(layer->_layerSize.height);
        layer->_tiles.assign(count, 0);
        _xmlTiles = 0;
        // From here, <tile> elements are read as layer cells, and character data collects into
        // _currentString until </data>.
        _inData = true;
        _storingCharacters = true;
        _currentString.clear();
        return;
    }
    if (element == "objectgroup") {
        Attributes a{atts, "an <objectgroup>", {}};
        double ox = 0, oy = 0;
        if (!a.finite("offsetx", &ox) || !a.finite("offsety", &oy)) return fail(a.why);
        auto* group = new (std::nothrow) TMXObjectGroup();
        if (!group) return fail();
        const char* n = attr(atts, "name");
        group->setGroupName(n ? n : "");
        group->setPositionOffset(Vec2(float(ox), float(-oy)));
        _objectGroups.pushBack(group);
        group->release();
        _parentElement = TMXPropertyObjectGroup;
        return;
    }
    if (element == "object") {
        // An <object> must sit directly inside an <objectgroup>. Once an object has started, a
        // second sibling object still passes, because endElement sets the parent back to the
        // group.
        if (_objectGroups.empty() || _parentElement != TMXPropertyObjectGroup) return fail();
        Attributes a{atts, "an <object>", {}};
        ValueMap object;
        double x = 0, y = 0, w = 0, h = 0;
        if (!a.finite("x", &x) || !a.finite("y", &y) || !a.finite("width", &w) || !a.finite("height", &h))
            return fail(a.why);
        // Every attribute is first copied in as a string, type, name and any others. Then x, y,
        // width and height are replaced by checked floats.
        for (int i = 0; atts && atts[i]; i += 2) object[atts[i]] = Value(std::string(atts[i + 1]));
        object["x"] = Value(float(x));
        // Objects are placed from the map's top; nodes count from its bottom.
        object["y"] = Value(float(double(_mapSize.height) * double(_tileSize.height) - y - h));
        object["width"] = Value(float(w));
        object["height"] = Value(float(h));
        _objectGroups.back()->_objects.push_back(Value(std::move(object)));
        _parentElement = TMXPropertyObject;
        return;
    }
    if (element == "properties") return;
    if (element == "property") {
        const char* n = attr(atts, "name");
        const char* v = attr(atts, "value");
        if (!n) return fail();
        // Every property value is kept as a string, whatever type the file declares. A missing
        // value becomes "".
        Value value(std::string(v ? v : ""));
        switch (_parentElement) {
        case TMXPropertyMap:
            _properties[n] = value;
            break;
        case TMXPropertyLayer:
            if (_layers.empty()) return fail();
            {
                // The layer's properties are copied out, changed and set back as a whole map,
                // rather than changed in place.
                ValueMap props = _layers.back()->getProperties();
                props[n] = value;
                _layers.back()->setProperties(std::move(props));
            }
            break;
        case TMXPropertyObjectGroup:
            if (_objectGroups.empty()) return fail();
            _objectGroups.back()->_properties[n] = value;
            break;
        case TMXPropertyObject: {
            if (_objectGroups.empty() || _objectGroups.back()->_objects.empty()) return fail();
            Value& last = _objectGroups.back()->_objects.back();
            last.asValueMap()[n] = value;
            break;
        }
        case TMXPropertyTile:
            // _parentGID is the key that the enclosing tileset <tile> created, so its entry is
            // always a map.
            _tileProperties[_parentGID].asValueMap()[n] = value;
            break;
        // A <property> with no owner read here fails the read. This covers properties inside a
        // tileset that are not in a <tile>, and properties after a layer's data.
        default:
            return fail();
        }
        return;
    }
    // Other elements (polygons, text, animations, ...) carry nothing read here.
}

void TMXMapInfo::endElement(void*, const char* name) {
    // After a failure, element ends are ignored as well, so the parent state is left as it was.
    if (_failed) return;
    std::string element = name;
    if (element == "data") {
        _inData = false;
        _storingCharacters = false;
        // Character collection stops before decoding, so whitespace after </data> is never added
        // to the layer text.
        if (!finishData()) fail("has a layer whose data is not width x height tiles");
        _currentString.clear();
    } else if (element == "tileset") {
        _inTileset = false;
        _parentElement = TMXPropertyMap;
    } else if (element == "tile") {
        // Only a tileset <tile> set the parent to a tile. A </tile> inside data leaves the layer
        // as the parent.
        if (!_inData) _parentElement = TMXPropertyNone;
    } else if (element == "layer" || element == "objectgroup") {
        // Closing a layer or object group returns property ownership to the map. A <property>
        // after it then lands in the map's properties.
        _parentElement = TMXPropertyMap;
    } else if (element == "object") {
        _parentElement = TMXPropertyObjectGroup;
    } else if (element == "map") {
        _parentElement = TMXPropertyNone;
    }
}

void TMXMapInfo::textHandler(void*, const char* s, int len) {
    if (_failed || !_storingCharacters || len <= 0) return;
    // Twice the base64 text of the largest layer is more than any valid data.
    if (_currentString.size() + size_t(len) > size_t(kMaxTiles) * 24) return fail();
    _currentString.append(s, size_t(len));
}

// Decodes the data of the layer that was read; false unless it holds
// exactly width x height tiles.
bool TMXMapInfo::finishData() {
    if (_layers.empty()) return false;
    TMXLayerInfo* layer = _layers.back();
    std::vector<uint32_t>& tiles = layer->_tiles;
    size_t count = tiles.size();
    // XML tiles were stored as they arrived, so only their count is left to check against width x
    // height.
    if (_layerAttribs & TMXLayerAttribNone) return _xmlTiles == count;
    if (_layerAttribs & TMXLayerAttribCSV) {
        size_t n = 0;
        const char* p = _currentString.c_str();
        while (*p) {
            while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
            if (!*p) break;
            // Each CSV value must start with a digit, so signs, empty fields (",,") and stray text
            // all fail the layer.
            if (*p < '0' || *p > '9') return false;
            char* end = nullptr;
            errno = 0;
            unsigned long v = std::strtoul(p, &end, 10);
            // More values than width x height fail the read immediately, before any is written out
            // of range.
            if (errno != 0 || v > 0xffffffffUL || n >= count) return false;
            tiles[n++] = uint32_t(v);
            p = end;
            while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
            // Commas are optional between values, and whitespace before a comma is allowed. Any
            // other character after a number fails.
            if (*p == ',') ++p;
            else if (*p) return false;
        }
        return n == count;
    }
    std::vector<unsigned char> bytes;
    if (!base64Decode(_currentString, &bytes)) return false;
    if (_layerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) {
        std::vector<unsigned char> inflated;
        // Inflation is capped at the size the layer needs, width x height x 4 bytes. Data that
        // inflates beyond that fails instead of growing without limit.
        if (!inflateAtMost(bytes, count * 4, &inflated)) return false;
        bytes.swap(inflated);
    }
    // Both decoded and inflated data must be exactly 4 bytes per tile. Shorter or longer data
    // fails.
    if (bytes.size() != count * 4) return false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* b = &bytes[i * 4];
        // Each tile is little-endian, so the bytes 01 00 00 80 read as 0x80000001: GID 1 with the
        // top flag bit set.
        tiles[i] = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    return true;
}

} // namespace cocos2d
