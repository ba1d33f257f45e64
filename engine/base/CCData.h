#pragma once
// An owned byte buffer.
#include <cstddef>
#include <sys/types.h>

namespace cocos2d {

class Data {
public:
    static const Data Null;

    Data();
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return _bytes; }
    ssize_t getSize() const { return _size; }
    // Copies size bytes.
    void copy(const unsigned char* bytes, const ssize_t size);
    // Takes ownership of a malloc'd buffer.
    void fastSet(unsigned char* bytes, const ssize_t size);
    // Gives up ownership of the buffer (the caller frees it with free()).
    unsigned char* takeBuffer(ssize_t* size = nullptr);
    void clear();
    bool isNull() const { return _bytes == nullptr || _size == 0; }

private:
    unsigned char* _bytes;
    ssize_t _size;
};

} // namespace cocos2d
