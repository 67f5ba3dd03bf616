#pragma once
// Two readers of one element compared: what each read gives, as text.

#include "app/serialization/MoXmlInputArchive.h"
#include "tests/app/foundation/MoLogRecorder.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Reads the child element at the index with read, which describes what it
// read; the conversion error that ends a document read stands in its place.
// The log lines written meanwhile follow. Warnings are on for every read: a
// conversion error leaves them off.
template <typename Read>
std::string moXmlReadOutcome(MoXmlInputArchive& archive, int index, Read read) {
    MoLogRecorder log;
    archive.logMissingValues = true;
    std::string result;
    const auto previous = archive.enterElement(index);
    try {
        result = read();
    } catch (const std::exception& e) {
        result = std::string("threw ") + e.what();
    }
    archive.popNode(previous);
    for (const auto& [level, line] : log.lines) result += "\n" + std::to_string(int(level)) + " " + line.ToUtf8();
    return result;
}

// Runs compare over each document, from its root element: an odd one written
// at oddPath with body inside its root, then the test data fixtures named
// (paths below the test data folder). compare counts the elements it
// compared, which no document may leave at 0.
inline void moCompareReadsOver(const std::string& oddPath, const std::string& body,
                               const std::vector<std::string>& fixtures,
                               const std::function<void(MoXmlInputArchive&, int*)>& compare) {
    std::ofstream(oddPath, std::ios::binary) << "<?xml version=\"1.0\"?>\n<MoTest>" << body << "</MoTest>";
    std::vector<std::string> files = {oddPath};
    const char* data = std::getenv("MOTILOOM_TEST_DATA");
    for (const std::string& fixture : fixtures) files.push_back(std::string(data ? data : "tests/data") + fixture);
    for (const std::string& file : files) {
        MoXmlInputArchive archive;
        ASSERT_TRUE(archive.loadDocument(UnicodeString::FromUtf8(file)) &&
                    archive.readRootElement(nullptr, nullptr, nullptr, nullptr))
            << file;
        int compared = 0;
        compare(archive, &compared);
        EXPECT_NE(compared, 0) << file;
    }
}
