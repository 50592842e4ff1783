// Price entries in the main window, offscreen: Add, typing, Delete and Undo through the buttons,
// the question before a delete, undoing a change of another series, and the sort on leaving the
// pricing page.
#include "catalogue/ui/price_cell_editors_set.h"
#include "catalogue/ui/price_grid_model.h"
#include "catalogue/ui/price_grid_view.h"
#include "catalogue/ui/pricing_page.h"
#include "frame/epic_message_seam.h"
#include "foundation/number_format.h"
#include "frame/main_form.h"
#include "test_collection.h"
#include "test_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Entire Collection (1) / Lincoln cents (1001): prices 1909, 1958, 1940
//                      / Washington (1101): prices 1932
//                      / Commemoratives (161234): no prices
struct Tree {
    // Each pointer is null until fillCollection runs, and init sets all three again for every
    // test.
    SeriesNode *lincoln = nullptr;
    SeriesNode *washington = nullptr;
    SeriesNode *commemoratives = nullptr;
};

// The layout is the one drawn above. Each entry gets the catalogue text "KM-" plus its year and a
// price of its year minus 1900 in slot 5, so the 1932 entry holds 32 units, which shows as
// "32.00".
Tree fillCollection(MainData &data)
{
    Tree tree;
    SeriesNode *root = addRootSeries(data);
    tree.lincoln = addSeries(data, root, QStringLiteral("Lincoln cents"), 1001);
    tree.washington = addSeries(data, root, QStringLiteral("Washington"), 1101);
    tree.commemoratives = addSeries(data, root, QStringLiteral("Commemoratives"), 161234);
    // Lincoln's years go in as 1909, 1958, 1940, out of year order, so leavingThePageSorts has
    // something to reorder.
    for (const auto &[coinType, year] : {std::pair{1001, 1909}, {1001, 1958}, {1001, 1940}, {1101, 1932}}) {
        tPriceInfo *entry = addPriceEntry(data, coinType, year, QStringLiteral("D"));
        entry->Catalog = QStringLiteral("KM-%1").arg(year);
        entry->Value[5] = Currency::fromUnits(year - 1900);
        entry->UniqueType = true;
    }
    return tree;
}

} // namespace

class TestPriceEntriesWindow : public WindowTest
{
    Q_OBJECT

private:
    Tree m_tree;

