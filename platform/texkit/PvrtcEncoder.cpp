/*
 * Compresses one level by alternating between two partial problems: the block colours with the
 * modulation fixed, and the modulation with the colours fixed. It starts from block means pushed
 * apart along each block's main axis, snaps the colours to what the format can hold, picks
 * modulations, and repeats this after a least-squares correction. Interpolation, colour packing
 * and block order come from the decoder's functions, so the errors measured when picking
 * modulations are those of the decoded level.
 */
#include "platform/texkit/PvrtcEncoder.h"

#include "platform/texkit/PvrtcDecoder.h"
#include "platform/texkit/TexKitError.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace texkit::pvrtc {

namespace {

constexpr int kWeight[4] = {0, 3, 5, 8};

// The main axis of a block's residuals (R, G, B, alpha), scaled to reach the
// farthest of them; zero for a flat block.
void residualAxis(const std::vector<const float*>& residuals, float* axis)
{
    double cov[4][4] = {};
    for (const float* r : residuals)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                cov[i][j] += double(r[i]) * r[j];
    int widest = 0;
    for (int c = 1; c < 4; ++c)
        if (cov[c][c] > cov[widest][widest])
            widest = c;
    // Power iteration: repeated multiplication by the covariance turns v towards the direction of
    // greatest spread. Starting on the channel with the largest variance keeps the first product
    // from vanishing unless the block is practically flat.
    double v[4] = {};
    v[widest] = 1;
    for (int round = 0; round < 8; ++round) {
        double next[4] = {}, length = 0;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j)
                next[i] += cov[i][j] * v[j];
            length += next[i] * next[i];
        }
        // Stopping here avoids a division by zero and leaves v a unit vector; the residuals of a
        // flat block then give a reach of about zero, which makes the axis vanish.
        if (length < 1e-12)
            break;
        length = std::sqrt(length);
        for (int i = 0; i < 4; ++i)
            v[i] = next[i] / length;
    }
    double reach = 0;
    for (const float* r : residuals) {
        double t = 0;
        for (int c = 0; c < 4; ++c)
            t += r[c] * v[c];
        reach = std::max(reach, std::abs(t));
    }
    for (int c = 0; c < 4; ++c)
        axis[c] = float(v[c] * reach);
}

// What the decoder makes of a block colour, as 8-bit values.
void expanded(const Colour& colour, float* out)
{
    for (int c = 0; c < 3; ++c)
        out[c] = float((colour.c[c] << 3) | (colour.c[c] >> 2));
    out[3] = float(colour.c[3]);
}

// Holds one level on the grid padded to whole blocks, with the footprint of each pixel computed
// once. colourA_, colourB_ and modulation_ carry the current solution from one step of run to the
// next.
class LevelEncoder {
public:
    LevelEncoder(const uint8_t* rgba, uint32_t width, uint32_t height, bool twoBpp)
        : twoBpp_(twoBpp),
          bw_(twoBpp ? 8 : 4),
          blocksX_(blocksAcross(width, twoBpp)),
          blocksY_(blocksDown(height)),
          pw_(blocksX_ * bw_),
          ph_(blocksY_ * 4),
          pixels_(size_t(pw_) * ph_ * 4),
          prints_(size_t(pw_) * ph_),
          colourA_(size_t(blocksX_) * blocksY_),
          colourB_(colourA_.size()),
          modulation_(prints_.size())
    {
        // A level below the least grid repeats itself to fill it.
        for (uint32_t y = 0; y < ph_; ++y)
            for (uint32_t x = 0; x < pw_; ++x)
                for (int c = 0; c < 4; ++c)
                    pixels_[(size_t(y) * pw_ + x) * 4 + size_t(c)] =
                        rgba[(size_t(y % height) * width + x % width) * 4 + size_t(c)];
        footprints(blocksX_, blocksY_, pw_, ph_, twoBpp, prints_.data());
    }

    // The order matters: quantise also writes the snapped colours back into a and b, so refine
    // corrects what can really be stored, and refine reads the modulation chosen last. Ending on
    // chooseModulation keeps the packed modulation in step with the final colours.
    void run(uint8_t* out)
    {
        std::vector<float> a(colourA_.size() * 4), b(a.size());
        startColours(a, b);
        quantise(a, b);
        chooseModulation();
        for (int round = 0; round < 2; ++round) {
            refine(a, b);
            quantise(a, b);
            chooseModulation();
        }
        pack(out);
    }

private:
    float totalWeight() const { return float(bw_ * 4); }

