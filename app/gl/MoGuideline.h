#pragma once
// One guideline of the layout canvas: a line at a fixed model coordinate
// (horizontal: y = position, vertical: x = position; y grows upwards), with
// its drag state.

#include "app/geometry/MoVector.h"
#include "app/model/MoRgba.h"

#include <cstdint>

class MoGuideline {
public:
    enum LineType : std::int32_t { LineNone = 0, LineHorizontal = 1, LineVertical = 2 };
    enum DispType : std::int32_t { DispNone = 0, DispDotted = 1, DispSolid = 2 };
    enum Status : std::int32_t { Idle = 0, Dragging = 1 };

    // Model units either side of the line that still hit it.
    static constexpr std::int32_t kHitRange = 8;

    void SetLineType(std::int32_t type) { lineType = type; }
    std::int32_t GetLineType() const { return lineType; }
    void SetDispType(std::int32_t type) { dispType = type; }
    std::int32_t GetDispType() const { return dispType; }
    void SetPosition(std::int32_t value) { position = value; }
    std::int32_t GetPosition() const { return position; }
    void SetColorLine(const MoRgba<float>& color) { colorLine = color; }
    const MoRgba<float>& GetColorLine() const { return colorLine; }
    void SetStatus(std::int32_t value) { status = value; }
    std::int32_t GetStatus() const { return status; }

    bool IsInside(std::int32_t x, std::int32_t y) const;
    bool OnMouseDown(bool left, bool right, std::int32_t, std::int32_t, const MoVector2& model);
    bool OnMouseMove(bool left, bool right, std::int32_t, std::int32_t, const MoVector2& model);
    bool OnMouseUp(bool left, bool right, std::int32_t, std::int32_t, const MoVector2& model);

private:
    void moveTo(const MoVector2& model);

    std::int32_t lineType = LineNone;
    std::int32_t dispType = DispDotted;
    std::int32_t position = 0;
    MoRgba<float> colorLine{0.64f, 0.64f, 0.64f, 1.0f};
    std::int32_t status = Idle;
};
