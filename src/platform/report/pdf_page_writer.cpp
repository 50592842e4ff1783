#include "platform/report/pdf_page_writer.h"

#include "platform/report/truetype_subset.h"

#include <QBuffer>
#include <QDateTime>
#include <QGlyphRun>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QPaintEngine>
#include <QPainter>
#include <QPageSize>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>

#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72;
// Page contents are deflated fast. On a long inventory (65 MB of page contents) level 1
// gives 11.5 MB in 0.38 s, level 3 9.7 MB in 0.46 s, the default level 6 8.1 MB in 1.0 s.
// Fonts, written once, take the default.
constexpr int kContentLevel = 3;
constexpr int kJpegQuality = 90;
// Objects written before any other.
constexpr int kCatalogObject = 1;
constexpr int kPagesObject = 2;
constexpr int kResourcesObject = 3;
// Fonts kept looked up by the QRawFont last drawn with (one per face and size).
constexpr std::size_t kRecentFonts = 32;

// A number as the PDF writes it: fixed point, no trailing zeros. Written for every glyph
// position, so by integer arithmetic rather than a general conversion.
template<typename Bytes>
void appendNumber(Bytes &out, double value, int decimals)
{
    static constexpr qint64 kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    decimals = std::clamp(decimals, 0, 6);
    const double scaled = std::round(std::clamp(std::isfinite(value) ? value : 0.0, -1e9, 1e9) * kScales[decimals]);
    qint64 units = qint64(scaled);
    char text[32];
    char *end = text + sizeof text;
    char *at = end;
    const bool negative = units < 0;
    if (negative)
        units = -units;
    qint64 whole = units / kScales[decimals];
    qint64 fraction = units % kScales[decimals];
    int digits = decimals;
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0) {
        for (int i = 0; i < digits; ++i) {
            *--at = char('0' + fraction % 10);
            fraction /= 10;
        }
        *--at = '.';
    }
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (negative && units != 0)
        *--at = '-';
    out.append(at, end - at);
}

template<typename Bytes>
void appendInt(Bytes &out, qint64 value)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr - text);
}

template<typename Bytes>
void appendHex4(Bytes &out, quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    const char text[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                          digits[value & 15]};
    out.append(text, 4);
}

// A text string of the document's tables: UTF-16 with its byte order mark, in hex.
QByteArray textString(const QString &text)
{
    QByteArray out("<FEFF");
    for (QChar c : text)
        appendHex4(out, c.unicode());
    out += '>';
    return out;
}

QByteArray deflated(const QByteArray &data, int level)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                  uLong(data.size()), level)
        != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

// The rectangle a path of four straight sides along the axes makes (as a clip to an item's
// box is), written as the one operator.
bool isAxisRectangle(const QPainterPath &path, QRectF &rect)
{
    if (path.elementCount() != 5)
        return false;
    QPointF p[5];
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type != (i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement))
            return false;
        p[i] = e;
    }
    const bool across = p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    const bool down = p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    if (p[4] != p[0] || !(across || down))
        return false;
    rect = QRectF(p[0], p[2]).normalized();
    return true;
}

bool isUniformScale(const QTransform &t)
{
    return t.type() <= QTransform::TxScale && qFuzzyCompare(std::abs(t.m11()), std::abs(t.m22()));
}

} // namespace

class PdfPageEngine : public QPaintEngine, public PdfGlyphSink
{
public:
    PdfPageEngine(QIODevice &out, const QSizeF &pageMm, int dpi, const QString &title, const QString &creator);
    ~PdfPageEngine() override;

    bool begin(QPaintDevice *device) override;
    bool end() override;
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override;

    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawPoints(const QPointF *points, int count) override;
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &at, const QTextItem &item) override;

    void drawGlyphs(QPainter &painter, const QGlyphRun &run, const QPointF &offset) override;

    bool newPage();
    bool failed() const { return m_failed; }
    void abandon() { m_abandoned = true; }

