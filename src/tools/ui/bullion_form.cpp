#include "tools/ui/bullion_form.h"

#include "catalogue/coin_editor.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "foundation/clock.h"
#include "platform/registry.h"
#include "platform/widgets/launcher_seam.h"
#include "tools/bullion_prices.h"
#include "tools/bullion_weights.h"
#include "tools/ui/bullion_form_grid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QValidator>
#include <qdrawutil.h>

#include <cmath>

Q_LOGGING_CATEGORY(lcBullion, "orrindel.tools.bullion")

const char TBullionForm::kMarketPricesUrl[] = "https://www.lbma.org.uk/prices-and-data/precious-metal-prices";

namespace {

// The window as designed for an 800 by 600 screen; everything is scaled by the screen factor.
constexpr int kDesignWidth = 520;
constexpr int kGridLeft = 4;
constexpr int kGridWidth = 508;
constexpr int kGridHeight = 264;
constexpr int kPageSlack = 12;
constexpr int kPanelHeight = 106;
constexpr int kRowHeight = 24;
constexpr int kLabelGap = 8;
constexpr int kConversionLength = 12;
constexpr int kPoundsLength = 10;
constexpr int kDecimalsOfPrices = 2;
constexpr int kDecimalsOfWeights = 5;

const char kCellFont[] = "Arial";

const char kCloseQuestion[] =
    "Changes have been made to the bullion values.  Would you like to save these changes?";

// The character a key press types, as the key rules of the amount fields see it: Backspace,
// Escape and Enter as their control characters, no character for keys that type none (moves,
// Delete, Tab), which pass by the rules untouched.
QChar typedCharacter(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return kBackspaceKey;
    case Qt::Key_Escape:
        return kEscapeKey;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return u'\r';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty() || text.at(0) == QChar(0x7F))
        return {};
    return text.at(0);
}

// Whether a key typed into an amount field goes in, judged on the text as it would be once the
// key has replaced the field's selection.
bool acceptTypedAmount(const QLineEdit &edit, QChar key, int decimals, bool limitWholeDigits)
{
    return acceptAmountKey(key, edit.text(), edit.cursorPosition(), edit.selectionStart(),
                           int(edit.selectedText().size()), decimals, limitWholeDigits);
}

} // namespace

// The in-place editor's character limit holds for what the user adds: a stored text longer than
// the limit opens whole and may be shortened, never made longer than the limit.
class BullionTypingLimit : public QValidator
{
public:
    using QValidator::QValidator;
    void open(int limit, const QString &shown)
    {
        m_limit = limit;
        m_current = int(shown.size());
    }
    void follow(const QString &text) { m_current = int(text.size()); }
    State validate(QString &input, int &) const override
    {
        return input.size() <= m_limit || input.size() <= m_current ? Acceptable : Invalid;
    }

private:
    int m_limit = 32767;
    int m_current = 0;
};

