/*
 * Edits the compatibility target of a project: the player, strict Ver.4 mode, features and
 * attributes, along with alpha, image size and signal options. Changes to the target go through
 * afterTargetChange, which stores them in the record at once and then refreshes the dependent
 * pages; the other options wait for OnOK. Handlers also run when code changes a control, so
 * loading_ makes them return early during bulk updates, while initializing_ lets them run without
 * most of their messages. Row vectors are indexed by attribute kind, and playerKeys_ and
 * signalNames_ by list index.
 */
#include "app/dialogs/TProjectOptionPage4.h"

#include "app/dialogs/TProjectOptionPage5.h"
#include "app/dialogs/TProjectOptionPage6.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoPlayerSettings.h"
#include "app/model/MoProjectSettings.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/serialization/MoEnumNames.h"
#include "app/shell/MoFormTexts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

MO_DEFINE_CLASS(TProjectOptionPage4, TProjectOptionPageBase)

namespace {

// The int is a row index, which doubles as the numeric value of the attribute kind.
bool hasKind(const std::vector<MoAttributeKind>& kinds, int kind) {
    return std::find(kinds.begin(), kinds.end(), static_cast<MoAttributeKind>(kind)) != kinds.end();
}

// The kinds that Ver.4 compatible mode does not allow.
class NonVer4AttributeFilter : public MoAttributeTraitsFilter {
public:
    bool operator()(const MoAttributeTraits& traits) const override { return !traits.availableInStrictVer4; }
};

std::vector<MoAttributeKind> nonVer4Kinds() {
    std::vector<MoAttributeKind> kinds;
    const NonVer4AttributeFilter filter;
    // The table calls the filter with traits and collects the matching kinds, here those not
    // available in strict Ver.4. Callers use each kind's number as a row index and check it
    // against the row count.
    MoAttributeTraitsTable::enumerate(&kinds, &filter);
    return kinds;
}

// One per process, kept for the life of the program.
TBitmap* warningIcon() {
    static std::unique_ptr<TBitmap> icon(MoLoadBitmapResource(u"console_icon_warning_32x32"));
    return icon.get();
}

// Touches just the given word, so feature words this page does not know survive a save. Inserting
// a word already in the set, or erasing an absent one, changes nothing.
void setFeature(std::set<UnicodeString>& features, const UnicodeString& word, bool on) {
    if (on)
        features.insert(word);
    else
        features.erase(word);
}

}  // namespace

