/*
 * Converts points between view pixels and layout units and steps the zoom through a fixed table.
 * The step methods move only the index, and getZoonScale then copies the table value into the zoom
 * that both conversions read. A conversion made between those two calls still uses the old scale.
 */
#include "app/views/layout/MoLayoutCamera.h"

#include "app/settings/MoOptions.h"
#include "app/views/layout/LayoutCore.h"

#include <cmath>

// In an 800 by 600 view at zoom 2 with the camera at (10, 0), pixel (500, 200) becomes (100, 100),
// then (50, 50), then (60, 50).
MoVector2 MoLayoutCamera::toLayoutPos(float sx, float sy) const {
    MoVector2 v(sx - float(parentWindowWidth / 2), float(parentWindowHeight / 2) - sy);
    v /= zoom;
    return MoVector2(v.x + position.x, v.y + position.y);
}

MoVector2 MoLayoutCamera::toScreenPos(float x, float y) const {
    const MoVector2 v((x - position.x) * zoom, (y - position.y) * zoom);
    return MoVector2(v.x + float(parentWindowWidth / 2), float(parentWindowHeight / 2) - v.y);
}

void MoLayoutCamera::initZoom() {
    zoom = (gOptions ? gOptions->layoutViewSettings.zoom : 100.0f) * 0.01f;
    zoomTable = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 8.0f, 12.0f, 16.0f};
    float best = 99.0f;
    // An option of 60 percent gives 0.6, which lies nearest to 0.5, so the zoom starts there.
    for (int i = 0; i < static_cast<int>(zoomTable.size()); ++i) {
        const float distance = std::fabs(zoomTable[i] - zoom);
        if (distance < best) {
            zoomIndex = i;
            best = distance;
        }
    }
    zoom = zoomTable[zoomIndex];
}

float MoLayoutCamera::getZoonScale() {
    if (zoomIndex >= 0 && zoomIndex < static_cast<int>(zoomTable.size())) zoom = zoomTable[zoomIndex];
    return zoom;
}

void MoLayoutCamera::ZoomIn() {
    ++zoomIndex;
    if (zoomIndex >= static_cast<int>(zoomTable.size())) zoomIndex = static_cast<int>(zoomTable.size()) - 1;
}

void MoLayoutCamera::ZoomOut() {
    --zoomIndex;
    if (zoomIndex < 0) zoomIndex = 0;
}

MoVector2 MoLayoutCamera::getScreenSizeAtZoom() {
    const MoVector2 size = LayoutCore::getLayoutOpenGLScreenSize();
    getZoonScale();
    return MoVector2(size.x * (1.0f / zoom), size.y * (1.0f / zoom));
}
