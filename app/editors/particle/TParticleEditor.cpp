// The particle editor window: construction, opening a document, showing,
// closing, the remembered placement and the commands it hosts.
#include "app/editors/particle/TParticleEditor.h"

#include "app/dialogs/TCellReferenceForm.h"
#include "app/dialogs/TEasingCatalog.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editors/particle/MoEffectValueControls.h"
#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effectrender/MoEffectRenderer.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoTick.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoProjectSettings.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoGLImageHost.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cmath>

MO_DEFINE_CLASS(TParticleEditor, MoModalEditor)

TParticleEditor* ParticleEditor = nullptr;

TParticleEditor* TParticleEditor::myInst = nullptr;
// Set by Open() and cleared by FormClose(), so it tells a window with a document from one that is
// merely constructed. FormClose() and ParticleEditor_SetSettings() act on it.
TParticleEditor* TParticleEditor::m_openInstance = nullptr;
// The placement is static so that it outlasts the window: the constructor hands it to the base
// class for the next one. These starting values differ from those of ResetWindowSettings().
int TParticleEditor::m_windowLeft = 200;
int TParticleEditor::m_windowTop = 200;
int TParticleEditor::m_windowWidth = 400;
int TParticleEditor::m_windowHeight = 600;
int TParticleEditor::m_windowZoom = 100;
bool TParticleEditor::m_isFullScreen = false;

// Builds the controls but loads no document: the file is only stored, and Open() reads it. Undo
// stays disabled throughout, and isLoading stays set until the controls are ready.
TParticleEditor::TParticleEditor(TComponent* owner, MoEffectFile* file)
    : MoModalEditor(owner, {m_windowLeft, m_windowTop, m_windowWidth, m_windowHeight, m_isFullScreen},
                    Level::floating) {
    // Names are bound to fields and handlers before the resource is loaded. From setTexts() on,
    // the code uses these pointers without a null check.
    bindControls();
    LoadResource(u"ParticleEditor");
    TestButton = new TButton(this);
    TestButton->SetName(u"TestButton");
    TestButton->SetVisible(false);
    TestButton->OnClick = TNotifyEvent(this, &TParticleEditor::TestButtonClick);
    TestButton->SetParent(this);

    effectFile_ = file;
    isUndoEnabled = false;
    isLoading = true;
    currentEditor = this;
    m_openInstance = nullptr;
    instance_.Point(myInst, this);
    particleEditor_.Point(ParticleEditor, this);
    // Not tied to a part here; Open() hands it to the renderer as the parent state.
    previewPartState = std::make_unique<MoPartState>();
    isGLViewReady = false;
    MoTakeMainStyleBook(this);

    setTexts();
    WarningLabel->SetVisible(false);
    Rectangle2->SetVisible(false);
    MoLocalizeTexts(this, u"EffectEditor_");

    // The layout scale boxes take the place of their designed number boxes.
    int tabOrder = 0;
    // Each pair joins a designed box, used for its position and size, with the address of the
    // member that receives the new spin box.
    for (auto [designed, box] : {std::pair{editLayoutScaleX, &layoutScaleXSpinBox},
                                 std::pair{editLayoutScaleY, &layoutScaleYSpinBox}}) {
        auto* spin = new MoCustomSpinbox(this);
        spin->SetParent(GroupBox2);
        spin->SetBounds(designed->Position()->X(), designed->Position()->Y(), designed->Width(), designed->Height());
        spin->SetMin(0);
        spin->SetMax(1000);
        spin->SetValueType(TNumValueType::Integer);
        spin->SetIncrement(5);
        spin->SetValue(100);
        spin->SetStyleLookup(u"MoSpinBoxStyleEf");
        spin->SetTabOrder(tabOrder++);
        *box = spin;
    }
    layoutScaleXSpinBox->SetName(u"layoutScaleXSpinBox");
    layoutScaleYSpinBox->SetName(u"layoutScaleYSpinBox");
    // The handlers are attached after SetValue(100), so that first value does not reach them. One
    // handler serves both events because MoCustomSpinbox holds back OnChange while the box is
    // being left, and OnExit then delivers the value.
    layoutScaleXSpinBox->OnChange = TNotifyEvent(this, &TParticleEditor::editLayoutScaleXChange);
    layoutScaleXSpinBox->OnExit = TNotifyEvent(this, &TParticleEditor::editLayoutScaleXChange);
    layoutScaleYSpinBox->OnChange = TNotifyEvent(this, &TParticleEditor::editLayoutScaleYChange);
    layoutScaleYSpinBox->OnExit = TNotifyEvent(this, &TParticleEditor::editLayoutScaleYChange);

    currentFrame = 0;
    createEffectElementRegistry();
    MoCenterFormOnScreen(this);
    {
        // The field is pointed at the replacement, so later reads and writes of the grid size, as
        // in Open() and FormClose(), go to the new box.
        MoNumberBox* replacement = MoReplaceTNumberBoxToMoNumberBox(GridSizeNumberBox, true, nullptr, 0);
        replacement->OnChangeTracking = TNotifyEvent(this, &TParticleEditor::GridSizeNumberBoxChangeTracking);
        GridSizeNumberBox = replacement;
    }
    SetTagString(MoWindowKeyTarget(MoWindowId::particleEditor));
    // The shell is optional: without it the window has no tool bar and no shortcuts, but the menu
    // texts below are still set.
    if (gGxGuiShell) {
        gGxGuiShell->RegisterForm(this);
        gGxGuiShell->BuildToolBar(u"EffectEditor", LayoutToolBar);
        miUndo->SetShortCut(gGxGuiShell->GetShortCutForCommand(u"Undo", u""));
        miRedo->SetShortCut(gGxGuiShell->GetShortCutForCommand(u"Redo", u""));
    }
    miUndo->SetText(GxUiText(u"Undo"));
    miRedo->SetText(GxUiText(u"Redo"));

    openUndoData.reset();
    copyData.reset();
    duplicateData.reset();
    pendingUndo.reset();
    undoList.clear();
    isBeforeTaken = false;
    isLoading = false;
    // Registered last, so that whoever reaches the window through the registration finds it fully
    // built.
    hostRegistration_.Register(this);
}

