// Generated natives of the scene-reader classes on `cc`, one toolkit row
// each, the reader's constructor (its forms are told apart by argument count
// and, for one argument, by the class of the object passed) and the
// module's registration.
#include "jsb_cocos2dx_builder_auto.h"

#include <typeinfo>

#include "jsb_toolkit.h"
#include "cocosbuilder/CocosBuilder.h"

using cocosbuilder::CCBAnimationManager;
using cocosbuilder::CCBReader;
using jsb::Method;
using jsb::Static;
using AM = CCBAnimationManager;
using RD = CCBReader;

// Each row exports the native named in its first argument. The 37 CCBAnimationManager rows match,
// one for one, the 37 entries before the terminator in kManagerMethods. The reader rows likewise
// appear once each: 18 in kReaderMethods and setResolutionScale in kReaderStatics. A new row is
// reachable from script only once it is listed in one of those tables too.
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
    // The call whose arguments are read; take reports errors through its context and site and
    // hands each matched native to its keep.
    jsb::Call& c;
    bool failed = false;

    // False after the error exit.
    template <class T>
    bool take(unsigned i, T** out, bool* wrongClass = nullptr) {
        const JS::Value& v = c.args[i];
        if (!v.isObject()) {
            jsb_report_error(c.cx, std::string(c.site.native) + " : wrong number of arguments");
            return false;
        }
        // A plain script object with no proxy record skips the class test entirely, so it is
        // rejected as an invalid argument even when wrongClass is given.
        JSProxyRecord* rec = find_proxy_by_js(&v.toObject());
        if (rec && rec->native) {
            if (T* p = jsb::native_as<T>(rec->native)) {
                // The matched native goes through c.keep before *out is written, so every argument
                // that reaches a reader constructor has passed through keep for this call.
                c.keep(static_cast<cocos2d::Ref*>(rec->native));
                *out = p;
                return true;
            }
            if (wrongClass) {
                *wrongClass = true;
                return true;
            }
        }
        return jsb::invalid_argument(c.cx, c.site);
    }
};

// *ok tells the two kinds of null apart: false means an argument error was already reported, while
// true with a null result means the nothrow allocation failed.
CCBReader* makeReader(jsb::Call& c, unsigned argc, bool* ok) {
    ReaderArgs a{c};
    *ok = false;
    // No arguments builds a default reader; a failed allocation still leaves *ok true, so the
    // caller reports out of memory.
    if (argc == 0) {
        *ok = true;
        return new (std::nothrow) CCBReader();
    }
    if (argc == 1) {
        // A reader is copied; a node-loader library is used.
        bool notReader = false;
        CCBReader* other = nullptr;
        // Passing notReader lets an engine object of another class through instead of reporting
        // it, so the same argument can be tried again as a library; a NodeLoaderLibrary object,
        // for example, sets notReader and reaches the second take.
        if (!a.take(0, &other, &notReader)) return nullptr;
        *ok = true;
        if (!notReader) return new (std::nothrow) CCBReader(other);
        cocosbuilder::NodeLoaderLibrary* library = nullptr;
        // *ok was already set to true above, so it must be cleared again when this reading fails;
        // otherwise the caller would report out of memory instead of the argument error.
        if (!a.take(0, &library)) {
            *ok = false;
            return nullptr;
        }
        return new (std::nothrow) CCBReader(library);
    }
    // Two to four arguments: library and assigner are required, resolver and listener stay null
    // when absent; with three arguments, for example, resolver comes from args[2] and listener is
    // passed as null.
    cocosbuilder::NodeLoaderLibrary* library = nullptr;
    cocosbuilder::CCBMemberVariableAssigner* assigner = nullptr;
    cocosbuilder::CCBSelectorResolver* resolver = nullptr;
    cocosbuilder::NodeLoaderListener* listener = nullptr;
    // No wrongClass flag is given here, so an argument of the wrong engine class ends the call
    // through invalid_argument.
    if (!a.take(0, &library) || !a.take(1, &assigner)) return nullptr;
    if (argc >= 3 && !a.take(2, &resolver)) return nullptr;
    if (argc >= 4 && !a.take(3, &listener)) return nullptr;
    *ok = true;
    return new (std::nothrow) CCBReader(library, assigner, resolver, listener);
}

} // namespace

