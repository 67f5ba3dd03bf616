#pragma once
// Where the undo layer's view requests go. The controller, the panels and
// the player register one sink; without a sink no view exists to refresh
// and the requests are dropped after each pass.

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
};

// Not owned; null removes the sink. Returns the previous one.
MoViewSink* MoSetViewSink(MoViewSink* sink);
MoViewSink* MoGetViewSink();
