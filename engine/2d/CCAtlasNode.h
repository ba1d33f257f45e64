#pragma once
// A node drawn as quads of a texture atlas: items of a fixed size taken from
// one texture (the tile file), as many as it was made for.
#include <vector>

#include "base/lv_core_forward.h"
#include "base/ccTypes.h"
#include "2d/CCNode.h"

namespace cocos2d {

class AtlasNode : public Node {
public:
    // Null when the tile file cannot be found.
    static AtlasNode* create(const std::string& filename, int tileWidth, int tileHeight, int itemsToRender);

    AtlasNode() {}
    ~AtlasNode() override;

    bool initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);
    // Subclasses lay their quads out here.
    virtual void updateAtlasValues() {}
    // Draws the first quads-to-draw of the laid-out quads with the texture.
    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

    // Texture (retained) and blend function.
    virtual Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    virtual void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // The atlas of quads (retained; null before initialisation).
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    virtual ssize_t getQuadsToDraw() const { return _quadsToDraw; }
    virtual void setQuadsToDraw(ssize_t value) { _quadsToDraw = value; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }

protected:
    Texture2D* _texture{nullptr};
    TextureAtlas* _textureAtlas{nullptr};
    BlendFunc _blendFunc{BlendFunc::ALPHA_PREMULTIPLIED};
    ssize_t _quadsToDraw{0};
    int _itemWidth{0};
    int _itemHeight{0};
    // The item quads in the node's space, white (the colour is the node's).
    std::vector<V3F_C4B_T2F_Quad> _quads;
    // A quad of the item with this index of the texture's grid at a box;
    // false for an index outside the grid.
    bool itemQuad(long index, const Rect& box, V3F_C4B_T2F_Quad* quad) const;
};

} // namespace cocos2d
