// The menu-shortcuts dialog: its lines under their menus, the keys its controls take and
// refuse, what OK stores and applies and Cancel leaves alone, and the one rule both the
// window's creation and OK apply: a key held by two commands goes to the first.
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "frame/shortcut_form.h"
#include "frame/shortcut_keys.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "test_window.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The dialog as the user reads it: "# heading" rows, then each line's caption.
QStringList shownLines(const TShortcutForm &form)
{
    // A label whose cell at column 1 is the same layout item spans both columns, which marks a
    // heading row; rows whose first cell holds no label are skipped, so only headings and captions
    // are listed, in grid order.
    QStringList shown;
    auto *grid = qobject_cast<QGridLayout *>(form.findChild<QWidget *>(QStringLiteral("Lines"))->layout());
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem *first = grid->itemAtPosition(row, 0);
        auto *label = first ? qobject_cast<QLabel *>(first->widget()) : nullptr;
        if (!label)
            continue;
        shown << (grid->itemAtPosition(row, 1) == first ? QStringLiteral("# ") : QString()) + label->text();
    }
    return shown;
}

// Holds one entry per row of the shortcut table, in table order, each found by the object name the
// table gives; the dialog is built from this list, so its lines follow the same order.
std::vector<QAction *> tableActions(TMainForm &form)
{
    std::vector<QAction *> actions;
    for (const ShortcutSetting &setting : ShortcutSettings())
        actions.push_back(form.findChild<QAction *>(QLatin1String(setting.action)));
    return actions;
}

// Gives the table row of an object name, or -1 when no row has it; LineList shares this index
// because the dialog's lines follow the table.
int lineOf(const char *action)
{
    for (int i = 0; i < kShortcutCount; ++i) {
        if (qstrcmp(ShortcutSettings()[i].action, action) == 0)
            return i;
    }
    return -1;
}

