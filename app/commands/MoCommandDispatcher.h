#pragma once
// The dispatcher of named commands from menus, tool bars and key bindings.
// A command is a name, optionally followed by "@" and a decimal parameter
// ("RenameCell@1"). One dispatch takes the GL lock, counts the command,
// renames window-generic commands (Undo, Cut, Copy, Paste, Delete, the zoom
// and curve-parameter commands) by the window that has the focus, runs the
// handler of the name and logs a name that has none. While it lives it keeps
// the enabled states of the commands that follow the editing context, by the
// rules of their rows (MoContextRule).

#include "app/editing/MoViewUpdater.h"
#include "platform/rtl/UnicodeString.h"

class MoCommandDispatcher final : private MoContextCommandStates {
public:
    // Installs itself as the view updater's context command states.
    MoCommandDispatcher();
    ~MoCommandDispatcher() override;
    MoCommandDispatcher(const MoCommandDispatcher&) = delete;
    MoCommandDispatcher& operator=(const MoCommandDispatcher&) = delete;

    // An empty hook the shell calls before every dispatch.
    void OnDoCommand(const UnicodeString& command);
    void dispatchCommand(const UnicodeString& command);
    // The name of the window that has the focus, for the key bindings: the
    // key target of the active window or pane (MoWindowDescriptions),
    // "MainWindow" for the main window without an active pane, or empty.
    static UnicodeString GetActiveTarget();
    // The first host operation the command needs that the registered windows
    // do not implement ("toolDialogs.projectOptions"), empty when none or
    // for an unknown command. The log names each missing operation once.
    static UnicodeString MissingOperation(const UnicodeString& command);
    // Disables every command whose operation is missing, so that none looks
    // alive and does nothing; the command-state refresh ends with it.
    static void DisableCommandsMissingOperations();

private:
    // Each command of a rule other than none, enabled as the editing state
    // (setup mode, the current project and animation, the labels around the
    // player's frame) and its rule say.
    void UpdateContextCommandStates() override;

    MoContextCommandStates* previous_ = nullptr;
};
