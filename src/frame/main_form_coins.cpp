// The coins page's grid: the selected series' coins through the view boxes, the title clicks that
// sort them, the selection marks and their totals, and the user's column order and widths.
#include "frame/main_form.h"

#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"
#include "foundation/number_format.h"
#include "collection/series_pictures.h"
#include "output/ui/coin_thumbnails_panel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Indexes both m_sumCaptions and m_sumValues, which createCoinGrid fills in this same order;
// SumLineCount is the number of total lines, and it is also the grid row that gets the stretch
// under the last line.
enum SumLine { SumSelected, SumCost, SumValue, SumHave, SumNeed, SumSell, SumSold, SumMetal, SumLineCount };
// The totals panel's captions stay in English.
const char *const kSumCaptions[SumLineCount] = {"Selected", "Cost", "Value", "Have", "Need", "Sell", "Sold", "Metal"};

// The row under the grid: the view boxes with the hidden count, then the coin buttons at the right
// edge. Each group keeps the width its captions need; when the page is too narrow for all of them
// side by side, the row wraps and grows a line, so no caption is ever cut or covered.
class WrappingRow : public QLayout
{
public:
    explicit WrappingRow(int spacing) { setSpacing(spacing); }
    ~WrappingRow() override
    {
        // Deletes only the layout items this row owns; deleting a QWidgetItem leaves its widget
        // alone, and the widgets stay children of the panel they were created on.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // QList::value gives nullptr for an index out of range, which is how QLayout callers find the
    // end of the items.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        // An index out of range gives nullptr instead of failing, which also ends the destructor's
        // loop once the list is empty.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    // Never asks for more room than its lines need in either direction, so the grid above takes
    // the spare height.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // The height depends on the width because the groups wrap; it comes from a dry run of arrange
    // that places nothing.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // The preferred size is every shown group on one line. For example, groups 200, 80 and 150
    // wide with spacing 8 give 200 + 8 + 80 + 8 + 150 = 446, plus the margins, and the height of
    // the tallest group.
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (const QLayoutItem *item : m_items) {
            // Hidden groups take no room and add no spacing.
            if (item->isEmpty())
                continue;
            width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        const QMargins margins = contentsMargins();
        return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
    }
    // Narrow enough for the widest group alone on its line.
    QSize minimumSize() const override
    {
        int width = 0;
        for (const QLayoutItem *item : m_items) {
            if (!item->isEmpty())
                width = std::max(width, item->sizeHint().width());
        }
        const QMargins margins = contentsMargins();
        width += margins.left() + margins.right();
        // At this width each group usually stands alone on its line, so the height is the stacked
        // height of the groups.
        return {width, heightForWidth(width)};
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        // The dry run from heightForWidth and this placing run share the same line breaks, so the
        // height Qt reserved matches what is laid out.
        arrange(rect, true);
    }

private:
    // Lays the groups out in lines within `rect` (placing them when `place`); the last group
    // stands at the right edge of its line. Returns the height used.
    int arrange(const QRect &rect, bool place) const
    {
        const QRect area = rect.marginsRemoved(contentsMargins());
        QList<QLayoutItem *> shown;
        for (QLayoutItem *item : m_items) {
            if (!item->isEmpty())
                shown.append(item);
        }
        int top = area.top();
        int index = 0;
        while (index < shown.size()) {
            // One line: as many groups as fit, always at least one.
            int end = index;
            int width = 0;
            int height = 0;
            while (end < shown.size()) {
                const QSize hint = shown.at(end)->sizeHint();
                const int needed = width + (end > index ? spacing() : 0) + hint.width();
                // The first group of a line is always taken, even when it is wider than the area,
                // so the outer loop always advances. For example, with an area 300 wide, groups
                // 200, 80 and 150, and spacing 8: 200 + 8 + 80 = 288 fits, 288 + 8 + 150 = 446
                // does not, so the 150 group starts a second line.
                if (end > index && needed > area.width())
                    break;
                width = needed;
                height = std::max(height, hint.height());
                ++end;
            }
            if (place) {
                int x = area.left();
                for (int i = index; i < end; ++i) {
                    const QSize hint = shown.at(i)->sizeHint();
                    // Only the last shown group is pushed to the right edge, and never left of
                    // where the groups before it end. In the example above its x becomes
                    // area.left() + 300 - 150 = left + 150.
                    if (i == shown.size() - 1)
                        x = std::max(x, area.right() + 1 - hint.width());
                    // Each group is centred vertically within the height of its line.
                    shown.at(i)->setGeometry(QRect(QPoint(x, top + (height - hint.height()) / 2), hint));
                    x += hint.width() + spacing();
                }
            }
            // Spacing goes only between lines, not after the last one.
            top += height + (end < shown.size() ? spacing() : 0);
            index = end;
        }
        const QMargins margins = contentsMargins();
        // Returns the content height plus the top and bottom margins; the rect's own height is
        // never read, which is why heightForWidth can pass zero.
        return top - area.top() + margins.top() + margins.bottom();
    }

    // The items are owned in insertion order; arrange skips the hidden ones but keeps the order.
    QList<QLayoutItem *> m_items;
};

// Hands catalogue helpers a way to fetch translated texts; the function keeps the form pointer, so
// it must not be used after the form is gone.
Translator translatorOf(const TMainForm *form)
{
    return [form](const QString &section, const QString &key, const QString &english) {
        return form->Translate(section, key, english);
    };
}

} // namespace

