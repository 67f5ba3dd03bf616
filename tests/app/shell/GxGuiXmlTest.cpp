// The GUI XML readers on small documents of their own, read into a started
// shell beside the built-in content (their names do not meet it).
#include "app/shell/GxGuiXml.h"
#include "app/shell/GxImpl.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <pugixml.hpp>

namespace {

// Documents go in through the same entry point for menus, tool bars, colours and cursors, and the
// tests then look at the shell's tables.
class GxGuiXmlTest : public GxShellTest {
protected:
    void read(const char* xml) {
        pugi::xml_document document;
        // A failed parse leaves only this helper, not the test that called it, so the checks after
        // it would still run on a shell that read nothing.
        ASSERT_TRUE(document.load_string(xml));
        GxImpl::instance().LoadGuiXml(document);
    }
    GxImpl& impl() { return GxImpl::instance(); }
    // Indexing adds an empty entry for an unknown id, so a check that a menu does not exist has to
    // use count before this is called.
    TMenuBar* menu(const UnicodeString& id) { return impl().menus[id].Get(); }
};

// The base follows the prefix, so 0777 is octal: 7*64 + 7*8 + 7 = 511. Values above 32 bits stop
// at the maximum: keeping just the low 32 bits of 99999999999 would give 1215752191 instead.
TEST_F(GxGuiXmlTest, NumbersReadAsTheCLibraryReadsThem) {
    struct Case {
        const char* what;
        const char* value;
        std::uint32_t number;
    } cases[] = {
        {"decimal", "255", 0xFF},
        {"hexadecimal", "0xFF", 0xFF},
        {"upper-case prefix", "0XfF", 0xFF},
        {"a prefix alone", "0x", 0},
        {"octal", "0777", 511},
        {"blanks and a sign", "  +12", 12},
        {"the part that parses", "12abc", 12},
        {"no digits", "abc", 0},
        {"empty", "", 0},
        {"above 32 bits", "99999999999", 0xFFFFFFFF},
        {"ARGB", "0xff87CEEB", 0xFF87CEEB},
    };
    for (const Case& c : cases) EXPECT_EQ(gxNumber(c.value), c.number) << c.what;
    EXPECT_EQ(gxNumber(nullptr), 0u);
}

// Only y, t or 1 in first place counts, the letters in either case. Nothing is trimmed, so " 1" is
// false here although gxNumber skips leading blanks.
TEST_F(GxGuiXmlTest, FlagsAreTrueOnlyForTheirFirstCharacter) {
    struct Case {
        const char* value;
        bool flag;
    } cases[] = {{"yes", true}, {"True", true}, {"1", true}, {"t", true}, {"Y", true},
                 {"on", false}, {"2", false}, {"", false}, {"false", false}, {" 1", false}};
    for (const Case& c : cases) EXPECT_EQ(gxFlag(c.value), c.flag) << '"' << c.value << '"';
}

TEST_F(GxGuiXmlTest, ColoursShareOneNamespaceAndTheLaterWins) {
    // The root's name does not matter, and comments and loose text between the tables are passed
    // over. TestTwice stands in both tables to show that the table's ID does not separate the
    // names.
    read(R"(<AnyRoot>
        <ColorTable ID="A"><Item Name="TestDecimal" Value="255"/><Item Name="TestTwice" Value="0xFF000001"/></ColorTable>
        <!-- a comment between tables -->
        some text
        <ColorTable ID="B"><Item Name="TestHex" Value="0xFF"/><Item Name="TestTwice" Value="0xFF000002"/>
          <Item Name="TestNoValue"/><Item Value="0x10"/><Item Name="TestBare" Value="0x"/></ColorTable>
      </AnyRoot>)");
    bool found = false;
    EXPECT_EQ(gGxGuiShell->ColorTable(u"TestDecimal"), gGxGuiShell->ColorTable(u"TestHex"));
    EXPECT_EQ(gGxGuiShell->ColorTable(u"TestTwice", &found), 0xFF000002u);
    EXPECT_TRUE(found);
    // A missing colour also returns 0, so the found flag is the one way to tell it from a colour
    // whose value is 0.
    EXPECT_EQ(gGxGuiShell->ColorTable(u"TestBare", &found), 0u);
    EXPECT_TRUE(found) << "\"0x\" is the colour 0";
    EXPECT_EQ(gGxGuiShell->ColorTable(u"TestNoValue", &found), 0u);
    EXPECT_FALSE(found) << "an item without a value is skipped";
    EXPECT_EQ(gGxGuiShell->ColorTable(u"Nobody"), 0u) << "no found flag, no crash";
}

TEST_F(GxGuiXmlTest, MenusBuildTheirItemsAndSkipWhatTheyMust) {
    // Captions are looked up as Cmd_ plus the command. This one exists but is empty, which the log
    // check for TestEmpty further down relies on.
    gTextResourceManager->addText(u"Cmd_TestEmpty", u"");
    // Seven items end up at the top level of TestMenu. "on" is no true flag, so Redo gets no dots;
    // the Debug item is dropped together with its child, the MacHide item is dropped after its
    // caption was checked, and the Copy inside Group lands in the menu itself.
    read(R"(<ApplicationGUI>
        <Menu><Item Command="TestNoId"/></Menu>
        <Menu ID=""><Item Command="TestEmptyId"/></Menu>
        <Menu ID="TestMenu">
          <Item Command="Undo" OpenDlg="yes"/>
          <Item Command="Redo" OpenDlg="on"/>
          <Item Name="Literal" Command="TestLiteral" OpenDlg="True" Tag="TestTag"/>
          <Item Name="-"/>
          <Item Name="@ref:MenuItem_File"><Item Command="Save" Type="1" Tag="TestTag"/></Item>
          <Item Name="@REF:MenuItem_File"/>
          <Item Command="TestDebug" Debug="1"><Item Command="TestDebugChild"/></Item>
          <Item Command="TestEmpty" MacHide="1"/>
          <Group><Item Command="Copy"/></Group>
        </Menu>
      </ApplicationGUI>)");
    EXPECT_FALSE(impl().commands.count(u"TestNoId")) << "a menu without ID builds nothing";
    EXPECT_FALSE(impl().commands.count(u"TestEmptyId"));
    EXPECT_FALSE(impl().menus.count(u""));
    TMenuBar* bar = menu(u"TestMenu");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->Visible());
    std::vector<UnicodeString> captions;
    // Only the top level is walked, so the Save inside File does not show up among the captions.
    for (int i = 0; i < bar->ItemsCount(); ++i) captions.push_back(bar->Items(i)->Text());
    // The reference prefix is case-sensitive, so @REF: is not resolved. The caption is compared
    // with whatever the text manager returns for that key, which keeps the test free of the exact
    // wording.
    const UnicodeString missing = gTextResourceManager->getText(u"@REF:MenuItem_File");
    EXPECT_EQ(captions, (std::vector<UnicodeString>{u"Undo...", u"Redo", u"Literal...", u"-", u"File", missing,
                                                    u"Copy"}));
    EXPECT_TRUE(log.contains(u"Not Found ID -> @REF:MenuItem_File referenced from gui_org.common.xml"));
    EXPECT_TRUE(log.contains(u"<!>コマンドの表記を追加してください→TestEmpty"))
        << "a hidden item's caption is still checked";
    EXPECT_FALSE(impl().commands.count(u"TestEmpty")) << "a hidden item is not built";
    EXPECT_FALSE(impl().commands.count(u"TestDebug"));
    EXPECT_FALSE(impl().commands.count(u"TestDebugChild"));
    EXPECT_EQ(bar->Items(0)->TagString(), u"Undo");
    EXPECT_TRUE(bar->Items(3)->TagString().IsEmpty());
    // The later Tag wins; the check command is registered with its kind.
    ASSERT_NE(gGxGuiShell->FindMenuItem(u"TestTag"), nullptr);
    // TestLiteral and Save carry the same Tag, and Save is read after it. TagString holds the
    // item's command, which tells the two apart.
    EXPECT_EQ(gGxGuiShell->FindMenuItem(u"TestTag")->TagString(), u"Save");
    EXPECT_EQ(gGxGuiShell->FindMenuItem(u"NoSuchTag"), nullptr);
    // Asked twice on purpose: a miss must not leave an entry behind that the second search would
    // find.
    EXPECT_EQ(gGxGuiShell->FindMenuItem(u"NoSuchTag"), nullptr);
    EXPECT_EQ(impl().command(u"Save").kind, 1);
    EXPECT_EQ(impl().command(u"TestLiteral").kind, 0);
}

