/*
 * Checks the conversion between UnicodeString and UTF-8 text, and the values read from pugixml
 * nodes.
 */
#include "app/serialization/MoPugiText.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

TEST(MoPugiText, ConversionsAndNodeValues) {
    const UnicodeString japanese(u"\u30D1\u30FC\u30C4 \U0001F600");
    const std::string bytes = UnicodeToPugiStr(japanese);
    // The emoji, a surrogate pair in UTF-16, becomes one sequence of four bytes.
    EXPECT_EQ(bytes, "\xE3\x83\x91\xE3\x83\xBC\xE3\x83\x84 \xF0\x9F\x98\x80");
    EXPECT_EQ(fromPugiString(bytes.c_str()), japanese);
    EXPECT_EQ(UnicodeToPugiStr(UnicodeString()), std::string());
    EXPECT_EQ(fromPugiString(nullptr), UnicodeString());

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<r><empty/><version>6.5.0</version><outer><inner/></outer><c><![CDATA[x<y]]></c></r>"));
    const pugi::xml_node r = doc.document_element();
    // An element without content reads as "0", while one that holds only elements reads as empty.
    EXPECT_EQ(GetNodeValue(r.child("empty")), UnicodeString(u"0"));
    EXPECT_EQ(GetNodeValue(r.child("version")), UnicodeString(u"6.5.0"));
    EXPECT_EQ(GetNodeValue(r.child("outer")), UnicodeString());
    EXPECT_EQ(GetNodeValue(r.child("c")), UnicodeString(u"x<y"));
}
