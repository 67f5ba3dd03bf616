#pragma once
// The cell editor window: one cell's image enlarged over a checkerboard
// with its pivot as a yellow cross-hair. The pivot moves by dragging, the
// arrow keys, nine presets, typed pixel coordinates or typed values; each
// change is one undoable pivot change of the cell. It also renames the
// cell, when it closes. One window for the run, shown without modality
// above the main window; closing hides it.

#include "app/foundation/MoInstancePointer.h"
#include "app/geometry/MoVector.h"
#include "app/shell/MoDialog.h"

#include <memory>

class MoCell;
class MoProjectItem;
class TBitmap;
class TButton;
class TCheckBox;
class TEdit;
class TImage;
class TLayout;
class TLine;
class TPanel;
class TRectangle;
class TStyleBook;
class TText;

class TCellPivotEditor : public MoDialog {
    MO_DECLARE_CLASS(TCellPivotEditor)
public:
    // Makes the one window (its global set) unless it exists; returns it.
    static TCellPivotEditor* CreateInstance(TComponent* owner);
    explicit TCellPivotEditor(TComponent* owner);
    ~TCellPivotEditor() override;

    // Prepares the window for the cell and shows it: false, and nothing
    // changed, while it is shown modally or without the window. The bitmap
    // (the cell's image at 100 %, may be null) is copied; the list item is
    // only kept.
    static bool Execute(MoCell* cell, const TBitmap* bitmap, const void* listItem);
    // Reads the pivot of the cell again (after an edit, undo or redo).
    static void Update();
    // Enables or disables the three areas together.
    static void SetEnable(bool enable);

    // The cell shown; null once it is deleted.
    MoCell* cell() const { return liveCell(); }
    const MoVector2& pivot() const { return pivot_; }
    int zoom() const { return zoom_; }
    bool imageFocused() const { return imageFocused_; }
    TPointF imageOffset() const { return imageOffset_; }

    // Form resource fields.
    TStyleBook* StyleBook1 = nullptr;
    TLayout* TopLayout = nullptr;
    TText* Text1 = nullptr;
    TEdit* CellNameEdit = nullptr;
    TText* Text2 = nullptr;
    TText* PositionText = nullptr;
    TText* PositionPixelText = nullptr;
    TEdit* PivotPixelEditX = nullptr;
    TEdit* PivotPixelEditY = nullptr;
    TButton* PivotButton0 = nullptr;
    TButton* PivotButton1 = nullptr;
    TButton* PivotButton2 = nullptr;
    TButton* PivotButton3 = nullptr;
    TButton* PivotButton4 = nullptr;
    TButton* PivotButton5 = nullptr;
    TButton* PivotButton6 = nullptr;
    TButton* PivotButton7 = nullptr;
    TButton* PivotButton8 = nullptr;
    TButton* HelpButton = nullptr;
    TLayout* ImageLayout = nullptr;
    TPanel* BkGndRect = nullptr;
    TRectangle* BkGnd = nullptr;
    TImage* Image = nullptr;
    TLine* HorzLine = nullptr;
    TLine* VertLine = nullptr;
    TLayout* BottomLayout = nullptr;
    TText* ZoomRateText = nullptr;
    TText* ImageSizeText = nullptr;
    TButton* Button1 = nullptr;
    TCheckBox* CheckBox_CellEditAdjustXYPosAfterCellPivotChange = nullptr;
    TCheckBox* CheckBox_CellEditAdjustXYPosEvenIfPartsAreLocked = nullptr;

    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormResize(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void FormMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    void PivotButtonClick(TObject* sender);
    void BkGndRectMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void BkGndRectMouseMove(TObject* sender, TShiftState shift, float x, float y);
    void BkGndRectMouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void BkGndRectExit(TObject* sender);
    void CellNameEditKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void PivotPixelEditKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void PivotPixelEditExit(TObject* sender);
    void PositionTextClick(TObject* sender);
    void Button1Click(TObject* sender);
    void HelpButtonClick(TObject* sender);
    void AdjustXYPosCheckBoxChange(TObject* sender);
    void KeyDown(Word& key, char16_t& keyChar, TShiftState shift) override;

private:
    MoCell* liveCell() const;
    void init(MoCell* cell, const TBitmap* bitmap, const void* listItem);
    void updateFromCell();
    // Sets the working pivot, writes it to the cell and shows it.
    void writePivot(const MoVector2& pivot);
    void layoutLines();
    void placeImage();
    void refreshPivotTexts();
    void refreshZoomText();
    void setImageFocus(bool focused);
    void zoomBy(int wheelDelta);
    void applyPixelFields();
    void applyCheckBoxRule();
    void dragTo(float x, float y);

    MoCell* cell_ = nullptr;
    std::weak_ptr<MoProjectItem> cellRef_;
    const void* listItem_ = nullptr;
    MoVector2 pivot_;
    int zoom_ = 100;
    std::unique_ptr<TBitmap> sourceBitmap_;
    TPointF imageOffset_;
    TPointF panLast_;
    bool dragging_ = false;
    bool panning_ = false;
    bool panStarted_ = false;
    bool imageFocused_ = false;
    bool updatingTexts_ = false;
    // Last: the window leaves its global before the rest of it goes.
    MoInstancePointer<TCellPivotEditor> instance_;
};

// The window from its construction to its destruction, else null.
extern TCellPivotEditor* CellPivotEditor;
