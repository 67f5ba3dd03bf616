/*
 * Binds the two controls shared by the derived pages and finds the dialog's mode through the
 * form's owner, falling back to Project when the owner is something else.
 */
#include "app/dialogs/TProjectOptionPage.h"

#include "app/dialogs/TProjectOption.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TProjectOptionPageBase, TForm)

TProjectOptionPageBase::TProjectOptionPageBase(TComponent* owner) : TForm(owner) {
    BindField(u"BaseLayout", BaseLayout);
    BindField(u"HeaderText", HeaderText);
}

TProjectOptionMode TProjectOptionPageBase::dialogMode() const {
    const auto* dialog = dynamic_cast<const TProjectOption*>(Owner());
    return dialog ? dialog->mode() : TProjectOptionMode::Project;
}
