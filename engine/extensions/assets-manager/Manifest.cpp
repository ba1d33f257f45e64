#include "extensions/assets-manager/Manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/prettywriter.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "base/BoundedJson.h"
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {
namespace extension {

namespace {

std::string stringMember(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

} // namespace

void Manifest::clear() {
    _versionLoaded = _loaded = false;
    _packageUrl.clear();
    _remoteManifestUrl.clear();
    _remoteVersionUrl.clear();
    _version.clear();
    _engineVersion.clear();
    _assets.clear();
    _searchPaths.clear();
}

bool Manifest::isSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

int Manifest::compareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        size_t ie = a.find('.', i), je = b.find('.', j);
        if (ie == std::string::npos) ie = a.size();
        if (je == std::string::npos) je = b.size();
        std::string pa = i < a.size() ? a.substr(i, ie - i) : "0";
        std::string pb = j < b.size() ? b.substr(j, je - j) : "0";
        auto numeric = [](const std::string& s) {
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
        i = ie + 1;
        j = je + 1;
    }
    return 0;
}

bool Manifest::parse(const std::string& path) {
    clear();
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty() || !fu->isFileExist(full)) return false;
    return parseContent(fu->getStringFromFile(full), false);
}

bool Manifest::parseVersion(const std::string& path) {
    clear();
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty() || !fu->isFileExist(full)) return false;
    return parseContent(fu->getStringFromFile(full), true);
}

bool Manifest::parseContent(const std::string& json, bool versionOnly) {
    clear();
    rapidjson::Document doc;
    // Manifests and version files come from the update server.
    if (!parseBoundedJson<rapidjson::kParseStopWhenDoneFlag>(doc, json.data(), json.size()) || !doc.IsObject())
        return false;

    std::map<std::string, Asset> assets;
    std::vector<std::string> searchPaths;
    if (!versionOnly) {
        auto a = doc.FindMember("assets");
        if (a != doc.MemberEnd() && a->value.IsObject()) {
            for (auto it = a->value.MemberBegin(); it != a->value.MemberEnd(); ++it) {
                std::string key(it->name.GetString(), it->name.GetStringLength());
                if (!isSafeRelativePath(key)) {
                    log("Manifest: asset \"%s\" refused (not a relative path below the storage path)", key.c_str());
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
                if (s != it->value.MemberEnd() && s->value.IsInt64() && s->value.GetInt64() >= 0)
                    asset.size = long(s->value.GetInt64());
                auto d = it->value.FindMember("downloadState");
                if (d != it->value.MemberEnd() && d->value.IsInt() && d->value.GetInt() >= 0 && d->value.GetInt() <= 2)
                    asset.downloadState = DownloadState(d->value.GetInt());
                assets[key] = asset;
            }
        }
        auto sp = doc.FindMember("searchPaths");
        if (sp != doc.MemberEnd() && sp->value.IsArray()) {
            for (auto& v : sp->value.GetArray()) {
                if (!v.IsString()) continue;
                std::string p(v.GetString(), v.GetStringLength());
                if (!isSafeRelativePath(p)) {
                    log("Manifest: search path \"%s\" refused (not a relative path below the storage path)", p.c_str());
                    return false;
                }
                searchPaths.push_back(p);
            }
        }
    }
    _packageUrl = stringMember(doc, "packageUrl");
    if (!_packageUrl.empty() && _packageUrl.back() != '/') _packageUrl += '/';
    _remoteManifestUrl = stringMember(doc, "remoteManifestUrl");
    _remoteVersionUrl = stringMember(doc, "remoteVersionUrl");
    _version = stringMember(doc, "version");
    _engineVersion = stringMember(doc, "engineVersion");
    _versionLoaded = true;
    if (!versionOnly) {
        _assets.swap(assets);
        _searchPaths.swap(searchPaths);
        _loaded = true;
    }
    return true;
}

bool Manifest::versionEquals(const Manifest* other) const {
    return other && other->_version == _version;
}

std::map<std::string, Manifest::AssetDiff> Manifest::genDiff(const Manifest* other) const {
    std::map<std::string, AssetDiff> diff;
    if (!other) return diff;
    for (const auto& kv : _assets) {
        auto it = other->_assets.find(kv.first);
        if (it == other->_assets.end()) {
            diff[kv.first] = AssetDiff{kv.second, DiffType::DELETED};
            continue;
        }
        const Asset& mine = kv.second;
        const Asset& theirs = it->second;
        bool changed = (!mine.md5.empty() || !theirs.md5.empty()) ? mine.md5 != theirs.md5 : mine.size != theirs.size;
        if (changed) diff[kv.first] = AssetDiff{theirs, DiffType::MODIFIED};
    }
    for (const auto& kv : other->_assets)
        if (!_assets.count(kv.first)) diff[kv.first] = AssetDiff{kv.second, DiffType::ADDED};
    return diff;
}

void Manifest::setAssetDownloadState(const std::string& key, DownloadState state) {
    auto it = _assets.find(key);
    if (it != _assets.end()) it->second.downloadState = state;
}

bool Manifest::saveToFile(const std::string& fullPath) const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    auto str = [&](const char* key, const std::string& value) {
        w.Key(key);
        w.String(value.c_str(), rapidjson::SizeType(value.size()));
    };
    w.StartObject();
    str("packageUrl", _packageUrl);
    str("remoteManifestUrl", _remoteManifestUrl);
    str("remoteVersionUrl", _remoteVersionUrl);
    str("version", _version);
    str("engineVersion", _engineVersion);
    w.Key("assets");
    w.StartObject();
    for (const auto& kv : _assets) {
        w.Key(kv.first.c_str(), rapidjson::SizeType(kv.first.size()));
        w.StartObject();
        str("md5", kv.second.md5);
        w.Key("compressed");
        w.Bool(kv.second.compressed);
        if (!kv.second.group.empty()) str("group", kv.second.group);
        if (kv.second.size >= 0) {
            w.Key("size");
            w.Int64(kv.second.size);
        }
        w.Key("downloadState");
        w.Int(int(kv.second.downloadState));
        w.EndObject();
    }
    w.EndObject();
    w.Key("searchPaths");
    w.StartArray();
    for (const std::string& p : _searchPaths) w.String(p.c_str(), rapidjson::SizeType(p.size()));
    w.EndArray();
    w.EndObject();
    std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(buffer.GetString(), std::streamsize(buffer.GetSize()));
    return bool(out);
}

} // namespace extension
} // namespace cocos2d
