#pragma once
// The edit scene of the editing tests (a current project with the pack
// "hero", undo recording on, recording hosts and message boxes) with the
// user-interface layer started, the shipped English texts, fresh editor
// options, and the grab of a form to build/artifacts/forms/<Name>.png.

#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "tests/app/editing/MoEditTestScene.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <filesystem>
#include <functional>

class MoDialogScene : public MoEditScene {
protected:
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        MoEditScene::SetUp();
        gOptions = &options;
        initEnumDisplayNames();
    }
    void TearDown() override {
        MoUiTest::ProcessEvents();
        gOptions = nullptr;
        MoEditScene::TearDown();
    }
    // Entries of the global undo order.
    static int globalUndoSteps() { return gUndoBuffer ? static_cast<int>(gUndoBuffer->undoStack.size()) : 0; }
    static bool grab(TCommonCustomForm* form, const char16_t* name) {
        MoUiTest::ProcessEvents(20);
        const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
        std::filesystem::create_directories(folder.ToUtf8());
        return MoUiTest::GrabToPng(form, folder + u"/" + name + u".png");
    }
    // The first visible form of the class.
    template <typename Form>
    static Form* shown() {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* form = dynamic_cast<Form*>(Screen->Forms(i)); form && form->Visible()) return form;
        return nullptr;
    }
    // Runs act on the shown form of the class from inside the modal run
    // that `open` starts.
    template <typename Form>
    static void whileShown(const std::function<void(Form&)>& act) {
        MoUiTest::Later([act] {
            Form* form = shown<Form>();
            ASSERT_NE(form, nullptr);
            act(*form);
        });
    }

    MoTestTexts texts;
    MoOptions options;
};
