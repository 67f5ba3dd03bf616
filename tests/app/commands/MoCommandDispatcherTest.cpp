// The dispatch frame: which handler a command reaches by the window that
// has the focus, what is refused, counted and logged, and the table.

#include "tests/app/commands/MoCommandTestScene.h"

#include "app/backup/MoAutoBackup.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"

#include "app/foundation/MoShellUtil.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace {

using Window = MoWindowId;

// Checks how a command text becomes a table lookup and what surrounds the handler's run: counting,
// logging, beeps, the backup time stamp and the GL lock. A RouteCase row sets the window state
// that steers one command, and names the entry expected in the log or null when the command is
// refused. The route tests set form, pane and focus on the fake main window, call run and read the
// log through ran(). The table tests at the end need no scene: they compare the command table with
// the shipped text, menu and key-binding resources.
struct RouteCase {
    const char* what;
    const char16_t* command;
    Window form;
    const char16_t* pane;
    bool chartFocused;
    bool manualWeightShown;
    const char* selected;   // the source-list selection: "anime", "image" or null
    const char* ran;        // the name the table was searched with; null when refused
    int beeps;
};

class MoDispatchRoute : public MoCommandScene {
protected:
    void SetUp() override {
        MoCommandScene::SetUp();
        // With no focus owner, the route follows from the form and pane a test sets; a test about
        // focus sets the owner itself.
        hosts.mainWindow.focusOwner = Window::none;
    }
};

TEST_F(MoDispatchRoute, GenericCommandsReachTheHandlerOfTheFocusedWindow) {
    // One generic name leads to different entries, as Undo does in the first three rows. A null
    // entry with 0 beeps is a command refused silently, such as Copy on a selected animation; with
    // 1 beep it is refused aloud, such as Copy on the attribute panel. The last two rows show the
    // parameter split: RenameLabel@1 is searched as RenameLabel, while a name that begins with the
    // at sign is searched whole.
    const RouteCase cases[] = {
        {"undo in the mesh editor", u"Undo", Window::meshEditor, u"", false, false, nullptr, "MeshEditorUndo", 0},
        {"undo in the particle editor", u"Undo", Window::particleEditor, u"", false, false, nullptr, "EffectEditorUndo", 0},
        {"undo while the weight window shows behind another", u"Undo", Window::mainForm, u"Layout", false, true, nullptr,
         "ManualWeightUndo", 0},
        {"zoom while the weight window is active", u"ZoomIn", Window::manualWeight, u"", false, false, nullptr,
         "ManualWeightZoomIn", 0},
        {"mesh editor vertex create", u"MeshEditorVertexCreate", Window::meshEditor, u"", false, false, nullptr,
         "MeshEditorOuterPointCreate", 0},
        {"delete of a selected animation", u"Delete", Window::mainForm, u"SourceList", false, false, "anime",
         "DeleteAnimation", 0},
        {"delete of a selected image", u"Delete", Window::mainForm, u"SourceList", false, false, "image", nullptr, 0},
        {"copy of an animation", u"Copy", Window::mainForm, u"SourceList", false, false, "anime", nullptr, 0},
        {"delete with nothing selected in the source list", u"Delete", Window::mainForm, u"SourceList", false, false,
         nullptr, nullptr, 1},
        {"copy on the layout", u"Copy", Window::mainForm, u"Layout", false, false, nullptr, "CopyPart", 0},
        {"copy on the focused chart", u"Copy", Window::mainForm, u"FrameControl", true, false, nullptr, "CopyKeyframe", 0},
        {"copy on the timeline tree", u"Copy", Window::mainForm, u"FrameControl", false, false, nullptr, "CopyPart", 0},
        {"copy on the attribute panel", u"Copy", Window::mainForm, u"Attribute", false, false, nullptr, nullptr, 1},
        {"copy in the curve editor", u"Cut", Window::curveEditor, u"", false, false, nullptr, "CutKeyframe", 0},
        {"curve paste on the unfocused timeline", u"PasteCurveParam", Window::mainForm, u"FrameControl", false, false,
         nullptr, nullptr, 0},
        {"curve paste on the focused chart", u"PasteCurveParam", Window::mainForm, u"FrameControl", true, false, nullptr,
         "FcChAtPasteCurveParam", 0},
        {"curve copy on the layout", u"CopyCurveParam", Window::mainForm, u"Layout", false, false, nullptr, nullptr, 1},
        {"a name with a parameter", u"RenameLabel@1", Window::mainForm, u"", false, false, nullptr, "RenameLabel", 0},
        {"an at sign first", u"@ClearPlayArea", Window::mainForm, u"", false, false, nullptr, "@ClearPlayArea", 0},
    };
    auto* image = new MoCellMapTexture();
    project->addImage(image);
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        hosts.mainWindow.form = c.form;
        hosts.mainWindow.pane = c.pane;
        hosts.timeline.chartFocused = c.chartFocused;
        options.layoutViewSettings.manualWeight = c.manualWeightShown;
        // The cast gives both branches the common type MoProjectItem*, without which the
        // conditional would have to join pointers to two unrelated classes.
        hosts.sourceList.selected = !c.selected ? nullptr
                                    : std::string(c.selected) == "anime" ? static_cast<MoProjectItem*>(walk)
                                                                         : image;
        log.lines.clear();
        beeps.beeps = 0;
        // Zero marks the time as not set, so the checks below can tell whether this very command
        // stamped it.
        MoAutoBackup::lastCommandTime = 0;
        run(c.command);
        if (c.ran) {
            EXPECT_EQ(ran(), std::vector<std::string>{c.ran});
            EXPECT_NE(MoAutoBackup::lastCommandTime, 0u);
        } else {
            EXPECT_TRUE(ran().empty());
            // A refused command leaves the time stamp alone, unlike one that gets as far as the
            // table.
            EXPECT_EQ(MoAutoBackup::lastCommandTime, 0u);
        }
        EXPECT_EQ(beeps.beeps, c.beeps);
    }
}