TProjectOptionPage4::TProjectOptionPage4(TComponent* owner, MoProjectSettings* settings)
    : TProjectOptionPageBase(owner), settings_(settings) {
    // Help and file opening go through these two callables, so the click handlers do not call the
    // shell functions directly.
    openHelp = [](const UnicodeString& key) { showHelpPage(key); };
    openFile = [](const UnicodeString& path) { MoOpenURL(path, true); };
    BindField(u"Layout1", Layout1);
    BindField(u"AttributeExpander", AttributeExpander);
    BindField(u"PlayerPopupBox", PlayerPopupBox);
    BindField(u"customFileOpenButton", customFileOpenButton);
    BindField(u"ButtonUpdate", ButtonUpdate);
    BindField(u"AttributeListBox", AttributeListBox);
    BindField(u"CB_EnableEffectFeature", CB_EnableEffectFeature);
    BindField(u"CB_EnableMaskFeature", CB_EnableMaskFeature);
    BindField(u"CB_EnableBoneMeshFeature", CB_EnableBoneMeshFeature);
    BindField(u"CB_convertImageToPMA", CB_convertImageToPMA);
    BindField(u"CB_blendImageAsPMA", CB_blendImageAsPMA);
    BindField(u"CB_unpremultiplyAlpha", CB_unpremultiplyAlpha);
    BindField(u"Btn_setPMAforVer5", Btn_setPMAforVer5);
    BindField(u"CB_VertexFloat", CB_VertexFloat);
    BindField(u"CB_AllowNPOT", CB_AllowNPOT);
    BindField(u"ImageWidthMaxPopupBox", ImageWidthMaxPopupBox);
    BindField(u"ImageHeightMaxPopupBox", ImageHeightMaxPopupBox);
    BindField(u"Edit_InstanceStackMax", Edit_InstanceStackMax);
    BindField(u"SignalPopupBox", SignalPopupBox);
    BindField(u"SignalEditButton", SignalEditButton);
    BindField(u"CB_StrictV4", CB_StrictV4);
    BindField(u"CB_DontUseMatrixForTransform", CB_DontUseMatrixForTransform);
    BindField(u"CB_RootPartFunctionVerMO4", CB_RootPartFunctionVerMO4);
    BindField(u"CB_RestrictXYAsInteger", CB_RestrictXYAsInteger);
    BindField(u"CB_UseCurveResultAsBlendRatioForColorBlend", CB_UseCurveResultAsBlendRatioForColorBlend);
    BindField(u"CB_UseCurveResultAsBlendRatioForVertexOffset", CB_UseCurveResultAsBlendRatioForVertexOffset);
    BindHandler(u"PlayerPopupBoxChange", &TProjectOptionPage4::PlayerPopupBoxChange);
    BindHandler(u"customFileOpenButtonClick", &TProjectOptionPage4::customFileOpenButtonClick);
    BindHandler(u"ButtonUpdateClick", &TProjectOptionPage4::ButtonUpdateClick);
    BindHandler(u"Label_HelpClick", &TProjectOptionPage4::Label_HelpClick);
    BindHandler(u"CB_EnableEffectFeatureChange", &TProjectOptionPage4::CB_EnableEffectFeatureChange);
    BindHandler(u"CB_EnableMaskFeatureChange", &TProjectOptionPage4::CB_EnableMaskFeatureChange);
    BindHandler(u"CB_EnableBoneMeshFeatureChange", &TProjectOptionPage4::CB_EnableBoneMeshFeatureChange);
    BindHandler(u"CB_StrictV4Change", &TProjectOptionPage4::CB_StrictV4Change);
    BindHandler(u"AttributeListBoxEnter", &TProjectOptionPage4::AttributeListBoxEnter);
    BindHandler(u"Btn_setPMAforVer5Click", &TProjectOptionPage4::Btn_setPMAforVer5Click);
    BindHandler(u"FormResize", &TProjectOptionPage4::FormResize);
    BindHandler(u"SignalEditButtonClick", &TProjectOptionPage4::SignalEditButtonClick);
    BindHandler(u"SignalPopupBoxChange", &TProjectOptionPage4::SignalPopupBoxChange);
    LoadResource(u"ProjectOptionPage4");
    // The result is dropped on purpose: the call fills the static cache, so that building the rows
    // later only fetches the pointer.
    warningIcon();
}

// ---- loading

void TProjectOptionPage4::InitPage() {
    // Stays set until both handlers below have run, which keeps them from showing the warnings
    // meant for a user's own change.
    initializing_ = true;
    {
        // The inner block ends this hold before the handlers are called. With loading_ still set
        // both would return at once, and the enabled states that depend on the strict box and the
        // player would not be set up.
        MoScopedValue<bool> hold(&loading_, true);
        MoLocalizeTexts(this, UnicodeString());
        AttributeListBox->SetAutoHide(false);
        LoadFromSettings(*settings_);
    }
    CB_StrictV4Change(nullptr);
    PlayerPopupBoxChange(nullptr);
    initializing_ = false;
}

