// The near-name search behind the lines about names that are not there: which
// name held is taken for the one meant (case, folder, '#', extension, a few
// edits, a swap of two letters; ties go to the first alphabetically; nothing for
// short or far names, nor past the names it compares), how the names held are
// listed, and names cut to a bounded length at a character's start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lv_near_names.h"

using namespace cocos2d;

namespace {

std::string hintFor(const std::string& asked, const std::vector<std::string>& names, bool sorted = true) {
    NearNames near(asked, sorted);
    for (const std::string& name : names) near.consider(name);
    return near.hint("held", "none held");
}

TEST(NearNames, TakesTheNameMeant) {
    struct Row {
        const char* asked;
        std::vector<std::string> names;
        const char* nearest;  // "" for none
    };
    const std::vector<Row> rows = {
        {"Ground", {"walls", "ground"}, "ground"},
        {"potion", {"bomb.png", "potion.png"}, "potion.png"},
        {"potion.png", {"potion", "poison"}, "potion"},
        {"res/potion.png", {"potion.png"}, "potion.png"},
        {"#potion.png", {"potion.png"}, "potion.png"},
        {"walkr", {"walker", "slime"}, "walker"},
        {"cion.png", {"coin.png", "icon.png"}, "coin.png"},       // a swap is one edit; a tie goes to the first alphabetically
        {"hero_3.png", {"hero_2.png", "hero_1.png"}, "hero_1.png"},
        {"GROUND", {"grounds", "ground"}, "ground"},               // case beats an edit
        {"run", {"walk", "idle", "attack"}, ""},
        {"a", {"b"}, ""},                                          // as many edits as letters is no near miss
        {"", {"a", ""}, ""},
        {"layer", {}, ""},
        {"abcdefghijkl", {"abcdefghijklmnop"}, ""},                // 4 letters more: past the cut-off
        {"abcdefghijkl", {"abcdefghijklmno"}, "abcdefghijklmno"},  // 3: within it
    };
    for (const Row& row : rows) {
        std::string hint = hintFor(row.asked, row.names);
        std::string meant = std::string("did you mean \"") + row.nearest + "\"? ";
        if (*row.nearest)
            EXPECT_EQ(hint.rfind(meant, 0), 0u) << row.asked << ": " << hint;
        else
            EXPECT_EQ(hint.find("did you mean"), std::string::npos) << row.asked << ": " << hint;
    }
}

TEST(NearNames, ListsTheFirstNamesAndHowManyMore) {
    struct Row {
        std::vector<std::string> names;
        bool sorted;
        const char* hint;
    };
    const std::vector<Row> rows = {
        {{}, true, "none held"},
        {{"b"}, true, "held: \"b\""},
        {{"b", "a"}, true, "held: \"a\" and \"b\""},
        {{"b", "a"}, false, "held: \"b\" and \"a\""},
        {{"c", "a", "b"}, true, "held: \"a\", \"b\" and \"c\""},
        {{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}, true,
         "held: \"0\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\" and 2 more"},
        {{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}, false,
         "held: \"9\", \"8\", \"7\", \"6\", \"5\", \"4\", \"3\", \"2\" and 2 more"},
    };
    for (const Row& row : rows) EXPECT_EQ(hintFor("zzzzzzzz", row.names, row.sorted), row.hint);
}

TEST(NearNames, ComparesABoundedNumberAndListsAndCountsThemAll) {
    // The near name comes after the names compared; the first in order last.
    NearNames near("name_99999", true);
    for (int i = 1; i <= 100000; ++i) near.consider("far_" + std::to_string(i));
    near.consider("name_99998");
    near.consider("far_0");
    std::string hint = near.hint("held", "");
    EXPECT_EQ(hint.find("did you mean"), std::string::npos) << "every name compared: " << hint;
    EXPECT_EQ(hint.rfind("held: \"far_0\", \"far_1\", \"far_10\", \"far_100\", ", 0), 0u) << hint;
    EXPECT_NE(hint.find(" and 99994 more"), std::string::npos) << hint;
}

TEST(NearNames, AnExplanationTakesThePlaceOfTheNearName) {
    NearNames near("spawns", false);
    near.consider("spawn");
    near.explain("\"spawns\" is an object group");
    EXPECT_EQ(near.hint("its layers", ""), "\"spawns\" is an object group; its layers: \"spawn\"");
}

TEST(QuotedName, CutsLongNamesAtACharacterStart) {
    EXPECT_EQ(quotedName("potion"), "\"potion\"");
    EXPECT_EQ(quotedName(std::string(200, 'x')), "\"" + std::string(200, 'x') + "\"");
    EXPECT_EQ(quotedName(std::string(300, 'x')), "\"" + std::string(200, 'x') + "...\"");
    // "é" is two bytes: one that would be cut in two is left out whole.
    std::string accents = std::string(199, 'x');
    for (int i = 0; i < 10; ++i) accents += "\xc3\xa9";
    EXPECT_EQ(quotedName(accents), "\"" + std::string(199, 'x') + "...\"");
}

TEST(ReportedOnce, SaysEachKeyOnceUpToItsBound) {
    ReportedOnce once("(too many)");
    EXPECT_TRUE(once.first("a"));
    EXPECT_FALSE(once.first("a"));
    // Long keys that share their start are still told apart.
    std::string base(1000, 'k');
    EXPECT_TRUE(once.first(base + "1"));
    EXPECT_TRUE(once.first(base + "2"));
    EXPECT_FALSE(once.first(base + "2"));
    int told = 0;
    for (int i = 0; i < 5000; ++i) told += once.first("name " + std::to_string(i));
    EXPECT_EQ(told, 4096 - 3);
    EXPECT_FALSE(once.first("one more"));
}

} // namespace
