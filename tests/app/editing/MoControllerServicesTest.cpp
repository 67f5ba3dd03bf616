// The controller's smaller services: colour labels, the play range and the
// preview player, the setup-merged key track and the window services.
#include "MoControllerTestScene.h"

#include "app/editing/MoAnimePlayerHost.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editing/hosts/MoWeightPaintHost.h"
#include "app/model/MoColorLabel.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoSerializingInstance.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/editing/MoVolatileAttrKeyList.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLogCapture.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoRgba.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "tests/app/model/MoModelTestUtil.h"

#include <memory>

namespace {

using K = MoAttributeKind;

// Runs each entry through both conversions, so the name and the colour must map to each other
// exactly.
TEST(MoColorLabelTest, NamesAndColoursConvertBothWays) {
    const std::pair<const char16_t*, std::uint32_t> table[] = {
        {u"Red", 0xFFFF756E},  {u"Orange", 0xFFFAA755}, {u"Yellow", 0xFFE3DB5E}, {u"Green", 0xFF95DE7D},
        {u"Blue", 0xFF89BDF8}, {u"Violet", 0xFFA28DDD}, {u"Gray", 0xFFACACAC},
    };
    for (const auto& [name, argb] : table) {
        // Preset to the opposite of the expected answer, here and for the unknown name below, so a
        // lookup that never writes the flag would fail.
        bool found = false;
        EXPECT_EQ(MoLabelColorValueFromName(name, &found), argb) << MoCallLog::toStd(name);
        EXPECT_TRUE(found);
        EXPECT_EQ(MoColorLabelNameFromValue(argb), name);
    }
    bool found = true;
    EXPECT_EQ(MoLabelColorValueFromName(u"Purple", &found), 0u);
    EXPECT_FALSE(found);
    EXPECT_EQ(MoColorLabelNameFromValue(0), u"");
    // One step away from Green, 0xFF95DE7D: only an exact value has a name, and a near colour
    // yields the empty string.
    EXPECT_EQ(MoColorLabelNameFromValue(0xFF95DE7E), u"");
}

TEST_F(MoControllerTest, ColourLabelOfSeveralPartsIsOneUndoStep) {
    open(walk);
    auto* leg = new MoPart();
    auto* head = new MoPart();
    {
        // Adding the parts is preparation and must not be recorded. The guard sits in its own
        // block so that recording is on again before the colour change, which has to be recorded.
        MoUndoRecordingGuard recordingOff;
        packA->model->addPart(nullptr, leg, -1);
        packA->model->addPart(nullptr, head, -1);
    }
    // Gives arm a label that differs from the other two parts, so the undo below shows that each
    // part gets back its own former colour and not a shared one.
    arm->colorLabel = 0xFF000001;
    const std::vector<MoPart*> parts = {arm, leg, head};
    // Measured after the preparation, so that the change to three parts can be compared with
    // exactly one added step.
    const std::size_t steps = packA->undoBuffer()->undoStack().size();

    gController.SetPartColorLabel(parts, u"Green");
    for (const MoPart* part : parts) EXPECT_EQ(part->colorLabel, 0xFF95DE7Du);
    EXPECT_EQ(packA->undoBuffer()->undoStack().size(), steps + 1);
    packA->undoBuffer()->undo();
    EXPECT_EQ(arm->colorLabel, 0xFF000001u);
    EXPECT_EQ(leg->colorLabel, 0u);

    gController.SetPartColorLabel(parts, u"Pink");
    EXPECT_EQ(packA->undoBuffer()->undoStack().size(), steps) << "an unknown name records nothing";
    // "None" is a known name that clears the label to 0, unlike "Pink", which leaves everything as
    // it was.
    gController.SetPartColorLabel(parts, u"None");
    EXPECT_EQ(arm->colorLabel, 0u);
    // The bytes are given as red, green, blue, alpha but stored as ARGB, so (1, 2, 3, 255) becomes
    // 0xFF010203.
    gController.SetPartColorLabel(parts, MoRgba<unsigned char>(1, 2, 3, 255));
    EXPECT_EQ(head->colorLabel, 0xFF010203u);

    arm->partNameColor = MoRgba<unsigned char>(10, 20, 30, 40);
    gController.SetPartNameColor({arm}, MoRgba<unsigned char>(255, 255, 255, 255));
    EXPECT_EQ(arm->partNameColor.toARGB(), 0xFFFFFFFFu);

    // With no parts to select there is no command to run, so callers have to expect a null result.
    EXPECT_EQ(MoController::createAddPartsSelectionUndo({}, arm), nullptr);
    // Moves the current part to leg first, so that finding head current afterwards can only be the
    // work of the command.
    gController.SetCurrentPart(leg, K::invalid, false);
    MoEditOperations::executeCommand(packA, MoController::createAddPartsSelectionUndo(parts, head));
    // Called after the command and before the checks, so that change requests still pending are
    // answered by the time the current part and the rows are read.
    MoUndoBuffer::respondChangeRequests();
    EXPECT_EQ(gController.getPart_(), head);
    EXPECT_EQ(hosts.timeline.rows, parts) << "the parts become the selected rows";
}

// The function returns the length of the range, not a status: 10 to 19 gives 19 - 10 + 1 = 10, and
// no range gives 0. Both outputs start at -1 to show that they are written even when no range is
// set, and either may be left out by passing null, as is done for the last frame.
TEST_F(MoControllerTest, PlayRangeLivesInThePlayerAndIsShownOnTheTimeline) {
    int first = -1;
    int last = -1;
    EXPECT_EQ(gController.GetPlayRange(&first, &last), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);

    gController.SetPlayRange(10, 19);
    EXPECT_EQ(gController.GetPlayRange(&first, nullptr), 10);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(hosts.calls, (std::vector<std::string>{"timeline.setPlayArea(10,19)", "timeline.repaintChartSlider"}));

    gController.ClearPlayRange();
    EXPECT_EQ(gController.GetPlayRange(&first, &last), 0);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(hosts.count("timeline.clearPlayArea"), 1);
}

TEST_F(MoControllerTest, ThePreviewPlayerHoldsTheRangeAndTheAnimation) {
    // Installs the shared host that forwards to the real player, so the checks below can look at
    // the player singleton itself. The range 3 to 7 has 7 - 3 + 1 = 5 frames.
    MoGetControllerHosts().player = MoAnimePlayerHost::shared();
    gController.SetPlayRange(3, 7);
    int first = 0;
    EXPECT_EQ(gController.GetPlayRange(&first, nullptr), 5);
    EXPECT_EQ(first, 3);
    EXPECT_TRUE(MoAnimePlayer::instance()->playRangeSet);
    gController.ClearPlayRange();
    EXPECT_FALSE(MoAnimePlayer::instance()->playRangeSet);

    open(walk);
    EXPECT_EQ(MoAnimePlayer::instance()->anime(), walk);
    // Closing the project must also take the animation away from the player, which would otherwise
    // keep pointing at it. The fixture's own flag and pointer are then brought in line, as no
    // project is open any more.
    gController.SetCurrentProject(nullptr, false);
    opened = false;
    project = nullptr;
    EXPECT_EQ(MoAnimePlayer::instance()->anime(), nullptr);
}

// Adds helpers for placing keys on arm in either the setup or an ordinary animation. Each helper
// that changes the model switches undo recording off for its own duration, so tests can mix them
// freely with the calls under test.
class MoSetupMergeTest : public MoControllerTest {
protected:
    // Creates the part animation and the track on first use and returns the same track afterwards,
    // which lets the tests compare the returned pointer by identity.
    MoAttribute* track(MoAnime* anime, K kind) {
        MoUndoRecordingGuard recordingOff;
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(arm, -1);
        if (!partAnime->getAttribute(kind)) partAnime->attrKeyListDic_[kind] = new MoAttribute(kind, partAnime);
        return partAnime->getAttribute(kind);
    }
    void key(MoAnime* anime, int frame, float value) {
        MoUndoRecordingGuard recordingOff;
        track(anime, K::POSX)->addKeyframe(moMakeKey(K::POSX, frame, value));
    }
    // Starts from 0, which none of the expected values equals, so a track that delivers no value
    // cannot pass by accident.
    float at(const MoAttribute* t, int frame) {
        float value = 0;
        t->value(frame, &value);
        return value;
    }
};

// Walks through the cases in turn: no tracks, keys only in the setup, keys in both, no setup
// given, and a key at frame 0. The existing tracks keep growing from step to step, so the order of
// the steps matters.
TEST_F(MoSetupMergeTest, MergedTrackStartsFromTheSetupPose) {
    MoVolatileAttrKeyList out;
    EXPECT_EQ(MoController::makeSetupMergedKeyList(&out, arm, K::POSX, setup, walk), nullptr) << "no tracks at all";

    key(setup, 0, 100);
    EXPECT_EQ(MoController::makeSetupMergedKeyList(&out, arm, K::POSX, setup, walk), track(setup, K::POSX))
        << "the animation has no keys: the setup track";

    key(walk, 5, 200);
    MoAttribute* merged = MoController::makeSetupMergedKeyList(&out, arm, K::POSX, setup, walk);
    // The caller's list is filled and returned only when a merge is needed; in the other cases the
    // result is an existing track or null. The result may therefore point at the caller's own list
    // and must not be used after that list is gone.
    ASSERT_EQ(merged, &out);
    EXPECT_EQ(out.partAnime, walk->anime(arm));
    // The first key of the animation is at 5, so the setup value 100 holds at frame 0 while the
    // animation's 200 applies from its own key.
    EXPECT_FLOAT_EQ(at(merged, 0), 100);
    EXPECT_FLOAT_EQ(at(merged, 5), 200);
    EXPECT_EQ(MoController::makeSetupMergedKeyList(&out, arm, K::POSX, nullptr, walk), track(walk, K::POSX));

    key(walk, 0, 50);
    // A fresh list, because the first one still holds the keys of the earlier merge.
    MoVolatileAttrKeyList again;
    EXPECT_EQ(MoController::makeSetupMergedKeyList(&again, arm, K::POSX, setup, walk), track(walk, K::POSX))
        << "a key at frame 0: the animation's own track";
}

TEST_F(MoSetupMergeTest, OutOfRangeKindIsReportedAndYieldsNoTrack) {
    MoLogRecorder log;
    MoVolatileAttrKeyList out;
    // 47 is the first value past the valid kinds: the upper end quoted in the message is itself
    // out of range. The cast is needed because no enumerator of the valid range has this value.
    EXPECT_EQ(MoController::makeSetupMergedKeyList(&out, arm, static_cast<K>(47), setup, walk), nullptr);
    EXPECT_EQ(log.count(MoLogLevel::error, u"out of range->attr=47 is out of 0~47"), 1);
}

TEST_F(MoSetupMergeTest, VolatileTrackLeavesTheLentKeysAlone) {
    key(walk, 3, 1);
    MoAttribute* own = track(walk, K::POSX);
    {
        MoVolatileAttrKeyList lent;
        // Copies the map but not the keys, so both lists point at the same keyframe objects. The
        // block then destroys the borrowing list, which must not delete them; reading the time
        // through the original track afterwards touches the shared key.
        lent.keyframeDic_ = own->keyframeDic_;
    }
    ASSERT_EQ(own->keyframeDic_.size(), 1u);
    EXPECT_EQ(own->keyframeDic_.begin()->second->time, 3);
}

TEST_F(MoSetupMergeTest, CellThePartShowsAtTheFrameBecomesCurrent) {
    open(walk, arm);
    // Opening the project makes host calls of its own; the log is cleared so that only the next
    // two calls are judged.
    hosts.calls.clear();
    gController.ChangeCurrentCellReferencedFromPart(arm);
    gController.ChangeCurrentCellReferencedFromPart(nullptr);
    EXPECT_TRUE(hosts.calls.empty()) << "no CELL track: nothing";

    auto* map = new MoCellMap();
    map->name = u"faces";
    map->path = u"/work/faces.moce";
    // The cell map must belong to the project, and the cell to the map, for the cell reference in
    // the key to lead back to both.
    project->addCellMap(map);
    auto* face = new MoCell();
    face->name = u"face";
    map->addCell(face, nullptr);
    {
        // Only the setup pose shows it: the merged track falls back to it.
        MoUndoRecordingGuard recordingOff;
        track(setup, K::CELL)->addKeyframe(moMakeKey(K::CELL, 0, MoCellRef(face)));
    }
    hosts.calls.clear();
    gController.ChangeCurrentCellReferencedFromPart(arm);
    EXPECT_EQ(gController.getCellMap_(), map);
    EXPECT_EQ(gController.getCell_(), face);
    EXPECT_EQ(hosts.starting("sourceList."), std::vector<std::string>()) << "the source tree keeps its selection";
    EXPECT_EQ(hosts.calls.back(), "cellList.setCurrentCell(face)");

    // A repeated call with the same cell must not touch the windows again.
    hosts.calls.clear();
    gController.ChangeCurrentCellReferencedFromPart(arm);
    EXPECT_TRUE(hosts.calls.empty()) << "already current";
}

TEST_F(MoControllerTest, MeshWeightsFollowEditsOnlyInSetupModeWithBothWeightSwitches) {
    MoOptions options;
    // Points the global preferences at a local object, so the pointer has to be null again before
    // the test returns.
    gOptions = &options;
    open(walk);
    struct Case {
        bool setup;
        bool autoWeight;
        bool manualWeight;
        bool needed;
    };
    // One case with all three conditions on, then one case for each condition switched off alone,
    // which shows that none of them can be missing.
    for (const Case& c : {Case{true, true, true, true}, Case{false, true, true, false},
                          Case{true, false, true, false}, Case{true, true, false, false}}) {
        // Written straight into the project, so only the flag changes and the current animation
        // stays as it is.
        project->setupMode_ = c.setup;
        options.layoutViewSettings.autoWeight = c.autoWeight;
        options.layoutViewSettings.manualWeight = c.manualWeight;
        EXPECT_EQ(gController.needsModeRecalcMeshWeights(), c.needed) << c.setup << c.autoWeight << c.manualWeight;
    }
    // The second query depends on the part type alone: it is checked with no preferences present
    // at all.
    gOptions = nullptr;
    for (const auto& [type, needed] : {std::pair{MoPartType::armature, true}, std::pair{MoPartType::mesh, true},
                                       std::pair{MoPartType::normal, false}, std::pair{MoPartType::joint, false},
                                       std::pair{MoPartType::bonepoint, false}}) {
        arm->type = type;
        EXPECT_EQ(gController.needsPartRecalcMeshWeights(arm), needed) << static_cast<int>(type);
    }
}

TEST(MoSerializingInstanceTest, NamesWhatIsBeingReadOrUnknown) {
    // Nothing is being read or written at this point, so the texts fall back to question marks and
    // the time to -1.
    const MoSerializingInstance& outside = MoGetSerializingInstance();
    for (const UnicodeString& text :
         {outside.animePackFilePath(), outside.animeName(), outside.partName(), outside.attrName()})
        EXPECT_EQ(text, u"???");
    EXPECT_EQ(outside.time(), -1);

    MoTestScene scene;
    scene.pack.path = u"/work/a.moae";
    // Made the current part below although the part animation belongs to "body", so the two names
    // reveal which source was used.
    MoPart other;
    other.name = u"other";
    MoAttribute* posX = scene.track(scene.walk, K::POSX);
    MoKeyframe key;
    key.time = 12;
    {
        // Each scoped value replaces one static pointer and puts the old one back at the end of
        // the block, which is why the last checks see the fallback texts again.
        MoScopedValue<MoAnimePack*> pack(&MoAnimePack::currentSerializing, &scene.pack);
        MoScopedValue<MoAnime*> anime(&MoAnime::currentSerializing, scene.walk);
        MoScopedValue<MoPart*> part(&MoPart::currentSerializing, &other);
        MoScopedValue<MoPartAnime*> partAnime(&MoPartAnime::currentSerializing, scene.walk->anime(&scene.part));
        MoScopedValue<MoAttribute*> attribute(&MoAttribute::currentSerializing, posX);
        MoScopedValue<MoKeyframe*> keyframe(&MoKeyframe::currentSerializing, &key);
        const MoSerializingInstance& inside = MoGetSerializingInstance();
        EXPECT_EQ(inside.animePackFilePath(), u"/work/a.moae");
        EXPECT_EQ(inside.animeName(), u"Walk");
        EXPECT_EQ(inside.partName(), u"body") << "the part animation's part comes first";
        EXPECT_EQ(inside.attrName(), enumDisplayName(K::POSX));
        EXPECT_EQ(inside.time(), 12);
    }
    EXPECT_EQ(MoGetSerializingInstance().time(), -1) << "refreshed on every call";
    EXPECT_EQ(MoGetSerializingInstance().partName(), u"???");
}

TEST_F(MoControllerTest, WindowServices) {
    // A title is joined to the program's name with a dash, whereas an empty title leaves the name
    // alone, without a leading dash.
    gController.SetCaptionTitle(u"* hero");
    EXPECT_EQ(hosts.mainWindow.windowCaption, u"* hero - Velqar Motiloom");
    gController.SetCaptionTitle(u"");
    EXPECT_EQ(hosts.mainWindow.windowCaption, u"Velqar Motiloom");

    // Layout 0 and a layout that was never saved end the same way, in a reset to the default
    // settings.
    gController.RestoreWindowLayout(0);
    gController.RestoreWindowLayout(2);   // never saved (and no preferences)
    EXPECT_EQ(hosts.calls, (std::vector<std::string>{"main.resetLayoutSettings", "main.resetLayoutSettings"}));

    hosts.sourceList.selected = packB;
    hosts.sourceList.kindName = u"animePack";
    hosts.sourceList.text = u"b";
    UnicodeString kind;
    UnicodeString text;
    // Three results in one call: the selected object is returned, the kind comes back through a
    // reference and the text through a pointer.
    EXPECT_EQ(gController.GetSourceListSelection(kind, &text), packB);
    EXPECT_EQ(kind, u"animePack");
    EXPECT_EQ(text, u"b");

    hosts.calls.clear();
    gController.AddToSourceList(packA);
    gController.RemoveFromSourceList(packA);
    gController.FrameControlChartZoomIn();
    gController.FrameControlChartZoomOut();
    gController.FrameControlToggleFold();
    gController.FrameControlTreeExpandActivePartAttributeLinesOnly();   // no preferences: not asked
    // A null argument reaches no window, so the complete call list below has no entry for it.
    gController.UpdateVer4Display(nullptr);
    EXPECT_EQ(hosts.calls,
              (std::vector<std::string>{"sourceList.addObject(packA)", "sourceList.removeObject(packA)",
                                        "timeline.chartZoomIn", "timeline.chartZoomOut", "timeline.toggleFoldCurrentRow"}));
}

TEST_F(MoControllerTest, LayoutsAndOptionDrivenServicesUseThePreferences) {
    MoOptions options;
    // Saving writes a real file, placed under the directory that HOME names, and the existence
    // check below looks for that same path.
    options.path = UnicodeString(getenv("HOME")) + u"/layouts.moop";
    gOptions = &options;

    gController.SaveWindowLayout(2, u"mine");
    EXPECT_EQ(options.workspaceLayout(2).name, u"mine");
    EXPECT_TRUE(MoFile::exists(options.path, true)) << "the preferences are saved at once";
    gController.RestoreWindowLayout(2);
    // Slot 3 was never saved, so it falls back to a reset even though preferences exist; slot 2 is
    // applied under its saved name.
    gController.RestoreWindowLayout(3);
    EXPECT_EQ(hosts.calls, (std::vector<std::string>{"main.captureLayout", "main.applyLayout(mine)",
                                                     "main.resetLayoutSettings"}));

    hosts.calls.clear();
    // Three attempts, of which only the last may reach the timeline: first the option is off, then
    // the option is on but the timeline reports nothing expanded, and finally both hold. One entry
    // in the call list therefore proves both conditions.
    hosts.timeline.expanded = true;
    gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
    options.frameControlViewSettings.expandActiveAttributeLineOnly = true;
    hosts.timeline.expanded = false;
    gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
    hosts.timeline.expanded = true;
    gController.FrameControlTreeExpandActivePartAttributeLinesOnly();
    EXPECT_EQ(hosts.calls, std::vector<std::string>{"timeline.expandActiveLinesOnly"});

    // A shown weight-paint window (the option it sets) owns Undo and Redo.
    undoOrder.push(packA, u"edit");
    options.layoutViewSettings.manualWeight = true;
    gController.RefreshUndoRedoCommand(true);
    EXPECT_FALSE(shell.IsCommandEnabled(u"Undo"));
    hosts.weightPaint.undoable = true;
    gController.RefreshUndoRedoCommand(true);
    EXPECT_TRUE(shell.IsCommandEnabled(u"Undo"));
    gOptions = nullptr;
}

} // namespace
