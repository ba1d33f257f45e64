#pragma once
// A tile map: the node built from a TMX map (a file or its text), with one
// TMXLayer child per layer, its object groups and properties.
#include <cstdint>

#include "base/lv_core_forward.h"
#include "base/CCValue.h"
#include "base/lv_near_names.h"
#include "2d/CCTMXObjectGroup.h"
#include "2d/CCNode.h"

namespace cocos2d {

class TMXTiledMap : public Node {
public:
    // Null when the map cannot be read or is malformed.
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXTiledMap() {}
    ~TMXTiledMap() override;
    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

    // The layer or object group of that name; null when there is none (a
    // layer is then logged once per map file and name, with the map's layers).
    TMXLayer* getLayer(const std::string& layerName) const;
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    // The map property of that name; an empty Value when there is none.
    Value getProperty(const std::string& propertyName) const;
    // The properties of a tile id (a map), or an empty Value.
    Value getPropertiesForGID(int GID) const;
    // Points *value at the properties of a tile id; false when it has none.
    bool getPropertiesForGID(int GID, Value** value);

    virtual int getMapOrientation() const { return _mapOrientation; }
    virtual void setMapOrientation(int value) { _mapOrientation = value; }
    virtual const Size& getMapSize() const { return _mapSize; }
    virtual void setMapSize(const Size& value) { _mapSize = value; }
    virtual const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    virtual void setObjectGroups(const Vector<TMXObjectGroup*>& value) { _objectGroups = value; }
    virtual const ValueMap& getProperties() const { return _properties; }
    virtual void setProperties(const ValueMap& value) { _properties = value; }
    virtual const Size& getTileSize() const { return _tileSize; }
    virtual void setTileSize(const Size& value) { _tileSize = value; }

    // Called by a layer as it joins the map, leaves it or changes its name.
    void layerJoined(TMXLayer* layer);
    void layerLeft(TMXLayer* layer);
    void layerRenamed(const std::string& from, const std::string& to);

protected:
    bool buildWithMapInfo(TMXMapInfo* mapInfo);

    int _mapOrientation{0};
    Size _mapSize;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    Size _tileSize;
    ValueMapIntKey _tileProperties;
    // The file the map was read from ("" for a map made from its text).
    std::string _tmxFile;
    // Its layers' names, for the lines about a layer it lacks: kept up to
    // date by its layers as they join it, leave it or are renamed, so no
    // line needs a walk of its layers to make it. `_layerSum` adds up the
    // addresses of the layers whose names it holds: getLayer, whose walk
    // meets each layer, makes the index again should a layer have come or
    // gone another way (a script that sets a layer's parent by hand).
    // `_layersSure`: no layer has left since that walk, and every one that
    // joined was added as a child, and every layer among the children names
    // this map its parent (so hears of its renames): the index then holds
    // exactly the names of the layers, and a name it lacks is a miss without
    // the walk.
    mutable NameIndex _layerNames{true};
    mutable uintptr_t _layerSum = 0;
    mutable bool _layersSure = true;
    void indexLayers() const;
};

} // namespace cocos2d
