// The timeline panel at its designed 1057 x 808 on 200 parts of 1000 frames
// (20 parts unfolded, three tracks each, keys every 10 frames): Rebuild,
// a full repaint of the tree and chart back buffers, and a one-column
// chart scroll; beside the floor of copying the chart's visible cell
// images with TCanvas::DrawBitmap alone (all of them, and one column).

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/startup/MoStartup.h"
#include "app/undo/MoUndoRecording.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kParts = 200;
constexpr int kFrames = 1000;
constexpr int kUnfolded = 20;

void addKeys(MoPartAnime* partAnime, MoAttributeKind kind, int step) {
    auto* track = new MoAttribute(kind, partAnime);
    partAnime->attrKeyListDic_[kind] = track;
    for (int frame = 0; frame < kFrames; frame += step) {
        auto* key = new MoKeyframe();
        key->time = frame;
        key->ipType = MoInterpolationType::linear;
        key->value = MoKeyValue::create(kind);
        if (kind == MoAttributeKind::HIDE) key->value->set(frame % 100 == 50);
        track->addKeyframe(key);
    }
}

struct Environment {
    MoOptions options;
    TForm* mainForm = nullptr;
    MoProject* project = nullptr;
    MoAnime* anime = nullptr;
    TFrameControlFloating* panel = nullptr;

    Environment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        mainForm = new TForm(nullptr);
        GxGuiShell::InitParam param;
        param.mainForm = mainForm;
        param.mainMenu = new TMainMenu(mainForm);
        param.mainMenu->SetParent(mainForm);
        if (!GxGuiShell::Init(param)) std::abort();

        MoUndoRecordingGuard recordingOff;
        project = new MoProject();
        auto* pack = new MoAnimePack();
        pack->name = u"bench";
        project->addAnimePack(pack);
        anime = pack->createAnime(u"long", true, false);
        anime->settings.frameCount = kFrames;
        anime->settings.endFrame = kFrames - 1;
        // Ten groups of twenty parts: a group part and a chain below it.
        MoPart* parent = pack->model->getRootPart();
        for (int i = 0; i < kParts; ++i) {
            auto* part = new MoPart();
            part->name = UnicodeString("part" + std::to_string(i));
            part->type = MoPartType::normal;
            part->expandAttribute = i % (kParts / kUnfolded) == 0;
            if (i % 20 == 0) parent = pack->model->getRootPart();
            pack->model->addPart(parent, part, MoTreeInsertPosition::LastChild);
            parent = part;
            MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
            addKeys(partAnime, MoAttributeKind::POSX, 10);
            addKeys(partAnime, MoAttributeKind::ROTZ, 10 + i % 7);
            addKeys(partAnime, MoAttributeKind::HIDE, 50);
        }
        gController.project = project;
        project->setCurrentAnime(anime);
        panel = TFrameControlFloating::CreateInstance(nullptr);
        panel->SetBounds(0, 0, 1057, 808);
        panel->Rebuild(anime);
    }
};

Environment& environment() {
    static Environment e;
    return e;
}

void BM_Rebuild(benchmark::State& state) {
    Environment& e = environment();
    for (auto _ : state) e.panel->Rebuild(e.anime);
    state.counters["rows"] = double(e.panel->displayedRows_.size());
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state) {
    Environment& e = environment();
    for (auto _ : state) {
        e.panel->UpdateTreeBuffer(nullptr, false);
        e.panel->UpdateChartBuffer(nullptr, false);
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_OneColumnScroll(benchmark::State& state) {
    Environment& e = environment();
    TScrollBar* bar = e.panel->ChartHSB;
    if (!bar->Enabled()) std::abort();
    const float step = float(FrameControlRow::FrameWidth);
    for (auto _ : state) {
        const float next = bar->Value() + step;
        bar->SetValue(next + bar->ViewportSize() > bar->Max() ? 0 : next);
    }
}
BENCHMARK(BM_OneColumnScroll)->Unit(benchmark::kMicrosecond);

// The cells the chart shows: one image copy per visible frame of every line
// (part line and unfolded attribute lines) above the chart's bottom.
void drawVisibleCells(TCanvas* canvas, const TFrameControlFloating& panel, int firstColumn, int columns) {
    using R = FrameControlRow;
    const int height = int(panel.Chart->Height());
    for (const FrameControlRow* row : panel.displayedRows_) {
        int top = row->m_TreeRect.Top;
        if (top >= height) break;
        const int lines = 1 + (row->m_bAttrFolded ? 0 : int(row->m_AttrLines.size()));
        for (int line = 0; line < lines && top < height; ++line) {
            const TBitmap* image = line == 0 ? R::ItemCellImages[2].get() : R::AttrCellImages[2].get();
            const int lineHeight = line == 0 ? R::ItemHeight : R::AttrItemHeight;
            for (int column = firstColumn; column < firstColumn + columns; ++column) {
                const float x = float(column * R::FrameWidth);
                canvas->DrawBitmap(image, image->BoundsF(),
                                   TRectF(x, float(top), x + float(R::FrameWidth), float(top + lineHeight)), 1, true);
            }
            top += lineHeight;
        }
    }
}

void BM_FloorVisibleCells(benchmark::State& state) {
    Environment& e = environment();
    const int width = int(e.panel->Chart->Width()), height = int(e.panel->Chart->Height());
    TBitmap target(width, height);
    const int columns = width / FrameControlRow::FrameWidth + 1;
    for (auto _ : state) {
        target.Canvas()->BeginScene();
        drawVisibleCells(target.Canvas(), *e.panel, 0, columns);
        target.Canvas()->EndScene();
    }
}
BENCHMARK(BM_FloorVisibleCells)->Unit(benchmark::kMillisecond);

void BM_FloorOneColumn(benchmark::State& state) {
    Environment& e = environment();
    const int width = int(e.panel->Chart->Width()), height = int(e.panel->Chart->Height());
    TBitmap target(width, height);
    for (auto _ : state) {
        target.Canvas()->BeginScene();
        drawVisibleCells(target.Canvas(), *e.panel, width / FrameControlRow::FrameWidth, 1);
        target.Canvas()->EndScene();
    }
}
BENCHMARK(BM_FloorOneColumn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
