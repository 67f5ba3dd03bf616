/*
 * Fills the render dialog's controls from the rendering settings, keeps its output size boxes
 * consistent with each other, and reads the controls back into a render request. Open copies the
 * project's settings into working_, FormShow derives a request from them and shows it, and most
 * edits then go straight into working_. Pixel and percent sizes are tied through a reference size,
 * the canvas plus its expansions, which has to be measured before either is converted. guard_ is
 * shared by the size handlers, so that a box set by code does not start another round of
 * conversion.
 */
#include "app/dialogs/TRenderingSettingFrm.h"

#include "app/colorpicker/MoPickColor.h"
#include "app/editing/MoController.h"
#include "app/export/MoPreviewExporter.h"
#include "app/export/MoRenderRequest.h"
#include "app/gl/MoGLTask.h"
#include "app/model/MoAnime.h"
#include "app/project/MoProject.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/Timer.h"

#include <cmath>

MO_DEFINE_CLASS(TRenderingSettingFrm, MoDialog)

TRenderingSettingFrm* RenderingSettingFrm = nullptr;

namespace {

// Packs to 0xAARRGGBB: red 255, green 128, blue 0, alpha 255 gives 0xFFFF8000. Each byte is
// widened before its shift, because an unsigned char promotes to int and 255 << 24 does not fit a
// signed 32-bit int.
TAlphaColor colorOf(const MoRgba<unsigned char>& c) {
    return TAlphaColor(c.a) << 24 | TAlphaColor(c.r) << 16 | TAlphaColor(c.g) << 8 | TAlphaColor(c.b);
}

// The inverse of colorOf. The constructor takes red, green, blue, alpha, so alpha, the top byte,
// comes last here.
MoRgba<unsigned char> bytesOf(TAlphaColor c) {
    return MoRgba<unsigned char>((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
}

}  // namespace

// The cast drops the fraction without rounding: 2.9 gives 2 and -2.9 gives -2.
int TRenderingSettingFrm::truncated(const TNumberBox* box) { return static_cast<int>(box->Value()); }

// Fields and handlers are registered under their names first, then LoadResource reads the form
// that refers to them. A control or event added to the form needs its binding above that call,
// under exactly the same name.
TRenderingSettingFrm::TRenderingSettingFrm(TComponent* owner) : MoDialog(owner, EndKeys::dialog) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"GroupBox1", GroupBox1);
    BindField(u"outFilepath", outFilepath);
    BindField(u"BtnFind", BtnFind);
    BindField(u"BaseFilename", BaseFilename);
    BindField(u"startNumber", startNumber);
    BindField(u"CheckAddAnimeNameFolder", CheckAddAnimeNameFolder);
    BindField(u"CheckAddTimeStampFolder", CheckAddTimeStampFolder);
    BindField(u"GroupBox2", GroupBox2);
    BindField(u"startFrame", startFrame);
    BindField(u"endFrame", endFrame);
    BindField(u"outInterval", outInterval);
    BindField(u"ChkAddAlpha", ChkAddAlpha);
    BindField(u"GroupBox4", GroupBox4);
    // The output kinds come from the table, so a new row needs a radio button and a change event
    // named after it, as rbOutPngs goes with rbOutPngsChange. All the buttons share one handler,
    // which tells them apart by sender. The kind's number is the index into kindButtons, which has
    // one slot per row, so the numbers must stay below the row count.
    for (const MoRenderKindRow& kind : MoRenderKinds()) {
        BindField(kind.button, kindButtons[std::size_t(kind.kind)]);
        BindHandler(UnicodeString(kind.button) + u"Change", &TRenderingSettingFrm::kindButtonChange);
    }
    BindField(u"renderBackground", renderBackground);
    BindField(u"Label_loopcount", Label_loopcount);
    BindField(u"NumberBox_loopcount", NumberBox_loopcount);
    BindField(u"GroupBox3", GroupBox3);
    BindField(u"RadioButton1", RadioButton1);
    BindField(u"RadioButton2", RadioButton2);
    BindField(u"NumberBox1", NumberBox1);
    BindField(u"NumberBox2", NumberBox2);
    BindField(u"NumberBox3", NumberBox3);
    BindField(u"NumberBox4", NumberBox4);
    BindField(u"CheckBox1", CheckBox1);
    BindField(u"CanvasSizeGroupBox", CanvasSizeGroupBox);
    BindField(u"CanvasSize0NumberBox", CanvasSizeNumberBox[0]);
    BindField(u"CanvasSize1NumberBox", CanvasSizeNumberBox[1]);
    BindField(u"CanvasSize2NumberBox", CanvasSizeNumberBox[2]);
    BindField(u"CanvasSize3NumberBox", CanvasSizeNumberBox[3]);
    BindField(u"BtnCancel", BtnCancel);
    BindField(u"BtnOK", BtnOK);
    BindField(u"HelpButton", HelpButton);
    BindField(u"BtnApplyToDefault", BtnApplyToDefault);
    BindField(u"BtnRestoreFromDefault", BtnRestoreFromDefault);
    BindField(u"BtnStop", BtnStop);
    BindField(u"ProgressBar1", ProgressBar1);
    BindField(u"progressLabel", progressLabel);
    BindField(u"Timer1", Timer1);
    BindHandler(u"FormShow", &TRenderingSettingFrm::FormShow);
    BindHandler(u"FormClose", &TRenderingSettingFrm::FormClose);
    BindHandler(u"FormKeyDown", &TRenderingSettingFrm::FormKeyDown);
    BindHandler(u"BtnOKClick", &TRenderingSettingFrm::BtnOKClick);
    BindHandler(u"BtnStopClick", &TRenderingSettingFrm::BtnStopClick);
    BindHandler(u"BtnFindClick", &TRenderingSettingFrm::BtnFindClick);
    BindHandler(u"BtnApplyToDefaultClick", &TRenderingSettingFrm::BtnApplyToDefaultClick);
    BindHandler(u"BtnRestoreFromDefaultClick", &TRenderingSettingFrm::BtnRestoreFromDefaultClick);
    BindHandler(u"HelpButtonClick", &TRenderingSettingFrm::HelpButtonClick);
    BindHandler(u"Timer1Timer", &TRenderingSettingFrm::Timer1Timer);
    BindHandler(u"outFilepathChange", &TRenderingSettingFrm::outFilepathChange);
    BindHandler(u"CheckAddAnimeNameFolderChange", &TRenderingSettingFrm::CheckAddAnimeNameFolderChange);
    BindHandler(u"CheckAddTimeStampFolderChange", &TRenderingSettingFrm::CheckAddTimeStampFolderChange);
    BindHandler(u"ChkAddAlphaChange", &TRenderingSettingFrm::ChkAddAlphaChange);
    BindHandler(u"renderBackgroundClick", &TRenderingSettingFrm::renderBackgroundClick);
    BindHandler(u"RadioButton1Change", &TRenderingSettingFrm::RadioButton1Change);
    BindHandler(u"RadioButton2Change", &TRenderingSettingFrm::RadioButton2Change);
    BindHandler(u"NumberBox1Change", &TRenderingSettingFrm::NumberBox1Change);
    BindHandler(u"NumberBox2Change", &TRenderingSettingFrm::NumberBox2Change);
    BindHandler(u"NumberBox3Change", &TRenderingSettingFrm::NumberBox3Change);
    BindHandler(u"NumberBox4Change", &TRenderingSettingFrm::NumberBox4Change);
    BindHandler(u"NumberBox1ChangeTracking", &TRenderingSettingFrm::NumberBox1ChangeTracking);
    BindHandler(u"NumberBox2ChangeTracking", &TRenderingSettingFrm::NumberBox2ChangeTracking);
    BindHandler(u"NumberBox3ChangeTracking", &TRenderingSettingFrm::NumberBox3ChangeTracking);
    BindHandler(u"NumberBox4ChangeTracking", &TRenderingSettingFrm::NumberBox4ChangeTracking);
    BindHandler(u"CanvasSize0NumberBoxChange", &TRenderingSettingFrm::CanvasSize0NumberBoxChange);
    BindHandler(u"CanvasSize1NumberBoxChange", &TRenderingSettingFrm::CanvasSize1NumberBoxChange);
    BindHandler(u"CanvasSize2NumberBoxChange", &TRenderingSettingFrm::CanvasSize2NumberBoxChange);
    BindHandler(u"CanvasSize3NumberBoxChange", &TRenderingSettingFrm::CanvasSize3NumberBoxChange);
    BindHandler(u"CanvasSize0NumberBoxChangeTracking", &TRenderingSettingFrm::CanvasSize0NumberBoxChangeTracking);
    BindHandler(u"CanvasSize1NumberBoxChangeTracking", &TRenderingSettingFrm::CanvasSize1NumberBoxChangeTracking);
    BindHandler(u"CanvasSize2NumberBoxChangeTracking", &TRenderingSettingFrm::CanvasSize2NumberBoxChangeTracking);
    BindHandler(u"CanvasSize3NumberBoxChangeTracking", &TRenderingSettingFrm::CanvasSize3NumberBoxChangeTracking);
    BindHandler(u"NumberBoxExit", &TRenderingSettingFrm::NumberBoxExit);
    LoadResource(u"Renderingsetting");
    MoLocalizeTexts(this, UnicodeString());
    // The list holds the addresses of the fields, so that each field ends up pointing at its
    // replacement box. This has to follow LoadResource, which supplies the boxes to replace, and a
    // box pointer copied before this loop must not be used after it.
    for (TNumberBox** box : {&outInterval, &endFrame, &startFrame, &startNumber, &NumberBox1, &NumberBox2,
                             &NumberBox3, &NumberBox4, &NumberBox_loopcount, &CanvasSizeNumberBox[0],
                             &CanvasSizeNumberBox[1], &CanvasSizeNumberBox[2], &CanvasSizeNumberBox[3]}) {
        *box = MoReplaceTNumberBoxToMoNumberBox(*box, true, nullptr, 0);
    }
    MoArrangeDialogButtons(BtnOK, BtnCancel, HelpButton);
    instance_.Point(RenderingSettingFrm, this);
}

