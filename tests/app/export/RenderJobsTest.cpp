// Render jobs of every kind on the fixture scene, pass by pass as the render
// thread runs them: the files and their numbers, frame delays and pages,
// stops, sizes, failures reported after the job has gone, the size limits
// of both movie kinds, and the system's readers judging every file.

#include "tests/app/export/RenderJobScene.h"

#include "app/export/AVIRenderer.h"
#include "app/export/MoAnimatedImageTask.h"
#include "app/export/MoPngSequenceTask.h"
#include "app/imaging/moimglib/MoAviRecorder.h"
#include "app/imaging/moimglib/MoFramePipeline.h"
#include "platform/rtl/MoAtomicFile.h"
#include "tests/app/export/ExportTestSupport.h"
#include "tests/app/imaging/QdiTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <signal.h>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using exporttest::filesIn;
using exporttest::pageFiles;
using exporttest::readText;

enum class Kind { Pngs, Gif, Apng, Avi, Avi2 };

// A job of the kind whose frames with the workers a test waits for, as a
// user waits for a file to appear before a stop.
template <class Job>
class Settling : public Job {
public:
    void waitForTheWorkers() { this->finishFrames(); }
};

class RenderJobsTest : public RenderJobScene {
protected:
    // A filled job of the kind, and in wait the way to wait for its workers.
    template <class Job>
    MoRenderFrameTask* settling(std::function<void()>& wait) {
        auto* job = RenderJobScene::makeJob<Settling<Job>>();
        wait = [job] { job->waitForTheWorkers(); };
        return job;
    }
    MoRenderFrameTask* makeJob(Kind kind) {
        switch (kind) {
        case Kind::Avi: return RenderJobScene::makeJob<AVIRenderer>();
        case Kind::Avi2: return RenderJobScene::makeJob<AVIRenderer2>();
        case Kind::Apng: return RenderJobScene::makeJob<MoApngTask>();
        case Kind::Gif: {
            auto* job = RenderJobScene::makeJob<MoGifTask>();
            // As the dialog fills it: GIF frames always have the background.
            job->request.alpha = false;
            return job;
        }
        default: return RenderJobScene::makeJob<MoPngSequenceTask>();
        }
    }
    // The file a kind writes with base name "B" from frame 0, file number 0.
    static std::string mainFile(Kind kind) {
        switch (kind) {
        case Kind::Pngs: return "B_0000.png";
        case Kind::Gif: return "B.gif";
        case Kind::Apng: return "B0000.png";
        default: return "B.avi";
        }
    }
};

TEST_F(RenderJobsTest, PngSequenceNumbersItsFilesAndListsThemInItsPage) {
    struct Row {
        const char* what;
        int fileNumber;
        std::vector<std::string> files;
    } rows[] = {
        {"from 0", 0, {"B_0000.png", "B_0001.png", "B_0002.png", "B_0003.png"}},
        {"from 7", 7, {"B_0007.png", "B_0008.png", "B_0009.png", "B_0010.png"}},
        {"five digits", 12345, {"B_12345.png", "B_12346.png", "B_12347.png", "B_12348.png"}},
    };
    for (const Row& row : rows) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        MoRenderFrameTask* job = makeJob(Kind::Pngs);
        job->request.frameStep = 3;   // frames 0, 3, 6, 9, each shown for 3 x 33 ms
        job->request.startFileNumber = row.fileNumber;
        const auto outcome = run(job);
        EXPECT_FALSE(outcome->failed) << row.what;
        EXPECT_EQ(outcome->framesWritten, 4) << row.what;
        std::set<std::string> want(row.files.begin(), row.files.end());
        want.insert("B.html");
        EXPECT_EQ(filesIn(folder.string()), want) << row.what;
        const std::string page = readText(file("B.html"));
        std::string list;
        for (const std::string& name : row.files) list += "\t\t\t\t'./" + name + "',\n";
        EXPECT_NE(page.find("[\n" + list + "]"), std::string::npos) << row.what << "\n" << page;
        EXPECT_NE(page.find("frameDuration = 99;"), std::string::npos) << row.what;
        EXPECT_NE(page.find("width=\"128\" height=\"96\""), std::string::npos) << row.what;
        for (const std::string& name : row.files) {
            std::string report;
            EXPECT_TRUE(exporttest::pngcheckPasses(file(name), &report)) << report;
        }
    }
}

