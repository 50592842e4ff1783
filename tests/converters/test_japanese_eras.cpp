// The Japanese era converter's logic: the inscriptions of era years, the numerals, the period
// changes and the era a western year falls in, with ICU's Japanese calendar and its Japanese
// numbering as independent references.
#include "tools/converters_glyphs.h"
#include "tools/japanese_eras.h"

#include <QTest>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/normalizer2.h>
#include <unicode/numfmt.h>

#include <memory>

Q_DECLARE_METATYPE(EraSequence)
Q_DECLARE_METATYPE(EraNumerals)

namespace {

constexpr int kShowa = 2;
constexpr int kHeisei = 1;
constexpr int kReiwa = 0;
constexpr int kMeiji = 4;
constexpr int kOldest = kEraCount - 1;
constexpr int N = kNoGlyph;

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// "Shōwa" as our tables write it: the accents dropped.
QString withoutAccents(const icu::UnicodeString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    const QString decomposed = fromIcu(nfd->normalize(text, status));
    QString plain;
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain;
}

// The characters a row of glyph indexes stands for.
QString glyphText(const QList<int> &glyphs)
{
    QString text;
    for (int glyph : glyphs) {
        const char32_t point = kJapaneseGlyphs[glyph].text[0];
        text.append(QString::fromUcs4(&point, 1));
    }
    return text;
}

} // namespace

class TestJapaneseEras : public QObject
{
    Q_OBJECT
private slots:
    void tables()
    {
        QCOMPARE(int(std::size(kJapaneseGlyphs)), kEraGlyphCount);
        QCOMPARE(eraLength(kReiwa, 2024), 6);
        QCOMPARE(eraLength(kReiwa, 2019), 1);
        QCOMPARE(eraLength(kReiwa, 2010), 1); // a clock set back still lists the first year
        // The last year of each earlier period's list: the year its successor began in, and
        // 1867 for the reign before Meiji.
        const int lastYears[] = {2019, 1989, 1926, 1912, 1867, 1846, 1817};
        for (int p = 1; p < kEraCount; ++p)
            QCOMPARE(westernYear(p, eraLength(p, 2024)), lastYears[p - 1]);
        QCOMPARE(eraCaption(kShowa), QStringLiteral("Showa: 1926-1989"));
        QCOMPARE(eraCaption(kHeisei), QStringLiteral("Heisei: 1989-2019"));
        QCOMPARE(eraCaption(kReiwa), QStringLiteral("Reiwa: 2019-"));
        QCOMPARE(eraCaption(kMeiji), QStringLiteral("Meiji: 1867-1912"));
        QCOMPARE(eraCaption(kOldest), QStringLiteral("Kokaku: 1780\u20131817"));
        for (const char *name : EmperorNames)
            QVERIFY(qstrlen(name) >= 7 && qstrlen(name) <= 9);
    }

