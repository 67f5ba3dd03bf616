// The animation selector and the four launchers that show their dialog's
// panel inside it, the interpolation chooser and the decimal fields read
// in the C locale whatever the user's locale.
#include "app/dialogs/MoAnimationSelector.h"
#include "app/dialogs/MoDialogLaunchers.h"
#include "app/dialogs/TAnimationLengthScaler.h"
#include "app/dialogs/TAnimationResizerForm.h"
#include "app/dialogs/TCellmapReferenceChangerForm.h"
#include "app/dialogs/TKeyOptimizerForm.h"
#include "app/dialogs/TObjectSelector.h"
#include "app/foundation/MoShellFlags.h"
#include "app/geometry/MoVector.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoAttributeUndo.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "app/widgets/MoNumberBox.h"
#include "platform/rtl/MoDecimalText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

// Finds the selector that a launcher has opened, since the launchers do not hand it out. Hidden
// selectors are passed over; null means that none is showing.
TObjectSelector* shownSelector() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* form = dynamic_cast<TObjectSelector*>(Screen->Forms(i)); form && form->Visible()) return form;
    return nullptr;
}

// The selector's rows as "text" for top rows and "  text" below (the
// selector indents child rows by eight spaces), with "*" for a checked row.
std::vector<std::string> rows(TObjectSelector& selector) {
    // Each list item carries its project item's address in Tag, and extra() finds that row's text
    // and check box from it. A checked row with eight spaces before "walk" comes out as "  walk*".
    std::vector<std::string> out;
    TListBox* list = selector.ObjectListBox;
    for (int i = 0; i < list->Count(); ++i) {
        TListBoxItem* item = list->ListItems(i);
        const ObjectSelectorItem* row = selector.extra(reinterpret_cast<MoProjectItem*>(item->Tag()));
        std::string text = row->text->Text().ToUtf8();
        const bool child = text.rfind("        ", 0) == 0;
        if (child) text = "  " + text.substr(8);
        out.push_back(text + (row->checkBox->IsChecked() ? "*" : ""));
    }
    return out;
}

// The check box of the row of that text (without its indent).
TCheckBox* row(TObjectSelector& selector, const char16_t* text) {
    // Returns the first match from the top, so a name found under both packs, such as "Setup",
    // gives the upper pack's row. Null when there is no such row.
    TListBox* list = selector.ObjectListBox;
    for (int i = 0; i < list->Count(); ++i) {
        const ObjectSelectorItem* found = selector.extra(reinterpret_cast<MoProjectItem*>(list->ListItems(i)->Tag()));
        if (found->text->Text().Trim() == UnicodeString(text)) return found->checkBox;
    }
    return nullptr;
}

// The fixture builds a project with two packs, each with a setup animation, and runs the launchers
// against a real selector window. A launcher blocks until its dialog closes, so the open helper
// queues the test's actions first, and they then run on the shown selector. Packs and animations
// are added out of alphabetical order, so the expected rows also show the sorting.
class AnimationSelector : public testing::Test {
protected:
    void SetUp() override {
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        walker = addPack(u"walker");
        walkerSetup = walker->createAnime(u"Setup", true, true);
        walk = walker->createAnime(u"walk", true, false);
        run = walker->createAnime(u"run", true, false);
        flyer = addPack(u"flyer");
        flyerSetup = flyer->createAnime(u"Setup", true, true);
        fly = flyer->createAnime(u"fly", true, false);
        project.updatePlayerSupport();
    }
    void TearDown() override {
        // Runs what is still queued while the project and the options exist.
        MoUiTest::ProcessEvents();
        // The global points at a member of this fixture and would dangle once the test object is
        // gone.
        gOptions = nullptr;
    }
    // Makes a pack whose path follows from its name, "walker" giving "anime/walker.moae", and
    // hands it to the project. The fixture keeps only plain pointers and never deletes them.
    MoAnimePack* addPack(const char16_t* name) {
        auto* pack = new MoAnimePack();
        pack->name = name;
        pack->path = UnicodeString(u"anime/") + name + u".moae";
        project.addAnimePack(pack);
        return pack;
    }
    // Opens the selector with the launcher; `act` runs on the shown selector.
    template <typename Launch>
    bool open(Launch launch, std::function<void(TObjectSelector&)> act) {
        // The actions are copied into the queued call. The call must be queued before launch(),
        // which does not return while the dialog is open.
        MoUiTest::Later([act] {
            TObjectSelector* selector = shownSelector();
            ASSERT_NE(selector, nullptr);
            act(*selector);
        });
        return launch();
    }
    static void press(TObjectSelector& selector, bool ok) {
        MoUiTest::Click(ok ? selector.OkButton : selector.CancelButton);
    }

