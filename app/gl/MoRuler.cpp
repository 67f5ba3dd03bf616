/*
 * Turns camera and zoom into tick and guideline positions afresh on each Draw, painting in an
 * order where later shapes cover earlier ones. A press in a ruler picks or creates a guideline,
 * and dragIndex then routes moves and releases to it until it stops reporting Dragging.
 * selectedIndex is independent of that and serves the select, setting and delete calls. Both index
 * the guideline list, whose slots are never erased singly: a deleted guideline stays as LineNone,
 * so the others keep their indices. Only ClearGuideline empties the list, and it resets both.
 * Drawing needs a current OpenGL context.
 */
#include "app/gl/MoRuler.h"

#include "app/gl/MoGLDraw.h"
#include "app/gl/MoGLFont.h"
#include "app/gl/MoTextLabel.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Cuts towards zero, not down: 3.7 gives 3 and -3.7 gives -3.
std::int32_t trunc(float v) { return static_cast<std::int32_t>(v); }

// An out-of-range type becomes DispNone rather than the nearest valid one, so 7 hides the line.
MoGuideline::DispType clampDisp(std::int32_t type) {
    return type >= 0 && type <= 2 ? static_cast<MoGuideline::DispType>(type) : MoGuideline::DispNone;
}

}  // namespace

// ---- IndentCalc ----

std::int32_t IndentCalc::Get(std::int32_t position, std::int32_t length, std::int32_t depth, bool leftRuler) {
    // Each ruler stacks its own labels; those of the left ruler never push those of the top one.
    std::vector<Region>& regions = leftRuler ? left : top;
    // Widens the label by 4 pixels at both ends, so that labels that nearly touch also count as
    // overlapping.
    position -= 4;
    length += 8;
    std::size_t index = 0;
    // Slots fill in call order and a zero length marks the first free one. Earlier labels
    // therefore keep their place and later ones move away.
    while (index < regions.size() && regions[index].length != 0)
        ++index;
    // With no slot left the label gets indent 0 and is not remembered. Draw avoids this by sizing
    // the calculator to the guideline count.
    if (index == regions.size())
        return 0;
    Region& region = regions[index];
    region = {position, length, depth + 4};
    auto inside = [](std::int32_t e, std::int32_t start, std::int32_t end) { return start <= e && e < end; };
    std::int32_t indent = 4;
    const std::int32_t s1 = position, e1 = position + length;
    for (std::size_t i = 0; i < index; ++i) {
        const Region& other = regions[i];
        const std::int32_t s2 = other.start, e2 = other.start + other.length;
        // Both ends of both spans are tested, so one span containing the other is found too, and
        // spans that just touch count as overlapping. With 16-pixel labels, starts 24 apart still
        // collide and 25 apart do not.
        if (inside(s1, s2, e2) || inside(e1, s2, e2) || inside(s2, s1, e1) || inside(e2, s1, e1))
            indent = std::max(indent, other.indentEnd);
    }
    // The next overlapping label starts where this one ends plus a gap of 4. Two labels of depth
    // 25 at the same spot get indents 4 and 33, and a third gets 62.
    region.indentEnd = indent + depth + 4;
    return indent;
}

// ---- MoRuler ----

MoRuler::MoRuler() = default;

MoRuler::~MoRuler() {
    // Deleting a texture needs a current context, so without one the call is skipped.
    if (digitTexture != 0 && MoGLPlatform::IsContextCurrent()) {
        GLuint name = digitTexture;
        glDeleteTextures(1, &name);
    }
}

// Finds the largest divisor of the tick that is not above the requested division, so minor ticks
// fall on whole units: tick 32 with division 5 gives 4. A division of zero or less gives 0, which
// means no minor ticks. Must run after either value changes, as both setters do.
void MoRuler::UpdateSafeDiv() {
    std::int32_t division = tickDivision;
    while (division > 0 && tick % division != 0)
        --division;
    safeDivision = std::max(division, 0);
}

std::int32_t MoRuler::MajorStep(float zoom) const {
    return trunc(static_cast<float>(std::ceil(32.0 / (double(tick) * zoom)) * tick));
}

