/*
 * Drives the modal sprite sheet dialog: it binds the form's controls, fills them from the
 * animation in the player and shows the sheet in a view that can be zoomed and dragged. FormShow
 * sets captions, choices, frame limits and output names each time the form appears. The track bar
 * holds the zoom and panOffset_ the drag; both feed placeSheetView, which works out where the
 * sheet goes. The wheel and the mouse handlers of the two view controls come down to the same few
 * methods.
 */
#include "app/dialogs/TTexturePackForm.h"

#include "app/editing/MoController.h"
#include "app/export/MoPackedTextureBuilder.h"
#include "app/export/MoPreviewExporter.h"
#include "app/export/SpriteSheetFrameHook.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoHelp.h"
#include "app/foundation/MoStringTable.h"
#include "app/gl/MoGLTask.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/widgets/MoNumberBox.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cmath>
#include <memory>

MO_DEFINE_CLASS(TTexturePackForm, MoDialog)

UnicodeString TTexturePackForm::lastSheetOutputFolder;

// Each opening builds a new form, owned by the unique_ptr alone since it is given no owner, and
// destroys it when the modal run ends. What is to last until the next opening has to be static,
// like lastSheetOutputFolder.
void MoOpenSpriteSheetDialog(TCommonCustomForm* parent) {
    auto form = std::make_unique<TTexturePackForm>(nullptr);
    MoSetModalDialogParent(form.get(), parent);
    MoCenterFormOnScreen(form.get());
    MoShowModal(form.get());
}

// Drops the fraction towards zero: 2.9 gives 2.
int TTexturePackForm::truncated(const TNumberBox* box) { return static_cast<int>(box->Value()); }

TTexturePackForm::TTexturePackForm(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"General", General);
    BindField(u"RenderTab", RenderTab);
    BindField(u"Option", Option);
    BindField(u"GroupBox1", GroupBox1);
    BindField(u"GroupBox2", GroupBox2);
    // The addresses of the label fields, so that the loop can bind them by number: index 0 binds
    // Label1, index 13 Label14. A label added here needs the loop's count raised as well.
    TLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7,
                         &Label8, &Label9, &Label10, &Label11, &Label12, &Label13, &Label14};
    for (int i = 0; i < 14; ++i) BindField(u"Label" + IntToStr(i + 1), *labels[i]);
    BindField(u"_TextureWidth", _TextureWidth);
    BindField(u"_TextureHeight", _TextureHeight);
    BindField(u"OutputFormat", OutputFormat);
    BindField(u"RenderScale", RenderScale);
    BindField(u"PopupBox1", PopupBox1);
    BindField(u"NumStartFrame", NumStartFrame);
    BindField(u"NumEndFrame", NumEndFrame);
    BindField(u"NumFrameStep", NumFrameStep);
    BindField(u"NumBorder", NumBorder);
    BindField(u"NumInner", NumInner);
    BindField(u"NumShape", NumShape);
    BindField(u"chkAlphaClipping", chkAlphaClipping);
    BindField(u"chkDrawOutline", chkDrawOutline);
    BindField(u"outFilename", outFilename);
    BindField(u"outFilepath", outFilepath);
    BindField(u"Button1", Button1);
    BindField(u"BtnApply", BtnApply);
    BindField(u"Button2", Button2);
    BindField(u"Button3", Button3);
    BindField(u"HelpButton", HelpButton);
    BindField(u"TrackBar1", TrackBar1);
    BindField(u"previewScalePerText", previewScalePerText);
    BindField(u"ImageView", ImageView);
    BindField(u"Rectangle2", Rectangle2);
    BindField(u"ImageArea", ImageArea);
    BindField(u"Image1", Image1);
    BindField(u"ScrollBox1", ScrollBox1);
    BindField(u"Timer1", Timer1);
    BindHandler(u"FormShow", &TTexturePackForm::FormShow);
    BindHandler(u"FormClose", &TTexturePackForm::FormClose);
    BindHandler(u"FormDestroy", &TTexturePackForm::FormDestroy);
    BindHandler(u"FormKeyDown", &TTexturePackForm::FormKeyDown);
    BindHandler(u"BtnApplyClick", &TTexturePackForm::BtnApplyClick);
    BindHandler(u"Button3Click", &TTexturePackForm::Button3Click);
    BindHandler(u"Button1Click", &TTexturePackForm::Button1Click);
    BindHandler(u"HelpButtonClick", &TTexturePackForm::HelpButtonClick);
    BindHandler(u"Timer1Timer", &TTexturePackForm::Timer1Timer);
    BindHandler(u"TrackBar1Change", &TTexturePackForm::TrackBar1Change);
    BindHandler(u"ImageAreaMouseDown", &TTexturePackForm::ImageAreaMouseDown);
    BindHandler(u"ImageAreaMouseMove", &TTexturePackForm::ImageAreaMouseMove);
    BindHandler(u"ImageAreaMouseUp", &TTexturePackForm::ImageAreaMouseUp);
    BindHandler(u"Rectangle2MouseDown", &TTexturePackForm::Rectangle2MouseDown);
    BindHandler(u"Rectangle2MouseMove", &TTexturePackForm::Rectangle2MouseMove);
    BindHandler(u"Rectangle2MouseUp", &TTexturePackForm::Rectangle2MouseUp);
    BindHandler(u"Rectangle2MouseWheel", &TTexturePackForm::Rectangle2MouseWheel);
    BindHandler(u"_TextureWidthChange", &TTexturePackForm::_TextureWidthChange);
    BindHandler(u"_TextureHeightChange", &TTexturePackForm::_TextureHeightChange);
    BindHandler(u"OutputFormatChange", &TTexturePackForm::OutputFormatChange);
    BindHandler(u"RenderScaleChange", &TTexturePackForm::RenderScaleChange);
    BindHandler(u"NumStartFrameChange", &TTexturePackForm::NumStartFrameChange);
    BindHandler(u"NumEndFrameChange", &TTexturePackForm::NumEndFrameChange);
    BindHandler(u"NumFrameStepChange", &TTexturePackForm::NumFrameStepChange);
    BindHandler(u"PopupBox1Change", &TTexturePackForm::PopupBox1Change);
    BindHandler(u"chkAlphaClippingChange", &TTexturePackForm::chkAlphaClippingChange);
    BindHandler(u"chkDrawOutlineChange", &TTexturePackForm::chkDrawOutlineChange);
    BindHandler(u"NumBorderChange", &TTexturePackForm::NumBorderChange);
    BindHandler(u"NumInnerChange", &TTexturePackForm::NumInnerChange);
    BindHandler(u"NumShapeChange", &TTexturePackForm::NumShapeChange);
    BindHandler(u"ImageAreaMouseWheel", &TTexturePackForm::ImageAreaMouseWheel);
    BindHandler(u"Image1MouseLeave", &TTexturePackForm::Image1MouseLeave);
    BindHandler(u"Image1Paint", &TTexturePackForm::Image1Paint);
    LoadResource(u"Texturepacking");
    // Called by hand, as it is not among the bound handlers, and after LoadResource because it
    // works on the loaded controls.
    FormCreate();
}

