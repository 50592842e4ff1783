// The series tree in the main window, offscreen: clicking a series makes it current for the
// pages, the context menu opens on the right-clicked node, a drag moves a series after the
// question, branches open and close, and a replaced or emptied collection leaves nothing behind.
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "platform/folders.h"
#include "series_fixture.h"
#include "test_collection.h"
#include "test_window.h"

#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A drop row marked with kNoQuestion expects no message box, so the script is given no answer for
// it.
constexpr int kNoQuestion = 0;

// The window's collection:
//   Entire Collection (1)
//     Lincoln cents (1001)          coins: have 1, need 1, sold 1; prices 1909, 1958, 1940
//     United States notes (5000100) bank notes; one coin without counts
//     Quarters (1100)
//       Washington (1101)            prices 1932
//       State quarters (1102)
struct WindowTree {
    QHash<QString, SeriesNode *> nodes;
    // An unknown name gives nullptr, since QHash::value returns a default-made value.
    SeriesNode *operator[](const char *name) const { return nodes.value(QString::fromLatin1(name)); }
};

// Builds the tree drawn above. The series go in first, then the held coins and the price entries.
// The pictures are set last, once every node exists, using the current Alternate setting.
WindowTree fillCollection(MainData &data)
{
    WindowTree tree;
    // The parent is looked up by name, so each parent must be added before its children. A null
    // parent name makes the node a top-level one. A shape of 5 is used only for the bank-note
    // series.
    const auto add = [&](const char *name, const char *parent, qint32 number, quint8 shape = 0) {
        SeriesNode *node = addSeries(data, parent ? tree[parent] : nullptr, QString::fromLatin1(name), number);
        node->info.CoinShape = shape;
        tree.nodes.insert(QString::fromLatin1(name), node);
        return node;
    };
    // The coin is added to the named series, and then its Have, Need and Sold counts are
    // overwritten.
    const auto coin = [&](const char *series, int have, int need, int sold) {
        tCoinInfo *owned = addHeldCoin(data, tree[series], 0, QString(), 0);
        owned->Have = have;
        owned->Need = need;
        owned->Sold = sold;
    };
    const auto price = [&](qint32 coinType, qint32 year) { addPriceEntry(data, coinType, year); };
    add("Entire Collection", nullptr, 1);
    add("Lincoln cents", "Entire Collection", 1001);
    add("United States notes", "Entire Collection", 5000100, 5);
    add("Quarters", "Entire Collection", 1100);
    add("Washington", "Quarters", 1101);
    add("State quarters", "Quarters", 1102);
    coin("Lincoln cents", 1, 0, 0);
    coin("Lincoln cents", 0, 1, 0);
    coin("Lincoln cents", 0, 0, 1);
    coin("United States notes", 0, 0, 0);
    // The Lincoln cents prices go in as 1909, 1958, 1940, out of year order. selectingASeries
    // expects CurrPriceList to keep this list order.
    price(1001, 1909);
    price(1101, 1932);
    price(1001, 1958);
    price(1001, 1940);
    setAllSeriesPictures(data.Tree, data.Alternate);
    return tree;
}

} // namespace

class TestSeriesWindow : public WindowTest
{
    Q_OBJECT

private:
    WindowTree m_tree;

