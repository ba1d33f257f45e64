// Generated natives of the platform services: cc.FileUtils (paths, reading,
// writing and property lists on the real file system) and cc.GLView (the
// game window's design resolution, frame and viewport).
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"

using namespace cocos2d;
using jsb::Defaults;
using jsb::Method;
using jsb::sel;
using jsb::Static;

namespace {
// Defaults<&FileUtils::addSearchPath, AtTheEnd> and
// Defaults<&FileUtils::addSearchResolutionsOrder, AtTheEnd> both name this value, so each of them
// receives false as its trailing argument when the script call leaves that argument out. The
// anonymous namespace keeps AtTheEnd local to this file.
LV_DEFAULTS(AtTheEnd, false)
}

// --- cc.FileUtils (the natives that write, create, rename or remove take
// their paths whole: a path with U+0000 fails like a failed conversion)

LV_NATIVE(js_cocos2dx_FileUtils_getInstance, Static<&FileUtils::getInstance>)
LV_NATIVE(js_cocos2dx_FileUtils_setDelegate, Static<&FileUtils::setDelegate>)
LV_NATIVE(js_cocos2dx_FileUtils_purgeCachedEntries, Method<&FileUtils::purgeCachedEntries>)
LV_NATIVE(js_cocos2dx_FileUtils_fullPathForFilename, Method<&FileUtils::fullPathForFilename>)
LV_NATIVE(js_cocos2dx_FileUtils_fullPathFromRelativeFile, Method<&FileUtils::fullPathFromRelativeFile>)
LV_NATIVE(js_cocos2dx_FileUtils_loadFilenameLookupDictionaryFromFile,
          Method<&FileUtils::loadFilenameLookupDictionaryFromFile>)
LV_NATIVE(js_cocos2dx_FileUtils_getSearchPaths, Method<&FileUtils::getSearchPaths>)
LV_NATIVE(js_cocos2dx_FileUtils_setSearchPaths, Method<&FileUtils::setSearchPaths>)
LV_NATIVE(js_cocos2dx_FileUtils_addSearchPath, Defaults<&FileUtils::addSearchPath, AtTheEnd>)
LV_NATIVE(js_cocos2dx_FileUtils_getSearchResolutionsOrder, Method<&FileUtils::getSearchResolutionsOrder>)
LV_NATIVE(js_cocos2dx_FileUtils_setSearchResolutionsOrder, Method<&FileUtils::setSearchResolutionsOrder>)
LV_NATIVE(js_cocos2dx_FileUtils_addSearchResolutionsOrder, Defaults<&FileUtils::addSearchResolutionsOrder, AtTheEnd>)
LV_NATIVE(js_cocos2dx_FileUtils_setDefaultResourceRootPath, Method<&FileUtils::setDefaultResourceRootPath>)
LV_NATIVE(js_cocos2dx_FileUtils_getWritablePath, Method<&FileUtils::getWritablePath>)
LV_NATIVE(js_cocos2dx_FileUtils_setWritablePath, Method<&FileUtils::setWritablePath>)
LV_NATIVE(js_cocos2dx_FileUtils_isPopupNotify, Method<&FileUtils::isPopupNotify>)
LV_NATIVE(js_cocos2dx_FileUtils_setPopupNotify, Method<&FileUtils::setPopupNotify>)
LV_NATIVE(js_cocos2dx_FileUtils_getStringFromFile, Method<&FileUtils::getStringFromFile>)
LV_NATIVE(js_cocos2dx_FileUtils_getValueMapFromFile, Method<&FileUtils::getValueMapFromFile>)
LV_NATIVE(js_cocos2dx_FileUtils_getValueVectorFromFile, Method<&FileUtils::getValueVectorFromFile>)
LV_NATIVE_PATHS(js_cocos2dx_FileUtils_writeToFile, Method<&FileUtils::writeToFile>)
LV_NATIVE(js_cocos2dx_FileUtils_isFileExist, Method<&FileUtils::isFileExist>)
LV_NATIVE(js_cocos2dx_FileUtils_isAbsolutePath, Method<&FileUtils::isAbsolutePath>)
LV_NATIVE(js_cocos2dx_FileUtils_isDirectoryExist, Method<&FileUtils::isDirectoryExist>)
LV_NATIVE_PATHS(js_cocos2dx_FileUtils_createDirectory, Method<&FileUtils::createDirectory>)
LV_NATIVE_PATHS(js_cocos2dx_FileUtils_removeDirectory, Method<&FileUtils::removeDirectory>)
LV_NATIVE_PATHS(js_cocos2dx_FileUtils_removeFile, Method<&FileUtils::removeFile>)
LV_NATIVE_PATHS(js_cocos2dx_FileUtils_renameFile,
          Method<sel<bool(const std::string&, const std::string&, const std::string&)>(&FileUtils::renameFile)>)
LV_NATIVE(js_cocos2dx_FileUtils_getFileSize, Method<&FileUtils::getFileSize>)

