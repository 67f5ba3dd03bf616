/*
 * Connects the mesh editor's form to its editing core: control events become calls on core, and
 * the core reads and writes the controls through the MoMeshEditorControls overrides. Pointer input
 * goes from the Image1 handlers to core in canvas units, and results come back through
 * imageUpdated, updateControl and setBoxValue. The editing mode is kept as check marks on the
 * shell's commands, while m_Updating marks writes made by code so that their change events are not
 * taken for user input. Host commands do nothing while core.m_isClosed is set. Placement, zoom and
 * background colour are class-wide, so the settings functions need no window. Controls exist only
 * after LoadResource, and the level's spin only after FormCreate.
 */
#include "app/editors/mesh/TMeshEditor.h"

#include "app/colorpicker/MoPickColor.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editors/mesh/MeshEditorNumberSpin.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>

MO_DEFINE_CLASS(TMeshEditor, MoModalEditor)

TMeshEditor* MeshEditor = nullptr;

// The constructor hands these to the base class, so stored settings must be applied before the
// window is built to affect its first placement. ResetWindowSettings repeats the same values;
// change both together.
int TMeshEditor::m_windowLeft = 100;
int TMeshEditor::m_windowTop = 100;
int TMeshEditor::m_windowWidth = 800;
int TMeshEditor::m_windowHeight = 600;
bool TMeshEditor::m_isFullScreen = false;

namespace {

// The shell's check mark on the named command is the storage of the mode, so isChecked and
// setChecked must both get the name from here. updateToolBar spells out the same three names and
// has to stay in step.
const char16_t* commandOf(MoMeshEditorMode mode) {
    switch (mode) {
    case MoMeshEditorMode::Auto: return u"MeshEditorAuto";
    case MoMeshEditorMode::Manual: return u"MeshEditorManual";
    case MoMeshEditorMode::Select: return u"MeshEditorSelect";
    }
    // Reached only by a value outside the enumerators; there is no default label, so a compiler
    // can warn when a new mode lacks a case.
    return u"";
}

// The canvas is laid out at twice its control units.
constexpr float kCanvasScale = 2.0f;

} // namespace

