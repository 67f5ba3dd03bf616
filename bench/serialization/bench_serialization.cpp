// Saves and loads a document of n keys (each an int attribute and a float
// element, as key frames are stored) through the archives, and parses and
// saves the same file with pugixml alone. The ratio of the two is the cost
// of the document layer: run with --benchmark_repetitions for stable figures.
//
// The loops measure a process that has done the same work before and keeps
// its memory; the InTurns cases take the archive's and the library's
// operation in turns and give their ratio. The Fresh cases measure the first
// save or load of a process, as a user's first save of a large document is:
// each iteration starts this program again for one operation, timed inside
// it, with the heap's own settings, in turns with the library's. Beside
// pugixml's save of a parsed tree, the archive's first save is set against
// pugixml building the same tree and saving it (the archive's work done by
// the library alone), and against pugixml's save synced as durably as the
// archive's (the sync of file and folder is most of a small save).

#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

// Reads the n keys of a document; false when fewer or more came back.
bool loadKeys(const std::string& path, int n) {
    MoXmlInputArchive ar;
    ar.loadDocument(UnicodeString(path));
    ar.readRootElement(nullptr, nullptr, nullptr, nullptr);
    std::vector<Key> keys;
    keys.reserve(n);
    ar.loadContainer(makeXmlNameValue(u"keys", keys));
    benchmark::DoNotOptimize(keys.data());
    return static_cast<int>(keys.size()) == n;
}

double runChild(const std::string& what, int n, const std::string& document);

