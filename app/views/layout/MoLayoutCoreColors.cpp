// The canvas's colours by name, rebuilt at every frame: fixed values, the
// grid colour of the options and the gizmo colour of the GUI description.

#include "app/views/layout/MoLayoutCore.h"

#include "app/settings/MoOptions.h"
#include "app/foundation/MoShellHost.h"

MoRgba<float> MoLayoutCore::colorFromARGB(std::uint32_t argb) {
    MoRgba<float> c;
    c.fromARGB(argb);
    return c;
}

void MoLayoutCore::setupColorTable() {
    layoutColors["CanvasFrame"] = MoRgba<float>(1, 0, 0, 1);
    layoutColors["Selected"] = MoRgba<float>(1, 1, 1, 1);
    layoutColors["FocusFrame"] = MoRgba<float>(0.7f, 0.7f, 0.7f, 1);
    layoutColors["CenterCross"] = MoRgba<float>(0.2f, 0.8f, 1, 1);
    layoutColors["Root"] = MoRgba<float>(0, 1, 0, 1);
    layoutColors["ZeroLine"] = MoRgba<float>(1, 1, 1, 1);
    layoutColors["SelecAreaLine"] = MoRgba<float>(1, 1, 0, 1);
    layoutColors["PivotHandle"] = MoRgba<float>(1, 1, 0, 1);
    const MoRgba<unsigned char> grid =
        gOptions ? gOptions->layoutViewSettings.gridColor : MoLayoutViewSettings().gridColor;
    layoutColors["Grid"] = colorFromARGB(grid.toARGB());
    // Without a shell the built-in description still has the colour.
    const MoShellHost* shell = MoGetShellHost();
    layoutColors["Gizmo"] =
        colorFromARGB(shell ? shell->ColorTable(u"GizmoFrame") : MoDefaultColorTable(u"GizmoFrame"));
}

MoRgba<float> MoLayoutCore::getLayoutColor(const std::string& name) {
    const MoLayoutCoreHolder* holder = MoLayoutCoreHolder::myInst;
    if (!holder || !holder->core()) return MoRgba<float>();
    // An unknown name stays in the table with mid grey.
    return holder->core()->layoutColors.try_emplace(name).first->second;
}
