#include "app/export/MoRenderKinds.h"

#include "app/export/AVIRenderer.h"
#include "app/export/MoPreviewExporter.h"
#include "app/export/MoPreviewOutputTask.h"

namespace {

template <class Job>
std::unique_ptr<MoRenderFrameTask> newJob() {
    return std::make_unique<Job>();
}

// The page an image kind writes beside its pictures: the base name and the
// kind's ending.
template <const char16_t* ending>
UnicodeString page(const UnicodeString& folder, const UnicodeString& base) {
    return MoPreviewExporter::outputFilePath(folder, base + ending);
}
constexpr char16_t kSequencePage[] = u".html", kGifPage[] = u"_gif.html", kApngPage[] = u"_png.html";

constexpr MoRenderKindRow kKinds[] = {
    {MoRenderKind::pngs, u"PNGs", u"rbOutPngs", true, false, false, &page<kSequencePage>, &newJob<MoPreviewOutputTask>},
    {MoRenderKind::avi, u"AVI", u"rbOutAVI", true, false, true, &AVIRenderer::moviePath, &newJob<AVIRenderer>},
    {MoRenderKind::avi2, u"AVI2", u"rbOutAVI2", true, false, false, &AVIRenderer::moviePath, &newJob<AVIRenderer2>},
    {MoRenderKind::gif, u"GIF", u"rbOutGIF", false, false, false, &page<kGifPage>, &newJob<MoPreviewOutputTask>},
    {MoRenderKind::apng, u"APNG", u"rbOutAPNG", true, true, false, &page<kApngPage>, &newJob<MoPreviewOutputTask>},
};

constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i].kind != MoRenderKind(i)) return false;
    return true;
}
static_assert(std::size(kKinds) == MoRenderKindCount && inEnumOrder(), "one row per kind, in the enum's order");

}  // namespace

std::span<const MoRenderKindRow> MoRenderKinds() { return kKinds; }

const MoRenderKindRow& MoRenderKindOf(MoRenderKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

const MoRenderKindRow* MoRenderKindNamed(const UnicodeString& name) {
    for (const MoRenderKindRow& row : kKinds)
        if (name == row.name) return &row;
    return nullptr;
}

std::string MoRenderKindNameList() {
    std::string list;
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        if (i > 0) list += i + 1 == std::size(kKinds) ? " or " : ", ";
        list += UnicodeString(kKinds[i].name).ToUtf8();
    }
    return list;
}
