#pragma once
// The modeless tool window that shows the key of the current part at the
// current frame as the editing context moves and commits its own edits
// (placement, show and hide, keys, the layout record:
// app/shell/MoModelessToolWindow.h; a modal value editor's run is
// app/dialogs/keyeditors/MoModalValueRun.h). All of it runs on the
// user-interface thread.

#include "app/shell/MoModelessToolWindow.h"

class MoAnime;
class MoPart;
class MoProject;

// A modeless tool window on the key of the current part at the current
// frame (the user-data, shader and signal editors): it keeps the
// controller's context (project, animation, part, frame) whether shown or
// not and commits its pending edit before the context moves on. Subclasses
// load their form resource (the protocol's handlers are bound as
// MoModelessToolWindow says), show the current key in update() and commit
// in OnBeforeChange.
class MoToolWindow : public MoModelessToolWindow {
    MO_DECLARE_CLASS(MoToolWindow)
public:
    // showCommand: the command whose check mark follows the visibility.
    MoToolWindow(TComponent* owner, const UnicodeString& showCommand, Zoom zoom = Zoom::kept);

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

    MoProject* project() const { return project_; }
    MoAnime* anime() const { return anime_; }
    MoPart* part() const { return part_; }
    int frame() const { return frame_; }

protected:
    // Called before the context switches: a pending edit goes to the old
    // part, animation or frame.
    virtual void OnBeforeChange() = 0;
    // A new project before the window shows it.
    virtual void projectChanged() {}
    // Adds OnBeforeChange to the controller's lists of the project, the
    // animation, the part, the attribute and the time, through the global
    // that reaches the window (current): the lists outlive windows.
    static void RegisterBeforeChange(MoToolWindow* (*current)());

    MoProject* project_ = nullptr;
    MoAnime* anime_ = nullptr;
    MoPart* part_ = nullptr;
    int frame_ = 0;
};
