// The report list in the main window: filled from the program folder when the window is made,
// with the last report viewed chosen; filled again with the theme names of a new collection;
// the reports page showing the chosen entry's description and keeping the user's choice.
#include "frame/main_form.h"
#include "frame/settings.h"
#include "output/report_list.h"
#include "output/ui/report_box.h"
#include "platform/registry.h"
#include "test_window.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

namespace {

void writeTemplate(const QString &path, const QString &description)
{
    tReportInfo header;
    header.Pipeline = PipelineCoins;
    header.Description = description;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reportTemplateBytes(header, "<report/>"));
}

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

private:
    QTemporaryDir m_program;
};

void TestReportsWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir(m_program.path()).mkdir(QStringLiteral("Reports")));
    writeTemplate(m_program.filePath(QStringLiteral("Reports/Inventory.RTM")), QStringLiteral("Every coin held."));
    writeTemplate(m_program.filePath(QStringLiteral("Reports/Coins of [THEME].RTM")), QStringLiteral("One theme."));
    Folders::setSettingsFile(m_program.filePath(QStringLiteral("Coins.ini")));
    Registry registry;
    QVERIFY(registry.writeString(SettingName::LastReportViewed, QStringLiteral("inventory")));
}

void TestReportsWindow::reportList()
{
    auto form = openTestWindow(m_program, [](MainData &) {});
    ReportChoice *choice = form->reportChoice();
    QVERIFY(choice);
    ReportBox *box = choice->reportBox();
    const auto themedEntries = [&] {
        QStringList themed;
        for (const QString &text : texts(box)) {
            if (text.startsWith(QLatin1String("Coins of \"")))
                themed.append(text);
        }
        return themed;
    };
    const auto namedThemes = [&] {
        int named = 0;
        for (const QString &name : form->data().ThemeNames)
            named += name.trimmed().isEmpty() ? 0 : 1;
        return named;
    };
    QCOMPARE(box->count(), kGraphCount + 1 + namedThemes());
    QCOMPARE(box->currentText(), QStringLiteral("Inventory")); // the last viewed, found without regard to case

    form->data().ThemeNames.fill(QString());
    form->data().ThemeNames[4] = QStringLiteral("Birds");
    form->BuildReportBox();
    QCOMPARE(themedEntries(), QStringList{QStringLiteral("Coins of \"Birds\"")});

    // A new collection brings its theme names, and the list follows them.
    form->CreateDefaultDatabase();
    QVERIFY(namedThemes() > 1);
    QCOMPARE(themedEntries().size(), namedThemes());
    QCOMPARE(box->currentText(), QStringLiteral("Inventory")); // kept across the new filling

    form->show();
    form->PageControl1->setCurrentWidget(form->ReportsSheet);
    QCOMPARE(choice->DescriptionMemo->toPlainText(), QStringLiteral("Every coin held."));
    QCOMPARE(choice->PageControl3->currentWidget(), choice->TabSheet11);

    box->setCurrentIndex(0); // the user's choice
    QCOMPARE(form->settings().LastReportViewed, box->itemText(0));
    QCOMPARE(choice->DescriptionMemo->toPlainText(), box->currentInfo()->Description);

    // The user fields of the last report leave the Coins pipeline.
    auto field = std::make_unique<tReportUDFfield>();
    field->FieldName = QStringLiteral("Certificate");
    form->reportPipelines().Coins.addField({field->FieldName, field->FieldName, ReportFieldType::String, 10, 10});
    form->data().ReportUDFList.push_back(std::move(field));
    form->RemoveReportUDFFields();
    QVERIFY(form->data().ReportUDFList.empty());
    QVERIFY(!form->reportPipelines().Coins.findField(QStringLiteral("Certificate")));
}

QTEST_MAIN(TestReportsWindow)
#include "test_reports_window.moc"
