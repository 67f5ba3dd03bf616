// The signal list: the key exactly at the frame, every change one key edit
// request (one undo step) holding the whole shown value, the selection after
// moves, the row's box toggling the command it shows, a locked part, the
// placement record.

#include "app/dialogs/TSignalEditDialog.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/MoKeyEditRequest.h"
#include "app/editors/toolwindows/TMoSignalEditor.h"
#include "app/model/MoPart.h"
#include "app/model/MoSignalAttr.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "app/settings/MoWindowSettings.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/dialogs/sigtag/SigTagScene.h"

#include <fstream>

namespace {

// Wraps the commands in the attribute value that a signal key stores.
MoSignalAttr value(std::vector<MoSignalCommand> commands) {
    MoSignalAttr v;
    v.commands = std::move(commands);
    return v;
}

// Reduces a value to its command ids, so a test can compare the order in one expression.
std::vector<UnicodeString> ids(const MoSignalAttr& v) {
    std::vector<UnicodeString> out;
    for (const MoSignalCommand& c : v.commands) out.push_back(c.commandId);
    return out;
}

// Fixture with one part, "hand", shown at frame 10. Tests write a key directly and call OnUpdate,
// or work the window's buttons, then compare the stored key, the rows and the number of undo
// steps.
class SignalEditorTest : public SigTagScene {
protected:
    void SetUp() override {
        SigTagScene::SetUp();
        hand = addPart(u"hand");
        window = std::make_unique<TMoSignalEditor>(nullptr);
        // The window is told about the project and the animation before show() gives it a part and
        // a frame that belong to them.
        window->OnChangeProject(project);
        window->OnChangeAnimation(walk);
        show(10);
    }
    void TearDown() override {
        window.reset();
        SigTagScene::TearDown();
    }
    // The part current and selected at the frame, as the timeline tells it.
    void show(int frame) {
        // The selection in the controller and the window's own notion of part and frame are set
        // together. If they differed, an edit could go to another place than the one displayed.
        select({hand}, hand, frame);
        window->OnChangePart(hand);
        window->OnChangeTime(frame);
    }
    TListBox* list() const { return window->ListBoxSignal; }
    std::vector<UnicodeString> rows() const {
        std::vector<UnicodeString> out;
        for (int i = 0; i < list()->Count(); ++i) out.push_back(list()->ListItems(i)->Text());
        return out;
    }

    MoPart* hand = nullptr;
    std::unique_ptr<TMoSignalEditor> window;
};

}  // namespace

TEST_F(SignalEditorTest, ShowsTheKeyExactlyAtTheFrame) {
    // The rows show the commands' names, "move" and "stop", not these ids. The false makes the
    // second command inactive, which its unchecked box reflects.
    key(hand, 10, value({MoSceneCommand(u"mv"), MoSceneCommand(u"st", {}, u"", false)}));
    window->OnUpdate();
    struct Case {
        int frame;
        std::vector<UnicodeString> rows;
    } cases[] = {{9, {}}, {10, {u"move  [    ]", u"stop  [    ]"}}, {11, {}}, {10, {u"move  [    ]", u"stop  [    ]"}}};
    for (const Case& c : cases) {
        window->OnChangeTime(c.frame);
        EXPECT_EQ(rows(), c.rows) << "frame " << c.frame;
    }
    EXPECT_TRUE(list()->ListItems(0)->IsChecked());
    EXPECT_FALSE(list()->ListItems(1)->IsChecked());
    EXPECT_TRUE(window->Background->Enabled());
    EXPECT_EQ(window->Caption(), u"Signal Editor");
    EXPECT_EQ(window->ButtonMoveUp->Text(), u"Move Up");

    // Another animation of the same pack keeps the part; no part, no content.
    window->OnChangeAnimation(walk);
    EXPECT_TRUE(window->Background->Enabled());
    window->OnChangePart(nullptr);
    EXPECT_FALSE(window->Background->Enabled());
}

