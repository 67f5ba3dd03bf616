#pragma once
// The protocol every dialog follows, whatever it asks (modal, or the few
// shown without modality): while shown it is one of the GUI shell's form
// views (the shell handles its middle button and wheel), the form's own key
// handling moves the focus by Tab and a Tab left over goes no further, and
// a dialog whose key handler ends it by Return and Escape hears them before
// a focused button or drop-down would press itself with them. All of it
// runs on the user-interface thread.

#include "platform/ui/Forms.h"

// Subclasses load their form resource. A dialog with show or close steps
// of its own binds its handlers, which call the ones below at the step
// where it joins or leaves the shell's views; a resource that names no
// show or close handler gets the ones below.
class MoDialog : public TForm {
    MO_DECLARE_CLASS(MoDialog)
public:
    // Who hears Return and Escape first while a button or drop-down has
    // the focus.
    enum class EndKeys {
        // The focused control: Return presses the focused button.
        control,
        // The dialog's key handler, which ends the dialog by them.
        dialog,
    };

    explicit MoDialog(TComponent* owner, EndKeys endKeys = EndKeys::control);

    // ---- form handlers
    // Joins the shell's form views.
    void FormShow(TObject* sender);
    // Leaves them.
    void FormClose(TObject* sender, TCloseAction& action);
    // The form's own handling first; a Tab left over goes no further.
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;

protected:
    // The same outside FormShow and FormClose, for a dialog that joins as
    // it is made or leaves as it hides.
    void JoinFormViews();
    void LeaveFormViews();

    void DoCreate() override;
};
