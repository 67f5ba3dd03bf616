// The backup settings dialog as "OpenBackupSetting" opens it: the automatic
// backup is stopped while it is open; the switches go straight into the
// preferences' record; the interval is held to 5..720, also when typed and
// not confirmed; closing, however it closes, saves the preference file and
// restarts the backup only when it is enabled; the hints show in the band;
// Open Save Folder shows the backup folder.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/dialogs/TMoBackupSettingDialog.h"
#include "app/backup/MoAutoBackup.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/os/MoLaunch.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the backup command in the real main window. A test hands openAndAct a starting record and
// a callback; the command blocks in the modal dialog, the queued callback acts inside it, and the
// checks afterwards read the results. The preferences in gOptions, the saved file and gAutoBackup
// are shared by the dialog and the tests, so openAndAct resets the record and restarts the backup
// before each opening. SetUp has to bring the window and the backup up first, and TearDown stops
// the backup before the window goes.
class BackupSettings : public testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MoMainFormRun>();
        MainForm->SetBounds(40, 40, 1280, 800);
        MainForm->Show();
        // Points the preferences at the same file that saved() reads back, so that a save through
        // the record and the reread meet in one place.
        gOptions->path = gOptionFilePath;
        // The window's deferred start-up starts the automatic backup.
        for (int turn = 0; turn < 500 && !gAutoBackup; ++turn) MoUiTest::ProcessEvents(10);
        // Reached after at most 500 turns of the wait. A failure here skips the test body, which
        // uses gAutoBackup without a null check.
        ASSERT_NE(gAutoBackup, nullptr);
        MainForm->UpdateCommandStates(true);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped at its assertion, and then there may be no backup
        // to stop.
        if (gAutoBackup) gAutoBackup->stop();
        run.reset();
    }

    // A backup without a timer counts as not running. The caller must know that gAutoBackup
    // exists.
    static bool backupRuns() { return gAutoBackup->timer && gAutoBackup->timer->Enabled(); }
    // The record as given, the backup applied from it and running; act gets
    // the dialog the command shows, and the backup's state while it is open.
    void openAndAct(const MoBackupSettings& start, const std::function<void(TMoBackupSettingDialog&)>& act) {
        // The backup is really running before the command, so finding it stopped inside the dialog
        // shows that opening the dialog stopped it.
        gOptions->backupSettings = start;
        gAutoBackup->init(start);
        gAutoBackup->start();
        // A failed assertion leaves this helper alone; the calling test goes on to its own checks.
        ASSERT_TRUE(gGxGuiShell->IsCommandEnabled(u"OpenBackupSetting"));
        bool shown = false;
        // Starts as true so that the check at the end also fails when the callback never gets to
        // read the real state.
        runningWhileOpen = true;
        // Queued before the command because ExecuteCommand does not return until the modal dialog
        // has closed. The callback refers to locals of this call, so it has to run before
        // openAndAct returns.
        MoUiTest::Later([&] {
            TMoBackupSettingDialog* dialog = gBackupSettingDialog;
            shown = dialog && dialog->Visible() && MoIsFormShownAsModal(dialog);
            if (!shown) return;
            runningWhileOpen = backupRuns();
            act(*dialog);
            // An act that pressed Escape or closed the dialog has set a modal result already; one
            // that left it open would otherwise block the command.
            if (dialog->ModalResult() == mrNone) dialog->Close();
        });
        EXPECT_TRUE(gGxGuiShell->ExecuteCommand(u"OpenBackupSetting"));
        EXPECT_TRUE(shown);
        // Closing is expected to hide the dialog and keep the object, so the global is still read
        // here.
        EXPECT_FALSE(gBackupSettingDialog->Visible());
        EXPECT_FALSE(runningWhileOpen) << "stopped while the dialog is open";
    }
    // Replaces the text and leaves it unconfirmed; the caller decides whether Return follows.
    // Without SelectAll the new digits would join the old ones: 3 typed into 30 could give 330.
    static void typeInterval(TMoBackupSettingDialog& d, const UnicodeString& text) {
        MoUiTest::Click(d.Interval_Edit);
        d.Interval_Edit->SelectAll();
        MoUiTest::Type(&d, text);
    }
    // The saved preference file read back.
    MoBackupSettings saved() const {
        // A fresh object makes the values come from the file and not from gOptions in memory. A
        // failed load is reported, but the fresh object's settings are still returned.
        MoOptions reread;
        EXPECT_TRUE(static_cast<MoDocumentBase&>(reread).loadFromFile(gOptionFilePath));
        return reread.backupSettings;
    }

    std::unique_ptr<MoMainFormRun> run;
    bool runningWhileOpen = true;
};

}  // namespace