TEST_F(RenderJobsTest, OpaqueFrameIsTheFrameThatRenderDraws) {
    // The reference picture of frame 5 over the animation's background.
    MoRenderFrameTask* job = makeJob(Kind::Pngs);
    job->request.startFrame = job->request.endFrame = 5;
    job->request.alpha = false;
    job->request.background = turn->settings.bgColor;
    ASSERT_FALSE(run(job)->failed);
    int width = 0, height = 0, refWidth = 0, refHeight = 0;
    qditest::Bytes got, want;
    ASSERT_TRUE(qditest::pillowRGBA(file("B_0000.png"), &width, &height, &got));
    const fs::path reference = fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "playback" / "scene-turn-5.png";
    ASSERT_TRUE(qditest::pillowRGBA(reference.string(), &refWidth, &refHeight, &want));
    ASSERT_EQ(width, refWidth);
    ASSERT_EQ(height, refHeight);
    int off = 0;
    for (std::size_t i = 0; i < got.size(); ++i) off += std::abs(int(got[i]) - int(want[i])) > 3;
    EXPECT_EQ(off, 0);
}

TEST_F(RenderJobsTest, AnimatedPngIsNamedByStartFrameAndFileNumberAndReadAsAnimation) {
    MoRenderFrameTask* job = makeJob(Kind::Apng);
    job->request.startFrame = 5;
    job->request.startFileNumber = 2;
    job->request.loopCount = 3;
    ASSERT_FALSE(run(job)->failed);
    EXPECT_EQ(filesIn(folder.string()), (std::set<std::string>{"B0007.png", "B_png.html"}));
    EXPECT_EQ(readText(file("B_png.html")).find("<img src=\"./B0007.png\">"), std::size_t(96 - 18));
    std::string report;
    EXPECT_TRUE(exporttest::pngcheckPasses(file("B0007.png"), &report)) << report;
    exporttest::AnimationInfo pillow;
    ASSERT_TRUE(exporttest::pillowAnimation(file("B0007.png"), &pillow));
    EXPECT_EQ(pillow.frames, 6);   // 5 to 10
    EXPECT_EQ(pillow.width, 128);
    EXPECT_EQ(pillow.durations, std::vector<int>(6, 30));
    // ImageMagick reads the frames of an APNG but not their delays.
    exporttest::AnimationInfo magick;
    ASSERT_TRUE(exporttest::identifyAnimation("apng:" + file("B0007.png"), &magick));
    EXPECT_EQ(magick.frames, 6);
    EXPECT_EQ(magick.width, 128);
}

TEST_F(RenderJobsTest, FrameDelayAndPageDurationFollowTheRateAndStep) {
    struct Row {
        const char* what;
        int fps, step;
        int gifFrames, delay;   // hundredths
        int pageDuration;       // milliseconds
    } rows[] = {
        {"30 fps", 30, 1, 4, 3, 33},
        {"24 fps, step 2", 24, 2, 2, 8, 82},
        {"60 fps, step 2", 60, 2, 2, 3, 32},
        {"0 fps renders as 1", 0, 1, 4, 100, 1000},
    };
    for (const Row& row : rows) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        turn->settings.fps = row.fps;
        for (Kind kind : {Kind::Gif, Kind::Pngs}) {
            MoRenderFrameTask* job = makeJob(kind);
            job->request.endFrame = 3;
            job->request.frameStep = row.step;
            ASSERT_FALSE(run(job)->failed) << row.what;
        }
        exporttest::AnimationInfo pillow, magick;
        ASSERT_TRUE(exporttest::pillowAnimation(file("B.gif"), &pillow)) << row.what;
        EXPECT_EQ(pillow.durations, std::vector<int>(row.gifFrames, row.delay * 10)) << row.what;
        ASSERT_TRUE(exporttest::identifyAnimation(file("B.gif"), &magick)) << row.what;
        EXPECT_EQ(magick.durations, std::vector<int>(row.gifFrames, row.delay)) << row.what;
        EXPECT_NE(readText(file("B.html")).find("frameDuration = " + std::to_string(row.pageDuration) + ";"),
                  std::string::npos)
            << row.what;
    }
    turn->settings.fps = 30;
}

