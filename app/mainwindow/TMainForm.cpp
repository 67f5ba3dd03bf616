/*
 * Builds the main window at start-up and connects it with the rest of the program. The constructor
 * binds component fields and event handlers by name and then loads the form resource; the create
 * handler runs the remaining steps in sequence, from the splash, the shell and the preferences
 * through the controllers, windows, tool bars and OpenGL to the last window layout. The steps hand
 * over through globals such as gOptions, gGxGuiShell and the window pointers, so a step may rely
 * on what earlier ones set and must not be moved ahead of them. Steps that can refuse return
 * false, and the create handler then ends the application.
 */
#include "app/mainwindow/TMainForm.h"

#include "app/colorpicker/TMoColorPicker.h"
#include "app/dialogs/MoMessageDialog.h"
#include "app/dialogs/MoMessageDialogPresenter.h"
#include "app/dialogs/MoNotifier.h"
#include "app/dialogs/TAnimationLengthScaler.h"
#include "app/dialogs/TAnimationResizerForm.h"
#include "app/dialogs/TAttributeSelector.h"
#include "app/dialogs/TCellPivotEditor.h"
#include "app/dialogs/TCellReferenceForm.h"
#include "app/dialogs/TCellmapReferenceChangerForm.h"
#include "app/dialogs/TCreateLabel.h"
#include "app/dialogs/TEffectSelecter.h"
#include "app/dialogs/TInputBoxDlg.h"
#include "app/dialogs/TInputPopBoxDlg.h"
#include "app/dialogs/TKeyOptimizerForm.h"
#include "app/dialogs/TLoadProgressDlgForm.h"
#include "app/dialogs/TMoBackupSettingDialog.h"
#include "app/dialogs/TMoConvertDeprecatedFeaturesDialog.h"
#include "app/dialogs/TMoGuidelineSettingEditor.h"
#include "app/dialogs/TMoOldVersionExporterDialog.h"
#include "app/dialogs/TRenderingSettingFrm.h"
#include "app/dialogs/TTagEditor.h"
#include "app/dialogs/TTagOrganizer.h"
#include "app/dialogs/TTagSelector.h"
#include "app/dialogs/keyeditors/TMoColorBlendEditor.h"
#include "app/dialogs/keyeditors/TMoEffectAttrEditor.h"
#include "app/dialogs/keyeditors/TMoPartsColorEditor.h"
#include "app/dialogs/keyeditors/TMoVertexAnimeEditor.h"
#include "app/editing/MoAnimePlayerHost.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/backup/MoProgressBar.h"
#include "app/compat/MoVersionCompatibility.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/mesh/TMoManualWeightBrushSetting.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/editors/toolwindows/TMoShaderEditor.h"
#include "app/editors/toolwindows/TMoSignalEditor.h"
#include "app/editors/toolwindows/TMoV4UserDataEditor.h"
#include "app/editors/toolwindows/TMoWeightEditor.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/mainwindow/MoMainFormDialogs.h"
#include "app/mainwindow/MoMainFormUsageStats.h"
#include "app/mainwindow/MoStartupNotices.h"
#include "app/mainwindow/MoToolWindowDescriptions.h"
#include "app/mainwindow/MoUpdateCheckThread.h"
#include "app/model/MoSignal.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoGLImageHost.h"
#include "app/shell/MoInitForemost.h"
#include "app/shell/MoSplash.h"
#include "app/stats/MoLogSender.h"
#include "app/update/MoUpdateCheck.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/MoLayoutCore.h"
#include "app/views/layout/MoLayoutView.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Media.h"
#include "platform/ui/Menus.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/Timer.h"


MO_DEFINE_CLASS(TMainForm, TForm)

TMainForm* MainForm = nullptr;

// The shared update record is made with the form, so that a check can hold it beyond the form's
// life.
TMainForm::TMainForm(TComponent* owner)
    : TForm(owner), m_UpdateCheckParams(std::make_shared<MoUpdateCheckState>()) {
    writeLog(MoLogLevel::info, u"MainForm constructing...");
    // Binding comes before the resource is loaded, so that the names it refers to are already
    // known when it is read.
    bindOwnFields();
    bindOwnHandlers();
    BindPaneHandlers();
    BindLauncherHandlers();
    BindLayoutHandlers();
    // Commands and setup switches are counted from the first one on.
    m_UsageStats.reset(new MoMainFormUsageStats());
    try {
        // May throw. A constructor that throws does not get its destructor run, so the catch has
        // to take down what was made before passing the exception on.
        LoadResource(u"MainForm");
    } catch (...) {
        abandonCreation();
        throw;
    }
    // Reached only when the resource has loaded; a failed creation leaves by the throw above and
    // skips it.
    m_Instance.Point(MainForm, this);
}

