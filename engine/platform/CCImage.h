#pragma once
// A decoded image: PNG through libpng, JPEG through libjpeg(-turbo), into
// 8-bit RGBA or RGB pixels. Decoding touches no engine state, so the texture
// cache's worker thread may decode while the main thread runs.
#include <string>
#include <vector>

#include "base/lv_core_forward.h"
#include "base/CCRef.h"

namespace cocos2d {

class Image : public Ref {
public:
    enum class Format { JPG, PNG, UNKNOWN };

    Image() {}
    ~Image() override {}

    // Reads and decodes a file (a full path); false leaves the image empty.
    bool initWithImageFile(const std::string& path);
    // Decodes bytes in memory; false leaves the image empty.
    bool initWithImageData(const unsigned char* data, size_t size);
    // Takes pixels already decoded: width x height x bytesPerPixel (3 or 4)
    // bytes, rows from the top; false leaves the image empty.
    bool initWithRawData(const unsigned char* data, int width, int height, int bytesPerPixel);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Bytes per pixel of the decoded data: 4 (RGBA) or 3 (RGB); 0 when empty.
    int getBytesPerPixel() const { return _bytesPerPixel; }
    bool hasAlpha() const { return _bytesPerPixel == 4; }
    Format getFileType() const { return _fileType; }
    const std::vector<unsigned char>& getData() const { return _data; }
    const std::string& getFilePath() const { return _filePath; }
    // What the last decode refused, when the data was a PNG or JPEG it would
    // not read ("a JPEG of more than 100 scans", "a CMYK JPEG; ..."); empty
    // after a success and for data that is no PNG or JPEG it can read.
    const std::string& getRefusal() const { return _refusal; }
    void setFilePath(const std::string& path) { _filePath = path; }

    // Images larger than this on either side, or in all, are refused (memory bound).
    static const int MAX_SIDE = 16384;
    static const long MAX_PIXELS = 1L << 24;
    // A JPEG of more scans, or whose scans together pass over its blocks more
    // times than this on average, is refused: encoders write one scan
    // (baseline) or about ten passing over the blocks five to six times
    // (progressive), and each pass costs time whatever the file's size.
    static const int MAX_JPEG_SCANS = 100;
    static const int MAX_JPEG_PASSES = 12;

protected:
    bool decodePNG(const unsigned char* data, size_t size);
    bool decodeJPEG(const unsigned char* data, size_t size);
    void clear();
    // Refuses an image of more pixels than the bounds (false), saying so.
    bool sizeAllowed(unsigned long width, unsigned long height);

    int _width{0};
    int _height{0};
    int _bytesPerPixel{0};
    Format _fileType{Format::UNKNOWN};
    std::vector<unsigned char> _data;
    std::string _filePath;
    std::string _refusal;
};

} // namespace cocos2d
