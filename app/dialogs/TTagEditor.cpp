/*
 * Runs a modal dialog on a private copy of a tag. Open copies the caller's tag into workTag_ and
 * fills the controls from it; the colour buttons, the colour picker and the name field then change
 * that copy, and the sample is repainted from it. The accept path checks the name, compares the
 * copy with the original and writes it back, while other ways out leave the original alone. The
 * shared colour picker calls into this dialog just while Open is running.
 */
#include "app/dialogs/TTagEditor.h"

#include "app/colorpicker/TMoColorPicker.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoStringTable.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TTagEditor, MoDialog)

TTagEditor* gTagEditor = nullptr;

// The constructor pairs entry k with button k + 1, so the order here is the order on screen. The
// entries are opaque, and Open compares them with a tag's colour as whole values, alpha included.
const std::array<TAlphaColor, 16> TTagEditor::kPalette = {
    0xFFD71F05, 0xFFFF8205, 0xFFFFD527, 0xFF5FD255, 0xFF11A457, 0xFF00D2F0, 0xFF336FDD, 0xFF6719D9,
    0xFFEFA59B, 0xFFFFCD9B, 0xFFFFEEA9, 0xFFBFEDBB, 0xFFA0DBBC, 0xFF99EDF9, 0xFFADC5F1, 0xFFC2A3F0,
};

namespace {

void warn(const char16_t* message) {
    MoShowMessageDirect_(message, MoMsgDlgType::Warning, MoMsgDlgBtn::OK, MoMsgDlgBtn::OK, {gMoNoArgsId});
}

}  // namespace

// Fields and handlers are bound by name before LoadResource; what follows it already uses the
// loaded controls.
TTagEditor::TTagEditor(TComponent* owner) : MoDialog(owner, EndKeys::dialog) {
    BindField(u"NameLayout", NameLayout);
    BindField(u"NameLabel", NameLabel);
    BindField(u"NameSample", NameSample);
    BindField(u"NameEdit", NameEdit);
    BindField(u"ColorGroupBox", ColorGroupBox);
    BindField(u"CustomColorButton", CustomColorButton);
    BindField(u"CustomColorLabel", CustomColorLabel);
    BindField(u"OkButton", OkButton);
    BindField(u"CancelButton", CancelButton);
    // The resource counts its buttons from 1: k = 0 binds ColorButton1, k = 15 binds
    // ColorButton16.
    for (std::size_t k = 0; k < colorButtons_.size(); ++k)
        BindField(UnicodeString(u"ColorButton") + Format(u"%d", {static_cast<int>(k + 1)}), colorButtons_[k]);
    BindHandler(u"FormCreate", &TTagEditor::FormCreate);
    BindHandler(u"FormShow", &TTagEditor::FormShow);
    BindHandler(u"FormClose", &TTagEditor::FormClose);
    BindHandler(u"FormKeyDown", &TTagEditor::FormKeyDown);
    BindHandler(u"ColorButtonKeyDown", &TTagEditor::ColorButtonKeyDown);
    BindHandler(u"CustomColorButtonClick", &TTagEditor::CustomColorButtonClick);
    BindHandler(u"NameEditChange", &TTagEditor::NameEditChange);
    BindHandler(u"OkButtonClick", &TTagEditor::OkButtonClick);
    LoadResource(u"TagEditor");
    instance_.Point(gTagEditor, this);
    MoLocalizeTexts(this, UnicodeString());
    // Taken after the texts are localized, so the caption Open falls back on is the translated
    // one.
    defaultCaption_ = Caption();
    for (std::size_t k = 0; k < colorButtons_.size(); ++k) {
        colorButtons_[k]->SetColor(kPalette[k]);
        colorButtons_[k]->OnClick = TNotifyEvent(this, &TTagEditor::ColorButtonClick);
        colorButtons_[k]->OnKeyDown = TKeyEvent(this, &TTagEditor::ColorButtonKeyDown);
    }
}

TTagEditor::~TTagEditor() = default;

void TTagEditor::FormCreate(TObject*) { MoArrangeDialogButtons(OkButton, CancelButton, nullptr); }

