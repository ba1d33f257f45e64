// Checks of the core class and method tables (bindings/core/jsb_core_*.inc): counts,
// registration order, script names and the shape of every method table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Each row's fourth macro argument is stored in a Kind field, so the included class table must
// spell its kinds with exactly these enumerator names.
enum Kind { LV_CTOR_OWN, LV_CTOR_REFUSING, LV_CTOR_SUBCLASS_ONLY };
// The fifth argument of each method row is stored as a Table and decides whether MethodCounts and
// MethodTablesPerClass count the row as instance or static.
enum Table { LV_INSTANCE, LV_STATIC };

// native and parent are the macro's T and P turned into text, so a root class's parent is the
// literal token "LV_NO_PARENT", which the tests compare against; script is the S argument used as
// given.
struct ClassRow {
    std::string native, script, parent;
    Kind kind;
};
// native and fn are stringified tokens, so fn is the bare name of the binding function, e.g.
// "js_cocos2dx_Node_addChild".
struct MethodRow {
    std::string native, script, fn;
    int nargs;
    Table table;
};

// Builds the class list by including the class table with LV_CORE_CLASS expanding to one brace
// initializer and LV_CORE_CLASS_HAS_CTOR expanding to nothing, so rows keep the file's order; the
// function-local static is built once on first call.
const std::vector<ClassRow>& classRows() {
    static const std::vector<ClassRow> rows = {
#define LV_CORE_CLASS(T, S, P, K) {#T, S, #P, K},
#define LV_CORE_CLASS_HAS_CTOR(T)
#include "bindings/core/jsb_core_classes.inc"
#undef LV_CORE_CLASS
#undef LV_CORE_CLASS_HAS_CTOR
    };
    return rows;
}

// Includes the same file with the opposite selection, keeping only the names of classes marked as
// having a constructor, in file order.
const std::vector<std::string>& ctorRows() {
    static const std::vector<std::string> rows = {
#define LV_CORE_CLASS(T, S, P, K)
#define LV_CORE_CLASS_HAS_CTOR(T) #T,
#include "bindings/core/jsb_core_classes.inc"
#undef LV_CORE_CLASS
#undef LV_CORE_CLASS_HAS_CTOR
    };
    return rows;
}

// Method rows keep the file's order, which MethodTablesPerClass relies on when it requires "ctor"
// to be the last instance row of its class.
const std::vector<MethodRow>& methodRows() {
    static const std::vector<MethodRow> rows = {
#define LV_CORE_METHOD(T, S, F, N, TB) {#T, S, #F, N, TB},
#include "bindings/core/jsb_core_methods.inc"
#undef LV_CORE_METHOD
    };
    return rows;
}

// Returns the text after the last "::", e.g. "CocosDenshion::SimpleAudioEngine" gives
// "SimpleAudioEngine".
std::string shortName(const std::string& native) { return native.substr(native.rfind("::") + 2); }

} // namespace

// Pins the exact table sizes, so adding or removing a class row means updating these numbers.
TEST(CoreTables, ClassCountsAndKinds) {
    const auto& rows = classRows();
    EXPECT_EQ(rows.size(), 247u);
    // A comparison adds 0 or 1, so each counter ends as the number of matching rows.
    int refusing = 0, subclassOnly = 0, roots = 0;
    for (const auto& r : rows) {
        refusing += r.kind == LV_CTOR_REFUSING;
        subclassOnly += r.kind == LV_CTOR_SUBCLASS_ONLY;
        roots += r.parent == "LV_NO_PARENT";
    }
    EXPECT_EQ(refusing, 22);
    EXPECT_EQ(subclassOnly, 7);
    EXPECT_EQ(roots, 34);
    // The constructor list is a separate set of entries, and only its size is checked here.
    EXPECT_EQ(ctorRows().size(), 59u);
}

// seen holds only rows already passed, so a parent is found only if it was registered earlier; a
// row naming itself as parent fails because it is inserted after the check.
TEST(CoreTables, ParentsComeFirstAndNativesAreDistinct) {
    std::set<std::string> seen;
    for (const auto& r : classRows()) {
        if (r.parent != "LV_NO_PARENT") {
            EXPECT_TRUE(seen.count(r.parent)) << r.native << " before its parent " << r.parent;
        }
        // insert returns false in .second when the native name is already present, which flags a
        // class registered twice.
        EXPECT_TRUE(seen.insert(r.native).second) << "twice: " << r.native;
    }
    // Every constructor entry must name a registered class, and none may appear twice.
    for (const auto& c : ctorRows()) EXPECT_TRUE(seen.count(c)) << c;
    EXPECT_EQ(std::set<std::string>(ctorRows().begin(), ctorRows().end()).size(), ctorRows().size());
}

