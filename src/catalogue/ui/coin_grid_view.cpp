/*
 * Builds the coin grid on QTableView with its own delegate and title row, a type scaled by the
 * screen factor, columns that the user can move and size, press forwarding and a coin drag.
 * setScreenFactor sets the font. changeEvent then refits the row heights and widens columns to
 * their titles, and setModel does the widening again whenever the model's titles change.
 * m_applyingOrder is set while the code itself moves or sizes columns, so that columnMoved and
 * columnResized report only the user's changes. A press first goes to the table with no modifiers,
 * then to the window's handler, which may arm a drag that mouseMoveEvent starts.
 */
#include "catalogue/ui/coin_grid_view.h"

#include "catalogue/ui/coin_grid_delegate.h"
#include "catalogue/ui/coin_list_model.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kDesignRowHeight = 25;
constexpr int kDesignTextPadding = 8; // a row's room around its line of text
constexpr int kGridPoints = 8;
constexpr int kKeyMarkPoints = 8;

// The title row: each title at the bottom of its cell, centred, the sort key's number above
// it, and the Image column's picture mark in place of its title.
class CoinGridHeader : public QHeaderView
{
public:
    explicit CoinGridHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        painter->save();
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        // The text is cleared so the style draws only the section's frame and background; the
        // title is drawn by hand below.
        option.text.clear();
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

        painter->setClipRect(rect);
        painter->setPen(palette().color(QPalette::ButtonText));
        const QAbstractItemModel *source = model();
        // The titles and the Image column's picture mark stand on the title row's last line.
        const int textHeight = QFontMetrics(font()).height();
        // For example, a title row 40 high with a 13-pixel line puts the line's top 25 pixels
        // down, leaving 2 pixels below it.
        const QRect line(rect.left(), rect.top() + rect.height() - textHeight - 2, rect.width(), textHeight);
        if (source->headerData(logicalIndex, Qt::Horizontal, CoinListModel::MarkRole).toBool()) {
            const QPoint mark(rect.left() + std::max(0, (rect.width() - kCoinMarkWidth) / 2),
                              line.top() + (line.height() - kCoinMarkHeight) / 2);
            paintCoinGridMark(*painter, mark, CoinGridMark::Picture);
        } else {
            const QString title = source->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
            painter->setFont(font());
            painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, title);
        }
        const int key = source->headerData(logicalIndex, Qt::Horizontal, CoinListModel::SortKeyRole).toInt();
        // A key of zero or less draws no number; a positive key n shows as "-n-" at the top of the
        // section.
        if (key > 0) {
            // The key number keeps its size beside the titles when the screen factor grows them.
            QFont small = font();
            small.setPointSizeF(font().pointSizeF() * kKeyMarkPoints / kGridPoints);
            painter->setFont(small);
            painter->drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                              QStringLiteral("-%1-").arg(key));
        }
        painter->restore();
    }
};

} // namespace

CoinGridView::CoinGridView(QWidget *parent)
    : QTableView(parent)
{
    // The delegate is parented to the view, so it lives as long as the grid.
    setItemDelegate(new CoinGridDelegate(this));
    auto *titles = new CoinGridHeader(this);
    setHorizontalHeader(titles);
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setMinimumSectionSize(4);
    verticalHeader()->hide();
    // Rows keep the fixed default height that fitRows sets, and the minimum of 1 lets that height
    // be small.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only one row is ever current; the coins' own marks go through the press handler instead.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(true);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);

    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPointSize(kGridPoints);
    gridFont.setBold(true);
    // At this point no model is set yet, so widenToTitles, run from changeEvent, returns early.
    setFont(gridFont);

    connect(titles, &QHeaderView::sectionClicked, this, &CoinGridView::titleClicked);
    // sectionMoved gives visual positions, which columnMoved passes on as they are.
    connect(titles, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!m_applyingOrder)
            emit columnMoved(from, to);
    });
    // sectionResized gives a logical index, and it is turned into its visual position so
    // columnResized speaks of positions as columnMoved does.
    connect(titles, &QHeaderView::sectionResized, this, [this, titles](int logical, int, int width) {
        if (!m_applyingOrder)
            emit columnResized(titles->visualIndex(logical), width);
    });
    setScreenFactor(1, 1);
}

void CoinGridView::setScreenFactor(int Scale1, int Scale2)
{
    m_scale1 = Scale1;
    // A Scale2 of zero or less becomes 1 so that the divisions below never divide by zero. For
    // example, 3 and 2 give a 12-point type.
    m_scale2 = Scale2 > 0 ? Scale2 : 1;
    QFont gridFont = font();
    gridFont.setPointSizeF(qreal(kGridPoints) * m_scale1 / m_scale2);
    setFont(gridFont); // fits the rows through changeEvent
    horizontalHeader()->setFont(gridFont);
    fitRows();
}

void CoinGridView::fitRows()
{
    // The product is taken in qint64 before the integer division, so 25*3/2 gives 37 and the
    // padding 8*3/2 gives 12. The row then takes the larger of 37 and the font's height plus 12.
    const int designRow = int(qint64(kDesignRowHeight) * m_scale1 / m_scale2);
    const int textPadding = int(qint64(kDesignTextPadding) * m_scale1 / m_scale2);
    m_rowHeight = std::max(designRow, QFontMetrics(font()).height() + textPadding);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    QHeaderView *titles = horizontalHeader();
    // The title row is one row plus the height of a line of digits, which holds the sort key's
    // number above the title.
    titles->setFixedHeight(QFontMetrics(titles->font()).boundingRect(QStringLiteral("123")).height() + m_rowHeight);
}

