#pragma once
// The curve parameter dialog: the start handle's time and value offsets
// (from its key) and the end handle's (from the next key) as four fields,
// a reset to the caller's defaults, OK and Cancel. It knows nothing of keys;
// the caller converts, clamps and applies. Typed numbers read "." as the
// decimal point whatever the locale; a field without a number (or one out
// of range) reads 0.

#include "app/shell/MoDialog.h"

class TButton;
class TEdit;
class TGroupBox;
class TStyleBook;

class TCurveEditorValueDlg : public MoDialog {
    MO_DECLARE_CLASS(TCurveEditorValueDlg)
public:
    explicit TCurveEditorValueDlg(TComponent* owner);

    // Runs the dialog at the mouse; true with the four values edited on
    // OK (a start time made positive, an end time negative), false and the
    // values untouched otherwise.
    static bool Execute(TForm* owner, float& startTime, float& startValue, float& endTime, float& endValue,
                        float defaultStartTime, float defaultStartValue, float defaultEndTime,
                        float defaultEndValue);

    // The fields' values with the signs forced, as OK reads them.
    void readValues(float& startTime, float& startValue, float& endTime, float& endValue) const;
    void setValues(float startTime, float startValue, float endTime, float endValue);

    void FormCreate(TObject* Sender);
    void Button3Click(TObject* Sender);
    void EditLeftXChange(TObject* Sender);
    void EditRightXChange(TObject* Sender);

    TStyleBook* StyleBook1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TEdit* EditLeftX = nullptr;
    TEdit* EditLeftY = nullptr;
    TEdit* EditRightX = nullptr;
    TEdit* EditRightY = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    float defaults[4] = {1, 0, -1, 0};
};
