// The cell selector opening on 20 cell maps of 200 cells (placeholder
// thumbnails: the generated maps have no images), until it is shown and
// until its list has scrolled to the last row; beside it, the floor of 200
// bare list rows with an image and a text. And the generated project opened
// under the progress window and without it (the job run directly).
// The cell-map settings, old-version export and backup settings dialogs
// opened and closed with their buttons (the backup one saving a preference
// file with four stored layouts on its close), beside the floor of a bare
// form shown modally and closed, and the preference save alone.

#include "app/dialogs/TCellMapSettingDlg.h"
#include "app/dialogs/TCellReferenceForm.h"
#include "app/dialogs/TMoBackupSettingDialog.h"
#include "app/dialogs/TMoOldVersionExporterDialog.h"
#include "app/backup/MoAutoBackup.h"
#include "app/dialogs/TLoadProgressDlgForm.h"
#include "app/editing/MoController.h"
#include "app/compat/MoProjectOpen.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/startup/MoServices.h"
#include "bench/project/MoBenchProject.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <memory>

namespace {

using namespace mo_bench;
using Clock = std::chrono::steady_clock;

const MoServices services{MoEditorServiceOptions()};

struct Environment {
    MoRecordingMessagePresenter messages{MoQueryResult::OK};
    MoOptions options;
    Environment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        options.path = UnicodeString((generated().folder / "options.xml").string());
        gOptions = &options;
        MoBgImage::m_iLoadOption = 1;
    }
};

Environment& environment() {
    static Environment e;
    return e;
}

// The generated project, loaded once and kept current.
MoProject* loadedProject() {
    static MoProject* project = [] {
        environment();
        auto* p = new MoProject(UnicodeString(generated().projectFile.string()));
        gController.project = p;
        p->loadFromFile();
        return p;
    }();
    gController.project = project;
    return project;
}

MoCell* lastCell(MoProject* project) {
    MoCellMap* map = std::prev(project->cellmaps_.end())->second;
    return map->cellList.back();
}

void BM_CellSelectorUntilShown(benchmark::State& state) {
    MoProject* project = loadedProject();
    TCellReferenceForm::CreateInstance(nullptr);
    CellSelectorParams params;
    params.cell = lastCell(project);
    int rows = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        MoUiTest::Later([&] {
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            rows = CellReferenceForm->ListBox->Count();
            CellReferenceForm->Close();
        });
        TCellReferenceForm::Execute(&params, CellReferenceFormDispType::AllCells);
    }
    state.counters["rows"] = rows;
}

void BM_CellSelectorUntilScrolledToTheLastRow(benchmark::State& state) {
    MoProject* project = loadedProject();
    TCellReferenceForm::CreateInstance(nullptr);
    CellSelectorParams params;
    params.cell = lastCell(project);
    for (auto _ : state) {
        const auto start = Clock::now();
        MoUiTest::Later([&] {
            TListBox* list = CellReferenceForm->ListBox;
            const float bottom = list->Count() * static_cast<float>(CellReferenceForm->ItemHeight());
            for (int turn = 0; turn < 1000; ++turn) {
                if (list->ViewportPosition().Y + list->VScrollBar()->Height() >= bottom - 0.5f) break;
                MoUiTest::ProcessEvents(1);
            }
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            CellReferenceForm->Close();
        });
        TCellReferenceForm::Execute(&params, CellReferenceFormDispType::AllCells);
    }
}

