// Settings of particular part types: bone and IK boxes, the source
// animation of an instance part, the effect of an effect part and the
// weight settings of a mesh part.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoLog.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/widgets/MoNumberBox.h"
#include "app/widgets/MoTagListComboBox.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/MoAttributeEditorWindows.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>

using namespace attribute_panel;

// Returns a copy of the list, so callers can edit parts in a loop without depending on the
// selection's own vector. No list in the selection gives an empty one.
std::vector<MoPart*> TAttributeFloating::selectionParts() const {
    MoFrameControlSelection selection;
    gController.GetFrameControlSelection(&selection);
    return selection.parts ? *selection.parts : std::vector<MoPart*>();
}

namespace {

// Stores the box's value into field `index` of the copy; false when equal.
bool storeBoneField(MoPart& copy, int index, double value) {
    // Narrowed before comparing, because the fields are floats: a stored 0.1f never equals the
    // double 0.1, so an untouched box would otherwise count as changed.
    const float v = static_cast<float>(value);
    auto store = [](float& field, float v) {
        if (field == v) return false;
        field = v;
        return true;
    };
    // The index is the box's place in numberBoxes_, so the order of that array and these cases
    // must be changed together.
    switch (index) {
    case 0: return store(copy.boneLength, v);
    case 1: return store(copy.bonePosition.x, v);
    case 2: return store(copy.bonePosition.y, v);
    case 3: return store(copy.boneRotation, v);
    case 4: {
        // The depth is a whole number and loses its fraction toward zero: 2.9 becomes 2. Typing
        // 2.9 over a depth of 2 is therefore no change.
        const auto depth = static_cast<std::int32_t>(std::trunc(value));
        if (copy.IKDepth == depth) return false;
        copy.IKDepth = depth;
        return true;
    }
    case 5: return store(copy.boneHandleOffset.x, v);
    case 6: return store(copy.boneHandleOffset.y, v);
    default: return false;
    }
}

}  // namespace

void TAttributeFloating::NumberBoxBoneLenExit(TObject* sender) {
    if (settingNumberBoxes_ || !part_) return;
    // One handler serves all the bone and IK boxes; the sender's place in the array selects the
    // field to write.
    const auto it = std::find(numberBoxes_.begin(), numberBoxes_.end(), sender);
    if (it == numberBoxes_.end()) return;
    const int index = static_cast<int>(it - numberBoxes_.begin());
    MoNumberBox* box = *it;
    TNumberBoxValueToText(box, 2);
    const std::vector<MoPart*> parts = selectionParts();
    MoUndoGroupSection group;
    bool changed = false;
    for (MoPart* part : parts) {
        // The selection may mix part types; only armature and constraint parts take these values.
        if (part->type != MoPartType::armature && part->type != MoPartType::constraint) continue;
        MoPart copy(*part);
        // Parts that already hold the value are skipped, so leaving a box without changing it
        // makes no edit and no recalculation.
        if (!storeBoneField(copy, index, box->Value())) continue;
        gEditOperations->ChangePartInfo(part, &copy);
        changed = true;
    }
    // The weights are recalculated once after the loop, not per part, and while the undo group is
    // still open.
    if (changed && gController.needsModeRecalcMeshWeights()) gController.performRecalcMeshWeights();
}

void TAttributeFloating::NumberBoxBoneLenKeyDown(TObject* sender, Word& key, char16_t&, TShiftState) {
    if (key != vkReturn) return;
    // Zeroing the key marks it as handled. The box keeps the focus, and the later exit finds equal
    // values and stores nothing unless the box is edited again.
    key = 0;
    NumberBoxBoneLenExit(sender);
}

