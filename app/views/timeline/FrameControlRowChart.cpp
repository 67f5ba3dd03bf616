// The chart side of a row: one pre-drawn cell image per visible frame on the
// part line and each attribute line, chosen from the keys around the frame,
// then the brackets of instance plays and sequence items.

#include "app/views/timeline/FrameControlRow.h"

#include "app/editing/MoEditOperations.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoInstanceAttr.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPart.h"
#include "app/model/MoTrackTable.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoSequence.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace FrameControlGeometry;

namespace {

using Kind = MoAttributeKind;

// Paints one row of the chart in two passes: a picture per frame for the part line and the open
// attribute lines, then brackets for instance plays and sequence items. For a frame, PaintChart
// gets the state of a line from lineStateAt, lineImage turns it into a base picture number, and
// small offsets for hiding and striping are added before copyCell draws it. The same line states
// are merged into the single picture of the part line. Later drawing covers earlier drawing, so
// the lock shade and the brackets must follow the cells.
void fillRect(TCanvas* canvas, const TRect& rect, TAlphaColor color, float opacity = 1) {
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(color);
    canvas->FillRect(toF(rect), 0, 0, TCanvas::AllCorners, opacity, TCanvas::TCornerType::Bevel);
}

// Lays half-opaque black over what is already on the canvas, so it has to run after the cell
// picture it is meant to dim.
void shade(TCanvas* canvas, const TRect& rect) {
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(0xFF000000);
    canvas->FillRect(toF(FrameControlScaled(rect)), 0, 0, TCanvas::AllCorners, 0.5f, TCanvas::TCornerType::Bevel);
}

// Stretches the whole picture over the cell. A null picture leaves the cell as it was, although
// PaintChart still counts it as drawn.
void copyCell(TCanvas* canvas, const TBitmap* image, const TRect& cell) {
    if (image) canvas->DrawBitmap(image, image->BoundsF(), toF(cell), 1, true);
}

// The bracket is inset by one pixel and its arms are half a frame long. When a play opens and
// closes in the same frame, these arms reach those of closingBracket and the two form a closed
// box.
void openingBracket(TCanvas* canvas, const TRect& c, TAlphaColor color) {
    const int half = FrameControlRow::FrameWidth / 2;
    fillRect(canvas, {c.Left + 1, c.Top + 1, c.Left + 2, c.Bottom - 1}, color);
    fillRect(canvas, {c.Left + 1, c.Top + 1, c.Left + 1 + half, c.Top + 2}, color);
    fillRect(canvas, {c.Left + 1, c.Bottom - 2, c.Left + 1 + half, c.Bottom - 1}, color);
}

void closingBracket(TCanvas* canvas, const TRect& c, TAlphaColor color) {
    const int half = FrameControlRow::FrameWidth / 2;
    fillRect(canvas, {c.Right - 2, c.Top + 1, c.Right - 1, c.Bottom - 1}, color);
    fillRect(canvas, {c.Right - 1 - half, c.Top + 1, c.Right - 1, c.Top + 2}, color);
    fillRect(canvas, {c.Right - 1 - half, c.Bottom - 2, c.Right - 1, c.Bottom - 1}, color);
}

// A null set of tracks is treated like a set without the kind, so callers can pass the setup
// tracks of a row that has none.
const MoAttribute* trackOf(const FrameControlRow::Tracks* tracks, Kind kind) {
    return tracks ? tracks->track(kind) : nullptr;
}

// The value of the last HIDE key at or before the frame, when there is one.
bool hideAt(const MoAttribute* track, int frame, bool& hidden) {
    if (!track || track->keyframeDic_.empty()) return false;
    // upper_bound finds the first key after the frame, and the step back gives the last one at or
    // before it. With keys at 5 and 12, frame 12 reads the key at 12, frame 11 the one at 5, and
    // frame 4 stops at the begin test.
    auto it = track->keyframeDic_.upper_bound(frame);
    if (it == track->keyframeDic_.begin()) return false;
    --it;
    const MoKeyValue* value = it->second->value;
    // hidden is written only when a value was found. PaintChart relies on this to let a second
    // call override the first without losing its answer.
    if (value) hidden = value->get<bool>();
    return value != nullptr;
}

// What one line shows at one frame.
struct LineState {
    bool key = false;
    bool before = false;
    bool inherited = false;
    MoInterpolationType interpolation = MoInterpolationType::linear;
};

// The keys of the line's track around the frame. Values come from the
// setup animation while the current animation has no key of the kind yet
// (before its first key, or at all).
LineState lineStateAt(const MoAttribute* track, Kind kind, int frame, const FrameControlRow::Tracks* anime,
                      const FrameControlRow::Tracks* setup) {
    LineState state;
    if (!track || track->keyframeDic_.empty()) return state;
    const bool inSetup = trackOf(setup, kind) != nullptr;
    const MoAttribute* own = trackOf(anime, kind);
    // The value -1 stands for no key of this kind in the current animation, be it a missing track
    // or an empty one.
    const int first = own && !own->keyframeDic_.empty() ? own->keyframeDic_.begin()->first : -1;
    // With the first own key at 12 and a setup track of the kind, frames 0 to 11 are inherited and
    // frame 12 onwards uses the own keys. A first key at 0 leaves no frame to inherit.
    if (inSetup && (first == -1 || (first > 0 && frame < first))) {
        state.inherited = true;
        return state;
    }
    const auto& keys = track->keyframeDic_;
    const auto at = keys.find(frame);
    // lower_bound stops at a key on the frame itself, so the step back yields a key strictly
    // before it. On the very first key, before therefore stays false while key becomes true.
    auto below = keys.lower_bound(frame);
    if (below != keys.begin()) {
        state.before = true;
        state.interpolation = std::prev(below)->second->ipType;
    }
    if (at != keys.end()) {
        state.key = true;
        state.interpolation = at->second->ipType;
    }
    return state;
}

// Base numbers leave room for the offsets added in PaintChart: 1 for the stripe and 2 for the
// hidden look. A frame after a bezier key starts at 14 and becomes 15 on the other stripe. After a
// key with interpolation none the line gets the blank picture 0, since nothing runs on to the next
// key.
int lineImage(const LineState& line) {
    if (line.key) return 2;
    if (line.before) {
        switch (line.interpolation) {
        case MoInterpolationType::none: return 0;
        case MoInterpolationType::hermite: return 10;
        case MoInterpolationType::bezier: return 14;
        case MoInterpolationType::acceleration: return 18;
        case MoInterpolationType::deceleration: return 22;
        default: return 6;
        }
    }
    return line.inherited ? 26 : 0;
}

// A null list means no search is active, so nothing is marked as found.
bool isFound(const FrameControlPaintContext& context, Kind kind) {
    return context.findAttributes &&
           std::find(context.findAttributes->begin(), context.findAttributes->end(), kind) !=
               context.findAttributes->end();
}

}  // namespace

