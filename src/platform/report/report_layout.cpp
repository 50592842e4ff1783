/*
 * Converts a report template to and from XML. read checks the input size, then Reader walks the
 * document with QXmlStreamReader: one report element holding at most one page, groups and bands,
 * and objects inside bands. Each attribute is checked against a range or one of the name tables,
 * and the first failure ends the read with the message of that first failure and the parser's line
 * and column. write produces the same structure and leaves out an attribute only when its value
 * matches the default that reading keeps for an absent attribute, so a written layout reads back
 * as the same template.
 */
#include "platform/report/report_layout.h"

#include "platform/report/report_template.h"

#include <QBuffer>
#include <QImageReader>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <optional>

namespace ReportLayout {
namespace {

// Limits on the layout: page and object sizes in millimetres, font sizes in points.
constexpr double kMaxMillimetres = 2000;
constexpr double kMinFontPoints = 1;
constexpr double kMaxFontPoints = 400;

// Pairs an XML word with an enum value. Each table below serves both directions: choice turns a
// word into a value when reading, and nameOf turns a value into a word when writing.
template <typename E>
struct Name {
    const char *text;
    E value;
};

constexpr Name<BandKind> kBandKinds[] = {
    {"title", BandKind::Title}, {"pageHeader", BandKind::PageHeader},
    {"groupHeader", BandKind::GroupHeader}, {"detail", BandKind::Detail},
    {"groupFooter", BandKind::GroupFooter}, {"summary", BandKind::Summary},
    {"pageFooter", BandKind::PageFooter},
};
constexpr Name<ObjectKind> kObjectKinds[] = {
    {"label", ObjectKind::Label}, {"dbText", ObjectKind::DBText}, {"dbCalc", ObjectKind::DBCalc},
    {"memo", ObjectKind::Memo}, {"dbMemo", ObjectKind::DBMemo},
    {"systemVariable", ObjectKind::SystemVariable}, {"variable", ObjectKind::Variable},
    {"shape", ObjectKind::Shape}, {"line", ObjectKind::Line}, {"barCode", ObjectKind::BarCode},
    {"dbBarCode", ObjectKind::DBBarCode}, {"picture", ObjectKind::Picture},
    {"dbPicture", ObjectKind::DBPicture},
};
constexpr Name<CalcFunction> kCalcs[] = {
    {"sum", CalcFunction::Sum}, {"count", CalcFunction::Count}, {"average", CalcFunction::Average},
    {"minimum", CalcFunction::Minimum}, {"maximum", CalcFunction::Maximum},
};
constexpr Name<CalcScope> kScopes[] = {
    {"group", CalcScope::Group}, {"page", CalcScope::Page}, {"report", CalcScope::Report},
};
constexpr Name<SystemVariableKind> kSystemVariables[] = {
    {"pageNumber", SystemVariableKind::PageNumber}, {"pageCount", SystemVariableKind::PageCount},
    {"pageNofM", SystemVariableKind::PageNofM}, {"printDate", SystemVariableKind::PrintDate},
    {"printTime", SystemVariableKind::PrintTime}, {"printDateTime", SystemVariableKind::PrintDateTime},
};
constexpr Name<ShapeKind> kShapes[] = {
    {"rectangle", ShapeKind::Rectangle}, {"roundRect", ShapeKind::RoundRect},
    {"ellipse", ShapeKind::Ellipse},
};
// Keyed by the integer form of the flag, so the table can be constexpr and compared with a plain
// ==.
constexpr Name<Qt::Alignment::Int> kAlignments[] = {
    {"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter}, {"right", Qt::AlignRight},
};

// Finds the word for a value by a linear scan of its table.
template <typename E, size_t N>
const char *nameOf(const Name<E> (&names)[N], E value)
{
    for (const auto &n : names) {
        if (n.value == value)
            return n.text;
    }
    // A value missing from the table is written as the table's first word. For an alignment that
    // combines several horizontal flags, the result is "left".
    return names[0].text;
}

// An invalid colour is written as "transparent", and the colour reader turns that word back into
// an invalid QColor, so the round trip is exact.
QString colorText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("transparent");
}

// The shortest text that reads back as the same number.
QString numberText(double value)
{
    // Uses the shortest form that still parses back to the same double. For example, 0.1 becomes
    // "0.1", not "0.10000000000000001".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

class Reader
{
public:
    explicit Reader(const QByteArray &xml) : m_xml(xml) {}

    // Reads into a local template and moves it to out only on success, so a failed read leaves out
    // as it was.
    bool read(ReportTemplate &out, QString &error)
    {
        const bool ok = readDocument(out);
        if (!ok) {
            // Uses the reader's own first message if one was recorded, otherwise the parser's. The
            // position reported is wherever the stream stopped.
            const QString why = m_error.isEmpty() ? m_xml.errorString() : m_error;
            error = QStringLiteral("line %1, column %2: %3")
                        .arg(m_xml.lineNumber()).arg(m_xml.columnNumber()).arg(why);
        }
        return ok;
    }

private:
    QXmlStreamReader m_xml;
    QString m_error;
    // Counts objects across all bands, so that the whole-layout cap holds no matter how the
    // objects are split between bands.
    int m_objects = 0;

    bool fail(const QString &why)
    {
        // Only the first failure is kept, so the generic messages raised while callers unwind
        // cannot hide the real cause.
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    // Moves to the next start element; false at the parent's end (or on a refused token).
    bool nextChild(bool &ok)
    {
        // Skips comments, processing instructions and whitespace text. Three things are refused: a
        // DTD, an entity reference and any non-whitespace text. A false return with ok still true
        // means the parent element's end tag was reached.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            switch (token) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::DTD:
                ok = fail(QStringLiteral("a document type declaration is not allowed"));
                return false;
            case QXmlStreamReader::EntityReference:
                ok = fail(QStringLiteral("unknown entity"));
                return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) {
                    ok = fail(QStringLiteral("unexpected text"));
                    return false;
                }
                break;
            default:
                break;
            }
        }
        // Running out of tokens before the parent's end tag means the document was cut short or
        // the parser stopped on an error.
        ok = fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("unexpected end of the layout"));
        return false;
    }

