// A combo box as a tag list: entries per tag, selection by name or index,
// and one change call when the list closes on another tag.

#include "app/model/MoTag.h"
#include "app/widgets/MoTagListComboBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Drives a combo box on a form through the interface that MoApplyComboBoxAsTagList returns, and
// compares the entries, the chosen tag and the calls the owner receives. Choices made through
// selectTag and selectIndex stay silent. A user's choice is imitated with SetItemIndex, a key or
// the wheel; it reaches onChangeAtPopupClose if the tag differs once the list closes, Return is
// pressed or the closed list has moved. Two tests build their own form, the rest share a fixture,
// and in both the application is initialized before the first form exists.
MoTag tag(const char16_t* name, unsigned char r, unsigned char g, unsigned char b) {
    MoTag t;
    t.name = name;
    t.color = MoRgba<unsigned char>(r, g, b, 255);
    return t;
}

TEST(TagListComboBox, EntriesSelectionAndOneChangePerClose) {
    // Another test in the same process may have initialized the application already, so it is
    // asked first.
    if (!Application->Initialized()) Application->Initialize();
    MoTestTexts texts;
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->SetParent(&form);
    int changes = 0;
    MoSetTagListToComboBoxParams params;
    params.onChangeAtPopupClose = [&](TObject* sender) {
        EXPECT_EQ(sender, box);
        ++changes;
    };
    MoTagListInterface* tags = MoApplyComboBoxAsTagList(box, &params);
    tags->setTagList({tag(u"hair", 200, 40, 40), tag(u"face", 240, 240, 200)}, true);
    // Two tags and the extra entry requested by the true argument make three; the extra one stands
    // last, at index 2.
    ASSERT_EQ(box->Count(), 3);
    EXPECT_EQ(box->ListItems(2)->TagString(), u"(No Tags)");
    auto* bg = dynamic_cast<TRectangle*>(box->ListItems(0)->Children(0));
    ASSERT_NE(bg, nullptr);
    // 200, 40, 40 is C8, 28, 28 in hex, and the alpha of 255 set by tag() gives the leading FF.
    EXPECT_EQ(bg->Fill()->Color(), 0xFFC82828u);
    EXPECT_EQ(box->ItemHeight(), 24);
    EXPECT_GE(box->ItemWidth(), 128 + 16);

    EXPECT_EQ(tags->selectTag(u"face"), 1);
    EXPECT_EQ(tags->selectedTag, u"face");
    // A name that is not in the list does more than return -1: it also drops the choice of "face"
    // made just before.
    EXPECT_EQ(tags->selectTag(u"legs"), -1);
    EXPECT_TRUE(tags->selectedTag.IsEmpty());
    tags->selectIndex(5);
    EXPECT_TRUE(tags->selectedTag.IsEmpty()) << "out of range: nothing";
    tags->selectIndex(0);
    EXPECT_EQ(tags->selectedTag, u"hair");
    EXPECT_EQ(changes, 0) << "selection by code calls nothing";

    form.Show();
    // The list opens on "hair" at index 0 and closes on "face" at index 1, which makes the first
    // call. The second opening starts from "face" and ends there, so the count stays at 1.
    tags->popup();
    box->SetItemIndex(1);
    box->CloseDropDown();
    EXPECT_EQ(tags->selectedTag, u"face");
    EXPECT_EQ(changes, 1);
    tags->popup();
    box->CloseDropDown();
    EXPECT_EQ(changes, 1) << "closing without a change calls nothing";
    box->SetItemIndex(0);
    // The key press goes to the form, so the box needs the focus for Return to reach it.
    box->SetFocus();
    MoUiTest::KeyPress(&form, vkReturn);
    EXPECT_EQ(tags->selectedTag, u"hair") << "Return commits as a close would";
    EXPECT_EQ(changes, 2);

    tags->clearSelection();
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(MoApplyComboBoxAsTagList(box, nullptr), tags) << "one interface per combo box";
}