    // Block means spread as the decoder spreads colours, and each block's
    // residual axis around them.
    void startColours(std::vector<float>& a, std::vector<float>& b)
    {
        std::vector<float> mean(a.size(), 0);
        for (size_t p = 0; p < prints_.size(); ++p) {
            const size_t block = (p / pw_ / 4) * blocksX_ + (p % pw_) / bw_;
            for (int c = 0; c < 4; ++c)
                mean[block * 4 + size_t(c)] += pixels_[p * 4 + size_t(c)] / totalWeight();
        }
        std::vector<float> residual(prints_.size() * 4);
        for (size_t p = 0; p < prints_.size(); ++p)
            for (int c = 0; c < 4; ++c) {
                // The residual is taken against the spread means and not the block's own mean, so
                // a smooth gradient that interpolation already reproduces adds little to the axis.
                float low = 0;
                for (int k = 0; k < 4; ++k)
                    low += prints_[p].weight[k] * mean[prints_[p].block[k] * 4 + size_t(c)];
                residual[p * 4 + size_t(c)] = pixels_[p * 4 + size_t(c)] - low / totalWeight();
            }
        std::vector<const float*> members;
        for (uint32_t by = 0; by < blocksY_; ++by)
            for (uint32_t bx = 0; bx < blocksX_; ++bx) {
                members.clear();
                for (uint32_t y = 0; y < 4; ++y)
                    for (uint32_t x = 0; x < bw_; ++x)
                        members.push_back(&residual[((size_t(by) * 4 + y) * pw_ + bx * bw_ + x) * 4]);
                float axis[4];
                residualAxis(members, axis);
                const size_t i = (size_t(by) * blocksX_ + bx) * 4;
                for (int c = 0; c < 4; ++c) {
                    a[i + size_t(c)] = mean[i + size_t(c)] - axis[c];
                    b[i + size_t(c)] = mean[i + size_t(c)] + axis[c];
                }
            }
    }

    void quantise(std::vector<float>& a, std::vector<float>& b)
    {
        for (size_t i = 0; i < colourA_.size(); ++i) {
            int low[4], high[4];
            for (int c = 0; c < 4; ++c) {
                low[c] = int(std::lround(std::clamp(a[i * 4 + size_t(c)], 0.f, 255.f)));
                high[c] = int(std::lround(std::clamp(b[i * 4 + size_t(c)], 0.f, 255.f)));
            }
            // Packing and unpacking at once snaps the colour to a storable one, including the
            // choice between opaque and translucent: alpha 250 comes back as 255, alpha 240 as
            // 238.
            colourA_[i] = unpackColour(packColour(low, false), false);
            colourB_[i] = unpackColour(packColour(high, true), true);
            expanded(colourA_[i], &a[i * 4]);
            expanded(colourB_[i], &b[i * 4]);
        }
    }

    // Each pixel's modulation, judged on the colours exactly as decoded.
    void chooseModulation()
    {
        std::vector<int> ia(prints_.size() * 4), ib(ia.size());
        interpolateColours(colourA_.data(), colourB_.data(), blocksX_, blocksY_, pw_, ph_, twoBpp_,
                           reinterpret_cast<int(*)[4]>(ia.data()), reinterpret_cast<int(*)[4]>(ib.data()));
        for (size_t p = 0; p < prints_.size(); ++p) {
            int best = 0, smallest = -1;
            for (int v = 0; v < 4; ++v) {
                // pack stores one bit per pixel at 2 bpp, so the candidates are the two pure
                // colours, weights 0 and 8.
                if (twoBpp_ && v != 0 && v != 3)
                    continue;
                int e = 0;
                for (size_t c = 0; c < 4; ++c) {
                    const int m = kWeight[v];
                    const int d = pixels_[p * 4 + c] - ((ia[p * 4 + c] * (8 - m) + ib[p * 4 + c] * m) >> 3);
                    e += d * d;
                }
                // The strict comparison keeps the lowest value on ties, so a pixel whose two
                // colours are equal gets 0.
                if (smallest < 0 || e < smallest) {
                    smallest = e;
                    best = v;
                }
            }
            modulation_[p] = uint8_t(best);
        }
    }

