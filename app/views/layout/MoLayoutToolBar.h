#pragma once
// The tool bar drawn with OpenGL over the layout canvas: three translucent
// frames, each with a tab that shows or hides it (options "timeTabOn",
// "infoTabOn", "fpsTabOn"). The time frame at the bottom holds the seven
// playback buttons and the frame counter; the information frame at the
// bottom left shows the current part's position, scale and rotation, each
// line choosing what the arrow keys change; the stats frame at the top is
// the backdrop of the canvas's frame statistics, with the setup-mode button
// below its tab.
//
// Threads: made and clicked on the user-interface thread (clicks under the
// GL lock); texts, layout and drawing on the render thread.

#include "app/gl/MoGLWidgets.h"

#include <memory>

class TBitmap;

// The setup-mode button: it shows the hover like any button but reports
// no move, so passing over it asks for no redraw of its own.
class SetupModeBttton : public MoGLWidgets::Button {
public:
    bool MouseMove(std::int32_t x, std::int32_t y) override;
};

class MoLayoutToolBar : public MoGLWidgets::Panel {
public:
    // Loads its images and builds the three frames.
    MoLayoutToolBar();
    ~MoLayoutToolBar() override;

    // The look of the setup or the animation mode: the mode button's word
    // and the playback buttons' strength.
    void SetSetupMode(bool setup);
    bool IsSetupMode() const { return setupMode; }

    // The action of a pressed control, then a canvas update.
    void Notify(MoGLWidgets::Node* node, MoGLWidgets::Event event) override;
    // The loop button follows the player's loop flag (every laid-out frame).
    void Update() override;

    // Texts of the information lines and the frame counter, set by the
    // canvas every frame.
    void SetXYPositon(float x, float y, const MoRgba<float>& colour);
    void SetXYScale(float x, float y, const MoRgba<float>& colour);
    void SetRotationZ(float angle, const MoRgba<float>& colour);
    void SetFrameCounter(std::int32_t current, std::int32_t last, std::int32_t count, std::int32_t rate);
    // The tool bar shows no parental relation.
    void SetParentalRelation(bool, const MoRgba<float>&) {}
    // The key bound to the command in the layout panel's key bindings, as
    // shown; empty without one.
    static UnicodeString shortcutNameFor(const UnicodeString& command);

    // Stats tab and setup-mode button follow the stats frame's visibility.
    void placeStatsTab();

    std::unique_ptr<TBitmap> toolBarSheet, setupImage, animationImage;
    MoGLWidgets::TextureEntry* toolBarTexture = nullptr;
    MoGLWidgets::TextureEntry* setupTexture = nullptr;
    MoGLWidgets::TextureEntry* animationTexture = nullptr;

    // In the widget tree, which owns them.
    MoGLWidgets::Button* playbackButtons[7] = {};
    MoGLWidgets::Button* timeTab = nullptr;
    MoGLWidgets::Frame* timeFrame = nullptr;
    MoGLWidgets::Label* frameCounterLabel = nullptr;
    MoGLWidgets::Frame* infoFrame = nullptr;
    MoGLWidgets::Button* infoTab = nullptr;
    MoGLWidgets::Label* positionLabel = nullptr;
    MoGLWidgets::Label* scaleLabel = nullptr;
    MoGLWidgets::Label* rotationLabel = nullptr;
    MoGLWidgets::Button* lineButtons[3] = {};
    MoGLWidgets::Frame* statsFrame = nullptr;
    MoGLWidgets::Button* statsTab = nullptr;
    SetupModeBttton* setupModeButton = nullptr;

private:
    void InitTimeCtrl();
    void InitInfomationCtrl();
    void InitFPSCtrl();
    // A widget of the tree, added to parent with its command, place and size.
    template <class T>
    T* add(MoGLWidgets::Node* parent, std::int32_t command, std::int32_t x, std::int32_t y, std::int32_t width,
           std::int32_t height);
    MoGLWidgets::Frame* addFrame(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 std::int32_t alignment);
    MoGLWidgets::Label* addLabel(MoGLWidgets::Node* parent, std::int32_t x, std::int32_t y, const char* text);
    // A button showing a cut of the tool-bar sheet in both its images.
    MoGLWidgets::Button* addSheetButton(MoGLWidgets::Node* parent, std::int32_t command, std::int32_t x,
                                        std::int32_t y, std::int32_t cutX, std::int32_t cutY, std::int32_t width,
                                        std::int32_t height);

    bool setupMode = false;
};

// A new tool bar with the frames shown as the options say.
MoLayoutToolBar* MoCreateLayoutToolBar();
