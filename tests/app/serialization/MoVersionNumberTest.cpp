/*
 * Parses version texts, prints them and packs them into integers in a three-part and a four-part
 * form, and checks that the packed integers sort as their versions do.
 */
#include "app/serialization/MoVersionNumber.h"

#include <gtest/gtest.h>

TEST(MoVersionNumber, TextForms) {
    using V = MoVersionNumber;
    struct Case { const char16_t* text; V::Type type; const char16_t* printed; std::uint32_t packed; };
    // Packing gives one byte to a part: 2.01.00 is 2 * 65536 + 1 * 256 = 131328. A part keeps its
    // low eight bits, which turns 256 into 0.
    const Case cases[] = {
        {u"2.01.00", V::ThreePart, u"2.01.00", 131328},
        {u"1.2", V::ThreePart, u"1.02.00", 0x010200},
        {u"1.2.3.4", V::ThreePart, u"1.02.03", 0x010203},
        {u"6.1.0.12", V::FourPart, u"6.01.00.12", 6u * 16777216 + 65536 + 12},
        {u"1.256.0", V::ThreePart, u"1.00.00", 0x010000},
        {u"", V::ThreePart, u"0.00.00", 0},
        {u"7", V::FourPart, u"7.00.00.00", 7u << 24},
        {u"x.y.z", V::ThreePart, u"0.00.00", 0},
    };
    for (const auto& c : cases) {
        V v(c.text, c.type);
        EXPECT_EQ(v.string(c.type), UnicodeString(c.printed)) << UnicodeString(c.text);
        EXPECT_EQ(v.integer(c.type), c.packed) << UnicodeString(c.text);
    }
    V v(u"2.01.05", V::ThreePart);
    // The third number of a three-part text goes to release, not revision, so the four-part
    // packing below has the 5 in its lowest byte.
    EXPECT_EQ(v.revision, 0);
    EXPECT_EQ(v.release, 5);
    EXPECT_EQ(v.integer(V::FourPart), 2u * 16777216 + 65536 + 5);
    EXPECT_EQ(v.string(static_cast<V::Type>(2)), UnicodeString());
    EXPECT_EQ(v.integer(static_cast<V::Type>(2)), 0u);
}

TEST(MoVersionNumber, PackedIntegersOrderLikeVersions) {
    using V = MoVersionNumber;
    V v;
    // 66051 is 1 * 65536 + 2 * 256 + 3.
    v.set(66051u, V::ThreePart);
    EXPECT_EQ(v.string(V::ThreePart), UnicodeString(u"1.02.03"));
    const char16_t* ordered[] = {u"0.09.09", u"1.00.00", u"1.00.01", u"1.02.00", u"2.00.00", u"2.01.00"};
    for (int i = 1; i < 6; ++i) {
        V a(ordered[i - 1], V::ThreePart), b(ordered[i], V::ThreePart);
        EXPECT_LT(a.integer(V::ThreePart), b.integer(V::ThreePart));
        EXPECT_LT(a.integer(V::FourPart), b.integer(V::FourPart));
    }
}
