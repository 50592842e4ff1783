#include "frame/menu_label.h"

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
            if (isVisible() && isEnabled())
                emit clicked();
        });
    }
    updateGeometry();
    update();
}

void MenuLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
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
    if (m_hovered && isEnabled()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight).lighter(180));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
    style()->drawItemText(&painter, rect(), Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          m_caption, QPalette::WindowText);
}
