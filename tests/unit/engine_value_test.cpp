// Value, Data, the retaining containers, and numbers made integers.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "cocos2d.h"

using namespace cocos2d;

namespace {

// Counts live instances through a shared int: the constructor adds one and the destructor takes
// one away, so a test can see the moment a container's last release actually destroys an object.
// The counter must outlive every instance that points to it.
class Counted : public Ref {
public:
    explicit Counted(int* alive) : alive(alive) { ++*alive; }
    ~Counted() override { --*alive; }
    int* alive;
};

// Each row fixes one value's type and what every accessor gives. Doubles are truncated toward zero
// (2.5f gives 2, -3.75 gives -3), 1e300 as an int gives 2147483647, and the string "42.9" gives 42
// and 42.9, while "false" and "0" give false. A vector gives zero and false for every scalar.
TEST(ValueTest, ScalarConversionsTable) {
    struct Case {
        Value v;
        Value::Type type;
        int i;
        double d;
        bool b;
        std::string s;
    } cases[] = {
        {Value(), Value::Type::NONE, 0, 0.0, false, ""},
        {Value((unsigned char)200), Value::Type::BYTE, 200, 200.0, true, "200"},
        {Value(-7), Value::Type::INTEGER, -7, -7.0, true, "-7"},
        {Value(2.5f), Value::Type::FLOAT, 2, 2.5, true, "2.5000000"},
        {Value(-3.75), Value::Type::DOUBLE, -3, -3.75, true, "-3.7500000000000000"},
        {Value(1e300), Value::Type::DOUBLE, 2147483647, 1e300, true, ""},
        {Value(true), Value::Type::BOOLEAN, 1, 1.0, true, "true"},
        {Value("42.9"), Value::Type::STRING, 42, 42.9, true, "42.9"},
        {Value("false"), Value::Type::STRING, 0, 0.0, false, "false"},
        {Value(std::string("0")), Value::Type::STRING, 0, 0.0, false, "0"},
        {Value(ValueVector{Value(1)}), Value::Type::VECTOR, 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        // Failures are labelled with the value's own description, since the rows have no names.
        SCOPED_TRACE(c.v.getDescription());
        EXPECT_EQ(c.v.getType(), c.type);
        EXPECT_EQ(c.v.isNull(), c.type == Value::Type::NONE);
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
        EXPECT_EQ(c.v.asBool(), c.b);
        // An empty expected string means asString is not checked for that row: NONE, the vector
        // and 1e300 have no pinned text.
        if (!c.s.empty()) {
            EXPECT_EQ(c.v.asString(), c.s);
        }
    }
    EXPECT_TRUE(Value::Null.isNull());
}

// Builds three levels that mix string-keyed maps, int-keyed maps and vectors. It then checks that
// a copy is deep, that a move empties its source, that assigning from itself or from one of its
// own elements works, and that a value of another type hands out an empty container.
TEST(ValueTest, NestedContainersCopyMoveAndCompare) {
    ValueMap inner;
    inner["n"] = Value(1);
    inner["s"] = Value("text");
    ValueMapIntKey byInt;
    byInt[-5] = Value(true);
    byInt[7] = Value(ValueVector{Value(1.5), Value()});
    ValueVector list{Value(inner), Value(byInt), Value(3)};
    ValueMap root;
    root["list"] = Value(list);
    root["empty"] = Value(ValueMap());

    Value v(root);
    Value copy = v;
    EXPECT_EQ(copy, v);
    // Deep copy: changing the copy leaves the original alone.
    copy.asValueMap()["list"].asValueVector()[0].asValueMap()["n"] = Value(2);
    // Equality compares contents, so changing "n" only in the copy makes the two unequal, while
    // the original still holds 1.
    EXPECT_NE(copy, v);
    EXPECT_EQ(v.asValueMap().at("list").asValueVector()[0].asValueMap().at("n").asInt(), 1);

    // Index 1 of the list is the int-keyed map; the const at() path reads it without inserting
    // anything.
    const ValueMapIntKey& back = v.asValueMap().at("list").asValueVector()[1].asIntKeyMap();
    EXPECT_TRUE(back.at(-5).asBool());
    EXPECT_TRUE(back.at(7).asValueVector()[1].isNull());

    Value moved(std::move(copy));
    // The moved-from value is left as NONE, not as a second map.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.getType(), Value::Type::MAP);
    // Self-assignment and assigning an element of itself are safe.
    moved = moved;
    EXPECT_EQ(moved.getType(), Value::Type::MAP);
    // holder is assigned its own first element, which lives inside holder's vector. The expected
    // result, the inner vector [9], needs the source to survive while holder's old contents are
    // replaced.
    Value holder(ValueVector{Value(ValueVector{Value(9)})});
    holder = holder.asValueVector()[0];
    EXPECT_EQ(holder.asValueVector()[0].asInt(), 9);

    // A value of another kind hands out an empty container.
    Value number(3);
    // An INTEGER value hands out an empty vector. A key written into the map it hands out does not
    // stay, and the value's type does not change.
    EXPECT_TRUE(number.asValueVector().empty());
    number.asValueMap()["x"] = Value(1);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_EQ(number.getType(), Value::Type::INTEGER);
    // The same number held as INTEGER and as DOUBLE compares unequal, so equality checks the type
    // first.
    EXPECT_NE(Value(1), Value(1.0));
}

// copy duplicates the bytes, and copy-construction gets its own buffer (the pointers differ).
// fastSet adopts a malloc'd buffer as it is, a move hands that pointer to the new Data and leaves
// the source null, and clear returns the Data to null with size 0.
TEST(DataTest, CopyFastSetAndClear) {
    Data d;
    EXPECT_TRUE(d.isNull());
    const unsigned char bytes[] = {0, 1, 2, 255};
    d.copy(bytes, 4);
    EXPECT_EQ(d.getSize(), 4);
    Data e = d;
    EXPECT_NE(e.getBytes(), d.getBytes());
    EXPECT_EQ(0, memcmp(e.getBytes(), bytes, 4));
    unsigned char* owned = static_cast<unsigned char*>(malloc(2));
    owned[0] = 'o';
    owned[1] = 'k';
    e.fastSet(owned, 2);
    EXPECT_EQ(e.getBytes(), owned);
    Data f(std::move(e));
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(f.getBytes(), owned);
    f.clear();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(f.getSize(), 0);
    d.copy(nullptr, 0);
    EXPECT_TRUE(d.isNull());
}

// Vector<T*> retains what it takes and releases what it drops. After pushBack(a), pushBack(b) and
// insert(1, c) the order is a, c, b, and the pushed nullptr is ignored, so the size stays 3. Once
// the creator's references are released, the vector's reference is the only one left on each.
TEST(ContainerTest, VectorRetainsWhatItHolds) {
    int alive = 0;
    Counted* a = new Counted(&alive);
    Counted* b = new Counted(&alive);
    Counted* c = new Counted(&alive);
    {
        Vector<Counted*> v;
        v.pushBack(a);
        v.pushBack(b);
        v.insert(1, c);
        v.pushBack(nullptr);  // ignored
        a->release();
        b->release();
        c->release();
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(v.size(), 3);
        EXPECT_EQ(v.at(1), c);
        // b was pushed second, but the insert at 1 moved it to index 2.
        EXPECT_EQ(v.getIndex(b), 2);
        EXPECT_EQ(v.getIndex(nullptr), -1);
        EXPECT_TRUE(v.contains(a));
        EXPECT_EQ(a->getReferenceCount(), 1u);
        {
            // The copy retains each element again, taking a from 1 to 2. reverse gives b, c, a,
            // and leaving the scope brings a back to 1.
            Vector<Counted*> copy(v);
            EXPECT_EQ(a->getReferenceCount(), 2u);
            copy.reverse();
            EXPECT_EQ(copy.front(), b);
            EXPECT_EQ(copy.back(), a);
        }
        EXPECT_EQ(a->getReferenceCount(), 1u);
        Counted* d = new Counted(&alive);
        // Making d raises alive to 4, and replacing slot 0 releases a, whose only reference the
        // vector held, so alive drops back to 3 once d's creator reference is released.
        v.replace(0, d);  // a goes
        d->release();
        EXPECT_EQ(alive, 3);
        // c goes, leaving d and b, so alive is 2.
        v.eraseObject(c);
        EXPECT_EQ(alive, 2);
        int visited = 0;
        for (Counted* x : v) visited += x ? 1 : 0;
        EXPECT_EQ(visited, 2);
        // Erasing index 0 destroys d and leaves b; clear then destroys b.
        v.erase(0);
        EXPECT_EQ(alive, 1);
        EXPECT_FALSE(v.empty());
        v.clear();
        EXPECT_TRUE(v.empty());
        EXPECT_EQ(alive, 0);
    }
}

// insert retains the value, and inserting under a key that already exists releases the old value,
// destroying x here. at on a missing key gives nullptr rather than inserting. The copy retains y
// again, so erasing "x" from m leaves y alive until the copy goes at the end of the scope.
TEST(ContainerTest, MapRetainsValuesAndReplacing) {
    int alive = 0;
    {
        Map<std::string, Counted*> m;
        Counted* x = new Counted(&alive);
        m.insert("x", x);
        x->release();
        Counted* y = new Counted(&alive);
        m.insert("x", y);  // replaces: x goes
        y->release();
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(m.at("x"), y);
        EXPECT_EQ(m.at("nope"), nullptr);
        Map<std::string, Counted*> copy = m;
        EXPECT_EQ(y->getReferenceCount(), 2u);
        m.erase("x");
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(copy.keys(), std::vector<std::string>{"x"});
    }
    EXPECT_EQ(alive, 0);
}

// The pool is cleared first, so the later clears drop only objects made in this test.
TEST(ContainerTest, DeprecatedStringAndArray) {
    PoolManager::getInstance()->getCurrentPool()->clear();
    int alive = 0;
    __Array* arr = __Array::create();
    arr->retain();
    Counted* a = new Counted(&alive);
    arr->addObject(a);
    // Adding the same object twice retains it twice, so it is still at 2 after the creator's
    // release.
    arr->addObject(a);
    a->release();
    EXPECT_EQ(arr->count(), 2);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_TRUE(arr->containsObject(a));
    arr->removeObject(a);  // the first occurrence only
    EXPECT_EQ(arr->count(), 1);
    EXPECT_EQ(arr->getObjectAtIndex(0), a);
    EXPECT_EQ(arr->getObjectAtIndex(5), nullptr);
    arr->removeAllObjects();
    EXPECT_EQ(alive, 0);
    // The new member's creator reference is released through getObjectAtIndex(0), leaving the
    // array as its only owner. Releasing arr and clearing the pool then destroys the array, and
    // the member goes with it.
    arr->addObject(new Counted(&alive));
    arr->getObjectAtIndex(0)->release();
    arr->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(alive, 0);  // the array released its members when it went

    __String* s = __String::createWithFormat("%d apples", 12);
    EXPECT_STREQ(s->getCString(), "12 apples");
    // "12 apples" has 9 bytes, and intValue reads the leading digits, giving 12.
    EXPECT_EQ(s->length(), 9);
    EXPECT_EQ(s->intValue(), 12);
    EXPECT_EQ(s->compare("12 apples"), 0);
    EXPECT_TRUE(__String::create("true")->boolValue());
    EXPECT_FALSE(__String::create("0")->boolValue());
    EXPECT_DOUBLE_EQ(__String::create("2.5")->doubleValue(), 2.5);
    __Array* parts = __String::create("a,b,,c")->componentsSeparatedByString(",");
    // "a,b,,c" yields 3 parts, so the empty piece between the two commas is not counted.
    EXPECT_EQ(parts->count(), 3);

    __Dictionary* dict = __Dictionary::create();
    Counted* v1 = new Counted(&alive);
    dict->setObject(v1, "k");
    // The same object under a string key and an int key is retained once per key. Replacing "k"
    // releases it once and leaves only the 7 entry holding it.
    dict->setObject(v1, 7);
    v1->release();
    EXPECT_EQ(v1->getReferenceCount(), 2u);
    dict->setObject(__String::create("s"), "k");  // replaces and releases
    EXPECT_EQ(v1->getReferenceCount(), 1u);
    EXPECT_STREQ(dict->valueForKey("k")->getCString(), "s");
    EXPECT_EQ(dict->objectForKey(7), v1);
    EXPECT_EQ(dict->count(), 2u);
    EXPECT_EQ(dict->allKeys()->count(), 2);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(alive, 0);  // the dictionary went with the pool and released v1
}

// Worked numbers: (3,4) has length 5, a dot product of 3+8=11 with (1,2), a cross product of
// 3*2-4*1=2, and a normalized x of 0.6. Rects include their edges, so (10,5) is inside and a rect
// touching the corner intersects. The union of (0,0,10,5) and (-1,2,2,10) spans x -1..10 and y
// 0..12, and 102/255 gives the 0.4 green.
TEST(GeometryTest, PointMathAndRects) {
    Vec2 a(3, 4);
    EXPECT_FLOAT_EQ(a.length(), 5);
    EXPECT_FLOAT_EQ(a.dot(Vec2(1, 2)), 11);
    EXPECT_FLOAT_EQ(a.cross(Vec2(1, 2)), 2);
    Vec2 n = a.getNormalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    Vec2 r = Vec2(1, 0).rotateByAngle(Vec2::ZERO, float(M_PI / 2));
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    EXPECT_EQ(Vec2(0, 0).lerp(Vec2(10, 20), 0.5f), Vec2(5, 10));
    EXPECT_NEAR(Vec2::angle(Vec2(1, 0), Vec2(0, 1)), M_PI / 2, 1e-6);
    EXPECT_EQ(Vec2::getIntersectPoint(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0)), Vec2(1, 1));
    Point p(1, 1);
    Rect rc(0, 0, 10, 5);
    EXPECT_TRUE(rc.containsPoint(p));
    EXPECT_TRUE(rc.containsPoint(Vec2(10, 5)));
    EXPECT_FALSE(rc.containsPoint(Vec2(10.1f, 5)));
    EXPECT_TRUE(rc.intersectsRect(Rect(10, 5, 1, 1)));
    EXPECT_FALSE(rc.intersectsRect(Rect(11, 0, 1, 1)));
    EXPECT_EQ(rc.unionWithRect(Rect(-1, 2, 2, 10)), Rect(-1, 0, 11, 12));
    EXPECT_FLOAT_EQ(rc.getMidX(), 5);
    AffineTransform t = AffineTransformTranslate(AffineTransformMakeIdentity(), 5, 6);
    Mat4 m;
    CGAffineToGL(t, m.m);
    AffineTransform back = GLToCGAffine(m.m);
    EXPECT_TRUE(AffineTransformEqualToTransform(t, back));
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 1), t), Vec2(6, 7));
    EXPECT_EQ(Color3B(Color4F(Color3B::MAGENTA)), Color3B::MAGENTA);
    EXPECT_FLOAT_EQ(Color4F(Color3B(51, 102, 255)).g, 0.4f);
    EXPECT_EQ(Color4B(Color3B::RED), Color4B::RED);
    FontDefinition fd;
    EXPECT_EQ(fd._fontFillColor, Color3B::WHITE);
    EXPECT_FALSE(fd._shadow._shadowEnabled);
    EXPECT_FALSE(fd._stroke._strokeEnabled);
}

} // namespace

