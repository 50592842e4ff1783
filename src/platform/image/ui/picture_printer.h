// Prints a picture on a whole page: fitted to the printable area, its shape kept, centred.
#pragma once

#include <QImage>
#include <QRect>

class QPrinter;

// Where the picture goes within a printable area of that size.
QRect fullPageRect(const QSize &picture, const QSize &printable);
// False when the printer could not be opened.
bool printPictureFullPage(QPrinter &printer, const QImage &image);
