#include "catalogue/series_selection.h"

#include "collection/main_data.h"
#include "collection/series_pictures.h"

namespace {

QList<GradeItem> gradeItems(const std::array<QString, kGradeCount + 1> &titles)
{
    QList<GradeItem> items;
    for (int grade = 0; grade < kGradeCount; ++grade) {
        const QString title = titles[static_cast<std::size_t>(grade + 1)].trimmed();
        if (!title.isEmpty())
            items.append({title, grade});
    }
    return items;
}

} // namespace

void fillCurrGradeList(MainData &data, const tnodeinfo &series)
{
    const std::size_t kind = series.CoinShape == SeriesCodes::PaperMoneyShape ? 1 : 0;
    const std::size_t scale = series.GradeScale & 3;
    data.CurrGradeList = gradeItems(data.GradeTitles3D[kind][scale]);
    if (data.CurrGradeList.isEmpty())
        data.CurrGradeList = gradeItems(data.GradeTitles3D[kind][0]);
}

void fillCurrPriceList(MainData &data, qint32 coinType)
{
    data.CurrPriceList.clear();
    for (const auto &entry : data.PriceList) {
        if (entry->CoinType == coinType)
            data.CurrPriceList.append(entry.get());
    }
}

bool passesViewBoxes(const tCoinInfo &coin, const CoinViewBoxes &boxes)
{
    return (coin.Have > 0 && boxes.have) || (coin.Need > 0 && boxes.need) || (coin.Sell > 0 && boxes.sell) ||
           (coin.Sold > 0 && boxes.sold) || coin.Have + coin.Need + coin.Sell + coin.Sold == 0;
}

int fillCurrCoinList(MainData &data, qint32 coinType, const CoinViewBoxes &boxes)
{
    data.CurrCoinList.clear();
    int hidden = 0;
    for (const auto &owned : data.CoinList) {
        tCoinInfo *coin = owned.get();
        if (coin->CoinType != coinType)
            continue;
        if (passesViewBoxes(*coin, boxes))
            data.CurrCoinList.append(coin);
        else
            ++hidden;
    }
    return hidden;
}