// Can be asked at any time: no job yet (-1) and no runner both answer false. It turns false as
// soon as the runner has dropped the job, while jobId_ keeps its number until jobEnded clears it.
bool TRenderingSettingFrm::isRendering() const {
    return jobId_ >= 0 && MoGLTaskRunner::myInst && MoGLTaskRunner::myInst->isLive(jobId_);
}

void TRenderingSettingFrm::Open() {
    project_ = gController.getProject();
    // Each opening starts again from the project's settings, so edits of an earlier opening that
    // were not followed by a start are dropped. Without a project working_ stays as it was.
    if (project_) working_ = project_->projectSettings().renderingSettings;
    renderBackground->Fill()->SetColor(colorOf(working_.bgColor));
    if (!MoPreviewExporter::playerAnime()) return;
    NumberBox_loopcount->SetEnabled(false);
    // A job still running from an earlier opening (the dialog was closed
    // while it ran) is shown running: a new start would lose the old one.
    const bool rendering = isRendering();
    BtnStop->SetEnabled(rendering);
    guard_ = false;
    // With no live job the traces of the last one are cleared. With a live one jobId_ and outcome_
    // must stay, since the timer reads the progress through them.
    if (!rendering) {
        stopRequested_ = false;
        jobId_ = -1;
        outcome_.reset();
    }
    MoCenterFormOnScreen(this);
    // Done before the modal call, which holds this method until the dialog closes. It also sets
    // the progress back to 0/0; for a job still running the next timer tick fills it in again.
    enableUIs(!rendering);
    MoShowModal(this);
}

