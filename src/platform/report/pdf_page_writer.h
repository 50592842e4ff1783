// A PDF file written page by page as a paint device: each page goes to the file when the next
// begins, the fonts (the glyphs used, embedded) and the document's tables at the end, so a
// long report costs no more memory than its longest page.
#pragma once

#include <QPaintDevice>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>

class QIODevice;
class QPainter;
class QGlyphRun;

// Glyphs handed to the PDF by their indexes: QPainter::drawGlyphRun would reach a custom paint
// engine only as text to lay out again. Found with a dynamic_cast on QPainter::paintEngine().
class PdfGlyphSink
{
public:
    // Draws the run's glyphs moved by `offset` (the painter's coordinates) in the painter's
    // current transform, pen colour and clip. Runs drawn one after another in one font and
    // colour share a text object.
    virtual void drawGlyphs(QPainter &painter, const QGlyphRun &run, const QPointF &offset) = 0;

protected:
    ~PdfGlyphSink() = default;
};

class PdfPageEngine;

class PdfPageDevice : public QPaintDevice
{
public:
    // Pages of `pageMm` at `dpi` device pixels to the inch, written to `out` (left open).
    PdfPageDevice(QIODevice &out, const QSizeF &pageMm, int dpi, const QString &title, const QString &creator);
    ~PdfPageDevice() override;

    QPaintEngine *paintEngine() const override;
    // Ends the page being painted and begins the next; the painter stays active.
    bool newPage();
    // False once a write failed; what was written since is not a PDF.
    bool failed() const;
    // The document is given up: ending the painter writes nothing more.
    void abandon();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<PdfPageEngine> m_engine;
    QSizeF m_pageMm;
    int m_dpi;
};
