// Stand-ins until the coin grid lands (this file is removed then).
#include "frame/main_form.h"

tCoinInfo *TMainForm::currentCoin() const
{
    return nullptr;
}

QList<tCoinInfo *> TMainForm::selectedCoins() const
{
    return {};
}

void TMainForm::refreshCoin(tCoinInfo *) {}

void TMainForm::SortCoins() {}
