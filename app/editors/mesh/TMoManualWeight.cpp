/*
 * Runs the tool window in which the bone weights of a mesh part's selected vertices are typed,
 * dragged, pasted or evened out. Project, animation, part and vertex selection come in through the
 * OnChange methods, and update() turns them into rows in core_ and matching list items. Weight
 * edits made in the window pass through runEdit, which changes core_ under the GL context lock and
 * then refreshes list, toolbar and player. While the window is open, undo and redo step through
 * the history in core_; closing commits the result inside one undo group. The flags m_Updating and
 * quiet_ keep values set by code from coming back as user edits.
 */
#include "app/editors/mesh/TMoManualWeight.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoPreviewHost.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoScopedValue.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoMeshAnimator.h"
#include "app/playback/MoMeshPart.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/widgets/MoNumberBox.h"
#include "app/widgets/MoTextSlider.h"
#include "app/shell/TMoBrushImageBrush.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>

MO_DEFINE_CLASS(TMoManualWeight, MoModelessToolWindow)

TMoManualWeight* gManualWeight = nullptr;

namespace {

constexpr TAlphaColor kNameChecked = 0xFFFFFFFF;
constexpr TAlphaColor kNameCleared = 0xFFD3D3D3;
// Indexed by the circle type of a row. SetCircleType clamps to 0..2, so another colour here needs
// a wider clamp there.
constexpr TAlphaColor kCircleColours[] = {0xFFFFFFFF, 0xFF00A7D4, 0xFFD4A700};
constexpr TAlphaColor kSortActive = 0xFF40FFFF;
constexpr float kDirectGroupHeight = 56;
constexpr float kBrushGroupHeight = 112;

UnicodeString intText(int value) { return IntToStr(value); }

// The settings the window starts with in every run: none are stored.
const MoManualWeightWindowSettings& defaultSettings() {
    // The window settings are passed on by address, so they live in a static that outlasts the
    // window.
    static const MoManualWeightWindowSettings settings;
    return settings;
}

void drawIcon(TImage* image, const UnicodeString& name) {
    if (!image) return;
    try {
        std::unique_ptr<TBitmap> bitmap(MoLoadBitmapResource(name));
        image->SetBitmap(bitmap.get());
        image->SetWrapMode(TImageWrapMode::Fit);
    } catch (const Exception&) {
        // A missing icon leaves the button without a picture.
    }
}

void clearImageBitmap(TImage* image) {
    // A control narrower or lower than one pixel still gets a 1 by 1 bitmap: a width of 0.4
    // truncates to 0 and is raised to 1. Colour 0 has zero alpha, so the picture is transparent.
    TBitmap bitmap(std::max(1, int(image->Width())), std::max(1, int(image->Height())));
    bitmap.Clear(0);
    image->SetBitmap(&bitmap);
}

} // namespace

// ---- a row of the bone list

TMoListBoxBoneItem::TMoListBoxBoneItem(TMoManualWeight* window) : TListBoxItem(nullptr), window_(window) {
    // The row is built in code. From left to right it holds the colour box with the check box in
    // it, the bone name filling the free width, the current weight with its circle, and the reset
    // weight at the far right.
    SetName(u"MoListBoxBoneItem");
    SetSize(472, 24);
    SetHeight(24);
    m_ColorRect = new TRectangle(this);
    m_ColorRect->SetParent(this);
    m_ColorRect->SetAlign(TAlignLayout::MostLeft);
    m_ColorRect->SetWidth(24);
    m_ColorRect->Fill()->SetColor(0x00000000);
    m_ColorRect->Stroke()->SetKind(TBrushKind::None);
    m_CheckBoxBoneLock = new TCheckBox(m_ColorRect);
    m_CheckBoxBoneLock->SetParent(m_ColorRect);
    m_CheckBoxBoneLock->SetAlign(TAlignLayout::Client);
    m_CheckBoxBoneLock->SetStyleLookup(u"MoCheckBoxStyle");
    m_CheckBoxBoneLock->OnChange = TNotifyEvent(this, &TMoListBoxBoneItem::CheckBoxBoneLockChange);
    m_TextWeightReset = new TText(this);
    m_TextWeightReset->SetParent(this);
    m_TextWeightReset->SetAlign(TAlignLayout::MostRight);
    m_TextWeightReset->SetWidth(104);
    m_TextWeightReset->SetColor(0xFFFFFFFF);
    // The plain texts and the circle take no hits, so a press on them falls through to the row and
    // selects it as usual.
    m_TextWeightReset->SetHitTest(false);
    m_LayoutWeightNow = new TLayout(this);
    m_LayoutWeightNow->SetParent(this);
    m_LayoutWeightNow->SetAlign(TAlignLayout::Right);
    m_LayoutWeightNow->SetWidth(128);
    m_CircleWeightNow = new TCircle(m_LayoutWeightNow);
    m_CircleWeightNow->SetParent(m_LayoutWeightNow);
    m_CircleWeightNow->SetAlign(TAlignLayout::MostLeft);
    m_CircleWeightNow->SetWidth(16);
    m_CircleWeightNow->Margins()->SetRect(TRectF(4, 4, 4, 4));
    m_CircleWeightNow->Stroke()->SetKind(TBrushKind::None);
    m_CircleWeightNow->SetHitTest(false);
    m_NumberBoxWeightNow = new MoNumberBox(m_LayoutWeightNow);
    m_NumberBoxWeightNow->SetName(u"NumberBoxWeightNow");
    m_NumberBoxWeightNow->SetParent(m_LayoutWeightNow);
    m_NumberBoxWeightNow->SetAlign(TAlignLayout::Client);
    m_NumberBoxWeightNow->Margins()->SetRect(TRectF(4, 0, 4, 0));
    m_NumberBoxWeightNow->SetStyleLookup(u"MoNumberBoxStyle");
    m_NumberBoxWeightNow->TextSettings()->SetHorzAlign(TTextAlign::Center);
    m_NumberBoxWeightNow->SetMin(0);
    m_NumberBoxWeightNow->SetMax(100);
    m_NumberBoxWeightNow->keyIncrement = 1.0f;
    // Starts disabled to match the unchecked box; applyLockLook enables it when the box is
    // checked.
    m_NumberBoxWeightNow->SetEnabled(false);
    m_NumberBoxWeightNow->OnChange = TNotifyEvent(this, &TMoListBoxBoneItem::NumberBoxWeightNowChange);
    m_NumberBoxWeightNow->OnEnter = TNotifyEvent(this, &TMoListBoxBoneItem::NumberBoxWeightNowEnter);
    m_NumberBoxWeightNow->OnExit = TNotifyEvent(this, &TMoListBoxBoneItem::NumberBoxWeightNowExit);
    // Shares the place of the number box. SetEditable shows one of the two: the box where weights
    // can be typed, this text where they are just read.
    m_TextWeightNow = new TText(m_LayoutWeightNow);
    m_TextWeightNow->SetParent(m_LayoutWeightNow);
    m_TextWeightNow->SetAlign(TAlignLayout::Client);
    m_TextWeightNow->SetColor(0xFFFFFFFF);
    m_TextWeightNow->SetHitTest(false);
    m_TextWeightNow->SetVisible(false);
    m_TextBoneName = new TText(this);
    m_TextBoneName->SetName(u"TextBoneName");
    m_TextBoneName->SetParent(this);
    m_TextBoneName->SetAlign(TAlignLayout::Client);
    m_TextBoneName->Margins()->SetLeft(6);
    m_TextBoneName->SetHorzTextAlign(TTextAlign::Leading);
    m_TextBoneName->SetColor(kNameCleared);
    m_TextBoneName->SetCursor(crSizeWE);
    // Ties a drag on the bone name to the number box, so a dragged weight arrives through
    // NumberBoxWeightNowChange just as a typed one does.
    m_Slider = std::make_unique<MoTextSlider>(m_TextBoneName, m_NumberBoxWeightNow);
    m_Slider->SetRatio(1.0f);
    // Comes last in the constructor because selectOnPress wraps the mouse handler a control has at
    // that moment. A handler assigned afterwards would replace the wrapper, and the press would no
    // longer select the row.
    for (TControl* control : {static_cast<TControl*>(m_TextBoneName), static_cast<TControl*>(m_CheckBoxBoneLock),
                              static_cast<TControl*>(m_NumberBoxWeightNow)})
        selectOnPress(control);
}

