// The report list on the reports page: filled from the program folder's templates, its choice
// kept as the report last viewed; the pipelines the reports read through.
#include "frame/main_form.h"

#include "output/report_pipelines.h"
#include "output/ui/graph_chart.h"
#include "output/ui/report_box.h"
#include "output/ui/reports_page.h"
#include "catalogue/ui/report_bin_tab.h"
#include "frame/epic_message_seam.h"
#include "platform/folders.h"

#include <QVBoxLayout>

void TMainForm::createReportChoice()
{
    // The pipelines are created before the page, which keeps a raw pointer to them through the
    // host; the form's unique_ptr owns them for as long as the page can use them.
    m_reportPipelines = std::make_unique<ReportPipelines>();
    auto *layout = new QVBoxLayout(ReportsSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The host bundles the form's data and callbacks the reports page calls back into, so the page
    // reaches the selection, translations and message boxes only through these lambdas.
    ReportsPageHost host;
    host.data = &m_data;
    host.pipelines = m_reportPipelines.get();
    host.translate = [this](const QString &section, const QString &key, const QString &english) {
        return Translate(section, key, english);
    };
    host.selectedSeries = [this] { return static_cast<const SeriesNode *>(m_selectedSeries); };
    // Gives the current coin's 1-based row in CurrCoinList, or 0 with no coin: a coin at index 2
    // yields 3, and a coin not found (indexOf gives -1) also yields 0.
    host.gridRow = [this] {
        const tCoinInfo *coin = currentCoin();
        return coin ? int(m_data.CurrCoinList.indexOf(const_cast<tCoinInfo *>(coin))) + 1 : 0;
    };
    host.binOnly = [this] { return m_reportBinTab && m_reportBinTab->reportOnBin(); };
    host.showMessage = [this](const QString &text) {
        ShowEpicMessage(text, Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")),
                        QString(), QString(), false, false, 0);
    };
    // True only when the answer is EpicButton1, the first button, labelled Yes; any other answer
    // counts as No.
    host.askYesNo = [this](const QString &text) {
        return ShowEpicMessage(text, Translate(QStringLiteral("Quote"), QStringLiteral("Yes"), QStringLiteral("Yes")),
                               Translate(QStringLiteral("Quote"), QStringLiteral("No"), QStringLiteral("No")), QString(),
                               false, false, 0)
            == EpicButton1;
    };
    host.settingsNotStored = [this](const QString &cause) { tellSettingsNotStored(cause); };
    host.dataFolder = Folders::documentsFolder();
    auto *page = new ReportsPage(std::move(host), ReportsSheet);
    m_reportChoice = page;
    layout->addWidget(m_reportChoice);
    // Every choice made in the report list is written straight into the settings, so the last
    // report viewed survives without a separate save step.
    connect(m_reportChoice, &ReportChoice::reportChosen, this,
            [this](const QString &text) { m_settings.LastReportViewed = text; });
    // On a language change the page retranslates its own texts through the same Translate the form
    // uses.
    language().addClient(m_reportChoice, [this, page] {
        page->applyTexts([this](const QString &section, const QString &key, const QString &english) {
            return Translate(section, key, english);
        });
    });
    // The report bin is created only after the page exists, since its tab is read by the binOnly
    // callback above.
    createReportBin();
}

void TMainForm::stopPrintingReport()
{
    if (auto *page = qobject_cast<ReportsPage *>(m_reportChoice))
        page->stopPrinting();
}

void TMainForm::closeReports()
{
    if (auto *page = qobject_cast<ReportsPage *>(m_reportChoice))
        page->closeReports();
}

void TMainForm::BuildReportBox()
{
    // Before createReportChoice has run there is no list to fill.
    if (!m_reportChoice)
        return;
    const Translator translate = [this](const QString &section, const QString &key, const QString &english) {
        return Translate(section, key, english);
    };
    // The entries come from the templates in the program folder together with the collection's
    // theme names, and their titles go through Translate.
    std::vector<ReportEntry> entries = buildReportEntries(Folders::programFolder(), m_data.ThemeNames, translate);
    // Picks the index of the entry matching the report last viewed, so rebuilding the list keeps
    // the reader on the same report.
    const int selected = selectReportEntry(entries, m_settings.LastReportViewed);
    m_reportChoice->reportBox()->setEntries(std::move(entries), selected);
}

void TMainForm::RemoveReportUDFFields()
{
    // Nothing to strip before the pipelines exist.
    if (m_reportPipelines)
        m_reportPipelines->RemoveReportUDFFields(m_data.ReportUDFList);
}

void TMainForm::showReportsPage(QWidget *shown)
{
    // Runs on every page switch; only the reports sheet, once built, is handled here.
    if (shown != ReportsSheet || !m_reportChoice)
        return;
    // An empty text means the list reported no report, so the stored last-viewed report is kept.
    const QString text = m_reportChoice->ReportBoxChange();
    if (!text.isEmpty())
        m_settings.LastReportViewed = text;
    showReportBin();
    // A picture background follows the series selected meanwhile.
    if (auto *page = qobject_cast<ReportsPage *>(m_reportChoice)) {
        const tReportInfo *info = page->reportBox()->currentInfo();
        // Only a graph report has a chart whose picker needs refreshing.
        if (info && info->IsGraph)
            page->GraphView->ComboBox1Change();
    }
}
