// The local clocks of instance and effect parts: frames since the key in
// force, the loop arithmetic of instance keys, and driving the child
// decoder or the effect renderer.

#include "app/effects/MoEffectFile.h"
#include "app/effects/IMoEffectRenderer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/playback/MoPartState.h"
#include "app/playback/MoPlayerHost.h"

#include <cmath>

namespace {

bool previewRendering() { return MoGetPlayerHost().previewRendering(); }

// While the preview window renders, its own play state counts.
bool playbackPlaying() {
    if (previewRendering()) return MoGetPlayerHost().previewPlaying();
    return MoAnimePlayer::instance()->playing;
}

// Gives null as soon as a link of the chain is missing, so callers have just one test to make.
MoAnimePack* packOf(const MoPartAnime* partAnime) {
    return partAnime && partAnime->animation ? partAnime->animation->animePack : nullptr;
}

// Brings a negative local time into the first period, then wraps it
// (endless) or holds it at the last frame.
void normaliseLocalTime(float* localTime, float total, float last, bool wrap) {
    // A total of 10 turns -3 into 7, and when wrapping 23 into 3. The total must be above zero
    // because it divides; both callers raise it to at least 1 before dividing by a positive speed.
    if (*localTime < 0.0f) *localTime += (std::trunc(-*localTime / total) + 1.0f) * total;
    if (wrap) *localTime -= std::trunc(*localTime / total) * total;
    else if (*localTime > last) *localTime = last;
}

} // namespace

// A backward step during playback is taken as the animation looping: with 100 frames, going from
// 98 to 1 counts as 100 - 98 + 1 = 3. When stopped, the difference stays negative, so moving back
// in time also moves the local clocks back.
float GetFrameDiff(const MoAnimeDecoder* decoder, float previous, float current) {
    float d = current - previous;
    if (d < 0.0f && playbackPlaying() && decoder && decoder->getAnime())
        d = static_cast<float>(decoder->getAnime()->settings.frameCount) - previous + current;
    return d;
}

// Maps a frame of the owning animation to a frame of the referenced one, or gives -1 when there is
// none. For a range of 10 to 19 at speed 1 with the key on 5, time 28 is 23 frames in: the third
// pass, offset 3, so frame 13. fraction is written only when a frame results.
int getInstancePlayTime(int time, const MoInstanceAttr& value, const MoAnime*, const MoAnime* ref, bool* pastEnd,
                        float* fraction) {
    if (pastEnd) *pastEnd = false;
    if (!ref) return -1;
    const int start = ref->labelToFrame(value.startLabel, value.startOffset);
    const int end = ref->labelToFrame(value.endLabel, value.endOffset);
    const float tf = static_cast<float>(time - value.keyFrame) * value.speed;
    int t = static_cast<int>(tf);
    // Both labels belong to the range, hence the added 1.
    const int len = end - start + 1;
    // Also guards the division below against an empty or inverted range.
    if (t < 0 || value.keyFrame > time || len <= 0) return -1;
    int loop = t / len;
    if (fraction) *fraction = tf - std::trunc(tf);
    // Ping-pong counts the way there and the way back as separate passes, so its limit is doubled.
    const int limit = value.pingpong ? value.loopNum * 2 : value.loopNum;
    if (!value.infinity && loop >= limit) {
        // Holds the final frame of the last pass. The pass number is kept as well, because it
        // decides the direction: one forward ping-pong loop ends on pass 1, which runs backward,
        // and so rests on the start frame.
        loop = limit - 1;
        t = len - 1;
        if (pastEnd) *pastEnd = true;
    }
    const int r = t % len;
    bool reverse = value.reverse;
    if (value.pingpong && loop % 2 != 0) reverse = !reverse;
    return reverse ? end - r : start + r;
}

// Gives the last owner frame the instance covers, counting the key's own frame. Ten frames played
// once at speed 1 from key 5 end at 5 + 10 - 1 = 14. Endless or motionless instances use 100000 as
// a far-off end.
float getInstanceEndtime(const MoInstanceAttr& value, const MoAnime* ref) {
    if (value.infinity) return 100000.0f;
    const int start = ref ? ref->labelToFrame(value.startLabel, value.startOffset) : 0;
    const int end = ref ? ref->labelToFrame(value.endLabel, value.endOffset) : 0;
    const int len = end - start + 1;
    float duration;
    if (value.loopNum == 0) {
        duration = 1.0f;
    } else if (value.speed == 0.0f) {
        duration = 100000.0f;
    } else {
        const float n = static_cast<float>(len * (value.pingpong ? 2 : 1) * value.loopNum);
        duration = std::trunc((n + value.speed - 1.0f) / value.speed + 0.999f);
    }
    return std::trunc(static_cast<float>(value.keyFrame) + duration - 1.0f);
}

