// Rich text: each page's objects as drawing objects placed on the page (text boxes for texts,
// lines and shapes, pictures as JPEG at 96 dpi), a page break between pages.
#include "platform/report/report_exports.h"

#include "platform/report/report_file_set.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <QSaveFile>

namespace ReportExport {
namespace {

// 1440 twips to the inch over 25.4 mm to the inch, about 56.69 twips per millimetre.
constexpr double kTwipsPerMm = 1440 / 25.4;
constexpr double kMmPerInch = 25.4;
constexpr int kPictureDpi = 96;

// Rounded to the nearest twip: 210 mm gives 11905.5, so 11906.
int twips(double mm)
{
    return qRound(mm * kTwipsPerMm);
}

// Text from the collection or a template: RTF's own characters escaped, the rest as Unicode.
QByteArray rtfText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    // Each QChar is one UTF-16 unit, so a character outside the basic plane becomes two escapes,
    // one per surrogate.
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
            // A carriage return is dropped so that a CR LF pair makes a single line break.
            continue;
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return out;
}

// Shape colours are written as 0x00BBGGRR.
QByteArray shapeColor(const QColor &color)
{
    // Red in the low byte: pure red gives 255, pure blue 16711680.
    return QByteArray::number((color.blue() << 16) | (color.green() << 8) | color.red());
}

QByteArray property(const char *name, const QByteArray &value)
{
    return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
}

// Call head first, then page for each page in order, then tail: head registers every text style's
// font and colour, so the lookups page makes later find the indexes already written to the tables.
class RtfWriter
{
public:
    explicit RtfWriter(const GeneratedReport &report) : m_report(report) {}

