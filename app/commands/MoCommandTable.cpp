#include "app/commands/MoCommandContext.h"
#include "app/foundation/MoAssert.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

MoCommandTable buildTable() {
    MoCommandTable table;
    MoAddProjectCommands(table);
    MoAddPlaybackCommands(table);
    MoAddPartCommands(table);
    MoAddKeyCommands(table);
    MoAddKeyLabelCommands(table);
    MoAddWindowCommands(table);
    MoAddCellCommands(table);
    MoAddAnimationCommands(table);
    MoAddTimelineCommands(table);
    MoAddCanvasCommands(table);
    MoAddSourceCommands(table);
    MoAddToolCommands(table);
    MoAddHelpCommands(table);
    MoAddEditorCommands(table);
    std::sort(table.begin(), table.end(),
              [](const MoCommandTest& a, const MoCommandTest& b) { return a.number < b.number; });
    return table;
}

// Each name belongs to one test, so looking it up decides as testing the
// table in order would.
std::unordered_map<std::u16string, const MoCommandTest*> buildIndex(const MoCommandTable& table) {
    std::unordered_map<std::u16string, const MoCommandTest*> index;
    for (const MoCommandTest& test : table)
        for (const char16_t* name : test.names)
            if (!index.emplace(name, &test).second)
                assertFailed(u"command %s is in two tests", {UnicodeString(name)});
    return index;
}

}  // namespace

const MoCommandTable& MoCommandTests() {
    static const MoCommandTable table = buildTable();
    return table;
}

const MoCommandTest* MoFindCommandTest(const UnicodeString& name) {
    static const auto index = buildIndex(MoCommandTests());
    const auto it = index.find(name.str());
    return it == index.end() ? nullptr : it->second;
}

const std::vector<MoCommandName>& MoCommandsLeftUnhandled() {
    // The edit-menu four go to the focused control; the others are submenu
    // holders and menu texts of windows and developer tools no command runs.
    static const std::vector<MoCommandName> names = {
        u"Cut", u"Copy", u"Paste", u"Delete",
        u"RecentFiles", u"NewFile", u"NewFileBetaPro", u"OpenSequenceFile", u"ShowWeightEditor",
        {u"SelectPartColorLabelCustom", MoContextRule::editable}, u"MeshEditorInsert", u"MeshEditorPushback",
        u"LoSetManualWeightCircleSize", u"DebugReloadTestSettingFile", u"DebugSetDirtyAllFiles",
        u"DebugOutputSendLogJson"};
    return names;
}
