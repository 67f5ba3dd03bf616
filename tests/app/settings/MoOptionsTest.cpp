/*
 * Checks the preferences document end to end: each fixture test puts text into a temporary file,
 * loads it through MoOptions::loadFromFile and compares both the values in memory and the text
 * left on disk. Most inputs are small edits of one golden document, so a difference points at the
 * edited element. The loaded object lives in the global gOptions, and a second load fills that
 * same object; a test that wants a clean read calls MoOptions::destroy() first. Some tests use
 * this on purpose and set up gOptions before loading.
 */
#include "app/foundation/MoLog.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoAppVersion.h"
#include "app/settings/MoOptions.h"
#include "tests/app/foundation/MoTestTexts.h"

#include "MoSettingsTestUtil.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

// The document a first start writes, with the build's own edition and
// version put in.
std::string goldenOptions() {
    // MOTILOOM_TEST_DATA has to be set before the run, because a std::string cannot be built from
    // the null pointer getenv returns for an unknown variable.
    std::string text = moReadFile(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/settings/MoOption_v6.golden.moop");
    // Replaces the first occurrence of the mark. A mark missing from the golden file makes find
    // return npos, and replace then throws std::out_of_range, so the test stops instead of
    // comparing against a half-filled document.
    auto put = [&](const std::string& mark, const std::string& value) {
        text.replace(text.find(mark), mark.size(), value);
    };
    put("@EDITION@", MoGetBuildEditionName());
    put("@EDITOR_VERSION@", getAppVersionText(false).ToUtf8());
    return text;
}

// Edits a copy and changes the first match alone, so a pattern that occurs in several places, such
// as in each layout slot, affects the earliest one. A pattern that is not found is reported as a
// failure and the text comes back unchanged, which keeps a stale pattern from passing unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string withoutElement(const std::string& text, const std::string& element) {
    return replaced(text, moElementText(text, element), "");
}

class MoOptionsTest : public ::testing::Test {
protected:
    // A new MoOptions takes its language from the environment, and the golden document stores
    // "en"; without this line the comparisons would depend on the machine's locale.
    void SetUp() override { setenv("LANGUAGE", "en", 1); }
    // Resets the global object so that no values reach the next test, also when an ASSERT has
    // ended the test early.
    void TearDown() override { MoOptions::destroy(); }

    // The reference is to the global object and ends with MoOptions::destroy(). With quit left
    // null the caller does not learn whether the user refused the document.
    MoOptions& load(bool valuesOnly = false, bool* quit = nullptr) {
        return *MoOptions::loadFromFile(path, valuesOnly, quit, MoDocumentBase::defaultIoOptions);
    }
    std::string file() const { return moReadFile(path.ToUtf8()); }
    void write(const std::string& content) const { moWriteFile(path.ToUtf8(), content); }

    MoTestTexts texts;
    MoRecordingMessagePresenter presenter{MoQueryResult::Yes};
    MoTestFolder folder;
    // Initialised from folder, so it has to stay declared after it: members are built in the order
    // of declaration.
    UnicodeString path = folder.path("MoOption_v6.moop");
};

} // namespace

TEST(MoOptionsLanguage, FollowsTheSystemAndFallsBackToEnglish) {
    struct Case { const char* language; MoLanguage want; };
    for (const Case& c : {Case{"ja_JP", MoLanguage::ja}, Case{"zh_TW", MoLanguage::zh}, Case{"en_GB", MoLanguage::en},
                          Case{"de", MoLanguage::en}}) {
        // The variable is read when the object is constructed, so each temporary MoOptions sees
        // the value set just before it. The region is ignored, as "zh_TW" gives zh, and "de"
        // matches none of the known languages and gives en.
        setenv("LANGUAGE", c.language, 1);
        EXPECT_EQ(MoOptions().language, c.want) << c.language;
    }
    EXPECT_EQ(MoCurrentLanguage(), MoLanguage::en) << "English while there are no preferences";
    gOptions = new MoOptions;
    gOptions->language = MoLanguage::invalid;   // a stored name that is none of the three
    EXPECT_EQ(MoCurrentLanguage(), MoLanguage::en);
    // This test has no fixture and thus no TearDown, so it has to clear the global object itself.
    MoOptions::destroy();
    EXPECT_EQ(gOptions, nullptr);
}

