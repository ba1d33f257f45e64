// A tile map node: reads its description and makes a layer child for each
// of its layers, drawn with the tileset its tiles come from.
#include "2d/CCTMXTiledMap.h"

#include "2d/CCTMXLayer.h"
#include "2d/CCTMXXMLParser.h"
#include "base/lv_core_shells.h"
#include "base/lv_near_names.h"

namespace cocos2d {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* ret = new (std::nothrow) TMXTiledMap();
    if (ret && ret->initWithTMXFile(tmxFile)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    auto* ret = new (std::nothrow) TMXTiledMap();
    if (ret && ret->initWithXML(tmxString, resourcePath)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TMXTiledMap::~TMXTiledMap() {
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (tmxFile.empty()) return false;
    TMXMapInfo* info = TMXMapInfo::create(tmxFile);
    _tmxFile = tmxFile;
    return info && buildWithMapInfo(info);
}

bool TMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(tmxString, resourcePath);
    _tmxFile.clear();
    return info && buildWithMapInfo(info);
}

namespace {
// The tileset of the layer's first tile: of those holding its GID (from
// their first GID to their last, or on without end when their size is not
// known), the one whose first GID is nearest below it, the later one in the
// file when two start at the same GID. The file may list its tilesets in any
// order.
TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layer, TMXMapInfo* map) {
    for (uint32_t tile : layer->_tiles) {
        uint32_t gid = tile & uint32_t(kTMXFlippedMask);
        if (gid == 0) continue;
        TMXTilesetInfo* found = nullptr;
        for (TMXTilesetInfo* set : map->getTilesets()) {
            if (gid < set->_firstGid || (found && set->_firstGid < found->_firstGid)) continue;
            uint32_t last = set->getLastGID();
            if (last == 0 || gid <= last) found = set;
        }
        return found;
    }
    return nullptr;
}
} // namespace

bool TMXTiledMap::buildWithMapInfo(TMXMapInfo* info) {
    removeAllChildren();
    _mapSize = info->getMapSize();
    _tileSize = info->getTileSize();
    _mapOrientation = info->getOrientation();
    _objectGroups = info->getObjectGroups();
    _properties = info->getProperties();
    _tileProperties = info->getTileProperties();
    int z = 0;
    for (TMXLayerInfo* layerInfo : info->getLayers()) {
        TMXLayer* layer = TMXLayer::create(tilesetForLayer(layerInfo, info), layerInfo, info);
        if (!layer) return false;
        addChild(layer, z, z);
        ++z;
    }
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
    return true;
}

void TMXTiledMap::layerJoined(TMXLayer* layer) {
    // A child added is the last one when it is told of its parent.
    _layersSure = _layersSure && !getChildren().empty() && getChildren().back() == layer;
    _layerNames.add(layer->getLayerName());
    _layerSum += reinterpret_cast<uintptr_t>(layer);
}

void TMXTiledMap::layerLeft(TMXLayer* layer) {
    _layersSure = false;
    _layerNames.remove(layer->getLayerName());
    _layerSum -= reinterpret_cast<uintptr_t>(layer);
}

void TMXTiledMap::layerRenamed(const std::string& from, const std::string& to) {
    // A layer that names this map its parent without being among its
    // children (a parent set by hand) is not in the index: the next lookup
    // walks the layers.
    if (!_layerNames.contains(from)) {
        _layersSure = false;
        return;
    }
    _layerNames.remove(from);
    _layerNames.add(to);
}

void TMXTiledMap::indexLayers() const {
    _layerNames.clear();
    _layerSum = 0;
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TMXLayer*>(child)) {
            _layerNames.add(layer->getLayerName());
            _layerSum += reinterpret_cast<uintptr_t>(layer);
        }
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    if (!_layersSure || _layerNames.contains(layerName)) {
        size_t layers = 0;
        uintptr_t sum = 0;
        // A layer among the children that names another parent (set by
        // hand) tells another map of its renames: this map keeps walking,
        // and makes its index again each time.
        bool owned = true;
        for (Node* child : getChildren()) {
            auto* layer = dynamic_cast<TMXLayer*>(child);
            if (!layer) continue;
            if (layer->getLayerName() == layerName) return layer;
            ++layers;
            sum += reinterpret_cast<uintptr_t>(layer);
            owned = owned && layer->getParent() == this;
        }
        if (!owned || layers != _layerNames.size() || sum != _layerSum) indexLayers();
        _layersSure = owned;
    }
    if (!firstReportOfName("layer", _tmxFile, layerName)) return nullptr;
    // The first layers in the map's order.
    std::vector<const std::string*> first;
    for (Node* child : getChildren()) {
        if (first.size() == NameIndex::kListed) break;
        if (auto* layer = dynamic_cast<TMXLayer*>(child)) first.push_back(&layer->getLayerName());
    }
    std::string why;
    for (TMXObjectGroup* group : _objectGroups)
        if (group && group->getGroupName() == layerName)
            why = quotedName(layerName) + " is an object group: getObjectGroup reads it";
    log("tile map %shas no layer %s (%s)", _tmxFile.empty() ? "" : (quotedName(_tmxFile) + ' ').c_str(),
        quotedName(layerName).c_str(), _layerNames.hint(layerName, "its layers", "it has no layers", why, first).c_str());
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    for (TMXObjectGroup* group : _objectGroups)
        if (group->getGroupName() == groupName) return group;
    return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

Value TMXTiledMap::getPropertiesForGID(int GID) const {
    auto it = _tileProperties.find(GID);
    return it == _tileProperties.end() ? Value() : it->second;
}

bool TMXTiledMap::getPropertiesForGID(int GID, Value** value) {
    auto it = _tileProperties.find(GID);
    if (it == _tileProperties.end()) return false;
    if (value) *value = &it->second;
    return true;
}

} // namespace cocos2d
