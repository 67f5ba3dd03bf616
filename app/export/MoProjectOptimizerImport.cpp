/*
 * Packs the cells a project uses into new sheet images and writes the changed cell maps,
 * animations, effects and sequence packs below the project's directory. One run object gathers and
 * sorts the cell records, then either merges all cell maps into shared sheets or repacks each map
 * by itself, and finally saves the effects and sequence packs. The record map links old names to
 * new places through all these steps, so it is emptied only at the end. A file that fails does not
 * stop the run; it clears a flag that becomes the result. The project object itself is altered,
 * even when the run fails.
 */
#include "app/export/MoProjectOptimizerImport.h"

#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/export/MoProjectOptimizerCells.h"
#include "app/export/MoProjectOptimizerSheets.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/rtl/SysUtils.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Existing links resolved, the rest taken as written.
fs::path resolved(const UnicodeString& path) {
    // An output file need not exist yet, hence the weak form below. When the file system reports
    // an error, the path cleaned up as text stands in, so callers still get something to compare.
    const fs::path plain = fs::path(MoPath::normalizeSeparators(path).ToUtf8()).lexically_normal();
    std::error_code error;
    const fs::path real = fs::weakly_canonical(plain, error);
    return error ? plain : real;
}

// Cell "eye" of map "face" becomes "eye[face]", which keeps cells of the same name apart on a
// shared sheet. Copies, animation keys and effects must all build the name here, or the lookups
// miss.
UnicodeString combinedName(const UnicodeString& cellName, const UnicodeString& cellMapName) {
    return cellName + u"[" + cellMapName + u"]";
}

// Takes a copy of the pointers, because the loops over it add to and remove from the registry they
// came from.
template <typename Document, typename Registry>
std::vector<Document*> documentsOf(const Registry& registry) {
    std::vector<Document*> documents;
    for (const auto& [registeredPath, document] : registry) documents.push_back(document);
    return documents;
}

class OptimizerRun {
public:
    // Project and option are held by reference and must outlive the run. The output folder is
    // resolved once, in the same way as the paths later compared with it.
    OptimizerRun(MoProject& project, const MoProjectOptimizer::Option& option)
        : project_(project), option_(option), packing_{option, 0, project.name},
          outputFolder_(resolved(project.projectDirectory)) {}

    bool run();

private:
    // The absolute path of an output file, or empty (logged, the run failing)
    // when it would lie outside the output project's folder.
    UnicodeString target(const UnicodeString& path);
    bool isBelowOutput(const UnicodeString& path) const;
    UnicodeString baseFolder(MoBaseDirType kind) const { return project_.getBaseDirectory(kind); }
    void save(MoDocumentBase& document, MoBaseDirType kind);
    void writeImage(const UnicodeString& path, int width, int height, const std::vector<CellInfo*>& records, int sheet);
    void createFolders();
    void combinedRun(const std::vector<CellInfo*>& records);
    void perMapRun();
    void rewriteEffects();
    // The image path of a map not yet written in this run: its own, or one
    // named after the map beside it.
    UnicodeString freeImagePath(const MoCellMap& cellMap);
    // The cells without a record leave the map; the others move to their
    // new places.
    void placeCells(MoCellMap& cellMap, CellMapInfo& info);
    void end();

    MoProject& project_;
    const MoProjectOptimizer::Option& option_;
    MoOptimizerPacking packing_;
    fs::path outputFolder_;
    // The gathered cells by cell-map name. After the first step of a combined run, a null entry
    // marks a map that nothing uses.
    CellMapInfoMap map_;
    // Goes from true to false at the first failure and never back.
    bool ok_ = true;
    // The largest width and height among the images written so far, not necessarily of the same
    // image; end() derives the load limits from them.
    int widest_ = 0, tallest_ = 0;
    // Resolved paths, so that two spellings of one file compare equal.
    std::set<fs::path> writtenImages_;
    // The index is a record's sheetIndex. An entry becomes null when the project did not take the
    // map, so the positions of the others hold.
    std::vector<MoCellMap*> newMaps_;   // by sheet, during a combined run
    std::vector<MoCellMap*> unused_;    // removed at the end of a per-map run
};