// The controls of the row take its presses from the list: a press on one
// selects the row all the same (the brush paints the selected row's bone),
// then does what the control does with it.
void TMoListBoxBoneItem::selectOnPress(TControl* control) {
    // The earlier handler is captured by value and called after the selection, with its arguments
    // unchanged. ListBox() is null while the row is not in a list; the selection step is then
    // skipped.
    control->OnMouseDown = [this, own = control->OnMouseDown](TObject* sender, TMouseButton button,
                                                             TShiftState shift, float x, float y) {
        if (button == mbLeft)
            if (TCustomListBox* list = ListBox()) list->SetItemIndex(ItemIndex());
        if (own) own(sender, button, shift, x, y);
    };
}

TMoListBoxBoneItem::~TMoListBoxBoneItem() = default;

void TMoListBoxBoneItem::SetRectangleColor(std::uint32_t colour) { m_ColorRect->Fill()->SetColor(colour); }
void TMoListBoxBoneItem::SetBoneName(const UnicodeString& name) { m_TextBoneName->SetText(name); }
UnicodeString TMoListBoxBoneItem::GetBoneName() const { return m_TextBoneName->Text(); }
bool TMoListBoxBoneItem::IsBoneLock() const { return m_CheckBoxBoneLock->IsChecked(); }
// Whether a row is editable or shows a bone alone is not stored separately: SetEditable writes it
// into the visibility of these controls, and it is read back from there. Hiding one of them for
// another purpose would change the answer.
bool TMoListBoxBoneItem::IsEditable() const { return m_NumberBoxWeightNow->Visible(); }
bool TMoListBoxBoneItem::IsBoneOnly() const { return !m_LayoutWeightNow->Visible(); }
int TMoListBoxBoneItem::GetWeightNow() const { return int(m_NumberBoxWeightNow->Value()); }

// Despite the word, a "locked" row is the one that can be edited: a checked box brightens the name
// and enables the number box. Dragging needs more, namely an editable row that also shows its
// weights.
void TMoListBoxBoneItem::applyLockLook(bool locked) {
    m_TextBoneName->SetColor(locked ? kNameChecked : kNameCleared);
    m_NumberBoxWeightNow->SetEnabled(locked);
    m_Slider->SetEnable(IsEditable() && !IsBoneOnly() && locked);
}

void TMoListBoxBoneItem::SetBoneLock(bool locked) {
    // Setting the check box may raise CheckBoxBoneLockChange, which must not report to the window
    // as a user's click. The look is applied directly as well, since setting the same state again
    // raises no change.
    MoScopedValue<bool> quiet(&quiet_, true);
    m_CheckBoxBoneLock->SetIsChecked(locked);
    applyLockLook(locked);
}

void TMoListBoxBoneItem::SetEditable(bool editable, bool boneOnly) {
    m_NumberBoxWeightNow->SetVisible(editable);
    m_TextWeightNow->SetVisible(!editable);
    m_LayoutWeightNow->SetVisible(!boneOnly);
    m_TextWeightReset->SetVisible(!boneOnly);
    // The same condition as in applyLockLook, with the check state read from the box. Either
    // setter leaves the slider right, so SetEditable and SetBoneLock can be called in either
    // order.
    m_Slider->SetEnable(editable && !boneOnly && IsBoneLock());
}

void TMoListBoxBoneItem::SetWeightNow(int weight) {
    MoScopedValue<bool> quiet(&quiet_, true);
    if (int(m_NumberBoxWeightNow->Value()) != weight) m_NumberBoxWeightNow->SetValue(weight);
    // The text is read back from the number box, so it shows what the box holds after applying its
    // range of 0 to 100, even when the value was not set again.
    m_TextWeightNow->SetText(intText(GetWeightNow()));
}

void TMoListBoxBoneItem::SetWeightReset(int weight) { m_TextWeightReset->SetText(intText(weight)); }

void TMoListBoxBoneItem::SetCircleType(int type) {
    m_CircleType = std::clamp(type, 0, 2);
    m_CircleWeightNow->Fill()->SetColor(kCircleColours[m_CircleType]);
}

void TMoListBoxBoneItem::CheckBoxBoneLockChange(TObject*) {
    // The look follows the box also during a quiet change; only the report to the window is held
    // back.
    applyLockLook(IsBoneLock());
    if (!quiet_) window_->OnChangeBoneLock(this);
}

void TMoListBoxBoneItem::NumberBoxWeightNowChange(TObject*) {
    m_TextWeightNow->SetText(intText(GetWeightNow()));
    if (!quiet_) window_->OnChangeWeightNow(this, GetWeightNow());
}

void TMoListBoxBoneItem::NumberBoxWeightNowEnter(TObject*) {
    // While the box has the focus, digits are input for it, so shortcuts made of a bare number are
    // switched off until the exit handler turns them on again.
    if (gGxGuiShell) gGxGuiShell->SetNumberOnlyShortCutKeyEneble(false);
}

void TMoListBoxBoneItem::NumberBoxWeightNowExit(TObject*) {
    if (gGxGuiShell) gGxGuiShell->SetNumberOnlyShortCutKeyEneble(true);
    // Leaving the box takes what was typed: the box raises no change then,
    // and takes the text as its value only after this handler.
    const int typed = int(std::clamp(StrToFloatDef(m_NumberBoxWeightNow->Text(), GetWeightNow()), 0.0, 100.0));
    // Text that is no number falls back to the current value, and "130" counts as 100. If the
    // result equals the weight of the row, OnChangeWeightNow makes no edit, so merely passing
    // through the box changes nothing.
    if (!quiet_) window_->OnChangeWeightNow(this, typed);
}

// ---- the window

