#include "tests/app/views/attribute/AttributeScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/serialization/MoGlobalUndoBuffer.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoNumberBox.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/NumberSpin.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/UiTest.h"

#include <algorithm>
#include <filesystem>

void AttributeScene::SetUp() {
    if (!Application->Initialized()) Application->Initialize();
    gOptions = &options;
    ensureProductDataFolder(false);
    GxGuiShell::InitParam param;
    param.onDispatchCommand = [](const UnicodeString& command) {
        if (command == u"Undo" && gUndoBuffer) gUndoBuffer->undo();
    };
    ASSERT_TRUE(GxGuiShell::Init(param));
    std::string bytes;
    ASSERT_TRUE(MoLoadTextResource(u"locale_texts", bytes));
    texts.reset(TextResourceManager::newInstance());
    texts->initWithMemory(bytes.data(), static_cast<int>(bytes.size()), MoLanguage::en, true);
    gTextResourceManager = texts.get();
    initEnumDisplayNames();
    MoGetControllerHosts().mainWindow = &mainWindow;
    if (!gUndoBuffer) undoOrder = std::make_unique<MoGlobalUndoBuffer>(0);
    gUndoBuffer->clear();
    MoEditOperations::setUndoRecording(true);

    std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                          std::filesystem::copy_options::recursive);
    project = new MoProject(folder.path("hero/hero.mopj"));
    gController.project = project;
    ASSERT_TRUE(project->loadFromFile());
    for (const auto& [path, pack] : project->animepacks_)
        if (pack->name == u"hero") hero = pack;
    ASSERT_NE(hero, nullptr);
    root = hero->model->getRootPart();
    for (const auto& [name, anime] : hero->animes_)
        if (anime->isSetup) setup = anime;
    {
        MoUndoRecordingGuard below;
        walk = hero->createAnime(u"walk", true, false);
    }
    walk->settings.frameCount = 20;
    project->currentAnime_ = walk;
    project->currentPart_ = root;
    timeline.count = 20;
    panel = std::make_unique<TAttributeFloating>(nullptr);
    // Shorter than the designed panel, as docked: rows below scroll.
    panel->SetClientHeight(900);
    panel->Show();
}

void AttributeScene::TearDown() {
    panel.reset();
    MoUndoBuffer::resetGroup();
    if (gUndoBuffer) gUndoBuffer->clear();
    gController.project = nullptr;
    delete project;
    undoOrder.reset();
    MoGetControllerHosts().mainWindow = nullptr;
    gTextResourceManager = nullptr;
    texts.reset();
    GxGuiShell::Destroy();
    GxGuiShell::ResetForTest();
    gOptions = nullptr;
}

MoPart* AttributeScene::addPart(const char16_t* name, MoPartType type, MoPart* parent) {
    MoUndoRecordingGuard below;
    auto* part = new MoPart();
    part->name = name;
    part->type = type;
    hero->model->addPart(parent ? parent : root, part, MoTreeInsertPosition::LastChild);
    return part;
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

template <typename T>
void AttributeScene::key(MoPart* part, MoAttributeKind kind, int frame, T value, MoAnime* anime) {
    MoUndoRecordingGuard below;
    MoPartAnime* partAnime = (anime ? anime : walk)->getOrCreatePartAnime(part, -1);
    MoAttribute*& track = partAnime->attrKeyListDic_[kind];
    if (!track) track = new MoAttribute(kind, partAnime);
    if (MoKeyframe* existing = track->findKeyframe(frame)) {
        existing->value->set<T>(value);
        return;
    }
    auto* k = new MoKeyframe();
    k->time = frame;
    k->ipType = MoInterpolationType::linear;
    k->value = MoKeyValue::create(kind);
    k->value->set<T>(value);
    track->addKeyframe(k);
}
template void AttributeScene::key(MoPart*, MoAttributeKind, int, float, MoAnime*);
template void AttributeScene::key(MoPart*, MoAttributeKind, int, int, MoAnime*);
template void AttributeScene::key(MoPart*, MoAttributeKind, int, bool, MoAnime*);
template void AttributeScene::key(MoPart*, MoAttributeKind, int, MoCellRef, MoAnime*);

bool AttributeScene::hasKey(MoPart* part, MoAttributeKind kind, int frame, MoAnime* anime) const {
    const MoPartAnime* partAnime = (anime ? anime : walk)->anime(part);
    const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
    return track && track->findKeyframe(frame);
}

float AttributeScene::floatAt(MoPart* part, MoAttributeKind kind, int frame) const {
    const MoPartAnime* partAnime = walk->anime(part);
    const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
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
    const float top = control->AbsoluteRect().Top - scroll->AbsoluteRect().Top + scroll->ViewportPosition().Y;
    scroll->SetViewportPosition(TPointF(0, std::max(0.0f, top - 200)));
    MoUiTest::ProcessEvents();
}

void AttributeScene::typeValue(MoAttributeKind kind, const UnicodeString& text) {
    MoNumberBox* box = valueBox(kind);
    reveal(box);
    MoUiTest::Click(box);
    box->SelectAll();
    MoUiTest::Type(panel.get(), text);
    MoUiTest::KeyPress(panel.get(), vkTab);
    if (box->IsFocused()) panel->SetFocused(nullptr);
    MoUiTest::ProcessEvents();
}

int AttributeScene::undoSteps() const { return static_cast<int>(gUndoBuffer->undoStack.size()); }

void AttributeScene::undo() { ASSERT_TRUE(gUndoBuffer->undo()); }