// Defined here, where the host's class is complete, so that the header can do with a forward
// declaration.
void TMainForm::UsageStatsHostDeleter::operator()(MoMainFormUsageStats* host) const { delete host; }

TMainForm::~TMainForm() {
    writeLog(MoLogLevel::info, u"MainForm destructing...");
    // A check still running ends without us.
    if (m_UpdateCheckThread) m_UpdateCheckThread->OnTerminate = TNotifyEvent();
    // Dropped before the members go, while the form is still whole.
    m_MessagePresenter.reset();
    // The manager holds a plain pointer to a player this form owns, so it has to let go before the
    // member is destroyed. The comparison leaves another player in place.
    if (MoSplashManager::player() == m_SplashPlayer.get()) MoSplashManager::withdrawPlayer();
    MoSetTestSection(u"panes", nullptr);
    MoSetTestSection(u"activePane", nullptr);
}

void TMainForm::bindOwnFields() {
// The macro turns the name into a string as well: MO_FIELD(ToolBar1) becomes
// BindField(u"ToolBar1", ToolBar1). A member therefore has to be spelled exactly like its
// component in the resource, and renaming one means renaming both.
#define MO_FIELD(name) BindField(u## #name, name)
    MO_FIELD(MainFormLayout); MO_FIELD(ToolBar1); MO_FIELD(ToolBarLayout); MO_FIELD(Layout4); MO_FIELD(logo_layout);
    MO_FIELD(LogoImage); MO_FIELD(Image2_Edition); MO_FIELD(ProgressBar_Layout); MO_FIELD(ProgressBar);
    MO_FIELD(ProgressBar_Text); MO_FIELD(Layout5); MO_FIELD(Edit1); MO_FIELD(SiteFindText); MO_FIELD(RainbowImage);
    MO_FIELD(Text_ver4disp); MO_FIELD(DockingLayout); MO_FIELD(LeftLayout); MO_FIELD(LeftPanel);
    MO_FIELD(MOSourceListLayout); MO_FIELD(MOSourceListPanel); MO_FIELD(MOSourceListTitle); MO_FIELD(LeftPaneSplitter);
    MO_FIELD(MOObjectListLayout); MO_FIELD(MOObjectListPanel); MO_FIELD(MOObjectListTitle); MO_FIELD(Layout2);
    MO_FIELD(MOObjectListToolBarLayout); MO_FIELD(LeftSplitter); MO_FIELD(CenterLayout); MO_FIELD(CenterPanel);
    MO_FIELD(CenterTopLayout); MO_FIELD(MOSourceObjectLayout); MO_FIELD(MOSourceObjectPanel);
    MO_FIELD(MOSourceObjectTitle); MO_FIELD(MOSourceObjectSubStatus); MO_FIELD(MOSourceObjectToolBarLayout);
    MO_FIELD(Layout1); MO_FIELD(CenterTopPaneSplitter); MO_FIELD(MOLayoutLayout); MO_FIELD(MOLayoutPanel);
    MO_FIELD(MOLayoutTitle); MO_FIELD(MOLayoutSubStatus); MO_FIELD(Layout3); MO_FIELD(MOLayoutToolBarLayout);
    MO_FIELD(CenterPaneSplitter); MO_FIELD(MOFrameControlLayout); MO_FIELD(MOFrameControlPanel);
    MO_FIELD(MOFrameControlTitle); MO_FIELD(RightSplitter); MO_FIELD(RightLayout); MO_FIELD(RightPanel);
    MO_FIELD(MOLayoutInfoLayout); MO_FIELD(MOLayoutInfoPanel); MO_FIELD(MOLayoutInfoTitle);
    MO_FIELD(RightPaneSplitter); MO_FIELD(MOAttributeLayout); MO_FIELD(MOAttributePanel); MO_FIELD(MOAttributeTitle);
    MO_FIELD(MainMenu1); MO_FIELD(OpenGLUpdateTimer); MO_FIELD(InitFailedTimer); MO_FIELD(FormInitializedTimer);
    MO_FIELD(FileOpenDelegateTimer); MO_FIELD(OnDropFilesTimer); MO_FIELD(RecentFileProcessTimer);
    MO_FIELD(DialogTimer); MO_FIELD(StyleBook1);
#undef MO_FIELD
}

