// Canvas frames drawn off screen (EGL) and read back: projection, the
// offscreen buffer, grid, canvas band, colour table, the group-handle
// report, bad grid sizes and zoom, and the pictures for review.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoLogCapture.h"
#include "app/gl/MoGLHosts.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoGLViewManager.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/views/layout/MoPartEditValues.h"
#include "tests/app/project/MoFixtureProject.h"
#include "tests/app/views/layout/LayoutCanvasScene.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

using K = MoAttributeKind;
using T = MoPartType;

// Counts the log messages that contain a given text, so a test can check how often a report was
// made. Listening stops in the destructor body, which runs before the text and the mutex are
// destroyed, so no message can reach a half-destroyed counter through this listener.
class LineCounter : public MoLogListener {
public:
    explicit LineCounter(std::string text = "[internal] Couldn't find part state for ghost") : text(std::move(text)) {}
    ~LineCounter() override { stopListening(); }
    void OnCatchLog(MoLogLevel, const UnicodeString& message) override {
        // Guards the counter in case messages are logged from more than one thread.
        std::lock_guard lock(mutex);
        if (message.ToUtf8().find(text) != std::string::npos) ++count;
    }
    const std::string text;
    std::mutex mutex;
    int count = 0;
};

// Compares the first three bytes of a pixel and ignores alpha. The tolerance is inclusive and
// applies to each channel separately: with the default of 3, a wanted 96 accepts 93 to 99.
bool near(const std::uint8_t* p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

class LayoutFrameTest : public LayoutGLScene {
protected:
    // The background of the options (0x606060) in animation mode.
    static constexpr int kBack = 0x60;

    // Pixels of a column that show the grid colour blended on the background,
    // away from the tool bar.
    int gridPixelsInColumn(int x) const {
        // Grey 170 at an alpha of 192 over the background 96: (32640 + 6048) / 255 gives 151 in
        // whole numbers.
        const int grey = (170 * 192 + kBack * 63) / 255;
        int count = 0;
        // The tool bar's tabs and mode button lie along the top and bottom.
        for (int y = 40; y < height - 16; ++y) count += near(pixel(x, y), grey, grey, grey, 4);
        return count;
    }
};

TEST_F(LayoutFrameTest, ProjectionOfAnOddViewAndOneOffscreenBuffer) {
    open();
    makeView(801, 601);
    float projection[16] = {};
    // The matrix is read in the same pass that sets it. Entries 0 and 5 are the horizontal and
    // vertical scale, and 12 and 13 the offset, which is zero when the origin lies in the middle.
    inPass([&] {
        core.setupProjection();
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
    });
    // -400 .. 400 by -300 .. 300.
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 800);
    // The odd height of 601 is projected as 600, just as the width of 801 is projected as 800. The
    // stored target and window widths below still keep the full 801.
    EXPECT_FLOAT_EQ(projection[5], 2.0f / 600);
    EXPECT_FLOAT_EQ(projection[12], 0.0f);
    EXPECT_FLOAT_EQ(projection[13], 0.0f);
    EXPECT_EQ(core.targetScreenWidth, 801);
    EXPECT_EQ(core.camera.parentWindowWidth, 801);

    render();
    const int buffer = core.offscreenBuffer;
    // The second frame has to draw into the same buffer without growing the pool. Otherwise each
    // redraw would take another buffer.
    const std::size_t pool = MoOpenGLOffscreenMng::GetSelf()->poolSize();
    EXPECT_GE(buffer, 0);
    render();
    EXPECT_EQ(core.offscreenBuffer, buffer);
    EXPECT_EQ(MoOpenGLOffscreenMng::GetSelf()->poolSize(), pool);
    EXPECT_FALSE(core.redrawRequested) << "a frame clears the request";
}

