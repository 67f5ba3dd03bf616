/*
 * Shows one animation's layout settings in a pane and turns the user's changes into edits. Rebuild
 * copies the settings of an MoAnime into the controls, and the handlers send new values to
 * gEditOperations instead of writing to the animation themselves. For the two reference images the
 * form keeps working copies, frontImage and backImage: fillImages refreshes them, a handler alters
 * one field, and the whole copy is sent. The three expanders are stacked by ExpanderResize, which
 * compares each one with a stored open flag to work out how much the docked pane should grow or
 * shrink.
 */
#include "app/views/layout/TLayoutInfoFloating.h"

#include "app/dialogs/MoValueListPopup.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoFileDialog.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoAnime.h"
#include "app/model/MoBgImage.h"
#include "app/project/MoProject.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoPaneChrome.h"
#include "app/shell/MoWindowUtil.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/views/layout/MoLayoutCore.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(TLayoutInfoFloating, TForm)

TLayoutInfoFloating* LayoutInfoFloating = nullptr;

namespace {

// Expander geometry: the header, and what an open group adds below it.
constexpr float kHeaderHeight = 31;
constexpr float kBaseContent = 158, kImageContent = 68;
// The content values change the height of the surrounding pane, while these heights are given to
// the expander itself when it opens.
constexpr float kBaseHeight = 185, kImageHeight = 96;
// These limits go with the input lengths set in FormCreate: five digits reach 99999 at most, but
// two digits can exceed 16, so the clamp on the IK field is needed at both ends.
constexpr int kMaxCanvasSide = 99999, kMaxIKLink = 16;
constexpr TAlphaColor kPathColour = 0xFFFFFFFF, kMissingImageColour = 0xFFFF8C00;

// Anchor n of a 3 x 3 grid, row by row from the top left.
MoVector2 gridPoint(int index) { return MoVector2(-0.5f + 0.5f * float(index % 3), 0.5f - 0.5f * float(index / 3)); }

// The inverse of gridPoint. Exact float comparison works because -0.5, 0 and 0.5 have exact binary
// forms. The point (0.5, 0) gives 5, since 5 % 3 = 2 and 5 / 3 = 1. A point off the grid gives -1,
// and callers must then press no button.
int gridIndex(const MoVector2& point) {
    for (int i = 0; i < 9; ++i)
        if (gridPoint(i).x == point.x && gridPoint(i).y == point.y) return i;
    return -1;
}

// May be null, so callers test the result before using it.
MoMainWindowHost* mainWindowHost() { return MoGetControllerHosts().mainWindow; }

bool isEnter(Word key) { return key == 0x0D; }

}  // namespace

// Does nothing when there is no player or it is idle, so callers need no check of their own.
void stopPlayerIfPlaying() {
    if (!MoAnimePlayer::exists()) return;
    MoAnimePlayer* player = MoAnimePlayer::instance();
    if (player->playing) player->stop();
}