bool TTagEditor::Open(MoTag* tag, const UnicodeString& caption) {
    if (!tag) return false;
    // Only the pointer is kept, and OkButtonClick writes through it, so the tag must outlive the
    // modal run.
    targetTag_ = tag;
    SetCaption(caption.IsEmpty() ? defaultCaption_ : caption);
    workTag_ = *tag;
    NameEdit->SetMaxLength(MoTag::maxNameLength());
    NameEdit->SetText(workTag_.name);
    const TAlphaColor color = workTag_.color.toAlphaColor();
    bool inPalette = false;
    for (TAlphaColor entry : kPalette) inPalette = inPalette || entry == color;
    // A palette colour leaves the custom button grey; another one is shown on it. 0xFFD71F05 is
    // the first entry and gives 0xFF808080, while 0xFF123456 is in no entry and stays 0xFF123456.
    customColor_ = inPalette ? 0xFF808080 : color;
    CustomColorButton->SetColor(customColor_);
    NameEdit->SetStyleLookup(u"TagNameEditStyle");
    updateSampleColor_();
    MoAdjustWindowPosAtMouseCursor(Application ? Application->MainForm() : nullptr, this);
    if (gColorPicker) {
        gColorPicker->Init(false, false);
        gColorPicker->OnColorChange = [this](TObject*) { applyPickerColor_(); };
    }
    // Cleared before the modal run, since OkButtonClick alone sets it: cancelling then returns
    // false.
    result_ = false;
    MoShowModal(this);
    // The picker is shared, and the callback holds this dialog; left in place, a later colour
    // change made for someone else would alter workTag_.
    if (gColorPicker) gColorPicker->OnColorChange = nullptr;
    return result_;
}

void TTagEditor::updateSampleColor_() {
    NameSample->Fill()->SetColor(workTag_.color.toAlphaColor());
    NameEdit->SetFontColor(workTag_.textColor().toAlphaColor());
}

void TTagEditor::ColorButtonClick(TObject* sender) {
    auto* button = dynamic_cast<TColorButton*>(sender);
    if (!button) return;
    // The colour is read from the button itself, so one handler serves all sixteen. customColor_
    // is not touched and remains on offer.
    workTag_.color.fromARGB(button->Color());
    updateSampleColor_();
    NameEdit->SetFocus();
}

void TTagEditor::CustomColorButtonClick(TObject*) {
    if (!gColorPicker) return;
    // Starts from the last custom colour, not from the working one, which may be a palette colour
    // by now.
    gColorPicker->SetColor(TAlphaColorRec(customColor_));
    gColorPicker->Open(this, nullptr);
    applyPickerColor_();
    NameEdit->SetFocus();
}

void TTagEditor::applyPickerColor_() {
    if (!gColorPicker) return;
    // Forces the alpha to full: 0x80336FDD becomes 0xFF336FDD.
    const TAlphaColor opaque = gColorPicker->color.Color | 0xFF000000u;
    workTag_.color.fromARGB(opaque);
    customColor_ = opaque;
    CustomColorButton->SetColor(customColor_);
    updateSampleColor_();
}

void TTagEditor::NameEditChange(TObject*) { workTag_.name = NameEdit->Text(); }

// A refused name returns before anything is written, so the dialog stays open with the text as
// typed and the focus back in the field.
void TTagEditor::OkButtonClick(TObject*) {
    const UnicodeString name = NameEdit->Text();
    if (name.IsEmpty()) {
        warn(u"Message_WarningTagNameCannotBeEmpty");
        NameEdit->SetFocus();
        return;
    }
    // Pos counts from 1 and gives 0 when nothing is found, so a leading space is caught too.
    if (name == formatStringTableText(u"NoTags") || name.Pos(u" ") > 0 || name.Pos(u"\t") > 0) {
        warn(u"Message_WarningTagNameInvalid");
        NameEdit->SetFocus();
        return;
    }
    // The name the field holds, also when its change was not committed yet.
    workTag_.name = name;
    // Has to be compared before the write-back; afterwards the two tags would be equal. OK on an
    // unchanged tag still closes the dialog, but Open returns false.
    result_ = !(*targetTag_ == workTag_);
    *targetTag_ = workTag_;
    SetModalResult(mrOk);
}

void TTagEditor::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    // Accepting by key goes through OkButtonClick and so through the same name checks.
    MoCancelOrAcceptByKey(this, key, keyChar, [this] { OkButtonClick(this); });
}

void TTagEditor::ColorButtonKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    FormKeyDown(sender, key, keyChar, shift);
}

void TTagEditor::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    NameEdit->SetFocus();
}
