#pragma once
// What a reader gives for the elements of documents, as text, held to the
// test data's record of it.

#include "app/serialization/MoXmlInputArchive.h"
#include "tests/app/foundation/MoLogRecorder.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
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

// A document of the test root holding the body.
inline std::string moTestDocument(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<MoTest>" + body + "</MoTest>";
}

// Holds what a reader gives for each element of the documents to a file of
// the test data (below MOTILOOM_TEST_DATA): an odd document written at
// oddPath, then the fixtures named (paths below the test data folder). collect appends what it read of each element, a
// line or more per element; a document it reads nothing of fails. The
// document's path stands as "<document>". MOTILOOM_UPDATE_READS=1 writes the
// file instead (after a change meant to read differently).
inline void moCheckReadsOver(const std::string& expectedFile, const std::string& oddPath,
                             const std::string& oddDocument, const std::vector<std::string>& fixtures,
                             const std::function<void(MoXmlInputArchive&, std::string&)>& collect) {
    std::ofstream(oddPath, std::ios::binary) << oddDocument;
    const char* env = std::getenv("MOTILOOM_TEST_DATA");
    const std::string data = env ? env : "tests/data";
    std::vector<std::pair<std::string, std::string>> files = {{"odd", oddPath}};
    for (const std::string& fixture : fixtures) files.push_back({fixture, data + fixture});
    std::string got;
    for (const auto& [label, file] : files) {
        MoXmlInputArchive archive;
        ASSERT_TRUE(archive.loadDocument(UnicodeString::FromUtf8(file)) &&
                    archive.readRootElement(nullptr, nullptr, nullptr, nullptr))
            << file;
        std::string lines;
        collect(archive, lines);
        EXPECT_FALSE(lines.empty()) << file;
        for (std::size_t at = lines.find(file); at != std::string::npos; at = lines.find(file, at))
            lines.replace(at, file.size(), "<document>");
        got += "== " + label + "\n" + lines;
    }
    const std::string path = data + expectedFile;
    if (const char* update = std::getenv("MOTILOOM_UPDATE_READS"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << got;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (got == expected) return;
    // The first line that differs, in both.
    std::size_t line = 1, at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) line += got[at++] == '\n';
    const std::size_t start = at == 0 ? 0 : got.rfind('\n', at - 1) + 1;
    ADD_FAILURE() << path << " differs from line " << line << " on; read:\n"
                  << got.substr(start, 600) << "\n--- recorded:\n"
                  << expected.substr(start, 600);
}
