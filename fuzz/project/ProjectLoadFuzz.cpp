// A project arrives as a folder of documents from another machine or an
// older editor: opening any project file with any documents beside it must
// end in a project or a refusal with its message, never in a crash. One
// input holds the whole folder, each file after a line
//   ==> NAME
// (a relative path of letters, digits, '.', '_', '-' and '/'); the first
// file is the project file. A file's bytes end at the newline before the
// next such line.
#include "app/editing/MoController.h"
#include "app/project/MoProject.h"
#include "app/startup/MoServices.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The run's own folder: HOME (the product data folder and its signal
// settings) and the project's folder, removed at the end of the run.
fs::path gFolder;
std::unique_ptr<MoServices> gServices;

struct File {
    std::string name;
    std::string_view bytes;
};

// A path that stays inside the project folder, or empty.
std::string checkedName(std::string_view name)
{
    if (name.empty() || name.size() > 100 || name.front() == '/')
        return {};
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
                           || c == '_' || c == '-' || c == '/';
        if (!plain)
            return {};
    }
    for (const fs::path& part : fs::path(name)) {
        if (part.empty() || part == "." || part == "..")
            return {};
    }
    return std::string(name);
}

std::vector<File> splitFiles(std::string_view input)
{
    static constexpr std::string_view kMarker = "\n==> ";
    std::vector<File> files;
    std::string_view rest = input;
    if (rest.substr(0, kMarker.size() - 1) != kMarker.substr(1))
        return files;
    rest.remove_prefix(kMarker.size() - 1);
    while (true) {
        const size_t lineEnd = rest.find('\n');
        const std::string_view name = rest.substr(0, lineEnd);
        const std::string_view body = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);
        const size_t next = body.find(kMarker);
        if (std::string checked = checkedName(name); !checked.empty())
            files.push_back({checked, body.substr(0, next)});
        else if (files.empty())
            return files;  // the project file must have a name
        if (next == std::string_view::npos)
            return files;
        rest = body.substr(next + kMarker.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char name[] = "/tmp/fuzz_project.XXXXXX";
    if (!mkdtemp(name))
        std::abort();
    gFolder = name;
    fs::create_directories(gFolder / "home");
    setenv("HOME", (gFolder / "home").c_str(), 1);
    // Every process-wide service, as the program has them; message boxes
    // answer with the neutral presenter's Cancel.
    gServices = std::make_unique<MoServices>(MoEditorServiceOptions());
    std::atexit([] {
        gServices.reset();
        std::error_code ignored;
        fs::remove_all(gFolder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<File> files = splitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    if (files.empty())
        return 0;
    const fs::path folder = gFolder / "project";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    for (const File& file : files) {
        const fs::path path = folder / file.name;
        fs::create_directories(path.parent_path(), ignored);
        std::ofstream(path, std::ios::binary).write(file.bytes.data(), std::streamsize(file.bytes.size()));
    }

    auto project = std::make_unique<MoProject>(UnicodeString((folder / files.front().name).string()));
    gController.project = project.get();
    project->loadFromFile();
    gController.project = nullptr;
    return 0;
}
