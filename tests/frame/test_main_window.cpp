// The main window frame: screen factor, pages per selection, caption and save pictures, menus
// and option marks, the edit pop-up menus, shortened paths and the mouse wheel.
#include "frame/epic_message_seam.h"
#include "frame/frame_pictures.h"
#include "frame/live_spell.h"
#include "frame/main_form.h"
#include "frame/menu_label.h"
#include "frame/path_label.h"
#include "frame/screen_factor.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/spell_checker.h"
#include "test_collection.h"

#include <QApplication>
#include <QDialog>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// Returns false if the file cannot be opened or is written short, so a QVERIFY on it stops the
// test before the form reads the file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Picture indices are kept in the action's dynamic ImageIndex property. toInt gives 0 for an
// action that never had one set.
int pictureOf(const QAction *action)
{
    return action->property("ImageIndex").toInt();
}

// The pointers point into the tree owned by the form's MainData and stay valid only as long as
// that form lives.
struct SampleTree {
    SeriesNode *root = nullptr;
    SeriesNode *coins = nullptr;
    SeriesNode *notes = nullptr;
};

// The two series differ in name, number and the CoinShape of 5 set on notes. The bank-note rows
// below ("&Bills", Front and Back) rest on notes. The number 1001 is also the name the varieties
// file takes in pagesFollowTheSelection.
SampleTree buildTree(MainData &data)
{
    SampleTree tree;
    tree.root = addRootSeries(data);
    tree.coins = addSeries(data, tree.root, QStringLiteral("Lincoln cents"), 1001);
    tree.notes = addSeries(data, tree.root, QStringLiteral("Federal Reserve notes"), 5000100);
    tree.notes->info.CoinShape = 5;
    return tree;
}

// indexOf returns -1 for a page that is not in PageControl1, and QTabWidget::tabText gives an
// empty string for that index.
QString tabText(const TMainForm &form, QWidget *page)
{
    return form.PageControl1->tabText(form.PageControl1->indexOf(page));
}

