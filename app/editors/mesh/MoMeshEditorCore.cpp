// The mesh editor's core: opening a cell, the states the window shows, the
// snapshots and the editor's own undo history.
#include "app/editors/mesh/MoMeshEditorCore.h"

#include "app/foundation/MoMessage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <cmath>

// At 100 applyZoomRate gives an m_viewScale of 50, which is also that field's initial value, so
// the two agree before the first call.
int MoMeshEditorCore::m_zoomRate = 100;
MoRgba<unsigned char> MoMeshEditorCore::m_BGColor;

namespace {

struct CodeMessage {
    int code;
    const char16_t* id;
};
// A code without a row here, such as 0 or 1, shows no message at all, so a new error code needs
// its row or it stays silent.
constexpr CodeMessage kMessages[] = {
    {2, u"Message_InfoMeshMakeVertexError"},   {3, u"Message_InfoMeshMakeCrossError"},
    {4, u"Message_InfoMeshMakeTriangleError"}, {5, u"Message_InfoMeshMakeNotApplied"},
    {6, u"Message_InfoMeshDeformationError2"}, {7, u"Message_InfoMeshDeformationError1"},
    {8, u"Message_InfoMeshCoordOutOfRange"},   {9, u"Message_InfoMeshNumPointsLimit"},
    {10, u"Message_InfoMeshPreview"},
};

// std::trunc drops the fraction towards zero: 12.9 becomes 12 and -1.5 becomes -1. openedSnapshot
// and meshSnapshot() both go through this, so a point moved from 12.2 to 12.9 compares as unmoved.
std::vector<MoVector2> truncatedPoints(const std::vector<MoVector2>& points) {
    std::vector<MoVector2> out;
    out.reserve(points.size());
    for (const MoVector2& p : points) out.emplace_back(std::trunc(p.x), std::trunc(p.y));
    return out;
}

// The four-iterator std::equal gives false for lists of different length instead of reading past
// the shorter one. Order counts: the same outline starting at another vertex is not equal.
bool samePoints(const std::vector<MoVector2>& a, const std::vector<MoVector2>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const MoVector2& p, const MoVector2& q) { return p.x == q.x && p.y == q.y; });
}

} // namespace

// gMeshErrorCode is read and left as it is, so the caller must have its code in place right before
// the call; an older one would be shown again.
void errorMessageDisp() {
    for (const CodeMessage& message : kMessages)
        if (message.code == gMeshErrorCode) {
            MoShowMessageDirect_(message.id, MoMsgDlgType::Information, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {});
            return;
        }
}

bool MESHUNDODATA::operator==(const MESHUNDODATA& other) const {
    if (meshType != other.meshType) return false;
    if (meshType == 2) return divX == other.divX && divY == other.divY;
    if (meshType == 1) return samePoints(outerPoints, other.outerPoints) && samePoints(innerPoints, other.innerPoints);
    return true;
}

void MESHUNDODATA::clear() {
    meshType = 0;
    outerPoints.clear();
    innerPoints.clear();
    divX = divY = 0;
}

MoMeshEditorCore::MoMeshEditorCore(MoMeshEditorControls& controls) : controls_(controls) {
    editBuilder = std::make_unique<TestTriBuilder>();
    previewBuilder = std::make_unique<TestTriBuilder>();
}

MoMeshEditorCore::~MoMeshEditorCore() = default;

