/*
 * Runs project-wide checks on small packs built in memory and reads the outcome from a log
 * recorder, the returned bool and the project's deprecation flag. The fixture adds packs to one
 * project and parts to a pack's model. Each test then calls a check and compares the recorded
 * warning lines, whose order matters because they are read by index. The last test also covers a
 * correction that renames parts, so it watches the undo history and the modified marks as well.
 */
#include "app/globalundo/MoExecuteCommand.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoUndoRecording.h"

#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/model/MoModelXmlTestUtil.h"
#include "tests/app/model/MoRecordTestUtil.h"

#include <memory>

namespace {

// Puts an entry into the undo history without touching the model, so later changes to names or
// marks can't come from the command itself.
class NoOpCommand : public MoUndoCommand {
    void onPerform() override {}
    void onRevert() override {}
};

class MoProjectWarningsTest : public ::testing::Test {
protected:
    MoAnimePack* addPack(const UnicodeString& name) {
        auto* pack = new MoAnimePack;
        pack->name = name;
        pack->path = name + u".moae";
        project.addAnimePack(pack);
        return pack;
    }
    static MoPart* addPart(MoAnimePack* pack, const UnicodeString& name) {
        auto* part = new MoPart;
        part->name = name;
        part->type = MoPartType::normal;
        pack->model->addPart(nullptr, part, MoTreeInsertPosition::LastChild);
        return part;
    }
    // Keeps the order in which the lines were logged and leaves out other levels. The result is a
    // fresh copy each time, so a call after log.lines.clear() sees only newer warnings.
    std::vector<UnicodeString> warnings() const {
        std::vector<UnicodeString> out;
        for (const auto& [level, line] : log.lines)
            if (level == MoLogLevel::warning) out.push_back(line);
        return out;
    }
    // Skips the root, so index 0 is the first part the test added.
    static std::vector<UnicodeString> names(MoAnimePack* pack) {
        std::vector<UnicodeString> out;
        for (MoPart* part : pack->model->getPartList())
            if (!part->isRoot()) out.push_back(part->name);
        return out;
    }