    MoTestTexts texts;
    MoOptions options;
    MoProject project;
    MoAnimePack* walker = nullptr;
    MoAnimePack* flyer = nullptr;
    MoAnime *walkerSetup = nullptr, *walk = nullptr, *run = nullptr, *flyerSetup = nullptr, *fly = nullptr;
};

}  // namespace

TEST_F(AnimationSelector, ListsPacksByNameWithTheirAnimationsAndReturnsOnlyChosenAnimations) {
    // The same vector is input and output: it marks the rows checked at opening and receives the
    // chosen items on OK. Here it marks a whole pack and a single animation of the other pack.
    std::vector<MoProjectItem*> selection{walker, fly};
    MoAnimationSelectorParams params;
    params.project = &project;
    params.selection = &selection;
    std::vector<std::string> shown;
    const bool ok = open([&] { return MoOpenAnimationSelector(params); }, [&](TObjectSelector& selector) {
        shown = rows(selector);
        EXPECT_FALSE(selector.UpperRightLayout->Visible()) << "no extra panel";
        EXPECT_EQ(selector.Caption(), u"Select Animation");
        // With the pack itself still checked, this takes out one of its three animations, leaving
        // walkerSetup and walk to come back beside fly.
        row(selector, u"run")->SetIsChecked(false);
        press(selector, true);
    });
    EXPECT_TRUE(ok);
    const std::string flyerPath = flyer->relativePath().ToUtf8(), walkerPath = walker->relativePath().ToUtf8();
    const std::vector<std::string> want{flyerPath, "  Setup", "  fly*", walkerPath + "*", "  Setup*", "  run*",
                                        "  walk*"};
    EXPECT_EQ(shown, want) << "a marked pack marks its animations; packs show their paths";
    // The pack stays checked but only animations come back.
    EXPECT_EQ(selection, (std::vector<MoProjectItem*>{fly, walkerSetup, walk}));
}

TEST_F(AnimationSelector, WithoutSetupListsNoSetupAnimation) {
    std::vector<MoProjectItem*> selection;
    MoAnimationSelectorParams params;
    params.project = &project;
    params.selection = &selection;
    // Only the two setup rows disappear; both packs keep their own rows, so five of the seven
    // remain.
    params.includeSetup = false;
    std::vector<std::string> shown;
    open([&] { return MoOpenAnimationSelector(params); }, [&](TObjectSelector& selector) {
        shown = rows(selector);
        press(selector, false);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{flyer->relativePath().ToUtf8(), "  fly", walker->relativePath().ToUtf8(),
                                               "  run", "  walk"}));
}

TEST_F(AnimationSelector, CancelEmptiesTheSelectionAndNoProjectOpensNothing) {
    std::vector<MoProjectItem*> selection{walk};
    MoAnimationSelectorParams params;
    params.project = &project;
    params.selection = &selection;
    EXPECT_FALSE(open([&] { return MoOpenAnimationSelector(params); },
                      [&](TObjectSelector& selector) { press(selector, false); }));
    // Cancel clears the caller's vector, so a caller that needs its selection afterwards must keep
    // a copy.
    EXPECT_TRUE(selection.empty());

    params.project = nullptr;
    selection = {walk};
    // Called directly and not through open, because no selector appears and the queued actions
    // would fail looking for one.
    EXPECT_FALSE(MoOpenAnimationSelector(params));
    EXPECT_EQ(selection.size(), 1u) << "nothing opened, nothing touched";
}

TEST_F(AnimationSelector, KeepsItsWindowRectangleInTheOptions) {
    // Position and size as x, y, width and height, stored before the launcher runs, as the
    // selector takes its bounds from here when it opens.
    options.swsAnimeSelector.size = MoRectOf<int>(100, 120, 600, 440);
    int selectorWidth = 0, selectorHeight = 0;
    MoAnimationSelectorParams params;
    params.project = &project;
    open([&] { return MoOpenAnimationSelector(params); }, [&](TObjectSelector& selector) {
        EXPECT_GT(selector.Width(), 500) << "the stored size";
        selector.SetBounds(140, 150, 620, 450);
        // Read back from the window instead of taken from the numbers above, so the test holds
        // even if the window does not get exactly the size asked for.
        selectorWidth = selector.Width();
        selectorHeight = selector.Height();
        press(selector, false);
    });
    EXPECT_EQ(options.swsAnimeSelector.size.x, 140);
    EXPECT_EQ(options.swsAnimeSelector.size.y, 150);
    EXPECT_EQ(options.swsAnimeSelector.size.w, selectorWidth);
    EXPECT_EQ(options.swsAnimeSelector.size.h, selectorHeight);
}

