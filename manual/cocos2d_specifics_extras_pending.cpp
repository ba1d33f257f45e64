// Natives still being written: each throws a catchable error until its
// real form replaces it.
#include "cocos2d_specifics_extras.h"
#include "js_bindings_config.h"

namespace {
bool not_yet(JSContext* cx, const char* name) {
    jsb_report_error(cx, std::string(name) + " : not available yet");
    return false;
}
} // namespace

bool js_PlistParser_getInstance(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_PlistParser_getInstance"); }
bool js_PlistParser_parse(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_PlistParser_parse"); }
bool js_cocos2dx_CardinalSplineTo_initWithDuration(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CardinalSplineTo_initWithDuration"); }
bool js_cocos2dx_ActionInterval_easing(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ActionInterval_easing"); }
bool js_cocos2dx_ActionInterval_repeat(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ActionInterval_repeat"); }
bool js_cocos2dx_ActionInterval_repeatForever(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ActionInterval_repeatForever"); }
bool js_cocos2dx_ActionInterval_speed(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ActionInterval_speed"); }
bool js_cocos2dx_CCSequence_create(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCSequence_create"); }
bool js_cocos2dx_CCSpawn_create(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCSpawn_create"); }
bool js_cocos2dx_ccpAdd(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpAdd"); }
bool js_cocos2dx_ccpDistanceSQ(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpDistanceSQ"); }
bool js_cocos2dx_ccpDistance(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpDistance"); }
bool js_cocos2dx_ccpSub(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpSub"); }
bool js_cocos2dx_ccpNeg(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpNeg"); }
bool js_cocos2dx_ccpMult(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpMult"); }
bool js_cocos2dx_ccpMidpoint(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpMidpoint"); }
bool js_cocos2dx_ccpDot(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpDot"); }
bool js_cocos2dx_ccpCross(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpCross"); }
bool js_cocos2dx_ccpPerp(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpPerp"); }
bool js_cocos2dx_ccpRPerp(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpRPerp"); }
bool js_cocos2dx_ccpProject(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpProject"); }
bool js_cocos2dx_ccpRotate(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpRotate"); }
bool js_cocos2dx_ccpNormalize(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpNormalize"); }
bool js_cocos2dx_ccpClamp(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpClamp"); }
bool js_cocos2dx_ccpLengthSQ(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpLengthSQ"); }
bool js_cocos2dx_ccpLength(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccpLength"); }
bool js_console_log(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_console_log"); }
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
bool js_cocos2dx_CCFileUtils_getDataFromFile(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_getDataFromFile"); }
bool js_cocos2dx_CCFileUtils_getSearchPaths(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_getSearchPaths"); }
bool js_cocos2dx_CCFileUtils_setSearchPaths(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_setSearchPaths"); }
bool js_cocos2dx_CCFileUtils_getSearchResolutionsOrder(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_getSearchResolutionsOrder"); }
bool js_cocos2dx_CCFileUtils_setSearchResolutionsOrder(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCFileUtils_setSearchResolutionsOrder"); }
bool js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile"); }
bool js_cocos2dx_CCGLProgram_create(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCGLProgram_create"); }
bool js_cocos2dx_CCGLProgram_createWithString(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCGLProgram_createWithString"); }
bool js_cocos2dx_CCGLProgram_getProgram(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCGLProgram_getProgram"); }
bool js_cocos2dx_CCGLProgram_setUniformLocationWith4f(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCGLProgram_setUniformLocationWith4f"); }
bool js_cocos2dx_ccGLEnableVertexAttribs(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_ccGLEnableVertexAttribs"); }
bool js_cocos2dx_CCTexture2D_setTexParameters(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCTexture2D_setTexParameters"); }
bool js_cocos2dx_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCTMXLayer_getTileFlagsAt"); }
bool js_cocos2dx_CCTMXLayer_getTiles(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_cocos2dx_CCTMXLayer_getTiles"); }
template <class T> bool js_BezierActions_create(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_BezierActions_create"); }
template <class T> bool js_BezierActions_initWithDuration(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_BezierActions_initWithDuration"); }
template <class T> bool js_CardinalSplineActions_create(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_CardinalSplineActions_create"); }
template <class T> bool js_CatmullRomActions_create(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_CatmullRomActions_create"); }
template <class T> bool js_CatmullRomActions_initWithDuration(JSContext* cx, unsigned, JS::Value*) { return not_yet(cx, "js_CatmullRomActions_initWithDuration"); }
template bool js_BezierActions_create<cocos2d::BezierBy>(JSContext*, unsigned, JS::Value*);
template bool js_BezierActions_create<cocos2d::BezierTo>(JSContext*, unsigned, JS::Value*);
template bool js_BezierActions_initWithDuration<cocos2d::BezierBy>(JSContext*, unsigned, JS::Value*);
template bool js_BezierActions_initWithDuration<cocos2d::BezierTo>(JSContext*, unsigned, JS::Value*);
template bool js_CardinalSplineActions_create<cocos2d::CardinalSplineBy>(JSContext*, unsigned, JS::Value*);
template bool js_CardinalSplineActions_create<cocos2d::CardinalSplineTo>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_create<cocos2d::CatmullRomBy>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_create<cocos2d::CatmullRomTo>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_initWithDuration<cocos2d::CatmullRomBy>(JSContext*, unsigned, JS::Value*);
template bool js_CatmullRomActions_initWithDuration<cocos2d::CatmullRomTo>(JSContext*, unsigned, JS::Value*);

__JSPlistDelegator* __JSPlistDelegator::instance() { static __JSPlistDelegator* d = new __JSPlistDelegator(); return d; }
__JSPlistDelegator::~__JSPlistDelegator() {}
std::string __JSPlistDelegator::parseText(const std::string&) { return std::string(); }
void __JSPlistDelegator::startElement(void*, const char*, const char**) {}
void __JSPlistDelegator::endElement(void*, const char*) {}
void __JSPlistDelegator::textHandler(void*, const char*, int) {}
void __JSPlistDelegator::separate() {}
void register_plist_parser_bindings(JSContext*, JS::HandleObject) {}
bool jsval_args_to_ref_vector_Layer(JSContext*, unsigned, const JS::Value*, cocos2d::Vector<cocos2d::Layer*>*) { return true; }
bool jsval_to_TTFConfig(JSContext*, JS::HandleValue, cocos2d::_ttfConfig*, std::string*) { return false; }
bool jsval_to_string_vector(JSContext*, JS::HandleValue, std::vector<std::string>*) { return false; }
JS::Value string_vector_to_jsval(JSContext*, const std::vector<std::string>&) { return JS::NullValue(); }