// Rebuilds the lists and rows from nothing and then sets the controls from the record. It also
// serves OnReset with a default record and ButtonUpdateClick after a profile reload, so it must
// cope with controls that are already filled.
void TProjectOptionPage4::LoadFromSettings(const MoProjectSettings& record) {
    // Filling the controls must not count as editing: without the hold, handlers could store
    // half-loaded controls into the record.
    MoScopedValue<bool> hold(&loading_, true);
    loaded_ = false;
    MoPlayerSettings basic;
    getPlayerSettings(u"any", CB_StrictV4->IsChecked(), basic);

    playerKeys_.clear();
    signalNames_.clear();
    // The row pointers are dropped before the list box is cleared below, so a handler running in
    // between finds rowItems_ empty and not pointers to removed items.
    rowItems_.clear();
    rowCheckBoxes_.clear();
    rowWarnings_.clear();
    PlayerPopupBox->Items()->Clear();
    SignalPopupBox->Items()->Clear();
    ImageWidthMaxPopupBox->Items()->Clear();
    ImageHeightMaxPopupBox->Items()->Clear();
    AttributeListBox->Clear();
    // The custom choice is held apart from the row boxes, because these show another attribute
    // list while a different player is selected.
    customAttributes_ = record.availableAttributes;

    // playerKeys_ and the popup entries are filled in step, so an entry's index finds its key.
    // With two official profiles and one other, any is 0, the official ones are 1 and 2, the other
    // is 3 and custom is 4.
    playerKeys_.push_back(u"any");
    PlayerPopupBox->Items()->Add(formatStringTableText(u"PlatformAny"));
    for (bool official : {true, false})
        for (const MoPlayerSettings& profile : MoPlayerSettings::list()) {
            // The first pass takes the profiles tagged official, the second the rest, each keeping
            // the order of the profile list.
            if ((profile.tags.count(u"official") > 0) != official) continue;
            playerKeys_.push_back(profile.id);
            PlayerPopupBox->Items()->Add(profile.caption);
        }
    playerKeys_.push_back(u"custom");
    PlayerPopupBox->Items()->Add(formatStringTableText(u"PlatformCustom"));
    const auto found = std::find(playerKeys_.begin(), playerKeys_.end(), record.player);
    // A player id that is no longer in the list falls back to index 0, the any entry.
    PlayerPopupBox->SetItemIndex(found == playerKeys_.end() ? 0 : static_cast<int>(found - playerKeys_.begin()));
    const UnicodeString key = selectedKey();
    const MoPlayerSettings* profile = MoPlayerSettings::get(key);

    buildAttributeRows(key, profile, basic);
    fillSignalList(record);

    // Only these two sizes can be chosen; the setters and getters further down rely on 4096 being
    // index 0 and 8192 index 1.
    for (TPopupBox* box : {ImageWidthMaxPopupBox, ImageHeightMaxPopupBox}) {
        box->Items()->Add(u"4096");
        box->Items()->Add(u"8192");
    }
    Edit_InstanceStackMax->SetFilterChar(u"0123456789");
    // Four digits allow at most 9999, the upper bound OnOK clamps to. The filter cannot rule out
    // 0, so the lower bound is left to OnOK.
    Edit_InstanceStackMax->SetMaxLength(4);
    Edit_InstanceStackMax->SetText(IntToStr(record.instanceStackMax));

    CB_EnableEffectFeature->SetIsChecked(record.availableFeatures.count(u"effect") > 0);
    CB_EnableMaskFeature->SetIsChecked(record.availableFeatures.count(u"mask") > 0);
    CB_EnableBoneMeshFeature->SetIsChecked(record.availableFeatures.count(u"bone") > 0);
    CB_StrictV4->SetIsChecked(record.strictVer4);
    CB_DontUseMatrixForTransform->SetIsChecked(record.dontUseMatrixForTransform);
    CB_RootPartFunctionVerMO4->SetIsChecked(record.rootPartFunctionAsVer4);
    CB_UseCurveResultAsBlendRatioForColorBlend->SetIsChecked(record.interpolateColorBlendAsVer4);
    CB_UseCurveResultAsBlendRatioForVertexOffset->SetIsChecked(record.interpolateVertexOffsetAsVer4);
    CB_RestrictXYAsInteger->SetIsChecked(record.restrictXYAsInteger);

    CB_convertImageToPMA->SetIsChecked(record.convertImageToPMA);
    CB_blendImageAsPMA->SetIsChecked(record.blendImageAsPMA);
    CB_unpremultiplyAlpha->SetIsChecked(record.unpremultiplyAlpha);
    // Without a profile the alpha options are free to edit. A profile can lock them, in which case
    // PlayerPopupBoxChange also puts the profile's values into the boxes.
    enablePMASettings(!profile || profile->enablePMASettings);

    CB_VertexFloat->SetIsChecked(record.vertexAnimeFloat);
    CB_AllowNPOT->SetIsChecked(record.allowNPOT);
    SetImageMaxWidth(record.maxLoadableImageWidth);
    SetImageMaxHeight(record.maxLoadableImageHeight);
    SetImageMaxFileSize(record.maxLoadableImageFileSize);

    UpdateOthersPage();
    // Set last, so that AttributeListBoxEnter ignores focus changes while the rows are being
    // rebuilt.
    loaded_ = true;
}

