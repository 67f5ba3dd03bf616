#pragma once
// Inside of the GUI shell, for its own sources and tests: the one
// implementation object with every table the shell builds and the readers
// that fill them. Window tests set the shell through
// tests/app/shell/GxShellSeam.h instead.

#include "app/shell/GxGuiShell.h"
#include "platform/ui/Component.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

class TTimer;
class GxEventFilter;
enum class TTextEditCommand;

// The assertion text before a menu item's or button's command that has no
// caption in the text table.
inline constexpr const char16_t* kMissingCommandText = u"<!>コマンドの表記を追加してください→";

// The registry's record of one command.
struct GxCommandInfo {
    bool enabled = true;
    bool checked = false;
    // 1: a check command; any other value behaves as 0.
    std::int32_t kind = 0;
    std::set<UnicodeString> options;
    // Bound controls, in registration order; the record does not own them.
    std::vector<TComponentRef<TSpeedButton>> buttons;
    std::vector<TComponentRef<TMenuItem>> menuItems;
};

struct GxCursorDef {
    UnicodeString WinRes;
    UnicodeString MacRes;
    TPointF winHotSpot;
    TPointF macHotSpot;
};

// One loaded key binding.
struct TKeyBindingItem {
    // Cleared when a menu item serves the key.
    bool handleGlobally = true;
    UnicodeString command;
    // The pane or editor window it applies in; empty: everywhere.
    UnicodeString target;
    UnicodeString shortCutText;
};

// A tooltip of a tool-bar button, placed by UpdateOverlayLayout.
struct GxTooltip {
    TComponentRef<TSpeedButton> button;
    TPointF position;
    TComponentRef<TCommonCustomForm> form;
    int tag = 0;
    UnicodeString text;
};

class GxImpl {
public:
    static GxImpl& instance();

    // ---- Start-up record ----
    TEvent<void(const UnicodeString&)> onDispatchCommand;
    TEvent<void(const UnicodeString&)> onCommandHook;
    TCommonCustomForm* mainForm = nullptr;
    TMainMenu* mainMenu = nullptr;
    TEvent<void(const UnicodeString&)> onOpenFile;
    TEvent<bool()> onQuitRequest;
    TEvent<void(bool)> onUpdateCommandStates;
    TEvent<void(bool&)> onQueryClose;
    TNotifyEvent onButtonClick;
    TNotifyEvent onWindowMiniaturize;
    TNotifyEvent onWindowMove;
    TNotifyEvent onWindowScreenChange;

    bool osMenuReady = false;
    bool quitting = false;
    std::set<TCommonCustomForm*> registeredForms;

    // ---- Tables of the GUI XML ----
    std::map<UnicodeString, TComponentRef<TMenuBar>> menus;
    std::map<UnicodeString, std::uint32_t> colors;
    std::map<UnicodeString, std::shared_ptr<TBitmap>> toolBarBitmaps;
    // The strips of every tool bar, decoded on a thread of their own while
    // the menus are read; taken into toolBarBitmaps by the first tool bar.
    std::future<std::map<UnicodeString, std::shared_ptr<TBitmap>>> pendingToolBarBitmaps;
    std::map<UnicodeString, std::shared_ptr<GxToolBarItems>> toolBars;
    std::map<UnicodeString, GxCommandInfo> commands;
    std::map<UnicodeString, TComponentRef<TMenuItem>> menuItemsByTag;
    std::map<UnicodeString, std::intptr_t> commandParams;
    std::map<UnicodeString, GxCommandData> commandData;
    std::map<UnicodeString, GxCursorDef> cursorDefs;
    bool useSmallToolBarImages = false;
    std::vector<GxTooltip> tooltips;

    // ---- Switches ----
    bool scaling = true;
    float lastWindowScale = 1;
    bool shortCutKeys = true;
    bool digitShortCutKeys = true;
    bool menuCommandsEnabled = true;
    GxCommandTrigger lastTrigger = GxCommandTrigger::unknown;
    bool suppressNextMenuClick = false;
    int dragStartX = 0, dragStartY = 0;

    // ---- Key bindings ----
    bool keyBindingsLoaded = false;
    std::multimap<std::uint16_t, TKeyBindingItem> keyBindings;

    // Empties the tables the façade owns (not the key bindings, the
    // registered forms or the hook state).
    void destroy();
    // Everything back to the state at program start (tests).
    void reset() { *this = GxImpl(); }

    // The record of a name, created in its default state when missing.
    GxCommandInfo& command(const UnicodeString& name);

    // ---- GUI XML (GxGuiXml.cpp) ----
    void LoadGuiXml(const pugi::xml_document& document);
    bool LoadColorTable(const pugi::xml_node& element);
    static bool GetAttribute(const pugi::xml_node& element, const UnicodeString& name, UnicodeString& value);
    static bool isSeparatorText(const UnicodeString& text);

