/*
 * Lets the user pick a cell from a tree of the project's cell maps and a list of thumbnails, which
 * a tag can filter. Execute keeps the caller's params and Init fills the tree; selecting a map
 * fills the list, and selecting a row records the cell. A modal call returns the result when the
 * window closes. A non-modal one delivers it from FormClose to the handlers, so params must live
 * until then. gState holds the window's bounds and the tag list outside the form.
 */
#include "app/dialogs/TCellReferenceForm.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoAssert.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoTag.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoTagListComboBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>
#include <cwctype>

MO_DEFINE_CLASS(TCellReferenceForm, MoDialog)

TCellReferenceForm* CellReferenceForm = nullptr;

namespace {

// The window state kept for the whole run.
struct SelectorState {
    int left = 200, top = 200, width = 400, height = 600;
    bool fullScreen = false;
    int zoom = 100;             // carried through the settings unchanged
    bool sizeValid = false;     // the last settings applied came from the file
    bool itemHeightFromSettings = false;
    MoTagListInterface* tagList = nullptr;
    bool reactivate = true;     // non-modal: deactivation does not close
};
SelectorState gState;

constexpr int kMinimumSize = 200;
const char16_t* const kCellMapMarker = u"MoCellMap";

int defaultItemHeight() { return gOptions ? gOptions->cellListViewSettings.itemHeight : 96; }

// Without options the jump is on; with them, the option decides.
bool jumpByTypedLetter() {
    return !gOptions || gOptions->boolValue(u"cellList.enableJumpToCellNamedInputKeyChar");
}

bool isAsciiAlphanumeric(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Changes ASCII capitals and leaves other characters as they are, which is enough for the letters
// and digits that isAsciiAlphanumeric lets through.
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

} // namespace

TCellReferenceForm::TCellReferenceForm(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"TreeViewType", TreeViewType);
    BindField(u"LeftSplitter", LeftSplitter);
    BindField(u"RightLayout", RightLayout);
    BindField(u"TopLayout", TopLayout);
    BindField(u"Tag_Label", Tag_Label);
    BindField(u"TagFilter_ComboBox", TagFilter_ComboBox);
    BindField(u"TagFilter_ClearButton", TagFilter_ClearButton);
    BindField(u"ListBox", ListBox);
    BindHandler(u"FormCreate", &TCellReferenceForm::FormCreate);
    BindHandler(u"FormShow", &TCellReferenceForm::FormShow);
    BindHandler(u"FormHide", &TCellReferenceForm::FormHide);
    BindHandler(u"FormClose", &TCellReferenceForm::FormClose);
    BindHandler(u"FormDeactivate", &TCellReferenceForm::FormDeactivate);
    BindHandler(u"FormResize", &TCellReferenceForm::FormResize);
    BindHandler(u"FormKeyDown", &TCellReferenceForm::FormKeyDown);
    BindHandler(u"TreeViewTypeChange", &TCellReferenceForm::TreeViewTypeChange);
    BindHandler(u"TreeViewTypeKeyDown", &TCellReferenceForm::TreeViewTypeKeyDown);
    BindHandler(u"ListBoxChange", &TCellReferenceForm::ListBoxChange);
    BindHandler(u"ListBoxDblClick", &TCellReferenceForm::ListBoxDblClick);
    BindHandler(u"ListBoxPaint", &TCellReferenceForm::ListBoxPaint);
    BindHandler(u"ListBoxMouseWheel", &TCellReferenceForm::ListBoxMouseWheel);
    BindHandler(u"ListBoxKeyDown", &TCellReferenceForm::ListBoxKeyDown);
    BindHandler(u"TagFilter_ClearButtonClick", &TCellReferenceForm::TagFilter_ClearButtonClick);
    LoadResource(u"CellReferenceForm");
    // Set after LoadResource here: while the form loads, the global is not yet this window, so
    // FormResize returns early and the bounds remembered in gState are not overwritten by those of
    // the resource.
    instance_.Point(CellReferenceForm, this);
}

// The tag list it was handed goes with the one window.
TCellReferenceForm::~TCellReferenceForm() {
    // instance_ is destroyed after this body, so the global still points to the window here and
    // the comparison works.
    if (CellReferenceForm == this) gState.tagList = nullptr;
}

TCellReferenceForm* TCellReferenceForm::CreateInstance(TComponent* owner) {
    if (!CellReferenceForm) new TCellReferenceForm(owner);
    return CellReferenceForm;
}

MoTagListInterface* TCellReferenceForm::TagList() const { return gState.tagList; }

