// The report drop-down: entries in the list's order with a picture for each kind, rows of 24
// pixels, selection by program without a change event, the wheel rule, the language switch
// in place, and the description shown for the user's choice.
#include "output/ui/report_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Each test fills a ReportBox from sampleEntries and checks one behaviour through the box's public
// calls, its item data or the pixels it paints. sampleEntries holds the seven built-in graph
// entries plus one template entry at place 3. kEnglish hands back the default text unchanged, so
// graph names come out as written. The last test drives a ReportChoice instead, whose box emits
// reportChosen and fills the description memo.
const Translator kEnglish = [](const QString &, const QString &, const QString &text) { return text; };

std::vector<ReportEntry> sampleEntries()
{
    // The folder has no reports subfolder, so only the graph entries come back: seven of them,
    // since inserting one more gives the count of 8 checked below.
    QTemporaryDir empty;
    auto entries = buildReportEntries(empty.path() + QLatin1Char('/'), {}, kEnglish);
    ReportEntry report{QStringLiteral("Inventory"), std::make_unique<tReportInfo>()};
    report.info->Description = QStringLiteral("Every coin held.");
    // Place 3 falls between graphs, so the test sees that the box keeps the list's order rather
    // than sorting it.
    entries.insert(entries.begin() + 3, std::move(report));
    return entries;
}

} // namespace

class TestReportBox : public QObject
{
    Q_OBJECT
private slots:
    void entriesAndSelection();
    void rowsAndPictures();
    void wheelDoesNotStep();
    void languageSwitchInPlace();
    void choiceShowsDescription();
};

void TestReportBox::entriesAndSelection()
{
    ReportBox box;
    // The spy is attached before setEntries, so any change signal fired while filling or selecting
    // would be counted.
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
    box.setEntries(sampleEntries(), 3);
    QCOMPARE(box.count(), 8);
    QCOMPARE(box.itemText(3), QStringLiteral("Inventory"));
    QCOMPARE(box.currentIndex(), 3);
    QCOMPARE(box.currentInfo()->Description, QStringLiteral("Every coin held."));
    QCOMPARE(changed.count(), 0); // chosen by the program: no change handling
    QCOMPARE(box.itemData(0, Qt::UserRole + 1).toInt(), 0); // graph
    QCOMPARE(box.itemData(3, Qt::UserRole + 1).toInt(), 1); // template
}

void TestReportBox::rowsAndPictures()
{
    ReportBox box;
    box.setEntries(sampleEntries(), 0);
    QStyleOptionViewItem option;
    option.initFrom(&box);
    // Any row would do; every row is expected to have the same fixed height.
    const QModelIndex index = box.model()->index(2, 0);
    QCOMPARE(box.itemDelegate()->sizeHint(option, index).height(), ReportBoxDelegate::kRowHeight);

    const QImage graph = reportListPicture(0).toImage();
    const QImage page = reportListPicture(1).toImage();
    // A 16-pixel picture drawn from x=2 ends at x=17, leaving the gap before the text that starts
    // at 21.
    QCOMPARE(graph.size(), QSize(16, 16));
    QVERIFY(graph != page);

    // A row: the picture at 2 pixels, the text from 21 on, nothing drawn between.
    QImage row(200, ReportBoxDelegate::kRowHeight, QImage::Format_ARGB32);
    row.fill(Qt::white);
    {
        QPainter painter(&row);
        option.rect = row.rect();
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Text, Qt::black);
        // With selection cleared, the background is the white Base colour, so any non-white pixel
        // is something the delegate drew.
        option.state &= ~QStyle::State_Selected;
        box.itemDelegate()->paint(&painter, option, index);
    }
    bool pictureDrawn = false;
    // Row 12 is the middle of a 24-pixel row, where the 16-pixel picture must cover.
    for (int x = 2; x < 18; ++x)
        pictureDrawn |= row.pixelColor(x, 12) != QColor(Qt::white);
    QVERIFY(pictureDrawn);
    for (int y = 0; y < row.height(); ++y)
        QCOMPARE(row.pixelColor(0, y), QColor(Qt::white));
    bool textDrawn = false;
    for (int x = 21; x < 60; ++x)
        for (int y = 0; y < row.height(); ++y)
            textDrawn |= row.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(textDrawn);
}

void TestReportBox::wheelDoesNotStep()
{
    ReportBox box;
    box.setEntries(sampleEntries(), 2);
    box.show();
    // Shown, focused and exposed, the box gets the wheel event as a real window would.
    box.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPointF centre = QPointF(box.rect().center());
    // An angle delta of -120 is one notch downward, which would step a plain combo box from 2 to
    // 3.
    QWheelEvent wheel(centre, box.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &wheel);
    QCOMPARE(box.currentIndex(), 2);
    // Accepted, the event does not travel on to a parent widget either.
    QVERIFY(wheel.isAccepted());
}

void TestReportBox::languageSwitchInPlace()
{
    ReportBox box;
    box.setEntries(sampleEntries(), 0);
    const QString inventory = box.itemText(3);
    // Only "Graphs" strings change, to "Z-" and their key, so graph rows can be told apart from
    // the template row, which keeps its text.
    box.retranslate([](const QString &section, const QString &key, const QString &text) {
        return section == QLatin1String("Graphs") ? QStringLiteral("Z-") + key : text;
    });
    QCOMPARE(box.itemText(0), QStringLiteral("Z-Name3")); // certification stays first
    QCOMPARE(box.itemText(3), inventory);
    // The graph's description is retranslated along with its name, here from key Info3.
    QCOMPARE(box.entries()[0].info->Description, QStringLiteral("Z-Info3"));
}

void TestReportBox::choiceShowsDescription()
{
    ReportChoice choice;
    choice.reportBox()->setEntries(sampleEntries(), 0);
    QSignalSpy chosen(&choice, &ReportChoice::reportChosen);
    // A second tab made current lets the test see that choosing a report switches back to
    // TabSheet11.
    choice.PageControl3->addTab(new QWidget, QStringLiteral("Preview"));
    choice.PageControl3->setCurrentIndex(1);
    // Unlike setEntries, setCurrentIndex emits the change signal, so it acts as the user's pick.
    choice.reportBox()->setCurrentIndex(3); // as the user picks it
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("Inventory"));
    QCOMPARE(choice.DescriptionMemo->toPlainText(), QStringLiteral("Every coin held."));
    QVERIFY(choice.DescriptionMemo->isReadOnly());
    QCOMPARE(choice.PageControl3->currentWidget(), choice.TabSheet11);
}

QTEST_MAIN(TestReportBox)
#include "test_report_box.moc"
