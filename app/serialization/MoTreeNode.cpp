/*
 * Keeps the links of an intrusive tree consistent while nodes are inserted, unlinked, copied and
 * destroyed, and walks the result. Inserting as a child comes down to inserting beside the present
 * first or last child; moving is remove then insert, copying is clone then insert. Insert
 * overwrites this node's own links without looking at them, so a linked node has to be removed
 * first. It sets root on the inserted node alone; nodes below it keep theirs.
 */
#include "app/serialization/MoTreeNode.h"

MoTreeNode::MoTreeNode() { classId = MoClassId::node; }

// The links are not copied and keep their null defaults, so the copy never points into the
// source's tree.
MoTreeNode::MoTreeNode(const MoTreeNode& other) : MoProjectItem(other), extra(other.extra) {
    classId = other.classId;
}

MoTreeNode::~MoTreeNode() {
    if (parent || prev || next) remove();
    // The children are not deleted: they stay chained to each other, without a parent.
    for (MoTreeNode* child = firstChild; child; child = child->next)
        if (child->parent == this) child->parent = nullptr;
}

void MoTreeNode::insert(MoTreeNode* target, MoTreeInsertPosition position) {
    root = target->root;
    switch (position) {
    case MoTreeInsertPosition::Before:
        parent = target->parent;
        prev = target->prev;
        if (prev) prev->next = this;
        target->prev = this;
        next = target;
        // The parent changes only when the target was at its edge: X put before A in [A, B]
        // becomes firstChild, while lastChild stays B.
        if (parent && parent->firstChild == target) parent->firstChild = this;
        break;
    case MoTreeInsertPosition::After:
        parent = target->parent;
        next = target->next;
        if (next) next->prev = this;
        target->next = this;
        prev = target;
        if (parent && parent->lastChild == target) parent->lastChild = this;
        break;
    case MoTreeInsertPosition::FirstChild:
        parent = target;
        // This nested call is virtual too, so an override of insert runs a second time, with the
        // sibling as target.
        if (target->firstChild) insert(target->firstChild, MoTreeInsertPosition::Before);
        else target->firstChild = target->lastChild = this;
        break;
    case MoTreeInsertPosition::LastChild:
        parent = target;
        if (target->lastChild) insert(target->lastChild, MoTreeInsertPosition::After);
        else target->firstChild = target->lastChild = this;
        break;
    }
}

// The parent's ends are mended first, while prev and next still name the neighbours that take
// over; for an only child both become null.
void MoTreeNode::remove() {
    if (parent) {
        if (parent->firstChild == this) parent->firstChild = next;
        if (parent->lastChild == this) parent->lastChild = prev;
        parent = nullptr;
    }
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    prev = next = nullptr;
}

void MoTreeNode::del() {
    for (MoTreeNode* child = lastChild; child;) {
        // Fetched first, because child no longer exists after del.
        MoTreeNode* before = child->prev;
        child->del();
        child = before;
    }
    remove();
    delete this;
}

void MoTreeNode::moveTo(MoTreeNode* target, MoTreeInsertPosition position) {
    remove();
    insert(target, position);
}

// The copy is linked before its children are copied, so each of them takes over the root the copy
// has just received.
void MoTreeNode::copyTo(MoTreeNode* target, MoTreeInsertPosition position, bool withChildren) {
    MoTreeNode* copy = clone(this);
    copy->insert(target, position);
    if (withChildren)
        for (MoTreeNode* child = firstChild; child; child = child->next)
            child->copyTo(copy, MoTreeInsertPosition::LastChild, true);
}

MoTreeNode* MoTreeNode::prevNode(bool deep) const {
    if (!deep) return prev;
    // In R{A{A1}, B} the deep predecessor of B is A1, that of A1 is A, and that of A is R.
    if (!prev) return parent;
    MoTreeNode* node = prev;
    while (node->lastChild) node = node->lastChild;
    return node;
}

MoTreeNode* MoTreeNode::nextNode(bool deep) const {
    if (deep && firstChild) return firstChild;
    if (next) return next;
    if (!deep) return nullptr;
    // Climbs until an ancestor has a later sibling: in R{A{A1}, B}, A1 leads through A to B. The
    // climb does not stop at the node a caller started from.
    for (const MoTreeNode* ancestor = parent; ancestor; ancestor = ancestor->parent)
        if (ancestor->next) return ancestor->next;
    return nullptr;
}

MoTreeNode* MoTreeNode::lastDescendant() const {
    const MoTreeNode* node = this;
    while (node->lastChild) node = node->lastChild;
    return const_cast<MoTreeNode*>(node);
}

MoTreeNode* MoTreeNode::find(const UnicodeString& nodeName) {
    return findNode(this, [](MoTreeNode* node, const UnicodeString& n) { return node->name == n; }, nodeName);
}

// Builds a plain MoTreeNode; a derived kind must override this, or copyTo would reduce it to the
// base part.
MoTreeNode* MoTreeNode::clone(const MoTreeNode* source) { return new MoTreeNode(*source); }

// Siblings are walked in a loop rather than by recursion, so a long list of
// siblings cannot exhaust the stack; the order of the calls is the same.
void MoTreeNode::traverse(TraverseFunction function, std::int32_t flags, void* user) {
    // The node's links are read after the call, so the function must not delete or unlink the node
    // it is given.
    for (MoTreeNode* node = this; node; node = (flags & NoSiblings) ? nullptr : node->next) {
        (node->*function)(user);
        if (node->firstChild && !(flags & NoChildren)) node->firstChild->traverse(function, flags, user);
    }
}

void MoTreeNode::traverseFrom(MoTreeNode* node, TraverseFromFunction function, std::int32_t flags, void* user) {
    for (; node; node = (flags & NoSiblings) ? nullptr : node->next) {
        (this->*function)(node, user);
        if (node->firstChild && !(flags & NoChildren)) traverseFrom(node->firstChild, function, flags, user);
    }
}

std::vector<MoTreeNode*>* MoTreeNode::collectNodes(std::vector<MoTreeNode*>* out) const {
    if (!out) out = new std::vector<MoTreeNode*>();
    out->push_back(const_cast<MoTreeNode*>(this));
    // Unlike traverse, this leaves out the later siblings of the starting node.
    for (MoTreeNode* child = firstChild; child; child = child->next) child->collectNodes(out);
    return out;
}
