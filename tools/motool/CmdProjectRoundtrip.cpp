// motool project-roundtrip IN.mopj OUTDIR: opens a project with all its
// documents and saves the project and every document that loaded under
// OUTDIR, keeping the base-folder layout.
#include "app/foundation/MoFile.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoDocumentBase.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/MoFileRead.h"
#include "tools/motool/MoTool.h"
#include "tools/motool/MoToolProject.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

MoBaseDirType kindOf(const MoDocumentBase* document) {
    switch (document->classId) {
    case MoClassId::cellMap: return MoBaseDirType::cellMap;
    case MoClassId::effect: return MoBaseDirType::effect;
    default: return MoBaseDirType::animation;
    }
}

// Whether the absolute path lies in the folder (after normalising both).
bool inside(const std::filesystem::path& folder, const UnicodeString& candidate) {
    const auto relative = std::filesystem::path(candidate.ToUtf8()).lexically_normal().lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Copies through a temporary file beside the target, as documents are
// saved: the target is always whole, its earlier content or the new.
bool copyWhole(const UnicodeString& source, const UnicodeString& target) {
    std::string bytes;
    MoAtomicFile out;
    if (!MoReadWholeFile(source.ToUtf8().c_str(), bytes) || !out.open(target.ToUtf8(), MoWriteTarget::userOutput))
        return false;
    out.write(bytes.data(), bytes.size());
    return out.commit();
}

int run(const MoToolArgs& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: motool project-roundtrip IN.mopj OUTDIR\n");
        return 2;
    }
    MoToolConsolePresenter presenter;
    MoToolProjectPtr project = MoToolOpenProject(args[0]);
    if (!project) return 1;
    std::error_code error;
    const auto outFolder = std::filesystem::absolute(args[1], error).lexically_normal();
    const auto refuseFolder = [&] {
        std::fprintf(stderr, "motool: cannot use the folder %s\n", args[1].c_str());
        return 1;
    };
    if (error) return refuseFolder();
    std::vector<std::pair<UnicodeString, UnicodeString>> copies;   // source, target
    const auto planCopy = [&](const UnicodeString& registeredPath, MoBaseDirType kind) {
        const UnicodeString source = project->resolveResourcePath(registeredPath, kind);
        const UnicodeString target = MoPath::isAbsolute(registeredPath)
                                         ? registeredPath
                                         : MoPath::makeAbsolute(
                                               MoPath::makeAbsolute(UnicodeString(outFolder.string()),
                                                                    project->baseDirectorySetting(kind)),
                                               registeredPath);
        copies.emplace_back(source, target);
    };
    std::vector<MoDocumentBase*> resources;
    project->getResources(resources);
    for (MoDocumentBase* document : resources) {
        // A kind that cannot write itself yet is copied as it is.
        if (document->fileExtension() == u"**NOIMPL**" && !MoProject::isLoadFailed(document))
            planCopy(document->path, kindOf(document));
        if (auto* cellMap = dynamic_cast<MoCellMap*>(document); cellMap && !cellMap->imagePath.IsEmpty())
            planCopy(cellMap->imagePath, MoBaseDirType::image);
    }
    project->changeDirAndName(UnicodeString(outFolder.string()), project->name);

    // Everything is written under OUTDIR or nothing is written.
    for (MoDocumentBase* document : resources) {
        const UnicodeString target = project->resolveResourcePath(document->path, kindOf(document));
        if (!inside(outFolder, target)) {
            std::fprintf(stderr, "motool: %s would be written outside OUTDIR (%s); nothing written\n",
                         document->path.ToUtf8().c_str(), target.ToUtf8().c_str());
            return 1;
        }
    }
    for (const auto& [source, target] : copies) {
        if (!inside(outFolder, target)) {
            std::fprintf(stderr, "motool: %s would be written outside OUTDIR; nothing written\n",
                         target.ToUtf8().c_str());
            return 1;
        }
    }
    std::filesystem::create_directories(outFolder, error);
    if (error || !std::filesystem::is_directory(outFolder)) return refuseFolder();
    for (MoDocumentBase* document : resources)
        if (!MoProject::isLoadFailed(document) && document->fileExtension() != u"**NOIMPL**") document->setDirty(true);
    // A file that cannot be copied is left out and the rest still written;
    // the run then fails, as the copy is not whole.
    bool whole = true;
    for (const auto& [source, target] : copies) {
        if (source == target || !MoFile::exists(source, true)) continue;
        std::filesystem::create_directories(std::filesystem::path(target.ToUtf8()).parent_path(), error);
        if (!copyWhole(source, target)) {
            std::fprintf(stderr, "motool: cannot copy %s\n", source.ToUtf8().c_str());
            whole = false;
        }
    }
    if (!project->saveFile(true)) {
        std::fprintf(stderr, "motool: saving under %s failed\n", args[1].c_str());
        return 1;
    }
    return whole ? 0 : 1;
}

const MoToolCommand reg("project-roundtrip", "IN.mopj OUTDIR",
                        "open a project with all its documents and save it all under OUTDIR", &run);

} // namespace
