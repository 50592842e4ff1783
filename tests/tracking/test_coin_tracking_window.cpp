// The tracking menu in the main window, offscreen: track all asked and answered, the grid's
// track marks and the editor's box following; tracked coins into the bin with its symbol full;
// the list read back from the clipboard; and the find of the next tracked coin.
#include "../coin_list/coin_list_fixture.h"
#include "catalogue/report_bin.h"
#include "catalogue/ui/bin_symbol.h"
#include "catalogue/coin_tracking.h"
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "platform/widgets/work_in_turns.h"
#include "test_collection.h"
#include "test_window.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Tests of the tracking menu actions on a main window shown offscreen, with message boxes answered
// by EpicMessageScript.
class TestCoinTrackingWindow : public WindowTest
{
    Q_OBJECT

private:
    // The series built in init, kept so tests can select them and compare the selected series.
    SeriesNode *m_cents = nullptr;
    SeriesNode *m_wheat = nullptr;
    SeriesNode *m_nickels = nullptr;
    QHash<QString, tCoinInfo *> m_coins;

    tCoinInfo *coin(const char *name) { return m_coins.value(QString::fromLatin1(name)); }
    CoinGridView *grid() { return form().CoinGrid; }
    void add(MainData &data, SeriesNode *node, const char *name, qint32 year, const char *mint,
             const char *variety = "")
    {
        tCoinInfo *c = addCoin(data, node, QString::fromLatin1(name), [&](tCoinInfo &x) {
            x.Year = year;
            x.Mint = QString::fromLatin1(mint);
            x.Variety = QString::fromLatin1(variety);
            x.Have = 1;
        });
        m_coins.insert(c->Notes, c);
    }
    // The visible coins whose Track cell shows the mark.
    QString trackMarks()
    {
        QStringList names;
        // CurrCoinList holds the grid's coins row by row, so row i of the model is shown.at(i).
        const QList<tCoinInfo *> &shown = form().data().CurrCoinList;
        for (int row = 0; row < shown.size(); ++row)
            if (grid()->model()->index(row, CoinColumn::Track).data(CoinListModel::MarkRole).toBool())
                names << shown.at(row)->Notes;
        // Sorted so the result does not hang on the grid's row order.
        names.sort();
        return names.join(u' ');
    }

private slots:
    // Test mode keeps QStandardPaths away from the user's real settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The callback builds the collection the window opens with; init fails when the window
        // cannot open.
        QVERIFY(openWindow([&](MainData &data) {
            SeriesNode *root = addRootSeries(data);
            m_cents = addSeries(data, root, QStringLiteral("Lincoln Cents"), 1001);
            m_wheat = addSeries(data, m_cents, QStringLiteral("Wheat Ears"), 1002);
            m_nickels = addSeries(data, root, QStringLiteral("Buffalo Nickels"), 1003);
            add(data, m_cents, "c1", 1999, "S", "Proof");
            add(data, m_cents, "c2", 2001, "D");
            add(data, m_cents, "c3", 2000, "");
            add(data, m_wheat, "c4", 1950, "P");
            add(data, m_wheat, "c5", 1950, "D");
            add(data, m_nickels, "n1", 1938, "D");
        }));
        form().resize(1024, 768);
        form().show();
        // The cents are selected and their sorted coins shown on the coins sheet, so the grid
        // lists c1, c2 and c3 only.
        form().selectTreeNode(m_cents);
        form().PageControl1->setCurrentWidget(form().CoinsSheet);
        form().SortCoins();
        QVERIFY(grid());
        // Cleared so each test sees only what its commands mark as changed.
        form().data().DataModified = false;
    }

    void cleanup()
    {
        // The form goes before the program it belongs to.
        m_form.reset();
        m_program.reset();
    }

    void trackAllAskedAndShown()
    {
        coin("c2")->User1 = true;
        coin("c4")->User1 = true;
        // c1 is made current so the editor's box shows c1's flag.
        makeCurrent(coin("c1"));
        {
            EpicMessageScript script;
            // The second button is the "No" answer: nothing changes and the collection stays
            // unmarked.
            script.answer(EpicButton2);
            form().MA_TrackAll->trigger();
            QCOMPARE(script.asked().size(), 1);
            // Two tracked (c2, c4) and three untracked (c1, c3, c5) in the cents' subtree.
            QCOMPARE(script.asked().first().Messagetext,
                     QStringLiteral("There are 3 untracked coins which will now be tracked in addition to the 2 coins "
                                    "already being tracked.\rContinue?"));
            QCOMPARE(script.asked().first().shownButtons(), QStringList({"Yes", "No"}));
        }
        QVERIFY(!coin("c1")->User1);
        QVERIFY(!form().data().DataModified);
        // c4 is tracked but in Wheat Ears, which the grid does not list, so only c2 shows a mark.
        QCOMPARE(trackMarks(), QStringLiteral("c2"));

        EpicMessageScript script;
        script.answer(EpicButton1);
        form().MA_TrackAll->trigger();
        QCOMPARE(script.faults(), 0);
        for (const char *name : {"c1", "c2", "c3", "c4", "c5"})
            QVERIFY2(coin(name)->User1, name);
        QVERIFY(!coin("n1")->User1);
        // Only the command, not the walk, marks the collection as changed.
        QVERIFY(form().data().DataModified);
        QCOMPARE(trackMarks(), QStringLiteral("c1 c2 c3"));
        QVERIFY(form().coinEditor()->User1Box->isChecked());

        // Nothing left to track: the notice with its one button.
        script.answer(EpicButton1);
        form().MA_TrackAll->trigger();
        // The same script records every message, so this notice is the second one asked.
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked().last().shownButtons(), QStringList({"OK"}));

        // Untrack all of the wheat ears only.
        form().selectTreeNode(m_wheat);
        script.answer(EpicButton1);
        form().MA_UntrackAll->trigger();
        QCOMPARE(script.asked().last().Messagetext,
                 QStringLiteral("There are 2 tracked coins which will now be untracked.\rContinue?"));
        QVERIFY(!coin("c4")->User1 && !coin("c5")->User1 && coin("c1")->User1);
        QCOMPARE(script.faults(), 0);
    }

    void toBinAndClipboard()
    {
        for (const char *name : {"c1", "c2", "c3", "c4", "c5", "n1"})
            coin(name)->User1 = true;
        EpicMessageScript script;
        script.answer(EpicButton1);
        form().MA_TrackToBin->trigger();
        QCOMPARE(script.asked().last().Messagetext,
                 QStringLiteral("5 tracked coins have been placed into the report bin."));
        QCOMPARE(form().data().BinList.size(), 5);
        BinSymbolPanel *symbol = form().binSymbol();
        QVERIFY(symbol);
        QCOMPARE(symbol->Image4->property("picture").toInt(), 17);
        QCOMPARE(symbol->BinLabel->text(), QStringLiteral("5"));
        // Putting coins into the bin does not mark the collection as changed.
        QVERIFY(!form().data().DataModified);

        script.answer(EpicButton1);
        form().MA_TrackToClip->trigger();
        QCOMPARE(script.asked().last().Messagetext, QStringLiteral("5 coins have been listed on the clipboard."));
        // The same text as the one-step list in clipboardList.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Lincoln Cents\r\n     2001-D\r\n     2000\r\n     1999-S (Proof)\r\n\r\r\n"
                                "Wheat Ears\r\n     1950-P\r\n     1950-D"));
        QCOMPARE(script.faults(), 0);
    }

    // The list is made in turns (here each as short as it can be); Escape between two turns
    // stops it, and the clipboard keeps what it held, without a word.
    void escapeStopsTheClipboardList_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("stopped") << true;
        QTest::newRow("run to its end") << false;
    }
    void escapeStopsTheClipboardList()
    {
        QFETCH(bool, escape);
        WorkInTurns::setTurnMillisecondsForTests(0);
        // The guard restores the normal turn length even when a QCOMPARE returns early.
        const auto normalTurns = qScopeGuard([] { WorkInTurns::setTurnMillisecondsForTests(-1); });
        for (const char *name : {"c1", "c4"})
            coin(name)->User1 = true;
        QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
        EpicMessageScript script;
        script.answer(EpicButton1);
        if (escape)
            QCoreApplication::postEvent(form().CoinGrid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        form().MA_TrackToClip->trigger();
        if (escape) {
            QCOMPARE(script.asked().size(), 0);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
        } else {
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     QStringLiteral("Lincoln Cents\r\n     1999-S (Proof)\r\n\r\r\nWheat Ears\r\n     1950-P"));
        }
        QVERIFY(!form().data().DataModified);
    }

    // Into the bin in turns (here each as short as it can be): run to its end the bin holds what
    // the one-step walk puts in; stopped with Escape, or because records are about to leave the
    // collection, the bin is as it was and nothing is said.
    void toBinInTurns_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::newRow("run to its end") << QString();
        QTest::newRow("escape") << QStringLiteral("escape");
        QTest::newRow("records leaving") << QStringLiteral("records");
    }
    void toBinInTurns()
    {
        QFETCH(QString, stop);
        WorkInTurns::setTurnMillisecondsForTests(0);
        const auto normalTurns = qScopeGuard([] { WorkInTurns::setTurnMillisecondsForTests(-1); });
        MainData &data = form().data();
        for (const char *name : {"c1", "c3", "c4", "c5", "n1"})
            coin(name)->User1 = true;
        // c4 starts in the bin, and the root is selected, so the walk takes in the whole tree.
        data.BinList.append(coin("c4"));
        form().updateBinDisplay();
        form().selectTreeNode(form().data().Tree.firstNode());

        EpicMessageScript script;
        script.answer(EpicButton1);
        if (stop == QStringLiteral("escape"))
            QCoreApplication::postEvent(form().CoinGrid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        if (stop == QStringLiteral("records"))
            QTimer::singleShot(0, &form(), [&data] { data.recordsAboutToBeRemoved(); });
        form().MA_TrackToBin->trigger();
        QCOMPARE(script.faults(), 0);
        if (!stop.isEmpty()) {
            QCOMPARE(script.asked().size(), 0);
            // A stopped run leaves nothing of its own in the bin, only the c4 it held.
            QCOMPARE(data.BinList.coins(), QList<tCoinInfo *>{coin("c4")});
            QCOMPARE(form().binSymbol()->BinLabel->text(), QStringLiteral("1"));
            return;
        }
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().Messagetext,
                 QStringLiteral("4 tracked coins have been placed into the report bin.  1 tracked coin was already "
                                "in the report bin."));
        QCOMPARE(form().binSymbol()->BinLabel->text(), QStringLiteral("5"));
        // The same bin as the walk in one step makes from the same start.
        const QList<tCoinInfo *> inTurns = data.BinList.coins();
        // The bin is set back to the same start before the one-step walk so the two results can be
        // compared.
        EmptyBin(data);
        data.BinList.append(coin("c4"));
        WalkTrackedCoins(data, *data.Tree.firstNode(), false, false, false, true);
        QCOMPARE(inTurns, data.BinList.coins());
        // c4 first as it was, then the cents' c1 and c3, Wheat Ears' c5 and Buffalo Nickels' n1.
        QCOMPARE(inTurns, (QList<tCoinInfo *>{coin("c4"), coin("c1"), coin("c3"), coin("c5"), coin("n1")}));
    }

    void findNextTracked()
    {
        coin("c3")->User1 = true;
        coin("n1")->User1 = true;
        makeCurrent(coin("c3"));
        // From c3 nothing tracked follows in the cents or Wheat Ears, so the search reaches n1 and
        // selects its series, sheet and coin.
        form().MA_FindTracked->trigger();
        QCOMPARE(form().selectedSeries(), m_nickels);
        QCOMPARE(form().PageControl1->currentWidget(), form().CoinsSheet);
        QCOMPARE(form().currentCoin(), coin("n1"));
        QCOMPARE(form().shownCoin(), coin("n1"));
        // From n1 the search goes round the tree back to c3.
        form().MA_FindTracked->trigger();
        QCOMPARE(form().selectedSeries(), m_cents);
        QCOMPARE(form().currentCoin(), coin("c3"));
        QVERIFY(!form().SearchTextInProgress);

        // While another search runs nothing happens, and its flag stays.
        form().SearchTextInProgress = true;
        form().MA_FindTracked->trigger();
        QCOMPARE(form().currentCoin(), coin("c3"));
        QVERIFY(form().SearchTextInProgress);
        form().SearchTextInProgress = false;

        coin("c3")->User1 = false;
        coin("n1")->User1 = false;
        EpicMessageScript script;
        script.answer(EpicButton1);
        // With nothing tracked the command reports it in one message.
        form().MA_FindTracked->trigger();
        QCOMPARE(script.faults(), 0);
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().Messagetext, QStringLiteral("There are no tracked coins in this collection"));
    }
};

QTEST_MAIN(TestCoinTrackingWindow)
#include "test_coin_tracking_window.moc"
