// The help menu's commands: the About box with the collection's counts, the support mail handed
// to the desktop's mail program, and the project's web page.
#include "frame/about_form.h"
#include "frame/epic_message_seam.h"
#include "frame/main_form.h"
#include "frame/support_mail.h"
#include "platform/folders.h"
#include "platform/widgets/launcher_seam.h"
#include "test_window.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

const QString kAddress = QStringLiteral(ORRINDEL_SUPPORT_ADDRESS);
const QString kHomePage = QStringLiteral(ORRINDEL_HOME_PAGE);

// 57 folders with the root, 12 coins and 340 price entries.
void fillCounted(MainData &data)
{
    SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
    root->info.CoinType = 1;
    SeriesNode *last = root;
    for (int i = 0; i < 56; ++i) {
        last = data.Tree.addNode(i % 8 ? last : root, QStringLiteral("Series %1").arg(i));
        last->info.CoinType = 1000 + i;
    }
    for (int i = 0; i < 12; ++i) {
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = 1000;
        coin->Year = 1900 + i;
        coin->Folder = root->child(0);
        data.CoinList.push_back(std::move(coin));
    }
    for (int i = 0; i < 340; ++i) {
        auto entry = std::make_unique<tPriceInfo>();
        entry->CoinType = 1000 + i % 56;
        entry->Year = 1800 + i;
        data.PriceList.push_back(std::move(entry));
    }
}

void writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(size, 'x')) == size);
}

// The mail's body back from its address, line by line.
QStringList bodyOf(const QUrl &url)
{
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    return query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).split(QStringLiteral("\r\n"));
}

tEbook book(const QString &pdf, quint8 status, int entries)
{
    tEbook b;
    b.PdfFileName = pdf;
    b.Status = status;
    for (int i = 0; i < entries; ++i) {
        b.SeriesNumbers.append(100 + i);
        b.PageNumbers.append(i + 1);
    }
    return b;
}

} // namespace

class TestHelpCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
    }

    void aboutShowsTheCollectionsCounts()
    {
        auto form = openTestWindow(*m_program, fillCounted);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->MA_About->isEnabled());
        form->MA_About->trigger();

        QPointer<TAboutForm> about = form->findChild<TAboutForm *>();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->CoinsLabel->text(), QStringLiteral("Coins on file: 12"));
        QCOMPARE(about->PricesLabel->text(), QStringLiteral("Prices on file: 340"));
        QCOMPARE(about->SeriesLabel->text(), QStringLiteral("Series defined: 57"));
        QCOMPARE(about->VersionLabel->text(), QStringLiteral("Version " ORRINDEL_VERSION));
        QCOMPARE(about->OKBtn->text(), QStringLiteral("OK"));
        // Centred on the main window, frame on frame.
        QVERIFY(qAbs(about->frameGeometry().center().x() - form->frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(about->frameGeometry().center().y() - form->frameGeometry().center().y()) <= 1);

        // Moved past the main window's top left corner, it is held at that corner.
        about->move(form->frameGeometry().topLeft() - QPoint(50, 40));
        QTRY_COMPARE(about->frameGeometry().topLeft(), form->frameGeometry().topLeft());

        about->OKBtn->click();
        QTRY_VERIFY(about.isNull()); // closed and freed

        form->MA_About->trigger();
        about = form->findChild<TAboutForm *>();
        QVERIFY(about);
        QTest::keyClick(about, Qt::Key_Escape);
        QTRY_VERIFY(about.isNull());
    }

    void aboutClosesWhenAnotherWindowIsActivated()
    {
        auto form = openTestWindow(*m_program, fillCounted);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->MA_AboutExecute();
        QPointer<TAboutForm> about = form->findChild<TAboutForm *>();
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowActive(about));

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(about.isNull());
    }

    void aboutStaysInsideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("moved");
        QTest::addColumn<QPoint>("kept");
        // The main window reaches from 100, 100 to 900, 700.
        QTest::newRow("past the left and the bottom") << QRect(50, 650, 300, 200) << QPoint(100, 500);
        QTest::newRow("past the right and the top") << QRect(700, 20, 300, 200) << QPoint(600, 100);
        QTest::newRow("inside stays") << QRect(300, 300, 300, 200) << QPoint(300, 300);
        QTest::newRow("touching the corner stays") << QRect(600, 500, 300, 200) << QPoint(600, 500);
    }
    void aboutStaysInsideTheMainWindow()
    {
        QFETCH(QRect, moved);
        QFETCH(QPoint, kept);
        const QRect result = keepInsideMainWindow(moved, QRect(QPoint(100, 100), QPoint(899, 699)));
        QCOMPARE(result.topLeft(), kept);
        QCOMPARE(result.size(), moved.size());
    }

    // Cat.pdf with its index of three entries, Old.PDF without one.
    void mailBodyListsTheInstallation()
    {
        const QString folder = QStringLiteral("/opt/P/");
        std::vector<std::unique_ptr<tEbook>> library;
        library.push_back(std::make_unique<tEbook>(book(folder + QStringLiteral("Cat.pdf"), 0, 3)));
        library.push_back(std::make_unique<tEbook>(book(folder + QStringLiteral("Old.PDF"), 1, 0)));
        library.push_back(std::make_unique<tEbook>(book(folder + QStringLiteral("Short.pdf"), 2, 0)));
        const QList<FolderFile> files{{QStringLiteral("Tips.ini"), 10},     {QStringLiteral("Old.PDF"), 2000},
                                      {QStringLiteral("Cat.eBook"), 24},    {QStringLiteral("cat.pdf.bak"), 5},
                                      {QStringLiteral("Cat.pdf"), 1000},    {QStringLiteral("Short.pdf"), 300},
                                      {QStringLiteral("Short.EBOOK"), 4}};

        const QStringList expected{
            QStringLiteral("Please describe in this space how we can assist you with Orrindel..."),
            QString(), QString(), QString(), QString(), QString(), QString(),
            QStringLiteral("Any or all of the information below can be deleted if you don't want to share this "
                           "information with the support staff.  However, this data was designed to be helpful in "
                           "resolving most common support issues."),
            QString(),
            QStringLiteral("Version V"),
            QStringLiteral("Directory /opt/P/"),
            QString(),
            QStringLiteral("eBook Library list:"),
            QStringLiteral("-------------------"),
            QStringLiteral("/opt/P/Cat.pdf"),
            QStringLiteral("   Matching eBook file found"),
            QStringLiteral("   3 pages indexed"),
            QStringLiteral("/opt/P/Old.PDF"),
            QStringLiteral("   Matching eBook file NOT found"),
            QStringLiteral("   0 pages indexed"),
            QStringLiteral("/opt/P/Short.pdf"),
            QStringLiteral("   Error encountered reading eBook file"),
            QStringLiteral("   0 pages indexed"),
            QString(),
            QStringLiteral("PDF File List"),
            QStringLiteral("-------------"),
            QStringLiteral("Cat.pdf  (1000)"),
            QStringLiteral("Old.PDF  (2000)"),
            QStringLiteral("Short.pdf  (300)"),
            QString(),
            QStringLiteral("eBook File List"),
            QStringLiteral("---------------"),
            QStringLiteral("Cat.eBook  (24)"),
            QStringLiteral("Short.EBOOK  (4)"),
            QString(),
        };
        const QStringList body = supportMailBody(QStringLiteral("Version V"), folder, library, files);
        for (int i = 0; i < std::min(body.size(), expected.size()); ++i)
            QCOMPARE(body.at(i), expected.at(i));
        QCOMPARE(body.size(), expected.size());
    }

    void mailAddressEncodesTheBody_data()
    {
        QTest::addColumn<QStringList>("body");
        QTest::addColumn<QByteArray>("encodedBody");
        QTest::newRow("blanks") << QStringList{QStringLiteral("a b")} << QByteArray("a%20b");
        QTest::newRow("line ends are CR LF") << QStringList{QStringLiteral("one"), QStringLiteral("two"), QString()}
                                             << QByteArray("one%0D%0Atwo%0D%0A");
        QTest::newRow("delimiters of the address")
            << QStringList{QStringLiteral("Directory /home/a&b?c#d%e=f+g/")}
            << QByteArray("Directory%20%2Fhome%2Fa%26b%3Fc%23d%25e%3Df%2Bg%2F");
        QTest::newRow("letters beyond ASCII in UTF-8") << QStringList{QStringLiteral("M\u00fcnzen")}
                                                       << QByteArray("M%C3%BCnzen");
    }
    void mailAddressEncodesTheBody()
    {
        QFETCH(QStringList, body);
        QFETCH(QByteArray, encodedBody);
        const QUrl url = supportMailUrl(QStringLiteral("help@example.org"), QStringLiteral("Orrindel assistance"), body);
        QVERIFY(url.isValid());
        QCOMPARE(url.toEncoded(),
                 QByteArray("mailto:help@example.org?subject=Orrindel%20assistance&body=") + encodedBody);
        QCOMPARE(bodyOf(url), body.join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n")));
    }

    void supportMail_data()
    {
        QTest::addColumn<QString>("lastFile");
        QTest::addColumn<int>("answer"); // to the attachment question
        QTest::addColumn<bool>("mailed");
        QTest::addColumn<bool>("attachNotice");

        QTest::newRow("no collection file: no question") << "" << 0 << true << false;
        QTest::newRow("blank file name counts as none") << "   " << 0 << true << false;
        QTest::newRow("Yes: mail and the file to attach") << "Coins.QVD" << int(EpicButton1) << true << true;
        QTest::newRow("No: mail only") << "Coins.QVD" << int(EpicButton2) << true << false;
        QTest::newRow("Cancel: nothing") << "Coins.QVD" << int(EpicButton3) << false << false;
    }
    void supportMail()
    {
        QFETCH(QString, lastFile);
        QFETCH(int, answer);
        QFETCH(bool, mailed);
        QFETCH(bool, attachNotice);

        // The program folder holds one catalogue without its index.
        writeFile(m_program->filePath(QStringLiteral("Guide.PDF")), 1234);
        auto form = openTestWindow(*m_program, fillCounted);
        const QString fullPath = m_program->filePath(QStringLiteral("Coins.QVD"));
        form->data().LastFileName = lastFile.trimmed().isEmpty() ? lastFile : fullPath;

        EpicMessageScript messages;
        if (answer)
            messages.answer(answer);
        messages.answer(EpicButton1); // for the notice, if any
        LauncherScript launcher;
        QVERIFY(form->MA_EmailHollowfen->isEnabled());
        form->MA_EmailHollowfen->trigger();

        QList<EpicMessageRequest> asked = messages.asked();
        if (answer) {
            QVERIFY(!asked.isEmpty());
            const EpicMessageRequest question = asked.takeFirst();
            QCOMPARE(question.Messagetext,
                     QStringLiteral("This option will send an email to Hollowfen Software's support staff.  "
                                    "Would you like to attach this collection file to the email?"));
            QCOMPARE(question.shownButtons(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No"),
                                                           QStringLiteral("Cancel")}));
            QVERIFY(!question.ShowCancel);
        }
        QCOMPARE(launcher.opened().size(), mailed ? 1 : 0);
        if (mailed) {
            const QUrl url = launcher.opened().constFirst();
            QCOMPARE(url.scheme(), QStringLiteral("mailto"));
            QCOMPARE(url.path(), kAddress);
            QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                     QStringLiteral("Orrindel assistance"));
            const QStringList body = bodyOf(url);
            QVERIFY(body.contains(QStringLiteral("Version " ORRINDEL_VERSION)));
            QVERIFY(body.contains(QStringLiteral("Directory ") + Folders::programFolder()));
            QVERIFY(body.contains(QStringLiteral("Guide.PDF  (1234)")));
        }
        QCOMPARE(asked.size(), attachNotice ? 1 : 0);
        if (attachNotice) {
            QCOMPARE(asked.constFirst().Messagetext,
                     QStringLiteral("Please attach your collection file to the email:\r") + fullPath);
            QCOMPARE(asked.constFirst().shownButtons(), QStringList{QStringLiteral("OK")});
        }
        QCOMPARE(messages.faults(), 0);
        QVERIFY(!form->data().DataModified);
    }

    void failedLaunchIsShown_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("notice");
        QTest::newRow("mail program") << "MA_EmailHollowfen"
                                      << QStringLiteral("Orrindel could not start your email program. Please write to ") +
                                             kAddress + QLatin1Char('.');
        QTest::newRow("web browser") << "MA_webpage"
                                     << QStringLiteral("Orrindel could not open the web page\r") + kHomePage;
    }
    void failedLaunchIsShown()
    {
        QFETCH(QString, command);
        QFETCH(QString, notice);
        auto form = openTestWindow(*m_program, fillCounted);
        form->data().LastFileName = m_program->filePath(QStringLiteral("Coins.QVD"));
        EpicMessageScript messages;
        if (command == QLatin1String("MA_EmailHollowfen"))
            messages.answer(EpicButton1); // attach: the failure alone is shown, not the attachment
        messages.answer(EpicButton1);
        LauncherScript launcher;
        launcher.failNext();
        form->findChild<QAction *>(command)->trigger();

        QCOMPARE(launcher.opened().size(), 1);
        QVERIFY(!messages.asked().isEmpty());
        QCOMPARE(messages.asked().constLast().Messagetext, notice);
        QCOMPARE(messages.pending(), 0);
    }

    void webPageOpensTheHomePage()
    {
        auto form = openTestWindow(*m_program, fillCounted);
        EpicMessageScript messages;
        LauncherScript launcher;
        QVERIFY(form->MA_webpage->isEnabled());
        form->MA_webpage->trigger();
        QCOMPARE(launcher.opened(), QList<QUrl>{QUrl(kHomePage)});
        QVERIFY(messages.asked().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_program;
};

QTEST_MAIN(TestHelpCommands)
#include "test_help_commands.moc"
