// The shell started with the built-in GUI XML and command texts: what it
// builds, that it is the same in every language, that the shipped images
// fit the tool bars, and what a broken built-in table does to the start.
#include "app/commands/MoCommandContext.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoShellUtil.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/shell/GxImpl.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test here inspects a shell that is already running, through the public gGxGuiShell or
// through the tables of the one GxImpl instance. A test that needs another language or image size
// stops the shell, changes the options or the start parameter, and calls Init again. That order
// matters because Init refuses while a shell runs. The later tests leave this fixture: one
// compares the shipped strips with the GUI XML directly, and the others start the shell from a
// private resource folder with one file broken at a time.
class GxBuiltInContentTest : public GxShellTest {
protected:
    GxImpl& impl() { return GxImpl::instance(); }
};

// Menu ids with their number of top-level items, tool-bar ids with their
// items, the cursors: what the language must not change.
std::string structure() {
    // Commands and indexes go in, but no item texts, because the texts are what a language may
    // change. Two results compare equal only if the tables are also walked in the same order.
    std::string s;
    for (auto& [id, bar] : GxImpl::instance().menus) s += id.ToUtf8() + ":" + std::to_string(bar.Get()->ItemsCount()) + " ";
    for (auto& [id, items] : GxImpl::instance().toolBars) {
        s += id.ToUtf8() + "[";
        for (const GxToolBarItemDef& item : *items) s += item.command.ToUtf8() + std::to_string(item.index) + ",";
        s += "] ";
    }
    for (auto& [name, def] : GxImpl::instance().cursorDefs) s += name.ToUtf8() + " ";
    return s;
}

TEST_F(GxBuiltInContentTest, BuildsEveryMenuToolBarColourAndCursor) {
    // These counts are exact, so adding or removing a menu, tool bar, cursor or colour in the GUI
    // XML means changing the number here as well.
    EXPECT_EQ(impl().menus.size(), 34u);
    EXPECT_EQ(impl().toolBars.size(), 11u);
    EXPECT_EQ(impl().cursorDefs.size(), 17u);
    EXPECT_EQ(impl().colors.size(), 92u);
    EXPECT_EQ(gGxGuiShell->ColorTable(u"GizmoFrame"), 0xFF87CEEBu);
    EXPECT_EQ(gGxGuiShell->ColorTable(u"LabelColorGreen"), 0xFF95DE7Du);
    // The top byte is the alpha, so this colour is partly transparent (0xAA) while the two above
    // are opaque (0xFF).
    EXPECT_EQ(gGxGuiShell->ColorTable(u"FloatingTitleBarInactiveCaption"), 0xAAFFFFFFu);
    EXPECT_EQ(impl().cursorDefs[u"FcCursorConnectChild"].macHotSpot, TPointF(15, 9));
    EXPECT_TRUE(impl().toolBarBitmaps.empty()) << "the strips are needed only while reading";
    for (auto& [id, items] : impl().toolBars)
        for (const GxToolBarItemDef& item : *items)
            if (!GxImpl::isSeparatorText(item.text)) {
                ASSERT_TRUE(item.image) << id.ToUtf8() << " " << item.command.ToUtf8();
                // The search ends at the first pixel whose alpha, the top byte, is not zero. Both
                // loop conditions test the flag, so a hit in the inner loop ends the outer one
                // too.
                bool drawn = false;
                for (int y = 0; y < item.image->Height() && !drawn; ++y)
                    for (int x = 0; x < item.image->Width() && !drawn; ++x) drawn = item.image->Pixel(x, y) >> 24;
                EXPECT_TRUE(drawn) << "an index outside its strip gives an empty image: " << item.command.ToUtf8();
            }
    // The main menu is built twice: into its hidden bar and into the main
    // form's menu, with the program's first menu holding Exit.
    ASSERT_EQ(mainMenu->ItemsCount(), 8);
    // Indexes count from zero, so this is the third of the eight menus. The ASSERT before it keeps
    // the index in range.
    EXPECT_EQ(mainMenu->Items(2)->Text(), u"Edit");
    // One item belongs to the hidden bar and one to the main form's menu, so a state change of the
    // command has two items to reach.
    EXPECT_EQ(impl().command(u"Undo").menuItems.size(), 2u);
    EXPECT_EQ(gGxGuiShell->FindMenuItem(u"RecentFiles")->Root(), form) << "the main menu's item is found";
    EXPECT_TRUE(log.lines.empty()) << "every command and text id of the built-in content exists: "
                                   << (log.lines.empty() ? "" : log.lines.front().ToUtf8());
    // A start that failed to read a table would have shown a message, so an empty list means no
    // such message came up.
    EXPECT_TRUE(presenter.requests().empty());
}

