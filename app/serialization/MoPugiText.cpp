/*
 * Converts text between the program's strings and pugixml's UTF-8, replacing a null pointer with
 * empty text before the conversion sees it.
 */
#include "app/serialization/MoPugiText.h"

#include "app/foundation/MoUnicode.h"

#include <pugixml.hpp>

std::string UnicodeToPugiStr(const UnicodeString& text) { return toUtf8String(text); }

UnicodeString fromPugiString(const char* utf8) { return UnicodeString::FromUtf8(utf8 ? utf8 : ""); }

UnicodeString GetNodeValue(const pugi::xml_node& node) {
    if (!node.first_child()) return u"0";
    return fromPugiString(node.child_value());
}
