/*
 * Implements the typed holders that carry key values behind the common MoKeyValue base. The create
 * overloads choose a holder by value type or attribute, and operations that take another holder
 * first go through same, which rejects a different held type. Operations that can change a value
 * note it in MoKeyEdits, so that cached copies of keys are renewed. What an operation does for
 * each held type is decided at compile time, by overloads or by if constexpr.
 */
#include "app/model/MoKeyValue.h"

#include "app/foundation/MoAssert.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoDeformAttr.h"
#include "app/model/MoEffectAttr.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoSignalAttr.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <type_traits>

// ---- texts ----

UnicodeString toString(bool value) { return value ? u"true" : u"false"; }
UnicodeString toString(int value) { return IntToStr(value); }
UnicodeString toString(unsigned char value) { return IntToStr(value); }
UnicodeString toString(float value) { return FloatToStr(value); }
UnicodeString toString(const UnicodeString& value) { return value; }

// ---- plain interpolation ----

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const bool& from, const bool& to,
                 bool* out) {
    *out = interpolate(type, ratio, from ? 1.0f : 0.0f, to ? 1.0f : 0.0f, &curve) != 0.0f;
}

// From 1 to 4 at ratio 0.5, linear gives 2.5 and the result is 2; from -1 to -4 it is -2.
void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const int& from, const int& to,
                 int* out) {
    *out = MoTruncToInt(interpolate(type, ratio, static_cast<float>(from), static_cast<float>(to), &curve));
}

// References do not blend: the cell of the earlier key is used at every ratio, 1 included.
void interpolate(MoInterpolationType, const MoCurve&, float, const MoCellRef& from, const MoCellRef&,
                 MoCellRef* out) {
    out->setCell(from.getCell());
}

// ---- the base ----

void MoKeyValue::reportTypeMismatch() const {
    assertFailed(u"value->valueType == r.value->valueType");
}

// The base operators only report and leave the object unchanged; the holders below override the
// arithmetic ones and operator==.
MoKeyValue& MoKeyValue::operator+=(const MoKeyValue&) {
    assertFailed(u"no implement");
    return *this;
}
MoKeyValue& MoKeyValue::operator*=(const MoKeyValue&) {
    assertFailed(u"no implement");
    return *this;
}
MoKeyValue& MoKeyValue::operator/=(const MoKeyValue&) {
    assertFailed(u"no implement");
    return *this;
}
// This and operator!= below both return false after reporting, so neither result can be taken as
// the opposite of the other.
bool MoKeyValue::operator==(const MoKeyValue&) const {
    assertFailed(u"no implement");
    return false;
}
bool MoKeyValue::operator!=(const MoKeyValue&) const {
    assertFailed(u"no implement");
    return false;
}

