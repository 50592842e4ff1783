/*
 * Draws the sample catalogue as an A4 PDF into a byte buffer and notes, for each priced series,
 * the page where it starts. buildSampleCatalogue sets up the writer, draws the title page, then
 * walks each country's records in tree order and gives every series that has price entries a fresh
 * page drawn by drawSeries. CataloguePainter holds the shared drawing state: the page count and
 * the vertical position m_y, which text reads and advance, rule and newPage move. The page numbers
 * put in the tEbook index are read from page() just after newPage, and the index is serialized
 * once drawing ends.
 */
#include "ebook_catalogue.h"

#include "collection/ebook_library.h"
#include "collection/main_data.h"

#include <QBuffer>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>

#include <algorithm>
#include <map>

const QString kSampleCatalogueName = QStringLiteral("Sample Catalogue");

namespace {

// Page geometry in points (the writer is set to 72 dots per inch).
constexpr qreal kMargin = 54;
constexpr qreal kLine = 15;
constexpr int kGradeColumns = 4;
const QString kFontFamily = QStringLiteral("DejaVu Serif");

const QString kSampleNotice =
    QStringLiteral("The values in this catalogue are samples for trying the program, not market prices.");

// Up to four grades that carry values in the series, spread from its lowest to its highest.
QList<int> shownGrades(const std::vector<const tPriceInfo *> &entries)
{
    QList<int> priced;
    for (int grade = 0; grade < kGradeCount; ++grade) {
        const bool any = std::any_of(entries.begin(), entries.end(),
                                     [grade](const tPriceInfo *entry) { return entry->Value[grade].raw > 0; });
        if (any)
            priced.append(grade);
    }
    if (priced.size() <= kGradeColumns)
        return priced;
    QList<int> chosen;
    for (int i = 0; i < kGradeColumns; ++i)
        chosen.append(priced.at(i * (priced.size() - 1) / (kGradeColumns - 1)));
    return chosen;
}

QString valueText(const Currency &value)
{
    // A raw value of zero or less prints as a dash rather than 0.00.
    return value.raw > 0 ? QString::number(value.toDouble(), 'f', 2) : QStringLiteral("-");
}

class CataloguePainter
{
public:
    explicit CataloguePainter(QPdfWriter &writer)
        : m_writer(writer)
    {
    }
    bool begin()
    {
        if (!m_painter.begin(&m_writer))
            return false;
        // The title page is page 1, so the first series page drawn after newPage is page 2.
        m_pages = 1;
        m_y = kMargin;
        return true;
    }
    void end() { m_painter.end(); }
    int page() const { return m_pages; }
    qreal width() const { return m_writer.width() - 2 * kMargin; }

