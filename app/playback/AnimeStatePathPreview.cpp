/*
 * Computes and draws the path of one part by running its parent chain through the whole animation.
 * SetTargetPart picks the state, its chain and its key frames; update turns them into points; draw
 * only paints the stored points. The decoder has to be initialized before a target is set, as the
 * state is looked up in its draw list. The chain and the target point into the decoder's state
 * array, so SetTargetPart must be called again after a rebuild.
 */
#include "app/playback/AnimeStatePathPreview.h"

#include "app/foundation/MoAttributeKind.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/gl/MoGLDraw.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoPartAnime.h"
#include "app/playback/MoPartState.h"
#include "app/settings/MoOptions.h"

#include <algorithm>

bool AnimeStatePathPreview::SetTargetPart(MoPart* part) {
    MoGLContextLock lock;
    targetPart = part;
    targetState = nullptr;
    chain.clear();
    for (MoPartState* state : getDrawList())
        if (state->part == part) {
            targetState = state;
            break;
        }
    // The chain is collected only for a state that was found; otherwise chain and key frames stay
    // empty and update and draw return at once.
    if (targetState) CollectParentChain(targetState);
    chainCount = static_cast<int>(chain.size());
    keyFrames.clear();
    if (targetState) {
        CollectKeyFrames(targetState, MoAttributeKind::POSX);
        CollectKeyFrames(targetState, MoAttributeKind::POSY);
    }
    return targetState != nullptr;
}

void AnimeStatePathPreview::CollectParentChain(MoPartState* state) {
    // Recursing before the push puts ancestors first: a hand under an arm under a root gives root,
    // arm, hand.
    if (state->parentState) CollectParentChain(state->parentState);
    chain.push_back(state);
}

int AnimeStatePathPreview::frameCount() const { return anime_ ? anime_->settings.frameCount : 0; }

void AnimeStatePathPreview::CollectKeyFrames(MoPartState* state, MoAttributeKind kind) {
    const MoAttribute* track = state->partAnime ? state->partAnime->getAttribute(kind) : nullptr;
    if (!track) return;
    // A frame keyed on both X and Y is listed once, so it gets one marker.
    for (const auto& [frame, key] : track->keyframeDic_)
        if (std::find(keyFrames.begin(), keyFrames.end(), frame) == keyFrames.end()) keyFrames.push_back(frame);
    // A lone key at 0 in a 60-frame animation gives the frames 0 and 60.
    if (keyFrames.size() < 2) keyFrames.push_back(frameCount());
}

MoIntPoint AnimeStatePathPreview::positionAt(int frame) {
    currentFrame = static_cast<float>(frame);
    // Root first, so that a parent already stands at this frame when its child is evaluated.
    for (MoPartState* state : chain) state->update();
    const MoVector3 p = targetState->getWorldPosition();
    // The cast cuts towards zero: 12.9 becomes 12 and -3.7 becomes -3.
    return MoIntPoint{static_cast<int>(p.x), static_cast<int>(p.y)};
}

void AnimeStatePathPreview::update() {
    if (!targetState) return;
    pathPoints.clear();
    keyPoints.clear();
    fadeFrame = keyFrames.empty() ? 1 : keyFrames.back();
    const int n = frameCount();
    for (int f = 0; f < n; ++f) pathPoints.push_back(positionAt(f));
    for (int f : keyFrames) keyPoints.push_back(positionAt(f));
}

void AnimeStatePathPreview::draw(float, bool, bool) {
    // fadeFrame is a divisor below, so zero has to be ruled out here.
    if (!targetState || fadeFrame == 0) return;
    MoRgba<float> colour(0.5f, 0.5f, 0.5f, 1.0f);
    if (gOptions) {
        const MoRgba<unsigned char>& c = gOptions->layoutViewSettings.pathPreviewColor;
        colour = MoRgba<float>(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    }
    for (std::size_t i = 1; i < pathPoints.size(); ++i) {
        // The colour darkens along the path: with fadeFrame 40, segment 20 has w = 0.75 and
        // segment 40 has 0.5.
        const float w = 1.0f - 0.5f * static_cast<float>(i) / static_cast<float>(fadeFrame);
        const MoIntPoint& a = pathPoints[i - 1];
        const MoIntPoint& b = pathPoints[i];
        DrawLine(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y),
                 MoRgba<float>(colour.r * w, colour.g * w, colour.b * w, 1.0f), 2);
    }
    for (const MoIntPoint& p : keyPoints)
        DrawArrowCircle(static_cast<float>(p.x), static_cast<float>(p.y), 4.0f * markerScale,
                        MoRgba<float>(0.9f, 0.0f, 0.9f, 1.0f), 1);
}