TLayoutInfoFloating::TLayoutInfoFloating(TComponent* owner) : TForm(owner) {
    // Only one of these forms may exist at a time: construction fails while the global pointer is
    // set.
    if (LayoutInfoFloating) throw 0;
    MoBindPaneChrome(*this);
    // Fields and handlers are bound by name before LoadResource runs, and the bound pointers are
    // first used after it. The names are plain strings, so the compiler does not notice a misspelt
    // one.
    BindField(u"VertScrollBox1", VertScrollBox1);
    BindField(u"Expander_Base", Expander_Base);
    BindField(u"CanvasFrameGroup", CanvasFrameGroup);
    BindField(u"Text1", Text1);
    BindField(u"Text2", Text2);
    BindField(u"Edit1", Edit1);
    BindField(u"Edit2", Edit2);
    // The pivot buttons are named from 0, unlike the image anchors in bindImageGroup, which are
    // named from 1.
    for (int i = 0; i < 9; ++i) BindField(u"PivotButton" + IntToStr(i), PivotButtons[i]);
    BindField(u"PartsSortModeText", PartsSortModeText);
    BindField(u"PartsSortModePopupBox", PartsSortModePopupBox);
    BindField(u"TextLoChangeIKLink", TextLoChangeIKLink);
    BindField(u"EditLoChangeIKLink", EditLoChangeIKLink);
    bindImageGroup(u"Front", front);
    bindImageGroup(u"Back", back);

    BindHandler(u"FormCreate", &TLayoutInfoFloating::FormCreate);
    BindHandler(u"FormDestroy", &TLayoutInfoFloating::FormDestroy);
    BindHandler(u"Edit1Exit", &TLayoutInfoFloating::Edit1Exit);
    BindHandler(u"Edit2Exit", &TLayoutInfoFloating::Edit2Exit);
    BindHandler(u"EditLoChangeIKLinkExit", &TLayoutInfoFloating::EditLoChangeIKLinkExit);
    BindHandler(u"Edit1KeyDown", &TLayoutInfoFloating::Edit1KeyDown);
    BindHandler(u"Edit2KeyDown", &TLayoutInfoFloating::Edit2KeyDown);
    BindHandler(u"EditLoChangeIKLinkKeyDown", &TLayoutInfoFloating::EditLoChangeIKLinkKeyDown);
    BindHandler(u"PivotButton0Click", &TLayoutInfoFloating::PivotButton0Click);
    BindHandler(u"PivotButton0MouseDown", &TLayoutInfoFloating::PivotButton0MouseDown);
    BindHandler(u"PivotButton0MouseUp", &TLayoutInfoFloating::PivotButton0MouseUp);
    BindHandler(u"PartsSortModePopupBoxChange", &TLayoutInfoFloating::PartsSortModePopupBoxChange);
    BindHandler(u"FloatingFormControlEnter", &TLayoutInfoFloating::FloatingFormControlEnter);
    BindHandler(u"VertScrollBox1Click", &TLayoutInfoFloating::VertScrollBox1Click);
    BindHandler(u"ExpanderResize", &TLayoutInfoFloating::ExpanderResize);
    BindHandler(u"Button_FrontImageCanvas1Click", &TLayoutInfoFloating::Button_FrontImageCanvas1Click);
    BindHandler(u"Button_FrontImagePivot1Click", &TLayoutInfoFloating::Button_FrontImagePivot1Click);
    BindHandler(u"Button_BackImageCanvas1Click", &TLayoutInfoFloating::Button_BackImageCanvas1Click);
    BindHandler(u"Button_BackImagePivot1Click", &TLayoutInfoFloating::Button_BackImagePivot1Click);
    BindHandler(u"Button_FrontImageCanvas1MouseDown", &TLayoutInfoFloating::Button_FrontImageCanvas1MouseDown);
    BindHandler(u"Button_FrontImageCanvas1MouseUp", &TLayoutInfoFloating::Button_FrontImageCanvas1MouseUp);
    BindHandler(u"Button_FrontImagePivot1MouseDown", &TLayoutInfoFloating::Button_FrontImagePivot1MouseDown);
    BindHandler(u"Button_FrontImagePivot1MouseUp", &TLayoutInfoFloating::Button_FrontImagePivot1MouseUp);
    BindHandler(u"Button_BackImageCanvas1MouseDown", &TLayoutInfoFloating::Button_BackImageCanvas1MouseDown);
    BindHandler(u"Button_BackImageCanvas1MouseUp", &TLayoutInfoFloating::Button_BackImageCanvas1MouseUp);
    BindHandler(u"Button_BackImagePivot1MouseDown", &TLayoutInfoFloating::Button_BackImagePivot1MouseDown);
    BindHandler(u"Button_BackImagePivot1MouseUp", &TLayoutInfoFloating::Button_BackImagePivot1MouseUp);
    BindHandler(u"Button_FrontImageDispClick", &TLayoutInfoFloating::Button_FrontImageDispClick);
    BindHandler(u"Button_BackImageDispClick", &TLayoutInfoFloating::Button_BackImageDispClick);
    BindHandler(u"Button_FrontImageClick", &TLayoutInfoFloating::Button_FrontImageClick);
    BindHandler(u"Button_BackImageClick", &TLayoutInfoFloating::Button_BackImageClick);
    BindHandler(u"Edit_FrontImageClick", &TLayoutInfoFloating::Edit_FrontImageClick);
    BindHandler(u"Edit_BackImageClick", &TLayoutInfoFloating::Edit_BackImageClick);
    BindHandler(u"Button_FrontImageDeleteClick", &TLayoutInfoFloating::Button_FrontImageDeleteClick);
    BindHandler(u"Button_BackImageDeleteClick", &TLayoutInfoFloating::Button_BackImageDeleteClick);

    instance_.Point(LayoutInfoFloating, this);
    SetTagString(paneName);
    LoadResource(u"LayoutInfoFloating");
    // The content starts disabled; setContentEnabled is what turns it on.
    ContentLayout->SetEnabled(false);

    for (ImageGroup* group : {&front, &back}) {
        const std::unique_ptr<TBitmap> choose(MoLoadBitmapResource(u"bgimage_select"));
        const std::unique_ptr<TBitmap> remove(MoLoadBitmapResource(u"bgimagedelete"));
        group->selectImage->SetBitmap(choose.get());
        group->removeImage->SetBitmap(remove.get());
    }
    // These two bitmaps are kept in members because imageDispUpdate switches between them on each
    // toggle, while the icons above are set once and released at the end of each pass. They must
    // be loaded before the imageDispUpdate call below.
    dispOffBitmap.reset(MoLoadBitmapResource(u"bgimagedisp_off"));
    dispOnBitmap.reset(MoLoadBitmapResource(u"bgimagedisp_on"));
    imageDispUpdate();
    resetExpanders();
}

