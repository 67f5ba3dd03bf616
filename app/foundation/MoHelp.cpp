/*
 * Turns a help key into an address and opens it, after a chain of checks whose failures all end in
 * the same notice. The key must stand in HelpIndexTbl, the index file must exist, the key's
 * section must name a page, and a local page must be on disk. A new page therefore needs both a
 * table entry and an index section.
 */
#include "app/foundation/MoHelp.h"

#include "app/foundation/MoFile.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPreferences.h"
#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoUnicode.h"
#include "app/foundation/MoShellUtil.h"
#include "platform/rtl/IniFiles.h"

#include <algorithm>
#include <iterator>

namespace {

const char16_t* const HelpIndexTbl[] = {
    u"Option", u"ProjectSetting_Import", u"ProjectSetting_Export", u"ProjectSetting_BaseFolder",
    u"ProjectSetting_Compatibility", u"ProjectSetting_CompatibilityWarning", u"ProjectSetting_V5Compatibility",
    u"ProjectSetting_Others", u"ProjectSetting_Default_Animation", u"ProjectSetting_Default_Cellmap",
    u"SourceListFloating", u"CellListFloating", u"OldVersionExporter", u"CellMapFloating", u"LayoutFloating",
    u"FrameControlFloating", u"LayoutInfoFloating", u"AttributeFloating", u"CurveEditor", u"CellEditor",
    u"EffectEditor", u"EffectAttrSetting", u"Rendering", u"SpriteSheetExporter", u"MeshEditor", u"HelpMainIndex",
};

void showNotice() {
    MoMessageDlg(formatStringTableText(u"MsgUnderConstructionCommand"), MoMsgDlgType::Custom, MoMsgDlgBtn::OK, 0,
                 MoMsgDlgBtn::OK);
}

}  // namespace

void showHelpPage(const UnicodeString& helpKey) {
    bool known = std::any_of(std::begin(HelpIndexTbl), std::end(HelpIndexTbl),
                             [&](const char16_t* key) { return helpKey == key; });
    if (!known) return showNotice();

    UnicodeString indexPath = MoGetBundleResourcePath(u"MoHelpIndex.dat");
    if (!MoFile::exists(indexPath, true)) return showNotice();

    const UnicodeString lang = MoLanguageCode(MoCurrentLanguage());
    TMemIniFile index(indexPath);
    UnicodeString base = index.ReadString(u"HELP", u"Base", UnicodeString());
    // Both base and page may hold the language mark, so one index can serve several languages.
    MoReplaceAll(base, u"$$LANG$$", lang);
    if (!base.EndsWith(u"/")) base += u"/";   // an empty base becomes "/"
    const UnicodeString section = u"HELP_" + helpKey;
    if (!index.ValueExists(section, u"PAGE")) return showNotice();
    UnicodeString page = index.ReadString(section, u"PAGE", UnicodeString());
    MoReplaceAll(page, u"$$LANG$$", lang);

    UnicodeString address = page.SubString(1, 7) == u"http://" ? page : base + page;
    if (address.SubString(1, 7) == u"file://" && !MoFile::exists(address.SubString(8, address.Length()), true))
        return showNotice();
    openUrl(MoNarrowStringFromString(address).c_str());
}
