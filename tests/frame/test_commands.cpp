// The commands of the main window's menus and pop-up menus: each enabled one does something,
// the ones not built yet are greyed, and each command of the shortcut table has its key.
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "frame/menu_label.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "test_window.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

// QObject::receivers is protected; a pointer to it taken through a derived class may be used.
struct Receivers : QObject {
    static int of(const QObject *sender, const char *signal) { return (sender->*(&Receivers::receivers))(signal); }
};

// Receivers of a command's triggered signal other than the menus showing it, which listen to
// every action they hold.
int handlersOf(const QAction *action)
{
    static const int perMenu = [] {
        QMenu menu;
        QAction probe;
        const int before = Receivers::of(&probe, SIGNAL(triggered(bool)));
        menu.addAction(&probe);
        return Receivers::of(&probe, SIGNAL(triggered(bool))) - before;
    }();
    const QList<QObject *> shownIn = action->associatedObjects();
    const auto menus = std::count_if(shownIn.begin(), shownIn.end(),
                                     [](QObject *object) { return qobject_cast<QMenu *>(object) != nullptr; });
    return Receivers::of(action, SIGNAL(triggered(bool))) - perMenu * int(menus);
}

struct Entry {
    QString name; // the action's object name, or its submenu's
    QAction *action;
};

void collectEntries(const QMenu *menu, QList<Entry> &entries)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        QMenu *submenu = action->menu();
        entries.append({submenu ? submenu->objectName() : action->objectName(), action});
        if (submenu)
            collectEntries(submenu, entries);
    }
}

// A collection holding the special series, and a series with two subseries.
void fillCollection(MainData &data)
{
    SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
    root->info.CoinType = 1;
    SeriesNode *quarters = data.Tree.addNode(root, QStringLiteral("Quarters"));
    quarters->info.CoinType = 1100;
    const std::pair<const char *, qint32> special[] = {
        {"State quarters", 345}, {"America the Beautiful quarters", 375}, {"Presidential dollars", 356}};
    for (const auto &[name, coinType] : special)
        data.Tree.addNode(quarters, QString::fromLatin1(name))->info.CoinType = coinType;
}