void MoMeshEditorCore::open(MoCell* opened) {
    cell = opened;
    // A cell map without a texture, or a texture without a bitmap, still opens: the pixel copies
    // are skipped and the cell and canvas bitmaps keep their sizes.
    MoCellMapTexture* image = cell->cellMap ? cell->cellMap->texture : nullptr;
    const TBitmap* pixels = image ? image->bitmap : nullptr;
    // Negative sizes count as 0, so no bitmap gets a negative dimension and the spacing below
    // cannot fall under 0.
    const int width = std::max(cell->size.x, 0), height = std::max(cell->size.y, 0);

    m_cellBitmap = std::make_unique<TBitmap>(width, height);
    if (pixels) m_cellBitmap->CopyAsDrawn(pixels, TRect(cell->pos.x, cell->pos.y, cell->pos.x + width,
                                                         cell->pos.y + height), 0, 0);
    m_canvasBitmap = std::make_unique<TBitmap>(width + 32, height + 32);
    m_textureBitmap = std::make_unique<TBitmap>();
    if (pixels) m_textureBitmap->Assign(pixels);
    m_imageOpacity = 1.0f;

    SelectClear();
    editBuilder = std::make_unique<TestTriBuilder>();
    previewBuilder = std::make_unique<TestTriBuilder>();
    for (TestTriBuilder* builder : {editBuilder.get(), previewBuilder.get()}) builder->gridCell = cell;
    // The builder holds the address of the member, so the selection vector has to be changed in
    // place, and each newly made edit builder needs this link again.
    editBuilder->innerPointSelection = &m_selectedInnerPoints;

    openedSnapshot.clear();
    // A cell marked for a mesh that was never built opens like one without.
    if (cell->ismesh && cell->divtype != MoMeshDivType::unknown) {
        editBuilder->CopyFromCell(cell);
        editBuilder->make();
        // The type comes from the cell, the points from the builder. For an unedited mesh to equal
        // meshSnapshot(), the enum's numbers have to match the builder's types, where 2 is a grid.
        openedSnapshot.meshType = static_cast<int>(cell->divtype);
        openedSnapshot.outerPoints = truncatedPoints(editBuilder->outerPoints);
        openedSnapshot.innerPoints = truncatedPoints(editBuilder->innerPoints);
        openedSnapshot.divX = cell->divw;
        openedSnapshot.divY = cell->divh;
    }

    autoMesh.loadBitmap(image, cell->pos.x, cell->pos.y, width, height);
    // The spacing follows the shorter side: a cell of 100 by 50 gives a space of 10 and an area of
    // 50.
    const double space = 0.2 * std::min(width, height);
    autoMesh.setSpace(space);
    autoMesh.setMargin(5.0);
    autoMesh.setEpsilon(1.0);
    autoMesh.setArea(space * space * 0.5);
}

void MoMeshEditorCore::prepareShow() {
    m_isClosed = false;
    // Position and list are reset together, because the position counts the applied steps and must
    // not exceed the list's size.
    undoPosition = 0;
    undoSteps.clear();
    SelectClear();
    m_viewOffset = MoVector2(0, 0);
    m_pressPos = MoVector2(0, 0);
    clearFlag();
    m_dragCreateCount = 0;
    applyZoomRate();
    m_pointType = 0;
}

MESHUNDODATA MoMeshEditorCore::meshSnapshot() const {
    MESHUNDODATA snapshot;
    snapshot.meshType = editBuilder->meshType;
    snapshot.outerPoints = truncatedPoints(editBuilder->outerPoints);
    snapshot.innerPoints = truncatedPoints(editBuilder->innerPoints);
    snapshot.divX = editBuilder->divX;
    snapshot.divY = editBuilder->divY;
    return snapshot;
}

bool MoMeshEditorCore::isPreviewState() const {
    return controls_.isChecked(MoMeshEditorMode::Auto) && controls_.meshTypeIndex() == 0;
}

bool MoMeshEditorCore::isGridType() const { return controls_.meshTypeIndex() == 1; }

MoMeshEditorCore::ControlStates MoMeshEditorCore::controlStates() const {
    const bool a = controls_.isChecked(MoMeshEditorMode::Auto);
    // g is the type chosen in the window, b the type of the mesh in the builder. The two are read
    // from different places and can differ, so the tools are refused for either.
    const bool g = isGridType();
    const bool b = editBuilder->meshType == 2;
    const std::size_t n = m_selectedOuterPoints.size() + m_selectedInnerPoints.size();
    ControlStates states;
    states.modes = !g;
    // With 3 steps and position 1, one step can be undone and two can be redone.
    states.undo = undoPosition != 0;
    states.redo = undoPosition != static_cast<int>(undoSteps.size());
    states.autoPage = a;
    states.manualPage = !a && !g;
    states.tools = n >= 2 && !a && !g && !b;
    states.deleteItem = !a;
    states.alignItems = states.tools;
    states.selectAllItems = !a && !b;
    return states;
}

// ---- Undo ----

