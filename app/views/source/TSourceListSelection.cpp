// The source list's selection record and the controller calls it makes,
// renaming by slow click or Return, double clicks, context menus, and the
// updates after removals and renames.

#include "app/views/source/TSourceListFloating.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/foundation/MoPath.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequence.h"
#include "app/project/MoSequencePack.h"
#include "app/effects/MoEffectFile.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TabControl.h"

#include <algorithm>

namespace {

// Restores the guard when the scope ends, so the flag nests.
class AddingScope {
public:
    // Saving the old value matters when scopes overlap: if SetCurrentItem runs while
    // TreeViewChange already holds m_bAdding, its scope ends by putting true back, and the flag
    // drops only with the outermost scope.
    explicit AddingScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~AddingScope() { flag_ = previous_; }

private:
    bool& flag_;
    bool previous_;
};

// Kinds left out here, such as MoImage, MoSequence and Folder, get neither the slow-click nor the
// Return renaming. TreeViewMouseUp and TreeViewKeyDown both ask this, so the two ways stay in
// step.
bool isRenamable(const UnicodeString& kind) {
    return kind == u"MoAnimePack" || kind == u"MoCellMap" || kind == u"MoEffect" || kind == u"MoSequencePack" ||
           kind == u"MoAnimation";
}

// A null item gives a null document, so callers need a single test.
MoDocumentBase* documentOf(const MoSourceListItem* item) { return item ? item->document() : nullptr; }

// A renamable document kind whose file is missing blocks renaming.
bool renameBlockedByMissingFile(const MoSourceListItem* item) {
    // The item must not be null. MoAnimation passes isRenamable but is not in the list below, so
    // it returns false before any document is looked up.
    const UnicodeString& kind = item->kindKey;
    if (kind != u"MoAnimePack" && kind != u"MoSequencePack" && kind != u"MoCellMap" && kind != u"MoEffect")
        return false;
    MoDocumentBase* document = documentOf(item);
    return document && document->fileMissing;
}

MoMainWindowHost* mainWindow() { return MoGetControllerHosts().mainWindow; }

} // namespace

void TSourceListFloating::runCommand(const UnicodeString& command) {
    // Without a shell the command is dropped silently.
    if (gGxGuiShell) gGxGuiShell->ExecuteCommand(command);
}

// Gives null for a sender that is not a tree, for an empty selection and for a selected item of
// another class; the handlers below rely on that single null test.
MoSourceListItem* TSourceListFloating::treeSelection(TObject* sender) const {
    auto* tree = dynamic_cast<TCustomTreeView*>(sender);
    return tree ? dynamic_cast<MoSourceListItem*>(tree->Selected()) : nullptr;
}

// Empty for a selected folder as well, since TreeViewChange keeps folders in m_SelectedFolderItem
// and leaves m_SelectedItem null.
UnicodeString TSourceListFloating::selectedText() const {
    return m_SelectedItem ? m_SelectedItem->Text() : UnicodeString();
}

// ---- Selection change ----