TEST_F(RenderJobsTest, StopAfterTwoFramesLeavesCompleteFilesOfTwoFrames) {
    for (Kind kind : {Kind::Pngs, Kind::Gif, Kind::Apng, Kind::Avi, Kind::Avi2}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::function<void()> waitForTheWorkers;
        MoRenderFrameTask* job = kind == Kind::Pngs  ? settling<MoPngSequenceTask>(waitForTheWorkers)
                                 : kind == Kind::Gif ? settling<MoGifTask>(waitForTheWorkers)
                                 : kind == Kind::Apng ? settling<MoApngTask>(waitForTheWorkers)
                                 : kind == Kind::Avi  ? settling<AVIRenderer>(waitForTheWorkers)
                                                      : settling<AVIRenderer2>(waitForTheWorkers);
        if (kind == Kind::Gif) job->request.alpha = false;
        int ended = -1;
        // The first pass renders frame 0; a stop asked for once it is
        // written lets the second pass render frame 1, the one more frame
        // written, and end.
        const auto outcome = run(job, [&](int pass) {
            if (pass == 1) {
                waitForTheWorkers();
                MoGLTaskRunner::myInst->stop();
            }
            ended = pass;
        });
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(outcome->failed);
        EXPECT_EQ(outcome->framesWritten, 2);
        const std::string movie = file(mainFile(kind));
        if (kind == Kind::Pngs) {
            // The frames written while the workers still had them are whole,
            // and the page plays them and no other.
            EXPECT_EQ(filesIn(folder.string()), (std::set<std::string>{"B.html", "B_0000.png", "B_0001.png"}));
            for (const char* name : {"B_0000.png", "B_0001.png"}) {
                std::string report;
                EXPECT_TRUE(exporttest::pngcheckPasses(file(name), &report)) << report;
            }
            EXPECT_EQ(pageFiles(readText(file("B.html"))), (std::vector<std::string>{"B_0000.png", "B_0001.png"}));
        } else if (kind == Kind::Gif || kind == Kind::Apng) {
            exporttest::AnimationInfo pillow;
            ASSERT_TRUE(exporttest::pillowAnimation(movie, &pillow));
            EXPECT_EQ(pillow.frames, 2);
        } else {
            int frames = 0;
            ASSERT_TRUE(exporttest::ffprobeFrames(movie, &frames));
            EXPECT_EQ(frames, 2);
        }
        if (kind == Kind::Apng) {
            std::string report;
            EXPECT_TRUE(exporttest::pngcheckPasses(movie, &report)) << report;
        }
    }
}

// A PNG sequence whose writers wait at the first frame until the gate opens.
class GatedSequence : public MoPngSequenceTask {
public:
    void open() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    bool isOpen() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return open_;
    }

