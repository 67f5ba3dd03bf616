/*
 * Builds small trees of named nodes and checks how the links change when nodes are inserted,
 * moved, copied, deleted or walked. Each test starts from the same Tree and compares strings of
 * node names, so a wrong order shows as a wrong string. Nodes are on the heap and belong to the
 * tree they are linked into; what a test unlinks for good it must delete itself.
 */
#include "app/serialization/MoTreeNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Node : public MoTreeNode {
public:
    explicit Node(const char16_t* n) { name = n; }
    Node(const Node& other) = default;
    // Copies the source passed in, not the node it is called on; the cast requires the source to
    // be a Node.
    MoTreeNode* clone(const MoTreeNode* source) override { return new Node(static_cast<const Node&>(*source)); }
    void visit(void* user) { static_cast<UnicodeString*>(user)->operator+=(name); }
    void visitFrom(MoTreeNode* node, void* user) { static_cast<UnicodeString*>(user)->operator+=(node->name); }
};

// Names of the children of a node, first to last, checking the back links.
UnicodeString childNames(const MoTreeNode* node) {
    UnicodeString names;
    // Trails one node behind the loop. It ends as the last child, or as null for a node without
    // children, and lastChild must match it in both cases.
    const MoTreeNode* before = nullptr;
    for (const MoTreeNode* c = node->firstChild; c; before = c, c = c->next) {
        EXPECT_EQ(c->prev, before);
        EXPECT_EQ(c->parent, node);
        names += c->name;
    }
    EXPECT_EQ(node->lastChild, before);
    return names;
}

UnicodeString preOrder(const MoTreeNode* node) {
    // Given null, collectNodes returns a new vector that the caller has to delete.
    std::unique_ptr<std::vector<MoTreeNode*>> nodes(node->collectNodes(nullptr));
    UnicodeString names;
    for (MoTreeNode* n : *nodes) names += n->name;
    return names;
}

UnicodeString walk(MoTreeNode* start, std::int32_t flags) {
    UnicodeString names;
    // The cast lets a Node method be called through a MoTreeNode, which is valid only while every
    // node visited really is a Node.
    start->traverse(static_cast<MoTreeNode::TraverseFunction>(&Node::visit), flags, &names);
    return names;
}

// P(A(G, H), B, C(I)) as a tree under the root R.
struct Tree {
    Tree() {
        // The top node has to be named as its own root by hand; inserted nodes take the root from
        // the node they are inserted at.
        r->root = r;
        p->insertAsLastChild(r);
        for (Node* n : {a, b, c}) n->insertAsLastChild(p);
        g->insertAsLastChild(a);
        h->insertAsLastChild(a);
        i->insertAsLastChild(c);
    }
    // Deletes R with everything still linked below it, so a test may delete single nodes first as
    // long as they unlink themselves.
    ~Tree() { r->del(); }
    Node* r = new Node(u"R");
    Node* p = new Node(u"P");
    Node* a = new Node(u"A");
    Node* b = new Node(u"B");
    Node* c = new Node(u"C");
    Node* g = new Node(u"G");
    Node* h = new Node(u"H");
    Node* i = new Node(u"I");
};

} // namespace

TEST(MoTreeNode, InsertPositions) {
    Tree t;
    EXPECT_EQ(childNames(t.p), UnicodeString(u"ABC"));
    Node* x = new Node(u"X");
    x->insertBefore(t.a);
    Node* y = new Node(u"Y");
    y->insertAfter(t.c);
    Node* z = new Node(u"Z");
    z->insertAsFirstChild(t.b);
    Node* w = new Node(u"W");
    w->insertAfter(t.a);
    // X goes before A, Y after C and W directly after A, which turns ABC into XAWBCY.
    EXPECT_EQ(childNames(t.p), UnicodeString(u"XAWBCY"));
    EXPECT_EQ(childNames(t.b), UnicodeString(u"Z"));
    EXPECT_EQ(z->root, t.r);
    EXPECT_EQ(preOrder(t.r), UnicodeString(u"RPXAGHWBZCIY"));

    // An unknown position only takes over the root.
    Node lone(u"L");
    lone.insert(t.a, static_cast<MoTreeInsertPosition>(7));
    EXPECT_EQ(lone.root, t.r);
    EXPECT_EQ(lone.parent, nullptr);
    EXPECT_EQ(childNames(t.p), UnicodeString(u"XAWBCY"));
}

TEST(MoTreeNode, MoveRemoveAndDelete) {
    Tree t;
    t.a->moveAsLastChild(t.c);
    EXPECT_EQ(childNames(t.p), UnicodeString(u"BC"));
    EXPECT_EQ(childNames(t.c), UnicodeString(u"IA"));
    t.b->moveAfter(t.c);
    EXPECT_EQ(childNames(t.p), UnicodeString(u"CB"));
    // Takes I, A, G and H along, as A was moved under C above; the pointers t.c, t.i, t.a, t.g and
    // t.h must not be used after this.
    t.c->del();
    EXPECT_EQ(childNames(t.p), UnicodeString(u"B"));
    EXPECT_EQ(preOrder(t.r), UnicodeString(u"RPB"));
}

