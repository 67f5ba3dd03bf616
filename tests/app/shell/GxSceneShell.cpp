/*
 * Brings up the GUI shell for a scene and takes it down again. The state lives mostly in
 * process-wide pointers, which start() sets and stop() clears, so two scenes cannot run side by
 * side. undoThen() builds a dispatch that can go into the setup.
 */
#include "tests/app/shell/GxSceneShell.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoFile.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/undo/MoUndoBuffer.h"

#include <gtest/gtest.h>

GxSceneShell::Dispatch GxSceneShell::undoThen(Dispatch others) {
    return [others = std::move(others)](const UnicodeString& command) {
        if (command == u"Undo" && gUndoBuffer)
            gUndoBuffer->undo();
        else if (others)
            others(command);
    };
}

void GxSceneShell::start(MoOptions& options, MoMainWindowHost& mainWindow, const Setup& setup) {
    if (!Application->Initialized()) Application->Initialize();
    gOptions = &options;
    if (setup.productDataFolder) ensureProductDataFolder(false);
    GxGuiShell::InitParam param;
    if (setup.dispatch) param.onDispatchCommand = setup.dispatch;
    // On failure this returns from start() at once, with gOptions already set but no texts and no
    // main window.
    ASSERT_TRUE(GxGuiShell::Init(param));
    texts = std::make_unique<GxTestTexts>();
    initEnumDisplayNames();
    MoGetControllerHosts().mainWindow = &mainWindow;
    if (!setup.undoOrder) return;
    // An order that already exists is borrowed, so stop() leaves it alive. The next line needs the
    // constructor to have set gUndoBuffer.
    if (!gUndoBuffer) undoOrder = std::make_unique<MoGlobalUndoBuffer>(0);
    gUndoBuffer->clear();
    MoEditOperations::setUndoRecording(true);
}

void GxSceneShell::stop() {
    undoOrder.reset();
    MoGetControllerHosts().mainWindow = nullptr;
    texts.reset();
    GxGuiShell::Destroy();
    GxGuiShell::ResetForTest();
    gOptions = nullptr;
}
