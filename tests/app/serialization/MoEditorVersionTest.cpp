/*
 * Pins the table that maps an editor version to its document versions, labels and additions. One
 * test reads each row directly, one asks for an id outside the table, and one asks what was added
 * after a given version. The expected values are written out in full, so a change to the table has
 * to be repeated here.
 */
#include "app/serialization/MoEditorVersion.h"
#include "tests/app/foundation/MoLogRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Id = MoEditorVersionId;
using Kind = MoAttributeKind;
using Type = MoPartType;

TEST(MoEditorVersion, RowsGiveEachDocumentKindsVersion) {
    const struct {
        Id id;
        const char16_t* label;
        const char16_t* versions[5];   // project, pack, cell map, effect, sequence pack
    } rows[] = {
        {Id::v5_8, u"5.8", {u"1.02.02", u"1.02.02", u"1.00.02", u"1.01.00", u"0.00.00"}},
        {Id::v6_0, u"6.0 ~ 6.1", {u"2.00.00", u"2.00.01", u"2.00.00", u"2.00.00", u"0.00.00"}},
        {Id::v6_2, u"6.2 ~ 6.3", {u"2.00.01", u"2.00.03", u"2.00.00", u"2.00.00", u"0.00.00"}},
        {Id::v6_4, u"6.4", {u"2.00.01", u"2.00.04", u"2.00.00", u"2.00.00", u"2.00.00"}},
        {Id::v6_5, u"6.5", {u"2.00.02", u"2.00.04", u"2.00.00", u"2.00.00", u"2.00.00"}},
    };
    for (const auto& r : rows) {
        const MoFileVersionDesc& desc = MoGetFileVersionDesc(r.id);
        SCOPED_TRACE(UnicodeString(r.label).ToUtf8());
        EXPECT_EQ(desc.label, UnicodeString(r.label));
        // The order must match the versions columns of the rows above, since both are read with
        // the same index.
        const MoVersionNumber* numbers[] = {&desc.projectVersion, &desc.animePackVersion, &desc.cellMapVersion,
                                            &desc.effectVersion, &desc.sequencePackVersion};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(numbers[i]->string(MoVersionNumber::ThreePart), UnicodeString(r.versions[i]));
        // Every list ends with its terminator, which always fits.
        EXPECT_EQ(desc.addedFeatures.back(), nullptr);
        EXPECT_EQ(desc.addedPartTypes.back(), MoFileVersionDesc::EOP);
        EXPECT_EQ(desc.addedAttributes.back(), MoFileVersionDesc::EOA);
    }
}

TEST(MoEditorVersion, AnIdPastTheTableIsReportedAndGivesTheNewestRow) {
    MoLogRecorder log;
    // Addresses are compared, so the fallback has to be the v6_5 row itself and not an equal copy.
    // Of the two lookups only the one with num may log, hence the count of one.
    EXPECT_EQ(&MoGetFileVersionDesc(Id::num), &MoGetFileVersionDesc(Id::v6_5));
    EXPECT_EQ(log.count(MoLogLevel::error, u"editorVersion < MoEditorVersionId::num"), 1);
}

// A kind leaves the result at the version that added it: DEFM is in the set after v6_0 but not in
// the set after v6_2, so it came with v6_2. Nothing follows v6_5, and num gives empty sets too,
// while invalid answers like v5_8.
TEST(MoEditorVersion, WhatLaterVersionsAdded) {
    const std::set<Kind> allKinds{Kind::LSCX, Kind::LSCY, Kind::LALP, Kind::PCOL,
                                  Kind::SHDR, Kind::MASK, Kind::SIGN, Kind::DEFM};
    const struct {
        Id id;
        std::set<UnicodeString> features;
        std::set<Type> partTypes;
        std::set<Kind> kinds;
    } cases[] = {
        {Id::invalid,
         {u"bone", u"mask", u"mesh"},
         {Type::armature, Type::mesh, Type::constraint, Type::mask, Type::joint, Type::bonepoint},
         allKinds},
        {Id::v5_8,
         {u"bone", u"mask", u"mesh"},
         {Type::armature, Type::mesh, Type::constraint, Type::mask, Type::joint, Type::bonepoint},
         allKinds},
        {Id::v6_0, {}, {}, {Kind::SHDR, Kind::SIGN, Kind::DEFM}},
        {Id::v6_2, {}, {}, {Kind::SHDR, Kind::SIGN}},
        {Id::v6_4, {}, {}, {}},
        {Id::v6_5, {}, {}, {}},
        {Id::num, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        EXPECT_EQ(MoGetAddedFeaturesAfter(c.id), c.features);
        EXPECT_EQ(MoGetAddedPartTypesAfter(c.id), c.partTypes);
        EXPECT_EQ(MoGetAddedAttributesAfter(c.id), c.kinds);
    }
    // As numbers: the kinds 9, 10, 12, 19, 21, 35, 37, 40.
    std::vector<int> numbers;
    // The comparison by name above would not notice a renumbered kind; this one does. The set
    // yields its kinds in ascending order, so the list of numbers must be ascending too.
    for (Kind kind : MoGetAddedAttributesAfter(Id::v5_8)) numbers.push_back(static_cast<int>(kind));
    EXPECT_EQ(numbers, (std::vector<int>{9, 10, 12, 19, 21, 35, 37, 40}));
}

} // namespace
