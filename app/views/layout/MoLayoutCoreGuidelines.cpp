// The ruler and guidelines of the canvas: the ruler's working copy of the
// shown animation's guidelines, the ruler queries and the tool bar's room
// beside the ruler.

#include "app/views/layout/MoLayoutCore.h"

#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/model/MoAnime.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/MoLayoutToolBar.h"

#include <algorithm>
#include <cmath>

namespace {

const MoLayoutViewSettings* guideViewSettings() { return gOptions ? &gOptions->layoutViewSettings : nullptr; }

} // namespace

void MoLayoutCore::updateGuideline() {
    // The render thread draws the working copy.
    MoGLContextLock lock;
    // The ruler is emptied before the refill, so repeated calls don't pile up guidelines, and with
    // no animation shown it stays empty.
    ruler.ClearGuideline();
    if (!anime) return;
    for (const MoGuidelineParam* guideline : anime->guidelines) {
        MoRgba<float> colour;
        // The packed ARGB value becomes float components here; applyGuideline turns them back
        // through toBytes.
        colour.fromARGB(guideline->color.toARGB());
        ruler.AddGuidelineParam(guideline->lineType, guideline->dispType, guideline->position, colour);
    }
}

bool MoLayoutCore::IsInsideRuler() const {
    const MoLayoutViewSettings* settings = guideViewSettings();
    // The ruler is tested with the pointer's view position, not a layout position, so the camera
    // plays no part in the answer.
    return settings && settings->showRuler &&
           ruler.IsInside(static_cast<int>(pointerPos.x), static_cast<int>(pointerPos.y));
}

void MoLayoutCore::updateGLUIOffset() {
    const MoLayoutViewSettings* settings = guideViewSettings();
    if (!toolBar || !settings) return;
    // With a ruler 20 pixels wide the margin is 24; with the ruler hidden it is 0, which puts the
    // frames back at the edge. The stats frame also moves down by it, and drawPerformanceOverlay
    // reads that margin for its text.
    const int margin = settings->showRuler ? ruler.GetWidth() + 4 : 0;
    toolBar->timeFrame->setMargin(margin, 0);
    toolBar->infoFrame->setMargin(margin, 0);
    toolBar->statsFrame->setMargin(margin, margin);
}

namespace {

MoRgba<unsigned char> toBytes(const MoRgba<float>& colour) {
    const std::uint32_t argb = colour.toARGB();
    // The shifts pick one byte each, and the cast drops the rest: 0x80FF4000 gives red 255, green
    // 64, blue 0 and alpha 128.
    return MoRgba<unsigned char>(static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                                 static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24));
}

MoRgba<float> toComponents(const MoRgba<unsigned char>& colour) {
    MoRgba<float> c;
    c.fromARGB(colour.toARGB());
    return c;
}

bool rulerShown() { return guideViewSettings() && guideViewSettings()->showRuler; }

} // namespace

// The reverse of updateGuideline: builds a fresh list from the ruler's occupied slots and hands it
// to the edit operations only if it differs from the animation's. Code that changes the ruler
// calls this afterwards to bring the change into the model.
void MoLayoutCore::applyGuideline() {
    if (!anime) return;
    std::vector<MoGuidelineParam*> written;
    for (std::int32_t i = 0; i < ruler.GetGuidelineCount(); ++i) {
        std::int32_t lineType = 0, dispType = 0, position = 0;
        MoRgba<float> colour;
        ruler.GetGuidelineParam(i, lineType, dispType, position, colour);
        if (lineType == MoGuideline::LineNone) continue;   // a free slot
        auto* guideline = new MoGuidelineParam;
        guideline->lineType = lineType;
        guideline->dispType = dispType;
        guideline->position = position;
        guideline->color = toBytes(colour);
        written.push_back(guideline);
    }
    const std::vector<MoGuidelineParam*>& current = anime->guidelines;
    // The sizes must be compared first, because this form of std::equal reads as many elements
    // from current as written holds. The comparison goes by place, so the same guidelines in
    // another order count as a change.
    const bool same = written.size() == current.size() &&
                      std::equal(written.begin(), written.end(), current.begin(),
                                 [](const MoGuidelineParam* a, const MoGuidelineParam* b) { return *a == *b; });
    if (same) {
        // The new objects still belong to this method here, so they are freed; in the other case
        // their pointers leave with the moved vector.
        for (MoGuidelineParam* guideline : written) delete guideline;
        return;
    }
    gEditOperations->updateGuideline(anime, std::move(written));
}

