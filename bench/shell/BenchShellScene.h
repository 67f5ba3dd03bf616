#pragma once
// What the GUI shell's benchmarks start from: the UI texts, the options and
// a main form (of a resource, when one is given) with its menu component, as
// the main window has them when it starts the shell; and their main.

#include "app/foundation/MoFile.h"
#include "app/foundation/MoStringTable.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

struct MoBenchShellScene {
    explicit MoBenchShellScene(const UnicodeString& formResource = UnicodeString()) {
        std::string bytes;
        MoLoadTextResource(u"locale_texts", bytes);
        texts.reset(TextResourceManager::newInstance());
        texts->initWithMemory(bytes.data(), int(bytes.size()), MoLanguage::en, true);
        gTextResourceManager = texts.get();
        gOptions = &options;
        form = std::make_unique<TForm>(nullptr);
        if (!formResource.IsEmpty()) form->LoadResourceText(formResource, u"Bench");
        menu = new TMainMenu(form.get());
        menu->SetParent(form.get());
        param.mainForm = form.get();
        param.mainMenu = menu;
    }
    ~MoBenchShellScene() {
        GxGuiShell::Destroy();
        GxGuiShell::ResetForTest();
        form.reset();
        gOptions = nullptr;
        gTextResourceManager = nullptr;
    }
    std::unique_ptr<TextResourceManager> texts;
    MoOptions options;
    std::unique_ptr<TForm> form;
    TMainMenu* menu = nullptr;
    GxGuiShell::InitParam param;
};

// Offscreen unless QT_QPA_PLATFORM says otherwise.
inline int MoBenchShellMain(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    ensureProductDataFolder(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
