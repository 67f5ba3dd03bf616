/*
 * Puts the abstract list apart from the stored one. The index operator and the other inline
 * accessors go through the virtual Get and GetObject, so a derived list that computes its lines
 * answers through them too. TStringList implements the same primitives over a single vector, where
 * a text and its object move together.
 */
#pragma once
// Lists of texts with an optional object per line: TStrings is the
// interface that controls expose for their items and lines, TStringList the
// plain stored list.

#include "platform/rtl/Object.h"
#include "platform/rtl/UnicodeString.h"

#include <functional>
#include <vector>

class TStrings : public TObject {
    MO_DECLARE_CLASS(TStrings)
public:
    virtual int Count() const = 0;
    virtual UnicodeString Get(int index) const = 0;
    virtual void Put(int index, const UnicodeString& text) = 0;
    virtual TObject* GetObject(int index) const = 0;
    virtual void PutObject(int index, TObject* object) = 0;
    virtual void Insert(int index, const UnicodeString& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    UnicodeString Strings(int index) const { return Get(index); }
    UnicodeString operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    virtual int Add(const UnicodeString& text);
    int AddObject(const UnicodeString& text, TObject* object);
    void AddStrings(const TStrings* other);
    virtual int IndexOf(const UnicodeString& text) const;  // exact, -1 when absent
    int IndexOfObject(const TObject* object) const;
    void Assign(const TStrings* other);
    void Exchange(int a, int b);
    // Lines joined by line feeds; setting splits at CR LF, CR or LF.
    UnicodeString Text() const;
    void SetText(const UnicodeString& text);
    std::vector<UnicodeString> ToVector() const;
    // Calls nest by counting: two BeginUpdate calls and one EndUpdate leave the count at 1, so an
    // update is still open.
    virtual void BeginUpdate() { ++updateCount_; }
    // A surplus EndUpdate leaves the count at 0 instead of -1, so the next BeginUpdate still
    // brings it to 1.
    virtual void EndUpdate() {
        if (updateCount_ > 0)
            --updateCount_;
    }

protected:
    int UpdateCount() const { return updateCount_; }

private:
    int updateCount_ = 0;
};

class TStringList : public TStrings {
    MO_DECLARE_CLASS(TStringList)
public:
    TStringList() = default;
    int Count() const override { return int(items_.size()); }
    UnicodeString Get(int index) const override;
    void Put(int index, const UnicodeString& text) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const UnicodeString& text) override;
    void Delete(int index) override;
    // Drops the texts and the pointers; the objects pointed to are not deleted, as Item holds a
    // plain pointer.
    void Clear() override { items_.clear(); }
    int IndexOf(const UnicodeString& text) const override;
    int Add(const UnicodeString& text) override;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value) { caseSensitive_ = value; }
    void Sort();
    void CustomSort(const std::function<int(TStringList*, int, int)>& compare);

private:
    // Keeping both in one element means that moving or erasing an item can't separate a text from
    // its object. The object is null until one is set.
    struct Item {
        UnicodeString text;
        TObject* object = nullptr;
    };
    int compare(const UnicodeString& a, const UnicodeString& b) const;
    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
};