namespace {

// Made once: every key's value is read and written under it.
const UnicodeString kValue(u"value");

// The holder comes from a bare new and belongs to the caller. Both forms run init_ once
// construction is done, and duplicate does the same; a new way of making holders must too.
template <typename T>
MoKeyValue* makeHolder() {
    auto* holder = new MoKeyValueOf<T>();
    holder->init_();
    return holder;
}
template <typename T>
MoKeyValue* makeHolder(T value) {
    auto* holder = new MoKeyValueOf<T>(value);
    holder->init_();
    return holder;
}

// Wrapping arithmetic: an overflowing int edit must not be undefined.
int wrapped(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

} // namespace

// A type without a case gives null, so a caller with an unchecked type must test the result.
MoKeyValue* MoKeyValue::create(MoKeyValueType type) {
    switch (type) {
    case MoKeyValueType::boolean: return makeHolder<bool>();
    case MoKeyValueType::integer: return makeHolder<int>();
    case MoKeyValueType::floating: return makeHolder<float>();
    case MoKeyValueType::cellRef: return makeHolder<MoCellRef>();
    case MoKeyValueType::partsColor: return makeHolder<MoPartsColorAnime>();
    case MoKeyValueType::colorBlend: return makeHolder<MoColorBlendAnime>();
    case MoKeyValueType::shader: return makeHolder<MoShaderAnime>();
    case MoKeyValueType::vertex: return makeHolder<MoVertexAnime>();
    case MoKeyValueType::userData: return makeHolder<MoUserData>();
    case MoKeyValueType::signal: return makeHolder<MoSignalAttr>();
    case MoKeyValueType::instance: return makeHolder<MoInstanceAttr>();
    case MoKeyValueType::effect: return makeHolder<MoEffectAttr>();
    case MoKeyValueType::deform: return makeHolder<MoDeformAttr>();
    default: return nullptr;
    }
}

// Going through the traits applies the default value of the attribute, which the overload taking
// only a value type does not know.
MoKeyValue* MoKeyValue::create(MoAttributeKind kind) { return create(MoAttributeTraitsTable::get(kind)); }

MoKeyValue* MoKeyValue::create(const MoAttributeTraits& traits) {
    // The plain types are made with their initial value: one per key read.
    switch (traits.valueType) {
    // Defaults are kept as floats: any number but 0 makes a flag true, and 2.9 would make the
    // integer 2. Types beyond these three ignore the default.
    case MoKeyValueType::boolean: return makeHolder<bool>(traits.defaultValue != 0.0f);
    case MoKeyValueType::integer: return makeHolder<int>(MoTruncToInt(traits.defaultValue));
    case MoKeyValueType::floating: return makeHolder<float>(traits.defaultValue);
    default: return create(traits.valueType);
    }
}

// ---- the typed holders ----

template <typename T>
const MoKeyValueOf<T>* MoKeyValueOf<T>::same(const MoKeyValue& other) const {
    // The cast gives null when the other holder has a different T. That is reported, and each
    // caller must still cope with the null.
    const auto* holder = dynamic_cast<const MoKeyValueOf<T>*>(&other);
    if (!holder) reportTypeMismatch();
    return holder;
}

// Both pointers are dereferenced, so neither may be null. If either holds another type, value
// stays as it was.
template <typename T>
void MoKeyValueOf<T>::interpolate(MoInterpolationType type, const MoCurve& curve, float ratio,
                                  const MoKeyValue* from, const MoKeyValue* to) {
    const MoKeyValueOf* a = same(*from);
    const MoKeyValueOf* b = same(*to);
    // The :: is needed because the member of the same name hides the free overloads. For instance
    // and effect values the overload does nothing, so value keeps what it had.
    if (a && b) ::interpolate(type, curve, ratio, a->value, b->value, &value);
    MoKeyEdits::note();
}

template <typename T>
UnicodeString MoKeyValueOf<T>::ToString() const {
    return toString(value);
}

// The caller owns the copy, which has the same held type and is given only the value.
template <typename T>
MoKeyValue* MoKeyValueOf<T>::duplicate() const {
    auto* copy = new MoKeyValueOf<T>(value);
    copy->init_();
    return copy;
}

template <typename T>
MoKeyValueOf<T>& MoKeyValueOf<T>::operator=(const MoKeyValue& other) {
    // A mismatch keeps the old value, but the edit is noted all the same; that costs at most a
    // needless renewal of cached keys.
    if (const MoKeyValueOf* o = same(other)) value = o->value;
    MoKeyEdits::note();
    return *this;
}

// Flags combine by "or", numbers add, and other types are simply replaced by the other value. Ints
// are added in 64 bits and wrapped, so 2147483647 + 1 gives -2147483648.
template <typename T>
MoKeyValueOf<T>& MoKeyValueOf<T>::operator+=(const MoKeyValue& other) {
    const MoKeyValueOf* o = same(other);
    if (!o) return *this;
    MoKeyEdits::note();
    if constexpr (std::is_same_v<T, bool>) value = value || o->value;
    else if constexpr (std::is_same_v<T, int>) value = wrapped(std::int64_t(value) + o->value);
    else if constexpr (std::is_same_v<T, float>) value += o->value;
    else value = o->value;
    return *this;
}

// Flags combine by "and", and types that are neither flag nor number are replaced, as in addition.
// For ints, 65536 * 65536 is 2^32 in 64 bits and wraps to 0.
template <typename T>
MoKeyValueOf<T>& MoKeyValueOf<T>::operator*=(const MoKeyValue& other) {
    const MoKeyValueOf* o = same(other);
    if (!o) return *this;
    MoKeyEdits::note();
    if constexpr (std::is_same_v<T, bool>) value = value && o->value;
    else if constexpr (std::is_same_v<T, int>) value = wrapped(std::int64_t(value) * o->value);
    else if constexpr (std::is_same_v<T, float>) value *= o->value;
    else value = o->value;
    return *this;
}

template <typename T>
MoKeyValueOf<T>& MoKeyValueOf<T>::operator/=(const MoKeyValue& other) {
    const MoKeyValueOf* o = same(other);
    if (!o) return *this;
    MoKeyEdits::note();
    if constexpr (std::is_same_v<T, bool>) {
        // Dividing a flag changes nothing.
    } else if constexpr (std::is_same_v<T, int>) {
        // A zero divisor leaves value unchanged. The 64-bit division also covers -2147483648 / -1,
        // which overflows an int: the quotient 2147483648 wraps back to -2147483648.
        if (o->value != 0) value = wrapped(std::int64_t(value) / o->value);
    } else if constexpr (std::is_same_v<T, float>) {
        if (o->value != 0.0f) value /= o->value;
    } else {
        // Types without arithmetic take the other value here too, so for them all three operators
        // act as an assignment.
        value = o->value;
    }
    return *this;
}

template <typename T>
bool MoKeyValueOf<T>::operator==(const MoKeyValue& other) const {
    const MoKeyValueOf* o = same(other);
    // Holders of different types are reported and count as unequal.
    if (!o) return false;
    // MoInstanceAttr declares no operator==, so this branch keeps the comparison below from being
    // compiled for it; two instance holders compare equal whatever their fields.
    if constexpr (std::is_same_v<T, MoInstanceAttr>) return true;
    else return value == o->value;
}

template <typename T>
bool MoKeyValueOf<T>::save(MoXmlOutputArchive& archive, unsigned int) const {
    if constexpr (MoXmlPlainValue<T>) {
        return archive.save(makeXmlNameValue(kValue, value));
    } else {
        // A compound value writes its own elements, so it needs an enclosing "value" element. The
        // previous node is restored before returning even if the save gave false, so that what
        // follows lands beside this element and not inside it.
        const auto previous = archive.enterElement(kValue);
        const bool ok = value.save(archive, 0);
        archive.popNode(previous);
        return ok;
    }
}

// The caller has already located the element, so no search by name is done here. The edit is noted
// before reading, so a read that fails partway counts as a change too.
template <typename T>
bool MoKeyValueOf<T>::loadFound(MoXmlInputArchive& archive, MoXmlFoundChild valueElement) {
    MoKeyEdits::note();
    if constexpr (MoXmlPlainValue<T>) return archive.loadFound(valueElement, kValue, value);
    else return archive.loadFoundObject(valueElement, value);
}

// The member templates are defined in this file, so these lines provide their code to the rest of
// the program. A new held type needs a line here as well as a case in MoKeyValue::create.
template class MoKeyValueOf<bool>;
template class MoKeyValueOf<int>;
template class MoKeyValueOf<float>;
template class MoKeyValueOf<MoCellRef>;
template class MoKeyValueOf<MoPartsColorAnime>;
template class MoKeyValueOf<MoColorBlendAnime>;
template class MoKeyValueOf<MoShaderAnime>;
template class MoKeyValueOf<MoVertexAnime>;
template class MoKeyValueOf<MoUserData>;
template class MoKeyValueOf<MoSignalAttr>;
template class MoKeyValueOf<MoInstanceAttr>;
template class MoKeyValueOf<MoEffectAttr>;
template class MoKeyValueOf<MoDeformAttr>;
