// The project's dumper for "motool dump IN.mopj": the project file and each
// document it names, each as this program writes it, so that a project and
// its round-tripped copy dump alike.
#include "app/editing/MoController.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/project/MoProject.h"
#include "app/model/MoSerializable.h"
#include "tools/motool/MoToolDump.h"
#include "tools/motool/MoToolProject.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <vector>

MoToolConsolePresenter::MoToolConsolePresenter() : previous_(MoSetMessagePresenter(this)) {}

MoToolConsolePresenter::~MoToolConsolePresenter() { MoSetMessagePresenter(previous_); }

int MoToolConsolePresenter::present(const MoMessageRequest& request, MoMsgDlgHandler*) {
    std::fprintf(stderr, "motool: %s\n", request.text.ToUtf8().c_str());
    return MoHasAnyButton(request.buttons, MoMsgDlgBtn::Yes) ? MoQueryResult::Yes : MoQueryResult::OK;
}

std::unique_ptr<MoProject> MoToolOpenProject(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error || !std::filesystem::is_regular_file(absolute)) {
        std::fprintf(stderr, "motool: no project file at %s\n", path.c_str());
        return nullptr;
    }
    // The signal settings a project loads live in the product data folder.
    MoPath::createDirectory(getProductDataFolder(false));
    auto project = std::make_unique<MoProject>(UnicodeString(absolute.string()));
    gController.project = project.get();
    if (!project->loadFromFile()) {
        gController.project = nullptr;
        std::fprintf(stderr, "motool: cannot read the project %s\n", path.c_str());
        return nullptr;
    }
    return project;
}

std::string MoToolSerialize(MoDocumentBase& document) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "motool-dump";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / ("document-" + std::to_string(::getpid()) + ".xml");
    // The document base's save alone: a project writes no resource here.
    const bool saved = document.MoDocumentBase::saveToFile(UnicodeString(file.string()), MoSerializable(false), false);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::filesystem::remove(file, error);
    return saved ? text.str() : std::string();
}

namespace {

const char* kindName(const MoDocumentBase* document) {
    switch (document->classId) {
    case MoClassId::cellMap: return "cell map";
    case MoClassId::animePack: return "animation pack";
    case MoClassId::effect: return "effect";
    case MoClassId::sequencePack: return "sequence pack";
    default: return "document";
    }
}

int dumpProject(const std::string& path) {
    MoToolConsolePresenter presenter;
    std::unique_ptr<MoProject> project = MoToolOpenProject(path);
    if (!project) return 1;
    std::string out = "== project " + project->relativePath().ToUtf8() + "\n";
    project->makeSerializerCache(project->serializerCache_);
    out += MoToolSerialize(*project);
    std::vector<MoDocumentBase*> resources;
    project->getResources(resources);
    for (MoDocumentBase* document : resources) {
        out += std::string("\n== ") + kindName(document) + " " + document->path.ToUtf8() + "\n";
        out += MoProject::isLoadFailed(document) ? std::string("(not loaded)\n") : MoToolSerialize(*document);
    }
    for (const auto& [imagePath, image] : project->images_) out += "\n== image " + imagePath.ToUtf8() + "\n";
    gController.project = nullptr;
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

const MoToolDumper reg("mopj", &dumpProject);

} // namespace
