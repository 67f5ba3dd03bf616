/*
 * Sets up the attribute panel over the hero project and gives the tests one way to drive it and
 * one way to check it. A test first calls show, which brings the project, the fake timeline and
 * the panel to the same part and frame, and then edits through real clicks and key presses. The
 * outcome is read from the model rather than from the controls, by default in the walk animation.
 * SetUp and TearDown frame this in opposite order, so the panel lives only while the project
 * beneath it does.
 */
#include "tests/app/views/attribute/AttributeScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/widgets/MoNumberBox.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"
#include "app/undo/MoUndoCommand.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/UiTest.h"

#include <algorithm>

void AttributeScene::SetUp() {
    HeroShellScene::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the next line could use a hero pack that was never made.
    if (HasFatalFailure()) return;
    // setup stays null when no animation is marked as the setup one.
    for (const auto& [name, anime] : hero->animes_)
        if (anime->isSetup) setup = anime;
    panel = std::make_unique<TAttributeFloating>(nullptr);
    // Shorter than the designed panel, as docked: rows below scroll.
    panel->SetClientHeight(900);
    panel->Show();
}

void AttributeScene::TearDown() {
    // The panel goes first, while the project and shell it works on still exist.
    panel.reset();
    HeroShellScene::TearDown();
}

MoCellMap* AttributeScene::addCellMap(const char16_t* path, int width, int height) {
    auto* map = new MoCellMap();
    map->path = path;
    map->pixelSize = {width, height};
    project->addCellMap(map);
    return map;
}

MoCell* AttributeScene::addCell(MoCellMap* map, const char16_t* name) {
    auto* cell = new MoCell();
    cell->name = name;
    cell->size = {16, 16};
    map->addCell(cell, nullptr);
    return cell;
}

// A null anime means walk. A part without an entry, a kind without a track and a track without a
// key at this frame all give false.
bool AttributeScene::hasKey(MoPart* part, MoAttributeKind kind, int frame, MoAnime* anime) const {
    const MoPartAnime* partAnime = (anime ? anime : walk)->anime(part);
    const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
    return track && track->findKeyframe(frame);
}

float AttributeScene::floatAt(MoPart* part, MoAttributeKind kind, int frame) const {
    const MoPartAnime* partAnime = walk->anime(part);
    const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
    // The default is loaded first, so a part or kind without a track reads as its default value.
    // Between keys the result is interpolated: keys of 10 at frame 0 and 20 at frame 10 read as 15
    // at frame 5.
    float value = MoAttributeTraitsTable::get(kind).defaultValue;
    if (track) track->value(frame, &value);
    return value;
}

int AttributeScene::intAt(MoPart* part, MoAttributeKind kind, int frame) const {
    const MoPartAnime* partAnime = walk->anime(part);
    const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
    int value = static_cast<int>(MoAttributeTraitsTable::get(kind).defaultValue);
    if (track) track->value(frame, &value);
    return value;
}

// ChangePart comes last because the panel must find the new part and frame already in place. Rows
// a test has selected itself are kept, even when they do not include this part.
void AttributeScene::show(MoPart* part, int frame) {
    project->currentPart_ = part;
    timeline.frame = frame;
    timeline.active = part;
    // As the timeline does, a part made current has its row selected.
    if (timeline.rows.empty() && part) timeline.rows = {part};
    panel->ChangePart(part);
}

AttributeRow* AttributeScene::row(MoAttributeKind kind) const { return panel->FindAttributeRow(kind); }

MoNumberBox* AttributeScene::valueBox(MoAttributeKind kind) const { return row(kind)->valueSpin->box; }

void AttributeScene::reveal(TControl* control) {
    TVertScrollBox* scroll = panel->EntireScrollBox;
    // Screen distance from the box's top plus the amount already scrolled gives the place in the
    // content. A control 600 below the top with the view at 300 lies at 900; the view then moves
    // to 700, leaving the control 200 below the top.
    const float top = control->AbsoluteRect().Top - scroll->AbsoluteRect().Top + scroll->ViewportPosition().Y;
    scroll->SetViewportPosition(TPointF(0, std::max(0.0f, top - 200)));
    MoUiTest::ProcessEvents();
}

void AttributeScene::typeValue(MoAttributeKind kind, const UnicodeString& text) {
    MoNumberBox* box = valueBox(kind);
    reveal(box);
    MoUiTest::Click(box);
    // Selecting everything makes the typed text replace the old value instead of being inserted
    // into it.
    box->SelectAll();
    MoUiTest::Type(panel.get(), text);
    MoUiTest::KeyPress(panel.get(), vkTab);
    // Leaving the box is what commits the value, so focus is cleared by hand if Tab found no other
    // control to go to.
    if (box->IsFocused()) panel->SetFocused(nullptr);
    MoUiTest::ProcessEvents();
}