void TProjectOptionPage4::buildAttributeRows(const UnicodeString& key, const MoPlayerSettings* profile,
                                             const MoPlayerSettings& basic) {
    // One row is added per kind in numeric order, and item, box and icon are pushed together. That
    // keeps the three vectors parallel, with the kind's number as the common index.
    for (int kind = 0; kind < kAttributeRows; ++kind) {
        const MoCheckListRow row = MoAddCheckListRow(AttributeListBox, enumDisplayName(static_cast<MoAttributeKind>(kind)),
                                                     TNotifyEvent(this, &TProjectOptionPage4::AttrCheckBoxChange));
        row.item->Font()->SetSize(11);
        // The row item owns the icon, so the icon goes away with its row when the list is cleared.
        auto* icon = new TImage(row.item);
        icon->SetParent(row.item);
        icon->SetAlign(TAlignLayout::Right);
        icon->SetSize(16, 16);
        icon->Margins()->SetLeft(1);
        icon->SetWrapMode(TImageWrapMode::Fit);
        if (TBitmap* bitmap = warningIcon()) icon->SetBitmap(bitmap);
        icon->SetCursor(crHandPoint);
        icon->OnClick = TNotifyEvent(this, &TProjectOptionPage4::WarningIconClick);
        // The icon marks a kind missing from the basic attribute list. This is decided when the
        // row is built, and attributeWarned later reads the icon's visibility as the answer.
        icon->SetVisible(!hasKind(basic.attributes, kind));
        rowItems_.push_back(row.item);
        rowCheckBoxes_.push_back(row.box);
        rowWarnings_.push_back(icon);

        // The custom list comes first, then the profile's list, and the basic list serves when
        // there is no profile.
        const std::vector<MoAttributeKind>* list = nullptr;
        if (key == u"custom")
            list = &customAttributes_;
        else if (profile)
            list = &profile->attributes;
        else
            list = &basic.attributes;
        // An empty list leaves each box in the state it was created with.
        if (!list->empty()) row.box->SetIsChecked(hasKind(*list, kind));
    }
    const bool custom = key == u"custom";
    // The ticks can be edited for the custom player only; for the others the rows just display
    // what the player supports.
    for (TListBoxItem* item : rowItems_) item->SetEnabled(custom);
}

void TProjectOptionPage4::fillSignalList(const MoProjectSettings& record) {
    // Index 0 is a heading text that stands for no signal, so real names start at 1.
    signalNames_.push_back(formatStringTableText(u"ProjectOptionTreeHeader2"));
    const UnicodeString folder = MoPath::combine(getProductDataFolder(false), u"plugins/signal_settings");
    UnicodeStringDynArray files = MoPath::listFiles(folder, u"*." + gMoFileExtSignalSettings, false, false);
    // Sorting makes the order independent of how the folder is listed. Files b and a become a at
    // index 1 and b at index 2.
    std::sort(files.begin(), files.end());
    int selected = 0;
    for (const UnicodeString& file : files) {
        signalNames_.push_back(MoPath::getFilenameWithoutExtension(file));
        // The name has just been pushed, so its index is the size minus one. If the record's
        // signal has no file, selected stays 0 and the next OnOK stores an empty name.
        if (signalNames_.back() == record.signal) selected = static_cast<int>(signalNames_.size()) - 1;
    }
    for (const UnicodeString& name : signalNames_) SignalPopupBox->Items()->Add(name);
    SignalPopupBox->SetItemIndex(selected);
}

// ---- storing

UnicodeString TProjectOptionPage4::selectedKey() const {
    const int index = PlayerPopupBox->ItemIndex();
    return index >= 0 && index < static_cast<int>(playerKeys_.size()) ? playerKeys_[index] : UnicodeString(u"any");
}

void TProjectOptionPage4::SaveTargetToSettings(MoProjectSettings& record) const {
    // No rows means the page has not been loaded, or is being rebuilt; storing now would overwrite
    // the record with controls that do not hold its values yet.
    if (rowItems_.empty()) return;
    record.strictVer4 = CB_StrictV4->IsChecked();
    record.player = selectedKey();
    setFeature(record.availableFeatures, u"effect", CB_EnableEffectFeature->IsChecked());
    setFeature(record.availableFeatures, u"mask", CB_EnableMaskFeature->IsChecked());
    // One box governs two words: ticked, both bone and mesh are inserted, and unticked, both are
    // erased. Loading looks at bone alone.
    setFeature(record.availableFeatures, u"bone", CB_EnableBoneMeshFeature->IsChecked());
    setFeature(record.availableFeatures, u"mesh", CB_EnableBoneMeshFeature->IsChecked());
    // Stored whichever player is selected, so a custom choice is not lost when the project is
    // saved with another player.
    record.availableAttributes = customAttributes_;
}