TEST_F(GxBuiltInContentTest, TheContentIsTheSameInEveryLanguage) {
    const std::string english = structure();
    // The text is copied out before the loop, since the item it comes from is deleted with the
    // menu's children.
    const UnicodeString quit = mainMenu->Items(0)->Items(8)->Text();
    EXPECT_EQ(quit, u"Quit");
    for (MoLanguage language : {MoLanguage::ja, MoLanguage::zh}) {
        stopShell();
        options.language = language;
        // Resetting first makes the old texts go before the new ones are built. With a plain
        // assignment the new object would be constructed while the old one lived, and the old
        // destructor would run last.
        texts.reset();
        texts = std::make_unique<GxTestTexts>(language);
        // The items of the previous start still hang in the main form's menu. Clearing them makes
        // Items(0) below belong to the new start.
        mainMenu->DeleteChildren();
        ASSERT_TRUE(GxGuiShell::Init(param));
        EXPECT_EQ(structure(), english) << MoLanguageCode(language).ToUtf8();
        // This proves that the language really changed. Without it, a restart that stayed English
        // would pass the structure comparison.
        EXPECT_NE(mainMenu->Items(0)->Items(8)->Text(), quit);
        EXPECT_TRUE(log.lines.empty()) << MoLanguageCode(language).ToUtf8() << ": "
                                       << (log.lines.empty() ? "" : log.lines.front().ToUtf8());
    }
}

// Menu texts as the user is told to look for them (the usage notice sends
// the user to "About Sending Usage Statistics" in the Help menu), in each
// language that names them.
TEST_F(GxBuiltInContentTest, TheMenuTextsReadAsWritten) {
    struct Case {
        MoLanguage language;
        const char16_t* command;
        const char16_t* text;
    };
    // Rows of one language stand together because the loop restarts the shell at each change of
    // language. From an English start these seven rows cost two restarts, and mixing them would
    // only add more.
    const Case cases[] = {
        {MoLanguage::en, u"About", u"About Velqar Motiloom"},
        {MoLanguage::en, u"AboutSendUsageStatistics", u"About Sending Usage Statistics"},
        {MoLanguage::en, u"CopyAttribute", u"Copy (Selection Only)"},
        {MoLanguage::en, u"FindAttribute", u"Find Attribute"},
        {MoLanguage::en, u"CellMapSetting", u"Cell Map Settings"},
        {MoLanguage::ja, u"AboutSendUsageStatistics",
         u"\u4F7F\u7528\u7D71\u8A08\u60C5\u5831\u306E\u9001\u4FE1\u306B\u3064\u3044\u3066"},
        {MoLanguage::zh, u"AboutSendUsageStatistics",
         u"\u5173\u4E8E\u6536\u96C6\u5B9E\u7528\u4FE1\u606F"},
    };
    for (const Case& c : cases) {
        if (options.language != c.language) {
            stopShell();
            options.language = c.language;
            texts.reset();
            texts = std::make_unique<GxTestTexts>(c.language);
            mainMenu->DeleteChildren();
            ASSERT_TRUE(GxGuiShell::Init(param));
        }
        // The key is the command name behind a fixed prefix, so "About" is looked up as
        // "Cmd_About".
        EXPECT_EQ(gGxGuiShell->StringTable(UnicodeString(u"Cmd_") + c.command).ToUtf8(), UnicodeString(c.text).ToUtf8())
            << UnicodeString(c.command).ToUtf8() << " in " << MoLanguageCode(c.language).ToUtf8();
    }
}

TEST_F(GxBuiltInContentTest, ASecondInitChangesNothing) {
    GxGuiShell* shell = gGxGuiShell;
    const std::string before = structure();
    // This record differs from the one the fixture started with. If the second Init took anything
    // over from it, the main form compared at the end could change.
    GxGuiShell::InitParam other;
    other.useSmallToolBarImages = true;
    EXPECT_FALSE(GxGuiShell::Init(other));
    EXPECT_EQ(gGxGuiShell, shell);
    EXPECT_EQ(structure(), before);
    EXPECT_EQ(impl().mainForm, form);
}

