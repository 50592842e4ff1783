// The report list in the main window: filled from the program folder when the window is made,
// with the last report viewed chosen; filled again with the theme names of a new collection;
// the reports page showing the chosen entry's description and keeping the user's choice.
#include "frame/main_form.h"
#include "frame/settings.h"
#include "output/report_list.h"
#include "output/ui/report_box.h"
#include "output/ui/reports_page.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"
#include "platform/report/ui/report_viewer.h"
#include "collection/series_tree.h"
#include "platform/registry.h"
#include "test_window.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Writes a template file as the window's report list reads it: a header marked for the Coins
// pipeline with the given description, then a bare "<report/>" layout. A failed QVERIFY returns
// only from this helper, and the test slot keeps running.
void writeTemplate(const QString &path, const QString &description)
{
    tReportInfo header;
    header.Pipeline = PipelineCoins;
    header.Description = description;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reportTemplateBytes(header, "<report/>"));
}

// Collects the item texts of the box in index order, for matching against the expected entries.
QStringList texts(const ReportBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

} // namespace

class TestReportsWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void reportList();
    void previewForgottenWithItsCollection();

private:
    // Stands in as the program folder for both slots: it holds the Reports folder, the templates
    // and the settings file, and it lives as long as the test object does.
    QTemporaryDir m_program;
};

void TestReportsWindow::initTestCase()
{
    // Switches QStandardPaths to its test locations, so nothing the window writes reaches the real
    // user folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir(m_program.path()).mkdir(QStringLiteral("Reports")));
    writeTemplate(m_program.filePath(QStringLiteral("Reports/Inventory.RTM")), QStringLiteral("Every coin held."));
    // The "[THEME]" in this file name makes the list show one "Coins of "<theme>"" entry for each
    // theme name that is not blank.
    writeTemplate(m_program.filePath(QStringLiteral("Reports/Coins of [THEME].RTM")), QStringLiteral("One theme."));
    // Set before the Registry below is made, so the last-viewed value is written into this
    // folder's settings file.
    Folders::setSettingsFile(m_program.filePath(QStringLiteral("Coins.ini")));
    Registry registry;
    // Written in lower case, while the template is "Inventory". reportList expects the window to
    // choose "Inventory", so the lookup must ignore letter case.
    QVERIFY(registry.writeString(SettingName::LastReportViewed, QStringLiteral("inventory")));
}

void TestReportsWindow::reportList()
{
    // The setup lambda adds nothing, so the window opens on its own default data.
    auto form = openTestWindow(m_program, [](MainData &) {});
    ReportChoice *choice = form->reportChoice();
    QVERIFY(choice);
    ReportBox *box = choice->reportBox();
    // Only the [THEME] template makes entries that begin "Coins of "", so this returns exactly the
    // themed entries.
    const auto themedEntries = [&] {
        QStringList themed;
        for (const QString &text : texts(box)) {
            if (text.startsWith(QLatin1String("Coins of \"")))
                themed.append(text);
        }
        return themed;
    };
    // Counts the theme names that are not blank once trimmed, which is how many themed entries the
    // list should hold.
    const auto namedThemes = [&] {
        int named = 0;
        for (const QString &name : form->data().ThemeNames)
            named += name.trimmed().isEmpty() ? 0 : 1;
        return named;
    };
    // Worked count: with 3 named themes this is kGraphCount + 1 (Inventory) + 3.
    QCOMPARE(box->count(), kGraphCount + 1 + namedThemes());
    QCOMPARE(box->currentText(), QStringLiteral("Inventory")); // the last viewed, found without regard to case

    // Blanks every theme and then names only slot 4, so the rebuilt list must hold exactly one
    // themed entry.
    form->data().ThemeNames.fill(QString());
    form->data().ThemeNames[4] = QStringLiteral("Birds");
    form->BuildReportBox();
    QCOMPARE(themedEntries(), QStringList{QStringLiteral("Coins of \"Birds\"")});

    // A new collection brings its theme names, and the list follows them.
    form->CreateDefaultDatabase();
    // Needs more than one named theme, so that the comparison below checks more than a single
    // entry.
    QVERIFY(namedThemes() > 1);
    QCOMPARE(themedEntries().size(), namedThemes());
    QCOMPARE(box->currentText(), QStringLiteral("Inventory")); // kept across the new filling

    // Showing the window and turning to the reports sheet fills the description memo for the entry
    // currently chosen.
    form->show();
    form->PageControl1->setCurrentWidget(form->ReportsSheet);
    QCOMPARE(choice->DescriptionMemo->toPlainText(), QStringLiteral("Every coin held."));
    QCOMPARE(choice->PageControl3->currentWidget(), choice->TabSheet11);

    box->setCurrentIndex(0); // the user's choice
    // Choosing entry 0 is remembered at once: the settings take its text, and the memo switches to
    // that entry's description.
    QCOMPARE(form->settings().LastReportViewed, box->itemText(0));
    QCOMPARE(choice->DescriptionMemo->toPlainText(), box->currentInfo()->Description);

    // The user fields of the last report leave the Coins pipeline.
    auto field = std::make_unique<tReportUDFfield>();
    // The field is both a column of the Coins pipeline and a member of ReportUDFList, the two
    // places RemoveReportUDFFields must clear.
    field->FieldName = QStringLiteral("Certificate");
    form->reportPipelines().Coins.addField({field->FieldName, field->FieldName, ReportFieldType::String, 10, 10});
    form->data().ReportUDFList.push_back(std::move(field));
    form->RemoveReportUDFFields();
    QVERIFY(form->data().ReportUDFList.empty());
    // After the call the list is empty and the pipeline no longer finds the field.
    QVERIFY(!form->reportPipelines().Coins.findField(QStringLiteral("Certificate")));
}

