// The effect tree of the particle editor: its items, the tree limits, the
// context menu and the structural edits (add, delete, rename).
#include "app/editors/particle/TParticleEditor.h"

#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/effects/MoEffectNodeNamer.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoModule.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

#include <chrono>
#include <utility>
#include <thread>

namespace {

// Depth below the root beyond which, and children past which, a node lies
// outside what the editor builds.
constexpr int kMaxDepth = 4;
constexpr int kMaxChildren = 10;

}  // namespace

// Counts the node itself, so a node without a parent has level 1 and null gives 0. The depth in
// addTreeItems runs one lower: a child of the root has level 2 but depth 1. That is why limits on
// a level are written as kMaxDepth + 1.
int TParticleEditor::nodeLevel(const MoEffectNode* node) {
    int level = 0;
    for (const MoTreeNode* n = node; n; n = n->parent) ++level;
    return level;
}

int TParticleEditor::childCount(const MoEffectNode* node) {
    int count = 0;
    if (node)
        for (const MoTreeNode* child = node->firstChild; child; child = child->next) ++count;
    return count;
}

// The result is also a search key, since setSelectItem compares it with the text of the items. An
// emitter named Fire gives "Fire[Emitter]"; the root gives plain "root", the same text rebuildTree
// sets on its item.
UnicodeString TParticleEditor::nodeToItemText(MoEffectNode* node) const {
    if (!node) return UnicodeString();
    if (node->GetType() == u"Root") return u"root";
    return node->name + u"[" + node->GetType() + u"]";
}

UnicodeString TParticleEditor::CurrentNodeType() const {
    return currentNode ? currentNode->GetType() : UnicodeString();
}

// Throws all items away and makes them again from the node tree, so no item pointer may be kept
// across a call. currentNode survives and decides which new item is selected.
void TParticleEditor::rebuildTree() {
    // Expansion lives in the items, so it is saved to the nodes before Clear destroys them. This
    // writes through every node in the map: code that deletes nodes has to empty itemNodeMap
    // before it calls here.
    for (const auto& [item, node] : itemNodeMap) node->expanded = item->IsExpanded();
    TreeView1->Clear();
    itemNodeMap.clear();
    currentItem = nullptr;
    MoEffectModel* model = effectFile_ ? effectFile_->effectData : nullptr;
    MoEffectNode* root = model ? model->getRoot() : nullptr;
    if (!root) return;
    auto* rootItem = new TTreeViewItem(TreeView1);
    rootItem->SetText(u"root");
    rootItem->SetStyleLookup(u"TreeViewItem1Style_White");
    rootItem->SetParent(TreeView1);
    rootItem->SetIsChecked(root->visible);
    rootItem->SetIsExpanded(true);
    itemNodeMap[rootItem] = root;
    // The root is the fallback selection; addTreeItems replaces it when it meets currentNode
    // further down.
    currentItem = rootItem;
    addTreeItems(rootItem, static_cast<MoEffectNode*>(root->firstChild), 1, 1);
    TreeView1->SetSelected(currentItem);
}

// depth is the distance from the root and position the one-based place among the siblings, so both
// start at 1 for the first child of the root.
void TParticleEditor::addTreeItems(TTreeViewItem* parentItem, MoEffectNode* node, int depth, int position) {
    // Siblings in a loop and children by recursion: the order is the one of
    // the recursive walk over both.
    for (; node; node = static_cast<MoEffectNode*>(node->next), ++position) {
        auto* item = new TTreeViewItem(parentItem);
        UnicodeString text = nodeToItemText(node);
        // Nodes beyond the limits are marked but still shown, mapped and descended into. With a
        // limit of 10 children the eleventh sibling has position 11 and gets the "[X]" prefix,
        // which becomes part of the item's text.
        if (depth > kMaxDepth || position > kMaxChildren) {
            text = u"[X]" + text;
            item->SetStyleLookup(u"TreeViewItem1Style_Orange");
        } else {
            item->SetStyleLookup(u"TreeViewItem1Style_White");
        }
        item->SetText(text);
        item->SetParent(parentItem);
        item->SetIsChecked(node->visible);
        item->SetIsExpanded(node->expanded);
        item->OnClick = TNotifyEvent(this, &TParticleEditor::OnTreeItemClick);
        item->OnMouseDown = TMouseEvent(this, &TParticleEditor::OnTreeMouseDown);
        if (node == currentNode) currentItem = item;
        itemNodeMap[item] = node;
        if (node->firstChild) addTreeItems(item, static_cast<MoEffectNode*>(node->firstChild), depth + 1, 1);
    }
}

