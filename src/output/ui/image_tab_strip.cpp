/*
 * Lays out a column of tabs whose captions run downwards, keeping each tab's lower end in m_ends
 * so that a tab's rectangle and the tab under a point each come from one lookup, and draws only
 * the tabs in sight with the style's tab control turned east. replaceTabs, addTab, removeTab,
 * setTabText and setTabIcon change m_tabs and then call placeTabs from the first changed index,
 * which measures from there on, resets the scroll range and repaints. The vertical scroll bar's
 * value is the scroll offset: tabRect subtracts it and tabAt adds it. Mouse clicks and arrow keys
 * select through setCurrentIndex, which scrolls the tab into view and emits currentChanged.
 */
#include "output/ui/image_tab_strip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>

// Both scroll bars start hidden, and updateScrollRange turns the vertical one on only while the
// tabs overflow. The fixed horizontal policy holds the strip at sizeHint's width.
ImageTabStrip::ImageTabStrip(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    viewport()->setBackgroundRole(QPalette::Window);
}

void ImageTabStrip::setCurrentIndex(int index)
{
    // Out-of-range and repeated indices return before any signal, so the arrow keys do nothing at
    // either end of the strip.
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    makeVisible(index);
    viewport()->update();
    emit currentChanged(index);
}

void ImageTabStrip::replaceTabs(int first, const QList<Tab> &tabs)
{
    // A negative first replaces every tab; one past the end appends. With 5 tabs and first 8,
    // first becomes 5 and the new tabs follow the old ones.
    first = std::clamp(first, 0, count());
    m_tabs.resize(std::size_t(first));
    m_tabs.insert(m_tabs.end(), tabs.begin(), tabs.end());
    // With 10 tabs, current 7 and a new count of 4, current becomes 3. An emptied strip gets -1,
    // and a strip that gains its first tabs selects tab 0.
    if (m_current >= count())
        m_current = count() - 1;
    else if (m_current < 0 && count() > 0)
        m_current = 0;
    // Tabs before first keep their ends, so only the replaced part is measured again.
    placeTabs(first);
}

int ImageTabStrip::addTab(const QString &text)
{
    m_tabs.push_back(Tab{text, {}, {}});
    // The first tab added becomes current without emitting currentChanged.
    if (m_current < 0)
        m_current = 0;
    placeTabs(count() - 1);
    return count() - 1;
}

void ImageTabStrip::removeTab(int index)
{
    if (index < 0 || index >= count())
        return;
    m_tabs.erase(m_tabs.begin() + index);
    const int was = m_current;
    // A current tab after the removed one moves down one so that it still names the same tab.
    // Removing the current last tab steps back to the new last. With 5 tabs and current 3,
    // removing tab 1 leaves current 2.
    if (m_current > index || m_current >= count())
        --m_current;
    placeTabs(index);
    // The signal follows only a change of index number while a tab remains; removing the current
    // tab from the middle keeps the number, so nothing is emitted.
    if (m_current != was && m_current >= 0)
        emit currentChanged(m_current);
}

ImageTabStrip::Tab ImageTabStrip::tabItem(int index) const
{
    return index >= 0 && index < count() ? m_tabs[std::size_t(index)] : Tab{};
}

QString ImageTabStrip::tabText(int index) const
{
    return index >= 0 && index < count() ? m_tabs[std::size_t(index)].text : QString();
}

void ImageTabStrip::setTabText(int index, const QString &text)
{
    if (index < 0 || index >= count())
        return;
    m_tabs[std::size_t(index)].text = text;
    placeTabs(index);
}

QVariant ImageTabStrip::tabData(int index) const
{
    return index >= 0 && index < count() ? m_tabs[std::size_t(index)].data : QVariant();
}

void ImageTabStrip::setTabData(int index, const QVariant &data)
{
    // Data takes no room, so no relayout is needed.
    if (index >= 0 && index < count())
        m_tabs[std::size_t(index)].data = data;
}

