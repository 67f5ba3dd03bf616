// The sprite-sheet dialog opened by its command ("MakeSpriteSheet") over
// the playback fixture, driven through its controls while render passes
// run as the render thread runs them: the defaults, Preview with the sheet
// shown, Output writing files the engines' kind of readers take, the frame
// range and step, the area limit, the checks of Output in their order, a
// file that cannot be written, zoom and pan, and closing during a job.

#include "tests/app/export/RenderJobScene.h"

#include "app/commands/MoCommandDispatcher.h"
#include "app/dialogs/TTexturePackForm.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/os/MoLaunch.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/export/ExportTestSupport.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

// The main window's part: the command opens the dialog over it.
class SheetDialogHost : public MoToolDialogHost {
public:
    // This override stands where the main window's would, so the command reaches the real dialog
    // without a main window behind it.
    void spriteSheet() override { MoOpenSpriteSheetDialog(nullptr); }
};

// Each test runs with the scene's project and its "Turn" animation set in the global controller,
// with this fixture's host for the tool dialogs and with a recorder for what would be opened
// outside. TearDown must undo each of these, because the globals outlive the fixture.
class TexturePackFormTest : public RenderJobScene {
protected:
    // The scene is set up first, since project, turn and folder used below are its members.
    void SetUp() override {
        RenderJobScene::SetUp();
        // SetUp runs before each test but Application lives for the whole process, hence the
        // check.
        if (!Application->Initialized()) Application->Initialize();
        gController.project = project;
        gController.SetCurrentAnime(turn);
        hosts.toolDialogs = &host;
        // Targets are recorded instead of being opened, and true reports success to the caller.
        // The lambda captures this fixture, so it must not stay installed after the test.
        previousOpener = moSetDefaultHandlerOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        // The path is named here but not created. A test that wants no question about a missing
        // folder creates it first.
        output = folder / "out";
        // The remembered folder is static and survives both the dialog and the test. Cleared, it
        // lets the dialog fall back to the project's export folder.
        TTexturePackForm::lastSheetOutputFolder = UnicodeString();
    }
    // The opener and the host pointer both refer to this fixture, so they are taken out before it
    // is destroyed, and the controller lets go of the project before the scene tears it down.
    void TearDown() override {
        moSetDefaultHandlerOpener(previousOpener);
        hosts.toolDialogs = nullptr;
        gController.SetCurrentAnime(nullptr);
        gController.project = nullptr;
        RenderJobScene::TearDown();
    }

    // Opens the dialog by its command and runs body inside its modal run;
    // the dialog is closed afterwards when body left it open.
    void inDialog(const std::function<void(TTexturePackForm&)>& body) {
        bool ran = false;
        // The body is queued before the command is dispatched, because the dispatch stays in the
        // modal run until the dialog closes. Queued afterwards, it would come too late to drive
        // the form.
        MoUiTest::Later([&] {
            auto* form = dynamic_cast<TTexturePackForm*>(MoGetTopModalForm());
            // A failed ASSERT leaves just this lambda. The flag then stays false, and the check
            // after the dispatch reports that the body did not run.
            ASSERT_NE(form, nullptr);
            ran = true;
            body(*form);
            // A body may have closed the form itself, as the Escape test does, so it is closed
            // here just when still visible; otherwise the modal run would not end.
            if (form->Visible()) form->Close();
        });
        MoCommandDispatcher().dispatchCommand(u"MakeSpriteSheet");
        ASSERT_TRUE(ran);
    }
    // Render passes until the job has gone, then time for the poll.
    static void finishJob(TTexturePackForm& form) {
        // The bound of 2000 passes keeps a stuck job from hanging the test. Reaching it is not
        // reported here, so a caller that cares checks isRendering() afterwards.
        for (int pass = 0; pass < 2000 && form.isRendering(); ++pass) gGLViewManager->RenderView(0, false);
        MoUiTest::ProcessEvents(30);
    }
    // Output into the folder as a user sets it: typed, then pressed.
    void output_(TTexturePackForm& form, const fs::path& into, const char16_t* name = u"hero") {
        // This returns right after the click. Where a job is expected the caller goes on with
        // finishJob; where a check refuses the input there is no job to finish.
        form.outFilepath->SetText(UnicodeString(into.string()));
        form.outFilename->SetText(name);
        MoUiTest::Click(form.Button3);
    }
    static void choose(TPopupBox* box, int index) { box->SetItemIndex(index); }
    int messagesWithId(const char16_t* id) const {
        int count = 0;
        // The comparison adds 1 or 0. Requests pile up over the whole test, so the count covers
        // every dialog opened so far, not just the last one.
        for (const MoMessageRequest& request : messages.requests()) count += request.textId == id;
        return count;
    }
    // Keys come back in file order with duplicates kept, so a comparison also checks their
    // numbering and sequence.
    std::vector<std::string> frameKeys(const fs::path& plist) const {
        const std::string text = exporttest::readText(plist.string());
        std::vector<std::string> keys;
        const std::regex key("<key>(frame[0-9]+)</key>");
        // The iterators refer into text and to key, which is why both are named locals that
        // outlive the loop.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
            keys.push_back((*it)[1]);
        return keys;
    }
    // What the shared temporary folder holds, but the other tests' folders.
    std::set<std::string> tempEntries() const {
        std::set<std::string> entries;
        // With a start position of 0, rfind can match at the beginning only, so this is a prefix
        // test.
        for (const std::string& name : exporttest::filesIn(MoPath::tempDirectory().ToUtf8()))
            if (name.rfind("mo-export-", 0) != 0) entries.insert(name);
        return entries;
    }

