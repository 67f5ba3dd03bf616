/*
 * Runs one modal settings window in three modes: a project's settings, the editor preferences, or
 * the defaults of new projects. Execute fills the dialog's working records, builds the pages on
 * pointers to those records, shows the window, and copies the records out if OK was pressed. Page
 * choice flows through the tree: selecting an item fires TVChange, which swaps the page into
 * PageBase. Window placement, the last viewed page and the pointer to the open dialog are static
 * state shared between instances. The order matters: records are filled before buildPages, the
 * tree is complete before an item is selected, and pages collect their edits before the records
 * are applied.
 */
#include "app/dialogs/TProjectOption.h"

#include "app/dialogs/TEnvironmentPage1.h"
#include "app/dialogs/TProjectOptionPage1.h"
#include "app/dialogs/TProjectOptionPage2.h"
#include "app/dialogs/TProjectOptionPage3.h"
#include "app/dialogs/TProjectOptionPage4.h"
#include "app/dialogs/TProjectOptionPage5.h"
#include "app/dialogs/TProjectOptionPage6.h"
#include "app/dialogs/TProjectOptionPage8.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoShellHost.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/gl/MoGLTexture.h"
#include "app/model/MoSignal.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(TProjectOption, MoDialog)

namespace {

// A left and top of -1 mean that no position is kept, so placeWindow leaves the window where the
// cursor placement put it.
MoRectOf<int> defaultPlacement() { return MoRectOf<int>(-1, -1, 717, 500); }

// Returned by reference: callers write through it, and the value outlives each dialog for the rest
// of the run.
MoRectOf<int>& placement() {
    static MoRectOf<int> kept = defaultPlacement();
    return kept;
}

// Written by TVChange in Project mode and by setLastPage; Execute reads it when asked for
// LastPage.
ProjectOptionPage& keptLastPage() {
    static ProjectOptionPage page = ProjectOptionPage::Compatibility;
    return page;
}

// The innermost open dialog. Nested ones form a chain through outer_, so this is the head of a
// stack and not a single slot.
TProjectOption*& openInstance() {
    static TProjectOption* dialog = nullptr;
    return dialog;
}

// The tree text of each page, mapped back to the page when it is chosen.
// "ProjectOptionPage7" names no page.
struct PageData {
    ProjectOptionPage page;
    const char16_t* textId;
};
// buildPages indexes this table by the enum value, so the first entries must stay in enum order:
// Others is 4 and entry 4 is "ProjectOptionPage5". This does not hold to the end: DefaultCellMap
// is 6, but entry 6 is "ProjectOptionPage7" and its own text is entry 7. Look that page up by
// text, as TVChange does, or name its id directly.
constexpr PageData pageDataTbl[] = {
    {ProjectOptionPage::Import, u"ProjectOptionPage1"},       {ProjectOptionPage::Export, u"ProjectOptionPage2"},
    {ProjectOptionPage::BaseFolder, u"ProjectOptionPage3"},   {ProjectOptionPage::Compatibility, u"ProjectOptionPage4"},
    {ProjectOptionPage::Others, u"ProjectOptionPage5"},       {ProjectOptionPage::DefaultAnimation, u"ProjectOptionPage6"},
    {ProjectOptionPage::Import, u"ProjectOptionPage7"},       {ProjectOptionPage::DefaultCellMap, u"ProjectOptionPage8"},
};

// Null when the main form is absent or is not a TForm.
TForm* applicationForm() { return dynamic_cast<TForm*>(Application->MainForm()); }

MoProject* currentProject() { return gController.getProject(); }

}  // namespace

