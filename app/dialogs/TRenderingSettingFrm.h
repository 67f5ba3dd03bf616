#pragma once
// The render-to-file dialog: renders the animation of the preview player to
// a PNG sequence, an AVI 1.0 or 2.0 movie, an animated GIF or an animated
// PNG. It checks the input, makes the output folder, starts one render job
// on the GL task runner and polls it every 16 ms until it has gone; then it
// closes and the folder opens in the file browser about a second later. A
// job that failed is reported and the dialog stays open. One instance, made
// by the main window at start; its working settings, remembered sizes and
// last output folder outlive each opening. Everything here runs on the
// user-interface thread; the job runs on the render thread, and the dialog
// follows it and asks it to stop without the GL lock (MoRenderFrameTask), so
// that neither waits for a render pass.

#include "app/export/MoRenderRequest.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoRenderingSettings.h"
#include "app/shell/MoDialog.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class MoAnime;
class MoProject;
struct MoRenderOutcome;
class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TNumberBox;
class TProgressBar;
class TRadioButton;
class TRectangle;
class TStyleBook;
class TTimer;

class TRenderingSettingFrm : public MoDialog {
    MO_DECLARE_CLASS(TRenderingSettingFrm)
public:
    explicit TRenderingSettingFrm(TComponent* owner);

    // Shows the dialog modally for the player's animation; nothing without one.
    void Open();

    // The sizes the dialog remembers between openings and starts.
    struct Remembered {
        int widthPercent = 100, heightPercent = 100;
        bool keepAspect = false, sizeAsPixel = true;
        int expansion[4] = {0, 0, 0, 0};   // up, down, left, right
    };
    const MoRenderingSettings& workingSettings() const { return working_; }
    const Remembered& remembered() const { return remembered_; }
    const UnicodeString& lastOutputFolder() const { return lastOutputFolder_; }
    // The reference size: the canvas enlarged by the expansions.
    float referenceWidth() const { return referenceWidth_; }
    float referenceHeight() const { return referenceHeight_; }
    // Whether the last job started is still with the runner.
    bool isRendering() const;
    // The radio button of a kind.
    TRadioButton* kindButton(MoRenderKind kind) const { return kindButtons[std::size_t(kind)]; }
    // The render the controls ask for, its output folder as typed (a start
    // adds the folders its boxes ask for).
    MoRenderRequest request() const;

