#pragma once
// The cell chosen in the cell selector for the CELL row becomes a key edit
// of the CELL attribute; the tag filter in force when the selector closed is
// stored in the selected parts' cell tag.

#include "app/dialogs/TCellReferenceForm.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/editing/MoPartPredicate.h"
#include "platform/rtl/UnicodeString.h"

class MoAttribute;

class CellSelectorHanlderEx : public CellSelectorHanlder {
public:
    void onClose(CellSelectorParams* params) override;

    // Filled by the launcher before the selector opens.
    MoKeyEditRequest request;
    MoAttribute* attribute = nullptr;
};

// Sets a part's cell tag through one undoable part edit when it differs.
class ChangeRefCellTag : public MoPartPredicate {
public:
    explicit ChangeRefCellTag(const UnicodeString& tag_) : tag(tag_) {}
    void operator()(MoPart* part) override;

    UnicodeString tag;
};
