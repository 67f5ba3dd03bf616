// The notifier bar: level marks, log lines becoming notices through a
// locked queue that loses no line, the timer tick that lists them and shows
// the newest one, the badge, the link label and the list button.

#include "app/dialogs/MoNotifier.h"
#include "app/dialogs/TNoticeListDialog.h"
#include "app/foundation/MoLog.h"
#include "app/widgets/MoNoticeRowItem.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Drives a MoNotifier along its whole path: writeLog or PushNotice queues a notice, a timer tick
// moves the queue into the dialog's list, and the row and the badge are then set from that list.
// The row follows the newest notice, the badge the highest level still listed. Log lines enter the
// queue only while capture is enabled; PushNotice works without it. Where a test needs exact steps
// it switches the timer off and calls OnTimerTimer or TakeQueued itself; otherwise it processes
// events until the real timer has done the work.
constexpr TAlphaColor kInvisible = 0x00000000, kBlack = 0xFF000000, kYellow = 0xFFFFFF00, kCoral = 0xFFFF7F50;

class NotifierTest : public testing::Test {
protected:
    void SetUp() override {
        // Application is one object for the whole process, so only the first test to get here
        // initialises it.
        if (!Application->Initialized())
            Application->Initialize();
    }
};

TEST_F(NotifierTest, LevelMarksAndLogLinesBecomeNoticesWithoutLoss) {
    struct Case {
        std::int32_t level;
        TAlphaColor stroke, fill;
    } cases[] = {
        {MoNotice::Information, kInvisible, kInvisible},
        {MoNotice::Warning, kBlack, kYellow},
        {MoNotice::Error, kBlack, kCoral},
        {7, kInvisible, kInvisible},
    };
    for (const Case& c : cases) {
        // Level 7 is none of the three named levels; it must give the invisible mark of
        // Information and not fail.
        const MoNotice::RowItem::LevelDesign d = MoNotice::RowItem::DesignOf(c.level);
        EXPECT_EQ(d.stroke, c.stroke) << c.level;
        EXPECT_EQ(d.fill, c.fill) << c.level;
    }

    MoNotifier notifier(nullptr, 240, 4);
    // With the timer off, TakeQueued is the one consumer of the queue, which makes the counts
    // below exact.
    notifier.Timer()->SetEnabled(false);
    writeLog(MoLogLevel::info, "before capture");
    notifier.SetLogCaptureEnable(true);
    writeLog(MoLogLevel::debug, "debug never shows");
    writeLog(MoLogLevel::info, "info");
    writeLog(MoLogLevel::warning, "warning");
    writeLog(MoLogLevel::error, "error");
    auto taken = notifier.TakeQueued();
    // Five lines were written. The first came before capture and the debug line is filtered out,
    // which leaves three in the order of writing.
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, UnicodeString("info"));
    EXPECT_EQ(taken[0].level, MoNotice::Information);
    EXPECT_EQ(taken[1].level, MoNotice::Warning);
    EXPECT_EQ(taken[2].level, MoNotice::Error);
    EXPECT_TRUE(taken[2].link.IsEmpty());

    // Writers on four threads while the tick drains: every line arrives.
    std::atomic<bool> done{false};
    // A plain integer is enough although two threads add to it: the main thread touches it only
    // after joining the drainer, so the accesses never overlap.
    std::size_t drained = 0;
    std::thread drainer([&] {
        while (!done)
            drained += notifier.TakeQueued().size();
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([] {
            for (int i = 0; i < 250; ++i)
                writeLog(MoLogLevel::warning, "line %d", {i});
        });
    for (auto& t : writers)
        t.join();
    // Set after the writers have joined, so the drainer keeps competing with them for as long as
    // they write.
    done = true;
    drainer.join();
    // Takes what was queued after the drainer's last pass, since it may see done before it calls
    // TakeQueued again.
    drained += notifier.TakeQueued().size();
    // 4 writers times 250 lines. A lost line would lower the sum, a line taken twice would raise
    // it.
    EXPECT_EQ(drained, 1000u);
    notifier.SetLogCaptureEnable(false);
    writeLog(MoLogLevel::error, "after capture");
    EXPECT_TRUE(notifier.TakeQueued().empty());
}

TEST_F(NotifierTest, TickListsNoticesShowsTheNewestAndColoursTheBadgeByTheHighestLevel) {
    MoNotifier notifier(nullptr, 240, 4);
    notifier.Timer()->SetEnabled(false);
    EXPECT_FLOAT_EQ(notifier.Position()->X(), 240);
    EXPECT_EQ(notifier.Badge()->Fill()->Color(), kInvisible);
    notifier.SetLogCaptureEnable(true);

    // The error comes first and the information last, so the newest notice and the highest level
    // differ: the row must show "saved" without a mark while the badge takes the error's coral.
    writeLog(MoLogLevel::error, "disk full");
    writeLog(MoLogLevel::info, "saved");
    notifier.OnTimerTimer(nullptr);
    EXPECT_FALSE(notifier.IsBusy());
    EXPECT_EQ(notifier.Dialog()->NoticeCount(), 2);
    MoNotice::RowItem* row = notifier.Row();
    EXPECT_EQ(row->MessageLabel()->Text(), UnicodeString("saved"));
    EXPECT_EQ(row->TimeLabel()->Text(), notifier.Dialog()->GetLastNotice()->time);
    EXPECT_EQ(row->LevelMark()->Fill()->Color(), kInvisible);
    EXPECT_EQ(notifier.Badge()->Fill()->Color(), kCoral);   // the list still holds the error

    // A tick with nothing queued still refreshes the row from the list.
    row->SetText(u"stale");
    notifier.OnTimerTimer(nullptr);
    EXPECT_EQ(row->MessageLabel()->Text(), UnicodeString("saved"));

    // Clearing the list empties the row and hides the badge.
    notifier.Dialog()->ButtonClearClick(nullptr);
    // Checked before any further tick, so it is the clear click itself that empties the row. The
    // tick below must then not bring the old text back.
    EXPECT_TRUE(row->MessageLabel()->Text().IsEmpty());
    EXPECT_TRUE(row->TimeLabel()->Text().IsEmpty());
    EXPECT_EQ(notifier.Badge()->Fill()->Color(), kInvisible);
    notifier.OnTimerTimer(nullptr);
    EXPECT_TRUE(row->MessageLabel()->Text().IsEmpty());

    // The real timer drains lines written on another thread.
    std::thread([] { writeLog(MoLogLevel::warning, "from a worker"); }).join();
    // The line is already written here, but listing it takes a tick on this thread. The timer was
    // switched off above and also goes off when a tick finds nothing, so each round switches it
    // on; 50 rounds of 25 ms bound the wait.
    for (int i = 0; i < 50 && !notifier.Dialog()->HasNotice(); ++i) {
        notifier.Timer()->SetEnabled(true);
        MoUiTest::ProcessEvents(25);
    }
    EXPECT_EQ(row->MessageLabel()->Text(), UnicodeString("from a worker"));
    // Yellow and not coral: the error left the list with the clear, so the warning is now the
    // highest level.
    EXPECT_EQ(notifier.Badge()->Fill()->Color(), kYellow);
}

// Nothing to list, no tick: the timer rests once a tick finds the queue
// empty, and a notice from this thread or another wakes it.
TEST_F(NotifierTest, TheTimerRestsWhileNothingComesAndANoticeWakesIt) {
    MoNotifier notifier(nullptr, 0, 0);
    ASSERT_TRUE(notifier.Timer()->Enabled()) << "on from the start";
    MoUiTest::ProcessEvents(60);
    EXPECT_FALSE(notifier.Timer()->Enabled()) << "still ticking with nothing queued";
    notifier.PushNotice(u"here", MoNotice::Information, u"");
    MoUiTest::ProcessEvents(60);
    EXPECT_EQ(notifier.Row()->MessageLabel()->Text(), UnicodeString("here"));
    EXPECT_FALSE(notifier.Timer()->Enabled()) << "rests again";
    std::thread([&] { notifier.PushNotice(u"from a worker", MoNotice::Warning, u""); }).join();
    // The join guarantees only that the notice is queued. Events must run here until a tick has
    // listed it as the second one, for at most 20 rounds of 20 ms.
    for (int i = 0; i < 20 && notifier.Dialog()->NoticeCount() < 2; ++i) MoUiTest::ProcessEvents(20);
    EXPECT_EQ(notifier.Row()->MessageLabel()->Text(), UnicodeString("from a worker"));
}

TEST_F(NotifierTest, OnlyAMessageWithALinkIsAHoverableClickableLink) {
    MoNotifier notifier(nullptr, 0, 0);
    notifier.Timer()->SetEnabled(false);
    const TAlphaColor label = 0xFFEEEEEE, link = 0xFF123456;
    notifier.SetLabelColor(label);
    notifier.SetLinkLabelColor(link);
    UnicodeString clickedLink;
    // The sender is the clicked label, and its TagString carries the link, so one handler serves
    // the bar's row and the rows of the list.
    notifier.SetOnLinkLabelClick([&](TObject* sender) { clickedLink = static_cast<TText*>(sender)->TagString(); });
    MoNotice::RowItem* row = notifier.Row();
    TText* message = row->MessageLabel();

    notifier.PushNotice(u"plain", MoNotice::Warning, u"");
    notifier.OnTimerTimer(nullptr);
    EXPECT_FALSE(message->HitTest());
    EXPECT_EQ(message->Cursor(), crDefault);
    EXPECT_EQ(message->Color(), label);
    EXPECT_EQ(row->TimeLabel()->Color(), label);
    EXPECT_EQ(row->LevelMark()->Fill()->Color(), kYellow);
    // Called directly, which bypasses the label's disabled hit test: the handler itself must leave
    // a message without a link plain.
    row->OnLabelMouseEnter(message);
    EXPECT_EQ(message->Font()->Style(), 0);

    notifier.PushNotice(u"see the log", MoNotice::Error, u"log.txt");
    notifier.OnTimerTimer(nullptr);
    EXPECT_TRUE(message->HitTest());
    EXPECT_EQ(message->Cursor(), crHandPoint);
    EXPECT_EQ(message->Color(), link);
    EXPECT_EQ(row->TimeLabel()->Color(), label);
    row->OnLabelMouseEnter(message);
    EXPECT_EQ(message->Font()->Style(), fsUnderline);
    row->OnLabelMouseLeave(message);
    EXPECT_EQ(message->Font()->Style(), 0);
    row->OnLabelClick(message);
    EXPECT_EQ(clickedLink, UnicodeString("log.txt"));

    // Rows of the list get the same colours and handler.
    notifier.Dialog()->Show();
    ASSERT_EQ(notifier.Dialog()->ListBoxNotice->Count(), 2);
    // The row is the first child of its list item. Item 0 is the plain notice and item 1 the
    // linked one, as the list runs from oldest to newest.
    auto* listed = dynamic_cast<MoNotice::RowItem*>(notifier.Dialog()->ListBoxNotice->ListItems(1)->Children(0));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->MessageLabel()->Color(), link);
    // Emptied so that the value checked below can come only from the click on the listed row.
    clickedLink = u"";
    listed->OnLabelClick(listed->MessageLabel());
    EXPECT_EQ(clickedLink, UnicodeString("log.txt"));
    notifier.Dialog()->Close();
}