void TSourceListFloating::TreeViewChange(TObject* sender) {
    // TreeViewMouseDown lowers this flag; finding it raised at the release tells TreeViewMouseUp
    // that the click chose a new item, which must not start a rename.
    m_bSelectionChanged = true;
    // The whole record is emptied before the early return below, so losing the selection leaves no
    // stale kind, object or item behind.
    m_SelectedKind = UnicodeString();
    m_SelectedObject = nullptr;
    m_SelectedItem = nullptr;
    m_SelectedFolderItem = nullptr;
    MoSourceListItem* item = treeSelection(sender);
    if (!m_CategoryTree || !item) return;
    MoProjectItem* object = item->projectItem();
    // Kind and object are set together or not at all, so an item without a project object leaves
    // both empty.
    auto record = [&] {
        if (!object) return;
        m_SelectedKind = item->kindKey;
        m_SelectedObject = object;
    };
    // This refers into the item, and both are read again after controller calls that may rebuild
    // the trees. That works because a rebuild frees the old pair on a later tick, not at once.
    const UnicodeString& kind = item->kindKey;
    if (kind == u"MoAnimation" && object) {
        // Recorded before the controller is called, so that code asking the host for the selected
        // object during that call already gets the new one.
        record();
        // The flag is up while SetCurrentItem, RemoveObject or RenameObject changes the trees. The
        // selection is then only recorded; calling the controller would send it a change that did
        // not come from the user.
        if (!m_bAdding) {
            AddingScope adding(m_bAdding);
            auto* anime = static_cast<MoAnime*>(object);
            const bool wasSetup = gController.IsModeSetup();
            gController.SetCurrentAnime(anime);
            // The call itself can switch setup mode. When it does, the switch is counted for the
            // statistics and the animation is set once more under the new mode.
            if (gController.IsModeSetup() != wasSetup) {
                if (MoUsageStatsHost* stats = MoGetControllerHosts().usageStats)
                    stats->addToggleSetupTrigger(u"tree_Project");
                gController.SetCurrentAnime(anime);
            }
        }
    } else if ((kind == u"MoAnimePack" || kind == u"MoImage") && object) {
        // Packs and images are only recorded; selecting one makes no controller call.
        record();
    } else if (kind == u"MoCellMap" && object) {
        record();
        auto* map = static_cast<MoCellMap*>(object);
        // A cell map whose file is missing can still be selected and recorded, for instance to
        // remove it, but it does not become the current map.
        if (!m_bAdding && !map->fileMissing) {
            AddingScope adding(m_bAdding);
            MoProject* project = gController.project;
            // The current cell belongs to the map being left, so it is cleared before the new map
            // is set. Selecting the map that is already current keeps the cell.
            if (project && project->currentCellMap_ != map) gController.SetCurrentCell(nullptr, true);
            gController.SetCurrentCellMap(map, true);
        }
    } else if (kind == u"MoEffect") {
        gController.SetCurrentEffectFile(static_cast<MoEffectFile*>(object));
        record();
    } else if (kind == u"MoSequence") {
        gController.SetCurrentSequence(static_cast<MoSequence*>(object));
        record();
    } else if (kind == u"MoSequencePack") {
        gController.SetCurrentSequencePack(static_cast<MoSequencePack*>(object));
        record();
    }
    // The controller's calls may have rebuilt the trees: the item is only
    // recorded while it is still the selection of a current tree.
    if (item->TreeView() != m_CategoryTree && item->TreeView() != m_FolderTree) return;
    // At most one of the two item fields is set after a change: folders go to the first, all other
    // items, categories included, to the second.
    if (kind == u"Folder")
        m_SelectedFolderItem = item;
    else
        m_SelectedItem = item;
}

// Selects the object in both trees, so switching tabs shows the same item. A tree that has no item
// for the object keeps the selection it had.
void TSourceListFloating::SetCurrentItem(MoProjectItem* object) {
    AddingScope adding(m_bAdding);
    if (!m_CategoryTree) return;
    for (TTreeView* tree : {m_CategoryTree, m_FolderTree}) {
        // Looked up again for each tree, because selecting in the first one runs handlers that can
        // change the items.
        const std::vector<MoSourceListItem*> items = FindObjectItems(object);
        auto it = std::find_if(items.begin(), items.end(),
                               [tree](MoSourceListItem* item) { return item->TreeView() == tree; });
        if (it != items.end()) tree->SetSelected(*it);
    }
    // The scroll waits for the next TreeViewPaint, which works from the item's position at that
    // time.
    m_bScrollToSelection = true;
}

void TSourceListFloating::setCurrentAnime(MoAnime* anime) { SetCurrentItem(anime); }
void TSourceListFloating::setCurrentCellMap(MoCellMap* cellMap) { SetCurrentItem(cellMap); }
void TSourceListFloating::setCurrentSequence(MoSequence* sequence) { SetCurrentItem(sequence); }

void TSourceListFloating::TreeViewPaint(TObject*, TCanvas*, const TRectF&) {
    if (!m_bScrollToSelection) return;
    // Lowered before the checks, so one request gives at most one scroll and a request without a
    // selected item is dropped.
    m_bScrollToSelection = false;
    TTreeView* tree = ShownTree();
    if (!tree || !tree->Selected()) return;
    // Leaves 32 units above the item. With the viewport at 0 and a tree 400 high, an item at 900
    // gives 868 and the view scrolls there; an item at 300 gives 268, less than the height, and
    // the view stays.
    const float distance =
        std::max(0.0f, tree->Selected()->AbsoluteRect().Top - tree->AbsoluteRect().Top - 32.0f);
    if (distance > tree->Height()) tree->SetViewportPosition(TPointF{tree->ViewportPosition().X, distance});
}