TEST(MoAppVersion, BundleVersionAndBuild) {
    EXPECT_EQ(getBundleVersion(), u"6.5.0");
    // The flag decides whether the build number is appended: 6.5.0 without it, 6.5.0.1133 with it.
    EXPECT_EQ(getAppVersionText(false), u"6.5.0");
    EXPECT_EQ(getAppVersionText(true), u"6.5.0.1133");
}

TEST_F(MoOptionsTest, FirstStartWritesTheCompleteDocument) {
    load(true);
    EXPECT_FALSE(std::filesystem::exists(path.ToUtf8())) << "a values-only load never writes";
    // Starts as true so that the check below proves the load itself cleared it.
    bool quit = true;
    MoOptions& options = load(false, &quit);
    EXPECT_FALSE(quit);
    EXPECT_EQ(&options, gOptions);
    EXPECT_EQ(moDifference(file(), goldenOptions()), "");
    EXPECT_EQ(options.fileExtension(), u"moop");
    EXPECT_EQ(options.fileFilter(), u"Option files (*.moop)|*.moop");

    // A complete document is read back without being written again.
    MoOptions::destroy();
    // The number 7 differs from the default 100, so reading it back shows that the value came from
    // the file and not from the constructor.
    write(replaced(goldenOptions(), "<undoBufferMax>100<", "<undoBufferMax>7<"));
    EXPECT_EQ(load().undoBufferMax, 7);
    EXPECT_EQ(moDifference(file(), replaced(goldenOptions(), "<undoBufferMax>100<", "<undoBufferMax>7<")), "");
    EXPECT_TRUE(presenter.requests().empty());
}

// Tells apart what makes a full load write the document again and what it fills in silently.
// Whether a write took place is read off the file's text, with the help of two values planted in
// it.
TEST_F(MoOptionsTest, MissingGroupsAndKeysAreRewrittenButNotKeysInsideAGroup) {
    const std::string golden = goldenOptions();
    // Both edits are markers. logCommand is 0 by default, so true after loading proves the stored
    // values were used. interpolateColorBlendAsVer4 is corrected to 1 in memory by a full read, so
    // the file shows 1 if it was written again and still 0 if it was left alone.
    const std::string changed = replaced(replaced(golden, "<logCommand>0<", "<logCommand>1<"),
                                         "<interpolateColorBlendAsVer4>1<", "<interpolateColorBlendAsVer4>0<");
    // A full read brings the project defaults to the current rules.
    const std::string rewritten =
        replaced(changed, "<interpolateColorBlendAsVer4>0<", "<interpolateColorBlendAsVer4>1<");
    // The last member says whether the load writes the file. In the first four cases the expected
    // text is the complete document, so the removed element must be back with its default. In the
    // other three the file must stay exactly as given, although memory holds the default:
    // "standard" on disk, for instance, still reads as pugixml.
    const struct { const char* name; std::string content; bool rewritten; } cases[] = {
        {"group", withoutElement(changed, "cellListViewSettings"), true},
        {"top-level key", withoutElement(changed, "lastRSSBuildDate"), true},
        {"value map", withoutElement(changed, "intValues"), true},
        {"layouts", withoutElement(changed, "uiLayoutSettings"), true},
        {"key inside a group", replaced(changed, "<copyFoldedKeyframes>1</copyFoldedKeyframes>", ""), false},
        {"xmlParser", replaced(changed, "<xmlParser>pugixml<", "<xmlParser>standard<"), false},
        {"find attributes", withoutElement(changed, "findAttributes"), false},
    };
    for (const auto& c : cases) {
        write(c.content);
        MoOptions& options = load();
        EXPECT_TRUE(options.logCommand) << c.name << ": values read are kept";
        EXPECT_EQ(options.xmlParser, u"pugixml") << c.name;
        EXPECT_TRUE(options.frameControlViewSettings.copyFoldedKeyframes) << c.name;
        EXPECT_EQ(moDifference(file(), c.rewritten ? rewritten : c.content), "") << c.name;
        // Without this the next round would load into the same object, and an element missing from
        // its file could show a value left from the round before.
        MoOptions::destroy();
    }
}

