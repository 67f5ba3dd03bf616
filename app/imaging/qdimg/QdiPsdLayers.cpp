// Layer and mask section of PSD documents: layer records, channel data into
// bitmap records, their adjustments, and delivery through the PSD decoder.
#include "app/imaging/qdimg/QdiPsdContext.h"

#include <algorithm>
#include <cstring>
#include <span>

using namespace qdimgdecoder;
using qdimg::error_abort;

namespace qdimgdecoder_psd {

namespace {

// Reads the layer part of a PSD document in two stages that share the PsdContext.
// load_layer_mask_section parses the layer records into ctx.layers and remembers where the channel
// data begins, without decoding pixels. load_layer_channels must run after it: it returns to that
// position and takes one layer at a time through readChannels, adjustRecords and deliverRecords.
// Channels become entries of ctx.records, one per transparency or mask channel and one for a
// layer's colour planes together. Broken or oversized input ends in error_abort, while optional
// blocks that do not fit are passed over.
constexpr int kMaxSide = 12800; // the decoder's size limit
constexpr int kMaxOwnedBlocks = 1024;

// The order carries meaning: readRecord stores the position plus one as the blend mode, so "norm"
// gives 1 and "diff" gives 14. Adding a key also means changing the 14 in that loop.
const char* const kBlendKeys[] = {"norm", "dark", "lite", "hue ", "sat ", "colr", "lum ",
                                  "mul ", "scrn", "diss", "over", "hlit", "slit", "diff"};

// RGB (3) and Lab (9) have three planes, CMYK (4) has four, and other modes count as one.
// readChannels skips colour ids from this number up, so in an RGB document id 3 is not decoded.
int colourPlanesOf(int mode) { return mode == 3 || mode == 9 ? 3 : mode == 4 ? 4 : 1; }

// Rectangle sides computed in 64 bits, within the decoder's limit.
bool withinLimit(std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right)
{
    // In 32 bits the difference could overflow: right = 2147483647 with left = -1 gives
    // 2147483648.
    const std::int64_t w = std::int64_t(right) - left;
    const std::int64_t h = std::int64_t(bottom) - top;
    // Negative sides pass down to the same limit, because an inverted rectangle is not an error
    // here; readChannels tests for it with inverted() and skips the channel.
    return w <= kMaxSide && h <= kMaxSide && w >= -kMaxSide && h >= -kMaxSide;
}

// Sides beyond the decoder's limit are refused, so a crafted document cannot
// ask for a huge bitmap.
void checkRect(std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right)
{
    if (!withinLimit(top, left, bottom, right))
        error_abort(QDIERR_INVALID);
}

bool inverted(std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right)
{
    // Equal edges do not count as inverted, so an empty rectangle still gets a record, which
    // adjustRecords later gives a bitmap with pixels.
    return left > right || bottom < top;
}

// Coordinates are signed, as a layer may start above or left of the canvas: 0xFFFFFFF6 becomes
// -10.
std::int32_t s32(QDIDECODER_IMPL* d) { return std::int32_t(read_u32(d)); }

void load_effects_layer_info(QDIDECODER_IMPL* d, std::uint32_t length)
{
    // Effects are read through; none of their values is used.
    skip_n_byte(d, length);
}

void load_additional_layer_info(QDIDECODER_IMPL* d, std::uint32_t extraEnd)
{
    // A block header takes 12 bytes: signature, key and length, four each. Any return from this
    // walk is harmless to the caller, which moves to extraEnd itself.
    while (rdpos_get(d) + 12 <= extraEnd) {
        char sig[4];
        for (char& c : sig)
            c = char(get_byte(d));
        if (std::memcmp(sig, "8BIM", 4) != 0)
            return;
        char key[4];
        for (char& c : key)
            c = char(get_byte(d));
        const std::int32_t length = s32(d);
        // The sign is tested before the cast, so a negative length cannot turn into a large
        // unsigned one. The rest is compared with the bytes left: with extraEnd at 1000 and the
        // reader at 900, a length of 101 ends the walk.
        if (length <= 0 || std::uint32_t(length) > extraEnd - rdpos_get(d))
            return;
        const std::uint32_t blockEnd = rdpos_get(d) + std::uint32_t(length);
        if (std::memcmp(key, "lrFX", 4) == 0)
            load_effects_layer_info(d, std::uint32_t(length));
        rdpos_set(d, blockEnd);
    }
}

// Fills one layer from its record and leaves the reader at the start of the next. The layer must
// arrive with default values, since the mask fields are set only when the mask data is long
// enough. widest and ownedBlocks are running values over all records.
void readRecord(PsdContext& ctx, PsdLayer& layer, int& ownedBlocks, std::int64_t& widest)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    layer.top = s32(d);
    layer.left = s32(d);
    layer.bottom = s32(d);
    layer.right = s32(d);
    checkRect(layer.top, layer.left, layer.bottom, layer.right);
    // The widest of the canvas, layer, mask and real mask rectangles later sizes ctx.line in
    // load_layer_channels, so each accepted rectangle has to be counted.
    widest = std::max<std::int64_t>(widest, std::int64_t(layer.right) - layer.left);
    layer.channel_count = std::int16_t(get_word(d));
    // Tested before the resize below. The count is read as signed, so 0xFFFF arrives as -1 and is
    // refused like 0.
    if (ownedBlocks >= kMaxOwnedBlocks || layer.channel_count < 1 || layer.channel_count > 256)
        error_abort(QDIERR_INVALID);
    ++ownedBlocks;
    layer.channels.resize(std::size_t(layer.channel_count));
    for (PsdChannel& ch : layer.channels) {
        // The sign separates the kinds of channel: 0 and up are colour planes, -1 is the
        // transparency, -2 the user mask and -3 the real user mask.
        ch.id = std::int16_t(get_word(d));
        ch.length = read_u32(d);
    }
    char sig[4];
    for (char& c : sig)
        c = char(get_byte(d));
    if (std::memcmp(sig, "8BIM", 4) != 0)
        error_abort(QDIERR_INVALID);
    char key[4];
    for (char& c : key)
        c = char(get_byte(d));
    // A key missing from the table keeps this value and so acts as "norm".
    layer.blend_mode = 1;
    for (int i = 0; i < 14; ++i) {
        if (std::memcmp(key, kBlendKeys[i], 4) == 0)
            layer.blend_mode = i + 1;
    }
    layer.opacity = std::uint8_t(get_byte(d));
    layer.clipping = std::uint8_t(get_byte(d));
    layer.flags = std::uint8_t(get_byte(d));
    get_byte(d);
    const std::uint32_t extra = read_u32(d);
    // Added in 64 bits so that a wrap is seen: position 0xFFFFFFF0 plus 0x20 gives 0x100000010,
    // which is refused, where 32 bits would give 0x10.
    const std::uint64_t extraEnd64 = std::uint64_t(rdpos_get(d)) + extra;
    if (extraEnd64 > 0xFFFFFFFFull)
        error_abort(QDIERR_BROKEN);
    const auto extraEnd = std::uint32_t(extraEnd64);
    if (extra != 0) {
        const std::uint32_t maskLength = read_u32(d);
        const std::uint32_t maskStart = rdpos_get(d);
        // 18 bytes are the rectangle (16), the default colour and the flags. Shorter mask data,
        // including length 0, leaves the layer without a mask.
        if (maskLength >= 18) {
            layer.mask_top = s32(d);
            layer.mask_left = s32(d);
            layer.mask_bottom = s32(d);
            layer.mask_right = s32(d);
            checkRect(layer.mask_top, layer.mask_left, layer.mask_bottom, layer.mask_right);
            widest = std::max<std::int64_t>(widest, std::int64_t(layer.mask_right) - layer.mask_left);
            layer.mask_default = std::uint8_t(get_byte(d));
            layer.mask_flags = std::uint8_t(get_byte(d));
            layer.mask = true;
        }
        // The real mask needs 18 bytes more: flags, default colour and a second rectangle, which
        // makes 36.
        if (maskLength >= 36) {
            get_byte(d); // the real mask's flags
            layer.real_default = std::uint8_t(get_byte(d));
            layer.real_top = s32(d);
            layer.real_left = s32(d);
            layer.real_bottom = s32(d);
            layer.real_right = s32(d);
            // A rectangle out of bounds leaves the real mask on the first
            // one, as if the data held none.
            layer.real_mask = withinLimit(layer.real_top, layer.real_left, layer.real_bottom, layer.real_right);
            if (layer.real_mask)
                widest = std::max<std::int64_t>(widest, std::int64_t(layer.real_right) - layer.real_left);
        }
        // Moves to the declared end whatever was read: mask data of 20 bytes leaves two after the
        // 18 used above, and the blending ranges start behind them.
        rdpos_set(d, maskStart + maskLength);
        const std::uint32_t ranges = read_u32(d);
        skip_n_byte(d, ranges);
        const int nameLength = get_byte(d);
        char name[256];
        for (int i = 0; i < nameLength; ++i)
            name[i] = char(get_byte(d));
        layer.name.assign(name, std::size_t(nameLength));
        // The length byte and the name together are padded to a multiple of four. A name of 5
        // characters takes 6 bytes and 2 of padding; one of 3 takes 4 bytes and none.
        skip_n_byte(d, std::uint32_t((4 - (nameLength + 1) % 4) % 4));
        // If the ranges or the name ran past the extra data, there are no tagged blocks to look
        // for. The move to extraEnd then brings the reader back, so the next record starts where
        // this one's length says.
        if (rdpos_get(d) <= extraEnd)
            load_additional_layer_info(d, extraEnd);
        rdpos_set(d, extraEnd);
    }
    // Numbers the wanted channels with negative ids from 1 in file order. With ids -1, 0, 1, 2, -2
    // all used, the transparency gets 1 and the mask 2; if the transparency is not wanted, the
    // mask gets 1.
    int sequence = 0;
    for (PsdChannel& ch : layer.channels) {
        ch.used = true;
        // param_channels 2 keeps only the masks, so transparency and colour are dropped; 1 drops
        // the masks and keeps the rest. Transparency also depends on use_transparency.
        if (ch.id == -1 && (ctx.param_channels == 2 || !ctx.use_transparency))
            ch.used = false;
        else if (ch.id >= 0 && ctx.param_channels == 2)
            ch.used = false;
        else if (ch.id < -1 && ctx.param_channels == 1)
            ch.used = false;
        if (ch.id < 0 && ch.used)
            ch.mask_sequence = ++sequence;
    }
}

// The reference holds only until the next call, because adding a record may move the others.
PsdRecord& newRecord(PsdContext& ctx)
{
    if (int(ctx.records.size()) >= kMaxRecords)
        error_abort(QDIERR_INVALID); // on_over_image_layer_num
    ctx.records.emplace_back();
    return ctx.records.back();
}

// Decodes one layer's channels, which lie one after another in the order of the record's channel
// list. Skipped channels still have to be stepped over by their length, or the next channel and
// the next layer would be read from the wrong place.
void readChannels(PsdContext& ctx, PsdLayer& layer, int layerNumber)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const bool hidden = (layer.flags & 0x02) != 0;
    // This flag marks the layer's pixel data as irrelevant: nothing is decoded, but the loop still
    // runs to pass over the data.
    const bool irrelevant = (layer.flags & 0x10) != 0;
    // An empty rectangle with all edges negative, such as -1, -1, -1, -1, gives the layer no
    // records at all. An empty one at 0, 0 does get them.
    const bool nowhere = layer.left < 0 && layer.top < 0 && layer.right < 0 && layer.bottom < 0
                         && layer.left == layer.right && layer.top == layer.bottom;
    // An index, not a pointer: a transparency channel read between two
    // colour channels adds a record and may move the others.
    int colour = -1;
    for (PsdChannel& ch : layer.channels) {
        ch.layer_number = layerNumber;
        const std::uint32_t start = rdpos_get(d);
        const std::uint64_t end = std::uint64_t(start) + ch.length;
        if (end > 0xFFFFFFFFull)
            error_abort(QDIERR_BROKEN);
        bool read = !irrelevant && !nowhere;
        if (read && ch.id < 0) {
            // The transparency is read even when ch.used is false, unless only masks are wanted.
            // Its record is then adjusted with the others, and deliverRecords does not pass it on.
            read = ch.id == -1 ? ctx.param_channels != 2 : ch.used;
            // The real user mask (-3) has a rectangle of its own; other masks
            // take the first one.
            const bool real = ch.id == -3 && layer.real_mask;
            // The transparency covers the layer's own rectangle, and so does a mask when the
            // record held no mask rectangle.
            const bool useMask = layer.mask && ch.id != -1;
            const std::int32_t t = real ? layer.real_top : useMask ? layer.mask_top : layer.top;
            const std::int32_t l = real ? layer.real_left : useMask ? layer.mask_left : layer.left;
            const std::int32_t b = real ? layer.real_bottom : useMask ? layer.mask_bottom : layer.bottom;
            const std::int32_t r = real ? layer.real_right : useMask ? layer.mask_right : layer.right;
            // A mask whose data holds no pixels acts with its default colour
            // everywhere, as an empty one does; the transparency keeps the
            // layer's size, which its image has.
            const bool noPixels = ch.id < -1 && ch.length <= 2;
            if (read && !inverted(t, l, b, r)) {
                PsdRecord& rec = newRecord(ctx);
                rec.channel_id = ch.id;
                rec.layer_number = layerNumber;
                rec.mask_sequence = ch.mask_sequence;
                rec.used = ch.used && !(ctx.drop_hidden && hidden);
                rec.hidden = hidden;
                // This colour fills whatever area replaceBitmap adds around the pixels. For the
                // transparency it is 0.
                rec.default_colour = real ? layer.real_default : useMask ? layer.mask_default : 0;
                rec.x = l;
                rec.y = t;
                // With sides of 0, adjustRecords swaps the bitmap for one filled with the default
                // colour.
                rec.width = noPixels ? 0 : r - l;
                rec.height = noPixels ? 0 : b - t;
                check_layer_size(rec.width, rec.height);
                const int compression = read_channel_compression(ctx, ch.length, rec.width, rec.height);
                rec.bitmap.reset(psd_alloc_bmp(rec.width, rec.height, 8, 0));
                if (!rec.bitmap)
                    error_abort(QDIERR_MEMORY);
                load_palette_alpha(rec.bitmap.get());
                load_channel_pixels(ctx, rec.bitmap.get(), 0, true, compression, ch.length);
                // Layer opacity is worked into the transparency, rounding down: a value of 200 at
                // opacity 128 becomes 25600 / 255 = 100. At 255 nothing would change, so the loop
                // is skipped.
                if (ctx.use_opacity && ch.id == -1 && layer.opacity < 255) {
                    BITMAPINFO* bi = rec.bitmap.get();
                    for (int y = 0; y < rec.height; ++y) {
                        std::uint8_t* row = qdimg::img_y_adr(bi, y);
                        for (int x = 0; x < rec.width; ++x)
                            row[x] = std::uint8_t(row[x] * layer.opacity / 255);
                    }
                }
            }
        } else if (read && ch.used && !inverted(layer.top, layer.left, layer.bottom, layer.right)
                   && ch.id < colourPlanesOf(ctx.mode)) {
            // Plane 0 creates the layer's colour record and its bitmap; the other planes are
            // written into that same bitmap.
            if (ch.id == 0) {
                PsdRecord& rec = newRecord(ctx);
                rec.channel_id = 0;
                rec.layer_number = layerNumber;
                rec.mask_sequence = ch.mask_sequence;
                rec.used = !(ctx.drop_hidden && hidden);
                rec.hidden = hidden;
                rec.name = layer.name;
                rec.x = layer.left;
                rec.y = layer.top;
                rec.width = layer.right - layer.left;
                rec.height = layer.bottom - layer.top;
                check_layer_size(rec.width, rec.height);
                const int compression = read_channel_compression(ctx, ch.length, rec.width, rec.height);
                rec.bitmap.reset(psd_alloc_bmp(rec.width, rec.height, ctx.output_depth, ctx.colour_count));
                if (!rec.bitmap)
                    error_abort(QDIERR_MEMORY);
                load_palette(ctx, rec.bitmap.get());
                // Must be taken before another record is added, while the last entry is still this
                // one.
                colour = int(ctx.records.size()) - 1;
                load_channel_pixels(ctx, rec.bitmap.get(), 0, false, compression, ch.length);
            } else {
                // A later plane that comes before plane 0 has no bitmap to go into. The index
                // starts at -1 for each layer, so a plane cannot land in the previous layer's
                // bitmap.
                if (colour < 0)
                    error_abort(QDIERR_INVALID);
                BITMAPINFO* bi = ctx.records[std::size_t(colour)].bitmap.get();
                const int compression = read_channel_compression(ctx, ch.length, bi->bmiHeader.biWidth,
                                                                 bi->bmiHeader.biHeight);
                load_channel_pixels(ctx, bi, ch.id, false, compression, ch.length);
            }
        }
        // The next channel starts at the declared end, however much the pixel decoder consumed.
        rdpos_set(d, std::uint32_t(end));
    }
}