TMoManualWeight::TMoManualWeight(TComponent* owner)
    : MoModelessToolWindow(owner, u"LoToggleManualWeight", Zoom::carried) {
    // Fields and handlers are registered by name ahead of LoadResource below, which brings in the
    // form that uses those names. A new control or event needs its entry here, before that call,
    // with the name spelt as in the resource.
    BindField(u"LayoutTop", LayoutTop);
    BindField(u"ButtonFinish", ButtonFinish);
    BindField(u"LabelName", LabelName);
    BindField(u"EditName", EditName);
    BindField(u"LabelId", LabelId);
    BindField(u"EditId", EditId);
    BindField(u"LayoutContent", LayoutContent);
    BindField(u"GroupBoxView", GroupBoxView);
    BindField(u"ButtonView", ButtonView);
    BindField(u"ImageView", ImageView);
    BindField(u"ButtonCircleLarge", ButtonCircleLarge);
    BindField(u"ButtonCircleMedium", ButtonCircleMedium);
    BindField(u"ButtonCircleSmall", ButtonCircleSmall);
    BindField(u"ImageCircleLarge", ImageCircleLarge);
    BindField(u"ImageCircleMedium", ImageCircleMedium);
    BindField(u"ImageCircleSmall", ImageCircleSmall);
    BindField(u"ButtonModeDirect", ButtonModeDirect);
    BindField(u"ButtonModeBrush", ButtonModeBrush);
    BindField(u"LayoutModeGroups", LayoutModeGroups);
    BindField(u"GroupBoxModeDirect", GroupBoxModeDirect);
    BindField(u"FlowLayout1", FlowLayout1);
    BindField(u"ButtonCopy", ButtonCopy);
    BindField(u"ButtonPaste", ButtonPaste);
    BindField(u"GroupBoxModeBrush", GroupBoxModeBrush);
    BindField(u"ButtonPaint", ButtonPaint);
    BindField(u"ButtonErase", ButtonErase);
    BindField(u"ImagePaint", ImagePaint);
    BindField(u"ImageErase", ImageErase);
    BindField(u"PopupBoxBrush", PopupBoxBrush);
    BindField(u"ButtonEditBrush", ButtonEditBrush);
    BindField(u"TextOpacity", TextOpacity);
    BindField(u"NumberBoxOpacity", NumberBoxOpacity);
    BindField(u"LabelOpacityUnit", LabelOpacityUnit);
    BindField(u"TextRepeat", TextRepeat);
    BindField(u"NumberBoxRepeat", NumberBoxRepeat);
    BindField(u"CheckBoxAnalog", CheckBoxAnalog);
    BindField(u"ImageBrush", ImageBrush);
    BindField(u"Layout3", Layout3);
    BindField(u"ButtonSmoothWeight", ButtonSmoothWeight);
    BindField(u"ButtonAvgWeight", ButtonAvgWeight);
    BindField(u"ButtonResetWeight", ButtonResetWeight);
    BindField(u"ListBoxHeaderBone", ListBoxHeaderBone);
    BindField(u"CheckBoxBoneLockAll", CheckBoxBoneLockAll);
    BindField(u"TextBoneName", TextBoneName);
    BindField(u"TextWeightNow", TextWeightNow);
    BindField(u"TextWeightReset", TextWeightReset);
    BindField(u"ListBoxBone", ListBoxBone);
    BindField(u"MenuItemUndo", MenuItemUndo);
    BindField(u"MenuItemRedo", MenuItemRedo);
    BindField(u"MenuItemZoomIn", MenuItemZoomIn);
    BindField(u"MenuItemZoomOut", MenuItemZoomOut);
    BindField(u"MenuItemResetViewPosition", MenuItemResetViewPosition);
    BindHandler(u"MenuItemUndoClick", &TMoManualWeight::MenuItemUndoClick);
    BindHandler(u"MenuItemRedoClick", &TMoManualWeight::MenuItemRedoClick);
    BindHandler(u"MenuItemZoomInClick", &TMoManualWeight::MenuItemZoomInClick);
    BindHandler(u"MenuItemZoomOutClick", &TMoManualWeight::MenuItemZoomOutClick);
    BindHandler(u"MenuItemResetViewPositionClick", &TMoManualWeight::MenuItemResetViewPositionClick);
    BindHandler(u"FormCreate", &TMoManualWeight::FormCreate);
    BindHandler(u"FormShow", &TMoManualWeight::FormShow);
    BindHandler(u"FormHide", &TMoManualWeight::FormHide);
    BindHandler(u"FormClose", &TMoManualWeight::FormClose);
    BindHandler(u"FormKeyDown", &TMoManualWeight::FormKeyDown);
    BindHandler(u"ButtonFinishClick", &TMoManualWeight::ButtonFinishClick);
    BindHandler(u"ButtonViewClick", &TMoManualWeight::ButtonViewClick);
    BindHandler(u"ButtonCircleLargeClick", &TMoManualWeight::ButtonCircleLargeClick);
    BindHandler(u"ButtonCircleMediumClick", &TMoManualWeight::ButtonCircleMediumClick);
    BindHandler(u"ButtonCircleSmallClick", &TMoManualWeight::ButtonCircleSmallClick);
    BindHandler(u"ButtonModeDirectClick", &TMoManualWeight::ButtonModeDirectClick);
    BindHandler(u"ButtonModeBrushClick", &TMoManualWeight::ButtonModeBrushClick);
    BindHandler(u"ButtonCopyClick", &TMoManualWeight::ButtonCopyClick);
    BindHandler(u"ButtonPasteClick", &TMoManualWeight::ButtonPasteClick);
    BindHandler(u"ButtonPaintClick", &TMoManualWeight::ButtonPaintClick);
    BindHandler(u"ButtonEraseClick", &TMoManualWeight::ButtonEraseClick);
    BindHandler(u"ButtonEditBrushClick", &TMoManualWeight::ButtonEditBrushClick);
    BindHandler(u"ButtonSmoothWeightClick", &TMoManualWeight::ButtonSmoothWeightClick);
    BindHandler(u"ButtonAvgWeightClick", &TMoManualWeight::ButtonAvgWeightClick);
    BindHandler(u"ButtonResetWeightClick", &TMoManualWeight::ButtonResetWeightClick);
    BindHandler(u"PopupBoxBrushChange", &TMoManualWeight::PopupBoxBrushChange);
    BindHandler(u"CheckBoxAnalogChange", &TMoManualWeight::CheckBoxAnalogChange);
    BindHandler(u"NumberBoxRepeatChange", &TMoManualWeight::NumberBoxRepeatChange);
    BindHandler(u"NumberBoxOpacityChange", &TMoManualWeight::NumberBoxOpacityChange);
    BindHandler(u"NumberBoxEnter", &TMoManualWeight::NumberBoxEnter);
    BindHandler(u"NumberBoxExit", &TMoManualWeight::NumberBoxExit);
    BindHandler(u"CheckBoxBoneLockAllChange", &TMoManualWeight::CheckBoxBoneLockAllChange);
    BindHandler(u"TextListBoxBoneHeaderMouseDown", &TMoManualWeight::TextListBoxBoneHeaderMouseDown);
    BindHandler(u"ListBoxBoneChange", &TMoManualWeight::ListBoxBoneChange);
    instance_.Point(gManualWeight, this);
    LoadResource(u"MoManualWeight");
    SetName(u"MoManualWeight");
    SetWindowSettings(&defaultSettings());
    rebuild();
    // The window is announced to the rest of the program after its form is loaded and its texts
    // are set, so callers do not meet a half-built window.
    MoSetManualWeightWindow(this);
    hostRegistration_.Register(this);
    // The mesh animator asks this hook for the bone whose weights the view is filtered by; -1
    // stands for none. The lambda captures nothing and goes through gEditOperations, so it holds
    // no pointer to the window.
    MoMeshAnimator::manualWeightFilterBoneId = [] {
        return gEditOperations ? gEditOperations->GetManualWeightViewFilterBoneId() : -1;
    };
}

