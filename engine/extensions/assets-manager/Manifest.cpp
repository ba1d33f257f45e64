/*
 * Reads asset-manager manifest JSON into a plain Content value, checks every asset key and search
 * path with isSafeRelativePath, and writes a manifest back out as JSON. The static readContent and
 * readFile touch no engine object, so a Content can be filled on a worker thread; parse,
 * parseVersion and parseContent resolve files through FileUtils, call readContent and then adopt
 * the result. genDiff and compareVersions compare manifests. Writer serialises one in bounded
 * steps into an in-memory buffer, which save or saveSome then writes to disk; saveToFile does all
 * of this in one call.
 */
#include "extensions/assets-manager/Manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/prettywriter.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/BoundedJson.h"
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {
namespace extension {

namespace {

// Gives the string stored under key, or an empty string when the key is missing or holds another
// JSON type; passing the explicit length keeps any embedded NUL in the value.
std::string stringMember(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

} // namespace

// Resets every field, versionLoaded and loaded included, so after a failed parse the manifest
// reports nothing loaded.
void Manifest::clear() { _content = Content(); }

// Splits on '/' and refuses any part equal to "..". Empty parts pass, so "res/" (its last part is
// empty) and "a//b" are accepted, while "/x", "a\b", "../x" and "a/../b" are not; "a/..b" passes
// because only a whole part is compared.
bool Manifest::isSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // After a trailing slash, start equals path.size(); substr then gives an empty part and find
    // gives npos, which ends the loop.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// Walks both strings one dot-separated part at a time, and once a string runs out its missing
// parts count as "0", so "1.0" equals "1". Example "1.10" against "1.9": the first parts 1 and 1
// tie, then 10 > 9 gives 1.
int Manifest::compareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        size_t ie = a.find('.', i), je = b.find('.', j);
        if (ie == std::string::npos) ie = a.size();
        if (je == std::string::npos) je = b.size();
        std::string pa = i < a.size() ? a.substr(i, ie - i) : "0";
        std::string pb = j < b.size() ? b.substr(j, je - j) : "0";
        auto numeric = [](const std::string& s) {
            // A part of more than nine digits counts as non-numeric, which keeps atol within the
            // range of long; such parts, parts with a non-digit and empty parts (as in "1..2")
            // fall back to string comparison.
            if (s.empty() || s.size() > 9) return false;
            for (char c : s)
                if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            return true;
        };
        if (numeric(pa) && numeric(pb)) {
            long na = std::atol(pa.c_str()), nb = std::atol(pb.c_str());
            if (na != nb) return na < nb ? -1 : 1;
        } else if (int c = pa.compare(pb)) {
            return c < 0 ? -1 : 1;
        }
        // Steps past the dot; at the end of a string this moves beyond size(), which the loop test
        // and the "0" fallback then treat as exhausted.
        i = ie + 1;
        j = je + 1;
    }
    return 0;
}

// Clears first, so a name FileUtils cannot resolve, or a missing file, returns false with nothing
// loaded.
bool Manifest::parse(const std::string& path) {
    clear();
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty() || !fu->isFileExist(full)) return false;
    return parseContent(fu->getStringFromFile(full), false);
}

// Follows the same path as parse with versionOnly set, so assets and search paths are neither read
// nor checked.
bool Manifest::parseVersion(const std::string& path) {
    clear();
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty() || !fu->isFileExist(full)) return false;
    return parseContent(fu->getStringFromFile(full), true);
}

// readContent fills a local Content, and only a successful read is moved in; on failure the
// manifest stays cleared, and any refusal message goes to the log.
bool Manifest::parseContent(const std::string& json, bool versionOnly) {
    clear();
    Content content;
    std::string refusal;
    bool ok = readContent(json, versionOnly, &content, &refusal);
    if (!refusal.empty()) log("%s", refusal.c_str());
    if (ok) adopt(content);
    return ok;
}

