#pragma once
// The simulator window of a development start-up: the game window with a
// small menu model ("view": screen sizes, orientation, zoom; "control":
// keep on top, about, close, restart) whose commands change the frame, and
// F5 to restart the program. Relies on the director's GL view (a GLFW window)
// and AppConfig's screen-size list.
#include <string>
#include <vector>

namespace runtime {

// Command identifiers of the menus.
enum SimulatorCommand {
    kScreenSizeBase = 30001,  // + index of the configured size
    kPortrait = 32775,
    kLandscape = 32776,
    kAbout = 32778,
    kClose = 32779,
    kRestart = 32784,
    kZoom100 = 32785,
    kZoom75 = 32786,
    kZoom50 = 32787,
    kZoom25 = 32788,
    kKeepOnTop = 32793,
};

struct SimulatorMenuItem {
    int id;
    std::string text;
    bool checked;
};

struct SimulatorMenu {
    std::vector<SimulatorMenuItem> view;     // screen sizes, then orientation and zoom
    std::vector<SimulatorMenuItem> control;  // keep on top, about, close, restart
    const SimulatorMenuItem* find(int id) const;
};

// Makes the window (once) and its menus.
void createSimulatorWindow(const std::string& viewName, float width, float height, bool landscape, float zoom);
bool hasSimulatorWindow();
void buildScreenSizeMenu();
void refreshSimulatorMenu();
void applySimulatorFrame();
void selectScreenSize(int id);
void selectOrientation(int id);
void selectZoom(int id);
// The about text (the about box's content).
std::string simulatorAboutText();
void closeSimulatorWindow();
// Replaces the process by a new run of the executable with the same
// arguments, from the directory it was started in; returns only on failure.
void relaunchSelf();
// The directory the program was started in (for relaunchSelf).
void rememberLaunchDirectory(const std::string& dir);

// A menu command, as the window's menu delivers it; false when the
// identifier is not one of the menus'.
bool simulatorCommand(int id);
// A key press in the window (F5 restarts).
void simulatorKey(int glfwKey);

const SimulatorMenu& simulatorMenu();
bool simulatorLandscape();
bool simulatorKeepOnTop();
float simulatorFrameWidth();
float simulatorFrameHeight();

} // namespace runtime