void load_global_layer_mask_info(QDIDECODER_IMPL* d, std::uint32_t end)
{
    // The info is optional: without room for its length field the reader stays put. A length of 0,
    // or one beyond the section, uses up only the four bytes of the field.
    if (rdpos_get(d) + 4 > end)
        return;
    const std::uint32_t length = read_u32(d);
    if (length > 0 && length <= end - rdpos_get(d))
        skip_n_byte(d, length); // overlay colour space, components, opacity, kind: not used
}

// A bitmap of the given size and the record's form, filled with its default
// colour, with the old bitmap placed at (x, y).
void replaceBitmap(PsdRecord& rec, int width, int height, int x, int y)
{
    // The record keeps owning the old bitmap until the reset at the end, because palette, default
    // fill and copy all have to be done while it exists. Callers update the record's position and
    // size themselves, and must do so after this call when they pass values taken from them.
    const BITMAPINFO* old = rec.bitmap.get();
    BITMAPINFO* bi = qdiDIBAlloc(width, height, old->bmiHeader.biBitCount, qdiDIBPaletteCount(old));
    if (!bi)
        error_abort(QDIERR_MEMORY);
    qdiDIBCopyPalette(bi, old);
    const auto v = std::uint8_t(rec.default_colour);
    qdiDIBFillRectRGBA(bi, nullptr, v, v, v, nullptr);
    if (old->bmiHeader.biWidth > 0 && old->bmiHeader.biHeight > 0)
        qdiDIBCopyPartial(bi, old, x, y);
    rec.bitmap.reset(bi);
}

