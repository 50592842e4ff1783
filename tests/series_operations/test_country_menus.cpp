// The "Add countries" menu and the offer of new coin types without widgets: the order of the
// countries, the columns of a long submenu, the add question and notice, and the offer.
#include "catalogue/country_menus.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"

#include <QtTest>

class TestCountryMenus : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a number of menu items and the index where each column starts. With 31 items
    // the columns start at 0, 11 and 22, giving columns of 11, 11 and 9. 15 items still fit one
    // column, while 16 items need two columns of 8. 29 items split into 15 and 14, and zero items
    // give no column, so the submenu is hidden.
    void columns_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("31 in three columns") << 31 << QList<int>{0, 11, 22};
        QTest::newRow("15 in one") << 15 << QList<int>{0};
        QTest::newRow("16 in two of 8") << 16 << QList<int>{0, 8};
        QTest::newRow("29 in 15 and 14") << 29 << QList<int>{0, 15};
        QTest::newRow("46 in 12, 12, 12 and 10") << 46 << QList<int>{0, 12, 24, 36};
        QTest::newRow("one") << 1 << QList<int>{0};
        QTest::newRow("none: hidden") << 0 << QList<int>{};
    }

    void columns()
    {
        QFETCH(int, items);
        QFETCH(QList<int>, starts);
        QCOMPARE(countryMenuColumnStarts(items), starts);
    }

    // The countries are added out of order, including the same name twice with a different
    // IsPaper. The expected order shows the sort keys: continent first, then coins before notes
    // within a continent, then the name without regard to case. Continent 2 shows all three: Cuba,
    // then Aruba notes, then Cuba notes.
    void countryOrder()
    {
        std::vector<std::unique_ptr<tCountryInfo>> countries;
        const auto add = [&](const char *description, int continent, bool paper) {
            auto country = std::make_unique<tCountryInfo>();
            country->Description = QString::fromLatin1(description);
            country->Continent = continent;
            country->IsPaper = paper;
            countries.push_back(std::move(country));
        };
        add("France", 4, false);
        add("Aruba", 2, true);
        add("Cuba", 2, false);
        add("canada", 1, false);
        add("Bermuda", 1, false);
        add("Cuba", 2, true);
        add("Atlantis", 0, false);
        sortCountryList(countries);
        QStringList order;
        for (const auto &country : countries)
            order << country->Description + (country->IsPaper ? QStringLiteral(" notes") : QString());
        // Lower-case letters sort as capitals: canada comes before Cuba, not after every capital.
        QCOMPARE(order, (QStringList{"Atlantis", "Bermuda", "canada", "Cuba", "Aruba notes", "Cuba notes",
                                     "France"}));
    }

    // T is the number of folders in the set and H is how many are already present. When H is 0 the
    // plain question appears. When 0 < H < T the question also names the T − H missing folders: 40
    // and 38 give "2 missing folders", and 40 and 39 give the singular "1 missing folder". When H
    // equals T only a notice appears, and when T is 0 nothing is shown. Lines in these texts are
    // broken with \r.
    void addTexts_data()
    {
        QTest::addColumn<int>("T");
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const QString ask = QStringLiteral("You've selected to add Canada to your collection.");
        const QString some = QStringLiteral("  Some of these folders are already included in this collection.  ");
        QTest::newRow("nothing there yet") << 40 << 0 << int(CountryAddPrompt::Question)
                                           << ask + QStringLiteral("\rContinue?");
        QTest::newRow("two missing") << 40 << 38 << int(CountryAddPrompt::Question)
                                     << ask + some + QStringLiteral("Orrindel will add in 2 missing folders.\rContinue?");
        QTest::newRow("one missing") << 40 << 39 << int(CountryAddPrompt::Question)
                                     << ask + some + QStringLiteral("Orrindel will add in 1 missing folder.\rContinue?");
        QTest::newRow("all there")
            << 40 << 40 << int(CountryAddPrompt::Notice)
            << QStringLiteral("All 40 folders from the Canada set are already included in this collection, so adding "
                              "this set would have no effect.");
        // An empty set produces neither a question nor a notice, and its text is empty.
        QTest::newRow("an empty set") << 0 << 0 << int(CountryAddPrompt::Nothing) << QString();
    }

    void addTexts()
    {
        QFETCH(int, T);
        QFETCH(int, H);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const CountryAddPrompt prompt = countryAddPrompt(T, H, QStringLiteral("Canada"));
        QCOMPARE(int(prompt.kind), kind);
        QCOMPARE(prompt.text, text);
    }

    // The sets of all countries count no series as present, so they always ask.
    void allCountriesAlwaysAsk()
    {
        // Series tagged 9999 and 9998001 exist in this tree, yet CountryIsLoaded still returns 0
        // for tags 9998 and 9999. So with 120 folders the prompt is always a question and never
        // the notice. Of the tested values, 1 and 499 keep their own message picture, while 0,
        // 500, 9998 and 9999 get 0.
        MainData data;
        SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        root->info.CoinType = 1;
        data.Tree.addNode(root, QStringLiteral("Canada"))->info.CoinType = 9999;
        data.Tree.addNode(root, QStringLiteral("Cents"))->info.CoinType = 9998001;
        for (qint32 tag : {9998, 9999}) {
            QCOMPARE(CountryIsLoaded(data, tag), 0);
            QCOMPARE(int(countryAddPrompt(120, CountryIsLoaded(data, tag), QStringLiteral("all")).kind),
                     int(CountryAddPrompt::Question));
            QCOMPARE(countryMessagePicture(tag), 0);
        }
        QCOMPARE(countryMessagePicture(1), 1);
        QCOMPARE(countryMessagePicture(499), 499);
        QCOMPARE(countryMessagePicture(500), 0);
        QCOMPARE(countryMessagePicture(0), 0);
    }

    // Only series below the root are counted. Under tag 12, Canada (12000) and Cents (12001) give
    // 2, and Other (13001) gives 1 under tag 13, even though Other sits inside Canada.
    void countryIsLoadedCountsBelowTheRoot()
    {
        MainData data;
        SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        root->info.CoinType = 12000; // the root is never counted
        SeriesNode *canada = data.Tree.addNode(root, QStringLiteral("Canada"));
        canada->info.CoinType = 12000;
        data.Tree.addNode(canada, QStringLiteral("Cents"))->info.CoinType = 12001;
        data.Tree.addNode(canada, QStringLiteral("Other"))->info.CoinType = 13001;
        QCOMPARE(CountryIsLoaded(data, 12), 2);
        QCOMPARE(CountryIsLoaded(data, 13), 1);
        QCOMPARE(CountryIsLoaded(data, 14), 0);
    }

    // Each row gives the count the callback returns for sets 12, 13 and 500. In every row the new
    // total equals that count minus the tree's series of the set: set 12 has 12000 and 12001, set
    // 13 has 13001, and set 500 has the two user series. For example, {4, 2, 0} gives 4 − 2 + 2 −
    // 1 = 3 new types in sets 12 and 13. Set 500's shortfall is never subtracted.
    void offer_data()
    {
        QTest::addColumn<QList<int>>("structures"); // records of sets 12, 13 and 500
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("sets");
        QTest::addColumn<QString>("question");
        const QString middle = QStringLiteral(
            " in the Orrindel database for countries that are currently included in your collection.  Would you "
            "like to add ");
        // One new type takes the singular wording, "one ... this coin type", while more take the
        // number and the plural.
        QTest::newRow("one new type")
            << QList<int>{3, 1, 2} << 1 << QList<int>{12}
            << QStringLiteral("There is one new coin type") + middle + QStringLiteral("this coin type?");
        QTest::newRow("three new types in two sets")
            << QList<int>{4, 2, 0} << 3 << QList<int>{12, 13}
            << QStringLiteral("There are 3 new coin types") + middle + QStringLiteral("these coin types?");
        // The user's own list has no structure: its -2 must not hide the set 12's new type.
        QTest::newRow("the user's list hides nothing")
            << QList<int>{3, 1, 0} << 1 << QList<int>{12}
            << QStringLiteral("There is one new coin type") + middle + QStringLiteral("this coin type?");
        // With nothing new the question text is empty.
        QTest::newRow("nothing new") << QList<int>{2, 1, 0} << 0 << QList<int>{} << QString();
    }

    void offer()
    {
        QFETCH(QList<int>, structures);
        QFETCH(int, total);
        QFETCH(QList<int>, sets);
        QFETCH(QString, question);
        MainData data;
        SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        root->info.CoinType = 1;
        const auto add = [&](qint32 number) { data.Tree.addNode(root, QString::number(number))->info.CoinType = number; };
        add(12000);
        add(12001);
        add(13001);
        add(5000001);
        add(5000002);
        QList<int> asked;
        // The callback records each set it is asked about. The assertion below checks that the
        // sets come in ascending order and that only sets used by the tree are asked.
        const NewCoinTypes found = findNewCoinTypes(data, [&](int set) {
            asked << set;
            return set == 12 ? structures[0] : set == 13 ? structures[1] : structures[2];
        });
        QCOMPARE(asked, (QList<int>{12, 13, 500})); // only the lists the tree uses
        QCOMPARE(found.total, total);
        QCOMPARE(found.sets, sets);
        QCOMPARE(newCoinTypesQuestion(found.total), question);
    }

    // Only numbers 1 to 8 have names here; 0 and 9 give an empty string.
    void continents()
    {
        QCOMPARE(continentName(1), QStringLiteral("North America"));
        QCOMPARE(continentName(8), QStringLiteral("Oceania"));
        QCOMPARE(continentName(0), QString());
        QCOMPARE(continentName(9), QString());
    }
};

QTEST_GUILESS_MAIN(TestCountryMenus)
#include "test_country_menus.moc"
