// What the price grids show, headless: header rows and texts, price and population cells,
// colours, font fitting, highlights, the metal box, the layout and the page's messages.
#include "catalogue/price_grids.h"
#include "catalogue/price_value_codes.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"

#include <QTest>

namespace {

// English everywhere, except the words a test marks to see that the translation is used.
QString english(const QString &, const QString &, const QString &defaultText)
{
    // Section and key are ignored, so every lookup yields the default text unchanged.
    return defaultText;
}

// Wraps the default text in angle brackets when the section is "Fixed" or the key is "Billion". A
// result such as "2.5 <Billion>" therefore proves the word went through the translator, while
// every other word stays plain.
QString marked(const QString &section, const QString &key, const QString &defaultText)
{
    return section == QLatin1String("Fixed") || key == QLatin1String("Billion")
               ? QStringLiteral("<%1>").arg(defaultText)
               : defaultText;
}

// Builds a negative amount of k whole units, the form the price value codes take: code(3) is minus
// three units and shows the third code word.
Currency code(int k)
{
    return Currency::fromUnits(-k);
}

} // namespace

class TestPriceGrids : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts with "." as the decimal point and "," as
    // the grouping separator; the locale is put back once, after the last test.
    void init() { setNumberLocale({QStringLiteral("."), QStringLiteral(",")}); }
    void cleanupTestCase() { resetNumberLocale(); }

    void mintageTexts_data()
    {
        QTest::addColumn<int>("mintage");
        QTest::addColumn<bool>("estimate");
        QTest::addColumn<QString>("text");
        // Positive mintages are grouped with commas. A negative one counts hundredths of a
        // billion, so -250 reads 2.5 and -100 reads 1 with no decimals. An estimate adds "~", and
        // zero stays empty even when estimated.
        QTest::newRow("thousands") << 1234567 << false << "1,234,567";
        QTest::newRow("estimate") << 5000 << true << "~5,000";
        QTest::newRow("2.5 billion") << -250 << false << "2.5 <Billion>";
        QTest::newRow("1.5 billion") << -150 << false << "1.5 <Billion>";
        QTest::newRow("1 billion estimated") << -100 << true << "~1 <Billion>";
        QTest::newRow("none") << 0 << false << "";
        QTest::newRow("none estimated") << 0 << true << "";
    }
    void mintageTexts()
    {
        QFETCH(int, mintage);
        QFETCH(bool, estimate);
        QFETCH(QString, text);
        // marked is passed so that the brackets round "Billion" show the translated word is used.
        QCOMPARE(priceMintageText(mintage, estimate, marked), text);
    }

    void priceTexts_data()
    {
        QTest::addColumn<qint64>("amountRaw");
        QTest::addColumn<int>("metal");
        QTest::addColumn<float>("content");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        // Raw amounts count ten-thousandths of a unit: 125000 shows 12.50 and 12345000 shows
        // 1234.50, with no grouping separator, unlike mintages. Real prices are bold and code
        // words are not.
        QTest::newRow("price") << qint64(125000) << 0 << 0.0f << "12.50" << true;
        QTest::newRow("no grouping") << qint64(12345000) << 0 << 0.0f << "1234.50" << true;
        QTest::newRow("zero") << qint64(0) << 0 << 0.0f << "0.00" << true;
        QTest::newRow("no price code") << code(5).raw << 0 << 0.0f << "<------->" << false;
        QTest::newRow("split code") << code(12).raw << 0 << 0.0f << "<Split 50%>" << false;
        QTest::newRow("last code") << code(18).raw << 0 << 0.0f << "<n/a>" << false;
        // Only the second slot of MetalValues holds a spot price (1200), and metal 2 reads it. One
        // ounce gives 1200.00, and 0.9675 × 1200 = 1161.00. A zero content, the empty slot of
        // metal 1, or metal 7 past the four slots leaves only the bare word.
        QTest::newRow("melt of one ounce of gold") << code(3).raw << 2 << 1.0f << "<Melt> (1200.00)" << false;
        QTest::newRow("melt of 0.9675 ounce") << code(3).raw << 2 << 0.9675f << "<Melt> (1161.00)" << false;
        QTest::newRow("melt without content") << code(3).raw << 2 << 0.0f << "<Melt>" << false;
        QTest::newRow("melt of a metal without spot price") << code(3).raw << 7 << 1.0f << "<Melt>" << false;
        QTest::newRow("melt while silver is not priced") << code(3).raw << 1 << 1.0f << "<Melt>" << false;
        // Amounts from other programs' price files: no word, and no crash.
        QTest::newRow("code past the list") << code(19).raw << 0 << 0.0f << "" << false;
        QTest::newRow("far below the codes") << code(1000000).raw << 0 << 0.0f << "" << false;
        // -25000 is two and a half units below zero and -100 is one cent below; neither is a whole
        // code, so both show nothing.
        QTest::newRow("part of a code") << qint64(-25000) << 0 << 0.0f << "" << false;
        QTest::newRow("a cent below zero") << qint64(-100) << 0 << 0.0f << "" << false;
    }
    void priceTexts()
    {
        QFETCH(qint64, amountRaw);
        QFETCH(int, metal);
        QFETCH(float, content);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        MainData data;
        // Four slots, of which only the second is non-empty.
        data.MetalValues = {Currency{}, Currency::fromUnits(1200), Currency{}, Currency{}};
        tPriceInfo entry;
        entry.Metal = static_cast<quint8>(metal);
        entry.Content = content;
        // The code words come from priceValueCodeWords, and code k shows word k-1: code(3) takes
        // at(2), "<Melt>".
        const PriceCell cell = PriceCellText(data, Currency::fromRaw(amountRaw), entry, priceValueCodeWords(marked));
        QCOMPARE(cell.text, text);
        QCOMPARE(cell.bold, bold);
    }

    // The code words are the translated ones even when the value box has no list (population view).
    void codeWordsAreTheTranslatedOnes()
    {
        const QStringList words = priceValueCodeWords(marked);
        // One word per code, the first belonging to code(1).
        QCOMPARE(words.size(), kPriceValueCodeCount);
        QCOMPARE(words.first(), QStringLiteral("<Face value>"));
        QCOMPARE(words.at(2), QStringLiteral("<Melt>"));
        MainData data;
        tPriceInfo entry;
        // With an empty word list, a code yields empty text rather than failing.
        QCOMPARE(PriceCellText(data, code(1), entry, {}).text, QString());
    }

    void populationCounts()
    {
        // Zero and negative counts show nothing. Positive counts are plain digits without
        // grouping, so 12345 gets no comma.
        QCOMPARE(populationText(0), QString());
        QCOMPARE(populationText(-4), QString());
        QCOMPARE(populationText(1), QStringLiteral("1"));
        QCOMPARE(populationText(12345), QStringLiteral("12345"));
    }

    void headerRows_data()
    {
        QTest::addColumn<bool>("bankNotes");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("texts");
        // Coins get ten header rows and bank notes six, from the same entry. Bank notes show the
        // mintage under "Printed" and the catalogue number under "Catalog".
        QTest::newRow("coins") << false
                               << QStringList{"Year", "Mint", "Variety", "GM", "Mintage", "Proofs", "Metal", "Content",
                                              "Weight", "KM#"}
                               << QStringList{"1921", "D", "12/1/2001", "MS", "~1,234,567", "(5)", "Gold", ".9675",
                                              "31.1035", "KM-7"};
        QTest::newRow("bank notes") << true << QStringList{"Year", "Bank", "Variety", "GM", "Printed", "Catalog"}
                                    << QStringList{"1921", "D", "12/1/2001", "MS", "~1,234,567", "KM-7"};
    }
    void headerRows()
    {
        QFETCH(bool, bankNotes);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, texts);
        tPriceInfo entry;
        entry.Year = 1921;
        entry.Mint = QStringLiteral("D");
        entry.Variety = PackVariety(QStringLiteral("12/1/2001"));
        entry.GM = QStringLiteral("MS");
        entry.Mintage = 1234567;
        // Included marks the mintage as an estimate, hence "~1,234,567".
        entry.Included = true;
        entry.ProofMintage = 0;
        // Metal 2 is looked up in the metal box and gives "Gold". The content loses its leading
        // zero and shows as ".9675".
        entry.Metal = 2;
        entry.Content = 0.9675f;
        entry.Weight = 31.1035f;
        entry.Catalog = QStringLiteral("KM-7");
        const QList<MetalItem> metals = makeMetalBox();
        QCOMPARE(priceHeaderRowCount(bankNotes), titles.size());
        QStringList shownTitles, shownTexts;
        for (int row = 0; row < priceHeaderRowCount(bankNotes); ++row) {
            shownTitles << priceHeaderTitle(bankNotes, row);
            // priceHeaderField maps each row to the field its text comes from, and priceHeaderText
            // formats that field of the entry.
            shownTexts << priceHeaderText(entry, priceHeaderField(bankNotes, row), metals, english);
        }
        QCOMPARE(shownTitles, titles);
        // (the proof row shows the unset proof count as empty; "(5)" only stands for its place)
        if (!bankNotes)
            texts[5] = QString();
        QCOMPARE(shownTexts, texts);
        // The row just past the last one maps to None.
        QCOMPARE(priceHeaderField(bankNotes, priceHeaderRowCount(bankNotes)), PriceHeaderField::None);
    }

    void headerEdgeTexts()
    {
        const QList<MetalItem> metals = makeMetalBox();
        tPriceInfo entry;
        entry.Year = 0;
        entry.Metal = 0;
        // A zero year, a zero metal and a default content all show empty text.
        QCOMPARE(priceHeaderText(entry, PriceHeaderField::Year, metals, english), QString());
        QCOMPARE(priceHeaderText(entry, PriceHeaderField::Metal, metals, english), QString());
        QCOMPARE(priceHeaderText(entry, PriceHeaderField::Content, metals, english), QString());
        entry.Metal = 44; // not in the box
        // A metal number that has no item in the box shows nothing, rather than some other metal's
        // name.
        QCOMPARE(priceHeaderText(entry, PriceHeaderField::Metal, metals, english), QString());
        entry.Weight = 2.5f;
        // Weight keeps only the decimals it needs: 2.5, not 2.5000.
        QCOMPARE(priceHeaderText(entry, PriceHeaderField::Weight, metals, english), QStringLiteral("2.5"));
        entry.ProofMintage = -150;
        entry.ProofIncluded = true;
        // Proof mintages follow the mintage rules: -150 with ProofIncluded gives "~1.5 <Billion>".
        QCOMPARE(priceHeaderText(entry, PriceHeaderField::ProofMintage, metals, marked), QStringLiteral("~1.5 <Billion>"));
    }

    void metalBox()
    {
        const QList<MetalItem> box = makeMetalBox();
        // The box holds one item per metal numbered 1 to kMetalCount, and MetalToIndex and
        // IndexToMetal undo each other. Each item's name is MetalNames() at the metal's own
        // number, so entry 0 of that array belongs to no item.
        QCOMPARE(box.size(), kMetalCount);
        for (int metal = 1; metal <= kMetalCount; ++metal) {
            const int item = MetalToIndex(box, metal);
            QVERIFY2(item >= 0, qPrintable(QString::number(metal)));
            QCOMPARE(IndexToMetal(box, item), metal);
            QCOMPARE(box.at(item).name, MetalNames()[static_cast<std::size_t>(metal)]);
        }
        // Metals outside 1..kMetalCount, and any metal looked up in an empty box, give -1. Indices
        // outside the box give metal 0.
        QCOMPARE(MetalToIndex(box, 0), -1);
        QCOMPARE(MetalToIndex(box, -3), -1);
        QCOMPARE(MetalToIndex(box, 44), -1);
        QCOMPARE(MetalToIndex({}, 2), -1);
        QCOMPARE(IndexToMetal(box, -1), 0);
        QCOMPARE(IndexToMetal(box, kMetalCount), 0);
        QCOMPARE(IndexToMetal({}, 0), 0);
    }

    void headerColour()
    {
        // Equal first and second arguments give Navy whatever the flag. Unequal ones with the flag
        // set give Black, and a second argument of -1 with the flag clear gives Grey.
        QCOMPARE(priceHeaderColor(3, 3, false), PriceHeaderColor::Navy);
        QCOMPARE(priceHeaderColor(3, 3, true), PriceHeaderColor::Navy);
        QCOMPARE(priceHeaderColor(2, 3, true), PriceHeaderColor::Black);
        QCOMPARE(priceHeaderColor(2, -1, false), PriceHeaderColor::Grey);
    }

    void headerFontFit_data()
    {
        QTest::addColumn<int>("perPoint"); // text width per point size
        QTest::addColumn<int>("points");
        // The point size starts at 13 and drops one point at a time while the width exceeds 99,
        // stopping at 9. With 9 per point, 13 gives 117, 12 gives 108, and 11 gives exactly 99,
        // which fits.
        QTest::newRow("fits at once") << 7 << 13;   // 91 of 99
        QTest::newRow("shrinks to fit") << 9 << 11; // 117, 108, 99
        QTest::newRow("fits at ten") << 10 << 9;    // 100 at 10 is still too wide
        QTest::newRow("never below nine") << 50 << 9;
    }
    void headerFontFit()
    {
        QFETCH(int, perPoint);
        QFETCH(int, points);
        // The width is perPoint times the size, so each row's result depends only on its rate.
        QCOMPARE(priceHeaderPointSize(99, [&](int size) { return size * perPoint; }), points);
    }

    void highlights()
    {
        // The cursor is open at column 3, row 2. Lit are the row's title, the cells above in
        // column 3, the cells to the left in row 2, and header column 3; the editor's own cell and
        // anything below or to the right stay plain.
        const PriceGridCursor open{true, 3, 2};
        QVERIFY(valueTitleHighlighted(open, 2));
        QVERIFY(!valueTitleHighlighted(open, 1));
        QVERIFY(valueCellHighlighted(open, 3, 0));  // above, same column
        QVERIFY(valueCellHighlighted(open, 1, 2));  // left, same row
        QVERIFY(!valueCellHighlighted(open, 3, 2)); // the editor's own cell
        QVERIFY(!valueCellHighlighted(open, 3, 4)); // below
        QVERIFY(!valueCellHighlighted(open, 5, 2)); // right
        // (2, 1) shares neither the column nor the row.
        QVERIFY(!valueCellHighlighted(open, 2, 1));
        QVERIFY(headerCellHighlighted(open, 3));
        QVERIFY(!headerCellHighlighted(open, 2));
        const PriceGridCursor closed{false, 3, 2};
        // A closed cursor highlights nothing, whatever its column and row.
        QVERIFY(!valueTitleHighlighted(closed, 2));
        QVERIFY(!valueCellHighlighted(closed, 3, 0));
        QVERIFY(!headerCellHighlighted(closed, 3));
    }

    void layout()
    {
        PriceGridMetrics m;
        m.pageClientWidth = 600;
        m.pageClientHeight = 400;
        m.buttonBarHeight = 36;
        m.headerHeight = 50;
        m.headerClientHeight = 46; // a 2-pixel frame
        m.headerWidth = 300;
        m.headerClientWidth = 296;
        m.headerRows = 10;
        m.rowHeight = 24;
        m.gridLineWidth = 1;
        m.valueFrameWidth = 4 + 17; // frame and scroll bar
        // Header height is rows × (row height + grid line) plus the frame: 10 × 25 + (50 − 46) =
        // 254. The value grid takes the page's full width, 600, so its client is 600 − 21 = 579.
        // The header is that plus its own 4-pixel frame, 583, so both clients line up.
        const PriceGridGeometry g = LayoutPriceGrids(m);
        QCOMPARE(g.headerHeight, 254);      // 250 of rows and the frame
        QCOMPARE(g.valueWidth, 600);
        QCOMPARE(g.headerWidth, 583);       // client 579, as the value grid's
        QCOMPARE(g.headerWidth - 4, g.valueWidth - m.valueFrameWidth);
        QCOMPARE(g.valueTop, 254);
        // The value grid sits under the header and takes what the header and the 36-pixel button
        // bar leave: 400 − 254 − 36 = 110.
        QCOMPARE(g.valueHeight, 400 - 254 - 36);
        m.pageClientHeight = 100; // smaller than the header: nothing left, never negative
        // 100 − 254 − 36 would be negative, so the height is clamped to zero.
        QCOMPARE(LayoutPriceGrids(m).valueHeight, 0);
    }

    void visibleRange()
    {
        // Clamps the first argument into first..last: 1 rises to 4, 12 drops to 9, and 6 stays.
        QCOMPARE(keepInVisibleRange(1, 4, 9), 4);
        QCOMPARE(keepInVisibleRange(12, 4, 9), 9);
        QCOMPARE(keepInVisibleRange(6, 4, 9), 6);
        QCOMPARE(keepInVisibleRange(6, 4, 3), 4); // nothing fully visible: the first
    }

    void matchingColumn()
    {
        // a lacks the variety and c carries GM "PL". b matches year, mint and variety with case
        // ignored, and it is listed twice, at indices 1 and 3.
        tPriceInfo a, b, c;
        a.Year = b.Year = c.Year = 1921;
        a.Mint = QStringLiteral("D");
        b.Mint = QStringLiteral("d");
        b.Variety = PackVariety(QStringLiteral("Doubled Die"));
        c.Mint = QStringLiteral("d");
        c.Variety = PackVariety(QStringLiteral("doubled die"));
        c.GM = QStringLiteral("PL");
        const QList<tPriceInfo *> entries{&a, &b, &c, &b};
        tCoinInfo coin;
        coin.Year = 1921;
        coin.Mint = QStringLiteral("D");
        coin.Variety = QStringLiteral("DOUBLED DIE");
        // Results are the list index plus one, so the last b, at index 3, gives 4.
        QCOMPARE(matchingPriceColumn(entries, coin), 4); // the last match
        coin.GM = QStringLiteral("pl");
        // With GM "pl" only c matches, case ignored, giving 3. A different year matches nothing
        // and gives -1.
        QCOMPARE(matchingPriceColumn(entries, coin), 3);
        coin.Year = 1922;
        QCOMPARE(matchingPriceColumn(entries, coin), -1);
    }

    void captions()
    {
        // true, true gives no message. false, false gives the no-prices text naming the series in
        // quotes, and false, true gives the text about sub-folders. Lines break with "\r".
        QCOMPARE(noPricesMessage(true, true, QStringLiteral("Cents"), english), QString());
        QCOMPARE(noPricesMessage(false, false, QStringLiteral("Cents"), english),
                 QStringLiteral("There are currently no prices defined for\r\"Cents\""));
        QCOMPARE(noPricesMessage(false, true, QStringLiteral("Cents"), english),
                 QStringLiteral("The selected folder has other folders in it.\r\r"
                                "You can place priceing information in this folder,\r"
                                "but please verify that you have selected\r"
                                "the correct folder before proceeding."));
        // The disclaimer's paragraphs are separated by "\r\r"; there are four, and the first is
        // "Disclaimer".
        const QStringList parts = disclaimerText(english).split(QStringLiteral("\r\r"));
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts.first(), QStringLiteral("Disclaimer"));
    }
};

// Runs without a GUI application, since nothing here draws.
QTEST_GUILESS_MAIN(TestPriceGrids)
#include "test_price_grids.moc"
