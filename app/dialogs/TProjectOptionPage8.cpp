#include "app/dialogs/TProjectOptionPage8.h"

#include "app/dialogs/MoValueListPopup.h"
#include "app/model/MoProjectSettings.h"
#include "app/shell/MoFormTexts.h"
#include "platform/ui/ListBox.h"

MO_DEFINE_CLASS(TProjectOptionPage8, TProjectOptionPageBase)

TProjectOptionPage8::TProjectOptionPage8(TComponent* owner, MoProjectSettings* settings)
    : TProjectOptionPageBase(owner), settings_(settings) {
    BindField(u"PopupBox1", PopupBox1);
    BindField(u"PopupBox2", PopupBox2);
    LoadResource(u"ProjectOptionPage8");
}

void TProjectOptionPage8::InitPage() {
    MoLocalizeTexts(this, UnicodeString());
    LoadFromSettings(*settings_);
}

// A stored mode outside the lists (from a file) selects the first item; it
// is looked up among the listed values, never by a display name.
void TProjectOptionPage8::LoadFromSettings(const MoProjectSettings& record) {
    fillPopupBox(PopupBox1, std::vector<MoTexWrapMode>{MoTexWrapMode::clamp, MoTexWrapMode::repeat, MoTexWrapMode::mirror},
                 &wrapModes_);
    const int wrap = indexInValueList(wrapModes_, record.wrapMode);
    PopupBox1->SetItemIndex(wrap < 0 ? 0 : wrap);
    fillPopupBox(PopupBox2, std::vector<MoTexFilterMode>{MoTexFilterMode::nearest, MoTexFilterMode::linear},
                 &filterModes_);
    const int filter = indexInValueList(filterModes_, record.filterMode);
    PopupBox2->SetItemIndex(filter < 0 ? 0 : filter);
}

void TProjectOptionPage8::OnOK() {
    const int wrap = PopupBox1->ItemIndex();
    if (wrap >= 0 && wrap < static_cast<int>(wrapModes_.size())) settings_->wrapMode = wrapModes_[wrap];
    const int filter = PopupBox2->ItemIndex();
    if (filter >= 0 && filter < static_cast<int>(filterModes_.size())) settings_->filterMode = filterModes_[filter];
}

void TProjectOptionPage8::OnReset() { LoadFromSettings(MoProjectSettings()); }
