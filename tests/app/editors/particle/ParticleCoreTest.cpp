// The particle editor's pieces that need no window: node snapshots and
// their comparisons, the spin box's overlong-number guard and the frames a
// preview draw advances.

#include "app/editors/particle/MoEffectCopyData.h"
#include "app/editors/particle/MoEffectValueControls.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effects/MoEffectElementBase.h"
#include "app/effects/MoEffectElementFactory.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/effects/MoEffectNodeNamer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Emitter_1 / Particle_1 made by the model, and Emitter_2 / Particle_2.
struct Tree {
    // The model brings its first emitter and particle with it, so the namer gives the emitter made
    // here the number 2.
    Tree() {
        createEffectElementRegistry();
        second = MoEffectNodeNamer::createEmitterNode(model.getRoot());
    }
    // Looked up at each call because some cases reorder the emitters, after which another node may
    // stand first.
    MoEffectNode* first() const { return static_cast<MoEffectNode*>(model.getRoot()->firstChild); }
    // Each call makes a separate snapshot of the tree as it is now, so one taken before a change
    // can be compared with one taken after it.
    std::unique_ptr<COPYDATA> record() const {
        auto data = std::make_unique<COPYDATA>();
        data->addData(model.getRoot());
        return data;
    }

    MoEffectModel model;
    MoEffectEmitterPart* second = nullptr;
};

