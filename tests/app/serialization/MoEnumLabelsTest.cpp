/*
 * Fills the display names of the enumerations from the interface texts and checks them, first some
 * exact English labels, then that no label is missing in three languages. The labels live in a
 * shared table that initEnumDisplayNames fills from the loaded texts, so each language needs its
 * texts loaded first and then a new fill.
 */
#include "app/serialization/MoEnumLabels.h"

#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

namespace {

// Every value of the enumeration has a found label, but the part type
// "movenode", which has none.
template <typename E>
void expectLabelled(int language) {
    // Starts at -1, one below the first value, because that slot needs a label as well.
    for (int v = -1; v < static_cast<int>(E::num); ++v) {
        const UnicodeString& label = enumDisplayName(static_cast<E>(v));
        if (std::is_same_v<E, MoPartType> && v == static_cast<int>(MoPartType::movenode)) continue;
        EXPECT_FALSE(label.IsEmpty()) << language << " " << v;
        // Pos counts from 1 and gives 0 when the text is not found.
        EXPECT_EQ(label.Pos(u"No text resource found"), 0) << label;
    }
}

} // namespace

TEST(MoEnumLabels, FilledFromTheUiTexts) {
    {
        // The texts are gone when the block ends, so the checks below also show that the labels
        // outlive them.
        MoTestTexts english(1);
        ASSERT_TRUE(english.loaded());
        initEnumDisplayNames();
    }
    EXPECT_EQ(enumDisplayName(MoPartType::invalid), UnicodeString(u"Part Type"));
    EXPECT_EQ(enumDisplayName(MoPartType::movenode), UnicodeString());
    EXPECT_EQ(enumDisplayName(MoPartType::camera), UnicodeString(u"Camera"));
    EXPECT_EQ(enumDisplayName(MoBlendType::invalid), UnicodeString(u"Blend Operation"));
    EXPECT_EQ(enumDisplayName(MoTexFilterMode::nearest), UnicodeString(u"Nearest"));
    EXPECT_EQ(enumDisplayName(MoSortMode::z), UnicodeString(u"By Z Position"));
    EXPECT_EQ(enumDisplayName(MoAttributeKind::ORFY), UnicodeString(u"Pivot Offset.Y"));
    EXPECT_EQ(enumDisplayName(static_cast<MoPartType>(14)), UnicodeString());

        for (int language : {0, 1, 2}) {
        MoTestTexts texts(language);
        initEnumDisplayNames();
        expectLabelled<MoLanguage>(language);
        expectLabelled<MoPartType>(language);
        expectLabelled<MoBoundsType>(language);
        expectLabelled<MoInheritType>(language);
        expectLabelled<MoTexWrapMode>(language);
        expectLabelled<MoTexFilterMode>(language);
        expectLabelled<MoBlendType>(language);
        expectLabelled<MoSequenceType>(language);
        expectLabelled<MoAttributeKind>(language);
        expectLabelled<MoColorBlendTarget>(language);
        expectLabelled<MoInterpolationType>(language);
        expectLabelled<MoCoordUnit>(language);
        expectLabelled<MoSortMode>(language);
    }
    // Reads what the last pass, language 2, left in the table; the trailing blank belongs to the
    // expected label.
    EXPECT_EQ(enumDisplayName(MoLanguage::zh), UnicodeString(u"简体中文 "));
}