TEST_F(MoOptionsTest, MissingWindowRecordGetsTheDialogSize) {
    // With the whole record gone, the size has to come from the program: 520 by 480 for this
    // dialog, not the 1024 width that the other window has. The file is written again with that
    // size, its last two numbers being width and height, and isDataSaved stays 0.
    write(withoutElement(goldenOptions(), "swsExportDialog"));
    MoOptions& options = load();
    EXPECT_EQ(options.swsExportDialog.size.w, 520);
    EXPECT_EQ(options.swsExportDialog.size.h, 480);
    EXPECT_EQ(options.swsAnimeSelector.size.w, 1024);
    EXPECT_NE(file().find("<swsExportDialog>\n\t\t<isDataSaved>0</isDataSaved>\n\t\t<size>0 28 520 480</size>"),
              std::string::npos);
}

TEST_F(MoOptionsTest, ANewerDocumentRefusedByTheUserIsNeitherReadNorWritten) {
    // The version is raised above the current 2.00.03 to trigger the question, and undoBufferMax
    // is set to 7 to show whether the contents were read: 7 if they were, the default 100 if not.
    const std::string newer = replaced(replaced(goldenOptions(), "version=\"2.00.03\"", "version=\"3.00.00\""),
                                       "<undoBufferMax>100<", "<undoBufferMax>7<");
    write(newer);
    presenter.queuePress(MoMsgDlgBtn::No);
    bool quit = false;
    // Refusing still yields a usable object with default values; the refusal is passed on through
    // quit, and the file keeps its text to the byte.
    EXPECT_EQ(load(false, &quit).undoBufferMax, 100);
    EXPECT_TRUE(quit);
    EXPECT_EQ(file(), newer);
    ASSERT_EQ(presenter.requests().size(), 1u);
    EXPECT_EQ(presenter.requests()[0].textId, u"Message_QueryUnknownFileVersion");
    MoOptions::destroy();

    // Same file, other answer: the value 7 is now read, and quit, still true from the refused
    // load, is set back to false.
    presenter.queuePress(MoMsgDlgBtn::Yes);
    EXPECT_EQ(load(false, &quit).undoBufferMax, 7);
    EXPECT_FALSE(quit);
    MoOptions::destroy();

    // A values-only load asks nothing.
    EXPECT_EQ(load(true, &quit).ToolBarSmallIcon, false);
    // One request from the refused load and one from the accepted load; the values-only load added
    // none.
    EXPECT_EQ(presenter.requests().size(), 2u);
}

TEST_F(MoOptionsTest, AnUnreadableDocumentIsKeptBesideTheNewOne) {
    // An empty message means that the test checks no request for that case; the text that is not
    // XML is such a case.
    const struct { const char* name; std::string content; const char16_t* message; } cases[] = {
        {"not XML", "<MotiloomOption version=\"2.00.03\"><recentProjects>", u""},
        {"another root", "<?xml version=\"1.0\"?>\n<MotiloomProject version=\"2.00.03\"/>",
         u"Message_ErrorFileUnknownType"},
    };
    for (const auto& c : cases) {
        write(c.content);
        load();
        EXPECT_EQ(moDifference(file(), goldenOptions()), "") << c.name;
        // The backup must hold the damaged text unchanged, while the document's own path already
        // has fresh defaults.
        EXPECT_EQ(moReadFile(folder.file("MoOption_v6.moop.bak")), c.content) << c.name;
        if (*c.message) {
            ASSERT_FALSE(presenter.requests().empty());
            EXPECT_EQ(presenter.requests().back().textId, c.message);
        }
        // Removed so that a backup found in the next round was made in that round.
        std::filesystem::remove(folder.file("MoOption_v6.moop.bak"));
        MoOptions::destroy();
    }
}

