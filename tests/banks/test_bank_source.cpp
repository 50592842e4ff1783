// The shipped bank list: its source checked by the generator, the five orders it computes, and
// the file the build wrote read back whole by the tool's reader.
#include "bank_source.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

const QString kProgramFolder = QStringLiteral(ORRINDEL_PROGRAM_DIR);

QStringList charters(const BankList &banks)
{
    QStringList out;
    for (const tNBN &b : banks)
        out << QStringLiteral("%1.%2").arg(b.Charter).arg(b.NameNo);
    return out;
}

} // namespace

class TestBankSource : public QObject
{
    Q_OBJECT

private slots:
    void shippedListReadsWhole()
    {
        QFile file(QDir(kProgramFolder).filePath(QStringLiteral("Socket.32")));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray bytes = file.readAll();
        BankList banks;
        QString error;
        QVERIFY2(LoadBankList(bytes, banks, &error), qPrintable(error));
        QVERIFY(banks.size() >= 40);
        // Read whole: what follows the last bank is the list's closing zero alone.
        QCOMPARE(bankListBytes(banks), bytes);

        // Every order numbers the banks 0 to n - 1.
        for (int column = 0; column < kBankColumns; ++column) {
            QSet<int> positions;
            for (const tNBN &b : banks)
                positions.insert(b.SortOrder[std::size_t(column)]);
            QCOMPARE(positions.size(), int(banks.size()));
            QCOMPARE(*std::max_element(positions.begin(), positions.end()), int(banks.size()) - 1);
        }
        // No abbreviation is left in any title, and every text fits its field.
        static const QRegularExpression abbreviation(QStringLiteral("(^|\\s)(X|N|NB|B|TC|NB&TC|C)(\\s|$)"));
        QSet<QString> charterAndName;
        for (const tNBN &b : banks) {
            const QString title = ExpandBankTitle(b.BankName, b.City);
            QVERIFY2(!abbreviation.match(title).hasMatch(), qPrintable(title));
            QVERIFY(b.Charter > 0);
            QCOMPARE(b.State.size(), 2);
            QVERIFY(!b.City.isEmpty() && !b.County.isEmpty());
            QVERIFY2(!charterAndName.contains(charters({b}).front()), qPrintable(title));
            charterAndName.insert(charters({b}).front());
        }
        // Charter 1 is where it belongs.
        SortBanks(banks, 3);
        SortBanks(banks, 0);
        QCOMPARE(banks.front().Charter, 1);
        QCOMPARE(ExpandBankTitle(banks.front().BankName, banks.front().City),
                 QStringLiteral("First National Bank Of Philadelphia"));
    }

    // Each column's order follows its texts without regard to case, ties by charter and name
    // number; the charter order by charter alone.
    void ordersOfEachColumn()
    {
        const QByteArray source = "# a comment\n"
                                  "\n"
                                  "30 | 1 | X | pa | york | Hanover\n"
                                  "7 | 2 | b NB | PA | York | york\n"
                                  "7 | 1 | a NB | IL | Adams | Quincy\n"
                                  "12 | 1 | C NB | Ia | adams | Corning\n";
        BankList banks;
        QString error;
        QVERIFY2(banksFromSource(source, banks, &error), qPrintable(error));
        QCOMPARE(charters(banks), (QStringList{"30.1", "7.2", "7.1", "12.1"}));
        const QList<QStringList> expected{
            {"7.1", "7.2", "12.1", "30.1"},  // charter, then name number
            {"12.1", "7.1", "7.2", "30.1"},  // Ia, IL, then PA and pa by charter
            {"7.1", "12.1", "7.2", "30.1"},  // Adams and adams by charter, then York and york
            {"12.1", "30.1", "7.1", "7.2"},  // Corning, Hanover, Quincy, york
            {"7.1", "7.2", "12.1", "30.1"},  // a NB, b NB, Corning NB, First National Bank Of Hanover
        };
        for (int column = 0; column < kBankColumns; ++column) {
            BankList sorted = banks;
            SortBanks(sorted, column);
            QCOMPARE(charters(sorted), expected[column]);
        }
    }

    void sourceErrors_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("error");
        const QString at = QStringLiteral("NationalBanks.txt: line 2: ");
        QTest::newRow("fields") << QByteArray("#\n1 | 1 | X | PA | Philadelphia\n") << at + "5 fields instead of 6";
        QTest::newRow("charter") << QByteArray("#\nA | 1 | X | PA | P | P\n")
                                 << at + "the charter number must be a whole number above 0";
        QTest::newRow("charter 0") << QByteArray("#\n0 | 1 | X | PA | P | P\n")
                                   << at + "the charter number must be a whole number above 0";
        QTest::newRow("name number") << QByteArray("#\n1 | 256 | X | PA | P | P\n")
                                     << at + "the name number must be 0 to 255";
        QTest::newRow("long name") << QByteArray("#\n1 | 1 | ") + QByteArray(51, 'N') + " | PA | P | P\n"
                                   << at + "the name needs 1 to 50 characters";
        QTest::newRow("long state") << QByteArray("#\n1 | 1 | X | PAX | P | P\n") << at + "the state needs 1 to 2 characters";
        QTest::newRow("long county") << QByteArray("#\n1 | 1 | X | PA | ") + QByteArray(18, 'c') + " | P\n"
                                     << at + "the county needs 1 to 17 characters";
        QTest::newRow("long city") << QByteArray("#\n1 | 1 | X | PA | P | ") + QByteArray(23, 'c') + "\n"
                                   << at + "the city needs 1 to 22 characters";
        QTest::newRow("empty city") << QByteArray("#\n1 | 1 | X | PA | P | \n") << at + "the city needs 1 to 22 characters";
        QTest::newRow("code page") << QByteArray("#\n1 | 1 | X | PA | P | \xC5\x81\xC3\xB3\x64\xC5\xBA\n")
                                   << at + "the city holds a character the 8-bit code page lacks";
        QTest::newRow("none") << QByteArray("# nothing\n") << QStringLiteral("NationalBanks.txt: no banks");
    }
    void sourceErrors()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        BankList banks;
        QString reason;
        QVERIFY(!banksFromSource(source, banks, &reason));
        QCOMPARE(reason, error);
        QVERIFY(banks.empty());
    }

    // Fields of exactly their length pass, accented letters of the code page too.
    void longestFieldsPass()
    {
        const QByteArray source = "1 | 255 | " + QByteArray(50, 'N') + " | PA | " + QByteArray(17, 'c') + " | "
                                  + QByteArray("Ca\xC3\xB1on City") + QByteArray(12, 'c') + "\n";
        BankList banks;
        QString error;
        QVERIFY2(banksFromSource(source, banks, &error), qPrintable(error));
        QCOMPARE(banks.front().City.size(), 22);
        QCOMPARE(int(banks.front().NameNo), 255);
    }
};

QTEST_GUILESS_MAIN(TestBankSource)
#include "test_bank_source.moc"
