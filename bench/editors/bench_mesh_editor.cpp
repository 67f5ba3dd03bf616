// The mesh editor's costs a user feels: the rebuild after each edit of a
// full outline (512 points, the limit) with 200 inner points, beside the
// raw triangulation of the same points (the floor: the builder adds its
// crossing check and the indexing by point); one canvas paint of that mesh
// at zoom 400 in the window (beside the same window repainting an empty
// canvas) and into a bitmap of the canvas's size (the target of the
// pictures, whose straight alpha the painter blends slowly; beside its bare
// background); and one step of the snapshot history (the state before and
// after an edit taken and recorded, without the rebuild measured above).

#include "app/editors/mesh/MoMeshEditorCore.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "app/model/MoCell.h"
#include "platform/poly2tri/poly2tri.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// A star-like outline of 512 points around (600, 600) and 200 inner points
// on rings inside it: a concave polygon, as a traced cell gives.
void meshPoints(std::vector<MoVector2>& outline, std::vector<MoVector2>& inner) {
    outline.clear();
    inner.clear();
    for (int i = 0; i < 512; ++i) {
        const double a = 2 * M_PI * i / 512, r = 500 + 40 * std::sin(a * 12);
        outline.emplace_back(float(600 + r * std::cos(a)), float(600 + r * std::sin(a)));
    }
    for (int ring = 1; ring <= 5; ++ring)
        for (int i = 0; i < 40; ++i) {
            const double a = 2 * M_PI * (i + 0.5 * ring) / 40, r = 80.0 * ring;
            inner.emplace_back(float(600 + r * std::cos(a)), float(600 + r * std::sin(a)));
        }
}

void BM_BuilderMake512(benchmark::State& state) {
    TestTriBuilder builder;
    meshPoints(builder.outerPoints, builder.innerPoints);
    for (auto _ : state) {
        builder.meshType = 1;
        if (!builder.make()) state.SkipWithError("the mesh did not build");
        benchmark::DoNotOptimize(builder.triangles.data());
    }
    state.counters["triangles"] = double(builder.triangles.size());
}
BENCHMARK(BM_BuilderMake512)->Unit(benchmark::kMillisecond);

void BM_RawTriangulation512(benchmark::State& state) {
    std::vector<MoVector2> outline, inner;
    meshPoints(outline, inner);
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<p2t::Point>> points;
        std::vector<p2t::Point*> polyline;
        for (const MoVector2& p : outline) {
            points.push_back(std::make_unique<p2t::Point>(p.x, p.y));
            polyline.push_back(points.back().get());
        }
        p2t::CDT cdt(polyline);
        for (const MoVector2& p : inner) {
            points.push_back(std::make_unique<p2t::Point>(p.x, p.y));
            cdt.AddPoint(points.back().get());
        }
        cdt.Triangulate();
        count = cdt.GetTriangles().size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["triangles"] = double(count);
}
BENCHMARK(BM_RawTriangulation512)->Unit(benchmark::kMillisecond);

// The window's controls as the editor sees them in Manual mode.
class QuietControls final : public MoMeshEditorControls {
public:
    bool isChecked(MoMeshEditorMode mode) const override { return mode == MoMeshEditorMode::Manual; }
    void setChecked(MoMeshEditorMode, bool) override {}
    int meshTypeIndex() const override { return 0; }
    bool isInsertMethod() const override { return true; }
    double boxValue(MoMeshEditorBox) const override { return 5; }
    void setBoxValue(MoMeshEditorBox, double) override {}
    void normaliseRepeatInterval() override {}
    void imageUpdated() override {}
    void repaintCanvas() override {}
    void updateControl() override {}
    void setCanvasCursor(TCursor) override {}
    void setCanvasPressed(bool) override {}
    void focusBackground() override {}
    bool isSpaceDown() const override { return false; }
};

void environmentReady() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!Application->Initialized()) Application->Initialize();
}

struct Editor {
    MoCell cell;
    QuietControls controls;
    MoMeshEditorCore core{controls};
    Editor() {
        environmentReady();
        cell.size = MoIntPoint(1200, 1200);
        core.open(&cell);
        core.prepareShow();
        meshPoints(core.editBuilder->outerPoints, core.editBuilder->innerPoints);
        core.editBuilder->make();
        core.m_selectedOuterPoints = {0, 1, 2, 3};
        core.m_selectedInnerPoints = {0, 1};
    }
};

