/*
 * Builds PSD files in memory, back to front: a caller first turns layers into a section with
 * layerSection, stores that in the spec, and makePsd then places it between the colour data and
 * the merged image. Nested parts are written into a Writer of their own, because their length has
 * to stand in front of them. Every Writer here is switched to big-endian before its first number.
 * packBitsPlanes serves both the merged image and callers that prepare compressed layer channels.
 */
#include "tests/app/imaging/QdiPsdWriter.h"

namespace qditest {

// A control byte precedes each piece: 257 - run for a repeat, length - 1 for a literal. The row 5
// 5 7 7 7 becomes 1 5 5 254 7. An empty row gives no bytes.
Bytes packBitsRow(const Bytes& row)
{
    Bytes out;
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t run = 1;
        // The cap of 128 keeps the repeat's control byte at 129 or above, apart from the literals'
        // 0 to 127.
        while (i + run < row.size() && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            out.push_back(std::uint8_t(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        const std::size_t start = i;
        // Stops ahead of three equal bytes so that the next round can pack them. At least one byte
        // is taken here, since a run of three was ruled out above, so the outer loop always
        // advances.
        while (i < row.size() && i - start < 128
               && !(i + 2 < row.size() && row[i] == row[i + 1] && row[i] == row[i + 2]))
            ++i;
        out.push_back(std::uint8_t(i - start - 1));
        out.insert(out.end(), row.begin() + std::ptrdiff_t(start), row.begin() + std::ptrdiff_t(i));
    }
    return out;
}

Bytes packBitsPlanes(const std::vector<Bytes>& planes, int height)
{
    std::vector<Bytes> rows;
    for (const Bytes& plane : planes) {
        // Each plane's own rows: a Bitmap document's colour rows are packed bits.
        const std::size_t rowBytes = height == 0 ? 0 : plane.size() / std::size_t(height);
        for (int y = 0; y < height; ++y)
            rows.push_back(packBitsRow(Bytes(plane.begin() + std::ptrdiff_t(rowBytes * std::size_t(y)),
                                             plane.begin() + std::ptrdiff_t(rowBytes * std::size_t(y + 1)))));
    }
    Writer w;
    w.bigEndian = true;
    for (const Bytes& r : rows)
        w.u16(unsigned(r.size()));
    for (const Bytes& r : rows)
        w.bytes(r);
    return w.data;
}

Bytes makePsd(const PsdSpec& s)
{
    Writer w;
    w.bigEndian = true;
    // A nonzero override writes a channel count that differs from the planes really stored.
    w.text("8BPS").u16(1).zeros(6).u16(unsigned(s.channelsOverride ? s.channelsOverride : int(s.planes.size())));
    w.u32(std::uint32_t(s.height)).u32(std::uint32_t(s.width)).u16(unsigned(s.depth)).u16(unsigned(s.mode));
    w.u32(std::uint32_t(s.colourData.size())).bytes(s.colourData);
    w.u32(0); // no image resources
    w.u32(std::uint32_t(s.layerSection.size())).bytes(s.layerSection);
    w.u16(unsigned(s.compression));
    if (s.compression == 1) {
        w.bytes(packBitsPlanes(s.planes, s.height));
    } else {
        for (const Bytes& plane : s.planes)
            w.bytes(plane);
    }
    return w.data;
}

Bytes layerSection(const std::vector<LayerSpec>& layers, LayerPlace place)
{
    Writer info;
    info.bigEndian = true;
    info.u16(unsigned(layers.size()));
    for (const LayerSpec& l : layers) {
        info.u32(std::uint32_t(l.top)).u32(std::uint32_t(l.left)).u32(std::uint32_t(l.bottom)).u32(std::uint32_t(l.right));
        info.u16(unsigned(l.channels.size()));
        // The length includes the two-byte compression code written before each channel's data
        // below. The mask turns a negative id such as -1 into 0xFFFF.
        for (const auto& [id, data] : l.channels)
            info.u16(unsigned(id) & 0xFFFF).u32(std::uint32_t(data.size() + 2));
        info.text("8BIM").text("norm").u8(255).u8(0).u8(l.flags).u8(0);
        Writer extra;
        extra.bigEndian = true;
        if (l.mask) {
            // 20 is the rectangle (16), default, flags and two filler bytes; 36 replaces the
            // filler with the real mask's flags and default and adds its rectangle (16).
            extra.u32(l.realMask ? 36 : 20).u32(std::uint32_t(l.maskTop)).u32(std::uint32_t(l.maskLeft));
            extra.u32(std::uint32_t(l.maskBottom)).u32(std::uint32_t(l.maskRight)).u8(l.maskDefault).u8(0);
            if (l.realMask) {
                extra.u8(0).u8(l.realDefault).u32(std::uint32_t(l.realTop)).u32(std::uint32_t(l.realLeft));
                extra.u32(std::uint32_t(l.realBottom)).u32(std::uint32_t(l.realRight));
            } else {
                extra.u16(0);
            }
        } else {
            extra.u32(0);
        }
        extra.u32(0).u8(3).text("abc"); // no blending ranges; name padded to 4
        info.u32(std::uint32_t(extra.data.size())).bytes(extra.data);
    }
    // Channel data follows the last record, in the same layer and channel order as the lengths
    // above.
    for (const LayerSpec& l : layers)
        for (const auto& [id, data] : l.channels)
            info.u16(unsigned(l.compression)).bytes(data);
    // Padded before the length is taken, so the stored length counts the filler byte.
    if (info.data.size() % 2)
        info.u8(0);
    Writer section;
    section.bigEndian = true;
    if (place == LayerPlace::Info)
        section.u32(std::uint32_t(info.data.size())).bytes(info.data).u32(0);
    else // empty layer info, empty global mask info, then the tagged block
        section.u32(0).u32(0).text("8BIM").text("Lr16").u32(std::uint32_t(info.data.size())).bytes(info.data);
    return section.data;
}

} // namespace qditest
