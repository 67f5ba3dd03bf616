#pragma once
// Quoted texts and identifiers of the text outputs. Names come from motion
// files and file names, so they are escaped for the target language; text
// that needs no escape comes out unchanged. In Shift_JIS output the second
// byte of a double-byte character (which may be 0x5C) is never escaped.

#include "Converter/src/common/TextEncoding.h"

#include <string>

namespace textescape {

enum class Language { JavaScript, Lua, C };

// The body of a JavaScript or JSON string literal quoted with `quote`.
std::string escapeJs(const std::string& text, char quote, textenc::Encoding encoding);
// The body of a Lua string literal quoted with `quote`.
std::string escapeLua(const std::string& text, char quote, textenc::Encoding encoding);
// The body of a C string literal in double quotes.
std::string escapeC(const std::string& text, textenc::Encoding encoding);

// A valid identifier of the language: other characters become "_", a
// leading digit gets "_" in front, a reserved word gets "_" behind.
std::string toIdentifier(const std::string& name, Language language);

} // namespace textescape
