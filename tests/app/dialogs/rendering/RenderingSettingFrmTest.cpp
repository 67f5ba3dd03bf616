// The render-to-file dialog, driven through its controls as a user does
// while render passes run as the render thread runs them: sizes, the checks
// of a start in their order, a render of every kind with the folder opened
// a second later, progress, Abort, Escape, failures reported after the job,
// the AVI size warning, names that would leave the folder, and the default
// settings kept in the options file.

#include "tests/app/export/RenderJobScene.h"

#include "app/dialogs/TRenderingSettingFrm.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/export/MoRenderRequest.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/imaging/moimglib/MoAviRecorder.h"
#include "app/settings/MoOptions.h"
#include "platform/os/MoLaunch.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/export/ExportTestSupport.h"
#include "tests/app/imaging/QdiTestSupport.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using exporttest::filesIn;

// The main window's queue of deferred calls, as the dialog posts to it.
class DeferredCalls : public MoMainWindowHost {
public:
    // Keeps the call instead of running it, so a test can check the interval and run the callback
    // by hand without waiting. The bool is ignored.
    void postTimerProc(std::function<bool()> callback, bool, int interval) override {
        calls.push_back({std::move(callback), interval});
    }
    struct Call {
        std::function<bool()> callback;
        int interval;
    };
    std::vector<Call> calls;
};

// Gives every test its own options, output folder, message recorder and dialog. The globals it
// replaces are put back in TearDown, so a new global set here needs its counterpart there.
class RenderingSettingFrmTest : public RenderJobScene {
protected:
    void SetUp() override {
        RenderJobScene::SetUp();
        if (!Application->Initialized()) Application->Initialize();
        gController.project = project;
        gOptionFilePath = UnicodeString((folder / "options.moop").string());
        // The former options are set aside, not freed; TearDown deletes whatever gOptions points
        // to by then and puts these back.
        savedOptions = gOptions;
        gOptions = new MoOptions();
        gOptions->path = gOptionFilePath;   // as when it was read from there
        hosts.mainWindow = &deferred;
        // Records the target instead of showing a folder on the machine that runs the tests, and
        // reports success.
        previousOpener = moSetDefaultHandlerOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        output = folder / "out";
        // Made last, so that the options, the host and the opener of the test are in place from
        // its construction on.
        dialog = std::make_unique<TRenderingSettingFrm>(nullptr);
    }
    void TearDown() override {
        // The dialog goes first, while the options, host and project it works with still exist.
        dialog.reset();
        moSetDefaultHandlerOpener(previousOpener);
        hosts.mainWindow = nullptr;
        delete gOptions;
        gOptions = savedOptions;
        gController.project = nullptr;
        RenderJobScene::TearDown();
    }

    // Opens the dialog and runs body inside its modal run; the dialog is
    // closed afterwards when body left it open.
    void inDialog(const std::function<void()>& body) {
        bool ran = false;
        // Queued before Open(), which returns only when the modal run ends. Without the ran flag,
        // a dialog that refuses to open would skip the body and let the test pass unnoticed.
        MoUiTest::Later([&] {
            ran = true;
            body();
            if (dialog->Visible()) dialog->Close();
        });
        dialog->Open();
        ASSERT_TRUE(ran);
    }
    // What a user sets before pressing Output: the folder (typed), the
    // kind, frames 0 to endFrame.
    void prepare(MoRenderKind kind, int lastFrame) {
        dialog->outFilepath->SetFocus();
        // With everything selected, typing replaces the old folder instead of adding to it.
        dialog->outFilepath->SelectAll();
        MoUiTest::Type(dialog.get(), UnicodeString(output.string()));
        MoUiTest::Click(dialog->kindButton(kind));
        dialog->endFrame->SetValue(lastFrame);
    }
    // Render passes until the job has gone, then time for the poll.
    void finishJob() {
        // The bound turns a job that does not end into a failed check instead of a hang. The
        // passes run on the test's own thread, so their number decides how many frames are
        // written.
        for (int pass = 0; pass < 2000 && dialog->isRendering(); ++pass) gGLViewManager->RenderView(0, false);
        // The dialog learns of the end of the job from its poll, so the events have to run before
        // a test looks at its buttons, its result or the deferred calls.
        MoUiTest::ProcessEvents(60);
    }
    // Settings with every value away from its default: the output folder,
    // APNG, a colour, both folder boxes, no alpha, 50 and 60 % as a ratio
    // without the aspect, expansions 1, 2, 3 and 4.
    MoRenderingSettings changedSettings() const {
        MoRenderingSettings s;
        s.outputFolder = UnicodeString(output.string());
        s.outputType = u"APNG";
        // In hexadecimal 0A, 14 and 1E, which is how the colour is checked after a restore.
        s.bgColor = MoRgba<unsigned char>(10, 20, 30, 255);
        s.addAnimeName = s.addTimeStamp = true;
        s.addAlphaChanel = false;
        s.imageSizeRatioW = 50;
        s.imageSizeRatioH = 60;
        s.imageSizeRatioFix = false;
        s.imageSizeIsPixcel = false;
        s.imageSizeExpansion0 = 1;
        s.imageSizeExpansion1 = 2;
        s.imageSizeExpansion2 = 3;
        s.imageSizeExpansion3 = 4;
        return s;
    }
    // Counts over the whole test, as the recorder keeps its requests from one opening of the
    // dialog to the next.
    int messagesWithId(const char16_t* id) const {
        int count = 0;
        for (const MoMessageRequest& request : messages.requests()) count += request.textId == id;
        return count;
    }

