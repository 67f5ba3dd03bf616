#include "app/serialization/MoXmlParseAhead.h"
#include "app/serialization/MoXmlThreads.h"

#include "MoSerializationTestUtil.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// What one read gives a reader: the outcome, the document as text, and the
// log lines it wrote.
struct Read {
    bool ok = false;
    bool hasDocument = false;
    std::string text;
    std::vector<std::pair<MoLogLevel, UnicodeString>> log;

    bool operator==(const Read&) const = default;
};

Read readOnce(const UnicodeString& path) {
    MoLogRecorder log;
    Read read;
    MoXmlRef<MoXmlDocumentIntf> document;
    read.ok = MoParseXmlForReading(path, document, true);
    read.hasDocument = static_cast<bool>(document);
    if (document) read.text = document->SaveToText();
    log.stopListening();
    read.log = log.lines;
    return read;
}

} // namespace

// A reader that takes the parses made ahead gets what its own parses give,
// for good, broken and missing files, a file listed twice, a file it skips,
// a relative name and a file that is not on the list.
TEST(MoXmlParseAhead, ReadsGiveWhatTheirOwnParsesGive) {
    MoTestFolder folder;
    moWriteFile(folder.file("a.xml"), "<Root a=\"1\"><b>text &amp; more</b><c>  </c></Root>");
    moWriteFile(folder.file("broken.xml"), "<Root><a></Root>");
    moWriteFile(folder.file("skipped.xml"), "<Skipped/>");
    moWriteFile(folder.file("other.xml"), "<Other>2</Other>");
    moWriteFile("parse-ahead-relative.xml", "<Relative/>");
    const UnicodeString relative(u"parse-ahead-relative.xml");
    const std::vector<UnicodeString> listed = {folder.path("a.xml"),   folder.path("broken.xml"),
                                               folder.path("none.xml"), folder.path("skipped.xml"),
                                               folder.path("a.xml"),   relative};
    // Positions in the list, in the order read; other.xml is not listed.
    struct Step {
        std::size_t position;
        UnicodeString path;
    };
    const std::vector<Step> steps = {{0, listed[0]}, {1, listed[1]}, {2, listed[2]},
                                     {4, listed[4]}, {5, folder.path("other.xml")}, {5, listed[5]}};

    std::vector<Read> own;
    for (const Step& step : steps) own.push_back(readOnce(step.path));
    std::vector<Read> ahead;
    {
        MoXmlParseAhead parseAhead(listed);
        const MoXmlParseAhead::Installed installed(parseAhead);
        for (const Step& step : steps) {
            parseAhead.skipTo(step.position);
            ahead.push_back(readOnce(step.path));
        }
    }
    std::remove("parse-ahead-relative.xml");
    ASSERT_EQ(ahead.size(), own.size());
    for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(ahead[i], own[i]) << steps[i].path;
    EXPECT_TRUE(own[0].ok);
    EXPECT_FALSE(own[1].ok);
    EXPECT_FALSE(own[1].log.empty());
    EXPECT_FALSE(own[2].ok);
}

// Dropped before the reader got to them, parses in progress or not yet
// started end with the instance; and one installed instance stands only for
// its own thread and lifetime.
TEST(MoXmlParseAhead, EndsWithPartsUntakenAndServesOnlyItsThread) {
    MoTestFolder folder;
    std::vector<UnicodeString> paths;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "f" + std::to_string(i) + ".xml";
        moWriteFile(folder.file(name), "<Root>" + std::to_string(i) + "</Root>");
        paths.push_back(folder.path(name));
    }
    {
        MoXmlParseAhead parseAhead(paths);
        EXPECT_EQ(MoXmlParseAhead::current(), nullptr);
        {
            const MoXmlParseAhead::Installed installed(parseAhead);
            EXPECT_EQ(MoXmlParseAhead::current(), &parseAhead);
            parseAhead.skipTo(4);
            EXPECT_EQ(parseAhead.take(paths[0]), nullptr);
            auto parse = parseAhead.take(paths[4]);
            ASSERT_TRUE(parse);
            parseAhead.wait(*parse);
            ASSERT_TRUE(parse->document);
            EXPECT_TRUE(parse->result.success);
        }
        EXPECT_EQ(MoXmlParseAhead::current(), nullptr);
    }
    MoXmlParseAhead neverRead(paths);
}
