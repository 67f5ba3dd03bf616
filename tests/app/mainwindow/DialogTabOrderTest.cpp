// Tab through every dialog of the program, each opened the way the program
// opens it (its command, its button, or its opener where a window or a
// selection opens it): Tab reaches every control that can take the focus,
// once, in reading order (rows from the top, each from the left, container
// by container) unless the form gives a TabOrder, and shows each where the
// user sees it; Shift+Tab walks the same way back; a control the form gives a place in the Tab order can take the
// focus, and one that can take the focus has a place in it unless it is
// left out by design. A number typed into a field is committed when Tab
// leaves the field. Every form resource is either walked here or named
// below as no dialog.
#include "app/editors/toolwindows/TMoSignalEditor.h"
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/dialogs/MoMessageDialog.h"
#include "app/dialogs/MoNotifier.h"
#include "app/dialogs/TCellPivotEditor.h"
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
#include "app/editing/MoEditOperations.h"
#include "app/compat/MoProjectOpen.h"
#include "app/editors/curve/TCurveEditorValueDlg.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/mesh/TMoManualWeightBrushSetting.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/mainwindow/MoMainFormDialogs.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoSignal.h"
#include "app/model/MoTag.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/settings/MoCompatibilitySettings.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "app/foundation/MoShellFlags.h"
#include "app/update/MoUpdateCheck.h"
#include "app/views/attribute/AttributeRow.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TabControl.h"
#include "tests/app/compat/MoFixtureOpen.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

