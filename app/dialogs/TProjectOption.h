#pragma once
// The settings dialog: one modal window hosting the pages of the open
// project's settings, the editor preferences (one page on gOptions itself)
// or the defaults of new projects. Pages edit working copies; OK assigns
// them back without undo, Cancel drops them. The window's placement
// outlives the dialog and goes with the workspace layouts.

#include "app/model/MoAnimationSettings.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoTexPackSettings.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/MoDialog.h"

#include <vector>

class TButton;
class TLayout;
class TProjectOptionPageBase;
class TRectangle;
class TTreeView;
class TTreeViewItem;
class TProjectOptionPage4;
class TProjectOptionPage5;
class TProjectOptionPage6;

enum class TProjectOptionMode : int { Project = 0, Environment = 1, DefaultProject = 2 };

enum class ProjectOptionPage : int {
    LastPage = -1,
    Import = 0,
    Export = 1,
    BaseFolder = 2,
    Compatibility = 3,
    Others = 4,
    DefaultAnimation = 5,
    DefaultCellMap = 6,
};

class TProjectOption : public MoDialog {
    MO_DECLARE_CLASS(TProjectOption)
public:
    TProjectOption(TComponent* owner, TProjectOptionMode mode);
    ~TProjectOption() override;

    // Runs the dialog modally; true when closed with OK, after the working
    // records were applied. False, with "No project exists", in Project mode
    // without a project.
    static bool Execute(TComponent* owner, TProjectOptionMode mode, ProjectOptionPage page);

    static void ProjectOption_GetSettings(MoProjectOptionWindowSettings* settings);
    static void ProjectOption_SetSettings(const MoProjectOptionWindowSettings* settings);
    // Left -1, top -1 (placed at the mouse when it opens), 717 x 500.
    static void ResetWindowSettings();
    // The page Project mode opens on for LastPage: the one viewed last.
    static ProjectOptionPage lastPage();
    static void setLastPage(ProjectOptionPage page);
    // The open dialog, null when none.
    static TProjectOption* openDialog();
    // Whether the dialogs built from now on list the import and the export
    // pages; both off in this program.
    static bool listImportPage;
    static bool listExportPage;

    TProjectOptionMode mode() const { return mode_; }
    // The listed pages in OK order, and the shown one (null: none).
    const std::vector<TProjectOptionPageBase*>& pages() const { return listed_; }
    TProjectOptionPageBase* shownPage() const;
    // The page of the kind, listed or not; null in Environment mode.
    TProjectOptionPageBase* page(ProjectOptionPage kind) const;
    // Shows the page's tree item (fires TVChange).
    void selectPage(TProjectOptionPageBase* page);

    MoProjectSettings settings;
    MoAnimationSettings animationSettings;
    MoTexPackSettings texPackSettings;

    TTreeView* TV = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* HelpButton = nullptr;
    TButton* Button_ProjDef = nullptr;
    TRectangle* PageBase = nullptr;
    TLayout* Layout1 = nullptr;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormResize(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Button3Click(TObject* sender);
    void Button_ProjDefClick(TObject* sender);
    void HelpButtonClick(TObject* sender);
    void TVChange(TObject* sender);

    bool okPressed() const { return okPressed_; }

private:
    void buildPages(ProjectOptionPage start);
    void listPage(TProjectOptionPageBase* page, const UnicodeString& textId, const UnicodeString& helpKey);
    TTreeViewItem* addTreeItem(TTreeViewItem* parent, const UnicodeString& textId, TProjectOptionPageBase* page);
    void placeWindow();
    void applyProject();
    void refreshCellList();

    TProjectOptionMode mode_;
    bool okPressed_ = false;
    bool shown_ = false;
    // All pages, owned; listed_ are those in the tree.
    std::vector<TProjectOptionPageBase*> created_;
    std::vector<TProjectOptionPageBase*> listed_;
    std::vector<std::pair<TTreeViewItem*, TProjectOptionPageBase*>> treeItems_;
    TProjectOptionPage4* compatibility_ = nullptr;
    TProjectOption* outer_ = nullptr;
};
