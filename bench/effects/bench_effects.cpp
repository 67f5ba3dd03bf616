// Both effect runtimes simulating one emitter whose particles all live at
// once, with the elements a typical effect enables. Emitters have no cell,
// so nothing is drawn: the figures are simulation alone.

#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectElements.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effectrender/MoEffectRenderer.h"
#include "app/startup/MoServices.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Looks the element up by name in the node's behaviour, switches it on and hands it back typed so
// that the caller can set its fields. The cast is unchecked: the name must exist in the behaviour,
// and Element must be the type stored under it.
template <typename Element>
Element* enable(MoEffectNode* node, const char16_t* name) {
    MoEffectElementBase* element = node->getBehavior()->findElement(name);
    element->enabled = true;
    return static_cast<Element*>(element);
}

// One emitter that starts all its particles at frame 0 and keeps them alive.
std::unique_ptr<MoEffectModel> effectWith(int particles, int renderVersion) {
    auto model = std::make_unique<MoEffectModel>();
    model->renderVersion = renderVersion;
    // A newly built model must already have a node under its root; its first child is taken as the
    // emitter.
    auto* emitter = static_cast<MoEffectNode*>(model->getRoot()->firstChild);
    auto* basic = enable<ParticleElementBasic>(emitter, u"Basic");
    basic->maximumParticle = particles;
    basic->attimeCreate = particles;
    basic->interval = 1;
    // Far longer than a run: with frames counted from 100, a particle would reach this age only
    // after some ten million iterations.
    basic->lifetime = 10000000;
    basic->lifespan = {10000000, 10000000};
    enable<ParticleElementGravity>(emitter, u"Gravity");
    enable<ParticleElementRotation>(emitter, u"init_rotation")->RotationAdd = {-3.0f, 3.0f};
    enable<ParticleElementInitColor>(emitter, u"init_vertexcolor");
    enable<ParticleElementTransColor>(emitter, u"trans_vertexcolor");
    enable<ParticleElementSize>(emitter, u"init_size")->ScaleFactor = {0.5f, 1.5f};
    enable<ParticleElementAlphaFade>(emitter, u"trans_colorfade");
    return model;
}

void BM_DeterministicRenderer(benchmark::State& state) {
    // Declared first, so it is destroyed last, after the renderer and the model.
    MoServices services;
    const int particles = static_cast<int>(state.range(0));
    auto model = effectWith(particles, 2);
    MoEffectRenderV3 renderer;
    renderer.setSeed(1);
    // The renderer gets a plain pointer; the model stays owned here and, declared earlier,
    // outlives it.
    renderer.setEffectData(model.get());
    float frame = 100.0f;
    for (auto _ : state) {
        // The frame is absolute and moves on by one each time, so no iteration asks for the frame
        // before it again.
        renderer.setFrame(frame);
        renderer.draw();
        frame += 1.0f;
    }
    // The rate below multiplies by the requested count, so it would be wrong if fewer particles
    // were alive.
    if (renderer.getLayoutDrawParticleNum() != particles) state.SkipWithError("particles not all alive");
    state.counters["particles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * particles, benchmark::Counter::kIsRate);
}

void BM_IncrementalRenderer(benchmark::State& state) {
    MoServices services;
    const int particles = static_cast<int>(state.range(0));
    auto model = effectWith(particles, 1);
    MoEffectRenderer renderer;
    renderer.setSeed(1);
    renderer.setEffectData(model.get());
    renderer.reload();
    renderer.play();
    // A step of zero length before the loop keeps the first update after play() out of the timing.
    renderer.update(0.0f);
    // Each step continues from the state the last one left, where the other benchmark names its
    // frame.
    for (auto _ : state) renderer.update(1.0f);
    if (renderer.getParticleCount() != particles) state.SkipWithError("particles not all alive");
    state.counters["particles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * particles, benchmark::Counter::kIsRate);
}

}   // namespace

// The argument arrives as state.range(0); if cost grows linearly with the count, particles/s stays
// level from 100 to 4000.
BENCHMARK(BM_DeterministicRenderer)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_IncrementalRenderer)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK_MAIN();
