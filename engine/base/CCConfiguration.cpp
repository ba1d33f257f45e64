#include "base/CCConfiguration.h"
#include "base/lv_core_shells.h"

cocos2d::Configuration::~Configuration() {
}

namespace cocos2d {

static Configuration* s_sharedConfiguration = nullptr;

Configuration* Configuration::getInstance() {
    if (!s_sharedConfiguration) {
        s_sharedConfiguration = new (std::nothrow) Configuration();
        if (s_sharedConfiguration && !s_sharedConfiguration->init()) {
            delete s_sharedConfiguration;
            s_sharedConfiguration = nullptr;
        }
    }
    return s_sharedConfiguration;
}

void Configuration::destroyInstance() {
    Configuration* old = s_sharedConfiguration;
    s_sharedConfiguration = nullptr;
    if (old) old->release();
}

const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto it = _valueDict.find(key);
    return it == _valueDict.end() ? defaultValue : it->second;
}
} // namespace cocos2d

