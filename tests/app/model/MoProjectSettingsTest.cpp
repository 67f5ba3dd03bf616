/*
 * Checks how project settings, and the rendering and effect settings they contain, pass through
 * XML, what reading corrects on the way, and how file extensions map to resource types and
 * formats. Most tests write a record or compose its elements by hand, read that over a starting
 * object and compare the result. The starting object matters: some absent items leave its value
 * alone, others fall back to a default. The editor version to save and the image libraries' limits
 * live outside the objects, so a test that changes them affects later ones unless the values are
 * put back.
 */
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoResourceType.h"

#include "tests/app/model/MoRecordTestUtil.h"

namespace {

using K = MoAttributeKind;

// GoogleTest builds a new fixture for each test, so neither the files in the folder nor the
// recorded log lines carry over from one test to the next.
class MoProjectSettingsTest : public ::testing::Test {
protected:
    // The start object is taken by value: the caller's copy stays as it was, and the returned one
    // shows which fields the given elements touched. Elements left out of the body test what
    // reading does with absent items.
    MoProjectSettings read(const std::string& settingsBody, MoProjectSettings start = MoProjectSettings()) {
        moReadRecord(folder, "<settings>" + settingsBody + "</settings>", start, u"settings");
        return start;
    }
    // Reading starts from default settings unless told otherwise, so a non-default value in the
    // result must have travelled through the file.
    MoProjectSettings roundTrip(const MoProjectSettings& written, MoProjectSettings start = MoProjectSettings()) {
        const std::string text = moWriteRecord(folder, written, u"settings");
        // The element is cut out with its own tags because moReadRecord wraps what it gets in a
        // new root. The cut needs a start tag without attributes; otherwise the text comes back
        // empty.
        const std::string settings = moElementText(text, "settings");
        moReadRecord(folder, settings, start, u"settings");
        return start;
    }
    MoTestFolder folder;
    MoLogRecorder log;
};

TEST(MoRenderingSettingsTest, EqualityComparesEveryField) {
    // One object stays at the defaults while the other differs from it in a single field at a
    // time.
    const MoRenderingSettings base;
    EXPECT_TRUE(base == MoRenderingSettings());
    MoRenderingSettings other;
    other.imageSizeExpansion3 = 1;
    EXPECT_FALSE(base == other);
    // Going back to the defaults first makes the next inequality depend on the next field alone.
    other = base;
    // The default alpha is 255, so this is the smallest possible difference.
    other.bgColor.a = 254;
    EXPECT_FALSE(base == other);
    other = base;
    other.outputType = u"avi";
    EXPECT_FALSE(base == other);
    MoEffectSettings grid;
    // The default grid size is 50; a difference of one must already count.
    grid.gridSize = 51;
    EXPECT_FALSE(MoEffectSettings() == grid);
    EXPECT_TRUE(MoEffectSettings() == MoEffectSettings());
}

TEST(MoRenderingSettingsTest, OldestEditorGetsSixItemsAndDefaultColourIsPackedArgb) {
    MoTestFolder folder;
    MoRenderingSettings settings;
    std::string full = moWriteRecord(folder, settings, u"renderingSettings");
    // Alpha leads the packed value: FF is 255, and the three 60s are red, green and blue at 96.
    EXPECT_NE(full.find("<bgColor>FF606060</bgColor>"), std::string::npos);
    EXPECT_NE(full.find("<imageSizeExpansion3>"), std::string::npos);
    {
        // The version is shared state. The scope object puts the previous one back at the end of
        // this block, so later tests save with the version they expect.
        MoScopedEditorVersion old(MoEditorVersionId::v5_8);
        const std::string text = moWriteRecord(folder, settings, u"renderingSettings");
        EXPECT_NE(text.find("<addAlphaChanel>"), std::string::npos);
        EXPECT_EQ(text.find("<imageSizeRatioW>"), std::string::npos);
        MoRenderingSettings back;
        // The older text has no imageSizeRatioW, so this 50 has to survive the read: here an
        // absent item keeps the value held.
        back.imageSizeRatioW = 50;
        moReadRecord(folder, moElementText(text, "renderingSettings"), back, u"renderingSettings");
        EXPECT_EQ(back.imageSizeRatioW, 50);
    }
}

TEST_F(MoProjectSettingsTest, RoundTripKeepsEveryStoredField) {
    MoProjectSettings s;
    s.animeBaseDirectory = u"anime";
    s.effectBaseDirectory = u"/abs/effects";
    s.player = u"custom";
    s.signal = u"mine";
    s.availableInterpolationTypes = {MoInterpolationType::bezier};
    s.availableFeatures = {u"mask"};
    s.cellTags.resize(1);
    s.cellTags[0].name = u"red";
    s.maxLoadableImageWidth = 2048;
    s.instanceStackMax = 7;
    s.coordUnit = MoCoordUnit::pix;
    s.filterMode = MoTexFilterMode::nearest;
    s.renderingSettings.outputType = u"PNG";
    s.effectSettings.gridSize = 9;
    s.attrSelPresetName[9] = u"J";
    s.attrSelPreset[9] = {K::ROTZ, K::POSX};
    // This flag is the exception among the fields set here: it is raised before writing but must
    // not come back from the file.
    s.deprecatedFeaturesFound = true;
    const MoProjectSettings back = roundTrip(s);
    EXPECT_EQ(back.animeBaseDirectory, u"anime");
    EXPECT_EQ(back.effectBaseDirectory, u"/abs/effects");
    EXPECT_EQ(back.player, u"custom");
    EXPECT_EQ(back.signal, u"mine");
    EXPECT_EQ(back.availableInterpolationTypes, s.availableInterpolationTypes);
    EXPECT_EQ(back.availableFeatures, s.availableFeatures);
    // An assertion that ends the test is needed here, since the next line would index an empty
    // vector.
    ASSERT_EQ(back.cellTags.size(), 1u);
    EXPECT_EQ(back.cellTags[0].name, u"red");
    EXPECT_EQ(back.maxLoadableImageWidth, 2048);
    EXPECT_EQ(back.instanceStackMax, 7);
    EXPECT_EQ(back.coordUnit, MoCoordUnit::pix);
    EXPECT_EQ(back.filterMode, MoTexFilterMode::nearest);
    EXPECT_TRUE(back.renderingSettings == s.renderingSettings);
    EXPECT_EQ(back.effectSettings.gridSize, 9);
    EXPECT_EQ(back.attrSelPresetName[9], u"J");
    EXPECT_EQ(back.attrSelPreset[9], s.attrSelPreset[9]);
    EXPECT_FALSE(back.deprecatedFeaturesFound);
}

TEST_F(MoProjectSettingsTest, OldestEditorLeavesNewerItemsOut) {
    MoScopedEditorVersion old(MoEditorVersionId::v5_8);
    MoProjectSettings s;
    // These two values differ from the defaults, so their loss further down shows that they were
    // not stored.
    s.signal = u"x";
    s.effectSettings.gridSize = 3;
    const std::string text = moWriteRecord(folder, s, u"settings");
    for (const char* item : {"<signal>", "<availableInterpolationTypes>", "<coordUnit>", "<effectSettings>",
                             "<useDecimalDigit>", "<unpremultiplyAlpha>", "<vertexAnimeFloat>", "<allowNPOT>",
                             "<instanceStackMax>", "<attrSelPresetNameA>", "<selectedAttrSelPreset>"})
        EXPECT_EQ(text.find(item), std::string::npos) << item;
    MoProjectSettings start;
    // Both flags start as true, so finding them false afterwards proves that reading resets these
    // absent items instead of keeping them.
    start.vertexAnimeFloat = true;
    start.allowNPOT = true;
    moReadRecord(folder, moElementText(text, "settings"), start, u"settings");
    // The written object held x and 3, but neither reached the file, so the reader ends with the
    // defaults, an empty signal and 50.
    EXPECT_EQ(start.signal, u"");
    EXPECT_EQ(start.effectSettings.gridSize, 50);
    EXPECT_FALSE(start.vertexAnimeFloat);
    EXPECT_FALSE(start.allowNPOT);
}

TEST_F(MoProjectSettingsTest, LegacyPlatformNamesThePlayer) {
    // When a platform element is present the player element is passed over: html5 selects its own
    // player name, and the text any is not used.
    EXPECT_EQ(read("<platform>html5</platform><player>any</player>").player, u"mop_for_html5");
    MoProjectSettings start;
    start.player = u"before";
    // Unity maps to no player name, and the player element is still ignored, so the value held
    // before the read stays.
    EXPECT_EQ(read("<platform>Unity</platform><player>any</player>", start).player, u"before");
    // Without a platform element the player element is taken as it stands.
    EXPECT_EQ(read("<player>mop_for_corona</player>").player, u"mop_for_corona");
}

TEST_F(MoProjectSettingsTest, ReadingCorrectsValues) {
    // MOPJ names the project format, which is not among the animation export formats listed in
    // ExportFormatLists, so the read falls back to moax.
    EXPECT_EQ(read("<exportAnimeFileFormat>MOPJ</exportAnimeFileFormat>").exportAnimeFileFormat, MoFileFormat::moax);
    // The long descriptive text is a stored spelling of the JSON format and must go on being
    // recognised.
    EXPECT_EQ(read("<exportAnimeFileFormat>JSON (MOP for HTML5/RPGMV/TMC OSS API)</exportAnimeFileFormat>")
                  .exportAnimeFileFormat,
              MoFileFormat::json);
    // The list of cell map export formats is empty, and the value read here ends as invalid rather
    // than as some default format.
    EXPECT_EQ(read("<exportCellMapFileFormat>MOCE</exportCellMapFileFormat>").exportCellMapFileFormat,
              MoFileFormat::invalid);
    // The value is held within 1 to 9999: 0 and -5 rise to 1, 10000 drops to 9999 and 42 passes
    // unchanged.
    for (auto [text, expected] : {std::pair{"0", 1}, {"10000", 9999}, {"-5", 1}, {"42", 42}})
        EXPECT_EQ(read(std::string("<instanceStackMax>") + text + "</instanceStackMax>").instanceStackMax, expected);
    // The stored word for nearest is spelled nearlest. Files hold it in this form, so changing the
    // word would change how they read.
    EXPECT_EQ(read("<filterMode>nearlest</filterMode>").filterMode, MoTexFilterMode::nearest);
    // Lines recorded by the reads above are dropped so that the count below belongs to the unknown
    // word alone.
    log.lines.clear();
    EXPECT_EQ(read("<filterMode>blurry</filterMode>").filterMode, MoTexFilterMode::linear);
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Unknown enum string: blurry").size(), 1u);
    EXPECT_EQ(read("").filterMode, MoTexFilterMode::linear);
}

TEST_F(MoProjectSettingsTest, FirstCellIsRemovedFromDefaultKeysOnReadOnly) {
    log.lines.clear();
    const MoProjectSettings s =
        read("<defaultSetAttributes><item>CELL</item><item>POSX</item><item>CELL</item></defaultSetAttributes>");
    // Just the first CELL goes: CELL, POSX, CELL becomes POSX, CELL.
    EXPECT_EQ(s.defaultSetAttributes, (std::vector<K>{K::POSX, K::CELL}));
    // The message is counted before the round trip, because that reads the list again and runs the
    // same correction.
    EXPECT_EQ(log.matching(MoLogLevel::info, u"Cell attribute was removed from default attribute list.").size(), 1u);
    // The remaining CELL is now the first one, so another pass through the file removes it too and
    // leaves POSX.
    EXPECT_EQ(roundTrip(s).defaultSetAttributes, std::vector<K>{K::POSX});
}

TEST_F(MoProjectSettingsTest, ListsAndFeatureSetOnRead) {
    MoProjectSettings start;
    start.cellTags.resize(1);
    start.cellTags[0].name = u"held";
    // The start object holds one tag and the body brings two. A result of two, not three, shows
    // that reading does not append. The unknown word wobbly is dropped from the type list without
    // spoiling bezier.
    const MoProjectSettings s = read("<cellTags><value><name>a</name></value><value><name>b</name></value></cellTags>"
                                     "<availableInterpolationTypes><item>bezier</item><item>wobbly</item>"
                                     "</availableInterpolationTypes>",
                                     start);
    // A present list replaces the tags held; an absent one keeps them.
    ASSERT_EQ(s.cellTags.size(), 2u);
    EXPECT_EQ(s.cellTags[0].name, u"a");
    EXPECT_EQ(s.cellTags[1].name, u"b");
    EXPECT_TRUE(s.availableFeatures.empty());
    EXPECT_EQ(s.availableInterpolationTypes, std::vector<MoInterpolationType>{MoInterpolationType::bezier});
    // The body needs some other item, so that the record is read while its tag list is absent.
    const MoProjectSettings kept = read("<strictVer4>0</strictVer4>", start);
    ASSERT_EQ(kept.cellTags.size(), 1u);
    EXPECT_EQ(kept.cellTags[0].name, u"held");
}

TEST_F(MoProjectSettingsTest, WritingStoresTheValueBeforeCorrection) {
    MoProjectSettings s;
    // Zero lies below the allowed minimum of 1. The file receives the 0, and the correction then
    // reaches the object itself, although it was passed by const reference.
    s.instanceStackMax = 0;
    const std::string text = moWriteRecord(folder, s, u"settings");
    EXPECT_NE(text.find("<instanceStackMax>0</instanceStackMax>"), std::string::npos);
    EXPECT_EQ(s.instanceStackMax, 1);
}

TEST_F(MoProjectSettingsTest, ListFunctions) {
    MoProjectSettings s;
    std::vector<MoInterpolationType> types;
    // With no types chosen, the selectable list is the full six; strictVer4 narrows it to four.
    // Reusing the same vector also shows that it is refilled, not extended.
    s.availableInterpolationTypes.clear();
    s.selectableInterpolationTypes(&types);
    EXPECT_EQ(types.size(), 6u);
    s.strictVer4 = true;
    s.selectableInterpolationTypes(&types);
    EXPECT_EQ(types.size(), 4u);
    // The vector starts with an entry, so the exact comparison would reveal a function that
    // appends.
    std::vector<MoCoordUnit> units{MoCoordUnit::pix};
    s.availableCoordUnits(&units);
    EXPECT_EQ(units, (std::vector<MoCoordUnit>{MoCoordUnit::rate, MoCoordUnit::pix}));

    struct RejectAll : MoProjectSettings::AttrFilter {
        bool operator()(MoAttributeKind) const override { return false; }
    } rejectAll;
    MoProjectSettings t;
    // A newly constructed object already has its attribute list filled; this copy is the reference
    // for the rebuilt list at the end.
    const auto all = t.availableAttributes;
    EXPECT_FALSE(all.empty());
    for (K removed : {K::FLPH, K::FLPV, K::VCOL, K::ANCX, K::ANCY})
        EXPECT_EQ(std::count(all.begin(), all.end(), removed), 0);
    t.initializeAvailableAttrs(&rejectAll);
    EXPECT_TRUE(t.availableAttributes.empty());
    // A null filter rejects nothing. The second call shows that the list is rebuilt from scratch,
    // since appending would double it.
    t.initializeAvailableAttrs(nullptr);
    t.initializeAvailableAttrs(nullptr);
    EXPECT_EQ(t.availableAttributes, all);
}

// Reading or writing a settings record never touches the image library's
// limits; applying one holds them within the ceilings.
TEST_F(MoProjectSettingsTest, ImageLoadLimitsAreAppliedExplicitlyAndClamped) {
    // A known value is set first, because the limit may hold whatever was applied earlier in the
    // process.
    QDI_MAX_LOADABLE_WIDTH = 4096;
    read("<maxLoadableImageWidth>100</maxLoadableImageWidth>");
    EXPECT_EQ(QDI_MAX_LOADABLE_WIDTH.load(), 4096);
    MoProjectSettings s;
    // Width and file size exceed their ceilings and are cut to them; the negative height is raised
    // to 1.
    s.maxLoadableImageWidth = 2000000000;
    s.maxLoadableImageHeight = -3;
    s.maxLoadableImageFileSize = 2147483647;
    s.applyImageLoadLimits();
    EXPECT_EQ(QDI_MAX_LOADABLE_WIDTH.load(), MoProjectSettings::kMaxLoadableImageSideCeiling);
    EXPECT_EQ(moimglib::MAX_LOADABLE_WIDTH.load(), MoProjectSettings::kMaxLoadableImageSideCeiling);
    EXPECT_EQ(moimglib::MAX_LOADABLE_HEIGHT.load(), 1);
    EXPECT_EQ(moimglib::MAX_LOADABLE_FSIZE.load(), MoProjectSettings::kMaxLoadableImageFileSizeCeiling);
    // Applying default settings checks the default limits, 73400320 being 70 times 1024 times
    // 1024, and also replaces the extreme values set above.
    MoProjectSettings().applyImageLoadLimits();
    EXPECT_EQ(QDI_MAX_LOADABLE_HEIGHT.load(), 4096);
    EXPECT_EQ(moimglib::MAX_LOADABLE_FSIZE.load(), 73400320);
}

// With restrictXYAsInteger on, X and Y positions are kept whole (toward
// zero); every other kind, and every kind with it off, keeps its value.
TEST(MoProjectSettingsRuleTest, WholeXAndYPositionsOnlyWhileRestricted) {
    // The samples tell truncation from its neighbours: 10.7 gives 10 where rounding would give 11,
    // and -3.2 gives -3 where rounding down would give -4.
    struct Case {
        const char* what;
        K kind;
        bool restricted;
        bool applies;
        double value, kept;
    } cases[] = {
        {"X position", K::POSX, true, true, 10.7, 10},
        {"Y position, toward zero", K::POSY, true, true, -3.2, -3},
        {"a whole number stays", K::POSX, true, true, 4, 4},
        {"Z position", K::POSZ, true, false, 10.7, 10.7},
        {"X scale", K::SCLX, true, false, 1.5, 1.5},
        {"Z rotation", K::ROTZ, true, false, 12.5, 12.5},
        {"UV translation", K::UVTX, true, false, 0.25, 0.25},
        {"pivot offset", K::PVTX, true, false, 2.5, 2.5},
        {"X position, unrestricted", K::POSX, false, false, 10.7, 10.7},
        {"Y position, unrestricted", K::POSY, false, false, -3.2, -3.2},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to any failure inside this pass of the loop.
        SCOPED_TRACE(c.what);
        MoProjectSettings settings;
        settings.restrictXYAsInteger = c.restricted;
        EXPECT_EQ(settings.restrictsValues(c.kind), c.applies);
        EXPECT_DOUBLE_EQ(settings.restrictedValue(c.kind, c.value), c.kept);
    }
}

TEST(MoResourceTypeTest, ExtensionTable) {
    // A path can be known and still have no file format: hero.png is an image with format invalid.
    // Matching respects case, so .moae is found and .MOAE is not.
    struct Case {
        const char16_t* path;
        MoResourceType type;
        MoFileFormat format;
        bool known;
    } cases[] = {
        {u"/p/walk.moae", MoResourceType::animePack, MoFileFormat::moae, true},
        {u"/p/walk.MOAE", MoResourceType::invalid, MoFileFormat::invalid, false},
        {u"a.mo-signalsettings", MoResourceType::option, MoFileFormat::moop, true},
        {u"a.moop", MoResourceType::option, MoFileFormat::moop, true},
        {u"a.mopj", MoResourceType::project, MoFileFormat::mopj, true},
        {u"a.moqe", MoResourceType::sequencePack, MoFileFormat::moqe, true},
        {u"/p/hero.png", MoResourceType::image, MoFileFormat::invalid, true},
        {u"noext", MoResourceType::invalid, MoFileFormat::invalid, false},
        {u"a.txt", MoResourceType::invalid, MoFileFormat::invalid, false},
    };
    for (const Case& c : cases) {
        // Both outputs start as something other than invalid, so unknown paths show that the
        // function overwrites them even when it returns false.
        MoResourceType type = MoResourceType::image;
        MoFileFormat format = MoFileFormat::moa;
        EXPECT_EQ(getResourceTypeFromPath(c.path, &type, &format), c.known) << UnicodeString(c.path);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(format, c.format);
        // Either output may be null when just the answer is wanted, and the result must be the
        // same.
        EXPECT_EQ(getResourceTypeFromPath(c.path, nullptr, nullptr), c.known);
    }
}

TEST(MoResourceTypeTest, ExportFormatLists) {
    // The leftover entry must vanish from the result, and the order of the formats counts as well,
    // since vectors compare item by item.
    std::vector<MoFileFormat> formats{MoFileFormat::mopj};
    availableAnimeExportFormats(&formats);
    EXPECT_EQ(formats, (std::vector<MoFileFormat>{MoFileFormat::moax, MoFileFormat::moa, MoFileFormat::cSource,
                                                  MoFileFormat::moba, MoFileFormat::lua, MoFileFormat::js,
                                                  MoFileFormat::json}));
    // The vector is still full from the call above, so an empty result means it was cleared.
    availableCellMapExportFormats(&formats);
    EXPECT_TRUE(formats.empty());
}

} // namespace
