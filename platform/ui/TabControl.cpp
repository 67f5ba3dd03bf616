/*
 * Keeps tab items as children and shows one of them by an index that counts only the tab items, in
 * child order. Clicks, arrow keys, adding and removing all change the page through SetTabIndex,
 * which sets visibility, lays out, repaints and then tells OnChange. DoRealign gives the tab items
 * the page area, while the row of tabs is drawn by the control itself. MouseDown and Paint both
 * take the row from tabRects, so what is clicked matches what is drawn.
 */
#include "platform/ui/TabControl.h"

#include "platform/ui/Keys.h"
#include "platform/ui/StyleBook.h"

#include <algorithm>

MO_DEFINE_CLASS(TTabItem, TTextControl)
MO_DEFINE_CLASS(TTabControl, TStyledControl)

TTabItem::TTabItem(TComponent* owner) : TTextControl(owner) { SetHitTest(false); }

TTabControl* TTabItem::TabControl() const { return dynamic_cast<TTabControl*>(Parent()); }

bool TTabItem::IsSelected() const {
    TTabControl* tc = TabControl();
    return tc && tc->ActiveTab() == this;
}

TTabControl::TTabControl(TComponent* owner) : TStyledControl(owner) {
    SetSize(300, 200);
    SetClipChildren(true);
}

int TTabControl::TabCount() const {
    int n = 0;
    for (TFmxObject* o : ChildList())
        if (dynamic_cast<TTabItem*>(o))
            ++n;
    return n;
}

// The index counts down only on tab items, so other children are skipped. A negative or too large
// index gives null, which is how ActiveTab answers when no tab is shown.
TTabItem* TTabControl::Tabs(int index) const {
    for (TFmxObject* o : ChildList())
        if (auto* t = dynamic_cast<TTabItem*>(o); t && index-- == 0)
            return t;
    return nullptr;
}

void TTabControl::SetTabIndex(int index) {
    // -1 is accepted and hides every page. Other values out of range fall back to the first tab:
    // with three tabs, 5 becomes 0.
    if (index < -1 || index >= TabCount())
        index = TabCount() > 0 ? 0 : -1;
    if (index == tabIndex_)
        return;
    // Stored before the steps below, so layout, painting and the OnChange handler see the new
    // index.
    tabIndex_ = index;
    for (int i = 0; i < TabCount(); ++i) Tabs(i)->SetVisible(i == index);
    Realign();
    Repaint();
    if (OnChange)
        OnChange(this);
}

// A null tab, or one that is not in this control, matches nothing and changes nothing.
void TTabControl::SetActiveTab(TTabItem* tab) {
    for (int i = 0; i < TabCount(); ++i)
        if (Tabs(i) == tab)
            SetTabIndex(i);
}

void TTabControl::SetTabPosition(TTabPosition p) {
    tabPosition_ = p;
    Realign();
}

TTabItem* TTabControl::Add(const UnicodeString& text) {
    // The tab belongs to the control's own owner; the control is only its parent.
    auto* tab = new TTabItem(Owner());
    tab->SetText(text);
    AddObject(tab);
    return tab;
}

void TTabControl::DoAddObject(TFmxObject* child) {
    TStyledControl::DoAddObject(child);
    if (auto* tab = dynamic_cast<TTabItem*>(child)) {
        // With no page shown, the first tab in the list is selected, which also fires OnChange.
        // Otherwise a new tab starts hidden so that it does not cover the active page.
        if (tabIndex_ < 0) {
            tabIndex_ = -1;
            SetTabIndex(0);
        } else {
            tab->SetVisible(false);
        }
        Realign();
    }
}

void TTabControl::DoRemoveObject(TFmxObject* child) {
    TStyledControl::DoRemoveObject(child);
    if (dynamic_cast<TTabItem*>(child) && !IsDestroying()) {
        int count = TabCount();
        // Removing the last of three tabs while it is active gives min(2, 1) = 1, the new last
        // tab. Removing the only tab gives -1.
        int index = std::min(tabIndex_, count - 1);
        // The same number may now mean another tab, and SetTabIndex would return early on an equal
        // index without updating visibility.
        tabIndex_ = -2;  // forces the change
        SetTabIndex(index);
    }
}

void TTabControl::DoRealign() {
    // At the default size of 300 by 200 the page runs from y 26 to 200 with tabs on top, and from
    // 0 to 174 with tabs at the bottom. Without tabs TabHeight is 0 and the page fills the
    // control.
    float top = tabPosition_ == TTabPosition::Top ? TabHeight() : 0;
    float bottom = tabPosition_ == TTabPosition::Bottom ? TabHeight() : 0;
    for (int i = 0; i < TabCount(); ++i) Tabs(i)->SetBoundsAligned({0, top, Width(), Height() - bottom});
    TStyledControl::DoRealign();
}

