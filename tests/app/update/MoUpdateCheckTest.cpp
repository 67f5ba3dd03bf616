/*
 * Runs the update check end to end against a fake HTTP proxy on the loopback address and compares
 * the result, the log and the requests that arrived. A typical test loads its update-source text
 * with source(), starts a MoLoopbackServer, points http_proxy at it with useProxy() and then calls
 * the check with its own MoUpdateCheckParams. The environment variables, the resolver and the log
 * path belong to the whole process, so SetUp redirects them and TearDown undoes that.
 */
#include "app/update/MoUpdateCheck.h"

#include "app/foundation/MoLog.h"
#include "platform/net/MoNetConnection.h"
#include "tests/platform/net/MoLoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// In a request {EDITION}{PLATFORM} together become ".mac", so the first test expects a version
// document named ver.mac.xml.
const std::string kSource =
    "<QuendrithUpdate>"
    "<VersionInfoURL>http://updates.motiloom.example/ver{EDITION}{PLATFORM}.xml</VersionInfoURL>"
    "<RSSURL>http://updates.motiloom.example/rss.xml</RSSURL>"
    "<NoUpdateMessage>up to date</NoUpdateMessage><CheckFailDescription>d</CheckFailDescription>"
    "</QuendrithUpdate>";

std::string version(const std::string& inner) { return "<Version><Component>" + inner + "</Component></Version>"; }

const std::string kFeed =
    "<rss><channel><lastBuildDate>Mon, 07 Sep 2015 10:20:30 +0900</lastBuildDate></channel></rss>";

std::string okReply(const std::string& body) { return MoLoopbackServer::reply(body); }