private:
    struct Font {
        TrueTypeFace face;
        bool outlines = false; // no TrueType outlines: its glyphs are drawn as paths
        QByteArray name;
        std::vector<bool> used;
        int object = 0;
    };
    struct RecentFont {
        QRawFont raw;
        int font = 0;
        std::unordered_map<quint32, QPainterPath> outlines;
    };
    // What the content stream has set since its graphics state was last restored.
    struct Emitted {
        QRgb fill = 0;
        QRgb stroke = 0;
        bool fillSet = false;
        bool strokeSet = false;
        double lineWidth = -1;
        int cap = -1;
        int join = -1;
        bool dashed = false;
        int font = -1;
        int alpha = 0xFFFF; // fill alpha << 8 | stroke alpha
    };

    // The text object left open for the next glyphs.
    struct TextObject {
        bool open = false;
        int font = -1;
        double size = 0;
        QRgb color = 0;
        double opacity = 1;
        QTransform transform;
        QPointF first; // the first glyph's position, the text matrix's origin
        double lineX = 0; // the line's start and the pen, in ems from the origin
        double lineY = 0;
        double pen = 0;
    };

    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    int newObject();
    void startObject(int object);
    void writeStream(int object, const QByteArray &dictionary, const QByteArray &data);
    void beginPage();
    void endPage();
    void finishDocument();
    void writeFont(Font &font, int index);

    void syncClip();
    void setAlpha(int fill, int stroke);
    void setFill(const QColor &color);
    void setStroke(const QPen &pen, double scale);
    void appendPath(const QPainterPath &path, const QTransform *map);
    void appendRect(const QRectF &rect);
    void paintPath(const QPainterPath &path, bool fill, bool stroke);
    void drawImageKeyed(const QRectF &rect, const QImage &image, const QRectF &source, qint64 key);
    int imageObject(const QImage &image);
    RecentFont &fontFor(const QRawFont &raw);
    void writeGlyphs(const QRawFont &raw, const quint32 *glyphs, const QPointF *positions, int count,
                     const QPointF &offset);
    void closeText();
    void writeRun();

    QIODevice &m_out;
    qint64 m_written = 0;
    bool m_failed = false;
    bool m_abandoned = false;
    bool m_begun = false;
    QSizeF m_pagePoints;
    double m_pointsPerPixel;
    QString m_title;
    QString m_creator;
    std::vector<qint64> m_offsets{-1};
    std::vector<int> m_pages;
    std::string m_content; // the page being painted, kept at its size for the next
    QByteArray m_deflated;
    z_stream m_zlib{};
    bool m_zlibReady = false;

    // The painter's state as last handed over.
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    double m_opacity = 1;
    bool m_smooth = false;
    std::vector<QPainterPath> m_clips; // device pixels, each intersecting the ones before
    bool m_clipEnabled = false;
    bool m_clipDirty = false;
    bool m_clipWritten = false;
    Emitted m_emitted;
    TextObject m_text;

    std::vector<std::unique_ptr<Font>> m_fonts;
    std::map<QByteArray, int> m_fontByFace;
    std::vector<RecentFont> m_recentFonts;
    std::map<std::tuple<qint64, int, int, int, int>, int> m_imageByKey; // by cacheKey and source rectangle
    std::vector<int> m_images; // objects, by resource number
    std::vector<int> m_alphas; // fill alpha << 8 | stroke alpha, by resource number

    // Glyphs handed over by drawGlyphs() until the painter's state reaches this engine.
    const QGlyphRun *m_pendingRun = nullptr;
    QPointF m_pendingOffset;
};

PdfPageEngine::PdfPageEngine(QIODevice &out, const QSizeF &pageMm, int dpi, const QString &title,
                             const QString &creator)
    : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | AlphaBlend | ConstantOpacity
                   | Antialiasing | PaintOutsidePaintEvent)
    , m_out(out)
    // Whole points, as QPageSize gives a page (and matched to a standard size when near one).
    , m_pagePoints(QPageSize(pageMm, QPageSize::Millimeter).sizePoints())
    , m_pointsPerPixel(kPointsPerInch / dpi)
    , m_title(title)
    , m_creator(creator)
{
}

PdfPageEngine::~PdfPageEngine()
{
    if (m_zlibReady)
        deflateEnd(&m_zlib);
}

void PdfPageEngine::write(const char *data, qint64 size)
{
    if (m_failed)
        return;
    if (m_out.write(data, size) != size) {
        m_failed = true;
        return;
    }
    m_written += size;
}

int PdfPageEngine::newObject()
{
    m_offsets.push_back(-1);
    return int(m_offsets.size()) - 1;
}

void PdfPageEngine::startObject(int object)
{
    m_offsets[object] = m_written;
    QByteArray head;
    appendInt(head, object);
    head += " 0 obj\n";
    write(head);
}

void PdfPageEngine::writeStream(int object, const QByteArray &dictionary, const QByteArray &data)
{
    startObject(object);
    QByteArray head = "<<" + dictionary + " /Length ";
    appendInt(head, data.size());
    head += ">>\nstream\n";
    write(head);
    write(data);
    write("\nendstream\nendobj\n", 18);
}

bool PdfPageEngine::begin(QPaintDevice *)
{
    if (m_begun)
        return false;
    m_begun = true;
    if (deflateInit(&m_zlib, kContentLevel) != Z_OK)
        return false;
    m_zlibReady = true;
    // Bytes above 127 in the comment tell transfer programs the file is binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", 15);
    // The catalog, the page tree and the resources, written last, come first by number.
    for (int i = 0; i < kResourcesObject; ++i)
        newObject();
    beginPage();
    return !m_failed;
}