TEST_F(MoOptionsTest, ValuesOnlyThenFullRead) {
    // Four values are moved away from their defaults. The values-only load has to pick up
    // language, ToolBarSmallIcon and useDX and leave undoBufferMax at 100, which separates the
    // early part of the read from the full one.
    write(replaced(replaced(replaced(replaced(goldenOptions(), "<language>en<", "<language>ja<"),
                                     "<ToolBarSmallIcon>0<", "<ToolBarSmallIcon>1<"),
                            "<useDX>0<", "<useDX>1<"),
                   "<undoBufferMax>100<", "<undoBufferMax>9<"));
    MoOptions& early = load(true);
    EXPECT_EQ(early.language, MoLanguage::ja);
    EXPECT_TRUE(early.ToolBarSmallIcon);
    EXPECT_TRUE(early.fmxSettings.useDX);
    EXPECT_EQ(early.undoBufferMax, 100);
    EXPECT_TRUE(early.loadValuesOnly);
    EXPECT_EQ(early.strValue(u"env.other.guiDrawType"), u"GDIP") << "derived by the full read only";

    // The full read completes the object from the early load instead of replacing it, so
    // references taken early stay valid.
    MoOptions& full = load();
    EXPECT_EQ(&full, &early);
    EXPECT_EQ(full.undoBufferMax, 9);
    EXPECT_FALSE(full.loadValuesOnly);
    EXPECT_EQ(full.strValue(u"env.other.guiDrawType"), u"DXHardware");
    // guiDrawType follows from the two switches: GDIP before the full read, DXHardware with useDX
    // alone, DXSoftware once useDXSoftware is set too. It is worked out while loading, so the
    // change is saved, the object destroyed and the file read again before the check.
    full.fmxSettings.useDXSoftware = true;
    full.saveToFile();
    MoOptions::destroy();
    EXPECT_EQ(load().strValue(u"env.other.guiDrawType"), u"DXSoftware");

    // A language that is none of the three reads as -1.
    MoOptions::destroy();
    write(replaced(goldenOptions(), "<language>en<", "<language>fr<"));
    EXPECT_EQ(load().language, MoLanguage::invalid);
    // The invalid value stays in the object, while callers asking for the current language still
    // get a usable one.
    EXPECT_EQ(MoCurrentLanguage(), MoLanguage::en);
}

