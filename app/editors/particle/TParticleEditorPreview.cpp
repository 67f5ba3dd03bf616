// The particle editor's preview: the renderers, the three callbacks of GL
// view slot 1 (render thread) and the playback controls (user-interface
// thread). Whatever the render thread reads is an atomic or changes under
// the GL lock, which the render thread holds while it draws.
#include "app/editors/particle/TParticleEditor.h"

#include "app/colorpicker/MoPickColor.h"
#include "app/editors/particle/MoEffectValueControls.h"
#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effectrender/MoEffectRenderer.h"
#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoTick.h"
#include "app/gl/MoGLDraw.h"
#include "app/gl/MoGLFont.h"
#include "app/gl/MoGLStartup.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Drives the preview from two sides that meet in shared static state. On each draw, elapsed
// milliseconds become a signed number of effect frames, which advance the current renderer before
// it draws, with grid, debug and timing overlays around it. The controls start, stop, scrub,
// reload or swap that renderer, and a timer carries the drawn frame number back to the scroll bar
// and label. Seed and layout edits are written to the effect model and then need a reload to reach
// the renderer. Several handlers call each other with the GL lock already held, so that lock has
// to be re-entrant.
std::unique_ptr<MoEffectRenderer> TParticleEditor::classicRenderer;
std::unique_ptr<MoEffectRenderV3> TParticleEditor::rendererV3;
// Non-owning: _VersionChange points it at the object held by one of the two pointers above, so it
// must be moved or cleared before that object is destroyed. It may be null, and it is not atomic,
// hence the lock around changes to it.
IMoEffectRenderer* TParticleEditor::currentRenderer = nullptr;
// While this is null, drawPreview still clears the view, using zoom 1 and a default grey, but
// draws no effect.
std::atomic<TParticleEditor*> TParticleEditor::currentEditor{nullptr};
std::atomic<bool> TParticleEditor::previewRunning{false};
std::atomic<std::uint32_t> TParticleEditor::lastDrawTick{0};
std::atomic<std::int32_t> TParticleEditor::previewGridSize{50};
std::atomic<std::int32_t> TParticleEditor::viewportWidth{0};
std::atomic<std::int32_t> TParticleEditor::viewportHeight{0};