void MoMeshEditorCore::getUndoData(MESHUNDODATA* snapshot) const {
    snapshot->outerPoints.clear();
    snapshot->innerPoints.clear();
    snapshot->selectedOuterPoints.clear();
    snapshot->selectedInnerPoints.clear();
    snapshot->meshType = editBuilder->meshType;
    // A grid is stored as its divisions, from which makeBox builds it again. For other types divX
    // and divY keep what the target held before; neither the comparison nor setUndoData reads them
    // then.
    if (snapshot->meshType == 2) {
        snapshot->divX = editBuilder->divX;
        snapshot->divY = editBuilder->divY;
    } else {
        snapshot->outerPoints = editBuilder->outerPoints;
        snapshot->innerPoints = editBuilder->innerPoints;
    }
    snapshot->selectedOuterPoints = m_selectedOuterPoints;
    snapshot->selectedInnerPoints = m_selectedInnerPoints;
}

void MoMeshEditorCore::setUndoData(const MESHUNDODATA* snapshot) {
    SelectClear();
    editBuilder->reset();
    if (snapshot->meshType == 2) {
        editBuilder->divX = snapshot->divX;
        editBuilder->divY = snapshot->divY;
        editBuilder->makeBox(cell, snapshot->divX, snapshot->divY);
    } else {
        editBuilder->outerPoints = snapshot->outerPoints;
        editBuilder->innerPoints = snapshot->innerPoints;
        editBuilder->make();
    }
    // Set after the rebuild, so the snapshot's type stands whatever reset, makeBox or make left
    // there.
    editBuilder->meshType = snapshot->meshType;
    m_selectedOuterPoints = snapshot->selectedOuterPoints;
    m_selectedInnerPoints = snapshot->selectedInnerPoints;
}

void MoMeshEditorCore::addUndoBuffer(UNDODATA step) {
    // A new step after an undo drops the steps that could be redone: with 5 steps and position 3
    // the last two go, and the new one becomes the fourth.
    if (undoSteps.size() > static_cast<std::size_t>(undoPosition))
        undoSteps.resize(static_cast<std::size_t>(undoPosition));
    undoSteps.push_back(std::move(step));
    ++undoPosition;
}

void MoMeshEditorCore::save() { getUndoData(&beforeSnapshot); }

bool MoMeshEditorCore::build(bool showError) {
    // Runs before the after snapshot is taken, so the points it removes belong to the same undo
    // step.
    editBuilder->eraseUselessInnerPoints();
    const bool ok = editBuilder->make();
    getUndoData(&afterSnapshot);
    if (ok && !(beforeSnapshot == afterSnapshot)) {
        addUndoBuffer({beforeSnapshot, afterSnapshot});
        return true;
    }
    if (!ok) {
        // Shown before cancel(), because the rebuild there can run make() again and might replace
        // the code.
        if (showError) errorMessageDisp();
        cancel();
        return false;
    }
    // Built but equal to the saved state: going back also restores the saved selections, and no
    // empty step enters the history.
    cancel();
    return true;
}

void MoMeshEditorCore::cancel() { setUndoData(&beforeSnapshot); }

void MoMeshEditorCore::ButtonUndoClick() {
    if (isPreviewState()) {
        gMeshErrorCode = 10;
        errorMessageDisp();
        return;
    }
    if (undoPosition != 0) {
        // The position moves first, since it is one past the last applied step: at position 3 the
        // step at index 2 is undone.
        --undoPosition;
        setUndoData(&undoSteps[static_cast<std::size_t>(undoPosition)].before);
    }
    controls_.updateControl();
    controls_.imageUpdated();
}

void MoMeshEditorCore::ButtonRedoClick() {
    if (isPreviewState()) {
        gMeshErrorCode = 10;
        errorMessageDisp();
        return;
    }
    if (undoPosition != static_cast<int>(undoSteps.size())) {
        // The mirror of undo: at position 2 the step at index 2 is applied again, and only then
        // does the position become 3.
        setUndoData(&undoSteps[static_cast<std::size_t>(undoPosition)].after);
        ++undoPosition;
    }
    controls_.updateControl();
    controls_.imageUpdated();
}

// Has to follow a change of m_zoomRate, or the view keeps its old scale. A rate of 200 gives 100
// here and a viewScale() of 1.
void MoMeshEditorCore::applyZoomRate() { m_viewScale = static_cast<float>(m_zoomRate) * 0.5f; }
