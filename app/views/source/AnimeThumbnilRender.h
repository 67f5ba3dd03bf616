#pragma once
// The GL task that renders the pictures of the animation list: frame 0 of
// every animation of the project that has no picture yet, stored in the
// animation itself. The panel owns the task and queues it again for each pass.

#include "app/editing/MoEditOperations.h"
#include "app/export/MoPreviewExporter.h"
#include "app/gl/MoGLTask.h"
#include "app/model/MoIntPoint.h"

#include <utility>
#include <vector>

class MoAnime;
class TBitmap;

class AnimeThumbnilRender : public MoGLTask {
public:
    AnimeThumbnilRender() = default;
    ~AnimeThumbnilRender() override;

    void Initialize() override;
    void Execute() override;
    virtual void BeginOutput() {}
    virtual void OutputFrame() {}
    virtual void EndAfterFunc() {}

    // The bitmaps stay with their animations.
    void ClearResults() { results.clear(); }

    // The picture size for a canvas: the requested size (0 in one axis
    // follows the canvas's aspect ratio); (0, 0) keeps the canvas size.
    static MoIntPoint ThumbnailSize(const MoIntPoint& canvas, const MoIntPoint& requested);

    std::vector<MoEditOperations::AnimationListEntry> animations;
    MoPreviewExporter exporter;
    std::vector<std::pair<MoAnime*, TBitmap*>> results;
    MoIntPoint thumbSize{0, 0};
};
