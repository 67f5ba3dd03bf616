// The hand-off of usage records to the log client: the envelope, the value
// setters, the counts, and what leaves with and without the user's consent.
#include "app/settings/MoOptions.h"
#include "app/stats/MoLogSender.h"
#include "app/stats/MoUsageRecords.h"
#include "tests/app/stats/MoStatsTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// std::tm counts years from 1900 and months from 0, so 2016 and 5 are stored as 116 and 4. The
// weekday, day of the year and daylight saving fields stay zero, as nothing normalises the value.
std::tm localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// A run of usage logging against the recording client, the notice shown
// and sending on unless a test says otherwise.
class LogSenderTest : public ::testing::Test {
protected:
    // gOptions is made once and kept for later tests, so the choice is set again each time.
    void SetUp() override {
        if (!gOptions) gOptions = new MoOptions();
        gOptions->sendUsageStatistics = true;
        MoLogsenderSetNoticeShown(true);
    }
    void TearDown() override {
        // Runs while the fakes below are still installed, since members are destroyed after
        // TearDown. A test that has already ended the logging can come through here again: a
        // second exit makes no client call.
        MoLogsenderExit();
        MoLogsenderSetNoticeShown(false);
        gOptions->sendUsageStatistics = true;
    }
    static MoStatsRecord someRecord() {
        MoStatsRecord record;
        setStringInteger(record, "n", 1);
        return record;
    }

    // Both fakes install themselves on construction, before SetUp runs.
    MoRecordingLogClient client;
    MoFakeViewUsage views;
};

TEST(UsageRecordTest, EnvelopeIsCompactSortedAndCarriesTheLocalTime) {
    MoStatsRecord record;
    setStringInteger(record, u"zeta", 3);
    setStringInteger(record, u"Alpha", 12);
    setStringInteger(record, u"quote\"slash/line\nend", 1);
    setStringInteger(record, u"Grüße", 2);
    MoStatsRecord etc;
    setStringBoolean(etc, u"b", true);
    setStringBoolean(etc, u"a", false);
    record["_etc"] = picojson::value(etc);
    // Keys sort by byte value, so "_etc" comes after the capitals and before the small letters.
    // Counts are written as texts, booleans as "on" and "off", and the slash is escaped too. The
    // expected literal is split before the "e" of the third key, because a hex escape would
    // otherwise take that letter as one more digit.
    EXPECT_EQ(MoStatsEnvelope("operation", record, localTime(2016, 5, 1, 9, 5, 7)),
              "{\"operation\":{\"Alpha\":\"12\",\"Gr\xC3\xBC\xC3\x9F" "e\":\"2\",\"_etc\":{\"a\":\"off\",\"b\":\"on\"},"
              "\"quote\\\"slash\\/line\\nend\":\"1\",\"zeta\":\"3\"},\"time\":\"2016-05-01T09:05:07\"}");
    EXPECT_EQ(MoStatsTimeText(localTime(2023, 12, 31, 23, 59, 58)), "2023-12-31T23:59:58");
}

