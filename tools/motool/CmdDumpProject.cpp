// The project's dumper for "motool dump IN.mopj": the project file and each
// document it names, each as this program writes it, so that a project and
// its round-tripped copy dump alike.
#include "app/editing/MoController.h"
#include "app/foundation/MoMessage.h"
#include "app/model/MoSerializable.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoXmlDom.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "tools/motool/MoToolDump.h"
#include "tools/motool/MoToolProject.h"

#include <cstdio>
#include <filesystem>
#include <vector>

// Installs itself as the message presenter and keeps the one it replaces. Nested presenters must
// end in reverse order, or the destructor would put back the wrong one.
MoToolConsolePresenter::MoToolConsolePresenter() : previous_(MoSetMessagePresenter(this)) {}

MoToolConsolePresenter::~MoToolConsolePresenter() { MoSetMessagePresenter(previous_); }

// Answers at once, so no question halts a command: Yes where that button is offered, otherwise OK.
int MoToolConsolePresenter::present(const MoMessageRequest& request, MoMsgDlgHandler*) {
    std::fprintf(stderr, "motool: %s\n", request.text.ToUtf8().c_str());
    return MoHasAnyButton(request.buttons, MoMsgDlgBtn::Yes) ? MoQueryResult::Yes : MoQueryResult::OK;
}

// Clears the global pointer only when it refers to this project, before the delete, so that it
// never dangles and another open project stays current.
void MoToolProjectDeleter::operator()(MoProject* project) const {
    if (gController.project == project) gController.project = nullptr;
    delete project;
}

// Returns the owning pointer, or null after printing the reason. The path is made absolute and
// normalised before the project gets it.
MoToolProjectPtr MoToolOpenProject(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error || !std::filesystem::is_regular_file(absolute)) {
        std::fprintf(stderr, "motool: no project file at %s\n", path.c_str());
        return nullptr;
    }
    MoToolProjectPtr project(new MoProject(UnicodeString(absolute.string())));
    // Set before loading. If the load fails, the returning pointer's deleter resets it.
    gController.project = project.get();
    MoSerializable options(false);
    options.readOnly = true;
    if (!project->loadFromFile(MoDocumentBase::defaultPathSentinel, options)) {
        std::fprintf(stderr, "motool: cannot read the project %s\n", path.c_str());
        return nullptr;
    }
    return project;
}

// Gives an empty string both when writeDocument returns false and when something throws, so
// callers need handle only that one case.
std::string MoToolSerialize(MoDocumentBase& document) {
    // What the document base's save writes: a project writes no resource here.
    MoXmlOutputArchive archive(document.path);
    try {
        if (document.writeDocument(archive)) return archive.document()->SaveToText();
    } catch (...) {
    }
    return std::string();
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

// The presenter is declared before the project and so outlives it, still catching messages raised
// while the project is deleted. The whole text is gathered first and written in one go.
int dumpProject(const std::string& path) {
    MoToolConsolePresenter presenter;
    MoToolProjectPtr project = MoToolOpenProject(path);
    if (!project) return 1;
    std::string out = "== project " + project->relativePath().ToUtf8() + "\n";
    project->makeSerializerCache(project->serializerCache_);
    out += MoToolSerialize(*project);
    std::vector<MoDocumentBase*> resources;
    project->getResources(resources);
    for (MoDocumentBase* document : resources) {
        out += std::string("\n== ") + kindName(document) + " " + document->path.ToUtf8() + "\n";
        // A document that failed to load keeps its heading, so the dump shows that the project
        // names it.
        out += MoProject::isLoadFailed(document) ? std::string("(not loaded)\n") : MoToolSerialize(*document);
    }
    // Images are listed by path alone; a change in their pixels does not show in the dump.
    for (const auto& [imagePath, image] : project->images_) out += "\n== image " + imagePath.ToUtf8() + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

const MoToolDumper reg("mopj", &dumpProject);

} // namespace
