// The upload round against a statistics server on loopback.
#include "libqdlog/qdlogsend/ReportConnection.h"
#include "libqdlog/qdlogsend/Compress.h"
#include "tests/libqdlog/qdlogsend/SenderTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <filesystem>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using qdlogsend::UploadResult;
using Answer = FakeStatisticsServer::Answer;

namespace {

std::string logContent(int lines = 2) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "{ \"ver\":100, \"build\":\"1133\", \"k\":" + std::to_string(i) + ", \"mid\":\"x\" }\n";
    return text;
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

}  // namespace

TEST_F(SenderTest, AnAcceptedUploadLeavesOneArchiveInSent) {
    std::string content = logContent();
    writeLog("01150207_14_mo6.json", content);
    auto thread = makeThread(settings());
    thread->SendFiles();

    ASSERT_EQ(server.uploads().size(), 1u);
    const auto upload = server.uploads()[0];
    EXPECT_EQ(upload.header.substr(0, 12), "qdlog report");
    EXPECT_EQ(bigEndian(upload.header, 12), 1u);
    EXPECT_EQ(upload.header.substr(16, 8), std::string(8, '\0'));
    EXPECT_EQ(bigEndian(upload.header, 24), upload.archive.size());

    EXPECT_EQ(folderNames(dataFolder()), std::vector<std::string>{"sent"}) << "no log, copy or archive left";
    ASSERT_EQ(folderNames(sentFolder()), std::vector<std::string>{"01150207_14_mo6_0509_345.zip"});
    std::string kept = sentFolder() + "/01150207_14_mo6_0509_345.zip";
    EXPECT_EQ(readFile(kept), upload.archive) << "the archive kept is the one the server took";
    EXPECT_EQ(modeOf(sentFolder()), 0700u);
    EXPECT_EQ(modeOf(kept), 0600u);

    std::string entry = std::string("01150207_14_mo6_0509_345_") + kMachineId + ".json";
    auto entries = zipEntries(kept);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, entry);
    EXPECT_EQ(entries[0].second, content);

    std::string tested;
    EXPECT_EQ(runProgram({"/usr/bin/unzip", "-t", kept}, {}, &tested), 0) << tested;
    std::string output;
    EXPECT_EQ(runProgram({"/usr/bin/python3", "-c",
                          "import sys, zipfile\n"
                          "z = zipfile.ZipFile(sys.argv[1])\n"
                          "i = z.infolist()\n"
                          "assert len(i) == 1 and i[0].filename == sys.argv[2], i\n"
                          "assert i[0].compress_type == zipfile.ZIP_DEFLATED\n"
                          "assert z.testzip() is None\n"
                          "sys.stdout.write(z.read(i[0]).decode())\n",
                          kept, entry},
                         {}, &output),
              0)
        << output;
    EXPECT_EQ(output, content);
}

