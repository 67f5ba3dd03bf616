#pragma once
// Text conversions for code that uses pugixml directly (key bindings, GUI
// XML, update documents, property lists): pugixml holds UTF-8, the program
// UTF-16.

#include "platform/rtl/UnicodeString.h"

#include <string>

namespace pugi { class xml_node; }

std::string UnicodeToPugiStr(const UnicodeString& text);
UnicodeString fromPugiString(const char* utf8);
// The text of the node's first text or CDATA child ("" when it has none);
// "0" for a node without any child.
UnicodeString GetNodeValue(const pugi::xml_node& node);
