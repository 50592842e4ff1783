// Small collections for the coin list's tests: coins named by their Notes, price entries built
// in one line, and a text lookup that shows which keys were asked for.
#pragma once

#include "catalogue/coin_list.h"
#include "collection/main_data.h"

#include <QHash>
#include <QStringList>

#include <functional>

using CoinSetup = std::function<void(tCoinInfo &)>;

inline Currency money(double amount)
{
    return Currency::fromDouble(amount);
}

// A coin of `series` whose name is its Notes text.
inline tCoinInfo *addCoin(MainData &data, SeriesNode *series, const QString &name, const CoinSetup &setup = {})
{
    auto coin = std::make_unique<tCoinInfo>();
    coin->CoinType = series->info.CoinType;
    coin->Folder = series;
    coin->Notes = name;
    coin->Grade = -1;
    if (setup)
        setup(*coin);
    data.CoinList.push_back(std::move(coin));
    return data.CoinList.back().get();
}

// An entry of `coinType` priced at the given grades; every other grade is "not priced".
inline tPriceInfo *addEntry(MainData &data, qint32 coinType, qint32 year, const QString &mint,
                            const QList<std::pair<int, double>> &prices, const QString &catalog = {},
                            const QString &gm = {}, const QString &variety = {})
{
    auto entry = std::make_unique<tPriceInfo>();
    entry->CoinType = coinType;
    entry->Year = year;
    entry->Mint = mint;
    entry->GM = gm;
    entry->Variety = variety;
    entry->Catalog = catalog;
    entry->Value.fill(Currency::fromUnits(-5));
    for (const auto &[grade, amount] : prices)
        entry->Value[static_cast<std::size_t>(grade)] = money(amount);
    data.PriceList.push_back(std::move(entry));
    data.pricesChanged();
    return data.PriceList.back().get();
}

inline QString namesOf(const QList<tCoinInfo *> &coins)
{
    QStringList names;
    for (const tCoinInfo *coin : coins)
        names << coin->Notes;
    return names.join(QLatin1Char(' '));
}

inline QString namesOf(const std::vector<std::unique_ptr<tCoinInfo>> &coins)
{
    QStringList names;
    for (const auto &coin : coins)
        names << coin->Notes;
    return names.join(QLatin1Char(' '));
}

// The English default, except for the texts given as "Section/Key".
inline Translator translatorWith(QHash<QString, QString> texts = {})
{
    return [texts](const QString &section, const QString &key, const QString &english) {
        return texts.value(section + QLatin1Char('/') + key, english);
    };
}

// "Section/Key" in place of every text, to see which keys are asked for.
inline Translator keyNames()
{
    return [](const QString &section, const QString &key, const QString &) { return section + QLatin1Char('/') + key; };
}