    // An absent optional attribute gives an empty string, and an absent required attribute gives
    // nullopt. Callers cannot tell an absent optional attribute from one that is present but
    // empty.
    std::optional<QString> text(const char *name, bool required = false)
    {
        const auto attrs = m_xml.attributes();
        if (!attrs.hasAttribute(QLatin1String(name))) {
            if (required)
                fail(QStringLiteral("missing attribute \"%1\"").arg(QLatin1String(name)));
            return required ? std::nullopt : std::optional<QString>(QString());
        }
        QString value = attrs.value(QLatin1String(name)).toString();
        // The length cap applies whether or not the attribute is required.
        if (value.size() > kMaxTextLength) {
            fail(QStringLiteral("attribute \"%1\" is too long").arg(QLatin1String(name)));
            return std::nullopt;
        }
        return value;
    }

    bool number(const char *name, double &value, double minimum, double maximum)
    {
        const auto attrs = m_xml.attributes();
        // An absent attribute leaves value unchanged, so the field keeps its default.
        if (!attrs.hasAttribute(QLatin1String(name)))
            return true;
        bool ok = false;
        const double read = attrs.value(QLatin1String(name)).toDouble(&ok);
        // Refuses text that is not a number, NaN and infinity. Both bounds are inclusive.
        if (!ok || !std::isfinite(read) || read < minimum || read > maximum)
            return fail(QStringLiteral("attribute \"%1\" must be a number from %2 to %3")
                            .arg(QLatin1String(name)).arg(minimum).arg(maximum));
        value = read;
        return true;
    }

