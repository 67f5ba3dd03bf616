/*
 * Keeps BGRA copies of images, measures the part of each that shows, and arranges and draws them
 * on one sheet. addImage fills entries through measureImage; MakeUp gives a packer one size per
 * entry, reads the positions back under the same index and has copyCell draw. The sheet's width
 * and height must be set before createSheet, and createSheet must succeed before MakeUp if
 * anything is to be drawn; without a sheet MakeUp still records positions. Pixels are reached
 * through Mapped, whose scope decides when a bitmap is unmapped.
 */
#include "app/export/MoPackedTextureBuilder.h"

#include "app/export/MoRectPacker.h"

#include <cstring>
#include <exception>

namespace {

// Bytes of a pixel in the builder's bitmaps: blue, green, red, alpha.
constexpr int kAlphaByte = 3;

// A word of the outline colour as it lies in memory.
constexpr std::uint8_t kOutlineBytes[4] = {
    std::uint8_t(MoPackedTextureBuilder::kOutlinePixel & 0xFF),
    std::uint8_t((MoPackedTextureBuilder::kOutlinePixel >> 8) & 0xFF),
    std::uint8_t((MoPackedTextureBuilder::kOutlinePixel >> 16) & 0xFF),
    std::uint8_t(MoPackedTextureBuilder::kOutlinePixel >> 24),
};

// Neither coordinate is checked, so the caller keeps both inside the bitmap. The pointer is good
// only while the bitmap stays mapped.
const std::uint8_t* pixelAt(const TBitmapData& data, int column, int row) {
    return static_cast<const std::uint8_t*>(data.GetScanline(row)) + std::size_t(column) * 4;
}

// Alpha alone decides: colour under a zero alpha does not count, while an alpha of 1 does.
bool visible(const TBitmapData& data, int column, int row) { return pixelAt(data, column, row)[kAlphaByte] != 0; }

bool rowVisible(const TBitmapData& data, int row) {
    for (int column = 0; column < data.Width; ++column)
        if (visible(data, column, row))
            return true;
    return false;
}

bool columnVisible(const TBitmapData& data, int column) {
    for (int row = 0; row < data.Height; ++row)
        if (visible(data, column, row))
            return true;
    return false;
}

// A fully transparent image gives 0 here and Height from findBottomRow, so before rounding its box
// spans the whole image instead of collapsing.
int findTopRow(const TBitmapData& data) {
    for (int row = 0; row < data.Height; ++row)
        if (rowVisible(data, row))
            return row;
    return 0;
}

// The last visible row itself; row 0 is never examined.
int findBottomRow(const TBitmapData& data) {
    for (int row = data.Height - 1; row >= 1; --row)
        if (rowVisible(data, row))
            return row;
    return data.Height;
}

int findLeftColumn(const TBitmapData& data) {
    for (int column = 0; column < data.Width; ++column)
        if (columnVisible(data, column))
            return column;
    return 0;
}

int findRightColumn(const TBitmapData& data) {
    for (int column = data.Width - 1; column >= 1; --column)
        if (columnVisible(data, column))
            return column;
    return data.Width;
}

// Integer division drops the remainder: 7 / 2 * 2 is 6, and 6 stays 6. This rounds towards zero,
// which is down because the find functions return nothing negative.
int roundDownToEven(int v) { return v / 2 * 2; }

// The mapping of a bitmap for the scope; empty when it could not be mapped.
class Mapped {
public:
    // Data is tested besides Map's result, so a Mapped that converts to true has pixels to read.
    // Callers test it before they use data().
    Mapped(TBitmap& bitmap, TMapAccess access) : bitmap_(bitmap) { ok_ = bitmap.Map(access, data_) && data_.Data; }
    // Runs on every way out of the scope, early returns included.
    ~Mapped() {
        if (ok_)
            bitmap_.Unmap(data_);
    }
    // A copy would unmap the same bitmap a second time.
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    explicit operator bool() const { return ok_; }
    const TBitmapData& data() const { return data_; }

private:
    TBitmap& bitmap_;
    TBitmapData data_;
    bool ok_ = false;
};

}  // namespace

