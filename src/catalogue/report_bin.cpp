#include "catalogue/report_bin.h"

#include "catalogue/grade_names.h"
#include "collection/main_data.h"
#include "collection/series_pictures.h"

#include <QSet>

namespace {

constexpr int kButtonGap = 8;

} // namespace

bool ToggleBinCoin(MainData &data, tCoinInfo *coin)
{
    if (!coin)
        return false;
    if (data.BinList.remove(coin))
        return false;
    data.BinList.append(coin);
    return true;
}

void BinSymbolClick(MainData &data, const QList<tCoinInfo *> &visible, tCoinInfo *current)
{
    if (!current || visible.isEmpty())
        return;
    // Visible order, the current coin among them at its place.
    QList<tCoinInfo *> chosen;
    QSet<const tCoinInfo *> chosenSet;
    for (tCoinInfo *coin : visible) {
        if (coin->selected || coin == current) {
            chosen.append(coin);
            chosenSet.insert(coin);
        }
    }
    if (!chosenSet.contains(current)) {
        chosen.append(current);
        chosenSet.insert(current);
    }
    const bool takeOut = data.BinList.contains(current);
    data.BinList.removeIf([&chosenSet](const tCoinInfo *coin) { return chosenSet.contains(coin); });
    if (!takeOut)
        data.BinList.appendAll(chosen);
}

qsizetype PutCoinsInBin(MainData &data, const QList<tCoinInfo *> &coins)
{
    return data.BinList.appendAll(coins);
}

qsizetype PutCoinsInBin(MainData &data, ReportBinAppend &&planned)
{
    return data.BinList.append(std::move(planned));
}

void TakeCoinsOutOfBin(MainData &data, const QList<tCoinInfo *> &coins)
{
    if (coins.size() == 1) {
        data.BinList.remove(coins.first());
        return;
    }
    TakeCoinsOutOfBin(data, QSet<const tCoinInfo *>(coins.cbegin(), coins.cend()));
}

void TakeCoinsOutOfBin(MainData &data, const QSet<const tCoinInfo *> &coins)
{
    data.BinList.removeIf([&coins](const tCoinInfo *coin) { return coins.contains(coin); });
}

void EmptyBin(MainData &data)
{
    data.BinList.clear();
}

void RemoveBinRows(MainData &data, int first, int last)
{
    data.BinList.removeRows(first, last);
}

bool MoveBinRow(MainData &data, int from, int to)
{
    const qsizetype rows = data.BinList.size();
    if (from < 0 || from >= rows || to < 0 || to >= rows || from == to)
        return false;
    data.BinList.move(from, to);
    return true;
}

BinDisplay binDisplay(const MainData &data, const Translator &translate)
{
    BinDisplay shown;
    const QString count = QString::number(data.BinList.size());
    shown.picture = data.BinList.isEmpty() ? kBinEmptyPicture : kBinFullPicture;
    shown.BinLabel = count;
    shown.BinCountLabel = translate(QStringLiteral("Form"), QStringLiteral("Coins in bin"), QStringLiteral("Coins in Bin"))
                          + QStringLiteral(": ") + count;
    shown.binTabShown = !data.BinList.isEmpty();
    return shown;
}

BinRowTexts binRowTexts(const MainData &data, const tCoinInfo &coin)
{
    BinRowTexts texts;
    const SeriesNode *series = coin.Folder;
    bool paper = false;
    int scale = 0;
    if (series) {
        texts.seriesName = series->text;
        paper = series->info.CoinShape == SeriesCodes::PaperMoneyShape;
        scale = series->info.GradeScale;
    }
    texts.details = QStringLiteral("Item #") + QString::number(coin.Inventory) + QStringLiteral("   ")
                    + CompoundVariety(coin.Year, coin.Mint, coin.Variety) + QStringLiteral("  Grade: ")
                    + ResolveGradeName(data, paper, coin.Grade, scale).trimmed();
    return texts;
}

QString binPicturePath(const tCoinInfo &coin)
{
    for (const QString *path : {&coin.Obverse, &coin.Reverse, &coin.Receipt}) {
        if (!path->trimmed().isEmpty())
            return *path;
    }
    return {};
}

std::array<int, 3> binButtonLefts(int panelWidth, int buttonWidth)
{
    const int middle = (panelWidth - buttonWidth - kButtonGap) / 2;
    return {middle - kButtonGap - buttonWidth, middle, middle + buttonWidth + kButtonGap};
}