// Gives null for a row out of range, so an index of -1, no selection, needs no test by the caller.
MoCell* TCellReferenceForm::RowCell(int row) const {
    return row >= 0 && row < static_cast<int>(rowCells_.size()) ? rowCells_[row] : nullptr;
}

void TCellReferenceForm::FormCreate(TObject*) {
    MoLocalizeTexts(this, UnicodeString());
    MoSetTagListToComboBoxParams tagParams;
    tagParams.onChangeAtPopupClose = TNotifyEvent(this, &TCellReferenceForm::OnTagFilterChangeAtPopupClose);
    // The tag list is kept in gState, where Init, the filling of the list and the handing back of
    // the result look for it.
    gState.tagList = MoApplyComboBoxAsTagList(TagFilter_ComboBox, &tagParams);
    ListBox->SetAutoHide(false);
}

bool TCellReferenceForm::Execute(CellSelectorParams* params, CellReferenceFormDispType dispType) {
    // A non-modal call returns before the user has chosen, so without a handler the result could
    // not be delivered.
    if (!params->modal && !params->handler && !params->methodHandler)
        assertFailed(u"handler or methodHandler must be specified!!");
    TCellReferenceForm* form = CellReferenceForm;
    if (!form) {
        // Nothing can be shown; the caller keeps its cell.
        assertFailed(u"must exist->%s", {UnicodeString(u"CellReferenceForm")});
        return false;
    }
    // Cleared at the start, so a result from an earlier use of the same params is not mistaken for
    // a new one.
    params->resultCell = nullptr;
    params->resultTag = UnicodeString();
    form->params_ = params;
    // The caller's cell is the starting selection, and also the result if the user selects nothing
    // else.
    form->selectedCell_ = params->cell;
    form->dispType_ = dispType;
    form->Init();
    if (params->modal) {
        MoShowModal(form);
        // Read before emptyLists, so that nothing set off by clearing the controls can touch the
        // result.
        params->resultCell = form->selectedCell_;
        params->resultTag = gState.tagList ? gState.tagList->selectedTag : UnicodeString();
        form->emptyLists();
    } else {
        form->Show();
        // FormShow activates a non-modal window and clears the flag; this covers a call in which
        // it has not done so. With the flag cleared, FormDeactivate closes the window once it
        // loses activation.
        if (gState.reactivate) form->Activate();
        gState.reactivate = false;
    }
    return true;
}

void TCellReferenceForm::Init() {
    selectedIndex_ = 0;
    // While this is false, TreeViewTypeChange does not record a selection after filling the list,
    // as it does once the window is ready.
    ready_ = false;
    // A stored height of 0 means that none was stored, and the default from the options is used.
    const int stored = gOptions ? gOptions->workspaceLayout(0).swsCellSelector.itemHeight : 0;
    itemHeight_ = stored != 0 ? stored : defaultItemHeight();
    if (gState.tagList) {
        static const std::vector<MoTag> none;
        gState.tagList->setTagList(params_ && params_->cellTags ? *params_->cellTags : none, false);
        // The tag must be selected before RebuildList, which filters the rows by it.
        gState.tagList->selectTag(params_ ? params_->tag : UnicodeString());
    }
    RebuildList();
    const TCommonCustomForm* screenOf = screenReference();
    const TPointF mouse = MoGetMousePos();
    float left = mouse.X, top = mouse.Y;
    MoClampWindowPosToScreen(screenOf, mouse.X, mouse.Y, static_cast<float>(Width()), static_cast<float>(Height()),
                             left, top);
    SetLeft(static_cast<int>(left));
    SetTop(static_cast<int>(top));
    // FormShow sets the bounds from gState, so the new place has to be recorded there, or the
    // window would go back to its former one.
    gState.left = Left();
    gState.top = Top();
    ready_ = true;
    if (gState.sizeValid) {
        // Each step's resize handler records the bounds: set from copies.
        const int width = gState.width, height = gState.height;
        SetWidth(width);
        SetHeight(height);
    }
}

void TCellReferenceForm::RebuildList() {
    TreeViewType->Clear();
    ListBox->Clear();
    rowCells_.clear();
    treeMaps_.clear();
    cellMap_ = nullptr;
    MoProject* project = gController.getProject();
    TTreeViewItem* remembered = nullptr;
    if (project) {
        for (const auto& [path, map] : project->cellmaps_) {
            auto* item = new TTreeViewItem(this);
            item->SetHeight(20);
            item->SetStyleLookup(u"TreeViewItem1Style3");
            item->SetText(path);
            item->Font()->SetSize(10);
            item->SetWordWrap(false);
            item->SetTagString(kCellMapMarker);
            // The Tag is the index of the map in treeMaps_. It is taken before the push_back
            // below, so the third map gets 2.
            item->SetTag(static_cast<std::intptr_t>(treeMaps_.size()));
            TreeViewType->AddObject(item);
            treeMaps_.push_back(map);
            if (selectedCell_ && selectedCell_->cellMap == map) remembered = item;
        }
    }
    if (TreeViewType->Count() > 0) {
        // Deselecting first makes the next call a real change, so that TreeViewTypeChange runs and
        // fills the list even if that item was selected already.
        TreeViewType->SetSelected(nullptr);
        TreeViewType->SetSelected(remembered ? remembered : TreeViewType->Items(0));
    }
}

