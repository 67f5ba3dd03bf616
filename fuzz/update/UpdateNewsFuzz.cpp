// News feeds and their dates come from a server: reading any bytes must
// neither crash nor read outside them.
#include "app/update/MoUpdateNews.h"
#include "app/foundation/MoEnums.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    MoFeedDate date;
    MoParseFeedDate(text, date);
    MoConvertFeedDate(text, MoLanguage::en);
    std::vector<MoNewsItem> items;
    MoNewsError error;
    if (MoReadNewsItems(text, items, error))
        for (const MoNewsItem& item : items) {
            MoNewsItemListed(item);
            MoConvertFeedDate(item.pubDate, MoLanguage::ja);
            MoNewsIconResource(item.category);
        }
    return 0;
}
