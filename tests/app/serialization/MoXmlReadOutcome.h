#pragma once
// Two readers of one element compared: what each read gives, as text.

#include "app/serialization/MoXmlInputArchive.h"
#include "tests/app/foundation/MoLogRecorder.h"

#include <exception>
#include <string>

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