bool PdfPageEngine::end()
{
    if (!m_begun || m_abandoned)
        return false;
    endPage();
    finishDocument();
    return !m_failed;
}

bool PdfPageEngine::newPage()
{
    if (!m_begun || m_abandoned)
        return false;
    endPage();
    beginPage();
    return !m_failed;
}

void PdfPageEngine::beginPage()
{
    m_content.clear();
    m_content.reserve(1 << 20);
    // Device pixels from the top-left corner, y down, to the page's points.
    appendNumber(m_content, m_pointsPerPixel, 6);
    m_content += " 0 0 ";
    appendNumber(m_content, -m_pointsPerPixel, 6);
    m_content += " 0 ";
    appendNumber(m_content, m_pagePoints.height(), 4);
    m_content += " cm\nq\n";
    m_emitted = Emitted();
    m_clipWritten = false;
    m_clipDirty = m_clipEnabled;
}

void PdfPageEngine::endPage()
{
    closeText();
    m_content += "Q\n";
    if (deflateReset(&m_zlib) != Z_OK) {
        m_failed = true;
        return;
    }
    m_deflated.resize(qsizetype(deflateBound(&m_zlib, uLong(m_content.size()))));
    m_zlib.next_in = reinterpret_cast<Bytef *>(m_content.data());
    m_zlib.avail_in = uInt(m_content.size());
    m_zlib.next_out = reinterpret_cast<Bytef *>(m_deflated.data());
    m_zlib.avail_out = uInt(m_deflated.size());
    if (deflate(&m_zlib, Z_FINISH) != Z_STREAM_END) {
        m_failed = true;
        return;
    }
    m_deflated.resize(m_deflated.size() - qsizetype(m_zlib.avail_out));
    const int contents = newObject();
    writeStream(contents, " /Filter /FlateDecode", m_deflated);
    const int page = newObject();
    startObject(page);
    QByteArray dictionary = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    appendNumber(dictionary, m_pagePoints.width(), 4);
    dictionary += ' ';
    appendNumber(dictionary, m_pagePoints.height(), 4);
    dictionary += "] /Resources 3 0 R /Contents ";
    appendInt(dictionary, contents);
    dictionary += " 0 R >>\nendobj\n";
    write(dictionary);
    m_pages.push_back(page);
}

void PdfPageEngine::finishDocument()
{
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        writeFont(*m_fonts[i], int(i));

    QByteArray resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
    resources += " /Font <<";
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i]->object == 0)
            continue;
        resources += " /F";
        appendInt(resources, qint64(i));
        resources += ' ';
        appendInt(resources, m_fonts[i]->object);
        resources += " 0 R";
    }
    resources += " >> /XObject <<";
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        resources += " /Im";
        appendInt(resources, qint64(i));
        resources += ' ';
        appendInt(resources, m_images[i]);
        resources += " 0 R";
    }
    resources += " >> /ExtGState <<";
    for (std::size_t i = 0; i < m_alphas.size(); ++i) {
        resources += " /GA";
        appendInt(resources, qint64(i));
        resources += " << /ca ";
        appendNumber(resources, (m_alphas[i] >> 8) / 255.0, 4);
        resources += " /CA ";
        appendNumber(resources, (m_alphas[i] & 0xFF) / 255.0, 4);
        resources += " >>";
    }
    resources += " >> >>\nendobj\n";
    startObject(kResourcesObject);
    write(resources);

    startObject(kPagesObject);
    QByteArray pages = "<< /Type /Pages /Count ";
    appendInt(pages, qint64(m_pages.size()));
    pages += " /Kids [";
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        pages += i % 10 == 0 ? '\n' : ' ';
        appendInt(pages, m_pages[i]);
        pages += " 0 R";
    }
    pages += "] >>\nendobj\n";
    write(pages);

    startObject(kCatalogObject);
    write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");

    const int info = newObject();
    startObject(info);
    write("<< /Title " + textString(m_title) + " /Creator " + textString(m_creator) + " /Producer "
          + textString(m_creator) + " /CreationDate (D:"
          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>\nendobj\n");

    const qint64 xref = m_written;
    QByteArray table = "xref\n0 ";
    appendInt(table, qint64(m_offsets.size()));
    table += "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < m_offsets.size(); ++i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(std::max<qint64>(0, m_offsets[i])));
        table.append(entry, 20);
    }
    table += "trailer\n<< /Size ";
    appendInt(table, qint64(m_offsets.size()));
    table += " /Root 1 0 R /Info ";
    appendInt(table, info);
    table += " 0 R >>\nstartxref\n";
    appendInt(table, xref);
    table += "\n%%EOF\n";
    write(table);
}

