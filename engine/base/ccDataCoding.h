#pragma once
// Base64 and zlib/gzip inflation for data embedded in files and protocols
// (tile layers, particle images, the WebSocket handshake).
#include <cstddef>
#include <string>
#include <vector>

namespace cocos2d {

// Standard base64 of the bytes, padded.
std::string base64Encode(const unsigned char* bytes, size_t n);

// Standard base64 decoded into *out (replaced). Whitespace is skipped and the
// padding is optional; false on any other character or on data after the
// padding.
bool base64Decode(const std::string& in, std::vector<unsigned char>* out);

// zlib or gzip data (either header) inflated into *out (replaced); false
// when it is not whole and well formed or inflates to more than `limit`
// bytes (a bomb stops there, never allocating past it).
bool inflateAtMost(const std::vector<unsigned char>& in, size_t limit, std::vector<unsigned char>* out);

} // namespace cocos2d
