/*
 * Checks how window records and the layout that gathers them are written to XML and read back.
 * Whole elements are compared where the order of fields matters, single values elsewhere. Reading
 * changes just the fields that are stored, so a partial element leaves the others at their
 * defaults. Comparing the written text of two records serves as a test of equality over everything
 * that is saved.
 */
#include "app/settings/MoWindowLayout.h"

#include "MoSettingsTestUtil.h"

namespace {

// Turns each bar into a tab, so an expected text must not contain a bar of its own.
std::string tabs(std::string text) {
    // The expected texts below are indented with "|" for readability.
    for (char& c : text)
        if (c == '|') c = '\t';
    return text;
}

} // namespace

TEST(MoWindowSettings, FreshRecordsWriteTheirDefaultsInOrder) {
    MoTestFolder folder;
    // The extracted text starts at the opening tag, so its first line has no indentation, while
    // the fields stand two tabs deep and the closing tag one.
    EXPECT_EQ(moElementText(moWriteRecord(folder, "sws", MoWindowSettings()), "sws"),
              tabs("<sws>\n"
                   "||<isDataSaved>0</isDataSaved>\n"
                   "||<size>0 28 1024 768</size>\n"
                   "||<sizeFloating>0 0 0 0</sizeFloating>\n"
                   "||<zoom>100</zoom>\n"
                   "||<isFloating>0</isFloating>\n"
                   "||<isVisible>1</isVisible>\n"
                   "||<isMaximized>1</isMaximized>\n"
                   "||<isFullScreen>0</isFullScreen>\n"
                   "|</sws>"));
    // Subclasses add their fields after the base's, in the same element.
    const std::string selector = moElementText(moWriteRecord(folder, "sws", MoCellSelectorWindowSettings()), "sws");
    EXPECT_NE(selector.find("<size>0 28 400 600</size>"), std::string::npos);
    EXPECT_NE(selector.find("<isVisible>0</isVisible>"), std::string::npos);
    EXPECT_NE(selector.find("<isFullScreen>0</isFullScreen>\n\t\t<itemHeight>0</itemHeight>\n\t</sws>"),
              std::string::npos);
    const std::string curve = moElementText(moWriteRecord(folder, "sws", MoCurveEditorWindowSettings()), "sws");
    EXPECT_NE(curve.find("<syncXYZoom>1</syncXYZoom>\n\t\t<zoomMulFactorByWheel>1.25</zoomMulFactorByWheel>\n"),
              std::string::npos);
    // The defaults of these two windows differ from the base record: a background colour of its
    // own here, and another size below.
    EXPECT_NE(moWriteRecord(folder, "sws", MoMeshEditorWindowSettings()).find("<bgColor>FF000080</bgColor>"),
              std::string::npos);
    EXPECT_NE(moWriteRecord(folder, "sws", MoProjectOptionWindowSettings()).find("<size>0 28 717 500</size>"),
              std::string::npos);
}

TEST(MoWindowSettings, ReadingKeepsMissingFieldsAndClampsTheWheelZoom) {
    MoTestFolder folder;
    MoWindowSettings plain;
    // Only the zoom is stored. Size and flags must keep the values of a fresh record instead of
    // falling to zero.
    ASSERT_TRUE(moReadRecord(folder, "<sws><zoom>250</zoom></sws>", "sws", plain));
    EXPECT_EQ(plain.zoom, 250.0f);
    EXPECT_EQ(plain.size.w, 1024);
    EXPECT_TRUE(plain.isVisible);
    EXPECT_FALSE(plain.isDataSaved);

    struct Case { const char* stored; float want; };
    // The factor is held to 1..256: 0.5 and -7 become 1, 300 becomes 256, and 2 passes unchanged.
    for (const Case& c : {Case{"0.5", 1.0f}, Case{"300", 256.0f}, Case{"2", 2.0f}, Case{"-7", 1.0f}}) {
        MoCurveEditorWindowSettings curve;
        ASSERT_TRUE(moReadRecord(folder, std::string("<sws><zoomMulFactorByWheel>") + c.stored +
                                             "</zoomMulFactorByWheel></sws>", "sws", curve));
        EXPECT_EQ(curve.zoomMulFactorByWheel, c.want) << c.stored;
    }
    // The clamp applies to reading only.
    MoCurveEditorWindowSettings wide;
    wide.zoomMulFactorByWheel = 300.0f;
    EXPECT_NE(moWriteRecord(folder, "sws", wide).find("<zoomMulFactorByWheel>300<"), std::string::npos);
}

