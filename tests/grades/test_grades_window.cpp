// The grade-scales dialog in the main window, offscreen: titles edited on both tabs and taken
// by OK (the caption, the grade box, the price grid and the coin grid follow at once) or
// dropped by Cancel, the in-place editor over its cell and hidden over the headings.
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/grades_form.h"
#include "catalogue/ui/price_grid_model.h"
#include "catalogue/ui/pricing_page.h"
#include "catalogue/coin_list.h"
#include "frame/main_form.h"
#include "test_collection.h"
#include "test_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Series number under which the price entry and the coin are filed.
constexpr qint32 kCents = 1001;

// Entire Collection > Lincoln cents on user scale 1, with one entry and one coin of grade 0.
SeriesNode *fillCollection(MainData &data)
{
    SeriesNode *cents = addSeries(data, addRootSeries(data), QStringLiteral("Lincoln cents"), kCents);
    // User scale 1, so the dialog's coin-scale-1 titles decide what this series' lists show.
    cents->info.GradeScale = 1;
    addPriceEntry(data, kCents, 1921);
    // Grade 0 is the scale's first title; until a user title is set it shows the built-in G-4.
    addHeldCoin(data, cents, 1921, QString(), 1)->Grade = 0;
    data.MaxInventory = 1;
    return cents;
}

// cellRect gives global coordinates, so its centre is mapped into the widget that takes the click.
QPoint centreOf(const QRect &globalRect, const QWidget *widget)
{
    return widget->mapFromGlobal(globalRect.center());
}

} // namespace

// Each test opens the main window on the one-series collection, runs the grades dialog from its
// menu command and checks the dialog and then what the window shows once it has closed.
class TestGradesWindow : public WindowTest
{
    Q_OBJECT

private:
    SeriesNode *m_cents = nullptr;


