/*
 * Lets the user set the pivot of one cell on a zoomable picture of it. Execute hands the cell to
 * init, which resets the view. Presets, arrow keys and typed values go through writePivot, which
 * passes the new pivot to gController and then moves the lines and texts. A drag moves just the
 * working pivot through dragTo, and the release of the button writes it. The code reaches the cell
 * through liveCell, so input for a deleted cell has no effect. Closing renames the cell if its
 * name was edited, and hides the window.
 */
#include "app/dialogs/TCellPivotEditor.h"

#include "app/dialogs/MoCellPivotGeometry.h"
#include "app/dialogs/TCellPivotEditorPosInputDlg.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TCellPivotEditor, MoDialog)

TCellPivotEditor* CellPivotEditor = nullptr;

namespace {

// Alpha comes first in these values: bright yellow while the image area has the focus, a darker
// yellow while it does not.
constexpr TAlphaColor kFocusedLine = 0xFFFFFF00;
constexpr TAlphaColor kUnfocusedLine = 0xFFC0C000;

// The presets of PivotButton0 … PivotButton8, row by row from the top left.
const MoVector2 kPresets[9] = {{-0.5f, 0.5f}, {0.0f, 0.5f},  {0.5f, 0.5f},   {-0.5f, 0.0f}, {0.0f, 0.0f},
                               {0.5f, 0.0f},  {-0.5f, -0.5f}, {0.0f, -0.5f}, {0.5f, -0.5f}};

}  // namespace

// The pointer from new is not stored here, because the constructor sets CellPivotEditor through
// instance_.Point, and that global is returned. A later call gets the first window whatever owner
// it passes.
TCellPivotEditor* TCellPivotEditor::CreateInstance(TComponent* owner) {
    if (!CellPivotEditor) new TCellPivotEditor(owner);
    return CellPivotEditor;
}

// Binds names to fields and handlers ahead of LoadResource. The strings have to match the names in
// the form resource, so a control renamed there must be renamed here too.
TCellPivotEditor::TCellPivotEditor(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TopLayout", TopLayout);
    BindField(u"Text1", Text1);
    BindField(u"CellNameEdit", CellNameEdit);
    BindField(u"Text2", Text2);
    BindField(u"PositionText", PositionText);
    BindField(u"PositionPixelText", PositionPixelText);
    BindField(u"PivotPixelEditX", PivotPixelEditX);
    BindField(u"PivotPixelEditY", PivotPixelEditY);
    BindField(u"PivotButton0", PivotButton0);
    BindField(u"PivotButton1", PivotButton1);
    BindField(u"PivotButton2", PivotButton2);
    BindField(u"PivotButton3", PivotButton3);
    BindField(u"PivotButton4", PivotButton4);
    BindField(u"PivotButton5", PivotButton5);
    BindField(u"PivotButton6", PivotButton6);
    BindField(u"PivotButton7", PivotButton7);
    BindField(u"PivotButton8", PivotButton8);
    BindField(u"HelpButton", HelpButton);
    BindField(u"ImageLayout", ImageLayout);
    BindField(u"BkGndRect", BkGndRect);
    BindField(u"BkGnd", BkGnd);
    BindField(u"Image", Image);
    BindField(u"HorzLine", HorzLine);
    BindField(u"VertLine", VertLine);
    BindField(u"BottomLayout", BottomLayout);
    BindField(u"ZoomRateText", ZoomRateText);
    BindField(u"ImageSizeText", ImageSizeText);
    BindField(u"Button1", Button1);
    BindField(u"CheckBox_CellEditAdjustXYPosAfterCellPivotChange", CheckBox_CellEditAdjustXYPosAfterCellPivotChange);
    BindField(u"CheckBox_CellEditAdjustXYPosEvenIfPartsAreLocked", CheckBox_CellEditAdjustXYPosEvenIfPartsAreLocked);
    BindHandler(u"FormCreate", &TCellPivotEditor::FormCreate);
    BindHandler(u"FormShow", &TCellPivotEditor::FormShow);
    BindHandler(u"FormClose", &TCellPivotEditor::FormClose);
    BindHandler(u"FormCloseQuery", &TCellPivotEditor::FormCloseQuery);
    BindHandler(u"FormResize", &TCellPivotEditor::FormResize);
    BindHandler(u"FormKeyDown", &TCellPivotEditor::FormKeyDown);
    BindHandler(u"FormMouseWheel", &TCellPivotEditor::FormMouseWheel);
    BindHandler(u"PivotButtonClick", &TCellPivotEditor::PivotButtonClick);
    BindHandler(u"BkGndRectMouseDown", &TCellPivotEditor::BkGndRectMouseDown);
    BindHandler(u"BkGndRectMouseMove", &TCellPivotEditor::BkGndRectMouseMove);
    BindHandler(u"BkGndRectMouseUp", &TCellPivotEditor::BkGndRectMouseUp);
    BindHandler(u"BkGndRectExit", &TCellPivotEditor::BkGndRectExit);
    BindHandler(u"CellNameEditKeyDown", &TCellPivotEditor::CellNameEditKeyDown);
    BindHandler(u"PivotPixelEditKeyDown", &TCellPivotEditor::PivotPixelEditKeyDown);
    BindHandler(u"PivotPixelEditExit", &TCellPivotEditor::PivotPixelEditExit);
    BindHandler(u"PositionTextClick", &TCellPivotEditor::PositionTextClick);
    BindHandler(u"Button1Click", &TCellPivotEditor::Button1Click);
    BindHandler(u"HelpButtonClick", &TCellPivotEditor::HelpButtonClick);
    BindHandler(u"AdjustXYPosCheckBoxChange", &TCellPivotEditor::AdjustXYPosCheckBoxChange);
    // Set before LoadResource, so a handler that runs during loading already finds the window
    // through its global.
    instance_.Point(CellPivotEditor, this);
    LoadResource(u"CellPivotEditor");
}

