#pragma once
// Files and processes for the converter tests.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace convtest {

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::filesystem::path dataPath(const std::string& name)
{
    // The build names the folder too: CTest may not pass the environment on.
    const char* root = std::getenv("MOTILOOM_TEST_DATA");
    return std::filesystem::path(root && *root ? root : MO_CONVERTER_TEST_DATA) / "Converter" / name;
}

// A fresh folder, removed with its contents at the end of the test.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moconv.XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    std::filesystem::path write(const std::string& name, const std::string& bytes) const
    {
        writeFile(m_path / name, bytes);
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

struct RunResult {
    int exitCode = -1;  // -1 when the process did not exit (a signal ended it)
    std::string out;
    std::string err;
    long maxResidentKb = 0;
    double seconds = 0;
};

// Runs `body` in a child process in `folder`, its streams captured, and
// returns what `body` returns as the exit code. The child gets SIGALRM
// after `limitSeconds`, so a body that never ends fails instead of hanging.
inline RunResult runInChild(const std::filesystem::path& folder, const std::function<int()>& body,
                            unsigned limitSeconds = 120)
{
    const auto outFile = folder / ".stdout";
    const auto errFile = folder / ".stderr";
    const auto start = std::chrono::steady_clock::now();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0
            || ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::alarm(limitSeconds);
        const int code = body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    RunResult result;
    int status = 0;
    struct rusage usage {};
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.maxResidentKb = usage.ru_maxrss;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return result;
}

// Runs a shell command in `folder`, capturing both streams.
inline RunResult run(const std::string& command, const std::filesystem::path& folder)
{
    return runInChild(folder, [&] {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
}

} // namespace convtest
