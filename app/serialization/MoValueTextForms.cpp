/*
 * Turns colours and short number lists into the text of one XML element and back. The writers
 * build a single string and hand it to the archive under the name 0, which the readers use as
 * well. Colours are parsed from a string, whereas number lists are scanned directly in the
 * archive's UTF-8 text, with a quick decimal reader tried before the token reader.
 */
#include "app/serialization/MoValueTextForms.h"

#include "app/serialization/MoTokenReader.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"

#include <cstring>
#include <string>

namespace {

UnicodeString elementText(MoXmlInputArchive& archive) {
    UnicodeString text;
    archive.load(makeXmlNameValue(0, text, false));
    return text;
}

bool saveText(MoXmlOutputArchive& archive, const UnicodeString& text) {
    archive.save(makeXmlNameValue(0, text, false));
    return true;
}

} // namespace

UnicodeString MoFloatText(float value) { return VarToStr(OleVariant(value)); }

bool MoParseColorText(const UnicodeString& text, std::uint32_t* argb) {
    // Without this test the loop would accept an empty text as 0.
    if (text.IsEmpty()) return false;
    std::uint64_t value = 0;
    for (char16_t c : text.str()) {
        int digit;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        else return false;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // Leading zeros do no harm: "0FF00FF00" passes with nine digits, "100000000" fails at its
        // ninth.
        if (value > 0xFFFFFFFFull) return false;
    }
    *argb = static_cast<std::uint32_t>(value);
    return true;
}

bool MoSaveColorText(MoXmlOutputArchive& archive, std::uint32_t argb) {
    return saveText(archive, IntToHex(argb, 8).UpperCase());
}

bool MoLoadColorText(MoXmlInputArchive& archive, std::uint32_t* argb) {
    return MoParseColorText(elementText(archive), argb);
}

namespace {

UnicodeString numberText(int value) { return IntToStr(value); }
UnicodeString numberText(float value) { return MoFloatText(value); }

template <typename T>
bool saveNumbers(MoXmlOutputArchive& archive, std::initializer_list<T> values) {
    UnicodeString text;
    for (T v : values) {
        // Empty only before the first number, so blanks stand between items and never at the
        // start.
        if (!text.IsEmpty()) text += u' ';
        text += numberText(v);
    }
    return saveText(archive, text);
}

// One item of a number list, as the token reader converts it; false, with
// the field unchanged, when it does not convert. Plain decimals are read
// here, anything else by the runtime.
bool readItem(const char* item, std::size_t size, int& field) {
    int value;
    const char* end = MoReadShortInteger(item, value);
    // The text runs on past the item, so the quick result counts only if reading ended exactly at
    // the item's end.
    if (end && end == item + size) {
        field = value;
        return true;
    }
    return MoTokenReader({fromUtf8(std::string(item, size).c_str())}).get(field);
}

bool readItem(const char* item, std::size_t size, float& field) {
    char text[40];
    double value;
    // The decimal reader is given no length, so the item is copied and terminated to hide the
    // items after it. Up to 39 characters fit beside the terminator; longer items go to the token
    // reader.
    if (size < sizeof text) {
        std::memcpy(text, item, size);
        text[size] = 0;
        if (MoReadShortDecimal(text, value)) {
            field = static_cast<float>(value);
            return true;
        }
    }
    return MoTokenReader({fromUtf8(std::string(item, size).c_str())}).get(field);
}

// The element's text split at each space, read into the fields in turn up
// to the first item that does not convert.
template <typename T>
void loadNumbers(MoXmlInputArchive& archive, std::initializer_list<T*> fields) {
    const char* text = nullptr;
    if (!archive.readTreeText(0, text) || !text) return;
    for (T* field : fields) {
        const char* space = std::strchr(text, ' ');
        const std::size_t size = space ? std::size_t(space - text) : std::strlen(text);
        // The last item has no space after it, which ends the loop: "1 2" read into three fields
        // sets two and leaves the third. Items beyond the last field are ignored.
        if (!readItem(text, size, *field) || !space) return;
        text = space + 1;
    }
}

} // namespace

bool MoSaveIntsText(MoXmlOutputArchive& archive, std::initializer_list<int> values) {
    return saveNumbers(archive, values);
}
void MoLoadIntsText(MoXmlInputArchive& archive, std::initializer_list<int*> fields) { loadNumbers(archive, fields); }
bool MoSaveFloatsText(MoXmlOutputArchive& archive, std::initializer_list<float> values) {
    return saveNumbers(archive, values);
}
void MoLoadFloatsText(MoXmlInputArchive& archive, std::initializer_list<float*> fields) {
    loadNumbers(archive, fields);
}
