// Average grades of a series: the Have-weighted mean, the mean of the best grade held of each
// price entry, and the caches that spare the report fields a pass per record.
#include "collection/main_data.h"
#include "output/average_grades.h"

#include <QTest>

namespace {

constexpr qint32 kSeries = 5100;
constexpr qint32 kOtherSeries = 5200;

struct CoinRow {
    qint32 grade = -1;
    qint32 have = 1;
    qint32 year = 1909;
    qint32 series = kSeries;
    QString gm{};
};
using CoinRows = QList<CoinRow>;

// Price entries of kSeries for the years 1909, 1910 and 1911 (grade modifier "BN"), and one
// of kOtherSeries for 1909.
void fill(MainData &data, const CoinRows &coins)
{
    const auto addEntry = [&](qint32 series, qint32 year, const char *gm) {
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = series;
        entry->Year = year;
        entry->GM = QString::fromLatin1(gm);
        data.PriceList.push_back(std::move(entry));
    };
    addEntry(kSeries, 1909, "");
    addEntry(kSeries, 1910, "");
    addEntry(kSeries, 1911, "BN");
    addEntry(kOtherSeries, 1909, "");
    data.pricesChanged();
    for (const CoinRow &row : coins) {
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = row.series;
        coin->Year = row.year;
        coin->Grade = row.grade;
        coin->Have = row.have;
        coin->GM = row.gm;
        data.CoinList.push_back(std::move(coin));
    }
}

} // namespace

Q_DECLARE_METATYPE(CoinRows)

class TestAverageGrades : public QObject
{
    Q_OBJECT
private slots:
    void gradeNumbers();
    void averageGrade_data();
    void averageGrade();
    void averageTopGrade_data();
    void averageTopGrade();
    void cachePerKindUntilReset();
};

void TestAverageGrades::gradeNumbers()
{
    QCOMPARE(gradeNumber(-1), 0);
    QCOMPARE(gradeNumber(0), 4);
    QCOMPARE(gradeNumber(12), 60);
    QCOMPARE(gradeNumber(22), 70);
    QCOMPARE(gradeNumber(23), 60); // the first proof grade
    QCOMPARE(gradeNumber(33), 70);
    // Grades a damaged file may hold read as no grade.
    QCOMPARE(gradeNumber(34), 0);
    QCOMPARE(gradeNumber(-2), 0);
}

void TestAverageGrades::averageGrade_data()
{
    QTest::addColumn<CoinRows>("coins");
    QTest::addColumn<bool>("proof");
    QTest::addColumn<double>("expected");

    // Grade 10 is 55, grade 0 is 4, grade 25 is 62, grade 33 is 70.
    QTest::newRow("weighted by Have") << CoinRows{{10, 2}, {0, 1}} << false << (110.0 + 4.0) / 3;
    QTest::newRow("a coin without grade counts as 0")
        << CoinRows{{10, 2}, {0, 1}, {-1, 1}} << false << (110.0 + 4.0) / 4;
    QTest::newRow("coins not held, proofs and other series left out")
        << CoinRows{{10, 1}, {0, 0}, {5, -2}, {25, 3}, {CoinRow{0, 5, 1909, kOtherSeries}}} << false << 55.0;
    QTest::newRow("proofs") << CoinRows{{25, 1}, {33, 3}, {10, 4}} << true << (62.0 + 210.0) / 4;
    QTest::newRow("no proof held") << CoinRows{{10, 1}} << true << 0.0;
    QTest::newRow("no coin") << CoinRows{} << false << 0.0;
}

void TestAverageGrades::averageGrade()
{
    QFETCH(CoinRows, coins);
    QFETCH(bool, proof);
    QFETCH(double, expected);
    MainData data;
    fill(data, coins);
    AverageGradeCache cache;
    QCOMPARE(GetAverageGrade(data, cache, kSeries, proof), expected);
}