// The strings are the names by which the form resource refers to its handlers; the compiler does
// not check them against it. The handlers of the panes, the launcher and the layouts are bound by
// functions of their own.
void TMainForm::bindOwnHandlers() {
    BindHandler(u"FormCreate", &TMainForm::FormCreate);
    BindHandler(u"FormCloseQuery", &TMainForm::FormCloseQuery);
    BindHandler(u"FormClose", &TMainForm::FormClose);
    BindHandler(u"FormDestroy", &TMainForm::FormDestroy);
    BindHandler(u"OpenGLUpdateTimerTimer", &TMainForm::OpenGLUpdateTimerTimer);
    BindHandler(u"InitFailedTimerTimer", &TMainForm::InitFailedTimerTimer);
    BindHandler(u"FormInitializedTimerTimer", &TMainForm::FormInitializedTimerTimer);
    BindHandler(u"FileOpenDelegateTimerTimer", &TMainForm::FileOpenDelegateTimerTimer);
    BindHandler(u"OnDropFilesTimerTimer", &TMainForm::OnDropFilesTimerTimer);
    BindHandler(u"RecentFileProcessTimerTimer", &TMainForm::RecentFileProcessTimerTimer);
    BindHandler(u"DialogTimerTimer", &TMainForm::DialogTimerTimer);
}

// The undo buffer keeps a plain pointer to this observer from initControllers on. It is taken out
// here unless the buffer has already gone.
TMainForm::UndoObserver::~UndoObserver() {
    if (gUndoBuffer) gUndoBuffer->handlers.erase(this);
}

// The test covers registrations that arrive while the shell does not exist, when there are no
// commands to refresh.
void TMainForm::UndoObserver::onRegistered() {
    if (gGxGuiShell) gController.RefreshUndoRedoCommand(true);
}

namespace {

// Takes ownership of the loaded bitmap. When the loader returns null the pointer is empty, which
// loadBitmapsByScale tests before it uses the logo.
std::shared_ptr<TBitmap> loadBitmap(const UnicodeString& name) { return std::shared_ptr<TBitmap>(MoLoadBitmapResource(name)); }

} // namespace


// Each step in the order start-up needs; one that fails ends the program
// there (the close and destroy handlers find m_GLReady false and release
// nothing).
void TMainForm::FormCreate(TObject*) {
    writeLog(MoLogLevel::info, u"MainForm on create");
    // Before anything can post: a post wakes the resting dispatch timer.
    DialogTimer->OnWake = TNotifyEvent(this, &TMainForm::DialogTimerWake);
    // gMoMainThread is the thread that made the program's first objects.
    // The instance guard and the window's event hooks.
    if (!GxGuiShell::AttachMainForm(this)) {
        // The call alone does not leave this handler; the return keeps the later steps from
        // running without what this one should have set up. The other refusals below follow the
        // same pattern.
        MoApplicationTerminate();
        return;
    }
    m_HostRegistration.Register(this);
    startSplash();
    loadBitmapsByScale();
    MoInitApplicationServices();
    MoUpdaterXMLFileInit();
    // The order counts: loadSettings is not tried when the shell refused, and the steps below use
    // gGxGuiShell and gOptions without testing them.
    if (!initGuiShell() || !loadSettings()) {
        MoApplicationTerminate();
        return;
    }
    initControllers();
    // The windows have to exist before the next step, which reads members through their globals,
    // and before initOpenGL, which draws on the layout window's drawer.
    createWindows();
    registerFormsAndToolBars();
    // OpenGL on the layout panel's drawer.
    if (!initOpenGL()) {
        MoMessageDlg(u"OpenGL Initialization failed", MoMsgDlgType::Custom, MoMsgDlgBtn::OK, 0, MoMsgDlgBtn::OK);
        MoApplicationTerminate();
        return;
    }
    // Needs the shell for the commands and the loaded preferences for the slot names.
    markCommands();
    if (!openLayoutView()) {
        MoApplicationTerminate();
        return;
    }
    // From here on no step refuses, so m_GLReady becomes true only in a start-up that passed every
    // check above.
    startRendering();
    checkDayAndUpdates();
    UpdateToolBarLogos();
    restoreLastLayout();
    writeLog(MoLogLevel::info, u"Invoke form initialized timer...");
    // One millisecond, so that the rest of the initialisation runs from the event loop soon after
    // this handler has returned.
    FormInitializedTimer->SetInterval(1);
    FormInitializedTimer->SetEnabled(true);
}

