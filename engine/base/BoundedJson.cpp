/*
 * Measures how deeply arrays and objects nest, both in raw JSON text and in parsed RapidJSON
 * values, without recursion, and stops counting once the depth passes a limit. The write and copy
 * helpers check a value's depth first and only then call RapidJSON's recursive Accept or CopyFrom,
 * so that recursion stays within the limit.
 */
#include "base/BoundedJson.h"

#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace cocos2d {

// A bracket counts only outside a string, and a backslash skips the next byte, so `{"a":"[\"["}`
// gives 1. Closers at depth 0 are ignored, so `]]{` also gives 1.
size_t jsonTextDepth(const char* data, size_t len, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < len; ++i) {
        char c = data[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                // Returning here means the rest of an over-deep text is never scanned.
                if (deepest > limit) return limit + 1;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

size_t jsonValueDepth(const rapidjson::Value& value, size_t limit) {
    struct Entry {
        const rapidjson::Value* v;
        size_t depth;
    };
    // Each entry is a value and the depth of the containers around it. For [[1]] the outer array
    // gets 1 and the inner array gets 2, so the result is 2.
    std::vector<Entry> stack{{&value, 0}};
    size_t deepest = 0;
    while (!stack.empty()) {
        Entry e = stack.back();
        stack.pop_back();
        if (e.v->IsArray()) {
            size_t d = e.depth + 1;
            if (d > deepest) deepest = d;
            if (deepest > limit) return limit + 1;
            for (const rapidjson::Value& item : e.v->GetArray()) stack.push_back({&item, d});
        } else if (e.v->IsObject()) {
            size_t d = e.depth + 1;
            if (d > deepest) deepest = d;
            if (deepest > limit) return limit + 1;
            for (auto& member : e.v->GetObject()) stack.push_back({&member.value, d});
        }
    }
    return deepest;
}

bool writeBoundedJson(const rapidjson::Value& value, std::string* out, unsigned maxDepth) {
    // The depth check comes before Accept, so the writer's recursion is bounded by maxDepth, and a
    // refused value leaves out unchanged.
    if (jsonValueDepth(value, maxDepth) > maxDepth) return false;
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    value.Accept(w);
    out->assign(sb.GetString(), sb.GetSize());
    return true;
}

bool copyBoundedJson(rapidjson::Value& dst, const rapidjson::Value& src, rapidjson::Document::AllocatorType& allocator,
                     unsigned maxDepth) {
    // CopyFrom recurses, so the check must run first; on refusal dst is not touched.
    if (jsonValueDepth(src, maxDepth) > maxDepth) return false;
    dst.CopyFrom(src, allocator);
    return true;
}

} // namespace cocos2d
