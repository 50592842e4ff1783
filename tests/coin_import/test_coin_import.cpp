// Coin import, headless: each line read into a coin or a rejection with its exact text, the
// numbers, dates, prices and user-field values of a line, the file's encodings and line ends,
// the numbering and acceptance of the coins read, and hostile files (every truncation and
// seeded mutations of a sample) that never leave a malformed coin or a broken collection.
#include "catalogue/coin_import.h"
#include "catalogue/report_bin.h"
#include "collection/coin_import_file.h"
#include "collection/comma_text.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "test_collection.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using Fields = QHash<QString, QString>;

namespace {

// Passed to every reader as its today; the expected user-field strings show it as the value a
// missing field of one type receives.
constexpr qint32 kToday = 46000;

// Entire Collection (1) > United States (7000) > Lincoln Cents (7001); coins 1 to 10 in the
// cents, MaxInventory 10, no user fields.
struct Fixture {
    // Kept so tests can compare these nodes' EntryCount after an accept and check FindSeriesNode
    // results against them.
    SeriesNode *root = nullptr;
    SeriesNode *states = nullptr;
    SeriesNode *cents = nullptr;
};

// Builds the tree and coins described above; each coin i gets year 1900 + i and item number i, so
// the numbers 1 to coins are all taken.
Fixture makeFixture(MainData &data, int coins = 10)
{
    Fixture f;
    f.root = addRootSeries(data);
    f.states = addSeries(data, f.root, QStringLiteral("United States"), 7000);
    f.cents = addSeries(data, f.states, QStringLiteral("Lincoln Cents"), 7001);
    for (int i = 1; i <= coins; ++i)
        addHeldCoin(data, f.cents, 1900 + i, QString(), i)->User1 = i % 2 == 0;
    // MaxInventory equals the highest number held here; itemNumbers overwrites it to test a
    // maximum above the coins.
    data.MaxInventory = coins;
    return f;
}

void addUserFields(MainData &data, const QList<qint32> &types)
{
    for (qint32 type : types) {
        auto field = std::make_unique<tUDFfield>();
        // IDs run 1, 2, … in list order and continue after any fields already present, so UDFlist
        // order is the order the line's extra fields fill.
        field->ID = qint32(data.UDFlist.size()) + 1;
        field->FieldType = type;
        data.UDFlist.push_back(std::move(field));
    }
}

// A line of the 18 fields with the given ones replaced.
QString line(const QHash<int, QString> &changes = {}, const QStringList &extra = {})
{
    // Indexes 0 to 17 are series, item, year, mint, variety, grade, graded by, purchase date,
    // purchase price, sell price, comment, quantity, status, notes, stored, mint error, obverse
    // and reverse. The date is written M/d/yyyy to match the format that init sets.
    QStringList fields = {QStringLiteral("7001"), QStringLiteral("0"), QStringLiteral("1909"), QStringLiteral("S"),
                          QString(), QStringLiteral("-1"), QString(), QStringLiteral("1/2/2003"),
                          QString(), QString(), QString(), QStringLiteral("1"), QString(), QString(), QString(),
                          QString(), QString(), QString()};
    // Keys must be below 18; a larger key would index past the list.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        fields[it.key()] = it.value();
    // Fields are joined with no quoting, so a caller that wants a comma, blank or quote inside a
    // field writes the quotes itself, as several rows do.
    return (fields + extra).join(u',');
}

// Holds the coins the reader produced (ownership moves here), the shown text of each accepted and
// rejected line in order, and the reader's final line number.
struct Read {
    std::vector<std::unique_ptr<tCoinInfo>> coins;
    QStringList accepted; // the coins' lines
    QStringList rejected;
    int lines = 0;
};

// Reads until atEnd; each Line carries either a coin with its shown text or no coin and the
// rejection text.
Read readAll(const MainData &data, const QString &text)
{
    Read read;
    CoinImportReader reader(data, text, kToday);
    while (!reader.atEnd()) {
        CoinImportReader::Line got = reader.readNextLine();
        if (got.coin) {
            read.accepted.append(got.text);
            read.coins.push_back(std::move(got.coin));
        } else {
            read.rejected.append(got.text);
        }
    }
    read.lines = reader.lineNumber();
    // qFatal ends the whole run instead of failing one row, since every later check depends on
    // these counts matching.
    if (reader.importedCount() != int(read.coins.size()) || reader.rejectedCount() != read.rejected.size())
        qFatal("the reader's counts disagree with its lines");
    return read;
}

// The coin's stored fields that a line sets, as texts.
QHash<QString, QString> fieldsOf(const tCoinInfo &c)
{
    return {
        {"CoinType", QString::number(c.CoinType)},
        {"Inventory", QString::number(c.Inventory)},
        {"Year", QString::number(c.Year)},
        {"Mint", c.Mint},
        {"Variety", c.Variety},
        {"Grade", QString::number(c.Grade)},
        {"Gradedby", c.Gradedby},
        {"Purchased", QString::number(c.Purchased)},
        {"PurchasePrice", QString::number(c.PurchasePrice.toDouble())},
        {"SellPrice", QString::number(c.SellPrice.toDouble())},
        {"Comment", c.Comment},
        {"Counts", QStringLiteral("%1/%2/%3/%4").arg(c.Have).arg(c.Need).arg(c.Sell).arg(c.Sold)},
        {"Notes", c.Notes},
        {"Stored", c.Stored},
        {"MintError", c.MintError ? "T" : "F"},
        {"Obverse", c.Obverse},
        {"Reverse", c.Reverse},
        {"UDFstring", c.UDFstring},
        {"User1", c.User1 ? "T" : "F"},
    };
}

// A coin as an accepted line must leave it: in a folder of its own series number, a grade of
// the tables, one count set, the fixed extras, one user value per field.
void checkWellFormed(const tCoinInfo &coin, const MainData &data)
{
    // QVERIFY and QCOMPARE here return only from this helper; callers that continue afterwards
    // must check QTest::currentTestFailed, as hostileFiles does.
    QVERIFY(coin.Folder);
    QCOMPARE(coin.Folder->info.CoinType, coin.CoinType);
    QVERIFY(coin.Grade >= -1 && coin.Grade < kGradeCount);
    QVERIFY(coin.Inventory >= 0 && coin.Inventory <= 10000000);
    // Exactly one of Have, Need, Sell and Sold may be positive; the next check makes that one at
    // least 1.
    const int counts = int(coin.Have > 0) + int(coin.Need > 0) + int(coin.Sell > 0) + int(coin.Sold > 0);
    QCOMPARE(counts, 1);
    QVERIFY(coin.Have + coin.Need + coin.Sell + coin.Sold >= 1);
    QVERIFY(coin.GM.isEmpty() && coin.Receipt.isEmpty() && coin.OtherImages.isEmpty());
    // Every read coin must come out with both locks off and User1 set, the mark accept later
    // leaves only on new coins.
    QVERIFY(!coin.BuyLock && !coin.SellLock && coin.User1);
    QVERIFY(coin.TempValue == Currency());
    QVERIFY(dateFromDayNumber(coin.Purchased).isValid());
    // With user fields defined, UDFstring must hold one comma-text value per field, whatever the
    // line supplied.
    if (!data.UDFlist.empty())
        QCOMPARE(fromCommaText(coin.UDFstring).size(), qsizetype(data.UDFlist.size()));
}

// After an accept: each coin's folder counts exactly the coins at or below it, and no item
// number but 0 is held twice.
void checkCollection(const MainData &data)
{
    // Expected counts come from walking each coin's folder up to the top, so a coin in Lincoln
    // Cents adds one to it, United States and Entire Collection.
    QHash<const SeriesNode *, int> expected;
    QSet<qint32> numbers;
    for (const auto &coin : data.CoinList) {
        for (const SeriesNode *p = coin->Folder; p; p = p->parent())
            ++expected[p];
        // Item number 0 means unnumbered and may repeat; any other number seen twice fails, with
        // the number in the message.
        if (coin->Inventory != 0) {
            QVERIFY2(!numbers.contains(coin->Inventory), qPrintable(QString::number(coin->Inventory)));
            numbers.insert(coin->Inventory);
        }
    }
    // Nodes with no coins get 0 from value(), so every node in the tree is checked, not just those
    // holding coins.
    data.Tree.forEachPreOrder([&](SeriesNode *node) { QCOMPARE(node->info.EntryCount, expected.value(node)); });
}

// The numbers AssignInventory gives, one call per coin from the last to the first, with the
// coins that keep a number already in the collection and MaxInventory at their highest.
QList<qint32> referenceNumbers(MainData &data, QList<qint32> items, bool reuse)
{
    // Registers the lines' own numbers first and raises MaxInventory to the highest, so the
    // assignments below already avoid them.
    for (qint32 item : items) {
        if (item == 0)
            continue;
        auto coin = std::make_unique<tCoinInfo>();
        coin->Inventory = item;
        data.CoinList.push_back(std::move(coin));
        data.MaxInventory = std::max(data.MaxInventory, item);
    }
    // Walks from the last line to the first, the order accept appends coins, and adds each new
    // number as a coin so the next AssignInventory call sees it taken.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i] != 0)
            continue;
        items[i] = data.AssignInventory(reuse);
        auto coin = std::make_unique<tCoinInfo>();
        coin->Inventory = items[i];
        data.CoinList.push_back(std::move(coin));
    }
    return items;
}

} // namespace

