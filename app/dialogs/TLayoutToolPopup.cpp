#include "app/dialogs/TLayoutToolPopup.h"

#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>
#include <vector>

MO_DEFINE_CLASS(TLayoutToolPopup, TForm)

namespace {

constexpr float kCloneMargin = 2;
constexpr int kMinCell = 16;
constexpr int kMinArea = 256;

// A copy of a tool-bar button: its look and state, and the button it acts for.
class MoToolClone : public TSpeedButton {
public:
    MoToolClone(TComponent* owner, TControl* source) : TSpeedButton(owner), source(source) {}
    // May yield null once the source is gone, so users of it test Get() first.
    TComponentRef<TControl> source;
};

// Copies only the direct TImage children, not deeper ones. Each copy is owned by the target
// control and goes when that is deleted.
void copyChildImages(TControl* from, TControl* to) {
    for (TFmxObject* child : from->ChildList()) {
        auto* image = dynamic_cast<TImage*>(child);
        if (!image) continue;
        auto* copy = new TImage(to);
        copy->SetBitmap(image->Bitmap());
        copy->SetBoundsRect(image->BoundsRect());
        copy->SetAlign(image->Align());
        // Without this the picture would take the mouse itself, and the button under it would miss
        // clicks and hover.
        copy->SetHitTest(false);
        copy->SetParent(to);
    }
}

}  // namespace

// Centres the form on the point, then lets the clamp adjust the corner. For a point at 500, 300
// and a form of 120 by 80, the wanted corner is 440, 260. The point itself is left unchanged.
void ResetPosition(TCommonCustomForm* form, TPointF& point) {
    const float left = point.X - static_cast<float>(form->Width() / 2);
    const float top = point.Y - static_cast<float>(form->Height() / 2);
    float x = left, y = top;
    TCommonCustomForm* main = Application->MainForm();
    MoClampWindowPosToScreen(main ? main : form, left, top, static_cast<float>(form->Width()),
                             static_cast<float>(form->Height()), x, y);
    form->SetLeft(static_cast<int>(x));
    form->SetTop(static_cast<int>(y));
}

TLayoutToolPopup::TLayoutToolPopup(TComponent* owner) : TForm(owner) {
    BindField(u"Rectangle1", Rectangle1);
    BindField(u"Label1", Label1);
    BindField(u"FlowLayout1", FlowLayout1);
    BindHandler(u"FormCreate", &TLayoutToolPopup::FormCreate);
    BindHandler(u"FormShow", &TLayoutToolPopup::FormShow);
    BindHandler(u"FormClose", &TLayoutToolPopup::FormClose);
    LoadResource(u"LayoutToolPopup");
    // The copies carry no names of their own: the scripted sessions find
    // them by the commands of the buttons they stand for.
    MoSetTestItems(FlowLayout1, [this] {
        std::vector<MoTestItem> items;
        for (TFmxObject* child : FlowLayout1->ChildList())
            if (auto* clone = dynamic_cast<MoToolClone*>(child); clone && clone->source.Get())
                items.push_back({clone->source.Get()->TagString(), clone->BoundsRect()});
        return items;
    });
}

TLayoutToolPopup::~TLayoutToolPopup() = default;

void TLayoutToolPopup::FormCreate(TObject*) {}

void TLayoutToolPopup::Open(TControl* toolBar) {
    // Must come before Reclone, which places the window around this point.
    anchorPoint = MoGetMousePos();
    TCommonCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
    // The popup never records itself as key owner, since KeyDown would then forward to itself
    // without end.
    keyOwner_ = TComponentRef<TCommonCustomForm>(active != this ? active : nullptr);
    Reclone(toolBar);
}

