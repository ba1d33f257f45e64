/*
 * Resolves resource names to paths, reads and writes files, and writes values as XML property
 * lists, all through one shared instance. A relative name is first mapped through the lookup
 * dictionary, then tried under each search path and, within each, each resolution directory; the
 * first regular file found is cached by the name as given. The setters that change the search
 * paths, the resolution order or the lookup dictionary clear that cache, so a resolved path is not
 * reused after a change. Failure reports are filtered through a record of keys already reported,
 * and the start settings are kept process-wide so that a restart can bring them back.
 */
#include "platform/CCFileUtils.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include "base/CCConsole.h"

namespace cocos2d {

// The one shared instance; getInstance fills it, and destroyInstance and setDelegate replace it.
FileUtils* FileUtils::s_sharedFileUtils = nullptr;

// Created and initialised on the first call; after destroyInstance the next call builds a fresh
// object set up by init, not with the settings a game had changed.
FileUtils* FileUtils::getInstance() {
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new FileUtils();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

// The shared object is released, not deleted: whoever still holds a
// reference (a call in progress) keeps it alive until done.
void FileUtils::destroyInstance() {
    // The slot is emptied before the release, so it never points at an object that the release may
    // be tearing down.
    FileUtils* old = s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
    if (old) old->release();
}

void FileUtils::setDelegate(FileUtils* delegate) {
    // Passing the current object would retain it once and release it twice below, so that case
    // returns before touching the count.
    if (delegate == s_sharedFileUtils) return;
    if (delegate) delegate->retain();
    FileUtils* old = s_sharedFileUtils;
    s_sharedFileUtils = delegate;
    if (old) old->release();
    // The new object is held by the shared slot only.
    if (delegate) delegate->release();
}

FileUtils::FileUtils() : _popupNotify(true) {}

FileUtils::~FileUtils() {}

// A path the system can be given as it is: not empty and without an
// embedded NUL (which would silently cut it short).
static bool usablePath(const std::string& p) { return !p.empty() && p.find('\0') == std::string::npos; }

// Ensures a trailing slash so that a directory can be joined to a name; an empty string stays
// empty, which keeps "" meaning the plain directory in the resolution list.
static std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// The resource root is the working directory with a slash, or "./" when getcwd fails (for instance
// on a path longer than the buffer). Searching starts with that root alone and the plain
// resolution directory "" alone.
bool FileUtils::init() {
    char buf[4096];
    _defaultResRootPath = getcwd(buf, sizeof(buf)) ? withSlash(buf) : std::string("./");
    _searchPathArray.push_back(_defaultResRootPath);
    _searchResolutionsOrderArray.push_back("");
    return true;
}

void FileUtils::purgeCachedEntries() { _fullPathCache.clear(); }

// --- looking up

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::isFileExistInternal(const std::string& filePath) const {
    struct stat st;
    return usablePath(filePath) && stat(filePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExistInternal(const std::string& dirPath) const {
    struct stat st;
    return usablePath(dirPath) && stat(dirPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Lookup entries that are not strings are ignored, and unmapped names come back unchanged.
std::string FileUtils::getNewFilename(const std::string& filename) const {
    auto it = _filenameLookupDict.find(filename);
    if (it == _filenameLookupDict.end() || it->second.getType() != Value::Type::STRING) return filename;
    return it->second.asString();
}

std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                          const std::string& filename) const {
    // Only a regular file counts as found; a directory of that name gives "" and the search goes
    // on.
    std::string ret = withSlash(directory) + filename;
    return isFileExistInternal(ret) ? ret : std::string();
}

// The resolution directory goes between the name's own directory and its last part: search path
// "/g/", resolution "hd/" and name "img/a.png" give "/g/img/hd/a.png".
std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath) const {
    std::string file = filename;
    std::string filePath;
    size_t pos = filename.find_last_of('/');
    if (pos != std::string::npos) {
        filePath = filename.substr(0, pos + 1);
        file = filename.substr(pos + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + filePath + resolutionDirectory, file);
}

// An absolute name is returned without checking that it exists. The cache is keyed by the name
// before the lookup dictionary is applied and holds only hits, so a missing file is searched for
// again on every call.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (!usablePath(filename)) return "";
    if (isAbsolutePath(filename)) return filename;
    auto cached = _fullPathCache.find(filename);
    if (cached != _fullPathCache.end()) return cached->second;

    const std::string newFilename = getNewFilename(filename);
    // Search paths are the outer loop: every resolution directory of the first path is tried
    // before the second path is looked at.
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            std::string fullpath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullpath.empty()) {
                _fullPathCache[filename] = fullpath;
                return fullpath;
            }
        }
    }
    return "";
}

// What a path names when it is there but is no regular file (a directory, a
// FIFO, a device, a socket); null when it is a regular file or not there.
static const char* notRegularFile(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "not a regular file";
}

void FileUtils::reportMissingFile(const std::string& filename, const char* kind, const std::string& hint) const {
    if (!kind) kind = "file";
    // The kind and the name form the key, prefixed "?" so that a missing report and an unreadable
    // report of the same file are tracked apart.
    const std::string key = std::string("?") + kind + '\n' + filename;
    // A line with a hint is said once of its own, and stands for the plain
    // line the same failure then makes further in.
    if (!_reportedFiles.first(hint.empty() ? key : key + '\n' + hint)) return;
    if (!hint.empty()) _reportedFiles.first(key);
    const std::string tail = hint.empty() ? std::string() : "; " + hint;
    // A name that is there as something other than a file is said to be so:
    // "not found" would send the developer looking for what is in plain view.
    if (usablePath(filename)) {
        // The candidates are the paths fullPathForFilename tries, in the same order, so the entry
        // named is the one that blocked the lookup.
        std::vector<std::string> candidates;
        if (isAbsolutePath(filename)) {
            candidates.push_back(filename);
        } else {
            const std::string newFilename = getNewFilename(filename);
            std::string dir, file = newFilename;
            size_t pos = newFilename.find_last_of('/');
            if (pos != std::string::npos) {
                dir = newFilename.substr(0, pos + 1);
                file = newFilename.substr(pos + 1);
            }
            for (const auto& searchPath : _searchPathArray)
                for (const auto& resolution : _searchResolutionsOrderArray)
                    candidates.push_back(withSlash(searchPath + dir + resolution) + file);
        }
        for (const std::string& path : candidates) {
            if (const char* what = notRegularFile(path)) {
                // For an absolute name the candidate is the name itself, so the path is not
                // repeated in brackets.
                if (path == filename)
                    log("%s \"%s\" is not a regular file (%s)%s", kind, filename.c_str(), what, tail.c_str());
                else
                    log("%s \"%s\" (%s) is not a regular file (%s)%s", kind, filename.c_str(), path.c_str(), what,
                        tail.c_str());
                // Only the first non-file candidate is named, and the list of directories searched
                // is then left out.
                return;
            }
        }
    }
    // With nothing in the way, the line says why nothing was found: the name cannot be used, the
    // absolute path is absent, or which directories were tried.
    std::string where;
    if (!usablePath(filename)) {
        where = "not a usable path";
    } else if (isAbsolutePath(filename)) {
        where = "no such file";
    } else {
        where = "searched ";
        // An empty search path, which a resource root set to "" leaves behind, is shown as "./" so
        // that it reads as the working directory.
        for (size_t i = 0; i < _searchPathArray.size(); ++i) {
            if (i) where += ", ";
            where += _searchPathArray[i].empty() ? std::string("./") : _searchPathArray[i];
        }
        if (_searchPathArray.empty()) where += "no directory";
    }
    log("%s \"%s\" not found (%s)%s", kind, filename.c_str(), where.c_str(), tail.c_str());
}

void FileUtils::reportUnreadableFile(const std::string& filename, const std::string& fullPath, const char* kind,
                                     const char* why) const {
    if (!kind) kind = "file";
    // Keyed by kind and name only, with prefix "!": a later failure of the same file with another
    // reason or full path is not logged.
    if (!_reportedFiles.first(std::string("!") + kind + '\n' + filename)) return;
    // The full path is added in brackets only when it tells more than the name given.
    if (fullPath.empty() || fullPath == filename)
        log("%s \"%s\" %s", kind, filename.c_str(), why ? why : "cannot be read");
    else
        log("%s \"%s\" (%s) %s", kind, filename.c_str(), fullPath.c_str(), why ? why : "cannot be read");
}

// Neither existence nor the search paths are checked: the mapped name is joined to the directory
// of relativeFile, so ("b.png", "ui/a.plist") gives "ui/b.png", and a relativeFile with no slash
// gives the bare name. An absolute filename skips the lookup dictionary.
std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) {
    if (isAbsolutePath(filename)) return filename;
    size_t pos = relativeFile.find_last_of('/');
    return (pos == std::string::npos ? std::string() : relativeFile.substr(0, pos + 1)) + getNewFilename(filename);
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& filenameLookupDict) {
    // The cached paths were found under the old mapped names, so they are dropped first.
    _fullPathCache.clear();
    _filenameLookupDict = filenameLookupDict;
}

