// The Hebrew and Roman converters' logic: letters of Jewish years, the picture's layout, the
// letter keyboard's groups, the edits' conversions, the Roman writer and reader with their
// messages and key filters; ICU is the independent reference for the Hebrew calendar's years,
// the Hebrew numerals and the Roman numerals.
#include "tools/hebrew_converter.h"
#include "tools/roman_converter.h"

#include <QTest>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/numfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(HebrewGlyphPlace)

namespace {

// The letters by their Tags, named as the window names them.
enum Letter {
    aleph, bet, gimel, dalet, hay, vav, zayin, khet, tet,
    yud, kaf, lamed, mem, nun, samech, ayin, pay, tzade,
    kuf, resh, shin, tav,
};

const QChar kLetterCodes[kHebrewLetterCount] = {
    QChar(0x05D0), QChar(0x05D1), QChar(0x05D2), QChar(0x05D3), QChar(0x05D4), QChar(0x05D5),
    QChar(0x05D6), QChar(0x05D7), QChar(0x05D8), QChar(0x05D9), QChar(0x05DB), QChar(0x05DC),
    QChar(0x05DE), QChar(0x05E0), QChar(0x05E1), QChar(0x05E2), QChar(0x05E4), QChar(0x05E6),
    QChar(0x05E7), QChar(0x05E8), QChar(0x05E9), QChar(0x05EA),
};

// The English texts, as the program shows them without a language file.
QString english(const QString &, const QString &, const QString &text)
{
    return text;
}

// ICU's Hebrew numeral of r with the geresh and gershayim dropped and the final forms folded,
// as sorted letters.
QString icuHebrewLetters(icu::NumberFormat &format, int r)
{
    icu::UnicodeString formatted;
    format.format(r, formatted);
    QString letters;
    for (int32_t i = 0; i < formatted.length(); ++i) {
        const char16_t c = formatted.charAt(i);
        switch (c) {
        case 0x05F3: case 0x05F4: case '\'': case '"':
            break;
        case 0x05DA: letters += QChar(0x05DB); break; // final kaf
        case 0x05DD: letters += QChar(0x05DE); break; // final mem
        case 0x05DF: letters += QChar(0x05E0); break; // final nun
        case 0x05E3: letters += QChar(0x05E4); break; // final pay
        case 0x05E5: letters += QChar(0x05E6); break; // final tzade
        default: letters += QChar(c);
        }
    }
    std::sort(letters.begin(), letters.end());
    return letters;
}

QString sortedLetters(const QList<int> &tags)
{
    QString letters;
    for (int tag : tags)
        letters += kLetterCodes[tag];
    std::sort(letters.begin(), letters.end());
    return letters;
}

HebrewButtons buttons(std::initializer_list<int> tags)
{
    HebrewButtons down;
    for (int tag : tags)
        down.set(std::size_t(tag));
    return down;
}

} // namespace

