// The project record: its documents, cell-map, mesh and effect figures and
// a few settings, beside the animation-pack statistics.
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/stats/MoLogSender.h"
#include "app/stats/MoUsageRecords.h"

#include <algorithm>

namespace {

// The size of the map's image; 0 and 0 without a texture or an image in it.
void imageSize(const MoCellMap& map, int& width, int& height) {
    // Set first so that the early return below leaves both at 0.
    width = height = 0;
    if (!map.texture || !map.texture->bitmap) return;
    width = map.texture->getWidth();
    height = map.texture->getHeight();
}

}  // namespace

// Takes the project as non-const because the node lists are updated before they are read.
void makeMoeeInfoJson(MoStatsRecord& record, MoProject& project) {
    picojson::array effects;
    for (const auto& [path, effect] : project.effects_) {
        // An effect that is null or has no data still gets an entry, with 0 emitters, so the array
        // has as many entries as the project has effects.
        int emitters = 0;
        if (effect && effect->effectData) {
            effect->effectData->updateNodeList();
            for (const MoEffectNode* node : effect->effectData->getNodeList())
                if (node && node->GetType() == u"Emitter") ++emitters;
        }
        MoStatsRecord object;
        setStringInteger(object, "emitterCount", emitters);
        effects.push_back(picojson::value(object));
    }
    record["moee"] = picojson::value(effects);
}

// Makes two passes over the cell maps: one entry per map for moce, then the mesh figures over all
// maps together.
void makeMoceInfoJson(MoStatsRecord& record, const MoProject& project) {
    picojson::array maps;
    for (const auto& [path, map] : project.cellmaps_) {
        int width = 0, height = 0;
        if (map) imageSize(*map, width, height);
        MoStatsRecord object;
        setStringInteger(object, "imageW", width);
        setStringInteger(object, "imageH", height);
        // A null map is reported with zeros and not skipped, which keeps one entry per cell map.
        setStringInteger(object, "cellCount", map ? MoStatsCount(map->cellList.size()) : 0);
        maps.push_back(picojson::value(object));
    }
    record["moce"] = picojson::value(maps);

    // Meshes over the cell maps that have a texture.
    long long cells = 0, meshCells = 0;
    int mostMeshCells = 0, mostVertices = 0, mostInnerPoints = 0;
    for (const auto& [path, map] : project.cellmaps_) {
        // Maps without a texture stay out of both sides of the mesh ratio, though they have an
        // entry in moce above.
        if (!map || !map->texture) continue;
        cells += map->cellList.size();
        int mapMeshCells = 0;
        for (const MoCell* cell : map->cellList) {
            if (!cell || !cell->ismesh) continue;
            ++mapMeshCells;
            // The two maxima are independent and may come from different cells.
            mostVertices = std::max(mostVertices, MoStatsCount(cell->meshPointList.size()));
            mostInnerPoints = std::max(mostInnerPoints, MoStatsCount(cell->innerPoint.size()));
        }
        meshCells += mapMeshCells;
        mostMeshCells = std::max(mostMeshCells, mapMeshCells);
    }
    MoStatsRecord cellmap;
    // At least one mesh cell means at least one cell, so the division below never has a zero
    // divisor. Without mesh cells, cellmap is written as an empty object.
    if (meshCells > 0) {
        MoStatsRecord mesh;
        setStringInteger(mesh, "maxMeshCellCount", mostMeshCells);
        // A whole percentage, cut downwards: 3 mesh cells of 7 give 300 / 7 = 42, and 1 of 200
        // gives 0. The product is formed in long long before it is narrowed.
        setStringInteger(mesh, "meshCellRatio", std::int32_t(meshCells * 100 / cells));
        setStringInteger(mesh, "maxMeshVertexCount", mostVertices);
        setStringInteger(mesh, "maxMeshInnerPointCount", mostInnerPoints);
        cellmap["mesh"] = picojson::value(mesh);
    }
    record["cellmap"] = picojson::value(cellmap);
}

// Collects the whole project record. The three helpers each write their own top-level keys into
// it, and the counts and settings follow.
MoStatsRecord MoProjectRecord(MoProject& project) {
    MoStatsRecord record;
    makeMoeeInfoJson(record, project);
    makeMoceInfoJson(record, project);
    makeMoaeInfoJson(record, project);
    // These counts are the sizes of the project's maps and include null entries. The moae array
    // leaves null packs out, so it can be shorter than moaeCount.
    setStringInteger(record, "moaeCount", MoStatsCount(project.animepacks_.size()));
    setStringInteger(record, "moceCount", MoStatsCount(project.cellmaps_.size()));
    setStringInteger(record, "moeeCount", MoStatsCount(project.effects_.size()));
    const MoProjectSettings& settings = project.projectSettings();
    record["playerId"] = picojson::value(MoStatsKey(settings.player));
    // Written as the number 1 or 0, unlike the settings below, which go through setStringBoolean.
    setStringInteger(record, "strictVer4", settings.strictVer4 ? 1 : 0);
    MoStatsRecord pma;
    setStringBoolean(pma, u"convertImageToPMA", settings.convertImageToPMA);
    setStringBoolean(pma, u"blendImageAsPMA", settings.blendImageAsPMA);
    setStringBoolean(pma, u"unpremultiplyAlpha", settings.unpremultiplyAlpha);
    MoStatsRecord newAnimation;
    setStringInteger(newAnimation, "frameCount", project.animationSettings().frameCount);
    MoStatsRecord projectSettings;
    projectSettings["PMA"] = picojson::value(pma);
    // The three feature switches are asked of the project by name and not read from its settings.
    setStringBoolean(projectSettings, u"useEffect", project.supportsFeature(u"effect"));
    setStringBoolean(projectSettings, u"useMask", project.supportsFeature(u"mask"));
    setStringBoolean(projectSettings, u"useMesh", project.supportsFeature(u"mesh"));
    setStringBoolean(projectSettings, u"opacifyOutsideCanvasFrame", settings.opacifyOutsideCanvasFrame);
    projectSettings["newAnimation"] = picojson::value(newAnimation);
    record["settings"] = picojson::value(projectSettings);
    return record;
}

// Does nothing without a project. Otherwise the full record is built, and the effects' node lists
// updated, even if LogSendCore then drops it because sending is off.
void makeProjectInfoJson(MoProject* project) {
    if (!project) return;
    LogSendCore("project", MoProjectRecord(*project));
}
