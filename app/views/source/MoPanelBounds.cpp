/*
 * Trades a form's rectangle with a saved one when docking changes; the minimum is applied after
 * saving, so the stored size can be smaller.
 */
#include "app/views/source/MoPanelBounds.h"

#include "platform/ui/Forms.h"

void MoKeepFloatingBounds(TCommonCustomForm* form, MoRectOf<int>& bounds, bool floating) {
    if (floating && bounds.w != 0 && bounds.h != 0)
        form->SetBounds(bounds.x, bounds.y, bounds.w, bounds.h);
    else
        bounds = MoRectOf<int>(form->Left(), form->Top(), form->Width(), form->Height());
    if (form->Width() < 200) form->SetWidth(200);
    if (form->Height() < 200) form->SetHeight(200);
}