// Repeats much of the teardown in FormClose(), for a window destroyed without being closed. The
// renderers go while the GL lock is held and the view is hidden; the sub view itself is destroyed
// afterwards, once the lock has been released.
TParticleEditor::~TParticleEditor() {
    {
        MoGLContextLock lock;
        if (currentEditor == this) currentEditor = nullptr;
        previewRunning = false;
        if (isGLViewReady && gGLViewManager) gGLViewManager->ShowView(false, kPreviewSlot);
        destroyRenderers();
    }
    if (isGLViewReady) MoGLViewManager::DestroySub(kPreviewSlot);
    if (m_openInstance == this) m_openInstance = nullptr;
}

// The strings are the names matched with the form resource, so renaming a member or a method must
// leave its string as it is. GridSizeNumberBox is bound here to the designed box and later
// replaced by the constructor.
void TParticleEditor::bindControls() {
    BindField(u"Layout2", Layout2);
    BindField(u"Text4", Text4);
    BindField(u"LayoutToolBar", LayoutToolBar);
    BindField(u"Panel2", Panel2);
    BindField(u"GLDrawer", GLDrawer);
    BindField(u"Rectangle2", Rectangle2);
    BindField(u"WarningLabel", WarningLabel);
    BindField(u"Layout1", Layout1);
    BindField(u"Text3", Text3);
    BindField(u"TreeView1", TreeView1);
    BindField(u"bg", bg);
    BindField(u"btnPlay", btnPlay);
    BindField(u"btnStop", btnStop);
    BindField(u"chkLoop", chkLoop);
    BindField(u"ReversePlayCheckBox", ReversePlayCheckBox);
    BindField(u"btnReload", btnReload);
    BindField(u"PopFPS", PopFPS);
    BindField(u"GroupBox1", GroupBox1);
    BindField(u"chkSeedLock", chkSeedLock);
    BindField(u"btnRnd1", btnRnd1);
    BindField(u"btnRnd2", btnRnd2);
    BindField(u"btnRnd3", btnRnd3);
    BindField(u"btnRnd4", btnRnd4);
    BindField(u"btnRnd5", btnRnd5);
    BindField(u"btnRandmake", btnRandmake);
    BindField(u"Label1", Label1);
    BindField(u"ScrollBar1", ScrollBar1);
    BindField(u"Text6", Text6);
    BindField(u"renderBackground", renderBackground);
    BindField(u"GroupBox2", GroupBox2);
    BindField(u"editLayoutScaleX", editLayoutScaleX);
    BindField(u"editLayoutScaleY", editLayoutScaleY);
    BindField(u"DebugDrawCheck", DebugDrawCheck);
    BindField(u"GridDrawCheck", GridDrawCheck);
    BindField(u"GridSizeText", GridSizeText);
    BindField(u"GridSizeNumberBox", GridSizeNumberBox);
    BindField(u"Version", Version);
    BindField(u"_Version", _Version);
    BindField(u"dammyEdit1", dammyEdit1);
    BindField(u"Layout3", Layout3);
    BindField(u"Text5", Text5);
    BindField(u"HelpButton", HelpButton);
    BindField(u"VertScrollBox1", VertScrollBox1);
    BindField(u"ExpandImage", ExpandImage);
    BindField(u"Image1", Image1);
    BindField(u"Text1", Text1);
    BindField(u"Text2", Text2);
    BindField(u"ComboBoxBlend", ComboBoxBlend);
    BindField(u"ExpandAttributeSet", ExpandAttributeSet);
    BindField(u"ExpandAttributeList", ExpandAttributeList);
    BindField(u"SpinDammy", SpinDammy);
    BindField(u"EffectEditorContextMenu", EffectEditorContextMenu);
    BindField(u"miUndo", miUndo);
    BindField(u"miRedo", miRedo);
    BindField(u"Timer1", Timer1);
    // The layout scale handlers are absent from this list because their spin boxes are created in
    // code, where the constructor attaches them directly.
    BindHandler(u"FormActivate", &TParticleEditor::FormActivate);
    BindHandler(u"FormClose", &TParticleEditor::FormClose);
    BindHandler(u"FormDestroy", &TParticleEditor::FormDestroy);
    BindHandler(u"FormResize", &TParticleEditor::FormResize);
    BindHandler(u"FormShow", &TParticleEditor::FormShow);
    BindHandler(u"HelpButtonClick", &TParticleEditor::HelpButtonClick);
    BindHandler(u"GLDrawerMouseWheel", &TParticleEditor::GLDrawerMouseWheel);
    BindHandler(u"TreeView1Click", &TParticleEditor::TreeView1Click);
    BindHandler(u"TreeView1MouseDown", &TParticleEditor::TreeView1MouseDown);
    BindHandler(u"TreeView1MouseUp", &TParticleEditor::TreeView1MouseUp);
    BindHandler(u"TreeView1ChangeCheck", &TParticleEditor::TreeView1ChangeCheck);
    BindHandler(u"TreeView1KeyUp", &TParticleEditor::TreeView1KeyUp);
    BindHandler(u"btnPlayClick", &TParticleEditor::btnPlayClick);
    BindHandler(u"btnStopClick", &TParticleEditor::btnStopClick);
    BindHandler(u"btnReloadClick", &TParticleEditor::btnReloadClick);
    BindHandler(u"TestButtonClick", &TParticleEditor::TestButtonClick);
    BindHandler(u"chkLoopChange", &TParticleEditor::chkLoopChange);
    BindHandler(u"ReversePlayCheckBoxChange", &TParticleEditor::ReversePlayCheckBoxChange);
    BindHandler(u"PopFPSChange", &TParticleEditor::PopFPSChange);
    BindHandler(u"chkSeedLockChange", &TParticleEditor::chkSeedLockChange);
    BindHandler(u"btnRnd1Click", &TParticleEditor::btnRnd1Click);
    BindHandler(u"btnRandmakeClick", &TParticleEditor::btnRandmakeClick);
    BindHandler(u"ScrollBar1Change", &TParticleEditor::ScrollBar1Change);
    BindHandler(u"renderBackgroundClick", &TParticleEditor::renderBackgroundClick);
    BindHandler(u"DebugDrawCheckChange", &TParticleEditor::DebugDrawCheckChange);
    BindHandler(u"GridDrawCheckChange", &TParticleEditor::GridDrawCheckChange);
    BindHandler(u"GridSizeNumberBoxChangeTracking", &TParticleEditor::GridSizeNumberBoxChangeTracking);
    BindHandler(u"_VersionChange", &TParticleEditor::_VersionChange);
    BindHandler(u"Image1Paint", &TParticleEditor::Image1Paint);
    BindHandler(u"Image1_dClick", &TParticleEditor::Image1_dClick);
    BindHandler(u"ComboBoxBlendChange", &TParticleEditor::ComboBoxBlendChange);
    BindHandler(u"ExpandAttributeListChangeCheck2", &TParticleEditor::ExpandAttributeListChangeCheck2);
    BindHandler(u"ExpandAttributeListItemClick", &TParticleEditor::ExpandAttributeListItemClick);
    BindHandler(u"miUndoClick", &TParticleEditor::miUndoClick);
    BindHandler(u"miRedoClick", &TParticleEditor::miRedoClick);
    BindHandler(u"Timer1Timer", &TParticleEditor::Timer1Timer);
}

