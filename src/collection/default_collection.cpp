#include "collection/default_collection.h"

#include "collection/home_country.h"
#include "collection/price_list_index.h"
#include "collection/price_lists.h"

#include <limits>

namespace {
// Lists 0 and 1 (series numbers up to 1999) stay loaded across new collections.
constexpr qint32 kKeptPriceSeries = 1999;
} // namespace

FileNotices CreateDefaultDatabase(MainData &data, const StructureTexts &texts,
                                  const std::function<void(std::unique_ptr<RetiredRecords>)> &retire)
{
    FileNotices notices;
    // The structures are added node by node: views show nothing until the whole tree is in.
    const MainData::Replacement replacing(data);
    std::unique_ptr<RetiredRecords> old = data.retireAllData();
    if (retire)
        retire(std::move(old));
    else
        old->freeSome(std::numeric_limits<std::size_t>::max());
    data.DeletePictureList.clear();
    data.UDFlist.clear();
    data.resetGradeTitles();
    data.MaxInventory = 0;

    // A locale outside the table gets the United States coins and notes (structures 0 and 1).
    // A home country the program folder holds no structure for gets only the root: the
    // collector adds the countries they collect.
    int home = HomeCountryFromLocale();
    if (home == 0) {
        notices += LoadDefaultStructures(data, 0, false, texts).notices;
        home = 1;
    }
    notices += LoadDefaultStructures(data, home, false, texts).notices;

    data.dropPriceEntries([&data](const tPriceInfo &entry) {
        return entry.CoinType > kKeptPriceSeries &&
               !data.PricesModifiedArray[static_cast<std::size_t>(PriceListIndex(entry.CoinType))];
    });
    data.CurrPriceList.clear();
    notices += LoadPricesFromFile(data);

    data.SetDefaultThemes();
    data.LastFileName.clear();
    data.DataModified = false;
    if (SeriesNode *first = data.Tree.firstNode())
        first->expanded = true;
    return notices;
}
