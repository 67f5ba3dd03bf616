#pragma once
// The protocol every editor that a command runs modally over the main
// window follows (the mesh editor, the particle editor), whatever it edits:
// while shown it is one of the GUI shell's form views and the main window's
// menu items run no commands (the switch comes back as it was when the
// window closes); it opens where it was last closed, maximised when it was,
// never smaller than 200 x 200, and the placement it closes with is what
// its class keeps for the next opening and the workspace layouts. All of it
// runs on the user-interface thread.

#include "platform/ui/Forms.h"

// Subclasses load their form resource. A resource that names no show,
// deactivation or close handler gets the one below; a window with a step of
// its own binds its handler, names it in its resource and calls the one
// below at its step.
class MoModalEditor : public TForm {
    MO_DECLARE_CLASS(MoModalEditor)
public:
    // Where the window opens: the fields its class keeps from one opening
    // to the next, which its settings functions read and write.
    struct Placement {
        int& left;
        int& top;
        int& width;
        int& height;
        bool& maximized;
    };
    // The window's level while shown.
    enum class Level {
        // The modal panels' level it opens at (MoSetModalDialogParent).
        modal,
        // The floating level, as it shows and whenever it loses the
        // activation.
        floating,
    };
    static constexpr int kMinWindowSize = 200;

    MoModalEditor(TComponent* owner, Placement placement, Level level);

    // Runs the window modally over the main window; returns when it has
    // closed.
    void RunModal();

    // ---- form handlers
    // Joins the shell's form views, switches the menu items' commands off,
    // takes its level and the placement: maximised as it was, else at least
    // 200 x 200 where it was.
    void FormShow(TObject* sender);
    // The floating level again, for a floating window.
    void FormDeactivate(TObject* sender);
    // The menu items' commands as they were before it showed; leaves the
    // shell's form views.
    void FormClose(TObject* sender, TCloseAction& action);

protected:
    void DoCreate() override;
    // Whether the window is maximised, and unless it is, where it stands,
    // into the placement.
    void RecordPlacement();

private:
    Placement placement_;
    Level level_;
    // The switch of the menu items' commands from the showing to the close.
    bool menuCommandsHeld_ = false;
    bool savedMenuCommandsEnabled_ = true;
};
