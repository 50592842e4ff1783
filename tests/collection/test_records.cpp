// Records, the series tree's core and the small shared operations on them.
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "collection/series_number_map.h"
#include "platform/folders.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <map>

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_program.isValid());
        Folders::setProgramFolder(m_program.path());
        QDir(m_program.path()).mkpath(QStringLiteral("Pictures"));
        setShortDateFormat(QStringLiteral("M/d/yyyy"));
    }

    void packVariety_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("packed");
        QTest::newRow("a date") << "7/6/2009" << "\\d/40000";
        QTest::newRow("31 December 1899 is day 1, not packed") << "12/31/1899" << "12/31/1899";
        QTest::newRow("day 2 is packed") << "1/1/1900" << "\\d/2";
        QTest::newRow("words") << "Large date" << "Large date";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("before 1899") << "1/1/1850" << "1/1/1850";
    }
    void packVariety()
    {
        QFETCH(QString, shown);
        QFETCH(QString, packed);
        QCOMPARE(PackVariety(shown), packed);
    }

    void unpackVariety_data()
    {
        QTest::addColumn<QString>("packed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day 40000") << "\\d/40000" << "7/6/2009";
        QTest::newRow("plain text") << "Large date" << "Large date";
        QTest::newRow("prefix without a number") << "\\d/abc" << "\\d/abc";
        QTest::newRow("prefix alone") << "\\d/" << "\\d/";
        QTest::newRow("prefix not at the start") << "x\\d/40000" << "x\\d/40000";
        QTest::newRow("day number out of range") << "\\d/99999999" << "\\d/99999999";
        QTest::newRow("day number before the first date") << "\\d/-99999999" << "\\d/-99999999";
    }
    void unpackVariety()
    {
        QFETCH(QString, packed);
        QFETCH(QString, shown);
        QCOMPARE(UnpackVariety(packed), shown);
    }

    // A packed variety shown and typed back must not move, whatever the year.
    void packedVarietySurvivesShowAndParse_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("month first") << "M/d/yyyy";
        QTest::newRow("two-digit year format widened") << "dd.MM.yy";
        QTest::newRow("iso") << "yyyy-MM-dd";
    }
    void packedVarietySurvivesShowAndParse()
    {
        QFETCH(QString, format);
        setShortDateFormat(format);
        for (int day : {2, 10000, 40000, 73000, -500 + 700}) {
            const QString packed = QStringLiteral("\\d/%1").arg(day);
            QCOMPARE(PackVariety(UnpackVariety(packed)), packed);
        }
        setShortDateFormat(QStringLiteral("M/d/yyyy"));
    }

    void fullpathResolvesProgramFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected"); // relative to the program folder when it starts "@"
        QTest::newRow("tilde and file") << "~Map.jpg" << "@Map.jpg";
        QTest::newRow("tilde and backslash path") << "~\\pictures\\a.jpg" << "@Pictures/a.jpg";
        QTest::newRow("full path unchanged") << "C:\\Pictures\\a.jpg" << "C:\\Pictures\\a.jpg";
        QTest::newRow("unix path unchanged") << "/home/a.jpg" << "/home/a.jpg";
        QTest::newRow("empty") << "" << "";
    }
    void fullpathResolvesProgramFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        if (expected.startsWith(QLatin1Char('@')))
            expected = Folders::programFolder() + expected.mid(1);
        QCOMPARE(fullpath(stored), expected);
    }

    void builtInTables()
    {
        const auto &titles = DefaultGradeTitles();
        QCOMPARE(titles[0][0], QString());
        QCOMPARE(titles[0][1], QStringLiteral("G-4"));
        QCOMPARE(titles[0][13], QStringLiteral("MS-60"));
        QCOMPARE(titles[0][23], QStringLiteral("MS-70"));
        QCOMPARE(titles[0][24], QStringLiteral("PF-60"));
        QCOMPARE(titles[0][34], QStringLiteral("PF-70"));
        QCOMPARE(titles[1][1], QStringLiteral("Poor1"));
        QCOMPARE(titles[1][30], QStringLiteral("PN-70"));
        QCOMPARE(titles[1][31], QString());
        QCOMPARE(MetalNames()[1], QStringLiteral("Silver"));
        QCOMPARE(MetalNames()[4], QStringLiteral("Platinum"));
        QCOMPARE(MetalNames()[43], QStringLiteral("Fiber"));

        MainData data;
        QCOMPARE(data.GradeTitles3D[1][0][30], QStringLiteral("PN-70"));
        QCOMPARE(data.GradeTitles3D[0][2][5], QString());
        QCOMPARE(data.ThemeNames[16], QStringLiteral("U.N."));
        QCOMPARE(data.ThemeNames[17], QString());
    }

    void gradeTitleIsKeptInTheCodePage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("short") << "VF-20" << "VF-20";
        QTest::newRow("cut to ten characters") << "Extra Fine 45" << "Extra Fine";
        QTest::newRow("accents of the code page stay") << "Tr\u00E8s beau 45" << "Tr\u00E8s beau ";
        QTest::newRow("euro sign stays") << "\u20AC-Gradé" << "\u20AC-Gradé";
        QTest::newRow("greek becomes question marks") << "\u03A0\u03BF\u03BB\u03CD \u03BA\u03B1\u03BB\u03CC"
                                                      << "???? ????";
        QTest::newRow("a surrogate pair is one character") << "\U0001F600 Fine Plus" << "? Fine Plu";
    }
    void gradeTitleIsKeptInTheCodePage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(cutGradeTitle(typed), kept);
    }

    void treeKeepsPreOrderAndEntryCounts()
    {
        SeriesTree tree;
        SeriesNode *root = tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        SeriesNode *us = tree.addNode(root, QStringLiteral("United States"));
        SeriesNode *cents = tree.addNode(us, QStringLiteral("Cents"));
        SeriesNode *canada = tree.addNode(root, QStringLiteral("Canada"));
        SeriesNode *other = tree.addNode(nullptr, QStringLiteral("Other"));

        QStringList order;
        tree.forEachPreOrder([&order](SeriesNode *n) { order << n->text; });
        QCOMPARE(order, QStringList({"Entire Collection", "United States", "Cents", "Canada", "Other"}));
        QCOMPARE(tree.nodeCount(), 5);
        QCOMPARE(canada->row(), 1);
        QCOMPARE(root->parent(), nullptr);
        QCOMPARE(cents->level(), 2);

        addToEntryCount(cents, 3);
        addToEntryCount(canada, 1);
        QCOMPARE(cents->info.EntryCount, 3);
        QCOMPARE(us->info.EntryCount, 3);
        QCOMPARE(root->info.EntryCount, 4);
        QCOMPARE(other->info.EntryCount, 0);

        tree.deleteNode(us);
        QCOMPARE(tree.nodeCount(), 3);
        QCOMPARE(canada->row(), 0);
    }

    void clearAllDataEmptiesOnlyTheCollection()
    {
        MainData data;
        SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        auto coin = std::make_unique<tCoinInfo>();
        coin->Folder = root;
        tCoinInfo *raw = coin.get();
        data.CoinList.push_back(std::move(coin));
        data.CurrCoinList << raw;
        data.BinList.append(raw);
        data.ReportList << ReportRecord(root);

        data.ClearAllData();
        QVERIFY(data.Tree.isEmpty());
        QVERIFY(data.CoinList.empty());
        // Nothing may keep pointing at the freed records.
        QVERIFY(data.CurrCoinList.isEmpty());
        QVERIFY(data.BinList.isEmpty());
        QVERIFY(data.ReportList.isEmpty());
    }

    // Series numbers of every kind, many landing on the same places of the table, against a
    // std::map, through the table's growth.
    void seriesNumberMapKeepsEveryNumber()
    {
        SeriesNumberMap map;
        std::map<qint32, int> expected;
        QVERIFY(!map.find(0));
        QList<qint32> keys{0, -1, 1, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
        for (quint32 i = 1; i < 3000; ++i)
            keys << qint32(i * 65536u) << -qint32(i * 7) << qint32(i * 1000003u);
        for (int round = 0; round < 2; ++round) {
            for (qint32 key : keys) {
                map[key] += key % 5 + 1;
                expected[key] += key % 5 + 1;
            }
        }
        for (const auto &[key, value] : expected) {
            QVERIFY(map.find(key));
            QCOMPARE(*map.find(key), value);
        }
        for (qint32 absent : {2, 65537, -3, 1000004})
            QCOMPARE(map.value(absent, -1), -1);
    }

    void deepTreeIsFreedWithoutRecursion()
    {
        SeriesTree tree;
        SeriesNode *node = nullptr;
        for (int i = 0; i < 200000; ++i)
            node = tree.addNode(node, QString());
        QCOMPARE(tree.nodeCount(), 200000);
        QCOMPARE(tree.preOrder().size(), std::size_t(200000));
        tree.clear();
        QVERIFY(tree.isEmpty());
    }

private:
    QTemporaryDir m_program;
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
