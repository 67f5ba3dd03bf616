// The particle editor on an effect of 10 emitters over 3 levels with every
// element in use: one recorded edit (the before and after snapshots and
// their comparison) and one Undo (the whole tree re-created, the tree view
// and the element panel rebuilt), beside the floor of taking one snapshot of
// the same tree; and the preview's frames per second through GL view slot 1
// (off screen) at 4000 live particles in both renderers, beside the floor of
// the renderer's own update and draw in the same run.

#include "app/editors/particle/TParticleEditor.h"
#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effectrender/MoEffectRenderer.h"
#include "app/effects/MoEffectElementBase.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectElements.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/effects/MoEffectNodeNamer.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLViewManager.h"
#include "app/settings/MoWindowSettings.h"
#include "app/startup/MoServices.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Switches on the elements of this node's own behavior only; child nodes are not visited, so
// treeEffect() calls it per emitter.
void enableAll(MoEffectNode* node) {
    for (MoEffectElementBase* element : node->getBehavior()->elements) element->enabled = true;
}

// 4 top-level emitters, 4 below their particles, 2 below those: 10 over 3 levels.
std::unique_ptr<MoEffectFile> treeEffect() {
    // Both effect builders set up the registry before making a file, so it is called again for
    // each benchmark run.
    createEffectElementRegistry();
    auto file = std::make_unique<MoEffectFile>();
    // A new file already has a node below its root, the one crowdEffect() uses. It is deleted here
    // so that the count stays at 10.
    MoEffectNode* root = file->effectData->getRoot();
    while (root->firstChild) root->firstChild->del();
    for (int i = 0; i < 4; ++i) {
        MoEffectEmitterPart* top = MoEffectNodeNamer::createEmitterNode(root);
        enableAll(top);
        // A new emitter comes with a child node, and the next emitter hangs below that child, not
        // below the emitter itself.
        MoEffectEmitterPart* middle = MoEffectNodeNamer::createEmitterNode(static_cast<MoEffectNode*>(top->firstChild));
        enableAll(middle);
        // Only i = 0 and 1 get a third level, giving 4 + 4 + 2 emitters.
        if (i < 2) enableAll(MoEffectNodeNamer::createEmitterNode(static_cast<MoEffectNode*>(middle->firstChild)));
    }
    return file;
}

// One emitter whose 4000 particles all live at once.
std::unique_ptr<MoEffectFile> crowdEffect() {
    createEffectElementRegistry();
    auto file = std::make_unique<MoEffectFile>();
    auto* emitter = static_cast<MoEffectNode*>(file->effectData->getRoot()->firstChild);
    auto* basic = static_cast<ParticleElementBasic*>(emitter->getBehavior()->findElement(u"Basic"));
    // The cap equals the number created at once, so one emission fills it. The lifetimes of
    // 10,000,000 dwarf the start at frame 100, so the count holds while frames are timed.
    basic->maximumParticle = 4000;
    basic->attimeCreate = 4000;
    basic->interval = 1;
    basic->lifetime = 10000000;
    basic->lifespan = {10000000, 10000000};
    // The results of findElement() are used unchecked: these names must match elements the emitter
    // has.
    emitter->getBehavior()->findElement(u"Gravity")->enabled = true;
    emitter->getBehavior()->findElement(u"init_vertexcolor")->enabled = true;
    return file;
}

// Each benchmark makes its own editor at one fixed window size, so layout costs do not vary
// between them.
struct Editor {
    Editor() {
        MoEffectEditorWindowSettings settings;
        settings.size = MoRectOf<int>(0, 0, 1186, 787);
        settings.isFullScreen = false;
        TParticleEditor::ParticleEditor_SetSettings(&settings);
        editor = std::make_unique<TParticleEditor>(nullptr, nullptr);
    }
    std::unique_ptr<TParticleEditor> editor;
};

void BM_FloorOneSnapshot(benchmark::State& state) {
    auto file = treeEffect();
    for (auto _ : state) {
        // Made inside the loop, so building and freeing the snapshot are both timed.
        COPYDATA snapshot;
        snapshot.addData(file->effectData->getRoot());
        benchmark::DoNotOptimize(snapshot.children.size());
    }
}

void BM_RecordedEdit(benchmark::State& state) {
    auto file = treeEffect();
    Editor scene;
    TParticleEditor& editor = *scene.editor;
    editor.Open(file.get());
    auto* top = static_cast<MoEffectNode*>(file->effectData->getRoot()->firstChild);
    // The reference stays valid because this benchmark never calls Undo(), which would re-create
    // the tree and its elements.
    bool& flag = top->getBehavior()->elements.back()->enabled;
    int n = 0;
    for (auto _ : state) {
        editor.addUndoBufferBefore();
        // Flipping the flag makes the before and after states differ in each iteration, so there
        // is a change to record.
        flag = !flag;
        editor.addUndoBufferAfter();
        // The history is emptied every 64 edits with the clock stopped, to keep its growth out of
        // the measure. The cursor is reset with the list, as it indexes into it.
        if (++n % 64 == 0) {
            state.PauseTiming();
            editor.undoList.clear();
            editor.undoCursor = 0;
            state.ResumeTiming();
        }
    }
    // An empty history is expected when the last edit was a multiple of 64: after 128 edits it has
    // just been cleared, after 100 it should hold 36.
    if (editor.undoCount() == 0 && n % 64 != 0) state.SkipWithError("no edit recorded");
    editor.Close();
}

