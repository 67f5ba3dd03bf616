/*
 * Checks the capture of log lines, the dialog that sums them up, and the listeners that receive
 * messages as they are logged. Capture is state of the whole process with a nesting depth, so a
 * test pairs each begin with an end, and reads the lines before the outermost end, which discards
 * them. The first argument of beginLogCapture is a mask with one bit per level and the second
 * limits how many lines are kept. Listeners work apart from this: they receive messages whether or
 * not a capture runs.
 */
#include "app/foundation/MoLogCapture.h"

#include "app/foundation/MoRecordingMessagePresenter.h"
#include "MoTestTexts.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Returns a copy, so a result stays valid when the capture changes or ends. Level -1 stands for
// all levels together.
std::vector<UnicodeString> lines(int level) {
    const MoCapturedLogLines& set = capturedLogLines(level);
    return {set.begin(), set.end()};
}

void warn(int i) { writeLog(MoLogLevel::warning, u"w%d", {i}); }

}  // namespace

TEST(MoLogCapture, KeepsTheNewestLinesUpToTheLimit) {
    // 12 is 4 + 8, the bits of levels 2 and 3, warning and error; information is level 1 and its
    // bit is not set.
    beginLogCapture(12, 8);
    for (int i = 0; i < 10; ++i) warn(i);
    writeLog(MoLogLevel::info, u"not captured");
    // The total counts dropped lines too: ten warnings came, and with a limit of 8 only w2 to w9
    // are kept.
    EXPECT_EQ(capturedLogTotal(), 10);
    std::vector<UnicodeString> want;
    for (int i = 2; i < 10; ++i) want.push_back(u"[WRN] w" + UnicodeString(std::to_string(i)));
    EXPECT_EQ(lines(2), want);
    EXPECT_EQ(lines(-1), want);
    EXPECT_TRUE(lines(1).empty());
    endLogCapture();
    EXPECT_TRUE(lines(-1).empty());
    writeLog(MoLogLevel::warning, u"after the end");
    EXPECT_TRUE(lines(2).empty());
}

TEST(MoLogCapture, NestingPausingAndUnmatchedEnds) {
    endLogCapture();  // unmatched: stays idle
    // A limit of 0 does not mean room for none: both w1 and w2 are kept below.
    beginLogCapture(4, 0);
    warn(1);
    beginLogCapture(2, 1);  // nested: mask and limit stay
    warn(2);
    writeLog(MoLogLevel::info, u"info");
    MoLogPauseCapture(true);
    warn(3);
    MoLogPauseCapture(false);
    // Closes only the inner capture, so the lines are still there; the next end closes the outer
    // one and clears them.
    endLogCapture();
    EXPECT_EQ(lines(-1), (std::vector<UnicodeString>{u"[WRN] w1", u"[WRN] w2"}));
    endLogCapture();
    EXPECT_TRUE(lines(-1).empty());
    beginLogCapture(4, 0);
    warn(4);
    EXPECT_EQ(lines(2).size(), 1u) << "depth went back to 0, not below";
    endLogCapture();
}

TEST(MoLogCapture, SummaryOfWarningsAndErrors) {
    MoTestTexts texts;
    MoRecordingMessagePresenter presenter;
    beginLogCapture(12, 32);
    writeLog(MoLogLevel::warning, u"first");
    writeLog(MoLogLevel::error, u"second");
    EXPECT_EQ(showCapturedLogSummary(false, UnicodeString()), 2);
    endLogCapture();
    ASSERT_EQ(presenter.requests().size(), 1u);
    const MoMessageRequest& r = presenter.requests()[0];
    EXPECT_EQ(r.route, MoMessageRoute::OwnDialog);
    EXPECT_EQ(r.type, MoMsgDlgType::Error);
    EXPECT_EQ(r.defaultButton, MoMsgDlgBtn::NoFocus);
    EXPECT_EQ(r.buttons, MoMsgDlgBtn::Custom1 | MoMsgDlgBtn::Custom2);
    EXPECT_EQ(r.customCaptions, (std::vector<UnicodeString>{u"Open Logfile", u"Close"}));
    EXPECT_EQ(r.text, u"Some warning or error messages are reported during this operation.\n\n[WRN] first\n[ERR] second\n");
}