// The splash window and its video.
void TMainForm::startSplash() {
    writeLog(MoLogLevel::info, u"Loading splash...");
    // Made without an owner component: the unique pointer alone frees it, and an owner would free
    // it a second time.
    m_SplashPlayer = std::make_unique<TMediaPlayer>(nullptr);
    m_SplashMediaPath = MoGetBundleResourcePath(u"Splash/Splash.mp4");
    writeLog(MoLogLevel::info, u"  splash media file:" + m_SplashMediaPath);
    // A media file is assigned only when the player has none yet.
    if (m_SplashPlayer->FileName().IsEmpty()) {
        try {
            // A file that cannot be assigned is logged and start-up goes on; the splash is no
            // condition for the main window.
            m_SplashPlayer->SetFileName(m_SplashMediaPath);
        } catch (const Exception& e) {
            writeLog(MoLogLevel::error, UnicodeString(u"  Failed to assign media file: Exception ") + e.Message());
        }
    }
    MoSplashManager::start(m_SplashPlayer.get());
    // Shown at once, so that the user sees the program has started while
    // the rest of this handler builds the main window; the deferred
    // initialisation ends it.
    MoSplashManager::play();
}

// Every language reads the one built-in GUI XML.
bool TMainForm::initGuiShell() {
    writeLog(MoLogLevel::info, u"Loading GUI resources...");
    writeLog(MoLogLevel::info, u"Initializing GUI lib...");
    // The shell reaches the main form solely through these callbacks and the two pointers, so what
    // it needs from the window has to be set before Init.
    GxGuiShell::InitParam param;
    param.mainForm = this;
    param.mainMenu = MainMenu1;
    param.onOpenFile = TEvent<void(const UnicodeString&)>(this, &TMainForm::DelegateFileOpen);
    param.onQuitRequest = TEvent<bool()>(this, &TMainForm::QuerySaveBeforeQuit);
    param.onUpdateCommandStates = TEvent<void(bool)>(this, &TMainForm::UpdateCommandStates);
    param.onQueryClose = TEvent<void(bool&)>(this, &TMainForm::QueryCloseMainWindow);
    // Commands go to the dispatcher, not to the form. It is a member, so the address held by the
    // two events is good as long as the form lives.
    param.onDispatchCommand =
        TEvent<void(const UnicodeString&)>(&m_CommandDispatcher, &MoCommandDispatcher::dispatchCommand);
    param.onCommandHook = TEvent<void(const UnicodeString&)>(&m_CommandDispatcher, &MoCommandDispatcher::OnDoCommand);
    param.onWindowMiniaturize = TNotifyEvent(this, &TMainForm::OnMinimize);
    param.onWindowScreenChange = TNotifyEvent(this, &TMainForm::OnChangeScreen);
    // Read before loadSettings loads the preferences in full, so this is the value of the earlier
    // load; without any preferences the large images are used.
    param.useSmallToolBarImages = gOptions && gOptions->ToolBarSmallIcon;
    return GxGuiShell::Init(param);
}

// The preferences again, in full, and the signal settings.
bool TMainForm::loadSettings() {
    writeLog(MoLogLevel::info, u"Loading option file...");
    bool quitRequested = false;
    // The loader can ask to quit through the flag, which counts as a refusal even when it did
    // produce preferences.
    MoOptions::loadFromFile(gOptionFilePath, false, &quitRequested, MoDocumentBase::defaultIoOptions);
    if (!gOptions || quitRequested) return false;
    writeLog(MoLogLevel::info, u"Loading signal file...");
    MoSignal::loadFromFile(gSignalFilePath);  // whatever the outcome
    writeLog(MoLogLevel::info, u"QDUpdate mode:%d", {gOptions->updateMode});
    writeLog(MoLogLevel::info, u"Command logging:%d", {int(gOptions->logCommand)});
    writeLog(MoLogLevel::info, u"Send usage statistics:%d", {int(gOptions->sendUsageStatistics)});
    return true;
}

