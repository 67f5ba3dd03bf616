#include "app/export/MoSpriteSheetFiles.h"

#include "app/export/MoPreviewExporter.h"
#include "app/imaging/MoPngEncoder.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/SysUtils.h"

#include <exception>

namespace {

UnicodeString frameKey(std::size_t index) { return Format(u"frame%03d", {static_cast<int>(index)}); }

}  // namespace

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
    std::vector<std::uint8_t> rgba;
    try {
        rgba.resize(std::size_t(data.Width) * std::size_t(data.Height) * 4);
    } catch (const std::exception&) {
        source.Unmap(data);
        return false;
    }
    const bool swap = data.PixelFormat != TPixelFormat::RGBA;
    for (int row = 0; row < data.Height; ++row) {
        const auto* in = static_cast<const std::uint8_t*>(data.GetScanline(row));
        std::uint8_t* out = &rgba[std::size_t(row) * std::size_t(data.Width) * 4];
        for (int column = 0; column < data.Width; ++column, in += 4, out += 4) {
            out[0] = swap ? in[2] : in[0];
            out[1] = in[1];
            out[2] = swap ? in[0] : in[2];
            out[3] = in[3];
        }
    }
    const int width = data.Width, height = data.Height;
    source.Unmap(data);
    return MoEncodePng(rgba.data(), width, height, std::size_t(width) * 4, true, file);
}

std::vector<UnicodeString> MoWriteSheetFiles(const UnicodeString& folder, const UnicodeString& name, int format,
                                             const MoPackedTextureBuilder& builder) {
    std::vector<UnicodeString> failed;
    const UnicodeString image = MoPreviewExporter::outputFilePath(folder, name + u".png");
    std::vector<std::uint8_t> png;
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
