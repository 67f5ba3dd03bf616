#pragma once
// Test helpers of the sender: a statistics server on loopback, programs
// run without a shell, files with chosen times, zip entries, and a folder
// of network interfaces.

#include "libqdlog/qdlogsend/MachineId.h"
#include "libqdlog/qdlogsend/SendThread.h"
#include "tests/platform/ipc/IpcTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

// A statistics server on 127.0.0.1 at an ephemeral port, one connection at
// a time, each answered as set.
class FakeStatisticsServer {
public:
    enum class Answer {
        Accept,             // 00 00 00 00
        Refuse,             // 00 00 00 01
        CloseWithoutReply,  // reads the upload, then closes
        Silent,             // reads the upload, never answers, keeps the connection
        Flood,              // answers with 1 MiB of 01 bytes
    };
    struct Upload {
        std::string header;   // the 28 bytes
        std::string archive;  // the bytes the header announced
    };

    explicit FakeStatisticsServer(Answer answer = Answer::Accept);
    ~FakeStatisticsServer();
    int port() const { return port_; }
    void setAnswer(Answer answer) { answer_ = answer; }
    int connections() const { return connections_; }
    std::vector<Upload> uploads() const;
    bool waitForUploads(std::size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const;

private:
    void serve(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<Answer> answer_;
    std::atomic<int> connections_{0};
    std::atomic<bool> running_{true};
    mutable std::mutex mutex_;
    std::vector<Upload> uploads_;
    std::vector<int> held_;
    std::thread thread_;
};

// A TCP port on loopback where nothing listens.
int closedPort();

// Runs a program (no shell, no PATH search) with extra environment entries
// ("NAME=value") and waits for it; its exit status (-1 when it did not end
// by itself). Its standard output and error go to output when given.
int runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
               std::string* output = nullptr);
// Starts one without waiting; its id, or -1.
pid_t startProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
// Waits up to limit for a started program; its exit status, or -1 when it
// still runs (it is then left running).
int waitProgram(pid_t pid, std::chrono::milliseconds limit);

void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
// Sets a file's modification time to seconds after an arbitrary base.
void setModified(const std::string& path, int seconds);
// Names in a folder, sorted; none when it cannot be read.
std::vector<std::string> folderNames(const std::string& path);
mode_t modeOf(const std::string& path);

// The entries of a zip file (name and content) as minizip's reader sees them.
std::vector<std::pair<std::string, std::string>> zipEntries(const std::string& path);

struct FakeInterface {
    std::string name;
    std::string address;  // "aa:bb:cc:dd:ee:ff" or anything
    std::string type = "1";
};
// Lays the interfaces out like /sys/class/net under folder, with a route
// file whose default route goes through defaultRoute (none when empty).
qdlogsend::MacSource makeMacSource(const std::string& folder, const std::vector<FakeInterface>& interfaces,
                                   const std::string& defaultRoute);

// Local time points.
std::chrono::system_clock::time_point localTimePoint(int year, int month, int day, int hour, int minute, int second,
                                                     int millisecond = 0);

// A home folder of its own, a fixed clock, one network interface
// (02:42:ac:11:00:02) and short times for the sender's parts.
class SenderTest : public ::testing::Test {
protected:
    static constexpr const char* kMachineId = "dc8295b13456d978097fd99a7eb82fb3a55c2fcc";

    qdlogsend::SendEnvironment environment();
    qdlogsend::SendSettings settings(const std::string& prefix = "mo6") const;
    // A thread whose data folder is set, sending enabled unless told.
    std::unique_ptr<qdlogsend::SendThread> makeThread(const qdlogsend::SendSettings& settings, bool enabled = true);
    std::string dataFolder() const { return home / "Documents/Quendrith/qdlog/test"; }
    std::string sentFolder() const { return dataFolder() + "/sent"; }
    // A log file of the data folder with content, modified at seconds.
    std::string writeLog(const std::string& name, const std::string& content, int seconds = 0);

    TempFolder home;
    TempFolder interfaces;
    qdlogsend::MacSource mac = makeMacSource(interfaces.path(), {{"eth0", "02:42:ac:11:00:02"}}, "eth0");
    std::chrono::system_clock::time_point now = localTimePoint(2015, 3, 7, 14, 5, 9, 345);
    FakeStatisticsServer server;
};