// The preview makes its pages when they are shown, from the collection's records: once another
// collection is opened it shows nothing of the old one, and paging asks nothing of freed coins.
void TestReportsWindow::previewForgottenWithItsCollection()
{
    // Builds the layout in memory: one detail band 6 high holding a single DBText object bound to
    // field "Year_1", so each coin gives one printed row.
    ReportTemplate layout;
    layout.name = QStringLiteral("Years");
    layout.pipeline = QStringLiteral("Coins");
    ReportBand detail;
    detail.kind = BandKind::Detail;
    detail.height = 6;
    ReportObject year;
    year.kind = ObjectKind::DBText;
    year.name = QStringLiteral("Year");
    year.field = QStringLiteral("Year_1");
    year.width = 20;
    year.height = 5;
    detail.objects.push_back(year);
    layout.bands.push_back(detail);
    tReportInfo header;
    header.Pipeline = PipelineCoins;
    header.CoinFilter = 1;
    header.EntryTypeCoins = 2;
    QFile file(m_program.filePath(QStringLiteral("Reports/Years.RTM")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The header comes first and the layout XML from ReportLayout::write follows it, in the same
    // form the shipped templates use.
    file.write(reportTemplateBytes(header, ReportLayout::write(layout)));
    // Closed here so the bytes are flushed before the window reads the Reports folder.
    file.close();

    // The collection gets a top node and a "Cents" series numbered 7, with 190 coins for the years
    // 1800 to 1989, each filed under that series.
    auto form = openTestWindow(m_program, [](MainData &data) {
        SeriesNode *top = data.Tree.addNode(nullptr, QStringLiteral("Collection"));
        SeriesNode *cents = data.Tree.addNode(top, QStringLiteral("Cents"));
        cents->info.CoinType = 7;
        for (int year = 1800; year < 1990; ++year) {
            auto coin = std::make_unique<tCoinInfo>();
            coin->CoinType = 7;
            coin->Year = year;
            coin->Folder = cents;
            data.CoinList.push_back(std::move(coin));
        }
    });
    form->show();
    // Waits until the window is exposed, so the mouse clicks below reach shown widgets.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The report is made over the selected node, and the top node holds every coin.
    form->selectTreeNode(form->data().Tree.firstNode());
    form->PageControl1->setCurrentWidget(form->ReportsSheet);
    auto *page = qobject_cast<ReportsPage *>(form->reportChoice());
    QVERIFY(page);
    page->reportBox()->setCurrentIndex(page->reportBox()->findText(QStringLiteral("Years")));
    QTabBar *tabs = page->PageControl3->tabBar();
    // The tab is clicked through the tab bar, as a user would click it; the viewer builds its
    // pages only when this tab is shown.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page->PageControl3->indexOf(page->TabSheet10)).center());
    // The test expects the 190 coin rows to fill 5 pages; "Next" then moves from page 1 to page 2.
    QCOMPARE(page->ppViewer1->pageCount(), 5);
    QTest::mouseClick(page->spbPreviewNext, Qt::LeftButton);
    QCOMPARE(page->ppViewer1->AbsolutePageNo(), 2);

    // A new collection frees the old coins, so the viewer must drop every page built from them.
    form->CreateDefaultDatabase();
    QCOMPARE(page->ppViewer1->pageCount(), 0);
    // Neither "Last" nor a forced repaint may build pages again from the old collection: the count
    // stays 0.
    QTest::mouseClick(page->spbPreviewLast, Qt::LeftButton);
    page->ppViewer1->viewport()->repaint();
    QCOMPARE(page->ppViewer1->pageCount(), 0);
}

QTEST_MAIN(TestReportsWindow)
#include "test_reports_window.moc"
