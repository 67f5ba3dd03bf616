#pragma once
// The protocol every modeless tool window follows, whatever it edits: it
// opens at the mouse or where it was, stays above the main window, hides
// instead of closing, clears the focus (committing what the focused input
// holds) when it loses the activation, keeps the check mark of its Show
// command, keeps the arrow and Delete keys from the main window's shortcuts,
// and takes part in the workspace layouts. All of it runs on the
// user-interface thread.

#include "platform/ui/Forms.h"

class MoWindowSettings;

// The window's top-left corner at the mouse, the window kept inside the work
// area of the main window's screen.
void MoPlaceToolWindowNearMouse(TCommonCustomForm* window);

// Subclasses load their form resource. A resource that names no show, hide,
// deactivation, close or key-down handler gets the one below; a window with
// a step of its own binds its handler and names it in its resource, and
// that handler calls the one below at its step.
class MoModelessToolWindow : public TForm {
    MO_DECLARE_CLASS(MoModelessToolWindow)
public:
    // What a window does with the zoom flag of its workspace-layout record.
    enum class Zoom {
        // It comes back zoomed when it was zoomed as it hid, and is placed
        // by the record only when not zoomed.
        kept,
        // It has no zoom of its own: the flag is carried through unchanged
        // and the record always places it.
        carried,
        // It keeps its zoom itself, in state that outlives the window, and
        // its own settings functions read and write the record: it comes
        // back as ShowsZoomed says, and nothing is kept as it hides.
        own,
    };

    // What a window takes of its record's size.
    enum class Size {
        // Left, top, width and height.
        recorded,
        // Left and top: its size follows what it shows.
        ownSize,
    };

    // showCommand: the command whose check mark follows the visibility.
    MoModelessToolWindow(TComponent* owner, const UnicodeString& showCommand, Zoom zoom = Zoom::kept,
                         Size size = Size::recorded);

    // Shows the window; nearMouse places it at the mouse when it is not
    // shown yet.
    void Open(bool nearMouse);

    // ---- window settings: left, top, width, height, visibility, zoom
    void GetWindowSettings(MoWindowSettings* settings) const;
    // The zoom flag, the place (as Size says), then the visibility through
    // ShowAsRecorded.
    void SetWindowSettings(const MoWindowSettings* settings);

    // ---- form handlers
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormDeactivate(TObject* sender);
    // Hides; the window stays alive.
    void FormClose(TObject* sender, TCloseAction& action);
    // The keys every tool window takes for itself while shown: Escape
    // closes it, the arrows and Delete go no further (never to the main
    // window's shortcuts); each is cleared.
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    // The form's own handling first; a Tab left over goes no further.
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;

    bool zoomed() const { return zoomed_; }

protected:
    void DoCreate() override;
    // The main window's style book, when there is one.
    void TakeMainStyleBook();
    // A record's visibility, at once unless the window waits to be placed.
    virtual void ShowAsRecorded(bool visible) { SetVisible(visible); }
    // Zoom::own: whether the window comes back zoomed as it shows.
    virtual bool ShowsZoomed() const { return false; }
    // Whether the focused control keeps the focus as the window loses the
    // activation; an input gives it up, committing what it holds.
    virtual bool KeepsFocus(const TControl* /*focused*/) const { return false; }

private:
    UnicodeString showCommand_;
    Zoom zoom_;
    Size size_;
    bool zoomed_ = false;
};
