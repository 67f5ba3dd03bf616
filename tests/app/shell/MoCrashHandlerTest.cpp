// What a crash shows and keeps: fatal signals in a child process (the shell
// probe), exceptions in this one.
#include "app/editing/MoController.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/shell/MoCrashHandler.h"
#include "app/shell/MoInitForemost.h"
#include "app/stats/MoLogSender.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/os/MoLaunch.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/shell/MoChild.h"
#include "tests/app/shell/MoShellTestSupport.h"

#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// One crash of the probe with HOME in a fresh folder.
struct Crash {
    // Runs the probe to its end inside the constructor, so a test sees finished results: the
    // output, the wait status and the log file.
    explicit Crash(const char* thread, const char* backup) {
        std::string pattern = (fs::temp_directory_path() / "mo_crash_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
        // literal.
        home = mkdtemp(pattern.data());
        data = home / "Documents" / "Motiloom";
        // Under AddressSanitizer its own handler would end the process
        // before the signal does.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Options are joined by colons and a later one wins, so ours goes last. With
        // "detect_leaks=0" set, the child gets "detect_leaks=0:handle_segv=0"; with nothing set,
        // it gets "handle_segv=0" without a leading colon.
        const std::string asanOptions = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "handle_segv=0";
        MoChild child({MO_SHELL_PROBE, "crash", thread, backup},
                      {"HOME=" + home.string(), "ASAN_OPTIONS=" + asanOptions});
        // The output is drained before the wait, because a child blocked on a full pipe would not
        // end.
        output = child.readAll();
        status = child.wait();
        log = moReadFile((data / "Motiloom.log").string());
    }
    // Takes the whole home folder away, so paths from crashFolders() are good only while this
    // object lives.
    ~Crash() { fs::remove_all(home); }
    std::vector<fs::path> crashFolders() const {
        std::vector<fs::path> folders;
        // directory_iterator throws on a missing folder, so the check turns "no crash folder made"
        // into an empty list.
        if (fs::exists(data / "backups/crashes"))
            for (const auto& entry : fs::directory_iterator(data / "backups/crashes")) folders.push_back(entry.path());
        return folders;
    }
    fs::path home, data;
    std::string output, log;
    // The raw wait status, to be read with WIFSIGNALED and WTERMSIG and not as an exit code.
    int status = 0;
};

}  // namespace

TEST(FatalSignal, OnTheUserInterfaceThreadShowsTheWindowSavesTheProjectAndEnds) {
    const Crash crash("ui", "backup");
    // Stops the test here on a normal exit, since WTERMSIG has a meaning only for a child ended by
    // a signal.
    ASSERT_TRUE(WIFSIGNALED(crash.status)) << crash.output;
    EXPECT_EQ(WTERMSIG(crash.status), SIGSEGV);
    EXPECT_EQ(crash.output.find("survived"), std::string::npos);
    EXPECT_NE(crash.log.find("##### FATAL SIGNAL 11"), std::string::npos) << "the signal-safe report comes first";
    EXPECT_NE(crash.log.find("Caught signal:11\nStack\n"), std::string::npos) << crash.log;
    EXPECT_NE(crash.log.find("Version:6.5.0.1133\nOS: Linux "), std::string::npos) << crash.log;
    EXPECT_NE(crash.output.find("box FatalError|A fatal error occurred."), std::string::npos) << crash.output;
    const auto folders = crash.crashFolders();
    ASSERT_EQ(folders.size(), 1u);
    // The name depends on the time of the crash, so only its length is compared: 8 digits, an
    // underscore and 6 digits make 15.
    EXPECT_EQ(folders[0].filename().string().size(), std::string("20240302_090503").size());
    EXPECT_TRUE(fs::exists(folders[0] / "hero.mopj"));
    // The doubled backslash looks for a backslash followed by an n: the probe's output is expected
    // to show the box's line break as these two characters.
    EXPECT_NE(crash.output.find("box |The open project was saved to this folder:\\n" + folders[0].string()),
              std::string::npos)
        << crash.output;
}

TEST(FatalSignal, WithoutBackupsOnCrashNoFolderIsMade) {
    const Crash crash("ui", "nobackup");
    ASSERT_TRUE(WIFSIGNALED(crash.status));
    EXPECT_NE(crash.output.find("box FatalError|"), std::string::npos);
    EXPECT_TRUE(crash.crashFolders().empty());
}

