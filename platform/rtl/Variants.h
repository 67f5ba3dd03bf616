#pragma once
// The runtime library's variant: an unassigned value, a null, an integer,
// a float, a boolean or a text, with the conversions between them. A
// conversion the value does not allow raises EVariantTypeCastError.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <string>

enum TVarType : std::uint16_t {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varOleStr = 0x0008,
    varBoolean = 0x000B,
    varInt64 = 0x0014,
    varString = 0x0100,    // 8-bit text (UTF-8)
    varUString = 0x0102,   // UnicodeString
};

class OleVariant {
public:
    OleVariant() = default;
    OleVariant(int v) : type_(varInteger), int_(v) {}
    OleVariant(long v) : type_(varInt64), int_(v) {}
    OleVariant(long long v) : type_(varInt64), int_(v) {}
    OleVariant(float v) : type_(varSingle), float_(v) {}
    OleVariant(double v) : type_(varDouble), float_(v) {}
    OleVariant(bool v) : type_(varBoolean), int_(v ? 1 : 0) {}
    OleVariant(const UnicodeString& v) : type_(varUString), text_(v) {}
    OleVariant(const char16_t* v) : type_(varUString), text_(v) {}
    OleVariant(const std::string& utf8) : type_(varString), text_(utf8) {}
    OleVariant(const char* utf8) : type_(varString), text_(utf8) {}
    static OleVariant Null() { OleVariant v; v.type_ = varNull; return v; }

    TVarType VType() const { return type_; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsNull() const { return type_ == varNull; }
    bool IsString() const { return type_ == varString || type_ == varUString || type_ == varOleStr; }

    // An unassigned value converts to 0, false and the empty text; a null
    // converts to nothing. Texts convert by their number or boolean words.
    int AsInteger() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    float AsSingle() const;
    bool AsBoolean() const;
    UnicodeString AsString() const;

    explicit operator int() const { return AsInteger(); }
    explicit operator double() const { return AsDouble(); }
    explicit operator float() const { return AsSingle(); }
    explicit operator bool() const { return AsBoolean(); }
    operator UnicodeString() const { return AsString(); }

    friend bool operator==(const OleVariant& a, const OleVariant& b);

private:
    [[noreturn]] void castError(const char16_t* target) const;

    TVarType type_ = varEmpty;
    std::int64_t int_ = 0;
    double float_ = 0;
    UnicodeString text_;
};

using Variant = OleVariant;

inline TVarType VarType(const OleVariant& v) { return v.VType(); }
inline bool VarIsEmpty(const OleVariant& v) { return v.IsEmpty(); }
inline bool VarIsNull(const OleVariant& v) { return v.IsNull(); }
inline bool VarIsStr(const OleVariant& v) { return v.IsString(); }
// The text of any value; unassigned and null give the empty text.
inline UnicodeString VarToStr(const OleVariant& v) { return v.IsNull() ? UnicodeString() : v.AsString(); }