void TParticleEditor::setTexts() {
    SetCaption(GxUiText(u"EffectEditerForm_Name"));
    // Two tables are needed because TText and TTextControl are handled as separate types; a new
    // text goes into the one that fits its control.
    const std::pair<TText*, const char16_t*> texts[] = {
        {Text3, u"EffectEditerForm_tree"},           {Text4, u"EffectEditerForm_preview"},
        {Text5, u"EffectEditerForm_Parametor"},      {Text1, u"EffectEditerForm_SelectedImage"},
        {Text2, u"EffectEditerForm_SelectedBlend"},  {GridSizeText, u"EffectEditerForm_GridSize"},
    };
    for (const auto& [text, id] : texts) text->SetText(GxUiText(id));
    const std::pair<TTextControl*, const char16_t*> captions[] = {
        {btnReload, u"EffectEditerForm_restart"},         {chkSeedLock, u"EffectEditerForm_lockRandom"},
        {btnRandmake, u"EffectEditerForm_makeRandom"},    {ExpandImage, u"EffectEditerForm_Image"},
        {ExpandAttributeSet, u"EffectEditerForm_CommandSelected"},
        {DebugDrawCheck, u"EffectEditerForm_DebugGuide"}, {GridDrawCheck, u"EffectEditerForm_DebugGrid"},
        {WarningLabel, u"EffectEditerForm_PMAXWARNING"},
    };
    for (const auto& [control, id] : captions) control->SetText(GxUiText(id));
    ComboBoxBlend->Items()->Add(GxUiText(u"BlendTypeMix"));
    ComboBoxBlend->Items()->Add(GxUiText(u"BlendTypeAdd"));
    ComboBoxBlend->SetItemIndex(0);
    // The order is relied on elsewhere: Open() selects index 0 for 30 frames per second and index
    // 1 for 60.
    for (const char16_t* item : {u"30FPS", u"60FPS"}) PopFPS->Items()->Add(item);
    PopFPS->SetItemIndex(0);
    // Both lists get the same entries, so an index means the same version in either. Open()
    // selects index 1, "Version 2.0".
    for (const char16_t* item : {u"Version 1.0", u"Version 2.0"}) {
        Version->Items()->Add(item);
        _Version->Items()->Add(item);
    }
    Version->SetItemIndex(0);
    _Version->SetItemIndex(0);
}

