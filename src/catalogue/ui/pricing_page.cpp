/*
 * Builds and drives the pricing page: a header grid above a value grid, both reading one
 * PriceGridState, a warning panel holding the disclaimer label and its OK button, and a button row
 * centred in panel4. A click on either grid goes through PriceGridClick or PriceGrid2Click, which
 * move the other grid to the same column with its click event detached, place the editor and
 * repaint. Scrolling of the value grid arrives through PriceGridTopLeftChanged, guarded by
 * m_scrolling against re-entry. ResizeFilter objects rerun the layout whenever the price panel,
 * the warning panel or panel4 is resized.
 */
#include "catalogue/ui/pricing_page.h"

#include "catalogue/price_grids.h"
#include "catalogue/ui/price_grid_view.h"
#include "collection/main_data.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {

// Gap in pixels between the warning panel's edge and its label and button, and also between the
// label and the button.
constexpr int kDisclaimerMargin = 16;
// Added to every column width in setColumnWidth.
constexpr int kGridLineWidth = 1;

// Captions keep the program's lone carriage returns; a label breaks lines at "\n".
QString shownLines(const QString &text)
{
    // Works on a copy, so the caller's text is left as it was; "a\rb" comes back as "a\nb" and
    // shows as two lines.
    return QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Keeps the panel's children placed when it is resized.
class ResizeFilter : public QObject
{
public:
    // Parented to the page, so each filter is deleted with it.
    ResizeFilter(QObject *parent, std::function<void()> run) : QObject(parent), m_run(std::move(run)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_run();
        // False lets the resize go on to the watched widget; its new size is already set when the
        // event is sent, so m_run sees the new rect.
        return false;
    }

private:
    std::function<void()> m_run;
};

} // namespace

PricingPage::PricingPage(MainData &data, PricingPageHost host, QWidget *pricePanel, QWidget *panel4)
    : QObject(pricePanel), m_data(data), m_host(std::move(host)), m_edits(data), m_panel(pricePanel)
{
    // m_state is filled before buildGrids, as the models and views are handed m_state when they
    // are made.
    m_state.translate = m_host.translate;
    m_state.metals = makeMetalBox();
    m_state.codeWords = priceValueCodeWords(m_state.translate);
    buildGrids(pricePanel);
    buildButtons(panel4);
    // The filter belongs to the page, not to the panel it watches.
    pricePanel->installEventFilter(new ResizeFilter(this, [this] { LayoutPriceGrids(); }));
}

PricingPage::~PricingPage() = default;

