/*
 * Shows the eight corner offsets of a vertex-deformation value in number boxes and writes each
 * typed change straight back into that value. Open configures and fills the boxes;
 * OffsetEditChangeTracking then parses a box's text, stores it through offsetOf and commits, while
 * OffsetEditChange commits what is already stored. A box's tag is its index in boxes_ and links it
 * to its offset and to the next box for Return. filling_ separates texts written by the code from
 * typed ones. FormClose makes a last commit before it ends the run.
 */
#include "app/dialogs/keyeditors/TMoVertexAnimeEditor.h"

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoVertexAnime.h"
#include "app/project/MoProject.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoModelessToolWindow.h"
#include "app/widgets/MoNumberEdit.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>
#include <string>

MO_DEFINE_CLASS(TMoVertexAnimeEditor, MoDialog)

TMoVertexAnimeEditor* gVertexAnimeEditor = nullptr;

namespace {

int projectDecimals() {
    const MoProject* project = gController.getProject();
    return project ? project->settings_.useDecimalDigit : 2;
}

// An offset cut toward zero, written whole whatever its size (no int to
// overflow; the box then holds it to its range).
UnicodeString wholeText(float offset) { return UnicodeString(MoPrintfDecimal(std::trunc(double(offset)) + 0.0, 'f', 0)); }

}  // namespace

bool MoParseIntegerText(const UnicodeString& text, int& out) {
    if (text.IsEmpty()) return false;
    out = MoStringToInt(text);
    return true;
}

// Goes from text to float and back to text, so 1.239 with two decimals becomes 1.24. An empty text
// is not caught here; MoParseDecimalText does that before it calls this.
UnicodeString MoRoundDecimalText(const UnicodeString& text) {
    return MoFixedText(static_cast<float>(MoParseTypedDecimal(text)), projectDecimals());
}

bool MoParseDecimalText(const UnicodeString& text, float& out) {
    if (text.IsEmpty()) return false;
    // Parsing the rounded text again makes the stored number the one the box shows at the
    // project's precision, not the longer one typed.
    out = static_cast<float>(MoParseTypedDecimal(MoRoundDecimalText(text)));
    return true;
}

TMoVertexAnimeEditor::TMoVertexAnimeEditor(TComponent* owner) : MoDialog(owner) {
    BindField(u"LtVertexText", LtVertexText);
    BindField(u"RtVertexText", RtVertexText);
    BindField(u"LbVertexText", LbVertexText);
    BindField(u"RbVertexText", RbVertexText);
    BindField(u"num1X", num1X);
    BindField(u"num1Y", num1Y);
    BindField(u"num2X", num2X);
    BindField(u"num2Y", num2Y);
    BindField(u"num3X", num3X);
    BindField(u"num3Y", num3Y);
    BindField(u"num4X", num4X);
    BindField(u"num4Y", num4Y);
    BindField(u"ClearButton", ClearButton);
    BindHandler(u"FormShow", &TMoVertexAnimeEditor::FormShow);
    BindHandler(u"FormClose", &TMoVertexAnimeEditor::FormClose);
    BindHandler(u"FormKeyDown", &TMoVertexAnimeEditor::FormKeyDown);
    BindHandler(u"ClearButtonClick", &TMoVertexAnimeEditor::ClearButtonClick);
    LoadResource(u"MoVertexAnimeEditor");
    // Has to follow LoadResource, which puts the controls into the bound fields; before it the
    // array would be filled with null pointers.
    boxes_ = {num1X, num1Y, num2X, num2Y, num3X, num3Y, num4X, num4Y};
    instance_.Point(gVertexAnimeEditor, this);
    SetName(u"MoVertexAnimeEditor");
    Rebuild(gController.getProject());
}

TMoVertexAnimeEditor::~TMoVertexAnimeEditor() = default;

// Drops the value and the request of the last run, so CommitValue does nothing until the next
// Open. The captions are set again from the string table.
void TMoVertexAnimeEditor::Rebuild(MoProject* project) {
    project_ = project;
    value_ = nullptr;
    request_.reset();
    SetCaption(formatStringTableText(u"VertexAnimeEditorCaption"));
    LtVertexText->SetText(formatStringTableText(u"LeftTop"));
    RtVertexText->SetText(formatStringTableText(u"RightTop"));
    LbVertexText->SetText(formatStringTableText(u"LeftButtom"));
    RbVertexText->SetText(formatStringTableText(u"RightButtom"));
    ClearButton->SetText(formatStringTableText(u"ButtonReset"));
}

