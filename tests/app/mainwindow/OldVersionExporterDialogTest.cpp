// The old-version export dialog as "ExportProjectWithVersion" opens it: the
// four older versions in a tag list, the remove-setup switch for 5.8 only,
// the output folder shown absolute from the project folder, Output refused
// for a folder that is missing or read-only, and the record and preference
// file written on Output only; the export runs after Output only.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/compat/MoProjectTools.h"
#include "app/dialogs/TMoOldVersionExporterDialog.h"
#include "app/editing/MoController.h"
#include "app/project/MoProject.h"
#include "app/settings/MoCompatibilitySettings.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each test starts a main form with an open project, sets and saves a starting settings record,
// and runs the export command while a queued callback works the dialog. When the command returns,
// the test compares three things: the record in gOptions, the bytes of the preference file, and
// the settings handed to the project tools. This class takes the place of those tools, so an
// accepted dialog leaves a count and a copy of its settings and writes no project. The fixture's
// helpers do the clicking and typing, and the test bodies hold the expected values.
class RecordingTools final : public MoProjectTools {
public:
    void exportProjectToOldVersion(MoProject*, MoOldVersionExporterSettings& settings) override {
        // The count is what proves a call. The loops set it back to 0 before each case but leave
        // the copied settings alone, so those say something about a case only once the count is 1.
        ++exports;
        // A copy, so a test can still read the settings after the export call has ended.
        exported = settings;
    }
    int exports = 0;
    MoOldVersionExporterSettings exported;
};

