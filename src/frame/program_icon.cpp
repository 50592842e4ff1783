#include "frame/program_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Laid out on a 32 by 32 grid and scaled to the rectangle asked for.
constexpr qreal kGrid = 32;

const QColor kNoteGreen(0x4f, 0x93, 0x58);
const QColor kGold(0xe3, 0xb0, 0x2c);

QPen roundPen(const QColor &colour, qreal width)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void drawNote(QPainter &p)
{
    p.save();
    p.translate(13, 11.5);
    p.rotate(-14);
    const QRectF note(-11.5, -7, 23, 14);
    QLinearGradient paper(note.topLeft(), note.bottomRight());
    paper.setColorAt(0, kNoteGreen.lighter(135));
    paper.setColorAt(1, kNoteGreen.darker(115));
    p.setPen(roundPen(kNoteGreen.darker(220), 1.2));
    p.setBrush(paper);
    p.drawRoundedRect(note, 1.5, 1.5);
    // The printed frame and the oval of the portrait.
    p.setPen(roundPen(kNoteGreen.darker(160), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(note.adjusted(2, 2, -2, -2), 1, 1);
    p.setBrush(kNoteGreen.lighter(160));
    p.drawEllipse(QPointF(-4.5, 0), 2.6, 3.3);
    p.restore();
}

void drawCoin(QPainter &p, bool milled)
{
    const QPointF centre(20, 20);
    const qreal radius = 10.5;
    QRadialGradient face(centre - QPointF(radius / 2.5, radius / 2.5), radius * 1.5);
    face.setColorAt(0, kGold.lighter(160));
    face.setColorAt(0.55, kGold);
    face.setColorAt(1, kGold.darker(150));
    p.setPen(roundPen(kGold.darker(260), 1.3));
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);
    if (milled) {
        // The reeded edge, only where there are pixels enough to show it.
        p.setPen(roundPen(kGold.darker(170), 0.35));
        for (int i = 0; i < 48; ++i) {
            const qreal angle = i * 2 * M_PI / 48;
            const QPointF direction(std::cos(angle), std::sin(angle));
            p.drawLine(centre + direction * (radius - 1.3), centre + direction * (radius - 0.3));
        }
    }
    p.setPen(roundPen(kGold.darker(170), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.72, radius * 0.72);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal r = (i % 2 ? 0.24 : 0.56) * radius;
        const QPointF point = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
        i ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    p.setPen(roundPen(kGold.darker(190), 0.6));
    p.setBrush(kGold.darker(125));
    p.drawPath(star);
}

} // namespace

const QList<int> &programIconSizes()
{
    static const QList<int> sizes{16, 22, 24, 32, 48, 64, 128, 256};
    return sizes;
}

void paintProgramIcon(QPainter &painter, const QRectF &rect)
{
    const qreal side = std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side / kGrid, side / kGrid);
    drawNote(painter);
    drawCoin(painter, side >= 48);
    painter.restore();
}

QImage programIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintProgramIcon(painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : programIconSizes())
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}
