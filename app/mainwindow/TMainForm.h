#pragma once
// The main window: brings the editor up in a fixed order, hosts the seven
// dockable panes, carries deferred calls onto the user-interface thread,
// keeps the command states and shuts the program down in order. It is the
// controller's main-window host while it lives.

#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/mainwindow/MoPaneInfo.h"
#include "platform/ui/Forms.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class MoGLImageHost;
class MoMainFormDialogs;
class MoMainFormUsageStats;
class MoMessageDialogPresenter;
class MoNotifier;
class MoOptions;
struct MoUpdateCheckState;
class MoUpdateCheckThread;
class TBitmap;
class TEdit;
class TImage;
class TLayout;
class TMainMenu;
class TMediaPlayer;
class TPanel;
class TProgressBar;
class TSplitter;
class TStyleBook;
class TText;
class TTimer;
class TToolBar;

class TMainForm : public TForm, public MoMainWindowHost {
    MO_DECLARE_CLASS(TMainForm)
public:
    // One deferred call: proc(context) is the work, true when done.
    struct TimerProcItem {
        void* context = nullptr;
        std::function<bool(void*)> proc;
        std::int32_t interval = 1;
        bool runOnce = false;
    };

    explicit TMainForm(TComponent* owner);
    ~TMainForm() override;

    // The docking splitters are designed 3 thick and made 4 at creation.
    static constexpr int SplitterThickness = 4;

    // ---- creation, start-up and shut-down
    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormInitializedTimerTimer(TObject* Sender);
    void InitFailedTimerTimer(TObject* Sender);
    // The deferred start-up; false while it must run again (the splash is
    // still up).
    bool onAfterInitialization();
    // The GL view manager's after-resize callback.
    static void OnLayoutViewResized();
    // The shell's close-window callback: asks about unsaved changes.
    void QueryCloseMainWindow(bool& mayClose);
    // True when no tool window stands in the way of closing the project.
    bool CloseSubForms();

    // ---- deferred calls and one-shot timers
    // Any thread: appends one item; the dispatch timer runs it later on the
    // user-interface thread.
    void PostTimerProc(void* context, std::function<bool(void*)> proc, std::int32_t interval, bool runOnce);
    void DialogTimerTimer(TObject* Sender);
    // As the resting dispatch timer wakes: the head's interval.
    void DialogTimerWake(TObject* Sender);
    void DelegateFileOpen(const UnicodeString& path);
    bool QuerySaveBeforeQuit();
    void FileOpenDelegateTimerTimer(TObject* Sender);
    void OnDropFilesTimerTimer(TObject* Sender);
    void RecentFileProcessTimerTimer(TObject* Sender);
    void OpenGLUpdateTimerTimer(TObject* Sender);
    void OnUpdateCheckThreadTerminate(TObject* Sender);
    void ShowUpdateCheckResult(bool quiet);

