#pragma once
// The GUI shell: menus, tool bars and commands of the main window. Texts
// of the UI go through it while it exists.

#include "app/foundation/MoStringTable.h"
#include "platform/rtl/UnicodeString.h"

#include <map>

class GxGuiShell {
public:
    GxGuiShell();
    ~GxGuiShell();
    GxGuiShell(const GxGuiShell&) = delete;
    GxGuiShell& operator=(const GxGuiShell&) = delete;

    // The UI text of an id in the current language (the table's miss text
    // for an unknown id); the id itself while no table is loaded.
    UnicodeString StringTable(const UnicodeString& id);
    const MoTextTable& GetStringTable();

    // The enabled state of a named command, for its buttons and menu items;
    // a command never set counts as enabled.
    void SetCommandEnabled(const UnicodeString& command, bool enabled, bool immediate);
    bool IsCommandEnabled(const UnicodeString& command) const;

private:
    std::map<UnicodeString, bool> commandEnabled_;
};

// Set from the shell's construction to its destruction.
extern GxGuiShell* gGxGuiShell;