// ---- opening and closing

void TParticleEditor::Open(MoEffectFile* file) {
    // Held until the method returns, covering the creation of the renderers, the view's set-up and
    // the first reload.
    MoGLContextLock lock;
    // Undo stays off until the end of the method, because filling the controls below can run their
    // change handlers, and loading is no edit.
    isUndoEnabled = false;
    isBeforeTaken = false;
    // Created only when missing: FormClose() destroys both, so a window opened again needs new
    // ones.
    if (!classicRenderer) classicRenderer = std::make_unique<MoEffectRenderer>();
    if (!rendererV3) rendererV3 = std::make_unique<MoEffectRenderV3>();
    isLoading = true;
    TSpeedButton* buttons[] = {btnRnd1, btnRnd2, btnRnd3, btnRnd4, btnRnd5};
    std::copy(std::begin(buttons), std::end(buttons), seedButtons);
    selectedElementIndex = 0;
    // Without the application's options, a default-constructed set of settings is used.
    const MoEffectEditorSettings settings = gOptions ? gOptions->effectEditorSettings : MoEffectEditorSettings();
    DebugDrawCheck->SetIsChecked(settings.debugDraw);
    GridDrawCheck->SetIsChecked(settings.gridDraw);
    debugDraw = settings.debugDraw;
    gridDraw = settings.gridDraw;

    // The sub view is set up once and kept for later openings. A failure is logged and leaves
    // isGLViewReady false: the editor opens without showing the view, and the next Open() tries
    // again.
    if (!isGLViewReady && gGLViewManager) {
        if (!viewHost_) viewHost_ = std::make_unique<MoGLImageHost>(GLDrawer);
        if (gGLViewManager->InitSub(viewHost_.get(), kPreviewSlot, &TParticleEditor::previewNeedsRender,
                                    &TParticleEditor::drawPreview, &TParticleEditor::resizePreview, [] {})) {
            gGLViewManager->OpenView(kPreviewSlot);
            isGLViewReady = true;
        } else {
            writeLog(MoLogLevel::error, u"[EE]Failed to GL init sub");
        }
    }
    m_openInstance = this;
    if (isGLViewReady) gGLViewManager->ShowView(true, kPreviewSlot);
    effectFile_ = file;
    MoEffectModel* model = file ? file->effectData : nullptr;

    if (model) {
        setSeedButtons(static_cast<unsigned>(model->lockRandSeed));
        chkSeedLock->SetIsChecked(model->isLockRandSeed);
    }
    // Called directly and outside the model check, so the handler also runs without a model or
    // when the box already had the right state.
    chkSeedLockChange(chkSeedLock);
    previewZoom = 1.0f;
    // A standalone state (no part) keeps the identity matrix it was made with.
    if (previewPartState->part) previewPartState->updateMatrix();
    selectedCell = nullptr;
    currentEditor = this;
    ParticleEditor = this;
    if (MoAnimePlayer::exists()) MoAnimePlayer::instance()->stop();
    isValueChanging = false;
    // Black is the starting colour, so nothing is left over from an earlier document when there is
    // no model; a model's own colour replaces it below.
    setBackground(MoRgba<unsigned char>(0, 0, 0, 255));
    // The selection starts at the root's first child. Without a model, a root or a child it is
    // null, and the behaviour is null with it.
    currentNode = model && model->getRoot() ? static_cast<MoEffectNode*>(model->getRoot()->firstChild) : nullptr;
    currentBehavior = currentNode ? currentNode->getBehavior() : nullptr;
    if (model) setBackground(model->bgcolor);

    // -1 is no index of the version list, so the stored version matches neither entry when
    // _VersionChange() runs.
    rendererVersion = -1;
    Version->SetItemIndex(1);
    _VersionChange(Version);
    if (currentRenderer) {
        currentRenderer->setParentAnimeState(previewPartState.get());
        const int fps = currentRenderer->getCurrentFPS();
        // The indexes follow the order in which setTexts() filled the list. Any other rate leaves
        // the selection as it was.
        if (fps == 30) PopFPS->SetItemIndex(0);
        else if (fps == 60) PopFPS->SetItemIndex(1);
        currentRenderer->stop();
        // The remainder keeps the seed below 31: a tick count of 1000 gives 8, since 32 * 31 is
        // 992.
        currentRenderer->setSeed(MoGetTickCount() % 31);
        currentRenderer->setLoop(chkLoop->IsChecked());
        currentRenderer->setReverse(ReversePlayCheckBox->IsChecked());
    }
    if (model) {
        layoutScaleXSpinBox->SetValue(model->layoutScaleX);
        layoutScaleYSpinBox->SetValue(model->layoutScaleY);
    }
    rebuildAttributePanel();
    ExpandAttributeList->SetItemIndex(-1);
    rebuildTree();
    lastDrawTick = MoGetTickCount();
    // Switched on only after the renderer, the attribute panel and the tree have been set up for
    // this document.
    previewRunning = true;
    isLoading = false;

    btnPlay->SetIsPressed(true);
    reloadProc();
    if (currentRenderer) currentRenderer->play();
    Timer1->SetEnabled(true);
    ScrollBar1->SetEnabled(false);
    frameText = GxUiText(u"EffectEditerFrameText");
    SetCaption((file ? file->filename() : UnicodeString()) + u" - " + GxUiText(u"EffectEditerForm_Name"));
    if (MoProject* project = gController.getProject()) {
        // The grid size belongs to the project, not to the effect; FormClose() writes the box's
        // value back.
        const int grid = project->settings_.effectSettings.gridSize;
        GridSizeNumberBox->SetValue(grid);
        previewGridSize = grid;
    }
    // Drops the history of any earlier document, then takes the snapshot that stands for the
    // document as opened. It comes last so that everything Open() itself has set is part of it and
    // does not count as a change.
    releaseUndo();
    openUndoData = std::make_unique<EFFECTUNDODATA>();
    isUndoEnabled = true;
    getUndoData(*openUndoData);
    updateToolBar();
}

