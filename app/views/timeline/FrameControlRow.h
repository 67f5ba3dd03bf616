#pragma once
// One row of the timeline: a part line and the attribute lines under it.
// Rows form a tree that mirrors the part tree of the current animation's
// model; each row holds its child rows by value, so destroying the root
// destroys every row. The class also owns the drawing resources all rows
// share: the sizes, the colours of the GUI colour table and the cell, button
// and icon images (InitChartResource).

#include "app/foundation/MoAttributeKind.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Types.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

class MoAnime;
class MoAttribute;
class MoPart;
class MoSequence;
class MoTrackTable;
class TBitmap;
class TCanvas;

class FrameControlRow;

// What the row painters read of the panel and the editor.
struct FrameControlPaintContext {
    // Attribute lines are shown under unfolded part lines.
    bool showAttrLines = true;
    const FrameControlRow* activeRow = nullptr;
    // The tree selection lies on attribute lines of the active row.
    bool attrLineMode = false;
    const std::set<MoAttributeKind>* selectedAttrLines = nullptr;
    // The active attribute line of the active row, -1 for none.
    MoAttributeKind activeAttrKind = MoAttributeKind::invalid;
    // The current animation (setup and sequence-play animations draw
    // differently) and the project's current sequence.
    const MoAnime* anime = nullptr;
    const MoSequence* sequence = nullptr;
    // Kinds whose keys underline the part line; null for none.
    const std::deque<MoAttributeKind>* findAttributes = nullptr;
};

class FrameControlRow {
public:
    using TrackMap = std::map<MoAttributeKind, MoAttribute*>;
    // A part animation's tracks by kind.
    using Tracks = MoTrackTable;

    // Locked from the part (false without one).
    FrameControlRow(const UnicodeString& title, MoPart* part);
    // Copies the row and its children; the copied children name their
    // copied parent. The copy has no attribute lines and zero rectangles.
    FrameControlRow(const FrameControlRow& other);
    // The same members as the copy, keeping this row's attribute lines and
    // rectangles.
    FrameControlRow& operator=(const FrameControlRow& other);
    ~FrameControlRow();

    // ---- geometry and resources of all rows ----
    static constexpr int ItemHeight = 20;
    static constexpr int AttrItemHeight = 16;
    static constexpr int IndentWidth = 10;
    static constexpr int TitleFontSize = 12;
    static constexpr int AttrFontSize = 10;
    static constexpr int ButtonMargin = 2;
    static constexpr int ButtonSpacing = 2;
    static constexpr int IconSpacing = 2;
    static constexpr int TitleSpacing = 2;
    static constexpr int ItemCellCount = 16;
    static constexpr int AttrCellCount = 28;
    static constexpr int ButtonImageCount = 10;
    static constexpr int IconImageCount = 12;
    // The chart zoom steps it through 8, 12, ..., 32.
    static int FrameWidth;
    // From the first button and icon image.
    static int ButtonWidth, ButtonHeight, IconWidth, IconHeight;

    static TAlphaColor TreeTitleColor, TreeItemBorderColor, TreeItemBack1Color, TreeItemBack2Color,
        TreeAttrBack1Color, TreeAttrBack2Color, TreeSelectedOverlayColor, TreeSelectedBorderColor,
        TreeJointPartsColor, ChartItemBorderColor, ChartItem1Color, ChartItem2Color, ChartItemMark1Color,
        ChartItemMark2Color, ChartAttr1Color, ChartAttr2Color, ChartAttrMark1Color, ChartAttrMark2Color,
        ChartItemLine1Color, ChartItemLine2Color, ChartItemLine3Color, ChartItemLine4Color,
        ChartItemLineInvisible1Color, ChartItemLineInvisible2Color, ChartAttrLine1Color, ChartAttrLine2Color,
        ChartAttrLine3Color, ChartAttrLine4Color, ChartAttrLineInvisible1Color, ChartAttrLineInvisible2Color,
        ChartItemMarkWithUserData1Color, ChartItemMarkWithUserData2Color, ChartItemInstanceRangeColor,
        ChartItemFindAttributeColor;

    // Each slot owns its bitmap; null before the first InitChartResource.
    static std::unique_ptr<TBitmap> ButtonImages[ButtonImageCount];
    static std::unique_ptr<TBitmap> IconImages[IconImageCount];
    static std::unique_ptr<TBitmap> ItemCellImages[ItemCellCount];
    static std::unique_ptr<TBitmap> AttrCellImages[AttrCellCount];
    static std::unique_ptr<TBitmap> MeasureBitmap;

