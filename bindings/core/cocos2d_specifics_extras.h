#pragma once
// Hand-written core natives: the plist parser, curve actions, easing,
// repetition and sequences, point math and console, and the extra methods of
// nodes, drawing, labels, render textures, file utilities, shaders, textures
// and tile maps. register_core_manual_bindings installs them; the plist
// parser has its own registration callback.
#include <string>
#include <vector>

#include "js_engine.h"
#include "base/CCVector.h"
#include "platform/CCSAXParser.h"

namespace cocos2d {
class BezierBy;
class BezierTo;
class CardinalSplineBy;
class CardinalSplineTo;
class CatmullRomBy;
class CatmullRomTo;
class Layer;
struct _ttfConfig;
}

// ---------------------------------------------------------------------------
// Plist parser

// Turns the SAX events of a property list into JSON text, escaping every
// string so that no text can change the structure of the result.
class __JSPlistDelegator : public cocos2d::SAXDelegator {
public:
    static __JSPlistDelegator* instance();
    ~__JSPlistDelegator() override;

    cocos2d::SAXParser* getParser() { return &_parser; }
    // The JSON text of a plist ("" when the XML is refused part-way through
    // or holds no value).
    std::string parseText(const std::string& text);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    __JSPlistDelegator() = default;
    void separate();

    cocos2d::SAXParser _parser;
    std::string _result;
    bool _isStoringCharacters = false;
    std::string _currentValue;
    bool _failed = false;
    // Open containers ('d' dict, 'a' array, with their entry counts), whether
    // a dict awaits the value of a key, whether the root value is complete.
    struct Container {
        char kind;
        size_t count;
    };
    std::vector<Container> _stack;
    bool _awaitingValue = false;
    bool _rootDone = false;
};

bool js_PlistParser_getInstance(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_PlistParser_parse(JSContext* cx, unsigned argc, JS::Value* vp);
void register_plist_parser_bindings(JSContext* cx, JS::HandleObject global);

// ---------------------------------------------------------------------------
// Curve actions (one instance per engine class; instantiated for the classes
// named in the declarations below), easing, repetition, sequences

template <class T> bool js_BezierActions_create(JSContext* cx, unsigned argc, JS::Value* vp);
template <class T> bool js_BezierActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);
template <class T> bool js_CardinalSplineActions_create(JSContext* cx, unsigned argc, JS::Value* vp);
template <class T> bool js_CatmullRomActions_create(JSContext* cx, unsigned argc, JS::Value* vp);
template <class T> bool js_CatmullRomActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);

extern template bool js_BezierActions_create<cocos2d::BezierBy>(JSContext*, unsigned, JS::Value*);
extern template bool js_BezierActions_create<cocos2d::BezierTo>(JSContext*, unsigned, JS::Value*);
extern template bool js_BezierActions_initWithDuration<cocos2d::BezierBy>(JSContext*, unsigned, JS::Value*);
extern template bool js_BezierActions_initWithDuration<cocos2d::BezierTo>(JSContext*, unsigned, JS::Value*);
extern template bool js_CardinalSplineActions_create<cocos2d::CardinalSplineBy>(JSContext*, unsigned, JS::Value*);
extern template bool js_CardinalSplineActions_create<cocos2d::CardinalSplineTo>(JSContext*, unsigned, JS::Value*);
extern template bool js_CatmullRomActions_create<cocos2d::CatmullRomBy>(JSContext*, unsigned, JS::Value*);
extern template bool js_CatmullRomActions_create<cocos2d::CatmullRomTo>(JSContext*, unsigned, JS::Value*);
extern template bool js_CatmullRomActions_initWithDuration<cocos2d::CatmullRomBy>(JSContext*, unsigned, JS::Value*);
extern template bool js_CatmullRomActions_initWithDuration<cocos2d::CatmullRomTo>(JSContext*, unsigned, JS::Value*);

bool js_cocos2dx_CardinalSplineTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ActionInterval_easing(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ActionInterval_repeat(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ActionInterval_repeatForever(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ActionInterval_speed(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCSequence_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCSpawn_create(JSContext* cx, unsigned argc, JS::Value* vp);

// The natives of a run of arguments: each paired argument's native (of class
// Layer or derived) is appended; other arguments are skipped. Always true.
bool jsval_args_to_ref_vector_Layer(JSContext* cx, unsigned argc, const JS::Value* argv,
                                    cocos2d::Vector<cocos2d::Layer*>* out);

// ---------------------------------------------------------------------------
// Point math and console

bool js_cocos2dx_ccpAdd(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpDistanceSQ(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpDistance(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpSub(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpNeg(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpMult(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpMidpoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpDot(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpCross(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpPerp(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpRPerp(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpProject(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpRotate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpNormalize(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpClamp(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpLengthSQ(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccpLength(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_console_log(JSContext* cx, unsigned argc, JS::Value* vp);

// ---------------------------------------------------------------------------
// Nodes, drawing, labels, render textures

bool js_cocos2dx_CCNode_setPosition(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_setAnchorPoint(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_setContentSize(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCNode_setColor(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCDrawNode_drawPolygon(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Label_createWithTTF(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Label_setTTFConfig(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_NodeGrid_setGrid(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_RenderTexture_saveToFile(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Sprite_textureLoaded(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_SpriteBatchNode_getDescendants(JSContext* cx, unsigned argc, JS::Value* vp);

// A TTF description object into a configuration (fields not read keep their
// values). customGlyphs receives the custom glyph text, which must outlive
// every use of ret->customGlyphs.
bool jsval_to_TTFConfig(JSContext* cx, JS::HandleValue v, cocos2d::_ttfConfig* ret, std::string* customGlyphs);

// ---------------------------------------------------------------------------
// File utilities, shaders, textures, tile maps

bool js_cocos2dx_CCFileUtils_getDataFromFile(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCFileUtils_getSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCFileUtils_setSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCFileUtils_getSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCFileUtils_setSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_FileUtils_createDictionaryWithContentsOfFile(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCGLProgram_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCGLProgram_createWithString(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCGLProgram_getProgram(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCGLProgram_setUniformLocationWith4f(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ccGLEnableVertexAttribs(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCTexture2D_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_CCTMXLayer_getTiles(JSContext* cx, unsigned argc, JS::Value* vp);

// String lists: an array of strings (non-string elements skipped; a string
// holding a U+0000 fails the list: the elements are directory names) / a new
// array.
bool jsval_to_string_vector(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret);
JS::Value string_vector_to_jsval(JSContext* cx, const std::vector<std::string>& v);