TMoManualWeight::~TMoManualWeight() {
    // The registration is undone only if it still names this window, so destroying an older window
    // leaves a newer one in place. The hook is replaced by one that returns -1, not left empty,
    // and can still be called.
    if (MoGetManualWeightWindow() == this) {
        MoSetManualWeightWindow(nullptr);
        MoMeshAnimator::manualWeightFilterBoneId = [] { return -1; };
    }
}

void TMoManualWeight::rebuild() {
    // Writing texts into controls can raise change events; with the flag up, runEdit and the check
    // box handlers drop them.
    MoScopedValue<bool> updating(&m_Updating, true);
    MoLocalizeTexts(this, UnicodeString());
}

void TMoManualWeight::FormCreate(TObject*) {
    TakeMainStyleBook();
    m_Painting = false;
    m_StrokeVertexStrength.clear();
    m_BrushImage = std::make_unique<TMoBrushImageBrush>();
    // The plain number boxes of the form are swapped for MoNumberBox and the fields reassigned.
    // The sliders are made afterwards because they take these pointers and would otherwise refer
    // to the replaced controls.
    NumberBoxOpacity = MoReplaceTNumberBoxToMoNumberBox(NumberBoxOpacity, true, this, 1.0f);
    NumberBoxRepeat = MoReplaceTNumberBoxToMoNumberBox(NumberBoxRepeat, true, this, 0.1f);
    m_RepeatSlider = std::make_unique<MoTextSlider>(TextRepeat, NumberBoxRepeat);
    m_RepeatSlider->SetRatio(0.01f);
    m_OpacitySlider = std::make_unique<MoTextSlider>(TextOpacity, NumberBoxOpacity);
    m_OpacitySlider->SetRatio(1.0f);
    drawIcon(ImageView, u"treemask");
    for (TImage* image : {ImageCircleLarge, ImageCircleMedium, ImageCircleSmall}) drawIcon(image, u"treejoint");
    drawIcon(ImagePaint, u"fude");
    drawIcon(ImageErase, u"keshigomu");
    clearImageBitmap(ImageBrush);
    // The menu is never shown: its items give the window the keys of undo,
    // redo and the canvas's view while it has the focus.
    const UnicodeString canvas = MoWindowKeyTarget(MoWindowId::layout);
    const std::pair<TMenuItem*, std::pair<const char16_t*, UnicodeString>> keys[] = {
        {MenuItemUndo, {u"Undo", u""}},
        {MenuItemRedo, {u"Redo", u""}},
        {MenuItemZoomIn, {u"ZoomIn", canvas}},
        {MenuItemZoomOut, {u"ZoomOut", canvas}},
        {MenuItemResetViewPosition, {u"LoResetViewPosition", canvas}}};
    // An item gets the key assigned to its command, so these keys follow the user's settings as
    // they are at creation. FormKeyDown compares against them.
    for (const auto& [item, command] : keys)
        if (item && gGxGuiShell) item->SetShortCut(gGxGuiShell->GetShortCutForCommand(command.first, command.second));
    ButtonModeDirect->SetIsPressed(true);
    ButtonPaint->SetIsPressed(true);
    // Sets the circle radius along with the pressed button. The UpdateView at its end acts only
    // while the window is shown.
    SetWeightCircleSize(WeightCircleSize::medium);
}

// ---- opening and closing

void TMoManualWeight::FormShow(TObject* sender) {
    // Raised first because update() and UpdateView() return early without it, and the window would
    // open with an empty list.
    shown_ = true;
    MoModelessToolWindow::FormShow(sender);
    if (gOptions) gOptions->layoutViewSettings.manualWeight = true;
    {
        // Bindings and history are reset under the GL context lock, like the edits in runEdit and
        // stepHistory. The lock is released before the controls are refreshed.
        MoGLContextLock lock;
        // Starts a new editing session: the core gets bindAlive to tell which bindings still
        // belong to a part, and the history begins empty, so undo cannot reach back past this
        // showing.
        core_.resetEditData([this](const MoMeshBind* bind) { return bindAlive(bind); });
        core_.resetHistory();
    }
    RefreshToolBar();
    update();
    UpdateView();
}

void TMoManualWeight::FormHide(TObject* sender) {
    shown_ = false;
    // The window can be hidden while a number box has the focus. Turning the number shortcuts on
    // here keeps them from staying off if no exit event arrives.
    if (gGxGuiShell) gGxGuiShell->SetNumberOnlyShortCutKeyEneble(true);
    MoModelessToolWindow::FormHide(sender);
    if (gOptions) gOptions->layoutViewSettings.manualWeight = false;
    enabled_ = false;
    RefreshToolBar();
    // UpdateView would return at once, since shown_ is already down, so the player and the preview
    // are refreshed through the part that does not test it.
    UpdateViewOnHide();
}

void TMoManualWeight::FormClose(TObject* sender, TCloseAction& action) {
    MoModelessToolWindow::FormClose(sender, action);
    Hide();
    commitOpening();
}

void TMoManualWeight::commitOpening() {
    {
        // The bindings changed during the session are written inside one undo group, so the
        // project's undo treats them as one step. The fine steps stay in the history of core_.
        MoUndoGroupSection group;
        MoGLContextLock lock;
        // The pack is taken from the current animation, so m_Anime must still be the one the
        // session was opened on. That is why the OnChange methods call Close before they replace
        // it. Without a pack nothing is written.
        MoAnimePack* pack = m_Anime ? m_Anime->animePack : nullptr;
        core_.commit(
            [pack](MoMeshBind* target, MoMeshBind* edited) {
                if (gEditOperations && pack) gEditOperations->setMeshBind(pack, target, edited);
            },
            [this](const MoMeshBind* bind) { return bindAlive(bind); });
        core_.rows.clear();
    }
    m_StrokeVertexStrength.clear();
    m_Painting = false;
}

// Searches the project's parts for one whose embedded meshBind lies at this address. The pointer
// is compared and not dereferenced, so it can be asked about a binding whose part has already been
// deleted.
bool TMoManualWeight::bindAlive(const MoMeshBind* bind) const {
    if (!m_Project || !bind) return false;
    for (const auto& [name, pack] : m_Project->animepacks_)
        if (pack && pack->model)
            for (const MoPart* part : pack->model->getPartList())
                if (&part->meshBind == bind) return true;
    return false;
}