TEST_F(MoOptionsTest, UpgradesByStoredVersion) {
    // The inner replacement puts in the text it takes out; its use is that it fails if the golden
    // document does not store vertexAnimeFloat as 0, the state the upgrade starts from. The outer
    // one removes the mask feature, so finding it later means an upgrade added it.
    const std::string old = replaced(replaced(goldenOptions(), "<vertexAnimeFloat>0<", "<vertexAnimeFloat>0<"),
                                     "<value>mask</value>\n", "");
    struct Case { const char* version; bool effectRemoved; bool vertexFloat, masks, effect, curveHidden; };
    // The rows walk through the version steps. 2.00.03 is current and changes nothing. 2.00.00
    // gets vertexAnimeFloat alone; its effect feature was never taken out. 1.02.01 also gets
    // masks, the changed first layout and a hidden curve editor. 1.01.05 gets all that and the
    // effect feature as well, so that step lies between the last two versions.
    const Case cases[] = {
        {"1.02.01", true, true, true, false, true},
        {"1.01.05", true, true, true, true, true},
        {"2.00.00", false, true, false, true, false},
        {"2.00.03", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        std::string content = replaced(old, "version=\"2.00.03\"", std::string("version=\"") + c.version + "\"");
        if (c.effectRemoved) content = replaced(content, "<value>effect</value>\n", "");
        // Only the first slot's curve editor is made visible, as replaced stops at the first
        // match. An old version must turn it off again, a 2.x document must keep it.
        content = replaced(content, "<swsCurveEditor>\n\t\t\t\t<isDataSaved>0</isDataSaved>",
                           "<swsCurveEditor>\n\t\t\t\t<isDataSaved>0</isDataSaved><isVisible>1</isVisible>");
        write(content);
        int changes = 0;
        // The object is created before the load so that the callback is already in place when the
        // load reports its change.
        gOptions = new MoOptions;
        // The load reports once, after the values are read but before the upgrades:
        // vertexAnimeFloat is still false here and may be true when load returns. A listener
        // therefore sees values as stored, not as upgraded.
        gOptions->onChanged = [&](MoOptions* o) {
            ++changes;
            EXPECT_FALSE(o->projectSettings.vertexAnimeFloat) << "before the upgrades";
        };
        MoOptions& options = load();
        EXPECT_EQ(changes, 1) << c.version;
        const auto& features = options.projectSettings.availableFeatures;
        EXPECT_EQ(options.projectSettings.vertexAnimeFloat, c.vertexFloat) << c.version;
        EXPECT_EQ(features.count(u"mask") == 1, c.masks) << c.version;
        EXPECT_EQ(features.count(u"effect") == 1, c.effect) << c.version;
        EXPECT_EQ(options.uiLayoutSettings[0].RightPanelSplitter, c.masks ? 180 : 0) << c.version;
        EXPECT_EQ(options.uiLayoutSettings[0].swsLayoutInfo.size.h, c.masks ? 190 : 768) << c.version;
        // The layout upgrade touches slot 0 and leaves the second slot's splitter at 0.
        EXPECT_EQ(options.uiLayoutSettings[1].RightPanelSplitter, 0) << c.version;
        EXPECT_EQ(!options.uiLayoutSettings[0].swsCurveEditor.isVisible, c.curveHidden) << c.version;
        MoOptions::destroy();
    }
}

TEST_F(MoOptionsTest, ProjectDefaultsFollowTheCurrentCompatibilityRules) {
    // Two switches are turned on and the effect feature is taken out, in a document that already
    // has the current version. The load must turn the switches off and bring the feature back, so
    // these corrections do not depend on an old version number.
    write(replaced(replaced(replaced(goldenOptions(), "<strictVer4>0<", "<strictVer4>1<"),
                            "<restrictXYAsInteger>0<", "<restrictXYAsInteger>1<"),
                   "<value>effect</value>\n", ""));
    const MoProjectSettings& settings = load().projectSettings;
    EXPECT_FALSE(settings.strictVer4);
    EXPECT_FALSE(settings.restrictXYAsInteger);
    EXPECT_TRUE(settings.interpolateColorBlendAsVer4);
    EXPECT_TRUE(settings.interpolateVertexOffsetAsVer4);
    EXPECT_EQ(settings.availableFeatures.count(u"effect"), 1u);
}

TEST_F(MoOptionsTest, RegisteredOptionsAndTheirChoices) {
    // A local object, separate from gOptions: the registered keys and their choices come from the
    // constructor, without any file.
    MoOptions options;
    MoLogRecorder log;
    EXPECT_EQ(options.strValue(u"layout.layoutPopup"), u"useOnSpace");
    // An index is a place in the registered list of choices. For this key that is nouse at 0 and
    // useOnSpace at 1.
    EXPECT_EQ(options.indexFromValue<UnicodeString>(u"layout.layoutPopup", u"useOnSpace"), 1);
    EXPECT_EQ(options.getValueFromIndex(u"layout.layoutPopup", 0), u"nouse");
    EXPECT_EQ(options.indexFromValue<UnicodeString>(u"env.other.guiDrawType", u"GDIP"), 2);
    EXPECT_EQ(options.intValue(u"cellList.cellTagFontSize"), 11);
    EXPECT_TRUE(options.boolValue(u"attribute.AbsNumBoxAcceptsMouseWheel"));
    EXPECT_TRUE(options.floatValues.empty());
    EXPECT_TRUE(log.lines.empty());

    // A failed lookup does not throw. It logs two lines, a heading and the reason, and returns a
    // neutral value: -1, an empty string, 0 or an empty list. Values compare by case, so "gdip"
    // does not match GDIP, and in "out of 0~2" the upper bound is the count and itself not
    // allowed.
    struct Case { const char* name; std::function<void()> call; const char16_t* report; };
    const Case cases[] = {
        {"value not among the choices",
         [&] { EXPECT_EQ(options.indexFromValue<UnicodeString>(u"env.other.guiDrawType", u"gdip"), -1); },
         u"Not found value gdipin env.other.guiDrawType"},
        {"index past the list", [&] { EXPECT_EQ(options.getValueFromIndex(u"layout.layoutPopup", 2), u""); },
         u"out of range->index=2 is out of 0~2"},
        {"unregistered key", [&] { EXPECT_EQ(options.intValue(u"no.such.key"), 0); }, u"it != map.end()"},
        {"key without choices", [&] { EXPECT_TRUE(options.getValueList<bool>(u"cellList.enableJumpToCellNamedInputKeyChar").empty()); },
         u"it != map.end()"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        c.call();
        // Has to be an ASSERT, since the next lines index both entries. Pos counts from 1 and
        // gives 0 when the text is absent, hence the comparisons with 0.
        ASSERT_EQ(log.lines.size(), 2u) << c.name;
        EXPECT_EQ(log.lines[0].second.Pos(u"##### ASSERTION FAILED!!") > 0, true) << c.name;
        EXPECT_GT(log.lines[1].second.Pos(c.report), 0) << c.name << ": " << log.lines[1].second;
    }

    log.lines.clear();
    // Setting an unknown key creates it, whereas reading one is reported as above.
    options.setValue(u"new.key", 5);
    EXPECT_EQ(options.intValue(u"new.key"), 5);
    options.setValue(u"layout.layoutPopup", "anything");   // no check against the choices
    EXPECT_EQ(options.strValue(u"layout.layoutPopup"), u"anything");
    // Registering an existing key again replaces its choices and also its current value:
    // "anything" becomes "b".
    options.initValue<UnicodeString>(u"layout.layoutPopup", u"b", {u"a", u"b"});
    EXPECT_EQ(options.strValueList(u"layout.layoutPopup"), (std::vector<UnicodeString>{u"a", u"b"}));
    EXPECT_EQ(options.strValue(u"layout.layoutPopup"), u"b");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MoOptionsTest, StoredValueMapsMergeIntoTheRegisteredOnes) {
    // Covers each way a stored item can meet the registered keys: a known key takes the stored
    // value, an unknown one is added, an item without a key must not disturb its neighbours, and
    // "big", not being a number, leaves the registered 11 in place.
    write(replaced(replaced(replaced(goldenOptions(), "<item key=\"layout.layoutPopup\">useOnSpace</item>",
                                     "<item key=\"layout.layoutPopup\">nouse</item><item key=\"zz.plugin\">x</item>"
                                     "<item>no key</item>"),
                            "<item key=\"cellList.cellTagFontSize\">11</item>",
                            "<item key=\"cellList.cellTagFontSize\">big</item><item key=\"other\">3</item>"),
                   "<floatValues />", "<floatValues><item key=\"f\">0.5</item></floatValues>"));
    MoOptions& options = load();
    EXPECT_EQ(options.strValue(u"layout.layoutPopup"), u"nouse");
    EXPECT_EQ(options.strValue(u"zz.plugin"), u"x");
    EXPECT_EQ(options.intValue(u"cellList.cellTagFontSize"), 11);
    EXPECT_EQ(options.intValue(u"other"), 3);
    EXPECT_EQ(options.getValue<float>(u"f"), 0.5f);
    ASSERT_TRUE(options.saveToFile());
    const std::string saved = file();
    // Items are written in key order, not in the order read: zz.plugin stood right after
    // layoutPopup in the input and now follows treePosWherePartsAdd. Keys the program did not
    // register survive the save.
    EXPECT_NE(saved.find("<item key=\"layout.layoutPopup\">nouse</item>\n\t\t<item key=\"layout.treePosWherePartsAdd\">"
                         "nextToCurrent</item>\n\t\t<item key=\"zz.plugin\">x</item>"),
              std::string::npos);
    EXPECT_NE(saved.find("<floatValues>\n\t\t<item key=\"f\">0.5</item>"), std::string::npos);
}

TEST_F(MoOptionsTest, RecentProjects) {
    // Backslashes become slashes before duplicates are dropped, and the first occurrence stays.
    // The four entries are a, b, b, a after conversion, which leaves a and b.
    write(replaced(goldenOptions(), "<recentProjects />",
                   "<recentProjects><value>/p/a.mopj</value><value>\\p\\b.mopj</value><value>/p/b.mopj</value>"
                   "<value>\\p\\a.mopj</value></recentProjects>"));
    MoOptions& options = load();
    int changes = 0;
    // Attached after the load, so the count starts with the calls made below.
    options.onChanged = [&](MoOptions*) { ++changes; };
    ASSERT_EQ(options.getRecentProjectCount(), 2);
    EXPECT_EQ(options.getRecentProject(0), u"/p/a.mopj");
    EXPECT_EQ(options.getRecentProject(1), u"/p/b.mopj");

    options.addRecentProject(u"/p/a.mopj");   // already first: nothing happens
    EXPECT_EQ(changes, 0);
    // The newest path goes to the front and the list holds ten. Two old entries plus ten new ones
    // make twelve, so a and b drop off the end, leaving p9 first and p0 last.
    for (int i = 0; i < 10; ++i) options.addRecentProject(u"C:\\work\\p" + IntToStr(i) + u".mopj");
    EXPECT_EQ(changes, 10);
    ASSERT_EQ(options.getRecentProjectCount(), 10);
    EXPECT_EQ(options.getRecentProject(0), u"C:/work/p9.mopj");
    EXPECT_EQ(options.getRecentProject(9), u"C:/work/p0.mopj");
    // p7 stood at index 2, behind p9 and p8. Adding it again moves it to the front and shifts
    // those two down by one, so the count stays at ten.
    options.addRecentProject(u"C:/work/p7.mopj");
    EXPECT_EQ(options.getRecentProject(0), u"C:/work/p7.mopj");
    EXPECT_EQ(options.getRecentProject(1), u"C:/work/p9.mopj");
    EXPECT_EQ(options.getRecentProject(2), u"C:/work/p8.mopj");
    EXPECT_EQ(options.getRecentProjectCount(), 10);
    EXPECT_NE(file().find("<recentProjects>\n\t\t<value>C:/work/p7.mopj</value>"), std::string::npos) << "saved";

    // The two indexes just outside 0 to 9. Reading gives an empty string and removing does
    // nothing, so the count of changes stays at 11: ten additions and one move.
    for (int bad : {-1, 10}) {
        EXPECT_EQ(options.getRecentProject(bad), u"");
        options.removeRecentProject(bad);
    }
    EXPECT_EQ(changes, 11);
    options.removeRecentProject(0);
    EXPECT_EQ(changes, 12);
    EXPECT_EQ(options.getRecentProject(0), u"C:/work/p9.mopj");
}

TEST_F(MoOptionsTest, WorkspaceLayoutSlots) {
    MoOptions& options = load();
    // Each slot gets its own values so that a mix-up would show. The wheel zooms are 2, 3, 4 and
    // 5, which makes the text edited further down belong to slot 2 alone. Slot 0 leaves
    // isDataSaved false, yet its other values must be stored as well.
    for (int slot = 0; slot < 4; ++slot) {
        MoWindowLayout layout;
        layout.name = u"Layout " + IntToStr(slot);
        layout.swsMainForm.isDataSaved = slot != 0;
        layout.swsCurveEditor.zoomMulFactorByWheel = 2.0f + slot;
        layout.swsManualWeight.zoom = 50.0f;
        layout.LeftPanelSplitter = 100 + slot;
        options.setWorkspaceLayout(slot, layout);
        EXPECT_EQ(options.workspaceLayout(slot).swsManualWeight.zoom, 50.0f);
    }
    ASSERT_TRUE(options.saveToFile());
    // A load into the living object could leave the 50.0 zoom in memory and hide that it was not
    // stored.
    MoOptions::destroy();
    // Slot 2 gets an out-of-range wheel zoom in the file.
    write(replaced(file(), "<zoomMulFactorByWheel>4</zoomMulFactorByWheel>",
                   "<zoomMulFactorByWheel>400</zoomMulFactorByWheel>"));
    MoOptions& back = load();
    for (int slot = 0; slot < 4; ++slot) {
        const MoWindowLayout& layout = back.workspaceLayout(slot);
        EXPECT_EQ(layout.name, u"Layout " + IntToStr(slot));
        EXPECT_EQ(layout.swsMainForm.isDataSaved, slot != 0);
        EXPECT_EQ(layout.LeftPanelSplitter, 100 + slot);
        EXPECT_EQ(layout.swsManualWeight.zoom, 100.0f) << "never stored";
        // A wheel zoom of 400 is limited to 256 on reading; the other slots keep their 2, 3 and 5.
        EXPECT_EQ(layout.swsCurveEditor.zoomMulFactorByWheel, slot == 2 ? 256.0f : 2.0f + slot);
    }
    MoLogRecorder log;
    // Valid slots are 0 to 3. An index outside is logged, with the count 4 as the excluded bound,
    // and reading gives an empty layout.
    EXPECT_EQ(back.workspaceLayout(4).name, u"");
    back.setWorkspaceLayout(-1, back.workspaceLayout(1));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"out of range->index=4 is out of 0~4").size(), 1u);
    EXPECT_EQ(log.matching(MoLogLevel::error, u"out of range->index=-1 is out of 0~4").size(), 1u);
}