// Each entry gains a trailing slash and duplicates are then dropped, so "hd" and "hd/" count once;
// {"hd", "sd"} becomes {"hd/", "sd/", ""}, while a "" in the list keeps its place.
void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    _fullPathCache.clear();
    _searchResolutionsOrderArray.clear();
    bool hasEmpty = false;
    for (const auto& r : searchResolutionsOrder) {
        if (r.empty()) hasEmpty = true;
        std::string dir = withSlash(r);
        if (std::find(_searchResolutionsOrderArray.begin(), _searchResolutionsOrderArray.end(), dir) ==
            _searchResolutionsOrderArray.end())
            _searchResolutionsOrderArray.push_back(dir);
    }
    // The plain directory is always searched, last unless given.
    if (!hasEmpty) _searchResolutionsOrderArray.push_back("");
}

// The cache is cleared even when the entry is already present and nothing changes.
void FileUtils::addSearchResolutionsOrder(const std::string& order, const bool front) {
    _fullPathCache.clear();
    std::string dir = withSlash(order);
    if (std::find(_searchResolutionsOrderArray.begin(), _searchResolutionsOrderArray.end(), dir) !=
        _searchResolutionsOrderArray.end())
        return;
    // Appended entries come after any "" already listed, so they are tried only when the file is
    // not in the plain directory of that search path.
    if (front)
        _searchResolutionsOrderArray.insert(_searchResolutionsOrderArray.begin(), dir);
    else
        _searchResolutionsOrderArray.push_back(dir);
}

