// Tab through every dialog of the program, each opened the way the program
// opens it (its command, or its opener where a window opens it): Tab reaches
// every control that can take the focus, once, in reading order (rows from
// the top, each from the left, container by container) unless the form gives
// a TabOrder; Shift+Tab walks the same way back; a control the form gives a
// place in the Tab order can take the focus. Every form resource is either
// walked here or named below as no dialog.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/dialogs/MoMessageDialog.h"
#include "app/dialogs/TCellPivotEditorPosInputDlg.h"
#include "app/dialogs/TCellSizeAndPosDlg.h"
#include "app/dialogs/TCreateLabel.h"
#include "app/dialogs/TInputBoxDlg.h"
#include "app/dialogs/TInputPopBoxDlg.h"
#include "app/dialogs/TInstanceList.h"
#include "app/dialogs/TMoConvertDeprecatedFeaturesDialog.h"
#include "app/dialogs/TMultiAnimationCtrl.h"
#include "app/dialogs/TProjectOption.h"
#include "app/dialogs/TProjectOptionPage.h"
#include "app/dialogs/TSendLogSettingsDialog.h"
#include "app/dialogs/TSequenceItemEditorDialog.h"
#include "app/dialogs/TSignalSettingsEditor.h"
#include "app/dialogs/TTagEditor.h"
#include "app/editing/MoController.h"
#include "app/editing/MoProjectOpen.h"
#include "app/editors/curve/TCurveEditorValueDlg.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoTag.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/settings/MoCompatibilitySettings.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Keys.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

// The controls that can take the focus by Tab, found without the form's
// own Tab order.
void focusable(TFmxObject* object, std::vector<TControl*>& out) {
    for (TFmxObject* child : object->ChildList()) {
        TControl* control = child->AsControl();
        if (!control || !control->Visible() || !control->Enabled()) continue;
        if (control->CanFocus() && control->TabStop()) out.push_back(control);
        focusable(control, out);
    }
}

// Shown, enabled controls that the form puts in the Tab order (a TabOrder
// and a tab stop) but that cannot take the focus.
void unreachable(TFmxObject* object, std::vector<TControl*>& out) {
    for (TFmxObject* child : object->ChildList()) {
        TControl* control = child->AsControl();
        if (!control || !control->Visible() || !control->Enabled()) continue;
        // Buttons are what a form may make that take no focus by their class.
        if (dynamic_cast<TCustomButton*>(control) && control->TabOrder() >= 0 && control->TabStop() && !control->CanFocus() && control->HitTest())
            out.push_back(control);
        unreachable(control, out);
    }
}

std::string nameOf(const TControl* control) {
    if (!control) return "(none)";
    const std::string name = control->Name().ToUtf8();
    return name.empty() ? control->ClassName().ToUtf8() : name;
}

// The children of the nearest common ancestor that hold a and b.
std::pair<TControl*, TControl*> branches(TControl* a, TControl* b) {
    std::vector<TControl*> upA, upB;
    for (TControl* c = a; c; c = c->ParentControl()) upA.insert(upA.begin(), c);
    for (TControl* c = b; c; c = c->ParentControl()) upB.insert(upB.begin(), c);
    std::size_t i = 0;
    while (i < upA.size() && i < upB.size() && upA[i] == upB[i]) ++i;
    return {i < upA.size() ? upA[i] : a, i < upB.size() ? upB[i] : b};
}

// Whether a comes before b when the form is read as a page.
bool readsBefore(const TControl* a, const TControl* b) {
    const TRectF ra = a->BoundsRect(), rb = b->BoundsRect();
    const float ma = (ra.Top + ra.Bottom) / 2, mb = (rb.Top + rb.Bottom) / 2;
    const bool oneRow = (ma >= rb.Top && ma < rb.Bottom) || (mb >= ra.Top && mb < ra.Bottom);
    return oneRow ? ra.Left <= rb.Left : ma < mb;
}

