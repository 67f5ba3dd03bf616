#pragma once
// What the update window reads from the news feed: its items, which of
// them are listed, and the dates they show. Feeds come from outside, so
// every field may be missing or malformed.

#include "platform/rtl/UnicodeString.h"

#include <string>
#include <vector>

enum class MoLanguage : int;

// A feed date's fields as written in the feed (its own calendar date).
struct MoFeedDate {
    int year = 0;
    int month = 0;   // 1 to 12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int zone = 0;    // +-HHMM
};

// Reads an RFC 822 style date by the five patterns the feeds use; false
// (fields cleared) when none matches or the date does not exist.
bool MoParseFeedDate(const std::string& text, MoFeedDate& date);
// "[yyyy/mm/dd]" in Japanese and Chinese, "[mm/dd/yyyy]" in English; empty
// when the date cannot be read.
std::string MoConvertFeedDate(const std::string& pubDate, MoLanguage language);

struct MoNewsItem {
    UnicodeString title;
    std::string link;
    std::string category;
    std::string domain;
    std::string pubDate;
    bool hasFilter = false;
    std::string filter;
};

// Listed unless one comma-separated word of the filter, taken as it stands,
// is "Beta" or "Demo".
bool MoNewsItemListed(const MoNewsItem& item);

// Why a feed could not be read: the parser's status, the byte offset and
// its description, or 0, -1 and the missing element.
struct MoNewsError {
    int status = 0;
    int offset = -1;
    UnicodeString description;
};

// The feed's items in order; false with the error when the text is no
// feed. An empty text is an empty feed.
bool MoReadNewsItems(const std::string& feedText, std::vector<MoNewsItem>& items, MoNewsError& error);

// The icon resource of a category word, empty for a word without one.
UnicodeString MoNewsIconResource(const std::string& category);
