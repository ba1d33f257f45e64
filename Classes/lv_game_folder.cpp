#include "lv_game_folder.h"

#include <cstdlib>

#include "AppConfig.h"
#include "ScriptingCore.h"
#include "platform/CCFileUtils.h"

namespace lv {

bool scriptFileExists(const std::string& path) {
    cocos2d::FileUtils* fu = cocos2d::FileUtils::getInstance();
    if (fu->isFileExist(removeFileExtension(path) + ".jsc")) return true;
    return !fu->fullPathForFilename(path).empty();
}

std::string scriptPathForMessage(const std::string& path) {
    cocos2d::FileUtils* fu = cocos2d::FileUtils::getInstance();
    if (fu->isAbsolutePath(path)) return path;
    return fu->getDefaultResourceRootPath() + path;
}

std::string gameDataName(const std::string& gameFolder, const std::string& configuredName) {
    std::string name = configuredName;
    if (name.empty()) {
        std::string folder = gameFolder;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        size_t slash = folder.find_last_of('/');
        name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    }
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    // Never a hidden directory, nor the data directory itself or its parent.
    if (!name.empty() && name[0] == '.') name[0] = '_';
    if (name.empty()) name = "game";
    return name;
}

std::string chooseGameWritablePath(const std::string& gameFolder) {
    cocos2d::FileUtils* fu = cocos2d::FileUtils::getInstance();
    // Without an explicit path the engine answers LV_WRITABLE_PATH, else the
    // program's directory in the user's data directory.
    fu->setWritablePath("");
    const char* env = getenv("LV_WRITABLE_PATH");
    if (env && *env) return fu->getWritablePath();
    AppConfig* config = AppConfig::getInstance();
    std::string name = gameDataName(gameFolder, config->isViewNameConfigured() ? config->getViewName() : "");
    // Each game gets a directory of its own in the program's.
    fu->setWritablePath(fu->getWritablePath() + name + "/");
    return fu->getWritablePath();
}

} // namespace lv
