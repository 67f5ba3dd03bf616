// The source list rebuilt for 50 anime packs of 20 animations each, one
// scroll step of the cell list over 1000 cells beside the floor of drawing
// the visible rows' cached pictures alone, and the animation list's
// thumbnails of 100 animations beside the floor of the same frames drawn
// into one capture.

#include "app/views/source/AnimeThumbnilRender.h"
#include "app/editing/MoController.h"
#include "app/export/MoPreviewExporter.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoViewSettings.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "bench/playback/PlaybackBenchAnimation.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Environment {
    MoOptions options;
    MoProject* project = nullptr;
    MoCellMap* map = nullptr;
    Environment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        project = new MoProject();
        project->projectDirectory = u"/bench/project";
        gController.project = project;
        for (int p = 0; p < 50; ++p) {
            auto* pack = new MoAnimePack();
            pack->path = UnicodeString(u"packs/pack") + UnicodeString(std::to_string(p)) + u".moae";
            for (int a = 0; a < 20; ++a)
                pack->createAnime(UnicodeString(u"anime") + UnicodeString(std::to_string(a)), true, a == 0);
            project->addAnimePack(pack);
        }
        // A sheet of 1000 cells of 32 x 32.
        const std::filesystem::path sheetPath = std::filesystem::temp_directory_path() / "bench_source_sheet.png";
        TBitmap sheet(1024, 1024);
        sheet.Clear(0xFF406080u);
        MoBitmapFiles::SaveToFile(sheet, UnicodeString(sheetPath.string()));
        auto* image = new MoCellMapTexture();
        image->path = UnicodeString(sheetPath.string());
        project->addImage(image);
        {
            MoBgImage::LoadOptionSetObject pictureOnly(1);
            image->load();
        }
        map = new MoCellMap();
        map->path = u"cells.moce";
        map->imagePath = u"sheet.png";
        project->addCellMap(map);
        map->setTexture(image, {}, true);
        for (int i = 0; i < 1000; ++i) {
            auto* cell = new MoCell();
            cell->name = UnicodeString(u"cell") + UnicodeString(std::to_string(i));
            cell->pos = {(i % 32) * 32, (i / 32) * 32};
            cell->size = {32, 32};
            map->addCell(cell, nullptr);
        }
        project->currentCellMap_ = map;
    }
};

Environment& environment() {
    static Environment e;
    return e;
}

void BM_SourceListRebuild50x20(benchmark::State& state) {
    Environment& env = environment();
    static TSourceListFloating* panel = new TSourceListFloating(nullptr);
    for (auto _ : state) {
        panel->Rebuild(env.project, false);
        // The old trees go on the next tick, as in the program.
        MoUiTest::ProcessEvents(0);
    }
    state.counters["items"] = panel->CategoryTree() ? panel->CategoryTree()->GlobalCount() : 0;
}
BENCHMARK(BM_SourceListRebuild50x20)->Unit(benchmark::kMillisecond);

TObjectListFloating* cellList() {
    static TObjectListFloating* list = [] {
        Environment& env = environment();
        auto* l = new TObjectListFloating(nullptr);
        l->SetBounds(0, 0, 321, 586);
        l->Show();
        l->Rebuild(env.map);
        MoUiTest::ProcessEvents(5);
        return l;
    }();
    return list;
}

// One wheel-sized scroll step, down and back up: the exposed band only.
void BM_CellListScrollStep1000(benchmark::State& state) {
    TObjectListFloating* list = cellList();
    const float step = static_cast<float>(list->ItemHeight());
    bool down = true;
    for (auto _ : state) {
        list->ListVSB->SetValue(list->ListVSB->Value() + (down ? step : -step));
        down = !down;
    }
}
BENCHMARK(BM_CellListScrollStep1000)->Unit(benchmark::kMicrosecond);