void TRenderingSettingFrm::FormShow(TObject* sender) {
    if (!project_) return;
    if (MoAnime* anime = MoPreviewExporter::playerAnime()) {
        const MoRenderRequest opening = MoRenderRequestFor(working_, *anime, chosenKind());
        restoreSettings_(working_, opening);
        showFramesAndNames(opening, *anime);
        MoDialog::FormShow(sender);
    }
    // Restoring the settings fires handlers that enable size, alpha and loop count boxes again, so
    // for a running job everything has to be disabled once more, after them.
    if (isRendering()) enableUIs(false);
}

// Reads the controls and not working_, because frames, names and pixel sizes are not kept there by
// the handlers. Fractions are cut off by truncated.
MoRenderRequest TRenderingSettingFrm::request() const {
    MoRenderRequest request;
    request.kind = chosenKind();
    request.outputFolder = outFilepath->Text();
    request.baseName = BaseFilename->Text();
    request.startFrame = truncated(startFrame);
    request.endFrame = truncated(endFrame);
    request.frameStep = truncated(outInterval);
    request.startFileNumber = truncated(startNumber);
    request.alpha = ChkAddAlpha->IsChecked();
    request.background.fromARGB(renderBackground->Fill()->Color());
    // The pixel boxes are read in percent mode too: the percent handlers keep them up to date, so
    // the request needs no mode of its own.
    request.width = truncated(NumberBox1);
    request.height = truncated(NumberBox2);
    for (int side = 0; side < 4; ++side) request.expansion[side] = truncated(CanvasSizeNumberBox[side]);
    request.loopCount = truncated(NumberBox_loopcount);
    return request;
}