bool js_cocos2dx_builder_CCBReader_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr jsb::Site site{"js_cocos2dx_builder_CCBReader_constructor", __FILE__, __LINE__};
    jsb::Call c(cx, argc, vp, site);
    // The upper bound is checked here because makeReader has none of its own and would pass over
    // any argument after the fourth without a word.
    if (argc > 4) {
        jsb_report_error(cx, std::string(site.native) + " : wrong number of arguments");
        return false;
    }
    bool ok = false;
    CCBReader* reader = makeReader(c, argc, &ok);
    // An argument error has already been reported through the context, so only false is returned.
    if (!ok) return false;
    // ok true with a null reader comes only from the nothrow allocation failing.
    if (!reader) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // autorelease puts the new Ref's creation reference into the current autorelease pool, so this
    // function holds no reference of its own after it returns.
    reader->autorelease();
    return jsb::construct_done(cx, c.args, type_record_of<CCBReader>(), jsb::native_key(reader),
                               jsb::engine_class_name<CCBReader>());
}

namespace {

// JSPROP_ENUMERATE and JSPROP_PERMANENT make each function enumerable and not deletable; nargs
// becomes the function's length, which SpiderMonkey does not use to check the argument count.
#define LV_FN(name, native, nargs) JS_FN(name, native, nargs, JSPROP_ENUMERATE | JSPROP_PERMANENT)
#define LV_AM(name, nargs) LV_FN(#name, js_cocos2dx_builder_CCBAnimationManager_##name, nargs)
#define LV_RD(name, nargs) LV_FN(#name, js_cocos2dx_builder_CCBReader_##name, nargs)

// Rows may come in any order; the array must end with JS_FS_END, the terminator SpiderMonkey
// function-spec arrays use.
const JSFunctionSpec kManagerMethods[] = {
    LV_AM(moveAnimationsFromNode, 2),
    LV_AM(setAutoPlaySequenceId, 1),
    LV_AM(getDocumentCallbackNames, 0),
    LV_AM(actionForSoundChannel, 1),
    LV_AM(setBaseValue, 3),
    LV_AM(getDocumentOutletNodes, 0),
    LV_AM(getLastCompletedSequenceName, 0),
    LV_AM(setRootNode, 1),
    LV_AM(runAnimationsForSequenceNamedTweenDuration, 2),
    LV_AM(addDocumentOutletName, 1),
    LV_AM(getRootContainerSize, 0),
    LV_AM(setDocumentControllerName, 1),
    LV_AM(setObject, 3),
    LV_AM(getContainerSize, 1),
    LV_AM(actionForCallbackChannel, 1),
    LV_AM(getDocumentOutletNames, 0),
    LV_AM(addDocumentCallbackControlEvents, 1),
    LV_AM(init, 0),
    LV_AM(getKeyframeCallbacks, 0),
    LV_AM(getDocumentCallbackControlEvents, 0),
    LV_AM(setRootContainerSize, 1),
    LV_AM(runAnimationsForSequenceIdTweenDuration, 2),
    LV_AM(getRunningSequenceName, 0),
    LV_AM(getAutoPlaySequenceId, 0),
    LV_AM(addDocumentCallbackName, 1),
    LV_AM(getRootNode, 0),
    LV_AM(addDocumentOutletNode, 1),
    LV_AM(getSequenceDuration, 1),
    LV_AM(addDocumentCallbackNode, 1),
    LV_AM(runAnimationsForSequenceNamed, 1),
    LV_AM(getSequenceId, 1),
    LV_AM(setCallFunc, 2),
    LV_AM(getDocumentCallbackNodes, 0),
    LV_AM(setSequences, 1),
    LV_AM(debug, 0),
    LV_AM(getDocumentControllerName, 0),
    LV_AM(setDelegate, 1),
    JS_FS_END};
// The count includes the terminator, 37 methods plus JS_FS_END giving 38, so adding or dropping a
// row without updating this number stops the build.
static_assert(sizeof(kManagerMethods) / sizeof(kManagerMethods[0]) == 38, "37 manager methods");

// setCCBRootPath is the one native here made with LV_NATIVE_PATHS rather than LV_NATIVE, yet it is
// listed as an ordinary instance row.
const JSFunctionSpec kReaderMethods[] = {
    LV_RD(getAnimationManager, 0),
    LV_RD(getOwnerCallbackNames, 0),
    LV_RD(setAnimationManager, 1),
    LV_RD(getOwnerOutletNames, 0),
    LV_RD(getOwnerCallbackNodes, 0),
    LV_RD(getOwnerOutletNodes, 0),
    LV_RD(readUTF8, 0),
    LV_RD(addOwnerCallbackControlEvents, 1),
    LV_RD(getOwnerCallbackControlEvents, 0),
    LV_RD(addDocumentCallbackControlEvents, 1),
    LV_RD(addOwnerOutletName, 1),
    LV_RD(getNodesWithAnimationManagers, 0),
    LV_RD(readCallbackKeyframesForSeq, 1),
    LV_RD(readSoundKeyframesForSeq, 1),
    LV_RD(getCCBRootPath, 0),
    LV_RD(getAnimationManagersForNodes, 0),
    LV_RD(addOwnerOutletNode, 1),
    LV_RD(setCCBRootPath, 1),
    JS_FS_END};
// Same check for the reader: 18 instance methods plus the terminator make 19.
static_assert(sizeof(kReaderMethods) / sizeof(kReaderMethods[0]) == 19, "18 reader methods");

// setResolutionScale is static on CCBReader, so it stays out of kReaderMethods and is passed as
// the class's statics.
const JSFunctionSpec kReaderStatics[] = {LV_RD(setResolutionScale, 1), JS_FS_END};

#undef LV_RD
#undef LV_AM
#undef LV_FN

// `cc` on the global: the object there (converted to an object), or a new
// plain object.
JSObject* namespaceObject(JSContext* cx, JS::HandleObject global) {
    // A failed property read leaves an exception pending and returns null, which the registration
    // then reports.
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, "cc", &v)) return nullptr;
    // Any defined value is converted: null makes JS_ValueToObject fail with a pending exception,
    // and a primitive yields a wrapper object that is not written back to the global.
    if (!v.isUndefined()) {
        JS::RootedObject obj(cx);
        if (JS_ValueToObject(cx, v, &obj) && obj) return obj;
        return nullptr;
    }
    // A fresh object is created and stored only when cc is undefined, so a later registration
    // reuses the cc this one made.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return nullptr;
    JS::RootedValue objVal(cx, JS::ObjectValue(*obj));
    if (!JS_SetProperty(cx, global, "cc", objVal)) return nullptr;
    return obj;
}

} // namespace