UnicodeString TProjectOptionPage4::chosenSignal() const {
    const int index = SignalPopupBox->ItemIndex();
    // Index 0 is the heading and -1 means no selection; both give an empty name, as does an index
    // past the end.
    return index <= 0 || index >= static_cast<int>(signalNames_.size()) ? UnicodeString() : signalNames_[index];
}

void TProjectOptionPage4::OnOK() {
    settings_->dontUseMatrixForTransform = CB_DontUseMatrixForTransform->IsChecked();
    settings_->interpolateColorBlendAsVer4 = CB_UseCurveResultAsBlendRatioForColorBlend->IsChecked();
    settings_->interpolateVertexOffsetAsVer4 = CB_UseCurveResultAsBlendRatioForVertexOffset->IsChecked();
    settings_->rootPartFunctionAsVer4 = CB_RootPartFunctionVerMO4->IsChecked();
    settings_->restrictXYAsInteger = CB_RestrictXYAsInteger->IsChecked();
    settings_->convertImageToPMA = CB_convertImageToPMA->IsChecked();
    settings_->blendImageAsPMA = CB_blendImageAsPMA->IsChecked();
    settings_->unpremultiplyAlpha = CB_unpremultiplyAlpha->IsChecked();
    settings_->vertexAnimeFloat = CB_VertexFloat->IsChecked();
    settings_->allowNPOT = CB_AllowNPOT->IsChecked();
    settings_->maxLoadableImageWidth = GetImageMaxWidth();
    settings_->maxLoadableImageHeight = GetImageMaxHeight();
    settings_->maxLoadableImageFileSize = GetImageMaxFileSize();
    // An entry of 0 becomes 1, while 250 passes unchanged. The line after this writes the clamped
    // number back, so that the edit shows what was stored.
    settings_->instanceStackMax = std::clamp(MoStringToInt(Edit_InstanceStackMax->Text()), 1, 9999);
    Edit_InstanceStackMax->SetText(IntToMoString(settings_->instanceStackMax));
    settings_->signal = chosenSignal();
    // Target changes were already stored as they were made; this repeats it for the final state of
    // the controls, including one left by OnReset, which does not store.
    SaveTargetToSettings(*settings_);
    // The limits reach the image library when the dialog applies the
    // project's settings: a confirmed default or a cancelled dialog must not
    // change those of the open project.
}

// Fills the controls from a temporary default record. The custom attribute list is replaced as
// well, while the fields of the edited record are left for OnOK or the next target change.
void TProjectOptionPage4::OnReset() { LoadFromSettings(MoProjectSettings()); }

void TProjectOptionPage4::UpdateOthersPage() {
    if (othersPage) othersPage->RefreshFromCompatibility();
}

// Stores before refreshing, so that the other pages are told only once the record holds the new
// target. Either page pointer may be null. Attribute ticks pass false and leave the default
// animation page alone.
void TProjectOptionPage4::afterTargetChange(bool refreshAnimation) {
    SaveTargetToSettings(*settings_);
    UpdateOthersPage();
    if (refreshAnimation && defaultAnimationPage) defaultAnimationPage->RefreshFromCompatibility();
}

// ---- the player

