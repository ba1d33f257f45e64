// The development runtime's waiting screen and simulator window without a
// window system: the screen's nodes and labels, the status line following
// the upload name, and the simulator menu's screen sizes, orientation, zoom
// and keep-on-top commands.
#include "host_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "AppConfig.h"
#include "LVGLVIew.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "platform/desktop/CCGLViewImpl.h"
#include "platform/lv_platform.h"
#include "runtime/ConnectWaitLayer.h"
#include "runtime/FileServer.h"
#include "runtime/SimulatorWindow.h"

using namespace cocos2d;
using namespace runtime;

namespace {

// Each test runs against a fresh temporary directory that is the only search path and the writable
// path. AppConfig is destroyed so its next use rereads config.json from that directory. A headless
// view and a 1920x1080 screen override replace the window system. TearDown undoes each of these
// settings and removes the directory.
class RuntimeScreens : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lv_runtime_screens_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Landscape 640x960 start-up size, plus three simulator sizes. The middle one has no
        // height, and the test expects it to be skipped.
        std::ofstream(dir + "/config.json")
            << R"({"init_cfg":{"isLandscape":true,"width":640,"height":960},
                  "simulator_screen_size":[{"title":"iPhone 5","width":1136,"height":640},
                                           {"title":"no height","width":1},
                                           {"title":"iPhone 4","width":960,"height":640}]})";
        FileUtils::getInstance()->setSearchPaths({dir});
        FileUtils::getInstance()->setWritablePath(dir + "/");
        // Drops lookups cached while other tests used other directories.
        FileUtils::getInstance()->purgeCachedEntries();
        AppConfig::destroyInstance();
        GLViewImpl::setHeadless(true);
        lv::platform::overrideScreenSize({1920, 1080});
        Director::getInstance()->setOpenGLView(nullptr);
    }
    void TearDown() override {
        Director::getInstance()->setOpenGLView(nullptr);
        GLViewImpl::setHeadless(false);
        lv::platform::overrideScreenSize({0, 0});
        FileUtils::getInstance()->setSearchPaths({});
        AppConfig::destroyInstance();
        std::string cleanup = "rm -rf '" + dir + "'";
        EXPECT_EQ(0, system(cleanup.c_str()));
    }
    // Returns false both for an unchecked item and for an id the menu lacks.
    bool checked(int id) {
        const SimulatorMenuItem* item = simulatorMenu().find(id);
        return item && item->checked;
    }
    std::string dir;
};