// Relative entries are joined to the resource root: with root "/g/", {"a", "/x"} gives {"/g/a/",
// "/x/", "/g/"}. Duplicates are kept, and an entry equal to the root keeps the root at that
// position instead of at the end.
void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    _fullPathCache.clear();
    _searchPathArray.clear();
    bool hasRoot = false;
    for (const auto& p : searchPaths) {
        std::string path = isAbsolutePath(p) ? withSlash(p) : withSlash(_defaultResRootPath + p);
        if (path == _defaultResRootPath) hasRoot = true;
        _searchPathArray.push_back(path);
    }
    // The resource root is searched after the paths given.
    if (!hasRoot) _searchPathArray.push_back(_defaultResRootPath);
}

// A path already listed is left alone when added at the back and moved when front is set; the
// cache is cleared only when the list changes.
void FileUtils::addSearchPath(const std::string& searchpath, const bool front) {
    std::string path = isAbsolutePath(searchpath) ? withSlash(searchpath) : withSlash(_defaultResRootPath + searchpath);
    auto it = std::find(_searchPathArray.begin(), _searchPathArray.end(), path);
    if (it != _searchPathArray.end()) {
        if (!front) return;
        _searchPathArray.erase(it);
    }
    _fullPathCache.clear();
    if (front) {
        _searchPathArray.insert(_searchPathArray.begin(), path);
    } else {
        // Before the resource root, which stays the last place searched.
        auto root = std::find(_searchPathArray.begin(), _searchPathArray.end(), _defaultResRootPath);
        // When the root is not in the list, find gives end() and the path is appended.
        _searchPathArray.insert(root, path);
    }
}

// Search-path entries equal to the old root are renamed in place; paths joined to the old root
// earlier keep its prefix, because they are stored joined. The new root is appended when no entry
// matched the old one.
void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::string root = withSlash(path);
    if (root == _defaultResRootPath) return;
    _fullPathCache.clear();
    for (auto& p : _searchPathArray)
        if (p == _defaultResRootPath) p = root;
    _defaultResRootPath = root;
    if (std::find(_searchPathArray.begin(), _searchPathArray.end(), root) == _searchPathArray.end())
        _searchPathArray.push_back(root);
}