TMeshEditor::TMeshEditor(TComponent* owner)
    : MoModalEditor(owner, {m_windowLeft, m_windowTop, m_windowWidth, m_windowHeight, m_isFullScreen}, Level::modal) {
    // Each name ties a control in the form resource to a member that starts as null. A control
    // renamed in the resource needs the same change here, or its member is not filled.
    BindField(u"Panel3", Panel3);
    BindField(u"TextCellPivotCellName", TextCellPivotCellName);
    BindField(u"CellNameEdit", CellNameEdit);
    BindField(u"LayoutToolBar", LayoutToolBar);
    BindField(u"TextMeshType", TextMeshType);
    BindField(u"PopupBoxMeshType", PopupBoxMeshType);
    BindField(u"HelpButtonBg", HelpButtonBg);
    BindField(u"HelpButton", HelpButton);
    BindField(u"Panel1", Panel1);
    BindField(u"PanelState", PanelState);
    BindField(u"VartexCountText", VartexCountText);
    BindField(u"InnerPointCountText", InnerPointCountText);
    BindField(u"ZoomRateText", ZoomRateText);
    BindField(u"BkGndRect", BkGndRect);
    BindField(u"Rectangle1", Rectangle1);
    BindField(u"Image1", Image1);
    BindField(u"Panel2", Panel2);
    BindField(u"LayoutArbitrary", LayoutArbitrary);
    BindField(u"ExpandAutoMesh", ExpandAutoMesh);
    BindField(u"TextFine", TextFine);
    BindField(u"TextCoarse", TextCoarse);
    BindField(u"TrackBarMargin", TrackBarMargin);
    BindField(u"LayoutSpinbox", LayoutSpinbox);
    BindField(u"ButtonAutoMeshApply", ButtonAutoMeshApply);
    BindField(u"ExpandManual", ExpandManual);
    BindField(u"GroupBoxVertexType", GroupBoxVertexType);
    BindField(u"RadioButtonOuterpoint", RadioButtonOuterpoint);
    BindField(u"RadioButtonInnerpoint", RadioButtonInnerpoint);
    BindField(u"GroupBoxCreateMethod", GroupBoxCreateMethod);
    BindField(u"RadioButtonInsert", RadioButtonInsert);
    BindField(u"RadioButtonPushback", RadioButtonPushback);
    BindField(u"TextRepeatRate", TextRepeatRate);
    BindField(u"NumberBoxDragCreateVertexCount", NumberBoxDragCreateVertexCount);
    BindField(u"TextDragCreateVertexCount", TextDragCreateVertexCount);
    BindField(u"LayoutDensity", LayoutDensity);
    BindField(u"TextVertexDensity", TextVertexDensity);
    BindField(u"ButtonVertexDensityUP", ButtonVertexDensityUP);
    BindField(u"ButtonVertexDensityDOWN", ButtonVertexDensityDOWN);
    BindField(u"ExpanderEdit", ExpanderEdit);
    BindField(u"TextAlign", TextAlign);
    BindField(u"ButtonXAlign", ButtonXAlign);
    BindField(u"ButtonYAlign", ButtonYAlign);
    BindField(u"GroupBoxScale", GroupBoxScale);
    BindField(u"NumberBoxScaleX", NumberBoxScaleX);
    BindField(u"NumberBoxScaleY", NumberBoxScaleY);
    BindField(u"ButtonScale", ButtonScale);
    BindField(u"TextRotation", TextRotation);
    BindField(u"NumberBoxRotation", NumberBoxRotation);
    BindField(u"ButtonRotation", ButtonRotation);
    BindField(u"LayoutGrid", LayoutGrid);
    BindField(u"ExpanderGrid", ExpanderGrid);
    BindField(u"GroupBoxBoxSplit", GroupBoxBoxSplit);
    BindField(u"NumberBoxBoxSplitX", NumberBoxBoxSplitX);
    BindField(u"NumberBoxBoxSplitY", NumberBoxBoxSplitY);
    BindField(u"ButtonBoxSplit", ButtonBoxSplit);
    BindField(u"MeshEditorContextMenu", MeshEditorContextMenu);
    BindField(u"miUndo", miUndo);
    BindField(u"miRedo", miRedo);
    BindField(u"miSelectAll", miSelectAll);
    BindField(u"miSelectAllOuterPoints", miSelectAllOuterPoints);
    BindField(u"miSelectAllInnerPoints", miSelectAllInnerPoints);
    BindField(u"miDelete", miDelete);
    BindField(u"miXAlign", miXAlign);
    BindField(u"miYAlign", miYAlign);
    // Event handlers are matched by name in the same way, so these strings must equal the handler
    // names stored in the form resource.
    BindHandler(u"FormCreate", &TMeshEditor::FormCreate);
    BindHandler(u"FormShow", &TMeshEditor::FormShow);
    BindHandler(u"FormResize", &TMeshEditor::FormResize);
    BindHandler(u"FormCloseQuery", &TMeshEditor::FormCloseQuery);
    BindHandler(u"FormDestroy", &TMeshEditor::FormDestroy);
    BindHandler(u"CellNameEditKeyDown", &TMeshEditor::CellNameEditKeyDown);
    BindHandler(u"CellNameEditExit", &TMeshEditor::CellNameEditExit);
    BindHandler(u"PanelClick", &TMeshEditor::PanelClick);
    BindHandler(u"HelpButtonClick", &TMeshEditor::HelpButtonClick);
    BindHandler(u"PopupBoxMeshTypeChange", &TMeshEditor::PopupBoxMeshTypeChange);
    BindHandler(u"TrackBarMarginChange", &TMeshEditor::TrackBarMarginChange);
    BindHandler(u"ButtonAutoMeshApplyClick", &TMeshEditor::ButtonAutoMeshApplyClick);
    BindHandler(u"ButtonBoxSplitClick", &TMeshEditor::ButtonBoxSplitClick);
    BindHandler(u"RadioButtonOuterpointClick", &TMeshEditor::RadioButtonOuterpointClick);
    BindHandler(u"RadioButtonInnerpointClick", &TMeshEditor::RadioButtonInnerpointClick);
    BindHandler(u"RadioButtonInsertChange", &TMeshEditor::RadioButtonInsertChange);
    BindHandler(u"RadioButtonPushbackChange", &TMeshEditor::RadioButtonPushbackChange);
    BindHandler(u"NumberBoxChangeTracking", &TMeshEditor::NumberBoxChangeTracking);
    BindHandler(u"NumberBoxScaleKeyDown", &TMeshEditor::NumberBoxScaleKeyDown);
    BindHandler(u"NumberBoxRotationKeyDown", &TMeshEditor::NumberBoxRotationKeyDown);
    BindHandler(u"Image1Paint", &TMeshEditor::Image1Paint);
    BindHandler(u"Image1MouseDown", &TMeshEditor::Image1MouseDown);
    BindHandler(u"Image1MouseMove", &TMeshEditor::Image1MouseMove);
    BindHandler(u"Image1MouseUp", &TMeshEditor::Image1MouseUp);
    BindHandler(u"Image1MouseWheel", &TMeshEditor::Image1MouseWheel);
    BindHandler(u"Image1Click", &TMeshEditor::Image1Click);
    BindHandler(u"Image1MouseLeave", &TMeshEditor::Image1MouseLeave);
    BindHandler(u"BackgroundMouseDown", &TMeshEditor::BackgroundMouseDown);
    BindHandler(u"MeshEditorContextMenuPopup", &TMeshEditor::MeshEditorContextMenuPopup);
    // Must follow all the bindings above and precede everything below, which dereferences the
    // bound controls.
    LoadResource(u"MeshEditor");

    // Publishes the window in the global MeshEditor. instance_ is declared near the end of the
    // class and so is destroyed early, which clears the global while the controls and core still
    // exist.
    instance_.Point(MeshEditor, this);
    m_isShown = false;
    // m_BGColor is class-wide, so building the window sets it to opaque blue (alpha FF, red 00,
    // green 00, blue FF). A stored colour has to be applied after construction to last.
    core.m_BGColor.fromARGB(0xFF0000FFu);
    core.applyZoomRate();
    // -1 lies outside the valid indices of both point lists, so it stands for no point under the
    // pointer.
    core.m_hitOuterPoint = core.m_hitInnerPoint = -1;
    core.SelectClear();
    gMeshErrorCode = 0;
    MoTakeMainStyleBook(this);
    MoLocalizeTexts(this, UnicodeString());
    // Both labels are fetched once and kept, because imageUpdated appends the current count to
    // them on each refresh.
    m_vertexCountLabel = GxUiText(u"MeshEditorVartexCountText");
    m_innerPointCountLabel = GxUiText(u"MeshEditorInnerPointCountText");
    // The order matters: meshTypeIndex and selectMeshType take item 0 as the free mesh and item 1
    // as the grid mesh.
    PopupBoxMeshType->Items()->Add(GxUiText(u"MeshEditorFreeMesh"));
    PopupBoxMeshType->Items()->Add(GxUiText(u"MeshEditorGridMesh"));
    CellNameEdit->SetMaxLength(32);
    // Lets removeFocusfromEdit park the focus here, which is how a text box is made to lose it.
    BkGndRect->SetCanFocus(true);
    // Until a cell is opened, this makes whenOpen and the other host commands return early, and
    // updateControl leave the controls alone.
    core.m_isClosed = true;

    // The side panel's buttons run their operations without the commands'
    // refusals; the panel's own enabled states guard them.
    ButtonVertexDensityUP->OnClick = [this](TObject*) { core.ButtonVertexDensityUPClick(); };
    ButtonVertexDensityDOWN->OnClick = [this](TObject*) { core.ButtonVertexDensityDOWNClick(); };
    ButtonXAlign->OnClick = [this](TObject*) { core.ButtonXAlignClick(); };
    ButtonYAlign->OnClick = [this](TObject*) { core.ButtonYAlignClick(); };
    ButtonScale->OnClick = [this](TObject*) { core.ButtonScaleClick(); };
    ButtonRotation->OnClick = [this](TObject*) { core.ButtonRotationClick(); };
    // Apart from select all, the menu items call the same core operations as the host commands,
    // but directly, without the closed test in whenOpen.
    miUndo->OnClick = [this](TObject*) { core.ButtonUndoClick(); };
    miRedo->OnClick = [this](TObject*) { core.ButtonRedoClick(); };
    miSelectAll->OnClick = [this](TObject*) { core.ButtonAllSelectClick(); };
    miSelectAllOuterPoints->OnClick = [this](TObject*) { core.funcSelectAllOuterPoints(); };
    miSelectAllInnerPoints->OnClick = [this](TObject*) { core.funcSelectAllInnerPoints(); };
    miDelete->OnClick = [this](TObject*) { core.funcDelete(); };
    miXAlign->OnClick = [this](TObject*) { core.funcXAlign(); };
    miYAlign->OnClick = [this](TObject*) { core.funcYAlign(); };

    // Comes last because registering makes the window reachable as the controller's host; by now
    // its controls, core state and handlers are in place.
    hostRegistration_.Register(this);
}

