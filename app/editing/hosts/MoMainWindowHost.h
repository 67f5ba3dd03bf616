#pragma once

#include "app/editing/MoWindowId.h"
#include "app/editing/hosts/MoHostOperations.h"
#include "app/foundation/MoEnums.h"
#include "platform/rtl/UnicodeString.h"

#include <functional>
#include <vector>

class MoWindowLayout;
class TCommonCustomForm;
class TStyleBook;
struct MoUpdateCheckParams;
struct TDragObject;
enum class TDragOperation;

// The main window and its deferred-call queue.
class MoMainWindowHost {
public:
    virtual ~MoMainWindowHost() = default;

    virtual bool isVisible() const { return true; }
    // Recomputes the enabled state of the project-level commands.
    virtual void updateCommandStates(bool visible) {}
    virtual UnicodeString caption() const { return UnicodeString(); }
    virtual void setCaption(const UnicodeString& caption) {}
    virtual void setVer4IndicatorVisible(bool visible) {}
    virtual void captureLayout(MoWindowLayout& layout) {}
    // Writes the rectangles it clipped back into the layout.
    virtual void applyLayout(MoWindowLayout& layout) {}
    virtual void resetLayoutSettings() {}
    // Closes the tool windows before the project goes; false when one refuses.
    virtual bool closeSubForms() { return true; }
    // Whether the main window's own save question (before it quits) offers
    // Cancel: the last question before the project made way said.
    virtual void setSaveQueryCancellable(bool cancellable) {}
    // Queues a call on the user-interface thread; it runs again until it
    // returns true (or once more per interval while keep is set).
    virtual void postTimerProc(std::function<bool()> callback, bool keep, int interval) {}
    // Pops up the interpolation types at the mouse (current is not marked);
    // the one picked, -1 when dismissed, 0 for an empty list or while
    // another such menu is open.
    virtual MoInterpolationType showInterpolationSelector(const std::vector<MoInterpolationType>& types,
                                                          MoInterpolationType current) {
        return MoInterpolationType::invalid;
    }

    // ---- what commands ask of the main window
    // The application's active form; mainForm while the main window is.
    virtual MoWindowId activeForm() const { return MoWindowId::none; }
    // The name of the pane that has the focus (MoPaneDescription::name).
    virtual UnicodeString activePaneName() const { return UnicodeString(); }
    // The pane or window that owns the focused control; none without focus.
    virtual MoWindowId focusedControlOwner() const { return MoWindowId::none; }
    // Opens the recent project the command names ("RecentProject3") on the
    // next tick of the recent-file timer.
    virtual void startRecentFileProcess(const UnicodeString& command) {}
    virtual bool isPaneVisible(const UnicodeString& pane) const { return false; }
    virtual bool isPaneDockedVisible(const UnicodeString& pane) const { return false; }
    virtual void showPane(const UnicodeString& pane, bool show) {}
    // Brings the pane forward and makes it the active target.
    virtual void activatePane(const UnicodeString& pane) {}
    // Makes the pane the active target of the generic commands and the key
    // bindings (what activePaneName answers afterwards); a pane's own press
    // or focus does it.
    virtual void setActiveTarget(const UnicodeString& pane) {}
    // The pane's title in both of its captions; nothing for an unknown pane.
    virtual void setPaneText(const UnicodeString& pane, const UnicodeString& text) {}
    virtual bool isFullScreen() const { return false; }
    virtual void setFullScreen(bool fullScreen) {}
    // The tool windows that the Show commands toggle: the curve editor
    // (which opens on the track it last edited), the user-data and signal
    // editors and the preview window.
    virtual bool isToolWindowVisible(MoWindowId window) const { return false; }
    virtual void showToolWindow(MoWindowId window, bool show) {}
    // Shows the outcome of an update check by the start-up rule; silent
    // hides a failure.
    virtual void showUpdateCheckResult(const MoUpdateCheckParams& result, bool silent) {}

    // ---- what the panes ask of the main window
    virtual void setPaneTitle(const UnicodeString& pane, const UnicodeString& title) {}
    virtual bool isPaneFloating(const UnicodeString& pane) const { return false; }
    // The window the pane shows in: its floating window, else the main
    // window; null without one.
    virtual TCommonCustomForm* paneWindow(const UnicodeString& pane) const { return nullptr; }
    // The style book the panes share; null without one.
    virtual TStyleBook* styleBook() const { return nullptr; }
    // The height of the container that holds the docked pane; 0 without one.
    virtual float paneContainerHeight(const UnicodeString& pane) const { return 0; }
    virtual void setPaneContainerHeight(const UnicodeString& pane, float height) {}
    // The drags every window passes on: dropped files and pane headers.
    virtual void formDragEnter(TCommonCustomForm* form, const TDragObject& data, float x, float y) {}
    virtual void formDragOver(TCommonCustomForm* form, const TDragObject& data, float x, float y,
                              TDragOperation& operation) {}
    virtual void formDragDrop(TCommonCustomForm* form, const TDragObject& data, float x, float y) {}
    virtual void formDragLeave(TCommonCustomForm* form) {}
};

// The operations above, for MoHostOperations.
#define MO_MAIN_WINDOW_HOST_OPERATIONS(X)                                                                    \
    X(isVisible) X(updateCommandStates) X(caption) X(setCaption) X(setVer4IndicatorVisible) X(captureLayout) \
    X(applyLayout) X(resetLayoutSettings) X(closeSubForms) X(setSaveQueryCancellable) X(postTimerProc)      \
    X(showInterpolationSelector)                                                                             \
    X(activeForm) X(activePaneName) X(focusedControlOwner) X(startRecentFileProcess) X(isPaneVisible)        \
    X(isPaneDockedVisible) X(showPane) X(activatePane) X(setActiveTarget) X(setPaneText) X(isFullScreen)     \
    X(setFullScreen) X(isToolWindowVisible) X(showToolWindow) X(showUpdateCheckResult) X(setPaneTitle)       \
    X(isPaneFloating) X(paneWindow) X(styleBook) X(paneContainerHeight) X(setPaneContainerHeight)            \
    X(formDragEnter) X(formDragOver) X(formDragDrop) X(formDragLeave)
MO_HOST_OPERATIONS(MoMainWindowHost, MO_MAIN_WINDOW_HOST_OPERATIONS);