// Creates the decoder that plays the referenced animation. Each early return leaves childDecoder
// as it was. An animation that refers to itself is refused, since its child would need a child of
// its own without end.
void MoPartState::buildChildDecoder() {
    MoAnime* ref = part->getRefAnime_();
    const MoAnime* own = decoder ? decoder->getAnime() : nullptr;
    if (ref && ref == own) return;
    if (!ref) {
        ref = MoFindAnime(part->refAnimePack, part->refAnime);
        if (!ref) return;
        // Stores the result of the lookup by name on the part, so later calls find it directly.
        part->setRefAnime_(ref);
        if (!partAnime) return;
    } else if (!partAnime && !setupPartAnime) {
        return;
    }
    MoAnimePack* ownPack = packOf(partAnime ? partAnime : setupPartAnime);
    const MoProject* project = MoProject::of(MoCurrentProject());
    if (!ownPack || !project || !project->containsAnimePack(ref->animePack)) return;
    // The referenced pack leads back to this one, so nesting it would form a loop through several
    // packs.
    if (ownPack->isReferencedBy(ref->animePack)) return;
    childDecoder = std::make_unique<MoAnimeDecoder>();
    childDecoder->initialize(ref);
    // The child's root hangs below this state; not as the child's outer
    // parent, whose update would run this state again.
    if (MoPartState* root = childDecoder->getRootPart()) root->parentState = this;
    childDecoder->currentFrame = 0.0f;
    childDecoder->setMaskFuncFlag(true);
    childDecoder->setMaskParentSetting(part->maskInfluence);
}

// Applies the same tests as buildChildDecoder without building anything. True means that the
// reference forms a cycle between packs; a depth is reported only when it doesn't.
bool MoPartState::checkInstanceStack(int* depth) {
    if (depth) *depth = 0;
    if (!part || part->type != MoPartType::instance) return false;
    MoAnime* ref = part->getRefAnime_();
    if (ref && decoder && ref == decoder->getAnime()) return false;
    const MoProject* project = MoProject::of(MoCurrentProject());
    MoAnimePack* ownPack = packOf(partAnime ? partAnime : setupPartAnime);
    if (!ref) {
        ref = MoFindAnime(part->refAnimePack, part->refAnime);
        if (!ref || !partAnime) return false;
        part->setRefAnime_(ref);
        if (project && ownPack && project->containsAnimePack(ref->animePack) &&
            !ownPack->isReferencedBy(ref->animePack) && depth)
            *depth = ownPack->referenceWalkCount_;
        return false;
    }
    if (!partAnime && !setupPartAnime) return false;
    if (!project || !ownPack || !project->containsAnimePack(ref->animePack)) return false;
    const bool cycle = ownPack->isReferencedBy(ref->animePack);
    // The count is read only after isReferencedBy has run, so keep this order.
    if (!cycle && depth) *depth = ownPack->referenceWalkCount_;
    return cycle;
}

// Moves the local clock by the player's progress since the last call, scaled by the owning
// decoder's speed: 3 frames at speed 2 add 6. The last frame is stored after the difference is
// taken; otherwise the clock would stand still.
void MoPartState::advanceLocalTime() {
    const MoAnimeDecoder* player = MoAnimePlayer::instance()->decoder;
    const float p = player ? player->currentFrame : 0.0f;
    localTime += GetFrameDiff(player, lastPlayerFrame, p) * (decoder ? decoder->speed : 1.0f);
    lastPlayerFrame = p;
}

void MoPartState::takeTimingKey(bool found, int keyTime, int frame, bool isInstance, const MoInstanceAttr* instanceValue,
                                const MoEffectAttr* effectValue) {
    // Without a key the clock follows the frame from the start of the animation. Clearing
    // instanceKeyFrame makes this reset happen once, after which the clock runs on by itself.
    if (!found) {
        if (instanceKeyFrame != 0) {
            instanceKeyFrame = 0;
            localTime = static_cast<float>(frame);
        }
        return;
    }
    // Only a change of key restarts the clock: key 20 seen at frame 24 starts it at 4. While the
    // key stays the same, the time built up by advanceLocalTime is kept.
    if (keyTime != instanceKeyFrame) {
        instanceKeyFrame = keyTime;
        localTime = static_cast<float>(frame - keyTime);
    }
    if (isInstance && instanceValue) {
        // Copied on each call, even for the same key, so edited key values take effect at once.
        instance = *instanceValue;
        instance.keyFrame = keyTime;
    } else if (!isInstance && effectValue) {
        effect = *effectValue;
        effectBaseTime = frame - keyTime;
    }
}

