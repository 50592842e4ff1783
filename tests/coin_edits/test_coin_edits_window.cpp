// The New, Clone, Delete and Undo buttons in the main window, offscreen: the refusal for a
// series without price entries, coins added and removed through the buttons with the scripted
// question, and each Undo shown in the grid, the editor, the Undo button and the caption.
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_grid_view.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "foundation/clock.h"
#include "test_collection.h"
#include "test_window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qint32 kCents = 1001;
constexpr int kVF = 20;

// Entire Collection > Lincoln cents (entries 1921 D BN, 1943 S; coins 1921 D VF item 3, 1943 S
// item 7) and Dimes (no price entries, no coins); a quarter elsewhere holds item 9.
struct Fixture {
    SeriesNode *root = nullptr;
    SeriesNode *cents = nullptr;
    SeriesNode *dimes = nullptr;
    tCoinInfo *first = nullptr;
    tCoinInfo *second = nullptr;
};

Fixture fillCollection(MainData &data)
{
    Fixture fixture;
    fixture.root = addRootSeries(data);
    fixture.cents = addSeries(data, fixture.root, QStringLiteral("Lincoln cents"), kCents);
    fixture.dimes = addSeries(data, fixture.root, QStringLiteral("Dimes"), 1050);
    SeriesNode *quarters = addSeries(data, fixture.root, QStringLiteral("Quarters"), 1100);
    addPriceEntry(data, kCents, 1921, QStringLiteral("D"), QStringLiteral("BN"));
    addPriceEntry(data, kCents, 1943, QStringLiteral("S"));
    fixture.first = addHeldCoin(data, fixture.cents, 1921, QStringLiteral("D"), 3);
    fixture.first->GM = QStringLiteral("BN");
    fixture.first->Grade = kVF;
    fixture.first->Comment = QStringLiteral("Toned");
    fixture.second = addHeldCoin(data, fixture.cents, 1943, QStringLiteral("S"), 7);
    addHeldCoin(data, quarters, 1932, QString(), 9);
    data.MaxInventory = 9;
    return fixture;
}

} // namespace

class TestCoinEditsWindow : public WindowTest
{
    Q_OBJECT

private:
    Fixture m_fixture;

    CoinEditorPanel &editor() { return *m_form->coinEditor(); }
    int rows() { return form().CoinGrid->model()->rowCount(); }
    void selectRow(int row)
    {
        QTableView *grid = form().CoinGrid;
        grid->setCurrentIndex(grid->model()->index(row, 0));
        QCOMPARE(form().shownCoin(), data().CurrCoinList.at(row));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        Clock::setNowForTests(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        QVERIFY(openWindow([this](MainData &data) { m_fixture = fillCollection(data); }));
        QVERIFY(showActive());
        form().selectTreeNode(m_fixture.cents);
        form().setActivePage(form().CoinsSheet);
        data().DataModified = false;
        form().SetMainCaption();
    }

    void cleanup()
    {
        m_form.reset();
        Clock::setNowForTests(QDateTime());
    }

    void captionsFollowTheLanguage()
    {
        QCOMPARE(form().NewCoinBtn->text(), QStringLiteral("&New"));
        QCOMPARE(form().CloneCoinBtn->text(), QStringLiteral("&Clone"));
        QCOMPARE(form().DeleteCoinBtn->text(), QStringLiteral("Delete"));
        QCOMPARE(form().UndoCoinBtn->text(), QStringLiteral("Undo"));
        QVERIFY(!form().UndoCoinBtn->isEnabled());
        QVERIFY(!form().DeleteCoinBtn->toolTip().isEmpty());
        QVERIFY(!form().NewCoinBtn->toolTip().isEmpty());
    }

    void newRefusedWithoutPriceEntries()
    {
        form().selectTreeNode(m_fixture.dimes);
        const std::size_t coins = data().CoinList.size();
        EpicMessageScript script;
        script.answer(EpicButton1);
        click(form().NewCoinBtn);
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().front().Messagetext,
                 QStringLiteral("There must be at least one entry in the price list for this series before coins of "
                                "this type can be added"));
        QCOMPARE(script.asked().front().shownButtons(), QStringList{QStringLiteral("OK")});
        QCOMPARE(data().CoinList.size(), coins);
        QCOMPARE(data().MaxInventory, 9);
        QVERIFY(data().UndoCoinList.empty());
        QVERIFY(!data().DataModified);
        QVERIFY(!modifiedCaption());
        QVERIFY(!form().UndoCoinBtn->isEnabled());
        QVERIFY(!form().CoinGrid->isVisible());
        QCOMPARE(m_fixture.dimes->info.EntryCount, 0);
    }

