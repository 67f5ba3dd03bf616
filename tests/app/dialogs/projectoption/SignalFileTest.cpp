// The signal settings file of the compatibility page: the files offered,
// editing another file than the project's, a broken file, and a name that
// is not a plain file name.

#include "app/dialogs/TProjectOptionPage4.h"
#include "app/dialogs/TSignalSettingsEditor.h"
#include "app/model/MoSignal.h"
#include "app/project/MoProject.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/dialogs/projectoption/ProjectOptionScene.h"

#include <fstream>
#include <sstream>

namespace {

// Builds a settings file with a single command that has the given text as both id and name, so
// commands[0].id tells which file is loaded. The text goes in unescaped and must hold no XML
// markup.
std::string signals(const std::string& command) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
           "<MotiloomSignal version=\"1.00.00\" edition=\"Professional\" editorVersion=\"6.5.0\">\n"
           "<name>x</name><exportPath></exportPath>\n"
           "<commands><value><id>" + command + "</id><name>" + command + "</name><valueId></valueId></value></commands>\n"
           "<values /><lists />\n</MotiloomSignal>\n";
}

// Reads in binary mode, so two results compare byte for byte. A file that cannot be opened gives
// an empty string.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts with two files on disk and the project set to b, with b loaded into the global gSignal.
// The tests then pick a in the popup and look at which of the two is in use afterwards.
class SignalFile : public ProjectOptionScene {
protected:
    void SetUp() override {
        ProjectOptionScene::SetUp();
        a = writeDataFile("plugins/signal_settings/a.mo-signalsettings", signals("cmdA"));
        b = writeDataFile("plugins/signal_settings/b.mo-signalsettings", signals("cmdB"));
        project->settings_.signal = u"b";
        MoSignal::destroy();
        gSignalFilePath = MoSignal::filePathForName(u"b");
        MoSignal::loadFromFile(gSignalFilePath);
        // Ends the set-up early if b did not load, since the tests index commands[0] without
        // asking again.
        ASSERT_EQ(gSignal->commands.size(), 1u);
    }
    // Chooses the entry of the popup and edits it, pressing the button.
    void edit(TProjectOptionPage4& page, int entry, TButton* TSignalSettingsEditor::*button) {
        page.SignalPopupBox->SetItemIndex(entry);
        // Queued before the click below, because that click stays inside the editor's modal run
        // until this callback closes it. The button is captured by value, the rest by reference,
        // which holds as edit() is still running then.
        MoUiTest::Later([&, button] {
            MoUiTest::ProcessEvents(5);
            TSignalSettingsEditor* editor = nullptr;
            // Hidden editors are passed over; with several visible ones the last in the list is
            // taken.
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (auto* form = dynamic_cast<TSignalSettingsEditor*>(Screen->Forms(i)); form && form->Visible())
                    editor = form;
            ASSERT_NE(editor, nullptr);
            // Noted while the editor is open, when gSignal should hold the chosen file. An empty
            // string means that nothing was loaded.
            editedCommand = editor->Visible() && gSignal && !gSignal->commands.empty() ? gSignal->commands[0].id
                                                                                       : UnicodeString();
            (editor->*button)->Click();
            // A button that leaves the editor open would keep the modal run going, so it is
            // cancelled here.
            if (editor->ModalResult() == mrNone) editor->SetModalResult(mrCancel);
        });
        page.SignalEditButton->Click();
    }

    std::string a, b;
    UnicodeString editedCommand;
};

}  // namespace

TEST_F(SignalFile, EditingAnotherFileLeavesTheProjectsSettingsInUse) {
    run(TProjectOptionMode::Project, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        auto& page = *dynamic_cast<TProjectOptionPage4*>(d.page(ProjectOptionPage::Compatibility));
        // The default entry comes first, so a is entry 1 and b entry 2.
        EXPECT_EQ(page.signalNames(), (std::vector<UnicodeString>{u"Default Settings", u"a", u"b"}));
        EXPECT_EQ(page.SignalPopupBox->ItemIndex(), 2) << "the project's file";
        const std::string before = bytesOf(a);
        edit(page, 1, &TSignalSettingsEditor::ButtonOK);
        EXPECT_EQ(editedCommand, u"cmdA") << "the editor worked on a";
        // No command was edited, so a save shows only in the bytes: the text from signals() is
        // expected to differ from what the editor writes.
        EXPECT_NE(bytesOf(a), before) << "OK saved a";
        EXPECT_NE(bytesOf(a).find("cmdA"), std::string::npos);
        ASSERT_EQ(gSignal->commands.size(), 1u);
        EXPECT_EQ(gSignal->commands[0].id, u"cmdB") << "b's lists in use again";
        EXPECT_EQ(gSignal->path, UnicodeString(b.c_str())) << "and bound to b, so a save never reaches a";
        EXPECT_EQ(gSignal->commandMap.count(u"cmdB"), 1u);
    });
    EXPECT_NE(bytesOf(b).find("cmdB"), std::string::npos);
}

TEST_F(SignalFile, ABrokenFileStaysAsItIs) {
    const std::string broken = "<MotiloomSignal><commands><value>";
    // Overwrites a after the set-up, so b is already loaded and only the editor meets the broken
    // text.
    writeDataFile("plugins/signal_settings/a.mo-signalsettings", broken);
    run(TProjectOptionMode::Project, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        auto& page = *dynamic_cast<TProjectOptionPage4*>(d.page(ProjectOptionPage::Compatibility));
        edit(page, 1, &TSignalSettingsEditor::ButtonCancel);
    });
    EXPECT_EQ(bytesOf(a), broken);
    EXPECT_EQ(gSignal->commands[0].id, u"cmdB");
}

TEST_F(SignalFile, ANameThatIsNoPlainFileNameGivesTheDefaultFile) {
    project->settings_.signal = u"../x";
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        auto& page = *dynamic_cast<TProjectOptionPage4*>(d.page(ProjectOptionPage::Compatibility));
        // The name ../x matches no entry, and the popup falls back to entry 0, the default.
        EXPECT_EQ(page.SignalPopupBox->ItemIndex(), 0);
        d.Button1->Click();
    }));
    // OK replaces the refused name with an empty one, the name whose path is the default file.
    EXPECT_TRUE(project->settings_.signal.IsEmpty());
    EXPECT_EQ(gSignalFilePath, MoSignal::filePathForName(UnicodeString()));
    EXPECT_EQ(gSignal->path, gSignalFilePath);
    // The choice of a file reloads it at OK.
    ASSERT_TRUE(run(TProjectOptionMode::Project, ProjectOptionPage::Compatibility, [&](TProjectOption& d) {
        dynamic_cast<TProjectOptionPage4*>(d.page(ProjectOptionPage::Compatibility))->SignalPopupBox->SetItemIndex(1);
        d.Button1->Click();
    }));
    EXPECT_EQ(project->settings_.signal, u"a");
    EXPECT_EQ(gSignal->commands.at(0).id, u"cmdA");
}
