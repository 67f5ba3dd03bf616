// The controller's window services: the main window caption, saved window
// layouts, the source tree and pass-throughs to the timeline panel.
#include "app/editing/MoController.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowLayout.h"

namespace {

constexpr const char16_t* kProductName = u"Velqar Motiloom";

} // namespace

// The title is the text, a dash and the product name, or the product name alone for empty text. It
// is kept in captionTitle_, so UpdateMainFormCaption can apply it again when a main window exists.
void MoController::SetCaptionTitle(const UnicodeString& text) {
    captionTitle_ = text.IsEmpty() ? UnicodeString(kProductName) : text + u" - " + kProductName;
    UpdateMainFormCaption();
}

void MoController::UpdateMainFormCaption() {
    if (MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow) mainWindow->setCaption(captionTitle_);
}

void MoController::SaveWindowLayout(int slot, const UnicodeString& name) {
    MoWindowLayout layout;
    if (MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow) mainWindow->captureLayout(layout);
    // Set after the capture, so nothing captureLayout writes into the layout can replace the given
    // name.
    layout.name = name;
    if (!gOptions) return;
    gOptions->setWorkspaceLayout(slot, layout);
    // The whole options file is written at once, so the layout does not depend on a later save.
    gOptions->saveToFile(MoDocumentBase::defaultPathSentinel, MoDocumentBase::defaultIoOptions, true);
}

// Slot 0 means the default arrangement and is not looked up in the options. Any other slot is
// applied only if its main form data was saved; an unused slot, or missing options, also leads to
// the reset.
void MoController::RestoreWindowLayout(int slot) {
    MoMainWindowHost* mainWindow = MoGetControllerHosts().mainWindow;
    if (!mainWindow) return;
    if (slot != 0 && gOptions) {
        MoWindowLayout& layout = gOptions->workspaceLayout(slot);
        if (layout.swsMainForm.isDataSaved) {
            mainWindow->applyLayout(layout);
            return;
        }
    }
    mainWindow->resetLayoutSettings();
}

void MoController::AddToSourceList(MoProjectItem* item) {
    if (MoSourceListHost* sources = MoGetControllerHosts().sourceList) sources->addObject(item, false);
}

void MoController::RemoveFromSourceList(MoProjectItem* item) {
    if (MoSourceListHost* sources = MoGetControllerHosts().sourceList) sources->removeObject(item);
}

// Both strings are overwritten in every case and become empty without a source list, so no old
// text is left in them. Pass null for text when only the item and its kind are needed.
MoProjectItem* MoController::GetSourceListSelection(UnicodeString& kindName, UnicodeString* text) const {
    const MoSourceListHost* sources = MoGetControllerHosts().sourceList;
    kindName = sources ? sources->selectedKindName() : UnicodeString();
    if (text) *text = sources ? sources->selectedText() : UnicodeString();
    return sources ? sources->selectedObject() : nullptr;
}

void MoController::FrameControlChartZoomIn() {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->chartZoomIn();
}

void MoController::FrameControlChartZoomOut() {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->chartZoomOut();
}

void MoController::FrameControlToggleFold() {
    if (MoTimelineHost* timeline = MoGetControllerHosts().timeline) timeline->toggleFoldCurrentRow();
}

// Acts only when the user's option is on and the active row is already expanded, so a folded row
// is not opened by this call.
void MoController::FrameControlTreeExpandActivePartAttributeLinesOnly() {
    MoTimelineHost* timeline = MoGetControllerHosts().timeline;
    if (!timeline || !gOptions || !gOptions->frameControlViewSettings.expandActiveAttributeLineOnly) return;
    if (timeline->activeRowExpanded()) timeline->treeExpandActivePartAttributeLinesOnly();
}

void MoController::UpdateVer4Display(MoProject* p) { MoViewUpdater::UpdateVer4Display(p); }
