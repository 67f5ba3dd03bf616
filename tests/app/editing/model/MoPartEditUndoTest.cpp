/*
 * Drives the undo commands that delete, move, paste, duplicate and modify parts of a model tree,
 * mostly by comparing the tree, printed as a line of text, after perform and revert. The fixture
 * ties together a pack with two animations, a project with one of them current and the global
 * controller. A part needs a place in the model and a part animation in both animations, and the
 * commands have to keep these in step. They also leave the part to select in a static set of
 * pending requests. Ownership follows the state: a deletion destroyed while performed takes its
 * parts along, and so does a paste destroyed while undone.
 */
#include "app/editing/MoController.h"
#include "app/clipboard/MoPartAnimeClipboardData.h"
#include "app/editing/MoPartEditUndo.h"
#include "app/model/MoModel.h"
#include "app/project/MoProject.h"

#include "tests/app/model/MoModelTestUtil.h"

#include <memory>
#include <string>

using K = MoAttributeKind;
using Pos = MoTreeInsertPosition;

namespace {

constexpr int kBefore = 0, kAfter = 1, kLastChild = 3;

// A pack with two animations; parts are animated in both.
class MoPartEditUndoTest : public ::testing::Test {
protected:
    MoPartEditUndoTest() {
        walk = addAnime(u"Walk");
        run = addAnime(u"Run");
        project.currentAnime_ = walk;
        gController.project = &project;
        // The requests are static and outlive a test, so a current part left by an earlier one
        // could otherwise satisfy a check here.
        MoUndoCommand::pendingRequests() = MoViewUpdateRequests();
    }
    // The project is a member and not on the heap, so the controller just has to let go of it.
    ~MoPartEditUndoTest() override { gController.project = nullptr; }

    MoAnime* addAnime(const UnicodeString& name) {
        auto* anime = new MoAnime();
        anime->name = name;
        anime->animePack = &pack;
        // The dictionary is keyed by name, so a second animation with the same name would replace
        // the first entry without freeing it.
        pack.animes_[name] = anime;
        return anime;
    }
    MoPart* add(const UnicodeString& name, MoPart* parent = nullptr) {
        auto* part = new MoPart();
        part->name = name;
        part->type = MoPartType::normal;
        // The part joins the model first and then gets a separate MoPartAnime in both animations.
        // A null parent puts it below the root.
        model()->addPart(parent, part, kLastChild);
        for (MoAnime* anime : {walk, run}) anime->addPartAnime(part, new MoPartAnime(anime, part));
        return part;
    }
    MoModel* model() { return pack.model; }
    MoAttribute* track(MoPart* part, K kind) {
        MoPartAnime* partAnime = walk->anime(part);
        // The reference refers to the dictionary's own entry, which starts as null for a new kind,
        // so assigning to it stores the new track.
        MoAttribute*& t = partAnime->attrKeyListDic_[kind];
        if (!t) t = new MoAttribute(kind, partAnime);
        return t;
    }
    void key(MoPart* part, K kind, int time, float value) { track(part, kind)->addKeyframe(moMakeKey(kind, time, value)); }
    // Expects a key at exactly this time; the lookup result is dereferenced without a check.
    float value(MoPart* part, K kind, int time) { return track(part, kind)->findKeyframe(time)->value->get<float>(); }
    // "name<parent" for every part in tree order.
    std::string shape() {
        std::string out;
        // The root has no parent and prints as "root<" with nothing behind it, so it opens the
        // expected texts.
        for (MoPart* part : model()->getPartList())
            out += part->name.ToUtf8() + "<" + (part->parentPart() ? part->parentPart()->name.ToUtf8() : "") + " ";
        return out;
    }
    int animated(MoPart* part) { return (walk->anime(part) != nullptr) + (run->anime(part) != nullptr); }

    MoAnimePack pack;
    MoProject project;
    MoAnime* walk;
    MoAnime* run;
};

} // namespace

TEST_F(MoPartEditUndoTest, DeleteSubtreeUndoRedo) {
    MoPart* a = add(u"a");
    MoPart* a1 = add(u"a1", a);
    MoPart* a2 = add(u"a2", a);
    MoPart* b = add(u"b");
    // Kept so that the check after revert can tell a restored part animation from a newly built
    // one.
    MoPartAnime* a2Walk = walk->anime(a2);
    const std::string before = shape();
    MoLogRecorder log;
    // The list names a together with its own children, so removing a must not cause the children
    // to be detached a second time; the count of assertion messages at the end would show it.
    auto undo = std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createDeletePartsUndo({a, a1, a2}, walk));
    undo->perform();
    EXPECT_EQ(shape(), "root< b<root ");
    EXPECT_EQ(MoUndoCommand::pendingRequests().currentPart, b);
    // Just b is left, once in each animation, so 1 + 1 = 2; the root has no part animation.
    EXPECT_EQ(walk->animes.size() + run->animes.size(), 2u);
    EXPECT_EQ(model()->findPart(u"a1"), nullptr);

    undo->revert();
    EXPECT_EQ(shape(), before);
    for (MoPart* part : {a, a1, a2}) {
        EXPECT_EQ(animated(part), 2);
        EXPECT_TRUE(model()->isRegistered(part));
    }
    EXPECT_EQ(walk->anime(a2), a2Walk);
    undo->perform();
    EXPECT_EQ(shape(), "root< b<root ");
    // A second round checks that revert leaves the command ready to be performed again.
    undo->revert();
    undo->perform();
    EXPECT_EQ(log.count(MoLogLevel::error, u"ASSERTION"), 0);
    undo.reset();   // performed: the parts and part animations go with it
    EXPECT_EQ(shape(), "root< b<root ");
}