// The constructor binds the names and loads the form but makes no pages. Execute still has to fill
// the records and call buildPages before the dialog is shown.
TProjectOption::TProjectOption(TComponent* owner, TProjectOptionMode mode)
    : MoDialog(owner, EndKeys::dialog), mode_(mode) {
    BindField(u"TV", TV);
    BindField(u"Button1", Button1);
    BindField(u"Button2", Button2);
    BindField(u"Button3", Button3);
    BindField(u"HelpButton", HelpButton);
    BindField(u"Button_ProjDef", Button_ProjDef);
    BindField(u"PageBase", PageBase);
    BindField(u"Layout1", Layout1);
    BindHandler(u"FormCreate", &TProjectOption::FormCreate);
    BindHandler(u"FormShow", &TProjectOption::FormShow);
    BindHandler(u"FormHide", &TProjectOption::FormHide);
    BindHandler(u"FormClose", &TProjectOption::FormClose);
    BindHandler(u"FormResize", &TProjectOption::FormResize);
    BindHandler(u"FormKeyDown", &TProjectOption::FormKeyDown);
    BindHandler(u"Button1Click", &TProjectOption::Button1Click);
    BindHandler(u"Button2Click", &TProjectOption::Button2Click);
    BindHandler(u"Button3Click", &TProjectOption::Button3Click);
    BindHandler(u"Button_ProjDefClick", &TProjectOption::Button_ProjDefClick);
    BindHandler(u"HelpButtonClick", &TProjectOption::HelpButtonClick);
    BindHandler(u"TVChange", &TProjectOption::TVChange);
    // The preferences open the defaults over themselves: the outer dialog
    // is the open one again when the inner goes.
    outer_ = openInstance();
    // Set before the resource loads, so a handler that runs during loading already finds this
    // dialog as the open one.
    openInstance() = this;
    LoadResource(u"ProjectOption");
}

// Pages are deleted here in the body, while the records they point to are still alive; members are
// destroyed after it. FormHide may already have left the form views by this time.
TProjectOption::~TProjectOption() {
    LeaveFormViews();
    // The listed pages go first; the others with their owner.
    for (TProjectOptionPageBase* page : listed_) {
        // Taken out of created_ before the delete, or the second loop would delete the same page
        // again.
        created_.erase(std::remove(created_.begin(), created_.end(), page), created_.end());
        delete page;
    }
    listed_.clear();
    for (TProjectOptionPageBase* page : created_) delete page;
    created_.clear();
    // Guarded so that a dialog which is not the innermost leaves the pointer alone.
    if (openInstance() == this) openInstance() = outer_;
}

// Neither switch is on: the import and export pages are built but not listed.
bool TProjectOption::listImportPage = false;
bool TProjectOption::listExportPage = false;

TProjectOption* TProjectOption::openDialog() { return openInstance(); }
ProjectOptionPage TProjectOption::lastPage() { return keptLastPage(); }
void TProjectOption::setLastPage(ProjectOptionPage page) { keptLastPage() = page; }

void TProjectOption::ProjectOption_GetSettings(MoProjectOptionWindowSettings* settings) {
    if (!settings) return;
    // An open window reports its live bounds, which may be newer than the kept ones.
    if (TProjectOption* open = openInstance())
        settings->size = MoRectOf<int>(open->Left(), open->Top(), open->Width(), open->Height());
    else
        settings->size = placement();
}

void TProjectOption::ProjectOption_SetSettings(const MoProjectOptionWindowSettings* settings) {
    if (!settings) return;
    // Only the size is restored from a stored record.
    placement() = MoRectOf<int>(-1, -1, settings->size.w, settings->size.h);
    // With no dialog open the stored size is kept as it is, and placeWindow raises it later. An
    // open dialog is resized at once: a stored 150 x 600 becomes 200 x 600. Since left and top
    // were just set to -1, the window stays where it is.
    if (TProjectOption* open = openInstance()) {
        MoRectOf<int>& kept = placement();
        kept.w = std::max(kept.w, 200);
        kept.h = std::max(kept.h, 200);
        open->SetBounds(kept.x < 0 ? open->Left() : kept.x, kept.y < 0 ? open->Top() : kept.y, kept.w, kept.h);
        MoSetModalDialogParent(open, applicationForm());
    }
}

// An open dialog is not moved, and it writes its own bounds over this reset when it closes.
void TProjectOption::ResetWindowSettings() { placement() = defaultPlacement(); }

// ---- opening