// --- reading

unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode, ssize_t* size) {
    // Zeroed first, so a caller sees 0 on every failure path.
    if (size) *size = 0;
    if (filename.empty()) return nullptr;
    std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) return nullptr;
    // The mode argument is not used: the file is always opened in binary.
    FILE* fp = fopen(fullPath.c_str(), "rb");
    if (!fp) return nullptr;
    unsigned char* buffer = nullptr;
    struct stat st;
    // The size comes from the opened file, and anything but a regular file (a FIFO, a directory)
    // yields null.
    if (fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode)) {
        size_t length = size_t(st.st_size);
        // An empty file still gets a one-byte buffer, so success with size 0 is told apart from
        // failure by the non-null result.
        buffer = static_cast<unsigned char*>(malloc(length ? length : 1));
        if (buffer) {
            size_t readSize = fread(buffer, 1, length, fp);
            // A short read, for example from a file that shrank after fstat, discards the buffer
            // and returns null.
            if (readSize != length) {
                free(buffer);
                buffer = nullptr;
            } else if (size) {
                *size = ssize_t(length);
            }
        }
    }
    fclose(fp);
    return buffer;
}

Data FileUtils::getDataFromFile(const std::string& filename) {
    Data d;
    ssize_t size = 0;
    unsigned char* bytes = getFileData(filename, "rb", &size);
    // An empty file gives a buffer of size 0, freed here, so it yields the same null Data as a
    // missing file.
    if (bytes && size > 0)
        d.fastSet(bytes, size);
    else
        free(bytes);
    return d;
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    Data d = getDataFromFile(filename);
    if (d.isNull()) return "";
    // The length comes from the Data, so bytes after an embedded NUL are kept.
    return std::string(reinterpret_cast<const char*>(d.getBytes()), size_t(d.getSize()));
}

// --- writable path

std::string FileUtils::getWritablePath() const {
    // Nothing is cached: the path is worked out on every call. A set path wins, then
    // LV_WRITABLE_PATH, then an absolute XDG_DATA_HOME plus "lumiverk", then HOME (or /tmp) plus
    // "/.local/share/lumiverk"; HOME=/home/u gives "/home/u/.local/share/lumiverk/".
    std::string path = _writablePath;
    if (path.empty()) {
        const char* env = getenv("LV_WRITABLE_PATH");
        if (env && *env) {
            path = env;
        } else {
            const char* xdg = getenv("XDG_DATA_HOME");
            // A relative XDG_DATA_HOME is ignored and HOME is used instead.
            if (xdg && *xdg && xdg[0] == '/') {
                path = withSlash(xdg) + "lumiverk";
            } else {
                const char* home = getenv("HOME");
                path = std::string(home && *home ? home : "/tmp") + "/.local/share/lumiverk";
            }
        }
    }
    path = withSlash(path);
    // The getter is const but may create the directory, hence the cast.
    if (!isDirectoryExistInternal(path)) const_cast<FileUtils*>(this)->createDirectory(path);
    return path;
}

// An empty path stays empty, which sends the next getWritablePath back to the environment.
void FileUtils::setWritablePath(const std::string& writablePath) { _writablePath = withSlash(writablePath); }

bool FileUtils::s_startSettingsKept = false;
FileUtils::Settings FileUtils::s_startSettings;

// A second call overwrites what the first one kept.
void FileUtils::rememberStartSettings() {
    s_startSettings = Settings{_filenameLookupDict, _searchResolutionsOrderArray, _searchPathArray, _defaultResRootPath,
                              _writablePath, _popupNotify};
    s_startSettingsKept = true;
}

