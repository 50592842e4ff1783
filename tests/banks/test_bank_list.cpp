// The bank list of the bank-note title tool: titles from abbreviated names, the file's bytes and
// bad files, the column orders and widths.
#include "collection/typed_stream.h"
#include "platform/folders.h"
#include "tools/bank_list.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One bank: charter 2345, name number 7, "C NB" in Elgin, Kane County, Illinois, every order 0.
const QByteArray kPartFile = QByteArray::fromHex("0102010329090207060443204E42060249"
                                                 "4C0605456C67696E06044B616E650200020002000200020000");

tNBN bank(qint32 charter, const QString &name, const QString &city, std::array<quint16, kBankColumns> orders)
{
    tNBN b;
    b.Charter = charter;
    b.NameNo = 1;
    b.BankName = name;
    b.State = QStringLiteral("IL");
    b.City = city;
    b.County = QStringLiteral("Kane");
    b.SortOrder = orders;
    return b;
}

QStringList charters(const BankList &banks)
{
    QStringList out;
    for (const tNBN &b : banks)
        out << QString::number(b.Charter);
    return out;
}

QStringList row(const tNBN &b)
{
    QStringList cells;
    for (int column = 0; column < kBankColumns; ++column)
        cells << bankCellText(b, column);
    return cells;
}

} // namespace

