// The figures of the Stats tab: totals over a series and every series below it, and the texts
// the tab shows for them. The computation runs to its end on the calling thread.
#pragma once

#include "catalogue/coin_list.h"
#include "foundation/currency.h"

#include <QList>
#include <QString>

#include <functional>

class MainData;
class SeriesNode;

// The totals of one run. Constructed idle; Execute computes, reports and marks the object
// terminated, so a tab change that meets an unmarked object knows the run was cut short.
class TCalculateThread
{
public:
    TCalculateThread(const MainData &data, const SeriesNode *selected);

    // Called with the object once the figures are ready.
    std::function<void(TCalculateThread &)> OnResultCalculated;

    void Execute();
    void Terminate() { m_terminated = true; }
    bool Terminated() const { return m_terminated; }

    qint32 FCountryNo = 0;
    qint32 fTotalFolders = 0;  // series below the selected one
    qint32 fTotalEntries = 0;  // coins of the subtree
    qint32 ftotalVarieties = 0; // unique-type price entries of the subtree
    Currency fTotalPrice;      // Have x purchase price
    Currency fTotalValue;      // Have x value
    double fTotalWeight = 0;   // grams
    // Contents in troy ounces and gross weights in grams, per metal.
    double fTotalSilver = 0, fTotalGold = 0, fTotalPalladium = 0, fTotalPlatinum = 0;
    double fTotalSilverWeight = 0, fTotalGoldWeight = 0, fTotalPalladiumWeight = 0, fTotalPlatinumWeight = 0;
    qint32 fTotalHave = 0, fTotalNeed = 0, fTotalSell = 0, fTotalSold = 0;
    // Price entries with at least one piece in the count.
    qint32 fVarietiesHave = 0, fVarietiesNeed = 0, fVarietiesSell = 0, fVarietiesSold = 0;
    // Price entries with more than one piece in the count.
    qint32 FDupetypesHave = 0, FDupetypesNeed = 0, FDupetypesSell = 0, FDupetypesSold = 0;
    // Pieces in the count beyond the first of each price entry.
    qint32 fDupesHave = 0, fDupesNeed = 0, fDupesSell = 0, fDupesSold = 0;

private:
    void reset();
    const MainData &m_data;
    const SeriesNode *m_selected; // read by Execute only: the figures outlive the tree
    bool m_terminated = false;
};

// One label of the tab and its text, in the order the tab fills them.
struct StatisticsLabel {
    QString name;
    QString text;
};

// Every text the tab shows for a finished run, from the notice to the Sold block.
QList<StatisticsLabel> statisticsLabels(const TCalculateThread &run, const MainData &data, const Translator &translate);

// "1 pounds, 0.86 oz.": troy weight of a weight in grams, pounds only from 12 ounces on.
QString troyWeightText(double grams);
// "84.2% pure" of a content in troy ounces and a weight in grams; "No purity data" unless both
// are above zero.
QString purityText(double content, double grams);