void CoinGridView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Any font change, from setScreenFactor or from elsewhere, refits the rows and the title
    // widths.
    if (event->type() == QEvent::FontChange) {
        horizontalHeader()->setFont(font());
        fitRows();
        widenToTitles();
    }
}

void CoinGridView::setModel(QAbstractItemModel *model)
{
    // The old model is disconnected so that its later title changes no longer resize this grid's
    // columns.
    if (QAbstractItemModel *was = QTableView::model())
        disconnect(was, &QAbstractItemModel::headerDataChanged, this, &CoinGridView::widenToTitles);
    QTableView::setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::headerDataChanged, this, &CoinGridView::widenToTitles);
    widenToTitles();
}

int CoinGridView::titleWidth(int logical) const
{
    const QAbstractItemModel *source = model();
    QHeaderView *titles = horizontalHeader();
    // A mark column, or a grid with no model, needs 0, so widenToTitles never grows a mark column.
    if (!source || source->headerData(logical, Qt::Horizontal, CoinListModel::MarkRole).toBool())
        return 0;
    const QString title = source->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    // The style's margin on either side, and half a letter more so a title never touches the lines.
    const QFontMetrics metrics(titles->font());
    const int margin = titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
    // For example, a 40-pixel title with a margin of 4 and an average letter of 6 needs 40 + 8 + 6
    // = 54.
    return metrics.horizontalAdvance(title) + 2 * margin + metrics.averageCharWidth();
}

void CoinGridView::widenToTitles()
{
    QHeaderView *titles = horizontalHeader();
    if (!model())
        return;
    // The rollback sets the flag for this scope and then puts back its earlier value, so these
    // resizes send no columnResized.
    const QScopedValueRollback<bool> applying(m_applyingOrder, true);
    for (int logical = 0; logical < titles->count(); ++logical) {
        const int needed = titleWidth(logical);
        // Columns are only ever grown here, never narrowed.
        if (titles->sectionSize(logical) < needed)
            titles->resizeSection(logical, needed);
    }
}

void CoinGridView::applyColumnOrder(const std::vector<tColOrderInfo> &order)
{
    QHeaderView *titles = horizontalHeader();
    m_applyingOrder = true;
    // The loop stops at the shorter of the order and the column count, so extra entries are
    // ignored.
    for (int position = 0; position < static_cast<int>(order.size()) && position < titles->count(); ++position) {
        const int logical = order[static_cast<std::size_t>(position)].ColIndex;
        // An entry with an out-of-range column is skipped, and its position keeps whatever column
        // is already there.
        if (logical < 0 || logical >= titles->count())
            continue;
        // moveSection takes visual positions. Earlier positions already hold earlier entries, so
        // each step settles one position.
        titles->moveSection(titles->visualIndex(logical), position);
        titles->resizeSection(logical, order[static_cast<std::size_t>(position)].Width);
    }
    // The flag is cleared before widenToTitles, which guards itself, so a stored width narrower
    // than its title grows without sending a signal.
    m_applyingOrder = false;
    widenToTitles();
}

void CoinGridView::setPressHandler(std::function<void(QMouseEvent *, int)> handler)
{
    m_pressHandler = std::move(handler);
}

void CoinGridView::mousePressEvent(QMouseEvent *event)
{
    // Each press disarms any earlier drag; the handler may arm a new one through armCoinDrag.
    m_coinDragArmed = false;
    m_pressPoint = event->position().toPoint();
    // rowAt gives -1 below the last row or on empty space.
    const int row = rowAt(event->position().toPoint().y());
    // A right press skips the table entirely, so the current row stays where it was.
    if (event->button() != Qt::RightButton) {
        // Shift and Control extend the coins' own marks, not the grid's single current row, so
        // the grid sees a plain press.
        QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), Qt::NoModifier, event->pointingDevice());
        QTableView::mousePressEvent(&plain);
    }
    // The handler gets the original event, modifiers included, along with the pressed row.
    if (m_pressHandler)
        m_pressHandler(event, row);
}

void CoinGridView::armCoinDrag()
{
    m_coinDragArmed = true;
}

void CoinGridView::mouseMoveEvent(QMouseEvent *event)
{
    // When no drag is armed or the left button is not held, the table's usual move handling runs.
    if (!m_coinDragArmed || !(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Moves inside the drag threshold are swallowed, so the current row does not follow the
    // pointer.
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // The flag is cleared before the drag starts, so each press gives at most one drag.
    m_coinDragArmed = false;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    // The payload is the current row as decimal text; for example, row 7 gives "7". The press has
    // already made the pressed row current.
    mime->setData(QString::fromLatin1(kCoinMimeType), QByteArray::number(currentIndex().row()));
    drag->setMimeData(mime);
    // The drag takes ownership of the mime data, and exec returns only when the drag ends.
    drag->exec(Qt::CopyAction);
}

void CoinGridView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing the button ends any armed drag that never started.
    m_coinDragArmed = false;
    QTableView::mouseReleaseEvent(event);
}

void CoinGridView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // focusLeft is sent after the table has handled the loss, whatever the reason for it.
    emit focusLeft();
}
