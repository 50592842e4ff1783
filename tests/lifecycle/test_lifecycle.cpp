// New, Open, the save commands, the auto-save, start-up and the close query, driven through
// the scripted message box and file dialogs.
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/collection_file.h"
#include "collection/side_file.h"
#include "frame/epic_message_seam.h"
#include "frame/event_hook.h"
#include "platform/widgets/file_dialog_seam.h"
#include "foundation/record_pool.h"
#include "frame/main_form.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/widgets/work_in_turns.h"
#include "synthetic_collection.h"
#include "test_folders.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Named answer codes for EpicMessageScript::answer. The literal 129 used further down is the same
// value as Save.
constexpr int Save = 129, Discard = 130, Cancel = 131;

// Builds a synthetic collection of `coins` coins, writes it with writeFileSafely and returns the
// path, so a call can sit inside another call's arguments. A failed write stops the whole run with
// qFatal, so no test goes on with a missing file.
QString writeCollection(const QString &path, int coins)
{
    MainData data;
    makeSyntheticCollection(data, coins, 4, coins);
    QString error;
    if (!writeFileSafely(path, collectionBytes(data), &error))
        qFatal("%s", qPrintable(error));
    return path;
}

// Every coin is kept at " place " and graded by "place grading"; the first coin at "album" and
// by "ngc", which the boxes already hold as "Album" and "NGC".
QString writeCollectionStoredAt(const QString &path, const QString &place)
{
    MainData data;
    makeSyntheticCollection(data, 6, 3, 6);
    for (const auto &coin : data.CoinList) {
        // The spaces around the place let the box tests check that texts taken from the file
        // arrive trimmed. The "open Shoebox" row expects the entry "Shoebox", not " Shoebox ".
        coin->Stored = QLatin1Char(' ') + place + QLatin1Char(' ');
        coin->Gradedby = place + QStringLiteral(" grading");
    }
    // Lower-case "album" and "ngc" differ from the box entries only in case. The expected box
    // lists in editorBoxesFollowTheCollection add nothing for them, so the boxes must match such
    // texts against existing entries without regard to case.
    data.CoinList.front()->Stored = QStringLiteral("album");
    data.CoinList.front()->Gradedby = QStringLiteral("ngc");
    QString error;
    if (!writeFileSafely(path, collectionBytes(data), &error))
        qFatal("%s", qPrintable(error));
    return path;
}

// Returns every item text in index order, so QCOMPARE checks both the contents and the order of a
// combo box.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// A file that cannot be opened yields an empty array, so comparing against a missing file fails
// the comparison instead of aborting.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A collection four series deep (root, country, type, variety), each series below the root
// holding a coin, so every depth can be selected.
QString writeDeepCollection(const QString &path)
{
    MainData data;
    SeriesNode *parent = nullptr;
    // The four names make one chain: each node is added under the one before it, so the root is at
    // depth 0 and "Large Date" is at depth 3.
    const char *names[] = {"Entire Collection", "Ruritania", "Three Cents", "Large Date"};
    qint32 number = 1;
    for (const char *name : names) {
        SeriesNode *node = data.Tree.addNode(parent, QString::fromLatin1(name));
        node->info.CoinType = number;
        // The root gets no coin, so the written file holds three coins.
        // replacingTheTreeWithASeriesSelected checks for exactly that count after opening it.
        if (parent) {
            auto coin = std::make_unique<tCoinInfo>();
            coin->CoinType = number;
            // number % 100 gives 0, 1 and 2 for the numbers 1000, 1001 and 1002, so the three
            // coins get the years 1860, 1861 and 1862.
            coin->Year = 1860 + number % 100;
            coin->Have = 1;
            coin->Folder = node;
            // Counts the new coin on the series it is filed under, so the node's entry count
            // agrees with the coins that name it as Folder.
            addToEntryCount(node, 1);
            data.CoinList.push_back(std::move(coin));
        }
        parent = node;
        // The root gets 1; after that the numbers jump to 1000 and count up. The four series get
        // 1, 1000, 1001 and 1002.
        number = number == 1 ? 1000 : number + 1;
    }
    QString error;
    if (!writeFileSafely(path, collectionBytes(data), &error))
        qFatal("%s", qPrintable(error));
    return path;
}

// The series `depth` levels below the root, following first children.
SeriesNode *seriesAtDepth(MainData &data, int depth)
{
    // Depth 0 returns the root. A tree shallower than `depth` yields nullptr, which the caller
    // checks with QVERIFY before selecting it.
    SeriesNode *node = data.Tree.firstNode();
    for (int level = 0; node && level < depth; ++level)
        node = node->hasChildren() ? node->child(0) : nullptr;
    return node;
}

