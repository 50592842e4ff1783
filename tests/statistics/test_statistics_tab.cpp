// The Stats tab on the window: when it computes, what it shows for the root and for a series
// without sub-series, and how its labels are laid out.
#include "catalogue/ui/coin_import_form.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "foundation/day_number.h"
#include "foundation/number_format.h"
#include "output/ui/statistics_tab.h"
#include "frame/epic_message_seam.h"
#include "statistics_fixture.h"
#include "test_window.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

namespace {

// Records, whenever the notice paints, whether the results were hidden and which run was the
// latest then.
class NoticeWatch : public QObject
{
public:
    NoticeWatch(TMainForm &form) : m_form(form) { form.statisticsTab()->Label49->installEventFilter(this); }
    struct Paint {
        bool resultsShown;
        const TCalculateThread *latestRun;
    };
    QList<Paint> paints;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            paints.append({m_form.statisticsTab()->ScrollBox1->isVisible(), m_form.CalculateThread.get()});
        return false;
    }

private:
    TMainForm &m_form;
};

} // namespace

class TestStatisticsTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void computesOnlyWhileShown();
    void rootAndSeriesWithoutSubseries_data();
    void rootAndSeriesWithoutSubseries();
    void returnToSeriesPage();
    void noSelectedSeries();
    void followsImportPasteAndEmptying();

private:
    TMainForm &form() { return *m_form; }
    StatisticsTab &tab() { return *m_form->statisticsTab(); }
    QString text(const char *name) { return tab().label(QString::fromLatin1(name))->text(); }
    void select(const char *name) { form().selectTreeNode(m_named[name]); }
    void showStats() { form().PageControl2->setCurrentWidget(form().TabSheet9); }

    QTemporaryDir m_program;
    std::unique_ptr<TMainForm> m_form;
    StatisticsFixture m_named;
};

void TestStatisticsTab::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
}

void TestStatisticsTab::cleanupTestCase()
{
    resetNumberLocale();
}

void TestStatisticsTab::init()
{
    m_form = openTestWindow(m_program, [this](MainData &data) { m_named = fillStatisticsFixture(data); });
    form().resize(1024, 768);
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
}

void TestStatisticsTab::cleanup()
{
    m_form.reset();
}

void TestStatisticsTab::computesOnlyWhileShown()
{
    // The series page opens on the pictures: nothing is computed.
    QVERIFY(form().PageControl2->currentWidget() != form().TabSheet9);
    select("Dimes");
    QVERIFY(!form().CalculateThread);
    QVERIFY(!tab().ScrollBox1->isVisibleTo(&tab()));

    NoticeWatch watch(form());
    showStats();
    const TCalculateThread *first = form().CalculateThread.get();
    QVERIFY(first);
    QVERIFY(first->Terminated());
    // The notice painted with the results hidden, before the new run took its place.
    QVERIFY(!watch.paints.isEmpty());
    QCOMPARE(watch.paints.front().resultsShown, false);
    QCOMPARE(watch.paints.front().latestRun, nullptr);
    QVERIFY(tab().ScrollBox1->isVisible());
    QVERIFY(!tab().Label49->isVisible());
    QCOMPARE(text("Label35"), QStringLiteral("Entries: 3"));

    // A new series while the tab is shown: a new run.
    watch.paints.clear();
    select("Bullion");
    QVERIFY(form().CalculateThread.get() != first);
    QCOMPARE(watch.paints.front().latestRun, first);
    QCOMPARE(text("Label35"), QStringLiteral("Entries: 4"));

    // Another tab: the results are hidden and no series change computes anything.
    const TCalculateThread *shown = form().CalculateThread.get();
    form().PageControl2->setCurrentWidget(form().InfoSheet);
    QVERIFY(!tab().ScrollBox1->isVisibleTo(&tab()));
    QVERIFY(tab().Label49->isVisibleTo(&tab()));
    select("Cents");
    select("Entire Collection");
    QCOMPARE(form().CalculateThread.get(), shown);

    // Back on the tab: the figures of the series selected now.
    showStats();
    QVERIFY(form().CalculateThread.get() != shown);
    QCOMPARE(text("Label36"), QStringLiteral("Folders: 6"));
}

void TestStatisticsTab::rootAndSeriesWithoutSubseries_data()
{
    QTest::addColumn<QString>("series");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QStringList>("texts"); // Label46, Label35, Label36, Label72, Label11
    const QStringList root{"Series #1", "Entries: 11", "Folders: 6", "Value: 2769.00", "Have: 15 coins"};
    const QStringList dimes{"Series #103", "Entries: 3", "Folders: 0", "Value: 340.00", "Have: 3 coins"};
    QTest::newRow("root, 1024x768") << QStringLiteral("Entire Collection") << QSize(1024, 768) << root;
    QTest::newRow("series without sub-series, 1024x768") << QStringLiteral("Dimes") << QSize(1024, 768) << dimes;
    QTest::newRow("root, large window") << QStringLiteral("Entire Collection") << QSize(1900, 1150) << root;
}