// The launcher moves the form's TopLayout into the selector's upper right area while the dialog is
// open and returns it to its former parent afterwards. The form is not passed in, yet the launcher
// works on this one, so it has to exist before the call.
TEST_F(AnimationSelector, KeyOptimizerShowsItsPanelInsideAndGivesItBack) {
    TKeyOptimizerForm form(nullptr);
    initEnumDisplayNames();
    options.swsAnimeSelector.size = MoRectOf<int>(100, 100, 560, 420);
    MoKeyOptimizerParams params;
    std::vector<MoProjectItem*> selection{walk};
    bool grabbed = false;
    // Remembered to check later that the panel went back to where it was; otherwise the form would
    // stay without its controls.
    TFmxObject* parentBefore = form.TopLayout->Parent();
    EXPECT_TRUE(open([&] { return MoOpenKeyOptimizerDialog(&project, selection, params); },
                     [&](TObjectSelector& selector) {
                         EXPECT_EQ(form.TopLayout->Parent(), selector.UpperRightLayout);
                         EXPECT_TRUE(selector.UpperRightLayout->Visible());
                         EXPECT_EQ(selector.Caption(), u"Remove changeless keys");
                         // Two packs and the animations fly, run and walk.
                         EXPECT_EQ(rows(selector).size(), 5u) << "setup animations left out";
                         // All boxes are cleared and the first one checked, so exactly one kind is
                         // expected back in params.kinds.
                         form.ClearButtonClick(nullptr);
                         form.checkBoxes.begin()->second->SetIsChecked(true);
                         // Gives the window time to paint before the pictures are taken.
                         MoUiTest::ProcessEvents(20);
                         const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
                         std::filesystem::create_directories(folder.ToUtf8());
                         grabbed = MoUiTest::GrabToPng(&selector, folder + u"/AnimationSelector.png") &&
                                   MoUiTest::GrabToPng(&selector, folder + u"/ObjectSelector.png");
                         press(selector, true);
                     }));
    EXPECT_TRUE(grabbed);
    EXPECT_EQ(params.kinds, (std::set<MoAttributeKind>{form.checkBoxes.begin()->first}));
    EXPECT_EQ(selection, std::vector<MoProjectItem*>{walk});
    EXPECT_EQ(form.TopLayout->Parent(), parentBefore);

    // No kind chosen: nothing to do.
    EXPECT_FALSE(open([&] { return MoOpenKeyOptimizerDialog(&project, selection, params); },
                      [&](TObjectSelector& selector) {
                          form.ClearButtonClick(nullptr);
                          press(selector, true);
                      }));
}

TEST_F(AnimationSelector, KeyOptimizerSpaceFlipsTheSelectedRowsOnly) {
    TKeyOptimizerForm form(nullptr);
    initEnumDisplayNames();
    form.init(&project, MoKeyOptimizerParams());
    // Rows up to index 4 are used below, so the test stops here if the list is shorter.
    ASSERT_GE(form.AttrListBox->Count(), 5);
    form.Show();
    form.SetFocused(form.AttrListBox);
    // Every other row is selected, so a key press that flipped a whole range, or only the focused
    // row, would show.
    for (int i : {0, 2, 4}) form.AttrListBox->ListItems(i)->SetIsSelected(true);
    MoUiTest::KeyPress(&form, vkSpace);
    std::set<MoAttributeKind> flipped;
    // The boxes start checked, so those now off are the ones that Space flipped.
    for (const auto& [kind, box] : form.checkBoxes)
        if (!box->IsChecked()) flipped.insert(kind);
    EXPECT_EQ(flipped, (std::set<MoAttributeKind>{project.supportedAttributes[0], project.supportedAttributes[2],
                                                  project.supportedAttributes[4]}));
    for (MoAttributeKind kind : flipped) EXPECT_EQ(form.selection.kinds.count(kind), 0u);
    // The form's own selection must follow the boxes: three kinds fewer than there are boxes, and
    // none of the three still in it.
    EXPECT_EQ(form.selection.kinds.size(), form.checkBoxes.size() - 3);
    form.Hide();
}