void TMoManualWeight::FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    // Key and modifiers are added up in the form a menu item's ShortCut uses: Ctrl+Z becomes the
    // code of Z plus scCtrl. The sum is compared whole, so Ctrl+Shift+Z does not match an item set
    // to Ctrl+Z.
    int code = key;
    if (shift.Contains(ssCtrl)) code += scCtrl;
    if (shift.Contains(ssShift)) code += scShift;
    if (shift.Contains(ssAlt)) code += scAlt;
    if (shift.Contains(ssCommand)) code += scCommand;
    for (TMenuItem* item : {MenuItemUndo, MenuItemRedo, MenuItemZoomIn, MenuItemZoomOut, MenuItemResetViewPosition})
        if (key != 0 && item && item->ShortCut() != 0 && item->ShortCut() == code) {
            // The first matching item takes the key. Key and character are zeroed so that nothing
            // else acts on them, and the base class is left out. An item without a shortcut has 0
            // and is skipped above.
            item->Click();
            key = 0;
            keyChar = 0;
            return;
        }
    MoModelessToolWindow::FormKeyDown(sender, key, keyChar, shift);
}

// ---- the context

void TMoManualWeight::OnCloseProject(MoProject* project) {
    if (!project || project != m_Project) return;
    // Close runs while the project and the animation are still set: commitOpening needs both to
    // find the pack and to check that the bindings are alive. The fields are cleared after it.
    Close();
    m_Project = nullptr;
    m_Anime = nullptr;
    m_Part = nullptr;
    m_SelectedVertices.clear();
    update();
}

void TMoManualWeight::OnChangeProject(MoProject* project) {
    // Closing is needed only when no project follows. With a new project the window can stay open,
    // and update() shows it disabled until an animation and a part arrive.
    if (!project) Close();
    m_Project = project;
    m_Anime = nullptr;
    m_Part = nullptr;
    m_SelectedVertices.clear();
    update();
}

void TMoManualWeight::OnChangeAnimation(MoAnime* anime) {
    if (!anime || !anime->isSetup) Close();
    // Animations of one pack share its model and thus its bindings, so moving between two of them
    // keeps the part and the selected vertices. Another pack, or having had no animation before,
    // closes the window and drops both.
    if (!anime || !m_Anime || anime->animePack != m_Anime->animePack) {
        Close();
        m_Part = nullptr;
        m_SelectedVertices.clear();
    }
    m_Anime = anime;
    update();
}

void TMoManualWeight::OnChangePart(MoPart* part) {
    m_Part = part;
    // The selection holds vertex indices of the previous part's mesh, which mean nothing in
    // another one.
    m_SelectedVertices.clear();
    update();
}

void TMoManualWeight::OnUpdate() {
    {
        MoGLContextLock lock;
        // Takes the model as it now stands as the new starting point. The history is dropped with
        // the edit data because its steps refer to the state before.
        core_.resetEditData([this](const MoMeshBind* bind) { return bindAlive(bind); });
        core_.resetHistory();
    }
    RefreshToolBar();
    update();
}

void TMoManualWeight::OnChangeVertexSelection(const std::vector<int>& selection) {
    // The caller may pass the window's own vector just to have the list refreshed; the copy is
    // then skipped.
    if (&selection != &m_SelectedVertices) m_SelectedVertices = selection;
    update();
}

// ---- window settings

void TMoManualWeight::ResetWindowSettings() { SetWindowSettings(&defaultSettings()); }

// ---- the content

std::vector<MoWeightBone> TMoManualWeight::bonesOfPart(MoAnimeDecoder* decoder) const {
    // Lists the bones in the animator's order and marks those that can be bound to the current
    // part. Bones that cannot be bound are included with the mark off. Without an animator or a
    // part the list is empty; without a part state the bones come back unmarked.
    std::vector<MoWeightBone> bones;
    MoMeshAnimator* animator = decoder ? decoder->getMeshAnimator() : nullptr;
    if (!animator || !m_Part) return bones;
    MoPartState* state = decoder->getPartState(m_Part);
    std::vector<MoPartState*> bindable;
    if (state) animator->getBindableBoneList(state, bindable);
    for (MoPartState* bone : animator->boneList) {
        if (!bone || !bone->part) continue;
        const bool canBind = state && std::find(bindable.begin(), bindable.end(), bone) != bindable.end();
        bones.push_back({bone->part->boneIndex, bone->part->name, bone->part->colorLabel, canBind});
    }
    return bones;
}

void TMoManualWeight::update() {
    // Raised for the whole refresh, because filling the list and setting the check boxes raises
    // events that would otherwise be handled as edits.
    MoScopedValue<bool> updating(&m_Updating, true);
    if (!shown_) return;
    const bool enabled = m_Project && m_Anime && m_Part;
    LayoutContent->SetEnabled(enabled);
    enabled_ = enabled;
    if (!m_Project) return;
    EditName->SetText(m_Part && m_Part->type == MoPartType::mesh ? m_Part->name : UnicodeString());
    UnicodeString ids;
    // Joins the indices with a comma before each one but the first: vertices 3 and 7 give "3, 7".
    // An empty selection gives an empty text.
    for (std::size_t i = 0; i < m_SelectedVertices.size(); ++i)
        ids += (i ? u", " : u"") + intText(m_SelectedVertices[i]);
    EditId->SetText(ids);
    // Weights belong to vertices, so without a selection the list shows the bones alone, still
    // useful for choosing which one the brush paints.
    if (m_SelectedVertices.empty())
        UpdateBoneOnlyList();
    else
        UpdateBoneList();
    UpdateBrushList();
}

void TMoManualWeight::completeBinding(MoAnimeDecoder* decoder, const std::vector<MoWeightBone>& bones) {
    MoPartState* state = decoder->getPartState(m_Part);
    MoMeshPart* mesh = state ? state->meshPart.get() : nullptr;
    // The world vertices are brought up to date first, since the offsets below are worked out from
    // them.
    if (mesh) mesh->updateTransformMesh();
    // A new entry keeps the vertex where it stands: its offset is the
    // vertex in the bone's space.
    std::map<int, MoTransformMatrix> inverses;
    // The inverse of a bone's matrix is the same for every vertex, so it is computed once per bone
    // and kept by bone index. The matrix is inverted in a copy; the bone's own worldMatrix is not
    // touched.
    for (MoPartState* b : decoder->getMeshAnimator()->boneList)
        if (b && b->part) {
            MoTransformMatrix inverse = b->worldMatrix;
            inverse.invert();
            inverses[b->part->boneIndex] = inverse;
        }
    // The callback supplies the offset for a vertex and bone pair. For a bone merely moved to (10,
    // 0), a vertex at (12, 5) gets (2, 5), which the bone carries back to (12, 5). A pair without
    // a matrix or a world vertex gets a default MoVector3.
    MoManualWeightCore::updateBindData(m_Part->meshBind, bones, [&](int vertex, int bone) {
        MoVector3 local;
        const auto it = inverses.find(bone);
        if (mesh && it != inverses.end() && vertex < static_cast<int>(mesh->worldVertices.size()))
            it->second.transformPoint(mesh->worldVertices[static_cast<std::size_t>(vertex)], local);
        return local;
    });
}

void TMoManualWeight::UpdateBoneList() { rebuildRows(false); }

void TMoManualWeight::UpdateBoneOnlyList() { rebuildRows(true); }

