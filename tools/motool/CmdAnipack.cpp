// motool anipack-roundtrip IN.moae OUT.moae: reads an animation pack as the
// version tools do (outside a project, cell-map indexes kept as stored) and
// writes it back with the same cell-map names.
// motool dump IN.moae: the pack as read, one "path = text" line per element
// and attribute in the order written, so that two packs compare with diff.
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellRef.h"
#include "app/serialization/MoXmlDom.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "tools/motool/MoToolDump.h"
#include "tools/motool/MoTool.h"

#include <cstdio>


namespace {

// Reads the pack; false, after a message, when it cannot be read.
bool readPack(const char* command, const std::string& in, MoAnimePack& pack,
              MoAnimePack::loadFromFileIndependentlyResult& result) {
    gIgnoreCellmapValidationInCellAnimeLoader = true;
    const bool ok = pack.loadFromFileIndependently(UnicodeString(in), &result);
    gIgnoreCellmapValidationInCellAnimeLoader = false;
    if (!ok) std::fprintf(stderr, "motool %s: cannot read %s\n", command, in.c_str());
    return ok;
}

int roundTrip(const MoToolArgs& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: motool anipack-roundtrip IN.moae OUT.moae\n");
        return 2;
    }
    MoAnimePack pack;
    MoAnimePack::loadFromFileIndependentlyResult result;
    if (!readPack("anipack-roundtrip", args[0], pack, result)) return 1;
    // The pack's save goes through the write guard itself.
    if (!pack.saveToFileIndependently(UnicodeString(args[1]), &result.cellmapNames)) {
        std::fprintf(stderr, "motool anipack-roundtrip: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

int dump(const std::string& path) {
    MoAnimePack pack;
    MoAnimePack::loadFromFileIndependentlyResult result;
    if (!readPack("dump", path, pack, result)) return 1;
    // The pack as this program holds it, in the file form it writes, made in
    // memory.
    MoXmlOutputArchive archive{UnicodeString(path)};
    std::string text;
    try {
        if (pack.writeIndependently(archive, &result.cellmapNames)) text = archive.document()->SaveToText();
    } catch (...) {
    }
    if (!MoToolDumpXml(text)) {
        std::fprintf(stderr, "motool dump: cannot render %s\n", path.c_str());
        return 1;
    }
    return 0;
}

const MoToolCommand regRoundTrip("anipack-roundtrip", "IN.moae OUT.moae",
                                 "read an animation pack and write it back (cell-map indexes as stored)", &roundTrip);
const MoToolDumper regDump("moae", &dump);

} // namespace