// Defined here, where Bitmap.h is included, so that the full bitmap type is known when the held
// bitmaps are destroyed.
TLayoutInfoFloating::~TLayoutInfoFloating() = default;

// Both image groups have the same controls, told apart by one word in the name: "Front" gives
// Expander_FrontImage, "Back" gives Expander_BackImage. A control added to one group needs its
// twin in the other.
void TLayoutInfoFloating::bindImageGroup(const char16_t* which, ImageGroup& group) {
    const UnicodeString w = which;
    BindField(u"Expander_" + w + u"Image", group.expander);
    BindField(u"Label_" + w + u"ImagePath", group.path);
    BindField(u"Button_" + w + u"ImageDisp", group.disp);
    BindField(u"Image_" + w + u"ImageDisp", group.dispImage);
    BindField(u"Button_" + w + u"Image", group.select);
    BindField(u"Image_" + w + u"Image", group.selectImage);
    BindField(u"Button_" + w + u"ImageDelete", group.remove);
    BindField(u"Image_" + w + u"ImageDelete", group.removeImage);
    BindField(u"Text_" + w + u"Image2", group.canvasLabel);
    BindField(u"Text_" + w + u"Image3", group.pivotLabel);
    for (int i = 0; i < 9; ++i) {
        // Names run from 1 to 9 and the arrays from 0 to 8, so ImageCanvas1 is index 0, the top
        // left anchor of gridPoint.
        BindField(u"Button_" + w + u"ImageCanvas" + IntToStr(i + 1), group.canvasAnchors[i]);
        BindField(u"Button_" + w + u"ImagePivot" + IntToStr(i + 1), group.pivotAnchors[i]);
    }
}

void TLayoutInfoFloating::FormCreate(TObject*) {
    if (MoMainWindowHost* window = mainWindowHost())
        if (TStyleBook* book = window->styleBook()) SetStyleBook(book);
    // Only digits can be typed, which rules out a minus sign, but a 0 still gets through and is
    // raised to 1 by the exit handlers.
    for (TEdit* edit : {Edit1, Edit2, EditLoChangeIKLink}) edit->SetFilterChar(u"0123456789");
    Edit1->SetMaxLength(5);
    Edit2->SetMaxLength(5);
    EditLoChangeIKLink->SetMaxLength(2);
    for (ImageGroup* group : {&front, &back})
        for (int i = 0; i < 9; ++i) {
            // Follows the order of gridPoint, so tabbing goes row by row from the top left.
            group->canvasAnchors[i]->SetTabOrder(i);
            group->pivotAnchors[i]->SetTabOrder(i);
        }
    VertScrollBox1->SetAutoHide(false);
    // With no animation yet, this fills in the label texts and empties the fields. It returns
    // before it would lay out the expanders, hence the separate ExpanderResize call.
    Rebuild(nullptr, false);
    ExpanderResize(this);
    // Paired with the UnregisterFormView call in FormDestroy; both are skipped when there is no
    // shell.
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
}

void TLayoutInfoFloating::FormDestroy(TObject*) {
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
}

void TLayoutInfoFloating::setContentEnabled(bool enabled) {
    contentEnabled = enabled;
    ContentLayout->SetEnabled(enabled);
}