// Run in the destructor's body, while the form's members still exist.
TTexturePackForm::~TTexturePackForm() { stopJob(); }

void TTexturePackForm::FormCreate() {
    TrackBar1->SetEnabled(false);
    MoArrangeDialogButtons(Button3, Button2, HelpButton);
    // The loop goes over the addresses of the fields so that each field ends up pointing at the
    // replacement box. A pointer to one of these boxes taken before this point must not be used
    // after it.
    for (TNumberBox** box : {&NumBorder, &NumInner, &NumShape, &NumStartFrame, &NumEndFrame, &NumFrameStep})
        *box = MoReplaceTNumberBoxToMoNumberBox(*box, true, nullptr, 1);
}

void TTexturePackForm::FormShow(TObject* sender) {
    panning = false;
    viewScale_ = TrackBar1->Value() * 0.01f;
    // Pairs each control with the id of its text. The ids are keys of the string table and must be
    // spelled as they are there.
    const struct {
        TTextControl* control;
        const char16_t* id;
    } captions[] = {
        {General, u"MakeSpriteExpandGeneral"},
        {RenderTab, u"MakeSpriteExpandRender"},
        {Option, u"MakeSpriteExpandOption"},
        {GroupBox1, u"MakeSpriteSheetTextureSize"},
        {Label1, u"MakeSpriteSheetTextureSizeWidth"},
        {Label2, u"MakeSpriteSheetTextureSizeHeight"},
        {Label7, u"MakeSpriteSheetOutputFormat"},
        {Label9, u"MakeSpriteSheetRenderScale"},
        {Label10, u"MakeSpriteSheetRenderStartF"},
        {Label11, u"MakeSpriteSheetRenderEndF"},
        {Label12, u"MakeSpriteSheetRenderFrameStep"},
        {Label3, u"MakeSpriteSheetAlgorithm"},
        {chkAlphaClipping, u"MakeSpriteSheetTrim"},
        {chkDrawOutline, u"MakeSpriteSheetDrawOutLine"},
        {GroupBox2, u"MakeSpriteSheetPadding"},
        {Label4, u"MakeSpriteSheetPaddingBorder"},
        {Label5, u"MakeSpriteSheetPaddingInnner"},
        {Label6, u"MakeSpriteSheetPaddingShape"},
        {Label14, u"MakeSpriteSheetFileout"},
        {Label8, u"MakeSpriteSheetFolder"},
        {Label13, u"MakeSpriteSheetPreviewScale"},
        {BtnApply, u"MakeSpriteSheetPreviewBtn"},
        {Button2, u"ButtonClose"},
        {Button3, u"ButtonOutput"},
        {HelpButton, u"ButtonHelp"},
    };
    for (const auto& caption : captions) caption.control->SetText(formatStringTableText(caption.id));
    SetCaption(formatStringTableText(u"MakeSpriteSheetTitle"));
    // May be null; the folder and file name below fall back on empty text in that case.
    project = gController.getProject();

    if (!MoAnimePlayer::exists()) return;
    MoAnime* anime = MoPreviewExporter::playerAnime();
    if (!anime) {
        // With no animation in the player there is nothing to output, so the output button is
        // switched off and the choices are not filled.
        Button3->SetEnabled(false);
        return;
    }
    // The lists are cleared before they are filled, here and below, so that showing the form again
    // does not double the entries. The rows follow kRenderScales in order, so a row's index is
    // also the index of its scale.
    RenderScale->Items()->Clear();
    for (float scale : kRenderScales) RenderScale->Items()->Add(UnicodeString(MoDecimalText(scale)));
    RenderScale->SetItemIndex(0);
    for (TPopupBox* size : {_TextureWidth, _TextureHeight}) {
        size->Items()->Clear();
        // Powers of two: i = 0 gives 1 << 5 = 32 and i = 7 gives 1 << 12 = 4096. Index 5, selected
        // below, is 1024.
        for (int i = 0; i < 8; ++i) size->Items()->Add(IntToStr(1 << (i + 5)));
        size->SetItemIndex(5);
    }
    // Frames count from 0, so an animation of 30 frames runs from 0 to 29, and the range starts
    // out as the whole of it.
    const int last = anime->settings.frameCount - 1;
    // The limits are set before the values, because a number box holds its value within its range
    // and an older, lower maximum would cut the end frame.
    for (TNumberBox* box : {NumStartFrame, NumEndFrame, NumFrameStep}) box->SetMax(last);
    // A step of 0 would never get past the start frame.
    NumFrameStep->SetMin(1);
    NumStartFrame->SetValue(0);
    NumEndFrame->SetValue(last);
    PopupBox1->Items()->Clear();
    PopupBox1->Items()->Add(u"MinMaxFill");
    PopupBox1->Items()->Add(u"BNF");
    PopupBox1->SetItemIndex(0);
    OutputFormat->Items()->Clear();
    OutputFormat->Items()->Add(u"Cocos2d-x");
    OutputFormat->Items()->Add(u"Corona SDK");
    OutputFormat->SetItemIndex(0);

    // The folder remembered from an earlier opening wins over the project's export directory.
    if (lastSheetOutputFolder.IsEmpty())
        outFilepath->SetText(project ? project->getBaseDirectory(MoBaseDirType::exportDir) : UnicodeString());
    else
        outFilepath->SetText(lastSheetOutputFolder);
    const UnicodeString projectName = project ? project->name : UnicodeString();
    const UnicodeString packName = anime->animePack ? anime->animePack->baseName() : UnicodeString();
    // For a project Game, a pack hero and an animation walk this gives sheet_Game_hero_walk. Parts
    // that are missing leave their underscores behind: with neither project nor pack it is
    // sheet___walk.
    outFilename->SetText(u"sheet_" + projectName + u"_" + packName + u"_" + anime->name);

    // The view is moved by dragging, so the scroll bars are not shown.
    ScrollBox1->SetShowScrollBars(false);
    previewScalePerText->SetText(IntToStr(static_cast<int>(TrackBar1->Value())));
    frameHook = nullptr;
    applyViewScale();
    MoDialog::FormShow(sender);
}

