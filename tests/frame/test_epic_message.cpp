// The message box window: the answers it gives and how it lays a message out.
#include "frame/epic_message.h"
#include "platform/widgets/window_placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Caption for the check box, passed to every execute and prepare call; the layout test reads it
// back from AskBox2 to confirm the box shows the text it was given.
constexpr char kAsk[] = "Don't ask me to confirm this each time";

// Builds a request in field order: message text, the three button captions, the Cancel flag, the
// check-box flag, then 0. Most tests change only the captions and the Cancel flag.
EpicMessageRequest request(const QString &b1, const QString &b2, const QString &b3, bool cancel,
                           bool ask = false, const QString &text = QStringLiteral("Short message."))
{
    return EpicMessageRequest{text, b1, b2, b3, cancel, ask, 0};
}

// Returns the x of each visible button in the order Button1, Button2, Button3, skipping hidden
// ones. So a message with a blank middle caption yields two entries, not three, and can be
// compared with a two-button row.
QList<int> shownButtonLefts(const TEpicMessage &dialog)
{
    QList<int> lefts;
    for (const QPushButton *button : {dialog.Button1, dialog.Button2, dialog.Button3}) {
        if (button->isVisible())
            lefts.append(button->x());
    }
    return lefts;
}

} // namespace

class TestEpicMessage : public QObject
{
    Q_OBJECT

private slots:
    // Saves a 60 by 40 JPEG in the temporary folder once for the whole run. The layout and
    // unreadable-picture tests use it as a picture that loads.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        m_picture = m_dir.filePath(QStringLiteral("Photo.jpg"));
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        QVERIFY(image.save(m_picture, "JPG"));
    }

    void results_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        // When the action leaves the window open (Escape or a close request while no Cancel is
        // shown), the test then clicks Button1 so execute returns. Such rows therefore expect
        // Button1's result, 129.
        QTest::addColumn<bool>("ignored"); // the action left the window open; then OK is pressed

        const QStringList notice{QStringLiteral("OK"), QString(), QString()};
        const QStringList save{QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")};
        const QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No"), QString()};
        const QStringList pair{QStringLiteral("Save"), QStringLiteral("  "), QStringLiteral("Cancel")};

        QTest::newRow("notice answered") << notice << false << "button1" << 129 << false;
        QTest::newRow("Save") << save << false << "button1" << 129 << false;
        QTest::newRow("Discard") << save << false << "button2" << 130 << false;
        QTest::newRow("Cancel as third button") << save << false << "button3" << 131 << false;
        QTest::newRow("Cancel button") << yesNo << true << "cancel" << 128 << false;
        QTest::newRow("Escape with Cancel shown") << yesNo << true << "escape" << 128 << false;
        QTest::newRow("Escape without Cancel is ignored") << notice << false << "escape" << 129 << true;
        QTest::newRow("close request with Cancel shown") << yesNo << true << "close" << 128 << false;
        QTest::newRow("close request without Cancel is ignored") << save << false << "close" << 129 << true;
        // The middle caption is only spaces, yet Button3 still answers 131. The result goes with
        // the button, not with its place in the row.
        QTest::newRow("blank middle keeps the third result") << pair << false << "button3" << 131 << false;
    }

    void results()
    {
        QFETCH(QStringList, captions);
        QFETCH(bool, cancel);
        QFETCH(QString, action);
        QFETCH(int, expected);
        QFETCH(bool, ignored);

        // With factors 1 and 1 the dialog keeps its design sizes. scalesByScreenFactor passes 768
        // and 600 instead.
        TEpicMessage dialog(1, 1);
        bool stayedOpen = false;
        // Queued before execute, because execute does not return until the box is answered. A
        // zero-delay timer fires once execute's event loop runs and the box is showing. The lambda
        // records whether the action left the box visible and, if so, answers with Button1 so the
        // test cannot hang.
        QTimer::singleShot(0, &dialog, [&] {
            if (action == QLatin1String("button1"))
                QTest::mouseClick(dialog.Button1, Qt::LeftButton);
            else if (action == QLatin1String("button2"))
                QTest::mouseClick(dialog.Button2, Qt::LeftButton);
            else if (action == QLatin1String("button3"))
                QTest::mouseClick(dialog.Button3, Qt::LeftButton);
            else if (action == QLatin1String("cancel"))
                QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
            else if (action == QLatin1String("escape"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
            stayedOpen = dialog.isVisible();
            if (stayedOpen)
                QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        });
        // Empty picture path: these rows test only the answers.
        const int result = dialog.execute(request(captions[0], captions[1], captions[2], cancel),
                                          QString::fromUtf8(kAsk), QString());
        QCOMPARE(result, expected);
        QCOMPARE(stayedOpen, ignored);
    }

    // Design sizes: client width 330, buttons 100 by 22, the picture column a quarter (82).
    void layout_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<int>("rowTop");

        const QStringList one{QStringLiteral("OK"), QString(), QString()};
        const QStringList two{QStringLiteral("Yes"), QStringLiteral("No"), QString()};
        const QStringList three{QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")};
        const QStringList blankMiddle{QStringLiteral("Save"), QStringLiteral(" "), QStringLiteral("Cancel")};

        // Without a picture the row sits 4 below the label (8 + 64); with one, 4 below its square.
        QTest::newRow("one button centred in the text") << one << false << false << false << QList<int>{115} << 76;
        // Beside the 82-wide picture column, the button is centred in the remaining 248: 82 + (248
        // − 100) / 2 = 156. Without a picture it is (330 − 100) / 2 = 115.
        QTest::newRow("one button beside a picture") << one << false << false << true << QList<int>{156} << 86;
        // Two buttons sit 4 either side of the middle at 165: 165 − 4 − 100 = 61 and 165 + 4 =
        // 169.
        QTest::newRow("two buttons around the middle") << two << false << false << false << QList<int>{61, 169} << 76;
        // Three buttons step 110 apart, each 100 wide with a 10 gap: 3, 113, 223.
        QTest::newRow("three buttons") << three << false << false << false << QList<int>{3, 113, 223} << 76;
        // A caption of a single space counts as blank, so this row lays out like two buttons.
        QTest::newRow("blank caption leaves a pair") << blankMiddle << false << false << false << QList<int>{61, 169} << 76;
        // Cancel does not join the button row; it gets a row of its own below, so the pair keeps
        // its places.
        QTest::newRow("pair with Cancel") << two << true << false << false << QList<int>{61, 169} << 76;
        QTest::newRow("notice with check box") << one << false << true << true << QList<int>{156} << 86;
    }

    void layout()
    {
        QFETCH(QStringList, captions);
        QFETCH(bool, cancel);
        QFETCH(bool, ask);
        QFETCH(bool, picture);
        QFETCH(QList<int>, lefts);
        QFETCH(int, rowTop);

        // Only prepare and show are called, not execute, so the test can measure the widgets
        // without an event loop waiting for an answer.
        TEpicMessage dialog(1, 1);
        dialog.prepare(request(captions[0], captions[1], captions[2], cancel, ask),
                       QString::fromUtf8(kAsk), picture ? m_picture : QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(dialog.Panel1->isVisible(), picture);
        QCOMPARE(dialog.Label1->height(), 64);
        QCOMPARE(shownButtonLefts(dialog), lefts);
        QCOMPARE(dialog.Button1->y(), rowTop);
        QCOMPARE(dialog.ClientArea->width(), 330);

        // The client area ends 8 below the 22-high button row. Each extra row below adds its
        // height plus 8. For example, one button with Cancel: 76 + 30 = 106 for the button row,
        // then + 30 = 136 for the Cancel row.
        int expectedHeight = rowTop + 22 + 8;
        QCOMPARE(dialog.CancelBtn->isVisible(), cancel);
        if (cancel) {
            // Cancel sits 30 below the button row (22 + 8) and is centred like a single button at
            // 115.
            QCOMPARE(dialog.CancelBtn->geometry(), QRect(115, rowTop + 30, 100, 22));
            expectedHeight += 22 + 8;
        }
        QCOMPARE(dialog.AskBox2->isVisible(), ask);
        if (ask) {
            // The check box takes the same place below the row as Cancel would. No row here has
            // both.
            QCOMPARE(dialog.AskBox2->y(), rowTop + 30);
            QCOMPARE(dialog.AskBox2->text(), QString::fromUtf8(kAsk));
            expectedHeight += dialog.AskBox2->height() + 8;
        }
        QCOMPARE(dialog.ClientArea->height(), expectedHeight);
        if (picture)
            QCOMPARE(dialog.Panel3->height(), expectedHeight - 82 - 8);

        // With no owner window the box is centred on the screen. A difference of up to one pixel
        // is allowed for halving odd sizes.
        const QPoint centre = dialog.screen()->geometry().center();
        QVERIFY(qAbs(dialog.frameGeometry().center().x() - centre.x()) <= 1);
        QVERIFY(qAbs(dialog.frameGeometry().center().y() - centre.y()) <= 1);
    }

    // With the main window shown, the box stands centred on it, wherever it is, and stays on
    // the screen when the main window reaches past an edge.
    void centredOnTheMainWindow_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<bool>("centred");
        QTest::newRow("main window at the lower right") << QRect(300, 250, 480, 330) << true;
        QTest::newRow("main window at the upper left") << QRect(0, 0, 420, 300) << true;
        // Here the box cannot both be centred and stay on the screen. The row checks only that it
        // is on the screen.
        QTest::newRow("main window past the right edge") << QRect(600, 100, 500, 300) << false;
    }
    void centredOnTheMainWindow()
    {
        QFETCH(QRect, owner);
        QFETCH(bool, centred);
        QWidget main;
        main.setGeometry(owner);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The third argument makes main the owner the box centres on.
        TEpicMessage dialog(1, 1, &main);
        dialog.prepare(request(QStringLiteral("Yes"), QStringLiteral("No"), {}, false), QString::fromUtf8(kAsk),
                       QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect screen = dialog.screen()->availableGeometry();
        // Holds for every row, centred or not.
        QVERIFY(screen.contains(dialog.frameGeometry()));
        if (centred) {
            QVERIFY(qAbs(dialog.frameGeometry().center().x() - main.frameGeometry().center().x()) <= 1);
            QVERIFY(qAbs(dialog.frameGeometry().center().y() - main.frameGeometry().center().y()) <= 1);
        }
    }

    void longMessageGrowsDownwards()
    {
        TEpicMessage dialog(1, 1);
        QString text = QStringLiteral("First line");
        // Lines are separated with carriage returns; prepare must turn each one into a line feed
        // in the label.
        for (int i = 0; i < 12; ++i)
            text += QStringLiteral("\rAnother line of the message");
        dialog.prepare(request(QStringLiteral("OK"), {}, {}, false, false, text), QString::fromUtf8(kAsk), QString());
        QCOMPARE(dialog.Label1->text().count(QLatin1Char('\n')), 12);
        QVERIFY(!dialog.Label1->text().contains(QLatin1Char('\r')));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The label grows past its design height of 64. The button row follows it 4 lower, and the
        // width stays 330, so the box grows only downwards.
        QVERIFY(dialog.Label1->height() > 64);
        QCOMPARE(dialog.Button1->y(), 8 + dialog.Label1->height() + 4);
        QCOMPARE(dialog.ClientArea->height(), dialog.Button1->y() + 22 + 8);
        QCOMPARE(dialog.ClientArea->width(), 330);
    }

    void pictureThatCannotBeReadIsLeftOut_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no path") << QString();
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/Photo.jpg");
        // An existing file that is not an image. It must be rejected as a picture even though it
        // can be opened.
        QTest::newRow("not a picture") << QString::fromUtf8(QT_TESTCASE_SOURCEDIR "/CMakeLists.txt");
    }

    void pictureThatCannotBeReadIsLeftOut()
    {
        QFETCH(QString, path);
        TEpicMessage dialog(1, 1);
        // The first call loads a good picture so that Showimage is set. The second call must then
        // clear it, not merely leave it unset.
        dialog.prepare(request(QStringLiteral("OK"), {}, {}, false), QString(), m_picture);
        QVERIFY(dialog.Showimage);
        dialog.prepare(request(QStringLiteral("OK"), {}, {}, false), QString(), path);
        QVERIFY(!dialog.Showimage);
    }

    void checkBoxStartsClearedEachCall()
    {
        TEpicMessage dialog(1, 1);
        // The same dialog is prepared twice. A tick left from the first answer must not carry into
        // the next question.
        dialog.prepare(request(QStringLiteral("Yes"), QStringLiteral("No"), {}, false, true), QString::fromUtf8(kAsk), {});
        dialog.AskBox2->setChecked(true);
        dialog.prepare(request(QStringLiteral("Yes"), QStringLiteral("No"), {}, false, true), QString::fromUtf8(kAsk), {});
        QVERIFY(!dialog.AskBox2->isChecked());
    }

    void scalesByScreenFactor()
    {
        TEpicMessage dialog(768, 600);
        dialog.prepare(request(QStringLiteral("OK"), {}, {}, false), QString(), QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // These match the design sizes times 768 / 600 = 1.28, rounded down: 330 gives 422, 100 by
        // 22 gives 128 by 28, and 64 gives 81 (from 81.92).
        QCOMPARE(dialog.ClientArea->width(), 422);
        QCOMPARE(dialog.Button1->size(), QSize(128, 28));
        QCOMPARE(dialog.Label1->height(), 81);
    }

    // No title-bar buttons whatever the window manager: the window has no frame of the system's
    // and draws its own title; Escape and a close request answer only through Cancel.
    void titleBarWithoutButtons()
    {
        TEpicMessage dialog(1, 1);
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags & Qt::FramelessWindowHint);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        for (const Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                            Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint,
                                            Qt::WindowContextHelpButtonHint})
            QVERIFY2(!(flags & button), qPrintable(QString::number(int(button), 16)));

        dialog.prepare(request(QStringLiteral("OK"), {}, {}, false), QString::fromUtf8(kAsk), QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.CaptionBar->isVisible());
        QCOMPARE(dialog.CaptionBar->text(), QStringLiteral("Orrindel"));
        // The client area starts on the row right after the caption bar.
        QCOMPARE(dialog.CaptionBar->geometry().bottom() + 1, dialog.ClientArea->y());
        // QRect's bottom is its last row, so + 1 reaches the client's end and one more covers the
        // window's one-pixel border.
        QCOMPARE(dialog.ClientArea->geometry().bottom() + 2, dialog.height()); // a one-pixel border
        // The title bar moves the window.
        const QPoint before = dialog.pos();
        const QPoint grip = dialog.CaptionBar->rect().center();
        QTest::mousePress(dialog.CaptionBar, Qt::LeftButton, {}, grip);
        // The move is built by hand so that it carries the held left button and a global position
        // matching the local one; the drag follows these.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-20, -10)),
                         QPointF(dialog.CaptionBar->mapToGlobal(grip + QPoint(-20, -10))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.CaptionBar, &move);
        QTest::mouseRelease(dialog.CaptionBar, Qt::LeftButton, {}, grip + QPoint(-20, -10));
        // The window moves by exactly the drag's offset.
        QCOMPARE(dialog.pos(), before + QPoint(-20, -10));
    }

    void keepOnScreen_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected");
        const QSize size(200, 100);
        // Screen 1024 by 768.
        QTest::newRow("inside stays") << QRect(QPoint(100, 50), size) << QRect(QPoint(100, 50), size);
        QTest::newRow("past the left edge") << QRect(QPoint(-30, 50), size) << QRect(QPoint(0, 50), size);
        // Clamped so the right edge meets the screen's: 1024 − 200 = 824. The bottom case works
        // the same way: 768 − 100 = 668.
        QTest::newRow("past the right edge") << QRect(QPoint(900, 50), size) << QRect(QPoint(824, 50), size);
        QTest::newRow("past the top") << QRect(QPoint(100, -5), size) << QRect(QPoint(100, 0), size);
        QTest::newRow("past the bottom") << QRect(QPoint(100, 700), size) << QRect(QPoint(100, 668), size);
        // Both coordinates are clamped independently.
        QTest::newRow("past a corner") << QRect(QPoint(-10, 900), size) << QRect(QPoint(0, 668), size);
    }

    void keepOnScreen()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        // The scope operator reaches the free function; inside this slot the unqualified name
        // would mean the slot itself.
        QCOMPARE(::keepOnScreen(window, QRect(0, 0, 1024, 768)), expected);
    }

private:
    // Lives for the whole test case, so the picture file made in initTestCase stays on disk until
    // every test has run.
    QTemporaryDir m_dir;
    QString m_picture;
};

QTEST_MAIN(TestEpicMessage)
#include "test_epic_message.moc"
