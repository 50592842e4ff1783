/*
 * Draws every icon and language flag as vector shapes instead of loading image files. draw and
 * drawFlag choose a picture by index and build it from small painting helpers laid out on a
 * 32-unit grid; onGrid centres and scales that grid, square, into any rectangle. DrawnIconEngine
 * wraps the two sets for QIcon so icons are painted at whatever size is asked and dimmed when
 * disabled. The helpers leave the pen and brush as they last set them, so each step sets its own
 * before drawing, and onGrid's save and restore keep all of it off the caller's painter.
 */
#include "frame/frame_pictures.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace {

// Every picture is laid out on a 32 by 32 grid and scaled to the rectangle asked for.
constexpr qreal kGrid = 32;

const QColor kOutline(0x3a, 0x3a, 0x40);

// Round joins and caps keep corners and line ends smooth once the grid is scaled up.
QPen outlinePen(const QColor &color = kOutline, qreal width = 1.5)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The gradient runs along y only, in grid units, so callers pass the shape's own top and bottom:
// the folder back spans 6 to 26 and gets verticalShade(6, 26, ...).
QLinearGradient verticalShade(qreal top, qreal bottom, const QColor &light, const QColor &dark)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, dark);
    return gradient;
}

// A struck coin: a shaded disc, its rim and a raised inner ring.
void coin(QPainter &p, QPointF centre, qreal radius, const QColor &metal, bool star = false)
{
    // The highlight centre sits up and left by a third of the radius; with 1.4 times the radius
    // the gradient reaches nearly the far rim (about 1.47 radii away), and the small rest at the
    // lower right takes the end colour through the default pad spread.
    QRadialGradient face(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    face.setColorAt(0, metal.lighter(150));
    face.setColorAt(0.6, metal);
    face.setColorAt(1, metal.darker(140));
    p.setPen(outlinePen(metal.darker(220), 1.4));
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);
    p.setPen(outlinePen(metal.darker(150), 1.0));
    p.setBrush(Qt::NoBrush);
    // The inner ring at 0.74 of the radius is stroked only, so the face shading shows through it.
    p.drawEllipse(centre, radius * 0.74, radius * 0.74);
    if (star) {
        QPainterPath path;
        // Ten points 36 degrees apart, starting straight up at -90 degrees, alternate between 0.5
        // and 0.22 of the radius to make a five-pointed star: i = 0 is the top tip, i = 1 at -54
        // degrees is the first inner corner.
        for (int i = 0; i < 10; ++i) {
            const qreal angle = -M_PI / 2 + i * M_PI / 5;
            const qreal r = (i % 2 ? 0.22 : 0.5) * radius;
            const QPointF point = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
            // The first point starts the path; each later one extends it.
            i ? path.lineTo(point) : path.moveTo(point);
        }
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(metal.darker(160));
        p.drawPath(path);
    }
}

const QColor kGold(0xe0, 0xb0, 0x30);
const QColor kSilver(0xb8, 0xbc, 0xc4);
const QColor kCopper(0xc8, 0x78, 0x40);

void folder(QPainter &p, const QColor &colour, bool open)
{
    // back with its tab
    QPainterPath back;
    // The back outline climbs to the tab between x 4.5 and 12.5 at the upper left, while the rest
    // of its top edge lies lower at y 10.
    back.moveTo(3, 8);
    back.lineTo(3, 26);
    back.lineTo(29, 26);
    back.lineTo(29, 10);
    back.lineTo(15, 10);
    back.lineTo(12.5, 6.5);
    back.lineTo(4.5, 6.5);
    back.closeSubpath();
    p.setPen(outlinePen(colour.darker(200)));
    p.setBrush(verticalShade(6, 26, colour.darker(110), colour.darker(135)));
    p.drawPath(back);
    // Sheet and flap are painted after the back so they cover it; the flap is slanted, its top
    // edge running from 7.5 to 31 and so past the back's right side at 29.
    if (open) {
        // a sheet inside and the front flap swung down
        p.setBrush(Qt::white);
        p.setPen(outlinePen(QColor(0x90, 0x90, 0x98), 1.0));
        p.drawRect(QRectF(7, 9, 18, 10));
        QPainterPath front;
        front.moveTo(3, 26);
        front.lineTo(7.5, 14);
        front.lineTo(31, 14);
        front.lineTo(27, 26);
        front.closeSubpath();
        p.setPen(outlinePen(colour.darker(200)));
        p.setBrush(verticalShade(14, 26, colour.lighter(125), colour));
        p.drawPath(front);
    } else {
        // The closed front covers the back from y 12 down, leaving the tab and a strip from 10 to
        // 12 showing above it.
        p.setPen(outlinePen(colour.darker(200)));
        p.setBrush(verticalShade(12, 26, colour.lighter(125), colour));
        p.drawRoundedRect(QRectF(3, 12, 26, 14), 1.2, 1.2);
    }
}

const QColor kManila(0xf0, 0xc8, 0x58);
const QColor kUserFolder(0x78, 0xb8, 0x68);
const QColor kAlbum(0x50, 0x78, 0xc8);

