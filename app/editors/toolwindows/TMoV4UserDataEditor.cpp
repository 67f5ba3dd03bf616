/*
 * Edits the user data of the key at the current frame: an integer, a rectangle, a position and a
 * string, each switched by a check box. update() reads the key into value_ and fills the controls,
 * with updating_ set so that the handlers do not take this for input. Handlers write to value_ and
 * set valueChanged_, and changeValue() sends the whole value as one request. Check boxes commit at
 * once, number boxes and the memo when they are left, and OnBeforeChange() commits what still
 * waits before the context moves on.
 */
#include "app/editors/toolwindows/TMoV4UserDataEditor.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/widgets/MoNumberEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <string>

MO_DEFINE_CLASS(TMoV4UserDataEditor, MoToolWindow)

TMoV4UserDataEditor* gV4UserDataEditor = nullptr;

namespace {

// Opacity doubles as state: an input whose opacity is not 1.0 belongs to a part that is switched
// off. onKeyDown() and update() test for this, so the dimmed value must differ from 1.0.
constexpr float kDimmed = 0.5f;
constexpr TAlphaColor kLengthOver = 0xFFFF4040;
constexpr TAlphaColor kLengthFine = 0xFFFFFFFF;
// The name a check box wears while a click into one of its inputs checks it.
constexpr const char16_t* kDontFocus = u"DontFocus";

UnicodeString intText(int value) { return UnicodeString(std::to_string(value).c_str()); }

UnicodeString byteCountText(int bytes) {
    return formatStringTableText(u"UserDataEditorStringLengthLabel", {bytes, UnicodeString()});
}

// The memo's lines with a line feed between them, none after the last.
UnicodeString joinedLines(TMemo* memo) {
    UnicodeString text;
    TStrings* lines = memo->Lines();
    for (int i = 0; i < lines->Count(); ++i) {
        if (i > 0) text += u"\n";
        text += lines->Strings(i);
    }
    return text;
}

MoToolWindow* userDataWindow() { return gV4UserDataEditor; }

}  // namespace

TMoV4UserDataEditor::TMoV4UserDataEditor(TComponent* owner) : MoToolWindow(owner, u"ShowUserDataEditor") {
    BindField(u"EntireLayout", EntireLayout);
    BindField(u"SetLastValueButton", SetLastValueButton);
    BindField(u"IntegerCheckBox", IntegerCheckBox);
    BindField(u"IntegerLabel", IntegerLabel);
    BindField(u"IntegerNumberBox", IntegerNumberBox);
    BindField(u"RectCheckBox", RectCheckBox);
    BindField(u"RectLeftLabel", RectLeftLabel);
    BindField(u"RectTopLabel", RectTopLabel);
    BindField(u"RectRightLabel", RectRightLabel);
    BindField(u"RectBottomLabel", RectBottomLabel);
    BindField(u"RectLeftNumberBox", RectLeftNumberBox);
    BindField(u"RectTopNumberBox", RectTopNumberBox);
    BindField(u"RectRightNumberBox", RectRightNumberBox);
    BindField(u"RectBottomNumberBox", RectBottomNumberBox);
    BindField(u"PosCheckBox", PosCheckBox);
    BindField(u"PosXLabel", PosXLabel);
    BindField(u"PosYLabel", PosYLabel);
    BindField(u"PosXNumberBox", PosXNumberBox);
    BindField(u"PosYNumberBox", PosYNumberBox);
    BindField(u"StringCheckBox", StringCheckBox);
    BindField(u"StringMemoLayout", StringMemoLayout);
    BindField(u"StringMemo", StringMemo);
    BindField(u"StringLengthLabel", StringLengthLabel);
    BindField(u"StringLabel", StringLabel);
    BindHandler(u"FormCreate", &TMoV4UserDataEditor::FormCreate);
    BindHandler(u"FormKeyDown", &TMoV4UserDataEditor::FormKeyDown);
    BindHandler(u"SetLastValueButtonClick", &TMoV4UserDataEditor::SetLastValueButtonClick);
    instance_.Point(gV4UserDataEditor, this);
    LoadResource(u"MoV4UserDataEditor");
    SetName(u"MoV4UserDataEditor");
    rebuild();
    hostRegistration_.Register(this);
}

