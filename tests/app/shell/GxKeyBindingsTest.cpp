// Key texts and the loading of the key bindings from a default and a user
// copy of their own.
#include "app/foundation/MoRecordingShellHost.h"
#include "app/shell/GxImpl.h"
#include "tests/app/shell/GxShellTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Modifiers are bits: 0x1000 Command, 0x2000 Shift, 0x4000 Control and 0x8000 Alt. All four with
// Left, 0x25, give 0xF025. A repeated modifier changes nothing, but key codes are summed, so A+B
// is 0x41 + 0x42 = 0x83.
TEST(GxKeyTexts, KeyTextsGiveCodesAndTheTextsLinuxUsersRead) {
    struct Case {
        const char* what;
        const char16_t* text;
        std::uint16_t code;
        const char16_t* shown;
    } cases[] = {
        {"Def is the Command role", u"Def+Z", 0x105A, u"Ctrl+Z"},
        {"Cmd likewise", u"Cmd+Z", 0x105A, u"Ctrl+Z"},
        {"both set one bit", u"Cmd+Def+Z", 0x105A, u"Ctrl+Ctrl+Z"},
        {"Plus is the keypad plus", u"Shift+Plus", 0x206B, u"Shift++"},
        {"Ctrl is the Control role (Meta here); a lower-case letter adds its character", u"Ctrl+a", 0x4061,
         u"Meta+a"},
        {"a modifier without a key", u"Ctrl++", 0x4000, u"Meta++"},
        {"two keys add up", u"A+B", 0x83, u"A+B"},
        {"every modifier", u"Def+Shift+Alt+Ctrl+Left", 0xF025, u"Ctrl+Shift+Alt+Meta+Left"},
        {"Del is the backspace key", u"Del", 0x08, u"Del"},
        {"the table's function keys", u"F10", 0x79, u"F10"},
        {"named keys through the text-to-shortcut conversion", u"Esc", 0x1B, u"Esc"},
        {"F12", u"Def+F12", 0x107B, u"Ctrl+F12"},
        {"Return", u"Shift+Return", 0x200D, u"Shift+Return"},
        {"Home", u"Home", 0x24, u"Home"},
        {"page down", u"PgDn", 0x22, u"PgDn"},
        {"Num Plus", u"Num Plus", 0x6B, u"Num +"},
        {"punctuation of the table", u"Def+,", 0x10BC, u"Ctrl+,"},
        {"a made-up word", u"Banana", 0, u"Banana"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GxImpl::ParseKeyText(c.text), c.code) << c.what;
        // The shown text is built from the written one, part by part, and not from the code. That
        // is why Cmd+Def+Z shows Ctrl twice and an unknown word comes back as it was.
        EXPECT_EQ(GxImpl::ShortCutDisplayText(c.text), c.shown) << c.what;
    }
    EXPECT_TRUE(isDigitKey(0x35));
    EXPECT_TRUE(isDigitKey(0x65));
    // A modifier bit takes a digit out of the digit keys, and 0x2F lies just below the code of the
    // digit 0.
    EXPECT_FALSE(isDigitKey(0x1035));
    EXPECT_FALSE(isDigitKey(0x2F));
    // The text is decimal: 0x1044 is 4096 + 68 = 4164. The binding lists below use the same
    // notation.
    EXPECT_EQ(toString(0x1044), u"4164");
}

