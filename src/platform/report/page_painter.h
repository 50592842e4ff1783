// Draws a generated page with QPainter: the one drawing code of the viewer, the printer, the
// PDF and the bitmaps, so they all show the same page.
#pragma once

#include <QFont>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class PlainGlyphs;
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

// Texts laid out for drawing, kept by the device that draws many pages (a PDF, a printer): the
// headings, mints, grades and places that come back page after page are laid out once. Kept
// by the item style they are drawn in, a bounded number for each; it belongs to one painter.
class TextLayoutCache
{
public:
    struct Entry;
    TextLayoutCache();
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache &) = delete;
    TextLayoutCache &operator=(const TextLayoutCache &) = delete;

    // The layout of `text` kept for `style`, or null.
    const Entry *find(int style, const QString &text) const;
    const Entry *keep(int style, const QString &text, std::unique_ptr<Entry> entry);
    // The table of glyphs in `font` for texts placed without a layout, made on first use;
    // null when the font has none.
    PlainGlyphs *plainGlyphs(const QFont &font);

private:
    std::vector<std::unordered_map<QString, std::unique_ptr<const Entry>>> m_styles;
    std::vector<std::unique_ptr<PlainGlyphs>> m_plain;
    PlainGlyphs *m_lastPlain = nullptr;
};

// Draws page `pageIndex` with its top-left corner at the painter's origin, `pixelsPerMm`
// device pixels to the millimetre; the page colour is left to the caller.
// `texts`, when given, keeps the layouts of the texts drawn for the next pages.
void paintPage(QPainter &painter, const GeneratedReport &report, int pageIndex, double pixelsPerMm,
               TextLayoutCache *texts = nullptr);
// The same for a page made on its own; `report` gives its styles.
void paintPage(QPainter &painter, const GeneratedReport &report, const GeneratedPage &page, double pixelsPerMm,
               TextLayoutCache *texts = nullptr);
