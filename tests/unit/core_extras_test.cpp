// Engine pieces behind the extra core natives (PNG files, tiles, actions),
// and the file, shader and tile natives on script objects made here.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "host_test_support.h"
#include "bindings/core/cocos2d_specifics_core.h"
#include "bindings/core/cocos2d_specifics_extras.h"
#include "bindings/core/jsb_cocos2dx_auto.h"
#include "jsb_glue.h"
#include "2d/CCNode.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCTMXLayer.h"
#include "actions/CCActionCatmullRom.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCGLProgram.h"

using namespace cocos2d;

namespace {

// Result of decodePng. ok is true only when the whole image was read. firstRow holds the raw bytes
// of row 0, which are 4 per pixel for RGBA and 3 for RGB.
struct Decoded {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int colorType = -1;
    std::vector<png_byte> firstRow;
};

// Reads the image after its signature; libpng's errors jump back here, so
// the file is opened and closed by the caller.
bool readPng(FILE* fp, Decoded* d) {
    // With null error arguments, libpng uses its default error handling, which jumps to the setjmp
    // below. The info struct must be created before that jump point is set.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero only when a libpng error jumped back here. Both structs are then
    // freed and false is returned. The fields already written to d are thrown away by decodePng.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, fp);
    // The caller has already read the 8 signature bytes, so libpng must start after them instead
    // of reading a signature again.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    d->width = png_get_image_width(png, info);
    d->height = png_get_image_height(png, info);
    d->colorType = png_get_color_type(png, info);
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    // Every row is read, not only the first, so that png_read_end reaches the end of the image
    // data. A truncated file then fails through the error jump.
    for (png_uint_32 y = 0; y < d->height; ++y) {
        png_read_row(png, row.data(), nullptr);
        if (y == 0) d->firstRow = row;
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Returns a default Decoded, with ok false, when the file is missing, too short, has a wrong
// signature or hits a libpng error. Callers must check ok before they use any other field.
Decoded decodePng(const std::string& path) {
    Decoded d;
    FILE* fp = fopen(path.c_str(), "rb");
    if (!fp) return d;
    png_byte sig[8];
    // The && chain runs in order, so readPng is reached only after exactly 8 bytes were read and
    // they match the PNG signature.
    bool ok = fread(sig, 1, 8, fp) == 8 && !png_sig_cmp(sig, 0, 8) && readPng(fp, &d);
    fclose(fp);
    if (!ok) return Decoded();
    d.ok = true;
    return d;
}

// mkdtemp replaces XXXXXX and creates a new directory on each call, so saves from separate runs do
// not mix. Both the directory and the fallback end in a slash, so file names can be appended
// directly.
std::string scratchDir() {
    char tmpl[] = "/tmp/lv_core_extras_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    return dir ? std::string(dir) + "/" : std::string("/tmp/");
}

} // namespace

// Runs the director's scheduler a frame at a time until `done` holds (the
// saves' callbacks come in a frame after their files are written); false
// when it never does.
template <class Pred>
bool framesUntil(Pred done) {
    // Gives up after at most 2000 frames, with a 1 ms sleep each. Each update advances the
    // scheduler by 1/60 s of engine time, so callbacks that run on the next frame get their turn.
    for (int i = 0; i < 2000 && !done(); ++i) {
        Director::getInstance()->getScheduler()->update(1.0f / 60);
        usleep(1000);
    }
    return done();
}

// The writable path is switched to a new scratch directory and put back at the end. Saves given
// bare names are written there, and callbacks receive the full path.
TEST(CoreExtrasEngine, RenderTextureSavesADecodablePngOfItsClearColour) {
    FileUtils* fu = FileUtils::getInstance();
    std::string old = fu->getWritablePath();
    std::string dir = scratchDir();
    fu->setWritablePath(dir);
    auto* rt = RenderTexture::create(5, 3);
    ASSERT_NE(rt, nullptr);
    rt->retain();
    rt->setClearColor(Color4F(1.0f, 0.5f, 0.0f, 1.0f));
    std::vector<std::string> seen;
    auto record = [&seen](RenderTexture*, const std::string& path) { seen.push_back(path); };
    // This call passes a name, a format, an alpha flag and a callback. The shorter overload that
    // follows has no format; with its flag false it writes an RGB file without alpha.
    ASSERT_TRUE(rt->saveToFile("shot.png", ImageFormat::PNG, true, record));
    // The colour changed after the call is not in the file: the pixels are
    // taken when the save is asked for.
    rt->setClearColor(Color4F(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(rt->saveToFile("rgb.png", false, record));
    EXPECT_TRUE(seen.empty()) << "called back before the file is written";
    ASSERT_TRUE(framesUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{dir + "shot.png", dir + "rgb.png"})) << "in the order asked";
    Decoded d = decodePng(seen[0]);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 5u);
    EXPECT_EQ(d.height, 3u);
    EXPECT_EQ(d.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    ASSERT_GE(d.firstRow.size(), 4u);
    // The clear colour (1, 0.5, 0, 1) appears as the bytes 255, 128, 0, 255. Here 0.5 * 255 =
    // 127.5 ends up as 128.
    EXPECT_EQ(d.firstRow[0], 255);
    EXPECT_EQ(d.firstRow[1], 128);
    EXPECT_EQ(d.firstRow[2], 0);
    EXPECT_EQ(d.firstRow[3], 255);
    Decoded rgb = decodePng(dir + "rgb.png");
    ASSERT_TRUE(rgb.ok);
    EXPECT_EQ(rgb.colorType, PNG_COLOR_TYPE_RGB);
    ASSERT_GE(rgb.firstRow.size(), 3u);
    // The second file has three bytes per pixel. Byte 2 is blue at 255, the colour set before that
    // second save was asked for.
    EXPECT_EQ(rgb.firstRow[2], 255);

    // A file that cannot be written (a folder is in its place, or its folder
    // is missing): the callback gets "" and a line says why.
    ASSERT_EQ(mkdir((dir + "taken.png").c_str(), 0755), 0);
    seen.clear();
    ASSERT_TRUE(rt->saveToFile("taken.png", true, record));
    ASSERT_TRUE(rt->saveToFile("missing/shot.png", true, record));
    ASSERT_TRUE(framesUntil([&] { return seen.size() == 2; }));
    // Both failed saves still call back, with an empty path in place of a file name, and in the
    // order they were asked.
    EXPECT_EQ(seen, (std::vector<std::string>{"", ""}));

    // A texture without a size saves one pixel; names leave no directory.
    auto* empty = new RenderTexture();
    bool written = false;
    EXPECT_TRUE(empty->saveToFile("one.png", true, [&written](RenderTexture*, const std::string&) { written = true; }));
    // The save reports success at once; the file exists only after the callback has run in a later
    // frame.
    ASSERT_TRUE(framesUntil([&] { return written; }));
    EXPECT_EQ(decodePng(dir + "one.png").width, 1u);
    // Names that are empty, climb out of the writable path with "..", even after a subfolder, or
    // end in .jpg are refused at once with false.
    EXPECT_FALSE(empty->saveToFile("../up.png"));
    EXPECT_FALSE(empty->saveToFile("x/../../up.png"));
    EXPECT_FALSE(empty->saveToFile(""));
    EXPECT_FALSE(empty->saveToFile("pic.jpg"));
    empty->release();
    rt->release();
    fu->setWritablePath(old);
}

// A 10 x 5 layer holds 50 GIDs row by row, so (x, y) reads index y * 10 + x; for example, (3, 4)
// gives 43. Flag bits stored with tile 7 come back through the out-parameter and are removed from
// the returned GID, which stays 7.
TEST(CoreExtrasEngine, TileLayerIsBoundsChecked) {
    auto* layer = new TMXLayer();
    EXPECT_EQ(layer->getTiles(), nullptr);
    std::vector<uint32_t> tiles;
    for (uint32_t i = 0; i < 50; ++i) tiles.push_back(i);
    tiles[7] |= kTMXTileHorizontalFlag | kTMXTileDiagonalFlag;
    layer->setTiles(Size(10, 5), tiles);
    TMXTileFlags flags = TMXTileFlags(0);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(7, 0), &flags), 7u);
    EXPECT_EQ(uint32_t(flags), uint32_t(kTMXTileHorizontalFlag | kTMXTileDiagonalFlag));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(3, 4)), 43u);
    // For a coordinate past either edge, negative or NaN, the GID is 0 and the flags are reset to
    // 0. The vertical flag set beforehand shows that the flags really are overwritten.
    for (Vec2 outside : {Vec2(10, 0), Vec2(0, 5), Vec2(-1, 0), Vec2(NAN, 1)}) {
        flags = kTMXTileVerticalFlag;
        EXPECT_EQ(layer->getTileGIDAt(outside, &flags), 0u);
        EXPECT_EQ(uint32_t(flags), 0u);
    }
    // A size larger than the tiles given never reads past them.
    layer->setTiles(Size(100, 100), {1, 2});
    EXPECT_EQ(layer->getTileGIDAt(Vec2(50, 50)), 0u);
    layer->release();
}

