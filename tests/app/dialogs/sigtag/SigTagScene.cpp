/*
 * Puts fixed signal settings and a known length of walk on top of the hero project, then lets
 * tests plant signal keys and read them back. SetUp builds the base scene first and fills the
 * settings afterwards, and TearDown closes the base scene before it destroys them. Keys are
 * written and read through the same part animation of walk, so a test can compare what a dialog
 * stored with what it planted.
 */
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
    // The ids differ from the row positions on purpose of telling them apart: id 20 is row 1, so a
    // mix-up of the two gives a visibly wrong value.
    dirs.items = {{10, u"left"}, {20, u"up"}, {30, u"right"}};
    signal.lists = {dirs};
    // Comes last, once commands, values and lists are all replaced. A test that adds settings
    // later has to call it again.
    signal.resetMap();
}

MoSignalParam MoSceneParam(const char16_t* id, MoSignalParamType type, int value) {
    MoSignalParam p;
    p.paramId = id;
    p.type = type;
    // Stored as an integer whatever the type says, so a test can also build a floating parameter
    // from an integer value.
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
    // A fatal failure in the base setup returns only from that function. The macro stops here too,
    // before walk is used.
    ASSERT_NO_FATAL_FAILURE(HeroShellScene::SetUp());
    // After the project, which loads its own signal settings.
    MoSignal* signal = MoSignal::loadFromFile(folder.path("scene.mo-signalsettings"));
    ASSERT_NE(signal, nullptr);
    MoFillSceneSignals(*signal);
    // Frames count from 0, so an end of 19 gives 20 frames.
    walk->settings.endFrame = 19;
}

void SigTagScene::TearDown() {
    HeroShellScene::TearDown();
    MoSignal::destroy();
}

void SigTagScene::key(MoPart* part, int frame, const MoSignalAttr& value) {
    MoUndoRecordingGuard below;
    MoPartAnime* partAnime = walk->getOrCreatePartAnime(part, -1);
    // A reference to the dictionary's own entry, so that assigning a new track below also stores
    // it there.
    MoAttribute*& track = partAnime->attrKeyListDic_[MoAttributeKind::SIGN];
    if (!track) track = new MoAttribute(MoAttributeKind::SIGN, partAnime);
    // An existing key gets the new value in place, so a frame never ends up with two keys from
    // here.
    if (MoKeyframe* existing = track->findKeyframe(frame)) {
        existing->value->set<MoSignalAttr>(value);
        return;
    }
    auto* k = new MoKeyframe();
    k->time = frame;
    // The value object has to exist before it can be set.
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

void SigTagScene::grab(TCommonCustomForm* form, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
    std::filesystem::create_directories(dir);
    // Gives the form a chance to handle pending events before its picture is taken.
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(MoUiTest::GrabToPng(form, UnicodeString((dir / (name + ".png")).string().c_str())));
}

std::vector<UnicodeString> MoRowTexts(const TListBox* list) {
    std::vector<UnicodeString> out;
    for (int i = 0; i < list->Count(); ++i) out.push_back(list->ListItems(i)->Text());
    return out;
}