// An album binder for the alternate set: closed shows the spine, open shows two pages.
void album(QPainter &p, bool open)
{
    // Open: two pages, at x 4 to 15.5 and 16.5 to 28, each holding two coins at its middle, 4 +
    // 11.5 / 2 = 9.75 and 16.5 + 11.5 / 2 = 22.25.
    if (open) {
        p.setPen(outlinePen(kAlbum.darker(180)));
        p.setBrush(kAlbum);
        p.drawRoundedRect(QRectF(2, 7, 28, 19), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.setPen(outlinePen(QColor(0x88, 0x88, 0x90), 1.0));
        p.drawRect(QRectF(4, 9, 11.5, 15));
        p.drawRect(QRectF(16.5, 9, 11.5, 15));
        coin(p, {9.75, 13.5}, 3, kGold);
        coin(p, {22.25, 13.5}, 3, kSilver);
        coin(p, {9.75, 20}, 2.4, kCopper);
        coin(p, {22.25, 20}, 2.4, kGold);
    } else {
        p.setPen(outlinePen(kAlbum.darker(180)));
        p.setBrush(verticalShade(4, 28, kAlbum.lighter(130), kAlbum.darker(115)));
        p.drawRoundedRect(QRectF(6, 4, 21, 24), 1.5, 1.5);
        p.setBrush(kAlbum.darker(150));
        // The spine strip keeps the outline pen set above, so it is framed like the cover; the pen
        // is dropped only for the gold title bars.
        p.drawRect(QRectF(6, 4, 4, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawRect(QRectF(14, 10, 9, 2));
        p.drawRect(QRectF(14, 14, 9, 2));
    }
}

// A coin cabinet: the whole collection.
void cabinet(QPainter &p, const QColor &wood)
{
    p.setPen(outlinePen(wood.darker(220)));
    p.setBrush(verticalShade(3, 29, wood.lighter(120), wood.darker(120)));
    p.drawRoundedRect(QRectF(4, 3, 24, 26), 1.5, 1.5);
    // Three drawers 7.3 apart, their tops at 6, 13.3 and 20.6; the last ends at 26.2, inside the
    // cabinet's bottom at 29, and each knob sits at half the 5.6 drawer height.
    for (int row = 0; row < 3; ++row) {
        const qreal top = 6 + row * 7.3;
        p.setPen(outlinePen(wood.darker(200), 1.0));
        p.setBrush(wood.lighter(110));
        p.drawRect(QRectF(7, top, 18, 5.6));
        p.setPen(Qt::NoPen);
        p.setBrush(kGold.darker(110));
        p.drawEllipse(QPointF(16, top + 2.8), 1.4, 1.4);
    }
}

void treasureChest(QPainter &p)
{
    const QColor wood(0xa0, 0x60, 0x30);
    p.setPen(outlinePen(wood.darker(220)));
    p.setBrush(verticalShade(14, 29, wood.lighter(115), wood.darker(120)));
    p.drawRect(QRectF(3, 15, 26, 13));
    // The coins are painted over the chest body and then the lid band at y 15 to 19 is painted
    // over their lower edges, so they seem to sit in the chest.
    coin(p, {10, 13}, 4, kGold);
    coin(p, {17, 11.5}, 4, kSilver);
    coin(p, {23, 13.5}, 3.6, kGold);
    p.setPen(outlinePen(wood.darker(220)));
    p.setBrush(wood);
    p.drawRect(QRectF(3, 15, 26, 4));
    // The lock straddles the lower edge of the band, from y 17 to 22.
    p.setBrush(kGold);
    p.drawRect(QRectF(14, 17, 4, 5));
}

void banknote(QPainter &p)
{
    const QColor green(0x5a, 0xa0, 0x5a);
    p.setPen(outlinePen(green.darker(200)));
    p.setBrush(verticalShade(8, 24, green.lighter(150), green));
    p.drawRect(QRectF(2, 8, 28, 16));
    p.setPen(outlinePen(green.darker(170), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 10.5, 23, 11));
    p.setBrush(green.lighter(170));
    p.drawEllipse(QPointF(16, 16), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(green.darker(150));
    p.drawEllipse(QPointF(7.5, 13.5), 1.3, 1.3);
    p.drawEllipse(QPointF(24.5, 18.5), 1.3, 1.3);
}

void page(QPainter &p, QRectF r = QRectF(6, 3, 20, 26))
{
    // The dog-ear is 30 percent of the sheet's width: 6 units for the default 20-wide page.
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    p.setPen(outlinePen(QColor(0x70, 0x70, 0x78)));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // The corner path is left open: the fill closes it implicitly, while the stroke draws only its
    // two inner edges.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xdd, 0xdd, 0xe2));
    p.drawPath(corner);
}

void textLines(QPainter &p, qreal left, qreal right, qreal top, int count, qreal step = 4)
{
    p.setPen(outlinePen(QColor(0x88, 0x90, 0xa0), 1.2));
    // Every second line ends 3 units short, which gives the text a ragged right edge.
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(right - (i % 2) * 3, top + i * step));
}

void disk(QPainter &p, const QColor &body, QRectF r = QRectF(4, 4, 24, 24))
{
    // The disk was designed 24 units wide; s scales every inner measure to the rectangle given, so
    // SaveAll's 19-wide disks get s of about 0.79.
    const qreal s = r.width() / 24;
    p.setPen(outlinePen(body.darker(200)));
    p.setBrush(verticalShade(r.top(), r.bottom(), body.lighter(125), body.darker(110)));
    QPainterPath shell;
    shell.moveTo(r.left(), r.top());
    // The corner cut at the upper right is 3 units of the design, scaled like the rest.
    shell.lineTo(r.right() - 3 * s, r.top());
    shell.lineTo(r.right(), r.top() + 3 * s);
    shell.lineTo(r.right(), r.bottom());
    shell.lineTo(r.left(), r.bottom());
    shell.closeSubpath();
    p.drawPath(shell);
    // shutter and label
    p.setBrush(QColor(0xd8, 0xdc, 0xe4));
    // The shutter still carries the outline pen; only the slot in it is drawn without a pen.
    p.drawRect(QRectF(r.left() + 5 * s, r.top(), 12 * s, 8 * s));
    p.setBrush(body.darker(160));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left() + 12 * s, r.top() + 1.5 * s, 3 * s, 5 * s));
    p.setPen(outlinePen(body.darker(200), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + 3.5 * s, r.top() + 12 * s, 17 * s, 10 * s));
}

const QColor kDiskBlue(0x48, 0x70, 0xb8);

void badge(QPainter &p, QPointF centre, qreal radius, const QColor &colour)
{
    p.setPen(outlinePen(colour.darker(180), 1.2));
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

// One stroked polyline a to b to c, unfilled, whose round joins soften the tick's bend.
void checkStroke(QPainter &p, QPointF a, QPointF b, QPointF c, const QColor &colour, qreal width)
{
    p.setPen(outlinePen(colour, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    p.drawPath(path);
}

void checkBox(QPainter &p, bool on)
{
    p.setPen(outlinePen(QColor(0x60, 0x68, 0x78), 1.6));
    p.setBrush(verticalShade(6, 26, Qt::white, QColor(0xe6, 0xe8, 0xee)));
    p.drawRoundedRect(QRectF(6, 6, 20, 20), 2.5, 2.5);
    // The tick is drawn only when on; off leaves the empty box.
    if (on)
        checkStroke(p, {10, 16.5}, {14.5, 21}, {23, 10.5}, QColor(0x20, 0x90, 0x30), 3.2);
}

void treeButton(QPainter &p, bool expanded)
{
    p.setPen(outlinePen(QColor(0x70, 0x78, 0x88), 1.6));
    p.setBrush(verticalShade(7, 25, Qt::white, QColor(0xdc, 0xe0, 0xe8)));
    p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
    p.setPen(outlinePen(QColor(0x20, 0x30, 0x50), 2.4));
    p.drawLine(QPointF(11, 16), QPointF(21, 16));
    // The horizontal bar is always drawn and the vertical one only when collapsed, giving a plus
    // for collapsed and a minus for expanded.
    if (!expanded)
        p.drawLine(QPointF(16, 11), QPointF(16, 21));
}

void magnifier(QPainter &p, QPointF centre = {13, 13}, qreal radius = 8)
{
    p.setPen(outlinePen(QColor(0x50, 0x40, 0x30), 4));
    // The handle starts 0.72 of the radius along the diagonal, just outside the rim (1/sqrt(2) is
    // about 0.707), and runs 8 units on; the glass is painted after it and covers its inner end.
    const QPointF handle = centre + QPointF(radius * 0.72, radius * 0.72);
    p.drawLine(handle, handle + QPointF(8, 8));
    p.setPen(outlinePen(QColor(0x40, 0x48, 0x58), 2.2));
    // The glass highlight sits 2 units up and left of the lens centre.
    QRadialGradient glass(centre - QPointF(2, 2), radius);
    glass.setColorAt(0, QColor(0xf4, 0xfa, 0xff));
    glass.setColorAt(1, QColor(0xa8, 0xcc, 0xf0));
    p.setBrush(glass);
    p.drawEllipse(centre, radius, radius);
}

void book(QPainter &p, const QColor &cover)
{
    p.setPen(outlinePen(cover.darker(200)));
    p.setBrush(Qt::white);
    // The page block is shifted 3 right and 2 down behind the cover, so it peeks out along the
    // right and bottom.
    p.drawRect(QRectF(8, 5, 19, 23));
    p.setBrush(verticalShade(3, 26, cover.lighter(130), cover));
    p.drawRoundedRect(QRectF(5, 3, 19, 23), 1.2, 1.2);
    p.setBrush(cover.darker(140));
    p.drawRect(QRectF(5, 3, 3.5, 23));
    p.setPen(outlinePen(Qt::white, 1.2));
    p.drawLine(QPointF(12, 9), QPointF(20, 9));
    p.drawLine(QPointF(12, 12.5), QPointF(18, 12.5));
}

void tray(QPainter &p, bool full)
{
    const QColor body(0x88, 0x90, 0xa0);
    // Coins for a full tray are painted first so the tray's front covers their lower parts.
    if (full) {
        coin(p, {11, 14}, 5, kGold);
        coin(p, {20, 12}, 5, kSilver);
        coin(p, {16, 17}, 4.5, kCopper);
    }
    QPainterPath box;
    box.moveTo(3, 16);
    box.lineTo(6, 28);
    box.lineTo(26, 28);
    box.lineTo(29, 16);
    box.closeSubpath();
    p.setPen(outlinePen(body.darker(200)));
    p.setBrush(verticalShade(16, 28, body.lighter(140), body));
    p.drawPath(box);
    p.setPen(outlinePen(body.darker(160), 1.0));
    p.drawLine(QPointF(9, 21), QPointF(23, 21));
}

void globe(QPainter &p)
{
    // The sea's highlight sits up and left of the globe's centre at (16, 16), with a radius of 16
    // that covers the whole 12-radius disc.
    QRadialGradient sea(QPointF(12, 11), 16);
    sea.setColorAt(0, QColor(0x90, 0xc8, 0xf8));
    sea.setColorAt(1, QColor(0x28, 0x68, 0xb8));
    p.setPen(outlinePen(QColor(0x18, 0x40, 0x80)));
    p.setBrush(sea);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x58, 0xa8, 0x50));
    QPainterPath land;
    land.moveTo(9, 9);
    land.cubicTo(13, 6, 17, 9, 15, 13);
    land.cubicTo(13, 17, 16, 20, 13, 24);
    land.cubicTo(9, 21, 8, 15, 9, 9);
    p.drawPath(land);
    p.drawEllipse(QPointF(21.5, 13), 3.5, 2.5);
    p.setPen(outlinePen(QColor(0x18, 0x40, 0x80), 0.8));
    p.setBrush(Qt::NoBrush);
    // A narrow ellipse, 5.5 wide and 12 tall, serves as the meridian, and the line across as the
    // equator.
    p.drawEllipse(QPointF(16, 16), 5.5, 12);
    p.drawLine(QPointF(4, 16), QPointF(28, 16));
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour, qreal width = 2.6)
{
    p.setPen(outlinePen(colour, width));
    p.drawLine(from, to);
    // u is the unit vector along the shaft and n its normal; the head's tip lies 2 beyond the end,
    // its base 4 back and 4 to each side. From (22, 12) to (22, 2): u = (0, -1), n = (1, 0), head
    // (22, 0), (26, 6), (18, 6).
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    // A zero-length arrow draws only the round-capped dot of its shaft and no head, which keeps
    // the division below from running on zero.
    if (length <= 0)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPolygonF head{to + u * 2, to - u * 4 + n * 4, to - u * 4 - n * 4};
    p.setPen(outlinePen(colour, 1));
    p.setBrush(colour);
    p.drawPolygon(head);
}

void gear(QPainter &p)
{
    QPainterPath teeth;
    const QPointF c(16, 16);
    // Sixteen steps of 22.5 degrees alternate between radius 12.5 and 9.5; each step adds two
    // points 0.2 radians either side of its angle, giving eight flat-topped teeth with eight flat
    // gaps between them.
    for (int i = 0; i < 16; ++i) {
        const qreal a0 = i * M_PI / 8;
        const qreal r = (i % 2) ? 9.5 : 12.5;
        const QPointF p0 = c + QPointF(std::cos(a0 - 0.2) * r, std::sin(a0 - 0.2) * r);
        const QPointF p1 = c + QPointF(std::cos(a0 + 0.2) * r, std::sin(a0 + 0.2) * r);
        i ? teeth.lineTo(p0) : teeth.moveTo(p0);
        teeth.lineTo(p1);
    }
    teeth.closeSubpath();
    teeth.addEllipse(c, 4, 4);
    // With the odd-even fill rule the circle added inside the outline becomes a hole.
    teeth.setFillRule(Qt::OddEvenFill);
    p.setPen(outlinePen(QColor(0x40, 0x48, 0x58)));
    p.setBrush(verticalShade(4, 28, QColor(0xc8, 0xcc, 0xd4), QColor(0x80, 0x88, 0x98)));
    p.drawPath(teeth);
}

void envelope(QPainter &p)
{
    p.setPen(outlinePen(QColor(0x60, 0x68, 0x78)));
    p.setBrush(verticalShade(8, 26, Qt::white, QColor(0xe0, 0xe4, 0xec)));
    p.drawRect(QRectF(3, 8, 26, 18));
    QPainterPath flap;
    flap.moveTo(3, 8);
    flap.lineTo(16, 18);
    flap.lineTo(29, 8);
    // The flap is an open V stroked over the body, never filled.
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

void target(QPainter &p, bool crossedOut)
{
    const QColor red(0xd0, 0x30, 0x30);
    // Rings of radius 12, 8 and 4 are painted largest first, alternating red, white, red.
    for (int i = 0; i < 3; ++i) {
        p.setPen(outlinePen(red.darker(150), 1.0));
        // QColor(Qt::white) gives both branches of the conditional the same type, QColor.
        p.setBrush(i % 2 ? QColor(Qt::white) : red);
        const qreal r = 12 - i * 4;
        p.drawEllipse(QPointF(16, 16), r, r);
    }
    if (crossedOut) {
        p.setPen(outlinePen(QColor(0x30, 0x30, 0x30), 3));
        p.drawLine(QPointF(6, 26), QPointF(26, 6));
    }
}

void calendar(QPainter &p)
{
    p.setPen(outlinePen(QColor(0x60, 0x68, 0x78)));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 6, 24, 22), 2, 2);
    p.setBrush(QColor(0xc8, 0x40, 0x40));
    p.drawRect(QRectF(4, 6, 24, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x70, 0x78, 0x88));
    // A 3 by 4 grid of day cells, 5.2 apart across and 4.3 apart down, under the coloured header
    // strip.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(7 + col * 5.2, 14.5 + row * 4.3, 3, 2.6));
    }
}

