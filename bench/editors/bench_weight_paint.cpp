// The manual weight window's costs a user feels while painting: one stroke
// step over a 400-vertex mesh bound to 16 bones (the brush's falloff at
// every vertex, the weight step from the base, the normalisation of the
// vertex, the touched marks, and the history step the stroke's end
// records), beside the floor of the same weight arithmetic on plain arrays;
// and the binding's completion with every bindable bone (run on every
// rebuild of the bone list), for a binding that already has them all and
// for one whose vertices are bound to two bones each.

#include "app/editors/mesh/MoManualWeightCore.h"
#include "app/shell/TMoBrushImageBrush.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

constexpr int kSide = 20;      // 20 x 20 vertices, 10 units apart
constexpr int kBones = 16;

std::vector<MoWeightBone> bones() {
    std::vector<MoWeightBone> list;
    for (int b = 0; b < kBones; ++b) list.push_back({b, UnicodeString(u"bone"), 0xFF000000u, true});
    return list;
}

// Every vertex bound to all bones, the weights summing to 100.
MoMeshBind fullBind() {
    MoMeshBind bind;
    for (int v = 0; v < kSide * kSide; ++v) {
        MoMeshBindInfo info;
        for (int b = 0; b < kBones; ++b) {
            MoWeightParam p;
            p.boneIndex = b;
            p.weight = b < 100 % kBones ? 100 / kBones + 1 : 100 / kBones;
            info.params.push_back(p);
        }
        bind.bindInfos.push_back(info);
    }
    return bind;
}

MoVector2 positionOf(int v) { return MoVector2(float(v % kSide) * 10, float(v / kSide) * 10); }

void BM_StrokeStep400x16(benchmark::State& state) {
    MoMeshBind bind = fullBind();
    MoManualWeightCore core;
    std::vector<int> all;
    for (int v = 0; v < kSide * kSide; ++v) all.push_back(v);
    core.buildRows(bind, {0}, bones());
    for (MoWeightRow& row : core.rows) row.checked = true;
    for (int v = 0; v < kSide * kSide; ++v) core.markInfo(bind, v);
    TMoBrushImageBrush brush;
    brush.SetHardness(0.5f);
    brush.SetPower(1.0f);
    // A brush covering the whole mesh, centred on it; paint and erase in
    // turn so that every step changes every weight.
    const MoVector2 centre(95, 95);
    const float radius = 200;
    bool paint = true;
    for (auto _ : state) {
        for (int v = 0; v < kSide * kSide; ++v) {
            const MoVector2 p = positionOf(v);
            const float t = 1.0f - std::hypot(p.x - centre.x, p.y - centre.y) / radius;
            const int amount = int(std::ceil(100.0 * brush.GetInterpolatePower(t) - 1e-6));
            std::map<int, MoWeightEntryRef> entries;
            for (int b = 0; b < kBones; ++b) entries[b] = {&bind, v, b};
            core.addWeight(3, paint ? amount : -amount, entries);
        }
        core.pushHistory();
        paint = !paint;
    }
    state.counters["vertices"] = kSide * kSide;
}
BENCHMARK(BM_StrokeStep400x16)->Unit(benchmark::kMicrosecond);

// The floor: the same falloff, step and even share of the difference over
// the other bones, on a plain array of weights.
void BM_StrokeStepFloor(benchmark::State& state) {
    std::vector<std::array<int, kBones>> weights(kSide * kSide), base(kSide * kSide);
    for (auto& w : weights)
        for (int b = 0; b < kBones; ++b) w[b] = b < 100 % kBones ? 100 / kBones + 1 : 100 / kBones;
    base = weights;
    TMoBrushImageBrush brush;
    brush.SetHardness(0.5f);
    brush.SetPower(1.0f);
    const MoVector2 centre(95, 95);
    bool paint = true;
    for (auto _ : state) {
        for (int v = 0; v < kSide * kSide; ++v) {
            const MoVector2 p = positionOf(v);
            const float t = 1.0f - std::hypot(p.x - centre.x, p.y - centre.y) / 200.0f;
            const int amount = int(std::ceil(100.0 * brush.GetInterpolatePower(t) - 1e-6));
            auto& w = weights[std::size_t(v)];
            w[3] = std::clamp(base[std::size_t(v)][3] + (paint ? amount : -amount), 0, 100);
            int sum = 0;
            for (int b = 0; b < kBones; ++b) sum += w[b];
            const int diff = 100 - sum, q = diff / (kBones - 1);
            for (int b = 0; b < kBones; ++b)
                if (b != 3) w[b] = std::clamp(w[b] + q, 0, 100);
        }
        base = weights;
        paint = !paint;
        benchmark::DoNotOptimize(weights.data());
    }
}
BENCHMARK(BM_StrokeStepFloor)->Unit(benchmark::kMicrosecond);

void BM_UpdateBindDataComplete(benchmark::State& state) {
    MoMeshBind bind = fullBind();
    const std::vector<MoWeightBone> list = bones();
    for (auto _ : state) {
        MoManualWeightCore::updateBindData(bind, list, [](int, int) { return MoVector3(); });
        benchmark::DoNotOptimize(bind.bindInfos.data());
    }
}
BENCHMARK(BM_UpdateBindDataComplete)->Unit(benchmark::kMicrosecond);

// Vertices bound to two bones each gain fourteen entries (the copy of the
// binding it starts from is part of the time).
void BM_UpdateBindDataGrowing(benchmark::State& state) {
    MoMeshBind two;
    for (int v = 0; v < kSide * kSide; ++v) {
        MoMeshBindInfo info;
        for (int b = 0; b < 2; ++b) {
            MoWeightParam p;
            p.boneIndex = b;
            p.weight = 50;
            info.params.push_back(p);
        }
        two.bindInfos.push_back(info);
    }
    const std::vector<MoWeightBone> list = bones();
    for (auto _ : state) {
        MoMeshBind bind = two;
        MoManualWeightCore::updateBindData(bind, list, [](int v, int) {
            const MoVector2 p = positionOf(v);
            return MoVector3(p.x, p.y, 0);
        });
        benchmark::DoNotOptimize(bind.bindInfos.data());
    }
}
BENCHMARK(BM_UpdateBindDataGrowing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