    MoTestTexts texts;
    // Questions are answered with No, so a render that meets a file it would have to ask about
    // does not start.
    MoRecordingMessagePresenter messages{MoQueryResult::No};
    MoControllerHosts& hosts = MoGetControllerHosts();
    DeferredCalls deferred;
    MoDefaultHandlerOpener previousOpener;
    std::vector<std::string> opened;
    MoOptions* savedOptions = nullptr;
    fs::path output;
    std::unique_ptr<TRenderingSettingFrm> dialog;
};

TEST_F(RenderingSettingFrmTest, OpensOnTheAnimationWithTheProjectsSettings) {
    inDialog([&] {
        EXPECT_EQ(dialog->Caption(), u"Rendering");
        EXPECT_EQ(dialog->ClientWidth(), 545);
        EXPECT_EQ(dialog->ClientHeight(), 707);
        EXPECT_EQ(dialog->BaseFilename->Text(), u"scene_Turn");
        EXPECT_EQ(dialog->endFrame->Value(), 10);
        EXPECT_EQ(dialog->endFrame->Max(), 10);
        EXPECT_EQ(dialog->NumberBox1->Value(), 128);
        EXPECT_EQ(dialog->NumberBox2->Value(), 96);
        EXPECT_EQ(dialog->outFilepath->Text(), project->getBaseDirectory(MoBaseDirType::exportDir));
        EXPECT_TRUE(dialog->kindButton(MoRenderKind::avi)->IsChecked());   // a new project's kind
        EXPECT_FALSE(dialog->BtnStop->Enabled());
        // The loop count is closed because the kind shown is AVI.
        EXPECT_FALSE(dialog->NumberBox_loopcount->Enabled());
        MoUiTest::ProcessEvents(20);
        const UnicodeString artifacts = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
        fs::create_directories(artifacts.ToUtf8());
        EXPECT_TRUE(MoUiTest::GrabToPng(dialog.get(), artifacts + u"/Renderingsetting.png"));
    });
    // Without an animation in the player there is nothing to render.
    MoAnimePlayer::instance()->change(nullptr);
    // Opened directly and not through inDialog(), which demands that a modal run took place and
    // would leave its callback queued.
    dialog->Open();
    EXPECT_FALSE(dialog->Visible());
}

// Every value of a request, one a line, so that a difference names its field.
std::string describe(const MoRenderRequest& r) {
    std::ostringstream text;
    // The background is written in hexadecimal; std::dec sets the stream back, or the sizes and
    // expansions after it would come out in hexadecimal too.
    text << "kind " << UnicodeString(MoRenderKindOf(r.kind).name).ToUtf8() << "\nfolder " << r.outputFolder.ToUtf8() << "\nbase "
         << r.baseName.ToUtf8() << "\nframes " << r.startFrame << " to " << r.endFrame << " by " << r.frameStep
         << "\nfirst file " << r.startFileNumber << "\nalpha " << r.alpha << "\nbackground "
         << std::hex << r.background.toARGB() << std::dec << "\nsize " << r.width << " x " << r.height
         << "\nexpansion " << r.expansion[0] << " " << r.expansion[1] << " " << r.expansion[2] << " "
         << r.expansion[3] << "\nloop count " << r.loopCount << "\n";
    return text.str();
}

