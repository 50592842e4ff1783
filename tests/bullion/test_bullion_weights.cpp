// The bullion calculator's arithmetic: the conversion table, results too long for their field,
// the metal values and their overflow, the key rules of the amount fields, and the spot prices
// handed back to the program.
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "tools/bullion_prices.h"
#include "tools/bullion_weights.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Checks the bullion helpers through QTest's paired slots: each _data slot fills a table, and its
// partner fetches one row and compares the helper's result. WeightUnit is registered here so a
// table column can hold it. initTestCase sets the point-and-comma number locale that most rows
// assume. otherDecimalSeparator swaps the two separators and puts them back at its end, since
// QTest runs the slots in order and later rows still read points. handBack writes the spot prices
// into a temporary ini file through Registry, then opens the file again to see what was kept.
Q_DECLARE_METATYPE(WeightUnit)

namespace {

// Three decimals at most with trailing zeros left off, as the expected texts show: one troy ounce
// in grams reads 31.103, and one pennyweight in troy ounces reads 0.05.
QString shown(double value)
{
    return formatNumber(QStringLiteral("0.###"), value);
}

// Arguments follow the order of the returned prices, silver to platinum, as raw amounts in
// ten-thousandths: 255000 stands for 25.50 and 20000000 for 2000.00.
SpotPrices spot(qint64 silver, qint64 gold, qint64 palladium, qint64 platinum)
{
    return {Currency::fromRaw(silver), Currency::fromRaw(gold), Currency::fromRaw(palladium),
            Currency::fromRaw(platinum)};
}

} // namespace