// The update-source file in a resource folder of the test's own, a fake
// proxy on the loopback address named by http_proxy, and a resolver that
// records every lookup and answers none.
class MoUpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests of one program may run at once.
        folder_ = fs::path(std::getenv("TMPDIR")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder_);
        setenv("MOTILOOM_RES", folder_.c_str(), 1);
        unsetenv("https_proxy");
        // Only the proxy's own address resolves; another host is noted and gets an empty list. The
        // function captures the fixture, so TearDown has to put the previous resolver back before
        // the fixture goes.
        previous_ = MoSetNetResolver([this](const std::string& host) {
            lookups_ += host + ";";
            return host == "127.0.0.1" ? std::vector<std::string>{"127.0.0.1"} : std::vector<std::string>();
        });
        setLogFilePath(UnicodeString::FromUtf8((folder_ / "run.log").string()));
    }
    void TearDown() override {
        MoUpdaterXMLFileExit();
        MoSetNetResolver(previous_);
        unsetenv("MOTILOOM_RES");
        unsetenv("http_proxy");
        setLogFilePath(UnicodeString());
        fs::remove_all(folder_);
    }
    void source(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is complete on
        // disk before MoUpdaterXMLFileInit runs.
        std::ofstream(folder_ / "qdupdate.en.xml") << text;
        MoUpdaterXMLFileInit();
    }
    void useProxy(const MoLoopbackServer& proxy) {
        setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port()) + "/").c_str(), 1);
    }
    std::string logText() const {
        std::ifstream in(folder_ / "run.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder_;
    MoNetResolver previous_;
    std::string lookups_;
};

// Answers by path: a request head that contains /rss.xml gets the feed, a different one the
// version document. The strings are captured by value because the handler outlives the temporaries
// passed in.
MoLoopbackServer::Handler serving(const std::string& versionDocument, const std::string& feed = kFeed) {
    return [=](MoLoopbackServer::Peer& peer) {
        const std::string head = peer.readHead();
        peer.write(okReply(head.find("/rss.xml") != std::string::npos ? feed : versionDocument));
    };
}

// Release is compared before build: against the running 6.3.2 build 1133, release 3 with build 1
// is newer, while a missing release counts as 0 and loses even with build 2000. The displayed
// version joins major, minor and build without the release, unless the reply carries a
// VersionString. An update for another platform is not offered, yet its number is still reported
// as the latest.
TEST_F(MoUpdateCheckTest, ComparesTheRemoteVersionThroughTheProxy) {
    const struct {
        const char* what;
        std::string component;
        bool available;
        const char* latest;
    } cases[] = {
        {"next build", "<VersionMajor>6</VersionMajor><VersionMinor>3</VersionMinor><VersionRelease>2</VersionRelease>"
                       "<VersionBuild>1134</VersionBuild>", true, "6.3.1134"},
        {"same build", "<VersionMajor>6</VersionMajor><VersionMinor>3</VersionMinor><VersionRelease>2</VersionRelease>"
                       "<VersionBuild>1133</VersionBuild><VersionString>6.3.2 r</VersionString>", false, "6.3.2 r"},
        {"next release, lower build", "<VersionMajor>6</VersionMajor><VersionMinor>3</VersionMinor>"
                                      "<VersionRelease>3</VersionRelease><VersionBuild>1</VersionBuild>", true, "6.3.1"},
        {"no release counts as 0", "<VersionMajor>6</VersionMajor><VersionMinor>3</VersionMinor>"
                                   "<VersionBuild>2000</VersionBuild>", false, "6.3.2000"},
        {"other platform", "<VersionMajor>6</VersionMajor><VersionMinor>4</VersionMinor><VersionBuild>1</VersionBuild>"
                           "<TargetPlatform>win</TargetPlatform>", false, "6.4.1"},
        {"both platforms", "<VersionMajor>6</VersionMajor><VersionMinor>4</VersionMinor><VersionBuild>1</VersionBuild>"
                           "<TargetPlatform>win,mac</TargetPlatform>", true, "6.4.1"},
    };
    source(kSource);
    for (const auto& c : cases) {
        MoLoopbackServer proxy(serving(version(c.component)));
        useProxy(proxy);
        MoUpdateCheckParams params;
        checkForUpdateOfVersion(params, u"6.3.2");
        EXPECT_TRUE(params.checked) << c.what;
        EXPECT_EQ(params.updateAvailable, c.available) << c.what;
        EXPECT_EQ(params.latestVersion.ToUtf8(), c.latest) << c.what;
        EXPECT_EQ(params.currentVersion.ToUtf8(), "6.3.1133") << c.what;
        EXPECT_EQ(params.feedText, kFeed) << c.what;
        EXPECT_EQ(params.feedDate.ToUtf8(), "Mon, 07 Sep 2015 10:20:30 +0900") << c.what;
        EXPECT_EQ(params.messages.size(), 2u) << c.what;
        EXPECT_EQ(params.messages[u"NoUpdateMessage"].ToUtf8(), "up to date") << c.what;
        const auto heads = proxy.requests();
        ASSERT_EQ(heads.size(), 2u) << c.what;
        const std::string query = std::string("?platform=mac&os=") + MoGetOsVersionTag() +
                                  "&mo_version=6_3_2_1133&language=en HTTP/1.1\r\n";
        // With position 0 rfind matches only at the start of the head, which makes this a prefix
        // test. The request line holds the full URL because it goes to a proxy.
        EXPECT_EQ(heads[0].rfind("GET http://updates.motiloom.example/ver.mac.xml" + query, 0), 0u) << heads[0];
        EXPECT_EQ(heads[1].rfind("GET http://updates.motiloom.example/rss.xml" + query, 0), 0u) << heads[1];
    }
    std::string proxyOnly;
    // Two requests for each of the six cases make twelve lookups of the loopback address. A lookup
    // of the update host would add its name to the string and break the comparison.
    for (std::size_t i = 0; i < 2 * std::size(cases); ++i) proxyOnly += "127.0.0.1;";
    EXPECT_EQ(lookups_, proxyOnly) << "only the proxy is looked up";
}

// Two sources fail the host check although the domain appears in the address: in one a further
// label follows it, in the other it stands before the @, so the host is evil.test. Neither may
// cause a request. Faults in the server's reply show only after contact, so there the proxy must
// have been asked.
TEST_F(MoUpdateCheckTest, FailuresEndInTheirLogLine) {
    const struct {
        const char* what;
        std::string source;
        std::string versionDocument;
        const char* line;
        bool contacted;
    } cases[] = {
        {"no build number", kSource, version("<VersionMajor>6</VersionMajor><VersionMinor>3</VersionMinor>"),
         "Failed on loading XML from server.", true},
        {"broken reply", kSource, "<Version><Component>", "Failed on loading XML from server.", true},
        {"host outside the domain",
         "<QuendrithUpdate><VersionInfoURL>http://updates.motiloom.example.evil/v</VersionInfoURL></QuendrithUpdate>",
         "", "MoUpdaterHostCheck Error.", false},
        {"domain only in the user part",
         "<QuendrithUpdate><VersionInfoURL>http://x.motiloom.example@evil.test/v</VersionInfoURL></QuendrithUpdate>",
         "", "MoUpdaterHostCheck Error.", false},
        {"no address", "<QuendrithUpdate><RSSURL>http://updates.motiloom.example/r</RSSURL></QuendrithUpdate>", "",
         "MoUpdater Version Check Error.", false},
        {"broken source", "<QuendrithUpdate>", "", "MoUpdater Version Check Error.", false},
    };
    for (const auto& c : cases) {
        // Without this a line left by an earlier case could satisfy the search below.
        fs::remove(folder_ / "run.log");
        source(c.source);
        MoLoopbackServer proxy(serving(c.versionDocument));
        useProxy(proxy);
        MoUpdateCheckParams params;
        checkForUpdateOfVersion(params, u"6.3.2");
        EXPECT_FALSE(params.checked) << c.what;
        EXPECT_EQ(params.currentVersion.ToUtf8(), "6.3.1133") << c.what;
        EXPECT_NE(logText().find(c.line), std::string::npos) << c.what << "\n" << logText();
        EXPECT_EQ(proxy.requests().empty(), !c.contacted) << c.what;
    }
}

TEST_F(MoUpdateCheckTest, ShippedSourcesNameNoServer) {
    unsetenv("MOTILOOM_RES");
    for (const char* language : {"en", "ja", "zh"}) {
        fs::remove(folder_ / "run.log");
        // The shipped file of each language, as the program would load it.
        const fs::path shipped = fs::path(MO_SOURCE_DIR) / "Main/Res" / (std::string("qdupdate.") + language + ".xml");
        // Each language's file is copied under the name source() also writes, so the same load
        // path reads all three. From the second language on the file exists already, which
        // overwrite_existing allows.
        fs::copy_file(shipped, folder_ / "qdupdate.en.xml", fs::copy_options::overwrite_existing);
        setenv("MOTILOOM_RES", folder_.c_str(), 1);
        MoUpdaterXMLFileInit();
        MoUpdateCheckParams params;
        checkForUpdate(params);
        EXPECT_FALSE(params.checked) << language;
        const std::string log = logText();
        EXPECT_NE(log.find("MoUpdater Version Check Error."), std::string::npos) << language << log;
        // A missing file logs retry lines, so their absence shows that the error above comes from
        // the file's content and not from failing to find it.
        EXPECT_EQ(log.find("Load Retry"), std::string::npos) << language << log;
    }
    EXPECT_EQ(lookups_, "");
}

TEST_F(MoUpdateCheckTest, MissingSourceIsTriedTenTimes) {
    // No source() call came before, so the folder holds no source file and the load is retried
    // until it gives up.
    MoUpdaterXMLFileInit();
    const std::string log = logText();
    std::size_t lines = 0;
    const std::string line = "MoUpdater Version Check XML(1) Error. Load Retry : ";
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++lines;
    EXPECT_EQ(lines, 10u);
    MoUpdateCheckParams params;
    checkForUpdateOfVersion(params, u"6.3.2");
    EXPECT_NE(logText().find("MoUpdater Version Check Error."), std::string::npos);
}

TEST_F(MoUpdateCheckTest, ACheckStillRunningOutlivesExit) {
    source(kSource);
    std::atomic<bool> asked{false};
    const std::string document =
        version("<VersionMajor>9</VersionMajor><VersionMinor>0</VersionMinor><VersionBuild>1</VersionBuild>");
    // The pause holds the reply back after asked is set, which gives the test thread 100 ms to
    // call MoUpdaterXMLFileExit while the check is still waiting. The captured asked and document
    // are declared before the server, so they outlive it.
    MoLoopbackServer proxy([&](MoLoopbackServer::Peer& peer) {
        const std::string head = peer.readHead();
        asked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peer.write(okReply(head.find("/rss.xml") != std::string::npos ? kFeed : document));
    });
    useProxy(proxy);
    MoUpdateCheckParams params;
    std::thread check([&] { checkForUpdateOfVersion(params, u"6.3.2"); });
    while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    MoUpdaterXMLFileExit();
    // The check writes params in its own thread, so they may be read only after the join.
    check.join();
    EXPECT_TRUE(params.checked);
    EXPECT_TRUE(params.updateAvailable);
    EXPECT_EQ(params.feedDate.ToUtf8(), "Mon, 07 Sep 2015 10:20:30 +0900");
}

}  // namespace