// The closed list moved by a key or the wheel has chosen the tag it shows:
// the owner hears it as after a close of the drop-down, and the chosen
// tag is the one shown.
TEST(TagListComboBox, AClosedListMovedByKeyOrWheelChoosesTheTagItShows) {
    if (!Application->Initialized()) Application->Initialize();
    MoTestTexts texts;
    struct Case {
        const char* what;
        std::function<void(TForm&, TComboBox*)> move;
        UnicodeString shown;
        // Comparing the whole sequence checks the number of calls, their order and the tag already
        // chosen at the time of each.
        std::vector<UnicodeString> heard;  // the chosen tag each time the owner heard
    };
    const Case cases[] = {
        {"Down three times",
         [](TForm& form, TComboBox*) {
             // From "5.8" at index 0 the three presses pass 6.0 and 6.2 and end on 6.4. The owner
             // hears of the tags in between too, since with a closed list each step is a choice of
             // its own.
             for (int i = 0; i < 3; ++i) MoUiTest::KeyPress(&form, vkDown);
         },
         u"6.4", {u"6.0", u"6.2", u"6.4"}},
        {"Up on the first entry stays", [](TForm& form, TComboBox*) { MoUiTest::KeyPress(&form, vkUp); }, u"5.8", {}},
        {"the wheel turned down twice",
         [](TForm&, TComboBox* box) {
             // Each turn of -120 moves the choice one entry down, so two turns make two calls.
             MoUiTest::Wheel(box, -120);
             MoUiTest::Wheel(box, -120);
         },
         u"6.2", {u"6.0", u"6.2"}},
        {"Down, then Return commits nothing more",
         [](TForm& form, TComboBox*) {
             MoUiTest::KeyPress(&form, vkDown);
             // Down has already reported 6.0. Return finds the same tag chosen and must not report
             // it a second time.
             MoUiTest::KeyPress(&form, vkReturn);
         },
         u"6.0", {u"6.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        auto* box = new TComboBox(&form);
        box->SetParent(&form);
        box->SetBounds(10, 10, 100, 22);
        // Declared before the callback, which captures the variable by reference and reads it when
        // called. A call before the assignment below would go through a null pointer.
        MoTagListInterface* tags = nullptr;
        std::vector<UnicodeString> heard;
        MoSetTagListToComboBoxParams params;
        params.onChangeAtPopupClose = [&](TObject*) { heard.push_back(tags->selectedTag); };
        tags = MoApplyComboBoxAsTagList(box, &params);
        tags->setTagList({tag(u"5.8", 90, 90, 90), tag(u"6.0", 90, 90, 90), tag(u"6.2", 90, 90, 90),
                          tag(u"6.4", 90, 90, 90)},
                         false);
        // Sets the starting entry without a call, so what is heard later comes from the move
        // alone.
        tags->selectIndex(0);
        form.Show();
        box->SetFocus();
        c.move(form, box);
        EXPECT_FALSE(box->IsDroppedDown());
        // Stops the case here if nothing is selected, because the next line dereferences the
        // entry.
        ASSERT_NE(box->Selected(), nullptr);
        EXPECT_EQ(box->Selected()->TagString(), c.shown);
        EXPECT_EQ(tags->selectedTag, c.shown) << "the tag shown is the one chosen";
        EXPECT_EQ(heard, c.heard);
    }
}

// Takes the colour as one number with its alpha, so a test can compare the same number with the
// fill of the entry.
MoTag argbTag(const char16_t* name, std::uint32_t argb) {
    MoTag t;
    t.name = name;
    t.color.fromARGB(argb);
    return t;
}

// Gives each test a shown, active form with one tag list combo box, and records in changes the tag
// chosen at each call to the owner. The members depend on their order of declaration: the
// application must be initialized before the form is constructed.
class MoTagListTest : public ::testing::Test {
public:
    void SetUp() override {
        form.SetBounds(0, 0, 400, 300);
        combo = new TComboBox(&form);
        combo->SetBounds(10, 10, 160, 24);
        form.AddObject(combo);
        MoSetTagListToComboBoxParams params;
        // Captures the fixture, not the list pointer, because list is assigned after the
        // parameters are filled in. The tag is read during the call, so selectedTag must already
        // hold the new choice by then.
        params.onChangeAtPopupClose = [this](TObject* sender) {
            EXPECT_EQ(sender, combo);
            changes.push_back(list->selectedTag);
        };
        list = MoApplyComboBoxAsTagList(combo, &params);
        form.Show();
        form.Activate();
    }
    // Closes a list that a failed test left open while changes still exists. That vector is
    // declared after the form and dies before it, so a call made during the form's destruction
    // would append to a dead vector.
    void TearDown() override { combo->CloseDropDown(); }
    static bool initialized() {
        Application->Initialize();
        return true;
    }
    // Members are initialized in order of declaration, so this initializer runs Initialize before
    // texts and form are constructed. Moved below the form, it would come too late.
    bool started = initialized();
    MoTestTexts texts;
    TForm form{nullptr};
    TComboBox* combo = nullptr;
    MoTagListInterface* list = nullptr;
    std::vector<UnicodeString> changes;
};

TEST_F(MoTagListTest, EntriesShowTheirTagsAndNoTagsLast) {
    // Without tags the list still holds the extra entry, so the count is 1, not 0.
    list->setTagList({}, true);
    ASSERT_EQ(combo->Count(), 1);
    TListBoxItem* none = combo->ListItems(0);
    EXPECT_EQ(none->TagString(), u"(No Tags)");
    auto* back = dynamic_cast<TRectangle*>(none->FindChild(u"bg"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Fill()->Color(), 0u) << "transparent";
    ASSERT_NE(dynamic_cast<TText*>(back->FindChild(u"text")), nullptr);
    EXPECT_EQ(combo->ItemWidth(), 144) << "128 + 16 for a short name";
    EXPECT_EQ(combo->ItemHeight(), 24);
    list->setTagList({argbTag(u"Body", 0xFFFF756E), argbTag(u"A rather long tag name for an arm of the hero", 0xFF89BDF8)},
                     true);
    // A new list replaces the old one: two tags and one extra entry, with nothing left from the
    // first call.
    EXPECT_EQ(combo->Count(), 3);
    EXPECT_GT(combo->ItemWidth(), 144) << "a wider name widens the list";
    auto* body = dynamic_cast<TRectangle*>(combo->ListItems(0)->FindChild(u"bg"));
    EXPECT_EQ(body->Fill()->Color(), 0xFFFF756Eu);
    // The extra entry can be selected by its text like a tag, and its index is the number of tags
    // before it.
    EXPECT_EQ(list->selectTag(u"(No Tags)"), 2);
    EXPECT_EQ(list->selectTag(u"Nobody"), -1);
    EXPECT_TRUE(list->selectedTag.IsEmpty());
    list->selectIndex(7);
    EXPECT_TRUE(list->selectedTag.IsEmpty()) << "out of range does nothing";
    EXPECT_TRUE(changes.empty()) << "selecting by code tells nobody";
}

TEST_F(MoTagListTest, TheOwnerHearsOnceTheChoiceChangedWhenTheListCloses) {
    // Index 1 and index 2 share the name "Arm" on purpose, and "(No Tags)" follows at index 3.
    list->setTagList({argbTag(u"Body", 0xFFFF756E), argbTag(u"Arm", 0xFF95DE7D), argbTag(u"Arm", 0xFF89BDF8)}, true);
    list->selectIndex(0);
    combo->SetFocus();
    list->popup();
    ASSERT_TRUE(combo->IsDroppedDown());
    combo->SetItemIndex(1);
    Word escape = vkEscape;
    char16_t none = 0;
    // The open list has a form of its own, the root of the list box, so Escape is sent there and
    // not to the form of the combo box.
    combo->ListBox()->Root()->KeyDown(escape, none, {});
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 0) << "Escape restores the entry of the opening";
    EXPECT_TRUE(changes.empty()) << "nothing changed";
    list->popup();
    combo->SetItemIndex(1);
    combo->CloseDropDown();
    EXPECT_EQ(changes, std::vector<UnicodeString>{u"Arm"});
    list->popup();
    // The choice is compared by name, not by index: moving from 1 to 2 leaves "Arm" chosen and the
    // owner hears nothing.
    combo->SetItemIndex(2);
    combo->CloseDropDown();
    EXPECT_EQ(changes.size(), 1u) << "another entry with the same name changes nothing";
    // Moves the entry while the list is closed. Return then reports "(No Tags)" as it would a tag,
    // in place of "Arm".
    combo->SetItemIndex(3);
    MoUiTest::KeyPress(&form, vkReturn);
    EXPECT_FALSE(combo->IsDroppedDown()) << "Return on a closed box commits instead of opening it";
    EXPECT_EQ(changes, (std::vector<UnicodeString>{u"Arm", u"(No Tags)"}));
    list->clearSelection();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(list->itemIndexAtPopup, -1);
}

// An arrow key in the open list moves a pointer that rests on the list to its
// right edge, so the entry under the pointer does not take the choice back.
TEST_F(MoTagListTest, ArrowKeysMoveThePointerOffTheOpenList) {
    list->setTagList({argbTag(u"Body", 0xFFFF756E), argbTag(u"Arm", 0xFF95DE7D)}, true);
    combo->SetFocus();
    list->popup();
    ASSERT_TRUE(combo->IsDroppedDown());
    TCommonCustomForm* popup = combo->ListBox()->Root();
    ASSERT_NE(popup, nullptr);
    // The edges of the popup form are in the same coordinates as the mouse position, so the
    // expected pointer places can be worked out from them.
    const float left = float(popup->Left()), top = float(popup->Top());
    const float right = left + float(popup->Width());
    auto arrow = [&](Word key) {
        char16_t none = 0;
        popup->KeyDown(key, none, {});
    };
    MoSetMousePos(TPointF(left + 5, top + 7));
    // The step is checked against the index before the key, so the test does not depend on which
    // entry the list opens with.
    const int before = combo->ItemIndex();
    arrow(vkDown);
    EXPECT_EQ(combo->ItemIndex(), before + 1) << "the key itself goes on to the list";
    // The pointer moves sideways only: x becomes the right edge without its fraction, and y keeps
    // its value.
    EXPECT_EQ(MoGetMousePos(), TPointF(std::trunc(right), top + 7));
    const TPointF outside(left - 20, top + 7);
    MoSetMousePos(outside);
    arrow(vkUp);
    EXPECT_EQ(MoGetMousePos(), outside) << "a pointer off the list stays";
    // The left and top edges belong to the list, so a pointer exactly on the corner is moved.
    // Right counts as an arrow key here, just as Down does.
    MoSetMousePos(TPointF(left, top));
    arrow(vkRight);
    EXPECT_EQ(MoGetMousePos(), TPointF(std::trunc(right), top)) << "the top left corner is on the list";
}

TEST_F(MoTagListTest, CustomItemsAreTagsOfTheDefaultColour) {
    int told = 0;
    TComboBox* box = new TComboBox(&form);
    MoAddCustomComboBoxItems(box, {u"Linear", u"Ease in", u"Ease out"}, [&](TObject*) { ++told; });
    ASSERT_EQ(box->Count(), 3);
    // A default-constructed tag supplies the expected colour, so the test follows the default if
    // it changes.
    const MoTag plain;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<TRectangle*>(box->ListItems(i)->FindChild(u"bg"))->Fill()->Color(),
                  plain.color.toAlphaColor());
    EXPECT_EQ(box->ListItems(1)->TagString(), u"Ease in");
    box->SetItemIndex(1);
    // Applying again with null parameters drops the callback given above. The close below goes
    // from "One" to no entry, a change which that callback would have counted in told.
    MoTagListInterface* again = MoApplyComboBoxAsTagList(box, nullptr);
    again->setTagList({argbTag(u"One", 0xFF000000)}, false);
    again->selectIndex(0);
    again->popup();
    box->SetItemIndex(-1);
    box->CloseDropDown();
    EXPECT_EQ(told, 0) << "applied again without parameters: nobody to tell";
}

} // namespace
