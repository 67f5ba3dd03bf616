// The signal, tag and sequence dialogs at sizes a large project reaches,
// each beside a floor in the same run:
// - the signal settings editor over 1,000 commands, 1,000 values of 10
//   parameters and 100 lists of 100 items, until shown and through OK (the
//   settings replaced, their lookups rebuilt, the file written); its floor:
//   as many bare rows in one list (the editor shows 2,100 at opening) and
//   the same document saved directly; every form shown and painted;
// - the signal list refreshed on each of 500 keyed frames (three commands a
//   key); its floor: reading the 500 values from the track;
// - the tag organiser laying out 300 tags until shown; its floor: 300 bare
//   rows of a text.

#include "app/dialogs/TSignalSettingsEditor.h"
#include "app/dialogs/TTagEditor.h"
#include "app/dialogs/TTagOrganizer.h"
#include "app/editors/toolwindows/TMoSignalEditor.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoSignal.h"
#include "app/model/MoSignalAttr.h"
#include "app/shell/MoWindowUtil.h"
#include "app/startup/MoServices.h"
#include "bench/editing/MoBenchScene.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiTest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const MoServices services{MoEditorServiceOptions()};

std::filesystem::path benchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("mo-bench-sigtag-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void environment() {
    static const bool ready = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!Application->Initialized()) Application->Initialize();
        return true;
    }();
    (void)ready;
}

UnicodeString text(const char* prefix, int i) { return UnicodeString(prefix + std::to_string(i)); }

// gSignal with the large settings, once.
MoSignal* largeSignals() {
    static MoSignal* signal = [] {
        environment();
        MoSignal* s = MoSignal::loadFromFile(UnicodeString((benchFolder() / "large.mo-signalsettings").string()));
        for (int i = 0; i < 1000; ++i) {
            s->commands.push_back({text("cmd", i), text("command ", i), text("val", i)});
            MoSignalValueSettings value;
            value.id = text("val", i);
            for (int p = 0; p < 10; ++p)
                value.params.push_back({text("p", p), text("param ", p),
                                        p % 3 == 0 ? MoSignalParamType::index : MoSignalParamType::integer,
                                        p % 3 == 0 ? text("list", p) : UnicodeString()});
            s->values.push_back(std::move(value));
        }
        for (int l = 0; l < 100; ++l) {
            MoSignalListSettings list;
            list.id = text("list", l);
            for (int i = 0; i < 100; ++i) list.items.push_back({i, text("item ", i)});
            s->lists.push_back(std::move(list));
        }
        s->resetMap();
        return s;
    }();
    return signal;
}

void BM_SignalSettingsEditorUntilShown(benchmark::State& state) {
    largeSignals();
    int rows = 0;
    for (auto _ : state) {
        TSignalSettingsEditor editor(nullptr);
        const auto start = Clock::now();
        MoUiTest::Later([&] {
            MoUiTest::ProcessEvents();   // shown and painted
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            rows = editor.ListBoxCommands->Count() + editor.ListBoxValues->Count() + editor.ListBoxLists->Count();
            editor.SetModalResult(mrCancel);
        });
        MoShowModal(&editor);
    }
    state.counters["rows"] = rows;
}

