/*
 * Implements the dictionary as two ordered maps, one for text keys and one for integer keys, so a
 * text key and an integer key never collide. Each stored object holds one retain that replacement,
 * removal, clearing or destruction releases.
 */
#include "deprecated/CCDictionary.h"
#include <new>
#include "deprecated/CCArray.h"
#include "deprecated/CCBool.h"
#include "deprecated/CCString.h"

namespace cocos2d {

__Dictionary* __Dictionary::create() {
    __Dictionary* d = new (std::nothrow) __Dictionary();
    if (d) d->autorelease();
    return d;
}

__Dictionary::~__Dictionary() { removeAllObjects(); }

__Array* __Dictionary::allKeys() {
    __Array* keys = __Array::create();
    // Text keys come first in sorted order, then integer keys in rising order, each wrapped in a
    // new autoreleased object.
    for (auto& kv : _strMap) keys->addObject(__String::create(kv.first));
    for (auto& kv : _intMap) keys->addObject(__Integer::create(int(kv.first)));
    return keys;
}

Ref* __Dictionary::objectForKey(const std::string& key) const {
    auto it = _strMap.find(key);
    return it == _strMap.end() ? nullptr : it->second;
}

Ref* __Dictionary::objectForKey(intptr_t key) const {
    auto it = _intMap.find(key);
    return it == _intMap.end() ? nullptr : it->second;
}

const __String* __Dictionary::valueForKey(const std::string& key) {
    __String* s = dynamic_cast<__String*>(objectForKey(key));
    // A missing key, or a value that is not a __String, gives a new empty string, never null.
    return s ? s : __String::create("");
}

template <class M, class K>
static void setIn(M& map, Ref* object, const K& key) {
    // A null object is ignored and any existing entry stays; the new object is retained before the
    // old is released, so storing the same object again keeps it alive.
    if (!object) return;
    object->retain();
    auto it = map.find(key);
    if (it != map.end()) {
        Ref* old = it->second;
        it->second = object;
        old->release();
    } else {
        map.emplace(key, object);
    }
}

template <class M, class K>
static void removeIn(M& map, const K& key) {
    auto it = map.find(key);
    if (it == map.end()) return;
    Ref* old = it->second;
    map.erase(it);
    old->release();
}

void __Dictionary::setObject(Ref* object, const std::string& key) { setIn(_strMap, object, key); }
void __Dictionary::setObject(Ref* object, intptr_t key) { setIn(_intMap, object, key); }
void __Dictionary::removeObjectForKey(const std::string& key) { removeIn(_strMap, key); }
void __Dictionary::removeObjectForKey(intptr_t key) { removeIn(_intMap, key); }

void __Dictionary::removeAllObjects() {
    std::map<std::string, Ref*> s;
    std::map<intptr_t, Ref*> i;
    s.swap(_strMap);
    i.swap(_intMap);
    for (auto& kv : s) kv.second->release();
    for (auto& kv : i) kv.second->release();
}

} // namespace cocos2d