bool TProjectOption::Execute(TComponent* owner, TProjectOptionMode mode, ProjectOptionPage page) {
    // Checked before anything is built, because the Project case below dereferences the project
    // without a test.
    if (mode == TProjectOptionMode::Project && !currentProject()) {
        MoMessageDlg(u"No project exists", MoMsgDlgType::Custom, MoMsgDlgBtn::OK, 0, MoMsgDlgBtn::OK);
        return false;
    }
    MoAvoidMenuFlickerSection flicker;
    std::unique_ptr<TProjectOption> dialog(new TProjectOption(owner, mode));
    dialog->Button_ProjDef->SetVisible(false);
    switch (mode) {
    case TProjectOptionMode::Project: {
        MoProject* project = currentProject();
        dialog->SetCaption(formatStringTableText(u"ProjectOptionTitle"));
        // Settings waiting for a reopen take precedence over the live ones, so base folders
        // changed earlier show up again here. applyProject compares against the same choice.
        dialog->settings = project->hasPendingSettings_ ? project->pendingSettings_ : project->settings_;
        dialog->animationSettings = project->animeSettings_;
        dialog->texPackSettings = project->texPackSettings_;
        dialog->Button_ProjDef->SetVisible(true);
        break;
    }
    // No record is loaded: the one page of this mode works on gOptions directly.
    case TProjectOptionMode::Environment:
        dialog->SetCaption(formatStringTableText(u"EnvironmentTitle"));
        break;
    case TProjectOptionMode::DefaultProject:
        dialog->SetCaption(formatStringTableText(u"EnvironmentDefProjTitle"));
        // Without gOptions the dialog runs on default-constructed records, and OK stores nothing.
        if (gOptions) {
            dialog->settings = gOptions->projectSettings;
            dialog->animationSettings = gOptions->animeSettings;
            dialog->texPackSettings = gOptions->texPackSettings;
        }
        break;
    }
    // Resolved for Project mode alone. In the other modes LastPage matches no tree item, and
    // DefaultProject falls back to the first page in the tree.
    if (mode == TProjectOptionMode::Project && page == ProjectOptionPage::LastPage) page = keptLastPage();
    // The pages receive the addresses of the working records and are initialised here, so the
    // records must hold their values by now.
    dialog->buildPages(page);
    dialog->placeWindow();
    MoSetModalDialogParent(dialog.get(), applicationForm());
    MoShowModal(dialog.get());
    // The flag is set by Button1Click and nowhere else, so any other way of closing counts as not
    // accepted.
    const bool ok = dialog->okPressed_;
    if (ok) {
        switch (mode) {
        case TProjectOptionMode::Project: dialog->applyProject(); break;
        // Nothing to copy back, since the page had gOptions itself; the cell list is redrawn to
        // follow the preferences.
        case TProjectOptionMode::Environment: dialog->refreshCellList(); break;
        case TProjectOptionMode::DefaultProject:
            if (gOptions) {
                gOptions->projectSettings = dialog->settings;
                gOptions->animeSettings = dialog->animationSettings;
                gOptions->texPackSettings = dialog->texPackSettings;
            }
            dialog->refreshCellList();
            break;
        }
    }
    dialog.reset();
    return ok;
}

