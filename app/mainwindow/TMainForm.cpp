#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/MoMessageDialog.h"
#include "app/dialogs/MoMessageDialogPresenter.h"
#include "app/dialogs/TCellReferenceForm.h"
#include "app/dialogs/TInputBoxDlg.h"
#include "app/dialogs/TInputPopBoxDlg.h"
#include "app/dialogs/TLoadProgressDlgForm.h"
#include "app/editing/MoCommandDispatcher.h"
#include "app/editing/MoProgressBar.h"
#include "app/editing/MoProjectOpen.h"
#include "app/editing/MoVersionCompatibility.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoShellUtil.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoInitForemost.h"
#include "app/shell/MoSplash.h"
#include "platform/ui/Media.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

MO_DEFINE_CLASS(TMainForm, TForm)

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* owner) : TForm(owner), dispatcher_(std::make_unique<MoCommandDispatcher>()) {
    BindField(u"MainMenu1", MainMenu1);
    BindField(u"MainToolBar", MainToolBar);
    BindField(u"ProgressBar_Layout", ProgressBar_Layout);
    BindField(u"ProgressBar", ProgressBar);
    BindField(u"ProgressBar_Text", ProgressBar_Text);
    BindField(u"FileOpenDelegateTimer", FileOpenDelegateTimer);
    BindHandler(u"FormCreate", &TMainForm::FormCreate);
    BindHandler(u"FormCloseQuery", &TMainForm::FormCloseQuery);
    BindHandler(u"FormClose", &TMainForm::FormClose);
    BindHandler(u"FormDestroy", &TMainForm::FormDestroy);
    BindHandler(u"FormResize", &TMainForm::FormResize);
    BindHandler(u"FileOpenDelegateTimerTimer", &TMainForm::FileOpenDelegateTimerTimer);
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

    writeLog(MoLogLevel::info, u"Initializing GUI lib...");
    GxGuiShell::InitParam param;
    param.mainForm = this;
    param.mainMenu = MainMenu1;
    param.onOpenFile = TEvent<void(const UnicodeString&)>(this, &TMainForm::OpenFile);
    param.onQuitRequest = TEvent<bool()>(this, &TMainForm::QuitRequest);
    param.onDispatchCommand = TEvent<void(const UnicodeString&)>(dispatcher_.get(), &MoCommandDispatcher::dispatchCommand);
    param.onCommandHook = TEvent<void(const UnicodeString&)>(dispatcher_.get(), &MoCommandDispatcher::OnDoCommand);
    param.useSmallToolBarImages = gOptions && gOptions->ToolBarSmallIcon;
    if (!GxGuiShell::Init(param)) {
        MoApplicationTerminate();
        return;
    }
    gGxGuiShell->RegisterForm(this);
    gGxGuiShell->BuildToolBar(u"Main", MainToolBar);
    gGxGuiShell->EnableOSMenu();
    MoProgressBar::instance()->init(ProgressBar_Layout, ProgressBar, ProgressBar_Text);
    initialized_ = true;
}

void TMainForm::FormCloseQuery(TObject*, bool& CanClose) {
    if (initialized_ && gGxGuiShell) gGxGuiShell->HandleCloseQuery(CanClose);
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
    MoSplashManager::end();
    GxGuiShell::ReleaseInstanceSlot();
}

void TMainForm::FormDestroy(TObject*) {
    MoProgressBar::destroy();
    GxGuiShell::Destroy();
    messagePresenter_.reset();
    MoTerminateApplicationServices();
}

void TMainForm::FormResize(TObject*) {
    if (gGxGuiShell) gGxGuiShell->UpdateOverlayLayout();
}

void TMainForm::OpenFile(const UnicodeString& path) {
    // The file opens on a later turn of the event loop.
    FileOpenDelegateTimer->SetTagString(path);
    FileOpenDelegateTimer->SetEnabled(true);
}

void TMainForm::FileOpenDelegateTimerTimer(TObject*) {
    FileOpenDelegateTimer->SetEnabled(false);
    const UnicodeString path = FileOpenDelegateTimer->TagString();
    if (!path.IsEmpty() && querySaveModifiedProject(MoMessageId::QuerySaveAllFiles)) openProject(path);
}

bool TMainForm::QuitRequest() { return querySaveModifiedProject(MoMessageId::QuerySaveAllFiles); }