TEST(CoreTables, ScriptNamesAreUniqueButParticleSystem) {
    std::map<std::string, std::vector<std::string>> byScript;
    // Each vector lists natives in registration order, so index 0 is the class registered first
    // under that script name.
    for (const auto& r : classRows()) byScript[r.script].push_back(r.native);
    for (const auto& e : byScript) {
        if (e.first == "ParticleSystem") {
            // The quad emitter registers after the base emitter and so owns the name.
            ASSERT_EQ(e.second.size(), 2u);
            EXPECT_EQ(e.second[0], "cocos2d::ParticleSystem");
            EXPECT_EQ(e.second[1], "cocos2d::ParticleSystemQuad");
        } else {
            EXPECT_EQ(e.second.size(), 1u) << e.first;
        }
    }
    // Every class whose script name differs from its short native name must appear here with that
    // exact name; native names are distinct and differing must reach 8, so all eight entries are
    // used.
    const std::map<std::string, std::string> renamed = {
        {"cocos2d::CallFunc", "_CallFunc"},        {"cocos2d::CallFuncN", "CallFunc"},
        {"cocos2d::GLProgramCache", "ShaderCache"}, {"cocos2d::ParticleSystemQuad", "ParticleSystem"},
        {"cocos2d::SAXParser", "PlistParser"},     {"CocosDenshion::SimpleAudioEngine", "AudioEngine"},
        {"cocos2d::__LayerRGBA", "LayerRGBA"},     {"cocos2d::__NodeRGBA", "NodeRGBA"}};
    int differing = 0;
    for (const auto& r : classRows()) {
        if (shortName(r.native) == r.script) continue;
        ++differing;
        auto it = renamed.find(r.native);
        ASSERT_NE(it, renamed.end()) << r.native;
        EXPECT_EQ(it->second, r.script);
    }
    EXPECT_EQ(differing, 8);
}

// Constructor rows must be zero-argument instance rows named js_cocos2dx_<Short>_ctor; every other
// row needs 0 to 7 arguments and a function starting with its class prefix (rfind at position 0
// tests a prefix). renamedNatives counts rows whose function suffix is not the script name, e.g.
// Node.removeAllChildren bound to ..._removeAllChildrenWithCleanup.
TEST(CoreTables, MethodCounts) {
    int instance = 0, statics = 0, ctors = 0, renamedNatives = 0;
    for (const auto& m : methodRows()) {
        if (m.script == "ctor") {
            ++ctors;
            EXPECT_EQ(m.table, LV_INSTANCE);
            EXPECT_EQ(m.nargs, 0);
            EXPECT_EQ(m.fn, "js_cocos2dx_" + shortName(m.native) + "_ctor");
            continue;
        }
        (m.table == LV_INSTANCE ? instance : statics)++;
        EXPECT_GE(m.nargs, 0);
        EXPECT_LE(m.nargs, 7) << m.fn;
        EXPECT_EQ(m.fn.rfind("js_cocos2dx_" + shortName(m.native) + "_", 0), 0u) << m.fn;
        renamedNatives += m.fn != "js_cocos2dx_" + shortName(m.native) + "_" + m.script;
    }
    EXPECT_EQ(instance, 1311);
    EXPECT_EQ(statics, 242);
    EXPECT_EQ(ctors, 59);
    EXPECT_EQ(renamedNatives, 58);
}