    // Runs the dialog from the menu command; `drive` works it while it is open.
    void runDialog(const std::function<void(TGradesForm &)> &drive)
    {
        // Stays false if the lambda returned early at a failed check, so the test also stops at
        // the check after trigger.
        bool driven = false;
        // A zero-delay timer fires once the modal dialog runs its own event loop, since trigger
        // does not return before the dialog closes.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TGradesForm *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Active, so the editor really takes the focus as the user sees it.
            dialog->activateWindow();
            QTRY_VERIFY(dialog->isActiveWindow());
            drive(*dialog);
            driven = true;
            // Rejecting a dialog that drive left open lets trigger return.
            if (dialog->isVisible())
                dialog->reject();
        });
        // A disabled action ignores trigger, so the command must be enabled first.
        QVERIFY(form().MA_UserGrades->isEnabled());
        form().MA_UserGrades->trigger();
        QVERIFY(driven);
    }

    static void clickCell(TGradesForm &dialog, int column, int row)
    {
        QTableWidget *grid = dialog.Grid;
        // Dialog columns and rows count the headings as 0, so the grid item is one less in each;
        // scrolling first keeps rows such as 30 on screen for the click.
        grid->scrollToItem(grid->item(row - 1, column - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(dialog.cellRect(column, row), grid->viewport()));
    }
    static void typeTitle(TGradesForm &dialog, const QString &text)
    {
        QVERIFY(dialog.Edit1->isVisible());
        // Ctrl+A selects the old title so the typed text replaces it.
        QTest::keyClick(dialog.Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.Edit1, text);
    }
    // Coin scale 1 grade 0 typed, note scale 3 grade 29 pasted, each on its tab.
    static void editBothTabs(TGradesForm &dialog)
    {
        QCOMPARE(dialog.Col(), 1);
        QCOMPARE(dialog.Row(), 1);
        typeTitle(dialog, QStringLiteral("Worn"));
        // The note tab shows its own titles: nothing is stored yet at its first user cell.
        dialog.TabControl1->setCurrentIndex(1);
        QCOMPARE(dialog.Grid->item(0, 0)->text(), QString());
        clickCell(dialog, 3, 30);
        // Pasted through the clipboard, the 14 characters are cut to ten in the editor itself.
        QApplication::clipboard()->setText(QStringLiteral("Extremely Fine"));
        QTest::keyClick(dialog.Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dialog.Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dialog.Edit1->text(), QStringLiteral("Extremely "));
        dialog.TabControl1->setCurrentIndex(0);
        // Back on the coin tab, the title typed before the switch is still there.
        QCOMPARE(dialog.Grid->item(0, 0)->text(), QStringLiteral("Worn"));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QVERIFY(openWindow([this](MainData &data) { m_cents = fillCollection(data); }));
        QVERIFY(showActive());
        form().selectTreeNode(m_cents);
        form().setActivePage(form().CoinsSheet);
        form().showCoin(form().currentCoin());
        // Cleared after setup and the caption redrawn, so the modified checks see only what the
        // dialog did.
        data().DataModified = false;
        form().SetMainCaption();
    }

    // Drops the window, so each test opens its own.
    void cleanup() { m_form.reset(); }

    void okTakesTitlesAndTheListsFollow()
    {
        CoinEditorPanel &editor = *form().coinEditor();
        // Before the dialog, the grade box shows the built-in title of grade 0.
        QCOMPARE(editor.GradeBox->currentText(), QStringLiteral("G-4"));
        runDialog([](TGradesForm &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("User defined grading scales"));
            QCOMPARE(dialog.TabControl1->tabText(0), QStringLiteral("Coin grades"));
            QCOMPARE(dialog.TabControl1->tabText(1), QStringLiteral("Paper money grades"));
            editBothTabs(dialog);
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        // Coin scale 1 grade 0 is kept at index 1 and note scale 3 grade 29 at index 30; the
        // built-in coin scale is untouched.
        QCOMPARE(data().GradeTitles3D[0][1][1], QStringLiteral("Worn"));
        QCOMPARE(data().GradeTitles3D[1][3][30], QStringLiteral("Extremely "));
        QCOMPARE(data().GradeTitles3D[0][0], DefaultGradeTitles()[0]);
        QVERIFY(data().DataModified);
        QVERIFY(modifiedCaption());
        // The selected series uses scale 1: its lists show the new title without reselecting it.
        QCOMPARE(data().CurrGradeList.constFirst().title, QStringLiteral("Worn"));
        QCOMPARE(editor.GradeBox->itemText(0), QStringLiteral("Worn"));
        QCOMPARE(editor.GradeBox->currentText(), QStringLiteral("Worn"));
        // Grade 0 fills the first row of the price grid and the grade column of the one coin.
        QCOMPARE(form().pricingPage->valueModel()->index(0, 0).data().toString(), QStringLiteral("Worn"));
        const QModelIndex gradeCell = form().CoinGrid->model()->index(0, CoinColumn::Grade);
        QCOMPARE(gradeCell.data().toString(), QStringLiteral("Worn"));
    }

    void cancelAndCloseChangeNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("closed") << true;
    }
    void cancelAndCloseChangeNothing()
    {
        QFETCH(bool, escape);
        // A copy taken before the dialog and compared whole afterwards.
        const GradeTitleTable before = data().GradeTitles3D;
        runDialog([escape](TGradesForm &dialog) {
            editBothTabs(dialog);
            // close() shuts the window instead of pressing Cancel; both must drop the edits.
            if (escape)
                dialog.close();
            else
                QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
        });
        QVERIFY(data().GradeTitles3D == before);
        QVERIFY(!data().DataModified);
        QVERIFY(!modifiedCaption());
        // The series' grade list still gives the built-in title.
        QCOMPARE(data().CurrGradeList.constFirst().title, QStringLiteral("G-4"));
    }

    void okWithoutChangeMarksNothing()
    {
        // OK with nothing edited must leave the collection unmarked.
        runDialog([](TGradesForm &dialog) { QTest::mouseClick(dialog.OKBtn, Qt::LeftButton); });
        QVERIFY(!data().DataModified);
        QVERIFY(!modifiedCaption());
    }

    void editorOverItsCellAndHiddenOverHeadings()
    {
        runDialog([](TGradesForm &dialog) {
            const auto editorRect = [&dialog] {
                QLineEdit *edit = dialog.Edit1;
                return QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
            };
            QVERIFY(dialog.Edit1->isVisible());
            // The editor opens over the first user cell, coin scale 1 grade 0.
            QCOMPARE(editorRect(), dialog.cellRect(1, 1));
            // Clicked while the editor has the focus: the editor moves to the clicked cell and
            // keeps the focus, the current cell stays where the click was.
            clickCell(dialog, 1, 1);
            QVERIFY(dialog.Edit1->hasFocus());
            clickCell(dialog, 3, 12);
            QCOMPARE(dialog.Col(), 3);
            QCOMPARE(dialog.Row(), 12);
            QVERIFY(dialog.Edit1->hasFocus());
            QCOMPARE(editorRect(), dialog.cellRect(3, 12));

            QHeaderView *top = dialog.Grid->horizontalHeader();
            // A click on the top heading of column 2 makes row 0 current and hides the editor, as
            // headings take no edit.
            QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, centreOf(dialog.cellRect(2, 0), top->viewport()));
            QCOMPARE(dialog.Row(), 0);
            QVERIFY(!dialog.Edit1->isVisible());

            clickCell(dialog, 2, 20);
            QVERIFY(dialog.Edit1->isVisible());
            QCOMPARE(editorRect(), dialog.cellRect(2, 20));
            // Coin scale 2 grade 19 holds no title, so the editor opens empty.
            QCOMPARE(dialog.Edit1->text(), QString());

            QHeaderView *side = dialog.Grid->verticalHeader();
            // The side heading of row 20 makes the built-in column 0 current, which also hides the
            // editor.
            QTest::mouseClick(side->viewport(), Qt::LeftButton, {}, centreOf(dialog.cellRect(0, 20), side->viewport()));
            QCOMPARE(dialog.Col(), 0);
            QVERIFY(!dialog.Edit1->isVisible());

            // The same cell clicked again brings the editor back.
            clickCell(dialog, 2, 20);
            QVERIFY(dialog.Edit1->isVisible());

            // The columns share the grid's width, the built-in column included.
            QCOMPARE(side->width(), dialog.Grid->columnWidth(0));
            QCOMPARE(dialog.Grid->columnWidth(2), dialog.Grid->columnWidth(0));
        });
    }

    void movedStaysInsideMainWindow()
    {
        // Gives the main window room to hold the dialog whole.
        form().setGeometry(20, 20, 760, 740);
        runDialog([this](TGradesForm &dialog) {
            const QRect main = form().frameGeometry();
            QVERIFY(main.contains(dialog.frameGeometry()));
            // QTRY_VERIFY retries until its timeout, so the dialog may be pulled back inside after
            // the move has been handled.
            dialog.move(main.right() + 200, main.bottom() + 200);
            QTRY_VERIFY(main.contains(dialog.frameGeometry()));
            dialog.move(main.left() - 300, main.top() - 300);
            QTRY_VERIFY(main.contains(dialog.frameGeometry()));
        });
    }
};

// QTEST_MAIN runs under a full QApplication, which the main window and the dialog need as widgets.
QTEST_MAIN(TestGradesWindow)
#include "test_grades_window.moc"
