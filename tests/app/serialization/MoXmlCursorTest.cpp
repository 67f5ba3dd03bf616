/*
 * Walks a parsed settings file through cursors, checks the log of a load that cannot open its
 * file, and runs a failing load under the progress dialog. The dialog test ties two threads
 * together: a gate in pugixml's allocation hook stops the load thread inside its parse, and the
 * dialog's view opens the gate from its message processing. If the parse ran on the test's own
 * thread, nothing would ever be held and the view would wait forever. The hook is shared by the
 * whole process, so the gate has to outlive the load.
 */
#include "app/progress/TLoadProgressDlg.h"
#include "app/serialization/MoXmlCursor.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlTreeMemory.h"
#include "tests/app/foundation/MoTestTexts.h"

#include "MoSerializationTestUtil.h"

#include <pugixml.hpp>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// The entries differ in what they lack: the first has no caption, the second has empty elements
// and no editorVersion, and the third has no id, a word for a number, and a number between blanks.
const char* const kPlayerSettings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<MotiloomPlayerSettings>\n"
    "\t<list>\n"
    "\t\t<entry><id>a</id><available>1</available><editorVersion>3</editorVersion></entry>\n"
    "\t\t<entry><id/><available/><caption><x/></caption></entry>\n"
    "\t\t<entry><available>yes</available><editorVersion> 12 </editorVersion></entry>\n"
    "\t</list>\n"
    "</MotiloomPlayerSettings>\n";

} // namespace

TEST(MoXmlCursor, WalksAndReadsWithFallbacks) {
    MoTestFolder folder;
    moWriteFile(folder.file("p.mo-playersettings"), kPlayerSettings);
    MoXmlCursorDocument reader{MoXmlRef<MoXmlDocumentIntf>(), UnicodeString()};
    ASSERT_TRUE(reader.load(folder.path("p.mo-playersettings")));
    MoXmlCursorNode list = reader.children().find(u"MotiloomPlayerSettings").children().find(u"list");
    ASSERT_TRUE(list.isValid());

    std::vector<std::tuple<UnicodeString, int, int, UnicodeString>> entries;
    // Stepping past the last sibling gives an invalid cursor, which ends the walk.
    for (MoXmlCursorNode e = list.children().first(); e.isValid(); e = e.next())
        entries.emplace_back(e.childText(u"id", u"-"), e.intChild(u"available", 7), e.intChild(u"editorVersion", 0),
                             e.childText(u"caption", u"none"));
    EXPECT_EQ(static_cast<int>(entries.size()), list.children().list->GetCount());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], std::make_tuple(UnicodeString(u"a"), 1, 3, UnicodeString(u"none")));
    // Present but empty is not missing: id gives "" and not "-", available gives 0 and not 7, and
    // a caption holding just an element gives "". The fallback serves editorVersion, which is
    // absent.
    EXPECT_EQ(entries[1], std::make_tuple(UnicodeString(), 0, 0, UnicodeString()));
    // A malformed number gives the fallback instead of ending the program.
    EXPECT_EQ(entries[2], std::make_tuple(UnicodeString(u"-"), 7, 12, UnicodeString(u"none")));
}

TEST(MoXmlCursor, FileThatCannotBeLoaded) {
    MoTestFolder folder;
    // Has to listen before the load, or the error line is missed.
    MoLogRecorder log;
    MoXmlCursorDocument reader{MoXmlRef<MoXmlDocumentIntf>(), UnicodeString()};
    EXPECT_FALSE(reader.load(folder.path("none.xml")));
    EXPECT_FALSE(reader.children().isValid());
    const auto lines = log.matching(MoLogLevel::error, u"Failed to load xml file:");
    ASSERT_EQ(lines.size(), 1u);
    // Pos counts from 1 and gives 0 for no match.
    EXPECT_NE(lines[0].Pos(u"errno:2, errmsg:No such file or directory"), 0);
}

