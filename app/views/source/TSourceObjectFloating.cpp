/*
 * Shows the image of one cell map in a scrolling, zooming pane, with a dotted grid and a blinking
 * frame around the current cell. Rebuild takes over a map and SetCurrentCell a cell. SetZoomIndex
 * is the central layout step: a new map, a swapped bitmap, a zoom step and a new grid size all
 * pass through it, and it rescales the frame, remakes the grid lines and ends in ScrollBoxResize,
 * which fits the scroll area. Cell positions are kept in image pixels and multiplied by
 * zoomFactor() for display. Grid and colour choices live in settings(), not in the form.
 */
#include "app/views/source/TSourceObjectFloating.h"

#include "app/colorpicker/MoPickColor.h"
#include "app/dialogs/MoInputNumberDialog.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoSourceObjectHost.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoShellHost.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoViewSettings.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoPaneChrome.h"
#include "app/undo/MoUndoGroupSection.h"
#include "app/views/source/MoPanelBounds.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

MO_DEFINE_CLASS(TSourceObjectFloating, TForm)

TSourceObjectFloating* SourceObjectFloating = nullptr;

// Ascending factors addressed by zoomIndex. Zoom moves one entry at a time, so the order decides
// what zooming in and out mean.
const std::array<float, TSourceObjectFloating::ZoomStepCount> TSourceObjectFloating::zoomSteps = {
    0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 8.0f, 12.0f, 16.0f};

namespace {

// The first line of the info text last composed.
UnicodeString lastInfoText;

// Returns a reference, so callers write through it. Without gOptions the writes land in a static
// fallback that lasts as long as the process. gOptions is looked at anew on each call.
MoCellMapViewSettings& settings() {
    static MoCellMapViewSettings fallback;
    return gOptions ? gOptions->cellMapViewSettings : fallback;
}

// Gives null when the map, its texture or a loaded bitmap is lacking, so callers need just one
// test.
TBitmap* bitmapOf(MoCellMap* map) {
    return map && map->texture && map->texture->isLoaded() ? map->texture->bitmap : nullptr;
}

} // namespace

// One instance at a time: a second construction throws before instance_ is pointed, which leaves
// SourceObjectFloating on the first form. Fields and handlers are bound by name first, and
// LoadResource comes last.
TSourceObjectFloating::TSourceObjectFloating(TComponent* owner) : TForm(owner) {
    if (SourceObjectFloating) throw std::logic_error("TSourceObjectFloating exists already");
    MoBindPaneChrome(*this);
    BindField(u"Rectangle1", Rectangle1);
    BindField(u"Rectangle2", Rectangle2);
    BindField(u"ScrollBox", ScrollBox);
    BindField(u"CellMapHolder", CellMapHolder);
    BindField(u"CellMapBack", CellMapBack);
    BindField(u"CellMapImage", CellMapImage);
    BindField(u"CellBorder", CellBorder);
    BindField(u"UVAnimeBorder", UVAnimeBorder);
    BindField(u"UVAnimeBorder2", UVAnimeBorder2);
    BindField(u"Rectangle3", Rectangle3);
    BindField(u"Text1", Text1);
    BindField(u"Timer1", Timer1);
    BindField(u"Timer2", Timer2);
    BindHandler(u"FormCreate", &TSourceObjectFloating::FormCreate);
    BindHandler(u"FormDestroy", &TSourceObjectFloating::FormDestroy);
    BindHandler(u"FormShow", &TSourceObjectFloating::FormShow);
    BindHandler(u"ScrollBoxResize", &TSourceObjectFloating::ScrollBoxResize);
    BindHandler(u"ScrollBoxMouseWheel", &TSourceObjectFloating::ScrollBoxMouseWheel);
    BindHandler(u"ScrollBoxMouseMove", &TSourceObjectFloating::ScrollBoxMouseMove);
    BindHandler(u"ScrollBoxMouseDown", &TSourceObjectFloating::ScrollBoxMouseDown);
    BindHandler(u"ScrollBoxMouseUp", &TSourceObjectFloating::ScrollBoxMouseUp);
    BindHandler(u"FloatingFormControlEnter", &TSourceObjectFloating::FloatingFormControlEnter);
    BindHandler(u"CellBorderPaint", &TSourceObjectFloating::CellBorderPaint);
    BindHandler(u"UVAnimeBorderPaint", &TSourceObjectFloating::UVAnimeBorderPaint);
    BindHandler(u"Timer1Timer", &TSourceObjectFloating::Timer1Timer);
    BindHandler(u"Timer2Timer", &TSourceObjectFloating::Timer2Timer);
    // This tag is the key the form later hands to the main window host for its caption, its window
    // and the active target.
    SetTagString(MoPaneName(MoWindowId::sourceObject));
    instance_.Point(SourceObjectFloating, this);
    hostRegistration_.Register(this);
    LoadResource(u"SourceObjectFloating");
}