// A main window whose deferred start-up has run (with the given command line).
std::unique_ptr<TMainForm> startedForm(const QStringList &commandLine = {})
{
    // The tip of the day would stand in front of the window at start-up.
    Registry().writeBool(QStringLiteral("Show Tips"), false);
    auto form = std::make_unique<TMainForm>();
    form->setCommandLine(commandLine);
    // With no delay, the deferred start-up runs on an early turn of the event loop. The wait below
    // treats the window becoming enabled as the sign that it has finished.
    form->setStartupDelay(0);
    // After five seconds this only warns, so the test's own checks report what start-up left
    // undone.
    if (!QTest::qWaitFor([&form] { return form->isEnabled(); }, 5000))
        qWarning("the deferred start-up did not run");
    return form;
}

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the program's folders into the temporary directory, so no test reads or writes
        // the real data or backup folders.
        useTestFolders(m_dir);
        // Holds the Program/Countries folder that replacingTheTreeWithASeriesSelected fills with
        // the shipped structures.
        QDir().mkpath(m_dir.filePath(QStringLiteral("Program")));
        // A fixed locale keeps the texts and formats compared below the same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init()
    {
        // A fresh settings file for every test.
        m_settings = m_dir.filePath(QStringLiteral("settings-%1.ini").arg(++m_run));
        // Each test gets its own numbered settings file, so values one test writes (LastFile,
        // Language, window size) never reach the next one.
        Folders::setSettingsFile(m_settings);
        // Replacing the pointer destroys the previous QTemporaryDir, which removes the collection
        // files the test before wrote.
        m_files.reset(new QTemporaryDir);
    }

    void startUp_data()
    {
        QTest::addColumn<QString>("lastFile");    // "" none, "good", "broken"
        QTest::addColumn<QString>("argument");    // "" none, "upper", "lower", "other"
        QTest::addColumn<QString>("dialogAnswer"); // "" cancel, "good"
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("loadFail");

        // Each row gives the stored last file, the command-line argument, the dialog's answer, the
        // expected number of dialogs, whether 12 coins end up loaded, and whether the load-failure
        // message appears.
        QTest::newRow("no last file: default collection") << "" << "" << "" << 0 << false << false;
        QTest::newRow("last file confirmed in the dialog") << "good" << "" << "good" << 1 << true << false;
        QTest::newRow("last file, dialog cancelled") << "good" << "" << "" << 1 << false << false;
        QTest::newRow("argument .QVD opens without dialog") << "" << "upper" << "" << 0 << true << false;
        QTest::newRow("argument .qvd opens without dialog") << "" << "lower" << "" << 0 << true << false;
        QTest::newRow("argument .qvd, last file not asked") << "good" << "lower" << "" << 0 << true << false;
        QTest::newRow("argument of another type, last file asked") << "good" << "other" << "good" << 1 << true << false;
        // The dialog confirms the broken file. The load fails, the default collection stays, the
        // failure message names the file, and the remembered name is cleared.
        QTest::newRow("broken last file: default, then the message") << "broken" << "" << "broken" << 1 << false << true;
    }
    void startUp()
    {
        QFETCH(QString, lastFile);
        QFETCH(QString, argument);
        QFETCH(QString, dialogAnswer);
        QFETCH(int, dialogs);
        QFETCH(bool, loaded);
        QFETCH(bool, loadFail);

        const QString good = writeCollection(m_files->filePath(QStringLiteral("Good.QVD")), 12);
        const QString broken = m_files->filePath(QStringLiteral("Broken.QVD"));
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Keeping only the first 300 bytes of a valid collection makes a truncated file that
            // start-up cannot load.
            file.write(fileBytes(good).left(300));
        }
        // Two argument files whose extensions differ only in case, so both spellings of the
        // database extension are tried.
        const QString upperArg = writeCollection(m_files->filePath(QStringLiteral("Arg.QVD")), 12);
        const QString lowerArg = writeCollection(m_files->filePath(QStringLiteral("arg.qvd")), 12);
        {
            // The block ends the Registry object before the form is built and reads LastFile at
            // start-up.
            Registry registry;
            if (lastFile == QLatin1String("good"))
                registry.writeString(SettingName::LastFile, good);
            else if (lastFile == QLatin1String("broken"))
                registry.writeString(SettingName::LastFile, broken);
        }
        QStringList commandLine;
        if (argument == QLatin1String("upper"))
            commandLine << upperArg;
        else if (argument == QLatin1String("lower"))
            commandLine << lowerArg;
        else if (argument == QLatin1String("other"))
            commandLine << m_files->filePath(QStringLiteral("Arg.QVI"));

        // The trailing underscore keeps this apart from the `dialogs` column fetched above.
        FileDialogScript dialogs_;
        if (dialogAnswer == QLatin1String("good"))
            dialogs_.answer(good);
        else if (dialogAnswer == QLatin1String("broken"))
            dialogs_.answer(broken);
        else
            dialogs_.cancel();
        EpicMessageScript messages;
        // Queued for any message start-up shows. In the broken row it answers the load-failure
        // message.
        messages.answer(129);

        auto form = startedForm(commandLine);
        QCOMPARE(dialogs_.asked().size(), dialogs);
        MainData &data = form->data();
        // With no file loaded, the default collection has no coins but still a tree, as the next
        // check requires.
        QCOMPARE(data.CoinList.size(), std::size_t(loaded ? 12 : 0));
        QVERIFY(!data.Tree.isEmpty());
        QVERIFY(!data.DataModified);
        QVERIFY(form->isEnabled());
        // Timer2 must be running once start-up is done. autoSaveCountsOnlyWhileOn stops it and
        // drives its ticks by hand.
        QVERIFY(form->Timer2->isActive());
        const bool failShown = std::any_of(messages.asked().begin(), messages.asked().end(),
                                           [](const EpicMessageRequest &r) {
                                               return r.Messagetext.startsWith(QStringLiteral("Orrindel was unable to load the file"));
                                           });
        QCOMPARE(failShown, loadFail);
        if (loadFail) {
            QVERIFY(data.LastFileName.isEmpty());
            // The failure text ends with a carriage return and the path in double quotes, the same
            // form failedOpenKeepsTheCollectionAndItsName compares in full.
            QVERIFY(messages.asked().constLast().Messagetext.endsWith(QStringLiteral("\r\"") + broken + QStringLiteral("\".")));
        }
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("Orrindel [")));
    }

    void newAsksToSaveFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs"); // "" cancels the save dialog
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("written");
        QTest::newRow("save") << Save << "Saved.QVD" << true << true;
        // Save is chosen but the save dialog is cancelled. The table expects New to stop there,
        // leaving the coins and writing no file.
        QTest::newRow("save, dialog cancelled: stops") << Save << "" << false << false;
        QTest::newRow("discard") << Discard << "" << true << false;
        QTest::newRow("cancel") << Cancel << "" << false << false;
    }
    void newAsksToSaveFirst()
    {
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, replaced);
        QFETCH(bool, written);

        auto form = startedForm();
        MainData &data = form->data();
        // Puts seven coins in memory and marks them modified, so New has something to ask about.
        makeSyntheticCollection(data, 7, 3);
        data.DataModified = true;

        EpicMessageScript messages;
        messages.answer(answer);
        FileDialogScript dialogs;
        if (saveAs.isEmpty())
            dialogs.cancel();
        else
            dialogs.answer(m_files->filePath(saveAs));
        form->MA_NewExecute();

        QCOMPARE(messages.asked().size(), 1);
        QCOMPARE(messages.asked().front().Messagetext,
                 QStringLiteral("Your changes have not been saved.\rDo you want to save your changes before continuing?"));
        // Checks the buttons the question offers and their order, not only the text.
        QCOMPARE(messages.asked().front().shownButtons(), QStringList({"Save", "Discard", "Cancel"}));
        // `replaced` means New went ahead: the coin list is then empty.
        QCOMPARE(data.CoinList.empty(), replaced);
        QCOMPARE(QFileInfo::exists(m_files->filePath(QStringLiteral("Saved.QVD"))), written);
        if (replaced) {
            QVERIFY(data.LastFileName.isEmpty());
            QVERIFY(!data.DataModified);
            // The coins before are freed in later turns of the event loop, not all at once.
            QVERIFY(form->freeingRetiredRecords());
            QTRY_VERIFY(!form->freeingRetiredRecords());
        }
    }

    void openChoosesByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("database") << "Coins.QVD" << true;
        QTest::newRow("database typed in lower case") << "coins.qvd" << true;
        QTest::newRow("other extension does nothing") << "Coins.txt" << false;
    }
    void openChoosesByExtension()
    {
        QFETCH(QString, name);
        QFETCH(bool, loaded);
        // Every name gets a valid collection, so only the extension decides whether Open loads it.
        const QString path = writeCollection(m_files->filePath(name), 9);
        auto form = startedForm();
        FileDialogScript dialogs;
        dialogs.answer(path);
        form->MA_OpenExecute();
        MainData &data = form->data();
        QCOMPARE(data.CoinList.size(), std::size_t(loaded ? 9 : 0));
        QCOMPARE(data.LastFileName, loaded ? path : QString());
        // A successful Open also remembers the path as LastFile for the next start. A refused file
        // leaves the setting empty.
        QCOMPARE(Registry().readString(SettingName::LastFile), loaded ? path : QString());
        // The filter lists description and pattern pairs separated by vertical bars.
        QCOMPARE(dialogs.asked().front().filter, QStringLiteral("Orrindel Database|*.QVD|Orrindel Import|*.QVI"));
    }

    // A failed Open keeps the collection and its file name, so no later save can write the
    // old collection over the chosen file.
    // Every path that frees or replaces the tree, run with a series selected at each depth,
    // on a shown window that repaints meanwhile: no view may read a freed node (the sanitizer
    // build stops on it), and the selection ends on a series of the collection in memory.
    void replacingTheTreeWithASeriesSelected_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("replaced");
        const struct {
            const char *path;
            bool replaced;
        } paths[] = {{"new", true}, {"open", true}, {"failed open", false}, {"save as", false}};
        for (const auto &path : paths) {
            for (int depth = 0; depth <= 3; ++depth)
                QTest::addRow("%s, series %d deep", path.path, depth) << QString::fromLatin1(path.path) << depth
                                                                       << path.replaced;
        }
    }

    void replacingTheTreeWithASeriesSelected()
    {
        QFETCH(QString, path);
        QFETCH(int, depth);
        QFETCH(bool, replaced);
        const QString deep = writeDeepCollection(m_files->filePath(QStringLiteral("Deep.QVD")));
        const QString other = writeDeepCollection(m_files->filePath(QStringLiteral("Other.QVD")));
        const QString damaged = m_files->filePath(QStringLiteral("Damaged.QVD"));
        {
            QFile file(damaged);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Keeping only 200 bytes of a valid collection makes a file whose Open fails.
            file.write(fileBytes(deep).left(200));
        }

        // The shipped structures make a new collection of many series, each announced in the
        // status bar while the tree is built.
        const QString countries = m_dir.filePath(QStringLiteral("Program/Countries"));
        QVERIFY(QDir().mkpath(countries));
        // Removes the copied structures however the test ends, so later tests start with an empty
        // Countries folder.
        const auto removeCountries = qScopeGuard([countries] { QDir(countries).removeRecursively(); });
        // ORRINDEL_PROGRAM_DIR is a compile-time string joined to "/Countries". Every *.QVC file
        // in that folder is copied.
        const QDir shipped(QStringLiteral(ORRINDEL_PROGRAM_DIR "/Countries"));
        for (const QString &name : shipped.entryList({QStringLiteral("*.QVC")}, QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), countries + QLatin1Char('/') + name));

        auto form = startedForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The default collection built at start-up already has series under its root, taken from
        // the copied structures.
        QVERIFY(form->data().Tree.firstNode()->childCount() > 0);
        FileDialogScript dialogs;
        EpicMessageScript messages;
        dialogs.answer(deep);
        form->MA_OpenExecute();
        MainData &data = form->data();
        QCOMPARE(data.CoinList.size(), std::size_t(3));

        SeriesNode *selected = seriesAtDepth(data, depth);
        QVERIFY(selected);
        form->selectTreeNode(selected);
        QCOMPARE(form->selectedSeries(), selected);
        // Lets the views handle the new selection before the hooks below are installed.
        QCoreApplication::processEvents();

        // Whether a status text's repaint reaches the tree depends on the window system: here
        // every paint of the status bar renders the tree and the coin grid too, whatever state
        // they are in.
        int statusPaints = 0;
        // Hooks every child widget of the status bar. On each of their paints, the tree's viewport
        // and every table view's viewport are grabbed, forcing them to render from whatever nodes
        // they hold at that moment. Returning false lets the paint itself go on.
        for (QWidget *status : form->HelpBar->findChildren<QWidget *>()) {
            installEventHook(
                status,
                [&form, &statusPaints](QObject *, QEvent *event) {
                    if (event->type() == QEvent::Paint) {
                        ++statusPaints;
                        form->TreeView1->viewport()->grab();
                        for (auto *grid : form->findChildren<QTableView *>())
                            grid->viewport()->grab();
                    }
                    return false;
                },
                status);
        }

        if (path == QLatin1String("new")) {
            form->MA_NewExecute();
        } else if (path == QLatin1String("open")) {
            dialogs.answer(other);
            form->MA_OpenExecute();
        } else if (path == QLatin1String("failed open")) {
            // Answers the load-failure message that the damaged file brings up.
            messages.answer(129);
            dialogs.answer(damaged);
            form->MA_OpenExecute();
        } else {
            // With no file name, the save has to ask for one. The dialog answers with Renamed.QVD,
            // so this path is a Save As.
            data.LastFileName.clear();
            dialogs.answer(m_files->filePath(QStringLiteral("Renamed.QVD")));
            form->MA_SaveCoinsExecute();
            QVERIFY(QFile::exists(m_files->filePath(QStringLiteral("Renamed.QVD"))));
        }
        form->repaint();
        // Gives pending repaints and deferred work a turn before the selection is checked.
        QCoreApplication::processEvents();

        SeriesNode *now = form->selectedSeries();
        QVERIFY(now);
        bool inTree = false;
        // Walks the live tree to prove the selected pointer belongs to it, instead of trusting an
        // address that could point into freed nodes.
        data.Tree.forEachPreOrder([&](SeriesNode *node) { inTree = inTree || node == now; });
        QVERIFY(inTree);
        // After a replacement the selection falls back to the root. Otherwise the series chosen
        // before must still be selected.
        if (replaced)
            QCOMPARE(now, data.Tree.firstNode());
        else
            QCOMPARE(now, selected);
        if (path == QLatin1String("new")) {
            QVERIFY(data.Tree.firstNode()->childCount() > 0);
            // Building the new collection must have painted the status bar at least once, so the
            // hook really rendered the views mid-build.
            QVERIFY(statusPaints > 0);
        }
        // The current coin list may only point at coins that CoinList owns, so no view row refers
        // to a coin of the old collection.
        QVERIFY(data.CurrCoinList.size() <= qsizetype(data.CoinList.size()));
        for (const tCoinInfo *coin : std::as_const(data.CurrCoinList))
            QVERIFY(std::any_of(data.CoinList.begin(), data.CoinList.end(),
                                [coin](const std::unique_ptr<tCoinInfo> &owned) { return owned.get() == coin; }));
    }

    // A side file that cannot be written is told apart from the collection's own save.
    void blockedSideFileIsToldApart()
    {
        const QString good = writeCollection(m_files->filePath(QStringLiteral("Good.QVD")), 5);
        auto form = startedForm();
        FileDialogScript dialogs;
        dialogs.answer(good);
        form->MA_OpenExecute();
        QFile::remove(sideFileName());
        // A folder at the side file's path makes writing that file fail, while the collection file
        // itself stays writable.
        QVERIFY(QDir().mkpath(sideFileName())); // a folder where the file should go
        const auto unblock = qScopeGuard([] { QDir().rmdir(sideFileName()); });
        form->data().DataModified = true;
        EpicMessageScript messages;
        messages.answer(129);
        dialogs.answer(good);
        // The collection is saved despite the failure, which is why DataModified is cleared and
        // only one message appears.
        form->MA_SaveCoinsExecute();
        QVERIFY(!form->data().DataModified);
        QCOMPARE(messages.asked().size(), 1);
        const QString text = messages.asked().front().Messagetext;
        QVERIFY2(text.startsWith(QStringLiteral("The collection was saved; only the list of series pictures that "
                                                "other programs read (\"Orrindel.SSD\") was not written:\r")),
                 qPrintable(text));
        // The text must continue past its first carriage return, carrying the reason the side file
        // was not written.
        QVERIFY(text.size() > text.indexOf(QLatin1Char('\r')) + 1); // and why
    }

    // A save runs in turns; Escape stops it between two, and a stopped save leaves the file and
    // its backup as they were. Turns of no length make a small collection take many.
    void saveRunsInTurns_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("stopped") << true;
        QTest::newRow("run to its end") << false;
    }
    void saveRunsInTurns()
    {
        QFETCH(bool, escape);
        // Zero-length turns force 3000 coins into many turns. The guard restores the normal length
        // with -1 even if a check fails.
        WorkInTurns::setTurnMillisecondsForTests(0);
        const auto normalTurns = qScopeGuard([] { WorkInTurns::setTurnMillisecondsForTests(-1); });
        const QString path = writeCollection(m_files->filePath(QStringLiteral("Turns.QVD")), 3000);
        // Removed first, so its existence afterwards shows that the save finished. A stopped save
        // must not create it.
        const QString backup = DataFolder() + QStringLiteral("/Backups/Turns_01.QVD");
        QFile::remove(backup);
        auto form = startedForm();
        form->show();
        FileDialogScript dialogs;
        dialogs.answer(path);
        form->MA_OpenExecute();
        MainData &data = form->data();
        // Changing every coin's notes makes the saved bytes differ from the file's current bytes.
        for (const auto &coin : data.CoinList)
            coin->Notes = QStringLiteral("seen again");
        data.DataModified = true;
        const QByteArray before = fileBytes(path);
        // Listing hidden files too means any temporary file left beside the collection shows up in
        // the comparison below.
        const QStringList files = QDir(m_files->path()).entryList(QDir::Files | QDir::Hidden);

        EpicMessageScript messages;
        dialogs.answer(path);
        if (escape)
            QCoreApplication::postEvent(form->TreeView1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        form->MA_SaveCoins->trigger();
        // trigger returns only after the save has finished or stopped, so no turn work is left
        // running.
        QVERIFY(!WorkInTurns::running());
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files | QDir::Hidden), files);
        if (escape) {
            QCOMPARE(fileBytes(path), before);
            QVERIFY(!QFileInfo::exists(backup));
            QVERIFY(data.DataModified);
            QCOMPARE(messages.asked().size(), 1);
            QVERIFY(messages.asked().front().Messagetext.startsWith(QStringLiteral("The save was stopped.")));
        } else {
            // The bytes the collection in memory produces now are what both the file and its
            // backup must hold.
            const QByteArray saved = collectionBytes(data);
            QVERIFY(saved != before);
            QCOMPARE(fileBytes(path), saved);
            QCOMPARE(fileBytes(backup), saved);
            QVERIFY(!data.DataModified);
            QCOMPARE(messages.asked().size(), 0);
        }
    }

    // Opening reads the file and makes its records in turns; stopped, the collection in memory
    // and its name stay, and no failure is reported.
    void openRunsInTurns_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("stopped") << true;
        QTest::newRow("run to its end") << false;
    }
    void openRunsInTurns()
    {
        QFETCH(bool, escape);
        WorkInTurns::setTurnMillisecondsForTests(0);
        const auto normalTurns = qScopeGuard([] { WorkInTurns::setTurnMillisecondsForTests(-1); });
        const QString small = writeCollection(m_files->filePath(QStringLiteral("Small.QVD")), 5);
        const QString large = writeCollection(m_files->filePath(QStringLiteral("Large.QVD")), 3000);
        auto form = startedForm();
        form->show();
        FileDialogScript dialogs;
        dialogs.answer(small);
        form->MA_OpenExecute();
        MainData &data = form->data();
        QCOMPARE(data.CoinList.size(), std::size_t(5));
        // Kept so that after a stopped Open the test can check that the very same tree is still in
        // place.
        const SeriesNode *firstBefore = data.Tree.firstNode();

        EpicMessageScript messages;
        dialogs.answer(large);
        if (escape)
            QCoreApplication::postEvent(form->TreeView1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        form->MA_OpenExecute();
        QVERIFY(!WorkInTurns::running());
        // Neither a stopped Open nor a completed one shows a message.
        QCOMPARE(messages.asked().size(), 0);
        if (escape) {
            QCOMPARE(data.CoinList.size(), std::size_t(5));
            QCOMPARE(data.Tree.firstNode(), firstBefore);
            QCOMPARE(data.LastFileName, small);
            QCOMPARE(form->selectedSeries() != nullptr, true);
        } else {
            QCOMPARE(data.CoinList.size(), std::size_t(3000));
            QCOMPARE(data.LastFileName, large);
            QCOMPARE(collectionBytes(data), fileBytes(large));
            // The coins of the collection before are freed between later event turns, and the
            // heap is then moved onto huge pages with every record as it was.
            QCOMPARE(form->movingHeap(), RecordPool::pooling());
            QTRY_VERIFY(!form->freeingRetiredRecords());
            QTRY_VERIFY(!form->movingHeap());
            // Once the move has finished, the records must still produce the file's exact bytes.
            QCOMPARE(collectionBytes(data), fileBytes(large));
        }
    }

    // Once the file is read, the collection is put in place in turns of its own: Escape then
    // stops nothing, and the window ends up as after any opening.
    void escapeOnceReadStopsNothing()
    {
        WorkInTurns::setTurnMillisecondsForTests(0);
        const auto normalTurns = qScopeGuard([] { WorkInTurns::setTurnMillisecondsForTests(-1); });
        auto form = startedForm();
        form->show();
        const QString file = writeCollectionStoredAt(m_files->filePath(QStringLiteral("Vault.QVD")), QStringLiteral("Vault"));

        class EscapeWhenReplaced : public CollectionListener
        {
        public:
            explicit EscapeWhenReplaced(QWidget *target)
                : m_target(target)
            {
            }
            void collectionAboutToBeReplaced() override {}
            void collectionReplaced() override
            {
                // Posted when the collection has been replaced, so the Escape arrives only after
                // the file has been fully read.
                QCoreApplication::postEvent(m_target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }

        private:
            QWidget *m_target;
        } escape(form->TreeView1);
        MainData &data = form->data();
        data.addCollectionListener(&escape);
        // Declared after `escape`, so this guard is destroyed first and removes the listener
        // before the object it points to goes away.
        const auto stopListening = qScopeGuard([&] { data.removeCollectionListener(&escape); });

        FileDialogScript dialogs;
        dialogs.answer(file);
        form->MA_OpenExecute();
        QVERIFY(!WorkInTurns::running());
        QCOMPARE(data.CoinList.size(), std::size_t(6));
        QCOMPARE(data.LastFileName, file);
        QVERIFY(!data.DataModified);
        QCOMPARE(form->selectedSeries(), data.Tree.firstNode());
        // The boxes, the selection and the title are all set up as after an Open with no Escape.
        QVERIFY(itemTexts(form->coinEditor()->StoredBox).contains(QStringLiteral("Vault")));
        QVERIFY(itemTexts(form->coinEditor()->GradedByBox).contains(QStringLiteral("Vault grading")));
        QVERIFY(form->windowTitle().contains(QStringLiteral("Vault")));
    }

    void failedOpenKeepsTheCollectionAndItsName()
    {
        const QString good = writeCollection(m_files->filePath(QStringLiteral("Good.QVD")), 5);
        const QString damaged = m_files->filePath(QStringLiteral("Damaged.QVD"));
        {
            QFile file(damaged);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Dropping the last three bytes of a valid collection makes the Open fail.
            file.write(fileBytes(good).left(fileBytes(good).size() - 3));
        }
        const QByteArray damagedBytes = fileBytes(damaged);

        auto form = startedForm();
        FileDialogScript dialogs;
        dialogs.answer(good);
        form->MA_OpenExecute();
        MainData &data = form->data();
        QCOMPARE(data.LastFileName, good);

        EpicMessageScript messages;
        messages.answer(129);
        dialogs.answer(damaged);
        form->MA_OpenExecute();
        // The failed Open keeps the good file's name, so a later save is offered that file and
        // never the damaged one.
        QCOMPARE(data.LastFileName, good);
        QCOMPARE(data.CoinList.size(), std::size_t(5));
        QCOMPARE(messages.asked().size(), 1);
        QCOMPARE(messages.asked().front().Messagetext,
                 QStringLiteral("Orrindel was unable to load the file\r\"%1\".").arg(damaged));

        form->MA_SaveCoinsExecute(); // the dialog offers the good file; cancelled here
        // The damaged file's bytes are unchanged, so nothing of the old collection was written
        // over it.
        QCOMPARE(fileBytes(damaged), damagedBytes);
    }

    // The storage and grading-service boxes hold their defaults plus the texts of the coins in
    // memory: each load or new collection starts them again.
    void editorBoxesFollowTheCollection_data()
    {
        QTest::addColumn<QStringList>("steps"); // "open <place>" or "new", in order
        QTest::addColumn<QStringList>("extraPlaces");
        QTest::addColumn<QStringList>("extraServices");
        QTest::newRow("open adds the file's texts, trimmed and once")
            << QStringList{"open Shoebox"} << QStringList{"Shoebox"} << QStringList{"Shoebox grading"};
        QTest::newRow("new collection: defaults only")
            << QStringList{"open Shoebox", "new"} << QStringList{} << QStringList{};
        QTest::newRow("open drops the texts of the file before")
            << QStringList{"open Shoebox", "open Vault"} << QStringList{"Vault"} << QStringList{"Vault grading"};
    }
    void editorBoxesFollowTheCollection()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, extraPlaces);
        QFETCH(QStringList, extraServices);
        auto form = startedForm();
        const QStringList defaultPlaces = itemTexts(form->coinEditor()->StoredBox);
        const QStringList defaultServices = itemTexts(form->coinEditor()->GradedByBox);
        // The default counts: nine storage places and six grading services.
        QCOMPARE(defaultPlaces.size(), 9);
        QCOMPARE(defaultServices.size(), 6);

        FileDialogScript dialogs;
        for (const QString &step : steps) {
            if (step == QLatin1String("new")) {
                form->MA_NewExecute();
                continue;
            }
            // The text after the first space names both the file and the place written into it.
            const QString place = step.section(QLatin1Char(' '), 1);
            // Each step writes a fresh file and queues it as the dialog's next answer before Open
            // runs.
            dialogs.answer(writeCollectionStoredAt(m_files->filePath(place + QStringLiteral(".QVD")), place));
            form->MA_OpenExecute();
            QCOMPARE(form->data().CoinList.size(), std::size_t(6));
        }
        // The texts from the file follow the defaults. The file's lower-case "album" and "ngc" add
        // no entries.
        QCOMPARE(itemTexts(form->coinEditor()->StoredBox), defaultPlaces + extraPlaces);
        QCOMPARE(itemTexts(form->coinEditor()->GradedByBox), defaultServices + extraServices);
    }

    void autoSaveCountsOnlyWhileOn()
    {
        const QString path = writeCollection(m_files->filePath(QStringLiteral("Auto.QVD")), 4);
        auto form = startedForm();
        FileDialogScript dialogs;
        dialogs.answer(path);
        form->MA_OpenExecute();
        MainData &data = form->data();
        data.DataModified = true;
        const QByteArray before = fileBytes(path);
        // With the timer stopped, only the hand-driven calls below count as ticks.
        form->Timer2->stop(); // ticks are driven by hand

        form->settings().AutoSave = true;
        for (int i = 0; i < 700; ++i)
            form->Timer2Timer();
        form->settings().AutoSave = false;
        for (int i = 0; i < 5000; ++i)
            form->Timer2Timer();
        QCOMPARE(form->AutoSaveTicks, 700);
        QVERIFY(data.DataModified);

        form->settings().AutoSave = true;
        // Adds 499 ticks: 700 + 499 = 1199, and the collection is still unsaved.
        for (int i = 0; i < 499; ++i)
            form->Timer2Timer();
        QVERIFY(data.DataModified);
        // Tick 1200 saves the collection and sets the counter back to 0.
        form->Timer2Timer();
        QCOMPARE(form->AutoSaveTicks, 0);
        QVERIFY(!data.DataModified);
        QVERIFY(form->Timer2->isActive());
        QVERIFY(dialogs.asked().size() == 1); // only the Open: no dialog for the auto-save
        // Only the modified flag was set and no coin changed, so the auto-save writes the same
        // bytes.
        QCOMPARE(fileBytes(path), before);     // same collection, same bytes
        // The auto-save also leaves a backup named after the file with _01.
        QVERIFY(QFileInfo::exists(DataFolder() + QStringLiteral("/Backups/Auto_01.QVD")));
        QVERIFY(!form->windowTitle().contains(QStringLiteral("Auto save")));
    }

    void closeQueryAsksInOrder_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closes");
        // Cancelling the first question ends the close with nothing more asked.
        QTest::newRow("cancel the first question") << QList<int>{Cancel} << 1 << false;
        QTest::newRow("discard, then cancel the prices") << QList<int>{Discard, Cancel} << 2 << false;
        QTest::newRow("discard both") << QList<int>{Discard, Discard} << 2 << true;
    }
    void closeQueryAsksInOrder()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(bool, closes);
        auto form = startedForm();
        form->show();
        MainData &data = form->data();
        data.DataModified = true;
        // Both flags are set, so closing asks first about the collection and then about the
        // prices.
        data.PricesModified = true;

        EpicMessageScript messages;
        for (int answer : answers)
            messages.answer(answer);
        // The files are listed before closing to show that Discard and Cancel write nothing.
        const QStringList before = QDir(m_files->path()).entryList(QDir::Files);
        QCOMPARE(form->close(), closes);
        QCOMPARE(messages.asked().size(), questions);
        QVERIFY(messages.asked().front().Messagetext.endsWith(QStringLiteral("before exiting?")));
        if (questions > 1)
            QVERIFY(messages.asked()[1].Messagetext.startsWith(QStringLiteral("Your price list changes have not been saved.")));
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), before);
        if (closes)
            QVERIFY(Registry().hasValue(SettingName::ShowHave));
    }

    // The language in use when the window closes is the one the next start applies.
    void languageStoredAtClose_data()
    {
        QTest::addColumn<int>("stored"); // 0: no value
        QTest::addColumn<int>("chosen"); // 0: no language command
        QTest::addColumn<int>("written");
        // Each row gives the stored language (0 for none), the language chosen in the menu (0 for
        // none), and the value expected after close.
        QTest::newRow("no value: English") << 0 << 0 << int(LanguageEnglish);
        QTest::newRow("stored language kept") << int(LanguageGerman) << 0 << int(LanguageGerman);
        QTest::newRow("language chosen in the menu") << int(LanguageGerman) << int(LanguageFrench)
                                                     << int(LanguageFrench);
    }
    void languageStoredAtClose()
    {
        QFETCH(int, stored);
        QFETCH(int, chosen);
        QFETCH(int, written);
        if (stored != 0)
            Registry().writeInteger(SettingName::Language, stored);
        auto form = startedForm();
        // Only French is chosen in the menu in these rows.
        if (chosen == LanguageFrench)
            form->MA_LfrenchExecute();
        QVERIFY(form->close());
        // The default of 0 cannot match any expected row, so a missing value fails the comparison.
        QCOMPARE(Registry().readInteger(SettingName::Language, 0), written);
    }

    void placementSurvivesOnlyAnOrderlyClose()
    {
        {
            Registry registry;
            registry.writeInteger(SettingName::WindowWidth, 900);
            registry.writeInteger(SettingName::WindowHeight, 700);
        }
        auto form = startedForm();
        // Start-up has replaced the stored width with 0, as reading with a default of 1 shows.
        // Only the write at an orderly close restores a real size.
        QCOMPARE(Registry().readInteger(SettingName::WindowWidth, 1), 0);
        form->close();
        // The size written at close comes from the window itself, so it is greater than 100
        // pixels.
        QVERIFY(Registry().readInteger(SettingName::WindowWidth, 0) > 100);
    }

private:
    // Lives for the whole run. It holds the program folders, the Program subfolder and every
    // numbered settings file.
    QTemporaryDir m_dir;
    // Renewed for each test by init, so collection files never carry over between tests.
    std::unique_ptr<QTemporaryDir> m_files;
    QString m_settings;
    // Counts the tests run so far, so each test's settings file gets its own number.
    int m_run = 0;
};

QTEST_MAIN(TestLifecycle)
#include "test_lifecycle.moc"