void TCellReferenceForm::TreeViewTypeChange(TObject*) {
    TTreeViewItem* item = TreeViewType->Selected();
    // Also ends the call for the moment when RebuildList has deselected the item; the list is
    // filled by the selection that follows.
    if (!item || item->TagString() != kCellMapMarker) return;
    const auto index = static_cast<std::size_t>(item->Tag());
    cellMap_ = index < treeMaps_.size() ? treeMaps_[index] : nullptr;
    if (cellMap_) {
        ListBox->BeginUpdate();
        ListBox->Clear();
        rowCells_.clear();
        const UnicodeString tag = gState.tagList ? gState.tagList->selectedTag : UnicodeString();
        for (MoCell* cell : cellMap_->cellList) {
            // Cells are left out before a row is made, so rowCells_ gets an entry exactly when the
            // list gets a row. If the first of three cells lacks the tag, the second one is row 0
            // in both.
            if (dispType_ == CellReferenceFormDispType::MeshCells && !cell->ismesh) continue;
            if (!tag.IsEmpty() && !cell->hasTag(tag)) continue;
            TBitmap* thumbnail = cell->updateBitmap();
            auto* row = new TListBoxItem(this);
            row->SetHeight(static_cast<float>(itemHeight_));
            auto* image = new TImage(row);
            image->SetAlign(TAlignLayout::Client);
            // Picture and name both fill the row, the name drawn over the picture. Neither takes
            // hits, so a click reaches the row and selects it.
            image->SetHitTest(false);
            // Without a thumbnail the row is still added, showing the name alone.
            if (thumbnail) image->SetBitmap(thumbnail);
            row->AddObject(image);
            auto* name = new TText(row);
            name->SetAlign(TAlignLayout::Client);
            name->SetHitTest(false);
            name->TextSettings()->SetHorzAlign(TTextAlign::Trailing);
            name->TextSettings()->SetVertAlign(TTextAlign::Trailing);
            name->SetColor(0xFFFFFFFF);
            name->SetText(cell->name);
            row->AddObject(name);
            ListBox->AddObject(row);
            rowCells_.push_back(cell);
        }
        ListBox->EndUpdate();
    }
    // Stays -1 when the selected cell is in another map or filtered out. No row is then selected,
    // and selectedCell_ keeps its value, so looking through other maps does not lose the choice.
    int found = -1;
    if (selectedCell_) {
        const auto it = std::find(rowCells_.begin(), rowCells_.end(), selectedCell_);
        if (it != rowCells_.end()) found = static_cast<int>(it - rowCells_.begin());
    }
    if (ListBox->Count() > 0) {
        ListBox->ClearSelection();
        if (found >= 0) ListBox->SetItemIndex(found);
    }
    selectedIndex_ = found;
    // Asks the next paint to scroll to the selected row.
    scrollRestored_ = false;
    if (ready_) recordSelection();
}

void TCellReferenceForm::RebuildCellList() { TreeViewTypeChange(TreeViewType); }

// Without a valid row the earlier cell stays selected, so an emptied list does not clear the
// choice.
void TCellReferenceForm::recordSelection() {
    const int row = ListBox->ItemIndex();
    if (ListBox->Count() > 0 && row >= 0 && row < static_cast<int>(rowCells_.size())) selectedCell_ = rowCells_[row];
}

void TCellReferenceForm::ListBoxChange(TObject*) { recordSelection(); }

// Closing is enough: the row's cell has been recorded by ListBoxChange and is handed back from
// there.
void TCellReferenceForm::ListBoxDblClick(TObject*) { Close(); }

