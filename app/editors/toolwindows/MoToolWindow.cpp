/*
 * Keeps the project, animation, part and frame a tool window works on: a change stores the new
 * context and then calls update(), while the before-change callback lets the window commit against
 * the old one.
 */
#include "app/editors/toolwindows/MoToolWindow.h"

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"

#include <set>

MO_DEFINE_CLASS(MoToolWindow, MoModelessToolWindow)

MoToolWindow::MoToolWindow(TComponent* owner, const UnicodeString& showCommand, Zoom zoom)
    : MoModelessToolWindow(owner, showCommand, zoom) {}

void MoToolWindow::RegisterBeforeChange(MoToolWindow* (*current)()) {
    // Once per window kind: the lists outlive the windows and keep growing.
    static std::set<MoToolWindow* (*)()> registered;
    if (!registered.insert(current).second) return;
    gController.addBeforeContextChange([current](const MoBeforeChangeValue&) {
        // Looked up at each call, so nothing happens while current() returns null.
        if (MoToolWindow* window = current()) window->OnBeforeChange();
    });
}

void MoToolWindow::OnChangeProject(MoProject* project) {
    project_ = project;
    anime_ = nullptr;
    part_ = nullptr;
    frame_ = 0;
    projectChanged();
    update();
}

void MoToolWindow::OnChangeAnimation(MoAnime* anime) {
    // Compared before anime_ is overwritten. If either animation is null the packs count as
    // different and the part is dropped.
    const bool samePack = anime && anime_ && anime->animePack == anime_->animePack;
    if (!samePack) part_ = nullptr;
    anime_ = anime;
    frame_ = 0;
    update();
}

void MoToolWindow::OnChangePart(MoPart* part) {
    part_ = part;
    update();
}

void MoToolWindow::OnChangeTime(int frame) {
    if (frame == frame_) return;
    frame_ = frame;
    update();
}
