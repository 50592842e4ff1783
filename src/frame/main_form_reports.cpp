// The report list on the reports page: filled from the program folder's templates, its choice
// kept as the report last viewed; the pipelines the reports read through.
#include "frame/main_form.h"

#include "output/report_pipelines.h"
#include "output/ui/report_box.h"
#include "platform/folders.h"

#include <QVBoxLayout>

void TMainForm::createReportChoice()
{
    m_reportPipelines = std::make_unique<ReportPipelines>();
    auto *layout = new QVBoxLayout(ReportsSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    m_reportChoice = new ReportChoice(ReportsSheet);
    layout->addWidget(m_reportChoice);
    connect(m_reportChoice, &ReportChoice::reportChosen, this,
            [this](const QString &text) { m_settings.LastReportViewed = text; });
    language().addClient(m_reportChoice, [this] {
        m_reportChoice->applyTexts([this](const QString &section, const QString &key, const QString &english) {
            return Translate(section, key, english);
        });
    });
}

void TMainForm::BuildReportBox()
{
    if (!m_reportChoice)
        return;
    const Translator translate = [this](const QString &section, const QString &key, const QString &english) {
        return Translate(section, key, english);
    };
    std::vector<ReportEntry> entries = buildReportEntries(Folders::programFolder(), m_data.ThemeNames, translate);
    const int selected = selectReportEntry(entries, m_settings.LastReportViewed);
    m_reportChoice->reportBox()->setEntries(std::move(entries), selected);
}

void TMainForm::RemoveReportUDFFields()
{
    if (m_reportPipelines)
        m_reportPipelines->RemoveReportUDFFields(m_data.ReportUDFList);
}

void TMainForm::showReportsPage(QWidget *shown)
{
    if (shown != ReportsSheet || !m_reportChoice)
        return;
    const QString text = m_reportChoice->ReportBoxChange();
    if (!text.isEmpty())
        m_settings.LastReportViewed = text;
}
