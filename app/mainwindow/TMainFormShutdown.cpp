// The main form's shut-down: the close button, the close query, the release
// order of the singletons and the destruction of the panels and sub-forms.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/MoMessageDialogPresenter.h"
#include "app/dialogs/MoNotifier.h"
#include "app/dialogs/TAnimationResizerForm.h"
#include "app/dialogs/TCellPivotEditor.h"
#include "app/dialogs/TCellReferenceForm.h"
#include "app/dialogs/TCellmapReferenceChangerForm.h"
#include "app/dialogs/TKeyOptimizerForm.h"
#include "app/editing/MoAnimePlayerHost.h"
#include "app/backup/MoAutoBackup.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/backup/MoProgressBar.h"
#include "app/compat/MoVersionCompatibility.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoLog.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/mainwindow/MoUpdateCheckThread.h"
#include "app/model/MoSignal.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowLayout.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoGLImageHost.h"
#include "app/shell/MoInitForemost.h"
#include "app/shell/MoSplash.h"
#include "app/stats/MoLogSender.h"
#include "app/update/MoUpdateCheck.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/Timer.h"

namespace {

// Takes the main form down in two stages: first the project, options and singletons, then the
// panels, sub-forms and remaining services. A normal close passes FormCloseQuery, FormClose and
// FormDestroy in that order, while a failed creation runs both stages through abandonCreation.
// m_Closed records that the first stage is done, so FormDestroy does not repeat it. When m_GLReady
// is false, the close handlers skip this work.
template <typename T>
void freeForm(T*& global) {
    if (!global) return;
    T* form = global;
    // Cleared before the delete, so code reached from the destructor that tests the global finds
    // null and not a form half destroyed. A second call for the same global does nothing.
    global = nullptr;
    delete form;
}

} // namespace

void TMainForm::QueryCloseMainWindow(bool& mayClose) {
    // A refused query leaves the window shown and the project loaded; hiding and dropping the
    // project wait for consent.
    if (!confirmSaveModifiedFiles(MoMessageId::QuerySaveAllFiles)) {
        mayClose = false;
        return;
    }
    Hide();
    gController.SetCurrentProject(nullptr, false);
    mayClose = true;
}

void TMainForm::FormCloseQuery(TObject*, bool& CanClose) {
    // CanClose keeps the value it came with, so a form whose start failed can close without the
    // steps below.
    if (!m_GLReady) return;
    if (gGxGuiShell) gGxGuiShell->HandleCloseQuery(CanClose);
    // A veto from the shell must end here, since the steps below drop the project and the backup
    // object.
    if (!CanClose) return;
    MoAutoBackup::destroy();
    gGLDisplayEnabled = false;
    gController.SetCurrentProject(nullptr, false);
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
    if (!m_GLReady) {
        m_Closed = true;
        return;
    }
    MoSplashManager::end();
    if (gOptions) {
        MoWindowLayout layout;
        captureLayout(layout);
        // Slot 0 is the layout the next start reads for its full-screen state. It is captured
        // while the panels still exist and saved before releaseSingletons destroys the options.
        gOptions->setWorkspaceLayout(0, layout);
        gOptions->saveToFile();
    }
    if (AttributeFloating) AttributeFloating->OnTerminate();
    releaseSingletons();
    // onAfterInitialization tests this flag after its message boxes and stops when the program was
    // closed meanwhile.
    m_Closed = true;
}

// Meant to run once: each caller sets m_Closed right after it. Options must be saved before the
// call, as they are destroyed here.
void TMainForm::releaseSingletons() {
    // The render thread goes first: what it draws with goes after it.
    if (gGLViewManager) gGLViewManager->EndThread();
    if (gViewActiveTimesCheckerTimer) gViewActiveTimesCheckerTimer->SetEnabled(false);
    MoLogsenderExit();
    MoOptions::destroy();
    MoSignal::destroy();
    GxGuiShell::ReleaseInstanceSlot();
    // Asked after this, the host would make a new player that nothing frees.
    m_PlayerRegistration.End();
    MoAnimePlayer::destroy();
    MoGLTextureManager::destroy();
    MoClipboard::destroy();
    destroyEffectElementRegistry();
    // The view manager is handled twice: its thread ends at the top, but the object stays until
    // the textures and the effect registry are gone.
    if (gGLViewManager) gGLViewManager->Destroy();
}

void TMainForm::FormDestroy(TObject*) {
    if (!m_GLReady) return;
    // Destroyed without a close (the application ended its loop first): the
    // render thread must still stop before the views it draws go.
    if (!m_Closed) {
        MoSplashManager::end();
        releaseSingletons();
        m_Closed = true;
    }
    destroyWindows();
    MoTerminateApplicationServices();
}

// Needs releaseSingletons to have run. Panels that were not created are skipped as null, which
// lets abandonCreation use it on a form only partly built.
void TMainForm::destroyWindows() {
    // The view manager is gone; the host goes before the drawer it watches.
    m_GLHost.reset();
    freeForm(SourceListFloating);
    freeForm(ObjectListFloating);
    freeForm(SourceObjectFloating);
    freeForm(LayoutFloating);
    freeForm(FrameControlFloating);
    freeForm(LayoutInfoFloating);
    freeForm(AttributeFloating);
    freeForm(AnimationResizerForm);
    freeForm(CellmapReferenceChangerForm);
    freeForm(KeyOptimizerForm);
    freeForm(CellReferenceForm);
    freeForm(CellPivotEditor);
    freeForm(CurveEditorForm);
    freeForm(ParticleEditor);
    MoProgressBar::destroy();
    GxGuiShell::Destroy();
    delete MoGLTaskRunner::myInst;
    // Reset because the pointer is a global that outlives this form; the delete above accepts
    // null.
    MoGLTaskRunner::myInst = nullptr;
    MoUpdaterXMLFileExit();
    if (gUndoBuffer) {
        delete gUndoBuffer;
        gUndoBuffer = nullptr;
    }
    if (m_Notifier) {
        delete m_Notifier;
        m_Notifier = nullptr;
    }
    m_MessagePresenter.reset();
}

void TMainForm::abandonCreation() {
    writeLog(MoLogLevel::error, u"MainForm creation failed.");
    // The thread may end later than this teardown. With its handler cleared, it no longer calls
    // back into a form whose options and windows are gone.
    if (m_UpdateCheckThread) m_UpdateCheckThread->OnTerminate = TNotifyEvent();
    MoSplashManager::end();
    releaseSingletons();
    m_Closed = true;
    destroyWindows();
}

bool TMainForm::CloseSubForms() {
    if (gManualWeight && gManualWeight->Visible()) {
        gManualWeight->Close();
        // Still visible after Close means the form refused to close, and false tells the caller
        // so. With no such form, or a hidden one, the result is true.
        if (gManualWeight->Visible()) return false;
    }
    return true;
}

void TMainForm::InitFailedTimerTimer(TObject*) {
    InitFailedTimer->SetEnabled(false);
    // With m_GLReady false, this close passes the query unchanged and FormClose only sets
    // m_Closed.
    Close();
}
