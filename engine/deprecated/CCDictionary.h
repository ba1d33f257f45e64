#pragma once
// A retaining dictionary of engine objects keyed by text or integer (older API).
#include <cstdint>
#include <map>
#include <string>
#include "base/CCRef.h"

namespace cocos2d {

class __Array;
class __String;

class __Dictionary : public Ref {
public:
    static __Dictionary* create();
    ~__Dictionary() override;

    unsigned int count() const { return unsigned(_strMap.size() + _intMap.size()); }
    // The keys as __String objects (text keys) or __Integer objects (integer keys).
    __Array* allKeys();

    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(intptr_t key) const;
    const __String* valueForKey(const std::string& key);
    // Replaces (and releases) an object under the same key.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, intptr_t key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeAllObjects();

private:
    __Dictionary() {}
    std::map<std::string, Ref*> _strMap;
    std::map<intptr_t, Ref*> _intMap;
};

} // namespace cocos2d