// Defined here rather than in the header because destroying autoMeshSpin needs the complete
// MeshEditorNumberSpin type, which the header only declares.
TMeshEditor::~TMeshEditor() = default;

void TMeshEditor::FormCreate(TObject*) {
    // The list holds the addresses of the members, not their values, so that each member is
    // redirected to its replacement. A pointer to one of these boxes copied before this loop would
    // still refer to the designed control.
    for (TNumberBox** designed : {&NumberBoxBoxSplitX, &NumberBoxBoxSplitY, &NumberBoxScaleX, &NumberBoxScaleY,
                                  &NumberBoxRotation, &NumberBoxDragCreateVertexCount}) {
        // The step is read before the call, while the designed box is still the one the member
        // points to, and is passed on so the replacement keeps the increment set in the form.
        const float step = (*designed)->VertIncrement();
        *designed = MoReplaceTNumberBoxToMoNumberBox(*designed, true, nullptr, step);
    }
    // The caption key and the command name are separate columns because they differ: the delete
    // item shows the text Cmd_MeshEditorDelete but takes the shortcut of MeshEditorDelete.
    const struct {
        TMenuItem* item;
        const char16_t* text;
        const char16_t* command;
        const char16_t* context;
    } items[] = {
        {miUndo, u"Undo", u"Undo", u""},
        {miRedo, u"Redo", u"Redo", u""},
        {miSelectAll, u"Cmd_MeshEditorSelectAll", u"MeshEditorSelectAll", u"MeshEditor"},
        {miSelectAllOuterPoints, u"Cmd_MeshEditorSelectAllOP", u"MeshEditorSelectAllOP", u"MeshEditor"},
        {miSelectAllInnerPoints, u"Cmd_MeshEditorSelectAllIP", u"MeshEditorSelectAllIP", u"MeshEditor"},
        {miDelete, u"Cmd_MeshEditorDelete", u"MeshEditorDelete", u"MeshEditor"},
        {miXAlign, u"Cmd_MeshEditorXAlign", u"MeshEditorXAlign", u"MeshEditor"},
        {miYAlign, u"Cmd_MeshEditorYAlign", u"MeshEditorYAlign", u"MeshEditor"},
    };
    for (const auto& entry : items) {
        // Shortcuts are copied once, here, so a later change to the shell's key assignments does
        // not reach the menu through this code. Without a shell the items still get their
        // captions.
        if (gGxGuiShell) entry.item->SetShortCut(gGxGuiShell->GetShortCutForCommand(entry.command, entry.context));
        entry.item->SetText(GxUiText(entry.text));
    }
    // setBoxValue for Level and MeshEditorNumberSpinChange dereference this spin without a test,
    // so neither may run before FormCreate.
    autoMeshSpin = std::make_unique<MeshEditorNumberSpin>(LayoutSpinbox);
}