    // ---- command states
    void UpdateCommandStates(bool enable);
    void ShowHiddenToolsButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);

    bool GLReady() const { return m_GLReady; }
    bool SaveQueryHadCancel() const { return m_SaveQueryHadCancel; }
    void SetSaveQueryHadCancel(bool hadCancel) { m_SaveQueryHadCancel = hadCancel; }
    // Items waiting in the deferred-call queue.
    std::size_t TimerProcCount() const;

    // ---- the main-window host (the rest is in the blocks below)
    bool isVisible() const override;
    void updateCommandStates(bool visible) override;
    UnicodeString caption() const override;
    void setCaption(const UnicodeString& caption) override;
    void setVer4IndicatorVisible(bool visible) override;
    bool closeSubForms() override;
    void setSaveQueryCancellable(bool cancellable) override { SetSaveQueryHadCancel(cancellable); }
    void postTimerProc(std::function<bool()> callback, bool runOnce, int interval) override;
    // The main window, else the identified window that is active.
    MoWindowId activeForm() const override;
    void showUpdateCheckResult(const MoUpdateCheckParams& result, bool silent) override;
    bool isToolWindowVisible(MoWindowId window) const override;
    void showToolWindow(MoWindowId window, bool show) override;
    void startRecentFileProcess(const UnicodeString& command) override;
    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;
    TStyleBook* styleBook() const override;

    // ---- the designed tree (form resource "MainForm")
    TLayout* MainFormLayout = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TLayout* ToolBarLayout = nullptr;
    TLayout* Layout4 = nullptr;
    TLayout* logo_layout = nullptr;
    TImage* LogoImage = nullptr;
    TImage* Image2_Edition = nullptr;
    TLayout* ProgressBar_Layout = nullptr;
    TProgressBar* ProgressBar = nullptr;
    TText* ProgressBar_Text = nullptr;
    TLayout* Layout5 = nullptr;
    TEdit* Edit1 = nullptr;
    TText* SiteFindText = nullptr;
    TImage* RainbowImage = nullptr;
    TText* Text_ver4disp = nullptr;
    TLayout* DockingLayout = nullptr;
    TLayout* LeftLayout = nullptr;
    TPanel* LeftPanel = nullptr;
    TLayout* MOSourceListLayout = nullptr;
    TPanel* MOSourceListPanel = nullptr;
    TPanel* MOSourceListTitle = nullptr;
    TSplitter* LeftPaneSplitter = nullptr;
    TLayout* MOObjectListLayout = nullptr;
    TPanel* MOObjectListPanel = nullptr;
    TPanel* MOObjectListTitle = nullptr;
    TLayout* Layout2 = nullptr;
    TLayout* MOObjectListToolBarLayout = nullptr;
    TSplitter* LeftSplitter = nullptr;
    TLayout* CenterLayout = nullptr;
    TPanel* CenterPanel = nullptr;
    TLayout* CenterTopLayout = nullptr;
    TLayout* MOSourceObjectLayout = nullptr;
    TPanel* MOSourceObjectPanel = nullptr;
    TPanel* MOSourceObjectTitle = nullptr;
    TText* MOSourceObjectSubStatus = nullptr;
    TLayout* MOSourceObjectToolBarLayout = nullptr;
    TLayout* Layout1 = nullptr;
    TSplitter* CenterTopPaneSplitter = nullptr;
    TLayout* MOLayoutLayout = nullptr;
    TPanel* MOLayoutPanel = nullptr;
    TPanel* MOLayoutTitle = nullptr;
    TText* MOLayoutSubStatus = nullptr;
    TLayout* Layout3 = nullptr;
    TLayout* MOLayoutToolBarLayout = nullptr;
    TSplitter* CenterPaneSplitter = nullptr;
    TLayout* MOFrameControlLayout = nullptr;
    TPanel* MOFrameControlPanel = nullptr;
    TPanel* MOFrameControlTitle = nullptr;
    TSplitter* RightSplitter = nullptr;
    TLayout* RightLayout = nullptr;
    TPanel* RightPanel = nullptr;
    TLayout* MOLayoutInfoLayout = nullptr;
    TPanel* MOLayoutInfoPanel = nullptr;
    TPanel* MOLayoutInfoTitle = nullptr;
    TSplitter* RightPaneSplitter = nullptr;
    TLayout* MOAttributeLayout = nullptr;
    TPanel* MOAttributePanel = nullptr;
    TPanel* MOAttributeTitle = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TTimer* OpenGLUpdateTimer = nullptr;
    TTimer* InitFailedTimer = nullptr;
    TTimer* FormInitializedTimer = nullptr;
    TTimer* FileOpenDelegateTimer = nullptr;
    TTimer* OnDropFilesTimer = nullptr;
    TTimer* RecentFileProcessTimer = nullptr;
    TTimer* DialogTimer = nullptr;
    TStyleBook* StyleBook1 = nullptr;