TEST(Snapshots, RecordsCompareByWhatTheDocumentHoldsAndVisibilityOnlyForTheModifiedCheck) {
    // The two flags answer two questions: equalForRecording whether operator== sees no difference,
    // equalWithVisibility whether sameWithVisibility sees none. They differ in one case, the
    // changed visibility, which is no difference for recording but is one for the modified check.
    const struct {
        const char* what;
        std::function<void(Tree&)> change;
        bool equalForRecording;
        bool equalWithVisibility;
    } cases[] = {
        {"nothing changed", [](Tree&) {}, true, true},
        {"an element value", [](Tree& s) { s.first()->getBehavior()->getBasicElement()->enabled = false; }, false,
         false},
        {"an element switched on",
         [](Tree& s) { s.first()->getBehavior()->elements.back()->enabled = true; }, false, false},
        {"the blend type", [](Tree& s) { s.first()->getBehavior()->blendType = MoRenderBlendType::mix; }, false,
         false},
        {"a name", [](Tree& s) { s.second->name = u"Glow"; }, false, false},
        {"the order of emitters", [](Tree& s) { s.second->moveBefore(s.first()); }, false, false},
        {"a visibility", [](Tree& s) { s.second->visible = false; }, true, false},
        {"a second particle",
         [](Tree& s) { MoEffectNodeNamer::createParticleNode(s.first()); },
         false, false},
        {"a particle beside the top-level emitters",
         [](Tree& s) { MoEffectNodeNamer::createParticleNode(s.model.getRoot()); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each case, since a change stays in the tree and would add to the next
        // case's differences.
        Tree fresh;
        const auto before = fresh.record();
        c.change(fresh);
        const auto after = fresh.record();
        EXPECT_EQ(*before == *after, c.equalForRecording);
        EXPECT_EQ(before->sameWithVisibility(*after), c.equalWithVisibility);
    }
}

TEST(Snapshots, ARecordOwnsCopiesOfEverything) {
    Tree tree;
    const auto data = tree.record();
    ASSERT_EQ(data->children.size(), 2u);
    EXPECT_EQ(data->children[0]->name, u"Emitter_1");
    EXPECT_EQ(data->children[0]->particleName(), u"Particle_1");
    EXPECT_EQ(data->children[1]->particleName(), u"Particle_2");
    EXPECT_TRUE(data->children[0]->elements[0]->enabled) << "Basic is in use";
    // The tree is changed after the record was taken: a node is deleted and a value is switched. A
    // record that pointed into the tree would show both or read freed nodes.
    tree.second->del();
    tree.first()->getBehavior()->getBasicElement()->enabled = false;
    EXPECT_EQ(data->children.size(), 2u);
    EXPECT_TRUE(data->children[0]->elements[0]->enabled) << "the record keeps its own values";
}

TEST(SpinBoxGuard, AnOverlongNumberBecomesTheMaximumOrTheMinimum) {
    const struct {
        const char16_t* text;
        double minimum, maximum;
        const char16_t* kept;
    } cases[] = {
        {u"123456", 0, 500, u"123456"},   // the limit is the maximum's 3 digits plus 3
        {u"1234567", 0, 500, u"500"},
        {u"123456.5", 0, 500, u"500"},    // the point stands at position 7
        {u"12345.5", 0, 500, u"12345.5"},
        {u"-1234567", 0, 500, u"0"},      // a minus anywhere picks the minimum
        {u"12-", 0, 500, u"12-"},
        {u"1234567", -5, 1000, u"1234567"},
        {u"12345678", -5, 1000, u"1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoCustomSpinbox::guardedText(c.text, c.minimum, c.maximum), UnicodeString(c.kept))
            << UnicodeString(c.text).ToUtf8();
}

TEST(PreviewFrames, ReversePlayRestsAtFrameZeroUnlessTheEffectLoops) {
    MoEffectRenderV3 renderer;
    renderer.play();
    // 100 ms at 30 fps are three frames.
    renderer.setFrame(10);
    // 100 ms * 30 / 1000 gives 3 frames, and reverse play negates them. From frame 10 this ends at
    // 7, so the start of the effect is not involved yet.
    EXPECT_FLOAT_EQ(TParticleEditor::frameDelta(&renderer, 100, false), 3.0f);
    EXPECT_FLOAT_EQ(TParticleEditor::frameDelta(&renderer, 100, true), -3.0f);
    renderer.setLoop(false);
    renderer.setFrame(2);
    // Frame 2 less 3 would be -1. frameDelta then returns 0 and also sets the renderer's frame to
    // 0 itself, so it is more than a calculation and the frame has to be checked as well.
    EXPECT_FLOAT_EQ(TParticleEditor::frameDelta(&renderer, 100, true), 0.0f) << "it would pass frame 0";
    EXPECT_FLOAT_EQ(renderer.getFrame(), 0.0f);
    EXPECT_FLOAT_EQ(TParticleEditor::frameDelta(&renderer, 100, true), 0.0f) << "it rests there";
    EXPECT_FLOAT_EQ(renderer.getFrame(), 0.0f);
    renderer.setLoop(true);
    renderer.setFrame(-0.5f);
    // Slightly below 0 the looping effect still gets its ordinary step; the jump to the end comes
    // by -1.5.
    EXPECT_FLOAT_EQ(TParticleEditor::frameDelta(&renderer, 100, true), -3.0f);
    renderer.setFrame(-1.5f);
    // The result is not used, because the jump shows in the renderer's frame.
    TParticleEditor::frameDelta(&renderer, 100, true);
    EXPECT_FLOAT_EQ(renderer.getFrame(), static_cast<float>(renderer.getEffectTimeLength()))
        << "a looping effect jumps from below frame 0 to its end";
}

TEST(CellImage, AWideCellFillsThePanelsWidthAndATallOneItsHeight) {
    const struct {
        int w, h;
        float left, top, right, bottom;
    } cases[] = {
        {60, 30, 0, 24, 96, 72},
        {30, 60, 24, 0, 72, 96},
        {40, 40, 0, 0, 96, 96},
    };
    for (const auto& c : cases) {
        // The smaller of the two scales is used and the rest is split evenly. For 60 x 30 in 96 x
        // 96 the scale is 96 / 60 = 1.6, the height 48 and the top (96 - 48) / 2 = 24, so the
        // bottom is 72.
        const TRectF r = TParticleEditor::cellDrawRect(96, 96, c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_FLOAT_EQ(r.Left, c.left);
        EXPECT_FLOAT_EQ(r.Top, c.top);
        EXPECT_FLOAT_EQ(r.Right, c.right);
        EXPECT_FLOAT_EQ(r.Bottom, c.bottom);
    }
}

}  // namespace
