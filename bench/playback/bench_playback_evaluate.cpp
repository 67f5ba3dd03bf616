// Evaluating a generated animation frame by frame (the decoder's update,
// no drawing) beside the raw work it stands on, done in tight loops: the
// keys of every evaluated track read from adjacent memory and interpolated
// number by number, the 4x4 matrix products of its part states and the
// skinning of its mesh; and beside the bare reading of the model's keys
// around each frame.
//
// The animation: a tree of N parts, each with keys of all 47 attribute
// kinds at frames 0 and 599, plus a rig of 4 bones and one mesh part of 400
// vertices bound to the 4 bones.

#include "app/editing/MoEditOperations.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoCell.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoMeshBind.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoPartState.h"
#include "app/startup/MoServices.h"
#include "app/undo/MoUndoRecording.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Every process-wide service, as the program has them.
const MoServices services{MoEditorServiceOptions()};

constexpr int kFrames = 600;
constexpr int kBones = 4;
constexpr int kMeshSide = 20;   // 20 x 20 = 400 vertices
constexpr int kMeshVertices = kMeshSide * kMeshSide;
// Matrix products of a keyed part per frame: translation, three rotations
// and scale, twice (local scale keyed).
constexpr int kProductsPerPart = 10;

using K = MoAttributeKind;

class GeneratedAnimation {
public:
    explicit GeneratedAnimation(int partCount) {
        cell_.size = MoIntPoint{64, 64};
        meshCell_.size = MoIntPoint{200, 200};
        meshCell_.ismesh = true;
        for (int y = 0; y < kMeshSide; ++y)
            for (int x = 0; x < kMeshSide; ++x) meshCell_.meshPointList.emplace_back(x * 10.0f, y * 10.0f);

        pack_.createAnime(u"Setup", true, true);
        anime = pack_.createAnime(u"Generated", true, false);
        anime->settings.frameCount = kFrames;
        anime->settings.endFrame = kFrames - 1;

        std::vector<MoPart*> parts;
        for (int i = 0; i < partCount; ++i) {
            MoPart* parent = i == 0 ? nullptr : parts[(i - 1) / 4];
            parts.push_back(addPart(u"part" + IntToStr(i), MoPartType::normal, parent));
            keyAllKinds(parts.back());
        }
        MoPart* bone = nullptr;
        for (int b = 0; b < kBones; ++b) {
            bone = addPart(u"bone" + IntToStr(b), MoPartType::armature, bone);
            key(bone, K::POSX, b == 0 ? 0.0f : 50.0f, b == 0 ? 10.0f : 50.0f);
            key(bone, K::ROTZ, 5.0f, 30.0f);
            key(bone, K::HIDE, false, false);
        }
        MoPart* mesh = addPart(u"mesh", MoPartType::mesh, nullptr);
        key(mesh, K::CELL, MoCellRef(&meshCell_), MoCellRef(&meshCell_));
        key(mesh, K::HIDE, false, false);
        // Every vertex a quarter on each bone, bone indices 0..3 as the
        // decoder numbers the bones in model order.
        mesh->meshBind.bindInfos.resize(kMeshVertices);
        for (int v = 0; v < kMeshVertices; ++v) {
            MoMeshBindInfo& info = mesh->meshBind.bindInfos[v];
            for (int b = 0; b < kBones; ++b) {
                MoMeshBindInfo::VerticesParam p;
                p.boneIndex = b;
                p.weight = 25;
                p.offset = MoVector3(meshCell_.meshPointList[v].x, meshCell_.meshPointList[v].y, 0.0f);
                info.params.push_back(p);
            }
            info.bindBoneNum = kBones;
            info.isBind = true;
        }
    }

    MoAnime* anime = nullptr;

private:
    MoPart* addPart(const UnicodeString& name, MoPartType type, MoPart* parent) {
        auto* part = new MoPart();
        part->name = name;
        part->type = type;
        pack_.model->addPart(parent, part, -1);
        return part;
    }

    template <typename T>
    void key(MoPart* part, MoAttributeKind kind, T first, T last) {
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
        MoAttribute*& track = partAnime->attrKeyListDic_[kind];
        if (!track) track = new MoAttribute(kind, partAnime);
        const T values[2] = {first, last};
        const int times[2] = {0, kFrames - 1};
        for (int i = 0; i < 2; ++i) {
            auto* k = new MoKeyframe();
            k->time = times[i];
            k->ipType = MoInterpolationType::linear;
            k->value = MoKeyValue::create(kind);
            k->value->set<T>(values[i]);
            track->addKeyframe(k);
        }
    }

    // A key of the kind's own initial value at both ends.
    void keyInitial(MoPart* part, MoAttributeKind kind) {
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
        MoAttribute*& track = partAnime->attrKeyListDic_[kind];
        if (!track) track = new MoAttribute(kind, partAnime);
        for (int time : {0, kFrames - 1}) {
            auto* k = new MoKeyframe();
            k->time = time;
            k->ipType = MoInterpolationType::linear;
            k->value = MoKeyValue::create(kind);
            track->addKeyframe(k);
        }
    }

