#pragma once
// The GUI shell: the layer between the main window and the menus, tool bars,
// key bindings, cursors and windows. It builds them from the built-in GUI
// XML "GUIXML_Common" and the command texts "locale_commands", keeps the
// command registry through which every menu item, button, context menu and
// key binding runs a named command, and reports platform events back to the
// main window through the callbacks it was started with.
//
// One shell per process: gGxGuiShell is the façade, made by Init and cleared
// by Destroy; its state lives in the one implementation object of the shell
// (GxImpl.h). Everything runs on the user-interface thread.

#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/shell/GxCursorHandle.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Events.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;
class TForm;
class TCommonCustomForm;
class TComponent;
class TControl;
class TMainMenu;
class TOpenDialog;
class TMenuBar;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;

// One item of a tool bar read from the GUI XML; a built button keeps it as
// its tag object.
struct GxToolBarItemDef : public TObject {
    MO_DECLARE_CLASS(GxToolBarItemDef)

    // The tooltip: the item's name or the command's text, plus its shortcut
    // in parentheses; "-" or "--" for a separator.
    UnicodeString text;
    UnicodeString command;  // empty for a separator
    // A square image cut out of the strip; none for a separator.
    std::shared_ptr<TBitmap> image;
    int index = 0;
    // 1: a check command, shown as a button that stays pressed.
    std::uint32_t type = 0;
    // The image was cut from the tool bar's small strip.
    bool small = false;
};
using GxToolBarItems = std::vector<GxToolBarItemDef>;

class GxGuiShell final : public MoShellHost {
public:
    // What the main window hands the shell at start-up.
    struct InitParam {
        TCommonCustomForm* mainForm = nullptr;
        TMainMenu* mainMenu = nullptr;
        // Opens a document file given its full path (files named on the
        // command line).
        TEvent<void(const UnicodeString&)> onOpenFile;
        // Asked before the program quits: true lets it quit.
        TEvent<bool()> onQuitRequest;
        // Refreshes the command states (true after the main window shows
        // again, false after it was hidden).
        TEvent<void(bool)> onUpdateCommandStates;
        // Asked whether the main window may close.
        TEvent<void(bool&)> onQueryClose;
        // The command dispatcher and its hook, called with every command.
        TEvent<void(const UnicodeString&)> onDispatchCommand;
        TEvent<void(const UnicodeString&)> onCommandHook;
        // Told about every click on a command button before it runs.
        TNotifyEvent onButtonClick;
        TNotifyEvent onWindowMiniaturize;
        TNotifyEvent onWindowMove;
        TNotifyEvent onWindowScreenChange;
        bool useSmallToolBarImages = false;
    };

    // ---- Life ----
    // Makes the shell: loads the key bindings, the command texts and the GUI
    // XML, installs the event hooks and registers the main form's view.
    // False when a shell exists already (nothing changes) or when a built-in
    // table cannot be read (a message box said so; the caller ends the
    // program).
    static bool Init(InitParam& param);
    // Empties the tables and clears gGxGuiShell. The key bindings, the
    // registered forms and the hook state stay.
    static void Destroy();
    // Tests only, with no shell: the implementation back to its state at
    // program start.
    static void ResetForTest();

    // ---- The previous-instance guard, before and after the shell object ----
    // Whether this process may start beside the instances that run already.
    static bool CheckPrevInstance();
    // While the main form is made: the mouse hooks, then this instance's
    // slot; false ends the program.
    static bool AttachMainForm(TForm* mainForm);
    // When the main form closes: the event hooks go and the slot is freed.
    static void ReleaseInstanceSlot();
    // Frees the slot and lets go of the guard at the end of the program.
    static void ReleasePrevGuard();
    // The application's start-up hook; nothing to do on this system.
    static void HandleAppInit();

    // ---- Texts, colours and small services ----
    UnicodeString StringTable(const UnicodeString& id) override;
    const MoTextTable& GetStringTable();
    // The colour of a name of the GUI colour tables (ARGB); 0 and found false
    // for a name they lack.
    std::uint32_t ColorTable(const UnicodeString& name, bool* found = nullptr) const override;
    // The menu item built for an item's Tag, or null.
    TMenuItem* FindMenuItem(const UnicodeString& tag);
    void SetCommandParam(const UnicodeString& command, std::intptr_t value);
    // 0 for a command never given one.
    std::intptr_t GetCommandParam(const UnicodeString& command) override;
    // The context record of a command, created empty.
    GxCommandData& GetCommandData(const UnicodeString& command) override;
    // Starts dragging the control with the bitmap as its image from the point
    // (rounded half away from zero and kept as the drag start point).
    void BeginDrag(TControl* control, TBitmap* bitmap, TPointF point);

    // ---- Command registry ----
    // Binds a button or a menu item (either may be null) to a command and
    // sets its kind (1: a check command). Bound controls are held without
    // owning them; destroyed ones are skipped.
    void RegisterCommand(const UnicodeString& command, int kind, TSpeedButton* button, TMenuItem* menuItem);
    // Runs an enabled command: flips a check command, then the hook and the
    // dispatcher; a disabled one is refused silently. True when it ran.
    bool ExecuteCommand(const UnicodeString& command) override;
    bool IsCommandEnabled(const UnicodeString& command) const override;
    bool IsCommandChecked(const UnicodeString& command) const override;
    // Buttons follow (opacity 1.0 or 0.4), menu items too unless buttonsOnly.
    void SetCommandEnabled(const UnicodeString& command, bool enabled, bool buttonsOnly) override;
    // Only for a check command: its state, its buttons' pressed state and its
    // menu items' check marks.
    void SetCommandChecked(const UnicodeString& command, bool checked) override;
    void ToggleCommandCheck(const UnicodeString& command);
    // The caption of the bound menu items and the tooltip of the bound
    // buttons; nothing is stored.
    void SetCommandText(const UnicodeString& command, const UnicodeString& text) override;
    GxCommandTrigger GetLastCommandTrigger() const override;
    // The option tags of a command from the command texts.
    std::vector<UnicodeString> GetCommandOptions(const UnicodeString& command) const;

