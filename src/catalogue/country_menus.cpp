#include "catalogue/country_menus.h"

#include "collection/main_data.h"
#include "collection/price_list_index.h"
#include "collection/series_tree.h"

#include <algorithm>
#include <array>

namespace {

QString capitalsAtoZ(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return upper;
}

} // namespace

QString continentName(int continent)
{
    static const std::array<const char *, kContinentCount> names{
        "North America", "Central America", "South America", "Europe", "Asia", "Middle East", "Africa", "Oceania"};
    if (continent < 1 || continent > kContinentCount)
        return {};
    return QString::fromLatin1(names[std::size_t(continent - 1)]);
}

void sortCountryList(std::vector<std::unique_ptr<tCountryInfo>> &countries)
{
    std::stable_sort(countries.begin(), countries.end(),
                     [](const std::unique_ptr<tCountryInfo> &a, const std::unique_ptr<tCountryInfo> &b) {
                         if (a->Continent != b->Continent)
                             return a->Continent < b->Continent;
                         if (a->IsPaper != b->IsPaper)
                             return !a->IsPaper;
                         return capitalsAtoZ(a->Description) < capitalsAtoZ(b->Description);
                     });
}

QList<int> countryMenuColumnStarts(int itemCount)
{
    if (itemCount <= 0)
        return {};
    int columns = itemCount / kCountryMenuColumnLength;
    if (kCountryMenuColumnLength * columns < itemCount)
        ++columns;
    int per = itemCount / columns;
    if (itemCount % per > 0)
        ++per;
    QList<int> starts;
    for (int position = 0; position < itemCount; position += per)
        starts.append(position);
    return starts;
}

int CountryIsLoaded(const MainData &data, qint32 country)
{
    int count = 0;
    data.Tree.forEachPreOrder([&](SeriesNode *node) {
        if (node->parent() && PriceListIndex(node->info.CoinType) == country)
            ++count;
    });
    return count;
}

CountryAddPrompt countryAddPrompt(int T, int H, const QString &caption)
{
    CountryAddPrompt prompt;
    if (H < T) {
        prompt.kind = CountryAddPrompt::Question;
        prompt.text = QStringLiteral("You've selected to add ") + caption + QStringLiteral(" to your collection.");
        if (H > 0) {
            const int missing = T - H;
            prompt.text += QStringLiteral("  Some of these folders are already included in this collection.  ") +
                           QStringLiteral("Orrindel will add in ") + QString::number(missing) +
                           QStringLiteral(" missing folder") + (missing > 1 ? QStringLiteral("s") : QString()) +
                           QStringLiteral(".");
        }
        prompt.text += QStringLiteral("\rContinue?");
    } else if (T > 0) {
        prompt.kind = CountryAddPrompt::Notice;
        prompt.text = QStringLiteral("All ") + QString::number(T) + QStringLiteral(" folders from the ") + caption +
                      QStringLiteral(" set are already included ") +
                      QStringLiteral("in this collection, so adding this set would have no effect.");
    }
    return prompt;
}

int countryMessagePicture(qint32 country)
{
    return country >= 1 && country <= 499 ? country : 0;
}

NewCoinTypes findNewCoinTypes(const MainData &data, const std::function<int(int set)> &structureCount)
{
    std::array<int, kPriceListCount> counts{};
    data.Tree.forEachPreOrder([&counts](SeriesNode *node) {
        if (node->parent())
            ++counts[std::size_t(PriceListIndex(node->info.CoinType))];
    });
    NewCoinTypes found;
    for (int set = 0; set < kPriceListCount; ++set) {
        if (counts[std::size_t(set)] <= 0)
            continue;
        // A list the structures lack (the user's own, 500) counts negative: it hides nothing.
        const int difference = structureCount(set) - counts[std::size_t(set)];
        if (difference > 0) {
            found.total += difference;
            found.sets.append(set);
        }
    }
    return found;
}

QString newCoinTypesQuestion(int total)
{
    if (total <= 0)
        return {};
    const QString start = total == 1 ? QStringLiteral("There is one new coin type")
                                     : QStringLiteral("There are ") + QString::number(total) +
                                           QStringLiteral(" new coin types");
    return start +
           QStringLiteral(" in the Orrindel database for countries that are currently included in your collection.  "
                          "Would you like to add ") +
           (total < 2 ? QStringLiteral("this coin type?") : QStringLiteral("these coin types?"));
}
