// What the program has just written reads back without a warning: every
// document of the test data, and the documents of a new project made with
// the menu commands, written and read again. What the fixtures themselves
// give when first read is theirs to give (older files lack what is written
// now).

#include "MoProjectCommandScene.h"

#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoScopedValue.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoSignal.h"
#include "app/project/MoSequencePack.h"

#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;

// The warnings and errors logged while it lives, one text.
class MoReadReport {
public:
    std::string text() const {
        std::string out;
        for (const auto& [level, line] : log_.lines)
            if (level >= MoLogLevel::warning) out += toUtf8String(line) + "\n";
        return out;
    }

private:
    MoLogRecorder log_;
};

// A document read on its own as the old-version export reads it, written
// to the copy, and what reading the copy reports.
template <typename Document>
std::string independentlyWrittenAndReread(const UnicodeString& source, const UnicodeString& copy) {
    Document document;
    if (!document.loadFromFileIndependently(source)) return "not read\n";
    if (!document.saveToFileIndependently(copy)) return "not written\n";
    MoReadReport report;
    Document again;
    if (!again.loadFromFileIndependently(copy)) return "not read again\n";
    return report.text();
}

class MoOwnDocumentsTest : public MoProjectCommandScene {
protected:
    void SetUp() override {
        MoProjectCommandScene::SetUp();
        // Bitmaps only: no GL texture queue runs here.
        previousLoadOption_ = MoBgImage::m_iLoadOption;
        MoBgImage::m_iLoadOption = 1;
    }
    void TearDown() override {
        MoBgImage::m_iLoadOption = previousLoadOption_;
        MoProjectCommandScene::TearDown();
    }

    // Opens the project with every document, writes all of them, and
    // returns what opening it again reports.
    std::string projectWrittenAndReread(const UnicodeString& path) {
        auto* project = new MoProject(path);
        setProject(project);
        if (!project->loadFromFile()) return "not opened\n";
        std::vector<MoDocumentBase*> documents{project};
        project->getResources(documents);
        for (MoDocumentBase* document : documents) document->modified = true;
        if (!project->saveFile(true)) return "not saved\n";
        MoReadReport report;
        auto* again = new MoProject(path);
        setProject(again);
        if (!again->loadFromFile()) return "not opened again\n";
        return report.text();
    }

    // The document of the kind read on its own from the file, written to
    // a copy, and what reading the copy reports; null for a file that is
    // no document.
    std::function<std::string(const UnicodeString&, const UnicodeString&)> standalone(const std::string& extension) {
        const std::map<std::string, std::function<std::string(const UnicodeString&, const UnicodeString&)>> kinds = {
            {".moae", [](const UnicodeString& source, const UnicodeString& copy) {
                 // On its own a pack has none of its project's cell maps to
                 // check its cells against; the projects' rows check them.
                 MoScopedValue<bool> unchecked(&gIgnoreCellmapValidationInCellAnimeLoader, true);
                 return independentlyWrittenAndReread<MoAnimePack>(source, copy);
             }},
            {".moce", independentlyWrittenAndReread<MoCellMap>},
            {".moqe", independentlyWrittenAndReread<MoSequencePack>},
            {".moee", [](const UnicodeString& source, const UnicodeString& copy) -> std::string {
                 const auto open = [](const UnicodeString& path) {
                     return std::unique_ptr<MoEffectFile>(
                         MoEffectFile::createFromFile(path, MoDocumentBase::defaultIoOptions));
                 };
                 const auto effect = open(source);
                 if (effect->fileMissing || effect->loadFailed) return "not read\n";
                 if (!effect->saveToFile(copy, MoDocumentBase::defaultIoOptions, false)) return "not written\n";
                 MoReadReport report;
                 const auto again = open(copy);
                 if (again->fileMissing || again->loadFailed) return "not read again\n";
                 return report.text();
             }},
            {".moop", [this](const UnicodeString& source, const UnicodeString& copy) -> std::string {
                 return preferencesWrittenAndReread(source, copy);
             }},
        };
        const auto it = kinds.find(extension);
        return it == kinds.end() ? nullptr : it->second;
    }

