// The pricing page's entry buttons (Add, Delete, Undo), the sort of the entries and the editors'
// undo steps. The lists and records are changed by PriceEdits; the page moves its grids.
#include "catalogue/ui/pricing_page.h"

#include "catalogue/price_cell_editors.h"
#include "catalogue/ui/price_grid_view.h"
#include "collection/main_data.h"

#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>

SeriesNode *PricingPage::selectedSeries() const
{
    return m_host.selectedSeries ? m_host.selectedSeries() : nullptr;
}

PriceUndoPlace PricingPage::undoPlace() const
{
    PriceUndoPlace place;
    place.Folder = selectedSeries();
    place.CoinType = place.Folder ? place.Folder->info.CoinType : 0;
    place.LeftCol = LastLeftCol;
    place.TopRow = LastTopRow;
    return place;
}

qint32 PricingPage::activeUndoRow() const
{
    return PriceUndoRow(ActiveGrid == PriceGrid, ActiveGrid->Row(), m_headerModel->rowCount());
}

void PricingPage::updatePopulate()
{
    BitBtn13->setEnabled(!m_data.CurrPriceList.isEmpty());
}

void PricingPage::BitBtn13Click()
{
    takeFocus(BitBtn13);
    // Unsaved edits may have left the entries out of order; the dialog lists them in order.
    if (m_host.pageActive && m_host.pageActive() && m_data.PricesModified)
        ResortPrices();
    if (m_host.populateSeries && !m_data.CurrPriceList.isEmpty())
        m_host.populateSeries();
}

void PricingPage::takeFocus(QWidget *button)
{
    // The open editor runs its exit step now, so its change is recorded before the button's own.
    if (!button->hasFocus())
        button->setFocus(Qt::OtherFocusReason);
}

void PricingPage::resetColumns()
{
    const int count = int(m_data.CurrPriceList.size());
    const int col = std::clamp(ActiveGrid->Col(), 1, std::max(1, count));
    const int headerRow = PriceGrid2->Row();
    const int valueRow = PriceGrid->Row();
    const int left = PriceGrid->LeftCol();
    const int top = PriceGrid->TopRow();
    const QScopedValueRollback<bool> scrolling(m_scrolling, true);
    const PriceGridView::ClickDetached quietValues(PriceGrid);
    const PriceGridView::ClickDetached quietHeader(PriceGrid2);
    m_headerModel->reset();
    m_valueModel->reset();
    // Laid out now, so the scroll ranges know the new columns before anything scrolls.
    PriceGrid->doItemsLayout();
    PriceGrid2->doItemsLayout();
    PriceGrid2->setCurrentCell(col, headerRow);
    PriceGrid->setCurrentCell(col, valueRow);
    PriceGrid->setLeftCol(left);
    PriceGrid->setTopRow(top);
    PriceGrid2->setLeftCol(PriceGrid->LeftCol());
}

void PricingPage::setCurrentColumn(int col)
{
    {
        // Moved here as one step: a scroll in between would pull the columns apart.
        const QScopedValueRollback<bool> scrolling(m_scrolling, true);
        const PriceGridView::ClickDetached quietValues(PriceGrid);
        const PriceGridView::ClickDetached quietHeader(PriceGrid2);
        PriceGrid->setCurrentCell(col, PriceGrid->Row());
        PriceGrid2->setCurrentCell(col, PriceGrid2->Row());
        PriceGrid->scrollTo(PriceGrid->currentIndex());
        // The value grid scrolls the header grid along with it.
        PriceGrid2->horizontalScrollBar()->setValue(PriceGrid->horizontalScrollBar()->value());
    }
    LastLeftCol = PriceGrid->LeftCol();
    LastTopRow = PriceGrid->TopRow();
}

void PricingPage::followEntryColumn(int col)
{
    if (col >= 1 && col <= int(m_data.CurrPriceList.size()))
        setCurrentColumn(col);
}

void PricingPage::followGradeRow(int row)
{
    if (row < 0 || row >= m_valueModel->rowCount())
        return;
    {
        const QScopedValueRollback<bool> scrolling(m_scrolling, true);
        const PriceGridView::ClickDetached quiet(PriceGrid);
        PriceGrid->setCurrentCell(PriceGrid->Col(), row);
        PriceGrid->scrollTo(PriceGrid->currentIndex());
        PriceGrid2->horizontalScrollBar()->setValue(PriceGrid->horizontalScrollBar()->value());
    }
    LastLeftCol = PriceGrid->LeftCol();
    LastTopRow = PriceGrid->TopRow();
}

void PricingPage::showNoEntries()
{
    ShowNoPricesMessage();
    m_editors->hideAll();
    setGridsShown(false);
    DeletePriceBtn->setEnabled(false);
}

// --- The buttons

