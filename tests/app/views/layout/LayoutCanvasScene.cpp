/*
 * Builds a small project around the layout canvas and drives the canvas with events and off-screen
 * frames. The constructor connects the global options, hosts and undo order to the scene's
 * members, and the destructor disconnects them. Parts and keys go straight into the model with
 * undo recording off; open then hands the project to the controller and evaluates the first frame.
 * Keys changed after that reach the canvas's hit quads through another evaluate. In the GL scene
 * drawing runs inside a render pass, where drawBody, when set, takes the place of the normal
 * canvas drawing.
 */
#include "tests/app/views/layout/LayoutCanvasScene.h"

#include "app/editing/MoAnimePlayerHost.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTask.h"
#include "app/gl/MoGLViewManager.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/shell/GxGuiShell.h"
#include "app/views/layout/MoLayoutView.h"
#include "platform/gl/MoGLPlatform.h"

#include <GL/glew.h>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

namespace {

// T has to be the type that the kind stores, because the value is created from the kind and then
// set as T: bool for HIDE, MoCellRef for CELL, float for positions and sizes.
template <typename T>
void addKey(MoAnime* anime, MoPart* part, MoAttributeKind kind, int frame, T value) {
    MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
    // A reference to the dictionary's own slot: a kind without a track yields a null slot, and the
    // assignment below stores the new track there.
    MoAttribute*& track = partAnime->attrKeyListDic_[kind];
    if (!track) track = new MoAttribute(kind, partAnime);
    auto k = std::make_unique<MoKeyframe>();
    k->time = frame;
    k->ipType = MoInterpolationType::linear;
    k->value = MoKeyValue::create(kind);
    k->value->set<T>(value);
    // The track owns the key once addKeyframe accepts it, hence the release. On a refusal the
    // unique_ptr still deletes the key and the test fails.
    if (track->addKeyframe(k.get()))
        k.release();
    else
        ADD_FAILURE() << "a scene key landed on a frame that has one";
}

} // namespace

LayoutShellRun::LayoutShellRun() {
    ensureProductDataFolder(false);
    GxGuiShell::InitParam param;
    param.onDispatchCommand = [this](const UnicodeString& command) {
        // A command without a handler is dropped silently.
        if (auto it = handlers.find(command); it != handlers.end()) it->second();
    };
    EXPECT_TRUE(GxGuiShell::Init(param));
}

void LayoutShellRun::onCommand(const UnicodeString& command, std::function<void()> handler) {
    // A second handler for the same command replaces the first.
    handlers[command] = std::move(handler);
}

LayoutShellRun::~LayoutShellRun() {
    GxGuiShell::Destroy();
    GxGuiShell::ResetForTest();
}

// The comma expression sets gOptions before the holder creates the core, which the constructor
// body would do too late. It also relies on the declaration order in the class: options, shell,
// undo order and timeline come before holder, and holder before core.
LayoutCanvasScene::LayoutCanvasScene()
    : holder((gOptions = &options, std::make_unique<MoLayoutCoreHolder>())), core(*holder->core()) {
    MoControllerHosts& hosts = MoGetControllerHosts();
    hosts.timeline = &timeline;
    hosts.player = MoAnimePlayerHost::shared();
    // Held to the end of the constructor, so that building the project leaves no undo steps behind
    // for undoSteps to count.
    MoUndoRecordingGuard recordingOff;
    project = new MoProject();
    project->path = u"/work/hero.mopj";
    project->name = u"hero";
    pack = new MoAnimePack();
    pack->name = u"hero";
    pack->path = u"hero.moae";
    project->addAnimePack(pack);
    root = pack->model->getRootPart();
    setup = pack->createAnime(u"Setup", true, true);
    walk = pack->createAnime(u"walk", true, false);
    walk->settings.frameCount = 10;
    // The end frame is inclusive: ten frames run from 0 to 9.
    walk->settings.endFrame = 9;
    // createAnime gave both animations the root's shown HIDE key.
    meshCell.name = u"sheet";
    meshCell.size = MoIntPoint{100, 50};
    meshCell.ismesh = true;
    meshCell.meshPointList = {{0, 0}, {100, 0}, {0, 50}, {100, 50}, {50, 25}};
    // Four triangles fan around the middle vertex 4, one per side of the cell. Each covers 1250
    // square units, together the full 100 x 50.
    meshCell.meshTriList = {MoTriangle(0, 1, 4), MoTriangle(1, 3, 4), MoTriangle(3, 2, 4), MoTriangle(2, 0, 4)};
}