    // Members are destroyed in reverse order, so the texts and the recorder outlive the project
    // that uses them.
    MoTestTexts texts;
    MoLogRecorder log;
    MoProject project;
};

TEST_F(MoProjectWarningsTest, EmptyProjectPassesEveryCheck) {
    EXPECT_TRUE(project.deprecationWarning());
    EXPECT_TRUE(project.objectNameWarning());
    EXPECT_TRUE(warnings().empty());
}

TEST_F(MoProjectWarningsTest, DeprecatedKeysAndInheritanceAreLoggedInOrder) {
    MoAnimePack* pack = addPack(u"hero");
    MoPart* arm = addPart(pack, u"arm");
    MoPart* leg = addPart(pack, u"leg");
    MoAnime* walk = pack->createAnime(u"walk", true, false);
    auto* partAnime = new MoPartAnime(walk, arm);
    walk->addPartAnime(arm, partAnime);
    // The flip key is added before the colour key but is reported second, so the order of the
    // warnings is not the order of insertion.
    partAnime->ensureKeyframe(MoAttributeKind::FLPH, 0);
    partAnime->ensureKeyframe(MoAttributeKind::VCOL, 0);
    EXPECT_FALSE(project.deprecationWarning());
    ASSERT_EQ(warnings().size(), 2u);
    EXPECT_GT(warnings()[0].Pos(u"walk : arm part uses deprecated functions: Color Blend"), 0);
    EXPECT_GT(warnings()[1].Pos(u"Horizontal Flip"), 0);
    // Deprecated keys make the check fail but leave this flag alone; the inheritance findings
    // further down are what set it.
    EXPECT_FALSE(project.settings_.deprecatedFeaturesFound);

    // A root rate off the default and a child inheriting by itself (even
    // with default rates) name the pack and set the flag.
    log.lines.clear();
    {
        MoUndoRecordingGuard direct;
        // The removed track is handed back to the caller, which has to delete it. With it gone, no
        // deprecated key is left to add warnings to the next check.
        delete walk->removePartAnime(arm, false);
    }
    pack->model->getRootPart()->inheritRates[static_cast<int>(MoAttributeKind::ALPH)] = 0.5f;
    leg->inheritType = MoInheritType::self;
    EXPECT_FALSE(project.deprecationWarning());
    ASSERT_EQ(warnings().size(), 2u);
    EXPECT_GT(warnings()[1].Pos(u"hero : leg part uses deprecated functions: Inheritance Settings"), 0);
    EXPECT_TRUE(project.settings_.deprecatedFeaturesFound);
}

TEST_F(MoProjectWarningsTest, RootInheritanceIsJudgedAsItsDocumentReads) {
    MoAnimePack* pack = addPack(u"hero");
    MoPart* root = pack->model->getRootPart();
    MoXmlScratch xml;
    const std::string written = xml.write(*root);
    const std::string rates = moElementText(written, "ineheritRates");
    // An empty text would make the "older document" row skip its replacement and test the
    // unchanged root instead.
    ASSERT_FALSE(rates.empty()) << written;
    const struct {
        const char* what;
        std::string from, to;
        bool deprecated;
    } rows[] = {
        {"saved by this version", "", "", false},
        // Older documents never stored the flag kinds: they read as 1.0,
        // so the root passes its flips and hiding down.
        {"older document", rates, "<ineheritRates />", true},
        {"root passing half its flip down", "<FLPH>0</FLPH>", "<FLPH>0.5</FLPH>", true},
        {"root not passing its alpha down", "<IFLH>", "<ALPH>0</ALPH><IFLH>", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string text = written;
        // Each row starts from a fresh copy of the written text, so replacements don't add up. If
        // the fragment is not found, replace throws on npos, and the row can't quietly run on
        // unchanged text.
        if (!row.from.empty()) text.replace(text.find(row.from), row.from.size(), row.to);
        ASSERT_TRUE(xml.read(text, *root));
        // Cleared for each row, since a flag left over from the row before could hide a missing
        // update.
        project.settings_.deprecatedFeaturesFound = false;
        EXPECT_EQ(project.deprecationWarning(), !row.deprecated);
        EXPECT_EQ(project.settings_.deprecatedFeaturesFound, row.deprecated);
    }
}

TEST_F(MoProjectWarningsTest, InvalidObjectNamesAreLoggedButKept) {
    MoAnimePack* pack = addPack(u"hero");
    addPart(pack, u" arm");
    addPart(pack, u"leg");
    EXPECT_FALSE(project.objectNameWarning());
    ASSERT_EQ(warnings().size(), 1u);
    // The two spaces are intended: one belongs to the separator and one is the leading space of
    // the part name.
    EXPECT_GT(warnings()[0].Pos(u"hero :  arm Some characters"), 0);
    EXPECT_EQ(names(pack), (std::vector<UnicodeString>{u" arm", u"leg"}));
}

TEST_F(MoProjectWarningsTest, ColonsInPartNamesBecomeUnderscoresWithoutUndo) {
    MoGlobalUndoBuffer global(10);
    MoAnimePack* pack = addPack(u"hero");
    MoAnimePack* clean = addPack(u"clean");
    addPart(clean, u"body");
    for (const char16_t* name : {u"arm_left", u"arm:left", u":left", u"a:b:c"}) addPart(pack, name);
    // Some history that the correction drops.
    MoUndoRecordingGuard recorded(true);
    // Gives the global buffer something to undo, so that its being empty after the correction
    // means something.
    MoExecuteCommand(pack, new NoOpCommand);
    ASSERT_TRUE(global.isUndoable());
    // Both packs start out as saved, so the modified marks checked below come from the correction.
    pack->undoBuffer()->markSaved();
    clean->undoBuffer()->markSaved();

    project.CorrectPartNameForInstance();

    const std::vector<UnicodeString> renamed = names(pack);
    ASSERT_EQ(renamed.size(), 4u);
    EXPECT_EQ(renamed[0], u"arm_left");
    // "arm:left" would turn into "arm_left", which the first part already holds. It therefore gets
    // a longer name with that beginning; the exact ending is left open here.
    EXPECT_NE(renamed[1], u"arm_left");
    EXPECT_EQ(renamed[1].SubString(1, 8), u"arm_left");
    EXPECT_EQ(renamed[2], u"_left");
    EXPECT_EQ(renamed[3], u"a_b_c");
    // One warning for each renamed part; "arm_left" has no colon and logs nothing.
    EXPECT_EQ(warnings().size(), 3u);
    EXPECT_GT(warnings()[2].Pos(u"a:b:c -> a_b_c"), 0);
    EXPECT_TRUE(pack->modified);
    EXPECT_FALSE(clean->modified);
    EXPECT_FALSE(global.isUndoable());
    // The guard switched recording on, and the correction must leave it on although its own
    // renames can't be undone.
    EXPECT_TRUE(MoIsUndoRecording());
}

} // namespace
