// The AVI 2.0 writer: the header area reserved and written last, frame
// chunks on the 2048-byte grid, the 8 MiB split into 'AVIX' RIFFs, every
// index checked by our parser, the RIFF limit, failed writes, and ffprobe
// and ffmpeg reading the movie (several RIFFs included) frame by frame.

#include "app/export/AVIRecorder2.h"
#include "tests/app/export/ExportTestSupport.h"
#include "tests/app/imaging/QdiTestSupport.h"
#include "tests/platform/rtl/MoTestSinks.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/resource.h>

namespace {

using moimglib::AVIWriter;
using moimglib::DIB32;

class AVIRecorder2Test : public testing::Test {
protected:
    // Each test gets a folder of its own. TearDown runs after the test body has returned, so the
    // recorders and outputs declared there are gone before their files are removed.
    void SetUp() override { folder = qditest::makeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    // A frame of one colour (RGBA bytes).
    static void fill(DIB32& frame, int width, int height, std::uint32_t rgba) {
        // The colour is four bytes in memory order: on a little-endian machine 0xFF0000FF is FF 00
        // 00 FF, opaque red. ASSERT_TRUE returns without a value, so the function has to be void
        // and hands the frame back by reference.
        std::vector<std::uint32_t> pixels(std::size_t(width) * height);
        for (std::uint32_t& p : pixels) std::memcpy(&p, &rgba, 4);
        ASSERT_TRUE(frame.create(width, height, pixels.data()));
    }
    std::string folder;
};

// One frame takes 320 x 240 x 4 = 307200 bytes plus an 8-byte chunk header, and the next grid
// point after those 307208 is 151 x 2048 = 309248 further on. From 34816 (17 x 2048), 27 such
// steps end at 8384512; a 28th would pass 8 MiB, 8388608.
TEST_F(AVIRecorder2Test, FramesLieOnTheGridAndTheFirstRiffTakes27FramesOf320x240) {
    const std::string file = path("split.avi");
    MoGuardedOutput out(file, AVIWriter::kSinkUse);
    // Declared after the output and so destroyed before it: the recorder's destructor can still
    // write to the sink.
    AVIRecorder2 rec;
    ASSERT_TRUE(rec.create(out.sink(), 320, 240, 30));
    DIB32 frame;
    fill(frame, 320, 240, 0xFF0000FFu);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(rec.update(frame)) << i;
        // The second RIFF is opened by the update that writes frame 27 (i = 26), not by the one
        // that first needs it.
        EXPECT_EQ(rec.riffs(), i < 26 ? 1u : 2u) << "after frame " << i + 1;
    }
    ASSERT_TRUE(rec.exitRIFF());
    ASSERT_TRUE(rec.Close());
    ASSERT_TRUE(out.commit());

