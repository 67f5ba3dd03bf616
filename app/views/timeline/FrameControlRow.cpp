/*
 * Keeps the timeline's row records and builds the drawing resources they share. InitChartResource
 * must run before any row is measured: it reads the colours, draws the cell images from them, then
 * loads the buttons and icons whose sizes the row geometry uses. Rows hold their children by value
 * and point back at their parent, so copying goes through copyFrom and then adoptChildren to keep
 * those pointers right. GetTitleRect measures a title on a shared bitmap, while GetExtentRect
 * works from the title rectangle already stored in the row.
 */
#include "app/views/timeline/FrameControlRow.h"

#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoShellHost.h"
#include "app/model/MoPart.h"
#include "app/shell/GxGuiShell.h"
#include "app/imaging/MoBitmapResource.h"
#include "platform/ui/Bitmap.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"

#include <cmath>
#include <utility>

using namespace FrameControlGeometry;

// The cell images are drawn at this width, so a new value shows in them only after
// InitChartResource has run again.
int FrameControlRow::FrameWidth = 16;
// These four stay 0 until InitChartResource has loaded the images; title and extent rectangles
// computed earlier come out too narrow.
int FrameControlRow::ButtonWidth = 0;
int FrameControlRow::ButtonHeight = 0;
int FrameControlRow::IconWidth = 0;
int FrameControlRow::IconHeight = 0;

// A further colour needs a declaration in the class, a definition here and an entry in the table
// of InitChartResource; without the entry it stays 0.
TAlphaColor FrameControlRow::TreeTitleColor = 0, FrameControlRow::TreeItemBorderColor = 0,
            FrameControlRow::TreeItemBack1Color = 0, FrameControlRow::TreeItemBack2Color = 0,
            FrameControlRow::TreeAttrBack1Color = 0, FrameControlRow::TreeAttrBack2Color = 0,
            FrameControlRow::TreeSelectedOverlayColor = 0, FrameControlRow::TreeSelectedBorderColor = 0,
            FrameControlRow::TreeJointPartsColor = 0, FrameControlRow::ChartItemBorderColor = 0,
            FrameControlRow::ChartItem1Color = 0, FrameControlRow::ChartItem2Color = 0,
            FrameControlRow::ChartItemMark1Color = 0, FrameControlRow::ChartItemMark2Color = 0,
            FrameControlRow::ChartAttr1Color = 0, FrameControlRow::ChartAttr2Color = 0,
            FrameControlRow::ChartAttrMark1Color = 0, FrameControlRow::ChartAttrMark2Color = 0,
            FrameControlRow::ChartItemLine1Color = 0, FrameControlRow::ChartItemLine2Color = 0,
            FrameControlRow::ChartItemLine3Color = 0, FrameControlRow::ChartItemLine4Color = 0,
            FrameControlRow::ChartItemLineInvisible1Color = 0, FrameControlRow::ChartItemLineInvisible2Color = 0,
            FrameControlRow::ChartAttrLine1Color = 0, FrameControlRow::ChartAttrLine2Color = 0,
            FrameControlRow::ChartAttrLine3Color = 0, FrameControlRow::ChartAttrLine4Color = 0,
            FrameControlRow::ChartAttrLineInvisible1Color = 0, FrameControlRow::ChartAttrLineInvisible2Color = 0,
            FrameControlRow::ChartItemMarkWithUserData1Color = 0,
            FrameControlRow::ChartItemMarkWithUserData2Color = 0, FrameControlRow::ChartItemInstanceRangeColor = 0,
            FrameControlRow::ChartItemFindAttributeColor = 0;

// Declared in the order the program releases them backwards: the measuring
// bitmap first, the buttons last.
std::unique_ptr<TBitmap> FrameControlRow::ButtonImages[ButtonImageCount];
std::unique_ptr<TBitmap> FrameControlRow::IconImages[IconImageCount];
std::unique_ptr<TBitmap> FrameControlRow::ItemCellImages[ItemCellCount];
std::unique_ptr<TBitmap> FrameControlRow::AttrCellImages[AttrCellCount];
std::unique_ptr<TBitmap> FrameControlRow::MeasureBitmap;

// Without a shell this and the two FrameControlScaled overloads agree on leaving sizes unscaled.
float FrameControlScale() { return gGxGuiShell ? gGxGuiShell->GetScale() : 1.0f; }