// The engine reads `size` bytes of the text: a size outside 0..the text's
// UTF-8 length would make it read past it, so it is refused like a failed
// conversion.
// script: (data: string, size: integer) → object
bool js_cocos2dx_FileUtils_getValueMapFromData(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The same site is passed to Call, wrong_count and error_processing, so every failure path
    // reports this native's name, file and line. Being static constexpr, it is fixed at compile
    // time rather than built on each call.
    static constexpr jsb::Site site{"js_cocos2dx_FileUtils_getValueMapFromData", __FILE__, __LINE__};
    // Call wraps the raw context, argument count and value array; the arguments are then read
    // through c.args.
    jsb::Call c(cx, argc, vp, site);
    FileUtils* self = nullptr;
    // The receiver is resolved before the argument count or any argument is checked. If that
    // fails, the native returns false at once and no conversion runs.
    if (!c.receiver(&self)) return false;
    // Exactly two arguments are required: size has no default, so a one-argument call is refused
    // here.
    if (argc != 2) return jsb::wrong_count(cx, site, argc, 2);
    // Holds the converted text. The range check below reads its size, and the engine call reads
    // its pointer through Arg::get.
    jsb::Arg<const char*>::Storage text;
    // Starts at 0 so size holds a defined value even if its conversion fails; that value is never
    // used, because ok is then false.
    jsb::Arg<int>::Storage size = 0;
    // Each conversion result is compared with Conv::Ok, and both results are folded into the
    // single ok flag.
    bool ok = jsb::Arg<const char*>::from(c, c.args[0], text) == jsb::Conv::Ok;
    // The new conversion sits on the left of && so it still runs when the first argument failed;
    // both arguments are converted before anything is refused.
    ok = jsb::Arg<int>::from(c, c.args[1], size) == jsb::Conv::Ok && ok;
    // The negative check comes first, so the cast to size_t cannot wrap a negative size into a
    // huge value. For the text "abc", whose UTF-8 length is 3, sizes 0 to 3 pass, while 4 or -1
    // are refused. For "é", which is 2 bytes long in UTF-8, size 2 passes although the text has
    // one character.
    if (!ok || size < 0 || size_t(size) > text.size()) return jsb::error_processing(cx, site);
    // The engine reads at most size bytes from the stored text. The returned ValueMap is converted
    // to a script object by Ret<ValueMap>::set, and the bool that set returns becomes this
    // native's result.
    return jsb::Ret<ValueMap>::set(c, self->getValueMapFromData(jsb::Arg<const char*>::get(text), size));
}
LV_TYPED_ENTRY(js_cocos2dx_FileUtils_getValueMapFromData)

// --- cc.GLView

LV_NATIVE(js_cocos2dx_GLView_getGLContextAttrs, Static<&GLView::getGLContextAttrs>)
LV_NATIVE(js_cocos2dx_GLView_setGLContextAttrs, Static<&GLView::setGLContextAttrs>)
LV_NATIVE(js_cocos2dx_GLView_isOpenGLReady, Method<&GLView::isOpenGLReady>)
LV_NATIVE(js_cocos2dx_GLView_windowShouldClose, Method<&GLView::windowShouldClose>)
LV_NATIVE(js_cocos2dx_GLView_pollEvents, Method<&GLView::pollEvents>)
LV_NATIVE(js_cocos2dx_GLView_setIMEKeyboardState, Method<&GLView::setIMEKeyboardState>)
LV_NATIVE(js_cocos2dx_GLView_getViewName, Method<&GLView::getViewName>)
LV_NATIVE(js_cocos2dx_GLView_setViewName, Method<&GLView::setViewName>)
LV_NATIVE(js_cocos2dx_GLView_getFrameSize, Method<&GLView::getFrameSize>)
LV_NATIVE(js_cocos2dx_GLView_setFrameSize, Method<&GLView::setFrameSize>)
LV_NATIVE(js_cocos2dx_GLView_getFrameZoomFactor, Method<&GLView::getFrameZoomFactor>)
LV_NATIVE(js_cocos2dx_GLView_setFrameZoomFactor, Method<&GLView::setFrameZoomFactor>)
LV_NATIVE(js_cocos2dx_GLView_getDesignResolutionSize, Method<&GLView::getDesignResolutionSize>)
LV_NATIVE(js_cocos2dx_GLView_setDesignResolutionSize, Method<&GLView::setDesignResolutionSize>)
LV_NATIVE(js_cocos2dx_GLView_getResolutionPolicy, Method<&GLView::getResolutionPolicy>)
LV_NATIVE(js_cocos2dx_GLView_getVisibleSize, Method<&GLView::getVisibleSize>)
LV_NATIVE(js_cocos2dx_GLView_getVisibleOrigin, Method<&GLView::getVisibleOrigin>)
LV_NATIVE(js_cocos2dx_GLView_getVisibleRect, Method<&GLView::getVisibleRect>)
LV_NATIVE(js_cocos2dx_GLView_getScaleX, Method<&GLView::getScaleX>)
LV_NATIVE(js_cocos2dx_GLView_getScaleY, Method<&GLView::getScaleY>)
LV_NATIVE(js_cocos2dx_GLView_getContentScaleFactor, Method<&GLView::getContentScaleFactor>)
LV_NATIVE(js_cocos2dx_GLView_setContentScaleFactor, Method<&GLView::setContentScaleFactor>)
LV_NATIVE(js_cocos2dx_GLView_isRetinaDisplay, Method<&GLView::isRetinaDisplay>)
LV_NATIVE(js_cocos2dx_GLView_getRetinaFactor, Method<&GLView::getRetinaFactor>)
LV_NATIVE(js_cocos2dx_GLView_getViewPortRect, Method<&GLView::getViewPortRect>)
LV_NATIVE(js_cocos2dx_GLView_setViewPortInPoints, Method<&GLView::setViewPortInPoints>)
LV_NATIVE(js_cocos2dx_GLView_isScissorEnabled, Method<&GLView::isScissorEnabled>)
LV_NATIVE(js_cocos2dx_GLView_getScissorRect, Method<&GLView::getScissorRect>)
LV_NATIVE(js_cocos2dx_GLView_setScissorInPoints, Method<&GLView::setScissorInPoints>)
