// motool render-files IN.mopj ANIME OUTDIR KIND [--start N --end N --step N
// --file-number N]: renders an animation to files off screen with the jobs
// of the render-to-file dialog, as the dialog fills them from the project's
// rendering settings (background, alpha, size and expansion) and the
// animation (frame range, first file number). KIND is PNGs, AVI, AVI2, GIF
// or APNG; the base name is the pack's file name, "_" and the animation's.
#include "app/export/AVIRenderer.h"
#include "app/export/MoPreviewOutputTask.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "tools/motool/MoTool.h"
#include "tools/motool/MoToolGL.h"
#include "tools/motool/MoToolProject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <strings.h>

namespace {

constexpr const char* kUsage = "IN.mopj ANIME OUTDIR KIND [--start N --end N --step N --file-number N]";

bool parseNumber(const std::string& text, long low, long high, int* value) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end || n < low || n > high) return false;
    *value = static_cast<int>(n);
    return true;
}

std::unique_ptr<MoRenderFrameTask> makeJob(const std::string& kind) {
    if (!strcasecmp(kind.c_str(), "AVI")) return std::make_unique<AVIRenderer>();
    if (!strcasecmp(kind.c_str(), "AVI2")) return std::make_unique<AVIRenderer2>();
    auto job = std::make_unique<MoPreviewOutputTask>();
    job->gif = !strcasecmp(kind.c_str(), "GIF");
    job->apng = !strcasecmp(kind.c_str(), "APNG");
    if (!job->gif && !job->apng && strcasecmp(kind.c_str(), "PNGs")) return nullptr;
    return job;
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
    std::unique_ptr<MoRenderFrameTask> job = makeJob(args[3]);
    if (!job) {
        std::fprintf(stderr, "motool render-files: KIND is PNGs, AVI, AVI2, GIF or APNG, not '%s'\n",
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
    const MoAnimationSettings& animation = anime->settings;
    if (start < 0) start = animation.startFrame;
    if (end < 0) end = animation.endFrame;
    if (fileNumber < 0) fileNumber = animation.outStartNum;
    const int lastFrame = std::max(animation.frameCount - 1, 0);
    if (start > end || end > lastFrame) {
        std::fprintf(stderr, "motool render-files: frames %d to %d are not within 0 to %d of %s\n", start, end,
                     lastFrame, args[1].c_str());
        return 1;
    }

    // Sized as the dialog's defaults for these settings make it.
    const MoRenderingSettings& settings = source.project->projectSettings().renderingSettings;
    const int expansion[4] = {settings.imageSizeExpansion0, settings.imageSizeExpansion1,
                              settings.imageSizeExpansion2, settings.imageSizeExpansion3};
    const int width = static_cast<int>(settings.imageSizeRatioW * 0.01f *
                                       float(animation.canvasSize.x + expansion[2] + expansion[3]));
    const int height = static_cast<int>(settings.imageSizeRatioH * 0.01f *
                                        float(animation.canvasSize.y + expansion[0] + expansion[1]));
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

    job->outputFolder = UnicodeString(folder.string());
    const UnicodeString packName = anime->animePack ? anime->animePack->baseName() : UnicodeString();
    job->baseName = MoPreviewExporter::outputNamePart(packName + u"_" + anime->name);
    job->startFrame = start;
    job->endFrame = end;
    job->frameStep = step;
    job->startFileNumber = fileNumber;
    job->alpha = settings.addAlphaChanel && !job->gif;
    job->drawBackground = !job->alpha;
    job->backgroundColor = MoRgba<float>(settings.bgColor.r / 255.0f, settings.bgColor.g / 255.0f,
                                         settings.bgColor.b / 255.0f, settings.bgColor.a / 255.0f);
    job->outputSize = MoVector2(static_cast<float>(width), static_cast<float>(height));
    job->framesPerSecond = animation.fps;
    std::copy(expansion, expansion + 4, job->expansion);

    MoToolOffscreenGL gl(width, height, [] {});
    if (!gl.ok()) {
        std::fprintf(stderr, "motool render-files: no off-screen OpenGL\n");
        return 1;
    }
    gl.pass();   // GL is set up in the first pass, and the jobs step before that
    MoAnimePlayer::instance()->change(anime);
    const std::shared_ptr<MoRenderOutcome> outcome = job->outcome;
    const std::int32_t id = job->getId();
    MoGLTaskRunner::myInst->Add(job.release());
    while (MoGLTaskRunner::myInst->isLive(id)) gl.pass();
    gl.finish(source);

    if (outcome->failed) {
        std::fprintf(stderr, "motool render-files: cannot write %s\n", outcome->failedPath.ToUtf8().c_str());
        return 1;
    }
    if (outcome->sizeLimitReached)
        std::fprintf(stderr, "motool render-files: the movie reached the largest size it can hold\n");
    std::printf("%d frames written to %s\n", outcome->framesWritten, folder.string().c_str());
    return 0;
}

const MoToolCommand reg("render-files", kUsage,
                        "render an animation to files off screen (KIND: PNGs, AVI, AVI2, GIF or APNG)",
                        &renderFiles);

}  // namespace