TBullionForm::TBullionForm(const BullionHost &host, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_host(host)
{
    setAttribute(Qt::WA_DeleteOnClose);
    createWidgets();
    FormCreate();
}

TBullionForm::~TBullionForm()
{
    // The window's parts go after this class: none of them may call it back on the way out.
    for (QObject *part : findChildren<QObject *>())
        disconnect(part, nullptr, this, nullptr);
    for (QLineEdit *edit : m_priceEdits)
        edit->removeEventFilter(this);
}

int TBullionForm::scaled(int designed) const
{
    return int(qint64(designed) * m_host.Scale1 / m_host.Scale2);
}

QString TBullionForm::translate(const char *section, const char *key, const char *english) const
{
    if (m_host.translate)
        return m_host.translate(section, key, english);
    return QString::fromLatin1(english);
}

void TBullionForm::createWidgets()
{
    setWindowTitle(QStringLiteral("Orrindel Bullion Values Calculator"));

    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Content List"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Conversions"));

    // Content List: the grid and its two in-place editors.
    Grid = new QTableView(TabSheet1);
    m_model = new BullionGridModel(BullionList, LocalMetalValues, this);
    const DrawBullionCell draw = [this](QPainter &painter, int column, int row, const QRect &rect,
                                        const QString &text) { GridDrawCell(painter, column, row, rect, text); };
    auto *titles = new BullionTitleRow(draw, Grid);
    Grid->setHorizontalHeader(titles);
    Grid->setModel(m_model);
    Grid->setItemDelegate(new BullionCellDelegate(draw, Grid));
    Grid->verticalHeader()->hide();
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so the columns keep the width they were given when the list grows.
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Grid->setWordWrap(false);
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->viewport()->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);

    // Tab leaves the grid; it never walks its cells, nor does a focus passed on from a hidden editor.
    Grid->setTabKeyNavigation(false);

    Edit1 = new QLineEdit(Grid->viewport());
    m_typingLimit = new BullionTypingLimit(Edit1);
    Edit1->setValidator(m_typingLimit);
    Edit1->hide();
    Edit1->installEventFilter(this);
    ComboBox1 = new QComboBox(Grid->viewport());
    for (int metal = 0; metal < kBullionMetals; ++metal)
        ComboBox1->addItem(bullionMetalName(metal));
    ComboBox1->hide();

    // Conversions: the seven weights, and the troy-ounce weight's value in each metal.
    static const char *const kUnitCaptions[7] = {"Grains",      "Pennyweights",       "Grams",
                                                 "Troy ounces", "Troy pounds",        "Avoirdupois ounces",
                                                 "Avoirdupois pounds"};
    for (int unit = 0; unit < kWeightUnits; ++unit) {
        auto *caption = new QLabel(QString::fromLatin1(kUnitCaptions[unit]), TabSheet2);
        caption->setGeometry(scaled(16), scaled(12 + unit * 36), scaled(130), scaled(21));
        auto *edit = new QLineEdit(TabSheet2);
        edit->setGeometry(scaled(150), scaled(12 + unit * 36), scaled(110), scaled(21));
        const bool pounds = unit == int(WeightUnit::TroyPounds) || unit == int(WeightUnit::AvoirdupoisPounds);
        edit->setMaxLength(pounds ? kPoundsLength : kConversionLength);
        m_weightEdits[std::size_t(unit)] = edit;
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            if (m_conversionHandlersAttached)
                Edit2Change(edit);
        });
    }
    Edit2 = m_weightEdits[0];
    Edit3 = m_weightEdits[1];
    Edit4 = m_weightEdits[2];
    Edit5 = m_weightEdits[3];
    Edit6 = m_weightEdits[4];
    Edit7 = m_weightEdits[5];
    Edit8 = m_weightEdits[6];
    Edit2->installEventFilter(this);

    static const char *const kValueCaptions[4] = {"Silver value:", "Gold value:", "Palladium value:",
                                                  "Platinum value:"};
    std::array<QLabel *, 4> values{};
    for (int metal = 0; metal < kBullionMetals; ++metal) {
        auto *caption = new QLabel(QString::fromLatin1(kValueCaptions[metal]), TabSheet2);
        caption->setGeometry(scaled(290), scaled(12 + metal * 36), scaled(110), scaled(21));
        values[std::size_t(metal)] = new QLabel(TabSheet2);
        values[std::size_t(metal)]->setGeometry(scaled(400), scaled(12 + metal * 36), scaled(100), scaled(21));
        values[std::size_t(metal)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Label14 = values[0];
    Label15 = values[1];
    Label16 = values[2];
    Label17 = values[3];

    // The bottom panel.
    Panel1 = new QWidget(this);
    static const char *const kPriceCaptions[4] = {"Silver price/oz.", "Gold price/oz.", "Palladium price/oz.",
                                                  "Platinum price/oz."};
    std::array<QLabel *, 4> captions{};
    for (int metal = 0; metal < kBullionMetals; ++metal) {
        auto *edit = new QLineEdit(Panel1);
        edit->setMaxLength(kPriceLength);
        edit->setGeometry(scaled(30 + metal * 125), scaled(24), scaled(80), scaled(22));
        edit->installEventFilter(this);
        m_priceEdits[std::size_t(metal)] = edit;
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (m_priceHandlersAttached)
                GoldEditChange();
        });
        captions[std::size_t(metal)] = new QLabel(QString::fromLatin1(kPriceCaptions[metal]), Panel1);
    }
    SilverEdit = m_priceEdits[0];
    GoldEdit = m_priceEdits[1];
    PalladiumEdit = m_priceEdits[2];
    PlatinumEdit = m_priceEdits[3];
    Label5 = captions[0];
    Label4 = captions[1];
    Label3 = captions[2];
    Label1 = captions[3];

    Label2 = new QLabel(QStringLiteral("Spot price data available at"), Panel1);
    RzURLLabel1 = new QLabel(QStringLiteral("www.lbma.org.uk"), Panel1);
    QFont link = RzURLLabel1->font();
    link.setUnderline(true);
    RzURLLabel1->setFont(link);
    QPalette linkColours = RzURLLabel1->palette();
    linkColours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    RzURLLabel1->setPalette(linkColours);
    RzURLLabel1->setCursor(Qt::PointingHandCursor);
    RzURLLabel1->setToolTip(QString::fromLatin1(kMarketPricesUrl));
    RzURLLabel1->installEventFilter(this);
    Label21 = new QLabel(Panel1);

    BitBtn2 = new QPushButton(QStringLiteral("Add a line"), Panel1);
    BitBtn2->setGeometry(scaled(10), scaled(76), scaled(90), scaled(25));
    BitBtn3 = new QPushButton(QStringLiteral("Erase line"), Panel1);
    BitBtn3->setGeometry(scaled(108), scaled(76), scaled(90), scaled(25));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), Panel1);
    BitBtn1->setGeometry(scaled(kDesignWidth - 100), scaled(76), scaled(90), scaled(25));
    for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3})
        button->setAutoDefault(false);

    // Sizes: the grid as designed, the pages around it, the panel below.
    const int pageTop = PageControl1->tabBar()->sizeHint().height();
    const int pageHeight = pageTop + scaled(kGridHeight + 2 * kGridLeft + kPageSlack);
    PageControl1->setGeometry(0, 0, scaled(kDesignWidth), pageHeight);
    Grid->setGeometry(scaled(kGridLeft), scaled(kGridLeft), scaled(kGridWidth) - PageControl1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2,
                      scaled(kGridHeight));
    Panel1->setGeometry(0, pageHeight, scaled(kDesignWidth), scaled(kPanelHeight));
    setFixedSize(scaled(kDesignWidth), pageHeight + scaled(kPanelHeight));

    Grid->verticalHeader()->setMinimumSectionSize(1);
    Grid->verticalHeader()->setDefaultSectionSize(scaled(kRowHeight));
    titles->setFixedHeight(scaled(kRowHeight));

    connect(BitBtn1, &QPushButton::clicked, this, &TBullionForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TBullionForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TBullionForm::BitBtn3Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TBullionForm::PageControl1Change);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Only the Country, Coin, Metal and Weight cells can be chosen.
                if (current.isValid() && current.column() > 3) {
                    Grid->selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
                    return;
                }
                GridClick();
            });
    connect(Grid, &QTableView::clicked, this, [this] { GridClick(); });
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (Edit1->isVisible() || ComboBox1->isVisible())
            GridClick();
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_typingLimit->follow(text);
        if (m_edit1Attached)
            Edit1Change();
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (m_comboAttached)
            ComboBox1Change();
    });
}

