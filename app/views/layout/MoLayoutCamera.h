#pragma once
// Maps between view pixels of the layout canvas (origin top-left, y down)
// and layout coordinates (y up): the layout point shown at the view centre,
// a zoom chosen from fifteen steps, the view size and the camera position
// at the start of a pan.

#include "app/geometry/MoVector.h"

#include <vector>

class MoLayoutCamera {
public:
    virtual ~MoLayoutCamera() = default;

    void setCameraPos(float x, float y) { position = MoVector2(x, y); }
    void setParentWindowsSize(int width, int height) {
        parentWindowWidth = width;
        parentWindowHeight = height;
    }
    // Both use the cached zoom; refresh it with getZoonScale after a step.
    MoVector2 toLayoutPos(float sx, float sy) const;
    MoVector2 toScreenPos(float x, float y) const;
    // The table and the step nearest the option "zoom" (percent).
    void initZoom();
    // Refreshes the cached zoom from the table and returns it.
    float getZoonScale();
    // One step; neither refreshes the cached zoom.
    void ZoomIn();
    void ZoomOut();
    // The layout extent of the visible view.
    MoVector2 getScreenSizeAtZoom();
    // position = (panStart.x - dx, panStart.y + dy), layout units.
    void cameraPan(float dx, float dy) { position = MoVector2(panStart.x - dx, panStart.y + dy); }

    MoVector2 position;
    float zoom = 1.0f;
    int parentWindowWidth = 0;
    int parentWindowHeight = 0;
    std::vector<float> zoomTable;
    int zoomIndex = 0;
    MoVector2 panStart;
};