TSourceObjectFloating::~TSourceObjectFloating() = default;

void TSourceObjectFloating::FormCreate(TObject*) {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        if (TStyleBook* book = main->styleBook()) SetStyleBook(book);
    // Entry 7 of zoomSteps is 1.0, so the pane starts at 100 %.
    zoomIndex = 7;
    blinkPhase = false;
    maxCellSize = 4096;
    // Resource names count from 1 and the array from 0, so BorderBitmap1 lands in slot 0 and
    // BorderBitmap4 in slot 3.
    for (int i = 0; i < 4; ++i)
        borderBitmaps[static_cast<std::size_t>(i)].reset(
            MoLoadBitmapResource(UnicodeString(u"BorderBitmap") + IntToStr(i + 1)));
    ScrollBox->SetCanFocus(true);
    ScrollBox->OnKeyDown = TKeyEvent(this, &TSourceObjectFloating::ScrollBoxKeyDown);
    ScrollBox->OnKeyUp = TKeyEvent(this, &TSourceObjectFloating::ScrollBoxKeyUp);
    ScrollBox->OnExit = TNotifyEvent(this, &TSourceObjectFloating::ScrollBoxOnExit);
    // The control draws no outline of its own; CellBorderPaint fills the frame instead.
    CellBorder->Stroke()->SetKind(TBrushKind::None);
    // Both brushes and the four bitmaps must exist before setFramePatterns, which uses the brushes
    // without a null test.
    frameBrushA = std::make_unique<TBrush>(TBrushKind::Bitmap, 0);
    frameBrushB = std::make_unique<TBrush>(TBrushKind::Bitmap, 0);
    setFramePatterns(false);
    CellMapBack->Fill()->SetColor(settings().bgColor.toARGB());
    ScrollBox->SetAutoHide(false);
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
}

// Undoes the registration made at the end of FormCreate.
void TSourceObjectFloating::FormDestroy(TObject*) {
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
}

void TSourceObjectFloating::FormShow(TObject*) { ScrollBox->SetAutoHide(false); }

// Picks the pair of bitmaps that blinkPhase alternates between: slots 2 and 3 when a current cell
// is framed, slots 0 and 1 otherwise.
void TSourceObjectFloating::setFramePatterns(bool current) {
    frameBrushA->SetBitmap(borderBitmaps[current ? 2 : 0].get());
    frameBrushB->SetBitmap(borderBitmaps[current ? 3 : 1].get());
}

// Does nothing while there is no shell, so layout code may call it at any time.
void TSourceObjectFloating::setCommandEnabled(const UnicodeString& command, bool enabled) {
    if (gGxGuiShell) gGxGuiShell->SetCommandEnabled(command, enabled, false);
}

void TSourceObjectFloating::setCommandChecked(const UnicodeString& command, bool checked) {
    if (gGxGuiShell) gGxGuiShell->SetCommandChecked(command, checked);
}

void TSourceObjectFloating::FloatingFormControlEnter(TObject*) {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow) main->setActiveTarget(TagString());
}

