#pragma once
// A private folder per test below the test's temporary folder, removed
// with what it holds when the test ends.

#include "platform/rtl/UnicodeString.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class MoTestFolder {
public:
    MoTestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "mo-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        // Parameterised tests have slashes in their names: one folder, not a path.
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~MoTestFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    UnicodeString path(const std::string& name) const { return UnicodeString(file(name)); }
    const std::filesystem::path& folder() const { return path_; }
    // Names of the entries of the folder.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
        return names;
    }

private:
    std::filesystem::path path_;
};
