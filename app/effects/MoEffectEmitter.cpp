/*
 * Computes particles in closed form from seeds, so a frame can be evaluated without the frames
 * before it. precalculate2 has to run first, and again after a change to the seed or to a
 * parameter it reads, because it builds the birth times, life patterns and seed table. From these
 * updateEmitter works out which particle a birth slot holds at a time, and updateParticle turns
 * one particle's id, pid, start and end into position, rotation, colour and scale.
 */
#include "app/effects/MoEffectEmitter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Channels in the order alpha, red, green, blue.
MoRgba<unsigned char> drawColor(MoXorShift32& rand, const MoRgba<unsigned char>& min,
                                const MoRgba<unsigned char>& range) {
    // Four draws are taken even where a range is 0, so the draws after a colour keep their places
    // in the sequence.
    MoRgba<unsigned char> c;
    c.a = static_cast<unsigned char>(static_cast<int>(rand.next(min.a, range.a)));
    c.r = static_cast<unsigned char>(static_cast<int>(rand.next(min.r, range.r)));
    c.g = static_cast<unsigned char>(static_cast<int>(rand.next(min.g, range.g)));
    c.b = static_cast<unsigned char>(static_cast<int>(rand.next(min.b, range.b)));
    return c;
}

}   // namespace

// The constant supplies the exponent of 1.0f, so the bits form a float in [1, 2) before 1 is taken
// off: 0x80000000 gives 1.5 - 1 = 0.5.
float frand(std::uint32_t u) {
    return std::bit_cast<float>((u >> 9) | 0x3F800000u) - 1.0f;
}

unsigned char lerpChannel(unsigned char from, unsigned char to, float rate) {
    return static_cast<unsigned char>(static_cast<int>(from + (to - from) * rate));
}

float lerpFloat(float a, float b, float rate) {
    return a + (b - a) * rate;
}

float MoXorShift32::nextFloat() {
    return frand(next());
}

double OutQuad(double t, double d, double to, double from) {
    if (d == 0) return 0;
    // Capping t at d holds the result at to from then on. With t 5, d 10, from 0 and to 0.9, u is
    // 0.5 and the result 0.675.
    const double u = std::min(t, d) / d;
    return from + (to - from) * u * (2 - u);
}

void MoEffectEmitter::precalculate2() {
    rand.state = seed;
    patterns.clear();
    birthTimes.clear();
    const int slots = std::max(0, maximumParticle);
    if (!particleExistList || existCapacity_ < slots) {
        particleExistList = std::make_unique<particleExistData[]>(slots);
        existCapacity_ = slots;
    }
    std::fill_n(particleExistList.get(), existCapacity_, particleExistData{});
    if (attimeCreate < 1) attimeCreate = 1;
    // The time in which the slots are each born once, rounded: 32 slots, 2 at a time with interval
    // 1, give 16. attimeCreate is the divisor, hence the minimum of 1 above.
    const int cycleBase = static_cast<int>(static_cast<double>(maximumParticle * interval) / attimeCreate + 0.5);

    int t = static_cast<int>(delay);
    // Slots are born in groups of attimeCreate: 5 slots in groups of 2 with interval 3 and no
    // delay get 0, 0, 3, 3, 6.
    for (int i = 0, k = 0; i < slots; ++i, ++k) {
        if (k >= attimeCreate) {
            k = 0;
            t += interval;
        }
        birthTimes.push_back(t);
    }

    const int patternCount = std::max(64, 8 * slots);
    patterns.reserve(patternCount);
    for (int j = 0; j < patternCount; ++j) {
        const int life = static_cast<int>(rand.nextFloat() * lifespanRange + lifespanMin);
        // A cycle is at least as long as its life, so a slot's particle ends before the next one
        // starts. With a base of 16, life 15 leaves one empty frame and life 20 makes the cycle
        // 20.
        patterns.push_back({j, life, std::max(cycleBase, life)});
    }

    // Starting again from the seed keeps the table independent of how many patterns were drawn
    // above.
    rand.state = seed;
    seedTableSize = 3 * static_cast<std::uint32_t>(slots);
    seedTable = std::make_unique<std::uint32_t[]>(seedTableSize);
    for (std::uint32_t i = 0; i < seedTableSize; ++i) seedTable[i] = rand.next();
}

