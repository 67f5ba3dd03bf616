// The curve editor's Image1Paint of a 1000-key bezier POSX track over
// 10,000 frames with POSY and POSZ overlaid (1000 linear keys each), in a
// graph panel of 800 x 500: fitted to all keys (every segment sampled once
// per frame is on screen) and at the default zoom of 10 pixels a frame in
// the middle of the track. Beside the floor: the same curve segments and key
// marks drawn with TCanvas::DrawLine and DrawBitmap alone. The paint holds
// the GL lock the render thread waits on.

#include "bench/editors/CurveBenchScene.h"

#include <benchmark/benchmark.h>

namespace {

using mo_bench::CurveBench;
using mo_bench::kFrames;
CurveBench& bench() { return mo_bench::curveBench(); }

// The visible frames' points of every track, one per frame as the editor
// samples them, and a mark per visible key.
struct Primitives {
    std::vector<std::vector<TPointF>> polylines;
    std::vector<TPointF> marks;
};

Primitives primitivesOf(CurveBench& b) {
    MoCurveEditorCore& core = *b.core;
    Primitives out;
    const float zeroY = float((core.m_MaxValue + core.m_ValueMargin) * core.m_ValueZoom);
    const float left = float(core.m_LeftMargin);
    const int first = std::max(0, int(std::floor((b.view.viewport.X) / core.m_FrameZoom)) - 1);
    const int last = std::min(kFrames - 1, int(std::ceil((b.view.viewport.X + 800) / core.m_FrameZoom)) + 1);
    for (const auto& entry : b.track->partAnime->attrKeyListDic_) {
        std::vector<TPointF>& line = out.polylines.emplace_back();
        for (int frame = first; frame <= last; ++frame) {
            float value = 0;
            entry.second->value(frame, &value);
            line.emplace_back(std::ceil(left + float(frame) * core.m_FrameZoom + 0.5f),
                              std::ceil(zeroY - value * core.m_ValueZoom + 0.5f));
        }
        for (const auto& [frame, key] : entry.second->keyframeDic_)
            if (frame >= first && frame <= last)
                out.marks.emplace_back(std::ceil(left + float(frame) * core.m_FrameZoom + 0.5f),
                                       std::ceil(zeroY - key->value->get<float>() * core.m_ValueZoom + 0.5f));
    }
    return out;
}

void drawFloor(CurveBench& b, const Primitives& p) {
    TCanvas* canvas = MoBitmapCanvas(b.target);
    canvas->BeginScene();
    canvas->SetMatrix(TMatrix::CreateTranslation(-b.view.viewport.X, -b.view.viewport.Y));
    TStrokeBrush pen(TBrushKind::Solid, 0xFFFF0000);
    pen.SetThickness(2);
    const TBitmap* marker = MoCurveEditorCore::markers().key.get();
    for (const auto& line : p.polylines)
        for (std::size_t i = 1; i < line.size(); ++i) canvas->DrawLine(line[i - 1], line[i], 1.0f, &pen);
    for (const TPointF& m : p.marks)
        canvas->DrawBitmap(marker, marker->BoundsF(),
                           TRectF(m.X - 5, m.Y - 5, m.X + 5, m.Y + 5), 1.0f, false);
    canvas->EndScene();
}

void BM_PaintFittedToAllKeys(benchmark::State& state) {
    CurveBench& b = bench();
    b.fitAll();
    for (auto _ : state) b.paint();
    state.counters["frameZoom"] = b.core->m_FrameZoom;
}
BENCHMARK(BM_PaintFittedToAllKeys)->Unit(benchmark::kMillisecond);

void BM_FloorFittedToAllKeys(benchmark::State& state) {
    CurveBench& b = bench();
    b.fitAll();
    const Primitives p = primitivesOf(b);
    for (auto _ : state) drawFloor(b, p);
    state.counters["lines"] = double(p.polylines.size() * (p.polylines.empty() ? 0 : p.polylines[0].size()));
}
BENCHMARK(BM_FloorFittedToAllKeys)->Unit(benchmark::kMillisecond);

void BM_PaintZoomedIn(benchmark::State& state) {
    CurveBench& b = bench();
    b.zoomedIn();
    for (auto _ : state) b.paint();
}
BENCHMARK(BM_PaintZoomedIn)->Unit(benchmark::kMillisecond);

void BM_FloorZoomedIn(benchmark::State& state) {
    CurveBench& b = bench();
    b.zoomedIn();
    const Primitives p = primitivesOf(b);
    for (auto _ : state) drawFloor(b, p);
}
BENCHMARK(BM_FloorZoomedIn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
