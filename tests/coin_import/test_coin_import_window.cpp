// The import through the main window, offscreen: a file chosen in the Open dialog is read by the
// import dialog, whose OK brings the coins into the grid with their tracked marks and the
// caption modified; Cancel, during the reading or after it, changes nothing; a file that cannot
// be read is reported without a dialog.
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_import_form.h"
#include "catalogue/ui/coin_list_model.h"
#include "catalogue/coin_list.h"
#include "foundation/day_number.h"
#include "foundation/number_format.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "platform/widgets/file_dialog_seam.h"
#include "test_collection.h"
#include "test_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Entire Collection > United States (7000) > Lincoln Cents (7001); coins 1 to 10 in the cents,
// the even ones tracked.
SeriesNode *fillCollection(MainData &data)
{
    SeriesNode *states = addSeries(data, addRootSeries(data), QStringLiteral("United States"), 7000);
    SeriesNode *cents = addSeries(data, states, QStringLiteral("Lincoln Cents"), 7001);
    for (int i = 1; i <= 10; ++i) {
        // The last argument runs 1 to 10 and matches the `Inventory` numbers the first test
        // compares against: the imported coins are the ones numbered above 10.
        tCoinInfo *coin = addHeldCoin(data, cents, 1900 + i, QString(), i);
        coin->Grade = -1;
        // Even coins are tracked, so five rows carry a track mark before any import; the cancel
        // test expects exactly those five afterwards.
        coin->User1 = i % 2 == 0;
    }
    // Kept equal to the highest number handed out above, 10.
    data.MaxInventory = 10;
    return cents;
}

// Runs `act` on the import dialog from inside its modal loop: once it is up and, unless
// `whileReading`, once it has read the whole file. A dialog that never comes or never finishes
// is closed after a few seconds, so the test fails rather than hangs. The watch ends with the
// returned timer.
std::unique_ptr<QTimer> onImportDialog(bool whileReading, const std::function<void(TImportForm &)> &act)
{
    auto poll = std::make_unique<QTimer>();
    // Shared so that every copy of the slot below reads one clock started when the watch was made.
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    poll->setInterval(2);
    QTimer *timer = poll.get();
    // The raw `timer` pointer stays valid for as long as the connection exists, since the
    // connection is dropped when the owning `unique_ptr` deletes the timer.
    QObject::connect(timer, &QTimer::timeout, [timer, waited, whileReading, act] {
        // `qobject_cast` yields null while no modal widget is up or while the active one is not
        // the import dialog, so those ticks count as not ready.
        auto *form = qobject_cast<TImportForm *>(QApplication::activeModalWidget());
        // With `whileReading`, the dialog must still be reading; otherwise an enabled `BitBtn2` is
        // taken as the sign that the whole file has been read.
        const bool ready = form && (whileReading ? form->reading() : form->BitBtn2->isEnabled());
        // Polls at 2 ms intervals for up to 10000 ms before giving up.
        if (!ready && waited->elapsed() < 10000)
            return;
        // Stopped before `act` runs, so `act` runs at most once even if the dialog stays open.
        timer->stop();
        if (ready)
            act(*form);
        else if (form)
            form->reject();
    });
    // Must be started before `MA_OpenExecute`, because the ticks are only delivered inside the
    // dialog's modal loop.
    poll->start();
    return poll;
}