TEST_F(LayoutFrameTest, GridLinesFallOnMultiplesOfTheStep) {
    // The darkened band outside the canvas would change the grid's colour there, and those columns
    // would no longer match the expected grey.
    options.layoutViewSettings.showCanvasFrame = false;
    open();
    makeView(800, 600);
    render();
    // Vertical lines every 32 columns; elsewhere only the dotted crossings.
    // The zero line covers the grid line at the origin.
    std::vector<int> lines;
    for (int x = 0; x < width; ++x) {
        const int count = gridPixelsInColumn(x);
        // A vertical line fills most of the 544 rows looked at. Elsewhere a column only meets the
        // horizontal lines, about 17 of them at a spacing of 32, so the two limits lie well apart.
        if (count > 100) lines.push_back(x);
        else EXPECT_LT(count, 40) << x;
    }
    // 800 / 32 allows about 25 lines. The one at the origin is covered, and the limit of 23 leaves
    // a little room at the borders.
    ASSERT_GE(lines.size(), 23u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ((lines[i] - lines[0]) % 32, 0) << lines[i];
    // The remainder keeps the sign of the difference: a first line at 16 gives -384 and remainder
    // 0, and one at 15 gives -385 and remainder -1.
    EXPECT_LE(std::abs((lines[0] - 400) % 32), 1) << "on the multiples of 32 from the origin";
    // The zero line, with the root's line over it in green.
    int green = 0;
    // In a view 800 wide the origin falls on the border between columns 399 and 400, so the line
    // may show in either.
    for (int y = 0; y < height; ++y) green += near(pixel(399, y), 0, 255, 0) + near(pixel(400, y), 0, 255, 0);
    EXPECT_GT(green, 100) << "the root's line";

    core.camera.zoomIndex = 3;   // 0.2: lines 6.4 pixels apart
    render();
    // At this zoom the lines would be so close that the grid is left out altogether, so the sum
    // over all columns must be exactly 0.
    int total = 0;
    for (int x = 0; x < width; ++x) total += gridPixelsInColumn(x);
    EXPECT_EQ(total, 0);
    for (int x : {399, 400})
        for (int y = 0; y < 12; ++y) EXPECT_TRUE(near(pixel(x, y), kBack, kBack, kBack)) << "no zero line either";
    savePicture("LayoutCanvasGrid");
}

// A resting view draws its grid the same in every frame, pixel for pixel:
// nothing of one frame's grid is kept for the next. A picture of each case
// is kept for review.
TEST_F(LayoutFrameTest, AGridAtRestDrawsThePixelsOfItsFirstFrame) {
    addPart(u"body");
    key(root, K::POSX, 0, 0);
    key(root, K::POSY, 0, 0);
    // The root stands at 37, -11 on frame 10 and at 0, 0 on frame 0, so the two frames tested
    // below differ in more than their number.
    key(root, K::POSX, 10, 37);
    key(root, K::POSY, 10, -11);
    open();
    // A zoom index of -1 stands for the zoom that initZoom sets. The rows mix odd and very small
    // views, grid steps from 1 to 10000 and camera positions far from the origin.
    struct Case {
        int width, height, zoomIndex, grid;
        float cx, cy;
    } cases[] = {
        {800, 600, -1, 32, 0, 0},     {801, 601, 4, 50, 13.5f, -7.25f}, {640, 480, 8, 16, -260, 95.5f},
        {300, 700, 5, 128, 3001, -4}, {96, 64, 12, 1, 0.5f, 0.5f},      {800, 600, 0, 10000, 12345, -678},
    };
    makeView(800, 600);
    for (const Case& c : cases) {
        // The scene's size and the host's rectangle are changed together, so that drawing and
        // reading back agree on the size of the picture.
        width = c.width;
        height = c.height;
        host->SetImageRect(TRectF(0, 0, float(c.width), float(c.height)));
        if (c.zoomIndex >= 0) core.camera.zoomIndex = c.zoomIndex;
        else core.camera.initZoom();
        core.camera.position = MoVector2(c.cx, c.cy);
        walk->settings.gridSize = c.grid;
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " zoom index " +
                                 std::to_string(c.zoomIndex) + " grid " + std::to_string(c.grid);
        // Frame 10 is drawn before frame 0, so anything kept from the earlier frame would show in
        // the first picture of frame 0 and be gone from the third.
        for (float frame : {10.0f, 0.0f}) {
            MoAnimePlayer::instance()->decoder->currentFrame = frame;
            const std::vector<std::uint8_t> first = render();
            render();
            EXPECT_EQ(render(), first) << what << " at frame " << frame;
            // c refers to an element of the array, so the pointer difference is its index, and the
            // pictures are numbered 0 to 5.
            if (frame == 0) savePicture("LayoutCanvasGrid-" + std::to_string(&c - cases));
        }
    }
}

TEST_F(LayoutFrameTest, TheBandOutsideTheCanvasDarkens) {
    // Without the grid, the pixels read below show just the background and the band over it.
    options.layoutViewSettings.showGrid = false;
    open();
    makeView(800, 600);
    render();
    // 70 percent black leaves three tenths of the background: 96 * 3 / 10 is 28.
    const int dark = kBack * 3 / 10;
    EXPECT_TRUE(near(pixel(10, 100), dark, dark, dark, 2)) << "70 percent black";
    // The canvas is centred in 800 x 600, so it runs from 240 to 560 across and from 140 to 460
    // down. This pixel lies 5 inside the corner, and the next one 5 left of the edge.
    EXPECT_TRUE(near(pixel(245, 145), kBack, kBack, kBack)) << "inside the 320 x 320 canvas";
    EXPECT_TRUE(near(pixel(235, 300), dark, dark, dark, 2)) << "left of it";

    MoAnimePlayer::instance()->playing = true;
    render();
    MoAnimePlayer::instance()->playing = false;
    EXPECT_TRUE(near(pixel(10, 100), 0, 0, 0)) << "opaque while playing";
    // The band turns opaque only when this setting and playback are both on. With the setting off,
    // a playing view keeps the 70 percent band.
    project->settings_.opacifyOutsideCanvasFrame = false;
    MoAnimePlayer::instance()->playing = true;
    render();
    MoAnimePlayer::instance()->playing = false;
    EXPECT_TRUE(near(pixel(10, 100), dark, dark, dark, 2));
}

TEST_F(LayoutFrameTest, ColourTableAfterAFrame) {
    // The table is filled by drawing a frame. Until then even a known name gives the 0.5 grey that
    // unknown names get.
    EXPECT_EQ(MoLayoutCore::getLayoutColor("Selected").r, 0.5f) << "before the first frame";
    open();
    makeView(64, 64);
    options.layoutViewSettings.gridColor = MoRgba<unsigned char>(255, 0, 0, 128);
    render();
    const MoRgba<float> selected = MoLayoutCore::getLayoutColor("Selected");
    EXPECT_EQ(selected.g, 1.0f);
    const MoRgba<float> grid = MoLayoutCore::getLayoutColor("Grid");
    EXPECT_EQ(grid.r, 1.0f);
    // The byte 128 becomes 128 / 255, about 0.502, and not exactly one half.
    EXPECT_NEAR(grid.a, 0.502f, 1e-3);
    EXPECT_NEAR(MoLayoutCore::getLayoutColor("Gizmo").r, 135 / 255.0f, 1e-6);
    const MoRgba<float> unknown = MoLayoutCore::getLayoutColor("NoSuchColour");
    EXPECT_EQ(unknown.r, 0.5f);
    EXPECT_EQ(unknown.a, 1.0f);
    // Checked after the unknown name was asked for, so a lookup that added an entry for it would
    // show up here.
    EXPECT_EQ(core.layoutColors.size(), 11u);

    MoLayoutCoreHolder* holder = MoLayoutCoreHolder::myInst;
    // The static lookup finds the core through this pointer. Without one it must fall back to the
    // grey, and the pointer is put back so that whatever runs later finds the holder again.
    MoLayoutCoreHolder::myInst = nullptr;
    EXPECT_EQ(MoLayoutCore::getLayoutColor("Selected").g, 0.5f) << "no core";
    MoLayoutCoreHolder::myInst = holder;
}

TEST_F(LayoutFrameTest, AMissingPartStateIsReportedTenTimesAtMost) {
    MoPart* a = addPart(u"a");
    open();
    makeView(64, 64);
    MoPart ghost;
    ghost.name = u"ghost";
    LineCounter lines;
    // The list is set directly because selectParts drops parts that don't belong to the shown
    // model. The ghost is a local that was never added to the model, so no state exists for it.
    core.partsSelecter.selectedParts = {a, &ghost};
    // Each update meets the missing state once, so 12 updates would log 12 lines without the limit
    // of 10.
    for (int i = 0; i < 12; ++i) core.updateGroupHandle();
    EXPECT_EQ(lines.count, 10);
    // The selection holds plain pointers, and the ghost is destroyed at the end of this test, so
    // it must be out of the list before then.
    core.partsSelecter.selectedParts.clear();
}

// Undo and redo give back the selection of their moment: a redo of a
// delete handed the canvas the parts it had just removed, which the decoder
// no longer draws, and every frame reported them as a stale selection.
TEST_F(LayoutFrameTest, TheSelectionHoldsOnlyPartsTheCanvasShows) {
    MoPart* a = addPart(u"a");
    MoPart* b = addPart(u"b");
    MoPart* c = addPart(u"c");
    open();
    makeView(64, 64);
    // The shorter text has no part name in it, so a report about any part is counted.
    LineCounter lines("[internal] Couldn't find part state");
    select({a, b, c}, a);
    std::vector<MoProjectItem*> doomed{a, b};
    gEditOperations->DeleteParts(&doomed, walk);
    // The removed parts can still be read after the delete, which just marks them. A pointer to
    // one may therefore remain valid in an old selection, and the mark is what tells it apart.
    ASSERT_TRUE(a->removed && b->removed);
    ASSERT_TRUE(gUndoBuffer->undo());
    ASSERT_TRUE(gUndoBuffer->redo());
    EXPECT_EQ(core.partsSelecter.selectedParts, std::vector<MoPart*>{c});
    core.redrawRequested = true;
    render();
    EXPECT_EQ(lines.count, 0);

    MoModel otherModel;
    MoPart stranger;
    stranger.ownerModel = &otherModel;
    // The filter keeps the good parts and drops nulls, removed parts and parts whose ownerModel is
    // a different model, wherever they stand in the list.
    struct Case {
        const char* what;
        std::vector<MoPart*> given, kept;
    } cases[] = {
        {"removed parts and nulls are dropped", {a, nullptr, c, b}, {c}},
        {"a part of another model is dropped", {c, &stranger}, {c}},
    };
    for (const Case& k : cases) {
        core.selectParts(k.given);
        EXPECT_EQ(core.partsSelecter.selectedParts, k.kept) << k.what;
    }
}

TEST_F(LayoutFrameTest, ZeroSizedViewDrawsNoFrame) {
    open();
    makeView(0, 0);
    core.redrawRequested = true;
    render();
    // No buffer has been taken: -1 is the value before any frame, where a drawn frame gives an
    // index of 0 or more.
    EXPECT_EQ(core.offscreenBuffer, -1);
    EXPECT_TRUE(core.redrawRequested) << "the request waits for a view with an area";
}

TEST_F(LayoutFrameTest, BadGridSizesAndZoomStillDrawAFrame) {
    options.layoutViewSettings.showRuler = true;
    options.layoutViewSettings.showCanvasFrame = false;
    open();
    makeView(200, 100);
    // Each row spoils one value and leaves the others usable. The zoom row has to stay last,
    // because the check after the loop reads the camera as that row left it.
    struct Case {
        const char* what;
        int animationGrid;
        int optionGrid;
        float zoomPercent;
    } cases[] = {
        {"grid size 0 in the pack", 0, 32, 100},
        {"grid size -5 in the pack", -5, 32, 100},
        {"grid size 0 in the preferences", 32, 0, 100},
        {"zoom 0 in the preferences", 32, 32, 0},
    };
    for (const Case& c : cases) {
        walk->settings.gridSize = c.animationGrid;
        options.layoutViewSettings.gridSize = c.optionGrid;
        options.layoutViewSettings.zoom = c.zoomPercent;
        // Applies the zoom just stored in the options to the camera, which would otherwise keep
        // the one from the row before.
        core.camera.initZoom();
        render();
        EXPECT_EQ(walk->settings.gridSize, c.animationGrid) << c.what << ": the stored value stays";
        // The step used for moving by keys must stay at least 1 even with a stored grid size of 0
        // or -5, while the stored number itself is left alone.
        EXPECT_GE(core.getKeyMoveStep(), 1) << c.what;
        // No grid line: only the ruler and the background.
        EXPECT_TRUE(near(pixel(150, 70), kBack, kBack, kBack)) << c.what;
    }
    // A zoom of 0 percent is raised to 0.05, so the camera never works with a zoom of zero here.
    EXPECT_EQ(core.camera.zoom, 0.05f);
}

// The hero fixture project with a small animation: the review picture.
class LayoutPictureTest : public LayoutFrameTest {
protected:
    // Replaces the scene's project with one loaded from disk and points the inherited pack, root,
    // setup and walk at its contents, so that the helpers of the scene work on the hero.
    void SetUp() override {
        makeView(800, 600);
        MoGLTextureManager::instance();
        delete project;
        const std::string path = std::string(MO_TEST_DATA_DIR) + "/project/hero/hero.mopj";
        project = new MoProject(UnicodeString(path));
        gController.SetCurrentProject(project, true);
        ASSERT_TRUE(moLoadFixtureProject(*project));
        pack = project->animepacks_.begin()->second;
        root = pack->model->getRootPart();
        setup = pack->getSetupAnimation();
        {
            // Keeps the creation of the animation out of the undo history. The braces end the
            // guard at once, so later edits are recorded again.
            MoUndoRecordingGuard recordingOff;
            walk = pack->createAnime(u"walk", true, false);
        }
        walk->settings.frameCount = 20;
        // Frames count from 0, so the last of 20 is 19. The second set of position keys in
        // openHero lies on that frame.
        walk->settings.endFrame = 19;
        MoCellMap* body = project->cellmaps_.begin()->second;
        cellA = body->findCellByName(u"a");
        cellC = body->findCellByName(u"c");
        ASSERT_TRUE(cellA && cellC);
    }
    void TearDown() override {
        if (opened) gController.SetCurrentProject(nullptr, false);
        opened = false;
        project = nullptr;
        // This pass has to run before the texture manager is destroyed on the next line, as the
        // releases go through it.
        gGLViewManager->RenderView(0, true);   // the texture releases
        MoGLTextureManager::destroy();
    }

    // Parts, keys and guidelines of a small walk, then the project current.
    void openHero() {
        torso = addPart(u"torso");
        cellKey(torso, cellA);
        key(torso, K::POSX, 0, -90);
        key(torso, K::POSY, 0, -20);
        key(torso, K::POSX, 19, -150);
        key(torso, K::POSY, 19, -110);
        key(torso, K::SCLX, 0, 2.5f);
        key(torso, K::SCLY, 0, 3.0f);
        // The head hangs from the torso, so its keys are relative to it and the torso's scale and
        // movement carry over.
        head = addPart(u"head", T::normal, torso);
        cellKey(head, cellC);
        key(head, K::POSX, 0, 40);
        key(head, K::POSY, 0, 60);
        key(head, K::POSX, 19, 120);
        key(head, K::POSY, 19, 20);
        key(head, K::ROTZ, 0, 15);
        arm = addPart(u"arm", T::armature);
        arm->boneLength = 120;
        key(arm, K::POSX, 0, 80);
        key(arm, K::POSY, 0, -60);
        key(arm, K::ROTZ, 0, 30);
        // Makes one guideline of type 1 at 120 and one of type 2 at -200, in that order. The drag
        // test relies on the first being the one at 120.
        for (auto [type, position] : {std::pair{1, 120}, std::pair{2, -200}}) {
            auto* guideline = new MoGuidelineParam;
            guideline->lineType = type;
            guideline->dispType = type;
            guideline->position = position;
            guideline->color = MoRgba<unsigned char>(248, 248, 16, 255);
            walk->guidelines.push_back(guideline);
        }
        options.layoutViewSettings.showRuler = true;
        options.layoutViewSettings.showMovePath = true;
        project->currentAnime_ = walk;
        gController.SetCurrentProject(project, false);
        // Tells TearDown that the project was made current and has to be taken out of the
        // controller.
        opened = true;
        gGLViewManager->RenderView(0, true);   // uploads the cell map's texture
        evaluate();
    }

    MoCell* cellA = nullptr;
    MoCell* cellC = nullptr;
    MoPart* torso = nullptr;
    MoPart* head = nullptr;
    MoPart* arm = nullptr;
};

TEST_F(LayoutPictureTest, HeroCanvasWithSelectionBoneGuidelinesPathAndGizmo) {
    openHero();
    select({torso, arm}, torso);
    core.changeEditMode(EDITMODE_GIZMO);
    core.updateView();
    render();
    savePicture("LayoutCanvas");
    EXPECT_EQ(core.ruler.GetGuidelineCount(), 2);
    EXPECT_GT(core.groupHandleCorners[2].x - core.groupHandleCorners[0].x, 100) << "the group box";

    // The same without the gizmo shows the group frame's handles.
    core.changeEditMode(EDITMODE_GIZMO);
    render();
    savePicture("LayoutCanvas-handles");
}

TEST_F(LayoutPictureTest, ARotationStoppedHalfWayAndAfterItsRelease) {
    openHero();
    select({torso, arm}, torso);
    render();   // the group box of the drawn frame
    // The group's knob, turned about the current part's origin with Shift held.
    const MoVector2 knob(core.groupHandleCenter.x + 68, core.groupHandleCenter.y);
    MoVector3 origin = core.getCurrentPartState()->getWorldPosition();
    const auto at = [&](float radius, float degrees) {
        // The angle is measured from the knob's own direction as seen from the origin, so 0
        // degrees is the knob itself. The torso isn't at 0, 0, hence the differences.
        const float a = std::atan2(knob.y - origin.y, knob.x - origin.x) + degrees * 3.14159265f / 180;
        return MoVector2(origin.x + radius * std::cos(a), origin.y + radius * std::sin(a));
    };
    const float r = std::hypot(knob.x - origin.x, knob.y - origin.y);
    press(knob.x, knob.y, EXKEY_SHIFT);
    ASSERT_EQ(core.mouseOperation, OP_ROTATE);
    // 8 further out at the same angle starts the drag without a turn. The sweep to 40 degrees then
    // gives 30 under Shift, since 40 holds two whole steps of 15.
    const MoVector2 out = at(r + 8, 0), half = at(r + 8, 40);
    moveTo(out.x, out.y, EXKEY_SHIFT);
    moveTo(half.x, half.y, EXKEY_SHIFT);
    // A guideline held half-way through its own drag on the ruler.
    std::int32_t cursor = -1;
    // The middle of the view is at row 300 and rows count downward, so 300 - 120 is the row of the
    // guideline at 120. The move to 300 - 60 brings it to 60.
    core.ruler.OnMouseDown(true, false, 5, 300 - 120, core.camera.toLayoutPos(5, 300 - 120), cursor);
    core.ruler.OnMouseMove(true, false, 5, 300 - 60, core.camera.toLayoutPos(5, 300 - 60), cursor);
    render();
    savePicture("LayoutCanvasDrag");
    EXPECT_FLOAT_EQ(core.editDeltaValues->rotation, 30.0f) << "two whole steps of 15 so far";
    // The torso has no rotation key, which reads as NaN. Until the release the turn exists only in
    // editDeltaValues, and the frame is drawn from there.
    EXPECT_TRUE(std::isnan(keyValue(torso, K::ROTZ, 0))) << "nothing written yet";

    core.ruler.OnMouseUp(true, false, 5, 300 - 60, core.camera.toLayoutPos(5, 300 - 60), cursor);
    // Carries the position from the ruler over to the animation's guideline, which is checked at
    // the end. It follows the mouse-up that finishes the ruler's drag.
    core.applyGuideline();
    release(half.x, half.y, EXKEY_SHIFT);
    render();
    savePicture("LayoutCanvasDrag-after");
    EXPECT_FLOAT_EQ(keyValue(torso, K::ROTZ, 0), 30);
    // The arm was keyed at 30 before the drag. Adding the turn to it would give 60, so 30 shows
    // that it takes the current part's new value.
    EXPECT_FLOAT_EQ(keyValue(arm, K::ROTZ, 0), 30) << "both parts take the one rotation";
    EXPECT_EQ(walk->guidelines[0]->position, 60);
}

} // namespace