// The floor: the visible rows' cached pictures drawn onto a buffer of the
// list's size, nothing else.
void BM_CellListVisiblePicturesFloor(benchmark::State& state) {
    TObjectListFloating* list = cellList();
    const int w = static_cast<int>(list->ListBox->Width()), h = static_cast<int>(list->ListBox->Height());
    TBitmap target(w, h);
    const int rows = h / list->ItemHeight() + 2;
    for (auto _ : state) {
        TCanvas* canvas = MoBitmapCanvas(target);
        canvas->BeginScene();
        for (int i = 0; i < rows && i < static_cast<int>(list->Items().size()); ++i) {
            const ObjectListItem& item = list->Items()[static_cast<std::size_t>(i)];
            if (!item.cache) continue;
            const float top = static_cast<float>(i * list->ItemHeight());
            canvas->DrawBitmap(item.cache.get(), item.cache->BoundsF(),
                               TRectF(0, top, static_cast<float>(w), top + static_cast<float>(list->ItemHeight())),
                               1.0f, true);
        }
        canvas->EndScene();
    }
}
BENCHMARK(BM_CellListVisiblePicturesFloor)->Unit(benchmark::kMicrosecond);

// The fixture scene with a pack of 100 animations over 12 textured parts
// each, a current animation in a pack of its own (so the list offers the
// hundred), its off-screen GL view, the panel's task and the floor's
// capture with one decoder per animation.
struct ThumbnailScene {
    static constexpr int kAnimations = 100, kParts = 12;

    ThumbnailScene() {
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        host = std::make_unique<MoGLOffscreenHost>(320.0f, 240.0f);
        if (!MoGLViewManager::Init(
                host.get(), [] { return false; }, [this] { if (body) body(); }, [](int, int) {}, [] {}))
            return;
        gGLViewManager->OpenView(0);
        MoGLTaskRunner::myInst = new MoGLTaskRunner();
        MoGLTextureManager::instance();   // images queue their textures as the project loads
        project = std::make_unique<MoProject>(UnicodeString(std::string(MO_SOURCE_DIR) +
                                                            "/tests/data/playback/scene/scene.mopj"));
        ProjectSwap swap(project.get());
        if (!project->loadFromFile()) return;
        MoCellMap* map = project->cellmaps_.empty() ? nullptr : project->cellmaps_.begin()->second;
        MoCell* cell = map ? map->findCellByName(u"quad") : nullptr;
        auto* pack = new MoAnimePack();
        pack->name = u"thumbs";
        pack->path = u"thumbs.moae";
        project->addAnimePack(pack);
        std::vector<MoPart*> parts;
        for (int i = 0; i < kParts; ++i) {
            auto* part = new MoPart();
            part->name = u"p" + IntToStr(i);
            part->type = MoPartType::normal;
            pack->model->addPart(pack->model->getRootPart(), part, MoTreeInsertPosition::LastChild);
            parts.push_back(part);
        }
        // Every animation places the parts its own way: no two frames alike.
        for (int a = 0; a < kAnimations; ++a) {
            MoAnime* anime = pack->createAnime(u"a" + IntToStr(a), true, false);
            for (int i = 0; i < kParts; ++i) {
                bench::key(anime, parts[i], MoAttributeKind::CELL, 0, MoCellRef(cell));
                bench::key(anime, parts[i], MoAttributeKind::HIDE, 0, false);
                const float x = static_cast<float>((i * 37 + a * 11) % 240 - 120);
                const float y = static_cast<float>((i * 53 + a * 7) % 240 - 120);
                bench::key(anime, parts[i], MoAttributeKind::POSX, 0, x);
                bench::key(anime, parts[i], MoAttributeKind::POSY, 0, y);
                bench::key(anime, parts[i], MoAttributeKind::ROTZ, 0, static_cast<float>((i + a) * 15 % 360));
            }
            animes.push_back(anime);
        }
        auto* stage = new MoAnimePack();
        stage->name = u"stage";
        stage->path = u"stage.moae";
        project->addAnimePack(stage);
        MoAnime* main = stage->createAnime(u"Main", true, false);
        project->setCurrentAnime(main);
        gGLViewManager->RenderView(0, true);   // uploads the texture
        MoAnimePlayer::instance()->change(main);

        task = std::make_unique<AnimeThumbnilRender>();
        task->setAutoDelete(false);   // the panel owns it and queues it again
        task->thumbSize = MoIntPoint{0, std::max(16, MoCellListViewSettings().itemHeight)};
        const MoIntPoint size =
            AnimeThumbnilRender::ThumbnailSize(animes.front()->settings.canvasSize, task->thumbSize);
        for (MoAnime* anime : animes) {
            decoders.push_back(std::make_unique<MoAnimeDecoder>());
            decoders.back()->initialize(anime);
        }
        // The first pass compiles the driver's shaders and gives the scene's
        // own animation its picture, which later passes keep.
        runTask();
        frame([&] {
            floor.SetTargetSize(size.x, size.y);
            floor.SetupCapture(animes.front());
        });
        ok = task->results.size() > static_cast<std::size_t>(kAnimations) && floor.IsSetUp();
    }

