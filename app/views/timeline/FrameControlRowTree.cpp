// The tree side of a row: buttons, icon and title of the part line, and the
// labelled attribute lines under it.

#include "app/views/timeline/FrameControlRow.h"

#include "app/model/MoPart.h"
#include "app/serialization/MoEnumLabels.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"

#include <cmath>

using namespace FrameControlGeometry;

namespace {

// Paints the tree side of a row from the background up: band, selection, buttons, icon, title,
// separator and lock shade, then the same order for the open attribute lines. PaintTree walks a
// button rectangle from left to right, and the icon and title take their places from where it
// ends. The drawing helpers take unscaled rectangles and scale them on the way to the canvas. The
// same method also makes the drag picture, which keeps just the background, icon and title and
// pushes them to the right.
constexpr TAlphaColor kShade = 0xFF000000;

void fillScaled(TCanvas* canvas, const TRect& rect, TAlphaColor color, float opacity = 1) {
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(color);
    canvas->FillRect(toF(FrameControlScaled(rect)), 0, 0, TCanvas::AllCorners, opacity, TCanvas::TCornerType::Bevel);
}

// A one-pixel frame inside the rectangle, as four filled strips.
void frameInside(TCanvas* canvas, const TRect& r, TAlphaColor color) {
    fillScaled(canvas, {r.Left, r.Top, r.Right, r.Top + 1}, color);
    fillScaled(canvas, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
    fillScaled(canvas, {r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, color);
    fillScaled(canvas, {r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, color);
}

// A null image is skipped, so a missing icon or button picture leaves the background showing.
void drawImage(TCanvas* canvas, const TBitmap* image, const TRect& rect) {
    if (image) canvas->DrawBitmap(image, image->BoundsF(), toF(FrameControlScaled(rect)), 1, true);
}

// Changes the font size of the canvas and leaves it changed, so code that measures text has to set
// its own size first.
void drawText(TCanvas* canvas, const TRect& rect, const UnicodeString& text, int fontSize, TAlphaColor color) {
    canvas->Font()->SetSize(float(FrameControlScaled(fontSize)));
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(color);
    canvas->FillText(toF(FrameControlScaled(rect)), text, false, 1, 0, TTextAlign::Leading, TTextAlign::Center);
}

}  // namespace

// The result points into the shared IconImages and still belongs to them. It can be null, which
// drawImage accepts.
const TBitmap* FrameControlRow::partIcon() const {
    int slot = 1;  // "TreeIcon2": normal parts and anything without an icon of its own
    if (m_pPart) {
        switch (m_pPart->type) {
        case MoPartType::null: slot = 2; break;
        case MoPartType::instance: slot = 3; break;
        case MoPartType::armature: slot = 7; break;
        case MoPartType::effect: slot = 4; break;
        case MoPartType::mesh: slot = 6; break;
        case MoPartType::constraint: slot = 10; break;
        case MoPartType::mask: slot = 5; break;
        case MoPartType::joint: slot = 8; break;
        case MoPartType::bonepoint: slot = 9; break;
        case MoPartType::camera: slot = 11; break;
        default: break;
        }
    }
    return IconImages[slot].get();
}

// The kinds listed here use one fixed colour, so a name colour set on such a part has no effect on
// its title. Other parts use their own colour, and a row without a part the general title colour.
TAlphaColor FrameControlRow::titleColor() const {
    if (!m_pPart) return TreeTitleColor;
    switch (m_pPart->type) {
    case MoPartType::armature:
    case MoPartType::mesh:
    case MoPartType::constraint:
    case MoPartType::joint:
    case MoPartType::bonepoint: return TreeJointPartsColor;
    default: return m_pPart->partNameColor.toARGB();
    }
}

void FrameControlRow::PaintTree(TCanvas* canvas, TRect area, const TRect& rowRect, const TRect& originRect,
                                const TRect& validRect, const TRect& exposedRect, bool dragImage,
                                const FrameControlPaintContext& context) const {
    // A row whose two opposite corners both lie in validRect is taken as already painted and left
    // alone.
    if (contains(validRect, rowRect.Left, rowRect.Top) && contains(validRect, rowRect.Right, rowRect.Bottom)) return;
    const int top = rowRect.Top;
    const bool active = this == context.activeRow;

    // In a drag picture the icon and title end about three digits before
    // the picture's right edge.
    float dragOffset = 0;
    if (dragImage) {
        canvas->Font()->SetSize(float(FrameControlScaled(TitleFontSize)));
        const TRectF space =
            toF(FrameControlScaled(TRect{originRect.Left + ButtonWidth + TitleSpacing, top, rowRect.Right, top + ItemHeight}));
        TRectF measured = space;
        canvas->MeasureText(measured, m_Title + u"000", false, 0, TTextAlign::Leading, TTextAlign::Center);
        // The shift is the room the title does not need: in a space 200 wide, a title that
        // measures 120 with its three extra digits moves everything 80 to the right. A longer
        // title moves less.
        dragOffset = space.Width() - measured.Width();
    }

    // band is the full width of the part line and decides whether it is painted. bg is the part
    // that gets filled, which in a drag picture starts further right.
    const TRect band{area.Left, top, area.Right, top + ItemHeight};
    TRect bg{area.Left + int(dragOffset), top, area.Right, top + ItemHeight};
    // In attribute line mode the active mark belongs to a line below, so the part line gets no
    // frame.
    const bool framed = !dragImage && active && !context.attrLineMode;
    if (isEmpty(exposedRect) || intersects(exposedRect, band)) {
        if (intersects(bg, area)) fillScaled(canvas, bg, dragImage || m_bOddRow ? TreeItemBack1Color : TreeItemBack2Color);
        if (!context.attrLineMode) {
            // The top pixel row is kept free for the separator, so the selection colour and the
            // frame start one pixel lower.
            bg.Top += 1;
            if (!dragImage && m_bSelected) fillScaled(canvas, bg, TreeSelectedOverlayColor);
            if (framed) frameInside(canvas, bg, TreeSelectedBorderColor);
        }

        // The visibility and lock buttons are placed from originRect, so they stay in the same
        // columns at every depth. The fold buttons further down start from rowRect.
        TRect button{originRect.Left, top + int((ItemHeight - ButtonHeight) * 0.5), 0, 0};
        button.Right = button.Left + ButtonWidth;
        button.Bottom = button.Top + ButtonHeight;
        if (!dragImage) {
            // The colour label runs from the first button to 20 pixels past its right edge, and is
            // filled first so that the buttons lie on top of it.
            if (m_pPart && m_pPart->hasColorLabel())
                fillScaled(canvas, {button.Left + 1, button.Top, button.Right + 20, button.Bottom + 1}, m_pPart->colorLabel);
            if (intersects(button, area)) drawImage(canvas, ButtonImages[m_bVisible ? 4 : 5].get(), button);
        }
        button = offset(button, ButtonWidth + ButtonSpacing, 0);
        if (!dragImage && intersects(button, area)) drawImage(canvas, ButtonImages[m_bLocked ? 6 : 7].get(), button);
        button.Left = rowRect.Left + ButtonMargin;
        button.Right = button.Left + ButtonWidth;
        // A row without children draws no fold button, but the rectangle still moves on, which
        // keeps the later buttons and the icon in line with other rows.
        if (!dragImage && !m_Children.empty() && intersects(button, area))
            drawImage(canvas, ButtonImages[m_bCollapsed ? 0 : 1].get(), button);
        button = offset(button, ButtonWidth + ButtonSpacing, 0);
        if (!dragImage && intersects(button, area)) drawImage(canvas, ButtonImages[m_bAttrFolded ? 2 : 3].get(), button);

        button = offset(button, ButtonWidth + IconSpacing, 0);
        TRect icon{button.Left, button.Top, button.Left + IconWidth, button.Top + IconHeight};
        if (dragImage) {
            // The drag picture has no buttons, so the icon starts directly at the shift measured
            // above.
            icon.Left = int(float(originRect.Left) + dragOffset);
            icon.Right = icon.Left + ButtonWidth;
        }
        if (intersects(button, area)) drawImage(canvas, partIcon(), icon);

        TRect title{button.Right + TitleSpacing, top, rowRect.Right, top + ItemHeight};
        if (dragImage) title.Left = int(float(originRect.Left) + dragOffset + float(ButtonWidth + TitleSpacing));
        if (intersects(title, area)) drawText(canvas, title, m_Title, TitleFontSize, titleColor());

        if (!dragImage) {
            const TRect separator{area.Left, top, area.Right, top + 1};
            if (intersects(separator, area)) fillScaled(canvas, separator, TreeItemBorderColor);
            if (m_bLocked && intersects(bg, area)) {
                // The two fixed button columns stay bright.
                fillScaled(canvas, {bg.Left + 2 * (ButtonWidth + ButtonSpacing), bg.Top, bg.Right, bg.Bottom}, kShade, 0.5f);
                // The shade has just darkened the frame, so the frame is drawn again on top of it.
                if (framed) frameInside(canvas, bg, TreeSelectedBorderColor);
            }
        }
    }

    // The drag picture ends here and shows no attribute lines, even when the row has them open.
    if (dragImage || !context.showAttrLines || m_bAttrFolded || m_AttrLines.empty()) return;
    // Adds up the widths and gaps of the button and icon columns. The result lies one
    // ButtonSpacing and one IconWidth to the right of the title, so the labels read as indented
    // below it.
    const int labelLeft = rowRect.Left + ButtonMargin + 3 * ButtonWidth + 2 * ButtonSpacing + IconSpacing + IconWidth +
                          TitleSpacing;
    // On an odd row the first line gets the second attribute colour and the next one the first.
    // Counting from the row's own parity keeps the pattern going.
    int stripe = m_bOddRow ? 0 : 1;
    int i = 0;
    for (const auto& [kind, track] : m_AttrLines) {
        const int lineTop = top + ItemHeight + i * AttrItemHeight;
        const TRect line{area.Left, lineTop, area.Right, lineTop + AttrItemHeight};
        ++i;
        if (!isEmpty(exposedRect) && !intersects(exposedRect, line)) {
            // Skipped lines are counted too. Otherwise a partial repaint would give the remaining
            // lines other colours than a full one.
            ++stripe;
            continue;
        }
        fillScaled(canvas, line, stripe % 2 ? TreeAttrBack1Color : TreeAttrBack2Color);
        const bool activeLine = context.attrLineMode && active && kind == context.activeAttrKind;
        TRect frame = line;
        frame.Top += 1;
        if (context.attrLineMode && active) {
            // Several lines can carry the selection colour, but the frame goes to the one active
            // kind. Both require this row to be the active one.
            if (context.selectedAttrLines && context.selectedAttrLines->count(kind))
                fillScaled(canvas, line, TreeSelectedOverlayColor);
            if (activeLine) frameInside(canvas, frame, TreeSelectedBorderColor);
        }
        const TRect label{labelLeft, line.Top + 1, line.Right, line.Bottom - 1};
        if (intersects(label, area)) drawText(canvas, label, enumDisplayName(kind), AttrFontSize, TreeTitleColor);
        const TRect separator{area.Left, line.Top, area.Right, line.Top + 1};
        if (intersects(separator, area)) fillScaled(canvas, separator, TreeItemBorderColor);
        if (m_bLocked) {
            fillScaled(canvas, line, kShade, 0.5f);
            // As on the part line, the shade covers the whole line, so the frame has to be drawn
            // after it.
            if (activeLine) frameInside(canvas, frame, TreeSelectedBorderColor);
        }
        ++stripe;
    }
}
