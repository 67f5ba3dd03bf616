#pragma once
// The state the attribute panel's operations share (one copy per program),
// and the small helpers they all use. Internal to the panel's library.

#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/model/MoAttributeTraits.h"
#include "app/views/attribute/AttributeRow.h"
#include "platform/ui/Types.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CellSelectorHanlderEx;
class MoAnime;
class TListBoxItem;
class TRectangle;
struct CellSelectorParams;

namespace attribute_panel {

// The rows; row i shows entry i of the project's kind list.
extern std::vector<std::unique_ptr<AttributeRow>> attrItems_;
extern std::map<MoAttributeKind, int> attrToIndexDic_;
extern AttributeRow* sCurrentRow;
extern TListBoxItem* sHoverItem;
extern bool sUpdating;
extern bool sWritingValue;
extern bool sForceValueCommit;
// Value drag.
extern TRectangle* sDragSource;
extern bool sDragActive;
extern bool sDragCommitted;
extern bool sDragRecordingOff;
extern float sDragStartBoxValue;
extern std::array<float, 6> sDragState;
extern bool sSelectingRow;
extern const MoBoundsType* sBoundsTypeChoices;
extern std::array<MoBoundsType, 3> sReducedBoundsTypes;
extern const std::array<MoInheritType, 3> sInheritTypes;
extern int sPartInfoDesignHeight;
extern std::vector<MoAnime*> sSourceAnimes;
// Relative edit.
extern bool sOperandEntered;
extern bool sOperandMouseDrag;
extern bool sOperandLiveApplied;
extern TPointF sOperandPressPos;

CellSelectorHanlderEx& cellSelectorHandler();
CellSelectorParams& cellSelectorParams();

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
    UpdatingGuard() : FlagGuard(sUpdating) {}
};
struct WritingValueGuard : FlagGuard {
    WritingValueGuard() : FlagGuard(sWritingValue) {}
};

// A typed number: the leading number of the text, a comma read as the
// point (MoParseTypedDecimal); no number, or one out of range, reads as 0.
double parseNumber(const UnicodeString& text);
// The number in fixed notation with that many decimals, with a point.
UnicodeString fixedText(double v, int digits);
// The row a control's tag names (the tag is the row's list-item index).
int rowIndexOf(TObject* sender);

// The mouse as the value drag reads and warps it; tests put their own in.
extern std::function<TPointF()> gAttributeMousePos;
extern std::function<void(TPointF)> gAttributeSetMousePos;

}  // namespace attribute_panel