void TAttributeFloating::PopupConstraintDirectionChange(TObject*) {
    if (settingNumberBoxes_ || state_->writingValue || !gUndoBuffer) return;
    const std::vector<MoPart*> parts = selectionParts();
    MoGlobalUndoGroupSection group;
    for (MoPart* part : parts) {
        MoPart copy(*part);
        // The item index is the enum value, which ties the order of the popup's items in Rebuild
        // to IkRotationArrow.
        copy.IKRotationArrow = static_cast<IkRotationArrow>(PopupConstraintDirection->ItemIndex());
        gEditOperations->ChangePartInfo(part, &copy);
    }
}

void TAttributeFloating::ButtonBonePositionSetClick(TObject*) {
    if (!gUndoBuffer) return;
    const std::vector<MoPart*> parts = selectionParts();
    MoGlobalUndoGroupSection group;
    for (MoPart* part : parts) {
        if (part->type != MoPartType::armature) continue;
        MoPart* parent = part->parentPart();
        // The bone is moved to the far end of its parent bone: under an armature parent of length
        // 40 it goes to (40, 0), under another kind of parent or none to (0, 0). The loop changes
        // positions, not lengths, so the order of the parts doesn't matter.
        const float x = parent && parent->type == MoPartType::armature ? parent->boneLength : 0.0f;
        MoPart copy(*part);
        copy.bonePosition = MoVector2(x, 0);
        gEditOperations->ChangePartInfo(part, &copy);
    }
}

void TAttributeFloating::FillSourceAnimeChoice() {
    if (!project_ || !part_) return;
    SourceAnimeComboBox->Clear();
    state_->sourceAnimes.clear();
    int selected = -1;
    std::vector<UnicodeString> texts;
    MoAnimePack* ownPack = anime_ ? anime_->animePack : nullptr;
    // animepacks_ is keyed by path: ascending path order.
    for (const auto& [path, pack] : project_->animepacks_) {
        // Animations of the pack that holds the current animation are not offered.
        if (pack == ownPack) continue;
        for (const auto& [name, anime] : pack->animes_) {
            if (anime == anime_ || anime->isSetup) continue;
            texts.push_back(pack->baseName() + u":" + anime->name);
            // Taken before the push, so the size is the index this animation is about to get;
            // texts and sourceAnimes grow in step and share indexes with the combo box.
            if (anime == part_->getRefAnime_()) selected = static_cast<int>(state_->sourceAnimes.size());
            state_->sourceAnimes.push_back(anime);
        }
    }
    SourceAnimenotFindText->SetVisible(false);
    // No match was found, either because the reference leads nowhere or because the loop left its
    // animation out. The stored names are then shown in a warning text, and the expander is 30
    // units higher to hold it.
    if (selected == -1) {
        SourceAnimenotFindText->SetText(u"<!> " + part_->refAnimePack + u":" + part_->refAnime);
        SourceAnimenotFindText->SetVisible(true);
        InstanceExpander->SetHeight(97);
    } else {
        InstanceExpander->SetHeight(67);
    }
    FlagGuard filling(fillingSourceAnime_);
    MoAddCustomComboBoxItems(SourceAnimeComboBox, texts,
                             TNotifyEvent(this, &TAttributeFloating::onSourceAnimeComboBoxChangeAtPopupClose));
    // With -1 the combo box shows no choice, so leaving it doesn't overwrite the stored reference.
    SourceAnimeComboBox->SetItemIndex(selected);
}

void TAttributeFloating::onSourceAnimeComboBoxChangeAtPopupClose(TObject*) {
    const int index = SourceAnimeComboBox->ItemIndex();
    if (state_->updating || !part_ || part_->type != MoPartType::instance || index == -1) return;
    // The index comes from the control and the array from the last fill, so the two are checked
    // against each other before use.
    if (index >= static_cast<int>(state_->sourceAnimes.size())) {
        writeLog(MoLogLevel::error, u"SourceAnimeComboBox->ItemIndex is out of range %d/%d",
                 {index, static_cast<int>(state_->sourceAnimes.size()), UnicodeString()});
        return;
    }
    MoAnime* anime = state_->sourceAnimes[index];
    // Playback is stopped before the reference is changed.
    stopPlayingAnime();
    WritingValueGuard writing(*state_);
    gEditOperations->ChangePartRefAnimeName(part_, anime->animePack ? anime->animePack->baseName() : UnicodeString(),
                                            anime->name);
}

