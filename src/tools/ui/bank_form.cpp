#include "tools/ui/bank_form.h"

#include "tools/ui/bank_form_grid.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <qdrawutil.h>

namespace {

const char kCellFont[] = "Arial";
constexpr int kTitlePoints = 10;
constexpr int kBankPoints = 8;
constexpr int kNameIndent = 4; // the Bank Name column's texts start this far in

QFont cellFont(int points, bool bold)
{
    QFont font(QString::fromLatin1(kCellFont));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace

TNBNForm::TNBNForm(const ConverterHost &host, BankNotice notice, QWidget *owner)
    : TConverterWindow(host, owner)
    , m_notice(std::move(notice))
    , m_titleFont(cellFont(kTitlePoints, true))
    , m_bankFont(cellFont(kBankPoints, false))
{
    setObjectName(QStringLiteral("NBNForm"));
    createWidgets();
    FormCreate();
}

TNBNForm::~TNBNForm()
{
    // The grid and its model go before the list they show.
    delete DrawGrid1;
    DrawGrid1 = nullptr;
    delete m_model;
    m_model = nullptr;
}

void TNBNForm::createWidgets()
{
    // Fixed English and the designed size: this window is neither translated nor scaled.
    setWindowTitle(QStringLiteral("National Bank Notes"));
    resize(kClientWidth, kClientHeight);

    DrawGrid1 = new QTableView(this);
    DrawGrid1->setObjectName(QStringLiteral("DrawGrid1"));
    DrawGrid1->setGeometry(0, 0, kClientWidth, kClientHeight);
    m_model = new BankGridModel(NBNlist, this);
    const DrawBankCell draw = [this](QPainter &painter, int column, int row, const QRect &rect, bool selected) {
        DrawGrid1DrawCell(painter, column, row, rect, selected);
    };
    auto *titles = new BankTitleRow(draw, DrawGrid1);
    DrawGrid1->setHorizontalHeader(titles);
    DrawGrid1->setModel(m_model);
    DrawGrid1->setItemDelegate(new BankCellDelegate(draw, DrawGrid1));
    DrawGrid1->verticalHeader()->hide();
    DrawGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Whole rows, so a press on a title selects no column.
    DrawGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid1->setWordWrap(false);
    DrawGrid1->setCornerButtonEnabled(false);

    // Every row one height, so only the rows shown are ever laid out or drawn.
    QHeaderView *rows = DrawGrid1->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(QFontMetrics(m_bankFont).height() + 6);

    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    titles->setMinimumSectionSize(1);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSortIndicatorShown(false);
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setFixedHeight(QFontMetrics(m_titleFont).height() + 8);
    connect(titles, &QHeaderView::sectionPressed, this, &TNBNForm::DrawGrid1MouseDown);
}

void TNBNForm::FormCreate()
{
    openFrame();
    LoadBankList();
    // The widths once the rows are known: the columns fill the grid beside its scroll bar, so
    // none of them is cut off at the opening size.
    const std::array<int, kBankColumns> widths = bankColumnWidths(gridClientWidth());
    for (int column = 0; column < kBankColumns; ++column)
        DrawGrid1->horizontalHeader()->resizeSection(column, widths[std::size_t(column)]);
}

int TNBNForm::gridClientWidth() const
{
    const int frame = 2 * DrawGrid1->frameWidth();
    const int rowsHeight =
        DrawGrid1->horizontalHeader()->height() + m_model->rowCount() * DrawGrid1->verticalHeader()->defaultSectionSize();
    int width = DrawGrid1->width() - frame;
    if (rowsHeight > DrawGrid1->height() - frame)
        width -= DrawGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DrawGrid1->verticalScrollBar());
    return width;
}

int TNBNForm::RowCount() const
{
    return m_model ? m_model->rowCount() + 1 : 1;
}

void TNBNForm::LoadBankList()
{
    BankList read;
    QString error;
    const bool loaded = ::LoadBankList(read, &error);
    m_model->beginReplaceBanks();
    NBNlist = std::move(read);
    m_model->endReplaceBanks();
    if (!loaded && m_notice) {
        const int kept = int(NBNlist.size());
        m_notice(QStringLiteral("The bank list could not be read:\r%1\rThe list shows the %2 bank%3 read before the fault.")
                     .arg(error)
                     .arg(kept)
                     .arg(kept == 1 ? QString() : QStringLiteral("s")));
    }
}

void TNBNForm::DrawGrid1DrawCell(QPainter &painter, int ACol, int ARow, const QRect &Rect, bool selected) const
{
    const QPalette &colours = palette();
    if (ARow == 0) {
        const QBrush face = colours.button();
        qDrawShadePanel(&painter, Rect, colours, false, 1, &face);
        painter.setPen(colours.color(QPalette::ButtonText));
        painter.setFont(m_titleFont);
        painter.drawText(Rect, Qt::AlignCenter, bankColumnTitle(ACol));
        return;
    }
    const std::size_t bank = std::size_t(ARow - 1);
    painter.fillRect(Rect, selected ? colours.highlight() : colours.base());
    if (bank >= NBNlist.size())
        return;
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(m_bankFont);
    const QString text = bankCellText(NBNlist[bank], ACol);
    if (ACol == kBankColumns - 1)
        painter.drawText(Rect.adjusted(kNameIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    else
        painter.drawText(Rect, Qt::AlignCenter, text);
}

void TNBNForm::DrawGrid1MouseDown(int column)
{
    if (column < 0 || column >= kBankColumns)
        return;
    SortBanks(column);
    DrawGrid1->viewport()->update();
}

void TNBNForm::SortBanks(int column)
{
    if (::SortBanks(NBNlist, column))
        m_model->banksReordered();
}

void TNBNForm::FormClose()
{
    m_model->beginReplaceBanks();
    NBNlist.clear();
    NBNlist.shrink_to_fit();
    m_model->endReplaceBanks();
}

void TNBNForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    TConverterWindow::closeEvent(event);
}

void TNBNForm::resizeEvent(QResizeEvent *event)
{
    TConverterWindow::resizeEvent(event);
    DrawGrid1->setGeometry(rect());
}
