// Reading XML property lists into values.
#include <expat.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/CCFileUtils.h"

namespace cocos2d {

namespace {

// Turns expat's element callbacks into a Value tree. A dict or array opens a Frame on the stack,
// and closing it moves the finished container into its parent. Scalar tags collect their text,
// which end() converts and attaches to the innermost open container.
struct PlistReader {
    // One open container. For a dict, `key` holds the key read by the last closed <key>; the next
    // value is stored under it and the key is then cleared.
    struct Frame {
        Value value;          // a map or a vector
        std::string key;      // pending key of a dictionary
        bool isDict = false;
    };
    // Open containers, innermost last; it is empty once every dict and array has closed.
    std::vector<Frame> stack;
    Value root;
    std::string text;
    bool collecting = false;
    bool haveRoot = false;

    // With no open container, only the first complete value becomes the root, and any later
    // top-level value is dropped. Inside a dict, a repeated key replaces the earlier value.
    void add(Value v) {
        if (stack.empty()) {
            if (!haveRoot) {
                root = std::move(v);
                haveRoot = true;
            }
            return;
        }
        Frame& top = stack.back();
        if (top.isDict) {
            top.value.asValueMap()[top.key] = std::move(v);
            top.key.clear();
        } else {
            top.value.asValueVector().push_back(std::move(v));
        }
    }

    // Clearing text on every start means whitespace between a dict's children is never gathered.
    // Only the six scalar tags set collecting; <true/> and <false/> need no text.
    void start(const char* name) {
        text.clear();
        collecting = false;
        if (!strcmp(name, "dict")) {
            Frame f;
            f.value = ValueMap();
            f.isDict = true;
            stack.push_back(std::move(f));
        } else if (!strcmp(name, "array")) {
            Frame f;
            f.value = ValueVector();
            stack.push_back(std::move(f));
        } else if (!strcmp(name, "key") || !strcmp(name, "string") || !strcmp(name, "integer") ||
                   !strcmp(name, "real") || !strcmp(name, "date") || !strcmp(name, "data")) {
            collecting = true;
        }
    }

    // A closing dict or array with no open frame is ignored rather than popping an empty stack.
    void end(const char* name) {
        if (!strcmp(name, "dict") || !strcmp(name, "array")) {
            if (stack.empty()) return;
            Value v = std::move(stack.back().value);
            stack.pop_back();
            add(std::move(v));
        } else if (!strcmp(name, "key")) {
            if (!stack.empty() && stack.back().isDict) stack.back().key = text;
        } else if (!strcmp(name, "string") || !strcmp(name, "date") || !strcmp(name, "data")) {
            add(Value(text));
        } else if (!strcmp(name, "integer")) {
            // atoi and atof read a leading number and give 0 when there is none. For example,
            // "12px" becomes 12 and "abc" becomes 0.
            add(Value(atoi(text.c_str())));
        } else if (!strcmp(name, "real")) {
            add(Value(atof(text.c_str())));
        } else if (!strcmp(name, "true")) {
            add(Value(true));
        } else if (!strcmp(name, "false")) {
            add(Value(false));
        }
        // Reset after every element so that text collected for one scalar never carries into the
        // next.
        collecting = false;
        text.clear();
    }

    static void XMLCALL onStart(void* ud, const XML_Char* name, const XML_Char**) {
        static_cast<PlistReader*>(ud)->start(name);
    }
    static void XMLCALL onEnd(void* ud, const XML_Char* name) { static_cast<PlistReader*>(ud)->end(name); }
    // expat may split one element's text over several calls, so the pieces are appended rather
    // than assigned.
    static void XMLCALL onText(void* ud, const XML_Char* s, int len) {
        PlistReader* r = static_cast<PlistReader*>(ud);
        if (r->collecting) r->text.append(s, size_t(len));
    }

    // The whole buffer is parsed in one call, marked final. Well-formed XML with no dict, array or
    // scalar value still fails, because haveRoot stays false.
    bool parse(const char* data, size_t size) {
        XML_Parser parser = XML_ParserCreate("UTF-8");
        if (!parser) return false;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCharacterDataHandler(parser, onText);
        bool ok = XML_Parse(parser, data, int(size), 1) != XML_STATUS_ERROR;
        XML_ParserFree(parser);
        return ok && haveRoot;
    }
};

} // namespace

// A null pointer, a non-positive size, a parse failure or a root that is not a dict all give an
// empty map. The root's map is moved out, since the reader is discarded.
ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize) {
    if (!filedata || filesize <= 0) return ValueMap();
    PlistReader reader;
    if (!reader.parse(filedata, size_t(filesize)) || reader.root.getType() != Value::Type::MAP) return ValueMap();
    return std::move(reader.root.asValueMap());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) {
    std::string text = getStringFromFile(filename);
    return getValueMapFromData(text.data(), int(text.size()));
}

// Same as the map reader, but only a top-level array is accepted.
ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) {
    std::string text = getStringFromFile(filename);
    if (text.empty()) return ValueVector();
    PlistReader reader;
    if (!reader.parse(text.data(), text.size()) || reader.root.getType() != Value::Type::VECTOR) return ValueVector();
    return std::move(reader.root.asValueVector());
}

// Expects a top-level dict holding a "filenames" dict. Otherwise the current lookup dictionary is
// left untouched.
void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    ValueMap dict = getValueMapFromFile(filename);
    auto it = dict.find("filenames");
    if (it == dict.end() || it->second.getType() != Value::Type::MAP) return;
    setFilenameLookupDictionary(it->second.asValueMap());
}

} // namespace cocos2d