// Can be called again while the popup exists: the old copies are deleted first and the position is
// taken from the same anchor. A null tool bar leaves the popup without buttons, at the smallest
// size.
void TLayoutToolPopup::Reclone(TControl* toolBar) {
    FlowLayout1->DeleteChildren();
    for (int i = 0; toolBar && i < toolBar->ControlsCount(); ++i) {
        TControl* source = toolBar->Controls(i);
        // Controls without a click handler, such as plain spacers, get no copy.
        if (!source->OnClick) continue;
        auto* clone = new MoToolClone(FlowLayout1, source);
        clone->SetSize(source->Width(), source->Height());
        clone->SetHint(source->Hint());
        clone->SetEnabled(source->Enabled());
        clone->SetTag(source->Tag());
        clone->SetTagObject(source->TagObject());
        if (auto* button = dynamic_cast<TCustomButton*>(source)) {
            clone->SetStaysPressed(button->StaysPressed());
            clone->SetIsPressed(button->IsPressed());
            clone->SetText(button->Text());
        }
        copyChildImages(source, clone);
        clone->SetVisible(true);
        clone->OnClick = TNotifyEvent(this, &TLayoutToolPopup::OnCloneClick);
        clone->OnMouseEnter = TNotifyEvent(this, &TLayoutToolPopup::OnCloneMouseEnter);
        clone->OnMouseLeave = TNotifyEvent(this, &TLayoutToolPopup::OnCloneMouseLeave);
        clone->SetStyleLookup(u"MoNormalButtonStyle");
        clone->Margins()->SetRect(TRectF(kCloneMargin, kCloneMargin, kCloneMargin, kCloneMargin));
        clone->SetParent(FlowLayout1);
    }
    // The cell is as large as the largest copy with its margins, and at least 16 each way, so the
    // divisions below never meet a zero.
    int cellW = kMinCell, cellH = kMinCell, count = 0;
    for (TFmxObject* child : FlowLayout1->ChildList()) {
        auto* control = child->AsControl();
        if (!control) continue;
        ++count;
        cellW = std::max(cellW, static_cast<int>(control->Width() + control->Margins()->Left() + control->Margins()->Right()));
        cellH = std::max(cellH, static_cast<int>(control->Height() + control->Margins()->Top() + control->Margins()->Bottom()));
    }
    // The side is the root of the total cell area, rounded up to whole cells in each direction.
    // Six buttons of 24 by 24 with margins of 2 give cells of 28, an area of 4704 and a side of
    // 69, hence 84 by 84, or three by three cells. Both lengths are at least the side, so the grid
    // has room for count cells. With no buttons the minimum area of 256 gives 16 by 16.
    const int area = std::max(cellW * cellH * count, kMinArea);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area))));
    popupWidth = ((cellW + side - 1) / cellW) * cellW;
    popupHeight = ((cellH + side - 1) / cellH) * cellH;
    SetClientWidth(popupWidth);
    SetClientHeight(popupHeight);
    ResetPosition(this, anchorPoint);
    // Added after placing, so the centring counts only the button grid and Rectangle1's height
    // extends the window downwards.
    SetClientHeight(static_cast<int>(Rectangle1->Height() + static_cast<float>(ClientHeight())));
    Label1->SetText(UnicodeString());
}

int TLayoutToolPopup::CloneCount() const {
    int count = 0;
    for (TFmxObject* child : FlowLayout1->ChildList()) count += dynamic_cast<MoToolClone*>(child) != nullptr;
    return count;
}

void TLayoutToolPopup::FormShow(TObject*) {
    // Starts again from the stored grid size, not the current one, so that Rectangle1's height is
    // added once. With a grid of 84 and a rectangle of 20 the result stays 104 at each showing.
    SetClientWidth(popupWidth);
    SetClientHeight(popupHeight);
    ResetPosition(this, anchorPoint);
    SetClientHeight(static_cast<int>(Rectangle1->Height() + static_cast<float>(ClientHeight())));
    // Above every other window of the program, as a pop-up menu is.
    MoSetWindowLevel(this, TMoWindowLevel::ModalPanel);
    MoOrderFormFront(this);
}

void TLayoutToolPopup::FormClose(TObject*, TCloseAction&) {}

void TLayoutToolPopup::OnCloneClick(TObject* sender) {
    auto* clone = dynamic_cast<MoToolClone*>(sender);
    TControl* source = clone ? clone->source.Get() : nullptr;
    // The source is passed as sender, so its handler sees the real button and not the copy.
    if (source && source->OnClick) source->OnClick(source);
}

void TLayoutToolPopup::OnCloneMouseEnter(TObject* sender) {
    auto* clone = dynamic_cast<MoToolClone*>(sender);
    TControl* source = clone ? clone->source.Get() : nullptr;
    if (!source) return;
    // A tool-bar definition's text comes first. Otherwise the hint is used, but only for a source
    // with a nonzero tag; for the rest the label keeps what it had.
    if (auto* item = dynamic_cast<const GxToolBarItemDef*>(source->TagObject())) Label1->SetText(item->text);
    else if (source->Tag() != 0) Label1->SetText(source->Hint());
}

void TLayoutToolPopup::OnCloneMouseLeave(TObject*) { Label1->SetText(UnicodeString()); }

// Null when the recorded window is gone, hidden or being destroyed; the popup then handles its
// keys itself.
TCommonCustomForm* TLayoutToolPopup::keyReceiver() const {
    TCommonCustomForm* owner = keyOwner_.Get();
    return owner && owner->Visible() && !owner->IsDestroying() ? owner : nullptr;
}

void TLayoutToolPopup::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TCommonCustomForm* owner = keyReceiver();
    // Escape stays here so that it acts on the popup and not on the window behind it. KeyUp makes
    // no such exception, so the release of Escape is forwarded too.
    if (key == vkEscape || !owner) {
        TForm::KeyDown(key, keyChar, shift);
        return;
    }
    owner->KeyDown(key, keyChar, shift);
}

void TLayoutToolPopup::KeyUp(Word& key, char16_t& keyChar, TShiftState shift) {
    if (TCommonCustomForm* owner = keyReceiver())
        owner->KeyUp(key, keyChar, shift);
    else
        TForm::KeyUp(key, keyChar, shift);
}