TEST(FatalSignal, OnAWorkerThreadIsLoggedAndEndsWithoutAWindow) {
    const Crash crash("worker", "backup");
    ASSERT_TRUE(WIFSIGNALED(crash.status));
    EXPECT_EQ(WTERMSIG(crash.status), SIGSEGV);
    EXPECT_NE(crash.log.find("##### FATAL SIGNAL 11"), std::string::npos);
    // On a worker thread the first report is written, but the fuller one with the stack is not,
    // and neither a box nor a backup follows.
    EXPECT_EQ(crash.log.find("Caught signal"), std::string::npos);
    EXPECT_EQ(crash.output.find("box"), std::string::npos) << crash.output;
    EXPECT_TRUE(crash.crashFolders().empty());
}

TEST(MoCrashFolderStamp, IsTheLocalTimeToTheSecond) {
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024 and must come
    // out as "202403".
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 2;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 3;
    EXPECT_EQ(MoCrashFolderStamp(time), u"20240302_090503");
}

namespace {

class CrashWindow : public testing::Test {
protected:
    void SetUp() override { Application->Initialize(); }
    MoTestTexts texts;
    MoTestOwnDialog dialog;
    MoRecordingMessagePresenter presenter{MoQueryResult::Cancel};
};

}  // namespace

// Copy and the support page keep the window open; Continue returns.
TEST_F(CrashWindow, ExceptionWindowCopiesOpensTheSupportPageAndContinues) {
    std::vector<std::string> opened;
    // The replacement records the target and starts no browser. It holds a reference to the local
    // list, so the earlier opener must be back before the test ends.
    MoDefaultHandlerOpener previous = moSetDefaultHandlerOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    // Three presses are queued for a single box: the first two must leave it open and the third
    // must close it.
    for (MoMsgDlgBtn press : {MoMsgDlgBtn::Custom1, MoMsgDlgBtn::Custom2, MoMsgDlgBtn::Custom3})
        presenter.queuePress(press);
    // The counter is shared by the whole process, so the test compares against its value
    // beforehand. A missing entry counts as 0, because at() would throw for it.
    const int fatalErrors = MoLogSender_commandMap().count(u"FatalError") ? MoLogSender_commandMap().at(u"FatalError") : 0;
    EConvertError error(u"'abc' is not a valid integer value");
    MoExceptionHandler(nullptr, error);
    moSetDefaultHandlerOpener(previous);

    // One request for three presses shows that the window stayed open and was not shown anew.
    ASSERT_EQ(presenter.requests().size(), 1u);
    const MoMessageRequest& box = presenter.requests()[0];
    EXPECT_EQ(box.title, u"FatalError");
    EXPECT_EQ(box.type, MoMsgDlgType::Error);
    EXPECT_EQ(box.customCaptions, (std::vector<UnicodeString>{u"Copy", u"Open Support Page", u"Continue", u"Quit"}));
    EXPECT_EQ(box.defaultButton, MoMsgDlgBtn::Custom1);
    // The handler's answer says whether the press closes the window: no for copy, no for the
    // support page, yes for Continue.
    EXPECT_EQ(presenter.handlerAnswers(), (std::vector<bool>{false, false, true}));
    // Pos counts from 1, so 1 means the text begins with this sentence, while the next check
    // accepts a place further on.
    EXPECT_EQ(box.text.Pos(u"An unexpected error occurred."), 1);
    EXPECT_GT(box.text.Pos(u"\n'abc' is not a valid integer value\nVersion:6.5.0.1133\nOS: Linux "), 0) << box.text.ToUtf8();
    EXPECT_EQ(MoClipboardGetText(), box.text) << "the report went to the clipboard";
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.motiloom.example/support/"});
    EXPECT_EQ(MoLogSender_commandMap().at(u"FatalError"), fatalErrors + 1);
}

