/*
 * Fits a picture to a printer's printable area, keeping its shape and centring it, and paints it
 * there with smoothing.
 */
#include "platform/image/ui/picture_printer.h"

#include <QPainter>
#include <QPrinter>

QRect fullPageRect(const QSize &picture, const QSize &printable)
{
    if (picture.isEmpty() || printable.isEmpty())
        return QRect();
    const QSize size = picture.scaled(printable, Qt::KeepAspectRatio);
    // The slack on each axis is split evenly: a 400x200 picture in a 1000x800 area scales to
    // 1000x500 and sits at (0, 150).
    return QRect(QPoint((printable.width() - size.width()) / 2, (printable.height() - size.height()) / 2), size);
}

bool printPictureFullPage(QPrinter &printer, const QImage &image)
{
    if (image.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's corner.
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fullPageRect(image.size(), printable.size()), image);
    // The result of end() tells whether the page was finished, so a failed print is reported as
    // false.
    return painter.end();
}