// ---- Host and controls ----

void TMeshEditor::whenOpen(void (MoMeshEditorCore::*operation)()) {
    // One gate for the commands that the header forwards inline as member pointers, so the closed
    // test is not repeated in each.
    if (!isClosed()) (core.*operation)();
}

// Without a shell every mode reads as unchecked, so code that refuses work in Auto mode does not
// refuse it then.
bool TMeshEditor::isChecked(MoMeshEditorMode mode) const {
    return gGxGuiShell && gGxGuiShell->IsCommandChecked(commandOf(mode));
}

// Changes only the given mode's mark. Switching modes therefore takes a separate call to clear the
// previous one.
void TMeshEditor::setChecked(MoMeshEditorMode mode, bool checked) {
    if (gGxGuiShell) gGxGuiShell->SetCommandChecked(commandOf(mode), checked);
}

// Any index other than 1 counts as free mesh, including the -1 of a chooser with nothing selected,
// so callers get 0 or 1.
int TMeshEditor::meshTypeIndex() const { return PopupBoxMeshType->ItemIndex() == 1 ? 1 : 0; }

bool TMeshEditor::isInsertMethod() const { return RadioButtonInsert->IsChecked(); }

// Level is shown by a track bar and a spin together, so it has no single box and yields null.
// boxValue and setBoxValue handle Level before calling this, because they use the result without a
// null test.
TNumberBox* TMeshEditor::box(MoMeshEditorBox which) const {
    switch (which) {
    case MoMeshEditorBox::ScaleX: return NumberBoxScaleX;
    case MoMeshEditorBox::ScaleY: return NumberBoxScaleY;
    case MoMeshEditorBox::Rotation: return NumberBoxRotation;
    case MoMeshEditorBox::SplitX: return NumberBoxBoxSplitX;
    case MoMeshEditorBox::SplitY: return NumberBoxBoxSplitY;
    case MoMeshEditorBox::RepeatInterval: return NumberBoxDragCreateVertexCount;
    case MoMeshEditorBox::Level: return nullptr;
    }
    return nullptr;
}

