// The pricing page's Populate: the dialog, the coins made by the core, and the coins page that
// shows them.
#include "frame/main_form.h"

#include "catalogue/populate.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"
#include "catalogue/ui/populate_form.h"

#include <QTabWidget>

void TMainForm::populateSelectedSeries()
{
    SeriesNode *series = selectedSeries();
    if (!series || m_data.CurrPriceList.isEmpty())
        return;
    TPopulateForm form(populateItems(m_data.CurrPriceList, m_data.CurrCoinList), m_data.CurrGradeList,
                       double(Scale1) / Scale2, this);
    if (form.exec() != QDialog::Accepted)
        return;
    const QList<tPriceInfo *> chosen = form.tickedEntries();
    if (chosen.isEmpty())
        return;
    createCoinGrid();
    // The grid's model reads CurrCoinList, which the new coins join.
    m_coinModel->beginListChange();
    const QList<tCoinInfo *> made = populateSeries(m_data, *series, chosen, form.chosenGrade(), m_settings.ReuseItems);
    m_coinModel->endListChange();
    if (!made.isEmpty())
        seriesPopulated(series);
}

void TMainForm::seriesPopulated(SeriesNode *series)
{
    seriesCountsChanged(series);
    setActivePage(CoinsSheet);
    PageControl1Change();
    leaveEnlargedNotes();
    setPageVisible(TabSheet7, true);
    SetHelpPos();
    SortCoins();
    SetMainCaption();
    const int last = m_coinModel->rowCount() - 1;
    moveCoinGridRow(last);
    LastCoinGridRow = last;
    CoinGridClick();
}
