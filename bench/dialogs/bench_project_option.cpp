// The settings dialog on a new project: opened in Project mode until it is
// shown, then every page visited; beside it, the floor of an empty form of
// the same size shown. And each of 50 plug-in player profiles chosen in
// turn on the compatibility page (its 41 attribute rows set each time);
// beside it, the floor of setting 41 bare check boxes.

#include "app/dialogs/TProjectOption.h"
#include "app/dialogs/TProjectOptionPage4.h"
#include "app/editing/MoController.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoPlayerSettings.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/shell/MoWindowUtil.h"
#include "app/startup/MoServices.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kProfiles = 50;

// Constructed before main, while Environment is built on the first benchmark's call. Statics are
// destroyed in reverse order, so the services outlive the environment and the project it deletes.
const MoServices services{MoEditorServiceOptions()};

struct Environment {
    std::filesystem::path home;
    MoRecordingMessagePresenter messages{MoQueryResult::OK};
    MoOptions options;
    MoProject* project = nullptr;

    Environment() {
        home = std::filesystem::temp_directory_path() / ("mo-bench-option-" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
        // HOME is overwritten so that the run works in the temporary folder, while the 0 on the
        // next call keeps a platform the caller has already set. Qt reads that variable when the
        // application is created, so it must be set before Initialize.
        setenv("HOME", home.string().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        ensureProductDataFolder(false);
        const std::filesystem::path plugins =
            std::filesystem::path(getProductDataFolder(false).ToUtf8()) / "plugins" / "player_settings";
        std::filesystem::create_directories(plugins);
        std::ofstream file(plugins / "bench.mo-playersettings");
        file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<list>\n";
        // Odd profiles carry two more attributes than even ones: p0 lists CELL, POSX and POSY, and
        // p1 adds ROTZ and SCLX. Neighbouring profiles therefore differ, so going through them in
        // turn changes the attribute set each time.
        for (int i = 0; i < kProfiles; ++i)
            file << "<profile><available>1</available><id>p" << i << "</id><editorVersion>6</editorVersion>"
                 << "<caption>Player " << i << "</caption><partsSortModes><v>prio</v><v>z</v></partsSortModes>"
                 << "<attributes><v>CELL</v><v>POSX</v><v>POSY</v>" << (i % 2 ? "<v>ROTZ</v><v>SCLX</v>" : "")
                 << "</attributes><features><v>bone</v><v>effect</v><v>mask</v><v>mesh</v></features>"
                 << "<enablePMASettings>1</enablePMASettings></profile>\n";
        file << "</list>\n";
        // Closing flushes the stream; left to the stream's destructor, that would happen only
        // after loadAll had read the file.
        file.close();
        MoPlayerSettings::loadAll();
        project = new MoProject();
        gController.project = project;
    }
    ~Environment() {
        gController.project = nullptr;
        delete project;
        gOptions = nullptr;
        // With an error_code, remove_all reports a failed removal instead of throwing, which
        // matters because an exception leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

Environment& environment() {
    static Environment e;
    return e;
}

void BM_ProjectOptionUntilShown(benchmark::State& state) {
    environment();
    int pages = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        double shown = 0;
        // Queued before Execute, which blocks in the modal loop. The callback runs there, and its
        // references to locals hold because Execute returns only once the modal result is set.
        MoUiTest::Later([&] {
            MoUiTest::ProcessEvents();   // shown and painted
            // Taken before the page visits, so the reported time covers the opening alone; the
            // visits count in all_pages_ms.
            shown = std::chrono::duration<double>(Clock::now() - start).count();
            TProjectOption* dialog = TProjectOption::openDialog();
            pages = static_cast<int>(dialog->pages().size());
            for (TProjectOptionPageBase* page : dialog->pages()) {
                dialog->selectPage(page);
                MoUiTest::ProcessEvents();
            }
            dialog->SetModalResult(mrCancel);
        });
        TProjectOption::Execute(nullptr, TProjectOptionMode::Project, ProjectOptionPage::Compatibility);
        state.SetIterationTime(shown);
        // Measured from the same start, but after the dialog has closed. Each iteration overwrites
        // the counter, so the report shows the last one.
        state.counters["all_pages_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    state.counters["pages"] = pages;
}

void BM_EmptyFormShownFloor(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        TForm form(nullptr);
        form.SetClientWidth(717);
        form.SetClientHeight(406);
        // The clock starts after the form is constructed and sized, so this floor covers showing
        // and painting.
        const auto start = Clock::now();
        MoUiTest::Later([&] {
            MoUiTest::ProcessEvents();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            form.SetModalResult(mrCancel);
        });
        MoShowModal(&form);
    }
}

void BM_EachProfileChosen(benchmark::State& state) {
    environment();
    // The loop over state sits inside the callback, so the dialog is opened once and its opening
    // stays outside the measured times.
    MoUiTest::Later([&] {
        TProjectOption* dialog = TProjectOption::openDialog();
        auto* page = dynamic_cast<TProjectOptionPage4*>(dialog->page(ProjectOptionPage::Compatibility));
        for (auto _ : state) {
            const auto start = Clock::now();
            // A later iteration begins at 1 after the previous one ended at 50, so it does not
            // start by setting the index already chosen. Events are pumped once, after all 50
            // choices.
            for (int i = 1; i <= kProfiles; ++i) page->PlayerPopupBox->SetItemIndex(i);
            MoUiTest::ProcessEvents();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        dialog->SetModalResult(mrCancel);
    });
    TProjectOption::Execute(nullptr, TProjectOptionMode::Project, ProjectOptionPage::Compatibility);
    state.counters["choices"] = kProfiles;
}

void BM_BareCheckBoxesFloor(benchmark::State& state) {
    environment();
    TForm form(nullptr);
    form.SetClientWidth(580);
    form.SetClientHeight(640);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetAlign(TAlignLayout::Client);
    std::vector<TCheckBox*> boxes;
    for (int i = 0; i < TProjectOptionPage4::kAttributeRows; ++i) {
        auto* item = new TListBoxItem(list);
        item->SetParent(list);
        auto* box = new TCheckBox(item);
        box->SetParent(item);
        boxes.push_back(box);
    }
    form.Show();
    for (auto _ : state) {
        const auto start = Clock::now();
        // Box 0 is cleared at choice 1 and checked at choice 2, and box 1 goes the other way. As
        // kProfiles is even, choice 50 also differs from choice 1 of the next iteration, so after
        // the first choice no call sets a state the box already has.
        for (int choice = 1; choice <= kProfiles; ++choice)
            for (int i = 0; i < static_cast<int>(boxes.size()); ++i) boxes[i]->SetIsChecked((i + choice) % 2 == 0);
        MoUiTest::ProcessEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

}  // namespace

// Manual time makes the library use the value given to SetIterationTime, which leaves out the page
// visits and the closing.
BENCHMARK(BM_ProjectOptionUntilShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EmptyFormShownFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EachProfileChosen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareCheckBoxesFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
