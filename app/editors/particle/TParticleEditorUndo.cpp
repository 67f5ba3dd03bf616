// The particle editor's node clipboard and its snapshot undo history.
#include "app/editors/particle/TParticleEditor.h"

#include "app/editors/particle/MoEffectValueControls.h"
#include "app/effects/MoEffectElementBase.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/effects/MoEffectNodeNamer.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoModule.h"
#include "app/serialization/MoUniqueName.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"

#include <map>
#include <utility>

namespace {

constexpr int kMaxNameLength = 32;

// The node list is refreshed first, so nodes added since its last update count as well. Nodes
// sharing a name end up as one key.
std::map<UnicodeString, int> namesInUse(MoEffectModel* model) {
    std::map<UnicodeString, int> names;
    model->updateNodeList();
    for (MoEffectNode* node : model->getNodeList()) names[node->name] = 0;
    return names;
}

// An empty name stays empty, so an unnamed node is not given a name by being pasted.
UnicodeString uniqueName(const std::map<UnicodeString, int>& names, const UnicodeString& wanted) {
    return wanted.IsEmpty() ? UnicodeString() : makeUniqueName(names, wanted, false, kMaxNameLength, true);
}

}  // namespace

// ---- clipboard

void TParticleEditor::CopyObjectFromTree() {
    if (!currentNode || currentNode->GetType() != u"Emitter") {
        MoBeep();
        return;
    }
    // The old clipboard record is replaced only after the check, so a refused copy leaves it in
    // place.
    copyData = std::make_unique<COPYDATA>();
    copyData->addData(currentNode);
}

// Takes an existing record and puts it below the current node, which may not be an emitter. The
// before snapshot precedes everything else, because pasteRecord changes the tree at once.
void TParticleEditor::PasteObjectFromTree() {
    addUndoBufferBefore();
    if (!copyData) {
        MoBeep();
        return;
    }
    if (!currentNode) {
        MoBeep();
        addUndoBufferAfter();
        return;
    }
    if (currentNode->GetType() == u"Emitter") {
        MoBeep();
        return;
    }
    if (!addEmitterCheck(currentNode)) return;
    pasteRecord(copyData.get(), currentNode);
    addUndoBufferAfter();
}

void TParticleEditor::DuplicateObjectFromTree() {
    addUndoBufferBefore();
    if (!currentNode || currentNode->GetType() != u"Emitter") {
        MoBeep();
        addUndoBufferAfter();
        return;
    }
    auto* parent = static_cast<MoEffectNode*>(currentNode->parent);
    if (!addEmitterCheck(parent)) return;
    // A record of its own keeps the clipboard intact: a later paste still inserts what was last
    // copied.
    duplicateData = std::make_unique<COPYDATA>();
    duplicateData->addData(currentNode);
    pasteRecord(duplicateData.get(), parent);
    addUndoBufferAfter();
}

// Shared end of paste and duplicate. The node is made first, then the items, then the selection by
// text, and TreeView1Click last makes the selected node current. It takes the context lock again
// while this one is held, so the lock has to be re-entrant.
void TParticleEditor::pasteRecord(COPYDATA* record, MoEffectNode* parent) {
    // The render thread draws the tree the new nodes join.
    MoGLContextLock lock;
    MoEffectNode* node = PasteObjectFromTree_sub(effectFile_, record, parent);
    updateImageSection();
    rebuildAttributePanel();
    rebuildTree();
    if (node && !node->name.IsEmpty()) setSelectItem(nodeToItemText(node));
    TreeView1Click(nullptr);
    reloadProc();
    btnStopClick(nullptr);
}