// Controllers and singletons.
void TMainForm::initControllers() {
    writeLog(MoLogLevel::info, u"Initializing controllers...");
    initEnumDisplayNames();
    initMessageTable();
    // Set before the direct call below: the preferences are already loaded, so the menu has to be
    // filled once by hand and afterwards follows each change.
    gOptions->onChanged = [this](MoOptions* options) { UpdateRecentFilesMenu(options); };
    UpdateRecentFilesMenu(gOptions);
    // The new object's address is dropped and the next line uses gUndoBuffer, so the constructor
    // has to set that global itself.
    if (!gUndoBuffer) new MoGlobalUndoBuffer(0);
    gUndoBuffer->handlers.insert(&m_UndoObserver);
    // The results of these instance calls are not used; they are made so that the singletons exist
    // from this point on.
    MoClipboard::instance();
    MoAnimePlayer::instance();
    // The controller switches, stops and seeks the player through its host.
    m_PlayerRegistration.Register(MoAnimePlayerHost::shared());
    MoGLTextureManager::instance();
    // Made only when there is none, so an existing runner and its work are kept.
    if (!MoGLTaskRunner::myInst) MoGLTaskRunner::myInst = new MoGLTaskRunner();
    createEffectElementRegistry();
    // The colours come from the shell's table and are kept in members, which is why this step has
    // to follow initGuiShell.
    m_FloatingBorderColor = gGxGuiShell->ColorTable(u"FloatingBorder");
    m_FloatingTitleBarBackColor = gGxGuiShell->ColorTable(u"FloatingTitleBarBack");
    m_CloseButtonEffectColor = gGxGuiShell->ColorTable(u"CloseButtonEffect");
    m_FloatingTitleBarActiveCaptionColor = gGxGuiShell->ColorTable(u"FloatingTitleBarActiveCaption");
    m_FloatingTitleBarInactiveCaptionColor = gGxGuiShell->ColorTable(u"FloatingTitleBarInactiveCaption");
}

// The panes' Show commands checked, the named layout slots' commands named
// (slot 0 has none).
void TMainForm::markCommands() {
    // The last command is no pane: it is the preview's loop switch, which starts checked as well.
    for (const char16_t* command : {u"ShowSourceList", u"ShowObjectList", u"ShowSourceObject", u"ShowLayout",
                                    u"ShowFrameControl", u"ShowLayoutInfo", u"ShowAttribute", u"PreviewToggleLoop"})
        gGxGuiShell->SetCommandChecked(command, true);
    // Slot 0 is the layout restoreLastLayout applies, not one the user names. A slot without a
    // name keeps the commands' default text; slot 2 with a name sets the text of SaveLayout2 and
    // RestoreLayout2.
    for (int slot = 1; slot <= 3; ++slot) {
        const UnicodeString& name = gOptions->workspaceLayout(slot).name;
        if (name.IsEmpty()) continue;
        gGxGuiShell->SetCommandText(u"SaveLayout" + IntToStr(slot), name);
        gGxGuiShell->SetCommandText(u"RestoreLayout" + IntToStr(slot), name);
    }
}

// No project yet, usage logging started, the canvas's view open; false when
// the built-in shaders were not built.
bool TMainForm::openLayoutView() {
    // Start-up opens no project; the controller is put into its state without one before the view
    // opens.
    gController.SetCurrentProject(nullptr, false);
    // Nothing is handed on before the user has seen the usage notice.
    MoLogsenderSetNoticeShown(MoUsageNoticeMarker() == kUsageNoticeVersion);
    // Has to follow the line above, so that the sender already knows whether the notice was shown
    // when it starts.
    MoLogsenderInit();
    gGLViewManager->OpenView(0);
    // This result decides whether the program goes on: the create handler shows no message for it
    // and ends the application.
    return MoGL_isShaderReady();
}

// Entered once the view is open and the shaders are ready. The close and destroy handlers release
// the OpenGL side only when m_GLReady is set.
void TMainForm::startRendering() {
    m_GLReady = true;
    ArrangePaneToolBars();
    gGxGuiShell->EnableOSMenu();
    writeLog(MoLogLevel::info, u"Invoke OpenGL thread...");
    // The last step here, so that the tool bars are arranged before the thread runs.
    gGLViewManager->BeginThread();
}

