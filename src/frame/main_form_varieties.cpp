// The varieties page in the window: made with the pages, loaded when it is shown and for each
// series chosen while it is shown, its pending change written when it is left or the program
// closes; the mode switch and the tab's place among the pages.
#include "frame/main_form.h"

#include "catalogue/ui/varieties_page.h"
#include "catalogue/varieties.h"
#include "collection/series_tree.h"
#include "frame/live_spell.h"

#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>

void TMainForm::createVarietiesPage()
{
    VarietiesPageHost host;
    host.translate = [this](const QString &section, const QString &key, const QString &defaultText) {
        return Translate(section, key, defaultText);
    };
    host.showNotice = [this](const QString &text) {
        ShowEpicMessage(text, Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")),
                        QString(), QString(), false, false, 0);
    };
    auto *layout = new QHBoxLayout(VarietiesSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    m_varietiesPage = new VarietiesPage(std::move(host), VarietiesSheet);
    layout->addWidget(m_varietiesPage);
    VarietyListPanel = m_varietiesPage->VarietyListPanel;
    VarietyPanel = m_varietiesPage->VarietyPanel;
    VarietyImagePanel = m_varietiesPage->VarietyImagePanel;
    VarietyMemo = m_varietiesPage->VarietyMemo;
}

void TMainForm::placeVarietiesTab(bool shown)
{
    const QScopedValueRollback<bool> changing(m_pagesChanging, true);
    QTabBar *tabs = PageControl1->tabBar();
    const int from = PageControl1->indexOf(VarietiesSheet);
    const int to = varietiesTabPosition(shown);
    if (from != to && to < tabs->count())
        tabs->moveTab(from, to);
    PageControl1->setTabVisible(PageControl1->indexOf(VarietiesSheet), shown);
}

bool TMainForm::varietiesTabWanted(const SeriesNode *node) const
{
    const bool belowRoot = node && node->parent();
    return varietiesTabShown(belowRoot, belowRoot && hasVarietiesFile(node->info.CoinType), m_settings.EditVarieties);
}

void TMainForm::SetupVarieties()
{
    m_varietiesPage->SetupVarieties(m_settings.EditVarieties);
    placeVarietiesTab(varietiesTabWanted(m_selectedSeries));
    SetHelpPos();
}

void TMainForm::EditVarieties1Click()
{
    // A change not yet written reaches the file before the tab may be hidden.
    if (m_varietiesPage->CurrentVarietyModified)
        m_varietiesPage->SaveVarieties();
    switchOption(m_settings.EditVarieties, SettingName::EditVarieties);
    SetupVarieties();
}

void TMainForm::showVarietiesPage(QWidget *page)
{
    if (page != VarietiesSheet)
        return;
    m_liveSpell->watch(VarietyMemo);
    if (m_selectedSeries)
        m_varietiesPage->LoadVarieties(m_selectedSeries->info.CoinType);
}

void TMainForm::leaveVarietiesPage()
{
    if (m_varietiesPage->CurrentVarietyModified)
        m_varietiesPage->SaveVarieties();
}

void TMainForm::saveVarietiesForSeriesChange(SeriesNode *)
{
    // The change belongs to the series the page was loaded for, whichever is selected now.
    if (m_varietiesPage->CurrentVarietyModified)
        m_varietiesPage->SaveVarieties();
}

void TMainForm::loadVarietiesForSeriesChange(SeriesNode *node)
{
    // A change that could not be written keeps the page on its own series.
    if (!node || m_varietiesPage->CurrentVarietyModified)
        return;
    if (PageControl1->currentWidget() == VarietiesSheet && isPageVisible(VarietiesSheet))
        m_varietiesPage->LoadVarieties(node->info.CoinType);
}

bool TMainForm::saveVarietiesAtClose()
{
    return !m_varietiesPage->CurrentVarietyModified || m_varietiesPage->SaveVarieties();
}