TEST_F(GxGuiXmlTest, ASecondMenuOfAnIdReplacesTheFirst) {
    read(R"(<ApplicationGUI><Menu ID="TestTwice"><Item Command="Cut"/></Menu></ApplicationGUI>)");
    // The reference turns null when its component is freed. A plain pointer would be left dangling
    // by the second read and could not be checked.
    TComponentRef<TMenuBar> first(menu(u"TestTwice"));
    read(R"(<ApplicationGUI><Menu ID="TestTwice"><Item Command="Paste"/><Item Command="Copy"/></Menu></ApplicationGUI>)");
    EXPECT_EQ(first.Get(), nullptr) << "the replaced bar is released";
    ASSERT_EQ(menu(u"TestTwice")->ItemsCount(), 2);
    EXPECT_EQ(menu(u"TestTwice")->Items(0)->TagString(), u"Paste");
}

TEST_F(GxGuiXmlTest, ToolBarItemsSkipWhatLacksACommandOrAnImage) {
    // Five of the eight items of TestBar survive. The one without a Command, the one without an
    // Index and the one with an empty Index are dropped, so the list below is Save, the separator,
    // Cut, Copy and Paste.
    read(R"(<ApplicationGUI>
        <ToolBar Resource="MainToolBar"><Item Command="TestNoId" Index="0"/></ToolBar>
        <ToolBar ID="TestBar" Resource="MainToolBar">
          <Item Command="Save" Index="2"/>
          <Item Name="--" Command="Undo" Index="3"/>
          <Item Index="1"/>
          <Item Command="Redo"/>
          <Item Command="Redo" Index=""/>
          <Item Name="Own text" Command="Cut" Index="0x1" Type="1" Resource="ObjectListTagBar"/>
          <Item Name="@cmd" Command="Copy" Index="5"/>
          <Item Command="Paste" Index="0" Resource="NoSuchStrip"/>
        </ToolBar>
        <ToolBar ID="TestNoStrip"><Item Command="Save" Index="0"/></ToolBar>
      </ApplicationGUI>)");
    const auto items = gGxGuiShell->GetToolBarItems(u"TestBar");
    // The elements up to index 4 are read below, so a shorter list has to end the test here.
    ASSERT_EQ(items->size(), 5u);
    const GxToolBarItemDef& save = (*items)[0];
    // The shortcut in brackets comes from the key bound to the command, and it follows an item's
    // own text in the same way, as in "Own text (Ctrl+X)".
    EXPECT_EQ(save.text, u"Save (Ctrl+S)");
    EXPECT_EQ(save.index, 2);
    ASSERT_TRUE(save.image);
    // The two strips differ in the width of their images, 32 for MainToolBar and 16 for
    // ObjectListTagBar, so the width shows which strip an image was cut from.
    EXPECT_EQ(save.image->Width(), 32);
    const GxToolBarItemDef& separator = (*items)[1];
    EXPECT_EQ(separator.text, u"--");
    EXPECT_TRUE(separator.command.IsEmpty()) << "a separator keeps no command";
    EXPECT_FALSE(separator.image);
    // The item asked for Index 3; a separator drops that along with its command.
    EXPECT_EQ(separator.index, 0);
    const GxToolBarItemDef& own = (*items)[2];
    EXPECT_EQ(own.text, u"Own text (Ctrl+X)");
    EXPECT_EQ(own.type, 1u);
    ASSERT_TRUE(own.image);
    EXPECT_EQ(own.image->Width(), 16) << "cut from the item's own strip";
    // The name @cmd stands for the command's own caption.
    EXPECT_EQ((*items)[3].text, u"Copy (Ctrl+C)");
    EXPECT_FALSE((*items)[4].image) << "a strip that cannot be read leaves its button without an image";
    // Without a Resource on the bar, even an item with a command and an index is left out. A bar
    // that is unknown gives an empty list too, not a null one.
    EXPECT_TRUE(gGxGuiShell->GetToolBarItems(u"TestNoStrip")->empty());
    EXPECT_TRUE(gGxGuiShell->GetToolBarItems(u"NoSuchBar")->empty());
    EXPECT_FALSE(impl().commands.count(u"TestNoId"));
}

