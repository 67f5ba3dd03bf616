/*
 * Writes a synthetic project to disk and opens it for the benchmarks. The first call of
 * generated() constructs a single Generated, whose constructor writes the cell maps from text, the
 * packs through the document model, and last the project file that lists both. openProject()
 * obtains the project path from that same instance, so it triggers the writing itself if nothing
 * has done so before; a caller that times opens has to call generated() beforehand. The files stay
 * in place until static destruction.
 */
#pragma once
// The generated project of the benchmarks: 20 cell maps of 200 cells and 20
// animation packs of 50 parts and 20 animations, written once per process
// into a temporary folder and removed at exit (MO_BENCH_PROJECT_DIR names a
// folder that keeps it instead, for comparing reads of it). Cell-map images
// are left out: the maps load with placeholder images.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace mo_bench {

namespace fs = std::filesystem;

constexpr int kCellMaps = 20;
constexpr int kCells = 200;
constexpr int kPacks = 20;
constexpr int kParts = 50;
constexpr int kAnimes = 20;

inline const char* kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";

inline std::string cellMapText(int m) {
    std::string s = kHeader;
    s += "<MotiloomCellMap version=\"2.00.00\" edition=\"Professional\" editorVersion=\"6.5.0\">\n\t<name>map" +
         std::to_string(m) + "</name>\n\t<exportPath></exportPath>\n\t<generator>Motiloom</generator>\n"
         "\t<packed>0</packed>\n\t<imagePath>map" + std::to_string(m) + ".png</imagePath>\n"
         "\t<pixelSize>2048 2048</pixelSize>\n\t<cells>\n";
    for (int c = 0; c < kCells; ++c) {
        // Cells lie on a grid of 20 per row with a pitch of 100: cell 199 gets the position 1900
        // 900, and its 96 by 96 area ends inside the 2048 page. From cell 400 on, a row would
        // start at 2000 and run past the page's edge.
        s += "\t\t<cell>\n\t\t\t<name>cell" + std::to_string(c) + "</name>\n\t\t\t<pos>" + std::to_string(c % 20 * 100) +
             " " + std::to_string(c / 20 * 100) + "</pos>\n\t\t\t<size>96 96</size>\n\t\t\t<pivot>0.25 -0.5</pivot>\n"
             "\t\t\t<rotated>0</rotated>\n\t\t\t<orgImageName></orgImageName>\n\t\t\t<posStable>0</posStable>\n"
             "\t\t\t<ismesh>0</ismesh>\n\t\t\t<divtype>unknown</divtype>\n\t\t\t<innerPoint />\n\t\t\t<outerPoint />\n"
             "\t\t\t<meshPointList />\n\t\t\t<meshTriList />\n\t\t</cell>\n";
    }
    return s + "\t</cells>\n</MotiloomCellMap>\n";
}

// A chain of parts and animations with three keys per part inside the
// animations' frames (a key past the frame count would be dropped, with a
// warning logged, at every open), written by the pack's own writer so that
// the file has the document's exact shape.
inline void writePack(int p, const fs::path& file) {
    // Must stay in scope for the whole function, as every edit below happens while it lives.
    MoUndoRecordingGuard recordingOff;
    MoAnimePack pack;
    pack.name = UnicodeString("pack" + std::to_string(p));
    pack.path = UnicodeString(file.string());
    std::vector<MoPart*> parts;
    for (int i = 0; i < kParts; ++i) {
        auto* part = new MoPart();
        part->name = UnicodeString("part" + std::to_string(i));
        part->type = MoPartType::normal;
        // The last part added is passed as the parent, so part0 gets null, part1 gets part0, and
        // part49 ends up 49 levels deep.
        pack.model->addPart(parts.empty() ? nullptr : parts.back(), part, -1);
        parts.push_back(part);
    }
    for (int a = 0; a < kAnimes; ++a) {
        MoAnime* anime = pack.createAnime(UnicodeString("anime" + std::to_string(a)), true, false);
        for (MoPart* part : parts) {
            MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
            auto* track = new MoAttribute(MoAttributeKind::POSX, partAnime);
            // The dictionary key, the track's kind and the kind of each key's value below have to
            // agree; all three are POSX.
            partAnime->attrKeyListDic_[MoAttributeKind::POSX] = track;
            for (int k = 0; k < 3; ++k) {
                auto* key = new MoKeyframe();
                // The three keys fall on frames 0, 5 and 10 with the values 0, 3.5 and 7, which
                // makes 3000 keys per pack.
                key->time = k * 5;
                key->ipType = MoInterpolationType::linear;
                key->value = MoKeyValue::create(MoAttributeKind::POSX);
                key->value->set(static_cast<float>(k * 3.5));
                track->addKeyframe(key);
            }
        }
    }
    if (!pack.saveToFile(pack.path)) std::abort();
}

