/*
 * Holds one value in a tagged union: scalars (byte, int, float, double, bool) sit inline, while
 * strings, vectors, maps and int-key maps sit on the heap behind a pointer the Value owns. _type
 * says which member of _field is live, and clear() frees the owned pointer. Every assignment goes
 * through reset(), which reuses an allocation of the same type or otherwise frees the old one and
 * allocates an empty one. The as* readers convert between kinds instead of failing.
 */
#include "base/CCValue.h"
#include "math/CCIntConversion.h"
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace cocos2d {

const Value Value::Null;

// Scalar constructors zero doubleVal before setting a narrower member, so the bytes that member
// leaves unset are defined when the whole union is copied by assignment.
Value::Value() : _type(Type::NONE) { _field.doubleVal = 0; }
Value::Value(unsigned char v) : _type(Type::BYTE) { _field.doubleVal = 0; _field.byteVal = v; }
Value::Value(int v) : _type(Type::INTEGER) { _field.doubleVal = 0; _field.intVal = v; }
Value::Value(float v) : _type(Type::FLOAT) { _field.doubleVal = 0; _field.floatVal = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _field.doubleVal = v; }
Value::Value(bool v) : _type(Type::BOOLEAN) { _field.doubleVal = 0; _field.boolVal = v; }
Value::Value(const char* v) : _type(Type::STRING) { _field.strVal = new std::string(v ? v : ""); }
Value::Value(const std::string& v) : _type(Type::STRING) { _field.strVal = new std::string(v); }
Value::Value(const ValueVector& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(v); }
Value::Value(ValueVector&& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(std::move(v)); }
Value::Value(const ValueMap& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(v); }
Value::Value(ValueMap&& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(std::move(v)); }
Value::Value(const ValueMapIntKey& v) : _type(Type::INT_KEY_MAP) { _field.intKeyMapVal = new ValueMapIntKey(v); }
Value::Value(ValueMapIntKey&& v) : _type(Type::INT_KEY_MAP) {
    _field.intKeyMapVal = new ValueMapIntKey(std::move(v));
}
Value::Value(const Value& other) : _type(Type::NONE) { *this = other; }
Value::Value(Value&& other) noexcept : _type(Type::NONE) { *this = std::move(other); }
Value::~Value() { clear(); }

// Frees only the heap member of a string or container type; afterwards the Value is NONE with
// zeroed bits, so a second clear() or the destructor frees nothing twice.
void Value::clear() {
    switch (_type) {
    case Type::STRING: delete _field.strVal; break;
    case Type::VECTOR: delete _field.vectorVal; break;
    case Type::MAP: delete _field.mapVal; break;
    case Type::INT_KEY_MAP: delete _field.intKeyMapVal; break;
    default: break;
    }
    _field.doubleVal = 0;
    _type = Type::NONE;
}

// With the same type, the existing allocation and its content are kept for the caller to
// overwrite; otherwise the old member is freed and an empty one of the new type is allocated
// (scalar types allocate nothing).
void Value::reset(Type type) {
    if (_type == type) return;
    clear();
    switch (type) {
    case Type::STRING: _field.strVal = new std::string(); break;
    case Type::VECTOR: _field.vectorVal = new ValueVector(); break;
    case Type::MAP: _field.mapVal = new ValueMap(); break;
    case Type::INT_KEY_MAP: _field.intKeyMapVal = new ValueMapIntKey(); break;
    default: break;
    }
    _type = type;
}

// Each container branch copies the source before reset(): the source may live inside this Value
// (an element of its own vector, say), and a reset() to another type would destroy it first.
Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    switch (other._type) {
    case Type::STRING: { std::string copy(*other._field.strVal); reset(Type::STRING); *_field.strVal = std::move(copy); break; }
    case Type::VECTOR: { ValueVector copy(*other._field.vectorVal); reset(Type::VECTOR); *_field.vectorVal = std::move(copy); break; }
    case Type::MAP: { ValueMap copy(*other._field.mapVal); reset(Type::MAP); *_field.mapVal = std::move(copy); break; }
    case Type::INT_KEY_MAP: {
        ValueMapIntKey copy(*other._field.intKeyMapVal);
        reset(Type::INT_KEY_MAP);
        *_field.intKeyMapVal = std::move(copy);
        break;
    }
    // Scalars and NONE: the union is copied whole, which is why the constructors zero it.
    default:
        clear();
        _field = other._field;
        _type = other._type;
        break;
    }
    return *this;
}

