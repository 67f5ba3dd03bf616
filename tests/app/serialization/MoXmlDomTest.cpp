/*
 * Drives the pugixml-backed document, node and list classes through building, reading, loading and
 * saving. Most tests start from one of two helpers: one writes a text to disk and loads it, the
 * other builds a root with numbered elements in memory. The file tests then check both what is on
 * disk and the error the document reports. Some tests change state of the whole process, such as
 * the chosen parser, the file-size limit or a signal's handling, and set it back before they go
 * on, except where a forked child changes its own copy.
 */
#include "app/serialization/MoXmlPugiDom.h"

#include "MoSerializationTestUtil.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <cerrno>
#include <filesystem>
#include <thread>
#include <vector>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Goes through a real file so that the loader's own file reading is exercised. A caller that does
// not care about the outcome passes no result, and a local one takes its place.
MoXmlRef<MoXmlDocumentIntf> loadFrom(const MoTestFolder& folder, const std::string& name, const std::string& text,
                                      MoXmlDocumentParseResult* result = nullptr) {
    moWriteFile(folder.file(name), text);
    MoXmlDocumentParseResult local;
    return loadXmlDocument(folder.path(name), result ? result : &local);
}

// A document of a root holding n elements, to give a save some length.
MoXmlRef<MoXmlDocumentIntf> documentOf(int n) {
    MoXmlRef<MoXmlDocumentIntf> document = newXmlDocument(u"1.0");
    MoXmlRef<MoXmlNodeIntf> root = document->AddChild(u"Root", UnicodeString());
    // Position -1 appends, and the text of an element is its own index, so a value tells which
    // node a handle names.
    for (int i = 0; i < n; ++i) root->AddChild(u"value", -1)->SetNodeValue(OleVariant(i));
    return document;
}

} // namespace

TEST(MoXmlDom, NewDocumentHoldsOnlyItsDeclaration) {
    MoXmlRef<MoXmlDocumentIntf> document = newXmlDocument(u"1.0");
    // The declaration alone does not count as content: both the root and the child list are null
    // until a root is added. After that the list has two nodes, with the declaration at 0.
    EXPECT_FALSE(document->RootNode());
    EXPECT_FALSE(document->GetChildNodes());
    EXPECT_EQ(document->GetEncoding(), UnicodeString(u"utf-8"));
    EXPECT_EQ(document->GetStandAlone(), UnicodeString(u"yes"));
    EXPECT_EQ(document->GetNodeIndentStr(), UnicodeString(u"\t"));

    MoXmlRef<MoXmlNodeIntf> root = document->AddChild(u"Root", u"urn:x");
    ASSERT_TRUE(root);
    // The second argument of AddChild ends up as the xmlns attribute.
    EXPECT_EQ(VarToStr(root->GetAttribute(u"xmlns")), UnicodeString(u"urn:x"));
    MoXmlRef<MoXmlNodeListIntf> top = document->GetChildNodes();
    ASSERT_TRUE(top);
    ASSERT_EQ(top->GetCount(), 2);
    EXPECT_EQ(top->Get(0)->GetNodeType(), MoXmlNodeType::Declaration);
    EXPECT_EQ(top->Get(1)->GetNodeName(), UnicodeString(u"Root"));
    EXPECT_EQ(document->RootNode()->GetNodeName(), UnicodeString(u"Root"));
}

TEST(MoXmlDom, LoadedIndentedFileHasNoWhitespaceNodes) {
    MoTestFolder folder;
    MoXmlRef<MoXmlDocumentIntf> document = loadFrom(folder, "a.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
        "<!-- note -->\n<Root a=\"1\">\n\t<x>one</x>\n\t<y>\n\t\t<z/>\n\t</y>\n\ttail\n</Root>\n");
    MoXmlRef<MoXmlNodeListIntf> top = document->GetChildNodes();
    // Unlike in a new document, the declaration is not among the loaded nodes, and neither is the
    // comment, so the root stands alone.
    ASSERT_EQ(top->GetCount(), 1);
    MoXmlRef<MoXmlNodeIntf> root = top->First();
    EXPECT_EQ(root->GetNodeName(), UnicodeString(u"Root"));
    MoXmlRef<MoXmlNodeListIntf> children = root->GetChildNodes();
    ASSERT_EQ(children->GetCount(), 3);
    EXPECT_EQ(children->Get(0)->GetNodeName(), UnicodeString(u"x"));
    EXPECT_EQ(children->Get(1)->GetChildNodes()->GetCount(), 1);
    EXPECT_EQ(children->Get(2)->GetNodeType(), MoXmlNodeType::Text);
    // Text made of blanks alone is dropped, but text with anything else in it keeps the blanks and
    // line ends around it.
    EXPECT_EQ(VarToStr(children->Get(2)->GetNodeValue()), UnicodeString(u"\n\ttail\n"));
    EXPECT_EQ(children->Get(1)->GetChildNodes()->First()->GetPath(), UnicodeString(u"/Root/y/z"));
    EXPECT_GT(children->Get(0)->Offset(), 0);
}