// Sets the stored flags together with the expanders, so that a later ExpanderResize finds no
// difference and leaves the pane's height alone.
void TLayoutInfoFloating::resetExpanders() {
    Expander_Base->SetIsExpanded(true);
    front.expander->SetIsExpanded(false);
    back.expander->SetIsExpanded(false);
    baseExpanded = true;
    frontExpanded = backExpanded = false;
}

// Accepts null, which means that no animation is shown: the fields are emptied and the function
// returns early, leaving the sort modes, image groups and expanders as they were, whatever
// resetExpanderStates says.
void TLayoutInfoFloating::Rebuild(MoAnime* shown, bool resetExpanderStates) {
    // The former value is restored at both exits instead of plain false, so a call made while the
    // flag is already set does not clear it too early. A new return path must restore it as well.
    const bool wasUpdating = updating;
    updating = true;
    anime = shown;
    for (TSpeedButton* button : PivotButtons) button->SetIsPressed(false);

    CanvasFrameGroup->SetText(stringTableText(u"CanvasFrame"));
    Text1->SetText(stringTableText(u"Size"));
    Text2->SetText(stringTableText(u"CanvasPivot"));
    PartsSortModeText->SetText(stringTableText(u"PartsSortMode"));
    TextLoChangeIKLink->SetText(stringTableText(u"TextChangeIKLink"));
    Expander_Base->SetText(stringTableText(u"LayoutInfoExpanderBase"));
    front.expander->SetText(stringTableText(u"LayoutInfoExpanderFront"));
    back.expander->SetText(stringTableText(u"LayoutInfoExpanderBack"));
    for (ImageGroup* group : {&front, &back}) {
        group->canvasLabel->SetText(stringTableText(u"TextAnimationImageCanvas"));
        group->pivotLabel->SetText(stringTableText(u"TextAnimationImagePivot"));
    }

    if (!anime) {
        Edit1->SetText(UnicodeString());
        Edit2->SetText(UnicodeString());
        EditLoChangeIKLink->SetText(UnicodeString());
        // Index 4 is the centre of the grid, the point (0, 0).
        PivotButtons[4]->SetIsPressed(true);
        updating = wasUpdating;
        return;
    }
    Edit1->SetText(Format(u"%d", {anime->settings.canvasSize.x}));
    Edit2->SetText(Format(u"%d", {anime->settings.canvasSize.y}));
    // The layout core holds its own copy of the IK depth, so it is brought into line here and
    // again in EditLoChangeIKLinkExit.
    if (MoLayoutCoreHolder::myInst) MoLayoutCoreHolder::myInst->core()->ikDepth = anime->settings.ik_depth;
    EditLoChangeIKLink->SetText(IntToMoString(anime->settings.ik_depth));
    // A pivot that is not one of the nine grid points leaves all the buttons released.
    if (const int pressed = gridIndex(anime->settings.pivot); pressed >= 0) PivotButtons[pressed]->SetIsPressed(true);

    // Entry i of sortModes belongs to item i of the popup box; PartsSortModePopupBoxChange relies
    // on this to turn an item index back into a mode. Without a project the list stays empty.
    sortModes.clear();
    if (const MoProject* project = gController.getProject()) {
        fillPopupBox(PartsSortModePopupBox, project->supportedSortModes.data(), &sortModes);
        PartsSortModePopupBox->SetItemIndex(indexInValueList(sortModes, anime->settings.sortMode));
        if (sortModes.size() < 2) PartsSortModePopupBox->SetEnabled(false);
    }
    fillImages();

    if (resetExpanderStates) {
        resetExpanders();
        MoMainWindowHost* window = mainWindowHost();
        // Caps the pane before the image groups are opened, because ExpanderResize then adds 68
        // for each one that opens. With both images set, a docked pane at 255 asks for 255 + 136 =
        // 391, subject to the limit applied there.
        if (window && window->paneContainerHeight(paneName) > 255) window->setPaneContainerHeight(paneName, 255);
        if (!frontImage.imagePath.IsEmpty()) front.expander->SetIsExpanded(true);
        if (!backImage.imagePath.IsEmpty()) back.expander->SetIsExpanded(true);
        ExpanderResize(this);
    }
    updating = wasUpdating;
}

// ---- the base group ----