// Numbers become integers truncated toward zero, a number past the range
// giving its nearest end (never a value of the other sign); colours made
// from float channels outside 0..1 take the nearest byte.
TEST(NumberToIntTest, NearestEndOfTheRange) {
    // NaN has no nearest end, so it gives the fallback argument, 7 here.
    const double nan = std::nan("");
    const struct { double in; int32_t out; } rows[] = {
        {0.0, 0}, {-0.0, 0}, {3.9, 3}, {-3.9, -3}, {2147483647.0, INT32_MAX}, {2147483647.9, INT32_MAX},
        {2147483648.0, INT32_MAX}, {1e10, INT32_MAX}, {17179869184.0, INT32_MAX}, {1e300, INT32_MAX},
        {HUGE_VAL, INT32_MAX}, {-2147483648.0, INT32_MIN}, {-2147483648.9, INT32_MIN}, {-1e10, INT32_MIN},
        {-HUGE_VAL, INT32_MIN}, {nan, 7},
    };
    // 2147483647.9 and everything at or above 2^31 give INT32_MAX, while -2147483648.9 and below
    // give INT32_MIN.
    for (const auto& r : rows) EXPECT_EQ(clampToInt32(r.in, 7), r.out) << r.in;
    // clampToRange takes a value, low and high bounds, and a fallback. 12.7 is truncated to 12,
    // the values past the bounds give the bound they passed, and NaN gives the fallback 9.
    EXPECT_EQ(clampToRange(300.5, 0, 255, 9), 255);
    EXPECT_EQ(clampToRange(-1e30, 0, 255, 9), 0);
    EXPECT_EQ(clampToRange(12.7, 0, 255, 9), 12);
    EXPECT_EQ(clampToRange(nan, 0, 255, 9), 9);

    // A NaN channel becomes 0, and 1e30 takes the top byte like 2.0 does.
    EXPECT_EQ(Color4B(Color4F(2.0f, -1.0f, 1e30f, nan)), Color4B(255, 0, 255, 0));
    // 0.5 * 255 = 127.5 is truncated to 127, not rounded.
    EXPECT_EQ(Color3B(Color4F(1.5f, -0.5f, 0.5f, 1.0f)), Color3B(255, 0, 127));
    // Each of the 256 byte values survives the trip through float channels and back, for both
    // Color4B and Color3B.
    for (int v = 0; v < 256; ++v) {
        const GLubyte b = GLubyte(v);
        EXPECT_EQ(Color4B(Color4F(Color4B(b, b, b, b))), Color4B(b, b, b, b)) << v;
        EXPECT_EQ(Color3B(Color4F(Color3B(b, b, b))), Color3B(b, b, b)) << v;
    }
}
