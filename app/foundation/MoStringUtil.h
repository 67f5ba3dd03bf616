#pragma once
// Text helpers shared by several subsystems: copies into plain byte
// buffers, percent-encoding, the object-name check, clean-up of typed
// numbers and a membership test over lists of names.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <string>

// Fills the buffer with the text's UTF-8 bytes and zeros after them. The
// buffer always ends in a zero: a text that does not fit is cut before the
// last byte, at the start of a character. Returns the destination.
char* copyToAnsiBuffer(char* destination, std::uint32_t size, const UnicodeString& text);
// A new array of 2 × length bytes (1 for an empty text) filled by
// copyToAnsiBuffer; null when memory runs out. Freed with delete[].
char* MoMakeAscString(const UnicodeString& text);
// Writes the zero-terminated UTF-8 form into at most size bytes, never
// splitting a character; returns the bytes written with the zero (0 when
// size is 0).
std::uint32_t copyToUtf8Buffer(char* destination, std::uint32_t size, const UnicodeString& text);
// A new zero-terminated UTF-8 array (6 × length bytes, 1 for an empty
// text); null when memory runs out. Freed with delete[].
char* newUtf8Buffer(const UnicodeString& text);
// Every byte other than letters, digits and ". _ - ~" as %XX (upper case),
// up to the first zero byte.
std::string percentEnc(const std::string& bytes);
// Whether a name may be given to an object: not empty, no reserved device
// name between its dots, no character invalid in file names, no leading
// blank and no apostrophe.
bool ObjectNameChack(const UnicodeString& name);
// The text with every "-" removed except in the first position.
UnicodeString MoRemoveWasteMinusChar(const UnicodeString& text);

// Whether the text equals one of the listed strings before the first empty
// one: __cotainsStringsIn(&name, "Cut", "Copy", "").
template <class... Names>
bool __cotainsStringsIn(const UnicodeString* text, const Names&... names) {
    static_assert(sizeof...(Names) > 0, "the list ends with an empty string");
    const std::string wanted = text ? text->ToUtf8() : std::string();
    bool ended = false, found = false;
    for (const char* name : {static_cast<const char*>(names)...}) {
        if (ended || found) break;
        if (!name || !*name) ended = true;
        else found = wanted == name;
    }
    return found;
}
