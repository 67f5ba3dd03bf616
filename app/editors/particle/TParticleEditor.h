#pragma once
// The particle editor: one effect document edited in place in a modal
// window. Its tree of emitters and particles, the element panel of the
// selected node, an OpenGL preview in view slot 1 drawn on the render
// thread, a node clipboard and a snapshot undo history of its own. Closing
// the window marks the document modified when it differs from its state at
// opening, and keeps the grid size in the project's effect settings.
//
// One window per program, ParticleEditor, made hidden by the main window
// and opened by MoOpenEffectFile. It is the controller's particle editor
// host from construction to destruction.

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoParticleEditorHost.h"
#include "app/editors/particle/MoEffectCopyData.h"
#include "app/editors/particle/MoEffectUndoData.h"
#include "app/foundation/MoInstancePointer.h"
#include "app/model/MoRgba.h"
#include "app/shell/MoModalEditor.h"
#include "app/undo/MoUndoGroupSection.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

struct AttributeTableST;
struct CellSelectorParams;
class EffectRangeSlider;
class IMoEffectRenderer;
class MoCell;
class MoCustomSlider;
class MoCustomSpinbox;
class MoEffectBehavior;
class MoEffectElementBase;
class MoEffectEditorWindowSettings;
class MoEffectFile;
class MoEffectModel;
class MoEffectNode;
class MoEffectRenderV3;
class MoEffectRenderer;
class MoGLImageHost;
class MoPartState;
class TButton;
class TCheckBox;
class TComboBox;
class TCustomListBox;
class TEdit;
class TExpander;
class TGroupBox;
class TImage;
class TLabel;
class TLayout;
class TListBox;
class TListBoxItem;
class TMenuItem;
class TNumberBox;
class TPanel;
class TPopupBox;
class TPopupMenu;
class TRectangle;
class TScrollBar;
class TSpeedButton;
class TSpinBox;
class TText;
class TTimer;
class TTreeView;
class TTreeViewItem;
class TVertScrollBox;

// One scalar or value-range row of the element panel.
struct EffectEditorAttributeRowObject {
    int index = 0;
    int kind = 0;
    void* value = nullptr;
    TText* label = nullptr;
    MoCustomSpinbox* spinBox = nullptr;
    MoCustomSpinbox* subSpinBox = nullptr;
    EffectRangeSlider* rangeSlider = nullptr;
    MoCustomSlider* slider = nullptr;
};

// One colour-range row: a slider, two spin boxes and two swatches per
// channel (red, green, blue, alpha), and the two whole-colour swatches.
struct EffectEdiotorColorBarObject {
    int index = 0;
    EffectRangeSlider* bars[4] = {};
    TRectangle* valueSwatch = nullptr;
    TRectangle* subvalueSwatch = nullptr;
    TRectangle* valueChannelSwatches[4] = {};
    TRectangle* subvalueChannelSwatches[4] = {};
    MoCustomSpinbox* valueSpinBoxes[4] = {};
    MoCustomSpinbox* subvalueSpinBoxes[4] = {};
    void* rangeValue = nullptr;
};

class TParticleEditor : public MoModalEditor, public MoParticleEditorHost, public MoOwnUndoHistory {
    MO_DECLARE_CLASS(TParticleEditor)
public:
    TParticleEditor(TComponent* owner, MoEffectFile* effectFile);
    ~TParticleEditor() override;

    // ---- MoParticleEditorHost
    void copyDataClear() override;
    void addEmitterToTree() override { whenOpen(&TParticleEditor::addEmitter); }
    void addParticleToTree() override { whenOpen(&TParticleEditor::addParticle); }
    void deleteObjectFromTree() override { whenOpen(&TParticleEditor::deleteCurrentNode); }
    void undo() override { whenOpen(&TParticleEditor::Undo); }
    void redo() override { whenOpen(&TParticleEditor::Redo); }
    void copyObjectFromTree() override { whenOpen(&TParticleEditor::CopyObjectFromTree); }
    void pasteObjectFromTree() override { whenOpen(&TParticleEditor::PasteObjectFromTree); }
    void duplicateObjectFromTree() override { whenOpen(&TParticleEditor::DuplicateObjectFromTree); }
    UnicodeString currentNodeType() const override { return CurrentNodeType(); }
    UnicodeString currentNodeName() const override;
    void renameObjectByTree(const UnicodeString& name) override { RenameObjectByTree(name); }

    // Fills the window for the document and starts its preview.
    void Open(MoEffectFile* file);
    MoEffectFile* effectFile() const { return effectFile_; }
    // Whether a document is open in the window.
    bool isOpen() const { return m_openInstance == this; }

