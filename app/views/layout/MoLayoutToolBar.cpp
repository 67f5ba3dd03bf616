#include "app/views/layout/MoLayoutToolBar.h"

#include "app/gl/MoFrameTimeMeter.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/MoLayoutCore.h"

#include <GL/glew.h>

#include <cstdio>

namespace {

// Anchors of the widget kit: 3 bottom, 1 top.
constexpr int kAnchorTop = 1;
constexpr int kAnchorBottom = 3;

void setText(MoGLWidgets::Label* label, const char* text) {
    char32_t wide[256] = {};
    for (int i = 0; i < 255 && text[i]; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    label->SetText(wide);
}

MoGLWidgets::Label* addLabel(MoGLWidgets::Frame* frame, int x, int y) {
    auto* label = new MoGLWidgets::Label;
    label->setPosition(x, y);
    frame->AddChild(label);
    return label;
}

} // namespace

MoLayoutToolBar::MoLayoutToolBar() {
    timeFrame = new MoGLWidgets::Frame;
    timeFrame->setSize(160, 24);
    timeFrame->anchor = kAnchorBottom;
    frameCounterLabel = addLabel(timeFrame, 8, 12);

    infoFrame = new MoGLWidgets::Frame;
    infoFrame->setSize(200, 60);
    infoFrame->anchor = kAnchorBottom;
    positionLabel = addLabel(infoFrame, 8, 10);
    scaleLabel = addLabel(infoFrame, 8, 30);
    rotationLabel = addLabel(infoFrame, 8, 50);

    statsFrame = new MoGLWidgets::Frame;
    statsFrame->setSize(200, 48);
    statsFrame->anchor = kAnchorTop;

    timeFrame->AddSibling(infoFrame);
    timeFrame->AddSibling(statsFrame);
    SetRoot(timeFrame);
}

void MoLayoutToolBar::SetInfo(const MoVector2& position, const MoVector2& scale, float rotation, bool parental) {
    infoPosition = position;
    infoScale = scale;
    infoRotation = rotation;
    infoParental = parental;
}

void MoLayoutToolBar::Update() {
    const MoLayoutViewSettings* settings = gOptions ? &gOptions->layoutViewSettings : nullptr;
    timeFrame->visible = settings && settings->timeTabOn;
    infoFrame->visible = settings && settings->infoTabOn;
    statsFrame->visible = settings && settings->fpsTabOn;
    char text[256] = "";
    setText(frameCounterLabel, timeFrame->visible ? "0/0" : "");
    if (infoFrame->visible)
        std::snprintf(text, sizeof text, "X %.1f  Y %.1f%s", infoPosition.x, infoPosition.y,
                      infoParental ? "" : "  (free)");
    setText(positionLabel, text);
    if (infoFrame->visible) std::snprintf(text, sizeof text, "SX %.3f  SY %.3f", infoScale.x, infoScale.y);
    setText(scaleLabel, text);
    if (infoFrame->visible) std::snprintf(text, sizeof text, "R %.1f", infoRotation);
    setText(rotationLabel, text);
}

MoLayoutToolBar* createLayoutToolBar() { return new MoLayoutToolBar; }

void updateToolBarInfo(MoLayoutCore* core) {
    MoLayoutToolBar* bar = core->toolBar.get();
    if (!bar) return;
    const MoPartState* state = core->partsSelecter.selectedParts.empty() ? nullptr : core->getCurrentPartState();
    if (!state) {
        bar->SetInfo(MoVector2(), MoVector2(), 0.0f, core->isParentalRelation());
        return;
    }
    const MoVector3 world = state->getWorldPosition();
    bar->SetInfo(MoVector2(world.x, world.y), state->scale, state->rotation.z, core->isParentalRelation());
}

void drawFpsInfo(MoLayoutCore* core) {
    MoLayoutToolBar* bar = core->toolBar.get();
    if (!bar || !bar->statsFrame->visible || !MoAnimePlayer::instance()->decoder) return;
    const MoFrameTimeMeter& meter = getFrameTimeMeter();
    char lines[2][64];
    std::snprintf(lines[0], sizeof lines[0], "fps = %03.1f", meter.getDisplayedRate());
    std::snprintf(lines[1], sizeof lines[1], "fps min = %03.1f", meter.getRateAtPeak());
    const float w = static_cast<float>(core->targetScreenWidth), h = static_cast<float>(core->targetScreenHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, h, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    MoGLTextRenderer text;
    const MoRgba<float> white(1, 1, 1, 1);
    for (int i = 0; i < 2; ++i) {
        char32_t wide[64] = {};
        for (int k = 0; k < 63 && lines[i][k]; ++k) wide[k] = static_cast<unsigned char>(lines[i][k]);
        text.DrawText(MoVector2(bar->statsFrame->layoutPosition.x + 8, bar->statsFrame->layoutPosition.y + 14 + i * 20),
                      wide, &white);
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