    // ---- Menus (GxMenus.cpp) ----
    bool LoadMenu(const pugi::xml_node& element);
    void BuildMenuItems(const pugi::xml_node& element, TFmxObject* owner, TMenuItem* parentItem);
    void OnMenuItemClick(TObject* sender);
    void OnMenuItemClickTimer(TObject* timer);
    // Menu clicks waiting for their timer, each with the item it runs; they
    // go with the menus, so that a timer firing after them runs nothing.
    std::map<TTimer*, TComponentRef<TFmxObject>> pendingMenuClicks;
    void OnButtonClick(TObject* sender);
    void OnMenuOrAccelClick(TObject* sender);
    void ExecuteControlCommand(TFmxObject* control);

    // ---- Tool bars and cursors (GxToolBars.cpp) ----
    // Starts decoding the strips the document's tool bars name.
    void BeginLoadingToolBarBitmaps(const pugi::xml_node& root);
    bool LoadToolBar(const pugi::xml_node& element);
    bool LoadCursors(const pugi::xml_node& element);
    void useResourceSmall(bool small) { useSmallToolBarImages = small; }

    // ---- Command texts (GxCommandTexts.cpp) ----
    // Reads the table into the UI texts of the language and the option tags
    // into the registry; false when the bytes cannot be parsed.
    bool LoadCommandTexts(const std::string& bytes, MoLanguage language);

    // ---- Key bindings (GxKeyBindings.cpp) ----
    // Once per process, under the process-wide file lock: the user's copy in
    // the data folder, the default one among the resources.
    void InitKeyBindings();
    // Makes the user's copy from the default one when missing, merges it
    // again when the default's version differs, and reads the bindings of
    // the user's copy (of the default one when the user's is unusable).
    void LoadKeyBindings(const UnicodeString& userPath, const UnicodeString& defaultPath);
    static std::uint16_t ParseKeyText(const UnicodeString& text);
    // The key text as Linux users read it: Def and Cmd as Ctrl, Ctrl as
    // Meta, Plus as "+".
    static UnicodeString ShortCutDisplayText(const UnicodeString& keyText);
    // The first binding (lowest code) of a command with an empty target.
    const TKeyBindingItem* findMenuBinding(const UnicodeString& command, std::uint16_t* code);

    // ---- Global keys (GxGlobalKeys.cpp) ----
    bool HandleGlobalKeyDownMac(Word key, TShiftState shift);
    bool HandleGlobalKeyDown(Word key, bool control, bool shift, bool option, bool command);
    // The pane or editor window the key bindings apply to: the dispatcher's
    // active target (tests put another source here).
    TEvent<UnicodeString()> activeTarget;

    // ---- Platform events (GxEventHooks.cpp) ----
    // The window (its widget) of each form whose events the hooks handle.
    std::map<void*, TComponentRef<TCommonCustomForm>> viewMap;
    // A file dialog runs through ExecuteCommonDialog.
    bool dialogRunning = false;
    // One application-wide filter of window-system events: keys and window
    // events from Init, mouse and wheel from the main form's attachment.
    std::shared_ptr<GxEventFilter> eventFilter;
    void InstallMethodHooks();
    void InitOSXWorkaroundForMouseEvent();
    void RemoveMethodHooks();
    // A key press on a form's window before the form sees it; true when it
    // was used up here.
    bool HandleKeyPress(TCommonCustomForm* form, Word key, char16_t keyChar, TShiftState shift);
    // The editing command of a key in a text field: the text fields' own
    // key table's, or Undo and Redo for the keys the bindings give them.
    TTextEditCommand TextFieldCommandOf(Word key, TShiftState shift) const;
    // Undo or Redo pressed in a text field of the form; true when used up.
    bool TextFieldUndoKey(TCommonCustomForm* form, TControl* field, TTextEditCommand command, Word key,
                          TShiftState shift);
    // The registered form of a window, or null.
    TCommonCustomForm* formOfView(void* view);
    // The form of the innermost modal run, or null.
    static TCommonCustomForm* topModalForm();
    // Files named on the command line, handed to onOpenFile once the event
    // loop runs.
    void OpenLaunchFiles(const std::vector<UnicodeString>& arguments);

    // ---- Context menus (GxPopupMenu.cpp) ----
    // Copies one item and its subtree into the working copy.
    static TMenuItem* ShowPopupMenuSub(TFmxObject* parent, const TMenuItem* source);
    // The top of a context menu in its view (y down): at the event when a
    // menu of the estimated height fits below it, else that far above the
    // view's bottom edge.
    static float PopupMenuTop(float estimate, float y, float height);

    // ---- Cursors (GxCursor.cpp) ----
    GxCursorHandle currentCursor = nullptr;
    // The custom cursor held on screen and the control it belongs to.
    GxCursorHandle heldCursor = nullptr;
    TComponentRef<TControl> heldControl;
    bool cursorHookInstalled = false;
    // The mouse moved to a control: a held cursor gives way off its control.
    void CursorMouseMoved(TControl* over);

    // ---- Application (GxAppWindow.cpp) ----
    void InstallSpotlight();
    // A length at a scale, truncated toward zero.
    static int scaled(int value, float scale);

private:
    GxImpl();
};

// True for the codes of the digit keys, main block and numeric pad.
bool isDigitKey(std::uint16_t code);
// The decimal text of a code.
UnicodeString toString(std::uint16_t code);