void TCellReferenceForm::ListBoxPaint(TObject*, TCanvas*, const TRectF&) {
    // Scrolls once after a refill; later paints must leave the position alone, or the user could
    // not scroll.
    if (scrollRestored_) return;
    scrollRestored_ = true;
    TScrollBar* bar = ListBox->VScrollBar();
    if (!bar || selectedIndex_ <= 0) return;
    // The selected row ends at the bottom edge of the view.
    const float value = static_cast<float>((selectedIndex_ + 1) * itemHeight_) - bar->Height();
    // Row 9 at a height of 96 in a view 400 high gives 10 * 96 - 400 = 560. Row 2 gives 288 - 400,
    // below 0: it is visible from the top and nothing is scrolled.
    if (value > 0) ListBox->SetViewportPosition({ListBox->ViewportPosition().X, value});
}

void TCellReferenceForm::ListBoxMouseWheel(TObject*, TShiftState, int wheelDelta, bool& handled) {
    if (!ListBox->VScrollBar()) return;
    const TPointF at = ListBox->ViewportPosition();
    // A positive wheel delta moves the view up, by as many units as the delta has.
    ListBox->SetViewportPosition({at.X, at.Y - static_cast<float>(wheelDelta)});
    handled = true;
}

void TCellReferenceForm::ListBoxKeyDown(TObject*, Word&, char16_t& keyChar, TShiftState) {
    if (!jumpByTypedLetter() || !isAsciiAlphanumeric(keyChar)) return;
    const int count = ListBox->Count();
    // The search starts below the selected row and wraps round, so typing a letter again goes on
    // to the next match. With 5 rows and row 3 selected the order is 4, 0, 1, 2, 3. An empty list
    // does not enter the loop, so there is no division by zero.
    const int start = ListBox->ItemIndex() >= 0 ? ListBox->ItemIndex() + 1 : 0;
    for (int i = 0; i < count; ++i) {
        const int row = (start + i) % count;
        const MoCell* cell = RowCell(row);
        if (cell && !cell->name.IsEmpty() && lower(cell->name.str()[0]) == lower(keyChar)) {
            ListBox->SetItemIndex(row);
            ListBox->ScrollToItem(ListBox->ListItems(row));
            return;
        }
    }
}

// A letter typed in the tree searches the cells in the list, not the names of the maps.
void TCellReferenceForm::TreeViewTypeKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    ListBoxKeyDown(ListBox, key, keyChar, shift);
}

void TCellReferenceForm::TagFilter_ClearButtonClick(TObject*) {
    if (gState.tagList) gState.tagList->clearSelection();
    RebuildCellList();
}

void TCellReferenceForm::OnTagFilterChangeAtPopupClose(TObject*) { RebuildCellList(); }

// Escape closes the selector modal or not, handing back the selection: it has no cancel.
void TCellReferenceForm::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (key != vkEscape) return;
    key = 0;
    keyChar = 0;
    Close();
}

void TCellReferenceForm::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    if (params_ && !params_->modal) {
        // Cleared before Activate, so that Execute does not activate the window a second time.
        gState.reactivate = false;
        Activate();
    }
    MoSetFormMaximized(this, gState.fullScreen);
    // Remembered sizes can come from the settings, where a 0 is possible; they are raised to 200
    // here.
    gState.width = std::max(gState.width, kMinimumSize);
    gState.height = std::max(gState.height, kMinimumSize);
    // A maximised window keeps its bounds, and gState keeps the normal ones for later.
    if (MoIsFormMaximized(this)) return;
    SetBounds(gState.left, gState.top, gState.width, gState.height);
    keepOnScreen();
}

// The main window's screen, or that of the form the selector belongs to.
const TCommonCustomForm* TCellReferenceForm::screenReference() const {
    if (params_ && params_->parentForm) return params_->parentForm;
    if (TCommonCustomForm* main = Application ? Application->MainForm() : nullptr) return main;
    return this;
}

// Init placed the window for the size it had then; shown, it has the
// remembered size, and it still lies wholly in the work area (cut to it when
// larger). The sizes are with the frame the window gets when framed.
void TCellReferenceForm::keepOnScreen() {
    const TCommonCustomForm* reference = screenReference();
    if (Screen && Screen->DisplayCount() > 0) {
        const TRect area = Screen->DisplayFromForm(reference).WorkArea;
        // Cut to the work area before the clamping below, which needs the final size: 2000 wide on
        // an area of 1920 becomes 1920, and the left edge can then be placed to fit.
        if (Width() > area.Width()) SetWidth(area.Width());
        if (Height() > area.Height()) SetHeight(area.Height());
    }
    float left = 0, top = 0;
    MoClampWindowPosToScreen(reference, static_cast<float>(Left()), static_cast<float>(Top()),
                             static_cast<float>(Width()), static_cast<float>(Height()), left, top);
    SetLeft(static_cast<int>(left));
    SetTop(static_cast<int>(top));
    gState.left = Left();
    gState.top = Top();
}

