#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"

class MoAnime;
class MoPart;
class MoProject;

// The operations of MoAttributePanelHost, a row each (MoHostOperations.h).
#define MO_ATTRIBUTE_PANEL_HOST_OPERATIONS(OP)                                                                        \
    OP(void, rebuild, (MoProject* project), {})                                                                       \
    OP(void, changeAnime, (MoAnime* anime), {})                                                                       \
    OP(void, changePart, (MoPart* part), {})                                                                          \
    OP(void, updateSelectionDisplay, (), {})                                                                          \
    /* The frame the panel shows. */                                                                                  \
    OP(int, shownFrame, () const, { return 0; })                                                                      \
    OP(void, changeTime, (int frame), {})                                                                             \
    OP(void, updatePartNameDisplay, (), {})                                                                           \
    /* Shows the current values again. */                                                                             \
    OP(void, update, (), {})                                                                                          \
    /* Re-evaluates which attribute rows are usable. */                                                               \
    OP(void, refreshRowStates, (), {})                                                                                \
    /* The interpolation shown in the panel's curve field. */                                                         \
    OP(void, setCurveInterpolationType, (MoInterpolationType type), {})                                               \
    /* Focuses the attribute's row and opens its editor window. */                                                    \
    OP(void, openToolWindow, (MoAttributeKind kind), {})                                                              \
    /* Selects the attribute's row and focuses its value editor. */                                                   \
    OP(void, focusAttributeRow, (MoAttributeKind kind), {})

// The attribute panel.
class MoAttributePanelHost {
public:
    virtual ~MoAttributePanelHost() = default;

    MO_ATTRIBUTE_PANEL_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoAttributePanelHost, MO_ATTRIBUTE_PANEL_HOST_OPERATIONS);
