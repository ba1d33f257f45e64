// The simulator window's state, menu model and commands, over the GLFW window
// of the engine's desktop view.
#include "SimulatorWindow.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <GLFW/glfw3.h>

#include "AppConfig.h"
#include "LVGLVIew.h"
#include "RuntimeHelpers.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/lv_platform.h"

using namespace cocos2d;

namespace runtime {

namespace {

// All of the window's state lives in this one object. frameWidth holds the larger side and
// frameHeight the smaller, whatever the orientation, and landscape decides which side goes across
// when the frame is applied. view stays null until createSimulatorWindow succeeds, and most
// commands do nothing until then.
struct SimulatorState {
    GLViewImpl* view = nullptr;
    bool landscape = true;
    bool keepOnTop = false;
    float frameWidth = 0, frameHeight = 0;
    SimulatorMenu menu;
    std::string launchDirectory;
};

// Made on first use and shared by every function here, so the menu model and the settings persist
// across commands for the life of the process.
SimulatorState& sim() {
    static SimulatorState state;
    return state;
}

// find is const, so its result is cast back to let the checked flag change; the result is null
// when the id is in neither menu.
SimulatorMenuItem* item(int id) { return const_cast<SimulatorMenuItem*>(sim().menu.find(id)); }

// An id missing from the menus is ignored, so a refresh that names items not yet built does
// nothing to them.
void check(int id, bool on) {
    if (SimulatorMenuItem* i = item(id)) i->checked = on;
}

} // namespace

// Searches view before control; the first item with the id wins.
const SimulatorMenuItem* SimulatorMenu::find(int id) const {
    for (auto& i : view)
        if (i.id == id) return &i;
    for (auto& i : control)
        if (i.id == id) return &i;
    return nullptr;
}

void rememberLaunchDirectory(const std::string& dir) { sim().launchDirectory = dir; }

// A second call returns at once while a view exists. Width and height are sorted, so a 640 by 960
// request is stored as 960 wide and 640 high, and landscape later chooses the order. On failure
// the view stays null. retain keeps the view alive beside the director's reference. The screen
// sizes come after the fixed items because they are inserted in front of them, and the refresh
// comes last so the checks match the state.
void createSimulatorWindow(const std::string& viewName, float width, float height, bool landscape, float zoom) {
    SimulatorState& s = sim();
    if (s.view) return;
    s.landscape = landscape;
    s.frameWidth = std::max(width, height);
    s.frameHeight = std::min(width, height);
    s.keepOnTop = AppConfig::getInstance()->isWindowTop();
    LVGLVIew* view = LVGLVIew::create(viewName, zoom);
    if (!view) {
        cocos2d::log("SimulatorWindow: the window \"%s\" cannot be created", viewName.c_str());
        return;
    }
    s.view = view;
    view->retain();
    Director::getInstance()->setOpenGLView(view);
    s.menu.view = {{kPortrait, "Portrait", false},   {kLandscape, "Landscape", false}, {kZoom100, "Zoom 100%", false},
                   {kZoom75, "Zoom 75%", false},     {kZoom50, "Zoom 50%", false},     {kZoom25, "Zoom 25%", false}};
    s.menu.control = {{kKeepOnTop, "Keep on top", false},
                      {kAbout, "About", false},
                      {kClose, "Close", false},
                      {kRestart, "Restart (F5)", false}};
    buildScreenSizeMenu();
    refreshSimulatorMenu();
}

bool hasSimulatorWindow() { return sim().view != nullptr; }

// Walks the configured sizes from last to first and inserts each at the front, so they end up in
// configuration order ahead of orientation and zoom, with ids kScreenSizeBase plus the index
// (index 2 gets 30003).
void buildScreenSizeMenu() {
    AppConfig* config = AppConfig::getInstance();
    for (int i = config->getScreenSizeCount() - 1; i >= 0; --i) {
        ScreenSizeEntry e = config->getScreenSize(i);
        sim().menu.view.insert(sim().menu.view.begin(), SimulatorMenuItem{kScreenSizeBase + i, e.title, false});
    }
}

// Recomputes every check mark from the state and also pushes keepOnTop into the window's floating
// attribute, which is how the keep-on-top toggle reaches the window.
void refreshSimulatorMenu() {
    SimulatorState& s = sim();
    if (!s.view) return;
    check(kPortrait, !s.landscape);
    check(kLandscape, s.landscape);
    if (GLFWwindow* w = s.view->getWindow()) glfwSetWindowAttrib(w, GLFW_FLOATING, s.keepOnTop ? GLFW_TRUE : GLFW_FALSE);
    check(kKeepOnTop, s.keepOnTop);
    int fw = int(s.frameWidth), fh = int(s.frameHeight);
    int large = std::max(fw, fh), small = std::min(fw, fh);
    AppConfig* config = AppConfig::getInstance();
    for (int i = 0; i < config->getScreenSizeCount(); ++i) {
        ScreenSizeEntry e = config->getScreenSize(i);
        // A size is checked when its width equals the frame's larger side and its height the
        // smaller, so the mark does not depend on orientation.
        check(kScreenSizeBase + i, e.width == large && e.height == small);
    }
    for (int id = kZoom100; id <= kZoom25; ++id) check(id, false);
    // The zoom factor is truncated to a whole percent: 0.75 gives 75 and checks Zoom 75%, while a
    // factor that is none of the four leaves every zoom item unchecked.
    int percent = int(s.view->getFrameZoomFactor() * 100);
    if (percent == 100) check(kZoom100, true);
    if (percent == 75) check(kZoom75, true);
    if (percent == 50) check(kZoom50, true);
    if (percent == 25) check(kZoom25, true);
}

// Sets the window to the stored frame in the current orientation: for the stored 960 by 640,
// landscape gives 960 by 640 and portrait gives 640 by 960.
void applySimulatorFrame() {
    SimulatorState& s = sim();
    if (!s.view) return;
    Size design = s.view->getDesignResolutionSize();
    ResolutionPolicy policy = s.view->getResolutionPolicy();
    // The window takes the frame times the zoom.
    if (s.landscape)
        s.view->setFrameSize(s.frameWidth, s.frameHeight);
    else
        s.view->setFrameSize(s.frameHeight, s.frameWidth);
    // The developer's choice of frame and zoom is the window's own: a
    // restart of the game keeps it.
    s.view->rememberWindowSettings();
    // The design resolution and policy read before the resize are applied again, but only when
    // both sides are positive and the policy is known.
    if (design.width > 0 && design.height > 0 && policy != ResolutionPolicy::UNKNOWN)
        s.view->setDesignResolutionSize(design.width, design.height, policy);
    refreshSimulatorMenu();
}

// Ids outside the configured list are ignored. The entry's sides are stored as given, and the
// orientation is kept.
void selectScreenSize(int id) {
    int index = id - kScreenSizeBase;
    AppConfig* config = AppConfig::getInstance();
    if (index < 0 || index >= config->getScreenSizeCount()) return;
    ScreenSizeEntry e = config->getScreenSize(index);
    sim().frameWidth = float(e.width);
    sim().frameHeight = float(e.height);
    applySimulatorFrame();
}

// Only a change of orientation applies the frame; choosing the current orientation does nothing.
void selectOrientation(int id) {
    SimulatorState& s = sim();
    if (id == kPortrait && s.landscape) {
        s.landscape = false;
        applySimulatorFrame();
    } else if (id == kLandscape && !s.landscape) {
        s.landscape = true;
        applySimulatorFrame();
    }
}

void selectZoom(int id) {
    SimulatorState& s = sim();
    if (!s.view) return;
    // Any id other than the three smaller zooms means a factor of 1.0.
    float zoom = id == kZoom75 ? 0.75f : id == kZoom50 ? 0.5f : id == kZoom25 ? 0.25f : 1.0f;
    s.view->setFrameZoomFactor(zoom);
    applySimulatorFrame();
}

std::string simulatorAboutText() {
    return std::string("Lumiverk development runtime ") + devRuntimeVersion();
}

// With a GLFW window, only its close flag is raised; without one, the director is asked to end.
void closeSimulatorWindow() {
    SimulatorState& s = sim();
    if (!s.view) return;
    if (GLFWwindow* w = s.view->getWindow())
        glfwSetWindowShouldClose(w, GLFW_TRUE);
    else
        Director::getInstance()->end();
}

// The argv pointers point into args, which stays alive until execv, and the list ends with the
// null pointer execv needs. When a launch directory is set and chdir fails, the restart is
// abandoned and the program keeps running.
void relaunchSelf() {
    std::vector<std::string> args = lv::platform::commandLineArguments();
    if (args.empty()) return;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    cocos2d::log("SimulatorWindow: restarting %s", args[0].c_str());
    if (!sim().launchDirectory.empty() && chdir(sim().launchDirectory.c_str()) != 0) {
        cocos2d::log("SimulatorWindow: cannot restart: %s", strerror(errno));
        return;
    }
    // The executable itself, by its kernel name: no shell, no search path.
    execv("/proc/self/exe", argv.data());
    // Reached only when execv fails, since on success it does not return.
    cocos2d::log("SimulatorWindow: cannot restart: %s", strerror(errno));
}

// The keep-on-top toggle goes through applySimulatorFrame so that the refresh updates both the
// window attribute and the check mark.
bool simulatorCommand(int id) {
    switch (id) {
    case kPortrait:
    case kLandscape:
        selectOrientation(id);
        return true;
    case kAbout:
        cocos2d::log("%s", simulatorAboutText().c_str());
        return true;
    case kClose:
        closeSimulatorWindow();
        return true;
    case kRestart:
        relaunchSelf();
        return true;
    case kZoom100:
    case kZoom75:
    case kZoom50:
    case kZoom25:
        selectZoom(id);
        return true;
    case kKeepOnTop:
        sim().keepOnTop = !sim().keepOnTop;
        applySimulatorFrame();
        return true;
    default:
        // Screen size ids run from 30001 to 30000 plus the count: with three sizes, 30001 through
        // 30003 are accepted and 30004 falls through to false.
        if (id > 30000 && id <= 30000 + AppConfig::getInstance()->getScreenSizeCount()) {
            selectScreenSize(id);
            return true;
        }
        return false;
    }
}

void simulatorKey(int glfwKey) {
    if (glfwKey == GLFW_KEY_F5) relaunchSelf();
}

const SimulatorMenu& simulatorMenu() { return sim().menu; }
bool simulatorLandscape() { return sim().landscape; }
bool simulatorKeepOnTop() { return sim().keepOnTop; }
float simulatorFrameWidth() { return sim().frameWidth; }
float simulatorFrameHeight() { return sim().frameHeight; }

} // namespace runtime
