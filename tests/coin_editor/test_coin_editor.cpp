// The coin editor's rules: typed amounts, the store into the shown and the selected coins with
// its undo records, the notes' line breaks, the year-and-mint and modifier lists, item numbers.
#include "catalogue/coin_editor.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

namespace {

// Checks the coin editor's helpers through QTest's paired _data and test slots; init and cleanup
// put the point-and-comma locale in place around every slot. amount turns a table's text into
// Currency and stops the run when parseMoney refuses it. fieldText, setField and store map the
// same field names to the same coin members. This lets one storeRules table set two coins, run the
// matching CoinStore call and read both back as text. CoinStore takes the shown coin, the targets
// from storeTargets and a hook run on each coin just before it is written; the tests use the hook
// to count writes or push undo records.
Currency amount(const QString &text)
{
    Currency value;
    if (!parseMoney(text, value))
        qFatal("not an amount: %s", qPrintable(text));
    return value;
}

// A field of a coin as text, so one table can state several kinds of field.
QString fieldText(const tCoinInfo &coin, const QString &field)
{
    if (field == QLatin1String("Comment"))
        return coin.Comment;
    if (field == QLatin1String("Stored"))
        return coin.Stored;
    // Four decimals, so amounts below a cent stay visible, as in "5.6710".
    if (field == QLatin1String("PurchasePrice"))
        return formatCurrency(QStringLiteral("0.0000"), coin.PurchasePrice);
    if (field == QLatin1String("Purchased"))
        return QString::number(coin.Purchased);
    // Folds the two locks into one word: none, buy, sell or both.
    if (field == QLatin1String("Locks"))
        return coin.BuyLock ? (coin.SellLock ? QStringLiteral("both") : QStringLiteral("buy"))
                            : (coin.SellLock ? QStringLiteral("sell") : QStringLiteral("none"));
    // Joins year, mint and variety with "|", the same form setField and store split.
    if (field == QLatin1String("YearMintVariety"))
        return QStringLiteral("%1|%2|%3").arg(coin.Year).arg(coin.Mint, coin.Variety);
    qFatal("unknown field %s", qPrintable(field));
}

void setField(tCoinInfo &coin, const QString &field, const QString &text)
{
    if (field == QLatin1String("Comment")) {
        coin.Comment = text;
    } else if (field == QLatin1String("Stored")) {
        coin.Stored = text;
    } else if (field == QLatin1String("PurchasePrice")) {
        coin.PurchasePrice = amount(text);
    } else if (field == QLatin1String("Purchased")) {
        // toInt gives 0 for text that is not a whole number.
        coin.Purchased = text.toInt();
    } else if (field == QLatin1String("Locks")) {
        // "both" sets each lock and "none" neither.
        coin.BuyLock = text == QLatin1String("buy") || text == QLatin1String("both");
        coin.SellLock = text == QLatin1String("sell") || text == QLatin1String("both");
    } else if (field == QLatin1String("YearMintVariety")) {
        const QStringList parts = text.split(QLatin1Char('|'));
        // A missing part reads as 0 or empty through value, and "1921|D|" leaves the variety
        // empty.
        coin.Year = parts.value(0).toInt();
        coin.Mint = parts.value(1);
        coin.Variety = parts.value(2);
    } else {
        qFatal("unknown field %s", qPrintable(field));
    }
}

// Sends each field to its CoinStore call; for Locks only "buy" and "sell" tick a lock, so "none"
// clears both.
void store(CoinStore &store, const QString &field, const QString &text)
{
    if (field == QLatin1String("Comment")) {
        store.text(&tCoinInfo::Comment, text);
    } else if (field == QLatin1String("Stored")) {
        store.text(&tCoinInfo::Stored, text);
    } else if (field == QLatin1String("PurchasePrice")) {
        // Prices go through amount, so a bad price in the table stops the run here too.
        store.price(&tCoinInfo::PurchasePrice, amount(text));
    } else if (field == QLatin1String("Purchased")) {
        store.number(&tCoinInfo::Purchased, text.toInt());
    } else if (field == QLatin1String("Locks")) {
        store.locks(text == QLatin1String("buy"), text == QLatin1String("sell"));
    } else if (field == QLatin1String("YearMintVariety")) {
        const QStringList parts = text.split(QLatin1Char('|'));
        store.yearMintVariety(parts.value(0).toInt(), parts.value(1), parts.value(2));
    }
}

// Every entry has the same coin type, so only year, mint, variety and GM set entries apart; the
// variety is packed with PackVariety before it is stored.
std::unique_ptr<tPriceInfo> entry(qint32 year, const QString &mint, const QString &variety = {}, const QString &gm = {})
{
    auto price = std::make_unique<tPriceInfo>();
    price->CoinType = 1001;
    price->Year = year;
    price->Mint = mint;
    price->Variety = PackVariety(variety);
    price->GM = gm;
    return price;
}

// The list borrows from entries, which must outlive it.
QList<tPriceInfo *> pointers(const std::vector<std::unique_ptr<tPriceInfo>> &entries)
{
    QList<tPriceInfo *> list;
    for (const auto &price : entries)
        list.append(price.get());
    return list;
}

} // namespace