TCellPivotEditor::~TCellPivotEditor() = default;

void TCellPivotEditor::FormCreate(TObject*) {
    MoLocalizeTexts(this, UnicodeString());
    for (TEdit* edit : {PivotPixelEditX, PivotPixelEditY}) edit->SetFilterChar(u"-0123456789");
    // The panel has to be able to take the focus: BkGndRectMouseDown gives it the focus, and
    // KeyDown looks for it as the focused control after Tab.
    BkGndRect->SetCanFocus(true);
    CellNameEdit->SetMaxLength(32);
}

// ---- Opening

bool TCellPivotEditor::Execute(MoCell* cell, const TBitmap* bitmap, const void* listItem) {
    TCellPivotEditor* editor = CellPivotEditor;
    if (!editor || !cell || MoIsFormShownAsModal(editor)) return false;
    editor->init(cell, bitmap, listItem);
    // init sets the size of the image and its offset but does not place it. FormResize does that,
    // and stretches the two lines over the area.
    editor->FormResize(editor);
    if (TCommonCustomForm* main = Application->MainForm(); main && main != editor) MoRaiseWindowLevel(editor, main);
    // Opened, it takes the keyboard for the cell's name; shown already, it
    // follows the cell list without taking the keyboard from it.
    if (!editor->Visible()) MoShowWithKeyboard(editor);
    return true;
}

