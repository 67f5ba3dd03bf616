/*
 * Shows the signal commands of the key at the current frame as list rows and turns the buttons,
 * boxes and double clicks into key edits. update() copies the key into signalValue and refills the
 * rows from it; row i stands for commands[i]. An edit handler alters signalValue, sets changed and
 * calls changeValue(), which sends the whole command list as one request. The updating flag marks
 * writes made by the window itself, so that the edit handlers ignore them. nextSelection carries
 * the row to select from a move to the next update().
 */
#include "app/editors/toolwindows/TMoSignalEditor.h"

#include "app/dialogs/MoSignalTexts.h"
#include "app/dialogs/TSignalEditDialog.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoSignal.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <memory>
#include <utility>

MO_DEFINE_CLASS(TMoSignalEditor, MoToolWindow)

TMoSignalEditor* gSignalEditor = nullptr;

namespace {

// Reads the global at each call, so the before-change registration gets null, not a stale pointer,
// once the window has left gSignalEditor.
MoToolWindow* signalWindow() { return gSignalEditor; }

}  // namespace

// Fields and handlers are bound by name before the resource is loaded, and rebuild() needs the
// loaded controls. The host registration comes last, so context calls through it reach a window
// whose controls, texts and placement are set.
TMoSignalEditor::TMoSignalEditor(TComponent* owner) : MoToolWindow(owner, u"ShowSignalEditor", Zoom::carried) {
    BindField(u"Background", Background);
    BindField(u"Layout1", Layout1);
    BindField(u"Layout2", Layout2);
    BindField(u"ButtonAddSignal", ButtonAddSignal);
    BindField(u"ButtonEditSignal", ButtonEditSignal);
    BindField(u"ButtonRemoveSignal", ButtonRemoveSignal);
    BindField(u"ButtonMoveUp", ButtonMoveUp);
    BindField(u"ButtonMoveDown", ButtonMoveDown);
    BindField(u"GroupBox1", GroupBox1);
    BindField(u"ListBoxSignal", ListBoxSignal);
    BindHandler(u"ButtonAddSignalClick", &TMoSignalEditor::ButtonAddSignalClick);
    BindHandler(u"ButtonEditSignalClick", &TMoSignalEditor::ButtonEditSignalClick);
    BindHandler(u"ButtonRemoveSignalClick", &TMoSignalEditor::ButtonRemoveSignalClick);
    BindHandler(u"ButtonMoveUpClick", &TMoSignalEditor::ButtonMoveUpClick);
    BindHandler(u"ButtonMoveDownClick", &TMoSignalEditor::ButtonMoveDownClick);
    BindHandler(u"ListBoxSignalChangeCheck", &TMoSignalEditor::ListBoxSignalChangeCheck);
    BindHandler(u"ListBoxSignalDblClick", &TMoSignalEditor::ListBoxSignalDblClick);
    BindHandler(u"ListBoxSignalMouseDown", &TMoSignalEditor::ListBoxSignalMouseDown);
    BindHandler(u"ListBoxSignalPainting", &TMoSignalEditor::ListBoxSignalPainting);
    LoadResource(u"SignalEditor");
    instance_.Point(gSignalEditor, this);
    rebuild();
    ResetWindowSettings();
    RegisterBeforeChange(&signalWindow);
    hostRegistration_.Register(this);
}

TMoSignalEditor::~TMoSignalEditor() = default;

void TMoSignalEditor::rebuild() {
    MoScopedValue<bool> guard(&updating, true);
    MoLocalizeTexts(this, UnicodeString());
}

// ---- the list

void TMoSignalEditor::update() {
    // Setting a row's check below can raise ListBoxSignalChangeCheck; without the flag that would
    // flip the command just read and commit it.
    MoScopedValue<bool> guard(&updating, true);
    signalValue.commands.clear();
    if (!project_ || !anime_ || !part_) {
        Background->SetEnabled(false);
    } else {
        Background->SetEnabled(!part_->locked);
        const MoPartAnime* partAnime = anime_->anime(part_);
        const MoAttribute* track = partAnime ? partAnime->getAttribute(MoAttributeKind::SIGN) : nullptr;
        // The value is read only if the track has a key at this frame. On a frame without one the
        // list stays empty, and a command added there starts a new list.
        if (track && track->findKeyframe(frame_)) track->value(frame_, &signalValue);
    }
    // Without a project the old rows stay in the disabled window while signalValue is already
    // empty; selectedRow() then answers -1 for them.
    if (!project_) return;

    const std::vector<MoSignalCommand>& commands = signalValue.commands;
    const int count = static_cast<int>(commands.size());
    ListBoxSignal->BeginUpdate();
    // With an unchanged count the rows are rewritten in place and not created anew, as after a
    // move, a toggle or an edit. Going from 3 commands to 4 clears the list and builds all four
    // rows.
    if (ListBoxSignal->Count() != count) {
        ListBoxSignal->Clear();
        for (const MoSignalCommand& command : commands) {
            ListBoxSignal->Items()->Add(SignalCommandToString(command, gSignal));
            TListBoxItem* row = ListBoxSignal->ListItems(ListBoxSignal->Count() - 1);
            row->SetIsChecked(command.active);
            row->SetStyleLookup(u"ListBoxSignalItemstyle");
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const MoSignalCommand& command = commands[static_cast<std::size_t>(i)];
            TListBoxItem* row = ListBoxSignal->ListItems(i);
            row->SetIsChecked(command.active);
            row->SetText(SignalCommandToString(command, gSignal));
        }
    }
    ListBoxSignal->EndUpdate();
    // A request from moveSelected() is used once and then reset, so later updates leave the
    // selection alone. A row past the end, as when the context changed to a shorter list, becomes
    // -1 and selects nothing.
    if (nextSelection >= 0) {
        if (nextSelection >= ListBoxSignal->Count()) nextSelection = -1;
        ListBoxSignal->SetItemIndex(nextSelection);
        nextSelection = -1;
    }
}

