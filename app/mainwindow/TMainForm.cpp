#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/MoMessageDialog.h"
#include "app/dialogs/MoMessageDialogPresenter.h"
#include "app/dialogs/TCellReferenceForm.h"
#include "app/dialogs/TInputBoxDlg.h"
#include "app/dialogs/TInputPopBoxDlg.h"
#include "app/dialogs/TLoadProgressDlgForm.h"
#include "app/foundation/MoShellUtil.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoInitForemost.h"
#include "app/shell/MoSplash.h"
#include "platform/ui/Media.h"

MO_DEFINE_CLASS(TMainForm, TForm)

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
    BindHandler(u"FormCreate", &TMainForm::FormCreate);
    BindHandler(u"FormClose", &TMainForm::FormClose);
    BindHandler(u"FormDestroy", &TMainForm::FormDestroy);
    LoadResource(u"MainForm");
}

TMainForm::~TMainForm() {
    messagePresenter_.reset();
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate(TObject*) {
    if (!GxGuiShell::AttachMainForm(this)) {
        MoApplicationTerminate();
        return;
    }
    // The splash job waits hidden; the video is optional.
    auto* player = new TMediaPlayer(nullptr);
    player->SetFileName(MoGetBundleResourcePath(u"Splash/Splash.mp4"));
    MoSplashManager::start(player);
    MoInitApplicationServices();
    // The program's own message box and the window long jobs run under.
    new TMoMessageDialog(this);
    messagePresenter_ = std::make_unique<MoMessageDialogPresenter>();
    new TLoadProgressDlgForm(this);
    new TInputBoxDlg(this);
    new TInputPopBoxDlg(this);
    TCellReferenceForm::CreateInstance(this);
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
    MoSplashManager::end();
    GxGuiShell::ReleaseInstanceSlot();
}

void TMainForm::FormDestroy(TObject*) {
    messagePresenter_.reset();
    MoTerminateApplicationServices();
}