    // Leaves gController.project as it was: the source-list benchmarks own it.
    struct ProjectSwap {
        explicit ProjectSwap(MoProject* p) : saved(gController.project) { gController.project = p; }
        ~ProjectSwap() { gController.project = saved; }
        MoProject* saved;
    };

    void frame(const std::function<void()>& work) {
        body = work;
        gGLViewManager->RenderView(0, false);
        body = nullptr;
    }
    // One pass of the task, as the panel queues it.
    void runTask() {
        task->requeue();
        MoGLTaskRunner::myInst->Add(task.get());
        gGLViewManager->RenderView(0, false);
    }
    // The same frames, each into the one capture set up beforehand, with its
    // decoder made beforehand, read back.
    void drawFloor() {
        frame([&] {
            for (auto& decoder : decoders) {
                floor.SetDecoderOverride(decoder.get());
                floor.RenderFrame(0);
            }
            floor.SetDecoderOverride(nullptr);
        });
    }
    void releaseThumbnails() {
        for (MoAnime* anime : animes) anime->releaseThumbnail();
    }

    std::unique_ptr<MoGLOffscreenHost> host;
    std::unique_ptr<MoProject> project;
    std::vector<MoAnime*> animes;
    std::unique_ptr<AnimeThumbnilRender> task;
    MoPreviewExporter floor;
    std::vector<std::unique_ptr<MoAnimeDecoder>> decoders;
    std::function<void()> body;
    bool ok = false;
};

ThumbnailScene& thumbnailScene() {
    // Kept to the end of the process: the player and the view still refer
    // to the scene while the program exits.
    static ThumbnailScene& scene = *new ThumbnailScene;
    return scene;
}

// One pass of the panel's thumbnail task over the hundred animations (the
// iteration's time), and in the same iteration the floor: the same frames
// drawn and read back without the task's listing, player switches, decoder
// set-up, capture buffers per animation and bitmap copies. Alternating the
// two lets a loaded machine weigh on both alike.
void BM_AnimeThumbnails100(benchmark::State& state) {
    ThumbnailScene& s = thumbnailScene();
    if (!s.ok) return state.SkipWithError("no GL context or no fixture project");
    ThumbnailScene::ProjectSwap swap(s.project.get());
    using Clock = std::chrono::steady_clock;
    double taskSeconds = 0, floorSeconds = 0;
    std::size_t rendered = 0;
    for (auto _ : state) {
        s.releaseThumbnails();
        const Clock::time_point t0 = Clock::now();
        s.runTask();
        const Clock::time_point t1 = Clock::now();
        s.drawFloor();
        const Clock::time_point t2 = Clock::now();
        const double task = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(task);
        taskSeconds += task;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        rendered = static_cast<std::size_t>(
            std::count_if(s.animes.begin(), s.animes.end(), [](MoAnime* a) { return a->thumbnail != nullptr; }));
    }
    if (rendered != s.animes.size()) return state.SkipWithError("a thumbnail was not rendered");
    // The floor's last frame is the last animation's thumbnail.
    const TBitmap* last = s.animes.back()->thumbnail;
    const TBitmap* drawn = s.floor.toBitmap();
    if (!drawn || drawn->Width() != last->Width() || drawn->Height() != last->Height())
        return state.SkipWithError("the floor draws another size");
    int differing = 0;
    for (int y = 0; y < drawn->Height(); ++y)
        for (int x = 0; x < drawn->Width(); ++x)
            differing += drawn->Pixel(x, y) != last->Pixel(x, y);
    if (differing > 0) return state.SkipWithError("the floor draws another picture");
    const double iterations = static_cast<double>(state.iterations());
    const double n = static_cast<double>(ThumbnailScene::kAnimations);
    state.counters["thumbs/s"] = n * iterations / taskSeconds;
    state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["floor/s"] = n * iterations / floorSeconds;
    state.counters["ratio"] = taskSeconds / floorSeconds;
}
BENCHMARK(BM_AnimeThumbnails100)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
