// What render jobs write, as against how their frames are drawn: straight
// colour in every file that keeps its alpha, the same bytes whatever number
// of workers wrote them, and a write that fails on a worker ending the
// sequence at that frame with nothing broken left behind.

#include "tests/app/export/RenderJobScene.h"

#include "app/export/AVIRenderer.h"
#include "app/export/MoAnimatedImageTask.h"
#include "app/export/MoPngSequenceTask.h"
#include "app/imaging/moimglib/MoFramePipeline.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "tests/app/export/ExportTestSupport.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <signal.h>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using exporttest::filesIn;
using exporttest::readText;

enum class FileKind { Pngs, Gif, Apng, Avi, Avi2 };

MoRenderFrameTask* jobOfKind(FileKind kind) {
    switch (kind) {
    case FileKind::Avi: return new AVIRenderer;
    case FileKind::Avi2: return new AVIRenderer2;
    case FileKind::Gif: return new MoGifTask;
    case FileKind::Apng: return new MoApngTask;
    default: return new MoPngSequenceTask;
    }
}

// ---- straight colour --------------------------------------------------------------

// A disc of (40, 120, 230) whose alpha fades from 255 to 0 over 18 pixels,
// drawn pixel for pixel at the centre of a 96 x 96 canvas.
class StraightColourTest : public RenderJobScene {
protected:
    const char* fixtureProject() const override { return "export/softdisc/softdisc.mopj"; }
    const char* fixtureAnimation() const override { return "Still"; }

    static constexpr int kSide = 96, kDisc = 64;
    static constexpr int kColour[3] = {40, 120, 230};

    // The alpha of the source image at a pixel of the canvas.
    int sourceAlpha(int x, int y) const {
        const int sx = x - (kSide - kDisc) / 2, sy = y - (kSide - kDisc) / 2;
        if (sx < 0 || sy < 0 || sx >= kDisc || sy >= kDisc) return 0;
        return source[(std::size_t(sy) * kDisc + std::size_t(sx)) * 4 + 3];
    }

    void SetUp() override {
        RenderJobScene::SetUp();
        int width = 0, height = 0;
        const fs::path image =
            fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "export" / "softdisc" / "images" / "softdisc.png";
        ASSERT_TRUE(qditest::pillowRGBA(image.string(), &width, &height, &source));
        ASSERT_EQ(width, kDisc);
    }

    qditest::Bytes source;
};

// The first frame of a movie as RGBA rows from the top, read from its first
// frame chunk (bottom-up blue, green, red, alpha).
bool firstMovieFrame(const std::string& path, int width, int height, qditest::Bytes* rgba) {
    const exporttest::OpenDmlLayout layout = exporttest::parseOpenDml(path);
    if (!layout.errors.empty() || layout.chunkStarts.empty()) return false;
    const std::string file = readText(path);
    const std::size_t rowBytes = std::size_t(width) * 4, at = std::size_t(layout.chunkStarts[0]) + 8;
    if (file.size() < at + rowBytes * std::size_t(height)) return false;
    rgba->resize(rowBytes * std::size_t(height));
    for (int row = 0; row < height; ++row) {
        const char* in = &file[at + rowBytes * std::size_t(height - 1 - row)];
        std::uint8_t* out = &(*rgba)[rowBytes * std::size_t(row)];
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = std::uint8_t(in[2]);
            out[1] = std::uint8_t(in[1]);
            out[2] = std::uint8_t(in[0]);
            out[3] = std::uint8_t(in[3]);
        }
    }
    return true;
}

TEST_F(StraightColourTest, EveryKindThatKeepsAlphaHoldsTheSourceColourAtEveryVisiblePixel) {
    struct Row {
        FileKind kind;
        const char* file;
        int tolerance;   // per channel
        bool alphaKept;  // the file holds the alpha
    } rows[] = {
        {FileKind::Pngs, "B_0000.png", 2, true},
        {FileKind::Apng, "B0000.png", 2, true},
        // GIF holds no alpha: the colours of a frame rendered with its alpha
        // kept, through a palette of 256.
        {FileKind::Gif, "B.gif", 4, false},
        {FileKind::Avi2, "B.avi", 2, true},
    };
    for (const Row& row : rows) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        MoRenderFrameTask* job = jobOfKind(row.kind);
        fillJob(*job);
        job->request.endFrame = 0;
        job->request.width = job->request.height = kSide;
        job->request.alpha = true;
        ASSERT_FALSE(run(job)->failed) << row.file;
        qditest::Bytes got;
        int width = kSide, height = kSide;
        if (row.kind == FileKind::Avi2)
            ASSERT_TRUE(firstMovieFrame(file(row.file), kSide, kSide, &got)) << row.file;
        else
            ASSERT_TRUE(qditest::pillowRGBA(file(row.file), &width, &height, &got)) << row.file;
        ASSERT_EQ(width, kSide);
        ASSERT_EQ(height, kSide);
        int visible = 0, off = 0, alphaOff = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const std::uint8_t* p = &got[(std::size_t(y) * kSide + std::size_t(x)) * 4];
                const int alpha = sourceAlpha(x, y);
                if (row.alphaKept) alphaOff += p[3] != alpha;
                if (alpha < 8) continue;
                ++visible;
                for (int c = 0; c < 3; ++c) off += std::abs(int(p[c]) - kColour[c]) > row.tolerance;
            }
        EXPECT_GT(visible, 2000) << row.file;
        EXPECT_EQ(off, 0) << row.file;
        EXPECT_EQ(alphaOff, 0) << row.file;
    }
}