// Loads a cell into the window. The window outlives its closing, so zoom, drag state and texts of
// the cell shown before are still there and have to be replaced here.
void TCellPivotEditor::init(MoCell* cell, const TBitmap* bitmap, const void* listItem) {
    dragging_ = panning_ = panStarted_ = false;
    pivot_ = MoVector2();
    zoom_ = 100;
    sourceBitmap_ = std::make_unique<TBitmap>(1, 1);
    for (TEdit* edit : {PivotPixelEditX, PivotPixelEditY}) edit->SetMaxLength(7);

    cell_ = cell;
    cellRef_ = cell->self;
    listItem_ = listItem;
    CellNameEdit->SetText(cell->name);
    BkGnd->SetSize(static_cast<float>(cell->size.x), static_cast<float>(cell->size.y));
    // The image is drawn from the 100 % copy at every zoom, nearest pixel:
    // a copy scaled to the zoom would take gigabytes for a large cell.
    if (bitmap) {
        sourceBitmap_->Assign(bitmap);
        Image->SetBitmap(sourceBitmap_.get());
    } else {
        Image->SetBitmap(nullptr);
    }
    ImageSizeText->SetText(formatStringTableText(u"CellEditImageSize", {cell->size.x, cell->size.y}));
    // A cell in a packed cell map cannot be renamed here. A cell without a cell map keeps the
    // field enabled.
    CellNameEdit->SetEnabled(!(cell->cellMap && cell->cellMap->isPacked()));

    // refreshPivotTexts prints pivot_ and asks liveCell for the cell, so this must follow the
    // lines that set cell_ and cellRef_.
    pivot_ = cell->pivot;
    refreshPivotTexts();
    refreshZoomText();
    // A hidden window opens at the pointer; one that is already visible stays where the user has
    // put it.
    if (!Visible()) {
        TCommonCustomForm* main = Application->MainForm();
        MoAdjustWindowPosAtMouseCursor(main ? main : this, this);
    }
    {
        // With the flag set, AdjustXYPosCheckBoxChange returns at once. Otherwise a change of the
        // first box would store the old state of the second in the options, before the second box
        // has been set from them.
        updatingTexts_ = true;
        CheckBox_CellEditAdjustXYPosAfterCellPivotChange->SetIsChecked(gOptions &&
                                                                      gOptions->adjustXYPosAfterCellPivotChange);
        CheckBox_CellEditAdjustXYPosEvenIfPartsAreLocked->SetIsChecked(gOptions &&
                                                                       gOptions->adjustXYPosEvenIfPartsAreLocked);
        updatingTexts_ = false;
    }
    applyCheckBoxRule();
    if (!Visible() && CellNameEdit->Enabled()) CellNameEdit->SetFocus();

    // Centres the image at 100 %. An area 400 wide and an image 100 wide give an offset of 150; an
    // image 600 wide gives -100, so it sticks out equally on both sides.
    imageOffset_ = TPointF((ImageLayout->Width() - BkGnd->Width()) / 2, (ImageLayout->Height() - BkGnd->Height()) / 2);
    panLast_ = TPointF();
    panning_ = panStarted_ = false;
    setImageFocus(false);
}

void TCellPivotEditor::Update() {
    if (CellPivotEditor) CellPivotEditor->updateFromCell();
}

// Takes over just the pivot; zoom and offset stay, so the view does not jump on an undo. A hidden
// window can skip this because init reads the pivot when it is next opened.
void TCellPivotEditor::updateFromCell() {
    MoCell* cell = liveCell();
    if (!Visible() || !cell) return;
    pivot_ = cell->pivot;
    layoutLines();
    refreshPivotTexts();
}

// cellRef_ must be tested before cell_->removed, since that test reads the object the raw pointer
// leads to. The removed flag catches a cell that has been deleted but still exists in memory.
// Before the first Execute cell_ is null.
MoCell* TCellPivotEditor::liveCell() const {
    if (!cell_ || cellRef_.expired() || cell_->removed) return nullptr;
    return cell_;
}

void TCellPivotEditor::SetEnable(bool enable) {
    TCellPivotEditor* editor = CellPivotEditor;
    if (!editor) return;
    for (TLayout* area : {editor->TopLayout, editor->ImageLayout, editor->BottomLayout}) area->SetEnabled(enable);
}

// ---- Showing the pivot

void TCellPivotEditor::placeImage() { BkGnd->Position()->SetPoint(imageOffset_); }

// Works from the bounds of BkGnd, so it has to run after a change of the image's place or size,
// not before. The lines get one coordinate each; FormResize sets the other one and the length.
void TCellPivotEditor::layoutLines() {
    const TPointF lines = MoPivotLinePosition(BkGnd->BoundsRect(), pivot_);
    VertLine->Position()->SetX(lines.X);
    HorzLine->Position()->SetY(lines.Y);
}

void TCellPivotEditor::FormResize(TObject*) {
    // BkGnd is null until the form resource has been loaded; a resize that comes earlier has
    // nothing to lay out.
    if (!BkGnd) return;
    placeImage();
    // The lines cross the whole area.
    VertLine->SetBounds(VertLine->Position()->X(), 0, 1, ImageLayout->Height());
    HorzLine->SetBounds(0, HorzLine->Position()->Y(), ImageLayout->Width(), 1);
    layoutLines();
}

