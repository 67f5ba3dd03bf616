// What a user waits for in the cell and batch dialogs: the cell editor's
// repaint at 1000 % on a 4096 x 4096 cell (beside the same window showing a
// cell of its view's size at 100 %, the same pixels on the screen); the
// animation selector on 2,000 animations in 50 packs until shown (beside
// 2,050 bare check rows); and 500 animations scaled by 50 % with the Undo
// of that batch (beside a bare pass moving the same keys there and back).

#include "app/dialogs/MoAnimationSelector.h"
#include "app/dialogs/TCellPivotEditor.h"
#include "app/dialogs/TObjectSelector.h"
#include "app/editing/MoFrameUndo.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/startup/MoServices.h"
#include "bench/editing/MoBenchScene.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

const MoServices services{MoEditorServiceOptions()};

void uiReady() {
    // The 0 keeps a platform already chosen in the environment. This must come before Initialize,
    // as Qt reads the variable when the application is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!Application->Initialized()) Application->Initialize();
}

// ---- The cell editor

struct PivotWindow {
    MoBenchScene scene{1};
    MoRecordingMessagePresenter messages{MoQueryResult::OK};
    MoCellMap* map = new MoCellMap();
    MoCell* cell = new MoCell();
    // A pointer, because member initializers run before the constructor's body, where uiReady
    // prepares the application for a window. Declared last, the editor is destroyed first, while
    // the scene still exists.
    std::unique_ptr<TCellPivotEditor> editor;

    PivotWindow(int side, int wheelSteps) {
        uiReady();
        map->name = u"body";
        map->path = u"body.moce";
        scene.project->addCellMap(map);
        cell->name = u"c";
        cell->size = {side, side};
        map->addCell(cell, nullptr);
        TBitmap picture(side, side);
        picture.Clear(0xFF3080E0);
        editor.reset(new TCellPivotEditor(nullptr));
        TCellPivotEditor::Execute(cell, &picture, nullptr);
        MoUiTest::ProcessEvents(50);
        // One wheel notch is 120, so wheelSteps counts notches; their events are worked off before
        // any timing starts.
        for (int i = 0; i < wheelSteps; ++i) MoUiTest::Wheel(editor->BkGndRect, 120);
        MoUiTest::ProcessEvents();
    }
    ~PivotWindow() {
        // Whatever closing posts is handled here, while the editor and the scene still exist.
        editor->Close();
        MoUiTest::ProcessEvents();
    }
};

// ProcessEvents belongs to the timed body so that a paint is counted in the iteration that asked
// for it; the counter reports the zoom that was measured.
void repaint(benchmark::State& state, PivotWindow& window) {
    for (auto _ : state) {
        window.editor->BkGndRect->Repaint();
        MoUiTest::ProcessEvents();
    }
    state.counters["zoom"] = window.editor->zoom();
}

void BM_CellEditorRepaint4096At1000(benchmark::State& state) {
    PivotWindow window(4096, 45);  // 100 % + 45 steps of 20
    // After SkipWithError the loop in repaint runs no iteration, so no time is reported for a
    // wrong zoom.
    if (window.editor->zoom() != 1000) state.SkipWithError("not at 1000 %");
    repaint(state, window);
}

void BM_CellEditorRepaintViewSizedCellAt100Floor(benchmark::State& state) {
    PivotWindow window(400, 0);
    repaint(state, window);
}

// ---- The animation selector

constexpr int kSelectorPacks = 50;
constexpr int kAnimesPerPack = 40;

void BM_AnimationSelectorUntilShown2000(benchmark::State& state) {
    uiReady();
    MoBenchScene scene(1);
    {
        // The block ends the guard's life before the timed loop, so it covers the building of the
        // 2,000 animations and nothing else.
        MoUndoRecordingGuard recordingOff;
        for (int p = 0; p < kSelectorPacks; ++p) {
            auto* pack = new MoAnimePack();
            pack->name = UnicodeString("pack" + std::to_string(p));
            pack->path = UnicodeString("anime/pack" + std::to_string(p) + ".moae");
            scene.project->addAnimePack(pack);
            for (int a = 0; a < kAnimesPerPack; ++a)
                pack->createAnime(UnicodeString("anime" + std::to_string(a)), true, a == 0);
        }
    }
    int rows = 0;
    for (auto _ : state) {
        std::vector<MoProjectItem*> selection;
        MoAnimationSelectorParams params;
        params.project = scene.project;
        params.selection = &selection;
        const auto start = Clock::now();
        // Queued before the dialog opens, since MoOpenAnimationSelector returns only when the
        // dialog has closed; the callback runs inside that call and can therefore use the locals
        // by reference.
        MoUiTest::Later([&] {
            MoUiTest::ProcessEvents();  // its first layout and paint
            // The time is taken before the search and the close, so neither is counted.
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (auto* selector = dynamic_cast<TObjectSelector*>(Screen->Forms(i)); selector && selector->Visible()) {
                    rows = selector->ObjectListBox->Count();
                    selector->Close();
                }
        });
        MoOpenAnimationSelector(params);
    }
    state.counters["rows"] = rows;
}