// The dialog shows the request made for the project's settings and the
// player's animation, the kind shown before where the settings name none,
// the project's export folder where they keep no folder; an earlier
// opening changes nothing of it.
TEST_F(RenderingSettingFrmTest, OpensWithTheRequestMadeForTheSettingsAndTheAnimation) {
    // The rows write into the animation's own settings, so each row starts from this copy and the
    // end of the test puts it back.
    const MoAnimationSettings original = turn->settings;
    struct Row {
        const char* what;
        std::function<void(MoRenderingSettings&, MoAnimationSettings&)> set;
        // An empty function is not the same as none: it still opens the dialog once and closes it
        // without a change, which the row about a second opening needs.
        std::function<void()> earlierOpening;   // what a user did then; none: no earlier opening
    } rows[] = {
        {"a new project's settings", [](MoRenderingSettings&, MoAnimationSettings&) {}, nullptr},
        {"every value the settings keep", [&](MoRenderingSettings& s, MoAnimationSettings&) { s = changedSettings(); },
         nullptr},
        {"expansions the boxes show already at a second opening",
         [](MoRenderingSettings& s, MoAnimationSettings& a) {
             a.canvasSize = MoIntPoint{320, 240};
             s.imageSizeExpansion0 = 10;
             s.imageSizeExpansion2 = 20;
         },
         [] {}},
        {"a range past the frame boxes' first bounds",
         [](MoRenderingSettings&, MoAnimationSettings& a) {
             // Frames 150 to 299 with file numbers from 7: values that would be cut short if they
             // were set while the boxes still had narrower bounds.
             a.frameCount = 300;
             a.startFrame = 150;
             a.endFrame = 299;
             a.outStartNum = 7;
         },
         nullptr},
        {"a step, a loop count and a kind chosen at an earlier opening",
         [](MoRenderingSettings& s, MoAnimationSettings&) { s.outputType = u"PNGs"; },
         [&] {
             MoUiTest::Click(dialog->kindButton(MoRenderKind::apng));
             dialog->NumberBox_loopcount->SetValue(5);
             dialog->outInterval->SetValue(3);
         }},
        {"a kind in other letters leaves the one shown",
         [](MoRenderingSettings& s, MoAnimationSettings&) { s.outputType = u"gif"; },
         [&] { MoUiTest::Click(dialog->kindButton(MoRenderKind::apng)); }},
    };
    for (const Row& row : rows) {
        turn->settings = original;
        MoRenderingSettings settings;
        row.set(settings, turn->settings);
        project->setRenderingSettings(settings);
        if (row.earlierOpening) inDialog(row.earlierOpening);
        // Read after the earlier opening and before the one under test. Settings that name no
        // known kind, such as "gif" in small letters, must leave this kind selected; read later,
        // it would merely repeat what the dialog chose.
        const MoRenderKind shownBefore = dialog->request().kind;
        MoRenderRequest expected = MoRenderRequestFor(settings, *turn, shownBefore);
        // The request made from the settings alone leaves the folder empty when they name none, so
        // the expected value is completed here.
        if (expected.outputFolder.IsEmpty())
            expected.outputFolder = project->getBaseDirectory(MoBaseDirType::exportDir);
        // Compared as text, so a failure prints both requests and the differing line shows its
        // label.
        inDialog([&] { EXPECT_EQ(describe(dialog->request()), describe(expected)) << row.what; });
    }
    turn->settings = original;
}

TEST_F(RenderingSettingFrmTest, SizesFollowTheExpansionsAndKeepTheAspect) {
    turn->settings.canvasSize = MoIntPoint{320, 240};
    inDialog([&] {
        dialog->CanvasSizeNumberBox[0]->SetValue(10);
        dialog->CanvasSizeNumberBox[2]->SetFocus();
        dialog->CanvasSizeNumberBox[2]->SelectAll();
        MoUiTest::Type(dialog.get(), u"20");
        // Box 0 adds to the height and box 2 to the width: 320 + 20 = 340 and 240 + 10 = 250.
        EXPECT_EQ(dialog->NumberBox1->Value(), 340);
        EXPECT_EQ(dialog->NumberBox2->Value(), 250);
        // The percentage refers to the expanded size, so it stays at 100 although the canvas
        // itself is 320 wide.
        EXPECT_EQ(dialog->NumberBox3->Value(), 100);

        // 250 / 340 has no exact float: the reference width gives the
        // reference height all the same.
        dialog->CheckBox1->SetIsChecked(true);
        dialog->NumberBox1->SetValue(100);
        // 100 * 250 / 340 is 73.5, and the fraction is dropped.
        EXPECT_EQ(dialog->NumberBox2->Value(), 73);
        dialog->NumberBox1->SetFocus();
        dialog->NumberBox1->SelectAll();
        MoUiTest::Type(dialog.get(), u"340");
        EXPECT_EQ(dialog->NumberBox2->Value(), 250);

        // Neither kind of box shows less than 1.
        dialog->NumberBox1->SetValue(1);
        // 1 of 340 pixels is about 0.3 %, which is raised to 1.
        EXPECT_EQ(dialog->NumberBox3->Value(), 1);
        // Changes from pixels to percent: the boxes of the chosen unit can be edited and the
        // others are closed.
        MoUiTest::Click(dialog->RadioButton2);
        EXPECT_TRUE(dialog->NumberBox3->Enabled());
        EXPECT_FALSE(dialog->NumberBox1->Enabled());
        // 0.1 % of 340 would be 0.34 pixels, less than the smallest size a box may show.
        dialog->NumberBox3->SetValue(0.1);
        EXPECT_GE(dialog->NumberBox1->Value(), 1);
    });
    turn->settings.canvasSize = MoIntPoint{128, 96};
}