TMoV4UserDataEditor::~TMoV4UserDataEditor() = default;

std::array<TEdit*, 7> TMoV4UserDataEditor::numberBoxes() const {
    return {IntegerNumberBox, RectLeftNumberBox, RectTopNumberBox, RectRightNumberBox,
            RectBottomNumberBox, PosXNumberBox, PosYNumberBox};
}

// Ties each check box to its flag in MoUserData and to its inputs. The table is built from the
// control fields on each call, so it is of use only once they are bound. The first input of a part
// is the one that gets the focus when the part is checked.
std::vector<TMoV4UserDataEditor::Part> TMoV4UserDataEditor::parts() const {
    return {{IntegerCheckBox, &MoUserData::useInteger, {IntegerNumberBox}},
            {RectCheckBox, &MoUserData::useRect,
             {RectLeftNumberBox, RectTopNumberBox, RectRightNumberBox, RectBottomNumberBox}},
            {PosCheckBox, &MoUserData::usePoint, {PosXNumberBox, PosYNumberBox}},
            {StringCheckBox, &MoUserData::useString, {StringMemo}}};
}

// Points into value_ itself, so assigning a new value to value_ leaves the pointers usable. Null
// for a control that is not one of the seven number boxes.
int* TMoV4UserDataEditor::fieldOf(TObject* box) {
    if (box == IntegerNumberBox) return &value_.integer;
    if (box == RectLeftNumberBox) return &value_.rect.x;
    if (box == RectTopNumberBox) return &value_.rect.y;
    if (box == RectRightNumberBox) return &value_.rect.w;
    if (box == RectBottomNumberBox) return &value_.rect.h;
    if (box == PosXNumberBox) return &value_.point.x;
    if (box == PosYNumberBox) return &value_.point.y;
    return nullptr;
}

void TMoV4UserDataEditor::FormCreate(TObject*) {
    TakeMainStyleBook();
    // The inputs' own handlers first: the number inputs keep them and call
    // them after their own work.
    int next = 0;
    for (const Part& part : parts()) {
        part.checkBox->OnChange = TNotifyEvent(this, &TMoV4UserDataEditor::CheckBoxChange);
        for (TControl* input : part.inputs) {
            // One record per input in the order of parts(): 1 + 4 + 2 + 1 = 8. The events keep the
            // record's address, so the records must stay in place as long as the controls can
            // raise them.
            AttachInputAndCheckBox& record = attached_[static_cast<std::size_t>(next++)];
            record = {this, input, part.checkBox};
            input->OnClick = TNotifyEvent(&record, &AttachInputAndCheckBox::onClick);
            input->OnKeyDown = TKeyEvent(&record, &AttachInputAndCheckBox::onKeyDown);
        }
    }
    for (TEdit* box : numberBoxes()) {
        // Each typed digit is taken at once, so that a pending edit is
        // whole when the context changes under a focused box.
        box->OnChange = TNotifyEvent(this, &TMoV4UserDataEditor::NumberBoxChange);
        box->OnChangeTracking = TNotifyEvent(this, &TMoV4UserDataEditor::NumberBoxChange);
        box->OnExit = TNotifyEvent(this, &TMoV4UserDataEditor::NumberBoxExit);
        // Has to follow the assignments above, since it takes over the handlers already set. The
        // limits are those of a 32-bit int, the type of the fields the boxes write to.
        MoSetTEditAsNumberInput(box, MoNumberEditInfo(false, -2147483648.0, 2147483647.0, 0, 3, 1), nullptr);
    }
    StringMemo->OnChangeTracking = TNotifyEvent(this, &TMoV4UserDataEditor::StringMemoChangeTracking);
    StringMemo->OnExit = TNotifyEvent(this, &TMoV4UserDataEditor::StringMemoExit);
    RegisterBeforeChange(&userDataWindow);
}