    // Form resource fields (the number boxes are the program's own once made).
    TStyleBook* StyleBook1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TEdit* outFilepath = nullptr;
    TButton* BtnFind = nullptr;
    TEdit* BaseFilename = nullptr;
    TNumberBox* startNumber = nullptr;
    TCheckBox* CheckAddAnimeNameFolder = nullptr;
    TCheckBox* CheckAddTimeStampFolder = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TNumberBox* startFrame = nullptr;
    TNumberBox* endFrame = nullptr;
    TNumberBox* outInterval = nullptr;
    TCheckBox* ChkAddAlpha = nullptr;
    TGroupBox* GroupBox4 = nullptr;
    // The output kinds' radio buttons (rbOutPngs ... rbOutAPNG), by kind.
    std::vector<TRadioButton*> kindButtons = std::vector<TRadioButton*>(MoRenderKinds().size());
    TRectangle* renderBackground = nullptr;
    TLabel* Label_loopcount = nullptr;
    TNumberBox* NumberBox_loopcount = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TNumberBox* NumberBox1 = nullptr;
    TNumberBox* NumberBox2 = nullptr;
    TNumberBox* NumberBox3 = nullptr;
    TNumberBox* NumberBox4 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TGroupBox* CanvasSizeGroupBox = nullptr;
    TNumberBox* CanvasSizeNumberBox[4] = {};
    TButton* BtnCancel = nullptr;
    TButton* BtnOK = nullptr;
    TButton* HelpButton = nullptr;
    TButton* BtnApplyToDefault = nullptr;
    TButton* BtnRestoreFromDefault = nullptr;
    TButton* BtnStop = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TLabel* progressLabel = nullptr;
    TTimer* Timer1 = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void BtnOKClick(TObject* sender);
    void BtnStopClick(TObject* sender);
    void BtnFindClick(TObject* sender);
    void BtnApplyToDefaultClick(TObject* sender);
    void BtnRestoreFromDefaultClick(TObject* sender);
    void HelpButtonClick(TObject* sender);
    void Timer1Timer(TObject* sender);
    void outFilepathChange(TObject* sender);
    void CheckAddAnimeNameFolderChange(TObject* sender);
    void CheckAddTimeStampFolderChange(TObject* sender);
    void ChkAddAlphaChange(TObject* sender);
    void renderBackgroundClick(TObject* sender);
    // rbOutPngsChange ... rbOutAPNGChange: a kind checked goes into the
    // working settings, with the alpha and loop count boxes it offers.
    void kindButtonChange(TObject* sender);
    void RadioButton1Change(TObject* sender);
    void RadioButton2Change(TObject* sender);
    void NumberBox1Change(TObject* sender);
    void NumberBox2Change(TObject* sender);
    void NumberBox3Change(TObject* sender);
    void NumberBox4Change(TObject* sender);
    void NumberBox1ChangeTracking(TObject* sender);
    void NumberBox2ChangeTracking(TObject* sender);
    void NumberBox3ChangeTracking(TObject* sender);
    void NumberBox4ChangeTracking(TObject* sender);
    void CanvasSize0NumberBoxChange(TObject* sender);
    void CanvasSize1NumberBoxChange(TObject* sender);
    void CanvasSize2NumberBoxChange(TObject* sender);
    void CanvasSize3NumberBoxChange(TObject* sender);
    void CanvasSize0NumberBoxChangeTracking(TObject* sender);
    void CanvasSize1NumberBoxChangeTracking(TObject* sender);
    void CanvasSize2NumberBoxChangeTracking(TObject* sender);
    void CanvasSize3NumberBoxChangeTracking(TObject* sender);
    void NumberBoxExit(TObject* sender);

private:
    // A box's value truncated toward zero, as the dialog reads its numbers.
    static int truncated(const TNumberBox* box);
    void enableUIs(bool enable);
    // The kind of the output radio button checked; the PNG sequence when none is.
    MoRenderKind chosenKind() const;
    // The controls of what these settings keep, the request made for them
    // giving the folder, kind, colour, alpha, expansions and pixels; the
    // frames and names stay as they are.
    void restoreSettings_(const MoRenderingSettings& settings, const MoRenderRequest& request);
    // The request's frames, step, first file number, loop count and base
    // name, the frame boxes bounded by the animation's frames.
    void showFramesAndNames(const MoRenderRequest& request, const MoAnime& anime);
    // The reference size and its ratios, of the canvas and the remembered
    // expansions.
    void measureReference();
    void aspectreCalc();
    void updatePixelFromRatio();
    void updateRatioFromPixel();
    void canvasSizeChange(int side);
    // The typed text of a box taken into its value, then its change handler.
    void commitTyped(TNumberBox* box, void (TRenderingSettingFrm::*change)(TObject*));
    // The remembered sizes from the boxes, copied into the working settings.
    void takeSizesFromBoxes();
    // The checks of a start in order; true with the request's output folder
    // made (the typed one and the folders asked for), else false.
    bool prepareOutput(MoRenderRequest& request);
    // The job of the request for the animation, queued.
    void startJob(const MoRenderRequest& request, const MoAnime& anime);
    void jobEnded();
    static bool openOutputFolderProc(const UnicodeString& folder);

    MoRenderingSettings working_;
    Remembered remembered_;
    UnicodeString lastOutputFolder_;
    MoProject* project_ = nullptr;
    std::int32_t jobId_ = -1;
    std::shared_ptr<MoRenderOutcome> outcome_;
    float referenceWidth_ = 0, referenceHeight_ = 0;
    float heightPerWidth_ = 1, widthPerHeight_ = 1;
    bool guard_ = false;
    bool stopRequested_ = false;
    MoRenderRequest started_;   // of the last start
    MoInstancePointer<TRenderingSettingFrm> instance_;
};

// The dialog from its construction to its destruction, else null.
extern TRenderingSettingFrm* RenderingSettingFrm;
