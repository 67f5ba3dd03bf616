/*
 * Sets up the attribute panel's form and keeps its general parts running: the form fields and
 * handlers, the floating window bounds, the part name box and the link to playback and the main
 * window. The constructor binds names, loads the form resource, registers the panel as a host and
 * then rebuilds it for the current project. State shared with the panel's other operations lives
 * in one AttributePanelState, whose small helper functions are defined here too. Selection changes
 * come in through UpdateSelectionDisplay, and focus changes through FloatingFormControlEnter,
 * which also serves the rows' controls.
 */
#include "app/views/attribute/TAttributeFloating.h"

#include "app/dialogs/TCellReferenceForm.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberBox.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/CellSelectorHanlderEx.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <set>

MO_DEFINE_CLASS(TAttributeFloating, TForm)

TAttributeFloating* AttributeFloating = nullptr;

namespace attribute_panel {

const std::array<MoInheritType, 3> kInheritTypes = {MoInheritType::parent, MoInheritType::self,
                                                    static_cast<MoInheritType>(-1)};

AttributePanelState::AttributePanelState()
    : mousePos([] { return MoGetMousePos(); }), setMousePos([](TPointF p) { MoSetMousePos(p); }) {}

AttributePanelState::~AttributePanelState() = default;

// For example, 1.5 with two digits gives "1.50".
UnicodeString fixedText(double v, int digits) { return UnicodeString(MoPrintfDecimal(v, 'f', digits)); }

double parseNumber(const UnicodeString& text) { return MoParseTypedDecimal(text); }

// Gives -1 for a null sender or one that is no TFmxObject, so callers must check before using it
// as an index. A control that was never tagged has tag 0 and reads as the first row.
int rowIndexOf(TObject* sender) {
    auto* object = dynamic_cast<TFmxObject*>(sender);
    return object ? static_cast<int>(object->Tag()) : -1;
}

}  // namespace attribute_panel

using namespace attribute_panel;

TAttributeFloating::TAttributeFloating(TComponent* owner)
    : TForm(owner), state_(std::make_unique<AttributePanelState>()) {
    // Only one panel may exist at a time; a second one throws before it binds or loads anything.
    if (AttributeFloating) throw 0;
    // The names must be bound before the resource is loaded, since loading is what connects the
    // form's controls and events to them.
    bindForm();
    LoadResource(u"AttributeFloating");
    MoLocalizeTexts(this, UnicodeString());
    instance_.Point(AttributeFloating, this);
    // This pane name is what FloatingFormControlEnter later reports to the main window as the
    // active target.
    SetTagString(MoPaneName(MoWindowId::attribute));
    hostRegistration_.Register(this);
    rebuilding_ = false;
    static const char16_t* const pictures[6] = {u"InterpolateButton1", u"InterpolateButton2", u"InterpolateButton3",
                                                 u"InterpolateButton4", u"InterpolateButton5", u"InterpolateButton6"};
    // Picture i belongs to the interpolation type with value i, so type 0 shows
    // InterpolateButton1. The order must follow the enum, because changeIpTypeBitmap_ uses the
    // type as the index.
    for (int i = 0; i < 6; ++i) ipTypeBitmaps_[i].reset(MoLoadBitmapResource(pictures[i]));
    std::unique_ptr<TBitmap> warning(MoLoadBitmapResource(u"console_icon_warning_32x32"));
    IconImage->SetBitmap(warning.get());
    Rebuild(gController.getProject());
    fillingSourceAnime_ = false;
    // A drag whose release never comes (the panel hidden under the mouse)
    // ends as a release does.
    OnHide = [this](TObject*) {
        if (state_->dragSource) BgRectangle_FixDrag_(state_->dragSource);
    };
}

// state_ and the other members are still alive while this body runs, which ending a drag depends
// on.
TAttributeFloating::~TAttributeFloating() {
    // A drag still running ends as a release does, so no later edit is left
    // outside undo.
    if (state_->dragSource) BgRectangle_FixDrag_(state_->dragSource);
    OnTerminate();
}