    // The font and colour tables of every style, then the page settings: what comes before
    // the first page.
    QByteArray head()
    {
        // Only kinds drawn as text use a font and colour; these are the same kinds shape() sends
        // to its text branch.
        for (const ItemStyle &style : m_report.styles) {
            if (style.kind == ObjectKind::Shape || style.kind == ObjectKind::Line || style.kind == ObjectKind::Picture
                || style.kind == ObjectKind::DBPicture)
                continue;
            fontIndex(style.font.family);
            colorIndex(style.fontColor.isValid() ? style.fontColor : QColor(Qt::black));
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + rtfText(m_fonts[i]) + ";}";
        // With no text style the table would be empty, yet page always selects \f0, so a font 0 is
        // still declared.
        if (m_fonts.isEmpty())
            out += "{\\f0\\fnil\\fcharset0 DejaVu Sans;}";
        // The lone ; is the empty first entry, the automatic colour, which is why colorIndex
        // counts from 1.
        out += "}\n{\\colortbl;";
        for (const QColor &c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                + "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\n";
        // Paper size in twips with no margins; shapes are placed against the page, not the
        // margins.
        out += "\\paperw" + QByteArray::number(twips(m_report.page.width)) + "\\paperh"
            + QByteArray::number(twips(m_report.page.height)) + "\\margl0\\margr0\\margt0\\margb0\n";
        return out;
    }

    QByteArray page(const GeneratedPage &page, int pageIndex)
    {
        QByteArray body;
        // A break before every page but the first, so no empty page follows the last.
        if (pageIndex > 0)
            body += "\\page\n";
        // The paragraph anchoring the page's shapes, at one point (sizes are in half-points) so it
        // takes almost no height.
        body += "\\pard\\plain\\f0\\fs2 ";
        // z rises with item order, so a later item is drawn above an earlier one.
        int z = 0;
        for (const DrawItem &item : page.items)
            body += shape(page, item, z++);
        body += "\\par\n";
        return body;
    }

    static QByteArray tail() { return "}\n"; }

private:
    const GeneratedReport &m_report;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;

    int fontIndex(const QString &family)
    {
        auto it = m_fontIndex.constFind(family);
        if (it != m_fontIndex.constEnd())
            return it.value();
        m_fonts << family;
        return *m_fontIndex.insert(family, m_fonts.size() - 1);
    }

    // Keyed by QRgb, so colours with the same RGB share one entry; the first colour gets 1.
    int colorIndex(const QColor &color)
    {
        const QRgb rgb = color.rgb();
        auto it = m_colorIndex.constFind(rgb);
        if (it != m_colorIndex.constEnd())
            return it.value();
        m_colors << color;
        return *m_colorIndex.insert(rgb, m_colors.size()); // 0 is the automatic colour
    }

    // Leaves the shape and instruction groups open for the caller's properties and closing "}}". A
    // negative size counts as zero, so right and bottom never precede left and top.
    QByteArray frame(const DrawItem &item, int z, int shapeType)
    {
        const double right = item.left + std::max<float>(item.width, 0);
        const double bottom = item.top + std::max<float>(item.height, 0);
        return "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(item.left)) + "\\shptop"
            + QByteArray::number(twips(item.top)) + "\\shpright" + QByteArray::number(twips(right))
            + "\\shpbottom" + QByteArray::number(twips(bottom)) + "\\shpfhdr0\\shpbxpage\\shpbxignore"
            + "\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz" + QByteArray::number(z)
            + property("shapeType", QByteArray::number(shapeType))
            + property("posrelh", "1") + property("posrelv", "1");
    }

    QByteArray shape(const GeneratedPage &page, const DrawItem &item, int z)
    {
        const ItemStyle &style = m_report.styles[item.style];
        // lineWidth is in EMU, 36000 to the millimetre, so penWidth is taken as millimetres: 0.5
        // gives 18000.
        auto lineProps = [&] {
            if (!style.penColor.isValid())
                return property("fLine", "0");
            return property("lineColor", shapeColor(style.penColor))
                + property("lineWidth", QByteArray::number(qRound(style.penWidth * 36000))); // EMU
        };
        auto fillProps = [&](const QColor &fill) {
            if (!fill.isValid())
                return property("fFilled", "0");
            return property("fFilled", "1") + property("fillColor", shapeColor(fill));
        };
        switch (style.kind) {
        case ObjectKind::Shape: {
            // Shape types: 3 ellipse, 2 rounded rectangle, and 1, a rectangle, for any other shape
            // kind.
            const int type = style.shape == ShapeKind::Ellipse ? 3 : style.shape == ShapeKind::RoundRect ? 2 : 1;
            return frame(item, z, type) + lineProps() + fillProps(style.brushColor) + "}}\n";
        }
        case ObjectKind::Line:
            return frame(item, z, 20) + lineProps() + "}}\n";
        case ObjectKind::Picture:
        case ObjectKind::DBPicture:
            return picture(page, item, z);
        default:
            break;
        }
        // Text, and the human-readable text of a bar code.
        QByteArray align = "\\ql";
        // Centre is tested before right, so a style with both flags is centred; vertical flags are
        // not used.
        if (style.alignment & Qt::AlignHCenter)
            align = "\\qc";
        else if (style.alignment & Qt::AlignRight)
            align = "\\qr";
        // \fs counts half-points: a 10 pt font gives \fs20.
        QByteArray format = "\\f" + QByteArray::number(fontIndex(style.font.family)) + "\\fs"
            + QByteArray::number(qRound(style.font.pointSize * 2));
        if (style.font.bold)
            format += "\\b";
        if (style.font.italic)
            format += "\\i";
        if (style.font.underline)
            format += "\\ul";
        format += "\\cf" + QByteArray::number(colorIndex(style.fontColor.isValid() ? style.fontColor : QColor(Qt::black)));
        // Type 202 is a text box: no outline, zero inner margins so the text starts at the frame's
        // edge, a background only when style.color is valid.
        return frame(item, z, 202) + property("fLine", "0") + fillProps(style.color)
            + property("dxTextLeft", "0") + property("dyTextTop", "0") + property("dxTextRight", "0")
            + property("dyTextBottom", "0")
            + "{\\shptxt\\pard\\plain" + align + format + ' ' + rtfText(item.text) + "\\par}}}\n";
    }

    QByteArray picture(const GeneratedPage &page, const DrawItem &item, int z)
    {
        // An image index out of range or a null image leaves the item out, though its z number is
        // still spent.
        if (item.image < 0 || item.image >= static_cast<int>(page.images.size()))
            return {};
        const QImage &source = page.images[item.image];
        if (source.isNull())
            return {};
        // Scaled to the object at 96 dpi, keeping its aspect, then stored as JPEG.
        const double pixelsPerMm = kPictureDpi / kMmPerInch;
        // 3.78 pixels per mm: a 50 × 30 mm object gives a 189 × 113 box, into which a square
        // source scales to 113 × 113.
        const QSize box(std::max(1, qRound(item.width * pixelsPerMm)), std::max(1, qRound(item.height * pixelsPerMm)));
        // RGB32 drops any alpha channel, which JPEG cannot store.
        const QImage image = source.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(85);
        if (!writer.write(image))
            return {};
        DrawItem placed = item;
        // The frame shrinks to the scaled image, centred in the object: the 113-pixel square is
        // 29.9 mm wide and starts 10.05 mm in.
        placed.width = static_cast<float>(image.width() / pixelsPerMm);
        placed.height = static_cast<float>(image.height() / pixelsPerMm);
        placed.left = static_cast<float>(item.left + (item.width - placed.width) / 2);
        placed.top = static_cast<float>(item.top + (item.height - placed.height) / 2);
        // \picw and \pich are in pixels, the goal size in twips; the JPEG bytes go in as
        // hexadecimal text.
        const QByteArray pict = "{\\pict\\jpegblip\\picw" + QByteArray::number(image.width()) + "\\pich"
            + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(placed.width))
            + "\\pichgoal" + QByteArray::number(twips(placed.height)) + '\n' + jpeg.toHex() + '}';
        return frame(placed, z, 75) + property("fLine", "0") + property("pib", pict) + "}}\n";
    }
};

// Streams what rtfBytes builds, committing the save stream on finish; writePage needs a successful
// begin, which makes m_writer.
class RtfFileWriter : public PageFileWriter
{
public:
    explicit RtfFileWriter(const QString &fileName) : m_file(fileName) {}
    // A writer dropped before finish, as after a failed page, cancels its file.
    ~RtfFileWriter() override { abort(); }