// While a pane is the main window's active one, a command aims at it
// whatever control has the focus; the layout info pane leaves the command to
// the owner of the focused control, here the timeline with its chart.
TEST_F(MoDispatchRoute, TheActivePaneAimsACommandButLayoutInfoLeavesItToTheFocus) {
    hosts.mainWindow.form = Window::mainForm;
    // The focus stays on the timeline's chart through the whole loop, so a difference between two
    // rounds comes from the active pane alone.
    hosts.mainWindow.focusOwner = Window::frameControl;
    hosts.timeline.chartFocused = true;
    for (const MoPaneDescription& pane : MoPaneDescriptions()) {
        SCOPED_TRACE(UnicodeString(pane.name).ToUtf8());
        hosts.mainWindow.pane = pane.name;
        log.lines.clear();
        beeps.beeps = 0;
        run(u"CopyCurveParam");
        // The timeline pane aims at the chart itself, and the layout info pane falls back on the
        // focused chart. The other panes take the command for themselves, where it is refused with
        // a beep.
        const bool toTheChart = pane.id == Window::frameControl || pane.id == Window::layoutInfo;
        EXPECT_EQ(ran(), toTheChart ? std::vector<std::string>{"FcChAtCopyCurveParam"} : std::vector<std::string>{});
        EXPECT_EQ(beeps.beeps, toTheChart ? 0 : 1);
    }
}

TEST_F(MoDispatchRoute, CountsTheTextAsReceivedAndPassesTheParameter) {
    hosts.mainWindow.pane = u"Layout";
    run(u"LoManualWeightBrushGroup@3");
    // Text that is no number is passed on as 0, and a number too large for an int is held at
    // 2147483647 instead of wrapping round.
    run(u"LoManualWeightBrushGroup@abc");
    run(u"LoManualWeightBrushGroup@99999999999");
    // Usage is counted with the parameter still attached, so @3 and @abc are separate entries.
    EXPECT_EQ(hosts.usageStats.commands,
              (std::vector<std::string>{"LoManualWeightBrushGroup@3", "LoManualWeightBrushGroup@abc",
                                        "LoManualWeightBrushGroup@99999999999"}));
    EXPECT_EQ(hosts.starting("layout.ChangeManualWeightBrush"),
              (std::vector<std::string>{"layout.ChangeManualWeightBrush(3)", "layout.ChangeManualWeightBrush(0)",
                                        "layout.ChangeManualWeightBrush(2147483647)"}));
}