// --- Making the grid

void TMainForm::createCoinGrid()
{
    // Built only once; SortCoins calls this on every rebuild, and later calls return at once.
    if (CoinGrid)
        return;
    auto *row = new QHBoxLayout(CoinGridPanel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    // A stretch of 1 gives the grid column all spare width, while the totals panel and the
    // thumbnails keep their hinted widths.
    row->addLayout(column, 1);

    CoinGrid = new CoinGridView(CoinGridPanel);
    CoinGrid->setObjectName(QStringLiteral("CoinGrid"));
    CoinGrid->setScreenFactor(Scale1, Scale2);
    // The model is parented to the grid, so it is deleted along with it.
    m_coinModel = new CoinListModel(m_data, m_settings.CoinSortOrder, translatorOf(this), CoinGrid);
    CoinGrid->setModel(m_coinModel);
    // Applied after setModel, because the header has its sections only once a model is set.
    CoinGrid->applyColumnOrder(m_data.ColOrderList);
    column->addWidget(CoinGrid, 1);

    WarningPanelCoins = new QLabel(CoinGridPanel);
    WarningPanelCoins->setObjectName(QStringLiteral("WarningPanelCoins"));
    WarningPanelCoins->setAlignment(Qt::AlignCenter);
    WarningPanelCoins->setWordWrap(true);
    WarningPanelCoins->setTextFormat(Qt::PlainText);
    WarningPanelCoins->setFrameShape(QFrame::StyledPanel);
    WarningPanelCoins->setAutoFillBackground(true);
    WarningPanelCoins->hide();
    // Shares the column's stretch with the grid above it.
    column->addWidget(WarningPanelCoins, 1);

    auto *boxRow = new WrappingRow(scaled(8));
    boxRow->setContentsMargins(scaled(4), scaled(2), scaled(4), 0);
    auto *viewGroup = new QWidget(CoinGridPanel);
    viewGroup->setObjectName(QStringLiteral("ViewBoxes"));
    auto *boxes = new QHBoxLayout(viewGroup);
    boxes->setContentsMargins(0, 0, 0, 0);
    m_viewLabel = new QLabel(viewGroup);
    m_viewLabel->setObjectName(QStringLiteral("ViewLabel"));
    boxes->addWidget(m_viewLabel);
    // Each box starts from its saved setting, and every box reports to HaveCheckClick, which then
    // reads all four boxes.
    const auto viewBox = [this, viewGroup, boxes](const char *name, bool ticked) {
        auto *box = new QCheckBox(viewGroup);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(ticked);
        boxes->addWidget(box);
        // Uses clicked rather than toggled, so the setChecked above does not set off a rebuild
        // while the grid is still being made.
        connect(box, &QCheckBox::clicked, this, &TMainForm::HaveCheckClick);
        return box;
    };
    HaveCheck = viewBox("HaveCheck", m_settings.showHave);
    NeedCheck = viewBox("NeedCheck", m_settings.showNeed);
    SellCheck = viewBox("SellCheck", m_settings.showSell);
    SoldCheck = viewBox("SoldCheck", m_settings.showSold);
    boxRow->addWidget(viewGroup);
    View2Label = new QLabel(CoinGridPanel);
    View2Label->setObjectName(QStringLiteral("View2Label"));
    boxRow->addWidget(View2Label);
    auto *buttonGroup = new QWidget(CoinGridPanel);
    buttonGroup->setObjectName(QStringLiteral("CoinButtons"));
    auto *buttons = new QHBoxLayout(buttonGroup);
    buttons->setContentsMargins(0, 0, 0, 0);
    createCoinButtons(buttons);
    // Added last, so arrange pushes the coin buttons to the right edge of their line.
    boxRow->addWidget(buttonGroup);
    column->addLayout(boxRow);

    // The coin thumbnails share this place: they show while the totals are hidden.
    auto *sums = new QFrame(CoinGridPanel);
    sums->setObjectName(QStringLiteral("SumPanel"));
    sums->setFrameShape(QFrame::StyledPanel);
    auto *lines = new QGridLayout(sums);
    for (int line = 0; line < SumLineCount; ++line) {
        auto *caption = new QLabel(QString::fromLatin1(kSumCaptions[line]), sums);
        auto *value = new QLabel(sums);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setObjectName(QStringLiteral("Sum%1").arg(QString::fromLatin1(kSumCaptions[line])));
        lines->addWidget(caption, line, 0);
        lines->addWidget(value, line, 1);
        m_sumCaptions.append(caption);
        m_sumValues.append(value);
    }
    // The stretch row under the last line keeps the lines packed at the top of the panel.
    lines->setRowStretch(SumLineCount, 1);
    SumPanel = sums;
    // Stays hidden until ShowSelectionTotals finds marked coins.
    SumPanel->hide();
    row->addWidget(SumPanel);
    createThumbnailPanel(row);

    connect(CoinGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) {
                // Row moves the code makes itself through moveCoinGridRow set this flag and are
                // ignored; only the user's moves record the previous row and tell the editor.
                if (m_coinRowMoving)
                    return;
                CoinGridSelectCell(previous.row());
                CoinGridClick();
            });
    CoinGrid->setPressHandler([this](QMouseEvent *event, int row) { CoinGridMouseDown(event, row); });
    connect(CoinGrid, &CoinGridView::titleClicked, this, &TMainForm::CoinGridTitleClick);
    connect(CoinGrid, &CoinGridView::columnMoved, this, &TMainForm::CoinGridColumnMoved);
    connect(CoinGrid, &CoinGridView::columnResized, this, [this](int position, int width) {
        // Widths are stored by visual position in ColOrderList; a position outside that list is
        // ignored.
        if (position >= 0 && position < static_cast<int>(m_data.ColOrderList.size()))
            m_data.ColOrderList[static_cast<std::size_t>(position)].Width = width;
    });
    connect(CoinGrid, &CoinGridView::focusLeft, this, &TMainForm::CoinGridExit);

    // The texts are applied again on every language change, and once now for the current language.
    language().addClient(CoinGrid, [this] { applyCoinGridTexts(); });
    applyCoinGridTexts();
}

