#include "app/progress/TLoadProgressDlg.h"
#include "app/serialization/MoXmlCursor.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "tests/app/foundation/MoTestTexts.h"

#include "MoSerializationTestUtil.h"

#include <csignal>
#include <sys/stat.h>

namespace {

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
    for (MoXmlCursorNode e = list.children().first(); e.isValid(); e = e.next())
        entries.emplace_back(e.childText(u"id", u"-"), e.intChild(u"available", 7), e.intChild(u"editorVersion", 0),
                             e.childText(u"caption", u"none"));
    EXPECT_EQ(static_cast<int>(entries.size()), list.children().list->GetCount());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], std::make_tuple(UnicodeString(u"a"), 1, 3, UnicodeString(u"none")));
    EXPECT_EQ(entries[1], std::make_tuple(UnicodeString(), 0, 0, UnicodeString()));
    // A malformed number gives the fallback instead of ending the program.
    EXPECT_EQ(entries[2], std::make_tuple(UnicodeString(u"-"), 7, 12, UnicodeString(u"none")));
}

TEST(MoXmlCursor, FileThatCannotBeLoaded) {
    MoTestFolder folder;
    MoLogRecorder log;
    MoXmlCursorDocument reader{MoXmlRef<MoXmlDocumentIntf>(), UnicodeString()};
    EXPECT_FALSE(reader.load(folder.path("none.xml")));
    EXPECT_FALSE(reader.children().isValid());
    const auto lines = log.matching(MoLogLevel::error, u"Failed to load xml file:");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].Pos(u"errno:2, errmsg:No such file or directory"), 0);
}

namespace {

// Lets the parse on the load thread go on only from inside the dialog's
// message processing: the load thread waits for a writer of the fifo.
class FifoFeedingView : public MoProgressDialogView {
public:
    explicit FifoFeedingView(std::string fifo) : fifo_(std::move(fifo)) {}
    void show(const UnicodeString&, bool) override {}
    void hide() override {}
    void setMessagePrefix(const UnicodeString& text) override { prefixes.push_back(text); }
    void processMessages() override {
        if (fed_) return;
        fed_ = true;
        prefixWhileParsing = TLoadProgressDlg::MessagePrefix();
        // The reader may close the pipe before the text is written.
        auto previous = std::signal(SIGPIPE, SIG_IGN);
        moWriteFile(fifo_, "<R/>");
        std::signal(SIGPIPE, previous);
    }
    std::vector<UnicodeString> prefixes;
    UnicodeString prefixWhileParsing;

private:
    std::string fifo_;
    bool fed_ = false;
};

struct LoadUnderDialog {
    MoXmlInputArchive* archive;
    UnicodeString path;
    bool result;
};

} // namespace

TEST(MoXmlCursor, ParseRunsOnTheLoadThreadUnderTheProgressDialog) {
    MoTestTexts texts;
    MoTestFolder folder;
    const std::string fifo = folder.file("feed.xml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FifoFeedingView view(fifo);
    MoProgressDialogView* previous = TLoadProgressDlg::SetView(&view);
    MoXmlInputArchive archive;
    LoadUnderDialog job{&archive, UnicodeString(fifo), true};
    ASSERT_TRUE(TLoadProgressDlg::Execute(
        [](std::intptr_t argument) {
            auto* j = reinterpret_cast<LoadUnderDialog*>(argument);
            j->result = j->archive->loadDocument(j->path);
        },
        reinterpret_cast<std::intptr_t>(&job), true, UnicodeString(), true));
    TLoadProgressDlg::SetView(previous);
    // The pipe cannot be measured, so the parse fails, but only after the
    // dialog was pumped while the thread waited; the archive keeps the
    // document of the failed parse.
    EXPECT_FALSE(job.result);
    EXPECT_EQ(view.prefixWhileParsing, UnicodeString(u"Parsing"));
    EXPECT_EQ(view.prefixes, std::vector<UnicodeString>{u"Parsing"});
    EXPECT_TRUE(archive.document());
    EXPECT_FALSE(TLoadProgressDlg::IsActive());
}
