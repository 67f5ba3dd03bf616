#pragma once
// Format arguments as the class library passes them: an array of typed
// records plus the index of its last element. TVarRecs built from
// temporaries live until the end of the full expression that made them,
// which covers a call such as Format(fmt, {a, b}).

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <initializer_list>
#include <string>

struct TVarRec {
    enum Type : std::uint8_t {
        vtInteger, vtInt64, vtBoolean, vtChar, vtWideChar, vtExtended,
        vtPointer, vtPChar, vtPWideChar, vtUnicodeString, vtAnsiString,
    };

    Type VType = vtPointer;
    union {
        std::int32_t VInteger;
        std::int64_t VInt64;
        bool VBoolean;
        char VChar;
        char16_t VWideChar;
        double VExtended;
        const void* VPointer;
        const char* VPChar;
        const char16_t* VPWideChar;
        const UnicodeString* VUnicodeString;
        const std::string* VAnsiString;   // UTF-8
    };

    TVarRec() : VPointer(nullptr) {}
    TVarRec(int v) : VType(vtInteger), VInteger(v) {}
    TVarRec(unsigned v) : VType(vtInt64), VInt64(v) {}
    TVarRec(long v) : VType(vtInt64), VInt64(v) {}
    TVarRec(unsigned long v) : VType(vtInt64), VInt64(static_cast<std::int64_t>(v)) {}
    TVarRec(long long v) : VType(vtInt64), VInt64(v) {}
    TVarRec(unsigned long long v) : VType(vtInt64), VInt64(static_cast<std::int64_t>(v)) {}
    TVarRec(short v) : VType(vtInteger), VInteger(v) {}
    TVarRec(unsigned short v) : VType(vtInteger), VInteger(v) {}
    TVarRec(bool v) : VType(vtBoolean), VBoolean(v) {}
    TVarRec(char v) : VType(vtChar), VChar(v) {}
    TVarRec(char16_t v) : VType(vtWideChar), VWideChar(v) {}
    TVarRec(float v) : VType(vtExtended), VExtended(v) {}
    TVarRec(double v) : VType(vtExtended), VExtended(v) {}
    TVarRec(const void* v) : VType(vtPointer), VPointer(v) {}
    TVarRec(const char* v) : VType(vtPChar), VPChar(v) {}
    TVarRec(const char16_t* v) : VType(vtPWideChar), VPWideChar(v) {}
    TVarRec(const UnicodeString& v) : VType(vtUnicodeString), VUnicodeString(&v) {}
    TVarRec(const std::string& v) : VType(vtAnsiString), VAnsiString(&v) {}
    TVarRec(std::nullptr_t) : VType(vtPointer), VPointer(nullptr) {}
};

// Functions that take (pointer to the first record, index of the last) also
// have an overload taking std::initializer_list<TVarRec>, so that callers
// write Format(fmt, {a, b}). This gives the list's index of the last record.
inline int VarRecHigh(std::initializer_list<TVarRec> list) { return static_cast<int>(list.size()) - 1; }