TRect FrameControlScaled(const TRect& rect) { return gGxGuiShell ? gGxGuiShell->Scaled(rect) : rect; }

int FrameControlScaled(int value) { return gGxGuiShell ? gGxGuiShell->Scaled(value) : value; }

// The corner radii are 0, so the corner set and the bevel type have no visible effect. The canvas
// keeps this brush kind and colour afterwards.
void FrameControlFill(TCanvas* canvas, const TRectF& rect, TAlphaColor color) {
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(color);
    canvas->FillRect(rect, 0, 0, TCanvas::AllCorners, 1, TCanvas::TCornerType::Bevel);
}

// ---- the row record ----

FrameControlRow::FrameControlRow(const UnicodeString& title, MoPart* part) : m_Title(title), m_pPart(part) {
    // A snapshot of the part's lock: a later change to the part does not reach m_bLocked by
    // itself, whereas IsPartLocked reads the part each time.
    m_bLocked = IsPartLocked();
}

// Declaring the copy operations and the destructor leaves the class without implicit moves, so
// even std::move on a row comes through here or the assignment. That matters because the children
// hold the address of their parent, which changes with the row.
FrameControlRow::FrameControlRow(const FrameControlRow& other) {
    copyFrom(other);
    adoptChildren();
}

FrameControlRow& FrameControlRow::operator=(const FrameControlRow& other) {
    if (this != &other) {
        copyFrom(other);
        adoptChildren();
    }
    return *this;
}

FrameControlRow::~FrameControlRow() = default;

// Members are listed by hand, so a new one is lost in copies unless it is added here. The part and
// the track tables are shared with the source, as only their pointers are copied.
void FrameControlRow::copyFrom(const FrameControlRow& other) {
    m_pPart = other.m_pPart;
    m_Title = other.m_Title;
    m_bTitleChanged = other.m_bTitleChanged;
    m_bCollapsed = other.m_bCollapsed;
    m_bAttrFolded = other.m_bAttrFolded;
    m_bVisible = other.m_bVisible;
    m_bLocked = other.m_bLocked;
    m_bSelected = other.m_bSelected;
    m_bHiddenByCollapse = other.m_bHiddenByCollapse;
    m_bOddRow = other.m_bOddRow;
    m_pAnimeTracks = other.m_pAnimeTracks;
    m_pSetupTracks = other.m_pSetupTracks;
    // The topmost copied row keeps the source's parent, although that parent does not hold the
    // copy among its children. For the rows below, adoptChildren replaces this value.
    m_pParent = other.m_pParent;
    m_nDepth = other.m_nDepth;
    m_nLayoutIndex = other.m_nLayoutIndex;
    // Copying the deque copies each child through this class's own copy operations, so the whole
    // subtree is duplicated and every level adopts its children in turn.
    m_Children = other.m_Children;
}

// A copied child would otherwise still name the row it was copied from.
void FrameControlRow::adoptChildren() {
    for (FrameControlRow& child : m_Children) child.m_pParent = this;
}

// The flag is raised even if the text is the same. m_TitleRect is not measured again here, so
// GetExtentRect goes on using the old width until a new rectangle is stored.
void FrameControlRow::SetTitle(const UnicodeString& title) {
    m_Title = title;
    m_bTitleChanged = true;
}

bool FrameControlRow::IsAncestorOf(const FrameControlRow& other) const {
    // Rows are compared by address, so a copy of an ancestor does not count as one. The walk ends
    // at a row with a null parent.
    for (const FrameControlRow* row = other.m_pParent; row; row = row->m_pParent)
        if (row == this) return true;
    return false;
}

void FrameControlRow::SetPartsLock(bool lock) const {
    if (m_pPart && gEditOperations) gEditOperations->ChangePartLock(m_pPart, lock);
}

// A row without a part is reported as unlocked.
bool FrameControlRow::IsPartLocked() const { return m_pPart && m_pPart->locked; }

// With three attribute lines unfolded the height is 20 + 3 * 16 = 68; folded, empty or with
// showAttrLines false it is 20.
int FrameControlRow::GetHeight(bool showAttrLines) const {
    if (showAttrLines && !m_bAttrFolded && !m_AttrLines.empty())
        return ItemHeight + AttrItemHeight * int(m_AttrLines.size());
    return ItemHeight;
}