void TMainForm::applyCoinGridTexts()
{
    const auto form = [this](const char *key) {
        // The key also serves as the English fallback text.
        return Translate(QStringLiteral("Form"), QString::fromLatin1(key), QString::fromLatin1(key));
    };
    m_viewLabel->setText(form("View"));
    HaveCheck->setText(form("Have"));
    NeedCheck->setText(form("Need"));
    SellCheck->setText(form("Sell"));
    SoldCheck->setText(form("Sold"));
    CoinGrid->setToolTip(Translate(QStringLiteral("Hints"), QStringLiteral("Coin Grid"),
                                   QStringLiteral("Click on the column headers to sort your coins")));
    View2Label->setText(hiddenItemsText(m_hiddenCoins, translatorOf(this)));
    applyCoinButtonTexts();
    ShowNoCoinsMessage();
    // Lets the model refresh its own translated texts.
    m_coinModel->textsChanged();
}

// --- The visible list

CoinViewBoxes TMainForm::coinViewBoxes() const
{
    // The field order is Have, Need, Sell, Sold, as the view boxes are shown.
    return {m_settings.showHave, m_settings.showNeed, m_settings.showSell, m_settings.showSold};
}

// The node passed in is not used; SortCoins reads the selected series itself.
void TMainForm::showSeriesCoins(SeriesNode *)
{
    SortCoins();
}