// ---- The preview ----

void TTexturePackForm::applyViewScale() {
    // The track bar counts in percent, so 150 gives 1.5. The size and the placement below both use
    // the scale and have to come after this.
    viewScale_ = TrackBar1->Value() * 0.01f;
    // The frame is drawn at the scale; its unscaled size stays the sheet's.
    ImageArea->SetSize(sheetViewWidth_ * viewScale_, sheetViewHeight_ * viewScale_);
    // The drag offset is kept when the zoom changes, and it is in view units, so it is not scaled
    // with the sheet.
    placeSheetView(panOffset_);
}

// Centres the scaled sheet in the view and shifts it by the offset. For a view of 801 by 600, a
// sheet of 1024 by 512 at scale 0.5 and an offset of (10, 0), the centre is (400, 300), ax is 256
// - 10 = 246 and ay is 128, so the corner lands at (154, 172). The casts keep the position on
// whole numbers.
void TTexturePackForm::placeSheetView(MoIntPoint offset) {
    const std::int32_t hw = static_cast<std::int32_t>(ImageView->Width()) / 2;
    const std::int32_t hh = static_cast<std::int32_t>(ImageView->Height()) / 2;
    const std::int32_t ax = static_cast<std::int32_t>(sheetViewWidth_ * 0.5f * viewScale_ - float(offset.x));
    const std::int32_t ay = static_cast<std::int32_t>(sheetViewHeight_ * 0.5f * viewScale_ - float(offset.y));
    ImageArea->Position()->SetPoint({float(hw - ax), float(hh - ay)});
    Invalidate();
}