    // Preferences read into the program's own (a source of none: the
    // defaults), written, and what reading the copy reports.
    std::string preferencesWrittenAndReread(const UnicodeString& source, const UnicodeString& copy) {
        MoOptions* scene = gOptions;
        gOptions = source.IsEmpty() ? new MoOptions : nullptr;
        bool quit = false;
        MoOptions* read = source.IsEmpty()
                              ? gOptions
                              : MoOptions::loadFromFile(source, false, &quit, MoDocumentBase::defaultIoOptions);
        const bool written = read->saveToFile(copy, MoDocumentBase::defaultIoOptions, false);
        MoOptions::destroy();
        std::string out = written ? "" : "not written\n";
        {
            MoReadReport report;
            MoOptions::loadFromFile(copy, false, &quit, MoDocumentBase::defaultIoOptions);
            out += report.text();
        }
        MoOptions::destroy();
        gOptions = scene;
        return out;
    }

private:
    int previousLoadOption_ = 0;
};

} // namespace

TEST_F(MoOwnDocumentsTest, EveryFixtureWrittenReadsBackWithoutAWarning) {
    const fs::path data = std::getenv("MOTILOOM_TEST_DATA");
    int documents = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), data).string();
        const std::string extension = entry.path().extension().string();
        SCOPED_TRACE(relative);
        std::string report;
        if (extension == ".mopj") {
            // The project with its folders, read as the program opens it.
            const fs::path copy = folder.file("projects") / fs::relative(entry.path().parent_path(), data);
            fs::create_directories(copy.parent_path());
            if (!fs::exists(copy)) fs::copy(entry.path().parent_path(), copy, fs::copy_options::recursive);
            report = projectWrittenAndReread(UnicodeString((copy / entry.path().filename()).string()));
        } else if (const auto reread = standalone(extension)) {
            report = reread(UnicodeString(entry.path().string()), folder.path("copy" + extension));
        } else {
            continue;
        }
        ++documents;
        EXPECT_EQ(report, "");
    }
    EXPECT_GT(documents, 0);
}

TEST_F(MoOwnDocumentsTest, ANewProjectsDocumentsReadBackWithoutAWarning) {
    options.newProjectCreateFolder = true;
    dialogs.answers = {folder.path("Film.mopj")};
    run(u"NewProject");
    ASSERT_NE(gController.project, nullptr);
    fs::create_directories(folder.file("Film/images"));
    fs::copy(heroFile("images/sheet.png"), folder.file("Film/images/sheet.png"));
    dialogs.answers = {folder.path("Film/anime/NewAnimation.moae")};
    run(u"NewAnimationFile");
    dialogs.answers = {folder.path("Film/images/sheet.png"), folder.path("Film/cellmaps/NewCellMap.moce")};
    run(u"NewCellMapFile");
    dialogs.answers = {folder.path("Film/effects/NewEffect.moee")};
    run(u"NewEffectFile");
    dialogs.answers = {folder.path("Film/anime/NewSequence.moqe")};
    run(u"NewSequenceFile");
    run(u"SaveAll");
    for (const char* file : {"Film.mopj", "anime/NewAnimation.moae", "cellmaps/NewCellMap.moce",
                             "effects/NewEffect.moee", "anime/NewSequence.moqe"})
        EXPECT_TRUE(fs::is_regular_file(folder.file(std::string("Film/") + file))) << file;

    {
        MoReadReport report;
        auto* again = new MoProject(folder.path("Film/Film.mopj"));
        setProject(again);
        ASSERT_TRUE(again->loadFromFile());
        EXPECT_EQ(again->animepacks_.size(), 1u);
        EXPECT_EQ(again->cellmaps_.size(), 1u);
        EXPECT_EQ(again->effects_.size(), 1u);
        EXPECT_EQ(again->sequencepacks_.size(), 1u);
        EXPECT_EQ(report.text(), "");
    }
    // The preferences and the signal settings a new project starts with.
    EXPECT_EQ(preferencesWrittenAndReread(UnicodeString(), folder.path("new.moop")), "");
    MoSignal::destroy();
    MoSignal::loadFromFile(folder.path("new.mo-signalsettings"));
    MoSignal::destroy();
    ASSERT_TRUE(fs::is_regular_file(folder.file("new.mo-signalsettings")));
    MoReadReport report;
    MoSignal::loadFromFile(folder.path("new.mo-signalsettings"));
    MoSignal::destroy();
    EXPECT_EQ(report.text(), "");
}