TEST_F(GxBuiltInContentTest, SmallImagesComeFromTheSmallStrips) {
    // Init returns false while a shell exists, so the flag can take effect only after the first
    // shell is gone.
    stopShell();
    param.useSmallToolBarImages = true;
    ASSERT_TRUE(GxGuiShell::Init(param));
    const auto layout = gGxGuiShell->GetToolBarItems(u"Layout");
    ASSERT_TRUE((*layout)[0].small);
    // The width shows which strip was cut: 24 for a small cell, 32 for a large one. A bar without
    // a small strip falls back to its large images even though small ones were asked for.
    EXPECT_EQ((*layout)[0].image->Width(), 24);
    EXPECT_FALSE((*gGxGuiShell->GetToolBarItems(u"Main"))[0].small) << "Main has no small strip";
    EXPECT_EQ((*gGxGuiShell->GetToolBarItems(u"Main"))[0].image->Width(), 32);
}

// Every command a menu or tool bar of the built-in GUI XML offers is one the
// dispatcher runs, or one it is known to leave to others.
TEST_F(GxBuiltInContentTest, EveryCommandOfTheGuiXmlIsHandledOrKnownToBeLeftUnhandled) {
    const std::vector<MoCommandName>& unhandled = MoCommandsLeftUnhandled();
    // A name passes if the dispatcher knows it or if it stands in the list of exceptions. A new
    // command in the GUI XML therefore needs an entry in one of the two.
    auto handled = [&](const UnicodeString& name) {
        return MoFindCommandTest(name) ||
               std::any_of(unhandled.begin(), unhandled.end(), [&](const char16_t* left) { return name == left; });
    };
    // A set, because the same command may sit in a menu and on a tool bar and needs checking once.
    std::set<UnicodeString> names;
    // Commands without a menu item are skipped here. If a tool bar offers them, the second loop
    // brings them in.
    for (auto& [name, info] : impl().commands)
        if (!info.menuItems.empty()) names.insert(name);
    for (auto& [id, items] : impl().toolBars)
        for (const GxToolBarItemDef& item : *items)
            if (!item.command.IsEmpty()) names.insert(item.command);
    // Guards against passing on nothing: with empty tables the loop below would check no name at
    // all.
    EXPECT_GT(names.size(), 300u);
    for (const UnicodeString& name : names) EXPECT_TRUE(handled(name)) << name.ToUtf8();
}

// Lookups of names nothing defined, and what Destroy and a start without a
// dispatcher leave behind.
TEST_F(GxBuiltInContentTest, SmallServicesAndTheTablesDestroyEmpties) {
    EXPECT_EQ(gGxGuiShell->ColorTable(u"NoSuchColour"), 0u) << "no flag to set";
    // Starts as true so that the false expected below can only have been written by the lookup.
    bool found = true;
    EXPECT_EQ(gGxGuiShell->ColorTable(u"NoSuchColour", &found), 0u);
    EXPECT_FALSE(found);
    EXPECT_EQ(gGxGuiShell->GetCommandParam(u"CeDeleteKey"), 0);
    gGxGuiShell->SetCommandParam(u"CeDeleteKey", 7);
    gGxGuiShell->SetCommandParam(u"CeDeleteKey", -3);
    EXPECT_EQ(gGxGuiShell->GetCommandParam(u"CeDeleteKey"), -3) << "the later value replaces";
    EXPECT_EQ(gGxGuiShell->FindMenuItem(u"NoSuchTag"), nullptr);
    EXPECT_EQ(gGxGuiShell->FindMenuItem(u"NoSuchTag"), nullptr) << "the looked-up entry stays empty";

    // Has to be read before Destroy, after which gGxGuiShell is null.
    const UnicodeString undoText = gGxGuiShell->StringTable(u"Cmd_Undo");
    GxGuiShell::Destroy();
    EXPECT_EQ(gGxGuiShell, nullptr);
    // The GxImpl instance still answers after Destroy, which is why its tables can be examined
    // here without a shell.
    for (bool empty : {impl().menus.empty(), impl().colors.empty(), impl().toolBars.empty(), impl().commands.empty(),
                       impl().menuItemsByTag.empty(), impl().commandParams.empty(), impl().cursorDefs.empty(),
                       impl().tooltips.empty()})
        EXPECT_TRUE(empty);
    EXPECT_EQ(gTextResourceManager->getText(u"Cmd_Undo"), undoText) << "the command texts are not the shell's";

    // A start whose record names no dispatcher keeps the one the shell had.
    param.onDispatchCommand = {};
    param.onCommandHook = {};
    mainMenu->DeleteChildren();
    // The empty callbacks in the record must not overwrite the stored ones. "Undo" below reaches
    // the recorder only if its callback outlived both Destroy and this Init.
    ASSERT_TRUE(GxGuiShell::Init(param));
    gGxGuiShell->RegisterForm(form);
    gGxGuiShell->ExecuteCommand(u"Undo");
    EXPECT_EQ(dispatcher.dispatchedNames(), std::vector<UnicodeString>{u"Undo"});
}