void TMainForm::SortCoins()
{
    createCoinGrid();
    const SeriesNode *node = selectedSeries();
    // Taken before the list is rebuilt, so the same coin can be made current again afterwards.
    const tCoinInfo *was = currentCoin();
    // Every change of CurrCoinList is bracketed by beginListChange and endListChange, here and in
    // sortCoinsKeepingRow.
    m_coinModel->beginListChange();
    if (node) {
        // The result is the number of coins the view boxes leave out, which View2Label shows.
        m_hiddenCoins = fillCurrCoinList(m_data, node->info.CoinType, coinViewBoxes());
    } else {
        m_data.CurrCoinList.clear();
        m_hiddenCoins = 0;
    }
    m_coinModel->endListChange();
    m_coinModel->setPaperMoney(node && node->info.CoinShape == SeriesCodes::PaperMoneyShape);
    View2Label->setText(hiddenItemsText(m_hiddenCoins, translatorOf(this)));

    const bool empty = m_data.CurrCoinList.isEmpty();
    showCoinListState(!empty);

    // A negative row from rowOf falls back to the first row; an empty list gives -1, which clears
    // the selection in moveCoinGridRow.
    const int row = empty ? -1 : std::max(0, m_coinModel->rowOf(was));
    moveCoinGridRow(row);
    // Kept in step, so that a later shift or control press starts from this row.
    LastCoinGridRow = row;
    // The editor follows the rebuilt list, also when no coin is left to show.
    CoinGridClick();
}

void TMainForm::SortFolderCoins(tCoinInfo *IncludeCoin)
{
    sortCoinsKeepingRow(IncludeCoin, true);
}

void TMainForm::sortCoinsKeepingRow(tCoinInfo *IncludeCoin, bool announce)
{
    const SeriesNode *node = selectedSeries();
    // Does nothing when no series is selected or the grid has not been built yet.
    if (!node || !CoinGrid)
        return;
    tCoinInfo *was = currentCoin();
    m_coinModel->beginListChange();
    ::SortFolderCoins(m_data, node->info.CoinType, m_settings.CoinSortOrder, coinViewBoxes(), IncludeCoin);
    m_coinModel->endListChange();
    // The model is told about the new sort keys only after the list change has ended.
    m_coinModel->sortKeysChanged();

    const int kept = m_coinModel->rowOf(was);
    moveCoinGridRow(m_data.CurrCoinList.isEmpty() ? -1 : std::max(0, kept));
    // The editor is told only when announce is set and the current coin has actually changed.
    if (announce && currentCoin() != was)
        CoinGridClick();
}

