// The conversion and optimisation runs and the project tool commands, with
// a converter and optimiser that record what they are given and a progress
// window that records its captions.

#include "MoProjectCommandScene.h"

#include "app/commands/MoProjectRuns.h"
#include "app/compat/MoProjectTools.h"
#include "app/editing/hosts/MoToolDialogHost.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/model/MoAnime.h"
#include "app/progress/TLoadProgressDlg.h"

#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Keeps only the captions, as UTF-8 so that the tests can slice them as std::string; the other
// calls do nothing, so a job can run without a window.
class MoRecordingProgress : public MoProgressDialogView {
public:
    void show(const UnicodeString&, bool) override {}
    void hide() override {}
    void setMessagePrefix(const UnicodeString&) override {}
    void setCaption(const UnicodeString& caption) override { captions.push_back(toUtf8String(caption)); }
    void processMessages() override {}

    std::vector<std::string> captions;
};

// Records each file; a file named "broken" throws as a foreign file would.
class MoFakeProjectTools : public MoProjectTools {
public:
    // Adds preset totals to the counters the caller passes in and leaves the project alone, so a
    // test picks the reported result through projectSuccesses and projectFailures.
    void convertDeprecatedFeaturesInProject(MoProject*, MoDeprecatedFeaturesConverterSettings& settings) override {
        settings.successCount += projectSuccesses;
        settings.failureCount += projectFailures;
    }
    void convertDeprecatedFeaturesInProjectFile(const UnicodeString& path,
                                                MoDeprecatedFeaturesConverterSettings& settings) override {
        // Recorded before the throw, so a failing file still appears in converted although
        // successCount does not grow: a, b and broken give three entries and two successes.
        converted.push_back(toUtf8String(MoPath::getFilename(path)));
        if (MoPath::getFilenameWithoutExtension(path) == u"broken") throw std::runtime_error("not a project");
        ++settings.successCount;
    }
    // Failure is told by the return value here, not by an exception as in the conversion above.
    // The pair of paths is stored first, so failed attempts are listed too.
    bool optimizeProject(const UnicodeString& input, const UnicodeString& output,
                         const MoProjectOptimizer::Option&) override {
        optimized.emplace_back(toUtf8String(input), toUtf8String(output));
        return MoPath::getFilenameWithoutExtension(input) != u"broken";
    }

    int projectSuccesses = 0;
    int projectFailures = 0;
    std::vector<std::string> converted;
    std::vector<std::pair<std::string, std::string>> optimized;
};

// Puts the recording tools and progress view in place of the global ones for the length of each
// test, and builds project trees on disk for the runs to list.
class MoProjectRuns : public MoProjectCommandScene {
protected:
    void SetUp() override {
        MoProjectCommandScene::SetUp();
        previousTools_ = MoSetProjectTools(&tools);
        previousView_ = TLoadProgressDlg::SetView(&progress);
    }
    void TearDown() override {
        // The globals point at members of this fixture, so both must be put back before it is
        // destroyed; they are restored in the reverse order of SetUp, ahead of the base's own
        // teardown.
        TLoadProgressDlg::SetView(previousView_);
        MoSetProjectTools(previousTools_);
        MoProjectCommandScene::TearDown();
    }
    // Empty project files below the folder "runs" of the test.
    void projects(std::initializer_list<const char*> paths) {
        // The parent folders come first because ofstream does not create them. Opening the stream
        // is enough to make the file, and the content can stay empty since the fake tools never
        // read it.
        for (const char* path : paths) {
            fs::create_directories(fs::path(root(path)).parent_path());
            std::ofstream(root(path)) << "";
        }
    }
    std::string root(const std::string& relative) const { return folder.file("runs/" + relative); }
    // The outputs relative to runs/out, by input relative to runs/in.
    std::vector<std::pair<std::string, std::string>> outputs() const {
        std::vector<std::pair<std::string, std::string>> out;
        // Cuts by prefix length alone, without comparing the prefix, so it relies on a run made
        // with folderRun's folders: ".../runs/in/x/a.mopj" becomes "x/a.mopj".
        for (const auto& [input, output] : tools.optimized)
            out.emplace_back(input.substr(root("in/").size()), output.substr(root("out/").size()));
        return out;
    }
    // Builds the parameters for a whole-folder run. The result holds a pointer to this fixture's
    // tools, so it must not outlive the test.
    OptimizeProjectThreadParam folderRun(bool subFolders) {
        OptimizeProjectThreadParam run;
        run.optimizer = &tools;
        run.option.inputIsFolder = true;
        run.option.procSubFolders = subFolders;
        run.option.inputPath = UnicodeString(root("in"));
        run.option.outputPath = UnicodeString(root("out"));
        return run;
    }