    // (Re)builds every colour and image: the colours from the GUI colour
    // table (0 for a name it lacks), the cell images for FrameWidth, the
    // button and icon images from the program's resources. A missing image
    // resource raises, as for any broken installation.
    static void InitChartResource();
    // The tree and chart area no row covers.
    static void FillTreeBackground(TCanvas* canvas, const TRect& rect);
    static void FillChartBackground(TCanvas* canvas, const TRect& rect);
    // The line under the last row (a separator across the rectangle).
    static void PaintClosingLine(TCanvas* canvas, const TRect& rect);

    // ---- the row ----
    void SetTitle(const UnicodeString& title);
    // Whether this row lies above other on other's parent chain; a row is
    // not its own ancestor.
    bool IsAncestorOf(const FrameControlRow& other) const;
    // Sets the part's lock through the edit operations (one undo step);
    // nothing without a part. The row's mark follows at the next part update.
    void SetPartsLock(bool lock) const;
    bool IsPartLocked() const;
    // A part line, plus the displayed attribute lines when they show.
    int GetHeight(bool showAttrLines = true) const;
    // The title text's box at the row's own origin (the title column of a
    // row at depth 0), widened by TitleFontSize per character and 15.
    TRect GetTitleRect() const;
    // What the row needs on the tree side, relative to its top-left: from
    // the indent origin across the buttons, icon and title.
    TRect GetExtentRect(bool showAttrLines = true) const;

    // Paints the tree side. area: the visible rectangle; rowRect: the row
    // from its indent origin, in image coordinates; originRect: its left is
    // the image x of content x 0; validRect and exposedRect: after a
    // scroll, what is still on the image and the strip that came into view
    // (both zero for a full repaint); dragImage: the picture of a row drag
    // (background, icon and title only).
    void PaintTree(TCanvas* canvas, TRect area, const TRect& rowRect, const TRect& originRect,
                   const TRect& validRect, const TRect& exposedRect, bool dragImage,
                   const FrameControlPaintContext& context) const;
    // Paints the chart side: the cells of frames first to last, then the
    // instance and sequence-item brackets. rowRect: left at frame 0's image
    // x, right at the end of the last frame.
    void PaintChart(TCanvas* canvas, TRect area, const TRect& rowRect, const TRect& validRect,
                    const TRect& exposedRect, int firstFrame, int lastFrame,
                    const FrameControlPaintContext& context) const;

    UnicodeString m_Title;
    MoPart* m_pPart = nullptr;          // not owned
    bool m_bTitleChanged = true;
    bool m_bSelected = false;
    bool m_bHiddenByCollapse = false;
    bool m_bCollapsed = false;
    bool m_bAttrFolded = true;
    bool m_bVisible = true;
    bool m_bLocked = false;
    std::deque<FrameControlRow> m_Children;
    FrameControlRow* m_pParent = nullptr;
    const Tracks* m_pAnimeTracks = nullptr;
    const Tracks* m_pSetupTracks = nullptr;
    TrackMap m_AttrLines;
    int m_nDepth = 0;
    TRect m_TreeRect;
    TRect m_TitleRect;
    bool m_bOddRow = false;
    int m_nLayoutIndex = -1;

private:
    void copyFrom(const FrameControlRow& other);
    void adoptChildren();
    // Images per part type.
    const TBitmap* partIcon() const;
    TAlphaColor titleColor() const;
};

// Rectangle helpers of the timeline (right and bottom exclusive).
namespace FrameControlGeometry {
inline bool isEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
inline bool isZero(const TRect& r) { return r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0; }
inline bool intersects(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
inline bool contains(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
inline TRect offset(TRect r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }
inline TRect intersection(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    return isEmpty(r) ? TRect() : r;
}
inline TRectF toF(const TRect& r) { return {float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)}; }
}  // namespace FrameControlGeometry

// The GUI scale of the shell (1 without one).
float FrameControlScale();
TRect FrameControlScaled(const TRect& rect);
int FrameControlScaled(int value);

// A solid, opaque fill of the rectangle.
void FrameControlFill(TCanvas* canvas, const TRectF& rect, TAlphaColor color);