void TProjectOptionPage4::PlayerPopupBoxChange(TObject*) {
    if (loading_) return;
    // The boxes changed below have handlers of their own, which would store and warn in the middle
    // of the switch. The hold silences them, and a single afterTargetChange at the end does the
    // storing.
    MoScopedValue<bool> hold(&loading_, true);
    loaded_ = false;
    bool turnedOff = false;
    const UnicodeString key = selectedKey();
    const MoPlayerSettings* profile = MoPlayerSettings::get(key);

    // A profile below editor version 5 unlocks the two Ver.4 transform options and, on a user's
    // change, turns strict mode on after a message. Version 5 and up, any and custom take the
    // other branch, where those options are cleared and locked.
    if (profile && profile->editorVersion < 5) {
        CB_DontUseMatrixForTransform->SetEnabled(true);
        CB_RootPartFunctionVerMO4->SetEnabled(true);
        if (!initializing_ && !CB_StrictV4->IsChecked()) {
            showMessage(MoMessageId::WarningNoVer5Player, {UnicodeString()});
            CB_StrictV4->SetIsChecked(true);
        }
    } else {
        CB_DontUseMatrixForTransform->SetIsChecked(false);
        CB_DontUseMatrixForTransform->SetEnabled(false);
        CB_RootPartFunctionVerMO4->SetIsChecked(false);
        CB_RootPartFunctionVerMO4->SetEnabled(false);
        if (!initializing_ && CB_StrictV4->IsChecked()) {
            CB_StrictV4->SetIsChecked(false);
            // What the strict box's own handler would do, without its warning.
            for (TCheckBox* box : {CB_EnableEffectFeature, CB_EnableMaskFeature, CB_EnableBoneMeshFeature})
                box->SetEnabled(true);
        }
        if (profile && profile->editorVersion < 6) turnedOff = true;
    }

    const std::pair<TCheckBox*, const char16_t*> features[] = {
        {CB_EnableEffectFeature, u"effect"}, {CB_EnableMaskFeature, u"mask"}, {CB_EnableBoneMeshFeature, u"bone"}};
    // Unticks features the profile does not list. If it lists effect and mask while bone is ticked
    // too, only bone is cleared and the user is told further down. Without a profile nothing is
    // cleared.
    for (const auto& [box, word] : features)
        if (!initializing_ && box->IsChecked() && profile && !profile->features.count(word)) {
            box->SetIsChecked(false);
            turnedOff = true;
        }

    customFileOpenButton->SetEnabled(false);
    MoPlayerSettings resolved;
    // Needed just for a key that has neither a profile nor its own list. It reads the strict box
    // after the branch above may have changed it, so the two steps cannot be swapped.
    if (!profile && key != u"custom") getPlayerSettings(key, CB_StrictV4->IsChecked(), resolved);
    for (int kind = 0; kind < kAttributeRows && kind < static_cast<int>(rowItems_.size()); ++kind) {
        if (key == u"custom") {
            // The ticks come back from customAttributes_. With kinds 0 and 3 ticked, switching to
            // any and back to custom shows 0 and 3 again, since the hold keeps AttrCheckBoxChange
            // from recording the ticks of the other player.
            rowCheckBoxes_[kind]->SetIsChecked(hasKind(customAttributes_, kind));
        } else if (profile) {
            rowCheckBoxes_[kind]->SetIsChecked(hasKind(profile->attributes, kind));
            // The button is available only for a profile that came with a file path; it was
            // disabled before the loop.
            if (!profile->filePath.IsEmpty()) customFileOpenButton->SetEnabled(true);
        } else {
            rowCheckBoxes_[kind]->SetIsChecked(hasKind(resolved.attributes, kind));
        }
        rowItems_[kind]->SetEnabled(key == u"custom");
    }
    // Runs after the loop, which enables every row for the custom player; strict mode then locks
    // the kinds Ver.4 does not allow.
    if (CB_StrictV4->IsChecked())
        for (MoAttributeKind kind : nonVer4Kinds())
            if (static_cast<int>(kind) < static_cast<int>(rowItems_.size()))
                rowItems_[static_cast<int>(kind)]->SetEnabled(false);

    if (turnedOff && showMessage(MoMessageId::WarningTurnedOffNotAvailableFeature, {UnicodeString()}) ==
                         MoQueryResult::Help)
        openHelp(u"ProjectSetting_CompatibilityWarning");

    enablePMASettings(!profile || profile->enablePMASettings);
    // A profile that locks the alpha options also dictates them, so its three values replace
    // whatever was ticked.
    if (profile && !profile->enablePMASettings) {
        CB_convertImageToPMA->SetIsChecked(profile->convertImageToPMA);
        CB_blendImageAsPMA->SetIsChecked(profile->blendImageAsPMA);
        CB_unpremultiplyAlpha->SetIsChecked(profile->unpremultiplyAlpha);
    }

    // A profile can carry its own notice. It is shown when the user picks the player or reloads
    // the profiles, not when the page opens.
    if (!initializing_ && profile && !profile->notification.IsEmpty()) {
        MoMessageRequest request;
        request.route = MoMessageRoute::OwnDialog;
        request.type = MoMsgDlgType::Warning;
        request.title = formatStringTableText(u"Warning", {UnicodeString()});
        request.text = MoConvertYenNToNewLine(profile->notification);
        request.buttons = MoMsgDlgBtn::OK;
        MoPresentMessage(request, nullptr);
    }

    // Comes after all changes to the boxes, because storing reads the target back from the
    // controls.
    afterTargetChange(true);
    loaded_ = true;
}

