#pragma once
// Helpers of the tests of the project's settings records, here and in the
// project's tests: writing a record into a document and reading it back, and
// the editor version to save held for one test.

#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <string>

class MoScopedEditorVersion {
public:
    explicit MoScopedEditorVersion(MoEditorVersionId id) : previous_(MoGetEditorVersionToSave()) {
        MoSetEditorVersionToSave(id);
    }
    ~MoScopedEditorVersion() { MoSetEditorVersionToSave(previous_); }

private:
    MoEditorVersionId previous_;
};

// Writes the record as the element of the name under a root and returns the
// file's text.
template <typename Record>
std::string moWriteRecord(const MoTestFolder& folder, const Record& record, const char16_t* element) {
    const UnicodeString path = folder.path("record.xml");
    MoXmlOutputArchive archive(path);
    archive.createRootElement(u"Root", u"", u"1.00.00", u"");
    archive & makeXmlNameValue(element, record);
    EXPECT_TRUE(archive.saveDocument());
    return moReadFile(folder.file("record.xml"));
}

// Reads the element of the name of a document whose root holds body.
template <typename Record>
void moReadRecord(const MoTestFolder& folder, const std::string& body, Record& record, const char16_t* element) {
    moWriteFile(folder.file("in.xml"), "<?xml version=\"1.0\"?>\n<Root version=\"1.00.00\">" + body + "</Root>");
    MoXmlInputArchive archive;
    ASSERT_TRUE(archive.loadDocument(folder.path("in.xml")));
    ASSERT_TRUE(archive.readRootElement(nullptr, nullptr, nullptr, nullptr));
    archive & makeXmlNameValue(element, record);
}

// The element of the name cut out of a written document, tags included.
inline std::string moElementText(const std::string& text, const std::string& element) {
    const auto begin = text.find("<" + element + ">");
    const auto end = text.find("</" + element + ">");
    if (begin == std::string::npos || end == std::string::npos) return std::string();
    return text.substr(begin, end + element.size() + 3 - begin);
}