// Builds a node and its descendants from a record in one of two modes. A paste makes names unique
// and obeys the tree limits; a restore takes names and visibility exactly as recorded and skips
// the limits, so a tree that already exceeded them comes back whole. Null is returned when nothing
// was made.
MoEffectNode* TParticleEditor::PasteObjectFromTree_sub(MoEffectFile* file, COPYDATA* record, MoEffectNode* parent,
                                                       bool restore) {
    if (!file || !file->effectData || !record || !parent) return nullptr;
    // Only records that are not particles are measured against the limits. In a nested call a
    // refusal drops that branch alone, and the loop of the caller goes on with the next child.
    if (!restore && record->kind != COPYDATA::NodeKind::particle && !addEmitterCheck(parent)) return nullptr;
    // Collected before the new node exists, so the name it is created with does not count as
    // taken. Each nested call collects again and therefore sees the nodes pasted before it.
    const std::map<UnicodeString, int> names = restore ? std::map<UnicodeString, int>() : namesInUse(file->effectData);
    auto nameOf = [&](const UnicodeString& wanted) { return restore ? wanted : uniqueName(names, wanted); };
    MoEffectNode* node = nullptr;
    MoEffectNode* autoParticle = nullptr;
    if (record->kind == COPYDATA::NodeKind::particle) {
        node = MoEffectNodeNamer::createParticleNode(parent);
        if (!node) return nullptr;
    } else {
        MoEffectEmitterPart* emitter = MoEffectNodeNamer::createEmitterNode(parent);
        if (!emitter) return nullptr;
        node = emitter;
        // An emitter is created with a particle as its first child; it is kept here so that the
        // recorded one can be merged into it instead of adding a second.
        autoParticle = static_cast<MoEffectNode*>(emitter->firstChild);
        if (MoEffectBehavior* behavior = emitter->getBehavior()) {
            // Elements are paired by index and the shorter list ends the copy. With 8 recorded and
            // 10 present, the last two keep the values they were created with.
            for (std::size_t i = 0; i < record->elements.size() && i < behavior->elements.size(); ++i)
                copyMoEffectElement(behavior->elements[i], record->elements[i].get());
            behavior->cell = record->refCell;
            if (record->refCell) {
                behavior->CellName = record->cellName;
                behavior->CellMapName = record->cellMapName;
            }
            behavior->blendType = static_cast<MoRenderBlendType>(record->blendType);
        }
    }
    node->name = nameOf(record->name);
    if (restore) node->visible = record->visible;
    // The emitter's own particle stands for its first recorded particle;
    // every further child is made below the node it was recorded under.
    bool particleTaken = false;
    // Example: an emitter record holds particle P, with emitter A below it, and then emitter B. P
    // gives its name to the automatic particle, A is built below that particle, and B below the
    // new emitter.
    for (const auto& child : record->children) {
        if (child->kind == COPYDATA::NodeKind::particle && autoParticle && !particleTaken) {
            particleTaken = true;
            autoParticle->name = nameOf(child->name);
            if (restore) autoParticle->visible = child->visible;
            for (const auto& grandChild : child->children)
                PasteObjectFromTree_sub(file, grandChild.get(), autoParticle, restore);
            continue;
        }
        PasteObjectFromTree_sub(file, child.get(), node, restore);
    }
    // A restored emitter that had no particle gets none.
    if (restore && autoParticle && !particleTaken) autoParticle->del();
    return node;
}

// ---- recording

void TParticleEditor::addUndoBufferBefore() {
    if (!isUndoEnabled || isLoading || isBeforeTaken) return;
    pendingUndo = std::make_unique<EFUNDODATA>();
    getUndoData(pendingUndo->before);
    isBeforeTaken = true;
}

// Closes the record opened by addUndoBufferBefore and does nothing without one. An edit that left
// the compared state as it was adds no entry.
void TParticleEditor::addUndoBufferAfter() {
    if (!isUndoEnabled || isLoading || !isBeforeTaken) return;
    pendingUndo->after.nodeData.clearData();
    getUndoData(pendingUndo->after);
    if (pendingUndo->before.sameForRecording(pendingUndo->after)) {
        pendingUndo.reset();
    } else {
        // Entries from the cursor on are the redo branch, and a new edit discards them. With 5
        // entries and the cursor at 3, entries 3 and 4 go, the new one is stored at index 3 and
        // the cursor becomes 4.
        undoList.resize(static_cast<std::size_t>(undoCursor));
        undoList.push_back(std::move(pendingUndo));
        ++undoCursor;
        updateToolBar();
    }
    isBeforeTaken = false;
}