private:
    void bindOwnFields();
    void bindOwnHandlers();
    // FormCreate's steps in their order; those that answer are false when
    // start-up ends.
    void startSplash();
    void loadBitmapsByScale();
    bool initGuiShell();
    bool loadSettings();
    void initControllers();
    void createWindows();
    // Every window the attribute panel's value buttons open
    // (TMainFormKeyEditors.cpp).
    void installAttributeEditorWindows();
    void registerFormsAndToolBars();
    void createNotifier();
    bool initOpenGL();
    void markCommands();
    bool openLayoutView();
    void startRendering();
    void checkDayAndUpdates();
    void startUpdateCheck();
    void restoreLastLayout();
    // FormClose's releases from the render thread to the GL view manager.
    void releaseSingletons();
    // FormDestroy's: the panels, sub-forms and the GUI shell.
    void destroyWindows();
    // A creation that failed part way: what it made goes as a close takes
    // it (the layout unsaved, the text table kept for the caller's
    // message), so that nothing it set going or queued reaches this form.
    void abandonCreation();

    std::shared_ptr<TBitmap> m_PanelCloseBitmap;
    std::shared_ptr<TBitmap> m_PanelCloseActiveBitmap;
    std::shared_ptr<TBitmap> m_PanelHelpBitmap;
    std::shared_ptr<TBitmap> m_PanelHelpActiveBitmap;
    std::uint32_t m_FloatingBorderColor = 0;
    std::uint32_t m_FloatingTitleBarBackColor = 0;
    std::uint32_t m_CloseButtonEffectColor = 0;
    std::uint32_t m_FloatingTitleBarActiveCaptionColor = 0;
    std::uint32_t m_FloatingTitleBarInactiveCaptionColor = 0;
    MoCommandDispatcher m_CommandDispatcher;
    bool m_GLReady = false;
    bool m_Closed = false;
    MoNotifier* m_Notifier = nullptr;
    bool m_SaveQueryHadCancel = true;
    std::vector<TCommonCustomForm*> m_ToolWindows;
    std::shared_ptr<TBitmap> m_ToolBarShowHiddenBitmap;
    std::shared_ptr<TBitmap> m_ToolBarShowHiddenActiveBitmap;
    // The update check's result, shared with its thread.
    std::shared_ptr<MoUpdateCheckState> m_UpdateCheckParams;
    // The queue is posted to from any thread: one lock for append, front
    // access and removal.
    mutable std::mutex m_TimerProcLock;
    std::deque<TimerProcItem> m_TimerProcQueue;
    // Set while a queued call runs: one that re-entered the event loop (a
    // modal dialog) is not run again meanwhile.
    bool m_DispatchBusy = false;
    // Owned for the window's life; the splash and the about box borrow it.
    std::unique_ptr<TMediaPlayer> m_SplashPlayer;
    UnicodeString m_SplashMediaPath;
    // Own-dialog message boxes go to the program's message dialog.
    std::unique_ptr<MoMessageDialogPresenter> m_MessagePresenter;
    // The layout canvas's GL view lies over the layout panel's drawer.
    std::unique_ptr<MoGLImageHost> m_GLHost;
    // The check this window started, until its end handler ran.
    MoUpdateCheckThread* m_UpdateCheckThread = nullptr;

    // The owners' blocks follow; each binds the handlers the form resource
    // names for it in its Bind…Handlers, called before the resource loads.
public:


    // Pane registry and floating frames
    void BindPaneHandlers();
    void PaneHeaderMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    // FormCreate's pane-registration step.
    void RegisterPanes();
    void UpdateToolBarLogos();

    static constexpr int FloatingBorderWidth = 4;
    static constexpr int FloatingTitleBarHeight = 20;
    static constexpr int PaneCloseButtonSize = 10;
    static constexpr int PaneHelpButtonSize = 10;
    static constexpr int ToolBarShowHiddenWidth = 32;
    static constexpr int ToolBarShowHiddenHeight = 14;

    // Unregistered names answer false (null) and change nothing.
    bool IsPaneVisible(const UnicodeString& name);
    bool IsPaneDockedVisible(const UnicodeString& name);
    bool IsPaneFloating(const UnicodeString& name);
    // The panel form while the pane floats, else the main form.
    TCommonCustomForm* GetPaneFloatingWindow(const UnicodeString& name);
    // dockedSlotOnly acts on the docked slot even while the pane floats and
    // keeps `visible` when hiding.
    void ShowPane(const UnicodeString& name, bool show, bool dockedSlotOnly);
    void SetPaneCaption(const UnicodeString& name, const UnicodeString& text);
    // The status part of the title (cell-map and layout panes).
    template <class T>
    void SetPaneTitle(T* panelForm, const UnicodeString& status);
    void SetActiveTarget(const UnicodeString& name);
    static void ActivatePane(const UnicodeString& name);
    const UnicodeString& ActiveTarget() const { return m_ActiveTarget; }
    // The registered pane of that name, without adding an entry; null when none.
    const MoPaneInfo* FindPane(const UnicodeString& name) const;
    MoPaneInfo* FindPane(const UnicodeString& name);
    // Registry order; entries without a name were never registered.
    std::map<UnicodeString, MoPaneInfo>& Panes() { return m_Panes; }

    template <class T>
    void RegisterPane(T* panelForm, bool sideColumn, TControl* header, TText* statusText, TControl* paneLayout,
                      TSplitter* paneSplitter, TControl* dockPanel, TCommonCustomForm* partnerForm,
                      TControl* sizedLayout, TControl* partnerLayout, TControl* columnLayout,
                      TSplitter* columnSplitter, TControl* neighbourLayout, TControl* outerLayout,
                      const UnicodeString& helpKey);
    void AddPaneHeaderButtons(TControl* header, const UnicodeString& paneName, MoPaneInfo& record, bool isFloating);
    void AddShowHiddenToolsButton(MoPaneInfo& record, const UnicodeString& paneName);
    void SetPaneFloating(const UnicodeString& name, bool floating);
    void HeaderDoubleClicked(TControl* control, float x, float y, bool floating);
    void FloatingFrameMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void FloatingFrameMouseMove(TObject* Sender, TShiftState Shift, float X, float Y);
    void FloatingFrameMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void PaneCloseButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void PaneHelpButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void CloseButtonAnimFinish(TObject* Sender);
    void HelpButtonAnimFinish(TObject* Sender);
    void ShowHiddenToolsButtonAnimFinish(TObject* Sender);
    bool IsFrameDragging() const { return m_Dragging; }

    // The pane part of the main-window host.
    bool isPaneVisible(const UnicodeString& pane) const override;
    bool isPaneDockedVisible(const UnicodeString& pane) const override;
    bool isPaneFloating(const UnicodeString& pane) const override;
    void showPane(const UnicodeString& pane, bool show) override;
    void activatePane(const UnicodeString& pane) override;
    void setActiveTarget(const UnicodeString& pane) override;
    UnicodeString activePaneName() const override;
    // The pane whose form owns the focused control, docked or floating.
    MoWindowId focusedControlOwner() const override;
    void setPaneText(const UnicodeString& pane, const UnicodeString& text) override;
    void setPaneTitle(const UnicodeString& pane, const UnicodeString& title) override;
    TCommonCustomForm* paneWindow(const UnicodeString& pane) const override;
    float paneContainerHeight(const UnicodeString& pane) const override;
    void setPaneContainerHeight(const UnicodeString& pane, float height) override;

