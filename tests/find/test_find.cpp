// The find core: the coins grouped by series, the item-number lookup, the walk of the text search
// round the tree, its three kinds of match and the upper-case comparison under the user's locale.
#include "catalogue/find.h"
#include "catalogue/series_coins.h"
#include "collection/main_data.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

namespace {

// Series built as "parent/name:number"; coins named by the text kept in `name` (UDFstring, which
// the search never looks at).
struct FindFixture {
    // One tree, coin list and price list shared by the whole test; the two hashes find series and
    // coins by the names the test gives them.
    MainData data;
    QHash<QString, SeriesNode *> series;
    QHash<QString, tCoinInfo *> coins;

    // An empty parent name puts the node at the top of the tree. A name used twice replaces the
    // first one in the hash.
    SeriesNode *add(const QString &name, const QString &parent, qint32 number)
    {
        SeriesNode *node = data.Tree.addNode(parent.isEmpty() ? nullptr : series.value(parent), name);
        node->info.CoinType = number;
        series.insert(name, node);
        return node;
    }

    // The coin takes its series' number and node, so the search can go from coin to series. The
    // pointer kept stays valid because the list owns the coin through a unique_ptr.
    tCoinInfo *coin(const QString &name, const QString &seriesName, const std::function<void(tCoinInfo &)> &setup = {})
    {
        SeriesNode *node = series.value(seriesName);
        auto made = std::make_unique<tCoinInfo>();
        made->CoinType = node->info.CoinType;
        made->Folder = node;
        made->UDFstring = name;
        if (setup)
            setup(*made);
        data.CoinList.push_back(std::move(made));
        coins.insert(name, data.CoinList.back().get());
        return data.CoinList.back().get();
    }

    // Each entry prices one series number; pricesChanged is called after every entry added.
    void price(qint32 number)
    {
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = number;
        data.PriceList.push_back(std::move(entry));
        data.pricesChanged();
    }
};

// Root R with the series A, B and C below it.
void buildFlatTree(FindFixture &f)
{
    // Series numbers 1, 10, 20 and 30, in tree order Root, Ant, Bee, Cat.
    f.add(QStringLiteral("Root"), {}, 1);
    f.add(QStringLiteral("Ant"), QStringLiteral("Root"), 10);
    f.add(QStringLiteral("Bee"), QStringLiteral("Root"), 20);
    f.add(QStringLiteral("Cat"), QStringLiteral("Root"), 30);
}

struct Walk {
    QStringList visited;
    TextFindResult result;
};

// Records the text of each series the search visits, in visit order. The callback holds done by
// reference, so it is only used during this call.
Walk walk(FindFixture &f, TextFindRequest request)
{
    Walk done;
    request.visited = [&done](const SeriesNode *node) { done.visited << node->text; };
    done.result = FindTextMatch(f.data, request);
    return done;
}

// "-" stands for no match. A coin match is named by the coin, and a series match by the series.
QString nameOf(const TextFindResult &result)
{
    if (!result.node)
        return QStringLiteral("-");
    return result.coin ? result.coin->UDFstring : result.node->text;
}

} // namespace

class TestFind : public QObject
{
    Q_OBJECT

private slots:
    void coinsGroupedBySeries()
    {
        FindFixture f;
        buildFlatTree(f);
        f.coin(QStringLiteral("a1"), QStringLiteral("Ant"));
        f.coin(QStringLiteral("b1"), QStringLiteral("Bee"));
        f.coin(QStringLiteral("a2"), QStringLiteral("Ant"));
        f.coin(QStringLiteral("a3"), QStringLiteral("Ant"));
        // Coins are grouped by series number and keep their order in the coin list within a group.
        // Cat has no coins, so seriesCount counts only the two series that have some.
        const SeriesCoins grouped(f.data);
        const auto listed = [&grouped](qint32 coinType) {
            const auto coins = grouped.coinsOf(coinType);
            return QList<tCoinInfo *>(coins.begin(), coins.end());
        };
        QCOMPARE(listed(10), (QList<tCoinInfo *>{f.coins["a1"], f.coins["a2"], f.coins["a3"]}));
        QCOMPARE(listed(20), QList<tCoinInfo *>{f.coins["b1"]});
        QVERIFY(grouped.coinsOf(30).empty());
        QCOMPARE(grouped.seriesCount(), 2);
    }