void PdfPageEngine::writeFont(Font &font, int index)
{
    if (font.outlines)
        return;
    const QByteArray program = font.face.subset(font.used);
    QByteArray name;
    for (int i = 0, n = index; i < 6; ++i, n /= 26)
        name += char('A' + n % 26);
    name += '+';
    name += font.name;

    const int type0 = newObject();
    const int cidFont = newObject();
    const int descriptor = newObject();
    const int file = newObject();
    const int toUnicode = newObject();
    font.object = type0;

    QByteArray dictionary = " /Length1 ";
    appendInt(dictionary, program.size());
    dictionary += " /Filter /FlateDecode";
    writeStream(file, dictionary, deflated(program, Z_DEFAULT_COMPRESSION));

    const TrueTypeFace &face = font.face;
    int flags = 32; // not a symbol font
    if (face.fixedPitch())
        flags |= 1;
    if (face.italicAngle() != 0)
        flags |= 64;
    QByteArray d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
    appendInt(d, flags);
    d += " /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        appendInt(d, face.bbox()[i]);
        d += i < 3 ? " " : "]";
    }
    d += " /ItalicAngle ";
    appendNumber(d, face.italicAngle(), 2);
    d += " /Ascent ";
    appendInt(d, face.ascent());
    d += " /Descent ";
    appendInt(d, face.descent());
    d += " /CapHeight ";
    appendInt(d, face.ascent());
    d += face.bold() ? " /StemV 120" : " /StemV 80";
    d += " /FontFile2 ";
    appendInt(d, file);
    d += " 0 R >>\nendobj\n";
    startObject(descriptor);
    write(d);

    QByteArray widths;
    for (quint32 g = 0; g < font.used.size(); ++g) {
        if (!font.used[g])
            continue;
        appendInt(widths, g);
        widths += " [";
        for (; g < font.used.size() && font.used[g]; ++g) {
            appendInt(widths, face.advance1000(g));
            widths += ' ';
        }
        widths += "]\n";
    }
    startObject(cidFont);
    write("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
          + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
          + QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /W [\n" + widths + "] >>\nendobj\n");

    // Which characters the glyphs stand for, so the text can be searched and copied.
    const std::vector<char32_t> codes = face.unicodes(font.used);
    std::vector<quint32> mapped;
    for (quint32 g = 0; g < codes.size(); ++g) {
        if (codes[g] != 0)
            mapped.push_back(g);
    }
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (std::size_t i = 0; i < mapped.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, mapped.size() - i);
        appendInt(cmap, qint64(n));
        cmap += " beginbfchar\n";
        for (std::size_t k = i; k < i + n; ++k) {
            cmap += '<';
            appendHex4(cmap, mapped[k]);
            cmap += "> <";
            const char32_t code = codes[mapped[k]];
            if (code > 0xFFFF) {
                appendHex4(cmap, QChar::highSurrogate(code));
                appendHex4(cmap, QChar::lowSurrogate(code));
            } else {
                appendHex4(cmap, code);
            }
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    writeStream(toUnicode, " /Filter /FlateDecode", deflated(cmap, Z_DEFAULT_COMPRESSION));

    startObject(type0);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
          + QByteArray::number(cidFont) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n");
}

void PdfPageEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    if (flags & DirtyHints)
        m_smooth = state.renderHints() & QPainter::SmoothPixmapTransform;
    if (flags & DirtyClipEnabled) {
        m_clipEnabled = state.isClipEnabled();
        m_clipDirty = true;
    }
    const auto clipTo = [this](const QPainterPath &path, Qt::ClipOperation operation) {
        if (operation == Qt::NoClip) {
            m_clips.clear();
            m_clipEnabled = false;
        } else {
            if (operation == Qt::ReplaceClip)
                m_clips.clear();
            m_clips.push_back(m_transform.map(path));
            m_clipEnabled = true;
        }
        m_clipDirty = true;
    };
    if (flags & DirtyClipPath)
        clipTo(state.clipPath(), state.clipOperation());
    if (flags & DirtyClipRegion) {
        QPainterPath path;
        path.addRegion(state.clipRegion());
        clipTo(path, state.clipOperation());
    }
}

// The clip can only shrink within a graphics state: a changed clip restores the state saved
// at the page's start and sets the clip anew.
void PdfPageEngine::syncClip()
{
    if (!m_clipDirty)
        return;
    m_clipDirty = false;
    const bool clip = m_clipEnabled && !m_clips.empty();
    if (!clip && !m_clipWritten)
        return;
    closeText();
    m_content += "Q q\n";
    m_emitted = Emitted();
    m_clipWritten = clip;
    if (!clip)
        return;
    for (const QPainterPath &path : m_clips) {
        QRectF rect;
        if (isAxisRectangle(path, rect)) {
            appendRect(rect);
            m_content += "W n\n";
            continue;
        }
        appendPath(path, nullptr);
        m_content += path.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    }
}