void TMoManualWeight::rebuildRows(bool boneOnly) {
    MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
    // Taken before the list is refilled, because showRows clears the selection and sets
    // currentBone_ to -1. If the bone is not in the new list, the selection stays empty.
    const int remembered = currentBone_.load();
    {
        MoGLContextLock lock;
        // Cleared even when there is no decoder or part, so the window then shows an empty list,
        // not the rows of the last part.
        core_.rows.clear();
        if (decoder && m_Part) {
            const std::vector<MoWeightBone> bones = bonesOfPart(decoder);
            // The binding is completed before the rows are built, since the rows are made from its
            // entries.
            completeBinding(decoder, bones);
            if (boneOnly)
                core_.buildBoneOnlyRows(m_Part->meshBind, 0, bones);
            else
                core_.buildRows(m_Part->meshBind, m_SelectedVertices, bones);
            core_.sortRows(m_SortKind, boneOnly);
        }
    }
    // Must precede showRows: it stores m_BoneOnly, which showRows hands to the new items. The
    // items it walks over here are still the old ones.
    SetEditable(editable_.load(), boneOnly);
    showRows();
    SelectListBoxBoneItem(remembered);
    // Without weights to edit the box simply shows as checked. It is set while update() holds
    // m_Updating, so CheckBoxBoneLockAllChange does not spread the state over the rows.
    CheckBoxBoneLockAll->SetIsChecked(boneOnly || (decoder && m_Part && core_.allChecked()));
}

void TMoManualWeight::showRows() {
    ListBoxBone->BeginUpdate();
    ListBoxBone->ClearSelection();
    ListBoxBone->Clear();
    for (const MoWeightRow& row : core_.rows) {
        auto* item = new TMoListBoxBoneItem(this);
        // The index of an item is the bone's index, not its place in the list. GetListBoxBoneItem
        // and refreshRows find items by it, and it stays the same through sorting; the place is
        // ItemIndex().
        item->SetIndex(row.bone);
        item->SetRectangleColor(row.colour);
        item->SetBoneName(row.name);
        item->SetEditable(editable_.load(), m_BoneOnly);
        item->SetBoneLock(row.checked);
        item->SetWeightNow(row.weightNow());
        item->SetWeightReset(row.reset);
        item->SetCircleType(row.circle);
        // The item is filled in before it joins the list. It was created without an owner, so from
        // here its lifetime hangs on the list as its parent.
        item->SetParent(ListBoxBone);
    }
    ListBoxBone->EndUpdate();
    currentBone_ = -1;
}

void TMoManualWeight::refreshRows() {
    // The list in the core's order: each item is moved where its row is.
    for (std::size_t i = 0; i < core_.rows.size(); ++i) {
        // Existing items are updated and not recreated, so a number box in use keeps its focus and
        // a drag can go on while the weights change.
        MoWeightRow& row = core_.rows[i];
        row.updateCircle();
        if (TMoListBoxBoneItem* item = GetListBoxBoneItem(row.bone)) {
            item->SetWeightNow(row.weightNow());
            item->SetCircleType(row.circle);
        }
    }
    std::map<int, int> order;
    for (std::size_t i = 0; i < core_.rows.size(); ++i) order[core_.rows[i].bone] = static_cast<int>(i);
    // Rows in the order of bones 7, 2, 5 give the places 0, 1, 2. Comparing the items of bones 5
    // and 2 then yields 2 - 1 = 1, which puts bone 5 after bone 2. Objects that are not bone rows
    // compare as equal.
    ListBoxBone->Sort([&order](TFmxObject* a, TFmxObject* b) {
        auto* ra = dynamic_cast<TMoListBoxBoneItem*>(a);
        auto* rb = dynamic_cast<TMoListBoxBoneItem*>(b);
        if (!ra || !rb) return 0;
        return order[ra->GetIndex()] - order[rb->GetIndex()];
    });
}

void TMoManualWeight::SetEditable(bool editable, bool boneOnly) {
    for (int i = 0; i < ListBoxBone->Count(); ++i)
        if (auto* item = dynamic_cast<TMoListBoxBoneItem*>(ListBoxBone->ListItems(i))) item->SetEditable(editable, boneOnly);
    // The list drops its selection look where weights are typed in the rows. In brush mode, and
    // when bones are listed alone, the selected row is shown, since it names the bone to paint.
    ListBoxBone->SetStyleLookup(editable && !boneOnly ? u"MoListBoxNoneSelectionStyle" : u"MoListBoxStyle");
    TextWeightNow->SetVisible(!boneOnly);
    TextWeightReset->SetVisible(!boneOnly);
    FlowLayout1->SetEnabled(!boneOnly);
    Layout3->SetEnabled(!boneOnly);
    // Both states are remembered so that rows built later by showRows start out the same way.
    editable_ = editable;
    m_BoneOnly = boneOnly;
}

// Works out the circles of the rows again, since they can change with the mode or the selected
// bone, and then has the player evaluate and redraw. An item whose bone has no row in core_ is
// left as it is.
void TMoManualWeight::UpdateView() {
    if (!shown_ || !m_Project) return;
    for (int i = 0; i < ListBoxBone->Count(); ++i)
        if (auto* item = dynamic_cast<TMoListBoxBoneItem*>(ListBoxBone->ListItems(i))) {
            const int r = core_.rowOf(item->GetIndex());
            if (r < 0) continue;
            core_.rows[static_cast<std::size_t>(r)].updateCircle();
            item->SetCircleType(core_.rows[static_cast<std::size_t>(r)].circle);
        }
    UpdateViewOnHide();
}

void TMoManualWeight::UpdateViewOnHide() {
    if (!m_Project) return;
    // The player takes the weights again, evaluated at its frame, so that
    // the mesh stands where the next stroke looks for it.
    MoAnimePlayer::instance()->rebuild();
    if (MoPreviewHost* preview = MoGetControllerHosts().preview) preview->rebuild();
    MoAnimePlayer::instance()->requestRedraw();
}

void TMoManualWeight::RefreshToolBar() { gController.RefreshUndoRedoCommand(true); }

// ---- modes and view options

void TMoManualWeight::ChangeModeDirect() {
    ButtonModeDirect->SetIsPressed(true);
    ButtonModeBrush->SetIsPressed(false);
    GroupBoxModeDirect->SetVisible(true);
    GroupBoxModeBrush->SetVisible(false);
    LayoutModeGroups->SetHeight(kDirectGroupHeight);
    // The bone-only state is passed on unchanged: a change of mode does not alter what is
    // selected, just how weights are entered.
    SetEditable(true, m_BoneOnly);
    // Repeat and opacity belong to the brush, whose group is hidden in this mode, so dragging
    // their titles is switched off.
    m_RepeatSlider->SetEnable(false);
    m_OpacitySlider->SetEnable(false);
    UpdateView();
}

void TMoManualWeight::ChangeModeBrush() {
    ButtonModeDirect->SetIsPressed(false);
    ButtonModeBrush->SetIsPressed(true);
    GroupBoxModeDirect->SetVisible(false);
    GroupBoxModeBrush->SetVisible(true);
    LayoutModeGroups->SetHeight(kBrushGroupHeight);
    // Number boxes give way to plain texts and the sliders on the bone names go off, so a press on
    // a name just selects the bone for the brush.
    SetEditable(false, m_BoneOnly);
    m_RepeatSlider->SetEnable(true);
    m_OpacitySlider->SetEnable(true);
    UpdateView();
}

