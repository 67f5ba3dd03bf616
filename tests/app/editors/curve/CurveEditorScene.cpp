/*
 * Builds the world the curve editor's tests run in and takes it down again. The plain scene starts
 * the GUI shell, makes a project current and creates a core on the fake view; tests then write
 * keys straight into tracks, bind one, and look at the core's fields, the undo stack or a painted
 * bitmap. The form scene adds a real window on top, which has a core of its own. Model changes
 * made by the helpers are kept out of undo, so the stack shows what the tested code recorded. The
 * project, the shell, the undo buffer and the controller are shared by both scenes, which makes
 * the order of set-up and teardown matter.
 */
#include "tests/app/editors/curve/CurveEditorScene.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoColorAnime.h"
#include "app/model/MoUserData.h"
#include "app/model/MoVertexAnime.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiTest.h"
#include "app/editors/curve/TCurveEditorForm.h"

#include <cstdlib>
#include <filesystem>

void CurveEditorScene::SetUp() {
    GxSceneShell::Setup bringUp;
    bringUp.dispatch =
        GxSceneShell::undoThen([this](const UnicodeString& command) { dispatcher.dispatchCommand(command); });
    bringUp.productDataFolder = false;
    ASSERT_NO_FATAL_FAILURE(shell.start(options, mainWindow, bringUp));
    // The pending requests are shared by all undo commands, so what an earlier test left there is
    // dropped.
    MoUndoCommand::pendingRequests() = MoViewUpdateRequests();

    project = new MoProject();
    pack = new MoAnimePack();
    pack->name = u"pack";
    {
        MoUndoRecordingGuard below;
        project->addAnimePack(pack);
        setup = pack->createAnime(u"Setup", true, true);
        walk = pack->createAnime(u"walk", true, false);
    }
    walk->settings.frameCount = kFrames;
    walk->settings.endFrame = kFrames - 1;
    gController.project = project;
    project->currentAnime_ = walk;
    timeline.count = kFrames;
    body = addPart(u"body");
    project->currentPart_ = body;
    core = std::make_unique<MoCurveEditorCore>(view);
    core->setProject(project);
    core->createResources();
    core->m_FrameCount = kFrames;
}

// The core goes first because it was given the project, and the undo buffer is emptied while the
// objects its commands may refer to still exist. GoogleTest also runs this after a fatal failure
// in SetUp, hence the check of the buffer; the project is then still null.
void CurveEditorScene::TearDown() {
    core.reset();
    MoUndoBuffer::resetGroup();
    if (gUndoBuffer) gUndoBuffer->clear();
    gController.project = nullptr;
    delete project;
    shell.stop();
}

// The part goes into the pack's model, not into one animation, so the same part can have tracks in
// both setup and walk.
MoPart* CurveEditorScene::addPart(const char16_t* name, MoPartType type) {
    MoUndoRecordingGuard below;
    auto* part = new MoPart();
    part->name = name;
    part->type = type;
    pack->model->addPart(pack->model->getRootPart(), part, MoTreeInsertPosition::LastChild);
    return part;
}

// Creates whatever is missing on the way to the key: the part's animation, the track, the key. The
// value's type has to be the one the kind stores. Calling it again for the same frame returns the
// same key with the new value and type.
template <typename T>
MoKeyframe* CurveEditorScene::key(MoPart* part, MoAttributeKind kind, int frame, T value, MoInterpolationType type,
                                  MoAnime* anime) {
    MoUndoRecordingGuard below;
    MoPartAnime* partAnime = (anime ? anime : walk)->getOrCreatePartAnime(part, -1);
    // A reference into the dictionary: a missing kind is entered as null, and the assignment below
    // fills that entry in place.
    MoAttribute*& attribute = partAnime->attrKeyListDic_[kind];
    if (!attribute) attribute = new MoAttribute(kind, partAnime);
    MoKeyframe* k = attribute->findKeyframe(frame);
    if (!k) {
        k = new MoKeyframe();
        k->time = frame;
        k->value = MoKeyValue::create(kind);
        attribute->addKeyframe(k);
    }
    k->ipType = type;
    // Handles a test has set on a curved key are lost if key() is called for it again.
    if (type == MoInterpolationType::hermite || type == MoInterpolationType::bezier) k->SetDefaultCurveParameter();
    k->value->set<T>(value);
    return k;
}
// The template's body is visible only here, so every value type needs a line in this list and a
// matching extern line in the header.
template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, float, MoInterpolationType, MoAnime*);
template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, int, MoInterpolationType, MoAnime*);
template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, bool, MoInterpolationType, MoAnime*);
template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, MoVertexAnime, MoInterpolationType, MoAnime*);
template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, MoCellRef, MoInterpolationType, MoAnime*);
template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, MoUserData, MoInterpolationType, MoAnime*);
template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, MoPartsColorAnime, MoInterpolationType,
                                           MoAnime*);