void FileUtils::restoreStartSettings() {
    // The next game hears of the files it lacks as at a first start.
    _reportedFiles.forget();
    // Forgetting the reports comes before this check, so it happens even when nothing was
    // remembered.
    if (!s_startSettingsKept) return;
    // The cached paths belong to the settings being replaced, so they go with them.
    _fullPathCache.clear();
    _filenameLookupDict = s_startSettings.filenameLookupDict;
    _searchResolutionsOrderArray = s_startSettings.searchResolutionsOrder;
    _searchPathArray = s_startSettings.searchPaths;
    _defaultResRootPath = s_startSettings.defaultResRootPath;
    _writablePath = s_startSettings.writablePath;
    _popupNotify = s_startSettings.popupNotify;
}

// --- writing

static bool writeBytes(const std::string& fullPath, const void* bytes, size_t size) {
    // "wb" creates or truncates the file, so a size of 0 leaves an empty file.
    if (!usablePath(fullPath)) return false;
    FILE* fp = fopen(fullPath.c_str(), "wb");
    if (!fp) return false;
    bool ok = size == 0 || fwrite(bytes, 1, size, fp) == size;
    // Buffered bytes may only reach the disk at fclose, so a failing close counts as a failed
    // write.
    if (fclose(fp) != 0) ok = false;
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath) {
    return writeBytes(fullPath, dataStr.data(), dataStr.size());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
    // A null Data writes an empty file.
    return writeBytes(fullPath, data.getBytes(), data.isNull() ? 0 : size_t(data.getSize()));
}

// Only element text is written, so the characters escaped are &, < and >; quotes are left as they
// are.
static std::string xmlEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Fifteen significant digits are tried first and kept when they read back to the same double, so
// 0.1 gives "0.1"; otherwise seventeen are used, which round-trip any double, so 1.0/3 gives
// "0.33333333333333331".
static std::string realText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "+infinity" : "-infinity";
    char buf[40];
    snprintf(buf, sizeof(buf), "%.15g", d);
    if (strtod(buf, nullptr) != d) snprintf(buf, sizeof(buf), "%.17g", d);
    return buf;
}

static void plistValue(std::ostringstream& out, const Value& v, int depth);

// Entries whose value is null are left out and the rest are sorted by key text; int keys are
// sorted as text too, so 10 comes before 2.
template <class M, class KeyText>
static void plistDict(std::ostringstream& out, const M& map, int depth, KeyText keyText) {
    std::string pad(size_t(depth), '\t');
    std::vector<std::pair<std::string, const Value*>> entries;
    for (const auto& kv : map)
        if (!kv.second.isNull()) entries.emplace_back(keyText(kv.first), &kv.second);
    // A map with no entries left after that filter is written as <dict/>.
    if (entries.empty()) {
        out << pad << "<dict/>\n";
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const std::pair<std::string, const Value*>& a, const std::pair<std::string, const Value*>& b) {
                  return a.first < b.first;
              });
    out << pad << "<dict>\n";
    for (auto& e : entries) {
        out << pad << "\t<key>" << xmlEscape(e.first) << "</key>\n";
        plistValue(out, *e.second, depth + 1);
    }
    out << pad << "</dict>\n";
}

static void plistValue(std::ostringstream& out, const Value& v, int depth) {
    // depth is the number of tabs written before each tag.
    std::string pad(size_t(depth), '\t');
    switch (v.getType()) {
    // A NONE value writes nothing, so a NONE element inside an array leaves no line.
    case Value::Type::NONE: break;
    // BYTE is written as an integer, its number read through asInt.
    case Value::Type::BYTE:
    case Value::Type::INTEGER: out << pad << "<integer>" << v.asInt() << "</integer>\n"; break;
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE: out << pad << "<real>" << realText(v.asDouble()) << "</real>\n"; break;
    case Value::Type::BOOLEAN: out << pad << (v.asBool() ? "<true/>" : "<false/>") << "\n"; break;
    case Value::Type::STRING: out << pad << "<string>" << xmlEscape(v.asString()) << "</string>\n"; break;
    case Value::Type::VECTOR: {
        const ValueVector& vec = v.asValueVector();
        bool any = false;
        // An array with no non-null element, an empty one included, is written as <array/>.
        for (const Value& e : vec) any = any || !e.isNull();
        if (!any) {
            out << pad << "<array/>\n";
            break;
        }
        out << pad << "<array>\n";
        for (const Value& e : vec) plistValue(out, e, depth + 1);
        out << pad << "</array>\n";
        break;
    }
    case Value::Type::MAP:
        plistDict(out, v.asValueMap(), depth, [](const std::string& k) { return k; });
        break;
    case Value::Type::INT_KEY_MAP:
        plistDict(out, v.asIntKeyMap(), depth, [](int k) { return std::to_string(k); });
        break;
    }
}