void PdfPageEngine::setAlpha(int fill, int stroke)
{
    fill = qRound(fill * m_opacity);
    stroke = qRound(stroke * m_opacity);
    const int alpha = fill << 8 | stroke;
    if (alpha == m_emitted.alpha)
        return;
    m_emitted.alpha = alpha;
    const auto known = std::find(m_alphas.begin(), m_alphas.end(), alpha);
    const auto index = known - m_alphas.begin();
    if (known == m_alphas.end())
        m_alphas.push_back(alpha);
    m_content += "/GA";
    appendInt(m_content, index);
    m_content += " gs\n";
}

namespace {

void appendColor(std::string &out, QRgb rgb, const char *grayOperator, const char *rgbOperator)
{
    if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {
        appendNumber(out, qRed(rgb) / 255.0, 3);
        out += grayOperator;
        return;
    }
    for (int channel : {qRed(rgb), qGreen(rgb), qBlue(rgb)}) {
        appendNumber(out, channel / 255.0, 3);
        out += ' ';
    }
    out += rgbOperator;
}

} // namespace

void PdfPageEngine::setFill(const QColor &color)
{
    const QRgb rgb = color.rgb() | 0xFF000000;
    if (m_emitted.fillSet && m_emitted.fill == rgb)
        return;
    m_emitted.fill = rgb;
    m_emitted.fillSet = true;
    appendColor(m_content, rgb, " g\n", "rg\n");
}

void PdfPageEngine::setStroke(const QPen &pen, double scale)
{
    const QRgb rgb = pen.color().rgb() | 0xFF000000;
    if (!m_emitted.strokeSet || m_emitted.stroke != rgb) {
        m_emitted.stroke = rgb;
        m_emitted.strokeSet = true;
        appendColor(m_content, rgb, " G\n", "RG\n");
    }
    const double width = pen.widthF() * scale;
    if (width != m_emitted.lineWidth) {
        m_emitted.lineWidth = width;
        appendNumber(m_content, width, 3);
        m_content += " w\n";
    }
    const int cap = pen.capStyle() == Qt::RoundCap ? 1 : pen.capStyle() == Qt::SquareCap ? 2 : 0;
    if (cap != m_emitted.cap) {
        m_emitted.cap = cap;
        appendInt(m_content, cap);
        m_content += " J\n";
    }
    const int join = pen.joinStyle() == Qt::RoundJoin ? 1 : pen.joinStyle() == Qt::BevelJoin ? 2 : 0;
    if (join != m_emitted.join) {
        m_emitted.join = join;
        appendInt(m_content, join);
        m_content += " j\n";
    }
    const bool dashed = pen.style() != Qt::SolidLine;
    if (dashed || m_emitted.dashed) {
        m_emitted.dashed = dashed;
        m_content += '[';
        if (dashed) {
            // Dashes are given in pen widths.
            const double unit = std::max(width, 1e-3);
            for (double dash : pen.dashPattern()) {
                appendNumber(m_content, dash * unit, 3);
                m_content += ' ';
            }
        }
        m_content += "] 0 d\n";
    }
}

void PdfPageEngine::appendPath(const QPainterPath &path, const QTransform *map)
{
    QPointF start;
    QPointF last;
    int inSubpath = 0;
    const auto point = [&](const QPointF &p) {
        const QPointF at = map ? map->map(p) : p;
        appendNumber(m_content, at.x(), 2);
        m_content += ' ';
        appendNumber(m_content, at.y(), 2);
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (inSubpath > 1 && last == start)
                m_content += "h\n";
            start = last = e;
            inSubpath = 1;
            point(e);
            m_content += " m\n";
            break;
        case QPainterPath::LineToElement:
            last = e;
            ++inSubpath;
            point(e);
            m_content += " l\n";
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 >= path.elementCount())
                return;
            point(e);
            m_content += ' ';
            point(path.elementAt(i + 1));
            m_content += ' ';
            last = path.elementAt(i + 2);
            point(last);
            m_content += " c\n";
            ++inSubpath;
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (inSubpath > 1 && last == start)
        m_content += "h\n";
}

void PdfPageEngine::appendRect(const QRectF &rect)
{
    appendNumber(m_content, rect.x(), 2);
    m_content += ' ';
    appendNumber(m_content, rect.y(), 2);
    m_content += ' ';
    appendNumber(m_content, rect.width(), 2);
    m_content += ' ';
    appendNumber(m_content, rect.height(), 2);
    m_content += " re\n";
}