LayoutCanvasScene::~LayoutCanvasScene() {
    MoUndoBuffer::resetGroup();
    // After open the project belongs to the controller, which lets go of it here; deleting it as
    // well would free it twice. A scene that was not opened still owns it.
    if (opened)
        gController.SetCurrentProject(nullptr, false);
    else
        delete project;
    MoAnimePlayer::instance()->change(nullptr);
    // The core goes here, and not with the other members, so that the hosts and gOptions are still
    // set while it is torn down. The core reference is dead from here on.
    holder.reset();
    MoControllerHosts& hosts = MoGetControllerHosts();
    hosts.timeline = nullptr;
    hosts.player = nullptr;
    MoSetManualWeightWindow(nullptr);
    gOptions = nullptr;
    clearEditStatus();
}

// The HIDE key goes into the set-up animation, which leaves frame 0 of walk free for a later
// hideKey.
MoPart* LayoutCanvasScene::addPart(const char16_t* name, MoPartType type, MoPart* parent) {
    MoUndoRecordingGuard recordingOff;
    auto* part = new MoPart();
    part->name = name;
    part->type = type;
    pack->model->addPart(parent ? parent : root, part, MoTreeInsertPosition::LastChild);
    addKey(setup, part, MoAttributeKind::HIDE, 0, false);
    return part;
}

MoPart* LayoutCanvasScene::addMeshPart(const char16_t* name, MoPart* parent) {
    MoPart* part = addPart(name, MoPartType::mesh, parent);
    MoUndoRecordingGuard recordingOff;
    addKey(setup, part, MoAttributeKind::CELL, 0, MoCellRef(&meshCell));
    return part;
}

void LayoutCanvasScene::key(MoPart* part, MoAttributeKind kind, int frame, float value, bool inSetup) {
    MoUndoRecordingGuard recordingOff;
    addKey(inSetup ? setup : walk, part, kind, frame, value);
}

// Frame 0 takes one HIDE key per part, so a second call for the same part fails the test.
void LayoutCanvasScene::hideKey(MoPart* part, bool hide) {
    MoUndoRecordingGuard recordingOff;
    addKey(walk, part, MoAttributeKind::HIDE, 0, hide);
}

void LayoutCanvasScene::cellKey(MoPart* part, MoCell* cell) {
    MoUndoRecordingGuard recordingOff;
    addKey(walk, part, MoAttributeKind::CELL, 0, MoCellRef(cell));
}

void LayoutCanvasScene::open() {
    // Set before the hand-over, so that the controller receives a project that already has walk as
    // its current animation.
    project->currentAnime_ = walk;
    gController.SetCurrentProject(project, false);
    opened = true;
    MoAnimePlayer::instance()->rebuild();
    evaluate();
}

void LayoutCanvasScene::evaluate() {
    MoGLContextLock lock;
    // The update comes first because the hit quads are built from the part states it produces.
    MoAnimePlayer::instance()->update();
    core.rebuildPartHitQuads();
}

void LayoutCanvasScene::viewSize(int w, int h) { core.camera.setParentWindowsSize(w, h); }

MoPartState* LayoutCanvasScene::state(const MoPart* part) const {
    MoAnimeDecoder* decoder = MoAnimePlayer::instance()->decoder;
    return decoder ? decoder->getPartState(part) : nullptr;
}

void LayoutCanvasScene::select(const std::vector<MoPart*>& parts, MoPart* current) {
    gController.SelectParts(parts);
    gController.SetCurrentPart(current, MoAttributeKind::invalid, false);
}

void LayoutCanvasScene::press(float x, float y, std::uint32_t keys, MoLayoutCore::MouseEvent button) {
    MoGLContextLock lock;
    // Layout y grows upwards and view y downwards, hence the minus: layout (10, 20) is view (410,
    // 280).
    core.recvMouseDownEvent(button, 400 + x, 300 - y, keys);
}

void LayoutCanvasScene::moveTo(float x, float y, std::uint32_t keys) {
    MoGLContextLock lock;
    core.recvMouseMoveEvent(400 + x, 300 - y, keys);
}

void LayoutCanvasScene::release(float x, float y, std::uint32_t keys, MoLayoutCore::MouseEvent button) {
    MoGLContextLock lock;
    core.recvMouseUpEvent(button, 400 + x, 300 - y, keys);
}

void LayoutCanvasScene::drag(float fromX, float fromY, float toX, float toY, std::uint32_t keys) {
    press(fromX, fromY, keys);
    // The drag's origin is where it passes the threshold: start it straight
    // away from the press point, then go.
    const float dx = toX - fromX, dy = toY - fromY, length = std::hypot(dx, dy);
    if (length > 0) moveTo(fromX + 5 * dx / length, fromY + 5 * dy / length, keys);
    // The end is shifted by the same 5 units as the start, so the measured way is the one asked
    // for. From (0, 0) to (30, 40) the length is 50: the drag starts at (3, 4) and ends at (33,
    // 44). The lower bound of 1 keeps a drag of no length from dividing by zero.
    moveTo(toX + 5 * dx / std::max(length, 1.0f), toY + 5 * dy / std::max(length, 1.0f), keys);
    release(toX + 5 * dx / std::max(length, 1.0f), toY + 5 * dy / std::max(length, 1.0f), keys);
}

