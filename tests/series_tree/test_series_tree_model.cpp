// The series tree's item model over the core tree, checked by QAbstractItemModelTester through
// resets and moves, and walked into the same readable shape as the core tree.
#include "catalogue/ui/series_tree_model.h"
#include "collection/main_data.h"
#include "model_shape.h"
#include "series_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// Registers DropPlace with Qt's meta-type system, so that moves_data can declare a DropPlace
// column and moves can QFETCH it from the row's QVariant.
Q_DECLARE_METATYPE(DropPlace)

namespace {

// Appends a price entry that sets only its series number (CoinType) and Year. PriceList owns it
// through the unique_ptr. The model is told about it only by a later pricesChanged call, as
// pricesChangedReachesTheView does.
void addPrice(MainData &data, qint32 coinType, qint32 year)
{
    auto entry = std::make_unique<tPriceInfo>();
    entry->CoinType = coinType;
    entry->Year = year;
    data.PriceList.push_back(std::move(entry));
}

} // namespace

class TestSeriesTreeModel : public QObject
{
    Q_OBJECT

private slots:
    // Prices of coin type 12 are added for 1990 and for 2024, which equals CurrYear. A1a's
    // expected second line is "(1990-)", with no end year.
    void walksTheCoreTree()
    {
        MainData data;
        data.CurrYear = 2024;
        const NamedTree named = buildNamedTree(data.Tree);
        addPrice(data, 12, 1990);
        addPrice(data, 12, 2024);
        SeriesTreeModel model(data);
        // The tester watches the model for the whole test and reports any broken model rule as a
        // QtTest failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // The model, walked row by row, must give the same string as the core tree it wraps.
        QCOMPARE(modelShape(model), treeShape(data.Tree));
        const QModelIndex leaf = model.indexOf(named["A1a"]);
        QCOMPARE(SeriesTreeModel::nodeAt(leaf), named["A1a"]);
        QCOMPARE(leaf.data(SeriesTreeModel::SecondLineRole).toString(), QStringLiteral("(1990-) 3 entries"));
        QVERIFY(leaf.data(SeriesTreeModel::HasPricesRole).toBool());
        // A1 has no price entry of its own, so HasPricesRole must read false for it.
        QVERIFY(!model.indexOf(named["A1"]).data(SeriesTreeModel::HasPricesRole).toBool());
        QCOMPARE(model.indexOf(named["A"]).data(SeriesTreeModel::PictureRole).toInt(), 10);
        QCOMPARE(model.parent(leaf), model.indexOf(named["A1"]));
        // The root is a top-level row, so its parent is the invalid index.
        QVERIFY(!model.parent(model.indexOf(named["root"])).isValid());
    }

    // Only pricesChanged, not the edit of PriceList, should make the model emit dataChanged. The
    // edited B1 line is read again through the same index.
    void pricesChangedReachesTheView()
    {
        MainData data;
        const NamedTree named = buildNamedTree(data.Tree);
        SeriesTreeModel model(data);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex b1 = model.indexOf(named["B1"]);
        QCOMPARE(b1.data(SeriesTreeModel::SecondLineRole).toString(), QStringLiteral("1 entry"));

        addPrice(data, 21, 1880);
        // The spy is created after addPrice, so it counts only the signals sent by pricesChanged.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.pricesChanged();
        QVERIFY(!changed.isEmpty());
        QCOMPARE(b1.data(SeriesTreeModel::SecondLineRole).toString(), QStringLiteral("(1880) 1 entry"));
    }

    // Each row gives the dragged node, the target, the drop place, the value moveSeries must
    // return and the tree shape expected afterwards. A move that leaves the shape as it was still
    // returns true. Only the refused row returns false.
    void moves_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<DropPlace>("place");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("shape");
        QTest::newRow("down among siblings") << "A1" << "A2" << DropPlace::After << true << "root(A(A2 A1(A1a)) B(B1) C)";
        QTest::newRow("up among siblings") << "C" << "A" << DropPlace::Before << true << "root(C A(A1(A1a) A2) B(B1))";
        QTest::newRow("where it already is") << "A2" << "A1" << DropPlace::After << true << "root(A(A1(A1a) A2) B(B1) C)";
        QTest::newRow("just before its next sibling") << "A1" << "A2" << DropPlace::Before << true
                                                      << "root(A(A1(A1a) A2) B(B1) C)";
        QTest::newRow("into another folder") << "A1" << "B" << DropPlace::Under << true << "root(A(A2) B(B1 A1(A1a)) C)";
        // B is left without children, and the shape string then shows it as a plain "B" with no
        // parentheses.
        QTest::newRow("a last child leaves its folder") << "B1" << "A1a" << DropPlace::Under << true
                                                        << "root(A(A1(A1a(B1)) A2) B C)";
        // A cannot go before A1a, which lies inside A itself. The call returns false and both
        // shapes stay the same.
        QTest::newRow("refused") << "A" << "A1a" << DropPlace::Before << false << "root(A(A1(A1a) A2) B(B1) C)";
    }

    void moves()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(DropPlace, place);
        QFETCH(bool, moved);
        QFETCH(QString, shape);
        MainData data;
        const NamedTree named = buildNamedTree(data.Tree);
        SeriesTreeModel model(data);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A persistent index follows the model's move signals, so after the move it must still
        // point at the dragged node and equal a freshly made index of it.
        const QPersistentModelIndex follow = model.indexOf(named[dragged]);

        QCOMPARE(model.moveSeries(named[dragged], named[target], place), moved);
        // The model's shape and the core tree's shape are compared separately, so both must have
        // moved in step.
        QCOMPARE(modelShape(model), shape);
        QCOMPARE(treeShape(data.Tree), shape);
        // A view's current index stays on the moved series.
        QCOMPARE(SeriesTreeModel::nodeAt(follow), named[dragged]);
        QCOMPARE(QModelIndex(follow), model.indexOf(named[dragged]));
    }

    // While a MainData::Replacement is alive, the model must show no rows and touch no node. Once
    // it ends, the model shows the new tree and old indexes become invalid.
    void resetForgetsTheOldTree()
    {
        MainData data;
        buildNamedTree(data.Tree);
        SeriesTreeModel model(data);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // This index points into the old tree and is expected to be invalid after the replacement.
        const QPersistentModelIndex old = model.index(0, 0);
        {
            // The Replacement lives until the closing brace. Its destruction is the point at which
            // the new tree is expected to appear.
            const MainData::Replacement replacing(data);
            data.ClearAllData();
            // Half built: the model shows nothing and reads no node.
            QCOMPARE(model.rowCount(), 0);
            QVERIFY(!model.parent(old).isValid());
            // Nodes added while the replacement is still open must not show yet: rowCount stays 0.
            SeriesNode *fresh = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
            data.Tree.addNode(fresh, QStringLiteral("Canada"));
            QCOMPARE(model.rowCount(), 0);
        }
        QVERIFY(!old.isValid());
        QCOMPARE(modelShape(model), QStringLiteral("Entire Collection(Canada)"));
    }
};

QTEST_MAIN(TestSeriesTreeModel)
#include "test_series_tree_model.moc"