TEST_F(MoOptionsTest, AWritableSlotIsChangedInPlaceAndTheManualWeightWindowIsNeverSaved) {
    MoOptions& options = load();
    // The call on a non-const object gives a reference to the slot itself, so the assignment needs
    // no setWorkspaceLayout. The check through std::as_const reads the same slot by the const way.
    MoWindowLayout& slot = options.workspaceLayout(1);
    slot.swsMainForm.size = MoRectOf<int>(7, 8, 900, 700);
    // 333 serves as a marker: its absence from the file shows that the size was not saved under
    // some other element either.
    slot.swsManualWeight.size = MoRectOf<int>(1, 2, 333, 444);
    EXPECT_EQ(std::as_const(options).workspaceLayout(1).swsMainForm.size, MoRectOf<int>(7, 8, 900, 700));
    ASSERT_TRUE(options.saveToFile());
    EXPECT_EQ(file().find("swsManualWeight"), std::string::npos);
    EXPECT_EQ(file().find("333"), std::string::npos);

    MoLogRecorder log;
    // The write is accepted but lands in a layout that belongs to no slot, so it is gone by the
    // next call and none of the four slots changes.
    options.workspaceLayout(9).name = u"lost";
    EXPECT_EQ(options.workspaceLayout(-1).name, u"") << "a scratch layout, fresh on every call";
    for (int i = 0; i < 4; ++i) EXPECT_NE(options.workspaceLayout(i).name, u"lost");
    EXPECT_EQ(log.matching(MoLogLevel::error, u"out of range->index=9 is out of 0~4").size(), 1u);
}