TEST(MoXmlDom, NodeValuesAndAttributes) {
    MoXmlRef<MoXmlDocumentIntf> document = newXmlDocument(u"1.0");
    MoXmlRef<MoXmlNodeIntf> root = document->AddChild(u"Root", UnicodeString());
    MoXmlRef<MoXmlNodeIntf> empty = root->AddChild(u"empty", -1);
    // An element without children has an Empty value, not an empty string.
    EXPECT_TRUE(VarIsEmpty(empty->GetNodeValue()));

    MoXmlRef<MoXmlNodeIntf> twice = root->AddChild(u"twice", -1);
    twice->SetNodeValue(OleVariant(12));
    twice->SetNodeValue(OleVariant(u"b"));
    // Setting a value adds a text node instead of replacing the earlier one, and reading gives the
    // first. After 12 and then "b" there are two children and the value is still "12".
    EXPECT_EQ(twice->GetChildNodes()->GetCount(), 2);
    EXPECT_EQ(VarToStr(twice->GetNodeValue()), UnicodeString(u"12"));

    MoXmlRef<MoXmlNodeIntf> holder = root->AddChild(u"holder", -1);
    holder->AddChild(u"inner", -1);
    OleVariant value = holder->GetNodeValue();
    // With an element child but no text, the value is an empty string, which tells it apart from
    // the childless case. Text added later is found even though it is not the first child.
    EXPECT_FALSE(VarIsEmpty(value));
    EXPECT_EQ(VarToStr(value), UnicodeString());
    holder->SetNodeValue(OleVariant(u"after"));
    EXPECT_EQ(VarToStr(holder->GetNodeValue()), UnicodeString(u"after"));

    EXPECT_FALSE(root->HasAttribute(u"a"));
    EXPECT_TRUE(VarIsEmpty(root->GetAttribute(u"a")));
    root->SetAttribute(u"a", OleVariant(1));
    root->SetAttribute(u"b", OleVariant(0.5f));
    // Setting an existing attribute changes it in place: "a" still comes before "b" below, which
    // removing and adding it again would not give.
    root->SetAttribute(u"a", OleVariant(u"x<&\"y"));
    EXPECT_EQ(VarToStr(root->GetAttribute(u"a")), UnicodeString(u"x<&\"y"));
    EXPECT_EQ(VarToStr(root->GetAttribute(u"b")), UnicodeString(u"0.5"));
    auto* node = static_cast<MoXmlNode*>(root.get());
    EXPECT_STREQ(node->pugiNode().first_attribute().name(), "a");

    // A declaration is refused as a child of an element, and the refusal is a null reference.
    EXPECT_FALSE(root->AddChild(MoXmlNodeType::Declaration, u"x", u""));
    MoXmlRef<MoXmlNodeIntf> comment = root->AddChild(MoXmlNodeType::Comment, u"remark", u"");
    EXPECT_EQ(comment->GetNodeType(), MoXmlNodeType::Comment);
    EXPECT_EQ(VarToStr(comment->GetNodeValue()), UnicodeString(u"remark"));
    EXPECT_EQ(MoXmlNode::typeFrom(static_cast<MoXmlNodeType>(5)), pugi::node_null);
    EXPECT_EQ(MoXmlNode::typeFrom(MoXmlNodeType::CData), pugi::node_cdata);
}

