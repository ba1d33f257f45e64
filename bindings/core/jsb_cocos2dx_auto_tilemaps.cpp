// Generated natives of the tile maps: the nodes (cc.TMXTiledMap, cc.TMXLayer,
// cc.TileMapAtlas) and the map descriptions (cc.TMXMapInfo, cc.TMXLayerInfo,
// cc.TMXObjectGroup, cc.TMXTilesetInfo), one toolkit row each. Containers
// cross as copies; GIDs are unsigned 32-bit values and tile flags keep all
// 32 bits, so the flip flags of any GID a script reads can be handed back.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"
#include "2d/CCTMXLayer.h"
#include "2d/CCTMXTiledMap.h"
#include "2d/CCTMXXMLParser.h"
#include "2d/CCTileMapAtlas.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Defaults;
using jsb::Form;
using jsb::Method;
using jsb::MethodShort;
using jsb::sel;
using jsb::Static;

namespace jsb {

// Tile flags are the top bits of a GID: the low 32 bits of the number, so
// 3 * 2^30 and -2^30 (what a script's bitwise OR gives) are the same flags.
template <>
struct Arg<cocos2d::TMXTileFlags_> {
    using Storage = cocos2d::TMXTileFlags_;
    // Any value jsval_to_uint32 accepts is reduced to its low 32 bits. For example, -1 becomes
    // 4294967295 (every bit set) and 2^31 stays 2^31. A value it rejects gives Fail, which either
    // lets the chain try another form or produces the chain's report.
    static Conv from(Call& c, JS::HandleValue v, Storage& s) {
        // Only read after jsval_to_uint32 has succeeded and written it.
        uint32_t n;
        if (!jsval_to_uint32(c.cx, v, &n)) return Conv::Fail;
        // The cast keeps all 32 bits. Several flags ORed together therefore pass through as one
        // value, just as a script built them.
        s = static_cast<cocos2d::TMXTileFlags_>(n);
        return Conv::Ok;
    }
    // Returns a reference into the storage, which stays valid for the rest of the call that
    // converted it.
    static cocos2d::TMXTileFlags_& get(Storage& s) { return s; }
    // The text error reports use to say what this parameter expected.
    static std::string wants(const Site&) { return "a number"; }
};

// A decoded image has no script form: no value converts to one, none is returned.
template <>
struct Arg<cocos2d::sImageTGA*> {
    // Empty, because no value ever converts into it.
    struct Storage {};
    // Always fails. Any form with a parameter of this type, such as setTGAInfo, ends in a
    // failed-conversion report and never reaches the engine.
    static Conv from(Call&, JS::HandleValue, Storage&) { return Conv::Fail; }
    // Only reached after a successful conversion, which cannot happen, so it returns nullptr.
    static cocos2d::sImageTGA* get(Storage&) { return nullptr; }
    // Error reports for this parameter give the toolkit's shared no-script-value text.
    static std::string wants(const Site&) { return kNoScriptValue; }
};
// The return side is routed to Ret of a tag type that is declared in place and used nowhere else.
// The TGA pointer returned by getTGAInfo therefore has no conversion of its own.
template <>
struct Ret<cocos2d::sImageTGA*> : Ret<struct NoTGAConversion> {};

} // namespace jsb

namespace {
// Supplies a null TMXTileFlags pointer as getTileGIDAt's second argument. A one-argument
// getTileGIDAt(pos) then calls the engine with no place to store flags, and only the GID comes
// back.
LV_DEFAULTS(NoFlags, static_cast<TMXTileFlags*>(nullptr))
} // namespace

// --- cc.TMXTiledMap

LV_NATIVE(js_cocos2dx_TMXTiledMap_create, Static<&TMXTiledMap::create>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_createWithXML, Static<&TMXTiledMap::createWithXML>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_getLayer, Method<&TMXTiledMap::getLayer>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_getMapOrientation, Method<&TMXTiledMap::getMapOrientation>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_getMapSize, Method<&TMXTiledMap::getMapSize>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_getObjectGroup, Method<&TMXTiledMap::getObjectGroup>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_getObjectGroups, MethodShort<&TMXTiledMap::getObjectGroups>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_getProperties, Method<&TMXTiledMap::getProperties>)
// The two-argument form asks for storage no script object stands for: it is
// refused like a failed conversion (the chain's report).
LV_NATIVE(js_cocos2dx_TMXTiledMap_getPropertiesForGID,
          Chain<TMXTiledMap, Form<sel<bool(int, Value**)>(&TMXTiledMap::getPropertiesForGID)>,
                Form<sel<Value(int) const>(&TMXTiledMap::getPropertiesForGID)>>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_getProperty, Method<&TMXTiledMap::getProperty>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_getTileSize, Method<&TMXTiledMap::getTileSize>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_initWithTMXFile, Method<&TMXTiledMap::initWithTMXFile>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_initWithXML, Method<&TMXTiledMap::initWithXML>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_setMapOrientation, Method<&TMXTiledMap::setMapOrientation>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_setMapSize, Method<&TMXTiledMap::setMapSize>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_setObjectGroups, Method<&TMXTiledMap::setObjectGroups>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_setProperties, Method<&TMXTiledMap::setProperties>)
