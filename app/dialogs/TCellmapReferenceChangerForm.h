#pragma once
// Which cell map the keys of a cell map shall refer to instead: one row per
// cell map of the project with the destination to choose, and the two
// options of the change. It works on the caller's map itself: every choice
// is written into it at once. Its TopLayout shows inside the animation
// selector; the selected-only change shows the form itself. One instance
// for the run.

#include "platform/ui/Forms.h"

#include <map>
#include <vector>

class MoCellMap;
class MoProject;
class TButton;
class TCheckBox;
class TComboBox;
class TLayout;
class TStyleBook;
class TVertScrollBox;

class TCellmapReferenceChangerForm : public TForm {
    MO_DECLARE_CLASS(TCellmapReferenceChangerForm)
public:
    explicit TCellmapReferenceChangerForm(TComponent* owner);
    ~TCellmapReferenceChangerForm() override;

    // Forgets the project and the map; no rows, options off.
    void reset();
    // One row per cell map of the project, showing its entry of the map
    // (itself when it has none). The map is kept, not copied.
    void setup(MoProject* project, std::map<MoCellMap*, MoCellMap*>* replaceMap);
    // The destination chooser of a source cell map's row (null: no row).
    TComboBox* destinationBox(const MoCellMap* source) const;

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* TopLayout = nullptr;
    TVertScrollBox* MapList = nullptr;
    TCheckBox* AddCellIfDstDoesntHave_CheckBox = nullptr;
    TCheckBox* RemoveInvalidCellRef_CheckBox = nullptr;
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;

private:
    struct Row {
        MoCellMap* source;
        TComboBox* box;
    };
    void destinationChanged(TObject* sender);
    std::map<MoCellMap*, MoCellMap*>* replaceMap_ = nullptr;
    std::vector<MoCellMap*> cellMaps_;  // in name order
    std::vector<Row> rows_;
};

extern TCellmapReferenceChangerForm* CellmapReferenceChangerForm;