    MoTestTexts texts;
    // Questions are answered No unless a test queues another button beforehand.
    MoRecordingMessagePresenter messages{MoQueryResult::No};
    // This is a reference to the global hosts, not a copy, so what a test changes here lasts until
    // TearDown resets it.
    MoControllerHosts& hosts = MoGetControllerHosts();
    SheetDialogHost host;
    MoDefaultHandlerOpener previousOpener;
    std::vector<std::string> opened;
    fs::path output;
};

TEST_F(TexturePackFormTest, OpensWithItsDefaultsAndPreviewShowsThePackedSheet) {
    // Taken before the dialog opens, so that anything the preview leaves in the temporary folder
    // shows up as a difference.
    const std::set<std::string> tempBefore = tempEntries();
    inDialog([&](TTexturePackForm& form) {
        EXPECT_EQ(form.Caption(), u"Make Sprite Sheet");
        EXPECT_EQ(form.ClientWidth(), 1014);
        EXPECT_EQ(form.ClientHeight(), 664);
        EXPECT_EQ(form._TextureWidth->Items()->Count(), 8);
        // The list counts from zero: entry 5 is 1024, and the tests also use entry 3 as 256 and
        // entry 0 as 32.
        EXPECT_EQ(form._TextureWidth->Items()->Strings(5), u"1024");
        EXPECT_EQ(form._TextureHeight->ItemIndex(), 5);
        EXPECT_EQ(form.RenderScale->Items()->Strings(1), u"0.5");
        EXPECT_EQ(form.RenderScale->Items()->Strings(2), u"0.25");
        EXPECT_EQ(form.PopupBox1->Items()->Strings(1), u"BNF");
        EXPECT_EQ(form.OutputFormat->Items()->Strings(1), u"Corona SDK");
        // The animation's frames run from 0 to 10, which gives both the end frame and the largest
        // step.
        EXPECT_EQ(form.NumEndFrame->Value(), 10);
        EXPECT_EQ(form.NumFrameStep->Max(), 10);
        EXPECT_EQ(form.NumBorder->Value(), 2);
        EXPECT_EQ(form.Label5->Text(), u"Sprite Innner");
        EXPECT_EQ(form.outFilename->Text(), u"sheet_scene_" + pack->baseName() + u"_Turn");
        // This default holds because SetUp cleared the remembered folder; after an Output the
        // dialog starts in that one instead.
        EXPECT_EQ(form.outFilepath->Text(), project->getBaseDirectory(MoBaseDirType::exportDir));
        EXPECT_FALSE(form.TrackBar1->Enabled());

        choose(form._TextureWidth, 3);   // 256 x 1024
        MoUiTest::Click(form.BtnApply);
        // The job advances with render passes and none has run since the click, so the state
        // during a job can be checked here without a race.
        EXPECT_TRUE(form.isRendering());
        EXPECT_FALSE(form.BtnApply->Enabled());
        EXPECT_FALSE(form.Button2->Enabled());
        EXPECT_TRUE(form.TrackBar1->Enabled());
        finishJob(form);
        EXPECT_FALSE(form.isRendering());
        EXPECT_TRUE(form.Button3->Enabled());
        EXPECT_EQ(form.Image1->Bitmap()->Width(), 256);
        EXPECT_EQ(form.Image1->Bitmap()->Height(), 1024);
        // The area is as wide as the bitmap, so the preview starts at full size.
        EXPECT_EQ(form.ImageArea->Width(), 256);
        // The sheet's centre on the preview's centre.
        EXPECT_NEAR(form.ImageArea->Position()->X() + 128, form.ImageView->Width() / 2, 1);
        // Some frames were drawn into the sheet.
        TBitmapData data;
        ASSERT_TRUE(form.Image1->Bitmap()->Map(TMapAccess::Read, data));
        int opaque = 0;
        // The top byte of a pixel is its alpha, so this counts fully opaque pixels. The limit of
        // 1000 is low against the sheet's 256 x 1024 = 262144 and just shows that something was
        // drawn.
        for (int y = 0; y < data.Height; ++y)
            for (int x = 0; x < data.Width; ++x) opaque += (data.GetPixel(x, y) >> 24) == 0xFF;
        form.Image1->Bitmap()->Unmap(data);
        EXPECT_GT(opaque, 1000);
        MoUiTest::ProcessEvents(20);
        const UnicodeString artifacts = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
        fs::create_directories(artifacts.ToUtf8());
        // The picture is kept as an artifact to look at; the test checks that it could be saved,
        // not what it shows.
        EXPECT_TRUE(MoUiTest::GrabToPng(&form, artifacts + u"/Texturepacking.png"));
    });
    EXPECT_TRUE(opened.empty()) << "Preview writes nothing and opens nothing";
    EXPECT_EQ(tempEntries(), tempBefore) << "the preview's picture never passes through the shared temporary folder";
    EXPECT_TRUE(messages.requests().empty());
}