void TLayoutInfoFloating::Edit1Exit(TObject*) {
    if (!anime) return;
    // The clamped number is written back to the box, so a typed 0 shows as 1. Only the width comes
    // from the box; the height is taken from the animation, so half-typed text in the other box is
    // not committed along with it.
    const int width = std::clamp(MoStringToInt(Edit1->Text()), 1, kMaxCanvasSide);
    Edit1->SetText(IntToMoString(width));
    gEditOperations->ChangeCanvasSize(MoIntPoint(width, anime->settings.canvasSize.y));
}

void TLayoutInfoFloating::Edit2Exit(TObject*) {
    if (!anime) return;
    // The mirror of Edit1Exit: the height is new and the width is the animation's current one.
    const int height = std::clamp(MoStringToInt(Edit2->Text()), 1, kMaxCanvasSide);
    Edit2->SetText(IntToMoString(height));
    gEditOperations->ChangeCanvasSize(MoIntPoint(anime->settings.canvasSize.x, height));
}

void TLayoutInfoFloating::EditLoChangeIKLinkExit(TObject*) {
    if (!anime) return;
    // Two digits can be typed, so 40 is possible and is cut to 16.
    const int depth = std::clamp(MoStringToInt(EditLoChangeIKLink->Text()), 1, kMaxIKLink);
    gEditOperations->ChangeAnimationIKLink(depth);
    if (MoLayoutCoreHolder::myInst) MoLayoutCoreHolder::myInst->core()->ikDepth = depth;
    EditLoChangeIKLink->SetText(IntToMoString(depth));
}

// Enter commits through the exit handler without moving the focus, so leaving the field afterwards
// commits the same value once more.
void TLayoutInfoFloating::Edit1KeyDown(TObject* sender, Word& key, char16_t&, TShiftState) {
    if (isEnter(key)) Edit1Exit(sender);
}

void TLayoutInfoFloating::Edit2KeyDown(TObject* sender, Word& key, char16_t&, TShiftState) {
    if (isEnter(key)) Edit2Exit(sender);
}

void TLayoutInfoFloating::EditLoChangeIKLinkKeyDown(TObject* sender, Word& key, char16_t&, TShiftState) {
    if (isEnter(key)) EditLoChangeIKLinkExit(sender);
}

// Makes nine buttons act as one choice: the sender is pressed, the others are released, and its
// grid point is written to the caller's variable. Button 8 gives (0.5, -0.5), the bottom right. If
// the sender is not in the array, all are released and the point keeps its default value.
void TLayoutInfoFloating::anchorClick(std::array<TSpeedButton*, 9>& anchors, TObject* sender, MoVector2& point) {
    point = MoVector2();
    for (int i = 0; i < 9; ++i) {
        const bool clicked = anchors[i] == sender;
        if (clicked) point = gridPoint(i);
        anchors[i]->SetIsPressed(clicked);
    }
}

// One handler serves all nine buttons and tells them apart by sender. The pivot has no working
// copy: it goes from a local variable straight into the edit.
void TLayoutInfoFloating::PivotButton0Click(TObject* sender) {
    MoVector2 pivot;
    anchorClick(PivotButtons, sender, pivot);
    gEditOperations->ChangeAnimationPivot(pivot);
}

// Down and up on an anchor each run its click: the change is made as the
// button goes down, and the edit ignores the unchanged second one.
void TLayoutInfoFloating::pressAndClick(TObject* sender, bool pressed, void (TLayoutInfoFloating::*click)(TObject*)) {
    // This state lasts only until the click runs, because anchorClick sets all nine buttons again.
    // After mouse up the chosen anchor therefore ends up pressed, although false was passed here.
    if (auto* button = dynamic_cast<TSpeedButton*>(sender)) button->SetIsPressed(pressed);
    (this->*click)(sender);
}

void TLayoutInfoFloating::PivotButton0MouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, true, &TLayoutInfoFloating::PivotButton0Click);
}

void TLayoutInfoFloating::PivotButton0MouseUp(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, false, &TLayoutInfoFloating::PivotButton0Click);
}

void TLayoutInfoFloating::PartsSortModePopupBoxChange(TObject*) {
    // While Rebuild fills the box, a change does not come from the user and must not be sent as an
    // edit.
    if (updating) return;
    const int index = PartsSortModePopupBox->ItemIndex();
    // The index can be -1 when nothing is selected, and sortModes may be empty, so both ends are
    // checked.
    if (index >= 0 && index < int(sortModes.size())) gEditOperations->ChangeAnimationSortMode(sortModes[index]);
}

