#pragma once

// The forms and panes a command can be aimed at.
enum class MoWindowId {
    none, curveEditor, meshEditor, particleEditor, userDataEditor, manualWeight, signalEditor, preview,
    cellPivotEditor, sourceList, sourceObject, objectList, layout, layoutInfo, frameControl, attribute, mainForm,
    other
};
