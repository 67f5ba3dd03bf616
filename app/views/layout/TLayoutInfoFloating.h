#pragma once
// The layout info pane beside the canvas: the canvas size and pivot, the
// parts' sort mode and the IK link depth of the current animation, and its
// back and front reference images. Every change goes through an undoable
// edit operation, whose view update rebuilds the pane.

#include "app/editing/MoWindowDescriptions.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoAnimationSettings.h"
#include "app/model/MoRect.h"
#include "platform/ui/Forms.h"

#include <array>
#include <memory>
#include <vector>

class MoAnime;
class MoBgImage;
class TBitmap;
class TEdit;
class TExpander;
class TGroupBox;
class TImage;
class TLayout;
class TPopupBox;
class TRectangle;
class TSpeedButton;
class TText;
class TVertScrollBox;
enum class MoSortMode : int;

class TLayoutInfoFloating : public TForm {
    MO_DECLARE_CLASS(TLayoutInfoFloating)
public:
    // One reference image's controls; front and back have the same set.
    struct ImageGroup {
        TExpander* expander = nullptr;
        TText* path = nullptr;
        TSpeedButton* disp = nullptr;
        TImage* dispImage = nullptr;
        TSpeedButton* select = nullptr;
        TImage* selectImage = nullptr;
        TSpeedButton* remove = nullptr;
        TImage* removeImage = nullptr;
        TText* canvasLabel = nullptr;
        TText* pivotLabel = nullptr;
        std::array<TSpeedButton*, 9> canvasAnchors{};
        std::array<TSpeedButton*, 9> pivotAnchors{};
    };

    // A second panel throws int 0.
    explicit TLayoutInfoFloating(TComponent* owner);
    ~TLayoutInfoFloating() override;

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);

    // Shows the animation (null: none); resetExpanders returns the groups
    // to their first states.
    void Rebuild(MoAnime* anime, bool resetExpanders);
    void onFloatingChanged(bool floating);
    void ResetWindowSettings();
    // What a workspace layout keeps: left, top, width, height; all 0 when never saved.
    MoRectOf<int> getFloatingBounds() const { return floatingBounds; }
    void setFloatingBounds(const MoRectOf<int>& bounds) { floatingBounds = bounds; }
    // Enables the content for an editable animation.
    void setContentEnabled(bool enabled);

    // ---- the base group ----
    void Edit1Exit(TObject* sender);
    void Edit2Exit(TObject* sender);
    void EditLoChangeIKLinkExit(TObject* sender);
    void Edit1KeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void Edit2KeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void EditLoChangeIKLinkKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void PivotButton0Click(TObject* sender);
    void PivotButton0MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void PivotButton0MouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void PartsSortModePopupBoxChange(TObject* sender);
    void FloatingFormControlEnter(TObject* sender);
    void VertScrollBox1Click(TObject* sender);
    // Stacks the expanders and keeps the docked container's height with them.
    void ExpanderResize(TObject* sender);

    // ---- the reference images ----
    void Button_FrontImageCanvas1Click(TObject* sender);
    void Button_FrontImagePivot1Click(TObject* sender);
    void Button_BackImageCanvas1Click(TObject* sender);
    void Button_BackImagePivot1Click(TObject* sender);
    void Button_FrontImageCanvas1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Button_FrontImageCanvas1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Button_FrontImagePivot1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Button_FrontImagePivot1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Button_BackImageCanvas1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Button_BackImageCanvas1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Button_BackImagePivot1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Button_BackImagePivot1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Button_FrontImageDispClick(TObject* sender);
    void Button_BackImageDispClick(TObject* sender);
    void Button_FrontImageClick(TObject* sender);
    void Button_BackImageClick(TObject* sender);
    void Edit_FrontImageClick(TObject* sender);
    void Edit_BackImageClick(TObject* sender);
    void Button_FrontImageDeleteClick(TObject* sender);
    void Button_BackImageDeleteClick(TObject* sender);
    // Lets the user pick an image file; the path relative to the project
    // folder, empty when cancelled.
    bool imageSelect(const MoBgImage* current, UnicodeString& path);
    void imageDispUpdate();
    // Orange for a path whose image did not load; the controls of an empty
    // path are disabled.
    void editImagePathColorCheck();

    // Form resource fields.
    TRectangle* BackgroundRect = nullptr;
    TLayout* EntireLayout = nullptr;
    TLayout* BaseLayout = nullptr;
    TLayout* ContentLayout = nullptr;
    TVertScrollBox* VertScrollBox1 = nullptr;
    TExpander* Expander_Base = nullptr;
    TGroupBox* CanvasFrameGroup = nullptr;
    TText* Text1 = nullptr;
    TText* Text2 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    std::array<TSpeedButton*, 9> PivotButtons{};
    TText* PartsSortModeText = nullptr;
    TPopupBox* PartsSortModePopupBox = nullptr;
    TText* TextLoChangeIKLink = nullptr;
    TEdit* EditLoChangeIKLink = nullptr;
    ImageGroup front, back;

    MoAnime* anime = nullptr;   // not owned
    bool contentEnabled = false;
    bool updating = false;
    std::vector<MoSortMode> sortModes;
    MoBgImageSettings frontImage, backImage;
    bool inExpanderResize = false;
    std::unique_ptr<TBitmap> dispOffBitmap, dispOnBitmap;
    bool baseExpanded = true, frontExpanded = false, backExpanded = false;
    MoRectOf<int> floatingBounds;
    const UnicodeString paneName = MoPaneName(MoWindowId::layoutInfo);

private:
    void bindImageGroup(const char16_t* which, ImageGroup& group);
    void resetExpanders();
    void fillImages();
    // Presses the anchor of the point, releases the others; the clicked
    // anchor's point when sender is one of them.
    void pressAndClick(TObject* sender, bool pressed, void (TLayoutInfoFloating::*click)(TObject*));
    void anchorClick(std::array<TSpeedButton*, 9>& anchors, TObject* sender, MoVector2& point);
    void sendFront();
    void sendBack();
    void chooseImage(bool frontSide);
    void removeImage(bool frontSide);

    // Last: the panel leaves its global before the rest of it goes.
    MoInstancePointer<TLayoutInfoFloating> instance_;
};

// Set from the construction of the one panel to its destruction.
extern TLayoutInfoFloating* LayoutInfoFloating;

// Stops the preview player when it plays.
void stopPlayerIfPlaying();
