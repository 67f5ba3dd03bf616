#pragma once
// The controller's view sink: after each undo step it refreshes the panels,
// the player, the canvas and the editors that the step's requests name, and
// makes the requested selection current through the controller's setters;
// new commands capture the controller's selection through it. The
// controller registers it when it is created.

#include "app/undo/MoViewSink.h"

class MoControllerViewSink : public MoViewSink {
public:
    static MoControllerViewSink* shared();

    void updateViews(const MoViewUpdateRequests& requests) override;
    void respondChangeRequests(const MoViewUpdateRequests& requests) override;
    void restoreContext(const MoUndoContext& context) override;
    void captureContext(MoUndoContext& context) const override;
    void captureSelection(MoUndoContext& context) const override;
    bool hasProject() const override;
    int currentTime() const override;
};
