// Input while work runs in turns: dropped, but for the dialogs the work itself opens.
#include "platform/widgets/work_in_turns.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A modal dialog with one button that accepts it.
struct ButtonDialog {
    QDialog dialog;
    QPushButton *button = new QPushButton(QStringLiteral("OK"), &dialog);
    int clicks = 0;

    ButtonDialog()
    {
        (new QVBoxLayout(&dialog))->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &dialog, [this] {
            ++clicks;
            dialog.accept();
        });
    }
};

} // namespace

class TestWorkInTurns : public QObject
{
    Q_OBJECT

private slots:
    // A question the work asks in one of its turns is answered as usual, by a click or by
    // Escape, which closes the question and does not stop the work.
    void dialogOpenedByTheWorkTakesInput_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("clicked") << false;
        QTest::newRow("escape") << true;
    }
    void dialogOpenedByTheWorkTakesInput()
    {
        QFETCH(bool, escape);
        ButtonDialog asked;
        int answer = -1;
        int turns = 0;
        const bool ended = WorkInTurns::run([&](const QDeadlineTimer &) {
            if (++turns == 2) {
                // Answered a moment after it opens, as the user would; closed unanswered
                // after a while, should the input not reach it.
                QTimer::singleShot(50, &asked.dialog, [&] {
                    if (escape)
                        QTest::keyClick(&asked.dialog, Qt::Key_Escape);
                    else
                        QTest::mouseClick(asked.button, Qt::LeftButton);
                });
                QTimer::singleShot(3000, &asked.dialog, [&] { asked.dialog.done(2); });
                answer = asked.dialog.exec();
            }
            return turns == 3;
        });
        QVERIFY(ended);
        QCOMPARE(answer, escape ? int(QDialog::Rejected) : int(QDialog::Accepted));
        QCOMPARE(asked.clicks, escape ? 0 : 1);
    }

    // The dialog the work was started from is held like every other window until it ends.
    void dialogTheWorkStartedFromIsHeld()
    {
        ButtonDialog from;
        from.dialog.setModal(true);
        from.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&from.dialog));
        int turns = 0;
        const bool ended = WorkInTurns::run([&](const QDeadlineTimer &) {
            if (++turns == 1)
                QTest::mouseClick(from.button, Qt::LeftButton);
            return turns == 3;
        });
        QVERIFY(ended);
        QCOMPARE(from.clicks, 0);
        QVERIFY(from.dialog.isVisible());
    }
};

QTEST_MAIN(TestWorkInTurns)
#include "test_work_in_turns.moc"