class TestCoinEditor : public QObject
{
    Q_OBJECT

private slots:
    void init() { setNumberLocale({QStringLiteral("."), QStringLiteral(",")}); }
    // Undoes any locale a slot set, getCurrencyValue's comma rows included.
    void cleanup() { resetNumberLocale(); }

    // Raw values are ten-thousandths: "12.34" gives 123400. Only digits and the locale's decimal
    // separator count, so signs, grouping, blanks and letters are dropped: "US 1 2a3" keeps 123.
    void getCurrencyValue_data()
    {
        QTest::addColumn<QString>("decimalPoint");
        QTest::addColumn<QString>("thousands");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("plain amount") << "." << "," << "12.34" << qint64(123400);
        QTest::newRow("sign and grouping dropped") << "." << "," << "$1,234.50" << qint64(12345000);
        QTest::newRow("minus sign dropped") << "." << "," << "-12.50" << qint64(125000);
        QTest::newRow("blanks and letters dropped") << "." << "," << "US 1 2a3" << qint64(1230000);
        QTest::newRow("comma as decimal separator") << "," << "." << "1.234,5" << qint64(12345000);
        // With comma as the separator, the point is dropped like any other sign: "12.5" reads 125.
        QTest::newRow("point not the separator there") << "," << "." << "12.5" << qint64(1250000);
        // The fifth decimal rounds half to even: 0.00005 is half a ten-thousandth and goes down to
        // 0, while 0.00015 is one and a half and goes up to 2.
        QTest::newRow("fifth decimal half to even down") << "." << "," << "0.00005" << qint64(0);
        QTest::newRow("fifth decimal half to even up") << "." << "," << "0.00015" << qint64(2);
        // The top of the qint64 range; one more ten-thousandth overflows and reads 0.
        QTest::newRow("largest amount") << "." << "," << "922337203685477.5807"
                                        << std::numeric_limits<qint64>::max();
        QTest::newRow("one past the largest reads 0") << "." << "," << "922337203685477.5808" << qint64(0);
        QTest::newRow("twenty digits read 0") << "." << "," << "99999999999999999999" << qint64(0);
        // A second separator, a separator with no digits, or no digits at all each read 0 rather
        // than a partial number.
        QTest::newRow("two decimal separators read 0") << "." << "," << "1.2.3" << qint64(0);
        QTest::newRow("separator alone reads 0") << "." << "," << "$." << qint64(0);
        QTest::newRow("no digits read 0") << "." << "," << "n/a" << qint64(0);
        QTest::newRow("empty reads 0") << "." << "," << "" << qint64(0);
    }
    void getCurrencyValue()
    {
        QFETCH(QString, decimalPoint);
        QFETCH(QString, thousands);
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        setNumberLocale({decimalPoint, thousands});
        QCOMPARE(GetCurrencyValue(text).raw, raw);
    }