std::string FileUtils::getPlistText(const Value& root) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
    // A NONE root becomes an empty dictionary; any other root, a vector included, is written as it
    // is.
    if (root.getType() == Value::Type::NONE)
        out << "<dict/>\n";
    else
        plistValue(out, root, 0);
    out << "</plist>\n";
    return out.str();
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) {
    ValueMap copy(dict);
    return writeStringToFile(getPlistText(Value(std::move(copy))), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) {
    return writeStringToFile(getPlistText(Value(vecData)), fullPath);
}

// --- files and directories

bool FileUtils::isFileExist(const std::string& filename) const {
    // An absolute name must be a regular file; a relative one goes through the search and so also
    // fills the path cache.
    if (isAbsolutePath(filename)) return isFileExistInternal(filename);
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return isDirectoryExistInternal(dirPath);
    // The lookup dictionary is not applied here, and the resolution directory goes after the whole
    // name: "/g/" + "ui" + "/" + "hd/" gives "/g/ui/hd/".
    for (const auto& searchPath : _searchPathArray)
        for (const auto& resolution : _searchResolutionsOrderArray)
            if (isDirectoryExistInternal(searchPath + dirPath + "/" + resolution)) return true;
    return false;
}

// Walks the path one component at a time, making each missing one with mode 0755; a relative path
// starts from the working directory. For "a/b" it makes "a", then "a/b".
bool FileUtils::createDirectory(const std::string& path) {
    if (!usablePath(path)) return false;
    if (isDirectoryExistInternal(path)) return true;
    std::string current;
    size_t start = 0;
    if (path[0] == '/') {
        current = "/";
        start = 1;
    }
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts, from doubled or trailing slashes, are skipped.
        if (!part.empty()) {
            current += part;
            if (!isDirectoryExistInternal(current)) {
                // EEXIST is tolerated in case something else made the entry meanwhile; the check
                // after it fails if what exists there is not a directory.
                if (mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
                if (!isDirectoryExistInternal(current)) return false;
            }
            current += '/';
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return isDirectoryExistInternal(path);
}

// remove deletes a file or an empty directory; with FTW_DEPTH the children are visited first, so
// each directory is empty when its turn comes.
static int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

bool FileUtils::removeDirectory(const std::string& path) {
    // The walk stops at the first entry that cannot be removed, and what was removed before stays
    // removed; 64 caps the directory handles nftw keeps open.
    if (!usablePath(path) || !isDirectoryExistInternal(path)) return false;
    // Depth first, without following symbolic links out of the tree.
    return nftw(path.c_str(), removeEntry, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

bool FileUtils::removeFile(const std::string& path) {
    if (!usablePath(path)) return false;
    // unlink does not remove directories; removeDirectory is for those.
    return ::unlink(path.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) {
    if (!usablePath(oldfullpath) || !usablePath(newfullpath)) return false;
    return ::rename(oldfullpath.c_str(), newfullpath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
    // An empty directory gives bare names, taken from the working directory.
    std::string dir = withSlash(path);
    return renameFile(dir + oldname, dir + name);
}

// A relative name is found through the search paths; any entry that stat accepts reports its
// st_size, a directory included, and -1 means unusable or not found.
long FileUtils::getFileSize(const std::string& filepath) {
    if (!usablePath(filepath)) return -1;
    std::string fullpath = isAbsolutePath(filepath) ? filepath : fullPathForFilename(filepath);
    struct stat st;
    if (fullpath.empty() || stat(fullpath.c_str(), &st) != 0) return -1;
    return long(st.st_size);
}

// The extension starts at the last dot after the last slash and is lowercased with its dot:
// "a/B.PNG" gives ".png", "x.tar.gz" gives ".gz", and "dir.v/file" gives "".
std::string FileUtils::getFileExtension(const std::string& filePath) const {
    size_t slash = filePath.find_last_of('/');
    size_t dot = filePath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = filePath.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(tolower(c)); });
    return ext;
}

} // namespace cocos2d