    // ---- the window, modal on the protocol of MoModalEditor at the
    // floating level
    void FormShow(TObject* sender);
    void FormActivate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender);
    void FormResize(TObject*) {}
    void HelpButtonClick(TObject* sender);

    static void ParticleEditor_GetSettings(MoEffectEditorWindowSettings* settings);
    static void ParticleEditor_SetSettings(const MoEffectEditorWindowSettings* settings);
    static void ResetWindowSettings();

    // ---- the effect tree
    void rebuildTree();
    void addTreeItems(TTreeViewItem* parentItem, MoEffectNode* node, int depth, int position);
    UnicodeString nodeToItemText(MoEffectNode* node) const;
    bool hasCurrentNode() const { return currentNode != nullptr; }
    UnicodeString CurrentNodeType() const;
    bool addEmitterCheck(MoEffectNode* node);
    void addEmitter();
    void addParticle();
    void deleteCurrentNode();
    void RenameObjectByTree(const UnicodeString& newName);
    void updateImageSection();
    void TreeView1Click(TObject* sender);
    void TreeView1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void TreeView1KeyUp(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void TreeView1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    void TreeView1ChangeCheck(TObject* sender);
    void OnTreeItemClick(TObject* sender);
    void OnTreeMouseDown(TObject* sender, TMouseButton button, TShiftState shift, float x, float y);
    // The node's level (root 1) and number of children.
    static int nodeLevel(const MoEffectNode* node);
    static int childCount(const MoEffectNode* node);

    // ---- the element panel
    void rebuildAttributePanel();
    void makeElementAttributeRows(TExpander* expander, MoEffectElementBase* element);
    int AttributeTypeVVInt(const AttributeTableST& entry, TExpander* expander, int y);
    int AttributeTypeVVFloat(const AttributeTableST& entry, TExpander* expander, int y);
    int AttributeTypeVVColor(const AttributeTableST& entry, TExpander* expander, int y);
    void applyColorBarChannel(int bar, int channel);
    void ExpandAttributeListChangeCheck(TObject* sender);
    void ExpandAttributeListChangeCheck2(TObject* sender);
    void ExpandAttributeListItemClick(TCustomListBox* sender, TListBoxItem* item);
    void ComboBoxBlendChange(TObject* sender);
    void Image1Paint(TObject* sender, TCanvas* canvas, const TRectF& rect);
    void Image1_dClick(TObject* sender);
    // Where a cell of w x h is drawn in the image panel: a wider cell fills
    // its width, a square or taller one its height, centred.
    static TRectF cellDrawRect(float panelWidth, float panelHeight, int w, int h);
    void onCellSelectorClose(CellSelectorParams* params);
    void SpinBox1Change(TObject* sender);
    void SpinBox1Enter(TObject* sender);
    void SpinBox1KeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void SpinBox1Exit(TObject* sender);
    void SmallScrollBar1Change(TObject* sender);
    void CustomScrollBarChange(TObject* sender);
    void ColorSpinBox1Change(TObject* sender);
    void ColorSpinBox1KeyDown(TObject* sender, Word& key, char16_t& keyChar, TShiftState shift);
    void ColorSpinBox1Exit(TObject* sender);
    void ColorCustomScrollBarChange(TObject* sender);

    // ---- the preview
    void btnPlayClick(TObject* sender);
    void btnStopClick(TObject* sender);
    void btnReloadClick(TObject* sender);
    // The developers' test button, never shown: it opens the easing
    // catalogue modally.
    void TestButtonClick(TObject* sender);
    void reloadProc();
    void _VersionChange(TObject* sender);
    void Timer1Timer(TObject* sender);
    void updateTimeLabel();
    void ScrollBar1Change(TObject* sender);
    void chkLoopChange(TObject* sender);
    void ReversePlayCheckBoxChange(TObject* sender);
    void PopFPSChange(TObject* sender);
    unsigned setSeedButtons(unsigned bits);
    void btnRnd1Click(TObject* sender);
    void btnRandmakeClick(TObject* sender);
    void chkSeedLockChange(TObject* sender);
    void renderBackgroundClick(TObject* sender);
    void editLayoutScaleXChange(TObject* sender);
    void editLayoutScaleYChange(TObject* sender);
    void DebugDrawCheckChange(TObject* sender);
    void GridDrawCheckChange(TObject* sender);
    void GridSizeNumberBoxChangeTracking(TObject* sender);
    void GLDrawerMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, bool& handled);
    // The time label's text for a frame ("Frame : 0003/0060", "∞" when
    // infinite, the frame limited to 9999).
    UnicodeString timeLabelText(float frame) const;
    // Render thread: the three callbacks of view slot 1.
    static bool previewNeedsRender();
    static void drawPreview();
    static void resizePreview(std::int32_t width, std::int32_t height);
    // The frames a draw advances for the elapsed milliseconds, reverse play
    // and the rest at frame 0 of a non-looping effect included.
    static float frameDelta(IMoEffectRenderer* renderer, std::uint32_t elapsed, bool reverseVersion2);
    IMoEffectRenderer* previewRenderer() const { return currentRenderer; }

    // ---- clipboard
    void CopyObjectFromTree();
    void PasteObjectFromTree();
    void DuplicateObjectFromTree();
    // Re-creates below the parent the nodes the record describes; the new
    // node, or null when the parent may not take one. A restore applies the
    // recorded names and visibility as they are and ignores the tree limits,
    // which a pasted copy meets.
    MoEffectNode* PasteObjectFromTree_sub(MoEffectFile* file, COPYDATA* record, MoEffectNode* parent,
                                          bool restore = false);

    // ---- undo
    void addUndoBufferBefore();
    void addUndoBufferAfter();
    // A slider drag's one record (MoOwnUndoHistory): the before snapshot,
    // recording held off while the drag's value handlers run, then given
    // back as found and the record completed.
    void openDragRecord() override;
    void closeDragRecord() override;
    void Undo();
    void Redo();
    void miUndoClick(TObject*) { Undo(); }
    void miRedoClick(TObject*) { Redo(); }
    void getUndoData(EFFECTUNDODATA& data);
    void setUndoData(const EFFECTUNDODATA& data);
    bool setSelectItem(const UnicodeString& text);
    MoEffectNode* getNode(const UnicodeString& name) const;
    bool commandChangeCheck(const COPYDATA& record) const;
    void updateToolBar();
    bool DirtyCheck();
    int undoCount() const { return static_cast<int>(undoList.size()); }

    // ---- the form resource's controls
    TLayout* Layout2 = nullptr;
    TText* Text4 = nullptr;
    TLayout* LayoutToolBar = nullptr;
    TPanel* Panel2 = nullptr;
    TImage* GLDrawer = nullptr;
    TRectangle* Rectangle2 = nullptr;
    TLabel* WarningLabel = nullptr;
    TLayout* Layout1 = nullptr;
    TText* Text3 = nullptr;
    TTreeView* TreeView1 = nullptr;
    TRectangle* bg = nullptr;
    TSpeedButton* btnPlay = nullptr;
    TSpeedButton* btnStop = nullptr;
    TCheckBox* chkLoop = nullptr;
    TCheckBox* ReversePlayCheckBox = nullptr;
    TButton* btnReload = nullptr;
    TButton* TestButton = nullptr;
    TPopupBox* PopFPS = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TCheckBox* chkSeedLock = nullptr;
    TSpeedButton* btnRnd1 = nullptr;
    TSpeedButton* btnRnd2 = nullptr;
    TSpeedButton* btnRnd3 = nullptr;
    TSpeedButton* btnRnd4 = nullptr;
    TSpeedButton* btnRnd5 = nullptr;
    TButton* btnRandmake = nullptr;
    TLabel* Label1 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;
    TText* Text6 = nullptr;
    TRectangle* renderBackground = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TNumberBox* editLayoutScaleX = nullptr;
    TNumberBox* editLayoutScaleY = nullptr;
    TCheckBox* DebugDrawCheck = nullptr;
    TCheckBox* GridDrawCheck = nullptr;
    TText* GridSizeText = nullptr;
    TNumberBox* GridSizeNumberBox = nullptr;
    TPopupBox* Version = nullptr;
    TComboBox* _Version = nullptr;
    TEdit* dammyEdit1 = nullptr;
    TLayout* Layout3 = nullptr;
    TText* Text5 = nullptr;
    TSpeedButton* HelpButton = nullptr;
    TVertScrollBox* VertScrollBox1 = nullptr;
    TExpander* ExpandImage = nullptr;
    TPanel* Image1 = nullptr;
    TText* Text1 = nullptr;
    TText* Text2 = nullptr;
    TPopupBox* ComboBoxBlend = nullptr;
    TExpander* ExpandAttributeSet = nullptr;
    TListBox* ExpandAttributeList = nullptr;
    TSpinBox* SpinDammy = nullptr;
    TPopupMenu* EffectEditorContextMenu = nullptr;
    TMenuItem* miUndo = nullptr;
    TMenuItem* miRedo = nullptr;
    TTimer* Timer1 = nullptr;

    // ---- fields
    UnicodeString frameText;
    // Undo history: the records, how many of them are applied, the record a
    // before snapshot is pending in, the reference state of the modified check.
    std::vector<std::unique_ptr<EFUNDODATA>> undoList;
    int undoCursor = 0;
    bool isUndoEnabled = false;
    std::unique_ptr<EFUNDODATA> pendingUndo;
    bool isBeforeTaken = false;
    bool undoEnabledBeforeDrag = false;
    std::unique_ptr<EFFECTUNDODATA> openUndoData;
    std::unique_ptr<COPYDATA> copyData;
    std::unique_ptr<COPYDATA> duplicateData;
    std::unique_ptr<MoPartState> previewPartState;
    MoCell* selectedCell = nullptr;
    bool isValueChanging = false;
    bool isLoading = false;
    std::vector<EffectEditorAttributeRowObject> attributeRows;
    std::vector<EffectEdiotorColorBarObject> colorBars;
    std::vector<TExpander*> elementExpanders;
    std::map<TTreeViewItem*, MoEffectNode*> itemNodeMap;
    MoEffectNode* currentNode = nullptr;
    MoEffectBehavior* currentBehavior = nullptr;
    TTreeViewItem* currentItem = nullptr;
    bool isBuildingPanel = false;
    // Read by the render thread.
    std::atomic<float> previewZoom{1.0f};
    std::atomic<std::int32_t> currentFrame{0};
    std::atomic<bool> debugDraw{true};
    std::atomic<bool> gridDraw{true};
    std::atomic<std::uint32_t> backgroundARGB{0xFF000000u};
    TSpeedButton* seedButtons[5] = {};
    int selectedElementIndex = 0;
    bool isGLViewReady = false;
    int rendererVersion = -1;
    MoCustomSpinbox* layoutScaleXSpinBox = nullptr;
    MoCustomSpinbox* layoutScaleYSpinBox = nullptr;

    // Class-wide state.
    static TParticleEditor* myInst;
    static TParticleEditor* m_openInstance;
    static int m_windowLeft;
    static int m_windowTop;
    static int m_windowWidth;
    static int m_windowHeight;
    static int m_windowZoom;
    static bool m_isFullScreen;
    static constexpr std::int32_t kPreviewSlot = 1;

    // The preview's renderers; the render thread reads them under the GL lock.
    static std::unique_ptr<MoEffectRenderer> classicRenderer;
    static std::unique_ptr<MoEffectRenderV3> rendererV3;
    static IMoEffectRenderer* currentRenderer;
    static std::atomic<TParticleEditor*> currentEditor;
    static std::atomic<bool> previewRunning;
    static std::atomic<std::uint32_t> lastDrawTick;
    static std::atomic<std::int32_t> previewGridSize;
    static std::atomic<std::int32_t> viewportWidth;
    static std::atomic<std::int32_t> viewportHeight;

