#pragma once
// Small pieces the node kinds share when they make their quads: a quad of a
// box showing part of a texture, the colour of a node as drawn, and the
// texture of an image file.
#include <string>

#include "base/lv_core_forward.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"

namespace cocos2d {

class Image;

// A quad over a box of node space (y up) showing a rectangle of a texture
// given in pixels (y down); flips swap the texture coordinates.
V3F_C4B_T2F_Quad texturedQuad(const Rect& box, const Rect& texRect, const Texture2D* texture, const Color4B& color,
                              bool flipX = false, bool flipY = false);
// A colour at an opacity, premultiplied when the blend expects that (source
// factor one).
Color4B drawnColor(const Color3B& color, float opacity, const BlendFunc& blend);
// The texture of an image file through the director's texture cache (or a
// texture of its own without one); null when it cannot be read.
Texture2D* textureOfImageFile(const std::string& path);
// A texture of a decoded image (autoreleased), or null when it cannot be made.
Texture2D* autoreleasedTextureOf(Image* image);
// A one-pixel opaque white texture, for things drawn with no texture of
// their own.
Texture2D* whiteTexture();
// The engine's own particle image: a soft white disc (full at the centre,
// fading to nothing at the edge), made once; for emitters with no image.
Texture2D* defaultParticleTexture();

} // namespace cocos2d
