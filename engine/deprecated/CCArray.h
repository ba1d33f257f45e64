/*
 * Declares the older retaining array: a Ref that owns one retain on each element of a public
 * vector, made only through the create functions since the constructor is protected, plus a macro
 * for walking it.
 */
#pragma once
// A retaining array of engine objects (older API).
#include <sys/types.h>
#include <vector>
#include "base/CCRef.h"

namespace cocos2d {

class __Array : public Ref {
public:
    ~__Array() override;

    static __Array* create();
    static __Array* createWithCapacity(ssize_t capacity);
    static __Array* createWithArray(__Array* otherArray);

    bool init() { return true; }
    bool initWithCapacity(ssize_t capacity);

    ssize_t count() const { return ssize_t(data.size()); }
    ssize_t capacity() const { return ssize_t(data.capacity()); }
    // Index of the object, or -1 (CC_INVALID_INDEX).
    ssize_t getIndexOfObject(Ref* object) const;
    // Null for an index out of range.
    Ref* getObjectAtIndex(ssize_t index) const;
    Ref* getLastObject() const { return data.empty() ? nullptr : data.back(); }
    Ref* getRandomObject() const;
    bool containsObject(Ref* object) const;
    bool isEqualToArray(__Array* otherArray) const;

    void addObject(Ref* object);
    void addObjectsFromArray(__Array* otherArray);
    void insertObject(Ref* object, ssize_t index);
    void setObject(Ref* object, ssize_t index);
    void removeLastObject(bool releaseObj = true);
    // Removes the first occurrence.
    void removeObject(Ref* object, bool releaseObj = true);
    void removeObjectAtIndex(ssize_t index, bool releaseObj = true);
    void removeObjectsInArray(__Array* otherArray);
    void removeAllObjects();
    // The fast variants only forward, so they keep element order and release like the plain calls.
    void fastRemoveObject(Ref* object) { removeObject(object); }
    void fastRemoveObjectAtIndex(ssize_t index) { removeObjectAtIndex(index); }
    void exchangeObject(Ref* object1, Ref* object2);
    void exchangeObjectAtIndex(ssize_t index1, ssize_t index2);
    void replaceObjectAtIndex(ssize_t index, Ref* object, bool releaseObject = true);
    void reverseObjects();
    // shrink_to_fit is a nonbinding request; capacity() may stay the same.
    void reduceMemoryFootprint() { data.shrink_to_fit(); }

    std::vector<Ref*>::iterator begin() { return data.begin(); }
    std::vector<Ref*>::iterator end() { return data.end(); }

    // Writes straight to this vector skip the retains and releases the methods do.
    std::vector<Ref*> data;

protected:
    __Array() {}
};

#define CC_INVALID_INDEX (-1)
// Skips a null or empty array; the assignment runs before each pass, and the || true keeps a null
// element from ending the loop.
#define CCARRAY_FOREACH(__array__, __object__)                                                          \
    if ((__array__) && (__array__)->count() > 0)                                                        \
        for (auto __it__ = (__array__)->data.begin();                                                   \
             __it__ != (__array__)->data.end() && (((__object__) = *__it__) != nullptr || true); ++__it__)

} // namespace cocos2d