TRect FrameControlRow::GetTitleRect() const {
    // Room for four buttons and one icon before the text. With buttons and icons 16 wide this is
    // 18 + 54 + 18 + 2 = 92. The indent is left out, since the box is for depth 0.
    const int x0 = (ButtonMargin + ButtonWidth) + 3 * (ButtonSpacing + ButtonWidth) + (IconSpacing + IconWidth) +
                   TitleSpacing;
    // MeasureBitmap is dereferenced unchecked, so InitChartResource must have run before this.
    TCanvas* canvas = MoBitmapCanvas(*MeasureBitmap);
    canvas->Font()->SetSize(TitleFontSize);
    // The box starts with no width and MeasureText replaces it with the bounds of the text, kept
    // on one line because wrapping is off.
    TRectF box(float(x0), 0, float(x0), float(ItemHeight - 2));
    canvas->MeasureText(box, m_Title, false, 0, TTextAlign::Leading, TTextAlign::Center);
    auto round = [](float v) { return int(std::round(v)); };
    TRect rect{round(box.Left), round(box.Top), round(box.Right), round(box.Bottom)};
    // Added on top of the measured width: a title of five characters gains 5 * 12 + 15 = 75
    // pixels.
    rect.Right += TitleFontSize * m_Title.Length() + 15;
    return rect;
}

TRect FrameControlRow::GetExtentRect(bool showAttrLines) const {
    // The indent plus two button columns. At depth 2 with buttons 16 wide it is 20 + 18 + 18 = 56.
    const int left = m_nDepth * IndentWidth + (ButtonMargin + ButtonWidth) + (ButtonSpacing + ButtonWidth);
    // Uses the stored m_TitleRect and does not measure, so the caller must have set it; a fresh
    // copy has a zero rectangle and gets no room for its title. The terms before the title width
    // match the offset in GetTitleRect and must change together with it.
    const int right = left + (ButtonMargin + ButtonWidth) + 3 * (ButtonSpacing + ButtonWidth) +
                      (IconSpacing + IconWidth) + TitleSpacing + m_TitleRect.Width();
    return {left, 0, right, GetHeight(showAttrLines)};
}

// ---- the shared resources ----

