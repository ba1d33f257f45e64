#pragma once
// File access with search paths, a full-path cache and a writable directory.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "base/CCData.h"
#include "base/CCValue.h"
#include "base/CCRef.h"
#include "base/lv_reported_once.h"

namespace cocos2d {

// An engine object like the others, so that scripts can hold it.
class FileUtils : public Ref {
public:
    static FileUtils* getInstance();
    static void destroyInstance();
    // Installs another implementation (deleting the current one).
    static void setDelegate(FileUtils* delegate);

    virtual ~FileUtils();

    // Drops the cached full paths.
    virtual void purgeCachedEntries();

    // --- reading
    virtual std::string getStringFromFile(const std::string& filename);
    virtual Data getDataFromFile(const std::string& filename);
    // The file's bytes in a malloc'd buffer (freed by the caller); null on
    // failure. mode is kept for compatibility ("rb", "r").
    virtual unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size);

    // --- looking up
    // The path of an existing file: an absolute path as it is; otherwise the
    // first match of search path x resolution directory x lookup name, the
    // default resource root path being searched last. "" when none exists.
    virtual std::string fullPathForFilename(const std::string& filename) const;
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);
    // A resource the game asked for that cannot be used, named in the log
    // once per kind and path (a game that asks every frame does not flood
    // it): not found, with the directories searched; or found and unreadable
    // (`why`: "cannot be decoded", ...). kind is what the file was to be
    // ("image", "font", ...). `hint` (a way to get what the game meant)
    // goes at the end of the line, after "; ".
    void reportMissingFile(const std::string& filename, const char* kind, const std::string& hint = "") const;
    void reportUnreadableFile(const std::string& filename, const std::string& fullPath, const char* kind,
                              const char* why) const;
    // Reads a property list whose "filenames" dictionary maps names to the names looked up.
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    virtual void setFilenameLookupDictionary(const ValueMap& filenameLookupDict);
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const std::string& order, const bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const { return _searchResolutionsOrderArray; }
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual void addSearchPath(const std::string& path, const bool front = false);
    virtual const std::vector<std::string>& getSearchPaths() const { return _searchPathArray; }
    // The directory searched after the search paths (the working directory by default).
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _defaultResRootPath; }

    // --- writable directory (ends with '/', created on demand)
    virtual std::string getWritablePath() const;
    virtual void setWritablePath(const std::string& writablePath);

    // --- writing
    virtual bool writeStringToFile(const std::string& dataStr, const std::string& fullPath);
    virtual bool writeDataToFile(const Data& data, const std::string& fullPath);
    // Writes the map as an XML property list.
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath);
    virtual bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) { return writeToFile(dict, fullPath); }
    virtual bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath);
    // The XML property list text of a value (a dictionary at the top).
    static std::string getPlistText(const Value& root);

    // --- property lists (XML)
    virtual ValueMap getValueMapFromFile(const std::string& filename);
    virtual ValueMap getValueMapFromData(const char* filedata, int filesize);
    virtual ValueVector getValueVectorFromFile(const std::string& filename);

    // --- files and directories
    virtual bool isFileExist(const std::string& filename) const;
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& dirPath) const;
    // Creates the directory and every missing parent.
    virtual bool createDirectory(const std::string& dirPath);
    // Removes the directory with everything in it.
    virtual bool removeDirectory(const std::string& dirPath);
    virtual bool removeFile(const std::string& filepath);
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
    virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath);
    // Size in bytes, -1 when the file does not exist.
    virtual long getFileSize(const std::string& filepath);
    virtual std::string getFileExtension(const std::string& filePath) const;

    void setPopupNotify(bool notify) { _popupNotify = notify; }
    bool isPopupNotify() const { return _popupNotify; }

    // The settings a game can change (search paths, resolution order, the
    // lookup dictionary, the resource root, the writable path, pop-up
    // notices) as every game starts with them: the program remembers them
    // once, before its first game runs, and a restart restores them (a
    // restore before any remember changes nothing). They stay with the
    // process, whatever object a game puts in place with setDelegate.
    void rememberStartSettings();
    void restoreStartSettings();

    const std::unordered_map<std::string, std::string>& getFullPathCache() const { return _fullPathCache; }

protected:
    FileUtils();
    virtual bool init();
    virtual std::string getNewFilename(const std::string& filename) const;
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath) const;
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& filename) const;
    virtual bool isFileExistInternal(const std::string& filePath) const;
    virtual bool isDirectoryExistInternal(const std::string& dirPath) const;

    ValueMap _filenameLookupDict;
    std::vector<std::string> _searchResolutionsOrderArray;
    std::vector<std::string> _searchPathArray;
    std::string _defaultResRootPath;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    mutable ReportedOnce _reportedFiles{"(too many missing or unreadable files: the rest are not named)"};
    std::string _writablePath;
    bool _popupNotify;

    struct Settings {
        ValueMap filenameLookupDict;
        std::vector<std::string> searchResolutionsOrder;
        std::vector<std::string> searchPaths;
        std::string defaultResRootPath;
        std::string writablePath;
        bool popupNotify = true;
    };
    // Process-wide: they hold for a FileUtils set in place of this one too.
    static bool s_startSettingsKept;
    static Settings s_startSettings;

    static FileUtils* s_sharedFileUtils;
};

} // namespace cocos2d
