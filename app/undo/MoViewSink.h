#pragma once
// Where the undo layer's view requests go, and where it learns the editor's
// selection. The controller registers its sink when it is created; without
// a sink no view exists to refresh, the requests are dropped after each pass
// and commands capture no selection.

class MoUndoContext;
struct MoViewUpdateRequests;

class MoViewSink {
public:
    virtual ~MoViewSink() = default;

    // The view pass: refresh what the requests name.
    virtual void updateViews(const MoViewUpdateRequests& requests) = 0;
    // The selection pass, after the view pass: make the requested
    // animation, part, attribute, frame and selection current.
    virtual void respondChangeRequests(const MoViewUpdateRequests& requests) = 0;
    // Makes a command's captured selection current at once (before a redo).
    virtual void restoreContext(const MoUndoContext& context) = 0;

    // The current animation, part, attribute, cell map, cell, frame, source
    // item, curve-editor line and modes, as a new command captures them.
    virtual void captureContext(MoUndoContext& context) const {}
    // Copies of the timeline's and the cell list's selections, taken when a
    // command becomes an undo entry.
    virtual void captureSelection(MoUndoContext& context) const {}
    // The passes run only while a project is open.
    virtual bool hasProject() const { return true; }
    // The frame the editor shows now, which a step that shortens the
    // animation keeps inside it.
    virtual int currentTime() const { return 0; }
};

// Not owned; null removes the sink. Returns the previous one.
MoViewSink* MoSetViewSink(MoViewSink* sink);
MoViewSink* MoGetViewSink();