void TLayoutInfoFloating::FloatingFormControlEnter(TObject*) {
    if (MoMainWindowHost* window = mainWindowHost()) window->setActiveTarget(paneName);
}

void TLayoutInfoFloating::VertScrollBox1Click(TObject* sender) {
    stopPlayerIfPlaying();
    FloatingFormControlEnter(sender);
}

void TLayoutInfoFloating::onFloatingChanged(bool floating) {
    MoSyncFloatingBounds(this, floatingBounds, floating, 200);
}

// Clears the bounds that onFloatingChanged passes on, and goes back to the base group open and
// both image groups closed.
void TLayoutInfoFloating::ResetWindowSettings() {
    floatingBounds = MoRectOf<int>(0, 0, 0, 0);
    resetExpanders();
}

// Works in four steps: find which groups opened or closed since the last call, stack them, resize
// the docked pane by the difference, then set the widths. Calling it again with nothing changed
// leaves the pane's height alone.
void TLayoutInfoFloating::ExpanderResize(TObject*) {
    // The heights and widths set below can raise this handler again, and the flag stops that
    // recursion. It is cleared on the last line, so a return added in between would block all
    // later calls.
    if (inExpanderResize) return;
    inExpanderResize = true;
    float change = 0;
    // Compares a group with its stored flag and adds up the change. Opening an image group adds 68
    // and sets its height to 96; closing it subtracts 68 and sets no height. If the base closes
    // while one image group opens, the change is -158 + 68 = -90.
    const auto follow = [&change](TExpander* expander, bool& stored, float content, float height) {
        const bool open = expander->IsExpanded();
        if (open == stored) return;
        if (open) {
            change += content;
            expander->SetHeight(height);
        } else {
            change -= content;
        }
        stored = open;
    };
    follow(Expander_Base, baseExpanded, kBaseContent, kBaseHeight);
    follow(back.expander, backExpanded, kImageContent, kImageHeight);
    follow(front.expander, frontExpanded, kImageContent, kImageHeight);

    // Each position is built on the group above, so the order must stay base, back, front, and the
    // heights must already be final. With the base at 185 and the back group at 96, the back sits
    // at 185 and the front at 281.
    Expander_Base->Position()->SetY(0);
    back.expander->Position()->SetY(Expander_Base->Position()->Y() + Expander_Base->Height());
    front.expander->Position()->SetY(back.expander->Position()->Y() + back.expander->Height());
    const float total = front.expander->Position()->Y() + front.expander->Height();

    MoMainWindowHost* window = mainWindowHost();
    // A floating pane keeps its size, and so does a docked one when no group opened or closed,
    // which preserves a height the user has set.
    if (change != 0 && window && !window->isPaneFloating(paneName)) {
        float height = window->paneContainerHeight(paneName) + change;
        // Closing never goes below three headers: a pane of 200 that loses the base's 158 would be
        // 42 and is held at 93. Opening never goes beyond the stack plus one header: with a total
        // of 312 the limit is 343.
        if (change < 0)
            height = std::max(height, 3 * kHeaderHeight);
        else
            height = std::min(height, total + kHeaderHeight);
        window->setPaneContainerHeight(paneName, height);
    }
    // Read after the pane was resized, since that can change the height of the scroll box. The
    // groups are 16 narrower only when the stack is taller than the box; an exact fit gets the
    // full width.
    const float width = total > VertScrollBox1->Height() ? VertScrollBox1->Width() - 16 : VertScrollBox1->Width();
    for (TExpander* expander : {Expander_Base, back.expander, front.expander}) expander->SetWidth(width);
    inExpanderResize = false;
}

// ---- the reference images ----

