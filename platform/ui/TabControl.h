#pragma once
// Tab controls: a row of tabs over pages; each tab item holds its page's
// controls and only the active one is shown.

#include "platform/ui/StdCtrls.h"

class TTabControl;

class TTabItem : public TTextControl {
    MO_DECLARE_CLASS(TTabItem)
public:
    explicit TTabItem(TComponent* owner);
    TTabControl* TabControl() const;
    bool IsSelected() const;
};

enum class TTabPosition { Top, Bottom, None };

class TTabControl : public TStyledControl {
    MO_DECLARE_CLASS(TTabControl)
public:
    explicit TTabControl(TComponent* owner);
    int TabCount() const;
    TTabItem* Tabs(int index) const;
    int TabIndex() const { return tabIndex_; }
    // Shows the tab's page; OnChange when the index changed.
    void SetTabIndex(int index);
    TTabItem* ActiveTab() const { return Tabs(tabIndex_); }
    void SetActiveTab(TTabItem* tab);
    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition p);
    float TabHeight() const { return tabPosition_ == TTabPosition::None ? 0 : tabHeight_; }
    TTabItem* Add(const UnicodeString& text);

    void DoRealign() override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    // Focused (where the form lets it take the focus), Left and Right show
    // the tab before and after.
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;
    void Paint() override;
    TNotifyEvent OnChange;

protected:
    void DoAddObject(TFmxObject* child) override;
    void DoRemoveObject(TFmxObject* child) override;

private:
    std::vector<TRectF> tabRects() const;
    int tabIndex_ = -1;
    TTabPosition tabPosition_ = TTabPosition::Top;
    float tabHeight_ = 26;
};
