#include "frame/menu_label.h"

#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>

namespace {
constexpr int kPadding = 8;
} // namespace

MenuLabel::MenuLabel(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void MenuLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    delete m_shortcut;
    m_shortcut = nullptr;
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) {
        m_shortcut = new QShortcut(mnemonic, window());
        connect(m_shortcut, &QShortcut::activated, this, [this] {
            if (isVisible() && isEnabled()) {
                emit clicked();
                watchOpenedMenu();
            }
        });
    }
    updateGeometry();
    update();
}

void MenuLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        watchOpenedMenu();
    }
    QLabel::mousePressEvent(event);
}

void MenuLabel::watchOpenedMenu()
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup || popup == m_openMenu)
        return;
    m_openMenu = popup;
    popup->installEventFilter(this);
    m_hovered = false;
    update();
}

bool MenuLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_openMenu && (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)) {
        m_openMenu->removeEventFilter(this);
        m_openMenu = nullptr;
        m_hovered = pointerInside();
        update();
    }
    return QLabel::eventFilter(watched, event);
}

bool MenuLabel::pointerInside() const
{
    return isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void MenuLabel::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QLabel::enterEvent(event);
}

void MenuLabel::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QLabel::leaveEvent(event);
}

QSize MenuLabel::sizeHint() const
{
    const QString shown = QString(m_caption).remove(QLatin1Char('&'));
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(shown) + 2 * kPadding, metrics.height() + kPadding};
}

void MenuLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A leave event lost to another window's grab must not leave the title marked: the pointer
    // itself decides, and an open menu marks its own title only.
    const bool marked = m_openMenu || (m_hovered && !QApplication::activePopupWidget() && pointerInside());
    if (marked && isEnabled()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight).lighter(180));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
    style()->drawItemText(&painter, rect(), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          m_caption, QPalette::WindowText);
}
