// The script name of an engine class (see the header), from the C++ name the
// compiler's run-time type information gives.
#include "base/lv_class_name.h"

#include <cstdlib>
#include <cxxabi.h>

namespace cocos2d {

std::string scriptClassName(const std::type_info& type) {
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && text) ? text : type.name();
    free(text);
    const std::string ns = "cocos2d::";
    if (name.compare(0, ns.size(), ns) == 0 && name.find("::", ns.size()) == std::string::npos)
        return "cc." + name.substr(ns.size());
    return name;
}

} // namespace cocos2d
