// The series operations in the main window, offscreen: a series added and edited through the
// scripted series-properties dialog, then emptied, then deleted with the price question, each
// followed by the tree, the coin grid, the caption and every list of the collection.
#include "../countries/structure_fixtures.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/country_menu_grid.h"
#include "catalogue/ui/series_properties_form.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/series_tree.h"
#include "collection_walk.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "test_collection.h"
#include "test_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// Drives the series operations of the main window through its own action handlers and checks what
// each leaves behind. Each test builds a temporary program folder holding one country structure
// file, then opens a collection with a root series and a "Coins" series below it. A modal dialog
// is answered by a zero-delay timer queued just before the blocking call, so it fires inside the
// dialog's event loop. Message boxes are answered by an EpicMessageScript scoped to a block, whose
// asked() list is checked afterwards. After each step the tests check the tree, its view
// selection, the coin grid, the collection's lists and the modified caption.
constexpr qint32 kDrawn = 7; // the new series' number is 5,000,007

// The two series built by fillCollection, kept in m_fixture so each test can name them after
// openTestWindow has built the collection.
struct Fixture {
    SeriesNode *root = nullptr;
    SeriesNode *coins = nullptr;
};

// Builds root → "Coins" (coin type 1000) and replaces the series-number draw with one that ignores
// its argument, so a new series always gets 5000000 + kDrawn as its CoinType.
Fixture fillCollection(MainData &data)
{
    Fixture fixture;
    fixture.root = addRootSeries(data);
    fixture.coins = addSeries(data, fixture.root, QStringLiteral("Coins"), 1000);
    data.SeriesNumbers.setDraw([](qint32) { return kDrawn; });
    return fixture;
}

} // namespace

class TestSeriesOperationsWindow : public WindowTest
{
    Q_OBJECT

private:
    Fixture m_fixture;

    // The series-properties dialog, reached the same way by answerDialog and by the Cancel step.
    TNewFolder_Form &dialog() { return *m_form->newFolderForm(); }

    // Runs `fill` on the dialog once it is shown, then clicks OK.
    void answerDialog(const std::function<void(TNewFolder_Form &)> &fill)
    {
        // The timer is queued before the caller starts the blocking action; with a delay of 0 it
        // runs only once control reaches an event loop, which is the modal dialog's own, so the
        // dialog is already visible. A failing QVERIFY here returns only from this lambda.
        QTimer::singleShot(0, this, [this, fill] {
            QVERIFY(dialog().isVisible());
            fill(dialog());
            QVERIFY(dialog().OKBtn->isEnabled());
            QTest::mouseClick(dialog().OKBtn, Qt::LeftButton);
        });
    }

