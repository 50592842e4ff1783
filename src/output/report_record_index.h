// What the Prices and Folders pipelines look up for every field, built once per report: the
// collection does not change while pages are made, and the lists can hold 100,000 coins.
#pragma once

#include "foundation/currency.h"
#include "collection/records.h"

#include <QHash>

#include <array>
#include <vector>

class MainData;
class SeriesNode;

struct SeriesRecordIndex {
    explicit SeriesRecordIndex(const MainData &data);

    // In CoinList order.
    const std::vector<const tCoinInfo *> &coinsOf(qint32 coinType) const;
    const std::vector<const tCoinInfo *> &coinsOf(qint32 coinType, qint32 year) const;
    // In PriceList order.
    const std::vector<const tPriceInfo *> &entriesOf(qint32 coinType) const;
    // The first node in tree order with the number at or after `from` and before `end`.
    const SeriesNode *firstNode(qint32 coinType, int from, int end) const;

    std::vector<const SeriesNode *> preOrder;
    QHash<const SeriesNode *, int> position;
    QHash<const SeriesNode *, int> subtreeEnd; // one past the node's last descendant

private:
    void walk(const SeriesNode *node);

    QHash<qint32, std::vector<const tCoinInfo *>> m_coinsBySeries;
    QHash<qint64, std::vector<const tCoinInfo *>> m_coinsBySeriesYear;
    QHash<qint32, std::vector<const tPriceInfo *>> m_entriesBySeries;
    QHash<qint32, std::vector<int>> m_positionsBySeries; // ascending
};

// The matching coins' answers of the current Prices record.
struct PriceRecordFacts {
    int pointer = -1;
    bool haveIt = false;
    bool haveBusiness = false;
    bool haveProof = false;
    int bestGrade = -1;
    int bestBusiness = -1;
    int bestProof = -1;
};

// The series' answers of the current Folders record.
struct FolderRecordFacts {
    int pointer = -1;
    qint64 have = 0, need = 0, sell = 0, sold = 0;
    Currency haveTotal, needTotal, sellTotal, soldTotal;
    qint64 haveCount = 0, needCount = 0, sellCount = 0, soldCount = 0;
    bool haveOne = false;
    qint64 varieties = 0, heldVarieties = 0, duplicates = 0, yearCount = 0;
    qint32 firstYear = -1, lastYear = -1; // smallest and largest Year, -1 without entries
    qint32 firstPositiveYear = 0;         // smallest Year above 0, 0 when none
    qint64 mintage = 0;
    qint64 population = 0;
    int bestGrade = -1;
    std::array<Currency, kGradeCount> setValue{};
};

// An entry's contribution to a set at grade index g: value codes for the next or the previous
// grade are followed one way only, face and melt codes count the face amount.
Currency setValueAt(const tPriceInfo &entry, int g, Currency face);
// The series mintage: below a billion with separators, above in billions.
QString seriesMintageText(qint64 sum, const QString &billionWord);
QString dateRangeText(qint32 firstPositiveYear, qint32 lastYear, qint32 currentYear);