QStringList lines(const QPlainTextEdit *memo)
{
    // Skipping empty parts drops the empty entry a trailing newline would otherwise add.
    return memo->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestCoinImportWindow : public WindowTest
{
    Q_OBJECT

private:
    SeriesNode *m_cents = nullptr;

    QList<bool> trackedMarks()
    {
        QList<bool> marks;
        QAbstractItemModel *model = form().CoinGrid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            marks.append(model->index(row, int(CoinColumn::Track)).data(CoinListModel::MarkRole).toBool());
        return marks;
    }

private slots:
    // Test mode sends standard locations to test folders rather than the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The `M/d/yyyy` format lets dates such as 1/2/2003 in the import lines parse; `cleanup`
        // puts the date format and number locale back.
        setShortDateFormat(QStringLiteral("M/d/yyyy"));
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
        QVERIFY(openWindow([this](MainData &data) { m_cents = fillCollection(data); }));
        // With `Autobin` on, the imported coins land in the bin, which the first test counts as
        // four.
        form().settings().Autobin = true;
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        form().selectTreeNode(m_cents);
        form().setActivePage(form().CoinsSheet);
        // Only Have stays ticked, and `HaveCheckClick` applies that filter; this is why the first
        // test can check that the import ticked the other boxes.
        form().HaveCheck->setChecked(true);
        form().NeedCheck->setChecked(false);
        form().SellCheck->setChecked(false);
        form().SoldCheck->setChecked(false);
        form().HaveCheckClick();
        // Cleared together with the caption so that the later modified checks only see what the
        // import itself did.
        data().DataModified = false;
        form().SetMainCaption();
        QCOMPARE(form().CoinGrid->model()->rowCount(), 10);
    }

    void cleanup()
    {
        // Destroying the window after each test gives the next `init` a fresh collection.
        m_form.reset();
        setShortDateFormat(QString());
        resetNumberLocale();
    }

    void importsThroughTheOpenDialog()
    {
        const QString sample = QFINDTESTDATA("data/sample.QVI");
        // `QFINDTESTDATA` returns an empty string when the file is not found.
        QVERIFY(!sample.isEmpty());
        FileDialogScript dialogs;
        dialogs.answer(sample);
        EpicMessageScript messages;
        QString caption;
        QString title;
        QStringList read;
        QStringList rejected;
        QString imported;
        QString rejectedCount;
        // The dialog is gone once `MA_OpenExecute` returns, so its texts have to be copied out
        // inside `act`, before OK is clicked.
        const auto watch = onImportDialog(false, [&](TImportForm &dialog) {
            caption = dialog.Label1->text();
            title = dialog.windowTitle();
            read = lines(dialog.Memo1);
            rejected = lines(dialog.Memo2);
            imported = dialog.Label2->text();
            rejectedCount = dialog.Label3->text();
            QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        });
        form().MA_OpenExecute();

        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().front().filter, QStringLiteral("Orrindel Database|*.QVD|Orrindel Import|*.QVI"));
        QVERIFY2(caption.startsWith(QStringLiteral("Importing /")), qPrintable(caption));
        QVERIFY2(caption.endsWith(QStringLiteral("sample.QVI")), qPrintable(caption));
        QCOMPARE(title, caption);
        // Only accepted lines appear here; the 1999-P coin was placed in United States rather than
        // in the cents.
        QCOMPARE(read, (QStringList{"1909-S VDB  Lincoln Cents/United States",
                                    "1910-D MS-60 Lincoln Cents/United States",
                                    "1955-S D Double die MS-70 Lincoln Cents/United States",
                                    "1999-P PF-70 United States"}));
        QCOMPARE(rejected, (QStringList{"Line 4/Item number 12/Series 999 not found",
                                        "Line 5 rejected, error encountered in parsing: the purchase date in column 8 "
                                        "is empty",
                                        "Line 7 rejected, insufficient number of fields: 4 fields where 18 are "
                                        "expected"}));
        QCOMPARE(imported, QStringLiteral("Coins imported: 4"));
        QCOMPARE(rejectedCount, QStringLiteral("Coins rejected:3"));
        QCOMPARE(messages.asked().size(), 0);

        // The coins joined in reverse file order; the kept numbers 11 and 32 stay, the others
        // follow the highest of them.
        QCOMPARE(data().CoinList.size(), std::size_t(14));
        QList<qint32> numbers;
        for (std::size_t i = 10; i < 14; ++i)
            numbers.append(data().CoinList[i]->Inventory);
        QCOMPARE(numbers, (QList<qint32>{32, 33, 11, 34}));
        QCOMPARE(data().BinList.size(), 4);
        // Worked count: the cents hold 10 old coins plus 3 imported ones, 13 in all; the parent
        // also counts the 1999-P coin, 14 in all.
        QCOMPARE(m_cents->info.EntryCount, 13);
        QCOMPARE(m_cents->parent()->info.EntryCount, 14);

        // Sell and Need were ticked for the new coins, so the cents show all thirteen; only
        // the imported ones are tracked.
        QVERIFY(form().SellCheck->isChecked() && form().NeedCheck->isChecked() && form().SoldCheck->isChecked());
        // All four boxes are now ticked, so the grid shows all 13 coins in the cents.
        QCOMPARE(form().CoinGrid->model()->rowCount(), 13);
        QList<bool> marks = trackedMarks();
        // The five old marks are gone; the three marks belong to the imported cents, which are
        // numbered above 10.
        QCOMPARE(marks.count(true), 3);
        for (int row = 0; row < marks.size(); ++row) {
            const tCoinInfo *coin = CoinListModel::coinAt(form().CoinGrid->model()->index(row, 0));
            QCOMPARE(marks.at(row), coin->Inventory > 10);
        }
        QVERIFY(data().DataModified);
        QVERIFY(modifiedCaption());
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("whileReading");
        QTest::newRow("after the reading") << false;
        QTest::newRow("during the reading") << true;
    }
    void cancelChangesNothing()
    {
        QFETCH(bool, whileReading);
        // Enough lines that the reading takes many turns.
        const QString path = m_program->filePath(QStringLiteral("many.QVI"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // With 40000 lines the reading is still going when the first poll arrives; with 20 lines
        // it is over.
        const int count = whileReading ? 40000 : 20;
        for (int i = 0; i < count; ++i)
            file.write(QByteArrayLiteral("7001,0,1999,D,,-1,,1/2/2003,,,,1,,,,,,\n"));
        file.close();
        FileDialogScript dialogs;
        dialogs.answer(path);
        int readWhenCancelled = -1;
        const auto watch = onImportDialog(whileReading, [&](TImportForm &dialog) {
            // After Cancel, the dialog must have emptied its list, disabled OK and stopped
            // reading, whichever moment the cancel came at.
            QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
            readWhenCancelled = int(dialog.ImportList.size());
            QVERIFY(!dialog.BitBtn2->isEnabled());
            QVERIFY(!dialog.reading());
        });
        form().MA_OpenExecute();
        QCOMPARE(readWhenCancelled, 0); // discarded
        QCOMPARE(data().CoinList.size(), std::size_t(10));
        QCOMPARE(m_cents->info.EntryCount, 10);
        QCOMPARE(data().BinList.size(), 0);
        // Still the five even coins set up in `fillCollection`.
        QCOMPARE(trackedMarks().count(true), 5);
        QVERIFY(!data().DataModified);
        QVERIFY(!modifiedCaption());
    }

    // A line of megabytes would stall the list; its text is cut there, the coin keeps it whole.
    void longTextsAreCutInTheLists()
    {
        const QString path = m_program->filePath(QStringLiteral("long.QVI"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray longText(200000, 'x');
        // The first line names series 999 and puts the long text in the item number, so it is
        // rejected; the second line is valid and puts the long text in the mint, so it is read.
        file.write("999," + longText + ",1999,,,,,,,,,,,,,,,\n7001,0,1999," + longText + ",,-1,,1/2/2003,,,,1,,,,,,\n");
        file.close();
        FileDialogScript dialogs;
        dialogs.answer(path);
        QStringList read;
        QStringList rejected;
        const auto watch = onImportDialog(false, [&](TImportForm &dialog) {
            read = lines(dialog.Memo1);
            rejected = lines(dialog.Memo2);
            QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        });
        form().MA_OpenExecute();
        QCOMPARE(read.size(), 1);
        QCOMPARE(rejected.size(), 1);
        // A shown line is one character longer than `kShownLineLength`, while the coin itself
        // keeps all 200000 characters.
        QCOMPARE(read.front().size(), TImportForm::kShownLineLength + 1);
        QVERIFY(read.front().startsWith(QStringLiteral("1999-xxx")));
        QCOMPARE(rejected.front().size(), TImportForm::kShownLineLength + 1);
        QVERIFY(rejected.front().startsWith(QStringLiteral("Line 1/Item number xxx")));
        QCOMPARE(data().CoinList.back()->Mint.size(), longText.size());
    }

    void unreadableFileIsReported()
    {
        // Nothing is ever written at this path, so opening the file fails.
        const QString path = m_program->filePath(QStringLiteral("gone.QVI"));
        FileDialogScript dialogs;
        dialogs.answer(path);
        EpicMessageScript messages;
        messages.answer(EpicButton1);
        bool dialogShown = false;
        // Should a dialog appear anyway, it is rejected and recorded, so the test fails rather
        // than hangs.
        const auto watch = onImportDialog(true, [&](TImportForm &dialog) {
            dialogShown = true;
            dialog.reject();
        });
        form().MA_OpenExecute();
        QVERIFY(!dialogShown);
        QCOMPARE(messages.asked().size(), 1);
        // The message begins with the quoted path; the reason that follows is not compared.
        QVERIFY2(messages.asked().front().Messagetext.startsWith(
                     QStringLiteral("The import file \"%1\" could not be read: ").arg(path)),
                 qPrintable(messages.asked().front().Messagetext));
        QCOMPARE(data().CoinList.size(), std::size_t(10));
        QVERIFY(!data().DataModified);
    }
};

QTEST_MAIN(TestCoinImportWindow)
#include "test_coin_import_window.moc"
