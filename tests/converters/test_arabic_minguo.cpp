// The Minguo and the Arabic and Persian converters' logic, with ICU as an independent reference
// for the calendars and the numerals.
#include "converter_glyphs.h"
#include "icu_digits.h"
#include "tools/arabic_converter.h"
#include "tools/converters.h"
#include "tools/converters_glyphs.h"
#include "tools/minguo_converter.h"
#include "tools/ui/converter_glyph_pictures.h"

#include <QTest>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/numfmt.h>

#include <memory>

namespace {

QString glyphText(const LetterGlyphList &list, const QList<int> &glyphs)
{
    QString text;
    for (int glyph : glyphs)
        text += QString::fromUcs4(list.glyphs[std::size_t(glyph)].text);
    return text;
}

QString icuText(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The A.D. years (on ICU's default calendar, Julian before 15 October 1582) that the Hijri year
// of `calendar`'s year `h` touches.
std::pair<int, int> westernSpan(icu::Calendar &calendar, icu::GregorianCalendar &gregorian, int h)
{
    UErrorCode status = U_ZERO_ERROR;
    calendar.clear();
    calendar.set(h, 0, 1);
    gregorian.setTime(calendar.getTime(status), status);
    const int first = gregorian.get(UCAL_YEAR, status);
    calendar.clear();
    calendar.set(h + 1, 0, 1);
    gregorian.setTime(calendar.getTime(status) - 86400000.0, status);
    const int last = gregorian.get(UCAL_YEAR, status);
    return {first, last};
}

int icuYear(icu::Calendar &calendar, icu::GregorianCalendar &gregorian, int western, int month, int day)
{
    UErrorCode status = U_ZERO_ERROR;
    gregorian.clear();
    gregorian.set(western, month, day);
    calendar.setTime(gregorian.getTime(status), status);
    return calendar.get(UCAL_YEAR, status);
}

} // namespace

Q_DECLARE_METATYPE(ArabicGlyphPlace)

namespace QTest {
template<>
char *toString(const ArabicGlyphPlace &place)
{
    return qstrdup(QByteArray::number(place.glyph) + " at " + QByteArray::number(place.x));
}
} // namespace QTest

class TestArabicMinguo : public QObject
{
    Q_OBJECT
private slots:
    void minguoNumerals_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QList<int>>("glyphs");
        QTest::newRow("23") << 23 << QList<int>{3, 0, 2};
        QTest::newRow("15") << 15 << QList<int>{5, 0};
        QTest::newRow("10") << 10 << QList<int>{0};
        QTest::newRow("20") << 20 << QList<int>{0, 2};
        QTest::newRow("11") << 11 << QList<int>{1, 0};
        QTest::newRow("1") << 1 << QList<int>{1};
        QTest::newRow("99") << 99 << QList<int>{9, 0, 9};
        QTest::newRow("outside the list") << 100 << QList<int>{};
    }
    void minguoNumerals()
    {
        QFETCH(int, year);
        QFETCH(QList<int>, glyphs);
        QCOMPARE(minguoNumeralGlyphs(year), glyphs);
    }

    void minguoItems_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("state");
        QTest::newRow("first") << 1 << "1 (1912)" << QByteArray("China");
        QTest::newRow("last on the mainland") << 37 << "37 (1948)" << QByteArray("China");
        QTest::newRow("first on Taiwan") << 38 << "38 (1949)" << QByteArray("Taiwan");
        QTest::newRow("last") << 99 << "99 (2010)" << QByteArray("Taiwan");
    }
    void minguoItems()
    {
        QFETCH(int, year);
        QFETCH(QString, text);
        QFETCH(QByteArray, state);
        QCOMPARE(minguoItemText(year), text);
        QCOMPARE(QByteArray(minguoStateKey(year)), state);
    }

