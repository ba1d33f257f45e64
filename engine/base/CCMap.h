/*
 * Holds engine objects by key in an unordered_map and owns one reference to each stored value: it
 * retains on insert and copy, and releases on erase, clear and destruction. Moves hand the
 * references over without changing any count. Values must be pointers to types with retain and
 * release.
 */
#pragma once
// A map from keys to engine objects that retains its values.
#include <algorithm>
#include <sys/types.h>
#include <unordered_map>
#include <vector>
#include "base/CCRef.h"
#include "platform/CCPlatformMacros.h"

namespace cocos2d {

template <class K, class V>
class Map {
public:
    typedef std::unordered_map<K, V> RefMap;
    typedef typename RefMap::iterator iterator;
    typedef typename RefMap::const_iterator const_iterator;

    Map() {}
    Map(const Map& other) : _data(other._data) { for (auto& kv : _data) kv.second->retain(); }
    Map(Map&& other) noexcept : _data(std::move(other._data)) {}
    ~Map() { clear(); }
    Map& operator=(const Map& other) {
        if (this != &other) {
            // The copy retains the other map's values; after the swap it holds the old values and
            // releases them when destroyed.
            Map copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept {
        if (this != &other) {
            // Releases the current values first, since the incoming ones arrive without a retain.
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

    ssize_t size() const { return ssize_t(_data.size()); }
    bool empty() const { return _data.empty(); }
    void reserve(ssize_t n) { _data.reserve(size_t(n)); }

    std::vector<K> keys() const {
        std::vector<K> ks;
        for (auto& kv : _data) ks.push_back(kv.first);
        return ks;
    }
    std::vector<K> keys(V object) const {
        std::vector<K> ks;
        for (auto& kv : _data)
            if (kv.second == object) ks.push_back(kv.first);
        return ks;
    }

    // The value for key, or null.
    V at(const K& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return _data.find(key); }
    iterator find(const K& key) { return _data.find(key); }
    bool contains(const K& key) const { return _data.find(key) != _data.end(); }

    void insert(const K& key, V object) {
        if (!object) return;
        // Retaining before erasing keeps a re-insert of the same object under the same key alive:
        // a count of 1 held only here goes to 2, then back to 1, instead of 0.
        object->retain();
        erase(key);
        _data.emplace(key, object);
    }
    iterator erase(const_iterator position) {
        V obj = position->second;
        // Released only after leaving the table, so a destructor that reenters the map finds it
        // consistent.
        iterator next = _data.erase(position);
        obj->release();
        return next;
    }
    size_t erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        V obj = it->second;
        _data.erase(it);
        obj->release();
        return 1;
    }
    void erase(const std::vector<K>& keys) { for (const K& k : keys) erase(k); }
    void clear() {
        RefMap old;
        // Emptied first, so releases that reach back into this map see it empty.
        old.swap(_data);
        for (auto& kv : old) kv.second->release();
    }

private:
    RefMap _data;
};

} // namespace cocos2d