double TMeshEditor::boxValue(MoMeshEditorBox which) const {
    // The track bar can rest between whole levels; truncation makes 4.8 read as level 4, as the
    // two change handlers also do. The other boxes return their value with its fraction.
    if (which == MoMeshEditorBox::Level) return std::trunc(TrackBarMargin->Value());
    return box(which)->Value();
}

void TMeshEditor::setBoxValue(MoMeshEditorBox which, double value) {
    // Setting a value can raise the control's change event. The flag makes TrackBarMarginChange
    // and MeshEditorNumberSpinChange return at once, so the core is not called back about a value
    // it has just set. The scope object ends it on both return paths.
    MoScopedValue<bool> updating(&m_Updating, true);
    if (which == MoMeshEditorBox::Level) {
        // Both controls show the same level and must be written together, or the spin and the
        // track bar would disagree.
        autoMeshSpin->numberBox->SetValue(value);
        TrackBarMargin->SetValue(static_cast<float>(value));
        autoMeshSpin->numberBox->Repaint();
        TrackBarMargin->Repaint();
        return;
    }
    TNumberBox* target = box(which);
    target->SetValue(value);
    // The text shows the whole part only: a value of 2.7 is displayed as 2, and -2.7 as -2.
    target->SetText(IntToStr(static_cast<int>(std::trunc(value))));
}

// Takes the typed text as the source, brings it within the box's limits and then copies it to the
// value. With limits 1 and 10, an empty text becomes 1, 25 becomes 10, and 7 is kept and becomes
// the value.
void TMeshEditor::normaliseRepeatInterval() {
    TNumberBox* interval = NumberBoxDragCreateVertexCount;
    const int minimum = static_cast<int>(interval->Min()), maximum = static_cast<int>(interval->Max());
    auto set = [interval](int value) {
        interval->SetValue(value);
        interval->SetText(IntToStr(value));
    };
    // The empty test comes first so that an empty text is never passed to the conversion. The next
    // line reads the text again because this one may have replaced it.
    if (interval->Text().IsEmpty() || MoStringToInt(interval->Text()) < minimum) set(minimum);
    if (MoStringToInt(interval->Text()) > maximum) set(maximum);
    interval->SetValue(MoStringToInt(interval->Text()));
}

void TMeshEditor::imageUpdated() {
    Image1->Repaint();
    // Dereferences core.editBuilder, so a caller must have a mesh open; funcBGColor returns early
    // when closed for this reason.
    VartexCountText->SetText(m_vertexCountLabel + IntToStr(static_cast<int>(core.editBuilder->outerPoints.size())));
    InnerPointCountText->SetText(m_innerPointCountLabel +
                                 IntToStr(static_cast<int>(core.editBuilder->innerPoints.size())));
    applyZoomRate();
}

void TMeshEditor::repaintCanvas() { Image1->Repaint(); }

void TMeshEditor::updateControl() {
    // While closed, the enabled states are left as they were, since there is no open mesh to
    // derive them from.
    if (core.m_isClosed) return;
    updateToolBar();
    updateExpander();
    updateContextMenu();
}

void TMeshEditor::setCanvasCursor(TCursor cursor) {
    // Compares first, so repeated requests for the cursor already shown do not set it again.
    if (Image1->Cursor() != cursor) Image1->SetCursor(cursor);
}

void TMeshEditor::setCanvasPressed(bool pressed) { Image1->SetPressed(pressed); }

bool TMeshEditor::isSpaceDown() const { return MoIsKeyDown(vkSpace); }

