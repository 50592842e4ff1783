// The price cell editors' rules, headless: placing and storing texts, the fill when a code word
// is chosen, the keys each editor accepts and where Enter moves.
#include "catalogue/price_cell_editors.h"
#include "catalogue/price_grids.h"
#include "catalogue/price_value_codes.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/records.h"

#include <QTest>

#include <memory>
#include <vector>

namespace {

// Collects the code words in the order PriceValueCodes yields them, so a word's index matches the
// code built by code() below: the word at index i stands for code(i + 1).
QStringList words()
{
    QStringList list;
    for (const QString &w : PriceValueCodes())
        list.append(w);
    return list;
}

// Builds the stored form of the k-th code word, counting from one, as a negative whole number of
// units: code(1) is fromUnits(-1), and code(4) places as the word at index 3.
Currency code(int k)
{
    return Currency::fromUnits(-k);
}

} // namespace

class TestPriceCellEditors : public QObject
{
    Q_OBJECT

private slots:
    // Each test function starts from the same number locale, set again before every run so no
    // test's change carries into the next; cleanupTestCase restores the default locale once at the
    // end.
    void init() { setNumberLocale({QStringLiteral("."), QStringLiteral(",")}); }
    void cleanupTestCase() { resetNumberLocale(); }

    // Mintages above one billion are stored as a negative count of ten-millions, truncated:
    // 1500000000 becomes -150, 1000000001 becomes -100 and 999999999999 becomes -99999, while
    // 1000000000 itself is stored whole. A leading "~" sets the estimate flag, empty text stores
    // 0, and digits past 64 bits saturate at -2147483647.
    void mintageStoring_data()
    {
        QTest::addColumn<bool>("proofs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<bool>("estimate");
        QTest::newRow("billions in ten-millions") << false << "1500000000" << -150 << false;
        QTest::newRow("one billion kept whole") << false << "1000000000" << 1000000000 << false;
        QTest::newRow("just above one billion") << false << "1000000001" << -100 << false;
        QTest::newRow("twelve digits") << false << "999999999999" << -99999 << false;
        QTest::newRow("estimate") << false << "~12000" << 12000 << true;
        QTest::newRow("empty") << false << "" << 0 << false;
        QTest::newRow("estimate in proofs") << true << "~5" << 5 << true;
        QTest::newRow("digits past 64 bits saturate") << false << "99999999999999999999999" << -2147483647 << false;
    }
    void mintageStoring()
    {
        QFETCH(bool, proofs);
        QFETCH(QString, text);
        tPriceInfo entry;
        // Both mintage rows start at 77 so the last check can see that storing one row leaves the
        // other alone.
        entry.Mintage = entry.ProofMintage = 77;
        const PriceHeaderField field = proofs ? PriceHeaderField::ProofMintage : PriceHeaderField::Mintage;
        QVERIFY(storeHeaderText(entry, field, text));
        // The estimate flag lives in ProofIncluded for the proof row and in Included for the
        // circulation row.
        QTEST(proofs ? entry.ProofMintage : entry.Mintage, "stored");
        QTEST(proofs ? entry.ProofIncluded : entry.Included, "estimate");
        QCOMPARE(proofs ? entry.Mintage : entry.ProofMintage, 77); // the other row untouched
    }

    // Placing reverses storing: -150 is multiplied back out to 1500000000, and an estimate gets a
    // "~" prefix even when the mintage is zero, which places as "~" alone.
    void mintagePlacing_data()
    {
        QTest::addColumn<qint32>("mintage");
        QTest::addColumn<bool>("estimate");
        QTest::addColumn<QString>("text");
        QTest::newRow("billions") << -150 << false << "1500000000";
        QTest::newRow("billions estimated") << -150 << true << "~1500000000";
        QTest::newRow("zero") << 0 << false << "";
        QTest::newRow("estimated zero") << 0 << true << "~";
        QTest::newRow("estimate") << 12000 << true << "~12000";
    }
    void mintagePlacing()
    {
        QFETCH(qint32, mintage);
        QFETCH(bool, estimate);
        QFETCH(QString, text);
        QCOMPARE(mintageEditText(mintage, estimate), text);
        // What is placed stores back the same.
        const MintageValue back = mintageFromText(text);
        // The round trip holds for the -150 rows too, so placing and storing agree on the
        // ten-million scale.
        QCOMPARE(back.mintage, mintage);
        QCOMPARE(back.estimate, estimate);
    }

    // Content text of five or more digits with no separator is read as ten-thousandths, so 12345
    // stores 1.2345 and 123456 stores 12.3456. Letters, infinity, a second point or a number too
    // large for a double store 0.
    void measures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("stored");
        QTest::newRow("five digits divided") << "12345" << 1.2345f;
        QTest::newRow("six digits divided") << "123456" << 12.3456f;
        QTest::newRow("ten thousand") << "10000" << 1.0f;
        QTest::newRow("below ten thousand") << "99999" << 9.9999f;
        QTest::newRow("decimal") << "0.7734" << 0.7734f;
        QTest::newRow("letters") << "abc" << 0.0f;
        QTest::newRow("infinity") << "inf" << 0.0f;
        QTest::newRow("second point") << "1.2.3" << 0.0f;
        // Four hundred nines exceed the double range, so this row stores 0 rather than a huge
        // value.
        QTest::newRow("beyond a double") << QString(400, u'9') << 0.0f;
        // Forty nines still fit a double, and the test expects the division to bring them down to
        // 1.0.
        QTest::newRow("long number divided down") << QString(40, u'9') << 1.0f;
    }
    void measures()
    {
        QFETCH(QString, text);
        QFETCH(float, stored);
        tPriceInfo entry;
        // Weight is set beforehand to prove that storing Content changes no other measure.
        entry.Weight = 5;
        QVERIFY(storeHeaderText(entry, PriceHeaderField::Content, text));
        QCOMPARE(entry.Content, stored);
        QCOMPARE(entry.Weight, 5.0f);
    }

