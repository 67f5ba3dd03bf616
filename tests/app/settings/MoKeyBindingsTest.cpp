#include "app/settings/MoKeyBindings.h"

#include "MoSettingsTestUtil.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

namespace {

MoKeyBindings parse(const MoTestFolder& folder, const std::string& body, const char* root = "version=\"1.0.2\"") {
    moWriteFile(folder.file("kb.xml"),
                std::string("<?xml version=\"1.0\"?>\n<MotiloomKeyBindings ") + root + ">" + body +
                    "</MotiloomKeyBindings>");
    MoKeyBindings table;
    EXPECT_TRUE(table.loadXML(folder.path("kb.xml")));
    return table;
}

MoKeyBindingsItem item(const char16_t* command, const char16_t* accel, const char16_t* separator = u"") {
    MoKeyBindingsItem entry;
    entry.Command = command;
    entry.Accel = accel;
    entry.Separator = separator;
    return entry;
}

std::vector<UnicodeString> describe(const MoKeyBindings& table) {
    std::vector<UnicodeString> lines;
    for (const auto& entry : table.items)
        lines.push_back(entry.isComment ? u"#" + entry.Comment
                                        : entry.Separator + u"|" + entry.Command + u"=" + entry.Accel);
    return lines;
}

} // namespace

TEST(MoKeyBindings, RoundTripKeepsCommentsFlagsAndUnknownAttributes) {
    MoTestFolder folder;
    const MoKeyBindings table = parse(
        folder,
        "<Item Command=\"Undo\" Accel=\"Cmd+Z\" Visible=\"no\" zeta=\"z\" Target=\"Layout\" alpha=\"a\"/>"
        "<!-- edit commands -->"
        "<Key Command=\"Copy\" Group=\"7x\" Conflict=\"x\" WinHide=\"Yes\" MacHide=\"0\" Visible=\"true\"/>"
        "<Item Separator=\"View\" Require=\"6.5.0.0\" Comment=\"c\"/>",
        "version=\"1.0.2\" vendor=\"m\" app=\"x\"");
    EXPECT_EQ(table.version, u"1.0.2");
    ASSERT_EQ(table.items.size(), 4u);
    EXPECT_FALSE(table.items[0].Visible);
    EXPECT_EQ(table.items[0].extraAttributes.size(), 2u);
    EXPECT_TRUE(table.items[1].isComment);
    EXPECT_EQ(table.items[1].Comment, u" edit commands ");
    EXPECT_EQ(table.items[2].Group, 7u);
    EXPECT_EQ(table.items[2].Conflict, 0u);
    EXPECT_TRUE(table.items[2].WinHide);
    EXPECT_FALSE(table.items[2].MacHide);

    ASSERT_TRUE(table.saveXML(folder.path("out.xml")));
    EXPECT_EQ(moReadFile(folder.file("out.xml")),
              "<?xml version=\"1.0\"?>\n"
              "<MotiloomKeyBindings version=\"1.0.2\" app=\"x\" vendor=\"m\">\n"
              "\t<Item Command=\"Undo\" Accel=\"Cmd+Z\" Visible=\"false\" Target=\"Layout\" alpha=\"a\" zeta=\"z\" />\n"
              "\t<!-- edit commands -->\n"
              "\t<Item Command=\"Copy\" WinHide=\"true\" Group=\"7\" />\n"
              "\t<Item Separator=\"View\" Require=\"6.5.0.0\" Comment=\"c\" />\n"
              "</MotiloomKeyBindings>\n");
}