void TAttributeFloating::SourceAnimeComboBoxExit(TObject* sender) {
    const int index = SourceAnimeComboBox->ItemIndex();
    if (state_->updating || !part_ || part_->type != MoPartType::instance || index < 0 ||
        index >= static_cast<int>(state_->sourceAnimes.size()))
        return;
    // Covers a choice that has not been applied yet. If the popup's close already did so, the
    // reference matches and nothing is written twice.
    if (state_->sourceAnimes[index] != part_->getRefAnime_()) onSourceAnimeComboBoxChangeAtPopupClose(sender);
}

void TAttributeFloating::SourceAnimeComboBoxEnter(TObject* sender) { FloatingFormControlEnter(sender); }

void TAttributeFloating::ShowEffectChoice() {
    if (!project_ || !part_) return;
    effectIndexDic_.clear();
    std::vector<UnicodeString> names;
    project_->getEffectList(names, nullptr);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) effectIndexDic_[names[i]] = i;
    // The part stores the effect by name only, so the name has to be looked up in the project's
    // current list to learn whether it still leads to an effect.
    const bool exists = effectIndexDic_.count(part_->refEffectName) != 0;
    btnOpenParticle->SetEnabled(exists);
    UnicodeString text = part_->refEffectName;
    TAlphaColor color = 0xFFFFFFFF;
    // Three cases: a known effect shows its name; an empty name shows dashes; a name without an
    // effect gets a warning mark and its own color. The open button works only in the first.
    if (!exists && text.IsEmpty()) {
        text = u"--------";
    } else if (!exists) {
        text = u"<!> " + text;
        color = 0xFFFF8C00;
    }
    btnParticleSelect->SetText(text);
    btnParticleSelect->SetFontColor(color);
}

void TAttributeFloating::btnParticleSelectClick(TObject*) {
    if (!part_) return;
    MoAttributeEditorWindows& windows = MoGetAttributeEditorWindows();
    // The selection window is supplied from outside as a callable; while none is set, the click
    // does nothing.
    if (!windows.effectSelector) return;
    const UnicodeString chosen = windows.effectSelector(part_->refEffectName);
    stopPlayingAnime();
    gEditOperations->ChangePartRefEffectName(part_, chosen);
}

void TAttributeFloating::btnOpenParticleClick(TObject*) {
    if (!project_ || !part_) return;
    MoEffectFile* effect = project_->getEffectByName(part_->refEffectName);
    if (!effect) return;
    // Playback ends before the effect is handed to its editor.
    if (MoAnimePlayer* player = MoAnimePlayer::instance()) player->stop();
    if (MoGetAttributeEditorWindows().openEffect) MoGetAttributeEditorWindows().openEffect(effect);
}

void TAttributeFloating::MeshsettingPopupChange(TObject*) {
    // rebuilding_ is tested as well as the other flags, since it is also set while ExpanderResize
    // lays out the panel.
    if (rebuilding_ || state_->updating || state_->writingValue || !part_) return;
    // The zero-based item index is passed, not the number shown: choosing "3" passes 2. Only the
    // part shown in the panel is changed, not the whole selection.
    gEditOperations->ChangePartMeshWeightSetStrong(part_, MeshsettingPopup->ItemIndex());
}

void TAttributeFloating::MeshSettingModePopupChange(TObject*) {
    if (rebuilding_ || state_->updating || state_->writingValue || !part_) return;
    // Here too the item index is the setting, so the order in which Rebuild adds the two modes
    // must stay as it is.
    gEditOperations->ChangePartMeshWeightCalcSetting(part_, MeshSettingModePopup->ItemIndex());
}
