// The main window's message box calls, its script for tests, and its language commands.
#include "frame/epic_message.h"
#include "frame/main_form.h"
#include "platform/folders.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Returns false when the file cannot be opened or not every byte was written, so callers can
// QVERIFY it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Answers the next real message box once it is up, after looking at it.
void whenShown(TMainForm &form, std::function<void(TEpicMessage &)> look, QPushButton *TEpicMessage::*press)
{
    // ShowEpicMessage blocks inside the dialog's own event loop, so the answer is posted with a
    // zero-delay timer that fires once that loop runs. It finds the dialog among the form's
    // children, lets look read or change it, then clicks the button named by the
    // pointer-to-member. look and press are copied because whenShown returns long before the timer
    // fires.
    QTimer::singleShot(0, &form, [&form, look, press] {
        auto *dialog = form.findChild<TEpicMessage *>();
        QVERIFY(dialog && dialog->isVisible());
        look(*dialog);
        QTest::mouseClick(dialog->*press, Qt::LeftButton);
    });
}

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, keeping the user's real files out of
        // the tests.
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        // init runs before every test function, so each gets a fresh program folder. Replacing the
        // unique_ptr deletes the previous QTemporaryDir, which removes its files, so language
        // files and photos from one test never reach the next.
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        Folders::setProgramFolder(m_program->path());
        Folders::setSettingsFile(m_program->filePath(QStringLiteral("Coins.ini")));
    }

    void scriptAnswersInsteadOfTheWindow()
    {
        TMainForm form;
        EpicMessageScript script;
        // Scripted answers are used in order, one per message. The true on the first answer ticks
        // the ask box, which epicAskChecked reports; the second answer leaves it cleared.
        script.answer(EpicButton2, true);
        script.answer(EpicCancel);

        const QString question = QStringLiteral("Your changes have not been saved.\rDo you want to save your changes before continuing?");
        // The two booleans are recorded as ShowCancel and ShowAsk and the last number as
        // CountryImageNo. The scripted EpicButton2 comes back as 130.
        QCOMPARE(form.ShowEpicMessage(question, QStringLiteral("Save"), QStringLiteral("Discard"),
                                      QStringLiteral("Cancel"), false, true, 0),
                 130);
        QVERIFY(form.epicAskChecked());
        // An empty third caption leaves only Yes and No among shownButtons. The scripted
        // EpicCancel comes back as 128 without a fault because Cancel is shown here.
        QCOMPARE(form.ShowEpicMessage(QStringLiteral("Delete?"), QStringLiteral("Yes"), QStringLiteral("No"),
                                      QString(), true, false, 1),
                 128);
        QVERIFY(!form.epicAskChecked());

        // The script records each message it answered, with the captions and flags it was given,
        // in call order.
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked()[0].Messagetext, question);
        QCOMPARE(script.asked()[0].shownButtons(),
                 (QStringList{QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")}));
        QVERIFY(script.asked()[0].ShowAsk);
        QCOMPARE(script.asked()[1].shownButtons(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        QVERIFY(script.asked()[1].ShowCancel);
        QCOMPARE(script.asked()[1].CountryImageNo, 1);
        QCOMPARE(script.faults(), 0);
    }

    void scriptFaults_data()
    {
        QTest::addColumn<int>("scripted"); // 0: nothing scripted
        QTest::addColumn<int>("expected");
        // Each row breaks the script once. With no answer left the call returns 129, the value of
        // the first button. An answer for a button that is not shown, here the second one whose
        // caption is a single space, or Cancel while ShowCancel is false, is still returned, but
        // it counts as a fault.
        QTest::newRow("no answer left takes the first button") << 0 << 129;
        QTest::newRow("answer of a hidden button") << 130 << 130;
        QTest::newRow("Cancel that is not shown") << 128 << 128;
    }

    void scriptFaults()
    {
        QFETCH(int, scripted);
        QFETCH(int, expected);
        TMainForm form;
        EpicMessageScript script;
        if (scripted)
            script.answer(scripted);
        // The fault is also logged as a warning holding the message text. ignoreMessage fails the
        // test if that warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Gone")));
        QCOMPARE(form.ShowEpicMessage(QStringLiteral("Gone"), QStringLiteral("OK"), QStringLiteral(" "),
                                      QString(), false, false, 0),
                 expected);
        QCOMPARE(script.faults(), 1);
    }

    // Without a script the window is shown; the check box state is read after it closes and
    // starts cleared at every call.
    void windowShownWithoutScript()
    {
        TMainForm form;
        // It starts true, so the check below passes only if the dialog really opened with the box
        // cleared.
        bool startedChecked = true;
        whenShown(form, [&](TEpicMessage &dialog) {
            startedChecked = dialog.AskBox2->isChecked();
            // Ticking the box and then pressing Button2 yields 130, and epicAskChecked reports the
            // tick once the window is closed.
            dialog.AskBox2->setChecked(true);
        }, &TEpicMessage::Button2);
        QCOMPARE(form.ShowEpicMessage(QStringLiteral("Remove the picture?"), QStringLiteral("Yes"),
                                      QStringLiteral("No"), QString(), false, true, 0),
                 130);
        QVERIFY(!startedChecked);
        QVERIFY(form.epicAskChecked());

        // This time the box is left as it opened, so finding it cleared shows the previous call's
        // tick was not carried over.
        whenShown(form, [&](TEpicMessage &dialog) { startedChecked = dialog.AskBox2->isChecked(); },
                  &TEpicMessage::Button1);
        QCOMPARE(form.ShowEpicMessage(QStringLiteral("Again?"), QStringLiteral("Yes"), QStringLiteral("No"),
                                      QString(), false, true, 0),
                 129);
        QVERIFY(!startedChecked);
        QVERIFY(!form.epicAskChecked());
    }

    void pictureChoice_data()
    {
        QTest::addColumn<QString>("photoName"); // empty: none in the program folder
        QTest::addColumn<QString>("seriesPicture"); // the selected series' first picture; null: none selected
        QTest::addColumn<int>("CountryImageNo");
        QTest::addColumn<bool>("shown");
        // Rows with CountryImageNo 1 or 2 show the program folder's Photo file, matched in any
        // case, but only while a series is selected. With 0 or -1 the selected series' first
        // picture is used instead, and it is shown only if that file exists.
        QTest::newRow("program photo") << "Photo.jpg" << "" << 1 << true;
        QTest::newRow("program photo in other case") << "photo.JPG" << "" << 2 << true;
        QTest::newRow("no program photo") << "" << "" << 1 << false;
        QTest::newRow("program photo, no series selected") << "Photo.jpg" << QString() << 1 << false;
        QTest::newRow("program photo over series picture") << "Photo.jpg" << "~Missing.jpg" << 1 << true;
        QTest::newRow("no series selected") << "Photo.jpg" << QString() << 0 << false;
        QTest::newRow("series picture in program folder") << "" << "~Series.jpg" << 0 << true;
        QTest::newRow("series picture by full path") << "" << "*Series.jpg" << -1 << true;
        QTest::newRow("series picture missing") << "Photo.jpg" << "~Missing.jpg" << 0 << false;
        QTest::newRow("series without picture") << "Photo.jpg" << "" << 0 << false;
    }

    void pictureChoice()
    {
        QFETCH(QString, photoName);
        QFETCH(QString, seriesPicture);
        QFETCH(int, CountryImageNo);
        QFETCH(bool, shown);
        // Any readable image does; it is written under the photo name when one is given and always
        // as Series.jpg.
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::gray);
        if (!photoName.isEmpty())
            QVERIFY(image.save(Folders::programFolder() + photoName, "JPG"));
        QVERIFY(image.save(Folders::programFolder() + QStringLiteral("Series.jpg"), "JPG"));
        TMainForm form;
        if (!seriesPicture.isNull()) {
            // "*" stands for the program folder written out in full.
            seriesPicture.replace(QLatin1Char('*'), Folders::programFolder());
            // The series is added without a parent and selected, so the message can read its
            // Obverse picture.
            SeriesNode *series = form.data().Tree.addNode(nullptr, QStringLiteral("Series"));
            series->info.Obverse = seriesPicture;
            form.selectSeries(series);
        }
        // Starting from the opposite of the expected value means the comparison fails unless the
        // dialog itself set Showimage.
        bool showImage = !shown;
        whenShown(form, [&](TEpicMessage &dialog) { showImage = dialog.Showimage; }, &TEpicMessage::Button1);
        // The button pressed does not matter here; only the dialog's Showimage flag is compared.
        form.ShowEpicMessage(QStringLiteral("Notice"), QStringLiteral("OK"), QString(), QString(), false,
                             false, CountryImageNo);
        QCOMPARE(showImage, shown);
    }

    void translateFollowsTheLanguage()
    {
        // Discard has a translation, while Modified is present but empty.
        QVERIFY(writeFile(Folders::programFolder() + QStringLiteral("German.INI"),
                          "[Quote]\nDiscard=Verwerfen\nModified=\n"));
        TMainForm form;
        const auto discard = [&] {
            return form.Translate(QStringLiteral("Quote"), QStringLiteral("Discard"), QStringLiteral("Discard"));
        };
        QCOMPARE(discard(), QStringLiteral("Discard"));
        form.SetLanguage(LanguageGerman);
        QCOMPARE(form.Currentlanguage(), int(LanguageGerman));
        QCOMPARE(discard(), QStringLiteral("Verwerfen"));
        // Section and key are matched regardless of case. The empty value comes back as an empty
        // string, not as the default "Modified".
        QCOMPARE(form.Translate(QStringLiteral("quote"), QStringLiteral("MODIFIED"), QStringLiteral("Modified")),
                 QString());
        // Switching back to English restores each default text.
        form.MA_LEnglishExecute();
        QCOMPARE(discard(), QStringLiteral("Discard"));
    }

    // A language command for the language in use re-applies nothing.
    void sameLanguageTwiceAppliesOnce()
    {
        TMainForm form;
        QObject window;
        int applied = 0;
        // The callback counts how often the language is applied to the registered window. Choosing
        // Spanish twice counts once, and English then counts again.
        form.language().addClient(&window, [&] { ++applied; });
        form.MA_LspanishExecute();
        form.MA_LspanishExecute();
        QCOMPARE(applied, 1);
        form.MA_LEnglishExecute();
        QCOMPARE(applied, 2);
    }

    void unreadableLanguageFileIsReported()
    {
        // A folder named Dutch.INI makes the language file impossible to read as a file, which
        // leads to the report.
        QVERIFY(QDir().mkpath(Folders::programFolder() + QStringLiteral("Dutch.INI")));
        TMainForm form;
        EpicMessageScript script;
        script.answer(EpicButton1);
        // The read failure is also logged as a warning containing "cannot read", and the test
        // fails if it is missing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read")));
        form.MA_LdutchExecute();
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked()[0].Messagetext.contains(QStringLiteral("Dutch.INI")));
        QCOMPARE(script.asked()[0].shownButtons(), QStringList{QStringLiteral("OK")});
        // After the failed load, lookups return their defaults.
        QCOMPARE(form.Translate(QStringLiteral("Quote"), QStringLiteral("Yes"), QStringLiteral("Yes")),
                 QStringLiteral("Yes"));
    }

private:
    // It is held by unique_ptr so that init can replace the folder for each test function.
    std::unique_ptr<QTemporaryDir> m_program;
};

// QTEST_MAIN creates the application and runs each private slot in declaration order.
QTEST_MAIN(TestMainForm)
#include "test_main_form.moc"
