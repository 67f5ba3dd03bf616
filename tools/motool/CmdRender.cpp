// motool render IN.mopj ANIME FRAME OUT: draws one frame of an animation of
// a project off screen, the animation's canvas over its background colour,
// through the exporter's routine: the picture is the frame a render to file
// writes, in the format OUT's name says (.png, .jpg, .jpeg or .bmp).
#include "app/export/MoPreviewExporter.h"
#include "app/imaging/MoImageEncoders.h"
#include "app/imaging/MoPngEncoder.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"
#include "tools/motool/MoTool.h"
#include "tools/motool/MoToolGL.h"
#include "tools/motool/MoToolProject.h"
#include "tools/motool/MoToolWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <vector>

// "PACK/ANIME", or an animation name that one pack alone has.
MoAnime* MoToolFindAnime(MoProject& project, const std::string& name, const char* command) {
    const std::size_t slash = name.find('/');
    MoAnime* found = nullptr;
    for (const auto& [packPath, pack] : project.animepacks_) {
        if (!pack) continue;
        if (slash != std::string::npos) {
            if (pack->name.ToUtf8() != name.substr(0, slash)) continue;
            found = pack->anime(UnicodeString(name.substr(slash + 1)));
            break;
        }
        if (MoAnime* anime = pack->anime(UnicodeString(name))) {
            if (found) {
                std::fprintf(stderr, "motool %s: more than one pack has an animation %s; name it PACK/%s\n", command,
                             name.c_str(), name.c_str());
                return nullptr;
            }
            found = anime;
        }
    }
    if (!found) std::fprintf(stderr, "motool %s: no animation %s in the project\n", command, name.c_str());
    return found;
}

namespace {

// Whether a part of the project is a mask: nothing else writes a stencil.
bool hasMasks(MoProject& project) {
    for (const auto& [path, pack] : project.animepacks_)
        if (pack && pack->model)
            for (const MoPart* part : pack->model->getPartList())
                if (part && part->type == MoPartType::mask) return true;
    return false;
}

// The frame in the capture's buffers as a PNG without alpha, read back a
// band of rows at a time.
bool encodeInBands(const MoOffscreenCapture& capture, int width, int height, std::vector<std::uint8_t>& file) {
    constexpr int kBandRows = 32;
    const std::size_t rowBytes = std::size_t(width) * 4;
    std::vector<std::uint8_t> band(rowBytes * kBandRows);
    int first = -kBandRows;
    return MoEncodePng(width, height, false, [&](std::int32_t y, std::uint8_t* row) -> const std::uint8_t* {
        if (y >= first + kBandRows) {
            first = y;
            capture.readRows(first, std::min(kBandRows, height - first), band.data());
        }
        std::memcpy(row, &band[std::size_t(y - first) * rowBytes], rowBytes);
        return row;
    }, file);
}

int render(const MoToolArgs& args) {
    if (args.size() != 4) {
        std::fprintf(stderr, "motool render: usage: IN.mopj ANIME FRAME OUT\n");
        return 2;
    }
    char* end = nullptr;
    const long frame = std::strtol(args[2].c_str(), &end, 10);
    if (!end || *end || frame < 0 || frame > 1000000) {
        std::fprintf(stderr, "motool render: FRAME must be a whole number from 0 to 1000000, not '%s'\n",
                     args[2].c_str());
        return 2;
    }
    if (!motool::imageEncoderFor(args[3])) {
        motool::refuseImageName("render", args[3]);
        return 2;
    }
    // The driver starts a rasteriser thread a core, and each would take an
    // arena of the allocator of its own for its few blocks: one frame needs
    // no more than the one the process has.
    mallopt(M_ARENA_MAX, 1);
    // One frame's few draws: optimising the shaders took longer than they
    // ran, and 2 MB at the peak.
    MoGLPlatform::PreferQuickShaderBuilds();
    MoToolConsolePresenter presenter;
    MoToolRenderSource source(args[0], args[1], "render");
    MoAnime* anime = source.anime;
    if (!anime) return 1;
    MoToolPhase("project");
    // The exporter sizes its capture from the animation's own settings.
    const MoAnimationSettings& settings = anime->settings;
    const int width = settings.canvasSize.x, height = settings.canvasSize.y;
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        std::fprintf(stderr, "motool render: the canvas of %s is %dx%d\n", args[1].c_str(), width, height);
        return 1;
    }

    MoPreviewExporter exporter;
    exporter.transparentBackground = false;
    exporter.backgroundColor = MoRgba<float>(settings.bgColor.r / 255.0f, settings.bgColor.g / 255.0f,
                                             settings.bgColor.b / 255.0f, 1.0f);
    // A PNG is made from the frame's buffers a band at a time, the frame
    // never held whole beside them; the other formats take it whole.
    const bool banded = motool::imageEncoderFor(args[3]) == MoImageEncoderNamed(u".png");
    exporter.readBackOnEnd = !banded;
    exporter.withStencil = hasMasks(*source.project);
    std::vector<std::uint8_t> picture, file;
    bool drawn = false, encoded = false;
    MoToolOffscreenGL gl([&] {
        MoToolPhase("gl");
        // The pass has uploaded the textures before it draws: the one frame
        // needs no decoded pixel beside them.
        for (const auto& [name, map] : source.project->cellmaps_)
            if (map && map->texture) map->texture->dropPixels();
        MoAnimePlayer::instance()->change(anime);
        exporter.SetupCapture(anime);
        exporter.RenderFrame(static_cast<std::int32_t>(frame));
        if (banded) {
            drawn = exporter.hasFrame() && exporter.getBufferWidth() == width && exporter.getBufferHeight() == height;
            // Opaque: the file holds no alpha.
            if (drawn) encoded = encodeInBands(exporter, width, height, file);
        } else {
            // The pixels read back are the picture, made opaque as an
            // exported frame is: no copy of them is made.
            exporter.swapPixels(picture);
            drawn = picture.size() == std::size_t(width) * std::size_t(height) * 4;
            if (drawn)
                MoOffscreenCapture::filePixels(picture.data(), false, true, std::size_t(width) * std::size_t(height),
                                               picture.data());
        }
        exporter.ReleaseBuffers();
        MoToolPhase("frame");
    });
    if (!gl.ok()) {
        std::fprintf(stderr, "motool render: no off-screen OpenGL\n");
        return 1;
    }
    gl.pass();
    gl.finish(source);
    MoToolPhase("release");

    if (!drawn) {
        std::fprintf(stderr, "motool render: nothing was drawn\n");
        return 1;
    }
    errno = 0;
    const bool written = banded ? encoded && MoWriteWholeFile(args[3], file.data(), file.size(), MoWriteTarget::userOutput)
                                : motool::writeImage(args[3], width, height, picture.data(), width * 4, false);
    if (!written) {
        std::fprintf(stderr, "motool render: cannot write %s%s\n", args[3].c_str(),
                     motool::writeFailure(args[3]).c_str());
        return 1;
    }
    MoToolPhase("png");
    return 0;
}

const MoToolCommand reg("render", "IN.mopj ANIME FRAME OUT",
                        "draw one frame of an animation (PACK/ANIME or a unique name) off screen into a picture "
                        "of the format OUT's name says (.png, .jpg, .jpeg, .bmp)",
                        &render);

} // namespace
