#pragma once
// The source list pane (the Project pane): the project's documents in two
// trees, by category and by folder, with the animations of each anime pack
// and the sequences of each sequence pack below it. Items carry a kind key
// and the object they show; modified documents are marked " *", missing ones
// faded; collapsed packs are kept with the project. One panel; it is the
// controller's source-list host while it lives.
//
// Trees are never freed inside their own events: each rebuild makes a new
// pair, places it on the next tick and frees the old pair on the tick after.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoRect.h"
#include "app/widgets/MoClickTimer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"

#include <memory>
#include <set>
#include <vector>

class MoDocumentBase;
class TLabel;
class TLayout;
class TRectangle;
class TTabControl;
class TTabItem;
class TTimer;

// One tree item: what it shows (kind key, Part of the kind table below) and
// the object: a project item, a project registry for a category item, the
// folder key in m_FolderKeys for a folder item. Nothing is owned.
class MoSourceListItem : public TTreeViewItem {
    MO_DECLARE_CLASS(MoSourceListItem)
public:
    explicit MoSourceListItem(TComponent* owner);

    UnicodeString kindKey;
    const void* object = nullptr;

    MoProjectItem* projectItem() const;
    // The document the item shows (the five document kinds), else null.
    MoDocumentBase* document() const { return asDocument(projectItem()); }
    // The item as one of the five document kinds, else null.
    static MoDocumentBase* asDocument(MoProjectItem* item);
    // The folder key of a folder item, null for any other.
    const UnicodeString* folderKey() const;
};

// Sorts tree items; one static instance of each.
class MoSourceListComparer {
public:
    virtual ~MoSourceListComparer() = default;
    virtual int Invoke(TFmxObject* a, TFmxObject* b) const = 0;
    virtual bool hasExtension() const = 0;
};
class NameByAtoZCompare final : public MoSourceListComparer {
public:
    int Invoke(TFmxObject* a, TFmxObject* b) const override;
    bool hasExtension() const override { return true; }
    static const NameByAtoZCompare instance;
};
class AnimeNameByAtoZCompare final : public MoSourceListComparer {
public:
    int Invoke(TFmxObject* a, TFmxObject* b) const override;
    bool hasExtension() const override { return false; }
    static const AnimeNameByAtoZCompare instance;
};

class TSourceListFloating : public TForm, public MoSourceListHost {
    MO_DECLARE_CLASS(TSourceListFloating)
public:
    // A second panel throws: SourceListFloating holds the one.
    explicit TSourceListFloating(TComponent* owner);
    ~TSourceListFloating() override;

    // Form resource fields.
    TRectangle* BackgroundRect = nullptr;
    TLayout* EntireLayout = nullptr;
    TLayout* BaseLayout = nullptr;
    TLayout* ContentLayout = nullptr;
    TRectangle* Rectangle1 = nullptr;
    TTabControl* TabControl1 = nullptr;
    TTabItem* TabItem1 = nullptr;
    TTabItem* TabItem2 = nullptr;
    TLabel* Dummy = nullptr;
    TLabel* Dummy2 = nullptr;
    TTimer* TreeRebuildTimer = nullptr;
    TTimer* TreeReleaseTimer = nullptr;

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void FormShow(TObject* sender);
    void TabControl1Change(TObject* sender);
    void FloatingFormControlEnter(TObject* sender);
    void TreeRebuildTimerTimer(TObject* sender);
    void TreeReleaseTimerTimer(TObject* sender);

