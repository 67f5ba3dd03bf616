// The enabled state of the project-level commands after UpdateCommandStates.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimationSettings.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Commands that need a project and the window; those that need the window only.
const char16_t* const kProjectCommands[] = {u"SaveProject", u"Cut", u"ResizeAnimation", u"LockPart",
                                            u"NewAnimationFile", u"NewEffectFile", u"CloseProject",
                                            u"AnimePlay", u"AnimeGotoTopFrame", u"AddMaskPartsWithSelectedCells"};
// Expected to follow the window alone: with no project but the window in use these are on while
// the project commands are off, and with the window hidden both lists are off.
const char16_t* const kWindowCommands[] = {u"SaveLayout1", u"RestoreLayout0", u"ShowLayout", u"ToggleFullScreen"};

// An animation with labels on frames 0, 10 and 20, shown at `frame`.
struct LabelledAnime {
    // Hands the project and the shared player pointers to its own members, so it has to outlive
    // their use of them.
    explicit LabelledAnime(MoProject& project, int frame) {
        for (int time : {0, 10, 20}) anime.labels.push_back(new MoLabel{u"label", time});
        project.currentAnime_ = &anime;
        decoder.currentFrame = float(frame);
        MoAnimePlayer::instance()->decoder = &decoder;
    }
    // Clears the shared player, so that it does not point at a destroyed decoder and the next case
    // starts without one.
    ~LabelledAnime() { MoAnimePlayer::instance()->decoder = nullptr; }
    MoAnime anime;
    MoAnimeDecoder decoder;
};

} // namespace

TEST(MainFormCommandStates, FollowTheProjectAndTheWindowsUse) {
    MoMainFormRun run;
    ASSERT_TRUE(MainForm->GLReady());
    // The cases without labels count on an empty player, and LabelledAnime resets it to null and
    // not to an earlier decoder.
    ASSERT_EQ(MoAnimePlayer::instance()->decoder, nullptr);
    using Expected = std::vector<std::pair<const char16_t*, bool>>;
    struct Case {
        const char* what;
        bool withProject;
        bool enable;
        // Sets the project (and the commands' states before the call) up.
        std::function<void(MoProject&, std::unique_ptr<LabelledAnime>&)> arrange;
        // Commands whose state differs from the project-and-window rule.
        Expected expected;
    };
    // The first four cases run through the combinations of project and window with nothing else
    // changed. Their empty arrange is skipped in the loop, and their empty list leaves the plain
    // rule to decide.
    const Case cases[] = {
        {"no project, window in use", false, true, {}, {}},
        {"no project, window hidden", false, false, {}, {}},
        {"a project, window in use", true, true, {}, {}},
        {"a project, window hidden by its close button", true, false, {}, {}},
        {"setup mode: playback off, navigation kept",
         true,
         true,
         [](MoProject& project, std::unique_ptr<LabelledAnime>&) {
             // Two navigation commands are set on and two off beforehand, and all four are
             // expected to come out as they went in. That tells a state left alone from one set by
             // the update.
             project.setupMode_ = true;
             gGxGuiShell->SetCommandEnabled(u"AnimeMoveToPrevKey", true, false);
             gGxGuiShell->SetCommandEnabled(u"AnimeMoveToNextLabel", true, false);
             gGxGuiShell->SetCommandEnabled(u"AnimeTogglePlayState", false, false);
             gGxGuiShell->SetCommandEnabled(u"AnimeMoveToPrevLabel", false, false);
         },
         {{u"AnimePlay", false},
          {u"AnimeGotoTopFrame", false},
          {u"AnimeStop", false},
          {u"AnimeToggleLoop", false},
          {u"MakeSpriteSheet", false},
          {u"AnimeMoveToPrevKey", true},
          {u"AnimeMoveToNextLabel", true},
          {u"AnimeTogglePlayState", false},
          {u"AnimeMoveToPrevLabel", false},
          {u"SaveProject", true}}},
        {"no \"effect\" feature",
         true,
         true,
         [](MoProject& project, std::unique_ptr<LabelledAnime>&) {
             // Removed from the project's default features; the other creation commands must not
             // be affected.
             project.settings_.availableFeatures.erase(u"effect");
         },
         {{u"NewEffectFile", false}, {u"NewAnimationFile", true}, {u"NewCellMapFile", true}}},
        {"no \"mask\" feature",
         true,
         true,
         [](MoProject& project, std::unique_ptr<LabelledAnime>&) {
             project.settings_.availableFeatures.erase(u"mask");
         },
         {{u"AddMaskPartsWithSelectedCells", false}, {u"NewEffectFile", true}}},
        {"frame on the first label",
         true,
         true,
         [](MoProject& project, std::unique_ptr<LabelledAnime>& anime) {
             // Frame 0 is the first label itself, so there is none before it, while 10 and 20
             // follow. Stepping back a frame stays enabled.
             anime = std::make_unique<LabelledAnime>(project, 0);
         },
         {{u"AnimeMoveToPrevLabel", false}, {u"AnimeMoveToNextLabel", true}, {u"AnimeStepBack", true}}},
        {"frame on the last label",
         true,
         true,
         [](MoProject& project, std::unique_ptr<LabelledAnime>& anime) {
             // The last label is at 20, so nothing follows it.
             anime = std::make_unique<LabelledAnime>(project, 20);
         },
         {{u"AnimeMoveToPrevLabel", true}, {u"AnimeMoveToNextLabel", false}}},
        {"frame between labels, window hidden",
         true,
         false,
         [](MoProject& project, std::unique_ptr<LabelledAnime>& anime) {
             // Frame 5 has a label on either side, at 0 and 10, so only the hidden window can be
             // the reason for both commands being off.
             anime = std::make_unique<LabelledAnime>(project, 5);
         },
         {{u"AnimeMoveToPrevLabel", false}, {u"AnimeMoveToNextLabel", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new project for each case, so a removed feature or setup mode does not carry over.
        MoProject project;
        std::unique_ptr<LabelledAnime> anime;
        if (c.arrange) c.arrange(project, anime);
        // Comes after arrange, so the project is complete, with its features and animation, when
        // it becomes current.
        gController.SetCurrentProject(c.withProject ? &project : nullptr, true);
        MainForm->UpdateCommandStates(c.enable);
        // An entry in the case's list wins over the rule: AnimePlay in setup mode is expected off
        // although project and window are both there. Names are compared by their text, not by
        // pointer.
        auto expectedOf = [&](const char16_t* command, bool byRule) {
            for (const auto& [name, value] : c.expected)
                if (UnicodeString(name) == command) return value;
            return byRule;
        };
        for (const char16_t* command : kProjectCommands)
            EXPECT_EQ(gGxGuiShell->IsCommandEnabled(command), expectedOf(command, c.withProject && c.enable))
                << UnicodeString(command).ToUtf8();
        for (const char16_t* command : kWindowCommands)
            EXPECT_EQ(gGxGuiShell->IsCommandEnabled(command), expectedOf(command, c.enable))
                << UnicodeString(command).ToUtf8();
        // Also covers commands that are in neither list, such as AnimeStop or NewCellMapFile.
        for (const auto& [command, value] : c.expected)
            EXPECT_EQ(gGxGuiShell->IsCommandEnabled(command), value) << UnicodeString(command).ToUtf8();
        EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"RenderAll")) << "the player holds no animation";
        // The project is a local of this turn, so the controller has to let go of it before the
        // turn ends.
        gController.SetCurrentProject(nullptr, true);
        // The animation is destroyed before the project, which was declared first, and must not be
        // left pointing at it.
        project.currentAnime_ = nullptr;
    }
}