// Shows the working pivot twice, as a fraction of the cell's size and in whole pixels. The flag
// makes applyPixelFields ignore the pixel fields while they are being filled, so a shown value is
// not taken for typed input.
void TCellPivotEditor::refreshPivotTexts() {
    MoCell* cell = liveCell();
    if (!cell) return;
    updatingTexts_ = true;
    PositionText->SetText(formatStringTableText(u"CellEditPosition", {pivot_.x, pivot_.y}));
    const MoPivotPixels pixels = MoPivotToPixels(pivot_, cell->size.x, cell->size.y);
    PivotPixelEditX->SetText(Format(u"%d", {pixels.x}));
    PivotPixelEditY->SetText(Format(u"%d", {pixels.y}));
    updatingTexts_ = false;
}

void TCellPivotEditor::refreshZoomText() { ZoomRateText->SetText(Format(stringTableText(u"CellEditZoomRate"), {zoom_})); }

// The flag does more than choose the colour: BkGndRectMouseDown starts a drag when it is set, and
// otherwise uses the click to take the focus.
void TCellPivotEditor::setImageFocus(bool focused) {
    imageFocused_ = focused;
    for (TLine* line : {HorzLine, VertLine}) line->Stroke()->SetColor(focused ? kFocusedLine : kUnfocusedLine);
}

// The step from the working pivot to the cell. No range is applied here: PositionTextClick sends
// its values through MoClampPivot first, while the arrow keys pass theirs on as they are. If the
// cell is gone, the write is skipped.
void TCellPivotEditor::writePivot(const MoVector2& pivot) {
    pivot_ = pivot;
    if (MoCell* cell = liveCell()) gController.ChangeCellPivot(cell, pivot_);
    layoutLines();
    refreshPivotTexts();
}

// ---- Presets, reset, typed values

void TCellPivotEditor::PivotButtonClick(TObject* sender) {
    // The button's Tag is the index into kPresets: 2 gives {0.5, 0.5}, the top right corner. A
    // sender that is not a control counts as -1 and is refused like a Tag beyond 8.
    const auto* button = dynamic_cast<const TControl*>(sender);
    const int index = button ? static_cast<int>(button->Tag()) : -1;
    if (index < 0 || index > 8 || !liveCell()) return;
    writePivot(kPresets[index]);
}

void TCellPivotEditor::Button1Click(TObject*) {
    MoCell* cell = liveCell();
    if (!cell) return;
    zoom_ = 100;
    // Resized before writePivot, whose layoutLines reads the new bounds to place the lines.
    BkGnd->SetSize(static_cast<float>(cell->size.x), static_cast<float>(cell->size.y));
    refreshZoomText();
    writePivot(MoVector2());
}

void TCellPivotEditor::PositionTextClick(TObject*) {
    if (!liveCell()) return;
    // The dialog works on copies, so a cancelled entry leaves pivot_ as it was.
    float x = pivot_.x, y = pivot_.y;
    if (!TCellPivotEditorPosInputDlg::Execute(this, x, y)) return;
    writePivot(MoClampPivot(MoVector2(x, y)));
}

// Reads both fields together, so leaving one of them applies the other as well. When
// MoPivotFromPixelFields returns false, the cell is left alone; after a write, refreshPivotTexts
// fills the fields again from the new pivot.
void TCellPivotEditor::applyPixelFields() {
    MoCell* cell = liveCell();
    if (updatingTexts_ || !cell) return;
    MoVector2 pivot;
    if (!MoPivotFromPixelFields(MoStringToInt(PivotPixelEditX->Text()), MoStringToInt(PivotPixelEditY->Text()),
                                cell->pivot, cell->size.x, cell->size.y, pivot))
        return;
    writePivot(pivot);
}

void TCellPivotEditor::PivotPixelEditExit(TObject*) { applyPixelFields(); }

void TCellPivotEditor::PivotPixelEditKeyDown(TObject*, Word& key, char16_t&, TShiftState) {
    if (key == vkReturn) applyPixelFields();
}

// Return does not rename by itself: Close leads to FormCloseQuery, which renames the cell and can
// keep the window open. The key is cleared so that it is not handled further.
void TCellPivotEditor::CellNameEditKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (key != vkReturn) return;
    key = 0;
    keyChar = 0;
    Close();
}

