#pragma once
// Helpers of the serialisation tests: a private folder per test, whole-file
// reads and writes, and a recorder of the log lines written meanwhile.

#include "app/foundation/MoLogCapture.h"
#include "tests/app/foundation/MoLogRecorder.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline std::string moReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void moWriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