// ---- Mouse and keys ----

void TSourceListFloating::TreeViewMouseDown(TObject*, TMouseButton button, TShiftState shift, float x, float y) {
    m_bSelectionChanged = false;
    MoMainWindowHost* main = mainWindow();
    // The timer learns of the press only if this pane is already the active one, so a click that
    // merely brings the pane to the front does not count towards a rename.
    if (main && main->activePaneName() == TagString()) m_ClickTimer.DoMouseDown(button, shift, x, y);
}

void TSourceListFloating::TreeViewMouseMove(TObject*, TShiftState shift, float x, float y) {
    m_ClickTimer.DoMouseMove(shift, x, y);
}

void TSourceListFloating::TreeViewMouseLeave(TObject*) { m_ClickTimer.DoMouseLeave(); }

void TSourceListFloating::TreeViewMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y) {
    auto* tree = dynamic_cast<TCustomTreeView*>(sender);
    // A press whose pointer was taken ends with no slow click and no menu.
    if (tree && tree->ReleaseCutOff()) return;
    // The timer gets the release of every button before the hit test, so a press that ends on
    // blank space is finished too.
    m_ClickTimer.DoMouseUp(button, shift, x, y);
    if (button != mbLeft && button != mbRight) return;
    if (!m_CategoryTree || !tree) return;
    auto* hit = dynamic_cast<MoSourceListItem*>(tree->ItemByPoint(x, y));
    if (!hit) return;
    if (button == mbLeft) {
        MoSourceListItem* selected = treeSelection(sender);
        // Stays null unless all conditions hold, and is then passed on regardless, which clears a
        // target left by an earlier click.
        MoProjectItem* target = nullptr;
        if (!m_bSelectionChanged && selected && isRenamable(selected->kindKey) &&
            !renameBlockedByMissingFile(selected))
            target = hit->projectItem();
        m_ClickTimer.SetTarget(target);
        return;
    }
    const bool folderTab = tree == m_FolderTree;
    // The menu's item is selected first, so that commands working on the selection act on the item
    // that was clicked.
    tree->SetSelected(hit);
    const UnicodeString menu = contextMenuName(hit, folderTab);
    if (menu.IsEmpty() || !gGxGuiShell) return;
    MoDocumentBase* document = documentOf(hit);
    const bool missing = document && document->fileMissing;
    // The item travels as an address in an integer; no ownership goes with it.
    gGxGuiShell->SetCommandParam(u"ShowInExplorer", reinterpret_cast<std::intptr_t>(hit));
    if (missing) {
        gGxGuiShell->ShowPopupMenu(
            menu,
            GxGuiShell::PreparePopupMenu([](TPopupMenu* popup, long) {
                for (int i = 0; i < popup->ItemsCount(); ++i) {
                    TMenuItem* entry = popup->Items(i);
                    const UnicodeString& command = entry->TagString();
                    // With the file missing, only removal and the three commands for new files
                    // stay as they were. Entries are only ever disabled here, so one that was
                    // already disabled remains so.
                    const bool keep = command == u"RemoveFromProject" || command == u"NewAnimationFile" ||
                                      command == u"NewSequenceFile" || command == u"NewCellMapFile";
                    if (!keep) entry->SetEnabled(false);
                }
            }),
            1);
    } else {
        gGxGuiShell->ShowPopupMenu(menu, GxGuiShell::PreparePopupMenu(), 0);
    }
}