bool contains(const PsdRecord& outer, const PsdRecord& inner)
{
    // Shared edges count as inside, so two equal rectangles contain each other.
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width
           && outer.y + outer.height >= inner.y + inner.height;
}

// The adjustments of one layer's records (those from first on): every one
// of them concerns the records of a single layer, but for the size an empty
// bitmap takes, which depends on the records before it.
void adjustRecords(PsdContext& ctx, std::size_t first)
{
    // The span stays valid because nothing below adds records to ctx.records.
    const std::span<PsdRecord> records(ctx.records.begin() + std::ptrdiff_t(first), ctx.records.end());
    for (PsdRecord& rec : records) {
        if (rec.width <= 0 || rec.height <= 0) {
            // Until some record of the document has had pixels, an empty one takes the canvas
            // size; after that it takes 1 x 1. In a 640 x 480 document an empty first layer
            // becomes 640 x 480, and an empty one after a painted layer a single pixel.
            if (!ctx.records_had_pixels)
                replaceBitmap(rec, ctx.width, ctx.height, 0, 0);
            else
                replaceBitmap(rec, 1, 1, 0, 0);
            rec.width = rec.bitmap->bmiHeader.biWidth;
            rec.height = rec.bitmap->bmiHeader.biHeight;
        } else {
            ctx.records_had_pixels = true;
        }
    }
    if (ctx.full_canvas) {
        for (PsdRecord& rec : records) {
            if (rec.width == ctx.width && rec.height == ctx.height)
                continue;
            // A 100 x 50 record at (20, 10) on a 640 x 480 canvas becomes a 640 x 480 bitmap with
            // the old pixels at (20, 10). Its origin then moves to 0, 0.
            replaceBitmap(rec, ctx.width, ctx.height, rec.x, rec.y);
            rec.x = rec.y = 0;
            rec.width = ctx.width;
            rec.height = ctx.height;
        }
    } else if (ctx.grow_to_mask) {
        for (PsdRecord& colour : records) {
            if (colour.channel_id != 0)
                continue;
            for (PsdRecord& mask : records) {
                // Only a user mask of the same layer that encloses the colour and is larger in at
                // least one direction counts. An enclosing mask of equal size has the same
                // rectangle, so there is nothing to grow.
                if (mask.channel_id != -2 || mask.layer_number != colour.layer_number || mask.x < 0 || mask.y < 0
                    || !contains(mask, colour) || (mask.width <= colour.width && mask.height <= colour.height))
                    continue;
                // The offset is relative to the mask: colour at (30, 40) under a mask at (10, 10)
                // is placed at (20, 30).
                replaceBitmap(colour, mask.width, mask.height, colour.x - mask.x, colour.y - mask.y);
                colour.x = mask.x;
                colour.y = mask.y;
                colour.width = mask.width;
                colour.height = mask.height;
                for (PsdRecord& alpha : records) {
                    // The transparency grows along with the colour so that both keep the same
                    // rectangle. The margin it gains is 0, its default colour.
                    if (alpha.channel_id == -1 && alpha.layer_number == colour.layer_number && contains(mask, alpha)) {
                        replaceBitmap(alpha, mask.width, mask.height, alpha.x - mask.x, alpha.y - mask.y);
                        alpha.x = mask.x;
                        alpha.y = mask.y;
                        alpha.width = mask.width;
                        alpha.height = mask.height;
                        break;
                    }
                }
                break;
            }
        }
    }
    // Comes after the resizing above, so the rectangles compared here are final. A layer without a
    // transparency record is left as it is, and the mask record itself remains for delivery.
    if (ctx.use_user_mask) {
        for (PsdRecord& mask : records) {
            if (mask.channel_id != -2)
                continue;
            for (PsdRecord& alpha : records) {
                if (alpha.channel_id != -1 || alpha.layer_number != mask.layer_number)
                    continue;
                if (alpha.x == mask.x && alpha.y == mask.y && alpha.width == mask.width
                    && alpha.height == mask.height) {
                    img_alpha_multiplex(alpha.bitmap.get(), mask.bitmap.get());
                    continue;
                }
                // Outside its rectangle a mask acts with its default colour.
                QdiBitmapPtr placed(qdiDIBAlloc(alpha.width, alpha.height, 8, 0));
                if (!placed)
                    error_abort(QDIERR_MEMORY);
                const auto v = std::uint8_t(mask.default_colour);
                qdiDIBFillRectRGBA(placed.get(), nullptr, v, v, v, nullptr);
                // With the transparency at (10, 10) and the mask at (30, 15), the mask goes to
                // (20, 5) of the temporary bitmap.
                qdiDIBCopyPartial(placed.get(), mask.bitmap.get(), mask.x - alpha.x, mask.y - alpha.y);
                img_alpha_multiplex(alpha.bitmap.get(), placed.get());
            }
        }
    }
}