// Meant to run once per dialog: it adds to listed_ and treeItems_ without clearing them.
void TProjectOption::buildPages(ProjectOptionPage start) {
    okPressed_ = false;
    MoLocalizeTexts(this, UnicodeString());
    TTreeViewItem* select = nullptr;
    if (mode_ == TProjectOptionMode::Environment) {
        auto* environment = new TEnvironmentPage1(this, gOptions);
        created_.push_back(environment);
        environment->InitPage();
        listPage(environment, u"EnvironmentPage1", u"Option");
        select = addTreeItem(nullptr, u"EnvironmentPage1", environment);
    } else {
        auto* import = new TProjectOptionPage1(this, &settings);
        auto* exportPage = new TProjectOptionPage2(this, &settings);
        auto* baseFolder = new TProjectOptionPage3(this, &settings);
        auto* compatibility = new TProjectOptionPage4(this, &settings);
        auto* others = new TProjectOptionPage5(this, &settings);
        auto* animation = new TProjectOptionPage6(this, &animationSettings);
        auto* cellMap = new TProjectOptionPage8(this, &settings);
        // The pages refer to one another, and these links are all made before the first InitPage
        // call.
        compatibility_ = compatibility;
        compatibility->othersPage = others;
        compatibility->defaultAnimationPage = animation;
        others->compatibilityPage = compatibility;
        animation->compatibilityPage = compatibility;
        // The order must equal the enum values, because page() uses the kind as an index:
        // DefaultCellMap is 6 and cellMap is the seventh element.
        created_ = {import, exportPage, baseFolder, compatibility, others, animation, cellMap};
        // Unlisted pages are initialised too, but OK, reset and resize walk listed_ and so pass
        // them by.
        for (TProjectOptionPageBase* page : created_) page->InitPage();
        if (listImportPage) listPage(import, u"ProjectOptionPage1", u"ProjectSetting_Import");
        if (listExportPage) listPage(exportPage, u"ProjectOptionPage2", u"ProjectSetting_Export");
        listPage(baseFolder, u"ProjectOptionPage3", u"ProjectSetting_BaseFolder");
        listPage(compatibility, u"ProjectOptionPage4", u"ProjectSetting_Compatibility");
        listPage(others, u"ProjectOptionPage5", u"ProjectSetting_Others");
        listPage(animation, u"ProjectOptionPage6", u"ProjectSetting_Default_Animation");
        listPage(cellMap, u"ProjectOptionPage8", u"ProjectSetting_Default_Cellmap");

        // This is the display order of the first group, which differs from both the enum order and
        // the order of listed_.
        const ProjectOptionPage kinds[] = {ProjectOptionPage::Import, ProjectOptionPage::Export,
                                           ProjectOptionPage::Compatibility, ProjectOptionPage::Others,
                                           ProjectOptionPage::BaseFolder};
        // A header item carries a null page, which TVChange takes as "keep the page that is
        // shown".
        TTreeViewItem* general = addTreeItem(nullptr, u"ProjectOptionTreeHeader1", nullptr);
        for (ProjectOptionPage kind : kinds) {
            TProjectOptionPageBase* p = page(kind);
            // A page whose list switch is off gets no tree item and so cannot become the start
            // page.
            if (std::find(listed_.begin(), listed_.end(), p) == listed_.end()) continue;
            TTreeViewItem* item = addTreeItem(general, pageDataTbl[static_cast<int>(kind)].textId, p);
            if (kind == start) select = item;
        }
        TTreeViewItem* defaults = addTreeItem(nullptr, u"ProjectOptionTreeHeader2", nullptr);
        TTreeViewItem* animationItem = addTreeItem(defaults, u"ProjectOptionPage6", animation);
        TTreeViewItem* cellMapItem = addTreeItem(defaults, u"ProjectOptionPage8", cellMap);
        if (start == ProjectOptionPage::DefaultAnimation) select = animationItem;
        if (start == ProjectOptionPage::DefaultCellMap) select = cellMapItem;
        // The requested page was unlisted or was LastPage: take the first item that has a page,
        // skipping the headers. With the import and export pages off, that is Compatibility.
        if (!select) {
            for (const auto& [item, p] : treeItems_)
                if (p) {
                    select = item;
                    break;
                }
        }
    }
    TV->ExpandAll();
    // Comes last because the selection fires TVChange, which looks the item up in treeItems_.
    // listPage hid every listed page, so this step is what makes the first one visible.
    TV->SetSelected(select);
}

// Registers a page for OK, reset, resize and help. It starts hidden, and the tree item is added
// separately.
void TProjectOption::listPage(TProjectOptionPageBase* page, const UnicodeString& textId, const UnicodeString& helpKey) {
    page->helpKey = helpKey;
    if (page->HeaderText) page->HeaderText->SetText(formatStringTableText(textId));
    page->BaseLayout->SetVisible(false);
    listed_.push_back(page);
}

TTreeViewItem* TProjectOption::addTreeItem(TTreeViewItem* parent, const UnicodeString& textId,
                                           TProjectOptionPageBase* page) {
    auto* item = new TTreeViewItem(this);
    item->SetText(formatStringTableText(textId));
    item->SetStyleLookup(u"ProjectOptionTVItemStyle");
    item->SetParent(parent ? static_cast<TFmxObject*>(parent) : TV);
    // This pair is the sole link from a tree item to its page; TVChange and selectPage both search
    // it.
    treeItems_.emplace_back(item, page);
    return item;
}

// Environment mode is excluded because its created_ holds the preferences page at index 0, which
// would pass for Import. The bounds test covers a call made before buildPages.
TProjectOptionPageBase* TProjectOption::page(ProjectOptionPage kind) const {
    if (mode_ == TProjectOptionMode::Environment || kind == ProjectOptionPage::LastPage) return nullptr;
    const int index = static_cast<int>(kind);
    return index < static_cast<int>(created_.size()) ? created_[index] : nullptr;
}