void TProjectOptionPage4::customFileOpenButtonClick(TObject*) {
    const MoPlayerSettings* profile = MoPlayerSettings::get(selectedKey());
    // Looks the profile up again on each click, so a reload of the profiles cannot leave an old
    // pointer behind.
    if (!profile || profile->filePath.IsEmpty()) return;
    openFile(profile->filePath);
}

void TProjectOptionPage4::ButtonUpdateClick(TObject*) {
    ButtonUpdate->SetEnabled(false);
    // Lets pending messages run, so that the button can be drawn disabled before the reload blocks
    // this thread.
    Application->ProcessMessages();
    MoPlayerSettings::loadAll();
    // The profile list may have changed, so the lists and rows are rebuilt. The chosen target
    // survives because it was stored when it was made; if its profile is gone, the selection
    // becomes any.
    LoadFromSettings(*settings_);
    PlayerPopupBoxChange(nullptr);
    // Holds the button disabled for one more second, during which this thread does nothing else.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ButtonUpdate->SetEnabled(true);
}

void TProjectOptionPage4::Label_HelpClick(TObject*) { openHelp(u"ProjectSetting_Compatibility"); }

// ---- features, Ver.4 and attributes

void TProjectOptionPage4::featureChange(TCheckBox* box, const UnicodeString& word) {
    if (loading_) return;
    if (box->IsChecked()) {
        // The player is read from the record, which afterTargetChange keeps in step with the
        // popup.
        const MoPlayerSettings* profile = MoPlayerSettings::get(settings_->player);
        if (!initializing_ && (CB_StrictV4->IsChecked() || (profile && !profile->features.count(word))) &&
            showMessage(MoMessageId::WarningNotAvailableFeature, {UnicodeString()}) == MoQueryResult::Help)
            openHelp(u"ProjectSetting_CompatibilityWarning");
        // These features and strict mode exclude each other, so a ticked feature ends strict mode.
        CB_StrictV4->SetIsChecked(false);
    }
    afterTargetChange(true);
}

void TProjectOptionPage4::CB_EnableEffectFeatureChange(TObject*) { featureChange(CB_EnableEffectFeature, u"effect"); }
void TProjectOptionPage4::CB_EnableMaskFeatureChange(TObject*) { featureChange(CB_EnableMaskFeature, u"mask"); }
void TProjectOptionPage4::CB_EnableBoneMeshFeatureChange(TObject*) {
    featureChange(CB_EnableBoneMeshFeature, u"bone");
}

void TProjectOptionPage4::CB_StrictV4Change(TObject*) {
    if (loading_) return;
    const bool strict = CB_StrictV4->IsChecked();
    if (strict) {
        // Strict mode allows none of the three features, so they are cleared as well as locked.
        // Leaving strict mode unlocks them but does not bring the old ticks back.
        for (TCheckBox* box : {CB_EnableEffectFeature, CB_EnableMaskFeature, CB_EnableBoneMeshFeature}) {
            box->SetIsChecked(false);
            box->SetEnabled(false);
        }
    } else {
        if (!initializing_) {
            const MoPlayerSettings* profile = MoPlayerSettings::get(settings_->player);
            // Leaving strict mode with a player of version 4 or lower brings a message, but the
            // box stays unticked.
            if (profile && profile->editorVersion <= 4) showMessage(MoMessageId::WarningNoVer5Player, {UnicodeString()});
        }
        for (TCheckBox* box : {CB_EnableEffectFeature, CB_EnableMaskFeature, CB_EnableBoneMeshFeature})
            box->SetEnabled(true);
    }
    // For other players the rows are locked already and must stay so; only the custom player's
    // rows follow the strict box.
    if (!rowItems_.empty() && selectedKey() == u"custom")
        for (MoAttributeKind kind : nonVer4Kinds())
            if (static_cast<int>(kind) < static_cast<int>(rowItems_.size()))
                rowItems_[static_cast<int>(kind)]->SetEnabled(!strict);
    afterTargetChange(true);
}