// Reads the whole file with C stdio, so FileUtils is not needed. A failure to open, a file that is
// not a regular file, or a short read all give empty text, which readContent then handles as it
// would any empty text.
bool Manifest::readFile(const std::string& fullPath, bool versionOnly, Content* out, std::string* refusal) {
    *out = Content();
    // A NUL would cut the C string that fopen receives and open a different, shorter path, so such
    // a path is refused.
    if (fullPath.empty() || fullPath.find('\0') != std::string::npos) return false;
    FILE* fp = std::fopen(fullPath.c_str(), "rb");
    if (!fp) return false;
    std::string text;
    struct stat st;
    bool read = false;
    // fstat's size sets the buffer in one allocation; an empty regular file reads zero bytes and
    // still counts as read.
    if (fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode)) {
        text.resize(size_t(st.st_size));
        read = std::fread(&text[0], 1, text.size(), fp) == text.size();
    }
    std::fclose(fp);
    if (!read) text.clear();  // as the file utilities give an unreadable file
    return readContent(text, versionOnly, out, refusal);
}

// On false, *out stays a default Content, because its fields are filled only after every asset and
// search path has passed, so a refused manifest hands back nothing partial.
bool Manifest::readContent(const std::string& json, bool versionOnly, Content* out, std::string* refusal) {
    *out = Content();
    refusal->clear();
    rapidjson::Document doc;
    // Manifests and version files come from the update server.
    if (!parseBoundedJson<rapidjson::kParseStopWhenDoneFlag>(doc, json.data(), json.size()) || !doc.IsObject())
        return false;

    // Assets and search paths are gathered in locals and swapped into *out only at the end, which
    // keeps the result all or nothing.
    std::map<std::string, Asset> assets;
    std::vector<std::string> searchPaths;
    // A version file needs only the header keys, so with versionOnly the asset and search-path
    // sections are skipped, and their paths are never checked.
    if (!versionOnly) {
        auto a = doc.FindMember("assets");
        if (a != doc.MemberEnd() && a->value.IsObject()) {
            for (auto it = a->value.MemberBegin(); it != a->value.MemberEnd(); ++it) {
                std::string key(it->name.GetString(), it->name.GetStringLength());
                // The key is checked before its value's type, so even a non-object entry with an
                // unsafe key refuses the whole manifest; the message copies the key through c_str,
                // which cuts it at its first NUL.
                if (!isSafeRelativePath(key)) {
                    *refusal = "Manifest: asset \"" + std::string(key.c_str()) +
                               "\" refused (not a relative path below the storage path)";
                    return false;
                }
                if (!it->value.IsObject()) continue;
                Asset asset;
                asset.path = key;
                asset.md5 = stringMember(it->value, "md5");
                asset.group = stringMember(it->value, "group");
                auto c = it->value.FindMember("compressed");
                asset.compressed = c != it->value.MemberEnd() && c->value.IsBool() && c->value.GetBool();
                auto s = it->value.FindMember("size");
                // size stays -1 unless the JSON holds a non-negative 64-bit integer; the Writer
                // writes the key only when size >= 0, so an absent size stays absent across a save
                // and reload.
                if (s != it->value.MemberEnd() && s->value.IsInt64() && s->value.GetInt64() >= 0)
                    asset.size = long(s->value.GetInt64());
                auto d = it->value.FindMember("downloadState");
                // Only 0, 1 or 2 map onto DownloadState; any other value keeps UNSTARTED.
                if (d != it->value.MemberEnd() && d->value.IsInt() && d->value.GetInt() >= 0 && d->value.GetInt() <= 2)
                    asset.downloadState = DownloadState(d->value.GetInt());
                // A key that appears twice in the JSON keeps its last entry, since the map slot is
                // overwritten.
                assets[key] = std::move(asset);
            }
        }
        auto sp = doc.FindMember("searchPaths");
        if (sp != doc.MemberEnd() && sp->value.IsArray()) {
            for (auto& v : sp->value.GetArray()) {
                // Non-string entries are skipped, while an unsafe string refuses the whole
                // manifest.
                if (!v.IsString()) continue;
                std::string p(v.GetString(), v.GetStringLength());
                if (!isSafeRelativePath(p)) {
                    *refusal = "Manifest: search path \"" + std::string(p.c_str()) +
                               "\" refused (not a relative path below the storage path)";
                    return false;
                }
                searchPaths.push_back(p);
            }
        }
    }
    out->packageUrl = stringMember(doc, "packageUrl");
    // Ensures a trailing slash so an asset key can be appended directly: "base" becomes "base/".
    if (!out->packageUrl.empty() && out->packageUrl.back() != '/') out->packageUrl += '/';
    out->remoteManifestUrl = stringMember(doc, "remoteManifestUrl");
    out->remoteVersionUrl = stringMember(doc, "remoteVersionUrl");
    out->version = stringMember(doc, "version");
    out->engineVersion = stringMember(doc, "engineVersion");
    // versionLoaded is set for both kinds of read, but loaded only for a full read, so a
    // version-only Content reports isLoaded false.
    out->versionLoaded = true;
    if (!versionOnly) {
        out->assets.swap(assets);
        out->searchPaths.swap(searchPaths);
        out->loaded = true;
    }
    return true;
}