// A packed map counts as locked; with no map the answer is false.
bool TSourceObjectFloating::isCellmapLocked() const { return cellMap && cellMap->isPacked(); }

// Limits the value on reading and leaves the stored setting as it is: 0 is used as 2, and 1000 as
// 256. InputGridSize offers the same range.
int TSourceObjectFloating::effectiveGridSize() {
    // A size from the preference file may be anything; the dialog's limits
    // keep the grid from dividing by zero.
    return std::clamp(settings().gridSize, 2, 256);
}

// ---- Showing a cell map ----

void TSourceObjectFloating::Rebuild(MoCellMap* map) {
    // The old cell must go before SetZoomIndex runs, or the frame would be placed from a cell of
    // the previous map.
    cell = nullptr;
    cellMap = map;
    CellBorder->SetVisible(false);
    ContentLayout->SetEnabled(map != nullptr);
    ToolBarLayout->SetEnabled(map != nullptr);
    TBitmap* bitmap = map && !map->fileMissing ? bitmapOf(map) : nullptr;
    CellMapBack->SetVisible(bitmap != nullptr);
    {
        // The bitmap is handed over under the context lock, and the scope releases it before the
        // layout work below. shownBitmap remembers what was handed over, for
        // UpdateOffscreenCellMap to compare.
        MoGLContextLock lock;
        CellMapImage->SetBitmap(bitmap);
        shownBitmap = bitmap;
    }
    // With a map, SetZoomIndex writes the caption itself; without one, the caption is cleared
    // here.
    if (map)
        SetZoomIndex(zoomIndex);
    else if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        main->setPaneTitle(TagString(), UnicodeString());
    showGridLines();
    {
        MoAvoidMenuFlickerSection avoidFlicker;
        setCommandChecked(u"CmToggleShowGrid", settings().showGrid);
        setCommandChecked(u"CmToggleSnapToGrid", settings().snapToGrid);
        UpdateInfoText(0, 0, false, 0, 0, false);
    }
}

// Hands the image control the map's present bitmap if it is a different object from the one shown.
// An unchanged pointer costs no relayout; a changed one repeats the zoom step, since the size may
// differ too.
void TSourceObjectFloating::UpdateOffscreenCellMap() {
    bool changed = false;
    {
        MoGLContextLock lock;
        TBitmap* bitmap = cellMap && !cellMap->fileMissing ? bitmapOf(cellMap) : nullptr;
        if (bitmap != shownBitmap) {
            CellMapImage->SetBitmap(bitmap);
            shownBitmap = bitmap;
            changed = true;
        }
    }
    if (changed) SetZoomIndex(zoomIndex);
}

// The lines exist even when the grid is off and are merely hidden, so toggling the grid needs no
// rebuild.
void TSourceObjectFloating::showGridLines() {
    for (TLine* line : gridLines) line->SetVisible(settings().showGrid);
}

