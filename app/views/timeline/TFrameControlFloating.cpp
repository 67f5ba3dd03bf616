// The timeline panel's construction, form set-up, floating and the
// controller's view of it.

#include "app/views/timeline/TFrameControlFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoPaneChrome.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/rtl/SysUtils.h"

// Binds the timeline panel's controls and event handlers to its form resource, prepares its
// colours, cursors and fields, and answers the controller's questions about rows and keys. The
// constructor binds names, loads the resource, starts with no animation and only then registers
// the panel as timeline host. FormCreate fills in what needs live controls and the GUI shell, and
// FormDestroy undoes it, reached through the form's event or the destructor. The host methods
// translate between the panel's row pointers and the controller's parts, with rootRow_ as the
// owner of the rows that the other members only point to. Drag events go to the main window when
// there is one and to the base form otherwise.
MO_DEFINE_CLASS(TFrameControlFloating, TForm)
MO_DEFINE_CLASS(FrameControlInternal, TFrameControlFloating)

TFrameControlFloating* FrameControlFloating = nullptr;

TFrameControlFloating* TFrameControlFloating::CreateInstance(TComponent* owner) {
    // The derived class is made here because its constructor sets internal_; a plain
    // TFrameControlFloating would keep that pointer null.
    return new FrameControlInternal(owner);
}