    void minguoPanels_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("width");
        QTest::newRow("one glyph") << 10 << 84;
        QTest::newRow("two glyphs") << 20 << 164;
        QTest::newRow("three glyphs") << 99 << 244;
    }
    void minguoPanels()
    {
        QFETCH(int, year);
        QFETCH(int, width);
        QCOMPARE(minguoSlotWidth(100), 80);
        const MinguoPanels panels = minguoPanelGeometry(year, 100, 30);
        QCOMPARE(panels.yearPanelWidth, width);
        QCOMPARE(panels.headingPanelLeft, 30 + width + 6);
    }

    // ICU's Republic of China calendar counts the same years; its traditional Chinese numerals
    // are our glyphs read from the right.
    void minguoMatchesIcu()
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> roc(icu::Calendar::createInstance(icu::Locale("zh_TW@calendar=roc"), status));
        icu::GregorianCalendar gregorian(status);
        std::unique_ptr<icu::NumberFormat> hant(
            icu::NumberFormat::createInstance(icu::Locale("zh_TW@numbers=hant"), status));
        QVERIFY(U_SUCCESS(status));
        for (int m = kMinguoFirstYear; m <= kMinguoLastYear; ++m) {
            gregorian.clear();
            gregorian.set(minguoWesternYear(m), UCAL_JULY, 1);
            roc->setTime(gregorian.getTime(status), status);
            QCOMPARE(roc->get(UCAL_YEAR, status), m);
            QCOMPARE(roc->get(UCAL_ERA, status), 1); // Minguo, not before it
            QVERIFY(U_SUCCESS(status));

            icu::UnicodeString numeral;
            hant->format(m, numeral);
            QList<int> glyphs = minguoNumeralGlyphs(m);
            std::reverse(glyphs.begin(), glyphs.end());
            QCOMPARE(glyphText(kMinguoGlyphList, glyphs), icuText(numeral));
        }
    }

    // The heading reads 中華民國 from the right, the year sign 年.
    void minguoHeading()
    {
        QList<int> heading;
        for (int k = kMinguoHeadingCount - 1; k >= 0; --k)
            heading.append(kMinguoFirstHeading + k);
        QCOMPARE(glyphText(kMinguoGlyphList, heading), QStringLiteral(u"中華民國"));
        QCOMPARE(glyphText(kMinguoGlyphList, {kMinguoYearSign}), QStringLiteral(u"年"));
        QCOMPARE(kMinguoGlyphList.glyphs.size(), std::size_t(15));
    }

    // The two image lists as compiled in: every glyph drawn inside its cell, no two alike.
    void glyphListsDrawn_data()
    {
        QTest::addColumn<int>("list");
        QTest::newRow("Arabic") << 0;
        QTest::newRow("Minguo") << 1;
    }
    void glyphListsDrawn()
    {
        QFETCH(int, list);
        const LetterGlyphList &glyphs = list == 0 ? kArabicGlyphList : kMinguoGlyphList;
        QList<QImage> seen;
        for (int index = 0; index < int(glyphs.glyphs.size()); ++index) {
            const QImage glyph = letterGlyph(glyphs, index);
            QCOMPARE(glyph.size(), QSize(glyphs.glyphWidth, glyphs.glyphHeight));
            QRect ink;
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x)
                    if (qGray(glyph.pixel(x, y)) < 128)
                        ink |= QRect(x, y, 1, 1);
            QVERIFY2(ink.width() * ink.height() > 100, qPrintable(QStringLiteral("glyph %1 is blank").arg(index)));
            QVERIFY2(QRect(1, 1, glyph.width() - 2, glyph.height() - 2).contains(ink),
                     qPrintable(QStringLiteral("glyph %1 is cut").arg(index)));
            for (qsizetype other = 0; other < seen.size(); ++other)
                QVERIFY2(seen[other] != glyph, qPrintable(QStringLiteral("glyphs %1 and %2 are alike").arg(other).arg(index)));
            seen.append(glyph);
        }
        QVERIFY(letterGlyph(glyphs, int(glyphs.glyphs.size())).isNull());
    }

    void arabicEras_data()
    {
        QTest::addColumn<int>("era");
        QTest::addColumn<int>("western");
        QTest::addColumn<int>("year");
        QTest::newRow("2024 A.H.") << int(ArabEra::AH) << 2024 << 1446;
        QTest::newRow("2024 S.H.") << int(ArabEra::SH) << 2024 << 1403;
        QTest::newRow("2024 M.S.") << int(ArabEra::MS) << 2024 << 2583;
        QTest::newRow("1500 A.H.") << int(ArabEra::AH) << 1500 << 906;
        QTest::newRow("no year A.H.") << int(ArabEra::AH) << 0 << -640;
        QTest::newRow("no year S.H.") << int(ArabEra::SH) << 0 << -621;
        QTest::newRow("no year M.S.") << int(ArabEra::MS) << 0 << 559;
    }
    void arabicEras()
    {
        QFETCH(int, era);
        QFETCH(int, western);
        QFETCH(int, year);
        QCOMPARE(FromWesternYear(ArabEra(era), western), year);
        if (western > 0)
            QCOMPARE(ToWesternYear(ArabEra(era), year), western);
    }

    void arabicEraToWestern_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("western");
        QTest::newRow("1446") << 1446 << 2024;
        QTest::newRow("first") << 1 << 622;
        QTest::newRow("none") << 0 << 621;
        QTest::newRow("906") << 906 << 1500;
    }
    void arabicEraToWestern()
    {
        QFETCH(int, year);
        QFETCH(int, western);
        QCOMPARE(ToWesternYear(ArabEra::AH, year), western);
    }

    void arabicKeypadNumbers_data()
    {
        QTest::addColumn<int>("era");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("eraYear");
        QTest::newRow("A.H. 1446") << int(ArabEra::AH) << 1446 << true;
        QTest::newRow("A.H. 1500") << int(ArabEra::AH) << 1500 << false;
        QTest::newRow("S.H. 1499") << int(ArabEra::SH) << 1499 << true;
        QTest::newRow("S.H. 2024") << int(ArabEra::SH) << 2024 << false;
        QTest::newRow("M.S. 2583") << int(ArabEra::MS) << 2583 << true;
        QTest::newRow("M.S. 2100") << int(ArabEra::MS) << 2100 << true;
        QTest::newRow("M.S. 2024") << int(ArabEra::MS) << 2024 << false;
    }
    void arabicKeypadNumbers()
    {
        QFETCH(int, era);
        QFETCH(int, number);
        QFETCH(bool, eraYear);
        QCOMPARE(countsAsEraYear(ArabEra(era), number), eraYear);
    }

    void arabicGlyphs_data()
    {
        QTest::addColumn<bool>("persian");
        QTest::addColumn<QList<int>>("glyphs"); // of the digits 0 to 9
        QTest::newRow("Arab") << false << QList<int>{0, 1, 2, 3, 4, 12, 6, 7, 8, 9};
        QTest::newRow("Persian") << true << QList<int>{0, 1, 2, 3, 10, 5, 11, 7, 8, 9};
    }
    void arabicGlyphs()
    {
        QFETCH(bool, persian);
        QFETCH(QList<int>, glyphs);
        QList<int> mapped;
        for (int digit = 0; digit < 10; ++digit)
            mapped.append(arabicGlyphIndex(persian, digit));
        QCOMPARE(mapped, glyphs);
        const KeypadConverter &arabic = keypadConverter(KeypadScript::Arabic);
        for (int digit = 0; digit < 10; ++digit)
            QCOMPARE(glyphIndex(arabic, digit, persian), glyphs[digit]);
        QCOMPARE(int(kArabicGlyphList.glyphs.size()), arabic.glyphCount);
    }

    // The dates grid: each era's own year, written right-aligned in four places.
    void arabicDatesRow()
    {
        QStringList titles;
        QList<int> years;
        for (int column = 0; column < kArabicDatesColumns; ++column) {
            titles.append(arabicDatesTitle(column));
            years.append(arabicDatesYear(column, 2024));
        }
        QCOMPARE(titles, (QStringList{"A.H.", "S.H.", "M.S.", "A.D."}));
        QCOMPARE(years, (QList<int>{1446, 1403, 2583, 2024}));
        const KeypadConverter &arabic = keypadConverter(KeypadScript::Arabic);
        QCOMPARE(datesCellText(arabic, 3, 2024), QStringLiteral("2024"));
        QCOMPARE(datesCellText(arabic, 1, 2024), QString());
    }

    void arabicCellGlyphs_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("persian");
        QTest::addColumn<QList<ArabicGlyphPlace>>("places");
        QTest::newRow("906, first place blank")
            << 906 << false << QList<ArabicGlyphPlace>{{9, 225}, {0, 350}, {6, 475}};
        QTest::newRow("1446 Persian")
            << 1446 << true << QList<ArabicGlyphPlace>{{1, 100}, {10, 225}, {10, 350}, {11, 475}};
        QTest::newRow("2583 Arab") << 2583 << false
                                   << QList<ArabicGlyphPlace>{{2, 100}, {12, 225}, {8, 350}, {3, 475}};
        QTest::newRow("five places: none") << 10000 << false << QList<ArabicGlyphPlace>{};
    }
    void arabicCellGlyphs()
    {
        QFETCH(int, number);
        QFETCH(bool, persian);
        QFETCH(QList<ArabicGlyphPlace>, places);
        QCOMPARE(::arabicCellGlyphs(number, persian), places);
    }

    // ICU's civil Islamic calendar: the converter's mean-year ratio lands on a Hijri year the A.D.
    // year overlaps, and back, but for three Hijri years that fall wholly within one A.D. year,
    // for which the ratio gives the year before.
    void arabicMatchesIcuIslamicCivil()
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> hijri(
            icu::Calendar::createInstance(icu::Locale("ar@calendar=islamic-civil"), status));
        icu::GregorianCalendar gregorian(status);
        QVERIFY(U_SUCCESS(status));
        for (int western = kFirstSeriesYear; western <= kLastSeriesYear; ++western) {
            const int first = icuYear(*hijri, gregorian, western, UCAL_JANUARY, 1);
            const int last = icuYear(*hijri, gregorian, western, UCAL_DECEMBER, 31);
            const int h = FromWesternYear(ArabEra::AH, western);
            QVERIFY2(h >= first && h <= last,
                     qPrintable(QStringLiteral("%1 A.D. gives A.H. %2, not %3 to %4").arg(western).arg(h).arg(first).arg(last)));
        }
        QList<int> outside;
        for (int h = FromWesternYear(ArabEra::AH, kFirstSeriesYear); h <= FromWesternYear(ArabEra::AH, kLastSeriesYear);
             ++h) {
            const auto [first, last] = westernSpan(*hijri, gregorian, h);
            const int western = ToWesternYear(ArabEra::AH, h);
            if (western < first || western > last) {
                outside.append(h);
                QCOMPARE(first, last);
                QCOMPARE(western, first - 1);
            }
        }
        QVERIFY(U_SUCCESS(status));
        QCOMPARE(FromWesternYear(ArabEra::AH, kFirstSeriesYear), 804);
        QCOMPARE(FromWesternYear(ArabEra::AH, kLastSeriesYear), 1936);
        QCOMPARE(outside, (QList<int>{993, 1060, 1161}));
    }

    // ICU's Persian calendar: S.H. is its year in the middle of the A.D. year, M.S. 1180 more.
    void arabicMatchesIcuPersian()
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> persian(
            icu::Calendar::createInstance(icu::Locale("fa_IR@calendar=persian"), status));
        icu::GregorianCalendar gregorian(status);
        QVERIFY(U_SUCCESS(status));
        for (int western = kFirstSeriesYear; western <= kLastSeriesYear; ++western) {
            const int sh = icuYear(*persian, gregorian, western, UCAL_JULY, 1);
            QCOMPARE(FromWesternYear(ArabEra::SH, western), sh);
            QCOMPARE(FromWesternYear(ArabEra::MS, western), sh + 1180);
            QCOMPARE(ToWesternYear(ArabEra::SH, sh), western);
            QCOMPARE(ToWesternYear(ArabEra::MS, sh + 1180), western);
        }
        QVERIFY(U_SUCCESS(status));
    }

    // Each script's glyph of each digit is ICU's digit of that numbering system as the font
    // draws it: the Persian and Arabic digits share their shapes but for 4, 5 and 6.
    void arabicGlyphsAreIcuDigits_data()
    {
        QTest::addColumn<bool>("persian");
        QTest::addColumn<QByteArray>("numberingSystem");
        QTest::newRow("Arab") << false << QByteArray("arab");
        QTest::newRow("Persian") << true << QByteArray("arabext");
    }
    void arabicGlyphsAreIcuDigits()
    {
        QFETCH(bool, persian);
        QFETCH(QByteArray, numberingSystem);
        const QList<char32_t> digits = icuDigits(numberingSystem.constData());
        QCOMPARE(digits.size(), 10);

        QImage ours;
        QString error;
        QVERIFY2(drawLetterStrip(kArabicGlyphList, ours, &error), qPrintable(error));
        for (int digit = 0; digit < 10; ++digit) {
            const int glyph = arabicGlyphIndex(persian, digit);
            const char32_t icuDigit[] = {digits[digit], 0};
            std::vector<LetterGlyph> icuGlyphs(kArabicGlyphList.glyphs.begin(), kArabicGlyphList.glyphs.end());
            icuGlyphs[std::size_t(glyph)] = {icuDigit, 0};
            const LetterGlyphList icuList{kArabicGlyphList.resource, kArabicGlyphList.family, kArabicGlyphList.package,
                                          kArabicGlyphList.glyphWidth, kArabicGlyphList.glyphHeight, icuGlyphs};
            QImage theirs;
            QVERIFY2(drawLetterStrip(icuList, theirs, &error), qPrintable(error));
            const QRect cell(glyph * kArabicGlyphList.glyphWidth, 0, kArabicGlyphList.glyphWidth,
                             kArabicGlyphList.glyphHeight);
            QVERIFY2(ours.copy(cell) == theirs.copy(cell), qPrintable(QStringLiteral("digit %1").arg(digit)));
        }
    }
};

QTEST_MAIN(TestArabicMinguo)
#include "test_arabic_minguo.moc"
