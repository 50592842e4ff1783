/*
 * Shows a long list of country items in several columns inside one menu entry, since a QMenu
 * cannot break into columns. setItems and layOut compute one rectangle per item: the column starts
 * come from setColumnStarts or countryMenuColumnStarts, each column is as wide as its widest item,
 * and kColumnGap separates the columns. Painting, hit testing and keyboard movement all work from
 * these rectangles and m_current. choose closes the open popups and runs the choice, through the
 * widget action's trigger when makeAction made one, so runChoice hands the item to the chosen
 * callback.
 */
#include "catalogue/ui/country_menu_grid.h"

#include "catalogue/country_menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWidgetAction>

namespace {
constexpr int kColumnGap = 6; // room for the line between two columns
} // namespace

CountryMenuGrid::CountryMenuGrid(QWidget *parent)
    : QWidget(parent)
{
    // Mouse tracking delivers moves with no button pressed, which is what drives the hover
    // highlight. StrongFocus lets the grid take the arrow keys.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void CountryMenuGrid::setItems(const QList<Item> &items)
{
    m_items = items;
    // Old indexes mean nothing for the new items. updateGeometry lets the menu take the new
    // sizeHint.
    m_current = -1;
    layOut();
    updateGeometry();
    update();
}

QStyleOptionMenuItem CountryMenuGrid::itemOption(int item) const
{
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.text = m_items.at(item).caption;
    option.icon = m_items.at(item).icon;
    option.maxIconWidth = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    option.reservedShortcutWidth = 0;
    option.font = font();
    option.state = QStyle::State_Enabled;
    if (item == m_current)
        option.state |= QStyle::State_Selected;
    // While layOut is still measuring, the rectangles do not exist yet and the option keeps an
    // empty rect.
    if (item < m_rects.size())
        option.rect = m_rects.at(item);
    option.menuRect = rect();
    return option;
}

void CountryMenuGrid::layOut()
{
    // A column runs from its start to the next start, or to the last item. Example: starts {0, 12}
    // over 20 items give items 0–11 and 12–19.
    m_columnStarts = m_fixedStarts.isEmpty() ? countryMenuColumnStarts(int(m_items.size())) : m_fixedStarts;
    m_rects.clear();
    const QFontMetrics metrics(font());
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    int left = 0;
    int bottom = 0;
    for (qsizetype column = 0; column < m_columnStarts.size(); ++column) {
        const int first = m_columnStarts.at(column);
        const int end = column + 1 < m_columnStarts.size() ? m_columnStarts.at(column + 1) : int(m_items.size());
        QList<QSize> sizes;
        int width = 0;
        for (int item = first; item < end; ++item) {
            if (measureItem) {
                sizes.append(measureItem(m_items.at(item), metrics));
                width = std::max(width, sizes.last().width());
                continue;
            }
            QStyleOptionMenuItem option = itemOption(item);
            // The '&' characters are left out of the measured text. The height leaves room for the
            // small icon.
            const QSize content(metrics.horizontalAdvance(QString(option.text).remove(QLatin1Char('&'))),
                                std::max(metrics.height(), icon));
            const QSize size = style()->sizeFromContents(QStyle::CT_MenuItem, &option, content, this);
            sizes.append(size);
            width = std::max(width, size.width());
        }
        int top = 0;
        for (const QSize &size : sizes) {
            m_rects.append(QRect(left, top, width, size.height()));
            top += size.height();
        }
        bottom = std::max(bottom, top);
        // The gap follows every column except the last: widths 100 and 80 put the second column at
        // 106 and make the grid 186 wide.
        left += width + (column + 1 < m_columnStarts.size() ? kColumnGap : 0);
    }
    m_size = QSize(left, bottom);
}

QSize CountryMenuGrid::sizeHint() const
{
    return m_size;
}

int CountryMenuGrid::itemAt(const QPoint &point) const
{
    for (int item = 0; item < m_rects.size(); ++item) {
        if (m_rects.at(item).contains(point))
            return item;
    }
    return -1;
}

QRect CountryMenuGrid::itemRect(int item) const
{
    // An index outside the laid-out items gives an empty rectangle.
    return m_rects.value(item);
}

int CountryMenuGrid::columnOf(int item) const
{
    // The last column whose start is at or before the item, so starts must ascend. With {0, 12,
    // 24}, item 15 is in column 1.
    int column = 0;
    for (int c = 0; c < m_columnStarts.size(); ++c) {
        if (m_columnStarts.at(c) <= item)
            column = c;
    }
    return column;
}

void CountryMenuGrid::setCurrent(int item)
{
    // Out-of-range and unchanged items are ignored, so showHint is told only of real changes. -1
    // clears both the highlight and the hint.
    if (item < -1 || item >= m_items.size() || item == m_current)
        return;
    m_current = item;
    update();
    if (showHint)
        showHint(item >= 0 ? m_items.at(item).hint : QString());
}

void CountryMenuGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int item = 0; item < m_items.size() && item < m_rects.size(); ++item) {
        if (drawItem) {
            drawItem(painter, m_items.at(item), m_rects.at(item), item == m_current);
            continue;
        }
        const QStyleOptionMenuItem option = itemOption(item);
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }
    // A line between two columns, as a menu's column break draws it.
    painter.setPen(palette().color(QPalette::Mid));
    for (qsizetype column = 1; column < m_columnStarts.size(); ++column) {
        // The line sits in the middle of the gap, 3 pixels left of the column's first item.
        const int x = m_rects.at(m_columnStarts.at(column)).left() - kColumnGap / 2;
        painter.drawLine(x, 0, x, height());
    }
}

void CountryMenuGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The menu around the grid keeps the keys otherwise: the arrows would have no item to
    // move between. Once the menu is up, so that its own focus handling is over.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            setFocus(Qt::PopupFocusReason);
    });
}

void CountryMenuGrid::mouseMoveEvent(QMouseEvent *event)
{
    setCurrent(itemAt(event->position().toPoint()));
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason); // the keys go on from the item under the mouse
    QWidget::mouseMoveEvent(event);
}

void CountryMenuGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int item = itemAt(event->position().toPoint());
        if (item >= 0) {
            choose(item);
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void CountryMenuGrid::leaveEvent(QEvent *event)
{
    setCurrent(-1);
    QWidget::leaveEvent(event);
}

void CountryMenuGrid::focusInEvent(QFocusEvent *event)
{
    // Focus with nothing highlighted highlights the first item, so the arrow keys have a start.
    if (m_current < 0 && !m_items.isEmpty())
        setCurrent(0);
    QWidget::focusInEvent(event);
}

void CountryMenuGrid::keyPressEvent(QKeyEvent *event)
{
    const int count = int(m_items.size());
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int current = std::max(m_current, 0);
    const int column = columnOf(current);
    const int offset = current - m_columnStarts.at(column);
    const auto columnEnd = [&](int c) {
        return c + 1 < m_columnStarts.size() ? m_columnStarts.at(c + 1) : count;
    };
    switch (event->key()) {
    case Qt::Key_Down:
        // Up and Down walk all items in order, crossing columns and wrapping at both ends. With no
        // highlight, Down starts at the first item and Up at the last.
        setCurrent(m_current < 0 ? 0 : (current + 1) % count);
        return;
    case Qt::Key_Up:
        setCurrent(m_current < 0 ? count - 1 : (current + count - 1) % count);
        return;
    case Qt::Key_Right:
    case Qt::Key_Left: {
        const int columns = int(m_columnStarts.size());
        if (columns < 2) {
            // One column: Left and Right belong to the menus around it.
            event->ignore();
            return;
        }
        // Moves to the neighbouring column, wrapping, at the same offset, clamped to that column's
        // last item. With starts {0, 12, 24} over 30 items, Right from item 20 (offset 8) tries 32
        // and lands on 29.
        const int to = (column + (event->key() == Qt::Key_Right ? 1 : columns - 1)) % columns;
        setCurrent(std::min(m_columnStarts.at(to) + offset, columnEnd(to) - 1));
        return;
    }
    case Qt::Key_Home:
        setCurrent(0);
        return;
    case Qt::Key_End:
        setCurrent(count - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current >= 0)
            choose(m_current);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CountryMenuGrid::choose(int item)
{
    // Stored before the menus close, because a menu's own trigger would otherwise fall back on
    // m_current.
    m_chosen = item;
    // Every open menu closes before the choice runs, as a menu item's click does.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (showHint)
        showHint(QString());
    // Going through the action's trigger lets the menu's triggered signals run as they do for any
    // item, and runChoice follows through the connection.
    if (m_action)
        m_action->trigger();
    else
        runChoice();
}

void CountryMenuGrid::runChoice()
{
    // The menu itself triggers the action on Return: the highlighted item is the choice then.
    const int item = m_chosen >= 0 ? m_chosen : m_current;
    // Reset so that the next trigger, such as Return handled by the menu, uses the highlighted
    // item.
    m_chosen = -1;
    if (chosen && item >= 0 && item < m_items.size())
        chosen(m_items.at(item));
}

QWidgetAction *CountryMenuGrid::makeAction(QObject *parent)
{
    m_action = new QWidgetAction(parent);
    // The action takes ownership of the grid as its default widget.
    m_action->setDefaultWidget(this);
    connect(m_action, &QAction::triggered, this, &CountryMenuGrid::runChoice);
    return m_action;
}
