// An editor run modally over the main window: while it is shown the main
// window's menu items run no commands, and the switch comes back as it was
// when the window closes; it opens where it was last closed, at least
// 200 x 200, maximised when it was, and the place it closes at is kept.
#include "app/shell/MoModalEditor.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

// What an editor's class keeps from one opening to the next.
struct Kept {
    int left = 100, top = 100, width = 400, height = 300;
    bool maximized = false;
};

// An editor whose close step of its own keeps the place it closes at, as
// both editors do, and then runs the protocol's.
class Editor : public MoModalEditor {
public:
    explicit Editor(Kept& kept)
        : MoModalEditor(nullptr, {kept.left, kept.top, kept.width, kept.height, kept.maximized}, Level::modal) {
        BindHandler(u"FormClose", &Editor::FormClose);
        LoadResourceText(u"MoModalEditor E { ClientWidth = 300 ClientHeight = 200 OnClose = FormClose }", u"E");
    }
    void FormClose(TObject* sender, TCloseAction& action) {
        RecordPlacement();
        MoModalEditor::FormClose(sender, action);
    }
};

using ModalEditorProtocol = GxShellTest;

}  // namespace

TEST_F(ModalEditorProtocol, WhileShownTheMenuItemsRunNoCommandsAndTheSwitchComesBackAsItWas) {
    const struct {
        const char* what;
        bool before;
        bool shownAgain;
    } cases[] = {
        {"on before", true, false},
        {"off before", false, false},
        {"shown again before it closed", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gGxGuiShell->SetMenuItemCommandEnabled(c.before);
        Kept kept;
        Editor editor(kept);
        editor.Show();
        if (c.shownAgain) {
            editor.Hide();
            editor.Show();
        }
        EXPECT_FALSE(gGxGuiShell->SetMenuItemCommandEnabled(false)) << "on while shown";
        editor.Close();
        EXPECT_EQ(gGxGuiShell->SetMenuItemCommandEnabled(true), c.before);
    }
}

TEST_F(ModalEditorProtocol, ItOpensWhereItClosedAtLeast200By200AndMaximisedWhenItWas) {
    Kept kept{10, 20, 150, 100, false};
    {
        Editor editor(kept);
        editor.Show();
        EXPECT_EQ(editor.Bounds(), TRect(10, 20, 210, 220)) << "the least size";
        EXPECT_EQ(kept.width, 200);
        EXPECT_EQ(kept.height, 200);
        editor.SetBounds(30, 40, 320, 240);
        editor.Close();
        EXPECT_FALSE(kept.maximized);
        EXPECT_EQ(editor.Bounds(), TRect(30, 40, 350, 280));
    }
    EXPECT_EQ(kept.left, 30);
    EXPECT_EQ(kept.top, 40);
    EXPECT_EQ(kept.width, 320);
    EXPECT_EQ(kept.height, 240);

    // Closed maximised, it opens maximised; the kept place stays the last
    // normal one.
    kept.maximized = true;
    Editor editor(kept);
    editor.Show();
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(MoIsFormMaximized(&editor));
    editor.Close();
    EXPECT_TRUE(kept.maximized);
    EXPECT_EQ(kept.left, 30);
    EXPECT_EQ(kept.width, 320);
}

TEST_F(ModalEditorProtocol, RunModalReturnsOnceTheWindowHasClosed) {
    Kept kept;
    Editor editor(kept);
    bool modal = false;
    MoUiTest::Later([&] {
        modal = MoIsFormShownAsModal(&editor);
        editor.Close();
    });
    editor.RunModal();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(editor.Visible());
    EXPECT_TRUE(gGxGuiShell->SetMenuItemCommandEnabled(true)) << "the switch back after the run";
}
