/*
 * Turns a packed texture builder into files: the sheet bitmap is encoded to PNG in memory, and the
 * builder's entries become a property list or a Lua table. MoWriteSheetFiles drives the rest and
 * gathers the paths that failed. Both tables take their numbers from MoSheetFrameOf, so a cell is
 * described alike in either format. The builder must have packed before, since positions, margin
 * and placed flags are read from its entries as they stand.
 */
#include "app/export/MoSpriteSheetFiles.h"

#include "app/export/MoPreviewExporter.h"
#include "app/foundation/MoPath.h"
#include "app/imaging/MoPngEncoder.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/SysUtils.h"

namespace {

UnicodeString frameKey(std::size_t index) { return Format(u"frame%03d", {static_cast<int>(index)}); }

}  // namespace

// The offsets compare centres with integer halves. With width 100 and margin 2, sw is 104; a cell
// 44 wide at trimLeft 10 gives ox = 10 - 30 = -20, left of the centre. In height, sh 104, h 24 and
// trimTop 10 give oy = 40 - 10 = 30, above it, because y is turned upwards. An odd difference
// loses its half pixel.
MoSheetFrame MoSheetFrameOf(const MoPackedTextureEntry& entry) {
    MoSheetFrame f;
    const int m = entry.margin;
    f.x = entry.packedLeft;
    f.y = entry.packedTop;
    f.w = entry.placedRect.right - entry.placedRect.left;
    f.h = entry.placedRect.bottom - entry.placedRect.top;
    f.sw = entry.width + 2 * m;
    f.sh = entry.height + 2 * m;
    f.tx = entry.trimLeft;
    f.ty = entry.trimTop;
    f.ox = f.tx - (f.sw - f.w) / 2;
    f.oy = (f.sh - f.h) / 2 - f.ty;
    f.left = entry.placedRect.left;
    f.top = entry.placedRect.top;
    return f;
}

MoPlistArchive::Archive MoSheetPropertyList(const MoPackedTextureBuilder& builder, const UnicodeString& name) {
    using MoPlistArchive::value;
    MoPlistArchive::Archive archive;
    archive.version = u"1.0";
    value frames{MoPlistArchive::dictionary()};
    for (std::size_t i = 0; i < builder.entries.size(); ++i) {
        const MoPackedTextureEntry& entry = builder.entries[i];
        if (!entry.placed)
            continue;
        const MoSheetFrame f = MoSheetFrameOf(entry);
        // The key carries the entry's index in the builder, so an unplaced entry leaves a gap:
        // with entry 1 unplaced the keys run frame000, frame002.
        value& frame = frames[frameKey(i)];
        frame[u"frame"] = Format(u"{{%d,%d},{%d,%d}}", {f.x, f.y, f.w, f.h});
        frame[u"offset"] = Format(u"{%d,%d}", {f.ox, f.oy});
        frame[u"rotated"] = false;
        frame[u"sourceColorRect"] = Format(u"{{%d,%d},{%d,%d}}", {f.left, f.top, f.w, f.h});
        frame[u"sourceSize"] = Format(u"{%d,%d}", {f.sw, f.sh});
    }
    archive.root[u"frames"] = frames;
    value& metadata = archive.root[u"metadata"];
    metadata[u"format"] = std::int32_t(2);
    // Bare file names without the folder, matching the image that MoWriteSheetFiles puts beside
    // the list.
    metadata[u"realTextureFileName"] = name + u".png";
    metadata[u"size"] = Format(u"{%d,%d}", {builder.sheetWidth, builder.sheetHeight});
    metadata[u"textureFileName"] = name + u".png";
    return archive;
}

std::string MoSheetLuaTable(const MoPackedTextureBuilder& builder) {
    std::string text = "local sheetData = {}\nsheetData.frames = {\n";
    const auto field = [&text](const char* name, int number) {
        text += "\t\t\t\t";
        text += name;
        text += " = ";
        text += std::to_string(number);
        text += ",\n";
    };
    // The elements have no keys, so Lua numbers them from 1 without gaps: with entry 1 unplaced,
    // entry 2 becomes frames[2], unlike its property-list key.
    for (const MoPackedTextureEntry& entry : builder.entries) {
        if (!entry.placed)
            continue;
        const MoSheetFrame f = MoSheetFrameOf(entry);
        text += "\t\t\t{\n";
        field("x", f.x);
        field("y", f.y);
        field("width", f.w);
        field("height", f.h);
        field("sourceX", f.tx);
        field("sourceY", f.ty);
        field("sourceWidth", f.sw);
        field("sourceHeight", f.sh);
        text += "\t\t\t},\n";
    }
    text += "\t}\nreturn sheetData\n";
    return text;
}

bool MoEncodeSheetPng(const TBitmap& sheet, std::vector<std::uint8_t>& file) {
    file.clear();
    TBitmap& source = const_cast<TBitmap&>(sheet);
    TBitmapData data;
    if (!source.Map(TMapAccess::Read, data))
        return false;
    // The encoder takes the rows as it deflates them: an RGBA sheet as it
    // is, another one row at a time in the encoder's buffer.
    const bool swap = data.PixelFormat != TPixelFormat::RGBA;
    // Rows can be read only while the bitmap is mapped. A format other than RGBA is taken as four
    // bytes B, G, R, A: 10, 20, 30, 255 goes out as 30, 20, 10, 255.
    const auto rows = [&data, swap](std::int32_t row, std::uint8_t* buffer) -> const std::uint8_t* {
        const auto* in = static_cast<const std::uint8_t*>(data.GetScanline(row));
        if (!swap)
            return in;
        for (std::uint8_t* out = buffer; out != buffer + std::size_t(data.Width) * 4; in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
        return buffer;
    };
    const bool encoded = MoEncodePng(data.Width, data.Height, true, rows, file);
    // The result is kept first so that Unmap runs on failure too, after the last row has been
    // read.
    source.Unmap(data);
    return encoded;
}

std::vector<UnicodeString> MoWriteSheetFiles(const UnicodeString& folder, const UnicodeString& name, int format,
                                             const MoPackedTextureBuilder& builder) {
    std::vector<UnicodeString> failed;
    // The files are written beside their names first, without a sweep each:
    // what a killed export left there goes once, before them.
    MoAtomicFile::removeStaleTemporaries(MoPath::normalizeSeparators(folder).ToUtf8());
    const UnicodeString image = MoPreviewExporter::outputFilePath(folder, name + u".png");
    std::vector<std::uint8_t> png;
    // A null sheet, a failed encoding and a failed write all report the image path; the table
    // below is attempted regardless.
    if (!builder.sheet || !MoEncodeSheetPng(*builder.sheet, png) ||
        !MoWriteWholeFile(image, png.data(), png.size(), MoWriteTarget::userOutput))
        failed.push_back(image);
    if (format == int(MoSheetFormat::propertyList)) {
        const UnicodeString path = MoPreviewExporter::outputFilePath(folder, name + u".plist");
        if (!MoSheetPropertyList(builder, name).Save(path))
            failed.push_back(path);
    } else if (format == int(MoSheetFormat::luaTable)) {
        const UnicodeString path = MoPreviewExporter::outputFilePath(folder, name + u".lua");
        const std::string text = MoSheetLuaTable(builder);
        if (!MoWriteWholeFile(path, text.data(), text.size(), MoWriteTarget::userOutput))
            failed.push_back(path);
    }
    return failed;
}