TEST(MoXmlDom, PositionsInAList) {
    MoXmlRef<MoXmlDocumentIntf> document = documentOf(5);
    MoXmlRef<MoXmlNodeListIntf> list = document->RootNode()->GetChildNodes();
    ASSERT_EQ(list->GetCount(), 5);
    auto valueAt = [&](int i) { return VarToStr(list->Get(i)->GetNodeValue()); };
    // Forward, backward and repeated positions all find their node.
    for (int i : {0, 1, 3, 2, 4, 4, 0, -1}) EXPECT_EQ(valueAt(i), IntToStr(i < 0 ? 0 : i)) << i;
    // The index one past the end gives null, while -1 above reads as the first node.
    EXPECT_FALSE(list->Get(5));
    EXPECT_EQ(VarToStr(list->GetNode(OleVariant(3))->GetNodeValue()), UnicodeString(u"3"));
    // A number in the variant selects by position, a string by name. Names are compared with their
    // case, so "Value" finds nothing.
    EXPECT_EQ(list->GetNode(OleVariant(u"value"))->GetNodeName(), UnicodeString(u"value"));
    EXPECT_FALSE(list->FindNode(u"Value"));

    // Add appends a deep copy and returns the index it got.
    MoXmlRef<MoXmlNodeIntf> copySource = list->Get(2);
    // Added before the copy is made, so finding it under the new node shows that the copy took the
    // subtree along. The value stays "2" because an element adds no text.
    copySource->AddChild(u"deep", -1);
    EXPECT_EQ(list->Add(copySource), 5);
    EXPECT_EQ(list->GetCount(), 6);
    EXPECT_EQ(VarToStr(list->Get(5)->GetNodeValue()), UnicodeString(u"2"));
    EXPECT_TRUE(list->Get(5)->GetChildNodes()->FindNode(u"deep"));
}

// Handle blocks are reused within a thread: handles made in waves larger
// than what is kept, dropped in any order, and handed between threads, each
// still name their own node.
TEST(MoXmlDom, HandlesMadeAndDroppedInWavesKeepTheirNodes) {
    constexpr int kCount = 200;
    MoXmlRef<MoXmlDocumentIntf> document = documentOf(kCount);
    MoXmlRef<MoXmlNodeListIntf> list = document->RootNode()->GetChildNodes();
    auto expectAll = [&](const std::vector<MoXmlRef<MoXmlNodeIntf>>& handles, const char* where) {
        for (int i = 0; i < kCount; ++i) {
            // Slots emptied by a thread are null and have no node to check.
            if (!handles[i]) continue;
            EXPECT_EQ(VarToStr(handles[i]->GetNodeValue()), IntToStr(i)) << where << " " << i;
        }
    };
    std::vector<MoXmlRef<MoXmlNodeIntf>> handles;
    for (int wave = 0; wave < 3; ++wave) {
        handles.clear();
        for (int i = 0; i < kCount; ++i) handles.push_back(list->Get(i));
        expectAll(handles, "made");
        // Dropping the even slots leaves freed blocks among live ones. Remaking them must not
        // disturb the odd handles, which is why the whole set is checked again.
        for (int i = 0; i < kCount; i += 2) handles[i] = MoXmlRef<MoXmlNodeIntf>();
        for (int i = 0; i < kCount; i += 2) handles[i] = list->Get(i);
        expectAll(handles, "remade");
    }

    // Made here, dropped there, and the other way round.
    std::vector<MoXmlRef<MoXmlNodeIntf>> fromThread;
    // Joined at once, so the two threads never use the list at the same time; what is tested is
    // the handover of handles, not concurrent access.
    std::thread([&] {
        for (int i = 0; i < kCount; ++i) fromThread.push_back(list->Get(i));
        for (int i = 0; i < kCount; i += 3) handles[i] = MoXmlRef<MoXmlNodeIntf>();
    }).join();
    expectAll(fromThread, "from thread");
    // Frees on this thread the handles that were made on a thread that has already ended.
    fromThread.clear();
    for (int i = 0; i < kCount; ++i)
        if (!handles[i]) handles[i] = list->Get(i);
    expectAll(handles, "after thread");
}

TEST(MoXmlDom, Encodings) {
    EXPECT_EQ(MoXmlDocument::encodingFrom(UnicodeString(u"UTF-8")), pugi::encoding_utf8);
    EXPECT_EQ(MoXmlDocument::encodingFrom(UnicodeString(u"utf-32be")), pugi::encoding_utf32_be);
    // A name it does not know maps to encoding_wchar instead of failing.
    EXPECT_EQ(MoXmlDocument::encodingFrom(UnicodeString(u"shift_jis")), pugi::encoding_wchar);
    EXPECT_EQ(MoXmlDocument::encodingFrom(pugi::encoding_auto), UnicodeString(u"utf-8"));
    EXPECT_EQ(MoXmlDocument::encodingFrom(pugi::encoding_latin1), UnicodeString(u"iso-8859-1"));
    // pugixml's encoding_utf32 means the machine's own byte order, so it needs a name different
    // from that of the fixed little-endian form.
    EXPECT_NE(MoXmlDocument::encodingFrom(pugi::encoding_utf32_le), MoXmlDocument::encodingFrom(pugi::encoding_utf32));

    MoTestFolder folder;
    MoXmlRef<MoXmlDocumentIntf> document = documentOf(1);
    document->SetEncoding(u"utf-16le");
    ASSERT_TRUE(document->SaveToFile(folder.path("w.xml"), MoWriteTarget::userOutput));
    const std::string bytes = moReadFile(folder.file("w.xml"));
    ASSERT_GE(bytes.size(), 4u);
    // The file starts directly with the markup, without a byte order mark. The length is given
    // because the literal holds zero bytes, at which a plain C string would end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("<\0?\0", 4));

    MoXmlDocumentParseResult result;
    MoXmlRef<MoXmlDocumentIntf> reread = loadXmlDocument(folder.path("w.xml"), &result);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(reread->GetEncoding(), UnicodeString(u"utf-16le"));
}