// Both tests are needed to match what TVChange does: it moves the chosen page into PageBase and
// then makes it visible.
TProjectOptionPageBase* TProjectOption::shownPage() const {
    for (TProjectOptionPageBase* page : listed_)
        if (page->BaseLayout->Visible() && page->BaseLayout->Parent() == PageBase) return page;
    return nullptr;
}

// A page without a tree item matches nothing and leaves the selection as it was.
void TProjectOption::selectPage(TProjectOptionPageBase* page) {
    for (const auto& [item, p] : treeItems_)
        if (p == page) TV->SetSelected(item);
}

void TProjectOption::placeWindow() {
    // Done first as the default; a kept position then overrides it. One coordinate other than -1
    // is enough: a kept (-1, 40) is applied as both left and top.
    MoAdjustWindowPosAtMouseCursor(applicationForm(), this);
    MoRectOf<int>& kept = placement();
    // A stored size too small to use is raised whether or not a position
    // is kept.
    kept.w = std::max(kept.w, 200);
    kept.h = std::max(kept.h, 200);
    if (kept.x != -1 || kept.y != -1) {
        SetLeft(kept.x);
        SetTop(kept.y);
    }
    SetBounds(Left(), Top(), kept.w, kept.h);
}

// ---- form events

void TProjectOption::FormCreate(TObject*) {
    MoArrangeDialogButtons(Button1, Button2, HelpButton);
    // Paired with LeaveFormViews in FormHide and in the destructor, which covers a dialog that was
    // never shown.
    JoinFormViews();
}

void TProjectOption::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    // From here on FormResize records the bounds. Resizes while the window is being built and
    // placed must not overwrite the kept placement.
    shown_ = true;
}

void TProjectOption::FormHide(TObject*) {
    LeaveFormViews();
}

void TProjectOption::FormClose(TObject*, TCloseAction&) {
    // Runs however the dialog is closed, so a cancelled dialog also keeps its placement.
    placement() = MoRectOf<int>(Left(), Top(), Width(), Height());
    shown_ = false;
    // A close that no button caused still needs a result; okPressed_ stays false, so Execute
    // applies nothing.
    if (ModalResult() == mrNone) SetModalResult(mrClose);
}

void TProjectOption::FormResize(TObject*) {
    // Only the innermost dialog, once shown, records its bounds; an outer one beneath it does not.
    if (openInstance() == this && shown_) placement() = MoRectOf<int>(Left(), Top(), Width(), Height());
    for (TProjectOptionPageBase* page : listed_) page->OnPageResize(nullptr);
}

void TProjectOption::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCancelOrAcceptByKey(this, key, keyChar, [this] { Button1Click(this); });
}

void TProjectOption::TVChange(TObject*) {
    TTreeViewItem* selected = TV->Selected();
    TProjectOptionPageBase* page = nullptr;
    for (const auto& [item, p] : treeItems_)
        if (item == selected) page = p;
    if (!page) return;
    // Hiding all first keeps at most one page visible, which shownPage and HelpButtonClick rely on
    // when they take the first match.
    for (TProjectOptionPageBase* p : listed_) p->BaseLayout->SetVisible(false);
    page->BaseLayout->SetParent(PageBase);
    page->BaseLayout->SetAlign(TAlignLayout::Client);
    page->BaseLayout->SetVisible(true);
    // Called after the page is parented and aligned, so it lays itself out at the size of the
    // pane.
    page->OnPageResize(nullptr);
    if (mode_ != TProjectOptionMode::Project) return;
    // The item holds only its localized text, so the page is found by comparing texts: the text of
    // "ProjectOptionPage8" gives DefaultCellMap. The first match wins, so the page texts must
    // differ from one another.
    for (const PageData& data : pageDataTbl)
        if (selected->Text() == formatStringTableText(data.textId)) {
            keptLastPage() = data.page;
            break;
        }
}

void TProjectOption::Button1Click(TObject*) {
    // Pages hand over their edits before the dialog closes, since Execute copies the records right
    // after the modal loop.
    for (TProjectOptionPageBase* page : listed_) page->OnOK();
    okPressed_ = true;
    SetModalResult(mrOk);
}

void TProjectOption::Button2Click(TObject*) { SetModalResult(mrCancel); }

