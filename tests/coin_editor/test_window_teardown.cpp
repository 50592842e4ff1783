// The main window going away while the application lives on: nothing of the application calls
// it back once its destructor has run. Events that used to reach it (a wheel turned over another
// window, focus leaving the coin grid, the grid's titles asked for their texts) are sent while
// and after it is destroyed. Under the sanitizer build a call into the destroyed window stops
// the test; in any build the wheel shows whether the window still steers it.
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/main_data.h"
#include "frame/live_spell.h"
#include "frame/main_form.h"
#include "test_collection.h"
#include "test_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// A series with a few coins, so the grid and the editor are made and shown.
void fillCollection(MainData &data)
{
    SeriesNode *cents = addSeries(data, addRootSeries(data), QStringLiteral("Lincoln cents"), 1001);
    for (int i = 1; i <= 3; ++i)
        addHeldCoin(data, cents, 1920 + i, QString(), i)->Stored = QStringLiteral("Album");
    data.MaxInventory = 3;
}

// Runs `last` when it is destroyed: placed below an early child of the window, it runs after
// the window's own destructor, while the base classes free the remaining children.
class Tripwire : public QObject
{
public:
    Tripwire(QObject *parent, std::function<void()> last)
        : QObject(parent)
        , m_last(std::move(last))
    {
    }
    ~Tripwire() override { m_last(); }

private:
    std::function<void()> m_last;
};

// How far one notch of the wheel turned over the text scrolls it.
int scrolledByOneNotch(QPlainTextEdit &text)
{
    QScrollBar *bar = text.verticalScrollBar();
    bar->setValue(0);
    const QPoint inside = text.viewport()->rect().center();
    QWheelEvent wheel(inside, text.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(text.viewport(), &wheel);
    return bar->value();
}

} // namespace

class TestWindowTeardown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void eventsAfterTheWindowWentReachOnlyTheLivingWindows_data()
    {
        QTest::addColumn<QString>("focused"); // what has the focus as the window goes
        QTest::newRow("the coin grid") << "grid";
        QTest::newRow("a field of the coin editor") << "editor";
        QTest::newRow("the series tree") << "tree";
    }
    void eventsAfterTheWindowWentReachOnlyTheLivingWindows()
    {
        QFETCH(QString, focused);
        QPlainTextEdit outside;
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("line %1").arg(i);
        outside.setPlainText(lines.join(QLatin1Char('\n')));
        outside.resize(300, 200);
        outside.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outside));
        const int ownScroll = scrolledByOneNotch(outside);
        QVERIFY(ownScroll > 0);

        QTemporaryDir program;
        std::unique_ptr<TMainForm> form = openTestWindow(program, fillCollection);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->selectTreeNode(form->data().Tree.firstNode()->child(0));
        form->PageControl1->setCurrentWidget(form->CoinsSheet);
        QVERIFY(form->CoinGrid && form->CoinGrid->isVisible());
        // While the window lives, every notch scrolls any text by one line.
        QCOMPARE(scrolledByOneNotch(outside), outside.verticalScrollBar()->singleStep());
        QVERIFY(ownScroll != outside.verticalScrollBar()->singleStep());

        QWidget *focus = form->TreeView1;
        if (focused == QLatin1String("grid"))
            focus = form->CoinGrid;
        else if (focused == QLatin1String("editor"))
            focus = form->coinEditor()->StoredBox;
        focus->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(focus->hasFocus());

        int scrolledWhileGoing = -1;
        new Tripwire(&form->liveSpell(), [&] { scrolledWhileGoing = scrolledByOneNotch(outside); });
        form.reset();

        QCOMPARE(scrolledWhileGoing, ownScroll);
        QCOMPARE(scrolledByOneNotch(outside), ownScroll);
        // The focus moves on to the window left; nothing of the old one hears of it.
        outside.activateWindow();
        outside.setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(outside.hasFocus());
        QLineEdit another;
        another.show();
        another.activateWindow();
        another.setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(another.hasFocus());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestWindowTeardown)
#include "test_window_teardown.moc"
