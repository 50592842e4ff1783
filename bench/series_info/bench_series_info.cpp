// Favourites, special series and the theme finder over 2,000 series; a 100 KB series text with
// a country fact file read and shown, and written back as a keystroke stores it.
#include "catalogue/favorites.h"
#include "catalogue/series_text.h"
#include "catalogue/special_series.h"
#include "catalogue/themes.h"
#include "catalogue/ui/series_text_box.h"
#include "collection/main_data.h"
#include "platform/folders.h"
#include "platform/rich_text.h"
#include "platform/text/rich_text_document.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Times favourites, the special-series lookup, the theme search, and the reading and writing of a
// long rich series text, under a QApplication whose program folder is a temporary folder holding
// one country fact file. buildTree fills the tree before any of these timings, since each of them
// reads it. Each measurement is repeated through medianMilliseconds, and its middle time is
// printed. The text is loaded into a 400 by 600 box first, because the writing step reads that
// box's document.
double medianMilliseconds(int rounds, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // After sorting, index size/2 is the median: the 51st of 101 rounds, the 11th of 21.
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 2,000 series: 20 countries of 10 denominations of 10 types; the special series at the end.
void buildTree(MainData &data)
{
    SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
    root->info.CoinType = 1;
    // Counts nodes made so far, the root included; the cap of 1994 plus the six specials gives
    // 2,000.
    int made = 1;
    for (int c = 0; c < 20; ++c) {
        SeriesNode *country = data.Tree.addNode(root, QStringLiteral("Country %1").arg(c));
        country->info.CoinType = 1000 * (c + 2);
        ++made;
        // Countries are always added, but the cap stops the last one early: after 19 full
        // countries of 101 nodes, made is 1920; country 19 reaches 1991 after seven denominations,
        // and its eighth gets only two types before made hits 1994.
        for (int d = 0; d < 10 && made < 1994; ++d) {
            SeriesNode *denomination = data.Tree.addNode(country, QStringLiteral("Denomination %1").arg(d));
            // Codes nest: country c is 1000*(c+2), and a denomination adds d*10+1, so c=0, d=3
            // gives 2031, and its type t=4 gives 2036.
            denomination->info.CoinType = country->info.CoinType + d * 10 + 1;
            ++made;
            for (int t = 0; t < 9 && made < 1994; ++t, ++made) {
                SeriesNode *type = data.Tree.addNode(denomination, QStringLiteral("Type & %1").arg(t));
                type->info.CoinType = denomination->info.CoinType + t + 1;
                // A type is marked a favourite only when the running count is a multiple of 50.
                type->info.Favorite = (made % 50) == 0;
            }
        }
    }
    // The specials are the root's last children, after every country.
    for (qint32 special : {345, 356, 375, 377, 379, 380})
        data.Tree.addNode(root, QStringLiteral("Special %1").arg(special))->info.CoinType = special;
    // One series at the start and one at the end hold the theme searched.
    std::vector<SeriesNode *> nodes = data.Tree.preOrder();
    // Bit 7 is the theme the search below passes; with preOrder listing the root first, nodes[1]
    // is Country 0, and size-8 falls just before the last type and the six specials.
    nodes[1]->info.Themes = 1 << 7;
    nodes[nodes.size() - 8]->info.Themes = 1 << 7;
}

QString longSeriesText()
{
    // Bold, italic, hex-escaped and Unicode-escaped text, so the reader meets each kind in every
    // paragraph.
    const QString paragraph = QStringLiteral("\\pard\\li360 Struck in \\b silver\\b0 , \\'e9t\\'e9 \\u8364? at the mint "
                                             "of Lima, with the arms on the \\i obverse\\i0  and the value below.\\par\r\n");
    // The header's file tag names the fact file main writes; the integer division keeps the
    // repeats just under 100 KB.
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                          "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard <file>Peru.rtf</file>\\par\r\n") +
           paragraph.repeated(100 * 1024 / int(paragraph.size())) + QLatin1Char('}');
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    // The fact file is written under this program folder, in Country Facts, under the name the
    // text's file tag gives.
    Folders::setProgramFolder(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("Country Facts"));
    QFile facts(folder.filePath(QStringLiteral("Country Facts/Peru.rtf")));
    if (!facts.open(QIODevice::WriteOnly))
        return 1;
    facts.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\b Capital:\\b0  Lima\\par\r\n"
                "\\b Currency:\\b0  Sol\\par\r\n}\r\n");
    facts.close();

    MainData data;
    buildTree(data);
    std::printf("series: %d\n", data.Tree.nodeCount());
    const double favorites = medianMilliseconds(101, [&] { data.FavoriteList = favoriteSeries(data.Tree); });
    std::printf("SetupFavorites (the list of %lld favourites): %.3f ms\n", qlonglong(data.FavoriteList.size()), favorites);
    const double special = medianMilliseconds(101, [&] { FindQuarterNode(data); });
    std::printf("FindQuarterNode: %.3f ms\n", special);
    // The search starts at the series that already holds the theme, so the match it reaches is the
    // one near the end.
    SeriesNode *first = data.Tree.preOrder()[1];
    const double find = medianMilliseconds(101, [&] { (void)nextSeriesWithTheme(data.Tree, first, 7); });
    std::printf("theme find (start to end): %.3f ms\n", find);

    const QString text = longSeriesText();
    std::printf("series text: %lld characters\n", qlonglong(text.size()));
    QTextEdit box;
    box.resize(400, 600);
    const double shown = medianMilliseconds(21, [&] { LoadBioText(box, text, true); });
    std::printf("read with its fact file and shown: %.3f ms\n", shown);
    // This reads the document left in the box by the last load, and its result is discarded.
    const double written = medianMilliseconds(21, [&] { (void)writeRichText(richDocumentOf(*box.document())); });
    std::printf("written (each keystroke): %.3f ms\n", written);
    return 0;
}
