#pragma once
// A main window made as the program makes it (headless), with its own
// instance list, preference file under the test's HOME and a record of the
// log lines written meanwhile.

#include "app/foundation/MoFile.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoStringTable.h"
#include "app/mainwindow/TMainForm.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoSignal.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/MoShellTestSupport.h"
#include "tests/app/stats/MoStatsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MoLogRecorder final : public MoLogListener {
public:
    ~MoLogRecorder() override { stopListening(); }
    void OnCatchLog(MoLogLevel level, const UnicodeString& message) override {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(message);
    }
    std::vector<UnicodeString> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<UnicodeString> lines_;
};

class MoMainFormRun {
public:
    // Prepares the preferences (before the window reads them), then makes
    // the main window.
    explicit MoMainFormRun(const std::function<void(MoOptions&)>& prepare = {}, bool writePreferences = true) {
        home_ = std::getenv("HOME");
        // Tests of one program run side by side under one HOME.
        folder_ = home_ / ("prefs-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        gOptionFilePath = UnicodeString::FromUtf8((folder_ / "Motiloom.moopt").string());
        gSignalFilePath = UnicodeString::FromUtf8((folder_ / "signal.mosignal").string());
        if (!gOptions) gOptions = new MoOptions();
        gOptions->updateMode = 0;
        if (prepare) prepare(*gOptions);
        if (writePreferences) gOptions->saveToFile(gOptionFilePath);
        Application->Initialize();
        // The product data folder, as the program's log makes it at start:
        // an opened project writes its signal settings there.
        MoPath::createDirectory(getProductDataFolder(false));
        // The program's UI texts, as its early start-up loads them; the main
        // window frees them when it goes.
        std::string texts;
        if (!gTextResourceManager && MoLoadTextResource(u"locale_texts", texts)) {
            gTextResourceManager = TextResourceManager::newInstance();
            gTextResourceManager->initWithMemory(texts.data(), int(texts.size()), MoLanguage::en, true);
        }
        recorder_ = std::make_unique<MoLogRecorder>();
        new TMainForm(nullptr);
        Application->SetMainForm(MainForm);
        // Boxes are answered, not shown.
        MoSetOwnMessageDialog(nullptr);
        messages = std::make_unique<MoRecordingMessagePresenter>(MoQueryResult::No);
    }
    ~MoMainFormRun() {
        // Presenters go in the reverse order of their installation.
        messages.reset();
        if (MainForm) MainForm->Free();
        // A failed test shows how far the window's start got.
        if (::testing::Test::HasFailure())
            for (const UnicodeString& line : recorder_->lines()) std::fprintf(stderr, "log: %s\n", line.ToUtf8().c_str());
        recorder_.reset();
    }
    MoMainFormRun(const MoMainFormRun&) = delete;
    MoMainFormRun& operator=(const MoMainFormRun&) = delete;

    std::vector<UnicodeString> log() const { return recorder_->lines(); }
    std::filesystem::path preferenceFile() const { return folder_ / "Motiloom.moopt"; }
    std::filesystem::path folder() const { return folder_; }

    std::unique_ptr<MoRecordingMessagePresenter> messages;
    // The usage-log client the window starts: recorded, no sender started.
    MoRecordingLogClient logClient;

private:
    MoOwnInstanceList instances_;
    std::filesystem::path home_;
    std::filesystem::path folder_;
    std::unique_ptr<MoLogRecorder> recorder_;
};

// Runs the window's events until its deferred start-up has finished; false
// when it has not within 20 seconds.
inline bool finishStartUp() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (MainForm->FormInitializedTimer->Enabled() || MainForm->TimerProcCount() > 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        MoUiTest::ProcessEvents(5);
    }
    return true;
}

// A new project of one pack holding the animation "walk".
inline MoProject* projectWithOneAnimation(MoAnime*& anime) {
    auto* project = new MoProject();
    auto* pack = new MoAnimePack();
    anime = new MoAnime();
    anime->name = u"walk";
    pack->addAnime(anime);
    project->addAnimePack(pack);
    return project;
}
