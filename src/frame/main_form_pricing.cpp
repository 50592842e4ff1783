// The pricing page in the main window: made with the pages, its steps run by series changes,
// page switches, resizes and language changes, and the metal box's lookups.
#include "frame/main_form.h"

#include "catalogue/price_grids.h"
#include "catalogue/ui/price_cell_editors_set.h"
#include "catalogue/ui/price_grid_view.h"
#include "catalogue/ui/pricing_page.h"
#include "frame/epic_message_seam.h"
#include "frame/screen_factor.h"

#include <QComboBox>
#include <QTabWidget>

void TMainForm::createPriceGrids()
{
    PricingPageHost host;
    host.translate = [this](const QString &section, const QString &key, const QString &english) {
        return Translate(section, key, english);
    };
    // The callbacks read m_selectedSeries when they are called, not when they are made, so the
    // page always sees the current selection.
    host.selectedSeries = [this] { return m_selectedSeries; };
    host.reselectSeries = [this] { TreeView1Change(m_selectedSeries, false); };
    // PageControl1 is checked first, so a call made before the page control exists answers false.
    host.pageActive = [this] { return PageControl1 && PageControl1->currentWidget() == PricingSheet; };
    host.selectSeries = [this](SeriesNode *node) { selectTreeNode(node); };
    host.confirmPriceDelete = [this] { return confirmPriceDelete(); };
    host.updateSaveMenuPictures = [this] { updateSaveMenuPictures(); };
    host.populateSeries = [this] { populateSelectedSeries(); };
    pricingPage = new PricingPage(m_data, std::move(host), PricePanel, Panel4);
    // The grids belong to the page, so these pointers can only be read after it is constructed.
    PriceGrid = pricingPage->PriceGrid;
    PriceGrid2 = pricingPage->PriceGrid2;
    m_metalBox = makeMetalBox();
    PriceCellEditorsHost editorHost;
    editorHost.usePlainEditMenu = [this](QWidget *field) { usePlainEditMenu(field); };
    editorHost.updateSaveMenuPictures = [this] { updateSaveMenuPictures(); };
    editorHost.pageActive = [this] { return PageControl1 && PageControl1->currentWidget() == PricingSheet; };
    editorHost.undoEnter = [this](const PriceUndoCell &cell) { pricingPage->undoEnter(cell); };
    editorHost.undoExit = [this](bool textChanged, bool focusStays) { pricingPage->undoExit(textChanged, focusStays); };
    editorHost.editorPlaced = [this](const PriceUndoCell &cell, bool keepsFocus) {
        pricingPage->editorPlaced(cell, keepsFocus);
    };
    // The editors need the finished page, and the page is given them afterwards, so the order of
    // these lines matters.
    auto *editors = new PriceCellEditors(m_data, *pricingPage, std::move(editorHost), PricePanel);
    pricingPage->setEditors(editors);
    // The wheel over the value box scrolls the value grid.
    ValueEdit = editors->ValueEdit;
    // Later language changes call applyTexts through this client; the direct call after it gives
    // the page its captions now.
    language().addClient(pricingPage, [this] { pricingPage->applyTexts(); });
    pricingPage->applyTexts();
}

bool TMainForm::confirmPriceDelete()
{
    // Once the user has ticked "don't ask", every delete is confirmed without a dialog.
    if (!AskingPrice)
        return true;
    const auto quote = [this](const char *key, const char *english) {
        return Translate(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    const int answer = ShowEpicMessage(quote("Confirm price delete",
                                             "This will remove the entire column, thereby deleting this variety "
                                             "from the price list and population table.  Do you wish to proceed?"),
                                       quote("Yes", "Yes"), quote("No", "No"), QString(), false, true, 0);
    // For example, ticking the box and answering No sets AskingPrice to false and returns false;
    // the next call then returns true at once.
    AskingPrice = !epicAskChecked();
    return answer == EpicButton1;
}

// Both conversions read m_metalBox, which is made in createPriceGrids, so they depend on that
// having run.
int TMainForm::MetalToIndex(int Inval) const
{
    return ::MetalToIndex(m_metalBox, Inval);
}

int TMainForm::IndexToMetal(int Inval) const
{
    return ::IndexToMetal(m_metalBox, Inval);
}

void TMainForm::resizePriceGrids()
{
    // Resizes can arrive before the pricing page is built.
    if (!pricingPage)
        return;
    pricingPage->LayoutPriceGrids();
    pricingPage->setColumnWidth(priceColumnWidth(pricingPage->valueClientWidth(), Scale1, Scale2));
    // With an empty price list there is no current cell to scroll to.
    if (!m_data.CurrPriceList.isEmpty())
        pricingPage->keepCurrentCellInView();
}

// --- Series change steps

void TMainForm::setPriceGridRowCount(SeriesNode *)
{
    // These steps call pricingPage without a check, so they assume createPriceGrids has already
    // run.
    pricingPage->gradeRowsChanged();
}

void TMainForm::showSeriesPricing(SeriesNode *)
{
    pricingPage->showSeriesPrices();
}

void TMainForm::hidePriceDisclaimer(SeriesNode *)
{
    pricingPage->hideDisclaimer();
}

// --- Page switch steps

void TMainForm::closePriceDisclaimer(QWidget *)
{
    pricingPage->closeDisclaimer();
}

void TMainForm::setPriceGridRows(QWidget *shown)
{
    // Row counts are set only when the pricing sheet is the page being shown.
    if (shown == PricingSheet)
        pricingPage->setRowCounts();
}

void TMainForm::layOutPriceGrids(QWidget *)
{
    resizePriceGrids();
}

void TMainForm::leavePricingPage()
{
    // Prices are re-sorted on leaving the page only when they changed.
    if (m_data.PricesModified)
        pricingPage->ResortPrices();
}

void TMainForm::showPricingPage(QWidget *shown)
{
    // The second argument tells the page whether any coins exist.
    if (shown == PricingSheet)
        pricingPage->pageShown(currentCoin(), !m_data.CurrCoinList.isEmpty());
}
