/*
 * Implements the retaining array on a vector of Ref pointers: add, insert and replace retain each
 * object, and removals release it unless the caller passes false. Bad indexes and null objects
 * make a call do nothing. Lookups compare pointers, not contents.
 */
#include "deprecated/CCArray.h"
#include <algorithm>
#include <cstdlib>
#include <new>

namespace cocos2d {

__Array::~__Array() { removeAllObjects(); }

__Array* __Array::create() {
    __Array* a = new (std::nothrow) __Array();
    if (a) a->autorelease();
    return a;
}

__Array* __Array::createWithCapacity(ssize_t capacity) {
    __Array* a = create();
    if (a) a->initWithCapacity(capacity);
    return a;
}

__Array* __Array::createWithArray(__Array* otherArray) {
    __Array* a = create();
    if (a && otherArray) a->addObjectsFromArray(otherArray);
    return a;
}

// Empties the array first, releasing what it held, then only reserves room; count stays zero.
bool __Array::initWithCapacity(ssize_t capacity) {
    removeAllObjects();
    if (capacity > 0) data.reserve(size_t(capacity));
    return true;
}

ssize_t __Array::getIndexOfObject(Ref* object) const {
    auto it = std::find(data.begin(), data.end(), object);
    return it == data.end() ? CC_INVALID_INDEX : ssize_t(it - data.begin());
}

Ref* __Array::getObjectAtIndex(ssize_t index) const {
    if (index < 0 || index >= count()) return nullptr;
    return data[size_t(index)];
}

Ref* __Array::getRandomObject() const {
    if (data.empty()) return nullptr;
    // Picks by rand() modulo the size, so the choice follows the process-wide rand() seed.
    return data[size_t(rand()) % data.size()];
}

bool __Array::containsObject(Ref* object) const { return getIndexOfObject(object) != CC_INVALID_INDEX; }

// Compares pointer sequences: equal only with the same objects in the same order, not by content.
bool __Array::isEqualToArray(__Array* otherArray) const { return otherArray && data == otherArray->data; }

void __Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    data.push_back(object);
}

void __Array::addObjectsFromArray(__Array* otherArray) {
    // Adding an array to itself iterates a copy, since push_back on the vector being read would
    // invalidate its iterators; [a, b] becomes [a, b, a, b] with each object retained again.
    if (!otherArray || otherArray == this) {
        if (otherArray == this) {
            std::vector<Ref*> copy(data);
            for (Ref* o : copy) addObject(o);
        }
        return;
    }
    for (Ref* o : otherArray->data) addObject(o);
}

void __Array::insertObject(Ref* object, ssize_t index) {
    if (!object || index < 0 || index > count()) return;
    object->retain();
    data.insert(data.begin() + index, object);
}

void __Array::setObject(Ref* object, ssize_t index) { replaceObjectAtIndex(index, object); }

void __Array::removeLastObject(bool releaseObj) {
    if (data.empty()) return;
    Ref* o = data.back();
    data.pop_back();
    if (releaseObj) o->release();
}

void __Array::removeObject(Ref* object, bool releaseObj) {
    auto it = std::find(data.begin(), data.end(), object);
    if (it == data.end()) return;
    data.erase(it);
    if (releaseObj) object->release();
}

void __Array::removeObjectAtIndex(ssize_t index, bool releaseObj) {
    if (index < 0 || index >= count()) return;
    Ref* o = data[size_t(index)];
    data.erase(data.begin() + index);
    if (releaseObj) o->release();
}

// Iterates a copy because the other array may be this one; each entry removes only one first
// occurrence.
void __Array::removeObjectsInArray(__Array* otherArray) {
    if (!otherArray) return;
    std::vector<Ref*> others(otherArray->data);
    for (Ref* o : others) removeObject(o);
}

// Swaps the contents out first, so the array is already empty while the releases run.
void __Array::removeAllObjects() {
    std::vector<Ref*> old;
    old.swap(data);
    for (Ref* o : old) o->release();
}

void __Array::exchangeObject(Ref* object1, Ref* object2) {
    exchangeObjectAtIndex(getIndexOfObject(object1), getIndexOfObject(object2));
}

void __Array::exchangeObjectAtIndex(ssize_t index1, ssize_t index2) {
    if (index1 < 0 || index2 < 0 || index1 >= count() || index2 >= count()) return;
    std::swap(data[size_t(index1)], data[size_t(index2)]);
}

// Retaining before releasing keeps an object that replaces itself alive.
void __Array::replaceObjectAtIndex(ssize_t index, Ref* object, bool releaseObject) {
    if (!object || index < 0 || index >= count()) return;
    object->retain();
    Ref* old = data[size_t(index)];
    data[size_t(index)] = object;
    if (releaseObject) old->release();
}

void __Array::reverseObjects() { std::reverse(data.begin(), data.end()); }

} // namespace cocos2d