TEST_F(TexturePackFormTest, OutputWritesTheSheetAndItsTableForEveryFrameOfTheStep) {
    inDialog([&](TTexturePackForm& form) {
        form.NumFrameStep->SetValue(3);
        MoUiTest::Click(form.chkAlphaClipping);
        output_(form, output);
        // The default answer No ends Output before a job starts, so there is no finishJob in this
        // run.
        EXPECT_EQ(messagesWithId(u"Message_QueryNewFolderCreate"), 1) << "the folder is missing";
    });
    EXPECT_FALSE(fs::exists(output)) << "No: nothing is made";
    // The Yes has to be queued before the dialog opens, since the question comes up inside the
    // click on Output.
    messages.queuePress(MoMsgDlgBtn::Yes);
    inDialog([&](TTexturePackForm& form) {
        form.NumFrameStep->SetValue(3);
        MoUiTest::Click(form.chkAlphaClipping);
        choose(form.PopupBox1, 1);
        output_(form, output);
        finishJob(form);
    });
    // Comparing the whole set also catches leftover files, not just missing ones.
    EXPECT_EQ(exporttest::filesIn(output.string()), (std::set<std::string>{"hero.png", "hero.plist"}));
    // Frames 0 to 10 in steps of 3 give 0, 3, 6 and 9. The keys number the pictures in sequence,
    // so frame 9 becomes frame003.
    EXPECT_EQ(frameKeys(output / "hero.plist"),
              (std::vector<std::string>{"frame000", "frame001", "frame002", "frame003"}));
    // The file browser shows the folder it wrote.
    EXPECT_EQ(opened, std::vector<std::string>{output.string()});
    EXPECT_EQ(TTexturePackForm::lastSheetOutputFolder.ToUtf8(), output.string());
    std::string check;
    // An independent parser reads the table, so a file that merely looks like a property list does
    // not pass.
    EXPECT_TRUE(qditest::run({"/usr/bin/python3", "-c",
                              "import plistlib,sys\nd=plistlib.load(open(sys.argv[1],'rb'))\n"
                              "print(d['metadata']['size'], d['metadata']['textureFileName'])",
                              (output / "hero.plist").string()},
                             &check));
    // Both sizes were left at entry 5, hence 1024 x 1024. The texture is named without its folder,
    // so the two files can be moved together.
    EXPECT_EQ(check, "{1024,1024} hero.png\n");

    // The next opening starts in that folder; the Lua table beside it.
    inDialog([&](TTexturePackForm& form) {
        EXPECT_EQ(form.outFilepath->Text().ToUtf8(), output.string());
        choose(form.OutputFormat, 1);
        // Start 8 and end 3 make a reversed range. Output raises the end to 8, which leaves the
        // range 8 to 8 and one frame in the table.
        form.NumStartFrame->SetValue(8);
        form.NumEndFrame->SetValue(3);
        // The folder exists by now, so no question is asked; the default No would have stopped
        // this run.
        output_(form, output);
        EXPECT_EQ(form.NumEndFrame->Value(), 8) << "the end follows the start";
        finishJob(form);
    });
    EXPECT_TRUE(fs::exists(output / "hero.lua"));
    std::string frames;
    EXPECT_TRUE(qditest::run({"/usr/bin/lua5.4", "-e",
                              "local t = dofile('" + (output / "hero.lua").string() + "') print(#t.frames)"},
                             &frames));
    EXPECT_EQ(frames, "1\n") << "frame 8 alone";
}