// Moves the data in and then resets the source, leaving the caller's Content as a default value
// rather than in a moved-from state.
void Manifest::adopt(Content& content) {
    _content = std::move(content);
    content = Content();
}

// Compares version strings byte for byte rather than through compareVersions, so "1.0" and "1"
// differ here; a null other gives false.
bool Manifest::versionEquals(const Manifest* other) const {
    return other && other->_content.version == _content.version;
}

// Keys found only here come out DELETED with this manifest's asset, keys found only in other come
// out ADDED, and changed shared keys come out MODIFIED carrying other's asset; a null other gives
// an empty diff.
std::map<std::string, Manifest::AssetDiff> Manifest::genDiff(const Manifest* other) const {
    std::map<std::string, AssetDiff> diff;
    if (!other) return diff;
    for (const auto& kv : _content.assets) {
        auto it = other->_content.assets.find(kv.first);
        if (it == other->_content.assets.end()) {
            diff[kv.first] = AssetDiff{kv.second, DiffType::DELETED};
            continue;
        }
        const Asset& mine = kv.second;
        const Asset& theirs = it->second;
        // MD5 decides when either side has one, so an MD5 present on only one side counts as a
        // change; when neither has one, sizes decide, and two absent sizes (both -1) count as
        // unchanged.
        bool changed = (!mine.md5.empty() || !theirs.md5.empty()) ? mine.md5 != theirs.md5 : mine.size != theirs.size;
        if (changed) diff[kv.first] = AssetDiff{theirs, DiffType::MODIFIED};
    }
    for (const auto& kv : other->_content.assets)
        if (!_content.assets.count(kv.first)) diff[kv.first] = AssetDiff{kv.second, DiffType::ADDED};
    return diff;
}

// A key not in the manifest is ignored.
void Manifest::setAssetDownloadState(const std::string& key, DownloadState state) {
    auto it = _content.assets.find(key);
    if (it != _content.assets.end()) it->second.downloadState = state;
}

// Carries progress between calls to step and saveSome. next points into the manifest's asset map,
// which is why that map must not change while a Writer is in use; started and whole track the
// JSON, and out, opened and saved track the file.
struct Manifest::Writer::State {
    const Manifest* manifest;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w{buffer};
    std::map<std::string, Asset>::const_iterator next;
    bool started = false;
    bool whole = false;
    std::ofstream out;
    bool opened = false;
    size_t saved = 0;

    // Writes one string member, passing the length so embedded NULs survive.
    void str(const char* key, const std::string& value) {
        w.Key(key);
        w.String(value.c_str(), rapidjson::SizeType(value.size()));
    }
};