void MoEffectEmitter::updateEmitter(double time, int slot) {
    if (patterns.empty()) return;
    const std::int64_t patternCount = static_cast<std::int64_t>(patterns.size());
    for (std::size_t i = 0; i < birthTimes.size(); ++i) {
        // With 256 patterns, slot 1 starts at 7573 % 256 = 149, and its births take 149, 150 and
        // so on. A negative slot leaves a negative remainder, which the next line lifts into
        // range.
        std::int64_t index = (static_cast<std::int64_t>(slot) * kSeedFactor + static_cast<std::int64_t>(i)) % patternCount;
        if (index < 0) index += patternCount;
        const emitPattern& pattern = patterns[index];
        const int birth = birthTimes[i];
        const int t = static_cast<int>(time - birth);
        particleExistData& record = particleExistList[i];
        record.exist = 0;
        record.born = 0;
        if (pattern.cycle != 0) {
            record.cycleIndex = t / pattern.cycle;
            // Birth 2, cycle 16 and life 15 at time 40: t is 38, cycleIndex 2, stime 34 and
            // endtime 49, so the particle exists.
            record.stime = birth + record.cycleIndex * pattern.cycle;
            record.endtime = record.stime + pattern.life;
            if (record.stime <= time && time < record.endtime) record.exist = record.born = 1;
            if (!infinite) {
                // lifetime limits when particles start, not when they end: one started earlier
                // lives on to its endtime, and born stays 1 after exist has dropped to 0.
                if (record.stime >= lifetime) {
                    record.exist = record.born = 0;
                    record.stime = birth + (lifetime - birth) / pattern.cycle * pattern.cycle;
                    record.endtime = record.stime + pattern.life;
                } else {
                    record.born = 1;
                }
            }
        }
        // Before the birth time the division can still give cycle 0 and set born above, so this
        // test has to come last.
        if (t < 0) record.exist = record.born = 0;
    }
}

