#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"

class MoAnime;
class MoPart;
class MoProject;

// The attribute panel.
class MoAttributePanelHost {
public:
    virtual ~MoAttributePanelHost() = default;

    virtual void rebuild(MoProject* project) {}
    virtual void changeAnime(MoAnime* anime) {}
    virtual void changePart(MoPart* part) {}
    virtual void updateSelectionDisplay() {}
    // The frame the panel shows.
    virtual int shownFrame() const { return 0; }
    virtual void changeTime(int frame) {}
    virtual void updatePartNameDisplay() {}
    // Shows the current values again.
    virtual void update() {}
    // Re-evaluates which attribute rows are usable.
    virtual void refreshRowStates() {}
    // The interpolation shown in the panel's curve field.
    virtual void setCurveInterpolationType(MoInterpolationType type) {}
    // Focuses the attribute's row and opens its editor window.
    virtual void openToolWindow(MoAttributeKind kind) {}
    // Selects the attribute's row and focuses its value editor.
    virtual void focusAttributeRow(MoAttributeKind kind) {}
};

// The operations above, for MoHostOperations.
#define MO_ATTRIBUTE_PANEL_HOST_OPERATIONS(X)                                                             \
    X(rebuild) X(changeAnime) X(changePart) X(updateSelectionDisplay) X(shownFrame) X(changeTime)         \
    X(updatePartNameDisplay) X(update) X(refreshRowStates) X(setCurveInterpolationType) X(openToolWindow) \
    X(focusAttributeRow)
MO_HOST_OPERATIONS(MoAttributePanelHost, MO_ATTRIBUTE_PANEL_HOST_OPERATIONS);
