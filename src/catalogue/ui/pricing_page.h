// The pricing page: the header grid above the value grid, the view buttons and the button bar,
// the warning panel with the no-prices message and the disclaimer. The main window runs its
// named steps on series changes, page switches, resizes and language changes.
#pragma once

#include "catalogue/coin_list.h"
#include "catalogue/price_edits.h"
#include "catalogue/ui/price_grid_editors.h"
#include "catalogue/ui/price_grid_model.h"

#include <QObject>

#include <functional>
#include <memory>

class MainData;
class PriceGridView;
class QLabel;
class QPushButton;
class QRadioButton;
class SeriesNode;
struct tCoinInfo;

struct PricingPageHost {
    Translator translate;
    std::function<SeriesNode *()> selectedSeries;
    // The series selected again without the full selection steps (the disclaimer's OK).
    std::function<void()> reselectSeries;
    std::function<bool()> pageActive;
    // Selects a series through the tree, with every step of a series change.
    std::function<void(SeriesNode *)> selectSeries;
    // Asked before a column is deleted; true to go on.
    std::function<bool()> confirmPriceDelete;
    // The save commands show whether anything is unsaved.
    std::function<void()> updateSaveMenuPictures;
    // Populate's dialog and the coins it makes (the main window's step).
    std::function<void()> populateSeries;
};

class PricingPage : public QObject
{
    Q_OBJECT
public:
    PricingPage(MainData &data, PricingPageHost host, QWidget *pricePanel, QWidget *panel4);
    ~PricingPage() override;

    void setEditors(PriceEditorSet *editors);
    PriceEditorSet &editors() { return *m_editors; }
    const PriceGridState &state() const { return m_state; }
    PriceGridModel *headerModel() const { return m_headerModel; }
    PriceGridModel *valueModel() const { return m_valueModel; }
    // The warning panel's caption as kept, lone carriage returns and all.
    QString warningCaption() const { return m_caption; }
    bool disclaimerShown() const;

    PriceGridView *PriceGrid = nullptr;  // values
    PriceGridView *PriceGrid2 = nullptr; // header
    PriceGridView *ActiveGrid = nullptr;
    int HotPrice = -1;
    int LastLeftCol = 0;
    int LastTopRow = 0;
    QRadioButton *RadioButton4 = nullptr; // pricing data
    QRadioButton *RadioButton3 = nullptr; // population data
    QPushButton *AddPriceBtn = nullptr;
    QPushButton *DeletePriceBtn = nullptr;
    QPushButton *UndoPriceBtn = nullptr;
    QPushButton *BitBtn10 = nullptr; // disclaimer
    QPushButton *BitBtn13 = nullptr; // populate
    QLabel *WarningPanelPrices = nullptr;
    QLabel *Label39 = nullptr;
    QPushButton *DisclaimOK_Btn = nullptr;

    void PriceGridClick();
    void PriceGrid2Click();
    void PriceGridTopLeftChanged();
    void ViewBoxChange();
    void BitBtn10Click();
    void DisclaimOK_BtnClick();
    void ShowNoPricesMessage();
    void LayoutPriceGrids();
    void AddPriceBtnClick();
    void DeletePriceBtnClick();
    void UndoPriceBtnClick();
    // Populate: the entries put in order first when a price list is unsaved, then the host's step.
    void BitBtn13Click();
    void applyTexts();

    // Steps of a series change: the value grid's rows; the page for an empty or a filled list;
    // the disclaimer hidden.
    void gradeRowsChanged();
    void showSeriesPrices();
    void hideDisclaimer();
    // Steps of a page switch.
    void closeDisclaimer();
    void setRowCounts();
    void pageShown(const tCoinInfo *coin, bool hasCoins);
    // Resizing: the columns' width and the current cell kept in view.
    int valueClientWidth() const;
    void setColumnWidth(int width);
    void keepCurrentCellInView();
    // The coin editor's choices: the column of an entry (1 on) or the row of a grade made
    // current in both grids, scrolled into view without the scroll step and without placing the
    // editor (PriceGridClick does that afterwards). Out of range: nothing moves.
    void followEntryColumn(int col);
    void followGradeRow(int row);
    // Every loaded entry sorted, the columns following, the editor placed again over its cell.
    void ResortPrices();

    // The editors' undo steps (PriceCellEditorsHost).
    void undoEnter(const PriceUndoCell &cell);
    void undoExit(bool textChanged, bool focusStays);
    void editorPlaced(const PriceUndoCell &cell, bool keepsFocus);
    PriceEdits &edits() { return m_edits; }

private:
    void buildGrids(QWidget *pricePanel);
    void buildButtons(QWidget *panel4);
    // The button bar's row sized to the buttons shown and centred in the bar.
    void fitButtonRow();
    void repaintGrids();
    void updateCursor();
    void setGridsShown(bool shown);
    // Populate is offered while the series has price entries.
    void updatePopulate();
    SeriesNode *selectedSeries() const;
    PriceUndoPlace undoPlace() const;
    // The record's Row of the active grid's current cell.
    qint32 activeUndoRow() const;
    // A click on a button leaves the open editor first, as the button takes the focus.
    void takeFocus(QWidget *button);
    // Both grids get a column per entry and a title column; the current cells and the scroll
    // position stay where they can.
    void resetColumns();
    // The grids, the view buttons and Delete hidden, the no-prices message shown.
    void showNoEntries();
    // Column `col` made current in both grids without running their click events, and scrolled into view.
    void setCurrentColumn(int col);

    MainData &m_data;
    PricingPageHost m_host;
    PriceEdits m_edits;
    QWidget *m_panel;
    PriceGridState m_state;
    PriceGridModel *m_headerModel = nullptr;
    PriceGridModel *m_valueModel = nullptr;
    NoPriceEditors m_noEditors;
    PriceEditorSet *m_editors = &m_noEditors;
    QWidget *m_buttonRow = nullptr;
    QString m_caption;
    bool m_scrolling = false;
};
