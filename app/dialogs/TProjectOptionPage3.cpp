/*
 * Edits five base folders as text, with one edit and one browse button per folder. Row i ties
 * together edits[i], buttons[i] and entry i of folders(), so loading, storing and picking all rely
 * on that one order. A picked folder changes only its edit; the record receives the texts in OnOK.
 */
#include "app/dialogs/TProjectOptionPage3.h"

#include "app/dialogs/MoDialogLaunchers.h"
#include "app/dialogs/TProjectOption.h"
#include "app/editing/MoController.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoProjectSettings.h"
#include "app/project/MoProject.h"
#include "app/shell/MoFormTexts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TProjectOptionPage3, TProjectOptionPageBase)

namespace {

// The five folders in row order.
std::array<UnicodeString*, 5> folders(MoProjectSettings& s) {
    return {&s.animeBaseDirectory, &s.cellMapBaseDirectory, &s.imageBaseDirectory, &s.effectBaseDirectory,
            &s.exportBaseDirectory};
}

}  // namespace

TProjectOptionPage3::TProjectOptionPage3(TComponent* owner, MoProjectSettings* settings)
    : TProjectOptionPageBase(owner), settings_(settings) {
    for (int i = 0; i < 5; ++i) {
        // Resource names count from 1 and the arrays from 0: index 0 binds Edit1 and SpeedButton1,
        // index 4 binds Edit5 and SpeedButton5.
        BindField(u"Edit" + IntToStr(i + 1), edits[i]);
        BindField(u"SpeedButton" + IntToStr(i + 1), buttons[i]);
    }
    BindHandler(u"FolderButtonClick", &TProjectOptionPage3::FolderButtonClick);
    LoadResource(u"ProjectOptionPage3");
}

void TProjectOptionPage3::InitPage() {
    MoLocalizeTexts(this, UnicodeString());
    LoadFromSettings(*settings_);
}

void TProjectOptionPage3::LoadFromSettings(const MoProjectSettings& record) {
    // folders() hands out non-const pointers into its argument, so the const record is copied
    // first. The copy has to outlive the loop that reads through them.
    MoProjectSettings copy = record;
    const auto values = folders(copy);
    for (int i = 0; i < 5; ++i) edits[i]->SetText(*values[i]);
}

void TProjectOptionPage3::OnOK() {
    const auto values = folders(*settings_);
    for (int i = 0; i < 5; ++i) *values[i] = edits[i]->Text();
}

void TProjectOptionPage3::OnReset() { LoadFromSettings(MoProjectSettings()); }

void TProjectOptionPage3::FolderButtonClick(TObject* sender) {
    TEdit* edit = nullptr;
    for (int i = 0; i < 5; ++i)
        if (buttons[i] == sender) edit = edits[i];
    if (!edit) return;
    MoProject* project = gController.getProject();
    UnicodeString folder = edit->Text();
    if (project) folder = project->getFolderOpenDialogPath(folder);
    if (!MoSelectFolder(this, formatStringTableText(u"ProjectOptionPage3FolderDlg"), folder)) return;
    // A relative path needs both project mode and an open project; otherwise the picked path is
    // kept, with its separators normalised.
    if (dialogMode() == TProjectOptionMode::Project && project)
        edit->SetText(project->makeRelativePath(folder, UnicodeString()));
    else
        edit->SetText(MoPath::normalizeSeparators(folder));
}
