#pragma once
// The mesh editor window: one cell's mesh, edited modally on copies (the
// logic is MoMeshEditorCore) and committed when the window closes and the
// user agrees: the cell's new name as one undo entry, then the mesh with the
// deform keys and bone bindings that depend on the cell removed, as one
// entry of the global undo order. The cell is never changed while the
// window is open.
//
// One window per program, MeshEditor, made hidden by the main window and
// shown by Open ("EditMeshCell"); closing only hides it. It is the
// controller's mesh editor host from construction to destruction.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMeshEditorHost.h"
#include "app/editors/mesh/MoMeshEditorCore.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/shell/MoModalEditor.h"

#include <memory>

class MeshEditorNumberSpin;
class MoMeshEditorWindowSettings;
class TButton;
class TEdit;
class TExpander;
class TGroupBox;
class TImage;
class TLayout;
class TMenuItem;
class TNumberBox;
class TPanel;
class TPopupBox;
class TPopupMenu;
class TRadioButton;
class TRectangle;
class TSpeedButton;
class TText;
class TTrackBar;

class TMeshEditor : public MoModalEditor, public MoMeshEditorHost, public MoMeshEditorControls {
    MO_DECLARE_CLASS(TMeshEditor)
public:
    explicit TMeshEditor(TComponent* owner);
    ~TMeshEditor() override;

    // ---- MoMeshEditorHost; the commands do nothing while no mesh is open
    void open(MoCell* cell) override { Open(cell); }
    void funcUndo() override { whenOpen(&MoMeshEditorCore::ButtonUndoClick); }
    void funcRedo() override { whenOpen(&MoMeshEditorCore::ButtonRedoClick); }
    void funcBGColor() override;
    void funcFit() override { whenOpen(&MoMeshEditorCore::ButtonFitClick); }
    void funcFreeMesh() override;
    void funcGridMesh() override;
    void funcVertexInsert() override;
    void funcVertexPushback() override;
    void funcSelectAll() override { whenOpen(&MoMeshEditorCore::funcSelectAll); }
    void funcSelectAllOuterPoints() override { whenOpen(&MoMeshEditorCore::funcSelectAllOuterPoints); }
    void funcSelectAllInnerPoints() override { whenOpen(&MoMeshEditorCore::funcSelectAllInnerPoints); }
    void funcSelectClear() override { whenOpen(&MoMeshEditorCore::ButtonSelectClearClick); }
    void funcXAlign() override { whenOpen(&MoMeshEditorCore::funcXAlign); }
    void funcYAlign() override { whenOpen(&MoMeshEditorCore::funcYAlign); }
    void funcRotation() override { whenOpen(&MoMeshEditorCore::funcRotation); }
    void funcScale() override { whenOpen(&MoMeshEditorCore::funcScale); }
    void funcVertexDensityUP() override { whenOpen(&MoMeshEditorCore::funcVertexDensityUP); }
    void funcVertexDensityDOWN() override { whenOpen(&MoMeshEditorCore::funcVertexDensityDOWN); }
    void funcDelete() override { whenOpen(&MoMeshEditorCore::funcDelete); }
    void funcOuterPointCreate() override;
    void funcInnerPointCreate() override;
    void funcAuto() override { whenOpen(&MoMeshEditorCore::funcAuto); }
    void funcManual() override { whenOpen(&MoMeshEditorCore::funcManual); }
    void funcSelect() override { whenOpen(&MoMeshEditorCore::funcSelect); }

    // ---- MoMeshEditorControls
    bool isChecked(MoMeshEditorMode mode) const override;
    void setChecked(MoMeshEditorMode mode, bool checked) override;
    int meshTypeIndex() const override;
    bool isInsertMethod() const override;
    double boxValue(MoMeshEditorBox box) const override;
    void setBoxValue(MoMeshEditorBox box, double value) override;
    void normaliseRepeatInterval() override;
    void imageUpdated() override;
    void repaintCanvas() override;
    void updateControl() override;
    void setCanvasCursor(TCursor cursor) override;
    void setCanvasPressed(bool pressed) override;
    void focusBackground() override { removeFocusfromEdit(); }
    bool isSpaceDown() const override;

    // Opens the cell (of a cell map) and runs the window modally; returns
    // once it has closed.
    void Open(MoCell* cell);

    // ---- the window, modal on the protocol of MoModalEditor (its close is
    // the protocol's)
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormResize(TObject* sender);
    // The commit (see the header comment); a mesh that cannot be built keeps
    // the window open with its message.
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormDestroy(TObject* sender);
    void CellNameEditKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    // Normalises the typed name; the cell keeps its name until the commit.
    void CellNameEditExit(TObject* sender);
    void removeFocusfromEdit();
    void updateToolBar();
    void updateExpander();
    void updateContextMenu();
    // Found (remove false) or removed: the deform keys of the parts named
    // like the cell in every pack of the project, and the bone bindings of
    // the mesh parts whose keys show the cell.
    bool isDeformKey(bool remove);
    void removeAllDeformKeys() { isDeformKey(true); }
    bool removeAllMeshBind(bool remove);
    void applyZoomRate();
    void HelpButtonClick(TObject* sender);

    // ---- window settings (class-wide; they work before the window is shown)
    static void MeshEditor_GetSettings(MoMeshEditorWindowSettings* settings);
    static void MeshEditor_SetSettings(const MoMeshEditorWindowSettings* settings);
    static void ResetWindowSettings();

