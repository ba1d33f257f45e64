// The near-name search behind the lines about names that are not there: which
// name held is taken for the one meant (case, folder, '#', extension, a few
// edits, a swap of two letters; ties go to the first alphabetically; nothing
// for short or far names), how the names held are listed, and names cut to a
// bounded length at a character's start. The index's answers, through any
// run of names added and taken out, are those of comparing the name asked for
// with every name held, one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/lv_near_names.h"

using namespace cocos2d;

namespace {

std::string hintFor(const std::string& asked, const std::vector<std::string>& names, bool sorted = true) {
    NameIndex index(sorted);
    for (const std::string& name : names) index.add(name);
    return index.hint(asked, "held", "none held");
}

TEST(NameIndex, TakesTheNameMeant) {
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
        {"hero_3", {"hero_1.png", "hero_10"}, "hero_1.png"},       // edits in the stem
        {"hero_1png", {"hero_1.png", "hero_2"}, "hero_1.png"},     // edits in the whole name
        {"hero_run_41.png", {"hero_run_01.png", "hero_run_14.png", "hero_run_40.png"}, "hero_run_01.png"},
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

TEST(NameIndex, ListsTheFirstNamesAndHowManyMore) {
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
        {{"b", "a", "b"}, true, "held: \"a\", \"b\" and \"b\""},  // a name held twice is listed twice
        {{"b", "a", "b"}, false, "held: \"b\", \"a\" and \"b\""},
        {{"ab", "a", "B", "\xc3\xa9", "_"}, true, "held: \"B\", \"_\", \"a\", \"ab\" and \"\xc3\xa9\""},  // byte order
        {{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}, true,
         "held: \"0\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\" and 2 more"},
        {{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}, false,
         "held: \"9\", \"8\", \"7\", \"6\", \"5\", \"4\", \"3\", \"2\" and 2 more"},
    };
    for (const Row& row : rows) EXPECT_EQ(hintFor("zzzzzzzz", row.names, row.sorted), row.hint);
}

TEST(NameIndex, FindsTheNearNameAmongAllAndListsAndCountsThemAll) {
    // The near name comes after a hundred thousand others; the first in order last.
    NameIndex index(true);
    for (int i = 1; i <= 100000; ++i) index.add("far_" + std::to_string(i));
    index.add("name_99998");
    index.add("far_0");
    std::string hint = index.hint("name_99999", "held", "");
    EXPECT_EQ(hint.rfind("did you mean \"name_99998\"? held: \"far_0\", \"far_1\", \"far_10\", \"far_100\", ", 0), 0u)
        << hint;
    EXPECT_NE(hint.find(" and 99994 more"), std::string::npos) << hint;
}

TEST(NameIndex, AnExplanationTakesThePlaceOfTheNearName) {
    NameIndex index(false);
    index.add("spawn");
    EXPECT_EQ(index.hint("spawns", "its layers", "", "\"spawns\" is an object group"),
              "\"spawns\" is an object group; its layers: \"spawn\"");
}

TEST(NameIndex, NamesTakenOutAreNeitherMeantNorListed) {
    NameIndex sorted(true), given(false);
    for (NameIndex* index : {&sorted, &given}) {
        for (const char* name : {"coin.png", "hero_1.png", "hero_2.png", "hero_2.png"}) index->add(name);
        index->remove("hero_1.png");
        index->remove("hero_2.png");  // one of its two copies
        index->remove("nothing.png");
        EXPECT_EQ(index->size(), 2u);
        EXPECT_EQ(index->nearest("hero_1"), "hero_2.png");
        index->remove("hero_2.png");
        EXPECT_EQ(index->nearest("hero_1"), "");
        EXPECT_EQ(index->hint("hero_1", "held", "none"), "held: \"coin.png\"");
        index->remove("coin.png");
        EXPECT_EQ(index->hint("coin", "held", "none held"), "none held");
        index->add("Coin.png");
        EXPECT_EQ(index->hint("coin", "held", ""), "did you mean \"Coin.png\"? held: \"Coin.png\"");
    }
    EXPECT_TRUE(given.isAt(0, "Coin.png"));
    EXPECT_FALSE(given.isAt(1, "Coin.png"));
    EXPECT_FALSE(sorted.isAt(0, "Coin.png"));
}

// --- the oracle: every name held compared with the one asked for

char folded(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

std::string_view stemOf(std::string_view name) {
    size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (!name.empty() && name[0] == '#') name.remove_prefix(1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

// The whole table of the restricted edit distance (a swap of neighbours one edit).
int editDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = int(i);
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (folded(a[i - 1]) != folded(b[j - 1]))});
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string oracleNearest(const std::string& asked, const std::vector<std::string>& names) {
    std::string best;
    int bestScore = -1;
    for (const std::string& name : names) {
        if (asked.empty() || name == asked) continue;
        int score = -1;
        std::string_view askedStem = stemOf(asked), stem = stemOf(name);
        if (sameFolded(name, asked)) {
            score = 0;
        } else if (!askedStem.empty() && sameFolded(askedStem, stem)) {
            score = 1;
        } else if (name.size() <= 256 && asked.size() <= 256) {
            int limit = std::min(3, std::max(1, int(askedStem.size()) / 4));
            int d = std::min(editDistance(asked, name), editDistance(askedStem, stem));
            if (d <= limit && size_t(d) < askedStem.size()) score = 1 + d;
        }
        if (score >= 0 && (bestScore < 0 || score < bestScore || (score == bestScore && name < best))) {
            bestScore = score;
            best = name;
        }
    }
    return best;
}

TEST(NameIndex, AnswersAsEveryNameComparedThroughAnyAddsAndRemovals) {
    std::mt19937 random(76);
    // Names of a few letters, some alike but for case, folder, '#', an
    // extension or an edit or two, so that near names are common; some share
    // long starts (a name's letters past those it shares lie in no node of
    // the trees until another name shares them), a few are longer than the
    // names compared by edits.
    const std::vector<std::string> parts = {"a", "b", "A", "ab", "ba", "_", "1", "2", "run", "Run", "rnu", "hero",
                                            "walk_0", "walk_01", "hero_run_", std::string(130, 'x')};
    const std::vector<std::string> ends = {"", "", ".png", ".PNG", ".p", "png", "."};
    auto makeName = [&] {
        std::string name;
        if (random() % 6 == 0) name += random() % 2 ? "res/" : "#";
        for (size_t n = 1 + random() % 4; n > 0; --n) name += parts[random() % parts.size()];
        return name + ends[random() % ends.size()];
    };
    for (int round = 0; round < 60; ++round) {
        NameIndex index(round % 2 == 0);
        std::vector<std::string> held;
        for (int step = 0; step < 120; ++step) {
            if (!held.empty() && random() % 3 == 0) {
                std::string name = held[random() % held.size()];
                held.erase(std::find(held.rbegin(), held.rend(), name).base() - 1);
                index.remove(name);
            } else {
                held.push_back(makeName());
                index.add(held.back());
            }
            const std::string asked = random() % 2 ? makeName() : held.empty() ? "" : held[random() % held.size()] + "x";
            ASSERT_EQ(index.nearest(asked), oracleNearest(asked, held)) << "round " << round << ", step " << step << ": " << asked;
            ASSERT_EQ(index.size(), held.size());
        }
        std::vector<std::string> listed = held;
        if (round % 2 == 0) std::sort(listed.begin(), listed.end());
        std::string expected = listed.empty() ? "none" : "held: ";
        for (size_t i = 0; i < listed.size() && i < 8; ++i)
            expected += (i ? (i + 1 == listed.size() ? " and " : ", ") : "") + quotedName(listed[i]);
        if (listed.size() > 8) expected += " and " + std::to_string(listed.size() - 8) + " more";
        std::string hint = index.hint("zzzzzzzzzzzzzzzz", "held", "none");
        EXPECT_EQ(hint, expected) << "round " << round;
    }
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