// Compares whole day numbers, so two starts on one day count as the same day however many hours
// lie between them.
void TMainForm::checkDayAndUpdates() {
    const std::int32_t today = MoTodayDayNumber();
    gDayChanged = gOptions->lastBootDate != today;
    // Mode 0 switches the check off. Otherwise it runs at most once a day as long as the stored
    // date is current: stored 100 and today 101 starts one, stored 101 does not. The stored date
    // is not changed here.
    if (gOptions->updateMode != 0 && gOptions->lastUpdateCheckDate != today) startUpdateCheck();
}

void TMainForm::restoreLastLayout() {
    writeLog(MoLogLevel::info, u"Restoring last window layout...");
    // Taken from slot 0 before it is applied. No saved main window record there means that no
    // earlier run has left a layout.
    const bool firstStart = !gOptions->workspaceLayout(0).swsMainForm.isDataSaved;
    applyLayout(gOptions->workspaceLayout(0));
    // The built-in arrangement is made at the designed size; the canvas
    // takes what the fitted window adds.
    if (firstStart) fitFirstStartBounds();
}

void TMainForm::loadBitmapsByScale() {
    writeLog(MoLogLevel::info, u"Loading logo bitmaps...");
    // A scale above 1 picks the bitmaps with the 2x suffix, so 1.5 uses the same ones as 2; a
    // scale of exactly 1 takes the plain names.
    const float scale = MoGetWindowScale(this);
    writeLog(MoLogLevel::info, u"  window scale:%f", {double(scale)});
    const bool twice = scale > 1.0f;
    auto pick = [twice](const UnicodeString& name) { return loadBitmap(twice ? name + u"2x" : name); };
    if (std::shared_ptr<TBitmap> logo = pick(u"ToolBarLogo")) {
        LogoImage->SetBitmap(logo.get());
        // The bitmap's width is in pixels and the control's in units of the window scale: a logo
        // 300 pixels wide gets a width of 150 at scale 2 and 200 at scale 1.5.
        LogoImage->SetWidth(float(logo->Width()) / scale);
    }
    m_PanelCloseBitmap = pick(u"PanelClose");
    m_PanelCloseActiveBitmap = pick(u"PanelCloseActive");
    m_PanelHelpBitmap = pick(u"PanelHelp");
    m_PanelHelpActiveBitmap = pick(u"PanelHelpActive");
    m_ToolBarShowHiddenBitmap = pick(u"ToolBarShowHidden");
    m_ToolBarShowHiddenActiveBitmap = pick(u"ToolBarShowHiddenActive");
}

// The form is passed as the owner, so the pointers need not be kept here. Later steps find the
// windows through their globals, such as LayoutFloating and gPreviewForm, so a window taken out of
// this list must also leave the registration and tool bar lists.
void TMainForm::createWindows() {
    writeLog(MoLogLevel::info, u"Creating windows...");
    new TSourceListFloating(this);
    new TObjectListFloating(this);
    new TSourceObjectFloating(this);
    new TLayoutFloating(this);
    TFrameControlFloating::CreateInstance(this);
    new TLayoutInfoFloating(this);
    new TAttributeFloating(this);
    new TAnimationResizerForm(this);
    new TCellmapReferenceChangerForm(this);
    new TKeyOptimizerForm(this);
    new TAnimationLengthScaler(this);
    TCellPivotEditor::CreateInstance(this);
    TCellReferenceForm::CreateInstance(this);
    TCurveEditorForm::CreateInstance(this);
    new TRenderingSettingFrm(this);
    new TMeshEditor(this);
    // Registers itself with the shell as it is made, which is why its row in the tool window table
    // is not marked for registration and why the shell has to exist by now.
    new TParticleEditor(this, nullptr);
    new TEffectSelecter(this);
    new TInputBoxDlg(this);
    new TInputPopBoxDlg(this);
    new TCreateLabel(this);
    new TMoVertexAnimeEditor(this);
    new TMoPartsColorEditor(this);
    new TMoColorBlendEditor(this);
    new TMoShaderEditor(this);
    new TMoColorPicker(this);
    new TMoV4UserDataEditor(this);
    new TMoManualWeight(this);
    new TMoManualWeightBrushSetting(this);
    new TMoSignalEditor(this);
    new TMoPreview(this);
    new TMoEffectAttrEditor(this);
    new TMoBackupSettingDialog(this);
    new TMoMessageDialog(this);
    // Follows the making of the message dialog; the destructor releases it explicitly.
    m_MessagePresenter = std::make_unique<MoMessageDialogPresenter>();
    new TTagEditor(this);
    new TTagOrganizer(this);
    new TTagSelector(this);
    new TAttributeSelector(this);
    new TMoWeightEditor(this);
    new TMoConvertDeprecatedFeaturesDialog(this);
    new TMoOldVersionExporterDialog(this);
    new TLoadProgressDlgForm(this);
    new TMoGuidelineSettingEditor(this);
    installAttributeEditorWindows();

    // The shared progress bar works on controls of this form, so it can be set up only after the
    // resource has bound them.
    MoProgressBar::instance()->init(ProgressBar_Layout, ProgressBar, ProgressBar_Text);
    // These splitters lie between panes stacked one above the other, so their thickness is a
    // height; the three below stand between neighbours side by side, where it is a width.
    for (TSplitter* splitter : {LeftPaneSplitter, CenterPaneSplitter, RightPaneSplitter})
        splitter->SetHeight(SplitterThickness);
    for (TSplitter* splitter : {LeftSplitter, CenterTopPaneSplitter, RightSplitter})
        splitter->SetWidth(SplitterThickness);
}

