// Documents arrive from disk, from other machines and from older editors:
// reading any bytes as an animation pack, a cell map, a sequence pack, an
// effect, signal settings or preferences must end in a result (with its
// message), never in a crash. The first byte picks the kind; the rest is
// the file.
#include "app/effects/MoEffectFile.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoSignal.h"
#include "app/project/MoSequencePack.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoServices.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Every process-wide service, as the program has them.
const MoServices services{MoEditorServiceOptions()};

// A folder of the run's own, removed at its end. Each input starts from it
// empty: what a reader leaves beside a document (a kept copy of unreadable
// preferences) would otherwise pile up and change what later inputs reach.
std::filesystem::path gFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string name = (std::filesystem::temp_directory_path() / "fuzz_documents.XXXXXX").string();
    if (!mkdtemp(name.data())) std::abort();
    gFolder = name;
    std::atexit([] { std::filesystem::remove_all(gFolder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const extensions[] = {"moae", "moce", "moqe", "moee", "mo-signalsettings", "moop"};
    const int kind = data[0] % 6;
    std::filesystem::remove_all(gFolder);
    std::filesystem::create_directory(gFolder);
    const std::string path = (gFolder / (std::string("document.") + extensions[kind])).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    const UnicodeString source(path);
    switch (kind) {
    case 0: {
        MoAnimePack pack;
        MoAnimePack::loadFromFileIndependentlyResult result;
        gIgnoreCellmapValidationInCellAnimeLoader = true;
        pack.loadFromFileIndependently(source, &result);
        break;
    }
    case 1: {
        MoCellMap map;
        map.loadFromFileIndependently(source);
        break;
    }
    case 2: {
        MoSequencePack sequences;
        sequences.loadFromFileIndependently(source);
        break;
    }
    case 3: {
        const std::unique_ptr<MoEffectFile> effect(
            MoEffectFile::createFromFile(source, MoDocumentBase::defaultIoOptions));
        break;
    }
    case 4:
        MoSignal::loadFromFile(source);
        MoSignal::destroy();
        break;
    default: {
        bool quitRequested = false;
        MoOptions::loadFromFile(source, false, &quitRequested, MoDocumentBase::defaultIoOptions);
        MoOptions::destroy();
        break;
    }
    }
    return 0;
}