    void newCloneDeleteAndUndo()
    {
        QCOMPARE(rows(), 2);
        selectRow(0);

        // New: no single entry to copy, so year 0; Have 1, bought today, the next item number.
        click(form().NewCoinBtn);
        QCOMPARE(rows(), 3);
        tCoinInfo *added = form().currentCoin();
        QVERIFY(added && added != m_fixture.first && added != m_fixture.second);
        QCOMPARE(form().shownCoin(), added);
        QCOMPARE(added->Year, 0);
        QCOMPARE(added->Inventory, 10);
        QCOMPARE(editor().ItemNoEdit->text(), QStringLiteral("10"));
        QCOMPARE(editor().HaveEdit->value(), 1);
        QCOMPARE(editor().DatePicker->date(), QDate(2026, 12, 12));
        QCOMPARE(m_fixture.cents->info.EntryCount, 3);
        QCOMPARE(m_fixture.root->info.EntryCount, 4);
        QVERIFY(form().UndoCoinBtn->isEnabled());
        QVERIFY(modifiedCaption());

        // Clone of the first coin.
        selectRow(data().CurrCoinList.indexOf(m_fixture.first));
        click(form().CloneCoinBtn);
        QCOMPARE(rows(), 4);
        tCoinInfo *clone = form().currentCoin();
        QVERIFY(clone != m_fixture.first && clone != added);
        QCOMPARE(clone->Year, 1921);
        QCOMPARE(clone->Comment, QStringLiteral("Toned"));
        QCOMPARE(clone->Inventory, 11);
        QCOMPARE(editor().CommentEdit->text(), QStringLiteral("Toned"));
        QCOMPARE(editor().GradeBox->currentData(CoinEditorPanel::GradeRole).toInt(), kVF);

        // Delete the clone (current) and the marked second coin; the "don't ask" box ticked.
        m_fixture.second->selected = true;
        {
            EpicMessageScript script;
            script.answer(EpicButton1, true);
            click(form().DeleteCoinBtn);
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().front().shownButtons(), (QStringList{"Yes", "No"}));
            QVERIFY(script.asked().front().ShowAsk);
            QCOMPARE(script.faults(), 0);
        }
        QVERIFY(!form().AskingCoin);
        QCOMPARE(rows(), 2);
        QVERIFY(!data().CurrCoinList.contains(m_fixture.second));
        QVERIFY(data().CurrCoinList.contains(form().currentCoin()));
        QCOMPARE(form().shownCoin(), form().currentCoin());
        QCOMPARE(m_fixture.cents->info.EntryCount, 2);
        QCOMPARE(data().UndoCoinList.size(), std::size_t(4));

        // Undo: the last deleted first, the Delete button taking the focus.
        click(form().UndoCoinBtn);
        QCOMPARE(rows(), 3);
        QCOMPARE(form().currentCoin(), m_fixture.second);
        QCOMPARE(editor().ItemNoEdit->text(), QStringLiteral("7"));
        QTRY_COMPARE(QApplication::focusWidget(), form().DeleteCoinBtn);
        QVERIFY(form().UndoCoinBtn->isEnabled());

        click(form().UndoCoinBtn);
        QCOMPARE(rows(), 4);
        QCOMPARE(form().currentCoin(), clone);
        QCOMPARE(editor().ItemNoEdit->text(), QStringLiteral("11"));
        QCOMPARE(m_fixture.cents->info.EntryCount, 4);

