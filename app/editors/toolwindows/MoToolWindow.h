#pragma once
// What the small editor windows around the timeline share: placement at the
// mouse and the modeless tool window that follows the editing context,
// commits its own edits and keeps its zoom while hidden (a modal value
// editor's run is app/dialogs/MoModalValueRun.h). All of it runs on the
// user-interface thread.

#include "platform/ui/Forms.h"

class MoAnime;
class MoPart;
class MoProject;
class MoWindowSettings;

// The window's top-left corner at the mouse, the window kept inside the work
// area of the main window's screen.
void MoPlaceToolWindowNearMouse(TCommonCustomForm* window);

// A modeless tool window that follows the controller's context (project,
// animation, part, frame) whether shown or not, hides instead of closing,
// stays above the main window, and comes back zoomed when it was zoomed as
// it hid. Subclasses load their form resource, bind FormShow, FormHide,
// FormDeactivate and FormClose to the handlers below, and show the current
// key in update().
class MoToolWindow : public TForm {
    MO_DECLARE_CLASS(MoToolWindow)
public:
    // showCommand: the command whose check mark follows the visibility.
    MoToolWindow(TComponent* owner, const UnicodeString& showCommand);

    // Shows the window; nearMouse places it at the mouse when it is not
    // shown yet.
    void Open(bool nearMouse);

    // ---- the context, each ending in update()
    // Forgets the animation, the part and the frame.
    void OnChangeProject(MoProject* project);
    // The part stays when both animations belong to one pack.
    void OnChangeAnimation(MoAnime* anime);
    void OnChangePart(MoPart* part);
    // Nothing for the frame already shown.
    void OnChangeTime(int frame);
    void OnUpdate() { update(); }
    virtual void update() = 0;

    // ---- window settings: left, top, width, height, visibility, zoom
    void GetWindowSettings(MoWindowSettings* settings) const;
    void SetWindowSettings(const MoWindowSettings* settings);

    // ---- form handlers
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormDeactivate(TObject* sender);
    // Hides; the window stays alive.
    void FormClose(TObject* sender, TCloseAction& action);
    // The form's own handling first; a Tab left over goes no further.
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;

    MoProject* project() const { return project_; }
    MoAnime* anime() const { return anime_; }
    MoPart* part() const { return part_; }
    int frame() const { return frame_; }
    bool zoomed() const { return zoomed_; }

protected:
    // Called before the context switches: a pending edit goes to the old
    // part, animation or frame.
    virtual void OnBeforeChange() = 0;
    // A new project before the window shows it.
    virtual void projectChanged() {}
    // The keys every tool window takes for itself: Escape closes it, the
    // arrows and Delete go no further (never to the main window's
    // shortcuts); each is cleared.
    void ToolWindowKeyDown(Word& key, char16_t& keyChar);
    // Adds OnBeforeChange to the controller's lists of the project, the
    // animation, the part, the attribute and the time, through the global
    // that reaches the window (current): the lists outlive windows.
    static void RegisterBeforeChange(MoToolWindow* (*current)());
    // The main window's style book, when there is one.
    void TakeMainStyleBook();

    MoProject* project_ = nullptr;
    MoAnime* anime_ = nullptr;
    MoPart* part_ = nullptr;
    int frame_ = 0;

private:
    UnicodeString showCommand_;
    bool zoomed_ = false;
};
