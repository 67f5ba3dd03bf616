// Every document writer asks the version to save which file-format version
// to write, and writes "edition" only for v6_2 and newer.
#include "app/effects/MoEffectFile.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEditorVersion.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace {

// Writes for v6_5 again however the test ends.
struct NewestAfterwards {
    // The version to save is global state, and an ASSERT that fails returns from the middle of the
    // test. The destructor still runs then, so later tests in the same process do not go on
    // writing for v5_8 or v6_2.
    ~NewestAfterwards() { MoSetEditorVersionToSave(MoEditorVersionId::v6_5); }
};

TEST(MoEditorVersionWriting, EachDocumentKindWritesTheVersionOfItsRow) {
    const NewestAfterwards restore;
    MoTestFolder folder;
    MoProject project(folder.path("p.mopj"));
    MoAnimePack pack;
    MoCellMap cellMap;
    MoEffectFile effect;
    // One row per document kind: its file name, its writer and the version expected for each
    // editor version. The cell map and the effect have the same number for v6_2 and v6_5, while
    // the project and the pack differ.
    const struct {
        const char* file;
        // Wraps writers that differ in name and parameters; the lambdas refer to the documents
        // above, which outlive the table.
        std::function<bool(const UnicodeString&)> write;
        const char* v5_8;
        const char* v6_2;
        const char* v6_5;
    } documents[] = {
        {"p.mopj", [&](const UnicodeString& path) { return project.saveToFileIndependently(path, nullptr); },
         "1.02.02", "2.00.01", "2.00.02"},
        {"a.moae", [&](const UnicodeString& path) { return pack.saveToFileIndependently(path); }, "1.02.02",
         "2.00.03", "2.00.04"},
        {"c.moce", [&](const UnicodeString& path) { return cellMap.saveToFileIndependently(path); }, "1.00.02",
         "2.00.00", "2.00.00"},
        {"e.moee", [&](const UnicodeString& path) { return effect.saveToFile(path); }, "1.01.00", "2.00.00", "2.00.00"},
    };
    // Captures the root element's attributes up to the first ">", without the space after the
    // element's name.
    const std::regex root("<Motiloom\\w+ ([^>]*)>");
    for (const MoEditorVersionId id : {MoEditorVersionId::v5_8, MoEditorVersionId::v6_2, MoEditorVersionId::v6_5}) {
        MoSetEditorVersionToSave(id);
        for (const auto& d : documents) {
            SCOPED_TRACE(std::string(d.file) + " for " + std::to_string(static_cast<int>(id)));
            ASSERT_TRUE(d.write(folder.path(d.file)));
            std::smatch found;
            // Kept in a named string because the match holds iterators into it. The same file is
            // overwritten in the next round, so it is read back at once.
            const std::string text = moReadFile(folder.file(d.file));
            ASSERT_TRUE(std::regex_search(text, found, root));
            const std::string attributes = found[1];
            const char* version = id == MoEditorVersionId::v5_8 ? d.v5_8 : id == MoEditorVersionId::v6_2 ? d.v6_2 : d.v6_5;
            // The search includes a leading space so that only a whole attribute name matches; one
            // is put in front of the captured text because its first attribute has none.
            EXPECT_NE((" " + attributes).find(std::string(" version=\"") + version + "\""), std::string::npos) << attributes;
            EXPECT_EQ(attributes.find("edition=") != std::string::npos, id != MoEditorVersionId::v5_8) << attributes;
            EXPECT_NE(attributes.find("editorVersion="), std::string::npos) << attributes;
        }
    }
}

} // namespace
