// The conversion of deprecated features in the open project, as the Project
// menu runs it, and its Undo: the generated project of 20 packs of 50 parts
// (a chain) and 20 animations, every pack made old first: its root passes
// every value down, each part flips at 0 and 10, every fifth part is
// multiplied and fades out and in, every third has a colour blend. The
// floor beside them reads every key of every track once (what any pass over
// the same data costs); the save of the converted packs is the peer a user
// waits for next.

#include "app/compat/MoDeprecatedFeaturesConverter.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoColorAnime.h"
#include "app/project/MoProject.h"
#include "app/startup/MoServices.h"
#include "bench/project/MoBenchProject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

const MoServices services{MoEditorServiceOptions()};

using namespace mo_bench;
using Kind = MoAttributeKind;

void putKey(MoPartAnime* partAnime, Kind kind, int frame, const MoKeyValue& value) {
    MoAttribute*& track = partAnime->attrKeyListDic_[kind];
    if (!track) track = new MoAttribute(kind, partAnime);
    auto* key = new MoKeyframe();
    key->time = frame;
    key->value = value.duplicate();
    if (!track->addKeyframe(key)) delete key;
}

template <typename T>
void putValue(MoPartAnime* partAnime, Kind kind, int frame, const T& v) {
    MoKeyValueOf<T> value(v);
    value.init_();
    putKey(partAnime, kind, frame, value);
}

// What a pack of the days before version 6 holds.
void makeOld(MoAnimePack* pack) {
    const std::vector<MoPart*> parts = pack->model->getPartList();
    std::fill(std::begin(parts[0]->inheritRates), std::end(parts[0]->inheritRates), 1.0f);
    MoColorBlendAnime blend;
    blend.color.rgba = MoRgba<unsigned char>(200, 100, 50, 128);
    for (const auto& [name, anime] : pack->animes_)
        for (std::size_t i = 1; i < parts.size(); ++i) {
            MoPartAnime* partAnime = anime->getOrCreatePartAnime(parts[i], -1);
            putValue(partAnime, Kind::FLPH, 0, true);
            putValue(partAnime, Kind::FLPH, 10, false);
            if (i % 5 == 0) {
                parts[i]->alphaBlendType = MoBlendType::mul;
                putValue(partAnime, Kind::HIDE, 0, false);
                putValue(partAnime, Kind::ALPH, 0, 1.0f);
                putValue(partAnime, Kind::ALPH, 4, 0.0f);
                putValue(partAnime, Kind::ALPH, 8, 1.0f);
            }
            if (i % 3 == 0) putValue(partAnime, Kind::VCOL, 2, blend);
        }
}

struct Scene {
    Scene() {
        MoBgImage::m_iLoadOption = 1;
        project = std::make_unique<MoProject>(UnicodeString(generated().projectFile.string()));
        gController.project = project.get();
        project->loadFromFile();
        MoUndoRecordingGuard off;
        for (const auto& [path, pack] : project->animepacks_) makeOld(pack);
        MoEditOperations::setUndoRecording(true);
    }
    ~Scene() { gController.project = nullptr; }

    MoRecordingMessagePresenter quiet{MoQueryResult::OK};
    MoGlobalUndoBuffer undoOrder{10};
    std::unique_ptr<MoProject> project;
    MoDeprecatedFeaturesConverterSettings settings;
};

Scene& scene() {
    static Scene s;
    return s;
}

void countKeys(benchmark::State& state) {
    int keys = 0;
    for (const auto& [path, pack] : scene().project->animepacks_)
        for (const auto& [name, anime] : pack->animes_)
            for (const auto& [part, partAnime] : anime->animes)
                for (const auto& [kind, track] : partAnime->attrKeyListDic_) keys += int(track->keyframeDic_.size());
    state.counters["keys"] = keys;
}

void BM_ConvertInProject(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        MoConvertDeprecatedFeaturesInProject(s.project.get(), s.settings);
        state.PauseTiming();
        gUndoBuffer->undo();
        state.ResumeTiming();
    }
    state.counters["steps"] = s.settings.successCount;
    countKeys(state);
}

void BM_UndoConversion(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        MoConvertDeprecatedFeaturesInProject(s.project.get(), s.settings);
        state.ResumeTiming();
        gUndoBuffer->undo();
    }
    countKeys(state);
}

// The floor: every key of every track read once.
void BM_ReadEveryKey(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        for (const auto& [path, pack] : scene().project->animepacks_)
            for (const auto& [name, anime] : pack->animes_)
                for (const auto& [part, partAnime] : anime->animes)
                    for (const auto& [kind, track] : partAnime->attrKeyListDic_)
                        for (const auto& [time, key] : track->keyframeDic_) sum += time + static_cast<int>(key->time);
        benchmark::DoNotOptimize(sum);
    }
    countKeys(state);
}

// The peer: writing every converted pack, as Save All then does; into a
// folder of its own, so that the generated project stays as generated.
void BM_SaveConvertedPacks(benchmark::State& state) {
    Scene& s = scene();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mo_bench_convert_saved";
    std::filesystem::create_directories(folder);
    MoConvertDeprecatedFeaturesInProject(s.project.get(), s.settings);
    for (auto _ : state)
        for (const auto& [path, pack] : s.project->animepacks_) {
            const std::filesystem::path file = folder / std::filesystem::path(path.ToUtf8()).filename();
            benchmark::DoNotOptimize(pack->saveToFile(UnicodeString(file.string())));
        }
    gUndoBuffer->undo();
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_ReadEveryKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertInProject)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UndoConversion)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveConvertedPacks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