class TestHebrewRoman : public QObject
{
    Q_OBJECT

private slots:
    void hebrewLetters_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QList<int>>("letters");
        QTest::addColumn<QString>("names");
        QTest::newRow("5784") << 5784 << QList<int>{tav, shin, pay, dalet} << "tav-shin-pay-dalet";
        QTest::newRow("15 is tet-vav") << 5715 << QList<int>{tav, shin, tet, vav} << "tav-shin-tet-vav";
        QTest::newRow("16 is tet-zayin") << 5716 << QList<int>{tav, shin, tet, zayin} << "tav-shin-tet-zayin";
        QTest::newRow("615") << 5615 << QList<int>{tav, resh, tet, vav} << "tav-resh-tet-vav";
        QTest::newRow("bare 15") << 5015 << QList<int>{tet, vav} << "tet-vav";
        QTest::newRow("17 keeps yud") << 5017 << QList<int>{yud, zayin} << "yud-zayin";
        QTest::newRow("800 is 400+300+100") << 5800 << QList<int>{tav, shin, kuf} << "tav-shin-kuf";
        QTest::newRow("900 is 400+300+200") << 5900 << QList<int>{tav, shin, resh} << "tav-shin-resh";
        QTest::newRow("999") << 5999 << QList<int>{tav, shin, resh, tzade, tet} << "tav-shin-resh-tzade-tet";
        QTest::newRow("one letter") << 5001 << QList<int>{aleph} << "aleph";
        QTest::newRow("first year has none") << 5000 << QList<int>{} << "";
        QTest::newRow("4999 outside") << 4999 << QList<int>{} << "";
        QTest::newRow("6000 outside") << 6000 << QList<int>{} << "";
    }
    void hebrewLetters()
    {
        QFETCH(int, year);
        QFETCH(QList<int>, letters);
        QFETCH(QString, names);
        QCOMPARE(hebrewYearLetters(year), letters);
        QCOMPARE(hebrewYearNames(year), names);
    }

    // Read from the right: the thousands, the letters largest first, the mark, the last letter.
    void pictureLayout_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<HebrewGlyphPlace>>("places");
        QTest::newRow("5784") << 5784 << 677
                              << QList<HebrewGlyphPlace>{{dalet, 0}, {22, 125}, {pay, 177}, {shin, 302},
                                                         {tav, 427}, {23, 552}};
        QTest::newRow("5001") << 5001 << 302 << QList<HebrewGlyphPlace>{{aleph, 0}, {22, 125}, {23, 177}};
        QTest::newRow("5000") << 5000 << 0 << QList<HebrewGlyphPlace>{};
    }
    void pictureLayout()
    {
        QFETCH(int, year);
        QFETCH(int, width);
        QFETCH(QList<HebrewGlyphPlace>, places);
        const HebrewPictureLayout layout = hebrewPictureLayout(hebrewYearLetters(year));
        QCOMPARE(layout.width, width);
        QCOMPARE(layout.glyphs, places);
    }

    // Clicks from all buttons up: the buttons down after them, the year they make and whether
    // the letters are joined as years are not written.
    void letterKeyboard_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<HebrewButtons>("down");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("wrongSyntax");
        QTest::newRow("yud then hay") << QList<int>{yud, hay} << buttons({yud, hay}) << 5015 << true;
        QTest::newRow("yud then vav") << QList<int>{yud, vav} << buttons({yud, vav}) << 5016 << true;
        QTest::newRow("tet, nun, vav") << QList<int>{tet, nun, vav} << buttons({tet, nun, vav}) << 5065 << true;
        QTest::newRow("tet, tzade, vav") << QList<int>{tet, tzade, vav} << buttons({tet, tzade, vav}) << 5105
                                         << false;
        QTest::newRow("three hundreds stay") << QList<int>{kuf, resh, shin} << buttons({kuf, resh, shin}) << 5600
                                             << false;
        QTest::newRow("a fourth hundred releases three") << QList<int>{kuf, resh, shin, tav} << buttons({tav})
                                                         << 5400 << false;
        QTest::newRow("past 999") << QList<int>{resh, shin, tav, tzade, tet, hay}
                                  << buttons({resh, shin, tav, tzade, tet, hay}) << 6004 << false;
        QTest::newRow("gimel, tet, zayin") << QList<int>{gimel, tet, zayin} << buttons({zayin}) << 5007 << false;
        QTest::newRow("hay releases gimel") << QList<int>{gimel, hay} << buttons({hay}) << 5005 << false;
        QTest::newRow("one ten at a time") << QList<int>{kaf, lamed} << buttons({lamed}) << 5030 << false;
        QTest::newRow("a second click releases") << QList<int>{kaf, kaf} << buttons({}) << 5000 << false;
        QTest::newRow("hay and vav share a group") << QList<int>{hay, vav} << buttons({vav}) << 5006 << false;
    }
    void letterKeyboard()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(HebrewButtons, down);
        QFETCH(int, year);
        QFETCH(bool, wrongSyntax);
        HebrewButtons state;
        for (int tag : clicks)
            state = clickHebrewButton(state, tag);
        QCOMPARE(state, down);
        QCOMPARE(hebrewButtonsYear(state), year);
        QCOMPARE(hebrewWrongSyntax(state), wrongSyntax);
    }

    void hebrewEdits()
    {
        QCOMPARE(jewishEditText(2024), QStringLiteral("784"));
        QCOMPARE(jewishEditText(1240), QStringLiteral("0"));
        QCOMPARE(jewishEditText(2239), QStringLiteral("999"));
        QCOMPARE(jewishEditText(1239), QString());
        QCOMPARE(jewishEditText(2240), QString());
        QCOMPARE(jewishEditText(0), QString());
        QCOMPARE(gregorianEditText(0), QStringLiteral("1240"));
        QCOMPARE(gregorianEditText(1004), QStringLiteral("2244"));
    }

    // The Jewish year that starts in the autumn of Gregorian year g - 1 is g + 3760 on New Year's
    // Day of g.
    void icuHebrewCalendarYears()
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
        icu::GregorianCalendar gregorian(*utc, status);
        gregorian.setGregorianChange(-8.64e15, status); // Gregorian before 1582 as well
        std::unique_ptr<icu::Calendar> hebrew(
            icu::Calendar::createInstance(*utc, icu::Locale("en@calendar=hebrew"), status));
        QVERIFY(U_SUCCESS(status));
        for (int g = 1240; g <= 2239; ++g) {
            gregorian.clear();
            gregorian.set(g, UCAL_JANUARY, 1, 12, 0);
            hebrew->setTime(gregorian.getTime(status), status);
            const int year = hebrew->get(UCAL_YEAR, status);
            QVERIFY(U_SUCCESS(status));
            QVERIFY2(year == g + kHebrewYearOffset, qPrintable(QStringLiteral("%1 is Jewish %2").arg(g).arg(year)));
            QCOMPARE(jewishEditText(g), QString::number(year - kFirstHebrewYear));
        }
    }

    // ICU writes the same letters for 1 to 799 (in its own order, which avoids words); from 800
    // on it doubles tav where the converter writes 400 + 300 + 100 or + 200.
    void icuHebrewNumerals()
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(
            icu::NumberFormat::createInstance(icu::Locale("he@numbers=hebr"), status));
        QVERIFY(U_SUCCESS(status));
        for (int r = 1; r <= 999; ++r) {
            const QList<int> letters = hebrewYearLetters(kFirstHebrewYear + r);
            QString ours = sortedLetters(letters);
            if (r >= 800) {
                QCOMPARE(letters.mid(0, 3), (QList<int>{tav, shin, r >= 900 ? resh : kuf}));
                // ICU: tav, tav (+ kuf).
                ours = sortedLetters(QList<int>{tav, tav} + (r >= 900 ? QList<int>{kuf} : QList<int>{})
                                     + letters.mid(3));
            }
            QVERIFY2(ours == icuHebrewLetters(*format, r), qPrintable(QString::number(r)));
        }
    }

    void toRoman_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("numeral");
        QTest::newRow("1999") << 1999 << "MCMXCIX";
        QTest::newRow("3999") << 3999 << "MMMCMXCIX";
        QTest::newRow("3888, the longest") << 3888 << "MMMDCCCLXXXVIII";
        QTest::newRow("1401") << 1401 << "MCDI";
        QTest::newRow("4000") << 4000 << "";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("negative") << -5 << "";
    }
    void toRoman()
    {
        QFETCH(int, number);
        QFETCH(QString, numeral);
        QCOMPARE(ToRoman(number), numeral);
    }

    void numberEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("numeral");
        QTest::addColumn<QString>("message");
        QTest::newRow("1999") << "1999" << "MCMXCIX" << "";
        QTest::newRow("3999") << "3999" << "MMMCMXCIX" << "";
        QTest::newRow("4000") << "4000" << ""
                              << "Numbers above 3999 are not accepted. For 4000 or more, a bar above a digit "
                                 "indicates that it should be multiplied by 1000.";
        QTest::newRow("0") << "0" << "" << "The Roman number system does not recognize a value of zero.";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("leading zeros") << "007" << "VII" << "";
    }
    void numberEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, numeral);
        QFETCH(QString, message);
        const RomanEditChange change = romanNumberChanged(typed, english);
        QCOMPARE(change.otherEdit, numeral);
        QCOMPARE(change.message, message);
    }

    void numeralEdit_data()
    {
        const QString proper = QStringLiteral("The roman numeral you've entered would properly be written as\r");
        const QString threeTimes =
            QStringLiteral("In a Roman numeral a digit cannot be repeated more than three times in a row.");
        const QString onlyMcxi = QStringLiteral("In a Roman numeral only the digits M,C,X and I can be repeated.");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("proper") << "MCMXCIX" << "1999" << "";
        QTest::newRow("IIX") << "IIX" << "8" << proper + "VIII";
        QTest::newRow("XXC") << "XXC" << "80" << proper + "LXXX";
        QTest::newRow("IXC") << "IXC" << "91" << proper + "XCI";
        QTest::newRow("IVX") << "IVX" << "6" << proper + "VI";
        QTest::newRow("VIV") << "VIV" << "9" << proper + "IX";
        QTest::newRow("MMMCMM") << "MMMCMM" << ""
                                << "The roman number you've entered is improperly formated to represent the "
                                   "number 4900";
        QTest::newRow("IIII") << "IIII" << "" << threeTimes;
        QTest::newRow("MMMM") << "MMMM" << "" << threeTimes;
        QTest::newRow("VV") << "VV" << "" << onlyMcxi;
        QTest::newRow("DD") << "DD" << "" << onlyMcxi;
        QTest::newRow("LL") << "LL" << "" << onlyMcxi;
        QTest::newRow("IIIIVV, the later finding") << "IIIIVV" << "" << onlyMcxi;
        QTest::newRow("VVIIII, the later finding") << "VVIIII" << "" << threeTimes;
        QTest::newRow("empty") << "" << "" << "";
    }
    void numeralEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QFETCH(QString, message);
        const RomanEditChange change = romanNumeralChanged(typed, english);
        QCOMPARE(change.otherEdit, number);
        QCOMPARE(change.message, message);
    }

    // Longer than the edit holds (a program's write): read whole, not cut at 15 letters.
    void longNumeral()
    {
        const RomanReading reading = readRoman(QStringLiteral("MMMDCCCLXXXVIIIX"));
        QCOMPARE(reading.error, RomanError::None);
        QCOMPARE(reading.total, 3885 + (10 - 3)); // the last X takes the III off itself
    }

    void keyFilters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("numeral");
        QTest::newRow("lower case") << "xiv" << true << "XIV";
        QTest::newRow("every letter") << "CDILMVX" << true << "CDILMVX";
        QTest::newRow("a") << "a" << false << "";
        QTest::newRow("b") << "b" << false << "";
        QTest::newRow("digit") << "2" << false << "";
        QTest::newRow("blank") << " " << false << "";
        QTest::newRow("pasted with a digit") << "xi2" << false << "";
    }
    void keyFilters()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, numeral);
        QString text = typed;
        QCOMPARE(filterRomanNumeral(text), accepted);
        if (accepted)
            QCOMPARE(text, numeral);
        QVERIFY(filterRomanNumber(QStringLiteral("0123456789")));
        QVERIFY(!filterRomanNumber(QStringLiteral("12a")));
        QVERIFY(!filterRomanNumber(QStringLiteral("-1")));
    }

    // ICU writes every number the same, and each numeral reads back as its number, unremarked.
    void icuRomanNumerals()
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(
            icu::NumberFormat::createInstance(icu::Locale("en@numbers=roman"), status));
        QVERIFY(U_SUCCESS(status));
        for (int n = 1; n <= 3999; ++n) {
            icu::UnicodeString formatted;
            format->format(n, formatted);
            const QString numeral = ToRoman(n);
            QVERIFY2(numeral == QString(reinterpret_cast<const QChar *>(formatted.getBuffer()), formatted.length()),
                     qPrintable(QString::number(n)));
            const RomanReading reading = readRoman(numeral);
            QVERIFY2(reading.error == RomanError::None && reading.total == n, qPrintable(numeral));
            QCOMPARE(romanNumeralChanged(numeral, english).message, QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestHebrewRoman)
#include "test_hebrew_roman.moc"