    // ---- Tool bars ----
    // The items of a tool-bar id (an empty list for an unknown id).
    std::shared_ptr<GxToolBarItems> GetToolBarItems(const UnicodeString& id);
    // Lays the tool bar out in the parent from its left edge: square command
    // buttons as high as the parent (or as the small images) and spacers.
    void BuildToolBar(const UnicodeString& id, TControl* parent);
    // Records a tooltip of a button of a form; shown once UpdateOverlayLayout
    // placed it. Nothing for a form whose window does not exist yet.
    void PushTooltip(TCommonCustomForm* form, TSpeedButton* button, const UnicodeString& text);

    // ---- Keys ----
    // The shortcut code (or its display text) of the first binding, lowest
    // code first, of the command in the target; 0 (empty) when none.
    std::uint16_t GetShortCutForCommand(const UnicodeString& command, const UnicodeString& target) const;
    UnicodeString GetShortCutTextForCommand(const UnicodeString& command, const UnicodeString& target) const;
    // Cleared, the next key event passes unhandled.
    void SetShortCutKeyEneble(bool enabled);
    // Cleared, plain digit keys pass while a number field is edited.
    void SetNumberOnlyShortCutKeyEneble(bool enabled);
    // Whether clicks on GUI-XML menu items run commands; the previous value.
    bool SetMenuItemCommandEnabled(bool enabled);

    // ---- Forms ----
    // Forms whose menu and button commands the shell runs.
    void RegisterForm(TCommonCustomForm* form);

    // ---- Platform events ----
    // Forms whose windows' middle-button and wheel events the shell handles
    // (the main form, floating panels, tool windows and dialogs).
    void RegisterFormView(TCommonCustomForm* form);
    void UnregisterFormView(TCommonCustomForm* form);
    // Runs a file dialog with the shell's bookkeeping; its result.
    bool ExecuteCommonDialog(TOpenDialog* dialog);

    // ---- Context menus ----
    // Adjusts the working copy of a context menu before it shows.
    using PreparePopupMenu = TEvent<void(TPopupMenu* menu, long data)>;
    // Shows a menu of the GUI XML (or a menu bar's items) as a context menu
    // where the mouse event being handled happened, and runs the chosen
    // item's command (trigger "contextMenu"). Returns once the menu closed.
    // Nothing shows without such a mouse event or while the application is
    // not active (the prepare callback has run then); an unknown id shows
    // nothing at all. The coordinates are not used.
    void ShowPopupMenu(const UnicodeString& id, float x, float y, PreparePopupMenu prepare, long data);
    void ShowPopupMenu(const UnicodeString& id, PreparePopupMenu prepare, long data);
    void ShowPopupMenu(TMenuBar* bar, float x, float y, PreparePopupMenu prepare, long data);
    void ShowPopupMenu(TMenuBar* bar, PreparePopupMenu prepare, long data);
    // A menu item that runs its command (its tag string) like a GUI-XML item.
    TMenuItem* CreateCommandMenuItem(TComponent* owner);

    // ---- Cursors ----
    // A new cursor of a cursor definition on every call (the caller releases
    // it); none for an unknown name or an image that cannot be read.
    GxCursorHandle FindCursor(const UnicodeString& name);
    // Shows the cursor while the mouse stays over the control under it now;
    // none stops holding one (the screen keeps it until the next change).
    void SetCursor(GxCursorHandle cursor);
    void ReleaseCursor(GxCursorHandle cursor);
    void ClearCursor();
    GxCursorHandle GetCurrentCursor() const;

    // ---- Application window ----
    // The main window's close: the program quits when onQuitRequest agrees
    // (or it is quitting already); otherwise the window stays.
    void HandleCloseQuery(bool& canClose);
    // Brings a minimised or hidden main window back.
    void RestoreMainWindow(bool restore);
    void ProcessMessages() override;
    // The application-menu commands.
    void TerminateApplication() override;
    void HideApplication() override;
    void HideOtherApplications() override;
    void UnhideAllApplications() override;
    void MiniaturizeMainWindow() override;
    void MiniaturizeAllWindows() override;
    void ZoomMainWindow() override;
    // Once the menus exist: the main window's menu bar is built, its first
    // menu captioned with the program's name.
    void EnableOSMenu();
    void RecreateOSMenu();
    // Adds the document to the desktop's recently-used list.
    void AddRecentDocument(const UnicodeString& path) override;
    void EnableScaling();
    void DisableScaling();
    // The main window's device pixel ratio; 1 while scaling is off.
    float GetScale();
    int Scaled(int value);
    TRectF Scaled(const TRectF& rect);
    TRect Scaled(const TRect& rect);
    // Places the tooltips of the tool-bar buttons again (after layout
    // changes): hidden and empty buttons lose theirs.
    void UpdateOverlayLayout();

private:
    // The shell is the process's shell host while it lives.
    GxGuiShell();
};

// Valid between a successful GxGuiShell::Init and GxGuiShell::Destroy.
extern GxGuiShell* gGxGuiShell;

// A UI text of the shell's table; the key itself while there is no shell.
inline UnicodeString GxUiText(const UnicodeString& id) { return gGxGuiShell ? gGxGuiShell->StringTable(id) : id; }