// The floor: as many rows of a check box and a text in a list of a shown
// form.
void BM_BareCheckRowsFloor(benchmark::State& state) {
    uiReady();
    TForm form(nullptr);
    form.SetClientWidth(504);
    form.SetClientHeight(400);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetAlign(TAlignLayout::Client);
    form.Show();
    // 50 * (40 + 1) = 2,050: a row for each animation and one for each pack.
    const int count = kSelectorPacks * (kAnimesPerPack + 1);
    for (auto _ : state) {
        // The last round's rows go, with the events this causes, before the clock starts.
        list->Clear();
        MoUiTest::ProcessEvents();
        const auto start = Clock::now();
        // The update bracket lets the list take in all rows before it lays them out; the
        // ProcessEvents after it is timed too, as the selector's first layout and paint are.
        list->BeginUpdate();
        for (int i = 0; i < count; ++i) {
            auto* row = new TListBoxItem(&form);
            auto* box = new TCheckBox(row);
            box->SetAlign(TAlignLayout::Left);
            box->SetWidth(19);
            row->AddObject(box);
            auto* text = new TText(row);
            text->SetAlign(TAlignLayout::Client);
            text->SetText(UnicodeString("anime" + std::to_string(i)));
            row->AddObject(text);
            list->AddObject(row);
        }
        list->EndUpdate();
        MoUiTest::ProcessEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["rows"] = count;
}

// ---- Scaling lengths

constexpr int kScaled = 500;

// 500 animations of 10 parts, each part keyed on three kinds every tenth
// frame of 100.
struct ScaleScene {
    // Must stay declared before animes, whose initializer reads scene.walk. That animation is the
    // first of the 500, so the loop below starts at 1.
    MoBenchScene scene{10};
    std::vector<MoAnime*> animes{scene.walk};
    ScaleScene() {
        MoUndoRecordingGuard recordingOff;
        for (int a = 1; a < kScaled; ++a) {
            MoAnime* anime = scene.pack->createAnime(UnicodeString("anime" + std::to_string(a)), true, false);
            anime->settings.frameCount = 100;
            anime->settings.endFrame = 99;
            // Each new animation gets its own copy of every track of walk, which is only read, so
            // the maps being iterated do not change under the loops.
            for (const auto& [part, source] : scene.walk->animes)
                for (const auto& [kind, track] : source->attrKeyListDic_) {
                    MoPartAnime* partAnime = anime->getOrCreatePartAnime(const_cast<MoPart*>(part), -1);
                    auto* copy = new MoAttribute(kind, partAnime);
                    partAnime->attrKeyListDic_[kind] = copy;
                    for (const auto& [time, key] : track->keyframeDic_) {
                        auto* k = new MoKeyframe();
                        k->time = time;
                        k->value = MoKeyValue::create(kind);
                        // The value is made for the track's kind but copied as a float, so walk
                        // may hold only kinds with float values.
                        k->value->set<float>(key->value->get<float>());
                        copy->addKeyframe(k);
                    }
                }
            animes.push_back(anime);
        }
    }
    int keys() const {
        int n = 0;
        for (const MoAnime* anime : animes)
            for (const auto& [part, partAnime] : anime->animes)
                for (const auto& [kind, track] : partAnime->attrKeyListDic_) n += static_cast<int>(track->keyframeDic_.size());
        return n;
    }
};

// Each iteration depends on the undo of the one before: it brings the length back to 100 frames,
// so the same work is measured again instead of a scaling of already shortened animations.
void BM_Scale500AnimationsBy50AndUndo(benchmark::State& state) {
    ScaleScene s;
    double scaling = 0, undoing = 0;
    for (auto _ : state) {
        MoAnimationLengthScalerParams params;
        params.scaleFactor = 50.0f;
        auto start = Clock::now();
        gEditOperations->ScaleAnimationLength(s.animes, params);
        const auto scaled = Clock::now();
        if (!gUndoBuffer->undo()) state.SkipWithError("no undo");
        const auto end = Clock::now();
        scaling += std::chrono::duration<double>(scaled - start).count();
        undoing += std::chrono::duration<double>(end - scaled).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (s.scene.walk->settings.frameCount != 100) state.SkipWithError("the undo left a scaled length");
    state.counters["keys"] = s.keys();
    // kAvgIterations divides the sum by the iterations: 0.6 s over 3 iterations gives 600 / 3 =
    // 200 ms.
    state.counters["scale_ms"] = benchmark::Counter(scaling * 1000, benchmark::Counter::kAvgIterations);
    state.counters["undo_ms"] = benchmark::Counter(undoing * 1000, benchmark::Counter::kAvgIterations);
}

// The floor: every track of the same animations rebuilt with its keys at
// half their frames and then back, without undo records.
void retime(const std::vector<MoAnime*>& animes, int num, int den) {
    for (MoAnime* anime : animes) {
        // Multiplied before dividing: 100 * 1 / 2 = 50, and back 50 * 2 / 1 = 100.
        anime->settings.frameCount = anime->settings.frameCount * num / den;
        for (const auto& [part, partAnime] : anime->animes)
            for (const auto& [kind, track] : partAnime->attrKeyListDic_) {
                // The time is the map's key and cannot be changed in place, so the track gets a
                // new map.
                MoKeyframeMap moved;
                for (const auto& [time, key] : track->keyframeDic_) {
                    key->time = time * num / den;
                    // emplace keeps the first of two keys that land on one frame. Even times
                    // cannot collide at half their frames and come back exactly, as 30 to 15 to
                    // 30.
                    moved.emplace(key->time, key);
                }
                track->keyframeDic_ = std::move(moved);
            }
    }
}

void BM_RetimeSameKeysThereAndBackFloor(benchmark::State& state) {
    ScaleScene s;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Halving and then doubling lets every iteration start from the same frames; ClobberMemory
        // keeps the compiler from dropping the writes.
        retime(s.animes, 1, 2);
        retime(s.animes, 2, 1);
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["keys"] = s.keys();
}

// The two repaint loops hold nothing but the work, so the library times them; the others hand over
// their own time with SetIterationTime, which needs UseManualTime.
BENCHMARK(BM_CellEditorRepaint4096At1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellEditorRepaintViewSizedCellAt100Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimationSelectorUntilShown2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCheckRowsFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scale500AnimationsBy50AndUndo)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetimeSameKeysThereAndBackFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