    void itemNumber_data()
    {
        QTest::addColumn<qint32>("number");
        QTest::addColumn<QString>("found");
        // Two coins carry 7; the one added first, in Bee, wins over the copy in Cat. The coin that
        // was never given a number is not found by asking for 0.
        QTest::newRow("a number in use") << 42 << "second";
        QTest::newRow("the first coin in list order") << 7 << "first";
        QTest::newRow("a number nobody has") << 43 << "-";
        QTest::newRow("0 is no number, though coins have none") << 0 << "-";
    }
    void itemNumber()
    {
        QFETCH(qint32, number);
        QFETCH(QString, found);
        FindFixture f;
        buildFlatTree(f);
        f.coin(QStringLiteral("without"), QStringLiteral("Ant"));
        f.coin(QStringLiteral("first"), QStringLiteral("Bee"), [](tCoinInfo &c) { c.Inventory = 7; });
        f.coin(QStringLiteral("second"), QStringLiteral("Ant"), [](tCoinInfo &c) { c.Inventory = 42; });
        f.coin(QStringLiteral("copy"), QStringLiteral("Cat"), [](tCoinInfo &c) { c.Inventory = 7; });
        const tCoinInfo *coin = findCoinByItemNumber(f.data, number);
        QCOMPARE(coin ? coin->UDFstring : QStringLiteral("-"), found);
    }

