// Populate in the main window, offscreen: the dialog opened from the pricing page with its
// varieties, ticks and grades, three coins made and shown on the coins page, and the button
// greyed for a series without entries.
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/populate_form.h"
#include "catalogue/ui/pricing_page.h"
#include "catalogue/ui/series_tree_model.h"
#include "frame/main_form.h"
#include "foundation/clock.h"
#include "test_collection.h"
#include "test_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The cents type shared by the series and its price entries. The dimes series gets 1050, which has
// no entries.
constexpr qint32 kCents = 1001;

struct Fixture {
    SeriesNode *root = nullptr;
    SeriesNode *cents = nullptr;
    SeriesNode *dimes = nullptr;
};

// Entire Collection > Lincoln cents (entries 1999 P, 1999 D, 2000 P; a coin 1999 D) and Dimes
// (no entries).
Fixture fillCollection(MainData &data)
{
    // Only Lincoln cents gets price entries, so Dimes has none.
    Fixture fixture;
    fixture.root = addRootSeries(data);
    fixture.cents = addSeries(data, fixture.root, QStringLiteral("Lincoln cents"), kCents);
    fixture.dimes = addSeries(data, fixture.root, QStringLiteral("Dimes"), 1050);
    addPriceEntry(data, kCents, 1999, QStringLiteral("P"));
    addPriceEntry(data, kCents, 1999, QStringLiteral("D"));
    addPriceEntry(data, kCents, 2000, QStringLiteral("P"));
    // The held 1999-D coin has number 5, and MaxInventory is set to match. Populated coins can
    // then be told apart by numbers above 5.
    addHeldCoin(data, fixture.cents, 1999, QStringLiteral("D"), 5);
    data.MaxInventory = 5;
    return fixture;
}

QStringList itemTexts(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem *item = list.item(row);
        // " +" marks a ticked row.
        texts << item->text() + (item->checkState() == Qt::Checked ? QStringLiteral(" +") : QString());
    }
    return texts;
}

} // namespace

class TestPopulateWindow : public WindowTest
{
    Q_OBJECT

private:
    Fixture m_fixture;

    // BitBtn13 is the pricing page's populate button.
    QPushButton *populateButton() { return form().pricingPage->BitBtn13; }

    void showPrices(SeriesNode *series)
    {
        // The series is selected before the pricing page is shown, because the button's state
        // depends on the selected series.
        form().selectTreeNode(series);
        form().PageControl1->setCurrentWidget(form().PricingSheet);
    }
    // The click opens the dialog modally and blocks. The zero timer fires inside the dialog's
    // event loop and drives it there. A dialog still open afterwards is rejected so that the click
    // returns.
    void runDialog(const std::function<void(TPopulateForm &)> &drive)
    {
        bool driven = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TPopulateForm *>(QApplication::activeModalWidget());
            // A failing QVERIFY here returns only from the lambda. driven then stays false, and
            // the check after the click catches it.
            QVERIFY(dialog);
            drive(*dialog);
            driven = true;
            if (dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(populateButton()->isEnabled());
        QTest::mouseClick(populateButton(), Qt::LeftButton);
        QVERIFY(driven);
    }

private slots:
    // Test mode gives QStandardPaths separate test folders for the window's files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        Clock::setNowForTests(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        QVERIFY(openWindow([this](MainData &data) { m_fixture = fillCollection(data); }));
        QVERIFY(showActive());
        // The flag and the caption are reset so that " (Modified)" in the title can only come from
        // the populate.
        data().DataModified = false;
        form().SetMainCaption();
    }

    // The form is destroyed after each test, so every test opens a fresh window.
    void cleanup() { m_form.reset(); }

    void threeVarietiesPopulated()
    {
        showPrices(m_fixture.cents);
        runDialog([](TPopulateForm &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Populate a series"));
            QVERIFY(dialog.Label4->text().contains(QStringLiteral("zero coins.  You can")));
            // 1999-D is unticked because of the held 1999-D coin.
            QCOMPARE(itemTexts(*dialog.CheckListBox1), (QStringList{"1999-P +", "1999-D", "2000-P +"}));
            QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("G-4"));
            QVERIFY(dialog.BitBtn2->isEnabled());
            // The variety already held is ticked anyway; the grade chosen by its title.
            dialog.CheckListBox1->item(1)->setCheckState(Qt::Checked);
            dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText(QStringLiteral("MS-63")));
            // The grade titled MS-63 gives the grade number 15.
            QCOMPARE(dialog.chosenGrade(), 15);
            QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        });
        // After OK, the coins page is shown with the held coin and the three made, and the last
        // one made is current (row 3).
        QCOMPARE(form().PageControl1->currentWidget(), form().CoinsSheet);
        QCOMPARE(data().CurrCoinList.size(), 4);
        QCOMPARE(form().CoinGrid->model()->rowCount(), 4);
        QCOMPARE(form().CoinGrid->currentIndex().row(), 3);
        QCOMPARE(form().shownCoin(), data().CurrCoinList.last());
        int populated = 0;
        for (const tCoinInfo *coin : data().CurrCoinList) {
            // Numbers above 5 are the coins made, since MaxInventory was 5.
            if (coin->Inventory > 5) {
                ++populated;
                QCOMPARE(coin->Grade, 15);
                QCOMPARE(coin->Have, 0);
            }
        }
        QCOMPARE(populated, 3);
        // The series and the root both count the held coin plus the three made.
        QCOMPARE(m_fixture.cents->info.EntryCount, 4);
        QCOMPARE(m_fixture.root->info.EntryCount, 4);
        QVERIFY(data().DataModified);
        QVERIFY(form().windowTitle().endsWith(QStringLiteral(" (Modified)")));
        QVERIFY(data().UndoCoinList.empty());
    }

    void okNeedsATick()
    {
        showPrices(m_fixture.cents);
        runDialog([](TPopulateForm &dialog) {
            for (int row = 0; row < dialog.CheckListBox1->count(); ++row)
                dialog.CheckListBox1->item(row)->setCheckState(Qt::Unchecked);
            // OK is greyed while nothing is ticked, and one tick enables it again.
            QVERIFY(!dialog.BitBtn2->isEnabled());
            dialog.CheckListBox1->item(2)->setCheckState(Qt::Checked);
            QVERIFY(dialog.BitBtn2->isEnabled());
            // Cancel makes nothing, leaves the data unmodified and keeps the pricing page in
            // front.
            QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
        });
        QCOMPARE(data().CoinList.size(), std::size_t(1));
        QVERIFY(!data().DataModified);
        QCOMPARE(form().PageControl1->currentWidget(), form().PricingSheet);
    }

    void greyedWithoutEntries()
    {
        showPrices(m_fixture.dimes);
        // Dimes has no price entries, so populate is greyed. It comes back on for the cents.
        QVERIFY(!populateButton()->isEnabled());
        showPrices(m_fixture.cents);
        QVERIFY(populateButton()->isEnabled());
    }
};

QTEST_MAIN(TestPopulateWindow)
#include "test_populate_window.moc"