TFrameControlFloating::TFrameControlFloating(TComponent* owner) : TForm(owner) {
    internal_ = nullptr;
    // The test comes before Point, so a refused second panel leaves the global naming the first
    // one.
    if (FrameControlFloating) throw 0;
    instance_.Point(FrameControlFloating, this);
    SetTagString(MoPaneName(MoWindowId::frameControl));
    // Row pointers are turned into layout indices before they leave the panel, so the receiver
    // holds nothing that a rebuild of the rows could invalidate. Keys at frames 5 and 6 of the row
    // with index 2 go out as {2, 5} and {2, 6}; attribute keys carry no pointer and pass
    // unchanged.
    onChartSelectionChanged_ = [](const RowKeySet& keys, const AttrKeySet& attributeKeys) {
        std::set<std::pair<int, int>> rows;
        for (const auto& [row, frame] : keys) rows.insert({row->m_nLayoutIndex, frame});
        MoViewUpdater::onChartSelectionChange(rows, attributeKeys);
    };

    MoBindPaneChrome(*this);
    // These member pointers start null and are bound by resource name. LoadResource must follow
    // the bindings, and code that dereferences the controls must follow LoadResource.
    BindField(u"LeftPane", LeftPane);
    BindField(u"LeftPaneTop", LeftPaneTop);
    BindField(u"TreeTB", TreeTB);
    BindField(u"Layout7", Layout7);
    BindField(u"Tree", Tree);
    BindField(u"TreeVSB", TreeVSB);
    BindField(u"TreeHSB", TreeHSB);
    BindField(u"Splitter", Splitter);
    BindField(u"RightPane", RightPane);
    BindField(u"RightPaneTop", RightPaneTop);
    BindField(u"ChartSlider", ChartSlider);
    BindField(u"Chart", Chart);
    BindField(u"ChartHSB", ChartHSB);
    BindField(u"StatusBar", StatusBar);
    BindField(u"Text_PartsCount", Text_PartsCount);
    BindField(u"Text_PartsCountNum", Text_PartsCountNum);
    BindField(u"Text2", Text2);
    BindField(u"FrameTimeEdit", FrameTimeEdit);
    BindField(u"TotalFramesEdit", TotalFramesEdit);
    BindField(u"StartFrameText", StartFrameText);
    BindField(u"StartFrameEdit", StartFrameEdit);
    BindField(u"EndFrameEdit", EndFrameEdit);
    BindField(u"Text7", Text7);
    BindField(u"UnitTimeEdit", UnitTimeEdit);
    BindField(u"UnitTimeDropDown", UnitTimeDropDown);
    BindField(u"BottomToolBarLayout", BottomToolBarLayout);
    BindField(u"InfoText", InfoText);
    BindField(u"ChartTimeSyncTimer", ChartTimeSyncTimer);
    BindHandler(u"FormCreate", &TFrameControlFloating::FormCreate);
    BindHandler(u"FormDestroy", &TFrameControlFloating::FormDestroy);
    BindHandler(u"TreePaint", &TFrameControlFloating::TreePaint);
    BindHandler(u"TreeResize", &TFrameControlFloating::TreeResize);
    BindHandler(u"TreeMouseWheel", &TFrameControlFloating::TreeMouseWheel);
    BindHandler(u"TreeSBChange", &TFrameControlFloating::TreeSBChange);
    BindHandler(u"ChartSBChange", &TFrameControlFloating::ChartSBChange);
    BindHandler(u"ChartPaint", &TFrameControlFloating::ChartPaint);
    BindHandler(u"ChartResize", &TFrameControlFloating::ChartResize);
    BindHandler(u"ChartMouseWheel", &TFrameControlFloating::ChartMouseWheel);
    BindHandler(u"ChartMouseDown", &TFrameControlFloating::ChartMouseDown);
    BindHandler(u"ChartMouseMove", &TFrameControlFloating::ChartMouseMove);
    BindHandler(u"ChartMouseUp", &TFrameControlFloating::ChartMouseUp);
    BindHandler(u"ChartExit", &TFrameControlFloating::ChartExit);
    BindHandler(u"ChartKeyDown", &TFrameControlFloating::ChartKeyDown);
    BindHandler(u"ChartDragOver", &TFrameControlFloating::ChartDragOver);
    BindHandler(u"ChartDragDrop", &TFrameControlFloating::ChartDragDrop);
    BindHandler(u"ChartDragLeave", &TFrameControlFloating::ChartDragLeave);
    BindHandler(u"TreeMouseDown", &TFrameControlFloating::TreeMouseDown);
    BindHandler(u"TreeMouseMove", &TFrameControlFloating::TreeMouseMove);
    BindHandler(u"TreeMouseUp", &TFrameControlFloating::TreeMouseUp);
    BindHandler(u"TreeMouseLeave", &TFrameControlFloating::TreeMouseLeave);
    BindHandler(u"TreeExit", &TFrameControlFloating::TreeExit);
    BindHandler(u"TreeKeyDown", &TFrameControlFloating::TreeKeyDown);
    BindHandler(u"TreeDragOver", &TFrameControlFloating::TreeDragOver);
    BindHandler(u"TreeDragDrop", &TFrameControlFloating::TreeDragDrop);
    BindHandler(u"TreeDragLeave", &TFrameControlFloating::TreeDragLeave);
    BindHandler(u"FrameTimeEditExit", &TFrameControlFloating::FrameTimeEditExit);
    BindHandler(u"TotalFramesEditExit", &TFrameControlFloating::TotalFramesEditExit);
    BindHandler(u"StartFrameEditExit", &TFrameControlFloating::StartFrameEditExit);
    BindHandler(u"EndFrameEditExit", &TFrameControlFloating::EndFrameEditExit);
    // The five edits share one key handler, so FieldKeyDown has to tell them apart by its Sender.
    for (const char16_t* name : {u"FrameTimeEditKeyDown", u"TotalFramesEditKeyDown", u"StartFrameEditKeyDown",
                                 u"EndFrameEditKeyDown", u"UnitTimeEditKeyDown"})
        BindHandler(name, &TFrameControlFloating::FieldKeyDown);
    BindHandler(u"UnitTimeEditChange", &TFrameControlFloating::UnitTimeEditChange);
    BindHandler(u"FloatingFormControlEnter", &TFrameControlFloating::FloatingFormControlEnter);
    // Both range fields have their own event names in the resource but enter through the same
    // handler as the other controls.
    BindHandler(u"StartFrameEditEnter", &TFrameControlFloating::FloatingFormControlEnter);
    BindHandler(u"EndFrameEditEnter", &TFrameControlFloating::FloatingFormControlEnter);
    BindHandler(u"UnitTimeDropDownMouseDown", &TFrameControlFloating::UnitTimeDropDownMouseDown);
    BindHandler(u"ChartTimeSyncTimerTimer", &TFrameControlFloating::ChartTimeSyncTimerTimer);
    BindHandler(u"ChartSliderPaint", &TFrameControlFloating::ChartSliderPaint);
    BindHandler(u"ChartSliderMouseDown", &TFrameControlFloating::ChartSliderMouseDown);
    BindHandler(u"ChartSliderMouseMove", &TFrameControlFloating::ChartSliderMouseMove);
    BindHandler(u"ChartSliderMouseUp", &TFrameControlFloating::ChartSliderMouseUp);
    LoadResource(u"Framecontrol");
    // The two drag-end handlers are assigned directly rather than bound by name, which is possible
    // only now that Chart and Tree exist.
    Chart->OnDragEnd = TNotifyEvent(this, &TFrameControlFloating::ChartDragEnd);
    Tree->OnDragEnd = TNotifyEvent(this, &TFrameControlFloating::TreeDragEnd);
    // Capturing this is sound because clickTimer_ is a member and cannot outlast the panel.
    clickTimer_.SetOnClick([this](MoClickTimer* timer) { ClickTimerOnClick(timer); });

    updating_ = false;
    contentEnabled_ = false;
    ContentLayout->SetEnabled(contentEnabled_);
    jumpSourceAnime_ = nullptr;
    jumpSourcePart_ = nullptr;
    Rebuild(nullptr);
    // Registration is the last step: from here the controller can call the panel through its host
    // slot, and those calls expect bound controls and initial state.
    hostRegistration_.Register(this);
}