void TParticleEditor::FormShow(TObject* sender) {
    MoModalEditor::FormShow(sender);
    // The view's host, which the render thread asks, learns the shown form.
    if (viewHost_) viewHost_->Refresh();
}

void TParticleEditor::FormActivate(TObject*) { VertScrollBox1->SetAutoHide(false); }

void TParticleEditor::FormClose(TObject* sender, TCloseAction& action) {
    // Returns at once when no document is open, so a second close does not repeat the teardown or
    // reach the base class.
    if (!m_openInstance) return;
    MoGLContextLock lock;
    previewRunning = false;
    Timer1->SetEnabled(false);
    // A box being edited loses the focus and applies its value.
    dammyEdit1->SetFocus();
    // The focus is moved while the current node and the opening snapshot are still in place, so
    // that a value applied on leaving a box is there for the DirtyCheck() below.
    SetFocused(nullptr);
    if (currentRenderer) currentRenderer->stop();
    destroyRenderers();
    // The document is marked modified only if the check reports a difference, so opening and
    // closing an effect leaves it as it was.
    if (DirtyCheck() && effectFile_)
        if (MoUndoBuffer* buffer = effectFile_->undoBuffer()) buffer->markModified();
    if (isGLViewReady && gGLViewManager) gGLViewManager->ShowView(false, kPreviewSlot);
    if (viewHost_) viewHost_->Refresh();
    RecordPlacement();
    m_openInstance = nullptr;
    // These are plain pointers into the document's tree, which the window does not own. The tree
    // items and their node map are emptied with them, so no stale node can be reached from here.
    currentBehavior = nullptr;
    currentNode = nullptr;
    TreeView1->Clear();
    itemNodeMap.clear();
    currentItem = nullptr;
    MoViewUpdater::UpdateEffectFile(effectFile_);
    if (MoAnimePlayer::exists())
        if (MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder) decoder->restartTriger();
    if (MoProject* project = gController.getProject()) {
        MoEffectSettings settings = project->settings_.effectSettings;
        // The box holds a floating-point number and the setting a whole one: 12.7 is stored as 12.
        settings.gridSize = static_cast<int>(std::trunc(GridSizeNumberBox->Value()));
        // Writing back only on a difference keeps the project from becoming dirty each time the
        // window is closed.
        if (!(settings == project->settings_.effectSettings)) {
            project->settings_.effectSettings = settings;
            project->setDirty(true);
            MoViewUpdater::UpdateProjectModified(project);
        }
    }
    MoModalEditor::FormClose(sender, action);
    // Comes after the base class has closed the form, so the undo data outlives every step above.
    releaseUndo();
}