LV_NATIVE(js_cocos2dx_TMXTiledMap_setTileSize, Method<&TMXTiledMap::setTileSize>)

// --- cc.TMXLayer

LV_NATIVE(js_cocos2dx_TMXLayer_create, Static<&TMXLayer::create>)
LV_NATIVE(js_cocos2dx_TMXLayer_getLayerName, Method<&TMXLayer::getLayerName>)
LV_NATIVE(js_cocos2dx_TMXLayer_getLayerOrientation, Method<&TMXLayer::getLayerOrientation>)
LV_NATIVE(js_cocos2dx_TMXLayer_getLayerSize, Method<&TMXLayer::getLayerSize>)
LV_NATIVE(js_cocos2dx_TMXLayer_getMapTileSize, Method<&TMXLayer::getMapTileSize>)
LV_NATIVE(js_cocos2dx_TMXLayer_getPositionAt, Method<&TMXLayer::getPositionAt>)
LV_NATIVE(js_cocos2dx_TMXLayer_getProperties, MethodShort<&TMXLayer::getProperties>)
LV_NATIVE(js_cocos2dx_TMXLayer_getProperty, Method<&TMXLayer::getProperty>)
LV_NATIVE(js_cocos2dx_TMXLayer_getTileAt, Method<&TMXLayer::getTileAt>)
// The flags pointer has no script form: one argument reads the GID alone,
// two always fail on it.
LV_NATIVE(js_cocos2dx_TMXLayer_getTileGIDAt, Defaults<&TMXLayer::getTileGIDAt, NoFlags>)
LV_NATIVE(js_cocos2dx_TMXLayer_getTileSet, Method<&TMXLayer::getTileSet>)
LV_NATIVE(js_cocos2dx_TMXLayer_initWithTilesetInfo, Method<&TMXLayer::initWithTilesetInfo>)
LV_NATIVE(js_cocos2dx_TMXLayer_releaseMap, Method<&TMXLayer::releaseMap>)
LV_NATIVE(js_cocos2dx_TMXLayer_removeTileAt, Method<&TMXLayer::removeTileAt>)
LV_NATIVE(js_cocos2dx_TMXLayer_setLayerName, Method<&TMXLayer::setLayerName>)
LV_NATIVE(js_cocos2dx_TMXLayer_setLayerOrientation, Method<&TMXLayer::setLayerOrientation>)
LV_NATIVE(js_cocos2dx_TMXLayer_setLayerSize, Method<&TMXLayer::setLayerSize>)
LV_NATIVE(js_cocos2dx_TMXLayer_setMapTileSize, Method<&TMXLayer::setMapTileSize>)
LV_NATIVE(js_cocos2dx_TMXLayer_setProperties, Method<&TMXLayer::setProperties>)
LV_NATIVE(js_cocos2dx_TMXLayer_setTileGID,
          Chain<TMXLayer, Form<sel<void(uint32_t, const Vec2&, TMXTileFlags)>(&TMXLayer::setTileGID)>,
                Form<sel<void(uint32_t, const Vec2&)>(&TMXLayer::setTileGID)>>)
LV_NATIVE(js_cocos2dx_TMXLayer_setTileSet, Method<&TMXLayer::setTileSet>)
// A pointer to GIDs has no script form: never reaches the engine.
LV_NATIVE(js_cocos2dx_TMXLayer_setTiles, Method<sel<void(uint32_t*)>(&TMXLayer::setTiles)>)
LV_NATIVE(js_cocos2dx_TMXLayer_setupTiles, Method<&TMXLayer::setupTiles>)

// --- cc.TMXLayerInfo

LV_NATIVE(js_cocos2dx_TMXLayerInfo_getProperties, Method<&TMXLayerInfo::getProperties>)
LV_NATIVE(js_cocos2dx_TMXLayerInfo_setProperties, Method<&TMXLayerInfo::setProperties>)

// --- cc.TMXMapInfo