TEST_F(SenderTest, AFailedUploadKeepsTheLogAndNothingElse) {
    struct Case {
        const char* what;
        Answer answer;
        bool refusedPort;
    } cases[] = {
        {"refused archive", Answer::Refuse, false},
        {"closed without a reply", Answer::CloseWithoutReply, false},
        {"nobody listens", Answer::Accept, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setAnswer(c.answer);
        std::string log = writeLog("01150207_14_mo6.json", logContent());
        auto s = settings();
        if (c.refusedPort) s.g_ReportPort = closedPort();
        makeThread(s)->SendFiles();
        EXPECT_EQ(folderNames(dataFolder()), std::vector<std::string>{"01150207_14_mo6.json"});
        EXPECT_EQ(readFile(log), logContent());
        EXPECT_TRUE(folderNames(sentFolder()).empty());
    }
}

TEST_F(SenderTest, HeaderOfA1000ByteArchive) {
    auto thread = makeThread(settings());
    EXPECT_EQ(thread->Send(std::vector<unsigned char>(1000, 0x55)), UploadResult::Accepted);
    ASSERT_EQ(server.uploads().size(), 1u);
    EXPECT_EQ(server.uploads()[0].header, std::string("qdlog report\0\0\0\1\0\0\0\0\0\0\0\0\0\0\x03\xE8", 28));
    EXPECT_EQ(server.uploads()[0].archive, std::string(1000, 0x55));
    EXPECT_EQ(thread->Send({}), UploadResult::Failed) << "nothing to send";
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(SenderTest, ARoundKeepsTheNewestTenLogsAndTwentyArchives) {
    for (int i = 0; i < 12; ++i) writeLog("01150207_" + std::to_string(10 + i) + "_mo6.json", logContent(), i);
    std::filesystem::create_directories(sentFolder());
    for (int i = 0; i < 21; ++i) {
        std::string archive = sentFolder() + "/01150207_10_mo6_00" + std::to_string(10 + i) + "_000.zip";
        writeFile(archive, "PK");
        setModified(archive, i);
    }
    makeThread(settings())->SendFiles();

    std::vector<std::string> uploadedStems;
    for (const auto& upload : server.uploads()) {
        std::string path = home / "upload.zip";
        writeFile(path, upload.archive);
        auto entries = zipEntries(path);
        ASSERT_EQ(entries.size(), 1u);
        uploadedStems.push_back(entries[0].first.substr(0, 15));
    }
    std::vector<std::string> expected;
    for (int i = 2; i < 12; ++i) expected.push_back("01150207_" + std::to_string(10 + i) + "_mo6");
    EXPECT_EQ(uploadedStems, expected) << "the two oldest deleted unsent, the rest oldest first";
    EXPECT_EQ(folderNames(dataFolder()), std::vector<std::string>{"sent"});
    auto archives = folderNames(sentFolder());
    EXPECT_EQ(archives.size(), 20u);
    EXPECT_EQ(std::count(archives.begin(), archives.end(), "01150207_10_mo6_0010_000.zip"), 0)
        << "the oldest archives went";
}

TEST_F(SenderTest, LogsOutsideTheSizeBoundsGoUnsent) {
    writeLog("01150207_10_mo6.json", std::string(63, 'x'), 1);
    writeLog("01150207_11_mo6.json", std::string(64, 'y'), 2);
    makeThread(settings())->SendFiles();
    ASSERT_EQ(server.uploads().size(), 1u);
    EXPECT_EQ(folderNames(dataFolder()), std::vector<std::string>{"sent"});
}

TEST_F(SenderTest, FilesNotOfTheUploadsFormAreLeftAlone) {
    std::string empty = writeLog("01150207_14.json", logContent());
    std::string other = writeLog("notes.json", logContent());
    std::string target = writeLog("target.txt", logContent());
    std::string link = dataFolder() + "/01150207_15_mo6.json";
    std::filesystem::create_symlink(target, link);
    makeThread(settings())->SendFiles();
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(folderNames(dataFolder()),
              (std::vector<std::string>{"01150207_14.json", "01150207_15_mo6.json", "notes.json", "target.txt"}));
}

TEST_F(SenderTest, AnEmptyHostNeverConnects) {
    writeLog("01150207_14_mo6.json", logContent());
    auto s = settings();
    s.g_ReportHost = "";
    makeThread(s)->SendFiles();
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(folderNames(dataFolder()), std::vector<std::string>{"01150207_14_mo6.json"});
}

TEST_F(SenderTest, ASilentServerEndsTheRoundAfterTheTimeLimit) {
    server.setAnswer(Answer::Silent);
    for (int i = 0; i < 3; ++i) writeLog("01150207_1" + std::to_string(i) + "_mo6.json", logContent(), i);
    auto start = std::chrono::steady_clock::now();
    makeThread(settings())->SendFiles();
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 190ms);
    EXPECT_LT(took, 2s);
    EXPECT_EQ(server.connections(), 1) << "the other logs wait for the next round";
    EXPECT_EQ(folderNames(dataFolder()).size(), 3u);
}

TEST_F(SenderTest, AFloodingServerGivesItsFirstFourBytesOnly) {
    server.setAnswer(Answer::Flood);
    auto thread = makeThread(settings());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(thread->Send(std::vector<unsigned char>(100, 1)), UploadResult::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    // Exactly four bytes are taken, however many wait.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
    std::string flood(100000, '\0');
    ASSERT_GT(::send(pair[1], flood.data(), flood.size(), MSG_DONTWAIT), 4);
    int waiting = 0;
    ::ioctl(pair[0], FIONREAD, &waiting);
    unsigned char reply[4];
    bool timedOut = false;
    EXPECT_TRUE(qdlogsend::ReceiveReply(pair[0], reply, std::chrono::steady_clock::now() + 1s, timedOut));
    int left = 0;
    ::ioctl(pair[0], FIONREAD, &left);
    EXPECT_EQ(left, waiting - 4);
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST_F(SenderTest, SendingCarriesOnUntilEveryByteIsOutOrTheDeadline) {
    std::vector<unsigned char> bytes(4 << 20, 7);
    {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
        bool timedOut = false;
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(qdlogsend::SendAll(pair[0], bytes.data(), bytes.size(), start + 200ms, timedOut));
        EXPECT_TRUE(timedOut) << "the peer read nothing";
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        ::close(pair[0]);
        ::close(pair[1]);
    }
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
    std::size_t received = 0;
    std::thread reader([&] {
        std::vector<char> sink(1 << 16);
        auto end = std::chrono::steady_clock::now() + 5s;
        while (received < bytes.size() && std::chrono::steady_clock::now() < end) {
            ssize_t n = ::recv(pair[1], sink.data(), sink.size(), 0);
            if (n > 0)
                received += std::size_t(n);
            else
                std::this_thread::sleep_for(1ms);  // the peer takes its time
        }
    });
    bool timedOut = false;
    EXPECT_TRUE(qdlogsend::SendAll(pair[0], bytes.data(), bytes.size(), std::chrono::steady_clock::now() + 5s,
                                   timedOut));
    reader.join();
    EXPECT_EQ(received, bytes.size());
    ::close(pair[0]);
    ::close(pair[1]);
}

// A log put in the place of a listed one as a pipe, a folder, a device, a
// socket or a link is refused at once by every step that reads it: the
// copy, the archive and the whole read. A regular log passes each.
TEST_F(SenderTest, WhatIsNoRegularFileIsRefusedAtOnceByEveryRead) {
    auto thread = makeThread(settings());
    std::filesystem::create_directories(dataFolder());
    const MoHostileFiles files(dataFolder(), "_mo6.json", logContent());
    std::vector<MoHostileEntry> entries = files.entries();
    entries.push_back({"a regular log", dataFolder() + "/regular_mo6.json", 0});
    for (const MoHostileEntry& entry : entries) {
        std::string copy;
        bool archived = false, read = false;
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(files.returnsWithoutWaiting([&] {
            copy = thread->CopyDetail(entry.path);
            archived = qdlogsend::Compress(home / "out.zip", entry.path);
            read = qdlogsend::FileAllRead(entry.path, bytes, 0);
        })) << entry.what << " held the sender";
        // The sender never follows a link: it would send what it points at.
        const bool readable = entry.what == std::string("a regular log");
        EXPECT_EQ(!copy.empty(), readable) << entry.what;
        EXPECT_EQ(archived, readable) << entry.what;
        EXPECT_EQ(read, readable) << entry.what;
        if (!copy.empty()) ::unlink(copy.c_str());
        ::unlink((home / "out.zip").c_str());
    }
}
