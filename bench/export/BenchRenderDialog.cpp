// The render-to-file dialog's own cost: one poll of its 16 ms timer while a
// job runs (the GL lock, the runner's wake, the job looked up, the progress
// bar and text), and 300 frames of the fixture's animation (128 x 96, as
// an AVI 1.0 movie) rendered through the dialog with the render thread
// drawing as in the program (the layout view always rendering, a cycle
// about every 16 ms), beside the same job with passes back to back and
// beside `motool render-files` of the same project and kind, its process
// start included. Frames per second in the fps column.

#include "app/dialogs/TRenderingSettingFrm.h"
#include "app/editing/MoController.h"
#include "app/export/AVIRenderer.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoServices.h"
#include "bench/export/BenchExportMain.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 300;

// The fixture scene copied with its animations 300 frames long, opened in
// the player, on an off-screen view whose passes the runner's tasks ask for.
struct Scene {
    Scene() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        folder = fs::temp_directory_path() / ("motiloom-bench-render-dialog-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "scene");
        fs::copy(fs::path(MO_SOURCE_DIR) / "tests/data/playback/scene", folder / "scene", fs::copy_options::recursive);
        const fs::path pack = folder / "scene/anime/scene.moae";
        std::stringstream text;
        text << std::ifstream(pack).rdbuf();
        std::ofstream(pack) << std::regex_replace(text.str(), std::regex("<frameCount>11</frameCount>"),
                                                  "<frameCount>" + std::to_string(kFrames) + "</frameCount>");
        options.path = UnicodeString((folder / "options.xml").string());
        gOptions = &options;
        MoGLTextureManager::instance();
        project = std::make_unique<MoProject>(UnicodeString((folder / "scene/scene.mopj").string()));
        gController.project = project.get();
        if (!project->loadFromFile()) return;
        MoAnime* turn = project->animepacks_.begin()->second->anime(u"Turn");
        turn->settings.endFrame = kFrames - 1;
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        auto needsRender = [] {
            MoGLContextLock lock;
            return MoGLTaskRunner::myInst && MoGLTaskRunner::myInst->hasTasks();
        };
        if (!MoGLViewManager::Init(&host, needsRender, [] {}, [](int, int) {}, [] {})) return;
        gGLViewManager->OpenView(0);
        MoGLTaskRunner::myInst = new MoGLTaskRunner;
        gGLViewManager->RenderView(0, true);
        MoAnimePlayer::instance()->change(turn);
        dialog = std::make_unique<TRenderingSettingFrm>(nullptr);
        ready = true;
    }
    ~Scene() {
        dialog.reset();
        MoAnimePlayer::instance()->change(nullptr);
        gController.project = nullptr;
        project.reset();
        if (gGLViewManager) {
            gGLViewManager->RenderView(0, true);
            MoGLTextureManager::destroy();
            gGLViewManager->Destroy();
        }
        delete MoGLTaskRunner::myInst;
        MoGLTaskRunner::myInst = nullptr;
        gOptions = nullptr;
        fs::remove_all(folder);
    }

    // Opens the dialog, sets the folder and AVI 1.0, presses Output and runs
    // body inside the modal run.
    void startInDialog(const std::function<void()>& body) {
        MoUiTest::Later([this, &body] {
            dialog->outFilepath->SetText(UnicodeString((folder / "dialog").string()));
            dialog->kindButton(MoRenderKind::avi)->SetIsChecked(true);
            dialog->BtnOK->Click();
            body();
            if (dialog->ModalResult() == mrNone) dialog->Close();
        });
        dialog->Open();
    }

    const MoServices services{MoEditorServiceOptions()};
    MoRecordingMessagePresenter messages{MoQueryResult::Yes};
    MoOptions options;
    fs::path folder;
    std::unique_ptr<MoProject> project;
    MoGLOffscreenHost host{320, 240};
    std::unique_ptr<TRenderingSettingFrm> dialog;
    bool ready = false;
};

Scene* gScene = nullptr;

// Between two polls the job renders a frame (not timed): each poll shows
// new progress.
void BM_DialogPoll(benchmark::State& state) {
    gScene->startInDialog([&] {
        for (auto _ : state) {
            state.PauseTiming();
            gGLViewManager->RenderView(0, false);
            state.ResumeTiming();
            gScene->dialog->Timer1Timer(nullptr);
        }
        MoGLTaskRunner::myInst->stop();
        while (gScene->dialog->isRendering()) gGLViewManager->RenderView(0, false);
        MoUiTest::ProcessEvents(40);
    });
}
BENCHMARK(BM_DialogPoll)->Unit(benchmark::kMicrosecond)->Iterations(kFrames - 10);

void BM_ThroughTheDialog(benchmark::State& state) {
    gGLViewManager->BeginThread();
    for (auto _ : state)
        gScene->startInDialog([] {
            while (gScene->dialog->ModalResult() == mrNone) MoUiTest::ProcessEvents(5);
        });
    gGLViewManager->EndThread();
    bench::countFrames(state, kFrames);
}
BENCHMARK(BM_ThroughTheDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_JobPassesBackToBack(benchmark::State& state) {
    for (auto _ : state) {
        auto* job = new AVIRenderer;
        job->request.outputFolder = UnicodeString((gScene->folder / "bare").string());
        fs::create_directories(gScene->folder / "bare");
        job->request.baseName = u"B";
        job->request.endFrame = kFrames - 1;
        job->request.width = 128;
        job->request.height = 96;
        job->framesPerSecond = 30;
        const std::int32_t id = job->getId();
        MoGLTaskRunner::myInst->Add(job);
        while (MoGLTaskRunner::myInst->isLive(id)) gGLViewManager->RenderView(0, false);
    }
    bench::countFrames(state, kFrames);
}
BENCHMARK(BM_JobPassesBackToBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_MotoolRenderFiles(benchmark::State& state) {
    const std::string command = std::string(MOTOOL_PATH) + " render-files " +
                                (gScene->folder / "scene/scene.mopj").string() + " scene/Turn " +
                                (gScene->folder / "motool").string() + " AVI --end " + std::to_string(kFrames - 1) +
                                " > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("motool render-files failed");
    bench::countFrames(state, kFrames);
}
BENCHMARK(BM_MotoolRenderFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::runWithScene(argc, argv, gScene, "bench_export_dialog"); }
