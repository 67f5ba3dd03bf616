#pragma once
// The label name dialog: asks for the name of a timeline label, new (mode
// 0) or the new name of one (mode 1). It changes nothing itself: it checks
// the name against the current animation's labels and returns it. OK is
// allowed only for a name of 1 to 32 characters, blanks at either end
// left out, that no label of the animation has. One dialog per program,
// gLabelInputDialog, made by the main window and reused.

#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

class TButton;
class TEdit;

class TCreateLabel : public MoDialog {
    MO_DECLARE_CLASS(TCreateLabel)
public:
    static constexpr int kMaxLength = 32;

    explicit TCreateLabel(TComponent* owner);
    ~TCreateLabel() override;

    // Modal at the mouse, starting with the text; true when closed with OK,
    // the name then in result.
    bool Open(UnicodeString* result, int mode, const UnicodeString& initial);

    // ---- handlers
    void FormCreate(TObject* sender);
    // The committed or set text: checked, and shown without its blanks.
    void Edit1Change(TObject* sender);
    // Each key and each edit of the text: checked as it stands (blanks may
    // be typed inside a name).
    void Edit1ChangeTracking(TObject* sender);
    void Edit1KeyUp(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void Edit1KeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void Button1Click(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);

    const UnicodeString& labelName() const { return labelName_; }
    int mode() const { return mode_; }

    // ---- form resource fields
    TButton* Button1 = nullptr;
    TEdit* Edit1 = nullptr;
    TButton* Button2 = nullptr;

private:
    // Trims (writing the trimmed text back with writeBack), cuts to 32
    // characters and allows OK for a free, non-empty name.
    void validate(bool writeBack);

    UnicodeString labelName_;
    int mode_ = 0;
    bool validating_ = false;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TCreateLabel> instance_;
};

// The dialog from its construction to its destruction, else null.
extern TCreateLabel* gLabelInputDialog;