// Delivers one layer's records (those from first on) and hands its decoder
// layer to the callback at once, so that only the layer being read is held;
// when the callback ends the delivery, no later layer is read.
void deliverRecords(PsdContext& ctx, std::size_t first)
{
    for (std::size_t i = first; i < ctx.records.size(); ++i) {
        PsdRecord& rec = ctx.records[i];
        if (rec.used)
            putpicture_func(ctx, rec.bitmap.get(), rec.layer_number, rec.mask_sequence, rec.channel_id, rec.hidden);
        // Bitmaps of unused records are released too. The entries themselves stay in the list, so
        // they go on counting towards kMaxRecords and the next layer's records start behind them.
        rec.bitmap.reset(); // the layer list holds a copy of what was delivered
    }
    complete_layers(ctx);
    ctx.delivery_ended = deliver_ready_layers(ctx.decoder) != 0;
}

// The layer count and the records of one layer-info structure, found at the
// reader's position; its channel data follows the records.
void load_layer_info(PsdContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    int count = std::int16_t(get_word(d));
    // The sign is only a marker: -3 means three layers. The value is held in an int, so even
    // -32768 can be negated.
    if (count < 0) {
        count = -count; // the merged image's first alpha channel is its transparency
        ctx.merged_transparency = true;
    }
    if (count > kMaxLayers)
        error_abort(QDIERR_INVALID);
    ctx.layer_count = count;
    ctx.layers.assign(std::size_t(count), PsdLayer{});
    // Starting at 1 lets 1023 records pass the limit of 1024 in readRecord.
    int ownedBlocks = 1;
    // Starting from the canvas width keeps the result from falling below it when the layers are
    // narrower, or inverted with a negative width.
    std::int64_t widest = ctx.width;
    for (int i = 0; i < count; ++i) {
        qdimg::do_progress(d, std::uint32_t(i), std::uint32_t(count));
        readRecord(ctx, ctx.layers[std::size_t(i)], ownedBlocks, widest);
    }
    // The pixels are left for load_layer_channels, which comes back to this position.
    ctx.channel_data_start = rdpos_get(d);
    ctx.widest = widest;
}