TEST_F(CrashWindow, ContinuingStartsTheRenderThreadAgain) {
    MoGLPlatform::UseBackend(MoGLBackend::Egl);
    MoGLOffscreenHost host(64, 64);
    // Ends the test if the view manager does not start, since the lines below use gGLViewManager
    // unchecked.
    ASSERT_TRUE(MoGLViewManager::Init(&host, [] { return false; }, [] {}, [](int, int) {}, [] {}));
    gGLViewManager->OpenView(0);
    gGLViewManager->BeginThread();
    ASSERT_TRUE(gGLViewManager->IsThreadRunning());
    struct SeesThread : MoMessagePresenter {
        int present(const MoMessageRequest&, MoMsgDlgHandler*) override {
            runningWhileShown = gGLViewManager->IsThreadRunning();
            return MoQueryResult::Custom3;  // Continue
        }
        // Starts true, so the check below also fails when the window was not presented at all.
        bool runningWhileShown = true;
    } seesThread;
    MoMessagePresenter* previous = MoSetMessagePresenter(&seesThread);
    Exception error(u"broken");
    MoExceptionHandler(nullptr, error);
    // Goes back before the checks, as the local presenter must not stay installed past this test.
    MoSetMessagePresenter(previous);
    EXPECT_FALSE(seesThread.runningWhileShown) << "stopped while the window is up";
    EXPECT_TRUE(gGLViewManager->IsThreadRunning());
    // The handler has started the thread again, so it is ended here before the manager is
    // destroyed.
    gGLViewManager->EndThread();
    gGLViewManager->Destroy();
}

// Builds two maps of two cells with a bitmap each and makes the first map current. After the
// out-of-memory error its two bitmaps must remain and the other map's two must be null.
TEST_F(CrashWindow, OutOfMemoryFreesTheThumbnailsOfAllCellMapsButTheCurrent) {
    auto* project = new MoProject(u"/work/hero/hero.mopj");
    MoCellMap* maps[2];
    for (int i = 0; i < 2; ++i) {
        maps[i] = new MoCellMap;
        maps[i]->path = i ? u"maps/other.moce" : u"maps/current.moce";
        for (int c = 0; c < 2; ++c) {
            auto* cell = new MoCell;
            cell->name = c ? u"b" : u"a";
            cell->bitmap = new TBitmap(4, 4);
            maps[i]->addCell(cell, nullptr);
        }
        project->addCellMap(maps[i]);
    }
    project->setCurrentCellMap(maps[0]);
    gController.SetCurrentProject(project, true);

    // An ordinary exception goes first, to show that the freeing depends on the kind of error and
    // not on the window being shown.
    Exception plain(u"no memory involved");
    MoExceptionHandler(nullptr, plain);
    EXPECT_NE(maps[1]->cellList[0]->bitmap, nullptr) << "another exception frees nothing";
    EOutOfMemory outOfMemory(u"Out of memory");
    MoExceptionHandler(nullptr, outOfMemory);
    for (MoCell* cell : maps[0]->cellList) EXPECT_NE(cell->bitmap, nullptr);
    for (MoCell* cell : maps[1]->cellList) EXPECT_EQ(cell->bitmap, nullptr);
    // Both errors showed a window, so freeing the thumbnails does not replace the report.
    EXPECT_EQ(presenter.requests().size(), 2u);
    // The controller gives up the project first, so it does not point at a deleted one.
    gController.SetCurrentProject(nullptr, true);
    delete project;
}

// The application object hands what escapes an event handler to the crash
// window; an allocation failure counts as running out of memory.
TEST_F(CrashWindow, ExceptionsEscapingHandlersReachTheWindow) {
    // Needed before the Guard calls, which pass what they catch to the handler set on the
    // application object.
    MoInitApplicationServices();
    Application->Guard(nullptr, [] { throw EConvertError(u"not a number"); });
    Application->Guard(nullptr, [] { throw std::bad_alloc(); });
    ASSERT_EQ(presenter.requests().size(), 2u);
    EXPECT_GT(presenter.requests()[0].text.Pos(u"\nnot a number\nVersion:"), 0);
    // The standard exception's own text has to reach the report, though it is not one of the
    // platform's exception types.
    EXPECT_GT(presenter.requests()[1].text.Pos(u"bad_alloc"), 0);
    // The application object outlives this test, so the handler is removed to keep later tests
    // from opening the crash window.
    Application->OnException = nullptr;
}