void TMoManualWeight::ChangePaint() {
    ButtonPaint->SetIsPressed(true);
    ButtonErase->SetIsPressed(false);
    paint_ = true;
}

void TMoManualWeight::ChangeErase() {
    ButtonPaint->SetIsPressed(false);
    ButtonErase->SetIsPressed(true);
    paint_ = false;
}

void TMoManualWeight::SetViewFilter(bool on) {
    // The state is written back to the button so that a call from elsewhere shows it too; from
    // ButtonViewClick it is already the same.
    ButtonView->SetIsPressed(on);
    viewFilter_ = on;
    UpdateView();
}

void TMoManualWeight::SetWeightCircleSize(WeightCircleSize size) {
    m_WeightCircleSize = size;
    ButtonCircleLarge->SetIsPressed(size == WeightCircleSize::large);
    ButtonCircleMedium->SetIsPressed(size == WeightCircleSize::medium);
    ButtonCircleSmall->SetIsPressed(size == WeightCircleSize::small);
    // Small, medium and large become radii of 2, 3 and 5, and another value gives 0.
    // GetWeightCircleSize returns this radius and not the enum value.
    circleRadius_ = size == WeightCircleSize::small ? 2 : size == WeightCircleSize::medium ? 3 : size == WeightCircleSize::large ? 5 : 0;
    UpdateView();
}

int TMoManualWeight::GetWeightCircleSize() const { return circleRadius_.load(); }

// ---- the bone list

TMoListBoxBoneItem* TMoManualWeight::GetListBoxBoneItem(int bone) const {
    // A linear search by bone index, with null when the list has no such bone. Callers must expect
    // null, as the list is emptied and refilled on a change of part or selection.
    for (int i = 0; i < ListBoxBone->Count(); ++i)
        if (auto* item = dynamic_cast<TMoListBoxBoneItem*>(ListBoxBone->ListItems(i)); item && item->GetIndex() == bone)
            return item;
    return nullptr;
}

bool TMoManualWeight::HasBone(int boneIndex) const { return GetListBoxBoneItem(boneIndex) != nullptr; }

void TMoManualWeight::SelectListBoxBoneItem(int bone) {
    TMoListBoxBoneItem* item = GetListBoxBoneItem(bone);
    if (!item) return;
    ListBoxBone->SetItemIndex(item->ItemIndex());
    // Set here as well as in ListBoxBoneChange, because selecting the row that is already selected
    // raises no change. ItemIndex() is the row's place, bone its identity; an unknown bone leaves
    // both untouched.
    currentBone_ = bone;
}

int TMoManualWeight::currentRow() const { return core_.rowOf(currentBone_.load()); }

std::map<int, UnicodeString> TMoManualWeight::GetBoneMap() const {
    std::map<int, UnicodeString> map;
    // Keyed by bone index, so the map runs in index order however the list is sorted.
    for (const MoWeightRow& row : core_.rows) map[row.bone] = row.name;
    return map;
}

void TMoManualWeight::ChangeSort(MoManualWeightCore::Sort kind) {
    // A second click on the same title switches sorting off: sortNameUp chosen twice ends at
    // sortNone. A click on another title goes straight to that order. The titles below are
    // restyled so that the active one alone is bold and coloured.
    m_SortKind = m_SortKind == kind ? MoManualWeightCore::sortNone : kind;
    const std::pair<TText*, MoManualWeightCore::Sort> titles[] = {{TextBoneName, MoManualWeightCore::sortNameUp},
                                                                  {TextWeightNow, MoManualWeightCore::sortNowDown},
                                                                  {TextWeightReset, MoManualWeightCore::sortResetDown}};
    for (const auto& [title, active] : titles) {
        title->Font()->SetStyle(m_SortKind == active ? fsBold : 0);
        title->SetColor(m_SortKind == active ? kSortActive : 0xFFFFFFFF);
    }
    core_.sortRows(m_SortKind, m_BoneOnly);
    refreshRows();
}

void TMoManualWeight::TextListBoxBoneHeaderMouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    auto* title = dynamic_cast<TText*>(sender);
    if (!title) return;
    // The Tag of the title tells the column: 0 name, 1 current weight, 2 reset weight. A title
    // with another tag does not sort.
    switch (title->Tag()) {
    case 0: ChangeSort(MoManualWeightCore::sortNameUp); break;
    case 1: ChangeSort(MoManualWeightCore::sortNowDown); break;
    case 2: ChangeSort(MoManualWeightCore::sortResetDown); break;
    default: break;
    }
}

void TMoManualWeight::ListBoxBoneChange(TObject*) {
    const TListBoxItem* selected = ListBoxBone->Selected();
    const auto* item = dynamic_cast<const TMoListBoxBoneItem*>(selected);
    // With no row selected the current bone is -1. The view is refreshed because what it shows can
    // depend on the selected bone.
    currentBone_ = item ? item->GetIndex() : -1;
    UpdateView();
}

// The common path for weight changes. Calls that arrive while m_Updating is up are dropped, since
// the refresh itself sets number boxes. Sorting comes after the edit, so a row index taken by the
// caller is still valid inside it.
void TMoManualWeight::runEdit(const std::function<void()>& edit) {
    if (m_Updating) return;
    MoScopedValue<bool> updating(&m_Updating, true);
    {
        MoGLContextLock lock;
        edit();
        core_.sortRows(m_SortKind, m_BoneOnly);
    }
    // Done after the lock is released: the list first, then the undo state, and last the player,
    // which evaluates the new weights.
    refreshRows();
    RefreshToolBar();
    UpdateView();
}

void TMoManualWeight::OnChangeWeightNow(TMoListBoxBoneItem* item, int weight) {
    const int row = core_.rowOf(item->GetIndex());
    // An unchanged weight is no edit. This also ends the case of NumberBoxWeightNowExit reporting
    // a value that NumberBoxWeightNowChange has already delivered.
    if (row < 0 || core_.rows[static_cast<std::size_t>(row)].weightNow() == weight) return;
    runEdit([&] { core_.typeWeight(row, weight); });
}

void TMoManualWeight::OnChangeBoneLock(TMoListBoxBoneItem* item) {
    if (m_Updating) return;
    // Setting the check box for all rows below would otherwise run CheckBoxBoneLockAllChange.
    // Unchecking one bone of five unchecks that box, and its handler would then clear the other
    // four too.
    MoScopedValue<bool> updating(&m_Updating, true);
    if (const int r = core_.rowOf(item->GetIndex()); r >= 0) core_.rows[static_cast<std::size_t>(r)].checked = item->IsBoneLock();
    CheckBoxBoneLockAll->SetIsChecked(core_.allChecked());
    core_.sortRows(m_SortKind, m_BoneOnly);
    refreshRows();
}