    const exporttest::OpenDmlLayout layout = exporttest::parseOpenDml(file);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(layout.errors.empty()) << layout.errors.front();
    EXPECT_EQ(layout.framesPerRiff, (std::vector<int>{27, 3}));
    ASSERT_EQ(layout.chunkStarts.size(), 30u);
    EXPECT_EQ(layout.chunkStarts[0], 34816);
    EXPECT_EQ(layout.chunkStarts[1] - layout.chunkStarts[0], 309248);
    EXPECT_EQ(layout.microSecPerFrame, 33333u);
    // avih counts the first RIFF's frames alone, strh and dmlh those of the whole movie, so 27
    // stands beside 30.
    EXPECT_EQ(layout.avihTotalFrames, 27u);
    EXPECT_EQ(layout.strhLength, 30u);
    EXPECT_EQ(layout.dmlhTotalFrames, 30u);
    EXPECT_EQ(layout.superIndexEntries, 2);
    EXPECT_EQ(layout.legacyIndexEntries, 27);
    EXPECT_EQ(layout.width, 320u);
    EXPECT_EQ(layout.height, 240u);
}

TEST_F(AVIRecorder2Test, EmptyAndShortFilesAreCompleteAndIndexed) {
    struct Row {
        const char* what;
        std::uint32_t fps;
        int frames;
        // Cut to whole microseconds: 1000000 / 24 = 41666.67 gives 41666.
        std::uint32_t microSecPerFrame;
    } rows[] = {
        {"no frame", 30, 0, 33333},
        {"two frames at 24 fps", 24, 2, 41666},
        {"a rate of 0 counts as 1", 0, 1, 1000000},
    };
    for (const Row& row : rows) {
        const std::string file = path(std::string(row.what) + ".avi");
        MoGuardedOutput out(file, AVIWriter::kSinkUse);
        AVIRecorder2 rec;
        ASSERT_TRUE(rec.create(out.sink(), 16, 8, row.fps)) << row.what;
        DIB32 frame;
        fill(frame, 16, 8, 0xFF00FF00u);
        for (int i = 0; i < row.frames; ++i) ASSERT_TRUE(rec.update(frame)) << row.what;
        ASSERT_TRUE(rec.exitRIFF()) << row.what;
        ASSERT_TRUE(rec.Close()) << row.what;
        ASSERT_TRUE(out.commit()) << row.what;
        const exporttest::OpenDmlLayout layout = exporttest::parseOpenDml(file);
        EXPECT_TRUE(layout.errors.empty()) << row.what << ": " << layout.errors.front();
        // Braces make a list of one element, not a vector of that length: a movie without frames
        // must still have one RIFF, with the count 0.
        EXPECT_EQ(layout.framesPerRiff, std::vector<int>{row.frames}) << row.what;
        EXPECT_EQ(layout.stdIndexEntries, std::vector<int>{row.frames}) << row.what;
        EXPECT_EQ(layout.superIndexEntries, 1) << row.what;
        EXPECT_EQ(layout.legacyIndexEntries, row.frames) << row.what;
        EXPECT_EQ(layout.microSecPerFrame, row.microSecPerFrame) << row.what;
    }
}

TEST_F(AVIRecorder2Test, FramesOf8MiBTakeARiffEachUpToTheRiffLimit) {
    DIB32 frame;
    // 2048 x 1024 x 4 is 8388608 bytes, exactly 8 MiB, so a RIFF has no room for a second frame.
    fill(frame, 2048, 1024, 0xFFFFFFFFu);
    // Each frame fills its RIFF: the split after the third leaves an empty
    // last 'AVIX' whose index has no entry.
    const std::string three = path("three.avi");
    // Lives outside the block so that the sink is still there when the recorder's destructor
    // finishes the file.
    MoGuardedOutput threeOut(three, AVIWriter::kSinkUse);
    {
        AVIRecorder2 rec;
        ASSERT_TRUE(rec.create(threeOut.sink(), 2048, 1024, 30));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(rec.update(frame));
    }   // finished by the destructor
    ASSERT_TRUE(threeOut.commit());
    exporttest::OpenDmlLayout layout = exporttest::parseOpenDml(three);
    EXPECT_TRUE(layout.errors.empty()) << layout.errors.front();
    EXPECT_EQ(layout.framesPerRiff, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(layout.strhLength, 3u);

    // Allowed two RIFFs, the file is finished with the second one full and
    // the third frame finds it closed.
    const std::string limited = path("limited.avi");
    MoGuardedOutput limitedOut(limited, AVIWriter::kSinkUse);
    AVIRecorder2 rec(2);
    ASSERT_TRUE(rec.create(limitedOut.sink(), 2048, 1024, 30));
    ASSERT_TRUE(rec.update(frame));
    ASSERT_TRUE(rec.update(frame));
    EXPECT_FALSE(rec.isOpen());
    EXPECT_FALSE(rec.update(frame));
    // No exitRIFF or Close comes before this commit: reaching the limit has already finished the
    // file.
    ASSERT_TRUE(limitedOut.commit());
    layout = exporttest::parseOpenDml(limited);
    EXPECT_TRUE(layout.errors.empty()) << layout.errors.front();
    EXPECT_EQ(layout.framesPerRiff, (std::vector<int>{1, 1}));
    EXPECT_EQ(layout.dmlhTotalFrames, 2u);
}

TEST_F(AVIRecorder2Test, RefusesWhatItCannotWriteAndReportsFailedWrites) {
    AVIRecorder2 rec;
    // A sink that cannot go back, as a pipe's, takes nothing.
    MoMemorySink pipe(false);
    EXPECT_FALSE(rec.create(pipe, 4, 4, 30));
    EXPECT_FALSE(rec.isOpen());
    EXPECT_TRUE(pipe.bytes.empty());
    MoMemorySink file;
    EXPECT_FALSE(rec.create(file, 0, 4, 30));
    // The pixels would take 65536 x 65536 x 4 = 17179869184 bytes, more than a 32-bit chunk size
    // can state.
    EXPECT_FALSE(rec.create(file, 65536, 65536, 30));
    DIB32 frame, other;
    fill(frame, 64, 64, 0xFF0000FFu);
    fill(other, 63, 64, 0xFF0000FFu);
    EXPECT_FALSE(rec.update(frame));   // nothing open

    // Refusals leave the recorder usable: it opens here after three failed creates and a refused
    // update. The frame of the wrong width is not counted either.
    ASSERT_TRUE(rec.create(file, 64, 64, 30));
    EXPECT_FALSE(rec.update(other));
    EXPECT_TRUE(rec.update(frame));
    EXPECT_EQ(rec.frameCount(), 1u);
    ASSERT_TRUE(rec.exitRIFF());
    ASSERT_TRUE(rec.Close());

    // A file that may not grow past the frame: its write fails (a frame of
    // 64 KiB, which goes out at once rather than into the sink's buffer).
    DIB32 large;
    fill(large, 128, 128, 0xFF0000FFu);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = saved;
    // Only the soft limit goes down, so an ordinary process may raise it again. SIGXFSZ is ignored
    // first because its default action ends the process; ignored, it leaves the write to fail with
    // an error.
    low.rlim_cur = 40000;
    MoGuardedOutput limited(path("limited.avi"), AVIWriter::kSinkUse);
    ASSERT_TRUE(rec.create(limited.sink(), 128, 128, 30));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    // The results are kept and checked once the limit and the signal are restored, so no failure
    // message is written under the low limit. failed() is read before exitRIFF() runs.
    const bool written = rec.update(large);
    const bool failed = rec.failed(), finished = rec.exitRIFF();
    rec.Close();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(finished);
}

TEST_F(AVIRecorder2Test, FfprobeCountsTheFramesOfEveryRiffAndFfmpegDecodesTheirColours) {
    const std::string file = path("colours.avi");
    const std::uint32_t colours[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};   // red, green, blue (RGBA bytes)
    MoGuardedOutput out(file, AVIWriter::kSinkUse);
    AVIRecorder2 rec;
    ASSERT_TRUE(rec.create(out.sink(), 320, 240, 30));
    DIB32 frames[3];
    for (int c = 0; c < 3; ++c) fill(frames[c], 320, 240, colours[c]);
    // The colours repeat every three frames; frame 27, the first of the second RIFF, is red again.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(rec.update(frames[i % 3]));
    ASSERT_TRUE(rec.exitRIFF());
    ASSERT_TRUE(rec.Close());
    ASSERT_TRUE(out.commit());
    ASSERT_EQ(exporttest::parseOpenDml(file).framesPerRiff.size(), 2u);

    int count = 0, width = 0, height = 0;
    ASSERT_TRUE(exporttest::ffprobeFrames(file, &count, &width, &height));
    EXPECT_EQ(count, 30);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(exporttest::ffmpegRgba(file, &rgba));
    const std::size_t frameBytes = 320 * 240 * 4;
    ASSERT_EQ(rgba.size(), 30 * frameBytes);
    for (int i = 0; i < 30; ++i) {
        std::uint8_t want[4];
        std::memcpy(want, &colours[i % 3], 4);
        for (std::size_t p = 0; p < frameBytes; p += 4)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(rgba[i * frameBytes + p + c], want[c]) << "frame " << i << " byte " << p + c;
    }
}

}  // namespace