void TMoVertexAnimeEditor::Open(MoVertexAnime* value, const MoKeyEditRequest* request) {
    run_.end();
    MoPlaceToolWindowNearMouse(this);
    request_.reset();
    if (request) request_ = *request;
    value_ = value;
    const MoProject* project = gController.getProject();
    const int digits = projectDecimals();
    // Read once per Open and kept in decimal_, so that filling the boxes and parsing them follow
    // the same mode.
    decimal_ = project && project->settings_.vertexAnimeFloat;
    for (int i = 0; i < 8; ++i) {
        TEdit* box = boxes_[i];
        // The handlers are shared by all eight boxes and find the offset by this tag.
        box->SetTag(i);
        box->OnChange = TNotifyEvent(this, &TMoVertexAnimeEditor::OffsetEditChange);
        box->OnChangeTracking = TNotifyEvent(this, &TMoVertexAnimeEditor::OffsetEditChangeTracking);
        box->OnKeyDown = TKeyEvent(this, &TMoVertexAnimeEditor::FormKeyDown);
        MoResetTEditAsNumberInput(box);
        if (decimal_)
            MoSetTEditAsNumberInput(box, MoNumberEditInfo(true, -99999, 99999, 0, digits, 1), nullptr);
        else
            MoSetTEditAsNumberInput(box, MoNumberEditInfo(false, -99999, 99999, 0, 3, 1), nullptr);
    }
    if (!value_) return;
    // Without this flag the texts would come back through the change handlers as edits. In integer
    // mode an offset of 2.7 is shown as 2 and would then be stored as 2, although nobody typed
    // anything.
    MoScopedValue<bool> filling(&filling_, true);
    for (int i = 0; i < 8; ++i) {
        const float offset = offsetOf(i);
        boxes_[i]->SetText(decimal_ ? MoFixedText(offset, digits) : wholeText(offset));
    }
}

void TMoVertexAnimeEditor::Edit(MoVertexAnime& value, const MoKeyEditRequest& request) {
    Open(&value, &request);
    MoRunModalValueEditor(this, run_);
}

// Two boxes per corner: box 5 gives 5 / 2 = 2 and an odd remainder, so offsets[2].y. Needs a
// value_ and an index from 0 to 7, which the callers check or loop over.
float& TMoVertexAnimeEditor::offsetOf(int box) {
    MoVector2& corner = value_->offsets[static_cast<std::size_t>(box / 2)];
    return box % 2 == 0 ? corner.x : corner.y;
}

// Parses nothing: the number was already stored by OffsetEditChangeTracking.
void TMoVertexAnimeEditor::OffsetEditChange(TObject*) {
    if (filling_) return;
    CommitValue();
}

void TMoVertexAnimeEditor::OffsetEditChangeTracking(TObject* sender) {
    auto* box = dynamic_cast<TEdit*>(sender);
    if (filling_ || !box || !value_) return;
    const int index = static_cast<int>(box->Tag());
    if (index < 0 || index >= 8) return;
    if (decimal_) {
        // The parser leaves v alone for an empty text, so the 0 set here is what an emptied box
        // stores. The same holds for n in the integer branch.
        float v = 0;
        MoParseDecimalText(box->Text(), v);
        offsetOf(index) = v;
    } else {
        int n = 0;
        MoParseIntegerText(box->Text(), n);
        offsetOf(index) = static_cast<float>(n);
    }
    CommitValue();
}

void TMoVertexAnimeEditor::CommitValue() {
    if (!value_ || !gEditOperations) return;
    MoCommitModalValue(run_, request_, MoAttributeKind::VERT, *value_);
}

void TMoVertexAnimeEditor::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    num1X->SetFocus();
}

void TMoVertexAnimeEditor::FormClose(TObject* sender, TCloseAction& action) {
    // Moving the focus ends the editing of whichever box had it.
    num1X->SetFocus();
    // Two moves are needed: if num1X already had the focus, the first one changes nothing and only
    // this one takes the focus away from it.
    num1Y->SetFocus();
    // Comes after the focus moves, to include what they finish, and before run_.end(), so that it
    // still belongs to this run.
    CommitValue();
    run_.end();
    MoDialog::FormClose(sender, action);
}

// Return moves on to the next offset box, from the last to the first.
void TMoVertexAnimeEditor::FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
    if (key != vkReturn || !MoIsFormShownAsModal(this)) return;
    // Return is used up here even when the sender is not an offset box; in that case the focus
    // stays where it is.
    key = 0;
    keyChar = 0;
    auto* box = dynamic_cast<TEdit*>(sender);
    const int index = box ? static_cast<int>(box->Tag()) : -1;
    // The remainder closes the circle: from box 7 it goes to (7 + 1) % 8 = 0.
    if (index >= 0 && index < 8) boxes_[(index + 1) % 8]->SetFocus();
}

// Every offset is 0 afterwards, also one whose box showed 0 already (an
// integer box shows a fraction truncated).
void TMoVertexAnimeEditor::ClearButtonClick(TObject*) {
    if (!value_) return;
    {
        // Keeps the eight SetText calls from committing one by one; the single commit follows
        // below.
        MoScopedValue<bool> filling(&filling_, true);
        for (int i = 0; i < 8; ++i) {
            boxes_[i]->SetText(u"0");
            // Written directly, because the tracking handler, which otherwise stores the number,
            // returns early while filling_ is set.
            offsetOf(i) = 0;
        }
    }
    CommitValue();
}