void MoEffectEmitter::updateParticle(float time, particleDrawData& d, bool nested) {
    const int life = d.endtime - d.stime;
    if (life == 0 || seedTableSize == 0) return;
    const float t0 = time - static_cast<float>(d.stime);
    const float rate = t0 / static_cast<float>(life);

    // The same id, pid and seed restart the same sequence at whatever time is asked for, which
    // keeps a particle's draws constant through its life. Optional features draw only when
    // enabled, so adding or reordering a draw changes the values of those after it.
    rand.state = seedTable[static_cast<std::uint32_t>(d.id) % seedTableSize] + seed + static_cast<std::uint32_t>(d.pid);
    const float direction = rand.nextFloat() * angleVariance - angleVariance * 0.5f + angle;
    const float speed = rand.next(speedMin, speedRange);
    const float acceleration = useTangentialAcceleration ? rand.next(accelerationMin, accelerationRange) : 0.0f;
    const float endSpeed = useTransSpeed ? rand.next(transSpeedMin, transSpeedRange) : 0.0f;
    MoVector2 offset;
    if (usePosition) {
        offset.x = rand.next(offsetMin.x, offsetRange.x);
        offset.y = rand.next(offsetMin.y, offsetRange.y);
    }
    float rotation = 0.0f, rotationSpeed = 0.0f;
    if (useRotation) {
        rotation = rand.next(rotationMin, rotationRange);
        rotationSpeed = rand.next(rotationAddMin, rotationAddRange);
    }
    MoRgba<unsigned char> startColor{255, 255, 255, 255}, endColor{255, 255, 255, 255};
    if (useInitColor) startColor = drawColor(rand, initColorMin, initColorRange);
    if (useTransColor) endColor = drawColor(rand, transColorMin, transColorRange);
    float sx = 1.0f, sy = 1.0f, factor = 1.0f;
    if (useSize) {
        sx = rand.next(sizeMin.x, sizeRange.x);
        sy = rand.next(sizeMin.y, sizeRange.y);
        factor = rand.next(scaleFactorMin, scaleFactorRange);
    }
    float endSx = 1.0f, endSy = 1.0f, endFactor = 1.0f;
    if (useTransSize) {
        endSx = rand.next(transSizeMin.x, transSizeRange.x);
        endSy = rand.next(transSizeMin.y, transSizeRange.y);
        endFactor = rand.next(transScaleFactorMin, transScaleFactorRange);
    }

    float turn = 0.0f;
    if (useTangentialAcceleration) {
        const float s = speed > 0.0f ? speed : 0.1f;
        turn = acceleration / (life * s * 0.2f * 3.14f) * t0;
    }
    const float c = std::cos(direction + turn), s = std::sin(direction + turn);
    float vx = c * speed * t0;
    float vy = s * speed * t0;
    if (useTransSpeed) {
        const float a = endSpeed / life;
        vx = (c * a * t0 + c * speed) * (t0 + 1) * 0.5f;
        vy = (s * a * t0 + s * speed) * (t0 + 1) * 0.5f;
    }
    if (useGravity) {
        vx += gravity.x * 0.5f * t0 * t0;
        vy += gravity.y * 0.5f * t0 * t0;
    }

    d.rot = 0.0f;
    if (useRotation) {
        d.rot = rotation;
        if (!useRotationTrans) {
            d.rot += rotationSpeed * t0;
        } else {
            const float e = life * endLifeTimePer;
            if (e == 0.0f) {
                d.rot += rotationSpeed * rotationFactor * t0;
            } else {
                const float acc = (rotationSpeed * rotationFactor - rotationSpeed) / e;
                const float rest = std::max(0.0f, t0 - e);
                const float tt = std::min(t0, e);
                const float k = acc * tt + rotationSpeed;
                // Sums the speeds of the ramp, then adds the final speed for the rest.
                // rotationSpeed 2, rotationFactor 3, e 4 and t0 6 give 3 + 4 + 5 + 6 = 18 plus 2 *
                // 6 = 12, so 30.
                d.rot += k * rest + ((k + rotationSpeed) * (tt + 1) * 0.5f - rotationSpeed);
            }
        }
    }

    d.color = useInitColor ? startColor : MoRgba<unsigned char>(255, 255, 255, 255);
    if (useTransColor) {
        d.color.r = lerpChannel(d.color.r, endColor.r, rate);
        d.color.g = lerpChannel(d.color.g, endColor.g, rate);
        d.color.b = lerpChannel(d.color.b, endColor.b, rate);
        d.color.a = lerpChannel(d.color.a, endColor.a, rate);
    }
    if (useAlphaFade) {
        const float p = rate * 100.0f;
        // Fade-in wins where both ranges overlap. With fadeInPercent 20, p 5 leaves a quarter of
        // the alpha that the colour change produced.
        if (p < fadeInPercent && fadeInPercent > 0.0f) {
            d.color.a = static_cast<unsigned char>(static_cast<int>(d.color.a * (1.0f - (fadeInPercent - p) / fadeInPercent)));
        } else if (p > fadeOutPercent) {
            if (fadeOutPercent >= 100.0f) {
                d.color.a = 0;
            } else {
                const float f = std::min(1.0f, (p - fadeOutPercent) / (100.0f - fadeOutPercent));
                d.color.a = static_cast<unsigned char>(static_cast<int>(d.color.a * (1.0f - f)));
            }
        }
    }

    if (useTransSize) {
        sx = lerpFloat(sx, endSx, rate);
        sy = lerpFloat(sy, endSy, rate);
        factor = lerpFloat(factor, endFactor, rate);
    }
    d.scale = MoVector2(sx * factor, sy * factor);

    d.x = vx + offset.x + position.x;
    d.y = vy + offset.y + position.y;

    if (usePointGravity) {
        MoVector2 v(pointGravityPosition.x - (offset.x + position.x), pointGravityPosition.y - (offset.y + position.y));
        MoVector2 n;
        MoVector2::normalize(v, n);
        const float power = pointGravityPower;
        if (power > 0.0f) {
            float length = std::sqrt(v.x * v.x + v.y * v.y);
            if (length == 0.0f) {
                length = 0.1f;
                n = MoVector2(1.0f, 0.0f);
            }
            const float total = length / power * 0.9f;
            float tt = t0;
            // Length 100 and power 10 give total 9. From t0 9 on, tt stays at 8.1, so the push
            // stops at 81 and OutQuad at 0.891; only the small term that follows age still grows.
            if (static_cast<int>(total) <= t0) tt = total * 0.9f;
            d.x += n.x * power * tt;
            d.y += n.y * power * tt;
            const float q = static_cast<float>(OutQuad(tt, total, 0.9, 0)) + t0 / life * 0.1f;
            d.x = lerpFloat(d.x, pointGravityPosition.x, q);
            d.y = lerpFloat(d.y, pointGravityPosition.y, q);
        } else {
            d.x += n.x * power * t0;
            d.y += n.y * power * t0;
        }
    }

    d.direc = 0.0f;
    if (useTurnToDirection && !nested) {
        // The copy has the same id and pid and so repeats the same draws, which makes next this
        // particle's own place one frame later. nested ends the recursion after that step.
        particleDrawData next = d;
        updateParticle(time + 1.0f, next, true);
        MoVector2 m;
        MoVector2::normalize(MoVector2(d.x - next.x, d.y - next.y), m);
        d.direc = MoVector2::fullAngleBetween(MoVector2(1.0f, 0.0f), m) + 1.5707964f +
                  directionAngleAdd * 3.1415927f / 180.0f;
    }
}