TEST(MoLogCapture, SummaryChoices) {
    MoTestTexts texts;
    MoRecordingMessagePresenter presenter;
    beginLogCapture(14, 8);
    writeLog(MoLogLevel::info, u"only information");
    EXPECT_EQ(showCapturedLogSummary(false, UnicodeString()), 0) << "information alone shows nothing";
    EXPECT_TRUE(presenter.requests().empty());
    // With true, information counts as well and the one line brings up the dialog.
    EXPECT_EQ(showCapturedLogSummary(true, UnicodeString()), 1);
    ASSERT_EQ(presenter.requests().size(), 1u);
    EXPECT_EQ(presenter.requests()[0].type, MoMsgDlgType::Information);
    EXPECT_TRUE(presenter.requests()[0].text.StartsWith(u"Some messages are reported during this operation.\n\n"));
    // Nine warnings against a limit of 8 push out the information line and w0. So the summary
    // reports 8, the list starts at w1, and the text says that messages were omitted.
    for (int i = 0; i < 9; ++i) warn(i);
    EXPECT_EQ(showCapturedLogSummary(false, u"Message_QueryAbortProcess"), 8);
    const MoMessageRequest& r = presenter.requests().back();
    EXPECT_EQ(r.type, MoMsgDlgType::Warning);
    EXPECT_EQ(r.defaultButton, MoMsgDlgBtn::Custom2);
    EXPECT_TRUE(r.text.StartsWith(u"Are you sure you want to abort?\nThere are omitted messages due to too many messages.\n"
                                  u"Please open the log file to see all messages.\n\n[WRN] w1\n"))
        << r.text;
    endLogCapture();
}

TEST(MoLogCapture, OpenLogfileKeepsTheDialogOpen) {
    MoTestTexts texts;
    MoRecordingMessagePresenter presenter;
    setenv("PATH", "/nonexistent", 1);  // no desktop opener starts from a test
    // The first press opens the log file and its handler answers false, which keeps the dialog
    // open for the second press; Close answers true and ends it.
    presenter.queuePress(MoMsgDlgBtn::Custom1);
    presenter.queuePress(MoMsgDlgBtn::Custom2);
    beginLogCapture(12, 8);
    warn(1);
    showCapturedLogSummary(false, UnicodeString());
    endLogCapture();
    EXPECT_EQ(presenter.handlerAnswers(), (std::vector<bool>{false, true}));
}

namespace {
class Collector : public MoLogListener {
public:
    // Stops listening while the two vectors still exist. Left to the base class it would come
    // after they are destroyed, and a message from another thread could be added to a dead vector.
    ~Collector() override { stopListening(); }
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override {
        levels.push_back(level);
        messages.push_back(message);
    }
    std::vector<MoLogLevel> levels;
    std::vector<UnicodeString> messages;
};
}  // namespace

TEST(MoLogListener, ReceivesMessagesWhileItLives) {
    Collector a;
    {
        Collector b;
        writeLog(MoLogLevel::error, u"%d%%", {50});
        // Listeners get the formatted text without the level tag that captured lines carry; the
        // level comes as its own argument.
        EXPECT_EQ(b.messages, std::vector<UnicodeString>{u"50%"});
    }
    writeLog(MoLogLevel::debug, u"later");
    EXPECT_EQ(a.messages, (std::vector<UnicodeString>{u"50%", u"later"}));
    EXPECT_EQ(a.levels, (std::vector<MoLogLevel>{MoLogLevel::error, MoLogLevel::debug}));
}

// Four threads log 500 messages each while the main thread adds and removes 200 listeners. The
// steady listener must miss none of the 2000 and the capture must count them all, though it keeps
// only 50.
TEST(MoLogListener, WorkerThreadsLogWhileListenersComeAndGo) {
    Collector steady;
    beginLogCapture(15, 50);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) writeLog(MoLogLevel::info, u"x");
        });
    for (int i = 0; i < 200; ++i) Collector passing;
    // Joined before the counts are read, since the listener's vectors have no lock of their own.
    for (auto& th : threads) th.join();
    EXPECT_EQ(steady.messages.size(), 2000u);
    EXPECT_EQ(capturedLogTotal(), 2000);
    EXPECT_EQ(lines(-1).size(), 50u);
    endLogCapture();
}
