#pragma once
// The value a key holds: one polymorphic holder (MoKeyValue) with a typed
// implementation (MoKeyValueOf<T>) for each of the thirteen value types.
// Code that does not know the type copies, merges, compares, interpolates,
// prints and stores values through the base; code that knows it (from the
// attribute kind) reaches the value with get<T>() and set<T>().

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyEdits.h"
#include "app/model/MoKeyValueType.h"
#include "app/model/MoModelMemory.h"
#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <typeinfo>
#include <utility>

class MoAttribute;
struct MoAttributeTraits;
class MoChangeKeyValueUndo;
class MoCurve;
class MoXmlInputArchive;
struct MoXmlFoundChild;
class MoXmlOutputArchive;
class MoCellRef;
class MoPartsColorAnime;
class MoColorBlendAnime;
class MoShaderAnime;
class MoVertexAnime;
class MoUserData;
class MoSignalAttr;
class MoInstanceAttr;
class MoEffectAttr;
class MoDeformAttr;

template <typename T>
inline constexpr MoKeyValueType MoKeyValueTypeOf = MoKeyValueType::invalid;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<bool> = MoKeyValueType::boolean;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<int> = MoKeyValueType::integer;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<float> = MoKeyValueType::floating;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoCellRef> = MoKeyValueType::cellRef;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoPartsColorAnime> = MoKeyValueType::partsColor;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoColorBlendAnime> = MoKeyValueType::colorBlend;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoShaderAnime> = MoKeyValueType::shader;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoVertexAnime> = MoKeyValueType::vertex;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoUserData> = MoKeyValueType::userData;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoSignalAttr> = MoKeyValueType::signal;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoInstanceAttr> = MoKeyValueType::instance;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoEffectAttr> = MoKeyValueType::effect;
template <> inline constexpr MoKeyValueType MoKeyValueTypeOf<MoDeformAttr> = MoKeyValueType::deform;

template <typename T>
class MoKeyValueOf;

class MoKeyValue : public MoModelAllocated {
public:
    MoKeyValue() = default;
    MoKeyValue(const MoKeyValue&) = delete;
    virtual ~MoKeyValue() = default;

    // Stores the value between from and to at the ratio.
    virtual void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoKeyValue* from,
                             const MoKeyValue* to) = 0;
    virtual UnicodeString ToString() const { return u"null"; }
    operator UnicodeString() const { return ToString(); }
    // A new holder of the same type and value; the caller owns it.
    virtual MoKeyValue* duplicate() const = 0;
    // Binary operations take a holder of the same value type; another type is
    // reported and changes nothing.
    virtual MoKeyValue& operator=(const MoKeyValue& other) = 0;
    virtual MoKeyValue& operator+=(const MoKeyValue& other);
    virtual MoKeyValue& operator*=(const MoKeyValue& other);
    virtual MoKeyValue& operator/=(const MoKeyValue& other);
    virtual bool operator==(const MoKeyValue& other) const;
    virtual bool operator!=(const MoKeyValue& other) const;
    // One "value" child element of the current (key) element.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version) const = 0;
    // Reads the "value" child the key's reader found (or not).
    virtual bool loadFound(MoXmlInputArchive& archive, MoXmlFoundChild valueElement) = 0;

    // The writable value notes a change (MoKeyEdits) as it is given out:
    // a caller that only reads takes the const one.
    template <typename T>
    T& get() {
        MoKeyEdits::note();
        return access<T>();
    }
    template <typename T>
    const T& get() const {
        return const_cast<MoKeyValue*>(this)->access<T>();
    }
    template <typename T>
    void set(T value) {
        get<T>() = std::move(value);
    }

    // A holder of the kind's value type with its initial value; null for a
    // kind without a valid value type.
    static MoKeyValue* create(MoAttributeKind kind);
    // The same for the kind's traits, already looked up.
    static MoKeyValue* create(const MoAttributeTraits& traits);
    static MoKeyValue* create(MoKeyValueType type);
    // The undo record that gives target (a value of a key of track) the
    // contents of newValue; both are copied.
    static MoChangeKeyValueUndo* createChangeUndo(MoAttribute* track, MoKeyValue* target, const MoKeyValue* newValue);

    MoKeyValueType valueType = MoKeyValueType::invalid;

