#pragma once
// The GL tool bar over the layout canvas, in the least form the canvas
// needs until its own controls are built: the time, information and
// frame-rate frames shown by the options "timeTabOn", "infoTabOn" and
// "fpsTabOn", the values of the information frame, and the set-up mode it
// shows. It takes no press yet.

#include "app/gl/MoGLWidgets.h"

class MoLayoutCore;

class MoLayoutToolBar : public MoGLWidgets::Panel {
public:
    MoLayoutToolBar();

    void SetSetupMode(bool setup) { setupMode = setup; }
    bool IsSetupMode() const { return setupMode; }
    // The current part's values shown by the information frame.
    void SetInfo(const MoVector2& position, const MoVector2& scale, float rotation, bool parental);
    // Frame visibility from the options, and the texts of the shown frames
    // (the widget kit draws a label whether shown or not).
    void Update() override;

    MoGLWidgets::Frame* timeFrame = nullptr;   // owned by the widget tree
    MoGLWidgets::Label* frameCounterLabel = nullptr;
    MoGLWidgets::Frame* infoFrame = nullptr;
    MoGLWidgets::Label* positionLabel = nullptr;
    MoGLWidgets::Label* scaleLabel = nullptr;
    MoGLWidgets::Label* rotationLabel = nullptr;
    MoGLWidgets::Frame* statsFrame = nullptr;
    bool setupMode = false;
    MoVector2 infoPosition, infoScale;
    float infoRotation = 0.0f;
    bool infoParental = true;
};

MoLayoutToolBar* createLayoutToolBar();
// Shows the current part's position, scale and rotation (zeros without a
// selected part) and the parental relation.
void updateToolBarInfo(MoLayoutCore* core);
// The frame-rate texts over the stats frame, while it is shown and the
// player has a decoder.
void drawFpsInfo(MoLayoutCore* core);
