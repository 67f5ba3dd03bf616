#pragma once
// The one place that knows which panels and windows show which kind of model
// object: code that changed the model calls the operation for what changed,
// and every view concerned is refreshed in a fixed order. It also has the
// command states that follow setup mode and sequence playback refreshed.
// The controller's setters call it: what they call reads the editor state and
// writes the caption through the sink the controller installs. The part,
// project and canvas-selection updates go through the controller itself
// (MoViewUpdaterContext.cpp).

#include "app/foundation/MoAttributeKind.h"
#include "platform/rtl/UnicodeString.h"

#include <set>
#include <utility>
#include <vector>

class MoCell;
class MoEffectFile;
class MoPart;
class MoProject;
class MoProjectItem;
class MoTag;

// Where UpdateProjectModified writes the document part of the main window's
// caption: the controller installs itself while it lives; without a sink the
// caption is left as it is.
class MoCaptionTitleSink {
public:
    virtual ~MoCaptionTitleSink() = default;
    // The modified mark and the project name, or the empty text.
    virtual void SetCaptionTitle(const UnicodeString& text) = 0;
};
// Installs the sink (not owned; null removes it); returns the previous one.
MoCaptionTitleSink* MoSetCaptionTitleSink(MoCaptionTitleSink* sink);
// The installed sink, or null.
MoCaptionTitleSink* MoGetCaptionTitleSink();

// The enabled states of the commands that follow the editing context: each
// command's condition is in its row of the command table (app/commands),
// and the command dispatcher installs itself while it lives to apply them
// when UpdateSetupMode asks. Without one no command state is written.
class MoContextCommandStates {
public:
    virtual ~MoContextCommandStates() = default;
    virtual void UpdateContextCommandStates() = 0;
};
// Installs the states (not owned; null removes them); returns the previous ones.
MoContextCommandStates* MoSetContextCommandStates(MoContextCommandStates* states);
// The installed states, or null.
MoContextCommandStates* MoGetContextCommandStates();

class MoViewUpdater {
public:
    MoViewUpdater() = delete;

    static void UpdateSelectionDisplay();
    // The caption's modified mark and name, and the source list's item states.
    static void UpdateProjectModified(MoProject* project);
    static void UpdateCell(MoCell* cell, bool flag);
    static void UpdateEffectFile(MoEffectFile* file);
    static void UpdateObject(MoProjectItem* item);
    // The part's timeline rows; the attribute panel, curve editor and canvas
    // only when it is the current part.
    static void UpdatePart(MoPart* part);
    // Rebuilds the project's views and re-applies its current context.
    static void UpdateProject(MoProject* project);
    // The curve editor selects the frames of its own kind among the
    // attribute keys; the chart keys are not used.
    static void onChartSelectionChange(const std::set<std::pair<int, int>>& chartKeys,
                                       const std::set<std::pair<MoAttributeKind, int>>& attributeKeys);
    // The main window's version-4 indicator; nothing without a project.
    static void UpdateVer4Display(MoProject* project);
    static void UpdateCellTagList(const std::vector<MoTag>& tags);
    // The canvas selects the parts selected in the timeline.
    static void UpdateLayuotSelection();
    // The states of the commands and timeline controls that follow setup
    // mode, an open project and sequence playback: the commands' through the
    // installed MoContextCommandStates, the setup-mode check mark and the
    // timeline's controls here.
    static void UpdateSetupMode();
};
