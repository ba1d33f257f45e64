// The script name of an engine class (see the header), from the C++ name the
// compiler's run-time type information gives.
#include "base/lv_class_name.h"

#include <cstdlib>
#include <cxxabi.h>

namespace cocos2d {

std::string demangledName(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && text) ? text : mangled;
    free(text);
    return name;
}

std::string scriptClassName(const std::type_info& type) {
    const std::string name = demangledName(type.name());
    const std::string ns = "cocos2d::";
    if (name.compare(0, ns.size(), ns) == 0 && name.find("::", ns.size()) == std::string::npos)
        return "cc." + name.substr(ns.size());
    return name;
}

} // namespace cocos2d
