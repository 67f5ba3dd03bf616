// The cell rectangle dialog: four whole numbers, W and H at least 1, empty
// fields read 0, Cancel keeps everything, no minus sign.

#include "app/dialogs/TCellSizeAndPosDlg.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Runs the modal cell rectangle dialog once per table row and checks the returned flag and the
// caller's four variables. Execute blocks until the dialog closes, so each row's edit is queued
// with Later first and runs from inside the modal loop, where it finds the dialog in the screen's
// form list. The same lookup after Execute must give null, since a dialog left behind could be
// picked up by the next row.
TCellSizeAndPosDlg* shownDialog() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* dialog = dynamic_cast<TCellSizeAndPosDlg*>(Screen->Forms(i)); dialog && dialog->Visible())
            return dialog;
    return nullptr;
}

TEST(CellSizeAndPosDlg, ReadsTheFourFieldsOnOkOnly) {
    if (!Application->Initialized()) Application->Initialize();
    MoTestTexts texts;
    struct Row {
        const char* what;
        std::function<void(TCellSizeAndPosDlg&)> edit;
        bool confirmed;
        int x, y, w, h;
    };
    // Each run starts from 10, 20, 64, 48, so the numbers a confirmed row leaves alone also show
    // that editing one field does not disturb the others.
    const Row rows[] = {
        {"unchanged", [](TCellSizeAndPosDlg& d) { MoUiTest::KeyPress(&d, vkReturn); }, true, 10, 20, 64, 48},
        {"W 0 and H 0 give 1 and 1", [](TCellSizeAndPosDlg& d) {
             d.Edit3->SetText(u"0");
             d.Edit4->SetText(u"0");
             MoUiTest::Click(d.Button1);
         }, true, 10, 20, 1, 1},
        {"an empty X reads 0", [](TCellSizeAndPosDlg& d) {
             d.Edit1->SetText(UnicodeString());
             MoUiTest::Click(d.Button1);
         }, true, 0, 20, 64, 48},
        {"no minus sign can be typed", [](TCellSizeAndPosDlg& d) {
             // With the 20 selected, the typed text replaces it; the minus is dropped and the 5
             // taken, so Y reads 5 and not 205.
             d.Edit2->SetFocus();
             d.Edit2->SelectAll();
             MoUiTest::Type(&d, u"-5");
             MoUiTest::Click(d.Button1);
         }, true, 10, 5, 64, 48},
        {"twenty digits read as the largest int", [](TCellSizeAndPosDlg& d) {
             d.Edit1->SetText(u"99999999999999999999");
             MoUiTest::Click(d.Button1);
         }, true, 2147483647, 20, 64, 48},
        {"Cancel keeps all four", [](TCellSizeAndPosDlg& d) {
             d.Edit1->SetText(u"99");
             d.Edit3->SetText(u"0");
             MoUiTest::Click(d.Button2);
         }, false, 10, 20, 64, 48},
        {"Escape keeps all four", [](TCellSizeAndPosDlg& d) {
             d.Edit4->SetText(u"7");
             MoUiTest::KeyPress(&d, vkEscape);
         }, false, 10, 20, 64, 48},
    };
    bool grabbed = false;
    for (const Row& row : rows) {
        int x = 10, y = 20, w = 64, h = 48;
        // The closure may capture by reference because it runs inside Execute below, while the row
        // and the four variables are still alive.
        MoUiTest::Later([&] {
            TCellSizeAndPosDlg* dialog = shownDialog();
            // A fatal assertion in a lambda leaves only the lambda, which is enough to keep the
            // null pointer from being used below.
            ASSERT_NE(dialog, nullptr) << row.what;
            // The picture is taken before the row's edit, so it shows the starting values; if the
            // grab fails, the flag stays false and the next row tries again.
            if (!grabbed) {
                EXPECT_EQ(dialog->Caption(), u"Input Cell Position / Size");
                EXPECT_EQ(dialog->Edit3->Text(), u"64");
                MoUiTest::ProcessEvents(20);
                const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
                std::filesystem::create_directories(folder.ToUtf8());
                grabbed = MoUiTest::GrabToPng(dialog, folder + u"/CellSizeAndPosDlg.png");
            }
            row.edit(*dialog);
        });
        EXPECT_EQ(TCellSizeAndPosDlg::Execute(nullptr, x, y, w, h), row.confirmed) << row.what;
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({row.x, row.y, row.w, row.h})) << row.what;
        EXPECT_EQ(shownDialog(), nullptr) << row.what << ": destroyed with its use";
    }
    EXPECT_TRUE(grabbed);
}

} // namespace