void TAttributeFloating::bindForm() {
// The macro turns the field's name into the string it is bound by: BIND(Text1) becomes
// BindField(u"Text1", Text1). A field renamed here must therefore be renamed in the form resource
// as well.
#define BIND(name) BindField(u## #name, name)
    BIND(BackgroundRect); BIND(EntireLayout); BIND(BaseLayout); BIND(ContentLayout); BIND(EntireScrollBox);
    BIND(PartInfoExpander); BIND(PartNameText); BIND(PartNameEdit); BIND(PartTypeText); BIND(PartTypePopupBox);
    BIND(BoundsTypeText); BIND(BoundsTypePopupBox); BIND(AlphaBlendTypeText); BIND(AlphaBlendTypePopupBox);
    BIND(TextMaskEnable); BIND(MaskCheck); BIND(TexWrapText); BIND(TexWrapPopupBox); BIND(TexFilterText);
    BIND(TexFilterPopupBox); BIND(GeneralExpander); BIND(UpperLayout); BIND(CheckBox_CreateKey); BIND(LowerLayout);
    BIND(AttributeListBox); BIND(InheritanceExpander); BIND(InheritTypeText); BIND(InheritTypePopupBox);
    BIND(InheritIndividualText); BIND(InheritListBox); BIND(IconImage); BIND(UvAnimeExpander);
    BIND(ParticleExpander); BIND(Text2); BIND(btnParticleSelect); BIND(btnOpenParticle); BIND(ParticleNamePopup__);
    BIND(ExtraExpander); BIND(BoneExpander); BIND(Text1); BIND(Text3); BIND(Text4); BIND(Text5); BIND(Text6);
    BIND(Text7); BIND(Text9); BIND(NumberBoxBoneLen); BIND(NumberBoxBoneX); BIND(NumberBoxBoneY);
    BIND(NumberBoxBoneRot); BIND(NumberBoxBoneOfstX); BIND(NumberBoxBoneOfstY); BIND(NumberBoxBornImpact);
    BIND(ButtonBonePositionSet); BIND(ConstraintExpander); BIND(TextConstraintLink); BIND(NumberBoxIKLink);
    BIND(TextConstraintDirection); BIND(PopupConstraintDirection); BIND(CheckBoxConstraintDirection);
    BIND(InstanceExpander); BIND(SourceAnimeText); BIND(SourceAnimeComboBox); BIND(SourceAnimenotFindText);
    BIND(MeshSettingExpander); BIND(MeshSettinglevelTxt); BIND(MeshsettingPopup); BIND(MeshSettingModeTxt);
    BIND(MeshSettingModePopup); BIND(WeightRootStrong);
#undef BIND
// Works like BIND, for the methods the form resource names as event handlers. NumberBoxBoneLenExit
// and NumberBoxBoneLenKeyDown are not in the list because FormCreate attaches them in code.
#define HANDLER(name) BindHandler(u## #name, &TAttributeFloating::name)
    HANDLER(FormCreate); HANDLER(FormDestroy); HANDLER(ExpanderResize); HANDLER(FloatingFormControlEnter);
    HANDLER(PartNameEditKeyDown); HANDLER(PartNameEditExit); HANDLER(PartTypePopupBoxChange);
    HANDLER(BoundsTypePopupBoxChange); HANDLER(AlphaBlendTypePopupBoxChanged); HANDLER(InheritTypePopupBoxChanged);
    HANDLER(InheritListBoxChangeCheck); HANDLER(MaskCheckChange); HANDLER(CheckBox_CreateKeyChange);
    HANDLER(AttributeListBoxChange); HANDLER(AttributeListBoxMouseLeave); HANDLER(GeneralExpanderApplyStyleLookup);
    HANDLER(IconImageClick); HANDLER(btnParticleSelectClick); HANDLER(btnOpenParticleClick);
    HANDLER(ParticleNamePopup__Change); HANDLER(ButtonBonePositionSetClick); HANDLER(NumberBoxIKLinkChange);
    HANDLER(CheckBoxConstraintDirectionChange); HANDLER(PopupConstraintDirectionChange);
    HANDLER(SourceAnimeComboBoxChange); HANDLER(SourceAnimeComboBoxEnter); HANDLER(SourceAnimeComboBoxExit);
    HANDLER(MeshsettingPopupChange); HANDLER(MeshSettingModePopupChange);
#undef HANDLER
}

void TAttributeFloating::FormCreate(TObject*) {
    EntireScrollBox->SetShowScrollBars(false);
    // This order fixes the indexes of numberBoxes_: 4 is NumberBoxIKLink, and 5 and 6 are the two
    // offset boxes that get their range below. Code that uses the array by index must change along
    // with it.
    TNumberBox* designed[8] = {NumberBoxBoneLen,  NumberBoxBoneX,     NumberBoxBoneY,     NumberBoxBoneRot,
                               NumberBoxIKLink,   NumberBoxBoneOfstX, NumberBoxBoneOfstY, NumberBoxBornImpact};
    for (int i = 0; i < 8; ++i) {
        // Each designed number box is exchanged for a MoNumberBox, so the events and the length
        // limit are set on the returned box, and numberBoxes_ is the way to reach it afterwards.
        MoNumberBox* box = MoReplaceTNumberBoxToMoNumberBox(designed[i], false, nullptr, 0);
        box->OnExit = TNotifyEvent(this, &TAttributeFloating::NumberBoxBoneLenExit);
        box->OnKeyDown = TKeyEvent(this, &TAttributeFloating::NumberBoxBoneLenKeyDown);
        box->SetMaxLength(8);
        numberBoxes_[i] = box;
    }
    numberBoxes_[5]->SetMin(-1000);
    numberBoxes_[5]->SetMax(1000);
    numberBoxes_[6]->SetMin(-1000);
    numberBoxes_[6]->SetMax(1000);
    // Paired with the call in FormDestroy; both are skipped when there is no shell.
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
}