TEST_F(AnimationSelector, LengthScalerAtOneHundredPercentChangesNothing) {
    TAnimationLengthScaler form(nullptr);
    struct Case {
        const char* what;
        double factor;
        bool confirm;
        bool want;
        float kept;      // the caller's factor afterwards
        double offered;  // what the box showed when it opened
    };
    // The order matters, as each case starts from the factor the one before left behind. 100
    // leaves 100, confirming 50 stores 50, and the cancelled 25 is thrown away, so the last case
    // both opens with 50 and ends with it.
    const Case cases[] = {{"100 is no change", 100, true, false, 100, 100},
                          {"50 halves", 50, true, true, 50, 100},
                          {"a cancel after typing 25 keeps 50", 25, false, false, 50, 50}};
    // Declared outside the loop so that a confirmed factor carries over to the next case.
    MoAnimationLengthScalerParams params;
    for (const Case& c : cases) {
        // Empty in every case, yet 50 with OK still returns true: the result depends on the factor
        // and the button, not on animations being chosen.
        std::vector<MoProjectItem*> selection;
        std::vector<std::string> shown;
        double offered = 0;
        const bool ok = open([&] { return MoOpenAnimationLengthScalerDialog(&project, selection, params); },
                             [&](TObjectSelector& selector) {
                                 shown = rows(selector);
                                 offered = form.ScaleFactorNumberBox->Value();
                                 form.ScaleFactorNumberBox->SetValue(c.factor);
                                 press(selector, c.confirm);
                             });
        EXPECT_EQ(ok, c.want) << c.what;
        EXPECT_EQ(shown.size(), 5u) << c.what << ": setup animations are never scaled";
        EXPECT_EQ(params.scaleFactor, c.kept) << c.what;
        EXPECT_EQ(offered, c.offered) << c.what << ": the last confirmed factor is offered";
    }
}

// The map goes from the cell map in use now to the one that takes its place, and an entry that
// maps to itself means no change. OK drops such entries, while Cancel leaves the caller's map as
// it was.
TEST_F(AnimationSelector, ReferenceChangerWritesIntoTheCallersMap) {
    TCellmapReferenceChangerForm form(nullptr);
    auto* a = new MoCellMap();
    a->name = u"a";
    a->path = u"cellmaps/a.moce";
    auto* b = new MoCellMap();
    b->name = u"b";
    b->path = u"cellmaps/b.moce";
    project.addCellMap(a);
    project.addCellMap(b);

    MoCellmapReferenceChange change;
    // Every cell map starts out mapped to itself; the dialog gets its rows from these entries.
    for (const auto& [key, cellMap] : project.cellmaps_) change.replaceMap[cellMap] = cellMap;
    std::vector<MoProjectItem*> selection;
    EXPECT_TRUE(open([&] { return MoOpenCellmapReferenceChangerDialog(&project, selection, change); },
                     [&](TObjectSelector& selector) { press(selector, true); }));
    EXPECT_TRUE(change.replaceMap.empty()) << "unchanged entries are dropped";
    EXPECT_FALSE(change.selectedOnly);

    // Filled again because the first OK emptied the map.
    for (const auto& [key, cellMap] : project.cellmaps_) change.replaceMap[cellMap] = cellMap;
    EXPECT_TRUE(open([&] { return MoOpenCellmapReferenceChangerDialog(&project, selection, change); },
                     [&](TObjectSelector& selector) {
                         EXPECT_EQ(form.rowCellMap(0), a);
                         // Column 1 of row 0 is the choice for cell map a, and entry 1 of its list
                         // is b. The other row stays b to b and is dropped, leaving only a to b.
                         ASSERT_TRUE(form.grid->EditCell(1, 0));
                         ASSERT_TRUE(form.grid->ChooseInEditor(1));
                         EXPECT_EQ(form.chosenCellMap(0), b);
                         form.AddCellIfDstDoesntHave_CheckBox->SetIsChecked(false);
                         form.RemoveInvalidCellRef_CheckBox->SetIsChecked(true);
                         press(selector, true);
                     }));
    EXPECT_EQ(change.replaceMap, (std::map<MoCellMap*, MoCellMap*>{{a, b}}));
    EXPECT_TRUE(change.removeInvalidCellRef);
    EXPECT_FALSE(change.addCellIfDstDoesntHave);

    // Escape closes a row's open "Change To" list, and the next Escape
    // cancels the dialog.
    for (const auto& [key, cellMap] : project.cellmaps_) change.replaceMap[cellMap] = cellMap;
    // Set only if the selector is still showing after both key presses.
    bool openAfterEscapes = false;
    EXPECT_FALSE(open([&] { return MoOpenCellmapReferenceChangerDialog(&project, selection, change); },
                      [&](TObjectSelector& selector) {
                          ASSERT_TRUE(form.grid->EditCell(1, 0));
                          // Lets the list open before the first Escape, and the pause after that
                          // key lets it close, so that the second one reaches the dialog.
                          MoUiTest::ProcessEvents(10);
                          MoUiTest::KeyPress(&selector, vkEscape);
                          MoUiTest::ProcessEvents(10);
                          MoUiTest::KeyPress(&selector, vkEscape);
                          // Queued to run after the second Escape has been dealt with. If the
                          // dialog is still there, it is noted and cancelled, so the test fails
                          // with a message instead of hanging.
                          MoUiTest::Later([&] {
                              if (TObjectSelector* still = shownSelector()) {
                                  openAfterEscapes = true;
                                  press(*still, false);
                              }
                          });
                      }));
    EXPECT_FALSE(openAfterEscapes) << "the second Escape was swallowed";
    // Both entries map to themselves again and are still there, as only OK removes them.
    EXPECT_EQ(change.replaceMap.size(), 2u) << "the cancelled dialog chose nothing";
}

