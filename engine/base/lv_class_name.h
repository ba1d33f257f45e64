#pragma once
// The name a game knows an engine object's class by, for log lines about
// what the game did with it: "cc.Waves3D" for a cocos2d::Waves3D (the
// namespace scripts reach the class through), the full C++ name for a class
// outside that namespace.
#include <string>
#include <typeinfo>

namespace cocos2d {

std::string scriptClassName(const std::type_info& type);
// The C++ name of a mangled type name (a type_info's), or the mangled name
// when it cannot be read.
std::string demangledName(const char* mangled);

} // namespace cocos2d
