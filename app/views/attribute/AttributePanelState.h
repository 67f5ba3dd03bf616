#pragma once
// The state the attribute panel's operations share, one object the panel
// owns, and the small helpers they all use. Internal to the panel's library.

#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/model/MoAttributeTraits.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/attribute/CellSelectorHanlderEx.h"
#include "app/views/attribute/AttributeRow.h"
#include "platform/ui/Types.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class MoAnime;
class TListBoxItem;
class TRectangle;

namespace attribute_panel {

// Everything the panel's operations share, owned by the panel.
struct AttributePanelState {
    AttributePanelState();
    ~AttributePanelState();
    AttributePanelState(const AttributePanelState&) = delete;
    AttributePanelState& operator=(const AttributePanelState&) = delete;

    // The rows; row i shows entry i of the project's kind list.
    std::vector<std::unique_ptr<AttributeRow>> attrItems;
    std::map<MoAttributeKind, int> attrToIndexDic;
    AttributeRow* currentRow = nullptr;
    TListBoxItem* hoverItem = nullptr;
    bool updating = false;
    bool writingValue = false;
    bool forceValueCommit = false;
    // Value drag: its undo step lives from the press to however the drag
    // ends.
    TRectangle* dragSource = nullptr;
    MoUndoDragStep dragStep;
    bool dragActive = false;
    bool dragCommitted = false;
    float dragStartBoxValue = 0;
    std::array<float, 6> dragState = {-1, -1, -1, -1, -1, -1};
    bool selectingRow = false;
    const MoBoundsType* boundsTypeChoices = nullptr;
    std::array<MoBoundsType, 3> reducedBoundsTypes = {MoBoundsType::invalid, MoBoundsType::invalid,
                                                      MoBoundsType::invalid};
    int partInfoDesignHeight = -1;
    std::vector<MoAnime*> sourceAnimes;
    // Relative edit.
    bool operandEntered = false;
    bool operandMouseDrag = false;
    bool operandLiveApplied = false;
    TPointF operandPressPos;
    // The cell selector of the CELL row and what it is opened with.
    CellSelectorHanlderEx cellSelectorHandler;
    CellSelectorParams cellSelectorParams;
    // The mouse as the value drag reads and warps it; tests put their own in.
    std::function<TPointF()> mousePos;
    std::function<void(TPointF)> setMousePos;
};

extern const std::array<MoInheritType, 3> kInheritTypes;

// Saves a flag and sets it; the saved value comes back at the end of the
// scope (never a plain clear, so nested writes keep the outer state).
class FlagGuard {
public:
    explicit FlagGuard(bool& flag, bool value = true) : flag_(flag), saved_(flag) { flag = value; }
    ~FlagGuard() { flag_ = saved_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool saved_;
};
struct UpdatingGuard : FlagGuard {
    explicit UpdatingGuard(AttributePanelState& state) : FlagGuard(state.updating) {}
};
struct WritingValueGuard : FlagGuard {
    explicit WritingValueGuard(AttributePanelState& state) : FlagGuard(state.writingValue) {}
};

// A typed number: the leading number of the text, a comma read as the
// point (MoParseTypedDecimal); no number, or one out of range, reads as 0.
double parseNumber(const UnicodeString& text);
// The number in fixed notation with that many decimals, with a point.
UnicodeString fixedText(double v, int digits);
// The row a control's tag names (the tag is the row's list-item index).
int rowIndexOf(TObject* sender);

}  // namespace attribute_panel