TEST_F(RenderingSettingFrmTest, GifTakesTheAlphaAwayAndOnlyApngTakesTheLoopCount) {
    inDialog([&] {
        MoUiTest::Click(dialog->kindButton(MoRenderKind::apng));
        EXPECT_TRUE(dialog->NumberBox_loopcount->Enabled());
        dialog->NumberBox_loopcount->SetValue(3);
        MoUiTest::Click(dialog->kindButton(MoRenderKind::gif));
        // Choosing GIF both clears the box and closes it. Going back to APNG is checked only for
        // opening it again, not for the mark.
        EXPECT_FALSE(dialog->ChkAddAlpha->IsChecked());
        EXPECT_FALSE(dialog->ChkAddAlpha->Enabled());
        EXPECT_FALSE(dialog->NumberBox_loopcount->Enabled());
        MoUiTest::Click(dialog->kindButton(MoRenderKind::apng));
        EXPECT_TRUE(dialog->ChkAddAlpha->Enabled());
    });
    // The APNG plays three times; the GIF is written without it.
    for (const MoRenderKind kind : {MoRenderKind::apng, MoRenderKind::gif})
        inDialog([&] {
            // Frames 0 and 1, hence the two frames expected of the GIF below.
            prepare(kind, 1);
            if (kind == MoRenderKind::apng) dialog->NumberBox_loopcount->SetValue(3);
            MoUiTest::Click(dialog->BtnOK);
            finishJob();
        });
    std::string loop;
    // Pillow reports the loop count stored in the file, or None without one; print adds the line
    // break that the comparison includes.
    ASSERT_TRUE(qditest::run({"/usr/bin/python3", "-c",
                              "import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).info.get('loop'))",
                              (output / "scene_Turn0000.png").string()},
                             &loop));
    EXPECT_EQ(loop, "3\n");
    exporttest::AnimationInfo gif;
    ASSERT_TRUE(exporttest::pillowAnimation((output / "scene_Turn.gif").string(), &gif));
    EXPECT_EQ(gif.frames, 2);
}

// Default settings of GIF with alpha, restored, leave the alpha box checked
// and greyed: the GIF is drawn over the background colour all the same, its
// half-covered pixels blended with it as when the defaults keep no alpha.
TEST_F(RenderingSettingFrmTest, GifOfRestoredDefaultsWithAlphaIsDrawnOverTheBackground) {
    // Indexed by the bool of the loop: 0 is the picture without alpha in the defaults, 1 the one
    // with it.
    std::string pictures[2];
    for (const bool alpha : {true, false}) {
        MoRenderingSettings& defaults = gOptions->projectSettings.renderingSettings;
        defaults.outputType = u"GIF";
        defaults.addAlphaChanel = alpha;
        defaults.bgColor = MoRgba<unsigned char>(200, 40, 40, 255);
        // A folder for each pass keeps the second render from meeting files of the first, as a
        // question about overwriting would be answered with No.
        output = folder / (alpha ? "kept" : "opaque");
        inDialog([&] {
            MoUiTest::Click(dialog->BtnRestoreFromDefault);
            EXPECT_TRUE(dialog->kindButton(MoRenderKind::gif)->IsChecked());
            // The restore takes the mark from the defaults as it is, unlike a click on the GIF
            // button, which clears it. This state, marked but closed, is the one the test is
            // about.
            EXPECT_EQ(dialog->ChkAddAlpha->IsChecked(), alpha);
            EXPECT_FALSE(dialog->ChkAddAlpha->Enabled());
            prepare(MoRenderKind::gif, 0);
            MoUiTest::Click(dialog->BtnOK);
            finishJob();
        });
        ASSERT_TRUE(qditest::run({"/usr/bin/python3", "-c",
                                  "import sys\nfrom PIL import Image\n"
                                  "print(Image.open(sys.argv[1]).convert('RGB').tobytes().hex())",
                                  (output / "scene_Turn.gif").string()},
                                 &pictures[alpha]));
    }
    // 128 * 96 pixels of 3 bytes, two hexadecimal digits a byte and a line break: 73729
    // characters. Without this check two empty outputs would count as equal pictures.
    EXPECT_EQ(pictures[0].size(), 128u * 96 * 3 * 2 + 1);
    // Compared inside EXPECT_TRUE, so a failure does not print both long strings.
    EXPECT_TRUE(pictures[1] == pictures[0]) << "the GIF of the defaults with alpha differs";
}