void bank(QPainter &p)
{
    const QColor stone(0xc8, 0xc0, 0xa8);
    p.setPen(outlinePen(stone.darker(220)));
    p.setBrush(stone.lighter(110));
    QPolygonF roof{{3, 11}, {16, 3}, {29, 11}};
    p.drawPolygon(roof);
    p.drawRect(QRectF(4, 25, 24, 3));
    p.setBrush(stone);
    // Four columns 6 apart, at x 6, 12, 18 and 24, stand between the roof, which ends at y 11, and
    // the base at 25.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(6 + i * 6, 12.5, 3, 12));
}

void draw(QPainter &p, int index)
{
    // The index chooses a picture by its Picture value; any value without a case falls to the
    // default and draws nothing.
    switch (index) {
    case Picture::SeriesLeaf: coin(p, {16, 16}, 12, kGold); break;
    case Picture::SeriesOpen: folder(p, kManila, true); break;
    case Picture::SeriesRoot: cabinet(p, QColor(0xb0, 0x78, 0x40)); break;
    case Picture::OpenFile:
        folder(p, kManila, true);
        // OpenFile adds an arrow pointing up, out of the open folder.
        arrow(p, {22, 12}, {22, 2}, QColor(0x28, 0x80, 0x30));
        break;
    case Picture::NewFile:
        page(p);
        badge(p, {24, 24}, 6, QColor(0xf0, 0xd0, 0x40));
        p.setPen(outlinePen(QColor(0x70, 0x50, 0x10), 1.8));
        // Two short strokes make a plus sign inside the yellow badge.
        p.drawLine(QPointF(24, 20.5), QPointF(24, 27.5));
        p.drawLine(QPointF(20.5, 24), QPointF(27.5, 24));
        break;
    case Picture::Exit:
        p.setPen(outlinePen(QColor(0x60, 0x40, 0x20)));
        p.setBrush(verticalShade(3, 29, QColor(0xc8, 0x90, 0x58), QColor(0x98, 0x60, 0x30)));
        p.drawRect(QRectF(5, 3, 14, 26));
        arrow(p, {13, 16}, {28, 16}, QColor(0xc0, 0x30, 0x30));
        break;
    case Picture::Find: magnifier(p); break;
    case Picture::Tips: {
        QRadialGradient bulb(QPointF(14, 10), 12);
        bulb.setColorAt(0, QColor(0xff, 0xff, 0xd0));
        bulb.setColorAt(1, QColor(0xf0, 0xc8, 0x30));
        p.setPen(outlinePen(QColor(0x90, 0x70, 0x10)));
        p.setBrush(bulb);
        p.drawEllipse(QPointF(16, 12), 9, 9);
        p.setBrush(QColor(0x90, 0x98, 0xa8));
        p.drawRoundedRect(QRectF(12, 20, 8, 8), 1.5, 1.5);
        break;
    }
    case Picture::About:
        badge(p, {16, 16}, 12, QColor(0x30, 0x70, 0xc8));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
        p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
        break;
    case Picture::WebPage: globe(p); break;
    case Picture::SeriesClosed: folder(p, kManila, false); break;
    case Picture::Bullion:
        // Three bars, two below at x 3 and 16 and one above at 9.5; each is a trapezoid 13 wide at
        // the bottom and 9 on top, 8 tall, shaded over its own y range.
        for (const QPointF &at : {QPointF(3, 18), QPointF(16, 18), QPointF(9.5, 9)}) {
            QPolygonF bar{at + QPointF(2, 0), at + QPointF(11, 0), at + QPointF(13, 8), at + QPointF(0, 8)};
            p.setPen(outlinePen(kGold.darker(220)));
            p.setBrush(verticalShade(at.y(), at.y() + 8, kGold.lighter(140), kGold.darker(110)));
            p.drawPolygon(bar);
        }
        break;
    case Picture::Saved: disk(p, kDiskBlue); break;
    case Picture::ExpandAll:
    case Picture::CollapseAll: {
        p.setPen(outlinePen(QColor(0x80, 0x88, 0x98), 1.2));
        p.drawLine(QPointF(8, 10), QPointF(8, 26));
        p.drawLine(QPointF(8, 18), QPointF(14, 18));
        p.drawLine(QPointF(8, 26), QPointF(14, 26));
        p.setPen(outlinePen(kManila.darker(200), 1.0));
        p.setBrush(kManila);
        p.drawRect(QRectF(3, 3, 10, 7));
        p.drawRect(QRectF(14, 15, 10, 6));
        p.drawRect(QRectF(14, 23, 10, 6));
        // Both share the tree drawing; only the arrow differs, pointing down (4 to 12) to expand
        // and up (13 to 4) to collapse.
        const bool expand = index == Picture::ExpandAll;
        arrow(p, {25, expand ? 4.0 : 13.0}, {25, expand ? 12.0 : 4.0}, QColor(0x28, 0x60, 0xb0), 2.2);
        break;
    }
    case Picture::UserLeaf: coin(p, {16, 16}, 12, kSilver); break;
    case Picture::UserOpen: folder(p, kUserFolder, true); break;
    case Picture::UserClosed: folder(p, kUserFolder, false); break;
    case Picture::BinFull: tray(p, true); break;
    case Picture::BinEmpty: tray(p, false); break;
    case Picture::Mail: envelope(p); break;
    case Picture::Track: target(p, false); break;
    case Picture::Unsaved:
        disk(p, kDiskBlue);
        badge(p, {24.5, 24.5}, 6, QColor(0xe0, 0x38, 0x30));
        // A white stroke and a point below it make an exclamation mark on the red badge.
        p.setPen(outlinePen(Qt::white, 2));
        p.drawLine(QPointF(24.5, 20.8), QPointF(24.5, 25.2));
        p.drawPoint(QPointF(24.5, 28));
        break;
    case Picture::Sort:
        textLines(p, 4, 18, 8, 5, 4);
        arrow(p, {25, 5}, {25, 25}, QColor(0x28, 0x60, 0xb0));
        break;
    case Picture::UserFields:
        page(p, QRectF(5, 3, 22, 26));
        for (int i = 0; i < 3; ++i) {
            p.setPen(outlinePen(QColor(0x70, 0x78, 0x88), 1.0));
            p.setBrush(QColor(0xe8, 0xf0, 0xff));
            p.drawRect(QRectF(13, 10 + i * 6, 10, 3.6));
            p.setPen(outlinePen(QColor(0x88, 0x90, 0xa0), 1.2));
            p.drawLine(QPointF(8, 11.8 + i * 6), QPointF(11, 11.8 + i * 6));
        }
        break;
    case Picture::Countries:
        p.setPen(outlinePen(QColor(0x50, 0x50, 0x50), 2));
        p.drawLine(QPointF(7, 4), QPointF(7, 29));
        p.setPen(outlinePen(QColor(0x90, 0x20, 0x20), 1.0));
        p.setBrush(QColor(0xd8, 0x40, 0x40));
        p.drawRect(QRectF(8, 5, 18, 12));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(8, 9, 18, 4));
        break;
    case Picture::ButtonCollapsed: treeButton(p, false); break;
    case Picture::ButtonExpanded: treeButton(p, true); break;
    case Picture::AltRoot: treasureChest(p); break;
    case Picture::AltOpen: album(p, true); break;
    case Picture::AltClosed: album(p, false); break;
    case Picture::AltLeaf: coin(p, {16, 16}, 12, kGold, true); break;
    case Picture::AltUserLeaf: coin(p, {16, 16}, 12, kSilver, true); break;
    case Picture::Options: gear(p); break;
    case Picture::Contents:
        book(p, QColor(0x30, 0x70, 0xc8));
        badge(p, {24, 24}, 6, QColor(0xf0, 0xd0, 0x40));
        p.setPen(outlinePen(QColor(0x70, 0x50, 0x10), 1.6));
        // Qt arc angles are in sixteenths of a degree: start at 150 degrees and sweep 240 degrees
        // clockwise for the hook of a question mark.
        p.drawArc(QRectF(21.8, 19.5, 4.4, 4.4), 150 * 16, -240 * 16);
        p.drawLine(QPointF(24, 24), QPointF(24, 25.5));
        p.drawPoint(QPointF(24, 27.6));
        break;
    case Picture::Language: {
        p.setPen(outlinePen(QColor(0x28, 0x60, 0xb0)));
        p.setBrush(QColor(0xe0, 0xec, 0xff));
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 22, 16), 4, 4);
        bubble.moveTo(8, 20);
        bubble.lineTo(7, 26);
        bubble.lineTo(13, 20);
        // simplified merges the tail with the rounded rectangle into one outline, so no seam is
        // stroked between them.
        p.drawPath(bubble.simplified());
        p.setBrush(QColor(0xff, 0xf0, 0xd0));
        p.setPen(outlinePen(QColor(0xb0, 0x70, 0x10)));
        p.drawRoundedRect(QRectF(14, 14, 15, 12), 3, 3);
        textLines(p, 7, 21, 9, 2, 5);
        break;
    }
    case Picture::GradeScales:
        for (int i = 0; i < 4; ++i) {
            p.setPen(outlinePen(QColor(0x28, 0x60, 0xb0).darker(150), 1.0));
            // Four bars grow by 6 units, heights 6, 12, 18 and 24, all standing on y 28, each a
            // little lighter than the one before.
            p.setBrush(QColor(0x28 + i * 40, 0x60 + i * 30, 0xb0));
            const qreal h = 6 + i * 6;
            p.drawRect(QRectF(4 + i * 6.5, 28 - h, 5, h));
        }
        break;
    case Picture::Shortcuts:
        p.setPen(outlinePen(QColor(0x60, 0x68, 0x78)));
        p.setBrush(verticalShade(8, 26, Qt::white, QColor(0xc8, 0xcc, 0xd8)));
        p.drawRoundedRect(QRectF(2, 9, 28, 16), 2.5, 2.5);
        p.setBrush(Qt::white);
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(5 + i * 6, 12, 4.5, 4), 1, 1);
        p.drawRoundedRect(QRectF(9, 19, 14, 3.5), 1, 1);
        break;
    case Picture::QuarterImage: coin(p, {16, 16}, 12, kSilver, true); break;
    // The dollar coin is drawn a unit larger than the other full-size coins and in a darker gold.
    case Picture::DollarImage: coin(p, {16, 16}, 13, kGold.darker(110), true); break;
    case Picture::RepeatSearch:
        magnifier(p, {12, 12}, 7.5);
        arrow(p, {29, 18}, {21, 29}, QColor(0x28, 0x80, 0x30), 2.2);
        break;
    case Picture::FindCoin:
        coin(p, {20, 20}, 9, kGold);
        magnifier(p, {11, 11}, 7);
        break;
    case Picture::Clipboard:
        p.setPen(outlinePen(QColor(0x70, 0x50, 0x30)));
        p.setBrush(QColor(0xc8, 0x98, 0x60));
        p.drawRoundedRect(QRectF(5, 4, 22, 25), 2, 2);
        page(p, QRectF(8, 8, 16, 19));
        p.setPen(outlinePen(QColor(0x50, 0x58, 0x68)));
        p.setBrush(QColor(0xb0, 0xb8, 0xc8));
        p.drawRoundedRect(QRectF(11, 2, 10, 5), 1.5, 1.5);
        break;
    case Picture::TrackToBin:
        tray(p, false);
        arrow(p, {16, 2}, {16, 17}, QColor(0xd0, 0x30, 0x30));
        break;
    case Picture::NationalBank: bank(p); break;
    case Picture::RomanNumerals:
        p.setPen(outlinePen(QColor(0x40, 0x30, 0x20), 3));
        p.drawLine(QPointF(7, 7), QPointF(7, 25));
        p.drawLine(QPointF(13, 7), QPointF(19, 25));
        p.drawLine(QPointF(19, 25), QPointF(25, 7));
        p.setPen(outlinePen(QColor(0x40, 0x30, 0x20), 1.6));
        p.drawLine(QPointF(4, 5), QPointF(28, 5));
        p.drawLine(QPointF(4, 27), QPointF(28, 27));
        break;
    case Picture::DateConverter: calendar(p); break;
    case Picture::Filter: {
        QPolygonF funnel{{3, 5}, {29, 5}, {19, 16}, {19, 27}, {13, 24}, {13, 16}};
        p.setPen(outlinePen(QColor(0x28, 0x60, 0xb0).darker(150)));
        p.setBrush(verticalShade(5, 27, QColor(0x90, 0xc0, 0xf0), QColor(0x28, 0x60, 0xb0)));
        // The funnel is one closed polygon: a wide top narrowing to a spout from y 16 down.
        p.drawPolygon(funnel);
        break;
    }
    case Picture::Untrack: target(p, true); break;
    case Picture::CheckOn: checkBox(p, true); break;
    case Picture::EbookNotIndexed: book(p, QColor(0x90, 0x94, 0x9c)); break;
    case Picture::EbookIndexed:
        book(p, QColor(0xb0, 0x48, 0x30));
        badge(p, {24, 24}, 6.5, QColor(0x30, 0xa0, 0x40));
        checkStroke(p, {21, 24}, {23.5, 26.5}, {27.5, 21.5}, Qt::white, 2);
        break;
    case Picture::SaveAll:
        // SaveAll's second disk is painted after the first and overlaps its lower right.
        disk(p, kDiskBlue.lighter(120), QRectF(2, 2, 19, 19));
        disk(p, kDiskBlue, QRectF(11, 11, 19, 19));
        break;
    case Picture::CheckOff: checkBox(p, false); break;
    case Picture::SaveEbooks:
        book(p, QColor(0xb0, 0x48, 0x30));
        disk(p, kDiskBlue, QRectF(16, 16, 14, 14));
        break;
    case Picture::BankNote: banknote(p); break;
    // Unknown indexes leave the icon blank.
    default: break;
    }
}