void TMainForm::moveCoinGridRow(int row)
{
    // The rollback restores the flag on every return, including the early one that clears the
    // selection.
    const QScopedValueRollback<bool> moving(m_coinRowMoving, true);
    QItemSelectionModel *selection = CoinGrid->selectionModel();
    // Any row outside the model, -1 included, clears the selection and leaves no current coin.
    if (row < 0 || row >= m_coinModel->rowCount()) {
        selection->clear();
        return;
    }
    // Uses the column at visual position 0, so the current cell is the first column the user sees.
    const QModelIndex index = m_coinModel->index(row, CoinGrid->horizontalHeader()->logicalIndex(0));
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    CoinGrid->scrollTo(index);
}

void TMainForm::HaveCheckClick()
{
    // All four boxes are read, since any one of them may have been clicked.
    m_settings.showHave = HaveCheck->isChecked();
    m_settings.showNeed = NeedCheck->isChecked();
    m_settings.showSell = SellCheck->isChecked();
    m_settings.showSold = SoldCheck->isChecked();
    SortCoins();
}

void TMainForm::ShowNoCoinsMessage()
{
    const SeriesNode *node = selectedSeries();
    if (!WarningPanelCoins)
        return;
    // With no series selected, or with coins listed, the message is cleared.
    if (!node || !m_data.CurrCoinList.isEmpty()) {
        WarningPanelCoins->clear();
        return;
    }
    WarningPanelCoins->setText(noCoinsMessage(m_data, node->info.CoinType, node->text, translatorOf(this)));
}

void TMainForm::coinsPageShown()
{
    // Nothing to refresh before the grid has been built.
    if (!CoinGrid)
        return;
    // (the year-and-mint list and the grade box are the coin editor's, refreshed by CoinGridClick)
    if (m_data.CurrCoinList.size() > 1)
        sortCoinsKeepingRow(nullptr, false);
    ShowSelectionTotals();
    if (!m_data.CurrCoinList.isEmpty())
        CoinGridClick();
}

// --- The contract with the editor

tCoinInfo *TMainForm::currentCoin() const
{
    if (!CoinGrid)
        return nullptr;
    const int row = CoinGrid->currentIndex().row();
    // No current index gives row -1 and so nullptr, as does a row past the end of the list.
    return row >= 0 && row < m_data.CurrCoinList.size() ? m_data.CurrCoinList.at(row) : nullptr;
}

QList<tCoinInfo *> TMainForm::selectedCoins() const
{
    // These are the marked coins, which need not include the current row.
    return markedCoins(m_data.CurrCoinList);
}

void TMainForm::refreshCoin(tCoinInfo *coin)
{
    // Coins can be edited before the grid has been built; there is nothing to refresh then.
    if (!m_coinModel)
        return;
    m_coinModel->coinChanged(coin);
    scheduleSelectionTotals();
}

// An edit of many marked coins refreshes each of them: the totals are summed once afterwards.
void TMainForm::scheduleSelectionTotals()
{
    // At most one pending total at a time: a burst of refreshCoin calls is summed once.
    if (m_totalsPending)
        return;
    m_totalsPending = true;
    // A zero timeout runs after the events already queued; the flag is cleared first, so a refresh
    // made during the totals schedules a new one.
    QTimer::singleShot(0, this, [this] {
        m_totalsPending = false;
        ShowSelectionTotals();
    });
}

// --- Presses, titles and columns