// Needs every window made by createWindows: globals are followed here without a null test.
void TMainForm::registerFormsAndToolBars() {
    writeLog(MoLogLevel::info, u"Registering panes...");
    RegisterPanes();
    for (TCommonCustomForm* form : std::initializer_list<TCommonCustomForm*>{
             this, SourceListFloating, ObjectListFloating, SourceObjectFloating, LayoutFloating, FrameControlFloating,
             LayoutInfoFloating, AttributeFloating})
        gGxGuiShell->RegisterForm(form);
    // Emptied first, so that a second pass would not list a window twice.
    m_ToolWindows.clear();
    for (const MoToolWindowDescription& window : MoToolWindowDescriptions()) {
        // The two flags are independent: the mesh editor is registered but does not return with
        // the main window. A row with either flag must have a form function, and its window must
        // exist by now.
        if (window.registeredByMain) gGxGuiShell->RegisterForm(window.form());
        if (window.returnsWithMain) m_ToolWindows.push_back(window.form());
    }

    // Pairs a tool bar's name with the layout it is built into. The member reads happen as the
    // array is built, so the forms must exist even though the loop below tolerates a null
    // container.
    const std::pair<const char16_t*, TControl*> toolBars[] = {
        {u"Main", ToolBarLayout},
        {u"SourceObject", SourceObjectFloating->ToolBarLayout},
        {u"Layout", LayoutFloating->ToolBarLayout},
        {u"FrameControl", FrameControlFloating->ToolBarLayout},
        {u"FrameControlBottom", FrameControlFloating->BottomToolBarLayout},
        {u"ObjectList", ObjectListFloating->ToolBarLayout},
        {u"ObjectListTagBar", ObjectListFloating->TagBarButtons_Layout},
        {u"MeshEditor", MeshEditor->LayoutToolBar},
        {u"PreviewTop", gPreviewForm->LayoutTop},
        {u"PreviewBottom", gPreviewForm->LayoutBottom},
    };
    for (const auto& [name, container] : toolBars)
        if (container) gGxGuiShell->BuildToolBar(name, container);

    // Comes after the Main tool bar is built, because the notifier is added to the same layout.
    createNotifier();
    // The small images need lower headers. Both the docked headers of this form and the matching
    // bars of the floating forms are set, so a pane keeps its proportions in either place.
    if (gOptions->ToolBarSmallIcon) {
        MOSourceObjectTitle->SetHeight(28);
        MOLayoutTitle->SetHeight(28);
        for (TControl* control : std::initializer_list<TControl*>{MOSourceObjectToolBarLayout, MOLayoutToolBarLayout,
                                                                   MOObjectListTitle, MOObjectListToolBarLayout})
            control->SetHeight(24);
        for (TControl* control : std::initializer_list<TControl*>{
                 SourceObjectFloating->ToolBar, SourceObjectFloating->ToolBarLayout, LayoutFloating->ToolBar,
                 LayoutFloating->ToolBarLayout, ObjectListFloating->ToolBar, ObjectListFloating->ToolBarLayout,
                 FrameControlFloating->LeftPaneTop, FrameControlFloating->TreeTB, FrameControlFloating->ToolBarLayout,
                 FrameControlFloating->RightPaneTop, FrameControlFloating->ChartSlider})
            if (control) control->SetHeight(24);
    }
    // The text comes from the shell's string table, so it follows the loaded language.
    SiteFindText->SetText(gGxGuiShell->StringTable(u"HelpFind"));
    // Both panes start with an empty status text, since no project is open. The form's tag string
    // names the pane.
    setPaneTitle(SourceObjectFloating->TagString(), UnicodeString());
    setPaneTitle(LayoutFloating->TagString(), UnicodeString());
}