// The index is not checked here, so callers must keep it below ZoomStepCount. Passing the present
// index is useful: it redoes the whole layout after a change of bitmap or grid size.
void TSourceObjectFloating::SetZoomIndex(unsigned index) {
    // The old factor has to be read before zoomIndex changes, because a frame without a cell is
    // rescaled from it.
    const float z0 = zoomFactor();
    zoomIndex = index;
    const float z = zoomFactor();
    TBitmap* bitmap = CellMapImage->Bitmap();
    const int w = bitmap ? bitmap->Width() : 0, h = bitmap ? bitmap->Height() : 0;
    const float zw = std::trunc(static_cast<float>(w) * z), zh = std::trunc(static_cast<float>(h) * z);
    // With a cell, the frame is computed afresh from image pixels: position (10, 20) and size 32 x
    // 16 at zoom 2 give (20, 40) and 64 x 32. A visible frame without a cell has just its screen
    // bounds, so these are divided by the old factor and multiplied by the new one.
    if (cell) {
        CellBorder->SetBounds(static_cast<float>(cell->pos.x) * z, static_cast<float>(cell->pos.y) * z,
                              static_cast<float>(cell->size.x) * z, static_cast<float>(cell->size.y) * z);
        CellBorder->Repaint();
    } else if (CellBorder->Visible()) {
        const float width = std::round(CellBorder->Width() / z0 * z);
        CellBorder->SetBounds(CellBorder->Position()->X() / z0 * z, CellBorder->Position()->Y() / z0 * z, width,
                              CellBorder->Height() / z0 * z);
    }
    if (cellMap) {
        // Zooming in is disabled on the last step and zooming out on step 0, matching the limits
        // in Zoom.
        setCommandEnabled(u"SoZoomIn", index + 1 < ZoomStepCount);
        setCommandEnabled(u"SoZoomOut", index >= 1);
    }
    // Deleted lines leave dangling pointers in the list, so it is cleared before new ones are
    // added.
    for (TLine* line : gridLines) delete line;
    gridLines.clear();
    const int g = effectiveGridSize();
    // Rounds up, so that a partial last column counts. Width 100 with grid 32 gives 4 columns and
    // lines at 32, 64 and 96; width 64 gives 2 columns and one line at 32, none on the edge.
    // Without a bitmap both counts are 0 and no line is made.
    const int columns = (w + g - 1) / g, rows = (h + g - 1) / g;
    const TAlphaColor colour = settings().gridColor.toARGB();
    auto addLine = [&](float x, float y, float width, float height, TLineType type) {
        auto* line = new TLine(CellMapImage);
        line->SetLineType(type);
        line->SetBounds(x, y, width, height);
        line->Stroke()->SetColor(colour);
        line->Stroke()->SetDash(TStrokeDash::Dot);
        // Lets the mouse reach what lies beneath the line.
        line->SetHitTest(false);
        CellMapImage->AddObject(line);
        gridLines.push_back(line);
    };
    for (int k = 1; k < columns; ++k) addLine(static_cast<float>(k * g) * z, 0, 1, zh, TLineType::Left);
    for (int k = 1; k < rows; ++k) addLine(0, static_cast<float>(k * g) * z, zw, 1, TLineType::Top);
    // The frame lies above the lines.
    CellMapImage->RemoveObject(CellBorder);
    CellMapImage->AddObject(CellBorder);
    showGridLines();
    CellMapBack->Repaint();
    // The zoom and size are the status beside the pane's caption.
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        main->setPaneTitle(TagString(), cellMap ? Format(u"(%u%%) %u x %u", {static_cast<unsigned>(z * 100.0f),
                                                                             static_cast<unsigned>(w),
                                                                             static_cast<unsigned>(h)})
                                                : UnicodeString());
    OnUVAnimeChange();
    // The backing takes the zoomed image size first; ScrollBoxResize then fits the holder to the
    // same truncated size or larger.
    CellMapBack->SetSize(zw, zh);
    ScrollBoxResize(ScrollBox);
}

// Keeps the content under zoomAnchor in place by remembering it as a fraction of the content size.
// With content 1000 wide, viewport 300 and anchor 100 the fraction is 0.4; at a new width of 2000
// the viewport moves to 800 - 100 = 700. At either end of the steps it returns with nothing
// changed.
void TSourceObjectFloating::Zoom(bool in, bool keepAnchor) {
    const TRectF content = ScrollBox->ContentBounds();
    const TPointF viewport = ScrollBox->ViewportPosition();
    const float fx = content.Width() > 0 ? (viewport.X + zoomAnchor.X) / content.Width() : 0;
    const float fy = content.Height() > 0 ? (viewport.Y + zoomAnchor.Y) / content.Height() : 0;
    if (in && zoomIndex + 1 < ZoomStepCount)
        SetZoomIndex(zoomIndex + 1);
    else if (!in && zoomIndex > 0)
        SetZoomIndex(zoomIndex - 1);
    else
        return;
    if (keepAnchor) {
        const TRectF after = ScrollBox->ContentBounds();
        ScrollBox->SetViewportPosition(TPointF(after.Width() * fx - zoomAnchor.X, after.Height() * fy - zoomAnchor.Y));
    }
}