// The shipped strips have the cell counts and sizes the tool bars need, and
// every index the GUI XML names lies inside its strip.
TEST(GxBuiltInImages, StripsAndCursorsFitTheGuiXml) {
    // A strip is one row of square cells, so its width is cells times size: LayoutToolBar is 38 *
    // 32 = 1216 wide and 32 high, its small twin 38 * 24 = 912 wide and 24 high.
    struct Strip {
        const char16_t* name;
        int cells, size;
    } strips[] = {
        {u"MainToolBar", 6, 32},          {u"FrameControlToolBar", 12, 32},  {u"FrameControlToolBar24", 12, 24},
        {u"FrameControlBottomToolBar", 10, 16}, {u"SourceObjectToolBar", 7, 32}, {u"SourceObjectToolBar24", 7, 24},
        {u"ObjectListToolBar", 5, 32},    {u"ObjectListToolBar24", 5, 24},   {u"ObjectListTagBar", 4, 16},
        {u"LayoutToolBar", 38, 32},       {u"LayoutToolBar24", 38, 24},      {u"MeshEditorToolBar", 7, 32},
        {u"EffectEditorToolBar", 7, 32},
    };
    // Filled from the table above and used below as the upper limit for the indexes in the XML.
    std::map<UnicodeString, int> cells;
    for (const Strip& s : strips) {
        std::unique_ptr<TBitmap> bitmap(MoLoadBitmapResource(s.name));
        ASSERT_TRUE(bitmap) << UnicodeString(s.name).ToUtf8();
        EXPECT_EQ(bitmap->Height(), s.size) << UnicodeString(s.name).ToUtf8();
        EXPECT_EQ(bitmap->Width(), s.cells * s.size) << UnicodeString(s.name).ToUtf8();
        cells[s.name] = s.cells;
    }
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(MoGetBundleResourcePath(u"GUIXML_Common").ToUtf8().c_str()));
    for (const pugi::xml_node& bar : document.document_element().children("ToolBar"))
        for (const char* attribute : {"Resource", "ResourceSmall"}) {
            const UnicodeString strip(bar.attribute(attribute).value());
            // pugixml gives an empty string for an absent attribute, so a bar without a small
            // strip, or with no strip at all, is passed over.
            if (strip.IsEmpty()) continue;
            // This must come before cells[strip], which would insert an unknown name with zero
            // cells and make every index of the bar fail instead of naming the missing strip.
            ASSERT_TRUE(cells.count(strip)) << strip.ToUtf8();
            for (const pugi::xml_node& item : bar.children("Item")) {
                // as_int() gives 0 for an absent attribute, so an item without an index would
                // otherwise be taken for one that uses cell 0.
                if (!item.attribute("Index")) continue;
                // Indexes count from zero: in the six cells of MainToolBar the last valid one is
                // 5.
                EXPECT_LT(item.attribute("Index").as_int(), cells[strip])
                    << bar.attribute("ID").value() << " " << item.attribute("Command").value();
            }
        }
    for (const pugi::xml_node& item : document.document_element().child("Cursor").children("Item")) {
        std::unique_ptr<TBitmap> image(MoLoadBitmapResource(UnicodeString(item.attribute("MacRes").value())));
        ASSERT_TRUE(image) << item.attribute("MacRes").value();
        // The hot spot has to be a pixel of the image. One at (15, 9) needs an image at least 16
        // wide and 10 high.
        EXPECT_LT(item.attribute("MacHotSpotX").as_int(), image->Width()) << item.attribute("Name").value();
        EXPECT_LT(item.attribute("MacHotSpotY").as_int(), image->Height()) << item.attribute("Name").value();
    }
}