TEST_F(MoDispatchRoute, UnknownNamesAreLoggedWhateverTheOption) {
    gController.project = nullptr;
    run(u"Cut");
    // Without a project, Cut is not turned into a command such as CutKeyframe; the table is
    // searched for the plain name and has none.
    EXPECT_EQ(ran(), std::vector<std::string>{"Cut"});
    EXPECT_EQ(log.starting("Unknown command was invoked:"), std::vector<std::string>{"Unknown command was invoked:Cut"});
    options.logCommand = false;
    log.lines.clear();
    run(u"@X");
    // ran() reads the log, so it finds nothing while command logging is off; the line about the
    // unknown name is written all the same.
    EXPECT_TRUE(ran().empty());
    EXPECT_EQ(log.starting("Unknown command was invoked:"), std::vector<std::string>{"Unknown command was invoked:@X"});
    // Put back before the test ends, so that the fixture's teardown finds the project it set up.
    gController.project = project;
}

TEST_F(MoDispatchRoute, NothingHappensWhileABackupIsSaving) {
    MoAutoBackup* backup = MoAutoBackup::instance();
    backup->saving = true;
    run(u"ClearPlayArea");
    // The flag is lowered before the shared backup object is destroyed, and both happen before the
    // checks, so a failed check cannot carry the saving state into later tests.
    backup->saving = false;
    MoAutoBackup::destroy();
    EXPECT_TRUE(log.lines.empty());
    // The command is turned away before it is counted, so the usage list stays empty as well as
    // the log.
    EXPECT_TRUE(hosts.usageStats.commands.empty());
    EXPECT_EQ(MoAutoBackup::lastCommandTime, 0u);
}

TEST_F(MoDispatchRoute, TheLayoutToolPopupIsRebuiltAfterACommandAimedAtTheLayout) {
    hosts.mainWindow.pane = u"Layout";
    run(u"LoToggleBoneDisp");
    // The order in the list is part of the check: the popup is rebuilt after the handler, so that
    // it can show the state the handler has just changed.
    EXPECT_EQ(hosts.starting("layout."),
              (std::vector<std::string>{"layout.ToggleBoneDisp", "layout.recloneLayoutToolPopup"}));
}

