/*
 * Edits the texture settings of one cell map through a check box and two popup boxes. Execute
 * builds the dialog around the caller's cell map, FormCreate loads the current values into the
 * controls, and Button1Click writes them back in a single step. Until then the cell map is
 * untouched, so leaving the dialog another way needs no undo. The mode lists are kept beside the
 * popup boxes because a choice is read back by its position.
 */
#include "app/dialogs/TCellMapSettingDlg.h"

#include "app/dialogs/MoCellMapTexChoices.h"
#include "app/dialogs/MoValueListPopup.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoCellMap.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

#include <memory>

MO_DEFINE_CLASS(TCellMapSettingDlg, MoDialog)

TCellMapSettingDlg* CellMapSettingDlg = nullptr;

namespace {

// The project settings in their project mode, on the default cell-map page.
constexpr int kProjectSettingsMode = 0;
constexpr int kDefaultCellMapPage = 6;

}  // namespace

// The cell map is borrowed, not owned, and has to outlive the dialog. It is stored before the
// resource is loaded, since FormCreate reads it.
TCellMapSettingDlg::TCellMapSettingDlg(TComponent* owner, MoCellMap* cellMap) : MoDialog(owner), cellMap(cellMap) {
    instance_.Point(CellMapSettingDlg, this);
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"OpenDefaultSettingButton", OpenDefaultSettingButton);
    BindField(u"CheckBox1", CheckBox1);
    BindField(u"Label2", Label2);
    BindField(u"PopupBox1", PopupBox1);
    BindField(u"Label1", Label1);
    BindField(u"PopupBox2", PopupBox2);
    BindField(u"Button1", Button1);
    BindField(u"Button2", Button2);
    BindHandler(u"FormCreate", &TCellMapSettingDlg::FormCreate);
    BindHandler(u"FormShow", &TCellMapSettingDlg::FormShow);
    BindHandler(u"FormClose", &TCellMapSettingDlg::FormClose);
    BindHandler(u"CheckBox1Change", &TCellMapSettingDlg::CheckBox1Change);
    BindHandler(u"Button1Click", &TCellMapSettingDlg::Button1Click);
    BindHandler(u"OpenDefaultSettingButtonClick", &TCellMapSettingDlg::OpenDefaultSettingButtonClick);
    LoadResource(u"CellMapSettingDlg");
}

TCellMapSettingDlg::~TCellMapSettingDlg() = default;

void TCellMapSettingDlg::FormCreate(TObject*) {
    SetCaption(stringTableText(u"CellMapSettingDlgCaption"));
    MoLocalizeTexts(this, UnicodeString());
    LoadFromSettings();
    MoArrangeDialogButtons(Button1, Button2, nullptr);
    // Without the window of the project settings the button would do nothing.
    OpenDefaultSettingButton->SetEnabled(MoHostImplements(MO_HOST_OPERATION(toolDialogs, projectOptions)));
    CheckBox1->SetFocus();
}

void TCellMapSettingDlg::LoadFromSettings() {
    // Kept as members so that item n of a popup box and entry n of its list stay the same mode
    // until Button1Click.
    wrapModes = MoOfferedWrapModes();
    filterModes = MoOfferedFilterModes();
    CheckBox1->SetIsChecked(cellMap->overrideTexSettings);
    // Selected by value: a mode read from a file may be none of the items.
    fillPopupBox(PopupBox1, wrapModes);
    PopupBox1->SetItemIndex(MoOfferedWrapModeIndex(cellMap->wrapMode));
    fillPopupBox(PopupBox2, filterModes);
    PopupBox2->SetItemIndex(MoOfferedFilterModeIndex(cellMap->filterMode));
    // Called directly, so that the controls below match the check box whether or not setting it
    // raised a change event.
    CheckBox1Change(CheckBox1);
}

void TCellMapSettingDlg::CheckBox1Change(TObject*) {
    const bool own = CheckBox1->IsChecked();
    // Disabling leaves the chosen items in place, so checking the box again brings the same modes
    // back.
    for (TControl* control : {static_cast<TControl*>(Label2), static_cast<TControl*>(PopupBox1),
                              static_cast<TControl*>(Label1), static_cast<TControl*>(PopupBox2)})
        control->SetEnabled(own);
}

void TCellMapSettingDlg::Button1Click(TObject*) {
    MoCellMapTexChoice choice;
    // All three values are passed on, also the modes when the box is unchecked; the flag travels
    // with them.
    choice.overrideTexSettings = CheckBox1->IsChecked();
    choice.wrapMode = wrapModes.at(static_cast<std::size_t>(PopupBox1->ItemIndex()));
    choice.filterMode = filterModes.at(static_cast<std::size_t>(PopupBox2->ItemIndex()));
    MoApplyCellMapTexChoice(*cellMap, choice);
}

void TCellMapSettingDlg::OpenDefaultSettingButtonClick(TObject*) {
    // The host is looked up at each click, and without one the click has no effect.
    if (MoToolDialogHost* host = MoGetControllerHosts().toolDialogs)
        host->projectOptions(kProjectSettingsMode, kDefaultCellMapPage);
}

bool TCellMapSettingDlg::Execute(TForm* owner, MoCellMap* cellMap) {
    // Without a cell map no window opens, and the caller gets the same false as for a dialog that
    // was not confirmed.
    if (!cellMap) return false;
    std::unique_ptr<TCellMapSettingDlg> dialog(new TCellMapSettingDlg(owner, cellMap));
    // Without an owner the dialog itself stands in as the reference window for the placement.
    MoAdjustWindowPosAtMouseCursor(owner ? static_cast<TCommonCustomForm*>(owner) : dialog.get(), dialog.get());
    return MoShowModal(dialog.get()) == mrOk;
}
