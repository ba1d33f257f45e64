// Generated natives of the asset manager, its event, its listener and its
// manifest, one toolkit row each (their registration rows are in
// jsb_extension_methods_assets.inc).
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

// Each row binds one script-callable native to an engine member through a toolkit wrapper: Method
// for instance calls, Static for class functions, Construct for `new` with the listed argument
// types. The two Construct natives here are the ones ExtensionConstruction hands out for
// AssetsManagerEx and EventAssetsManagerEx in place of the shared default, with no maker for
// either, so these classes are built only from converted arguments: two strings for the manager,
// and a string, a manager and an event code for the event.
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

const JSBPrototypeRef js_cocos2dx_extension_AssetsManagerEx_proto(typeid(AssetsManagerEx));
// register_assets_manager_lifetime reads this and the manager's prototype to define retain and
// release on them; a prototype that is still null at that point is skipped, so neither method
// appears on that class.
const JSBPrototypeRef js_cocos2dx_extension_Manifest_proto(typeid(Manifest));
// Keyed by the event class's typeid, like every prototype reference here; the module header
// exports it for other binding modules.
const JSBPrototypeRef js_cocos2dx_extension_EventAssetsManagerEx_proto(typeid(EventAssetsManagerEx));
// Only init and create are bound for the listener here; its constructor comes from the module's
// default construction, which ExtensionConstruction leaves in place for every class except the
// manager and its event.
const JSBPrototypeRef js_cocos2dx_extension_EventListenerAssetsManagerEx_proto(typeid(EventListenerAssetsManagerEx));