TEST_F(MoDispatchRoute, ActiveTargetNamesTheFocusedWindow) {
    // Floating windows and main-window panes share a name, as Project does for the source list in
    // both forms. The weight window answers as Layout, and a pane without a target of its own,
    // like Toolbar, as MainWindow. An empty name means that no target applies.
    const struct {
        const char* what;
        Window form;
        const char16_t* pane;
        const char* target;
    } cases[] = {
        {"no active form", Window::none, u"", ""},
        {"user-data editor", Window::userDataEditor, u"", "UserDataEditor"},
        {"weight window", Window::manualWeight, u"", "Layout"},
        {"signal editor", Window::signalEditor, u"", "SignalEditor"},
        {"preview", Window::preview, u"", "Preview"},
        {"curve editor", Window::curveEditor, u"", "CurveEditor"},
        {"cell editor", Window::cellPivotEditor, u"", "CellEditor"},
        {"mesh editor", Window::meshEditor, u"", "MeshEditor"},
        {"particle editor", Window::particleEditor, u"", "EffectEditor"},
        {"floating source list", Window::sourceList, u"", "Project"},
        {"floating cell map", Window::sourceObject, u"", "CellMap"},
        {"floating cell list", Window::objectList, u"", "CellList"},
        {"floating layout", Window::layout, u"", "Layout"},
        {"floating layout info", Window::layoutInfo, u"", "LayoutInfo"},
        {"floating timeline", Window::frameControl, u"", "FrameControl"},
        {"floating attributes", Window::attribute, u"", "Attribute"},
        {"main window, source list pane", Window::mainForm, u"SourceList", "Project"},
        {"main window, cell map pane", Window::mainForm, u"SourceObject", "CellMap"},
        {"main window, cell list pane", Window::mainForm, u"ObjectList", "CellList"},
        {"main window, layout info pane", Window::mainForm, u"LayoutInfo", "LayoutInfo"},
        {"main window, timeline pane", Window::mainForm, u"FrameControl", "FrameControl"},
        {"main window, other pane", Window::mainForm, u"Toolbar", "MainWindow"},
        {"another form", Window::other, u"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hosts.mainWindow.form = c.form;
        hosts.mainWindow.pane = c.pane;
        EXPECT_EQ(toUtf8String(MoCommandDispatcher::GetActiveTarget()), c.target);
    }
}

// Handlers run under the dispatch's GL lock; a released lock is not
// released again by the end step.
TEST_F(MoDispatchRoute, TheGLLockIsHeldThroughTheHandlerAndReleasedOnce) {
    // Compared with the depth at the start and not with 0, so the check holds whatever the scene
    // has locked. A lock left behind would make the later depth higher, a second release lower.
    const int before = MoGLContextLock::Depth();
    hosts.mainWindow.pane = u"Layout";
    run(u"LoToggleShowPartName");
    EXPECT_EQ(MoGLContextLock::Depth(), before);
    run(u"RenderAll");
    EXPECT_EQ(MoGLContextLock::Depth(), before);
}

// Each test runs a handler and is numbered once, from 1 on without a gap
// (a new test takes the next number); each name is in one test, which
// finds it.
TEST(MoCommandTable, EveryNameBelongsToOneTestAndTestsAreNumberedOnce) {
    std::set<std::u16string> names;
    std::set<int> numbers;
    for (const MoCommandTest& test : MoCommandTests()) {
        // insert reports false in second when the number is already there, which is how a
        // duplicate shows.
        EXPECT_TRUE(numbers.insert(test.number).second) << test.number;
        EXPECT_NE(test.handler, nullptr) << test.number;
        EXPECT_FALSE(test.names.empty()) << test.number;
        for (const char16_t* name : test.names) {
            EXPECT_TRUE(names.insert(name).second) << toUtf8String(UnicodeString(name));
            // Addresses are compared, so the search must return this very entry; an equal name in
            // an earlier entry would be found first and fail here.
            EXPECT_EQ(MoFindCommandTest(name), &test);
        }
    }
    // Must stop the test on an empty table, because begin and rbegin of an empty set cannot be
    // dereferenced.
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(*numbers.begin(), 1);
    // The numbers are distinct and start at 1, so a largest one equal to their count leaves no
    // gap: 1, 2, 4 would give 4 against a size of 3.
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()));
}

// The command names of a shipped resource: the Command attributes of the
// key bindings, or the ID column of the tab-separated command text table.
std::vector<std::string> commandsOf(const char16_t* resource, bool xml) {
    std::ifstream in(toUtf8String(MoGetBundleResourcePath(resource)));
    std::vector<std::string> commands;
    std::string line;
    const std::string attribute = "Command=\"";
    while (std::getline(in, line)) {
        if (xml) {
            if (const auto at = line.find(attribute); at != std::string::npos) {
                // Skips past the opening quote, and the name runs up to the next quote:
                // Command="Copy" gives Copy. The first such attribute of a line is the one taken.
                const auto start = at + attribute.size();
                commands.push_back(line.substr(start, line.find('"', start) - start));
            }
        } else if (!line.empty() && line[0] != '#') {
            // The ID is the second column, between the first and second tab. On a line without a
            // tab, find gives npos, and adding 1 wraps it round to 0, so a start of 0 means that
            // there is no ID.
            const auto start = line.find('\t') + 1;
            const std::string id = start ? line.substr(start, line.find('\t', start) - start) : std::string();
            if (!id.empty() && id[0] != '!') commands.push_back(id);  // "!" rows head groups
        }
    }
    return commands;
}

