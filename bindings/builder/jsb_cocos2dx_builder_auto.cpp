// Generated natives of the scene-reader classes on `cc`, one toolkit row
// each, the reader's constructor (its forms are told apart by argument count
// and, for one argument, by the class of the object passed) and the
// module's registration.
#include "jsb_cocos2dx_builder_auto.h"

#include <type_traits>
#include <typeinfo>

#include "jsb_module_tables.h"
#include "jsb_toolkit.h"
#include "cocosbuilder/CocosBuilder.h"

using cocosbuilder::CCBAnimationManager;
using cocosbuilder::CCBReader;
using jsb::Method;
using jsb::Static;
using AM = CCBAnimationManager;
using RD = CCBReader;

// Each LV_NATIVE line defines the script-callable native named first and binds it to the engine
// member named second. Method<> wraps an instance member, and Static<> (used only for
// setResolutionScale) wraps a class-level one. These native names must match the ones listed in
// kMethodRows further down.
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_actionForCallbackChannel, Method<&AM::actionForCallbackChannel>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_actionForSoundChannel, Method<&AM::actionForSoundChannel>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_addDocumentCallbackControlEvents, Method<&AM::addDocumentCallbackControlEvents>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_addDocumentCallbackName, Method<&AM::addDocumentCallbackName>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_addDocumentCallbackNode, Method<&AM::addDocumentCallbackNode>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_addDocumentOutletName, Method<&AM::addDocumentOutletName>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_addDocumentOutletNode, Method<&AM::addDocumentOutletNode>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_debug, Method<&AM::debug>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getAutoPlaySequenceId, Method<&AM::getAutoPlaySequenceId>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getContainerSize, Method<&AM::getContainerSize>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getDocumentCallbackControlEvents, Method<&AM::getDocumentCallbackControlEvents>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getDocumentCallbackNames, Method<&AM::getDocumentCallbackNames>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getDocumentCallbackNodes, Method<&AM::getDocumentCallbackNodes>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getDocumentControllerName, Method<&AM::getDocumentControllerName>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getDocumentOutletNames, Method<&AM::getDocumentOutletNames>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getDocumentOutletNodes, Method<&AM::getDocumentOutletNodes>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getKeyframeCallbacks, Method<&AM::getKeyframeCallbacks>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getLastCompletedSequenceName, Method<&AM::getLastCompletedSequenceName>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getRootContainerSize, Method<&AM::getRootContainerSize>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getRootNode, Method<&AM::getRootNode>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getRunningSequenceName, Method<&AM::getRunningSequenceName>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getSequenceDuration, Method<&AM::getSequenceDuration>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_getSequenceId, Method<&AM::getSequenceId>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_init, Method<&AM::init>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_moveAnimationsFromNode, Method<&AM::moveAnimationsFromNode>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_runAnimationsForSequenceIdTweenDuration,
          Method<&AM::runAnimationsForSequenceIdTweenDuration>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_runAnimationsForSequenceNamed, Method<&AM::runAnimationsForSequenceNamed>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_runAnimationsForSequenceNamedTweenDuration,
          Method<&AM::runAnimationsForSequenceNamedTweenDuration>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_setAutoPlaySequenceId, Method<&AM::setAutoPlaySequenceId>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_setBaseValue, Method<&AM::setBaseValue>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_setCallFunc, Method<&AM::setCallFunc>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_setDelegate, Method<&AM::setDelegate>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_setDocumentControllerName, Method<&AM::setDocumentControllerName>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_setObject, Method<&AM::setObject>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_setRootContainerSize, Method<&AM::setRootContainerSize>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_setRootNode, Method<&AM::setRootNode>)
LV_NATIVE(js_cocos2dx_builder_CCBAnimationManager_setSequences, Method<&AM::setSequences>)