    bool integer(const char *name, int &value, int minimum, int maximum)
    {
        // Starts from the current value, so an absent attribute passes the range check and leaves
        // value unchanged.
        double read = value;
        if (!number(name, read, minimum, maximum))
            return false;
        // Refuses fractions after the range check. For example, "2.5" fails here, while "2.0" is
        // stored as 2.
        if (read != std::floor(read))
            return fail(QStringLiteral("attribute \"%1\" must be a whole number").arg(QLatin1String(name)));
        value = static_cast<int>(read);
        return true;
    }

    bool flag(const char *name, bool &value)
    {
        const auto t = text(name);
        if (!t)
            return false;
        // An empty or absent flag keeps the default.
        if (t->isEmpty())
            return true;
        // Accepts only the exact lowercase words "true" and "false". "True" and "1" are refused.
        if (*t == QLatin1String("true") || *t == QLatin1String("false")) {
            value = *t == QLatin1String("true");
            return true;
        }
        return fail(QStringLiteral("attribute \"%1\" must be true or false").arg(QLatin1String(name)));
    }

    bool color(const char *name, QColor &value)
    {
        const auto t = text(name);
        if (!t)
            return false;
        if (t->isEmpty())
            return true;
        if (*t == QLatin1String("transparent")) {
            value = QColor();
            return true;
        }
        const QColor read = QColor::fromString(*t);
        // QColor::fromString also accepts names such as "red", but only '#'-prefixed forms that it
        // parses are allowed through.
        if (!t->startsWith(QLatin1Char('#')) || !read.isValid())
            return fail(QStringLiteral("attribute \"%1\" must be #rrggbb or transparent").arg(QLatin1String(name)));
        value = read;
        return true;
    }

    template <typename E, size_t N>
    bool choice(const char *name, const Name<E> (&names)[N], E &value, bool required = false)
    {
        const auto t = text(name, required);
        if (!t)
            return false;
        // An empty optional choice keeps the default. An empty required choice falls through to
        // the loop and is refused as unknown, since no table has an empty word.
        if (t->isEmpty() && !required)
            return true;
        for (const auto &n : names) {
            if (*t == QLatin1String(n.text)) {
                value = n.value;
                return true;
            }
        }
        return fail(QStringLiteral("unknown %1 \"%2\"").arg(QLatin1String(name), *t));
    }

    // The current element may contain whitespace and comments but no child element. If nextChild
    // refused a token, ok carries that failure.
    bool endOfEmptyElement()
    {
        bool ok = true;
        if (nextChild(ok))
            return fail(QStringLiteral("unexpected element <%1>").arg(m_xml.name()));
        return ok;
    }

