#pragma once
// Helpers of the settings tests: records written into and read from a
// small document, on top of the serialisation tests' folder and log helpers.

#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <string>

// The document text of a root "Test" holding the record's element.
template <typename Record>
std::string moWriteRecord(const MoTestFolder& folder, const char* element, const Record& record) {
    MoXmlOutputArchive archive(folder.path("record.xml"));
    archive.createRootElement(u"Test", u"", u"1.00.00", u"");
    archive & makeXmlNameValue(UnicodeString(element), record);
    archive.saveDocument();
    return moReadFile(folder.file("record.xml"));
}

// Reads the record from the element inside <Test>inner</Test>; the result
// of the archive's read.
template <typename Record>
bool moReadRecord(const MoTestFolder& folder, const std::string& inner, const char* element, Record& record) {
    moWriteFile(folder.file("in.xml"), "<?xml version=\"1.0\"?>\n<Test>" + inner + "</Test>");
    MoXmlInputArchive archive;
    if (!archive.loadDocument(folder.path("in.xml")) || !archive.readRootElement(nullptr, nullptr, nullptr, nullptr))
        return false;
    return archive & makeXmlNameValue(UnicodeString(element), record);
}

// The lines of a written record's element, without the document around it.
inline std::string moElementText(const std::string& document, const std::string& element) {
    const std::string open = "<" + element + ">";
    const std::string close = "</" + element + ">";
    const auto begin = document.find(open);
    const auto end = document.find(close);
    if (begin == std::string::npos || end == std::string::npos) return {};
    return document.substr(begin, end + close.size() - begin);
}

// "" when the texts are equal, otherwise the lines around the first
// difference (long documents stay readable in a failure).
inline std::string moDifference(const std::string& actual, const std::string& expected) {
    if (actual == expected) return {};
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    const std::size_t from = at < 120 ? 0 : at - 120;
    return "at byte " + std::to_string(at) + "\nactual:   ..." + actual.substr(from, 240) +
           "\nexpected: ..." + expected.substr(from, 240);
}