void TProjectOption::Button3Click(TObject*) {
    const int answer = MoShowMessageDirect_(u"Message_QueryResetSetting", MoMsgDlgType::Confirmation,
                                            MoMsgDlgBtn::Yes | MoMsgDlgBtn::No, MoMsgDlgBtn::No, {UnicodeString()});
    if (answer != MoQueryResult::Yes) return;
    // Resets every listed page and not just the shown one. The dialog stays open, and the working
    // records still go out through OK.
    for (TProjectOptionPageBase* page : listed_) page->OnReset();
    Button3->SetFocus();
}

void TProjectOption::Button_ProjDefClick(TObject*) {
    // Collects the current edits first, so the defaults match what the pages show. They are stored
    // at once and remain even if the dialog is then cancelled.
    for (TProjectOptionPageBase* page : listed_) page->OnOK();
    if (!gOptions) return;
    gOptions->projectSettings = settings;
    gOptions->animeSettings = animationSettings;
    gOptions->texPackSettings = texPackSettings;
    // Cell tags are left out of the defaults for new projects; the dialog's own settings keep
    // theirs.
    gOptions->projectSettings.cellTags.clear();
}

void TProjectOption::HelpButtonClick(TObject*) {
    for (TProjectOptionPageBase* page : listed_)
        if (page->BaseLayout->Parent() == PageBase && page->BaseLayout->Visible()) {
            showHelpPage(page->helpKey);
            return;
        }
}

// ---- after OK

void TProjectOption::applyProject() {
    MoProject* project = currentProject();
    if (!project) return;
    // The record Execute loaded from. Comparing with the live settings instead would report a
    // change each time: with live folder A, pending B and B left untouched, nothing has changed.
    // Both flags are worked out before the pending record is replaced, as this reference may point
    // into it.
    const MoProjectSettings& target = project->hasPendingSettings_ ? project->pendingSettings_ : project->settings_;
    const bool baseChanged = settings.animeBaseDirectory != target.animeBaseDirectory ||
                             settings.cellMapBaseDirectory != target.cellMapBaseDirectory ||
                             settings.effectBaseDirectory != target.effectBaseDirectory ||
                             settings.imageBaseDirectory != target.imageBaseDirectory;
    const bool pmaChanged = settings.convertImageToPMA != target.convertImageToPMA;
    if (baseChanged) {
        showMessage(MoMessageId::WarningBaseDirChanged, {UnicodeString()});
        project->setPendingProjectSettings(settings);
    } else if (project->hasPendingSettings_) {
        project->setPendingProjectSettings(settings);
    }
    // A copy, not a reference: the live folders are needed again after settings_ is overwritten.
    const MoProjectSettings kept = project->settings_;
    project->setDirty(true);
    project->settings_ = settings;
    project->setDirty(true);
    project->animeSettings_ = animationSettings;
    project->setDirty(true);
    project->texPackSettings_ = texPackSettings;
    // The live project loads from the old folders until it is reopened.
    project->settings_.animeBaseDirectory = kept.animeBaseDirectory;
    project->settings_.cellMapBaseDirectory = kept.cellMapBaseDirectory;
    project->settings_.effectBaseDirectory = kept.effectBaseDirectory;
    project->settings_.imageBaseDirectory = kept.imageBaseDirectory;
    // These steps read the merged settings, so they follow the restoring of the folders.
    project->updatePlayerSupport();
    project->settings_.applyImageLoadLimits();
    // Loaded textures followed the old PMA setting, so they are dropped when it changes. The
    // exists() test avoids asking for a manager that has not been made.
    if (pmaChanged && MoGLTextureManager::exists()) MoGLTextureManager::instance()->clear();

    // The signal name may have changed, so the old definitions are destroyed before the file for
    // the new name is loaded.
    gSignalFilePath = MoSignal::filePathForName(project->settings_.signal);
    MoSignal::destroy();
    MoSignal::loadFromFile(gSignalFilePath);

    // The views are updated last, once settings, textures and signals agree.
    MoViewUpdater::UpdateProject(project);
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow) main->updateCommandStates(true);
}

// Called in the modes that do not require a project, so a missing project, cell map or list simply
// ends it. List mode 1 restarts the thumbnail rendering; other modes rebuild the list.
void TProjectOption::refreshCellList() {
    MoProject* project = currentProject();
    if (!project || !project->currentCellMap_) return;
    MoCellListHost* list = MoGetControllerHosts().cellList;
    if (!list) return;
    if (list->listMode() == 1)
        list->startThumbnailRender();
    else
        list->rebuild(project->currentCellMap_);
}
