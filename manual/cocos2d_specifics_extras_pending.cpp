// Natives still being written: each throws a catchable error until its
// real form replaces it.
#include "cocos2d_specifics_extras.h"
#include "js_bindings_config.h"

namespace {
// Reports the message built from name plus " : not available yet" and returns false. A native that
// returns false with an error reported makes the script call throw, and the script can catch it.
// The name is copied into a std::string, so any C string literal works.
bool not_yet(JSContext* cx, const char* name) {
    jsb_report_error(cx, std::string(name) + " : not available yet");
    return false;
}
} // namespace

// Every native below ignores its argument count and values and passes its own function name. The
// thrown message therefore names exactly the native a script reached, e.g.
// "js_cocos2dx_CCNode_setPosition : not available yet" for setPosition. No argument is checked, so
// wrong arguments throw the same message.
bool js_cocos2dx_CCNode_setPosition(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCNode_setPosition"); }
bool js_cocos2dx_CCNode_setAnchorPoint(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCNode_setAnchorPoint"); }
bool js_cocos2dx_CCNode_setContentSize(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCNode_setContentSize"); }
bool js_cocos2dx_CCNode_setColor(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCNode_setColor"); }
bool js_cocos2dx_CCDrawNode_drawPolygon(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCDrawNode_drawPolygon"); }
bool js_cocos2dx_Label_createWithTTF(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_Label_createWithTTF"); }
bool js_cocos2dx_Label_setTTFConfig(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_Label_setTTFConfig"); }
bool js_cocos2dx_NodeGrid_setGrid(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_NodeGrid_setGrid"); }
bool js_cocos2dx_RenderTexture_saveToFile(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_RenderTexture_saveToFile"); }
bool js_cocos2dx_Sprite_textureLoaded(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_Sprite_textureLoaded"); }
bool js_cocos2dx_SpriteBatchNode_getDescendants(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_SpriteBatchNode_getDescendants"); }
// The search path getters and setters fail alike, so a script can neither read nor change the
// lookup paths through them. Reading throws rather than returning an empty list.
bool js_cocos2dx_CCFileUtils_getDataFromFile(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_getDataFromFile"); }
bool js_cocos2dx_CCFileUtils_getSearchPaths(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_getSearchPaths"); }
bool js_cocos2dx_CCFileUtils_setSearchPaths(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_setSearchPaths"); }
bool js_cocos2dx_CCFileUtils_getSearchResolutionsOrder(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_getSearchResolutionsOrder"); }
bool js_cocos2dx_CCFileUtils_setSearchResolutionsOrder(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_setSearchResolutionsOrder"); }
bool js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile"); }
// Shader program creation throws too, so neither factory hands a program object to the script.
bool js_cocos2dx_CCGLProgram_create(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCGLProgram_create"); }
bool js_cocos2dx_CCGLProgram_createWithString(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCGLProgram_createWithString"); }
bool js_cocos2dx_CCGLProgram_getProgram(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCGLProgram_getProgram"); }
bool js_cocos2dx_CCGLProgram_setUniformLocationWith4f(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCGLProgram_setUniformLocationWith4f"); }
bool js_cocos2dx_ccGLEnableVertexAttribs(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccGLEnableVertexAttribs"); }
bool js_cocos2dx_CCTexture2D_setTexParameters(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCTexture2D_setTexParameters"); }
bool js_cocos2dx_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCTMXLayer_getTileFlagsAt"); }
bool js_cocos2dx_CCTMXLayer_getTiles(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCTMXLayer_getTiles"); }

// Leaves both output pointers untouched and returns false, so any caller that checks the result
// treats every value as unconvertible.
bool jsval_to_TTFConfig(JSContext*, JS::HandleValue, cocos2d::_ttfConfig*, std::string*) { return false; }
// String lists fail the same way: the vector is neither cleared nor filled.
bool jsval_to_string_vector(JSContext*, JS::HandleValue, std::vector<std::string>*) { return false; }
// Gives null for any vector, empty or not, so the script sees null where an array of strings would
// go.
JS::Value string_vector_to_jsval(JSContext*, const std::vector<std::string>&) { return JS::NullValue(); }
