#pragma once
// One dockable pane of the main window as the pane registry keeps it. A
// plain value: the registry owns the record, the controls it points to
// belong to the main form and the panel forms.

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Control.h"

#include <deque>
#include <functional>

class TForm;
class TImage;
class TSplitter;
class TText;

struct MoPaneInfo {
    UnicodeString name;          // empty: never registered
    UnicodeString caption;
    UnicodeString partnerName;   // the pane sharing the column; empty when none
    bool floating = false;
    bool visible = true;
    bool dockedVisible = true;
    // Side columns stack their pair top to bottom; the centre sets it side by side.
    bool sideColumn = false;
    TForm* form = nullptr;
    TControl* entireLayout = nullptr;
    TControl* baseLayout = nullptr;
    TControl* contentLayout = nullptr;
    TText* floatingCaption = nullptr;
    TText* dockedCaption = nullptr;
    TControl* dockPanel = nullptr;
    TText* statusText = nullptr;
    TControl* paneLayout = nullptr;
    TSplitter* paneSplitter = nullptr;
    TAlignLayout paneAlign = TAlignLayout::None;
    TControl* partnerLayout = nullptr;
    TAlignLayout partnerAlign = TAlignLayout::None;
    TControl* columnLayout = nullptr;
    TSplitter* columnSplitter = nullptr;
    TAlignLayout columnAlign = TAlignLayout::None;
    TControl* neighbourLayout = nullptr;
    TAlignLayout neighbourAlign = TAlignLayout::None;
    // The layout of the pair whose extent the pane splitter sets.
    TControl* sizedLayout = nullptr;
    // The column's outermost layout, whose extent is kept while it hides.
    TControl* outerLayout = nullptr;
    TControl* toolBarLayout = nullptr;
    TControl* headerToolArea = nullptr;
    TImage* showHiddenToolsButton = nullptr;
    // Tool buttons of the docked header that did not fit, in the order hidden.
    std::deque<TControl*> hiddenToolButtons;
    UnicodeString helpKey = u"invalid";
    // Called when the pane shows in its docked slot.
    std::function<void(MoPaneInfo&)> onShowOnPane;
};