// Every command of the command text table (the commands the shell knows)
// has a handler or is known to be left unhandled; every command a menu,
// tool bar or key binding names is one of the table's.
TEST(MoCommandTable, EveryKnownCommandIsHandledAndEveryIssuedOneIsKnown) {
    const std::vector<MoCommandName>& unhandled = MoCommandsLeftUnhandled();
    const auto leftUnhandled = [&](const UnicodeString& name) {
        return std::any_of(unhandled.begin(), unhandled.end(), [&](const char16_t* left) { return name == left; });
    };
    const std::vector<std::string> texts = commandsOf(u"locale_commands", false);
    // Guards the loop below, which would pass without checking anything if the table could not be
    // read.
    ASSERT_FALSE(texts.empty());
    for (const std::string& command : texts)
        EXPECT_TRUE(MoFindCommandTest(UnicodeString(command)) || leftUnhandled(UnicodeString(command))) << command;
    // A set, because the table is now searched once for each command the menus and bindings issue.
    const std::set<std::string> known(texts.begin(), texts.end());
    for (const char16_t* resource : {u"GUIXML_Common", u"MoKeyBindings.xml"}) {
        const std::vector<std::string> issued = commandsOf(resource, true);
        EXPECT_FALSE(issued.empty()) << toUtf8String(resource);
        for (const std::string& command : issued)
            EXPECT_TRUE(known.count(command)) << command << " of " << toUtf8String(resource);
    }
    // The list of unhandled names has to stay exact: once a listed command gets a handler, this
    // fails until the name is taken off.
    for (const char16_t* left : unhandled) EXPECT_EQ(MoFindCommandTest(left), nullptr) << toUtf8String(left);
}

// The texts of the command text table: for each command, its caption in
// Japanese, English and Chinese (the non-mac columns).
std::map<std::string, std::vector<std::string>> commandCaptions() {
    std::ifstream in(toUtf8String(MoGetBundleResourcePath(u"locale_commands")));
    std::map<std::string, std::vector<std::string>> captions;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF line in place; it would otherwise stay in
        // the last field and make an empty caption look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        // Splits at tabs and keeps empty fields, so that column numbers stay fixed: a line with 9
        // tabs always gives 10 fields. The loop has no condition of its own and ends at the piece
        // after the last tab.
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        // Index 9 is read, so at least 10 fields are needed. A filled first column, as in a #
        // comment line, rules a row out, and so does an ID that starts with an exclamation mark,
        // which heads a group.
        if (fields.size() > 9 && fields[0].empty() && !fields[1].empty() && fields[1][0] != '!')
            captions[fields[1]] = {fields[5], fields[7], fields[9]};
    }
    return captions;
}

// Every command of the table that a menu, tool bar, context menu or key
// binding names has a caption in all three languages: the menus, tool tips
// and the key-binding list show it.
TEST(MoCommandTable, EveryReachableCommandHasItsCaptionInEveryLanguage) {
    const auto captions = commandCaptions();
    ASSERT_FALSE(captions.empty());
    // A command named in both resources is checked once. Names that start with an at sign are left
    // out, as are those without a handler, which need no caption here.
    std::set<std::string> reachable;
    for (const char16_t* resource : {u"GUIXML_Common", u"MoKeyBindings.xml"})
        for (const std::string& command : commandsOf(resource, true))
            if (!command.empty() && command[0] != '@' && MoFindCommandTest(UnicodeString(command)))
                reachable.insert(command);
    // A lower bound against a hollow pass: if the resources were misread, a handful of commands
    // could satisfy the loop below.
    EXPECT_GT(reachable.size(), 300u);
    for (const std::string& command : reachable) {
        const auto found = captions.find(command);
        // Has to stop the test, since the next lines read through found, which would be the end
        // iterator for a missing row.
        ASSERT_NE(found, captions.end()) << command << " has no row";
        // The index follows the order in which commandCaptions stores them: 0 Japanese, 1 English,
        // 2 Chinese.
        for (std::size_t language = 0; language < 3; ++language)
            EXPECT_FALSE(found->second[language].empty()) << command << " in language " << language;
    }
}

}  // namespace