    bool readDocument(ReportTemplate &out)
    {
        ReportTemplate report;
        bool ok = true;
        // An empty document, or one holding only comments, has no report element.
        if (!nextChild(ok))
            return ok ? fail(QStringLiteral("no report element")) : false;
        if (m_xml.name() != QLatin1String("report"))
            return fail(QStringLiteral("the layout must start with <report>"));
        int version = 0;
        // The version attribute must be present and must be a whole number from 1 to 1000000. The
        // text call enforces presence, because integer alone would accept a missing attribute.
        if (!text("version", true) || !integer("version", version, 1, 1000000))
            return false;
        // Older layout versions are read. A version above ReportTemplate::kVersion is refused.
        if (version > ReportTemplate::kVersion)
            return fail(QStringLiteral("layout version %1 is newer than this program reads").arg(version));
        const auto name = text("name");
        const auto pipeline = text("pipeline");
        const auto textFile = text("textFile");
        if (!name || !pipeline || !textFile)
            return false;
        report.name = *name;
        report.pipeline = *pipeline;
        report.textFileName = *textFile;

        bool pageSeen = false;
        while (nextChild(ok)) {
            const auto element = m_xml.name();
            if (element == QLatin1String("page")) {
                if (pageSeen)
                    return fail(QStringLiteral("a second <page>"));
                pageSeen = true;
                if (!readPage(report.page))
                    return false;
            } else if (element == QLatin1String("group")) {
                // The group cap is checked before the group is added, so at most kMaxGroups groups
                // are read.
                if (static_cast<int>(report.groups.size()) >= kMaxGroups)
                    return fail(QStringLiteral("more than %1 groups").arg(kMaxGroups));
                ReportGroup group;
                const auto field = text("field", true);
                if (!field)
                    return false;
                group.field = *field;
                if (group.field.isEmpty())
                    return fail(QStringLiteral("a group needs a field"));
                report.groups.push_back(group);
                if (!endOfEmptyElement())
                    return false;
            } else if (element == QLatin1String("band")) {
                if (static_cast<int>(report.bands.size()) >= kMaxBands)
                    return fail(QStringLiteral("more than %1 bands").arg(kMaxBands));
                ReportBand band;
                // Passes only the number of groups declared so far, so a group band must appear
                // after the group it names.
                if (!readBand(band, static_cast<int>(report.groups.size())))
                    return false;
                report.bands.push_back(std::move(band));
            } else {
                return fail(QStringLiteral("unexpected element <%1>").arg(element));
            }
        }
        // The loop also stops when nextChild refuses a token, and in that case ok is false.
        if (!ok)
            return false;
        // Nothing but comments may follow the report element.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return fail(QStringLiteral("a second top element"));
            if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace())
                return fail(QStringLiteral("unexpected text"));
            if (token == QXmlStreamReader::DTD)
                return fail(QStringLiteral("a document type declaration is not allowed"));
        }
        // A premature-end error from the parser is let through here, because the report element
        // has already closed.
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return fail(m_xml.errorString());
        // The margins must leave a positive area. For example, a page 210 wide with left and right
        // margins of 20 leaves 170, but margins of 105 and 105 leave 0 and are refused.
        const double usableWidth = report.page.width - report.page.leftMargin - report.page.rightMargin;
        const double usableHeight = report.page.height - report.page.topMargin - report.page.bottomMargin;
        if (usableWidth <= 0 || usableHeight <= 0)
            return fail(QStringLiteral("the margins leave no room on the page"));
        out = std::move(report);
        return true;
    }

    bool readPage(ReportPage &page)
    {
        // Each attribute is optional and keeps the template's default when absent. The page's
        // width and height must be at least 10 millimetres.
        return number("width", page.width, 10, kMaxMillimetres)
            && number("height", page.height, 10, kMaxMillimetres)
            && number("left", page.leftMargin, 0, kMaxMillimetres)
            && number("top", page.topMargin, 0, kMaxMillimetres)
            && number("right", page.rightMargin, 0, kMaxMillimetres)
            && number("bottom", page.bottomMargin, 0, kMaxMillimetres)
            && endOfEmptyElement();
    }

    bool readBand(ReportBand &band, int groupCount)
    {
        // A band must have a kind, and its height is optional.
        if (!choice("kind", kBandKinds, band.kind, true) || !number("height", band.height, 0, kMaxMillimetres))
            return false;
        if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter) {
            // Only group bands carry a group number, and for them it must be present. It must also
            // name a group already declared, as checked just below.
            if (!text("group", true) || !integer("group", band.group, 0, kMaxGroups))
                return false;
            if (band.group >= groupCount)
                return fail(QStringLiteral("band names group %1, which is not declared before it").arg(band.group));
        }
        bool ok = true;
        while (nextChild(ok)) {
            if (m_xml.name() != QLatin1String("object"))
                return fail(QStringLiteral("unexpected element <%1>").arg(m_xml.name()));
            if (static_cast<int>(band.objects.size()) >= kMaxObjectsPerBand)
                return fail(QStringLiteral("more than %1 objects in a band").arg(kMaxObjectsPerBand));
            // Counts before the object is read, so a layout with one object too many fails at that
            // object.
            if (++m_objects > kMaxObjects)
                return fail(QStringLiteral("more than %1 objects").arg(kMaxObjects));
            ReportObject object;
            if (!readObject(object, groupCount))
                return false;
            band.objects.push_back(std::move(object));
        }
        return ok;
    }

    bool readObject(ReportObject &o, int groupCount)
    {
        if (!choice("kind", kObjectKinds, o.kind, true))
            return false;
        // All text attributes are fetched first, so that one that is too long stops the read
        // before any field of the object is set.
        const auto name = text("name");
        const auto textValue = text("text");
        const auto pipeline = text("pipeline");
        const auto field = text("field");
        const auto format = text("format");
        const auto family = text("font");
        const auto style = text("fontStyle");
        if (!name || !textValue || !pipeline || !field || !format || !family || !style)
            return false;
        o.name = *name;
        o.text = *textValue;
        o.pipeline = *pipeline;
        o.field = *field;
        o.displayFormat = *format;
        // An empty or absent font keeps the object's default family.
        if (!family->isEmpty())
            o.font.family = *family;
        // Style words are separated by spaces. They may come in any order, and repeats are
        // allowed. An unknown word fails the read.
        for (const QString &word : style->split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word == QLatin1String("bold"))
                o.font.bold = true;
            else if (word == QLatin1String("italic"))
                o.font.italic = true;
            else if (word == QLatin1String("underline"))
                o.font.underline = true;
            else
                return fail(QStringLiteral("unknown font style \"%1\"").arg(word));
        }
        // Read as an integer through the table and converted after every attribute check has
        // passed. An absent align attribute gives left.
        Qt::Alignment::Int align = Qt::AlignLeft;
        if (!number("left", o.left, 0, kMaxMillimetres) || !number("top", o.top, 0, kMaxMillimetres)
            || !number("width", o.width, 0, kMaxMillimetres) || !number("height", o.height, 0, kMaxMillimetres)
            || !number("fontSize", o.font.pointSize, kMinFontPoints, kMaxFontPoints)
            || !color("fontColor", o.fontColor) || !color("color", o.color)
            || !choice("align", kAlignments, align) || !flag("wordWrap", o.wordWrap) || !flag("stretch", o.stretch)
            || !color("penColor", o.penColor) || !number("penWidth", o.penWidth, 0, 50)
            || !color("brushColor", o.brushColor) || !color("barColor", o.barColor)
            || !choice("calc", kCalcs, o.calc) || !choice("scope", kScopes, o.scope)
            || !choice("reset", kScopes, o.reset) || !integer("group", o.group, -1, kMaxGroups)
            || !choice("variable", kSystemVariables, o.systemVariable) || !choice("shape", kShapes, o.shape))
            return false;
        o.alignment = Qt::Alignment(align);
        // An object tied to a group must name a declared group. This covers a calculation with
        // group scope and a variable that resets per group.
        const bool groupScoped = (o.kind == ObjectKind::DBCalc && o.scope == CalcScope::Group)
            || (o.kind == ObjectKind::Variable && o.reset == CalcScope::Group);
        if (groupScoped && (o.group < 0 || o.group >= groupCount))
            return fail(QStringLiteral("object \"%1\" names a group that is not declared").arg(o.name));
        // A count calculation needs no field, since it counts records whatever their values are.
        const bool needsField = o.readsField() && !(o.kind == ObjectKind::DBCalc && o.calc == CalcFunction::Count);
        if (needsField && o.field.isEmpty())
            return fail(QStringLiteral("object \"%1\" needs a field").arg(o.name));

        bool ok = true;
        // Only a picture object may contain text, and every other object must be empty.
        if (o.kind != ObjectKind::Picture)
            return endOfEmptyElement();
        // A picture object holds its picture as Base64 text.
        QByteArray base64;
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::Characters) {
                // Checked before appending. Base64 needs 4 characters for every 3 bytes, and 16
                // characters of slack are allowed. For example, a cap of 300 bytes would allow at
                // most 416 characters of text.
                if (base64.size() + m_xml.text().size() > kMaxPictureBytes * 4 / 3 + 16)
                    return fail(QStringLiteral("picture of \"%1\" is too large").arg(o.name));
                base64 += m_xml.text().toLatin1();
            } else if (token == QXmlStreamReader::EndElement) {
                break;
            } else if (token == QXmlStreamReader::StartElement) {
                return fail(QStringLiteral("unexpected element <%1>").arg(m_xml.name()));
            } else if (token == QXmlStreamReader::Invalid) {
                return fail(m_xml.errorString());
            }
        }
        if (m_xml.atEnd())
            return fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("unexpected end of the layout"));
        // trimmed removes only leading and trailing whitespace. Aborting on decoding errors makes
        // any character outside the Base64 alphabet fail the read instead of being skipped.
        const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("picture of \"%1\" is not Base64").arg(o.name));
        o.pictureData = *decoded;
        // An empty picture is allowed and leaves the object without an image.
        if (!o.pictureData.isEmpty()) {
            QBuffer buffer(&o.pictureData);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            // QImageReader::size reads only the image header, so the size limit is applied before
            // any pixels are decoded.
            const QSize size = reader.size();
            // A picture claiming a huge size would allocate before it fails.
            if (!size.isValid() || size.width() > 8000 || size.height() > 8000)
                return fail(QStringLiteral("picture of \"%1\" cannot be read").arg(o.name));
            o.picture = reader.read();
            if (o.picture.isNull())
                return fail(QStringLiteral("picture of \"%1\" cannot be read").arg(o.name));
        }
        return ok;
    }
};

} // namespace