void ImageTabStrip::setTabIcon(int index, const QIcon &icon)
{
    if (index < 0 || index >= count())
        return;
    m_tabs[std::size_t(index)].icon = icon;
    placeTabs(index);
}

QRect ImageTabStrip::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // A tab runs from the previous tab's end to its own. With ends {30, 60, 95}, tab 2 has top 60
    // and height 35; scrolled by 40, its rectangle starts at y 20.
    const int top = index == 0 ? 0 : m_ends[std::size_t(index) - 1];
    const int offset = verticalScrollBar()->value();
    return QRect(0, top - offset, tabWidth(), m_ends[std::size_t(index)] - top);
}

int ImageTabStrip::tabAt(const QPoint &position) const
{
    if (position.x() < 0 || position.x() >= tabWidth())
        return -1;
    const int y = position.y() + verticalScrollBar()->value();
    if (y < 0)
        return -1;
    // upper_bound finds the first end strictly greater than y, so a point on a boundary belongs to
    // the lower tab. With ends {30, 60, 95}, y 30 gives 1 and y 95 or more gives -1.
    const auto found = std::upper_bound(m_ends.begin(), m_ends.end(), y);
    return found == m_ends.end() ? -1 : int(found - m_ends.begin());
}

QSize ImageTabStrip::sizeHint() const
{
    const int length = m_ends.empty() ? 0 : m_ends.back();
    int width = tabWidth();
    // The width grows by the bar's width only while the tabs are taller than the strip.
    if (needsScrollBar())
        width += verticalScrollBar()->sizeHint().width();
    return QSize(width, length);
}

QSize ImageTabStrip::minimumSizeHint() const
{
    // At least the first tab in full; the rest scroll.
    const int first = m_ends.empty() ? 0 : m_ends.front();
    return QSize(sizeHint().width(), first);
}

void ImageTabStrip::initStyleOption(QStyleOptionTab &option, int index) const
{
    option.initFrom(this);
    // initFrom copies the widget's own focus and hover, which would otherwise mark every tab;
    // focus is added back only on the selected tab.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.shape = QTabBar::RoundedEast;
    const Tab &tab = m_tabs[std::size_t(index)];
    option.text = tab.text;
    option.icon = tab.icon;
    const int icon = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
    option.iconSize = QSize(icon, icon);
    option.documentMode = false;
    if (index == m_current) {
        option.state |= QStyle::State_Selected;
        if (hasFocus())
            option.state |= QStyle::State_HasFocus;
    }
    if (count() == 1)
        option.position = QStyleOptionTab::OnlyOneTab;
    else if (index == 0)
        option.position = QStyleOptionTab::Beginning;
    else if (index == count() - 1)
        option.position = QStyleOptionTab::End;
    else
        option.position = QStyleOptionTab::Middle;
    if (index - 1 == m_current)
        option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (index + 1 == m_current)
        option.selectedPosition = QStyleOptionTab::NextIsSelected;
    else
        option.selectedPosition = QStyleOptionTab::NotAdjacent;
    option.rect = tabRect(index);
}