// Takes over the heap pointer and leaves the source NONE, so only one destructor frees it.
Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    clear();
    _field = other._field;
    _type = other._type;
    other._field.doubleVal = 0;
    other._type = Type::NONE;
    return *this;
}

Value& Value::operator=(unsigned char v) { reset(Type::BYTE); _field.byteVal = v; return *this; }
Value& Value::operator=(int v) { reset(Type::INTEGER); _field.intVal = v; return *this; }
Value& Value::operator=(float v) { reset(Type::FLOAT); _field.floatVal = v; return *this; }
Value& Value::operator=(double v) { reset(Type::DOUBLE); _field.doubleVal = v; return *this; }
Value& Value::operator=(bool v) { reset(Type::BOOLEAN); _field.boolVal = v; return *this; }
Value& Value::operator=(const char* v) { return *this = std::string(v ? v : ""); }
Value& Value::operator=(const std::string& v) {
    std::string copy(v);
    reset(Type::STRING);
    *_field.strVal = std::move(copy);
    return *this;
}
// The copy is built into a temporary and moved in, so v may alias this Value's own vector.
Value& Value::operator=(const ValueVector& v) { return *this = ValueVector(v); }
Value& Value::operator=(ValueVector&& v) {
    ValueVector tmp(std::move(v));
    reset(Type::VECTOR);
    *_field.vectorVal = std::move(tmp);
    return *this;
}
Value& Value::operator=(const ValueMap& v) { return *this = ValueMap(v); }
Value& Value::operator=(ValueMap&& v) {
    ValueMap tmp(std::move(v));
    reset(Type::MAP);
    *_field.mapVal = std::move(tmp);
    return *this;
}
Value& Value::operator=(const ValueMapIntKey& v) { return *this = ValueMapIntKey(v); }
Value& Value::operator=(ValueMapIntKey&& v) {
    ValueMapIntKey tmp(std::move(v));
    reset(Type::INT_KEY_MAP);
    *_field.intKeyMapVal = std::move(tmp);
    return *this;
}

// Values of different types never compare equal, so Value(1) and Value(1.0) differ; containers
// compare element by element, recursing into this operator.
bool Value::operator==(const Value& v) const {
    if (this == &v) return true;
    if (v._type != _type) return false;
    switch (_type) {
    case Type::NONE: return true;
    case Type::BYTE: return _field.byteVal == v._field.byteVal;
    case Type::INTEGER: return _field.intVal == v._field.intVal;
    // Floats and doubles compare within a fixed absolute tolerance that is not scaled to their
    // size, so 1e-8f equals 0.0f while two large floats must be almost identical.
    case Type::FLOAT: return std::fabs(_field.floatVal - v._field.floatVal) <= 1.192092896e-07f;
    case Type::DOUBLE: return std::fabs(_field.doubleVal - v._field.doubleVal) <= 2.2204460492503131e-16;
    case Type::BOOLEAN: return _field.boolVal == v._field.boolVal;
    case Type::STRING: return *_field.strVal == *v._field.strVal;
    case Type::VECTOR: return *_field.vectorVal == *v._field.vectorVal;
    case Type::MAP: return *_field.mapVal == *v._field.mapVal;
    case Type::INT_KEY_MAP: return *_field.intKeyMapVal == *v._field.intKeyMapVal;
    }
    return false;
}

// Numeric conversions saturate instead of invoking undefined behaviour.
static int doubleToInt(double d) { return clampToInt32(d, 0); }

unsigned char Value::asByte() const {
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    // The int is narrowed modulo 256, so 300 gives 44 and -1 gives 255.
    case Type::INTEGER: return static_cast<unsigned char>(_field.intVal);
    case Type::FLOAT: return static_cast<unsigned char>(doubleToInt(_field.floatVal));
    case Type::DOUBLE: return static_cast<unsigned char>(doubleToInt(_field.doubleVal));
    case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
    // atoi stops at the first character that cannot continue an integer, so "2.9" gives 2 and
    // "1e3" gives 1, and text not starting with a number gives 0.
    case Type::STRING: return static_cast<unsigned char>(atoi(_field.strVal->c_str()));
    default: return 0;
    }
}