    // The editor set is reached through a static_cast to PriceCellEditors so the tests can use its
    // named editors.
    PricingPage &page() { return *form().pricingPage; }
    PriceCellEditors &editors() { return static_cast<PriceCellEditors &>(page().editors()); }
    // The series is selected before the tab changes, so the pricing page opens on that series'
    // entries.
    void showPrices(SeriesNode *series)
    {
        form().selectTreeNode(series);
        form().PageControl1->setCurrentWidget(form().PricingSheet);
    }
    // One model column does not hold an entry, so Lincoln's three entries give four model columns
    // and this returns 3.
    int columns() { return page().valueModel()->columnCount() - 1; }
    // The years are read in list order, so comparisons with this list check the order of entries
    // as well as which entries there are.
    QList<int> years()
    {
        QList<int> list;
        for (const tPriceInfo *entry : data().CurrPriceList)
            list << entry->Year;
        return list;
    }

private slots:
    // Qt's test mode sends standard-path writes to test locations instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every test gets a new window built on a fresh collection. Fixing the number format makes
    // typed "12.5" and the shown "32.00" read the same on any machine.
    void init()
    {
        QVERIFY(openWindow([this](MainData &data) { m_tree = fillCollection(data); }));
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
        form().resize(1000, 700);
        form().show();
        // Focus checks such as DataEdit->hasFocus() only hold once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

    void cleanup()
    {
        // The form goes before the number format is restored, so nothing left in the window runs
        // under the default format.
        m_form.reset();
        resetNumberLocale();
    }

    void addTypeDeleteAndUndo()
    {
        showPrices(m_tree.lincoln);
        // A fresh window has nothing to undo, but Lincoln has entries, so Delete is offered.
        QVERIFY(!page().UndoPriceBtn->isEnabled());
        QVERIFY(page().DeletePriceBtn->isEnabled());
        click(page().AddPriceBtn);
        QCOMPARE(columns(), 4);
        // Add appends the new entry after Lincoln's three, at list index 3 and grid column 4.
        tPriceInfo *added = data().CurrPriceList.at(3);
        QCOMPARE(added->CoinType, 1001);
        QVERIFY(data().PricesModifiedArray[1]);
        QVERIFY(page().UndoPriceBtn->isEnabled());
        // The year editor opens on the new column.
        QVERIFY(editors().DataEdit->isVisible());
        QVERIFY(editors().DataEdit->hasFocus());
        QCOMPARE(page().PriceGrid2->Col(), 4);
        QCOMPARE(page().PriceGrid2->Row(), 0);
        // Each typed digit goes straight into the entry, so the year is 1999 without any commit
        // step.
        QTest::keyClicks(editors().DataEdit, QStringLiteral("1999"));
        QCOMPARE(added->Year, 1999);

        // The last column: the question, then the column moves left and the entry goes.
        EpicMessageScript script;
        script.answer(EpicButton1);
        click(page().DeletePriceBtn);
        QCOMPARE(script.asked().size(), 1);
        const EpicMessageRequest &asked = script.asked().first();
        QCOMPARE(asked.Messagetext,
                 QStringLiteral("This will remove the entire column, thereby deleting this variety from the price "
                                "list and population table.  Do you wish to proceed?"));
        QCOMPARE(asked.shownButtons(), QStringList({"Yes", "No"}));
        QVERIFY(asked.ShowAsk);
        // The box was not checked, so the question stays on for later deletes.
        QVERIFY(form().AskingPrice);
        QCOMPARE(years(), QList<int>({1909, 1958, 1940}));
        QCOMPARE(columns(), 3);
        QCOMPARE(page().PriceGrid->Col(), 3);

        // Undo: the same entry back in its column, the year editor over the recorded cell.
        click(page().UndoPriceBtn);
        QCOMPARE(columns(), 4);
        QCOMPARE(data().CurrPriceList.at(3), added);
        QCOMPARE(added->Year, 1999);
        QVERIFY(editors().DataEdit->isVisible());
        QCOMPARE(page().PriceGrid2->Col(), 4);
        QCOMPARE(page().PriceGrid2->Row(), 0);
        // The typing, then the addition.
        click(page().UndoPriceBtn);
        QCOMPARE(added->Year, 0);
        QCOMPARE(page().PriceGrid2->Col(), 4);
        QCOMPARE(page().PriceGrid2->Row(), 0);
        click(page().UndoPriceBtn);
        QCOMPARE(years(), QList<int>({1909, 1958, 1940}));
        QCOMPARE(columns(), 3);
        QVERIFY(!page().UndoPriceBtn->isEnabled());
        QCOMPARE(script.faults(), 0);
    }

    // Answering No with the box checked keeps the column but turns the question off. The second
    // Delete then removes 1909 without asking. Selecting another series and coming back turns the
    // question on again, which the count of 2 confirms.
    void questionUntilAnotherSeries()
    {
        showPrices(m_tree.lincoln);
        EpicMessageScript script;
        script.answer(EpicButton2, true); // No, with the box checked: nothing goes
        click(page().DeletePriceBtn);
        QCOMPARE(columns(), 3);
        QVERIFY(!form().AskingPrice);
        click(page().DeletePriceBtn); // no question now
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(years(), QList<int>({1958, 1940}));
        showPrices(m_tree.washington);
        showPrices(m_tree.lincoln);
        script.answer(EpicButton1);
        click(page().DeletePriceBtn);
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(years(), QList<int>({1940}));
        QCOMPARE(script.faults(), 0);
    }

    // PriceGrid2 takes the column first and the row second here: (2, 1) is column 2, the 1958
    // entry, in row 1, the mint row. The later Col() == 2 and Row() == 1 checks match this.
    void undoOfAnotherSeriesSelectsIt()
    {
        showPrices(m_tree.lincoln);
        page().PriceGrid2->setCurrentCell(2, 1); // mint of 1958
        QTest::keyClicks(editors().MintEdit, QStringLiteral("S"));
        QCOMPARE(data().CurrPriceList.at(1)->Mint, QStringLiteral("S"));
        showPrices(m_tree.washington);
        QVERIFY(page().UndoPriceBtn->isEnabled());
        click(page().UndoPriceBtn);
        // Undoing a change made in another series selects that series first. It then reopens the
        // mint editor over the restored cell.
        QCOMPARE(form().selectedSeries(), m_tree.lincoln);
        QCOMPARE(data().CurrPriceList.at(1)->Mint, QStringLiteral("D"));
        QVERIFY(editors().MintEdit->isVisible());
        QCOMPARE(page().PriceGrid2->Col(), 2);
        QCOMPARE(page().PriceGrid2->Row(), 1);
    }

    // A series with no entries shows the warning panel in place of the grid. Add creates its first
    // column with "-------" in every value row.
    void addOnSeriesWithoutPrices()
    {
        showPrices(m_tree.commemoratives);
        QVERIFY(page().WarningPanelPrices->isVisible());
        QVERIFY(!page().PriceGrid->isVisible());
        QVERIFY(!page().DeletePriceBtn->isEnabled());
        click(page().AddPriceBtn);
        QVERIFY(page().PriceGrid->isVisible());
        QVERIFY(!page().WarningPanelPrices->isVisible());
        QCOMPARE(columns(), 1);
        for (int row = 0; row < page().valueModel()->rowCount(); ++row)
            QCOMPARE(page().valueModel()->index(row, 1).data().toString(), QStringLiteral("-------"));
        QVERIFY(editors().DataEdit->isVisible());
        // The modified flag is set at index 160 for this series, as the flag at index 1 is set for
        // Lincoln.
        QVERIFY(data().PricesModifiedArray[160]);
        QVERIFY(page().DeletePriceBtn->isEnabled());

        // Undoing the only addition returns the page to its empty state: the grid is hidden and
        // the warning names the series.
        click(page().UndoPriceBtn);
        QVERIFY(data().CurrPriceList.isEmpty());
        QVERIFY(!page().PriceGrid->isVisible());
        QVERIFY(!editors().DataEdit->isVisible());
        QVERIFY(page().WarningPanelPrices->text().contains(QStringLiteral("\"Commemoratives\"")));
        QVERIFY(!page().DeletePriceBtn->isEnabled());
    }

    // At this window size the nine added columns do not all fit. Each new column must scroll into
    // view in both grids together, with its year editor inside PriceGrid2's viewport.
    void addedColumnsComeIntoView()
    {
        form().resize(795, 657);
        showPrices(m_tree.commemoratives);
        for (int i = 1; i <= 9; ++i) {
            click(page().AddPriceBtn);
            QTest::keyClicks(editors().DataEdit, QString::number(1900 + i));
            QCoreApplication::processEvents(); // the views' delayed layout
            QCOMPARE(page().PriceGrid2->Col(), i);
            QVERIFY2(page().PriceGrid->lastVisibleCol() >= i, qPrintable(QString::number(page().PriceGrid->LeftCol())));
            QCOMPARE(page().PriceGrid2->LeftCol(), page().PriceGrid->LeftCol());
            // The editor's geometry is in the coordinates of PriceGrid2's parent widget.
            // Subtracting the viewport's offset moves its centre into viewport coordinates before
            // the containment check.
            QVERIFY(page().PriceGrid2->viewport()->rect().contains(editors().DataEdit->geometry().center()
                                                                   - page().PriceGrid2->viewport()->mapTo(
                                                                       page().PriceGrid2->parentWidget(), QPoint())));
        }
    }

    void deletingTheOnlyColumn()
    {
        showPrices(m_tree.washington);
        // With the question turned off, Delete acts at once and no message script is needed.
        form().AskingPrice = false;
        // PriceGrid also takes the column first: (1, 5) is the 1932 entry in value row 5.
        page().PriceGrid->setCurrentCell(1, 5);
        QTest::keyClicks(editors().ValueEdit, QStringLiteral("12.5"));
        QCOMPARE(editors().ValueEdit->currentText(), QStringLiteral("12.5")); // typed over the selected "32.00"
        // Deleting the only column empties the list, so the grid gives way to the warning panel.
        click(page().DeletePriceBtn);
        QVERIFY(data().CurrPriceList.isEmpty());
        QVERIFY(!page().PriceGrid->isVisible());
        QVERIFY(page().WarningPanelPrices->isVisible());
        // Undo brings back the entry holding the typed 12.5, stored as raw 125000, with the value
        // editor on row 5.
        click(page().UndoPriceBtn);
        QCOMPARE(years(), QList<int>({1932}));
        QVERIFY(page().PriceGrid->isVisible());
        QVERIFY(editors().ValueEdit->isVisible());
        QCOMPARE(page().PriceGrid->Row(), 5);
        QCOMPARE(data().CurrPriceList.at(0)->Value[std::size_t(data().CurrGradeList.at(5).grade)],
                 Currency::fromRaw(125000));
        // The typed price undoes next, into the entry that came back.
        click(page().UndoPriceBtn);
        QCOMPARE(data().CurrPriceList.at(0)->Value[std::size_t(data().CurrGradeList.at(5).grade)],
                 Currency::fromUnits(32));
    }

    // Every way out of the disclaimer gives the page back whole: the grids or the no-prices
    // message, the view buttons, and Add, never left greyed for the rest of the run.
    void disclaimerClosesEveryWay_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("series"); // selected when the disclaimer has gone
        QTest::newRow("its OK") << "ok" << "Lincoln cents";
        QTest::newRow("Disclaimer again") << "disclaimer" << "Lincoln cents";
        QTest::newRow("another page") << "page" << "Lincoln cents";
        QTest::newRow("favourite with prices") << "favorite washington" << "Washington";
        QTest::newRow("favourite without prices") << "favorite commemoratives" << "Commemoratives";
        QTest::newRow("undo of this series") << "undo" << "Lincoln cents";
        QTest::newRow("undo of another series") << "undo washington" << "Washington";
    }
    // Both other series are made favourites and the menu is rebuilt, so the favourite rows can
    // find them. For "undo washington", a Washington edit made before the disclaimer opens leaves
    // an undo step that belongs to another series.
    void disclaimerClosesEveryWay()
    {
        QFETCH(QString, way);
        QFETCH(QString, series);
        m_tree.washington->info.Favorite = true;
        m_tree.commemoratives->info.Favorite = true;
        form().SetupFavorites();
        if (way == QLatin1String("undo washington")) {
            showPrices(m_tree.washington);
            page().PriceGrid2->setCurrentCell(1, 1);
            QTest::keyClicks(editors().MintEdit, QStringLiteral("S"));
        }
        showPrices(m_tree.lincoln);
        if (way == QLatin1String("undo")) {
            page().PriceGrid2->setCurrentCell(2, 1); // mint of 1958
            QTest::keyClicks(editors().MintEdit, QStringLiteral("S"));
        }
        // While the disclaimer is open, Add is disabled and the grid is hidden.
        click(page().BitBtn10);
        QVERIFY(page().disclaimerShown());
        QVERIFY(!page().AddPriceBtn->isEnabled());
        QVERIFY(!page().PriceGrid->isVisible());

        if (way == QLatin1String("ok")) {
            click(page().DisclaimOK_Btn);
        } else if (way == QLatin1String("disclaimer")) {
            click(page().BitBtn10);
        } else if (way == QLatin1String("page")) {
            const QTabBar *tabs = form().PageControl1->tabBar();
            const int coins = form().PageControl1->indexOf(form().CoinsSheet);
            // The tab bar is clicked with the mouse so that both tab changes go through the same
            // path a user's clicks take. tabBar() returns a const pointer, hence the const_cast.
            QTest::mouseClick(const_cast<QTabBar *>(tabs), Qt::LeftButton, {}, tabs->tabRect(coins).center());
            QCOMPARE(form().PageControl1->currentWidget(), form().CoinsSheet);
            const int pricing = form().PageControl1->indexOf(form().PricingSheet);
            QTest::mouseClick(const_cast<QTabBar *>(tabs), Qt::LeftButton, {}, tabs->tabRect(pricing).center());
        } else if (way.startsWith(QLatin1String("favorite"))) {
            // The favourite is found by its menu text containing the series name that the data row
            // expects to see selected.
            const QList<QAction *> items = form().mFavoritesMenu->actions();
            const auto item = std::find_if(items.begin(), items.end(), [&](QAction *action) {
                return action->text().contains(series);
            });
            QVERIFY(item != items.end());
            (*item)->trigger();
        } else {
            QVERIFY(page().UndoPriceBtn->isEnabled()); // offered under the disclaimer
            click(page().UndoPriceBtn);
            // The change was undone with the grids back and its editor over the cell.
            QCOMPARE(data().CurrPriceList.at(way == QLatin1String("undo") ? 1 : 0)->Mint, QStringLiteral("D"));
            QVERIFY(editors().MintEdit->isVisible());
        }

        QCOMPARE(form().selectedSeries()->text, series);
        QCOMPARE(form().PageControl1->currentWidget(), form().PricingSheet);
        QVERIFY(!page().disclaimerShown());
        QVERIFY(!page().Label39->isVisible());
        QVERIFY(page().AddPriceBtn->isEnabled());
        QVERIFY(page().BitBtn10->isEnabled());
        // The rest of the page has to match whether the selected series still has entries: grids,
        // the radio button and Delete when it does, the warning panel when it does not.
        const bool entries = !data().CurrPriceList.isEmpty();
        QCOMPARE(page().PriceGrid->isVisible(), entries);
        QCOMPARE(page().PriceGrid2->isVisible(), entries);
        QCOMPARE(page().RadioButton4->isVisible(), entries);
        QCOMPARE(page().DeletePriceBtn->isEnabled(), entries);
        QCOMPARE(page().WarningPanelPrices->isVisible(), !entries);
        if (!entries)
            QCOMPARE(page().WarningPanelPrices->text(),
                     QStringLiteral("There are currently no prices defined for\n\"Commemoratives\""));
        // Add works again: a new column with its year editor.
        const qsizetype before = data().CurrPriceList.size();
        click(page().AddPriceBtn);
        QCOMPARE(data().CurrPriceList.size(), before + 1);
        QVERIFY(editors().DataEdit->isVisible());
    }

    void leavingThePageSorts()
    {
        showPrices(m_tree.lincoln);
        // Column 1, row 0 is the year of 1909, which is retyped as 1970.
        page().PriceGrid2->setCurrentCell(1, 0);
        QTest::keyClicks(editors().DataEdit, QStringLiteral("1970"));
        // Leaving the pricing page sorts the entries by year: 1940, 1958, 1970. The number of
        // columns stays at three.
        form().PageControl1->setCurrentWidget(form().CoinsSheet);
        QCOMPARE(years(), QList<int>({1940, 1958, 1970}));
        QCOMPARE(columns(), 3);
    }
};

// QTEST_MAIN supplies main(), which creates the application and runs every private slot as a test.
QTEST_MAIN(TestPriceEntriesWindow)
#include "test_price_entries_window.moc"