void TMainForm::createNotifier() {
    // Owned by the tool bar layout, so m_Notifier is a plain pointer that must not be deleted
    // here; AddObject at the end makes it visible there.
    m_Notifier = new MoNotifier(ToolBarLayout, 240, 4);
    m_Notifier->SetLogCaptureEnable(true);
    // The colours are alpha, red, green, blue from the top byte down: 0xFF808080 is an opaque mid
    // grey.
    m_Notifier->SetRectangleStrokeColor(0xFF808080);
    m_Notifier->SetRectangleFillColor(0xFF000000);
    m_Notifier->SetLabelColor(0xFFFFFFFF);
    m_Notifier->SetDialogLabelColor(0xFFFFFFFF);
    m_Notifier->SetLinkLabelColor(0xFF87CEFA);
    m_Notifier->SetOnLinkLabelClick(TNotifyEvent(this, &TMainForm::OnLinkLabelClick));
    m_Notifier->SetButtonStyle(u"MoMainToolBarButtonStyle");
    // Without the resource the button simply has no image. The strip is freed at the end of the
    // block.
    if (std::unique_ptr<TBitmap> strip{MoLoadBitmapResource(u"console_icon_info_16x16")}) {
        // The strip holds square pictures side by side, so its height is the side of one: a strip
        // of 32 by 16 gives an icon of 16 by 16, taken from the left end.
        const int side = strip->Height();
        TBitmap icon(side, side);
        // Cleared to transparent before the copy, so that no undefined pixels stay in the icon.
        icon.Clear(0);
        MoCopyFromBitmap(icon, strip.get(), TRect(0, 0, side, side), 0, 0);
        m_Notifier->SetButtonImage(&icon);
    }
    m_Notifier->SetButtonHint(this, formatStringTableText(u"NoticeListDialogTitle"));
    ToolBarLayout->AddObject(m_Notifier);
}

bool TMainForm::initOpenGL() {
    writeLog(MoLogLevel::info, u"Initializing OpenGL...");
    // A missing window or drawer counts as a failed initialisation, which the create handler
    // reports with a message before it ends the application.
    if (!LayoutFloating || !LayoutFloating->OpenGLDrawer) return false;
    // Kept in a member because the view manager is given a plain pointer to it.
    m_GLHost = std::make_unique<MoGLImageHost>(LayoutFloating->OpenGLDrawer);
    return MoGLViewManager::Init(m_GLHost.get(), layoutViewNeedsRedraw, drawLayoutView, onLayoutViewResize,
                                 &TMainForm::OnLayoutViewResized);
}

void TMainForm::startUpdateCheck() {
    // Created suspended, so that the end handler and the member are in place before the check can
    // finish. The form does not delete the object: it frees itself after its end handler.
    auto* thread = new MoUpdateCheckThread(true, m_UpdateCheckParams);
    thread->OnTerminate = TNotifyEvent(this, &TMainForm::OnUpdateCheckThreadTerminate);
    m_UpdateCheckThread = thread;
    thread->Start();
}

// The view's context moved or changed size: the canvas draws again at it.
void TMainForm::OnLayoutViewResized() {
    // A plain callback without a form of its own, so it goes through the global holder. The view
    // can change size before the canvas core exists, and then there is nothing to draw again.
    if (MoLayoutCoreHolder::myInst && MoLayoutCoreHolder::myInst->core()) MoLayoutCoreHolder::myInst->core()->updateView();
}
