// A small collection for the report tests: two coin series and a bank-note series below one
// country, a few coins and price entries, user fields, and the coins as the report's records.
#pragma once

#include "collection/main_data.h"

struct ReportFixture {
    MainData data;
    SeriesNode *top = nullptr;     // "Collection"
    SeriesNode *country = nullptr; // "United States"
    SeriesNode *cents = nullptr;   // series 1001, one cent, round 19 mm
    SeriesNode *notes = nullptr;   // series 1002, bank notes, user grade scale 1
    tCoinInfo *cent1909 = nullptr;
    tCoinInfo *cent1955 = nullptr;
    tCoinInfo *note = nullptr;
    tPriceInfo *entry1909 = nullptr;
    tPriceInfo *entry1955 = nullptr;

    ReportFixture();
};