void TSourceObjectFloating::ScrollBoxMouseWheel(TObject*, TShiftState, int wheelDelta, bool& handled) {
    // The wheel zooms; it never scrolls this view, nor zooms under a pan.
    if (panning) {
        handled = true;
        return;
    }
    // The bars are hidden during the zoom and shown again afterwards, which changes the room for
    // the holder and calls for the extra fit at the end.
    ScrollBox->SetShowScrollBars(false);
    if (wheelDelta != 0) {
        Zoom(wheelDelta > 0, true);
        handled = true;
    }
    ScrollBox->SetShowScrollBars(true);
    // The holder was fitted to the box without its bars.
    ScrollBoxResize(ScrollBox);
}

void TSourceObjectFloating::ScrollBoxResize(TObject*) {
    TBitmap* bitmap = CellMapImage->Bitmap();
    const int w = bitmap ? bitmap->Width() : 0, h = bitmap ? bitmap->Height() : 0;
    // Without an image there is nothing to fit, and the holder keeps its size.
    if (w < 1 || h < 1) return;
    const float z = zoomFactor();
    const float zw = std::trunc(static_cast<float>(w) * z), zh = std::trunc(static_cast<float>(h) * z);
    // Read before the two realignments and put back after them, so refitting does not lose the
    // scroll position.
    const TPointF viewport = ScrollBox->ViewportPosition();
    // First pass: the holder is at least as large as the whole box. A 100 x 100 image in a 300 x
    // 200 box gets a 300 x 200 holder; if the bars then leave 284 x 184, the second pass shrinks
    // it to that.
    CellMapHolder->SetSize(std::max(zw, std::trunc(ScrollBox->Width())), std::max(zh, std::trunc(ScrollBox->Height())));
    ScrollBox->RealignContent();
    // Then to the client the scroll bars leave, so that a smaller image
    // stays centred without a scroll range.
    const TSizeF client = ScrollBox->ViewportSize();
    CellMapHolder->SetSize(std::max(zw, std::trunc(client.cx)), std::max(zh, std::trunc(client.cy)));
    ScrollBox->RealignContent();
    ScrollBox->SetViewportPosition(viewport);
}

// With repeatLast the coordinates and size are ignored and the previous first line is reused,
// which refreshes the wrap and filter line alone. Otherwise (10, 20) with size 32 x 16 reads "(10,
// 20) - 32 x 16", or "10, 20" without the size.
void TSourceObjectFloating::UpdateInfoText(int x, int y, bool withSize, unsigned w, unsigned h, bool repeatLast) {
    UnicodeString text;
    if (repeatLast) {
        text = lastInfoText;
    } else {
        text = withSize ? Format(u"(%d, %d) - %u x %u", {x, y, w, h}) : Format(u"%d, %d", {x, y});
        lastInfoText = text;
    }
    if (MoProject* project = gController.project; project && cellMap) {
        // The map's own modes count when it overrides the texture settings; otherwise the
        // project's do.
        const bool own = cellMap->overrideTexSettings;
        text += u"\n" + enumDisplayName(own ? cellMap->wrapMode : project->settings_.wrapMode) + u"  " +
                enumDisplayName(own ? cellMap->filterMode : project->settings_.filterMode);
    }
    // Unchanged text is not set again, which spares a repaint.
    if (text != Text1->Text()) {
        Text1->SetText(text);
        Text1->Repaint();
    }
}

// ---- The frame ----

void TSourceObjectFloating::CellBorderPaint(TObject*, TCanvas* canvas, const TRectF&) {
    const TBrush* brush = blinkPhase ? frameBrushB.get() : frameBrushA.get();
    const float W = CellBorder->Width(), H = CellBorder->Height();
    // Four strips one unit thick: left, top, right and bottom. The left strip covers both left
    // corners, so the top and bottom ones start at 1.
    const TRectF strips[] = {{0, 0, 1, H}, {1, 0, W, 1}, {W - 1, 1, W, H}, {1, H - 1, W, H}};
    for (const TRectF& strip : strips) canvas->FillRect(strip, 0, 0, TCanvas::AllCorners, 1.0f, brush);
}

