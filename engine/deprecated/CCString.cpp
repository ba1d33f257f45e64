/*
 * Implements the text object: construction from a string, a printf-style format, raw bytes or file
 * contents, appending, splitting into an array of pieces, and lenient number and bool parsing
 * where an empty text reads as zero or false.
 */
#include "deprecated/CCString.h"
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include "base/ccUTF8.h"
#include "deprecated/CCArray.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

// Measures with a copy of the va_list, since vsnprintf consumes it, then writes into n + 1 bytes
// for the terminator and trims; a result of zero or a negative error yields an empty string.
static std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(size_t(n) + 1);
        vsnprintf(&out[0], out.size(), format, args);
        out.resize(size_t(n));
    }
    return out;
}

__String* __String::create(const std::string& str) {
    __String* ret = new (std::nothrow) __String(str);
    if (ret) ret->autorelease();
    return ret;
}

__String* __String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return create(s);
}

__String* __String::createWithData(const unsigned char* data, size_t nLen) {
    // Takes exactly nLen bytes, embedded zeros included; null data gives an empty text.
    return create(data ? std::string(reinterpret_cast<const char*>(data), nLen) : std::string());
}

__String* __String::createWithContentsOfFile(const std::string& filename) {
    return create(FileUtils::getInstance()->getStringFromFile(filename));
}

bool __String::isEqual(const Ref* pObject) const {
    const __String* other = dynamic_cast<const __String*>(pObject);
    return other && other->_string == _string;
}

void __String::appendWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    _string += vformat(format, args);
    va_end(args);
}

// Drops empty pieces: 'a,,b,' split by ',' gives a and b. A null or empty delimiter gives one
// element holding the whole text.
__Array* __String::componentsSeparatedByString(const char* delimiter) {
    __Array* result = __Array::create();
    std::string d = delimiter ? delimiter : "";
    std::string rest = _string;
    if (d.empty()) {
        result->addObject(__String::create(rest));
        return result;
    }
    size_t pos;
    while ((pos = rest.find(d)) != std::string::npos) {
        if (pos > 0) result->addObject(__String::create(rest.substr(0, pos)));
        rest = rest.substr(pos + d.size());
    }
    if (!rest.empty()) result->addObject(__String::create(rest));
    return result;
}

// atoi, strtoul and atof give 0 for text that does not start with a number.
int __String::intValue() const { return _string.empty() ? 0 : atoi(_string.c_str()); }
unsigned int __String::uintValue() const { return _string.empty() ? 0 : unsigned(strtoul(_string.c_str(), nullptr, 10)); }
float __String::floatValue() const { return _string.empty() ? 0.0f : float(atof(_string.c_str())); }
double __String::doubleValue() const { return _string.empty() ? 0.0 : atof(_string.c_str()); }
// Only an empty text, exactly 0 or exactly false reads as false; False or no reads as true.
bool __String::boolValue() const {
    if (_string.empty()) return false;
    return !(_string == "0" || _string == "false");
}

} // namespace cocos2d