namespace {

// Keeps the current frame within the label's four digits.
constexpr int kMaxShownFrame = 9999;
constexpr float kZoomStep = 0.2f;
constexpr float kMinZoom = 0.2f;
constexpr float kMaxZoom = 3.0f;

// The format must take exactly one int. Characters are widened one by one, which is right for
// ASCII text. The cast through unsigned char keeps a byte above 127 from turning into a huge code
// point, and stopping at 255 leaves the final zero in place.
void drawOverlayLine(MoGLTextRenderer& renderer, float x, float y, const char* format, int value) {
    char text[256] = {};
    std::snprintf(text, sizeof text, format, value);
    char32_t wide[256] = {};
    for (int i = 0; i < 255 && text[i]; ++i) wide[i] = static_cast<char32_t>(static_cast<unsigned char>(text[i]));
    const MoRgba<float> white(1, 1, 1, 1);
    renderer.DrawText(MoVector2(x, y), wide, &white);
}

// Puts the origin at the centre of the view with one unit per pixel at zoom 1. The halves are
// integer divisions, so a width of 801 spans -400 to 400. The model-view matrix is current on
// return, ready for the drawing code.
void setProjection(std::int32_t w, std::int32_t h, float zoom, bool lookAt) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, w, h);
    glOrtho(-(w / 2), w / 2, -(h / 2), h / 2, -100, 100);
    glScalef(zoom, zoom, 0);
    // Looking from (0, 0, 1) at the origin, y up.
    if (lookAt) glTranslatef(0, 0, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace

// ---- render thread

bool TParticleEditor::previewNeedsRender() { return previewRunning.load(); }

// The size is stored as well as applied because drawPreview rebuilds its projection from it on
// every draw.
void TParticleEditor::resizePreview(std::int32_t width, std::int32_t height) {
    glViewport(0, 0, width, height);
    viewportWidth = width;
    viewportHeight = height;
}

// Converts elapsed milliseconds to effect frames: 50 ms at 30 fps gives 50 / 33.33 = 1.5. For
// reverse play the result is negative, and the renderer's frame may be moved here first, so call
// this once per draw and before update. A frame rate of 0 is treated as 1 to avoid dividing by
// zero.
float TParticleEditor::frameDelta(IMoEffectRenderer* renderer, std::uint32_t elapsed, bool reverseVersion2) {
    const int fps = std::max(1, renderer->getCurrentFPS());
    float delta = static_cast<float>(elapsed) / (1000.0f / static_cast<float>(fps));
    if (!reverseVersion2) return delta;
    delta = -delta;
    const float frame = renderer->getFrame();
    const int f = static_cast<int>(std::trunc(frame));
    if (renderer->loop) {
        // Truncation goes toward zero, so -0.5 still counts as frame 0 and the wrap to the end
        // happens from -1 downward.
        if (f < 0) renderer->setFrame(static_cast<float>(renderer->getEffectTimeLength()));
        return delta;
    }
    // A non-looping effect rests at frame 0, where it still draws.
    if (f <= 0 || frame + delta < 0) {
        // With frame 2.0 and a delta of -3 the step would overshoot, so the frame is set to 0 and
        // no time passes. A frame of 0.6 already truncates to 0 and is left as it is.
        if (frame < 0 || f > 0) renderer->setFrame(0);
        return 0;
    }
    return delta;
}

void TParticleEditor::drawPreview() {
    if (!gGLDisplayEnabled) return;
    const std::uint32_t now = MoGetTickCount();
    // Unsigned subtraction stays correct when the tick counter wraps past its 32-bit maximum.
    const std::uint32_t elapsed = now - lastDrawTick.load();
    const std::int32_t w = viewportWidth, h = viewportHeight;
    TParticleEditor* editor = currentEditor.load();
    const float zoom = editor ? editor->previewZoom.load() : 1.0f;
    const std::uint32_t argb = editor ? editor->backgroundARGB.load() : 0xFF404040u;
    setProjection(w, h, zoom, true);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    IMoEffectRenderer* renderer = currentRenderer;
    if (previewRunning && renderer && editor) {
        // The part state is the renderer's parent, so its matrix has to be current before update
        // and draw use it.
        if (editor->previewPartState->part) editor->previewPartState->updateMatrix();
        const bool version2 = renderer->getVersion() == 2;
        const float delta = frameDelta(renderer, elapsed, version2 && renderer->reverse);
        // With no texture bound, the grid and guide lines come out in their plain colours.
        glBindTexture(GL_TEXTURE_2D, 0);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const std::int32_t grid = previewGridSize;
        if (editor->gridDraw && grid >= 1) {
            DrawDottedBox(static_cast<float>(grid), 20, MoRgba<float>(0.5f, 0.5f, 0.5f, 0.5f));
            DrawMarker(MoVector2(0, 0), 1024, MoRgba<float>(0.8f, 0.8f, 0.8f, 0.8f), 2);
        }
        if (editor->debugDraw) renderer->debugDraw();
        // Recorded before update, so the scroll bar shows the frame as it stood before this draw's
        // step. Skipped when not playing.
        if (renderer->isplay() && version2) editor->currentFrame = static_cast<std::int32_t>(std::trunc(renderer->getFrame()));
        renderer->update(delta);
        renderer->draw();
        if (version2) {
            // The overlay returns to zoom 1, so text and graph keep their size and corner whatever
            // the preview zoom. For an 800 by 600 view the text starts at (-368, 268).
            setProjection(w, h, 1.0f, false);
            const float x = static_cast<float>(-(w / 2) + 32), y = static_cast<float>(h / 2 - 32);
            MoGLTextRenderer text;
            text.flipY = true;  // y points up in the preview
            drawOverlayLine(text, x, y, "draw particles = %d", renderer->getDrawParticleNum());
            drawOverlayLine(text, x, y - 16, "max particle = %d", renderer->getMaxDrawParticle());
            drawOverlayLine(text, x, y - 32, "update time = %d", renderer->getUpdateTime());
            auto* v3 = dynamic_cast<MoEffectRenderV3*>(renderer);
            const float budget = 1000.0f / static_cast<float>(std::max(1, renderer->getCurrentFPS()));
            // The graph uses two units per frame across and two per millisecond up, cut off at the
            // top of the view. With a height of 600, y0 is 204 and top is 300, so anything over 48
            // ms is drawn flat at the edge.
            const float x0 = x + 250, y0 = y - 64, top = static_cast<float>(h / 2);
            const int n = static_cast<int>(std::trunc(renderer->getFrame()));
            if (v3 && n >= 2 && v3->getFrameTimeTable()) {
                const float* times = v3->getFrameTimeTable();
                // The effect length and the table size can differ, so the smaller one bounds the
                // reads.
                const int length = std::min(renderer->getEffectTimeLength(), v3->getFrameTimeTableSize());
                for (int i = 1; i < length; ++i) {
                    const float ya = std::min(top, y0 + 2 * times[i - 1]), yb = std::min(top, y0 + 2 * times[i]);
                    // A segment turns red when the frame at its left end took longer than one
                    // frame's share of time, about 33.3 ms at 30 fps.
                    const bool over = times[i - 1] > budget;
                    DrawLine(x0 + 2.0f * static_cast<float>(i - 1), ya, x0 + 2.0f * static_cast<float>(i), yb,
                             over ? MoRgba<float>(1, 0, 0, 0.8f) : MoRgba<float>(0, 1, 0, 0.8f), 2);
                }
                const float tick = x0 + 2.0f * static_cast<float>(n - 1);
                DrawLine(tick, y0, tick, y0 - 8, MoRgba<float>(0, 1, 1, 0.8f), 1);
            }
        }
    }
    glFlush();
    // Stored even when nothing is playing, so that starting playback does not count the idle time
    // as elapsed.
    lastDrawTick = now;
}

// ---- playback (user-interface thread)

void TParticleEditor::btnPlayClick(TObject*) {
    MoGLContextLock lock;
    if (!currentRenderer) return;
    // Acts on the button's present state, so code that calls this directly must set the pressed
    // state first, as btnReloadClick does. The scroll bar is disabled during playback because the
    // timer moves it then.
    if (btnPlay->IsPressed()) {
        currentRenderer->play();
        Timer1->SetEnabled(true);
        ScrollBar1->SetEnabled(false);
    } else {
        currentRenderer->stop();
        Timer1->SetEnabled(false);
        ScrollBar1->SetEnabled(true);
    }
}

void TParticleEditor::btnStopClick(TObject*) {
    MoGLContextLock lock;
    if (currentRenderer) currentRenderer->stop();
    // Released before the scroll bar is written: updateTimeLabel calls this method when it finds
    // the button pressed on a stopped renderer, and a change event from the bar could lead back
    // there.
    btnPlay->SetIsPressed(false);
    ScrollBar1->SetEnabled(true);
    Timer1->SetEnabled(false);
    if (currentRenderer && rendererVersion == 2) ScrollBar1->SetValue(currentRenderer->getFrame());
}

void TParticleEditor::btnReloadClick(TObject*) {
    {
        MoGLContextLock lock;
        if (currentRenderer) currentRenderer->setSeed(MoGetTickCount() % 31);
        reloadProc();
        // reloadProc restores the frame it found, so the rewind has to come after it.
        if (currentRenderer) currentRenderer->setFrame(0);
    }
    btnPlay->SetIsPressed(true);
    btnPlayClick(btnPlay);
}

// Frame 12 of 120 reads " : 0012/0120" after the caption; an endless effect shows an infinity sign
// in place of the length. The length itself is not capped.
UnicodeString TParticleEditor::timeLabelText(float frame) const {
    char text[64];
    const int f = std::min(static_cast<int>(std::trunc(frame)), kMaxShownFrame);
    if (currentRenderer && currentRenderer->isInfinity()) {
        std::snprintf(text, sizeof text, " : %04d/", f);
        return frameText + UnicodeString(text) + u"\u221E";
    }
    std::snprintf(text, sizeof text, " : %04d/%04d", f, currentRenderer ? currentRenderer->getEffectTimeLength() : 0);
    return frameText + UnicodeString(text);
}

// Rebuilds the renderer from the model while keeping the playback position, then refreshes what
// depends on the new length. Version 1 returns early, so for it neither the renderer nor the
// controls change.
void TParticleEditor::reloadProc() {
    MoGLContextLock lock;
    if (!currentRenderer) return;
    const float f = currentRenderer->getFrame();
    if (rendererVersion == 1) return;
    currentRenderer->reload();
    currentRenderer->setFrame(f);
    Label1->SetText(timeLabelText(f));
    ScrollBar1->SetMax(static_cast<float>(currentRenderer->getEffectTimeLength()));
    ScrollBar1->SetSmallChange(1);
    // The warning belongs to the version 2 renderer alone, so it is hidden unless that one is
    // current.
    const bool warning = rendererV3 && currentRenderer == rendererV3.get() && rendererV3->isWarning();
    WarningLabel->SetVisible(warning);
    Rectangle2->SetVisible(warning);
}

void TParticleEditor::_VersionChange(TObject* sender) {
    MoGLContextLock lock;
    // Two selectors share this handler; any sender other than _Version means Version is read. Item
    // index 0 stands for version 1.
    const int v = (sender == _Version ? _Version->ItemIndex() : Version->ItemIndex()) + 1;
    if (v == rendererVersion) return;
    rendererVersion = v;
    MoGLContextLock nested;
    if (v == 1) {
        currentRenderer = classicRenderer.get();
        ScrollBar1->SetVisible(false);
        Label1->SetVisible(false);
    } else {
        currentRenderer = rendererV3.get();
        ScrollBar1->SetVisible(true);
        Label1->SetVisible(true);
    }
    if (!currentRenderer) return;
    MoEffectModel* model = effectFile_ ? effectFile_->effectData : nullptr;
    // The two renderers share no settings, so the one taking over is given the model, loop,
    // reverse and parent state afresh. The model is null when no effect is loaded.
    currentRenderer->setEffectData(model);
    currentRenderer->setLoop(chkLoop->IsChecked());
    currentRenderer->setReverse(ReversePlayCheckBox->IsChecked());
    if (model) model->renderVersion = currentRenderer->getVersion();
    currentRenderer->setParentAnimeState(previewPartState.get());
}

void TParticleEditor::Timer1Timer(TObject*) {
    // The renderer and frame are shared by all editors, so an editor that is not the current one
    // must leave its bar alone.
    if (currentEditor.load() != this || rendererVersion != 2) return;
    {
        MoGLContextLock lock;
        ScrollBar1->SetValue(static_cast<float>(currentFrame.load()));
    }
    updateTimeLabel();
}

void TParticleEditor::updateTimeLabel() {
    if (rendererVersion != 2 || !currentRenderer) return;
    float f = 0;
    bool playing = false;
    {
        MoGLContextLock lock;
        f = currentRenderer->getFrame();
        playing = currentRenderer->isplay();
    }
    // An effect can end by itself on the render thread. The stopped renderer with a still pressed
    // button reveals that here, and the controls are then brought into line.
    if (!playing && btnPlay->IsPressed()) btnStopClick(nullptr);
    Label1->SetText(timeLabelText(f));
}

void TParticleEditor::ScrollBar1Change(TObject*) {
    if (!currentRenderer) return;
    {
        MoGLContextLock lock;
        // During playback the timer moves the bar, and writing that whole number back would drop
        // the fraction of a frame the renderer has built up.
        if (!currentRenderer->isplay()) currentRenderer->setFrame(std::trunc(ScrollBar1->Value()));
    }
    updateTimeLabel();
}

void TParticleEditor::chkLoopChange(TObject*) {
    MoGLContextLock lock;
    if (currentRenderer) currentRenderer->setLoop(chkLoop->IsChecked());
}

void TParticleEditor::ReversePlayCheckBoxChange(TObject*) {
    MoGLContextLock lock;
    if (currentRenderer) currentRenderer->setReverse(ReversePlayCheckBox->IsChecked());
}

void TParticleEditor::PopFPSChange(TObject*) {
    if (isBuildingPanel || !currentEditor.load()) return;
    // Any choice other than the second item, including no selection, gives 30.
    const int fps = PopFPS->ItemIndex() == 1 ? 60 : 30;
    if (effectFile_ && effectFile_->effectData) {
        {
            MoGLContextLock lock;
            effectFile_->effectData->fps = fps;
        }
        updateToolBar();
    }
}

// ---- seeds

unsigned TParticleEditor::setSeedButtons(unsigned bits) {
    unsigned result = 0;
    for (int i = 0; i < 5; ++i) {
        TSpeedButton* button = seedButtons[i];
        if (!button) continue;
        button->SetIsPressed(false);
        if (bits & (1u << i)) button->SetIsPressed(true);
        if (button->IsPressed()) result |= 1u << i;
    }
    if (!isLoading && effectFile_ && effectFile_->effectData)
        effectFile_->effectData->lockRandSeed = static_cast<std::int32_t>(result);
    return result;
}

void TParticleEditor::btnRnd1Click(TObject*) {
    // Must run before the model changes, so that undo has the earlier state to return to.
    addUndoBufferBefore();
    unsigned bits = 0;
    // The sender is ignored; the mask is gathered from all the buttons, whichever one was clicked.
    for (int i = 0; i < 5; ++i)
        if (seedButtons[i] && seedButtons[i]->IsPressed()) bits |= 1u << i;
    {
        MoGLContextLock lock;
        const unsigned seed = setSeedButtons(bits);
        if (effectFile_ && effectFile_->effectData) effectFile_->effectData->lockRandSeed = static_cast<std::int32_t>(seed);
    }
    reloadProc();
    if (!isLoading) addUndoBufferAfter();
}

void TParticleEditor::btnRandmakeClick(TObject*) {
    addUndoBufferBefore();
    {
        MoGLContextLock lock;
        const unsigned seed = setSeedButtons(static_cast<unsigned>(random_() % 31));
        if (effectFile_ && effectFile_->effectData) effectFile_->effectData->lockRandSeed = static_cast<std::int32_t>(seed);
        reloadProc();
    }
    if (!isLoading) {
        // Leaves the preview stopped after the new seed has been loaded, with button, timer and
        // bar agreeing.
        btnStopClick(nullptr);
        addUndoBufferAfter();
    }
}

void TParticleEditor::chkSeedLockChange(TObject*) {
    addUndoBufferBefore();
    const bool locked = chkSeedLock->IsChecked();
    // The seed can be edited by hand only while it is locked.
    for (TSpeedButton* button : {btnRnd1, btnRnd2, btnRnd3, btnRnd4, btnRnd5}) button->SetEnabled(locked);
    btnRandmake->SetEnabled(locked);
    if (effectFile_ && effectFile_->effectData) {
        MoGLContextLock lock;
        effectFile_->effectData->isLockRandSeed = locked;
    }
    if (!isLoading) addUndoBufferAfter();
}

// ---- background, layout scale, guides, grid, zoom

void TParticleEditor::renderBackgroundClick(TObject*) {
    MoRgba<unsigned char> colour;
    colour.fromARGB(renderBackground->Fill()->Color());
    // Makes the colour opaque before it goes to the picker, whatever alpha the swatch has.
    colour.a = 255;
    MoPickColor(colour, true);
    setBackground(colour);
    if (effectFile_ && effectFile_->effectData) effectFile_->effectData->bgcolor = colour;
    updateToolBar();
}

// The member pointer selects the X or Y scale, so both handlers share one path of undo, write and
// reload. Fractions are cut off: 1.9 is stored as 1. The lock covers just the write, and
// reloadProc takes it again for itself.
void TParticleEditor::setLayoutScale(TObject* sender, std::int32_t MoEffectModel::*scale) {
    if (!effectFile_ || !effectFile_->effectData) return;
    addUndoBufferBefore();
    if (auto* box = dynamic_cast<TNumberBox*>(sender)) {
        MoGLContextLock lock;
        effectFile_->effectData->*scale = static_cast<std::int32_t>(std::trunc(box->Value()));
    }
    reloadProc();
    addUndoBufferAfter();
}

void TParticleEditor::editLayoutScaleXChange(TObject* sender) { setLayoutScale(sender, &MoEffectModel::layoutScaleX); }

void TParticleEditor::editLayoutScaleYChange(TObject* sender) { setLayoutScale(sender, &MoEffectModel::layoutScaleY); }

void TParticleEditor::DebugDrawCheckChange(TObject*) {
    // The member is what drawPreview reads; the copy in the options is skipped when there are
    // none.
    debugDraw = DebugDrawCheck->IsChecked();
    if (gOptions) gOptions->effectEditorSettings.debugDraw = DebugDrawCheck->IsChecked();
}

void TParticleEditor::GridDrawCheckChange(TObject*) {
    gridDraw = GridDrawCheck->IsChecked();
    if (gOptions) gOptions->effectEditorSettings.gridDraw = GridDrawCheck->IsChecked();
}

void TParticleEditor::GridSizeNumberBoxChangeTracking(TObject*) {
    // Writing the clamped text raises this handler again.
    if (gridSizeTracking_ || GridSizeNumberBox->Text().IsEmpty()) return;
    gridSizeTracking_ = true;
    int v = MoStringToInt(GridSizeNumberBox->Text());
    // With limits of 1 and 500, for instance, typing 900 puts 500 into the box and the grid.
    v = std::clamp(v, static_cast<int>(std::trunc(GridSizeNumberBox->Min())),
                   static_cast<int>(std::trunc(GridSizeNumberBox->Max())));
    GridSizeNumberBox->SetText(IntToMoString(v));
    GridSizeNumberBox->SetValue(v);
    previewGridSize = v;
    gridSizeTracking_ = false;
}

// A wheel delta of 0 counts as zooming in. The limits are themselves whole steps, 1 and 15, so the
// rounding does not push the zoom past them.
void TParticleEditor::GLDrawerMouseWheel(TObject*, TShiftState, int wheelDelta, bool&) {
    float zoom = previewZoom.load();
    // Rounded to the steps, so that ten steps from 1.0 reach 3.0 exactly.
    zoom = wheelDelta >= 0 ? std::min(kMaxZoom, zoom + kZoomStep) : std::max(kMinZoom, zoom - kZoomStep);
    previewZoom = std::round(zoom / kZoomStep) * kZoomStep;
}
