#pragma once
// The GUI shell brought up under a window's test scene, as the main window
// brings it up: the application object, the scene's options current, the
// shell started with the scene's dispatch, the English UI texts, the enum
// display names, the scene's main window as the controller's host and,
// when asked, the global undo order (made when none exists, emptied,
// recording on). stop() takes it all down again in reverse.

#include "tests/app/shell/GxShellTestSupport.h"

#include "app/globalundo/MoGlobalUndoBuffer.h"

#include <functional>
#include <memory>

class MoMainWindowHost;

class GxSceneShell {
public:
    using Dispatch = std::function<void(const UnicodeString&)>;
    struct Setup {
        // The commands the shell dispatches (null: they go nowhere).
        Dispatch dispatch;
        bool productDataFolder = true;
        bool undoOrder = true;
    };
    // A dispatch whose "Undo" undoes the global order and whose other
    // commands go to others (when given).
    static Dispatch undoThen(Dispatch others = {});

    // Fails the test (fatally) when the shell does not start: call it under
    // ASSERT_NO_FATAL_FAILURE.
    void start(MoOptions& options, MoMainWindowHost& mainWindow, const Setup& setup);
    void stop();

    std::unique_ptr<GxTestTexts> texts;
    std::unique_ptr<MoGlobalUndoBuffer> undoOrder;
};
