/*
 * Saves and loads a small document kind through MoDocumentBase and checks the flags, error codes
 * and messages that result. TestCellMap supplies the reading and writing and can be told to refuse
 * or throw, while the base class handles paths, flags and reporting around it. The presenter
 * records the messages and gives the queued answers, and files live in a test folder. Undo
 * recording is global state, so it is set before each test and checked after loads that fail.
 */
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellHost.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoDocumentBase.h"
#include "app/undo/MoUndoBuffer.h"
#include "tests/app/foundation/MoTestTexts.h"

#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <filesystem>
#include <stdexcept>

namespace {

// A document kind as the cell map writes itself.
class TestCellMap : public MoDocumentBase {
public:
    // The undo buffer also matters for loading: with one, a stored name that differs from the file
    // name is replaced; without one, the name is kept as read.
    explicit TestCellMap(bool withUndo) {
        if (withUndo) undoBuf = new MoUndoBuffer(this, 0);
    }
    UnicodeString fileExtension() const override { return u"moce"; }

    // The two failures take different routes: in a plain save, false ends without a message, while
    // an exception is reported as a failed save.
    bool writeDocument(MoXmlOutputArchive& ar) override {
        if (writeFails) return false;
        if (writeThrows) throw std::runtime_error("write");
        ar.createRootElement(u"MotiloomCellMap", u"", u"2.00.00", u"Professional");
        // The base part writes the shared fields such as name, tags and exportPath. They stand
        // directly under the root beside size, as the text built by cellMapText shows.
        ar & makeXmlNameValue(gMoEmptyString, static_cast<MoDocumentBase&>(*this));
        ar.save(makeXmlNameValue(u"size", size));
        return true;
    }
    bool readDocument(MoXmlInputArchive& ar) override {
        // The root is checked before anything else is read. The thrown message id is caught by
        // loadFromFile, which shows that message with the path as its argument.
        UnicodeString root, version;
        if (!ar.readRootElement(&root, nullptr, &version, nullptr) || root != u"MotiloomCellMap")
            throw static_cast<int>(MoMessageId::ErrorFileUnknownType);
        // A false result alone does not stop the load; it stops when the user also cancelled. With
        // a file of 2.01.00 against 2.00.00, Yes reads on and No returns here before size is
        // touched.
        bool cancelled = false;
        if (!checkFileVersion(MoVersionNumber(version, MoVersionNumber::ThreePart),
                              MoVersionNumber(u"2.00.00", MoVersionNumber::ThreePart), &cancelled) &&
            cancelled)
            return false;
        ar & makeXmlNameValue(gMoEmptyString, static_cast<MoDocumentBase&>(*this));
        ar.load(makeXmlNameValue(u"size", size));
        if (readThrows) throw std::runtime_error("read");
        // Copied during the read because reloading is already false again when reload() returns.
        loadWasReloading = reloading;
        return true;
    }

    int size = 0;
    // Switches for the failure paths. They stay set until a test clears them, so one object can
    // fail and then succeed.
    bool writeFails = false;
    bool writeThrows = false;
    bool readThrows = false;
    bool loadWasReloading = false;
};

class MoDocumentBaseTest : public ::testing::Test {
protected:
    // A test may leave recording off, as LoadThatThrowsRestoresUndoRecording does, so it is
    // switched on again here.
    void SetUp() override { MoEditOperations::setUndoRecording(true); }

    std::string cellMapText(const char* root, const char* version, const char* name) {
        // Size is 7, unlike the default 0, so a test can tell whether the read got as far as that
        // field.
        return std::string("<?xml version=\"1.0\"?>\n<") + root + " version=\"" + version + "\"><name>" + name +
               "</name><exportPath>out/x.png</exportPath><size>7</size></" + root + ">";
    }

    MoTestTexts texts;
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
    MoTestFolder folder;
};

} // namespace

TEST_F(MoDocumentBaseTest, SaveAndLoadRoundTrip) {
    TestCellMap map(true);
    map.path = folder.path("Hero.moce");
    map.name = u"Hero";
    map.tags = {u"t"};
    map.exportPath = u"out/hero.png";
    map.size = 12;
    ASSERT_TRUE(map.saveToFile());
    // A successful save clears modified; a failed one leaves it set, see SaveFailures.
    EXPECT_FALSE(map.modified);
    EXPECT_EQ(MoDocumentBase::errorCode, 0);

    // A second object, so the values compared below can only have come from the file.
    TestCellMap back(true);
    back.path = map.path;
    ASSERT_TRUE(back.loadFromFile());
    EXPECT_TRUE(back.loaded);
    EXPECT_FALSE(back.modified);
    EXPECT_EQ(back.name, UnicodeString(u"Hero"));
    EXPECT_EQ(back.tags, map.tags);
    EXPECT_EQ(back.exportPath, UnicodeString(u"out/hero.png"));
    EXPECT_EQ(back.size, 12);
    // The version is packed with two hex digits for each part: 2.00.00 gives 0x020000 and 2.01.00
    // gives 0x020100.
    EXPECT_EQ(back.versionAtLoad(), 0x020000);
    EXPECT_TRUE(presenter.requests().empty());
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
}

