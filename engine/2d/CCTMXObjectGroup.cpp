/*
 * Looks up an object group's properties and objects by name. A missing property gives an empty
 * Value. getObject returns a copy of the first map-typed object whose "name" matches, or an empty
 * map.
 */
#include "2d/CCTMXObjectGroup.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

TMXObjectGroup::~TMXObjectGroup() {
}

Value TMXObjectGroup::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& object : _objects) {
        if (object.getType() != Value::Type::MAP) continue;
        const ValueMap& map = object.asValueMap();
        auto it = map.find("name");
        if (it != map.end() && it->second.asString() == objectName) return map;
    }
    return ValueMap();
}

} // namespace cocos2d