// Builds a wheel event at the centre of target with only an angle delta, given in eighths of a
// degree, so 120 is one notch and a positive value turns forward. sendEvent delivers it at once,
// so its effect can be checked on the next line.
void sendWheel(QWidget *target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        SpellChecker::setDictionaryFolders({}); // no test depends on what this machine has installed
    }

    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        Folders::setProgramFolder(m_program->path());
        Folders::setSettingsFile(m_program->filePath(QStringLiteral("Coins.ini")));
    }

    void screenFactorFollowsTheScreen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("noResize");
        QTest::addColumn<double>("factor");
        // The factor is the smaller of height/600 and width/800, never below 1. For 1280 by 720
        // that is min(1.2, 1.6) = 1.2. For 1280 by 1024 it is min(1.7067, 1.6) = 1.6. For 1024 by
        // 600 the height gives 1. No-resize and a zero-sized screen also give 1.
        QTest::newRow("1024 by 768: equal ratios take the height") << 1024 << 768 << false << 768.0 / 600;
        QTest::newRow("1280 by 720: wide screen takes the height") << 1280 << 720 << false << 720.0 / 600;
        QTest::newRow("1024 by 600 stays at one") << 1024 << 600 << false << 1.0;
        QTest::newRow("1280 by 1024: tall screen takes the width") << 1280 << 1024 << false << 1280.0 / 800;
        QTest::newRow("800 by 600 is the design") << 800 << 600 << false << 1.0;
        QTest::newRow("no-resize on a large screen") << 1920 << 1080 << true << 1.0;
        QTest::newRow("screen without a size") << 0 << 0 << false << 1.0;
    }

    void screenFactorFollowsTheScreen()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, noResize);
        QFETCH(double, factor);
        const ScreenFactor computed = screenFactor(width, height, noResize);
        QCOMPARE(computed.value(), factor);
        // Scale2 is the divisor in Scale1/Scale2, so it must be positive for value() and scaledBy
        // to mean anything.
        QVERIFY(computed.Scale2 > 0);
    }

    // The window scales by the factor of its screen and keeps that size as its minimum.
    void windowScalesAndKeepsItsMinimum()
    {
        TMainForm form;
        // The expected factor is worked out from the form's own screen, so the test holds on any
        // monitor it runs on.
        const QSize screen = form.screen()->size();
        const ScreenFactor expected = screenFactor(screen.width(), screen.height(), false);
        QCOMPARE(double(form.Scale1) / form.Scale2, expected.value());
        // The window's design width of 621 is scaled by the same Scale1/Scale2 pair.
        QCOMPARE(form.OrgFormWidth, scaledBy(621, form.Scale1, form.Scale2));
        QCOMPARE(form.minimumSize(), QSize(form.OrgFormWidth, form.OrgFormHeight));
    }

    void priceColumnWidth_data()
    {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("Scale1");
        QTest::addColumn<int>("Scale2");
        QTest::addColumn<int>("expected");
        // Two columns each take half the width less one, so 250 gives 124. At a factor of 768/600,
        // 300 gives 149. A width of 60 still gives one column of 59, and a grid with no width yet
        // gets 1 rather than zero or less.
        QTest::newRow("two columns share the width") << 250 << 1 << 1 << 124;
        QTest::newRow("factor widens the least column") << 300 << 768 << 600 << 149;
        QTest::newRow("narrower than one column still one column") << 60 << 1 << 1 << 59;
        QTest::newRow("grid not laid out yet") << 0 << 1 << 1 << 1;
    }

    void priceColumnWidth()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, Scale1);
        QFETCH(int, Scale2);
        QFETCH(int, expected);
        QCOMPARE(::priceColumnWidth(clientWidth, Scale1, Scale2), expected);
    }

    void shortenPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("room"); // characters that fit
        QTest::addColumn<QString>("expected");
        const QString path = QStringLiteral("/home/ann/Coins/USA/front.jpg");
        // Results start with a space. Leading folders give way to an ellipsis one at a time while
        // the root and the file name stay, and the first form that fits is taken. With a room of
        // 23, " /…/ann/Coins/USA/front.jpg" is 27 characters, while " /…/Coins/USA/front.jpg" is
        // exactly 23. When even " /…/front.jpg" does not fit, the root is dropped and "
        // …/front.jpg" is returned, although it is still longer than 5.
        QTest::newRow("fits whole") << path << 40 << QStringLiteral(" /home/ann/Coins/USA/front.jpg");
        QTest::newRow("first folders give way") << path << 23 << QStringLiteral(" /\u2026/Coins/USA/front.jpg");
        QTest::newRow("only the file name after the root") << path << 13 << QStringLiteral(" /\u2026/front.jpg");
        QTest::newRow("last resort has no trailing ellipsis") << path << 5 << QStringLiteral(" \u2026/front.jpg");
        QTest::newRow("drive path keeps its drive") << QStringLiteral("C:\\Coins\\USA\\front.jpg") << 19
                                                   << QStringLiteral(" C:\\\u2026\\USA\\front.jpg");
        QTest::newRow("file name alone stays") << QStringLiteral("front.jpg") << 3 << QStringLiteral(" front.jpg");
    }

    void shortenPath()
    {
        QFETCH(QString, path);
        QFETCH(int, room);
        QFETCH(QString, expected);
        // Here the fit test counts characters. ShortenPathForLabel below measures with the label's
        // font instead.
        const QString shown = shortenPathToFit(path, [room](const QString &text) { return text.size() <= room; });
        QCOMPARE(shown, expected);
    }

    void shortenedPathFitsItsLabel()
    {
        TMainForm form;
        QLabel label;
        label.resize(150, 20);
        // In a 150-pixel label this long path must lose its leading folders, but it keeps the file
        // name.
        const QString shown = form.ShortenPathForLabel(
            QStringLiteral("/home/ann/Documents/Orrindel/Pictures/United States/Lincoln cents/1909-S VDB front.jpg"),
            &label, false);
        QVERIFY(shown.startsWith(QStringLiteral(" /\u2026/")));
        QVERIFY(shown.endsWith(QStringLiteral("/1909-S VDB front.jpg")));
        QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.width());
    }

    void pagesFollowTheSelection_data()
    {
        QTest::addColumn<QString>("selection"); // root, coins, notes or none
        QTest::addColumn<bool>("editVarieties");
        QTest::addColumn<bool>("varietiesFile");
        QTest::addColumn<bool>("series");     // coins and pricing pages shown
        QTest::addColumn<bool>("varieties");
        QTest::addColumn<QString>("coinsTab");
        // The coins and pricing pages show for either series but not for the root or for no
        // selection. The varieties page shows for the coin series only when a varieties file
        // exists or varieties are being edited. The coins page is titled "&Bills" for the
        // bank-note series.
        QTest::newRow("nothing selected") << "none" << false << false << false << false << "&Coins";
        QTest::newRow("root") << "root" << true << false << false << false << "&Coins";
        QTest::newRow("coin series") << "coins" << false << false << true << false << "&Coins";
        QTest::newRow("coin series with a varieties file") << "coins" << false << true << true << true << "&Coins";
        QTest::newRow("coin series while editing varieties") << "coins" << true << false << true << true << "&Coins";
        QTest::newRow("bank-note series") << "notes" << false << false << true << false << "&Bills";
    }

    void pagesFollowTheSelection()
    {
        QFETCH(QString, selection);
        QFETCH(bool, editVarieties);
        QFETCH(bool, varietiesFile);
        QFETCH(bool, series);
        QFETCH(bool, varieties);
        QFETCH(QString, coinsTab);
        if (varietiesFile) {
            QVERIFY(QDir(Folders::programFolder()).mkpath(QStringLiteral("Varieties")));
            // The file is named after the coin series' number 1001, which makes it that series'
            // varieties file.
            QVERIFY(writeFile(Folders::programFolder() + QStringLiteral("Varieties/1001.QVV"), "x"));
        }
        TMainForm form;
        const SampleTree tree = buildTree(form.data());
        form.settings().EditVarieties = editVarieties;
        SeriesNode *node = selection == QLatin1String("root") ? tree.root
                           : selection == QLatin1String("coins") ? tree.coins
                           : selection == QLatin1String("notes") ? tree.notes
                                                                  : nullptr;
        // A null node stands for no selection at all.
        form.selectSeries(node);
        QCOMPARE(form.isPageVisible(form.CoinsSheet), series);
        QCOMPARE(form.isPageVisible(form.PricingSheet), series);
        QCOMPARE(form.isPageVisible(form.VarietiesSheet), varieties);
        QCOMPARE(tabText(form, form.CoinsSheet), coinsTab);
        // The Series and Reports pages show in every row. The ebooks page, TabSheet13, shows in
        // none because the collection holds no ebook.
        QVERIFY(form.isPageVisible(form.TabSheet1));
        QVERIFY(form.isPageVisible(form.ReportsSheet));
        QVERIFY(!form.isPageVisible(form.TabSheet13));
    }

    // Coins show their pictures right of the tree, captioned Obverse and Reverse; bank notes
    // side by side below it, captioned Front and Back. The size view's button is there, greyed.
    void seriesPageFollowsTheKind_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("below");
        QTest::newRow("nothing selected") << "none" << "Obverse" << "Reverse" << false;
        QTest::newRow("root") << "root" << "Obverse" << "Reverse" << false;
        QTest::newRow("coin series") << "coins" << "Obverse" << "Reverse" << false;
        QTest::newRow("bank-note series") << "notes" << "Front" << "Back" << true;
    }

    void seriesPageFollowsTheKind()
    {
        QFETCH(QString, selection);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, below);
        TMainForm form;
        // The form is shown and sized so that its layout has run before any geometry is read.
        form.resize(900, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const SampleTree tree = buildTree(form.data());
        SeriesNode *node = selection == QLatin1String("root")    ? tree.root
                           : selection == QLatin1String("coins") ? tree.coins
                           : selection == QLatin1String("notes") ? tree.notes
                                                                  : nullptr;
        // The tree's change handler is called directly, and processEvents lets the pending layout
        // finish before the panels are measured.
        form.TreeView1Change(node);
        QCoreApplication::processEvents();

        QCOMPARE(form.ObverseLabel->text(), first);
        QCOMPARE(form.ReverseLabel->text(), second);
        QVERIFY(form.ViewSizeBtn->isVisible());
        QVERIFY(!form.ViewSizeBtn->isEnabled());
        const QRect treeRect = form.TreePanel->geometry();
        const QRect side = form.PageControl2->geometry();
        const QRect one = form.SeriesImagePanel1->geometry();
        const QRect two = form.SeriesImagePanel2->geometry();
        if (below) {
            // For bank notes the side pages sit below the tree with the same width. The two panels
            // sit on one row 8 pixels apart, since right() is left + width - 1, and each is a
            // 2.25:1 rectangle.
            QVERIFY(side.top() > treeRect.bottom());
            QCOMPARE(side.width(), treeRect.width());
            QCOMPARE(one.top(), two.top());
            QCOMPARE(two.left(), one.right() + 1 + 8);
            QCOMPARE(one.height(), int(one.width() / 2.25));
        } else {
            // For coins and the other selections the side pages sit right of the tree, with the
            // panels stacked and square.
            QVERIFY(side.left() > treeRect.right());
            QVERIFY(two.top() > one.bottom());
            QCOMPARE(one.width(), one.height());
        }
        QVERIFY(form.TabSheet5->rect().contains(two));
        QVERIFY(form.TabSheet1->rect().contains(form.ViewSizeBtn->geometry()));
        // Panel 1's rectangle is in TabSheet5 coordinates, so it is moved into TabSheet1's before
        // testing overlap with the button.
        QVERIFY(!form.ViewSizeBtn->geometry().intersects(form.SeriesImagePanel1->geometry().translated(
            form.TabSheet5->mapTo(form.TabSheet1, QPoint(0, 0)))));

        // In another language the button takes the width of its new caption.
        QFile::remove(Folders::programFolder() + QStringLiteral("German.INI"));
        // QFile::copy fails when the target exists, which is why any earlier German.INI is removed
        // first. QT_TESTCASE_SOURCEDIR points at this test's source folder, from which the shipped
        // language file is reached.
        QVERIFY(QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/program/German.INI"),
                            Folders::programFolder() + QStringLiteral("German.INI")));
        form.SetLanguage(LanguageGerman);
        QCOMPARE(form.ViewSizeBtn->text(), QStringLiteral("Münzgröße anzeigen"));
        // The button must be at least as wide as its longer German caption needs.
        QVERIFY(form.ViewSizeBtn->width() >= form.ViewSizeBtn->sizeHint().width());
    }

    // A step's progress text ("Adding ...") goes once the step is over.
    void stepStatusTextIsClearedAtItsEnd()
    {
        TMainForm form;
        // While the script exists it answers any message CreateDefaultDatabase asks, so no dialog
        // waits for a click.
        EpicMessageScript script;
        form.setStatusText(QStringLiteral("Adding United States Paper Money"));
        form.CreateDefaultDatabase();
        // Every label in the help bar must be empty afterwards; QVERIFY2 prints whatever text was
        // left behind.
        const QList<QLabel *> texts = form.HelpBar->findChildren<QLabel *>();
        QVERIFY(!texts.isEmpty());
        for (const QLabel *text : texts)
            QVERIFY2(text->text().isEmpty(), qPrintable(text->text()));
    }

    // Going back to the root hides the pages again, and the coin page's title follows the kind.
    void selectionChangesBackAndForth()
    {
        TMainForm form;
        const SampleTree tree = buildTree(form.data());
        form.selectSeries(tree.notes);
        QCOMPARE(tabText(form, form.CoinsSheet), QStringLiteral("&Bills"));
        form.selectSeries(tree.root);
        QVERIFY(!form.isPageVisible(form.CoinsSheet));
        form.selectSeries(tree.coins);
        QCOMPARE(tabText(form, form.CoinsSheet), QStringLiteral("&Coins"));
        QVERIFY(form.isPageVisible(form.PricingSheet));
    }

    void ebooksPageNeedsABook()
    {
        TMainForm form;
        form.updateEbookTab();
        QVERIFY(!form.isPageVisible(form.TabSheet13));
        form.data().eLibrary.push_back(std::make_unique<tEbook>());
        // One ebook in the library is enough for updateEbookTab to show the page.
        form.updateEbookTab();
        QVERIFY(form.isPageVisible(form.TabSheet13));
    }

    void captionAndSavePictures_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("dataModified");
        QTest::addColumn<bool>("pricesModified");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("save");
        QTest::addColumn<int>("saveCoins");
        QTest::addColumn<int>("savePrices");
        // The caption shows "[New File]" for no file name, and otherwise the file name without its
        // folders. "(Modified)" is added only when the collection data changed, not for prices
        // alone. Each save picture is 22 when its own data changed and 12 otherwise; the general
        // Save is 22 when either has changed.
        QTest::newRow("new collection, nothing changed")
            << "" << false << false << false << "Orrindel [New File]" << 12 << 12 << 12;
        QTest::newRow("new collection with a changed price list")
            << "" << false << true << false << "Orrindel [New File]" << 22 << 12 << 22;
        QTest::newRow("changed collection file")
            << "/home/ann/Documents/Orrindel/Coins.QVD" << true << false << false
            << "Orrindel [Coins.QVD] (Modified)" << 22 << 22 << 12;
        QTest::newRow("both changed") << "/data/My Coins.QVD" << true << true << false
                                      << "Orrindel [My Coins.QVD] (Modified)" << 22 << 22 << 22;
        QTest::newRow("changed new collection in German")
            << "" << true << false << true << "Orrindel [Neue Datei] (Geändert)" << 22 << 22 << 12;
    }

    void captionAndSavePictures()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, dataModified);
        QFETCH(bool, pricesModified);
        QFETCH(bool, german);
        QFETCH(QString, caption);
        QFETCH(int, save);
        QFETCH(int, saveCoins);
        QFETCH(int, savePrices);
        // The German values include umlauts, and the caption must show them exactly as written in
        // the file.
        QVERIFY(writeFile(Folders::programFolder() + QStringLiteral("German.INI"),
                          "\xEF\xBB\xBF[Quote]\nNew File=Neue Datei\nModified=Geändert\n"));
        TMainForm form;
        if (german)
            form.SetLanguage(LanguageGerman);
        form.data().LastFileName = fileName;
        form.data().DataModified = dataModified;
        form.data().PricesModified = pricesModified;
        // SetMainCaption rebuilds the title and the three save pictures from the flags set just
        // above.
        form.SetMainCaption();
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(pictureOf(form.Save1->menuAction()), save);
        QCOMPARE(pictureOf(form.MA_SaveCoins), saveCoins);
        QCOMPARE(pictureOf(form.MA_SavePrice), savePrices);
    }

    // Every text of the frame follows the language, and back to English.
    void languageReachesTheFrame()
    {
        // Entries come from three sections, Action for menu items, Form for page titles and Hints
        // for tooltips, and keys may contain spaces.
        QVERIFY(writeFile(Folders::programFolder() + QStringLiteral("German.INI"),
                          "\xEF\xBB\xBF[Action]\nFile=&Datei\nOpen=Öffnen\nLive spell=Rechtschreibprüfung\nLanguage=Sprache\n"
                          "Edit undo=&Rückgängig\n[Form]\nSeries=&Serien\nBills=&Scheine\n"
                          "[Hints]\nMenu File=Daten laden oder speichern\n"));
        TMainForm form;
        form.SetLanguage(LanguageGerman);
        QCOMPARE(form.MenuFileLabel->caption(), QStringLiteral("&Datei"));
        QCOMPARE(form.MenuFileLabel->toolTip(), QStringLiteral("Daten laden oder speichern"));
        QCOMPARE(form.MA_Open->text(), QStringLiteral("Öffnen"));
        QCOMPARE(form.MA_LiveSpell->text(), QStringLiteral("Rechtschreibprüfung"));
        QCOMPARE(form.Programlanguage1->title(), QStringLiteral("Sprache"));
        QCOMPARE(form.Undo1->text(), QStringLiteral("&Rückgängig"));
        QCOMPARE(tabText(form, form.TabSheet1), QStringLiteral("&Serien"));
        form.MA_LEnglishExecute();
        QCOMPARE(form.MenuFileLabel->caption(), QStringLiteral("&File"));
        QCOMPARE(form.MA_Open->text(), QStringLiteral("Open"));
        // English page titles come back without the mnemonic the German ones had.
        QCOMPARE(tabText(form, form.TabSheet1), QStringLiteral("Series"));
    }

    // Texts the frame makes from the language elsewhere follow a switch through the menu: the
    // caption's "(Modified)", and the hint beside the tabs, which also goes when its menu closes.
    void languageReachesCaptionAndHint()
    {
        QVERIFY(writeFile(Folders::programFolder() + QStringLiteral("German.INI"),
                          "\xEF\xBB\xBF[Quote]\nModified=Geändert\n[Hints]\nMenu Open=Öffnet eine Sammlung\n"));
        TMainForm form;
        form.data().DataModified = true;
        form.SetMainCaption();
        QVERIFY(form.windowTitle().endsWith(QStringLiteral("(Modified)")));
        // Triggering the menu action, rather than calling SetLanguage, checks that a switch
        // through the menu also rebuilds the caption.
        form.MA_Lgerman->trigger();
        QVERIFY2(form.windowTitle().endsWith(QStringLiteral("(Geändert)")), qPrintable(form.windowTitle()));

        // A menu item's hint shows while its menu is open.
        QMenu *menu = form.mFileMenu;
        menu->popup(QPoint(0, 0));
        // popup shows the menu asynchronously, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(menu->isVisible());
        // A status-tip event sent to the form is what a hovered menu item produces; the form puts
        // its text in the help bar.
        QStatusTipEvent hint(QStringLiteral("Öffnet eine Sammlung"));
        QApplication::sendEvent(&form, &hint);
        QCOMPARE(form.HelpBar->currentMessage(), QStringLiteral("Öffnet eine Sammlung"));
        menu->hide();
        QCOMPARE(form.HelpBar->currentMessage(), QString());

        // With the hint showing again, the language switch must clear it as well as rebuild the
        // caption.
        QApplication::sendEvent(&form, &hint);
        form.MA_LEnglish->trigger();
        QVERIFY(form.windowTitle().endsWith(QStringLiteral("(Modified)")));
        QCOMPARE(form.HelpBar->currentMessage(), QString());
    }

    // A setting that cannot be written is told once, and the old file stays: an option
    // switched, the tip window closed, and the settings written when the window closes.
    void settingsNotWrittenAreToldOnce()
    {
        TMainForm form;
        // A file where the settings folder would be: nothing can be written.
        const QString blocker = m_program->filePath(QStringLiteral("blocked"));
        QVERIFY(writeFile(blocker, "not a folder"));
        // Its folder is the plain file just written, so no settings file can be created there.
        Folders::setSettingsFile(QDir(blocker).filePath(QStringLiteral("Coins.ini")));
        {
            // Each step has its own script in its own block, so asked() counts only that step's
            // messages.
            EpicMessageScript script;
            // Switching an option writes the settings at once, and the failure is reported once.
            form.MA_Autobin->trigger();
            QCOMPARE(script.asked().size(), 1);
            QVERIFY2(script.asked().first().Messagetext.startsWith(QStringLiteral("The settings could not be saved (")),
                     qPrintable(script.asked().first().Messagetext));
        }
        {
            EpicMessageScript script;
            // The tip window runs its own loop, so it is closed from a zero-delay timer. It is
            // found by object name, and the close button is clicked.
            QTimer::singleShot(0, &form, [&form] {
                if (auto *tip = form.findChild<QDialog *>(QStringLiteral("TipForm")))
                    tip->findChild<QPushButton *>(QStringLiteral("CloseBtn"))->click();
            });
            form.MA_Tips->trigger();
            QCOMPARE(script.asked().size(), 1);
        }
        {
            EpicMessageScript script;
            // Closing the window writes the settings once more. The single message says the old
            // file was left as it was.
            QVERIFY(form.close());
            QCOMPARE(script.asked().size(), 1);
            QVERIFY(script.asked().first().Messagetext.endsWith(QStringLiteral("the settings file is unchanged.")));
        }
    }

    // Only the coins page's English title carries a mnemonic; the others are their keys.
    void englishPageTitles_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        // The data comment above notes that only Coins carries "&". The last three rows are tabs
        // of PageControl2, the series side pages.
        QTest::newRow("series") << "TabSheet1" << "Series";
        QTest::newRow("pricing") << "PricingSheet" << "Pricing";
        QTest::newRow("varieties") << "VarietiesSheet" << "Varieties";
        QTest::newRow("coins") << "CoinsSheet" << "&Coins";
        QTest::newRow("images") << "TabSheet7" << "Images";
        QTest::newRow("reports") << "ReportsSheet" << "Reports";
        QTest::newRow("series image tab") << "TabSheet5" << "Image";
        QTest::newRow("series info tab") << "InfoSheet" << "Info";
        QTest::newRow("series stats tab") << "TabSheet9" << "Stats";
    }

    void englishPageTitles()
    {
        QFETCH(QString, page);
        QFETCH(QString, title);
        TMainForm form;
        auto *sheet = form.findChild<QWidget *>(page);
        QVERIFY(sheet);
        // Pages not found in PageControl1 are looked for in PageControl2.
        QTabWidget *pages = form.PageControl1->indexOf(sheet) >= 0 ? form.PageControl1 : form.PageControl2;
        QCOMPARE(pages->tabText(pages->indexOf(sheet)), title);
    }

    // With the shipped German file every caption of the frame changes: none was left out of
    // the lookups or of the file.
    void shippedGermanCoversTheFrame()
    {
        QVERIFY(QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/program/German.INI"),
                            Folders::programFolder() + QStringLiteral("German.INI")));
        TMainForm form;
        // findChildren returns children in the same order on both calls, so index i names the same
        // caption in English and in German. The order is menu items without separators, then the
        // tab titles of both page controls, then the menu labels.
        const auto captions = [&form] {
            QStringList texts;
            for (const QMenu *menu : form.findChildren<QMenu *>()) {
                for (const QAction *action : menu->actions()) {
                    if (!action->isSeparator())
                        texts << action->text();
                }
            }
            for (QTabWidget *pages : {form.PageControl1, form.PageControl2}) {
                for (int i = 0; i < pages->count(); ++i)
                    texts << pages->tabText(i);
            }
            for (const MenuLabel *label : form.findChildren<MenuLabel *>())
                texts << label->caption();
            return texts;
        };
        const QStringList english = captions();
        form.SetLanguage(LanguageGerman);
        const QStringList german = captions();
        QCOMPARE(german.size(), english.size());
        // These two captions read the same in both languages and are exempt from the check.
        const QStringList sameInBoth{QStringLiteral("eBooks"), QStringLiteral("Info")};
        for (int i = 0; i < english.size(); ++i) {
            if (!sameInBoth.contains(english[i]))
                QVERIFY2(german[i] != english[i], qPrintable(english[i]));
        }
    }

    // The page control's tag remembers the page left; the live checker follows the page shown.
    void pageChangeRunsInOrder()
    {
        TMainForm form;
        const SampleTree tree = buildTree(form.data());
        form.settings().EditVarieties = true;
        form.selectSeries(tree.coins);
        form.PageControl1->setCurrentWidget(form.PricingSheet);
        // The tag records the page switched to, 3 after Pricing and 8 after Varieties. On the
        // varieties page the live checker watches VarietyMemo.
        QCOMPARE(form.PageControl1Tag, 3);
        form.PageControl1->setCurrentWidget(form.VarietiesSheet);
        QCOMPARE(form.PageControl1Tag, 8);
        QCOMPARE(form.liveSpell().watched(), form.VarietyMemo);
        form.PageControl1->setCurrentWidget(form.TabSheet1);
        QCOMPARE(form.liveSpell().watched(), form.RichEdit1);
        // The field typed in is the one checked.
        QFocusEvent focus(QEvent::FocusIn);
        // Focusing a field moves the live checker to it, wherever it is.
        QApplication::sendEvent(form.NotesMemo, &focus);
        QCOMPARE(form.liveSpell().watched(), form.NotesMemo);
        // A page the program turns to runs no page change.
        form.setActivePage(form.PricingSheet);
        // The tag still holds 1 from the switch to the series page rather than Pricing's 3,
        // because setActivePage runs none of the page-change steps.
        QCOMPARE(form.PageControl1Tag, 1);
    }

    // The steps of a page switch run in their order, and the leaving step still sees the page
    // left: the tag names the new page only from the step after it.
    void pageChangeLeavesTheOldPageFirst()
    {
        TMainForm form;
        const SampleTree tree = buildTree(form.data());
        form.settings().EditVarieties = true;
        form.selectSeries(tree.coins);
        form.PageControl1->setCurrentWidget(form.PricingSheet);
        QStringList trace;
        // The hook records each step's name with the tag it sees at that moment, in call order.
        form.pageChangeTrace = [&trace](const char *step, int tag) {
            trace << QString::fromLatin1(step) + QLatin1Char(' ') + QString::number(tag);
        };
        form.PageControl1->setCurrentWidget(form.VarietiesSheet);
        // Every step up to "remember page" sees 3, the page being left. From "restore notes
        // editor" on, the steps see 8, the new page.
        const QStringList expected{
            "close enlarged picture 3", "close price disclaimer 3", "apply report choice 3",
            "price grid rows 3",        "lay out price grids 3",    "leave page 3",
            "remember page 3",          "restore notes editor 8", "show pricing page 8", "show series page 8",
            "show reports page 8",      "show images page 8",     "show varieties page 8", "show coins page 8",
            "show ebooks page 8"};
        QCOMPARE(trace, expected);
    }

    void optionMarksAndSwitches_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("initial"); // the mark before the switch: on (49) or off (53)
        QTest::newRow("automatic report bin") << "MA_Autobin" << "Autobin" << false;
        QTest::newRow("reuse item numbers") << "MA_Reuse" << "Reuse items" << false;
        QTest::newRow("alternate images") << "MA_AltSet" << "Alt Set" << true;
        QTest::newRow("auto save") << "MA_AutoSave" << "Auto Save" << false;
        QTest::newRow("live spell") << "MA_LiveSpell" << "Live Spell" << false;
        QTest::newRow("auto add types") << "MA_AutoAddTypes" << "AutoAdd" << true;
        QTest::newRow("edit varieties") << "EditVarieties1" << "Edit Varieties" << false;
        QTest::newRow("auto expand") << "MA_AutoExpand" << "AutoExpand" << true;
        QTest::newRow("show boxes") << "MA_ShowBoxes" << "ShowBoxes" << false;
        // The scale option shows on while no-resize is off.
        QTest::newRow("scale screen") << "MA_NoResize" << "NoResize" << true;
    }

    void optionMarksAndSwitches()
    {
        QFETCH(QString, action);
        QFETCH(QString, setting);
        QFETCH(bool, initial);
        TMainForm form;
        EpicMessageScript script;
        QAction *item = form.findChild<QAction *>(action);
        QVERIFY(item);
        // Opening the menus recomputes the marks; the second opening below shows the mark after
        // the switch.
        form.mFileMenuPopup();
        form.mDisplayMenuPopup();
        QCOMPARE(pictureOf(item), initial ? 49 : 53);
        item->trigger();
        form.mFileMenuPopup();
        QCOMPARE(pictureOf(item), initial ? 53 : 49);
        const Registry registry;
        // The default is the opposite of the expected value, so a value that was never written
        // fails the check.
        const bool stored = registry.readBool(setting, !initial);
        // For NoResize the mark shows the inverse of the stored value, so the stored value equals
        // the starting mark. For every other option it equals the new mark.
        QCOMPARE(stored, setting == QLatin1String("NoResize") ? initial : !initial);
        // Switching NoResize asks one message, while the other options switch without asking.
        QCOMPARE(script.asked().size(), setting == QLatin1String("NoResize") ? 1 : 0);
    }

    // Each picture menu opens only while the collection holds its series: the America the
    // Beautiful one for the quarters or their five-ounce issue alone.
    void specialSeriesMenusNeedTheirSeries()
    {
        TMainForm form;
        const SampleTree tree = buildTree(form.data());
        // FindQuarterNode is run before each menu opening so the enabled states follow the current
        // tree.
        form.FindQuarterNode();
        form.mDisplayMenuPopup();
        QVERIFY(!form.StateQuarterImage1->isEnabled());
        QVERIFY(!form.ATBquarterImage1->isEnabled());
        QVERIFY(!form.PresidentialDollarImage1->isEnabled());
        // A node with CoinType 377 under the coin series enables only the America the Beautiful
        // picture menu.
        form.data().Tree.addNode(tree.coins, QStringLiteral("America the Beautiful 5 oz"))->info.CoinType = 377;
        form.FindQuarterNode();
        form.mDisplayMenuPopup();
        QVERIFY(form.ATBquarterImage1->isEnabled());
        QVERIFY(!form.StateQuarterImage1->isEnabled());
        QVERIFY(!form.PresidentialDollarImage1->isEnabled());
    }

    void menuLabelsOpenTheirMenus_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("favorite"); // a favourite series exists
        QTest::addColumn<QString>("menu");   // empty: no menu opens
        QTest::addColumn<int>("messages");
        QTest::newRow("file") << "File" << false << "mFileMenu" << 0;
        QTest::newRow("tools") << "Tools" << false << "mToolsMenu" << 0;
        // Without a favourite series the Favorites label opens no menu and shows one notice
        // instead.
        QTest::newRow("favorites without one: the notice") << "Favorites" << false << "" << 1;
        QTest::newRow("favorites with one") << "Favorites" << true << "mFavoritesMenu" << 0;
    }

    void menuLabelsOpenTheirMenus()
    {
        QFETCH(QString, label);
        QFETCH(bool, favorite);
        QFETCH(QString, menu);
        QFETCH(int, messages);
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const SampleTree tree = buildTree(form.data());
        if (favorite) {
            // The favourite is added both to the data and to the menu.
            form.data().FavoriteList.append(tree.coins);
            form.mFavoritesMenu->addAction(QStringLiteral("Lincoln cents"));
        }
        EpicMessageScript script;
        MenuLabel *clicked = label == QLatin1String("File")    ? form.MenuFileLabel
                             : label == QLatin1String("Tools") ? form.MenuToolsLabel
                                                               : form.MenuFavoritesLabel;
        // setEnabled(true) makes the form and its labels accept input, as they do after start-up.
        form.setEnabled(true); // as after start-up
        if (clicked->isEnabled())
            emit clicked->clicked();
        else
            QTest::mouseClick(clicked, Qt::LeftButton); // a disabled label takes no click
        QVERIFY(clicked->isEnabled());
        const QMap<QString, QMenu *> menus{{QStringLiteral("mFileMenu"), form.mFileMenu},
                                           {QStringLiteral("mToolsMenu"), form.mToolsMenu},
                                           {QStringLiteral("mFavoritesMenu"), form.mFavoritesMenu}};
        // Exactly the expected menu is open, or none when the row names no menu.
        for (auto it = menus.cbegin(); it != menus.cend(); ++it)
            QCOMPARE(it.value()->isVisible(), it.key() == menu);
        if (!menu.isEmpty()) {
            const QPoint corner = clicked->mapToGlobal(clicked->rect().bottomLeft());
            // The menu opens at the label's bottom-left corner in screen coordinates.
            QCOMPARE(menus[menu]->pos(), corner);
            menus[menu]->close();
        }
        QCOMPARE(script.asked().size(), messages);
        if (messages) {
            // The notice holds exactly one "\r" line break, starts with "There are no series" and
            // offers only OK.
            QCOMPARE(script.asked()[0].Messagetext.count(QLatin1Char('\r')), 1);
            QVERIFY(script.asked()[0].Messagetext.startsWith(QStringLiteral("There are no series")));
            QCOMPARE(script.asked()[0].shownButtons(), QStringList{QStringLiteral("OK")});
        }
    }

    void editMenuFollowsTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("clipboardText");
        // In "read-only series text" every item is off despite the selection and the clipboard
        // text. The Font item shows only for RichEdit1, and for the other fields it is hidden,
        // marked "-".
        QTest::addColumn<QString>("enabled"); // of Cut, Copy, Paste, Font, Spell, Undo; "-" for hidden Font
        QTest::newRow("read-only series text") << "RichEdit1" << true << true << true << "000000";
        QTest::newRow("series text with a selection") << "RichEdit1" << false << true << false << "110111";
        QTest::newRow("series text without a selection") << "RichEdit1" << false << false << true << "001011";
        QTest::newRow("notes while the series text is read-only") << "NotesMemo" << false << true << true << "111-11";
        QTest::newRow("variety text without a selection") << "VarietyMemo" << false << false << false << "000-11";
    }

    void editMenuFollowsTheField()
    {
        QFETCH(QString, field);
        QFETCH(bool, readOnly);
        QFETCH(bool, selection);
        QFETCH(bool, clipboardText);
        QFETCH(QString, enabled);
        TMainForm form;
        auto *edit = form.findChild<QTextEdit *>(field);
        QVERIFY(edit);
        edit->setReadOnly(readOnly);
        edit->setPlainText(QStringLiteral("Struck at Philadelphia"));
        if (selection)
            edit->selectAll();
        if (clipboardText)
            QApplication::clipboard()->setText(QStringLiteral("die crack"));
        else
            QApplication::clipboard()->clear();
        // The right-button handler opens EditMenu for this field and also makes it the live
        // checker's watched field.
        form.NotesMemoMouseDown(edit, QPoint(5, 5));
        const QList<QAction *> items{form.Cut1, form.Copy1, form.Paste1, form.Font1, form.Spelling1, form.Undo1};
        QString states;
        for (QAction *item : items)
            states += !item->isVisible() ? QLatin1Char('-') : item->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(states, enabled);
        QCOMPARE(form.liveSpell().watched(), edit);
        form.EditMenu->close();
    }

    void pasteTakesTheFieldsFont_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("keepsBold");
        QTest::newRow("notes take their own font") << "NotesMemo" << false;
        QTest::newRow("variety text takes its own font") << "VarietyMemo" << false;
        QTest::newRow("series text keeps the format") << "RichEdit1" << true;
    }

    void pasteTakesTheFieldsFont()
    {
        QFETCH(QString, field);
        QFETCH(bool, keepsBold);
        TMainForm form;
        auto *edit = form.findChild<QTextEdit *>(field);
        edit->setReadOnly(false);
        edit->setPlainText(QStringLiteral("Obverse: "));
        QTextCursor end = edit->textCursor();
        end.movePosition(QTextCursor::End);
        edit->setTextCursor(end);
        // The clipboard takes ownership of mime through setMimeData. The HTML is bold Courier and
        // the plain text is the same words.
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("<b style=\"font-family:Courier; font-size:20pt\">doubled die</b>"));
        mime->setText(QStringLiteral("doubled die"));
        QApplication::clipboard()->setMimeData(mime);
        // Opening the menu makes edit the field the items act on. The menu is closed before Paste1
        // runs.
        form.NotesMemoMouseDown(edit, QPoint(5, 5));
        form.EditMenu->close();
        form.Paste1->trigger();

        QCOMPARE(edit->toPlainText(), QStringLiteral("Obverse: doubled die"));
        QCOMPARE(edit->textCursor().position(), int(edit->toPlainText().size()));
        QTextCursor pasted(edit->document());
        // Position 12 lies inside the pasted "doubled die", which starts at 9 after "Obverse: ".
        pasted.setPosition(12);
        QCOMPARE(pasted.charFormat().fontWeight() >= QFont::Bold, keepsBold);
        if (!keepsBold)
            QCOMPARE(pasted.charFormat().font().family(), edit->font().family());
    }

    void undoActsOnThePagesField()
    {
        TMainForm form;
        const SampleTree tree = buildTree(form.data());
        form.selectSeries(tree.coins);
        form.NotesMemo->setPlainText(QString());
        // setPlainText leaves nothing to undo, so the only step that can be undone in NotesMemo is
        // this insertion.
        form.NotesMemo->insertPlainText(QStringLiteral("toned"));
        form.RichEdit1->setReadOnly(false);
        form.RichEdit1->insertPlainText(QStringLiteral("series text"));
        form.setActivePage(form.CoinsSheet);
        // On the coins page, Undo acts on NotesMemo only, and the series text keeps its insertion
        // until the series page is active.
        form.Undo1Click();
        QCOMPARE(form.NotesMemo->toPlainText(), QString());
        QCOMPARE(form.RichEdit1->toPlainText(), QStringLiteral("series text"));
        form.setActivePage(form.TabSheet1);
        form.Undo1Click();
        QCOMPARE(form.RichEdit1->toPlainText(), QString());
    }

    void plainEditMenuActsOnItsField()
    {
        TMainForm form;
        QLineEdit mint(form.PricePanel);
        QLineEdit other(form.PricePanel);
        // Both line edits share EditMenu2. Each context-menu request makes its own field the one
        // Cut2 and Paste2 act on.
        form.usePlainEditMenu(&mint);
        form.usePlainEditMenu(&other);
        mint.setText(QStringLiteral("CC"));
        mint.selectAll();
        // With an empty clipboard, Paste2 is disabled. After Cut2 the clipboard holds "CC", which
        // enables Paste2 for the other field.
        QApplication::clipboard()->clear();
        emit mint.customContextMenuRequested(QPoint(2, 2));
        QVERIFY(form.Cut2->isEnabled());
        QVERIFY(!form.Paste2->isEnabled());
        form.Cut2->trigger();
        form.EditMenu2->close();
        QCOMPARE(mint.text(), QString());
        emit other.customContextMenuRequested(QPoint(2, 2));
        QVERIFY(form.Paste2->isEnabled());
        form.Paste2->trigger();
        form.EditMenu2->close();
        QCOMPARE(other.text(), QStringLiteral("CC"));
    }

    // One notch scrolls one line; parts of a notch add up first.
    void wheelScrollsOneLine()
    {
        TMainForm form;
        form.setEnabled(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.PageControl2->setCurrentWidget(form.InfoSheet);
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("line %1").arg(i);
        form.RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
        QApplication::processEvents();
        QScrollBar *bar = form.RichEdit1->verticalScrollBar();
        // The text must scroll by more than three lines for the steps below to be visible.
        QVERIFY(bar->maximum() > 3 * bar->singleStep());
        sendWheel(form.RichEdit1->viewport(), -120);
        QCOMPARE(bar->value(), bar->singleStep());
        // Half a notch is kept and adds to the next half: -60 alone does not move, and the second
        // -60 completes one line.
        sendWheel(form.RichEdit1->viewport(), -60);
        QCOMPARE(bar->value(), bar->singleStep());
        sendWheel(form.RichEdit1->viewport(), -60);
        QCOMPARE(bar->value(), 2 * bar->singleStep());
        sendWheel(form.RichEdit1->viewport(), 120);
        QCOMPARE(bar->value(), bar->singleStep());
    }

    void wheelInThePriceBoxMovesThePriceGrid()
    {
        TMainForm form;
        form.setEnabled(true);
        QTableWidget grid(40, 3, form.PricePanel);
        QLineEdit valueBox(form.PricePanel);
        // The form is made to use these local widgets. The pointers are cleared at the end because
        // the locals, declared after form, are destroyed before it.
        form.PriceGrid = &grid;
        form.ValueEdit = &valueBox;
        form.show();
        form.activateWindow();
        // Keyboard focus needs an active window, and the wheel handling is tested on the focused
        // value box.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.selectSeries(buildTree(form.data()).coins);
        form.PageControl1->setCurrentWidget(form.PricingSheet);
        grid.resize(200, 120);
        valueBox.setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), &valueBox);
        // Each notch moves the grid one row. Turning forward at the top stays at 0, and two
        // notches back reach row 2.
        sendWheel(&valueBox, 120); // forward at the top: stays
        QCOMPARE(grid.verticalScrollBar()->value(), 0);
        sendWheel(&valueBox, -120);
        sendWheel(&valueBox, -120);
        QCOMPARE(grid.verticalScrollBar()->value(), 2);
        form.PriceGrid = nullptr;
        form.ValueEdit = nullptr;
    }

    void statusBarSharesTheTabRow()
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.resize(900, 600);
        QApplication::processEvents();
        const QRect bar = form.HelpBar->geometry();
        const QWidget *client = form.centralWidget();
        // The status bar's right edge sits 4 pixels in and its bottom 3 pixels in from the client
        // area's edges.
        QCOMPARE(bar.right(), client->width() - 1 - 4);
        QCOMPARE(bar.bottom(), client->height() - 1 - 3);
        const QTabBar *tabs = form.PageControl1->tabBar();
        int tabsRight = 0;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                tabsRight = std::max(tabsRight, tabs->mapTo(client, tabs->tabRect(i).topRight()).x());
        }
        // Only visible tabs count. The bar must start right of the last one, in client
        // coordinates.
        QVERIFY(bar.left() > tabsRight);
        form.setStatusText(QStringLiteral("Saving Canada prices"));
        QVERIFY(form.HelpBar->findChild<QLabel *>()->text() == QStringLiteral("Saving Canada prices"));
    }

    void everyPictureIsDrawn()
    {
        for (int i = 0; i < kMainPictureCount; ++i) {
            // At a device pixel ratio of 2, a 32 by 32 pixmap gives a 64 by 64 image. More than
            // 200 non-transparent pixels counts as a drawn picture.
            const QImage image = mainPicture(i).pixmap(QSize(32, 32), 2.0).toImage();
            QCOMPARE(image.size(), QSize(64, 64));
            int painted = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    painted += qAlpha(image.pixel(x, y)) > 0;
            }
            QVERIFY2(painted > 200, qPrintable(QStringLiteral("picture %1 is empty").arg(i)));
        }
        // The index just past the last picture gives a null icon.
        QVERIFY(mainPicture(kMainPictureCount).isNull());
        QVERIFY(!languagePicture(7).isNull());
    }

private:
    // Replaced in init for each test function, which deletes the previous folder with its files.
    std::unique_ptr<QTemporaryDir> m_program;
};

// QTEST_MAIN creates the application that the windows, clipboard and screens need, and runs each
// private slot.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