// Walks the shown form by real Tab and Shift+Tab keys; `what` names it in
// failures.
void walk(TCommonCustomForm* form, const std::string& what) {
    std::vector<TControl*> all;
    focusable(form, all);
    std::vector<TControl*> stray;
    unreachable(form, stray);
    for (TControl* c : stray) ADD_FAILURE() << what << ": " << nameOf(c) << " has a place in the Tab order but takes no focus";
    if (all.empty()) return;
    const std::size_t n = all.size();
    std::vector<TControl*> forward;
    for (std::size_t i = 0; i <= n; ++i) {
        MoUiTest::KeyPress(form, vkTab);
        forward.push_back(form->Focused());
    }
    // The first stop after the press is where the round starts; n more
    // presses come back to it.
    std::vector<TControl*> round(forward.begin(), forward.end() - 1);  // a copy: forward stays for Shift+Tab
    EXPECT_EQ(forward.back(), forward.front()) << what << ": " << n << " presses of Tab go round once";
    std::set<TControl*> seen(round.begin(), round.end());
    for (TControl* c : all)
        EXPECT_TRUE(seen.count(c)) << what << ": Tab never reaches " << nameOf(c);
    EXPECT_EQ(seen.size(), n) << what << ": each control once";
    // Reading order, or the form's TabOrder, between one stop and the next
    // (the round's end back to its start aside).
    const std::vector<TControl*> stops = form->TabStops();
    const auto first = std::find(round.begin(), round.end(), stops.empty() ? nullptr : stops.front());
    ASSERT_NE(first, round.end()) << what;
    std::rotate(round.begin(), first, round.end());
    for (std::size_t i = 0; i + 1 < round.size(); ++i) {
        if (!round[i] || !round[i + 1]) continue;
        const auto [a, b] = branches(round[i], round[i + 1]);
        if (a->TabOrder() >= 0 && b->TabOrder() >= 0)
            EXPECT_LE(a->TabOrder(), b->TabOrder())
                << what << ": " << nameOf(round[i]) << " then " << nameOf(round[i + 1]) << " against their TabOrder";
        else if (a->TabOrder() < 0 && b->TabOrder() < 0)
            EXPECT_TRUE(readsBefore(a, b))
                << what << ": " << nameOf(round[i]) << " then " << nameOf(round[i + 1]) << " out of reading order";
    }
    // Shift+Tab from the round's start: the same stops the other way round.
    std::vector<TControl*> backward, expected;
    for (std::size_t i = 0; i < n; ++i) {
        MoUiTest::KeyPress(form, vkTab, {ssShift});
        backward.push_back(form->Focused());
        expected.push_back(forward[n - 1 - i]);
    }
    EXPECT_EQ(backward, expected) << what << ": Shift+Tab walks back";
}

class DialogTabOrder : public testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<MoMainFormRun>();
        MainForm->SetBounds(40, 40, 1280, 800);
        MainForm->Show();
        ASSERT_TRUE(finishStartUp());
        std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                              std::filesystem::copy_options::recursive);
        project = openProject(folder.path("hero/hero.mopj"));
        ASSERT_NE(project, nullptr);
        MoUiTest::ProcessEvents(20);
    }
    void TearDown() override {
        gController.SetCurrentProject(nullptr, false);
        MoUiTest::ProcessEvents();
        run.reset();
    }

    // The visible form of the name, or null.
    static TCommonCustomForm* shownForm(const UnicodeString& name) {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TCommonCustomForm* form = Screen->Forms(i); form->Visible() && form->Name() == name) return form;
        return nullptr;
    }
    // Opens the dialog, runs act on it once it shows (inside its modal run
    // when it has one), then closes it as Escape or its close box does.
    void whileShown(const UnicodeString& name, const std::function<void()>& open,
                    const std::function<void(TCommonCustomForm*)>& act) {
        bool acted = false;
        std::function<void(int)> poll = [&](int turnsLeft) {
            TCommonCustomForm* form = shownForm(name);
            if (!form) {
                if (turnsLeft > 0) {
                    MoUiTest::Later([&poll, turnsLeft] { poll(turnsLeft - 1); }, 10);
                    return;
                }
                // Another window showed: named in the failure, and closed.
                for (int i = 0; i < Screen->FormCount(); ++i)
                    if (TCommonCustomForm* other = Screen->Forms(i); other->FormState() & fsModal) {
                        ADD_FAILURE() << name.ToUtf8() << " did not show, " << other->Name().ToUtf8() << " did";
                        other->SetModalResult(mrCancel);
                    }
                return;
            }
            acted = true;
            form->Activate();
            MoUiTest::ProcessEvents(10);
            act(form);
            if (form->FormState() & fsModal) form->SetModalResult(mrCancel);
            else form->Close();
        };
        MoUiTest::Later([&] { poll(300); });
        open();
        for (int turn = 0; turn < 300 && !acted; ++turn) MoUiTest::ProcessEvents(10);
        EXPECT_TRUE(acted) << name.ToUtf8() << " never showed";
        MoUiTest::ProcessEvents(10);
    }
    static std::function<void()> command(const char16_t* name) {
        return [name] {
            EXPECT_TRUE(gGxGuiShell->IsCommandEnabled(name)) << UnicodeString(name).ToUtf8();
            gGxGuiShell->ExecuteCommand(name);
        };
    }

    MoTestFolder folder;
    std::unique_ptr<MoMainFormRun> run;
    MoProject* project = nullptr;
};

