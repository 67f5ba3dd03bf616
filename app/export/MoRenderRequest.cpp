/*
 * Turns saved settings and an animation into a render request, and a request into a job to queue.
 * The request keeps what was asked for; the limits of the output kind are applied only to the
 * job's own copy, so one request can serve for several kinds.
 */
#include "app/export/MoRenderRequest.h"

#include "app/export/MoPreviewExporter.h"
#include "app/export/MoRenderFrameTask.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoRenderingSettings.h"

#include <algorithm>
#include <cmath>

// Cuts the fraction off instead of rounding: 50 percent of 333 is 166.5 and gives 166.
int MoRenderOutputPixels(double percent, double reference) {
    return static_cast<int>(std::trunc(percent * 0.01 * reference));
}

// Without a pack the first part is empty, and the text passed on starts with the underscore.
UnicodeString MoRenderBaseName(const MoAnime& anime) {
    const UnicodeString packName = anime.animePack ? anime.animePack->baseName() : UnicodeString();
    return MoPreviewExporter::outputNamePart(packName + u"_" + anime.name);
}

MoRenderRequest MoRenderRequestFor(const MoRenderingSettings& settings, const MoAnime& anime,
                                   MoRenderKind otherwise) {
    const MoAnimationSettings& animation = anime.settings;
    MoRenderRequest request;
    // A name that matches no row gives null, and the caller's fallback kind is used.
    const MoRenderKindRow* kept = MoRenderKindNamed(settings.outputType);
    request.kind = kept ? kept->kind : otherwise;
    request.outputFolder = settings.outputFolder;
    request.baseName = MoRenderBaseName(anime);
    request.startFrame = animation.startFrame;
    request.endFrame = animation.endFrame;
    request.startFileNumber = animation.outStartNum;
    request.alpha = settings.addAlphaChanel;
    request.background = settings.bgColor;
    // The order matters: entries 0 and 1 add to the height below, 2 and 3 to the width.
    const int expansion[4] = {settings.imageSizeExpansion0, settings.imageSizeExpansion1,
                              settings.imageSizeExpansion2, settings.imageSizeExpansion3};
    std::copy(expansion, expansion + 4, request.expansion);
    // The reference size: the canvas enlarged by the expansions.
    const int referenceWidth = animation.canvasSize.x + expansion[2] + expansion[3];
    const int referenceHeight = animation.canvasSize.y + expansion[0] + expansion[1];
    // A canvas of 640 x 480 with expansions 10, 10, 20, 20 has the reference 680 x 500; at 50
    // percent the output is 340 x 250.
    request.width = MoRenderOutputPixels(settings.imageSizeRatioW, referenceWidth);
    request.height = MoRenderOutputPixels(settings.imageSizeRatioH, referenceHeight);
    return request;
}

std::unique_ptr<MoRenderFrameTask> MoMakeRenderJob(const MoRenderRequest& request, const MoAnime& anime) {
    const MoRenderKindRow& kind = MoRenderKindOf(request.kind);
    std::unique_ptr<MoRenderFrameTask> job = kind.newJob();
    job->request = request;
    // For a kind that keeps no alpha, such as GIF, this turns the request off, and the job then
    // draws the background.
    job->request.alpha = request.alpha && kind.keepsAlpha;
    if (!kind.playsLoopCount) job->request.loopCount = 0;
    job->framesPerSecond = anime.settings.fps;
    return job;
}
