// The notice list: a ring of the newest 100 notices with level counters,
// line-counted rows, level filters, Clear and the time stamp.

#include "app/dialogs/TNoticeListDialog.h"
#include "app/widgets/MoNoticeRowItem.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>

namespace {

// Gives each test a new dialog with an empty ring and zeroed counters. Notices go in through
// AddNotice, and the tests look at the two sides it feeds: the stored notices with their counters,
// and the rows of the list box.
class NoticeListDialogTest : public testing::Test {
protected:
    void SetUp() override {
        if (!Application->Initialized())
            Application->Initialize();
        dialog = std::make_unique<TNoticeListDialog>(nullptr);
    }
    // The notice widget is the first child of its list item. The cast gives null if that child is
    // of another type, and the index has to be below the list's Count().
    MoNotice::RowItem* row(int index) {
        return dynamic_cast<MoNotice::RowItem*>(dialog->ListBoxNotice->ListItems(index)->Children(0));
    }
    std::unique_ptr<TNoticeListDialog> dialog;
};

TEST_F(NoticeListDialogTest, RingKeepsTheNewestHundredAndCountsOnlyThose) {
    // With nothing stored there is no last notice, and the highest level falls back to
    // Information, the lowest one.
    EXPECT_EQ(dialog->GetLastNotice(), nullptr);
    EXPECT_FALSE(dialog->HasNotice());
    EXPECT_EQ(dialog->GetHighestLevel(), MoNotice::Information);
    // 50 errors, then 100 notices of which the last is a warning.
    for (int i = 0; i < 150; ++i)
        dialog->AddNotice(UnicodeString(u"n") + IntToStr(i), i < 50 ? MoNotice::Error
                                                          : i == 149 ? MoNotice::Warning
                                                                     : MoNotice::Information, u"");
    // Of n0 to n149 the ring keeps n50 to n149. The errors were n0 to n49, so each one pushed out
    // must also be taken off its counter: 0 errors, 1 warning and 99 informations remain.
    EXPECT_EQ(dialog->NoticeCount(), 100);
    EXPECT_EQ(dialog->LevelCount(MoNotice::Error), 0);
    EXPECT_EQ(dialog->LevelCount(MoNotice::Warning), 1);
    EXPECT_EQ(dialog->LevelCount(MoNotice::Information), 99);
    // Follows the notices still held; the errors that were dropped no longer count.
    EXPECT_EQ(dialog->GetHighestLevel(), MoNotice::Warning);
    ASSERT_NE(dialog->GetLastNotice(), nullptr);
    EXPECT_EQ(dialog->GetLastNotice()->text, UnicodeString(u"n149"));
    // While the dialog is hidden, its list is held to its own limit, which is separate from the
    // 100 of the ring.
    EXPECT_LE(dialog->ListBoxNotice->Count(), TNoticeListDialog::MaxListItems);

    // Shown, the list is rebuilt from the ring: 100 rows, oldest first.
    dialog->Show();
    ASSERT_EQ(dialog->ListBoxNotice->Count(), 100);
    EXPECT_EQ(row(0)->MessageLabel()->Text(), UnicodeString(u"n50"));
    EXPECT_EQ(row(99)->MessageLabel()->Text(), UnicodeString(u"n149"));
    dialog->AddNotice(u"error", MoNotice::Error, u"");
    EXPECT_EQ(dialog->GetHighestLevel(), MoNotice::Error);

    int cleared = 0;
    TObject* clearSender = nullptr;
    // The sender is kept as well, to show that the callback receives the button that was pressed.
    dialog->SetOnClearCallback([&](TObject* sender) {
        ++cleared;
        clearSender = sender;
    });
    MoUiTest::Click(dialog->ButtonClear);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(clearSender, dialog->ButtonClear);
    // Clear has to reset the ring, the level counters, the rows and the line total together; one
    // left behind would disagree with the rest.
    EXPECT_FALSE(dialog->HasNotice());
    EXPECT_EQ(dialog->GetLastNotice(), nullptr);
    EXPECT_EQ(dialog->GetHighestLevel(), MoNotice::Information);
    EXPECT_EQ(dialog->ListBoxNotice->Count(), 0);
    EXPECT_EQ(dialog->TotalLines(), 0);
    dialog->Close();
}

TEST_F(NoticeListDialogTest, RowsAreTwentyEightPixelsPerLine) {
    // A "\r\n" pair is one break, a lone "\r" breaks too, and the empty line between two "\n" adds
    // nothing, so "two\n\nwords" has 2 lines.
    struct Case {
        const char16_t* text;
        int lines;
    } cases[] = {
        {u"one", 1}, {u"two\r\nwords", 2}, {u"two\n\nwords", 2}, {u"", 1}, {u"a\rb\rc", 3},
    };
    int total = 0;
    for (const Case& c : cases) {
        std::vector<UnicodeString> lines;
        // Raises a count of 0 to 1, because a notice with empty text still takes up one line in
        // the list.
        EXPECT_EQ(std::max(1, GetLineSplitText(c.text, lines)), c.lines) << UnicodeString(c.text);
        dialog->AddNotice(c.text, MoNotice::Information, u"");
        TListBoxItem* item = dialog->ListBoxNotice->ListItems(dialog->ListBoxNotice->Count() - 1);
        EXPECT_FLOAT_EQ(item->Height(), 28.0f * c.lines) << UnicodeString(c.text);
        total += c.lines;
    }
    // The total adds up over all the rows: 1 + 2 + 2 + 1 + 3 = 9 lines.
    EXPECT_EQ(dialog->TotalLines(), total);
}

TEST_F(NoticeListDialogTest, FiltersHideLevelsFromTheListButNotFromTheCounters) {
    int shown = 0;
    dialog->SetOnShowCallback([&](TObject*) { ++shown; });
    dialog->AddNotice(u"info", MoNotice::Information, u"");
    dialog->AddNotice(u"warn", MoNotice::Warning, u"");
    dialog->AddNotice(u"error", MoNotice::Error, u"");
    dialog->Show();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialog->ListBoxNotice->Count(), 3);

