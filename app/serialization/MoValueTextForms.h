#pragma once
// One-line text forms of small value records, written as the text of the
// element their owner entered and read back from its first child, and the
// routines that store enumerated members by their XML names.

#include "app/foundation/MoLog.h"
#include "app/serialization/MoEnumNames.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <cstdint>
#include <initializer_list>

// Eight upper-case hexadecimal digits of a packed ARGB number.
bool MoSaveColorText(MoXmlOutputArchive& archive, std::uint32_t argb);
// False, leaving argb alone, for a text that is not a hexadecimal number of
// at most 32 bits.
bool MoLoadColorText(MoXmlInputArchive& archive, std::uint32_t* argb);

// Numbers separated by single blanks. Reading fills the fields in order and
// stops at the first missing or unconvertible item; the fields from there on
// keep their values.
bool MoSaveIntsText(MoXmlOutputArchive& archive, std::initializer_list<int> values);
void MoLoadIntsText(MoXmlInputArchive& archive, std::initializer_list<int*> fields);
bool MoSaveFloatsText(MoXmlOutputArchive& archive, std::initializer_list<float> values);
void MoLoadFloatsText(MoXmlInputArchive& archive, std::initializer_list<float*> fields);

// Shortest text that reads back as the same float.
UnicodeString MoFloatText(float value);
bool MoParseColorText(const UnicodeString& text, std::uint32_t* argb);

// Stores an enumerated member by its XML name. Reading an unknown word gives
// -1 silently; writing a value outside the table writes "not registered"
// and leaves the member at -1. A missing item returns false and leaves the
// member unchanged.
template <typename Archive, typename E>
bool serializeEnumByName(Archive& archive, const UnicodeString& name, E* value, bool asAttribute) {
    UnicodeString text = enumToName(*value);
    if (!(archive & makeXmlNameValue(name, text, asAttribute))) return false;
    nameToEnum(value, text);
    return true;
}

// As serializeEnumByName, but a missing item stores the default (returning
// false) and an unknown word stores the default with a warning line.
template <typename Archive, typename E>
bool serializeEnumByNameOrDefault(Archive& archive, const UnicodeString& name, E* value, bool asAttribute,
                                  E defaultValue) {
    UnicodeString text = enumToName(*value);
    if (!(archive & makeXmlNameValue(name, text, asAttribute))) {
        *value = defaultValue;
        return false;
    }
    nameToEnum(value, text);
    if (static_cast<int>(*value) == -1) {
        *value = defaultValue;
        MoLogWarn(u"Unknown enum string: " + text);
    }
    return true;
}

// Reading matches the stored bytes against the names (nameToEnumUtf8)
// where the enumeration offers that, with the same results: a word is read
// per key and per track, and making a string of each showed in the time a
// project takes to open.
template <typename E>
concept MoEnumReadFromUtf8 = requires(E* value, const char* text) { nameToEnumUtf8(value, text); };

template <MoEnumReadFromUtf8 E>
bool serializeEnumByName(MoXmlInputArchive& archive, const UnicodeString& name, E* value, bool asAttribute) {
    const char* text = nullptr;
    if (!archive.readTreeText(name, asAttribute, text)) return false;
    nameToEnumUtf8(value, text);
    return true;
}

// The word of a present item as serializeEnumByNameOrDefault reads it.
template <MoEnumReadFromUtf8 E>
void MoEnumFromUtf8OrDefault(E* value, const char* text, E defaultValue) {
    nameToEnumUtf8(value, text);
    if (static_cast<int>(*value) == -1) {
        *value = defaultValue;
        MoLogWarn(u"Unknown enum string: " + fromUtf8(text));
    }
}

template <MoEnumReadFromUtf8 E>
bool serializeEnumByNameOrDefault(MoXmlInputArchive& archive, const UnicodeString& name, E* value,
                                  bool asAttribute, E defaultValue) {
    const char* text = nullptr;
    if (!archive.readTreeText(name, asAttribute, text)) {
        *value = defaultValue;
        return false;
    }
    MoEnumFromUtf8OrDefault(value, text, defaultValue);
    return true;
}