LV_NATIVE(js_cocos2dx_builder_CCBReader_addDocumentCallbackControlEvents, Method<&RD::addDocumentCallbackControlEvents>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_addOwnerCallbackControlEvents, Method<&RD::addOwnerCallbackControlEvents>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_addOwnerOutletName, Method<&RD::addOwnerOutletName>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_addOwnerOutletNode, Method<&RD::addOwnerOutletNode>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_getAnimationManager, Method<&RD::getAnimationManager>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_getAnimationManagersForNodes, Method<&RD::getAnimationManagersForNodes>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_getCCBRootPath, Method<&RD::getCCBRootPath>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_getNodesWithAnimationManagers, Method<&RD::getNodesWithAnimationManagers>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_getOwnerCallbackControlEvents, Method<&RD::getOwnerCallbackControlEvents>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_getOwnerCallbackNames, Method<&RD::getOwnerCallbackNames>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_getOwnerCallbackNodes, Method<&RD::getOwnerCallbackNodes>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_getOwnerOutletNames, Method<&RD::getOwnerOutletNames>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_getOwnerOutletNodes, Method<&RD::getOwnerOutletNodes>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_readCallbackKeyframesForSeq, Method<&RD::readCallbackKeyframesForSeq>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_readSoundKeyframesForSeq, Method<&RD::readSoundKeyframesForSeq>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_readUTF8, Method<&RD::readUTF8>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_setAnimationManager, Method<&RD::setAnimationManager>)
LV_NATIVE_PATHS(js_cocos2dx_builder_CCBReader_setCCBRootPath, Method<&RD::setCCBRootPath>)
LV_NATIVE(js_cocos2dx_builder_CCBReader_setResolutionScale, Static<&RD::setResolutionScale>)

namespace {

// The reader's constructor arguments: objects only (anything else is a
// wrong count), each paired with an engine object of the class its place
// wants.
struct ReaderArgs {
    // The constructor's call state (context, arguments and site) is held by reference, so a
    // ReaderArgs must not outlive the Call it wraps.
    jsb::Call& c;

    // False after the error exit.
    template <class T>
    bool take(unsigned i, T** out, bool* wrongClass = nullptr) {
        // The index is read without a bounds check here. makeReader checks argc before every take,
        // so index 2 is read only when argc is at least 3 and index 3 only when it is 4.
        const JS::Value& v = c.args[i];
        // A number, string, null or undefined stops here with the count error, before any class is
        // looked at.
        if (!v.isObject()) {
            jsb_report_error(c.cx, std::string(c.site.native) + " : wrong number of arguments");
            return false;
        }
        // The script object is looked up among the paired proxies. An object with no record, or
        // whose record has a null native, falls through to the invalid-argument exit, even when
        // wrongClass is given.
        JSProxyRecord* rec = find_proxy_by_js(&v.toObject());
        if (rec && rec->native) {
            // native_as<T> decides whether the paired native can be used as T. On success the
            // native goes to c.keep as its cocos2d::Ref base, and the typed pointer is written
            // out.
            if (T* p = jsb::native_as<T>(rec->native)) {
                c.keep(static_cast<cocos2d::Ref*>(rec->native));
                *out = p;
                return true;
            }
            // When a flag is supplied, a paired native of another class is not an error. The flag
            // is set and true is returned with *out unchanged, so the caller can try another class
            // on the same argument.
            if (wrongClass) {
                *wrongClass = true;
                return true;
            }
        }
        // Reports the bad argument against the call site and returns whatever invalid_argument
        // returns.
        return jsb::invalid_argument(c.cx, c.site);
    }
};

// Picks a reader constructor from argc and reports through *ok. False means an error was already
// raised, true with a null return means the allocation failed, and true with a reader means
// success. The caller must already have refused argc above 4.
CCBReader* makeReader(jsb::Call& c, unsigned argc, bool* ok) {
    ReaderArgs a{c};
    *ok = false;
    // With no arguments the default constructor is used and nothing is read.
    if (argc == 0) {
        *ok = true;
        // new (std::nothrow) returns null instead of throwing, and the caller turns that null into
        // an out-of-memory report.
        return new (std::nothrow) CCBReader();
    }
    if (argc == 1) {
        // A reader is copied; a node-loader library is used.
        bool notReader = false;
        CCBReader* other = nullptr;
        // The first try asks for a CCBReader with the flag. A paired object of another class then
        // sets notReader instead of failing, but a non-object or unpaired object already fails
        // here.
        if (!a.take(0, &other, &notReader)) return nullptr;
        *ok = true;
        // For example, new cc._Reader(otherReader) ends here and builds the new reader from the
        // other one.
        if (!notReader) return new (std::nothrow) CCBReader(other);
        cocosbuilder::NodeLoaderLibrary* library = nullptr;
        // The second try on the same argument has no flag, so a native that is neither a reader
        // nor a node-loader library reports an invalid argument. *ok is reset because it was set
        // to true just above.
        if (!a.take(0, &library)) {
            *ok = false;
            return nullptr;
        }
        return new (std::nothrow) CCBReader(library);
    }
    // With two to four arguments, library and assigner are required, and resolver and listener
    // stay null unless their argument is present. For example, argc 3 gives CCBReader(library,
    // assigner, resolver, nullptr).
    cocosbuilder::NodeLoaderLibrary* library = nullptr;
    cocosbuilder::CCBMemberVariableAssigner* assigner = nullptr;
    cocosbuilder::CCBSelectorResolver* resolver = nullptr;
    cocosbuilder::NodeLoaderListener* listener = nullptr;
    // The || stops at the first failure, so an error on argument 0 leaves argument 1 unread and
    // only one error is reported.
    if (!a.take(0, &library) || !a.take(1, &assigner)) return nullptr;
    if (argc >= 3 && !a.take(2, &resolver)) return nullptr;
    if (argc >= 4 && !a.take(3, &listener)) return nullptr;
    *ok = true;
    return new (std::nothrow) CCBReader(library, assigner, resolver, listener);
}

} // namespace

