// The API reference's values of the engine's enumerations are the
// compiler's: every row of its "Enumerations" table (docs/api/README.md) and
// every list beside a parameter or callback argument (`integer (0 NONE, 1
// SOLID, ...)` on every page) gives each enumerator the value the engine's
// header gives it, and the blend factors are GL's. The reference is written
// by a script that reads the headers as text; this reads them as C++.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "2d/CCCamera.h"
#include "2d/CCParticleSystem.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCTransition.h"
#include "base/CCDirector.h"
#include "base/CCEvent.h"
#include "base/CCEventListener.h"
#include "base/CCEventMouse.h"
#include "base/CCEventTouch.h"
#include "base/CCTouch.h"
#include "base/ccTypes.h"
#include "extensions/CCControl.h"
#include "extensions/CCScrollView.h"
#include "extensions/CCTableView.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/CCEventAssetsManagerEx.h"
#include "platform/CCApplicationProtocol.h"
#include "platform/CCGLView.h"
#include "renderer/CCTexture2D.h"
#include "studio/CocoStudioArmature.h"
#include "studio/CocoStudioData.h"
#include "ui/UICheckBox.h"
#include "ui/UIEditBox.h"
#include "ui/UILayout.h"
#include "ui/UILayoutComponent.h"
#include "ui/UILayoutParameter.h"
#include "ui/UIListView.h"
#include "ui/UILoadingBar.h"
#include "ui/UIPageView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIScrollView.h"
#include "ui/UISlider.h"
#include "ui/UIText.h"
#include "ui/UITextField.h"
#include "ui/UIWidget.h"