TEST_F(NotifierTest, ButtonOpensAndClosesTheListAndStaysPressedWhileItIsShown) {
    MoNotifier notifier(nullptr, 0, 0);
    notifier.Timer()->SetEnabled(false);
    TNoticeListDialog* dialog = notifier.Dialog();
    notifier.OnButtonClick(nullptr);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_TRUE(notifier.Button()->IsPressed());
    notifier.OnButtonClick(nullptr);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(notifier.Button()->IsPressed());
    notifier.OnButtonClick(nullptr);
    // The third button click opened the list again. Closing it from inside must release the button
    // too, or it would stay pressed with no list shown.
    dialog->ButtonCloseClick(nullptr);   // the dialog's own Close button
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(notifier.Button()->IsPressed());
}

// The list a user opens takes the keyboard from the window the button is
// on: Escape, pressed next, closes it.
TEST_F(NotifierTest, TheListItsButtonOpensHasTheKeyboard) {
    TForm main(nullptr);
    main.SetBounds(0, 0, 640, 40);
    auto* notifier = new MoNotifier(nullptr, 0, 0);   // the main form's child, freed with it
    notifier->Timer()->SetEnabled(false);
    notifier->SetParent(&main);
    main.Show();
    main.Activate();
    TNoticeListDialog* dialog = notifier->Dialog();
    for (int round = 0; round < 2; ++round) {
        // A simulated mouse click instead of a call to OnButtonClick, because the test is about
        // which form is active after real input.
        MoUiTest::Click(notifier->Button());
        ASSERT_TRUE(dialog->Visible());
        EXPECT_EQ(Screen->ActiveForm(), dialog) << "round " << round;
        MoUiTest::KeyPress(dialog, vkEscape);
        EXPECT_FALSE(dialog->Visible()) << "round " << round;
        EXPECT_FALSE(notifier->Button()->IsPressed());
        // Hands the keyboard back to the main form, so that in the next round the dialog has to
        // take it again and is not simply still active.
        main.Activate();
    }
}

}  // namespace