    // The obverse name gives each coin a picture, so emptying two coins puts "front.jpg" twice on
    // DeletePictureList.
    tCoinInfo *addCoin(SeriesNode *series)
    {
        tCoinInfo *coin = addHeldCoin(data(), series, 0, QString(), 0);
        coin->Obverse = QStringLiteral("front.jpg");
        return coin;
    }

private slots:
    // Qt's test mode sends QStandardPaths to test locations, so the window's settings stay out of
    // the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // A fresh program folder for each test; cleanup destroys the window before the next init
        // replaces the folder.
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        // One structure set: the coins of Canada, of the continent Europe (4) in this file.
        const QString countries = m_program->filePath(QStringLiteral("Countries"));
        QVERIFY(QDir().mkpath(countries));
        QFile canada(countries + QStringLiteral("/Canada.QVC"));
        QVERIFY(canada.open(QIODevice::WriteOnly));
        // Two folders: Canada (3000) and Cents (3001) under it. addACountry finds Canada by 3000
        // and expects "All 2 folders" on the second choice.
        const QByteArray bytes =
            structureBytes(QStringLiteral("Canada"), 3, false,
                           {{QStringLiteral("Canada"), 3000, 1}, {QStringLiteral("Cents"), 3001, 3000}});
        // A short write fails here rather than later as an empty country menu.
        QCOMPARE(canada.write(bytes), bytes.size());
        canada.close();
        // fillCollection runs inside the open callback, so m_fixture points into the collection
        // the window actually uses.
        m_form = openTestWindow(*m_program, [this](MainData &data) { m_fixture = fillCollection(data); });
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        // Clears the flag set while the collection was built and refreshes the caption, so later
        // modifiedCaption() checks reflect only the test's own changes.
        data().DataModified = false;
        form().SetMainCaption();
    }

    void cleanup() { m_form.reset(); }

    void addEditEmptyDelete()
    {
        SeriesTreeModel &model = *form().seriesTreeModel();

        // Add: the dialog widened with the placement buttons; a bank-note shape's labels.
        form().DragNode = m_fixture.coins;
        // DragNode names the series the next action targets; AddSubNode asks for a new series
        // under it.
        answerDialog([](TNewFolder_Form &d) {
            QCOMPARE(d.Label8->text(), QStringLiteral("Create new Series"));
            QVERIFY(d.RzBitBtn1->isVisible() && d.RzBitBtn2->isEnabled());
            QVERIFY(d.RzBitBtn1->isChecked());
            QVERIFY(!d.OKBtn->isEnabled()); // no name yet
            QCOMPARE(d.OKBtn->text(), QStringLiteral("OK"));
            QCOMPARE(d.CancelBtn->text(), QStringLiteral("Cancel"));
            d.Edit1->setText(QStringLiteral("  My notes  "));
            // Shape index 5 is the bank-note shape: the measure labels turn to Width/Height, and
            // Edit4 replaces ComboBox3.
            d.ComboBox2->setCurrentIndex(5);
            QCOMPARE(d.MeasureLabel1->text(), QStringLiteral("Width"));
            QCOMPARE(d.MeasureLabel2->text(), QStringLiteral("Height"));
            QVERIFY(d.Edit4->isVisible() && !d.ComboBox3->isVisible());
            d.Edit2->setText(QStringLiteral("156.04"));
            // Edit2Exit is called directly, as leaving the field would; 156.04 is shown as 156 and
            // stored as 156.0f.
            d.Edit2Exit(d.Edit2);
            QCOMPARE(d.Edit2->text(), QStringLiteral("156"));
            // The combo indexes become stored values: ComboBox1 index 10 gives FaceValue 10,
            // ComboBox4 index 1 gives GradeScale 1.
            d.ComboBox1->setCurrentIndex(10);
            d.ComboBox4->setCurrentIndex(1);
        });
        // Blocks until the queued timer clicks OK; the checks below run after the dialog has
        // closed.
        form().ActionPropertiesExecute(form().AddSubNode);
        QCOMPARE(m_fixture.coins->childCount(), 1);
        SeriesNode *made = m_fixture.coins->child(0);
        QCOMPARE(made->text, QStringLiteral("My notes"));
        QCOMPARE(made->info.CoinType, 5000000 + kDrawn);
        QCOMPARE(made->info.CoinShape, quint8(5));
        QCOMPARE(made->info.FaceValue, 10);
        QCOMPARE(made->info.Measure1, 156.0f);
        QCOMPARE(made->info.GradeScale, quint8(1));
        // The new series must be current in both the form and TreeView1, with its parent branch
        // open.
        QCOMPARE(form().selectedSeries(), made);
        QCOMPARE(SeriesTreeModel::nodeAt(form().TreeView1->currentIndex()), made);
        QVERIFY(form().TreeView1->isExpanded(model.indexOf(m_fixture.coins)));
        QVERIFY(data().DataModified);
        QVERIFY(modifiedCaption());

        // Edit: the narrow dialog with the series' values; the face value kept for the next add.
        form().DragNode = made;
        answerDialog([](TNewFolder_Form &d) {
            QCOMPARE(d.Label8->text(), QStringLiteral("Series properties"));
            QVERIFY(!d.RzBitBtn1->isVisible());
            QCOMPARE(d.Edit1->text(), QStringLiteral("My notes"));
            QCOMPARE(d.Edit2->text(), QStringLiteral("156"));
            QCOMPARE(d.ComboBox1->currentIndex(), 10);
            QCOMPARE(d.ComboBox4->currentIndex(), 1);
            d.Edit1->setText(QStringLiteral("Notes"));
            d.ComboBox4->setCurrentIndex(3);
        });
        // ActionProperties opens the same dialog in edit mode for DragNode, still the new series.
        form().ActionPropertiesExecute(form().ActionProperties);
        QCOMPARE(made->text, QStringLiteral("Notes"));
        QCOMPARE(made->info.GradeScale, quint8(3));
        // The rename must reach the model's data for the same index.
        QCOMPARE(model.indexOf(made).data().toString(), QStringLiteral("Notes"));

        // Cancel changes nothing.
        QTimer::singleShot(0, this, [this] { QTest::mouseClick(dialog().CancelBtn, Qt::LeftButton); });
        // DragNode is still made; Cancel must leave it without a child.
        form().ActionPropertiesExecute(form().AddSubNode);
        QCOMPARE(made->childCount(), 0);

        // Two coins in the new series, shown on the coins page, one in the bin.
        tCoinInfo *one = addCoin(made);
        addCoin(made);
        // A price entry with the series' coin type, which the later delete must remove along with
        // the series.
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = made->info.CoinType;
        entry->Year = 1990;
        data().PriceList.push_back(std::move(entry));
        data().pricesChanged();
        // A favourite pointing at the series, which must be gone once the series is deleted.
        data().FavoriteList = {made};
        form().selectTreeNode(m_fixture.coins);
        form().selectTreeNode(made);
        form().setActivePage(form().CoinsSheet);
        QCOMPARE(form().CoinGrid->model()->rowCount(), 2);
        // One of the two coins also sits in the bin, so emptying must clear BinList too.
        data().BinList.append(one);

        // Empty: one question, then the coins are gone from every list and the grid.
        {
            EpicMessageScript script;
            // EpicButton1 answers the Yes of the Yes/No question.
            script.answer(EpicButton1);
            form().DragNode = made;
            // EmptyNode removes the coins but keeps the series: it stays selected and its entry
            // count, and the root's, fall to 0.
            form().DeleteNodeExecute(form().EmptyNode);
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().front().Messagetext,
                     QStringLiteral("You've selected to empty the folder \"Notes\".  This will delete 2 coins. "
                                    "\rAre you sure?"));
            QCOMPARE(script.asked().front().shownButtons(), (QStringList{"Yes", "No"}));
        }
        QVERIFY(data().CoinList.empty());
        QCOMPARE(form().CoinGrid->model()->rowCount(), 0);
        QVERIFY(data().BinList.isEmpty());
        QCOMPARE(form().selectedSeries(), made);
        QCOMPARE(made->info.EntryCount, 0);
        QCOMPARE(m_fixture.root->info.EntryCount, 0);
        QCOMPARE(data().DeletePictureList, (QStringList{"front.jpg", "front.jpg"}));
        QVERIFY(staleReferences(data()).isEmpty());

        // Delete, Cancel on the price question: nothing changes.
        {
            EpicMessageScript script;
            // EpicButton3 is Cancel on the three-button price question; nothing may be removed.
            script.answer(EpicButton3);
            form().DragNode = made;
            form().DeleteNodeExecute(form().DeleteNode);
            QCOMPARE(script.asked().front().shownButtons(), (QStringList{"Yes", "No", "Cancel"}));
        }
        QCOMPARE(m_fixture.coins->childCount(), 1);

        // Delete, Yes: the series and its entries go; the parent is selected first.
        data().DataModified = false;
        {
            EpicMessageScript script;
            script.answer(EpicButton1);
            form().DragNode = made;
            form().DeleteNodeExecute(form().DeleteNode);
            QCOMPARE(script.asked().size(), 1);
        }
        QCOMPARE(m_fixture.coins->childCount(), 0);
        QCOMPARE(model.rowCount(model.indexOf(m_fixture.coins)), 0);
        QCOMPARE(form().selectedSeries(), m_fixture.coins);
        // DragNode must be cleared, since the node it named no longer exists.
        QCOMPARE(form().DragNode, nullptr);
        QVERIFY(data().PriceList.empty());
        QVERIFY(data().PricesModified);
        QVERIFY(data().PricesModifiedArray[500]);
        QVERIFY(data().FavoriteList.isEmpty());
        QVERIFY(data().DataModified);
        QVERIFY(modifiedCaption());
        QVERIFY(staleReferences(data()).isEmpty());
    }

    void addingBelowTheRootGoesInside()
    {
        // With the root as target, the sibling placement button is disabled, so the new series
        // goes inside the root as child(1), after Coins, and the top level stays at one node.
        form().DragNode = m_fixture.root;
        answerDialog([](TNewFolder_Form &d) {
            QVERIFY(!d.RzBitBtn2->isEnabled());
            QVERIFY(d.RzBitBtn1->isChecked());
            d.Edit1->setText(QStringLiteral("Top"));
        });
        form().ActionPropertiesExecute(form().AddSubNode);
        QCOMPARE(form().data().Tree.topLevelCount(), 1);
        QCOMPARE(m_fixture.root->child(1)->text, QStringLiteral("Top"));
    }

    void sortAsksAndMarksTheCollection()
    {
        // Added through the model in unsorted order so the sort has work to do.
        for (const char *name : {"Zinc", "Alloy", "Copper"})
            form().seriesTreeModel()->addSeries(m_fixture.coins, QString::fromLatin1(name));
        form().selectTreeNode(m_fixture.coins);
        {
            EpicMessageScript script;
            // EpicButton2 is No: the order stays as added and the collection stays unmodified.
            script.answer(EpicButton2);
            form().MASortExecute(form().MASort);
            QCOMPARE(script.asked().front().Messagetext,
                     QStringLiteral("You've selected to sort the subfolders within this folder.  Do you wish to "
                                    "continue?"));
        }
        QCOMPARE(m_fixture.coins->child(0)->text, QStringLiteral("Zinc"));
        QVERIFY(!data().DataModified);
        {
            EpicMessageScript script;
            script.answer(EpicButton1);
            // Yes sorts the children by name and keeps the sorted folder selected.
            form().MASortExecute(form().MASort);
        }
        QStringList names;
        for (int i = 0; i < m_fixture.coins->childCount(); ++i)
            names << m_fixture.coins->child(i)->text;
        QCOMPARE(names, (QStringList{"Alloy", "Copper", "Zinc"}));
        QVERIFY(data().DataModified);
        QVERIFY(modifiedCaption());
        QCOMPARE(form().selectedSeries(), m_fixture.coins);
    }

    // A country chosen in the "Add countries" menu: asked, added and selected; chosen again,
    // the notice that everything is there.
    void addACountry()
    {
        // One grid per continent menu; only the grid named Continent4CoinsGrid may hold an item,
        // and menus of empty continents are hidden.
        form().SetupCountryMenu();
        CountryMenuGrid *grid = nullptr;
        for (CountryMenuGrid *each : form().countryGrids()) {
            if (each->objectName() == QStringLiteral("Continent4CoinsGrid"))
                grid = each;
            else
                QCOMPARE(each->itemCount(), 0);
        }
        QVERIFY(grid);
        QCOMPARE(grid->itemCount(), 1);
        QCOMPARE(grid->items().front().caption, QStringLiteral("Coins of Canada"));
        QCOMPARE(grid->items().front().hint, QStringLiteral("Add coins from Canada"));
        QVERIFY(!grid->items().front().icon.isNull());
        const auto *europe = form().AddCountries1->findChild<QMenu *>(QStringLiteral("Continent4"));
        QVERIFY(europe && europe->menuAction()->isVisible());
        QVERIFY(!form().AddCountries1->findChild<QMenu *>(QStringLiteral("Continent1"))->menuAction()->isVisible());

        // Only a release is sent, synchronously, so the question is asked before sendEvent returns
        // and the script can check it.
        const auto clickCanada = [grid] {
            const QPointF at = grid->itemRect(0).center();
            QMouseEvent release(QEvent::MouseButtonRelease, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(grid, &release);
        };
        {
            EpicMessageScript script;
            script.answer(EpicButton1);
            clickCanada();
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().front().Messagetext,
                     QStringLiteral("You've selected to add Coins of Canada to your collection.\rContinue?"));
            QCOMPARE(script.asked().front().CountryImageNo, 3);
        }
        // The added series is found by the file's coin type 3000, placed under the root, with
        // Cents as its child.
        SeriesNode *canada = data().Tree.findByCoinType(3000);
        QVERIFY(canada && canada->parent() == m_fixture.root);
        QCOMPARE(canada->child(0)->text, QStringLiteral("Cents"));
        QCOMPARE(form().selectedSeries(), canada);
        QCOMPARE(SeriesTreeModel::nodeAt(form().TreeView1->currentIndex()), canada);
        QVERIFY(modifiedCaption());
        QVERIFY(staleReferences(data()).isEmpty());

        // The second choice adds nothing: the notice counts both folders and offers only OK.
        EpicMessageScript script;
        script.answer(EpicButton1);
        clickCanada();
        QCOMPARE(script.asked().front().Messagetext,
                 QStringLiteral("All 2 folders from the Coins of Canada set are already included in this collection, "
                                "so adding this set would have no effect."));
        QCOMPARE(script.asked().front().shownButtons(), QStringList{QStringLiteral("OK")});
    }
};

QTEST_MAIN(TestSeriesOperationsWindow)
#include "test_series_operations_window.moc"
