// The mesh editor's automatic mesh (a preview from the cell's alpha, built
// at a fineness level and applied on request), the editing modes and the
// grid.
#include "app/editors/mesh/MoMeshEditorCore.h"

#include "app/model/MoCell.h"

#include <algorithm>
#include <cmath>

// Fills a preview builder from the cell at a chosen coarseness and copies its points into the
// edited mesh when applied. A level from 0 to 9 becomes t = level / 9, and the distances come from
// the cell's shorter side: a 100 by 200 cell at level 3 gets a space of 20, an area of 200, and a
// margin and epsilon of 2. The lower bound of 1 keeps space and epsilon usable on tiny cells. The
// mode functions switch the three mode buttons together and leave a grid mesh alone.
MoAutoMeshParameters MoAutoMeshParametersAt(double t, int width, int height) {
    const double s = std::min(width, height);
    MoAutoMeshParameters parameters;
    parameters.space = std::max(0.5 * s * t + (1.0 - t) * 0.05 * s, 1.0);
    parameters.margin = 0.02 * s;
    parameters.epsilon = std::max(0.02 * s, 1.0);
    parameters.area = parameters.space * parameters.space * 0.5;
    return parameters;
}

// The build runs before the limit is tested, so level 9 is still tried and is returned even when
// it fails. A start above 9 gets one try.
int MoBuildAtLevelOrCoarser(int level, const std::function<bool(int)>& build) {
    for (;; ++level)
        if (build(level) || level >= 9) return level;
}

bool MoMeshEditorCore::exe_autoMesh(double t) {
    const MoAutoMeshParameters parameters = MoAutoMeshParametersAt(t, cell->size.x, cell->size.y);
    autoMesh.setSpace(parameters.space);
    autoMesh.setMargin(parameters.margin);
    autoMesh.setEpsilon(parameters.epsilon);
    autoMesh.setArea(parameters.area);
    TestTriBuilder& preview = *previewBuilder;
    preview.reset();
    try {
        const std::vector<auto_mesh::Point<double>> outline = autoMesh.getOuterPoints();
        const std::vector<auto_mesh::Point<double>> inner = autoMesh.getInnerPoints();
        // Points are cut to whole units before the overlap test, because two distinct points can
        // land on the same spot once cut.
        for (const auto& p : outline) {
            const double x = std::trunc(p.x), y = std::trunc(p.y);
            if (!preview.overlapping(x, y)) preview.outerPoints.emplace_back(float(x), float(y));
        }
        for (const auto& p : inner) {
            const double x = std::trunc(p.x), y = std::trunc(p.y);
            if (!preview.overlapping(x, y)) preview.innerPoints.emplace_back(float(x), float(y));
        }
    } catch (...) {
        // The generator's failure is a failed build at this level.
        return false;
    }
    return preview.make();
}

void MoMeshEditorCore::autoMeshValueChanged(int level) {
    controls_.setBoxValue(MoMeshEditorBox::Level, level);
    // The box keeps the requested level even when a coarser one was built. Dividing by 9.0
    // matters: integer division would give 0 for each level below 9.
    MoBuildAtLevelOrCoarser(level, [this](int tried) { return exe_autoMesh(tried / 9.0); });
    controls_.repaintCanvas();
}

void MoMeshEditorCore::ButtonAutoMeshApplyClick() {
    save();
    // Selections are indices into the point lists, so they must go before the lists are replaced.
    SelectClear();
    TestTriBuilder& edited = *editBuilder;
    edited.reset();
    edited.meshType = 1;
    for (const MoVector2& p : previewBuilder->outerPoints)
        if (!edited.overlapping(p.x, p.y)) edited.outerPoints.push_back(p);
    for (const MoVector2& p : previewBuilder->innerPoints)
        if (!edited.overlapping(p.x, p.y)) edited.innerPoints.push_back(p);
    build(false);
    funcManual();
}

void MoMeshEditorCore::ButtonBoxSplitClick() {
    save();
    SelectClear();
    editBuilder->reset();
    editBuilder->makeBox(cell, static_cast<int>(controls_.boxValue(MoMeshEditorBox::SplitX)),
                         static_cast<int>(controls_.boxValue(MoMeshEditorBox::SplitY)));
    // The boxes take back the counts the builder holds after makeBox, so they show the split in
    // use.
    controls_.setBoxValue(MoMeshEditorBox::SplitX, editBuilder->divX);
    controls_.setBoxValue(MoMeshEditorBox::SplitY, editBuilder->divY);
    build(false);
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::funcAuto() {
    if (isGridType()) return;
    controls_.setChecked(MoMeshEditorMode::Auto, true);
    controls_.setChecked(MoMeshEditorMode::Manual, false);
    controls_.setChecked(MoMeshEditorMode::Select, false);
    autoMeshValueChanged(static_cast<int>(controls_.boxValue(MoMeshEditorBox::Level)));
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::funcManual() {
    if (isGridType()) return;
    controls_.setChecked(MoMeshEditorMode::Auto, false);
    controls_.setChecked(MoMeshEditorMode::Manual, true);
    controls_.setChecked(MoMeshEditorMode::Select, false);
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::meshTypeChanged() {
    if (!isGridType()) {
        if (controls_.isChecked(MoMeshEditorMode::Auto))
            autoMeshValueChanged(static_cast<int>(controls_.boxValue(MoMeshEditorBox::Level)));
    } else {
        // Selected indices and a held press belong to point editing, so neither is carried into a
        // grid mesh.
        SelectClear();
        controls_.setCanvasPressed(false);
    }
    controls_.updateControl();
    controls_.imageUpdated();
    controls_.focusBackground();
}
