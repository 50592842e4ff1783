// The coin grid in the main window, offscreen: selecting a series and turning to the coins page
// fills the grid in the sort order with every cell's text and mark; title clicks sort and keep
// the current coin; the view boxes hide coins and say how many; control and shift clicks mark
// coins, colour their rows and total them; the user's column order and widths are kept; in every
// language the row under the grid and the titles show whole in the smallest window.
#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"
#include "coin_list_fixture.h"
#include "frame/language.h"
#include "frame/main_form.h"
#include "platform/folders.h"
#include "test_collection.h"
#include "test_window.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

//   Entire Collection (1)
//     Lincoln cents (1001)     c1 to c5 and their price entries
//     Hidden only (1003)       one coin with Have 1
//     National notes (1004)    bank notes, one note
struct Window {
    SeriesNode *lincoln = nullptr;
    SeriesNode *hiddenOnly = nullptr;
    SeriesNode *notes = nullptr;
    QHash<QString, tCoinInfo *> coins;
};

Window fillCollection(MainData &data)
{
    Window w;
    SeriesNode *root = addRootSeries(data);
    const auto series = [&](const char *name, qint32 number, quint8 shape = 0) {
        SeriesNode *node = addSeries(data, root, QString::fromLatin1(name), number);
        node->info.CoinShape = shape;
        return node;
    };
    w.lincoln = series("Lincoln cents", 1001);
    w.hiddenOnly = series("Hidden only", 1003);
    w.notes = series("National notes", 1004, 5);
    const auto coin = [&](SeriesNode *node, const char *name, const CoinSetup &setup) {
        w.coins.insert(QString::fromLatin1(name), addCoin(data, node, QString::fromLatin1(name), setup));
    };
    coin(w.lincoln, "c1", [](tCoinInfo &x) {
        x.Year = 1909;
        x.Mint = QStringLiteral("S");
        x.GM = QStringLiteral("RD");
        x.Grade = 5;
        x.Have = 1;
        x.PurchasePrice = money(10);
        x.Inventory = 3;
        x.Obverse = QStringLiteral("/pictures/c1.jpg");
    });
    coin(w.lincoln, "c2", [](tCoinInfo &x) {
        x.Year = 1958;
        x.Mint = QStringLiteral("D");
        x.Need = 1;
        x.Inventory = 1;
        x.User1 = true;
    });
    coin(w.hiddenOnly, "h1", [](tCoinInfo &x) { x.Have = 1; });
    coin(w.lincoln, "c3", [](tCoinInfo &x) {
        x.Year = 1940;
        x.Grade = 4;
        x.Have = 2;
        x.Sold = 1;
        x.PurchasePrice = money(1.5);
        x.BuyLock = true;
        x.Inventory = 2;
        x.Stored = QStringLiteral("Album 2");
    });
    coin(w.lincoln, "c4", [](tCoinInfo &x) {
        x.Year = 1909;
        x.Mint = QStringLiteral("D");
        x.Sold = 2;
        x.Inventory = 4;
        x.MintError = true;
    });
    coin(w.lincoln, "c5", [](tCoinInfo &x) {
        x.Inventory = 5;
        x.Comment = QStringLiteral("Roll");
    });
    coin(w.notes, "n1", [](tCoinInfo &x) { x.Have = 1; });
    data.BinList.append(w.coins.value(QStringLiteral("c4")));
    addEntry(data, 1001, 1909, QStringLiteral("S"), {{5, 30}}, QStringLiteral("KM-1"), QStringLiteral("RD"));
    addEntry(data, 1001, 1958, QStringLiteral("D"), {{5, 2}}, QStringLiteral("KM-2"));
    return w;
}

// The user's columns: Value first, then the others in their own order; Value 77 pixels wide.
std::vector<tColOrderInfo> valueFirst()
{
    std::vector<tColOrderInfo> order{{CoinColumn::Value, 77}};
    for (int column = 0; column < CoinColumn::Count; ++column) {
        if (column != CoinColumn::Value)
            order.push_back({column, 40 + column});
    }
    return order;
}

} // namespace

class TestCoinGrid : public WindowTest
{
    Q_OBJECT

private:
    Window m_window;

    CoinGridView *grid() { return form().findChild<CoinGridView *>(QStringLiteral("CoinGrid")); }
    QAbstractItemModel *model() { return grid()->model(); }
    QHeaderView *titles() { return grid()->horizontalHeader(); }
    QLabel *label(const char *name) { return form().findChild<QLabel *>(QString::fromLatin1(name)); }
    QCheckBox *box(const char *name) { return form().findChild<QCheckBox *>(QString::fromLatin1(name)); }
    tCoinInfo *coin(const char *name) { return m_window.coins.value(QString::fromLatin1(name)); }

