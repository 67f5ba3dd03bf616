#pragma once
// Quoted texts and identifiers of the text outputs. Names come from motion
// files and file names, so they are escaped for the target language; text
// that needs no escape comes out unchanged. In Shift_JIS output double-byte
// characters stay as they are, except those whose second byte is 0x5C, which
// every target would read as a back-slash: Lua and C get that byte as a
// numeric escape, JavaScript the character as a \u escape. Each literal
// thus reads back as the bytes (or, in scripts, the characters) of the text.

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
