#pragma once
// The intrusive tree under the parts of a model and the nodes of an effect.
// The tree's order is depth-first pre-order: a node, then its children from
// first to last, each with its subtree. None of the links owns anything;
// del destroys a subtree.

#include "app/serialization/MoProjectItem.h"

#include <cstdint>
#include <vector>

enum class MoTreeInsertPosition : std::int32_t { Before = 0, After = 1, FirstChild = 2, LastChild = 3 };

class MoTreeNode : public MoProjectItem {
public:
    using TraverseFunction = void (MoTreeNode::*)(void* user);
    using TraverseFromFunction = void (MoTreeNode::*)(MoTreeNode* node, void* user);
    // traverse flags: skip children / skip following siblings, at every level.
    enum : std::int32_t { NoChildren = 1, NoSiblings = 2 };

    MoTreeNode();
    // A detached single node with the name, tags, extra and kind of the source.
    MoTreeNode(const MoTreeNode& other);
    // A node that is still linked is unlinked first, and its children lose
    // their parent, so no neighbour is left pointing at it.
    ~MoTreeNode() override;

    // Links this detached node relative to the target. Any position outside
    // the four only takes over the target's root.
    virtual void insert(MoTreeNode* target, MoTreeInsertPosition position);
    virtual void insertBefore(MoTreeNode* target) { insert(target, MoTreeInsertPosition::Before); }
    virtual void insertAfter(MoTreeNode* target) { insert(target, MoTreeInsertPosition::After); }
    virtual void insertAsFirstChild(MoTreeNode* target) { insert(target, MoTreeInsertPosition::FirstChild); }
    virtual void insertAsLastChild(MoTreeNode* target) { insert(target, MoTreeInsertPosition::LastChild); }
    // Unlinks this node with its subtree; its root stays.
    virtual void remove();
    // Destroys the subtree: the children (last to first), then this node.
    virtual void del();
    virtual void moveTo(MoTreeNode* target, MoTreeInsertPosition position);
    virtual void moveBefore(MoTreeNode* target) { moveTo(target, MoTreeInsertPosition::Before); }
    virtual void moveAfter(MoTreeNode* target) { moveTo(target, MoTreeInsertPosition::After); }
    virtual void moveAsFirstChild(MoTreeNode* target) { moveTo(target, MoTreeInsertPosition::FirstChild); }
    virtual void moveAsLastChild(MoTreeNode* target) { moveTo(target, MoTreeInsertPosition::LastChild); }
    virtual void copyTo(MoTreeNode* target, MoTreeInsertPosition position, bool withChildren);
    virtual void copyBefore(MoTreeNode* target, bool withChildren) {
        copyTo(target, MoTreeInsertPosition::Before, withChildren);
    }
    virtual void copyAfter(MoTreeNode* target, bool withChildren) {
        copyTo(target, MoTreeInsertPosition::After, withChildren);
    }
    virtual void copyAsFirstChild(MoTreeNode* target, bool withChildren) {
        copyTo(target, MoTreeInsertPosition::FirstChild, withChildren);
    }
    virtual void copyAsLastChild(MoTreeNode* target, bool withChildren) {
        copyTo(target, MoTreeInsertPosition::LastChild, withChildren);
    }
    // With deep, the previous or next node in pre-order.
    virtual MoTreeNode* prevNode(bool deep) const;
    virtual MoTreeNode* nextNode(bool deep) const;
    virtual MoTreeNode* lastDescendant() const;
    // First node in pre-order from this one (its later siblings included).
    virtual MoTreeNode* find(const UnicodeString& nodeName);
    // A new detached copy of the source, of the source's own kind.
    virtual MoTreeNode* clone(const MoTreeNode* source);
    // Calls the function on this node, its children and its later siblings.
    virtual void traverse(TraverseFunction function, std::int32_t flags, void* user);
    // The same walk from another node, calling this node's function.
    virtual void traverseFrom(MoTreeNode* node, TraverseFromFunction function, std::int32_t flags, void* user);

    // This node and its subtree in pre-order, appended to out (a new vector
    // owned by the caller when out is null).
    std::vector<MoTreeNode*>* collectNodes(std::vector<MoTreeNode*>* out) const;

    // The first node in find's walk order for which the predicate holds.
    template <typename Predicate, typename Argument>
    static MoTreeNode* findNode(MoTreeNode* start, Predicate predicate, const Argument& argument) {
        for (MoTreeNode* node = start; node; node = node->next) {
            if (predicate(node, argument)) return node;
            if (node->firstChild)
                if (MoTreeNode* found = findNode(node->firstChild, predicate, argument)) return found;
        }
        return nullptr;
    }

    MoTreeNode* root = nullptr;
    MoTreeNode* parent = nullptr;
    MoTreeNode* prev = nullptr;
    MoTreeNode* next = nullptr;
    MoTreeNode* firstChild = nullptr;
    MoTreeNode* lastChild = nullptr;
    std::int32_t extra = 0;
};