// One rename is undone again and again, with an untimed Redo() restoring the record each time. The
// pointer top must not be used once the first Undo() has replaced the tree.
void BM_Undo(benchmark::State& state) {
    auto file = treeEffect();
    Editor scene;
    TParticleEditor& editor = *scene.editor;
    editor.Open(file.get());
    auto* top = static_cast<MoEffectNode*>(file->effectData->getRoot()->firstChild);
    editor.addUndoBufferBefore();
    top->name = u"Renamed";
    editor.addUndoBufferAfter();
    for (auto _ : state) {
        editor.Undo();
        state.PauseTiming();
        editor.Redo();
        state.ResumeTiming();
    }
    // The last Redo() leaves the single record applied, so a count other than 1 means the rename
    // was not recorded as one step.
    if (editor.undoCount() != 1) state.SkipWithError("no record to undo");
    editor.Close();
}

// Off-screen GL with slot 0 shown, as the program's layout view makes it.
struct GL {
    // The backend is chosen before Init() creates the views. When Init() fails, ready stays false
    // and the caller must skip.
    GL() : host(512, 384) {
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        ready = MoGLViewManager::Init(&host, [] { return false; }, [] {}, [](int, int) {}, [] {});
        if (!ready) return;
        gGLViewManager->OpenView(0);
        gGLViewManager->RenderView(0, true);
    }
    ~GL() {
        // Runs before the members are destroyed, so the host is still alive while the views are
        // torn down.
        if (gGLViewManager) gGLViewManager->Destroy();
    }
    MoGLOffscreenHost host;
    bool ready = false;
};

void BM_FloorRendererFrame(benchmark::State& state) {
    auto file = crowdEffect();
    std::unique_ptr<IMoEffectRenderer> renderer;
    // The argument is the renderer's version: 2 for MoEffectRenderV3, otherwise MoEffectRenderer.
    if (state.range(0) == 2) renderer = std::make_unique<MoEffectRenderV3>();
    else renderer = std::make_unique<MoEffectRenderer>();
    // A fixed seed, so repeated runs start from the same random sequence.
    renderer->setSeed(1);
    renderer->setEffectData(file->effectData);
    renderer->reload();
    renderer->setLoop(true);
    renderer->play();
    renderer->setFrame(100);
    for (auto _ : state) {
        renderer->update(1.0f);
        renderer->draw();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PreviewFrame(benchmark::State& state) {
    // Declared first and so destroyed last, after the editor and the effect it shows.
    GL gl;
    if (!gl.ready) {
        state.SkipWithError("no off-screen GL");
        return;
    }
    auto file = crowdEffect();
    Editor scene;
    TParticleEditor& editor = *scene.editor;
    editor.Open(file.get());
    editor.Show();
    // The list index is one below the version. The check that follows confirms the switch took
    // effect, since otherwise the wrong renderer would be timed.
    editor.Version->SetItemIndex(state.range(0) == 2 ? 1 : 0);
    IMoEffectRenderer* renderer = editor.previewRenderer();
    if (!renderer || renderer->getVersion() != state.range(0)) {
        state.SkipWithError("the renderer was not switched");
        return;
    }
    {
        // The braces release the lock before the loop calls RenderView().
        MoGLContextLock lock;
        // The editor reloads only the deterministic renderer; the classic one
        // is made to run the same effect here.
        if (state.range(0) == 1) renderer->reload();
        renderer->setLoop(true);
        renderer->play();
        renderer->setFrame(100);
        // The classic renderer is stepped one frame; the other is updated by zero, which leaves it
        // at frame 100.
        renderer->update(state.range(0) == 1 ? 1.0f : 0.0f);
    }
    OpenGLContext& slot = gGLViewManager->Slot(1);
    for (auto _ : state) {
        gGLViewManager->RenderView(1, false);
        MoGLContextLock lock;
        slot.Activate();
        // GL calls may return before the drawing is done; waiting here, with the slot's context
        // current, charges the drawing to the frame that asked for it.
        glFinish();
        slot.Deactivate();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The cast gives null for MoEffectRenderV3, whose count comes from getDrawParticleNum()
    // instead.
    auto* classic = dynamic_cast<MoEffectRenderer*>(renderer);
    state.counters["particles"] = classic ? classic->getParticleCount() : renderer->getDrawParticleNum();
    editor.Close();
}

}  // namespace

BENCHMARK(BM_FloorOneSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordedEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Undo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorRendererFrame)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
// Real time also counts waiting on the GL and work on other threads, which CPU time of the main
// thread would leave out. The fps rate uses the same clock.
BENCHMARK(BM_PreviewFrame)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Made before the application is initialised and, being static, kept until the process exits.
    static const MoServices services{MoEditorServiceOptions()};
    Application->Initialize(argc, argv);
    // Flags the library does not recognise stay in argv and are ignored, as nothing here reports
    // them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