void TProjectOptionPage4::AttrCheckBoxChange(TObject*) {
    if (loading_ || rowItems_.empty()) return;
    if (selectedKey() == u"custom") {
        // The list is rebuilt from all boxes in kind order, so it holds no duplicates. With
        // another player selected the ticks belong to that player and the custom list is left
        // alone.
        customAttributes_.clear();
        for (int kind = 0; kind < static_cast<int>(rowCheckBoxes_.size()); ++kind)
            if (rowCheckBoxes_[kind]->IsChecked()) customAttributes_.push_back(static_cast<MoAttributeKind>(kind));
    }
    afterTargetChange(false);
}

void TProjectOptionPage4::AttributeListBoxEnter(TObject*) {
    // Acts only when the list gains focus with nothing selected; an existing selection is kept.
    if (!loaded_ || rowItems_.empty() || AttributeListBox->ItemIndex() != -1) return;
    // Row 0 may be locked, so it is enabled just long enough to be selected and then locked again
    // unless the custom player is chosen.
    rowItems_[0]->SetEnabled(true);
    AttributeListBox->SetFocus();
    AttributeListBox->SetItemIndex(0);
    if (selectedKey() != u"custom") rowItems_[0]->SetEnabled(false);
}

void TProjectOptionPage4::WarningIconClick(TObject*) { openHelp(u"ProjectSetting_CompatibilityWarning"); }

void TProjectOptionPage4::Btn_setPMAforVer5Click(TObject*) {
    for (TCheckBox* box : {CB_convertImageToPMA, CB_blendImageAsPMA, CB_unpremultiplyAlpha}) box->SetIsChecked(true);
}

void TProjectOptionPage4::FormResize(TObject*) {
    // The expander takes the height left below its top edge, but no less than 225. With its top at
    // 200, a layout 600 high gives 400, while one 400 high would leave 200 and gives 225.
    if (AttributeExpander && Layout1)
        AttributeExpander->SetHeight(std::max(225.0f, Layout1->Height() - AttributeExpander->Position()->Y()));
    if (!rowItems_.empty()) {
        // Dropping the selection brings the index back to -1, so the next time the list is entered
        // row 0 is selected again.
        AttributeListBox->ClearSelection();
        AttributeListBox->SetItemIndex(-1);
    }
}

// ---- PMA and limits

void TProjectOptionPage4::enablePMASettings(bool enable) {
    for (TControl* control : std::initializer_list<TControl*>{CB_convertImageToPMA, CB_blendImageAsPMA,
                                                              CB_unpremultiplyAlpha, Btn_setPMAforVer5})
        control->SetEnabled(enable);
}

// Rounds to one of the two entries: 4096 and below select the first, and 6000 selects the second,
// which reads back as 8192.
void TProjectOptionPage4::SetImageMaxWidth(int width) { ImageWidthMaxPopupBox->SetItemIndex(width > 4096 ? 1 : 0); }
void TProjectOptionPage4::SetImageMaxHeight(int height) {
    ImageHeightMaxPopupBox->SetItemIndex(height > 4096 ? 1 : 0);
}
// Any index but 0 gives 8192, and that includes -1 for no selection.
int TProjectOptionPage4::GetImageMaxWidth() const { return ImageWidthMaxPopupBox->ItemIndex() == 0 ? 4096 : 8192; }
int TProjectOptionPage4::GetImageMaxHeight() const { return ImageHeightMaxPopupBox->ItemIndex() == 0 ? 4096 : 8192; }

// Returns null for a kind without a row, which covers each kind before the page is loaded. The
// pointer is good only until the next load rebuilds the rows.
TListBoxItem* TProjectOptionPage4::attributeRow(int kind) const {
    return kind >= 0 && kind < static_cast<int>(rowItems_.size()) ? rowItems_[kind] : nullptr;
}
TCheckBox* TProjectOptionPage4::attributeBox(int kind) const {
    return kind >= 0 && kind < static_cast<int>(rowCheckBoxes_.size()) ? rowCheckBoxes_[kind] : nullptr;
}
// A kind without a row counts as not warned.
bool TProjectOptionPage4::attributeWarned(int kind) const {
    return kind >= 0 && kind < static_cast<int>(rowWarnings_.size()) && rowWarnings_[kind]->Visible();
}