namespace {

// The value is widened to long long so that enumerations with signed or unsigned underlying types
// all print and compare the same way.
struct Enumerator {
    std::string name;
    long long value;
};
using Values = std::vector<Enumerator>;

// Stringifies an enumerator and reads its value through E, which each lambda below aliases to its
// own enumeration; the explicit cast is needed because scoped enumerations do not convert to
// integers implicitly.
#define V(N) Enumerator{#N, static_cast<long long>(E::N)}
// Every enumeration the reference names, by the name it gives it.
const std::map<std::string, Values>& engineEnumerations() {
    // Built once. Each entry's values come from an immediately invoked lambda, so E can name a
    // different enumeration per entry. The order within each list is the order valuesText prints,
    // so it must follow the reference's order.
    static const std::map<std::string, Values> table = {
    {"ApplicationProtocol::Platform", [] {
         using E = cocos2d::ApplicationProtocol::Platform;
         // Listing an enumerator whose name is not declared in E fails to compile, so the lists
         // cannot name values the header lacks.
         return Values{
             V(OS_WINDOWS), V(OS_LINUX), V(OS_MAC), V(OS_ANDROID), V(OS_IPHONE), V(OS_IPAD), V(OS_BLACKBERRY),
             V(OS_NACL), V(OS_EMSCRIPTEN), V(OS_TIZEN), V(OS_WINRT), V(OS_WP8)};
     }()},
    {"Camera::Type", [] {
         using E = cocos2d::Camera::Type;
         return Values{
             V(PERSPECTIVE), V(ORTHOGRAPHIC)};
     }()},
    {"CameraFlag", [] {
         using E = cocos2d::CameraFlag;
         return Values{
             V(DEFAULT), V(USER1), V(USER2), V(USER3), V(USER4), V(USER5), V(USER6), V(USER7), V(USER8)};
     }()},
    {"Director::Projection", [] {
         using E = cocos2d::Director::Projection;
         return Values{
             V(_2D), V(_3D), V(CUSTOM), V(DEFAULT)};
     }()},
    {"Event::Type", [] {
         using E = cocos2d::Event::Type;
         return Values{
             V(TOUCH), V(KEYBOARD), V(ACCELERATION), V(MOUSE), V(FOCUS), V(GAME_CONTROLLER), V(CUSTOM)};
     }()},
    {"EventListener::Type", [] {
         using E = cocos2d::EventListener::Type;
         return Values{
             V(UNKNOWN), V(TOUCH_ONE_BY_ONE), V(TOUCH_ALL_AT_ONCE), V(KEYBOARD), V(MOUSE), V(ACCELERATION),
             V(FOCUS), V(GAME_CONTROLLER), V(CUSTOM)};
     }()},
    {"EventMouse::MouseEventType", [] {
         using E = cocos2d::EventMouse::MouseEventType;
         return Values{
             V(MOUSE_NONE), V(MOUSE_DOWN), V(MOUSE_UP), V(MOUSE_MOVE), V(MOUSE_SCROLL)};
     }()},
    {"EventTouch::EventCode", [] {
         using E = cocos2d::EventTouch::EventCode;
         return Values{
             V(BEGAN), V(MOVED), V(ENDED), V(CANCELLED)};
     }()},
    {"ImageFormat", [] {
         using E = cocos2d::ImageFormat;
         return Values{
             V(JPG), V(PNG), V(TIFF), V(WEBP), V(PVR), V(ETC), V(S3TC), V(ATITC), V(TGA), V(RAW_DATA), V(UNKNOWN)};
     }()},
    {"LanguageType", [] {
         using E = cocos2d::LanguageType;
         return Values{
             V(ENGLISH), V(CHINESE), V(FRENCH), V(ITALIAN), V(GERMAN), V(SPANISH), V(DUTCH), V(RUSSIAN), V(KOREAN),
             V(JAPANESE), V(HUNGARIAN), V(PORTUGUESE), V(ARABIC), V(NORWEGIAN), V(POLISH), V(TURKISH),
             V(UKRAINIAN), V(ROMANIAN), V(BULGARIAN)};
     }()},
    {"MATRIX_STACK_TYPE", [] {
         using E = cocos2d::MATRIX_STACK_TYPE;
         return Values{
             V(MATRIX_STACK_MODELVIEW), V(MATRIX_STACK_PROJECTION), V(MATRIX_STACK_TEXTURE)};
     }()},
    {"ParticleSystem::Mode", [] {
         using E = cocos2d::ParticleSystem::Mode;
         return Values{
             V(GRAVITY), V(RADIUS)};
     }()},
    {"ParticleSystem::PositionType", [] {
         using E = cocos2d::ParticleSystem::PositionType;
         return Values{
             V(FREE), V(RELATIVE), V(GROUPED)};
     }()},
    {"ProgressTimer::Type", [] {
         using E = cocos2d::ProgressTimer::Type;
         return Values{
             V(RADIAL), V(BAR)};
     }()},
    {"ResolutionPolicy", [] {
         using E = cocos2d::ResolutionPolicy;
         return Values{
             V(EXACT_FIT), V(NO_BORDER), V(SHOW_ALL), V(FIXED_HEIGHT), V(FIXED_WIDTH), V(UNKNOWN)};
     }()},
    {"TextHAlignment", [] {
         using E = cocos2d::TextHAlignment;
         return Values{
             V(LEFT), V(CENTER), V(RIGHT)};
     }()},
    {"TextVAlignment", [] {
         using E = cocos2d::TextVAlignment;
         return Values{
             V(TOP), V(CENTER), V(BOTTOM)};
     }()},
    {"Texture2D::PixelFormat", [] {
         using E = cocos2d::Texture2D::PixelFormat;
         // Names that share a value are merged at the first of them, so a later alias in this list
         // does not add a separate item to the text.
         return Values{
             V(AUTO), V(BGRA8888), V(RGBA8888), V(RGB888), V(RGB565), V(A8), V(I8), V(AI88), V(RGBA4444),
             V(RGB5A1), V(PVRTC4), V(PVRTC4A), V(PVRTC2), V(PVRTC2A), V(ETC), V(S3TC_DXT1), V(S3TC_DXT3),
             V(S3TC_DXT5), V(ATC_RGB), V(ATC_EXPLICIT_ALPHA), V(ATC_INTERPOLATED_ALPHA), V(DEFAULT), V(NONE)};
     }()},
    {"Touch::DispatchMode", [] {
         using E = cocos2d::Touch::DispatchMode;
         return Values{
             V(ALL_AT_ONCE), V(ONE_BY_ONE)};
     }()},
    {"TransitionScene::Orientation", [] {
         using E = cocos2d::TransitionScene::Orientation;
         return Values{
             V(LEFT_OVER), V(RIGHT_OVER), V(UP_OVER), V(DOWN_OVER)};
     }()},
    {"cocostudio::DisplayType", [] {
         using E = cocostudio::DisplayType;
         return Values{
             V(CS_DISPLAY_SPRITE), V(CS_DISPLAY_ARMATURE), V(CS_DISPLAY_PARTICLE), V(CS_DISPLAY_MAX)};
     }()},
    {"cocostudio::MovementEventType", [] {
         using E = cocostudio::MovementEventType;
         return Values{
             V(START), V(COMPLETE), V(LOOP_COMPLETE)};
     }()},
    {"extension::AssetsManagerEx::State", [] {
         using E = cocos2d::extension::AssetsManagerEx::State;
         return Values{
             V(UNCHECKED), V(PREDOWNLOAD_VERSION), V(DOWNLOADING_VERSION), V(VERSION_LOADED),
             V(PREDOWNLOAD_MANIFEST), V(DOWNLOADING_MANIFEST), V(MANIFEST_LOADED), V(NEED_UPDATE), V(UPDATING),
             V(UP_TO_DATE), V(FAIL_TO_UPDATE)};
     }()},
    {"extension::Control::EventType", [] {
         using E = cocos2d::extension::Control::EventType;
         return Values{
             V(TOUCH_DOWN), V(DRAG_INSIDE), V(DRAG_OUTSIDE), V(DRAG_ENTER), V(DRAG_EXIT), V(TOUCH_UP_INSIDE),
             V(TOUCH_UP_OUTSIDE), V(TOUCH_CANCEL), V(VALUE_CHANGED)};
     }()},
    {"extension::Control::State", [] {
         using E = cocos2d::extension::Control::State;
         return Values{
             V(NORMAL), V(HIGH_LIGHTED), V(DISABLED), V(SELECTED)};
     }()},
    {"extension::EventAssetsManagerEx::EventCode", [] {
         using E = cocos2d::extension::EventAssetsManagerEx::EventCode;
         return Values{
             V(ERROR_NO_LOCAL_MANIFEST), V(ERROR_DOWNLOAD_MANIFEST), V(ERROR_PARSE_MANIFEST), V(NEW_VERSION_FOUND),
             V(ALREADY_UP_TO_DATE), V(UPDATE_PROGRESSION), V(ASSET_UPDATED), V(ERROR_UPDATING), V(UPDATE_FINISHED),
             V(UPDATE_FAILED), V(ERROR_DECOMPRESS)};
     }()},
    {"extension::ScrollView::Direction", [] {
         using E = cocos2d::extension::ScrollView::Direction;
         return Values{
             V(NONE), V(HORIZONTAL), V(VERTICAL), V(BOTH)};
     }()},
    {"extension::TableView::VerticalFillOrder", [] {
         using E = cocos2d::extension::TableView::VerticalFillOrder;
         return Values{
             V(TOP_DOWN), V(BOTTOM_UP)};
     }()},
    {"ui::CheckBoxEventType", [] {
         using E = cocos2d::ui::CheckBoxEventType;
         return Values{
             V(CHECKBOX_STATE_EVENT_SELECTED), V(CHECKBOX_STATE_EVENT_UNSELECTED)};
     }()},
    {"ui::EditBox::InputFlag", [] {
         using E = cocos2d::ui::EditBox::InputFlag;
         return Values{
             V(PASSWORD), V(SENSITIVE), V(INITIAL_CAPS_WORD), V(INITIAL_CAPS_SENTENCE),
             V(INTIAL_CAPS_ALL_CHARACTERS)};
     }()},
    {"ui::EditBox::InputMode", [] {
         using E = cocos2d::ui::EditBox::InputMode;
         return Values{
             V(ANY), V(EMAIL_ADDRESS), V(NUMERIC), V(PHONE_NUMBER), V(URL), V(DECIMAL), V(SINGLE_LINE)};
     }()},
    {"ui::EditBox::KeyboardReturnType", [] {
         using E = cocos2d::ui::EditBox::KeyboardReturnType;
         return Values{
             V(DEFAULT), V(DONE), V(SEND), V(SEARCH), V(GO)};
     }()},
    {"ui::Layout::BackGroundColorType", [] {
         using E = cocos2d::ui::Layout::BackGroundColorType;
         return Values{
             V(NONE), V(SOLID), V(GRADIENT)};
     }()},
    {"ui::Layout::ClippingType", [] {
         using E = cocos2d::ui::Layout::ClippingType;
         return Values{
             V(STENCIL), V(SCISSOR)};
     }()},
    {"ui::Layout::Type", [] {
         using E = cocos2d::ui::Layout::Type;
         return Values{
             V(ABSOLUTE), V(VERTICAL), V(HORIZONTAL), V(RELATIVE)};
     }()},
    {"ui::LayoutComponent::HorizontalEdge", [] {
         using E = cocos2d::ui::LayoutComponent::HorizontalEdge;
         return Values{
             V(None), V(Left), V(Right), V(Center)};
     }()},
    {"ui::LayoutComponent::VerticalEdge", [] {
         using E = cocos2d::ui::LayoutComponent::VerticalEdge;
         return Values{
             V(None), V(Bottom), V(Top), V(Center)};
     }()},
    {"ui::LayoutParameter::Type", [] {
         using E = cocos2d::ui::LayoutParameter::Type;
         return Values{
             V(NONE), V(LINEAR), V(RELATIVE)};
     }()},
    {"ui::LinearLayoutParameter::LinearGravity", [] {
         using E = cocos2d::ui::LinearLayoutParameter::LinearGravity;
         return Values{
             V(NONE), V(LEFT), V(TOP), V(RIGHT), V(BOTTOM), V(CENTER_VERTICAL), V(CENTER_HORIZONTAL)};
     }()},
    {"ui::ListView::Gravity", [] {
         using E = cocos2d::ui::ListView::Gravity;
         return Values{
             V(LEFT), V(RIGHT), V(CENTER_HORIZONTAL), V(TOP), V(BOTTOM), V(CENTER_VERTICAL)};
     }()},
    {"ui::ListViewEventType", [] {
         using E = cocos2d::ui::ListViewEventType;
         return Values{
             V(LISTVIEW_ONSELECTEDITEM_START), V(LISTVIEW_ONSELECTEDITEM_END)};
     }()},
    {"ui::LoadingBar::Direction", [] {
         using E = cocos2d::ui::LoadingBar::Direction;
         return Values{
             V(LEFT), V(RIGHT)};
     }()},
    {"ui::PageViewEventType", [] {
         using E = cocos2d::ui::PageViewEventType;
         return Values{
             V(PAGEVIEW_EVENT_TURNING)};
     }()},
    {"ui::RelativeLayoutParameter::RelativeAlign", [] {
         using E = cocos2d::ui::RelativeLayoutParameter::RelativeAlign;
         return Values{
             V(NONE), V(PARENT_TOP_LEFT), V(PARENT_TOP_CENTER_HORIZONTAL), V(PARENT_TOP_RIGHT),
             V(PARENT_LEFT_CENTER_VERTICAL), V(CENTER_IN_PARENT), V(PARENT_RIGHT_CENTER_VERTICAL),
             V(PARENT_LEFT_BOTTOM), V(PARENT_BOTTOM_CENTER_HORIZONTAL), V(PARENT_RIGHT_BOTTOM),
             V(LOCATION_ABOVE_LEFTALIGN), V(LOCATION_ABOVE_CENTER), V(LOCATION_ABOVE_RIGHTALIGN),
             V(LOCATION_LEFT_OF_TOPALIGN), V(LOCATION_LEFT_OF_CENTER), V(LOCATION_LEFT_OF_BOTTOMALIGN),
             V(LOCATION_RIGHT_OF_TOPALIGN), V(LOCATION_RIGHT_OF_CENTER), V(LOCATION_RIGHT_OF_BOTTOMALIGN),
             V(LOCATION_BELOW_LEFTALIGN), V(LOCATION_BELOW_CENTER), V(LOCATION_BELOW_RIGHTALIGN)};
     }()},
    {"ui::Scale9Sprite::State", [] {
         using E = cocos2d::ui::Scale9Sprite::State;
         return Values{
             V(NORMAL), V(GRAY)};
     }()},
    {"ui::ScrollView::Direction", [] {
         using E = cocos2d::ui::ScrollView::Direction;
         return Values{
             V(NONE), V(VERTICAL), V(HORIZONTAL), V(BOTH)};
     }()},
    {"ui::ScrollviewEventType", [] {
         using E = cocos2d::ui::ScrollviewEventType;
         return Values{
             V(SCROLLVIEW_EVENT_SCROLL_TO_TOP), V(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM),
             V(SCROLLVIEW_EVENT_SCROLL_TO_LEFT), V(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT),
             V(SCROLLVIEW_EVENT_SCROLLING), V(SCROLLVIEW_EVENT_BOUNCE_TOP), V(SCROLLVIEW_EVENT_BOUNCE_BOTTOM),
             V(SCROLLVIEW_EVENT_BOUNCE_LEFT), V(SCROLLVIEW_EVENT_BOUNCE_RIGHT)};
     }()},
    {"ui::SliderEventType", [] {
         using E = cocos2d::ui::SliderEventType;
         return Values{
             V(SLIDER_PERCENTCHANGED)};
     }()},
    {"ui::Text::Type", [] {
         using E = cocos2d::ui::Text::Type;
         return Values{
             V(SYSTEM), V(TTF)};
     }()},
    {"ui::TextFiledEventType", [] {
         using E = cocos2d::ui::TextFiledEventType;
         return Values{
             V(TEXTFIELD_EVENT_ATTACH_WITH_IME), V(TEXTFIELD_EVENT_DETACH_WITH_IME),
             V(TEXTFIELD_EVENT_INSERT_TEXT), V(TEXTFIELD_EVENT_DELETE_BACKWARD)};
     }()},
    {"ui::TouchEventType", [] {
         using E = cocos2d::ui::TouchEventType;
         return Values{
             V(TOUCH_EVENT_BEGAN), V(TOUCH_EVENT_MOVED), V(TOUCH_EVENT_ENDED), V(TOUCH_EVENT_CANCELED)};
     }()},
    {"ui::Widget::BrightStyle", [] {
         using E = cocos2d::ui::Widget::BrightStyle;
         return Values{
             V(NONE), V(NORMAL), V(HIGHLIGHT)};
     }()},
    {"ui::Widget::FocusDirection", [] {
         using E = cocos2d::ui::Widget::FocusDirection;
         return Values{
             V(LEFT), V(RIGHT), V(UP), V(DOWN)};
     }()},
    {"ui::Widget::PositionType", [] {
         using E = cocos2d::ui::Widget::PositionType;
         return Values{
             V(ABSOLUTE), V(PERCENT)};
     }()},
    {"ui::Widget::SizeType", [] {
         using E = cocos2d::ui::Widget::SizeType;
         return Values{
             V(ABSOLUTE), V(PERCENT)};
     }()},
    {"ui::Widget::TextureResType", [] {
         using E = cocos2d::ui::Widget::TextureResType;
         return Values{
             V(LOCAL), V(PLIST)};
     }()},
    {"ui::Widget::TouchEventType", [] {
         using E = cocos2d::ui::Widget::TouchEventType;
         return Values{
             V(BEGAN), V(MOVED), V(ENDED), V(CANCELED)};
     }()},
    };
    return table;
}
#undef V

// As the reference writes them: "0 AUTO or DEFAULT, 1 BGRA8888, ..." (names
// that share a value together, at the first of them).
std::string valuesText(const Values& values) {
    // byValue keeps values in order of first appearance rather than sorting them. For {A=0, B=1,
    // C=0} the loop builds [(0, "A or C"), (1, "B")], and the text is "0 A or C, 1 B".
    std::vector<std::pair<long long, std::string>> byValue;
    for (const Enumerator& e : values) {
        bool joined = false;
        // Each value enters byValue only once, so at most one pair can match an incoming name.
        for (auto& v : byValue)
            if (v.first == e.value) {
                v.second += " or " + e.name;
                joined = true;
            }
        if (!joined) byValue.push_back({e.value, e.name});
    }
    std::string text;
    // The separator goes only between items, so an empty list gives an empty string.
    for (auto& v : byValue) text += (text.empty() ? "" : ", ") + std::to_string(v.first) + " " + v.second;
    return text;
}

// LV_SOURCE_DIR must be defined by the build as a string. A page that cannot be opened leaves the
// stream empty, so the result is "" and the count checks in the tests fail.
std::string readPage(const std::string& page) {
    std::ifstream in(std::string(LV_SOURCE_DIR) + "/docs/api/" + page);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The "Enumerations" table: name → values as written (the script names of
// some values, in parentheses, left out).
std::map<std::string, std::string> referenceTable() {
    std::map<std::string, std::string> rows;
    std::string text = readPage("README.md");
    // Matching the heading together with its surrounding newlines avoids hitting the words
    // "Enumerations" elsewhere in the text.
    size_t at = text.find("\n## Enumerations\n");
    // A missing section gives an empty map, which the size assertion in
    // TheTableGivesTheEngineValues then rejects.
    if (at == std::string::npos) return rows;
    // The text starts at the heading line itself, and the first getline discards it.
    std::istringstream lines(text.substr(at + 1));
    std::string line;
    std::getline(lines, line);
    // Only lines of the exact form "| `Name` | text |" become rows; other lines in the section are
    // skipped.
    static const std::regex row("^\\| `([\\w:]+)` \\| (.*) \\|$");
    // Removes each " (`...)" group: a space, an opening parenthesis, a backtick, and everything up
    // to the first closing parenthesis. For example, "0 NONE (`x`), 1 SOLID" becomes "0 NONE, 1
    // SOLID".
    static const std::regex names(" \\(`[^)]*\\)");
    // Reading stops at the next "## " heading, so rows from later sections are not taken.
    while (std::getline(lines, line) && line.compare(0, 3, "## ") != 0) {
        std::smatch m;
        if (std::regex_match(line, m, row)) rows[m[1]] = std::regex_replace(std::string(m[2]), names, "");
    }
    return rows;
}

// Every reference row must name an enumeration in engineEnumerations, and its text must equal
// valuesText exactly, including order, spacing and the "or" joins. Enumerations missing from the
// reference are not caught here except for the six checked below.
TEST(DocsEnumerations, TheTableGivesTheEngineValues) {
    auto rows = referenceTable();
    // Guards against the section being found but parsed into too few rows, e.g. after a change to
    // the row format.
    ASSERT_GE(rows.size(), 40u) << "docs/api/README.md lists the enumerations the forms name";
    for (auto& [name, written] : rows) {
        auto found = engineEnumerations().find(name);
        // ASSERT stops at the first name with no entry, since there would be nothing to compare it
        // with.
        ASSERT_NE(found, engineEnumerations().end()) << name << " is listed here too (add its row)";
        EXPECT_EQ(written, valuesText(found->second)) << name;
    }
    // The ones a newcomer needs are there.
    for (const char* name : {"ui::Layout::BackGroundColorType", "ui::ScrollView::Direction", "ui::TouchEventType",
                             "TextHAlignment", "TextVAlignment", "extension::ScrollView::Direction"})
        EXPECT_EQ(rows.count(name), 1u) << name;
}

// A list beside a parameter passes if it equals the rendered text of any enumeration, not of one
// chosen by the parameter's name.
TEST(DocsEnumerations, EveryListBesideAParameterIsAnEnumerationsValues) {
    std::set<std::string> known;
    for (auto& [name, values] : engineEnumerations()) known.insert(valuesText(values));
    // (A list of values opens with a value; other words in brackets after
    // an integer are a remark: `repeat: integer (runs repeat + 1 times; ...)`.)
    static const std::regex list("integer \\((-?[0-9][^()]*)\\)");
    size_t lists = 0;
    for (const char* page : {"README.md", "cc.md", "ccui.md", "ccs.md", "sp.md", "cp.md", "gl.md"}) {
        std::string text = readPage(page);
        // Scans the whole page, and the default-constructed iterator marks the end of the matches.
        for (std::sregex_iterator it(text.begin(), text.end(), list), end; it != end; ++it) {
            std::string values = (*it)[1];
            if (values == "no script value") continue;
            ++lists;
            EXPECT_EQ(known.count(values), 1u) << page << ": integer (" << values << ")";
        }
    }
    // Across all pages, at least 100 lists must be found, so the test cannot pass by matching
    // nothing after a format change.
    EXPECT_GE(lists, 100u);
}

TEST(DocsEnumerations, BlendFactorsAreGLs) {
    // Names are paired with GL's own constants in the order the reference lists them, so the
    // expected text follows that order. For example, GL_ZERO and GL_ONE give "0 ZERO, 1 ONE".
    const std::pair<const char*, long long> factors[] = {
        {"ZERO", GL_ZERO}, {"ONE", GL_ONE}, {"SRC_COLOR", GL_SRC_COLOR}, {"ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR},
        {"SRC_ALPHA", GL_SRC_ALPHA}, {"ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA}, {"DST_ALPHA", GL_DST_ALPHA},
        {"ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA}, {"DST_COLOR", GL_DST_COLOR},
        {"ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR}, {"SRC_ALPHA_SATURATE", GL_SRC_ALPHA_SATURATE}};
    std::string expected;
    // The expected text is built the way valuesText builds it: "value NAME" items joined by ", ".
    for (auto& [name, value] : factors) expected += (expected.empty() ? "" : ", ") + std::to_string(value) + " " + name;
    std::string text = readPage("cc.md");
    // Captures the list after the colon up to the closing parenthesis. Every occurrence in cc.md
    // must equal the expected text.
    static const std::regex blend("blend \\{src, dst\\} \\(src and dst each a blend factor: ([^()]*)\\)");
    size_t seen = 0;
    // seen is incremented in the loop header once per match, including matches whose text is
    // wrong.
    for (std::sregex_iterator it(text.begin(), text.end(), blend), end; it != end; ++it, ++seen)
        EXPECT_EQ(std::string((*it)[1]), expected);
    // A minimum count catches the pattern silently matching nothing in cc.md.
    EXPECT_GE(seen, 10u) << "cc.md gives the blend factors beside each blend {src, dst}";
}

} // namespace