TEST_F(TexturePackFormTest, FramesBeyondTwiceTheSheetEndTheJobAndAreReported) {
    // On 32 x 32 the frames' cells pass 2048 square pixels at the first.
    fs::create_directories(output);
    inDialog([&](TTexturePackForm& form) {
        // Entry 0 is 32, so the sheet has 32 x 32 = 1024 square pixels and the limit is twice
        // that.
        choose(form._TextureWidth, 0);
        choose(form._TextureHeight, 0);
        output_(form, output);
        finishJob(form);
    });
    EXPECT_EQ(messagesWithId(u"Message_ErrorMemAllocFailed"), 1);
    EXPECT_EQ(frameKeys(output / "hero.plist").size(), 1u) << "the frame that passed the limit is kept";
    // A Preview within the limit reports nothing.
    inDialog([&](TTexturePackForm& form) {
        MoUiTest::Click(form.BtnApply);
        finishJob(form);
    });
    // The count still includes the report of the first dialog, so 1 means that the Preview added
    // none.
    EXPECT_EQ(messagesWithId(u"Message_ErrorMemAllocFailed"), 1);
}

TEST_F(TexturePackFormTest, TheChecksOfOutputComeInOrder) {
    fs::create_directories(output);
    fs::create_directories(folder / "rel");
    // Each row gets past the checks before its own and is stopped there, so none of them starts a
    // job.
    struct Row {
        const char* what;
        std::string typedFolder;
        const char16_t* name;
        const char16_t* message;   // null: nothing shown
        // What the folder field shows after the press; it differs from the typed text where a
        // relative folder was completed.
        std::string folderAfter;
    } rows[] = {
        {"an empty name: nothing, not even a message", output.string(), u"", nullptr, output.string()},
        {"a name with an apostrophe", output.string(), u"it's", u"Message_WarningRenameObjectName", output.string()},
        {"a character no path may hold", (folder / "a|b").string(), u"hero", u"Message_ErrorFileNameInvalid",
         (folder / "a|b").string()},
        {"a relative folder is taken below the project's; No to making it", "new", u"hero",
         u"Message_QueryNewFolderCreate", project->projectDirectory.ToUtf8() + "/new"},
    };
    for (const Row& row : rows) {
        // The rows share one message recorder, so each is measured against the count before it.
        const std::size_t before = messages.requests().size();
        inDialog([&](TTexturePackForm& form) {
            form.outFilepath->SetText(UnicodeString(row.typedFolder));
            form.outFilename->SetText(row.name);
            MoUiTest::Click(form.Button3);
            EXPECT_FALSE(form.isRendering()) << row.what;
            // Read while the dialog is still open, because the form is not available after
            // inDialog returns.
            EXPECT_EQ(form.outFilepath->Text().ToUtf8(), row.folderAfter) << row.what;
        });
        // This is an ASSERT because back() below must not be called on an empty list.
        ASSERT_EQ(messages.requests().size(), before + (row.message ? 1 : 0)) << row.what;
        if (row.message) {
            EXPECT_EQ(messages.requests().back().textId, row.message) << row.what;
        }
        // For the last row the field shows the full path, yet "new" is what is remembered. It is
        // stored even when the output was refused.
        EXPECT_EQ(TTexturePackForm::lastSheetOutputFolder.ToUtf8(), row.typedFolder) << "remembered as typed";
    }
    EXPECT_FALSE(fs::exists(project->projectDirectory.ToUtf8() + "/new"));
    EXPECT_EQ(exporttest::filesIn(output.string()), std::set<std::string>{});
    EXPECT_TRUE(opened.empty());
}