namespace {

// With no shell host the default table supplies the colour, so the resources can be built without
// one.
TAlphaColor color(const char16_t* name) {
    if (MoShellHost* shell = MoGetShellHost()) return shell->ColorTable(name);
    return MoDefaultColorTable(name);
}

using Draw = void (*)(TCanvas*, int w, int h, TAlphaColor);

// A thickness of 2 reaches one pixel to either side of the path. The outlined shapes are therefore
// inset by one pixel more than the filled ones, and both cover the same area.
void stroke(TCanvas* canvas, TAlphaColor c) {
    canvas->Stroke()->SetKind(TBrushKind::Solid);
    canvas->Stroke()->SetColor(c);
    canvas->Stroke()->SetThickness(2);
}

// A fresh image of w x h: the grid colour, then the stripe colour inside
// the one-pixel grid line on the left and top.
std::unique_ptr<TBitmap> baseImage(int w, int h, TAlphaColor stripe) {
    auto image = std::make_unique<TBitmap>(w, h);
    TCanvas* canvas = MoBitmapCanvas(*image);
    canvas->BeginScene();
    canvas->Clear(FrameControlRow::ChartItemBorderColor);
    FrameControlFill(canvas, TRectF(1, 1, float(w), float(h)), stripe);
    canvas->EndScene();
    return image;
}

// A copy of a base image with one shape drawn on it.
template <typename Shape>
std::unique_ptr<TBitmap> shapeImage(const TBitmap& base, Shape&& shape) {
    // The shape goes on a copy because each base image is used again for the later cells of its
    // stripe.
    auto image = std::make_unique<TBitmap>(base.Width(), base.Height());
    image->Assign(&base);
    TCanvas* canvas = MoBitmapCanvas(*image);
    canvas->BeginScene();
    shape(canvas);
    canvas->EndScene();
    return image;
}

// Fills the part line cells in pairs: i % 2 picks the stripe and the colour of the pair, i / 2 the
// shape. Cell 11, for example, is drawn on base 1 with pair[4][1], the second user data colour, as
// the large ellipse of case 5. Code that picks a cell by number depends on this order.
void buildItemCells() {
    using R = FrameControlRow;
    const int w = R::FrameWidth, h = R::ItemHeight;
    const float W = float(w), H = float(h);
    // The top of the bar: with a height of 20 it is 14 / 2 + 2 = 9, so the bar covers 9 to 12, the
    // middle of the area below the grid line.
    const float c = float((h - 6) / 2 + 2);
    R::ItemCellImages[0] = baseImage(w, h, R::ChartItem1Color);
    R::ItemCellImages[1] = baseImage(w, h, R::ChartItem2Color);
    auto ellipse = [](TRectF r, TAlphaColor col) {
        return [r, col](TCanvas* canvas) {
            canvas->Fill()->SetKind(TBrushKind::Solid);
            canvas->Fill()->SetColor(col);
            canvas->FillEllipse(r, 1);
        };
    };
    auto outline = [](TRectF r, TAlphaColor col) {
        return [r, col](TCanvas* canvas) {
            stroke(canvas, col);
            canvas->DrawEllipse(r, 1);
        };
    };
    auto bar = [](TRectF r, TAlphaColor col) {
        return [r, col](TCanvas* canvas) { FrameControlFill(canvas, r, col); };
    };
    // One row for each value of i / 2 from 1 to 7, hence the - 1 in the lookup. A larger
    // ItemCellCount needs more rows here.
    const TAlphaColor pair[][2] = {
        {R::ChartItemMark1Color, R::ChartItemMark2Color},
        {R::ChartItemMark1Color, R::ChartItemMark2Color},
        {R::ChartItemLine1Color, R::ChartItemLine2Color},
        {R::ChartItemLineInvisible1Color, R::ChartItemLineInvisible2Color},
        {R::ChartItemMarkWithUserData1Color, R::ChartItemMarkWithUserData2Color},
        {R::ChartItemMarkWithUserData1Color, R::ChartItemMarkWithUserData2Color},
        {R::ChartItemLine3Color, R::ChartItemLine4Color},
    };
    // Starts at 2 because cells 0 and 1 are the base images, which must exist before any shape is
    // drawn on a copy of them.
    for (int i = 2; i < R::ItemCellCount; ++i) {
        const TBitmap& base = *R::ItemCellImages[i % 2];
        const TAlphaColor col = pair[i / 2 - 1][i % 2];
        switch (i / 2) {
        // The left and top insets are one larger than the right and bottom ones, which centres the
        // shape in the area inside the grid line: at 16 by 20 the ellipse spans 4 to 13 and 4 to
        // 17.
        case 1: R::ItemCellImages[i] = shapeImage(base, ellipse({4, 4, W - 3, H - 3}, col)); break;
        case 2:
        case 6: R::ItemCellImages[i] = shapeImage(base, outline({5, 5, W - 4, H - 4}, col)); break;
        case 5: R::ItemCellImages[i] = shapeImage(base, ellipse({2, 2, W - 1, H - 1}, col)); break;
        default: R::ItemCellImages[i] = shapeImage(base, bar({2, c, W - 1, c + 3}, col)); break;
        }
    }
}

// Works like buildItemCells, with a pair per shape, but the curves take four cells each. Cells 10
// to 25 hold them, between the straight bars of 6 to 9 and the last bar pair, 26 and 27.
void buildAttrCells() {
    using R = FrameControlRow;
    const int w = R::FrameWidth, h = R::AttrItemHeight;
    const float W = float(w), A = float(h);
    // The extent of the curves. The divisions below are whole-number ones: at 16 by 16 both are 9,
    // a / 2 is 4 and a / 4 is 2.
    const int a = w - 7, b = h - 7;
    const float c = float((h - 9) / 2 + 4);
    R::AttrCellImages[0] = baseImage(w, h, R::ChartAttr1Color);
    R::AttrCellImages[1] = baseImage(w, h, R::ChartAttr2Color);
    auto pt = [](int x, int y) { return TPointF(float(x), float(y)); };
    // Each arc is given by centre, radii, start angle and sweep. At 16 by 16 the first is an arch
    // around (8, 13) with radii 6 and 9; the second joins a small arch and a small dip into a
    // wave; the last two are quarter arcs bending opposite ways.
    TPathData curves[4];
    curves[0].AddArc(pt(a / 2 + 4, b + 4), pt(a / 2 + 2, b), -180, 180);
    curves[1].AddArc(pt(a / 4 + 3, b / 2 + 3), pt(a / 4 + 1, b / 2), -180, 180);
    curves[1].AddArc(pt(a / 4 + a / 2 + 5, b / 2 + 5), pt(a / 4 + 1, b / 2), -180, -180);
    curves[2].AddArc(pt(3, 3), pt(a + 2, b + 1), -270, -90);
    curves[3].AddArc(pt(3, b + 4), pt(a + 2, b + 1), -90, 90);
    auto square = [](TRectF r, TAlphaColor col) {
        return [r, col](TCanvas* canvas) { FrameControlFill(canvas, r, col); };
    };
    auto frame = [](TRectF r, TAlphaColor col) {
        return [r, col](TCanvas* canvas) {
            stroke(canvas, col);
            canvas->DrawRect(r, 0, 0, TCanvas::AllCorners, 1, TCanvas::TCornerType::Bevel);
        };
    };
    // Only the pointer to the curve is captured. That holds because shapeImage calls the shape
    // before it returns, while curves is still alive.
    auto path = [](const TPathData* p, TAlphaColor col) {
        return [p, col](TCanvas* canvas) {
            stroke(canvas, col);
            canvas->DrawPath(*p, 1);
        };
    };
    // Four colours per curve, the visible pair and then the invisible pair. Cell 17 gives (17 -
    // 10) / 4 = 1 and (17 - 10) % 4 = 3: the second curve in the second invisible colour. As 10 is
    // even, the colour's parity still matches the base image.
    const TAlphaColor lines[4] = {R::ChartAttrLine1Color, R::ChartAttrLine2Color, R::ChartAttrLineInvisible1Color,
                                  R::ChartAttrLineInvisible2Color};
    for (int i = 2; i < R::AttrCellCount; ++i) {
        const TBitmap& base = *R::AttrCellImages[i % 2];
        // True for an even index, which goes with base image 0 and the first colour of each pair.
        const bool odd = i % 2 == 0;
        std::unique_ptr<TBitmap> image;
        if (i < 4)
            image = shapeImage(base, square({4, 4, W - 3, A - 3}, odd ? R::ChartAttrMark1Color : R::ChartAttrMark2Color));
        else if (i < 6)
            image = shapeImage(base, frame({5, 5, W - 4, A - 4}, odd ? R::ChartAttrMark1Color : R::ChartAttrMark2Color));
        else if (i < 8)
            image = shapeImage(base, square({2, c, W - 1, c + 2}, odd ? R::ChartAttrLine1Color : R::ChartAttrLine2Color));
        else if (i < 10)
            image = shapeImage(base, square({2, c, W - 1, c + 2},
                                            odd ? R::ChartAttrLineInvisible1Color : R::ChartAttrLineInvisible2Color));
        else if (i < 26)
            image = shapeImage(base, path(&curves[(i - 10) / 4], lines[(i - 10) % 4]));
        else
            image = shapeImage(base, square({2, c, W - 1, c + 2}, odd ? R::ChartAttrLine3Color : R::ChartAttrLine4Color));
        R::AttrCellImages[i] = std::move(image);
    }
}

}  // namespace

