// Value-list pop-up boxes: allowed values under their display names, in
// list order, with left-out values and the index lookup.

#include "app/dialogs/MoValueListPopup.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

namespace {

// Checks how fillPopupBox turns a list of allowed enum values into pop-up items, and how
// indexInValueList finds a value in such a list. Both take either a raw array that ends at the
// invalid value or a vector that knows its own length. The tests that fill a box first set up
// Application, the test texts and the display names, in that order, because the expected items are
// display names. This helper copies a box's items into a vector, so that one comparison covers
// text, order and count.
std::vector<UnicodeString> items(TPopupBox& box) {
    std::vector<UnicodeString> texts;
    for (int i = 0; i < box.Items()->Count(); ++i) texts.push_back(box.Items()->Strings(i));
    return texts;
}

using B = MoBlendType;
constexpr B kEnd = B::invalid;

TEST(ValueListPopup, ArraysEndAtMinusOneAndLeftOutValuesShiftTheItems) {
    if (!Application->Initialized()) Application->Initialize();
    MoTestTexts texts;
    initEnumDisplayNames();
    struct Row {
        const char* what;
        std::vector<B> array;  // with its terminator
        std::vector<B> excluded;
        // Counts the entries before the terminator, left-out ones included: mix, mul, screen
        // without mul returns 3 although the box gets 2 items.
        int returned;
        std::vector<UnicodeString> items;
        // The value behind each item. With mul left out, item 1 is screen, which is entry 2 of the
        // array, so an item index must be looked up here and not in the array.
        std::vector<B> shown;
    };
    const Row rows[] = {
        {"empty: the array starts with -1", {kEnd, B::mix}, {}, 0, {}, {}},
        {"every value", {B::mix, B::mul, B::add, kEnd}, {}, 3, {u"Mix", u"Multiplication", u"Addition"},
         {B::mix, B::mul, B::add}},
        {"a value left out still counts", {B::mix, B::mul, B::screen, kEnd}, {B::mul}, 3, {u"Mix", u"Screen"},
         {B::mix, B::screen}},
        {"a value listed twice gives two items", {B::add, B::add, kEnd}, {}, 2, {u"Addition", u"Addition"},
         {B::add, B::add}},
    };
    for (const Row& row : rows) {
        TPopupBox box(nullptr);
        // This item and the invert entry below must both be gone afterwards, even for the empty
        // array: a fill replaces, it does not append.
        box.Items()->Add(u"stale");
        std::vector<B> shown{B::invert};
        EXPECT_EQ(fillPopupBox(&box, row.array.data(), &shown, row.excluded.empty() ? nullptr : &row.excluded),
                  row.returned) << row.what;
        EXPECT_EQ(items(box), row.items) << row.what;
        EXPECT_EQ(shown, row.shown) << row.what;
        EXPECT_EQ(box.ItemIndex(), -1) << row.what << ": the caller selects";
    }
}

TEST(ValueListPopup, VectorsFillWithoutATerminator) {
    if (!Application->Initialized()) Application->Initialize();
    MoTestTexts texts;
    initEnumDisplayNames();
    const std::vector<MoInterpolationType> allowed{MoInterpolationType::linear, MoInterpolationType::bezier};
    TPopupBox box(nullptr);
    EXPECT_EQ(fillPopupBox(&box, allowed), 2);
    EXPECT_EQ(items(box), (std::vector<UnicodeString>{u"Linear", u"Bezier"}));
    const std::vector<MoCoordUnit> units{MoCoordUnit::rate, MoCoordUnit::pix};
    EXPECT_EQ(fillPopupBox(&box, units), 2);
    EXPECT_EQ(items(box), (std::vector<UnicodeString>{u"Rate", u"Pixel"}));
}

TEST(ValueListPopup, IndexOfTheFirstEqualEntryOrMinusOne) {
    // invert stands behind the terminator, so a result of 5 would mean that the search ran past
    // the end of the list.
    const B array[] = {B::mix, B::add, B::add, B::sub, kEnd, B::invert};
    const std::vector<MoSortMode> modes{MoSortMode::prio, MoSortMode::z};
    struct Row {
        const char* what;
        int found;
        int expected;
    };
    const Row rows[] = {
        {"first entry", indexInValueList(array, B::mix), 0},
        {"listed twice: the first", indexInValueList(array, B::add), 1},
        {"missing", indexInValueList(array, B::screen), -1},
        {"after the terminator is missing", indexInValueList(array, B::invert), -1},
        {"vector", indexInValueList(modes, MoSortMode::z), 1},
        {"vector, missing", indexInValueList(std::vector<MoSortMode>{}, MoSortMode::z), -1},
    };
    for (const Row& row : rows) EXPECT_EQ(row.found, row.expected) << row.what;
}

} // namespace