    void keyAllKinds(MoPart* part) {
        for (int i = 0; i < static_cast<int>(K::num); ++i) {
            const K kind = static_cast<K>(i);
            const MoAttributeTraits& traits = MoAttributeTraitsTable::get(kind);
            switch (kind) {
            case K::CELL: key(part, kind, MoCellRef(&cell_), MoCellRef(&cell_)); break;
            case K::HIDE: key(part, kind, false, false); break;
            case K::ALPH: key(part, kind, 0.5f, 1.0f); break;
            case K::ROTX:
            case K::ROTY:
            case K::ROTZ: key(part, kind, 5.0f, 50.0f); break;
            case K::LSCX:
            case K::LSCY: key(part, kind, 1.5f, 2.0f); break;
            default:
                if (traits.valueType == MoKeyValueType::floating)
                    key(part, kind, traits.defaultValue, traits.defaultValue + 1.0f);
                else if (traits.valueType == MoKeyValueType::integer)
                    key(part, kind, 0, 10);
                else
                    keyInitial(part, kind);
                break;
            }
        }
    }

    MoUndoRecordingGuard recording_;   // off while the animation is made and goes
    MoCell cell_;
    MoCell meshCell_;
    MoAnimePack pack_;
};

// The numbers a value of the type holds that a linear interpolation moves:
// a colour key its five entries of four components and a rate, a vertex key
// four offsets, a shader key four parameters. Cells, signals, instance,
// effect and deform keys of the generated animation are taken as they are.
int interpolatedNumbers(MoKeyValueType type) {
    switch (type) {
    case MoKeyValueType::boolean:
    case MoKeyValueType::integer:
    case MoKeyValueType::floating: return 1;
    case MoKeyValueType::partsColor:
    case MoKeyValueType::colorBlend: return 25;
    case MoKeyValueType::vertex: return 8;
    case MoKeyValueType::shader: return 4;
    default: return 0;
    }
}

// The floor: what a minimal evaluator does with the same animation, with
// nothing else around it. For every evaluated track of every part its two
// keys lie side by side (frames, then the numbers of both values) and each
// number is interpolated linearly; then the same number of 4x4 products and
// of bone transforms of mesh vertices.
struct RawWork {
    RawWork(int parts, int products) : matrices(products + 1) {
        for (int p = 0; p < parts; ++p)
            for (int i = 0; i < static_cast<int>(K::num); ++i) {
                const K kind = static_cast<K>(i);
                if (!MoPartState::evaluates(kind)) continue;
                const int numbers = interpolatedNumbers(MoAttributeTraitsTable::get(kind).valueType);
                tracks.push_back({static_cast<std::uint32_t>(keys.size()), static_cast<std::uint32_t>(numbers)});
                keys.push_back(0.0f);
                keys.push_back(static_cast<float>(kFrames - 1));
                for (int n = 0; n < 2 * numbers; ++n) keys.push_back(0.5f * static_cast<float>(n + i));
            }
        interpolated.resize(keys.size());
        for (std::size_t i = 0; i < matrices.size(); ++i)
            for (int j = 0; j < 16; ++j) matrices[i][j] = (j % 5 == 0 ? 1.0f : 0.001f * static_cast<float>(i + j));
        for (int b = 0; b < kBones; ++b)
            for (int j = 0; j < 16; ++j) bones[b][j] = matrices[b][j];
        for (int v = 0; v < kMeshVertices; ++v) offsets.push_back({float(v % kMeshSide), float(v / kMeshSide), 0.0f});
        skinned.resize(kMeshVertices);
    }

    // Out of line, so the floor measured beside the evaluation and BM_RawFloor
    // run the same machine code wherever the compiler places it.
    [[gnu::noinline]] void run(int frame) {
        const float time = static_cast<float>(frame);
        float* out = interpolated.data();
        for (const Track& track : tracks) {
            const float* k = keys.data() + track.first;
            if (time < k[0]) continue;
            const float ratio = (time - k[0]) / (k[1] - k[0]);
            const float* from = k + 2;
            const float* to = from + track.numbers;
            for (std::uint32_t n = 0; n < track.numbers; ++n) *out++ = from[n] + (to[n] - from[n]) * ratio;
        }
        benchmark::DoNotOptimize(interpolated.data());
        float product[16];
        for (std::size_t i = 0; i + 1 < matrices.size(); ++i) {
            const float* a = matrices[i].data();
            const float* b = matrices[i + 1].data();
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    product[4 * r + c] = a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c] +
                                         a[4 * r + 3] * b[12 + c];
            benchmark::DoNotOptimize(product);
        }
        for (int v = 0; v < kMeshVertices; ++v) {
            float x = 0, y = 0, z = 0;
            const auto& p = offsets[v];
            for (int b = 0; b < kBones; ++b) {
                const float* m = bones[b];
                x += 0.25f * (p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12]);
                y += 0.25f * (p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13]);
                z += 0.25f * (p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]);
            }
            skinned[v] = {x, y, z};
        }
        benchmark::DoNotOptimize(skinned.data());
        benchmark::ClobberMemory();
    }

    struct Track {
        std::uint32_t first;     // in keys: the two frames, then both values
        std::uint32_t numbers;   // in each value
    };
    std::vector<Track> tracks;
    std::vector<float> keys;
    std::vector<float> interpolated;
    std::vector<std::array<float, 16>> matrices;
    float bones[kBones][16];
    std::vector<std::array<float, 3>> offsets;
    std::vector<std::array<float, 3>> skinned;
};

