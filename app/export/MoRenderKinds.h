#pragma once
// The kinds of output a render to files makes, one row each: the name the
// rendering settings keep, the render dialog's button, what the kind keeps
// of a request, the file whose existence makes a start ask before it
// overwrites, and the job that writes the kind. The render dialog, the job
// factory (MoMakeRenderJob) and motool render-files read them here alone;
// a new kind is a new row (docs/ARCHITECTURE.md, "add an output kind").

#include "platform/rtl/UnicodeString.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

class MoRenderFrameTask;

// The rows' order, and the order of the dialog's buttons.
enum class MoRenderKind { pngs, avi, avi2, gif, apng };

struct MoRenderKindRow {
    MoRenderKind kind;
    // As the rendering settings keep it, letter for letter.
    const char16_t* name;
    // The render dialog's radio button of the kind; its change handler is
    // named after it, with "Change" behind.
    const char16_t* button;
    // The output keeps the alpha channel when asked to; else its frames
    // always have the background behind them.
    bool keepsAlpha;
    // The output plays the loop count asked for; else it gets 0.
    bool playsLoopCount;
    // The dialog warns, once the job has gone, of a file of 4 GiB or more
    // (the decisive file: the movie) or of a movie that reached its largest
    // size.
    bool warnsOfFourGiB;
    // The file of a start into the folder with the base name whose existence
    // asks before overwriting: the page beside the images, or the movie.
    UnicodeString (*decisiveFile)(const UnicodeString& folder, const UnicodeString& baseName);
    // A new job of the kind, of the kind's own class; MoMakeRenderJob fills
    // it.
    std::unique_ptr<MoRenderFrameTask> (*newJob)();
};

// The rows, one per kind in the enum's order: as many as there are kinds.
std::span<const MoRenderKindRow> MoRenderKinds();
const MoRenderKindRow& MoRenderKindOf(MoRenderKind kind);
// The kind of a new project: the one its rendering settings name
// (MoRenderingSettings::outputType); the dialog's, too, while no kind's
// button is checked.
MoRenderKind MoRenderKindDefault();
// The kind of that name, letter for letter; null for another text.
const MoRenderKindRow* MoRenderKindNamed(const UnicodeString& name);
// The names for a message, in the rows' order: "PNGs, AVI, ... or APNG".
std::string MoRenderKindNameList();