UnicodeString TSourceListFloating::contextMenuName(const MoSourceListItem* item, bool folderTab) {
    struct Row {
        const char16_t* kind;
        const char16_t* category;
        const char16_t* folder;
    };
    // A null name means no menu in that tab: MoImageDic has none in either, Folder only in the
    // folder tab. MoAnimePack, for example, gives SourceListCategoryAnimeFileContextMenu by
    // category and SourceListFolderAnimeFileContextMenu by folder. A kind without a row gives the
    // empty string.
    static const Row rows[] = {
        {u"MoAnimePackDic", u"SourceListCategoryAnimationFolderContextMenu", nullptr},
        {u"MoCellMapDic", u"SourceListCategoryCellMapFolderContextMenu", nullptr},
        {u"MoImageDic", nullptr, nullptr},
        {u"MoEffectDic", u"SourceListCategoryEffectFolderContextMenu", nullptr},
        {u"MoSequencePackDic", u"SourceListCategorySequenceFolderContextMenu", nullptr},
        {u"Folder", nullptr, u"SourceListFolderFolderContextMenu"},
        {u"MoAnimePack", u"SourceListCategoryAnimeFileContextMenu", u"SourceListFolderAnimeFileContextMenu"},
        {u"MoAnimation", u"SourceListAnimationContextMenu", u"SourceListAnimationContextMenu"},
        {u"MoCellMap", u"SourceListCategoryCellMapFileContextMenu", u"SourceListFolderCellMapFileContextMenu"},
        {u"MoImage", u"SourceListCategoryImageFileContextMenu", u"SourceListCategoryImageFileContextMenu"},
        {u"MoEffect", u"SourceListCategoryEffectFileContextMenu", u"SourceListFolderEffectFileContextMenu"},
        {u"MoSequencePack", u"SourceListCategorySequenceFileContextMenu", u"SourceListFolderSequenceFileContextMenu"},
        {u"MoSequence", u"SourceListSequenceContextMenu", u"SourceListSequenceContextMenu"},
    };
    if (!item) return UnicodeString();
    for (const Row& row : rows)
        if (item->kindKey == row.kind) {
            const char16_t* name = folderTab ? row.folder : row.category;
            return name ? UnicodeString(name) : UnicodeString();
        }
    return UnicodeString();
}

void TSourceListFloating::ClickTimerOnClick(MoClickTimer* timer) {
    void* target = timer->GetTarget();
    // Cleared before anything else happens, so one release can lead to one rename at most.
    timer->SetTarget(nullptr);
    if (!target) return;
    UnicodeString kind;
    // The target is only compared, never dereferenced. If the selection has moved on since the
    // release, the two differ and nothing is renamed.
    if (target == gController.GetSourceListSelection(kind, nullptr)) runCommand(u"RenameObject@1");
}

void TSourceListFloating::TreeViewKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift) {
    m_ClickTimer.DoKeyDown(key, keyChar, shift);
    MoSourceListItem* selected = treeSelection(sender);
    if (!m_CategoryTree || !selected) return;
    if (key == vkReturn && isRenamable(selected->kindKey) && !renameBlockedByMissingFile(selected)) {
        runCommand(u"RenameObject");
        // A zero key marks the press as handled, so the tree does not act on the same Return
        // again.
        key = 0;
    }
}

void TSourceListFloating::TreeViewDblClick(TObject* sender) {
    MoSourceListItem* selected = treeSelection(sender);
    if (!m_CategoryTree || !selected) return;
    MoDocumentBase* document = documentOf(selected);
    const UnicodeString& kind = selected->kindKey;
    if (kind == u"MoEffect") {
        if (document && !document->fileMissing) runCommand(u"OpenEffectFile");
    } else if (kind == u"MoCellMap") {
        MoMainWindowHost* main = mainWindow();
        if (!main) return;
        const UnicodeString cellMapPane = MoPaneName(MoWindowId::sourceObject);
        // A missing file keeps a hidden pane hidden, while the activation below is requested
        // either way.
        if (document && !document->fileMissing && !main->isPaneVisible(cellMapPane)) main->showPane(cellMapPane, true);
        main->activatePane(cellMapPane);
    } else if (kind == u"MoSequence") {
        auto* sequence = static_cast<MoSequence*>(selected->projectItem());
        // A sequence has no file of its own; the file that must exist is that of its pack.
        if (sequence && sequence->pack_ && !sequence->pack_->fileMissing) runCommand(u"EditSequence");
    }
}

// ---- Removal, renaming, paths ----