void TRenderingSettingFrm::restoreSettings_(const MoRenderingSettings& s, const MoRenderRequest& r) {
    outFilepath->SetText(r.outputFolder);
    // A request without a folder falls back to the project's export directory; without a project
    // the box stays empty.
    if (outFilepath->Text().IsEmpty() && project_)
        outFilepath->SetText(project_->getBaseDirectory(MoBaseDirType::exportDir));
    // The kind goes before the alpha box: checking a kind that keeps no alpha makes
    // kindButtonChange clear and disable that box, which would undo a value set earlier.
    kindButton(r.kind)->SetIsChecked(true);
    // The colour shown is the colour rendered, and the one kept with it.
    renderBackground->Fill()->SetColor(colorOf(r.background));
    renderBackground->Repaint();
    working_.bgColor = r.background;
    CheckAddAnimeNameFolder->SetIsChecked(s.addAnimeName);
    CheckAddTimeStampFolder->SetIsChecked(s.addTimeStamp);
    ChkAddAlpha->SetIsChecked(r.alpha);
    // Called directly, so that the opacity of the colour field and the working setting match the
    // box even if setting the check did not change it.
    ChkAddAlphaChange(ChkAddAlpha);
    remembered_.widthPercent = s.imageSizeRatioW;
    remembered_.heightPercent = s.imageSizeRatioH;
    remembered_.keepAspect = s.imageSizeRatioFix;
    remembered_.sizeAsPixel = s.imageSizeIsPixcel;
    // The percents as they were kept and the request's pixels: the aspect
    // box (still as before) and the sizes' handlers must not change them.
    guard_ = true;
    for (int side = 0; side < 4; ++side) {
        CanvasSizeNumberBox[side]->SetValue(r.expansion[side]);
        // Read back from the box, so that what is remembered is the value the box accepted.
        // measureReference below works from these numbers, so all four must be in place before it
        // runs.
        remembered_.expansion[side] = truncated(CanvasSizeNumberBox[side]);
    }
    measureReference();
    NumberBox3->SetValue(remembered_.widthPercent);
    NumberBox4->SetValue(remembered_.heightPercent);
    CheckBox1->SetIsChecked(remembered_.keepAspect);
    NumberBox1->SetValue(r.width);
    NumberBox2->SetValue(r.height);
    guard_ = false;
    // Set outside the guard because the radio handlers do not look at it: they have to run here,
    // to enable the pair of size boxes that belongs to the mode.
    RadioButton1->SetIsChecked(remembered_.sizeAsPixel);
    RadioButton2->SetIsChecked(!remembered_.sizeAsPixel);
}

