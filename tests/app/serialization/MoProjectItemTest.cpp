/*
 * Exercises a project item on its own: its modified flag, its copies, its tags and its stored
 * form. The flag is changed directly, by an undo command and by marking the undo buffer as saved.
 * Tag changes go through commands that are performed and reverted in turn, each revert having to
 * bring back the tags from before. The last test writes items to an XML file and reads them back.
 */
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "app/serialization/MoProjectItem.h"

#include "MoSerializationTestUtil.h"

#include <memory>

namespace {

// Records each call of the hook together with the flag as it stands at that moment, which shows
// whether the hook runs before or after the change.
class WatchedItem : public MoProjectItem {
public:
    void onDirtyChanged(bool newModified) override { seen.push_back({modified, newModified}); }
    std::vector<std::pair<bool, bool>> seen;   // (flag during the call, new flag)
};

// Shared by the whole file, so a test sets it to zero before it counts.
int gUpdates = 0;
void countUpdate(MoProjectItem*) { ++gUpdates; }

MoTagSet tagsOf(std::initializer_list<const char16_t*> names) {
    MoTagSet set;
    for (const char16_t* n : names) set.insert(n);
    return set;
}

// Performs and reverts a command, checking the tags after each step.
void expectSteps(MoProjectItem& item, MoUndoCommand* command, const MoTagSet& performed, const MoTagSet& reverted) {
    // Takes ownership before the first check, so the command is freed on every way out. The item
    // must outlive the call, as the command works on it.
    std::unique_ptr<MoUndoCommand> owned(command);
    ASSERT_TRUE(owned);
    owned->perform();
    EXPECT_EQ(item.tags, performed);
    owned->revert();
    EXPECT_EQ(item.tags, reverted);
}

} // namespace

TEST(MoProjectItem, ModifiedStateAndCopies) {
    WatchedItem item;
    // A new item counts as modified until setDirty(false) is called.
    EXPECT_TRUE(item.modified);
    EXPECT_EQ(item.classId, MoClassId::object);
    item.name = u"walk";
    item.tags = tagsOf({u"a"});
    item.setDirty(false);
    ASSERT_EQ(item.seen.size(), 1u);
    EXPECT_EQ(item.seen[0], std::make_pair(true, false));   // the hook sees the old flag
    EXPECT_FALSE(item.modified);

    item.undoBuf = new MoUndoBuffer(&item, 0);
    // The copy takes over name and tags but neither the clean flag nor the undo buffer: the source
    // is unmodified here, the copy is modified and has no history.
    MoProjectItem copy(item);
    EXPECT_EQ(copy.name, UnicodeString(u"walk"));
    EXPECT_EQ(copy.tags, item.tags);
    EXPECT_TRUE(copy.modified);
    EXPECT_EQ(copy.undoBuffer(), nullptr);

    std::weak_ptr<MoProjectItem> weak;
    {
        MoProjectItem scoped;
        // The weak pointer taken from self expires with the item, even for one on the stack, so a
        // holder can tell that the item is gone.
        weak = scoped.self;
        EXPECT_FALSE(weak.expired());
    }
    EXPECT_TRUE(weak.expired());
}

TEST(MoProjectItem, UndoCommandsOfTheModifiedFlag) {
    MoProjectItem item;
    item.setDirty(false);
    item.undoBuf = new MoUndoBuffer(&item, 0);
    // The flag is false before this push and true after it, so the command has been performed
    // along the way.
    item.pushUndo(std::unique_ptr<MoUndoCommand>(MoProjectItem::createSetDirtyUndo(&item)), true);
    EXPECT_TRUE(item.modified);
    item.undoBuffer()->markSaved();
    EXPECT_FALSE(item.modified);
    // Reverted past the save, the item no longer holds what its file holds;
    // performed again, it is back at the saved state.
    MoUndoCommand* mark = item.undoBuffer()->undoStack().back().get();
    mark->revert();
    EXPECT_TRUE(item.modified);
    mark->perform();
    EXPECT_FALSE(item.modified);

    // Without a buffer the mark taken when the command was built comes back.
    MoProjectItem loose;
    loose.setDirty(false);
    // Built while the flag is false, so false is what the revert has to restore.
    const std::unique_ptr<MoUndoCommand> looseMark(MoProjectItem::createSetDirtyUndo(&loose));
    looseMark->perform();
    EXPECT_TRUE(loose.modified);
    looseMark->revert();
    EXPECT_FALSE(loose.modified);

    MoProjectItem bare;
    bare.pushUndo(std::unique_ptr<MoUndoCommand>(MoProjectItem::createSetDirtyUndo(&bare)), true);   // reported, not pushed
    EXPECT_EQ(bare.undoBuffer(), nullptr);
}