void TSourceObjectFloating::Timer1Timer(TObject*) {
    if (!CellBorder->Visible()) return;
    blinkPhase = !blinkPhase;
    // The blink changes the frame's strips alone, not the window.
    CellBorder->InvalidateRect(CellBorder->LocalRect());
}

// The cell must be stored first, because OnCellUpdate ignores a cell other than the stored one.
// Null removes the frame.
void TSourceObjectFloating::SetCurrentCell(MoCell* c) {
    cell = c;
    OnCellUpdate(c);
}

void TSourceObjectFloating::OnCellUpdate(MoCell* c) {
    if (c != cell) return;
    if (c) {
        const float z = zoomFactor();
        CellBorder->SetBounds(static_cast<float>(c->pos.x) * z, static_cast<float>(c->pos.y) * z,
                              static_cast<float>(c->size.x) * z, static_cast<float>(c->size.y) * z);
        CellBorder->SetVisible(true);
        CellBorder->Repaint();
        UpdateInfoText(c->pos.x, c->pos.y, true, static_cast<unsigned>(c->size.x), static_cast<unsigned>(c->size.y),
                       false);
        setFramePatterns(true);
    } else {
        setFramePatterns(false);
        CellBorder->SetVisible(false);
    }
    // Run by hand to flip the phase and redraw the frame at once instead of at the next tick. With
    // the frame hidden it returns straight away.
    Timer1Timer(Timer1);
}

// ---- Grid commands ----

void TSourceObjectFloating::ShowGrid() {
    settings().showGrid = !settings().showGrid;
    showGridLines();
    CellMapBack->Repaint();
    setCommandChecked(u"CmToggleShowGrid", settings().showGrid);
}

void TSourceObjectFloating::ToggleSnapToGrid() {
    settings().snapToGrid = !settings().snapToGrid;
    setCommandChecked(u"CmToggleSnapToGrid", settings().snapToGrid);
}

// If the dialog returns false, the setting stays untouched. Otherwise the present zoom index is
// applied again, since the grid lines must be remade at the new spacing.
void TSourceObjectFloating::InputGridSize() {
    int value = 0;
    if (!MoInputNumberDialog(this, GxUiText(u"InputGridSizeDlg"), GxUiText(u"InputGridSizeDlgDesc"), effectiveGridSize(),
                             value, 2, 256))
        return;
    settings().gridSize = value;
    SetZoomIndex(zoomIndex);
}

void TSourceObjectFloating::ChangeGridColor() {
    // The callback holds a plain this, so the form must still exist whenever it runs. It recolours
    // the existing lines in place; later ones take the colour from the setting in SetZoomIndex.
    MoOpenColorPicker(settings().gridColor, true, [this](const MoRgba<unsigned char>& colour) {
        settings().gridColor = colour;
        for (TLine* line : gridLines) line->Stroke()->SetColor(colour.toAlphaColor());
    });
}

// Updates both the visible backing and the setting, which FormCreate reads to colour the backing
// of a new form.
void TSourceObjectFloating::ChangeBGColor() {
    MoOpenColorPicker(settings().bgColor, true, [this](const MoRgba<unsigned char>& colour) {
        CellMapBack->Fill()->SetColor(colour.toAlphaColor());
        settings().bgColor = colour;
    });
}

// The bounds helper is called for both docking and floating, before the early return. Focus moves
// to the scroll box just when the pane floats and the box is enabled, because its key handlers are
// attached to that control.
void TSourceObjectFloating::onFloatingChanged(bool floating) {
    MoKeepFloatingBounds(this, floatingBounds, floating);
    // The keys reach the view in its own window at once.
    if (!floating || !ScrollBox->AbsoluteEnabled()) return;
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        if (TCommonCustomForm* window = main->paneWindow(TagString())) window->SetFocused(ScrollBox);
}