// Stripes across (horizontal) or down (vertical), sharing the rectangle by weight.
void stripes(QPainter &p, const QRectF &r, Qt::Orientation orientation,
             std::initializer_list<std::pair<QColor, qreal>> parts)
{
    // Each stripe gets weight / total of the rectangle. {red 1, yellow 2, red 1} over the flag's
    // height of 18: total 4, bands of 4.5, 9 and 4.5.
    qreal total = 0;
    for (const auto &part : parts)
        total += part.second;
    qreal at = 0;
    p.setPen(Qt::NoPen);
    for (const auto &[colour, weight] : parts) {
        p.setBrush(colour);
        if (orientation == Qt::Horizontal)
            p.drawRect(QRectF(r.left(), r.top() + r.height() * at / total, r.width(), r.height() * weight / total));
        else
            p.drawRect(QRectF(r.left() + r.width() * at / total, r.top(), r.width() * weight / total, r.height()));
        // at adds up the weights drawn so far, so each stripe starts where the one before ended.
        at += weight;
    }
}

void nordicCross(QPainter &p, const QRectF &r, const QColor &field, const QColor &border, const QColor &cross)
{
    p.setPen(Qt::NoPen);
    p.setBrush(field);
    p.drawRect(r);
    // The cross is laid out in units of a sixteenth of the height and a design 22 units wide; for
    // the 28 by 18 flag a unit is 1.125, the design width 24.75, so the upright bar starts at 2 +
    // 6 * 1.125 * 28 / 24.75, about 9.64.
    const qreal unit = r.height() / 16;
    const qreal x = r.left() + 6 * unit * r.width() / (r.height() * 22 / 16);
    p.setBrush(border);
    // The border band is 4 units thick and the cross inside it 2 units, set one unit in, so the
    // border shows equally on both sides.
    p.drawRect(QRectF(r.left(), r.top() + 6 * unit, r.width(), 4 * unit));
    p.drawRect(QRectF(x, r.top(), 4 * unit, r.height()));
    p.setBrush(cross);
    p.drawRect(QRectF(r.left(), r.top() + 7 * unit, r.width(), 2 * unit));
    p.drawRect(QRectF(x + unit, r.top(), 2 * unit, r.height()));
}

