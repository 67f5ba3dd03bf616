#pragma once
// The files of a packed sprite sheet: the sheet as a PNG image and a frame
// table describing where each rendered frame lies in it, as a property list
// (frames under "frame%03d" keys, metadata format 2) or as a Lua table. Both
// list the builder's entries in render order; an entry the packer could not
// place lies nowhere on the sheet and is left out.

#include "app/export/MoPackedTextureBuilder.h"
#include "app/export/MoPlistArchive.h"

#include <cstdint>
#include <string>
#include <vector>

// The numbers a frame table gives of an entry after MakeUp.
struct MoSheetFrame {
    int x = 0, y = 0;     // the cell's position in the sheet
    int w = 0, h = 0;     // the cell's size
    int sw = 0, sh = 0;   // the rendered frame grown by the margin on each side
    int tx = 0, ty = 0;   // the cell's position inside that grown frame
    int ox = 0, oy = 0;   // the cell's centre from the grown frame's centre, y upwards
    int left = 0, top = 0;   // the placed rectangle's corner
};
MoSheetFrame MoSheetFrameOf(const MoPackedTextureEntry& entry);

// The output formats, as the dialog lists them.
enum class MoSheetFormat { propertyList = 0, luaTable = 1 };

// The property-list tree of the sheet whose image file is name + ".png".
MoPlistArchive::Archive MoSheetPropertyList(const MoPackedTextureBuilder& builder, const UnicodeString& name);
// The Lua frame table, line feeds only.
std::string MoSheetLuaTable(const MoPackedTextureBuilder& builder);
// The sheet bitmap as a PNG file's bytes (straight alpha); false when it
// cannot be encoded.
bool MoEncodeSheetPng(const TBitmap& sheet, std::vector<std::uint8_t>& file);

// Writes folder/name.png and, by the format index, folder/name.plist (0) or
// folder/name.lua (1); another index writes the image alone. Each file is
// written whole or not at all (an existing one is replaced); the temporary
// files a killed export left in the folder are removed first. The paths that
// could not be written, in that order; empty when all were.
std::vector<UnicodeString> MoWriteSheetFiles(const UnicodeString& folder, const UnicodeString& name, int format,
                                             const MoPackedTextureBuilder& builder);
