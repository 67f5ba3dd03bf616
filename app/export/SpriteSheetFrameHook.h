#pragma once
// The render job of a sprite sheet: each rendered frame (transparent
// background, straight colour) is added to the builder the job shares with
// its starter. The job ends early, keeping the frames added so far, when a
// frame cannot be added or when the frames' trimmed areas together exceed
// twice the sheet's; the outcome then tells it was aborted. The starter
// reads the builder only after the job has left the runner; whichever of
// the two lets go of the builder last frees it.

#include "app/export/MoPackedTextureBuilder.h"
#include "app/export/MoRenderFrameTask.h"

#include <cstdint>
#include <memory>

class SpriteSheetFrameHook : public MoRenderFrameTask {
public:
    SpriteSheetFrameHook() = default;
    ~SpriteSheetFrameHook() override = default;

    void BeginOutput() override;
    void OutputFrame() override;
    void EndAfterFunc() override {}

    std::int32_t areaAdded = 0;
    std::int32_t framesAdded = 0;
    std::shared_ptr<MoPackedTextureBuilder> sheetBuilder;
};