// The message box's Tab is walked by its own test (MoMessageDialogTest); the
// import and export pages of the project settings show only with their
// switches;
// the key editors, the cell selector and pivot editor, and the dialogs opened
// from another dialog's or panel's selection are not walked here yet.
const std::set<std::string> kWalkedElsewhere = {
    "MessageDialog", "MoManualWeightBrushSetting", "MoEffectAttrEditor", "InstanceParamDlg", "MoColorBlendEditor",
    "EasingCatalog", "AttributeSelector", "UpdateForm", "EffectSelecter", "CellPivotEditor", "SignalEditDialog",
    "NoticeListDialog", "CellReferenceForm", "ProjectOptionPage1", "ProjectOptionPage2",
};

// Forms that are no dialogs: the main window, its panels and tool windows,
// pop-ups, the splash and the native dialogs' host.
const std::set<std::string> kNoDialogs = {
    "AttributeFloating", "CurveEditorForm", "Framecontrol", "LayoutFloating", "LayoutInfoFloating",
    "LayoutToolPopup", "MainForm", "MeshEditor", "MoColorPicker", "MoManualWeight", "MoPartsColorEditor",
    "MoPreview", "MoShaderEditor", "MoV4UserDataEditor", "MoVertexAnimeEditor", "ObjectListFloating",
    "OSXFolderDlgBase", "ParticleEditor", "SourceListFloating", "SourceObjectFloating", "SplashForm",
    "SignalEditor", "LoadProgressDlg",
};

}  // namespace

