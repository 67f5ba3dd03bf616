/*
 * Declares the interface through which the rest of the editor drives the cell-map view. A single
 * macro table holds the operations, and both the class body and the closing macro line draw on
 * that table, so the two work from the same rows. The first rows pass on a changed cell map, cell,
 * part or frame, and the later ones carry user commands. Every row returns void and has an empty
 * body, so a caller gets no result back.
 */
#pragma once

#include "app/editing/hosts/MoHostOperations.h"

// Forward declarations are enough while the rows only pass pointers; a row body that reads a
// member would need the full class definition.
class MoCell;
class MoCellMap;
class MoPart;

// The operations of MoSourceObjectHost, a row each (MoHostOperations.h).
#define MO_SOURCE_OBJECT_HOST_OPERATIONS(OP)                                                                          \
    OP(void, rebuild, (MoCellMap* cellMap), {})                                                                       \
    OP(void, setCurrentAnime, (), {})                                                                                 \
    OP(void, setCurrentCell, (MoCell* cell), {})                                                                      \
    OP(void, onPartChange, (MoPart* part), {})                                                                        \
    OP(void, onCellUpdate, (MoCell* cell), {})                                                                        \
    OP(void, onTimeChange, (int frame), {})                                                                           \
    OP(void, onUVAnimeChange, (), {})                                                                                 \
    /* ---- what commands ask of the view */                                                                          \
    /* A cell from the view's selection; askName asks for its name first, */                                          \
    /* edit opens it for editing afterwards. */                                                                       \
    OP(void, createCell, (bool edit, bool askName), {})                                                               \
    OP(void, detachCell, (), {})                                                                                      \
    OP(void, inputCellPosSize, (), {})                                                                                \
    OP(void, zoom, (bool in, bool atPointer), {})                                                                     \
    OP(void, showGrid, (), {})                                                                                        \
    OP(void, toggleSnapToGrid, (), {})                                                                                \
    OP(void, changeGridSize, (), {})                                                                                  \
    OP(void, changeGridColor, (), {})                                                                                 \
    OP(void, changeBGColor, (), {})

// The cell-map view beside the cell list.
class MoSourceObjectHost {
public:
    // Virtual, so that deleting an implementation through a pointer to this class runs the derived
    // destructor.
    virtual ~MoSourceObjectHost() = default;

    // Expands the table once per row inside the public section. The parentheses keep a parameter
    // list together as one macro argument: createCell passes four arguments (void, createCell,
    // (bool edit, bool askName), {}), although its parameters contain a comma. Braces give no such
    // protection.
    MO_SOURCE_OBJECT_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

// Passes the table by name, without expanding it here, after the class is complete.
MO_HOST_OPERATIONS(MoSourceObjectHost, MO_SOURCE_OBJECT_HOST_OPERATIONS);