TEST_F(RenderingSettingFrmTest, ChecksOfAStartComeInOrderAndLeaveTheInputAsTyped) {
    fs::create_directories(output);
    std::ofstream(output / "scene_Turn_gif.html") << "";
    // A plain file, so that no folder can be made below it.
    std::ofstream(folder / "taken") << "";
    // The page made above lies in the output folder for all rows that use it. The row with start
    // after end would run into it too, yet gets just a beep, which shows that the frame range is
    // checked before the question about overwriting.
    struct Row {
        const char* what;
        std::string typedFolder;
        const char16_t* baseName;
        int startFrame;
        const char16_t* message;   // null: a beep alone
    } rows[] = {
        {"an existing page asks; No starts nothing", output.string(), u"scene_Turn", 0,
         u"Message_QueryOverwriteFile"},
        {"a character no path may hold", (folder / "a|b").string(), u"scene_Turn", 0, u"Message_ErrorFileNameInvalid"},
        {"a base name with a separator", output.string(), u"x/y", 0, u"Message_WarningRenameObjectName"},
        {"start after end", output.string(), u"scene_Turn", 5, nullptr},
        {"a folder that cannot be made", (folder / "taken" / "sub").string(), u"scene_Turn", 0,
         u"Message_ErrorCreateFilePathInvalid"},
    };
    for (const Row& row : rows) {
        // The recorder is not emptied between rows, so a row is judged by what it adds.
        const std::size_t before = messages.requests().size();
        inDialog([&] {
            MoUiTest::Click(dialog->kindButton(MoRenderKind::gif));
            dialog->outFilepath->SetText(UnicodeString(row.typedFolder));
            dialog->BaseFilename->SetText(row.baseName);
            // The end is set first: with 3 there, a start of 5 lies after it, and the dialog has
            // to take both values as they are.
            dialog->endFrame->SetValue(3);
            dialog->startFrame->SetValue(row.startFrame);
            MoUiTest::Click(dialog->BtnOK);
            EXPECT_FALSE(dialog->isRendering()) << row.what;
            EXPECT_TRUE(dialog->BtnOK->Enabled()) << row.what;
            // A refused start must not put a corrected or completed path into the box.
            EXPECT_EQ(dialog->outFilepath->Text().ToUtf8(), row.typedFolder) << row.what;
        });
        ASSERT_EQ(messages.requests().size(), before + (row.message ? 1 : 0)) << row.what;
        if (row.message) {
            EXPECT_EQ(messages.requests().back().textId, row.message) << row.what;
        }
    }
    // The first row asks the first question, and its argument is the full path of the page in the
    // way.
    EXPECT_EQ(messages.requests()[0].arguments.at(0).ToUtf8(), (output / "scene_Turn_gif.html").string());
    EXPECT_FALSE(fs::exists(folder / "a|b"));
    // None of the refused starts left a file or a folder behind.
    EXPECT_EQ(filesIn(output.string()), std::set<std::string>{"scene_Turn_gif.html"});
}