// Makes one entry of a whole drag. The before snapshot is taken while recording is still on; after
// that the flag is off, so the many small edits in between record nothing.
void TParticleEditor::openDragRecord() {
    addUndoBufferBefore();
    undoEnabledBeforeDrag = std::exchange(isUndoEnabled, false);
}

void TParticleEditor::closeDragRecord() {
    // The flag has to be back before the after snapshot, which is skipped while recording is off.
    // The value from before the drag is restored, not simply true.
    isUndoEnabled = undoEnabledBeforeDrag;
    addUndoBufferAfter();
}

void TParticleEditor::Undo() {
    // A before snapshot left pending by a refused edit no longer describes
    // the document once another state is restored.
    pendingUndo.reset();
    isBeforeTaken = false;
    // undoCursor counts the entries currently applied, so the one to undo sits just below it. At
    // cursor 2 the cursor drops to 1 and the before state of entry 1 is restored; Redo would then
    // apply the after state of that same entry.
    if (undoCursor > 0) {
        --undoCursor;
        setUndoData(undoList[static_cast<std::size_t>(undoCursor)]->before);
    }
    updateToolBar();
}

void TParticleEditor::Redo() {
    pendingUndo.reset();
    isBeforeTaken = false;
    if (undoCursor < static_cast<int>(undoList.size())) {
        setUndoData(undoList[static_cast<std::size_t>(undoCursor)]->after);
        ++undoCursor;
    }
    updateToolBar();
}

// ---- snapshots

void TParticleEditor::collectExpandFlags(TTreeViewItem* item, std::vector<bool>& flags) const {
    for (int i = 0; i < item->Count(); ++i) {
        TTreeViewItem* child = item->Items(i);
        flags.push_back(child->IsExpanded());
        collectExpandFlags(child, flags);
    }
}

void TParticleEditor::collectItemTexts(TTreeViewItem* item, std::vector<UnicodeString>& texts) const {
    for (int i = 0; i < item->Count(); ++i) {
        TTreeViewItem* child = item->Items(i);
        texts.push_back(child->Text());
        collectItemTexts(child, texts);
    }
}

void TParticleEditor::applyExpandFlags(TTreeViewItem* item, const std::vector<bool>& flags, std::size_t& index) {
    for (int i = 0; i < item->Count(); ++i) {
        TTreeViewItem* child = item->Items(i);
        if (index < flags.size()) child->SetIsExpanded(flags[index]);
        // Counts on even past the end of the flags, so surplus items simply keep their expansion.
        ++index;
        applyExpandFlags(child, flags, index);
    }
}

// Does nothing while recording is off, not even a reset. Without a model the data is left in its
// reset state.
void TParticleEditor::getUndoData(EFFECTUNDODATA& data) {
    if (!isUndoEnabled) return;
    data.reset();
    MoEffectModel* model = effectFile_ ? effectFile_->effectData : nullptr;
    if (!model) return;
    data.isLockRandSeed = model->isLockRandSeed;
    data.lockRandSeed = model->lockRandSeed;
    data.layoutScaleX = model->layoutScaleX;
    data.layoutScaleY = model->layoutScaleY;
    data.fps = static_cast<float>(model->fps);
    data.bgcolor = model->bgcolor;
    // The selection is stored as text because every rebuild destroys the items.
    if (TTreeViewItem* selected = TreeView1->Selected()) data.selectedText = selected->Text();
    for (int i = 0; i < TreeView1->Count(); ++i) {
        TTreeViewItem* item = TreeView1->Items(i);
        data.expandFlags.push_back(item->IsExpanded());
        collectExpandFlags(item, data.expandFlags);
        data.itemTexts.push_back(item->Text());
        collectItemTexts(item, data.itemTexts);
    }
    data.attributeIndex = ExpandAttributeList->ItemIndex();
    data.nodeData.addData(model->getRoot());
}