void TestStatisticsTab::rootAndSeriesWithoutSubseries()
{
    QFETCH(QString, series);
    QFETCH(QSize, window);
    QFETCH(QStringList, texts);
    form().resize(window);
    select(series.toLatin1().constData());
    showStats();
    QApplication::processEvents();

    QCOMPARE((QStringList{text("Label46"), text("Label35"), text("Label36"), text("Label72"), text("Label11")}), texts);

    // Top to bottom in the order of the names, each fitted to the box or at its smallest size.
    const QStringList names = tab().labelNames();
    const int clientWidth = tab().ScrollBox1->viewport()->width();
    int lastTop = -1;
    for (const QString &name : names) {
        const QLabel *label = tab().label(name);
        QVERIFY2(label->y() > lastTop, qPrintable(name));
        lastTop = label->y();
        QVERIFY2(!label->text().isEmpty() || name == QLatin1String("Label77"), qPrintable(name));
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name)); // nothing clipped
        if (label->text() == QLatin1String("Duplicates:"))
            continue; // the headings keep their own font
        const int points = label->font().pointSize();
        QVERIFY2(points >= 8 && points <= 12, qPrintable(name));
        QVERIFY2(label->geometry().right() < clientWidth - 8 || points == 8, qPrintable(name));
        if (points < 12) {
            // Each label takes the largest size that fits.
            QLabel larger(label->text());
            QFont font = label->font();
            font.setPointSize(points + 1);
            larger.setFont(font);
            larger.adjustSize();
            QVERIFY2(label->x() + larger.width() > clientWidth - 8, qPrintable(name));
        }
    }
    // "- or -" stands centred under the weight in grams.
    const QLabel *weight = tab().label(QStringLiteral("Label101"));
    const QLabel *orLabel = tab().label(QStringLiteral("Label113"));
    QVERIFY(qAbs(weight->geometry().center().x() - orLabel->geometry().center().x()) <= 1);
    // The four count blocks line up.
    for (const char *title : {"Label10", "Label20", "Label34"})
        QCOMPARE(tab().label(QString::fromLatin1(title))->x(), tab().label(QStringLiteral("Label11"))->x());
    for (const char *heading : {"Label17", "Label31", "Label61"})
        QCOMPARE(tab().label(QString::fromLatin1(heading))->x(), tab().label(QStringLiteral("Label16"))->x());
}

void TestStatisticsTab::returnToSeriesPage()
{
    select("Dimes");
    showStats();
    const TCalculateThread *before = form().CalculateThread.get();
    form().PageControl1->setCurrentWidget(form().ReportsSheet);
    QCOMPARE(form().CalculateThread.get(), before);
    form().PageControl1->setCurrentWidget(form().TabSheet1);
    QVERIFY(form().CalculateThread.get() != before);
    QCOMPARE(text("Label35"), QStringLiteral("Entries: 3"));
    QVERIFY(tab().ScrollBox1->isVisible());
}

void TestStatisticsTab::noSelectedSeries()
{
    showStats();
    const TCalculateThread *before = form().CalculateThread.get();
    QVERIFY(before);
    form().TreeView1->selectionModel()->clearCurrentIndex();
    QCOMPARE(form().CalculateThread.get(), before);
    QVERIFY(!tab().ScrollBox1->isVisibleTo(&tab()));
    QVERIFY(!tab().Label49->isVisibleTo(&tab()));
    // The tab shown again with nothing selected computes nothing either.
    form().PageControl2->setCurrentWidget(form().TabSheet5);
    showStats();
    QCOMPARE(form().CalculateThread.get(), before);
    QVERIFY(!tab().ScrollBox1->isVisibleTo(&tab()));
    QVERIFY(!tab().Label49->isVisibleTo(&tab()));
}

// The tab in view counts again when coins of the shown series come or go: an import, a paste,
// and the tree's "Empty this folder".
void TestStatisticsTab::followsImportPasteAndEmptying()
{
    select("Dimes");
    showStats();
    QCOMPARE(text("Label35"), QStringLiteral("Entries: 3"));
    QCOMPARE(text("Label11"), QStringLiteral("Have: 3 coins"));

    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("dimes.QVI"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    setShortDateFormat(QStringLiteral("M/d/yyyy"));
    file.write("103,0,1964,D,,12,,3/15/2010,12.50,,,4,have,,,,,\n");
    file.close();
    // The import dialog's OK, once it has read the file.
    QTimer accept;
    accept.setInterval(5);
    QObject::connect(&accept, &QTimer::timeout, [&accept] {
        auto *dialog = qobject_cast<TImportForm *>(QApplication::activeModalWidget());
        if (dialog && dialog->BitBtn2->isEnabled()) {
            accept.stop();
            QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
        }
    });
    accept.start();
    const TCalculateThread *before = form().CalculateThread.get();
    form().importCoins(path);
    QVERIFY(form().CalculateThread.get() != before);
    QCOMPARE(text("Label35"), QStringLiteral("Entries: 4"));
    QCOMPARE(text("Label11"), QStringLiteral("Have: 7 coins"));

    // Dimes copied and pasted back: its four coins once more.
    {
        EpicMessageScript pasted;
        pasted.answer(EpicButton1);
        pasted.answer(EpicButton1);
        form().DragNode = m_named["Dimes"];
        form().CopyNodeExecute();
        form().PasteNodeExecute();
        QCOMPARE(pasted.asked().size(), 2); // copied, pasted
    }
    QCOMPARE(text("Label35"), QStringLiteral("Entries: 8"));

    // Emptied: the coins go, the price entries stay.
    EpicMessageScript script;
    script.answer(EpicButton1);
    form().DragNode = m_named["Dimes"];
    form().DeleteNodeExecute(form().EmptyNode);
    QCOMPARE(script.asked().size(), 1);
    QCOMPARE(text("Label35"), QStringLiteral("Entries: 0"));
    QCOMPARE(text("Label11"), QStringLiteral("Have: 0 coins"));
}

QTEST_MAIN(TestStatisticsTab)
#include "test_statistics_tab.moc"