TEST_F(TexturePackFormTest, AFileThatCannotBeWrittenIsReportedWithItsPath) {
    // A folder in the sheet's place: its PNG cannot be written; the table can.
    fs::create_directories(output / "hero.png");
    inDialog([&](TTexturePackForm& form) {
        // Creating the folder hero.png also created output above it, so no question about a
        // missing folder comes first.
        output_(form, output);
        finishJob(form);
    });
    ASSERT_EQ(messagesWithId(u"Message_ErrorFileCreateFailed"), 1);
    EXPECT_EQ(messages.requests().back().arguments.at(0).ToUtf8(), (output / "hero.png").string());
    EXPECT_TRUE(fs::is_directory(output / "hero.png"));
    // The failed picture does not stop the table, which is written all the same.
    EXPECT_TRUE(fs::exists(output / "hero.plist"));
}

TEST_F(TexturePackFormTest, TheWheelZoomsWithinItsBoundsAndADragPans) {
    inDialog([&](TTexturePackForm& form) {
        MoUiTest::Click(form.BtnApply);
        finishJob(form);
        // One wheel notch is 120. A notch up from 395 ends at the upper bound 400, and a notch
        // down from 30 ends at the lower bound 25.
        form.TrackBar1->SetValue(395);
        MoUiTest::Wheel(form.Rectangle2, 120);
        EXPECT_EQ(form.TrackBar1->Value(), 400);
        EXPECT_EQ(form.previewScalePerText->Text(), u"400");
        EXPECT_FLOAT_EQ(form.viewScale(), 4.0f);
        form.TrackBar1->SetValue(30);
        MoUiTest::Wheel(form.Rectangle2, -120);
        EXPECT_EQ(form.TrackBar1->Value(), 25);
        EXPECT_EQ(form.ImageArea->Width(), 256) << "a quarter of 1024";

        // Drag is given positions on the form, so the point inside the rectangle is converted
        // first.
        const TPointF start = form.Rectangle2->LocalToAbsolute(TPointF{20, 20});
        // The centred position depends on the size of the view, so the drag is checked as a
        // difference from here.
        const float x0 = form.ImageArea->Position()->X(), y0 = form.ImageArea->Position()->Y();
        MoUiTest::Drag(&form, start, TPointF{start.X + 10, start.Y - 5}, 5);
        EXPECT_EQ(form.panOffset().x, 10);
        EXPECT_EQ(form.panOffset().y, -5);
        EXPECT_FLOAT_EQ(form.ImageArea->Position()->X(), x0 + 10);
        EXPECT_FLOAT_EQ(form.ImageArea->Position()->Y(), y0 - 5);
        // Dragging the sheet itself moves it the same way.
        const TPointF onSheet = form.Image1->LocalToAbsolute(TPointF{30, 30});
        // Pans add up: (10, -5) moved by (-4, 6) gives (6, 1).
        MoUiTest::Drag(&form, onSheet, TPointF{onSheet.X - 4, onSheet.Y + 6}, 2);
        EXPECT_EQ(form.panOffset().x, 6);
        EXPECT_EQ(form.panOffset().y, 1);
        // A new job puts the sheet back in the middle.
        MoUiTest::Click(form.BtnApply);
        finishJob(form);
        EXPECT_EQ(form.panOffset().x, 0);
    });
}

