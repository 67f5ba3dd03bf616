#pragma once
// The weight editor window: the main window makes it with the other tool
// windows and nothing ever shows it (no menu item, key or command opens it;
// bone weights are painted in the manual weight window, TMoManualWeight).
// A hidden form named "MoWeightEditor" that sets its global.

#include "app/foundation/MoInstancePointer.h"
#include "platform/ui/Forms.h"

class TMoWeightEditor : public TForm {
    MO_DECLARE_CLASS(TMoWeightEditor)
public:
    explicit TMoWeightEditor(TComponent* owner);
    ~TMoWeightEditor() override;

private:
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TMoWeightEditor> instance_;
};

// The window from its construction to its destruction, else null.
extern TMoWeightEditor* gWeightEditor;
