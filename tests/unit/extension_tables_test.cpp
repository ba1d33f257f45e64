// The extension module's class table: the sixteen classes in registration
// order with their parents, constructors, "ctor" natives and method counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/extension/jsb_cocos2dx_extension_auto.h"

namespace {

// One expected row: the script-side name, the parent type (empty for none), whether a constructor
// is present, and the counts of instance and static methods.
struct Expected {
    const char* script;
    const char* parent;
    bool hasCtor;
    size_t methods, statics;
};

// The table is compared in order, so a class added, dropped or moved shows up at its own index
// under its script name.
TEST(ExtensionTables, SixteenClassesInRegistrationOrder) {
    const std::vector<Expected> expected = {
        {"AssetsManager", "", false, 7, 1},
        {"Control", "cocos2d::Layer", false, 16, 1},
        {"ControlHuePicker", "cocos2d::extension::Control", false, 11, 1},
        {"TableViewCell", "cocos2d::Node", true, 3, 1},
        {"ControlStepper", "cocos2d::extension::Control", true, 21, 1},
        {"ControlColourPicker", "cocos2d::extension::Control", true, 10, 1},
        {"ControlButton", "cocos2d::extension::Control", true, 42, 1},
        {"ControlSlider", "cocos2d::extension::Control", true, 23, 1},
        {"ControlSaturationBrightnessPicker", "cocos2d::extension::Control", false, 9, 1},
        {"ScrollView", "cocos2d::Layer", true, 36, 1},
        {"Manifest", "", false, 7, 0},
        {"ControlPotentiometer", "cocos2d::extension::Control", true, 18, 1},
        {"EventAssetsManager", "cocos2d::EventCustom", false, 8, 0},
        {"TableView", "cocos2d::extension::ScrollView", true, 12, 0},
        {"EventListenerAssetsManager", "cocos2d::EventListenerCustom", false, 1, 1},
        {"ControlSwitch", "cocos2d::extension::Control", true, 6, 1},
    };
    auto table = jsb_extension_class_table();
    // The sizes are checked first, so the loop below never indexes past either vector.
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].script);
        EXPECT_EQ(std::string(table[i].scriptName), expected[i].script);
        EXPECT_EQ(table[i].parentName, expected[i].parent);
        EXPECT_EQ(table[i].hasCtor, expected[i].hasCtor);
        EXPECT_EQ(table[i].methods, expected[i].methods);
        EXPECT_EQ(table[i].statics, expected[i].statics);
        // refused is expected to be true for Manifest and false for every other class.
        EXPECT_EQ(table[i].refused, std::string(expected[i].script) == "Manifest");
    }
}

} // namespace
