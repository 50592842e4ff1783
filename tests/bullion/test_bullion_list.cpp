// The bullion calculator's list: the file's bytes and reading them back, bad files, the sort by
// each column with its direction, the value of a line and saving only what changed.
#include "platform/folders.h"
#include "tools/bullion_list.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a heap-allocated line from the four fields these tests vary. The Changed flag is not set
// here, so each test sets it when the case needs it.
std::unique_ptr<tBullionInfo> line(const QString &country, const QString &coin, qint32 metal, double weight)
{
    auto item = std::make_unique<tBullionInfo>();
    item->Country = country;
    item->Description = coin;
    item->Metal = metal;
    item->weight = weight;
    return item;
}

// Turns each line into "country|coin|metal|weight", adding " changed" when the line is flagged.
// QCOMPARE on two such lists then shows a readable difference, and it checks the Changed flag
// along with the data.
QStringList describe(const BullionList &list)
{
    QStringList out;
    for (const auto &item : list) {
        out << QStringLiteral("%1|%2|%3|%4%5")
                   .arg(item->Country, item->Description)
                   .arg(item->Metal)
                   .arg(item->weight)
                   .arg(item->Changed ? QStringLiteral(" changed") : QString());
    }
    return out;
}

// Stored 0.1 and 2.5 as 80-bit floats: mantissa with its integer bit, then sign and exponent.
const QByteArray kTenth = QByteArray::fromHex("00D0CCCCCCCCCCCCFB3F");
const QByteArray kTwoAndAHalf = QByteArray::fromHex("00000000000000A00040");

// Built by concatenation because a hex escape keeps taking hex digits. "\x06Canada" would swallow
// the C and the a, so the escape and the text sit in separate literals. The single zero byte at
// the end is what the reader expects as the end of the list: the "no list end" row drops exactly
// that byte.
const QByteArray kOneLine = QByteArray::fromHex("010201") + "\x06\x06" "Canada" + "\x06\x05" "Maple"
                            + QByteArray::fromHex("020105") + kTenth + QByteArray(1, '\0');

// The arguments follow SpotPrices' own order: silver, gold, palladium, platinum. Palladium and
// platinum default to 0 for tests that price only silver and gold.
SpotPrices prices(double silver, double gold, double palladium = 0, double platinum = 0)
{
    return {Currency::fromDouble(silver), Currency::fromDouble(gold), Currency::fromDouble(palladium),
            Currency::fromDouble(platinum)};
}

} // namespace

// QtTest runs the private slots in declaration order, with initTestCase first. Each test that
// touches the disk points Folders at its own QTemporaryDir, so tests share no file.
class TestBullionList : public QObject
{
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths to test locations, so nothing here reads or writes the user's
    // real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // ---- the file ----

    void fileBytes_data()
    {
        // Each line is given as text and split on '|' so that one column can hold a whole list.
        QTest::addColumn<QStringList>("lines"); // country|coin|metal|weight
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one line") << QStringList{QStringLiteral("Canada|Maple|1|0.1")} << kOneLine;
        // Empty texts are written in the wide form; a weight of 0 is ten zero bytes.
        QTest::newRow("a new empty line")
            << QStringList{QStringLiteral("||0|0")}
            << QByteArray::fromHex("010201" "1200000000" "1200000000" "0200" "05" "00000000000000000000" "00");
        QTest::newRow("two and a half ounces of platinum")
            << QStringList{QStringLiteral("|Bar|3|2.5")}
            << QByteArray::fromHex("010201" "1200000000") + "\x06\x03" "Bar" + QByteArray::fromHex("020305")
                   + kTwoAndAHalf + QByteArray(1, '\0');
        QTest::newRow("an empty list") << QStringList{} << QByteArray::fromHex("01020000");
    }
    // Writes the list, then reads the same bytes back. Hex with spaces makes a failure show which
    // byte differs. Read lines come back unflagged, so the originals are unflagged before
    // comparing. Writing the read list must reproduce the bytes, so the Changed flag never reaches
    // the file.
    void fileBytes()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        BullionList list;
        for (const QString &text : lines) {
            // "||0|0" still splits into four fields, with the country and coin empty.
            const QStringList f = text.split(QLatin1Char('|'));
            list.push_back(line(f[0], f[1], f[2].toInt(), f[3].toDouble()));
            list.back()->Changed = true;
        }
        QCOMPARE(bullionFileBytes(list).toHex(' '), bytes.toHex(' '));