void TBullionForm::FormCreate()
{
    m_opening = true;
    // 1. The window is scaled as it is made; the program knows it is open.
    m_host.BullionInUse = true;

    // 2. The working copy of the spot prices.
    LocalMetalValues = m_host.data.MetalValues;
    SomeDeleted = false;

    // 3. The prices into their fields, without the change handling.
    m_priceHandlersAttached = false;
    for (std::size_t metal = 0; metal < m_priceEdits.size(); ++metal)
        m_priceEdits[metal]->setText(priceText(LocalMetalValues[metal]));

    // 4. Texts. Palladium's caption has no translation of its own.
    PageControl1->setCurrentWidget(TabSheet1);
    setWindowTitle(translate("Bullion", "Caption", "Orrindel Bullion Values Calculator"));
    Label5->setText(translate("Bullion", "Silver price", "Silver price/oz."));
    Label4->setText(translate("Bullion", "Gold price", "Gold price/oz."));
    Label1->setText(translate("Bullion", "Platinum price", "Platinum price/oz."));
    const std::array<QLabel *, 4> captions{Label5, Label4, Label3, Label1};
    for (std::size_t metal = 0; metal < captions.size(); ++metal) {
        QLabel *caption = captions[metal];
        const QRect edit = m_priceEdits[metal]->geometry();
        const int width = caption->sizeHint().width();
        caption->setGeometry(edit.left() + (edit.width() - width) / 2, scaled(4), width, scaled(18));
    }

    // 5. The last update, and the row of the three panel labels.
    const double changed = m_host.data.MetalValuesDate;
    QString when = QStringLiteral("Never");
    if (changed > 1.0) {
        const QDateTime moment = dateTimeFromValue(changed);
        when = formatShortDate(int(std::floor(changed))) + QLatin1Char(' ')
               + QLocale::system().toString(moment.time(), QLocale::ShortFormat);
    }
    Label21->setText(QStringLiteral("Last updated: ") + when);
    layOutPanelLabels();

    // 6. "OK", the column widths and the titles.
    BitBtn1->setText(translate("Form", "OK", "OK"));
    const int clientWidth = Grid->width() - 2 * Grid->frameWidth()
                            - Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid->verticalScrollBar());
    for (int column = 0; column < BullionGridModel::kColumns; ++column)
        Grid->setColumnWidth(column, int(qint64(clientWidth) * kWidthFactors[column] / kWidthBase));
    headers = {translate("Bullion", "Country", "Country"), translate("Bullion", "Coin", "Coin"),
               translate("Bullion", "Metal", "Metal"),     translate("Bullion", "Weight", "Weight"),
               translate("Bullion", "Value", "Value"),     translate("Bullion", "Dates", "Dates")};

    // 7. The list. A file that cannot be read is reported; the window still opens with the lines
    // read before the fault, so its prices, conversions and buttons work.
    QString error;
    ::BullionList read;
    const bool loaded = LoadBullionFile(read, &error);
    m_model->beginReplaceLines();
    BullionList = std::move(read);
    m_model->endReplaceLines();
    if (!loaded && m_host.message) {
        m_host.message(translate("Bullion", "Read fail", "The bullion list could not be read:") + QLatin1Char('\r')
                           + error + QLatin1Char('\r')
                           + translate("Bullion", "Read fail kept", "The calculator shows the lines read before the fault."),
                       translate("Form", "OK", "OK"), QString(), QString(), false);
    }

    // 8. The working prices as the fields show them, to the cent; from now on every change counts.
    readPriceEdits();
    m_priceHandlersAttached = true;

    // 9. One troy ounce in every unit and metal.
    Edit5->setText(QStringLiteral("1"));
    ComputeMetalValues();
    UpdateBullionRows();

    // 10. Sorted by country ascending: the preset column differs, so the sort does not turn round.
    m_sort.Currsort = 1;
    m_sort.ReverseSort = false;
    SortBullionList(0);

    // 11. Buttons, and the editor on the first line's country.
    PageControl1Change();
    if (!BullionList.empty()) {
        Grid->setCurrentIndex(m_model->index(0, 0));
        GridClick();
    }
    m_opening = false;
}