    // Switching a filter rebuilds the rows at once: the warning goes and the other two keep their
    // order.
    dialog->CheckBoxShowWarn->SetIsChecked(false);
    ASSERT_EQ(dialog->ListBoxNotice->Count(), 2);
    EXPECT_EQ(row(0)->MessageLabel()->Text(), UnicodeString(u"info"));
    EXPECT_EQ(row(1)->MessageLabel()->Text(), UnicodeString(u"error"));
    dialog->CheckBoxShowError->SetIsChecked(false);
    EXPECT_EQ(dialog->ListBoxNotice->Count(), 1);
    // The error is hidden by now but still held, so it still sets the highest level.
    EXPECT_EQ(dialog->GetHighestLevel(), MoNotice::Error);
    // A notice of a hidden level is stored without getting a row. It appears when the filter is
    // switched on again: info, warn and another warn make 3, with the error still hidden.
    dialog->AddNotice(u"another warn", MoNotice::Warning, u"");
    EXPECT_EQ(dialog->ListBoxNotice->Count(), 1);
    dialog->CheckBoxShowWarn->SetIsChecked(true);
    EXPECT_EQ(dialog->ListBoxNotice->Count(), 3);

    int closed = 0;
    dialog->SetOnCloseCallback([&](TObject*) { ++closed; });
    MoUiTest::Click(dialog->ButtonClose);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(NoticeListDialogTest, ListScrollsToTheNewestNotice) {
    dialog->Show();
    for (int i = 0; i < 40; ++i)
        dialog->AddNotice(u"line", MoNotice::Information, u"");
    TListBox* list = dialog->ListBoxNotice;
    const float contentHeight = 40 * 28.0f;
    // 40 rows of 28 make 1120. If they fitted into the viewport there would be nothing to scroll,
    // and the position expected below would be negative.
    ASSERT_GT(contentHeight, list->ViewportSize().cy);
    // The lowest scroll position is the content height less the visible height; there the last row
    // touches the bottom edge.
    EXPECT_FLOAT_EQ(list->ViewportPosition().Y, contentHeight - list->ViewportSize().cy);
    dialog->Close();
}

TEST(NoticeListDialogReview, OneNoticeOfEachLevelIsGrabbed) {
    if (!Application->Initialized())
        Application->Initialize();
    // Has to exist before the dialog is built and outlive it, hence the order of these two
    // declarations.
    MoTestTexts texts;  // the captions in English
    TNoticeListDialog dialog(nullptr);
    dialog.AddNotice(u"Project opened: hero.mopj", MoNotice::Information, u"");
    dialog.AddNotice(u"The image of body.moce is larger than 4096 pixels.", MoNotice::Warning, u"");
    dialog.AddNotice(u"face.moce could not be read.", MoNotice::Error, u"https://www.motiloom.example/support/");
    dialog.Show();
    // Lets the window handle its pending events before the picture is taken.
    MoUiTest::ProcessEvents(80);
    EXPECT_EQ(dialog.ListBoxNotice->Count(), 3);
    EXPECT_EQ(dialog.ButtonClose->Text(), u"Close");
    const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
    std::filesystem::create_directories(folder.ToUtf8());
    EXPECT_TRUE(MoUiTest::GrabToPng(&dialog, folder + u"/NoticeListDialog.png"));
    dialog.Close();
}

TEST(NoticeTime, LocalTimeAsYearMonthDayHourMinuteSecond) {
    const std::time_t before = std::time(nullptr);
    // Kept in a variable because the match results point into this string; a temporary would be
    // gone by the time the groups are read.
    const std::string text = GetCurrentDateTimeText().ToUtf8();
    std::smatch m;
    // regex_match must cover the whole text, so extra characters before or after the stamp fail
    // too.
    ASSERT_TRUE(std::regex_match(text, m, std::regex(R"((\d{4})/(\d\d)/(\d\d) (\d\d):(\d\d):(\d\d))"))) << text;
    std::tm local{};
    // Fills the caller's own struct, where localtime would hand out a shared one.
    localtime_r(&before, &local);
    // tm_year counts from 1900 and tm_mon from 0: March 2024 is held as 124 and 2.
    EXPECT_EQ(std::stoi(m[1]), local.tm_year + 1900);
    EXPECT_EQ(std::stoi(m[2]), local.tm_mon + 1);
}

}  // namespace