bool MoLayoutCore::HasGuideline() const { return rulerShown() && ruler.GetGuidelineCount() > 0; }

bool MoLayoutCore::SelectGuideline() {
    if (!rulerShown()) return false;
    MoGLContextLock lock;
    const MoVector2 p = camera.toLayoutPos(pointerPos.x, pointerPos.y);
    const int x = static_cast<int>(pointerPos.x), y = static_cast<int>(pointerPos.y);
    std::int32_t cursor = -1;   // a drag still running ends here; its cursor is dropped
    ruler.OnMouseUp(false, false, x, y, p, cursor);
    return ruler.SelectGuidelineByPosition(x, y, p);
}

bool MoLayoutCore::DeleteGuideline() {
    if (!rulerShown()) return false;
    MoGLContextLock lock;
    const bool deleted = ruler.DeleteSelectedGuideline();
    // This runs even if nothing was deleted; a ruler that still matches the model then ends in the
    // comparison without an edit.
    applyGuideline();
    return deleted;
}

bool MoLayoutCore::DeleteGuidelineAll() {
    if (!HasGuideline()) return false;
    MoGLContextLock lock;
    ruler.ClearGuideline();
    applyGuideline();
    return true;
}

bool MoLayoutCore::CopyToGuidelineSetting() {
    if (!rulerShown()) return false;
    std::int32_t dispType = 0;
    MoRgba<float> colour;
    // Nothing is stored unless a guideline is selected. gOptions can be used below without a test
    // because rulerShown has already found it non-null.
    if (!ruler.GetSelectedGuidelineSetting(dispType, colour)) return false;
    gOptions->layoutViewSettings.guidelineColor = toBytes(colour);
    // Only solid or not solid is kept, so a style other than DispSolid comes back from
    // PasteFromGuidelineSetting as DispDotted.
    gOptions->layoutViewSettings.guidelineSolid = dispType == MoGuideline::DispSolid;
    return true;
}

bool MoLayoutCore::PasteFromGuidelineSetting() {
    if (!rulerShown()) return false;
    MoGLContextLock lock;
    const MoLayoutViewSettings& settings = gOptions->layoutViewSettings;
    const std::int32_t dispType = settings.guidelineSolid ? MoGuideline::DispSolid : MoGuideline::DispDotted;
    if (!ruler.SetSelectedGuidelineSetting(dispType, toComponents(settings.guidelineColor))) return false;
    applyGuideline();
    return true;
}

void MoLayoutCore::GuidelineSnapCheck(float& value, bool isY) const {
    const MoLayoutViewSettings* settings = guideViewSettings();
    if (!settings || !settings->snapToGuideline) return;
    const float nearest = ruler.GetNearestGuidelinePosition(value, isY);
    const float zoom = camera.zoomIndex >= 0 && camera.zoomIndex < static_cast<int>(camera.zoomTable.size())
                           ? camera.zoomTable[camera.zoomIndex]
                           : camera.zoom;
    // The tolerance is 8 screen pixels in layout units: 4 at zoom 2, 16 at zoom 0.5. The distance
    // loses its fraction first, so at zoom 2 a distance of 4.9 still snaps and 5.0 doesn't.
    // Otherwise value is left as it came.
    if (std::fabs(std::trunc(nearest - value)) <= 8.0f / zoom) value = nearest;
}
