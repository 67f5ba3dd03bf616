// What the update window's news list takes from a feed: the items, which
// of them are listed, their icons and the dates they show.

#include "app/update/MoUpdateNews.h"
#include "app/foundation/MoEnums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first five rows are the accepted layouts; a full month name, a missing or unknown zone and a
// day the month does not have give an empty string. Month and zone names match in either case, and
// text after the zone is ignored. The day shown is the one written in the feed: 23:59:59 pst on 31
// January is already 1 February in UTC but stays 01/31.
TEST(FeedDates, FivePatternsAndTheirFailures) {
    const struct {
        const char* text;
        const char* english;
        const char* japanese;
    } cases[] = {
        {"Mon, 07 Sep 2015 10:20:30 +0900", "[09/07/2015]", "[2015/09/07]"},
        {"Mon, 07-Sep-2015 10:20:30 GMT", "[09/07/2015]", "[2015/09/07]"},
        {"Mon, 07 Sep 2015 10:20 JST", "[09/07/2015]", "[2015/09/07]"},
        {"07 Sep 2015 10:20:30 EST", "[09/07/2015]", "[2015/09/07]"},
        {"Mon Sep 07 10:20:30 2015 PST", "[09/07/2015]", "[2015/09/07]"},
        {"Mon, 07 September 2015 10:20:30 GMT", "", ""},
        {"Mon, 07 Sep 2015 10:20:30", "", ""},
        {"Mon, 00 Sep 2015 10:20:30 GMT", "", ""},
        {"Mon, 07 Sep 2015 10:20:30 GMT (tail)", "[09/07/2015]", "[2015/09/07]"},
        {"Fri, 31 jan 2020 23:59:59 pst", "[01/31/2020]", "[2020/01/31]"},
        {"Mon, 31 Feb 2015 10:20:30 GMT", "", ""},
        {"Mon, 07 Sep 2015 10:20:30 XYZ", "", ""},
        {"", "", ""},
        // Numbers beyond an int fail the date rather than wrap round to a valid one.
        {"Mon, 4294967303 Sep 2015 10:20:30 GMT", "", ""},
        {"Mon, 07 Sep 4294969311 10:20:30 GMT", "", ""},
        {"Mon, 07 Sep 2015 4294967306:20:30 GMT", "", ""},
        {"8090009000", "", ""},
        {"Mon, 07 Sep 2147483647 10:20:30 GMT", "", ""},
    };
    // Three of the oversized numbers are 2^32 plus a valid value, such as 4294967303 = 4294967296
    // + 7, so a conversion that wraps at 32 bits would read day 7.
    for (const auto& c : cases) {
        EXPECT_EQ(MoConvertFeedDate(c.text, MoLanguage::en), c.english) << c.text;
        EXPECT_EQ(MoConvertFeedDate(c.text, MoLanguage::ja), c.japanese) << c.text;
        // Chinese shares the Japanese order, year first.
        EXPECT_EQ(MoConvertFeedDate(c.text, MoLanguage::zh), c.japanese) << c.text;
    }
    const std::string longRun = "Mon, " + std::string(100000, '7') + " Sep 2015 10:20:30 GMT";
    EXPECT_EQ(MoConvertFeedDate(longRun, MoLanguage::en), "");
}

// A filter word hides its item also when it follows a comma, as in "x,Demo"; in "news, Beta" a
// blank stands between the comma and the word, and the item stays listed. An empty filter hides
// nothing.
TEST(FeedItems, FilterWordsCategoriesAndBrokenFeeds) {
    const std::string feed =
        "<rss><channel><title>t</title>"
        "<item><title>one</title><link>https://www.motiloom.example/1</link><filter>Beta</filter></item>"
        "<item><title>two</title><filter>x,Demo</filter></item><lastBuildDate>x</lastBuildDate>"
        "<item><title>three</title><link>http://a.example/3</link><filter>news, Beta</filter>"
        "<category domain=\"x\">news</category><pubDate>Fri, 31 Jan 2020 10:00:00 GMT</pubDate></item>"
        "<item><title>four</title><filter></filter><category>../../etc/passwd</category></item>"
        "</channel></rss>";
    std::vector<MoNewsItem> items;
    MoNewsError error;
    ASSERT_TRUE(MoReadNewsItems(feed, items, error));
    ASSERT_EQ(items.size(), 4u) << "only item elements";
    const bool listed[] = {false, false, true, true};
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(MoNewsItemListed(items[i]), listed[i]) << i;
    EXPECT_EQ(items[2].category, "news");
    EXPECT_EQ(items[2].domain, "x");
    EXPECT_EQ(MoNewsIconResource(items[2].category), u"qd_news");
    EXPECT_EQ(MoNewsIconResource(items[3].category), u"") << "no resource named by feed text";

    const struct {
        std::string text;
        int status, offset;
        const char* description;
    } broken[] = {
        {"<rss><channel>", -1, -1, nullptr},
        {"<feed/>", 0, -1, "Cannot found rss element."},
        {"<rss><item/></rss>", 0, -1, "Cannot found channel element."},
    };
    for (const auto& b : broken) {
        // The error is cleared so that values from the previous row cannot pass for this one's.
        error = MoNewsError();
        EXPECT_FALSE(MoReadNewsItems(b.text, items, error)) << b.text;
        if (b.description) {
            EXPECT_EQ(error.status, b.status) << b.text;
            EXPECT_EQ(error.offset, b.offset) << b.text;
            EXPECT_EQ(error.description.ToUtf8(), b.description) << b.text;
        } else {
            // For text that is not well-formed only a nonzero status is required, so the -1 values
            // in that row are not compared.
            EXPECT_NE(error.status, 0) << b.text;
        }
    }
    // Empty text counts as a feed without items and not as an error, unlike the broken ones above.
    EXPECT_TRUE(MoReadNewsItems("", items, error));
    EXPECT_TRUE(items.empty());
}

} // namespace