void PdfPageEngine::paintPath(const QPainterPath &path, bool fill, bool stroke)
{
    fill = fill && m_brush.style() != Qt::NoBrush;
    stroke = stroke && m_pen.style() != Qt::NoPen && m_pen.brush().style() != Qt::NoBrush;
    if ((!fill && !stroke) || path.isEmpty())
        return;
    syncClip();
    closeText();
    setAlpha(fill ? m_brush.color().alpha() : 255, stroke ? m_pen.color().alpha() : 255);
    if (fill)
        setFill(m_brush.color());
    const char *op = fill && stroke ? (path.fillRule() == Qt::OddEvenFill ? "B*\n" : "B\n")
        : fill                      ? (path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n")
                                    : "S\n";
    // A pen's width scales with the transform; a cosmetic pen's is in device pixels.
    if (!stroke || m_pen.isCosmetic() || isUniformScale(m_transform)) {
        if (stroke)
            setStroke(m_pen, m_pen.isCosmetic() ? 1.0 : std::abs(m_transform.m11()));
        appendPath(path, m_transform.isIdentity() ? nullptr : &m_transform);
        m_content += op;
        return;
    }
    setStroke(m_pen, 1.0);
    m_content += "q ";
    for (double v : {m_transform.m11(), m_transform.m12(), m_transform.m21(), m_transform.m22(), m_transform.dx(),
                     m_transform.dy()}) {
        appendNumber(m_content, v, 6);
        m_content += ' ';
    }
    m_content += "cm\n";
    appendPath(path, nullptr);
    m_content += op;
    m_content += "Q\n";
}

void PdfPageEngine::drawPath(const QPainterPath &path)
{
    paintPath(path, true, true);
}

void PdfPageEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count < 2)
        return;
    QPainterPath path;
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode != PolylineMode)
        path.closeSubpath();
    paintPath(path, mode != PolylineMode, true);
}

void PdfPageEngine::drawRects(const QRectF *rects, int count)
{
    const bool stroke = m_pen.style() != Qt::NoPen;
    // Filled rectangles, the most of a page after its text, as the shortest operator.
    if (stroke || m_brush.style() != Qt::SolidPattern || m_transform.type() > QTransform::TxScale) {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            paintPath(path, true, true);
        }
        return;
    }
    syncClip();
    closeText();
    setAlpha(m_brush.color().alpha(), 255);
    setFill(m_brush.color());
    for (int i = 0; i < count; ++i)
        appendRect(m_transform.mapRect(rects[i]));
    m_content += "f\n";
}

void PdfPageEngine::drawLines(const QLineF *lines, int count)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        path.moveTo(lines[i].p1());
        path.lineTo(lines[i].p2());
    }
    paintPath(path, false, true);
}

void PdfPageEngine::drawPoints(const QPointF *points, int count)
{
    if (m_pendingRun) {
        // drawGlyphs() asked QPainter to draw a point so that its state reaches here first.
        writeRun();
        return;
    }
    QPen pen = m_pen;
    if (pen.capStyle() == Qt::FlatCap)
        pen.setCapStyle(Qt::SquareCap);
    std::swap(pen, m_pen);
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        path.moveTo(points[i]);
        path.lineTo(points[i] + QPointF(1e-3, 0));
    }
    paintPath(path, false, true);
    std::swap(pen, m_pen);
}

void PdfPageEngine::drawGlyphs(QPainter &painter, const QGlyphRun &run, const QPointF &offset)
{
    m_pendingRun = &run;
    m_pendingOffset = offset;
    const QPointF anywhere;
    painter.drawPoints(&anywhere, 1);
    // QPainter drew the point itself (a pen it cannot hand over); the state is here now.
    if (m_pendingRun)
        writeRun();
}

void PdfPageEngine::writeRun()
{
    const QGlyphRun &run = *m_pendingRun;
    m_pendingRun = nullptr;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    writeGlyphs(run.rawFont(), glyphs.constData(), positions.constData(), int(std::min(glyphs.size(), positions.size())),
                m_pendingOffset);
}

void PdfPageEngine::drawTextItem(const QPointF &at, const QTextItem &item)
{
    // Laid out again from its text, in its font on this device, as the item gives no glyphs.
    const QString text = item.text();
    if (text.isEmpty())
        return;
    QTextLayout layout(text, item.font(), paintDevice());
    QTextOption option;
    option.setTextDirection(item.renderFlags() & QTextItem::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLineWidth(0x01000000);
    layout.endLayout();
    const QPointF origin = at - QPointF(line.x(), line.ascent());
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        writeGlyphs(run.rawFont(), glyphs.constData(), positions.constData(),
                    int(std::min(glyphs.size(), positions.size())), origin);
    }
}

