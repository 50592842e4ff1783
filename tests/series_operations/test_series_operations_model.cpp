// The series tree model through the series operations: a new series, a removed branch and a
// reordered level each told to the views as exactly that change, never as a reset, with the
// persistent indexes (a view's selection and open branches) following their nodes.
#include "catalogue/series_removal.h"
#include "catalogue/ui/series_tree_model.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

QString modelShape(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex at = model.index(row, 0, parent);
        QString text = at.data().toString();
        if (model.rowCount(at) > 0)
            text += QLatin1Char('(') + modelShape(model, at) + QLatin1Char(')');
        rows << text;
    }
    return rows.join(QLatin1Char(' '));
}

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
};

QTEST_MAIN(TestSeriesOperationsModel)
#include "test_series_operations_model.moc"