TEST(DecimalText, ReadsTheCLocaleWhateverTheUsersLocale) {
    // Copied into a string, because the text that setlocale returns may be overwritten by the next
    // call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // German uses a comma as decimal sign, so C functions that follow the locale, such as strtod,
    // would read "1,5" as 1.5 and stop at the point in "1.5".
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Case {
        const char* what;
        const char16_t* text;
        double want;
    };
    // The number at the start of the text counts and the rest is ignored: "1.5x" gives 1.5, and
    // "1,5" gives 1 because the comma ends it. Text without a number gives 0 and no error.
    const Case cases[] = {
        {"a point", u"1.5", 1.5},       {"leading space", u"  2.25", 2.25}, {"a plus sign", u"+3", 3},
        {"a minus sign", u"-0.5", -0.5}, {"trailing text", u"1.5x", 1.5},   {"a comma ends it", u"1,5", 1},
        {"no number", u"abc", 0},       {"empty", u"", 0},
    };
    // Exact comparison works, as all these values can be held in binary without rounding.
    for (const Case& c : cases) EXPECT_EQ(MoParseDecimalC(c.text), c.want) << c.what;
    EXPECT_EQ(MoFormatDecimalC(1.5f), u"1.5");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, before.c_str());
}

TEST_F(AnimationSelector, ResizerReadsItsFactorsUnderADecimalCommaLocale) {
    TAnimationResizerForm form(nullptr);
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null and changes nothing when the system lacks the locale; the test would
    // then pass without trying a decimal comma at all.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    // The caller's factors fill the boxes, so X opens as "2", and they receive the result on OK:
    // 1.5 as typed, 0 from the emptied Y box and Z unchanged at 1.
    MoVector3 factors(2.0f, 2.0f, 1.0f);
    std::vector<MoProjectItem*> selection;
    const bool ok = open([&] { return MoOpenAnimationResizerDialog(&project, selection, factors); },
                         [&](TObjectSelector& selector) {
                             EXPECT_EQ(form.XNumberBox->Text(), u"2");
                             form.XNumberBox->SetText(u"1.5");
                             // A field emptied and not yet committed reads 0.
                             form.YNumberBox->SetTextInternal(u"");
                             press(selector, true);
                         });
    // Restored before the checks, so the results are compared and printed under the usual locale.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(factors.x, 1.5f);
    EXPECT_EQ(factors.y, 0.0f);
    EXPECT_EQ(factors.z, 1.0f);
}