bool OptimizerRun::isBelowOutput(const UnicodeString& path) const {
    if (!MoPath::isAbsolute(path)) return false;
    // With the output in /out/p, /out/p/img/a.png gives "img/a.png" and is accepted, while
    // /out/q/a.png gives "../q/a.png" and is not. Comparing whole path parts keeps /out/p2 from
    // passing as part of /out/p. The folder itself gives "." and is refused as well.
    const fs::path relative = resolved(path).lexically_relative(outputFolder_);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

UnicodeString OptimizerRun::target(const UnicodeString& path) {
    // Returns the resolved path, so the file is written to the very place that was checked.
    if (isBelowOutput(path)) return UnicodeString(resolved(path).string());
    MoLogId_(MoLogLevel::error, u"ProjectOptimizeErrorOutsideOutput", {project_.name, MoPath::toMessagePath(path)});
    ok_ = false;
    return UnicodeString();
}

void OptimizerRun::save(MoDocumentBase& document, MoBaseDirType kind) {
    // A stored path may be relative to the base folder of its kind, or lead outside the output;
    // target settles the latter and has already logged it when the result is empty.
    const UnicodeString file = target(project_.resolveResourcePath(document.path, kind));
    if (file.IsEmpty()) return;
    const UnicodeString folder = MoPath::getDirectory(file);
    if (!MoPath::createDirectory(folder) || !document.saveToFile(file, MoDocumentBase::defaultIoOptions, true))
        ok_ = false;
}

void OptimizerRun::writeImage(const UnicodeString& path, int width, int height, const std::vector<CellInfo*>& records,
                              int sheet) {
    const UnicodeString file = target(path);
    if (file.IsEmpty()) return;
    // Needs the cells still at their source positions, so it must come before placeCells.
    std::unique_ptr<TBitmap> image = MakeSheetImage(width, height, records, sheet);
    if (!image || !MoPath::createDirectory(MoPath::getDirectory(file)) || !SavePng(file, *image)) {
        ok_ = false;
        return;
    }
    // Reached only once the file is saved: a failed image neither reserves its path nor counts
    // towards the load limits.
    writtenImages_.insert(resolved(file));
    widest_ = std::max(widest_, width);
    tallest_ = std::max(tallest_, height);
}

// Only folders below the output's: a base folder elsewhere gets none of
// the run's files either.
void OptimizerRun::createFolders() {
    for (MoBaseDirType kind :
         {MoBaseDirType::animation, MoBaseDirType::cellMap, MoBaseDirType::image, MoBaseDirType::effect}) {
        const UnicodeString folder = baseFolder(kind);
        // The result is not needed here: save and writeImage make the folder of each file again
        // and record a failure then.
        if (isBelowOutput(folder)) MoPath::createDirectory(folder);
    }
}

void OptimizerRun::placeCells(MoCellMap& cellMap, CellMapInfo& info) {
    // A copy of the list, since removeCell changes the original during the loop.
    const std::vector<MoCell*> cells = cellMap.cellList;
    for (MoCell* cell : cells) {
        const auto record = info.cells.find(cell->name);
        if (record == info.cells.end()) {
            cellMap.removeCell(cell);
            delete cell;
            continue;
        }
        // Overwrites the source position, and the records keep no copy of it. From here on the old
        // image can no longer be cut by these cells.
        cell->pos.x = record->second->newX;
        cell->pos.y = record->second->newY;
    }
}

void OptimizerRun::combinedRun(const std::vector<CellInfo*>& records) {
    // Every cell map gets an entry; those nothing uses leave the project.
    for (MoCellMap* cellMap : documentsOf<MoCellMap>(project_.cellmaps_)) {
        // The index operator adds a null entry for a name not yet present, which is how unused
        // maps are marked for the later steps.
        const std::unique_ptr<CellMapInfo>& info = map_[cellMap->name];
        if (!info) project_.removeResource(cellMap, true, true);
    }

    int opened = 0;
    std::vector<SheetInfo> sheets = PackCombined(packing_, map_, records, opened);
    const UnicodeString imageFolder = baseFolder(MoBaseDirType::image);
    const UnicodeString cellMapFolder = baseFolder(MoBaseDirType::cellMap);
    // Each sheet adds exactly one map, even when its image could not be written, because records
    // find their map by sheet number. A project "hero" with two sheets gets "hero_0" and "hero_1".
    for (int s = 0; s < opened; ++s) {
        int width = 0, height = 0;
        SheetImageSize(sheets[s], option_, width, height);
        const UnicodeString mapName = project_.name + u"_" + IntToStr(s);
        const UnicodeString imageFile = MoPath::combine(imageFolder, mapName + u"." + MoBgImage::defaultExtension());
        writeImage(imageFile, width, height, records, s);

        // Owned by this run until the project takes it below; until then a walk over the project's
        // cell maps sees only the old ones.
        auto* cellMap = new MoCellMap();
        cellMap->name = mapName;
        const UnicodeString mapFile = MoPath::combine(cellMapFolder, mapName + u"." + MoCellMap::defaultExtension());
        cellMap->path = project_.makeRelativePath(mapFile, MoBaseDirType::cellMap);
        cellMap->imagePath = project_.makeRelativePath(imageFile, MoBaseDirType::image);
        cellMap->pixelSize = MoIntPoint{width, height};
        newMaps_.push_back(cellMap);
    }

    std::vector<MoCellMap*> sources;
    for (MoCellMap* cellMap : documentsOf<MoCellMap>(project_.cellmaps_)) {
        CellMapInfo* info = map_[cellMap->name].get();
        if (!info) continue;
        // Run before the copying, so that each copy takes over the new position. It also drops the
        // cells without a record, so the lookup by name below cannot miss.
        placeCells(*cellMap, *info);
        bool copied = false;
        for (MoCell* cell : cellMap->cellList) {
            const CellInfo& record = *info->cells.at(cell->name);
            // Not placed on a sheet: there is no map to copy it to, and -1 must not be used as an
            // index.
            if (record.sheetIndex < 0) continue;
            MoCellMap* target = newMaps_[static_cast<std::size_t>(record.sheetIndex)];
            auto moved = std::make_unique<MoCell>();
            moved->copyFrom(*cell);
            moved->tags = cell->tags;
            moved->name = combinedName(cell->name, cellMap->name);
            target->addCell(moved.get(), nullptr);
            // The map's pointer in the cell shows whether addCell took it. Only then is ownership
            // given up; otherwise the copy is freed here.
            if (moved->cellMap == target) moved.release();
            copied = true;
        }
        // Only noted for now: the animation keys still refer to the old cells, which are needed to
        // find their copies.
        if (copied) sources.push_back(cellMap);
    }

    // Every CELL key of a placed cell names its copy.
    for (MoAnimePack* pack : documentsOf<MoAnimePack>(project_.animepacks_)) {
        for (const auto& [animeName, anime] : pack->animes_) {
            for (const auto& [part, partAnime] : anime->animes) {
                MoAttribute* track = partAnime->getAttribute(MoAttributeKind::CELL);
                if (!track) continue;
                std::vector<MoKeyframe*> keys;
                // Collected first, because keys are taken out of the track and put back while they
                // are being handled.
                for (const auto& [time, key] : track->keyframeDic_) keys.push_back(key);
                for (MoKeyframe* key : keys) {
                    MoKeyValue* value = key->value;
                    MoCell* cell = value && value->valueType == MoKeyValueType::cellRef
                                       ? static_cast<const MoKeyValue*>(value)->get<MoCellRef>().getCell()
                                       : nullptr;
                    if (!cell || !cell->cellMap) continue;
                    // Uses find rather than the index operator, so that looking up an unknown map
                    // adds no entry. A key whose cell has no record or no sheet keeps its old
                    // reference.
                    const auto info = map_.find(cell->cellMap->name);
                    if (info == map_.end() || !info->second) continue;
                    const auto record = info->second->cells.find(cell->name);
                    if (record == info->second->cells.end() || record->second->sheetIndex < 0) continue;
                    MoCellMap* target = newMaps_[static_cast<std::size_t>(record->second->sheetIndex)];
                    MoCell* copy = target->findCellByName(combinedName(cell->name, cell->cellMap->name));
                    if (!copy) continue;
                    // Out and in again, so that the cells count their users.
                    track->removeKeyframe(key->time, false);
                    // The value is changed while its key is out of the track, so that removal sees
                    // the old cell and adding sees the new one.
                    value->set(MoCellRef(copy));
                    track->addKeyframe(key);
                }
            }
        }
        // Saved even when no key changed, so that every animation pack gets its file in the
        // output.
        save(*pack, MoBaseDirType::animation);
    }

    // Possible only now that the keys of placed cells point at the copies. A map of which no cell
    // was placed stays in the project.
    for (MoCellMap* cellMap : sources) project_.removeResource(cellMap, true, true);
    for (MoCellMap*& cellMap : newMaps_) {
        project_.addCellMap(cellMap);
        // Looking the map up by its path tells whether the project took it. If another map holds
        // that path, this one is still owned here, so it is deleted and its slot set to null for
        // rewriteEffects to skip.
        if (project_.findCellMap(cellMap->path) != cellMap) {
            MoLogId_(MoLogLevel::error, u"WarningSameNameFileExists", {MoPath::toMessagePath(cellMap->path)});
            delete cellMap;
            cellMap = nullptr;
            ok_ = false;
            continue;
        }
        save(*cellMap, MoBaseDirType::cellMap);
    }
}

// The first map of a shared image keeps its path. If maps "a" and "b" both use "tex/base.png", "b"
// gets "tex/base_b.png", or "tex/base_b_1.png" if that is taken too. Only images written in this
// run count as taken, not files that merely exist on disk.
UnicodeString OptimizerRun::freeImagePath(const MoCellMap& cellMap) {
    const UnicodeString imageFolder = baseFolder(MoBaseDirType::image);
    const auto taken = [&](const UnicodeString& relative) {
        return writtenImages_.count(resolved(MoPath::combine(imageFolder, relative))) != 0;
    };
    if (!taken(cellMap.imagePath)) return cellMap.imagePath;
    const UnicodeString stem = MoPath::removeExtension(cellMap.imagePath) + u"_" + cellMap.name;
    const UnicodeString extension = MoPath::getExtension(cellMap.imagePath, true);
    UnicodeString candidate = stem + extension;
    for (int n = 1; taken(candidate); ++n) candidate = stem + u"_" + IntToStr(n) + extension;
    return candidate;
}

void OptimizerRun::perMapRun() {
    // Used cells stay in their own maps under their own names here, so the keys need no change and
    // the packs are saved as they are.
    for (MoAnimePack* pack : documentsOf<MoAnimePack>(project_.animepacks_)) save(*pack, MoBaseDirType::animation);
    const UnicodeString imageFolder = baseFolder(MoBaseDirType::image);
    for (MoCellMap* cellMap : documentsOf<MoCellMap>(project_.cellmaps_)) {
        const auto found = map_.find(cellMap->name);
        CellMapInfo* info = found == map_.end() ? nullptr : found->second.get();
        if (!info) {
            // Removed only in end(), after the effects and sequence packs have been saved.
            unused_.push_back(cellMap);
            continue;
        }
        const SheetInfo sheet = PackCellMap(packing_, map_, *info);
        int width = 0, height = 0;
        SheetImageSize(sheet, option_, width, height);
        // Two maps of one image each get an image of their own.
        cellMap->imagePath = freeImagePath(*cellMap);
        // Each map has a single sheet here, hence index 0. The image is drawn from the old
        // positions before placeCells moves the cells.
        writeImage(MoPath::combine(imageFolder, cellMap->imagePath), width, height, info->sorted, 0);
        cellMap->pixelSize = MoIntPoint{width, height};
        placeCells(*cellMap, *info);
        save(*cellMap, MoBaseDirType::cellMap);
    }
}

void OptimizerRun::rewriteEffects() {
    for (MoEffectFile* effect : documentsOf<MoEffectFile>(project_.effects_)) {
        // Only a combined run changes names. Without it, or for an effect without data, the file
        // is just saved.
        if (MoEffectModel* model = option_.combineCellMap ? effect->effectData : nullptr) {
            model->updateNodeList();
            for (MoEffectNode* node : model->getNodeList()) {
                MoEffectBehavior* behavior = node->getBehavior();
                if (!behavior || behavior->CellMapName.IsEmpty() || behavior->CellName.IsEmpty()) continue;
                // Kept before CellMapName is overwritten, because the new cell name is built from
                // the old map's name: "spark" of "fx" becomes "spark[fx]".
                const UnicodeString m = MoPath::getFilenameWithoutExtension(behavior->CellMapName);
                const auto info = map_.find(m);
                if (info == map_.end() || !info->second) continue;
                // Only names and sheet numbers are read from the records: the source maps have
                // left the project by now, so a record's cell pointer must not be followed.
                const auto record = info->second->cells.find(behavior->CellName);
                if (record == info->second->cells.end() || record->second->sheetIndex < 0) continue;
                const MoCellMap* target = newMaps_[static_cast<std::size_t>(record->second->sheetIndex)];
                // The project did not take this sheet's map; the emitter keeps its old names.
                if (!target) continue;
                behavior->CellMapName = target->path;
                behavior->CellName = combinedName(behavior->CellName, m);
            }
        }
        save(*effect, MoBaseDirType::effect);
    }
}

// Every way out of run passes through here. Clearing the map frees the records, so lists of them
// are useless afterwards.
void OptimizerRun::end() {
    for (MoCellMap* cellMap : unused_) project_.removeResource(cellMap, true, true);
    unused_.clear();
    ClearCellMapInfo(map_);
    MoProjectSettings& settings = project_.settings_;
    // Two steps only: a widest image of 4096 or less, or none written, gives 4096, and 5000 gives
    // 8192. Width and height are chosen separately.
    settings.maxLoadableImageWidth = widest_ <= 4096 ? 4096 : 8192;
    settings.maxLoadableImageHeight = tallest_ <= 4096 ? 4096 : 8192;
}

bool OptimizerRun::run() {
    // The run destroys cells: nothing may point at them any more.
    project_.setCurrentCellMap(nullptr);
    project_.setCurrentCell(nullptr);
    // Only the pointers are dropped. The behaviours keep the names of cell and map, and both the
    // gathering and the rewriting go by those.
    for (MoEffectFile* effect : documentsOf<MoEffectFile>(project_.effects_)) {
        if (!effect->effectData) continue;
        effect->effectData->updateNodeList();
        for (MoEffectNode* node : effect->effectData->getNodeList())
            if (MoEffectBehavior* behavior = node->getBehavior()) behavior->cell = nullptr;
    }

    // Must precede the packing, which is given the count. A cell too large for a sheet ends the
    // run here, before any file or folder is written.
    packing_.usedCells = GetAllCellInfo(map_, project_, option_);
    if (packing_.usedCells < 0) {
        ok_ = false;
        end();
        return ok_;
    }
    std::vector<CellInfo*> records;
    // The combined run needs one list over all maps; the other keeps a sorted list in each map's
    // entry and leaves this one empty.
    if (option_.combineCellMap) {
        int count = 0;
        records = CalcSortedCellInfoAllList(map_, count);
    } else {
        CalcSortedCellInfoList(map_);
    }
    if (!MoPath::exists(project_.projectDirectory, true) && !MoPath::createDirectory(project_.projectDirectory)) {
        ok_ = false;
        end();
        return ok_;
    }
    createFolders();

    if (option_.combineCellMap) combinedRun(records);
    else perMapRun();
    // Must follow the packing: it needs the sheet numbers and, in a combined run, the final list
    // of new maps with the refused ones set to null.
    rewriteEffects();
    for (MoSequencePack* pack : documentsOf<MoSequencePack>(project_.sequencepacks_))
        save(*pack, MoBaseDirType::animation);
    end();
    return ok_;
}

}  // namespace

// True only when no step failed. On false, some files may already be written and the project
// already changed, so the caller should not go on using it as if it were untouched.
bool ImportMOPJ(MoProject& project, const MoProjectOptimizer::Option& option) {
    OptimizerRun run(project, option);
    return run.run();
}
