#pragma once
// The last step of every engine `create`: a newly made object whose init
// succeeded is handed out autoreleased; one whose init failed is deleted and
// the caller gets null (as it does when the allocation failed).
namespace cocos2d {

template <class T>
T* autoreleased_if(T* obj, bool ok) {
    if (!obj) return nullptr;
    if (!ok) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

} // namespace cocos2d
