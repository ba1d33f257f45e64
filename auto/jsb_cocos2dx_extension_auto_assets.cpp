// Generated natives of the asset manager, its event, its listener and its
// manifest, one toolkit row each, and the four class registrations that the
// extension module's registration calls at their places among its classes.
#include <typeinfo>

#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/CCEventListenerAssetsManagerEx.h"
#include "jsb_cocos2dx_extension_auto.h"
#include "jsb_toolkit.h"

using namespace cocos2d;
using cocos2d::extension::AssetsManagerEx;
using cocos2d::extension::EventAssetsManagerEx;
using cocos2d::extension::EventListenerAssetsManagerEx;
using cocos2d::extension::Manifest;
using jsb::Construct;
using jsb::Method;
using jsb::Static;

namespace {
using AM = AssetsManagerEx;
using EAM = EventAssetsManagerEx;
using ELAM = EventListenerAssetsManagerEx;
} // namespace

// Each row exports one native built from a member pointer: Method for instance members, Static for
// the two create functions, and Construct for the manager and event constructors. Construct's
// listed types are the constructor's parameters in order: two strings for AssetsManagerEx, and a
// string, an AssetsManagerEx pointer and an EventCode for EventAssetsManagerEx. The listener and
// the manifest get no Construct row.
LV_NATIVE(js_cocos2dx_extension_AssetsManagerEx_checkUpdate, Method<&AM::checkUpdate>)
LV_NATIVE(js_cocos2dx_extension_AssetsManagerEx_update, Method<&AM::update>)
LV_NATIVE(js_cocos2dx_extension_AssetsManagerEx_downloadFailedAssets, Method<&AM::downloadFailedAssets>)
LV_NATIVE(js_cocos2dx_extension_AssetsManagerEx_getState, Method<&AM::getState>)
LV_NATIVE(js_cocos2dx_extension_AssetsManagerEx_getStoragePath, Method<&AM::getStoragePath>)
LV_NATIVE(js_cocos2dx_extension_AssetsManagerEx_getLocalManifest, Method<&AM::getLocalManifest>)
LV_NATIVE(js_cocos2dx_extension_AssetsManagerEx_getRemoteManifest, Method<&AM::getRemoteManifest>)
LV_NATIVE(js_cocos2dx_extension_AssetsManagerEx_create, Static<&AM::create>)
LV_NATIVE(js_cocos2dx_extension_AssetsManagerEx_constructor, Construct<AM, const std::string&, const std::string&>)

LV_NATIVE(js_cocos2dx_extension_EventAssetsManagerEx_getAssetsManagerEx, Method<&EAM::getAssetsManagerEx>)
LV_NATIVE(js_cocos2dx_extension_EventAssetsManagerEx_getAssetId, Method<&EAM::getAssetId>)
LV_NATIVE(js_cocos2dx_extension_EventAssetsManagerEx_getMessage, Method<&EAM::getMessage>)
LV_NATIVE(js_cocos2dx_extension_EventAssetsManagerEx_getEventCode, Method<&EAM::getEventCode>)
LV_NATIVE(js_cocos2dx_extension_EventAssetsManagerEx_getPercent, Method<&EAM::getPercent>)
LV_NATIVE(js_cocos2dx_extension_EventAssetsManagerEx_getPercentByFile, Method<&EAM::getPercentByFile>)
LV_NATIVE(js_cocos2dx_extension_EventAssetsManagerEx_getCURLECode, Method<&EAM::getCURLECode>)
LV_NATIVE(js_cocos2dx_extension_EventAssetsManagerEx_getCURLMCode, Method<&EAM::getCURLMCode>)
LV_NATIVE(js_cocos2dx_extension_EventAssetsManagerEx_constructor,
          Construct<EAM, const std::string&, AM*, EAM::EventCode>)

LV_NATIVE(js_cocos2dx_extension_EventListenerAssetsManagerEx_init, Method<&ELAM::init>)
LV_NATIVE(js_cocos2dx_extension_EventListenerAssetsManagerEx_create, Static<&ELAM::create>)

LV_NATIVE(js_cocos2dx_extension_Manifest_getManifestFileUrl, Method<&Manifest::getManifestFileUrl>)
LV_NATIVE(js_cocos2dx_extension_Manifest_isVersionLoaded, Method<&Manifest::isVersionLoaded>)
LV_NATIVE(js_cocos2dx_extension_Manifest_isLoaded, Method<&Manifest::isLoaded>)
LV_NATIVE(js_cocos2dx_extension_Manifest_getPackageUrl, Method<&Manifest::getPackageUrl>)
LV_NATIVE(js_cocos2dx_extension_Manifest_getVersion, Method<&Manifest::getVersion>)
LV_NATIVE(js_cocos2dx_extension_Manifest_getVersionFileUrl, Method<&Manifest::getVersionFileUrl>)
LV_NATIVE(js_cocos2dx_extension_Manifest_getSearchPaths, Method<&Manifest::getSearchPaths>)