TEST(MoProjectItem, TagCommands) {
    MoProjectItem item;
    item.tags = tagsOf({u"a", u"b"});
    const MoTagSet ab = tagsOf({u"a", u"b"});
    const MoTagSet c = tagsOf({u"c"}), a = tagsOf({u"a"});
    // The first set is added and the second removed: {a, b} plus c without a gives {b, c}.
    expectSteps(item, MoProjectItem::createChangeTagsUndo(&item, nullptr, &c, &a), tagsOf({u"b", u"c"}), ab);
    // A tag in both sets stays on the item. This command and the next change nothing, yet they are
    // still created.
    expectSteps(item, MoProjectItem::createChangeTagsUndo(&item, nullptr, &a, &a), ab, ab);
    expectSteps(item, MoProjectItem::createChangeTagsUndo(&item, nullptr, nullptr, nullptr), ab, ab);

    // Adding "a", which the item already has, changes nothing, and this variant then returns null
    // instead of an empty command, so callers must check the result.
    EXPECT_EQ(MoProjectItem::createChangeTagsUndoEx(&item, nullptr, &a, nullptr, nullptr), nullptr);
    const std::map<UnicodeString, UnicodeString> renames{{u"b", u"x"}};
    expectSteps(item, MoProjectItem::createChangeTagsUndoEx(&item, nullptr, nullptr, nullptr, &renames),
                tagsOf({u"a", u"x"}), ab);
    expectSteps(item, MoProjectItem::createChangeTagsUndoEx(&item, nullptr, nullptr, &a, nullptr), tagsOf({u"b"}), ab);

    gUpdates = 0;
    expectSteps(item, MoProjectItem::createClearTags(&item, countUpdate), MoTagSet(), ab);
    // The callback runs once for perform and once for revert.
    EXPECT_EQ(gUpdates, 2);
    MoProjectItem untagged;
    EXPECT_EQ(MoProjectItem::createClearTags(&untagged, countUpdate), nullptr);
}

TEST(MoProjectItem, TagsAreWrittenOnlyWhenPresent) {
    MoTestFolder folder;
    MoProjectItem item;
    item.name = u"walk";
    {
        MoXmlOutputArchive ar(folder.path("i.xml"));
        ar.createRootElement(u"R", u"", u"1", u"");
        ar.save(makeXmlNameValue(u"item", item));
        item.tags = tagsOf({u"t"});
        ar.save(makeXmlNameValue(u"tagged", item));
        ASSERT_TRUE(ar.saveDocument());
    }
    const std::string text = moReadFile(folder.file("i.xml"));
    // The closing tag right after the name shows that an item without tags gets no tags element at
    // all. The text includes the tabs, so it also depends on the depth at which the item is
    // written.
    EXPECT_NE(text.find("<item>\n\t\t<name>walk</name>\n\t</item>"), std::string::npos) << text;
    EXPECT_NE(text.find("<tags>\n\t\t\t<value>t</value>\n\t\t</tags>"), std::string::npos) << text;

    MoLogRecorder log;
    MoXmlInputArchive in;
    ASSERT_TRUE(in.loadDocument(folder.path("i.xml")));
    ASSERT_TRUE(in.readRootElement(nullptr, nullptr, nullptr, nullptr));
    MoProjectItem read, tagged;
    EXPECT_TRUE(in & makeXmlNameValue(u"item", read));
    EXPECT_TRUE(in & makeXmlNameValue(u"tagged", tagged));
    EXPECT_EQ(read.name, UnicodeString(u"walk"));
    EXPECT_TRUE(read.tags.empty());
    EXPECT_EQ(tagged.tags, tagsOf({u"t"}));
    // Missing tags are normal and must not be logged as a missing value. The archive's switch for
    // such reports still has to be on afterwards, so that later reads do report.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(in.logMissingValues);
}