TEST(UsageRecordTest, SettersStoreTextsAndTheLaterValueWins) {
    // Under a decimal-comma locale, as the program runs for such a user.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // setlocale gives null when the locale is not installed; the test then goes on under the old
    // one and says so at the end. The old name was copied into a string because a later call may
    // overwrite the text it pointed to.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    MoStatsRecord record;
    // Six decimals and a point are expected; a conversion that followed the locale would write
    // "0,500000".
    setStringFloat(record, "half", 0.5f);
    setStringFloat(record, "third", -1.0f / 3.0f);
    setStringInteger(record, "minus", -3);
    setStringInteger(record, u"big", 2147483647);
    setStringBoolean(record, u"yes", true);
    setStringBoolean(record, u"no", false);
    setStringInteger(record, "twice", 1);
    setStringInteger(record, "twice", 2);
    // The locale belongs to the whole process, so it is put back before the checks.
    std::setlocale(LC_ALL, saved.c_str());
    const struct {
        const char* key;
        const char* text;
    } expected[] = {{"half", "0.500000"}, {"third", "-0.333333"}, {"minus", "-3"}, {"big", "2147483647"},
                    {"yes", "on"},        {"no", "off"},          {"twice", "2"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(record[e.key].is<std::string>());
        EXPECT_EQ(record[e.key].get<std::string>(), e.text);
    }
    if (!comma) GTEST_LOG_(INFO) << "no de_DE.UTF-8 locale here: checked under the C locale only";
}

TEST(UsageRecordTest, LongKeysAreCutToWholeCharactersOf255Bytes) {
    // 254 ASCII bytes and a two-byte letter: the letter does not fit.
    const UnicodeString key = UnicodeString(std::string(254, 'k')) + u"\u00e9tail";
    MoStatsRecord record;
    setStringInteger(record, key, 1);
    ASSERT_EQ(record.size(), 1u);
    // 254 + 2 makes 256 bytes, one too many, so the whole letter is dropped. The key ends there:
    // the "t" after it would fit, but is not taken.
    EXPECT_EQ(record.begin()->first, std::string(254, 'k'));
    EXPECT_EQ(MoStatsKey(UnicodeString(std::string(300, 'x'))).size(), 255u);
}

TEST_F(LogSenderTest, InitStartsTheLibraryWithTheProgramsIdentityAndMakesThePrivateDataFolder) {
    const std::string folder = std::filesystem::path(std::getenv("TMPDIR")) / ("stats-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // What the fake library answers as its data path. None of these folders exist yet, so the
    // start has to make the whole chain.
    client.dataPath = folder + "/Documents/Quendrith/qdlog/Velqar Motiloom";
    MoLogsenderInit({"/opt/motiloom/qdlogsend", "stats.example", 16412});
    ASSERT_GE(client.calls.size(), 2u);
    EXPECT_EQ(client.calls[0], "init2 /opt/motiloom/qdlogsend|Velqar Motiloom|stats.example|16412|mo6|1133|0");
    EXPECT_EQ(client.calls[1], "disable 0") << "the choice is applied at once";
    EXPECT_EQ(views.timer, std::vector<bool>{true});
    EXPECT_EQ(getLogSavePath(), UnicodeString::FromUtf8(client.dataPath));
    struct stat st {};
    ASSERT_EQ(::stat(client.dataPath.c_str(), &st), 0);
    // The mask removes the file type bits; what is left must give access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::filesystem::remove_all(folder);

    // With an empty path the fake returns 0, which must come out as an empty save path.
    client.dataPath.clear();
    EXPECT_TRUE(getLogSavePath().IsEmpty());
    EXPECT_STREQ(APP_NAME(), "Velqar Motiloom");
}

TEST_F(LogSenderTest, TheInstalledSenderIsTheOneBesideTheProgram) {
    const MoLogsenderEndpoint endpoint = MoLogsenderInstalledEndpoint();
    const std::filesystem::path beside = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "qdlogsend";
    // The expectation follows what is on disk, so the test holds whether or not the sender has
    // been built: its path if it is there, an empty path if not.
    EXPECT_EQ(endpoint.senderPath, std::filesystem::exists(beside) ? beside.string() : std::string());
    EXPECT_EQ(endpoint.port, 16412u);
}

TEST_F(LogSenderTest, RecordsGoOutInTheirEnvelopeUnderTheirKey) {
    MoLogsenderInit({"", "", 16412});
    LogSendCore("project", someRecord());
    ASSERT_EQ(client.added.size(), 1u);
    EXPECT_EQ(client.added[0].first, "project");
    const std::string& text = client.added[0].second;
    EXPECT_EQ(text.rfind("{\"project\":{\"n\":\"1\"},\"time\":\"", 0), 0u) << text;
    // The clock time is unknown here, but its text has a fixed width. A matching start and the
    // length of a sample envelope therefore pin the shape.
    EXPECT_EQ(text.size(), std::string("{\"project\":{\"n\":\"1\"},\"time\":\"2016-05-01T09:05:07\"}").size()) << text;
}

TEST_F(LogSenderTest, CountsGoOnWhateverTheChoiceAndTheExitRecordCarriesThem) {
    gOptions->sendUsageStatistics = false;
    MoLogsenderInit({"", "", 16412});
    for (int i = 0; i < 3; ++i) MoSendCommandLog(u"StatsTestThrice");
    MoSendCommandLog(u"StatsTestWith@2");
    MoLogSender_addToggleSetupTrigger(u"button_StatsTestPane");
    EXPECT_EQ(MoLogSender_commandMap().at(u"StatsTestThrice"), 3);
    EXPECT_EQ(MoLogSender_commandMap().at(u"StatsTestWith@2"), 1);
    // The "@2" stays part of the key, so nothing is counted under the bare name.
    EXPECT_EQ(MoLogSender_commandMap().count(u"StatsTestWith"), 0u);
    EXPECT_EQ(MoLogSender_toggleSetupTriggerMap().at(u"button_StatsTestPane"), 1);
    // Switched on before the exit: the exit record carries the counts since
    // the start.
    gOptions->sendUsageStatistics = true;
    MoLogsenderSettingUpdate();
    // 61 ticks are expected in the record as "1", so it carries a scaled value and not the raw
    // ticks.
    views.ticks[u"Layout"] = 61;
    MoLogsenderExit();
    const std::vector<std::string> records = client.addedUnder("operation");
    ASSERT_EQ(records.size(), 1u);
    picojson::value parsed;
    // picojson::parse returns an error text, which is empty on success.
    ASSERT_TRUE(picojson::parse(parsed, records[0]).empty()) << records[0];
    const picojson::object& operation = parsed.get("operation").get<picojson::object>();
    EXPECT_EQ(operation.at("StatsTestThrice").get<std::string>(), "3");
    EXPECT_EQ(operation.at("StatsTestWith@2").get<std::string>(), "1");
    const picojson::value& etc = operation.at("_etc");
    EXPECT_EQ(etc.get("toggleSetupTriggerCount").get("button_StatsTestPane").get<std::string>(), "1");
    EXPECT_EQ(etc.get("viewActiveTime").get("Layout").get<std::string>(), "1");
    EXPECT_EQ(client.calls.back(), "release");
}

// Sending off, or the notice not yet shown: the library is started and
// released as ever and told no at once, no record reaches it and the timer
// stays off.
TEST_F(LogSenderTest, WithoutConsentNothingIsHandedOnAndTheLibraryIsToldNo) {
    const struct {
        const char* what;
        bool noticeShown;
        bool sending;
    } cases[] = {{"sending off", true, false}, {"the notice not yet shown", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share the same fakes, so the recordings are emptied before each run.
        client.calls.clear();
        client.added.clear();
        views.timer.clear();
        MoLogsenderSetNoticeShown(c.noticeShown);
        gOptions->sendUsageStatistics = c.sending;
        MoLogsenderInit({"", "", 16412});
        LogSendCore("project", someRecord());
        makeEnvironmentInfo();
        MoSendCommandLog(u"StatsTestWithoutConsent");
        MoLogsenderExit();
        EXPECT_TRUE(client.added.empty());
        EXPECT_EQ(client.calls.front().rfind("init2 ", 0), 0u);
        EXPECT_EQ(client.calls[1], "disable 1");
        EXPECT_EQ(client.calls.back(), "release");
        EXPECT_EQ(views.timer, std::vector<bool>{false});
    }
    // One command in each of the two runs: the counts go on without consent, and neither the exit
    // nor the next start resets them.
    EXPECT_EQ(MoLogSender_commandMap().at(u"StatsTestWithoutConsent"), 2);
}

// However the choice changed meanwhile, the library hears it before the
// next record: a "do not send" stops that record and the sender's uploads.
TEST_F(LogSenderTest, AChangedChoiceReachesTheLibraryBeforeTheNextRecord) {
    MoLogsenderInit({"", "", 16412});
    // The start has already told the library "disable 0"; clearing leaves just the calls made from
    // here on.
    client.calls.clear();
    gOptions->sendUsageStatistics = false;
    LogSendCore("project", someRecord());
    EXPECT_EQ(client.calls, std::vector<std::string>{"disable 1"});
    gOptions->sendUsageStatistics = true;
    LogSendCore("project", someRecord());
    EXPECT_EQ(client.calls, (std::vector<std::string>{"disable 1", "disable 0", "logAdd project"}));
    // Told once: no further state while it holds.
    LogSendCore("project", someRecord());
    EXPECT_EQ(client.calls.back(), "logAdd project");
    // Four calls in all: "disable 1", "disable 0" and two "logAdd project".
    EXPECT_EQ(client.calls.size(), 4u);
}

TEST_F(LogSenderTest, TheNoticeShownMidRunLetsRecordsThrough) {
    MoLogsenderSetNoticeShown(false);
    MoLogsenderInit({"", "", 16412});
    LogSendCore("environment", someRecord());
    EXPECT_TRUE(client.added.empty());
    MoLogsenderSetNoticeShown(true);
    MoLogsenderSettingUpdate();
    EXPECT_EQ(views.timer, (std::vector<bool>{false, true}));
    LogSendCore("environment", someRecord());
    // One, not two: the record handed over before the notice was dropped, not kept for later.
    EXPECT_EQ(client.addedUnder("environment").size(), 1u);
}

TEST_F(LogSenderTest, NothingIsHandedOnBeforeTheStartOrAfterTheEnd) {
    LogSendCore("project", someRecord());
    MoLogsenderInit({"", "", 16412});
    MoLogsenderExit();
    // Clears the calls but not the added records, so the last check still covers the record handed
    // over before the start.
    client.calls.clear();
    LogSendCore("project", someRecord());
    // A second exit must not release the library again.
    MoLogsenderExit();
    EXPECT_TRUE(client.calls.empty());
    EXPECT_TRUE(client.addedUnder("project").empty());
}

}  // namespace