// Each step advances 1/60 s. The first step of an interval action only starts its clock, so 31
// steps cover the 0.5 s MoveBy and leave x at 60. Thirty more steps finish the MoveTo back to 0
// and complete the sequence.
TEST(CoreExtrasEngine, ActionsMoveANodeFrameByFrame) {
    auto* node = Node::create();
    node->retain();
    auto step = [](Action* a, int frames) {
        for (int i = 0; i < frames; ++i) a->step(1.0f / 60);
    };
    auto* seq = Sequence::createWithTwoActions(MoveBy::create(0.5f, Vec2(60, 0)), MoveTo::create(0.5f, Vec2(0, 0)));
    seq->retain();
    seq->startWithTarget(node);
    step(seq, 31);
    EXPECT_NEAR(node->getPosition().x, 60.0f, 1e-3);
    step(seq, 30);
    EXPECT_TRUE(seq->isDone());
    EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-3);
    seq->stop();
    seq->release();

    // A spline with no or one control point does not divide by zero.
    auto* none = CatmullRomTo::create(1.0f, PointArray::create(0));
    none->retain();
    none->startWithTarget(node);
    // Seventy steps run past the 1 s duration. The node must stay at the origin where the sequence
    // left it.
    step(none, 70);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    none->stop();
    none->release();

    // Easing curves start at 0 and end at 1.
    for (float (*f)(float) : {tweenfunc::expoEaseIn, tweenfunc::expoEaseOut, tweenfunc::bounceEaseIn,
                              tweenfunc::backEaseInOut, tweenfunc::circEaseInOut, tweenfunc::sineEaseInOut}) {
        EXPECT_NEAR(f(0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(f(1.0f), 1.0f, 1e-5);
    }
    node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// The file, shader and tile natives, called from script on objects made here.
TEST(CoreExtrasNatives, FilesShadersAndTilesFromScript) {
    ScriptingCore* sc = startedHost();
    JSContext* cx = sc->context;
    JS::RootedObject global(cx, sc->globalObject);
    JSAutoRealm realm(cx, global);
    js_cocos2dx_registerAll(cx, global);
    register_plist_parser_bindings(cx, global);
    register_core_manual_bindings(cx, global);

    std::string dir = scratchDir();
    // three.bin holds three bytes, the last of which has every bit set. The script must read that
    // byte back as 255 through a Uint8Array.
    FILE* f = fopen((dir + "three.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite("\x01\x02\xff", 1, 3, f);
    fclose(f);
    f = fopen((dir + "dict.plist").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // A dictionary holding an integer and an array of a string and a true. The script expects it
    // to become {a: 1, b: ['x', true]} with exactly two keys.
    fputs("<plist><dict><key>a</key><integer>1</integer><key>b</key><array><string>x</string><true/></array></dict></plist>", f);
    fclose(f);

    FileUtils* fu = FileUtils::getInstance();
    // The search paths are saved here because the script replaces them; they are restored after
    // the script has run.
    std::vector<std::string> savedPaths = fu->getSearchPaths();
    auto* layer = new TMXLayer();
    layer->autorelease();
    std::vector<uint32_t> tiles;
    // Index i holds GID i * 3, so the script's t[3] is 9. Index 12, which is (2, 1) with a width
    // of 10, also gets the vertical flag. The script expects that flag back as 0x40000000, both in
    // t[12] and from getTileFlagsAt.
    for (uint32_t i = 0; i < 50; ++i) tiles.push_back(i * 3);
    tiles[12] |= kTMXTileVerticalFlag;
    layer->setTiles(Size(10, 5), tiles);
    // Sets the program handle to 3000000000, which is above 2^31, so the script can check that it
    // arrives as that positive number.
    struct BigProgram : GLProgram {
        BigProgram() { _program = 3000000000u; }
    };
    auto* program = new BigProgram();
    program->autorelease();

    JS::RootedValue v(cx);
    ASSERT_TRUE(native_to_jsval<FileUtils>(cx, fu, &v));
    ASSERT_TRUE(v.isObject());
    ASSERT_TRUE(JS_SetProperty(cx, global, "fu", v));
    ASSERT_TRUE(native_to_jsval<TMXLayer>(cx, layer, &v));
    ASSERT_TRUE(JS_SetProperty(cx, global, "layer", v));
    ASSERT_TRUE(native_to_jsval<GLProgram>(cx, program, &v));
    ASSERT_TRUE(JS_SetProperty(cx, global, "program", v));
    // dir is passed as a string, so the script builds file paths and the expected error texts from
    // the same directory.
    v.setString(JS_NewStringCopyZ(cx, dir.c_str()));
    ASSERT_TRUE(JS_SetProperty(cx, global, "dir", v));

    const char* script = R"JS(
(function () { try {
  function eq(a, b, what) { if (JSON.stringify(a) !== JSON.stringify(b)) throw new Error(what + ': ' + JSON.stringify(a)); }
  function throws(fn, text) {
    try { fn(); } catch (e) { if (String(e.message).indexOf(text) < 0) throw new Error('wrong error ' + e.message); return; }
    throw new Error('no error for ' + text);
  }
  // File bytes.
  var bytes = fu.getDataFromFile(dir + 'three.bin');
  if (!(bytes instanceof Uint8Array)) throw new Error('not a Uint8Array');
  eq(Array.from(bytes), [1, 2, 255], 'bytes');
  throws(function () { fu.getDataFromFile(dir + 'missing.bin'); }, 'get file(' + dir + 'missing.bin) data fails');
  throws(function () { fu.getDataFromFile(); }, 'wrong number of arguments: 0, was expecting 1');
  // Search paths: strings only, copies both ways.
  fu.setSearchPaths([dir, 5, 'b/']);
  var paths = fu.getSearchPaths();
  // The two strings in order (the engine may add its resource root after them).
  eq(paths[0], dir, 'first path');
  eq(/b\/$/.test(paths[1]), true, 'second path');
  eq(paths.some(function (p) { return /(^|\/)5\/?$/.test(p); }), false, 'the number is dropped');
  var n = paths.length;
  paths.push('changed');
  eq(fu.getSearchPaths().length, n, 'a copy');
  throws(function () { fu.setSearchPaths('x'); }, 'Object must be an array');
  throws(function () { fu.setSearchPaths(null); }, '');
  throws(function () { fu.getSearchPaths(1); }, 'wrong number of arguments: 1, was expecting 0');
  fu.setSearchResolutionsOrder(['hd/', {}, 'sd/']);
  eq(fu.getSearchResolutionsOrder().slice(0, 2), ['hd/', 'sd/'], 'resolutions');
  fu.setSearchResolutionsOrder([]);
  // Plist files.
  var d = fu.createDictionaryWithContentsOfFile(dir + 'dict.plist');
  eq([d.a, d.b, Object.keys(d).length], [1, ['x', true], 2], 'dictionary');
  eq(fu.createDictionaryWithContentsOfFile(dir + 'none.plist'), {}, 'missing dictionary');
  throws(function () { cc.FileUtils.prototype.getSearchPaths.call({}); }, 'Invalid Native Object');
  // Tiles.
  var t = layer.getTiles();
  if (!(t instanceof Uint32Array)) throw new Error('not a Uint32Array');
  eq(t.length, 50, 'tile count');
  eq(t[3], 9, 'tile order');
  eq(t[12], (36 | 0x40000000) >>> 0, 'flags kept');
  eq(layer.getTileFlagsAt({x: 2, y: 1}), 0x40000000, 'flags at');
  eq(layer.getTileFlagsAt({x: 3, y: 1}), 0, 'no flags');
  eq(layer.getTileFlagsAt({x: 99, y: 1}), 0, 'outside');
  // Program handles above 2^31 come back positive.
  eq(program.getProgram(), 3000000000, 'handle');
  program.setUniformLocationF32(4, 1, 2, 3);
  return true;
  } catch (e) { return String(e && e.message) + ' at ' + (e && e.lineNumber); }
})()
)JS";
    std::string error;
    // Each error the host reports is added to error together with its line, so a failed run shows
    // those errors next to the message the script returned.
    setScriptErrorObserver([&error](const std::string& message, const std::string&, unsigned line) {
        error += message + " (line " + std::to_string(line) + ")";
    });
    JS::RootedValue result(cx);
    bool ok = sc->evaluateString(script, &result, "core_extras_test");
    // Cleared straight after the run, because the observer's lambda captures the local error
    // string.
    setScriptErrorObserver(nullptr);
    std::string text;
    // The script returns a string only when a check failed. That string is copied out as UTF-8 to
    // be shown in the failure message.
    if (result.isString()) {
        JS::RootedString str(cx, result.toString());
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, str);
        if (chars) text = chars.get();
    }
    EXPECT_TRUE(ok && result.isTrue()) << error << text;
    // The script's setUniformLocationF32(4, 1, 2, 3) must have stored exactly those three floats
    // under location 4.
    EXPECT_EQ(program->getUniformLocationFloats(4), (std::vector<GLfloat>{1, 2, 3}));
    // Restores the search paths and empties the resolution order on the FileUtils instance, which
    // later tests also use.
    fu->setSearchPaths(savedPaths);
    fu->setSearchResolutionsOrder({});
    JS_DeleteProperty(cx, global, "fu");
    JS_DeleteProperty(cx, global, "layer");
    JS_DeleteProperty(cx, global, "program");
}