private:
    template <class T>
    void BuildFloatingFrame(T* panelForm, MoPaneInfo& record);
    // The registry's look-up: adds an empty entry for an unknown name.
    MoPaneInfo* lookupPane(const UnicodeString& name);
    bool partnerDockedVisible(const MoPaneInfo& pane) const;
    void showDockedPane(MoPaneInfo& pane);
    void hideDockedPane(MoPaneInfo& pane, bool dockedSlotOnly);
    void reinsertColumn(MoPaneInfo& pane);
    void setPaneStatus(const UnicodeString& name, const UnicodeString& status);
    void addHoverAnimation(TImage* image, const std::shared_ptr<TBitmap>& normal,
                           const std::shared_ptr<TBitmap>& active, const TNotifyEvent& onFinish);
    void notifyFloatingChanged(MoPaneInfo& pane, bool floating);
    void installPaneHandlers(MoPaneInfo& record, TControl* header);

    std::map<UnicodeString, MoPaneInfo> m_Panes;
    // Per column layout: the pair's remembered extent, the column's.
    std::map<TControl*, std::pair<float, float>> m_ColumnExtents;
    UnicodeString m_ActiveTarget;
    int m_DragHandle = 0;
    bool m_Dragging = false;
    TPointF m_DragStartMouse;
    int m_DragStartBounds[4] = {0, 0, 0, 0};   // left, top, width, height
    TCommonCustomForm* m_DragForm = nullptr;