void TRenderingSettingFrm::showFramesAndNames(const MoRenderRequest& r, const MoAnime& anime) {
    // Frames count from 0, so 120 frames end at 119; an empty animation gives 0 and not -1. The
    // maximums are set before the values, or a limit left from a shorter animation would cut the
    // new frame numbers down.
    const int last = std::max(anime.settings.frameCount - 1, 0);
    endFrame->SetMax(last);
    startFrame->SetMax(last);
    endFrame->SetValue(r.endFrame);
    startFrame->SetValue(r.startFrame);
    outInterval->SetValue(r.frameStep);
    startNumber->SetValue(r.startFileNumber);
    NumberBox_loopcount->SetValue(r.loopCount);
    BaseFilename->SetText(r.baseName);
}

// ---- Output size ----

void TRenderingSettingFrm::measureReference() {
    // Up and down add to the height, left and right to the width: a 1000 x 600 canvas with 50 up
    // and 50 down measures 1000 x 700, with a height per width of 0.7. A side of zero gives the
    // ratio 1 in place of a division by zero. Without an animation the last measurements stay.
    MoAnime* anime = MoPreviewExporter::playerAnime();
    if (!anime) return;
    const int* e = remembered_.expansion;
    referenceWidth_ = static_cast<float>(anime->settings.canvasSize.x + e[2] + e[3]);
    referenceHeight_ = static_cast<float>(anime->settings.canvasSize.y + e[0] + e[1]);
    heightPerWidth_ = referenceWidth_ != 0 ? referenceHeight_ / referenceWidth_ : 1;
    widthPerHeight_ = referenceHeight_ != 0 ? referenceWidth_ / referenceHeight_ : 1;
}

// Measures first, then converts: the percents stay as they are and the pixels follow the new
// reference size.
void TRenderingSettingFrm::aspectreCalc() {
    if (!MoPreviewExporter::playerAnime()) return;
    measureReference();
    updatePixelFromRatio();
}

// Each percent applies to its own reference side. The result is raised to the box's minimum, so a
// tiny percent cannot ask for less than the box allows.
void TRenderingSettingFrm::updatePixelFromRatio() {
    const double width = MoRenderOutputPixels(NumberBox3->Value(), referenceWidth_);
    const double height = MoRenderOutputPixels(NumberBox4->Value(), referenceHeight_);
    NumberBox1->SetValue(std::max(width, NumberBox1->Min()));
    NumberBox2->SetValue(std::max(height, NumberBox2->Min()));
}

// The opposite direction, cut to whole percents: 1000 pixels of a 1920 reference show as 52. The
// pixel boxes are not recomputed from that, so the typed size survives the loss. Callers hold
// guard_, or the percent handlers would convert it back.
void TRenderingSettingFrm::updateRatioFromPixel() {
    const float width = static_cast<float>(NumberBox1->Value()) / referenceWidth_;
    const float height = static_cast<float>(NumberBox2->Value()) / referenceHeight_;
    NumberBox3->SetValue(std::max(std::trunc(100.0 * width), NumberBox3->Min()));
    NumberBox4->SetValue(std::max(std::trunc(100.0 * height), NumberBox4->Min()));
}

