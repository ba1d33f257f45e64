#include "platform/CCSAXParser.h"
#include "base/lv_core_shells.h"

cocos2d::SAXParser::~SAXParser() {
}

namespace cocos2d {

bool SAXParser::init(const char* encoding) {
    return encoding && (std::string(encoding) == "UTF-8" || std::string(encoding) == "utf-8");
}
} // namespace cocos2d

