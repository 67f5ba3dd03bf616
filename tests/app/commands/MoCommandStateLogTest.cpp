// The state line logged after a command: which fields, in which order.

#include "tests/app/commands/MoCommandTestScene.h"


namespace {

// Two ways into the same text: commands run through the dispatcher and are read back from the log,
// while describe() calls describeEditorState directly, so one mask bit can be tested without
// finding a command that uses it.
class MoStateLogTest : public MoCommandScene {
protected:
    std::string describe(std::uint32_t mask, const MoFrameControlSelection& selection) {
        return toUtf8String(describeEditorState(mask, selection));
    }
    std::string describe(std::uint32_t mask) {
        MoFrameControlSelection empty;
        return describe(mask, empty);
    }
    // The prefix starts with a space, which keeps the dispatcher's "[cmd] " lines out of the
    // result.
    std::vector<std::string> stateLines() const { return log.starting(" [target]"); }
};

TEST_F(MoStateLogTest, HidePartWritesThePackAndTheSelectionItStartedWith) {
    hosts.timeline.rows = {arm};
    project->currentPart_ = arm;
    run(u"HidePart");
    EXPECT_EQ(stateLines(), std::vector<std::string>{
                                " [target] animepack=hero.moae [object] selection=tree, topPart=arm btmPart=arm numParts=1"});
    EXPECT_FALSE(arm->show);
}

// "MoveLabel" changes nothing and still logs its state.
TEST_F(MoStateLogTest, MoveLabelLogsTheAnimationAndTime) {
    run(u"MoveLabel");
    EXPECT_EQ(stateLines(), std::vector<std::string>{" [target] anime=walk [object] time=0"});
}

TEST_F(MoStateLogTest, NothingIsWrittenWithLoggingOff) {
    // The scene's SetUp turns logging on, so it is switched off here before the run. The whole log
    // must stay empty, the "[cmd] " line included.
    options.logCommand = false;
    run(u"DeleteAllLabels");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MoStateLogTest, FieldsOfTheEditorState) {
    hosts.mainWindow.pane = u"Layout";
    // The text order is not the bit order: clipboard (0x1000) comes before the pane (0x800).
    // Without a project the part bit 0x20 writes nothing, while with one it gives "part=none".
    const struct {
        const char* what;
        bool withProject;
        bool withAnime;
        std::uint32_t mask;
        const char* text;
    } cases[] = {
        {"no project: project and pane only", false, true, 0x2 | 0x20 | 0x800, " project=none at Layout"},
        {"no current animation", true, false, 0x18, " animepack=none anime=none"},
        {"clipboard before the pane", true, true, 0x1000 | 0x800, " clipboard=empty at Layout"},
        {"bits without text", true, true, 0x1 | 0x40 | 0x2000 | 0x4000, ""},
        {"part and time", true, true, 0x20 | 0x200, " part=none time=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gController.project = c.withProject ? project : nullptr;
        // Set through the scene's own pointer, since gController.project may be null in this row.
        project->currentAnime_ = c.withAnime ? walk : nullptr;
        EXPECT_EQ(describe(c.mask), c.text);
    }
    gController.project = project;
    project->currentAnime_ = walk;
}

TEST_F(MoStateLogTest, SelectionTexts) {
    MoPart* c = addPart(u"C");
    {
        MoFrameControlSelection rows;
        // body is listed twice to show that numParts counts entries, not distinct parts: three
        // entries give 3, with the first as top and the last as bottom.
        std::vector<MoPart*> parts{body, arm, body};
        rows.parts = &parts;
        EXPECT_EQ(describe(0x400, rows), " selection=tree, topPart=body btmPart=body numParts=3");
    }
    {
        // No keys and no frames: the times printed are the largest and smallest int, a range that
        // nothing has narrowed yet.
        MoFrameControlSelection none;
        none.activePart = arm;
        EXPECT_EQ(describe(0x400, none),
                  " selection=chart, MinTime=2147483647 MaxTime=-2147483648 none, part:arm");
    }
    {
        // Keys on C (frames 1 and 5) and on body (frame 9), rows in the
        // order body, arm, C.
        hosts.timeline.displayed = {body, arm, c};
        // Here parts are counted once each: three keys lie on two parts, so numParts=2. Top and
        // bottom follow the displayed rows, body before C, and arm between them has no key and is
        // not counted.
        MoFrameControlSelection keys;
        MoFrameControlSelection::PartKeySet partKeys{{c, 1}, {c, 5}, {body, 9}};
        keys.partKeys = &partKeys;
        keys.firstFrame = 1;
        keys.lastFrame = 9;
        EXPECT_EQ(describe(0x400, keys), " selection=chart, MinTime=1 MaxTime=9 topPart=body btmPart=C numParts=2");
    }
    {
        MoFrameControlSelection lines;
        MoFrameControlSelection::AttributeKeySet attributeKeys{{MoAttributeKind::POSX, 2}, {MoAttributeKind::POSY, 2}};
        lines.attributeKeys = &attributeKeys;
        lines.activePart = arm;
        // The kinds are printed in this order after the active part's name.
        lines.keyAttributeKinds = {MoAttributeKind::POSX, MoAttributeKind::POSY};
        lines.firstFrame = lines.lastFrame = 2;
        EXPECT_EQ(describe(0x400, lines), " selection=chart, MinTime=2 MaxTime=2 arm POSX POSY");
    }
}

}  // namespace
