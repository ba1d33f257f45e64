/*
 * Holds the start-up settings as one lazily made instance: getInstance builds it with defaults and
 * then lets readConfigFile overwrite what "config.json" supplies, and destroyInstance frees it so
 * that a later getInstance reads the file again. Each field of "init_cfg" is taken alone and only
 * when present with the expected JSON type, so one bad field keeps its default instead of voiding
 * the file. "simulator_screen_size" then fills the screen list, and the parsed document stays a
 * member for the instance's life.
 */
#include "AppConfig.h"

#include <stdexcept>
#include <rapidjson/error/en.h>

#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

namespace {

// Null before the first getInstance and again after destroyInstance.
AppConfig* s_appConfig = nullptr;

// A port from the file: an integer from 1 to 65535; anything else (0 or
// below, too large, not an integer) gives the default.
int32_t readPort(const rapidjson::Value& obj, const char* key, int32_t fallback, int32_t current) {
    // A missing key returns current, so the value already held stands; a present key that is not
    // an int (3.5, "6050", a number past int's range) gives fallback, and so do 0 and 70000, while
    // 6051 is kept.
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return current;
    if (!it->value.IsInt()) return fallback;
    int v = it->value.GetInt();
    return (v < 1 || v > 65535) ? fallback : int32_t(v);
}

// The text of a JSON string up to its first NUL.
std::string textOf(const rapidjson::Value& v) { return std::string(v.GetString()); }

} // namespace

AppConfig* AppConfig::getInstance() {
    if (!s_appConfig) {
        // The constructor sets every default first, so readConfigFile only has to overwrite what
        // the file names.
        s_appConfig = new AppConfig();
        s_appConfig->readConfigFile();
    }
    return s_appConfig;
}

void AppConfig::destroyInstance() {
    // Deleting null does nothing, so a second destroyInstance is harmless.
    delete s_appConfig;
    s_appConfig = nullptr;
}

AppConfig::AppConfig()
    : initialViewSize(960.0f, 640.0f),
      viewName(kDefaultViewName),
      entryFile(kDefaultEntryFile),
      landscape(true),
      windowTop(false),
      consolePort(kDefaultConsolePort),
      uploadPort(kDefaultUploadPort),
      debugPort(kDefaultDebugPort),
      debugAddress(kDefaultDebugAddress) {}

ScreenSizeEntry AppConfig::getScreenSize(int index) const {
    // Turned into size_t, -1 would become a huge index; it is refused here with this function's
    // name as the message.
    if (index < 0) throw std::out_of_range("AppConfig::getScreenSize");
    return screenSizes.at(size_t(index));
}

void AppConfig::readConfigFile() {
    cocos2d::FileUtils* fu = cocos2d::FileUtils::getInstance();
    std::string fullPath = fu->fullPathForFilename("config.json");
    std::string text = fullPath.empty() ? std::string() : fu->getStringFromFile(fullPath);
    // A missing file or an empty one keeps every default without a log line.
    if (text.empty()) return;

    document.Parse(text.c_str(), text.size());
    // A parse error is logged and the defaults stay.
    if (document.HasParseError()) {
        cocos2d::log("read json file %s failed because of %s", fullPath.c_str(),
                     rapidjson::GetParseError_En(document.GetParseError()));
        return;
    }
    // A top level that is not an object (an array, say) is ignored without a word.
    if (!document.IsObject()) return;

    auto cfg = document.FindMember("init_cfg");
    if (cfg != document.MemberEnd() && cfg->value.IsObject()) {
        const rapidjson::Value& init = cfg->value;
        auto w = init.FindMember("width");
        auto h = init.FindMember("height");
        // Both sizes, as whole non-negative numbers, or neither.
        if (w != init.MemberEnd() && h != init.MemberEnd() && w->value.IsUint() && h->value.IsUint()) {
            float width = float(w->value.GetUint());
            float height = float(h->value.GetUint());
            // Width always ends up the larger side whatever isLandscape says: 640 x 960 is stored
            // as 960 x 640.
            if (height > width) std::swap(width, height);
            initialViewSize = cocos2d::Size(width, height);
        }
        auto name = init.FindMember("name");
        if (name != init.MemberEnd() && name->value.IsString()) {
            viewName = textOf(name->value);
            // An empty name still counts as configured.
            viewNameConfigured = true;
        }
        auto land = init.FindMember("isLandscape");
        if (land != init.MemberEnd() && land->value.IsBool()) landscape = land->value.GetBool();
        auto entry = init.FindMember("entry");
        if (entry != init.MemberEnd() && entry->value.IsString()) entryFile = textOf(entry->value);
        consolePort = readPort(init, "consolePort", kDefaultConsolePort, consolePort);
        debugPort = readPort(init, "debugPort", kDefaultDebugPort, debugPort);
        uploadPort = readPort(init, "uploadPort", kDefaultUploadPort, uploadPort);
        auto top = init.FindMember("isWindowTop");
        if (top != init.MemberEnd() && top->value.IsBool()) windowTop = top->value.GetBool();
        auto addr = init.FindMember("debugAddress");
        // An empty address is skipped, so the loopback default stays.
        if (addr != init.MemberEnd() && addr->value.IsString() && addr->value.GetStringLength() > 0)
            debugAddress = textOf(addr->value);
        auto dev = init.FindMember("devRuntime");
        if (dev != init.MemberEnd() && dev->value.IsBool()) devRuntime = dev->value.GetBool();
        auto limit = init.FindMember("scriptTimeLimit");
        // IsNumber also accepts integers; 0 or a negative keeps the default of 0 (no limit).
        if (limit != init.MemberEnd() && limit->value.IsNumber() && limit->value.GetDouble() > 0)
            scriptTimeLimit = limit->value.GetDouble();
    }

    auto sizes = document.FindMember("simulator_screen_size");
    if (sizes != document.MemberEnd() && sizes->value.IsArray()) {
        // An entry lacking a string title or int width and height is skipped alone; the ones kept
        // keep the file's order.
        for (const rapidjson::Value& e : sizes->value.GetArray()) {
            if (!e.IsObject()) continue;
            auto t = e.FindMember("title");
            auto w = e.FindMember("width");
            auto h = e.FindMember("height");
            if (t == e.MemberEnd() || w == e.MemberEnd() || h == e.MemberEnd()) continue;
            if (!t->value.IsString() || !w->value.IsInt() || !h->value.IsInt()) continue;
            screenSizes.emplace_back(textOf(t->value), int32_t(w->value.GetInt()), int32_t(h->value.GetInt()));
        }
    }
}