void TestAverageGrades::averageTopGrade_data()
{
    QTest::addColumn<CoinRows>("coins");
    QTest::addColumn<bool>("proof");
    QTest::addColumn<double>("expected");

    QTest::newRow("best grade of one entry") << CoinRows{{10, 1, 1909}, {12, 1, 1909}, {3, 4, 1909}} << false << 60.0;
    // Not weighted by Have: each entry counts once.
    QTest::newRow("mean over entries") << CoinRows{{12, 1, 1909}, {3, 9, 1910}} << false << (60.0 + 15.0) / 2;
    QTest::newRow("an entry held only without grade does not count")
        << CoinRows{{12, 1, 1909}, {-1, 1, 1910}} << false << 60.0;
    QTest::newRow("a coin without entry does not count") << CoinRows{{12, 1, 1909}, {20, 1, 1950}} << false << 60.0;
    // The lookup is a plain one: the coin's grade modifier need not match the entry's.
    QTest::newRow("grade modifier not compared") << CoinRows{{CoinRow{20, 1, 1911, kSeries, "RD"}}} << false << 68.0;
    QTest::newRow("coins not held left out") << CoinRows{{12, 1, 1909}, {20, 0, 1910}} << false << 60.0;
    QTest::newRow("proofs apart") << CoinRows{{12, 1, 1909}, {30, 1, 1909}, {24, 1, 1910}} << true << (67.0 + 61.0) / 2;
    QTest::newRow("nothing held") << CoinRows{} << true << 0.0;
}

void TestAverageGrades::averageTopGrade()
{
    QFETCH(CoinRows, coins);
    QFETCH(bool, proof);
    QFETCH(double, expected);
    MainData data;
    fill(data, coins);
    AverageGradeCache cache;
    QCOMPARE(GetAverageTopGrade(data, cache, kSeries, proof), expected);
    // The entries' run-time marks belong to other computations.
    for (const auto &entry : data.PriceList)
        QCOMPARE(entry->tag, 0);
}

void TestAverageGrades::cachePerKindUntilReset()
{
    MainData data;
    fill(data, {{10, 1, 1909}, {25, 1, 1910}, {CoinRow{0, 1, 1909, kOtherSeries}}});
    AverageGradeCache cache;
    QCOMPARE(GetAverageGrade(data, cache, kSeries, false), 55.0);
    QCOMPARE(GetAverageTopGrade(data, cache, kSeries, false), 55.0);
    QCOMPARE(GetAverageGrade(data, cache, kSeries, true), 62.0);
    QCOMPARE(GetAverageTopGrade(data, cache, kSeries, true), 62.0);

    // Within one report the coins do not change: the same series answers from the cache.
    data.CoinList[0]->Grade = 0;
    data.CoinList[1]->Grade = 33;
    QCOMPARE(GetAverageGrade(data, cache, kSeries, false), 55.0);
    QCOMPARE(GetAverageTopGrade(data, cache, kSeries, false), 55.0);
    QCOMPARE(GetAverageGrade(data, cache, kSeries, true), 62.0);
    QCOMPARE(GetAverageTopGrade(data, cache, kSeries, true), 62.0);

    // Another series replaces the cached one of that kind only.
    QCOMPARE(GetAverageGrade(data, cache, kOtherSeries, false), 4.0);
    QCOMPARE(cache.StoreAveragePFCoin, kSeries);
    QCOMPARE(GetAverageGrade(data, cache, kSeries, false), 4.0);

    // A new report preparation starts again from the coins as they are.
    cache.reset();
    QCOMPARE(GetAverageTopGrade(data, cache, kSeries, false), 4.0);
    QCOMPARE(GetAverageGrade(data, cache, kSeries, true), 70.0);
    QCOMPARE(GetAverageTopGrade(data, cache, kSeries, true), 70.0);
}

QTEST_GUILESS_MAIN(TestAverageGrades)
#include "test_average_grades.moc"