TEST_F(MoPartEditUndoTest, DeletedChildrenComeBackInTheirPlaces) {
    MoPart* p = add(u"p");
    MoPart* first = add(u"first", p);
    MoPart* middle = add(u"middle", p);
    MoPart* last = add(u"last", p);
    const std::string before = shape();
    // One part stood first and the other between siblings, so a revert that simply appended them
    // would change the shape.
    for (MoPart* part : {first, middle}) {
        auto undo = std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createDeletePartsUndo({part}, walk));
        undo->perform();
        undo->revert();
        EXPECT_EQ(shape(), before) << part->name.ToUtf8();
    }
    // The block was at the end: the part before it becomes current.
    auto undo = std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createDeletePartsUndo({last}, walk));
    undo->perform();
    EXPECT_EQ(MoUndoCommand::pendingRequests().currentPart, model()->findPart(u"middle"));
    undo->revert();
}

TEST_F(MoPartEditUndoTest, MovingBetweenParentsKeepsTheCanvasPlace) {
    MoPart* left = add(u"left");
    MoPart* right = add(u"right");
    MoPart* x = add(u"x", left);
    MoPart* y = add(u"y", left);
    key(right, K::POSX, 0, 10.0f);
    key(right, K::POSY, 0, -4.0f);
    key(x, K::POSX, 0, 5.0f);
    key(x, K::POSX, 10, 7.0f);
    key(x, K::POSY, 0, 1.0f);

    auto undo = std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createMovePartsUndo({x}, walk, right, kLastChild));
    // The new parent's position is subtracted from the keys of x so that it stays put on the
    // canvas. With right at 10 and -4, the x keys 5 and 7 become -5 and -3, and the y key 1
    // becomes 1 - (-4) = 5. The old parent has no keys and adds nothing.
    undo->perform();
    EXPECT_EQ(x->parent, right);
    EXPECT_EQ(value(x, K::POSX, 0), -5.0f);
    EXPECT_EQ(value(x, K::POSX, 10), -3.0f);
    EXPECT_EQ(value(x, K::POSY, 0), 5.0f);
    undo->revert();
    EXPECT_EQ(shape(), "root< left<root x<left y<left right<root ");
    EXPECT_EQ(value(x, K::POSX, 0), 5.0f);
    EXPECT_EQ(value(x, K::POSX, 10), 7.0f);
    undo->perform();
    // Performing again gives -5 and not -15, because revert had put back the original 5 before the
    // offset was applied again.
    EXPECT_EQ(value(x, K::POSX, 0), -5.0f);
    undo->revert();

    // Within one parent the keys stay.
    auto within = std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createMovePartsUndo({x}, walk, y, kAfter));
    within->perform();
    EXPECT_EQ(shape(), "root< left<root y<left x<left right<root ");
    EXPECT_EQ(value(x, K::POSX, 0), 5.0f);
    within->revert();
    EXPECT_EQ(shape(), "root< left<root x<left y<left right<root ");
}

TEST_F(MoPartEditUndoTest, MovedPartsKeepTheirOrderAfterTheTarget) {
    MoPart* t = add(u"t");
    MoPart* a = add(u"a");
    MoPart* b = add(u"b");
    MoPart* c = add(u"c", b);
    // The moved parts come from different levels, as c is a child of b. They arrive before t in
    // the order given, and revert has to return c to b and not to the root.
    auto undo = std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createMovePartsUndo({a, c}, walk, t, kBefore));
    undo->perform();
    EXPECT_EQ(shape(), "root< a<root c<root t<root b<root ");
    undo->revert();
    EXPECT_EQ(shape(), "root< t<root a<root b<root c<b ");
    // The root as target: last child of the root.
    auto toRoot = std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createMovePartsUndo({t}, walk, nullptr, kBefore));
    toRoot->perform();
    EXPECT_EQ(shape(), "root< a<root b<root c<b t<root ");
}