// Replaces the children of the root by those of the snapshot and then restores selection,
// expansion and panel. The root node itself is kept.
void TParticleEditor::setUndoData(const EFFECTUNDODATA& data) {
    if (!isUndoEnabled) return;
    MoEffectModel* model = effectFile_ ? effectFile_->effectData : nullptr;
    if (!model || !model->getRoot()) return;
    // Set only after the early returns, so that none of them can leave recording off. Handlers
    // that run during the restore then record nothing.
    isUndoEnabled = false;
    MoGLContextLock lock;
    btnStopClick(nullptr);

    // Whether the element panel may keep its scroll position.
    std::vector<UnicodeString> texts;
    for (int i = 0; i < TreeView1->Count(); ++i) {
        texts.push_back(TreeView1->Items(i)->Text());
        collectItemTexts(TreeView1->Items(i), texts);
    }
    const UnicodeString selected = TreeView1->Selected() ? TreeView1->Selected()->Text() : UnicodeString();
    // The scroll position is worth keeping only if the same items and the same selection come
    // back. This has to be judged now, while the old items and nodes still exist.
    const bool viewChanged = texts != data.itemTexts || selected != data.selectedText;
    const float scroll = VertScrollBox1->ViewportPosition().Y;
    bool layoutChanged = false;
    if (!viewChanged) {
        layoutChanged = ExpandAttributeList->ItemIndex() != data.attributeIndex;
        for (const auto& child : data.nodeData.children)
            if (!layoutChanged && !commandChangeCheck(*child)) layoutChanged = true;
    }

    model->isLockRandSeed = data.isLockRandSeed;
    model->lockRandSeed = data.lockRandSeed;
    model->layoutScaleX = data.layoutScaleX;
    model->layoutScaleY = data.layoutScaleY;
    chkSeedLock->SetIsChecked(data.isLockRandSeed);
    setSeedButtons(static_cast<unsigned>(data.lockRandSeed));
    layoutScaleXSpinBox->SetValue(data.layoutScaleX);
    layoutScaleYSpinBox->SetValue(data.layoutScaleY);

    // Both point into the tree that is about to be deleted, so they are cleared first.
    currentNode = nullptr;
    currentBehavior = nullptr;
    MoEffectNode* root = model->getRoot();
    root->visible = data.nodeData.visible;
    while (root->firstChild) root->firstChild->del();
    // The mapped nodes are gone; without this rebuildTree would write their expansion flags into
    // deleted memory.
    itemNodeMap.clear();
    TreeView1->SetSelected(nullptr);
    for (const auto& child : data.nodeData.children)
        PasteObjectFromTree_sub(effectFile_, child.get(), root, true);
    rebuildTree();
    if (!data.selectedText.IsEmpty()) setSelectItem(data.selectedText);
    else TreeView1->SetSelected(nullptr);
    TreeView1Click(nullptr);
    // The nodes were made anew and do not carry the recorded expansion, so it is applied to the
    // items after the rebuild. One index runs through all levels.
    std::size_t index = 0;
    for (int i = 0; i < TreeView1->Count(); ++i) {
        TTreeViewItem* item = TreeView1->Items(i);
        if (index < data.expandFlags.size()) item->SetIsExpanded(data.expandFlags[index]);
        ++index;
        applyExpandFlags(item, data.expandFlags, index);
    }
    rebuildAttributePanel();
    ExpandAttributeList->SetItemIndex(data.attributeIndex);
    if (data.attributeIndex != -1) ExpandAttributeListChangeCheck(nullptr);
    // Comes after the panel has been rebuilt, as the position belongs to the new content.
    if (!viewChanged && !layoutChanged) VertScrollBox1->SetViewportPosition(TPointF(0, scroll));
    updateImageSection();
    reloadProc();
    isUndoEnabled = true;
}

// ---- finding items and nodes

