// The tip of the day: the tips read from "Tips.ini" for the user's language, stepping through
// them, what the dialog shows and stores when it closes, and the shipped tips file.
#include "frame/main_form.h"
#include "frame/tip_form.h"
#include "frame/tips.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "test_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Points at the tips file the program ships, found relative to the test sources.
const QString kShippedTips = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/sources/Tips.ini");

// Holds five English tips and one German tip; there is no Norwegian section, so that language
// reads as having no tips.
const QByteArray kFiveTips = "[English]\n"
                             "T1=First\nT2=Second\nT3=Third\nT4=Fourth\nT5=Fifth\n"
                             "[German]\n"
                             "T1=Erster\n";

// Checks that every byte is written. QFile closes at the end of the function, before the code
// under test reads the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

struct Stored {
    int index;
    bool show;
};

Stored storedTipSettings()
{
    // A missing index reads as -99 and a missing option as true, so an index of -99 means nothing
    // has been stored yet.
    Registry registry;
    return {registry.readInteger(QStringLiteral("Tip Index"), -99), registry.readBool(QStringLiteral("Show Tips"), true)};
}

} // namespace

class TestTips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        Folders::setProgramFolder(m_program->path());
        Folders::setSettingsFile(m_program->filePath(QStringLiteral("Coins.ini")));
    }

    void lineRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("tips");

        // These rows cover how a section's lines become tips: key and text are trimmed, a line
        // without '=' is itself the tip, the text starts after the first '=' only, lines starting
        // with ';' and blank lines are skipped, and a repeated key adds another tip.
        QTest::newRow("blanks around key and text") << QByteArray("[English]\n  k1 =   Hello world  \n") << "English"
                                                    << QStringList{"Hello world"};
        QTest::newRow("line without equals is whole") << QByteArray("[English]\nA tip without equals\n") << "English"
                                                      << QStringList{"A tip without equals"};
        QTest::newRow("text cut at the first equals") << QByteArray("[English]\nk=a=b\n") << "English"
                                                      << QStringList{"a=b"};
        QTest::newRow("notes and empty lines skipped")
            << QByteArray("[English]\n; note\n\n   \nk=tip\n") << "English" << QStringList{"tip"};
        QTest::newRow("a key used twice is two tips") << QByteArray("[English]\nk=one\nk=two\n") << "English"
                                                      << QStringList{"one", "two"};
        // Section names match regardless of letter case and surrounding blanks.
        QTest::newRow("section name in other letter case") << QByteArray("[ eNGLISH ]\nk=tip\n") << "English"
                                                           << QStringList{"tip"};
        // Only the first section with the name counts. The 'x' before any section, the 'b' in
        // Other and the later [english] 'c=3' are all ignored, leaving '1'.
        QTest::newRow("first section of a name counts")
            << QByteArray("x=before any section\n[English]\na=1\n[Other]\nb=2\n[english]\nc=3\n") << "English"
            << QStringList{"1"};
        QTest::newRow("other sections only") << QByteArray("[German]\na=1\n") << "Norwegian" << QStringList{};
        QTest::newRow("CR LF line ends") << QByteArray("[English]\r\na=1\r\nb=2\r\n") << "English"
                                         << QStringList{"1", "2"};
        // With a byte-order mark the text is read as UTF-8; without one, the single byte \xFC is
        // read as an 8-bit character, giving 'Münze'.
        QTest::newRow("byte-order mark and accented text")
            << QByteArray("\xEF\xBB\xBF[German]\nt=M\xC3\xBCnzen f\xC3\xBCr Sammler\n") << "German"
            << QStringList{QStringLiteral("Münzen für Sammler")};
        QTest::newRow("8-bit text without a mark") << QByteArray("[German]\nt=M\xFCnze\n") << "German"
                                                   << QStringList{QStringLiteral("Münze")};
    }

    void lineRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QStringList, tips);
        QCOMPARE(readTips(file, section), tips);
    }

    void sectionOfLanguage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("section");
        // Language codes map to tip sections; codes outside the listed ones, such as 0 and 9, fall
        // back to English.
        QTest::newRow("English") << 1 << "English";
        QTest::newRow("Spanish") << 2 << "Spanish";
        QTest::newRow("German") << 4 << "German";
        QTest::newRow("Norwegian") << 7 << "Norwegian";
        QTest::newRow("Dutch") << 8 << "Dutch";
        QTest::newRow("code 9") << 9 << "English";
        QTest::newRow("code 0") << 0 << "English";
    }

    void sectionOfLanguage()
    {
        QFETCH(int, code);
        QFETCH(QString, section);
        QCOMPARE(tipsSectionName(code), section);
    }

    void stepping_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        // Stepping wraps at both ends, and with no tips both directions give 0. A stored index
        // outside 0 to count-1 steps forward to 0 and back to the last tip, so 9 with 5 tips gives
        // 0 and 4.
        QTest::newRow("last wraps to the first") << 4 << 5 << 0 << 3;
        QTest::newRow("first wraps to the last") << 0 << 5 << 1 << 4;
        QTest::newRow("no tips") << 0 << 0 << 0 << 0;
        QTest::newRow("stored index past a shortened file") << 9 << 5 << 0 << 4;
        QTest::newRow("stored index one past the end") << 5 << 5 << 0 << 4;
        QTest::newRow("negative stored index") << -3 << 5 << 0 << 4;
    }

    void stepping()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, next);
        QFETCH(int, previous);
        QCOMPARE(nextTipIndex(index, count), next);
        QCOMPARE(previousTipIndex(index, count), previous);
    }

    // What the dialog shows as it opens, after Previous, and what it stores when it closes.
    void dialog_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no tips file
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("storedIndex");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("afterPrevious");
        QTest::addColumn<int>("indexWritten");

        // The dialog opens on the tip after the stored index: index 4 of five wraps to 0, 'First',
        // and Previous goes back to 4, 'Fifth', which is what closing stores.
        QTest::newRow("five tips, index 4: the first, then the fifth")
            << kFiveTips << 1 << 4 << "First" << "Fifth" << 4;
        // Index 0 opens on 1, 'Second', and Previous returns to 0, which is stored on close.
        QTest::newRow("fresh start opens with the second") << kFiveTips << 1 << 0 << "Second" << "First" << 0;
        // German has one tip, so Next and Previous both stay on index 0.
        QTest::newRow("German section") << kFiveTips << 4 << 0 << "Erster" << "Erster" << 0;
        // With no file, or no section for the language, the text stays empty and 0 is stored
        // whatever index came in.
        QTest::newRow("no file") << QByteArray() << 1 << 3 << "" << "" << 0;
        QTest::newRow("Norwegian without its section") << kFiveTips << 7 << 0 << "" << "" << 0;
    }

    void dialog()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, language);
        QFETCH(int, storedIndex);
        QFETCH(QString, opening);
        QFETCH(QString, afterPrevious);
        QFETCH(int, indexWritten);
        if (!file.isEmpty())
            writeFile(m_program->filePath(QStringLiteral("Tips.ini")), file);

        // TipHost is given these locals, so the form's changes to the index and to the show option
        // can be read here after each click.
        int TipIndex = storedIndex;
        bool UseTips = true;
        TipHost host{TipIndex, UseTips, language, 1, 1, {}, {}};
        // The form deletes itself when closed; QPointer becomes null at that moment, which the
        // last check waits for.
        auto *form = new TTipForm(host);
        form->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TTipForm> alive(form);
        QCOMPARE(form->TipText->text(), opening);
        form->PrevBtn->click();
        QCOMPARE(form->TipText->text(), afterPrevious);
        // With no tips, Next sets the index to 0 from the stored 3.
        if (file.isEmpty()) {
            form->NextBtn->click();
            QCOMPARE(TipIndex, 0);
        }
        QCOMPARE(storedTipSettings().index, -99); // nothing stored before the dialog closes
        form->CloseBtn->click();
        QCOMPARE(storedTipSettings().index, indexWritten);
        // Deletion on close goes through the event loop, so QTRY waits for it.
        QTRY_VERIFY(alive.isNull()); // freed on close
    }

    void dialogTexts_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("buttons"); // previous, next, close, the check box
        QTest::newRow("English") << false << "Orrindel \"Tip of the day\""
                                 << QStringList{"Previous tip", "Next tip", "Close", "Show this dialog box next time"};
        QTest::newRow("German") << true << "Tipp des Tages"
                                << QStringList{"Voriger Tipp", "Weiter", "Schließen", "Wieder zeigen"};
    }

    void dialogTexts()
    {
        QFETCH(bool, german);
        QFETCH(QString, caption);
        QFETCH(QStringList, buttons);
        int TipIndex = 0;
        bool UseTips = false;
        TipHost host{TipIndex, UseTips, 1, 1, 1, {}, {}};
        if (german) {
            // The translate hook replaces texts of the Tips section by key and returns the English
            // text for any other section or unknown key.
            host.translate = [](const char *section, const char *key, const char *english) {
                static const QHash<QString, QString> texts{
                    {"Caption", "Tipp des Tages"}, {"Show tips", "Wieder zeigen"}, {"Next tip", "Weiter"},
                    {"Previous tip", "Voriger Tipp"}, {"Close", QStringLiteral("Schließen")}};
                return QString::fromLatin1(section) == QLatin1String("Tips")
                           ? texts.value(QString::fromLatin1(key), QString::fromUtf8(english))
                           : QString::fromUtf8(english);
            };
        }
        TTipForm form(host);
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE((QStringList{form.PrevBtn->text(), form.NextBtn->text(), form.CloseBtn->text(),
                              form.ShowTipsBox->text()}),
                 buttons);
        // With UseTips false, the box starts unchecked.
        QVERIFY(!form.ShowTipsBox->isChecked());
    }

    // The box sets the option at once; the close box and Escape store it like the button.
    void checkBoxStoredAtClose_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("Close button") << "button";
        QTest::newRow("window's close box") << "close box";
        QTest::newRow("Escape") << "escape";
    }

    void checkBoxStoredAtClose()
    {
        QFETCH(QString, closing);
        writeFile(m_program->filePath(QStringLiteral("Tips.ini")), kFiveTips);
        // Index 1 opens on 2, and Next moves to 3, the index every way of closing must store.
        int TipIndex = 1;
        bool UseTips = true;
        TipHost host{TipIndex, UseTips, 1, 1, 1, {}, {}};
        auto *form = new TTipForm(host);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->ShowTipsBox->isChecked());
        // Clicking the box clears UseTips at once, before the dialog closes.
        form->ShowTipsBox->click();
        QCOMPARE(UseTips, false);
        form->NextBtn->click();
        if (closing == QLatin1String("button"))
            form->CloseBtn->click();
        else if (closing == QLatin1String("close box"))
            form->close();
        else
            QTest::keyClick(form, Qt::Key_Escape);
        // Whichever way the window closes, index 3 and the cleared option reach the settings.
        const Stored stored = storedTipSettings();
        QCOMPARE(stored.index, 3);
        QCOMPARE(stored.show, false);
    }

    // Tip of the day from the Tools menu, stepped and closed by a queued step while it is modal.
    void throughTheCommand()
    {
        writeFile(m_program->filePath(QStringLiteral("Tips.ini")), kFiveTips);
        {
            // The registry object is scoped so that it ends before the window is created and reads
            // the settings.
            Registry registry;
            QVERIFY(registry.writeInteger(QStringLiteral("Tip Index"), 2));
        }
        auto form = openTestWindow(*m_program, [](MainData &) {});
        QCOMPARE(form->settings().TipIndex, 2);
        QVERIFY(form->MA_Tips->isEnabled());

        QStringList seen;
        // The command runs the dialog modally, so these steps are queued to run inside its loop.
        // Index 2 opens on 3, 'Fourth', and Next gives 4, 'Fifth'.
        QTimer::singleShot(0, form.get(), [&seen] {
            auto *tips = qobject_cast<TTipForm *>(QApplication::activeModalWidget());
            QVERIFY(tips);
            seen << tips->TipText->text();
            tips->NextBtn->click();
            seen << tips->TipText->text();
            tips->ShowTipsBox->click();
            tips->CloseBtn->click();
        });
        form->MA_Tips->trigger();
        QCOMPARE(seen, (QStringList{"Fourth", "Fifth"}));
        // After closing, both the window's own settings and the stored values hold index 4 and the
        // cleared option, and the dialog has been freed.
        QCOMPARE(form->settings().TipIndex, 4);
        QCOMPARE(form->settings().UseTips, false);
        const Stored stored = storedTipSettings();
        QCOMPARE(stored.index, 4);
        QCOMPARE(stored.show, false);
        QVERIFY(!form->findChild<TTipForm *>());
    }

    // The deferred start-up shows the tip while the option is on, without waiting for it.
    void atStartUp_data()
    {
        QTest::addColumn<bool>("showTips");
        QTest::newRow("tips on") << true;
        QTest::newRow("tips off") << false;
    }

    void atStartUp()
    {
        QFETCH(bool, showTips);
        writeFile(m_program->filePath(QStringLiteral("Tips.ini")), kFiveTips);
        {
            Registry registry;
            QVERIFY(registry.writeBool(QStringLiteral("Show Tips"), showTips));
        }
        auto form = openTestWindow(*m_program, [](MainData &) {});
        // Calls the start-up step directly instead of waiting for the timer. It returns while the
        // tip dialog is still visible, and the window stays enabled.
        form->Timer1Timer();
        QVERIFY(form->isEnabled());
        auto *tips = form->findChild<TTipForm *>();
        QCOMPARE(tips != nullptr, showTips);
        if (tips) {
            QVERIFY(tips->isVisible());
            QCOMPARE(tips->windowModality(), Qt::ApplicationModal);
            // With no stored index, the dialog opens on 'Second', index 1, and closing stores 1.
            QCOMPARE(tips->TipText->text(), QStringLiteral("Second"));
            tips->CloseBtn->click();
            QCOMPARE(storedTipSettings().index, 1);
        }
    }

    // Every language the program ships has as many tips as English, and none is empty.
    void shippedTips()
    {
        QFile file(kShippedTips);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(kShippedTips));
        const QByteArray bytes = file.readAll();
        // The shipped file must start with the UTF-8 byte-order mark so its accented text is read
        // as UTF-8, which the last check confirms through 'ü'.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList english = readTips(bytes, QStringLiteral("English"));
        const QStringList german = readTips(bytes, QStringLiteral("German"));
        QVERIFY(english.size() >= 10);
        // German must have one tip for each English tip.
        QCOMPARE(german.size(), english.size());
        for (const QStringList *tips : {&english, &german}) {
            for (const QString &tip : *tips)
                QVERIFY2(!tip.isEmpty(), "an empty tip");
        }
        QVERIFY(german.join(QString()).contains(QStringLiteral("ü"))); // read as UTF-8
    }

private:
    std::unique_ptr<QTemporaryDir> m_program;
};

QTEST_MAIN(TestTips)
#include "test_tips.moc"