Manifest::Writer::Writer(const Manifest* manifest) : _s(new State) { _s->manifest = manifest; }

Manifest::Writer::~Writer() = default;

// The first call writes the header keys and opens the assets object. Each call then writes up to
// `assets` entries and returns false while any remain, and the call that writes the last entry
// also closes the document. Example: five assets with step(2) give false, false, then true;
// further calls return true and write nothing.
bool Manifest::Writer::step(size_t assets) {
    State& s = *_s;
    if (s.whole) return true;
    const Manifest* m = s.manifest;
    auto& w = s.w;
    if (!s.started) {
        s.started = true;
        w.StartObject();
        s.str("packageUrl", m->_content.packageUrl);
        s.str("remoteManifestUrl", m->_content.remoteManifestUrl);
        s.str("remoteVersionUrl", m->_content.remoteVersionUrl);
        s.str("version", m->_content.version);
        s.str("engineVersion", m->_content.engineVersion);
        w.Key("assets");
        w.StartObject();
        s.next = m->_content.assets.begin();
    }
    for (size_t n = 0; s.next != m->_content.assets.end() && n < assets; ++n, ++s.next) {
        const auto& kv = *s.next;
        w.Key(kv.first.c_str(), rapidjson::SizeType(kv.first.size()));
        w.StartObject();
        s.str("md5", kv.second.md5);
        w.Key("compressed");
        w.Bool(kv.second.compressed);
        if (!kv.second.group.empty()) s.str("group", kv.second.group);
        // Writes size only when it is known, matching readContent, where a missing size reads back
        // as -1.
        if (kv.second.size >= 0) {
            w.Key("size");
            w.Int64(kv.second.size);
        }
        w.Key("downloadState");
        w.Int(int(kv.second.downloadState));
        w.EndObject();
    }
    if (s.next != m->_content.assets.end()) return false;
    w.EndObject();
    w.Key("searchPaths");
    w.StartArray();
    for (const std::string& p : m->_content.searchPaths) w.String(p.c_str(), rapidjson::SizeType(p.size()));
    w.EndArray();
    w.EndObject();
    s.whole = true;
    return true;
}

// Refuses while the document is not whole, since the buffer then holds only the start of the JSON.
// The whole buffer goes out in one write, and the result is the stream's state afterwards.
bool Manifest::Writer::save(const std::string& fullPath) const {
    if (!_s->whole) return false;
    std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(_s->buffer.GetString(), std::streamsize(_s->buffer.GetSize()));
    return bool(out);
}

// Opens the file on the first call after the document is whole, then writes at most `bytes` per
// call, starting where the last call stopped. Each finishing call returns true: before the
// document is whole or on a stream failure with *ok false, and after the last chunk with *ok from
// the stream's state after close. Example: a 10000-byte buffer with bytes 4096 gives false, false,
// then true after 1808 bytes.
bool Manifest::Writer::saveSome(const std::string& fullPath, size_t bytes, bool* ok) {
    State& s = *_s;
    *ok = false;
    if (!s.whole) return true;
    if (!s.opened) {
        s.opened = true;
        s.out.open(fullPath, std::ios::binary | std::ios::trunc);
    }
    if (!s.out) return true;
    // saved never exceeds the buffer size, so this subtraction cannot wrap.
    size_t n = std::min(bytes, s.buffer.GetSize() - s.saved);
    s.out.write(s.buffer.GetString() + s.saved, std::streamsize(n));
    s.saved += n;
    if (!s.out) return true;
    if (s.saved < s.buffer.GetSize()) return false;
    s.out.close();
    *ok = bool(s.out);
    return true;
}

// Steps with the full asset count, so one step completes the document (an empty asset map
// included) before save writes it.
bool Manifest::saveToFile(const std::string& fullPath) const {
    Writer writer(this);
    writer.step(_content.assets.size());
    return writer.save(fullPath);
}

} // namespace extension
} // namespace cocos2d