// The script-side constructor of cc._Reader, which BuilderConstruction below puts in place of the
// default constructor.
bool js_cocos2dx_builder_CCBReader_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The site gives this native's name to error messages, such as the count error built from
    // site.native.
    static constexpr jsb::Site site{"js_cocos2dx_builder_CCBReader_constructor", __FILE__, __LINE__};
    jsb::Call c(cx, argc, vp, site);
    // More than four arguments is refused before any argument is read. This also keeps
    // makeReader's index reads within the arguments actually passed.
    if (argc > 4) {
        jsb_report_error(cx, std::string(site.native) + " : wrong number of arguments");
        return false;
    }
    bool ok = false;
    CCBReader* reader = makeReader(c, argc, &ok);
    // makeReader has already reported the error, so false is returned without a second report.
    if (!ok) return false;
    // A true ok with no reader comes only from a failed nothrow allocation in makeReader.
    if (!reader) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The reference from new is handed to the autorelease pool, so this native keeps no reference
    // of its own once the pool drains. construct_done then receives the reader's type record,
    // native key and engine class name.
    reader->autorelease();
    return jsb::construct_done(cx, c.args, type_record_of<CCBReader>(), jsb::native_key(reader),
                               jsb::engine_class_name<CCBReader>());
}

namespace {

// The reader's script constructor chooses among its engine constructors;
// the manager's is the default one.
struct BuilderConstruction : jsb::ModuleConstruction {
    // BuilderConstruction is passed to each class row, and this template picks the constructor
    // native for a given class and constructor kind.
    template <class T, int kind>
    static constexpr JSNative constructor() {
        // if constexpr settles the choice per instantiation. CCBReader always gets the
        // hand-written constructor whatever the kind, and every other class, here the manager,
        // falls back to the base module's choice.
        if constexpr (std::is_same<T, CCBReader>::value)
            return js_cocos2dx_builder_CCBReader_constructor;
        else
            return jsb::ModuleConstruction::constructor<T, kind>();
    }
};

// Two classes are registered on cc with no parent, the manager as cc.BuilderAnimationManager and
// the reader as cc._Reader, both with LV_CTOR_OWN as their constructor kind.
const jsb::ModuleClassRow kClassRows[] = {
    LV_MODULE_CLASS_ROW_OF(BuilderConstruction, AM, "BuilderAnimationManager", LV_NO_PARENT, LV_CTOR_OWN),
    LV_MODULE_CLASS_ROW_OF(BuilderConstruction, RD, "_Reader", LV_NO_PARENT, LV_CTOR_OWN),
};

// Each row holds a class, a script name, a native, the argument count given for it, and whether
// the method is an instance or static one. Only setResolutionScale is LV_STATIC, matching its
// Static<> native above.
const jsb::ModuleMethodRow kMethodRows[] = {
    LV_MODULE_METHOD_ROW(AM, "moveAnimationsFromNode", js_cocos2dx_builder_CCBAnimationManager_moveAnimationsFromNode, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "setAutoPlaySequenceId", js_cocos2dx_builder_CCBAnimationManager_setAutoPlaySequenceId, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getDocumentCallbackNames", js_cocos2dx_builder_CCBAnimationManager_getDocumentCallbackNames, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "actionForSoundChannel", js_cocos2dx_builder_CCBAnimationManager_actionForSoundChannel, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "setBaseValue", js_cocos2dx_builder_CCBAnimationManager_setBaseValue, 3, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getDocumentOutletNodes", js_cocos2dx_builder_CCBAnimationManager_getDocumentOutletNodes, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getLastCompletedSequenceName", js_cocos2dx_builder_CCBAnimationManager_getLastCompletedSequenceName, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "setRootNode", js_cocos2dx_builder_CCBAnimationManager_setRootNode, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "runAnimationsForSequenceNamedTweenDuration", js_cocos2dx_builder_CCBAnimationManager_runAnimationsForSequenceNamedTweenDuration, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "addDocumentOutletName", js_cocos2dx_builder_CCBAnimationManager_addDocumentOutletName, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getRootContainerSize", js_cocos2dx_builder_CCBAnimationManager_getRootContainerSize, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "setDocumentControllerName", js_cocos2dx_builder_CCBAnimationManager_setDocumentControllerName, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "setObject", js_cocos2dx_builder_CCBAnimationManager_setObject, 3, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getContainerSize", js_cocos2dx_builder_CCBAnimationManager_getContainerSize, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "actionForCallbackChannel", js_cocos2dx_builder_CCBAnimationManager_actionForCallbackChannel, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getDocumentOutletNames", js_cocos2dx_builder_CCBAnimationManager_getDocumentOutletNames, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "addDocumentCallbackControlEvents", js_cocos2dx_builder_CCBAnimationManager_addDocumentCallbackControlEvents, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "init", js_cocos2dx_builder_CCBAnimationManager_init, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getKeyframeCallbacks", js_cocos2dx_builder_CCBAnimationManager_getKeyframeCallbacks, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getDocumentCallbackControlEvents", js_cocos2dx_builder_CCBAnimationManager_getDocumentCallbackControlEvents, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "setRootContainerSize", js_cocos2dx_builder_CCBAnimationManager_setRootContainerSize, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "runAnimationsForSequenceIdTweenDuration", js_cocos2dx_builder_CCBAnimationManager_runAnimationsForSequenceIdTweenDuration, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getRunningSequenceName", js_cocos2dx_builder_CCBAnimationManager_getRunningSequenceName, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getAutoPlaySequenceId", js_cocos2dx_builder_CCBAnimationManager_getAutoPlaySequenceId, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "addDocumentCallbackName", js_cocos2dx_builder_CCBAnimationManager_addDocumentCallbackName, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getRootNode", js_cocos2dx_builder_CCBAnimationManager_getRootNode, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "addDocumentOutletNode", js_cocos2dx_builder_CCBAnimationManager_addDocumentOutletNode, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getSequenceDuration", js_cocos2dx_builder_CCBAnimationManager_getSequenceDuration, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "addDocumentCallbackNode", js_cocos2dx_builder_CCBAnimationManager_addDocumentCallbackNode, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "runAnimationsForSequenceNamed", js_cocos2dx_builder_CCBAnimationManager_runAnimationsForSequenceNamed, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getSequenceId", js_cocos2dx_builder_CCBAnimationManager_getSequenceId, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "setCallFunc", js_cocos2dx_builder_CCBAnimationManager_setCallFunc, 2, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getDocumentCallbackNodes", js_cocos2dx_builder_CCBAnimationManager_getDocumentCallbackNodes, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "setSequences", js_cocos2dx_builder_CCBAnimationManager_setSequences, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "debug", js_cocos2dx_builder_CCBAnimationManager_debug, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "getDocumentControllerName", js_cocos2dx_builder_CCBAnimationManager_getDocumentControllerName, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(AM, "setDelegate", js_cocos2dx_builder_CCBAnimationManager_setDelegate, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "getAnimationManager", js_cocos2dx_builder_CCBReader_getAnimationManager, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "getOwnerCallbackNames", js_cocos2dx_builder_CCBReader_getOwnerCallbackNames, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "setAnimationManager", js_cocos2dx_builder_CCBReader_setAnimationManager, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "getOwnerOutletNames", js_cocos2dx_builder_CCBReader_getOwnerOutletNames, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "getOwnerCallbackNodes", js_cocos2dx_builder_CCBReader_getOwnerCallbackNodes, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "getOwnerOutletNodes", js_cocos2dx_builder_CCBReader_getOwnerOutletNodes, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "readUTF8", js_cocos2dx_builder_CCBReader_readUTF8, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "addOwnerCallbackControlEvents", js_cocos2dx_builder_CCBReader_addOwnerCallbackControlEvents, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "getOwnerCallbackControlEvents", js_cocos2dx_builder_CCBReader_getOwnerCallbackControlEvents, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "addDocumentCallbackControlEvents", js_cocos2dx_builder_CCBReader_addDocumentCallbackControlEvents, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "addOwnerOutletName", js_cocos2dx_builder_CCBReader_addOwnerOutletName, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "getNodesWithAnimationManagers", js_cocos2dx_builder_CCBReader_getNodesWithAnimationManagers, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "readCallbackKeyframesForSeq", js_cocos2dx_builder_CCBReader_readCallbackKeyframesForSeq, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "readSoundKeyframesForSeq", js_cocos2dx_builder_CCBReader_readSoundKeyframesForSeq, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "getCCBRootPath", js_cocos2dx_builder_CCBReader_getCCBRootPath, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "getAnimationManagersForNodes", js_cocos2dx_builder_CCBReader_getAnimationManagersForNodes, 0, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "addOwnerOutletNode", js_cocos2dx_builder_CCBReader_addOwnerOutletNode, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "setCCBRootPath", js_cocos2dx_builder_CCBReader_setCCBRootPath, 1, LV_INSTANCE),
    LV_MODULE_METHOD_ROW(RD, "setResolutionScale", js_cocos2dx_builder_CCBReader_setResolutionScale, 1, LV_STATIC),
};
// Counts the rows at compile time, 37 + 18 + 1 = 56, so adding or dropping a row without updating
// this check fails the build. Only the total is checked, not how the rows split between the two
// classes.
static_assert(sizeof(kMethodRows) / sizeof(kMethodRows[0]) == 37 + 18 + 1, "37 manager and 18 reader methods, 1 static");

const jsb::ModuleTables& tables() {
    // As a function-local static, the tables are built on the first call and reused afterwards,
    // with "cc" as the namespace that receives the classes. C++ runs this first construction once
    // even with concurrent callers.
    static const jsb::ModuleTables t("cc", kClassRows, kMethodRows);
    return t;
}

} // namespace

// The registration entry point; all of its work is done by the shared tables built in tables().
void js_cocos2dx_builder_registerAll(JSContext* cx, JS::HandleObject global) { tables().registerAll(cx, global); }

// One prototype handle per bound class, keyed by the engine class's typeid and exported through
// the header.
const JSBPrototypeRef js_cocos2dx_builder_CCBAnimationManager_proto(typeid(cocosbuilder::CCBAnimationManager));
const JSBPrototypeRef js_cocos2dx_builder_CCBReader_proto(typeid(cocosbuilder::CCBReader));