std::vector<TRectF> TTabControl::tabRects() const {
    std::vector<TRectF> rects;
    // A tiny bitmap lends its canvas for measuring text, so the widths can be had outside
    // painting, as a mouse click needs.
    TBitmap probe(1, 1);
    TCanvas* canvas = MoBitmapCanvas(probe);
    float x = 2;
    float y = tabPosition_ == TTabPosition::Bottom ? Height() - tabHeight_ : 0;
    for (int i = 0; i < TabCount(); ++i) {
        TFont f = Tabs(i)->EffectiveFont();
        canvas->Font()->Assign(&f);
        // The text is drawn centred, so this leaves 12 on each side. A text 40 wide gives a tab
        // from 2 to 66, and the next one starts at 68.
        float w = canvas->TextWidth(Tabs(i)->Text()) + 24;
        rects.push_back({x, y, x + w, y + tabHeight_});
        x += w + 2;
    }
    return rects;
}

void TTabControl::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
    TStyledControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || tabPosition_ == TTabPosition::None)
        return;
    auto rects = tabRects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains({x, y}))
            SetTabIndex(int(i));
}

void TTabControl::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TStyledControl::KeyDown(key, keyChar, shift);
    if (key != vkLeft && key != vkRight)
        return;
    // The ends do not wrap round. From -1, Right shows the first tab and Left does nothing.
    const int next = tabIndex_ + (key == vkLeft ? -1 : 1);
    if (next >= 0 && next < TabCount())
        SetTabIndex(next);
    // The arrow is used up even at an end, so code that looks at the key afterwards finds none.
    key = 0;
}

void TTabControl::Paint() {
    TCanvas* c = Canvas();
    const TStyleEntry& s = Style();
    float o = AbsoluteOpacity();
    float top = tabPosition_ == TTabPosition::Top ? TabHeight() : 0;
    float bottom = tabPosition_ == TTabPosition::Bottom ? TabHeight() : 0;
    TBrush page(TBrushKind::Solid, s.Color(u"Fill", 0xFF3C3C3C));
    c->FillRect({0, top, Width(), Height() - bottom}, 0, 0, 0, o, &page);
    TStrokeBrush edge(TBrushKind::Solid, s.Color(u"Stroke", 0xFF2A2A2A));
    // A stroke lies centred on its path, so the half-pixel inset keeps a line one pixel wide
    // inside the page.
    c->DrawRect({0.5f, top + 0.5f, Width() - 0.5f, Height() - bottom - 0.5f}, 0, 0, 0, o, &edge);
    if (tabPosition_ == TTabPosition::None)
        return;
    auto rects = tabRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        bool active = int(i) == tabIndex_;
        TRectF r = rects[i];
        TBrush tab(TBrushKind::Solid, active ? s.Color(u"ActiveTab", 0xFF3C3C3C) : s.Color(u"Tab", 0xFF2E2E2E));
        // Only the corners away from the page are rounded; the side that meets it stays square.
        int corners = tabPosition_ == TTabPosition::Top ? (TCanvas::TopLeft | TCanvas::TopRight)
                                                        : (TCanvas::BottomLeft | TCanvas::BottomRight);
        c->FillRect(r, 4, 4, corners, o, &tab);
        if (active) {
            TBrush accent(TBrushKind::Solid, s.Color(u"Accent", 0xFF3A78C2));
            // The accent line is 2 high and lies on the tab's outer edge: for bottom tabs in a
            // control 200 high, from 198 to 200.
            TRectF line = tabPosition_ == TTabPosition::Top ? TRectF(r.Left, r.Top, r.Right, r.Top + 2)
                                                            : TRectF(r.Left, r.Bottom - 2, r.Right, r.Bottom);
            c->FillRect(line, 0, 0, 0, o, &accent);
        }
        TTabItem* item = Tabs(int(i));
        TFont f = item->EffectiveFont();
        c->Font()->Assign(&f);
        c->Fill()->SetKind(TBrushKind::Solid);
        c->Fill()->SetColor(active ? s.Color(u"ActiveFontColor", 0xFFFFFFFF) : s.Color(u"FontColor", 0xFFB0B0B0));
        c->FillText(r, item->Text(), false, o, 0, TTextAlign::Center);
        if (active && IsFocused()) {
            TStrokeBrush focus(TBrushKind::Solid, s.Color(u"Accent", 0xFF3A78C2));
            c->DrawRect({r.Left + 0.5f, r.Top + 0.5f, r.Right - 0.5f, r.Bottom - 0.5f}, 4, 4, corners, o, &focus);
        }
    }
}