namespace {

// Same flags as the other modules: each function is enumerable and not deletable, and nargs
// becomes its length.
#define LV_FN(name, native, nargs) JS_FN(name, native, nargs, JSPROP_ENUMERATE | JSPROP_PERMANENT)
#define LV_AM(name, nargs) LV_FN(#name, js_cocos2dx_extension_AssetsManagerEx_##name, nargs)
// LV_EAM and LV_MF fix the length at 0 for every row they build.
#define LV_EAM(name) LV_FN(#name, js_cocos2dx_extension_EventAssetsManagerEx_##name, 0)
#define LV_MF(name) LV_FN(#name, js_cocos2dx_extension_Manifest_##name, 0)

// The seven manager natives, each of length 0; their order need not follow the rows above.
const JSFunctionSpec kManagerMethods[] = {
    LV_AM(getState, 0), LV_AM(checkUpdate, 0), LV_AM(getStoragePath, 0), LV_AM(update, 0),
    LV_AM(getLocalManifest, 0), LV_AM(getRemoteManifest, 0), LV_AM(downloadFailedAssets, 0),
    JS_FS_END};
// create has length 2, the same count as the two strings the constructor takes.
const JSFunctionSpec kManagerStatics[] = {LV_AM(create, 2), JS_FS_END};

// All eight event natives, in an order unrelated to the rows above.
const JSFunctionSpec kEventMethods[] = {
    LV_EAM(getAssetsManagerEx), LV_EAM(getAssetId), LV_EAM(getCURLECode), LV_EAM(getMessage),
    LV_EAM(getCURLMCode), LV_EAM(getPercentByFile), LV_EAM(getEventCode), LV_EAM(getPercent),
    JS_FS_END};

// The listener's init and create both report length 2.
const JSFunctionSpec kListenerMethods[] = {
    LV_FN("init", js_cocos2dx_extension_EventListenerAssetsManagerEx_init, 2), JS_FS_END};
const JSFunctionSpec kListenerStatics[] = {
    LV_FN("create", js_cocos2dx_extension_EventListenerAssetsManagerEx_create, 2), JS_FS_END};

// The seven manifest natives; Manifest has no statics array.
const JSFunctionSpec kManifestMethods[] = {
    LV_MF(getManifestFileUrl), LV_MF(isVersionLoaded), LV_MF(isLoaded), LV_MF(getPackageUrl),
    LV_MF(getVersion), LV_MF(getVersionFileUrl), LV_MF(getSearchPaths),
    JS_FS_END};
#undef LV_MF
#undef LV_EAM
#undef LV_AM
#undef LV_FN

// Fills one JSBClassSpec from its arguments and registers it on ns; a null parent leaves
// parentTypeKey null, otherwise it is the parent's typeid name.
void registerClass(JSContext* cx, JS::HandleObject ns, const char* name, const std::type_info& type,
                   const std::type_info* parent, JSNative constructor, const JSFunctionSpec* methods,
                   const JSFunctionSpec* statics, JSNativeMaker make) {
    JSBClassSpec spec;
    spec.scriptName = name;
    spec.typeKey = type.name();
    spec.parentTypeKey = parent ? parent->name() : nullptr;
    spec.constructor = constructor;
    spec.methods = methods;
    spec.statics = statics;
    spec.make = make;
    jsb_register_class(cx, ns, spec);
}

} // namespace

// The manager has its Construct native, instance and static tables, no parent and no make.
void js_cocos2dx_extension_AssetsManagerEx_register(JSContext* cx, JS::HandleObject ns) {
    registerClass(cx, ns, "AssetsManager", typeid(AM), nullptr, js_cocos2dx_extension_AssetsManagerEx_constructor,
                  kManagerMethods, kManagerStatics, nullptr);
}

// Manifest takes refusing_constructor and its method table only, with neither statics nor make.
void js_cocos2dx_extension_Manifest_register(JSContext* cx, JS::HandleObject ns) {
    registerClass(cx, ns, "Manifest", typeid(Manifest), nullptr, refusing_constructor, kManifestMethods, nullptr,
                  nullptr);
}

// The event is registered with EventCustom's typeid as its parent key, and with no statics or
// make.
void js_cocos2dx_extension_EventAssetsManagerEx_register(JSContext* cx, JS::HandleObject ns) {
    registerClass(cx, ns, "EventAssetsManager", typeid(EAM), &typeid(EventCustom),
                  js_cocos2dx_extension_EventAssetsManagerEx_constructor, kEventMethods, nullptr, nullptr);
}

// The listener is the only class here with a make function, jsb_make_native, alongside the default
// constructor and EventListenerCustom as parent.
void js_cocos2dx_extension_EventListenerAssetsManagerEx_register(JSContext* cx, JS::HandleObject ns) {
    registerClass(cx, ns, "EventListenerAssetsManager", typeid(ELAM), &typeid(EventListenerCustom),
                  jsb_default_constructor<ELAM>, kListenerMethods, kListenerStatics, jsb_make_native<ELAM>);
}

// Built from the same typeid values passed as typeKey in the four registrations above.
const JSBPrototypeRef js_cocos2dx_extension_AssetsManagerEx_proto(typeid(AssetsManagerEx));
const JSBPrototypeRef js_cocos2dx_extension_Manifest_proto(typeid(Manifest));
const JSBPrototypeRef js_cocos2dx_extension_EventAssetsManagerEx_proto(typeid(EventAssetsManagerEx));
const JSBPrototypeRef js_cocos2dx_extension_EventListenerAssetsManagerEx_proto(typeid(EventListenerAssetsManagerEx));