// Pointers into methodRows stay valid because that vector is a static that is never modified after
// it is built.
TEST(CoreTables, MethodTablesPerClass) {
    std::set<std::string> classes, withCtor(ctorRows().begin(), ctorRows().end());
    for (const auto& r : classRows()) classes.insert(r.native);
    std::map<std::string, std::vector<const MethodRow*>> inst, stat;
    for (const auto& m : methodRows()) {
        // ASSERT ends the test at the first method whose class is not registered.
        ASSERT_TRUE(classes.count(m.native)) << m.native;
        (m.table == LV_INSTANCE ? inst : stat)[m.native].push_back(&m);
    }
    // Read before the loop below, because stat[c] there inserts an empty entry for every class and
    // would raise stat.size() to the class count.
    const size_t classesWithStatics = stat.size();
    int emptyInstance = 0;
    for (const auto& c : classes) {
        // operator[] inserts an empty vector for a class with no instance methods, so such classes
        // are still checked.
        const auto& ms = inst[c];
        // "ctor" is exactly in the classes that have one, and always last.
        bool hasCtor = !ms.empty() && ms.back()->script == "ctor";
        EXPECT_EQ(hasCtor, withCtor.count(c) == 1) << c;
        std::set<std::string> names;
        for (const auto* m : ms) EXPECT_TRUE(names.insert(m->script).second) << c << "." << m->script;
        names.clear();
        for (const auto* m : stat[c]) EXPECT_TRUE(names.insert(m->script).second) << c << "." << m->script;
        // Counts classes whose instance table is empty or holds only "ctor".
        emptyInstance += (ms.size() == (hasCtor ? 1u : 0u));
    }
    EXPECT_EQ(emptyInstance, 63 + 18);  // empty tables, and tables holding only "ctor"
    EXPECT_EQ(classes.size() - classesWithStatics, 54u);  // classes without static functions
    EXPECT_EQ(inst["cocos2d::Node"].size(), 141u);
    EXPECT_EQ(inst["cocos2d::Action"].size(), 13u);
    EXPECT_EQ(stat["cocos2d::Sprite"].size(), 4u);
}

// Static rows use "::" and instance rows use ".", so one script name in both tables gives two
// keys, e.g. MenuItemFont.setFontName and MenuItemFont::setFontName.
TEST(CoreTables, TellingRows) {
    std::map<std::string, const MethodRow*> byKey;
    for (const auto& m : methodRows())
        byKey[shortName(m.native) + (m.table == LV_STATIC ? "::" : ".") + m.script] = &m;
    struct Case {
        const char* key;
        const char* fn;
        int nargs;
    };
    // Each case pins the bound function and argument count of one row, mostly rows whose function
    // name differs from the script name or whose class name was renamed.
    const Case cases[] = {
        {"Node.addChild", "js_cocos2dx_Node_addChild", 1},
        {"Node.removeAllChildren", "js_cocos2dx_Node_removeAllChildrenWithCleanup", 0},
        {"Node.getRotationX", "js_cocos2dx_Node_getRotationSkewX", 0},
        {"MenuItemFont.setFontName", "js_cocos2dx_MenuItemFont_setFontNameObj", 1},
        {"MenuItemFont::setFontName", "js_cocos2dx_MenuItemFont_setFontName", 1},
        {"LabelAtlas::_create", "js_cocos2dx_LabelAtlas_create", 0},
        {"TextFieldTTF::create", "js_cocos2dx_TextFieldTTF_textFieldWithPlaceHolder", 3},
        {"Speed._getSpeed", "js_cocos2dx_Speed_getSpeed", 0},
        {"SimpleAudioEngine.playMusic", "js_cocos2dx_SimpleAudioEngine_playBackgroundMusic", 1},
        {"SimpleAudioEngine.playEffect", "js_cocos2dx_SimpleAudioEngine_playEffect", 1},
        {"Sprite::create", "js_cocos2dx_Sprite_create", 0},
        {"TMXLayer.setTileGID", "js_cocos2dx_TMXLayer_setTileGID", 2},
        {"Texture2D.getBitsPerPixelForFormat", "js_cocos2dx_Texture2D_getBitsPerPixelForFormat", 0},
        {"TextureCache.addImage", "js_cocos2dx_TextureCache_addImage", 1},
        {"ProtectedNode.addProtectedChild", "js_cocos2dx_ProtectedNode_addProtectedChild", 1},
        {"OrbitCamera::create", "js_cocos2dx_OrbitCamera_create", 7},
        {"ParticleSystemQuad::create", "js_cocos2dx_ParticleSystemQuad_create", 0},
    };
    for (const auto& c : cases) {
        auto it = byKey.find(c.key);
        ASSERT_NE(it, byKey.end()) << c.key;
        EXPECT_EQ(it->second->fn, c.fn) << c.key;
        EXPECT_EQ(it->second->nargs, c.nargs) << c.key;
    }
}
