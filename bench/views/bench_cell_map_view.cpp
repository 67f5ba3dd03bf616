// The cell-map view painting a 2048 x 2048 map of 1000 cells at zoom 1 and 4
// with its grid and the current cell's frame, beside the floor of drawing
// the same bitmap once with TCanvas::DrawBitmap; and one pointer step of a
// snapped frame drag.

#include "app/editing/MoController.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// One project, map and view for all benchmarks here. Zoom and snap settings persist between them,
// so each benchmark sets the zoom it depends on.
struct Environment {
    MoOptions options;
    MoProject* project = nullptr;
    MoCellMap* map = nullptr;
    TSourceObjectFloating* view = nullptr;
    Environment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        project = new MoProject();
        gController.project = project;
        // The texture is loaded by path, so the sheet is first written to a temporary file; the
        // fixed name means each run overwrites the last one's.
        const std::filesystem::path sheetPath = std::filesystem::temp_directory_path() / "bench_cell_map_view.png";
        TBitmap sheet(2048, 2048);
        sheet.Clear(0xFF507090u);
        MoBitmapFiles::SaveToFile(sheet, UnicodeString(sheetPath.string()));
        auto* image = new MoCellMapTexture();
        image->path = UnicodeString(sheetPath.string());
        project->addImage(image);
        {
            // The braces end this object's life right after the load, so it covers no other image
            // work.
            MoBgImage::LoadOptionSetObject pictureOnly(1);
            image->load();
        }
        map = new MoCellMap();
        map->path = u"big.moce";
        project->addCellMap(map);
        // Comes after the load, so the map is given a texture whose picture is already there.
        map->setTexture(image, {}, true);
        for (int i = 0; i < 1000; ++i) {
            auto* cell = new MoCell();
            cell->name = UnicodeString(u"cell") + UnicodeString(std::to_string(i));
            // 32 cells of 64 pixels fill the 2048 pixel width. Cell 40 lands at (512, 64); cell
            // 999 at (448, 1984), which still fits the sheet's height.
            cell->pos = {(i % 32) * 64, (i / 32) * 64};
            cell->size = {64, 64};
            map->addCell(cell, nullptr);
        }
        project->currentCellMap_ = map;
        project->currentCell_ = map->cellList[40];
        view = new TSourceObjectFloating(nullptr);
        view->SetBounds(0, 0, 800, 800);
        view->Show();
        view->Rebuild(map);
        view->SetCurrentCell(project->currentCell_);
        MoUiTest::ProcessEvents(5);
    }
};

Environment& environment() {
    static Environment e;
    return e;
}

void BM_CellMapViewRepaint(benchmark::State& state) {
    Environment& env = environment();
    // The argument is an index into the view's zoom steps, not a factor: 7 and 11 are the zooms 1
    // and 4 named above.
    env.view->SetZoomIndex(static_cast<unsigned>(state.range(0)));
    // Made once outside the loop, so that only painting is timed, not the allocation of the
    // target.
    TBitmap target(800, 800);
    for (auto _ : state) {
        TCanvas* canvas = MoBitmapCanvas(target);
        canvas->BeginScene();
        // Paints straight into the bitmap's canvas, so no event loop or window update enters the
        // time.
        env.view->PaintTo(canvas);
        canvas->EndScene();
    }
    state.counters["gridLines"] = static_cast<double>(env.view->GridLines().size());
}
BENCHMARK(BM_CellMapViewRepaint)->Arg(7)->Arg(11)->Unit(benchmark::kMillisecond);

// The floor: the map's bitmap drawn once into a target of the view's size.
void BM_DrawBitmapFloor(benchmark::State& state) {
    Environment& env = environment();
    const TBitmap* bitmap = env.map->texture->bitmap;
    TBitmap target(800, 800);
    for (auto _ : state) {
        TCanvas* canvas = MoBitmapCanvas(target);
        canvas->BeginScene();
        // Source and destination are both 2048 x 2048, so nothing is scaled; only the top left 800
        // x 800 falls inside the target.
        canvas->DrawBitmap(bitmap, bitmap->BoundsF(), TRectF(0, 0, 2048, 2048), 1.0f, true);
        canvas->EndScene();
    }
}
BENCHMARK(BM_DrawBitmapFloor)->Unit(benchmark::kMillisecond);

// One pointer step of a snapped drag of the current cell's frame.
void BM_SnappedDragStep(benchmark::State& state) {
    Environment& env = environment();
    env.options.cellMapViewSettings.snapToGrid = true;
    env.view->SetZoomIndex(7);
    TSourceObjectFloating* view = env.view;
    // Read after the zoom is set, because the press point is built from it. The cell's position is
    // added unscaled, which holds only at zoom 1.
    const TPointF o = view->imageOrigin();
    const MoCell* cell = env.project->currentCell_;
    // 30 pixels into a 64 pixel cell is close to its middle, so the press lands well away from the
    // frame's edges.
    const TPointF inside(o.X + static_cast<float>(cell->pos.x + 30), o.Y + static_cast<float>(cell->pos.y + 30));
    // One press before the loop begins the drag; the iterations then time pointer moves alone.
    view->ScrollBoxMouseDown(view->ScrollBox, mbLeft, {}, inside.X, inside.Y);
    float dx = 0;
    for (auto _ : state) {
        // Offsets count from the press point and do not add up: dx goes 7, 14 up to 105, then back
        // to 0, so the drag stays within a small area however many iterations run.
        dx = dx > 100 ? 0 : dx + 7;
        view->ScrollBoxMouseMove(view->ScrollBox, {}, inside.X + dx, inside.Y + dx / 2);
    }
}
BENCHMARK(BM_SnappedDragStep)->Unit(benchmark::kMicrosecond);

} // namespace

// The application is started by the Environment constructor, on the first call of environment(),
// not by this main.
BENCHMARK_MAIN();
