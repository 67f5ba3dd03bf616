#pragma once
// Which deflater each band of a PNG's filtered rows takes: the policy of
// the PNG encoder, its constants in one place. A band's own figures decide
// for that band: its residuals, and what a sample of its rows came to each
// way it was tried; the bands before only decide which way is tried first.

#include "app/imaging/MoPngEncoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The ways, in the order the chooser prefers them where their sizes are
// alike: ISA-L at level 1 in a 32-byte window (near),
// which codes the runs of a ground and residuals that seldom repeat in
// about the bytes their entropy asks; ISA-L at level 3 in deflate's 32 KiB
// window with lazy matching (far), for noise whose strings repeat; our own
// deflater (MoPngDeflater) coding runs alone (runs), for a low grain whose
// residuals take less than a bit each; zlib at a lower level that keeps the shortest matches
// (specks), for specks spread over a ground and for lines, dots and noise
// whose strings repeat; our own deflater matching as zlib does at
// libpng's level and strategy (deep), in about half zlib's time, for the
// long repeats of a drawn picture (edges, shapes, text,
// shadings).
// A band whose bytes are all zero, filter types and residuals (an empty
// ground), is coded by the encoder itself (blank): one block over every
// such band in a row, its runs as long as deflate's longest, each in two
// bits. Noise whose strings repeat in long runs (tiled along its rows)
// goes through our own deflater keeping only some of the strings inside a
// long match on its chains (tiles), at half of far's cost for its size.
enum class MoPngWay : std::uint8_t { near, far, runs, deep, specks, blank, tiles };
constexpr int kMoPngWays = 7;

// A band of which at most one residual in kMoPngSparse is not zero is a
// ground, and goes near without a try: where no more than one in
// kMoPngSpeck is, it holds a speck at most; where more are, its specks cost
// near some tens of bytes more than zlib, which a band alone among others
// may spend, and specks spread over a picture, band after band, may not:
// such a band after another goes the way of specks. So does a band of which
// at most one residual in kMoPngSpecks is not zero, without a try: the
// specks and slivers of shapes on the ground of a cut-out frame.
constexpr std::size_t kMoPngSparse = 1024, kMoPngSpeck = 16384, kMoPngSpecks = 256;
// A band of which more than half the residuals are not zero is noisy; any
// other band that is no ground is drawn.
constexpr double kMoPngNoisy = 0.5;
// A slower way is taken where its sample packs in at most this much of
// what the faster way's does.
constexpr double kMoPngPays = 0.97;
// A sample's strings repeat where far packs it in at most this much of its
// bytes' entropy, each byte taken alone: a drawn band whose strings repeat
// goes deep without a try of it (deep packs such a band a tenth to a half
// smaller than far); kMoPngRepeatsTry is tried on a noisy one.
constexpr double kMoPngRepeats = 0.9;
// A noisy band's strings repeat in long runs where far packs its sample in
// at most this much of its entropy: it goes tiles without another try.
constexpr double kMoPngLongRepeats = 0.25;
// A drawn band of which more than kMoPngPartlyNoisy of the residuals are
// not zero (noise beside a flat part) has strings that repeat only where
// near packs its sample in more than kMoPngRunsAlone of what far does:
// else far's repeats are the band's runs, which near codes as well, and the
// band takes the fastest way that pays.
constexpr double kMoPngPartlyNoisy = 0.3, kMoPngRunsAlone = 1.05;
// The way tried beside far on a noisy band whose strings repeat: zlib
// keeping its short matches, which deep's strategy drops and the rows of
// noise, lines and dots among others are made of, at about deep's cost.
constexpr MoPngWay kMoPngRepeatsTry = MoPngWay::specks;
// The sample a band is tried on: this many pieces of filtered bytes spread
// through it, each of kMoPngSamplePiece bytes or kMoPngSampleRows rows,
// whichever is more, up to kMoPngSamplePieceMost: most of a piece's rows
// have the rows above in it, whose repeats a drawn picture's lines make (the
// whole band where it is smaller).
constexpr std::size_t kMoPngSamplePieces = 2, kMoPngSamplePiece = std::size_t(8) << 10, kMoPngSampleRows = 4,
                      kMoPngSamplePieceMost = std::size_t(16) << 10;

class MoPngChooser {
public:
    // The way a band of residuals residual bytes, nonzero of them not zero,
    // takes by these figures alone (a ground, specks on one); false where it
    // is to be tried on a sample. blank: every byte of the band is zero.
    bool byFigures(std::size_t residuals, std::size_t nonzero, bool blank, MoPngWay& way);
    // The next way to try on the sample of the band byFigures left, given
    // what it came to each way so far (sizes, negative where not tried);
    // false when the tries are done. Far comes first, which tells whether
    // the band's strings repeat: a drawn band whose strings do needs no
    // other (near where it is partly noisy), nor does a noisy one whose
    // strings repeat in long runs; another noisy one tries
    // kMoPngRepeatsTry beside it; where they do not, near and runs, and
    // specks where runs pays.
    // entropy: the sample's bytes coded each alone by their counts
    // (MoPngEntropyBytes).
    bool nextTry(const double (&sizes)[kMoPngWays], double entropy, MoPngWay& way) const;
    // The way of the band tried: deep for a drawn band whose strings
    // repeat (beyond its runs, kMoPngRunsAlone), tiles for a noisy one
    // whose strings repeat in long runs; else from the fastest, a
    // slower one wherever it packs the sample in at most kMoPngPays of what
    // the way before it does.
    MoPngWay choose(const double (&sizes)[kMoPngWays], double entropy) const;

private:
    bool speckled_ = false;           // the band before had specks on a ground
    bool drawn_ = false;              // the band being tried is no noise
    bool partlyNoisy_ = false;        // it has noise in part
};

// The bytes size bytes take coded each alone by their counts.
double MoPngEntropyBytes(const std::uint8_t* data, std::size_t size);

// MoEncodePng with the way each band took given in ways, for the tests of
// the policy.
bool MoEncodePngWays(std::int32_t width, std::int32_t height, bool alpha, const MoPngRows& rows,
                     std::vector<std::uint8_t>& file, std::vector<MoPngWay>& ways);