void BM_SignalSettingsEditorOk(benchmark::State& state) {
    largeSignals();
    for (auto _ : state) {
        TSignalSettingsEditor editor(nullptr);
        double seconds = 0;
        MoUiTest::Later([&] {
            const auto start = Clock::now();
            editor.ButtonOKClick(nullptr);
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
        MoShowModal(&editor);
        state.SetIterationTime(seconds);
    }
}

void BM_SaveSignalSettingsFloor(benchmark::State& state) {
    MoSignal* signal = largeSignals();
    for (auto _ : state) {
        signal->resetMap();
        signal->saveToFile(signal->path, MoDocumentBase::defaultIoOptions, true);
    }
}

// Bare text rows in one list of a shown form, filled and laid out.
void bareRows(benchmark::State& state, int count, int width, int height) {
    environment();
    TForm form(nullptr);
    form.SetClientWidth(width);
    form.SetClientHeight(height);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetAlign(TAlignLayout::Client);
    form.Show();
    for (auto _ : state) {
        list->Clear();
        MoUiTest::ProcessEvents();
        const auto start = Clock::now();
        list->BeginUpdate();
        for (int i = 0; i < count; ++i) list->Items()->Add(text("row ", i));
        list->EndUpdate();
        MoUiTest::ProcessEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// As many rows as the settings editor shows at opening.
void BM_BareRowsFloor2100(benchmark::State& state) { bareRows(state, 2100, 255, 600); }

constexpr int kFrames = 500;

// The bench scene with a SIGN key of three commands on every frame of part0.
struct SignalScene {
    SignalScene() : scene(1, kFrames) {
        largeSignals();
        MoUndoRecordingGuard below;
        MoPartAnime* partAnime = scene.walk->getOrCreatePartAnime(scene.parts.front(), -1);
        MoAttribute*& track = partAnime->attrKeyListDic_[MoAttributeKind::SIGN];
        if (!track) track = new MoAttribute(MoAttributeKind::SIGN, partAnime);
        this->track = track;
        for (int frame = 0; frame < kFrames; ++frame) {
            MoSignalAttr value;
            for (int c = 0; c < 3; ++c) {
                MoSignalCommand command;
                command.commandId = text("cmd", (frame + c) % 1000);
                MoSignalParam param;
                param.paramId = u"p1";
                param.type = MoSignalParamType::integer;
                param.setInt(frame);
                command.params.push_back(param);
                value.commands.push_back(command);
            }
            auto* key = new MoKeyframe();
            key->time = frame;
            key->value = MoKeyValue::create(MoAttributeKind::SIGN);
            key->value->set<MoSignalAttr>(value);
            track->addKeyframe(key);
        }
    }
    MoBenchScene scene;
    MoAttribute* track = nullptr;
};

void BM_SignalListOn500KeyedFrames(benchmark::State& state) {
    environment();
    SignalScene s;
    TMoSignalEditor window(nullptr);
    window.OnChangeProject(s.scene.project);
    window.OnChangeAnimation(s.scene.walk);
    window.OnChangePart(s.scene.parts.front());
    window.Show();
    int rows = 0;
    for (auto _ : state) {
        for (int frame = 1; frame <= kFrames; ++frame) window.OnChangeTime(frame % kFrames);
        rows = window.ListBoxSignal->Count();
    }
    state.counters["rows"] = rows;
    state.counters["frames"] = kFrames;
}

void BM_SignalValuesOn500FramesFloor(benchmark::State& state) {
    environment();
    SignalScene s;
    MoSignalAttr value;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            value.commands.clear();
            s.track->value(frame, &value);
            benchmark::DoNotOptimize(value.commands.size());
        }
    }
}

void BM_TagOrganizerWith300Tags(benchmark::State& state) {
    environment();
    MoRecordingMessagePresenter messages(MoQueryResult::OK);
    TTagEditor editor(nullptr);
    TTagOrganizer organizer(nullptr);
    MoTagOrganizerParams params;
    for (int i = 0; i < 300; ++i) {
        MoTag tag;
        tag.name = text("tag", i);
        tag.color.fromARGB(TTagEditor::kPalette[static_cast<std::size_t>(i) % 16]);
        params.vocabulary.push_back(tag);
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        MoUiTest::Later([&] {
            MoUiTest::ProcessEvents();   // shown and painted
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            organizer.SetModalResult(mrCancel);
        });
        organizer.Open(&params);
    }
}

// As many rows as the organiser shows.
void BM_BareRowsFloor300(benchmark::State& state) { bareRows(state, 300, 320, 300); }

BENCHMARK(BM_SignalSettingsEditorUntilShown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignalSettingsEditorOk)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSignalSettingsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRowsFloor2100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignalListOn500KeyedFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignalValuesOn500FramesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagOrganizerWith300Tags)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRowsFloor300)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
