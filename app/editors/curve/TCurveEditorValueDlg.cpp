/*
 * Lets the user edit the two handles of a curve as four numbers in a modal dialog. Execute is the
 * way in: it builds the dialog, stores the defaults, fills the fields, and reads them back only on
 * OK. The numbers live as text in between, written with two decimals and parsed without regard to
 * the locale. The signs of the two times are corrected while the user types and once more on
 * reading, so the result does not depend on the change handlers having run.
 */
#include "app/editors/curve/TCurveEditorValueDlg.h"

#include "app/foundation/MoStringTable.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

MO_DEFINE_CLASS(TCurveEditorValueDlg, MoDialog)

namespace {

// Fixed point with two decimals and a point, whatever the locale.
UnicodeString fixedText(float value) {
    // Ample room: the largest float takes 39 digits, a sign, the point and two decimals, 43
    // characters in all. 0.5 becomes "0.50".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 2);
    // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
    return UnicodeString::FromUtf8(std::string(buffer, result.ptr));
}

float fieldValue(const TEdit* edit) { return static_cast<float>(MoParseDecimalC(edit->Text())); }

}  // namespace

TCurveEditorValueDlg::TCurveEditorValueDlg(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"GroupBox1", GroupBox1);
    BindField(u"GroupBox2", GroupBox2);
    BindField(u"EditLeftX", EditLeftX);
    BindField(u"EditLeftY", EditLeftY);
    BindField(u"EditRightX", EditRightX);
    BindField(u"EditRightY", EditRightY);
    BindField(u"Button1", Button1);
    BindField(u"Button2", Button2);
    BindField(u"Button3", Button3);
    BindHandler(u"FormCreate", &TCurveEditorValueDlg::FormCreate);
    BindHandler(u"FormShow", &TCurveEditorValueDlg::FormShow);
    BindHandler(u"FormClose", &TCurveEditorValueDlg::FormClose);
    BindHandler(u"Button3Click", &TCurveEditorValueDlg::Button3Click);
    BindHandler(u"EditLeftXChange", &TCurveEditorValueDlg::EditLeftXChange);
    BindHandler(u"EditRightXChange", &TCurveEditorValueDlg::EditRightXChange);
    // Loaded last, when the field and handler names are bound; FormCreate and the change handlers
    // use those fields.
    LoadResource(u"CurveEditorValueDlg");
}

void TCurveEditorValueDlg::FormCreate(TObject*) {
    SetCaption(stringTableText(u"CurveEditorValueDlgCaption"));
    GroupBox1->SetText(stringTableText(u"CurveEditorValueDlgLeftHandle"));
    GroupBox2->SetText(stringTableText(u"CurveEditorValueDlgRightHandle"));
    MoLocalizeTexts(this, UnicodeString());
    MoArrangeDialogButtons(Button1, Button2, nullptr);
    // The start time is never negative, so its field takes no minus sign; the other three accept
    // one.
    EditLeftX->SetFilterChar(u"0123456789.");
    for (TEdit* edit : {EditLeftY, EditRightX, EditRightY}) edit->SetFilterChar(u"-0123456789.");
    EditLeftX->SetFocus();
}

void TCurveEditorValueDlg::setValues(float startTime, float startValue, float endTime, float endValue) {
    EditLeftX->SetText(fixedText(startTime));
    EditLeftY->SetText(fixedText(startValue));
    EditRightX->SetText(fixedText(endTime));
    EditRightY->SetText(fixedText(endValue));
}

void TCurveEditorValueDlg::readValues(float& startTime, float& startValue, float& endTime, float& endValue) const {
    startTime = fieldValue(EditLeftX);
    startValue = fieldValue(EditLeftY);
    endTime = fieldValue(EditRightX);
    endValue = fieldValue(EditRightY);
    // The sign is turned, not clamped: an end time of 2.5 is read as -2.5 and a start time of -1
    // as 1. Zero passes unchanged in both.
    if (endTime > 0) endTime = -endTime;
    if (startTime < 0) startTime = -startTime;
}

void TCurveEditorValueDlg::Button3Click(TObject*) { setValues(defaults[0], defaults[1], defaults[2], defaults[3]); }

void TCurveEditorValueDlg::EditLeftXChange(TObject*) {
    const float value = fieldValue(EditLeftX);
    // The filter keeps out a typed minus, but setValues can still bring in a negative number. The
    // new text is positive, so a change event raised by it stops at this test.
    if (value < 0) EditLeftX->SetText(MoFormatDecimalC(std::fabs(value)));
}

void TCurveEditorValueDlg::EditRightXChange(TObject*) {
    // Typing 5 gives "-5". An empty field, "0" and "0." all read as 0 and stay as they are, so 0.5
    // gets its minus only with the last digit. The text is negative afterwards, which ends the
    // repeated change event.
    if (fieldValue(EditRightX) > 0) EditRightX->SetText(u"-" + EditRightX->Text());
}

bool TCurveEditorValueDlg::Execute(TForm* owner, float& startTime, float& startValue, float& endTime, float& endValue,
                                   float defaultStartTime, float defaultStartValue, float defaultEndTime,
                                   float defaultEndValue) {
    // Owned here, so the dialog is freed on OK and on Cancel alike.
    std::unique_ptr<TCurveEditorValueDlg> dialog(new TCurveEditorValueDlg(owner));
    // Without an owner the dialog itself serves as the reference window.
    MoAdjustWindowPosAtMouseCursor(owner ? static_cast<TCommonCustomForm*>(owner) : dialog.get(), dialog.get());
    dialog->defaults[0] = defaultStartTime;
    dialog->defaults[1] = defaultStartValue;
    dialog->defaults[2] = defaultEndTime;
    dialog->defaults[3] = defaultEndValue;
    dialog->setValues(startTime, startValue, endTime, endValue);
    if (MoShowModal(dialog.get()) != mrOk) return false;
    dialog->readValues(startTime, startValue, endTime, endValue);
    return true;
}