void TBullionForm::layOutPanelLabels()
{
    const int row = scaled(52);
    const int height = scaled(18);
    std::array<QLabel *, 3> labels{Label2, RzURLLabel1, Label21};
    int total = 0;
    for (QLabel *label : labels)
        total += label->sizeHint().width();
    int x = (Panel1->width() - total - 2 * kLabelGap) / 2;
    for (QLabel *label : labels) {
        const int width = label->sizeHint().width();
        label->setGeometry(x, row, width, height);
        x += width + kLabelGap;
    }
}

// --- Closing

void TBullionForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery(this)) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TBullionForm::FormCloseQuery(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (!bullionListChanged(BullionList, SomeDeleted))
        return true;
    const int answer = m_host.message
                           ? m_host.message(QString::fromLatin1(kCloseQuestion), translate("Quote", "Yes", "Yes"),
                                            translate("Quote", "No", "No"), QString(), true)
                           : 128;
    if (answer == 130)
        return true;
    if (answer != 129)
        return false;
    QString error;
    if (!::SaveBullionFile(BullionList, SomeDeleted, &error)) {
        if (m_host.message) {
            m_host.message(translate("Bullion", "Write fail",
                                     "The bullion list could not be saved (%1); the file is unchanged and the "
                                     "calculator stays open.")
                               .arg(error),
                           translate("Form", "OK", "OK"), QString(), QString(), false);
        }
        return false;
    }
    return true;
}