TEST(MoWindowLayout, FreshLayoutWritesSixteenWindowsThenTheSplitters) {
    MoTestFolder folder;
    const std::string text = moWriteRecord(folder, "value", MoWindowLayout());
    // The closing bracket keeps "swsLayout" from matching "swsLayoutInfo". The splitters include
    // their value, so the list also checks that they start at 0.
    const char* const order[] = {"<name", "<swsMainForm>", "<swsSourceList>", "<swsObjectList>",
                                 "<swsSourceObject>", "<swsFrameControl>", "<swsLayout>", "<swsLayoutInfo>",
                                 "<swsAttribute>", "<swsCurveEditor>", "<swsEffectEditor>",
                                 "<swsUserDataEditor>", "<swsCellSelector>", "<swsProjectOption>",
                                 "<swsMeshEditor>", "<swsSignalEditor>", "<swsPreview>",
                                 "<FrameControlSplitter>0<", "<LeftPanelSplitter>0<", "<CenterTopPanelSplitter>0<",
                                 "<RightPanelSplitter>0<", "<CenterTopLayoutSplitter>0<", "<LeftLayoutSplitter>0<",
                                 "<RightLayoutSplitter>0<"};
    std::size_t at = 0;
    for (const char* element : order) {
        // Each search starts where the last one ended, so an element written too early is not
        // found and fails as if it were absent. The ASSERT stops there, since a failed search
        // gives no position to go on from.
        const std::size_t found = text.find(element, at);
        ASSERT_NE(found, std::string::npos) << element << " after position " << at;
        at = found;
    }
    // The layout must not write an element with this name.
    EXPECT_EQ(text.find("ManualWeight"), std::string::npos);
    EXPECT_NE(text.find("<name></name>"), std::string::npos);
}

TEST(MoWindowLayout, RoundTripAndPartialElement) {
    MoTestFolder folder;
    MoWindowLayout layout;
    // The values set here differ from the defaults seen in the tests above, so a field lost on the
    // way shows up in the comparison.
    layout.name = u"Wide";
    layout.swsMainForm.isDataSaved = true;
    layout.swsMainForm.size = {10, 20, 1600, 900};
    layout.swsCurveEditor.syncXYZoom = false;
    layout.swsMeshEditor.bgColor.fromARGB(0x80112233u);
    layout.swsCellSelector.itemHeight = 64;
    layout.RightPanelSplitter = 180;
    layout.FrameControlSplitter = 42;
    const std::string written = moWriteRecord(folder, "value", layout);

    MoWindowLayout back;
    // Reading builds its own document around the element, so the outer one is stripped first.
    ASSERT_TRUE(moReadRecord(folder, moElementText(written, "value"), "value", back));
    // Comparing the text covers the written fields that are not checked one by one below.
    EXPECT_EQ(moWriteRecord(folder, "value", back), written);
    EXPECT_EQ(back.name, u"Wide");
    EXPECT_EQ(back.swsMeshEditor.bgColor.toARGB(), 0x80112233u);

    MoWindowLayout partial;
    // One field of one window is stored; the other windows have no element at all, and the read
    // still succeeds.
    ASSERT_TRUE(moReadRecord(folder, "<value><swsPreview><zoom>50</zoom></swsPreview></value>", "value", partial));
    EXPECT_EQ(partial.swsPreview.zoom, 50.0f);
    EXPECT_FALSE(partial.swsMainForm.isDataSaved);
    EXPECT_EQ(partial.RightPanelSplitter, 0);
    // A fresh layout with the same single change must write the same text, which shows that the
    // partial read touched nothing else that is saved.
    EXPECT_EQ(moWriteRecord(folder, "value", partial),
              [&] { MoWindowLayout expected; expected.swsPreview.zoom = 50.0f;
                    return moWriteRecord(folder, "value", expected); }());
}
