/*
 * Holds the output kinds in one constant table and looks them up by enum value or by name. The
 * rows live as long as the program, so the pointers, references and spans returned stay valid.
 */
#include "app/export/MoRenderKinds.h"

#include "app/export/AVIRenderer.h"
#include "app/export/MoAnimatedImageTask.h"
#include "app/export/MoPngSequenceTask.h"
#include "app/model/MoRenderingSettings.h"

namespace {

// Gives each job class a plain function of the same type, whose address can stand in a constant
// table.
template <class Job>
std::unique_ptr<MoRenderFrameTask> newJob() {
    return std::make_unique<Job>();
}

constexpr MoRenderKindRow kKinds[] = {
    {MoRenderKind::pngs, u"PNGs", u"rbOutPngs", true, false, false, &MoPreviewExporter::html5PagePath,
     &newJob<MoPngSequenceTask>},
    {MoRenderKind::avi, u"AVI", u"rbOutAVI", true, false, true, &AVIRenderer::moviePath, &newJob<AVIRenderer>},
    {MoRenderKind::avi2, u"AVI2", u"rbOutAVI2", true, false, false, &AVIRenderer::moviePath, &newJob<AVIRenderer2>},
    {MoRenderKind::gif, u"GIF", u"rbOutGIF", false, false, false, &MoPreviewExporter::gifPagePath,
     &newJob<MoGifTask>},
    {MoRenderKind::apng, u"APNG", u"rbOutAPNG", true, true, false, &MoPreviewExporter::apngPagePath,
     &newJob<MoApngTask>},
};

// MoRenderKindOf uses the enum value as an index without searching, so a row out of order would
// start another kind's job; this stops the build instead.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i].kind != MoRenderKind(i)) return false;
    return true;
}
static_assert(inEnumOrder(), "one row per kind, in the enum's order");

}  // namespace

std::span<const MoRenderKindRow> MoRenderKinds() { return kKinds; }

const MoRenderKindRow& MoRenderKindOf(MoRenderKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// Looked up once and then kept. The result is dereferenced without a null test, so the default
// outputType must be the name of a row.
MoRenderKind MoRenderKindDefault() {
    // Named as a new project's rendering settings name it, and nowhere else.
    static const MoRenderKind kind = MoRenderKindNamed(MoRenderingSettings().outputType)->kind;
    return kind;
}

const MoRenderKindRow* MoRenderKindNamed(const UnicodeString& name) {
    for (const MoRenderKindRow& row : kKinds)
        if (name == row.name) return &row;
    return nullptr;
}

std::string MoRenderKindNameList() {
    std::string list;
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        // With five rows, the second to fourth names follow a comma and the fifth follows "or".
        if (i > 0) list += i + 1 == std::size(kKinds) ? " or " : ", ";
        list += UnicodeString(kKinds[i].name).ToUtf8();
    }
    return list;
}
