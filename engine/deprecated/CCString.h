/*
 * Declares the older text object: a Ref wrapping a public std::string, with autoreleased create
 * functions and the macros CCStringMake and ccs that call create.
 */
#pragma once
// A text held by an engine object (older API).
#include <string>
#include "base/CCRef.h"

namespace cocos2d {

class __Array;

class __String : public Ref {
public:
    __String() {}
    // A null pointer becomes empty text.
    explicit __String(const char* str) : _string(str ? str : "") {}
    explicit __String(const std::string& str) : _string(str) {}
    // Copies only the text; the new object starts with its own Ref state, not the source's.
    __String(const __String& str) : Ref(), _string(str._string) {}
    __String& operator=(const __String& other) { _string = other._string; return *this; }

    // An autoreleased string.
    static __String* create(const std::string& str);
    // The format attribute lets the compiler check the arguments; in appendWithFormat its indexes
    // are shifted by one for the implicit this.
    static __String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static __String* createWithData(const unsigned char* data, size_t nLen);
    static __String* createWithContentsOfFile(const std::string& filename);

    const char* getCString() const { return _string.c_str(); }
    int length() const { return int(_string.length()); }
    int compare(const char* str) const { return _string.compare(str ? str : ""); }
    bool isEqual(const Ref* pObject) const;
    void append(const std::string& str) { _string.append(str); }
    void appendWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    __Array* componentsSeparatedByString(const char* delimiter);

    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;

    std::string _string;
};

#define CCStringMake(str) cocos2d::__String::create(str)
#define ccs CCStringMake

} // namespace cocos2d
