#pragma once
// The layout canvas over a small project: preferences, a GUI shell, the
// global undo order, a timeline that keeps the selection, the preview
// player, and the canvas core (made through its holder, so it is the
// controller's layout host). The project has one pack "hero" with a
// "Setup" and a "walk" animation (10 frames); parts are added shown.
// LayoutGLScene adds an off-screen GL view (EGL) of a given size and draws
// canvas frames into memory.

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoCell.h"
#include "app/model/MoKeyValue.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/MoLayoutCore.h"
#include "platform/rtl/UnicodeString.h"
#include "tests/app/editing/MoRecordingHosts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The GUI shell started with no main window, for the canvas's own cursors
// and the commands it runs; stopped and reset with the scene. The commands
// go to the handlers given here in place of the command dispatcher.
struct LayoutShellRun {
    LayoutShellRun();
    ~LayoutShellRun();
    LayoutShellRun(const LayoutShellRun&) = delete;
    LayoutShellRun& operator=(const LayoutShellRun&) = delete;
    void onCommand(const UnicodeString& command, std::function<void()> handler);

    std::map<UnicodeString, std::function<void()>> handlers;
};

class MoAnimePack;
class MoGLOffscreenHost;
class MoPartState;
class MoProject;

class LayoutCanvasScene : public testing::Test {
protected:
    LayoutCanvasScene();
    ~LayoutCanvasScene() override;

    // A shown part under the parent (the root when null).
    MoPart* addPart(const char16_t* name, MoPartType type = MoPartType::normal, MoPart* parent = nullptr);
    // A shown mesh part showing meshCell, keyed in the setup animation so
    // that both modes show it.
    MoPart* addMeshPart(const char16_t* name, MoPart* parent = nullptr);
    // A float key of the walk animation (the setup animation with setup).
    void key(MoPart* part, MoAttributeKind kind, int frame, float value, bool setup = false);
    void hideKey(MoPart* part, bool hide);
    // A CELL key of the walk animation at frame 0.
    void cellKey(MoPart* part, MoCell* cell);
    // Makes the project current with walk shown, then evaluates frame 0.
    void open();
    // Evaluates the player's frame and rebuilds the canvas's hit quads, as a
    // drawn frame would.
    void evaluate();
    // The view size the camera converts with (a drawn frame sets it).
    void viewSize(int width, int height);
    MoPartState* state(const MoPart* part) const;
    // The selection of the timeline, then the canvas (the selection loop).
    void select(const std::vector<MoPart*>& parts, MoPart* current);

    // Events at layout points of the 800 x 600 view with the camera at the
    // origin and zoom 1: view x = 400 + x, view y = 300 - y.
    void press(float x, float y, std::uint32_t keys = 0,
               MoLayoutCore::MouseEvent button = MoLayoutCore::MOUSE_LEFT);
    void moveTo(float x, float y, std::uint32_t keys = 0);
    void release(float x, float y, std::uint32_t keys = 0,
                 MoLayoutCore::MouseEvent button = MoLayoutCore::MOUSE_LEFT);
    // Press, a first step past the drag threshold, the way there, release.
    void drag(float fromX, float fromY, float toX, float toY, std::uint32_t keys = 0);
    void keyDown(std::uint16_t key, std::uint32_t keys = 0);
    void keyUp(std::uint16_t key, std::uint32_t keys = 0);
    // A float key's value of the walk animation, NaN without a key there.
    float keyValue(MoPart* part, MoAttributeKind kind, int frame) const;
    int undoSteps() const;

    MoOptions options;
    LayoutShellRun shell;
    MoGlobalUndoBuffer undoOrder{20};
    MoCallLog log;
    MoFakeTimeline timeline{&log};
    std::unique_ptr<MoLayoutCoreHolder> holder;
    MoLayoutCore& core;
    MoProject* project = nullptr;   // owned until open hands it to the controller
    MoAnimePack* pack = nullptr;
    MoAnime* setup = nullptr;
    MoAnime* walk = nullptr;
    MoPart* root = nullptr;
    bool opened = false;
    // A 100 x 50 mesh cell with a vertex at each corner and one in the
    // middle: a part at the origin has them at (-50, 25), (50, 25),
    // (-50, -25), (50, -25) and (0, 0), in this index order.
    MoCell meshCell;
};

class LayoutGLScene : public LayoutCanvasScene {
protected:
    LayoutGLScene();
    ~LayoutGLScene() override;
    // The off-screen view; call before drawing. With viewCallbacks the
    // manager draws through the canvas's own view callbacks, else through
    // drawBody (inPass runs only its body in both).
    void makeView(int width, int height, bool viewCallbacks = false);
    // The view and the core's GL objects, with the context current; nothing
    // without a view. Before the panel that holds the core goes.
    void destroyView();
    // One render-thread cycle of the view: a frame when the view asks for
    // one; true when it drew (and read the frame back).
    bool cycle();
    // One canvas frame, read back top row first (RGBA).
    std::vector<std::uint8_t> render();
    // Runs body inside a render pass (lock held, context current).
    void inPass(const std::function<void()>& body);
    // Reads the frame drawn into `frame`, top row first (inside a pass).
    void readBack();
    // Writes the last frame to build/artifacts/gl/<name>.png.
    void savePicture(const std::string& name) const;
    // The colour at a view pixel of the last frame.
    const std::uint8_t* pixel(int x, int y) const { return &frame[(std::size_t(y) * width + x) * 4]; }

    std::unique_ptr<MoGLOffscreenHost> host;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> frame;
    std::function<void()> drawBody;
};