// A pan whose pointer a modal run or a pop-up takes ends there: the sheet
// stays where it was moved, and the pointer going on afterwards moves it
// no more.
TEST_F(TexturePackFormTest, APanCutOffEndsWhereItWas) {
    inDialog([&](TTexturePackForm& form) {
        MoUiTest::Click(form.BtnApply);
        finishJob(form);
        for (const MoUiTest::PointerTaker taker : MoUiTest::PointerTakers) {
            SCOPED_TRACE(MoUiTest::Name(taker));
            // The offset carries over from one round to the next, so each round compares with its
            // own start.
            const MoIntPoint before = form.panOffset();
            MoUiTest::MouseDown(form.Rectangle2, TPointF{20, 20});
            // From (20, 20) to (30, 15) the sheet moves by (10, -5). This shows that a pan is
            // under way before the pointer is taken.
            MoUiTest::MouseMove(form.Rectangle2, TPointF{30, 15});
            ASSERT_EQ(form.panOffset().x, before.x + 10);
            MoUiTest::TakePointer(taker);
            // Were the pan still running, the offset would now be (30, 20) from the start instead
            // of (10, -5).
            MoUiTest::MouseMove(form.Rectangle2, TPointF{50, 40});
            EXPECT_EQ(form.panOffset().x, before.x + 10) << "the pan is over";
            EXPECT_EQ(form.panOffset().y, before.y - 5);
        }
    });
}

TEST_F(TexturePackFormTest, ClosingDuringAJobStopsItAndEscapeCloses) {
    // It becomes 1 once the body has seen a running job. An ASSERT that fails inside the lambda
    // leaves it at -1, and the check after the dialog then stops the test.
    std::int32_t live = -1;
    inDialog([&](TTexturePackForm& form) {
        MoUiTest::Click(form.BtnApply);
        // A single pass gets the job going without finishing it, so the dialog is closed in the
        // middle.
        gGLViewManager->RenderView(0, false);
        ASSERT_TRUE(form.isRendering());
        live = 1;
        EXPECT_FALSE(form.Button2->Enabled());
        MoUiTest::KeyPress(&form, vkEscape);
        EXPECT_NE(form.ModalResult(), mrNone) << "Escape closes while Close is disabled";
    });
    ASSERT_EQ(live, 1);
    // The form is gone; the stopped job ends at its next pass.
    gGLViewManager->RenderView(0, false);
    // One pass after the closing has to be enough for the stopped job to leave the runner, at a
    // time when its form no longer exists.
    EXPECT_FALSE(MoGLTaskRunner::myInst->hasTasks());
    EXPECT_TRUE(opened.empty());
}

TEST_F(TexturePackFormTest, TheSetupAnimationOnlyBeeps) {
    MoAnime* setup = pack->getSetupAnimation();
    ASSERT_NE(setup, nullptr);
    gController.SetCurrentAnime(setup);
    bool shown = false;
    // inDialog does not fit here, since it demands that the form opens. Should one open after all,
    // it is closed so that the dispatch can return.
    MoUiTest::Later([&] {
        if (TCommonCustomForm* form = MoGetTopModalForm()) {
            shown = true;
            form->Close();
        }
    });
    MoCommandDispatcher().dispatchCommand(u"MakeSpriteSheet");
    // Without a modal run nothing may have called the queued lambda yet. It has to run before the
    // test returns, because it refers to the local flag.
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(shown);
}

}  // namespace
