#include "Converter/src/common/MoMotion.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mo {

MoNodePtr MoNode::createNodes(const std::vector<MoPartPtr>& parts)
{
    auto rootPart = std::find_if(parts.begin(), parts.end(),
                                 [](const MoPartPtr& p) { return p && p->type == MoPart::Root; });
    if (rootPart == parts.end())
        return nullptr;
    (*rootPart)->inheritEach = true;
    auto root = std::make_shared<MoNode>(*rootPart);
    createChildren(root, parts);
    return root;
}

void MoNode::createChildren(const MoNodePtr& node, const std::vector<MoPartPtr>& parts)
{
    ChildIndex children;
    for (const MoPartPtr& part : parts) {
        if (part && part->id >= 0)
            children[part->parentId].push_back(part);
    }
    std::vector<const MoPart*> ancestors{node->m_part.get()};
    size_t nodes = node->countTreeNodes();
    attachChildren(node, children, ancestors, nodes);
}

// A part already on the path from the root is not attached again, so cyclic
// parent ids end. Parts sharing an id each receive the children, which copies
// subtrees: a few such parts under each other grow the tree factorially, so
// a tree beyond what the runtime forms can count is refused, as is nesting
// deeper than every pass over the tree can follow.
void MoNode::attachChildren(const MoNodePtr& node, const ChildIndex& children, std::vector<const MoPart*>& ancestors,
                            size_t& nodes)
{
    const auto found = children.find(node->getId());
    if (found == children.end())
        return;
    for (const MoPartPtr& part : found->second) {
        if (std::find(ancestors.begin(), ancestors.end(), part.get()) != ancestors.end())
            continue;
        if (++nodes > MaxNodes)
            throw std::runtime_error("the part tree holds more than " + std::to_string(MaxNodes) + " parts");
        if (ancestors.size() > MaxDepth)
            throw std::runtime_error("parts nest deeper than " + std::to_string(MaxDepth) + " levels");
        auto child = std::make_shared<MoNode>(part);
        child->m_parent = node;
        node->m_children.push_back(child);
        ancestors.push_back(part.get());
        attachChildren(child, children, ancestors, nodes);
        ancestors.pop_back();
    }
}

int32_t MoNode::countTreeNodes() const
{
    int32_t count = 1;
    for (const MoNodePtr& child : m_children)
        count += child->countTreeNodes();
    return count;
}

namespace utilities {

namespace {
void appendTree(const MoNodePtr& node, std::vector<MoNodePtr>& out)
{
    out.push_back(node);
    for (const MoNodePtr& child : node->getChildren())
        appendTree(child, out);
}
} // namespace

std::vector<MoNodePtr> listTreeNodes(const MoNodeConstPtr& node)
{
    std::vector<MoNodePtr> out;
    if (!node)
        return out;
    // The tree is built from non-const nodes; the const view is only the caller's.
    appendTree(std::const_pointer_cast<MoNode>(node), out);
    return out;
}

} // namespace utilities

} // namespace mo