// Tells whether one more child may go below the node. A node at level 5 is refused because its
// child would have depth 5, and one with 10 children because the next would take position 11;
// addTreeItems would mark both. Null is refused without a message.
bool TParticleEditor::addEmitterCheck(MoEffectNode* node) {
    if (!node) return false;
    if (nodeLevel(node) >= kMaxDepth + 1 || childCount(node) >= kMaxChildren) {
        MoShowMessageDirect_(u"Message_InfoEffectEditorPasteRestriction", MoMsgDlgType::Information, MoMsgDlgBtn::OK,
                             MoMsgDlgBtn::OK, {node->name});
        return false;
    }
    return true;
}

void TParticleEditor::addEmitter() {
    addUndoBufferBefore();
    btnStopClick(nullptr);
    if (currentNode) {
        if (currentNode->GetType() == u"Emitter") {
            MoBeep();
            return;
        }
        if (!addEmitterCheck(currentNode)) return;
        MoEffectEmitterPart* emitter = nullptr;
        {
            MoGLContextLock lock;
            emitter = MoEffectNodeNamer::createEmitterNode(currentNode);
        }
        // The new emitter needs an item before it can be selected by text. TreeView1Click then
        // turns that selection into currentNode, and the later rebuild keeps it selected.
        rebuildTree();
        if (emitter && !emitter->name.IsEmpty()) setSelectItem(nodeToItemText(emitter));
        TreeView1Click(nullptr);
    }
    rebuildTree();
    addUndoBufferAfter();
}

void TParticleEditor::addParticle() {
    btnStopClick(nullptr);
    if (currentNode) {
        MoGLContextLock lock;
        MoEffectNodeNamer::createParticleNode(currentNode);
    }
    rebuildTree();
}

// Root and Particle nodes are refused with a beep, yet the refresh below still runs. The closing
// snapshot then lets addUndoBufferAfter drop the record if nothing it compares has changed.
void TParticleEditor::deleteCurrentNode() {
    addUndoBufferBefore();
    btnStopClick(nullptr);
    MoGLContextLock lock;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    if (currentNode) {
        const UnicodeString type = currentNode->GetType();
        if (type == u"Root" || type == u"Particle") {
            MoBeep();
        } else {
            // The items of the deleted nodes go with the next rebuild: their
            // expansion is taken now, while every node still lives.
            for (const auto& [item, node] : itemNodeMap) node->expanded = item->IsExpanded();
            // rebuildTree saves expansion through this map, so it has to be empty before the node
            // and its descendants are gone.
            itemNodeMap.clear();
            currentNode->del();
            currentNode = nullptr;
        }
    }
    currentBehavior = nullptr;
    reloadProc();
    rebuildTree();
    rebuildAttributePanel();
    updateImageSection();
    addUndoBufferAfter();
}

// The name is taken as given, without a check for uniqueness. The snapshot has to come first so
// that it still holds the old name.
void TParticleEditor::RenameObjectByTree(const UnicodeString& newName) {
    addUndoBufferBefore();
    btnStopClick(nullptr);
    if (currentNode) currentNode->name = newName;
    rebuildTree();
    addUndoBufferAfter();
}

// Only the types named here switch the section; any other type leaves its visibility as it was.
void TParticleEditor::updateImageSection() {
    const UnicodeString type = CurrentNodeType();
    if (!currentNode || type == u"Root") {
        ExpandImage->SetVisible(false);
        return;
    }
    if (type == u"Emitter") ExpandImage->SetVisible(true);
    if (type == u"Particle") ExpandImage->SetVisible(false);
    Invalidate();
    if (currentBehavior) {
        // Showing the node's blend type is no edit of it.
        const bool building = std::exchange(isBuildingPanel, true);
        ComboBoxBlend->SetItemIndex(static_cast<int>(currentBehavior->blendType));
        // The former value is put back rather than false, so a call made while a panel is already
        // being built does not end that state early.
        isBuildingPanel = building;
    }
}