class TestCoinImport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Dates and prices are parsed through these settings, and the expected texts assume
        // M/d/yyyy, a point for decimals and a comma for grouping.
        setShortDateFormat(QStringLiteral("M/d/yyyy"));
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
    }
    void cleanup()
    {
        // Restores the defaults so one test's settings do not leak into the next.
        setShortDateFormat(QString());
        resetNumberLocale();
    }

    void readsLine_data()
    {
        // Every parse rejection starts with this text; the rows append the reasons.
        const QString parsing = QStringLiteral("Line 1 rejected, error encountered in parsing: ");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // the coin's line, or the rejection
        QTest::addColumn<Fields>("expected");
        using H = Fields;
        // The quoted price keeps its comma and reads as 1234.5. Quantity 0 with status "  sell "
        // counts one coin for sale, so the status is trimmed and its case ignored. Lowercase "t"
        // sets the mint error. Grade -1 shows no grade title.
        QTest::newRow("every field") << QStringLiteral(
            R"(7001,0,1909,S,VDB,-1,PCGS,1/2/2003,"$1,234.50",0,,0,"  sell ",,,t,,)")
                                     << "1909-S VDB  Lincoln Cents/United States"
                                     << H{{"Purchased", "37623"}, {"PurchasePrice", "1234.5"}, {"SellPrice", "0"},
                                          {"Counts", "0/0/1/0"}, {"MintError", "T"}, {"User1", "T"},
                                          {"Gradedby", "PCGS"}, {"Variety", "VDB"}, {"Inventory", "0"},
                                          {"CoinType", "7001"}, {"UDFstring", ""}};
        // Quoting keeps the comma inside the variety, doubled quotes in the comment become one
        // quote each, and grade 12 shows as MS-60.
        QTest::newRow("texts as written")
            << line({{4, "\"1955/55, doubled\""}, {5, "12"}, {6, "NGC"}, {10, "\"from \"\"Bob\"\"\""}, {13, "n"},
                     {14, "box3"}, {16, "/p/o.jpg"}, {17, "/p/r.jpg"}})
            << "1909-S 1955/55, doubled MS-60 Lincoln Cents/United States"
            << H{{"Variety", "1955/55, doubled"}, {"Comment", "from \"Bob\""}, {"Notes", "n"}, {"Stored", "box3"},
                 {"Obverse", "/p/o.jpg"}, {"Reverse", "/p/r.jpg"}, {"Grade", "12"}, {"Gradedby", "NGC"}};
        QTest::newRow("grade title") << line({{5, "22"}}) << "1909-S MS-70 Lincoln Cents/United States"
                                     << H{{"Grade", "22"}};
        QTest::newRow("last grade") << line({{5, "33"}}) << "1909-S PF-70 Lincoln Cents/United States"
                                    << H{{"Grade", "33"}};
        // A mint of one quoted blank drops the hyphen after the year.
        QTest::newRow("no mint or variety") << line({{3, "\" \""}}) << "1909  Lincoln Cents/United States" << H{};
        // section(0, 16) keeps the first 17 comma-separated fields, one short.
        QTest::newRow("17 fields") << line().section(u',', 0, 16)
                                   << "Line 1 rejected, insufficient number of fields: 17 fields where 18 are expected"
                                   << H{};
        QTest::newRow("one field") << "7001"
                                   << "Line 1 rejected, insufficient number of fields: 1 field where 18 are expected"
                                   << H{};
        // The newline only ends the line, so the file has one line, and it has no fields.
        QTest::newRow("empty line") << "\n"
                                    << "Line 1 rejected, insufficient number of fields: 0 fields where 18 are expected"
                                    << H{};
        // The unclosed quote runs to the end of the line, so fields 3 to 17 become one field and
        // the line has 4.
        QTest::newRow("unclosed quote") << line({{3, "\"S"}})
                                        << "Line 1 rejected, insufficient number of fields: 4 fields where 18 are expected"
                                        << H{};
        // The rejection echoes the item field as written and the series number read.
        QTest::newRow("unknown series") << line({{0, "999"}, {1, "12"}})
                                        << "Line 1/Item number 12/Series 999 not found" << H{};
        // Leading digits are read and trailing text ignored, so "7001abc" finds series 7001.
        QTest::newRow("series with trailing text") << line({{0, "7001abc"}}) << "1909-S  Lincoln Cents/United States"
                                                   << H{{"CoinType", "7001"}};
        // No digits read as series 0, and the item text "x1" is echoed unchanged.
        QTest::newRow("series of no number") << line({{0, "abc"}, {1, "x1"}})
                                             << "Line 1/Item number x1/Series 0 not found" << H{};
        // An unquoted blank splits a field, so "S D" becomes two fields and every later field
        // shifts right by one. Column 8 then holds the empty graded-by value, and the line has 19
        // fields. Both problems are reported, joined by "; ".
        QTest::newRow("mint with a blank, unquoted")
            << line({{3, "S D"}})
            << "Line 1 rejected, error encountered in parsing: the purchase date in column 8 is empty; the line has "
               "more than the 18 fields expected"
            << H{};
        QTest::newRow("mint with a blank, quoted") << line({{3, "\"S D\""}}) << "1909-S D  Lincoln Cents/United States"
                                                   << H{{"Mint", "S D"}};
        // Columns in messages count from 1, so index 7 is column 8.
        QTest::newRow("empty date") << line({{7, ""}}) << parsing + "the purchase date in column 8 is empty" << H{};
        // Dates must fall in years 1 to 9999; year 0 here and year 10000 in the next row are both
        // refused.
        QTest::newRow("date before year 1") << line({{7, "1/2/0000"}})
                                            << parsing + "the purchase date in column 8 \"1/2/0000\" is not a date written "
                                                 "M/d/yyyy"
                                            << H{};
        QTest::newRow("date past 9999") << line({{7, "1/2/10000"}})
                                        << parsing + "the purchase date in column 8 \"1/2/10000\" is not a date written "
                                             "M/d/yyyy"
                                        << H{};
        // Grades run from -1 (none) to 33; 34 and -2 are both refused.
        QTest::newRow("grade above the tables") << line({{5, "34"}})
                                                << parsing + "the grade in column 6 \"34\" is not a grade from -1 to 33" << H{};
        QTest::newRow("grade below none") << line({{5, "-2"}})
                                          << parsing + "the grade in column 6 \"-2\" is not a grade from -1 to 33" << H{};
        // Each bad value appears in column order; a value longer than 40 characters is cut to 40
        // and ends with an ellipsis.
        QTest::newRow("grade and date, long value cut") << line({{5, "99"}, {7, QString(50, u'x')}})
                                                        << parsing + "the grade in column 6 \"99\" is not a grade from -1 to "
                                                             "33; the purchase date in column 8 \"" + QString(40, u'x')
                                                               + QChar(0x2026) + "\" is not a date written M/d/yyyy"
                                                        << H{};
        // Both "$" and "0x" mark hexadecimal, so 1F reads as year 31.
        QTest::newRow("year in dollar hex") << line({{2, "$1F"}}) << "31-S  Lincoln Cents/United States"
                                            << H{{"Year", "31"}};
        QTest::newRow("year in 0x hex") << line({{2, "0x1F"}}) << "31-S  Lincoln Cents/United States"
                                        << H{{"Year", "31"}};
        // A year that is not a number becomes 0 and the line is still accepted.
        QTest::newRow("year of no number") << line({{2, "abc"}}) << "0-S  Lincoln Cents/United States"
                                           << H{{"Year", "0"}};
        // An overflowing year is clamped to the largest qint32, not rejected.
        QTest::newRow("huge year") << line({{2, "99999999999999999"}}) << "2147483647-S  Lincoln Cents/United States"
                                   << H{{"Year", "2147483647"}};
        // A quantity below 1 counts as one coin, and an empty status counts it as had.
        QTest::newRow("quantity -3") << line({{11, "-3"}}) << "1909-S  Lincoln Cents/United States"
                                     << H{{"Counts", "1/0/0/0"}};
        QTest::newRow("quantity 0") << line({{11, "0"}}) << "1909-S  Lincoln Cents/United States"
                                    << H{{"Counts", "1/0/0/0"}};
        // A fractional quantity is truncated, 2.9 giving 2, and the status "Need" puts it in Need.
        QTest::newRow("quantity 2.9") << line({{11, "2.9"}, {12, "Need"}}) << "1909-S  Lincoln Cents/United States"
                                      << H{{"Counts", "0/2/0/0"}};
        QTest::newRow("sold") << line({{11, "4"}, {12, "SOLD"}}) << "1909-S  Lincoln Cents/United States"
                              << H{{"Counts", "0/0/0/4"}};
        // A status other than those recognised counts the coins as had.
        QTest::newRow("other status is had") << line({{11, "3"}, {12, "selling"}})
                                             << "1909-S  Lincoln Cents/United States" << H{{"Counts", "3/0/0/0"}};
        // Item numbers below 0, above 10,000,000, or already held in the collection (5 here)
        // become 0, to be numbered at accept; 10,000,000 and the free 11 are kept.
        QTest::newRow("item below 0") << line({{1, "-4"}}) << "1909-S  Lincoln Cents/United States"
                                      << H{{"Inventory", "0"}};
        QTest::newRow("item past ten million") << line({{1, "10000001"}}) << "1909-S  Lincoln Cents/United States"
                                               << H{{"Inventory", "0"}};
        QTest::newRow("item ten million") << line({{1, "10000000"}}) << "1909-S  Lincoln Cents/United States"
                                          << H{{"Inventory", "10000000"}};
        QTest::newRow("item in use") << line({{1, "5"}}) << "1909-S  Lincoln Cents/United States"
                                     << H{{"Inventory", "0"}};
        QTest::newRow("item free") << line({{1, "11"}}) << "1909-S  Lincoln Cents/United States"
                                   << H{{"Inventory", "11"}};
        // Only "T", in either case, sets the mint error; "yes" leaves it off.
        QTest::newRow("mint error only for T") << line({{15, "yes"}}) << "1909-S  Lincoln Cents/United States"
                                               << H{{"MintError", "F"}};
        // A NUL inside a field is kept in the value and the shown text, and the fields after it
        // still parse.
        QTest::newRow("NUL inside a field") << line({{3, QStringLiteral("S") + QChar(0) + QStringLiteral("D")},
                                                     {6, "NGC"}})
                                            << QStringLiteral("1909-S") + QChar(0) + QStringLiteral("D  Lincoln Cents/United States")
                                            << H{{"Mint", QStringLiteral("S") + QChar(0) + QStringLiteral("D")},
                                                 {"Gradedby", "NGC"}, {"Purchased", "37623"}};
        // With no user fields, any fields past the eighteenth are ignored, even thousands of them.
        QTest::newRow("thousands of fields") << line({}, QStringList(5000, QStringLiteral("x")))
                                             << "1909-S  Lincoln Cents/United States" << H{};
    }
    // Every row must read as exactly one line. A rejected row must list no expected fields; an
    // accepted one compares only the fields it lists.
    void readsLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(Fields, expected);
        MainData data;
        makeFixture(data);
        Read read = readAll(data, text);
        QCOMPARE(read.lines, 1);
        if (read.coins.empty()) {
            QCOMPARE(read.rejected, QStringList{shown});
            QVERIFY(expected.isEmpty());
            return;
        }
        QCOMPARE(read.accepted, QStringList{shown});
        const tCoinInfo &coin = *read.coins.front();
        checkWellFormed(coin, data);
        const QHash<QString, QString> got = fieldsOf(coin);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(got.value(it.key()), it.value());
    }

    void pricesFollowTheDecimalSeparator_data()
    {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("thousands");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("expected");
        // A price is read with the separators set here; a line whose price cannot be read still
        // loads with a price of 0.
        QTest::newRow("point") << "." << "," << "\"$1,234.50\"" << 1234.5;
        // With a comma for decimals, "$1,234.50" cannot be read and gives 0; so does "1.234", as
        // the point is not taken for grouping.
        QTest::newRow("comma") << "," << "." << "\"$1,234.50\"" << 0.0;
        QTest::newRow("comma, point not grouping") << "," << "." << "1.234" << 0.0;
        // Text around the digits is ignored, so "EUR 12" gives 12.
        QTest::newRow("comma, digits only") << "," << "." << "\"EUR 12\"" << 12.0;
        QTest::newRow("two points") << "." << "," << "1.2.3" << 0.0;
        QTest::newRow("no digits") << "." << "," << "free" << 0.0;
        // Thirty nines exceed the largest amount and give 0 instead of overflowing.
        QTest::newRow("past the largest amount") << "." << "," << QString(30, u'9') << 0.0;
    }
    void pricesFollowTheDecimalSeparator()
    {
        QFETCH(QString, decimal);
        QFETCH(QString, thousands);
        QFETCH(QString, price);
        QFETCH(double, expected);
        setNumberLocale({decimal, thousands});
        MainData data;
        makeFixture(data);
        // The same price goes to the purchase and sell columns, so both must read alike.
        Read read = readAll(data, line({{8, price}, {9, price}}));
        QCOMPARE(read.coins.size(), std::size_t(1));
        QCOMPARE(read.coins.front()->PurchasePrice.toDouble(), expected);
        QCOMPARE(read.coins.front()->SellPrice.toDouble(), expected);
    }

    void userFieldValues_data()
    {
        QTest::addColumn<QList<qint32>>("types");
        // These values follow the 18 fields, one per user field in UDFlist order.
        QTest::addColumn<QStringList>("values"); // line fields from 18 on
        QTest::addColumn<QString>("expected");
        QTest::newRow("pick list and check box") << QList<qint32>{2, 4} << QStringList{"whatever", "yes"} << "-1,T";
        // With no values given, each field takes a default for its type; the fourth, of type 6,
        // receives kToday.
        QTest::newRow("every kind, line too short")
            << QList<qint32>{2, 4, 5, 6, 7, 10, 0} << QStringList{}
            << QStringLiteral("-1,F,$0.00,%1,0,,").arg(kToday);
        QTest::newRow("check box 1") << QList<qint32>{4} << QStringList{"1"} << "T";
        QTest::newRow("check box no") << QList<qint32>{4} << QStringList{"no"} << "F";
        QTest::newRow("check box True") << QList<qint32>{4} << QStringList{"True"} << "T";
        // Given values are kept as written, quotes included, except for the type-10 field, which
        // stays empty.
        QTest::newRow("values as written")
            << QList<qint32>{0, 5, 6, 7, 10, 1} << QStringList{"\"a b\"", "$5", "1/1/2000", "42", "gone", "hist"}
            << "\"a b\",$5,1/1/2000,42,,hist";
        // Values past the last user field are dropped.
        QTest::newRow("fields past the last ignored") << QList<qint32>{0} << QStringList{"one", "two", "three"}
                                                      << "one";
        QTest::newRow("some given, the rest missing") << QList<qint32>{0, 7, 6} << QStringList{"x"}
                                                      << QStringLiteral("x,0,%1").arg(kToday);
    }
    void userFieldValues()
    {
        QFETCH(QList<qint32>, types);
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        MainData data;
        makeFixture(data);
        addUserFields(data, types);
        Read read = readAll(data, line({}, values));
        QCOMPARE(read.coins.size(), std::size_t(1));
        QCOMPARE(read.coins.front()->UDFstring, expected);
        checkWellFormed(*read.coins.front(), data);
    }

    void countsLinesAndReasons()
    {
        MainData data;
        makeFixture(data);
        // CR LF, a lone CR and LF each end a line, and the final newline starts no fifth line.
        const QString text = line() + "\r\n" + line({{0, "999"}, {1, "12"}}) + "\r" + "1,2,3" + "\n" + line({{3, "D"}}) + "\n";
        Read read = readAll(data, text);
        QCOMPARE(read.lines, 4);
        // Accepted and rejected texts keep file order, and each rejection names its own line
        // number.
        QCOMPARE(read.accepted, (QStringList{"1909-S  Lincoln Cents/United States", "1909-D  Lincoln Cents/United States"}));
        QCOMPARE(read.rejected, (QStringList{"Line 2/Item number 12/Series 999 not found",
                                             "Line 3 rejected, insufficient number of fields: 3 fields where 18 "
                                             "are expected"}));
    }

    void readsTheSampleFile()
    {
        MainData data;
        makeFixture(data);
        QString text;
        QString error;
        // The sample file sits with the tests; QFINDTESTDATA locates it.
        QVERIFY(readImportFile(QFINDTESTDATA("data/sample.QVI"), text, error));
        Read read = readAll(data, text);
        QCOMPARE(read.lines, 7);
        // Series 7000 lies directly under the top folder, so the text shows only United States.
        QCOMPARE(read.accepted, (QStringList{"1909-S VDB  Lincoln Cents/United States",
                                             "1910-D MS-60 Lincoln Cents/United States",
                                             "1955-S D Double die MS-70 Lincoln Cents/United States",
                                             "1999-P PF-70 United States"}));
        QCOMPARE(read.rejected, (QStringList{"Line 4/Item number 12/Series 999 not found",
                                             "Line 5 rejected, error encountered in parsing: the purchase date in "
                                             "column 8 is empty",
                                             "Line 7 rejected, insufficient number of fields: 4 fields where 18 are "
                                             "expected"}));
    }

    void lineEnds_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("finalEnd");
        QTest::newRow("LF") << "\n" << true;
        QTest::newRow("CR LF") << "\r\n" << true;
        QTest::newRow("CR") << "\r" << true;
        QTest::newRow("LF, no final end") << "\n" << false;
        QTest::newRow("CR, no final end") << "\r" << false;
    }
    void lineEnds()
    {
        QFETCH(QString, separator);
        QFETCH(bool, finalEnd);
        MainData data;
        makeFixture(data);
        // Years 1, 2 and 3 identify the lines; without a final line end the third must still be
        // read.
        const QString text = line({{2, "1"}}) + separator + line({{2, "2"}}) + separator + line({{2, "3"}}) +
                             (finalEnd ? separator : QString());
        Read read = readAll(data, text);
        QCOMPARE(read.lines, 3);
        QCOMPARE(read.coins.size(), std::size_t(3));
        // The third coin's year shows the last line was read even without a final line end.
        QCOMPARE(read.coins[2]->Year, 3);
        QVERIFY(read.rejected.isEmpty());
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString cafe = QStringLiteral("Caf\u00e9");
        // Valid UTF-8 is decoded as UTF-8, and a leading byte-order mark is dropped.
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9,x") << cafe + ",x";
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF" "Caf\xC3\xA9") << cafe;
        QTest::newRow("Windows-1252") << QByteArray("Caf\xE9") << cafe;
        // A UTF-8 sequence cut off at the end is not valid UTF-8, so the whole text reads as
        // Windows-1252.
        QTest::newRow("UTF-8 cut off at the end") << QByteArray("Caf\xC3") << QStringLiteral("Caf\u00c3");
        QTest::newRow("Windows-1252 euro and quotes") << QByteArray("\x80\x96") << QStringLiteral("\u20ac\u2013");
        // One invalid byte anywhere makes every byte read as Windows-1252, including a pair that
        // would be valid UTF-8.
        QTest::newRow("invalid UTF-8 reads as Windows-1252") << QByteArray("\xC3\xA9\xFF") << QStringLiteral("\u00c3\u00a9\u00ff");
        QTest::newRow("plain ASCII") << QByteArray("7001,0") << "7001,0";
        QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QStringLiteral("a") + QChar(0) + "b";
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(decodeImportText(bytes), expected);
    }

    void readsCafeFromEitherEncoding()
    {
        QTemporaryDir folder;
        MainData data;
        makeFixture(data);
        const QString text = line({{13, "Caf\u00e9"}});
        // The same line is written once as UTF-8 and once as Latin-1; in Latin-1 é is one byte
        // that Windows-1252 decodes the same way, so both must give Café in Notes.
        for (const QByteArray &bytes : {text.toUtf8(), QByteArray(text.toLatin1())}) {
            const QString path = folder.filePath(QStringLiteral("coins.QVI"));
            QFile file(path);
            // Truncate makes the second write replace the first file instead of following it.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            QString decoded;
            QString error;
            QVERIFY(readImportFile(path, decoded, error));
            Read read = readAll(data, decoded);
            QCOMPARE(read.coins.size(), std::size_t(1));
            QCOMPARE(read.coins.front()->Notes, QStringLiteral("Caf\u00e9"));
        }
    }

    void refusesFilesItCannotRead()
    {
        QTemporaryDir folder;
        QString text = QStringLiteral("unchanged");
        QString error;
        const QString missing = folder.filePath(QStringLiteral("missing.QVI"));
        // A failed read must leave the text untouched and give an error naming the file and saying
        // nothing was imported.
        QVERIFY(!readImportFile(missing, text, error));
        QVERIFY2(error.startsWith(QStringLiteral("The import file \"%1\" could not be read: ").arg(missing)),
                 qPrintable(error));
        QVERIFY(error.endsWith(QStringLiteral(". Nothing was imported.")));
        QCOMPARE(text, QStringLiteral("unchanged"));

        // One byte past the limit is refused without being read.
        const QString large = folder.filePath(QStringLiteral("large.QVI"));
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize creates a file one byte over the limit without writing its content; the refusal
        // comes from the size alone.
        QVERIFY(file.resize(kMaxImportFileSize + 1));
        file.close();
        QVERIFY(!readImportFile(large, text, error));
        QVERIFY2(error.contains(QStringLiteral("too large")), qPrintable(error));
        QCOMPARE(text, QStringLiteral("unchanged"));
    }

    void findsSeriesInEveryTopLevelFolder()
    {
        MainData data;
        const Fixture f = makeFixture(data);
        // Series the collection reader keeps as further top-level folders.
        SeriesNode *orphan = data.Tree.addNode(nullptr, QStringLiteral("Orphans"));
        orphan->info.CoinType = 8000;
        SeriesNode *again = data.Tree.addNode(orphan, QStringLiteral("Cents again"));
        again->info.CoinType = 7001;
        CoinImportReader reader(data, QString(), kToday);
        // Every top-level folder is searched: 8000 is found outside the fixture's root, and the
        // duplicate 7001 resolves to the fixture's cents, which lies under the first top-level
        // folder.
        QCOMPARE(reader.FindSeriesNode(8000), orphan);
        QCOMPARE(reader.FindSeriesNode(7001), f.cents);
        // The root itself is found by its number; 4 exists nowhere and gives nullptr.
        QCOMPARE(reader.FindSeriesNode(1), f.root);
        QCOMPARE(reader.FindSeriesNode(4), nullptr);
        Read read = readAll(data, line({{0, "8000"}}));
        // For a series that is itself a top-level folder, the shown text gives its own name.
        QCOMPARE(read.accepted, QStringList{"1909-S  Orphans"});
        QCOMPARE(read.coins.front()->Folder, orphan);
    }

    void acceptsInReverseOrder()
    {
        MainData data;
        const Fixture f = makeFixture(data);
        // Lines A, B and C have years 1, 2 and 3; B is sold.
        Read read = readAll(data, line({{2, "1"}}) + '\n' + line({{2, "2"}, {12, "sold"}}) + '\n' + line({{2, "3"}}));
        QCOMPARE(read.coins.size(), std::size_t(3));
        // Accept takes the coins out of read.coins and appends them last line first, so C lands at
        // index 10.
        const ImportAcceptance done = acceptImportedCoins(data, read.coins, false, true);
        QVERIFY(read.coins.empty());
        QCOMPARE(data.CoinList.size(), std::size_t(13));
        // C, B, A at the end, numbered 11, 12, 13 in that order.
        QCOMPARE(data.CoinList[10]->Year, 3);
        QCOMPARE(data.CoinList[11]->Year, 2);
        QCOMPARE(data.CoinList[12]->Year, 1);
        QCOMPARE(data.CoinList[10]->Inventory, 11);
        QCOMPARE(data.CoinList[11]->Inventory, 12);
        QCOMPARE(data.CoinList[12]->Inventory, 13);
        QCOMPARE(data.MaxInventory, 13);
        // Only the three new coins keep User1; the even-numbered old coins lose the mark
        // makeFixture gave them.
        for (std::size_t i = 0; i < data.CoinList.size(); ++i)
            QCOMPARE(data.CoinList[i]->User1, i >= 10);
        QCOMPARE(f.cents->info.EntryCount, 13);
        QCOMPARE(f.states->info.EntryCount, 13);
        QCOMPARE(f.root->info.EntryCount, 13);
        // countedSeries lists the series whose counts changed, from the coins' series up to the
        // root.
        QCOMPARE(done.countedSeries, (QList<SeriesNode *>{f.cents, f.states, f.root}));
        // Of the four count filters, only Have and Sold are switched on, as no new coin is needed
        // or for sale.
        QVERIFY(done.showHave && done.showSold && !done.showNeed && !done.showSell);
        QCOMPARE(done.coinsAdded, 3);
        QCOMPARE(done.binAdded, 3);
        QCOMPARE(data.BinList.size(), 3);
        // With autobin on, every new coin goes to the bin, the first appended (C) first.
        QCOMPARE(data.BinList.at(0), data.CoinList[10].get());
        QVERIFY(data.DataModified);
        checkCollection(data);
    }

    void acceptsNothingWhenEveryLineWasRejected()
    {
        MainData data;
        const Fixture f = makeFixture(data);
        // An empty line, a three-field line and a bad date give three rejections and no coins.
        Read read = readAll(data, QStringLiteral("\n1,2,3\n") + line({{7, "never"}}));
        QCOMPARE(read.rejected.size(), 3);
        const ImportAcceptance done = acceptImportedCoins(data, read.coins, false, true);
        QCOMPARE(data.CoinList.size(), std::size_t(10));
        QCOMPARE(data.BinList.size(), 0);
        QCOMPARE(done.binAdded, 0);
        QCOMPARE(f.root->info.EntryCount, 10);
        QCOMPARE(data.MaxInventory, 10);
        // The old User1 marks are cleared even when there is nothing to add.
        QVERIFY(std::none_of(data.CoinList.begin(), data.CoinList.end(), [](const auto &c) { return c->User1; }));
    }

    void autobinOffLeavesTheBin()
    {
        MainData data;
        makeFixture(data);
        Read read = readAll(data, line());
        // With autobin off, the coin is added but the bin stays empty.
        acceptImportedCoins(data, read.coins, false, false);
        QCOMPARE(data.BinList.size(), 0);
        QCOMPARE(data.CoinList.size(), std::size_t(11));
    }

    void itemNumbers_data()
    {
        QTest::addColumn<int>("coins");       // the collection's coins hold 1 to this
        QTest::addColumn<qint32>("maximum");  // MaxInventory
        QTest::addColumn<bool>("reuse");
        QTest::addColumn<QStringList>("items"); // the lines' item fields, first to last
        QTest::addColumn<QList<qint32>>("expected");
        // Two lines of one file with the same free number: the first keeps it.
        QTest::newRow("same free number twice") << 10 << 10 << false << QStringList{"50", "50"}
                                                << QList<qint32>{50, 51};
        // Without counting kept numbers, line 2 would get 6 as well.
        QTest::newRow("new number below a kept one") << 5 << 5 << false << QStringList{"6", "0"}
                                                     << QList<qint32>{6, 7};
        QTest::newRow("kept number after the new one") << 5 << 5 << false << QStringList{"0", "6"}
                                                       << QList<qint32>{7, 6};
        // An empty collection would start again at 1.
        QTest::newRow("empty collection with a kept number") << 0 << 0 << false << QStringList{"1", "0"}
                                                             << QList<qint32>{1, 2};
        // With no coins the numbering starts at 1 despite MaxInventory 40, and as coins are
        // numbered last line first, the second line gets 1.
        QTest::newRow("empty collection") << 0 << 40 << false << QStringList{"0", "0"} << QList<qint32>{2, 1};
        // Worked: the kept 12 is counted first, the third line's coin; the second line then takes
        // the free 11, and the first skips 12 to take 13.
        QTest::newRow("reuse passes kept numbers") << 10 << 10 << true << QStringList{"0", "0", "12"}
                                                   << QList<qint32>{13, 11, 12};
        // All three numbers are refused at read time and become 0, so the lines are numbered 11,
        // 12 and 13 from the last line back.
        QTest::newRow("numbers in use replaced") << 10 << 10 << false << QStringList{"3", "10000001", "-4"}
                                                 << QList<qint32>{13, 12, 11};
    }
    void itemNumbers()
    {
        QFETCH(int, coins);
        QFETCH(qint32, maximum);
        QFETCH(bool, reuse);
        QFETCH(QStringList, items);
        QFETCH(QList<qint32>, expected);
        MainData data;
        makeFixture(data, coins);
        // Set after makeFixture so a row can test a maximum above the highest number held.
        data.MaxInventory = maximum;
        QString text;
        for (const QString &item : items)
            text += line({{1, item}}) + '\n';
        Read read = readAll(data, text);
        QCOMPARE(read.coins.size(), std::size_t(items.size()));
        acceptImportedCoins(data, read.coins, reuse, false);
        QList<qint32> got;
        // New coins sit at index coins and after, last line first, so walking back from the end
        // lists their numbers in line order.
        for (std::size_t i = data.CoinList.size(); i-- > std::size_t(coins);)
            got.append(data.CoinList[i]->Inventory);
        QCOMPARE(got, expected);
        checkCollection(data);
    }

    void reuseFillsGapsAroundKeptNumbers()
    {
        MainData data;
        makeFixture(data, 5);
        // Removing the third coin frees number 3 while MaxInventory stays 5.
        data.CoinList.erase(data.CoinList.begin() + 2); // number 3 is free
        // The first line asks for the freed 3; the other two are unnumbered.
        Read read = readAll(data, line({{1, "3"}}) + '\n' + line() + '\n' + line());
        acceptImportedCoins(data, read.coins, true, false);
        QCOMPARE(data.CoinList[4]->Inventory, 6);
        QCOMPARE(data.CoinList[5]->Inventory, 7);
        // The first line keeps 3, so reuse cannot hand 3 to another line; the two new numbers
        // continue at 6 and 7.
        QCOMPARE(data.CoinList[6]->Inventory, 3);
    }

    // The one pass gives what one AssignInventory call per coin gives.
    void numbersMatchSuccessiveAssignments()
    {
        // A fixed seed makes each round repeatable; a failing round can be rerun.
        QRandomGenerator random(43);
        for (int round = 0; round < 300; ++round) {
            const bool reuse = random.bounded(2) == 1;
            MainData a;
            MainData b;
            QSet<qint32> taken;
            const int coins = int(random.bounded(30));
            const qint32 span = qint32(random.bounded(5, 1200));
            for (MainData *data : {&a, &b}) {
                // Reseeding with the round number builds a and b coin for coin the same.
                QRandomGenerator same(round);
                for (int i = 0; i < coins; ++i) {
                    auto coin = std::make_unique<tCoinInfo>();
                    coin->Inventory = qint32(same.bounded(1, span));
                    data->CoinList.push_back(std::move(coin));
                }
                // One collection in three also gets an undo record that owns a coin; its number is
                // counted into MaxInventory below.
                if (same.bounded(3) == 0) {
                    auto record = std::make_unique<tUndoCoinInfo>();
                    record->ownedCoin = std::make_unique<tCoinInfo>();
                    record->ownedCoin->Inventory = qint32(same.bounded(1, span));
                    record->CoinInfo = record->ownedCoin.get();
                    data->UndoCoinList.push_back(std::move(record));
                }
                // Duplicates among the collection's own coins are left out, and MaxInventory is
                // at least every number held: both sides start from a sound collection.
                QSet<qint32> seen;
                std::erase_if(data->CoinList, [&seen](const auto &c) {
                    const bool dup = seen.contains(c->Inventory);
                    seen.insert(c->Inventory);
                    return dup;
                });
                // seen is the same for a and b, so taken may come from either.
                taken = seen;
                data->MaxInventory = 0;
                for (qint32 number : seen)
                    data->MaxInventory = std::max(data->MaxInventory, number);
                for (const auto &record : data->UndoCoinList)
                    data->MaxInventory = std::max(data->MaxInventory, record->CoinInfo->Inventory);
            }
            // MaxInventory may be up to 2 above the highest number held, as in a collection whose
            // top coin was deleted.
            const qint32 maximum = a.MaxInventory + qint32(random.bounded(3));
            a.MaxInventory = b.MaxInventory = maximum;
            QList<qint32> items;
            const int lines = int(random.bounded(1, 40));
            for (int i = 0; i < lines; ++i) {
                // About one line in three asks for a number, up to 39 past the range used; a
                // number already taken, by the collection or an earlier line, becomes 0, so kept
                // numbers are distinct.
                qint32 item = random.bounded(3) == 0 ? qint32(random.bounded(1, span + 40)) : 0;
                if (taken.contains(item))
                    item = 0;
                if (item)
                    taken.insert(item);
                items.append(item);
            }
            std::vector<std::unique_ptr<tCoinInfo>> imported;
            for (qint32 item : items) {
                imported.push_back(std::make_unique<tCoinInfo>());
                imported.back()->Inventory = item;
            }
            // a is numbered in one pass; b is numbered by one AssignInventory call per coin; each
            // coin's number and the final MaxInventory must agree.
            numberImportedCoins(a, imported, reuse);
            const QList<qint32> expected = referenceNumbers(b, items, reuse);
            for (qsizetype i = 0; i < items.size(); ++i)
                QCOMPARE(imported[std::size_t(i)]->Inventory, expected.at(i));
            QCOMPARE(a.MaxInventory, b.MaxInventory);
        }
    }

    // Every truncation of a sample file and seeded byte mutations: no crash, every coin read is
    // well formed, and after the accept the counts are exact and no number is held twice.
    void hostileFiles()
    {
        // The sample mixes a quoted mint and price, the last grade with Need, series 7000 with a
        // hexadecimal item, an unknown series, user values, a line of mostly empty fields and
        // doubled quotes.
        const QList<QString> lines = {
            line({{1, "11"}, {3, "\"S D\""}, {8, "\"$1,234.50\""}}),
            line({{1, "11"}, {5, "33"}, {12, "Need"}}),
            line({{0, "7000"}, {1, "$7"}, {7, "12/31/1999"}}),
            line({{0, "999"}}),
            line({{1, "0x20"}, {11, "-3"}, {12, " sold "}}, {"yes", "\"a, b\"", "$3"}),
            QStringLiteral("7001,,,,,,,1/1/2001,,,,,,,,,,"),
            line({{5, "12"}, {13, "\"multi \"\"quoted\"\" note\""}}),
        };
        const QByteArray sample = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        QList<QByteArray> inputs;
        // Every prefix, from empty to the whole file, so cuts fall inside quotes, fields and line
        // ends.
        for (qsizetype cut = 0; cut <= sample.size(); ++cut)
            inputs.append(sample.left(cut));
        QRandomGenerator random(4343);
        // Bytes that matter to splitting, quoting, numbers, dates and decoding, along with a NUL
        // and bytes that break UTF-8.
        const char pool[] = {',', '"', '\n', '\r', '\0', ' ', '$', '-', '9', 'x', '\xC3', '\xFF', '/', '.'};
        for (int i = 0; i < 1500; ++i) {
            QByteArray mutated = sample;
            const int changes = int(random.bounded(1, 8));
            for (int c = 0; c < changes; ++c) {
                const qsizetype at = random.bounded(mutated.size());
                // Each change overwrites a byte with one from the pool, deletes a byte, or inserts
                // any byte value.
                switch (random.bounded(3)) {
                case 0: mutated[at] = pool[random.bounded(int(sizeof pool))]; break;
                case 1: mutated.remove(at, 1); break;
                default: mutated.insert(at, char(random.bounded(256))); break;
                }
            }
            inputs.append(mutated);
        }
        for (const QByteArray &bytes : inputs) {
            MainData data;
            makeFixture(data);
            // Three user fields, so extra fields on a line are read too.
            addUserFields(data, {4, 0, 5});
            Read read = readAll(data, decodeImportText(bytes));
            for (const auto &coin : read.coins) {
                checkWellFormed(*coin, data);
                // The helper's failures return only from it; failing here stops the test and
                // prints the input percent-encoded so it can be replayed.
                if (QTest::currentTestFailed())
                    QFAIL(bytes.toPercentEncoding().constData());
            }
            // Even-sized inputs accept with reuse and odd-sized ones without, so both numbering
            // modes meet broken input.
            acceptImportedCoins(data, read.coins, bytes.size() % 2 == 0, true);
            checkCollection(data);
            if (QTest::currentTestFailed())
                QFAIL(bytes.toPercentEncoding().constData());
        }
    }
};

// A test with no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestCoinImport)
#include "test_coin_import.moc"
