#pragma once
// Which deflater each band of a PNG's filtered rows takes: the policy of
// the PNG encoder, its constants in one place. A band's own figures decide
// for that band: its residuals, and what a sample of its rows came to each
// way it was tried; the bands before only decide which way is tried first.

#include "app/imaging/MoPngEncoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The ways, fastest first: ISA-L at level 1 in a 32-byte window (near),
// which codes the runs of a ground and residuals that seldom repeat in
// about the bytes their entropy asks; ISA-L at level 3 in deflate's 32 KiB
// window with lazy matching (far), for noise whose strings repeat; zlib
// coding runs alone (runs), for a low grain whose residuals take less than
// a bit each; zlib at libpng's level and strategy (deep), for the repeats
// of a drawn picture (edges, shapes, text, shadings).
enum class MoPngWay : std::uint8_t { near, far, runs, deep };
constexpr int kMoPngWays = 4;

// A band of which at most one residual in kMoPngSparse is not zero is a
// ground, and goes near without a try: where no more than one in
// kMoPngSpeck is, it holds a speck at most; where more are, its specks cost
// near some tens of bytes more than deep, which a band alone among others
// may spend, and specks spread over a picture, band after band, may not:
// such a band after another goes deep.
constexpr std::size_t kMoPngSparse = 1024, kMoPngSpeck = 16384;
// A band of which more than half the residuals are not zero is noisy; any
// other band that is no ground is drawn, and deep is tried on it.
constexpr double kMoPngNoisy = 0.5;
// A slower way is taken where its sample packs in at most this much of
// what the faster way's does.
constexpr double kMoPngPays = 0.97;
// Deep, whose stream reaches the rows of the bands before as a sample's
// pieces do not, is taken where its sample packs in at most this much of
// what the way before it does, and its strings repeat (kMoPngRepeats).
constexpr double kMoPngDeepPays = 1.03;
// Deep is tried on a noisy band where a faster way packs its sample in at
// most this much of its bytes' entropy, each byte taken alone: its strings
// repeat.
constexpr double kMoPngRepeats = 0.97;
// The sample a band is tried on: this many pieces of filtered bytes spread
// through it, each of this many bytes or two rows, whichever is more, so
// that a piece holds the repeats of the row above (the whole band where it
// is smaller).
constexpr std::size_t kMoPngSamplePieces = 2, kMoPngSamplePiece = std::size_t(8) << 10;

class MoPngChooser {
public:
    // The way a band of residuals residual bytes, nonzero of them not zero,
    // takes by these figures alone (a ground, specks on one); false where it
    // is to be tried on a sample.
    bool byFigures(std::size_t residuals, std::size_t nonzero, MoPngWay& way);
    // The next way to try on the sample of the band byFigures left, given
    // what it came to each way so far (sizes, negative where not tried);
    // false when the tries are done. The way the band before that was
    // tried took comes first, then the rest fastest first, deep only on a
    // drawn band or where far found repeats.
    // entropy: the sample's bytes coded each alone by their counts
    // (MoPngEntropyBytes).
    bool nextTry(const double (&sizes)[kMoPngWays], double entropy, MoPngWay& way) const;
    // The way of the band tried: from the fastest, a slower one wherever it
    // packs the sample in at most kMoPngPays of what the way before it
    // does (deep: kMoPngDeepPays).
    MoPngWay choose(const double (&sizes)[kMoPngWays], double entropy);

private:
    bool speckled_ = false;           // the band before had specks on a ground
    bool drawn_ = false;              // the band being tried is no noise
    MoPngWay tried_ = MoPngWay::near; // the way the last band tried took
};

// The bytes size bytes take coded each alone by their counts.
double MoPngEntropyBytes(const std::uint8_t* data, std::size_t size);

// MoEncodePng with the way each band took given in ways, for the tests of
// the policy.
bool MoEncodePngWays(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                     std::vector<std::uint8_t>& file, std::vector<MoPngWay>& ways);
