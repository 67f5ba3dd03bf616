/*
 * Holds the fixed table of which tool windows are told of a change and in what order, and turns a
 * row of it into the windows that exist now. The rows hold slots rather than window pointers. A
 * slot reads its field from the hosts when asked, so the table can be built once while windows
 * come and go.
 */
#include "app/editing/MoToolWindowListeners.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/editing/hosts/MoToolWindowHost.h"
#include "app/editing/hosts/MoWeightPaintHost.h"

// A slot by its field, and an operation of MoToolWindowHost by its name,
// both checked by the compiler.
#define MO_TOOL_WINDOW_SLOT(field) \
    MoToolWindowSlot { #field, [](const MoControllerHosts& hosts) -> MoToolWindowHost* { return hosts.field; } }
// The operand of sizeof is not evaluated, so naming the operation costs nothing at run time; the
// comma then yields its name as the string.
#define MO_TOOL_WINDOW_OPERATION(op) (static_cast<void>(sizeof(&MoToolWindowHost::op)), #op)

const std::vector<MoToolWindowListeners>& MoToolWindowListenerLists() {
    using Change = MoToolWindowChange;
    const MoToolWindowSlot userDataEditor = MO_TOOL_WINDOW_SLOT(userDataEditor);
    const MoToolWindowSlot signalEditor = MO_TOOL_WINDOW_SLOT(signalEditor);
    const MoToolWindowSlot shaderEditor = MO_TOOL_WINDOW_SLOT(shaderEditor);
    const MoToolWindowSlot weightPaint = MO_TOOL_WINDOW_SLOT(weightPaint);
    const MoToolWindowSlot preview = MO_TOOL_WINDOW_SLOT(preview);
    static const std::vector<MoToolWindowListeners> lists = {
        {Change::project, MO_TOOL_WINDOW_OPERATION(onChangeProject),
         {userDataEditor, weightPaint, signalEditor, shaderEditor}},
        {Change::animation, MO_TOOL_WINDOW_OPERATION(onChangeAnimation),
         {userDataEditor, weightPaint, signalEditor, preview, shaderEditor}},
        {Change::part, MO_TOOL_WINDOW_OPERATION(onChangePart),
         {userDataEditor, signalEditor, shaderEditor, weightPaint}},
        {Change::time, MO_TOOL_WINDOW_OPERATION(onChangeTime), {userDataEditor, signalEditor, shaderEditor}},
        {Change::panels, MO_TOOL_WINDOW_OPERATION(onUpdate), {userDataEditor, signalEditor, shaderEditor}},
        {Change::model, MO_TOOL_WINDOW_OPERATION(onUpdate), {weightPaint}},
    };
    return lists;
}

#undef MO_TOOL_WINDOW_OPERATION
#undef MO_TOOL_WINDOW_SLOT

// Null slots are skipped and the order of the row is kept. With only weightPaint and shaderEditor
// present, a project change gives weightPaint first, a part change shaderEditor first. The
// pointers are a snapshot, to be fetched anew for each change.
std::vector<MoToolWindowHost*> MoToolWindowsHearing(MoToolWindowChange change) {
    const MoControllerHosts& hosts = MoGetControllerHosts();
    std::vector<MoToolWindowHost*> windows;
    for (const MoToolWindowListeners& list : MoToolWindowListenerLists()) {
        if (list.change != change) continue;
        for (const MoToolWindowSlot& slot : list.slots)
            if (MoToolWindowHost* window = slot.window(hosts)) windows.push_back(window);
    }
    return windows;
}
