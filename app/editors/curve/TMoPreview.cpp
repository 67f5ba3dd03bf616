/*
 * Registers a hidden form that adds a top and a bottom container and keeps gPreviewForm pointing
 * at the newest instance.
 */
#include "app/editors/curve/TMoPreview.h"

MO_DEFINE_CLASS(TMoPreview, MoStandInForm)

TMoPreview* gPreviewForm = nullptr;

TMoPreview::TMoPreview(TComponent* owner) : MoStandInForm(owner, u"MoPreview") {
    LayoutTop = AddToolBarContainer(u"LayoutTop", true);
    LayoutBottom = AddToolBarContainer(u"LayoutBottom", false);
    gPreviewForm = this;
}

TMoPreview::~TMoPreview() {
    if (gPreviewForm == this) gPreviewForm = nullptr;
}
