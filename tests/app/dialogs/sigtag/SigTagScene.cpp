#include "tests/app/dialogs/sigtag/SigTagScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/foundation/MoFile.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoSignal.h"
#include "app/model/MoSignalAttr.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiTest.h"

#include <filesystem>

void MoFillSceneSignals(MoSignal& signal) {
    signal.commands = {{u"mv", u"move", u"pos"}, {u"st", u"stop", UnicodeString()}};
    MoSignalValueSettings pos;
    pos.id = u"pos";
    pos.params = {{u"x", u"x", MoSignalParamType::integer, UnicodeString()},
                  {u"speed", u"speed", MoSignalParamType::floating, UnicodeString()},
                  {u"dir", u"direction", MoSignalParamType::index, u"dirs"},
                  {u"mark", u"mark", MoSignalParamType::none, UnicodeString()}};
    signal.values = {pos};
    MoSignalListSettings dirs;
    dirs.id = u"dirs";
    dirs.items = {{10, u"left"}, {20, u"up"}, {30, u"right"}};
    signal.lists = {dirs};
    signal.resetMap();
}

MoSignalParam MoSceneParam(const char16_t* id, MoSignalParamType type, int value) {
    MoSignalParam p;
    p.paramId = id;
    p.type = type;
    p.setInt(value);
    return p;
}

MoSignalParam MoSceneFloat(const char16_t* id, float value) {
    MoSignalParam p;
    p.paramId = id;
    p.type = MoSignalParamType::floating;
    p.setFloat(value);
    return p;
}

MoSignalCommand MoSceneCommand(const char16_t* id, std::vector<MoSignalParam> params, const char16_t* note,
                               bool active) {
    MoSignalCommand c;
    c.commandId = id;
    c.params = std::move(params);
    c.note = note;
    c.active = active;
    return c;
}

void SigTagScene::SetUp() {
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
    sCreateKeyAtSetValue = true;

    std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                          std::filesystem::copy_options::recursive);
    project = new MoProject(folder.path("hero/hero.mopj"));
    gController.project = project;
    ASSERT_TRUE(project->loadFromFile());
    // After the project, which loads its own signal settings.
    MoSignal* signal = MoSignal::loadFromFile(folder.path("scene.mo-signalsettings"));
    ASSERT_NE(signal, nullptr);
    MoFillSceneSignals(*signal);
    for (const auto& [path, pack] : project->animepacks_)
        if (pack->name == u"hero") hero = pack;
    ASSERT_NE(hero, nullptr);
    root = hero->model->getRootPart();
    {
        MoUndoRecordingGuard below;
        walk = hero->createAnime(u"walk", true, false);
    }
    walk->settings.frameCount = 20;
    walk->settings.endFrame = 19;
    project->currentAnime_ = walk;
    project->currentPart_ = root;
    timeline.count = 20;
}

void SigTagScene::TearDown() {
    MoUndoBuffer::resetGroup();
    if (gUndoBuffer) gUndoBuffer->clear();
    MoEditOperations::setUndoRecording(true);
    sCreateKeyAtSetValue = true;
    gController.project = nullptr;
    delete project;
    MoSignal::destroy();
    undoOrder.reset();
    MoGetControllerHosts().mainWindow = nullptr;
    gTextResourceManager = nullptr;
    texts.reset();
    GxGuiShell::Destroy();
    GxGuiShell::ResetForTest();
    gOptions = nullptr;
}

MoPart* SigTagScene::addPart(const char16_t* name) {
    MoUndoRecordingGuard below;
    auto* part = new MoPart();
    part->name = name;
    part->type = MoPartType::normal;
    hero->model->addPart(root, part, MoTreeInsertPosition::LastChild);
    return part;
}

void SigTagScene::key(MoPart* part, int frame, const MoSignalAttr& value) {
    MoUndoRecordingGuard below;
    MoPartAnime* partAnime = walk->getOrCreatePartAnime(part, -1);
    MoAttribute*& track = partAnime->attrKeyListDic_[MoAttributeKind::SIGN];
    if (!track) track = new MoAttribute(MoAttributeKind::SIGN, partAnime);
    if (MoKeyframe* existing = track->findKeyframe(frame)) {
        existing->value->set<MoSignalAttr>(value);
        return;
    }
    auto* k = new MoKeyframe();
    k->time = frame;
    k->value = MoKeyValue::create(MoAttributeKind::SIGN);
    k->value->set<MoSignalAttr>(value);
    track->addKeyframe(k);
}

std::optional<MoSignalAttr> SigTagScene::keyAt(MoPart* part, int frame) const {
    const MoPartAnime* partAnime = walk->anime(part);
    const MoKeyframe* k = partAnime ? partAnime->keyframe(MoAttributeKind::SIGN, frame) : nullptr;
    if (!k || !k->value) return std::nullopt;
    return k->value->get<MoSignalAttr>();
}

void SigTagScene::select(std::vector<MoPart*> parts, MoPart* current, int frame) {
    project->currentPart_ = current;
    timeline.rows = std::move(parts);
    timeline.active = current;
    timeline.frame = frame;
}

int SigTagScene::undoSteps() const { return static_cast<int>(gUndoBuffer->undoStack.size()); }

void SigTagScene::undo() { ASSERT_TRUE(gUndoBuffer->undo()); }

void SigTagScene::grab(TCommonCustomForm* form, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
    std::filesystem::create_directories(dir);
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(MoUiTest::GrabToPng(form, UnicodeString((dir / (name + ".png")).string().c_str())));
}

std::vector<UnicodeString> MoRowTexts(const TListBox* list) {
    std::vector<UnicodeString> out;
    for (int i = 0; i < list->Count(); ++i) out.push_back(list->ListItems(i)->Text());
    return out;
}