void TLayoutInfoFloating::fillImages() {
    // Needs an animation; Rebuild calls this only after its null check. All anchors are released
    // first, because a stored point off the grid presses none and the previous choice would
    // otherwise remain.
    for (ImageGroup* group : {&front, &back}) {
        for (TSpeedButton* button : group->canvasAnchors) button->SetIsPressed(false);
        for (TSpeedButton* button : group->pivotAnchors) button->SetIsPressed(false);
    }
    // Index 0 is the front image and 1 the back, the same order as in bgImages. The copies must be
    // fresh, since later clicks send them whole.
    frontImage = anime->settings.bgSettings[0];
    backImage = anime->settings.bgSettings[1];
    for (auto [group, settings] : {std::pair{&front, &frontImage}, std::pair{&back, &backImage}}) {
        if (const int i = gridIndex(settings->imageCanvas); i >= 0) group->canvasAnchors[i]->SetIsPressed(true);
        if (const int i = gridIndex(settings->imagePivot); i >= 0) group->pivotAnchors[i]->SetIsPressed(true);
        group->path->SetText(settings->imagePath);
    }
    imageDispUpdate();
    // Comes after the path texts are set, because the check reads the path from those controls.
    editImagePathColorCheck();
}

// Sends the complete settings, not just the field that changed, so each handler must update its
// copy before calling this.
void TLayoutInfoFloating::sendFront() { gEditOperations->ChangeAnimationBGImageFront(frontImage); }
void TLayoutInfoFloating::sendBack() { gEditOperations->ChangeAnimationBGImageBack(backImage); }

void TLayoutInfoFloating::Button_FrontImageCanvas1Click(TObject* sender) {
    // anchorClick writes directly into the working copy, so the send that follows already carries
    // the new anchor.
    anchorClick(front.canvasAnchors, sender, frontImage.imageCanvas);
    sendFront();
}

void TLayoutInfoFloating::Button_FrontImagePivot1Click(TObject* sender) {
    anchorClick(front.pivotAnchors, sender, frontImage.imagePivot);
    sendFront();
}

void TLayoutInfoFloating::Button_BackImageCanvas1Click(TObject* sender) {
    anchorClick(back.canvasAnchors, sender, backImage.imageCanvas);
    sendBack();
}

void TLayoutInfoFloating::Button_BackImagePivot1Click(TObject* sender) {
    anchorClick(back.pivotAnchors, sender, backImage.imagePivot);
    sendBack();
}

void TLayoutInfoFloating::Button_FrontImageCanvas1MouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, true, &TLayoutInfoFloating::Button_FrontImageCanvas1Click);
}
void TLayoutInfoFloating::Button_FrontImageCanvas1MouseUp(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, false, &TLayoutInfoFloating::Button_FrontImageCanvas1Click);
}

void TLayoutInfoFloating::Button_FrontImagePivot1MouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, true, &TLayoutInfoFloating::Button_FrontImagePivot1Click);
}
void TLayoutInfoFloating::Button_FrontImagePivot1MouseUp(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, false, &TLayoutInfoFloating::Button_FrontImagePivot1Click);
}

void TLayoutInfoFloating::Button_BackImageCanvas1MouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, true, &TLayoutInfoFloating::Button_BackImageCanvas1Click);
}
void TLayoutInfoFloating::Button_BackImageCanvas1MouseUp(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, false, &TLayoutInfoFloating::Button_BackImageCanvas1Click);
}

void TLayoutInfoFloating::Button_BackImagePivot1MouseDown(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, true, &TLayoutInfoFloating::Button_BackImagePivot1Click);
}
void TLayoutInfoFloating::Button_BackImagePivot1MouseUp(TObject* sender, TMouseButton, TShiftState, float, float) {
    pressAndClick(sender, false, &TLayoutInfoFloating::Button_BackImagePivot1Click);
}

void TLayoutInfoFloating::Button_FrontImageDispClick(TObject*) {
    frontImage.imageDisp = !frontImage.imageDisp;
    sendFront();
    // The icon is chosen from the working copy, so it has to be refreshed after the flag is
    // flipped.
    imageDispUpdate();
}

void TLayoutInfoFloating::Button_BackImageDispClick(TObject*) {
    backImage.imageDisp = !backImage.imageDisp;
    sendBack();
    imageDispUpdate();
}

// Reads the working copies and not the animation, which is why the constructor can call it before
// any animation is shown.
void TLayoutInfoFloating::imageDispUpdate() {
    front.dispImage->SetBitmap(frontImage.imageDisp ? dispOnBitmap.get() : dispOffBitmap.get());
    back.dispImage->SetBitmap(backImage.imageDisp ? dispOnBitmap.get() : dispOffBitmap.get());
}

