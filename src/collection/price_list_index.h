// Which of the 501 price lists holds the entries of a series.
#pragma once

#include <QtGlobal>

// Series number / 1000; list 161 is kept with 160 and every list above 500 is 500.
// A negative number (never written by the program) falls in list 0.
constexpr int PriceListIndex(qint32 coinType)
{
    if (coinType < 0)
        return 0;
    const int index = coinType / 1000;
    if (index == 161)
        return 160;
    return index > 500 ? 500 : index;
}
