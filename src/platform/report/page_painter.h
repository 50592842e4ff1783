// Draws a generated page with QPainter: the one drawing code of the viewer, the printer, the
// PDF and the bitmaps, so they all show the same page.
#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;
class QPainter;
struct GeneratedPage;
struct GeneratedReport;
struct ReportFont;

// The font at `pixelsPerMm` on `device`: its point size is kept in real points on the page
// whatever the device's own resolution.
QFont deviceFont(const ReportFont &font, double pixelsPerMm, const QPaintDevice *device);

// Height in mm that `text` takes in `widthMm`, wrapped at words when `wrap` is set.
double textHeightMm(const ReportFont &font, double widthMm, const QString &text, bool wrap);

// Draws page `pageIndex` with its top-left corner at the painter's origin, `pixelsPerMm`
// device pixels to the millimetre; the page colour is left to the caller.
void paintPage(QPainter &painter, const GeneratedReport &report, int pageIndex, double pixelsPerMm);
// The same for a page made on its own; `report` gives its styles.
void paintPage(QPainter &painter, const GeneratedReport &report, const GeneratedPage &page, double pixelsPerMm);