    // ---- The trees ----
    void Rebuild(MoProject* project, bool reselect);
    void AddObject(MoProjectItem* parent, MoProjectItem* object);
    void UpdateAllItemStates();
    void UpdateObjectItem(MoProjectItem* object);
    void UpdatePaneCaption(bool modified);
    // Null lists are ignored; the Category tree alone is read and changed.
    void GetCloseMoaeName(std::vector<UnicodeString>* names) const;
    void SetCloseMoaeName(const std::vector<UnicodeString>* names);
    void GetCloseMoseName(std::vector<UnicodeString>* names) const;
    void SetCloseMoseName(const std::vector<UnicodeString>* names);
    void onFloatingChanged(bool floating);
    void ResetWindowSettings() { m_FloatingBounds = MoRectOf<int>(); }
    // What a workspace layout keeps: left, top, width, height; all 0 when never saved.
    MoRectOf<int> getFloatingBounds() const { return m_FloatingBounds; }
    void setFloatingBounds(const MoRectOf<int>& bounds) { m_FloatingBounds = bounds; }
    // Drags over the panel go to the main window's shared routing.
    void DragEnter(const TDragObject& data, TPointF point) override;
    void DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) override;
    void DragDrop(const TDragObject& data, TPointF point) override;
    void DragLeave() override;
    void onShowOnPane();
    // Parent is a tree item or a tree; null comparer: NameByAtoZCompare.
    void SortItems(TFmxObject* parent, const MoSourceListComparer* comparer);
    // The object's item in the Category tree, then in the Folder tree.
    std::vector<MoSourceListItem*> FindObjectItems(const void* object) const;
    static MoSourceListItem* FindChildByText(TFmxObject* parent, const UnicodeString& text, bool ignoreMark);

    // ---- Selection, menus, renaming, removal ----
    void TreeViewChange(TObject* sender);
    void TreeViewMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void TreeViewMouseMove(TObject* sender, TShiftState shift, float x, float y);
    void TreeViewMouseLeave(TObject* sender);
    void TreeViewMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void TreeViewKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void TreeViewDblClick(TObject* sender);
    void TreeViewPaint(TObject* sender, TCanvas* canvas, const TRectF& rect);
    void ClickTimerOnClick(MoClickTimer* timer);

    void SetCurrentItem(MoProjectItem* object);
    // Selects the item offset from the object's one in the shown tab; the
    // object to make current after a removal, or null.
    MoProjectItem* SelectItem(MoProjectItem* object, int offset);
    static MoSourceListItem* itemByOffset(TCustomTreeView* tree, MoSourceListItem* item, int offset);
    void RemoveObject(MoProjectItem* object);
    void RenameObject(MoProjectItem* object, const UnicodeString& newName);
    UnicodeString GetFullPathOfSelection(bool withFileName) const;
    // The menu a right click on the item opens in the tab, empty for none.
    static UnicodeString contextMenuName(const MoSourceListItem* item, bool folderTab);

    // ---- What tests and the controller read ----
    TTreeView* CategoryTree() const { return m_CategoryTree; }
    TTreeView* FolderTree() const { return m_FolderTree; }
    TTreeView* ShownTree() const;
    const UnicodeString& SelectedKind() const { return m_SelectedKind; }
    MoProjectItem* SelectedObject() const { return m_SelectedObject; }
    MoSourceListItem* SelectedItem() const { return m_SelectedItem; }
    MoSourceListItem* SelectedFolderItem() const { return m_SelectedFolderItem; }
    const std::set<UnicodeString>& FolderKeys() const { return m_FolderKeys; }
    const UnicodeString& PaneTitle() const { return m_PaneTitle; }
    MoClickTimer& ClickTimer() { return m_ClickTimer; }

    // ---- MoSourceListHost ----
    void rebuild(MoProject* project, bool reselect) override { Rebuild(project, reselect); }
    void setCurrentAnime(MoAnime* anime) override;
    void setCurrentCellMap(MoCellMap* cellMap) override;
    void setCurrentSequence(MoSequence* sequence) override;
    void setCurrentItem(MoProjectItem* item) override { SetCurrentItem(item); }
    void addObject(MoProjectItem* item, bool) override;
    void removeObject(MoProjectItem* item) override { RemoveObject(item); }
    void updateObjectItem(MoProjectItem* item) override { UpdateObjectItem(item); }
    void updateAllItemStates() override { UpdateAllItemStates(); }
    void updatePaneCaption(bool modified) override { UpdatePaneCaption(modified); }
    MoProjectItem* selectedObject() const override { return m_SelectedObject; }
    UnicodeString selectedKindName() const override { return m_SelectedKind; }
    UnicodeString selectedText() const override;
    void getCloseMoaeName(std::vector<UnicodeString>& names) const override { GetCloseMoaeName(&names); }
    void getCloseMoseName(std::vector<UnicodeString>& names) const override { GetCloseMoseName(&names); }
    UnicodeString fullPathOfSelection(bool withFileName) const override {
        return GetFullPathOfSelection(withFileName);
    }
    void renameObject(MoProjectItem* item, const UnicodeString& text) override { RenameObject(item, text); }
    void suppressPendingClick() override { m_ClickTimer.SetDisable(); }
    MoProjectItem* selectItem(MoProjectItem* item, int offset) override { return SelectItem(item, offset); }

private:
    TTreeView* makeTree(TTabItem* tab);
    MoSourceListItem* makeItem(TFmxObject* parent, const UnicodeString& text, const UnicodeString& style,
                               const UnicodeString& kind, const void* object);
    // Adds the object's items: under place in the Category tree (none when
    // null) and along its path in the Folder tree; then a pack's children.
    void addObjectAt(MoSourceListItem* place, MoProjectItem* object);
    MoSourceListItem* makeCategory(const UnicodeString& kind, const UnicodeString& textId, const void* registry);
    void getCloseNames(const char16_t* categoryKind, const char16_t* packKind, std::vector<UnicodeString>* names) const;
    void setCloseNames(const char16_t* categoryKind, const char16_t* packKind, const std::vector<UnicodeString>* names);
    bool UpdateItemState(MoSourceListItem* item);
    MoSourceListItem* treeSelection(TObject* sender) const;
    void runCommand(const UnicodeString& command);
    // What an object's item shows: the category item and the document for
    // the five document kinds, the cell map's suffix.
    struct Describe {
        MoSourceListItem* category = nullptr;
        MoDocumentBase* document = nullptr;
        UnicodeString text, style, kind, suffix;
    };
    Describe describe(MoProjectItem* object) const;

    TTreeView* m_CategoryTree = nullptr;
    TTreeView* m_FolderTree = nullptr;
    MoSourceListItem* m_AnimationCategoryItem = nullptr;
    MoSourceListItem* m_CellMapCategoryItem = nullptr;
    MoSourceListItem* m_ImageCategoryItem = nullptr;
    MoSourceListItem* m_EffectCategoryItem = nullptr;
    MoSourceListItem* m_SequenceCategoryItem = nullptr;
    std::vector<TTreeView*> m_TreesToRelease;
    UnicodeString m_SelectedKind;
    MoProjectItem* m_SelectedObject = nullptr;
    MoSourceListItem* m_SelectedItem = nullptr;
    MoSourceListItem* m_SelectedFolderItem = nullptr;
    bool m_bAdding = false;
    bool m_bScrollToSelection = false;
    bool m_bSelectionChanged = false;
    std::set<UnicodeString> m_FolderKeys;
    MoClickTimer m_ClickTimer;
    UnicodeString m_PaneTitle;
    MoRectOf<int> m_FloatingBounds;
    // Last: the panel leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TSourceListFloating> instance_;
    MoHostRegistration<&MoControllerHosts::sourceList> hostRegistration_;
};

// The one panel while it lives, else null.
extern TSourceListFloating* SourceListFloating;
// Set at start; the first rebuild while the pane is visible, or the first
// show, clears it (a panel built while hidden is built once more when shown).
extern bool gProjectCategoryTreeCorruptBugWorkaround;
