#pragma once
// The fixture scene of playback on an off-screen EGL view, its animation
// "Turn" (128 x 96, frames 0 to 10, 30 fps) in the player, the task runner,
// and a fresh output folder; render jobs run pass by pass until they have
// left the runner, as the dialog's poll sees them. A test class may name
// another fixture project and animation.

#include "tests/app/gl/GLTestSupport.h"
#include "tests/app/project/MoFixtureProject.h"

#include "app/export/MoRenderFrameTask.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoPath.h"
#include "app/gl/MoGLTexture.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

// The GL lock made as the render thread makes it, while this lives: a pass
// then holds it, and so does everything else that takes it.
struct MoGLLockMade {
    MoGLLockMade() { MoGLContextLock::Create(); }
    ~MoGLLockMade() { MoGLContextLock::Destroy(); }
    MoGLLockMade(const MoGLLockMade&) = delete;
    MoGLLockMade& operator=(const MoGLLockMade&) = delete;
};

class RenderJobScene : public GLViewFixture {
protected:
    void SetUp() override {
        GLViewFixture::SetUp();
        MoGLTaskRunner::myInst = new MoGLTaskRunner();
        MoGLTextureManager::instance();   // images queue their textures as the project loads
        MoPath::createDirectory(getProductDataFolder(false));
        // Loading makes the project's missing base folders: it reads a copy,
        // so the test data stays as it is checked in.
        const std::filesystem::path fixture = std::filesystem::path(std::getenv("MOTILOOM_TEST_DATA")) / fixtureProject();
        copy = std::filesystem::temp_directory_path() /
               ("mo-export-scene-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(copy);
        std::filesystem::create_directories(copy);
        std::filesystem::copy(fixture.parent_path(), copy, std::filesystem::copy_options::recursive);
        project = new MoProject(UnicodeString((copy / fixture.filename()).string()));
        ASSERT_TRUE(moLoadFixtureProject(*project));
        pack = project->animepacks_.begin()->second;
        turn = pack->anime(UnicodeString(fixtureAnimation()));
        ASSERT_NE(turn, nullptr);
        MoAnimePlayer::instance()->change(turn);
        folder = std::filesystem::temp_directory_path() /
                 ("mo-export-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        if (MoAnimePlayer::exists()) MoAnimePlayer::instance()->change(nullptr);
        inPass([] {});   // deletes the released textures
        delete project;
        inPass([] {});
        MoGLTextureManager::destroy();
        GLViewFixture::TearDown();
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::remove_all(copy, ignored);
    }

    // Below the test data; the animation put in the player.
    virtual const char* fixtureProject() const { return "playback/scene/scene.mopj"; }
    virtual const char* fixtureAnimation() const { return "Turn"; }

    // The common fields of a job as the dialog fills them: the folder, base
    // name "B", frames 0 to 10, the canvas size, alpha kept.
    template <class Job, class... Args>
    Job* makeJob(Args... args) {
        auto* job = new Job(args...);
        fillJob(*job);
        return job;
    }
    void fillJob(MoRenderFrameTask& job) const {
        job.request.outputFolder = UnicodeString(folder.string());
        job.request.baseName = u"B";
        job.request.startFrame = 0;
        job.request.endFrame = 10;
        job.request.width = 128;
        job.request.height = 96;
        job.framesPerSecond = turn->settings.fps;
    }

    // Queues the job and runs render passes until it has gone; beforePass
    // (pass number) runs before each pass. The job's outcome.
    std::shared_ptr<MoRenderOutcome> run(MoRenderFrameTask* job,
                                        const std::function<void(int)>& beforePass = nullptr) {
        std::shared_ptr<MoRenderOutcome> outcome = job->outcome;
        const std::int32_t id = job->getId();
        MoGLTaskRunner::myInst->Add(job);
        for (int pass = 0; pass < 2000 && MoGLTaskRunner::myInst->isLive(id); ++pass) {
            if (beforePass) beforePass(pass);
            gGLViewManager->RenderView(0, false);
        }
        EXPECT_FALSE(MoGLTaskRunner::myInst->isLive(id));
        return outcome;
    }

    std::string file(const std::string& name) const { return (folder / name).string(); }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder / name); }

    MoProject* project = nullptr;
    MoAnimePack* pack = nullptr;
    MoAnime* turn = nullptr;
    std::filesystem::path folder;
    std::filesystem::path copy;   // the fixture project's folder, copied
};
