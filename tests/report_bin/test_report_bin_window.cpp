// The report bin in the main window, offscreen: a coin dropped on the symbol, a click on the
// symbol with a selection, the reports page's bin tab with its rows and pictures, a move, the
// jump to a coin, and everything removed bringing "Preview" back.
#include "../coin_list/coin_list_fixture.h"
#include "catalogue/report_bin.h"
#include "catalogue/ui/bin_grid_model.h"
#include "catalogue/ui/bin_grid_view.h"
#include "catalogue/ui/bin_symbol.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"
#include "catalogue/ui/report_bin_tab.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "output/ui/reports_page.h"
#include "test_collection.h"
#include "test_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestReportBinWindow : public WindowTest
{
    Q_OBJECT

private:
    SeriesNode *m_lincoln = nullptr;
    SeriesNode *m_buffalo = nullptr;
    QHash<QString, tCoinInfo *> m_coins;

    tCoinInfo *coin(const char *name) { return m_coins.value(QString::fromLatin1(name)); }
    CoinGridView *grid() { return form().CoinGrid; }
    ReportBinTab *tab() { return form().reportBinTab(); }
    ReportsPage *reports() { return qobject_cast<ReportsPage *>(form().reportChoice()); }
    BinSymbolPanel *symbol() { return form().binSymbol(); }
    QString bin() { return namesOf(form().data().BinList.coins()); }
    bool binTabShown() { return reports()->PageControl3->isTabVisible(reports()->PageControl3->indexOf(reports()->TabSheet12)); }
    // The symbol, its count and the bin tab's count, in one line.
    QString shown()
    {
        return QStringLiteral("%1 [%2] %3").arg(symbol()->Image4->property("picture").toInt()).arg(symbol()->BinLabel->text(), tab()->BinCountLabel->text());
    }
    bool binMark(tCoinInfo *c)
    {
        const int row = int(form().data().CurrCoinList.indexOf(c));
        return grid()->model()->index(row, CoinColumn::Bin).data(CoinListModel::MarkRole).toBool();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        const QString picture = m_program->filePath(QStringLiteral("c1.png"));
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(picture));
        m_form = openTestWindow(*m_program, [&](MainData &data) {
            SeriesNode *root = addRootSeries(data);
            m_lincoln = addSeries(data, root, QStringLiteral("Lincoln cents"), 1001);
            m_buffalo = addSeries(data, root, QStringLiteral("Buffalo nickels"), 1002);
            for (int i = 1; i <= 5; ++i) {
                const QString name = QStringLiteral("c%1").arg(i);
                m_coins.insert(name, addCoin(data, m_lincoln, name, [i](tCoinInfo &x) {
                                   x.Year = 1900 + i;
                                   x.Have = 1;
                                   x.Inventory = i;
                               }));
            }
            coin("c1")->Obverse = QStringLiteral("  ");
            coin("c1")->Receipt = picture;
            coin("c2")->Obverse = m_program->filePath(QStringLiteral("missing.jpg"));
            m_coins.insert(QStringLiteral("b1"), addCoin(data, m_buffalo, QStringLiteral("b1"), [](tCoinInfo &x) {
                               x.Year = 1913;
                               x.Sold = 1;
                               x.Inventory = 9;
                           }));
        });
        form().resize(1024, 768);
        form().show();
        form().selectTreeNode(m_lincoln);
        form().PageControl1->setCurrentWidget(form().CoinsSheet);
        QVERIFY(grid());
        QVERIFY(symbol());
    }

    void cleanup()
    {
        m_form.reset();
        m_program.reset();
    }

    void dropSymbolClickAndTheBinTab()
    {
        QCOMPARE(shown(), QStringLiteral("18 [0] Coins in Bin: 0"));
        QVERIFY(!binTabShown());
        QVERIFY(!tab()->RadioButton1->isChecked());
        QVERIFY(tab()->RadioButton2->isChecked());

        // A coin dropped on the symbol goes in; only the coin grid's drag is taken.
        makeCurrent(coin("c4"));
        QVERIFY(form().Image4DragOver(grid()));
        QVERIFY(!form().Image4DragOver(tab()->BinGrid));
        form().CoinGridEndDrag();
        QCOMPARE(bin(), QStringLiteral("c4"));
        QCOMPARE(shown(), QStringLiteral("17 [1] Coins in Bin: 1"));
        QVERIFY(binMark(coin("c4")));
        QVERIFY(binTabShown());
        // Dropped twice, it leaves again.
        form().CoinGridEndDrag();
        QCOMPARE(shown(), QStringLiteral("18 [0] Coins in Bin: 0"));
        QVERIFY(!binMark(coin("c4")));
        QVERIFY(!binTabShown());

        // A click on the caption with c1 and c3 marked and c5 current: all three in, in grid order.
        coin("c1")->selected = true;
        coin("c3")->selected = true;
        makeCurrent(coin("c5"));
        QTest::mouseClick(symbol()->Label38, Qt::LeftButton);
        QCOMPARE(bin(), QStringLiteral("c1 c3 c5"));
        QCOMPARE(shown(), QStringLiteral("17 [3] Coins in Bin: 3"));
        QVERIFY(binMark(coin("c3")));

        // The reports page opens on the bin: one row per coin, the first row's picture (its
        // receipt, the obverse being blank).
        form().PageControl1->setCurrentWidget(form().ReportsSheet);
        reports()->PageControl3->setCurrentWidget(reports()->TabSheet12);
        QCOMPARE(tab()->binModel->rowCount(), 3);
        QCOMPARE(tab()->BinGrid->currentIndex().row(), 0);
        QVERIFY(!tab()->shownPicture().isNull());
        QVERIFY(tab()->NoImagePanel->isHidden());
        QCOMPARE(tab()->BinImagePanel->height(), tab()->BinImagePanel->width());
        QCOMPARE(tab()->binModel->index(0).data(BinGridModel::DetailsRole).toString(), QStringLiteral("Item #1   1901  Grade: "));

        // A coin without pictures shows the empty panel.
        tab()->BinGrid->setCurrentIndex(tab()->binModel->index(2));
        QVERIFY(tab()->shownPicture().isNull());
        QVERIFY(!tab()->NoImagePanel->isHidden());

        // The first row dragged below the rows goes last and becomes current; its own row and
        // other sources are refused.
        tab()->BinGridMouseDown(0);
        QVERIFY(!tab()->BinGridDragOver(tab()->BinGrid, 0));
        QVERIFY(!tab()->BinGridDragOver(grid(), 2));
        QVERIFY(tab()->BinGridDragOver(tab()->BinGrid, -1));
        tab()->BinGridDragDrop(-1);
        QCOMPARE(bin(), QStringLiteral("c3 c5 c1"));
        QCOMPARE(tab()->BinGrid->currentIndex().row(), 2);
        QVERIFY(!tab()->shownPicture().isNull());

        // Everything removed: "Preview" comes back and the bin tab goes.
        tab()->BinGrid->selectAll();
        QCOMPARE(reports()->PageControl3->currentWidget(), reports()->TabSheet12);
        QTest::mouseClick(tab()->BitBtn8, Qt::LeftButton);
        QCOMPARE(bin(), QString());
        QCOMPARE(shown(), QStringLiteral("18 [0] Coins in Bin: 0"));
        QVERIFY(!binTabShown());
        QCOMPARE(reports()->PageControl3->currentWidget(), reports()->TabSheet10);
        QCOMPARE(tab()->binModel->rowCount(), 0);
    }

    void goToThisCoin()
    {
        // b1 lies in another series and is hidden by the view boxes: it is shown as the last row.
        form().SoldCheck->click();
        PutCoinsInBin(form().data(), {coin("c2"), coin("b1")});
        form().updateBinDisplay();
        form().PageControl1->setCurrentWidget(form().ReportsSheet);
        tab()->BinGrid->setCurrentIndex(tab()->binModel->index(1));
        QTest::mouseClick(tab()->BitBtn9, Qt::LeftButton);
        QCOMPARE(form().PageControl1->currentWidget(), form().CoinsSheet);
        QCOMPARE(form().selectedSeries(), m_buffalo);
        QCOMPARE(form().currentCoin(), coin("b1"));
        QCOMPARE(grid()->currentIndex().row(), int(form().data().CurrCoinList.size()) - 1);
        QVERIFY(grid()->isVisible());
        QVERIFY(form().DeleteCoinBtn->isEnabled());
        QVERIFY(form().CloneCoinBtn->isEnabled());
        QCOMPARE(form().SoldCheck->isChecked(), false);

        // Back in the bin, the other coin; its picture file is missing: the empty panel.
        form().PageControl1->setCurrentWidget(form().ReportsSheet);
        QCOMPARE(tab()->BinGrid->currentIndex().row(), 0);
        QVERIFY(tab()->shownPicture().isNull());
        QVERIFY(!tab()->NoImagePanel->isHidden());
        QTest::mouseClick(tab()->BitBtn7, Qt::LeftButton);
        QCOMPARE(shown(), QStringLiteral("18 [0] Coins in Bin: 0"));
        QVERIFY(!binTabShown());
    }

    // Deleted coins leave the bin before they are freed, and the display follows; an undone
    // delete does not bring a coin back into the bin.
    void deletedCoinsLeaveTheBin()
    {
        PutCoinsInBin(form().data(), {coin("c2"), coin("c3"), coin("c5")});
        form().updateBinDisplay();
        form().PageControl1->setCurrentWidget(form().ReportsSheet);
        reports()->PageControl3->setCurrentWidget(reports()->TabSheet12);
        form().PageControl1->setCurrentWidget(form().CoinsSheet);
        coin("c5")->selected = true;
        makeCurrent(coin("c3"));
        {
            EpicMessageScript script;
            script.answer(EpicButton1);
            form().DeleteCoinBtnClick();
        }
        QCOMPARE(bin(), QStringLiteral("c2"));
        QCOMPARE(shown(), QStringLiteral("17 [1] Coins in Bin: 1"));
        QCOMPARE(tab()->binModel->rowCount(), 1);
        form().UndoCoinBtnClick();
        form().UndoCoinBtnClick();
        QCOMPARE(bin(), QStringLiteral("c2"));

        makeCurrent(coin("c2"));
        {
            EpicMessageScript script;
            script.answer(EpicButton1);
            form().DeleteCoinBtnClick();
        }
        QCOMPARE(shown(), QStringLiteral("18 [0] Coins in Bin: 0"));
        QVERIFY(!binTabShown());
        QCOMPARE(reports()->PageControl3->currentWidget(), reports()->TabSheet10);
    }
};

QTEST_MAIN(TestReportBinWindow)
#include "test_report_bin_window.moc"