// The back image's dialog stops playback before it opens, the front's only
// once a file was chosen.
void TLayoutInfoFloating::chooseImage(bool frontSide) {
    // Both are needed: the project to make the chosen path relative, the animation for its current
    // image.
    if (!gController.getProject() || !anime) return;
    if (!frontSide) stopPlayerIfPlaying();
    UnicodeString path;
    // A cancelled dialog leaves the settings, the shown path and the animation untouched.
    if (!imageSelect(anime->bgImages[frontSide ? 0 : 1], path)) return;
    if (frontSide) stopPlayerIfPlaying();
    MoBgImageSettings& settings = frontSide ? frontImage : backImage;
    // Only the path is replaced; the anchors and the display flag carry over to the new image.
    settings.imagePath = path;
    (frontSide ? front : back).path->SetText(path);
    frontSide ? sendFront() : sendBack();
    // Runs after the send, so that it judges the image as bgImages holds it once the edit has been
    // made.
    editImagePathColorCheck();
}

void TLayoutInfoFloating::Button_FrontImageClick(TObject*) { chooseImage(true); }
void TLayoutInfoFloating::Button_BackImageClick(TObject*) { chooseImage(false); }
void TLayoutInfoFloating::Edit_FrontImageClick(TObject* sender) { Button_FrontImageClick(sender); }
void TLayoutInfoFloating::Edit_BackImageClick(TObject* sender) { Button_BackImageClick(sender); }

// Empties only the path. The anchors and the display flag stay in the working copy, so an image
// chosen next takes them over.
void TLayoutInfoFloating::removeImage(bool frontSide) {
    (frontSide ? frontImage : backImage).imagePath = UnicodeString();
    (frontSide ? front : back).path->SetText(UnicodeString());
    frontSide ? sendFront() : sendBack();
    editImagePathColorCheck();
}

void TLayoutInfoFloating::Button_FrontImageDeleteClick(TObject*) { removeImage(true); }
void TLayoutInfoFloating::Button_BackImageDeleteClick(TObject*) { removeImage(false); }

// Returns false with an empty path when there is no project or the dialog is cancelled; otherwise
// the path is relative to the project. A null current means that no image is set yet.
bool TLayoutInfoFloating::imageSelect(const MoBgImage* current, UnicodeString& path) {
    path = UnicodeString();
    const MoProject* project = gController.getProject();
    if (!project) return false;
    MoOpenFileDialogParams params;
    params.title = stringTableText(u"FileDialogSelectRefImageFile");
    // Without an image the dialog starts in the project's directory and defaults to png; with one
    // it starts at that file and takes over its extension.
    if (!current) {
        params.initialPath = project->projectDirectory + u"/";
        params.defaultExt = u"png";
    } else {
        params.initialPath = current->absolutePath();
        params.defaultExt = MoPath::getExtension(params.initialPath, false);
    }
    const UnicodeString& extensions = MoBgImage::supportedExtensions();
    // The filter's text is the program's own, as it has always read.
    params.filter = Format(u"Resouce files (%s)|%s", {extensions, extensions});
    if (!MoOpenFileDialog(params)) return false;
    path = project->makeRelativePath(params.fileName, UnicodeString());
    return true;
}

void TLayoutInfoFloating::editImagePathColorCheck() {
    if (!gController.getProject()) return;
    for (int side = 0; side < 2; ++side) {
        ImageGroup& group = side == 0 ? front : back;
        const UnicodeString& text = group.path->Text();
        const MoBgImage* image = anime ? anime->bgImages[side] : nullptr;
        // Only a path whose image is absent or failed to load counts as missing. An empty path is
        // a normal state and keeps the ordinary colour.
        const bool missing = !text.IsEmpty() && !(image && image->isLoaded());
        group.path->SetColor(missing ? kMissingImageColour : kPathColour);
        // Depends on the path alone, so an image that could not be loaded can still be removed.
        // The select button is left out of the list below because it is the way to set a path in
        // the first place.
        const bool usable = !text.IsEmpty();
        // The casts give the differing control types one common pointer type, which the braced
        // list needs for its element type to be deduced.
        for (TControl* control : {static_cast<TControl*>(group.disp), static_cast<TControl*>(group.canvasLabel),
                                  static_cast<TControl*>(group.pivotLabel), static_cast<TControl*>(group.remove)})
            control->SetEnabled(usable);
        for (TSpeedButton* button : group.canvasAnchors) button->SetEnabled(usable);
        for (TSpeedButton* button : group.pivotAnchors) button->SetEnabled(usable);
    }
}