// The body runs before the members are destroyed, so the rows, sets and cursor handles FormDestroy
// touches still exist. The FrameControlInternal part is already gone by then, so clean-up must not
// go through internal_.
TFrameControlFloating::~TFrameControlFloating() {
    // A plain delete skips the form's OnDestroy: nothing that points back
    // at the panel (shell view, player listeners, a drag) may outlive it.
    FormDestroy(this);
}

FrameControlInternal::FrameControlInternal(TComponent* owner) : TFrameControlFloating(owner) {
    // While the base constructor runs, internal_ is still null; code reached from there, such as
    // Rebuild, must not count on it.
    internal_ = this;
    chartPressHit_ = TMOItemFromPointResult();
    autoExpandActiveLines_ = true;
}

// Copies the colours by name into colors_, from the shell's table or, without a shell, from the
// default one. A later change in the table reaches the panel only when this runs again.
void TFrameControlFloating::readColors() {
    MoShellHost* shell = MoGetShellHost();
    auto color = [shell](const char16_t* name) {
        return shell ? shell->ColorTable(name) : MoDefaultColorTable(name);
    };
    Colors& c = colors_;
    c.ChartSliderText = color(u"ChartSliderText");
    c.ChartSliderLine = color(u"ChartSliderLine");
    c.ChartSliderThumb = color(u"ChartSliderThumb");
    c.ChartSliderThumbBorder = color(u"ChartSliderThumbBorder");
    c.ChartSliderBottomLine = color(u"ChartSliderBottomLine");
    c.TreeBack = color(u"TreeBack");
    c.ChartBack = color(u"ChartBack");
    c.ChartTimeLine = color(u"ChartTimeLine");
    c.ChartKeyDragOverlay = color(u"ChartKeyDragOverlay");
    c.ChartSelectedOverlay = color(u"ChartSelectedOverlay");
    c.ChartAttrSelectedOverlay = color(u"ChartAttrSelectedOverlay");
    c.TreeDragOverBorder = color(u"TreeDragOverBorder");
    c.TreeDragOverItem = color(u"TreeDragOverItem");
    c.ChartSliderRepeat = color(u"ChartSliderRepeat");
    c.ChartSliderRepeatBorder = color(u"ChartSliderRepeatBorder");
    c.ChartSliderLabel = color(u"ChartSliderLabel");
    c.ChartSliderOverlay = color(u"ChartSliderOverlay");
    c.ChartSliderLabelCurrent = color(u"ChartSliderLabelCurrent");
    c.ChartTimeLineSelectionAvailable = color(u"ChartTimeLineSelectionAvailable");
    c.ChartSliderThumbSelectionAvailable = color(u"ChartSliderThumbSelectionAvailable");
    c.ChartSliderThumbBorderSelectionAvailable = color(u"ChartSliderThumbBorderSelectionAvailable");
    c.ChartSliderStartEnd = color(u"ChartSliderStartEnd");
    c.ChartSelectedBase1 = color(u"ChartSelectedBase1");
    c.ChartSelectedBase2 = color(u"ChartSelectedBase2");
    c.TreeSelectedBorder = color(u"TreeSelectedBorder");
}