// A document whose values are read back and written again is the same file,
// whatever blanks and line ends its texts hold; a raw CR LF of an older
// file still reads as LF.
TEST(MoXmlDom, TextsReadBackAsWritten) {
    // These are texts that a parser tends to change: blanks alone may be dropped as layout, and a
    // raw CR or CR LF is normalised to LF.
    const struct {
        const char* what;
        std::u16string text;
    } rows[] = {
        {"blanks alone", u"   "},
        {"a tab alone", u"\t"},
        {"CR LF", u"line1\r\nline2"},
        {"lone CR", u"a\rb"},
        {"CR at the end", u"x\r"},
        {"LF", u"a\nb"},
        {"markup", u"<&>"},
    };
    // Writes one value element per text and also checks that SaveToText gives the same bytes as
    // the file, in the encoding set on the document.
    const auto write = [&](const std::vector<UnicodeString>& texts, const char16_t* encoding, const UnicodeString& path) {
        MoXmlRef<MoXmlDocumentIntf> document = newXmlDocument(u"1.0");
        document->SetEncoding(encoding);
        MoXmlRef<MoXmlNodeIntf> root = document->AddChild(u"Root", UnicodeString());
        for (const UnicodeString& text : texts) root->AddChild(u"value", -1)->SetNodeValue(OleVariant(text));
        EXPECT_TRUE(document->SaveToFile(path, MoWriteTarget::userOutput));
        EXPECT_EQ(document->SaveToText(), moReadFile(path.ToUtf8())) << "the text in memory is the file's";
    };
    MoTestFolder folder;
    // The order matters: utf-32 comes last because the check after the loop reads the first.xml it
    // leaves behind. That check looks for a CR written as the reference &#13;, five characters of
    // four bytes each, hence 20.
    for (const char16_t* encoding : {u"utf-8", u"utf-16be", u"utf-32"}) {
        SCOPED_TRACE(UnicodeString(encoding).ToUtf8());
        std::vector<UnicodeString> texts;
        for (const auto& row : rows) texts.push_back(UnicodeString(row.text));
        write(texts, encoding, folder.path("first.xml"));

        MoXmlDocumentParseResult result;
        MoXmlRef<MoXmlDocumentIntf> read = loadXmlDocument(folder.path("first.xml"), &result);
        ASSERT_TRUE(result.success);
        MoXmlRef<MoXmlNodeListIntf> values = read->RootNode()->GetChildNodes();
        // Stops the test if a text was lost, since the loop below uses one index for values, texts
        // and rows alike.
        ASSERT_EQ(values->GetCount(), static_cast<int>(std::size(rows)));
        std::vector<UnicodeString> back;
        for (int i = 0; i < values->GetCount(); ++i) {
            back.push_back(VarToStr(values->Get(i)->GetNodeValue()));
            EXPECT_EQ(back.back(), texts[i]) << rows[i].what;
        }
        write(back, encoding, folder.path("second.xml"));
        EXPECT_EQ(moReadFile(folder.file("second.xml")), moReadFile(folder.file("first.xml")));
    }
    // The last file is UTF-32 in this machine's (little-endian) order.
    EXPECT_NE(moReadFile(folder.file("first.xml")).find(std::string("&\0\0\0#\0\0\0001\0\0\0003\0\0\0;\0\0\0", 20)),
              std::string::npos);

    MoXmlRef<MoXmlDocumentIntf> older =
        loadFrom(folder, "older.xml", "<?xml version=\"1.0\"?>\n<Root><note>line1\r\nline2</note></Root>\r\n");
    EXPECT_EQ(VarToStr(older->RootNode()->GetChildNodes()->First()->GetNodeValue()), UnicodeString(u"line1\nline2"));
}