PdfPageEngine::RecentFont &PdfPageEngine::fontFor(const QRawFont &raw)
{
    for (RecentFont &recent : m_recentFonts) {
        if (recent.raw == raw)
            return recent;
    }
    if (m_recentFonts.size() >= kRecentFonts)
        m_recentFonts.erase(m_recentFonts.begin());
    // One PDF font for each face, whatever the sizes drawn.
    const QByteArray face = raw.familyName().toUtf8() + '\0' + raw.styleName().toUtf8() + '\0'
        + QByteArray::number(raw.weight()) + '\0' + raw.fontTable("head");
    auto known = m_fontByFace.find(face);
    if (known == m_fontByFace.end()) {
        auto font = std::make_unique<Font>();
        font->outlines = !font->face.load(raw);
        // The face's name as a PDF name: letters and digits only.
        for (QChar c : raw.familyName() + QLatin1Char('-') + raw.styleName()) {
            if (c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-'))
                font->name += char(c.unicode());
        }
        font->used.assign(font->outlines ? 0 : font->face.glyphCount(), false);
        m_fonts.push_back(std::move(font));
        known = m_fontByFace.emplace(face, int(m_fonts.size()) - 1).first;
    }
    m_recentFonts.push_back({raw, known->second, {}});
    return m_recentFonts.back();
}

void PdfPageEngine::writeGlyphs(const QRawFont &raw, const quint32 *glyphs, const QPointF *positions, int count,
                                const QPointF &offset)
{
    const double size = raw.pixelSize();
    if (count <= 0 || size <= 0 || m_pen.style() == Qt::NoPen)
        return;
    RecentFont &recent = fontFor(raw);
    Font &font = *m_fonts[recent.font];
    syncClip();
    if (font.outlines) {
        closeText();
        setAlpha(m_pen.color().alpha(), 255);
        setFill(m_pen.color());
        // No TrueType outlines to embed: the glyphs are drawn as shapes.
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            auto outline = recent.outlines.find(glyphs[i]);
            if (outline == recent.outlines.end())
                outline = recent.outlines.emplace(glyphs[i], raw.pathForGlyph(glyphs[i])).first;
            path.addPath(outline->second.translated(positions[i] + offset));
        }
        path.setFillRule(Qt::WindingFill);
        appendPath(path, &m_transform);
        m_content += "f\n";
        return;
    }

    // Text objects stay open while runs come in one font, size, colour and transform: a page
    // is mostly a few text objects. Each has a text matrix at its first glyph, a Td for each
    // further line, and within a line a TJ array moving a glyph only where it stands off the
    // previous one's advance. Positions are kept in text space (ems from the first glyph, y
    // up) as rounded where written, so that the error does not build up along a page.
    TextObject &text = m_text;
    if (!text.open || text.font != recent.font || text.size != size || text.color != m_pen.color().rgba()
        || text.opacity != m_opacity || text.transform != m_transform) {
        closeText();
        setAlpha(m_pen.color().alpha(), 255);
        setFill(m_pen.color());
        m_content += "BT\n";
        if (m_emitted.font != recent.font) {
            m_emitted.font = recent.font;
            m_content += "/F";
            appendInt(m_content, recent.font);
            m_content += " 1 Tf\n";
        }
        text.open = true;
        text.font = recent.font;
        text.size = size;
        text.color = m_pen.color().rgba();
        text.opacity = m_opacity;
        text.transform = m_transform;
        text.first = positions[0] + offset;
        text.lineX = text.lineY = text.pen = 0;
        const QPointF origin = m_transform.map(text.first);
        for (double v : {size * m_transform.m11(), size * m_transform.m12(), -size * m_transform.m21(),
                         -size * m_transform.m22(), origin.x(), origin.y()}) {
            appendNumber(m_content, v, 4);
            m_content += ' ';
        }
        m_content += "Tm\n[<";
    }
    const auto rounded = [](double v) { return std::round(v * 1e4) / 1e4; };
    for (int i = 0; i < count; ++i) {
        const quint32 glyph = glyphs[i];
        if (glyph >= font.used.size())
            continue;
        const QPointF at = positions[i] + offset;
        const double x = (at.x() - text.first.x()) / size;
        const double y = -(at.y() - text.first.y()) / size;
        if (std::abs(y - text.lineY) > 1e-4) {
            const double newX = rounded(x);
            const double newY = rounded(y);
            m_content += ">] TJ\n";
            appendNumber(m_content, newX - text.lineX, 4);
            m_content += ' ';
            appendNumber(m_content, newY - text.lineY, 4);
            m_content += " Td [<";
            text.lineX = text.pen = newX;
            text.lineY = newY;
        } else {
            // Written to a ten-thousandth of the em: viewers place a glyph at a whole pixel
            // (or a fraction) and a coarser shift would round some to the next one.
            const double shift = std::round((text.pen - x) * 1e4) / 10;
            if (std::abs(shift) >= 0.1) {
                m_content += "> ";
                appendNumber(m_content, shift, 1);
                m_content += " <";
                text.pen -= shift / 1000;
            }
        }
        appendHex4(m_content, glyph);
        font.used[glyph] = true;
        text.pen += font.face.advance1000(glyph) / 1000.0;
    }
}