// A resource folder of its own, with the shipped files except the ones a
// test replaces.
class GxBrokenResourcesTest : public ::testing::Test {
protected:
    // The shipped folder is looked up before MOTILOOM_RES redirects the resources. The copies and
    // the variable are in place before the texts are created, so these come from the private
    // folder too.
    void SetUp() override {
        Application->Initialize();
        shipped_ = fs::path(MoGetBundleResourcePath(u"locale_texts").ToUtf8()).parent_path();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. A leftover of the same name is removed first.
        folder_ = fs::path(testing::TempDir()) / ("gx-broken-res-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Only these files exist in the private folder. A test that needs another resource has to
        // add it here.
        for (const char* name : {"locale_texts", "locale_commands", "GUIXML_Common", "MoKeyBindings.xml"})
            fs::copy_file(shipped_ / name, folder_ / name);
        setenv("MOTILOOM_RES", folder_.c_str(), 1);
        ensureProductDataFolder(false);
        texts = std::make_unique<GxTestTexts>();
    }
    // The shell goes before the texts it uses, and the variable is cleared so that later tests in
    // this process find the shipped resources again.
    void TearDown() override {
        GxGuiShell::Destroy();
        GxGuiShell::ResetForTest();
        texts.reset();
        unsetenv("MOTILOOM_RES");
        fs::remove_all(folder_);
    }
    // Overwrites the whole file. The temporary stream closes at the end of the statement, so the
    // content is on disk before the next Init reads it.
    void replace(const char* name, const char* content) { std::ofstream(folder_ / name, std::ios::binary) << content; }
    void remove(const char* name) { fs::remove(folder_ / name); }

    fs::path shipped_, folder_;
    std::unique_ptr<GxTestTexts> texts;
    // Records each message and answers OK, so a failing start does not wait for a user.
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
};

TEST_F(GxBrokenResourcesTest, UnreadableBuiltInTablesEndTheStartWithTheirMessage) {
    struct Case {
        const char* what;
        const char* file;
        // An empty string is a different case from null: the file then exists with no bytes in it.
        const char* content;  // null: the file is missing
        const char16_t* message;
    } cases[] = {
        {"empty command texts", "locale_commands", "", u"Failed to load text resources.\n\n"},
        {"missing command texts", "locale_commands", nullptr, u"Failed to load text resources.\n\n"},
        {"broken GUI XML", "GUIXML_Common", "<ApplicationGUI><Menu ID=\"Main\">", u"Failed to open Common GUI XML\n\n"},
        {"missing GUI XML", "GUIXML_Common", nullptr, u"Failed to open Common GUI XML\n\n"},
    };
    for (const Case& c : cases) {
        // The good copy is kept under a name of its own and put back at the end of the round, so
        // each row runs with exactly one broken file.
        const fs::path saved = folder_ / "saved";
        fs::copy_file(folder_ / c.file, saved, fs::copy_options::overwrite_existing);
        if (c.content) replace(c.file, c.content);
        else remove(c.file);
        GxGuiShell::InitParam param;
        EXPECT_FALSE(GxGuiShell::Init(param)) << c.what;
        ASSERT_FALSE(presenter.requests().empty()) << c.what;
        // The presenter is shared by all rows and keeps its earlier requests, so the last one
        // belongs to this row.
        EXPECT_EQ(presenter.requests().back().text, c.message) << c.what;
        EXPECT_EQ(presenter.requests().back().type, MoMsgDlgType::Custom) << c.what;
        // A failed start is cleaned up like a successful one, so the next row begins from a fresh
        // state.
        GxGuiShell::Destroy();
        GxGuiShell::ResetForTest();
        fs::copy_file(saved, folder_ / c.file, fs::copy_options::overwrite_existing);
    }
    // The same default record now succeeds, which shows that the failures above came from the
    // broken files and not from the record or the folder.
    GxGuiShell::InitParam param;
    EXPECT_TRUE(GxGuiShell::Init(param)) << "the restored folder starts";
}

}  // namespace
