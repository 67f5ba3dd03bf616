#include "app/export/MoRenderRequest.h"

#include "app/export/AVIRenderer.h"
#include "app/export/MoPreviewOutputTask.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoRenderingSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr struct {
    const char16_t* name;
    MoRenderKind kind;
} kKindNames[] = {{u"PNGs", MoRenderKind::pngs},
                  {u"AVI", MoRenderKind::avi},
                  {u"AVI2", MoRenderKind::avi2},
                  {u"GIF", MoRenderKind::gif},
                  {u"APNG", MoRenderKind::apng}};

}  // namespace

bool MoRenderKindNamed(const UnicodeString& name, MoRenderKind* kind) {
    for (const auto& entry : kKindNames)
        if (name == entry.name) {
            *kind = entry.kind;
            return true;
        }
    return false;
}

UnicodeString MoRenderKindName(MoRenderKind kind) {
    for (const auto& entry : kKindNames)
        if (entry.kind == kind) return entry.name;
    return UnicodeString();
}

bool MoRenderKindKeepsAlpha(MoRenderKind kind) { return kind != MoRenderKind::gif; }

int MoRenderOutputPixels(double percent, double reference) {
    return static_cast<int>(std::trunc(percent * 0.01 * reference));
}

UnicodeString MoRenderBaseName(const MoAnime& anime) {
    const UnicodeString packName = anime.animePack ? anime.animePack->baseName() : UnicodeString();
    return MoPreviewExporter::outputNamePart(packName + u"_" + anime.name);
}

MoRenderRequest MoRenderRequestFor(const MoRenderingSettings& settings, const MoAnime& anime,
                                   MoRenderKind otherwise) {
    const MoAnimationSettings& animation = anime.settings;
    MoRenderRequest request;
    request.kind = otherwise;
    MoRenderKindNamed(settings.outputType, &request.kind);
    request.outputFolder = settings.outputFolder;
    request.baseName = MoRenderBaseName(anime);
    request.startFrame = animation.startFrame;
    request.endFrame = animation.endFrame;
    request.startFileNumber = animation.outStartNum;
    request.alpha = settings.addAlphaChanel;
    request.background = settings.bgColor;
    const int expansion[4] = {settings.imageSizeExpansion0, settings.imageSizeExpansion1,
                              settings.imageSizeExpansion2, settings.imageSizeExpansion3};
    std::copy(expansion, expansion + 4, request.expansion);
    // The reference size: the canvas enlarged by the expansions.
    const int referenceWidth = animation.canvasSize.x + expansion[2] + expansion[3];
    const int referenceHeight = animation.canvasSize.y + expansion[0] + expansion[1];
    request.width = MoRenderOutputPixels(settings.imageSizeRatioW, referenceWidth);
    request.height = MoRenderOutputPixels(settings.imageSizeRatioH, referenceHeight);
    return request;
}

std::unique_ptr<MoRenderFrameTask> MoMakeRenderJob(const MoRenderRequest& request, const MoAnime& anime) {
    std::unique_ptr<MoRenderFrameTask> job;
    if (request.kind == MoRenderKind::avi) {
        job = std::make_unique<AVIRenderer>();
    } else if (request.kind == MoRenderKind::avi2) {
        job = std::make_unique<AVIRenderer2>();
    } else {
        auto images = std::make_unique<MoPreviewOutputTask>();
        images->gif = request.kind == MoRenderKind::gif;
        images->apng = request.kind == MoRenderKind::apng;
        if (images->apng) images->loopCount = request.loopCount;
        job = std::move(images);
    }
    job->framesPerSecond = anime.settings.fps;
    job->outputFolder = request.outputFolder;
    job->baseName = request.baseName;
    job->startFrame = request.startFrame;
    job->endFrame = request.endFrame;
    job->frameStep = request.frameStep;
    job->startFileNumber = request.startFileNumber;
    job->alpha = request.alpha && MoRenderKindKeepsAlpha(request.kind);
    job->drawBackground = !job->alpha;
    job->backgroundColor.fromARGB(request.background.toARGB());
    job->outputSize = MoVector2(static_cast<float>(request.width), static_cast<float>(request.height));
    job->currentFrame = 0;
    std::copy(request.expansion, request.expansion + 4, job->expansion);
    return job;
}
