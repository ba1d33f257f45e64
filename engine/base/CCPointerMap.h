#pragma once
// Maps from object addresses to small plain values, for lookups by target
// or by field address made once per scheduled object: open addressing with
// linear probing in one flat array kept at most half full, so a lookup
// touches one cache line where a node-based hash table touches a bucket
// and a node, and an entry costs no allocation of its own. Null keys are
// not stored; a value found stays where it is until the next set or erase.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cocos2d {

template <class V>
class AddressMap {
public:
    V* find(const void* key) {
        if (_count == 0 || !key) return nullptr;
        for (size_t i = slotOf(key);; i = (i + 1) & _mask) {
            Slot& s = _slots[i];
            if (s.key == key) return &s.value;
            if (!s.key) return nullptr;
        }
    }
    const V* find(const void* key) const { return const_cast<AddressMap*>(this)->find(key); }
    bool contains(const void* key) const { return find(key) != nullptr; }

    // Sets the value of key, adding it when absent.
    void set(const void* key, const V& value) {
        if (!key) return;
        if ((_count + 1) * 2 > _slots.size()) grow();
        for (size_t i = slotOf(key);; i = (i + 1) & _mask) {
            Slot& s = _slots[i];
            if (s.key == key) {
                s.value = value;
                return;
            }
            if (!s.key) {
                s.key = key;
                s.value = value;
                ++_count;
                return;
            }
        }
    }

    // Removes key; the entries after it in its run move back so that no
    // lookup needs a tombstone.
    void erase(const void* key) {
        if (_count == 0 || !key) return;
        size_t i = slotOf(key);
        for (;; i = (i + 1) & _mask) {
            if (_slots[i].key == key) break;
            if (!_slots[i].key) return;
        }
        for (size_t j = i;;) {
            j = (j + 1) & _mask;
            if (!_slots[j].key) break;
            size_t home = slotOf(_slots[j].key);
            // The entry at j may fill the hole at i when its home is not
            // cyclically within (i, j].
            bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (stays) continue;
            _slots[i] = _slots[j];
            i = j;
        }
        _slots[i] = Slot();
        --_count;
    }

    size_t size() const { return _count; }
    void clear() {
        _slots.clear();
        _mask = 0;
        _count = 0;
    }
    // f(key, value) for every entry, in no particular order; f must not
    // change the map.
    template <class F>
    void forEach(F&& f) const {
        for (const Slot& s : _slots)
            if (s.key) f(s.key, s.value);
    }

private:
    struct Slot {
        const void* key = nullptr;
        V value = V();
    };

    size_t slotOf(const void* key) const {
        // Addresses share their low bits and cluster: mix them first.
        uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(key));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return size_t(x) & _mask;
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(_slots);
        _slots.assign(old.empty() ? 16 : old.size() * 2, Slot());
        _mask = _slots.size() - 1;
        _count = 0;
        for (const Slot& s : old)
            if (s.key) set(s.key, s.value);
    }

    std::vector<Slot> _slots;
    size_t _mask = 0;
    size_t _count = 0;
};

// Addresses to pointers; a null value reads as absent.
template <class T>
class PointerMap {
public:
    T* find(const void* key) const {
        T* const* v = _map.find(key);
        return v ? *v : nullptr;
    }
    bool contains(const void* key) const { return find(key) != nullptr; }
    void set(const void* key, T* value) { _map.set(key, value); }
    void erase(const void* key) { _map.erase(key); }
    size_t size() const { return _map.size(); }
    void clear() { _map.clear(); }

private:
    AddressMap<T*> _map;
};

} // namespace cocos2d