void FrameControlRow::InitChartResource() {
    struct Entry {
        TAlphaColor* member;
        const char16_t* name;
    };
    const Entry colors[] = {
        {&TreeTitleColor, u"TreeTitle"},
        {&TreeItemBorderColor, u"TreeItemBorder"},
        {&TreeItemBack1Color, u"TreeItemBack1"},
        {&TreeItemBack2Color, u"TreeItemBack2"},
        {&TreeAttrBack1Color, u"TreeAttrBack1"},
        {&TreeAttrBack2Color, u"TreeAttrBack2"},
        {&TreeSelectedOverlayColor, u"TreeSelectedOverlay"},
        {&TreeSelectedBorderColor, u"TreeSelectedBorder"},
        {&TreeJointPartsColor, u"TreeJointParts"},
        {&ChartItemBorderColor, u"ChartItemBorder"},
        {&ChartItem1Color, u"ChartItem1"},
        {&ChartItem2Color, u"ChartItem2"},
        {&ChartItemMark1Color, u"ChartItemMark1"},
        {&ChartItemMark2Color, u"ChartItemMark2"},
        {&ChartAttr1Color, u"ChartAttr1"},
        {&ChartAttr2Color, u"ChartAttr2"},
        {&ChartAttrMark1Color, u"ChartAttrMark1"},
        {&ChartAttrMark2Color, u"ChartAttrMark2"},
        {&ChartItemLine1Color, u"ChartItemLine1"},
        {&ChartItemLine2Color, u"ChartItemLine2"},
        {&ChartItemLine3Color, u"ChartItemLine3"},
        {&ChartItemLine4Color, u"ChartItemLine4"},
        {&ChartItemLineInvisible1Color, u"ChartItemLineInvisible1"},
        {&ChartItemLineInvisible2Color, u"ChartItemLineInvisible2"},
        {&ChartAttrLine1Color, u"ChartAttrLine1"},
        {&ChartAttrLine2Color, u"ChartAttrLine2"},
        {&ChartAttrLine3Color, u"ChartAttrLine3"},
        {&ChartAttrLine4Color, u"ChartAttrLine4"},
        {&ChartAttrLineInvisible1Color, u"ChartAttrLineInvisible1"},
        {&ChartAttrLineInvisible2Color, u"ChartAttrLineInvisible2"},
        {&ChartItemMarkWithUserData1Color, u"ChartItemMarkWithUserData1"},
        {&ChartItemMarkWithUserData2Color, u"ChartItemMarkWithUserData2"},
        {&ChartItemInstanceRangeColor, u"ChartItemInstanceRange"},
        {&ChartItemFindAttributeColor, u"ChartItemFindAttribute"},
    };
    // Must come before the cell builders, which read these members while drawing; the other way
    // round the cells would show the previous colours.
    for (const Entry& entry : colors) *entry.member = color(entry.name);

    buildItemCells();
    buildAttrCells();

    // Slot i takes resource TreeBtn(i + 1), so slot 0 holds TreeBtn1. reset takes ownership of the
    // loaded bitmap and frees the one before it, so a raw pointer to an image must not be kept
    // across a rebuild.
    for (int i = 0; i < 8; ++i) ButtonImages[i].reset(MoLoadBitmapResource(UnicodeString(u"TreeBtn") + IntToStr(i + 1)));
    // The first button sets the size the row geometry uses for every button column, whatever the
    // other images measure; the icons are treated the same way.
    ButtonWidth = ButtonImages[0]->Width();
    ButtonHeight = ButtonImages[0]->Height();
    // The place in this list is the slot in IconImages, so treemesh is slot 6. Inserting or
    // reordering names changes the image behind every later index.
    const char16_t* icons[IconImageCount] = {u"TreeIcon1", u"TreeIcon2", u"TreeIcon3",     u"treeinstance",
                                             u"TreeIcon4", u"treemask",  u"treemesh",      u"treebone",
                                             u"treejoint", u"treebonepoint", u"treeconstraint", u"treecamera"};
    for (int i = 0; i < IconImageCount; ++i) IconImages[i].reset(MoLoadBitmapResource(icons[i]));
    IconWidth = IconImages[0]->Width();
    IconHeight = IconImages[0]->Height();
    // The size hardly matters, since the bitmap only lends its canvas and font to GetTitleRect and
    // nothing is drawn on it.
    MeasureBitmap = std::make_unique<TBitmap>(10, 10);
}

// Scales the rectangle itself, so the caller passes unscaled coordinates. FillChartBackground and
// PaintClosingLine paint the rectangle exactly as given.
void FrameControlRow::FillTreeBackground(TCanvas* canvas, const TRect& rect) {
    FrameControlFill(canvas, toF(FrameControlScaled(rect)), TreeItemBorderColor);
}

void FrameControlRow::FillChartBackground(TCanvas* canvas, const TRect& rect) {
    FrameControlFill(canvas, toF(rect), ChartItemBorderColor);
}

void FrameControlRow::PaintClosingLine(TCanvas* canvas, const TRect& rect) {
    FrameControlFill(canvas, toF(rect), TreeItemBorderColor);
}
