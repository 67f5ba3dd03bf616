#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/foundation/MoAttributeKind.h"

#include <functional>
#include <vector>

class MoAttribute;
class MoPart;
class MoProject;

// The curve editor window.
class MoCurveEditorHost {
public:
    virtual ~MoCurveEditorHost() = default;

    virtual void rebuild(MoProject* project) {}
    virtual void reset() {}
    virtual void updatePart(MoPart* part) {}
    virtual void setAttribute(MoAttribute* track, bool flag) {}
    // Shows and activates the editor on the track (null: none).
    virtual void open(MoAttribute* track) {}
    // The track it shows, null when none.
    virtual MoAttribute* attribute() const { return nullptr; }
    // -1 when it shows no attribute.
    virtual MoAttributeKind currentAttributeKind() const { return MoAttributeKind::invalid; }
    virtual int currentFrame() const { return 0; }
    virtual void setCurrentFrame(int frame) {}
    // Replaces the selected key frames and repaints.
    virtual void setKeySelection(const std::vector<int>& frames) {}
    // The selected key frames in ascending order; false when it keeps none.
    virtual bool getKeySelection(std::vector<int>& frames) const { return false; }
    // Whether a key command may act on the editor now (no text field has
    // the keys).
    virtual bool isShortcutkeyAcceptable() const { return true; }
    // Its redraw timer calls the callback until it returns true; false when
    // it takes none.
    virtual bool postTimerProc(std::function<bool()> callback) { return false; }

    // ---- what commands ask of the editor
    // Adds a key at the graph position, or moves the selected one there.
    virtual void addOrMoveKeyHere(float x, float y) {}
    // The numeric input of the curve parameters.
    virtual void inputCurveParam() {}
    virtual void zoomKeysSelectedOrInPlaybackRange() {}
    virtual void zoomAllKeys() {}
    // One zoom step of both axes (step +1 in, -1 out), anchored at the
    // mouse when atMouse is set.
    virtual void zoomChangeHV(int step, bool atMouse) {}
};

// The operations above, for MoHostOperations.
#define MO_CURVE_EDITOR_HOST_OPERATIONS(X)                                                                  \
    X(rebuild) X(reset) X(updatePart) X(setAttribute) X(open) X(attribute) X(currentAttributeKind) X(currentFrame)  \
    X(setCurrentFrame) X(setKeySelection) X(getKeySelection) X(isShortcutkeyAcceptable) X(postTimerProc)    \
    X(addOrMoveKeyHere) X(inputCurveParam) X(zoomKeysSelectedOrInPlaybackRange) X(zoomAllKeys) X(zoomChangeHV)
MO_HOST_OPERATIONS(MoCurveEditorHost, MO_CURVE_EDITOR_HOST_OPERATIONS);
