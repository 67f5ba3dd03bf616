#pragma once
// A render of an animation to files as it is asked for, and the one job that
// carries it out: the render dialog shows the request made for its settings
// and reads its controls back into one; motool render-files starts from the
// same request, with the kind, frames and folder it is given; both hand it
// to MoMakeRenderJob, and the job keeps it.

#include "app/export/MoRenderKinds.h"
#include "app/model/MoRgba.h"
#include "platform/rtl/UnicodeString.h"

#include <memory>

class MoAnime;
class MoRenderFrameTask;
class MoRenderingSettings;

// The output pixels for a percent of a reference length (the canvas and
// its expansions), truncated toward zero.
int MoRenderOutputPixels(double percent, double reference);
// The base name proposed for an animation's files: the pack's file name,
// "_" and the animation's name, made one part of a path.
UnicodeString MoRenderBaseName(const MoAnime& anime);

struct MoRenderRequest {
    MoRenderKind kind = MoRenderKindDefault();
    UnicodeString outputFolder;
    UnicodeString baseName;
    int startFrame = 0;
    int endFrame = 0;   // inclusive
    int frameStep = 1;
    int startFileNumber = 0;
    bool alpha = true;   // asked for; kept where the kind keeps alpha, else the background is drawn
    MoRgba<unsigned char> background{96, 96, 96, 255};   // as the rendering settings keep it
    int width = 1, height = 1;
    int expansion[4] = {0, 0, 0, 0};   // up, down, left, right
    int loopCount = 0;   // APNG plays, 0 = endless; the other kinds leave it
};

// The request the render dialog opens with for these settings and this
// animation: the settings' kind (otherwise when they name none), folder,
// colour, alpha and expansions, the percents of the canvas and its
// expansions; the animation's frame range and first file number, the
// proposed base name; every frame, no loop count.
MoRenderRequest MoRenderRequestFor(const MoRenderingSettings& settings, const MoAnime& anime,
                                   MoRenderKind otherwise);

// The job of the request's kind (MoRenderKinds), keeping the request as the
// kind takes it (no alpha where the kind keeps none, no loop count where it
// plays none), its frames per second the animation's; the starter queues it
// on the task runner.
std::unique_ptr<MoRenderFrameTask> MoMakeRenderJob(const MoRenderRequest& request, const MoAnime& anime);
