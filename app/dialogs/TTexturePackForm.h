#pragma once
// The sprite-sheet dialog: renders frames of the preview player's animation
// with a render job (SpriteSheetFrameHook), packs them into one sheet of a
// chosen power-of-two size and shows it in a zoomable, draggable preview;
// Output also writes the sheet's PNG and frame table and opens the folder.
// Every opening makes a new form (MoOpenSpriteSheetDialog), so the options
// start from their defaults; only the folder of the last Output is kept,
// for the run.
//
// Threads: the form runs on the user-interface thread, the job on the
// render thread. The form touches the job only under the GL lock while the
// runner still holds it, and reads the builder and the outcome it shares
// with the job only after the job has gone. Closing the form stops its job;
// the builder goes with whichever of the two lets go of it last.

#include "app/model/MoIntPoint.h"
#include "app/shell/MoDialog.h"

#include <cstdint>
#include <memory>

class MoPackedTextureBuilder;
class MoProject;
class SpriteSheetFrameHook;
struct MoRenderOutcome;
class TButton;
class TCheckBox;
class TEdit;
class TExpander;
class TGroupBox;
class TImage;
class TLabel;
class TNumberBox;
class TPopupBox;
class TRectangle;
class TScrollBox;
class TStyleBook;
class TTimer;
class TTrackBar;

// Opens a new dialog modally over the main window and deletes it when it
// closes.
void MoOpenSpriteSheetDialog(TCommonCustomForm* parent);

class TTexturePackForm : public MoDialog {
    MO_DECLARE_CLASS(TTexturePackForm)
public:
    explicit TTexturePackForm(TComponent* owner);
    ~TTexturePackForm() override;

    // The folder of the last Output, for the rest of the run.
    static UnicodeString lastSheetOutputFolder;
    // The render scales offered.
    static constexpr float kRenderScales[3] = {1.0f, 0.5f, 0.25f};

    // Whether the last job started is still with the runner.
    bool isRendering() const;
    // The preview: the sheet's centre moved from the preview's centre, and
    // the scale.
    const MoIntPoint& panOffset() const { return panOffset_; }
    float viewScale() const { return viewScale_; }

    // Form resource fields (the number boxes are the program's own once made).
    TStyleBook* StyleBook1 = nullptr;
    TExpander* General = nullptr;
    TExpander* RenderTab = nullptr;
    TExpander* Option = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label13 = nullptr;
    TLabel* Label14 = nullptr;
    TPopupBox* _TextureWidth = nullptr;
    TPopupBox* _TextureHeight = nullptr;
    TPopupBox* OutputFormat = nullptr;
    TPopupBox* RenderScale = nullptr;
    TPopupBox* PopupBox1 = nullptr;
    TNumberBox* NumStartFrame = nullptr;
    TNumberBox* NumEndFrame = nullptr;
    TNumberBox* NumFrameStep = nullptr;
    TNumberBox* NumBorder = nullptr;
    TNumberBox* NumInner = nullptr;
    TNumberBox* NumShape = nullptr;
    TCheckBox* chkAlphaClipping = nullptr;
    TCheckBox* chkDrawOutline = nullptr;
    TEdit* outFilename = nullptr;
    TEdit* outFilepath = nullptr;
    TButton* Button1 = nullptr;
    TButton* BtnApply = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* HelpButton = nullptr;
    TTrackBar* TrackBar1 = nullptr;
    TLabel* previewScalePerText = nullptr;
    TRectangle* ImageView = nullptr;
    TRectangle* Rectangle2 = nullptr;
    TRectangle* ImageArea = nullptr;
    TImage* Image1 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TTimer* Timer1 = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void BtnApplyClick(TObject* sender);
    void Button3Click(TObject* sender);
    void Button1Click(TObject* sender);
    void HelpButtonClick(TObject* sender);
    void Timer1Timer(TObject* sender);
    void TrackBar1Change(TObject* sender);
    void ImageAreaMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void ImageAreaMouseMove(TObject* sender, TShiftState shift, float x, float y);
    void ImageAreaMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Rectangle2MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Rectangle2MouseMove(TObject* sender, TShiftState shift, float x, float y);
    void Rectangle2MouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Rectangle2MouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    // Changing an option changes nothing until the next Preview or Output.
    void _TextureWidthChange(TObject*) {}
    void _TextureHeightChange(TObject*) {}
    void OutputFormatChange(TObject*) {}
    void RenderScaleChange(TObject*) {}
    void NumStartFrameChange(TObject*) {}
    void NumEndFrameChange(TObject*) {}
    void NumFrameStepChange(TObject*) {}
    void PopupBox1Change(TObject*) {}
    void chkAlphaClippingChange(TObject*) {}
    void chkDrawOutlineChange(TObject*) {}
    void NumBorderChange(TObject*) {}
    void NumInnerChange(TObject*) {}
    void NumShapeChange(TObject*) {}
    void ImageAreaMouseWheel(TObject*, TShiftState, int, bool&) {}
    void Image1MouseLeave(TObject*) {}
    void Image1Paint(TObject*, TCanvas*, const TRectF&) {}

private:
    // A box's value truncated toward zero, as the dialog reads its numbers.
    static int truncated(const TNumberBox* box);
    void FormCreate();
    void startSheetRender(bool writeAfter);
    void jobEnded();
    void showPackedSheet();
    void writeSheetFiles();
    void applyViewScale();
    void placeSheetView(MoIntPoint offset);
    void enableButtons(bool enable);
    // A drag of the preview by the control, at its point (x, y).
    void dragDown(TControl* control, float x, float y);
    void dragMove(TControl* control, float x, float y);
    void dragUp(TControl* control);
    // Stops the job still running (the form is closing).
    void stopJob();

    std::shared_ptr<MoPackedTextureBuilder> sheetBuilder;
    std::int32_t renderTaskId = -1;
    MoProject* project = nullptr;
    bool writeAfterRender = false;
    bool panning = false;
    std::int32_t lastMouseX = 0, lastMouseY = 0;
    float viewScale_ = 1;
    MoIntPoint panOffset_;
    SpriteSheetFrameHook* frameHook = nullptr;   // the runner's while live
    std::int32_t renderError = 0;
    std::shared_ptr<MoRenderOutcome> outcome_;
    // The sheet's size in pixels as shown, before the preview scale.
    float sheetViewWidth_ = 512, sheetViewHeight_ = 512;
};