TEST_F(RenderingSettingFrmTest, EveryKindRendersClosesAndOpensTheFolderASecondLater) {
    struct Row {
        MoRenderKind kind;
        const char* file;
        bool timeStamp;
    } rows[] = {
        {MoRenderKind::pngs, "scene_Turn_0003.png", true},
        {MoRenderKind::avi, "scene_Turn.avi", false},
        {MoRenderKind::avi2, "scene_Turn.avi", false},
        {MoRenderKind::gif, "scene_Turn.gif", false},
        {MoRenderKind::apng, "scene_Turn0000.png", false},
    };
    for (const Row& row : rows) {
        // Both AVI kinds write the same file name; without a fresh folder the second could pass on
        // the first one's file, or stop at a question.
        fs::remove_all(output);
        deferred.calls.clear();
        opened.clear();
        bool closedByTheJob = false;
        inDialog([&] {
            prepare(row.kind, 3);
            dialog->CheckAddTimeStampFolder->SetIsChecked(row.timeStamp);
            MoUiTest::Click(dialog->BtnOK);
            EXPECT_FALSE(dialog->BtnOK->Enabled());
            EXPECT_TRUE(dialog->BtnStop->Enabled());
            finishJob();
            // Taken inside the body, because inDialog() closes a dialog that is still open and
            // that would hide whether the job had closed it.
            closedByTheJob = dialog->ModalResult() != mrNone;
        });
        EXPECT_TRUE(closedByTheJob) << row.file;
        fs::path made = output;
        if (row.timeStamp) {
            // The time stamp folder must be the single entry of the output folder; its name is 14
            // digits and becomes part of the path expected below.
            ASSERT_EQ(filesIn(output.string()).size(), 1u);
            const std::string stamp = *filesIn(output.string()).begin();
            EXPECT_TRUE(std::regex_match(stamp, std::regex("[0-9]{14}"))) << stamp;
            made /= stamp;
        }
        ASSERT_TRUE(fs::exists(made / row.file)) << row.file;
        EXPECT_EQ(dialog->lastOutputFolder().ToUtf8(), made.string());
        ASSERT_EQ(deferred.calls.size(), 1u) << row.file;
        EXPECT_EQ(deferred.calls[0].interval, 1000);
        // Nothing may open until the deferred call runs; the test runs it by hand in the next
        // step.
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(deferred.calls[0].callback());
        EXPECT_EQ(opened, std::vector<std::string>{made.string()}) << "the folder it wrote is shown";
        const std::string file = (made / row.file).string();
        if (std::string(row.file).find(".avi") != std::string::npos) {
            int frames = 0;
            ASSERT_TRUE(exporttest::ffprobeFrames(file, &frames));
            // Frames 0 to 3, both ends included, make four.
            EXPECT_EQ(frames, 4) << row.file;
        } else {
            const bool png = std::string(row.file).find(".png") != std::string::npos;
            std::string report;
            if (png) {
                EXPECT_TRUE(exporttest::pngcheckPasses(file, &report)) << report;
            }
            // An APNG goes through both checks, as a PNG file and as an animation. Single PNGs
            // stop after the first, and a GIF takes just the second.
            if (!png || row.kind == MoRenderKind::apng) {
                exporttest::AnimationInfo animation;
                ASSERT_TRUE(exporttest::pillowAnimation(file, &animation)) << row.file;
                EXPECT_EQ(animation.frames, 4) << row.file;
            }
        }
    }
    // The choices went into the project, which is now modified.
    EXPECT_EQ(project->projectSettings().renderingSettings.outputType, u"APNG");
    // The settings keep the folder as typed, without the time stamp, while lastOutputFolder()
    // names the folder really written.
    EXPECT_EQ(project->projectSettings().renderingSettings.outputFolder.ToUtf8(), output.string());
    EXPECT_TRUE(project->isModified());
}

// The GL lock held on a thread of its own, as a long render pass holds it,
// until released; after a while it lets go by itself, so that what waits
// for it fails rather than hangs.
class HeldGLLock {
public:
    // Returns once the lock is really held, so code after the declaration can count on it. Since
    // held_ is set under the mutex and tested as a condition, it does not matter whether the
    // thread signals before or after the wait begins.
    HeldGLLock()
        : thread_([this] {
              MoGLContextLock::Take();
              std::unique_lock<std::mutex> lock(mutex_);
              held_ = true;
              changed_.notify_all();
              // The wait gives up the mutex, so release() and timedOut() can take it meanwhile. It
              // yields false if ten seconds pass with released_ still unset, and that is noted as
              // a timeout.
              timedOut_ = !changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
              lock.unlock();
              MoGLContextLock::Release();
          }) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    ~HeldGLLock() { release(); }
    // May be called more than once: the destructor calls it again after a test has done so, and
    // joinable() then skips the join.
    void release() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
            changed_.notify_all();
        }
        // Joined outside the block above, because the thread needs the mutex to wake from its
        // wait; joining with the mutex held would block both.
        if (thread_.joinable()) thread_.join();
    }
    // Whether it let go before it was released.
    bool timedOut() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return timedOut_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false, released_ = false, timedOut_ = false;
    // Declared last, since members are built in this order and the thread uses the mutex, the
    // condition and the flags as soon as it starts.
    std::thread thread_;
};