TEST(MoKeyBindings, RefusedFilesLeaveTheTableAsItWas) {
    MoTestFolder folder;
    moWriteFile(folder.file("bad.xml"),
                "<?xml version=\"1.0\"?><MotiloomKeyBindings app=\"x\"><Item Command=\"Redo\"/></MotiloomKeyBindings>");
    MoKeyBindings fresh;
    EXPECT_FALSE(fresh.loadXML(folder.path("bad.xml"))) << "no version";
    EXPECT_TRUE(fresh.items.empty());

    MoKeyBindings table = parse(folder, "<Item Command=\"Undo\"/>");
    const struct { const char* name; std::string content; } cases[] = {
        {"other root", "<?xml version=\"1.0\"?><KeyBindings version=\"2\"><Item/></KeyBindings>"},
        {"malformed", "<?xml version=\"1.0\"?><MotiloomKeyBindings version=\"2\"><Item"},
    };
    for (const auto& c : cases) {
        moWriteFile(folder.file("bad.xml"), c.content);
        EXPECT_FALSE(table.loadXML(folder.path("bad.xml"))) << c.name;
        EXPECT_EQ(table.version, u"1.0.2") << c.name;
        ASSERT_EQ(table.items.size(), 1u) << c.name;
        EXPECT_EQ(table.items[0].Command, u"Undo") << c.name;
    }
    EXPECT_FALSE(table.loadXML(folder.path("missing.xml")));
    // A failed write leaves nothing half-written.
    EXPECT_FALSE(table.saveXML(folder.path("no/such/folder/kb.xml")));
}

// A pipe, a folder, a device or a socket named as the bindings is refused
// at once, as a missing file; the table keeps what it held.
TEST(MoKeyBindings, WhatIsNoRegularFileIsRefusedAtOnce) {
    MoTestFolder folder;
    const MoHostileFiles files(folder.folder(), ".xml",
                               "<?xml version=\"1.0\"?><MotiloomKeyBindings version=\"2\"><Item Command=\"Redo\"/>"
                               "</MotiloomKeyBindings>");
    for (const MoHostileEntry& entry : files.entries()) {
        MoKeyBindings table = parse(folder, "<Item Command=\"Undo\"/>");
        bool read = false;
        EXPECT_TRUE(files.returnsWithoutWaiting([&] { read = table.loadXML(UnicodeString(entry.path)); }))
            << entry.what << " held the reader";
        EXPECT_EQ(read, entry.refusal == 0) << entry.what;
        EXPECT_EQ(table.version, entry.refusal == 0 ? u"2" : u"1.0.2") << entry.what;
    }
}

TEST(MoKeyBindings, MergeKeepsTheUsersAcceleratorsAndAddsTheirGroups) {
    MoKeyBindings defaults;
    defaults.version = u"2";
    defaults.items = {item(u"Undo", u"Cmd+Z"), item(u"Redo", u"Cmd+Y"), item(u"", u"", u"Edit"),
                      item(u"Copy", u"Cmd+C"), item(u"Undo", u"F1")};
    defaults.items[1].Comment = u"kept";
    MoKeyBindingsItem note;
    note.isComment = true;
    note.Comment = u"n";
    defaults.items.insert(defaults.items.begin() + 1, note);

    MoKeyBindings user;
    user.version = u"1";
    user.items = {item(u"Redo", u"Shift+Cmd+Z"), note, item(u"Mine", u"F9"), item(u"", u"", u"Edit"),
                  item(u"Undo", u""), item(u"", u"", u"Extra"), item(u"Play", u"Space")};
    user.items[0].Comment = u"dropped";

    ASSERT_TRUE(defaults.Merge(user));
    EXPECT_EQ(describe(defaults),
              (std::vector<UnicodeString>{u"|Undo=Cmd+Z", u"#n", u"|Redo=Shift+Cmd+Z", u"|Mine=F9", u"Edit|=",
                                          u"|Copy=Cmd+C", u"|Undo=", u"Extra|=", u"|Play=Space"}));
    EXPECT_EQ(defaults.items[2].Comment, u"kept");
    EXPECT_EQ(defaults.version, u"2");

    // Identical tables merge to themselves.
    MoKeyBindings copy = defaults;
    ASSERT_TRUE(copy.Merge(defaults));
    EXPECT_EQ(describe(copy), describe(defaults));

    // An entry without separator or command matches the group's entries
    // without a command, comments included, and adds nothing.
    MoKeyBindings blank;
    blank.items = {item(u"", u"X")};
    ASSERT_TRUE(copy.Merge(blank));
    EXPECT_EQ(copy.items.size(), defaults.items.size());
    EXPECT_EQ(copy.items[1].Accel, u"X");
    EXPECT_EQ(copy.items[0].Accel, u"Cmd+Z");
}