class TestBullionWeights : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, so nothing the run writes lands in
        // the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        // Decimal separator first, thousands separator second; otherDecimalSeparator passes them
        // the other way round.
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
    }

    // One typed unit shown in all seven, as the fields show them.
    void conversions_data()
    {
        QTest::addColumn<WeightUnit>("typed");
        QTest::addColumn<double>("x");
        QTest::addColumn<QStringList>("shownAs"); // grains, dwt, g, ozt, lb t, oz av, lb av
        // Each list is read at the integer value of the target unit, so its order must follow
        // WeightUnit's order; the entry at the typed unit itself is never compared.
        QTest::newRow("one troy ounce")
            << WeightUnit::TroyOunces << 1.0
            << QStringList{"480", "20", "31.103", "1", "0.083", "1.097", "0.069"};
        // These texts pin the factors in use down to the third decimal, so a change to any one
        // factor shows here.
        QTest::newRow("one avoirdupois pound")
            << WeightUnit::AvoirdupoisPounds << 1.0
            << QStringList{"6998.925", "291.66", "453.592", "14.583", "1.215", "16", "1"};
        // Grams from grains divide by 15.43, as the other way multiplies by it.
        QTest::newRow("grains to grams") << WeightUnit::Grains << 15.43
                                         << QStringList{"15.43", "0.643", "1", "0.032", "0.003", "0.035", "0.002"};
        QTest::newRow("one pennyweight") << WeightUnit::Pennyweights << 1.0
                                         << QStringList{"24", "1", "1.555", "0.05", "0.004", "0.055", "0.003"};
        QTest::newRow("one troy pound") << WeightUnit::TroyPounds << 1.0
                                        << QStringList{"5760", "240", "373.24", "12", "1", "13.166", "0.823"};
        QTest::newRow("one avoirdupois ounce")
            << WeightUnit::AvoirdupoisOunces << 1.0
            << QStringList{"437.5", "18.229", "28.35", "0.912", "0.076", "1", "0.063"};
        // Same list as the grains row above, since 15.43 grains and one gram come out as the same
        // weight.
        QTest::newRow("one gram") << WeightUnit::Grams << 1.0
                                  << QStringList{"15.43", "0.643", "1", "0.032", "0.003", "0.035", "0.002"};
    }
    void conversions()
    {
        QFETCH(WeightUnit, typed);
        QFETCH(double, x);
        QFETCH(QStringList, shownAs);
        // kWeightUnits is the count of units, walked by integer value; only the units other than
        // the typed one are compared.
        for (int unit = 0; unit < kWeightUnits; ++unit) {
            if (unit == int(typed))
                continue;
            QCOMPARE(shown(convertWeight(typed, WeightUnit(unit), x)), shownAs.at(unit));
        }
    }

    // conversionText keeps a result that fits in limit characters and drops the separator and
    // decimals of one that does not. When the whole part alone is still too long, it returns empty
    // text.
    void overlongResults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("result");
        QTest::newRow("fits") << "123456.789" << 12 << "123456.789";
        QTest::newRow("exactly the limit") << "12345678.901" << 12 << "12345678.901";
        // 13 characters against a limit of 12: the whole part, 9 characters, fits once ".123" is
        // dropped.
        QTest::newRow("loses its decimals") << "123456789.123" << 12 << "123456789";
        // The whole part has 13 digits, past the limit of 12, so nothing is shown rather than a
        // cut number.
        QTest::newRow("whole part too long") << "1234567890123.5" << 12 << "";
        QTest::newRow("no decimals and too long") << "12345678901" << 10 << "";
    }
    void overlongResults()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, result);
        QCOMPARE(conversionText(text, limit), result);
    }

    // Each text is ounces times one metal's price, rounded to the cent: 0.07234 × 25.50 = 1.84467
    // shows 1.84, and 0.07234 × 1010.00 = 73.0634 shows 73.06.
    void metalValues_data()
    {
        QTest::addColumn<double>("ounces");
        QTest::addColumn<QStringList>("texts");
        const QStringList empty{QString(), QString(), QString(), QString()};
        QTest::newRow("one ounce") << 1.0 << QStringList{"25.50", "2000.00", "950.25", "1010.00"};
        QTest::newRow("a fraction rounds to the cent") << 0.07234 << QStringList{"1.84", "144.68", "68.74", "73.06"};
        QTest::newRow("none") << 0.0 << QStringList{"0.00", "0.00", "0.00", "0.00"};
        // Gold past the 64-bit amounts: all four go blank, not only gold.
        QTest::newRow("beyond money") << 1e13 << empty;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << empty;
    }
    void metalValues()
    {
        QFETCH(double, ounces);
        QFETCH(QStringList, texts);
        // The prices read 25.50, 2000.00, 950.25 and 1010.00, the texts the one-ounce row expects
        // back.
        const auto got = metalValueTexts(spot(255000, 20000000, 9502500, 10100000), ounces);
        // Compared as a QStringList, so the texts must come in the table's order: silver, gold,
        // palladium, platinum.
        QCOMPARE(QStringList(got.begin(), got.end()), texts);
    }

    // numberOrZero reads the whole text as one number with the locale's separator and answers 0
    // for anything it cannot read. So an empty field, a typo, a thousands separator, an overflow
    // and nan all count as zero.
    void readingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "12" << 12.0;
        QTest::newRow("decimals") << "0.07234" << 0.07234;
        QTest::newRow("blanks around") << " 2.5 " << 2.5;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "ten" << 0.0;
        QTest::newRow("two points") << "1.2.3" << 0.0;
        QTest::newRow("thousands separator") << "1,000" << 0.0;
        QTest::newRow("beyond a double") << "1e999" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
    }
    void readingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(numberOrZero(text), value);
    }

    // The price fields: two decimals, four whole digits. The weight field of the list: five
    // decimals, no whole-digit limit. The grains field: as the weight field.
    void amountKeys_data()
    {
        // Each row is judged twice: price as the price fields judge it, weight as the weight and
        // grains fields do.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("price");
        QTest::addColumn<bool>("weight");
        QTest::newRow("digit") << "12" << 2 << QChar(u'3') << true << true;
        // Backspace passes at a caret where a digit is refused, as the "third decimal" row shows
        // for the same text, so a full field can always be shortened.
        QTest::newRow("backspace") << "12.34" << 5 << kBackspaceKey << true << true;
        QTest::newRow("letter") << "12" << 2 << QChar(u'a') << false << false;
        QTest::newRow("escape") << "12" << 2 << kEscapeKey << false << false;
        // No sign is accepted, even on an empty field.
        QTest::newRow("minus") << "" << 0 << QChar(u'-') << false << false;
        QTest::newRow("first separator") << "12" << 2 << QChar(u'.') << true << true;
        QTest::newRow("second separator") << "1.2" << 3 << QChar(u'.') << false << false;
        // The price field stops a fifth whole digit; the weight field has no whole-digit limit and
        // takes it.
        QTest::newRow("fifth whole digit") << "1234" << 4 << QChar(u'5') << false << true;
        // With a separator already in the text, the price field lets this fifth whole digit in.
        QTest::newRow("fifth digit before a separator") << "1234.5" << 4 << QChar(u'5') << true << true;
        QTest::newRow("second decimal") << "12.3" << 4 << QChar(u'4') << true << true;
        // Two decimals already stand behind the separator, so price refuses a third, while weight,
        // allowing five, takes it.
        QTest::newRow("third decimal") << "12.34" << 5 << QChar(u'5') << false << true;
        // Five decimals are already there, so even the weight field refuses.
        QTest::newRow("sixth decimal") << "1.23456" << 7 << QChar(u'7') << false << false;
        // The separator is looked for before the caret's previous character only.
        QTest::newRow("right after the separator") << "12.34" << 3 << QChar(u'9') << true << true;
        QTest::newRow("in the whole part") << "12.34" << 1 << QChar(u'9') << true << true;
    }
    void amountKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QChar, key);
        QFETCH(bool, price);
        QFETCH(bool, weight);
        // The last two arguments are the decimal count and the flag that brings in the
        // four-whole-digit limit of the price fields.
        QCOMPARE(acceptAmountKey(key, text, caret, 2, true), price);
        QCOMPARE(acceptAmountKey(key, text, caret, 5, false), weight);
    }

    // A key typed over a selection is judged on the text the selection leaves.
    void amountKeysOverASelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("price");
        // Replacing all of "0.00" leaves empty text, so both a digit and the separator are taken.
        QTest::newRow("digit over the whole 0.00") << "0.00" << 0 << 4 << QChar(u'2') << true;
        QTest::newRow("separator over the whole 0.00") << "0.00" << 0 << 4 << QChar(u'.') << true;
        // Selecting "34" leaves "12.", so the 9 becomes a first decimal.
        QTest::newRow("digit over both decimals") << "12.34" << 3 << 2 << QChar(u'9') << true;
        QTest::newRow("digit over the first of four whole digits") << "1234" << 0 << 1 << QChar(u'9') << true;
        // Replacing "1" leaves ".2", whose separator stands outside the selection, so a second one
        // is refused.
        QTest::newRow("separator kept outside the selection") << "1.2" << 0 << 1 << QChar(u'.') << false;
        // Replacing the "1" puts the 5 into the whole part, where the two decimals already typed
        // do not count against it.
        QTest::newRow("third decimal over nothing of the decimals") << "12.34" << 0 << 1 << QChar(u'5') << true;
        QTest::newRow("letter over a selection") << "0.00" << 0 << 4 << QChar(u'a') << false;
        // A start of -1 means no selection; the caret then goes to the end, as in amountKeys'
        // "third decimal" row, and the key is refused.
        QTest::newRow("no selection, as before") << "12.34" << -1 << 0 << QChar(u'5') << false;
    }
    void amountKeysOverASelection()
    {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QChar, key);
        QFETCH(bool, price);
        // The caret stands at the selection's end, as after a drag or Shift+End.
        const int caret = selectionStart >= 0 ? selectionStart + selectionLength : int(text.size());
        QCOMPARE(acceptAmountKey(key, text, caret, selectionStart, selectionLength, 2, true), price);
    }

    void otherDecimalSeparator()
    {
        // Comma becomes the decimal separator and the point groups thousands for the rest of this
        // slot.
        setNumberLocale({QStringLiteral(","), QStringLiteral(".")});
        QCOMPARE(numberOrZero(QStringLiteral("2,5")), 2.5);
        // The point now groups thousands, and numberOrZero refuses grouping, so this reads 0.
        QCOMPARE(numberOrZero(QStringLiteral("2.5")), 0.0);
        QVERIFY(acceptAmountKey(u',', QStringLiteral("12"), 2, 2, true));
        QVERIFY(!acceptAmountKey(u'.', QStringLiteral("12"), 2, 2, true));
        // Same trace as in the point locale: 13 characters over 12, so the comma and its decimals
        // are dropped.
        QCOMPARE(conversionText(QStringLiteral("123456789,123"), 12), QStringLiteral("123456789"));
        // Unlike numberOrZero, readSpotPrices takes the grouping: "1.000" reads as 1000, raw
        // 10000000, while "x" and the empty field give 0.
        QCOMPARE(readSpotPrices({QStringLiteral("25,50"), QStringLiteral("x"), QString(), QStringLiteral("1.000")}),
                 spot(255000, 0, 0, 10000000)); // "." groups thousands here
        // Restores initTestCase's locale, which is set only once, so handBack reads points again.
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
    }

    // ---- the spot prices handed back ----

    void handBack_data()
    {
        QTest::addColumn<qint64>("silver"); // the working silver price, ten-thousandths
        QTest::addColumn<bool>("written");
        // The program has 25.5099 (2550 cents, truncated).
        QTest::newRow("same cents") << qint64(255000) << false;
        QTest::newRow("a cent more") << qint64(255100) << true;
        QTest::newRow("below a cent") << qint64(254999) << true;
    }
    void handBack()
    {
        QFETCH(qint64, silver);
        QFETCH(bool, written);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("Coins.ini"));
        Registry registry(file);
        // A date is stored first so the unwritten case can show it left untouched.
        QVERIFY(registry.writeRawDouble(kMetalDateSetting, 40000.5));

        MainData data;
        data.MetalValues = spot(255099, 20000000, 9500000, 10000000);
        data.MetalValuesDate = 40000.5;
        const SpotPrices working = spot(silver, 20000000, 9500000, 10000000);
        // A fixed time lets the stored date be checked exactly through dateTimeValue.
        const QDateTime now(QDate(2024, 3, 1), QTime(9, 30));
        QString error;
        // The return value says whether the prices were written; error must stay empty in both
        // cases.
        QCOMPARE(handBackSpotPrices(data, working, registry, now, &error), written);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // The working prices become the program's whatever happens.
        QCOMPARE(data.MetalValues, working);
        // A second Registry on the same file shows what the hand-back left in it.
        const Registry reread(file);
        QCOMPARE(reread.hasValue(kSilverPriceSetting), written);
        // Nothing written: no silver price setting, and the date stays as it was in both the data
        // and the file.
        if (!written) {
            QCOMPARE(data.MetalValuesDate, 40000.5);
            QCOMPARE(reread.readRawDouble(kMetalDateSetting, 0), 40000.5);
            return;
        }
        QCOMPARE(data.MetalValuesDate, dateTimeValue(now));
        // Written: all four prices go to the file as raw values, the unchanged metals included,
        // along with now's date.
        QCOMPARE(reread.readRawInt64(kSilverPriceSetting, 0), silver);
        QCOMPARE(reread.readRawInt64(kGoldPriceSetting, 0), qint64(20000000));
        QCOMPARE(reread.readRawInt64(kPalladiumPriceSetting, 0), qint64(9500000));
        QCOMPARE(reread.readRawInt64(kPlatinumPriceSetting, 0), qint64(10000000));
        QCOMPARE(reread.readRawDouble(kMetalDateSetting, 0), dateTimeValue(now));
    }
};

// Builds main on QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TestBullionWeights)
#include "test_bullion_weights.moc"