TEST(MoXmlDom, ParserChoice) {
    MoLogRecorder log;
    // An empty name and "pugixml" are both accepted without a log line.
    selectXmlParser(UnicodeString());
    selectXmlParser(u"pugixml");
    EXPECT_TRUE(log.lines.empty());
    // Parser names are matched with their case: "Standard" is unknown and leaves pugixml chosen,
    // so the next document brings no rtlxml warning.
    selectXmlParser(u"Standard");
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Unknown XML parser is specified [Standard]. pugi parser will be used.")
                  .size(), 1u);
    newXmlDocument(u"1.0");
    EXPECT_TRUE(log.matching(MoLogLevel::warning, u"rtlxml").empty());
    // "standard" is a known name, and its warning comes when a document is made, not when the
    // parser is chosen. Two documents therefore give two warnings.
    selectXmlParser(u"standard");
    MoXmlRef<MoXmlDocumentIntf> document = newXmlDocument(u"1.0");
    newXmlDocument(u"1.0");
    // The choice outlasts this test, so it is set back for whatever runs next.
    selectXmlParser(u"pugixml");
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"rtlxml is no longer available, pugixml is used instead.").size(), 2u);
    EXPECT_TRUE(document->AddChild(u"Root", UnicodeString()));
}

// The bounds are exponents, not values: with 2 and 4, 16 (2 to the power 4) is in range and 2 (2
// to the power 1) is not. Zeros do not mean an empty range, as 65536 still passes and 131072 does
// not.
TEST(MoXmlDom, PowerOfTwoInRange) {
    for (int v : {1, 2, 65536}) EXPECT_TRUE(isPowerOfTwoInRange(v, 0, 0)) << v;
    for (int v : {0, 6, 131072, -2}) EXPECT_FALSE(isPowerOfTwoInRange(v, 0, 0)) << v;
    EXPECT_FALSE(isPowerOfTwoInRange(2, 2, 4));
    EXPECT_TRUE(isPowerOfTwoInRange(16, 2, 4));
}

TEST(MoXmlDom, LoadFailuresCarryTheirCause) {
    MoTestFolder folder;
    MoXmlDocumentParseResult result;
    MoXmlRef<MoXmlDocumentIntf> missing = loadXmlDocument(folder.path("none.xml"), &result);
    // A failed load still returns a document, because that is what carries the error code and
    // message.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.status, static_cast<int>(pugi::status_file_not_found));
    EXPECT_EQ(missing->errorCode(), ENOENT);
    EXPECT_EQ(missing->errorMessage(), UnicodeString(u"No such file or directory"));

    MoXmlRef<MoXmlDocumentIntf> broken = loadFrom(folder, "b.xml", "<Root><a></Root>", &result);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.status, static_cast<int>(pugi::status_end_element_mismatch));
    // The offset points at the name in the closing tag: "<Root>" takes 0 to 5, "<a>" 6 to 8 and
    // "</" 9 and 10, so "Root" starts at 11.
    EXPECT_EQ(result.offset, 11);
    EXPECT_EQ(result.description, UnicodeString(u"Start-end tags mismatch"));
}

// What is no regular file is refused before it is opened (a folder reads
// as a file of 2^63 bytes, a pipe blocks until someone writes to it), as
// an unreadable document; a link to a document reads it, and a missing one
// is not found, as ever.
TEST(MoXmlDom, APathThatIsNoRegularFileIsRefusedUnopened) {
    MoTestFolder folder;
    const MoHostileFiles files(folder.folder(), ".xml", "<Root/>");
    std::vector<MoHostileEntry> entries = files.entries();
    // The link's target is relative, so it is looked up in the folder that holds the link.
    ASSERT_EQ(::symlink("folder.xml", folder.file("folderlink.xml").c_str()), 0);
    entries.push_back({"a link to a folder", folder.file("folderlink.xml"), EISDIR});
    for (const MoHostileEntry& entry : entries) {
        MoXmlDocumentParseResult result;
        MoXmlRef<MoXmlDocumentIntf> read;
        EXPECT_TRUE(files.returnsWithoutWaiting([&] { read = loadXmlDocument(UnicodeString(entry.path), &result); }))
            << entry.what << " held the reader";
        ASSERT_TRUE(read) << entry.what;
        // A refusal of 0 marks an entry that must load; otherwise it is the errno expected from
        // the document.
        if (entry.refusal == 0) {
            EXPECT_TRUE(result.success) << entry.what;
            EXPECT_TRUE(read->RootNode()) << entry.what;
            continue;
        }
        EXPECT_FALSE(result.success) << entry.what;
        // Both kinds of failure carry an errno, but the parse status keeps them apart: refused for
        // what it is, or simply not there.
        const pugi::xml_parse_status status = entry.refused() ? pugi::status_io_error : pugi::status_file_not_found;
        EXPECT_EQ(result.status, static_cast<int>(status)) << entry.what;
        EXPECT_EQ(read->errorCode(), entry.refusal) << entry.what;
        EXPECT_FALSE(read->RootNode()) << entry.what;
    }
}