// The edited width leads: with the aspect box checked the height is derived from it, then both
// percents are taken from the two pixel boxes.
void TRenderingSettingFrm::NumberBox1Change(TObject*) {
    if (guard_) return;
    guard_ = true;
    if (CheckBox1->IsChecked()) {
        NumberBox2->SetValue(std::trunc(NumberBox1->Value() * heightPerWidth_));
        // The ratio is a rounded float, so the truncated product can fall one short: for 1000 x
        // 700 the ratio is stored slightly below 0.7 and 1000 gives 699. At the full reference
        // width the exact reference height is therefore set.
        if (std::trunc(NumberBox1->Value()) == referenceWidth_) NumberBox2->SetValue(referenceHeight_);
    }
    updateRatioFromPixel();
    guard_ = false;
}

// The same with the height leading, using the inverse ratio and the same correction at the full
// reference height.
void TRenderingSettingFrm::NumberBox2Change(TObject*) {
    if (guard_) return;
    guard_ = true;
    if (CheckBox1->IsChecked()) {
        NumberBox1->SetValue(std::trunc(NumberBox2->Value() * widthPerHeight_));
        if (std::trunc(NumberBox2->Value()) == referenceHeight_) NumberBox1->SetValue(referenceWidth_);
    }
    updateRatioFromPixel();
    guard_ = false;
}

void TRenderingSettingFrm::NumberBox3Change(TObject*) {
    if (guard_) return;
    guard_ = true;
    // Percents are relative to the reference sides, so the same number in both boxes keeps the
    // aspect and no ratio is needed.
    if (CheckBox1->IsChecked()) NumberBox4->SetValue(NumberBox3->Value());
    updatePixelFromRatio();
    guard_ = false;
}

void TRenderingSettingFrm::NumberBox4Change(TObject*) {
    if (guard_) return;
    guard_ = true;
    if (CheckBox1->IsChecked()) NumberBox3->SetValue(NumberBox4->Value());
    updatePixelFromRatio();
    guard_ = false;
}

// An expansion changes the reference size, so the pixels are recomputed from the percents
// whichever size mode is chosen. With 50 more on the left a reference width of 1000 becomes 1050.
void TRenderingSettingFrm::canvasSizeChange(int side) {
    if (guard_) return;
    guard_ = true;
    remembered_.expansion[side] = truncated(CanvasSizeNumberBox[side]);
    aspectreCalc();
    guard_ = false;
}

// The index is the order of remembered_.expansion: up, down, left, right. measureReference relies
// on it.
void TRenderingSettingFrm::CanvasSize0NumberBoxChange(TObject*) { canvasSizeChange(0); }
void TRenderingSettingFrm::CanvasSize1NumberBoxChange(TObject*) { canvasSizeChange(1); }
void TRenderingSettingFrm::CanvasSize2NumberBoxChange(TObject*) { canvasSizeChange(2); }
void TRenderingSettingFrm::CanvasSize3NumberBoxChange(TObject*) { canvasSizeChange(3); }

// Makes the other boxes follow while the user types, by calling the change handler directly.
// Running that handler twice for one value is harmless, because it derives the other boxes from
// the edited one again.
void TRenderingSettingFrm::commitTyped(TNumberBox* box, void (TRenderingSettingFrm::*change)(TObject*)) {
    // A box emptied for retyping is left alone; a value forced in here would get in the user's
    // way. NumberBoxExit takes the text in when the box is left.
    if (box->Text().IsEmpty()) return;
    TNumberBoxValueToText(box, 2);
    (this->*change)(box);
}