void TMeshEditor::updateToolBar() {
    if (!gGxGuiShell) return;
    // The three updaters each take their own snapshot of the core's states, so any one can be
    // called alone. Here a single flag governs all three modes, while undo and redo have one each.
    const MoMeshEditorCore::ControlStates states = core.controlStates();
    for (const char16_t* mode : {u"MeshEditorAuto", u"MeshEditorManual", u"MeshEditorSelect"})
        gGxGuiShell->SetCommandEnabled(mode, states.modes, false);
    gGxGuiShell->SetCommandEnabled(u"MeshEditorUndo", states.undo, false);
    gGxGuiShell->SetCommandEnabled(u"MeshEditorRedo", states.redo, false);
}

void TMeshEditor::updateExpander() {
    const MoMeshEditorCore::ControlStates states = core.controlStates();
    ExpandAutoMesh->SetEnabled(states.autoPage);
    ExpandManual->SetEnabled(states.manualPage);
    ExpanderEdit->SetEnabled(states.tools);
}

void TMeshEditor::updateContextMenu() {
    const MoMeshEditorCore::ControlStates states = core.controlStates();
    miDelete->SetEnabled(states.deleteItem);
    miXAlign->SetEnabled(states.alignItems);
    miYAlign->SetEnabled(states.alignItems);
    for (TMenuItem* item : {miSelectAll, miSelectAllInnerPoints, miSelectAllOuterPoints})
        item->SetEnabled(states.selectAllItems);
    // The density controls sit in the side panel, not in the menu, but follow the same state as
    // the select-all items. A caller that skips updateContextMenu also leaves them stale.
    LayoutDensity->SetEnabled(states.selectAllItems);
}

void TMeshEditor::applyZoomRate() {
    // The core applies the rate before the label is built from the class-wide m_zoomRate, so the
    // label shows what is in force after the call.
    core.applyZoomRate();
    ZoomRateText->SetText(Format(GxUiText(u"CellEditZoomRate"), {MoMeshEditorCore::m_zoomRate}));
    ZoomRateText->Repaint();
}

void TMeshEditor::HelpButtonClick(TObject*) { showHelpPage(u"MeshEditor"); }

// ---- Window settings ----

void TMeshEditor::MeshEditor_GetSettings(MoMeshEditorWindowSettings* settings) {
    if (!settings) return;
    settings->size = MoRectOf<int>(m_windowLeft, m_windowTop, m_windowWidth, m_windowHeight);
    settings->zoom = static_cast<float>(MoMeshEditorCore::m_zoomRate);
    settings->isFullScreen = m_isFullScreen;
    settings->bgColor = MoMeshEditorCore::m_BGColor;
}

void TMeshEditor::MeshEditor_SetSettings(const MoMeshEditorWindowSettings* settings) {
    // Only class-wide values are written below: a window already on screen is neither moved nor
    // repainted by this call.
    if (!settings) return;
    m_windowLeft = settings->size.x;
    m_windowTop = settings->size.y;
    // A stored size below kMinWindowSize, including zero or a negative one, is raised to it. The
    // position is taken as stored.
    m_windowWidth = std::max(settings->size.w, kMinWindowSize);
    m_windowHeight = std::max(settings->size.h, kMinWindowSize);
    // A stored zoom out of range (0 would divide the view by zero).
    const float zoom = std::isfinite(settings->zoom) ? settings->zoom : 100.0f;
    // Clamping precedes the conversion so that a huge float cannot overflow the int. A fraction is
    // then dropped: 150.7 within the limits becomes 150.
    MoMeshEditorCore::m_zoomRate = static_cast<int>(std::clamp(
        zoom, float(MoMeshEditorCore::kMinZoom), float(MoMeshEditorCore::kMaxZoom)));
    m_isFullScreen = settings->isFullScreen;
    MoMeshEditorCore::m_BGColor = settings->bgColor;
}

// Leaves the background colour as it is; only placement, full screen and zoom return to their
// defaults.
void TMeshEditor::ResetWindowSettings() {
    m_windowLeft = 100;
    m_windowTop = 100;
    m_windowWidth = 800;
    m_windowHeight = 600;
    MoMeshEditorCore::m_zoomRate = 100;
    m_isFullScreen = false;
}

// ---- Commands of the window ----