void LayoutCanvasScene::keyDown(std::uint16_t key, std::uint32_t keys) {
    MoGLContextLock lock;
    core.recvKeyDownEvent(key, keys);
}

void LayoutCanvasScene::keyUp(std::uint16_t key, std::uint32_t keys) {
    MoGLContextLock lock;
    core.recvKeyUpEvent(key, keys);
}

// Reads the stored key at exactly this frame, without interpolation. NaN equals nothing, itself
// included, so an EXPECT_EQ on a missing key fails whatever it expects.
float LayoutCanvasScene::keyValue(MoPart* part, MoAttributeKind kind, int frame) const {
    const MoPartAnime* partAnime = walk->anime(part);
    const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr;
    if (!track) return std::numeric_limits<float>::quiet_NaN();
    const auto it = track->keyframeDic_.find(frame);
    if (it == track->keyframeDic_.end()) return std::numeric_limits<float>::quiet_NaN();
    return it->second->value->get<float>();
}

int LayoutCanvasScene::undoSteps() const { return static_cast<int>(gUndoBuffer->undoStack.size()); }

LayoutGLScene::LayoutGLScene() = default;

// Runs before the base destructor, so the core still exists when its GL objects are freed.
LayoutGLScene::~LayoutGLScene() { destroyView(); }

void LayoutGLScene::destroyView() {
    if (!gGLViewManager) return;
    // The gizmo's textures go while their context is current.
    inPass([this] { core.destroy(); });
    gGLViewManager->Destroy();
    delete MoGLTaskRunner::myInst;
    // Cleared so that the static pointer does not keep the deleted runner.
    MoGLTaskRunner::myInst = nullptr;
}

void LayoutGLScene::makeView(int w, int h, bool viewCallbacks) {
    width = w;
    height = h;
    MoGLPlatform::UseBackend(MoGLBackend::Egl);
    host = std::make_unique<MoGLOffscreenHost>(float(w), float(h));
    if (viewCallbacks) {
        // A failed ASSERT leaves makeView but not the calling test, which then goes on without an
        // opened view.
        ASSERT_TRUE(MoGLViewManager::Init(
            host.get(), layoutViewNeedsRedraw,
            [this] {
                // A body set by inPass goes first, so a test can run its own GL code in a view
                // that otherwise draws the canvas.
                if (drawBody) {
                    drawBody();
                    return;
                }
                drawLayoutView();
                readBack();
            },
            onLayoutViewResize, [] {}));
    } else {
        ASSERT_TRUE(MoGLViewManager::Init(
            host.get(), [] { return false; },
            [this] {
                if (drawBody) drawBody();
            },
            [](int vw, int vh) {
                glViewport(0, 0, vw, vh);
                MoAnimePlayer::instance()->setScreenSize(vw, vh);
            },
            [] {}));
    }
    gGLViewManager->OpenView(0);
}

bool LayoutGLScene::cycle() {
    if (!layoutViewNeedsRedraw()) return false;
    gGLViewManager->RenderView(0, false);
    return true;
}

void LayoutGLScene::readBack() {
    std::vector<std::uint8_t> bottomUp(std::size_t(width) * height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, so the loop below turns the rows over: with height 3, row 0
    // of the frame comes from row 2.
    if (!bottomUp.empty()) glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    frame.assign(bottomUp.size(), 0);
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[std::size_t(height - 1 - y) * row], row, &frame[std::size_t(y) * row]);
}

void LayoutGLScene::inPass(const std::function<void()>& body) {
    drawBody = body;
    gGLViewManager->RenderView(0, false);
    // The body may hold references to the caller's locals, so it must have run by the time
    // RenderView returns and must not stay set.
    drawBody = nullptr;
}

std::vector<std::uint8_t> LayoutGLScene::render() {
    inPass([&] {
        core.renderFrame();
        readBack();
    });
    return frame;
}

void LayoutGLScene::savePicture(const std::string& name) const {
    const std::filesystem::path folder = std::filesystem::path(MO_ARTIFACT_DIR) / "gl";
    std::filesystem::create_directories(folder);
    // The image borrows the frame's bytes without a copy, so a frame of the current size has to be
    // read back first.
    QImage image(frame.data(), width, height, width * 4, QImage::Format_RGBA8888);
    // RGB888 has no alpha, so translucent pixels are saved opaque.
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString((folder / (name + ".png")).string())));
}
