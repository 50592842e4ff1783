// How the main window fits its size: the status bar beside the page tabs, the split of the coin
// page, the square picture panels, the price columns, shortened paths and the mouse wheel.
#include "frame/main_form.h"

#include "frame/path_label.h"
#include "frame/screen_factor.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QWheelEvent>

namespace {
constexpr int kHelpBarGap = 16;     // between the last tab and the status bar
constexpr int kHelpBarRight = 4;    // from the window's right edge
constexpr int kHelpBarBottom = 3;   // from the window's bottom edge
constexpr int kWheelNotch = 120;    // angle units of one notch of a mouse wheel
} // namespace

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::SetHelpPos()
{
    if (!HelpBar)
        return;
    const QTabBar *tabs = PageControl1->tabBar();
    int tabsWidth = 0;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->isTabVisible(i))
            tabsWidth += tabs->tabRect(i).width();
    }
    const QWidget *client = centralWidget();
    const int width = PageControl1->width() - tabsWidth - kHelpBarGap;
    const int height = std::max(1, std::min(tabs->sizeHint().height() - kHelpBarBottom, HelpBar->sizeHint().height()));
    HelpBar->setVisible(width > 0);
    if (width <= 0)
        return;
    HelpBar->setGeometry(client->width() - width - kHelpBarRight, client->height() - height - kHelpBarBottom, width,
                         height);
    HelpBar->raise();
}

void TMainForm::FormResize()
{
    if (!m_widgetsCreated)
        return;
    SetHelpPos();

    const int columnWidth = priceColumnWidth(PriceGrid ? PriceGrid->viewport()->width() : 0, Scale1, Scale2);
    for (QTableView *grid : {PriceGrid, PriceGrid2}) {
        if (grid)
            grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
    }
    // The grids' sizes, their column width from the laid-out width, the current cell kept in view.
    resizePriceGrids();

    const int split = isMaximized() ? m_settings.MaximizedSplit : m_settings.NormalSplit;
    const int total = Splitter1->height() - Splitter1->handleWidth();
    if (total > 0)
        Splitter1->setSizes({std::max(0, total - split), split});
}

void TMainForm::Splitter1Moved()
{
    if (isMinimized())
        return;
    const int height = EditorPanel->height();
    if (isMaximized())
        m_settings.MaximizedSplit = height;
    else
        m_settings.NormalSplit = height;
}

void TMainForm::Panel4Resize()
{
    // The buttons made for the pricing page sit in one row, centred.
    const QList<QWidget *> rows = Panel4->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *row : rows)
        row->move((Panel4->width() - row->width()) / 2, row->y());
}

QString TMainForm::ShortenPathForLabel(const QString &path, const QLabel *label, bool vertical) const
{
    const QFontMetrics metrics(label->font());
    const int room = vertical ? label->height() : label->width();
    return shortenPathToFit(path, [&](const QString &text) { return metrics.horizontalAdvance(text) <= room; });
}

bool TMainForm::ApplicationEvents1Message(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    const int delta = wheel->angleDelta().y();
    if (delta == 0)
        return false;

    // Turning the wheel while typing a price moves through the price grid's rows.
    QScrollBar *bar = nullptr;
    if (ValueEdit && PriceGrid && QApplication::focusWidget() == ValueEdit) {
        bar = PriceGrid->verticalScrollBar();
    } else {
        // Elsewhere every notch scrolls the text or list under the mouse by exactly one line.
        auto *widget = qobject_cast<QWidget *>(receiver);
        auto *area = qobject_cast<QAbstractScrollArea *>(widget);
        if (!area && widget)
            area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
        if (area && (widget == area || widget == area->viewport()))
            bar = area->verticalScrollBar();
        else if (auto *scrollBar = qobject_cast<QScrollBar *>(widget); scrollBar && scrollBar->orientation() == Qt::Vertical)
            bar = scrollBar;
    }
    if (!bar)
        return false;

    // Fine-grained wheels and touchpads report parts of a notch; they add up to whole lines.
    m_wheelRemainder += delta;
    while (std::abs(m_wheelRemainder) >= kWheelNotch) {
        const bool forward = m_wheelRemainder > 0;
        bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        m_wheelRemainder += forward ? -kWheelNotch : kWheelNotch;
    }
    return true;
}