    MoRecordingShellHost shell;
    MoRecordingProgress progress;
    MoFakeProjectTools tools;

private:
    MoProjectTools* previousTools_ = nullptr;
    MoProgressDialogView* previousView_ = nullptr;
};

using Outputs = std::vector<std::pair<std::string, std::string>>;

// A project alone in its folder keeps its relative path, while projects sharing a folder each get
// a subfolder named after the file. In the numbered case x/a.mopj would go to x/a, but the input
// already has a folder x/a with projects of its own, so it goes to x/a_0 and leaves x/a to c and
// d.
TEST_F(MoProjectRuns, OptimisedProjectsOfAFolderGetOutputPathsOfTheirOwn) {
    struct Case {
        const char* what;
        std::vector<const char*> projects;
        bool subFolders;
        Outputs outputs;   // in listing order, which the test sorts
    };
    const Case cases[] = {
        {"one project per folder keeps the tree", {"in/a.mopj", "in/sub/b.mopj"}, true,
         {{"a.mopj", "a.mopj"}, {"sub/b.mopj", "sub/b.mopj"}}},
        {"two projects of one folder get a folder each", {"in/x/a.mopj", "in/x/b.mopj"}, true,
         {{"x/a.mopj", "x/a/a.mopj"}, {"x/b.mopj", "x/b/b.mopj"}}},
        {"two projects at the top get a folder each", {"in/a.mopj", "in/b.mopj"}, true,
         {{"a.mopj", "a/a.mopj"}, {"b.mopj", "b/b.mopj"}}},
        {"a folder of projects of the same name is numbered past",
         {"in/x/a.mopj", "in/x/b.mopj", "in/x/a/c.mopj", "in/x/a/d.mopj"}, true,
         {{"x/a.mopj", "x/a_0/a.mopj"}, {"x/a/c.mopj", "x/a/c/c.mopj"}, {"x/a/d.mopj", "x/a/d/d.mopj"},
          {"x/b.mopj", "x/b/b.mopj"}}},
        {"sub-folders off", {"in/a.mopj", "in/sub/b.mopj"}, false, {{"a.mopj", "a.mopj"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left from the case before would be listed again and change both the outputs and
        // the choice between a shared and a separate folder.
        fs::remove_all(root(""));
        for (const char* path : c.projects) projects({path});
        tools.optimized.clear();
        OptimizeProjectThreadParam run = folderRun(c.subFolders);
        // The job takes the address of its parameters as an integer and writes ok and succeeded
        // back through it, so run has to stay alive until the call returns. Called directly, it
        // needs no progress dialog.
        optimizeProjectJob(reinterpret_cast<std::intptr_t>(&run));
        Outputs got = outputs();
        // The expected lists must be written in this same order, by input path: "x/a.mopj" comes
        // before "x/a/c.mopj" because '.' sorts before '/'.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.outputs);
        EXPECT_TRUE(run.ok);
        EXPECT_EQ(run.succeeded, static_cast<int>(c.outputs.size()));
    }
}

// The two runs count differently: conversion shows the files finished so far, from 0/3 to 2/3, and
// optimisation the number of the current file, from 1/3 to 3/3.
TEST_F(MoProjectRuns, CaptionsCountTheFilesOfARun) {
    projects({"in/a.mopj", "in/b.mopj", "in/broken.mopj"});
    hosts.toolDialogs.chosenFolder = UnicodeString(root("in"));
    run(u"ConvertDeprecatedFeaturesInFolder");
    std::vector<std::string> counters;
    // Takes the three characters after "... ", which fits a counter of single digits such as
    // "0/3"; a test with ten or more files would need a longer slice.
    for (const std::string& caption : progress.captions) counters.push_back(caption.substr(caption.find("... ") + 4, 3));
    EXPECT_EQ(counters, (std::vector<std::string>{"0/3", "1/3", "2/3"}));
    EXPECT_EQ(tools.converted.size(), 3u);   // the broken one did not end the run
    const MoMessageRequest& result = messages.requests().back();
    EXPECT_EQ(result.textId, u"Message_InfoConversionResult");
    // Successes come first, then failures: a and b converted, broken counted as the one failure.
    EXPECT_EQ(result.arguments, (std::vector<UnicodeString>{u"2", u"1"}));
    EXPECT_EQ(options.strValue(u"lastConvertDeprecatedFolder"), UnicodeString(root("in")));

    // Both runs share one recorder, so the conversion's captions have to go first. Swapping broken
    // for c keeps the total at three files.
    progress.captions.clear();
    fs::remove(root("in/broken.mopj"));
    projects({"in/c.mopj"});
    OptimizeProjectThreadParam optimise = folderRun(false);
    // Goes through the dialog, unlike the direct call in the test above, so that the captions
    // reach the recording view.
    TLoadProgressDlg::Execute(optimizeProjectJob, reinterpret_cast<std::intptr_t>(&optimise), true, UnicodeString(),
                              true);
    counters.clear();
    for (const std::string& caption : progress.captions) counters.push_back(caption.substr(caption.find("... ") + 4, 3));
    EXPECT_EQ(counters, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
}

TEST_F(MoProjectRuns, AFolderWithoutProjectsIsStoredAndEndsQuietly) {
    fs::create_directories(root("empty"));
    // With no project open, the command has only the chosen folder to work on.
    gController.SetCurrentProject(nullptr, false);
    hosts.toolDialogs.chosenFolder = UnicodeString(root("empty"));
    // Compared by count, since the recorder may already hold messages from the set-up; an equal
    // count afterwards means that the command showed none.
    const size_t shown = messages.requests().size();
    run(u"ConvertDeprecatedFeaturesInFolder");
    EXPECT_EQ(options.strValue(u"lastConvertDeprecatedFolder"), UnicodeString(root("empty")));
    EXPECT_EQ(messages.requests().size(), shown);
    EXPECT_TRUE(tools.converted.empty());
    // Logged on purpose once the command is over: a total of 0 shows that the early end left no
    // log capture running.
    writeLog(MoLogLevel::error, u"after the command");
    EXPECT_EQ(capturedLogTotal(), 0);
}

TEST_F(MoProjectRuns, ConversionInTheProjectReportsItsCounters) {
    struct Case {
        const char* what;
        int succeeded;
        int failed;
        const char16_t* message;
        std::vector<UnicodeString> arguments;
    };
    // Two zero counters select a message of its own without arguments; otherwise the arguments are
    // the successes and then the failures, as text.
    const Case cases[] = {
        {"nothing converted", 0, 0, u"Message_InfoConversionResultNothingDone", {}},
        {"three and one", 3, 1, u"Message_InfoConversionResult", {u"3", u"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tools.projectSuccesses = c.succeeded;
        tools.projectFailures = c.failed;
        run(u"ConvertDeprecatedFeatures");
        const MoMessageRequest& result = messages.requests().back();
        EXPECT_EQ(result.textId, c.message);
        EXPECT_EQ(result.arguments, c.arguments);
    }
}

TEST_F(MoProjectRuns, OptimisingAProjectReportsItsCountersAndKeepsTheLastOption) {
    projects({"in/a.mopj", "in/broken.mopj"});
    // Stands in for the user filling in the dialog. It stays set for the second run below, so
    // there only the Cancel press can keep the tool from opening.
    hosts.toolDialogs.optimizeWith = [this](MoProjectOptimizer::Option& option) {
        option.inputIsFolder = true;
        option.inputPath = UnicodeString(root("in"));
        option.outputPath = UnicodeString(root("out"));
        option.limitSize = 2048;
    };
    // The answer has to be queued before the command runs, because the command asks for it while
    // running.
    messages.queuePress(MoMsgDlgBtn::OK);
    run(u"OptimizeProject");
    // Both files are attempted; broken returns false, which gives the one success and one failure
    // checked below.
    EXPECT_EQ(tools.optimized.size(), 2u);
    const MoMessageRequest& result = messages.requests().back();
    EXPECT_EQ(result.textId, u"Message_InfoConversionResult");
    EXPECT_EQ(result.arguments, (std::vector<UnicodeString>{u"1", u"1"}));
    // The value entered in the dialog is kept in the options after the run.
    EXPECT_EQ(options.projectOptimizerOption.limitSize, 2048);

    // Drops the calls of the first run, so that an empty list proves the cancelled command reached
    // no tool window.
    hosts.calls.clear();
    messages.queuePress(MoMsgDlgBtn::Cancel);
    run(u"OptimizeProject");
    EXPECT_TRUE(hosts.starting("tools.").empty());
}

TEST_F(MoProjectRuns, ToolWindowsOpenAsTheirCommandsSay) {
    gController.SetCurrentAnime(hero->getSetupAnimation());
    // Four commands give three tool calls, in command order, and one beep, so one of them opens no
    // tool window here. Options and ProjectOptions share a window and differ only in its
    // arguments.
    for (const char16_t* command : {u"Options", u"ProjectOptions", u"MakeSpriteSheet", u"InstancedAnimation"})
        run(command);
    EXPECT_EQ(hosts.starting("tools."),
              (std::vector<std::string>{"tools.projectOptions(1,3)", "tools.projectOptions(0,-1)",
                                        "tools.instanceList"}));
    EXPECT_EQ(beeps.beeps, 1);
}

}  // namespace