// Saving replaces the file as a whole: a write that fails half-way leaves
// the earlier document as it was and no temporary file behind.
TEST(MoXmlDom, FailedSaveKeepsThePreviousFile) {
    MoTestFolder folder;
    const std::string target = folder.file("doc.xml");
    moWriteFile(target, "previous");
    ::chmod(target.c_str(), 0640);
    // Each element takes at least 16 bytes, so the text is over 320,000 bytes against a limit of
    // 65,536.
    MoXmlRef<MoXmlDocumentIntf> document = documentOf(20000);

    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Just the soft limit is lowered. The hard one stays, so the old value can be put back without
    // privileges.
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;   // the document is several times larger
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which is
    // the error the save has to report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit holds for every file this process writes, so it is lifted right after the save,
    // before the expectations can produce output.
    const bool saved = document->SaveToFile(UnicodeString(target), MoWriteTarget::userOutput);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(document->errorCode(), EFBIG);
    EXPECT_EQ(moReadFile(target), "previous");
    // The target is the sole entry left, so no temporary file remains.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"doc.xml"});

    ASSERT_TRUE(document->SaveToFile(UnicodeString(target), MoWriteTarget::userOutput));
    // A save that succeeds clears the error of the failed one before it.
    EXPECT_EQ(document->errorCode(), 0);
    EXPECT_EQ(moReadFile(target).substr(0, 5), "<?xml");
    struct stat st;
    ::stat(target.c_str(), &st);
    // The new file takes over the permissions of the one it replaces, here the 0640 set at the
    // start.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"doc.xml"});
}

TEST(MoXmlDom, ProcessKilledWhileSavingKeepsThePreviousFile) {
    MoTestFolder folder;
    const std::string target = folder.file("doc.xml");
    moWriteFile(target, "previous");
    MoXmlRef<MoXmlDocumentIntf> document = documentOf(20000);
    // The document is built before the fork, so the child has its own copy and needs only to save
    // it.
    const pid_t child = ::fork();
    if (child == 0) {
        // The file-size limit kills the writer with SIGXFSZ in mid-write.
        struct rlimit small = {64 * 1024, 64 * 1024};
        // An ignored signal stays ignored across a fork, so the default is set explicitly;
        // otherwise the write would merely fail. The limit and handler changed here belong to the
        // child and need no restoring.
        std::signal(SIGXFSZ, SIG_DFL);
        ::setrlimit(RLIMIT_FSIZE, &small);
        // If the save were to return, the child would leave through _exit without running
        // destructors, and the parent's check for a signal would fail.
        document->SaveToFile(UnicodeString(target), MoWriteTarget::userOutput);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // A killed process cannot tidy up after itself, so the check is on the target's content and
    // not on the folder's entries.
    EXPECT_EQ(moReadFile(target), "previous");
}

TEST(MoXmlDom, SavingThroughALinkReplacesItsTarget) {
    MoTestFolder folder;
    moWriteFile(folder.file("real.xml"), "old");
    std::filesystem::create_symlink(folder.file("real.xml"), folder.file("link.xml"));
    ASSERT_TRUE(documentOf(1)->SaveToFile(folder.path("link.xml"), MoWriteTarget::userOutput));
    // The link must still be a link: a replacement put in its place would leave a regular file
    // here and the old text in real.xml.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.xml")));
    EXPECT_EQ(moReadFile(folder.file("real.xml")).substr(0, 5), "<?xml");

    MoXmlRef<MoXmlDocumentIntf> document = documentOf(1);
    // A missing folder is not created by the save; it fails and reports ENOENT.
    EXPECT_FALSE(document->SaveToFile(folder.path("no-such-folder/x.xml"), MoWriteTarget::userOutput));
    EXPECT_EQ(document->errorCode(), ENOENT);
}
