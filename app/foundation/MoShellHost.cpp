#include "app/foundation/MoShellHost.h"

#include "app/foundation/MoPath.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {
MoShellHost* gShellHost = nullptr;
}  // namespace

MoShellHost* MoSetShellHost(MoShellHost* host) { return std::exchange(gShellHost, host); }

MoShellHost* MoGetShellHost() { return gShellHost; }

UnicodeString ToString(GxCommandTrigger trigger) {
    switch (trigger) {
    case GxCommandTrigger::button: return u"button";
    case GxCommandTrigger::menuOrAccel: return u"menuOrAccel";
    case GxCommandTrigger::contextMenu: return u"contextMenu";
    case GxCommandTrigger::shortcut: return u"shortcut";
    default: return u"unknown";
    }
}

std::uint32_t MoDefaultColorTable(const UnicodeString& name, bool* found) {
    static const std::map<UnicodeString, std::uint32_t> table = {
        {u"LabelColorRed", 0xFFFF756Eu},  {u"LabelColorOrange", 0xFFFAA755u}, {u"LabelColorYellow", 0xFFE3DB5Eu},
        {u"LabelColorGreen", 0xFF95DE7Du}, {u"LabelColorBlue", 0xFF89BDF8u},  {u"LabelColorViolet", 0xFFA28DDDu},
        {u"LabelColorGray", 0xFFACACACu},
        {u"GizmoFrame", 0xFF87CEEBu},
        // The timeline panel ("FrameControl") and its rows ("FrameControlItem").
        {u"ChartSliderText", 0xFFFFFFFFu},
        {u"ChartSliderLine", 0xFFAAAAAAu},
        {u"ChartSliderThumb", 0x80FFFF00u},
        {u"ChartSliderThumbBorder", 0xFF404000u},
        {u"ChartSliderBottomLine", 0xFF202020u},
        {u"TreeBack", 0xFF303030u},
        {u"ChartBack", 0xFF303030u},
        {u"ChartTimeLine", 0x60FFFF00u},
        {u"ChartKeyDragOverlay", 0x3000FF00u},
        {u"ChartSliderRepeat", 0xFF909090u},
        {u"ChartSliderRepeatBorder", 0xFF000000u},
        {u"ChartSliderLabel", 0xFF209020u},
        {u"ChartSliderLabelCurrent", 0xFF00FF00u},
        {u"ChartSliderOverlay", 0x40FFFF00u},
        {u"ChartSliderThumbSelectionAvailable", 0x80FF0000u},
        {u"ChartSliderThumbBorderSelectionAvailable", 0xFF400000u},
        {u"ChartTimeLineSelectionAvailable", 0x80FF0000u},
        {u"ChartSliderStartEnd", 0x80000000u},
        {u"TreeTitle", 0xFFFFFFFFu},
        {u"TreeItemBorder", 0xFF252525u},
        {u"TreeItemBack1", 0xFF505050u},
        {u"TreeItemBack2", 0xFF454545u},
        {u"TreeAttrBack1", 0xFF404040u},
        {u"TreeAttrBack2", 0xFF383838u},
        {u"TreeSelectedOverlay", 0x400000FFu},
        {u"TreeSelectedBorder", 0xFF00D7FFu},
        {u"TreeJointParts", 0xFFF06E64u},
        {u"ChartItemBorder", 0xFF252525u},
        {u"ChartSelectedOverlay", 0x40E0E000u},
        {u"ChartAttrSelectedOverlay", 0x40E0E000u},
        {u"TreeDragOverItem", 0x800060FFu},
        {u"TreeDragOverBorder", 0x800060FFu},
        {u"ChartItem1", 0xFF505050u},
        {u"ChartItem2", 0xFF454545u},
        {u"ChartItemMark1", 0xDD62E3DEu},
        {u"ChartItemMark2", 0xDD57C9C5u},
        {u"ChartItemLine1", 0x806464E8u},
        {u"ChartItemLine2", 0x804646E3u},
        {u"ChartItemLine3", 0x80E86464u},
        {u"ChartItemLine4", 0x80E34646u},
        {u"ChartItemLineInvisible1", 0x606464E8u},
        {u"ChartItemLineInvisible2", 0x604646E3u},
        {u"ChartAttr1", 0xFF404040u},
        {u"ChartAttr2", 0xFF383838u},
        {u"ChartAttrMark1", 0xDD20DA26u},
        {u"ChartAttrMark2", 0xDD1DC022u},
        {u"ChartAttrLine1", 0x8020DA26u},
        {u"ChartAttrLine2", 0x801DC022u},
        {u"ChartAttrLine3", 0x80D04A26u},
        {u"ChartAttrLine4", 0x80CD3022u},
        {u"ChartAttrLineInvisible1", 0x4020DA26u},
        {u"ChartAttrLineInvisible2", 0x401DC022u},
        {u"ChartItemMarkWithUserData1", 0xDDE86464u},
        {u"ChartItemMarkWithUserData2", 0xDDDF2B2Bu},
        {u"ChartItemInstanceRange", 0xFFD0D0FFu},
        {u"ChartSelectedBase1", 0x300000FFu},
        {u"ChartSelectedBase2", 0x200000FFu},
        {u"ChartItemFindAttribute", 0xFFFFFF40u},
    };
    const auto it = table.find(name);
    if (found) *found = it != table.end();
    return it == table.end() ? 0 : it->second;
}

void MoAddRecentDocument(std::deque<UnicodeString>& documents, const UnicodeString& path) {
    const UnicodeString normalised = MoPath::normalizeSeparators(path);
    const auto same = std::find(documents.begin(), documents.end(), normalised);
    if (same != documents.end()) documents.erase(same);
    documents.push_front(normalised);
}