void TRenderingSettingFrm::NumberBox1ChangeTracking(TObject*) {
    commitTyped(NumberBox1, &TRenderingSettingFrm::NumberBox1Change);
}
void TRenderingSettingFrm::NumberBox2ChangeTracking(TObject*) {
    commitTyped(NumberBox2, &TRenderingSettingFrm::NumberBox2Change);
}
void TRenderingSettingFrm::NumberBox3ChangeTracking(TObject*) {
    commitTyped(NumberBox3, &TRenderingSettingFrm::NumberBox3Change);
}
void TRenderingSettingFrm::NumberBox4ChangeTracking(TObject*) {
    commitTyped(NumberBox4, &TRenderingSettingFrm::NumberBox4Change);
}
void TRenderingSettingFrm::CanvasSize0NumberBoxChangeTracking(TObject*) {
    commitTyped(CanvasSizeNumberBox[0], &TRenderingSettingFrm::CanvasSize0NumberBoxChange);
}
void TRenderingSettingFrm::CanvasSize1NumberBoxChangeTracking(TObject*) {
    commitTyped(CanvasSizeNumberBox[1], &TRenderingSettingFrm::CanvasSize1NumberBoxChange);
}
void TRenderingSettingFrm::CanvasSize2NumberBoxChangeTracking(TObject*) {
    commitTyped(CanvasSizeNumberBox[2], &TRenderingSettingFrm::CanvasSize2NumberBoxChange);
}
void TRenderingSettingFrm::CanvasSize3NumberBoxChangeTracking(TObject*) {
    commitTyped(CanvasSizeNumberBox[3], &TRenderingSettingFrm::CanvasSize3NumberBoxChange);
}

void TRenderingSettingFrm::NumberBoxExit(TObject* sender) {
    if (auto* box = dynamic_cast<TNumberBox*>(sender)) TNumberBoxValueToText(box, 2);
}

// Enables the size pair that leads and disables the derived one. The second handler reads its own
// button the other way round, so once one of the two is checked both handlers give the same state,
// in either order.
void TRenderingSettingFrm::RadioButton1Change(TObject*) {
    const bool pixels = RadioButton1->IsChecked();
    NumberBox1->SetEnabled(pixels);
    NumberBox2->SetEnabled(pixels);
    NumberBox3->SetEnabled(!pixels);
    NumberBox4->SetEnabled(!pixels);
}

void TRenderingSettingFrm::RadioButton2Change(TObject*) {
    const bool ratio = RadioButton2->IsChecked();
    NumberBox1->SetEnabled(!ratio);
    NumberBox2->SetEnabled(!ratio);
    NumberBox3->SetEnabled(ratio);
    NumberBox4->SetEnabled(ratio);
}

// Percents and modes are read here because no handler stores them. The expansions come from
// remembered_, which canvasSizeChange keeps current. Pixel sizes are not stored as such, only the
// percents that belong to them.
void TRenderingSettingFrm::takeSizesFromBoxes() {
    remembered_.widthPercent = truncated(NumberBox3);
    remembered_.heightPercent = truncated(NumberBox4);
    remembered_.keepAspect = CheckBox1->IsChecked();
    remembered_.sizeAsPixel = RadioButton1->IsChecked();
    working_.imageSizeRatioW = remembered_.widthPercent;
    working_.imageSizeRatioH = remembered_.heightPercent;
    working_.imageSizeRatioFix = remembered_.keepAspect;
    working_.imageSizeIsPixcel = remembered_.sizeAsPixel;
    working_.imageSizeExpansion0 = remembered_.expansion[0];
    working_.imageSizeExpansion1 = remembered_.expansion[1];
    working_.imageSizeExpansion2 = remembered_.expansion[2];
    working_.imageSizeExpansion3 = remembered_.expansion[3];
}

// ---- Edits that go straight into the working settings ----

void TRenderingSettingFrm::kindButtonChange(TObject* sender) {
    for (const MoRenderKindRow& kind : MoRenderKinds()) {
        // The event also arrives for the button that loses its check; only the one now checked may
        // set the kind.
        if (kindButton(kind.kind) != sender || !kindButton(kind.kind)->IsChecked()) continue;
        working_.outputType = kind.name;
        // The check is removed before the box is disabled, and its change handler then brings the
        // colour field and the working setting into line.
        if (!kind.keepsAlpha) ChkAddAlpha->SetIsChecked(false);
        ChkAddAlpha->SetEnabled(kind.keepsAlpha);
        NumberBox_loopcount->SetEnabled(kind.playsLoopCount);
    }
}

