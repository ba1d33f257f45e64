#include "jsb_lv_functions.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

#include "js_bindings_config.h"
#include "js_manual_conversions.h"
#include "platform/CCFileUtils.h"
#include "platform/lv_platform.h"

using lv::platform::MakeDirResult;

namespace {

// The error pair of the bindings: the location line, the message, the script
// error (unless one is pending). The location names this source file the way
// the game's tools know it.
#define LV_PRECONDITION(condition, cx, function, ...)                                                     \
    do {                                                                                                   \
        if (!(condition)) {                                                                                \
            cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", "Classes\\jsb_lv_functions",       \
                         __LINE__, function);                                                              \
            std::string msg_ = jsb_format(__VA_ARGS__);                                                    \
            cocos2d::logText(msg_);                                                                        \
            jsb_report_error(cx, msg_);                                                                    \
            return false;                                                                                  \
        }                                                                                                  \
    } while (0)

// The levels of a path: each runs up to and including the next separator;
// the text after the last separator is the last level when not empty.
std::vector<std::string> pathLevels(const std::string& path) {
    std::vector<std::string> levels;
    std::string cur;
    for (char c : path) {
        cur += c;
        if (c == '/') {
            levels.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) levels.push_back(cur);
    return levels;
}

} // namespace

bool createDirectoryChain(const std::string& rawPath) {
    // Game scripts written for Windows may separate with backslashes; on this
    // file system a backslash is an ordinary character, so it becomes a slash.
    std::string path = rawPath;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty()) return false;
    cocos2d::FileUtils* fu = cocos2d::FileUtils::getInstance();
    if (fu->isDirectoryExist(path)) return true;
    // Something that is not a directory is in the way.
    if (lv::platform::pathExists(path)) return lv::platform::isDirectory(path);
    std::string prefix;
    for (const std::string& level : pathLevels(path)) {
        prefix += level;
        if (fu->isDirectoryExist(prefix)) continue;
        if (lv::platform::makeDirectory(prefix) == MakeDirResult::Failed) return false;
    }
    return lv::platform::isDirectory(path);
}

std::string utf8ToCp1251(const std::string& text) {
    if (text.empty()) return std::string();
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == (iconv_t)-1) throw std::runtime_error("Error in open iconv");
    std::string out;
    // Every character takes at most one byte in the target.
    out.resize(text.size());
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = &out[0];
    size_t outLeft = out.size();
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    bool failed = r == (size_t)-1 || inLeft != 0;
    if (iconv_close(cd) != 0 && !failed) throw std::runtime_error("Error close iconv");
    if (failed) throw std::runtime_error("Error");
    out.resize(out.size() - outLeft);
    return out;
}

bool writeValueMapToFile(const cocos2d::ValueMap& map, const std::string& path) {
    // The file system here names files in UTF-8: the path goes as it is (a
    // Windows-1251 form would name another file).
    return cocos2d::FileUtils::getInstance()->writeToFile(map, path);
}

// script lv._createDirectory: (path: string) → boolean
bool JSB_lvCreateDirectory(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    LV_PRECONDITION(argc == 1, cx, "JSB_lvCreateDirectory", "Invalid number of arguments");
    std::string path;
    bool ok = jsval_to_string(cx, args[0], &path);
    LV_PRECONDITION(ok, cx, "JSB_lvCreateDirectory", "js_lv_createDirectory : Error processing arguments");
    args.rval().setBoolean(createDirectoryChain(path));
    return true;
}

// script lv._writeToFile: (map: object, path: string) → boolean
bool JSB_lvWriteToFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    LV_PRECONDITION(argc == 2, cx, "JSB_lvWriteToFile", "Invalid number of arguments");
    cocos2d::ValueMap map;
    std::string path;
    bool ok = jsval_to_ValueMap(cx, args[0], &map);
    if (ok || !JS_IsExceptionPending(cx)) {
        ok &= jsval_to_string(cx, args[1], &path);
    } else {
        // The path is converted all the same; the first failure's error stays.
        JS::AutoSaveExceptionState saved(cx);
        jsval_to_string(cx, args[1], &path);
        saved.restore();
    }
    LV_PRECONDITION(ok, cx, "JSB_lvWriteToFile", "js_lv_writeToFile : Error processing arguments");
    bool written = false;
    try {
        written = writeValueMapToFile(map, path);
    } catch (const std::exception& e) {
        LV_PRECONDITION(false, cx, "JSB_lvWriteToFile", "js_lv_writeToFile : %s", e.what());
    }
    args.rval().setBoolean(written);
    return true;
}

void register_lv_bindings(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject lvObj(cx, JS_NewPlainObject(cx));
    if (!lvObj) return;
    JS::RootedValue v(cx, JS::ObjectValue(*lvObj));
    if (!JS_SetProperty(cx, global, "lv", v)) return;
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineFunction(cx, lvObj, "_createDirectory", JSB_lvCreateDirectory, 1, attrs);
    JS_DefineFunction(cx, lvObj, "_writeToFile", JSB_lvWriteToFile, 2, attrs);
}