void TCellReferenceForm::FormHide(TObject*) {
    LeaveFormViews();
}

void TCellReferenceForm::FormResize(TObject*) {
    // Ignores resizes until the global is set at the end of construction. Bounds of the maximised
    // window are not recorded, so the normal size is still known when it is restored.
    if (CellReferenceForm != this || MoIsFormMaximized(this)) return;
    gState.left = Left();
    gState.top = Top();
    gState.width = Width();
    gState.height = Height();
}

void TCellReferenceForm::FormClose(TObject*, TCloseAction&) {
    gState.fullScreen = MoIsFormMaximized(this);
    if (!gState.fullScreen) {
        gState.left = Left();
        gState.top = Top();
        gState.width = Width();
        gState.height = Height();
    }
    // A modal run just ends here; Execute collects the result after MoShowModal returns.
    if (!params_ || params_->modal) {
        SetModalResult(mrClose);
        return;
    }
    // Set first, because hiding the window also deactivates it, and FormDeactivate would otherwise
    // call Close again.
    gState.reactivate = true;
    // A handler may call Execute again, which replaces params_; the local copy still belongs to
    // the run that is ending.
    CellSelectorParams* params = params_;
    params->resultCell = selectedCell_;
    params->resultTag = gState.tagList ? gState.tagList->selectedTag : UnicodeString();
    // The lists are emptied before the handlers run. Emptied afterwards, they would lose what a
    // handler has filled by opening the selector again.
    emptyLists();
    if (params->handler) params->handler->onClose(params);
    // params is read again here, so it must still exist after onClose has returned.
    if (params->methodHandler) params->methodHandler(params);
}

// A non-modal selector closes when the user turns to another window, and FormClose then delivers
// the selection.
void TCellReferenceForm::FormDeactivate(TObject*) {
    if (params_ && !params_->modal && Visible() && !gState.reactivate) Close();
}

// The closed window stops referring to the cells and maps it listed. The next Execute fills both
// controls again through Init.
void TCellReferenceForm::emptyLists() {
    TreeViewType->Clear();
    ListBox->Clear();
    rowCells_.clear();
    treeMaps_.clear();
    cellMap_ = nullptr;
}

void TCellReferenceForm::CellSelector_GetSettings(MoCellSelectorWindowSettings* settings) {
    if (!settings) return;
    settings->size = MoRectOf<int>{gState.left, gState.top, gState.width, gState.height};
    settings->zoom = static_cast<float>(gState.zoom);
    settings->isFullScreen = gState.fullScreen;
    // The height is written back if the settings applied last had one. A default height is left
    // out, so a later change of the default in the options still takes effect.
    if (CellReferenceForm && gState.itemHeightFromSettings) settings->itemHeight = CellReferenceForm->itemHeight_;
}

void TCellReferenceForm::CellSelector_SetSettings(const MoCellSelectorWindowSettings* settings) {
    if (!settings) return;
    gState.sizeValid = settings->isDataSaved;
    gState.left = settings->size.x;
    gState.top = settings->size.y;
    gState.width = settings->size.w;
    gState.height = settings->size.h;
    gState.zoom = static_cast<int>(settings->zoom);
    gState.fullScreen = settings->isFullScreen;
    gState.itemHeightFromSettings = settings->itemHeight != 0;
    if (CellReferenceForm)
        CellReferenceForm->itemHeight_ = settings->itemHeight != 0 ? settings->itemHeight : defaultItemHeight();
    // Without a window the values wait in gState, and FormShow applies them together with the
    // minimum size.
    if (!CellReferenceForm) return;
    gState.width = std::max(gState.width, kMinimumSize);
    gState.height = std::max(gState.height, kMinimumSize);
    // Set from a copy, because FormResize writes the current bounds to gState. With 800 by 700
    // wanted and the window at 400 by 600, SetWidth would put 600 into gState.height before
    // SetHeight could read it.
    const SelectorState wanted = gState;
    CellReferenceForm->SetLeft(wanted.left);
    CellReferenceForm->SetTop(wanted.top);
    CellReferenceForm->SetWidth(wanted.width);
    CellReferenceForm->SetHeight(wanted.height);
}

void TCellReferenceForm::ResetWindowSettings() {
    if (!CellReferenceForm) return;
    CellReferenceForm->SetBounds(200, 200, 400, 600);
    // Recorded here directly, since FormResize records nothing while the window is maximised.
    gState.left = CellReferenceForm->Left();
    gState.top = CellReferenceForm->Top();
    gState.width = CellReferenceForm->Width();
    gState.height = CellReferenceForm->Height();
    gState.fullScreen = false;
}
