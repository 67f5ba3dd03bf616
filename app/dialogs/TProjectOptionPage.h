#pragma once
// What every page of the settings dialog is: a borderless form with a
// 32-pixel header over a base layout, which the dialog moves into its page
// area. The page keeps a pointer to the record it edits; InitPage loads it
// once, OnOK writes the controls into it, OnReset shows the defaults.

#include "app/dialogs/MoCheckListRow.h"
#include "app/foundation/MoScopedValue.h"
#include "platform/ui/Forms.h"

class TCheckBox;
class TLayout;
class TListBox;
class TListBoxItem;
class TText;
enum class TProjectOptionMode : int;

class TProjectOptionPageBase : public TForm {
    MO_DECLARE_CLASS(TProjectOptionPageBase)
public:
    explicit TProjectOptionPageBase(TComponent* owner);

    virtual void InitPage() = 0;
    virtual void OnOK() = 0;
    virtual void OnReset() = 0;
    // Called with no sender whenever the dialog resizes; pages without one
    // ignore it.
    virtual void OnPageResize(TObject* sender) {}

    // The owning dialog's mode; Project when the owner is no dialog.
    TProjectOptionMode dialogMode() const;

    TLayout* BaseLayout = nullptr;
    TText* HeaderText = nullptr;
    // Attached by the dialog; Help opens it for the shown page.
    UnicodeString helpKey;
};