void MoRuler::drawLabel(std::int32_t value, float x, float y, std::int32_t length, std::int32_t thickness) {
    // The background is a plain coloured rectangle, so texturing has to be off before it is drawn.
    glDisable(GL_TEXTURE_2D);
    DrawTexturedRect(trunc(x), trunc(y), length, thickness, colorBack);
    DrawRectLine(x, y, float(length), float(thickness), colorFore, 1);
    DrawNumber(value, trunc(x), trunc(y), 5, false, colorText);
}

void MoRuler::Draw(const MoVector2& viewSize, const MoVector2& camera, float zoom) {
    const std::int32_t W = trunc(viewSize.x), H = trunc(viewSize.y);
    const std::int32_t left = -W / 2, top = H / 2;
    // Where model zero lies in view pixels; a model value v is drawn at ox + v * zoom. With
    // camera.x 100 and zoom 2, ox is -200 and a guideline at 150 lands 100 pixels right of the
    // centre.
    const float ox = -camera.x * zoom, oy = -camera.y * zoom;
    const std::int32_t step = MajorStep(zoom);
    const float P = float(step) * zoom;
    const float minor = safeDivision > 0 ? P / float(safeDivision) : P;

    // Steps back from the edge to a multiple of P counted from model zero, so ticks stay fixed to
    // the model while the camera moves. For left -400, ox 0 and P 32, fmod gives -16 and startX is
    // -416, or -13 steps.
    float startX = float(left) - std::fmod(float(left) - ox, P) - P;
    const float endX = startX + float(W) + P;
    float startY = float(top) - std::fmod(float(top) - oy, P) + P;
    const float endY = startY - float(H) - P;
    // Rounds to the nearest integer, since float error can leave the quotient just short of one:
    // -12.9999 must give -13, where plain truncation would give -12 and shift every number by a
    // step.
    auto tickIndex = [](float v) { return trunc(v >= 0 ? v + 0.5f : v - 0.5f); };
    std::int32_t kx = tickIndex((startX - ox) / P);
    std::int32_t ky = tickIndex((startY - oy) / P);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);

    // Lines go first so that the ruler bands painted later cover their ends.
    for (const auto& g : guidelines) {
        if (g->GetLineType() == MoGuideline::LineNone || g->GetDispType() == MoGuideline::DispNone)
            continue;
        float x1, y1, x2, y2;
        if (g->GetLineType() == MoGuideline::LineHorizontal) {
            y1 = y2 = oy + float(g->GetPosition()) * zoom;
            x1 = float(left);
            x2 = float(left + W);
        } else {
            x1 = x2 = ox + float(g->GetPosition()) * zoom;
            y1 = float(top);
            y2 = float(top - H);
        }
        if (g->GetDispType() == MoGuideline::DispDotted)
            DrawDottedLine(trunc(x1), trunc(y1), trunc(x2), trunc(y2), g->GetColorLine());
        else
            DrawLine(x1, y1, x2, y2, g->GetColorLine(), 1);
    }

    // Built anew for each frame, with a slot for every guideline on either side.
    IndentCalc indents(GetGuidelineCount());
    for (const auto& g : guidelines) {
        // Only LineNone is skipped here, so a guideline with DispNone has no line but still shows
        // its label.
        if (g->GetLineType() == MoGuideline::LineNone)
            continue;
        // Five pixels a character, matching the advance drawLabel passes to DrawNumber, plus five
        // spare: -120 has four characters and takes 25 pixels.
        const std::int32_t length = 5 * IntToStr(g->GetPosition()).Length() + 5;
        if (g->GetLineType() == MoGuideline::LineHorizontal) {
            const float a = oy + float(g->GetPosition()) * zoom - 4;
            // Along the left ruler labels stack sideways, so the span checked for overlap is the
            // label's thickness and its depth is the text length. The top ruler swaps the two.
            const std::int32_t indent = indents.Get(trunc(a), width, length, true);
            drawLabel(g->GetPosition(), float(left + width + indent), a, length, width);
        } else {
            const float a = ox + float(g->GetPosition()) * zoom + 4;
            const std::int32_t indent = indents.Get(trunc(a), length, width, false);
            drawLabel(g->GetPosition(), a, float(top - width - indent), length, width);
        }
    }

    glDisable(GL_TEXTURE_2D);
    DrawTexturedRects({{left + width, top, W, width}, {left, top - width, width, H}}, colorBack);

    // The index moves with the position, so the number comes from whole steps and gathers no float
    // error. y falls down the screen, hence ky counts down.
    for (float y = startY; y > endY; y -= P, --ky) {
        // Starts at 1 because the major tick covers 0; a division of 4 gives three minor ticks,
        // and 0 or 1 gives none.
        for (std::int32_t k = 1; k < safeDivision; ++k) {
            const float my = y - float(k) * minor;
            DrawLine(float(left + width - 4), my, float(left + width), my, colorFore, 1);
        }
        DrawLine(float(left), y, float(left + width), y, colorFore, 1);
        DrawNumber(ky * step, left - 2, trunc(y), 5, true, colorText);
    }
    for (float x = startX; x < endX; x += P, ++kx) {
        for (std::int32_t k = 1; k < safeDivision; ++k) {
            const float mx = x + float(k) * minor;
            DrawLine(mx, float(top - width + 4), mx, float(top - width), colorFore, 1);
        }
        DrawLine(x, float(top), x, float(top - width), colorFore, 1);
        DrawNumber(kx * step, trunc(x), top + 1, 5, false, colorText);
    }

    DrawLine(float(left + width), float(top - width), float(left + W), float(top - width), colorFore, 1);
    DrawLine(float(left + width), float(top - width), float(left + width), float(top - H), colorFore, 1);
    glDisable(GL_TEXTURE_2D);
    // The corner comes after the ticks and numbers of both rulers, to cover those that run into
    // it.
    DrawTexturedRect(left, top, width, width, colorRect);
    DrawRectLine(float(left), float(top), float(width), float(width), colorDark, 1);
}

