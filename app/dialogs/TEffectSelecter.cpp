/*
 * Lets the user pick an effect by name while a preview of the highlighted one runs in a GL view.
 * Two threads meet here: the form's handlers change the preview, and the render thread enters
 * previewResize and previewDraw through gAlive, with MoGLContextLock between them. FormShow
 * creates the view when there is none yet, refills the list and makes a renderer; ListBox1Change
 * points it at the highlighted effect and records the name; FormClose drops the renderer and hides
 * the view, which is kept for the next showing. Choose wraps this as one modal call that returns
 * selectedName.
 */
#include "app/dialogs/TEffectSelecter.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/effects/IMoEffectRenderer.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoTick.h"
#include "app/gl/MoGLDraw.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLViewManager.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoGLImageHost.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <GL/glew.h>

#include <atomic>

MO_DEFINE_CLASS(TEffectSelecter, MoDialog)

TEffectSelecter* TEffectSelecter::Inst = nullptr;

namespace {

constexpr std::int32_t kPreviewSlot = 2;
constexpr TAlphaColor kMissingColor = 0xFFFF8C00;

// The window the render thread's callbacks reach while it lives; changed
// under the GL lock only.
std::atomic<TEffectSelecter*> gAlive{nullptr};

}  // namespace

TEffectSelecter::TEffectSelecter(TComponent* owner) : MoDialog(owner) {
    BindField(u"ListBox1", ListBox1);
    BindField(u"Splitter", Splitter);
    BindField(u"GLDrawer", GLDrawer);
    BindHandler(u"FormShow", &TEffectSelecter::FormShow);
    BindHandler(u"FormClose", &TEffectSelecter::FormClose);
    BindHandler(u"FormKeyDown", &TEffectSelecter::FormKeyDown);
    BindHandler(u"ListBox1Change", &TEffectSelecter::ListBox1Change);
    BindHandler(u"ListBox1DblClick", &TEffectSelecter::ListBox1DblClick);
    LoadResource(u"EffectSelecter");
    SetCaption(formatStringTableText(u"EffectSelectForm_Name"));
    instance_.Point(Inst, this);
    MoGLContextLock lock;
    // A free-standing root: a default part at the origin.
    partState_ = std::make_unique<MoRootPartState>();
    // Set last, so a callback that finds the window also finds its partState_ built.
    gAlive = this;
}

TEffectSelecter::~TEffectSelecter() {
    {
        MoGLContextLock lock;
        // Cleared under the lock, so no callback is drawing while the renderer and part state go;
        // later ones find null and do nothing.
        gAlive = nullptr;
        renderer_.reset();
        partState_.reset();
        if (viewCreated_ && gGLViewManager) {
            MoGLViewManager::DestroySub(kPreviewSlot);
            // viewHost_ is freed with this window, so the slot must not keep its pointer.
            gGLViewManager->Slot(kPreviewSlot).image = nullptr;
        }
    }
}

void TEffectSelecter::Open(TCommonCustomForm* owner, const UnicodeString& name) {
    TEffectSelecter* selecter = Inst;
    if (!selecter) return;
    selecter->initialName_ = name;
    selecter->selectedName = name;
    MoAdjustWindowPosAtMouseCursor(owner ? owner : selecter, selecter);
    MoShowModal(selecter);
}

UnicodeString TEffectSelecter::Choose(const UnicodeString& name) {
    if (!Inst) return name;
    Open(Application->MainForm(), name);
    // The window may have been destroyed during the modal run, so Inst is tested again.
    return Inst ? Inst->selectedName : name;
}

bool TEffectSelecter::previewPlaying() const {
    MoGLContextLock lock;
    return renderer_ && renderer_->isplay();
}

void TEffectSelecter::FormShow(TObject* sender) {
    MoGLContextLock lock;
    selectedName = initialName_;
    // Done once: later showings reuse the view, and after a failed InitSub the next showing tries
    // again with the same host.
    if (!viewCreated_ && gGLViewManager) {
        if (!viewHost_) viewHost_ = std::make_unique<MoGLImageHost>(GLDrawer);
        viewWidth_ = static_cast<int>(GLDrawer->Width());
        viewHeight_ = static_cast<int>(GLDrawer->Height());
        viewCreated_ = gGLViewManager->InitSub(
            viewHost_.get(), kPreviewSlot, [] { return true; },
            [] {
                // Goes through gAlive instead of capturing the window, which may be gone when the
                // manager calls.
                if (TEffectSelecter* selecter = gAlive.load()) selecter->previewDraw();
            },
            [](std::int32_t width, std::int32_t height) {
                if (TEffectSelecter* selecter = gAlive.load()) selecter->previewResize(width, height);
            },
            [] {});
        if (viewCreated_) gGLViewManager->OpenView(kPreviewSlot);
        else writeLog(MoLogLevel::error, u"Failed to GL init sub");
    }
    if (viewCreated_) gGLViewManager->ShowView(true, kPreviewSlot);

    names_.clear();
    std::vector<MoDocumentBase*> documents;
    if (MoProject* project = gController.getProject()) project->getEffectList(names_, &documents);
    ListBox1->Clear();
    int initial = -1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        auto* item = new TListBoxItem(ListBox1);
        auto* text = new TText(item);
        text->SetParent(item);
        text->SetAlign(TAlignLayout::Client);
        // Lets clicks reach the list item beneath the text.
        text->SetHitTest(false);
        text->SetHorzTextAlign(TTextAlign::Leading);
        text->SetWordWrap(false);
        text->Margins()->SetLeft(4);
        text->SetText(names_[i]);
        text->SetColor(i < documents.size() && MoProject::isLoadFailed(documents[i]) ? kMissingColor : 0xFFFFFFFF);
        item->SetParent(ListBox1);
        // With duplicate names the first match is highlighted; with no match initial stays -1 and
        // nothing is.
        if (initial < 0 && names_[i] == initialName_) initial = static_cast<int>(i);
    }
    // Needed before the selection is set, as ListBox1Change does nothing without a renderer.
    renderer_ = MoMakeEffectRenderer();
    firstFrame_ = true;
    ListBox1->SetItemIndex(initial);
    // Called directly because setting an index equal to the present one may raise no change. The
    // handler takes the lock that FormShow already holds, so the lock has to be re-entrant.
    ListBox1Change(ListBox1);
    MoDialog::FormShow(sender);
    // The form is shown once this handler returned: the view's host, which
    // the render thread asks, learns it then.
    MoPostTimerProc(
        [self = TComponentRef<TEffectSelecter>(this)] {
            if (TEffectSelecter* selecter = self.Get(); selecter && selecter->viewHost_) selecter->viewHost_->Refresh();
            return true;
        },
        false, 1);
}

