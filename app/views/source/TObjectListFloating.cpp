/*
 * Shows a project's cells (mode 0) or its animation pictures (mode 1) as rows of one scrollable
 * list. Rebuild turns the model into items and calls ListBoxResize, which sizes the buffers and
 * the scroll bar; UpdateListBuffer draws rows through DrawItems and DrawItem into backBuffer, and
 * ListBoxPaint only copies that bitmap out. Scrolling shifts the old picture by way of
 * scrollBuffer and draws the uncovered rows. For mode 1, StartThumbnailRender queues a GL task,
 * and a timer polls CheckThumbnailRender, which rebuilds once the pass is done.
 */
#include "app/views/source/TObjectListFloating.h"

#include "app/dialogs/TCellPivotEditor.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/views/source/AnimeThumbnilRender.h"
#include "app/gl/MoGLTask.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/model/MoTag.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoPaneChrome.h"
#include "app/widgets/MoTagListComboBox.h"
#include "app/views/source/MoPanelBounds.h"
#include "app/views/source/TSourceListFloating.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <stdexcept>

MO_DEFINE_CLASS(TObjectListFloating, TForm)

TObjectListFloating* ObjectListFloating = nullptr;

namespace {

// The tag filter belongs to the unit: there is one cell list.
MoTagListInterface* tagListInterface_ = nullptr;
// Inverts the filter in keptByTagFilter: cells that would match are hidden and the others stay.
bool tagFilterNotSearch_ = false;

int optionItemHeight() { return gOptions ? gOptions->cellListViewSettings.itemHeight : 96; }

// Row and list sizes are kept unscaled; the scaled() helpers convert them where bitmap pixels are
// addressed. Without a shell the factor is 1.
float scale() { return gGxGuiShell ? gGxGuiShell->GetScale() : 1.0f; }
int scaled(int value) { return gGxGuiShell ? gGxGuiShell->Scaled(value) : value; }
TRectF scaled(const TRectF& r) { return gGxGuiShell ? gGxGuiShell->Scaled(r) : r; }

// Rectangles that only share an edge do not meet: a row ending at 96 does not meet a strip
// starting at 96.
bool meets(const TRectF& a, const TRectF& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
bool contains(const TRectF& r, float x, float y) { return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom; }
bool isEmpty(const TRectF& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

} // namespace

// ---- Items ----

MoCell* ObjectListItem::getCell() const {
    // The classId test is what makes the static_cast valid; an item without an object, or with one
    // of the other kind, gives null.
    return object && object->classId == MoClassId::cell ? static_cast<MoCell*>(object) : nullptr;
}

MoAnime* ObjectListItem::getAnime() const {
    return object && object->classId == MoClassId::animation ? static_cast<MoAnime*>(object) : nullptr;
}

UnicodeString ObjectListItem::getName() const {
    if (MoCell* cell = getCell()) return cell->name;
    // An animation "run" in a pack "hero" reads "hero:run"; without a pack the colon stays and it
    // reads ":run".
    if (MoAnime* anime = getAnime())
        return (anime->animePack ? anime->animePack->name : UnicodeString()) + u":" + anime->name;
    return UnicodeString();
}

// ---- The form ----

TObjectListFloating::TObjectListFloating(TComponent* owner) : TForm(owner) {
    // Throwing from the constructor means the destructor body does not run for the second panel,
    // so the first one keeps its tag filter, which lives in the file's shared variables.
    if (ObjectListFloating) throw std::logic_error("TObjectListFloating exists already");
    MoBindPaneChrome(*this);
    BindField(u"TagBarLayout", TagBarLayout);
    BindField(u"Tag_Label", Tag_Label);
    BindField(u"Tag_LeftButtonLayout", Tag_LeftButtonLayout);
    BindField(u"TagFilter_NotButtonBg", TagFilter_NotButtonBg);
    BindField(u"TagFilter_NotButton", TagFilter_NotButton);
    BindField(u"TagFilter_ComboBox", TagFilter_ComboBox);
    BindField(u"TagBarButtons_Layout", TagBarButtons_Layout);
    BindField(u"TagFilter_ClearEditButtonBg", TagFilter_ClearEditButtonBg);
    BindField(u"TagFilter_ClearEditButton", TagFilter_ClearEditButton);
    BindField(u"ListBoxLayout", ListBoxLayout);
    BindField(u"ListVSBLayout", ListVSBLayout);
    BindField(u"ListVSBParentRect", ListVSBParentRect);
    BindField(u"ListVSB", ListVSB);
    BindField(u"ListBox", ListBox);
    BindField(u"renderWatchTimer", renderWatchTimer);
    BindHandler(u"FormCreate", &TObjectListFloating::FormCreate);
    BindHandler(u"FormDestroy", &TObjectListFloating::FormDestroy);
    BindHandler(u"ListBoxPaint", &TObjectListFloating::ListBoxPaint);
    BindHandler(u"ListBoxResize", &TObjectListFloating::ListBoxResize);
    BindHandler(u"ListBoxMouseDown", &TObjectListFloating::ListBoxMouseDown);
    BindHandler(u"ListBoxMouseMove", &TObjectListFloating::ListBoxMouseMove);
    BindHandler(u"ListBoxMouseUp", &TObjectListFloating::ListBoxMouseUp);
    BindHandler(u"ListBoxMouseLeave", &TObjectListFloating::ListBoxMouseLeave);
    BindHandler(u"ListBoxMouseWheel", &TObjectListFloating::ListBoxMouseWheel);
    BindHandler(u"ListBoxKeyDown", &TObjectListFloating::ListBoxKeyDown);
    BindHandler(u"ListBoxDragOver", &TObjectListFloating::ListBoxDragOver);
    BindHandler(u"ListBoxDragDrop", &TObjectListFloating::ListBoxDragDrop);
    BindHandler(u"ListBoxDragLeave", &TObjectListFloating::ListBoxDragLeave);
    BindHandler(u"ListBoxDragEnd", &TObjectListFloating::ListBoxDragEnd);
    BindHandler(u"FloatingFormControlEnter", &TObjectListFloating::FloatingFormControlEnter);
    BindHandler(u"ListVSBChange", &TObjectListFloating::ListVSBChange);
    BindHandler(u"TagFilter_NotButtonClick", &TObjectListFloating::TagFilter_NotButtonClick);
    BindHandler(u"TagFilter_ClearEditButtonClick", &TObjectListFloating::TagFilter_ClearEditButtonClick);
    SetTagString(MoPaneName(MoWindowId::objectList));
    instance_.Point(ObjectListFloating, this);
    if (gGxGuiShell) dragCursor = gGxGuiShell->FindCursor(u"CursorCurveHand");
    hostRegistration_.Register(this);
    // Comes after the bindings, the global pointer and the host registration, so that anything the
    // load sets off finds them in place.
    LoadResource(u"ObjectListFloating");
}

TObjectListFloating::~TObjectListFloating() {
    if (gGxGuiShell && dragCursor) gGxGuiShell->ReleaseCursor(dragCursor);
    // These variables outlive the form. Once the pointer is null, tagFilter reports an empty
    // filter and the tag methods do nothing with the list.
    tagListInterface_ = nullptr;
    tagFilterNotSearch_ = false;
}

void TObjectListFloating::FormCreate(TObject*) {
    cellMap = nullptr;
    if (gGxGuiShell) {
        ObjListItemBack1 = gGxGuiShell->ColorTable(u"ObjListItemBack1");
        ObjListItemBack2 = gGxGuiShell->ColorTable(u"ObjListItemBack2");
        ObjListSelectedOverlay = gGxGuiShell->ColorTable(u"ObjListSelectedOverlay");
        ObjListSelectedBorder = gGxGuiShell->ColorTable(u"ObjListSelectedBorder");
        ObjListBack = gGxGuiShell->ColorTable(u"ObjListBack");
    }
    itemHeight = optionItemHeight();
    // One-pixel placeholders: ListBoxPaint and ListBoxResize expect buffers that are not null, and
    // the first resize to a larger size replaces them.
    backBuffer = std::make_unique<TBitmap>(1, 1);
    scrollBuffer = std::make_unique<TBitmap>(1, 1);
    ListBox->SetCanFocus(true);
    ListBox->OnDragEnd = TNotifyEvent(this, &TObjectListFloating::ListBoxDragEnd);
    MoLocalizeTexts(this, UnicodeString());
    MoSetTagListToComboBoxParams params;
    params.onChangeAtPopupClose = TNotifyEvent(this, &TObjectListFloating::TagFilter_onChangeAtPopupClose);
    tagListInterface_ = MoApplyComboBoxAsTagList(TagFilter_ComboBox, &params);
    tagFilterNotSearch_ = false;
    clickTimer.SetOnClick([this](MoClickTimer* timer) { ClickTimerOnClick(timer); });
    clickTimer.SetTarget(nullptr);
    // Each listed row, for the scripted user sessions.
    MoSetTestItems(ListBox, [this] {
        std::vector<MoTestItem> rows;
        const int offset = scrollOffset(), w = listWidth();
        for (const ObjectListItem& item : items) {
            // A row's position in the list box is its place in the content less the scroll offset:
            // index 3 at height 96, scrolled by 100, starts at 188.
            const int top = item.index * itemHeight - offset;
            rows.push_back({item.getName(), TRectF(0, float(top), float(w), float(top + itemHeight)), item.selected});
        }
        return rows;
    });
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
}

void TObjectListFloating::FormDestroy(TObject*) {
    // The panel owns the render task, so it is withdrawn from the runner here, while the form
    // still exists.
    ReleaseThumbnailRender();
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
}

MoTagListInterface* TObjectListFloating::TagList() const { return tagListInterface_; }

void TObjectListFloating::setCommandEnabled(const UnicodeString& command, bool enabled) {
    if (gGxGuiShell) gGxGuiShell->SetCommandEnabled(command, enabled, false);
}

void TObjectListFloating::setCommandChecked(const UnicodeString& command, bool checked) {
    if (gGxGuiShell) gGxGuiShell->SetCommandChecked(command, checked);
}

// ---- Rebuild ----

bool TObjectListFloating::keptByTagFilter(const MoCell* cell) const {
    const UnicodeString filter = tagFilter();
    if (filter.IsEmpty()) return true;
    // The localized "no tags" entry is compared first, so it is never looked up as a tag name.
    // Plain, it keeps cells without tags; inverted, it keeps cells that have at least one.
    if (filter == GxUiText(u"NoTags")) return tagFilterNotSearch_ ? !cell->tags.empty() : cell->tags.empty();
    return tagFilterNotSearch_ ? !cell->hasTag(filter) : cell->hasTag(filter);
}

void TObjectListFloating::Rebuild(MoCellMap* map) {
    // In animation mode a call with a map is ignored, so changes of the cell map leave the
    // animation rows alone. That mode is filled by a call with null.
    if (map && mode_ == 1) return;
    itemHeight = optionItemHeight();
    ContentLayout->SetEnabled(map != nullptr);
    ToolBarLayout->SetEnabled(map != nullptr);
    MoProject* project = gController.project;
    // Worked out before the members are reset below, since it compares the old map and cell with
    // the new ones. The scroll position survives only when the same map is shown again and the
    // current cell has not changed.
    const bool keepScroll =
        currentCell && map && map == cellMap && project && project->currentCell_ == currentCell;
    const int keptScroll = static_cast<int>(ListVSB->Value());
    items.clear();
    backBuffer = std::make_unique<TBitmap>(1, 1);
    scrollBuffer = std::make_unique<TBitmap>(1, 1);
    // currentItem and pressItem point into the items just cleared, so neither may survive the
    // clearing.
    currentItem = nullptr;
    currentCell = nullptr;
    pressItem = nullptr;
    bufferWidth = bufferHeight = 0;
    updatingScrollBar = false;
    // Zeroed before the scroll bar: a change event raised by SetValue(0) then sees a move of 0,
    // and UpdateListBuffer returns without drawing.
    lastScrollValue = 0;
    cellMap = map;
    ListVSB->SetValue(0);
    if (!project) {
        setCommandEnabled(u"DeleteCell", false);
        setCommandEnabled(u"AddCell", false);
        setCommandEnabled(u"SortCellList", false);
        return;
    }
    setCommandEnabled(u"SortCellList", mode_ == 0);
    if (project->settings_.strictVer4) {
        if (mode_ == 1) {
            setCommandChecked(u"ListModeToggle", false);
            // SetListMode stores mode 0 before it calls Rebuild again, so the nested call takes
            // the other branch and does the whole job. Going on here would repeat it.
            SetListMode(0);
            return;
        }
        setCommandEnabled(u"ListModeToggle", false);
    } else {
        setCommandEnabled(u"ListModeToggle", true);
    }
    if (mode_ == 0) {
        if (map)
            for (MoCell* cell : map->cellList) {
                if (!keptByTagFilter(cell)) continue;
                ObjectListItem item;
                item.object = cell;
                item.image = cell->updateBitmap();
                // The index counts the rows kept by the filter, not the cells of the map, so rows
                // lie without gaps and the striped background stays regular.
                item.index = static_cast<std::int32_t>(items.size());
                items.push_back(std::move(item));
            }
        setCommandEnabled(u"AddCell", true);
    } else if (thumbnailRender && thumbnailRender->isDone()) {
        // The render thread fills the results while a pass runs.
        for (const auto& [anime, rendered] : thumbnailRender->results) {
            // A pass names what was there when it ran: an animation removed
            // since, or a picture released by an edit since, is not read.
            if (!rendered || !MoEditOperations::HasAnimation(anime) || anime->thumbnail != rendered) continue;
            // The row gets its own copy, so it can still be drawn after an edit has replaced or
            // released the animation's picture.
            auto copy = std::make_shared<TBitmap>(rendered->Width(), rendered->Height());
            copy->Clear(0);
            MoCopyFromBitmap(*copy, rendered, TRect(0, 0, rendered->Width(), rendered->Height()), 0, 0);
            ObjectListItem item;
            item.object = anime;
            // The raw pointer is taken before the move below empties copy. Both refer to the same
            // bitmap, which the item keeps alive through thumbnail.
            item.image = copy.get();
            item.thumbnail = std::move(copy);
            item.index = static_cast<std::int32_t>(items.size());
            items.push_back(std::move(item));
        }
        setCommandEnabled(u"DeleteCell", false);
        setCommandEnabled(u"AddCell", false);
    }
    // Undoes the disabling above for a null map: the animation list is built without one. It also
    // ends the lock that StartThumbnailRender put on both layouts.
    ContentLayout->SetEnabled(true);
    ToolBarLayout->SetEnabled(true);
    setCommandEnabled(u"DeleteCell", false);
    setCommandEnabled(u"RenameCell", false);
    // Creates buffers of the right size, draws the rows and sets the scroll bar's range. The kept
    // scroll value can be put back only after that, when the range covers it again.
    ListBoxResize(ListBox);
    ListBox->Repaint();
    if (keepScroll) ListVSB->SetValue(static_cast<float>(keptScroll));
    MoAnime* anime = project->currentAnime_;
    setCommandEnabled(u"LoToggleSetupMode", anime && !anime->isSequenceAnime);
}

void TObjectListFloating::SetListMode(int mode) {
    setCommandEnabled(u"SortCellList", mode == 0);
    setCommandEnabled(u"AddCell", mode == 0);
    setCommandEnabled(u"EditCell", mode == 0);
    setCommandEnabled(u"DeleteCell", mode == 0);
    if (mode != mode_) {
        mode_ = mode;
        MoProject* project = gController.project;
        if (mode == 1) {
            // No rebuild here: animation rows come from the results of a finished render pass, so
            // the list changes when CheckThumbnailRender picks that pass up.
            gController.UpdateThumbnails();
        } else {
            Rebuild(project ? project->currentCellMap_ : nullptr);
            // Rebuild has cleared the current cell. It is selected again only if it belongs to the
            // map now shown.
            if (project && project->currentCell_ && project->currentCell_->cellMap == cellMap)
                SetCurrentCell(project->currentCell_, true);
        }
        if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
            main->setPaneText(TagString(), mode == 1 ? GxUiText(u"ObjectList2") : GxUiText(TagString()));
    }
    TagBarLayout->SetEnabled(mode == 0);
}

void TObjectListFloating::StartThumbnailRender() {
    MoProject* project = gController.project;
    if (!project || !MoGLTaskRunner::myInst) return;
    // The content, the tool bar and the source tree stay disabled while the pass runs;
    // CheckThumbnailRender brings them back.
    ContentLayout->SetEnabled(false);
    ToolBarLayout->SetEnabled(false);
    if (SourceListFloating && SourceListFloating->ShownTree()) SourceListFloating->ShownTree()->SetEnabled(false);
    if (!thumbnailRender) {
        thumbnailRender = std::make_unique<AnimeThumbnilRender>();
        // Width 0 lets the picture follow the canvas. With a row height of 10 the floor of 16
        // applies, and a 400 x 200 canvas gives 32 x 16.
        thumbnailRender->thumbSize = MoIntPoint{0, std::max(16, optionItemHeight())};
        // The panel owns the task and queues it again for every pass.
        thumbnailRender->setAutoDelete(false);
    }
    thumbnailRender->requeue();
    MoGLTaskRunner::myInst->Add(thumbnailRender.get());
    MoGLTaskRunner::myInst->requestWake();
    // Kept so that ReleaseThumbnailRender can ask the runner by number whether the task is still
    // live.
    thumbnailTaskId = thumbnailRender->getId();
    MoPostTimerProc([this] { return CheckThumbnailRender(); }, false, 1);
}

bool TObjectListFloating::CheckThumbnailRender() {
    // A task released with its project has ended its pass too.
    if (thumbnailRender && !thumbnailRender->isDone()) return false;
    // Null gets past the mode test in Rebuild and fills the animation rows. The second call, with
    // the project's map, then returns at once in mode 1; in mode 0 it refills the cell list that
    // this one emptied.
    Rebuild(nullptr);
    if (SourceListFloating && SourceListFloating->ShownTree()) {
        SourceListFloating->ShownTree()->SetEnabled(true);
        SourceListFloating->ShownTree()->Repaint();
    }
    MoProject* project = gController.project;
    Rebuild(project ? project->currentCellMap_ : nullptr);
    return true;
}

void TObjectListFloating::ReleaseThumbnailRender() {
    if (!thumbnailRender) return;
    // A task still queued is taken out of the runner's hands first.
    if (MoGLTaskRunner::myInst && MoGLTaskRunner::myInst->isLive(thumbnailTaskId))
        MoGLTaskRunner::myInst->remove(thumbnailRender.get());
    // The order matters: the runner was given a plain pointer, so the task must be out of its
    // hands before it is destroyed.
    thumbnailRender.reset();
}

void TObjectListFloating::AnimeChanged() {
    if (mode_ == 1) gController.UpdateThumbnails();
    MoProject* project = gController.project;
    if (!project) return;
    MoAnime* anime = project->currentAnime_;
    if (anime && anime->isSequenceAnime) {
        // While a sequence animation is current the cell list is left as it is. The flag makes the
        // next change to another kind of animation, or to none, rebuild it. In mode 1 the flag is
        // simply dropped, because SetListMode rebuilds when it goes back to cells.
        rebuildPending = true;
        return;
    }
    if (rebuildPending && mode_ == 0) Rebuild(project->currentCellMap_);
    rebuildPending = false;
}

void TObjectListFloating::UpdateListModeCommand() {
    MoProject* project = gController.project;
    if (!project) {
        setCommandEnabled(u"ListModeToggle", false);
        return;
    }
    if (project->settings_.strictVer4) {
        if (mode_ == 1) {
            setCommandChecked(u"ListModeToggle", false);
            // Going back to cells runs Rebuild, which disables the toggle itself for such a
            // project; the other branch has to do so directly.
            SetListMode(0);
        } else {
            setCommandEnabled(u"ListModeToggle", false);
        }
        return;
    }
    setCommandEnabled(u"ListModeToggle", true);
}

// ---- Tag filter ----

UnicodeString TObjectListFloating::tagFilter() const {
    return tagListInterface_ ? tagListInterface_->selectedTag : UnicodeString();
}

void TObjectListFloating::TagFilter_onChangeAtPopupClose(TObject*) { Rebuild(cellMap); }

void TObjectListFloating::TagFilter_NotButtonClick(TObject* sender) {
    auto* button = dynamic_cast<TSpeedButton*>(sender);
    // The filter state follows the button; a sender that is not a speed button counts as not
    // pressed.
    tagFilterNotSearch_ = button && button->IsPressed();
    Rebuild(cellMap);
}

void TObjectListFloating::TagFilter_ClearEditButtonClick(TObject*) {
    if (tagListInterface_) tagListInterface_->clearSelection();
    TagFilter_NotButton->SetIsPressed(false);
    // Called by hand with the button already released, so it stores the plain, not inverted, state
    // and rebuilds the list once for both changes.
    TagFilter_NotButtonClick(TagFilter_NotButton);
}

void TObjectListFloating::clearTagFilter() { TagFilter_ClearEditButtonClick(TagFilter_ClearEditButton); }

void TObjectListFloating::MoveToTagFilter() {
    TagFilter_ComboBox->SetFocus();
    if (tagListInterface_) tagListInterface_->popup();
}

void TObjectListFloating::updateTagFilter(const std::vector<MoTag>* tags) {
    if (!tagListInterface_) return;
    // The selected tag may be absent from the new list, so a filter in force is dropped and the
    // hidden rows come back before the entries are replaced.
    if (!tagFilter().IsEmpty()) {
        tagListInterface_->clearSelection();
        Rebuild(cellMap);
    }
    // setTagList replaces the combo box's entries.
    tagListInterface_->setTagList(tags ? *tags : std::vector<MoTag>(), true);
}

// ---- Updates from outside ----

void TObjectListFloating::UpdateCell(MoCell* cell, bool force) {
    if (!cell) return;
    for (ObjectListItem& item : items)
        if (item.getCell() == cell) {
            // The item holds a plain pointer to the cell's bitmap, so it is fetched again before
            // the row is drawn.
            item.image = cell->updateBitmap();
            RedrawItem(&item, force);
        }
    // Runs even when no row shows the cell, as when the filter hides it or the animations are
    // listed.
    TCellPivotEditor::Update();
}

void TObjectListFloating::onFloatingChanged(bool floating) {
    MoKeepFloatingBounds(this, floatingBounds, floating);
}

// ---- Painting ----

int TObjectListFloating::listWidth() const { return std::max(1, static_cast<int>(ListBox->Width())); }
// At least 1, like the width, so that a collapsed list box does not ask for a bitmap without
// pixels.
int TObjectListFloating::listHeight() const { return std::max(1, static_cast<int>(ListBox->Height())); }
// A disabled bar means that all rows fit, so its value does not count.
int TObjectListFloating::scrollOffset() const { return ListVSB->Enabled() ? static_cast<int>(ListVSB->Value()) : 0; }

void TObjectListFloating::ListBoxPaint(TObject*, TCanvas* canvas, const TRectF&) {
    if (!backBuffer) {
        writeLog(MoLogLevel::warning, u"ObjectList::ListBoxPaint: ListBackBufferBitmap1 is null.");
        return;
    }
    const float w = static_cast<float>(listWidth()), h = static_cast<float>(listHeight());
    // Source in buffer pixels, target in control units. The buffer can be larger than the view, so
    // only the view's part of it is taken.
    canvas->DrawBitmap(backBuffer.get(), scaled(TRectF(0, 0, w, h)), TRectF(0, 0, w, h), ListBox->AbsoluteOpacity(),
                       true);
}

void TObjectListFloating::ListBoxResize(TObject*) {
    const int w = listWidth(), h = listHeight();
    contentRect = TRect(0, 0, w, itemHeight * static_cast<int>(items.size()));
    // Row pictures are rendered at the full list width, so a new width makes them all stale. A
    // change of height alone keeps them.
    if (w != bufferWidth)
        for (ObjectListItem& item : items) item.cache.reset();
    if (!backBuffer || !scrollBuffer) {
        writeLog(MoLogLevel::warning, u"ObjectList::ListBoxResize: Back buffer is not ready yet. window scale:%f",
                 {static_cast<double>(scale())});
        return;
    }
    bufferWidth = w;
    bufferHeight = h;
    // The buffers only grow here; a smaller list box goes on using the larger ones.
    if (scaled(w) > backBuffer->Width() || scaled(h) > backBuffer->Height()) {
        // Both bitmaps are built before either member is replaced, so a failure leaves the old
        // pair in use.
        std::unique_ptr<TBitmap> back, scroll;
        try {
            back = std::make_unique<TBitmap>(scaled(w), scaled(h));
            scroll = std::make_unique<TBitmap>(scaled(w), scaled(h));
        } catch (const EOutOfMemory&) {
            // Marks the failure for the test below, also when only the second bitmap failed. The
            // test looks at back first, so a null scroll is not touched.
            back.reset();
        }
        if (!back || back->IsEmpty() || scroll->IsEmpty()) {
            const UnicodeString text = Format(
                u"ObjectList::ListBoxResize: Back buffer resource can not be created.\nWidth:%d Height:%d Window "
                u"scale:%f\nDPI or resolution setting may be too high for your GPU.",
                {w, h, static_cast<double>(scale())});
            writeLog(MoLogLevel::error, text);
            // Once: every later resize fails the same way.
            if (!backBufferErrorShown) {
                MoMessageRequest request;
                request.route = MoMessageRoute::OwnDialog;
                request.type = MoMsgDlgType::Error;
                request.title = u"Fatal error";
                request.text = text;
                request.buttons = MoMsgDlgBtn::OK;
                request.defaultButton = MoMsgDlgBtn::OK;
                MoPresentMessage(request, nullptr);
            }
            backBufferErrorShown = true;
        } else {
            backBuffer = std::move(back);
            scrollBuffer = std::move(scroll);
        }
    }
    UpdateListBuffer(std::nullopt, false);
    // Holds ListVSBChange back while range and value are set one by one, as the states in between
    // would draw wrong offsets. A single call follows once all are set.
    updatingScrollBar = true;
    bool changed = false;
    const int contentHeight = contentRect.Bottom - contentRect.Top;
    // Ten rows of 96 make 960. In a list 400 high the bar gets a range of 960 with a viewport of
    // 400.
    if (contentHeight > h) {
        ListVSB->SetEnabled(true);
        ListVSB->SetMax(static_cast<float>(contentHeight));
        ListVSB->SetViewportSize(static_cast<float>(h));
        ListVSB->SetSmallChange(static_cast<float>(itemHeight));
        changed = true;
    } else if (ListVSB->Enabled()) {
        ListVSB->SetMax(0);
        ListVSB->SetViewportSize(0);
        ListVSB->SetValue(0);
        ListVSB->SetEnabled(false);
        changed = true;
    }
    updatingScrollBar = false;
    // Draws whatever move the new range caused: if the value went from 500 to 300, the difference
    // is -200. An unchanged value gives 0 and draws nothing.
    if (changed) ListVSBChange(ListVSB);
    lastScrollValue = static_cast<int>(ListVSB->Value());
    ListBox->Repaint();
}

void TObjectListFloating::ListVSBChange(TObject*) {
    if (updatingScrollBar) return;
    const int value = static_cast<int>(ListVSB->Value());
    // Passes the distance, not the position: going from 100 to 150 gives 50, which shifts the
    // picture up. The old value is stored afterwards, or the distance would be 0 each time.
    UpdateListBuffer(TPointF(0, static_cast<float>(value - lastScrollValue)), true);
    ListBox->Repaint();
    lastScrollValue = value;
}

void TObjectListFloating::UpdateListBuffer(std::optional<TPointF> scroll, bool scrolling) {
    drawnRowTops.clear();
    if (scrolling && scroll) {
        // Without a move the back buffer is already right and must not be cleared below.
        if (scroll->X == 0 && scroll->Y == 0) return;
        if (scrollBuffer->Width() > 0 && scrollBuffer->Height() > 0) {
            // The old picture is set aside first, because the back buffer is cleared before
            // DrawItems puts the shifted copy into it.
            scrollBuffer->Clear(0);
            MoCopyFromBitmap(*scrollBuffer, backBuffer.get(), TRect(0, 0, backBuffer->Width(), backBuffer->Height()), 0,
                             0);
        }
    }
    TCanvas* canvas = MoBitmapCanvas(*backBuffer);
    if (!canvas->BeginScene()) return;
    canvas->Clear(ObjListBack);
    if (scroll && scroll->X != 0 && scroll->Y != 0) {
        DrawItems(TPointF(scroll->X, 0), canvas, scrolling);
        DrawItems(TPointF(0, scroll->Y), canvas, scrolling);
    } else {
        DrawItems(scroll, canvas, scrolling);
    }
    canvas->EndScene();
}

void TObjectListFloating::DrawItems(std::optional<TPointF> scroll, TCanvas* canvas, bool scrolling) {
    const int w = listWidth(), h = listHeight();
    const TRectF view(0, 0, static_cast<float>(w), static_cast<float>(h));
    TRectF valid, exposed;
    // Without a scroll value both rectangles keep their default, and every row in view is drawn.
    if (scroll) {
        const float dx = scroll->X, dy = scroll->Y;
        TRectF moved = view;
        if (scrolling) moved.Offset(-dx, -dy);
        canvas->DrawBitmap(scrollBuffer.get(), scaled(view), scaled(moved), 1.0f, true);
        valid = exposed = view;
        if (dx > 0) {
            valid.Right -= dx;
            exposed.Left = static_cast<float>(w) - dx;
        } else if (dx < 0) {
            valid.Left = -dx;
            exposed.Right = -dx;
        }
        // In a view 400 high, a move of 50 leaves 0 to 350 valid and exposes 350 to 400; a move of
        // -50 exposes 0 to 50. A move larger than the view exposes all of it.
        if (dy > 0) {
            valid.Bottom -= dy;
            exposed.Top = static_cast<float>(h) - dy;
        } else if (dy < 0) {
            valid.Top = -dy;
            exposed.Bottom = -dy;
        }
    }
    const int offset = scrollOffset();
    for (ObjectListItem& item : items) {
        const int y = item.index * itemHeight;
        // Items are in index order, so the first row below the view ends the loop. With height 96,
        // offset 100 and a view of 400, row 0 ends at 96 and is skipped, rows 1 to 5 are drawn,
        // and row 6 at 576 stops it.
        if (y > offset + h) break;
        if (y + itemHeight < offset) continue;
        const TRectF row(0, static_cast<float>(y - offset), static_cast<float>(w),
                         static_cast<float>(y - offset + itemHeight));
        DrawItem(item, canvas, view, row, valid, exposed);
    }
}

void TObjectListFloating::DrawItem(ObjectListItem& item, TCanvas* canvas, const TRectF& view, const TRectF& row,
                                   const TRectF& valid, const TRectF& exposed) {
    if (contains(valid, row.Left, row.Top) && contains(valid, row.Right, row.Bottom)) return;
    const TRectF band(view.Left, row.Top, view.Right, row.Top + static_cast<float>(itemHeight));
    // An empty exposed area means a full draw. Otherwise a row is drawn only if it meets the
    // strip, and then as a whole, over what the shifted copy left there.
    if (!isEmpty(exposed) && !meets(band, exposed)) return;
    drawnRowTops.push_back(static_cast<int>(row.Top));
    if (meets(band, view)) {
        TBrush brush(TBrushKind::Solid, item.index % 2 == 0 ? ObjListItemBack2 : ObjListItemBack1);
        canvas->FillRect(scaled(band), 0, 0, TCanvas::AllCorners, 1.0f, &brush);
        // Compared by address, so currentItem has to point into items itself, not at a copy.
        const bool current = &item == currentItem;
        if (current || item.selected) {
            if (item.selected) {
                brush.SetColor(ObjListSelectedOverlay);
                canvas->FillRect(scaled(band), 0, 0, TCanvas::AllCorners, 1.0f, &brush);
            }
            // The current row's frame has its own colour; a row that is merely selected gets its
            // frame in the overlay colour again.
            brush.SetColor(current ? ObjListSelectedBorder : ObjListSelectedOverlay);
            // The side lines start and end one unit inside the top and bottom ones, so no corner
            // is painted twice.
            const TRectF lines[] = {
                {band.Left, band.Top, band.Right, band.Top + 1},
                {band.Left, band.Bottom - 1, band.Right, band.Bottom},
                {band.Left, band.Top + 1, band.Left + 1, band.Bottom - 1},
                {band.Right - 1, band.Top + 1, band.Right, band.Bottom - 1},
            };
            for (const TRectF& line : lines) canvas->FillRect(scaled(line), 0, 0, TCanvas::AllCorners, 1.0f, &brush);
        }
    }
    const int W = static_cast<int>(row.Width()), H = static_cast<int>(row.Height());
    // The cached picture holds image, chips and name on a clear ground. Stripe and selection are
    // painted beneath it each time, so a change of selection needs no new picture.
    if (!item.cache) item.cache = RenderRowPicture(item, W, H);
    if (item.cache)
        canvas->DrawBitmap(item.cache.get(), scaled(TRectF(0, 0, static_cast<float>(W), static_cast<float>(H))),
                           scaled(row), 1.0f, true);
}

std::shared_ptr<TBitmap> TObjectListFloating::RenderRowPicture(const ObjectListItem& item, int W, int H) {
    auto picture = std::make_shared<TBitmap>(scaled(W), scaled(H));
    // DrawItem then shows the background alone and tries again at the next draw.
    if (picture->IsEmpty()) return nullptr;
    picture->Clear(0);
    TCanvas* canvas = MoBitmapCanvas(*picture);
    if (!canvas->BeginScene()) return picture;
    // The picture, never enlarged, centred in the inner box.
    if (item.image && !item.image->IsEmpty()) {
        const int left = 2, top = 2, right = W - 2, bottom = H - 2;
        const int innerW = right - left, innerH = bottom - top;
        const int iw = item.image->Width(), ih = item.image->Height();
        int w = iw, h = ih;
        // Fits the width first, then the height. In a 300 x 96 row the inner box is 296 x 92: a
        // 600 x 400 image becomes 296 x 197, then 138 x 92.
        if (innerW < iw) {
            w = innerW;
            h = ih * innerW / iw;
            if (h > innerH) {
                w = innerW * innerH / h;
                h = innerH;
            }
        } else if (innerH < ih) {
            h = innerH;
            w = iw * innerH / ih;
            if (w > innerW) {
                h = innerH * innerW / w;
                w = innerW;
            }
        }
        const int cx = (left + right) / 2, cy = (top + bottom) / 2;
        // The halves are rounded apart so that odd sizes stay exact: a width of 5 puts 2 left of
        // the centre and 3 right of it.
        const TRectF dst(static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2),
                         static_cast<float>(cx + (w + 1) / 2), static_cast<float>(cy + (h + 1) / 2));
        canvas->DrawBitmap(item.image, item.image->BoundsF(), scaled(dst), 1.0f, false);
    }
    // Tag chips, cells only.
    if (MoCell* cell = item.getCell()) {
        const int optionSize = gOptions ? gOptions->intValue(u"cellList.cellTagFontSize") : 11;
        // Capped at the row height less 4, so that a large font option still fits into low rows.
        canvas->Font()->SetSize(static_cast<float>(scaled(std::min(optionSize, itemHeight - 4))));
        canvas->Font()->SetStyle(0);
        float x = 0, y = 0;
        MoProject* project = gController.project;
        for (const UnicodeString& name : cell->tags) {
            // Cells store tag names, so the colours come from the project. A name it does not know
            // is still shown, white on blue, and logged.
            MoTag* tag = project ? project->cellTagNamed(name) : nullptr;
            std::uint32_t chip = 0xFF0000FFu, text = 0xFFFFFFFFu;
            if (tag) {
                chip = tag->color.toARGB();
                text = tag->textColor().toARGB();
            } else {
                writeLog(MoLogLevel::warning, u"Not found tag named %s in cell tag list.", {name});
            }
            // The font is already scaled, so the measured size is divided back before the
            // rectangle is scaled again. At scale 2, a text of 45.6 pixels counts as 45 and gives
            // a chip of 22.
            const float chipW = std::trunc(std::trunc(canvas->TextWidth(name)) / scale());
            const float chipH = std::trunc(std::trunc(canvas->TextHeight(name)) / scale());
            TBrush brush(TBrushKind::Solid, chip);
            canvas->FillRect(scaled(TRectF(x, y, x + chipW, y + chipH)), 4, 4, TCanvas::AllCorners, 1.0f, &brush);
            canvas->Fill()->SetColor(text);
            canvas->FillText(scaled(TRectF(x, y, static_cast<float>(W), static_cast<float>(H))), name, false, 1.0f, {},
                             TTextAlign::Leading, TTextAlign::Leading);
            x += chipW;
            // Starts a new line when another chip as wide as this one would not fit. At a width of
            // 300, chips of 80 wrap after the third, since 240 + 80 is more than 300.
            if (static_cast<float>(W) < x + chipW) {
                x = 0;
                y += chipH;
            }
        }
    }
    // The name, right and bottom, with a dark outline.
    if (item.object) {
        UnicodeString name = item.getName();
        if (MoCell* cell = item.getCell(); cell && cell->ismesh) name += GxUiText(u"CellListIsMesh");
        // Low rows, up to 18, leave 1 free below the name instead of 3.
        const TRectF box(0, 0, static_cast<float>(W - 3), static_cast<float>(itemHeight <= 18 ? H - 1 : H - 3));
        canvas->Font()->SetSize(static_cast<float>(scaled(std::min(itemHeight - 4, 14))));
        canvas->Font()->SetStyle(fsBold);
        // The name is drawn four times in translucent black, one unit off on each diagonal. The
        // white text has to come last to lie on top.
        const TPointF outline[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        canvas->Fill()->SetColor(0xAA000000u);
        for (const TPointF& d : outline) {
            TRectF moved = box;
            moved.Offset(d.X, d.Y);
            canvas->FillText(scaled(moved), name, false, 1.0f, 0, TTextAlign::Trailing, TTextAlign::Trailing);
        }
        canvas->Fill()->SetColor(0xFFFFFFFFu);
        canvas->FillText(scaled(box), name, false, 1.0f, 0, TTextAlign::Trailing, TTextAlign::Trailing);
    }
    canvas->EndScene();
    return picture;
}

void TObjectListFloating::RedrawItem(ObjectListItem* item, bool force) {
    if (!item) return;
    const int w = listWidth(), h = listHeight();
    const int offset = scrollOffset();
    const TRectF row(0, static_cast<float>(item->index * itemHeight - offset), static_cast<float>(w),
                     static_cast<float>((item->index + 1) * itemHeight - offset));
    if (!force && (row.Bottom < 0 || row.Top > h)) return;
    // Dropped before the redraw, since DrawItem reuses any picture it still finds.
    item->cache.reset();
    redrawList();
}

void TObjectListFloating::redrawList() {
    UpdateListBuffer(std::nullopt, false);
    ListBox->Repaint();
}

void TObjectListFloating::UpdateListBufferAndRedraw() {
    // Going one unit wider makes the width differ from bufferWidth, so ListBoxResize also drops
    // every row picture made at the old scale. Setting the same width would leave them.
    const float width = ListBox->Width();
    // Two resizes rebuild the buffers at the current scale.
    ListBox->SetWidth(width + 1.0f);
    ListBox->SetWidth(width);
}

// ---- drags: the main window routes them to the control that takes them;
// without one (the panel alone) the form routes them itself ----

void TObjectListFloating::DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) {
    // The base call needs its TForm:: prefix: without it this override would call itself without
    // end.
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow)
        window->formDragOver(this, data, point.X, point.Y, operation);
    else
        TForm::DragOver(data, point, operation);
}

void TObjectListFloating::DragDrop(const TDragObject& data, TPointF point) {
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow) window->formDragDrop(this, data, point.X, point.Y);
    else TForm::DragDrop(data, point);
}

void TObjectListFloating::DragLeave() {
    // Chosen by the same test as in DragOver, so while the main window host stays the same, the
    // side that was told of the drag also hears that it left.
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow) window->formDragLeave(this);
    else TForm::DragLeave();
}
