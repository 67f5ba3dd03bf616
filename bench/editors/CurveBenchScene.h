/*
 * Builds one fixture that curveBench() makes on first use and hands to later callers, so scroll
 * position, zoom and selection left by one benchmark are still there for the next. The core talks
 * to a BenchView instead of a window: the view keeps the viewport and image size as plain fields
 * that benchmarks may also write. A benchmark therefore calls fitAll() or zoomedIn() first to set
 * a known zoom, then paint(), which runs Image1Paint into a bitmap of the panel's size.
 */
#pragma once
// The curve editor's benchmarks: a core on a view of 800 x 500 over a
// 1000-key bezier POSX track of 10,000 frames with POSY and POSZ (1000
// linear keys each) overlaid, made once per process with the GUI shell for
// its colours and markers.

#include "app/editors/curve/MoCurveEditorCore.h"
#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace mo_bench {
constexpr int kFrames = 10000;
// Keys are spaced by the integer quotient kFrames / kKeys, here 10, giving frames 0, 10, ... 9990.
// More keys than frames would make it 0 and put them all on frame 0.
constexpr int kKeys = 1000;

class BenchView : public MoCurveEditorView {
public:
    TSizeF panel{800, 500};
    TPointF viewport;
    TSizeF image{640, 400};
    TSizeF graphPanelSize() const override { return panel; }
    TSizeF scrollBarThickness() const override { return TSizeF(12, 12); }
    TPointF viewportPosition() const override { return viewport; }
    void setViewportPosition(TPointF p) override { viewport = p; }
    TSizeF imageSize() const override { return image; }
    void setImageSize(TSizeF size) override { image = size; }
    void setScrollBarsShown(bool) override {}
    TRectF contentBounds() const override { return TRectF(0, 0, image.Width(), image.Height()); }
    bool windowActive() const override { return true; }
    bool graphPressed() const override { return false; }
    TPointF panelMousePoint() const override { return TPointF(400, 200); }
    TPointF screenMousePoint() const override { return TPointF(); }
    void setGraphCursor(TCursor) override {}
    // Capture is remembered, unlike the cursor or scroll bar calls, so graphCaptured() answers
    // with the last request.
    void captureGraph(bool capture) override { captured = capture; }
    bool graphCaptured() const override { return captured; }
    bool captured = false;
    void refreshControls() override {}
    void invalidate() override {}
};

// The phase keeps the overlaid curves apart: key 0 has the value 0 at phase 0, about 84.1 at phase
// 1 and 90.9 at phase 2.
inline MoAttribute* addTrack(MoPartAnime* partAnime, MoAttributeKind kind, MoInterpolationType type, float phase) {
    auto* track = new MoAttribute(kind, partAnime);
    partAnime->attrKeyListDic_[kind] = track;
    for (int i = 0; i < kKeys; ++i) {
        auto* key = new MoKeyframe();
        key->time = i * (kFrames / kKeys);
        key->ipType = type;
        key->value = MoKeyValue::create(kind);
        // A step of 0.37 radians gives a full wave about every 17 keys, or 170 frames, with values
        // within -100 to 100.
        key->value->set<float>(100.0f * std::sin(float(i) * 0.37f + phase));
        // Linear keys have no handles to set up; the handle drag finds its grab point from these
        // curve values.
        if (isCurveInterpolation(type)) key->SetDefaultCurveParameter();
        track->addKeyframe(key);
    }
    return track;
}

// gOptions points into this object, so it must live as long as anything reads the options.
struct CurveBench {
    MoOptions options;
    MoProject* project = nullptr;
    MoAttribute* track = nullptr;
    BenchView view;
    std::unique_ptr<MoCurveEditorCore> core;
    TBitmap target{800, 500};

    CurveBench() {
        // The 0 keeps a platform already set in the environment; the variable has to be in place
        // before Application->Initialize().
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        GxGuiShell::InitParam param;
        if (!GxGuiShell::Init(param)) std::abort();
        // Lives to the end of the constructor, so it covers the building below and is gone when
        // benchmarks run.
        MoUndoRecordingGuard recordingOff;
        project = new MoProject();
        auto* pack = new MoAnimePack();
        pack->name = u"bench";
        project->addAnimePack(pack);
        MoAnime* anime = pack->createAnime(u"long", true, false);
        anime->settings.frameCount = kFrames;
        auto* part = new MoPart();
        part->name = u"part";
        pack->model->addPart(pack->model->getRootPart(), part, MoTreeInsertPosition::LastChild);
        MoPartAnime* partAnime = anime->getOrCreatePartAnime(part, -1);
        track = addTrack(partAnime, MoAttributeKind::POSX, MoInterpolationType::bezier, 0);
        addTrack(partAnime, MoAttributeKind::POSY, MoInterpolationType::linear, 1);
        addTrack(partAnime, MoAttributeKind::POSZ, MoInterpolationType::linear, 2);
        project->currentAnime_ = anime;
        project->currentPart_ = part;
        gController.project = project;
        core = std::make_unique<MoCurveEditorCore>(view);
        core->setProject(project);
        core->createResources();
        std::vector<MoAttributeKind> listed;
        core->buildKindPens(listed);
        core->m_FrameCount = kFrames;
        core->BindAttribute(track);
        core->updateOverlayKinds();
    }

    void fitAll() { core->ZoomAllKeys(); }
    // ZoomAllKeys() comes first to fit the values; only the frame zoom is then replaced, and the
    // image size is worked out again from it.
    void zoomedIn() {
        core->ZoomAllKeys();
        core->m_FrameZoom = 10;
        core->UpdateImageSize();
        // Frame 5000 at 10 pixels a frame; the 800-pixel panel then spans about 80 frames, or 8
        // keys of a track.
        view.viewport.X = 5000 * 10;
    }
    void paint() {
        TCanvas* canvas = MoBitmapCanvas(target);
        canvas->BeginScene();
        // Image1Paint draws in image coordinates, so the scroll offset is subtracted to bring the
        // viewport's corner to the bitmap's origin.
        canvas->SetMatrix(TMatrix::CreateTranslation(-view.viewport.X, -view.viewport.Y));
        core->Image1Paint(canvas);
        canvas->EndScene();
    }
};

inline CurveBench& curveBench() {
    // Never deleted, so no destructor of the fixture runs at process exit.
    static CurveBench* instance = new CurveBench();
    return *instance;
}

}  // namespace mo_bench
