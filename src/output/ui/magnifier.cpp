/*
 * Sets up the series page's loupe and swaps it in and out over the big view. HandleMouseEnter
 * hides the small picture of the side shown and lays the loupe over that side's panel.
 * HandleMouseLeave stops the loupe and shows both small pictures again. The event filter also
 * calls HandleMouseLeave when the big view hides while the loupe is active.
 */
#include "output/ui/magnifier.h"

#include "platform/image/ui/loupe.h"

#include <QEvent>
#include <QWidget>

void setUpSeriesLoupe(TCoolLoupe &loupe)
{
    loupe.setObjectName(QStringLiteral("CoolLoupe1"));
    loupe.resize(100, 100);
    loupe.setZoomRatio(300);
    loupe.setActive(false);
    loupe.setBevelOuter(bvRaised);
    loupe.setBevelInner(bvLowered);
    loupe.hide();
}

SeriesMagnifier::SeriesMagnifier(MagnifierParts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
    if (m_parts.bigView)
        m_parts.bigView->installEventFilter(this);
}

bool SeriesMagnifier::eventFilter(QObject *watched, QEvent *event)
{
    // The big view closed under the mouse: no leave may follow, so the loupe stops here.
    if (watched == m_parts.bigView && event->type() == QEvent::Hide && m_parts.loupe && m_parts.loupe->Active())
        HandleMouseLeave();
    return QObject::eventFilter(watched, event);
}

void SeriesMagnifier::HandleMouseEnter()
{
    TCoolLoupe *loupe = m_parts.loupe;
    if (!loupe)
        return;
    // Without a shownSide callback, or with any value but 2, the reverse panel and view are used.
    const bool obverse = m_parts.shownSide && m_parts.shownSide() == 2;
    QWidget *view = obverse ? m_parts.obverseView : m_parts.reverseView;
    QWidget *panel = obverse ? m_parts.obversePanel : m_parts.reversePanel;
    if (!panel)
        return;
    if (view)
        view->hide();
    // The one loupe serves both panels, so it is reparented only when the side differs from last
    // time.
    if (loupe->parentWidget() != panel)
        loupe->setParent(panel);
    // The loupe covers the whole panel, over the hidden small picture.
    loupe->setGeometry(panel->rect());
    loupe->show();
    loupe->setActive(true);
    loupe->raise();
}

void SeriesMagnifier::HandleMouseLeave()
{
    if (m_parts.loupe) {
        m_parts.loupe->setActive(false);
        m_parts.loupe->hide();
    }
    if (m_parts.obverseView)
        m_parts.obverseView->show();
    if (m_parts.reverseView)
        m_parts.reverseView->show();
    if (m_parts.obverseView)
        m_parts.obverseView->raise();
}