void TMoManualWeight::CheckBoxBoneLockAllChange(TObject*) {
    if (m_Updating) return;
    MoScopedValue<bool> updating(&m_Updating, true);
    const bool on = CheckBoxBoneLockAll->IsChecked();
    // The state goes to the rows of core_ first and then to the items, whose SetBoneLock is quiet
    // and reports nothing back. No weight changes, so runEdit is not used.
    for (MoWeightRow& row : core_.rows) row.checked = on;
    for (int i = 0; i < ListBoxBone->Count(); ++i)
        if (auto* item = dynamic_cast<TMoListBoxBoneItem*>(ListBoxBone->ListItems(i))) item->SetBoneLock(on);
    core_.sortRows(m_SortKind, m_BoneOnly);
    refreshRows();
}

// ---- bulk operations, copy and paste

void TMoManualWeight::ButtonSmoothWeightClick(TObject*) {
    MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
    if (!decoder || !m_Part) return;
    runEdit([&] {
        // Collects, for each selected vertex, its entries with the vertex's distance to the bone;
        // the core derives the new weights from these. Vertices 4 and 9 with three checked bones
        // give two groups of up to three entries.
        std::map<int, std::vector<std::pair<MoWeightEntryRef, float>>> groups;
        MoPartState* state = decoder->getPartState(m_Part);
        MoMeshPart* mesh = state ? state->meshPart.get() : nullptr;
        MoMeshAnimator* animator = decoder->getMeshAnimator();
        if (mesh && animator) {
            mesh->updateTransformMesh();
            const int count = static_cast<int>(m_Part->meshBind.bindInfos.size());
            for (int v : m_SelectedVertices) {
                // The selection may hold indices the binding or the evaluated mesh does not have;
                // these vertices are passed over.
                if (v < 0 || v >= count || v >= static_cast<int>(mesh->worldVertices.size())) continue;
                for (MoPartState* bone : animator->boneList) {
                    if (!bone || !bone->part) continue;
                    const int r = core_.rowOf(bone->part->boneIndex);
                    const MoWeightEntryRef ref{&m_Part->meshBind, v, bone->part->boneIndex};
                    // A bone takes part only if it has a row, the row is checked, and the binding
                    // has an entry for this vertex. Unchecked bones are thus not handed to the
                    // smoothing.
                    if (r < 0 || !core_.rows[static_cast<std::size_t>(r)].checked || !ref) continue;
                    groups[v].push_back({ref, mesh->CalcBindDistance(mesh->worldVertices[static_cast<std::size_t>(v)], bone)});
                }
            }
        }
        core_.smooth(groups);
    });
}

void TMoManualWeight::ButtonAvgWeightClick(TObject*) {
    runEdit([&] { core_.average(); });
}

void TMoManualWeight::ButtonResetWeightClick(TObject*) {
    runEdit([&] { core_.resetAll(); });
}

void TMoManualWeight::CopyWeightNow() {
    if (!CanCopy()) return;
    // The weights travel as a MoBoneWeightList, the type PasteWeightNow looks for before it reads
    // the clipboard.
    MoClipboard::instance().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList(core_.copyWeights())});
}

void TMoManualWeight::PasteWeightNow() {
    if (!CanPaste()) return;
    MoClipboard& clipboard = MoClipboard::instance();
    // An empty clipboard or content of another kind is answered with a beep. A list without
    // weights is ignored silently further down.
    if (clipboard.isEmpty() || clipboard.type() != int(MoClassId::boneWeightList)) {
        MoBeep();
        return;
    }
    const MoClipboard::Items& items = clipboard.get();
    auto* list = items.empty() ? nullptr : dynamic_cast<MoBoneWeightList*>(items.front());
    if (!list || list->weights.empty()) return;
    // The values are copied out first, so the edit does not depend on the clipboard keeping its
    // object meanwhile.
    const std::vector<std::int32_t> values = list->weights;
    runEdit([&] { core_.paste(values); });
}

// ---- history

void TMoManualWeight::Undo() { stepHistory(&MoManualWeightCore::undo); }
void TMoManualWeight::Redo() { stepHistory(&MoManualWeightCore::redo); }

// Serves undo and redo alike; the member pointer picks the step. When the core has nothing to step
// to it returns false and the window is left alone. Otherwise the rows are rebuilt from the
// binding through update(), not just refreshed as after an edit.
void TMoManualWeight::stepHistory(bool (MoManualWeightCore::*step)()) {
    bool done = false;
    {
        MoGLContextLock lock;
        done = (core_.*step)();
    }
    if (!done) return;
    RefreshToolBar();
    update();
    UpdateView();
}

// ---- handlers

void TMoManualWeight::ButtonFinishClick(TObject*) { Close(); }
// The button has already changed its state when the click arrives, so that state is passed on as
// it is.
void TMoManualWeight::ButtonViewClick(TObject*) { SetViewFilter(ButtonView->IsPressed()); }
void TMoManualWeight::ButtonCircleLargeClick(TObject*) { SetWeightCircleSize(WeightCircleSize::large); }
void TMoManualWeight::ButtonCircleMediumClick(TObject*) { SetWeightCircleSize(WeightCircleSize::medium); }
void TMoManualWeight::ButtonCircleSmallClick(TObject*) { SetWeightCircleSize(WeightCircleSize::small); }
void TMoManualWeight::ButtonModeDirectClick(TObject*) { ChangeModeDirect(); }
void TMoManualWeight::ButtonModeBrushClick(TObject*) { ChangeModeBrush(); }
void TMoManualWeight::ButtonCopyClick(TObject*) { CopyWeightNow(); }
void TMoManualWeight::ButtonPasteClick(TObject*) { PasteWeightNow(); }
void TMoManualWeight::ButtonPaintClick(TObject*) { ChangePaint(); }
void TMoManualWeight::ButtonEraseClick(TObject*) { ChangeErase(); }
void TMoManualWeight::ButtonEditBrushClick(TObject*) { EditBrush(); }

void TMoManualWeight::MenuItemUndoClick(TObject*) { Undo(); }
void TMoManualWeight::MenuItemRedoClick(TObject*) { Redo(); }
// Zoom and view reset are sent to the shell as named commands, so this window does not change the
// view itself. Without a shell they do nothing.
void TMoManualWeight::MenuItemZoomInClick(TObject*) {
    if (gGxGuiShell) gGxGuiShell->ExecuteCommand(u"ManualWeightZoomIn");
}
void TMoManualWeight::MenuItemZoomOutClick(TObject*) {
    if (gGxGuiShell) gGxGuiShell->ExecuteCommand(u"ManualWeightZoomOut");
}
void TMoManualWeight::MenuItemResetViewPositionClick(TObject*) {
    if (gGxGuiShell) gGxGuiShell->ExecuteCommand(u"ManualWeightResetViewPosition");
}

void TMoManualWeight::NumberBoxEnter(TObject*) {
    // Pairs with NumberBoxExit: bare digits must reach the field and not trigger commands.
    // FormHide restores the shortcuts too, for a window hidden in between.
    if (gGxGuiShell) gGxGuiShell->SetNumberOnlyShortCutKeyEneble(false);
}

void TMoManualWeight::NumberBoxExit(TObject*) {
    if (gGxGuiShell) gGxGuiShell->SetNumberOnlyShortCutKeyEneble(true);
}
