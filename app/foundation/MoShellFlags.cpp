/*
 * Defines the shared flags and keeps the mouse view and event as one pair of plain pointers, which
 * the setter replaces together and the getters hand back.
 */
#include "app/foundation/MoShellFlags.h"

MoValueBase<bool> gDoesAnyDialogShowModal(u"gDoesAnyDialogShowModal", false);
MoValueBase<bool> gIsMouseDragging(u"gIsMouseDragging", false);
bool gShowsPopupMenu = false;
const std::thread::id gMoMainThread = std::this_thread::get_id();

namespace {
void* gMouseView = nullptr;
void* gMouseEvent = nullptr;
}  // namespace

void MoSetCurrentMouseEvent(void* view, void* event) {
    gMouseView = view;
    gMouseEvent = event;
}

void* MoCurrentMouseView() { return gMouseView; }

void* MoCurrentMouseEvent() { return gMouseEvent; }