void TBullionForm::FormClose()
{
    m_host.BullionInUse = false;
    Registry registry;
    if (!handBackPrices(registry) && m_host.message) {
        m_host.message(translate("Quote", "Settings fail",
                                 "The settings could not be saved (%1); the settings file is unchanged.")
                           .arg(registry.errorString()),
                       translate("Form", "OK", "OK"), QString(), QString(), false);
    }
}

bool TBullionForm::handBackPrices(Registry &registry)
{
    QString error;
    if (handBackSpotPrices(m_host.data, LocalMetalValues, registry, Clock::now(), &error) || error.isEmpty())
        return true;
    qCWarning(lcBullion) << error;
    return false;
}

void TBullionForm::BitBtn1Click()
{
    close();
}

void TBullionForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
    QWidget::changeEvent(event);
}

void TBullionForm::FormDeactivate()
{
    hideEditors();
}

// --- Pages and lines

void TBullionForm::PageControl1Change()
{
    const bool listPage = PageControl1->currentWidget() == TabSheet1;
    if (!listPage)
        hideEditors();
    BitBtn2->setVisible(listPage);
    BitBtn3->setVisible(listPage && !BullionList.empty());
}

void TBullionForm::UpdateBullionRows()
{
    if (BullionList.empty()) {
        Grid->hide();
        hideEditors();
    } else {
        Grid->show();
    }
}

int TBullionForm::currentLine() const
{
    const QModelIndex current = Grid->currentIndex();
    if (!current.isValid() || current.row() >= int(BullionList.size()))
        return -1;
    return current.row();
}

void TBullionForm::openEditorAt(int line)
{
    Grid->setCurrentIndex(m_model->index(line, 0));
    GridClick();
}

void TBullionForm::BitBtn2Click()
{
    const int at = std::max(currentLine(), 0);
    auto line = std::make_unique<tBullionInfo>();
    line->Changed = true;
    hideEditors();
    m_model->beginInsertLine(at);
    BullionList.insert(BullionList.begin() + at, std::move(line));
    m_model->endInsertLine();
    UpdateBullionRows();
    m_model->refreshAll();
    openEditorAt(at);
    // A first line makes "Erase line" useful.
    PageControl1Change();
}

void TBullionForm::BitBtn3Click()
{
    const int at = currentLine();
    if (BullionList.empty() || at < 0)
        return;
    hideEditors();
    m_model->beginRemoveLine(at);
    BullionList.erase(BullionList.begin() + at);
    m_model->endRemoveLine();
    SomeDeleted = true;
    UpdateBullionRows();
    if (!BullionList.empty()) {
        m_model->refreshAll();
        openEditorAt(std::min(at, int(BullionList.size()) - 1));
    }
    PageControl1Change();
}

void TBullionForm::SortBullionList(int column)
{
    if (::SortBullionList(BullionList, column, m_sort, LocalMetalValues))
        m_model->refreshAll();
    // The title row shows the sorted column even when no line moved.
    Grid->horizontalHeader()->viewport()->update();
}

// --- The grid

void TBullionForm::hideEditors()
{
    // An editor hidden while it holds the window's focus would pass the focus on as Tab does;
    // the grid takes it first, so its current cell stays where the user put it.
    QWidget *focused = focusWidget();
    if (focused && (focused == Edit1 || focused == ComboBox1 || ComboBox1->isAncestorOf(focused)))
        Grid->setFocus(Qt::OtherFocusReason);
    Edit1->hide();
    ComboBox1->hide();
}

void TBullionForm::GridMouseDown(int column, bool titleRow)
{
    hideEditors();
    Grid->setFocus();
    if (titleRow && !BullionList.empty() && column >= 0 && column < BullionGridModel::kColumns)
        SortBullionList(column);
}