void TMainForm::CoinGridMouseDown(QMouseEvent *event, int row)
{
    if (m_data.CurrCoinList.isEmpty())
        return;
    // A right press on a coin row opens the grid's copy menu at the pointer.
    if (event->button() == Qt::RightButton) {
        // A right press outside any row does nothing.
        if (row >= 0)
            openCoinGridMenu(event->globalPosition().toPoint());
        return;
    }
    const int current = CoinGrid->currentIndex().row();
    if (row >= 0) {
        const Qt::KeyboardModifiers keys = event->modifiers();
        if (keys & Qt::ShiftModifier) {
            // Shift marks the rows between LastCoinGridRow and the current row; Control toggles
            // the mark instead.
            markCoinRange(m_data.CurrCoinList, LastCoinGridRow, current);
        } else if (keys & Qt::ControlModifier) {
            toggleCoinMark(m_data.CurrCoinList, LastCoinGridRow, current);
        } else {
            clearCoinMarks(m_data.CurrCoinList);
            // A plain press clears every mark and resets NextCoinSort to 0, as leaving the grid
            // does.
            NextCoinSort = 0;
            // A drag of the coin to the report bin starts once the pointer moves on.
            if (event->button() == Qt::LeftButton)
                CoinGrid->armCoinDrag();
        }
        // The model repaints the marks only when the press hit a row.
        m_coinModel->marksChanged();
    }
    // Recorded even for a press outside the rows, so the next shift press spans from here.
    LastCoinGridRow = current;
    ShowSelectionTotals();
}

void TMainForm::CoinGridTitleClick(int column)
{
    if (m_data.CurrCoinList.isEmpty())
        return;
    // sortTitleClick updates the sort order and NextCoinSort, and a re-sort follows only when it
    // returns true.
    if (sortTitleClick(m_settings.CoinSortOrder, NextCoinSort, column))
        SortFolderCoins(nullptr);
    LastCoinGridRow = CoinGrid->currentIndex().row();
    ShowSelectionTotals();
}

void TMainForm::CoinGridSelectCell(int previousRow)
{
    LastCoinGridRow = previousRow;
}

void TMainForm::CoinGridColumnMoved(int From, int To)
{
    auto &order = m_data.ColOrderList;
    const int count = static_cast<int>(order.size());
    // A position outside the list, or a drop on the same position, leaves the order unchanged.
    if (From < 0 || From >= count || To < 0 || To >= count || From == To)
        return;
    // Copied before the erase. For example, with From 1 and To 3 on A B C D, the erase gives A C D
    // and the insert at 3 gives A C D B.
    const tColOrderInfo moved = order[static_cast<std::size_t>(From)];
    order.erase(order.begin() + From);
    order.insert(order.begin() + To, moved);
    CoinGrid->viewport()->update();
}

void TMainForm::CoinGridExit()
{
    NextCoinSort = 0;
}

// --- Totals

void TMainForm::ShowSelectionTotals()
{
    if (!SumPanel)
        return;
    const SelectionTotals totals = selectionTotals(m_data);
    // The pattern that formatCurrency is given for both money lines.
    const QString money = QStringLiteral("0.00");
    m_sumValues[SumSelected]->setText(QString::number(totals.count));
    m_sumValues[SumCost]->setText(formatCurrency(money, totals.cost));
    m_sumValues[SumValue]->setText(formatCurrency(money, totals.value));
    m_sumValues[SumHave]->setText(QString::number(totals.have));
    m_sumValues[SumNeed]->setText(QString::number(totals.need));
    m_sumValues[SumSell]->setText(QString::number(totals.sell));
    m_sumValues[SumSold]->setText(QString::number(totals.sold));
    const std::optional<MetalLine> metal = selectionMetalLine(totals);
    // The metal line's caption and value show only when selectionMetalLine returns one.
    m_sumCaptions[SumMetal]->setVisible(metal.has_value());
    m_sumValues[SumMetal]->setVisible(metal.has_value());
    if (metal) {
        m_sumCaptions[SumMetal]->setText(metal->caption);
        m_sumValues[SumMetal]->setText(metal->ounces);
    }
    // A count of zero hides the totals and shows the thumbnails in the same place; any marked coin
    // swaps them.
    SumPanel->setVisible(totals.count > 0);
    ThumbnailPanel->setVisible(totals.count <= 0);
}