// Each tab's end is the previous end plus the height the style gives it, starting from the end of
// tab from - 1.
void ImageTabStrip::placeTabs(int from)
{
    from = std::max(0, from);
    m_ends.resize(m_tabs.size());
    // The frame a style puts round a caption is the same for every tab; the caption's own
    // length is all that differs from one to the next.
    QStyleOptionTab option;
    option.shape = QTabBar::RoundedEast;
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const int icon = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
    const QFontMetrics metrics = fontMetrics();
    int end = from == 0 ? 0 : m_ends[std::size_t(from) - 1];
    for (std::size_t i = std::size_t(from); i < m_tabs.size(); ++i) {
        const Tab &tab = m_tabs[i];
        const bool withIcon = !tab.icon.isNull();
        // Only a caption with a mnemonic needs the full layout; a plain one is measured at once.
        const int textLength = tab.text.contains(u'&') ? metrics.size(Qt::TextShowMnemonic, tab.text).width()
                                                       : metrics.horizontalAdvance(tab.text);
        // QSize takes the width first: the line height, or the icon if larger, plus the vertical
        // frame becomes the width, and the caption's length with the icon and a 4 pixel gap plus
        // the horizontal frame becomes the height, because the captions run downwards.
        const QSize contents(std::max(metrics.height(), withIcon ? icon : 0) + vframe,
                             textLength + (withIcon ? icon + 4 : 0) + hframe);
        option.text = tab.text;
        option.icon = tab.icon;
        option.iconSize = withIcon ? QSize(icon, icon) : QSize();
        const QSize size = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
        // m_width only grows here; changeEvent resets it to 0 before measuring every tab again.
        m_width = std::max(m_width, size.width());
        end += size.height();
        m_ends[i] = end;
    }
    // The scroll range reads the new m_ends, and updateGeometry makes the layout ask for sizeHint
    // again.
    updateScrollRange();
    updateGeometry();
    viewport()->update();
}

bool ImageTabStrip::needsScrollBar() const
{
    return !m_ends.empty() && m_ends.back() > height();
}

void ImageTabStrip::updateScrollRange()
{
    const int length = m_ends.empty() ? 0 : m_ends.back();
    // The bar is shown only while the tabs do not fit, and then the strip is as much wider.
    const Qt::ScrollBarPolicy policy = needsScrollBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    QScrollBar *bar = verticalScrollBar();
    // With 900 pixels of tabs and a 600 pixel viewport the bar runs from 0 to 300; when the tabs
    // fit, the range is 0.
    bar->setRange(0, std::max(0, length - viewport()->height()));
    bar->setPageStep(viewport()->height());
    // One arrow step is half the first tab's height, or 10 with no tabs, and never less than 1.
    bar->setSingleStep(std::max(1, (m_ends.empty() ? 20 : m_ends.front()) / 2));
}

void ImageTabStrip::makeVisible(int index)
{
    const QRect rect = tabRect(index);
    if (rect.isEmpty())
        return;
    QScrollBar *bar = verticalScrollBar();
    // tabRect is already scrolled, so a negative top is exactly how far to scroll up. Below: with
    // a 600 pixel viewport and a tab at top 580, height 35, the bottom is 614 and the bar moves 15
    // down.
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
}

void ImageTabStrip::paintEvent(QPaintEvent *)
{
    QStylePainter painter(viewport());
    if (m_tabs.empty())
        return;
    // Only the tabs in sight are drawn; the selected one last, over its neighbours.
    const int first = std::max(0, tabAt(QPoint(0, 0)));
    int last = tabAt(QPoint(0, viewport()->height() - 1));
    if (last < 0)
        last = count() - 1;
    QStyleOptionTab option;
    for (int i = first; i <= last; ++i) {
        // The selected tab is skipped here and drawn after its neighbours.
        if (i == m_current)
            continue;
        initStyleOption(option, i);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
    if (m_current >= first && m_current <= last) {
        initStyleOption(option, m_current);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void ImageTabStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons go on to the parent.
        event->ignore();
        return;
    }
    const int index = tabAt(event->position().toPoint());
    if (index >= 0)
        setCurrentIndex(index);
}

void ImageTabStrip::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Left)
        setCurrentIndex(m_current - 1);
    else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right)
        setCurrentIndex(m_current + 1);
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void ImageTabStrip::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes the scroll range and whether the bar is needed, and so the width
    // sizeHint reports.
    updateScrollRange();
    updateGeometry();
}

void ImageTabStrip::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // New metrics can make every tab narrower, so the width starts again from 0 before all
        // tabs are measured.
        m_width = 0;
        placeTabs(0);
    }
}

void ImageTabStrip::scrollContentsBy(int, int)
{
    // Painting reads the scroll bar's value directly, so a repaint is all a scroll needs.
    viewport()->update();
}