public:







    // Dialog launchers, help search and pointer position
    void BindLauncherHandlers();
    void Edit1KeyDown(TObject* Sender, Word& Key, char16_t& KeyChar, TShiftState Shift);
    void Edit1Enter(TObject* Sender);
    void Edit1Exit(TObject* Sender);
    void OnLinkLabelClick(TObject* Sender);
    // The mouse relative to the window that shows the pane: its floating
    // window, or the main window 44 pixels below its top edge. An
    // unregistered name writes an assertion report and counts as docked.
    TPointF GetMousePos(const UnicodeString& paneName);
    MoInterpolationType showInterpolationSelector(const std::vector<MoInterpolationType>& types,
                                                  MoInterpolationType current) override;
    // The dialogs the controller's commands open, registered while the form lives.
    struct DialogHostDeleter {
        void operator()(MoMainFormDialogs* dialogs) const;
    };
    std::unique_ptr<MoMainFormDialogs, DialogHostDeleter> m_Dialogs;
    // The usage statistics' host, registered while the window lives.
    struct UsageStatsHostDeleter {
        void operator()(MoMainFormUsageStats* host) const;
    };
    std::unique_ptr<MoMainFormUsageStats, UsageStatsHostDeleter> m_UsageStats;







    // Workspace layouts, window events, recent files and drags
    void BindLayoutHandlers();
    // ---- workspace layouts (MoWorkspaceLayout; the preferences keep four)
    void CaptureLayout(MoWindowLayout& layout);
    // Clips the stored rectangles to the screen and writes the clipped ones
    // back into the layout; a layout never captured resets instead.
    void ApplyLayout(MoWindowLayout& layout);
    // The built-in arrangement; the main window's bounds and the preference
    // slots are left alone.
    void ResetLayoutSettings();
    void captureLayout(MoWindowLayout& layout) override { CaptureLayout(layout); }
    void applyLayout(MoWindowLayout& layout) override { ApplyLayout(layout); }
    void resetLayoutSettings() override { ResetLayoutSettings(); }
    // ---- window events
    void FormActivate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormResize(TObject* Sender);
    // The shell's: before the window is minimised, after it changed screens.
    void OnMinimize(TObject* Sender);
    void OnChangeScreen(TObject* Sender);
    // ---- handlers the pane registration installs (sender's tag string: the pane)
    void ArrangePaneToolBar(TObject* Sender);
    void ArrangePaneToolBars();
    void PaneMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void PaneControlClick(TObject* Sender);
    void PaneFormActivate(TObject* Sender);
    void PaneFormResize(TObject* Sender);
    void PaneControlResize(TObject* Sender);
    // The pane of the form that owns the sender's parent.
    void ActivateOwnerPane(TObject* Sender);
    // ---- recent projects
    void UpdateRecentFilesMenu(MoOptions* options);
    void GetRecentProjects(std::vector<UnicodeString>& list);
    // ---- drags: the main window's and those the panels forward (points in
    // the form's client coordinates)
    void FormDragEnter(TCommonCustomForm* form, const TDragObject& data, TPointF point);
    void FormDragOver(TCommonCustomForm* form, const TDragObject& data, TPointF point, TDragOperation& operation);
    void FormDragDrop(TCommonCustomForm* form, const TDragObject& data, TPointF point);
    void FormDragLeave(TCommonCustomForm* form);
    void DragEnter(const TDragObject& data, TPointF point) override;
    void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) override;
    void DragDrop(const TDragObject& data, TPointF point) override;
    void DragLeave() override;
    void formDragEnter(TCommonCustomForm* form, const TDragObject& data, float x, float y) override;
    void formDragOver(TCommonCustomForm* form, const TDragObject& data, float x, float y,
                      TDragOperation& operation) override;
    void formDragDrop(TCommonCustomForm* form, const TDragObject& data, float x, float y) override;
    void formDragLeave(TCommonCustomForm* form) override;
    // The controls that take drags from the source, in search order.
    static std::vector<TFmxObject*> DragCandidates(const TObject* source);
    TControl* DragTarget() const { return m_DragTarget.Get(); }
    // The dropped paths, in drop order, for OnDropFilesTimer.
    std::vector<UnicodeString> m_DroppedFiles;
private:
    std::vector<UnicodeString> paneNamesInRegistryOrder() const;
    // A first start (no layout captured yet): after the built-in arrangement,
    // the window fills most of the work area of its display, centred, never
    // below its designed size unless the work area is smaller.
    void fitFirstStartBounds();
    void setPaneVisibleFlag(const UnicodeString& name, bool visible);
    void installShowOnPaneCallbacks();
    void activateSenderPane(TObject* Sender);
    void captureToolWindows(MoWindowLayout& layout);
    void applyToolWindows(MoWindowLayout& layout);
    void resetToolWindows();
    // Reads null once its control is freed during a drag.
    TComponentRef<TControl> m_DragTarget;

    // The global undo order's observer while the window lives: a push
    // refreshes Undo and Redo.
    class UndoObserver final : public MoGlobalUndoHandler {
    public:
        UndoObserver() = default;
        UndoObserver(const UndoObserver&) = delete;
        UndoObserver& operator=(const UndoObserver&) = delete;
        // Leaves the buffer it observes, when that is still there.
        ~UndoObserver();
        void onRegistered() override;
    };
    UndoObserver m_UndoObserver;
    // Last: the window's global and its slots, and the player's slot, which
    // it fills, are null again before the rest of it goes.
    MoInstancePointer<TMainForm> m_Instance;
    MoHostRegistration<&MoControllerHosts::mainWindow> m_HostRegistration;
    MoHostRegistration<&MoControllerHosts::player> m_PlayerRegistration;
public:







};

// The main window from its creation to its destruction, else null.
extern TMainForm* MainForm;