    void newPage()
    {
        footer();
        m_writer.newPage();
        ++m_pages;
        m_y = kMargin;
    }
    // Breaks the page when fewer than `lines` lines are left.
    bool ensureRoom(int lines)
    {
        // The bottom limit keeps one line plus the margin free for the footer. The method returns
        // false when the lines still fit, and true only when it has broken the page.
        if (m_y + lines * kLine <= m_writer.height() - kMargin - kLine)
            return false;
        newPage();
        return true;
    }
    void text(const QString &line, int points, bool bold = false, qreal x = 0, const QColor &colour = Qt::black)
    {
        QFont font(kFontFamily);
        font.setPointSize(points);
        font.setBold(bold);
        m_painter.setFont(font);
        m_painter.setPen(colour);
        // The baseline sits one point size below m_y, so the top of the text lands near m_y and
        // callers step down with advance afterwards.
        m_painter.drawText(QPointF(kMargin + x, m_y + points), line);
    }
    void advance(qreal by) { m_y += by; }
    void rule()
    {
        m_painter.setPen(QPen(Qt::gray, 0.5));
        m_painter.drawLine(QPointF(kMargin, m_y), QPointF(kMargin + width(), m_y));
        m_y += 4;
    }
    void footer()
    {
        QFont font(kFontFamily);
        font.setPointSize(8);
        m_painter.setFont(font);
        m_painter.setPen(Qt::darkGray);
        const qreal y = m_writer.height() - kMargin / 2;
        m_painter.drawText(QPointF(kMargin, y), kSampleNotice);
        // The page number is right-aligned in a box that spans the full text width, on the same
        // baseline as the notice.
        m_painter.drawText(QRectF(kMargin, y - 10, width(), 14), Qt::AlignRight, QString::number(m_pages));
    }

private:
    QPdfWriter &m_writer;
    QPainter m_painter;
    int m_pages = 0;
    qreal m_y = kMargin;
};

void drawTitlePage(CataloguePainter &out, const std::vector<CatalogueCountry> &countries)
{
    out.advance(120);
    out.text(QStringLiteral("Orrindel Sample Catalogue"), 28, true);
    out.advance(48);
    out.text(QStringLiteral("Coins and bank notes of the sample collection"), 14);
    out.advance(30);
    out.text(kSampleNotice, 10, false, 0, Qt::darkRed);
    out.advance(40);
    out.text(QStringLiteral("Countries"), 14, true);
    out.advance(24);
    for (const CatalogueCountry &country : countries) {
        out.text(country.name, 12, false, 12);
        out.advance(kLine + 2);
    }
}

// The series' place in its tree: "France › Francs › Silver".
QString seriesPath(const QHash<qint32, const tloadinfo *> &byNumber, const tloadinfo &record)
{
    QStringList names;
    QSet<qint32> seen;
    // A lookup miss returns null and ends the walk at the root. The seen set stops a loop of
    // ParentFolder links from running forever. The record itself is left out, so the path lists
    // only its ancestors.
    for (const tloadinfo *at = byNumber.value(record.ParentFolder); at && !seen.contains(at->CoinType);
         at = byNumber.value(at->ParentFolder)) {
        seen.insert(at->CoinType);
        names.prepend(at->text);
    }
    return names.join(QStringLiteral(" \u203A "));
}

void drawSeries(CataloguePainter &out, const QString &path, const tloadinfo &record, bool paper,
                const std::vector<const tPriceInfo *> &entries)
{
    const QList<int> grades = shownGrades(entries);
    const auto &titles = DefaultGradeTitles()[paper ? 1 : 0];
    const qreal yearX = 0, mintX = 50, varietyX = 100, valuesX = 230;
    // With no priced grades, dividing by 1 keeps the width finite. In that case no value columns
    // are drawn.
    const qreal columnWidth = (out.width() - valuesX) / std::max<qsizetype>(grades.size(), 1);

    const auto header = [&](bool continued) {
        out.text(path, 9, false, 0, Qt::darkGray);
        out.advance(kLine);
        out.text(record.text + (continued ? QStringLiteral(" (continued)") : QString()), 18, true);
        out.advance(30);
        out.text(QStringLiteral("Year"), 10, true, yearX);
        out.text(QStringLiteral("Mint"), 10, true, mintX);
        out.text(QStringLiteral("Variety"), 10, true, varietyX);
        for (int i = 0; i < grades.size(); ++i)
            out.text(titles[grades.at(i) + 1], 10, true, valuesX + i * columnWidth);
        out.advance(kLine);
        out.rule();
    };
    header(false);
    for (const tPriceInfo *entry : entries) {
        // When a row no longer fits, the page breaks and the header is repeated with "(continued)"
        // before the row is drawn.
        if (out.ensureRoom(1))
            header(true);
        // A year of zero or less prints as "ND".
        out.text(entry->Year > 0 ? QString::number(entry->Year) : QStringLiteral("ND"), 10, false, yearX);
        out.text(entry->Mint, 10, false, mintX);
        out.text(UnpackVariety(entry->Variety), 10, false, varietyX);
        for (int i = 0; i < grades.size(); ++i)
            out.text(valueText(entry->Value[grades.at(i)]), 10, false, valuesX + i * columnWidth);
        out.advance(kLine);
    }
}

} // namespace

bool buildSampleCatalogue(const std::vector<CatalogueCountry> &countries, SampleCatalogue &catalogue,
                          QString *error)
{
    QBuffer buffer(&catalogue.pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one device unit is one point, which matches the geometry constants
    // above.
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Orrindel Sample Catalogue"));
    writer.setCreator(QStringLiteral("Orrindel"));
    CataloguePainter out(writer);
    if (!out.begin()) {
        *error = QStringLiteral("the sample catalogue cannot be drawn");
        return false;
    }
    drawTitlePage(out, countries);

    tEbook index;
    for (const CatalogueCountry &country : countries) {
        QHash<qint32, const tloadinfo *> byNumber;
        for (const tloadinfo &record : country.records)
            byNumber.insert(record.CoinType, &record);
        std::map<qint32, std::vector<const tPriceInfo *>> bySeries;
        for (const tPriceInfo *entry : country.entries)
            bySeries[entry->CoinType].push_back(entry);

        bool countryIndexed = false;
        for (const tloadinfo &record : country.records) {
            const auto found = bySeries.find(record.CoinType);
            if (found == bySeries.end())
                continue;
            // newPage draws the footer of the page being left. The title page gets its footer when
            // the first priced series starts.
            out.newPage();
            // The country's folder opens at its first series.
            if (!countryIndexed && !country.records.empty()) {
                index.SeriesNumbers.append(country.records.front().CoinType);
                index.PageNumbers.append(out.page());
                countryIndexed = true;
            }
            index.SeriesNumbers.append(record.CoinType);
            index.PageNumbers.append(out.page());
            ++catalogue.indexedSeries;
            drawSeries(out, seriesPath(byNumber, record), record, country.paper, found->second);
        }
    }
    // The last page is never followed by newPage, so its footer is drawn here before the page
    // count is read.
    out.footer();
    out.end();
    catalogue.pages = out.page();
    catalogue.index = writeEbookIndex(index);
    return true;
}