        // Undo of the clone: it is freed, the coin current when it was made is current again.
        click(form().UndoCoinBtn);
        QCOMPARE(rows(), 3);
        QCOMPARE(form().currentCoin(), m_fixture.first);
        QCOMPARE(editor().ItemNoEdit->text(), QStringLiteral("3"));
        QCOMPARE(m_fixture.cents->info.EntryCount, 3);
        QVERIFY(form().UndoCoinBtn->isEnabled());
        QVERIFY(modifiedCaption());

        click(form().UndoCoinBtn);
        QCOMPARE(rows(), 2);
        QVERIFY(!form().UndoCoinBtn->isEnabled());
        QCOMPARE(m_fixture.cents->info.EntryCount, 2);

        // With the box ticked, later deletes do not ask; the last coin gone empties the page.
        // (The returned coin is still marked; a plain click on a row clears the marks.)
        QVERIFY(m_fixture.second->selected);
        for (tCoinInfo *coin : std::as_const(data().CurrCoinList))
            coin->selected = false;
        {
            EpicMessageScript script;
            selectRow(0);
            click(form().DeleteCoinBtn);
            selectRow(0);
            click(form().DeleteCoinBtn);
            QVERIFY(script.asked().isEmpty());
        }
        QCOMPARE(rows(), 0);
        QVERIFY(!form().CoinGrid->isVisible());
        QVERIFY(form().WarningPanelCoins->isVisible());
        QVERIFY(form().WarningPanelCoins->text().contains(QStringLiteral("Lincoln cents")));
        QVERIFY(!form().DeleteCoinBtn->isEnabled());
        QVERIFY(!form().CloneCoinBtn->isEnabled());
        QVERIFY(form().NewCoinBtn->isEnabled());
        QVERIFY(!editor().HaveEdit->isEnabled());
        QCOMPARE(form().shownCoin(), nullptr);
        QCOMPARE(m_fixture.cents->info.EntryCount, 0);
        QVERIFY(form().UndoCoinBtn->isEnabled());

        // Undo brings the last one back into a shown grid.
        click(form().UndoCoinBtn);
        QCOMPARE(rows(), 1);
        QVERIFY(form().CoinGrid->isVisible());
        QVERIFY(form().DeleteCoinBtn->isEnabled());
        QVERIFY(editor().HaveEdit->isEnabled());
    }

    // Undo of an edit made through the editor, from another series: the coin's series is
    // selected again, the field restored and its control focused with its text selected.
    void undoOfAnEditReturnsToItsControl()
    {
        selectRow(data().CurrCoinList.indexOf(m_fixture.first));
        QLineEdit *comment = editor().CommentEdit;
        comment->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(comment->hasFocus());
        QTest::keyClick(comment, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(comment, QStringLiteral("Cleaned"));
        editor().HaveEdit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(editor().HaveEdit->hasFocus());
        QCOMPARE(m_fixture.first->Comment, QStringLiteral("Cleaned"));
        QVERIFY(form().UndoCoinBtn->isEnabled());

        form().selectTreeNode(m_fixture.dimes);
        form().setActivePage(form().CoinsSheet);
        click(form().UndoCoinBtn);
        QCOMPARE(form().selectedSeries(), m_fixture.cents);
        QCOMPARE(rows(), 2);
        QCOMPARE(m_fixture.first->Comment, QStringLiteral("Toned"));
        QCOMPARE(form().currentCoin(), m_fixture.first);
        QCOMPARE(comment->text(), QStringLiteral("Toned"));
        QTRY_VERIFY(comment->hasFocus());
        QCOMPARE(comment->selectedText(), QStringLiteral("Toned"));
        QVERIFY(!form().UndoCoinBtn->isEnabled());
        QVERIFY(data().UndoCoinList.empty());
    }
};

QTEST_MAIN(TestCoinEditsWindow)
#include "test_coin_edits_window.moc"
