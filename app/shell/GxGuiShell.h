#pragma once
// The GUI shell: menus, tool bars and commands of the main window. Texts
// of the UI go through it while it exists: it is the libraries' shell host.

#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoStringTable.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

class TCommonCustomForm;
class TForm;

class GxGuiShell final : public MoShellHost {
public:
    GxGuiShell();
    ~GxGuiShell();
    GxGuiShell(const GxGuiShell&) = delete;
    GxGuiShell& operator=(const GxGuiShell&) = delete;

    // ---- The previous-instance guard, before and after the shell object ----
    // Whether this process may start beside the instances that run already.
    static bool CheckPrevInstance();
    // Takes this instance's slot while the main form is made; false ends
    // the program. The form is not used.
    static bool AttachMainForm(TForm* mainForm);
    // Frees this instance's slot when the main form closes.
    static void ReleaseInstanceSlot();
    // Frees the slot and lets go of the guard at the end of the program.
    static void ReleasePrevGuard();
    // The application's start-up hook; nothing to do on this system.
    static void HandleAppInit();

    // The UI text of an id in the current language (the table's miss text
    // for an unknown id); the id itself while no table is loaded.
    UnicodeString StringTable(const UnicodeString& id) override;
    const MoTextTable& GetStringTable();

    // The enabled state of a named command, for its buttons and, unless
    // toolBarOnly, its menu items; a command never set counts as enabled.
    void SetCommandEnabled(const UnicodeString& command, bool enabled, bool toolBarOnly) override;
    bool IsCommandEnabled(const UnicodeString& command) const override;
    // The check mark of a check-type command; never set counts as clear.
    void SetCommandChecked(const UnicodeString& command, bool checked) override;
    bool IsCommandChecked(const UnicodeString& command) const override;
    // The display text of a command's menu items; empty while never set.
    void SetCommandText(const UnicodeString& command, const UnicodeString& text) override;
    UnicodeString CommandText(const UnicodeString& command) const;

    // Commands run by name: the layers above the shell register their
    // handlers; a later registration of a name replaces the earlier one.
    void RegisterCommand(const UnicodeString& command, std::function<void()> handler) override;
    // Runs a registered, enabled command; false (logged) for an unknown one,
    // false for a disabled one.
    bool ExecuteCommand(const UnicodeString& command) override;

    // How the running command was started.
    GxCommandTrigger GetLastCommandTrigger() const override { return lastCommandTrigger_; }
    // The context record of a command, created empty.
    GxCommandData& GetCommandData(const UnicodeString& command) override { return commandData_[command]; }
    void SetCommandParam(const UnicodeString& command, std::int32_t value) { commandParams_[command] = value; }
    // 0 for a command never given one.
    std::int32_t GetCommandParam(const UnicodeString& command) override { return commandParams_[command]; }

    // Puts the file first in the recent documents (each path once).
    void AddRecentDocument(const UnicodeString& path) override;
    const std::deque<UnicodeString>& RecentDocuments() const { return recentDocuments_; }

    // The ARGB value of a named entry of the GUI colour table; 0 and found
    // false for a name it lacks.
    std::uint32_t ColorTable(const UnicodeString& name, bool* found = nullptr) const override;
    // The entries the built-in GUI description defines.
    static std::uint32_t DefaultColorTable(const UnicodeString& name, bool* found = nullptr);

    // Cursors of the GUI description by name. A handle is made on first use
    // of a name the description defines and kept until released; 0 for any
    // other name.
    long FindCursor(const UnicodeString& name);
    // Frees a handle (clearing it when it is current); 0 is ignored.
    void ReleaseCursor(long handle);
    // Makes a handle current; 0 clears the custom cursor.
    void SetCursor(long handle);
    void ClearCursor() { currentCursor_ = 0; }
    long GetCurrentCursor() const { return currentCursor_; }
    // The name a live handle was found by; empty for 0 or a released one.
    UnicodeString CursorName(long handle) const;

    // ---- Windows ----
    // Forms record themselves while they are shown (dialogs from their show
    // handler) and go again when they close.
    void RegisterFormView(TCommonCustomForm* form);
    void UnregisterFormView(TCommonCustomForm* form);
    // With true, brings the main window back on screen when it is hidden or
    // minimised; with false, nothing.
    void RestoreMainWindow(bool restore);

private:
    MoShellHost* previousHost_;
    std::map<UnicodeString, bool> commandEnabled_;
    std::map<UnicodeString, bool> commandChecked_;
    std::map<UnicodeString, UnicodeString> commandText_;
    std::map<UnicodeString, std::function<void()>> commands_;
    std::deque<UnicodeString> recentDocuments_;
    GxCommandTrigger lastCommandTrigger_ = GxCommandTrigger::unknown;
    std::map<UnicodeString, GxCommandData> commandData_;
    std::map<UnicodeString, std::int32_t> commandParams_;
    std::map<long, UnicodeString> cursors_;
    long nextCursor_ = 1;
    long currentCursor_ = 0;
};


// Set from the shell's construction to its destruction.
extern GxGuiShell* gGxGuiShell;
