// The Find menu in the main window, offscreen: the two dialogs driven as a user would, the coin
// found by number though the view boxes hide it, the text search and its repeat (F3), the
// messages when nothing is found and the guard against a second search.
#include "../coin_list/coin_list_fixture.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/find_forms.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "frame/epic_message_seam.h"
#include "frame/language.h"
#include "frame/main_form.h"
#include "platform/widgets/work_in_turns.h"
#include "platform/folders.h"
#include "test_collection.h"
#include "test_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Drives the main window's Find commands offscreen as a user would, on a new window built before
// each test with four coins in two series. A test opens a dialog through whileOpen, which arms a
// zero-delay timer before triggering the command, so its checks run while the dialog's modal loop
// is active. Afterwards the test checks the selected series, the tree's current node, the coin
// list and the current coin. Messages are checked through an EpicMessageScript made in the test,
// whose asked() list is counted and read after the dialog closes. The F3 repeat reads
// DefaultFindText and DefaultFindType, which the text dialog sets and several tests set directly.
class TestFindWindow : public WindowTest
{
    Q_OBJECT

private:
    // Reassigned by every init, so they only refer to the series of the current test's window.
    SeriesNode *m_lincoln = nullptr;
    SeriesNode *m_buffalo = nullptr;
    // Coins under the short names given in init; insert replaces an existing name, so entries from
    // an earlier test do not linger under the same names.
    QHash<QString, tCoinInfo *> m_coins;

    // Returns null for a name not added in init, as QHash::value does for a missing key.
    tCoinInfo *coin(const char *name) { return m_coins.value(QString::fromLatin1(name)); }
    // Compared with selectedSeries so that the tests also check that the tree's own current row
    // moved.
    SeriesNode *treeCurrent() { return SeriesTreeModel::nodeAt(form().TreeView1->currentIndex()); }

    // Runs `inside` on the dialog the command opens, while it is shown modally.
    template<typename Dialog>
    void whileOpen(QAction *command, const std::function<void(Dialog &)> &inside)
    {
        // Stays false if the callback returns at QVERIFY2 because no dialog of this type was
        // active, and the check after trigger then fails.
        bool ran = false;
        // A zero-delay timer fires only when an event loop runs, here the modal loop that trigger
        // starts, so by then the dialog is the active modal widget.
        QTimer::singleShot(0, this, [&] {
            // qobject_cast gives null for a modal widget of any other type, so a wrong dialog
            // fails here too.
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            QVERIFY2(dialog, "the dialog is not open");
            ran = true;
            inside(*dialog);
            // A failed check leaves the dialog open: close it so the test goes on.
            if (dialog->isVisible())
                dialog->reject();
        });
        // Returns only once the dialog's modal loop has ended through accept or reject.
        command->trigger();
        QVERIFY(ran);
        // Nothing modal may be left over, so a message box opened from the dialog must have closed
        // as well.
        QVERIFY(!QApplication::activeModalWidget());
    }

private slots:
    // Test mode points QStandardPaths at test locations, so the run keeps away from the user's
    // real settings and data folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The coins are set up so each search has one answer: inventory 9 belongs only to b1, "dealer"
    // appears only in c2's notes and b2's storage, and "dealer box" only in b2.
    void init()
    {
        QVERIFY(openWindow([&](MainData &data) {
            SeriesNode *root = addRootSeries(data);
            m_lincoln = addSeries(data, root, QStringLiteral("Lincoln cents"), 1001);
            m_buffalo = addSeries(data, root, QStringLiteral("Buffalo nickels"), 1002);
            // Have is set to 1 before setup runs, so setup can override it, as b1 does with Have =
            // 0.
            const auto add = [&](const char *name, SeriesNode *series, qint32 year, const CoinSetup &setup) {
                m_coins.insert(QString::fromLatin1(name), addCoin(data, series, QString(), [&](tCoinInfo &x) {
                                   x.Year = year;
                                   x.Have = 1;
                                   setup(x);
                               }));
            };
            add("c1", m_lincoln, 1909, [](tCoinInfo &x) { x.Inventory = 1; });
            add("c2", m_lincoln, 1910, [](tCoinInfo &x) {
                x.Inventory = 2;
                x.Notes = QStringLiteral("bought from a dealer");
            });
            // b1 has only a sold count: the cleared Sold box hides it.
            add("b1", m_buffalo, 1913, [](tCoinInfo &x) {
                x.Inventory = 9;
                x.Have = 0;
                x.Sold = 2;
            });
            add("b2", m_buffalo, 1914, [](tCoinInfo &x) {
                x.Inventory = 10;
                x.Stored = QStringLiteral("Dealer box");
            });
        }));
        form().resize(1024, 768);
        form().show();
        // Every test starts on Lincoln with its coin page shown.
        form().selectTreeNode(m_lincoln);
        form().PageControl1->setCurrentWidget(form().CoinsSheet);
        // Ends init early if there is no coin grid, since the tests use it directly.
        QVERIFY(form().CoinGrid);
    }