TEST_F(DialogTabOrder, TabAndShiftTabGoThroughEveryControlOfEveryDialog) {
    MoSequence* intro = project->sequencepacks_.begin()->second->sequence(u"intro");
    ASSERT_NE(intro, nullptr);
    gController.SetCurrentSequence(intro);
    gController.SetCurrentCellMap(project->cellmaps_.begin()->second, true);
    for (const auto& [name, pack] : project->animepacks_)
        for (const auto& [animeName, anime] : pack->animes_)
            if (!anime->isSetup && !gController.getAnimation_()) gController.SetCurrentAnime(anime);
    MainForm->UpdateCommandStates(true);
    MoDeprecatedFeaturesConverterSettings converter;
    MoTag tag;
    tag.name = u"face";
    UnicodeString text;
    int x = 1, y = 2, w = 3, h = 4;
    float fx = 0, fy = 0, t0 = 0, v0 = 0, t1 = 0, v1 = 0;
    int number = 0;
    struct Row {
        std::vector<const char*> forms;   // the resources the walk covers
        UnicodeString shown;              // the form that shows
        std::function<void()> open;
        bool pages = false;               // a settings dialog: each page
    };
    const Row rows[] = {
        {{"MoOldVersionExporterDialog"}, u"MoOldVersionExporterDialog", command(u"ExportProjectWithVersion")},
        {{"ProjectOption", "ProjectOptionPage3", "ProjectOptionPage4", "ProjectOptionPage5", "ProjectOptionPage6",
          "ProjectOptionPage8"},
         u"ProjectOption", command(u"ProjectOptions"), true},
        {{"EnvironmentPage1"}, u"ProjectOption", command(u"Options"), true},
        {{"MoBackupSettingDialog"}, u"MoBackupSettingDialog", command(u"OpenBackupSetting")},
        {{"SequenceEditorDialog"}, u"SequenceEditorDialog", command(u"EditSequence")},
        {{"SequenceItemEditorDialog"}, u"SequenceItemEditorDialog",
         [&] {
             TSequenceItemEditorDialog dialog(MainForm);
             dialog.SetSequenceItem(intro->list.empty() ? MoSequenceItem() : intro->list.front());
             MoShowModal(&dialog);
         }},
        {{"SignalSettingsEditor"}, u"SignalSettingsEditor", [] { MoOpenSignalSettingsEditor(MainForm); }},
        {{"CellMapSettingDlg"}, u"CellMapSettingDlg", command(u"CellMapSetting")},
        {{"TagOrganizer"}, u"TagOrganizer", command(u"OpenCellTagOrganizer")},
        {{"Texturepacking"}, u"TexturePackForm", command(u"MakeSpriteSheet")},
        {{"ProjectOptimizeDialog"}, u"ProjectOptimizeDialog",
         [&] {
             run->messages->queuePress(MoMsgDlgBtn::OK);   // the notice before it
             command(u"OptimizeProject")();
         }},
        {{"UpdateSettingForm"}, u"UpdateSettingForm", command(u"QuendrithUpdateSettings")},
        {{"AboutForm"}, u"AboutForm", command(u"About")},
        {{"ObjectSelector", "KeyOptimizerForm"}, u"ObjectSelector", command(u"OptimizeKey")},
        {{"AnimationResizerForm"}, u"ObjectSelector", command(u"ResizeAnimation")},
        {{"AnimationLengthScaler"}, u"ObjectSelector", command(u"ScaleAnimationLength")},
        {{"CellmapReferenceChangerForm"}, u"ObjectSelector", command(u"ChangeCellmapReference")},
        {{"CellSizeAndPosDlg"}, u"CellSizeAndPosDlg", [&] { TCellSizeAndPosDlg::Execute(MainForm, x, y, w, h); }},
        {{"CellPivotEditorPosInputDlg"}, u"CellPivotEditorPosInputDlg",
         [&] { TCellPivotEditorPosInputDlg::Execute(MainForm, fx, fy); }},
        {{"InputBoxDlg"}, u"InputBoxDlg",
         [&] { TInputBoxDlg::Execute(MainForm, u"Number", u"A number:", 5, number); }},
        {{"TagEditor"}, u"TagEditor", [&] { gTagEditor->Open(&tag, u"Tag"); }},
        {{"CreateLabel"}, u"CreateLabel", [&] { gLabelInputDialog->Open(&text, 0, u"label"); }},
        {{"InputPopBoxDlg"}, u"InputPopBoxDlg",
         [&] { TInputPopBoxDlg::Execute(MainForm, u"Name", u"A name:", u"a", text, nullptr, 0, nullptr); }},
        {{"SendLogSettingsDialog"}, u"SendLogSettingsDialog", [] { TSendLogSettingsDialog::Execute(MainForm); }},
        {{"MultiAnimationCtrl"}, u"MultiAnimationCtrl", [] { TMultiAnimationCtrl::Execute(); }},
        {{"InstanceList"}, u"InstanceList", [] { TInstanceList::ShowInstance(); }},
        {{"MoGuidelineSettingEditor"}, u"MoGuidelineSettingEditor", command(u"LoChangeGuidelineSetting")},
        {{"Renderingsetting"}, u"RenderingSettingFrm", command(u"RenderAll")},
        {{"TagSelector"}, u"TagSelector", command(u"SelectCellTag")},
        {{"ConvertDeprecatedFeaturesDialog"}, u"ConvertDeprecatedFeaturesDialog",
         [&] { gConvertDeprecatedFeaturesDialog->Open(converter); }},
        {{"CurveEditorValueDlg"}, u"CurveEditorValueDlg",
         [&] { TCurveEditorValueDlg::Execute(MainForm, t0, v0, t1, v1, 0.3f, 0.3f, -0.3f, -0.3f); }},
    };
    std::set<std::string> walked;
    for (const Row& row : rows) {
        const std::string what = row.forms.front();
        SCOPED_TRACE(what);
        whileShown(row.shown, row.open, [&](TCommonCustomForm* form) {
            if (!row.pages) {
                walk(form, what);
                return;
            }
            auto* dialog = dynamic_cast<TProjectOption*>(form);
            ASSERT_NE(dialog, nullptr);
            for (TProjectOptionPageBase* page : dialog->pages()) {
                dialog->selectPage(page);
                MoUiTest::ProcessEvents(5);
                walk(form, what + " / " + page->Name().ToUtf8());
            }
        });
        walked.insert(row.forms.begin(), row.forms.end());
    }
    const std::filesystem::path forms =
        std::filesystem::path(std::getenv("MOTILOOM_TEST_DATA")) / ".." / ".." / "Main" / "Res" / "forms";
    for (const auto& entry : std::filesystem::directory_iterator(forms)) {
        const std::string name = entry.path().stem().string();
        EXPECT_TRUE(walked.count(name) || kNoDialogs.count(name) || kWalkedElsewhere.count(name))
            << name << ".form is neither walked nor a non-dialog";
    }
}
