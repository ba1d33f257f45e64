#pragma once
// JSON from outside the program (network payloads, asset manifests and
// version files, development-runtime requests) is read, written and copied
// through these functions, never with RapidJSON's recursive entry points
// directly: a peer can nest arrays a few hundred thousand levels deep in a
// megabyte, and a recursive reader, writer or deep copy then overflows the
// stack. Reading is iterative and refuses documents nested deeper than a
// limit; writing and copying walk only values whose depth is within it, so
// their recursion is bounded by the limit. Plain C++ on RapidJSON; the
// documents use RapidJSON's pool allocator, whose destruction does not recurse.
#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace cocos2d {

// How deep arrays and objects may nest in a document from outside.
constexpr unsigned kMaxJsonDepth = 512;

// The deepest nesting of arrays and objects in the text, strings skipped;
// counting stops once it passes `limit` (the result is then limit + 1). The
// text need not be valid JSON.
size_t jsonTextDepth(const char* data, size_t len, size_t limit);

// The nesting depth of a value (a scalar is 0, [] is 1), without recursion;
// stops counting past `limit` like jsonTextDepth.
size_t jsonValueDepth(const rapidjson::Value& value, size_t limit);

// Parses `len` bytes into `doc` with RapidJSON's iterative reader (plus the
// given flags). False, with `doc` null, when the text is not JSON or nests
// deeper than maxDepth.
template <unsigned ParseFlags = rapidjson::kParseDefaultFlags>
bool parseBoundedJson(rapidjson::Document& doc, const char* data, size_t len, unsigned maxDepth = kMaxJsonDepth) {
    if (jsonTextDepth(data, len, maxDepth) > maxDepth) {
        doc.SetNull();
        return false;
    }
    doc.Parse<ParseFlags | rapidjson::kParseIterativeFlag>(data, len);
    if (doc.HasParseError()) {
        doc.SetNull();
        return false;
    }
    return true;
}

// The compact JSON text of a value; false (out untouched) when it nests
// deeper than maxDepth.
bool writeBoundedJson(const rapidjson::Value& value, std::string* out, unsigned maxDepth = kMaxJsonDepth);

// A deep copy of src into dst (allocated from `allocator`); false (dst
// untouched) when src nests deeper than maxDepth.
bool copyBoundedJson(rapidjson::Value& dst, const rapidjson::Value& src, rapidjson::Document::AllocatorType& allocator,
                     unsigned maxDepth = kMaxJsonDepth);

} // namespace cocos2d