TEST_F(MoPartEditUndoTest, PastePlacesCopiesAndMakesNamesUnique) {
    MoPart* a = add(u"a");
    MoPart* b = add(u"b");
    MoPart* d = add(u"d");
    MoPart* p = add(u"p");
    MoPart* c = add(u"c", p);
    key(a, K::ROTZ, 2, 30.0f);
    std::vector<MoPartAnimeClipboardData*> two, family;
    // The items are raw pointers owned by the test. The commands must not consume them, since
    // several rows paste the same list.
    MoPartAnimeClipboardData::createFromParts(two, {a, b}, a, walk);
    MoPartAnimeClipboardData::createFromParts(family, {p, c}, p, nullptr);
    struct Row {
        std::vector<MoPartAnimeClipboardData*>* items;
        MoPart* dest;
        int position;
        const char* expected;
    };
    // After d, the copies become siblings next to it. As last child of d, the second copy goes
    // below the first: a_1 under d, then b_1 under a_1. With the root as target both land at the
    // top level. A copied family keeps its own nesting, so c_1 stays under p_1.
    const Row rows[] = {
        {&two, d, kAfter, "root< a<root b<root d<root a_1<root b_1<root p<root c<p "},
        {&two, d, kLastChild, "root< a<root b<root d<root a_1<d b_1<a_1 p<root c<p "},
        {&two, model()->rootPart, kLastChild, "root< a<root b<root d<root p<root c<p a_1<root b_1<root "},
        {&family, d, -1, "root< a<root b<root d<root p_1<d c_1<p_1 p<root c<p "},
    };
    for (const Row& row : rows) {
        auto undo = std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createPastePartsUndo(
            (*row.items)[0]->part, *row.items, walk, row.dest, row.position, true, nullptr));
        undo->perform();
        EXPECT_EQ(shape(), row.expected);
        // The originals still use their names, so the copies get the suffix _1.
        MoPart* copy = model()->findPart(row.items == &two ? u"a_1" : u"p_1");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(MoUndoCommand::pendingRequests().currentPart, copy);
        EXPECT_EQ(MoUndoCommand::pendingRequests().selection->parts->size(), 2u);
        if (row.items == &two) {
            // Of the pasted parts just a has a key, and the copy must bring it along.
            EXPECT_EQ(walk->anime(copy)->getAttribute(K::ROTZ)->keyframeDic_.size(), 1u);
        }
        // Undoing inside the loop gives the next row the same starting tree, and the names ending
        // in _1 are free again.
        undo->revert();
        EXPECT_EQ(walk->anime(copy), nullptr);
        EXPECT_EQ(shape(), "root< a<root b<root d<root p<root c<p ");
    }   // each destroyed undone: its copies go with it
    for (auto* item : two) delete item;
    // Deleted from the back, so the item for the child c goes before the one for its parent p.
    for (auto it = family.rbegin(); it != family.rend(); ++it) delete *it;
}

TEST_F(MoPartEditUndoTest, DuplicateAndModify) {
    MoPart* a = add(u"a");
    add(u"z");
    key(a, K::POSX, 0, 3.0f);
    // a is current, and its row is the one drawn lowest.
    auto duplicate =
        std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createDuplicatePartsUndo(walk, {a}, a, a, true, nullptr));
    duplicate->perform();
    EXPECT_EQ(shape(), "root< a<root a_1<root z<root ");
    MoPart* copy = model()->findPart(u"a_1");
    EXPECT_EQ(walk->anime(copy)->getAttribute(K::POSX)->keyframeDic_.size(), 1u);
    duplicate->revert();
    EXPECT_EQ(shape(), "root< a<root z<root ");
    duplicate->perform();
    // Destroyed while performed, the command leaves the copy to the model: root, a, a_1 and z make
    // four parts.
    duplicate.reset();
    EXPECT_EQ(model()->partsCount(), 4);

    // A full copy of the part serves as the new settings, so fields not changed here keep their
    // values.
    MoPart settings(*a);
    settings.name = u"arm";
    settings.boneLength = 5.0f;
    settings.show = false;
    auto modify = std::unique_ptr<MoUndoCommand>(MoPartEditUndoFactory::createModifyUndo(a, &settings));
    modify->perform();
    EXPECT_EQ(model()->findPart(u"arm"), a);
    // The name index has to follow the rename, or the old name would still lead to this part.
    EXPECT_EQ(model()->nameDic_.count(u"a"), 0u);
    EXPECT_FALSE(a->show);
    // Applying settings must leave the part's place in the tree alone.
    EXPECT_EQ(a->parent, model()->rootPart);
    modify->revert();
    EXPECT_EQ(a->name, UnicodeString(u"a"));
    EXPECT_TRUE(model()->isRegistered(a));
    EXPECT_TRUE(a->show);
    // The changed part is queued for a view update.
    EXPECT_EQ(MoUndoCommand::pendingRequests().parts.count(a), 1u);
}