struct Generated {
    fs::path folder;
    fs::path projectFile;
    // Every document in the order written: 20 maps, 20 packs, then the project file, 41 paths in
    // all. The raw parse benchmark walks this list, so a file left out of it would skew the
    // comparison with an open.
    std::vector<std::string> files;

    bool kept = false;

    Generated() {
        const char* keep = std::getenv("MO_BENCH_PROJECT_DIR");
        // An empty variable counts as unset, so the temporary folder is used then.
        kept = keep && *keep;
        // The process id keeps benchmark processes that run at the same time out of each other's
        // folders.
        folder = kept ? fs::path(keep) : fs::temp_directory_path() / ("mo-bench-project-" + std::to_string(::getpid()));
        fs::create_directories(folder / "cellmaps");
        fs::create_directories(folder / "anime");
        std::string cellmaps, packs;
        for (int m = 0; m < kCellMaps; ++m) {
            const std::string name = "map" + std::to_string(m) + ".moce";
            write(folder / "cellmaps" / name, cellMapText(m));
            cellmaps += "\t\t<value>" + name + "</value>\n";
        }
        for (int p = 0; p < kPacks; ++p) {
            const std::string name = "pack" + std::to_string(p) + ".moae";
            writePack(p, folder / "anime" / name);
            // writePack() does not record its file, unlike write(), so the path is added here.
            files.push_back((folder / "anime" / name).string());
            packs += "\t\t<value>" + name + "</value>\n";
        }
        projectFile = folder / "bench.mopj";
        // Written after both loops, since only then are the name lists complete. They hold bare
        // file names, which belong to the two base directories named in the settings.
        write(projectFile, std::string(kHeader) +
                               "<MotiloomProject version=\"2.00.02\">\n\t<name>bench</name>\n\t<settings>\n"
                               "\t\t<animeBaseDirectory>anime</animeBaseDirectory>\n"
                               "\t\t<cellMapBaseDirectory>cellmaps</cellMapBaseDirectory>\n\t</settings>\n"
                               "\t<animeSettings />\n\t<texPackSettings />\n\t<cellmapNames>\n" +
                               cellmaps + "\t</cellmapNames>\n\t<animepackNames>\n" + packs +
                               "\t</animepackNames>\n</MotiloomProject>\n");
        MoPath::createDirectory(getProductDataFolder(false));
    }
    ~Generated() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing, which in a
        // destructor would end the process.
        if (!kept) fs::remove_all(folder, ignored);
    }
    void write(const fs::path& path, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is listed.
        std::ofstream(path, std::ios::binary) << text;
        files.push_back(path.string());
    }
};

inline Generated& generated() {
    static Generated g;
    return g;
}

// The generated project opened as the program opens it.
inline std::unique_ptr<MoProject> openProject() {
    auto project = std::make_unique<MoProject>(UnicodeString(generated().projectFile.string()));
    gController.project = project.get();
    project->loadFromFile();
    // The controller only borrows the project. Clearing the pointer before the caller takes
    // ownership keeps it from dangling once the caller destroys the project.
    gController.project = nullptr;
    return project;
}

} // namespace mo_bench