// With a margin of 2, a visible box from 10 to 50 becomes 8 to 52, a cell 44 wide; an untrimmed
// 64-pixel image gives -2 to 66, 68 wide. The result can therefore reach past the image, which
// copyCell allows for.
MoPackedTextureEntry::Rect MoPackedTextureEntry::sourceRect(bool trim) const {
    const int m = margin;
    if (trim)
        return {trimLeft - m, trimTop - m, trimRight + m, trimBottom + m};
    return {-m, -m, width + m, height + m};
}

MoPackedTextureBuilder::~MoPackedTextureBuilder() = default;

bool MoPackedTextureBuilder::createSheet() {
    // Dropping the old sheet first frees its memory before the new one is allocated, and means a
    // failure below leaves no stale sheet.
    sheet.reset();
    if (sheetWidth < 1 || sheetHeight < 1)
        return false;
    try {
        sheet = std::make_unique<TBitmap>(sheetWidth, sheetHeight, TPixelFormat::BGRA);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool MoPackedTextureBuilder::addImage(const TBitmap& image) {
    const int width = image.Width(), height = image.Height();
    std::unique_ptr<TBitmap> copy;
    try {
        copy = std::make_unique<TBitmap>(width, height, TPixelFormat::BGRA);
    } catch (const std::exception&) {
        return false;
    }
    {
        // Mapped needs a non-const bitmap; the image is mapped for reading only.
        TBitmap& source = const_cast<TBitmap&>(image);
        Mapped from(source, TMapAccess::Read);
        Mapped to(*copy, TMapAccess::Write);
        if (!from || !to)
            return false;
        const bool swap = from.data().PixelFormat == TPixelFormat::RGBA;
        for (int row = 0; row < height; ++row) {
            const auto* in = static_cast<const std::uint8_t*>(from.data().GetScanline(row));
            auto* out = static_cast<std::uint8_t*>(to.data().GetScanline(row));
            if (!swap) {
                // Rows are copied one at a time through GetScanline, so the two bitmaps need not
                // have the same distance between rows.
                std::memcpy(out, in, std::size_t(width) * 4);
                continue;
            }
            for (int column = 0; column < width; ++column, in += 4, out += 4) {
                // Red and blue trade places: bytes 10, 20, 30, 255 become 30, 20, 10, 255.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = in[3];
            }
        }
    }
    // Both mappings ended with the block above. That matters because measureImage maps the copy
    // again, and then takes ownership of it.
    MoPackedTextureEntry entry;
    if (!measureImage(std::move(copy), entry))
        return false;
    entries.push_back(std::move(entry));
    return true;
}

// On a mapping failure the entry has already been given its size and a box of the whole image, but
// no bitmap; addImage discards such an entry.
bool MoPackedTextureBuilder::measureImage(std::unique_ptr<TBitmap> bitmap, MoPackedTextureEntry& entry) {
    if (!bitmap)
        return false;
    entry.width = bitmap->Width();
    entry.height = bitmap->Height();
    entry.packedLeft = entry.packedRight = entry.packedTop = entry.packedBottom = 0;
    entry.trimLeft = 0;
    entry.trimRight = entry.width;
    entry.trimTop = 0;
    entry.trimBottom = entry.height;
    {
        Mapped pixels(*bitmap, TMapAccess::ReadWrite);
        if (!pixels)
            return false;
        entry.trimTop = roundDownToEven(findTopRow(pixels.data()));
        entry.trimBottom = roundDownToEven(findBottomRow(pixels.data()));
        entry.trimLeft = roundDownToEven(findLeftColumn(pixels.data()));
        entry.trimRight = roundDownToEven(findRightColumn(pixels.data()));
    }
    entry.trimWidth = entry.trimRight - entry.trimLeft;
    entry.trimHeight = entry.trimBottom - entry.trimTop;
    entry.margin = 0;
    entry.bitmap = std::move(bitmap);
    return true;
}

// Two passes are needed because no position is known until Calc has seen every size. The index i
// ties an entry to its packer rectangle, so entries must not be reordered in between.
void MoPackedTextureBuilder::MakeUp(bool outline, bool trim, int algorithm) {
    std::unique_ptr<MoRectPacker> packer;
    if (algorithm == minMaxFill)
        packer = std::make_unique<MinMaxFill>();
    else
        packer = std::make_unique<BLF>();
    for (MoPackedTextureEntry& entry : entries)
        entry.flag = false;
    packer->setBorderPadding(borderPadding);
    packer->setShapePadding(shapePadding);
    const int count = static_cast<int>(entries.size());
    packer->Init(sheetWidth, sheetHeight, 2 * count);
    for (int i = 0; i < count; ++i) {
        MoPackedTextureEntry& entry = entries[std::size_t(i)];
        // Has to come before sourceRect, which reads the entry's margin.
        entry.margin = margin;
        const MoPackedTextureEntry::Rect source = entry.sourceRect(trim);
        packer->SetRect(i, source.right - source.left, source.bottom - source.top);
    }
    packer->Calc();
    for (int i = 0; i < count; ++i) {
        MoPackedTextureEntry& entry = entries[std::size_t(i)];
        if (!trim) {
            entry.trimLeft = 0;
            entry.trimTop = 0;
        }
        // The same rectangle as in the first pass: the margin is unchanged, and without trimming
        // sourceRect reads none of the trim fields reset above.
        const MoPackedTextureEntry::Rect source = entry.sourceRect(trim);
        // A cell no point admitted has no position to report or draw at.
        entry.placed = packer->isPlaced(i);
        if (!entry.placed) {
            entry.packedLeft = entry.packedRight = entry.packedTop = entry.packedBottom = 0;
            entry.placedRect = {};
            continue;
        }
        int x = 0, y = 0;
        packer->GetRectPosisiton(i, x, y);
        entry.packedLeft = x;
        entry.packedTop = y;
        entry.packedRight = x + (source.right - source.left);
        entry.packedBottom = y + (source.bottom - source.top);
        // For a source from 8 to 52 placed at x = 100, the packed bounds are 100 to 144 and
        // placedRect runs from 108 to 152.
        entry.placedRect = {source.left + x, source.top + y, source.right + x, source.bottom + y};
        if (sheet && entry.bitmap)
            copyCell(*sheet, *entry.bitmap, source, x, y, outline);
    }
}

void MoPackedTextureBuilder::copyCell(TBitmap& sheet, TBitmap& image, const MoPackedTextureEntry::Rect& source, int x,
                                      int y, bool outline) {
    Mapped to(sheet, TMapAccess::ReadWrite);
    Mapped from(image, TMapAccess::Read);
    if (!to || !from)
        return;
    static const std::uint8_t kNothing[4] = {0, 0, 0, 0};
    const std::uint8_t* empty = outline ? kOutlineBytes : kNothing;
    const TBitmapData& out = to.data();
    const TBitmapData& in = from.data();
    for (int r = source.top; r < source.bottom; ++r) {
        // Computed in long long so that the sum cannot overflow an int. With y = -3 and source.top
        // = -2, row -2 lands on sheet row -3 and is skipped; row 1 is the first drawn, on sheet
        // row 0.
        const long long sheetRow = static_cast<long long>(y) + r - source.top;
        // A negative padding puts a cell above or left of the sheet.
        if (sheetRow < 0 || sheetRow >= out.Height)
            continue;
        auto* line = static_cast<std::uint8_t*>(out.GetScanline(static_cast<int>(sheetRow)));
        // Margin rows and columns lie outside the image, where pixelAt must not be called; they
        // keep the empty pixel.
        const bool rowInside = r >= 0 && r < in.Height;
        for (int c = source.left; c < source.right; ++c) {
            const long long sheetColumn = static_cast<long long>(x) + c - source.left;
            if (sheetColumn < 0 || sheetColumn >= out.Width)
                continue;
            const std::uint8_t* pixel = empty;
            if (rowInside && c >= 0 && c < in.Width) {
                const std::uint8_t* p = pixelAt(in, c, r);
                // All four bytes are tested, unlike in visible: a pixel with colour but zero alpha
                // is still copied as it is.
                if (p[0] | p[1] | p[2] | p[3])
                    pixel = p;
            }
            // Overwrites without blending, so whatever the sheet held inside the cell is replaced,
            // by the empty pixel too.
            std::memcpy(line + sheetColumn * 4, pixel, 4);
        }
    }
}