private:
    // A command's operation runs only while a document is open.
    void whenOpen(void (TParticleEditor::*operation)());
    void bindControls();
    void setTexts();
    void destroyRenderers();
    void setBackground(const MoRgba<unsigned char>& colour);
    // The spin boxes and sliders of a row, made with their events bound.
    MoCustomSpinbox* makeSpinBox(TControl* parent, float x, float y, float w, float h, float minimum,
                                 float maximum, bool integer, double value);
    TText* makeCaption(TControl* parent, float x, float y, float w, const UnicodeString& text,
                       TAlphaColor colour = 0xFFFFFFFF);
    TRectangle* makeSwatch(TControl* parent, float x, float y, std::uint32_t argb);
    void collectItemTexts(TTreeViewItem* item, std::vector<UnicodeString>& texts) const;
    void collectExpandFlags(TTreeViewItem* item, std::vector<bool>& flags) const;
    void applyExpandFlags(TTreeViewItem* item, const std::vector<bool>& flags, std::size_t& index);
    bool setSelectItemSub(TTreeViewItem* item, const UnicodeString& text);
    MoEffectNode* getNodeSub(TTreeViewItem* item, const UnicodeString& name) const;
    void releaseUndo();
    // Paste's and Duplicate's common end: the record re-created below the
    // parent, the panels rebuilt, the new emitter current.
    void pasteRecord(COPYDATA* record, MoEffectNode* parent);
    // The layout scale box's value into the model's scale.
    void setLayoutScale(TObject* sender, std::int32_t MoEffectModel::*scale);

    MoEffectFile* effectFile_ = nullptr;
    std::unique_ptr<MoGLImageHost> viewHost_;
    std::unique_ptr<CellSelectorParams> cellSelectorParams_;
    bool gridSizeTracking_ = false;
    // Make Random Seed's numbers.
    std::mt19937 random_{std::random_device{}()};
    // Last: the window leaves its globals and its slot before the rest of it goes.
    MoInstancePointer<TParticleEditor> instance_;
    MoInstancePointer<TParticleEditor> particleEditor_;
    MoHostRegistration<&MoControllerHosts::particleEditor> hostRegistration_;
};

// The window from its construction to its destruction, else null.
extern TParticleEditor* ParticleEditor;
