// A small collection for the statistics: a few series, coins with and without price entries,
// the four spot-priced metals and one other.
//
//   Entire Collection (1)
//     United States (100)
//       Cents (101)         1909 twice (Have 1 each)
//         Wheat (102)       1920-S Have 3 Sell 1; 1921 without entry, Have 2 Need 1
//       Dimes (103)         1964-D silver Have 2; 1916 gold Have 1; 1964-D Have 0 Need 2
//     Canada (2000)
//       Bullion (2001)      palladium Have 1; platinum Have 2 Sold 1; metal 7 Have 1;
//                           a locked coin without entry
//   a coin of series 300, which is not in the tree
#pragma once

#include "collection/main_data.h"

#include <QHash>

// Maps names to the fixture's nodes. An unknown name gives nullptr, which the coin helper below
// relies on.
struct StatisticsFixture {
    QHash<QString, SeriesNode *> nodes;
    SeriesNode *operator[](const char *name) const { return nodes.value(QString::fromLatin1(name)); }
};

// Adds the series first, then the price entries followed by pricesChanged, then the coins, and
// last the metal values, one country and PricesModifiedArray[0]. Returns the nodes by name.
inline StatisticsFixture fillStatisticsFixture(MainData &data)
{
    StatisticsFixture named;
    // The parent is looked up by name, so each parent must be added before its children.
    const auto series = [&](const char *name, const char *parent, qint32 number) {
        SeriesNode *node = data.Tree.addNode(parent ? named[parent] : nullptr, QString::fromLatin1(name));
        node->info.CoinType = number;
        named.nodes.insert(QString::fromLatin1(name), node);
    };
    series("Entire Collection", nullptr, 1);
    series("United States", "Entire Collection", 100);
    series("Cents", "United States", 101);
    series("Wheat", "Cents", 102);
    series("Dimes", "United States", 103);
    series("Canada", "Entire Collection", 2000);
    series("Bullion", "Canada", 2001);

    // Each entry has a price in one grade only. Every other grade of Value holds
    // Currency::fromUnits(-5). The grade indexes Value directly, so it must be within Value's
    // size.
    const auto entry = [&](qint32 number, qint32 year, const char *mint, bool unique, quint8 metal, float content,
                           float weight, int grade, double price) {
        auto info = std::make_unique<tPriceInfo>();
        info->CoinType = number;
        info->Year = year;
        info->Mint = QString::fromLatin1(mint);
        info->UniqueType = unique;
        info->Metal = metal;
        info->Content = content;
        info->Weight = weight;
        info->Value.fill(Currency::fromUnits(-5));
        info->Value[static_cast<std::size_t>(grade)] = Currency::fromDouble(price);
        data.PriceList.push_back(std::move(info));
    };
    // These entries exist only for 1909 Cents, 1920-S Wheat, two Dimes, Bullion 2000-2002 and
    // series 300. The 1921 Wheat and 2003 Bullion coins therefore have none.
    entry(101, 1909, "", true, 0, 0, 3.11f, 10, 2.00);
    entry(102, 1920, "S", true, 0, 0, 3.11f, 10, 5.00);
    entry(103, 1964, "D", true, 1, 0.7234f, 26.73f, 12, 20.00);
    entry(103, 1916, "", false, 2, 0.25f, 8.0f, 12, 300.00);
    entry(2001, 2000, "", true, 3, 1.0f, 31.103f, 20, 1200.00);
    entry(2001, 2001, "", true, 4, 0.5f, 15.6f, 20, 600.00);
    entry(2001, 2002, "", true, 7, 0.1f, 10.0f, 20, 10.00);
    entry(300, 1900, "", true, 1, 1.0f, 31.103f, 20, 50.00);
    // Called once all entries are in and before any coin is added.
    data.pricesChanged();

    struct Counts {
        qint32 have, need, sell, sold;
    };
    // If the name has no node, the coin gets CoinType 300 and a null Folder. This is how the
    // "elsewhere" coin ends up outside the tree.
    const auto coin = [&](const char *name, qint32 year, const char *mint, int grade, Counts counts, double purchase,
                          bool buyLock = false) {
        auto info = std::make_unique<tCoinInfo>();
        SeriesNode *node = named[name];
        info->CoinType = node ? node->info.CoinType : 300;
        info->Folder = node;
        info->Year = year;
        info->Mint = QString::fromLatin1(mint);
        info->Grade = grade;
        info->Have = counts.have;
        info->Need = counts.need;
        info->Sell = counts.sell;
        info->Sold = counts.sold;
        info->PurchasePrice = Currency::fromDouble(purchase);
        info->BuyLock = buyLock;
        data.CoinList.push_back(std::move(info));
    };
    coin("Cents", 1909, "", 10, {1, 0, 0, 0}, 1.50);
    coin("Cents", 1909, "", 10, {1, 0, 0, 0}, 1.00);
    coin("Wheat", 1920, "S", 10, {3, 0, 1, 0}, 4.00);
    coin("Wheat", 1921, "", 10, {2, 1, 0, 0}, 7.00);
    coin("Dimes", 1964, "D", 12, {2, 0, 0, 0}, 15.00);
    coin("Dimes", 1916, "", 12, {1, 0, 0, 0}, 250.00);
    coin("Dimes", 1964, "D", 12, {0, 2, 0, 0}, 0);
    coin("Bullion", 2000, "", 20, {1, 0, 0, 0}, 1000.00);
    coin("Bullion", 2001, "", 20, {2, 0, 0, 1}, 500.00);
    coin("Bullion", 2002, "", 20, {1, 0, 0, 0}, 8.00);
    // The only locked coin, and its 2003 year has no Bullion entry.
    coin("Bullion", 2003, "", 20, {1, 0, 0, 0}, 99.00, true);
    coin("elsewhere", 1900, "", 20, {5, 0, 0, 0}, 40.00);

    // Four metal values are given, one for each of the four spot-priced metals named above. Metal
    // 7 has none.
    data.MetalValues = {Currency::fromUnits(25), Currency::fromUnits(2000), Currency::fromUnits(1000),
                        Currency::fromUnits(950)};
    auto country = std::make_unique<tCountryInfo>();
    country->Name = QStringLiteral("United States");
    country->CountryID = 0;
    data.CountryList.push_back(std::move(country));
    // Index 0 is the same number as the only country's CountryID.
    data.PricesModifiedArray[0] = true;
    return named;
}
