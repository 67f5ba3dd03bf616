#pragma once
// Files and processes for the converter tests.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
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
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a shell command in `folder`, capturing both streams.
inline RunResult run(const std::string& command, const std::filesystem::path& folder)
{
    const auto outFile = folder / ".stdout";
    const auto errFile = folder / ".stderr";
    const std::string line = "cd '" + folder.string() + "' && { " + command + " ; } >'" + outFile.string() + "' 2>'"
                             + errFile.string() + "' </dev/null";
    const int status = std::system(line.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return result;
}

} // namespace convtest