void TMoV4UserDataEditor::rebuild() {
    MoScopedValue<bool> updating(&updating_, true);
    SetCaption(formatStringTableText(u"UserDataEditorCaption"));
    const std::pair<TTextControl*, const char16_t*> controls[] = {
        {SetLastValueButton, u"UserDataEditorSetLastValueButton"}, {IntegerCheckBox, u"ValueTypeNumeric"},
        {RectCheckBox, u"ValueTypeRectangle"}, {PosCheckBox, u"ValueTypePosition"},
        {StringCheckBox, u"ValueTypeString"}};
    for (const auto& [control, id] : controls) control->SetText(formatStringTableText(id));
    const std::pair<TText*, const char16_t*> labels[] = {
        {IntegerLabel, u"UserDataEditorIntegerLabel"}, {RectLeftLabel, u"UserDataEditorLeft"},
        {RectTopLabel, u"UserDataEditorTop"}, {RectRightLabel, u"UserDataEditorRight"},
        {RectBottomLabel, u"UserDataEditorBottom"}, {StringLabel, u"UserDataEditorStringLabel"}};
    for (const auto& [label, id] : labels) label->SetText(formatStringTableText(id));
    // Only a placeholder for the new text; update() puts in the real count.
    StringLengthLabel->SetText(byteCountText(0));
}

void TMoV4UserDataEditor::update() {
    MoScopedValue<bool> updating(&updating_, true);
    memoGuard_ = false;
    // Starts from the default value, so a missing context or a frame without a key shows that and
    // nothing left from the previous key.
    value_ = MoUserData();
    if (!project_ || !anime_ || !part_) {
        EntireLayout->SetEnabled(false);
    } else {
        EntireLayout->SetEnabled(!part_->locked);
        const MoPartAnime* partAnime = anime_->anime(part_);
        if (const MoKeyframe* key = partAnime ? partAnime->keyframe(MoAttributeKind::USER, frame_) : nullptr)
            if (key->value) value_ = key->value->get<MoUserData>();
    }
    for (TEdit* box : numberBoxes()) box->SetText(intText(*fieldOf(box)));
    StringMemo->SetSelLength(0);
    StringMemo->SetText(value_.string);
    // Counts UTF-8 bytes, not characters. A character of three bytes fits 85 times (255); the 86th
    // makes 258, which turns the label red if the project has strictVer4 set.
    const int bytes = static_cast<int>(value_.string.ToUtf8().size());
    StringLengthLabel->SetText(byteCountText(bytes));
    const bool over = project_ && project_->settings_.strictVer4 && bytes > 255;
    StringLengthLabel->SetColor(over ? kLengthOver : kLengthFine);
    // Checking a box raises CheckBoxChange(), which under updating_ only sets the opacity of the
    // inputs. The focus test below reads that opacity and so must come after; it takes the focus
    // from an input whose part is now off.
    for (const Part& part : parts()) part.checkBox->SetIsChecked(value_.*part.flag);
    if (TControl* focused = Focused(); focused && focused->Opacity() != 1.0f) SetFocused(nullptr);
}

void TMoV4UserDataEditor::CheckBoxChange(TObject* sender) {
    for (const Part& part : parts()) {
        if (part.checkBox != sender) continue;
        const bool on = part.checkBox->IsChecked();
        // Done before the updating_ test, because the dimming must follow the box when update()
        // sets it as well.
        for (TControl* input : part.inputs) input->SetOpacity(on ? 1.0f : kDimmed);
        if (updating_) return;
        // Only the flag changes. The part's numbers or text stay in value_ and are committed along
        // with it.
        value_.*part.flag = on;
        valueChanged_ = true;
        changeValue();
        // The focus moves only after the commit. A box named kDontFocus was checked by a click
        // into an input, and that input keeps the focus.
        if (on && part.checkBox->Name() != kDontFocus) part.inputs.front()->SetFocus();
        return;
    }
}