    bool begin(const GeneratedReport &report, int, QString &error) override
    {
        m_writer = std::make_unique<RtfWriter>(report);
        return m_file.open(error) && m_file.write(m_writer->head(), error);
    }
    bool writePage(const GeneratedPage &page, int pageIndex, QString &error) override
    {
        return m_file.write(m_writer->page(page, pageIndex), error);
    }
    bool finish(QString &error, const std::function<void()> &between) override
    {
        return m_file.write(RtfWriter::tail(), error) && m_file.commit(error, between);
    }
    void abort() override { m_file.cancel(); }

private:
    SaveStream m_file;
    std::unique_ptr<RtfWriter> m_writer;
};

} // namespace

// The whole document in memory, built in the same order as the file export.
QByteArray rtfBytes(const GeneratedReport &report)
{
    RtfWriter writer(report);
    QByteArray out = writer.head();
    for (int p = 0; p < report.pageCount(); ++p)
        out += writer.page(report.pages[p], p);
    return out + RtfWriter::tail();
}

std::unique_ptr<PageFileWriter> rtfFileWriter(const QString &fileName)
{
    return std::make_unique<RtfFileWriter>(fileName);
}

bool writeRtf(const GeneratedReport &report, const QString &fileName, QString &error)
{
    return writeReport(QStringLiteral("RTFFile"), report, fileName, error);
}

} // namespace ReportExport