    void startAndWrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("fromSelection");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("visits");
        QTest::addColumn<QString>("found");
        // Type 0 searches series names and type 1 descriptions. fromSelection decides whether the
        // walk starts from the selected series or from the root. The whole visit order is
        // compared.
        QTest::newRow("names after the last series start again at the root")
            << "xyz" << 0 << true << "Cat" << "Root Ant Bee Cat Root" << "-";
        QTest::newRow("names: the selected series only matches on the last visit")
            << "EE" << 0 << true << "Bee" << "Cat Root Ant Bee" << "Bee";
        // Ant matches "a" but is the selected series, so the walk moves on: Bee has no "a", and
        // Cat is found.
        QTest::newRow("names move on from the selected series")
            << "a" << 0 << true << "Ant" << "Bee Cat" << "Cat";
        QTest::newRow("descriptions start at the selected series")
            << "xyz" << 1 << true << "Bee" << "Bee Cat Root Ant Bee" << "-";
        QTest::newRow("not from the selection: the root first")
            << "xyz" << 0 << false << "Cat" << "Root Ant Bee Cat Root" << "-";
        QTest::newRow("no series selected: the root first")
            << "o" << 0 << true << "" << "Root" << "Root";
        QTest::newRow("names ignore letter case")
            << "cAT" << 0 << true << "Root" << "Ant Bee Cat" << "Cat";
        // An empty text visits the series but matches none, so nothing is found.
        QTest::newRow("an empty text matches nothing")
            << "" << 0 << true << "Root" << "Ant Bee Cat Root Ant" << "-";
    }
    void startAndWrap()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(bool, fromSelection);
        QFETCH(QString, selected);
        QFETCH(QString, visits);
        QFETCH(QString, found);
        FindFixture f;
        buildFlatTree(f);
        TextFindRequest request;
        request.text = text;
        request.type = type;
        request.fromSelection = fromSelection;
        request.selected = f.series.value(selected);
        request.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        const Walk done = walk(f, request);
        QCOMPARE(done.visited.join(QLatin1Char(' ')), visits);
        QCOMPARE(nameOf(done.result), found);
        // A tree of series without coins can only ever yield series matches.
        QVERIFY(!done.result.coin);
    }

    // Root R: P (a parent, unpriced) with the leaves L1 (priced) and L2 (unpriced), then the
    // unpriced leaf Q.
    void emptyPriceList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("noEntries");
        QTest::addColumn<QString>("found");
        QTest::newRow("any letter case; a parent never matches")
            << "EMPTY price LIST" << 0 << "Root" << false << "L2";
        QTest::newRow("the descriptions type finds series too")
            << "empty price list" << 1 << "Root" << false << "L2";
        // P is a parent and never matches. With the price list holding entries for 11 twice and
        // for 1, only the leaves L2 and Q have no price entry; with no entries at all, L1 is the
        // first leaf after Root.
        QTest::newRow("no entry loaded at all: the first leaf after the selection")
            << "Empty price list" << 0 << "Root" << true << "L1";
        QTest::newRow("a repeat of the descriptions type moves past the series found")
            << "Empty price list" << 1 << "L2" << false << "Q";
        // From Q, the last series, the walk starts again at the root and reaches L1.
        QTest::newRow("after the last series the walk starts at the root")
            << "Empty price list" << 1 << "Q" << true << "L1";
        // Only the exact phrase, in any letter case, is the special search; with one letter more
        // it is matched against series names like any text, and no series has that name.
        QTest::newRow("other words are a plain search")
            << "Empty price lists" << 0 << "Root" << false << "-";
    }
    void emptyPriceList()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QString, selected);
        QFETCH(bool, noEntries);
        QFETCH(QString, found);
        FindFixture f;
        f.add(QStringLiteral("Root"), {}, 1);
        f.add(QStringLiteral("P"), QStringLiteral("Root"), 10);
        f.add(QStringLiteral("L1"), QStringLiteral("P"), 11);
        f.add(QStringLiteral("L2"), QStringLiteral("P"), 12);
        f.add(QStringLiteral("Q"), QStringLiteral("Root"), 20);
        if (!noEntries) {
            f.price(11);
            f.price(11);
            f.price(1);
        }
        TextFindRequest request;
        request.text = text;
        request.type = type;
        request.fromSelection = true;
        request.selected = f.series.value(selected);
        QCOMPARE(nameOf(FindTextMatch(f.data, request)), found);
    }

    // Bee's coins: b0 graded "NGC slab", b1 with the notes "dealer X", b2 stored in "Dealer box";
    // Cat's c1 has the comment "from a dealer"; Ant's a1 is kept by "Bank", graded by "PCGS".
    void descriptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("visits");
        QTest::newRow("the next matching coin of the series")
            << "DEALER" << "Bee" << "b1" << "b2" << "Bee";
        QTest::newRow("then the following series")
            << "DEALER" << "Bee" << "b2" << "c1" << "Bee Cat";
        // b0 comes before the shown coin, so it is reached only after the walk has gone round the
        // whole tree back to Bee.
        QTest::newRow("coins before the shown one only on the last visit")
            << "slab" << "Bee" << "b1" << "b0" << "Bee Cat Root Ant Bee";
        QTest::newRow("nothing shown: the series from its first coin")
            << "slab" << "Bee" << "" << "b0" << "Bee";
        QTest::newRow("the shown coin itself comes last")
            << "dealer x" << "Bee" << "b1" << "b1" << "Bee Cat Root Ant Bee";
        QTest::newRow("graded by") << "pcgs" << "Root" << "" << "a1" << "Root Ant";
        QTest::newRow("stored in") << "bank" << "Root" << "" << "a1" << "Root Ant";
        // The year and the mint hold "1921" but are not among the fields searched.
        QTest::newRow("other fields are not searched") << "1921" << "Root" << "" << "-"
                                                       << "Root Ant Bee Cat Root";
    }
    void descriptions()
    {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(QString, shown);
        QFETCH(QString, found);
        QFETCH(QString, visits);
        FindFixture f;
        buildFlatTree(f);
        f.coin(QStringLiteral("b0"), QStringLiteral("Bee"), [](tCoinInfo &c) { c.Gradedby = QStringLiteral("NGC slab"); });
        f.coin(QStringLiteral("a1"), QStringLiteral("Ant"), [](tCoinInfo &c) {
            c.Stored = QStringLiteral("Bank");
            c.Gradedby = QStringLiteral("PCGS");
            c.Year = 1921;
            c.Mint = QStringLiteral("1921");
        });
        f.coin(QStringLiteral("b1"), QStringLiteral("Bee"), [](tCoinInfo &c) { c.Notes = QStringLiteral("dealer X"); });
        f.coin(QStringLiteral("c1"), QStringLiteral("Cat"), [](tCoinInfo &c) { c.Comment = QStringLiteral("from a dealer"); });
        f.coin(QStringLiteral("b2"), QStringLiteral("Bee"), [](tCoinInfo &c) { c.Stored = QStringLiteral("Dealer box"); });
        TextFindRequest request;
        request.text = text;
        request.type = FindCoinDescriptions;
        request.fromSelection = true;
        request.selected = f.series.value(selected);
        request.shownCoin = f.coins.value(shown);
        const Walk done = walk(f, request);
        QCOMPARE(nameOf(done.result), found);
        QCOMPARE(done.visited.join(QLatin1Char(' ')), visits);
        // A coin match must report its own series as the node.
        if (done.result.coin)
            QCOMPARE(done.result.node, done.result.coin->Folder);
    }

    void guard()
    {
        bool SearchTextInProgress = false;
        {
            // The first guard takes the flag and sets it. A guard made while the flag is set is
            // refused and, when destroyed, leaves the flag alone. Only the holder clears it.
            const SearchInProgressGuard outer(SearchTextInProgress);
            QVERIFY(!outer.refused());
            QVERIFY(SearchTextInProgress);
            {
                const SearchInProgressGuard inner(SearchTextInProgress);
                QVERIFY(inner.refused());
            }
            // The refused search leaves the flag to the one that holds it.
            QVERIFY(SearchTextInProgress);
        }
        QVERIFY(!SearchTextInProgress);
    }

    // The matcher takes a short cut for ASCII texts; it must agree with upper-casing both texts
    // under the locale, also where the locale treats i, ß or ligatures its own way.
    void upperCaseMatchesLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("Turkish") << QLocale(QLocale::Turkish, QLocale::Turkey);
        QTest::newRow("Azerbaijani") << QLocale(QLocale::Azerbaijani, QLocale::Azerbaijan);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("Greek") << QLocale(QLocale::Greek, QLocale::Greece);
        QTest::newRow("Lithuanian") << QLocale(QLocale::Lithuanian, QLocale::Lithuania);
        QTest::newRow("C") << QLocale::c();
    }
    void upperCaseMatchesLocale()
    {
        QFETCH(QLocale, locale);
        // Mostly ASCII, then Latin-1 letters, then others: letters whose upper case differs by
        // locale, takes two letters or leaves Latin-1, a final sigma and a combining dot.
        const QString letters = QStringLiteral("aAbBiIsSkKxyz 0-.") + QStringLiteral("éÉßÿµıİſﬁǅάΆΣσ\u212A\u0307");
        // A fixed seed makes the 3000 rounds the same on every run, so a failure can be repeated.
        QRandomGenerator random(20261213);
        const auto randomText = [&](int length, bool asciiOnly, bool latin1Only) {
            QString text;
            for (int i = 0; i < length; ++i) {
                const int span = asciiOnly ? 17 : latin1Only ? 22 : int(letters.size());
                text.append(letters.at(random.bounded(span)));
            }
            return text;
        };
        int matched = 0;
        for (int round = 0; round < 3000; ++round) {
            const int kind = random.bounded(3);
            const QString text = randomText(random.bounded(12), kind == 0, kind == 1);
            QString needle;
            // Half the needles are a slice of the text in one case, so matches are common. The
            // others are random, of length 1 to 3. A needle is never empty, which keeps the
            // oracle's contains, true for an empty needle, from clashing with the matcher's rule
            // for empty texts.
            if (random.bounded(2) == 0 && !text.isEmpty()) {
                // A piece of the text in another letter case.
                const int from = random.bounded(int(text.size()));
                needle = text.mid(from, 1 + random.bounded(4));
                needle = random.bounded(2) ? needle.toUpper() : needle.toLower();
            } else {
                needle = randomText(1 + random.bounded(3), random.bounded(2) == 0, false);
            }
            // The expected result comes from upper-casing both texts in full under the locale, the
            // rule the matcher's short cut must agree with.
            const bool expected = locale.toUpper(text).contains(locale.toUpper(needle));
            const UpperCaseMatcher matcher(needle, locale);
            if (matcher.matches(text) != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\" in \"%2\": expected %3").arg(needle, text).arg(expected)));
            matched += expected;
        }
        // The table must exercise both outcomes.
        QVERIFY(matched > 300);
        QVERIFY(matched < 2700);
    }

    void upperCaseSpecialCases_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        QTest::newRow("plain letters") << english << "dealer" << "Dealer box" << true;
        QTest::newRow("ß upper-cases to SS") << english << "STRASSE" << "Straße 5" << true;
        QTest::newRow("Latin-1 letters") << english << "café" << "CAFÉ AU LAIT" << true;
        QTest::newRow("Turkish Latin-1 text") << turkish << "café di" << "Café dİ" << true;
        // Under Turkish, "bin" upper-cases to "BİN". The plain "BIN" of the next row is therefore
        // a different word from the text "bin" upper-cased.
        QTest::newRow("Turkish i is a dotted capital") << turkish << "bin" << "BİN" << true;
        QTest::newRow("Turkish capital I is not dotted") << turkish << "BIN" << "bin" << false;
        QTest::newRow("English i and I are one letter") << english << "BIN" << "bin" << true;
        // An empty needle matches nothing, unlike QString::contains with an empty string.
        QTest::newRow("empty search text") << english << "" << "anything" << false;
    }
    void upperCaseSpecialCases()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, needle);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(UpperCaseMatcher(needle, locale).matches(text), matches);
    }
};

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFind)
#include "test_find.moc"