// Draws the digits as sprites from one texture, made on first use and kept until the ruler is
// destroyed. Changes the blend, texture and texture environment state.
void MoRuler::DrawNumber(std::int32_t value, std::int32_t x, std::int32_t y, std::int32_t advance, bool rotated,
                         const MoRgba<float>& color) {
    if (digitTexture == 0) {
        digitBitmap = std::make_unique<TBitmap>(256, 16);
        digitBitmap->Clear(0);
        static const char16_t glyphs[] = u"0123456789-";
        // Cell i holds digit i and cell 10 the minus sign. Cells are 16 pixels wide in a 256-pixel
        // texture, hence the division by 16 in the texture coordinates below.
        for (int i = 0; i < 11; ++i)
            MoGLPaintText(digitBitmap.get(), UnicodeString(glyphs[i]), 16 * i, 0, 16, 16, 10);
        ApplyWhite(digitBitmap.get());
        TBitmapToGlTex(digitBitmap.get(), &digitTexture);
    }
    std::vector<int> digits;
    // Widened to 64 bits first, as the magnitude of the lowest 32-bit value does not fit in 32
    // bits.
    std::int64_t magnitude = std::llabs(std::int64_t(value));
    // Runs at least once so that 0 still yields a digit. Digits come out lowest first and are
    // inserted at the front: -120 becomes 10, 1, 2, 0.
    do {
        digits.insert(digits.begin(), int(magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        digits.insert(digits.begin(), 10);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, digitTexture);
    // Multiplies the texture by the drawing colour, so one set of glyphs serves different text
    // colours.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPushMatrix();
    // Moves to the start of the number before rotating, so the turn is about that point and
    // rotated text runs down the screen.
    glTranslatef(float(x + 8), float(y - 8), 0);
    if (rotated)
        glRotatef(-90, 0, 0, 1);
    const MoVector2 pivot(0, 0);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const MoVector2 uv0(float(digits[i]) / 16, 0), uv1(float(digits[i] + 1) / 16, 1);
        DrawSprite2(std::int32_t(i) * advance, 0, 16, 16, pivot, uv0, uv1, color);
    }
    glPopMatrix();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    // Blending and texturing are left off, whatever they were on entry; code drawing afterwards
    // must enable what it needs.
    glDisable(GL_BLEND);
}

bool MoRuler::OnMouseDown(bool left, bool right, std::int32_t x, std::int32_t y, const MoVector2& model,
                          std::int32_t& cursor) {
    // A further press during a drag is swallowed, so it can neither create a guideline nor switch
    // the drag to another.
    if (dragIndex >= 0)
        return true;
    if (!IsInside(x, y))
        return false;
    // The corner belongs to both rulers, so a press there is consumed without picking a direction.
    if (x < width && y < width)
        return true;
    std::int32_t index = GetGuidelineIndexByPosition(x, y, model);
    if (left && index < 0) {
        MoGuideline* guideline = nullptr;
        // Takes over the slot of a deleted guideline before growing the list. Such a slot keeps
        // its earlier colour and display type; the defaults below apply only to a new one.
        for (std::size_t i = 0; i < guidelines.size(); ++i) {
            if (guidelines[i]->GetLineType() == MoGuideline::LineNone) {
                guideline = guidelines[i].get();
                index = static_cast<std::int32_t>(i);
                break;
            }
        }
        if (!guideline) {
            auto fresh = std::make_unique<MoGuideline>();
            fresh->SetColorLine(MoRgba<float>(guidelineColor.r / 255.0f, guidelineColor.g / 255.0f,
                                              guidelineColor.b / 255.0f, guidelineColor.a / 255.0f));
            fresh->SetDispType(guidelineSolid ? MoGuideline::DispSolid : MoGuideline::DispDotted);
            guideline = fresh.get();
            guidelines.push_back(std::move(fresh));
            index = GetGuidelineCount() - 1;
        }
        // The left ruler yields horizontal lines and the top ruler vertical ones.
        if (x < width) {
            guideline->SetLineType(MoGuideline::LineHorizontal);
            guideline->SetPosition(trunc(model.y));
        } else {
            guideline->SetLineType(MoGuideline::LineVertical);
            guideline->SetPosition(trunc(model.x));
        }
    }
    // A guideline just created receives the same press, so one gesture can both create and drag
    // it. The drag starts only if the guideline itself reports Dragging.
    if (index >= 0) {
        MoGuideline& g = *guidelines[index];
        if (g.OnMouseDown(left, right, x, y, model) && g.GetStatus() == MoGuideline::Dragging) {
            dragIndex = index;
            cursor = g.GetLineType() == MoGuideline::LineHorizontal ? MoRulerCursor::SizeNS : MoRulerCursor::SizeWE;
        }
    }
    return true;
}

bool MoRuler::OnMouseMove(bool left, bool right, std::int32_t x, std::int32_t y, const MoVector2& model,
                          std::int32_t& cursor) {
    // The dragged guideline sees the move before the ruler bounds are tested, so a drag goes on
    // across the whole view.
    if (dragIndex >= 0 && guidelines[dragIndex]->OnMouseMove(left, right, x, y, model)) {
        if (guidelines[dragIndex]->GetStatus() != MoGuideline::Dragging) {
            dragIndex = -1;
            cursor = MoRulerCursor::Default;
        }
        return true;
    }
    // Outside the rulers the cursor is left untouched for the caller to decide.
    if (!IsInside(x, y))
        return false;
    if (x < width && y < width) {
        cursor = MoRulerCursor::Default;
        return true;
    }
    const std::int32_t index = GetGuidelineIndexByPosition(x, y, model);
    if (index >= 0)
        cursor = guidelines[index]->GetLineType() == MoGuideline::LineHorizontal ? MoRulerCursor::SizeNS
                                                                                 : MoRulerCursor::SizeWE;
    else
        cursor = MoRulerCursor::Default;
    return true;
}

bool MoRuler::OnMouseUp(bool left, bool right, std::int32_t x, std::int32_t y, const MoVector2& model,
                        std::int32_t& cursor) {
    if (dragIndex >= 0 && guidelines[dragIndex]->OnMouseUp(left, right, x, y, model)) {
        // The guideline decides whether this release ends the drag; while it still reports
        // Dragging, dragIndex stays.
        if (guidelines[dragIndex]->GetStatus() == MoGuideline::Dragging)
            return true;
        dragIndex = -1;
        // Default is set first because the OnMouseMove call, which picks the hover cursor, changes
        // nothing outside the rulers.
        cursor = MoRulerCursor::Default;
        OnMouseMove(left, right, x, y, model, cursor);
        return true;
    }
    if (!IsInside(x, y))
        return false;
    OnMouseMove(left, right, x, y, model, cursor);
    return true;
}

void MoRuler::AddGuidelineParam(std::int32_t lineType, std::int32_t dispType, std::int32_t position,
                                const MoRgba<float>& color) {
    guidelines.push_back(std::make_unique<MoGuideline>());
    SetGuidelineParam(GetGuidelineCount() - 1, lineType, dispType, position, color);
}

void MoRuler::SetGuidelineParam(std::int32_t index, std::int32_t lineType, std::int32_t dispType,
                                std::int32_t position, const MoRgba<float>& color) {
    if (!validIndex(index))
        return;
    MoGuideline& g = *guidelines[index];
    // Unknown line types become LineNone, which makes the slot free for reuse by OnMouseDown.
    g.SetLineType(lineType >= 0 && lineType <= 2 ? lineType : MoGuideline::LineNone);
    g.SetDispType(clampDisp(dispType));
    g.SetPosition(position);
    g.SetColorLine(color);
}

void MoRuler::GetGuidelineParam(std::int32_t index, std::int32_t& lineType, std::int32_t& dispType,
                                std::int32_t& position, MoRgba<float>& color) const {
    // On a bad index the output arguments keep the caller's values.
    if (!validIndex(index))
        return;
    const MoGuideline& g = *guidelines[index];
    lineType = g.GetLineType();
    dispType = g.GetDispType();
    position = g.GetPosition();
    color = g.GetColorLine();
}

void MoRuler::ClearGuideline() {
    guidelines.clear();
    // The mouse handlers index the list after checking only that dragIndex is not negative, so it
    // must not outlive the entries.
    dragIndex = -1;
    selectedIndex = -1;
}

// Guidelines can be hit only within the rulers: x and y choose the ruler in view pixels, while
// model is matched against the guideline. The lowest index wins where several match, and LineNone
// slots never do.
std::int32_t MoRuler::GetGuidelineIndexByPosition(std::int32_t x, std::int32_t y, const MoVector2& model) const {
    if (x >= width && y >= width)
        return -1;
    const std::int32_t mx = trunc(model.x), my = trunc(model.y);
    for (std::size_t i = 0; i < guidelines.size(); ++i) {
        const MoGuideline& g = *guidelines[i];
        if (!g.IsInside(mx, my))
            continue;
        if ((g.GetLineType() == MoGuideline::LineHorizontal && x < width) ||
            (g.GetLineType() == MoGuideline::LineVertical && y < width))
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool MoRuler::SelectGuidelineByPosition(std::int32_t x, std::int32_t y, const MoVector2& model) {
    // Cleared first, so a miss or a click in the corner also deselects.
    selectedIndex = -1;
    if (!IsInside(x, y) || (x < width && y < width))
        return false;
    const std::int32_t index = GetGuidelineIndexByPosition(x, y, model);
    if (index >= 0)
        selectedIndex = index;
    return index >= 0;
}

bool MoRuler::SetSelectedGuidelineSetting(std::int32_t dispType, const MoRgba<float>& color) {
    if (!validIndex(selectedIndex))
        return false;
    guidelines[selectedIndex]->SetDispType(clampDisp(dispType));
    guidelines[selectedIndex]->SetColorLine(color);
    return true;
}

bool MoRuler::GetSelectedGuidelineSetting(std::int32_t& dispType, MoRgba<float>& color) const {
    if (!validIndex(selectedIndex))
        return false;
    dispType = guidelines[selectedIndex]->GetDispType();
    color = guidelines[selectedIndex]->GetColorLine();
    return true;
}

bool MoRuler::DeleteSelectedGuideline() {
    if (!validIndex(selectedIndex))
        return false;
    // The slot stays in the list and in GetGuidelineCount, so the indices of later guidelines do
    // not shift.
    guidelines[selectedIndex]->SetLineType(MoGuideline::LineNone);
    selectedIndex = -1;
    return true;
}

// Applies no distance limit, so the caller must judge whether the result is near enough to use.
// With no guideline of that direction the value comes back unchanged.
float MoRuler::GetNearestGuidelinePosition(float value, bool horizontal) const {
    const std::int32_t wanted = horizontal ? MoGuideline::LineHorizontal : MoGuideline::LineVertical;
    const MoGuideline* nearest = nullptr;
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (const auto& g : guidelines) {
        if (g->GetLineType() != wanted)
            continue;
        // Distances are cut to whole units and the first of equals wins: for 10.9, a guideline at
        // 10 listed before one at 11 is chosen, as both count as 0 away.
        const std::int32_t distance = std::abs(trunc(float(g->GetPosition()) - value));
        if (distance < best) {
            best = distance;
            nearest = g.get();
        }
    }
    return nearest ? float(nearest->GetPosition()) : value;
}
