// The main window's ties to the desktop: tooltips placed over the tool-bar
// buttons, recent documents and the application's own menu commands.
#include "app/shell/GxImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
// Equal within a relative tolerance (single precision).
bool sameValue(float a, float b) {
    const float tolerance = std::max(std::fabs(a), std::fabs(b)) * 1.25e-6f;
    return std::fabs(a - b) <= (tolerance == 0 ? 6.25e-37f : tolerance);
}
}  // namespace

void GxImpl::InstallSpotlight() {
    // Nothing to install on this system; the moments it would run stay.
}

void GxGuiShell::UpdateOverlayLayout() {
    for (GxTooltip& tip : GxImpl::instance().tooltips) {
        TSpeedButton* button = tip.button.Get();
        TCommonCustomForm* registered = tip.form.Get();
        if (!button) {
            if (registered && tip.tag) MoRemoveToolTip(registered, tip.tag);
            tip.tag = 0;
            continue;
        }
        TCommonCustomForm* form = button->Root();
        if (form != registered) {
            if (registered && tip.tag) MoRemoveToolTip(registered, tip.tag);
            tip.tag = 0;
            tip.form = TComponentRef<TCommonCustomForm>(form);
        }
        const TRectF rect = button->UpdateRect();
        const bool visible = button->Visible() && !sameValue(rect.Left, rect.Right) && !sameValue(rect.Top, rect.Bottom);
        tip.position = button->LocalToAbsolute(TPointF(0, 0));
        if (tip.tag) MoRemoveToolTip(form, tip.tag);
        tip.tag = visible && form ? MoAddToolTipRect(form, rect, tip.text) : 0;
    }
}

void GxGuiShell::AddRecentDocument(const UnicodeString& path) {
    // The desktop's list comes with the next part of the shell.
    GxImpl::instance().InstallSpotlight();
}
