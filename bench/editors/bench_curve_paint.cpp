// The curve editor's Image1Paint of a 1000-key bezier POSX track over
// 10,000 frames with POSY and POSZ overlaid (1000 linear keys each), in a
// graph panel of 800 x 500: fitted to all keys (every segment sampled once
// per frame is on screen) and at the default zoom of 10 pixels a frame in
// the middle of the track. Beside the floor: the same curve segments and key
// marks drawn with TCanvas::DrawLine and DrawBitmap alone. The paint holds
// the GL lock the render thread waits on.

#include "app/editors/curve/MoCurveEditorCore.h"
#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kFrames = 10000;
constexpr int kKeys = 1000;

class BenchView : public MoCurveEditorView {
public:
    TSizeF panel{800, 500};
    TPointF viewport;
    TSizeF image{640, 400};
    TSizeF graphPanelSize() const override { return panel; }
    TSizeF scrollBarThickness() const override { return TSizeF(12, 12); }
    TPointF viewportPosition() const override { return viewport; }
    void setViewportPosition(TPointF p) override { viewport = p; }
    TSizeF imageSize() const override { return image; }
    void setImageSize(TSizeF size) override { image = size; }
    void setScrollBarsShown(bool) override {}
    TRectF contentBounds() const override { return TRectF(0, 0, image.Width(), image.Height()); }
    bool windowActive() const override { return true; }
    bool graphPressed() const override { return false; }
    TPointF panelMousePoint() const override { return TPointF(400, 200); }
    TPointF screenMousePoint() const override { return TPointF(); }
    void setGraphCursor(TCursor) override {}
    void captureGraph(bool) override {}
    bool graphCaptured() const override { return false; }
    void refreshControls() override {}
    void invalidate() override {}
};

MoAttribute* addTrack(MoPartAnime* partAnime, MoAttributeKind kind, MoInterpolationType type, float phase) {
    auto* track = new MoAttribute(kind, partAnime);
    partAnime->attrKeyListDic_[kind] = track;
    for (int i = 0; i < kKeys; ++i) {
        auto* key = new MoKeyframe();
        key->time = i * (kFrames / kKeys);
        key->ipType = type;
        key->value = MoKeyValue::create(kind);
        key->value->set<float>(100.0f * std::sin(float(i) * 0.37f + phase));
        if (isCurveInterpolation(type)) key->SetDefaultCurveParameter();
        track->addKeyframe(key);
    }
    return track;
}

struct CurveBench {
    MoOptions options;
    MoProject* project = nullptr;
    MoAttribute* track = nullptr;
    BenchView view;
    std::unique_ptr<MoCurveEditorCore> core;
    TBitmap target{800, 500};

    CurveBench() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        GxGuiShell::InitParam param;
        if (!GxGuiShell::Init(param)) std::abort();
        MoUndoRecordingGuard recordingOff;
        project = new MoProject();
        auto* pack = new MoAnimePack();
        pack->name = u"bench";
        project->addAnimePack(pack);
        MoAnime* anime = pack->createAnime(u"long", true, false);
        anime->settings.frameCount = kFrames;
        auto* part = new MoPart();
        part->name = u"part";
        pack->model->addPart(pack->model->getRootPart(), part, MoTreeInsertPosition::LastChild);
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
        track = addTrack(partAnime, MoAttributeKind::POSX, MoInterpolationType::bezier, 0);
        addTrack(partAnime, MoAttributeKind::POSY, MoInterpolationType::linear, 1);
        addTrack(partAnime, MoAttributeKind::POSZ, MoInterpolationType::linear, 2);
        project->currentAnime_ = anime;
        project->currentPart_ = part;
        gController.project = project;
        core = std::make_unique<MoCurveEditorCore>(view);
        core->setProject(project);
        core->createResources();
        std::vector<MoAttributeKind> listed;
        core->buildKindPens(listed);
        core->m_FrameCount = kFrames;
        core->BindAttribute(track);
        core->updateOverlayKinds();
    }

    void fitAll() { core->ZoomAllKeys(); }
    void zoomedIn() {
        core->ZoomAllKeys();
        core->m_FrameZoom = 10;
        core->UpdateImageSize();
        view.viewport.X = 5000 * 10;
    }
    void paint() {
        TCanvas* canvas = MoBitmapCanvas(target);
        canvas->BeginScene();
        canvas->SetMatrix(TMatrix::CreateTranslation(-view.viewport.X, -view.viewport.Y));
        core->Image1Paint(canvas);
        canvas->EndScene();
    }
};

CurveBench& bench() {
    static CurveBench* instance = new CurveBench();
    return *instance;
}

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