// The controls that can take the focus by Tab, found without the form's
// own Tab order. One painted wholly transparent is never seen, so no stop.
void focusable(TFmxObject* object, std::vector<TControl*>& out) {
    for (TFmxObject* child : object->ChildList()) {
        TControl* control = child->AsControl();
        if (!control || !control->Visible() || !control->Enabled() || control->Opacity() <= 0) continue;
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

// Controls designed out of the Tab order: the boxes of check-list rows
// (a row is picked in its list), the colour swatches of the tag editor, and
// what dialogs given a Tab order of their own leave out of it (a read-only
// path, a help button, a folder button).
bool leftOutByDesign(const TCommonCustomForm* form, const TControl* control) {
    const TControl* parent = control->ParentControl();
    if (dynamic_cast<const TListBoxItem*>(parent) && !parent->TabStop()) return true;
    const std::string formName = form->Name().ToUtf8(), name = nameOf(control);
    if (formName == "TagEditor") return name.rfind("ColorButton", 0) == 0 || name == "CustomColorButton";
    static const std::set<std::pair<std::string, std::string>> kOutOfTheGivenOrder = {
        {"MoOldVersionExporterDialog", "textOutputFolder"},
        {"MoOldVersionExporterDialog", "buttonHelp"},
        {"ConvertDeprecatedFeaturesDialog", "buttonHelp"},
        {"MoBackupSettingDialog", "OpenSaveFolderButton"},
    };
    return kOutOfTheGivenOrder.count({formName, name}) != 0;
}

// Shown, enabled controls that could take the focus but that the form
// leaves out of the Tab order, not by design.
void leftOut(const TCommonCustomForm* form, TFmxObject* object, std::vector<TControl*>& out) {
    for (TFmxObject* child : object->ChildList()) {
        TControl* control = child->AsControl();
        if (!control || !control->Visible() || !control->Enabled()) continue;
        if (control->CanFocus() && !control->TabStop() && control->HitTest() && !leftOutByDesign(form, control))
            out.push_back(control);
        leftOut(form, control, out);
    }
}

// The children of the nearest common ancestor that hold a and b; null for
// a when a holds b.
std::pair<TControl*, TControl*> branches(TControl* a, TControl* b) {
    std::vector<TControl*> upA, upB;
    for (TControl* c = a; c; c = c->ParentControl()) upA.insert(upA.begin(), c);
    for (TControl* c = b; c; c = c->ParentControl()) upB.insert(upB.begin(), c);
    std::size_t i = 0;
    while (i < upA.size() && i < upB.size() && upA[i] == upB[i]) ++i;
    return {i < upA.size() ? upA[i] : nullptr, i < upB.size() ? upB[i] : b};
}

// Whether a comes before b when the form is read as a page.
bool readsBefore(const TControl* a, const TControl* b) {
    const TRectF ra = a->BoundsRect(), rb = b->BoundsRect();
    const float ma = (ra.Top + ra.Bottom) / 2, mb = (rb.Top + rb.Bottom) / 2;
    const bool oneRow = (ma >= rb.Top && ma < rb.Bottom) || (mb >= ra.Top && mb < ra.Bottom);
    return oneRow ? ra.Left <= rb.Left : ma < mb;
}

// Whether the user sees the focused control: some of it inside the client
// area and what clips it, and inside the viewport of every scroll box it
// lies in its top left corner and its whole height (or, taller than the
// viewports, as much as they show).
bool inView(const TCommonCustomForm* form, const TControl* control) {
    const TRectF whole = control->AbsoluteRect();
    TRectF seen = TRectF::Intersect(whole, form->ClientRect());
    TRectF room(-1e9f, -1e9f, 1e9f, 1e9f);
    for (const TControl* up = control->ParentControl(); up; up = up->ParentControl()) {
        if (auto* box = dynamic_cast<const TCustomScrollBox*>(up))
            room = TRectF::Intersect(room, box->AbsoluteViewportRect());
        else if (up->ClipChildren())
            seen = TRectF::Intersect(seen, up->AbsoluteRect());
    }
    const TRectF inBoxes = TRectF::Intersect(whole, room);
    return !TRectF::Intersect(seen, room).IsEmpty() && inBoxes.Left == whole.Left && inBoxes.Top == whole.Top &&
           (inBoxes.Bottom == whole.Bottom || inBoxes.Height() == room.Height());
}

// Presses Tab (or Shift+Tab); the control it focuses, which must show.
TControl* pressTab(TCommonCustomForm* form, const std::string& what, TShiftState shift = {}) {
    MoUiTest::KeyPress(form, vkTab, shift);
    TControl* focused = form->Focused();
    if (focused) {
        EXPECT_TRUE(inView(form, focused)) << what << ": " << nameOf(focused) << " takes the focus out of view";
    }
    return focused;
}

// Walks the shown form by real Tab and Shift+Tab keys; `what` names it in
// failures.
void walk(TCommonCustomForm* form, const std::string& what) {
    std::vector<TControl*> all;
    focusable(form, all);
    std::vector<TControl*> stray;
    unreachable(form, stray);
    for (TControl* c : stray) ADD_FAILURE() << what << ": " << nameOf(c) << " has a place in the Tab order but takes no focus";
    std::vector<TControl*> out;
    leftOut(form, form, out);
    for (TControl* c : out) ADD_FAILURE() << what << ": " << nameOf(c) << " can take the focus but Tab passes it by";
    if (all.empty()) return;
    const std::size_t n = all.size();
    std::vector<TControl*> forward;
    for (std::size_t i = 0; i <= n; ++i) forward.push_back(pressTab(form, what));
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
        if (!a) continue;  // a container's own stop before what it holds
        if (a->TabOrder() >= 0 && b->TabOrder() >= 0) {
            EXPECT_LE(a->TabOrder(), b->TabOrder())
                << what << ": " << nameOf(round[i]) << " then " << nameOf(round[i + 1]) << " against their TabOrder";
        } else if (a->TabOrder() < 0 && b->TabOrder() < 0) {
            EXPECT_TRUE(readsBefore(a, b))
                << what << ": " << nameOf(round[i]) << " then " << nameOf(round[i + 1]) << " out of reading order";
        }
    }
    // Shift+Tab from the round's start: the same stops the other way round.
    std::vector<TControl*> backward, expected;
    for (std::size_t i = 0; i < n; ++i) {
        backward.push_back(pressTab(form, what, {ssShift}));
        expected.push_back(forward[n - 1 - i]);
    }
    EXPECT_EQ(backward, expected) << what << ": Shift+Tab walks back";
    // The form as the round left it, the focus on its first stop.
    std::string file = what;
    std::replace(file.begin(), file.end(), ' ', '_');
    std::replace(file.begin(), file.end(), '/', '-');
    const std::filesystem::path folder = std::filesystem::path(MO_ARTIFACT_DIR) / "forms" / "tab";
    std::filesystem::create_directories(folder);
    MoUiTest::ProcessEvents(5);
    EXPECT_TRUE(MoUiTest::GrabToPng(form, UnicodeString::FromUtf8((folder / (file + ".png")).string())));
}

// Tab from the form's first stop until the control has the focus; false
// when a round passes without it.
bool tabTo(TCommonCustomForm* form, TControl* control) {
    for (std::size_t i = 0; i <= form->TabStops().size() && form->Focused() != control; ++i)
        MoUiTest::KeyPress(form, vkTab);
    return form->Focused() == control;
}

// How a shown dialog is walked: once as it shows, or view by view.
using Views = std::function<void(TCommonCustomForm*, const std::string&)>;

void asShown(TCommonCustomForm* form, const std::string& what) { walk(form, what); }

// A settings dialog: each listed page of the given names.
Views pagesNamed(std::vector<const char*> names) {
    return [names](TCommonCustomForm* form, const std::string& what) {
        auto* dialog = dynamic_cast<TProjectOption*>(form);
        ASSERT_NE(dialog, nullptr);
        for (TProjectOptionPageBase* page : dialog->pages()) {
            if (std::find(names.begin(), names.end(), page->Name().ToUtf8()) == names.end()) continue;
            dialog->selectPage(page);
            MoUiTest::ProcessEvents(5);
            walk(form, what + " / " + page->Name().ToUtf8());
        }
    };
}

// Walked as shown, then again after the control reached by Tab took the
// key, as a user opens a folded part or turns a page by the keyboard: the
// control then named is among the stops.
Views thenByKey(const char* name, Word key, const char* reached) {
    return [=](TCommonCustomForm* form, const std::string& what) {
        walk(form, what);
        TControl* control = MoUiTest::Find(form, UnicodeString::FromUtf8(name));
        ASSERT_NE(control, nullptr) << name;
        ASSERT_TRUE(tabTo(form, control)) << what << ": Tab reaches " << name;
        MoUiTest::KeyPress(form, key);
        MoUiTest::ProcessEvents(5);
        const std::vector<TControl*> stops = form->TabStops();
        EXPECT_NE(std::find(stops.begin(), stops.end(), MoUiTest::Find(form, UnicodeString::FromUtf8(reached))),
                  stops.end())
            << what << ": the key on " << name << " brings " << reached << " within reach";
        walk(form, what + " / " + reached);
    };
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
        project = moOpenFixtureProject(folder.path("hero/hero.mopj"));
        ASSERT_NE(project, nullptr);
        MoUiTest::ProcessEvents(20);
        prepareSelections();
    }
    void TearDown() override {
        MoSetUpdateChecker(previousChecker);
        gController.SetCurrentProject(nullptr, false);
        MoUiTest::ProcessEvents();
        run.reset();
    }

    // What the windows opened from a selection work on: an animation with
    // a part of each kind they edit, under the player of an older project
    // that still lists every attribute kind; a cell of the current cell
    // map; a signal command whose parameters take each kind of field; an
    // update check that found a newer version and news.
    void prepareSelections() {
        project->settings_.player = u"custom";
        project->settings_.availableAttributes.clear();
        for (int kind = 0; kind <= static_cast<int>(MoAttributeKind::DEFM); ++kind)
            project->settings_.availableAttributes.push_back(static_cast<MoAttributeKind>(kind));
        project->updatePlayerSupport();
        AttributeFloating->Rebuild(project);
        MoAnimePack* pack = project->animepacks_.begin()->second;
        MoAnime* idle = pack->createAnime(u"idle", true, false);
        idle->labels.push_back(new MoLabel{u"half", 5});
        jog = pack->createAnime(u"jog", true, false);
        MoAnimePlayer::instance()->change(jog);
        gController.SetCurrentAnime(jog);
        const auto part = [](const char16_t* name, MoPartType type) {
            return gEditOperations->CreatePart(name, type, nullptr, MoTreeInsertPosition::LastChild, nullptr, nullptr,
                                               nullptr);
        };
        body = part(u"body", MoPartType::normal);
        effect = part(u"spark", MoPartType::effect);
        instance = part(u"copy", MoPartType::instance);
        ASSERT_TRUE(body && effect && instance);
        effect->refEffectName = u"spark";
        instance->setRefAnime_(idle);
        MoCellMap* cellMap = project->cellmaps_.begin()->second;
        ASSERT_FALSE(cellMap->cellList.empty());
        cell = cellMap->cellList.front();
        ASSERT_NE(gSignal, nullptr);
        gSignal->commands = {{u"jump", u"Jump", u"jumpValues"}};
        gSignal->values = {{u"jumpValues",
                            {{u"kind", u"Kind", MoSignalParamType::index, u"kinds"},
                             {u"height", u"Height", MoSignalParamType::integer, {}},
                             {u"speed", u"Speed", MoSignalParamType::floating, {}}},
                            {}}};
        gSignal->lists = {{u"kinds", {{1, u"low"}, {2, u"high"}}, {}}};
        gSignal->resetMap();
        previousChecker = MoSetUpdateChecker([](MoUpdateCheckParams& params) {
            params.checked = true;
            params.updateAvailable = true;
            params.latestVersion = u"9.9.9";
            params.feedText = "<rss><channel><item><title>news</title><link>https://www.motiloom.example/n</link>"
                              "</item></channel></rss>";
        });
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

    // The animation made current as a double click in the Project pane
    // makes it, and the part as a click on its timeline row.
    static void showPart(MoAnime* anime, MoPart* part) {
        if (gController.getAnimation_() != anime) {
            MoAnimePlayer::instance()->change(anime);
            gController.SetCurrentAnime(anime);
        }
        gController.SetCurrentPart(part, MoAttributeKind::invalid, true);
        MoUiTest::ProcessEvents(10);
    }
    // The control scrolled into the attribute panel's view, as the user
    // scrolls the panel.
    static void reveal(TControl* control) {
        TVertScrollBox* scroll = AttributeFloating->EntireScrollBox;
        const float top = control->AbsoluteRect().Top - scroll->AbsoluteRect().Top + scroll->ViewportPosition().Y;
        scroll->SetViewportPosition(TPointF(0, std::max(0.0f, top - scroll->Height() / 2)));
        MoUiTest::ProcessEvents(5);
    }
    // The part's row of the kind: its value button pressed.
    std::function<void()> valueButton(MoPart* part, MoAttributeKind kind) const {
        return [=, anime = jog] {
            showPart(anime, part);
            AttributeRow* row = AttributeFloating->FindAttributeRow(kind);
            ASSERT_NE(row, nullptr) << static_cast<int>(kind);
            reveal(row->valueButton);
            MoUiTest::MouseDown(row->valueButton, TPointF(4, 4));
            MoUiTest::MouseUp(row->valueButton, TPointF(4, 4));
        };
    }
    // The effect part's effect choice in the attribute panel, clicked.
    std::function<void()> effectChoice() const {
        return [anime = jog, part = effect] {
            showPart(anime, part);
            reveal(AttributeFloating->btnParticleSelect);
            MoUiTest::Click(AttributeFloating->btnParticleSelect);
        };
    }
    // The signal list from the part's signal row, then its Add button.
    std::function<void()> addSignal() const {
        return [button = valueButton(body, MoAttributeKind::SIGN)] {
            button();
            MoUiTest::ProcessEvents(10);
            ASSERT_TRUE(gSignalEditor->Visible());
            MoUiTest::Click(gSignalEditor->ButtonAddSignal);
        };
    }
    // The sequence's first item (a new one when it has none) in the item
    // editor, as the sequence editor's Edit opens it.
    static std::function<void()> editFirstItem(const MoSequence* sequence) {
        return [sequence] {
            TSequenceItemEditorDialog dialog(MainForm);
            dialog.SetSequenceItem(sequence->list.empty() ? MoSequenceItem() : sequence->list.front());
            MoShowModal(&dialog);
        };
    }
    // The effect editor's hidden test button, pressed inside the editor's
    // run on the effect part's effect.
    std::function<void()> easingCatalogue() const {
        return [p = project] {
            MoUiTest::Later([] {
                ParticleEditor->TestButton->OnClick(ParticleEditor->TestButton);
                ParticleEditor->SetModalResult(mrCancel);
            });
            MoOpenEffectFile(p->getEffectByName(u"spark"));
        };
    }
    // Edit Cell on the cell current in the cell list.
    std::function<void()> editCell() const {
        return [c = cell] {
            gController.SetCurrentCell(c, true);
            MoUiTest::ProcessEvents(10);
            command(u"EditCell")();
        };
    }
    // The notifier's button in the main tool bar.
    static void noticeButton() {
        for (TFmxObject* child : MainForm->ToolBarLayout->ChildList())
            if (auto* notifier = dynamic_cast<MoNotifier*>(child)) MoUiTest::Click(notifier->Button());
    }
    // The weights fixture opened in place of the hero project, its mesh part
    // current in its setup animation, the weight window shown by its
    // command in brush mode, and the brush button pressed.
    std::function<void()> editBrush() {
        return [this] {
            std::filesystem::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/playback/weights",
                                  folder.file("weights"), std::filesystem::copy_options::recursive);
            MoProject* weights = moOpenFixtureProject(folder.path("weights/weights.mopj"));
            ASSERT_NE(weights, nullptr);
            MoAnimePack* pack = weights->animepacks_.begin()->second;
            MoAnime* setup = pack->getSetupAnimation();
            MoAnimePlayer::instance()->change(setup);
            gController.SetCurrentAnime(setup);
            for (MoPart* p : pack->model->getPartList())
                if (p->name == u"skin") showPart(setup, p);
            MainForm->UpdateCommandStates(true);
            command(u"LoToggleManualWeight")();
            MoUiTest::ProcessEvents(10);
            ASSERT_TRUE(gManualWeight->Visible());
            MoUiTest::Click(gManualWeight->ButtonModeBrush);
            MoUiTest::ProcessEvents(5);
            MoUiTest::Click(gManualWeight->ButtonEditBrush);
        };
    }

    MoTestFolder folder;
    std::unique_ptr<MoMainFormRun> run;
    MoProject* project = nullptr;
    MoAnime* jog = nullptr;
    MoPart* body = nullptr;
    MoPart* effect = nullptr;
    MoPart* instance = nullptr;
    MoCell* cell = nullptr;
    MoUpdateChecker previousChecker;
};