// Returns the whole file, or an empty array when it cannot be opened, so the Cancel test can
// compare the settings file before and after.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the dialog from its command; `edit` runs on it while it is modal, then OK or Cancel.
void runDialog(TMainForm &form, const std::function<void(TShortcutForm &)> &edit, bool ok)
{
    // A zero-delay timer fires only once an event loop runs, which here is the dialog's modal loop
    // started by trigger(), so the lambda finds the dialog as the active modal widget.
    bool ran = false;
    QTimer::singleShot(0, &form, [&] {
        auto *dialog = qobject_cast<TShortcutForm *>(QApplication::activeModalWidget());
        // A failing QVERIFY here returns only from the lambda; ran then stays false and the check
        // after trigger() reports it.
        QVERIFY(dialog);
        ran = true;
        edit(*dialog);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // Clicking OK or Cancel ends the modal loop, which lets trigger() below return.
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    // Blocks until the dialog closes.
    form.MA_MenuShortcuts->trigger();
    // ran shows that the queued step ran while the dialog was open; the next check shows that the
    // closed dialog was deleted.
    QVERIFY(ran);
    QVERIFY(!form.findChild<TShortcutForm *>()); // freed
}

} // namespace

class TestShortcutForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt's test mode points QStandardPaths at separate test locations, so a run does not touch the
    // user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Each test function gets a new temporary program folder with the settings file inside it,
        // so every test starts with no stored codes and no language files. The previous folder is
        // removed when the pointer is replaced.
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        Folders::setProgramFolder(m_program->path());
        Folders::setSettingsFile(settingsFile());
    }

    void accelerators_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        // Each '&' marks the next letter and is dropped, while '&&' stands for one literal '&'. So
        // 'a&&&b' reads as 'a', then the pair giving '&', then a mark on 'b', which makes 'a&b'. A
        // mark with nothing after it disappears.
        QTest::newRow("mark removed") << "&File" << "File";
        QTest::newRow("doubled mark shows one") << "Search && Track" << "Search & Track";
        QTest::newRow("doubled mark then a mark") << "a&&&b" << "a&b";
        QTest::newRow("mark at the end") << "End&" << "End";
        QTest::newRow("none") << "Tips" << "Tips";
    }

    void accelerators()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(captionWithoutAccelerators(caption), shown);
    }

    void linesInOrder_data()
    {
        QTest::addColumn<bool>("german");
        QTest::newRow("English") << false;
        QTest::newRow("German") << true;
    }

    // 39 lines under six headings, each showing its command's caption in the user's language.
    void linesInOrder()
    {
        QFETCH(bool, german);
        // The German.INI file in the program folder supplies translations after a byte-order mark.
        // '&Neu' carries a mark the dialog drops, and '&&' shows as one '&'. Commands the file
        // does not name, such as Save coin data, keep their English captions.
        if (german) {
            QFile file(m_program->filePath(QStringLiteral("German.INI")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\xEF\xBB\xBF[Action]\nNew=&Neu\nOpen=\xC3\x96""ffnen\nFilter=Suchen && Markieren\n"
                       "German=Deutsch\n[Tracking]\nAction 3=Alle markieren\n");
        }
        EpicMessageScript messages;
        auto form = openTestWindow(*m_program, [](MainData &) {});
        if (german)
            form->SetLanguage(4);
        TShortcutForm dialog(tableActions(*form), 1, 1, form.get());
        // The dialog makes one line per table row, in the same order, and each line keeps the
        // action it edits.
        QCOMPARE(int(dialog.LineList.size()), kShortcutCount);
        for (int i = 0; i < kShortcutCount; ++i)
            QCOMPARE(dialog.LineList[std::size_t(i)].LAction->objectName(), QLatin1String(ShortcutSettings()[i].action));

        const QString newCaption = german ? QStringLiteral("Neu") : QStringLiteral("New");
        const QString openCaption = german ? QStringLiteral("Öffnen") : QStringLiteral("Open");
        const QString filter = german ? QStringLiteral("Suchen & Markieren") : QStringLiteral("Search & Track");
        const QString trackAll = german ? QStringLiteral("Alle markieren") : QStringLiteral("Track all coins in selected series");
        const QString germanName = german ? QStringLiteral("Deutsch") : QStringLiteral("German");
        // Headings mark where each group starts, in table order. Between the two rows, only the
        // captions the file translates change.
        const QStringList expected{
            "# File menu", newCaption, openCaption, "Save coin data", "Save price data", "Save eBook data", "Save all",
            "# Display menu", "Expand all", "Collapse all",
            "# Help menu", "Visit Hollowfen Software", "Email Hollowfen Software", "Tips", "About Orrindel",
            "Bullion values", "Find text...", "Repeat last search", "Find coin by item", filter,
            "# Coin tracking", "Find next tracked coin", trackAll, "Untrack all coins in selected series",
            "Place tracked coins in report bin", "List tracked coins on clipboard",
            "# Date converters", "Hebrew date converter", "Roman number converter", "Arab date converter",
            "Burmese date converter", "Thailand date converter", "Bengali date converter", "Napalese date converter",
            "Japanese Date Converter", "Taiwan Date Converter",
            "# Program language", "English", "Spanish", "French", germanName, "Italian", "Portuguese", "Norwegian",
            "Dutch"};
        QCOMPARE(shownLines(dialog), expected);
        QVERIFY(dialog.Introduction->text().contains(QStringLiteral("in Orrindel.  Select any")));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Menu shortcuts"));
    }

    // Codes and the keys the controls show and take.
    void controlKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("shown");
        // Codes put the virtual-key value in the low byte and add 0x2000 for Shift, 0x4000 for
        // Ctrl and 0x8000 for Alt. For example, 24692 is 0x6000 plus 0x74 for F5, 32856 is 0x8000
        // plus 0x58 for X, and 16468 is 0x4000 plus 0x54 for T.
        QTest::newRow("Ctrl+Shift+F5") << 24692 << int(Qt::Key_F5) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                       << "Ctrl+Shift+F5";
        QTest::newRow("Alt+X") << 32856 << int(Qt::Key_X) << int(Qt::AltModifier) << "Alt+X";
        QTest::newRow("Ctrl+T") << 16468 << int(Qt::Key_T) << int(Qt::ControlModifier) << "Ctrl+T";
        QTest::newRow("F3") << 114 << int(Qt::Key_F3) << int(Qt::NoModifier) << "F3";
    }

    void controlKeys()
    {
        QFETCH(int, code);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, shown);

        ShortcutKeyEdit shows;
        // The first control is set from a code and must show the sequence and give back the same
        // code. The second is typed into, so its code comes from the key event it records.
        shows.setKeySequence(shortcutToKeySequence(code));
        QCOMPARE(shows.keySequence().toString(QKeySequence::PortableText), shown);
        QCOMPARE(shows.shortcutCode(), code);

        ShortcutKeyEdit takes;
        // The control is shown and exposed first, so the synthetic key click is delivered to a
        // visible window.
        takes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&takes));
        QTest::keyClick(&takes, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(takes.keySequence().toString(QKeySequence::PortableText), shown);
        QCOMPARE(takes.shortcutCode(), code);
        // A second combination replaces the first rather than making a sequence of two.
        QTest::keyClick(&takes, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(takes.keySequence().count(), 1);
        // 16384 is 0x4000 for Ctrl plus 0x4B for K, so the code holds only the second combination.
        QCOMPARE(takes.shortcutCode(), 16384 + 0x4B);
    }

    // A key no code can hold would be stored as none; the control keeps what it had.
    void inexpressibleKeyRefused_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Meta has no bit in the code, Ä has no virtual-key value, and the volume key is not among
        // the keys a code names. Each press is therefore ignored, and the control keeps the Ctrl+T
        // (16468) it was set to.
        QTest::newRow("Meta+K") << int(Qt::Key_K) << int(Qt::MetaModifier);
        QTest::newRow("letter of no virtual key") << int(Qt::Key_Adiaeresis) << int(Qt::ControlModifier);
        QTest::newRow("media key") << int(Qt::Key_VolumeUp) << int(Qt::NoModifier);
    }

    void inexpressibleKeyRefused()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ShortcutKeyEdit edit;
        edit.setKeySequence(shortcutToKeySequence(16468));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(edit.keySequence(), shortcutToKeySequence(16468));
        QCOMPARE(edit.shortcutCode(), 16468);
    }

    // Both the window's creation and OK give a combination held twice to the first holder only.
    void sharedKeyGoesToTheFirst_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("applied");
        // 0x4B is K, so ctrlK is the code for Ctrl+K, the same value this file also writes as
        // 16459.
        const int ctrlK = 16384 + 0x4B;
        // Each row lists codes in table order and the sequence applied to each. In the second row,
        // 114 (F3) and Ctrl+K keep their first holders, their later repeats get nothing, and 115
        // (F4) is free. A 0 applies nothing and claims nothing.
        QTest::newRow("two hold Ctrl+K") << QList<int>{ctrlK, 0, ctrlK} << QStringList{"Ctrl+K", "", ""};
        QTest::newRow("three hold it, the third differs") << QList<int>{114, ctrlK, ctrlK, 114, 115}
                                                          << QStringList{"F3", "Ctrl+K", "", "", "F4"};
        // 0x61 is keypad 1 and 0x31 is the main keyboard's 1; they become different sequences, so
        // they do not clash.
        QTest::newRow("keypad 1 and main 1 are two keys") << QList<int>{0x61, 0x31}
                                                          << QStringList{"Num+1", "1"};
        QTest::newRow("codes of no key hold nothing") << QList<int>{255, 255, 114} << QStringList{"", "", "F3"};
    }

    void sharedKeyGoesToTheFirst()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, applied);
        QStringList shown;
        // shortcutsToApply returns one sequence per code, in the same order, left empty where the
        // line gets no key.
        for (const QKeySequence &sequence : shortcutsToApply(codes))
            shown << sequence.toString(QKeySequence::PortableText);
        QCOMPARE(shown, applied);
    }

    void sharedStoredKeyAtCreation()
    {
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // New (A1) and Open (A2) both store Ctrl+K (16459), and Tips (C2) stores F3 (114). The
        // window applies these as it is created.
        file.write("[General]\nA1=int:16459\nA2=int:16459\nC2=int:114\n");
        file.close();
        auto form = openTestWindow(*m_program, [](MainData &) {});
        // New comes first in the table and keeps Ctrl+K, while Open, which comes later, gets no
        // shortcut.
        QCOMPARE(form->MA_New->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
        QVERIFY(form->MA_Open->shortcut().isEmpty());
        QCOMPARE(form->MA_Tips->shortcut(), QKeySequence(Qt::Key_F3)); // before repeat search in the table
        // The repeat-search action comes after Tips, so it yields F3 and ends with no shortcut.
        QVERIFY(form->SearchText->shortcut().isEmpty());
    }

    // A key chosen for Tips in the dialog, OK: every value is stored and the key opens the tips.
    void okStoresAndApplies()
    {
        auto form = openTestWindow(*m_program, [](MainData &) {});
        // The window must be shown and active so that key clicks sent to it later reach its action
        // shortcuts.
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        runDialog(*form, [](TShortcutForm &dialog) {
            // Lines are found through the table index of their action's name, because LineList
            // follows the table.
            ShortcutKeyEdit *tips = dialog.LineList[std::size_t(lineOf("MA_Tips"))].LHotKey;
            // Ctrl+Shift+F5 is code 24692, the value C2 must hold after OK.
            QTest::keyClick(tips, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
            // Clearing the control stores 0 for SearchText, which is checked at D1.
            dialog.LineList[std::size_t(lineOf("SearchText"))].LHotKey->clear();
            // Ctrl+K twice: only the first in the table keeps it.
            QTest::keyClick(dialog.LineList[std::size_t(lineOf("MA_New"))].LHotKey, Qt::Key_K, Qt::ControlModifier);
            QTest::keyClick(dialog.LineList[std::size_t(lineOf("MA_Open"))].LHotKey, Qt::Key_K, Qt::ControlModifier);
        }, true);

        // OK writes every setting, changed or not, so each table name must have a value
        // afterwards.
        Registry registry;
        for (const ShortcutSetting &setting : ShortcutSettings())
            QVERIFY2(registry.hasValue(QLatin1String(setting.name)), setting.name);
        // Tips holds Ctrl+Shift+F5 (24692), the cleared SearchText holds 0, and New and Open both
        // hold Ctrl+K (16459).
        QCOMPARE(registry.readInteger(QStringLiteral("C2"), -1), 24692);
        QCOMPARE(registry.readInteger(QStringLiteral("D1"), -1), 0);
        QCOMPARE(registry.readInteger(QStringLiteral("A1"), -1), 16459);
        QCOMPARE(registry.readInteger(QStringLiteral("A2"), -1), 16459); // stored as chosen
        QCOMPARE(registry.readInteger(QStringLiteral("D4"), -1), 16468); // untouched lines keep theirs
        // 49220 is 0xC000 plus 0x44, Ctrl+Alt+D, a line the dialog left alone.
        QCOMPARE(registry.readInteger(QStringLiteral("I3"), -1), 49220);
        QVERIFY(form->SearchText->shortcut().isEmpty());
        // Open's Ctrl+K is stored but not applied, because New, which comes first in the table,
        // holds it.
        QVERIFY(form->MA_Open->shortcut().isEmpty());

        // The window is activated again after the modal dialog, so the key clicks reach its
        // shortcuts.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QSignalSpy newCommand(form->MA_New, &QAction::triggered);
        QSignalSpy openCommand(form->MA_Open, &QAction::triggered);
        // New and Open ask about the open collection; a scripted Cancel keeps it.
        EpicMessageScript messages;
        messages.answer(131);
        // Ctrl+K fires New and not Open, showing that the shared key went to the first holder.
        QTest::keyClick(form.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(newCommand.size(), 1);
        QCOMPARE(openCommand.size(), 0);

        // The new key opens the tip of the day; a queued step closes it.
        bool opened = false;
        // The tips dialog opens modally, so the check and the close run from a queued step inside
        // its loop; closing it lets the key click return.
        QTimer::singleShot(0, form.get(), [&opened] {
            QWidget *tips = QApplication::activeModalWidget();
            opened = tips && tips->objectName() == QLatin1String("TipForm");
            if (tips)
                tips->close();
        });
        QTest::keyClick(form.get(), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(opened);
    }

    void cancelChangesNothing()
    {
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A1 stores 16462 (Ctrl+N), so the dialog's first line, New, must show that stored value.
        file.write("[General]\nA1=int:16462\n");
        file.close();
        auto form = openTestWindow(*m_program, [](MainData &) {});
        // Bytes are compared rather than values, so any change Cancel makes to the file is caught.
        const QByteArray before = fileBytes(settingsFile());
        runDialog(*form, [](TShortcutForm &dialog) {
            QCOMPARE(dialog.LineList[0].LHotKey->shortcutCode(), 16462);
            // Alt+X on New and the cleared FindTracked are the edits Cancel must discard.
            QTest::keyClick(dialog.LineList[0].LHotKey, Qt::Key_X, Qt::AltModifier);
            dialog.LineList[std::size_t(lineOf("MA_FindTracked"))].LHotKey->clear();
        }, false);
        QCOMPARE(fileBytes(settingsFile()), before);
        // New keeps the stored Ctrl+N and FindTracked keeps Ctrl+T, so Cancel applied nothing to
        // the actions.
        QCOMPARE(form->MA_New->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(form->MA_FindTracked->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    }

    // The dialog keeps to the screen: on a small one its lines scroll.
    void fitsTheScreen()
    {
        auto form = openTestWindow(*m_program, [](MainData &) {});
        TShortcutForm dialog(tableActions(*form), 1, 1, form.get());
        // The dialog must fit the screen's available area, which excludes space the desktop
        // reserves, such as task bars.
        const QRect screen = dialog.screen()->availableGeometry();
        QVERIFY(dialog.height() <= screen.height());
        QVERIFY(dialog.width() <= screen.width());
        auto *area = dialog.findChild<QScrollArea *>();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // All lines fit when the viewport is at least as tall as the lines' preferred height; the
        // vertical scroll bar is expected exactly when they do not fit.
        const bool allShown = area->viewport()->height() >= area->widget()->sizeHint().height();
        QCOMPARE(area->verticalScrollBar()->isVisible(), !allShown);
        // No caption label is narrower than its preferred width, so no caption is cut off.
        for (const tlineitem &line : dialog.LineList)
            QVERIFY(line.LLabel->width() >= line.LLabel->sizeHint().width());
    }

private:
    // Returns Coins.ini in the temporary program folder, which init makes the settings file; tests
    // write it before opening the window to seed stored codes.
    QString settingsFile() const { return m_program->filePath(QStringLiteral("Coins.ini")); }
    std::unique_ptr<QTemporaryDir> m_program;
};

QTEST_MAIN(TestShortcutForm)
#include "test_shortcut_form.moc"