// The document a benchmark reads, written once per size by a child process:
// saving here would make the archives' tree memory pugixml's allocator in
// this process, and the library's own cases run with the heap's.
const std::string& documentOf(int n) {
    static std::map<int, std::string> files;
    auto it = files.find(n);
    if (it == files.end()) {
        it = files.emplace(n, fileFor(n, "doc")).first;
        runChild("write-document", n, it->second);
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
    const std::string& path = documentOf(n);
    for (auto _ : state)
        if (!loadKeys(path, n)) state.SkipWithError("short read");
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

// ---- first operations of a process ----

using Clock = std::chrono::steady_clock;

// The milliseconds op takes, or -1 when it fails.
template <typename Op>
double timed(Op op) {
    const auto start = Clock::now();
    if (!op()) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// pugixml's calls for the tree saveKeys makes.
bool pugiBuildAndSave(const std::vector<Key>& keys, const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child("MotiloomAnimePack");
    root.append_attribute("version") = "2.00.04";
    pugi::xml_node list = root.append_child("keys");
    char text[48];
    for (const Key& key : keys) {
        pugi::xml_node item = list.append_child("value");
        *std::to_chars(text, text + 47, key.time).ptr = 0;
        item.append_attribute("time").set_value(text);
        *std::to_chars(text, text + 47, key.value).ptr = 0;
        item.append_child("value").append_child(pugi::node_pcdata).set_value(text);
    }
    return doc.save_file(path.c_str(), "\t", pugi::format_indent);
}

bool syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// One operation in this process; prints its time in milliseconds.
int runFresh(const std::string& what, int n, const std::string& document) {
    const std::string path = fileFor(n, ("fresh-" + what).c_str());
    double ms = -1;
    if (what == "write-document") {
        if (saveKeys(makeKeys(n), document)) ms = 0;
    } else if (what == "archive-save" || what == "pugi-build-save") {
        const std::vector<Key> keys = makeKeys(n);
        ms = timed([&] { return what == "archive-save" ? saveKeys(keys, path) : pugiBuildAndSave(keys, path); });
    } else if (what == "pugi-save") {
        pugi::xml_document doc;
        doc.load_file(document.c_str());
        ms = timed([&] { return doc.save_file(path.c_str(), "\t", pugi::format_indent); });
    } else if (what == "pugi-save-synced") {
        // As durable as the archive's save: a file beside the target, synced,
        // renamed over it, and the folder synced.
        pugi::xml_document doc;
        doc.load_file(document.c_str());
        const std::string temporary = path + ".part";
        ms = timed([&] {
            return doc.save_file(temporary.c_str(), "\t", pugi::format_indent) && syncPath(temporary, O_WRONLY) &&
                   std::rename(temporary.c_str(), path.c_str()) == 0 &&
                   syncPath(std::filesystem::path(path).parent_path().string(), O_RDONLY | O_DIRECTORY);
        });
    } else if (what == "archive-load") {
        ms = timed([&] { return loadKeys(document, n); });
    } else if (what == "pugi-parse") {
        ms = timed([&] {
            pugi::xml_document doc;
            return bool(doc.load_file(document.c_str()));
        });
    }
    std::filesystem::remove(path);
    std::printf("%.6f\n", ms);
    return ms < 0 ? 1 : 0;
}

// Starts this program for one operation and gives its time, or -1.
double runChild(const std::string& what, int n, const std::string& document) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return -1;
    self[length] = 0;
    const std::string command =
        "'" + std::string(self) + "' --fresh " + what + " " + std::to_string(n) + " '" + document + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    double ms = -1;
    if (std::fscanf(child, "%lf", &ms) != 1) ms = -1;
    return pclose(child) == 0 ? ms : -1;
}

// The archive's operation and the library's in turns, so that both see the
// same machine (others share it): the iteration time is the archive's, and
// the counters give the library's mean and the ratio of the totals.
template <typename Archive, typename Library>
void runInTurns(benchmark::State& state, Archive archive, Library library) {
    double archiveTotal = 0, libraryTotal = 0;
    bool libraryFirst = false;
    for (auto _ : state) {
        double archiveMs = -1, libraryMs = -1;
        if (libraryFirst) libraryMs = library();
        archiveMs = archive();
        if (!libraryFirst) libraryMs = library();
        libraryFirst = !libraryFirst;
        if (archiveMs < 0 || libraryMs < 0) {
            state.SkipWithError("run failed");
            break;
        }
        archiveTotal += archiveMs;
        libraryTotal += libraryMs;
        state.SetIterationTime(archiveMs / 1000.0);
    }
    const int n = static_cast<int>(state.range(0));
    state.SetItemsProcessed(state.iterations() * n);
    if (state.iterations() > 0 && libraryTotal > 0) {
        state.counters["library_ms"] = libraryTotal / static_cast<double>(state.iterations());
        state.counters["ratio"] = archiveTotal / libraryTotal;
    }
}

void runFreshInTurns(benchmark::State& state, const char* what, const char* peer) {
    const int n = static_cast<int>(state.range(0));
    const std::string& document = documentOf(n);
    runInTurns(state, [&] { return runChild(what, n, document); }, [&] { return runChild(peer, n, document); });
}

// First operations of a process, beside the library's.
void BM_FreshSave(benchmark::State& state) { runFreshInTurns(state, "archive-save", "pugi-save"); }
void BM_FreshSaveAgainstSyncedSave(benchmark::State& state) {
    runFreshInTurns(state, "archive-save", "pugi-save-synced");
}
void BM_FreshSaveAgainstBuildAndSave(benchmark::State& state) {
    runFreshInTurns(state, "archive-save", "pugi-build-save");
}
void BM_FreshLoad(benchmark::State& state) { runFreshInTurns(state, "archive-load", "pugi-parse"); }

// Repeated operations in turns, in this process (pugixml here takes the
// archives' tree memory once an archive has run).
void BM_SaveInTurns(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Key> keys = makeKeys(n);
    pugi::xml_document doc;
    doc.load_file(documentOf(n).c_str());
    const std::string path = fileFor(n, "turns-save");
    const std::string pugiPath = fileFor(n, "turns-pugisave");
    runInTurns(
        state, [&] { return timed([&] { return saveKeys(keys, path); }); },
        [&] { return timed([&] { return doc.save_file(pugiPath.c_str(), "\t", pugi::format_indent); }); });
    std::filesystem::remove(path);
    std::filesystem::remove(pugiPath);
}

void BM_LoadInTurns(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& document = documentOf(n);
    runInTurns(
        state, [&] { return timed([&] { return loadKeys(document, n); }); },
        [&] {
            return timed([&] {
                pugi::xml_document doc;
                return bool(doc.load_file(document.c_str()));
            });
        });
}

} // namespace

// The library's cases first, while pugixml still uses the heap.
BENCHMARK(BM_PugiSave)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiParse)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveSave)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveLoad)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SaveInTurns)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadInTurns)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Two process starts per iteration: a few iterations are enough.
#define MO_FRESH_CASE(name) \
    BENCHMARK(name)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond)
MO_FRESH_CASE(BM_FreshSave);
MO_FRESH_CASE(BM_FreshSaveAgainstSyncedSave);
MO_FRESH_CASE(BM_FreshSaveAgainstBuildAndSave);
MO_FRESH_CASE(BM_FreshLoad);

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--fresh") == 0) return runFresh(argv[2], std::atoi(argv[3]), argv[4]);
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
