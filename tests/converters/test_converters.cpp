// The keypad converters' logic: digit slots, eras, the series' years and the sizes of pictures,
// with ICU as an independent reference for the Buddhist era and the scripts' digits.
#include "collection/records.h"
#include "converter_keys.h"
#include "icu_digits.h"
#include "tools/converters.h"
#include "tools/converters_glyphs.h"

#include <QTest>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>

#include <memory>

class TestConverters : public QObject
{
    Q_OBJECT
private slots:
    void splitDigits_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<tCharnums>("expected");
        QTest::newRow("four digits") << 2024 << keys({2, 0, 2, 4});
        QTest::newRow("trailing zero") << 10 << keys({1, 0});
        QTest::newRow("three digits") << 638 << keys({6, 3, 8});
        QTest::newRow("zeros kept inside") << 1000 << keys({1, 0, 0, 0});
        QTest::newRow("zero is empty") << 0 << kEmptyKeys;
        QTest::newRow("negative is empty") << -5 << kEmptyKeys;
        QTest::newRow("five digits is empty") << 10000 << kEmptyKeys;
    }
    void splitDigits()
    {
        QFETCH(int, number);
        QFETCH(tCharnums, expected);
        QCOMPARE(SplitDigits(number), expected);
    }

    void keyPresses_data()
    {
        QTest::addColumn<tCharnums>("start");
        QTest::addColumn<QList<int>>("pressed");
        QTest::addColumn<tCharnums>("expected");
        QTest::addColumn<int>("number");
        QTest::newRow("full drops the first") << keys({2, 0, 2, 4}) << QList<int>{7} << keys({0, 2, 4, 7}) << 247;
        QTest::newRow("from empty") << kEmptyKeys << QList<int>{1, 9, 9, 0} << keys({1, 9, 9, 0}) << 1990;
        QTest::newRow("fifth digit") << kEmptyKeys << QList<int>{1, 9, 9, 0, 5} << keys({9, 9, 0, 5}) << 9905;
        QTest::newRow("leading zeros") << kEmptyKeys << QList<int>{0, 0, 7} << keys({0, 0, 7}) << 7;
        QTest::newRow("gaps squeezed") << tCharnums{-1, 3, -1, 5} << QList<int>{8} << keys({3, 5, 8}) << 358;
    }
    void keyPresses()
    {
        QFETCH(tCharnums, start);
        QFETCH(QList<int>, pressed);
        QFETCH(tCharnums, expected);
        QFETCH(int, number);
        tCharnums KeyList = start;
        for (int digit : pressed)
            pressKey(KeyList, digit);
        QCOMPARE(KeyList, expected);
        QCOMPARE(composedNumber(KeyList), number);
    }

    void eras_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<int>("keypadNumber");
        QTest::addColumn<bool>("native");
        QTest::addColumn<int>("western");
        QTest::newRow("Burmese 1352 is C.S.") << int(KeypadScript::Burmese) << 1352 << true << 1990;
        QTest::newRow("Burmese 1990 is A.D.") << int(KeypadScript::Burmese) << 1990 << false << 1990;
        QTest::newRow("Burmese 0 is C.S.") << int(KeypadScript::Burmese) << 0 << true << 638;
        QTest::newRow("Thai 2567 is B.E.") << int(KeypadScript::Thai) << 2567 << true << 2024;
        QTest::newRow("Thai 2024 is A.D.") << int(KeypadScript::Thai) << 2024 << false << 2024;
        QTest::newRow("Thai 2100 is B.E.") << int(KeypadScript::Thai) << 2100 << true << 1557;
        QTest::newRow("Nepali always V.S.") << int(KeypadScript::Nepali) << 2081 << true << 2024;
        QTest::newRow("Nepali empty") << int(KeypadScript::Nepali) << 0 << true << -57;
    }
    void eras()
    {
        QFETCH(int, script);
        QFETCH(int, keypadNumber);
        QFETCH(bool, native);
        QFETCH(int, western);
        const KeypadConverter &converter = keypadConverter(KeypadScript(script));
        QCOMPARE(countsAsNative(converter, keypadNumber), native);
        const int westernYear = native ? ToWesternYear(converter, keypadNumber) : keypadNumber;
        QCOMPARE(westernYear, western);
        if (native)
            QCOMPARE(FromWesternYear(converter, westernYear), keypadNumber);
    }

    // ICU knows the Buddhist era; the Chula Sakarat and Vikram Samvat stay on our table.
    void thaiMatchesIcu()
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> buddhist(
            icu::Calendar::createInstance(icu::Locale("th_TH@calendar=buddhist"), status));
        icu::GregorianCalendar gregorian(status);
        QVERIFY(U_SUCCESS(status));
        const KeypadConverter &thai = keypadConverter(KeypadScript::Thai);
        for (int year = kFirstSeriesYear; year <= kLastSeriesYear; ++year) {
            gregorian.clear();
            gregorian.set(year, UCAL_JULY, 1);
            buddhist->setTime(gregorian.getTime(status), status);
            const int be = buddhist->get(UCAL_YEAR, status);
            QVERIFY(U_SUCCESS(status));
            QCOMPARE(FromWesternYear(thai, year), be);
            QCOMPARE(ToWesternYear(thai, be), year);

            buddhist->clear();
            buddhist->set(be, UCAL_JULY, 1);
            gregorian.setTime(buddhist->getTime(status), status);
            QCOMPARE(gregorian.get(UCAL_YEAR, status), year);
        }
    }

    void glyphsAreIcuDigits_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<QByteArray>("numberingSystem");
        QTest::newRow("Burmese") << int(KeypadScript::Burmese) << QByteArray("mymr");
        QTest::newRow("Thai") << int(KeypadScript::Thai) << QByteArray("thai");
        QTest::newRow("Bengali") << int(KeypadScript::Bengali) << QByteArray("beng");
        QTest::newRow("Nepali") << int(KeypadScript::Nepali) << QByteArray("deva");
    }
    void glyphsAreIcuDigits()
    {
        QFETCH(int, script);
        QFETCH(QByteArray, numberingSystem);
        const QList<char32_t> digits = icuDigits(numberingSystem.constData());
        QCOMPARE(digits.size(), 10);
        const KeypadConverter &converter = keypadConverter(KeypadScript(script));
        int count = 0;
        const auto points = glyphCodePoints(glyphList(KeypadScript(script)), count);
        QCOMPARE(count, converter.glyphCount);
        for (int digit = 0; digit < 10; ++digit)
            QCOMPARE(uint(points[std::size_t(digit)]), uint(digits[digit]));
        // The Nepali alternates are other forms of the same digits.
        for (int alternate = 10; alternate < count; ++alternate) {
            const int digit = alternate == 10 ? 1 : alternate == 11 ? 5 : 9;
            QCOMPARE(glyphIndex(converter, digit, true), alternate);
            QCOMPARE(uint(points[std::size_t(alternate)]), uint(digits[digit]));
        }
    }

    void collectSeriesYears_data()
    {
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<QList<int>>("years");
        QTest::newRow("first-seen order, out of range dropped")
            << QList<int>{1900, 1400, 1900, 2500, 1401, 2499, 1850} << QList<int>{1900, 1401, 2499, 1850};
        QTest::newRow("only outside the range") << QList<int>{1400, 2500, 0, -5} << QList<int>{};
        QTest::newRow("no entries") << QList<int>{} << QList<int>{};
    }
    void collectSeriesYears()
    {
        QFETCH(QList<int>, entries);
        QFETCH(QList<int>, years);
        std::vector<tPriceInfo> prices(std::size_t(entries.size()));
        QList<tPriceInfo *> CurrPriceList;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            prices[std::size_t(i)].Year = entries[i];
            CurrPriceList.append(&prices[std::size_t(i)]);
        }
        QCOMPARE(CollectSeriesYears(CurrPriceList), years);
    }

    void geometry_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<int>("buttonWidth");
        QTest::addColumn<QSize>("glyph");
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<QList<int>>("columns"); // for a client width of 298
        QTest::newRow("Burmese") << int(KeypadScript::Burmese) << 58 << QSize(46, 62) << 112
                                 << QList<int>{148, 73, 73};
        QTest::newRow("Thai") << int(KeypadScript::Thai) << 58 << QSize(54, 54) << 152 << QList<int>{148, 73, 73};
        QTest::newRow("Bengali") << int(KeypadScript::Bengali) << 58 << QSize(46, 62) << 112 << QList<int>{222, 73};
        QTest::newRow("Nepali") << int(KeypadScript::Nepali) << 70 << QSize(58, 78) << 112
                                << QList<int>{148, 73, 73};
    }
    void geometry()
    {
        QFETCH(int, script);
        QFETCH(int, buttonWidth);
        QFETCH(QSize, glyph);
        QFETCH(int, pictureWidth);
        QFETCH(QList<int>, columns);
        const KeypadConverter &converter = keypadConverter(KeypadScript(script));
        QCOMPARE(keypadGlyphSize(converter, buttonWidth), glyph);
        QCOMPARE(datesPictureWidth(converter, 38), pictureWidth);
        QList<int> widths;
        for (int column = 0; column < converter.columnCount; ++column)
            widths.append(datesColumnWidth(298, converter.columnPercents[std::size_t(column)]));
        QCOMPARE(widths, columns);
    }

    void datesCells_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("cells"); // for 2024
        QTest::newRow("Burmese") << int(KeypadScript::Burmese) << QStringList{"Burmese", "C.S.", "A.D."}
                                 << QStringList{"", "1386", "2024"};
        QTest::newRow("Thai") << int(KeypadScript::Thai) << QStringList{"Thai", "B.E.", "A.D."}
                              << QStringList{"", "2567", "2024"};
        QTest::newRow("Bengali") << int(KeypadScript::Bengali) << QStringList{"Bengali", "Western"}
                                 << QStringList{"", "2024"};
        QTest::newRow("Nepali") << int(KeypadScript::Nepali) << QStringList{"Nepal", "V.S.", "A.D."}
                                << QStringList{"", "2081", "2024"};
    }
    void datesCells()
    {
        QFETCH(int, script);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, cells);
        const KeypadConverter &converter = keypadConverter(KeypadScript(script));
        QStringList shownTitles;
        QStringList shownCells;
        for (int column = 0; column < converter.columnCount; ++column) {
            shownTitles.append(datesTitle(converter, column));
            shownCells.append(datesCellText(converter, column, 2024));
        }
        QCOMPARE(shownTitles, titles);
        QCOMPARE(shownCells, cells);
    }

    void readYearText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
        QTest::newRow("program's offset") << QStringLiteral("-543") << -543;
        QTest::newRow("not a number") << QStringLiteral("12a") << 0;
        QTest::newRow("pasted letters") << QStringLiteral("-543x") << 0;
    }
    void readYearText()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(::readYearText(text), number);
    }
};

QTEST_GUILESS_MAIN(TestConverters)
#include "test_converters.moc"