class TestBankList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // ---- titles ----
    void expandBankTitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("title");
        QTest::newRow("X") << "X" << "Elgin" << "First National Bank Of Elgin";
        QTest::newRow("X without city") << "X" << "" << "First National Bank Of";
        QTest::newRow("X keeps the city's inner blanks") << "X" << "North  Platte" << "First National Bank Of North  Platte";
        QTest::newRow("x is no X") << "x" << "Elgin" << "x";
        QTest::newRow("NB") << "Farmers NB" << "Elgin" << "Farmers National Bank";
        QTest::newRow("NB&TC") << "Citizens NB&TC" << "Elgin" << "Citizens National Bank & Trust Company";
        QTest::newRow("city last") << "C NB" << "Elgin" << "Elgin National Bank";
        QTest::newRow("N then B") << "N B" << "Elgin" << "National Bank";
        QTest::newRow("first B only") << "B Farmers B" << "Elgin" << "Bank Farmers B";
        QTest::newRow("first NB only") << "NB NB" << "Elgin" << "National Bank NB";
        QTest::newRow("TC") << "First TC" << "Elgin" << "First Trust Company";
        QTest::newRow("N, B and C") << "N C B" << "New Haven" << "National New Haven Bank";
        QTest::newRow("of the city") << "Third NB&TC of C" << "Springfield"
                                     << "Third National Bank & Trust Company of Springfield";
        QTest::newRow("no abbreviation inside a word") << "NBC Bank" << "Elgin" << "NBC Bank";
        QTest::newRow("blanks trimmed") << "  Union NB " << "Elgin" << "Union National Bank";
    }
    void expandBankTitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, city);
        QFETCH(QString, title);
        QCOMPARE(ExpandBankTitle(name, city), title);
    }

    void replaceAbbreviation()
    {
        QCOMPARE(ReplaceAbbreviation(QStringLiteral(" B x B "), QStringLiteral(" B "), QStringLiteral(" Bank ")),
                 QStringLiteral(" Bank x B "));
        QCOMPARE(ReplaceAbbreviation(QStringLiteral("none"), QStringLiteral(" B "), QStringLiteral(" Bank ")),
                 QStringLiteral("none"));
    }

    // ---- the file ----
    void readsTheBanksAndNothingAfter()
    {
        BankList banks;
        QString error;
        // Whatever follows the last bank is never looked at, not even the closing zero.
        QVERIFY2(LoadBankList(kPartFile.chopped(1) + QByteArray("\xFF\x07junk", 6), banks, &error), qPrintable(error));
        QCOMPARE(int(banks.size()), 1);
        const tNBN &b = banks.front();
        QCOMPARE(b.Charter, 2345);
        QCOMPARE(int(b.NameNo), 7);
        QCOMPARE(b.BankName, QStringLiteral("C NB"));
        QCOMPARE(b.State, QStringLiteral("IL"));
        QCOMPARE(b.City, QStringLiteral("Elgin"));
        QCOMPARE(b.County, QStringLiteral("Kane"));
        QCOMPARE(row(b), (QStringList{"2345", "IL", "Kane", "Elgin", "Elgin National Bank"}));
    }

    // Texts are cut to their fields as 8-bit text; numbers keep their low byte or 16 bits.
    void fieldsTakeTheirStoredSizes()
    {
        QByteArray bytes;
        TypedWriter out(bytes);
        out.writeListBegin();
        out.writeInteger(1);
        out.writeInteger(70000);
        out.writeInteger(300);
        out.writeString(QString(60, u'N'));
        out.writeString(QStringLiteral("Illinois"));
        out.writeString(QStringLiteral("Abcdefghijklmnopqrstuvwxy")); // 25 characters
        out.writeString(QStringLiteral("K\u0101ne \u00E9 County of the north")); // a letter the code page lacks
        for (int order = 0; order < kBankColumns; ++order)
            out.writeInteger(70000 + order);
        BankList banks;
        QString error;
        QVERIFY2(LoadBankList(bytes, banks, &error), qPrintable(error));
        const tNBN &b = banks.front();
        QCOMPARE(b.Charter, 70000);
        QCOMPARE(int(b.NameNo), 300 & 0xFF);
        QCOMPARE(b.BankName, QString(50, u'N'));
        QCOMPARE(b.State, QStringLiteral("Il"));
        QCOMPARE(b.City, QStringLiteral("Abcdefghijklmnopqrstuv"));
        QCOMPARE(b.County, QStringLiteral("K?ne \u00E9 County of "));
        QCOMPARE(int(b.SortOrder[0]), 70000 & 0xFFFF);
        QCOMPARE(int(b.SortOrder[4]), 70004 & 0xFFFF);
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("kept");
        const QByteArray oneBank = kPartFile.mid(3, kPartFile.size() - 4); // the bank's values alone
        QTest::newRow("empty") << QByteArray() << "Stream read error at byte 0 (number of banks)" << 0;
        QTest::newRow("no list") << QByteArray::fromHex("0201") << "Invalid property value at byte 0 (number of banks)"
                                 << 0;
        QTest::newRow("negative count") << QByteArray::fromHex("0102FF") << "impossible number of banks -1 at byte 1"
                                        << 0;
        // A count far beyond the file: the bank there is read, the next one is missing.
        QTest::newRow("count beyond the file") << QByteArray::fromHex("0104FFFFFF7F") + oneBank
                                               << "Stream read error at byte 44 (bank 2)" << 1;
        // A text longer than what remains.
        QTest::newRow("long text") << QByteArray::fromHex("010201032909020706FF") + "C NB"
                                   << "Stream read error at byte 8 (bank 1)" << 0;
        QTest::newRow("text for a number") << QByteArray::fromHex("0102010600") << "Invalid property value at byte 3 (bank 1)"
                                           << 0;
        QTest::newRow("second bank cut") << QByteArray::fromHex("010202") + oneBank + oneBank.left(20)
                                         << "Stream read error at byte 56 (bank 2)" << 1;
    }
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(int, kept);
        BankList banks;
        QString reason;
        QVERIFY(!LoadBankList(bytes, banks, &reason));
        QCOMPARE(reason, error);
        QCOMPARE(int(banks.size()), kept);
    }

    // Every cut of a valid file and seeded changes of its bytes end cleanly with whole banks.
    void truncationsAndMutations()
    {
        BankList list;
        list.push_back(bank(2345, QStringLiteral("C NB"), QStringLiteral("Elgin"), {1, 0, 0, 1, 1}));
        list.push_back(bank(15, QStringLiteral("X"), QStringLiteral("Davenport"), {0, 1, 1, 0, 0}));
        list[1].State = QStringLiteral("IA");
        const QByteArray bytes = bankListBytes(list);
        // The closing zero is never read: every cut before it fails, and it alone may go.
        for (qsizetype cut = 0; cut < bytes.size() - 1; ++cut) {
            BankList read;
            QString error;
            QVERIFY2(!LoadBankList(bytes.left(cut), read, &error), qPrintable(QString::number(cut)));
            QVERIFY(error.contains(QStringLiteral(" at byte ")));
            QVERIFY(read.size() < list.size());
        }
        QRandomGenerator random(4812);
        for (int round = 0; round < 4000; ++round) {
            QByteArray mutated = bytes;
            for (int changes = 1 + int(random.bounded(3)); changes > 0; --changes)
                mutated[qsizetype(random.bounded(quint32(mutated.size())))] = char(random.bounded(256));
            BankList read;
            QString error;
            if (!LoadBankList(mutated, read, &error))
                QVERIFY(!error.isEmpty());
            for (int column = 0; column < kBankColumns; ++column)
                SortBanks(read, column);
        }
    }

    // The program folder's file: none is an empty list without a fault; a broken one is named.
    void programFolderFile()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        Folders::setProgramFolder(program.path());
        BankList banks;
        QString error;
        QVERIFY(LoadBankList(banks, &error));
        QVERIFY(banks.empty());
        QVERIFY(error.isEmpty());

        QFile file(QDir(program.path()).filePath(QStringLiteral("Socket.32")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kPartFile.left(20));
        file.close();
        QVERIFY(!LoadBankList(banks, &error));
        QCOMPARE(error, QStringLiteral("Socket.32: Stream read error at byte 18 (bank 1)"));
        QVERIFY(banks.empty());
    }

    // ---- orders and widths ----
    void sortByStoredOrders()
    {
        // Charter order, then city order: A 0 and 2, B 1 and 0, C 2 and 1.
        BankList banks{bank(1, QStringLiteral("A"), QStringLiteral("Elgin"), {0, 0, 0, 2, 0}),
                       bank(2, QStringLiteral("B"), QStringLiteral("Aurora"), {1, 1, 1, 0, 1}),
                       bank(3, QStringLiteral("C"), QStringLiteral("Chicago"), {2, 2, 2, 1, 2})};
        QVERIFY(SortBanks(banks, 3));
        QCOMPARE(charters(banks), (QStringList{"2", "3", "1"}));
        QVERIFY(!SortBanks(banks, 3));
        QCOMPARE(charters(banks), (QStringList{"2", "3", "1"}));
        QVERIFY(SortBanks(banks, 0));
        QCOMPARE(charters(banks), (QStringList{"1", "2", "3"}));
        QVERIFY(!SortBanks(banks, 5));
        QVERIFY(!SortBanks(banks, -1));
    }

    // Stored positions that repeat or lie beyond the list still give an order, and it ends.
    void sortBrokenOrders_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("repeat") << QList<int>{0, 0, 1} << QStringList{"1", "2", "3"};
        QTest::newRow("repeat later") << QList<int>{1, 0, 0} << QStringList{"2", "3", "1"};
        QTest::newRow("beyond the list") << QList<int>{5, 65535, 3} << QStringList{"3", "1", "2"};
        QTest::newRow("all equal") << QList<int>{7, 7, 7} << QStringList{"1", "2", "3"};
    }
    void sortBrokenOrders()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, order);
        BankList banks;
        for (int i = 0; i < 3; ++i)
            banks.push_back(bank(i + 1, QStringLiteral("X"), QStringLiteral("Elgin"),
                                 {0, 0, 0, quint16(positions[i]), 0}));
        SortBanks(banks, 3);
        QCOMPARE(charters(banks), order);
    }

    void sortNothing()
    {
        BankList none;
        QVERIFY(!SortBanks(none, 0));
        BankList one{bank(9, QStringLiteral("X"), QStringLiteral("Elgin"), {4, 4, 4, 4, 4})};
        QVERIFY(!SortBanks(one, 0));
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("500") << 500 << QList<int>{49, 49, 89, 89, 219};
        QTest::newRow("737") << 737 << QList<int>{72, 72, 131, 131, 323};
        QTest::newRow("290") << 290 << QList<int>{28, 28, 51, 51, 126};
    }
    void columnWidths()
    {
        QFETCH(int, clientWidth);
        QFETCH(QList<int>, widths);
        const auto computed = bankColumnWidths(clientWidth);
        QCOMPARE(QList<int>(computed.begin(), computed.end()), widths);
    }

    void titles()
    {
        QStringList shown;
        for (int column = 0; column < kBankColumns; ++column)
            shown << bankColumnTitle(column);
        QCOMPARE(shown, (QStringList{"Charter", "State", "County", "City", "Bank Name"}));
    }
};

QTEST_GUILESS_MAIN(TestBankList)
#include "test_bank_list.moc"
