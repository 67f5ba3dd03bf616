#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoAttributeTraits.h"

#include <functional>
#include <vector>

class MoAttribute;
class MoPart;
class MoProject;

// The operations of MoCurveEditorHost, a row each (MoHostOperations.h).
#define MO_CURVE_EDITOR_HOST_OPERATIONS(OP)                                                                           \
    OP(void, rebuild, (MoProject* project), {})                                                                       \
    OP(void, reset, (), {})                                                                                           \
    OP(void, updatePart, (MoPart* part), {})                                                                          \
    OP(void, setAttribute, (MoAttribute* track, bool flag), {})                                                       \
    /* Shows and activates the editor on the track (null: none). */                                                   \
    OP(void, open, (MoAttribute* track), {})                                                                          \
    /* The track it shows, null when none. */                                                                         \
    OP(MoAttribute*, attribute, () const, { return nullptr; })                                                        \
    /* -1 when it shows no attribute. */                                                                              \
    OP(MoAttributeKind, currentAttributeKind, () const, { return MoAttributeKind::invalid; })                         \
    OP(int, currentFrame, () const, { return 0; })                                                                    \
    OP(void, setCurrentFrame, (int frame), {})                                                                        \
    /* Replaces the selected key frames and repaints. */                                                              \
    OP(void, setKeySelection, (const std::vector<int>& frames), {})                                                   \
    /* The selected key frames in ascending order; false when it keeps none. */                                       \
    OP(bool, getKeySelection, (std::vector<int>& frames) const, { return false; })                                    \
    /* Whether a key command may act on the editor now (no text field has */                                          \
    /* the keys). */                                                                                                  \
    OP(bool, isShortcutkeyAcceptable, () const, { return true; })                                                     \
    /* Its redraw timer calls the callback until it returns true; false when */                                       \
    /* it takes none. */                                                                                              \
    OP(bool, postTimerProc, (std::function<bool()> callback), { return false; })                                      \
    /* ---- what commands ask of the editor */                                                                        \
    /* Adds a key at the graph position, or moves the selected one there. */                                          \
    OP(void, addOrMoveKeyHere, (float x, float y), {})                                                                \
    /* The numeric input of the curve parameters. */                                                                  \
    OP(void, inputCurveParam, (), {})                                                                                 \
    OP(void, zoomKeysSelectedOrInPlaybackRange, (), {})                                                               \
    OP(void, zoomAllKeys, (), {})                                                                                     \
    /* One zoom step of both axes (step +1 in, -1 out), anchored at the */                                            \
    /* mouse when atMouse is set. */                                                                                  \
    OP(void, zoomChangeHV, (int step, bool atMouse), {})

// The curve editor window.
class MoCurveEditorHost {
public:
    virtual ~MoCurveEditorHost() = default;

    MO_CURVE_EDITOR_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoCurveEditorHost, MO_CURVE_EDITOR_HOST_OPERATIONS);

// Whether the curve editor shows a track of the kind: the kinds whose keys
// interpolate. Every way of binding a track asks it, so that the editor
// never edits a track its kind box cannot name.
inline bool MoCurveEditorShowsKind(MoAttributeKind kind) {
    return kind != MoAttributeKind::invalid && MoAttributeTraitsTable::get(kind).interpolatable;
}