TEST_F(SignalEditorTest, AddSendsOneRequestHoldingTheNewCommand) {
    // No key at the frame yet: the switch of the attribute panel makes one.
    MoUiTest::Later([] {
        auto* dialog = MoShownForm<TSignalEditDialog>();
        // Inside a lambda a fatal assertion leaves the lambda alone; it protects the lines below
        // it from a null dialog.
        ASSERT_NE(dialog, nullptr);
        // Row 1 of the commands is "stop", whose id "st" is expected in the key.
        dialog->ComboBoxCommand->SetItemIndex(1);
        dialog->MemoMemo->SetText(u"go");
        MoUiTest::Click(dialog->ButtonOK);
    });
    MoUiTest::Click(window->ButtonAddSignal);
    const std::optional<MoSignalAttr> added = keyAt(hand, 10);
    ASSERT_TRUE(added);
    ASSERT_EQ(ids(*added), std::vector<UnicodeString>{u"st"});
    EXPECT_EQ(added->commands[0].note, u"go");
    EXPECT_TRUE(added->commands[0].active);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(rows(), std::vector<UnicodeString>{u"stop  [    ]  \"go\""}) << "refreshed by the edit";
    EXPECT_EQ(list()->ItemIndex(), -1) << "a rebuilt list has no selection";

    // Cancel sends nothing.
    MoUiTest::Later([] { MoUiTest::Click(MoShownForm<TSignalEditDialog>()->ButtonCancel); });
    MoUiTest::Click(window->ButtonAddSignal);
    EXPECT_EQ(undoSteps(), 1);

    // Without the switch no key is made at a frame that has none.
    sCreateKeyAtSetValue = false;
    show(12);
    MoUiTest::Later([] { MoUiTest::Click(MoShownForm<TSignalEditDialog>()->ButtonOK); });
    MoUiTest::Click(window->ButtonAddSignal);
    EXPECT_FALSE(keyAt(hand, 12));
}

TEST_F(SignalEditorTest, MovesKeepTheMovedCommandSelected) {
    key(hand, 10, value({MoSceneCommand(u"a"), MoSceneCommand(u"b"), MoSceneCommand(u"c")}));
    window->OnUpdate();
    // The middle row, b, is selected. Moving it up turns a, b, c into b, a, c, and the selection
    // follows it to row 0.
    list()->SetItemIndex(1);
    MoUiTest::Click(window->ButtonMoveUp);
    EXPECT_EQ(ids(*keyAt(hand, 10)), (std::vector<UnicodeString>{u"b", u"a", u"c"}));
    EXPECT_EQ(list()->ItemIndex(), 0);
    EXPECT_EQ(undoSteps(), 1);
    // The first row up and the last row down send nothing.
    MoUiTest::Click(window->ButtonMoveUp);
    list()->SetItemIndex(2);
    MoUiTest::Click(window->ButtonMoveDown);
    EXPECT_EQ(undoSteps(), 1);
    // Row 1 now holds a. Moving it down gives b, c, a.
    list()->SetItemIndex(1);
    MoUiTest::Click(window->ButtonMoveDown);
    EXPECT_EQ(ids(*keyAt(hand, 10)), (std::vector<UnicodeString>{u"b", u"c", u"a"}));
    EXPECT_EQ(list()->ItemIndex(), 2);
    // Takes back the second move alone, which shows that each move is its own undo step.
    undo();
    EXPECT_EQ(ids(*keyAt(hand, 10)), (std::vector<UnicodeString>{u"b", u"a", u"c"}));
}

TEST_F(SignalEditorTest, RemovingTheOnlyCommandSendsAnEmptyList) {
    key(hand, 10, value({MoSceneCommand(u"mv")}));
    window->OnUpdate();
    // A freshly filled list has no selection, so the button has nothing to act on.
    MoUiTest::Click(window->ButtonRemoveSignal);
    EXPECT_EQ(undoSteps(), 0) << "nothing selected";
    list()->SetItemIndex(0);
    MoUiTest::Click(window->ButtonRemoveSignal);
    const std::optional<MoSignalAttr> left = keyAt(hand, 10);
    // A key with an empty list is not the same as no key: removing the last command must not
    // remove the key with it.
    ASSERT_TRUE(left) << "the key stays";
    EXPECT_TRUE(left->commands.empty());
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(rows().empty());
}

TEST_F(SignalEditorTest, TheBoxOfARowTogglesThatRowsCommand) {
    key(hand, 10, value({MoSceneCommand(u"a"), MoSceneCommand(u"b"), MoSceneCommand(u"c")}));
    window->OnUpdate();
    window->Show();
    // Lets the shown window lay out its rows, since the click below depends on the height and
    // position of a row.
    MoUiTest::ProcessEvents(10);
    // A different row is selected on purpose. If the box acted on the selection and not on its own
    // row, command 0 would change.
    list()->SetItemIndex(0);
    // A press on the box of row 2, as the user clicks it.
    TListBoxItem* third = list()->ListItems(2);
    // The point lies 8 pixels from the left edge, inside the box, and halfway down the row.
    MoUiTest::Click(third, TPointF(8, third->Height() / 2));
    const MoSignalAttr after = *keyAt(hand, 10);
    EXPECT_TRUE(after.commands[0].active);
    EXPECT_FALSE(after.commands[2].active);
    // The edit refreshes the rows and sets their check marks again. If that counted as a click, a
    // second request would follow.
    EXPECT_EQ(undoSteps(), 1) << "one request; the refresh sends none";
    EXPECT_EQ(list()->ItemIndex(), 2) << "the selection stays";
    EXPECT_FALSE(list()->ListItems(2)->IsChecked());
    window->Hide();
}