void TFrameControlFloating::FormCreate(TObject*) {
    FrameControlRow::InitChartResource();
    readColors();
    RebuildRows(false, false, false);
    for (TEdit* edit : {FrameTimeEdit, TotalFramesEdit, StartFrameEdit, EndFrameEdit, UnitTimeEdit}) {
        // Four digits allow frame entries up to 9999 and two digits allow unit times up to 99. The
        // digit filter keeps out signs and decimal points, but 0 and an empty field still get
        // through, so range checks belong to the handlers.
        edit->SetMaxLength(edit == UnitTimeEdit ? 2 : 4);
        edit->SetFilterChar(u"0123456789");
    }
    Text2->SetText(stringTableText(u"FrameControlStatus1"));
    Text_PartsCount->SetText(stringTableText(u"FrameControlStatus4"));
    StartFrameText->SetText(stringTableText(u"FrameControlStatus5"));
    // The list type is spelled out because panels and scroll bars have different pointer types,
    // from which no common element type would be deduced. Tree, Chart and ChartSlider must be
    // focusable for onFloatingChanged and isChartFocused to work.
    for (TControl* control : std::initializer_list<TControl*>{Tree, Chart, TreeHSB, TreeVSB, ChartHSB, ChartSlider})
        control->SetCanFocus(true);
    // Without a shell the handles keep their initial null. Cursor names count from 1 while the
    // array counts from 0, so index 0 holds CursorChartDrag1 and index 3 holds CursorChartDrag4.
    if (gGxGuiShell) {
        for (int i = 0; i < 4; ++i)
            chartDragCursors_[i] = gGxGuiShell->FindCursor(UnicodeString(u"CursorChartDrag") + IntToStr(i + 1));
        connectChildCursor_ = gGxGuiShell->FindCursor(u"FcCursorConnectChild");
        connectSiblingCursor_ = gGxGuiShell->FindCursor(u"FcCursorConnectSibling");
    }
    // The flag is needed beside the two frames because 0 to 0 is also a valid range, the first
    // frame alone.
    playAreaSet_ = false;
    playAreaStart_ = playAreaEnd_ = 0;
    currentLabel_ = nullptr;
    clickTimer_.SetTarget(nullptr);
    publishTestItems();
    // Paired with UnregisterFormView in FormDestroy, so the shell does not keep a pointer to a
    // destroyed panel.
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
}

// The destructor calls this even when the form's own event has already run it. The handles, rows
// and sets are therefore left null or empty for a second pass to find.
void TFrameControlFloating::FormDestroy(TObject*) {
    // A key drag must not outlive the rows it moves.
    if (keyDragActive_) MoDragCancel();
    if (gGxGuiShell) {
        gGxGuiShell->UnregisterFormView(this);
        // The cursors FindCursor made are ours to give back.
        for (CursorHandle* cursor : {&chartDragCursors_[0], &chartDragCursors_[1], &chartDragCursors_[2],
                                     &chartDragCursors_[3], &connectChildCursor_, &connectSiblingCursor_})
            gGxGuiShell->ReleaseCursor(std::exchange(*cursor, nullptr));
    }
    // Freeing the root frees the whole tree, since each row holds its children by value. The raw
    // row pointers cleared next dangle until then, so nothing that reads them may come in between.
    rootRow_.reset();
    displayedRows_.clear();
    activeRow_ = anchorRow_ = dropTargetRow_ = m_pChartAttrSelectingItem = nullptr;
    chartKeySelection_.clear();
    chartPendingKeys_.clear();
}

// A zero width or height means nothing was saved. With 640 x 300 saved, floating restores those
// bounds; with 0 x 0 saved, the form's present bounds become the saved ones, as they also do on
// docking.
void TFrameControlFloating::onFloatingChanged(bool floating) {
    MoRectOf<int>& saved = floatingBounds_;
    if (floating && saved.w != 0 && saved.h != 0)
        SetBounds(saved.x, saved.y, saved.w, saved.h);
    else
        saved = MoRectOf<int>(Left(), Top(), Width(), Height());
    // The minimum is applied after the save and is not written back: bounds saved 150 wide stay
    // 150 in floatingBounds_, while the form itself is widened to 200.
    if (Width() < 200) SetWidth(200);
    if (Height() < 200) SetHeight(200);
    if (Tree && Tree->Enabled()) SetFocused(Tree);
}

// Zero sizes make the next floating take the form's bounds at that moment instead of restoring
// older ones.
void TFrameControlFloating::ResetWindowSettings() { floatingBounds_ = MoRectOf<int>(0, 0, 0, 0); }

// The context holds pointers to the panel's live set of selected lines and to the options, not
// copies. It is meant for the paint at hand and must not be kept beyond the panel or gOptions.
FrameControlPaintContext TFrameControlFloating::paintContext() const {
    FrameControlPaintContext context;
    context.showAttrLines = showAttributeLines_;
    context.activeRow = activeRow_;
    context.attrLineMode = attrLineMode_;
    context.selectedAttrLines = &selectedAttrLines_;
    // The moving end of the line range doubles as the active line; it is invalid when there is
    // none.
    context.activeAttrKind = attrLineRangeEnd_;
    context.anime = anime_;
    context.sequence = gController.getSequence_();
    context.findAttributes = gOptions ? &gOptions->findAttributes : nullptr;
    return context;
}

