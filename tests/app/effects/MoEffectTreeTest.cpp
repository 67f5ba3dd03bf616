/*
 * Checks the node tree of an effect: its depth-first numbering, the names given to new nodes and
 * the elements each kind of node holds. Nodes are created through MoEffectNodeNamer, which links
 * them under the given parent. updateNodeList then has to run before the flat list and the index
 * fields are read, as they are brought up to date there.
 */
#include "app/effects/MoEffectElementBase.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/effects/MoEffectNodeNamer.h"

#include "MoEffectTestUtil.h"

#include <vector>

namespace {

struct Row {
    const char16_t* name;
    int arrayIndex;
    int parentIndex;
};

void expectNodes(MoEffectModel& model, const std::vector<Row>& rows) {
    model.updateNodeList();
    const auto& nodes = model.getNodeList();
    // A failed ASSERT leaves just this helper, not the calling test, and protects the indexing
    // below.
    ASSERT_EQ(nodes.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(nodes[i]->name == rows[i].name) << i;
        EXPECT_EQ(nodes[i]->arrayIndex, rows[i].arrayIndex) << i;
        EXPECT_EQ(nodes[i]->parentIndex, rows[i].parentIndex) << i;
    }
}

class MoEffectTreeTest : public ::testing::Test {
protected:
    MoEffectRegistryScope registry;
};

} // namespace

TEST_F(MoEffectTreeTest, NewModelAndAddedEmittersAreNumberedDepthFirst) {
    MoEffectModel model;
    expectNodes(model, {{u"", 0, -1}, {u"Emitter_1", 1, 0}, {u"Particle_1", 2, 1}});

    // Creating an emitter also creates a particle under it, so one call adds two rows.
    MoEffectEmitterPart* second = MoEffectNodeNamer::createEmitterNode(model.getRoot());
    ASSERT_TRUE(second);
    expectNodes(model, {{u"", 0, -1}, {u"Emitter_1", 1, 0}, {u"Particle_1", 2, 1}, {u"Emitter_2", 3, 0},
                        {u"Particle_2", 4, 3}});
    EXPECT_EQ(second->GetType(), u"Emitter");
    EXPECT_EQ(MoEffectNodeNamer::createEmitterNode(nullptr), nullptr);
    EXPECT_EQ(MoEffectNodeNamer::createParticleNode(nullptr), nullptr);
}

TEST_F(MoEffectTreeTest, NamesTakeTheSmallestNumberFreeInTheWholeTree) {
    MoEffectModel model;
    MoEffectNode* root = model.getRoot();
    // The new node was Emitter_2 until this rename, which frees that number: the next emitter
    // takes 2, and the one after it skips 3 and gets 4.
    MoEffectNodeNamer::createEmitterNode(root)->name = u"Emitter_3";
    EXPECT_EQ(MoEffectNodeNamer::createEmitterNode(root)->name, u"Emitter_2");
    EXPECT_EQ(MoEffectNodeNamer::createEmitterNode(root)->name, u"Emitter_4");

    // Any node's name blocks, exactly and across kinds.
    auto* emitter = static_cast<MoEffectNode*>(root->firstChild);
    // A particle that bears an emitter's name still blocks the number 5.
    MoEffectNodeNamer::createParticleNode(emitter)->name = u"Emitter_5";
    EXPECT_EQ(MoEffectNodeNamer::createEmitterNode(root)->name, u"Emitter_6");
    // Names differ by case, so particle_1 leaves Particle_1 free.
    static_cast<MoEffectNode*>(emitter->firstChild)->name = u"particle_1";
    EXPECT_EQ(MoEffectNodeNamer::createParticleNode(emitter)->name, u"Particle_1");
}

TEST_F(MoEffectTreeTest, EmittersHoldEveryElementWithOnlyBasicEnabled) {
    MoEffectModel model;
    model.updateNodeList();
    MoEffectBehavior* emitter = model.getNodeList()[1]->getBehavior();
    ASSERT_EQ(emitter->elements.size(), 17u);
    for (std::size_t i = 0; i < emitter->elements.size(); ++i) EXPECT_EQ(emitter->elements[i]->enabled, i == 0) << i;
    EXPECT_EQ(emitter->getBasicElement(), emitter->elements[0]);
    EXPECT_EQ(emitter->findElement(u"basic"), nullptr);
    // A particle has a behaviour with no elements, while the root has no behaviour at all, so code
    // that walks the nodes must allow for null.
    EXPECT_TRUE(model.getNodeList()[2]->getBehavior()->elements.empty());
    EXPECT_EQ(model.getRoot()->getBehavior(), nullptr);

    // Without a cell-map name nothing is looked up.
    emitter->CellName = u"cell";
    emitter->setup();
    EXPECT_EQ(emitter->cell, nullptr);
}