TEST_F(GxGuiXmlTest, CursorItemsNeedAllThreeNames) {
    // Hot spots accept the same notations as other numbers, so 0x10 reads as 16. An empty MacRes
    // counts as missing, and either name missing drops the whole item.
    read(R"(<ApplicationGUI><Cursor>
        <Item Name="TestCursor" WinRes="w" MacRes="m" WinHotSpotX="16" WinHotSpotY="0x10" MacHotSpotX="6" MacHotSpotY="7"/>
        <Item Name="TestNoWin" MacRes="m"/>
        <Item Name="TestEmptyMac" WinRes="w" MacRes=""/>
      </Cursor></ApplicationGUI>)");
    // Checked with count first, since the indexing on the next line would otherwise create the
    // entry it is meant to find.
    ASSERT_TRUE(impl().cursorDefs.count(u"TestCursor"));
    const GxCursorDef& def = impl().cursorDefs[u"TestCursor"];
    EXPECT_EQ(def.MacRes, u"m");
    EXPECT_EQ(def.macHotSpot, TPointF(6, 7));
    EXPECT_EQ(def.winHotSpot, TPointF(16, 16));
    EXPECT_FALSE(impl().cursorDefs.count(u"TestNoWin")) << "skipped although only MacRes is used here";
    EXPECT_FALSE(impl().cursorDefs.count(u"TestEmptyMac"));
}

}  // namespace
