/*
 * Defines byte and float colour types with conversions and equality across types, GL blend factor
 * pairs, an accelerometer sample, interleaved vertex and quad layouts, and the font settings a
 * label reads.
 */
#pragma once
// Colour, blending, vertex and font value types.
#include <cstdint>
#include <string>
#include "base/CCRef.h"
#include "platform/CCPlatformMacros.h"
#include "math/CCIntConversion.h"
#include "math/CCMath.h"

namespace cocos2d {

// Forward declarations let Color3B declare conversions and comparisons whose bodies follow once
// all three types are complete.
struct Color4B;
struct Color4F;

// RGB colour, one byte per channel.
struct Color3B {
    uint8_t r = 0, g = 0, b = 0;
    Color3B() {}
    Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
    // Drops alpha.
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    bool operator==(const Color4B& o) const;
    bool operator==(const Color4F& o) const;
    bool equals(const Color3B& o) const { return *this == o; }

    static const Color3B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

// RGBA colour, one byte per channel.
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Color4B() {}
    Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Alpha defaults to 255, which is opaque.
    explicit Color4B(const Color3B& c, uint8_t aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
    explicit Color4B(const Color4F& c);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    // Equal only when this colour is opaque, so (10,20,30,128) differs from Color3B(10,20,30).
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b && a == 255; }
    bool operator==(const Color4F& o) const;

    static const Color4B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

// RGBA colour, floats from 0 to 1.
struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    Color4F() {}
    Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Each byte is divided by 255, so 255 becomes 1.0 and 0 becomes 0.0.
    explicit Color4F(const Color3B& c, float aa = 1.0f) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aa) {}
    explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }
    // Alpha must be exactly 1.0f. The rgb values are compared after conversion to bytes, so
    // different floats that map to the same byte compare equal.
    bool operator==(const Color3B& o) const { return a == 1.0f && Color3B(*this) == o; }
    // The bytes are converted to floats and compared exactly, so a float channel that is not a
    // multiple of 1/255 never matches.
    bool operator==(const Color4B& o) const { return *this == Color4F(o); }
    bool equals(const Color4F& o) const { return *this == o; }

    static const Color4F WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

inline Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
// A float channel outside 0..1 (a script's colour) gives the nearest byte.
inline uint8_t colorByte(float v) { return uint8_t(clampToRange(v * 255.0f, 0, 255, 0)); }
inline Color3B::Color3B(const Color4F& c) : r(colorByte(c.r)), g(colorByte(c.g)), b(colorByte(c.b)) {}
inline Color4B::Color4B(const Color4F& c) : r(colorByte(c.r)), g(colorByte(c.g)), b(colorByte(c.b)), a(colorByte(c.a)) {}
// Each mixed pair uses one rule. Color3B with Color4B needs alpha 255, Color3B with Color4F needs
// alpha 1.0f, and Color4B with Color4F compares as floats.
inline bool Color3B::operator==(const Color4B& o) const { return o == *this; }
inline bool Color3B::operator==(const Color4F& o) const { return o == *this; }
inline bool Color4B::operator==(const Color4F& o) const { return Color4F(*this) == o; }

// Function-style forms of the explicit constructors.
inline Color4F ccc4FFromccc3B(const Color3B& c) { return Color4F(c); }
inline Color4F ccc4FFromccc4B(const Color4B& c) { return Color4F(c); }
inline Color4B ccc4BFromccc4F(const Color4F& c) { return Color4B(c); }

// Source and destination factors of a GL blend (GL enumeration values).
struct BlendFunc {
    unsigned int src;
    unsigned int dst;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // Orders by src, then by dst, so a BlendFunc can serve as a key in ordered containers.
    bool operator<(const BlendFunc& o) const { return src < o.src || (src == o.src && dst < o.dst); }

    static const BlendFunc DISABLE;               // GL_ONE, GL_ZERO
    static const BlendFunc ALPHA_PREMULTIPLIED;   // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED; // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;              // GL_SRC_ALPHA, GL_ONE
};

// One accelerometer sample.
class Acceleration : public Ref {
public:
    // Deriving from Ref lets pointers to a sample live in a Vector, which retains them.
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
    Acceleration() {}
};

struct Tex2F {
    float u = 0, v = 0;
    Tex2F() {}
    Tex2F(float uu, float vv) : u(uu), v(vv) {}
};

// The field order sets the byte layout of each interleaved vertex.
struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V2F_C4F_T2F {
    Vec2 vertices;
    Color4F colors;
    Tex2F texCoords;
};

struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V2F_C4B_T2F_Triangle {
    V2F_C4B_T2F a, b, c;
};

// The corners run bl, br, tl, tr here, but tl, bl, tr, br in the 3D quad, so corner indexing must
// match the type.
struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl, bl, tr, br;
};

// Explicit values keep the numbering 0 to 2 fixed for code that stores or compares the integers.
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };
enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };

struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0.0f;
    float _shadowOpacity = 0.0f;
};

struct FontStroke {
    // Off by default, with an opaque black colour and a size of zero.
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B(0, 0, 0);
    uint8_t _strokeAlpha = 255;
    float _strokeSize = 0.0f;
};

// Everything a label needs to render a text.
struct FontDefinition {
    std::string _fontName;
    int _fontSize = 0;
    TextHAlignment _alignment = TextHAlignment::CENTER;
    TextVAlignment _vertAlignment = TextVAlignment::TOP;
    Size _dimensions;
    Color3B _fontFillColor = Color3B(255, 255, 255);
    uint8_t _fontAlpha = 255;
    FontShadow _shadow;
    FontStroke _stroke;
    bool _enableWrap = true;
};

} // namespace cocos2d