// The PNG sequence converts its frames row by row as it encodes them; the
// APNG converts each frame whole first. The same frame, with every alpha
// the disc fades through or over a background, holds the same pixels in
// both, to the byte.
TEST_F(StraightColourTest, ThePngSequenceHoldsThePixelsOfTheAnimatedPng) {
    for (const bool keepAlpha : {true, false}) {
        SCOPED_TRACE(keepAlpha ? "alpha kept" : "over a background");
        qditest::Bytes got[2];
        for (const FileKind kind : {FileKind::Pngs, FileKind::Apng}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
            MoRenderFrameTask* job = jobOfKind(kind);
            fillJob(*job);
            job->request.endFrame = 0;
            job->request.width = job->request.height = kSide;
            job->request.alpha = keepAlpha;
            job->request.background = MoRgba<unsigned char>(64, 128, 191, 255);
            ASSERT_FALSE(run(job)->failed);
            int width = 0, height = 0;
            const std::string name = kind == FileKind::Pngs ? "B_0000.png" : "B0000.png";
            ASSERT_TRUE(qditest::pillowRGBA(file(name), &width, &height, &got[kind == FileKind::Apng]));
            ASSERT_EQ(width, kSide);
            ASSERT_EQ(height, kSide);
        }
        int translucent = 0;
        for (std::size_t i = 3; i < got[0].size(); i += 4) translucent += got[0][i] > 0 && got[0][i] < 255;
        EXPECT_EQ(translucent > 1000, keepAlpha);
        EXPECT_TRUE(got[0] == got[1]);
    }
}

TEST_F(StraightColourTest, OverWhiteNoPixelIsDarkerThanTheSourceColoursOwnBlend) {
    MoRenderFrameTask* job = jobOfKind(FileKind::Pngs);
    fillJob(*job);
    job->request.endFrame = 0;
    job->request.width = job->request.height = kSide;
    ASSERT_FALSE(run(job)->failed);
    ASSERT_TRUE(qditest::run({"/usr/bin/convert", file("B_0000.png"), "-background", "white", "-flatten",
                              "PNG24:" + file("white.png")}));
    qditest::Bytes got;
    int width = 0, height = 0;
    ASSERT_TRUE(qditest::pillowRGBA(file("white.png"), &width, &height, &got));
    ASSERT_EQ(width, kSide);
    int darker = 0, edge = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int alpha = sourceAlpha(x, y);
            if (alpha > 0 && alpha < 255) ++edge;
            for (int c = 0; c < 3; ++c) {
                const double blend = (kColour[c] * alpha + 255.0 * (255 - alpha)) / 255.0;
                darker += got[(std::size_t(y) * kSide + std::size_t(x)) * 4 + std::size_t(c)] < blend - 1.0;
            }
        }
    EXPECT_GT(edge, 1000);
    EXPECT_EQ(darker, 0);
}

// ---- workers ------------------------------------------------------------------------

class RenderJobsWorkersTest : public RenderJobScene {
protected:
    void SetUp() override {
        RenderJobScene::SetUp();
        // 30 frames that all differ: the turn goes on to 300 degrees at frame 29.
        turn->settings.frameCount = 30;
        MoPart* part = pack->model->findPart(u"turn");
        ASSERT_NE(part, nullptr);
        MoPartAnime*& partAnime = turn->animes[part];
        ASSERT_NE(partAnime, nullptr);
        MoAttribute* rotation = partAnime->attrKeyListDic_[MoAttributeKind::ROTZ];
        ASSERT_NE(rotation, nullptr);
        auto* key = new MoKeyframe();
        key->time = 29;
        key->ipType = MoInterpolationType::linear;
        key->value = MoKeyValue::create(MoAttributeKind::ROTZ);
        key->value->set<float>(300.0f);
        rotation->addKeyframe(key);
    }
    void TearDown() override {
        moimglib::set_frame_workers(0);
        RenderJobScene::TearDown();
    }

    // Renders the 30 frames of the kind into a folder of its own with that
    // many workers; every file it holds, by name.
    std::map<std::string, std::string> render(FileKind kind, int workers, const std::string& name,
                                              MoRenderFrameTask* job = nullptr) {
        moimglib::set_frame_workers(workers);
        const fs::path out = folder / name;
        fs::create_directories(out);
        if (!job) job = jobOfKind(kind);
        fillJob(*job);
        job->request.outputFolder = UnicodeString(out.string());
        job->request.endFrame = 29;
        // Large enough that frames take the workers a while, and finish out
        // of order now and then.
        job->request.width = 384;
        job->request.height = 288;
        if (kind == FileKind::Gif) job->request.alpha = false;
        lastOutcome = run(job);
        std::map<std::string, std::string> files;
        for (const std::string& entry : filesIn(out.string())) files[entry] = readText((out / entry).string());
        return files;
    }