void js_cocos2dx_builder_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, namespaceObject(cx, global));
    if (!ns) {
        // The report is made only when an exception is pending; in every case the function returns
        // without registering either class.
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        return;
    }
    JSBClassSpec manager;
    manager.scriptName = "BuilderAnimationManager";
    // typeKey is the type's typeid name and parentTypeKey is null, so the class is registered with
    // no parent; the prototype references at the end are built from the same typeid.
    manager.typeKey = typeid(CCBAnimationManager).name();
    manager.parentTypeKey = nullptr;
    // Script construction of the manager goes through the generic default constructor, and the
    // class has no static table.
    manager.constructor = jsb_default_constructor<CCBAnimationManager>;
    manager.methods = kManagerMethods;
    manager.statics = nullptr;
    jsb_register_class(cx, ns, manager);

    JSBClassSpec reader;
    reader.scriptName = "_Reader";
    reader.typeKey = typeid(CCBReader).name();
    reader.parentTypeKey = nullptr;
    // The reader instead takes the constructor above, with its argument forms, and the one-entry
    // static table.
    reader.constructor = js_cocos2dx_builder_CCBReader_constructor;
    reader.methods = kReaderMethods;
    reader.statics = kReaderStatics;
    jsb_register_class(cx, ns, reader);
}

// Each reference is constructed only from its type's typeid, the same value whose name was given
// as typeKey above.
const JSBPrototypeRef js_cocos2dx_builder_CCBAnimationManager_proto(typeid(cocosbuilder::CCBAnimationManager));
const JSBPrototypeRef js_cocos2dx_builder_CCBReader_proto(typeid(cocosbuilder::CCBReader));
