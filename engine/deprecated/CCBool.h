/*
 * Wraps one bool, int, float or double in a Ref so scalars can sit in the retaining containers;
 * each wrapper shares the template's value field and getter.
 */
#pragma once
// Scalar values held by engine objects (older API).
#include "base/CCRef.h"

namespace cocos2d {

template <class T>
class __ValueRef : public Ref {
public:
    explicit __ValueRef(T v) : _value(v) {}
    T getValue() const { return _value; }
    T _value;
};

class __Bool : public __ValueRef<bool> {
public:
    explicit __Bool(bool v) : __ValueRef<bool>(v) {}
    // Uses plain new, so a failed allocation throws instead of returning null; the result is
    // autoreleased.
    static __Bool* create(bool v) { auto* r = new __Bool(v); r->autorelease(); return r; }
};

class __Integer : public __ValueRef<int> {
public:
    explicit __Integer(int v) : __ValueRef<int>(v) {}
    static __Integer* create(int v) { auto* r = new __Integer(v); r->autorelease(); return r; }
};

class __Float : public __ValueRef<float> {
public:
    explicit __Float(float v) : __ValueRef<float>(v) {}
    static __Float* create(float v) { auto* r = new __Float(v); r->autorelease(); return r; }
};

class __Double : public __ValueRef<double> {
public:
    explicit __Double(double v) : __ValueRef<double>(v) {}
    static __Double* create(double v) { auto* r = new __Double(v); r->autorelease(); return r; }
};

} // namespace cocos2d
