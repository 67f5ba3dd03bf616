// motool render-files IN.mopj ANIME OUTDIR KIND [--start N --end N --step N
// --file-number N]: renders an animation to files off screen with the job
// the render-to-file dialog makes of the request it opens with for the
// project's rendering settings (background, alpha, size and expansion) and
// the animation (frame range, first file number, base name). KIND is a kind
// of MoRenderKinds, named as the rendering settings keep it.
#include "app/export/MoRenderFrameTask.h"
#include "app/export/MoRenderRequest.h"
#include "app/model/MoAnime.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "tools/motool/MoTool.h"
#include "tools/motool/MoToolGL.h"
#include "tools/motool/MoToolProject.h"
#include "tools/motool/MoToolWrite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Why the files written whole (a sequence's pictures, the pages) could not
// be written, as the write guard tells it, for the message; what was
// installed before hears it too.
class WholeFileFailures final : public MoWriteReport {
public:
    WholeFileFailures() : previous_(MoSetWriteReport(this)) {}
    ~WholeFileFailures() override { MoSetWriteReport(previous_); }
    WholeFileFailures(const WholeFileFailures&) = delete;
    WholeFileFailures& operator=(const WholeFileFailures&) = delete;

    void cannotWrite(const std::string& path, int error) override {
        {
            std::lock_guard lock(mutex_);
            errors_.emplace(path, error);
        }
        if (previous_) previous_->cannotWrite(path, error);
    }
    void leftAsFound(const std::string& path, const char* kind) override {
        if (previous_) previous_->leftAsFound(path, kind);
    }
    // errno of the first failure at path, 0 when none was heard.
    int errorAt(const std::string& path) {
        std::lock_guard lock(mutex_);
        const auto found = errors_.find(path);
        return found == errors_.end() ? 0 : found->second;
    }

private:
    MoWriteReport* previous_;
    std::mutex mutex_;
    std::map<std::string, int> errors_;
};

constexpr const char* kUsage = "IN.mopj ANIME OUTDIR KIND [--start N --end N --step N --file-number N]";

bool parseNumber(const std::string& text, long low, long high, int* value) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end || n < low || n > high) return false;
    *value = static_cast<int>(n);
    return true;
}

int renderFiles(const MoToolArgs& args) {
    if (args.size() < 4 || args.size() % 2 != 0) {
        std::fprintf(stderr, "motool render-files: usage: %s\n", kUsage);
        return 2;
    }
    // Jobs take their ids from the runner.
    std::unique_ptr<MoGLTaskRunner> runner;
    if (!MoGLTaskRunner::myInst) {
        runner = std::make_unique<MoGLTaskRunner>();
        MoGLTaskRunner::myInst = runner.get();
    }
    struct Unset {
        bool own;
        ~Unset() {
            if (own) MoGLTaskRunner::myInst = nullptr;
        }
    } unset{runner != nullptr};
    const MoRenderKindRow* kind = MoRenderKindNamed(UnicodeString(args[3]));
    if (!kind) {
        std::fprintf(stderr, "motool render-files: KIND is %s, not '%s'\n", MoRenderKindNameList().c_str(),
                     args[3].c_str());
        return 1;
    }
    int start = -1, end = -1, step = 1, fileNumber = -1;
    for (std::size_t i = 4; i < args.size(); i += 2) {
        int* target = args[i] == "--start" ? &start : args[i] == "--end" ? &end : args[i] == "--step" ? &step
                      : args[i] == "--file-number" ? &fileNumber : nullptr;
        if (!target || !parseNumber(args[i + 1], target == &step ? 1 : 0, 999999, target)) {
            std::fprintf(stderr, "motool render-files: '%s %s' is not an option of %s\n", args[i].c_str(),
                         args[i + 1].c_str(), kUsage);
            return 2;
        }
    }

    MoToolConsolePresenter presenter;
    MoToolRenderSource source(args[0], args[1], "render-files");
    MoAnime* anime = source.anime;
    if (!anime) return 1;
    MoRenderRequest request =
        MoRenderRequestFor(source.project->projectSettings().renderingSettings, *anime, kind->kind);
    request.kind = kind->kind;   // the one asked for, over the settings' own
    if (start >= 0) request.startFrame = start;
    if (end >= 0) request.endFrame = end;
    if (fileNumber >= 0) request.startFileNumber = fileNumber;
    request.frameStep = step;
    const int lastFrame = std::max(anime->settings.frameCount - 1, 0);
    if (request.startFrame > request.endFrame || request.endFrame > lastFrame) {
        std::fprintf(stderr, "motool render-files: frames %d to %d are not within 0 to %d of %s\n",
                     request.startFrame, request.endFrame, lastFrame, args[1].c_str());
        return 1;
    }
    const int width = request.width, height = request.height;
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        std::fprintf(stderr, "motool render-files: the output of %s would be %dx%d\n", args[1].c_str(), width,
                     height);
        return 1;
    }

    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(args[2], error).lexically_normal();
    if (error || !(std::filesystem::create_directories(folder, error), std::filesystem::is_directory(folder))) {
        std::fprintf(stderr, "motool render-files: cannot make the folder %s\n", args[2].c_str());
        return 1;
    }
    request.outputFolder = UnicodeString(folder.string());
    std::unique_ptr<MoRenderFrameTask> job = MoMakeRenderJob(request, *anime);

    MoToolOffscreenGL gl([] {});
    if (!gl.ok()) {
        std::fprintf(stderr, "motool render-files: no off-screen OpenGL\n");
        return 1;
    }
    gl.pass();   // GL is set up in the first pass, and the jobs step before that
    MoAnimePlayer::instance()->change(anime);
    const std::shared_ptr<MoRenderOutcome> outcome = job->outcome;
    const std::int32_t id = job->getId();
    WholeFileFailures failures;
    MoGLTaskRunner::myInst->Add(job.release());
    while (MoGLTaskRunner::myInst->isLive(id)) gl.pass();
    gl.finish(source);

    if (outcome->failed) {
        const std::string path = outcome->failedPath.ToUtf8();
        const int error = outcome->failedError ? outcome->failedError : failures.errorAt(path);
        std::fprintf(stderr, "motool render-files: cannot write %s%s\n", path.c_str(),
                     motool::writeFailure(error, path).c_str());
        return 1;
    }
    if (outcome->sizeLimitReached)
        std::fprintf(stderr, "motool render-files: the movie reached the largest size it can hold\n");
    std::printf("%d frames written to %s\n", outcome->framesWritten, folder.string().c_str());
    return 0;
}

const std::string kSummary = "render an animation to files off screen (KIND: " + MoRenderKindNameList() + ")";
const MoToolCommand reg("render-files", kUsage, kSummary.c_str(), &renderFiles);

}  // namespace
