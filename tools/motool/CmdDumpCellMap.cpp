// motool dump IN.moce: a cell map as read alone (no project, no image), in
// the file form this program writes, one "path = text" line per element and
// attribute, so that two cell maps compare with diff.
#include "app/model/MoCellMap.h"
#include "app/serialization/MoXmlDom.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "tools/motool/MoToolDump.h"
#include "tools/motool/MoToolProject.h"

#include <cstdio>

namespace {

int dumpCellMap(const std::string& path) {
    MoToolConsolePresenter presenter;
    MoCellMap map;
    if (!map.loadFromFileIndependently(UnicodeString(path))) {
        std::fprintf(stderr, "motool dump: cannot read %s\n", path.c_str());
        return 1;
    }
    MoXmlOutputArchive archive{UnicodeString(path)};
    std::string text;
    try {
        if (map.writeDocument(archive)) text = archive.document()->SaveToText();
    } catch (...) {
    }
    if (!MoToolDumpXml(text)) {
        std::fprintf(stderr, "motool dump: cannot render %s\n", path.c_str());
        return 1;
    }
    return 0;
}

const MoToolDumper reg("moce", &dumpCellMap);

} // namespace