// Binary mode keeps the comparison exact to the byte, line ends included. A file that cannot be
// opened gives an empty string.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class OldVersionExporter : public testing::Test {
protected:
    void SetUp() override {
        // The run comes first because the lines below use MainForm and ask it for its folder.
        run = std::make_unique<MoMainFormRun>();
        MainForm->SetBounds(40, 40, 1280, 800);
        MainForm->Show();
        folder = run->folder() / "project";
        // Creates the project folder and "out" in one call. "Exported" and "missing" are
        // deliberately absent: the refusal cases need folders that do not exist.
        fs::create_directories(folder / "out");
        auto* project = new MoProject();
        // The dialog joins relative folders with this directory, and inProject builds the expected
        // paths from the same folder, so the two must stay in step.
        project->projectDirectory = UnicodeString::FromUtf8(folder.string());
        gController.SetCurrentProject(project, false);
        // The reread checks load from gOptionFilePath, so the options have to be saved to that
        // same path.
        gOptions->path = gOptionFilePath;
        // The tools are handed over as a pointer to a member of this fixture, so TearDown must put
        // the former ones back before the fixture is destroyed.
        previousTools = MoSetProjectTools(&tools);
        // Brings the command states up to date with the project just set; openAndAct expects the
        // export command to be enabled.
        MainForm->UpdateCommandStates(true);
        // The window's deferred start-up writes the preference file too.
        for (int turn = 0; turn < 500 && !initialized(); ++turn) MoUiTest::ProcessEvents(10);
        // The wait gives up after 500 turns, and this tells a finished start-up from a timeout.
        // Going on too early could let a late write land between the snapshot in saved and the
        // comparison with it.
        ASSERT_TRUE(initialized());
    }
    // Start-up counts as finished once its line is in the run's log. Pos counts from 1 and gives 0
    // when the text is not found, hence the test for more than 0.
    bool initialized() const {
        for (const UnicodeString& line : run->log())
            if (line.Pos(u"Finished initialization.") > 0) return true;
        return false;
    }
    // Undoes SetUp in reverse: the tools, then the project, then the events still queued, and last
    // the run. The events must be processed before the reset, while the main form they may concern
    // still exists.
    void TearDown() override {
        MoSetProjectTools(previousTools);
        gController.SetCurrentProject(nullptr, false);
        MoUiTest::ProcessEvents();
        run.reset();
    }

    // The record starts as given, saved in the preference file; act gets
    // the dialog the command shows. True when the dialog was shown.
    bool openAndAct(const MoOldVersionExporterSettings& start, const std::function<void(TMoOldVersionExporterDialog&)>& act) {
        gOptions->oldVersionExporterSettings = start;
        // Record and file must agree before the dialog opens. The snapshot on the next line then
        // differs from a later reading only if something wrote the file in between.
        gOptions->saveToFile();
        saved = bytesOf(run->preferenceFile());
        EXPECT_TRUE(gGxGuiShell->IsCommandEnabled(u"ExportProjectWithVersion"));
        bool shown = false;
        // Queued before the command is executed because the dialog is modal: ExecuteCommand
        // returns only when it has closed, so act has to run from inside that call. For the same
        // reason the locals captured by reference are still alive when it runs.
        MoUiTest::Later([&] {
            TMoOldVersionExporterDialog* dialog = gOldVersionExporterDialog;
            shown = dialog && dialog->Visible() && MoIsFormShownAsModal(dialog);
            // Without a visible modal dialog act is skipped, and the false returned makes the
            // caller's own check fail instead of act working on a null pointer.
            if (!shown) return;
            act(*dialog);
            // Ends the modal run when act left the dialog open, for example because an ASSERT
            // inside act returned from it early. Without this the command would never come back
            // and the test would hang.
            if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
        });
        gGxGuiShell->ExecuteCommand(u"ExportProjectWithVersion");
        // The dialog object outlives its modal run and is merely hidden, so the global pointer is
        // still used here.
        EXPECT_FALSE(gOldVersionExporterDialog->Visible());
        return shown;
    }
    // The version chosen in the drop-down list: the list opened with a
    // click, its row chosen as a click on it does (the scripted session
    // clicks the row itself).
    static void chooseVersion(TMoOldVersionExporterDialog& d, const UnicodeString& label) {
        MoUiTest::Click(d.comboNewPlatform);
        // A failed ASSERT leaves this helper only; the calling test goes on with the version
        // unchanged.
        ASSERT_TRUE(d.comboNewPlatform->IsDroppedDown());
        // Rows are matched by their TagString. A label that is not in the list leaves the index as
        // it was, and the comparison at the end of this helper then reports it.
        for (int i = 0; i < d.comboNewPlatform->Count(); ++i)
            if (d.comboNewPlatform->ListItems(i)->TagString() == label) d.comboNewPlatform->SetItemIndex(i);
        d.comboNewPlatform->CloseDropDown();
        EXPECT_FALSE(d.comboNewPlatform->IsDroppedDown());
        // With nothing selected an empty string is compared, so that case fails as a mismatch and
        // not as a null access.
        EXPECT_EQ(d.comboNewPlatform->Selected() ? d.comboNewPlatform->Selected()->TagString() : UnicodeString(), label);
    }
    // A folder typed into the output field, which is then left.
    static void typeFolder(TMoOldVersionExporterDialog& d, const UnicodeString& text) {
        MoUiTest::Click(d.editOutputFolder);
        // With the old text selected, what is typed replaces it; otherwise it would be added to
        // the folder already there.
        d.editOutputFolder->SelectAll();
        // Typing an empty text would press no key and leave the field as it was, so the selection
        // is deleted with a key instead.
        if (text.IsEmpty()) MoUiTest::KeyPress(&d, vkDelete);
        else MoUiTest::Type(&d, text);
        // The click on the path line takes the focus out of the field, and leaving the field is
        // what makes the dialog take over the folder typed.
        MoUiTest::Click(d.textOutputFolder);
    }
    // Builds the absolute path without looking at the disk, so it serves for folders that exist
    // ("out") and for those that do not ("missing").
    UnicodeString inProject(const char* name) const { return UnicodeString::FromUtf8((folder / name).string()); }

    std::unique_ptr<MoMainFormRun> run;
    fs::path folder;
    RecordingTools tools;
    MoProjectTools* previousTools = nullptr;
    std::string saved;   // the preference file before the dialog opened
};

}  // namespace