// The size check comes before any parsing, so an oversized layout is refused without being read.
bool read(const QByteArray &xml, ReportTemplate &out, QString &error)
{
    if (xml.size() > kMaxLayoutBytes) {
        error = QStringLiteral("the layout is larger than %1 bytes").arg(kMaxLayoutBytes);
        return false;
    }
    Reader reader(xml);
    return reader.read(out, error);
}

QByteArray write(const ReportTemplate &report)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    // Always writes the current version, whatever version was read.
    w.writeAttribute(QStringLiteral("version"), QString::number(ReportTemplate::kVersion));
    w.writeAttribute(QStringLiteral("name"), report.name);
    w.writeAttribute(QStringLiteral("pipeline"), report.pipeline);
    // The text file attribute is left out when empty, which reads back as an empty name.
    if (!report.textFileName.isEmpty())
        w.writeAttribute(QStringLiteral("textFile"), report.textFileName);

    // Every page attribute is written, even when it equals the default.
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), numberText(report.page.width));
    w.writeAttribute(QStringLiteral("height"), numberText(report.page.height));
    w.writeAttribute(QStringLiteral("left"), numberText(report.page.leftMargin));
    w.writeAttribute(QStringLiteral("top"), numberText(report.page.topMargin));
    w.writeAttribute(QStringLiteral("right"), numberText(report.page.rightMargin));
    w.writeAttribute(QStringLiteral("bottom"), numberText(report.page.bottomMargin));

    for (const ReportGroup &group : report.groups) {
        w.writeEmptyElement(QStringLiteral("group"));
        w.writeAttribute(QStringLiteral("field"), group.field);
    }
    // A default-constructed object supplies the values that put compares against, matching what
    // reading keeps for absent attributes.
    const ReportObject defaults;
    for (const ReportBand &band : report.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), QLatin1String(nameOf(kBandKinds, band.kind)));
        w.writeAttribute(QStringLiteral("height"), numberText(band.height));
        // The group number is written only for group bands, matching where the reader requires it.
        if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter)
            w.writeAttribute(QStringLiteral("group"), QString::number(band.group));
        for (const ReportObject &o : band.objects) {
            // A picture needs a start element so that its Base64 text can go inside. Every other
            // object is written as an empty element.
            const bool picture = o.kind == ObjectKind::Picture;
            if (picture)
                w.writeStartElement(QStringLiteral("object"));
            else
                w.writeEmptyElement(QStringLiteral("object"));
            // Writes the attribute only when it differs from the default that the reader would
            // otherwise keep.
            auto put = [&](const char *name, const QString &value, const QString &defaultValue) {
                if (value != defaultValue)
                    w.writeAttribute(QLatin1String(name), value);
            };
            w.writeAttribute(QStringLiteral("kind"), QLatin1String(nameOf(kObjectKinds, o.kind)));
            put("name", o.name, {});
            // The position and size are always written, even at their defaults.
            w.writeAttribute(QStringLiteral("left"), numberText(o.left));
            w.writeAttribute(QStringLiteral("top"), numberText(o.top));
            w.writeAttribute(QStringLiteral("width"), numberText(o.width));
            w.writeAttribute(QStringLiteral("height"), numberText(o.height));
            put("text", o.text, {});
            put("pipeline", o.pipeline, {});
            put("field", o.field, {});
            put("format", o.displayFormat, {});
            // Text-drawing objects always state their font and size. Other objects state them only
            // when they differ from the defaults.
            if (o.isText()) {
                w.writeAttribute(QStringLiteral("font"), o.font.family);
                w.writeAttribute(QStringLiteral("fontSize"), numberText(o.font.pointSize));
            } else {
                put("font", o.font.family, defaults.font.family);
                put("fontSize", numberText(o.font.pointSize), numberText(defaults.font.pointSize));
            }
            // Every object keeps what it read, whether it draws text or not.
            QStringList style;
            if (o.font.bold)
                style << QStringLiteral("bold");
            if (o.font.italic)
                style << QStringLiteral("italic");
            if (o.font.underline)
                style << QStringLiteral("underline");
            put("fontStyle", style.join(QLatin1Char(' ')), {});
            put("fontColor", colorText(o.fontColor), colorText(defaults.fontColor));
            put("color", colorText(o.color), colorText(defaults.color));
            // Only the horizontal alignment bits are saved, since the reader knows only left,
            // center and right.
            put("align", QLatin1String(nameOf(kAlignments, Qt::Alignment::Int(o.alignment & Qt::AlignHorizontal_Mask))),
                QStringLiteral("left"));
            // A false flag is written as nothing, which reads back as the default. The reader
            // therefore relies on the default being false.
            put("wordWrap", o.wordWrap ? QStringLiteral("true") : QString(), {});
            put("stretch", o.stretch ? QStringLiteral("true") : QString(), {});
            put("penColor", colorText(o.penColor), colorText(defaults.penColor));
            put("penWidth", numberText(o.penWidth), numberText(defaults.penWidth));
            put("brushColor", colorText(o.brushColor), colorText(defaults.brushColor));
            put("barColor", colorText(o.barColor), colorText(defaults.barColor));
            put("calc", QLatin1String(nameOf(kCalcs, o.calc)), QStringLiteral("sum"));
            put("scope", QLatin1String(nameOf(kScopes, o.scope)), QStringLiteral("report"));
            put("reset", QLatin1String(nameOf(kScopes, o.reset)), QStringLiteral("report"));
            // A group of -1 is left out, and the reader's range for this attribute starts at -1.
            put("group", QString::number(o.group), QStringLiteral("-1"));
            put("variable", QLatin1String(nameOf(kSystemVariables, o.systemVariable)), QStringLiteral("pageNumber"));
            put("shape", QLatin1String(nameOf(kShapes, o.shape)), QStringLiteral("rectangle"));
            if (picture) {
                // The Base64 text has no line breaks, so once the reader trims surrounding
                // whitespace it decodes without errors.
                w.writeCharacters(QString::fromLatin1(o.pictureData.toBase64()));
                w.writeEndElement();
            }
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

} // namespace ReportLayout