void drawFlag(QPainter &p, int index)
{
    // Every flag fills a 28 by 18 rectangle centred on the grid, from y 7 to 25.
    const QRectF r(2, 7, 28, 18);
    const QColor red(0xd0, 0x20, 0x30), white(Qt::white), blue(0x10, 0x30, 0x90), yellow(0xf8, 0xc8, 0x00);
    p.save();
    // The clip keeps the wide diagonal strokes of case 0 inside the flag; save and restore lift it
    // again before the frame is drawn.
    p.setClipRect(r);
    switch (index) {
    case 0: { // English: a blue field crossed white and red
        p.fillRect(r, blue);
        // Wide white diagonals go first and thin red ones over them, then the upright cross is
        // drawn on top.
        p.setPen(outlinePen(white, 4.5));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        p.setPen(outlinePen(red, 1.6));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // A white cross 7 units wide, then a red one 4 wide, both centred on (16, 16).
        p.drawRect(QRectF(r.left(), r.center().y() - 3.5, r.width(), 7));
        p.drawRect(QRectF(r.center().x() - 3.5, r.top(), 7, r.height()));
        p.setBrush(red);
        p.drawRect(QRectF(r.left(), r.center().y() - 2, r.width(), 4));
        p.drawRect(QRectF(r.center().x() - 2, r.top(), 4, r.height()));
        break;
    }
    case 1: stripes(p, r, Qt::Horizontal, {{red, 1}, {yellow, 2}, {red, 1}}); break;
    case 2: stripes(p, r, Qt::Vertical, {{blue, 1}, {white, 1}, {red, 1}}); break;
    case 3: stripes(p, r, Qt::Horizontal, {{Qt::black, 1}, {red, 1}, {QColor(0xff, 0xcc, 0x00), 1}}); break;
    case 4: stripes(p, r, Qt::Vertical, {{QColor(0x00, 0x90, 0x40), 1}, {white, 1}, {red, 1}}); break;
    case 5:
        stripes(p, r, Qt::Vertical, {{QColor(0x00, 0x66, 0x00), 2}, {red, 3}});
        p.setPen(outlinePen(yellow, 1.4));
        p.setBrush(Qt::NoBrush);
        // The ring's centre at 0.4 of the width, x 13.2, lies exactly on the boundary of the 2 : 3
        // stripes (2 + 28 * 2 / 5).
        p.drawEllipse(QPointF(r.left() + r.width() * 0.4, r.center().y()), 4, 4);
        break;
    case 6: nordicCross(p, r, QColor(0xba, 0x0c, 0x2f), white, QColor(0x00, 0x20, 0x68)); break;
    case 7: stripes(p, r, Qt::Horizontal, {{QColor(0xae, 0x1c, 0x28), 1}, {white, 1}, {QColor(0x21, 0x46, 0x8b), 1}}); break;
    // An index with no case leaves only the frame drawn below.
    default: break;
    }
    p.restore();
    // The frame is stroked after the restore so half of its line, outside r, is not clipped away.
    p.setPen(outlinePen(QColor(0x40, 0x40, 0x48), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void onGrid(QPainter &painter, const QRectF &rect, const std::function<void(QPainter &)> &paint)
{
    painter.save();
    // Antialiasing is set after the save, so the caller's render hints come back afterwards.
    painter.setRenderHint(QPainter::Antialiasing);
    // keep the pictures square inside whatever rectangle they get
    const qreal side = std::min(rect.width(), rect.height());
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side / kGrid, side / kGrid);
    paint(painter);
    painter.restore();
}

// Main selects draw and Languages selects drawFlag.
enum class PictureSet { Main, Languages };

// A QIcon engine that paints one picture of a set at any size on request, instead of holding
// stored pixmaps.
class DrawnIconEngine : public QIconEngine
{
public:
    DrawnIconEngine(PictureSet set, int index) : m_set(set), m_index(index) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Saving first keeps the opacity change off the caller's painter.
        painter->save();
        // Only Disabled changes the look, painting at 35 percent opacity; every other mode and
        // both states draw the same picture.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        if (m_set == PictureSet::Main)
            paintMainPicture(*painter, rect, m_index);
        else
            paintLanguagePicture(*painter, rect, m_index);
        painter->restore();
    }

    // QIcon asks in device pixels and marks the pixel ratio itself.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    // Any size can be drawn, so the size asked for is always the size given.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    // The engine's whole state is its set and index, so a clone needs only those two.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_set, m_index); }
    QString key() const override { return QStringLiteral("orrindel.drawn"); }

private:
    PictureSet m_set;
    int m_index;
};

} // namespace

void paintMainPicture(QPainter &painter, const QRectF &rect, int index)
{
    onGrid(painter, rect, [index](QPainter &p) { draw(p, index); });
}

void paintLanguagePicture(QPainter &painter, const QRectF &rect, int index)
{
    onGrid(painter, rect, [index](QPainter &p) { drawFlag(p, index); });
}

QIcon mainPicture(int index)
{
    // An index out of range yields a null QIcon rather than an engine that would paint nothing.
    if (index < 0 || index >= kMainPictureCount)
        return QIcon();
    // The QIcon takes ownership of the engine and deletes it with the icon.
    return QIcon(new DrawnIconEngine(PictureSet::Main, index));
}

QIcon languagePicture(int index)
{
    // The same range check as for the main set, against the count of flags.
    if (index < 0 || index >= kLanguagePictureCount)
        return QIcon();
    return QIcon(new DrawnIconEngine(PictureSet::Languages, index));
}