    void showCoinsOf(SeriesNode *series)
    {
        form().selectTreeNode(series);
        form().PageControl1->setCurrentWidget(form().CoinsSheet);
        QCOMPARE(form().PageControl1->currentWidget(), form().CoinsSheet);
    }

    // Each shown row: the cells in the user's order, a mark as "*", a lock as "(lock)".
    QStringList shownRows()
    {
        QStringList rows;
        for (int row = 0; row < model()->rowCount(); ++row) {
            QStringList cells;
            for (int position = 0; position < titles()->count(); ++position) {
                const QModelIndex index = model()->index(row, titles()->logicalIndex(position));
                QString text = index.data(CoinListModel::MarkRole).toBool() ? QStringLiteral("*")
                                                                            : index.data().toString();
                if (index.data(CoinListModel::LockedRole).toBool())
                    text += QStringLiteral("(lock)");
                cells << text;
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QString shownCoins()
    {
        QStringList names;
        for (int row = 0; row < model()->rowCount(); ++row)
            names << CoinListModel::coinAt(model()->index(row, 0))->Notes;
        return names.join(QLatin1Char(' '));
    }

    QString sortMarks()
    {
        QStringList marks;
        for (int position = 0; position < titles()->count(); ++position) {
            const int column = titles()->logicalIndex(position);
            const int key = model()->headerData(column, Qt::Horizontal, CoinListModel::SortKeyRole).toInt();
            if (key > 0)
                marks << QStringLiteral("%1=%2").arg(model()->headerData(column, Qt::Horizontal).toString()).arg(key);
        }
        return marks.join(QLatin1Char(' '));
    }

    QRect cellRect(int row, int column)
    {
        return grid()->visualRect(model()->index(row, column));
    }

    void clickRow(int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, keys, cellRect(row, CoinColumn::Year).center());
    }

    void clickTitle(int column)
    {
        const int x = titles()->sectionViewportPosition(column) + titles()->sectionSize(column) / 2;
        QTest::mouseClick(titles()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, titles()->height() / 2));
    }

    // The colour of an empty cell of the row, as drawn.
    QColor rowColour(int row)
    {
        const QImage drawn = grid()->viewport()->grab().toImage();
        const QRect cell = cellRect(row, CoinColumn::Variety);
        return drawn.pixelColor(cell.center() * drawn.devicePixelRatio());
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QVERIFY(openWindow([this](MainData &data) {
            m_window = fillCollection(data);
            data.ColOrderList = valueFirst();
        }));
        form().resize(1000, 700);
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }

    void cleanup() { m_form.reset(); }

    void fillsTheGridInTheSortOrder()
    {
        showCoinsOf(m_window.lincoln);
        QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(grid()->isVisible());
        QVERIFY(!label("WarningPanelCoins")->isVisible());
        QVERIFY(form().isPageVisible(form().TabSheet7));
        // Showing the page sorts by the stored keys: year, mint, variety.
        QCOMPARE(sortMarks(), QStringLiteral("Year=1 Mint=2 Variety=3"));
        QCOMPARE(model()->headerData(CoinColumn::Value, Qt::Horizontal).toString(), QStringLiteral("Value"));
        // Value | Image Bin Year Mint Variety GM Grade Have Need Sell Sold Price Change Item Graded
        // Comment Error Track Stored KM# Extended
        const QStringList expected{
            "Unknown||||||||0|0|0|0|0.00||5||Roll|||||Unknown",
            "Unknown||*|1909|D||||0|0|0|2|0.00||4|||*||||Unknown",
            "30.00|*||1909|S||RD|VF-30|1|0|0|0|10.00|20.00|3||||||KM-1|30.00",
            "Unknown(lock)|||1940||||VF-20|2|0|0|1|1.50||2|||||Album 2||Unknown",
            "|||1958|D||||0|1|0|0|0.00||1||||*||KM-2|",
        };
        QCOMPARE(shownRows(), expected);
        // The coin current before the sort (the first in the collection's order) stays current.
        QCOMPARE(form().currentCoin(), coin("c1"));
        QCOMPARE(grid()->currentIndex().row(), 2);
        // The series went to the front of the collection in its new order.
        QCOMPARE(namesOf(form().data().CoinList).left(14), QStringLiteral("c5 c4 c1 c3 c2"));

        // Another series replaces the rows; the model stays consistent through the reset.
        showCoinsOf(m_window.notes);
        QCOMPARE(shownCoins(), QStringLiteral("n1"));
        QCOMPARE(model()->headerData(CoinColumn::Mint, Qt::Horizontal).toString(), QStringLiteral("Bank"));
        QCOMPARE(model()->headerData(CoinColumn::Comment, Qt::Horizontal).toString(), QStringLiteral("Serial No."));
        QCOMPARE(form().currentCoin(), coin("n1"));
    }

    void titleClicksSortAndKeepTheCurrentCoin()
    {
        showCoinsOf(m_window.lincoln);
        clickRow(2);
        QCOMPARE(form().currentCoin(), coin("c1"));

        clickTitle(CoinColumn::Grade);
        QCOMPARE(sortMarks(), QStringLiteral("Grade=1"));
        QCOMPARE(shownCoins(), QStringLiteral("c5 c4 c2 c3 c1"));
        QCOMPARE(form().currentCoin(), coin("c1"));
        QCOMPARE(grid()->currentIndex().row(), 4);

        clickTitle(CoinColumn::Year);
        QCOMPARE(sortMarks(), QStringLiteral("Year=2 Grade=1"));
        clickTitle(CoinColumn::Grade); // the first key again: the two swap
        QCOMPARE(sortMarks(), QStringLiteral("Year=1 Grade=2"));
        QCOMPARE(shownCoins(), QStringLiteral("c5 c4 c1 c3 c2"));
        QCOMPARE(form().currentCoin(), coin("c1"));

        // A plain click on a coin ends the set: the next title starts a new one.
        clickRow(0);
        clickTitle(CoinColumn::Item);
        QCOMPARE(sortMarks(), QStringLiteral("Item=1"));
        QCOMPARE(shownCoins(), QStringLiteral("c2 c3 c1 c4 c5"));
        QCOMPARE(form().settings().CoinSortOrder, (std::array<int, 3>{CoinColumn::Item, -1, -1}));
        QCOMPARE(form().currentCoin(), coin("c5"));
    }

    void viewBoxesHideCoins()
    {
        showCoinsOf(m_window.lincoln);
        QTest::mouseClick(box("SoldCheck"), Qt::LeftButton);
        QVERIFY(!form().settings().showSold);
        QCOMPARE(shownCoins(), QStringLiteral("c5 c1 c3 c2"));
        QCOMPARE(label("View2Label")->text(), QStringLiteral("1 item hidden"));
        for (const char *name : {"HaveCheck", "NeedCheck", "SellCheck"})
            QTest::mouseClick(box(name), Qt::LeftButton);
        QCOMPARE(shownCoins(), QStringLiteral("c5"));
        QCOMPARE(label("View2Label")->text(), QStringLiteral("4 items hidden"));

        // A series whose coins are all hidden shows the panel in the grid's place.
        showCoinsOf(m_window.hiddenOnly);
        QVERIFY(!grid()->isVisible());
        QVERIFY(label("WarningPanelCoins")->isVisible());
        QCOMPARE(label("WarningPanelCoins")->text(),
                 QStringLiteral("There is 1 entry in the folder\n\"Hidden only\"\n\nThis entry is hidden from view by "
                                "the view filter."));
        QVERIFY(!form().isPageVisible(form().TabSheet7));
        QCOMPARE(form().currentCoin(), nullptr);

        QTest::mouseClick(box("HaveCheck"), Qt::LeftButton);
        QVERIFY(grid()->isVisible());
        QVERIFY(!label("WarningPanelCoins")->isVisible());
        QCOMPARE(shownCoins(), QStringLiteral("h1"));
        QCOMPARE(label("View2Label")->text(), QString());
    }

    void clicksMarkCoinsAndTotalThem()
    {
        showCoinsOf(m_window.lincoln); // c5 c4 c1 c3 c2
        QWidget *sums = form().findChild<QWidget *>(QStringLiteral("SumPanel"));
        clickRow(0);
        QVERIFY(!sums->isVisible());
        clickRow(2, Qt::ControlModifier);
        QCOMPARE(namesOf(form().selectedCoins()), QStringLiteral("c5 c1"));
        QVERIFY(sums->isVisible());
        QCOMPARE(label("SumSelected")->text(), QStringLiteral("2"));
        QCOMPARE(label("SumCost")->text(), QStringLiteral("10.00"));
        QCOMPARE(label("SumValue")->text(), QStringLiteral("30.00"));
        QCOMPARE(rowColour(0), QColor(0, 255, 0));   // marked
        QCOMPARE(rowColour(1), QColor(Qt::white));
        QCOMPARE(rowColour(2), QColor(255, 255, 0)); // current, marked or not

        clickRow(3, Qt::ShiftModifier);
        QCOMPARE(namesOf(form().selectedCoins()), QStringLiteral("c5 c1 c3"));
        QCOMPARE(label("SumHave")->text(), QStringLiteral("3"));
        QCOMPARE(label("SumSold")->text(), QStringLiteral("1"));
        QCOMPARE(label("SumCost")->text(), QStringLiteral("13.00"));

        // An edit of a shown coin: its row is drawn again and the totals follow once the edit is done.
        coin("c3")->Have = 4;
        form().refreshCoin(coin("c3"));
        QCOMPARE(model()->index(3, CoinColumn::Have).data().toString(), QStringLiteral("4"));
        QTRY_COMPARE(label("SumHave")->text(), QStringLiteral("5"));


        clickRow(1);
        QVERIFY(form().selectedCoins().isEmpty());
        QVERIFY(!sums->isVisible());
        QCOMPARE(rowColour(0), QColor(Qt::white));
    }

    void columnsFollowTheUser()
    {
        showCoinsOf(m_window.lincoln);
        QCOMPARE(titles()->logicalIndex(0), int(CoinColumn::Value));
        QCOMPARE(titles()->sectionSize(CoinColumn::Value), 77);
        QCOMPARE(titles()->sectionSize(CoinColumn::Year), 42);

        titles()->moveSection(0, 3); // Value after Image, Bin and Year
        const auto &order = form().data().ColOrderList;
        QList<int> shown;
        for (int position = 0; position < 5; ++position)
            shown << order[static_cast<std::size_t>(position)].ColIndex;
        QCOMPARE(shown, (QList<int>{CoinColumn::Image, CoinColumn::Bin, CoinColumn::Year, CoinColumn::Value,
                                    CoinColumn::Mint}));
        QCOMPARE(order[3].Width, 77);

        titles()->resizeSection(CoinColumn::Year, 90);
        QCOMPARE(order[2].Width, 90);
        QCOMPARE(shownRows().at(2).section(QLatin1Char('|'), 0, 3), QStringLiteral("*||1909|30.00"));
    }

    // In the smallest window and in every language, the view boxes, the hidden count and the
    // coin buttons each get the width their captions need, inside the page and clear of one
    // another; and every column is at least as wide as its title.
    void viewRowAndTitlesShowWhole_data()
    {
        addLanguageRows();
    }
    void viewRowAndTitlesShowWhole()
    {
        QFETCH(int, code);
        QVERIFY(useLanguage(code));
        showCoinsOf(m_window.lincoln);
        box("NeedCheck")->click();
        box("SoldCheck")->click(); // c2 and c4 hidden
        form().resize(form().minimumSize());
        QTRY_COMPARE(form().size(), form().minimumSize());
        QTRY_VERIFY(!label("View2Label")->text().isEmpty());

        QWidget *page = form().CoinGridPanel;
        QList<QWidget *> row{label("ViewLabel"), box("HaveCheck"), box("NeedCheck"), box("SellCheck"),
                             box("SoldCheck"), label("View2Label")};
        for (const char *name : {"NewCoinBtn", "CloneCoinBtn", "DeleteCoinBtn", "UndoCoinBtn"})
            row << form().findChild<QPushButton *>(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QRect> placed;
        for (QWidget *widget : row) {
            QVERIFY(widget && widget->isVisible());
            const QString what = widget->objectName() + QStringLiteral(" \"") +
                                 widget->property("text").toString() + QLatin1Char('"');
            QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(what));
            const QRect at(widget->mapTo(page, QPoint(0, 0)), widget->size());
            QVERIFY2(page->rect().contains(at), qPrintable(what));
            QVERIFY2(!at.intersects(form().CoinGrid->geometry()), qPrintable(what));
            for (const QRect &other : placed)
                QVERIFY2(!at.intersects(other), qPrintable(what));
            placed << at;
        }

        const QFontMetrics metrics(titles()->font());
        for (int column = 0; column < CoinColumn::Count; ++column) {
            if (model()->headerData(column, Qt::Horizontal, CoinListModel::MarkRole).toBool())
                continue;
            const QString title = model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(titles()->sectionSize(column) >= metrics.horizontalAdvance(title), qPrintable(title));
        }
    }
};

QTEST_MAIN(TestCoinGrid)
#include "test_coin_grid.moc"