void BM_CanvasPaint512Zoom400(benchmark::State& state) {
    Editor editor;
    MoMeshEditorCore::m_zoomRate = 400;
    editor.core.applyZoomRate();
    // The canvas of the designed window: 687 x 620 points, two per control unit.
    TBitmap bitmap(687, 620);
    TCanvas* canvas = MoBitmapCanvas(bitmap);
    for (auto _ : state) {
        canvas->BeginScene();
        {
            TCanvasStateScope scope(canvas);
            canvas->MultiplyMatrix(TMatrix::CreateScaling(2, 2));
            editor.core.paint(canvas, TRectF(0, 0, 343.5f, 310));
        }
        canvas->EndScene();
    }
    state.counters["triangles"] = double(editor.core.editBuilder->triangles.size());
}
BENCHMARK(BM_CanvasPaint512Zoom400)->Unit(benchmark::kMillisecond);

// The same paint in the window: the canvas control repainted on screen
// (the offscreen platform's backing store) with the events it takes.
struct Window {
    MoCell cell;
    TMeshEditor* editor = nullptr;
    explicit Window(bool open) {
        environmentReady();
        editor = new TMeshEditor(nullptr);
        editor->SetBounds(0, 0, 995, 682);
        cell.size = MoIntPoint(1200, 1200);
        if (open) {
            editor->core.open(&cell);
            meshPoints(editor->core.editBuilder->outerPoints, editor->core.editBuilder->innerPoints);
            editor->core.editBuilder->make();
        }
        editor->Show();
        MoUiTest::ProcessEvents(50);
        editor->core.m_selectedOuterPoints = {0, 1, 2, 3};
    }
    ~Window() { delete editor; }
};

void BM_WindowCanvasPaint512Zoom400(benchmark::State& state) {
    MoMeshEditorCore::m_zoomRate = 400;
    Window window(true);
    window.editor->applyZoomRate();
    for (auto _ : state) {
        window.editor->Image1->Repaint();
        MoUiTest::ProcessEvents();
    }
    state.counters["triangles"] = double(window.editor->core.editBuilder->triangles.size());
}
BENCHMARK(BM_WindowCanvasPaint512Zoom400)->Unit(benchmark::kMillisecond);

// Its floor: the same window repainting its canvas with nothing open.
void BM_WindowCanvasFloor(benchmark::State& state) {
    Window window(false);
    for (auto _ : state) {
        window.editor->Image1->Repaint();
        MoUiTest::ProcessEvents();
    }
}
BENCHMARK(BM_WindowCanvasFloor)->Unit(benchmark::kMillisecond);

// The floor of that paint: the same canvas's scene with only the background
// filled (what the canvas costs whatever it shows).
void BM_CanvasFloor(benchmark::State& state) {
    environmentReady();
    TBitmap bitmap(687, 620);
    TCanvas* canvas = MoBitmapCanvas(bitmap);
    for (auto _ : state) {
        canvas->BeginScene();
        canvas->Fill()->SetColor(0xFF000080);
        canvas->FillRect(TRectF(0, 0, 687, 620), 1.0f);
        canvas->EndScene();
    }
}
BENCHMARK(BM_CanvasFloor)->Unit(benchmark::kMillisecond);

void BM_SnapshotStep512(benchmark::State& state) {
    Editor editor;
    MoMeshEditorCore& core = editor.core;
    for (auto _ : state) {
        core.save();
        core.editBuilder->outerPoints[0].x += 0.25f;
        core.getUndoData(&core.afterSnapshot);
        if (!(core.beforeSnapshot == core.afterSnapshot)) core.addUndoBuffer({core.beforeSnapshot, core.afterSnapshot});
        // The history keeps one step: the measure is one step, not a growing list.
        if (core.undoSteps.size() > 1) {
            core.undoSteps.erase(core.undoSteps.begin());
            --core.undoPosition;
        }
    }
}
BENCHMARK(BM_SnapshotStep512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