    // ---- control events
    void Image1Paint(TObject* sender, TCanvas* canvas, const TRectF& rect);
    void Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Image1MouseMove(TObject* sender, TShiftState shift, float x, float y);
    void Image1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void Image1MouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    void Image1Click(TObject* sender);
    void Image1MouseLeave(TObject* sender);
    void BackgroundMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void MeshEditorContextMenuPopup(TObject* sender);
    void PopupBoxMeshTypeChange(TObject* sender);
    void TrackBarMarginChange(TObject* sender);
    void ButtonAutoMeshApplyClick(TObject*) { core.ButtonAutoMeshApplyClick(); }
    void ButtonBoxSplitClick(TObject*) { core.ButtonBoxSplitClick(); }
    void MeshEditorNumberSpinChange(TObject* sender);
    void RadioButtonOuterpointClick(TObject* sender);
    void RadioButtonInnerpointClick(TObject* sender);
    void RadioButtonInsertChange(TObject* sender);
    void RadioButtonPushbackChange(TObject* sender);
    void NumberBoxChangeTracking(TObject* sender);
    void NumberBoxScaleKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void NumberBoxRotationKeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void PanelClick(TObject* sender);

    // ---- the form resource's controls
    TPanel* Panel3 = nullptr;
    TText* TextCellPivotCellName = nullptr;
    TEdit* CellNameEdit = nullptr;
    TLayout* LayoutToolBar = nullptr;
    TText* TextMeshType = nullptr;
    TPopupBox* PopupBoxMeshType = nullptr;
    TRectangle* HelpButtonBg = nullptr;
    TSpeedButton* HelpButton = nullptr;
    TLayout* Panel1 = nullptr;
    TPanel* PanelState = nullptr;
    TText* VartexCountText = nullptr;
    TText* InnerPointCountText = nullptr;
    TText* ZoomRateText = nullptr;
    TRectangle* BkGndRect = nullptr;
    TRectangle* Rectangle1 = nullptr;
    TImage* Image1 = nullptr;
    TRectangle* Panel2 = nullptr;
    TLayout* LayoutArbitrary = nullptr;
    TExpander* ExpandAutoMesh = nullptr;
    TText* TextFine = nullptr;
    TText* TextCoarse = nullptr;
    TTrackBar* TrackBarMargin = nullptr;
    TLayout* LayoutSpinbox = nullptr;
    TButton* ButtonAutoMeshApply = nullptr;
    TExpander* ExpandManual = nullptr;
    TGroupBox* GroupBoxVertexType = nullptr;
    TRadioButton* RadioButtonOuterpoint = nullptr;
    TRadioButton* RadioButtonInnerpoint = nullptr;
    TGroupBox* GroupBoxCreateMethod = nullptr;
    TRadioButton* RadioButtonInsert = nullptr;
    TRadioButton* RadioButtonPushback = nullptr;
    TText* TextRepeatRate = nullptr;
    TNumberBox* NumberBoxDragCreateVertexCount = nullptr;
    TText* TextDragCreateVertexCount = nullptr;
    TLayout* LayoutDensity = nullptr;
    TText* TextVertexDensity = nullptr;
    TButton* ButtonVertexDensityUP = nullptr;
    TButton* ButtonVertexDensityDOWN = nullptr;
    TExpander* ExpanderEdit = nullptr;
    TText* TextAlign = nullptr;
    TButton* ButtonXAlign = nullptr;
    TButton* ButtonYAlign = nullptr;
    TGroupBox* GroupBoxScale = nullptr;
    TNumberBox* NumberBoxScaleX = nullptr;
    TNumberBox* NumberBoxScaleY = nullptr;
    TButton* ButtonScale = nullptr;
    TText* TextRotation = nullptr;
    TNumberBox* NumberBoxRotation = nullptr;
    TButton* ButtonRotation = nullptr;
    TLayout* LayoutGrid = nullptr;
    TExpander* ExpanderGrid = nullptr;
    TGroupBox* GroupBoxBoxSplit = nullptr;
    TNumberBox* NumberBoxBoxSplitX = nullptr;
    TNumberBox* NumberBoxBoxSplitY = nullptr;
    TButton* ButtonBoxSplit = nullptr;
    TPopupMenu* MeshEditorContextMenu = nullptr;
    TMenuItem* miUndo = nullptr;
    TMenuItem* miRedo = nullptr;
    TMenuItem* miSelectAll = nullptr;
    TMenuItem* miSelectAllOuterPoints = nullptr;
    TMenuItem* miSelectAllInnerPoints = nullptr;
    TMenuItem* miDelete = nullptr;
    TMenuItem* miXAlign = nullptr;
    TMenuItem* miYAlign = nullptr;

    // The fineness spin of the automatic page.
    std::unique_ptr<MeshEditorNumberSpin> autoMeshSpin;
    MoMeshEditorCore core{*this};

    bool m_isShown = false;
    UnicodeString m_vertexCountLabel;
    UnicodeString m_innerPointCountLabel;

    // Class-wide window state, kept in the workspace layouts.
    static int m_windowLeft;
    static int m_windowTop;
    static int m_windowWidth;
    static int m_windowHeight;
    static bool m_isFullScreen;

private:
    // A command's operation of the core runs only while a mesh is open.
    void whenOpen(void (MoMeshEditorCore::*operation)());
    bool isClosed() const { return core.m_isClosed; }
    TNumberBox* box(MoMeshEditorBox which) const;
    // The chooser on the type, and its change run once.
    void selectMeshType(int index);
    void commit(bool& canClose);
    // Set while the window fills its own controls: their events are not the user's.
    bool m_Updating = false;
    // Last: the window leaves its global and its slot before the rest of it goes.
    MoInstancePointer<TMeshEditor> instance_;
    MoHostRegistration<&MoControllerHosts::meshEditor> hostRegistration_;
};

// The window from its construction to its destruction, else null.
extern TMeshEditor* MeshEditor;