void FrameControlRow::PaintChart(TCanvas* canvas, TRect area, const TRect& rowRect, const TRect&,
                                 const TRect& exposedRect, int firstFrame, int lastFrame,
                                 const FrameControlPaintContext& context) const {
    const int W = FrameWidth;
    const int height = GetHeight(context.showAttrLines);
    const bool linesShown = context.showAttrLines && !m_bAttrFolded;
    const bool exposedOnly = !isEmpty(exposedRect);
    // An empty exposedRect puts no limit on painting, while a filled one must be touched by the
    // cell as well as the paint area.
    auto visible = [&](const TRect& r) { return (!exposedOnly || intersects(exposedRect, r)) && intersects(r, area); };
    const MoAttribute* animeHide = trackOf(m_pAnimeTracks, Kind::HIDE);
    const MoAttribute* setupHide = trackOf(m_pSetupTracks, Kind::HIDE);

    bool drawn = false;
    // Without a usable HIDE key in either animation the part counts as hidden, because nothing
    // overwrites this starting value.
    bool hidden = true;
    for (int f = firstFrame; f <= lastFrame; ++f) {
        // The setup animation is asked first so that the current animation has the last word.
        // Before the current animation's first HIDE key its call leaves the setup value standing.
        hideAt(setupHide, f, hidden);
        hideAt(animeHide, f, hidden);
        const TRect cell{rowRect.Left + f * W, rowRect.Top, rowRect.Left + f * W + W, rowRect.Top + height};
        if (!visible(cell)) continue;
        bool rowKey = false, rowBefore = false, rowInherited = false, rowUserData = false, rowFound = false;
        int i = 0;
        int stripe = m_bOddRow ? 0 : 1;
        for (const auto& [kind, track] : m_AttrLines) {
            // The state is worked out even when the attribute lines are folded or switched off,
            // because the part line sums up the keys of the lines it hides.
            const LineState line = lineStateAt(track, kind, f, m_pAnimeTracks, m_pSetupTracks);
            rowKey |= line.key;
            rowBefore |= line.before;
            rowInherited |= line.inherited;
            if (line.key) {
                // A key of either kind moves the part cell from picture 2 to picture 10, even if
                // other kinds also have a key on that frame.
                rowUserData |= kind == Kind::USER || kind == Kind::SIGN;
                if (!rowFound) rowFound = isFound(context, kind);
            }
            if (linesShown) {
                const int top = rowRect.Top + ItemHeight + i * AttrItemHeight;
                const TRect lineCell{cell.Left, top, cell.Right, top + AttrItemHeight};
                if (visible(lineCell)) {
                    int index = lineImage(line);
                    // The HIDE line shows where the part is hidden.
                    if (index != 0 && hidden && kind == Kind::HIDE && !line.inherited) index += 2;
                    // The stripe starts at 0 on an odd row, whose part line takes no offset, so
                    // the first attribute line does take one and the shades alternate downwards.
                    if (stripe % 2 == 0) index += 1;
                    copyCell(canvas, AttrCellImages[index].get(), lineCell);
                    drawn = true;
                    if (m_bLocked) shade(canvas, lineCell);
                }
            }
            ++i;
            ++stripe;
        }

        const TRect partCell{cell.Left, rowRect.Top, cell.Right, rowRect.Top + ItemHeight};
        if (!visible(partCell)) continue;
        // Keys win over a running span, and a span wins over inherited values. A hidden key frame
        // on a row that is not odd ends up as 2 + 2 + 1 = 5.
        int index = rowKey ? (rowUserData ? 10 : 2) : rowBefore ? 6 : rowInherited ? 14 : 0;
        if (hidden && (index == 2 || index == 6 || index == 10)) index += 2;
        if (!m_bOddRow) index += 1;
        copyCell(canvas, ItemCellImages[index].get(), partCell);
        drawn = true;
        // The search mark is a strip two pixels high near the bottom of the cell, drawn after the
        // picture so that it stays visible.
        if (rowFound)
            fillRect(canvas, {cell.Left + 3, rowRect.Top + ItemHeight - 4, cell.Right - 2, rowRect.Top + ItemHeight - 2},
                     ChartItemFindAttributeColor);
        if (m_bLocked) shade(canvas, partCell);
    }

    // The brackets lie on top of cells, so they are skipped when this call painted none.
    if (!drawn || !m_pPart) return;
    const MoAnime* anime = context.anime;

    // Where an instance part plays its source animation.
    if (anime && !anime->isSetup && m_pPart->type == MoPartType::instance) {
        MoInstanceAttr instance;
        // Without a key the play starts at frame 0. If painting begins later, an opening bracket
        // appears only where a key falls inside the painted range.
        bool startPending = firstFrame == 0;
        const auto iprm = m_AttrLines.find(Kind::IPRM);
        for (int f = firstFrame; f <= lastFrame; ++f) {
            const TRect cell{rowRect.Left + f * W, rowRect.Top, rowRect.Left + f * W + W, rowRect.Top + height};
            if (iprm != m_AttrLines.end() && iprm->second) {
                MoInstanceAttr value;
                iprm->second->value(f, &value);
                // The last key at or before the frame supplies the values, so a play that began
                // left of the painted range can still get its closing bracket. Before the first
                // key the default instance values stay in use.
                if (const MoKeyframe* key = iprm->second->findKeyframeAtOrBefore(f)) {
                    instance = value;
                    instance.keyFrame = key->time;
                    if (key->time == f) startPending = true;
                }
            }
            const MoAnime* source = MoEditOperations::findAnime(m_pPart->refAnimePack, m_pPart->refAnime);
            if (!source) continue;
            const float end = getInstanceEndtime(instance, source);
            if (startPending) {
                openingBracket(canvas, cell, ChartItemInstanceRangeColor);
                startPending = false;
            }
            // The end time is a float, so an end of 17.6 closes the bracket in frame 17.
            if (int(end) == f) closingBracket(canvas, cell, ChartItemInstanceRangeColor);
        }
    }

    // The items of a sequence on the root row of its play animation.
    const MoSequence* sequence = context.sequence;
    if (anime && anime->isSequenceAnime && sequence && m_pPart->isRoot()) {
        for (std::size_t item = 0; item < sequence->itemRanges_.size(); ++item) {
            const auto [start, length] = sequence->itemRanges_[item];
            // An item without length would give a last cell before its start, so it gets no range.
            if (length <= 0) continue;
            const TRect range{rowRect.Left + start * W, rowRect.Top, rowRect.Left + start * W + length * W,
                              rowRect.Top + height};
            fillRect(canvas, range, item % 2 == 0 ? TreeItemBack1Color : TreeItemBack2Color);
            // The last cell is part of the item: start 10 with length 5 covers frames 10 to 14,
            // and the closing bracket goes into 14.
            const int lastCell = start + length - 1;
            openingBracket(canvas, {range.Left, range.Top, range.Left + W, range.Bottom}, ChartItemInstanceRangeColor);
            closingBracket(canvas, {rowRect.Left + lastCell * W, range.Top, rowRect.Left + lastCell * W + W, range.Bottom},
                           ChartItemInstanceRangeColor);
            const float fontSize = canvas->Font()->Size();
            canvas->Font()->SetSize(float(FrameControlScaled(TitleFontSize)));
            canvas->Fill()->SetColor(ChartItemInstanceRangeColor);
            // Ranges and items are separate lists, so a range without a matching item is drawn
            // with an empty name.
            const UnicodeString name = item < sequence->list.size() ? sequence->list[item].refAnime : UnicodeString();
            canvas->FillText(toF(FrameControlScaled(range)), name, false, 1, 0, TTextAlign::Center, TTextAlign::Center);
            // The canvas is shared, so its earlier font size is put back before the next item is
            // drawn.
            canvas->Font()->SetSize(fontSize);
        }
    }
}
