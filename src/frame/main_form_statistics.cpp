// The Stats tab of the series page: a run of the statistics each time the tab is shown, and
// again for each new series or return to the series page while it stays shown.
#include "frame/main_form.h"

#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "output/ui/statistics_tab.h"

#include <QLoggingCategory>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcStatistics, "orrindel.output.statistics")
}

void TMainForm::createStatisticsTab()
{
    auto *fill = new QVBoxLayout(TabSheet9);
    fill->setContentsMargins(0, 0, 0, 0);
    m_statisticsTab = new StatisticsTab(TabSheet9);
    m_statisticsTab->setObjectName(QStringLiteral("StatisticsTab"));
    fill->addWidget(m_statisticsTab);
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { PageControl2Change(); });
}

void TMainForm::PageControl2Change()
{
    SeriesNode *selected = nullptr;
    if (TreeView1 && !m_replacingCollection)
        selected = SeriesTreeModel::nodeAt(TreeView1->currentIndex());
    runStatistics(selected);
}

void TMainForm::refreshStatistics(SeriesNode *node)
{
    if (PageControl2->currentWidget() == TabSheet9)
        runStatistics(node);
}

void TMainForm::statisticsDataChanged()
{
    // A tab out of view counts again when the series page comes back.
    if (PageControl1 && PageControl1->currentWidget() == TabSheet1 && !m_replacingCollection)
        refreshStatistics(selectedSeries());
}

void TMainForm::runStatistics(SeriesNode *node)
{
    BigImageDown();
    if (!node) {
        // Nothing to count: neither figures of another series nor a notice that never ends.
        stopStatistics();
        m_statisticsTab->hideResults();
        return;
    }
    m_statisticsTab->showNotice();
    stopStatistics();
    if (PageControl2->currentWidget() != TabSheet9)
        return;

    CalculateThread = std::make_unique<TCalculateThread>(m_data, node);
    CalculateThread->OnResultCalculated = [this](TCalculateThread &Sender) { ShowStatistics(Sender); };
    try {
        CalculateThread->Execute();
    } catch (const std::exception &error) {
        // The run stays unmarked and the notice shown; the next tab change starts again.
        qCWarning(lcStatistics) << "statistics not computed:" << error.what();
    }
}

void TMainForm::ShowStatistics(TCalculateThread &Sender)
{
    m_statisticsTab->showResults(statisticsLabels(
        Sender, m_data, [this](const QString &section, const QString &key, const QString &defaultText) {
            return Translate(section, key, defaultText);
        }));
}

void TMainForm::stopStatistics()
{
    if (CalculateThread && !CalculateThread->Terminated())
        CalculateThread->Terminate();
}