// Greyed in that state: paste while the clipboard holds no copied series or coins.
const QStringList kGreyed{
    QStringLiteral("PasteNode"),
};

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        Folders::setSettingsFile(m_program->filePath(QStringLiteral("Coins.ini")));
    }

    // Every menu opened in a state where the most commands would be on: the special series
    // present, a subseries right-clicked, the series text editable with a selection.
    void everyEnabledCommandIsConnected()
    {
        auto form = openTestWindow(*m_program, fillCollection);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

        form->SetupCountryMenu(); // the start-up builds it once the language is set
        form->SetupStateMenu();   // and the picture menus with it
        form->SetupATBMenu();
        form->SetupDollarMenu();
        form->FindQuarterNode(); // as a collection read or made does
        form->mFileMenuPopup();
        form->mDisplayMenuPopup();
        SeriesNode *quarters = form->data().Tree.firstNode()->child(0);
        QMouseEvent rightClick(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton,
                               Qt::RightButton, Qt::NoModifier);
        QVERIFY(form->TreeView1MouseDown(&rightClick, quarters));
        form->mRightMenu->close();
        form->RichEdit1->setReadOnly(false);
        form->RichEdit1->setPlainText(QStringLiteral("Quarters of the states"));
        form->RichEdit1->selectAll();
        form->NotesMemoMouseDown(form->RichEdit1, QPoint(1, 1));
        form->EditMenu->close();

        QList<Entry> entries;
        for (const QMenu *menu : {form->mFileMenu, form->mDisplayMenu, form->mToolsMenu, form->mFavoritesMenu,
                                  form->mRightMenu, form->EditMenu, form->EditMenu2})
            collectEntries(menu, entries);
        QVERIFY(entries.size() > 80);

        QStringList greyed;
        for (const Entry &entry : entries) {
            const QString shown = entry.name.isEmpty() ? entry.action->text() : entry.name;
            if (!entry.action->isVisible())
                continue;
            QVERIFY2(!entry.action->text().isEmpty(), qPrintable(shown)); // greyed ones keep their caption
            if (!entry.action->isEnabled()) {
                greyed << shown;
            } else if (QMenu *submenu = entry.action->menu()) {
                const QList<QAction *> items = submenu->actions();
                QVERIFY2(std::any_of(items.begin(), items.end(), [](QAction *a) { return a->isVisible(); }),
                         qPrintable(shown + QStringLiteral(" opens an empty menu")));
            } else {
                QVERIFY2(handlersOf(entry.action) > 0,
                         qPrintable(shown + QStringLiteral(" does nothing")));
            }
        }
        for (MenuLabel *label : {form->MenuFileLabel, form->MenuDisplayLabel, form->MenuFavoritesLabel,
                                 form->MenuToolsLabel}) {
            if (label->isEnabled())
                QVERIFY2(Receivers::of(label, SIGNAL(clicked())) > 0, qPrintable(label->objectName()));
            else
                greyed << label->objectName();
        }
        greyed.sort();
        QCOMPARE(greyed, kGreyed);
    }

    void shortcutsOfTheWindow_data()
    {
        QTest::addColumn<QByteArray>("stored"); // settings file lines; empty: nothing stored
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shortcut");

        const QByteArray none;
        QTest::newRow("repeat search is F3") << none << "SearchText" << "F3";
        QTest::newRow("next tracked coin is Ctrl+T") << none << "MA_FindTracked" << "Ctrl+T";
        QTest::newRow("English is Ctrl+Alt+E") << none << "MA_LEnglish" << "Ctrl+Alt+E";
        QTest::newRow("Spanish is Ctrl+Alt+S") << none << "MA_Lspanish" << "Ctrl+Alt+S";
        QTest::newRow("French is Ctrl+Alt+F") << none << "MA_Lfrench" << "Ctrl+Alt+F";
        QTest::newRow("German is Ctrl+Alt+G") << none << "MA_Lgerman" << "Ctrl+Alt+G";
        QTest::newRow("Italian is Ctrl+Alt+I") << none << "MA_Litalian" << "Ctrl+Alt+I";
        QTest::newRow("Portuguese is Ctrl+Alt+P") << none << "MA_Lportuguese" << "Ctrl+Alt+P";
        QTest::newRow("Norwegian is Ctrl+Alt+N") << none << "MA_Lnorwegian" << "Ctrl+Alt+N";
        QTest::newRow("Dutch is Ctrl+Alt+D") << none << "MA_Ldutch" << "Ctrl+Alt+D";
        QTest::newRow("New has none") << none << "MA_New" << "";
        QTest::newRow("stored key for New") << QByteArray("A1=int:16462") << "MA_New" << "Ctrl+N";
        QTest::newRow("stored none replaces the default") << QByteArray("H1=int:0") << "MA_LEnglish" << "";
        QTest::newRow("stored key of an earlier file") << QByteArray("C2=8304") << "MA_Tips" << "Shift+F1";
        QTest::newRow("stored text gives the default") << QByteArray("D1=text:115") << "SearchText" << "F3";
        QTest::newRow("stored code of no key") << QByteArray("B1=int:255") << "MA_SaveAll" << "";
    }

    void shortcutsOfTheWindow()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, action);
        QFETCH(QString, shortcut);
        QFile file(m_program->filePath(QStringLiteral("Coins.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[General]\n" + stored + "\n") > 0);
        file.close();

        auto form = openTestWindow(*m_program, fillCollection);
        auto *command = form->findChild<QAction *>(action);
        QVERIFY(command);
        QCOMPARE(command->shortcut(), QKeySequence::fromString(shortcut, QKeySequence::PortableText));
    }

    // The keys work from anywhere in the window while no menu is open.
    void languageKeySwitchesTheLanguage()
    {
        auto form = openTestWindow(*m_program, fillCollection);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        EpicMessageScript messages; // the language file is missing in the test's program folder
        QSignalSpy german(form->MA_Lgerman, &QAction::triggered);
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(german.size(), 1);
    }

private:
    std::unique_ptr<QTemporaryDir> m_program;
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