void PricingPage::buildGrids(QWidget *pricePanel)
{
    m_headerModel = new PriceGridModel(PriceGridModel::Kind::Header, m_data, m_state, this);
    m_valueModel = new PriceGridModel(PriceGridModel::Kind::Value, m_data, m_state, this);

    PriceGrid2 = new PriceGridView(false, m_state, pricePanel);
    PriceGrid2->setObjectName(QStringLiteral("PriceGrid2"));
    PriceGrid2->setModel(m_headerModel);
    // The header grid has no scroll bars of its own; it follows the value grid's scroll position.
    PriceGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PriceGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette face = PriceGrid2->palette();
    // Base takes the button colour, so header cells are drawn on the button face.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    PriceGrid2->setPalette(face);

    PriceGrid = new PriceGridView(true, m_state, pricePanel);
    PriceGrid->setObjectName(QStringLiteral("PriceGrid"));
    PriceGrid->setModel(m_valueModel);
    // Always shown, so both grids' client widths stay equal whatever the row count.
    PriceGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Both grids stay hidden until showSeriesPrices or an added entry shows them; the header grid
    // starts as the active one.
    PriceGrid2->hide();
    PriceGrid->hide();
    ActiveGrid = PriceGrid2;
    PriceGrid->OnClick = [this] { PriceGridClick(); };
    PriceGrid2->OnClick = [this] { PriceGrid2Click(); };
    // Only the value grid reports scrolling; the header grid is moved to match it in
    // keepCurrentCellInView.
    PriceGrid->OnTopLeftChanged = [this] { PriceGridTopLeftChanged(); };

    WarningPanelPrices = new QLabel(pricePanel);
    WarningPanelPrices->setObjectName(QStringLiteral("WarningPanelPrices"));
    WarningPanelPrices->setAlignment(Qt::AlignCenter);
    WarningPanelPrices->setWordWrap(true);
    WarningPanelPrices->setFrameShape(QFrame::Panel);
    WarningPanelPrices->setFrameShadow(QFrame::Raised);
    QFont warningFont = WarningPanelPrices->font();
    warningFont.setBold(true);
    WarningPanelPrices->setFont(warningFont);
    WarningPanelPrices->hide();

    Label39 = new QLabel(WarningPanelPrices);
    Label39->setObjectName(QStringLiteral("Label39"));
    Label39->setAlignment(Qt::AlignCenter);
    Label39->setWordWrap(true);
    Label39->setAutoFillBackground(true); // covers the panel's own caption
    Label39->hide();
    DisclaimOK_Btn = new QPushButton(WarningPanelPrices);
    DisclaimOK_Btn->setObjectName(QStringLiteral("DisclaimOK_Btn"));
    DisclaimOK_Btn->hide();
    connect(DisclaimOK_Btn, &QPushButton::clicked, this, &PricingPage::DisclaimOK_BtnClick);
    // Lays out the warning panel: the OK button in the bottom-right corner of the inset rect and
    // the label filling the room above it. With a 400x300 panel, inside is 16,16 with size 368x268
    // and right() is 383; an 80x24 button lands at x 304 and y 260, and the label is 268-24-16 =
    // 228 high. The +1 is needed because QRect's right() and bottom() are the last pixel inside.
    WarningPanelPrices->installEventFilter(new ResizeFilter(this, [this] {
        const QRect inside = WarningPanelPrices->rect().adjusted(kDisclaimerMargin, kDisclaimerMargin,
                                                                 -kDisclaimerMargin, -kDisclaimerMargin);
        const QSize button = DisclaimOK_Btn->sizeHint();
        DisclaimOK_Btn->setGeometry(inside.right() - button.width() + 1, inside.bottom() - button.height() + 1,
                                    button.width(), button.height());
        Label39->setGeometry(inside.left(), inside.top(), inside.width(),
                             std::max(0, inside.height() - button.height() - kDisclaimerMargin));
    }));
}

void PricingPage::buildButtons(QWidget *panel4)
{
    auto *row = new QWidget(panel4);
    row->setObjectName(QStringLiteral("PriceButtonRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    // StrongFocus lets a click on the button take the focus, which takeFocus relies on to end an
    // open editor first.
    const auto button = [&](const char *name) {
        auto *made = new QPushButton(row);
        made->setObjectName(QString::fromLatin1(name));
        made->setFocusPolicy(Qt::StrongFocus);
        return made;
    };
    RadioButton4 = new QRadioButton(row);
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    RadioButton3 = new QRadioButton(row);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    AddPriceBtn = button("AddPriceBtn");
    DeletePriceBtn = button("DeletePriceBtn");
    UndoPriceBtn = button("UndoPriceBtn");
    BitBtn10 = button("BitBtn10");
    BitBtn13 = button("BitBtn13");
    // The widgets appear left to right in this order.
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButton4, RadioButton3, AddPriceBtn, DeletePriceBtn,
                                                         UndoPriceBtn, BitBtn10, BitBtn13})
        layout->addWidget(w);
    // Delete, Undo and Populate start disabled; the series steps enable them once there are
    // entries or records.
    DeletePriceBtn->setEnabled(false);
    UndoPriceBtn->setEnabled(false);
    BitBtn13->setEnabled(false);
    RadioButton3->hide();
    RadioButton4->hide();
    // The pricing view at start, the handler attached afterwards.
    RadioButton4->setChecked(true);
    // toggled fires for the button turned off as well as the one turned on; testing on makes a
    // switch run ViewBoxChange once.
    connect(RadioButton4, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ViewBoxChange();
    });
    connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ViewBoxChange();
    });
    connect(BitBtn10, &QPushButton::clicked, this, &PricingPage::BitBtn10Click);
    connect(AddPriceBtn, &QPushButton::clicked, this, &PricingPage::AddPriceBtnClick);
    connect(DeletePriceBtn, &QPushButton::clicked, this, &PricingPage::DeletePriceBtnClick);
    connect(UndoPriceBtn, &QPushButton::clicked, this, &PricingPage::UndoPriceBtnClick);
    connect(BitBtn13, &QPushButton::clicked, this, &PricingPage::BitBtn13Click);
    m_buttonRow = row;
    panel4->installEventFilter(new ResizeFilter(this, [this] { fitButtonRow(); }));
    fitButtonRow();
}

