#include "Converter/src/common/MoMotion.h"

#include <algorithm>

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
    std::vector<const MoPart*> ancestors{node->m_part.get()};
    attachChildren(node, parts, ancestors);
}

// A part that is already on the path from the root is not attached again, so
// cyclic parent ids end; parts sharing an id still all receive the children.
void MoNode::attachChildren(const MoNodePtr& node, const std::vector<MoPartPtr>& parts,
                            std::vector<const MoPart*>& ancestors)
{
    const int32_t id = node->getId();
    for (const MoPartPtr& part : parts) {
        if (!part || part->id < 0 || part->parentId != id)
            continue;
        if (std::find(ancestors.begin(), ancestors.end(), part.get()) != ancestors.end())
            continue;
        auto child = std::make_shared<MoNode>(part);
        child->m_parent = node;
        node->m_children.push_back(child);
        ancestors.push_back(part.get());
        attachChildren(child, parts, ancestors);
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