TEST_F(RuntimeScreens, SimulatorMenuCommands) {
    createSimulatorWindow("sim", 640, 960, true, 1.0f);
    ASSERT_TRUE(hasSimulatorWindow());
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    // Landscape swaps the configured 640x960, giving a 960x640 frame.
    EXPECT_EQ(960, simulatorFrameWidth());
    EXPECT_EQ(640, simulatorFrameHeight());
    // The configured sizes head the "view" menu in their order (incomplete entries skipped).
    const auto& items = simulatorMenu().view;
    ASSERT_GE(items.size(), 2u);
    // Ids count up from 30001 over the complete entries only. The skipped entry uses no id, so
    // "iPhone 4" gets 30002.
    EXPECT_EQ(30001, items[0].id);
    EXPECT_EQ("iPhone 5", items[0].text);
    EXPECT_EQ(30002, items[1].id);
    EXPECT_EQ("iPhone 4", items[1].text);
    EXPECT_TRUE(checked(kLandscape));
    EXPECT_FALSE(checked(kPortrait));
    EXPECT_TRUE(checked(kZoom100));

    // A size command sets the frame to the entry's width and height in the current landscape
    // orientation, and moves the check mark to that item.
    EXPECT_TRUE(simulatorCommand(30002));
    EXPECT_EQ(Size(960, 640), view->getFrameSize());
    EXPECT_TRUE(checked(30002));
    EXPECT_FALSE(checked(30001));
    EXPECT_TRUE(simulatorCommand(30001));
    EXPECT_EQ(Size(1136, 640), view->getFrameSize());
    EXPECT_TRUE(checked(30001));
    // Only two sizes exist, so 30003 is refused and the frame keeps its size.
    EXPECT_FALSE(simulatorCommand(30003));  // beyond the list
    EXPECT_EQ(Size(1136, 640), view->getFrameSize());

    // Portrait swaps 1136x640 to 640x1136 and keeps the same size item checked.
    EXPECT_TRUE(simulatorCommand(kPortrait));
    EXPECT_EQ(Size(640, 1136), view->getFrameSize());
    EXPECT_TRUE(checked(kPortrait));
    EXPECT_FALSE(checked(kLandscape));
    EXPECT_TRUE(checked(30001));  // the same size, turned
    EXPECT_TRUE(simulatorCommand(kLandscape));
    EXPECT_EQ(Size(1136, 640), view->getFrameSize());

    EXPECT_TRUE(simulatorCommand(kZoom50));
    EXPECT_FLOAT_EQ(0.5f, view->getFrameZoomFactor());
    for (int id : {kZoom100, kZoom75, kZoom25}) EXPECT_FALSE(checked(id)) << id;
    EXPECT_TRUE(checked(kZoom50));
    // 0.6 matches no zoom item, so after the menu is refreshed from the view, none is checked.
    view->setFrameZoomFactor(0.6f);
    refreshSimulatorMenu();
    for (int id : {kZoom100, kZoom75, kZoom50, kZoom25}) EXPECT_FALSE(checked(id)) << id;

    // Keep-on-top is a toggle: each command flips both the window state and the check mark.
    EXPECT_FALSE(simulatorKeepOnTop());
    EXPECT_TRUE(simulatorCommand(kKeepOnTop));
    EXPECT_TRUE(simulatorKeepOnTop());
    EXPECT_TRUE(checked(kKeepOnTop));
    EXPECT_TRUE(simulatorCommand(kKeepOnTop));
    EXPECT_FALSE(simulatorKeepOnTop());
    EXPECT_FALSE(checked(kKeepOnTop));

    // A second creation changes nothing.
    createSimulatorWindow("again", 100, 100, false, 1.0f);
    // The repeated call asked for portrait and 100x100, yet the view and the landscape state are
    // the first window's.
    EXPECT_EQ(view, Director::getInstance()->getOpenGLView());
    EXPECT_TRUE(simulatorLandscape());
}

// The layer comes from new and is released at the end. The upload name starts empty so the status
// line shows the waiting text.
TEST_F(RuntimeScreens, WaitingScreenLabels) {
    Director::getInstance()->setOpenGLView(LVGLVIew::create("wait", 1.0f));
    FileServer::instance()->setWritePath(dir + "/debugruntime/");
    FileServer::instance()->setCurrentUploadName("");
    ConnectWaitLayer* layer = new ConnectWaitLayer();
    GLView* view = Director::getInstance()->getOpenGLView();
    // The view's design resolution is 1280x800.
    EXPECT_EQ(Size(1280, 800), view->getDesignResolutionSize());
    EXPECT_EQ("waiting for debugger to connect ...", layer->statusLabel()->getString());
    EXPECT_EQ(0u, layer->ipLabel()->getString().find("IP: "));
    EXPECT_EQ("runtimeVersion:1.6 \nengineVersion:Lumiverk Engine v3.3 Beta0", layer->versionLabel()->getString());
    EXPECT_EQ(Vec2(902, 400), layer->playButton()->getPosition());
    EXPECT_EQ(Vec2(902, 400), layer->shine()->getPosition());
    EXPECT_EQ(0, layer->shine()->getOpacity());
    EXPECT_EQ(9999, layer->playButton()->getLocalZOrder());
    EXPECT_EQ(9003, layer->statusLabel()->getLocalZOrder());
    EXPECT_EQ(Size(452, 544), layer->playButton()->getContentSize());
    Rect visible = view->getVisibleRect();
    // The status line sits 72 units right of the visible origin and 72 units below the IP label.
    EXPECT_FLOAT_EQ(visible.origin.x + 72, layer->statusLabel()->getPositionX());
    EXPECT_FLOAT_EQ(layer->ipLabel()->getPositionY() - 72, layer->statusLabel()->getPositionY());

    // An update with an empty upload name leaves the waiting text. Once a name is set, the next
    // update shows it, and further updates keep it.
    layer->update(0);
    EXPECT_EQ("waiting for debugger to connect ...", layer->statusLabel()->getString());
    FileServer::instance()->setCurrentUploadName("script/app.js");
    layer->update(0);
    EXPECT_EQ("script/app.js", layer->statusLabel()->getString());
    layer->update(0);  // the last name stays
    EXPECT_EQ("script/app.js", layer->statusLabel()->getString());
    layer->release();
}

} // namespace