void TBullionForm::GridClick()
{
    hideEditors();
    const QModelIndex current = Grid->currentIndex();
    const int row = currentLine();
    if (row < 0 || current.column() < 0 || current.column() > 3)
        return;
    const tBullionInfo &line = *BullionList[std::size_t(row)];
    const QRect cell = Grid->visualRect(current);
    if (current.column() == 2) {
        m_comboAttached = false;
        ComboBox1->setCurrentIndex(line.Metal >= 0 && line.Metal < kBullionMetals ? line.Metal : -1);
        ComboBox1->setGeometry(cell);
        ComboBox1->show();
        if (!m_opening)
            ComboBox1->setFocus();
        m_comboAttached = true;
        return;
    }
    m_edit1Attached = false;
    QString text;
    int limit = kWeightLength;
    switch (current.column()) {
    case 0:
        limit = kCountryLength;
        text = line.Country;
        break;
    case 1:
        limit = kCoinLength;
        text = line.Description;
        break;
    default:
        // A weight too small to show in five decimals opens empty.
        if (std::trunc(line.weight * 100000) != 0)
            text = bullionWeightText(line.weight);
        break;
    }
    // The whole stored text shows; the limit holds for typing.
    m_typingLimit->open(limit, text);
    Edit1->setText(text);
    HoldEdit = Edit1->text();
    Edit1->setGeometry(cell);
    Edit1->show();
    if (!m_opening) {
        Edit1->setFocus();
        Edit1->selectAll();
    }
    m_edit1Attached = true;
}