TEST_F(MoOptionsTest, LayoutSlotsBeyondTheStoredOnesKeepTheirLayouts) {
    const std::string golden = goldenOptions();
    const std::string slots = moElementText(golden, "uiLayoutSettings");
    const std::string oneSlot = moElementText(slots, "value");
    // Builds a document with any number of slots by repeating the golden file's first one under
    // numbered names, so a name tells which stored entry filled a slot.
    auto withSlots = [&](int count) {
        std::string element = "<uiLayoutSettings>";
        for (int i = 0; i < count; ++i)
            element += replaced(oneSlot, "<name></name>", "<name>stored " + std::to_string(i) + "</name>");
        return replaced(golden, slots, element + "</uiLayoutSettings>");
    };
    write(withSlots(2));
    gOptions = new MoOptions;
    // Named before the load. The file stores two slots, so 0 and 1 are overwritten while 2 and 3
    // must keep what memory held, here an empty name and "kept".
    gOptions->uiLayoutSettings[3].name = u"kept";
    MoOptions& two = load();
    EXPECT_EQ(two.workspaceLayout(1).name, u"stored 1");
    EXPECT_EQ(two.workspaceLayout(2).name, u"");
    EXPECT_EQ(two.workspaceLayout(3).name, u"kept");
    MoOptions::destroy();

    // More entries than the four slots: entries 0 to 3 are taken, the surplus is ignored on
    // reading and therefore missing from the next save.
    write(withSlots(6));
    MoOptions& six = load();
    EXPECT_EQ(six.workspaceLayout(3).name, u"stored 3");
    ASSERT_TRUE(six.saveToFile());
    EXPECT_EQ(moElementText(file(), "uiLayoutSettings").find("stored 4"), std::string::npos);
}
