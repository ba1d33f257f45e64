#pragma once
// Files made to cost a reader time rather than memory, shared by the reader
// tests, the reader fuzz and the benchmarks: a progressive JPEG whose last
// scan is repeated many times (each copy a few bytes, each a pass over the
// whole image), and a TMX map with many tilesets over a large layer; and
// JPEGs of kinds the image reader refuses (CMYK, 12-bit samples, lossless,
// too large). Made with libjpeg's encoder and plain text, so nothing here is
// a fixture file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace lvhostile {

// A flat grey `width` x `height` JPEG, progressive when asked (libjpeg's simple
// progression: ten scans for colour, six for grey), or a CMYK one.
inline std::string jpeg(int width, int height, bool progressive, bool colour = true, bool cmyk = false) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = cmyk ? 4 : colour ? 3 : 1;
    cinfo.in_color_space = cmyk ? JCS_CMYK : colour ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(width) * size_t(cinfo.input_components), 128);
    for (int y = 0; y < height; ++y) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

// A CMYK JPEG (as print tools write them, with Adobe's marker).
inline std::string cmykJpeg(int width, int height) { return jpeg(width, height, false, true, true); }

// Offset of the start-of-frame marker (baseline or progressive), or npos.
inline size_t frameHeader(const std::string& jpg) {
    for (size_t i = 2; i + 9 < jpg.size(); ++i)
        if (uint8_t(jpg[i]) == 0xFF && (uint8_t(jpg[i + 1]) == 0xC0 || uint8_t(jpg[i + 1]) == 0xC2)) return i;
    return std::string::npos;
}

// The JPEG with its frame header changed: its start-of-frame marker
// (0xC3: lossless), its sample precision, or the size it claims.
inline std::string withFrame(std::string jpg, int marker, int precision, int width = 0, int height = 0) {
    size_t at = frameHeader(jpg);
    if (at == std::string::npos) return jpg;
    if (marker) jpg[at + 1] = char(marker);
    if (precision) jpg[at + 4] = char(precision);
    if (height) {
        jpg[at + 5] = char(height >> 8);
        jpg[at + 6] = char(height & 0xFF);
    }
    if (width) {
        jpg[at + 7] = char(width >> 8);
        jpg[at + 8] = char(width & 0xFF);
    }
    return jpg;
}

// Offset of the last start-of-scan marker, or npos.
inline size_t lastScan(const std::string& jpg) {
    for (size_t i = jpg.size() >= 2 ? jpg.size() - 2 : 0; i-- > 0;)
        if (uint8_t(jpg[i]) == 0xFF && uint8_t(jpg[i + 1]) == 0xDA) return i;
    return std::string::npos;
}

// A progressive JPEG whose last scan (a refinement that finds nothing left
// to refine) follows itself `copies` times before the end of the image.
inline std::string manyScanJpeg(int width, int height, int copies) {
    std::string jpg = jpeg(width, height, true);
    size_t scan = lastScan(jpg);
    size_t end = jpg.size() - 2;  // the end-of-image marker
    if (scan == std::string::npos) return jpg;
    std::string repeated = jpg.substr(scan, end - scan);
    std::string out = jpg.substr(0, end);
    out.reserve(out.size() + repeated.size() * size_t(copies) + 2);
    for (int i = 0; i < copies; ++i) out += repeated;
    out += jpg.substr(end);
    return out;
}

// A `side` x `side` orthogonal map of 8-pixel tiles with `tilesets`
// tilesets of four tiles each (a 16x16 image, first GIDs 1, 5, 9, ...) and
// one CSV layer whose tiles walk through all of their GIDs and a few past
// the last.
inline std::string manyTilesetMap(int tilesets, int side) {
    std::string s = "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"" +
                    std::to_string(side) + "\" height=\"" + std::to_string(side) +
                    "\" tilewidth=\"8\" tileheight=\"8\">\n";
    for (int t = 0; t < tilesets; ++t) {
        s += " <tileset firstgid=\"" + std::to_string(1 + 4 * t) + "\" name=\"t" + std::to_string(t) +
             "\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\" width=\"16\" height=\"16\"/></tileset>\n";
    }
    s += " <layer name=\"ground\" width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) +
         "\"><data encoding=\"csv\">\n";
    const uint64_t gids = uint64_t(tilesets) * 4 + 8;
    const uint64_t count = uint64_t(side) * uint64_t(side);
    for (uint64_t i = 0; i < count; ++i) {
        s += std::to_string((i * 7919) % (gids + 1));
        s += i + 1 < count ? "," : "\n";
    }
    s += "</data></layer>\n</map>\n";
    return s;
}

} // namespace lvhostile
