#pragma once
// Reader of separated values (comma- or tab-separated) held in memory, into
// rows of text cells. The first line fixes the number of columns and every
// row is made of that many cells, whatever the line breaks say.

#include "platform/rtl/UnicodeString.h"

struct CsvLoaderParams {
    // Only the first byte of each counts, so both are single ASCII
    // characters; an empty quote turns quoting off.
    UnicodeString separator = u",";
    UnicodeString quote = u"\"";
};

class CsvLoader {
public:
    CsvLoader() = default;
    virtual ~CsvLoader();
    CsvLoader(const CsvLoader&) = delete;
    CsvLoader& operator=(const CsvLoader&) = delete;

    // Drops an earlier load and parses the first size bytes (fewer when a
    // zero byte comes first) as UTF-8. Fails only when there is no byte.
    bool loadFromMemory(const void* data, int size, const CsvLoaderParams& params);
    int lineCount() const;
    int columnCount() const;
    // The cell, or an empty text outside the table. A cell that is not
    // valid UTF-8 reads as empty.
    const UnicodeString& value(int line, int column) const;

    class CsvLoaderImpl;

private:
    CsvLoaderImpl* impl_ = nullptr;
};