        // Read back: the same lines, none marked changed, and the same bytes again.
        BullionList read;
        QString error;
        QVERIFY2(readBullionFile(bytes, read, &error), qPrintable(error));
        for (auto &item : list)
            item->Changed = false;
        QCOMPARE(describe(read), describe(list));
        QCOMPARE(bullionFileBytes(read), bytes);
    }

    // Each row expects the reader's message word for word, with the byte offset and the part being
    // read, and the number of lines left in the list when reading stops.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("linesKept");
        QTest::newRow("empty file") << QByteArray() << "Stream read error at byte 0 (number of lines)" << 0;
        QTest::newRow("no list") << QByteArray::fromHex("0200") << "Invalid property value at byte 0 (number of lines)"
                                 << 0;
        QTest::newRow("negative count") << QByteArray::fromHex("0102FF00")
                                        << "impossible number of lines -1 at byte 1" << 0;
        // A count far beyond the bytes reserves nothing big: it fails where the data ends.
        QTest::newRow("count larger than the file")
            << QByteArray::fromHex("0104FFFFFF7F") + kOneLine.mid(3, kOneLine.size() - 4)
            << "Stream read error at byte 34 (line 2)" << 1;
        // The string's stated length runs past the end of the data, so the read fails rather than
        // taking what is there.
        QTest::newRow("string longer than what remains")
            << QByteArray::fromHex("010201" "0CFFFFFF7F41") << "Stream read error at byte 3 (line 1)" << 0;
        QTest::newRow("weight of the wrong kind")
            << QByteArray::fromHex("010201" "0600" "0600" "0201" "0600" "00")
            << "Invalid property value at byte 9 (line 1)" << 0;
        // kOneLine is 32 bytes, so dropping the last leaves 31, and the failure is reported at
        // byte 31 after the one line has been kept.
        QTest::newRow("no list end") << kOneLine.left(kOneLine.size() - 1)
                                     << "Stream read error at byte 31 (end of the list)" << 1;
    }
    // A failed read leaves in the list the lines it finished, so a caller can see how far the file
    // was good.
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(int, linesKept);
        BullionList read;
        QString reason;
        QVERIFY(!readBullionFile(bytes, read, &reason));
        QCOMPARE(reason, error);
        QCOMPARE(int(read.size()), linesKept);
    }

    // Every cut of a valid file and seeded changes of its bytes fail cleanly or read whole lines.
    void truncationsAndMutations()
    {
        BullionList list;
        // The two-byte Ö and a fractional weight give the cuts strings and floats to land inside.
        list.push_back(line(QStringLiteral("Österreich"), QStringLiteral("Philharmoniker 1 oz."), 1, 1));
        list.push_back(line(QStringLiteral("United States"), QStringLiteral("Dime"), 0, 0.07234));
        const QByteArray bytes = bullionFileBytes(list);
        // Every proper prefix, including the empty one at cut 0, must fail with a reason and never
        // yield more lines than were written. The cut is printed so a failure names its prefix.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            BullionList read;
            QString error;
            QVERIFY2(!readBullionFile(bytes.left(cut), read, &error), qPrintable(QString::number(cut)));
            QVERIFY(!error.isEmpty());
            QVERIFY(read.size() <= list.size());
        }
        // A fixed seed makes the 3000 mutated files the same on every run. Each round sets 1 to 3
        // bytes (bounded(3) gives 0 to 2) at random positions to random values. A mutated file may
        // still read, so only a failed read is checked for a reason.
        QRandomGenerator random(2401);
        for (int round = 0; round < 3000; ++round) {
            QByteArray mutated = bytes;
            for (int changes = 1 + int(random.bounded(3)); changes > 0; --changes)
                mutated[qsizetype(random.bounded(quint32(mutated.size())))] = char(random.bounded(256));
            BullionList read;
            QString error;
            if (!readBullionFile(mutated, read, &error))
                QVERIFY(!error.isEmpty());
        }
    }

    // The program folder is a fresh temporary directory, so Bullion.QVB starts absent. A save with
    // no flagged line and no erased line succeeds without creating the file. Once a line is
    // flagged, the file holds exactly kOneLine.
    void saveOnlyWhatChanged()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        Folders::setProgramFolder(program.path());
        const QString file = QDir(program.path()).filePath(QStringLiteral("Bullion.QVB"));
        BullionList list;
        list.push_back(line(QStringLiteral("Canada"), QStringLiteral("Maple"), 1, 0.1));
        QString error;

        QVERIFY(SaveBullionFile(list, false, &error));
        QVERIFY2(!QFile::exists(file), "nothing changed, nothing written");

        list.front()->Changed = true;
        QVERIFY2(SaveBullionFile(list, false, &error), qPrintable(error));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), kOneLine);
        written.close();

        // An erased line alone is a change: an emptied list is written with a count of 0.
        list.clear();
        // The second argument reports erased lines: true forces the write even though the list is
        // empty. The reload then proves an empty list reads back as empty.
        QVERIFY(SaveBullionFile(list, true, &error));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray::fromHex("01020000"));
        written.close();

        BullionList loaded;
        QVERIFY2(LoadBullionFile(loaded, &error), qPrintable(error));
        QVERIFY(loaded.empty());
    }

    // With no file, loading fails and the message starts with the file name. A directory in the
    // file's place makes the save fail the same way, and the directory is left as it was.
    void missingOrUnwritableFile()
    {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        Folders::setProgramFolder(program.path());
        BullionList read;
        QString error;
        QVERIFY(!LoadBullionFile(read, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Bullion.QVB: ")), qPrintable(error));

        // A folder in the file's place cannot be replaced: the save fails and says so.
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Bullion.QVB")));
        BullionList list;
        list.push_back(line(QStringLiteral("Canada"), QStringLiteral("Maple"), 1, 0.1));
        list.front()->Changed = true;
        QVERIFY(!SaveBullionFile(list, false, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Bullion.QVB: ")), qPrintable(error));
        QVERIFY(QFileInfo(QDir(program.path()).filePath(QStringLiteral("Bullion.QVB"))).isDir());
    }

    // ---- values ----

    void lineValues_data()
    {
        // Priced at 25 silver, 2000 gold, 900 palladium and 1000 platinum. Gold: 0.1 × 2000 =
        // 200.00. Platinum, code 3: 2.5 × 1000 = 2500.00. A code outside the table, or a value too
        // large for Currency (1e300 × 2000), shows two spaces instead of a number.
        QTest::addColumn<qint32>("metal");
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("shown");
        QTest::newRow("silver") << 0 << 0.77344 << "19.34";   // 25.00 x 0.77344 = 19.336
        QTest::newRow("gold") << 1 << 0.1 << "200.00";
        QTest::newRow("platinum") << 3 << 2.5 << "2500.00";
        QTest::newRow("metal code past platinum") << 4 << 1.0 << "  ";
        QTest::newRow("negative metal code") << -1 << 1.0 << "  ";
        QTest::newRow("weight beyond money") << 1 << 1e300 << "  ";
    }
    void lineValues()
    {
        QFETCH(qint32, metal);
        QFETCH(double, weight);
        QFETCH(QString, shown);
        const auto item = line(QString(), QString(), metal, weight);
        QCOMPARE(bullionValueText(*item, prices(25, 2000, 900, 1000)), shown);
    }

    // ---- sorting ----

    void padLeadingNumber_data()
    {
        // A leading number is zero-padded to fifteen digits, so text order follows number order.
        // "9 francs" gives …009, which sorts before …010. A text without a leading number gets
        // fifteen zeros and sorts before any line starting with 1 or more. A number longer than
        // fifteen digits keeps its last fifteen: 17 digits lose their first two.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("no number") << "Sovereign" << "000000000000000Sovereign";
        QTest::newRow("small number") << "9 francs" << "000000000000009 francs";
        QTest::newRow("larger number") << "10 oz. bar" << "000000000000010 oz. bar";
        QTest::newRow("empty") << "" << "000000000000000";
        QTest::newRow("only digits") << "2024" << "000000000002024";
        QTest::newRow("more than fifteen digits keep the last fifteen")
            << "12345678901234567 x" << "345678901234567 x";
        QTest::newRow("digits later in the text stay") << "Eagle 1/10" << "000000000000000Eagle 1/10";
    }
    void padLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(PadLeadingNumber(text), key);
    }

    void sortByColumn_data()
    {
        // The clicks are columns passed in turn to SortBullionList with one shared state. Clicking
        // the same column again flips the direction; a different column starts ascending.
        // Lowercase "austria" comes before "Canada", so capitals are not ordered first by code.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("order"); // by the lines' countries and coins
        QTest::addColumn<int>("currsort");
        QTest::addColumn<bool>("reverse");
        // Opening: country, then metal, then weight; equal lines keep their order.
        QTest::newRow("opening sort by country")
            << QList<int>{0} << QStringList{"austria/A", "Canada/D", "Canada/B", "canada/C", "Mexico/E"} << 0 << false;
        QTest::newRow("country again turns round")
            << QList<int>{0, 0} << QStringList{"Mexico/E", "canada/C", "Canada/B", "Canada/D", "austria/A"} << 0 << true;
        QTest::newRow("country a third time ascends")
            << QList<int>{0, 0, 0} << QStringList{"austria/A", "Canada/D", "Canada/B", "canada/C", "Mexico/E"} << 0
            << false;
        // Equal on metal and weight, canada/C stays before austria/A as the descending sort left them.
        QTest::newRow("another column ascends")
            << QList<int>{0, 0, 2} << QStringList{"Canada/D", "Mexico/E", "Canada/B", "canada/C", "austria/A"} << 2
            << false;
        // Coin: the leading numbers in order, a text without one first; nothing else decides.
        QTest::newRow("coin by its leading number")
            << QList<int>{0, 1} << QStringList{"Canada/B", "austria/A", "canada/C", "Canada/D", "Mexico/E"} << 1 << false;
        QTest::newRow("weight, then metal, then country")
            << QList<int>{0, 3} << QStringList{"Canada/D", "Canada/B", "austria/A", "canada/C", "Mexico/E"} << 3 << false;
        // Ascending first leaves austria/A before canada/C (equal values); descending keeps them so.
        QTest::newRow("value descending")
            << QList<int>{4, 4} << QStringList{"Mexico/E", "austria/A", "canada/C", "Canada/B", "Canada/D"} << 4 << true;
    }
    void sortByColumn()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, order);
        QFETCH(int, currsort);
        QFETCH(bool, reverse);
        BullionList list;
        list.push_back(line(QStringLiteral("Mexico"), QStringLiteral("100 oz. bar"), 0, 100));
        list.push_back(line(QStringLiteral("Canada"), QStringLiteral("B Eagle"), 1, 0.5));
        list.push_back(line(QStringLiteral("austria"), QStringLiteral("2 ducats"), 1, 1));
        list.push_back(line(QStringLiteral("canada"), QStringLiteral("10 oz."), 1, 1));
        list.push_back(line(QStringLiteral("Canada"), QStringLiteral("20 Maple"), 0, 0.5));
        // The descriptions' last letter names each line in the expected orders.
        const QStringList names{"E", "B", "A", "C", "D"};
        // The appended letter leaves each leading number as it was; "B Eagle B" still has none and
        // sorts first by coin.
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->Description = list[i]->Description + QLatin1Char(' ') + names[qsizetype(i)];

        // The state starts as the window opens, so the first click on column 0 sorts ascending.
        BullionSortState state; // as the window opens: column 1 preset, ascending
        for (int column : clicks)
            SortBullionList(list, column, state, prices(25, 2000));
        QStringList got;
        for (const auto &item : list)
            got << item->Country + QLatin1Char('/') + item->Description.right(1);
        QCOMPARE(got, order);
        QCOMPARE(state.Currsort, currsort);
        QCOMPARE(state.ReverseSort, reverse);
    }

    // Cents compare in 64 bits: 32 bits wrap past 21,474,836.47 and would put the largest
    // holding first; a line without a price sorts as 0, as it shows.
    void valueSortBeyondThirtyTwoBits()
    {
        // At 2000 per ounce, 20000 ounces is 4,000,000,000 cents, past 2,147,483,647, the largest
        // signed 32-bit value. Metal code 7 has no price, so its value is 0.
        BullionList list;
        list.push_back(line(QStringLiteral("big"), QString(), 1, 20000));    // 40,000,000.00
        list.push_back(line(QStringLiteral("small"), QString(), 1, 1));      // 2,000.00
        list.push_back(line(QStringLiteral("no price"), QString(), 7, 1e6)); // 0
        list.push_back(line(QStringLiteral("middle"), QString(), 1, 10000)); // 20,000,000.00
        BullionSortState state;
        // The result is true because lines moved.
        QVERIFY(SortBullionList(list, 4, state, prices(25, 2000)));
        QStringList got;
        for (const auto &item : list)
            got << item->Country;
        QCOMPARE(got, (QStringList{"no price", "small", "middle", "big"}));
        // Sorted already: nothing moves, so nothing is repainted.
        state.ReverseSort = true;
        QVERIFY(!SortBullionList(list, 4, state, prices(25, 2000)));
    }

    void changes_data()
    {
        // The list counts as changed when any line is flagged or when lines were erased, even if
        // no remaining line is flagged.
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("someDeleted");
        QTest::addColumn<bool>("changed");
        QTest::newRow("as read") << false << false << false;
        QTest::newRow("a line edited") << true << false << true;
        QTest::newRow("a line erased") << false << true << true;
    }
    void changes()
    {
        QFETCH(bool, edited);
        QFETCH(bool, someDeleted);
        QFETCH(bool, changed);
        BullionList list;
        list.push_back(line(QStringLiteral("Canada"), QString(), 0, 1));
        list.push_back(line(QStringLiteral("Mexico"), QString(), 0, 1));
        list.back()->Changed = edited;
        QCOMPARE(bullionListChanged(list, someDeleted), changed);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication with no GUI. The moc include supplies
// the Q_OBJECT code for a class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBullionList)
#include "test_bullion_list.moc"