// ---- the controller's view ----

void TFrameControlFloating::setContentUsable(bool usable) {
    contentEnabled_ = usable;
    ContentLayout->SetEnabled(usable);
}

void TFrameControlFloating::setControlEnabled(Control control, bool enabled) {
    // A value without a case, or a control that was never bound, leaves this null and the call
    // does nothing.
    TControl* target = nullptr;
    switch (control) {
    case Control::ToolBarLayout: target = ToolBarLayout; break;
    case Control::FrameTimeEdit: target = FrameTimeEdit; break;
    case Control::TotalFramesEdit: target = TotalFramesEdit; break;
    case Control::StartFrameEdit: target = StartFrameEdit; break;
    case Control::EndFrameEdit: target = EndFrameEdit; break;
    case Control::UnitTimeEdit: target = UnitTimeEdit; break;
    case Control::UnitTimeDropDown: target = UnitTimeDropDown; break;
    }
    if (target) target->SetEnabled(enabled);
}

void TFrameControlFloating::updatePart(MoPart* part) {
    FrameControlRow* row = FindPartRow(part);
    // Whatever FindPartRow gives for a null part, the second test keeps that null from being
    // dereferenced below.
    if (!row || !part) return;
    // SetTitle is called only for a changed name; the two flags are plain copies. No repaint is
    // requested here, so the caller follows up with one, for example through redrawPartTreeRow.
    if (row->m_Title != part->name) row->SetTitle(part->name);
    row->m_bVisible = part->show;
    row->m_bLocked = part->locked;
}

void TFrameControlFloating::repaintTree() { Tree->Repaint(); }

void TFrameControlFloating::repaintChart() { Chart->Repaint(); }

void TFrameControlFloating::repaintChartSlider() { ChartSlider->Repaint(); }

// A key selection on attribute lines belongs to a single row, so one part is enough to name it;
// null means no row is selecting.
MoPart* TFrameControlFloating::activeAttributeLinePart() const {
    return m_pChartAttrSelectingItem ? m_pChartAttrSelectingItem->m_pPart : nullptr;
}

void TFrameControlFloating::getSelectedPartKeys(MoFrameControlSelection::PartKeySet& out) const {
    out.clear();
    // Frames pass through unchanged, but a row without a part is skipped, so the result can be
    // smaller than the chart's own selection.
    for (const auto& [row, frame] : chartKeySelection_)
        if (row->m_pPart) out.insert({row->m_pPart, frame});
}

void TFrameControlFloating::getTreeParts(std::vector<MoPart*>& out) const {
    // Clearing first makes the result independent of what the caller's vector held, whether or not
    // GetTreeParts empties it.
    out.clear();
    GetTreeParts(out);
}

// A part that has no row counts as not selected.
bool TFrameControlFloating::isPartRowSelected(const MoPart* part) const {
    const FrameControlRow* row = FindPartRow(part);
    return row && row->m_bSelected;
}

void TFrameControlFloating::getDisplayedParts(std::vector<MoPart*>& out) const {
    out.clear();
    // Rows are not filtered here: a row without a part gives a null entry, and entry i always
    // belongs to displayed row i.
    for (const FrameControlRow* row : displayedRows_) out.push_back(row->m_pPart);
}

bool TFrameControlFloating::isChartFocused() const {
    // Focus on the time slider counts as chart focus. The null tests make the answer false while
    // the controls are not yet loaded.
    return (Chart && Chart->IsFocused()) || (ChartSlider && ChartSlider->IsFocused());
}

// ---- drags: the main window routes them to the control that takes them;
// without one (the panel alone) the form routes them itself ----

void TFrameControlFloating::DragEnter(const TDragObject& data, TPointF point) {
    // The window is looked up at each event rather than stored, and this tells it which form the
    // point belongs to. All four drag methods must choose the route by the same test, so that an
    // enter and its leave reach the same receiver.
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow) window->formDragEnter(this, data, point.X, point.Y);
    else TForm::DragEnter(data, point);
}

void TFrameControlFloating::DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) {
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow)
        window->formDragOver(this, data, point.X, point.Y, operation);
    else
        TForm::DragOver(data, point, operation);
}

void TFrameControlFloating::DragDrop(const TDragObject& data, TPointF point) {
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow) window->formDragDrop(this, data, point.X, point.Y);
    else TForm::DragDrop(data, point);
}

void TFrameControlFloating::DragLeave() {
    if (MoMainWindowHost* window = MoGetControllerHosts().mainWindow) window->formDragLeave(this);
    else TForm::DragLeave();
}