// Documents of 16 and 32 bits keep their layers in a tagged block after the
// global layer mask info, with an empty layer info in the usual place.
void load_tagged_layer_info(PsdContext& ctx, std::uint32_t end)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    while (rdpos_get(d) + 12 <= end) {
        char sig[4], key[4];
        for (char& c : sig)
            c = char(get_byte(d));
        if (std::memcmp(sig, "8BIM", 4) != 0 && std::memcmp(sig, "8B64", 4) != 0)
            return;
        for (char& c : key)
            c = char(get_byte(d));
        const std::uint32_t length = read_u32(d);
        if (length > end - rdpos_get(d))
            return;
        const std::uint32_t blockEnd = rdpos_get(d) + length;
        // The block must at least hold the two-byte layer count. The first layer block ends the
        // search, and the caller then moves to the end of the section.
        if (length >= 2
            && (std::memcmp(key, "Lr16", 4) == 0 || std::memcmp(key, "Lr32", 4) == 0
                || std::memcmp(key, "Layr", 4) == 0)) {
            load_layer_info(ctx);
            return;
        }
        rdpos_set(d, blockEnd);
    }
}

} // namespace

// Parses the whole section and leaves the reader at its end, or right behind the length field if
// the section is empty. Failures do not show in the result, which is true on each return; they go
// through error_abort.
bool load_layer_mask_section(PsdContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    ctx.layer_section_length = read_u32(d);
    if (ctx.layer_section_length == 0)
        return true;
    const std::uint32_t start = rdpos_get(d);
    const std::uint64_t end64 = std::uint64_t(start) + ctx.layer_section_length;
    if (end64 > 0xFFFFFFFFull)
        error_abort(QDIERR_BROKEN);
    const auto end = std::uint32_t(end64);
    ctx.layer_info_length = read_u32(d);
    const std::uint64_t infoEnd = std::uint64_t(rdpos_get(d)) + ctx.layer_info_length;
    // A length of 0 is an empty layer info: it has no count.
    if (ctx.layer_info_length > 0)
        load_layer_info(ctx);
    // The global layer mask info follows the layer info (whose length may
    // count a pad byte the channel data does not).
    if (infoEnd <= end && infoEnd >= rdpos_get(d))
        rdpos_set(d, std::uint32_t(infoEnd));
    // An odd number of bytes left before the end is taken as a pad byte: at 957 with the end at
    // 1000, 43 remain and one is skipped.
    if (rdpos_get(d) < end && (end - rdpos_get(d)) % 2 == 1)
        get_byte(d);
    load_global_layer_mask_info(d, end);
    // Looked for only when the usual place gave no layers, so one layer list cannot overwrite
    // another.
    if (ctx.layer_count == 0)
        load_tagged_layer_info(ctx, end);
    rdpos_set(d, end);
    return true;
}

void load_layer_channels(PsdContext& ctx)
{
    if (ctx.layers.empty())
        return;
    QDIDECODER_IMPL* d = ctx.decoder;
    rdpos_set(d, ctx.channel_data_start);
    try {
        // Four bytes for each pixel of the widest row and four more: a width of 300 gives 1204.
        ctx.line.assign(std::size_t(std::min<std::int64_t>(ctx.widest, kMaxSide)) * 4 + 4, 0);
    } catch (const std::bad_alloc&) {
        error_abort(QDIERR_MEMORY);
    }
    for (std::size_t i = 0; i < ctx.layers.size() && !ctx.delivery_ended; ++i) {
        // Taken before the channels are read, so that the two steps after it touch this layer's
        // records only. Layer numbers passed on start at 1.
        const std::size_t first = ctx.records.size();
        readChannels(ctx, ctx.layers[i], int(i) + 1);
        adjustRecords(ctx, first);
        deliverRecords(ctx, first);
    }
}

} // namespace qdimgdecoder_psd
