/*
 * Keeps lists of strings, each with an object pointer beside it that is never deleted here.
 * TStrings builds its operations from primitives such as Get, Put and Insert, which TStringList
 * supplies over the items_ vector. In a sorted list the comparison chooses where a new text goes,
 * so callers must use the index that Add returns. Bulk changes run between BeginUpdate and
 * EndUpdate, which must stay paired.
 */
#include "platform/rtl/Strings.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

MO_DEFINE_CLASS(TStrings, TObject)
MO_DEFINE_CLASS(TStringList, TStrings)

int TStrings::Add(const UnicodeString& text) {
    // Taken before the insertion, while the count is still the index of the new last item.
    int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const UnicodeString& text, TObject* object) {
    int index = Add(text);
    // Uses the index Add reported, which need not be the end of the list.
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings* other) {
    if (!other)
        return;
    BeginUpdate();
    for (int i = 0; i < other->Count(); ++i) AddObject(other->Get(i), other->GetObject(i));
    EndUpdate();
}

int TStrings::IndexOf(const UnicodeString& text) const {
    for (int i = 0; i < Count(); ++i)
        if (Get(i) == text)
            return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

void TStrings::Assign(const TStrings* other) {
    // Without this test, Clear would empty the source before it is copied. A null source leaves
    // the list empty, since AddStrings ignores it.
    if (other == this)
        return;
    BeginUpdate();
    Clear();
    AddStrings(other);
    EndUpdate();
}

void TStrings::Exchange(int a, int b) {
    // Both texts and both objects are read before anything is written, as the first Put overwrites
    // one of them.
    UnicodeString ta = Get(a), tb = Get(b);
    TObject *oa = GetObject(a), *ob = GetObject(b);
    Put(a, tb);
    PutObject(a, ob);
    Put(b, ta);
    PutObject(b, oa);
}

UnicodeString TStrings::Text() const {
    UnicodeString r;
    for (int i = 0; i < Count(); ++i) {
        r += Get(i);
        // The last item gets a line end too, and SetText adds no empty item for it, so items
        // without line breaks survive the round trip.
        r += u'\n';
    }
    return r;
}

void TStrings::SetText(const UnicodeString& text) {
    BeginUpdate();
    Clear();
    const std::u16string& s = text.str();
    std::size_t start = 0;
    // Breaks at "\r\n", a lone '\r' or a lone '\n'. For "a\r\nb", "a" is added at index 1, the
    // '\n' is skipped and start becomes 3, leaving "b" for after the loop. Two breaks in a row
    // give an empty item.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\r' || s[i] == u'\n') {
            Add(UnicodeString(s.substr(start, i - start)));
            if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < s.size())
        Add(UnicodeString(s.substr(start)));
    EndUpdate();
}

std::vector<UnicodeString> TStrings::ToVector() const {
    std::vector<UnicodeString> v;
    for (int i = 0; i < Count(); ++i) v.push_back(Get(i));
    return v;
}

static void checkIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw EArgumentOutOfRangeException(u"List index out of bounds (" + IntToStr(index) + u")");
}

UnicodeString TStringList::Get(int index) const {
    checkIndex(index, Count());
    return items_[index].text;
}

void TStringList::Put(int index, const UnicodeString& text) {
    checkIndex(index, Count());
    items_[index].text = text;
}

TObject* TStringList::GetObject(int index) const {
    checkIndex(index, Count());
    return items_[index].object;
}

void TStringList::PutObject(int index, TObject* object) {
    checkIndex(index, Count());
    items_[index].object = object;
}

int TStringList::compare(const UnicodeString& a, const UnicodeString& b) const {
    return caseSensitive_ ? CompareStr(a, b) : CompareText(a, b);
}

int TStringList::Add(const UnicodeString& text) {
    if (!sorted_)
        return TStrings::Add(text);
    // upper_bound finds the place after any equal texts, so duplicates are kept in order of
    // arrival.
    auto it = std::upper_bound(items_.begin(), items_.end(), text,
                               [this](const UnicodeString& t, const Item& i) { return compare(t, i.text) < 0; });
    return int(items_.insert(it, Item{text, nullptr}) - items_.begin());
}

void TStringList::Insert(int index, const UnicodeString& text) {
    // The index is ignored in a sorted list. The two methods do not call each other endlessly,
    // because Add inserts into items_ itself when sorted_ is set.
    if (sorted_) {
        Add(text);
        return;
    }
    // Unlike checkIndex, this lets index equal Count(), which appends; TStrings::Add depends on
    // it.
    if (index < 0 || index > Count())
        throw EArgumentOutOfRangeException(u"List index out of bounds (" + IntToStr(index) + u")");
    items_.insert(items_.begin() + index, Item{text, nullptr});
}

void TStringList::Delete(int index) {
    checkIndex(index, Count());
    items_.erase(items_.begin() + index);
}

// Matches by compare, so case is ignored unless caseSensitive_ is set, whereas TStrings::IndexOf
// uses ==.
int TStringList::IndexOf(const UnicodeString& text) const {
    for (int i = 0; i < Count(); ++i)
        if (compare(items_[i].text, text) == 0)
            return i;
    return -1;
}

void TStringList::SetSorted(bool sorted) {
    // Sorts only when the setting goes from off to on; switching it off leaves the items in their
    // present order.
    if (sorted && !sorted_) {
        sorted_ = true;
        Sort();
    }
    sorted_ = sorted;
}

void TStringList::Sort() {
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return compare(a.text, b.text) < 0; });
}

void TStringList::CustomSort(const std::function<int(TStringList*, int, int)>& cmp) {
    // Sort a permutation with the caller's index comparison, then apply it.
    std::vector<int> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // cmp receives positions in the list as it stands, so items_ must not change until the sort
    // has finished. Items that compare equal keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cmp(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order) sorted.push_back(items_[i]);
    items_ = std::move(sorted);
}