void TCellPivotEditor::HelpButtonClick(TObject*) { showHelpPage(u"CellEditor"); }

void TCellPivotEditor::AdjustXYPosCheckBoxChange(TObject*) {
    if (updatingTexts_) return;
    if (gOptions) {
        gOptions->adjustXYPosAfterCellPivotChange = CheckBox_CellEditAdjustXYPosAfterCellPivotChange->IsChecked();
        gOptions->adjustXYPosEvenIfPartsAreLocked = CheckBox_CellEditAdjustXYPosEvenIfPartsAreLocked->IsChecked();
    }
    applyCheckBoxRule();
}

// The second option is disabled, not unchecked, while the first is off, so its setting is still
// there when the first is turned on again.
void TCellPivotEditor::applyCheckBoxRule() {
    CheckBox_CellEditAdjustXYPosEvenIfPartsAreLocked->SetEnabled(
        CheckBox_CellEditAdjustXYPosAfterCellPivotChange->IsChecked());
}

// ---- Pointer and wheel

void TCellPivotEditor::BkGndRectMouseDown(TObject*, TMouseButton button, TShiftState, float x, float y) {
    if (!liveCell()) return;
    // Tested before the focus, so the image can be panned without a click to focus it first.
    // Clearing panStarted_ makes the first move of the pan record its position and nothing else.
    if (button == mbMiddle || MoIsKeyPressing(MoVirtualKey::Space)) {
        BkGndRect->SetCursor(crHandPoint);
        BkGndRect->Capture();
        dragging_ = panning_ = true;
        panStarted_ = false;
        return;
    }
    // The first click takes the focus and leaves the pivot alone. dragging_ stays false, so the
    // release of this click writes nothing either.
    if (!imageFocused_) {
        BkGndRect->SetFocus();
        setImageFocus(true);
        return;
    }
    // With the capture, moves and the release still arrive here when the pointer leaves the area
    // during the drag.
    BkGndRect->Capture();
    dragging_ = true;
    dragTo(x, y);
}

// Measures the pointer from the centre of the image as shown and lets MoSnapPivotToPixel make a
// pivot of it. With the image at 150 and 100 wide, the centre is at 200, so a pointer at 225
// counts as 25. The cell itself is not written, which leaves a whole drag as one undoable change.
void TCellPivotEditor::dragTo(float x, float y) {
    MoCell* cell = liveCell();
    if (!cell) return;
    const float cx = BkGnd->Position()->X() + BkGnd->Width() * 0.5f;
    const float cy = BkGnd->Position()->Y() + BkGnd->Height() * 0.5f;
    pivot_ = MoSnapPivotToPixel(x - cx, y - cy, BkGnd->Width(), BkGnd->Height(), cell->size.x, cell->size.y);
    layoutLines();
    refreshPivotTexts();
}

void TCellPivotEditor::BkGndRectMouseMove(TObject*, TShiftState, float x, float y) {
    if (!dragging_ || !liveCell()) return;
    if (!panning_) {
        dragTo(x, y);
        return;
    }
    // The pointer in the area's parent, which does not move while panning.
    const TPointF at = BkGndRect->LocalToAbsolute(TPointF(x, y));
    // The first move has no earlier position of this pan to compare with. Using panLast_ as init
    // leaves it, at 0, a first move at 300 would throw the image 300 to the right.
    if (panStarted_) {
        imageOffset_.X += at.X - panLast_.X;
        imageOffset_.Y += at.Y - panLast_.Y;
        placeImage();
        layoutLines();
    }
    panLast_ = at;
    panStarted_ = true;
}

void TCellPivotEditor::BkGndRectMouseUp(TObject*, TMouseButton, TShiftState, float, float) {
    if (panning_) {
        BkGndRect->SetCursor(crDefault);
        BkGndRect->ReleaseCapture();
        dragging_ = panning_ = false;
        return;
    }
    BkGndRect->ReleaseCapture();
    // A release without a drag, such as that of the click that took the focus, must not write the
    // pivot, or it would count as a change of the cell.
    if (!dragging_) return;
    dragging_ = false;
    writePivot(pivot_);
}

