// The ruler and guidelines of the canvas: the ruler's working copy of the
// shown animation's guidelines, the ruler queries and the tool bar's room
// beside the ruler.

#include "app/views/layout/MoLayoutCore.h"

#include "app/gl/MoGLContextLock.h"
#include "app/model/MoAnime.h"
#include "app/settings/MoOptions.h"
#include "app/views/layout/MoLayoutToolBar.h"

namespace {

const MoLayoutViewSettings* viewSettings() { return gOptions ? &gOptions->layoutViewSettings : nullptr; }

} // namespace

void MoLayoutCore::updateGuideline() {
    // The render thread draws the working copy.
    MoGLContextLock lock;
    ruler.ClearGuideline();
    if (!anime) return;
    for (const MoGuidelineParam* guideline : anime->guidelines) {
        MoRgba<float> colour;
        colour.fromARGB(guideline->color.toARGB());
        ruler.AddGuidelineParam(guideline->lineType, guideline->dispType, guideline->position, colour);
    }
}

bool MoLayoutCore::IsInsideRuler() const {
    const MoLayoutViewSettings* settings = viewSettings();
    return settings && settings->showRuler &&
           ruler.IsInside(static_cast<int>(pointerPos.x), static_cast<int>(pointerPos.y));
}

void MoLayoutCore::updateGLUIOffset() {
    const MoLayoutViewSettings* settings = viewSettings();
    if (!toolBar || !settings) return;
    const int margin = settings->showRuler ? ruler.GetWidth() + 4 : 0;
    toolBar->timeFrame->setMargin(margin, 0);
    toolBar->infoFrame->setMargin(margin, 0);
    toolBar->statsFrame->setMargin(margin, margin);
}
