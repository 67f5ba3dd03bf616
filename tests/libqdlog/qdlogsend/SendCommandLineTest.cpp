// The sender's command line and the shape of what it accepts.
#include "libqdlog/qdlogsend/AppDelegate.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using qdlogsend::CommandLine;
using qdlogsend::ParseCommandLine;

TEST(SendCommandLine, SwitchesAreCaseFreePrefixesAndTheLastOneWins) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::optional<std::string> appid;
        std::string prefix, host;
        std::int32_t port, interval;
    } cases[] = {
        {"switch in small letters", {"/opt/qdlogsend", "/appid:Foo"}, "Foo", "", "", 0, 3600000},
        {"all five", {"/opt/qdlogsend", "/AppID:Motiloom 6", "/Prefix:mo6", "/Host:stats.example", "/Port:16412",
                      "/Interval:5000"}, "Motiloom 6", "mo6", "stats.example", 16412, 5000},
        {"value with colons, empty prefix", {"/AppID:x", "/Host:a:b", "/Prefix:"}, "x", "", "a:b", 0, 3600000},
        {"port digits up to a letter", {"/AppID:x", "/Port:12ab"}, "x", "", "", 12, 3600000},
        {"port without digits", {"/AppID:x", "/Port:ab"}, "x", "", "", 0, 3600000},
        {"port alone", {"/AppID:x", "/Port:"}, "x", "", "", 0, 3600000},
        {"a blank in front matches nothing", {"/AppID:x", " /Port:5"}, "x", "", "", 0, 3600000},
        {"negative interval", {"/AppID:x", "/Interval:-5"}, "x", "", "", 0, -5},
        {"later host wins", {"/AppID:x", "/Host:a", "/Host:b"}, "x", "", "b", 0, 3600000},
        {"short arguments", {"-x", "/Port:1", "/AppID:x"}, "x", "", "", 1, 3600000},
        {"the program path is tested too", {"/Host:h", "/AppID:x"}, "x", "", "h", 0, 3600000},
        {"empty id still counts", {"/opt/qdlogsend", "/AppID:"}, "", "", "", 0, 3600000},
        {"no id", {"/opt/qdlogsend", "/Host:h"}, std::nullopt, "", "h", 0, 3600000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.appid, c.appid);
        EXPECT_EQ(line.settings.g_AppID, c.appid.value_or(""));
        EXPECT_EQ(line.settings.g_Prefix, c.prefix);
        EXPECT_EQ(line.settings.g_ReportHost, c.host);
        EXPECT_EQ(line.settings.g_ReportPort, c.port);
        EXPECT_EQ(line.settings.gReportSendInterval, c.interval);
    }
}

TEST(SendCommandLine, IntegersReadLikeIntValue) {
    struct Case {
        const char* what;
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"plain", "42", 42},          {"leading blanks", "  \t42", 42},       {"plus sign", "+7", 7},
        {"minus sign", "-3x", -3},    {"nothing", "", 0},                     {"letters", "abc", 0},
        {"sign alone", "-", 0},       {"too large", "99999999999", INT_MAX},  {"too small", "-99999999999", INT_MIN},
        {"largest", "2147483647", INT_MAX}, {"smallest", "-2147483648", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(qdlogsend::IntValue(c.text), c.value) << c.what;
}

TEST(SendCommandLine, NamesThatLeadOutOfTheDataFolderAreRefused) {
    struct Case {
        const char* what;
        std::string text;
        bool safeId, safePrefix;
    } cases[] = {
        {"plain with a blank", "Motiloom 6", true, true},
        {"parent folder", "..", false, true},
        {"this folder", ".", false, true},
        {"three dots are a name", "...", true, true},
        {"climbing out", "../x", false, false},
        {"sub folder", "a/b", false, false},
        {"backslash", "a\\b", false, false},
        {"line feed", "a\nb", false, false},
        {"delete character", "a\x7f", false, false},
        {"empty", "", true, true},
        {"UTF-8", "\xE3\x83\xA2", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qdlogsend::IsSafeAppId(c.text), c.safeId) << c.what;
        EXPECT_EQ(qdlogsend::IsSafePrefix(c.text), c.safePrefix) << c.what;
    }
}

TEST(SendCommandLine, OnlyWholeRecordLinesAreTaken) {
    struct Case {
        const char* what;
        std::string text;
        bool taken;
    } cases[] = {
        {"the client's line", "{ \"ver\":100, \"build\":\"1\", \"k\":{} }\n", true},
        {"no blank before the brace", "{ \"k\":{}}\n", false},
        {"no line feed", "{ \"k\":{} }", false},
        {"two lines", "{ \"a\":1 }\n{ \"b\":2 }\n", false},
        {"carriage return kept", "{ \"k\":\"\r\" }\n", true},
        {"not UTF-8", "{ \"k\":\"\xE9\" }\n", false},
        {"too short", "}\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(qdlogsend::IsRecordLine(c.text), c.taken) << c.what;
}