// The message box's Tab is walked by its own test (MoMessageDialogTest).
const std::set<std::string> kWalkedElsewhere = {"MessageDialog"};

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
        Views views = asShown;
    };
    const Row rows[] = {
        {{"MoOldVersionExporterDialog"}, u"MoOldVersionExporterDialog", command(u"ExportProjectWithVersion")},
        {{"ProjectOption", "ProjectOptionPage3", "ProjectOptionPage4", "ProjectOptionPage5", "ProjectOptionPage6",
          "ProjectOptionPage8"},
         u"ProjectOption", command(u"ProjectOptions"),
         pagesNamed({"ProjectOptionPage3", "ProjectOptionPage4", "ProjectOptionPage5", "ProjectOptionPage6",
                     "ProjectOptionPage8"})},
        {{"EnvironmentPage1"}, u"ProjectOption", command(u"Options"), pagesNamed({"EnvironmentPage1"})},
        {{"MoBackupSettingDialog"}, u"MoBackupSettingDialog", command(u"OpenBackupSetting")},
        {{"SequenceEditorDialog"}, u"SequenceEditorDialog", command(u"EditSequence")},
        {{"SequenceItemEditorDialog"}, u"SequenceItemEditorDialog", editFirstItem(intro)},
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
        {{"ProjectOptionPage1", "ProjectOptionPage2"}, u"ProjectOption",
         [&] {
             // Both switches on for this opening.
             TProjectOption::listImportPage = TProjectOption::listExportPage = true;
             command(u"ProjectOptions")();
             TProjectOption::listImportPage = TProjectOption::listExportPage = false;
         },
         pagesNamed({"ProjectOptionPage1", "ProjectOptionPage2"})},
        // The windows a selection opens, each from its button.
        {{"MoColorBlendEditor"}, u"MoColorBlendEditor", valueButton(body, MoAttributeKind::VCOL)},
        {{"CellReferenceForm"}, u"CellReferenceForm", valueButton(body, MoAttributeKind::CELL)},
        {{"MoEffectAttrEditor"}, u"MoEffectAttrEditor", valueButton(effect, MoAttributeKind::EFCT)},
        {{"EffectSelecter"}, u"EffectSelecter", effectChoice()},
        {{"InstanceParamDlg"}, u"InstanceParamDlg", valueButton(instance, MoAttributeKind::IPRM)},
        {{"SignalEditDialog"}, u"SignalEditDialog", addSignal()},
        {{"AttributeSelector"}, u"AttributeSelector", command(u"CopyAttribute"),
         thenByKey("RenamePresetExpander", vkSpace, "PresetNameEdit")},
        {{"CellPivotEditor"}, u"CellPivotEditor", editCell()},
        {{"NoticeListDialog"}, u"NoticeListDialog", noticeButton},
        {{"UpdateForm"}, u"UpdateForm", command(u"QuendrithUpdate"), thenByKey("TabControl1", vkRight, "ListBox2")},
        {{"EasingCatalog"}, u"EasingCatalog", easingCatalogue()},
        // Last: it opens another project in place of the hero project.
        {{"MoManualWeightBrushSetting"}, u"MoManualWeightBrushSetting", editBrush()},
    };
    std::set<std::string> walked;
    for (const Row& row : rows) {
        const std::string what = row.forms.front();
        SCOPED_TRACE(what);
        whileShown(row.shown, row.open, [&](TCommonCustomForm* form) { row.views(form, what); });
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

// A field of the window as its opener shows it: a number typed into it and
// Tab leaves it, committed (the text the commit writes back, the range's
// end for a number beyond it; or what the window shows of the committed
// value: the frame a typed offset reaches, the pivot a typed pixel gives)
// and the focus on the next stop.
TEST_F(DialogTabOrder, LeavingAFieldByTabCommitsIt) {
    gController.SetCurrentCellMap(project->cellmaps_.begin()->second, true);
    MainForm->UpdateCommandStates(true);
    // The first text field among the form's stops.
    const auto firstTextField = [](TCommonCustomForm* form) -> TCustomEdit* {
        for (TControl* c : form->TabStops())
            if (auto* edit = dynamic_cast<TEdit*>(c)) return edit;
        return nullptr;
    };
    struct Field {
        UnicodeString shown;
        std::function<void()> open;
        std::function<TCustomEdit*(TCommonCustomForm*)> field;
        const char16_t* typed;
        const char16_t* shows;     // the control showing the commit; null: the field itself
        const char16_t* expected;  // its text after the commit; null: any other than before
        std::function<void()> written = [] {};  // what the commit wrote beyond the window
    };
    const auto named = [](const char16_t* name) {
        return [name](TCommonCustomForm* form) { return MoUiTest::Find<TCustomEdit>(form, name); };
    };
    const Field fields[] = {
        // x 0 is the cell's left edge.
        {u"CellPivotEditor", editCell(), named(u"PivotPixelEditX"), u"0", u"PositionText", nullptr,
         [c = cell] { EXPECT_FLOAT_EQ(c->pivot.x, -0.5f) << "the cell took the pivot"; }},
        {u"MoEffectAttrEditor", valueButton(effect, MoAttributeKind::EFCT), named(u"StartTime_Edit"), u"5000000",
         nullptr, u"9999"},
        {u"InstanceParamDlg", valueButton(instance, MoAttributeKind::IPRM), named(u"edit_startoffset"), u"3",
         u"NumberBox1", u"3"},
        // The Height row's field.
        {u"SignalEditDialog", addSignal(), firstTextField, u"12345678", nullptr, u"999999"},
        // The box that took the designed one's place.
        {u"MoManualWeightBrushSetting", editBrush(),
         [](TCommonCustomForm*) -> TCustomEdit* { return gManualWeightBrushSetting->NumberBoxRadius; }, u"600", nullptr,
         u"499"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.shown.ToUtf8());
        whileShown(f.shown, f.open, [&](TCommonCustomForm* form) {
            TCustomEdit* edit = f.field(form);
            ASSERT_NE(edit, nullptr);
            const auto shown = [&] {
                TControl* control = f.shows ? MoUiTest::Find(form, f.shows) : edit;
                if (auto* text = dynamic_cast<TCustomEdit*>(control)) return text->Text().ToUtf8();
                if (auto* text = dynamic_cast<TText*>(control)) return text->Text().ToUtf8();
                return std::string("(nothing shows it)");
            };
            const std::string before = shown();
            MoUiTest::Click(edit);
            edit->SelectAll();
            MoUiTest::Type(form, f.typed);
            if (f.shows) {
                EXPECT_EQ(shown(), before) << "nothing committed while typing";
            }
            MoUiTest::KeyPress(form, vkTab);
            MoUiTest::ProcessEvents(5);
            EXPECT_NE(form->Focused(), edit) << "Tab left the field";
            if (f.expected)
                EXPECT_EQ(shown(), UnicodeString(f.expected).ToUtf8());
            else
                EXPECT_NE(shown(), before);
            f.written();
        });
    }
}

// The dialog protocol in the windows that follow it, each opened as the
// program opens it, the focus on its first stop: Tab moves the focus by
// the form's own handling and goes no further; a Tab that handling leaves
// over (the focused control alone in the Tab order, or nothing to focus)
// is cleared too; and while shown, the shell takes the window's wheel (one
// step a turn, however far it turns).
TEST_F(DialogTabOrder, TabGoesNoFurtherThanTheWindowAndTheShellTakesItsWheel) {
    MoSequence* intro = project->sequencepacks_.begin()->second->sequence(u"intro");
    ASSERT_NE(intro, nullptr);
    gController.SetCurrentSequence(intro);
    showPart(jog, body);
    MainForm->UpdateCommandStates(true);
    struct Row {
        const char* what;
        UnicodeString shown;
        std::function<void()> open;
    };
    const Row rows[] = {
        // Windows whose own key handling clears the Tab after the form's.
        {"parts colour editor", u"MoPartsColorEditor", valueButton(body, MoAttributeKind::PCOL)},
        {"vertex offset editor", u"MoVertexAnimeEditor", valueButton(body, MoAttributeKind::VERT)},
        {"user data editor", u"MoV4UserDataEditor", valueButton(body, MoAttributeKind::USER)},
        {"length scaler, in the selector", u"ObjectSelector", command(u"ScaleAnimationLength")},
        {"resizer, in the selector", u"ObjectSelector", command(u"ResizeAnimation")},
        {"backup settings", u"MoBackupSettingDialog", command(u"OpenBackupSetting")},
        {"colour blend editor", u"MoColorBlendEditor", valueButton(body, MoAttributeKind::VCOL)},
        {"effect key editor", u"MoEffectAttrEditor", valueButton(effect, MoAttributeKind::EFCT)},
        {"effect selector", u"EffectSelecter", effectChoice()},
        {"instance key editor", u"InstanceParamDlg", valueButton(instance, MoAttributeKind::IPRM)},
        {"instance list", u"InstanceList", [] { TInstanceList::ShowInstance(); }},
        {"guideline settings", u"MoGuidelineSettingEditor", command(u"LoChangeGuidelineSetting")},
        {"multi-animation control", u"MultiAnimationCtrl", [] { TMultiAnimationCtrl::Execute(); }},
        // Other dialogs on the same protocol.
        {"sequence editor", u"SequenceEditorDialog", command(u"EditSequence")},
        {"sequence item editor", u"SequenceItemEditorDialog", editFirstItem(intro)},
        {"signal settings editor", u"SignalSettingsEditor", [] { MoOpenSignalSettingsEditor(MainForm); }},
        {"signal edit dialog", u"SignalEditDialog", addSignal()},
        {"cell map reference changer on its own", u"CellmapReferenceChangerForm",
         command(u"ChangeCellmapReferenceSelected")},
        {"notice list", u"NoticeListDialog", noticeButton},
        {"easing catalogue", u"EasingCatalog", easingCatalogue()},
        {"about box", u"AboutForm", command(u"About")},
        {"update settings", u"UpdateSettingForm", command(u"QuendrithUpdateSettings")},
        {"update window", u"UpdateForm", command(u"QuendrithUpdate")},
        {"sending settings", u"SendLogSettingsDialog", [] { TSendLogSettingsDialog::Execute(MainForm); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        whileShown(row.shown, row.open, [&](TCommonCustomForm* form) {
            const std::vector<TControl*> stops = form->TabStops();
            TControl* next = stops.empty() ? nullptr : stops[stops.size() > 1 ? 1 : 0];
            if (!stops.empty()) stops.front()->SetFocus();
            const auto pressTab = [form] {
                Word key = vkTab;
                char16_t keyChar = 0;
                form->KeyDown(key, keyChar, {});
                return key;
            };
            EXPECT_EQ(pressTab(), 0) << "Tab went on past the window";
            EXPECT_EQ(form->Focused(), next)
                << "the form's handling moves the focus on, not to " << nameOf(form->Focused());
            if (stops.size() > 1) {
                for (TControl* stop : stops) stop->SetTabStop(stop == next);
                EXPECT_EQ(pressTab(), 0) << "a Tab left over went on past the window";
                for (TControl* stop : stops) stop->SetTabStop(true);
                EXPECT_EQ(form->Focused(), next);
            }

            TControl* under = next;
            for (TFmxObject* child : form->ChildList())
                if (!under) under = child->AsControl();
            ASSERT_NE(under, nullptr);
            std::vector<int> steps;
            const TMouseWheelEvent previous = form->OnMouseWheel;
            form->OnMouseWheel = [&steps](TObject*, TShiftState, int delta, bool& handled) {
                steps.push_back(delta);
                handled = true;
            };
            MoUiTest::Wheel(under, 360);
            form->OnMouseWheel = previous;
            EXPECT_EQ(steps, std::vector<int>{120}) << "the shell does not take the window's wheel";
        });
    }
}