void TAttributeFloating::FormDestroy(TObject*) {
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
}

// A type outside 0 to 5 or a null image leaves the picture as it was. The bitmaps stay owned by
// the panel.
void TAttributeFloating::changeIpTypeBitmap_(TImage* image, MoInterpolationType type) {
    const int t = static_cast<int>(type);
    if (t < 0 || t > 5 || !image) return;
    // One picture serves every scale: the image draws it at its own size.
    image->SetBitmap(ipTypeBitmaps_[t].get());
}

// floatingBounds_ holds left, top, width and height, and a zero width or height means nothing has
// been saved. Floating with saved bounds restores them; in the other cases, the first floating
// included, the current bounds are stored.
void TAttributeFloating::onFloatingChanged(bool floating) {
    const bool saved = floatingBounds_[2] != 0 && floatingBounds_[3] != 0;
    if (floating && saved) {
        SetBounds(floatingBounds_[0], floatingBounds_[1], floatingBounds_[2], floatingBounds_[3]);
    } else {
        floatingBounds_[0] = static_cast<int>(Left());
        floatingBounds_[1] = static_cast<int>(Top());
        floatingBounds_[2] = static_cast<int>(Width());
        floatingBounds_[3] = static_cast<int>(Height());
    }
    // The minimum size is applied after the bounds are stored or restored, so the stored size may
    // be smaller. A saved width of 150 comes back as 150 and is then raised to 200.
    if (Width() < 200) SetWidth(200);
    if (Height() < 200) SetHeight(200);
}

// Zeros mark the bounds as not saved, so the next floating keeps the window where it is and stores
// that.
void TAttributeFloating::ResetWindowSettings() {
    for (int& value : floatingBounds_) value = 0;
}

// Does nothing when there is no player or it is not playing, so it can be called on every focus
// change.
void TAttributeFloating::stopPlayingAnime() {
    MoAnimePlayer* player = MoAnimePlayer::instance();
    if (player && player->playing) player->stop();
}

// Shared by many controls as their enter or click event, so it does not look at the sender. The
// main window host may be missing, and then only playback is stopped.
void TAttributeFloating::FloatingFormControlEnter(TObject*) {
    stopPlayingAnime();
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow) main->setActiveTarget(TagString());
}

void TAttributeFloating::UpdateSelectionDisplay() { UpdatePartNameDisplay(); }

// Refreshes part_ from the project and shows its name. Without a project it returns early and
// leaves both part_ and the box unchanged.
void TAttributeFloating::UpdatePartNameDisplay() {
    MoProject* project = gController.getProject();
    if (!project) return;
    part_ = project->currentPart_;
    MoFrameControlSelection selection;
    gController.GetFrameControlSelection(&selection);
    // The set counts different parts, not entries: one part with keys selected at frames 3, 8 and
    // 12 counts once and its name stays editable, while one key in each of two parts counts as
    // several.
    std::set<MoPart*> named;
    if (selection.parts) named.insert(selection.parts->begin(), selection.parts->end());
    const bool severalRows = named.size() >= 2;
    // Selected parts and selected keys are counted apart. Without this clear, one selected part
    // and a key of another part would add up to two.
    named.clear();
    if (selection.partKeys)
        for (const auto& [part, frame] : *selection.partKeys) named.insert(part);
    const bool several = severalRows || named.size() >= 2;
    // With several parts the box is disabled, which also keeps the "..." added below from being
    // entered as part of a name. A current part named "arm" then shows as "arm...".
    PartNameEdit->SetEnabled(!several);
    UnicodeString text = part_ ? part_->name : UnicodeString();
    if (several) text += u"...";
    PartNameEdit->SetTextInternal(text);
    PartNameEdit->SetFontColor(several ? 0xFFFF69B4 : 0xFFFFFFFF);
}

// The anime passed in is not used; the change is handled as a change to no part.
void TAttributeFloating::ChangeAnime(MoAnime*) { ChangePart(nullptr); }
