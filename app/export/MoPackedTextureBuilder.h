#pragma once
// The images of a sprite sheet: each added image is copied, its visible box
// measured, and MakeUp has a rectangle packer place every image (its box,
// or the whole image, plus a margin on each side) in the sheet and draws it
// there. Pixels are 32-bit words with the alpha in the most significant
// byte (bytes blue, green, red, alpha), straight colour. Not thread-safe:
// one thread at a time (the render job while it runs, its starter after).

#include "platform/bitmap/Bitmap.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <vector>

struct MoPackedTextureEntry {
    MoPackedTextureEntry() = default;
    MoPackedTextureEntry(MoPackedTextureEntry&&) = default;
    MoPackedTextureEntry& operator=(MoPackedTextureEntry&&) = default;

    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    bool flag = false;   // cleared by MakeUp
    int width = 0, height = 0;
    // The visible box, each bound rounded down to even; right and bottom
    // are exclusive.
    int trimLeft = 0, trimRight = 0, trimTop = 0, trimBottom = 0;
    int trimWidth = 0, trimHeight = 0;
    // The cell in the sheet: the packer's position and that plus the cell size.
    int packedLeft = 0, packedRight = 0, packedTop = 0, packedBottom = 0;
    // The builder's copy of the image.
    std::unique_ptr<TBitmap> bitmap;
    UnicodeString name;   // the caller's; the builder never reads it
    int margin = 0;       // the builder's as of the last MakeUp
    // The source rectangle moved by the cell's position.
    Rect placedRect;
    // MakeUp found a position for the cell. A cell the packer could not
    // place keeps zero packed fields and is not drawn.
    bool placed = false;

    // The part of the image the cell holds, in the image's coordinates: the
    // visible box (trimming) or the whole image, grown by the margin.
    Rect sourceRect(bool trim) const;
};

class MoPackedTextureBuilder {
public:
    // The 32-bit value painted where a cell holds no image, with outline on:
    // alpha 0x40, red 0x80.
    static constexpr std::uint32_t kOutlinePixel = 0x40800000u;
    // Packer choices of MakeUp.
    enum Algorithm { minMaxFill = 0, bottomLeftFill = 1 };

    MoPackedTextureBuilder() = default;
    virtual ~MoPackedTextureBuilder();
    MoPackedTextureBuilder(const MoPackedTextureBuilder&) = delete;
    MoPackedTextureBuilder& operator=(const MoPackedTextureBuilder&) = delete;

    // A new transparent sheet of sheetWidth x sheetHeight in place of any
    // earlier one; false (no sheet) when it cannot be allocated.
    bool createSheet();
    // Copies the image (any pixel format) and appends its measured entry;
    // false, with nothing added, when the copy cannot be made or mapped.
    bool addImage(const TBitmap& image);
    // Fills the entry's size and visible box from the bitmap (which becomes
    // the entry's); false when its pixels cannot be mapped.
    static bool measureImage(std::unique_ptr<TBitmap> bitmap, MoPackedTextureEntry& entry);
    // Packs every entry (algorithm 0 MinMaxFill, any other BLF) and draws
    // it into the sheet; without trimming the entries' left and top trim
    // become 0. Pixels outside the cells keep their values; a cell is
    // clipped at the sheet's edges. Does nothing to the sheet without one.
    void MakeUp(bool outline, bool trim, int algorithm);

    // Draws rectangle `source` of the image (which may reach past it) to
    // (x, y) of the sheet: image pixels, and where the image has none or a
    // pixel is 0, the outline pixel or 0. Rows and columns outside the sheet
    // are left out; nothing is drawn when either bitmap cannot be mapped.
    static void copyCell(TBitmap& sheet, TBitmap& image, const MoPackedTextureEntry::Rect& source, int x, int y,
                         bool outline);

    std::vector<MoPackedTextureEntry> entries;
    std::unique_ptr<TBitmap> sheet;   // made by createSheet
    int sheetWidth = 0, sheetHeight = 0;
    int borderPadding = 0, shapePadding = 0;
    int margin = 0;
};
