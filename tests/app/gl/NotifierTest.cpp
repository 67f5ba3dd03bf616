// Notices from the log: the level marks' colours and a locked queue that
// loses no line written on any thread.

#include "app/foundation/MoLog.h"
#include "app/gl/MoNotifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(NotifierTest, LevelMarksAndLogLinesBecomeNoticesWithoutLoss) {
    // Level 7 matches none of the named levels and is expected to get the same fully transparent
    // colours as Information.
    struct Case {
        std::int32_t level;
        TAlphaColor stroke, fill;
    } cases[] = {
        {MoNotice::Information, 0x00000000, 0x00000000},
        {MoNotice::Warning, 0xFF000000, 0xFFFFFF00},
        {MoNotice::Error, 0xFF000000, 0xFFFF7F50},
        {7, 0x00000000, 0x00000000},
    };
    for (const Case& c : cases) {
        const MoNotice::LevelDesign d = MoNotice::DesignOf(c.level);
        EXPECT_EQ(d.stroke, c.stroke) << c.level;
        EXPECT_EQ(d.fill, c.fill) << c.level;
    }

    MoNotifier notifier;
    writeLog(MoLogLevel::info, "before capture");
    notifier.SetLogCaptureEnable(true);
    writeLog(MoLogLevel::debug, "debug never shows");
    writeLog(MoLogLevel::info, "info");
    writeLog(MoLogLevel::warning, "warning");
    writeLog(MoLogLevel::error, "error");
    // Taking the lines also empties the queue, so the count further down starts from zero. Three
    // are expected of the five written: the one before capture and the debug line stay out.
    auto taken = notifier.TakeQueued();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, UnicodeString("info"));
    EXPECT_EQ(taken[0].level, MoNotice::Information);
    EXPECT_EQ(taken[1].level, MoNotice::Warning);
    EXPECT_EQ(taken[2].level, MoNotice::Error);
    EXPECT_TRUE(taken[2].link.IsEmpty());

    // Writers on four threads while the tick drains: every line arrives.
    std::atomic<bool> done{false};
    // A plain integer is enough: only the drainer adds to it until join(), and this thread only
    // afterwards.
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
    // Set after all writers have ended. Lines queued after the drainer's last round are picked up
    // by the extra TakeQueued() below, which makes the sum 4 * 250 = 1000.
    done = true;
    drainer.join();
    drained += notifier.TakeQueued().size();
    EXPECT_EQ(drained, 1000u);
    notifier.SetLogCaptureEnable(false);
    writeLog(MoLogLevel::error, "after capture");
    EXPECT_TRUE(notifier.TakeQueued().empty());
}

}  // namespace