    std::shared_ptr<MoRenderOutcome> lastOutcome;
};

TEST_F(RenderJobsWorkersTest, OneWorkerAndEightWriteTheSameBytes) {
    for (FileKind kind : {FileKind::Pngs, FileKind::Gif, FileKind::Apng, FileKind::Avi, FileKind::Avi2}) {
        const std::string what = std::to_string(int(kind));
        const auto one = render(kind, 1, "one" + what);
        ASSERT_FALSE(lastOutcome->failed) << what;
        EXPECT_EQ(lastOutcome->framesWritten, 30) << what;
        const auto eight = render(kind, 8, "eight" + what);
        ASSERT_FALSE(lastOutcome->failed) << what;
        EXPECT_EQ(lastOutcome->framesWritten, 30) << what;
        EXPECT_EQ(one.size(), kind == FileKind::Pngs ? 31u : kind == FileKind::Avi || kind == FileKind::Avi2 ? 1u : 2u) << what;
        ASSERT_EQ(one.size(), eight.size()) << what;
        for (const auto& [name, bytes] : one) {
            ASSERT_TRUE(eight.count(name)) << what << " " << name;
            EXPECT_TRUE(bytes == eight.at(name)) << what << " " << name << " differs";
        }
    }
}

// A sequence whose file of frame 12 cannot be written: the process may
// write no more than 200 bytes into any file while the worker writes it.
class FailsAtFrame12 : public MoPngSequenceTask {
protected:
    bool writeSequenceFile(const UnicodeString& path, const std::vector<std::uint8_t>& file) override {
        if (path.ToUtf8().find("B_0012.png") == std::string::npos)
            return MoPngSequenceTask::writeSequenceFile(path, file);
        struct rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit low = saved;
        low.rlim_cur = 200;
        ::setrlimit(RLIMIT_FSIZE, &low);
        const bool written = MoPngSequenceTask::writeSequenceFile(path, file);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        return written;
    }
};

TEST_F(RenderJobsWorkersTest, AWriteThatFailsAtFrame12LeavesFrames0To11WholeAndNothingElse) {
    ::signal(SIGXFSZ, SIG_IGN);
    const auto whole = render(FileKind::Pngs, 8, "whole");
    ASSERT_FALSE(lastOutcome->failed);
    const auto failed = render(FileKind::Pngs, 8, "failed", new FailsAtFrame12);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(lastOutcome->failed);
    EXPECT_EQ(lastOutcome->framesWritten, 12);
    EXPECT_EQ(lastOutcome->failedPath.ToUtf8(), (folder / "failed" / "B_0012.png").string());
    std::set<std::string> want = {"B.html"};
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "B_%04d.png", i);
        want.insert(name);
    }
    std::set<std::string> names;
    for (const auto& [name, bytes] : failed) {
        names.insert(name);
        if (name != "B.html") {
            EXPECT_TRUE(bytes == whole.at(name)) << name << " is not whole";
        }
    }
    EXPECT_EQ(names, want);
    // The page is the whole run's with the frames that were not written
    // left out of its list.
    std::string page = whole.at("B.html");
    const std::size_t from = page.find("\t\t\t\t'./B_0012.png'"), to = page.find("'./B_0029.png',\n") + 16;
    ASSERT_NE(from, std::string::npos);
    page.erase(from, to - from);
    EXPECT_EQ(failed.at("B.html"), page);
}

TEST_F(RenderJobsWorkersTest, AJobDeletedWhileItRendersWritesTheFramesItHeldFirst) {
    // As when the program ends during a render: the runner goes with the job
    // in its list, after three passes. The sequence's page plays the three.
    moimglib::set_frame_workers(8);
    for (FileKind kind : {FileKind::Pngs, FileKind::Avi2}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        MoRenderFrameTask* job = jobOfKind(kind);
        fillJob(*job);
        MoGLTaskRunner::myInst->Add(job);
        for (int pass = 0; pass < 3; ++pass) gGLViewManager->RenderView(0, false);
        delete MoGLTaskRunner::myInst;
        MoGLTaskRunner::myInst = new MoGLTaskRunner();
        if (kind == FileKind::Pngs) {
            EXPECT_EQ(filesIn(folder.string()), (std::set<std::string>{"B.html", "B_0000.png", "B_0001.png", "B_0002.png"}));
            for (const char* name : {"B_0000.png", "B_0001.png", "B_0002.png"}) {
                std::string report;
                EXPECT_TRUE(exporttest::pngcheckPasses(file(name), &report)) << report;
            }
            EXPECT_EQ(exporttest::pageFiles(readText(file("B.html"))),
                      (std::vector<std::string>{"B_0000.png", "B_0001.png", "B_0002.png"}));
        } else {
            const exporttest::OpenDmlLayout layout = exporttest::parseOpenDml(file("B.avi"));
            EXPECT_TRUE(layout.errors.empty()) << layout.errors.front();
            EXPECT_EQ(layout.framesPerRiff, std::vector<int>{3});
        }
    }
}

}  // namespace
