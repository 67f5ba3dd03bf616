#include "tests/app/editors/curve/toolwindows/ToolWindowScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoFile.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoShaderAnime.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoBuffer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"

#include <filesystem>

void ToolWindowScene::SetUp() {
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

void ToolWindowScene::TearDown() {
    MoUndoBuffer::resetGroup();
    if (gUndoBuffer) gUndoBuffer->clear();
    MoEditOperations::setUndoRecording(true);
    sCreateKeyAtSetValue = true;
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

MoPart* ToolWindowScene::addPart(const char16_t* name, MoPartType type) {
    MoUndoRecordingGuard below;
    auto* part = new MoPart();
    part->name = name;
    part->type = type;
    hero->model->addPart(root, part, MoTreeInsertPosition::LastChild);
    return part;
}

template <typename T>
void ToolWindowScene::key(MoPart* part, MoAttributeKind kind, int frame, const T& value) {
    MoUndoRecordingGuard below;
    MoPartAnime* partAnime = walk->getOrCreatePartAnime(part, -1);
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

template <typename T>
std::optional<T> ToolWindowScene::keyAt(MoPart* part, MoAttributeKind kind, int frame) const {
    const MoPartAnime* partAnime = walk->anime(part);
    const MoKeyframe* k = partAnime ? partAnime->keyframe(kind, frame) : nullptr;
    if (!k || !k->value) return std::nullopt;
    return k->value->get<T>();
}

#define MO_SCENE_KEYS(T)                                                                         \
    template void ToolWindowScene::key<T>(MoPart*, MoAttributeKind, int, const T&);                \
    template std::optional<T> ToolWindowScene::keyAt<T>(MoPart*, MoAttributeKind, int) const;
MO_SCENE_KEYS(MoPartsColorAnime)
MO_SCENE_KEYS(MoVertexAnime)
MO_SCENE_KEYS(MoUserData)
MO_SCENE_KEYS(MoShaderAnime)
MO_SCENE_KEYS(float)

void ToolWindowScene::select(std::vector<MoPart*> parts, MoPart* current, int frame) {
    project->currentPart_ = current;
    timeline.rows = std::move(parts);
    timeline.active = current;
    timeline.frame = frame;
}

int ToolWindowScene::undoSteps() const { return static_cast<int>(gUndoBuffer->undoStack.size()); }

void ToolWindowScene::undo() { ASSERT_TRUE(gUndoBuffer->undo()); }

void ToolWindowScene::grab(TCommonCustomForm* form, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(MoUiTest::GrabToPng(form, UnicodeString((dir / (name + ".png")).string().c_str())));
}