// The floor: the same number of rows, bare, in a list of a shown form.
void BM_BareListRowsFloor(benchmark::State& state) {
    environment();
    TForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(600);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetAlign(TAlignLayout::Client);
    TBitmap thumbnail(96, 96);
    form.Show();
    for (auto _ : state) {
        list->Clear();
        MoUiTest::ProcessEvents();
        const auto start = Clock::now();
        list->BeginUpdate();
        for (int i = 0; i < kCells; ++i) {
            auto* row = new TListBoxItem(&form);
            row->SetHeight(96);
            auto* image = new TImage(row);
            image->SetAlign(TAlignLayout::Client);
            image->SetBitmap(&thumbnail);
            row->AddObject(image);
            auto* text = new TText(row);
            text->SetAlign(TAlignLayout::Client);
            text->SetText(UnicodeString("cell" + std::to_string(i)));
            row->AddObject(text);
            list->AddObject(row);
        }
        list->EndUpdate();
        MoUiTest::ProcessEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void openGenerated(benchmark::State& state) {
    for (auto _ : state) {
        MoProject* project = openProject(UnicodeString(generated().projectFile.string()));
        if (!project) state.SkipWithError("open failed");
        state.PauseTiming();
        gController.SetCurrentProject(nullptr, false);
        state.ResumeTiming();
    }
}

void BM_OpenProjectWithoutProgressWindow(benchmark::State& state) {
    environment();
    gController.project = nullptr;
    openGenerated(state);  // no shell: the job runs directly
}

void BM_OpenProjectUnderProgressWindow(benchmark::State& state) {
    environment();
    gController.project = nullptr;
    MoRecordingShellHost shell;
    TLoadProgressDlgForm window(nullptr);
    openGenerated(state);
}

// Shows the dialog through run (which returns when it has closed), closing
// it with the button once it is shown; the time of the whole round.
template <class Run>
void openAndClose(benchmark::State& state, Run run, std::function<TButton*()> button) {
    for (auto _ : state) {
        const auto start = Clock::now();
        MoUiTest::Later([&] { MoUiTest::Click(button()); });
        run();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_BareModalFormFloor(benchmark::State& state) {
    environment();
    TForm form(nullptr);
    form.SetClientWidth(323);
    form.SetClientHeight(176);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetModalResult(mrCancel);
    openAndClose(state, [&] { form.ShowModal(); }, [&] { return button; });
}

void BM_CellMapSettingsOpenAndCancel(benchmark::State& state) {
    MoProject* project = loadedProject();
    MoCellMap* map = project->cellmaps_.begin()->second;
    openAndClose(state, [&] { TCellMapSettingDlg::Execute(nullptr, map); },
                 [] { return CellMapSettingDlg->Button2; });
}

void BM_OldVersionExporterOpenAndCancel(benchmark::State& state) {
    MoProject* project = loadedProject();
    static TMoOldVersionExporterDialog* dialog = new TMoOldVersionExporterDialog(nullptr);
    MoOldVersionExporterSettings settings;
    openAndClose(state, [&] { dialog->Open(&settings, project); }, [] { return dialog->buttonCancel; });
}

// The preferences with four stored layouts, written where the environment
// keeps its options.
void storeFourLayouts() {
    for (int slot = 0; slot < 4; ++slot) {
        MoWindowLayout& layout = gOptions->workspaceLayout(slot);
        layout.name = UnicodeString("Layout " + std::to_string(slot));
        layout.swsMainForm.isDataSaved = true;
    }
}

void BM_PreferenceSaveAlone(benchmark::State& state) {
    environment();
    storeFourLayouts();
    for (auto _ : state) gOptions->saveToFile();
}

void BM_BackupSettingsOpenAndEscape(benchmark::State& state) {
    environment();
    storeFourLayouts();
    MoAutoBackup* backup = MoAutoBackup::instance();
    backup->init(gOptions->backupSettings);
    static TMoBackupSettingDialog* dialog = new TMoBackupSettingDialog(nullptr);
    for (auto _ : state) {
        const auto start = Clock::now();
        MoUiTest::Later([&] { MoUiTest::KeyPress(dialog, vkEscape); });
        dialog->Open(&gOptions->backupSettings);
        dialog->ShowModal();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    backup->stop();
}

BENCHMARK(BM_CellSelectorUntilShown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellSelectorUntilScrolledToTheLastRow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareListRowsFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectWithoutProgressWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectUnderProgressWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareModalFormFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellMapSettingsOpenAndCancel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OldVersionExporterOpenAndCancel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreferenceSaveAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupSettingsOpenAndEscape)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