protected:
    // Reports a holder of another type given to an operation of this one.
    void reportTypeMismatch() const;

private:
    template <typename T>
    T& access();
    // access<T>() for a holder whose value type is not T's.
    template <typename T>
    [[gnu::noinline]] T& getOther();
};

template <typename T>
class MoKeyValueOf final : public MoKeyValue {
public:
    MoKeyValueOf() : value() {}
    explicit MoKeyValueOf(const T& v) : value(v) {}
    MoKeyValueOf& operator=(const MoKeyValueOf& other) {
        value = other.value;
        MoKeyEdits::note();
        return *this;
    }
    void init_() { valueType = MoKeyValueTypeOf<T>; }

    void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoKeyValue* from,
                     const MoKeyValue* to) override;
    UnicodeString ToString() const override;
    MoKeyValue* duplicate() const override;
    MoKeyValueOf& operator=(const MoKeyValue& other) override;
    MoKeyValueOf& operator+=(const MoKeyValue& other) override;
    MoKeyValueOf& operator*=(const MoKeyValue& other) override;
    MoKeyValueOf& operator/=(const MoKeyValue& other) override;
    bool operator==(const MoKeyValue& other) const override;
    bool operator!=(const MoKeyValue& other) const override { return !(*this == other); }
    bool save(MoXmlOutputArchive& archive, unsigned int version) const override;
    bool loadFound(MoXmlInputArchive& archive, MoXmlFoundChild valueElement) override;

    virtual explicit operator T() const { return value; }
    virtual explicit operator T&() {
        MoKeyEdits::note();
        return value;
    }

    // The holder of the same type behind other, or null (reported).
    const MoKeyValueOf* same(const MoKeyValue& other) const;

private:
    friend class MoKeyValue;
    T value;
};

// Typed access trusts the caller to know the type; a wrong one is reported
// and reaches a scratch value instead of another type's memory.
template <typename T>
T& MoKeyValue::access() {
    // Only MoKeyValueOf<T> marks itself with T's value type; the holders are
    // final, so otherwise the exact type is the only one that matches.
    // Either test costs less than a cast's walk of the hierarchy. The first
    // is inline: evaluation reads two values of every track every frame.
    if (MoKeyValueTypeOf<T> != MoKeyValueType::invalid && valueType == MoKeyValueTypeOf<T>)
        return static_cast<MoKeyValueOf<T>*>(this)->value;
    return getOther<T>();
}

template <typename T>
T& MoKeyValue::getOther() {
    if (typeid(*this) == typeid(MoKeyValueOf<T>)) return static_cast<MoKeyValueOf<T>*>(this)->value;
    reportTypeMismatch();
    static thread_local T scratch;
    scratch = T();
    return scratch;
}

// Value texts for diagnostics and the text of keys.
UnicodeString toString(bool value);
UnicodeString toString(int value);
UnicodeString toString(unsigned char value);
UnicodeString toString(float value);
UnicodeString toString(const UnicodeString& value);
template <typename R>
    requires requires(const R& r) { r.ToString(); }
UnicodeString toString(const R& record) {
    return record.ToString();
}

// Interpolation of the plain types and of the cell reference (which takes
// the from value's cell without blending).
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const bool& from, const bool& to,
                 bool* out);
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const int& from, const int& to,
                 int* out);
inline void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const float& from,
                        const float& to, float* out) {
    *out = interpolate(type, ratio, from, to, &curve);
}
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoCellRef& from,
                 const MoCellRef& to, MoCellRef* out);