// Only looks, unlike key(): a part without an animation gives null, and nothing is created.
// Without an animation given, walk is searched.
MoAttribute* CurveEditorScene::track(MoPart* part, MoAttributeKind kind, MoAnime* anime) const {
    const MoPartAnime* partAnime = (anime ? anime : walk)->anime(part);
    return partAnime ? partAnime->getAttribute(kind) : nullptr;
}

// Finds tracks of walk only. If there is none, the core is bound to null, which unbinds it, and
// null is returned.
MoAttribute* CurveEditorScene::bind(MoPart* part, MoAttributeKind kind) {
    project->currentPart_ = part;
    MoAttribute* attribute = track(part, kind);
    core->BindAttribute(attribute);
    core->updateOverlayKinds();
    return attribute;
}

std::unique_ptr<TBitmap> CurveEditorScene::paint() {
    auto image = std::make_unique<TBitmap>(int(view.panel.Width()), int(view.panel.Height()));
    // An opaque background: pixels the core does not paint keep this colour.
    image->Clear(0xFF353535);
    TCanvas* canvas = MoBitmapCanvas(*image);
    canvas->BeginScene();
    // The image is drawn in its own coordinates; the bitmap shows the view.
    canvas->SetMatrix(TMatrix::CreateTranslation(-view.viewport.X, -view.viewport.Y));
    core->Image1Paint(canvas);
    canvas->EndScene();
    return image;
}

int CurveEditorScene::undoSteps() const { return static_cast<int>(gUndoBuffer->undoStack.size()); }

// The rectangle is cut to the image, and an empty one gives false. Each channel is compared
// separately, as int so that differences can be negative: with a tolerance of 24, a channel of 53
// accepts 29 to 77.
bool hasColor(const TBitmap& image, int left, int top, int right, int bottom, std::uint32_t color, int tolerance) {
    for (int y = std::max(0, top); y < std::min(bottom, image.Height()); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.Width()); ++x) {
            const std::uint32_t p = image.Pixel(x, y);
            const int dr = int((p >> 16) & 0xFF) - int((color >> 16) & 0xFF);
            const int dg = int((p >> 8) & 0xFF) - int((color >> 8) & 0xFF);
            const int db = int(p & 0xFF) - int(color & 0xFF);
            if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance) return true;
        }
    return false;
}

// The window needs the project and the shell, so the base comes first. The pointer function reads
// the mouse field at each call, so a test can move the pointer later just by setting it.
void CurveFormScene::SetUp() {
    CurveEditorScene::SetUp();
    form = TCurveEditorForm::CreateInstance(nullptr);
    form->Rebuild(project);
    form->SetBounds(100, 100, 926, 520);
    form->mouseScreenPos = [this] { return form->ClientToScreen(mouse); };
    form->Show();
    MoUiTest::ProcessEvents();
}

// The window goes before the project it shows and the shell it runs on.
void CurveFormScene::TearDown() {
    delete form;
    CurveEditorScene::TearDown();
}

// Goes through the static entry point and so reaches the window's core; bind() would reach only
// the scene's core on the fake view.
void CurveFormScene::open(MoPart* part, MoAttributeKind kind) {
    project->currentPart_ = part;
    TCurveEditorForm::CurveEditor_Open(track(part, kind));
    MoUiTest::ProcessEvents();
}

MoCurveEditorCore& CurveFormScene::c() { return form->core(); }

// Gives the centre of the first item with that name. A missing item fails the test without
// stopping it, and the point returned is then (0, 0).
TPointF CurveFormScene::at(const UnicodeString& item) {
    for (const MoTestItem& i : c().testItems())
        if (i.name == item) return TPointF((i.rect.Left + i.rect.Right) * 0.5f, (i.rect.Top + i.rect.Bottom) * 0.5f);
    ADD_FAILURE() << "the graph shows no " << item.ToUtf8();
    return TPointF();
}

// Makes the folder if needed and returns the path; writing the picture is up to the caller.
UnicodeString formsArtifact(const char16_t* name) {
    const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
    std::filesystem::create_directories(folder.ToUtf8());
    return folder + u"/" + name + u".png";
}