    SeriesTreeView *view() { return m_form->TreeView1; }
    QModelIndex indexOf(const SeriesNode *node) { return m_form->seriesTreeModel()->indexOf(node); }
    // The row is scrolled into view first. visualRect of a row outside the viewport would give a
    // point that no click could reach.
    QPoint centreOf(const SeriesNode *node)
    {
        view()->scrollTo(indexOf(node));
        return view()->visualRect(indexOf(node)).center();
    }
    void click(const SeriesNode *node, Qt::MouseButton button = Qt::LeftButton)
    {
        // The click goes to the viewport, since visualRect is in viewport coordinates.
        QTest::mouseClick(view()->viewport(), button, Qt::NoModifier, centreOf(node));
    }
    QString tabText(QWidget *page) { return form().PageControl1->tabText(form().PageControl1->indexOf(page)); }
    // This is the shape fillCollection builds. dragMovesASeries compares against it to tell
    // whether a drop changed the tree, and so whether DataModified must be set.
    static QString unchangedShape()
    {
        return QStringLiteral("Entire Collection(Lincoln cents United States notes Quarters(Washington State quarters))");
    }

private slots:
    // Test mode sends QStandardPaths to test-only locations, so the window's files do not land in
    // the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each test gets a fresh window with the collection and CurrYear 2024. The window is shown and
    // exposed first, so visualRect and mouse events work on real geometry.
    void init()
    {
        QVERIFY(openWindow([this](MainData &data) {
            data.CurrYear = 2024;
            m_tree = fillCollection(data);
        }));
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }

    // Destroying the form after each test means no state carries over into the next init.
    void cleanup() { m_form.reset(); }

    // Right after loading, the root is expected to be current and expanded, and named in
    // SelectedLabel.
    void collectionReplacedSelectsTheFirstSeries()
    {
        QVERIFY(view());
        QCOMPARE(SeriesTreeModel::nodeAt(view()->currentIndex()), m_tree["Entire Collection"]);
        QCOMPARE(form().selectedSeries(), m_tree["Entire Collection"]);
        QVERIFY(view()->isExpanded(indexOf(m_tree["Entire Collection"])));
        QCOMPARE(form().SelectedLabel->text(), QStringLiteral("Entire Collection"));
    }

