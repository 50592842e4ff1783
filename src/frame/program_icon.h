// The program's own icon: a gold coin before a bank note. The window shows it, and the build
// renders the same drawing into the PNGs that the desktop installs.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

// The square sizes, in pixels, at which the icon is rendered for the desktop's icon theme.
const QList<int> &programIconSizes();

void paintProgramIcon(QPainter &painter, const QRectF &rect);
// The icon at `size` by `size` pixels on a transparent ground.
QImage programIconImage(int size);
// Every size of programIconSizes().
QIcon programIcon();
