// Every test runs with its own home, the fixture folder and a UTF-8 locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(TestEnvironment, VariablesReachTheTests) {
    for (const char* name : {"HOME", "MOTILOOM_TEST_DATA", "LC_ALL", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_NE(std::string(value).find('='), 0u) << name;
    }
    EXPECT_STREQ(std::getenv("LC_ALL"), "C.UTF-8");
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
    EXPECT_NE(std::string(std::getenv("HOME")).find("testhome/test_environment"), std::string::npos);
    // Tests write below HOME, so it must exist even in a fresh build tree.
    EXPECT_TRUE(std::filesystem::is_directory(std::getenv("HOME")));
}
