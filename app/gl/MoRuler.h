#pragma once
// The rulers along the top and left edges of the layout canvas: ticks
// spaced by the grid size and adapted to the zoom, numbers in model units,
// the guidelines across the view with their position labels, and the mouse
// gestures that drag guidelines out of the rulers and move them.
// Coordinates: the ruler draws in view pixels with the origin at the view's
// centre, y up; mouse points are view pixels from the top-left, y down.

#include "app/gl/MoGuideline.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;

// Cursor values the ruler asks for (the class library's cursor numbers).
namespace MoRulerCursor {
inline constexpr std::int32_t Default = 0;
inline constexpr std::int32_t SizeNS = -7;
inline constexpr std::int32_t SizeWE = -9;
}  // namespace MoRulerCursor

// Stacks overlapping guideline labels away from their ruler.
class IndentCalc {
public:
    struct Region {
        std::int32_t start = 0;
        std::int32_t length = 0;   // 0: free
        std::int32_t indentEnd = 0;
    };
    explicit IndentCalc(std::int32_t count) : count(count), top(count), left(count) {}
    std::int32_t Get(std::int32_t position, std::int32_t length, std::int32_t depth, bool leftRuler);

private:
    std::int32_t count;
    std::vector<Region> top;
    std::vector<Region> left;
};

class MoRuler {
public:
    MoRuler();
    ~MoRuler();
    MoRuler(const MoRuler&) = delete;
    MoRuler& operator=(const MoRuler&) = delete;

    void SetWidth(std::int32_t value) { width = value; }
    std::int32_t GetWidth() const { return width; }
    void SetTick(std::int32_t value) { tick = value; UpdateSafeDiv(); }
    void SetTickDiv(std::int32_t value) { tickDivision = value; UpdateSafeDiv(); }
    std::int32_t GetSafeDiv() const { return safeDivision; }
    void SetColorDark(const MoRgba<float>& c) { colorDark = c; }
    void SetColorBack(const MoRgba<float>& c) { colorBack = c; }
    void SetColorRect(const MoRgba<float>& c) { colorRect = c; }
    void SetColorFore(const MoRgba<float>& c) { colorFore = c; }
    void SetColorText(const MoRgba<float>& c) { colorText = c; }
    void SetGuidelineSetting(const MoRgba<unsigned char>& color, bool solid) {
        guidelineColor = color;
        guidelineSolid = solid;
    }

    // Major step in model units at a zoom: the smallest multiple of the tick
    // whose spacing on screen is at least 32 pixels.
    std::int32_t MajorStep(float zoom) const;

    void Draw(const MoVector2& viewSize, const MoVector2& camera, float zoom);
    void DrawNumber(std::int32_t value, std::int32_t x, std::int32_t y, std::int32_t advance, bool rotated,
                    const MoRgba<float>& color);

    bool IsInside(std::int32_t x, std::int32_t y) const { return x < width || y < width; }
    bool OnMouseDown(bool left, bool right, std::int32_t x, std::int32_t y, const MoVector2& model,
                     std::int32_t& cursor);
    bool OnMouseMove(bool left, bool right, std::int32_t x, std::int32_t y, const MoVector2& model,
                     std::int32_t& cursor);
    bool OnMouseUp(bool left, bool right, std::int32_t x, std::int32_t y, const MoVector2& model,
                   std::int32_t& cursor);

    // The guideline list.
    void AddGuidelineParam(std::int32_t lineType, std::int32_t dispType, std::int32_t position,
                           const MoRgba<float>& color);
    void SetGuidelineParam(std::int32_t index, std::int32_t lineType, std::int32_t dispType, std::int32_t position,
                           const MoRgba<float>& color);
    void GetGuidelineParam(std::int32_t index, std::int32_t& lineType, std::int32_t& dispType,
                           std::int32_t& position, MoRgba<float>& color) const;
    void ClearGuideline();
    std::int32_t GetGuidelineCount() const { return static_cast<std::int32_t>(guidelines.size()); }
    std::int32_t GetGuidelineIndexByPosition(std::int32_t x, std::int32_t y, const MoVector2& model) const;
    bool SelectGuidelineByPosition(std::int32_t x, std::int32_t y, const MoVector2& model);
    bool SetSelectedGuidelineSetting(std::int32_t dispType, const MoRgba<float>& color);
    bool GetSelectedGuidelineSetting(std::int32_t& dispType, MoRgba<float>& color) const;
    bool DeleteSelectedGuideline();
    float GetNearestGuidelinePosition(float value, bool horizontal) const;
    std::int32_t GetDragIndex() const { return dragIndex; }
    std::int32_t GetSelectedIndex() const { return selectedIndex; }

private:
    void UpdateSafeDiv();
    bool validIndex(std::int32_t index) const { return index >= 0 && index < GetGuidelineCount(); }
    void drawLabel(std::int32_t value, float x, float y, std::int32_t length, std::int32_t thickness);

    std::int32_t width = 16;
    std::int32_t tick = 32;
    std::int32_t tickDivision = 4;
    std::int32_t safeDivision = 4;
    MoRgba<float> colorDark{0.24f, 0.24f, 0.24f, 1};
    MoRgba<float> colorBack{0.28f, 0.28f, 0.28f, 1};
    MoRgba<float> colorRect{0.32f, 0.32f, 0.32f, 1};
    MoRgba<float> colorFore{0.4f, 0.4f, 0.4f, 1};
    MoRgba<float> colorText{0.64f, 0.64f, 0.64f, 1};
    std::uint32_t digitTexture = 0;
    std::unique_ptr<TBitmap> digitBitmap;
    MoRgba<unsigned char> guidelineColor{170, 170, 170, 192};
    bool guidelineSolid = false;
    std::int32_t dragIndex = -1;
    std::int32_t selectedIndex = -1;
    std::vector<std::unique_ptr<MoGuideline>> guidelines;
};