void TBullionForm::GridDrawCell(QPainter &painter, int ACol, int ARow, const QRect &Rect, const QString &text)
{
    QFont font(QString::fromLatin1(kCellFont));
    font.setPointSize(kLargestPoints);
    const QPalette colours = palette();
    painter.setPen(colours.color(QPalette::WindowText));

    const bool framed = ARow == 0 || ACol == BullionGridModel::kColumns - 1;
    if (framed) {
        const QBrush face = colours.button();
        qDrawShadePanel(&painter, Rect, colours, false, 1, &face);
        painter.setPen(colours.color(QPalette::WindowText));
    } else {
        painter.fillRect(Rect, colours.base());
    }

    if (ARow == 0) {
        font.setBold(true);
        painter.setFont(font);
        QString title = ACol >= 0 && ACol < int(headers.size()) ? headers[std::size_t(ACol)] : QString();
        if (ACol == m_sort.Currsort)
            title = QStringLiteral("\u2022") + title + QStringLiteral("\u2022");
        painter.drawText(Rect, Qt::AlignCenter, title);
        return;
    }

    if (ACol == BullionGridModel::kColumns - 1) {
        painter.setFont(font);
        painter.drawText(Rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        return;
    }
    // Long texts take a smaller type, down to the smallest that stays readable.
    int points = kLargestPoints;
    while (points > kSmallestPoints) {
        font.setPointSize(points);
        if (QFontMetrics(font).horizontalAdvance(text) <= Rect.width() - 2)
            break;
        --points;
    }
    font.setPointSize(points);
    painter.setFont(font);
    painter.drawText(Rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void TBullionForm::Edit1Change()
{
    const int row = currentLine();
    if (row < 0)
        return;
    tBullionInfo &line = *BullionList[std::size_t(row)];
    const int column = Grid->currentIndex().column();
    if (column == 0) {
        line.Country = Edit1->text();
    } else if (column == 1) {
        line.Description = Edit1->text();
    } else if (column == 3) {
        line.weight = numberOrZero(Edit1->text());
        line.Changed = true;
        readPriceEdits();
        return;
    }
    line.Changed = true;
    emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, BullionGridModel::kColumns - 1));
}

void TBullionForm::ComboBox1Change()
{
    const int row = currentLine();
    if (row < 0)
        return;
    tBullionInfo &line = *BullionList[std::size_t(row)];
    line.Metal = ComboBox1->currentIndex();
    line.Changed = true;
    readPriceEdits();
}

bool TBullionForm::Edit1KeyPress(QChar key)
{
    if (key == kEscapeKey) {
        // Back to the text the cell had when the editor opened; the line takes it as an edit.
        Edit1->setText(HoldEdit);
        return false;
    }
    if (Grid->currentIndex().column() == 3 && key != kBackspaceKey)
        return acceptTypedAmount(*Edit1, key, kDecimalsOfWeights, false);
    return true;
}

// --- Spot prices

void TBullionForm::GoldEditEnter(QLineEdit *edit)
{
    edit->setText(amountCharacters(edit->text()));
}

void TBullionForm::GoldEditExit(QLineEdit *edit)
{
    edit->setText(priceText(GetCurrencyValue(edit->text())));
}

bool TBullionForm::GoldEditKeyPress(QLineEdit *edit, QChar key)
{
    return acceptTypedAmount(*edit, key, kDecimalsOfPrices, true);
}

void TBullionForm::GoldEditChange()
{
    readPriceEdits();
}

void TBullionForm::readPriceEdits()
{
    LocalMetalValues = readSpotPrices({SilverEdit->text(), GoldEdit->text(), PalladiumEdit->text(), PlatinumEdit->text()});
    m_model->refreshAll();
    ComputeMetalValues();
}

// --- Conversions

void TBullionForm::Edit2Change(QLineEdit *typed)
{
    const auto from = std::find(m_weightEdits.begin(), m_weightEdits.end(), typed);
    if (from == m_weightEdits.end())
        return;
    const double x = numberOrZero(typed->text());
    const auto fromUnit = WeightUnit(from - m_weightEdits.begin());
    SetConversionHandlers(false);
    for (std::size_t unit = 0; unit < m_weightEdits.size(); ++unit) {
        if (m_weightEdits[unit] != typed) {
            SetConversionText(m_weightEdits[unit],
                              formatNumber(QStringLiteral("0.###"), convertWeight(fromUnit, WeightUnit(unit), x)));
        }
    }
    SetConversionHandlers(true);
}

bool TBullionForm::Edit2KeyPress(QChar key)
{
    return acceptTypedAmount(*Edit2, key, kDecimalsOfWeights, false);
}

void TBullionForm::SetConversionHandlers(bool attach)
{
    m_conversionHandlersAttached = attach;
    if (attach)
        ComputeMetalValues();
}

void TBullionForm::SetConversionText(QLineEdit *edit, const QString &text)
{
    edit->setText(conversionText(text, edit->maxLength()));
}

void TBullionForm::ComputeMetalValues()
{
    const auto texts = metalValueTexts(LocalMetalValues, numberOrZero(Edit5->text()));
    Label14->setText(texts[0]);
    Label15->setText(texts[1]);
    Label16->setText(texts[2]);
    Label17->setText(texts[3]);
}

// --- Events of the parts

bool TBullionForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const QChar key = typedCharacter(*static_cast<QKeyEvent *>(event));
        if (!key.isNull()) {
            bool accepted = true;
            if (watched == Edit1)
                accepted = Edit1KeyPress(key);
            else if (watched == Edit2)
                accepted = Edit2KeyPress(key);
            else if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && std::find(m_priceEdits.begin(), m_priceEdits.end(), edit) != m_priceEdits.end())
                accepted = GoldEditKeyPress(edit, key);
            if (!accepted)
                return true;
        }
    } else if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a pop-up menu taking the focus for a while is no entering or leaving.
        const bool passing = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (edit && !passing && std::find(m_priceEdits.begin(), m_priceEdits.end(), edit) != m_priceEdits.end()) {
            if (type == QEvent::FocusIn)
                GoldEditEnter(edit);
            else
                GoldEditExit(edit);
        }
    } else if (type == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (watched == Grid->viewport()) {
            const int column = Grid->columnAt(int(press->position().x()));
            GridMouseDown(column, false);
            // The Value column cannot be chosen: the press moves nothing.
            if (column == BullionGridModel::kColumns - 1)
                return true;
        } else if (watched == Grid->horizontalHeader()->viewport()) {
            GridMouseDown(Grid->horizontalHeader()->logicalIndexAt(press->position().toPoint()), true);
            return true;
        } else if (watched == RzURLLabel1 && press->button() == Qt::LeftButton) {
            if (!openWithDesktop(QUrl(QString::fromLatin1(kMarketPricesUrl))))
                qCWarning(lcBullion) << "no program opened" << kMarketPricesUrl;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