TEST(MoTreeNode, DestroyingALinkedNodeUnlinksIt) {
    Tree t;
    delete t.b;
    EXPECT_EQ(childNames(t.p), UnicodeString(u"AC"));
    delete t.a;   // with children: they are left without a parent
    EXPECT_EQ(childNames(t.p), UnicodeString(u"C"));
    EXPECT_EQ(t.g->parent, nullptr);
    // The orphans lose their parent but stay linked to each other. The tree's destructor no longer
    // reaches them, so they are deleted below.
    EXPECT_EQ(t.g->next, t.h);
    delete t.h;
    delete t.g;
    delete t.i;
    EXPECT_EQ(childNames(t.c), UnicodeString());
}

TEST(MoTreeNode, CopiesKeepShapeAndOrder) {
    Tree t;
    t.a->extra = 5;
    t.a->tags = {u"t"};
    // The flag decides whether the children are copied too: true brings G and H along, while the
    // copy of C made with false further down lacks I.
    t.a->copyAfter(t.c, true);
    EXPECT_EQ(childNames(t.p), UnicodeString(u"ABCA"));
    MoTreeNode* copy = t.p->lastChild;
    EXPECT_NE(copy, t.a);
    EXPECT_EQ(childNames(copy), UnicodeString(u"GH"));
    EXPECT_EQ(copy->extra, 5);
    EXPECT_EQ(copy->tags, t.a->tags);
    EXPECT_TRUE(copy->modified);
    t.c->copyAsFirstChild(t.b, false);
    EXPECT_EQ(childNames(t.b), UnicodeString(u"C"));
    EXPECT_EQ(t.b->firstChild->firstChild, nullptr);
}

TEST(MoTreeNode, Navigation) {
    Tree t;
    EXPECT_EQ(t.p->nextNode(true), t.a);
    EXPECT_EQ(t.a->nextNode(false), t.b);
    // With true the walk follows the pre-order and climbs when a branch ends: H is the last child
    // of A, so B comes next. With false it stays among the siblings, and H has none after it.
    EXPECT_EQ(t.h->nextNode(true), t.b);
    EXPECT_EQ(t.h->nextNode(false), nullptr);
    EXPECT_EQ(t.i->nextNode(true), nullptr);
    // The node before B in pre-order is the last descendant of A, not A itself.
    EXPECT_EQ(t.b->prevNode(true), t.h);
    EXPECT_EQ(t.b->prevNode(false), t.a);
    EXPECT_EQ(t.a->prevNode(true), t.p);
    EXPECT_EQ(t.r->prevNode(true), nullptr);
    EXPECT_EQ(t.p->lastDescendant(), t.i);
    EXPECT_EQ(t.b->lastDescendant(), t.b);
    // Walking the whole tree forwards and backwards in pre-order.
    UnicodeString forward, backward;
    for (MoTreeNode* n = t.r; n; n = n->nextNode(true)) forward += n->name;
    // Insert counts from 1, so each name goes to the front and the backward walk yields a string
    // in forward order.
    for (MoTreeNode* n = t.r->lastDescendant(); n; n = n->prevNode(true)) backward.Insert(n->name, 1);
    EXPECT_EQ(forward, UnicodeString(u"RPAGHBCI"));
    EXPECT_EQ(backward, forward);
}

TEST(MoTreeNode, FindSearchesOnlyForwards) {
    Tree t;
    Node* second = new Node(u"G");
    second->insertAsLastChild(t.c);
    EXPECT_EQ(t.r->find(u"G"), t.g);
    // The search goes on from B in pre-order, so it misses the G under A and finds the one under
    // C. A lies before B and is not found; case matters.
    EXPECT_EQ(t.b->find(u"G"), second);
    EXPECT_EQ(t.b->find(u"A"), nullptr);
    EXPECT_EQ(t.b->find(u"g"), nullptr);
}

TEST(MoTreeNode, TraverseFlags) {
    Tree t;
    EXPECT_EQ(walk(t.r, 0), UnicodeString(u"RPAGHBCI"));
    // The walk is not confined to the start node's subtree: after G and H it goes on to the
    // siblings B and C. collectNodes, checked last, stops at the subtree and gives AGH.
    EXPECT_EQ(walk(t.a, 0), UnicodeString(u"AGHBCI"));
    EXPECT_EQ(walk(t.a, MoTreeNode::NoChildren), UnicodeString(u"ABC"));
    // Without siblings only the first child of each level is followed: R, P, A, G.
    EXPECT_EQ(walk(t.r, MoTreeNode::NoSiblings), UnicodeString(u"RPAG"));
    EXPECT_EQ(walk(t.a, MoTreeNode::NoChildren | MoTreeNode::NoSiblings), UnicodeString(u"A"));
    UnicodeString names;
    t.r->traverseFrom(t.a, static_cast<MoTreeNode::TraverseFromFunction>(&Node::visitFrom), 0, &names);
    EXPECT_EQ(names, UnicodeString(u"AGHBCI"));
    EXPECT_EQ(preOrder(t.a), UnicodeString(u"AGH"));
}