TEST_F(MoDocumentBaseTest, StoredNameIsReconciledWithTheFileName) {
    // The file is called Hero but stores the name Villain; the file name wins.
    moWriteFile(folder.file("Hero.moce"), cellMapText("MotiloomCellMap", "2.00.00", "Villain"));
    MoLogRecorder log;
    TestCellMap map(true);
    map.path = folder.path("Hero.moce");
    ASSERT_TRUE(map.loadFromFile());
    EXPECT_EQ(map.name, UnicodeString(u"Hero"));
    // The file on disk still holds the old name, so the document counts as modified straight after
    // loading.
    EXPECT_TRUE(map.modified);
    EXPECT_TRUE(map.modifiedOnLoad);
    const auto lines = log.matching(MoLogLevel::info, u"Name tag was reconciled");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], u"Name tag was reconciled with filename. file:" + map.path + u": name:Villain -> Hero");

    // A kind without undo buffer keeps the name it read.
    TestCellMap plain(false);
    plain.path = map.path;
    ASSERT_TRUE(plain.loadFromFile());
    EXPECT_EQ(plain.name, UnicodeString(u"Villain"));
    EXPECT_FALSE(plain.modified);
}

TEST_F(MoDocumentBaseTest, WrongRootElementIsReported) {
    moWriteFile(folder.file("Hero.moce"), cellMapText("MotiloomAnimePack", "2.00.00", "Hero"));
    TestCellMap map(true);
    map.path = folder.path("Hero.moce");
    EXPECT_FALSE(map.loadFromFile());
    EXPECT_FALSE(map.loaded);
    ASSERT_EQ(presenter.requests().size(), 1u);
    EXPECT_EQ(presenter.requests()[0].textId, UnicodeString(u"Message_ErrorFileUnknownType"));
    EXPECT_EQ(presenter.requests()[0].arguments, std::vector<UnicodeString>{map.path});
    // Recording has to be on again even when the read was left by a thrown message id.
    EXPECT_TRUE(MoEditOperations::isUndoRecording());

    moWriteFile(folder.file("Hero.moce"), "<Root>");
    EXPECT_FALSE(map.loadFromFile());   // parse failure: logged, no message
    EXPECT_EQ(presenter.requests().size(), 1u);
}

TEST_F(MoDocumentBaseTest, NewerFileVersionAsksWhetherToGoOn) {
    // Only the middle part is newer than the supported 2.00.00, which is enough to raise the
    // question.
    moWriteFile(folder.file("Hero.moce"), cellMapText("MotiloomCellMap", "2.01.00", "Hero"));
    MoLogRecorder log;
    TestCellMap map(true);
    map.path = folder.path("Hero.moce");
    presenter.queuePress(MoMsgDlgBtn::No);
    EXPECT_FALSE(map.loadFromFile());
    // Still the default: the refusal ended the read before size was loaded.
    EXPECT_EQ(map.size, 0);
    ASSERT_EQ(presenter.requests().size(), 1u);
    EXPECT_EQ(presenter.requests()[0].textId, UnicodeString(u"Message_QueryUnknownFileVersion"));
    EXPECT_EQ(presenter.requests()[0].type, MoMsgDlgType::Warning);
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Unknown file version. Some unknown information is possibly ignored.")
                  .size(), 1u);

    presenter.queuePress(MoMsgDlgBtn::Yes);
    EXPECT_TRUE(map.loadFromFile());
    EXPECT_EQ(map.size, 7);
    // The version kept is the one in the file, not the newest one the reader knows.
    EXPECT_EQ(map.versionAtLoad(), 0x020100);

    // Equal or older versions pass without a question.
    bool cancelled = false;
    EXPECT_TRUE(map.checkFileVersion(MoVersionNumber(u"2.00.00", MoVersionNumber::ThreePart),
                                     MoVersionNumber(u"2.00.00", MoVersionNumber::ThreePart), &cancelled));
    EXPECT_TRUE(map.checkFileVersion(MoVersionNumber(u"1.09.00", MoVersionNumber::ThreePart),
                                     MoVersionNumber(u"2.00.00", MoVersionNumber::ThreePart), &cancelled));
    // Still the two questions from the loads above; the equal and the older version added none.
    EXPECT_EQ(presenter.requests().size(), 2u);
    EXPECT_FALSE(cancelled);
}