TEST_F(SignalEditorTest, EditReplacesTheSelectedCommand) {
    key(hand, 10, value({MoSceneCommand(u"mv"), MoSceneCommand(u"st")}));
    window->OnUpdate();
    window->Show();
    MoUiTest::ProcessEvents(10);
    MoUiTest::Later([] {
        auto* dialog = MoShownForm<TSignalEditDialog>();
        ASSERT_NE(dialog, nullptr);
        // The dialog must open with the command of the double-clicked row, not with its first
        // choice.
        EXPECT_EQ(dialog->ComboBoxCommand->Text(), u"stop");
        dialog->ComboBoxCommand->SetItemIndex(0);
        MoUiTest::Click(dialog->ButtonOK);
    });
    MoUiTest::DoubleClick(list()->ListItems(1));
    EXPECT_EQ(ids(*keyAt(hand, 10)), (std::vector<UnicodeString>{u"mv", u"mv"}));
    // The key was written without parameters. The command confirmed in the dialog brings its four
    // with it.
    EXPECT_EQ(keyAt(hand, 10)->commands[1].params.size(), 4u);
    EXPECT_EQ(list()->ItemIndex(), 1) << "same count: the rows and the selection stay";
    grab(window.get(), "SignalEditor");
    window->Hide();
}

TEST_F(SignalEditorTest, ALockedPartShowsItsCommandsDisabled) {
    key(hand, 10, value({MoSceneCommand(u"mv")}));
    // The lock affects editing, not display: the row is still listed while the content is
    // disabled.
    hand->locked = true;
    window->OnUpdate();
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_FALSE(window->Background->Enabled());
}

TEST_F(SignalEditorTest, ThreeCommandsForThePicture) {
    MoSignalCommand moved = MoSceneCommand(u"mv");
    MoSignalParam x;
    x.paramId = u"x";
    x.type = MoSignalParamType::integer;
    x.setInt(5);
    MoSignalParam dir;
    dir.paramId = u"dir";
    dir.type = MoSignalParamType::index;
    // An index parameter stores a number and shows the name that goes with it, here 20 as "up".
    dir.setInt(20);
    moved.params = {x, dir};
    MoSignalCommand stop = MoSceneCommand(u"st", {}, u"", false);
    stop.note = u"wait here";
    // The third id is one the scene does not know, so the list also has to cope with a command it
    // cannot name.
    key(hand, 10, value({moved, stop, MoSceneCommand(u"unknown")}));
    window->OnUpdate();
    window->Show();
    list()->SetItemIndex(0);
    grab(window.get(), "SignalEditor");
    EXPECT_EQ(rows()[0], u"move  [    5  ,up  ]");
    window->Hide();
}

TEST(SignalEditorWindowSettings, DefaultsAndARoundTrip) {
    // A default-made record describes a hidden window, and the second case below expects the same
    // values after reading an empty element.
    const MoSignalEditorWindowSettings defaults;
    EXPECT_EQ(defaults.size, MoRectOf<int>(140, 140, 560, 240));
    EXPECT_FALSE(defaults.isVisible);
    EXPECT_FALSE(defaults.isFullScreen);

    MoTestFolder folder;
    MoSignalEditorWindowSettings saved;
    saved.size = MoRectOf<int>(1, 2, 300, 200);
    saved.isVisible = true;
    {
        // The inner scope ends the archive before the saved file is opened for reading.
        MoXmlOutputArchive out(folder.path("saved.xml"));
        out.createRootElement(u"R", u"R", u"1.00.00", u"e");
        out & makeXmlNameValue(u"swsSignalEditor", saved);
        ASSERT_TRUE(out.saveDocument());
    }
    std::ifstream file(folder.file("saved.xml"));
    // The extra parentheses around the first iterator keep the compiler from taking this line for
    // a function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        std::string xml;
        MoRectOf<int> size;
        bool visible;
    } cases[] = {
        {"read back", text, MoRectOf<int>(1, 2, 300, 200), true},
        {"a record without fields keeps the defaults", "<R><swsSignalEditor /></R>",
         MoRectOf<int>(140, 140, 560, 240), false},
    };
    for (const Case& c : cases) {
        {
            // The stream closes at the end of this scope, so the text is fully written before the
            // archive loads the file.
            std::ofstream xml(folder.file("read.xml"));
            xml << c.xml;
        }
        MoXmlInputArchive in;
        ASSERT_TRUE(in.loadDocument(folder.path("read.xml"))) << c.what;
        ASSERT_TRUE(in.readRootElement(nullptr, nullptr, nullptr, nullptr));
        // A new record for each case, so a field absent from the XML shows its default and not a
        // value left from the case before.
        MoSignalEditorWindowSettings read;
        in & makeXmlNameValue(u"swsSignalEditor", read);
        EXPECT_EQ(read.size, c.size) << c.what;
        EXPECT_EQ(read.isVisible, c.visible) << c.what;
    }
}