// ---- tree view events

void TParticleEditor::TreeView1Click(TObject*) {
    MoGLContextLock lock;
    // A selection that is null or not in the map leaves currentNode and currentBehavior untouched.
    // setUndoData relies on this: it clears both first, and they stay null when nothing is
    // selected.
    if (auto found = itemNodeMap.find(TreeView1->Selected()); found != itemNodeMap.end()) {
        currentNode = found->second;
        currentBehavior = currentNode->getBehavior();
    }
    rebuildAttributePanel();
}

void TParticleEditor::TreeView1MouseUp(TObject*, TMouseButton button, TShiftState, float, float) {
    // The release of a right press went to the menu that press opened.
    if (button == mbRight && TreeView1->ReleaseCutOff()) return;
    // The render thread draws the tree this replaces the current node of.
    TreeView1Click(nullptr);
}

void TParticleEditor::TreeView1KeyUp(TObject*, Word& key, char16_t&, TShiftState) {
    if (key != vkUp && key != vkDown) return;
    TreeView1Click(nullptr);
    // The click handler rebuilds the attribute panel; focus is then given to the tree so that the
    // next arrow key reaches it.
    TreeView1->SetFocus();
}

void TParticleEditor::TreeView1MouseDown(TObject*, TMouseButton button, TShiftState, float, float) {
    if (button != mbRight || !currentNode || !gGxGuiShell) return;
    // These are the same limits as in addEmitterCheck, applied here to grey out commands
    // beforehand. The two places have to change together.
    const int level = nodeLevel(currentNode), children = childCount(currentNode);
    const auto* parent = static_cast<const MoEffectNode*>(currentNode->parent);
    const int parentLevel = parent ? nodeLevel(parent) : 0, parentChildren = parent ? childCount(parent) : 0;
    // These defaults stand for a type not named below: it can be added to, deleted and renamed,
    // but not copied, pasted into or duplicated.
    bool addEmitter = true, deleteObject = true, rename = true, copy = false, paste = false, duplicate = false;
    const UnicodeString type = currentNode->GetType();
    if (type == u"Root") {
        deleteObject = rename = false;
        paste = true;
    } else if (type == u"Particle") {
        deleteObject = false;
        paste = true;
    } else if (type == u"Emitter") {
        addEmitter = false;
        copy = duplicate = true;
    }
    if (level >= kMaxDepth + 1 || children >= kMaxChildren) addEmitter = paste = false;
    // A duplicate becomes a sibling, so the room below the parent counts, not the room below the
    // node. An emitter whose parent already has 10 children cannot be duplicated, however few it
    // has itself.
    if (parentLevel >= kMaxDepth + 1 || parentChildren >= kMaxChildren) duplicate = false;
    const std::pair<const char16_t*, bool> states[] = {
        {u"EffectEditorAddEmiter", addEmitter}, {u"EffectEditorDeleteObject", deleteObject},
        {u"EffectEditorRename", rename},        {u"EffectEditorCopy", copy},
        {u"EffectEditorPaste", paste},          {u"EffectEditorDuplicate", duplicate},
    };
    // The states are set before the menu is shown, so it opens with those of the current node.
    for (const auto& [command, enabled] : states) gGxGuiShell->SetCommandEnabled(command, enabled, false);
    gGxGuiShell->ShowPopupMenu(u"EffectEditorTreeContextMenu", GxGuiShell::PreparePopupMenu(), 0);
}

void TParticleEditor::TreeView1ChangeCheck(TObject* sender) {
    auto* item = dynamic_cast<TTreeViewItem*>(sender);
    if (auto found = itemNodeMap.find(item); item && found != itemNodeMap.end())
        found->second->visible = item->IsChecked();
}

// Keeps the node's flag in step with its item between rebuilds, since addTreeItems reads the
// expansion back from the node.
void TParticleEditor::OnTreeItemClick(TObject* sender) {
    auto* item = dynamic_cast<TTreeViewItem*>(sender);
    if (auto found = itemNodeMap.find(item); item && found != itemNodeMap.end())
        found->second->expanded = item->IsExpanded();
}

void TParticleEditor::OnTreeMouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    OnTreeItemClick(sender);
}
