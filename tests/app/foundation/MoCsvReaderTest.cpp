/*
 * Checks the CSV loader on small tables held in memory. The helper loads bytes with a given
 * separator and quote and copies the cells out into nested vectors, so that a case is one
 * comparison with the expected table. A second test reuses a single loader to cover refused input,
 * positions outside the table and a repeated load.
 */
#include "app/foundation/MoCsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Table = std::vector<std::vector<std::u16string>>;

Table load(const std::string& bytes, const char16_t* separator = u",", const char16_t* quote = u"\"") {
    CsvLoaderParams params;
    params.separator = separator;
    params.quote = quote;
    CsvLoader csv;
    EXPECT_TRUE(csv.loadFromMemory(bytes.data(), static_cast<int>(bytes.size()), params));
    Table table;
    for (int line = 0; line < csv.lineCount(); ++line) {
        table.emplace_back();
        // Reads as many cells in each line as the table has columns, so a short line shows up with
        // empty cells instead of a shorter row.
        for (int column = 0; column < csv.columnCount(); ++column) table.back().push_back(csv.value(line, column).str());
    }
    return table;
}

}  // namespace

TEST(CsvLoader, Tables) {
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* separator;
        const char16_t* quote;
        Table want;
    };
    const Case cases[] = {
        {"CR LF kept in the last cell", "a,b,c\r\n1,2,3\r\n", u",", u"\"",
         {{u"a", u"b", u"c\r"}, {u"1", u"2", u"3\r"}}},
        {"tabs, no final break", "a\tb\tc", u"\t", u"", {{u"a", u"b", u"c"}}},
        {"quoted separator (still counted for the columns)", "\"a,b\"", u",", u"\"", {{u"a,b", u""}}},
        {"doubled quote toggles twice", "a\"\"b", u",", u"\"", {{u"ab"}}},
        {"quoted line break", "p,q\n\"x\ny\",z\n", u",", u"\"", {{u"p", u"q"}, {u"x\ny", u"z"}}},
        {"short line borrows the next", "a,b,c\n1,2\nx,y\n", u",", u"\"", {{u"a", u"b", u"c"}, {u"1", u"2", u"x,y"}}},
        {"extra separators join the last cell", "a,b\n1,2,3\n", u",", u"\"", {{u"a", u"b"}, {u"1", u"2,3"}}},
        {"byte-order mark skipped", "\xEF\xBB\xBFid,text\n", u",", u"\"", {{u"id", u"text"}}},
        {"invalid UTF-8 empties its cell", "a,b\n\xC3\x28,ok\n", u",", u"\"", {{u"a", u"b"}, {u"", u"ok"}}},
        {"quoting off keeps quotes", "\"a\"\t\"b\"\n", u"\t", u"", {{u"\"a\"", u"\"b\""}}},
        {"empty line starts a row", "a,b\n\nc\n", u",", u"\"", {{u"a", u"b"}, {u"", u"c"}}},
        {"data ends at a zero byte", std::string("a,b\n1,2\0" "3,4\n", 12), u",", u"\"", {{u"a", u"b"}, {u"1", u"2"}}},
        {"UTF-8 text", "\xE6\xAD\xA9\tWalk\n", u"\t", u"", {{u"\u6B69", u"Walk"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(load(c.bytes, c.separator, c.quote), c.want) << c.name;
}

TEST(CsvLoader, EmptyDataAndOutsideCells) {
    CsvLoader csv;
    EXPECT_EQ(csv.lineCount(), 0);
    EXPECT_TRUE(csv.value(0, 0).IsEmpty());
    CsvLoaderParams params;
    EXPECT_FALSE(csv.loadFromMemory("", 0, params));
    EXPECT_FALSE(csv.loadFromMemory(nullptr, 10, params));
    // Data ends at a zero byte, so a leading one leaves nothing to load, just as a length of 0
    // does.
    EXPECT_FALSE(csv.loadFromMemory("\0abc", 4, params));
    EXPECT_EQ(csv.lineCount(), 0);
    ASSERT_TRUE(csv.loadFromMemory("a,b\n1,2\n", 8, params));
    EXPECT_EQ(csv.value(1, 1), UnicodeString(u"2"));
    // The table has two lines and two columns; these positions lie just outside it on each of the
    // four sides.
    for (auto [line, column] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}}) EXPECT_TRUE(csv.value(line, column).IsEmpty());
    // A new load drops the old table.
    ASSERT_TRUE(csv.loadFromMemory("x", 1, params));
    EXPECT_EQ(csv.lineCount(), 1);
    EXPECT_EQ(csv.columnCount(), 1);
    // Cells of any length are kept whole.
    const std::string longCell(20000, 'z');
    // Still the same loader, now with one cell of 20000 characters, whose length would show any
    // cut made by a fixed-size buffer.
    ASSERT_TRUE(csv.loadFromMemory(longCell.data(), static_cast<int>(longCell.size()), params));
    EXPECT_EQ(csv.value(0, 0).Length(), 20000);
}
