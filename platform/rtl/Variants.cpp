/*
 * Converts the variant's stored value to integer, float, boolean or text, choosing the route by
 * the type tag. Integers and booleans are held in int_, floats in float_ and texts in text_, so
 * each conversion reads just the field that its tag names. An unassigned value gives zero, false
 * or empty text, while a null ends in castError, which throws. AsInteger goes through AsInt64 and
 * AsSingle through AsDouble, so those pairs share their rules.
 */
#include "platform/rtl/Variants.h"

#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

const char16_t* typeName(TVarType t) {
    switch (t) {
    case varEmpty: return u"Empty";
    case varNull: return u"Null";
    case varInteger: return u"Integer";
    case varSingle: return u"Single";
    case varDouble: return u"Double";
    case varBoolean: return u"Boolean";
    case varInt64: return u"Int64";
    case varString: return u"String";
    default: return u"UnicodeString";
    }
}

}  // namespace

void OleVariant::castError(const char16_t* target) const {
    throw EVariantTypeCastError(UnicodeString(u"Could not convert variant of type (") + typeName(type_) +
                                u") into type (" + target + u")");
}

std::int64_t OleVariant::AsInt64() const {
    switch (type_) {
    case varEmpty: return 0;
    case varInteger: case varInt64: case varBoolean: return int_;
    case varSingle: case varDouble: {
        double r = std::nearbyint(float_);
        // The test is negated so that NaN, which fails both comparisons, also raises the error.
        // The upper bound is 2^63, which no longer fits.
        if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18)) castError(u"Int64");
        // Under the default rounding mode nearbyint sends halves to the even neighbour: 2.5 gives
        // 2 and 3.5 gives 4.
        return static_cast<std::int64_t>(r);
    }
    case varNull: castError(u"Int64");
    default: {
        std::int64_t v;
        // The integer parse goes first because a double would lose digits beyond 2^53.
        if (TryStrToInt64(text_.Trim(), v)) return v;
        double d;
        if (TryStrToFloat(text_, d) && std::fabs(d) < 9.2233720368547758e18)
            return static_cast<std::int64_t>(std::nearbyint(d));
        castError(u"Int64");
    }
    }
}

int OleVariant::AsInteger() const {
    std::int64_t v;
    try {
        v = AsInt64();
    } catch (const EVariantTypeCastError&) {
        // Raised again so that the message names Integer rather than Int64.
        castError(u"Integer");
    }
    // 3000000000 passes AsInt64 but is stopped here.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) castError(u"Integer");
    return static_cast<int>(v);
}

double OleVariant::AsDouble() const {
    switch (type_) {
    case varEmpty: return 0;
    case varInteger: case varInt64: case varBoolean: return static_cast<double>(int_);
    case varSingle: case varDouble: return float_;
    case varNull: castError(u"Double");
    default: {
        double d;
        if (TryStrToFloat(text_, d)) return d;
        castError(u"Double");
    }
    }
}

float OleVariant::AsSingle() const { return static_cast<float>(AsDouble()); }

bool OleVariant::AsBoolean() const {
    switch (type_) {
    case varEmpty: return false;
    case varInteger: case varInt64: case varBoolean: return int_ != 0;
    case varSingle: case varDouble: return float_ != 0;
    case varNull: castError(u"Boolean");
    default: {
        UnicodeString t = text_.Trim();
        if (SameText(t, u"true")) return true;
        if (SameText(t, u"false")) return false;
        double d;
        if (TryStrToFloat(t, d)) return d != 0;
        castError(u"Boolean");
    }
    }
}

UnicodeString OleVariant::AsString() const {
    switch (type_) {
    case varEmpty: return UnicodeString();
    case varInteger: case varInt64: return IntToStr(int_);
    case varBoolean: return int_ ? u"True" : u"False";
    case varDouble: return FloatToStr(float_);
    // The shortest text that reads back as the same single value.
    case varSingle: return UnicodeString(MoDecimalText(static_cast<float>(float_)));
    case varNull: castError(u"UnicodeString");
    default: return text_;
    }
}

bool operator==(const OleVariant& a, const OleVariant& b) {
    // The tags must match, so integer 1 differs from Int64 1. Fields a type does not use keep
    // their defaults, which lets all three be compared.
    if (a.type_ == b.type_) return a.int_ == b.int_ && a.float_ == b.float_ && a.text_ == b.text_;
    return false;
}
