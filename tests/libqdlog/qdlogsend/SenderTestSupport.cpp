#include "tests/libqdlog/qdlogsend/SenderTestSupport.h"

#include <minizip/unzip.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

int loopbackListener(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no loopback socket");
    port = ntohs(address.sin_port);
    return fd;
}

// Reads exactly size bytes, waiting up to 5 s for each piece.
bool readExactly(int fd, std::string& out, std::size_t size) {
    out.resize(size);
    std::size_t got = 0;
    while (got < size) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 5000) <= 0) return false;
        ssize_t n = ::recv(fd, out.data() + got, size - got, 0);
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return true;
}

}  // namespace

FakeStatisticsServer::FakeStatisticsServer(Answer answer) : answer_(answer) {
    listener_ = loopbackListener(port_);
    ::listen(listener_, 16);
    thread_ = std::thread([this] {
        while (running_) {
            pollfd wait{listener_, POLLIN, 0};
            if (::poll(&wait, 1, 10) <= 0) continue;
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++connections_;
            serve(fd);
        }
    });
}

FakeStatisticsServer::~FakeStatisticsServer() {
    running_ = false;
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listener_);
}

void FakeStatisticsServer::serve(int fd) {
    Upload upload;
    if (!readExactly(fd, upload.header, 28)) {
        ::close(fd);
        return;
    }
    const auto* h = reinterpret_cast<const unsigned char*>(upload.header.data());
    std::uint32_t length = (std::uint32_t(h[24]) << 24) | (std::uint32_t(h[25]) << 16) | (std::uint32_t(h[26]) << 8) | h[27];
    if (length > (200u << 20) || !readExactly(fd, upload.archive, length)) {
        ::close(fd);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        uploads_.push_back(std::move(upload));
    }
    Answer answer = answer_;
    if (answer == Answer::Accept || answer == Answer::Refuse) {
        unsigned char reply[4] = {0, 0, 0, static_cast<unsigned char>(answer == Answer::Refuse ? 1 : 0)};
        (void)!::send(fd, reply, 4, MSG_NOSIGNAL);
    } else if (answer == Answer::Flood) {
        std::string flood(1 << 20, '\1');
        (void)!::send(fd, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    if (answer == Answer::Silent || answer == Answer::Flood)
        held_.push_back(fd);
    else
        ::close(fd);
}

std::vector<FakeStatisticsServer::Upload> FakeStatisticsServer::uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
}

bool FakeStatisticsServer::waitForUploads(std::size_t count, std::chrono::milliseconds limit) const {
    auto end = std::chrono::steady_clock::now() + limit;
    while (uploads().size() < count) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int closedPort() {
    int port = 0;
    int fd = loopbackListener(port);
    ::close(fd);
    return port;
}

namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& e : extra) replaced = replaced || e.rfind(name, 0) == 0;
        if (!replaced) merged.push_back(text);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outputFd) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(environment);
    std::vector<char*> argp, envp;
    for (std::string& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
        posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
    }
    pid_t pid = -1;
    if (::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

pid_t startProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    return spawn(argv, environment, -1);
}

int waitProgram(pid_t pid, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 || std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               std::string* output) {
    int pipeFds[2] = {-1, -1};
    if (output && ::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    pid_t pid = spawn(argv, environment, output ? pipeFds[1] : -1);
    if (output) {
        ::close(pipeFds[1]);
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output->append(buffer, std::size_t(n));
        ::close(pipeFds[0]);
    }
    if (pid < 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void setModified(const std::string& path, int seconds) {
    timespec times[2] = {{1400000000 + seconds, 0}, {1400000000 + seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::vector<std::string> folderNames(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* folder = ::opendir(path.c_str())) {
        while (dirent* entry = ::readdir(folder))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        ::closedir(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::vector<std::pair<std::string, std::string>> zipEntries(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip) return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::string content(info.uncompressed_size, '\0');
        if (unzOpenCurrentFile(zip) != UNZ_OK) break;
        int got = unzReadCurrentFile(zip, content.data(), unsigned(content.size()));
        unzCloseCurrentFile(zip);
        if (got != int(content.size())) break;
        entries.emplace_back(name, std::move(content));
    }
    unzClose(zip);
    return entries;
}

qdlogsend::MacSource makeMacSource(const std::string& folder, const std::vector<FakeInterface>& interfaces,
                                   const std::string& defaultRoute) {
    qdlogsend::MacSource source{folder + "/net", folder + "/route"};
    std::filesystem::create_directories(source.netFolder);
    for (const FakeInterface& i : interfaces) {
        std::filesystem::create_directories(source.netFolder + "/" + i.name);
        writeFile(source.netFolder + "/" + i.name + "/address", i.address + "\n");
        writeFile(source.netFolder + "/" + i.name + "/type", i.type + "\n");
    }
    std::string route = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    route += "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\n";
    if (!defaultRoute.empty()) route += defaultRoute + "\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n";
    writeFile(source.routeFile, route);
    return source;
}

std::chrono::system_clock::time_point localTimePoint(int year, int month, int day, int hour, int minute, int second,
                                                     int millisecond) {
    return std::chrono::system_clock::from_time_t(localTime(year, month, day, hour, minute, second)) +
           std::chrono::milliseconds(millisecond);
}

qdlogsend::SendEnvironment SenderTest::environment() {
    qdlogsend::SendEnvironment env;
    env.home = home.path();
    env.now = [this] { return now; };
    env.mac = mac;
    env.systemLog = [](const std::string&) {};
    env.pause = std::chrono::milliseconds(10);
    env.connectLimit = std::chrono::milliseconds(500);
    env.transferLimit = std::chrono::milliseconds(200);
    return env;
}

qdlogsend::SendSettings SenderTest::settings(const std::string& prefix) const {
    qdlogsend::SendSettings s;
    s.g_AppID = "test";
    s.g_Prefix = prefix;
    s.g_ReportHost = "127.0.0.1";
    s.g_ReportPort = server.port();
    s.gReportSendInterval = -1;
    return s;
}

std::unique_ptr<qdlogsend::SendThread> SenderTest::makeThread(const qdlogsend::SendSettings& s, bool enabled) {
    auto thread = std::make_unique<qdlogsend::SendThread>(s, environment());
    thread->SetDirectory(dataFolder());
    if (enabled) thread->SetSendingState(true);
    return thread;
}

std::string SenderTest::writeLog(const std::string& name, const std::string& content, int seconds) {
    std::filesystem::create_directories(dataFolder());
    std::string path = dataFolder() + "/" + name;
    writeFile(path, content);
    setModified(path, seconds);
    return path;
}