    // Leaving a price box shows the amount read with two decimals; the store then takes the
    // whole cents of what is shown.
    void priceBoxAfterLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("cents");
        // 12.345 is shown as 12.35, and the store then takes 1235 cents from the shown text, not
        // 1234 from the typed one.
        QTest::newRow("third decimal rounds the shown amount") << "12.345" << "12.35" << qint64(1235);
        QTest::newRow("currency sign and grouping") << "$1,234.50" << "1234.50" << qint64(123450);
        QTest::newRow("whole number") << "7" << "7.00" << qint64(700);
        QTest::newRow("half a cent") << "0.005" << "0.01" << qint64(1);
        QTest::newRow("no number") << "abc" << "0.00" << qint64(0);
        // The twenty digits overflow and read 0, so the box shows 0.00.
        QTest::newRow("too many digits") << "99999999999999999999" << "0.00" << qint64(0);
    }
    void priceBoxAfterLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint64, cents);
        // Typed text is filtered by amountCharacters, read and shown with two decimals; the cents
        // come from reading that shown text again.
        const QString afterLeaving = priceText(GetCurrencyValue(amountCharacters(typed)));
        QCOMPARE(afterLeaving, shown);
        QCOMPARE(wholeCents(GetCurrencyValue(afterLeaving)), cents);
    }

    // A grade stored on the shown coin with two more selected: only the coins that differ are
    // written, each after its undo record, and only when the shown coin's grade changes.
    void storeIntoSelectedCoins_data()
    {
        QTest::addColumn<QList<int>>("before"); // the shown coin first
        QTest::addColumn<int>("grade");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("undoRecords");
        QTest::newRow("one coin") << QList<int>{5} << 10 << QList<int>{10} << 1;
        QTest::newRow("three coins all written") << QList<int>{5, 5, 7} << 10 << QList<int>{10, 10, 10} << 3;
        // The second coin already holds 10, so it gets no undo record and three coins give two
        // records.
        QTest::newRow("a coin already at the grade is not written") << QList<int>{5, 10, 7} << 10
                                                                    << QList<int>{10, 10, 10} << 2;
        QTest::newRow("the shown coin's own grade writes nothing") << QList<int>{10, 5, 7} << 10
                                                                   << QList<int>{10, 5, 7} << 0;
        // -1 is stored like any grade: both coins change from 3 and both get a record.
        QTest::newRow("no grade is a grade too") << QList<int>{3, 3} << -1 << QList<int>{-1, -1} << 2;
    }
    void storeIntoSelectedCoins()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, grade);
        QFETCH(QList<int>, after);
        QFETCH(int, undoRecords);
        MainData data;
        std::vector<std::unique_ptr<tCoinInfo>> coins;
        QList<tCoinInfo *> selected;
        // One owned coin per grade, each added to the selection, the shown coin included.
        for (int value : before) {
            coins.push_back(std::make_unique<tCoinInfo>());
            coins.back()->Grade = value;
            selected.append(coins.back().get());
        }
        tCoinInfo &shown = *coins.front();
        // The grid's selection may or may not hold the current row's coin: it is written once.
        CoinStore writer(shown, storeTargets(shown, selected), [&](tCoinInfo &coin) {
            // Runs before each write, so each record copies the coin's old grade.
            PushCoinUndo(data, coin, nullptr);
        });
        writer.number(&tCoinInfo::Grade, grade);

        QList<int> grades;
        for (const auto &coin : coins)
            grades << coin->Grade;
        QCOMPARE(grades, after);
        // One undo record and one entry in changed() for each coin actually written.
        QCOMPARE(int(data.UndoCoinList.size()), undoRecords);
        QCOMPARE(int(writer.changed().size()), undoRecords);
        // Each record holds its coin as it was before the store.
        for (const auto &record : data.UndoCoinList) {
            QVERIFY(selected.contains(record->OrgCoin));
            // The record's copy holds the old grade, found by the coin's place in before, while
            // OrgCoin points at the live coin, which now holds the new grade.
            QCOMPARE(record->CoinInfo->Grade, before.at(selected.indexOf(record->OrgCoin)));
            QCOMPARE(record->OrgCoin->Grade, grade);
        }
    }

    // The shown coin and one other selected coin, by kind of field.
    void storeRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<QString>("otherBefore");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<QString>("otherAfter");
        // Text is compared with case, so "album" to "Album" is a change and both coins are
        // written.
        QTest::newRow("text differing in case only") << "Stored" << "album" << "Safe" << "Album" << "Album" << "Album";
        QTest::newRow("text kept untrimmed") << "Comment" << "" << "" << " doubled die " << " doubled die "
                                             << " doubled die ";
        // The value equals the shown coin's text, so nothing is stored and the other coin keeps B
        // even though it differs.
        QTest::newRow("text equal to the shown coin's") << "Comment" << "A" << "B" << "A" << "A" << "B";
        // Prices keep whole cents only: 5.678 is stored as 5.67 on both coins.
        QTest::newRow("price in whole cents") << "PurchasePrice" << "1.00" << "2.00" << "5.678" << "5.6700"
                                              << "5.6700";
        // 12.349 falls in the shown coin's cent, 1234, so nothing is written and the other coin
        // keeps 1.00.
        QTest::newRow("price within the shown cent") << "PurchasePrice" << "12.345" << "1.00" << "12.349"
                                                     << "12.3450" << "1.0000";
        // The shown coin moves from 1.00 to 5.67, but the other coin's 5.671 already lies in that
        // cent and is not written.
        QTest::newRow("other coin within the cent keeps its amount")
            << "PurchasePrice" << "1.00" << "5.671" << "5.67" << "5.6700" << "5.6710";
        QTest::newRow("purchase day") << "Purchased" << "0" << "45000" << "45292" << "45292" << "45292";
        QTest::newRow("year, mint and variety together") << "YearMintVariety" << "1921|D|" << "1921|S|"
                                                         << "1922|D|Doubled die" << "1922|D|Doubled die"
                                                         << "1922|D|Doubled die";
        // store passes buy false and sell true, so both coins end with only the sell lock.
        QTest::newRow("ticking the sell lock clears the buy lock")
            << "Locks" << "buy" << "buy" << "sell" << "sell" << "sell";
        QTest::newRow("clearing the locks") << "Locks" << "sell" << "both" << "none" << "none" << "none";
    }
    void storeRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, shownBefore);
        QFETCH(QString, otherBefore);
        QFETCH(QString, value);
        QFETCH(QString, shownAfter);
        QFETCH(QString, otherAfter);
        tCoinInfo shown;
        tCoinInfo other;
        setField(shown, field, shownBefore);
        setField(other, field, otherBefore);
        int hooks = 0;
        CoinStore writer(shown, storeTargets(shown, {&other}), [&](tCoinInfo &) { ++hooks; });
        store(writer, field, value);
        QCOMPARE(fieldText(shown, field), shownAfter);
        QCOMPARE(fieldText(other, field), otherAfter);
        // The hook ran once for each coin in changed().
        QCOMPARE(hooks, int(writer.changed().size()));
    }

    // kCoinUndoLimit + 1 records are pushed, so the oldest, grade 0, must drop out and grade 1
    // lead the list.
    void undoListKeepsTheNewestHundred()
    {
        MainData data;
        tCoinInfo coin;
        for (int grade = 0; grade <= kCoinUndoLimit; ++grade) {
            coin.Grade = grade;
            PushCoinUndo(data, coin, nullptr);
        }
        QCOMPARE(int(data.UndoCoinList.size()), kCoinUndoLimit);
        QCOMPARE(data.UndoCoinList.front()->CoinInfo->Grade, 1);
        QCOMPARE(data.UndoCoinList.back()->CoinInfo->Grade, kCoinUndoLimit);
        QCOMPARE(data.UndoCoinList.back()->OrgCoin, &coin);
        // Each record keeps its own copy of the coin besides the pointer to it, so later changes
        // to the coin leave the record as it was.
        QVERIFY(data.UndoCoinList.back()->CoinInfo != &coin);
    }

    // The editor gives line feeds. If its text matches the stored text once the stored breaks are
    // read as line feeds, the stored text is kept with its own breaks; otherwise every break
    // becomes a carriage return and line feed.
    void editedNotes_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("result");
        QTest::newRow("unchanged keeps its line breaks") << "Line 1\nLine 2" << "Line 1\r\nLine 2"
                                                         << "Line 1\r\nLine 2";
        QTest::newRow("unchanged with bare line feeds") << "a\nb" << "a\nb" << "a\nb";
        QTest::newRow("unchanged with bare carriage returns") << "a\nb" << "a\rb" << "a\rb";
        // "a\nb\nc" differs from "a\r\nb" read as "a\nb", so the result gets \r\n at both breaks.
        QTest::newRow("edited text gets carriage returns") << "a\nb\nc" << "a\r\nb" << "a\r\nb\r\nc";
        QTest::newRow("emptied") << "" << "a" << "";
    }
    void editedNotes()
    {
        QFETCH(QString, editor);
        QFETCH(QString, stored);
        QFETCH(QString, result);
        QCOMPARE(::editedNotes(editor, stored), result);
    }

    // Expected result: the texts to add to the box, trimmed and in the order given. Blank texts
    // and any text already present in some letter case are left out, and a new text is added once,
    // in its first spelling.
    void newBoxItems_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("new texts keep their order")
            << QStringList{"Album"} << QStringList{"Vault", "Shoebox", "Drawer"} << QStringList{"Vault", "Shoebox", "Drawer"};
        QTest::newRow("a box item in other letter case is not added again")
            << QStringList{"Album", "Safe"} << QStringList{"ALBUM", "safe", "Tin"} << QStringList{"Tin"};
        QTest::newRow("the first spelling of a new text is kept")
            << QStringList{} << QStringList{"Tin box", "TIN BOX", "tin box"} << QStringList{"Tin box"};
        QTest::newRow("trimmed before comparing and adding")
            << QStringList{"Album"} << QStringList{"  Album ", " Vault  ", "Vault"} << QStringList{"Vault"};
        QTest::newRow("blank texts are left out") << QStringList{} << QStringList{"", "   ", "\t"} << QStringList{};
        // Case is ignored beyond ASCII: "SCHLIEßFACH" matches the present item, and "éMAIL"
        // repeats "Émail".
        QTest::newRow("letters beyond ASCII compare without case")
            << QStringList{QStringLiteral("Schließfach")} << QStringList{QStringLiteral("SCHLIEßFACH"), QStringLiteral("Émail"), QStringLiteral("éMAIL")}
            << QStringList{QStringLiteral("Émail")};
        // Each of these two letters is held in QString as a surrogate pair, and they still compare
        // without case.
        QTest::newRow("letters beyond the first plane compare without case")
            << QStringList{} << QStringList{QStringLiteral("\U00010400 box"), QStringLiteral("\U00010428 BOX")}
            << QStringList{QStringLiteral("\U00010400 box")};
    }
    void newBoxItems()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, added);
        QCOMPARE(::newBoxItems(present, texts), added);
    }

    // The box used to be searched item by item for every text; the set must give the same list.
    void newBoxItemsAsTheItemScanDid()
    {
        // The reference: each trimmed, non-blank text is looked up in the growing box with a
        // case-insensitive contains and appended if absent; mid(start) returns only what was
        // added.
        const auto scanned = [](QStringList box, const QStringList &texts) {
            const qsizetype start = box.size();
            for (const QString &text : texts) {
                const QString item = text.trimmed();
                if (!item.isEmpty() && !box.contains(item, Qt::CaseInsensitive))
                    box.append(item);
            }
            return box.mid(start);
        };
        // Letters whose case rules go beyond plain ASCII, plus a blank so trimming and blank texts
        // turn up.
        const QString letters = QStringLiteral("aAbBäÄ ßıIİé");
        // A fixed seed makes the 200 rounds the same on every run.
        QRandomGenerator rng(5);
        const auto randomText = [&] {
            QString text;
            // Zero to three characters, so empty texts occur too.
            for (int i = int(rng.bounded(4)); i > 0; --i)
                text += letters.at(int(rng.bounded(int(letters.size()))));
            return text;
        };
        for (int round = 0; round < 200; ++round) {
            QStringList present;
            QStringList texts;
            for (int i = int(rng.bounded(5)); i > 0; --i)
                present.append(randomText().trimmed());
            for (int i = int(rng.bounded(30)); i > 0; --i)
                texts.append(randomText());
            QCOMPARE(::newBoxItems(present, texts), scanned(present, texts));
        }
    }

    // One item per run of neighbouring entries with the same year and mint: the first entry of
    // each run is listed, and a year and mint that come back after another are listed again.
    void dateMintEntries_data()
    {
        QTest::addColumn<QStringList>("entries"); // year mint gm
        QTest::addColumn<QList<int>>("items");    // positions of the entries listed
        QTest::newRow("modifiers of one year and mint are one item")
            << QStringList{"1921 D BN", "1921 D RD", "1922 D BN"} << QList<int>{0, 2};
        QTest::newRow("apart they are listed again")
            << QStringList{"1921 D BN", "1921 S BN", "1921 D RD"} << QList<int>{0, 1, 2};
        QTest::newRow("a new year with the same mint") << QStringList{"1921 D", "1922 D"} << QList<int>{0, 1};
        QTest::newRow("no entries") << QStringList{} << QList<int>{};
    }
    void dateMintEntries()
    {
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, items);
        std::vector<std::unique_ptr<tPriceInfo>> prices;
        for (const QString &line : entries) {
            const QStringList parts = line.split(QLatin1Char(' '));
            // A line with no third word leaves GM empty through value.
            prices.push_back(entry(parts.value(0).toInt(), parts.value(1), {}, parts.value(2)));
        }
        const QList<tPriceInfo *> list = pointers(prices);
        QList<int> listed;
        for (tPriceInfo *item : ::dateMintEntries(list))
            listed << int(list.indexOf(item));
        QCOMPARE(listed, items);
    }

    void choosingAndMarkingItems()
    {
        std::vector<std::unique_ptr<tPriceInfo>> prices;
        prices.push_back(entry(1921, QStringLiteral("D"), {}, QStringLiteral("BN")));
        prices.push_back(entry(1921, QStringLiteral("D"), {}, QStringLiteral(" RD ")));
        prices.push_back(entry(1921, QStringLiteral("D"), {}, QStringLiteral("bn")));
        prices.push_back(entry(1943, QStringLiteral("S"), QStringLiteral("1/2/2003")));
        prices.push_back(entry(1921, QStringLiteral("D"), {}, QStringLiteral("RB")));
        const QList<tPriceInfo *> list = pointers(prices);
        // The runs are 1921 D (entries 0 to 2), 1943 S (3) and 1921 D again (4), so the items are
        // entries 0, 3 and 4.
        const QList<tPriceInfo *> items = ::dateMintEntries(list);
        QCOMPARE(items.size(), 3);

        // Modifiers of the year and mint, trimmed, once without regard to case, neighbours or not.
        QCOMPARE(gradeModifiers(list, *items.at(0)), (QStringList{"BN", "RD", "RB"}));
        // An item whose entries have no modifier yields one empty text, not an empty list.
        QCOMPARE(gradeModifiers(list, *items.at(1)), QStringList{QString()});

        tCoinInfo coin;
        coin.Year = 1921;
        coin.Mint = QStringLiteral("D");
        QCOMPARE(dateMintIndexOf(items, coin), 2); // the last item that fits
        coin.Mint = QStringLiteral("d");
        // Mint is matched with case, so "d" finds no item.
        QCOMPARE(dateMintIndexOf(items, coin), -1);
        coin.Year = 1943;
        coin.Mint = QStringLiteral("S");
        coin.Variety = UnpackVariety(prices[3]->Variety); // a date variety as shown
        // The variety is matched in the unpacked form a coin holds.
        QCOMPARE(dateMintIndexOf(items, coin), 1);

        tCoinInfo owned = coin;
        owned.Have = 1;
        tCoinInfo needed;
        needed.Year = 1921;
        needed.Mint = QStringLiteral("D");
        needed.Need = 3;
        // The owned 1943 S coin marks item 1; the 1921 D coin, whose only count is Need, marks
        // nothing.
        QCOMPARE(ownedDateMintItems(items, {&owned, &needed}), (QList<bool>{false, true, false}));
        // No coins still gives one flag per item, all false.
        QCOMPARE(ownedDateMintItems(items, {}), (QList<bool>{false, false, false}));
    }

    void itemNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("number");
        // Per these rows: digits with leading zeros read as usual, while empty text, a stray
        // letter or a number past int's range give 0.
        QTest::newRow("digits") << "42" << 42;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "4a" << 0;
        QTest::newRow("past the integer range") << "99999999999" << 0;
    }
    void itemNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(int, number);
        QCOMPARE(readItemNumber(typed), number);
    }

    void coinHoldingAnItemNumber()
    {
        MainData data;
        // No coins yet, so the largest item number is 0.
        QCOMPARE(largestItemNumber(data), 0);
        // Two coins share item number 5, so a lookup can reach the first coin itself.
        for (qint32 number : {5, 9, 5}) {
            data.CoinList.push_back(std::make_unique<tCoinInfo>());
            data.CoinList.back()->Inventory = number;
        }
        tCoinInfo *first = data.CoinList[0].get();
        // The third argument is a coin to pass over: with the first coin passed over, 5 finds the
        // third coin, and with nullptr it finds the first.
        QCOMPARE(coinWithItemNumber(data, 9, first), data.CoinList[1].get());
        QCOMPARE(coinWithItemNumber(data, 5, first), data.CoinList[2].get());
        QCOMPARE(coinWithItemNumber(data, 5, nullptr), first);
        // No coin holds 6, so the answer is nullptr.
        QCOMPARE(coinWithItemNumber(data, 6, first), nullptr);
        QCOMPARE(largestItemNumber(data), 9);
    }
};

// Builds main on QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TestCoinEditor)
#include "test_coin_editor.moc"