void TMeshEditor::funcBGColor() {
    if (isClosed()) return;
    // The picker works on a local copy, and the class-wide colour is replaced once it returns.
    // Alpha is forced to 255 beforehand, so a translucent stored colour, say alpha 128, is offered
    // as opaque.
    MoRgba<unsigned char> colour = MoMeshEditorCore::m_BGColor;
    colour.a = 255;
    MoPickColor(colour, false);
    MoMeshEditorCore::m_BGColor = colour;
    imageUpdated();
}

void TMeshEditor::selectMeshType(int index) {
    {
        // The inner block ends the flag before the handler is called below. Any change event from
        // SetItemIndex is swallowed, and the explicit call then does the work exactly once, even
        // if the index was already selected. With the flag still set, the handler would return
        // without doing anything.
        MoScopedValue<bool> updating(&m_Updating, true);
        PopupBoxMeshType->SetItemIndex(index);
    }
    PopupBoxMeshTypeChange(PopupBoxMeshType);
}

void TMeshEditor::funcFreeMesh() {
    if (!isClosed()) selectMeshType(0);
}

void TMeshEditor::funcGridMesh() {
    if (!isClosed()) selectMeshType(1);
}

void TMeshEditor::funcVertexInsert() {
    if (isClosed()) return;
    // Insert and push back apply only to outer points of a free mesh placed by hand, so a grid
    // mesh, the inner point type (1) and Auto mode are refused. funcVertexPushback applies the
    // same test.
    if (core.isGridType() || core.m_pointType == 1 || isChecked(MoMeshEditorMode::Auto)) return;
    RadioButtonInsert->SetIsChecked(true);
    Image1->Repaint();
}

void TMeshEditor::funcVertexPushback() {
    if (isClosed()) return;
    if (core.isGridType() || core.m_pointType == 1 || isChecked(MoMeshEditorMode::Auto)) return;
    RadioButtonPushback->SetIsChecked(true);
    Image1->Repaint();
}

void TMeshEditor::funcOuterPointCreate() {
    if (isClosed()) return;
    // Unlike funcVertexInsert, this does not test m_pointType, because changing it is the purpose
    // of the command.
    if (core.isGridType() || isChecked(MoMeshEditorMode::Auto)) return;
    // The click handler is called directly, so the core's point type and the create method group
    // are updated whether or not checking the button in code raises an event.
    RadioButtonOuterpointClick(RadioButtonOuterpoint);
    RadioButtonOuterpoint->SetIsChecked(true);
    RadioButtonInnerpoint->SetIsChecked(false);
    updateControl();
}

void TMeshEditor::funcInnerPointCreate() {
    if (isClosed()) return;
    if (core.isGridType() || isChecked(MoMeshEditorMode::Auto)) return;
    RadioButtonInnerpointClick(RadioButtonInnerpoint);
    RadioButtonInnerpoint->SetIsChecked(true);
    RadioButtonOuterpoint->SetIsChecked(false);
    updateControl();
}

// ---- Control events ----

void TMeshEditor::PanelClick(TObject*) { removeFocusfromEdit(); }

// Moving the focus to the background makes a text box being edited lose it, which raises its exit
// event.
void TMeshEditor::removeFocusfromEdit() { BkGndRect->SetFocus(); }

void TMeshEditor::Image1Paint(TObject*, TCanvas* canvas, const TRectF& rect) {
    // Restores the canvas state when the handler returns, so the scaling below does not leak into
    // later drawing.
    TCanvasStateScope state(canvas);
    canvas->MultiplyMatrix(TMatrix::CreateScaling(kCanvasScale, kCanvasScale));
    // The core draws in its own units, so the rectangle is divided by the factor the matrix
    // multiplies by: a right edge at 400 is passed as 200 and lands at 400 again.
    core.paint(canvas, TRectF(rect.Left / kCanvasScale, rect.Top / kCanvasScale, rect.Right / kCanvasScale,
                              rect.Bottom / kCanvasScale));
}

void TMeshEditor::Image1MouseDown(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    if (button == mbRight) {
        // The position is forwarded undivided because BackgroundMouseDown converts it from control
        // units to the screen. The core never sees a right press.
        BackgroundMouseDown(Image1, button, shift, x, y);
        return;
    }
    // Pointer positions must be halved to match the scaled painting: a press at (300, 80) reaches
    // the core as (150, 40). The move and release handlers do the same.
    core.mouseDown(button, shift, x / kCanvasScale, y / kCanvasScale);
}

void TMeshEditor::Image1MouseMove(TObject*, TShiftState shift, float x, float y) {
    core.mouseMove(shift, x / kCanvasScale, y / kCanvasScale);
}