// Works without the started shell of the other tests. Each test writes its own default and user
// file, loads them into the singleton, and reads back the bindings, the user file and the messages
// shown.
class GxKeyBindingsTest : public ::testing::Test {
public:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the name, so leftovers are removed before the folder is made.
        folder = fs::path(testing::TempDir()) / ("gx-keys-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        userPath = UnicodeString((folder / "user" / "MoKeyBindings.xml").string());
        defaultPath = UnicodeString((folder / "MoKeyBindings.xml").string());
        fs::create_directories(folder / "user");
    }
    void TearDown() override {
        // The singleton outlives the fixture, so its bindings are dropped here before the next
        // test starts.
        GxGuiShell::ResetForTest();
        fs::remove_all(folder);
    }
    static void write(const UnicodeString& path, const std::string& content) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a load reads it. Binary mode keeps the bytes comparable with what read
        // returns.
        std::ofstream(path.ToUtf8(), std::ios::binary) << content;
    }
    static std::string read(const UnicodeString& path) {
        // A file that cannot be opened reads as an empty text, so a missing user copy fails a
        // comparison instead of stopping the test.
        std::ifstream in(path.ToUtf8(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string document(const std::string& version, const std::string& items) {
        return "<?xml version=\"1.0\"?>\n<MotiloomKeyBindings version=\"" + version + "\">\n" + items +
               "</MotiloomKeyBindings>\n";
    }
    void load() {
        // Some tests load several times; without the reset, the bindings of the previous load
        // could remain in the table.
        GxImpl::instance().reset();
        GxImpl::instance().LoadKeyBindings(userPath, defaultPath);
    }
    // "command@target=code" of every binding, in multimap order.
    static std::vector<std::string> bindings() {
        std::vector<std::string> all;
        // The order is by code first, and equal codes keep the order in which they were added.
        for (const auto& [code, item] : GxImpl::instance().keyBindings)
            all.push_back(item.command.ToUtf8() + "@" + item.target.ToUtf8() + "=" + std::to_string(code));
        return all;
    }

    fs::path folder;
    UnicodeString userPath, defaultPath;
    GxTestTexts texts;
    MoRecordingShellHost host;  // the messages' texts
    // Answers each message with OK and keeps it, so that a load runs through without a dialog and
    // the requests can be counted afterwards.
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
    GxLogRecorder log;
};

TEST_F(GxKeyBindingsTest, TheUserCopyIsMadeFromTheDefaultWhenMissing) {
    const std::string defaults = document("1", R"(<Item Command="Undo" Accel="Def+Z"/>)" "\n");
    write(defaultPath, defaults);
    load();
    EXPECT_EQ(read(userPath), defaults);
    // Def+Z is 0x105A, which is 4096 + 90 = 4186.
    EXPECT_EQ(bindings(), std::vector<std::string>{"Undo@=4186"});
    EXPECT_TRUE(presenter.requests().empty());
}

TEST_F(GxKeyBindingsTest, TheUserCopyIsMergedOnlyWhenTheDefaultVersionChanged) {
    // The default has a Redo that the user's copy lacks, so a merge at equal versions would show
    // up as an extra binding.
    write(defaultPath, document("1", R"(<Item Command="Undo" Accel="Def+Z"/><Item Command="Redo" Accel="Def+Y"/>)"));
    const std::string user = document("1", R"(<Item Command="Undo" Accel="Def+U"/>)");
    write(userPath, user);
    load();
    EXPECT_EQ(read(userPath), user) << "equal versions leave the user's copy alone";
    EXPECT_EQ(bindings(), std::vector<std::string>{"Undo@=4181"}) << "and it is what applies";

    // Only the version differs from the first default. The user's Def+U, 4096 + 85 = 4181, must
    // win over the default's Def+Z, while Redo comes in with Def+Y, 4185.
    write(defaultPath, document("2", R"(<Item Command="Undo" Accel="Def+Z"/><Item Command="Redo" Accel="Def+Y"/>)"));
    load();
    EXPECT_NE(read(userPath), user) << "a new default version merges and saves";
    EXPECT_NE(read(userPath).find("version=\"2\""), std::string::npos);
    EXPECT_EQ(bindings(), (std::vector<std::string>{"Undo@=4181", "Redo@=4185"}))
        << "the user's key is kept, the new command added";
}

TEST_F(GxKeyBindingsTest, OneBindingSurvivesPerKeyAndTargetAndPerCommandAndTarget) {
    // Require is compared number by number: 200 is below 1133 although it sorts after it as text,
    // an equal version passes, and 6.6 is too new. An item without a Command is dropped, but one
    // whose Command is empty stays, which gives "@=4171" for Cmd+K.
    write(defaultPath, document("1", R"(
        <Item Command="Duplicate" Accel="Cmd+D"/>
        <Item Command="Duplicate" Accel="Cmd+E"/>
        <Item Command="LayoutFirst" Accel="Cmd+D" Target="Layout"/>
        <Item Command="LayoutSecond" Accel="Cmd+D" Target="Layout"/>
        <Item Command="Newer" Accel="Cmd+N" Require="6.5.0.1134"/>
        <Item Command="Running" Accel="Cmd+R" Require="6.5.0.1133"/>
        <Item Command="OldBuild" Accel="Cmd+B" Require="6.5.0.200"/>
        <Item Command="NextMinor" Accel="Cmd+M" Require="6.6"/>
        <Item Command="Hidden" Accel="Cmd+H" MacHide="true"/>
        <Item Command="Unknown" Accel="Banana"/>
        <Item Command="NoKey"/>
        <Item Accel="Cmd+J"/>
        <Item Command="" Accel="Cmd+K"/>
        <Other Command="NotAnItem" Accel="Cmd+O"/>
    )"));
    // Both copies are the same, so no merge takes part and the result shows the loading rules
    // alone.
    write(userPath, read(defaultPath));
    load();
    // By code; Cmd+E outlives Cmd+D for one command; the later of two
    // bindings of one key and target; Require against 6.5.0.1133.
    EXPECT_EQ(bindings(), (std::vector<std::string>{"OldBuild@=4162", "LayoutSecond@Layout=4164", "Duplicate@=4165",
                                                    "@=4171", "Running@=4178"}));
    EXPECT_TRUE(log.contains(u"Key Binding: Ignored an unknown shortcut: Banana for command: Unknown"));
}

TEST_F(GxKeyBindingsTest, ABrokenUserCopyIsReportedAndLeftAsItWas) {
    write(defaultPath, document("1", R"(<Item Command="Undo" Accel="Def+Z"/>)"));
    // Three ways to be broken: XML that ends too early, a proper document without any items, and a
    // root element of another name.
    for (const std::string& broken : {std::string("<MotiloomKeyBindings version=\"1\"><Item"),
                                      document("1", ""), std::string("<Other version=\"1\"><Item/></Other>")}) {
        write(userPath, broken);
        load();
        EXPECT_EQ(read(userPath), broken);
        EXPECT_EQ(bindings(), std::vector<std::string>{"Undo@=4186"}) << "the defaults apply";
        ASSERT_FALSE(presenter.requests().empty());
        EXPECT_EQ(presenter.requests().back().type, MoMsgDlgType::Error);
        // Pos counts from 1 and gives 0 when the text does not occur.
        EXPECT_NE(presenter.requests().back().text.Pos(userPath), 0) << "the message names the file";
    }
    // Requests pile up over the three loads, so this also shows that each load reported once.
    EXPECT_EQ(presenter.requests().size(), 3u);
}

// A pipe, a folder, a device or a socket in the place of the user's copy
// is refused at once and reported naming it, as a broken copy is; the
// defaults apply.
TEST_F(GxKeyBindingsTest, AUserCopyThatIsNoRegularFileIsRefusedAtOnceAndReported) {
    write(defaultPath, document("1", R"(<Item Command="Undo" Accel="Def+Z"/>)"));
    // The document handed over binds Undo to Def+U, 4181. Finding 4186 below therefore shows that
    // the defaults were used.
    const MoHostileFiles files(folder / "user", ".xml", document("1", R"(<Item Command="Undo" Accel="Def+U"/>)"));
    std::size_t refused = 0;
    for (const MoHostileEntry& entry : files.entries()) {
        if (!entry.refused()) continue;
        ++refused;
        // The member itself is changed, because load reads it and the message check below compares
        // with it.
        userPath = UnicodeString(entry.path);
        // Opening a pipe that nobody writes to normally blocks, which would hang the program's
        // start; hence the check that the load returns.
        EXPECT_TRUE(files.returnsWithoutWaiting([&] { load(); })) << entry.what << " held the start";
        EXPECT_EQ(bindings(), std::vector<std::string>{"Undo@=4186"}) << entry.what;
        ASSERT_FALSE(presenter.requests().empty()) << entry.what;
        EXPECT_EQ(presenter.requests().back().type, MoMsgDlgType::Error) << entry.what;
        EXPECT_NE(presenter.requests().back().text.Pos(userPath), 0) << entry.what << ": the message names the file";
    }
    EXPECT_EQ(presenter.requests().size(), refused);
}

TEST_F(GxKeyBindingsTest, ABrokenDefaultCopyLeavesNoBindings) {
    write(defaultPath, "<MotiloomKeyBindings version=\"1\">");
    // The user's copy is valid here, yet it does not apply on its own: with no readable default
    // the table stays empty and one message is shown.
    write(userPath, document("1", R"(<Item Command="Undo" Accel="Def+Z"/>)"));
    load();
    EXPECT_TRUE(bindings().empty());
    ASSERT_EQ(presenter.requests().size(), 1u);
    EXPECT_NE(presenter.requests()[0].text.Pos(u"The default key bindings could not be read"), 0);
}

}  // namespace