TEST_F(OldVersionExporter, TheVersionsAreATagListAndRemoveSetupIsFor58Only) {
    MoOldVersionExporterSettings start;
    // The mark is set from the start so that the test can tell a switch that is disabled from one
    // that is also cleared.
    start.removeSetup = true;
    EXPECT_TRUE(openAndAct(start, [&](TMoOldVersionExporterDialog& d) {
        EXPECT_EQ(d.Caption(), u"Export to the specific version");
        EXPECT_EQ(d.buttonOK->Text(), u"Output");
        EXPECT_EQ(d.buttonCancel->Text(), u"Cancel");
        std::vector<UnicodeString> labels;
        for (int i = 0; i < d.comboNewPlatform->Count(); ++i) labels.push_back(d.comboNewPlatform->ListItems(i)->TagString());
        // The order matters as well as the labels: the key and wheel test counts its steps through
        // these four rows.
        EXPECT_EQ(labels, (std::vector<UnicodeString>{u"5.8", u"6.0 ~ 6.1", u"6.2 ~ 6.3", u"6.4"}));
        EXPECT_EQ(d.comboNewPlatform->ItemIndex(), 0);
        EXPECT_TRUE(d.checkRemoveSetup->Enabled());
        EXPECT_EQ(d.editOutputFolder->Text(), u"./Exported/");
        MoUiTest::ProcessEvents(20);
        // The folder must exist before the picture is saved; create_directories is content when it
        // is already there.
        fs::create_directories(MO_ARTIFACT_DIR "/forms");
        EXPECT_TRUE(MoUiTest::GrabToPng(&d, MO_ARTIFACT_DIR "/forms/MoOldVersionExporterDialog.png"));

        // The choices go 5.8, 6.0, back to 5.8, then 6.4, so the switch is seen going off, on
        // again and off again.
        chooseVersion(d, u"6.0 ~ 6.1");
        EXPECT_EQ(d.selected(), MoEditorVersionId::v6_0);
        EXPECT_FALSE(d.checkRemoveSetup->Enabled());
        EXPECT_TRUE(d.checkRemoveSetup->IsChecked()) << "the mark stays";
        chooseVersion(d, u"5.8");
        EXPECT_TRUE(d.checkRemoveSetup->Enabled());
        chooseVersion(d, u"6.4");
        EXPECT_FALSE(d.checkRemoveSetup->Enabled());
        MoUiTest::Click(d.buttonCancel);
    }));
    EXPECT_EQ(tools.exports, 0) << "Cancel runs no export";
    // The dialog stood on 6.4 when it was cancelled, so 5.8 here shows that choosing a version
    // does not touch the record by itself.
    EXPECT_EQ(gOptions->oldVersionExporterSettings.destVersion, MoEditorVersionId::v5_8);
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both files in
    // full.
    EXPECT_TRUE(bytesOf(run->preferenceFile()) == saved) << "the preference file is left alone";
}