void TMoSignalEditor::changeValue() {
    if (!changed) return;
    // Cleared before the request goes out, so a changeValue() reached again through
    // OnBeforeChange() finds nothing to send.
    changed = false;
    if (!gEditOperations) return;
    MoKeyEditRequest request = MoValueKeyRequest(MoAttributeKind::SIGN, &signalValue);
    gEditOperations->applyKeyEditRequest(request, true);
}

// Checks the list box's index against the commands, not against the rows, so that callers can
// index signalValue.commands with any result but -1.
int TMoSignalEditor::selectedRow() const {
    const int i = ListBoxSignal->ItemIndex();
    return i >= 0 && i < static_cast<int>(signalValue.commands.size()) ? i : -1;
}

// The command is overwritten only on OK. A cancelled dialog leaves it untouched, and the callers
// then return without marking a change.
bool TMoSignalEditor::editCommand(MoSignalCommand& command) {
    std::unique_ptr<TSignalEditDialog> dialog(new TSignalEditDialog(this));
    dialog->SetCommand(command);
    if (MoShowModal(dialog.get()) != mrOk) return false;
    command = dialog->GetCommand();
    return true;
}

void TMoSignalEditor::ButtonAddSignalClick(TObject*) {
    if (updating) return;
    MoSignalCommand command;
    if (!editCommand(command)) return;
    signalValue.commands.push_back(std::move(command));
    changed = true;
    changeValue();
}

void TMoSignalEditor::ButtonEditSignalClick(TObject*) {
    if (updating) return;
    const int i = selectedRow();
    if (i < 0) return;
    // The dialog works on a copy, so the shown list keeps its command until OK.
    MoSignalCommand command = signalValue.commands[static_cast<std::size_t>(i)];
    if (!editCommand(command)) return;
    signalValue.commands[static_cast<std::size_t>(i)] = std::move(command);
    changed = true;
    changeValue();
}

void TMoSignalEditor::ButtonRemoveSignalClick(TObject*) {
    if (updating) return;
    const int i = selectedRow();
    if (i < 0) return;
    signalValue.commands.erase(signalValue.commands.begin() + i);
    changed = true;
    changeValue();
}

void TMoSignalEditor::moveSelected(int step) {
    if (updating) return;
    const int i = selectedRow();
    const int j = i + step;
    // i needs its own test: with nothing selected, i is -1 and a step of 1 gives j = 0, which is
    // in range. With three commands, row 2 moved down gives j = 3 and is refused.
    if (i < 0 || j < 0 || j >= static_cast<int>(signalValue.commands.size())) return;
    std::swap(signalValue.commands[static_cast<std::size_t>(i)], signalValue.commands[static_cast<std::size_t>(j)]);
    // Set before the commit, so that the update following it selects the command at its new row.
    nextSelection = j;
    changed = true;
    changeValue();
}

void TMoSignalEditor::ButtonMoveUpClick(TObject*) { moveSelected(-1); }

void TMoSignalEditor::ButtonMoveDownClick(TObject*) { moveSelected(1); }

// Flips the stored flag instead of reading the box, which relies on update() having made the two
// agree. It acts on the selected row, so the mouse press must have moved the selection first.
void TMoSignalEditor::ListBoxSignalChangeCheck(TObject*) {
    if (updating) return;
    const int i = selectedRow();
    if (i < 0) return;
    MoSignalCommand& command = signalValue.commands[static_cast<std::size_t>(i)];
    command.active = !command.active;
    changed = true;
    changeValue();
}

void TMoSignalEditor::ListBoxSignalDblClick(TObject* sender) { ButtonEditSignalClick(sender); }

void TMoSignalEditor::ListBoxSignalMouseDown(TObject*, TMouseButton button, TShiftState, float x, float y) {
    if (button != mbLeft) return;
    if (TListBoxItem* row = ListBoxSignal->ItemByPoint(x, y); row && !row->IsSelected())
        ListBoxSignal->SetItemIndex(row->ItemIndex());
}

void TMoSignalEditor::ListBoxSignalPainting(TObject*, TCanvas* canvas, const TRectF& rect) {
    canvas->Fill()->SetColor(0xFF202020);
    canvas->FillRect(rect, 1.0f);
}

// ---- placement

void TMoSignalEditor::ResetWindowSettings() {
    static const MoSignalEditorWindowSettings defaults;
    SetWindowSettings(&defaults);
}
