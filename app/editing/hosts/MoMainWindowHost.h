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

// The operations of MoMainWindowHost, a row each (MoHostOperations.h).
#define MO_MAIN_WINDOW_HOST_OPERATIONS(OP)                                                                            \
    OP(bool, isVisible, () const, { return true; })                                                                   \
    /* Recomputes the enabled state of the project-level commands. */                                                 \
    OP(void, updateCommandStates, (bool visible), {})                                                                 \
    OP(UnicodeString, caption, () const, { return UnicodeString(); })                                                 \
    OP(void, setCaption, (const UnicodeString& caption), {})                                                          \
    OP(void, setVer4IndicatorVisible, (bool visible), {})                                                             \
    OP(void, captureLayout, (MoWindowLayout& layout), {})                                                             \
    /* Writes the rectangles it clipped back into the layout. */                                                      \
    OP(void, applyLayout, (MoWindowLayout& layout), {})                                                               \
    OP(void, resetLayoutSettings, (), {})                                                                             \
    /* Closes the tool windows before the project goes; false when one refuses. */                                    \
    OP(bool, closeSubForms, (), { return true; })                                                                     \
    /* Whether the main window's own save question (before it quits) offers */                                        \
    /* Cancel: the last question before the project made way said. */                                                 \
    OP(void, setSaveQueryCancellable, (bool cancellable), {})                                                         \
    /* Queues a call on the user-interface thread; it runs again, one call */                                         \
    /* per interval, until it returns true (with runOnce, only once). */                                              \
    OP(void, postTimerProc, (std::function<bool()> callback, bool runOnce, int interval), {})                         \
    /* Pops up the interpolation types at the mouse (current is not marked); */                                       \
    /* the one picked, -1 when dismissed, 0 for an empty list or while */                                             \
    /* another such menu is open. */                                                                                  \
    OP(MoInterpolationType, showInterpolationSelector,                                                                \
       (const std::vector<MoInterpolationType>& types, MoInterpolationType current),                                  \
       { return MoInterpolationType::invalid; })                                                                      \
    /* ---- what commands ask of the main window */                                                                   \
    /* The application's active form; mainForm while the main window is. */                                           \
    OP(MoWindowId, activeForm, () const, { return MoWindowId::none; })                                                \
    /* The name of the pane that has the focus (MoPaneDescription::name). */                                          \
    OP(UnicodeString, activePaneName, () const, { return UnicodeString(); })                                          \
    /* The pane or window that owns the focused control; none without focus. */                                       \
    OP(MoWindowId, focusedControlOwner, () const, { return MoWindowId::none; })                                       \
    /* Opens the recent project the command names ("RecentProject3") on the */                                        \
    /* next tick of the recent-file timer. */                                                                         \
    OP(void, startRecentFileProcess, (const UnicodeString& command), {})                                              \
    OP(bool, isPaneVisible, (const UnicodeString& pane) const, { return false; })                                     \
    OP(bool, isPaneDockedVisible, (const UnicodeString& pane) const, { return false; })                               \
    OP(void, showPane, (const UnicodeString& pane, bool show), {})                                                    \
    /* Brings the pane forward and makes it the active target. */                                                     \
    OP(void, activatePane, (const UnicodeString& pane), {})                                                           \
    /* Makes the pane the active target of the generic commands and the key */                                        \
    /* bindings (what activePaneName answers afterwards); a pane's own press */                                       \
    /* or focus does it. */                                                                                           \
    OP(void, setActiveTarget, (const UnicodeString& pane), {})                                                        \
    /* The pane's title in both of its captions; nothing for an unknown pane. */                                      \
    OP(void, setPaneText, (const UnicodeString& pane, const UnicodeString& text), {})                                 \
    OP(bool, isFullScreen, () const, { return false; })                                                               \
    OP(void, setFullScreen, (bool fullScreen), {})                                                                    \
    /* The tool windows that the Show commands toggle: the curve editor */                                            \
    /* (which opens on the track it last edited), the user-data and signal */                                         \
    /* editors and the preview window. */                                                                             \
    OP(bool, isToolWindowVisible, (MoWindowId window) const, { return false; })                                       \
    OP(void, showToolWindow, (MoWindowId window, bool show), {})                                                      \
    /* Shows the outcome of an update check by the start-up rule; silent */                                           \
    /* hides a failure. */                                                                                            \
    OP(void, showUpdateCheckResult, (const MoUpdateCheckParams& result, bool silent), {})                             \
    /* ---- what the panes ask of the main window */                                                                  \
    OP(void, setPaneTitle, (const UnicodeString& pane, const UnicodeString& title), {})                               \
    OP(bool, isPaneFloating, (const UnicodeString& pane) const, { return false; })                                    \
    /* The window the pane shows in: its floating window, else the main */                                            \
    /* window; null without one. */                                                                                   \
    OP(TCommonCustomForm*, paneWindow, (const UnicodeString& pane) const, { return nullptr; })                        \
    /* The style book the panes share; null without one. */                                                           \
    OP(TStyleBook*, styleBook, () const, { return nullptr; })                                                         \
    /* The height of the container that holds the docked pane; 0 without one. */                                      \
    OP(float, paneContainerHeight, (const UnicodeString& pane) const, { return 0; })                                  \
    OP(void, setPaneContainerHeight, (const UnicodeString& pane, float height), {})                                   \
    /* The drags every window passes on: dropped files and pane headers. */                                           \
    OP(void, formDragEnter, (TCommonCustomForm* form, const TDragObject& data, float x, float y), {})                 \
    OP(void, formDragOver,                                                                                            \
       (TCommonCustomForm* form, const TDragObject& data, float x, float y, TDragOperation& operation),               \
       {})                                                                                                            \
    OP(void, formDragDrop, (TCommonCustomForm* form, const TDragObject& data, float x, float y), {})                  \
    OP(void, formDragLeave, (TCommonCustomForm* form), {})

// The main window and its deferred-call queue.
class MoMainWindowHost {
public:
    virtual ~MoMainWindowHost() = default;

    MO_MAIN_WINDOW_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoMainWindowHost, MO_MAIN_WINDOW_HOST_OPERATIONS);