MoSourceListItem* TSourceListFloating::itemByOffset(TCustomTreeView*, MoSourceListItem* item, int offset) {
    auto* parent = dynamic_cast<MoSourceListItem*>(item->ParentItem());
    // An item at the top level has no parent item and stands for itself.
    if (!parent) return item;
    const int count = parent->Count();
    const int index = item->Index() + offset;
    // Before the first child comes the parent, past the last one the last child. Among three
    // children, index 0 with offset -1 gives the parent, and index 2 with offset 1 gives index 2
    // again.
    if (index < 0) return parent;
    if (index >= count) return static_cast<MoSourceListItem*>(parent->Items(count - 1));
    return static_cast<MoSourceListItem*>(parent->Items(index));
}

// Must run while the object is still in the list, because the neighbour is found from its item.
// The selection moves even when null is returned, which happens when the neighbour is a category,
// a folder or another kind not named below.
MoProjectItem* TSourceListFloating::SelectItem(MoProjectItem* object, int offset) {
    TTreeView* tree = ShownTree();
    if (!tree) return nullptr;
    MoSourceListItem* item = nullptr;
    for (MoSourceListItem* found : FindObjectItems(object))
        if (found->TreeView() == tree) item = found;
    if (!item) return nullptr;
    MoSourceListItem* target = itemByOffset(tree, item, offset);
    tree->SetSelected(target);
    const UnicodeString& kind = target->kindKey;
    if (kind == u"MoAnimePack" || kind == u"MoSequencePack" || kind == u"MoCellMap" || kind == u"MoEffect")
        return target->projectItem();
    return nullptr;
}

void TSourceListFloating::RemoveObject(MoProjectItem* object) {
    AddingScope adding(m_bAdding);
    if (!m_CategoryTree) return;
    // The loop runs over a separate list of the items, so taking them out of the trees does not
    // disturb it.
    for (MoSourceListItem* item : FindObjectItems(object)) {
        if (item == m_SelectedItem) m_SelectedItem = nullptr;
        if (TFmxObject* parent = item->Parent()) parent->RemoveObject(item);
        // Kept until the trees are released: handlers may still hold it.
        item->SetParent(nullptr);
    }
    // The record never names an object that is gone from the list.
    if (m_SelectedObject == object) {
        m_SelectedObject = nullptr;
        m_SelectedKind = UnicodeString();
    }
}

// The new name is not read: the text comes from describe, so the object must carry its new name
// before this is called.
void TSourceListFloating::RenameObject(MoProjectItem* object, const UnicodeString&) {
    AddingScope adding(m_bAdding);
    if (!m_CategoryTree || !object) return;
    const MoSourceListComparer* comparer = object->classId == MoClassId::animation
                                               ? static_cast<const MoSourceListComparer*>(&AnimeNameByAtoZCompare::instance)
                                               : &NameByAtoZCompare::instance;
    const Describe d = describe(object);
    for (MoSourceListItem* item : FindObjectItems(object)) {
        const bool folderTab = item->TreeView() == m_FolderTree;
        // In the folder tree the parent items already spell out the path, so a document shows its
        // file name alone there.
        item->SetText(folderTab && d.document ? MoPath::getFilename(d.text) : d.text);
        // The new text can change the item's place among its siblings, so each parent is sorted
        // again.
        if (TTreeViewItem* parent = item->ParentItem()) SortItems(parent, comparer);
    }
}

UnicodeString TSourceListFloating::GetFullPathOfSelection(bool withFileName) const {
    // A folder answers with its key, and withFileName makes no difference to it.
    if (m_SelectedFolderItem && m_SelectedFolderItem->kindKey == u"Folder") {
        const UnicodeString* key = m_SelectedFolderItem->folderKey();
        return key ? *key : UnicodeString();
    }
    MoProjectItem* object = m_SelectedObject;
    if (!object) return UnicodeString();
    MoDocumentBase* document = MoSourceListItem::asDocument(object);
    // Animations and sequences answer with the path of the pack that holds them; without a pack
    // the result is empty.
    if (object->classId == MoClassId::animation) document = static_cast<MoAnime*>(object)->animePack;
    if (object->classId == MoClassId::sequence) document = static_cast<MoSequence*>(object)->pack_;
    if (!document) return UnicodeString();
    const UnicodeString path = document->absolutePath();
    return withFileName ? path : MoPath::getDirectory(path);
}