int Value::asInt() const {
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::FLOAT: return doubleToInt(_field.floatVal);
    case Type::DOUBLE: return doubleToInt(_field.doubleVal);
    case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
    // strtod accepts decimals and exponents, so "1e3" gives 1000, and results out of int range are
    // clamped by doubleToInt.
    case Type::STRING: return doubleToInt(strtod(_field.strVal->c_str(), nullptr));
    default: return 0;
    }
}

// Goes through asDouble, so strings are parsed once at double precision and then narrowed.
float Value::asFloat() const { return float(asDouble()); }

double Value::asDouble() const {
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::FLOAT: return _field.floatVal;
    case Type::DOUBLE: return _field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal ? 1.0 : 0.0;
    case Type::STRING: return strtod(_field.strVal->c_str(), nullptr);
    default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
    case Type::BYTE: return _field.byteVal != 0;
    case Type::INTEGER: return _field.intVal != 0;
    case Type::FLOAT: return _field.floatVal != 0.0f;
    case Type::DOUBLE: return _field.doubleVal != 0.0;
    case Type::BOOLEAN: return _field.boolVal;
    // Only "0", "false" and the empty string are false; "False", "0.0" and "no" are true.
    case Type::STRING: return !(*_field.strVal == "0" || *_field.strVal == "false" || _field.strVal->empty());
    default: return false;
    }
}

// Strings are returned as they are; numbers are formatted fixed-point, so 1.5f gives "1.5000000"
// and 1.5 gives "1.5000000000000000", while NONE and the container types give an empty string.
std::string Value::asString() const {
    if (_type == Type::STRING) return *_field.strVal;
    std::ostringstream out;
    switch (_type) {
    case Type::BYTE: out << int(_field.byteVal); break;
    case Type::INTEGER: out << _field.intVal; break;
    case Type::FLOAT: out << std::fixed << std::setprecision(7) << _field.floatVal; break;
    case Type::DOUBLE: out << std::fixed << std::setprecision(16) << _field.doubleVal; break;
    case Type::BOOLEAN: out << (_field.boolVal ? "true" : "false"); break;
    default: break;
    }
    return out.str();
}

// Scratch containers handed out for values of another kind; refilled empty on
// every such call so that a caller's edits never leak into the next one.
template <class C>
static C& emptyScratch() {
    // thread_local gives each thread its own container; a returned reference is emptied again by
    // the next call for the same type on the same thread.
    static thread_local C scratch;
    scratch.clear();
    return scratch;
}

// A Value of another type gets the empty scratch container, and writes to it change neither the
// Value's type nor its content.
ValueVector& Value::asValueVector() {
    return _type == Type::VECTOR ? *_field.vectorVal : emptyScratch<ValueVector>();
}
const ValueVector& Value::asValueVector() const {
    return _type == Type::VECTOR ? *_field.vectorVal : emptyScratch<ValueVector>();
}
ValueMap& Value::asValueMap() { return _type == Type::MAP ? *_field.mapVal : emptyScratch<ValueMap>(); }
const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_field.mapVal : emptyScratch<ValueMap>(); }
ValueMapIntKey& Value::asIntKeyMap() {
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : emptyScratch<ValueMapIntKey>();
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : emptyScratch<ValueMapIntKey>();
}

// Each nesting level indents by two more spaces: children are written two spaces past their
// bracket, which sits at the parent's padding; strings are quoted and NONE is written as <null>.
static std::string describe(const Value& v, int depth) {
    std::string pad(size_t(depth) * 2, ' ');
    std::ostringstream out;
    switch (v.getType()) {
    case Value::Type::NONE: return "<null>";
    case Value::Type::STRING: return "\"" + v.asString() + "\"";
    case Value::Type::VECTOR: {
        out << "[\n";
        for (const Value& e : v.asValueVector()) out << pad << "  " << describe(e, depth + 1) << "\n";
        out << pad << "]";
        return out.str();
    }
    case Value::Type::MAP: {
        out << "{\n";
        for (const auto& kv : v.asValueMap()) out << pad << "  " << kv.first << ": " << describe(kv.second, depth + 1) << "\n";
        out << pad << "}";
        return out.str();
    }
    case Value::Type::INT_KEY_MAP: {
        out << "{\n";
        for (const auto& kv : v.asIntKeyMap()) out << pad << "  " << kv.first << ": " << describe(kv.second, depth + 1) << "\n";
        out << pad << "}";
        return out.str();
    }
    default: return v.asString();
    }
}

std::string Value::getDescription() const { return describe(*this, 0); }

} // namespace cocos2d