// Covers destruction without a preceding close. After a normal close the renderers are already
// gone, and destroying them again does nothing.
void TParticleEditor::FormDestroy(TObject*) {
    {
        MoGLContextLock lock;
        destroyRenderers();
    }
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
}

// Used both before a document's first snapshot and after its close. copyData and duplicateData are
// left alone, so copied nodes survive a change of document; copyDataClear() drops those.
void TParticleEditor::releaseUndo() {
    undoList.clear();
    undoCursor = 0;
    pendingUndo.reset();
    isBeforeTaken = false;
    openUndoData.reset();
}

// Callers such as FormClose() already hold a MoGLContextLock, so the lock must allow nesting on
// one thread. currentRenderer is cleared first so that it never points at a renderer that has been
// destroyed.
void TParticleEditor::destroyRenderers() {
    MoGLContextLock lock;
    currentRenderer = nullptr;
    classicRenderer.reset();
    rendererV3.reset();
}

void TParticleEditor::HelpButtonClick(TObject*) { showHelpPage(u"EffectEditor"); }

// ---- window settings

void TParticleEditor::ParticleEditor_GetSettings(MoEffectEditorWindowSettings* settings) {
    if (!settings) return;
    settings->size = MoRectOf<int>(m_windowLeft, m_windowTop, m_windowWidth, m_windowHeight);
    // The zoom is an int here and a float in the settings; ParticleEditor_SetSettings() converts
    // it back.
    settings->zoom = static_cast<float>(m_windowZoom);
    settings->isFullScreen = m_isFullScreen;
}

