#pragma once
// The route the focused part travels over the whole animation, for the
// layout canvas: a fading polyline through its position at every frame and
// a marker at each of its position keys. A decoder of its own, so that
// evaluating other frames never disturbs the player's.

#include "app/model/MoIntPoint.h"
#include "app/playback/MoAnimeDecoder.h"

#include <vector>

enum class MoAttributeKind : int;

class AnimeStatePathPreview : public MoAnimeDecoder {
public:
    AnimeStatePathPreview() = default;
    ~AnimeStatePathPreview() override = default;

    // True when the preview has a state of the part.
    bool SetTargetPart(MoPart* part);
    // Evaluates the target's chain at every frame and at every key frame.
    void update() override;
    // The path and the key markers in the canvas's model coordinates; the
    // arguments are not used.
    void draw(float alpha, bool destinationAlpha, bool withMasks) override;
    void SetLayoutZoom(float scale) { markerScale = scale; }

    const std::vector<int>& getKeyFrames() const { return keyFrames; }
    const std::vector<MoIntPoint>& getPathPoints() const { return pathPoints; }
    const std::vector<MoIntPoint>& getKeyPoints() const { return keyPoints; }
    int getFadeFrame() const { return fadeFrame; }

private:
    void CollectParentChain(MoPartState* state);
    void CollectKeyFrames(MoPartState* state, MoAttributeKind kind);
    int frameCount() const;
    MoIntPoint positionAt(int frame);

    std::vector<MoPartState*> chain;   // root first, the target last
    MoPart* targetPart = nullptr;
    int chainCount = 0;
    std::vector<int> keyFrames;
    std::vector<MoIntPoint> pathPoints;
    std::vector<MoIntPoint> keyPoints;
    MoPartState* targetState = nullptr;
    int fadeFrame = 1;
    float markerScale = 1.0f;
};