    void numerals_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<EraNumerals>("numerals");
        QTest::newRow("1: first-year sign") << 1 << EraNumerals{11, N, N};
        QTest::newRow("7") << 7 << EraNumerals{7, N, N};
        QTest::newRow("10") << 10 << EraNumerals{0, N, N};
        QTest::newRow("15") << 15 << EraNumerals{0, 5, N};
        QTest::newRow("30") << 30 << EraNumerals{3, 0, N};
        QTest::newRow("64") << 64 << EraNumerals{6, 0, 4};
        QTest::newRow("65") << 65 << EraNumerals{6, 0, 5};
        QTest::newRow("99") << 99 << EraNumerals{9, 0, 9};
        QTest::newRow("100") << 100 << EraNumerals{N, N, N};
        QTest::newRow("0") << 0 << EraNumerals{N, N, N};
    }
    void numerals()
    {
        QFETCH(int, k);
        QFETCH(EraNumerals, numerals);
        QCOMPARE(EraNumeralGlyphs(k), numerals);
    }

    void inscriptions_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("k");
        QTest::addColumn<EraSequence>("sequence");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("Showa 23 (1948)") << kShowa << 23 << EraSequence{16, 17, 2, 0, 3, 10} << false;
        QTest::newRow("Showa 22 (1947)") << kShowa << 22 << EraSequence{10, 2, 0, 2, 17, 16} << true;
        QTest::newRow("Showa 64") << kShowa << 64 << EraSequence{16, 17, 6, 0, 4, 10} << false;
        QTest::newRow("Heisei 1") << kHeisei << 1 << EraSequence{14, 15, 11, 10, N, N} << false;
        QTest::newRow("Heisei 10") << kHeisei << 10 << EraSequence{14, 15, 0, 10, N, N} << false;
        QTest::newRow("Meiji 1") << kMeiji << 1 << EraSequence{N, N, 10, 11, 21, 20} << true;
        QTest::newRow("Reiwa 6") << kReiwa << 6 << EraSequence{12, 13, 6, 10, N, N} << false;
        QTest::newRow("Kokaku 38") << kOldest << 38 << EraSequence{10, 8, 0, 3, 27, 26} << true;
        QTest::newRow("Reiwa 100: no numerals") << kReiwa << 100 << EraSequence{N, N, N, N, N, N} << false;
    }
    void inscriptions()
    {
        QFETCH(int, p);
        QFETCH(int, k);
        QFETCH(EraSequence, sequence);
        QFETCH(bool, rightToLeft);
        QCOMPARE(EraYearGlyphs(p, k), sequence);
        QCOMPARE(readsRightToLeft(westernYear(p, k)), rightToLeft);
    }

    void noPeriodNoInscription()
    {
        QCOMPARE(EraYearGlyphs(-1, 5), (EraSequence{N, N, N, N, N, N}));
    }

    // An inscription's glyphs go into the slots from the left, whatever entries are empty.
    void packing_data()
    {
        QTest::addColumn<EraSequence>("sequence");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("full") << EraSequence{16, 17, 2, 0, 3, 10} << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("reversed, empty first") << EraSequence{N, N, 10, 11, 21, 20} << QList<int>{-1, -1, 0, 1, 2, 3};
        QTest::newRow("empty last") << EraSequence{14, 15, 11, 10, N, N} << QList<int>{0, 1, 2, 3, -1, -1};
        QTest::newRow("none") << EraSequence{N, N, N, N, N, N} << QList<int>{-1, -1, -1, -1, -1, -1};
    }
    void packing()
    {
        QFETCH(EraSequence, sequence);
        QFETCH(QList<int>, positions);
        const auto packed = packedSlots(sequence);
        QCOMPARE(QList<int>(packed.begin(), packed.end()), positions);
    }

    void listItems_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("glyphs");
        QTest::newRow("Showa 22") << kShowa << 22 << "22 (1947)" << QList<int>{2, 0, 2};
        QTest::newRow("Showa 21") << kShowa << 21 << "21 (1946)" << QList<int>{1, 0, 2};
        QTest::newRow("Showa 15") << kShowa << 15 << "15 (1940)" << QList<int>{5, 0};
        QTest::newRow("Showa 30") << kShowa << 30 << "30 (1955)" << QList<int>{3, 0};
        QTest::newRow("Heisei 15") << kHeisei << 15 << "15 (2003)" << QList<int>{0, 5};
        QTest::newRow("Meiji 1") << kMeiji << 1 << "1 (1868)" << QList<int>{11};
    }
    void listItems()
    {
        QFETCH(int, p);
        QFETCH(int, k);
        QFETCH(QString, text);
        QFETCH(QList<int>, glyphs);
        QCOMPARE(listItemText(p, k), text);
        QCOMPARE(listItemGlyphs(p, k), glyphs);
    }

    // Back and Next round the periods; the list keeps its position where the new period is
    // long enough (lists as of 2024).
    void periodChanges_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("newP");
        QTest::addColumn<int>("newK");
        QTest::newRow("Heisei 15 back") << kHeisei << 15 << int(PeriodMove::Back) << kShowa << 15;
        QTest::newRow("Showa 40 back") << kShowa << 40 << int(PeriodMove::Back) << kShowa + 1 << 1;
        QTest::newRow("Showa 40 next") << kShowa << 40 << int(PeriodMove::Next) << kHeisei << 1;
        QTest::newRow("Heisei 3 next") << kHeisei << 3 << int(PeriodMove::Next) << kReiwa << 3;
        QTest::newRow("Heisei 31 next") << kHeisei << 31 << int(PeriodMove::Next) << kReiwa << 1;
        QTest::newRow("Reiwa next wraps") << kReiwa << 2 << int(PeriodMove::Next) << kOldest << 2;
        QTest::newRow("oldest back wraps") << kOldest << 38 << int(PeriodMove::Back) << kReiwa << 1;
        QTest::newRow("opening stays") << kShowa << 64 << int(PeriodMove::Stay) << kShowa << 64;
    }
    void periodChanges()
    {
        QFETCH(int, p);
        QFETCH(int, k);
        QFETCH(int, move);
        QFETCH(int, newP);
        QFETCH(int, newK);
        const int moved = movedPeriod(p, PeriodMove(move));
        QCOMPARE(moved, newP);
        QCOMPARE(keptPosition(k - 1, eraLength(moved, 2024)) + 1, newK);
    }

    void gridMapping_data()
    {
        QTest::addColumn<int>("western");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("k");
        QTest::newRow("1989") << 1989 << kHeisei << 1;
        QTest::newRow("1988") << 1988 << kShowa << 63;
        QTest::newRow("1926") << 1926 << kShowa << 1;
        QTest::newRow("1912") << 1912 << 3 << 1;
        QTest::newRow("1868") << 1868 << kMeiji << 1;
        QTest::newRow("1867") << 1867 << 5 << 22;
        QTest::newRow("1780") << 1780 << kOldest << 1;
        QTest::newRow("2018") << 2018 << kHeisei << 30;
        QTest::newRow("2019") << 2019 << kReiwa << 1;
        QTest::newRow("2024") << 2024 << kReiwa << 6;
        QTest::newRow("2118") << 2118 << kReiwa << 100;
        QTest::newRow("1779") << 1779 << -1 << 0;
    }
    void gridMapping()
    {
        QFETCH(int, western);
        QFETCH(int, p);
        QFETCH(int, k);
        const EraYear era = eraOfYear(western);
        QCOMPARE(era.period, p);
        QCOMPARE(era.year, k);
        if (p >= 0)
            QCOMPARE(westernYear(p, k), western);
    }

    void emptyGridCells()
    {
        for (int western : {1401, 1779, 2118, 2499}) {
            const EraYear era = eraOfYear(western);
            QCOMPARE(EraYearGlyphs(era.period, era.year), (EraSequence{N, N, N, N, N, N}));
        }
        QVERIFY(EraYearGlyphs(eraOfYear(2117).period, eraOfYear(2117).year)[2] != N);
    }

    // The era in force on the last day of each year, from ICU's Japanese calendar, is the era
    // the dates grid gives the year; from 2019 this is Reiwa.
    void gridMatchesIcu()
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale japanese("en@calendar=japanese");
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(japanese, status));
        icu::GregorianCalendar gregorian(status);
        icu::DateFormatSymbols symbols(japanese, "japanese", status);
        QVERIFY(U_SUCCESS(status));
        int32_t eraCount = 0;
        const icu::UnicodeString *eraNames = symbols.getEraNames(eraCount);
        for (int year = 1868; year <= 2499; ++year) {
            gregorian.clear();
            gregorian.set(year, UCAL_DECEMBER, 31);
            calendar->setTime(gregorian.getTime(status), status);
            const int era = calendar->get(UCAL_ERA, status);
            const int eraYear = calendar->get(UCAL_YEAR, status);
            QVERIFY(U_SUCCESS(status));
            QVERIFY(era >= 0 && era < eraCount);
            const EraYear ours = eraOfYear(year);
            QVERIFY(ours.period >= 0);
            QCOMPARE(QString::fromLatin1(EraNames[std::size_t(ours.period)]), withoutAccents(eraNames[era]));
            QCOMPARE(ours.year, eraYear);
        }
    }

    // ICU's Japanese numbering writes 2 to 99 as the numeral glyphs read in their direction; the
    // first year has its own sign where ICU writes one.
    void numeralsMatchIcu()
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(
            icu::NumberFormat::createInstance(icu::Locale("ja@numbers=jpan"), status));
        QVERIFY(U_SUCCESS(status));
        for (int k = 1; k <= 99; ++k) {
            icu::UnicodeString written;
            format->format(int32_t(k), written);
            const EraNumerals numerals = EraNumeralGlyphs(k);
            QList<int> glyphs;
            for (int numeral : numerals) {
                if (numeral != N)
                    glyphs.append(numeral);
            }
            if (k == 1) {
                QCOMPARE(fromIcu(written), QStringLiteral("一"));
                QCOMPARE(glyphText(glyphs), QStringLiteral("元"));
                continue;
            }
            QCOMPARE(glyphText(glyphs), fromIcu(written));
            // Read from right to left, a list item draws the same numerals mirrored.
            QList<int> mirrored = glyphs;
            std::reverse(mirrored.begin(), mirrored.end());
            if (westernYear(kShowa, k) < kFirstLeftToRightYear)
                QCOMPARE(listItemGlyphs(kShowa, k), mirrored);
        }
    }
};

QTEST_MAIN(TestJapaneseEras)
#include "test_japanese_eras.moc"