TEST(InterpolationSelector, ChoosesOneTypeAndRefusesASecondChooser) {
    if (!Application->Initialized()) Application->Initialize();
    MoTestTexts texts;
    const std::vector<MoInterpolationType> types{MoInterpolationType::linear, MoInterpolationType::bezier};
    std::vector<UnicodeString> offered;
    // Starts as invalid, a value the refused call does not return, so the check below shows that
    // the nested call really took place.
    MoInterpolationType nested = MoInterpolationType::invalid;
    // Stands in for the user at the popup menu: it notes the texts offered, tries to open a second
    // chooser while this one is up, and then picks the second entry, bezier.
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        for (TMenuItem* item : items) offered.push_back(item->Text());
        nested = MoShowInterpolationSelector(nullptr, types, MoInterpolationType::none);
        return items.at(1);
    });
    EXPECT_EQ(MoShowInterpolationSelector(nullptr, types, MoInterpolationType::linear), MoInterpolationType::bezier);
    EXPECT_EQ(offered, (std::vector<UnicodeString>{enumDisplayName(types[0]), enumDisplayName(types[1])}));
    EXPECT_EQ(nested, MoInterpolationType::none) << "a second chooser while one is up";

    // Returning no item stands for a menu closed without a choice. That gives invalid, while an
    // empty list of types gives none, so callers can tell the two apart.
    MoUiTest::SetPopupMenuChooser([](const std::vector<TMenuItem*>&) -> TMenuItem* { return nullptr; });
    EXPECT_EQ(MoShowInterpolationSelector(nullptr, types, MoInterpolationType::linear), MoInterpolationType::invalid);
    EXPECT_EQ(MoShowInterpolationSelector(nullptr, {}, MoInterpolationType::linear), MoInterpolationType::none);
    // The first chooser referred to locals of this test, so none is left installed when it ends.
    MoUiTest::SetPopupMenuChooser(nullptr);
    MoReleaseInterpolationSelector();
}

TEST_F(AnimationSelector, SelectedOnlyReferenceChangerShowsTheFormItself) {
    TCellmapReferenceChangerForm form(nullptr);
    auto* a = new MoCellMap();
    a->name = u"a";
    a->path = u"cellmaps/a.moce";
    project.addCellMap(a);
    MoCellmapReferenceChange change;
    change.replaceMap[a] = a;
    struct Case {
        const char* what;
        TModalResult result;
        bool want;
    };
    // Both rounds use the same form and the same change. OK drops the entry that maps a to itself,
    // so the map is already empty when the Cancel round starts.
    for (const Case& c : {Case{"OK", mrOk, true}, Case{"Cancel", mrCancel, false}}) {
        bool shownAlone = false;
        // This variant has no selector, so the queued call works on the form itself: it notes that
        // the form shows alone, then closes it by setting the modal result, as a button would.
        MoUiTest::Later([&] {
            shownAlone = form.Visible() && shownSelector() == nullptr;
            form.AddCellIfDstDoesntHave_CheckBox->SetIsChecked(true);
            form.SetModalResult(c.result);
        });
        EXPECT_EQ(MoOpenCellmapReferenceChangerDialogSelectedOnly(&project, change), c.want) << c.what;
        EXPECT_TRUE(shownAlone) << c.what;
    }
    EXPECT_TRUE(change.selectedOnly);
    EXPECT_TRUE(change.addCellIfDstDoesntHave);
    EXPECT_TRUE(change.replaceMap.empty());
    EXPECT_TRUE(form.AddCellIfDstDoesntHave_CheckBox->IsChecked()) << "the options stay from one use to the next";
}

// The file presenter is replaced by one that answers at once, so no system dialog opens. It also
// looks at the global modal flag, which must be on while the chooser is open and off again after
// it returns.
TEST(FolderChooser, IsModalWhileOpenAndHandsBackSlashes) {
    if (!Application->Initialized()) Application->Initialize();
    UnicodeString answer;
    bool modalWhileOpen = false;
    TMoFilePresenter previous =
        MoSetFilePresenter([&](const TMoFileRequest& request, std::vector<UnicodeString>& chosen) {
            modalWhileOpen = gDoesAnyDialogShowModal;
            EXPECT_EQ(request.kind, TMoFileRequest::Kind::Folder);
            // An empty answer plays the user cancelling: nothing is added to chosen and false is
            // returned.
            if (answer.IsEmpty()) return false;
            chosen.push_back(answer);
            return true;
        });
    // Mixes both kinds of slash; the caller's variable is rewritten with forward ones even though
    // no folder gets chosen.
    UnicodeString folder = u"/start\\here";
    EXPECT_FALSE(MoSelectFolder(nullptr, u"Choose", folder));
    EXPECT_EQ(folder, u"/start/here") << "slashes also on cancel";
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(gDoesAnyDialogShowModal);

    answer = u"/home/me\\pictures";
    EXPECT_TRUE(MoSelectFolder(nullptr, u"Choose", folder));
    EXPECT_EQ(folder, u"/home/me/pictures");
    // The replaced presenter refers to locals of this test, so the previous one has to be back
    // before they go.
    MoSetFilePresenter(previous);
}
