/*
 * Holds an effect as a tree of nodes and converts it to and from a flat list for the file.
 * updateNodeList walks the tree and numbers the nodes; save writes them in that order, and load
 * sorts by the numbers, checks the parents and links a new tree. nodeList_ only borrows the nodes,
 * so it has to be rebuilt after a change to the tree.
 */
#include "app/effects/MoEffectModel.h"

#include "app/effects/MoEffectNode.h"
#include "app/effects/MoEffectNodeNamer.h"
#include "app/foundation/MoMessage.h"

#include <algorithm>
#include <memory>

namespace {

// Puts a node before its children and siblings in their order, so the root gets index 0 and a
// parent's index is lower than its children's.
void collect(MoTreeNode* node, std::vector<MoEffectNode*>& out) {
    out.push_back(static_cast<MoEffectNode*>(node));
    for (MoTreeNode* child = node->firstChild; child; child = child->next) collect(child, out);
}

// The nodes read, before they are linked; frees them unless released.
struct LoadedNodes {
    // Covers an exception while nodes are being read or checked. Until they are linked, nothing
    // else owns them.
    ~LoadedNodes() {
        for (MoEffectNode* node : nodes) delete node;
    }
    std::vector<MoEffectNode*> nodes;
};

MoEffectNode* createNode(const UnicodeString& typeWord) {
    if (typeWord == u"Root") return new MoEffectRootPart;
    if (typeWord == u"Emmiter") return new MoEffectEmitterPart;
    if (typeWord == u"Particle") return new MoEffectParticlePart;
    return nullptr;
}

[[noreturn]] void raiseUnknownFile() {
    // Thrown as an int because MoEffectFile::readDocument catches that type to show a message; the
    // enum itself would end in its silent handler.
    throw static_cast<int>(MoMessageId::ErrorFileUnknownType);
}

}   // namespace

MoEffectModel::MoEffectModel() : root_(new MoEffectRootPart) {
    auto* emitter = new MoEffectEmitterPart;
    emitter->insertAsLastChild(root_);
    emitter->name = u"Emitter_1";
    MoEffectNodeNamer::createParticleNode(emitter);
}

MoEffectModel::~MoEffectModel() {
    if (root_) root_->del();
}

void MoEffectModel::updateNodeList() {
    nodeList_.clear();
    if (!root_) return;
    collect(root_, nodeList_);
    // Numbers are given out before parents are looked up. A root with one child that has a child
    // itself gets arrayIndex 0, 1, 2 and parentIndex -1, 0, 1.
    for (std::size_t i = 0; i < nodeList_.size(); ++i) nodeList_[i]->arrayIndex = static_cast<std::int32_t>(i);
    for (MoEffectNode* node : nodeList_)
        node->parentIndex = node->parent ? static_cast<MoEffectNode*>(node->parent)->arrayIndex : -1;
}

bool MoEffectModel::save(MoXmlOutputArchive& archive, unsigned int version) {
    archive & makeXmlNameValue(u"lockRandSeed", lockRandSeed);
    archive & makeXmlNameValue(u"isLockRandSeed", isLockRandSeed);
    archive & makeXmlNameValue(u"fps", fps);
    archive & makeXmlNameValue(u"bgcolor", bgcolor);
    archive & makeXmlNameValue(u"renderVersion", renderVersion);
    archive & makeXmlNameValue(u"layoutScaleX", layoutScaleX);
    archive & makeXmlNameValue(u"layoutScaleY", layoutScaleY);
    // load rebuilds the tree from arrayIndex and parentIndex, so both must match the tree as it is
    // now.
    updateNodeList();
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(u"nodeList");
    for (MoEffectNode* node : nodeList_) {
        MoXmlRef<MoXmlNodeIntf> element = archive.enterElement(u"node");
        node->save(archive, version);
        archive.popNode(element);
    }
    archive.popNode(previous);
    return true;
}

bool MoEffectModel::load(MoXmlInputArchive& archive, unsigned int version) {
    archive & makeXmlNameValue(u"lockRandSeed", lockRandSeed);
    archive & makeXmlNameValue(u"isLockRandSeed", isLockRandSeed);
    archive & makeXmlNameValue(u"fps", fps);
    archive & makeXmlNameValue(u"bgcolor", bgcolor);
    if (!(archive & makeXmlNameValue(u"renderVersion", renderVersion))) renderVersion = 2;
    // Only files without the scales get 100: a scale of 0 that the user set
    // (the editor's boxes allow it) stays 0.
    if (!(archive & makeXmlNameValue(u"layoutScaleX", layoutScaleX))) layoutScaleX = 100;
    if (!(archive & makeXmlNameValue(u"layoutScaleY", layoutScaleY))) layoutScaleY = 100;

    LoadedNodes loaded;
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(u"nodeList");
    if (previous) {
        const std::int32_t n = archive.childCount();
        for (std::int32_t i = 0; i < n; ++i) {
            // Text and comment nodes have names such as #text and #comment and are no effect
            // nodes.
            if (archive.childName(i).str().starts_with(u"#")) continue;
            MoXmlRef<MoXmlNodeIntf> element = archive.enterElement(i);
            if (!element) continue;
            UnicodeString typeWord;
            archive & makeXmlNameValue(u"type", typeWord);
            if (MoEffectNode* node = createNode(typeWord)) {
                // Stored before its load runs, so that an exception there still frees the node.
                loaded.nodes.push_back(node);
                node->load(archive, version);
                node->type = typeWord;
            }
            archive.popNode(element);
        }
        archive.popNode(previous);
    }
    std::vector<MoEffectNode*>& nodes = loaded.nodes;
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const MoEffectNode* a, const MoEffectNode* b) { return a->arrayIndex < b->arrayIndex; });

    // Only a list that forms one tree replaces the current one.
    if (nodes.empty() || !dynamic_cast<MoEffectRootPart*>(nodes.front()) || nodes.front()->parentIndex >= 0)
        raiseUnknownFile();
    // parentIndex is a position in the sorted list and must point to an earlier node, which rules
    // out cycles: node 3 may have parent 1, but not 3 or 5. The whole list is checked before the
    // first link is made.
    for (std::size_t i = 1; i < nodes.size(); ++i)
        if (nodes[i]->parentIndex < 0 || static_cast<std::size_t>(nodes[i]->parentIndex) >= i) raiseUnknownFile();
    for (std::size_t i = 1; i < nodes.size(); ++i) nodes[i]->insertAsLastChild(nodes[nodes[i]->parentIndex]);

    if (root_) root_->del();
    root_ = nodes.front();
    // The tree owns the nodes from here on; without this the destructor of loaded would delete
    // them.
    nodes.clear();
    updateNodeList();
    if (fps == 0) fps = 30;
    return true;
}
