// Image decoding. PNG goes through libpng's simplified reader (any PNG
// becomes RGBA or RGB), JPEG through libjpeg with its errors turned into a
// failed decode instead of the library's default exit(), and its scans
// weighed by a progress monitor so that a file repeating scans cannot keep
// the decoder busy for seconds. A file refused for what it is (its size, a
// JPEG's scans, colour space, sample precision or coding) says which.
#include "platform/CCImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace cocos2d {

void Image::clear() {
    _width = _height = _bytesPerPixel = 0;
    _fileType = Format::UNKNOWN;
    _data.clear();
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    _refusal.clear();
    _filePath = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return initWithImageData(bytes.data(), bytes.size());
}

bool Image::initWithImageData(const unsigned char* data, size_t size) {
    clear();
    _refusal.clear();
    if (!data || size < 8) return false;
    static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    bool ok = false;
    if (std::memcmp(data, pngSig, 8) == 0) {
        ok = decodePNG(data, size);
        if (ok) _fileType = Format::PNG;
    } else if (data[0] == 0xFF && data[1] == 0xD8) {
        ok = decodeJPEG(data, size);
        if (ok) _fileType = Format::JPG;
    }
    if (!ok) clear();
    return ok;
}

bool Image::initWithRawData(const unsigned char* data, int width, int height, int bytesPerPixel) {
    clear();
    _refusal.clear();
    if (!data || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        long(width) * long(height) > MAX_PIXELS || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    _width = width;
    _height = height;
    _bytesPerPixel = bytesPerPixel;
    _data.assign(data, data + size_t(width) * size_t(height) * size_t(bytesPerPixel));
    return true;
}

bool Image::sizeAllowed(unsigned long width, unsigned long height) {
    if (width == 0 || height == 0) return false;
    if (width <= unsigned(MAX_SIDE) && height <= unsigned(MAX_SIDE) && width * height <= unsigned(MAX_PIXELS))
        return true;
    char why[160];
    std::snprintf(why, sizeof why, "%lu x %lu pixels; images of at most %d a side and %ld pixels in all are read",
                  width, height, MAX_SIDE, MAX_PIXELS);
    _refusal = why;
    return false;
}

bool Image::decodePNG(const unsigned char* data, size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    if (!sizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    _data.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, _data.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    _width = int(image.width);
    _height = int(image.height);
    _bytesPerPixel = alpha ? 4 : 3;
    return true;
}

namespace {
struct JpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char refusal[160];  // what was refused, when the decode ends for a bound
};

void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Ends the decode as a failed one, saying why.
template <class... Args>
void jpegRefuse(j_common_ptr cinfo, const char* format, Args... args) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(err->refusal, sizeof err->refusal, format, args...);
    jpegErrorExit(cinfo);
}

// Counts the work of a JPEG's scans as they start: each scan is a pass over
// every block of the components it names, however few bytes it holds, so a
// file that repeats a near-empty scan costs time without size. Past the
// bounds the decode ends as a failed one.
struct JpegScanBudget {
    jpeg_progress_mgr pub;  // first: libjpeg holds a pointer to it
    int scan = 0;
    double blocks = 0;  // block passes of the scans seen so far
};

// libjpeg calls it before every piece of input it reads (a marker, an MCU
// row), so a scan is counted before its first row is decoded.
void jpegScanBound(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* budget = reinterpret_cast<JpegScanBudget*>(cinfo->progress);
    if (d->input_scan_number == budget->scan) return;
    budget->scan = d->input_scan_number;
    if (budget->scan > Image::MAX_JPEG_SCANS) jpegRefuse(cinfo, "a JPEG of more than %d scans", Image::MAX_JPEG_SCANS);
    double image = 0, scan = 0;
    for (int c = 0; c < d->num_components; ++c)
        image += double(d->comp_info[c].width_in_blocks) * double(d->comp_info[c].height_in_blocks);
    for (int c = 0; c < d->comps_in_scan && c < MAX_COMPS_IN_SCAN; ++c)
        if (d->cur_comp_info[c])
            scan += double(d->cur_comp_info[c]->width_in_blocks) * double(d->cur_comp_info[c]->height_in_blocks);
    budget->blocks += scan;
    if (budget->blocks > image * Image::MAX_JPEG_PASSES)
        jpegRefuse(cinfo, "a JPEG whose scans pass over the image more than %d times", Image::MAX_JPEG_PASSES);
}

void jpegSilence(j_common_ptr) {}

// The colour spaces the decoder turns into RGB.
bool jpegColourRead(J_COLOR_SPACE space) {
    return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB;
}

// The library's errors that mean a JPEG of a kind this decoder does not
// read, rather than a broken one, named unless a bound was named already.
void nameHeaderRefusal(JpegError* err) {
    if (err->refusal[0]) return;
    if (err->pub.msg_code == JERR_BAD_PRECISION)
        std::snprintf(err->refusal, sizeof err->refusal, "a JPEG of %d-bit samples; 8-bit samples are read",
                      err->pub.msg_parm.i[0]);
    else if (err->pub.msg_code == JERR_SOF_UNSUPPORTED)
        std::snprintf(err->refusal, sizeof err->refusal,
                      "a lossless or hierarchical JPEG; baseline and progressive JPEGs are read");
}

const char* jpegColourName(J_COLOR_SPACE space) {
    switch (space) {
    case JCS_CMYK: return "CMYK";
    case JCS_YCCK: return "YCCK";
    default: return nullptr;
    }
}
} // namespace

bool Image::decodeJPEG(const unsigned char* data, size_t size) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    err.refusal[0] = '\0';
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegErrorExit;
    err.pub.output_message = jpegSilence;
    JpegScanBudget progress;
    progress.pub = jpeg_progress_mgr{};
    progress.pub.progress_monitor = jpegScanBound;
    // Nothing with a destructor lives between setjmp and a longjmp here.
    if (setjmp(err.jump)) {
        nameHeaderRefusal(&err);
        _refusal = err.refusal;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress.pub;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !sizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!jpegColourRead(cinfo.jpeg_color_space)) {
        char why[160];
        if (const char* name = jpegColourName(cinfo.jpeg_color_space))
            std::snprintf(why, sizeof why, "a %s JPEG; grey, RGB and YCbCr JPEGs are read", name);
        else
            std::snprintf(why, sizeof why,
                          "a JPEG of %d components in no colour space it names; grey, RGB and YCbCr JPEGs are read",
                          cinfo.num_components);
        _refusal = why;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * 3;
    _data.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = _data.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    _width = int(cinfo.output_width);
    _height = int(cinfo.output_height);
    _bytesPerPixel = 3;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace cocos2d
