/*
 * Writes a PDF straight to a QIODevice as it goes. begin writes the header and reserves the
 * catalog, page tree and resources numbers. addPage deflates each page's content stream and writes
 * it with its page object. font, image and alpha return indices whose resources every page shares,
 * and finish writes the embedded font subsets, the one resources dictionary, the page tree,
 * catalog, info and cross-reference table last. Each object's file offset is recorded when it
 * starts, and after the first failed write nothing more is written, so the calls must come as
 * begin, addPage any number of times, then finish.
 */
#include "platform/report/pdf_document.h"

#include <QBuffer>
#include <QDateTime>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QRawFont>

#include <cstdio>

using namespace Pdf;

namespace {

// Page contents are deflated fast. On a long inventory (65 MB of page contents) level 1
// gives 11.5 MB in 0.38 s, level 3 9.7 MB in 0.46 s, the default level 6 8.1 MB in 1.0 s.
// Fonts, written once, take the default.
constexpr int kContentLevel = 3;
constexpr int kJpegQuality = 90;
// Objects numbered before any other, written at the end.
constexpr int kCatalogObject = 1;
// Page dictionaries write "/Parent 2 0 R" and "/Resources 3 0 R" as literal text and the trailer
// "/Root 1 0 R", so these numbers must stay in step with those strings.
constexpr int kPagesObject = 2;
constexpr int kResourcesObject = 3;

// A text string of the document's tables: UTF-16 with its byte order mark, in hex.
QByteArray textString(const QString &text)
{
    // Iterating QChar gives UTF-16 code units, so a character beyond U+FFFF comes out as its
    // surrogate pair; "Ab" becomes <FEFF00410062>.
    QByteArray out("<FEFF");
    for (QChar c : text)
        appendHex4(out, c.unicode());
    out += '>';
    return out;
}

QByteArray deflated(const QByteArray &data, int level)
{
    // compressBound is the worst case for this input, so one compress2 call always has room; on
    // failure an empty array is returned and the caller writes an empty stream.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                  uLong(data.size()), level)
        != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

} // namespace

PdfDocument::PdfDocument(QIODevice &out, const QSizeF &pagePoints, const QString &title, const QString &creator)
    : m_out(out)
    , m_pagePoints(pagePoints)
    , m_title(title)
    , m_creator(creator)
{
}

PdfDocument::~PdfDocument()
{
    // The zlib stream is freed only if begin managed to set it up.
    if (m_zlibReady)
        deflateEnd(&m_zlib);
}

void PdfDocument::write(const char *data, qint64 size)
{
    // Once a write fails, every later one is dropped, so m_written stops growing and later offsets
    // no longer match the file; begin reports this through its result.
    if (m_failed)
        return;
    if (m_out.write(data, size) != size) {
        m_failed = true;
        return;
    }
    // m_written is the file offset of the next byte, which startObject records for the
    // cross-reference table.
    m_written += size;
}

int PdfDocument::newObject()
{
    // An object's number is its index in m_offsets; -1 marks one numbered but not yet written,
    // which lets a reference to it be written before its body.
    m_offsets.push_back(-1);
    return int(m_offsets.size()) - 1;
}

void PdfDocument::startObject(int object)
{
    m_offsets[object] = m_written;
    QByteArray head;
    appendInt(head, object);
    head += " 0 obj\n";
    write(head);
}

void PdfDocument::writeStream(int object, const QByteArray &dictionary, const QByteArray &data)
{
    startObject(object);
    // The data is passed already compressed, so /Length is its compressed size.
    QByteArray head = "<<" + dictionary + " /Length ";
    appendInt(head, data.size());
    head += ">>\nstream\n";
    write(head);
    write(data);
    // 18 is the length of "\nendstream\nendobj\n".
    write("\nendstream\nendobj\n", 18);
}

bool PdfDocument::begin()
{
    // One deflate stream at kContentLevel is set up here and only reset for each page.
    if (deflateInit(&m_zlib, kContentLevel) != Z_OK)
        return false;
    m_zlibReady = true;
    // Bytes above 127 in the comment tell transfer programs the file is binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", 15);
    // The catalog, the page tree and the resources, written last, come first by number.
    for (int i = 0; i < kResourcesObject; ++i)
        newObject();
    return !m_failed;
}

void PdfDocument::addPage(const std::string &content)
{
    // addPage relies on begin having succeeded: it resets the stream made there instead of making
    // one.
    if (deflateReset(&m_zlib) != Z_OK) {
        m_failed = true;
        return;
    }
    // deflateBound is the worst case for this input, so one deflate with Z_FINISH must end the
    // stream; any result but Z_STREAM_END marks the document failed.
    m_deflated.resize(qsizetype(deflateBound(&m_zlib, uLong(content.size()))));
    m_zlib.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.data()));
    m_zlib.avail_in = uInt(content.size());
    m_zlib.next_out = reinterpret_cast<Bytef *>(m_deflated.data());
    m_zlib.avail_out = uInt(m_deflated.size());
    if (deflate(&m_zlib, Z_FINISH) != Z_STREAM_END) {
        m_failed = true;
        return;
    }
    // avail_out is the room left unused, so subtracting it leaves the compressed length.
    m_deflated.resize(m_deflated.size() - qsizetype(m_zlib.avail_out));
    const int contents = newObject();
    writeStream(contents, " /Filter /FlateDecode", m_deflated);
    const int page = newObject();
    startObject(page);
    // Every page has the same MediaBox in points and shares the one resources dictionary written
    // by finish.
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