protected:
    bool writeSequenceFile(const UnicodeString& path, const std::vector<std::uint8_t>& file) override {
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
        lock.unlock();
        return MoPngSequenceTask::writeSequenceFile(path, file);
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// On a thread of its own, as the render thread runs it, a job whose writers
// are slow waits in its pass, the GL lock held, for room among the frames
// in flight. A stop asked for then waits for no pass, nor does a look at
// the frame the job is at, and the job ends with the frame it renders: one
// more than it was at. Of the frames with the workers only the one with its
// writer is written, the one more frame of a stop; the page plays it alone.
TEST_F(RenderJobsTest, AStopWaitsForNoPassAndTheJobEndsWithTheFrameItRenders) {
    const MoGLLockMade lock;
    moimglib::set_frame_workers(1);   // three frames in flight
    auto* job = RenderJobScene::makeJob<GatedSequence>();
    const std::shared_ptr<MoRenderOutcome> outcome = job->outcome;
    const std::int32_t id = job->getId();
    MoGLTaskRunner::myInst->Add(job);
    std::thread renderer([id] {
        while (MoGLTaskRunner::myInst->isLive(id)) gGLViewManager->RenderView(0, false);
    });
    // Frames 0 to 2 are in flight, the first with its writer, and frame 3
    // waits for room in its pass.
    for (int wait = 0; wait < 30000 && outcome->currentFrame.load() < 3; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int at = outcome->currentFrame.load();
    EXPECT_EQ(at, 3);
    // Should the stop wait for the pass, the gate opens after a while all
    // the same, and the test fails rather than hangs.
    std::atomic<bool> stopped{false};
    std::thread watchdog([&] {
        for (int wait = 0; wait < 10000 && !stopped.load(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        job->open();
    });
    MoGLTaskRunner::myInst->stop();
    stopped.store(true);
    const bool stoppedWhileThePassWaited = !job->isOpen();
    watchdog.join();   // opens the gate
    renderer.join();
    moimglib::set_frame_workers(0);
    EXPECT_TRUE(stoppedWhileThePassWaited) << "the stop waited for the render pass";
    EXPECT_FALSE(outcome->failed);
    EXPECT_EQ(outcome->framesWritten, 1);
    EXPECT_EQ(filesIn(folder.string()), (std::set<std::string>{"B.html", "B_0000.png"}));
    EXPECT_EQ(pageFiles(readText(file("B.html"))), std::vector<std::string>{"B_0000.png"});
}

TEST_F(RenderJobsTest, MoviesOfBothKindsHoldEveryFrameAtAnOddSize) {
    for (Kind kind : {Kind::Avi, Kind::Avi2}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        MoRenderFrameTask* job = makeJob(kind);
        job->request.width = 333;
        job->request.height = 200;
        // A backslash in the folder becomes a slash like the separator.
        job->request.outputFolder = UnicodeString((folder / "sub").string()) + u"\\";
        fs::create_directories(folder / "sub");
        const auto outcome = run(job);
        ASSERT_FALSE(outcome->failed);
        EXPECT_EQ(outcome->framesWritten, 11);
        const std::string movie = (folder / "sub" / "B.avi").string();
        int frames = 0, width = 0, height = 0;
        ASSERT_TRUE(exporttest::ffprobeFrames(movie, &frames, &width, &height));
        EXPECT_EQ(frames, 11);
        EXPECT_EQ(width, 333);
        EXPECT_EQ(height, 200);
        if (kind == Kind::Avi2) {
            const exporttest::OpenDmlLayout layout = exporttest::parseOpenDml(movie);
            EXPECT_TRUE(layout.errors.empty()) << layout.errors.front();
            EXPECT_EQ(layout.microSecPerFrame, 33333u);
        }
    }
}

TEST_F(RenderJobsTest, MovieFramesKeepTheirColours) {
    // An animation with nothing in it: every frame is the background.
    MoAnimePack stage;
    MoAnime* blank = stage.createAnime(u"Blank", true, false);
    blank->settings.canvasSize = MoIntPoint{32, 24};
    MoAnimePlayer::instance()->change(blank);
    const MoRgba<unsigned char> colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (Kind kind : {Kind::Avi, Kind::Avi2})
        for (const MoRgba<unsigned char>& colour : colours) {
            MoRenderFrameTask* job = makeJob(kind);
            job->request.endFrame = 1;
            job->request.width = 32;
            job->request.height = 24;
            job->request.alpha = false;
            job->request.background = colour;
            ASSERT_FALSE(run(job)->failed);
            std::vector<std::uint8_t> rgba;
            ASSERT_TRUE(exporttest::ffmpegRgba(file("B.avi"), &rgba));
            ASSERT_EQ(rgba.size(), 2u * 32 * 24 * 4);
            const std::uint8_t want[3] = {colour.r, colour.g, colour.b};
            for (std::size_t p = 0; p < rgba.size(); p += 4)
                for (int c = 0; c < 3; ++c) ASSERT_EQ(rgba[p + c], want[c]) << int(kind) << " byte " << p + c;
        }
    MoAnimePlayer::instance()->change(turn);
}

TEST_F(RenderJobsTest, JobStartedWithoutAPlayerMakesNone) {
    MoAnimePlayer::destroy();
    ASSERT_FALSE(MoAnimePlayer::exists());
    const auto outcome = run(makeJob(Kind::Pngs));
    EXPECT_FALSE(MoAnimePlayer::exists());
    EXPECT_FALSE(outcome->failed);
    EXPECT_EQ(outcome->framesWritten, 0);
}

TEST_F(RenderJobsTest, FolderThatTakesNoFileFailsEveryKindAfterTheJob) {
    // A file where the folder should be: nothing can be created in it,
    // whoever runs the test.
    const fs::path notAFolder = folder / "taken";
    std::ofstream(notAFolder) << "x";
    struct Row {
        Kind kind;
        std::string failed;
    } rows[] = {
        {Kind::Pngs, "B.html"},   // the page goes first
        {Kind::Gif, "B.gif"},
        {Kind::Apng, "B0000.png"},
        {Kind::Avi, "B.avi"},
        {Kind::Avi2, "B.avi"},
    };
    for (const Row& row : rows) {
        MoRenderFrameTask* job = makeJob(row.kind);
        job->request.outputFolder = UnicodeString(notAFolder.string());
        int passes = 0;
        const auto outcome = run(job, [&](int) { ++passes; });
        EXPECT_TRUE(outcome->failed) << row.failed;
        EXPECT_EQ(outcome->failedPath.ToUtf8(), (notAFolder / row.failed).string());
        EXPECT_EQ(outcome->framesWritten, 0) << row.failed;
        // A file that cannot be made ends the job at its first frame.
        if (row.kind != Kind::Pngs) {
            EXPECT_EQ(passes, 1) << row.failed;
        }
    }
    EXPECT_EQ(filesIn(folder.string()), std::set<std::string>{"taken"});
}

// A movie goes back to its header to finish it: a pipe at its name is
// refused at the job's start, with the reason, and never opened (its reader
// gets nothing, not a header).
TEST_F(RenderJobsTest, AMovieIsRefusedAPipeAtItsStart) {
    for (Kind kind : {Kind::Avi, Kind::Avi2}) {
        SCOPED_TRACE(kind == Kind::Avi ? "AVI" : "AVI 2.0");
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_EQ(::mkfifo(file("B.avi").c_str(), 0600), 0);
        MoPipeReader reader(file("B.avi"));
        int passes = 0;
        const auto outcome = run(makeJob(kind), [&](int) { ++passes; });
        EXPECT_TRUE(outcome->failed);
        EXPECT_EQ(outcome->failedPath.ToUtf8(), file("B.avi"));
        EXPECT_EQ(outcome->failedError, ESPIPE);
        EXPECT_EQ(outcome->framesWritten, 0);
        EXPECT_EQ(passes, 1);
        EXPECT_EQ(reader.take(std::chrono::seconds(1)), "") << "the pipe was opened";
        EXPECT_EQ(fs::symlink_status(file("B.avi")).type(), fs::file_type::fifo);
    }
}

TEST_F(RenderJobsTest, WriteThatFailsEndsTheJobAtThatFrame) {
    // The process may write no more than a few frames' worth into any file.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    ::signal(SIGXFSZ, SIG_IGN);
    moimglib::set_frame_workers(1);
    // The animated kinds write whole 32 KiB buffers: their frames are made
    // large enough to fill some, and prepared within their save, which then
    // reports the failure (workers would report it a few frames later). The
    // files of an earlier run under the names of this one's are left as they
    // were, and the run leaves nothing of its own: no movie or animation
    // (nor a temporary one) and no page. The sequence's page, too long for
    // the limit, does not replace the earlier one either.
    struct Row {
        Kind kind;
        rlim_t limit;
        float scale;
        const char* failed;
        std::set<std::string> earlier;
    } rows[] = {{Kind::Gif, 4000, 16, "B.gif", {"B.gif", "B_gif.html"}},
                {Kind::Apng, 4000, 16, "B0000.png", {"B0000.png", "B_png.html"}},
                {Kind::Avi, 150000, 1, "B.avi", {"B.avi"}},
                {Kind::Avi2, 150000, 1, "B.avi", {"B.avi"}},
                {Kind::Pngs, 100, 1, "B.html", {"B.html", "B_0000.png"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failed);
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const std::string& name : row.earlier) std::ofstream(file(name), std::ios::binary) << "earlier " << name;
        MoRenderFrameTask* job = makeJob(row.kind);
        job->request.width = int(128 * row.scale);
        job->request.height = int(96 * row.scale);
        struct rlimit low = saved;
        low.rlim_cur = row.limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
        int passes = 0;
        const auto outcome = run(job, [&](int) { ++passes; });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_TRUE(outcome->failed);
        EXPECT_EQ(outcome->failedPath.ToUtf8(), file(row.failed));
        EXPECT_LT(passes, 11);
        EXPECT_EQ(filesIn(folder.string()), row.earlier);
        for (const std::string& name : row.earlier)
            EXPECT_TRUE(readText(file(name)) == "earlier " + name) << name << " is not as it was";
    }
    ::signal(SIGXFSZ, SIG_DFL);
    moimglib::set_frame_workers(0);
}

// A sequence whose frame fileNumber finds the disk full.
class FullAtFrame : public MoPngSequenceTask {
public:
    explicit FullAtFrame(int fileNumber) : full_(MoPreviewExporter::sequenceFileName(u"B", fileNumber) + u".png") {}

protected:
    bool writeSequenceFile(const UnicodeString& path, const std::vector<std::uint8_t>& file) override {
        if (path.ToUtf8().ends_with("/" + full_.ToUtf8())) {
            errno = ENOSPC;
            return false;
        }
        return MoPngSequenceTask::writeSequenceFile(path, file);
    }

private:
    UnicodeString full_;
};

// The page, written before the first frame, names no frame that a run which
// ends early leaves unwritten: it plays the frames written, or stands no
// more when none was; a device where the page goes took it and stays.
TEST_F(RenderJobsTest, ASequenceThatEndsEarlyLeavesAPageOfTheFramesWrittenOrNone) {
    struct Row {
        const char* what;
        int fullAt;
        bool deviceForThePage;
        std::vector<std::string> frames;   // written, and played by the page
    } rows[] = {
        {"the third frame finds the disk full", 2, false, {"B_0000.png", "B_0001.png"}},
        {"the first frame finds the disk full", 0, false, {}},
        {"a device takes the page", 0, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (row.deviceForThePage && ::mknod(file("B.html").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
            std::printf("no device can be made here: '%s' is left out\n", row.what);
            continue;
        }
        auto* job = RenderJobScene::makeJob<FullAtFrame>(row.fullAt);
        const auto outcome = run(job);
        EXPECT_TRUE(outcome->failed);
        EXPECT_EQ(outcome->failedPath.ToUtf8(), file("B_000" + std::to_string(row.fullAt) + ".png"));
        EXPECT_EQ(outcome->framesWritten, int(row.frames.size()));
        std::set<std::string> left(row.frames.begin(), row.frames.end());
        if (!row.frames.empty() || row.deviceForThePage) left.insert("B.html");
        EXPECT_EQ(filesIn(folder.string()), left);
        if (row.deviceForThePage) {
            EXPECT_TRUE(fs::is_character_file(file("B.html")));
        } else if (!row.frames.empty()) {
            EXPECT_EQ(pageFiles(readText(file("B.html"))), row.frames);
        }
    }
}

// A run killed while it wrote (where the file system names temporary files
// from the start) left its temporary file: the next run into that folder
// removes it, once, before it writes.
TEST_F(RenderJobsTest, ARunRemovesWhatAKilledRunLeftInItsFolder) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string left = MoAtomicFile::temporaryName(int(child), 7);
    std::ofstream(file(left)) << "half a frame";
    MoRenderFrameTask* job = makeJob(Kind::Pngs);
    job->request.endFrame = 0;
    ASSERT_FALSE(run(job)->failed);
    EXPECT_EQ(filesIn(folder.string()), (std::set<std::string>{"B.html", "B_0000.png"}));
}

// The GIF and APNG writers hold one file each for the whole process: a
// second job of the kind, queued while the first writes, fails at once and
// leaves the first's file whole.
TEST_F(RenderJobsTest, ASecondAnimationOfAKindFailsAndTakesNothingFromTheFirst) {
    for (Kind kind : {Kind::Gif, Kind::Apng}) {
        SCOPED_TRACE(mainFile(kind));
        fs::remove_all(folder);
        fs::create_directories(folder);
        MoRenderFrameTask* first = makeJob(kind);
        MoRenderFrameTask* second = makeJob(kind);
        second->request.baseName = u"C";
        const std::shared_ptr<MoRenderOutcome> secondOutcome = second->outcome;
        const std::int32_t secondId = second->getId();
        const auto outcome = run(first, [&](int pass) {
            if (pass == 1) MoGLTaskRunner::myInst->Add(second);
        });
        EXPECT_FALSE(MoGLTaskRunner::myInst->isLive(secondId));
        EXPECT_FALSE(outcome->failed);
        EXPECT_EQ(outcome->framesWritten, 11);
        EXPECT_TRUE(secondOutcome->failed);
        EXPECT_EQ(secondOutcome->failedPath.ToUtf8(), file(kind == Kind::Gif ? "C.gif" : "C0000.png"));
        exporttest::AnimationInfo pillow;
        ASSERT_TRUE(exporttest::pillowAnimation(file(mainFile(kind)), &pillow));
        EXPECT_EQ(pillow.frames, 11);
        EXPECT_EQ(filesIn(folder.string()), (std::set<std::string>{mainFile(kind), kind == Kind::Gif ? "B_gif.html"
                                                                                                    : "B_png.html"}));
    }
}

TEST_F(RenderJobsTest, MoviesThatReachTheirLargestSizeEndCompleteAndIndexed) {
    // The render thread draws on while a frame is written: the frames in
    // flight when the movie turns out full (two workers' and two more) are
    // dropped.
    moimglib::set_frame_workers(2);
    const int inFlight = 4;
    // An AVI 1.0 movie allowed three 128 x 96 frames.
    const std::uint64_t frame = 128 * 96 * 4;
    moimglib::AVIRecorder::setFileSizeLimit(moimglib::AVIRecorder::kHeaderSize + 8 + 3 * (8 + frame + 16));
    int passes = 0;
    auto outcome = run(makeJob(Kind::Avi), [&](int) { ++passes; });
    moimglib::AVIRecorder::setFileSizeLimit(~0ull);
    EXPECT_FALSE(outcome->failed);
    EXPECT_TRUE(outcome->sizeLimitReached);
    EXPECT_EQ(outcome->framesWritten, 3);
    EXPECT_GE(passes, 4);   // the fourth frame was refused
    EXPECT_LE(passes, 4 + inFlight);
    int frames = 0;
    ASSERT_TRUE(exporttest::ffprobeFrames(file("B.avi"), &frames));
    EXPECT_EQ(frames, 3);

    // An AVI 2.0 movie of one RIFF, which one 2048 x 1024 frame fills.
    fs::remove(file("B.avi"));
    MoRenderFrameTask* job = RenderJobScene::makeJob<AVIRenderer2>(1u);
    job->request.width = 2048;
    job->request.height = 1024;
    passes = 0;
    outcome = run(job, [&](int) { ++passes; });
    EXPECT_FALSE(outcome->failed);
    EXPECT_TRUE(outcome->sizeLimitReached);
    EXPECT_EQ(outcome->framesWritten, 1);
    EXPECT_LE(passes, 1 + inFlight);
    const exporttest::OpenDmlLayout layout = exporttest::parseOpenDml(file("B.avi"));
    EXPECT_TRUE(layout.errors.empty()) << layout.errors.front();
    EXPECT_EQ(layout.framesPerRiff, std::vector<int>{1});
    moimglib::set_frame_workers(0);
}

TEST_F(RenderJobsTest, EventsHandledDuringAJobOnTheUserInterfaceThreadStartNoPass) {
    if (!Application->Initialized()) Application->Initialize();
    // The pass below runs on this (the user-interface) thread; the job lets
    // events run, and an event asks for passes of its own.
    int nestedDraws = -1;
    MoUiTest::Later([&] {
        const int before = draws.load();
        gGLViewManager->RenderView(0, false);
        MoGLTaskRunner::myInst->Execute();
        nestedDraws = draws.load() - before;
    });
    MoRenderFrameTask* job = makeJob(Kind::Pngs);
    job->request.endFrame = 2;
    const auto outcome = run(job);
    EXPECT_EQ(nestedDraws, 0);
    EXPECT_EQ(outcome->framesWritten, 3);
    EXPECT_EQ(filesIn(folder.string()), (std::set<std::string>{"B.html", "B_0000.png", "B_0001.png", "B_0002.png"}));
}

}  // namespace
