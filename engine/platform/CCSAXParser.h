#pragma once
// The SAX parser front: reads XML text (expat) and hands its events to a delegate.
#include <cstddef>
#include "base/lv_core_forward.h"

namespace cocos2d {

// Receives the events of a parse: element starts (attributes as a null
// terminated name/value list), element ends and character data (entities
// already decoded, UTF-8, not terminated).
class SAXDelegator {
public:
    virtual ~SAXDelegator() {}
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class SAXParser : public Ref {
public:
    SAXParser() {}
    ~SAXParser() override;
    // Prepares the parser for the encoding named (only UTF-8 is known).
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }
    SAXDelegator* getDelegator() const { return _delegator; }
    // Parses the text; false when it is not well-formed XML (the events up to
    // the fault have been delivered). Documents that declare entities or
    // refer to external ones are refused: nothing outside the text is read
    // and nothing expands beyond it.
    bool parse(const char* xmlData, size_t dataLength);

private:
    SAXDelegator* _delegator{nullptr};
};

} // namespace cocos2d
