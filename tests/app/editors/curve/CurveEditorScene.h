#pragma once
// The curve editor's tests: a project with one pack (a setup animation and
// "walk" of 30 frames) made current, the GUI shell started (colours, menus,
// cursors of the GUI XML), the English texts, and a core on a fake view of
// 850 x 420 (a graph 800 wide and 400 high right of the value labels and
// above the frame labels). Keys go straight into the tracks, below undo.

#include "app/commands/MoCommandDispatcher.h"
#include "app/editors/curve/MoCurveEditorCore.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoEnums.h"
#include "app/foundation/MoStringTable.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/settings/MoOptions.h"
#include "tests/app/editing/MoRecordingHosts.h"
#include "tests/app/editing/MoTimelineSelectionFake.h"
#include "tests/app/shell/GxSceneShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

class MoAnime;
class MoAnimePack;
class MoAttribute;
class MoKeyframe;
class MoCellRef;
class MoPart;
class MoUserData;
class MoPartsColorAnime;
class MoVertexAnime;
class MoProject;
class TBitmap;

// The window the core draws for, as plain fields.
class CurveFakeView : public MoCurveEditorView {
public:
    TSizeF panel{850, 420};
    TSizeF bars{0, 0};
    TPointF viewport;
    TSizeF image{640, 400};
    bool barsShown = true;
    bool active = true;
    bool pressed = false;
    TPointF mouse{-100, -100};
    TCursor cursor = crDefault;
    TPointF screen;
    bool captured = false;
    int refreshes = 0;
    int invalidations = 0;

    TSizeF graphPanelSize() const override { return panel; }
    TSizeF scrollBarThickness() const override { return bars; }
    TPointF viewportPosition() const override { return viewport; }
    void setViewportPosition(TPointF p) override { viewport = p; }
    TSizeF imageSize() const override { return image; }
    void setImageSize(TSizeF size) override { image = size; }
    void setScrollBarsShown(bool shown) override { barsShown = shown; }
    TRectF contentBounds() const override { return TRectF(0, 0, image.Width(), image.Height()); }
    bool windowActive() const override { return active; }
    bool graphPressed() const override { return pressed; }
    TPointF panelMousePoint() const override { return mouse; }
    TPointF screenMousePoint() const override { return screen; }
    void setGraphCursor(TCursor c) override { cursor = c; }
    void captureGraph(bool capture) override { captured = capture; }
    bool graphCaptured() const override { return captured; }
    void refreshControls() override { ++refreshes; }
    void invalidate() override { ++invalidations; }
};

// A timeline that keeps the frame the controller moves it to.
class CurveTimeline : public MoTimelineSelectionFake {
public:
    int lastFrame() const override { return count - 1; }
    void setCurrentFrame(int f, bool, bool) override { frame = std::clamp(f, 0, count - 1); }
    // The keys of an applied selection become the live ones, as the
    // timeline's do.
    bool setFrameControlSelection(const Sel& selection) override {
        MoTimelineSelectionFake::setFrameControlSelection(selection);
        if (selection.attributeKeys) {
            attributeKeys = *selection.attributeKeys;
            keysOnLines = true;
            linePart = active = selection.activePart;
        }
        return true;
    }
};

class CurveEditorScene : public testing::Test {
public:
    static constexpr int kFrames = 30;

protected:
    void SetUp() override;
    void TearDown() override;

    MoPart* addPart(const char16_t* name, MoPartType type = MoPartType::normal);
    // A key of the kind at the frame; a frame that has one gets the value.
    template <typename T>
    MoKeyframe* key(MoPart* part, MoAttributeKind kind, int frame, T value,
                    MoInterpolationType type = MoInterpolationType::linear, MoAnime* anime = nullptr);
    MoAttribute* track(MoPart* part, MoAttributeKind kind, MoAnime* anime = nullptr) const;
    // Makes the part current and binds its track of the kind in the core.
    MoAttribute* bind(MoPart* part, MoAttributeKind kind);
    // The core's paint into a bitmap of the panel's size, the viewport at
    // its top left (with both scroll bars shown the viewport stays where the
    // test puts it).
    std::unique_ptr<TBitmap> paint();
    int undoSteps() const;

    MoOptions options;
    MoCommandDispatcher dispatcher;
    MoCallLog log;
    MoFakeMainWindow mainWindow{&log};
    CurveTimeline timeline;
    GxSceneShell shell;
    MoProject* project = nullptr;
    MoAnimePack* pack = nullptr;
    MoAnime* setup = nullptr;
    MoAnime* walk = nullptr;
    MoPart* body = nullptr;
    CurveFakeView view;
    std::unique_ptr<MoCurveEditorCore> core;
};

// A picture's path for review: artifacts/forms/<name>.png, the folder made.
UnicodeString formsArtifact(const char16_t* name);

// The colour of a pixel's red, green and blue, alpha dropped.
inline std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }
// Whether any pixel of the rectangle (left, top inclusive; right, bottom
// exclusive) has the colour's red, green and blue within the tolerance.
bool hasColor(const TBitmap& image, int left, int top, int right, int bottom, std::uint32_t color, int tolerance = 24);

extern template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, float, MoInterpolationType, MoAnime*);
extern template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, int, MoInterpolationType, MoAnime*);
extern template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, bool, MoInterpolationType, MoAnime*);
extern template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, MoVertexAnime, MoInterpolationType,
                                                  MoAnime*);
extern template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, MoCellRef, MoInterpolationType,
                                                  MoAnime*);
extern template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, MoUserData, MoInterpolationType,
                                                  MoAnime*);
extern template MoKeyframe* CurveEditorScene::key(MoPart*, MoAttributeKind, int, MoPartsColorAnime,
                                                  MoInterpolationType, MoAnime*);

class TCurveEditorForm;

// The scene with the window itself: made as the main window makes it,
// shown at 926 x 520, the pointer (for its position correction) at a
// point of the form's client area the test sets. The GUI shell runs the
// commands its menus and keys name through a dispatcher.
class CurveFormScene : public CurveEditorScene {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the part current and opens the editor on its track of the kind.
    void open(MoPart* part, MoAttributeKind kind);
    MoCurveEditorCore& c();
    // Where the graph shows a thing ("key 10", "frame 5", "current"), in
    // the graph image's coordinates.
    TPointF at(const UnicodeString& item);

    TCurveEditorForm* form = nullptr;
    TPointF mouse{-50, -50};   // in the form's client area
};
