#pragma once
// Tile map descriptions and the TMX reader that fills them: the map (size,
// tile size, orientation, properties), its tilesets, layers (GIDs with their
// flip flags, from XML, CSV or base64 data, plain, zlib or gzip) and object
// groups. The XML goes through SAXParser (expat); compressed data through
// zlib. Every size a file gives is checked against the data before it is
// used: a file that does not hold together is refused as a whole.
#include <cstdint>
#include <string>
#include <vector>

#include "base/lv_core_forward.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/CCValue.h"
#include "math/CCGeometry.h"
#include "platform/CCSAXParser.h"
#include "2d/CCTMXObjectGroup.h"

namespace cocos2d {

// Map orientations.
enum {
    TMXOrientationOrtho = 0,
    TMXOrientationHex = 1,
    TMXOrientationIso = 2,
};

// The element whose properties the reader is filling.
enum {
    TMXPropertyNone = 0,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile,
};

// How the data of the layer being read is stored (bits).
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
    TMXLayerAttribCSV = 1 << 4,
};

class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() {}
    ~TMXTilesetInfo() override;
    // The rectangle of a tile in the tileset image (flags ignored); the
    // tileset's first GID gives the first rectangle.
    Rect getRectForGID(unsigned int gid);
    // The last GID the tileset holds: from its image when the reader knew
    // the image size, else from its tile count; 0 when neither is known.
    uint32_t getLastGID() const;

    std::string _name;
    uint32_t _firstGid{0};
    Size _tileSize;
    int _spacing{0};
    int _margin{0};
    int _tileCount{0};
    std::string _sourceImage;
    Size _imageSize;
};

class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo() {}
    ~TMXLayerInfo() override;
    virtual const ValueMap& getProperties() const { return _properties; }
    virtual void setProperties(ValueMap value) { _properties = std::move(value); }

    std::string _name;
    Size _layerSize;
    std::vector<uint32_t> _tiles;  // layerSize.width * layerSize.height GIDs with flags
    bool _visible{true};
    unsigned char _opacity{255};
    Vec2 _offset;

protected:
    ValueMap _properties;
};

class TMXMapInfo : public Ref, public SAXDelegator {
public:
    // Null when the file cannot be read or does not hold a valid map.
    static TMXMapInfo* create(const std::string& tmxFile);
    // The map in the text; resourcePath is where its images are looked up.
    static TMXMapInfo* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXMapInfo() {}
    ~TMXMapInfo() override;

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    // Parse into this description; false for a malformed map (what was
    // read before the fault is dropped).
    bool parseXMLFile(const std::string& xmlFilename);
    bool parseXMLString(const std::string& xmlString);

    // SAXDelegator
    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

    virtual const std::string& getCurrentString() const { return _currentString; }
    virtual void setCurrentString(const std::string& value) { _currentString = value; }
    virtual int getLayerAttribs() const { return _layerAttribs; }
    virtual void setLayerAttribs(int value) { _layerAttribs = value; }
    virtual const Vector<TMXLayerInfo*>& getLayers() const { return _layers; }
    virtual void setLayers(const Vector<TMXLayerInfo*>& value) { _layers = value; }
    virtual const Size& getMapSize() const { return _mapSize; }
    virtual void setMapSize(const Size& value) { _mapSize = value; }
    virtual const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    virtual void setObjectGroups(const Vector<TMXObjectGroup*>& value) { _objectGroups = value; }
    virtual int getOrientation() const { return _orientation; }
    virtual void setOrientation(int value) { _orientation = value; }
    virtual int getParentElement() const { return _parentElement; }
    virtual void setParentElement(int value) { _parentElement = value; }
    virtual int getParentGID() const { return _parentGID; }
    virtual void setParentGID(int value) { _parentGID = value; }
    virtual const ValueMap& getProperties() const { return _properties; }
    virtual void setProperties(const ValueMap& value) { _properties = value; }
    virtual bool isStoringCharacters() const { return _storingCharacters; }
    virtual void setStoringCharacters(bool value) { _storingCharacters = value; }
    virtual const std::string& getTMXFileName() const { return _tMXFileName; }
    virtual void setTMXFileName(const std::string& value) { _tMXFileName = value; }
    virtual const ValueMapIntKey& getTileProperties() const { return _tileProperties; }
    virtual void setTileProperties(const ValueMapIntKey& value) { _tileProperties = value; }
    virtual const Size& getTileSize() const { return _tileSize; }
    virtual void setTileSize(const Size& value) { _tileSize = value; }
    virtual const Vector<TMXTilesetInfo*>& getTilesets() const { return _tilesets; }
    virtual void setTilesets(const Vector<TMXTilesetInfo*>& value) { _tilesets = value; }
    const std::string& getResources() const { return _resources; }

    // Largest map a file may describe, in tiles (every layer holds this many GIDs).
    static constexpr double kMaxTiles = 4096.0 * 4096.0;

protected:
    void reset();
    bool parseText(const std::string& text);
    // Marks the map unreadable; the first reason given is the one logged.
    void fail(const std::string& why = std::string()) {
        if (!_failed) _failure = why;
        _failed = true;
    }
    bool finishData();
    void clampGIDs();

    std::string _currentString;
    int _layerAttribs{0};
    Vector<TMXLayerInfo*> _layers;
    Size _mapSize;
    Vector<TMXObjectGroup*> _objectGroups;
    int _orientation{0};
    int _parentElement{0};
    int _parentGID{0};
    ValueMap _properties;
    bool _storingCharacters{false};
    std::string _tMXFileName;
    std::string _resources;
    ValueMapIntKey _tileProperties;
    Size _tileSize;
    Vector<TMXTilesetInfo*> _tilesets;

    // Reader state of one parse.
    bool _failed{false};
    std::string _failure;  // why the map is not read, when known
    bool _sawMap{false};
    bool _inTileset{false};
    bool _inData{false};
    size_t _xmlTiles{0};  // <tile gid> elements of the current layer's data
};

} // namespace cocos2d