void TCellPivotEditor::BkGndRectExit(TObject*) { setImageFocus(false); }

void TCellPivotEditor::zoomBy(int wheelDelta) {
    MoCell* cell = liveCell();
    if (!cell) return;
    // MoZoomAboutCentre needs the old zoom and the new one, so the old one is kept before it is
    // replaced.
    const int before = zoom_;
    zoom_ = MoStepPivotZoom(zoom_, wheelDelta);
    imageOffset_ = MoZoomAboutCentre(imageOffset_, cell->size.x, cell->size.y, before, zoom_);
    // Computed from the cell's own size at each step, so rounding does not add up: a cell 64 wide
    // is 128 wide at 200 %.
    BkGnd->SetSize(cell->size.x * zoom_ * 0.01f, cell->size.y * zoom_ * 0.01f);
    placeImage();
    layoutLines();
    refreshZoomText();
}

void TCellPivotEditor::FormMouseWheel(TObject*, TShiftState, int wheelDelta, bool& handled) {
    zoomBy(wheelDelta);
    handled = true;
}

// ---- Keys

void TCellPivotEditor::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    // Noted before the base call, which takes the key by reference and may clear it. The focus is
    // checked after that call, once Tab has had its effect.
    const bool tab = key == vkTab;
    MoDialog::KeyDown(key, keyChar, shift);
    // Reached by Tab, the image area shows its mark as a first click gives it.
    if (tab && Focused() == BkGndRect && !imageFocused_) setImageFocus(true);
}

// The editor is modeless: Escape closes it whenever it has the keys.
void TCellPivotEditor::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState shift) {
    if (key == vkEscape) {
        key = 0;
        keyChar = 0;
        Close();
        return;
    }
    // The fields keep the pivot keys to themselves; Tab still moves on from
    // them (and leaving a pixel field applies it).
    TControl* focused = Focused();
    if (focused == PivotPixelEditX || focused == PivotPixelEditY || focused == CellNameEdit) {
        if (key != vkTab) key = 0;
        return;
    }
    MoCell* cell = liveCell();
    if (!cell) return;
    // Ctrl with another key ends in this block too, so Ctrl with an arrow does not move the pivot.
    if (MoContainsCtrl(shift, true)) {
        if (key == vkAdd || key == 186) {
            zoomBy(1);
            key = 0;
        } else if (key == vkSubtract || key == 189) {
            zoomBy(-1);
            key = 0;
        }
        return;
    }
    // One pixel of the cell in units of its size: 1/64 = 0.015625 for a width of 64. Up adds,
    // because y grows upwards, as in kPresets. The step starts from pivot_ without snapping, so a
    // pivot between two pixels stays between pixels.
    const float dx = 1.0f / static_cast<float>(cell->size.x), dy = 1.0f / static_cast<float>(cell->size.y);
    MoVector2 moved = pivot_;
    switch (key) {
    case vkUp: moved.y += dy; break;
    case vkDown: moved.y -= dy; break;
    case vkLeft: moved.x -= dx; break;
    case vkRight: moved.x += dx; break;
    default: return;
    }
    key = 0;
    writePivot(moved);
}

// ---- Closing

void TCellPivotEditor::FormCloseQuery(TObject*, bool& canClose) {
    SetModalResult(mrClose);
    MoCell* cell = liveCell();
    // An unchanged name skips the rename, so closing without an edit does not touch the cell.
    if (cell && !cell->name.IsEmpty() && CellNameEdit->Text() != cell->name) {
        // A refused name keeps the window open with the typed text in it; the modal result set
        // above has to be taken back as well.
        if (!gEditOperations->renameItem(cell, CellNameEdit->Text(), nullptr)) {
            canClose = false;
            SetModalResult(mrNone);
            return;
        }
    }
    if (MoAnimePlayer* player = MoAnimePlayer::instance()) player->rebuild();
}

void TCellPivotEditor::FormClose(TObject* sender, TCloseAction& action) {
    MoDialog::FormClose(sender, action);
    // Set after the base call, so that this value is the one that counts. The window has to be
    // hidden and not freed, since Execute shows the existing one again and does not create
    // another.
    action = TCloseAction::caHide;
}