TEST_F(MoDocumentBaseTest, LoadThatThrowsRestoresUndoRecording) {
    moWriteFile(folder.file("Hero.moce"), cellMapText("MotiloomCellMap", "2.00.00", "Hero"));
    TestCellMap map(true);
    map.path = folder.path("Hero.moce");
    map.readThrows = true;
    EXPECT_FALSE(map.loadFromFile());
    EXPECT_TRUE(MoEditOperations::isUndoRecording());
    // An exception that is not a message id gets the general load failure message.
    ASSERT_EQ(presenter.requests().size(), 1u);
    EXPECT_EQ(presenter.requests()[0].textId, UnicodeString(u"Message_ErrorFileLoadFailed"));

    // Second half: recording was off before the load and must stay off. The load puts back the
    // earlier state instead of simply switching recording on.
    MoEditOperations::setUndoRecording(false);
    map.readThrows = false;
    EXPECT_TRUE(map.loadFromFile());
    EXPECT_FALSE(MoEditOperations::isUndoRecording());
}

TEST_F(MoDocumentBaseTest, MissingFileIsNoError) {
    TestCellMap map(true);
    map.path = folder.path("none.moce");
    EXPECT_FALSE(map.loadFromFile());
    // An absent file has its own flag and shows no message, which sets it apart from a file that
    // cannot be read.
    EXPECT_TRUE(map.fileMissing);
    EXPECT_FALSE(map.loaded);
    EXPECT_FALSE(map.modified);
    EXPECT_TRUE(presenter.requests().empty());
}

// One document read again and again: every failed read flags it, a good one
// clears the flag; only an absent file counts as missing.
TEST_F(MoDocumentBaseTest, EveryFailedReadCarriesTheLoadFailedFlag) {
    // The truncated case below cuts this text in half, so its closing tags are lost and parsing
    // fails although the file exists.
    const std::string good = cellMapText("MotiloomCellMap", "2.00.00", "Hero");
    const struct {
        const char* what;
        std::string text;   // empty: no file
        bool readThrows;
        bool failed;
    } cases[] = {
        {"good", good, false, false},
        {"missing", "", false, true},
        {"good again", good, false, false},
        {"truncated", good.substr(0, good.size() / 2), false, true},
        {"reader throws", good, true, true},
        {"good after a failure", good, false, false},
    };
    // The same object runs through all cases in order, so a flag left over from one case would
    // show up in the next.
    TestCellMap map(true);
    map.path = folder.path("Hero.moce");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first, so that a case with empty text really has no file instead of the one from
        // the case before.
        std::filesystem::remove(folder.file("Hero.moce"));
        if (!c.text.empty()) moWriteFile(folder.file("Hero.moce"), c.text);
        map.readThrows = c.readThrows;
        EXPECT_EQ(map.loadFromFile(), !c.failed);
        EXPECT_EQ(map.loadFailed, c.failed);
        // A truncated file or a throwing reader sets loadFailed but not fileMissing; the missing
        // file sets both.
        EXPECT_EQ(map.fileMissing, c.text.empty());
        EXPECT_EQ(MoProject::isLoadFailed(&map), c.failed);
    }
}

// Each failed save says whether it showed its message: a caller reports
// the one that did not.
TEST_F(MoDocumentBaseTest, SaveFailures) {
    TestCellMap map(true);
    // The folder "none" was not created, so the file cannot be opened for writing.
    map.path = folder.path("none/Hero.moce");
    MoSaveResult saved = map.saveToFile();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.reported());
    EXPECT_EQ(MoDocumentBase::errorCode, -1);
    EXPECT_EQ(MoDocumentBase::errorMessage, UnicodeString(u"Unwritable path."));
    ASSERT_EQ(presenter.requests().size(), 1u);
    EXPECT_EQ(presenter.requests()[0].textId, UnicodeString(u"Message_ErrorFileSaveFailed"));
    EXPECT_EQ(presenter.requests()[0].arguments,
              (std::vector<UnicodeString>{map.path, u"-1", u"Unwritable path."}));
    EXPECT_TRUE(map.modified);

    // A kind that refuses to write: no message, no error code.
    map.path = folder.path("Hero.moce");
    map.writeFails = true;
    saved = map.saveToFile();
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.reported());
    // The save starts with a clean error state: the -1 of the save before is gone.
    EXPECT_EQ(MoDocumentBase::errorCode, 0);
    EXPECT_EQ(presenter.requests().size(), 1u);
    // A refused write must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.file("Hero.moce")));

    map.writeFails = false;
    map.writeThrows = true;
    saved = map.saveToFile();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.reported());
    ASSERT_EQ(presenter.requests().size(), 2u);
    // The text of the exception, "write", does not reach the message; "Unknown" stands in its
    // place.
    EXPECT_EQ(presenter.requests()[1].arguments, (std::vector<UnicodeString>{map.path, u"-1", u"Unknown"}));
}