void TEffectSelecter::ListBox1Change(TObject*) {
    MoGLContextLock lock;
    if (!renderer_) return;
    const int index = ListBox1->ItemIndex();
    if (index < 0 || index >= static_cast<int>(names_.size())) {
        renderer_->setParentAnimeState(partState_.get());
        renderer_->stop();
        return;
    }
    MoProject* project = gController.getProject();
    MoEffectFile* effect = project ? project->getEffectByName(names_[static_cast<std::size_t>(index)]) : nullptr;
    // selectedName is left alone here and for an empty selection: after effect A, highlighting one
    // that failed to load still gives A.
    if (!effect || MoProject::isLoadFailed(effect)) {
        renderer_->stop();
        return;
    }
    selectedName = names_[static_cast<std::size_t>(index)];
    // The settings and data go in before reload and play start the effect; the tick count as seed
    // varies the run from one highlighting to the next.
    renderer_->setParentAnimeState(partState_.get());
    renderer_->setLoop(true);
    renderer_->setSeed(MoGetTickCount());
    renderer_->setEffectData(effect->effectData);
    renderer_->reload();
    renderer_->play();
}

void TEffectSelecter::ListBox1DblClick(TObject*) {
    MoGLContextLock lock;
    const int index = ListBox1->ItemIndex();
    MoProject* project = gController.getProject();
    if (index < 0 || index >= static_cast<int>(names_.size()) || !project) return;
    MoEffectFile* effect = project->getEffectByName(names_[static_cast<std::size_t>(index)]);
    if (!effect || MoProject::isLoadFailed(effect)) return;
    selectedName = names_[static_cast<std::size_t>(index)];
    Close();
}

void TEffectSelecter::FormClose(TObject* sender, TCloseAction& action) {
    MoGLContextLock lock;
    // previewDraw tests renderer_ under the lock, so a frame drawn after this shows no effect.
    renderer_.reset();
    if (viewCreated_ && gGLViewManager) gGLViewManager->ShowView(false, kPreviewSlot);
    MoDialog::FormClose(sender, action);
}

void TEffectSelecter::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}

// ---- the preview (render thread, under the GL lock)

void TEffectSelecter::previewResize(int width, int height) {
    glViewport(0, 0, width, height);
    viewWidth_ = width;
    viewHeight_ = height;
}

void TEffectSelecter::previewDraw() {
    if (!viewCreated_ || !gGLDisplayEnabled) return;
    MoGLContextLock lock;
    const std::uint32_t now = MoGetTickCount();
    // Unsigned subtraction survives a wrapped counter: from 0xFFFFFFFB to 5 gives 10. The first
    // frame counts as 0, so the time the window spent closed is not played.
    std::uint32_t elapsed = firstFrame_ ? 0 : now - lastTick_;
    // A long pause (a closed lid, a debugger) advances as one frame.
    if (elapsed > 10000) elapsed = 16;
    firstFrame_ = false;
    const float w = static_cast<float>(viewWidth_.load()), h = static_cast<float>(viewHeight_.load());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin in the middle: a width of 400 spans -200 to 200.
    glOrtho(-w / 2, w / 2, -h / 2, h / 2, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Looking from (0, 0, 1) at the origin with y up.
    glTranslatef(0.0f, 0.0f, -1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    if (renderer_ && partState_) {
        partState_->updateMatrix();
        glBindTexture(GL_TEXTURE_2D, 0);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawDottedBox(50, 20, MoRgba<float>(0.5f, 0.5f, 0.5f, 0.5f));
        DrawMarker(MoVector2(0, 0), 1024, MoRgba<float>(0.8f, 0.8f, 0.8f, 0.8f), 2);
        if (renderer_->isplay()) {
            // The step is counted in frames of 1/30 second: 16 ms gives 16 / 33.3 = 0.48.
            renderer_->update(static_cast<float>(elapsed) / (1000.0f / 30.0f));
            renderer_->draw();
        }
    }
    glFlush();
    // Kept up even when nothing plays, so an effect started later does not jump ahead by the idle
    // time.
    lastTick_ = now;
}