TEST_F(OldVersionExporter, OutputStoresTheChoicesOnlyForAWritableFolder) {
    // One run of the dialog and what it must leave behind. The version, folder and two flags are
    // read only when exported is true, so the refused cases leave them at their defaults.
    struct Case {
        const char* what;
        std::function<void(TMoOldVersionExporterDialog&)> act;
        bool exported;
        MoEditorVersionId version = {};  // stored
        UnicodeString folder = {};       // stored
        bool dontPerform = false, removeSetup = false;
    };
    // Every case starts from this one record, which openAndAct puts back into gOptions, so nothing
    // stored by one case reaches the next.
    MoOldVersionExporterSettings start;
    const UnicodeString absoluteOut = inProject("out");
    const Case cases[] = {
        {"a relative folder, 6.0 ~ 6.1 and the switches; Output",
         [&](TMoOldVersionExporterDialog& d) {
             chooseVersion(d, u"6.0 ~ 6.1");
             typeFolder(d, u"out");
             EXPECT_EQ(d.textOutputFolder->Text(), absoluteOut) << "the project folder joined with out";
             // A click toggles the switch: dontPerform starts false and must be stored as true,
             // while removeSetup is not clicked and stays true. The folder is stored as typed,
             // "out", not as the absolute path shown.
             MoUiTest::Click(d.checkDontPerform);
             MoUiTest::Click(d.buttonOK);
         },
         true, MoEditorVersionId::v6_0, u"out", true, true},
        {"an absolute folder shows as it is",
         [&](TMoOldVersionExporterDialog& d) {
             typeFolder(d, absoluteOut);
             EXPECT_EQ(d.textOutputFolder->Text(), absoluteOut);
             // This switch starts marked, so one click clears it and false is stored. It can be
             // clicked because the version is still 5.8.
             MoUiTest::Click(d.checkRemoveSetup);
             MoUiTest::Click(d.buttonOK);
         },
         true, MoEditorVersionId::v5_8, absoluteOut, false, false},
        {"the folder panel starts at the shown folder; its choice goes in relative to the project",
         [&](TMoOldVersionExporterDialog& d) {
             UnicodeString startedAt;
             const TMoFilePresenter previous =
                 MoSetFilePresenter([&](const TMoFileRequest& request, std::vector<UnicodeString>& chosen) {
                     startedAt = request.initialDir;
                     chosen.push_back(absoluteOut);
                     return true;
                 });
             MoUiTest::Click(d.buttonOutputFolder);
             MoSetFilePresenter(previous);
             // The default "./Exported/" shows as the project folder joined with "Exported/": the
             // leading "./" is gone, the closing slash stays.
             EXPECT_EQ(startedAt, inProject("Exported") + u"/");
             EXPECT_EQ(d.editOutputFolder->Text(), u"out");
             EXPECT_EQ(d.textOutputFolder->Text(), absoluteOut);
             MoUiTest::Click(d.buttonOK);
         },
         true, MoEditorVersionId::v5_8, u"out", false, true},
        {"an emptied field goes back to ./Exported/, which does not exist",
         [&](TMoOldVersionExporterDialog& d) {
             // A folder is entered first so that emptying the field is a real change away from the
             // default.
             typeFolder(d, u"out");
             typeFolder(d, UnicodeString());
             EXPECT_EQ(d.editOutputFolder->Text(), u"./Exported/");
             EXPECT_EQ(d.textOutputFolder->Text(), inProject("Exported") + u"/");
             MoUiTest::Click(d.buttonOK);
             EXPECT_EQ(d.ModalResult(), mrNone) << "refused: it stays open";
             MoUiTest::Click(d.buttonCancel);
         },
         false},
        {"a missing folder keeps the dialog open with the error naming it",
         [&](TMoOldVersionExporterDialog& d) {
             typeFolder(d, u"missing");
             // The count before the click makes sure the message examined below comes from this
             // click and not from an earlier case, as the list is never cleared here.
             const std::size_t before = run->messages->requests().size();
             MoUiTest::Click(d.buttonOK);
             EXPECT_EQ(d.ModalResult(), mrNone) << "it stays open";
             // An ASSERT, because back() on the next line needs at least one entry.
             ASSERT_EQ(run->messages->requests().size(), before + 1);
             const MoMessageRequest& shown = run->messages->requests().back();
             EXPECT_EQ(shown.textId, u"Message_ErrorCreateFilePathInvalid");
             EXPECT_EQ(shown.type, MoMsgDlgType::Error);
             // Pos gives 0 for text not found. The message must hold the absolute path, although
             // "missing" was typed as a relative one.
             EXPECT_NE(shown.text.Pos(inProject("missing")), 0) << shown.text.ToUtf8();
             MoUiTest::KeyPress(&d, vkEscape);
         },
         false},
        // /proc refuses new files to every user, root included.
        {"a folder that cannot be written is refused",
         [&](TMoOldVersionExporterDialog& d) {
             // An absolute path, so it is not joined with the project folder.
             typeFolder(d, u"/proc");
             const std::size_t before = run->messages->requests().size();
             MoUiTest::Click(d.buttonOK);
             EXPECT_EQ(d.ModalResult(), mrNone) << "it stays open";
             ASSERT_EQ(run->messages->requests().size(), before + 1);
             EXPECT_NE(run->messages->requests().back().text.Pos(u"/proc"), 0);
             MoUiTest::Click(d.buttonCancel);
         },
         false},
        {"Escape after changing everything",
         [&](TMoOldVersionExporterDialog& d) {
             chooseVersion(d, u"6.2 ~ 6.3");
             typeFolder(d, u"out");
             // Turns openOutputFolder away from its starting value; the loop below then checks
             // that the record still has the old one.
             MoUiTest::Click(d.checkOpenOutputFolder);
             MoUiTest::KeyPress(&d, vkEscape);
             EXPECT_EQ(d.ModalResult(), mrCancel);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tools.exports = 0;
        ASSERT_TRUE(openAndAct(start, c.act));
        const MoOldVersionExporterSettings& stored = gOptions->oldVersionExporterSettings;
        EXPECT_EQ(tools.exports, c.exported ? 1 : 0);
        // For a refused or cancelled dialog the file must equal the snapshot taken just before it
        // opened, and the record must still match start.
        if (!c.exported) {
            EXPECT_TRUE(bytesOf(run->preferenceFile()) == saved) << "the preference file is left alone";
            EXPECT_EQ(stored.destVersion, start.destVersion);
            EXPECT_EQ(stored.outputFolder, start.outputFolder);
            EXPECT_EQ(stored.openOutputFolder, start.openOutputFolder);
            continue;
        }
        EXPECT_EQ(stored.destVersion, c.version);
        EXPECT_EQ(stored.outputFolder, c.folder);
        EXPECT_EQ(stored.dontPerform, c.dontPerform);
        EXPECT_EQ(stored.removeSetup, c.removeSetup);
        // None of the cases ending in Output clicks these two switches, so both keep the true they
        // started with.
        EXPECT_TRUE(stored.openOutputFolder);
        EXPECT_TRUE(stored.logWarningOnly);
        EXPECT_EQ(tools.exported.outputFolder, c.folder) << "the export gets the stored record";
        // The preference file was written right then, with the choices.
        MoOptions reread;
        // Loading into a fresh MoOptions shows what is in the file itself, not what gOptions holds
        // in memory. The cast makes the call go through the base class.
        ASSERT_TRUE(static_cast<MoDocumentBase&>(reread).loadFromFile(gOptionFilePath));
        EXPECT_EQ(reread.oldVersionExporterSettings.destVersion, c.version);
        EXPECT_EQ(reread.oldVersionExporterSettings.outputFolder, c.folder);
        EXPECT_EQ(reread.oldVersionExporterSettings.dontPerform, c.dontPerform);
        EXPECT_EQ(reread.oldVersionExporterSettings.removeSetup, c.removeSetup);
    }
}

TEST_F(OldVersionExporter, AStoredVersionNotOfferedShowsTheFirstWhichOutputStores) {
    MoOldVersionExporterSettings start;
    // 6.5 is not among the four versions listed, so the dialog falls back to row 0. Output with
    // nothing else touched then replaces the stored 6.5 by 5.8.
    start.destVersion = MoEditorVersionId::v6_5;
    start.outputFolder = u"out";
    EXPECT_TRUE(openAndAct(start, [](TMoOldVersionExporterDialog& d) {
        EXPECT_EQ(d.comboNewPlatform->ItemIndex(), 0);
        EXPECT_EQ(d.selected(), MoEditorVersionId::v5_8);
        // The switch follows the version shown, not the stored one; by the stored 6.5 it would be
        // disabled.
        EXPECT_TRUE(d.checkRemoveSetup->Enabled());
        MoUiTest::Click(d.buttonOK);
    }));
    EXPECT_EQ(tools.exports, 1);
    EXPECT_EQ(gOptions->oldVersionExporterSettings.destVersion, MoEditorVersionId::v5_8);
}

// The version list left closed and moved by the keys or the wheel: the
// version it shows is the one Output stores and exports, and the 5.8-only
// switch follows it.
TEST_F(OldVersionExporter, TheVersionShownAfterKeysOrTheWheelIsTheOneOutputStores) {
    struct Case {
        const char* what;
        MoEditorVersionId start;
        std::function<void(TMoOldVersionExporterDialog&)> move;
        UnicodeString shown;
        MoEditorVersionId stored;
        bool removeSetupEnabled;
    };
    // The returned function runs later, when this call has ended, so it keeps its own copy of the
    // keys.
    const auto keys = [](std::vector<Word> pressed) {
        return [pressed](TMoOldVersionExporterDialog& d) {
            for (Word key : pressed) MoUiTest::KeyPress(&d, key);
        };
    };
    // A positive delta moves up the list and a negative one down, one row a turn: three turns of
    // 120 from 6.4 go from row 3 to row 0, and two of -120 from 5.8 go from row 0 to row 2, "6.2 ~
    // 6.3".
    const auto wheel = [](int delta, int turns) {
        return [delta, turns](TMoOldVersionExporterDialog& d) {
            for (int i = 0; i < turns; ++i) MoUiTest::Wheel(d.comboNewPlatform, delta);
        };
    };
    const Case cases[] = {
        {"Down three times from 5.8", MoEditorVersionId::v5_8, keys({vkDown, vkDown, vkDown}), u"6.4",
         MoEditorVersionId::v6_4, false},
        {"Up from 6.0 ~ 6.1", MoEditorVersionId::v6_0, keys({vkUp}), u"5.8", MoEditorVersionId::v5_8, true},
        {"the wheel turned up from 6.4", MoEditorVersionId::v6_4, wheel(120, 3), u"5.8", MoEditorVersionId::v5_8,
         true},
        {"the wheel turned down from 5.8", MoEditorVersionId::v5_8, wheel(-120, 2), u"6.2 ~ 6.3",
         MoEditorVersionId::v6_2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoOldVersionExporterSettings start;
        start.destVersion = c.start;
        start.outputFolder = u"out";
        tools.exports = 0;
        ASSERT_TRUE(openAndAct(start, [&](TMoOldVersionExporterDialog& d) {
            // Keys are sent to the dialog and go to the focused control, so the list must have the
            // focus before c.move runs.
            d.comboNewPlatform->SetFocus();
            c.move(d);
            EXPECT_FALSE(d.comboNewPlatform->IsDroppedDown());
            // A failed ASSERT returns from this function only. openAndAct then cancels the dialog,
            // and the export count below fails too.
            ASSERT_NE(d.comboNewPlatform->Selected(), nullptr);
            EXPECT_EQ(d.comboNewPlatform->Selected()->TagString(), c.shown);
            EXPECT_EQ(d.checkRemoveSetup->Enabled(), c.removeSetupEnabled);
            MoUiTest::Click(d.buttonOK);
        }));
        EXPECT_EQ(tools.exports, 1);
        EXPECT_EQ(tools.exported.destVersion, c.stored) << "the export writes the version shown";
        MoOptions reread;
        ASSERT_TRUE(static_cast<MoDocumentBase&>(reread).loadFromFile(gOptionFilePath));
        EXPECT_EQ(reread.oldVersionExporterSettings.destVersion, c.stored) << "and the preference file keeps it";
    }
}

TEST_F(OldVersionExporter, EachSwitchShowsItsHintInTheBandWhileTheMouseIsOverIt) {
    EXPECT_TRUE(openAndAct(MoOldVersionExporterSettings(), [](TMoOldVersionExporterDialog& d) {
        struct Case {
            TControl* control;
            // The whole hint, compared letter for letter with the text in the band.
            const char16_t* hint;
        };
        const Case cases[] = {
            {d.checkLogWarningOnly, u"Uncheck to know where converted."},
            {d.checkDontPerform, u"Check to know unsupported elements."},
            {d.checkRemoveSetup, u"Keys in Setup are copied to the top of an each animation, so generally there is "
                                 u"no reason to preserve Setup."},
        };
        // MouseMoveTo is given the dialog and a point in it, so the centre is worked out from the
        // control's absolute rectangle: edges at 10 and 30 give 20.
        const auto centreOf = [&](TControl* control) {
            const TRectF r = control->AbsoluteRect();
            return TPointF((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        };
        EXPECT_EQ(d.Status_Text->Text(), u"");
        for (const Case& c : cases) {
            MoUiTest::MouseMoveTo(&d, centreOf(c.control));
            EXPECT_EQ(d.Status_Text->Text(), c.hint);
            // The output folder label has no hint of its own, so resting on it must empty the band
            // before the next control is tried.
            MoUiTest::MouseMoveTo(&d, centreOf(d.labelOutputFolder));
            EXPECT_EQ(d.Status_Text->Text(), u"") << "gone when the mouse leaves";
        }
        MoUiTest::MouseMoveTo(&d, centreOf(d.checkRemoveSetup));
        MoUiTest::ProcessEvents(20);
        EXPECT_TRUE(MoUiTest::GrabToPng(&d, MO_ARTIFACT_DIR "/forms/MoOldVersionExporterDialog-hint.png"));
        MoUiTest::Click(d.buttonCancel);
    }));
}

// Tab leaves the output folder field as a click elsewhere does: the focus
// moves on to "...", the path line below shows the folder typed, and Tab
// and Shift+Tab go through the dialog's controls in the Part's order.
TEST_F(OldVersionExporter, TabMovesOnAndCommitsTheFolderAsAClickDoes) {
    MoOldVersionExporterSettings start;
    EXPECT_TRUE(openAndAct(start, [&](TMoOldVersionExporterDialog& d) {
        MoUiTest::Click(d.editOutputFolder);
        d.editOutputFolder->SelectAll();
        // Typed here directly and not through typeFolder, which leaves the field by a click; this
        // test needs Tab to be what leaves it.
        MoUiTest::Type(&d, u"out");
        MoUiTest::KeyPress(&d, vkTab);
        EXPECT_EQ(d.Focused(), d.buttonOutputFolder) << "Tab moves the focus on";
        EXPECT_EQ(d.textOutputFolder->Text(), inProject("out")) << "and the path line follows the field";
        // The focus is on buttonOutputFolder when the loop begins, so the list starts with the
        // control after it, wraps from Cancel to the version list, and ends where it began. The
        // remove-setup switch is a stop because the version is 5.8 and the switch enabled.
        const std::vector<TControl*> order{d.checkOpenOutputFolder, d.checkDontPerform, d.checkLogWarningOnly,
                                           d.checkRemoveSetup, d.buttonOK, d.buttonCancel, d.comboNewPlatform,
                                           d.editOutputFolder, d.buttonOutputFolder};
        for (TControl* next : order) {
            MoUiTest::KeyPress(&d, vkTab);
            EXPECT_EQ(d.Focused(), next) << "Tab to " << next->Name().ToUtf8();
        }
        // The last entry has the focus already, so the way back starts one before it and takes
        // eight steps to checkOpenOutputFolder.
        for (auto back = order.rbegin() + 1; back != order.rend(); ++back) {
            MoUiTest::KeyPress(&d, vkTab, {ssShift});
            EXPECT_EQ(d.Focused(), *back) << "Shift+Tab to " << (*back)->Name().ToUtf8();
        }
        MoUiTest::Click(d.buttonCancel);
    }));
}