TEST_F(MoDocumentBaseTest, PathArgumentsAndReload) {
    TestCellMap map(false);
    map.path = folder.path("Own.moce");
    // Has the sentinel's text but is a separate string. The default path is meant only when the
    // sentinel object itself is passed, not when the text matches.
    const UnicodeString lookalike(u"***INVALID***");
    EXPECT_TRUE(map.saveToFile(MoDocumentBase::defaultPathSentinel));
    EXPECT_TRUE(std::filesystem::exists(folder.file("Own.moce")));
    // Another text "***INVALID***" is a file name like any other.
    const auto cwd = std::filesystem::current_path();
    // The lookalike is a relative name and resolves against the working directory, so that is
    // moved into the test folder for this one save and put back before the checks.
    std::filesystem::current_path(folder.folder());
    EXPECT_TRUE(map.saveToFile(lookalike, MoDocumentBase::defaultIoOptions, true));
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::exists(folder.file("***INVALID***")));

    EXPECT_TRUE(map.reload(nullptr));
    // Seen from inside readDocument: reloading is set while the read runs and is cleared
    // afterwards, also when the file is gone.
    EXPECT_TRUE(map.loadWasReloading);
    EXPECT_FALSE(map.reloading);
    map.path = folder.path("gone.moce");
    EXPECT_FALSE(map.reload(nullptr));
    EXPECT_FALSE(map.reloading);

    MoProject project;
    // The project directory is set to show that an absolute path is not joined to it.
    project.projectDirectory = folder.path("");
    map.path = u"/abs/x.moce";
    EXPECT_EQ(map.absolutePath(), UnicodeString(u"/abs/x.moce"));
    EXPECT_EQ(map.filename(), UnicodeString(u"x.moce"));
    EXPECT_EQ(map.baseName(), UnicodeString(u"x"));
}

namespace {

// Stands in for the progress dialog and notes what it is told to show. It pumps no messages, so
// the save runs straight through.
class RecordingProgressView : public MoProgressDialogView {
public:
    void show(const UnicodeString& caption_, bool modal_) override { caption = caption_, modal = modal_; }
    void hide() override { hidden = true; }
    void setMessagePrefix(const UnicodeString& text) override { prefixes.push_back(text); }
    void processMessages() override {}
    UnicodeString caption;
    bool modal = false;
    bool hidden = false;
    std::vector<UnicodeString> prefixes;
};

} // namespace

TEST_F(MoDocumentBaseTest, SaveUnderTheProgressDialog) {
    RecordingProgressView view;
    // The view is a local object, so the previous one is put back at the end of the test;
    // otherwise the dialog would keep a pointer to a destroyed view.
    MoProgressDialogView* previous = TLoadProgressDlg::SetView(&view);
    TestCellMap map(true);
    map.path = folder.path("Hero.moce");
    map.size = 3;
    EXPECT_TRUE(map.saveToFile(MoDocumentBase::defaultPathSentinel, MoDocumentIoOptions(true), true));
    EXPECT_EQ(view.caption, UnicodeString(u"Saving..."));
    EXPECT_TRUE(view.modal);
    EXPECT_TRUE(view.hidden);
    EXPECT_FALSE(map.modified);
    EXPECT_FALSE(TLoadProgressDlg::IsActive());

    // Without a user interface there is no dialog; the save still happens.
    {
        // Restores the shell host when the block is left, by whatever way. The constructor step is
        // the member initializer, which removes the host and remembers it.
        struct NoShell {
            MoShellHost* previous = MoSetShellHost(nullptr);
            ~NoShell() { MoSetShellHost(previous); }
        } noShell;
        // Size 4 instead of the 3 saved before, and the dirty flag set by hand: the file content
        // and the cleared flag then prove that this second save took place.
        map.size = 4;
        map.setDirty(true);
        EXPECT_TRUE(map.saveToFile(MoDocumentBase::defaultPathSentinel, MoDocumentIoOptions(true), true));
        EXPECT_FALSE(map.modified);
        EXPECT_NE(moReadFile(folder.file("Hero.moce")).find("<size>4</size>"), std::string::npos);
        EXPECT_TRUE(presenter.requests().empty());
    }

    // With progress, a refusing kind reaches the error message.
    map.writeFails = true;
    EXPECT_FALSE(map.saveToFile(MoDocumentBase::defaultPathSentinel, MoDocumentIoOptions(true), true));
    ASSERT_EQ(presenter.requests().size(), 1u);
    // The refusal sets no error code, so the message carries 0. The same refusal without progress
    // shows no message at all, see SaveFailures.
    EXPECT_EQ(presenter.requests()[0].arguments, (std::vector<UnicodeString>{map.path, u"0", u""}));
    TLoadProgressDlg::SetView(previous);
}