void TTexturePackForm::TrackBar1Change(TObject*) {
    applyViewScale();
    previewScalePerText->SetText(IntToStr(static_cast<int>(TrackBar1->Value())));
    applyViewScale();
}

void TTexturePackForm::Rectangle2MouseWheel(TObject*, TShiftState, int wheelDelta, bool& handled) {
    const float step = wheelDelta >= 0 ? 10.0f : -10.0f;
    // Ten percent a notch, held within the track bar's own limits; from 5 below the maximum one
    // notch up stops at the maximum.
    TrackBar1->SetValue(std::clamp(TrackBar1->Value() + step, TrackBar1->Min(), TrackBar1->Max()));
    applyViewScale();
    // Marks the wheel as used up, so that it does not also scroll something around the view.
    handled = true;
}

namespace {

// The mouse in screen points, from an event's point of the control.
TPointF screenPoint(TControl* control, float x, float y) { return control->LocalToScreen(TPointF{x, y}); }

}  // namespace

// The mouse is captured so that the drag goes on when the pointer leaves the control. Positions
// are kept in screen points because the sheet moves under the mouse as it is dragged: its local
// coordinates shift along with it and would give false distances.
void TTexturePackForm::dragDown(TControl* control, float x, float y) {
    control->SetCursor(crHandPoint);
    control->Capture();
    panning = true;
    const TPointF p = screenPoint(control, x, y);
    lastMouseX = static_cast<std::int32_t>(p.X);
    lastMouseY = static_cast<std::int32_t>(p.Y);
}

void TTexturePackForm::dragMove(TControl* control, float x, float y) {
    // Moves also arrive with no button held; panning is true just between dragDown and dragUp.
    if (!panning) return;
    const TPointF p = screenPoint(control, x, y);
    // Adds whole units and drops the fraction. From a last position of 100 to 103.6 the offset
    // grows by 3 and 103 is stored; at 104.2 it grows by 1 more.
    panOffset_.x += static_cast<std::int32_t>(p.X - float(lastMouseX));
    panOffset_.y += static_cast<std::int32_t>(p.Y - float(lastMouseY));
    lastMouseX = static_cast<std::int32_t>(p.X);
    lastMouseY = static_cast<std::int32_t>(p.Y);
    placeSheetView(panOffset_);
}

// Undoes what dragDown set up, so it must be given the same control, or the capture would be
// released on the wrong one.
void TTexturePackForm::dragUp(TControl* control) {
    control->SetCursor(crDefault);
    control->ReleaseCapture();
    panning = false;
}

// The down, move and up handlers of the sheet all pass Image1, and those of the background all
// pass Rectangle2. Each set has to stay consistent, as the control named here takes the capture
// and is the one x and y are converted from.
void TTexturePackForm::ImageAreaMouseDown(TObject*, TMouseButton, TShiftState, float x, float y) {
    dragDown(Image1, x, y);
}
void TTexturePackForm::Rectangle2MouseDown(TObject*, TMouseButton, TShiftState, float x, float y) {
    dragDown(Rectangle2, x, y);
}
void TTexturePackForm::ImageAreaMouseMove(TObject*, TShiftState, float x, float y) { dragMove(Image1, x, y); }
void TTexturePackForm::Rectangle2MouseMove(TObject*, TShiftState, float x, float y) { dragMove(Rectangle2, x, y); }
void TTexturePackForm::ImageAreaMouseUp(TObject*, TMouseButton, TShiftState, float, float) { dragUp(Image1); }
void TTexturePackForm::Rectangle2MouseUp(TObject*, TMouseButton, TShiftState, float, float) { dragUp(Rectangle2); }

// ---- Keys, help, closing ----

void TTexturePackForm::HelpButtonClick(TObject*) { showHelpPage(u"SpriteSheetExporter"); }

void TTexturePackForm::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    // Unlike in the tag editor, no key is tied to accepting: the output is not started from here.
    MoCloseByEscapeWhileModal(this, key, keyChar);
}

void TTexturePackForm::FormDestroy(TObject*) {
    LeaveFormViews();
}
