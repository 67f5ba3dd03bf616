// Saves and loads a document of n keys (each an int attribute and a float
// element, as key frames are stored) through the archives, and parses and
// saves the same file with pugixml alone. The ratio of the two is the cost
// of the document layer: run with --benchmark_repetitions for stable figures.

#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Key {
    int time = 0;
    float value = 0;
    bool save(MoXmlOutputArchive& ar, unsigned int) const {
        return ar.save(makeXmlNameValue(u"time", time, true)) && ar.save(makeXmlNameValue(u"value", value));
    }
    bool load(MoXmlInputArchive& ar, unsigned int) {
        ar.load(makeXmlNameValue(u"time", time, true));
        ar.load(makeXmlNameValue(u"value", value));
        return true;
    }
};

std::vector<Key> makeKeys(int n) {
    std::vector<Key> keys(n);
    for (int i = 0; i < n; ++i) keys[i] = {i, static_cast<float>(i) * 0.37f - 1000.0f};
    return keys;
}

std::string fileFor(int n, const char* what) {
    return (std::filesystem::temp_directory_path() /
            ("mo-bench-" + std::to_string(getpid()) + "-" + what + "-" + std::to_string(n) + ".xml"))
        .string();
}

bool saveKeys(const std::vector<Key>& keys, const std::string& path) {
    MoXmlOutputArchive ar{UnicodeString(path)};
    ar.createRootElement(u"MotiloomAnimePack", u"", u"2.00.04", u"Professional");
    ar.saveContainer(makeXmlNameValue(u"keys", keys));
    return ar.saveDocument();
}

// The document a benchmark reads, written once per size.
const std::string& documentOf(int n) {
    static std::map<int, std::string> files;
    auto it = files.find(n);
    if (it == files.end()) {
        it = files.emplace(n, fileFor(n, "doc")).first;
        saveKeys(makeKeys(n), it->second);
    }
    return it->second;
}

void BM_ArchiveSave(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Key> keys = makeKeys(n);
    const std::string path = fileFor(n, "save");
    for (auto _ : state) benchmark::DoNotOptimize(saveKeys(keys, path));
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PugiSave(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    pugi::xml_document doc;
    doc.load_file(documentOf(n).c_str());
    const std::string path = fileFor(n, "pugisave");
    for (auto _ : state) benchmark::DoNotOptimize(doc.save_file(path.c_str(), "\t", pugi::format_indent));
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ArchiveLoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const UnicodeString path(documentOf(n));
    for (auto _ : state) {
        MoXmlInputArchive ar;
        ar.loadDocument(path);
        ar.readRootElement(nullptr, nullptr, nullptr, nullptr);
        std::vector<Key> keys;
        keys.reserve(n);
        ar.loadContainer(makeXmlNameValue(u"keys", keys));
        if (static_cast<int>(keys.size()) != n) state.SkipWithError("short read");
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PugiParse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& path = documentOf(n);
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(path.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_ArchiveSave)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiSave)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveLoad)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiParse)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Keep freed memory for the next iteration: on a virtual machine a first
    // touch of fresh pages can cost more than the parse itself, which would
    // hide the work measured here.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (int n : {10000, 100000, 1000000}) std::filesystem::remove(fileFor(n, "doc"));
    return 0;
}
