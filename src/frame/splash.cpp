#include "frame/splash.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(460, 260);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    background.setColorAt(1, QColor(0x0e, 0x1c, 0x2e));
    p.fillRect(rect(), background);

    // A gold coin with a milled rim and a raised star.
    const QPointF centre(110, height() / 2.0);
    const qreal radius = 72;
    QRadialGradient gold(centre - QPointF(20, 25), radius * 1.4);
    gold.setColorAt(0, QColor(0xff, 0xe9, 0x9a));
    gold.setColorAt(0.6, QColor(0xd4, 0xa3, 0x2c));
    gold.setColorAt(1, QColor(0x8a, 0x62, 0x10));
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x08), 3));
    p.setBrush(gold);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(0x9c, 0x72, 0x18), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius - 9, radius - 9);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2) ? 16 : 38;
        const qreal a = (i * 36 - 90) * 3.14159265358979 / 180.0;
        const QPointF point = centre + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(0x8a, 0x62, 0x10), 1.5));
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    p.drawPath(star);

    p.setPen(QColor(0xf5, 0xf1, 0xe6));
    QFont title = font();
    title.setPointSize(30);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(205, 70, width() - 215, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orrindel"));
    QFont sub = font();
    sub.setPointSize(11);
    p.setFont(sub);
    p.setPen(QColor(0xc9, 0xd6, 0xe8));
    p.drawText(QRect(207, 130, width() - 215, 50), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Coins and bank notes: catalogue and inventory"));
}