    // The decimal key follows the separator passed in, here a comma, so the period is refused for
    // this editor.
    void measureKeys()
    {
        const auto key = [](const QString &text, QChar ch) {
            // The editor state is the text with the caret at its end and nothing selected; the key
            // is a plain character, not Backspace.
            return priceEditorKey(PriceEditorKind::Content, PriceHeaderField::Content,
                                  {text, int(text.size()), 0, 0}, {false, ch}, QStringLiteral(",")).accepted;
        };
        QVERIFY(key(QStringLiteral("1"), u'2'));
        QVERIFY(key(QStringLiteral("1"), u','));  // the user's separator
        QVERIFY(!key(QStringLiteral("1"), u'.')); // not the user's
        QVERIFY(!key(QStringLiteral("1"), u'a'));
    }

    // One row per code word: typing a word stores that word's code. Amounts store as raw values
    // with four decimal places, rounding the fifth, so 12.5 becomes 125000 and 12.34567 becomes
    // 123457; empty, negative, NaN or out-of-range text stores an empty Currency.
    void valueStoring_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Currency>("amount");
        const QStringList w = words();
        for (int i = 0; i < w.size(); ++i)
            QTest::addRow("word %s", qPrintable(w.at(i))) << w.at(i) << code(i + 1);
        QTest::newRow("amount") << "12.5" << Currency::fromRaw(125000);
        QTest::newRow("rounded to four places") << "12.34567" << Currency::fromRaw(123457);
        QTest::newRow("empty") << "" << Currency{};
        // A negative number is refused rather than read as a code, so codes can only come from
        // words.
        QTest::newRow("negative is no code") << "-3" << Currency{};
        QTest::newRow("not a number") << "nan" << Currency{};
        QTest::newRow("beyond the money range") << QString(30, u'9') << Currency{};
    }
    void valueStoring()
    {
        QFETCH(QString, text);
        QTEST(ValueEditToCurrency(text, words()), "amount");
    }

    // Amounts place with two decimals, 125000 as "12.50"; a code places its word. A negative raw
    // value that is not a whole number of units, or a code the list has no word for, places empty
    // text. Population text saturates at the int maximum, and a zero population places empty.
    void valuePlacing()
    {
        const QStringList w = words();
        QCOMPARE(valueEditText(Currency::fromRaw(125000), w), QStringLiteral("12.50"));
        QCOMPARE(valueEditText(code(4), w), w.at(3));
        QCOMPARE(valueEditText(Currency::fromRaw(-15000), w), QString()); // not a whole code
        QCOMPARE(valueEditText(code(19), w), QString());
        QCOMPARE(populationFromText(QStringLiteral("12")), 12);
        QCOMPARE(populationFromText(QStringLiteral("9999999999")), 2147483647);
        QCOMPARE(populationEditText(0), QString());
    }

    // word is the chosen word's index and held the index the cell held before, -1 for none; from
    // and to bound the grades expected to receive the code. With grade 5 edited, face value and
    // melt fill grades 0 to 4, word 1 fills 0 to 22, and Rare fills all 34.
    void fillOnLeaving_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to"); // one past
        QTest::newRow("face value below the grade") << 0 << -1 << 0 << 5;
        QTest::newRow("proof only circulation grades") << 1 << -1 << 0 << 23;
        QTest::newRow("melt below the grade") << 2 << -1 << 0 << 5;
        QTest::newRow("rare everywhere") << 3 << -1 << 0 << 34;
        // Extinct over a held Rare still fills, since only choosing the same word again is
        // skipped.
        QTest::newRow("extinct everywhere") << 5 << 3 << 0 << 34;
        QTest::newRow("other word fills nothing") << 4 << -1 << 0 << 0;
        QTest::newRow("same word again fills nothing") << 3 << 3 << 0 << 0;
    }
    void fillOnLeaving()
    {
        QFETCH(int, word);
        QFETCH(int, held);
        QFETCH(int, from);
        QFETCH(int, to);
        tPriceInfo entry;
        // Every grade starts at 7 units, a plain amount, so any grade the fill touches shows the
        // code instead.
        entry.Value.fill(Currency::fromUnits(7));
        entry.Value[5] = code(word + 1); // the edited cell holds the chosen code
        // The return value tells whether any grade was filled; the rows with an empty range expect
        // false.
        QCOMPARE(fillOnValueExit(entry, 5, word, held), to > 0);
        for (int g = 0; g < kGradeCount; ++g) {
            const bool filled = g >= from && g < to;
            // Grade 5 holds the code in every row, filled or not, because the test put it there
            // before the call.
            const Currency expected = filled || g == 5 ? code(word + 1) : Currency::fromUnits(7);
            QVERIFY2(entry.Value[std::size_t(g)] == expected, qPrintable(QString::number(g)));
        }
    }

    // caret is the caret position and selected the selection length; emptied means the editor
    // clears its text before applying the key. A word is replaced by a digit and cleared by
    // Backspace or the separator; numbers take one separator and at most two decimals, and a
    // separator over the whole text empties it first.
    void valueKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("key"); // "BS" for Backspace
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("digit replaces a word") << "Rare" << 4 << 0 << "5" << true << true;
        QTest::newRow("backspace empties a word") << "Rare" << 4 << 0 << "BS" << true << true;
        QTest::newRow("backspace in a number") << "12.3" << 4 << 0 << "BS" << true << false;
        QTest::newRow("first decimal") << "12." << 3 << 0 << "3" << true << false;
        QTest::newRow("second decimal") << "12.3" << 4 << 0 << "4" << true << false;
        QTest::newRow("third decimal refused") << "12.34" << 5 << 0 << "5" << false << false;
        QTest::newRow("second separator refused") << "12.3" << 4 << 0 << "." << false << false;
        QTest::newRow("separator over a whole selection") << "12.3" << 4 << 4 << "." << true << true;
        QTest::newRow("separator after a word") << "Melt" << 4 << 0 << "." << true << true;
        QTest::newRow("letter refused") << "12" << 2 << 0 << "a" << false << false;
        QTest::newRow("minus refused") << "12" << 2 << 0 << "-" << false << false;
    }
    void valueKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selected);
        QFETCH(QString, key);
        // Backspace carries no character, so it is sent as the flag with an empty QChar; other
        // rows send the first character of the key column.
        const EditorKey pressed = key == QLatin1String("BS") ? EditorKey{true, {}} : EditorKey{false, key.at(0)};
        // The header field is None for the value editor, and the decimal separator passed is the
        // period.
        const KeyOutcome outcome = priceEditorKey(PriceEditorKind::Value, PriceHeaderField::None,
                                                  {text, caret, 0, selected}, pressed, QStringLiteral("."));
        QTEST(outcome.accepted, "accepted");
        QTEST(outcome.emptyFirst, "emptied");
    }

    // With an empty editor state only kind and field decide: the year takes digits only, the
    // variety any character, the mintage the "~" mark but no period, and the metal editor no
    // letters though Backspace passes.
    void headerKeys()
    {
        const auto accepts = [](PriceEditorKind kind, PriceHeaderField field, QChar ch) {
            return priceEditorKey(kind, field, {}, {false, ch}, QStringLiteral(".")).accepted;
        };
        QVERIFY(accepts(PriceEditorKind::Data, PriceHeaderField::Year, u'1'));
        QVERIFY(!accepts(PriceEditorKind::Data, PriceHeaderField::Year, u'x'));
        QVERIFY(accepts(PriceEditorKind::Data, PriceHeaderField::Variety, u'x'));
        QVERIFY(accepts(PriceEditorKind::Mintage, PriceHeaderField::Mintage, u'~'));
        QVERIFY(!accepts(PriceEditorKind::Mintage, PriceHeaderField::Mintage, u'.'));
        QVERIFY(!accepts(PriceEditorKind::Metal, PriceHeaderField::Metal, u'a'));
        QVERIFY(priceEditorKey(PriceEditorKind::Metal, PriceHeaderField::Metal, {}, {true, {}}, {}).accepted);
    }

    // Year text is read up to the first non-digit, so "19x7" stores 19, and text with no leading
    // digit stores 0, which places as an empty cell. On leaving, a one-letter mint is trimmed and
    // upper-cased while "cc" is kept as typed.
    void yearAndMint()
    {
        tPriceInfo entry;
        storeHeaderText(entry, PriceHeaderField::Year, QStringLiteral("19x7"));
        QCOMPARE(entry.Year, 19);
        storeHeaderText(entry, PriceHeaderField::Year, QStringLiteral("abc"));
        QCOMPARE(entry.Year, 0);
        QCOMPARE(priceHeaderEditText(entry, PriceHeaderField::Year), QString());
        QCOMPARE(mintOnExit(QStringLiteral(" d ")), QStringLiteral("D"));
        QCOMPARE(mintOnExit(QStringLiteral("cc")), QStringLiteral("cc"));
    }

    // The list holds each modifier once, trimmed and compared without case, keeping the first
    // spelling met: "ms" and "PL" repeat earlier ones and the empty modifier is left out, so three
    // remain.
    void gradeModifiers()
    {
        // The vector owns the entries and the list only borrows them, so they live until the test
        // ends.
        std::vector<std::unique_ptr<tPriceInfo>> owned;
        QList<tPriceInfo *> entries;
        for (const char *gm : {"MS", " pl ", "", "ms", "PL", "DMPL"}) {
            owned.push_back(std::make_unique<tPriceInfo>());
            owned.back()->GM = QString::fromLatin1(gm);
            entries.append(owned.back().get());
        }
        QCOMPARE(gradeModifierList(entries),
                 QStringList({QStringLiteral("MS"), QStringLiteral("pl"), QStringLiteral("DMPL")}));
    }

    // Marking sets the global modified flag and one slot of the array; for coin type 161005 the
    // test expects slot 160 set and slot 161 clear.
    void markChanged()
    {
        MainData data;
        tPriceInfo entry;
        entry.CoinType = 161005;
        markPriceListChanged(data, entry);
        QVERIFY(data.PricesModified);
        QVERIFY(data.PricesModifiedArray[160]);
        QVERIFY(!data.PricesModifiedArray[161]);
    }

    // Each row gives the editor kind, its cell, the header row count, and the grid, column and row
    // Enter should reach. The last header row goes to the first grade of the same column, header
    // rows and grades step down one, and the last grade moves to the next column's first header
    // row unless the column is the last.
    void enterTargets_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("headerRows");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("toCol");
        QTest::addColumn<int>("toRow");
        const int data = int(PriceEditorKind::Data);
        const int value = int(PriceEditorKind::Value);
        QTest::newRow("KM# to the first grade") << data << 9 << 2 << 10 << int(EnterTarget::Value) << 2 << 0;
        QTest::newRow("Catalog to the first grade") << data << 5 << 2 << 6 << int(EnterTarget::Value) << 2 << 0;
        // Under six header rows the mintage at row 4 moves to row 5, the last header row.
        QTest::newRow("Printed to Catalog") << int(PriceEditorKind::Mintage) << 4 << 2 << 6 << int(EnterTarget::Header) << 2 << 5;
        QTest::newRow("metal to content") << int(PriceEditorKind::Metal) << 6 << 1 << 10 << int(EnterTarget::Header) << 1 << 7;
        QTest::newRow("next grade") << value << 3 << 2 << 10 << int(EnterTarget::Value) << 2 << 4;
        QTest::newRow("last grade to the next year") << value << 7 << 2 << 10 << int(EnterTarget::Header) << 3 << 0;
        QTest::newRow("last grade of the last column") << value << 7 << 3 << 10 << int(EnterTarget::None) << 0 << 0;
    }
    void enterTargets()
    {
        // priceEditorEnter takes kind, column, row, header rows, grade rows and column count; with
        // four columns, column 3 is the last one holding an entry.
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, headerRows);
        // Eight grade rows, entries in columns 1 to 3.
        const EnterTarget t = priceEditorEnter(PriceEditorKind(kind), col, row, headerRows, 8, 4);
        QTEST(int(t.grid), "grid");
        // A target of None carries no cell, so its column and row are not checked.
        if (t.grid != EnterTarget::None) {
            QTEST(t.col, "toCol");
            QTEST(t.row, "toRow");
        }
    }
};

// Runs without creating a GUI application, since these tests show no widgets.
QTEST_GUILESS_MAIN(TestPriceCellEditors)
#include "test_price_cell_editors.moc"
