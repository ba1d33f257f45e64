// The bounded JSON reader, writer and copy: documents nested far past the
// limit are refused without touching the stack, strings full of brackets do
// not count as nesting, and documents at the limit still go through.
#include <gtest/gtest.h>

#include <string>

#include "base/BoundedJson.h"

using namespace cocos2d;

namespace {

// Puts `levels` openers before as many closers, so nested(2) is "[[]]".
std::string nested(size_t levels, const char* open = "[", const char* close = "]") {
    std::string s;
    for (size_t i = 0; i < levels; ++i) s += open;
    for (size_t i = 0; i < levels; ++i) s += close;
    return s;
}

// A value nested `levels` arrays deep, built without recursion.
void buildNested(rapidjson::Document& doc, size_t levels) {
    // The document itself is level one; each pass hangs a new empty array as element 0 of the last
    // one and walks down to it, so `levels` arrays are nested in all.
    doc.SetArray();
    rapidjson::Value* v = &doc;
    for (size_t i = 1; i < levels; ++i) {
        v->PushBack(rapidjson::Value(rapidjson::kArrayType), doc.GetAllocator());
        v = &(*v)[0];
    }
}

TEST(BoundedJson, ParseRefusesDeepDocumentsAndKeepsTheRest) {
    struct Row {
        std::string text;
        bool accepted;
        const char* what;
    };
    // Each level wraps the next as the value of key "a", with 1 at the centre.
    const std::string deepObject = [] {
        std::string s;
        for (int i = 0; i < 300000; ++i) s += "{\"a\":";
        s += "1";
        for (int i = 0; i < 300000; ++i) s += "}";
        return s;
    }();
    const Row rows[] = {
        {"[\"ev\"," + nested(100000) + "]", false, "a Socket.IO event 100 000 levels deep"},
        {deepObject, false, "objects 300 000 levels deep"},
        {nested(kMaxJsonDepth), true, "exactly at the limit"},
        {nested(kMaxJsonDepth + 1), false, "one past the limit"},
        {"[\"" + std::string(100000, '[') + "\"]", true, "brackets inside a string"},
        {"[\"\\\"" + std::string(1000, '[') + "\"]", true, "an escaped quote does not end the string"},
        {std::string(100000, '['), false, "unterminated nesting"},
        {"{\"seq\":" + nested(400000) + "}", false, "a console request's seq"},
        {"[1,2", false, "not JSON"},
        {"{\"a\":[1,{\"b\":null}]}", true, "ordinary document"},
    };
    for (const Row& r : rows) {
        rapidjson::Document doc;
        EXPECT_EQ(parseBoundedJson(doc, r.text.data(), r.text.size()), r.accepted) << r.what;
        // A refused document must be left null, not partly filled.
        if (!r.accepted) {
            EXPECT_TRUE(doc.IsNull()) << r.what;
        }
    }
}

TEST(BoundedJson, WriteAndCopyRefuseValuesDeeperThanTheLimit) {
    struct Row {
        size_t levels;
        bool accepted;
    };
    const Row rows[] = {{1, true}, {kMaxJsonDepth, true}, {kMaxJsonDepth + 1, false}, {200000, false}};
    for (const Row& r : rows) {
        rapidjson::Document doc;
        buildNested(doc, r.levels);
        // The depth is counted only up to the cap: within it the true depth comes back, beyond it
        // kMaxJsonDepth + 1, whether the value is one level too deep or 200000 levels deep.
        EXPECT_EQ(jsonValueDepth(doc, kMaxJsonDepth), r.accepted ? r.levels : kMaxJsonDepth + 1) << r.levels;
        // Preset so that a refused write is seen to leave the output alone.
        std::string out = "untouched";
        EXPECT_EQ(writeBoundedJson(doc, &out), r.accepted) << r.levels;
        EXPECT_EQ(out, r.accepted ? nested(r.levels) : std::string("untouched")) << r.levels;
        rapidjson::Document copy;
        EXPECT_EQ(copyBoundedJson(copy, doc, copy.GetAllocator()), r.accepted) << r.levels;
        if (r.accepted) {
            // Only an accepted copy is compared, and it must equal the source.
            EXPECT_TRUE(copy == doc) << r.levels;
        }
    }
}

} // namespace