MoRenderKind TRenderingSettingFrm::chosenKind() const {
    for (const MoRenderKindRow& kind : MoRenderKinds())
        if (kindButton(kind.kind)->IsChecked()) return kind.kind;
    return MoRenderKindDefault();
}

// Kept as typed: the animation name and time stamp folders are added only to the request of a
// start, so they do not pile up from one start to the next.
void TRenderingSettingFrm::outFilepathChange(TObject*) { working_.outputFolder = outFilepath->Text(); }

void TRenderingSettingFrm::CheckAddAnimeNameFolderChange(TObject*) {
    working_.addAnimeName = CheckAddAnimeNameFolder->IsChecked();
}

void TRenderingSettingFrm::CheckAddTimeStampFolderChange(TObject*) {
    working_.addTimeStamp = CheckAddTimeStampFolder->IsChecked();
}

void TRenderingSettingFrm::ChkAddAlphaChange(TObject*) {
    // With an alpha channel the background colour is shown faded, without one at full strength.
    renderBackground->SetOpacity(ChkAddAlpha->IsChecked() ? 0.25f : 1.0f);
    working_.addAlphaChanel = ChkAddAlpha->IsChecked();
}

void TRenderingSettingFrm::renderBackgroundClick(TObject*) {
    // Choosing a background colour implies an opaque picture, so alpha output is switched off,
    // even if the colour then stays the same.
    ChkAddAlpha->SetIsChecked(false);
    MoRgba<unsigned char> color = bytesOf(renderBackground->Fill()->Color());
    color.a = 255;
    MoPickColor(color, false);
    // Forced to opaque again after the picker, so that neither the field nor the setting can hold
    // a translucent background.
    color.a = 255;
    renderBackground->Fill()->SetColor(colorOf(color));
    renderBackground->Repaint();
    working_.bgColor = color;
}

void TRenderingSettingFrm::enableUIs(bool e) {
    for (TControl* control :
         std::initializer_list<TControl*>{BtnCancel, BtnOK, BtnApplyToDefault, BtnRestoreFromDefault, BtnFind,
                                          outFilepath, BaseFilename, outInterval, endFrame, startFrame, startNumber,
                                          NumberBox1, NumberBox2, NumberBox3, NumberBox4, CanvasSizeNumberBox[0],
                                          CanvasSizeNumberBox[1], CanvasSizeNumberBox[2], CanvasSizeNumberBox[3],
                                          CheckBox1, RadioButton1, RadioButton2, CheckAddAnimeNameFolder,
                                          CheckAddTimeStampFolder, renderBackground})
        control->SetEnabled(e);
    for (TRadioButton* button : kindButtons) button->SetEnabled(e);
    // Stop is the one control that works the other way round: enabled just while the rest is
    // disabled.
    BtnStop->SetEnabled(!e);
    const MoRenderKindRow& chosen = MoRenderKindOf(chosenKind());
    // These two depend on the kind as well, so enabling the dialog must not open a box that the
    // chosen kind does not offer.
    ChkAddAlpha->SetEnabled(chosen.keepsAlpha && e);
    NumberBox_loopcount->SetEnabled(chosen.playsLoopCount && e);
    // The loop above enabled all four size boxes; the pair not chosen is disabled again.
    if (e) {
        const bool pixels = RadioButton1->IsChecked();
        NumberBox1->SetEnabled(pixels);
        NumberBox2->SetEnabled(pixels);
        NumberBox3->SetEnabled(!pixels);
        NumberBox4->SetEnabled(!pixels);
    }
    ProgressBar1->SetValue(0);
    progressLabel->SetText(u"0/0");
}
