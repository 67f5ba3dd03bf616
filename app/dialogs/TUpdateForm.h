#pragma once
// Stand-in for the update window until the update check is built: a hidden
// form that repeats nothing. Shown only after a check that succeeded, which
// the least update check never reports.

#include "app/shell/MoStandInForm.h"

class TUpdateForm : public MoStandInForm {
    MO_DECLARE_CLASS(TUpdateForm)
public:
    // flag: as the update check passes it (false from the main window).
    TUpdateForm(TComponent* owner, bool flag);
};