namespace {

// Holds the parse on any thread but the test's at its first allocation of
// tree memory; the dialog's message processing waits until a parse is held
// there, then lets it go on (as a reader and a writer meet at a pipe).
class ParseGate {
public:
    ParseGate() {
        // In front of the tree memory, which installs itself once.
        MoUseXmlTreeMemory();
        allocate_ = pugi::get_memory_allocation_function();
        deallocate_ = pugi::get_memory_deallocation_function();
        // Set before the hook goes in, because allocate() dereferences it unchecked.
        gGate = this;
        pugi::set_memory_management_functions(&ParseGate::allocate, deallocate_);
    }
    ~ParseGate() {
        pugi::set_memory_management_functions(allocate_, deallocate_);
        gGate = nullptr;
    }
    ParseGate(const ParseGate&) = delete;
    ParseGate& operator=(const ParseGate&) = delete;

    // Blocks until a parse is held. Waiting on the flag rather than on the notification covers a
    // parse that was held before this call. The gate never closes again, so later allocations pass
    // straight through.
    void openOnceHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
        open_ = true;
        changed_.notify_all();
    }

private:
    // The test's thread passes unheld: it is the one that opens the gate, so holding it would be a
    // deadlock.
    static void* allocate(std::size_t size) {
        ParseGate& gate = *gGate;
        if (std::this_thread::get_id() != gate.testThread_) {
            std::unique_lock lock(gate.mutex_);
            gate.held_ = true;
            gate.changed_.notify_all();
            // Waiting releases the mutex, which lets openOnceHeld() see held_ and set open_.
            gate.changed_.wait(lock, [&gate] { return gate.open_; });
        }
        return gate.allocate_(size);
    }

    static inline ParseGate* gGate = nullptr;
    pugi::allocation_function allocate_ = nullptr;
    pugi::deallocation_function deallocate_ = nullptr;
    // Taken at construction, so the gate must be made on the thread that will run the dialog.
    const std::thread::id testThread_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool open_ = false;
};

// Opens the gate the first time the dialog processes its messages, noting
// the prefix it shows then.
class GateOpeningView : public MoProgressDialogView {
public:
    explicit GateOpeningView(ParseGate& gate) : gate_(gate) {}
    void show(const UnicodeString&, bool) override {}
    void hide() override {}
    void setMessagePrefix(const UnicodeString& text) override { prefixes.push_back(text); }
    void processMessages() override {
        if (opened_) return;
        opened_ = true;
        // Read before the gate opens, while a parse on the load thread cannot yet have got past
        // its first allocation.
        prefixWhileParsing = TLoadProgressDlg::MessagePrefix();
        gate_.openOnceHeld();
    }
    std::vector<UnicodeString> prefixes;
    UnicodeString prefixWhileParsing;

private:
    ParseGate& gate_;
    bool opened_ = false;
};

// Execute hands its function a single integer, so the inputs and the result travel through a
// pointer to this struct.
struct LoadUnderDialog {
    MoXmlInputArchive* archive;
    UnicodeString path;
    bool result;
};

} // namespace

TEST(MoXmlCursor, ParseRunsOnTheLoadThreadUnderTheProgressDialog) {
    MoTestTexts texts;
    MoTestFolder folder;
    moWriteFile(folder.file("broken.xml"), "<R><unclosed></R>");
    ParseGate gate;
    GateOpeningView view(gate);
    MoProgressDialogView* previous = TLoadProgressDlg::SetView(&view);
    MoXmlInputArchive archive;
    // The result starts as true, so a false afterwards was written by the load itself.
    LoadUnderDialog job{&archive, folder.path("broken.xml"), true};
    ASSERT_TRUE(TLoadProgressDlg::Execute(
        [](std::intptr_t argument) {
            auto* j = reinterpret_cast<LoadUnderDialog*>(argument);
            j->result = j->archive->loadDocument(j->path);
        },
        reinterpret_cast<std::intptr_t>(&job), true, UnicodeString(), true));
    TLoadProgressDlg::SetView(previous);
    // The parse fails, but only after the dialog was pumped while the load
    // thread was held in it; the archive keeps the document of the failed
    // parse.
    EXPECT_FALSE(job.result);
    EXPECT_EQ(view.prefixWhileParsing, UnicodeString(u"Parsing"));
    EXPECT_EQ(view.prefixes, std::vector<UnicodeString>{u"Parsing"});
    EXPECT_TRUE(archive.document());
    EXPECT_FALSE(TLoadProgressDlg::IsActive());
}