// The progress shown and Abort asked for while a render pass holds the GL
// lock: neither waits for it.
TEST_F(RenderingSettingFrmTest, ProgressEnterAndAbort) {
    const MoGLLockMade made;
    inDialog([&] {
        prepare(MoRenderKind::avi, 10);
        MoUiTest::Click(dialog->BtnOK);
        // Frames 0 to 2 are written before the lock is taken away; from then on no pass runs until
        // it is released.
        for (int pass = 0; pass < 3; ++pass) gGLViewManager->RenderView(0, false);
        HeldGLLock pass;
        MoUiTest::ProcessEvents(40);
        EXPECT_EQ(dialog->progressLabel->Text(), u"3/10");
        // Frames 0 to 10 are eleven, and 3 of 11 is 27 %. The label names the last frame, 10, and
        // not the number of frames.
        EXPECT_EQ(dialog->ProgressBar1->Value(), 27);
        // Enter while the job runs starts nothing.
        MoUiTest::KeyPress(dialog.get(), vkReturn);
        // The job started before is still there: Enter has neither ended it nor closed the dialog.
        EXPECT_EQ(MoGLTaskRunner::myInst->hasTasks(), true);
        MoUiTest::Click(dialog->BtnStop);
        // Had the click waited for the GL lock, it would have come back only after the holder let
        // go by itself ten seconds later, with timedOut_ set.
        EXPECT_FALSE(pass.timedOut()) << "the dialog waited for the render pass";
        // The passes of finishJob() need the lock, so it has to be given back first.
        pass.release();
        finishJob();
        EXPECT_EQ(dialog->ModalResult(), mrNone) << "Abort keeps the dialog open";
        EXPECT_TRUE(dialog->BtnOK->Enabled());
        EXPECT_FALSE(dialog->BtnStop->Enabled());
    });
    // An aborted job still has its folder shown, as the frames up to then were kept.
    ASSERT_EQ(deferred.calls.size(), 1u);
    EXPECT_EQ(deferred.calls[0].interval, 1000);
    int frames = 0;
    ASSERT_TRUE(exporttest::ffprobeFrames((output / "scene_Turn.avi").string(), &frames));
    EXPECT_EQ(frames, 4) << "frames 0 to 2, and the one the pass after Abort writes";
}

TEST_F(RenderingSettingFrmTest, EscapeDuringARenderClosesTheDialogAndTheJobRunsOn) {
    inDialog([&] {
        prepare(MoRenderKind::pngs, 5);
        MoUiTest::Click(dialog->BtnOK);
        gGLViewManager->RenderView(0, false);
        MoUiTest::KeyPress(dialog.get(), vkEscape);
        EXPECT_EQ(dialog->ModalResult(), mrCancel);
    });
    // Closing the dialog does not end the job: isRendering() goes on answering for it, and the
    // folder is not offered before the end.
    EXPECT_TRUE(dialog->isRendering());
    EXPECT_TRUE(deferred.calls.empty());
    finishJob();
    // The poll outlives the modal run, so the end of the job still posts the opening of the
    // folder.
    ASSERT_EQ(deferred.calls.size(), 1u);
    EXPECT_TRUE(fs::exists(output / "scene_Turn_0005.png"));
}

TEST_F(RenderingSettingFrmTest, JobThatCannotWriteIsReportedAndTheDialogStaysOpen) {
    inDialog([&] {
        prepare(MoRenderKind::avi, 3);
        MoUiTest::Click(dialog->BtnOK);
        // The folder goes after the checks: a file takes its place.
        fs::remove_all(output);
        // Creates an empty file where the folder was, so nothing below that path can be created
        // any more.
        std::ofstream(output) << "";
        finishJob();
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        EXPECT_TRUE(dialog->BtnOK->Enabled());
    });
    // One message for the whole job, although several passes ran after the folder had gone.
    ASSERT_EQ(messagesWithId(u"Message_ErrorFileCreateFailed"), 1);
    EXPECT_EQ(messages.requests().back().arguments.at(0).ToUtf8(), (output / "scene_Turn.avi").string());
    EXPECT_TRUE(deferred.calls.empty()) << "nothing is shown as done";
}

// A movie goes back to its start once its frames are written: a pipe named
// as its file is refused before the first frame, and the message says why.
TEST_F(RenderingSettingFrmTest, AMovieIntoAPipeIsRefusedWithItsReason) {
    const fs::path pipe = output / "scene_Turn.avi";
    inDialog([&] {
        prepare(MoRenderKind::avi, 3);
        MoUiTest::Click(dialog->BtnOK);
        // The pipe is made after the start has done its checks, so it is the job that meets it and
        // not the dialog.
        fs::create_directories(output);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        finishJob();
        EXPECT_TRUE(dialog->BtnOK->Enabled());
    });
    ASSERT_EQ(messagesWithId(u"Message_ErrorMovieNeedsFile"), 1);
    // The particular reason takes the place of the general message and is not added to it.
    EXPECT_EQ(messagesWithId(u"Message_ErrorFileCreateFailed"), 0);
    EXPECT_EQ(messages.requests().back().arguments.at(0).ToUtf8(), pipe.string());
    // Asks for the type without opening the pipe, as opening a pipe can wait for its other end.
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo) << "the pipe stays a pipe";
}

