/*
 * Holds pointers to engine objects in a std::vector and keeps one retain for each stored slot: the
 * adding paths (pushBack, insert, replace, copy construction) retain, and the removing paths
 * release. Duplicates are therefore counted once per occurrence. Copies retain every element
 * again, moves hand the references over without touching counts, and the destructor releases
 * everything through clear(). Adding methods refuse null pointers, index-taking mutators quietly
 * ignore indexes out of range, and at() throws std::out_of_range.
 */
#pragma once
// A vector of engine objects that retains what it holds.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <sys/types.h>
#include <type_traits>
#include <vector>
#include "base/CCRef.h"
#include "platform/CCPlatformMacros.h"

namespace cocos2d {

template <class T>
class Vector {
    // Each element must also have retain() and release(), since every add and remove calls them.
    static_assert(std::is_pointer<T>::value, "Vector holds pointers to engine objects");

public:
    typedef typename std::vector<T>::iterator iterator;
    typedef typename std::vector<T>::const_iterator const_iterator;
    typedef typename std::vector<T>::reverse_iterator reverse_iterator;
    typedef typename std::vector<T>::const_reverse_iterator const_reverse_iterator;

    Vector() {}
    // Only reserves room and holds no elements; a capacity of zero or less reserves nothing.
    explicit Vector(ssize_t capacity) { reserve(capacity); }
    // Goes through pushBack, so null entries are skipped and each kept entry is retained once.
    Vector(std::initializer_list<T> list) { for (T obj : list) pushBack(obj); }
    // The copied pointers share the objects, so each one gets a second retain that belongs to this
    // vector.
    Vector(const Vector& other) : _data(other._data) { addRefForAllObjects(); }
    // A moved-from std::vector is left empty, so the references pass to this vector and the
    // source's destructor releases nothing.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) {}
    ~Vector() { clear(); }

    // Copy-and-swap: the temporary retains other's elements, the swap installs them, and the
    // temporary's destructor releases the old ones.
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);
            swapData(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    // A negative or zero request is ignored rather than converted to a huge size_t.
    void reserve(ssize_t n) { if (n > 0) _data.reserve(size_t(n)); }
    ssize_t capacity() const { return ssize_t(_data.capacity()); }
    ssize_t size() const { return ssize_t(_data.size()); }
    bool empty() const { return _data.empty(); }
    ssize_t max_size() const { return ssize_t(_data.max_size()); }

    // Index of the first occurrence, or -1.
    ssize_t getIndex(T object) const {
        // Compares pointers, not object contents, and reports the first of any duplicates.
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : ssize_t(it - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }

    // A negative index becomes a huge size_t, so std::vector::at throws for it as well as for an
    // index at or past size().
    T at(ssize_t index) const { return _data.at(size_t(index)); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    // Picks the element at rand() % size; for example, size 3 with rand() giving 7 returns index
    // 1. An empty vector returns nullptr.
    T getRandomObject() const { return _data.empty() ? nullptr : _data[size_t(rand()) % _data.size()]; }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    // True only for the same pointers in the same order.
    bool equals(const Vector& other) const { return _data == other._data; }

    void pushBack(T object) {
        if (!object) return;
        _data.push_back(object);
        object->retain();
    }
    void pushBack(const Vector& other) {
        for (T obj : other._data) pushBack(obj);
    }
    // An index equal to size() is accepted and appends.
    void insert(ssize_t index, T object) {
        if (!object || index < 0 || index > size()) return;
        _data.insert(_data.begin() + index, object);
        object->retain();
    }

    void popBack() {
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        // Released only after removal, so an object destroyed by this release is no longer
        // reachable from the vector.
        last->release();
    }
    // Removes the first (or every) occurrence of object.
    void eraseObject(T object, bool removeAll = false) {
        // Each matching slot is released separately, so an object pushed twice loses both
        // references.
        if (removeAll) {
            for (auto it = _data.begin(); it != _data.end();) {
                if (*it == object) {
                    it = _data.erase(it);
                    object->release();
                } else {
                    ++it;
                }
            }
        } else {
            auto it = std::find(_data.begin(), _data.end(), object);
            if (it != _data.end()) {
                _data.erase(it);
                object->release();
            }
        }
    }
    iterator erase(iterator position) {
        T obj = *position;
        iterator next = _data.erase(position);
        obj->release();
        return next;
    }
    iterator erase(iterator first, iterator last) {
        // The pointers are saved first because erase shifts later elements over the range; the
        // releases run once the vector is consistent again.
        std::vector<T> gone(first, last);
        iterator next = _data.erase(first, last);
        for (T obj : gone) obj->release();
        return next;
    }
    iterator erase(ssize_t index) {
        // An out-of-range index returns end() and changes nothing.
        if (index < 0 || index >= size()) return _data.end();
        return erase(_data.begin() + index);
    }
    void clear() {
        // Swapping the contents out first means the vector is already empty while the releases
        // run, including any destructors they trigger.
        std::vector<T> old;
        old.swap(_data);
        for (T obj : old) obj->release();
    }

    // Uses the first occurrence of each pointer and does nothing if either is absent. Reference
    // counts are unchanged.
    void swap(T a, T b) {
        ssize_t i = getIndex(a), j = getIndex(b);
        if (i >= 0 && j >= 0) std::swap(_data[size_t(i)], _data[size_t(j)]);
    }
    void swap(ssize_t i, ssize_t j) {
        if (i >= 0 && j >= 0 && i < size() && j < size()) std::swap(_data[size_t(i)], _data[size_t(j)]);
    }
    void replace(ssize_t index, T object) {
        if (!object || index < 0 || index >= size()) return;
        // The new object is retained before the old one is released, so replacing a slot with the
        // object already in it never drops that object's count to zero in between.
        object->retain();
        T old = _data[size_t(index)];
        _data[size_t(index)] = object;
        old->release();
    }
    // Reordering does not touch reference counts.
    void reverse() { std::reverse(_data.begin(), _data.end()); }
    void shrinkToFit() { _data.shrink_to_fit(); }

private:
    void addRefForAllObjects() { for (T obj : _data) obj->retain(); }
    void swapData(Vector& other) { _data.swap(other._data); }

    std::vector<T> _data;
};

} // namespace cocos2d