bool TParticleEditor::setSelectItemSub(TTreeViewItem* item, const UnicodeString& text) {
    for (int i = 0; i < item->Count(); ++i) {
        TTreeViewItem* child = item->Items(i);
        if (child->Text() == text) {
            TreeView1->SetSelected(child);
            return true;
        }
        if (child->Count() > 0 && setSelectItemSub(child, text)) return true;
    }
    return false;
}

bool TParticleEditor::setSelectItem(const UnicodeString& text) {
    for (int i = 0; i < TreeView1->Count(); ++i) {
        TTreeViewItem* item = TreeView1->Items(i);
        if (item->Text() == text) {
            TreeView1->SetSelected(item);
            return true;
        }
        if (item->Count() > 0 && setSelectItemSub(item, text)) return true;
    }
    return false;
}

// Unlike setSelectItemSub this compares the node's name, not the text of the item, so type and
// limit mark play no part.
MoEffectNode* TParticleEditor::getNodeSub(TTreeViewItem* item, const UnicodeString& name) const {
    for (int i = 0; i < item->Count(); ++i) {
        TTreeViewItem* child = item->Items(i);
        if (auto found = itemNodeMap.find(child); found != itemNodeMap.end() && found->second->name == name)
            return found->second;
        if (child->Count() > 0)
            if (MoEffectNode* node = getNodeSub(child, name)) return node;
    }
    return nullptr;
}

MoEffectNode* TParticleEditor::getNode(const UnicodeString& name) const {
    // Unnamed nodes cannot be told apart by name, so an empty name finds nothing.
    if (name.IsEmpty()) return nullptr;
    for (int i = 0; i < TreeView1->Count(); ++i) {
        TTreeViewItem* item = TreeView1->Items(i);
        if (auto found = itemNodeMap.find(item); found != itemNodeMap.end() && found->second->name == name)
            return found->second;
        if (item->Count() > 0)
            if (MoEffectNode* node = getNodeSub(item, name)) return node;
    }
    return nullptr;
}

// True means unchanged: the live node with the recorded name exists and its elements have the same
// enabled flags. Only these flags are compared, not the values of the elements.
bool TParticleEditor::commandChangeCheck(const COPYDATA& record) const {
    MoEffectNode* node = getNode(record.name);
    if (!node) return false;
    if (MoEffectBehavior* behavior = node->getBehavior())
        for (std::size_t i = 0; i < behavior->elements.size(); ++i) {
            // A recorded list that is too short counts as a change and also guards the index
            // below; surplus recorded elements are ignored.
            if (i >= record.elements.size()) return false;
            if (behavior->elements[i]->enabled != record.elements[i]->enabled) return false;
        }
    // Only children recorded as emitters are followed; the descent stops at a particle record.
    for (const auto& child : record.children)
        if (child->kind == COPYDATA::NodeKind::emitter && !commandChangeCheck(*child)) return false;
    return true;
}

// ---- command states, caption, modified check

void TParticleEditor::updateToolBar() {
    if (gGxGuiShell) {
        gGxGuiShell->SetCommandEnabled(u"EffectEditorUndo", undoCursor != 0, false);
        gGxGuiShell->SetCommandEnabled(u"EffectEditorRedo", undoCursor != static_cast<int>(undoList.size()), false);
    }
    miUndo->SetEnabled(undoCursor != 0);
    miRedo->SetEnabled(undoCursor != static_cast<int>(undoList.size()));
    if (!effectFile_) return;
    const UnicodeString caption = effectFile_->filename() + u" - " + GxUiText(u"EffectEditerForm_Name");
    SetCaption(DirtyCheck() ? u"* " + caption : caption);
}

bool TParticleEditor::DirtyCheck() {
    // Without a reference state there is nothing to compare with, and the document counts as
    // unmodified.
    if (!openUndoData) return false;
    EFFECTUNDODATA now;
    const bool enabled = isUndoEnabled;
    // The reference capture works whatever the recording state is.
    isUndoEnabled = true;
    getUndoData(now);
    isUndoEnabled = enabled;
    return !now.sameDocument(*openUndoData);
}
