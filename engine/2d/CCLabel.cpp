#include "2d/CCLabel.h"
#include "base/lv_core_shells.h"

cocos2d::Label* cocos2d::Label::create() {
    auto* ret = new (std::nothrow) Label();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::Label::~Label() {
}

namespace cocos2d {

int Label::getStringLength() const {
    // Characters, not bytes: count the bytes that start a UTF-8 sequence.
    int n = 0;
    for (unsigned char ch : _text)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace cocos2d


namespace cocos2d {

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment alignment,
                            int maxLineWidth) {
    auto* ret = new (std::nothrow) Label(nullptr, alignment);
    if (!ret) return nullptr;
    if (!ret->setTTFConfig(ttfConfig)) {
        delete ret;
        return nullptr;
    }
    ret->setMaxLineWidth(float(maxLineWidth));
    ret->setHorizontalAlignment(alignment);
    ret->setString(text);
    ret->autorelease();
    return ret;
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    if (ttfConfig.fontFilePath.empty() || !(ttfConfig.fontSize >= 1.0f)) return false;
    _customGlyphs = (ttfConfig.glyphs == GlyphCollection::CUSTOM && ttfConfig.customGlyphs) ? ttfConfig.customGlyphs : "";
    _ttfConfig = ttfConfig;
    _ttfConfig.customGlyphs = _customGlyphs.empty() ? nullptr : _customGlyphs.c_str();
    return true;
}

} // namespace cocos2d
