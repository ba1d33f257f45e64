#pragma once
// The reader of "config.json": the program's start-up settings, each with a
// default so that the program runs without the file.
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include "math/CCGeometry.h"

// One named screen size of the simulator's list.
struct ScreenSizeEntry {
    std::string title;
    int32_t width;
    int32_t height;
    ScreenSizeEntry(const std::string& t, int32_t w, int32_t h) : title(t), width(w), height(h) {}
};

class AppConfig {
public:
    // The instance, made and filled from "config.json" on first use.
    static AppConfig* getInstance();
    static void destroyInstance();

    cocos2d::Size getInitialViewSize() const { return initialViewSize; }
    std::string getViewName() const { return viewName; }
    // True when "config.json" names the view (the game's name).
    bool isViewNameConfigured() const { return viewNameConfigured; }
    std::string getEntryFile() const { return entryFile; }
    bool isLandscape() const { return landscape; }
    bool isWindowTop() const { return windowTop; }
    int32_t getConsolePort() const { return consolePort; }
    int32_t getUploadPort() const { return uploadPort; }
    int32_t getDebugPort() const { return debugPort; }
    // The address the development servers listen on (loopback unless the
    // file names another).
    std::string getDebugAddress() const { return debugAddress; }
    // True when the file asks for the development runtime (init_cfg.devRuntime).
    bool isDevRuntime() const { return devRuntime; }
    // The longest one call into script may run, in seconds
    // (init_cfg.scriptTimeLimit; 0, the default, is no limit).
    double getScriptTimeLimit() const { return scriptTimeLimit; }
    int getScreenSizeCount() const { return int(screenSizes.size()); }
    // Throws std::out_of_range for an index outside the list.
    ScreenSizeEntry getScreenSize(int index) const;

    static constexpr const char* kDefaultViewName = "VurivIdudadirud";
    static constexpr const char* kDefaultEntryFile = "main.js";
    static constexpr const char* kDefaultDebugAddress = "127.0.0.1";
    static constexpr int32_t kDefaultConsolePort = 6050;
    static constexpr int32_t kDefaultUploadPort = 6060;
    static constexpr int32_t kDefaultDebugPort = 5086;

private:
    AppConfig();
    void readConfigFile();

    std::vector<ScreenSizeEntry> screenSizes;
    cocos2d::Size initialViewSize;
    std::string viewName;
    bool viewNameConfigured = false;
    std::string entryFile;
    bool landscape;
    bool windowTop;
    int32_t consolePort;
    int32_t uploadPort;
    int32_t debugPort;
    std::string debugAddress;
    bool devRuntime = false;
    double scriptTimeLimit = 0;
    rapidjson::Document document;
};