void PdfDocument::finish()
{
    // Fonts are written first because writeFont sets each embedded font's object number; a font
    // whose object stays 0 is left out of /Font below.
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        writeFont(*m_fonts[i], int(i));

    // Resource names are built from the indices font(), image() and alpha() return: font 2 is /F2,
    // image 0 is /Im0.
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
        // Each entry packs fill alpha above bit 8 and stroke alpha in the low byte: 0x80FF gives
        // /ca about 0.502 and /CA 1.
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
        // Page references start a fresh line every ten, keeping the /Kids lines short.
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
    // The creation date is UTC, written as yyyyMMddHHmmss followed by Z.
    write("<< /Title " + textString(m_title) + " /Creator " + textString(m_creator) + " /Producer "
          + textString(m_creator) + " /CreationDate (D:"
          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>\nendobj\n");

    // startxref must give the byte offset where the table begins.
    const qint64 xref = m_written;
    QByteArray table = "xref\n0 ";
    appendInt(table, qint64(m_offsets.size()));
    table += "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < m_offsets.size(); ++i) {
        char entry[32];
        // Each entry is exactly 20 bytes as the table format requires; an object numbered but
        // never written has offset -1 and is clamped to 0.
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

void PdfDocument::writeFont(Font &font, int index)
{
    if (font.outlines)
        return;
    // Only glyphs flagged in used go into the subset. The six-letter tag spells the index in base
    // 26, lowest digit first: index 0 gives AAAAAA, 27 gives BBAAAA.
    const QByteArray program = font.face.subset(font.used);
    QByteArray name;
    for (int i = 0, n = index; i < 6; ++i, n /= 26)
        name += char('A' + n % 26);
    name += '+';
    name += font.name;

    // All five numbers are taken before anything is written, so the objects can refer to each
    // other; type0 is stored for the resources dictionary.
    const int type0 = newObject();
    const int cidFont = newObject();
    const int descriptor = newObject();
    const int file = newObject();
    const int toUnicode = newObject();
    font.object = type0;

    // /Length1 is the program's uncompressed size, while writeStream's /Length is the deflated
    // one.
    QByteArray dictionary = " /Length1 ";
    appendInt(dictionary, program.size());
    dictionary += " /Filter /FlateDecode";
    writeStream(file, dictionary, deflated(program, Z_DEFAULT_COMPRESSION));

    const TrueTypeFace &face = font.face;
    int flags = 32; // not a symbol font
    if (face.fixedPitch())
        flags |= 1;
    // Flag bit 1 marks fixed pitch and 64 italic, so an italic proportional face gives 96.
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
    // CapHeight takes the ascent, and StemV is one of two fixed values chosen by boldness, neither
    // measured from the face.
    appendInt(d, face.ascent());
    d += face.bold() ? " /StemV 120" : " /StemV 80";
    d += " /FontFile2 ";
    appendInt(d, file);
    d += " 0 R >>\nendobj\n";
    startObject(descriptor);
    write(d);

    QByteArray widths;
    // Runs of consecutive used glyphs become "first [w w ...]" in thousandths of an em: used
    // glyphs 3, 4, 5 and 9 give "3 [w3 w4 w5 ]" and "9 [w9 ]". The inner loop leaves g on the
    // unused glyph that ended the run, and the outer ++g passes it.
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
    // Only glyphs with a known character get an entry.
    std::vector<quint32> mapped;
    for (quint32 g = 0; g < codes.size(); ++g) {
        if (codes[g] != 0)
            mapped.push_back(g);
    }
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A beginbfchar section holds at most 100 mappings, so 250 glyphs give sections of 100, 100
    // and 50.
    for (std::size_t i = 0; i < mapped.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, mapped.size() - i);
        appendInt(cmap, qint64(n));
        cmap += " beginbfchar\n";
        for (std::size_t k = i; k < i + n; ++k) {
            cmap += '<';
            appendHex4(cmap, mapped[k]);
            cmap += "> <";
            const char32_t code = codes[mapped[k]];
            // Characters beyond U+FFFF are mapped as a surrogate pair: U+1F600 becomes <D83DDE00>.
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

    // With Identity-H encoding and an Identity CIDToGIDMap, the two-byte codes in page contents
    // are the glyph indices themselves.
    startObject(type0);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
          + QByteArray::number(cidFont) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n");
}

int PdfDocument::font(const QRawFont &raw)
{
    // One PDF font for each face, whatever the sizes drawn.
    const QByteArray face = raw.familyName().toUtf8() + '\0' + raw.styleName().toUtf8() + '\0'
        + QByteArray::number(raw.weight()) + '\0' + raw.fontTable("head");
    auto known = m_fontByFace.find(face);
    if (known == m_fontByFace.end()) {
        auto font = std::make_unique<Font>();
        // A face that cannot be loaded for embedding is marked outlines, gets an empty used list
        // and is skipped by writeFont. The name keeps ASCII letters, digits and hyphens, so "Sans
        // Serif" with style "Book" gives SansSerif-Book.
        font->outlines = !font->face.load(raw);
        // The face's name as a PDF name: letters and digits only.
        for (QChar c : raw.familyName() + QLatin1Char('-') + raw.styleName()) {
            if (c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-'))
                font->name += char(c.unicode());
        }
        // One flag per glyph of the face; writeFont subsets and lists widths from these flags.
        font->used.assign(font->outlines ? 0 : font->face.glyphCount(), false);
        m_fonts.push_back(std::move(font));
        known = m_fontByFace.emplace(face, int(m_fonts.size()) - 1).first;
    }
    return known->second;
}

int PdfDocument::image(const QImage &image, const QRect &part, qint64 key, bool smooth)
{
    // Pictures are told apart by the caller's key and the part drawn, not by their pixels; the
    // same key with another part becomes a separate object.
    const auto imageKey = std::make_tuple(key, part.x(), part.y(), part.width(), part.height());
    auto known = m_imageByKey.find(imageKey);
    if (known == m_imageByKey.end()) {
        // A part covering the whole picture is used as it is, without a copy.
        m_images.push_back(imageObject(part == image.rect() ? image : image.copy(part), smooth));
        known = m_imageByKey.emplace(imageKey, int(m_images.size()) - 1).first;
    }
    return known->second;
}

int PdfDocument::alpha(int alphas)
{
    // Indices stay valid because the list only grows.
    const auto known = std::find(m_alphas.begin(), m_alphas.end(), alphas);
    if (known != m_alphas.end())
        return int(known - m_alphas.begin());
    m_alphas.push_back(alphas);
    return int(m_alphas.size()) - 1;
}

int PdfDocument::imageObject(const QImage &source, bool smooth)
{
    // An alpha channel alone does not make a soft mask: the scan stops at the first pixel below
    // 255, and only such a pixel makes the picture translucent.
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
    if (smooth)
        dictionary += " /Interpolate true";
    const int object = newObject();
    // If the JPEG writer fails, the picture falls through to the deflated RGB form below.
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
    // Rows are copied at width × 3 bytes, leaving out QImage's row padding: a 5-pixel row copies
    // 15 of its 16 bytes.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    if (translucent) {
        // The soft mask holds one alpha byte per pixel as a DeviceGray image, linked from the
        // picture by /SMask.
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