LV_NATIVE(js_cocos2dx_TMXMapInfo_create, Static<&TMXMapInfo::create>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_createWithXML, Static<&TMXMapInfo::createWithXML>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getCurrentString, Method<&TMXMapInfo::getCurrentString>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getLayerAttribs, Method<&TMXMapInfo::getLayerAttribs>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getLayers, MethodShort<&TMXMapInfo::getLayers>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getMapSize, Method<&TMXMapInfo::getMapSize>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getObjectGroups, MethodShort<&TMXMapInfo::getObjectGroups>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getOrientation, Method<&TMXMapInfo::getOrientation>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getParentElement, Method<&TMXMapInfo::getParentElement>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getParentGID, Method<&TMXMapInfo::getParentGID>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getProperties, MethodShort<&TMXMapInfo::getProperties>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getTMXFileName, Method<&TMXMapInfo::getTMXFileName>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getTileProperties, Method<&TMXMapInfo::getTileProperties>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getTileSize, Method<&TMXMapInfo::getTileSize>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_getTilesets, MethodShort<&TMXMapInfo::getTilesets>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_initWithTMXFile, Method<&TMXMapInfo::initWithTMXFile>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_initWithXML, Method<&TMXMapInfo::initWithXML>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_isStoringCharacters, Method<&TMXMapInfo::isStoringCharacters>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_parseXMLFile, Method<&TMXMapInfo::parseXMLFile>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_parseXMLString, Method<&TMXMapInfo::parseXMLString>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setCurrentString, Method<&TMXMapInfo::setCurrentString>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setLayerAttribs, Method<&TMXMapInfo::setLayerAttribs>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setLayers, Method<&TMXMapInfo::setLayers>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setMapSize, Method<&TMXMapInfo::setMapSize>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setObjectGroups, Method<&TMXMapInfo::setObjectGroups>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setOrientation, Method<&TMXMapInfo::setOrientation>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setParentElement, Method<&TMXMapInfo::setParentElement>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setParentGID, Method<&TMXMapInfo::setParentGID>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setProperties, Method<&TMXMapInfo::setProperties>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setStoringCharacters, Method<&TMXMapInfo::setStoringCharacters>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setTMXFileName, Method<&TMXMapInfo::setTMXFileName>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setTileProperties, Method<&TMXMapInfo::setTileProperties>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setTileSize, Method<&TMXMapInfo::setTileSize>)
LV_NATIVE(js_cocos2dx_TMXMapInfo_setTilesets, Method<&TMXMapInfo::setTilesets>)

// --- cc.TMXObjectGroup

LV_NATIVE(js_cocos2dx_TMXObjectGroup_getGroupName, Method<&TMXObjectGroup::getGroupName>)
LV_NATIVE(js_cocos2dx_TMXObjectGroup_getObject, Method<&TMXObjectGroup::getObject>)
LV_NATIVE(js_cocos2dx_TMXObjectGroup_getObjects, MethodShort<&TMXObjectGroup::getObjects>)
LV_NATIVE(js_cocos2dx_TMXObjectGroup_getPositionOffset, Method<&TMXObjectGroup::getPositionOffset>)
LV_NATIVE(js_cocos2dx_TMXObjectGroup_getProperties, MethodShort<&TMXObjectGroup::getProperties>)
LV_NATIVE(js_cocos2dx_TMXObjectGroup_getProperty, Method<&TMXObjectGroup::getProperty>)
LV_NATIVE(js_cocos2dx_TMXObjectGroup_setGroupName, Method<&TMXObjectGroup::setGroupName>)
LV_NATIVE(js_cocos2dx_TMXObjectGroup_setObjects, Method<&TMXObjectGroup::setObjects>)
LV_NATIVE(js_cocos2dx_TMXObjectGroup_setPositionOffset, Method<&TMXObjectGroup::setPositionOffset>)
LV_NATIVE(js_cocos2dx_TMXObjectGroup_setProperties, Method<&TMXObjectGroup::setProperties>)

// --- cc.TMXTilesetInfo

LV_NATIVE(js_cocos2dx_TMXTilesetInfo_getRectForGID, Method<&TMXTilesetInfo::getRectForGID>)

// --- cc.TileMapAtlas

LV_NATIVE(js_cocos2dx_TileMapAtlas_create, Static<&TileMapAtlas::create>)
// The decoded image has no script form: null, and setting it always fails.
LV_NATIVE(js_cocos2dx_TileMapAtlas_getTGAInfo, Method<&TileMapAtlas::getTGAInfo>)
LV_NATIVE(js_cocos2dx_TileMapAtlas_getTileAt, Method<&TileMapAtlas::getTileAt>)
LV_NATIVE(js_cocos2dx_TileMapAtlas_initWithTileFile, Method<&TileMapAtlas::initWithTileFile>)
LV_NATIVE(js_cocos2dx_TileMapAtlas_releaseMap, Method<&TileMapAtlas::releaseMap>)
LV_NATIVE(js_cocos2dx_TileMapAtlas_setTGAInfo, Method<&TileMapAtlas::setTGAInfo>)
LV_NATIVE(js_cocos2dx_TileMapAtlas_setTile, Method<&TileMapAtlas::setTile>)