TEST_F(RenderingSettingFrmTest, AviThatReachesItsLargestSizeWarns) {
    // Leaves room for exactly two frames, each with 128 * 96 * 4 = 49152 bytes of pixels and the
    // bytes around them. The third of the eleven frames no longer fits.
    moimglib::AVIRecorder::setFileSizeLimit(moimglib::AVIRecorder::kHeaderSize + 8 + 2 * (8 + 128 * 96 * 4 + 16));
    inDialog([&] {
        prepare(MoRenderKind::avi, 10);
        MoUiTest::Click(dialog->BtnOK);
        finishJob();
    });
    // The limit is shared by all recorders, so it is lifted before any check can end the test
    // early; ~0ull is the largest 64-bit value.
    moimglib::AVIRecorder::setFileSizeLimit(~0ull);
    EXPECT_EQ(messagesWithId(u"Message_WarningAVISizeOver"), 1);
    EXPECT_EQ(messagesWithId(u"Message_ErrorFileCreateFailed"), 0);
    int frames = 0;
    ASSERT_TRUE(exporttest::ffprobeFrames((output / "scene_Turn.avi").string(), &frames));
    // The file is closed properly at the limit and can be read with the frames it has.
    EXPECT_EQ(frames, 2);
}

TEST_F(RenderingSettingFrmTest, AnimationNamedDotDotRendersInsideTheChosenFolder) {
    turn->name = u"..";
    fs::create_directories(output);
    // Taken once the output folder exists, so any later difference comes from the render.
    const std::set<std::string> parentBefore = filesIn(folder.string());
    inDialog([&] {
        prepare(MoRenderKind::pngs, 1);
        dialog->CheckAddAnimeNameFolder->SetIsChecked(true);
        MoUiTest::Click(dialog->BtnOK);
        finishJob();
    });
    // The name is put back ahead of the checks that follow.
    turn->name = u"Turn";
    EXPECT_EQ(filesIn(folder.string()), parentBefore);
    // As a folder name the two dots become two underscores, because ".." would lead to the parent.
    // Within a file name they do no harm and stay: "scene_" + ".." + ".html" gives
    // "scene_...html".
    EXPECT_EQ(filesIn(output.string()), std::set<std::string>{"__"});
    EXPECT_EQ(filesIn((output / "__").string()),
              (std::set<std::string>{"scene_.._0000.png", "scene_.._0001.png", "scene_...html"}));
}

TEST_F(RenderingSettingFrmTest, DefaultsAppliedComeBackFromTheOptionsFile) {
    const MoRenderingSettings chosen = changedSettings();
    project->setRenderingSettings(chosen);
    inDialog([&] { MoUiTest::Click(dialog->BtnApplyToDefault); });

    // A later run of the program reads the options anew; the project has
    // other settings.
    delete gOptions;
    // Cleared so that the check after the load proves that new options were made. TearDown deletes
    // those and not the ones from SetUp.
    gOptions = nullptr;
    MoOptions::loadFromFile(gOptionFilePath, false, nullptr, MoDocumentBase::defaultIoOptions);
    ASSERT_NE(gOptions, nullptr);
    // The project goes back to plain settings, so the values found after the restore can come from
    // the options file alone.
    project->setRenderingSettings(MoRenderingSettings());
    inDialog([&] {
        // Before the restore the dialog shows the project's kind, which proves that APNG further
        // down is the work of the button.
        EXPECT_TRUE(dialog->kindButton(MoRenderKind::avi)->IsChecked());
        MoUiTest::Click(dialog->BtnRestoreFromDefault);
        EXPECT_EQ(dialog->outFilepath->Text().ToUtf8(), output.string());
        EXPECT_TRUE(dialog->kindButton(MoRenderKind::apng)->IsChecked());
        // Opaque FF, then 10, 20 and 30 as 0A, 14 and 1E.
        EXPECT_EQ(dialog->renderBackground->Fill()->Color(), 0xFF0A141Eu);
        EXPECT_TRUE(dialog->CheckAddAnimeNameFolder->IsChecked());
        EXPECT_TRUE(dialog->CheckAddTimeStampFolder->IsChecked());
        EXPECT_FALSE(dialog->ChkAddAlpha->IsChecked());
        EXPECT_EQ(dialog->NumberBox3->Value(), 50);
        EXPECT_EQ(dialog->NumberBox4->Value(), 60);
        EXPECT_FALSE(dialog->CheckBox1->IsChecked());
        EXPECT_TRUE(dialog->RadioButton2->IsChecked());
        // Box by box 1, 2, 3 and 4, so two expansions exchanged on the way through the file would
        // show.
        for (int side = 0; side < 4; ++side) EXPECT_EQ(dialog->CanvasSizeNumberBox[side]->Value(), side + 1);
        // What a render would keep is what is shown.
        MoRenderingSettings shown = dialog->workingSettings();
        EXPECT_EQ(shown.outputFolder, chosen.outputFolder);
        EXPECT_EQ(shown.bgColor.b, 30);
    });
}

}  // namespace