    // The coins column counts the coins listed for the series with sold coins hidden. Lincoln
    // cents has three coins, but the sold one is left out, so 2. The bank-note coin has no counts
    // and is still listed, so 1. The grades column is 34 for coin series and 30 for bank notes.
    void selectingASeries_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<bool>("coinPages");
        QTest::addColumn<QString>("coinsCaption");
        QTest::addColumn<QList<int>>("priceYears");
        QTest::addColumn<int>("coins");
        QTest::addColumn<int>("grades");
        QTest::newRow("the root shows no coin pages") << "Entire Collection" << false << "&Coins" << QList<int>{} << 0
                                                      << 34;
        QTest::newRow("coins: prices in list order, coins through the view boxes")
            << "Lincoln cents" << true << "&Coins" << QList<int>{1909, 1958, 1940} << 2 << 34;
        QTest::newRow("bank notes") << "United States notes" << true << "&Bills" << QList<int>{} << 1 << 30;
        QTest::newRow("a series in a folder") << "Washington" << true << "&Coins" << QList<int>{1932} << 0 << 34;
    }

    void selectingASeries()
    {
        QFETCH(QString, series);
        QFETCH(bool, coinPages);
        QFETCH(QString, coinsCaption);
        QFETCH(QList<int>, priceYears);
        QFETCH(int, coins);
        QFETCH(int, grades);
        form().settings().showSold = false; // the sold Lincoln cent is hidden
        // Start from another series, so the click is a change.
        form().selectTreeNode(m_tree["State quarters"]);
        form().AskingPrice = false;
        form().LastColumn = 4;

        SeriesNode *node = m_tree[series.toLatin1().constData()];
        click(node);

        QCOMPARE(form().selectedSeries(), node);
        QCOMPARE(form().SelectedLabel->text(), series);
        QCOMPARE(form().isPageVisible(form().CoinsSheet), coinPages);
        QCOMPARE(form().isPageVisible(form().PricingSheet), coinPages);
        QCOMPARE(tabText(form().CoinsSheet), coinsCaption);
        QList<int> years;
        // The years are gathered in list order, so the comparison also checks the order.
        for (const tPriceInfo *entry : form().data().CurrPriceList)
            years << entry->Year;
        QCOMPARE(years, priceYears);
        QCOMPARE(form().data().CurrCoinList.size(), coins);
        // Every listed coin must belong to the clicked series.
        for (const tCoinInfo *coin : form().data().CurrCoinList)
            QCOMPARE(coin->CoinType, node->info.CoinType);
        QCOMPARE(form().data().CurrGradeList.size(), grades);
        QVERIFY(form().AskingPrice);
        QCOMPARE(form().LastColumn, 0);
    }

    // The price disclaimer's OK runs only the steps that do not reload the series.
    void disclaimerRunsOnlyTheShortSteps()
    {
        // After the click, CurrPriceList is emptied and AskingPrice cleared. The call with false
        // must then only set AskingPrice: it must not refill the prices or move the selection to
        // Washington.
        click(m_tree["Lincoln cents"]);
        form().data().CurrPriceList.clear();
        form().AskingPrice = false;
        form().TreeView1Change(m_tree["Washington"], false);
        QVERIFY(form().AskingPrice);
        QVERIFY(form().data().CurrPriceList.isEmpty());
        QCOMPARE(form().selectedSeries(), m_tree["Lincoln cents"]);
    }

    void emptiedCollectionSkipsTheSeriesSteps()
    {
        click(m_tree["Lincoln cents"]);
        // The collection references are cleared before the data itself, and resetSeriesTree then
        // shows the empty tree.
        form().data().clearCollectionReferences();
        form().data().ClearAllData();
        form().resetSeriesTree();

        QCOMPARE(view()->model()->rowCount(), 0);
        QVERIFY(!view()->currentIndex().isValid());
        QCOMPARE(form().selectedSeries(), nullptr);
        // DragNode must not keep pointing at a node of the cleared collection.
        QCOMPARE(form().DragNode, nullptr);
        QVERIFY(form().data().CurrPriceList.isEmpty());
        QVERIFY(form().data().CurrCoinList.isEmpty());
        QVERIFY(!form().isPageVisible(form().CoinsSheet));
        // Nothing left to act on: the commands of the tree do nothing.
        form().MA_ExpandAllExecute();
        form().MA_CollapseAllExecute();
        // A right-click on an empty tree must not open the menu.
        QTest::mouseClick(view()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(!form().mRightMenu->isVisible());
    }

    // The root can never be deleted. Sorting needs at least two sub-series: the root has three,
    // Quarters two and Washington none.
    void contextMenu_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<bool>("deleteEnabled");
        QTest::addColumn<bool>("sortEnabled");
        QTest::newRow("the root: not deleted, three sub-series to sort") << "Entire Collection" << false << true;
        QTest::newRow("a folder of two") << "Quarters" << true << true;
        QTest::newRow("a series without sub-series") << "Washington" << true << false;
    }

    void contextMenu()
    {
        QFETCH(QString, series);
        QFETCH(bool, deleteEnabled);
        QFETCH(bool, sortEnabled);
        SeriesNode *node = m_tree[series.toLatin1().constData()];
        // Lincoln cents is selected first, so the right press must move both the selection and
        // DragNode onto the pressed node.
        form().selectTreeNode(m_tree["Lincoln cents"]);
        const QPoint at = centreOf(node);
        // The menu is expected at the bottom-left of the node's text, mapped from viewport to
        // global coordinates.
        const QRect text = view()->textRect(indexOf(node));

        // A press alone, with no release, must already open the menu.
        QTest::mousePress(view()->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QCOMPARE(form().DragNode, node);
        QCOMPARE(form().selectedSeries(), node);
        QVERIFY(form().mRightMenu->isVisible());
        QCOMPARE(form().mRightMenu->pos(), view()->viewport()->mapToGlobal(text.bottomLeft()));
        QCOMPARE(form().DeleteNode->isEnabled(), deleteEnabled);
        QCOMPARE(form().SortSubseries1->isEnabled(), sortEnabled);
        QVERIFY(!form().PasteNode->isEnabled());
        // Closing the menu keeps it from staying open into the next data row.
        form().mRightMenu->close();
    }

    void sortNeedsTwoSubseries()
    {
        SeriesNode *washington = m_tree["Washington"];
        // State quarters is deleted, and the tree is reset so the view shows the one-child
        // Quarters.
        form().data().Tree.deleteNode(m_tree["State quarters"]);
        form().resetSeriesTree();
        form().selectTreeNode(m_tree["Quarters"]);
        // The popup handler is called directly. Only the enabled state of its actions is checked,
        // and Washington must stay Quarters' only child.
        form().mRightMenuPopup();
        QVERIFY(!form().SortSubseries1->isEnabled());
        QCOMPARE(m_tree["Quarters"]->child(0), washington);
    }

    // Answers map to the question's buttons in shown order: EpicButton1 is Before, EpicButton2 is
    // After and EpicButton3 is Under. A node's count includes what its sub-series hold: Quarters
    // goes from 0 to 3 once Lincoln cents moves under it.
    void dragMovesASeries_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("answer"); // kNoQuestion: the drop asks nothing
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("counts");
        const QString unchanged = unchangedShape();
        const QString unchangedCounts =
            QStringLiteral("Entire Collection=4 Lincoln cents=3 United States notes=1 Quarters=0 Washington=0 "
                           "State quarters=0");
        QTest::newRow("before") << "Lincoln cents" << "State quarters" << int(EpicButton1)
                                << "Entire Collection(United States notes Quarters(Washington Lincoln cents State "
                                   "quarters))"
                                << "Entire Collection=4 United States notes=1 Quarters=3 Washington=0 Lincoln cents=3 "
                                   "State quarters=0";
        QTest::newRow("after") << "State quarters" << "Lincoln cents" << int(EpicButton2)
                               << "Entire Collection(Lincoln cents State quarters United States notes "
                                  "Quarters(Washington))"
                               << "Entire Collection=4 Lincoln cents=3 State quarters=0 United States notes=1 "
                                  "Quarters=0 Washington=0";
        QTest::newRow("under") << "Lincoln cents" << "Washington" << int(EpicButton3)
                               << "Entire Collection(United States notes Quarters(Washington(Lincoln cents) State "
                                  "quarters))"
                               << "Entire Collection=4 United States notes=1 Quarters=3 Washington=3 Lincoln cents=3 "
                                  "State quarters=0";
        // Dropped on the root, the series becomes the root's last sub-series without any question.
        QTest::newRow("on the root: last sub-series, no question")
            << "Washington" << "Entire Collection" << kNoQuestion
            << "Entire Collection(Lincoln cents United States notes Quarters(State quarters) Washington)"
            << "Entire Collection=4 Lincoln cents=3 United States notes=1 Quarters=0 State quarters=0 Washington=0";
        QTest::newRow("cancel changes nothing") << "Lincoln cents" << "Washington" << int(EpicCancel) << unchanged
                                                << unchangedCounts;
        // Quarters onto its own sub-series is refused before any question is asked, so the tree
        // and the counts stay the same.
        QTest::newRow("on its own sub-series: refused") << "Quarters" << "Washington" << kNoQuestion << unchanged
                                                        << unchangedCounts;
    }

    void dragMovesASeries()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(int, answer);
        QFETCH(QString, shape);
        QFETCH(QString, counts);
        SeriesNode *from = m_tree[dragged.toLatin1().constData()];
        SeriesNode *to = m_tree[target.toLatin1().constData()];
        // All rows are expanded so every target can be reached. The dragged series is selected,
        // and DataModified is cleared so the drop alone decides it.
        view()->expandAll();
        click(from);
        form().data().DataModified = false;
        // The script answers the one expected message box. pending 0 afterwards means the answer
        // was used, and faults 0 means no unexpected box came up.
        EpicMessageScript script;
        if (answer != kNoQuestion)
            script.answer(answer);

        // A Control-press starts the series drag at once. DragNode is set and Timer1 runs every
        // 250 ms until the drop.
        QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(from));
        QVERIFY(view()->isDraggingSeries());
        QCOMPARE(form().DragNode, from);
        QVERIFY(form().Timer1->isActive());
        QCOMPARE(form().Timer1->interval(), 250);
        QTest::mouseMove(view()->viewport(), centreOf(to));
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(to));

        // Releasing over the target ends the drag and stops the timer, whatever the answer.
        QVERIFY(!view()->isDraggingSeries());
        QVERIFY(!form().Timer1->isActive());
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.faults(), 0);
        QCOMPARE(script.asked().size(), answer == kNoQuestion ? 0 : 1);
        if (answer != kNoQuestion) {
            const EpicMessageRequest &asked = script.asked().first();
            QCOMPARE(asked.Messagetext, QStringLiteral("Do you want \"%1\" to appear BEFORE, AFTER, or as a sub-type "
                                                       "UNDER \"%2\"?")
                                            .arg(dragged, target));
            QCOMPARE(asked.shownButtons(), (QStringList{"Before", "After", "Under"}));
            QVERIFY(asked.ShowCancel);
            QVERIFY(!asked.ShowAsk);
        }
        QCOMPARE(treeShape(form().data().Tree), shape);
        QCOMPARE(entryCounts(form().data().Tree), counts);
        // DataModified must be set only when the shape changed. The cancelled and refused drops
        // leave it false.
        QCOMPARE(form().data().DataModified, shape != unchangedShape());
        // The moved series stays the selected one, in view.
        QCOMPARE(form().selectedSeries(), from);
        QCOMPARE(SeriesTreeModel::nodeAt(view()->currentIndex()), from);
    }

    // autoExpand is off, so any expansion comes from the drop itself. Both of Quarters' sub-series
    // are moved Under Lincoln cents.
    void folderLeftEmptyLooksLikeASeries()
    {
        form().settings().autoExpand = false;
        view()->expandAll();
        click(m_tree["Washington"]);
        EpicMessageScript script;
        script.answer(EpicButton3);
        // DragNode is set by hand and the drop handler is called directly, without mouse events.
        // Each drop gets its own queued Under answer.
        form().DragNode = m_tree["Washington"];
        form().TreeView1EndDrag(indexOf(m_tree["Lincoln cents"]));
        form().DragNode = m_tree["State quarters"];
        script.answer(EpicButton3);
        form().TreeView1EndDrag(indexOf(m_tree["Lincoln cents"]));

        // Left empty, Quarters must take picture 31, and Lincoln cents, now holding sub-series,
        // must be expanded with picture 29.
        QVERIFY(!m_tree["Quarters"]->hasChildren());
        QCOMPARE(m_tree["Quarters"]->imageIndex, 31); // a series of the alternate set
        QVERIFY(view()->isExpanded(indexOf(m_tree["Lincoln cents"])));
        QCOMPARE(m_tree["Lincoln cents"]->imageIndex, 29); // an open folder
        // The line still covers only Lincoln cents' own prices: Washington's 1932 does not widen
        // 1909-1958.
        QCOMPARE(indexOf(m_tree["Lincoln cents"]).data(SeriesTreeModel::SecondLineRole).toString(),
                 QStringLiteral("(1909-1958) 3 entries"));
    }

    void dragScrollsTheTree_data()
    {
        // The mouse is placed 5 px above the viewport, at its middle, or 5 px below it.
        QTest::addColumn<int>("mouseY"); // -1 above the tree, 1 inside, 2 below
        QTest::addColumn<int>("rowShift");
        QTest::newRow("above the tree: one row up") << -1 << -1;
        QTest::newRow("inside: nothing") << 1 << 0;
        QTest::newRow("below the tree: one row down") << 2 << 1;
    }

    void dragScrollsTheTree()
    {
        QFETCH(int, mouseY);
        QFETCH(int, rowShift);
        // Sixty extra sub-series and the smallest window height make the tree taller than its
        // viewport, so it can scroll. The short wait lets the layout settle.
        for (int i = 0; i < 60; ++i) {
            SeriesNode *node = form().data().Tree.addNode(m_tree["Quarters"], QStringLiteral("Extra %1").arg(i));
            node->info.CoinType = 2000 + i;
        }
        form().resetSeriesTree();
        view()->expandAll();
        form().resize(form().width(), form().minimumHeight());
        QTest::qWait(10);
        // With everything expanded, preOrder gives the visible row order. With rows[20] at the
        // top, rows[19] is one row up and rows[21] one row down.
        const auto rows = form().data().Tree.preOrder();
        view()->scrollTo(indexOf(rows[20]), QAbstractItemView::PositionAtTop);
        click(rows[22]);
        const QModelIndex top = view()->indexAt(QPoint(0, 0));

        // A Shift-press starts the drag. The timer handler is then called once by hand instead of
        // waiting for Timer1.
        QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(rows[22]));
        const int height = view()->viewport()->height();
        const int y = mouseY < 0 ? -5 : mouseY == 1 ? height / 2 : height + 5;
        QTest::mouseMove(view()->viewport(), QPoint(40, y));
        form().TreeScrollTimer();
        const QModelIndex now = view()->indexAt(QPoint(0, 0));
        // Inside the viewport no scrolling happens, so the top row must be the one seen before the
        // drag.
        QCOMPARE(SeriesTreeModel::nodeAt(now),
                 rowShift < 0 ? rows[19] : rowShift > 0 ? rows[21] : SeriesTreeModel::nodeAt(top));
        // Escape cancels the drag and must stop the timer too.
        QTest::keyClick(view(), Qt::Key_Escape);
        QVERIFY(!view()->isDraggingSeries());
        QVERIFY(!form().Timer1->isActive());
    }

    void expandAndCollapseAll()
    {
        // autoExpand is turned off so it cannot open or close branches on its own during the
        // commands.
        form().settings().autoExpand = false;
        SeriesNode *root = m_tree["Entire Collection"];
        form().selectTreeNode(root);
        form().MA_ExpandAllExecute();
        QVERIFY(view()->isExpanded(indexOf(m_tree["Quarters"])));
        QVERIFY(m_tree["Quarters"]->expanded);
        QCOMPARE(m_tree["Quarters"]->imageIndex, 29);
        // Expanding changes Quarters' picture to 29, but the root keeps 28.
        QCOMPARE(root->imageIndex, 28); // the root keeps its picture

        form().MA_CollapseAllExecute();
        // Collapse all closes everything below the root but leaves the root open, with its three
        // sub-series still in the model.
        QVERIFY(view()->isExpanded(indexOf(root)));
        QVERIFY(!view()->isExpanded(indexOf(m_tree["Quarters"])));
        QCOMPARE(m_tree["Quarters"]->imageIndex, 30);
        QCOMPARE(view()->model()->rowCount(indexOf(root)), 3);

        // With Quarters selected, expand then collapse must leave Quarters itself closed.
        form().selectTreeNode(m_tree["Quarters"]);
        form().MA_ExpandAllExecute();
        form().MA_CollapseAllExecute();
        QVERIFY(!view()->isExpanded(indexOf(m_tree["Quarters"])));
    }

    void optionsReachTheTree()
    {
        // MA_ShowBoxes flips the view's branch buttons from whatever they were before.
        const bool boxes = view()->showButtons();
        form().MA_ShowBoxes->trigger();
        QCOMPARE(view()->showButtons(), !boxes);

        QVERIFY(form().data().Alternate);
        // The collection starts with the alternate set. MA_AltSet switches it off and must re-pick
        // every picture, which PictureRole then reports.
        form().MA_AltSet->trigger();
        QVERIFY(!form().data().Alternate);
        QCOMPARE(m_tree["Entire Collection"]->imageIndex, 2);
        QCOMPARE(m_tree["Quarters"]->imageIndex, 10);
        QCOMPARE(m_tree["United States notes"]->imageIndex, 14);
        QCOMPARE(indexOf(m_tree["Lincoln cents"]).data(SeriesTreeModel::PictureRole).toInt(), 0);
    }
};

QTEST_MAIN(TestSeriesWindow)
#include "test_series_window.moc"
