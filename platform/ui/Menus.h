#pragma once
// Menus: items with texts, shortcuts, check marks and sub-items; the main
// menu shown as the form's menu bar; popup menus shown synchronously at a
// screen point; and the hidden menu bar that holds item trees for copying.

#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

// Shortcut codes: a virtual key plus modifier bits.
using TShortCut = int;
inline constexpr TShortCut scCommand = 0x1000, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
// "Ctrl+Shift+S"-style text of a shortcut (the Command role shows as Ctrl).
UnicodeString ShortCutToText(TShortCut shortcut);
// The shortcut of such a text: modifiers "Ctrl" (the Command role), "Meta"
// (the Control role), "Alt" and "Shift" joined to one key name by "+". Key
// names: letters and digits, F1 to F12, Esc (Escape), Return (Enter), Tab,
// Backspace, Del (Delete), Ins (Insert), Space, Home, End, PgUp (PageUp),
// PgDn (PageDown), Left, Right, Up, Down, "Num +", "Num -" and the
// punctuation keys by their character; letter case does not matter. 0 for
// a text that names no key or an unknown word.
TShortCut TextToShortCut(const UnicodeString& text);

class TMenuItem : public TFmxObject {
    MO_DECLARE_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const UnicodeString& Text() const { return text_; }
    void SetText(const UnicodeString& text);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortcut);
    bool IsChecked() const { return checked_; }
    void SetIsChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool autoCheck) { autoCheck_ = autoCheck; }
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool radio) { radioItem_ = radio; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index; }
    TBitmap* Bitmap() { return &bitmap_; }
    bool IsSeparator() const { return text_ == u"-"; }

    int ItemsCount() const;
    TMenuItem* Items(int index) const;
    TMenuItem* ParentItem() const;
    // Runs the item: auto-check, then OnClick.
    virtual void Click();

    TNotifyEvent OnClick;

protected:
    void ChildrenChanged() override;

private:
    void changed();
    UnicodeString text_;
    TShortCut shortCut_ = 0;
    bool checked_ = false, enabled_ = true, visible_ = true, autoCheck_ = false, radioItem_ = false;
    int groupIndex_ = 0;
    TBitmap bitmap_;
};

// The menu bar of a form (shown above the client area).
class TMainMenu : public TFmxObject {
    MO_DECLARE_CLASS(TMainMenu)
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;
    int ItemsCount() const;
    TMenuItem* Items(int index) const;
    // Builds the window's menu bar again from the items.
    void RecreateOSMenu();
    // Rebuilds it once the current event has been handled: the items'
    // changes of one turn of the event loop make one rebuild.
    void RecreateOSMenuLater();
    void Loaded() override;

protected:
    void ParentChanged() override;
    void ChildrenChanged() override;

private:
    bool recreatePending_ = false;
};

class TPopupMenu : public TFmxObject {
    MO_DECLARE_CLASS(TPopupMenu)
public:
    explicit TPopupMenu(TComponent* owner);
    int ItemsCount() const;
    TMenuItem* Items(int index) const;
    // Shows the menu at a screen point and runs the chosen item's Click.
    void Popup(float x, float y);
    // Shows the menu and returns the chosen item without running it (null
    // when dismissed). Returns after the menu has closed.
    TMenuItem* PopupChoose(float x, float y);
    TControl* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TControl* c) { popupComponent_ = c; }
    TNotifyEvent OnPopup;

private:
    TControl* popupComponent_ = nullptr;
};

// A control holding menu items (used hidden, as a store of item trees).
class TMenuBar : public TStyledControl {
    MO_DECLARE_CLASS(TMenuBar)
public:
    explicit TMenuBar(TComponent* owner);
    int ItemsCount() const;
    TMenuItem* Items(int index) const;
    void Paint() override;
};

// Shows items (of any parent) as a popup at a screen point; the chosen
// item, or null. Sub-items become submenus; "-" items separators. The
// marked item (a list's current value) is highlighted as the menu opens,
// and the arrow keys move from it.
TMenuItem* MoPopupItems(const std::vector<TMenuItem*>& items, TPointF screenPoint,
                        const TMenuItem* marked = nullptr);