void PricingPage::fitButtonRow()
{
    // Called whenever buttons show, hide or change their captions, so the row never keeps the
    // room of hidden buttons and stays centred.
    QWidget *panel4 = m_buttonRow->parentWidget();
    // The row shrinks to the buttons still shown, then is centred: a 600-wide bar and a 400-wide
    // row give x = 100.
    m_buttonRow->resize(m_buttonRow->sizeHint());
    m_buttonRow->move((panel4->width() - m_buttonRow->width()) / 2, (panel4->height() - m_buttonRow->height()) / 2);
}

void PricingPage::setEditors(PriceEditorSet *editors)
{
    // A null set falls back to m_noEditors, so m_editors is never null.
    m_editors = editors ? editors : &m_noEditors;
}

bool PricingPage::disclaimerShown() const
{
    // isHidden reflects the button's own show/hide state, so the answer holds even while the page
    // or window is hidden.
    return !DisclaimOK_Btn->isHidden();
}

void PricingPage::applyTexts()
{
    const Translator &tr = m_host.translate;
    // Arguments are the section, the key and the English fallback.
    const auto text = [&](const char *section, const char *key, const char *english) {
        return tr(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    Label39->setText(shownLines(disclaimerText(tr)));
    AddPriceBtn->setText(text("Form", "Add price", "&Add"));
    AddPriceBtn->setToolTip(text("Hints", "Add price", "Add a new price column"));
    DeletePriceBtn->setText(text("Form", "Delete price", "Delete"));
    DeletePriceBtn->setToolTip(text("Hints", "Delete price", "Erase selected price column"));
    RadioButton4->setText(text("Form", "View price", "Pricing data"));
    RadioButton4->setToolTip(text("Hints", "Show prices", "Show prices in the list"));
    RadioButton3->setText(text("Form", "View pop", "Population data"));
    RadioButton3->setToolTip(text("Hints", "Show pop", "Show census data in the list"));
    BitBtn10->setText(text("Form", "Disclaim", "Disclaimer"));
    BitBtn10->setToolTip(text("Hints", "Disclaimer", "View the legal disclaimer"));
    DisclaimOK_Btn->setText(text("Form", "OK", "OK"));
    DisclaimOK_Btn->setToolTip(text("Hints", "Disclaim OK", "Return to the price list"));
    UndoPriceBtn->setText(QStringLiteral("Undo"));
    BitBtn13->setText(QStringLiteral("Populate"));
    // Only Add and Delete take their tool tip as status tip as well.
    for (QWidget *w : {static_cast<QWidget *>(AddPriceBtn), static_cast<QWidget *>(DeletePriceBtn)})
        w->setStatusTip(w->toolTip());
    fitButtonRow();

    // The code words are rebuilt in the new language; the editors get them only while the pricing
    // view is chosen.
    m_state.codeWords = priceValueCodeWords(tr);
    if (RadioButton4->isChecked())
        m_editors->setValueList(true, m_state.codeWords);
    m_headerModel->textsChanged();
    m_valueModel->textsChanged();
    // The no-prices message is rebuilt only when it is the panel's visible content, not while the
    // disclaimer covers it.
    if (!WarningPanelPrices->isHidden() && !disclaimerShown())
        ShowNoPricesMessage();
}

// --- Grids

void PricingPage::updateCursor()
{
    // A snapshot of the editor and the current value cell, read from m_state when the grids are
    // painted.
    m_state.cursor.editorVisible = m_editors->valueEditorVisible();
    m_state.cursor.col = PriceGrid->Col();
    m_state.cursor.row = PriceGrid->Row();
}

void PricingPage::repaintGrids()
{
    updateCursor();
    PriceGrid->viewport()->update();
    // The value grid's vertical header is its fixed title column, which needs its own repaint.
    PriceGrid->verticalHeader()->viewport()->update();
    PriceGrid2->viewport()->update();
}

void PricingPage::PriceGridClick()
{
    // ActiveGrid is set first, as repaintGrids and the editors read it. The other grid keeps its
    // own row and takes only the column; its click event is detached so it does not call back into
    // PriceGrid2Click.
    ActiveGrid = PriceGrid;
    {
        const PriceGridView::ClickDetached quiet(PriceGrid2);
        PriceGrid2->setCurrentCell(PriceGrid->Col(), PriceGrid2->Row());
    }
    m_editors->placeEditor(PriceGrid, PriceGrid->Col(), PriceGrid->Row());
    repaintGrids();
}

void PricingPage::PriceGrid2Click()
{
    ActiveGrid = PriceGrid2;
    {
        const PriceGridView::ClickDetached quiet(PriceGrid);
        PriceGrid->setCurrentCell(PriceGrid2->Col(), PriceGrid->Row());
    }
    m_editors->placeEditor(PriceGrid2, PriceGrid2->Col(), PriceGrid2->Row());
    repaintGrids();
}

void PricingPage::keepCurrentCellInView()
{
    // Both click events are detached, so these moves only adjust cells; whether the editor is
    // placed is left to the caller.
    const PriceGridView::ClickDetached quietValues(PriceGrid);
    const PriceGridView::ClickDetached quietHeader(PriceGrid2);
    PriceGrid2->setLeftCol(PriceGrid->LeftCol());
    // The active grid's column is brought back into the value grid's visible columns, as
    // keepInVisibleRange decides.
    const int col = keepInVisibleRange(ActiveGrid->Col(), PriceGrid->LeftCol(), PriceGrid->lastVisibleCol());
    ActiveGrid->setCurrentCell(col, ActiveGrid->Row());
    // Only the value grid's row is kept in view; the header grid does not scroll.
    const int row = keepInVisibleRange(PriceGrid->Row(), PriceGrid->TopRow(), PriceGrid->lastVisibleRow());
    PriceGrid->setCurrentCell(PriceGrid->Col(), row);
    // Both grids keep one current column.
    PriceGridView *other = ActiveGrid == PriceGrid ? PriceGrid2 : PriceGrid;
    other->setCurrentCell(ActiveGrid->Col(), other->Row());
}

void PricingPage::PriceGridTopLeftChanged()
{
    // Moving the current cell below can scroll the grid again and call back here; the flag ends
    // that, and the rollback clears it on every return.
    if (m_scrolling)
        return;
    const QScopedValueRollback<bool> scrolling(m_scrolling, true);
    // An unset pageActive counts as inactive.
    const bool active = m_host.pageActive && m_host.pageActive();
    if (active)
        m_editors->finishEdit();
    keepCurrentCellInView();
    // Running the click event places the editor again over the moved cell, and it repaints too;
    // otherwise only a repaint is needed.
    if (active && ActiveGrid->isVisible() && ActiveGrid->OnClick)
        ActiveGrid->OnClick();
    else
        repaintGrids();
    // The scroll position kept here is what undoPlace stores in each undo record.
    LastLeftCol = PriceGrid->LeftCol();
    LastTopRow = PriceGrid->TopRow();
}

void PricingPage::ViewBoxChange()
{
    m_state.pricingView = RadioButton4->isChecked();
    // Population view hands the editors an empty value list.
    m_editors->setValueList(m_state.pricingView, m_state.pricingView ? m_state.codeWords : QStringList());
    m_valueModel->textsChanged();
    repaintGrids();
    // The click event places the editor again for the new view, but not behind the disclaimer or
    // with no entries.
    if (!disclaimerShown() && !m_data.CurrPriceList.isEmpty() && ActiveGrid->OnClick)
        ActiveGrid->OnClick();
}

// --- Layout

void PricingPage::LayoutPriceGrids()
{
    // The grids fill the price panel, which ends above the button bar.
    PriceGridMetrics m;
    m.pageClientWidth = m_panel->width();
    m.pageClientHeight = m_panel->height();
    // The price panel already ends above the button bar, so no room is taken for it.
    m.buttonBarHeight = 0;
    const int headerFrame = 2 * PriceGrid2->frameWidth();
    m.headerHeight = PriceGrid2->height();
    m.headerClientHeight = PriceGrid2->height() - headerFrame;
    m.headerWidth = PriceGrid2->width();
    m.headerClientWidth = PriceGrid2->width() - headerFrame;
    m.headerRows = m_headerModel->rowCount();
    m.rowHeight = PriceGrid2->verticalHeader()->defaultSectionSize();
    m.gridLineWidth = 0; // a row's height includes its line
    // The value grid's scroll bar is always on, so its width counts as frame.
    m.valueFrameWidth = 2 * PriceGrid->frameWidth() + PriceGrid->verticalScrollBar()->sizeHint().width();
    const PriceGridGeometry g = ::LayoutPriceGrids(m);
    // Negative sizes from the layout calculation are raised to zero for the header grid.
    PriceGrid2->setGeometry(0, 0, std::max(0, g.headerWidth), std::max(0, g.headerHeight));
    PriceGrid->setGeometry(0, g.valueTop, g.valueWidth, g.valueHeight);
    WarningPanelPrices->setGeometry(m_panel->rect());
}

int PricingPage::valueClientWidth() const
{
    // The width left for columns: the frames and the always-shown scroll bar taken off.
    return PriceGrid->width() - 2 * PriceGrid->frameWidth() - PriceGrid->verticalScrollBar()->sizeHint().width();
}

void PricingPage::setColumnWidth(int width)
{
    // The width given leaves room for the grid line right of each column; a column of the
    // table holds its line, so as many whole columns fit as the width was worked out for.
    PriceGrid->setColumnWidth(width + kGridLineWidth);
    PriceGrid2->setColumnWidth(width + kGridLineWidth);
}

// --- Series and page steps

void PricingPage::gradeRowsChanged()
{
    m_valueModel->reset();
}

void PricingPage::setGridsShown(bool shown)
{
    PriceGrid->setVisible(shown);
    PriceGrid2->setVisible(shown);
    // The view buttons go with the grids, and the warning panel takes their place when they are
    // hidden.
    RadioButton4->setVisible(shown);
    RadioButton3->setVisible(shown);
    WarningPanelPrices->setVisible(!shown);
    fitButtonRow();
}

void PricingPage::showSeriesPrices()
{
    const SeriesNode *node = m_host.selectedSeries ? m_host.selectedSeries() : nullptr;
    // Bank-note series are marked in m_state before the models are reset.
    m_state.bankNotes = node && node->info.CoinShape == kBankNoteShape;
    m_headerModel->reset();
    m_valueModel->reset();
    // A replaced collection or freed entries took their records along.
    UndoPriceBtn->setEnabled(m_edits.canUndo());
    updatePopulate();
    if (m_data.CurrPriceList.isEmpty()) {
        showNoEntries();
        return;
    }
    DeletePriceBtn->setEnabled(true);
    setGridsShown(true);
    LayoutPriceGrids();
    {
        const PriceGridView::ClickDetached quiet(PriceGrid2);
        PriceGrid2->setCurrentCell(1, 0);
    }
    const PriceGridView::ClickDetached quiet(PriceGrid);
    PriceGrid->setCurrentCell(1, 0);
    PriceGridClick();
}

void PricingPage::hideDisclaimer()
{
    // Returns early when the disclaimer is not up, so it can be run on every series change.
    if (!disclaimerShown())
        return;
    DisclaimOK_Btn->hide();
    Label39->hide();
    // The disclaimer took Add away and kept the panel's caption off; whichever way it goes
    // (its OK, a series change, a page switch, an undo), both come back.
    AddPriceBtn->setEnabled(true);
    // The kept caption goes back on the panel, which was blank while the disclaimer covered it.
    WarningPanelPrices->setText(shownLines(m_caption));
}

void PricingPage::closeDisclaimer()
{
    if (disclaimerShown())
        DisclaimOK_BtnClick();
}

void PricingPage::setRowCounts()
{
    // The first steps of showSeriesPrices, without showing the grids or moving the current cells.
    const SeriesNode *node = m_host.selectedSeries ? m_host.selectedSeries() : nullptr;
    m_state.bankNotes = node && node->info.CoinShape == kBankNoteShape;
    m_headerModel->reset();
    m_valueModel->reset();
}

void PricingPage::pageShown(const tCoinInfo *coin, bool hasCoins)
{
    // HotPrice stays -1 unless a coin is given and an entry column matches it; columns from 1 are
    // entries.
    HotPrice = -1;
    const bool entries = !m_data.CurrPriceList.isEmpty();
    if (entries && ActiveGrid->OnClick)
        ActiveGrid->OnClick();
    updatePopulate();
    if (hasCoins && entries && coin) {
        const int col = matchingPriceColumn(m_data.CurrPriceList, *coin);
        if (col >= 1) {
            // These moves keep their click events attached, so the editor follows the coin's
            // column.
            PriceGrid->setCurrentCell(col, PriceGrid->Row());
            PriceGrid2->setCurrentCell(col, PriceGrid2->Row());
            HotPrice = col;
        }
    }
    // The grid painter reads HotPrice from m_state.
    m_state.HotPrice = HotPrice;
    repaintGrids();
}

// --- Disclaimer and message

void PricingPage::BitBtn10Click()
{
    // The button toggles: pressed again, it acts as the disclaimer's OK.
    if (disclaimerShown()) {
        DisclaimOK_BtnClick();
        return;
    }
    DisclaimOK_Btn->show();
    AddPriceBtn->setEnabled(false);
    DeletePriceBtn->setEnabled(false);
    RadioButton4->hide();
    RadioButton3->hide();
    fitButtonRow();
    m_editors->hideAll();
    BitBtn10->setEnabled(false);
    // The panel's own caption is cleared so only Label39's text shows; ShowNoPricesMessage keeps
    // the caption again for hideDisclaimer but leaves the panel's text blank.
    m_caption.clear();
    WarningPanelPrices->clear();
    // Raised so the label and the button sit above the panel's text, and the panel above the
    // hidden grids.
    Label39->show();
    Label39->raise();
    DisclaimOK_Btn->raise();
    PriceGrid->hide();
    PriceGrid2->hide();
    ShowNoPricesMessage();
    WarningPanelPrices->show();
    WarningPanelPrices->raise();
}

void PricingPage::DisclaimOK_BtnClick()
{
    // The series' steps restore the grids, the editors and the buttons, and hide the disclaimer.
    if (m_host.reselectSeries)
        m_host.reselectSeries();
    // Returns at once if the reselected series' steps already hid the disclaimer.
    hideDisclaimer();
    // With no entries the panel must show the no-prices message again.
    if (m_data.CurrPriceList.isEmpty())
        ShowNoPricesMessage();
}

void PricingPage::ShowNoPricesMessage()
{
    // The disclaimer button is enabled again here, after BitBtn10Click disabled it.
    BitBtn10->setEnabled(true);
    const SeriesNode *node = m_host.selectedSeries ? m_host.selectedSeries() : nullptr;
    m_caption = noPricesMessage(!m_data.CurrPriceList.isEmpty(), node && node->hasChildren(),
                                node ? node->text : QString(), m_host.translate);
    // The caption is always kept, but left off the panel while the disclaimer is up.
    WarningPanelPrices->setText(disclaimerShown() ? QString() : shownLines(m_caption));
}