void TMeshEditor::Image1MouseUp(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    // The press was not passed to the core, so its release must not be either, or it could end a
    // drag started with the left button.
    if (button == mbRight) return;
    core.mouseUp(shift, x / kCanvasScale, y / kCanvasScale);
}

void TMeshEditor::Image1MouseWheel(TObject*, TShiftState, int wheelDelta, bool& handled) {
    core.mouseWheel(wheelDelta);
    // Marks the wheel turn as used, so it does not also act on a surrounding control.
    handled = true;
}

void TMeshEditor::Image1Click(TObject*) { core.click(); }

void TMeshEditor::Image1MouseLeave(TObject*) { core.mouseLeave(); }

void TMeshEditor::BackgroundMouseDown(TObject* sender, TMouseButton button, TShiftState, float x, float y) {
    if (button != mbRight) return;
    auto* control = dynamic_cast<TControl*>(sender);
    // x and y are relative to the sender, so they need its own conversion. A null sender or one
    // that is not a TControl falls back to the current pointer position.
    const TPointF at = control ? control->LocalToScreen(TPointF(x, y)) : MoGetMousePos();
    MeshEditorContextMenu->Popup(at.X, at.Y);
}

// Takes the focus out of any text box before a menu item can act.
void TMeshEditor::MeshEditorContextMenuPopup(TObject*) { removeFocusfromEdit(); }

void TMeshEditor::PopupBoxMeshTypeChange(TObject*) {
    // Skips the change event raised while selectMeshType sets the index; that method calls this
    // handler itself afterwards.
    if (m_Updating) return;
    const bool grid = meshTypeIndex() == 1;
    // The two layouts are alternatives, so both are set from one flag and exactly one is switched
    // on.
    LayoutArbitrary->SetVisible(!grid);
    LayoutGrid->SetVisible(grid);
    core.meshTypeChanged();
}

void TMeshEditor::TrackBarMarginChange(TObject*) {
    if (m_Updating) return;
    core.autoMeshValueChanged(static_cast<int>(std::trunc(TrackBarMargin->Value())));
}

// The spin and the track bar report to the same core operation, each as a whole level, so either
// one can drive the other through setBoxValue.
void TMeshEditor::MeshEditorNumberSpinChange(TObject*) {
    if (m_Updating) return;
    core.autoMeshValueChanged(static_cast<int>(std::trunc(autoMeshSpin->numberBox->Value())));
}

void TMeshEditor::RadioButtonOuterpointClick(TObject*) {
    core.m_pointType = 0;
    // The choice between insert and push back matters only for outer points; the inner point
    // handler disables this group, so it has to be enabled again here.
    GroupBoxCreateMethod->SetEnabled(true);
}

void TMeshEditor::RadioButtonInnerpointClick(TObject*) {
    core.m_pointType = 1;
    GroupBoxCreateMethod->SetEnabled(false);
}

// Nothing is stored: isInsertMethod reads the radio button whenever it is asked, so a change needs
// only a repaint.
void TMeshEditor::RadioButtonInsertChange(TObject*) { Image1->Repaint(); }

void TMeshEditor::RadioButtonPushbackChange(TObject*) { Image1->Repaint(); }

void TMeshEditor::NumberBoxChangeTracking(TObject* sender) {
    // A sender that is not a number box is ignored.
    if (auto* number = dynamic_cast<TNumberBox*>(sender)) TNumberBoxValueToText(number, 2);
}

void TMeshEditor::NumberBoxScaleKeyDown(TObject* sender, Word& key, char16_t&, TShiftState) {
    if (key != vkReturn) return;
    if (auto* number = dynamic_cast<TNumberBox*>(sender)) TNumberBoxValueToText(number, 0);
    // Return goes through funcScale, the operation behind the host's scale command, whereas the
    // panel button calls ButtonScaleClick.
    core.funcScale();
    // Clearing the key marks Return as consumed, so the form does not process it further. The
    // rotation box does the same.
    key = 0;
}

void TMeshEditor::NumberBoxRotationKeyDown(TObject* sender, Word& key, char16_t&, TShiftState) {
    if (key != vkReturn) return;
    if (auto* number = dynamic_cast<TNumberBox*>(sender)) TNumberBoxValueToText(number, 0);
    core.funcRotation();
    key = 0;
}
