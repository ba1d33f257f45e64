#pragma once
// Weak links between studio objects: a holder's link to an object it cannot
// own reads null once that object has gone. Relies on nothing but the
// standard library; the link targets keep a WeakLinkTargets each.
#include <cstddef>
#include <vector>

namespace cocostudio {

// A link back to an object that cannot be owned (it owns the holder, or a
// script points it anywhere): the target clears every such link to itself
// when it dies, so the holder reads null rather than freed memory. A bone's
// tween, display manager, skins and collider detectors name their bone this
// way; a timeline frame its timeline; a timeline its action.
class WeakLinkBase {
protected:
    friend class WeakLinkTargets;
    void* _target = nullptr;
};

// Kept by a link target: the links that name it.
class WeakLinkTargets {
public:
    WeakLinkTargets() = default;
    WeakLinkTargets(const WeakLinkTargets&) = delete;
    WeakLinkTargets& operator=(const WeakLinkTargets&) = delete;
    ~WeakLinkTargets() { clear(); }
    void add(WeakLinkBase* link) { _links.push_back(link); }
    void remove(WeakLinkBase* link) {
        for (size_t i = 0; i < _links.size(); ++i)
            if (_links[i] == link) {
                _links[i] = _links.back();
                _links.pop_back();
                return;
            }
    }
    // Every link reads null from now on (the target is going).
    void clear() {
        for (WeakLinkBase* link : _links) link->_target = nullptr;
        _links.clear();
    }

private:
    std::vector<WeakLinkBase*> _links;
};

// T gives its WeakLinkTargets through weakLinkTargets().
template <class T>
class WeakLink : private WeakLinkBase {
public:
    WeakLink() = default;
    WeakLink(const WeakLink&) = delete;
    WeakLink& operator=(const WeakLink&) = delete;
    ~WeakLink() { reset(nullptr); }
    WeakLink& operator=(T* target) {
        reset(target);
        return *this;
    }
    void reset(T* target) {
        if (target == get()) return;
        if (T* old = get()) old->weakLinkTargets().remove(this);
        _target = target;
        if (target) target->weakLinkTargets().add(this);
    }
    T* get() const { return static_cast<T*>(_target); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
};

} // namespace cocostudio
