// A combo box as a tag list: entries per tag, selection by name or index,
// and one change call when the list closes on another tag.

#include "app/model/MoTag.h"
#include "app/shell/MoTagListComboBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Checks a combo box that serves as a tag list: how its entries are built, how code selects a tag
// and when the owner is told of a change. Tags made by this helper go into the list through the
// interface that MoApplyComboBoxAsTagList returns. The tests then select by code, by closing the
// drop-down, or by key and wheel, and compare the selected tag with the calls the owner received.
MoTag tag(const char16_t* name, unsigned char r, unsigned char g, unsigned char b) {
    MoTag t;
    t.name = name;
    t.color = MoRgba<unsigned char>(r, g, b, 255);
    return t;
}

TEST(TagListComboBox, EntriesSelectionAndOneChangePerClose) {
    // The application object is shared by the tests of one process, so only the first one to run
    // sets it up.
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
    // Two tags and the entry for no tag, which the true argument adds after them at index 2.
    ASSERT_EQ(box->Count(), 3);
    EXPECT_EQ(box->ListItems(2)->TagString(), u"(No Tags)");
    auto* bg = dynamic_cast<TRectangle*>(box->ListItems(0)->Children(0));
    ASSERT_NE(bg, nullptr);
    // Opaque alpha, then the tag's colour in hexadecimal: 200 is C8 and 40 is 28.
    EXPECT_EQ(bg->Fill()->Color(), 0xFFC82828u);
    EXPECT_EQ(box->ItemHeight(), 24);
    EXPECT_GE(box->ItemWidth(), 128 + 16);

    EXPECT_EQ(tags->selectTag(u"face"), 1);
    EXPECT_EQ(tags->selectedTag, u"face");
    // An unknown name gives -1 and also clears the earlier selection of "face", so the next check
    // starts from an empty tag.
    EXPECT_EQ(tags->selectTag(u"legs"), -1);
    EXPECT_TRUE(tags->selectedTag.IsEmpty());
    tags->selectIndex(5);
    EXPECT_TRUE(tags->selectedTag.IsEmpty()) << "out of range: nothing";
    tags->selectIndex(0);
    EXPECT_EQ(tags->selectedTag, u"hair");
    EXPECT_EQ(changes, 0) << "selection by code calls nothing";

    form.Show();
    tags->popup();
    // Moving the index by code only marks the entry. The tag is taken over and the owner told when
    // the list closes.
    box->SetItemIndex(1);
    box->CloseDropDown();
    EXPECT_EQ(tags->selectedTag, u"face");
    EXPECT_EQ(changes, 1);
    tags->popup();
    box->CloseDropDown();
    EXPECT_EQ(changes, 1) << "closing without a change calls nothing";
    // The list is closed here, so nothing is committed until Return is pressed; the selected tag
    // is still "face" up to then.
    box->SetItemIndex(0);
    box->SetFocus();
    MoUiTest::KeyPress(&form, vkReturn);
    EXPECT_EQ(tags->selectedTag, u"hair") << "Return commits as a close would";
    EXPECT_EQ(changes, 2);

    tags->clearSelection();
    EXPECT_EQ(box->ItemIndex(), -1);
    // Asking again with no parameters returns the existing interface, so code can get at it from
    // the combo box alone.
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
        // An empty list means the owner must not be called at all. Comparing the whole list
        // catches a missing call, an extra one, and a call made before the selected tag was
        // updated.
        std::vector<UnicodeString> heard;  // the chosen tag each time the owner heard
    };
    const Case cases[] = {
        {"Down three times",
         [](TForm& form, TComboBox*) {
             for (int i = 0; i < 3; ++i) MoUiTest::KeyPress(&form, vkDown);
         },
         u"6.4", {u"6.0", u"6.2", u"6.4"}},
        {"Up on the first entry stays", [](TForm& form, TComboBox*) { MoUiTest::KeyPress(&form, vkUp); }, u"5.8", {}},
        {"the wheel turned down twice",
         [](TForm&, TComboBox* box) {
             // One notch towards the user, which moves the list down by one entry: from "5.8" the
             // two turns reach "6.0" and "6.2".
             MoUiTest::Wheel(box, -120);
             MoUiTest::Wheel(box, -120);
         },
         u"6.2", {u"6.0", u"6.2"}},
        {"Down, then Return commits nothing more",
         [](TForm& form, TComboBox*) {
             // Down has already chosen "6.0" and told the owner, so Return finds no difference and
             // the owner hears only once.
             MoUiTest::KeyPress(&form, vkDown);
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
        // Declared ahead of the callback, which captures it by reference. It gets its value only
        // when the interface is returned, so the callback must not run before that.
        MoTagListInterface* tags = nullptr;
        std::vector<UnicodeString> heard;
        MoSetTagListToComboBoxParams params;
        params.onChangeAtPopupClose = [&](TObject*) { heard.push_back(tags->selectedTag); };
        tags = MoApplyComboBoxAsTagList(box, &params);
        tags->setTagList({tag(u"5.8", 90, 90, 90), tag(u"6.0", 90, 90, 90), tag(u"6.2", 90, 90, 90),
                          tag(u"6.4", 90, 90, 90)},
                         false);
        // Every case starts on "5.8". Selecting by code does not call the owner, so the list of
        // heard tags is still empty when the move begins.
        tags->selectIndex(0);
        form.Show();
        // The simulated keys are sent to the form, and the combo box needs the focus to receive
        // them.
        box->SetFocus();
        c.move(form, box);
        EXPECT_FALSE(box->IsDroppedDown());
        // Stops the test here if no entry is selected, since the next line reads through this
        // pointer.
        ASSERT_NE(box->Selected(), nullptr);
        EXPECT_EQ(box->Selected()->TagString(), c.shown);
        EXPECT_EQ(tags->selectedTag, c.shown) << "the tag shown is the one chosen";
        EXPECT_EQ(heard, c.heard);
    }
}

} // namespace
