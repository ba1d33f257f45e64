/*
 * Parses one in-memory UTF-8 XML buffer with expat and forwards element starts, element ends and
 * character data to the delegator, passing this parser as the context argument. parse builds a
 * SAXRun on its own stack and hands it to the callbacks as expat's user data, so the run lasts
 * only for the one XML_Parse call.
 */
#include "platform/CCSAXParser.h"

#include <expat.h>
#include <climits>
#include <string>

cocos2d::SAXParser::~SAXParser() {
}

namespace cocos2d {

namespace {

struct SAXRun {
    XML_Parser parser;
    SAXDelegator* delegator;
    SAXParser* owner;
};

void XMLCALL onStart(void* ud, const XML_Char* name, const XML_Char** atts) {
    auto* run = static_cast<SAXRun*>(ud);
    run->delegator->startElement(run->owner, name, atts);
}

void XMLCALL onEnd(void* ud, const XML_Char* name) {
    auto* run = static_cast<SAXRun*>(ud);
    run->delegator->endElement(run->owner, name);
}

void XMLCALL onText(void* ud, const XML_Char* s, int len) {
    auto* run = static_cast<SAXRun*>(ud);
    run->delegator->textHandler(run->owner, s, len);
}

// Any entity declaration stops the parse (no expansion tricks).
void XMLCALL onEntityDecl(void* ud, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                          const XML_Char*, const XML_Char*, const XML_Char*) {
    // Stopping without resume makes XML_Parse return an error, so parse reports false.
    XML_StopParser(static_cast<SAXRun*>(ud)->parser, XML_FALSE);
}

} // namespace

bool SAXParser::init(const char* encoding) {
    // Only the exact spellings "UTF-8" and "utf-8" pass; null gives false, and nothing is stored.
    return encoding && (std::string(encoding) == "UTF-8" || std::string(encoding) == "utf-8");
}

bool SAXParser::parse(const char* xmlData, size_t dataLength) {
    // A null buffer is accepted only with a length of zero.
    if (!_delegator || (!xmlData && dataLength)) return false;
    // XML_Parse takes an int length, so a longer buffer is refused rather than cut short.
    if (dataLength > size_t(INT_MAX)) return false;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return false;
    SAXRun run{parser, _delegator, this};
    XML_SetUserData(parser, &run);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetEntityDeclHandler(parser, onEntityDecl);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // The whole buffer goes in one final call; an empty buffer fails because expat finds no root
    // element.
    bool ok = XML_Parse(parser, xmlData ? xmlData : "", int(dataLength), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

} // namespace cocos2d