// Takes the number into value_ without committing. Typing 12 stores 1, then 12, and leaving the
// box sends one request.
void TMoV4UserDataEditor::NumberBoxChange(TObject* sender) {
    if (updating_) return;
    auto* box = dynamic_cast<TEdit*>(sender);
    int* field = fieldOf(sender);
    if (!box || !field) return;
    *field = MoStringToInt(box->Text());
    valueChanged_ = true;
}

void TMoV4UserDataEditor::NumberBoxExit(TObject*) { changeValue(); }

// Notes that the text changed but leaves value_.string alone; StringMemoExit() collects the text.
// Text set by update() is not counted as an edit.
void TMoV4UserDataEditor::StringMemoChangeTracking(TObject*) {
    if (memoGuard_) return;
    MoScopedValue<bool> guard(&memoGuard_, true);
    if (!updating_) valueChanged_ = true;
}

void TMoV4UserDataEditor::StringMemoExit(TObject*) {
    // Collected on every exit, but changeValue() sends it only if an edit is pending.
    value_.string = joinedLines(StringMemo);
    changeValue();
}

void TMoV4UserDataEditor::AttachInputAndCheckBox::onClick(TObject*) {
    input->SetOpacity(1.0f);
    // The name is read by CheckBoxChange(), which runs while SetIsChecked() does, so it must be
    // set before and cleared after. Without it, a click into RectBottomNumberBox of an unchecked
    // rectangle would send the focus to RectLeftNumberBox, the first input of the part.
    checkBox->SetName(kDontFocus);
    checkBox->SetIsChecked(true);
    checkBox->SetName(UnicodeString());
}

void TMoV4UserDataEditor::AttachInputAndCheckBox::onKeyDown(TObject* sender, Word& key, char16_t& keyChar,
                                                            TShiftState shift) {
    // Characters from the space (32) up count as typing; Enter (13) does not. Arrow keys are
    // tested separately, as they need not bring a character.
    const bool typed = keyChar >= 32 && key != vkTab && key != vkEscape && key != vkControl && key != vkShift;
    const bool arrow = key == vkLeft || key == vkRight || key == vkUp || key == vkDown;
    if ((typed || arrow) && input->Opacity() != 1.0f) checkBox->SetIsChecked(true);
    // The memo keeps its keys, so Enter does not leave it. The number boxes pass theirs on to the
    // window, where Enter moves to the next control.
    if (!dynamic_cast<TMemo*>(input)) window->FormKeyDown(sender, key, keyChar, shift);
}

void TMoV4UserDataEditor::changeValue() {
    if (!valueChanged_) return;
    // Cleared before the request, so a call that comes back here during the edit does not send the
    // value twice.
    valueChanged_ = false;
    if (!gEditOperations) return;
    // A copy: the view update after the edit reads the key into value_.
    const MoUserData committed = value_;
    gEditOperations->applyKeyEditRequest(MoValueKeyRequest(MoAttributeKind::USER, &committed), true);
    // Set on a commit only, so moving to another key does not change what SetLastValueButton will
    // apply.
    lastValue_ = committed;
}

// Replaces the whole value, flags included. After committing the integer 7 at frame 10, a click at
// frame 20 gives the key there the same 7 and the same checked parts.
void TMoV4UserDataEditor::SetLastValueButtonClick(TObject*) {
    value_ = lastValue_;
    valueChanged_ = true;
    changeValue();
}

void TMoV4UserDataEditor::OnBeforeChange() {
    // A focused memo may hold text that is not yet in value_; number boxes store theirs while
    // typing. If this call commits, the one below finds nothing pending.
    if (StringMemo->IsFocused()) StringMemoExit(StringMemo);
    changeValue();
}

void TMoV4UserDataEditor::ResetWindowSettings() {
    const MoUserDataEditorWindowSettings defaults;
    SetWindowSettings(&defaults);
}

// Enter moves on as Tab does.
void TMoV4UserDataEditor::FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    if (key != vkReturn) return MoModelessToolWindow::FormKeyDown(sender, key, keyChar, shift);
    SelectNext(true);
    // Zeroing both marks the keystroke as used, so Enter has no further effect on the control.
    key = 0;
    keyChar = 0;
}