    void cleanup()
    {
        // Both are dropped after each test so the next init builds a new program and window.
        m_form.reset();
        m_program.reset();
    }

    // With the Sold box cleared, b1 is missing from the Buffalo list, yet a number search for 9
    // still reaches it.
    void hiddenCoinByNumberThenRepeat()
    {
        // The click toggles the box off, which the next line confirms.
        form().SoldCheck->click();
        QVERIFY(!form().SoldCheck->isChecked());
        // No message is expected anywhere in this test; the script lets the end checks count any
        // that were asked.
        EpicMessageScript script;

        whileOpen<TFindForm>(form().MA_FindCoin, [](TFindForm &dialog) {
            // Find stays disabled while the number field is empty.
            QVERIFY(!dialog.BitBtn2->isEnabled());
            QTest::keyClicks(dialog.Edit1, QStringLiteral("9"));
            QVERIFY(dialog.BitBtn2->isEnabled());
            // As the default button, Find is what Enter presses.
            QVERIFY(dialog.BitBtn2->isDefault());
            QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(form().selectedSeries(), m_buffalo);
        QCOMPARE(treeCurrent(), m_buffalo);
        QCOMPARE(form().PageControl1->currentWidget(), form().CoinsSheet);
        // Appended after the visible b2 as an extra last row, and current.
        QCOMPARE(namesOf(form().data().CurrCoinList), namesOf(QList<tCoinInfo *>{coin("b2"), coin("b1")}));
        // Row 1 of the list [b2, b1] is b1.
        QCOMPARE(form().CoinGrid->currentIndex().row(), 1);
        QCOMPARE(form().currentCoin(), coin("b1"));
        QCOMPARE(form().shownCoin(), coin("b1"));
        QVERIFY(form().CoinGrid->isVisible());
        QVERIFY(form().CloneCoinBtn->isEnabled());
        QVERIFY(form().DeleteCoinBtn->isEnabled());
        QVERIFY(form().updatesEnabled());
        QCOMPARE(script.asked().size(), 0);

        // A description search from b1: b2 of the same series; the dialog closes on the find.
        whileOpen<TFindTextForm>(form().MA_FindText, [](TFindTextForm &dialog) {
            // Series names is preselected, so the click on Descriptions is what makes
            // DefaultFindType 1 below.
            QVERIFY(dialog.SeriesNamesButton->isChecked());
            // Typed in capitals against "dealer" and "Dealer box", so a match shows the search
            // ignores case.
            QTest::keyClicks(dialog.Edit1, QStringLiteral("DEALER"));
            dialog.DescriptionsButton->click();
            QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        // b2 matches through its Stored text "Dealer box", so a description search also looks
        // beyond Notes.
        QCOMPARE(form().currentCoin(), coin("b2"));
        // The dialog's text and type become the defaults that F3 repeats.
        QCOMPARE(form().DefaultFindText, QStringLiteral("DEALER"));
        QCOMPARE(form().DefaultFindType, 1);

        // F3: Buffalo is the last series, so on round through the root to Lincoln's c2, then
        // back to b2.
        form().SearchText->trigger();
        QCOMPARE(form().selectedSeries(), m_lincoln);
        QCOMPARE(form().currentCoin(), coin("c2"));
        QCOMPARE(form().shownCoin(), coin("c2"));
        form().SearchText->trigger();
        QCOMPARE(form().selectedSeries(), m_buffalo);
        QCOMPARE(form().currentCoin(), coin("b2"));
        // Neither the wrap through the root nor the second step asks a message.
        QCOMPARE(script.asked().size(), 0);
        // The repeat leaves no search marked as running.
        QVERIFY(!form().SearchTextInProgress);
    }

    // Checks the number field's input rules and the message shown when no coin has the number,
    // answered with OK.
    void numberDialog()
    {
        EpicMessageScript script;
        // The answer for the one message this test expects.
        script.answer(EpicButton1);
        const QList<tCoinInfo *> shownBefore = form().data().CurrCoinList;
        whileOpen<TFindForm>(form().MA_FindCoin, [&](TFindForm &dialog) {
            QCOMPARE(dialog.Label1->text(), QStringLiteral("Find a coin by\nitem number"));
            // Only digits, typed or pasted, and at most nine of them.
            QGuiApplication::clipboard()->setText(QStringLiteral("4a"));
            // A paste holding a letter is refused whole rather than filtered, while typed
            // characters below are filtered one by one.
            dialog.Edit1->paste();
            QCOMPARE(dialog.Edit1->text(), QString());
            QTest::keyClicks(dialog.Edit1, QStringLiteral("x-1 2"));
            QCOMPARE(dialog.Edit1->text(), QStringLiteral("12"));
            dialog.Edit1->clear();
            // Ten digits typed: the tenth is dropped.
            QTest::keyClicks(dialog.Edit1, QStringLiteral("1234567890"));
            QCOMPARE(dialog.Edit1->text(), QStringLiteral("123456789"));
            // Leading zeros are accepted and read as 42, which no coin has (the inventories are 1,
            // 2, 9 and 10).
            dialog.Edit1->setText(QStringLiteral("0042"));
            QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
            // A miss keeps the dialog open after its message so that the number can be changed.
            QVERIFY(dialog.isVisible());
            // Cancel closes without a search.
            dialog.Edit1->setText(QStringLiteral("9"));
            QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        // Only the miss for 42 asked a message; Cancel added none.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().front().Messagetext, QStringLiteral("There is no entry with an item number of 42."));
        QCOMPARE(script.asked().front().shownButtons(), QStringList{QStringLiteral("OK")});
        QCOMPARE(script.faults(), 0);
        QCOMPARE(form().selectedSeries(), m_lincoln);
        // A miss leaves the listed coins as they were.
        QCOMPARE(form().data().CurrCoinList, shownBefore);
    }

    // Each dialog's instruction shows every line it wraps to, also when a long caption makes
    // the dialog much wider than the instruction (as German does on a larger screen).
    void instructionShownWhole_data()
    {
        QTest::addColumn<QString>("language"); // empty: English; "wide": a caption of our own
        QTest::addColumn<bool>("number");
        QTest::newRow("item number, English") << QString() << true;
        // Uses the German.INI copied from the project's program data.
        QTest::newRow("item number, German") << QStringLiteral("German") << true;
        QTest::newRow("item number, wide caption") << QStringLiteral("wide") << true;
        QTest::newRow("text, English") << QString() << false;
        QTest::newRow("text, wide caption") << QStringLiteral("wide") << false;
    }
    // Prepares the row's language, opens the dialog, then checks that the instruction label is
    // tall enough for its wrapped text at its width and lies wholly inside the dialog.
    void instructionShownWhole()
    {
        QFETCH(QString, language);
        QFETCH(bool, number);
        // Both non-English rows put a German.INI in the program folder and switch to German; the
        // "wide" row's file holds only the long captions and instructions written below.
        const QString file = Folders::programFolder() + QStringLiteral("German.INI");
        if (language == QStringLiteral("German")) {
            QVERIFY(QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/program/German.INI"), file));
            form().SetLanguage(LanguageGerman);
        } else if (language == QStringLiteral("wide")) {
            QFile own(file);
            QVERIFY(own.open(QIODevice::WriteOnly));
            // INI lines ending in CRLF; the long captions widen the dialog, and the instructions
            // are long enough to wrap.
            own.write("[Item]\r\nCaption=Find one coin of the collection by its item number\r\n"
                      "Instruct=Please enter the item number of the coin you wish to locate\r\n"
                      "[Find]\r\nCaption=Find a text in the names of the series or the coins\r\n"
                      "Instruct=Please enter the text to be found among the series names or the coins\r\n");
            own.close();
            form().SetLanguage(LanguageGerman);
        }
        const auto check = [](QDialog &dialog, QLabel *instruction) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // heightForWidth gives the height that the label's wrapped text needs at its current
            // width; any less would cut off lines.
            const int needed = instruction->heightForWidth(instruction->width());
            QVERIFY2(instruction->height() >= needed, qPrintable(instruction->text()));
            // The label must also fit inside the dialog and not be pushed past its edge.
            QVERIFY(dialog.rect().contains(instruction->geometry()));
        };
        if (number)
            whileOpen<TFindForm>(form().MA_FindCoin, [&](TFindForm &dialog) { check(dialog, dialog.Label2); });
        else
            whileOpen<TFindTextForm>(form().MA_FindText, [&](TFindTextForm &dialog) { check(dialog, dialog.Label2); });
    }

    void textNotFound_data()
    {
        QTest::addColumn<bool>("descriptions");
        QTest::addColumn<QString>("message");
        QTest::newRow("series names") << false << "The text you entered was not found in any of the folder names.";
        QTest::newRow("coin descriptions") << true << "The text you entered was not found in any coin descriptions.";
    }
    void textNotFound()
    {
        QFETCH(bool, descriptions);
        QFETCH(QString, message);
        // No series name or coin holds "Morgan", so both search types miss.
        form().DefaultFindText = QStringLiteral("Morgan");
        form().DefaultFindType = descriptions ? 1 : 0;
        // Kept to show that a miss leaves the current coin unchanged.
        const tCoinInfo *current = form().currentCoin();
        EpicMessageScript script;
        script.answer(EpicButton1);
        whileOpen<TFindTextForm>(form().MA_FindText, [&](TFindTextForm &dialog) {
            // The last search comes back, all of it selected, with its type.
            QCOMPARE(dialog.Edit1->text(), QStringLiteral("Morgan"));
            QCOMPARE(dialog.Edit1->selectedText(), QStringLiteral("Morgan"));
            QCOMPARE(dialog.DescriptionsButton->isChecked(), descriptions);
            QVERIFY(dialog.BitBtn2->isEnabled());
            QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
            // After a miss the dialog stays open for another try.
            QVERIFY(dialog.isVisible());
            QCOMPARE(script.asked().size(), 1);
            // Blanks are nothing to search for.
            dialog.Edit1->setText(QStringLiteral("   "));
            // Only spaces disable Find, so the Cancel below runs no search.
            QVERIFY(!dialog.BitBtn2->isEnabled());
            QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        });
        // Still one message: Cancel asked nothing more.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().front().Messagetext, message);
        QCOMPARE(script.asked().front().shownButtons(), QStringList{QStringLiteral("OK")});
        QCOMPARE(script.faults(), 0);
        QCOMPARE(form().selectedSeries(), m_lincoln);
        QCOMPARE(treeCurrent(), m_lincoln);
        QCOMPARE(form().currentCoin(), current);
        QVERIFY(!form().SearchTextInProgress);
    }

    void seriesNameSelectsTheSeries()
    {
        // The lower-case "nickel" finds "Buffalo nickels" by part of its name, run by F3 without
        // the dialog.
        form().DefaultFindText = QStringLiteral("nickel");
        form().DefaultFindType = 0;
        form().SearchText->trigger();
        QCOMPARE(form().selectedSeries(), m_buffalo);
        QCOMPARE(treeCurrent(), m_buffalo);
        // A name find leaves the page as it was.
        QCOMPARE(form().PageControl1->currentWidget(), form().CoinsSheet);
    }

    // The search runs in turns (here each turn is as short as it can be: a series at a time);
    // Escape between two turns stops it, and the selection stays where it was, without a word.
    void escapeStopsTheSearch_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("stopped") << true;
        QTest::newRow("run to its end") << false;
    }
    void escapeStopsTheSearch()
    {
        QFETCH(bool, escape);
        // A turn length of 0 makes the search yield after each series, giving the queued Escape
        // its chance; the guard passes -1 back when the scope ends, also when a check fails.
        WorkInTurns::setTurnMillisecondsForTests(0);
        const auto normalTurns = qScopeGuard([] { WorkInTurns::setTurnMillisecondsForTests(-1); });
        // Clicking the first row makes its coin current, so that the stopped search can be shown
        // to keep it.
        QTest::mouseClick(form().CoinGrid->viewport(), Qt::LeftButton, {},
                          form().CoinGrid->visualRect(form().CoinGrid->model()->index(0, 1)).center());
        const tCoinInfo *current = form().currentCoin();
        QVERIFY(current);
        // Only b2's storage text holds this, in the other series, so a full run moves to Buffalo.
        form().DefaultFindText = QStringLiteral("dealer box");
        form().DefaultFindType = 1;
        EpicMessageScript script;
        if (escape)
            QCoreApplication::postEvent(form().CoinGrid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        form().SearchText->trigger();
        // Neither a stop nor a find asks any message.
        QCOMPARE(script.asked().size(), 0);
        QVERIFY(!form().SearchTextInProgress);
        if (escape) {
            QCOMPARE(form().selectedSeries(), m_lincoln);
            QCOMPARE(treeCurrent(), m_lincoln);
            QCOMPARE(form().currentCoin(), current);
        } else {
            QCOMPARE(form().selectedSeries(), m_buffalo);
            QCOMPARE(form().currentCoin(), coin("b2"));
        }
    }

    void searchWhileOneRuns()
    {
        form().DefaultFindText = QStringLiteral("nickel");
        // Marking a search as running makes both FindText and F3 return at once.
        form().SearchTextInProgress = true;
        EpicMessageScript script;
        // The refused call returns false.
        QVERIFY(!form().FindText(true));
        form().SearchText->trigger();
        QCOMPARE(form().selectedSeries(), m_lincoln);
        QCOMPARE(script.asked().size(), 0);
        // The running search keeps its flag.
        QVERIFY(form().SearchTextInProgress);
        // Cleared by hand, since no running search will clear it.
        form().SearchTextInProgress = false;
    }
};

// Makes main() create the application and run each private slot of the class as a test.
QTEST_MAIN(TestFindWindow)
#include "test_find_window.moc"