TEST_F(BackupSettings, ClosingSavesAndAppliesTheSettingsHoweverTheDialogCloses) {
    struct Case {
        const char* what;
        std::function<void(TMoBackupSettingDialog&)> act;
        int interval;            // stored, saved and applied
        bool enabled, idling, crashed;
    };
    // The limits are tried from both sides, confirmed and unconfirmed: 3 rises to 5, 1000 falls to
    // 720, and 42 lies in the range and stays.
    const Case cases[] = {
        {"3 confirmed gives 5",
         [](TMoBackupSettingDialog& d) {
             typeInterval(d, u"3");
             // Return confirms the edit without closing the dialog, so the corrected text can be
             // read before Escape closes it.
             MoUiTest::KeyPress(&d, vkReturn);
             EXPECT_EQ(d.Interval_Edit->Text(), u"5");
             MoUiTest::KeyPress(&d, vkEscape);
         },
         5, true, true, true},
        {"1000 confirmed gives 720",
         [](TMoBackupSettingDialog& d) {
             typeInterval(d, u"1000");
             MoUiTest::KeyPress(&d, vkReturn);
             EXPECT_EQ(d.Interval_Edit->Text(), u"720");
             MoUiTest::KeyPress(&d, vkEscape);
         },
         720, true, true, true},
        {"a value typed and not confirmed is taken over by the close box",
         [](TMoBackupSettingDialog& d) {
             typeInterval(d, u"42");
             // No Return comes first, so closing itself has to take the 42 over.
             d.Close();
         },
         42, true, true, true},
        {"1000 typed and not confirmed, Escape",
         [](TMoBackupSettingDialog& d) {
             typeInterval(d, u"1000");
             MoUiTest::KeyPress(&d, vkEscape);
         },
         720, true, true, true},
        {"the switches go straight into the record; disabled, Escape leaves the backup stopped",
         [](TMoBackupSettingDialog& d) {
             // The three switches start checked, so one click turns each off. They are checked
             // before Escape, which closes the dialog but does not take the changes back.
             MoUiTest::Click(d.Enabled_CheckBox);
             MoUiTest::Click(d.PerformWhileIdling_CheckBox);
             MoUiTest::Click(d.PerformWhenCrashed_CheckBox);
             EXPECT_FALSE(gOptions->backupSettings.enabled) << "at once";
             EXPECT_FALSE(gOptions->backupSettings.performWhileIdling);
             EXPECT_FALSE(gOptions->backupSettings.performWhenCrashed);
             MoUiTest::KeyPress(&d, vkEscape);
         },
         30, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoBackupSettings start;
        // 30 lies within the limits and differs from 5, 42 and 720, so those results can't be a
        // leftover of the starting value.
        start.interval = 30;
        openAndAct(start, c.act);
        const MoBackupSettings& record = gOptions->backupSettings;
        EXPECT_EQ(record.interval, c.interval);
        EXPECT_EQ(record.enabled, c.enabled);
        EXPECT_EQ(record.performWhileIdling, c.idling);
        EXPECT_EQ(record.performWhenCrashed, c.crashed);
        // The same values are compared in three places: the record in memory, the file on disk and
        // the running backup's own settings.
        const MoBackupSettings file = saved();
        EXPECT_EQ(file.interval, c.interval);
        EXPECT_EQ(file.enabled, c.enabled);
        EXPECT_EQ(file.performWhileIdling, c.idling);
        EXPECT_EQ(file.performWhenCrashed, c.crashed);
        EXPECT_EQ(gAutoBackup->settings.interval, c.interval) << "applied";
        // Minutes become milliseconds: 5 gives 300000 and 720 gives 43200000. The interval is
        // applied in the disabled case too, where the timer holds 1800000 but does not run.
        EXPECT_EQ(gAutoBackup->timer->Interval(), static_cast<unsigned>(c.interval) * 60000u);
        EXPECT_EQ(backupRuns(), c.enabled) << "restarted only when enabled";
    }
}

TEST_F(BackupSettings, ShowsTheRecordAndEachControlsHintWhileTheMouseIsOverIt) {
    MoBackupSettings start;
    start.interval = 15;
    // One switch off between two left on, and an interval other than the 30 used above, would
    // expose a dialog that mixed up its boxes.
    start.performWhileIdling = false;
    openAndAct(start, [](TMoBackupSettingDialog& d) {
        EXPECT_EQ(d.Caption(), u"Auto Backup Setting");
        EXPECT_TRUE(d.Enabled_CheckBox->IsChecked());
        EXPECT_FALSE(d.PerformWhileIdling_CheckBox->IsChecked());
        EXPECT_TRUE(d.PerformWhenCrashed_CheckBox->IsChecked());
        EXPECT_EQ(d.Interval_Edit->Text(), u"15");
        EXPECT_EQ(d.Focused(), d.Interval_Edit);
        struct Case {
            TControl* control;
            const char16_t* hint;
        };
        const Case cases[] = {
            {d.Enabled_CheckBox,
             u"Copy current edit files into a backup folder periodically at specified intervals if checked."},
            {d.PerformWhileIdling_CheckBox, u"Perform only while no operation is detected for a length of time."},
            {d.Interval_Text, u"Interval between backups specified by minute."},
            {d.Interval_Edit, u"Interval between backups specified by minute."},
            {d.PerformWhenCrashed_CheckBox, u"Peform when an exception such as access violation occured."},
        };
        // The point is handed over together with the dialog, so it is taken from the absolute
        // rectangle and not from the control's local one.
        const auto centreOf = [&](TControl* control) {
            const TRectF r = control->AbsoluteRect();
            return TPointF((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        };
        // The folder button serves as the resting place, since the band is expected to be empty
        // while the mouse is over it.
        const TPointF away = centreOf(d.OpenSaveFolderButton);
        for (const Case& c : cases) {
            MoUiTest::MouseMoveTo(&d, centreOf(c.control));
            EXPECT_EQ(d.Status_Text->Text(), c.hint) << c.control->Name().ToUtf8();
            MoUiTest::MouseMoveTo(&d, away);
            EXPECT_EQ(d.Status_Text->Text(), u"") << "gone when the mouse leaves";
        }
        // Hovers once more so that the picture below is taken with a hint in the band.
        MoUiTest::MouseMoveTo(&d, centreOf(d.Enabled_CheckBox));
        MoUiTest::ProcessEvents(20);
        std::filesystem::create_directories(MO_ARTIFACT_DIR "/forms");
        EXPECT_TRUE(MoUiTest::GrabToPng(&d, MO_ARTIFACT_DIR "/forms/MoBackupSettingDialog.png"));
        MoUiTest::KeyPress(&d, vkEscape);
    });
}

TEST_F(BackupSettings, OpenSaveFolderShowsTheBackupFolderMadeIfMissing) {
    std::vector<std::string> opened;
    // Stands in for the system's opener, so nothing is launched and the targets are recorded.
    // Returning true reports success to the dialog.
    const MoDefaultHandlerOpener previous = moSetDefaultHandlerOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    const std::string folder = gAutoBackup->savePath().ToUtf8();
    std::error_code kept;   // a folder with backups in it stays
    // Removes the folder only if it is empty. The overload with an error code doesn't throw when
    // the folder stays.
    std::filesystem::remove(folder, kept);
    openAndAct(MoBackupSettings(), [](TMoBackupSettingDialog& d) {
        MoUiTest::Click(d.OpenSaveFolderButton);
        MoUiTest::KeyPress(&d, vkEscape);
    });
    // Put back before the test ends, because the recording opener refers to the local vector.
    moSetDefaultHandlerOpener(previous);
    // One click must give exactly one request, for the path read before the dialog opened.
    EXPECT_EQ(opened, std::vector<std::string>{folder});
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}