void PdfPageEngine::closeText()
{
    if (!m_text.open)
        return;
    m_text.open = false;
    m_content += ">] TJ\nET\n";
}

void PdfPageEngine::drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source)
{
    drawImageKeyed(rect, pixmap.toImage(), source, pixmap.cacheKey());
}

void PdfPageEngine::drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                              Qt::ImageConversionFlags)
{
    drawImageKeyed(rect, image, source, image.cacheKey());
}

void PdfPageEngine::drawImageKeyed(const QRectF &rect, const QImage &image, const QRectF &source, qint64 key)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const QRect whole = image.rect();
    const QRect part = source.toAlignedRect().intersected(whole);
    if (part.isEmpty())
        return;
    const auto imageKey = std::make_tuple(key, part.x(), part.y(), part.width(), part.height());
    auto known = m_imageByKey.find(imageKey);
    if (known == m_imageByKey.end()) {
        const int object = imageObject(part == whole ? image : image.copy(part));
        m_images.push_back(object);
        known = m_imageByKey.emplace(imageKey, int(m_images.size()) - 1).first;
    }
    syncClip();
    closeText();
    setAlpha(255, 255);
    // The image's unit square onto the rectangle, its first row at the top.
    const QTransform placed = QTransform(rect.width(), 0, 0, -rect.height(), rect.x(), rect.y() + rect.height())
        * m_transform;
    m_content += "q ";
    for (double v : {placed.m11(), placed.m12(), placed.m21(), placed.m22(), placed.dx(), placed.dy()}) {
        appendNumber(m_content, v, 4);
        m_content += ' ';
    }
    m_content += "cm /Im";
    appendInt(m_content, known->second);
    m_content += " Do Q\n";
}

int PdfPageEngine::imageObject(const QImage &source)
{
    const bool alpha = source.hasAlphaChannel();
    QImage image = source;
    bool translucent = false;
    if (alpha) {
        image = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height() && !translucent; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) != 255) {
                    translucent = true;
                    break;
                }
            }
        }
    }
    QByteArray dictionary = " /Type /XObject /Subtype /Image /Width ";
    appendInt(dictionary, image.width());
    dictionary += " /Height ";
    appendInt(dictionary, image.height());
    dictionary += " /BitsPerComponent 8";
    if (m_smooth)
        dictionary += " /Interpolate true";
    const int object = newObject();
    if (!translucent) {
        // Opaque pictures (photographs, the most) as JPEG.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(kJpegQuality);
        if (writer.write(image.convertToFormat(QImage::Format_RGB888))) {
            writeStream(object, dictionary + " /ColorSpace /DeviceRGB /Filter /DCTDecode", jpeg);
            return object;
        }
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    if (translucent) {
        QByteArray mask;
        mask.reserve(qsizetype(image.width()) * image.height());
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                mask += char(qAlpha(line[x]));
        }
        const int maskObject = newObject();
        QByteArray maskDictionary = " /Type /XObject /Subtype /Image /Width ";
        appendInt(maskDictionary, image.width());
        maskDictionary += " /Height ";
        appendInt(maskDictionary, image.height());
        maskDictionary += " /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode";
        writeStream(maskObject, maskDictionary, deflated(mask, Z_DEFAULT_COMPRESSION));
        dictionary += " /SMask " + QByteArray::number(maskObject) + " 0 R";
    }
    writeStream(object, dictionary + " /ColorSpace /DeviceRGB /Filter /FlateDecode",
                deflated(pixels, Z_DEFAULT_COMPRESSION));
    return object;
}

PdfPageDevice::PdfPageDevice(QIODevice &out, const QSizeF &pageMm, int dpi, const QString &title,
                             const QString &creator)
    : m_engine(std::make_unique<PdfPageEngine>(out, pageMm, dpi, title, creator))
    , m_pageMm(pageMm)
    , m_dpi(dpi)
{
}

PdfPageDevice::~PdfPageDevice() = default;

QPaintEngine *PdfPageDevice::paintEngine() const
{
    return m_engine.get();
}

bool PdfPageDevice::newPage()
{
    return m_engine->newPage();
}

bool PdfPageDevice::failed() const
{
    return m_engine->failed();
}

void PdfPageDevice::abandon()
{
    m_engine->abandon();
}

int PdfPageDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return qRound(m_pageMm.width() / kMmPerInch * m_dpi);
    case PdmHeight:
        return qRound(m_pageMm.height() / kMmPerInch * m_dpi);
    case PdmWidthMM:
        return qRound(m_pageMm.width());
    case PdmHeightMM:
        return qRound(m_pageMm.height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}