// Microseconds of one floor run, averaged over a whole animation's frames
// after a warm-up that brings the data into the caches. With no parts, the
// matrix and skinning work alone.
double floorMicroseconds(int parts, int products) {
    RawWork work(parts, products);
    for (int f = 0; f < kFrames / 10; ++f) work.run(f);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) work.run(f);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kFrames;
}

int productsFor(int states) { return states * kProductsPerPart; }

void BM_EvaluateAnimation(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    GeneratedAnimation generated(parts);
    MoAnimeDecoder decoder;
    decoder.initialize(generated.anime);
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        decoder.currentFrame = static_cast<float>(frame);
        decoder.update();
        frame = (frame + 1) % kFrames;
        ++frames;
    }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    const double perFrame = elapsed.count() / static_cast<double>(frames);
    const int states = decoder.getStateCount();
    const double floor = floorMicroseconds(parts, productsFor(states));
    const double matrixFloor = floorMicroseconds(0, productsFor(states));
    state.counters["states"] = states;
    state.counters["us_per_frame"] = perFrame;
    state.counters["us_per_part"] = perFrame / states;
    state.counters["floor_us_per_frame"] = floor;
    state.counters["ratio_to_floor"] = perFrame / floor;
    state.counters["ratio_to_matrix_floor"] = perFrame / matrixFloor;
}
BENCHMARK(BM_EvaluateAnimation)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Reading, for every evaluated track of every part, the model's keys around
// the frame (frame, type and value holder) and the values they hold, with
// no arithmetic: what evaluation would wait for without the part states'
// copies of the keys (MoKeyCache). Beside the floor it shows how much the
// model's key objects alone cost at each size.
void BM_ReadKeyData(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    GeneratedAnimation generated(parts);
    MoAnimeDecoder decoder;
    decoder.initialize(generated.anime);
    std::vector<const MoPartAnime*> partAnimes;
    for (int i = 0; i < decoder.getStateCount(); ++i)
        if (const MoPartAnime* partAnime = generated.anime->anime(decoder.getState(i)->part))
            partAnimes.push_back(partAnime);
    const auto readValue = [](const MoKeyValue* value) -> std::uint32_t {
        if (value->valueType == MoKeyValueType::floating) return std::bit_cast<std::uint32_t>(value->get<float>());
        return static_cast<std::uint32_t>(value->valueType);
    };
    int frame = 0;
    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const MoPartAnime* partAnime : partAnimes)
            partAnime->attrKeyListDic_.forEachTrack([&](const MoAttribute* track) {
                if (!MoPartState::evaluates(track->kind)) return;
                const MoKeyframeMap& keys = track->keyframeDic_;
                const auto next = keys.upper_bound(frame);
                if (next == keys.begin()) return;
                const MoKeyframe* key = std::prev(next)->second;
                sum += static_cast<std::uint32_t>(key->time) + static_cast<std::uint32_t>(key->ipType.get());
                sum += readValue(key->value);
                if (key->time == frame || next == keys.end()) return;
                sum += static_cast<std::uint32_t>(next->second->time) + readValue(next->second->value);
            });
        benchmark::DoNotOptimize(sum);
        frame = (frame + 1) % kFrames;
        ++frames;
    }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    const double perFrame = elapsed.count() / static_cast<double>(frames);
    const double floor = floorMicroseconds(parts, productsFor(decoder.getStateCount()));
    state.counters["us_per_frame"] = perFrame;
    state.counters["floor_us_per_frame"] = floor;
    state.counters["ratio_to_floor"] = perFrame / floor;
}
BENCHMARK(BM_ReadKeyData)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor alone, for the same state counts (the parts plus the root, the
// four bones and the mesh).
void BM_RawFloor(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    const int states = parts + 2 + kBones;
    RawWork work(parts, productsFor(states));
    int frame = 0;
    for (auto _ : state) {
        work.run(frame);
        frame = (frame + 1) % kFrames;
    }
    state.counters["states"] = states;
}
BENCHMARK(BM_RawFloor)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
