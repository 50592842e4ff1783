// The series tree model through the series operations: a new series, a removed branch and a
// reordered level each told to the views as exactly that change, never as a reset, with the
// persistent indexes (a view's selection and open branches) following their nodes.
#include "catalogue/series_removal.h"
#include "catalogue/ui/country_menu_grid.h"
#include "catalogue/ui/series_tree_model.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "model_shape.h"

#include <QAbstractItemModelTester>
#include <QMenu>
#include <QWidgetAction>
#include <QSignalSpy>
#include <QtTest>

namespace {

// root(A(A1 A2) B C)
struct Tree {
    MainData data;
    SeriesNode *root = nullptr;
    SeriesNode *a = nullptr;
    SeriesNode *a2 = nullptr;
    SeriesNode *b = nullptr;
    SeriesNode *c = nullptr;
    Tree()
    {
        root = data.Tree.addNode(nullptr, QStringLiteral("root"));
        a = data.Tree.addNode(root, QStringLiteral("A"));
        a->info.CoinType = 10;
        data.Tree.addNode(a, QStringLiteral("A1"))->info.CoinType = 11;
        a2 = data.Tree.addNode(a, QStringLiteral("A2"));
        a2->info.CoinType = 12;
        b = data.Tree.addNode(root, QStringLiteral("B"));
        b->info.CoinType = 20;
        c = data.Tree.addNode(root, QStringLiteral("C"));
        c->info.CoinType = 30;
    }
};

} // namespace

class TestSeriesOperationsModel : public QObject
{
    Q_OBJECT

private slots:
    void addRemoveAndReorderWithoutReset()
    {
        Tree tree;
        SeriesTreeModel model(tree.data);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        const QPersistentModelIndex selectedA2 = model.indexOf(tree.a2);
        const QPersistentModelIndex selectedC = model.indexOf(tree.c);

        SeriesNode *made = model.addSeries(tree.b, QStringLiteral("B1"));
        QCOMPARE(made->parent(), tree.b);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.front().at(0).value<QModelIndex>(), model.indexOf(tree.b));
        QCOMPARE(modelShape(model), QStringLiteral("root(A(A1 A2) B(B1) C)"));

        // C, B, A by the order their old rows give.
        QVERIFY(model.reorderChildren(tree.root, {2, 1, 0}));
        QCOMPARE(modelShape(model), QStringLiteral("root(C B(B1) A(A1 A2))"));
        QCOMPARE(selectedC.row(), 0);
        QCOMPARE(SeriesTreeModel::nodeAt(selectedC), tree.c);
        QCOMPARE(SeriesTreeModel::nodeAt(selectedA2), tree.a2);
        QCOMPARE(selectedA2.parent(), model.indexOf(tree.a));
        QVERIFY(!model.reorderChildren(tree.root, {0, 1})); // not every row named

        // A branch removed through the series removal.
        const SeriesBranch branch = examineBranch(tree.data, *tree.a, BranchRemoval::Delete);
        RemoveSeriesBranch(tree.data, branch, BranchRemoval::Delete, false,
                           [&model](SeriesNode *node) { model.removeSeries(node); });
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.front().at(1).toInt(), 2);
        QVERIFY(!selectedA2.isValid());
        QCOMPARE(modelShape(model), QStringLiteral("root(C B(B1))"));
        QCOMPARE(tree.data.Tree.nodeCount(), 4);
        QVERIFY(resets.isEmpty());
    }

    // 31 countries in three columns of 11, 11 and 9: laid out side by side, walked by the arrow
    // keys, each hint shown while highlighted, a click running the choice through the action.
    void countryGridColumns()
    {
        QMenu menu;
        auto *grid = new CountryMenuGrid(&menu);
        QList<CountryMenuGrid::Item> items;
        for (int i = 0; i < 31; ++i)
            items.append({QStringLiteral("Country %1").arg(i), 100 + i, QStringLiteral("Add coins from %1").arg(i), {}});
        grid->setItems(items);
        QStringList hints;
        grid->showHint = [&hints](const QString &hint) { hints << hint; };
        QList<int> chosen;
        grid->chosen = [&chosen](const CountryMenuGrid::Item &item) { chosen << item.tag; };
        QSignalSpy triggered(grid->makeAction(&menu), &QAction::triggered);

        QCOMPARE(grid->columnStarts(), (QList<int>{0, 11, 22}));
        QCOMPARE(grid->itemRect(11).top(), grid->itemRect(0).top());
        QVERIFY(grid->itemRect(11).left() > grid->itemRect(10).right());
        QVERIFY(grid->itemRect(22).left() > grid->itemRect(21).right());
        QCOMPARE(grid->itemRect(10).top(), grid->itemRect(21).top());
        QCOMPARE(grid->sizeHint().height(), grid->itemRect(10).bottom() + 1);
        QCOMPARE(grid->itemAt(grid->itemRect(12).center()), 12);

        grid->resize(grid->sizeHint());
        grid->setCurrent(10);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->current(), 21);
        QTest::keyClick(grid, Qt::Key_Right); // the last column is shorter
        QCOMPARE(grid->current(), 30);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->current(), 0);
        QCOMPARE(hints.last(), QStringLiteral("Add coins from 0"));

        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->itemRect(12).center());
        QCOMPARE(triggered.size(), 1);
        QCOMPARE(chosen, QList<int>{112});
        QCOMPARE(hints.last(), QString()); // the hint goes with the menu
    }
};

QTEST_MAIN(TestSeriesOperationsModel)
#include "test_series_operations_model.moc"