void TParticleEditor::ParticleEditor_SetSettings(const MoEffectEditorWindowSettings* settings) {
    if (!settings) return;
    m_windowLeft = settings->size.x;
    m_windowTop = settings->size.y;
    m_windowWidth = settings->size.w;
    m_windowHeight = settings->size.h;
    // A zoom that is no number, or none an int holds, is the default.
    const float zoom = settings->zoom;
    // A NaN fails both comparisons and gives 100, as does 3000000000, which an int cannot hold.
    // 150.9 is cut to 150. The range test has to come before the cast, because converting an
    // out-of-range float to int is undefined.
    m_windowZoom = zoom > -2147483648.0f && zoom < 2147483648.0f ? static_cast<int>(std::trunc(zoom)) : 100;
    m_isFullScreen = settings->isFullScreen;
    // The minimum size is applied only when there is an open window to resize; otherwise the
    // loaded numbers are stored unchanged for the next one. The full-screen flag is stored but not
    // applied to the open window.
    if (TParticleEditor* open = m_openInstance) {
        m_windowWidth = std::max(m_windowWidth, kMinWindowSize);
        m_windowHeight = std::max(m_windowHeight, kMinWindowSize);
        open->SetBounds(m_windowLeft, m_windowTop, m_windowWidth, m_windowHeight);
    }
}

// Changes only the stored placement: an open window is not moved, and the zoom keeps its value.
void TParticleEditor::ResetWindowSettings() {
    m_windowLeft = 100;
    m_windowTop = 100;
    m_windowWidth = 1024;
    m_windowHeight = 768;
    m_isFullScreen = false;
}

// ---- the host

void TParticleEditor::copyDataClear() {
    copyData.reset();
    duplicateData.reset();
}

// Runs a parameterless member function by pointer, and does nothing while no document is open, so
// callers need no check of their own.
void TParticleEditor::whenOpen(void (TParticleEditor::*operation)()) {
    if (isOpen()) (this->*operation)();
}

// Gives an empty string when no node is selected.
UnicodeString TParticleEditor::currentNodeName() const { return currentNode ? currentNode->name : UnicodeString(); }

void TParticleEditor::setBackground(const MoRgba<unsigned char>& colour) {
    // The swatch and backgroundARGB are set together so that they agree. The model's bgcolor is
    // not touched, so a caller that means to change the document has to do that itself.
    renderBackground->Fill()->SetColor(colour.toARGB());
    backgroundARGB = colour.toARGB();
}

void TParticleEditor::TestButtonClick(TObject*) {
    // The unique_ptr destroys the catalog when the modal call returns, instead of leaving it to
    // live as long as its owner, this window.
    std::unique_ptr<TEasingCatalog> catalog(new TEasingCatalog(this));
    catalog->Open();
    MoShowModal(catalog.get());
}