void PricingPage::AddPriceBtnClick()
{
    SeriesNode *series = selectedSeries();
    if (!series)
        return;
    takeFocus(AddPriceBtn);
    const PriceEdits::InProgress adding(m_edits);
    m_edits.addEntry(undoPlace(), ActiveGrid->Col() - 1, activeUndoRow());
    UndoPriceBtn->setEnabled(true);
    updatePopulate();
    resetColumns();
    // The grids are shown before the editor is placed over them.
    setGridsShown(true);
    LayoutPriceGrids();
    const int last = int(m_data.CurrPriceList.size());
    setCurrentColumn(last);
    {
        const PriceGridView::ClickDetached quiet(PriceGrid2);
        PriceGrid2->setCurrentCell(last, 0);
    }
    PriceGrid2Click(); // the year editor opens on the new column
    DeletePriceBtn->setEnabled(true);
    if (m_host.updateSaveMenuPictures)
        m_host.updateSaveMenuPictures();
}

void PricingPage::DeletePriceBtnClick()
{
    const int c = PriceGrid->Col();
    const int count = int(m_data.CurrPriceList.size());
    if (c < 1 || c > count)
        return;
    takeFocus(DeletePriceBtn);
    if (m_host.confirmPriceDelete && !m_host.confirmPriceDelete())
        return;
    // A change left open on the entry is recorded before it goes.
    m_edits.recordPendingChange(undoPlace());
    if (c == count && count > 1)
        ActiveGrid->setCurrentCell(c - 1, ActiveGrid->Row()); // its click moves the editor
    if (!m_edits.deleteEntry(c - 1, undoPlace(), activeUndoRow()))
        return;
    UndoPriceBtn->setEnabled(true);
    if (m_data.CurrPriceList.isEmpty()) {
        showNoEntries();
    } else {
        resetColumns();
        repaintGrids();
        if (ActiveGrid->OnClick)
            ActiveGrid->OnClick();
        setGridsShown(true);
    }
    updatePopulate();
    if (m_host.updateSaveMenuPictures)
        m_host.updateSaveMenuPictures();
}

void PricingPage::UndoPriceBtnClick()
{
    if (!m_edits.canUndo())
        return;
    // The grids come back first, so the undone cell is shown with its editor.
    closeDisclaimer();
    takeFocus(UndoPriceBtn);
    // A change still open is the first to be undone.
    m_edits.recordPendingChange(undoPlace());
    const PriceEdits::InProgress undoing(m_edits);
    const tUndoPriceInfo *record = m_edits.lastRecord();
    if (const SeriesNode *series = selectedSeries();
        (!series || series->info.CoinType != record->CoinType) && record->Folder && m_host.selectSeries)
        m_host.selectSeries(record->Folder);
    const SeriesNode *series = selectedSeries();
    const PriceUndoOutcome done = m_edits.undoLast(series ? series->info.CoinType : 0);

    const int count = int(m_data.CurrPriceList.size());
    if (done.kind == PriceUndoKind::Add || done.kind == PriceUndoKind::Delete) {
        if (count == 0) {
            showNoEntries();
        } else {
            resetColumns();
            setGridsShown(true);
            LayoutPriceGrids();
            DeletePriceBtn->setEnabled(true);
        }
    }
    if (count > 0 && done.kind != PriceUndoKind::None) {
        // A record made before the first scroll holds column 0; the first that scrolls is 1.
        PriceGrid->setLeftCol(std::max(1, int(done.LeftCol)));
        PriceGrid->setTopRow(done.TopRow);
        const int col = std::clamp(int(done.Column) + 1, 1, count);
        const PriceUndoGridCell cell = PriceUndoRowCell(done.Row, m_headerModel->rowCount());
        setCurrentColumn(col);
        if (!cell.valueGrid) {
            {
                const PriceGridView::ClickDetached quiet(PriceGrid2);
                PriceGrid2->setCurrentCell(col, std::min(cell.row, m_headerModel->rowCount() - 1));
            }
            PriceGrid2Click();
        } else {
            {
                const PriceGridView::ClickDetached quiet(PriceGrid);
                PriceGrid->setCurrentCell(col, std::clamp(cell.row, 0, std::max(0, m_valueModel->rowCount() - 1)));
            }
            PriceGridClick();
        }
        repaintGrids();
    }
    UndoPriceBtn->setEnabled(m_edits.canUndo());
    updatePopulate();
    if (m_host.updateSaveMenuPictures)
        m_host.updateSaveMenuPictures();
}

void PricingPage::ResortPrices()
{
    const SeriesNode *series = selectedSeries();
    ::ResortPrices(m_data, series ? series->info.CoinType : 0);
    if (m_data.CurrPriceList.isEmpty())
        return;
    resetColumns();
    repaintGrids();
    // The column under the editor may hold another entry now.
    if (m_host.pageActive && m_host.pageActive() && ActiveGrid->isVisible() && ActiveGrid->OnClick)
        ActiveGrid->OnClick();
}

// --- The editors' undo steps

void PricingPage::undoEnter(const PriceUndoCell &cell)
{
    m_edits.enterStep(cell, undoPlace());
}

void PricingPage::undoExit(bool textChanged, bool focusStays)
{
    if (m_edits.exitStep(textChanged, focusStays, undoPlace()))
        UndoPriceBtn->setEnabled(true);
}

void PricingPage::editorPlaced(const PriceUndoCell &cell, bool keepsFocus)
{
    m_edits.placedStep(cell, keepsFocus, undoPlace()); // may record a change left open
    if (m_edits.canUndo())
        UndoPriceBtn->setEnabled(true);
}
