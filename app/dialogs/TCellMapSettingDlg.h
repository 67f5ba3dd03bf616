#pragma once
// The texture settings of one cell map: whether it overrides the project's
// wrap and filter modes, and its own two modes. The pop-up boxes and their
// labels are enabled while the override is checked; OK writes all three
// fields into the cell map (MoApplyCellMapTexChoice: no undo step), Cancel,
// Escape and the close box change nothing. "Project Default Settings" opens
// the project settings on their default cell-map page, while the window
// that shows them exists. Made for one use by Execute.

#include "app/foundation/MoEnums.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoDialog.h"

#include <vector>

class MoCellMap;
class TButton;
class TCheckBox;
class TLabel;
class TPopupBox;
class TStyleBook;

class TCellMapSettingDlg : public MoDialog {
    MO_DECLARE_CLASS(TCellMapSettingDlg)
public:
    // The cell map is observed; it must outlive the dialog.
    TCellMapSettingDlg(TComponent* owner, MoCellMap* cellMap);
    ~TCellMapSettingDlg() override;

    // Opens modally at the mouse pointer, kept on the owner's screen; true
    // when closed with OK (the cell map has then been written).
    static bool Execute(TForm* owner, MoCellMap* cellMap);

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TButton* OpenDefaultSettingButton = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TLabel* Label2 = nullptr;
    TPopupBox* PopupBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TPopupBox* PopupBox2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    void FormCreate(TObject* sender);
    void CheckBox1Change(TObject* sender);
    void Button1Click(TObject* sender);
    void OpenDefaultSettingButtonClick(TObject* sender);

    // The values of the pop-up boxes' items, in their order.
    const std::vector<MoTexWrapMode>& wrapModeList() const { return wrapModes; }
    const std::vector<MoTexFilterMode>& filterModeList() const { return filterModes; }

private:
    void LoadFromSettings();

    MoCellMap* cellMap;
    std::vector<MoTexWrapMode> wrapModes;
    std::vector<MoTexFilterMode> filterModes;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TCellMapSettingDlg> instance_;
};

// The dialog from its construction to its destruction, else null.
extern TCellMapSettingDlg* CellMapSettingDlg;
