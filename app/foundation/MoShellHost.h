#pragma once
// What the libraries below the GUI shell ask of it: UI texts, command
// states, the recent documents, the GUI colour table and a turn of the event
// loop. The shell installs itself when it is made. Without a shell a text is
// its own id, every command counts as enabled and unchecked, running one does
// nothing, the colours are the built-in ones and no event is handled. The shell hands commands to the dispatcher
// of the main window; it keeps no handlers of its own.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <deque>
#include <functional>

// How the running command was started.
enum class GxCommandTrigger : int { unknown = 0, button = 1, menuOrAccel = 2, contextMenu = 3, shortcut = 4 };
// "unknown", "button", "menuOrAccel", "contextMenu" or "shortcut".
UnicodeString ToString(GxCommandTrigger trigger);

// The context record the shell keeps per command name, filled by a context
// menu before it issues the command: a position and an integer (a frame).
struct GxCommandData {
    float x = 0;
    float y = 0;
    std::int32_t value = 0;
};

class MoShellHost {
public:
    virtual ~MoShellHost() = default;

    virtual UnicodeString StringTable(const UnicodeString& id) = 0;
    virtual void SetCommandEnabled(const UnicodeString& command, bool enabled, bool toolBarOnly) = 0;
    virtual bool IsCommandEnabled(const UnicodeString& command) const = 0;
    virtual void SetCommandChecked(const UnicodeString& command, bool checked) = 0;
    // Runs a named command as a menu item would; false when it did not run
    // (disabled, or nobody to run it).
    virtual bool ExecuteCommand(const UnicodeString& command) = 0;
    virtual void AddRecentDocument(const UnicodeString& path) = 0;
    virtual std::uint32_t ColorTable(const UnicodeString& name, bool* found = nullptr) const = 0;

    // What the command dispatcher reads and sets while a command runs.
    virtual bool IsCommandChecked(const UnicodeString& command) const { return false; }
    // The display text of the command's menu items and buttons.
    virtual void SetCommandText(const UnicodeString& command, const UnicodeString& text) {}
    virtual GxCommandTrigger GetLastCommandTrigger() const { return GxCommandTrigger::unknown; }
    // The context record of a command, created empty when missing.
    virtual GxCommandData& GetCommandData(const UnicodeString& command) = 0;
    // 0 for a command never given one. Pointer-sized: a context menu hands
    // its clicked item through it.
    virtual std::intptr_t GetCommandParam(const UnicodeString& command) { return 0; }

    // Lets the application handle its pending events once, so that the
    // windows show a change in the middle of the caller's work.
    virtual void ProcessMessages() {}

    // The application actions of the application menu.
    virtual void TerminateApplication() {}
    virtual void HideApplication() {}
    virtual void HideOtherApplications() {}
    virtual void UnhideAllApplications() {}
    virtual void MiniaturizeMainWindow() {}
    virtual void MiniaturizeAllWindows() {}
    virtual void ZoomMainWindow() {}
};

// Installs the shell (not owned; null removes it) and returns the previous one.
MoShellHost* MoSetShellHost(MoShellHost* host);
// The installed shell, or null.
MoShellHost* MoGetShellHost();

// Puts the file first in a recent-documents list (each path once, with
// normalised separators).
void MoAddRecentDocument(std::deque<UnicodeString>& documents, const UnicodeString& path);

// The ARGB value of a named entry of the built-in GUI colour table; 0 and
// found false for a name it lacks.
std::uint32_t MoDefaultColorTable(const UnicodeString& name, bool* found = nullptr);

// While one is open, menu rebuilding caused by command-state changes is held
// back; it runs once when the last one closes.
class MoAvoidMenuFlickerSection {
public:
    MoAvoidMenuFlickerSection() { ++depth_; }
    ~MoAvoidMenuFlickerSection() { --depth_; }
    MoAvoidMenuFlickerSection(const MoAvoidMenuFlickerSection&) = delete;
    MoAvoidMenuFlickerSection& operator=(const MoAvoidMenuFlickerSection&) = delete;

    static int depth() { return depth_; }

private:
    static inline int depth_ = 0;
};