    // One damped Jacobi step of least squares on the colours with the
    // modulation held.
    void refine(std::vector<float>& a, std::vector<float>& b)
    {
        std::vector<float> numA(a.size(), 0), numB(a.size(), 0), denA(colourA_.size(), 0), denB(denA.size(), 0);
        for (size_t p = 0; p < prints_.size(); ++p) {
            const Footprint& f = prints_[p];
            const float t = kWeight[modulation_[p]] / 8.f;
            float error[4];
            for (int c = 0; c < 4; ++c) {
                float ra = 0, rb = 0;
                for (int k = 0; k < 4; ++k) {
                    ra += f.weight[k] * a[f.block[k] * 4 + size_t(c)];
                    rb += f.weight[k] * b[f.block[k] * 4 + size_t(c)];
                }
                error[c] = pixels_[p * 4 + size_t(c)] - ((1 - t) * ra + t * rb) / totalWeight();
            }
            for (int k = 0; k < 4; ++k) {
                // wa and wb say how strongly this pixel responds to the block's colours A and B. A
                // pixel on a block centre with t = 0 has wa = 1 for that block and zero elsewhere,
                // so its whole error goes to that one colour A.
                const float wa = f.weight[k] / totalWeight() * (1 - t), wb = f.weight[k] / totalWeight() * t;
                denA[f.block[k]] += wa * wa;
                denB[f.block[k]] += wb * wb;
                for (int c = 0; c < 4; ++c) {
                    numA[f.block[k] * 4 + size_t(c)] += wa * error[c];
                    numB[f.block[k] * 4 + size_t(c)] += wb * error[c];
                }
            }
        }
        // The colours change after all sums are complete, so each error refers to the same old
        // colours. Neighbouring blocks correct the same pixels at once, and halving the step
        // limits how far they overshoot together.
        for (size_t i = 0; i < denA.size(); ++i)
            for (int c = 0; c < 4; ++c) {
                // A denominator near zero means that hardly any pixel uses this colour, for
                // instance when the whole neighbourhood took modulation 3; the colour then stays
                // as it was.
                if (denA[i] > 1e-6f)
                    a[i * 4 + size_t(c)] += 0.5f * numA[i * 4 + size_t(c)] / denA[i];
                if (denB[i] > 1e-6f)
                    b[i * 4 + size_t(c)] += 0.5f * numB[i * 4 + size_t(c)] / denB[i];
            }
    }

    void pack(uint8_t* out) const
    {
        for (uint32_t by = 0; by < blocksY_; ++by)
            for (uint32_t bx = 0; bx < blocksX_; ++bx) {
                uint32_t modulation = 0;
                for (uint32_t y = 0; y < 4; ++y)
                    for (uint32_t x = 0; x < bw_; ++x) {
                        const int v = modulation_[(size_t(by) * 4 + y) * pw_ + bx * bw_ + x];
                        if (twoBpp_)
                            modulation |= uint32_t(v == 3) << (y * 8 + x);
                        else
                            modulation |= uint32_t(v) << (2 * (y * 4 + x));
                    }
                const size_t i = size_t(by) * blocksX_ + bx;
                int low[4], high[4];
                float fa[4], fb[4];
                expanded(colourA_[i], fa);
                expanded(colourB_[i], fb);
                for (int c = 0; c < 4; ++c)
                    low[c] = int(fa[c]), high[c] = int(fb[c]);
                // packColour leaves bit 0 of half A clear, so blocks are written with the mode bit
                // off. That matches the weights 0, 3, 5 and 8 tried at 4 bpp and the single bits
                // at 2 bpp.
                const uint32_t colour = packColour(high, true) << 16 | packColour(low, false);
                uint8_t* block = out + twiddleIndex(bx, by, blocksX_, blocksY_) * 8;
                for (int k = 0; k < 4; ++k) {
                    block[k] = uint8_t(modulation >> (8 * k));
                    block[4 + k] = uint8_t(colour >> (8 * k));
                }
            }
    }

    bool twoBpp_;
    // Declaration order is initialisation order: pw_ and ph_ are derived from the block counts,
    // and the vectors are sized from those. Moving pixels_ above pw_ would size it from an unset
    // value.
    uint32_t bw_, blocksX_, blocksY_, pw_, ph_;
    std::vector<int> pixels_;
    std::vector<Footprint> prints_;
    std::vector<Colour> colourA_, colourB_;
    std::vector<uint8_t> modulation_;
};

}  // namespace

size_t encodedSize(uint32_t width, uint32_t height, bool twoBpp)
{
    // The least grid of 2x2 blocks makes 32 bytes the smallest level, so at 4 bpp 1x1 takes as
    // much as 8x8.
    return size_t(blocksAcross(width, twoBpp)) * blocksDown(height) * 8;
}

void encode(const uint8_t* rgba, uint32_t width, uint32_t height, bool twoBpp, uint8_t* out)
{
    // A side of 0 fails here too, since it has no bit set. Powers of two also give a block grid
    // that twiddleIndex fills without gaps, which pack relies on when it writes to out.
    if (!std::has_single_bit(width) || !std::has_single_bit(height))
        throw Error("PVRTC needs sides that are powers of two");
    LevelEncoder(rgba, width, height, twoBpp).run(out);
}

}  // namespace texkit::pvrtc