// Needs an existing childDecoder. The total is the whole playing time in owner frames: 10 frames,
// 3 loops, ping-pong and speed 2 give 10 * 3 * 2 / 2 = 30. An endless instance uses the length of
// a single period, on which the clock wraps.
void MoPartState::updateInstanceTiming() {
    const MoAnime* ref = childDecoder->getAnime();
    int start = 0, end = 0;
    if (ref) {
        start = ref->labelToFrame(instance.startLabel, instance.startOffset);
        end = ref->labelToFrame(instance.endLabel, instance.endOffset);
    }
    float total = static_cast<float>(end - start + 1);
    if (!instance.infinity) total *= static_cast<float>(instance.loopNum);
    if (instance.pingpong) total *= 2.0f;
    if (total < 1.0f) total = 1.0f;
    float last = total - 1.0f;
    if (instance.speed > 0.0f) {
        total /= instance.speed;
        last /= instance.speed;
    }
    normaliseLocalTime(&localTime, total, last, instance.infinity);
    // When the owner plays in reverse, the clock is read from the end, so the instance runs
    // backward with it.
    playTime = decoder && decoder->reverse ? last - localTime : localTime;
    childDecoder->reverse = false;
    childDecoder->speed = 1.0f;
    updateInstance();
}

void MoPartState::updateInstance() {
    if (!childDecoder) return;
    const MoAnime* ref = childDecoder->getAnime();
    if (ref) size = MoVector2(static_cast<float>(ref->settings.canvasSize.x), static_cast<float>(ref->settings.canvasSize.y));
    // getInstancePlayTime subtracts the key frame, so it is added to the local clock here: key 20
    // and play time 4 give 24. Outside the preview, or for a dependent instance, the owner's
    // current frame is used.
    const int t = previewRendering() && instance.independent
                      ? static_cast<int>(static_cast<float>(instanceKeyFrame) + playTime)
                      : static_cast<int>(decoder ? decoder->currentFrame : 0.0f);
    const int r = getInstancePlayTime(t, instance, decoder ? decoder->getAnime() : nullptr, ref);
    // With no valid frame the child isn't updated and keeps its previous pose.
    if (r != -1) {
        childDecoder->currentFrame = static_cast<float>(r);
        childDecoder->reverse = instance.reverse;
        childDecoder->speed = instance.speed;
        // The child's root inherits the matrix and alpha this part is drawn with.
        const MoTransformMatrix keptMatrix = worldMatrix;
        const float keptAlpha = alpha;
        worldMatrix = drawMatrix;
        if (localAlphaSet) alpha = localAlpha;
        childDecoder->update();
        // The matrix and alpha were lent to the child for its update only; anything reading this
        // state later expects its own values.
        worldMatrix = keptMatrix;
        alpha = keptAlpha;
    }
    updateVertices();
}

void MoPartState::updateEffectTiming() {
    // Without a known length there is nothing to wrap or clamp against, so localTime and playTime
    // are left alone.
    if (effectRenderer && effectRenderer->knowsTimeLength()) {
        float total = static_cast<float>(effectRenderer->getEffectTimeLength());
        if (total < 1.0f) total = 1.0f;
        float last = total - 1.0f;
        if (effect.speed > 0.0f) {
            total /= effect.speed;
            last /= effect.speed;
        }
        normaliseLocalTime(&localTime, total, last, effect.independent);
        playTime = decoder && decoder->reverse ? last - localTime : localTime;
    }
    const float t = previewRendering() && effect.independent ? playTime : static_cast<float>(effectBaseTime);
    // A start time of 5 at speed 2, four frames after the key, gives effect frame 5 + 2 * 4 = 13.
    // Fractions are cut off in the call below.
    const float effectFrame = static_cast<float>(effect.startTime) + effect.speed * t;
    update_effect(static_cast<int>(effectFrame));
}

void MoPartState::update_effect(int frame) {
    const MoProject* project = MoProject::of(MoCurrentProject());
    MoEffectFile* file = project ? project->getEffectByName(part->refEffectName) : nullptr;
    if (hide) return;
    // The cached document is compared by identity, never read: it may have
    // left the project since the last frame.
    const bool changed = effectFile != file || !effectFile;
    effectFile = file;
    if (!effectFile) {
        // When the effect has gone from the project its renderer goes too, and drawEffect then
        // draws nothing.
        effectRenderer.reset();
        return;
    }
    if (!effectRenderer || changed) {
        if (!effectRenderer) effectRenderer = MoMakeEffectRenderer();
        // The first state to set up the effect stores its seed on the part; later ones take that
        // seed over, so that they share the same random start.
        if (!part->effectSeedStored) {
            part->effectSeed = effectSeed;
            part->effectSeedStored = true;
        } else {
            effectSeed = part->effectSeed;
        }
        effectRenderer->setSeed(effectSeed);
        effectRenderer->setEffectData(effectFile->effectData);
        effectRenderer->setParentAnimeState(this);
        effectRenderer->setLoop(false);
        effectRenderer->setSeed(effectSeed);
        effectRenderer->reload();
        effectRenderer->setLoop(false);
        effectRenderer->play();
    }
    if (decoder && effectRenderer) {
        effectRenderer->setParentAnimeState(this);
        effectRenderer->setLoop(false);
        effectRenderer->play();
        // Set last, after play, so the renderer ends on the frame computed from the key rather
        // than on one of its own.
        effectRenderer->setFrame(static_cast<float>(frame));
    }
}
