#include "platform/text/rich_text_document.h"

#include "platform/code_pages.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>

namespace {

// Indents are kept in twips; the document measures them in pixels of 1/96 inch.
constexpr double kTwipsPerPixel = 15.0;

Qt::Alignment qtAlignment(RichAlignment alignment)
{
    switch (alignment) {
    case RichAlignment::Center: return Qt::AlignHCenter;
    case RichAlignment::Right: return Qt::AlignRight;
    case RichAlignment::Justify: return Qt::AlignJustify;
    case RichAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

RichAlignment richAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return RichAlignment::Center;
    if (alignment & Qt::AlignRight)
        return RichAlignment::Right;
    if (alignment & Qt::AlignJustify)
        return RichAlignment::Justify;
    return RichAlignment::Left;
}

QTextBlockFormat blockFormat(const RichParagraph &paragraph)
{
    QTextBlockFormat format;
    format.setAlignment(qtAlignment(paragraph.alignment));
    format.setLeftMargin(paragraph.leftIndent / kTwipsPerPixel);
    format.setRightMargin(paragraph.rightIndent / kTwipsPerPixel);
    format.setTextIndent(paragraph.firstIndent / kTwipsPerPixel);
    return format;
}

QTextCharFormat charFormat(const RichFormat &rich)
{
    QTextCharFormat format;
    if (!rich.font.isEmpty())
        format.setFontFamilies({rich.font});
    if (rich.size > 0)
        format.setFontPointSize(rich.size / 2.0);
    format.setFontWeight(rich.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(rich.italic);
    format.setFontUnderline(rich.underline);
    format.setFontStrikeOut(rich.strikeOut);
    if (!rich.automaticColor)
        format.setForeground(QColor(QRgb(0xFF000000u | rich.color)));
    return format;
}

RichFormat richFormat(const QTextCharFormat &format, const QFont &defaultFont)
{
    RichFormat rich;
    const QStringList families = format.fontFamilies().toStringList();
    rich.font = families.isEmpty() || families.first().isEmpty() ? defaultFont.family() : families.first();
    const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                         : defaultFont.pointSizeF();
    rich.size = points > 0 ? int(std::lround(points * 2)) : 0;
    rich.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                            : defaultFont.bold();
    rich.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    rich.underline = format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
                         ? format.fontUnderline()
                         : defaultFont.underline();
    rich.strikeOut = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : defaultFont.strikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        rich.automaticColor = false;
        rich.color = format.foreground().color().rgb() & 0xFFFFFFu;
    }
    return rich;
}

// The characters a run may hold: pictures and control characters go, tabs and line breaks stay.
QString runText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator)
            continue;
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            continue;
        out += c;
    }
    return out;
}

} // namespace

void insertRichDocument(QTextCursor &cursor, const RichDocument &rich)
{
    cursor.beginEditBlock();
    for (qsizetype p = 0; p < rich.paragraphs.size(); ++p) {
        const RichParagraph &paragraph = rich.paragraphs.at(p);
        if (p == 0)
            cursor.setBlockFormat(blockFormat(paragraph));
        else
            cursor.insertBlock(blockFormat(paragraph));
        for (const RichRun &run : paragraph.runs)
            cursor.insertText(run.text, charFormat(run.format));
    }
    cursor.endEditBlock();
}

void setRichDocument(QTextDocument &document, const RichDocument &rich)
{
    document.clear();
    QTextCursor cursor(&document);
    insertRichDocument(cursor, rich);
}

RichDocument richDocumentOf(const QTextDocument &document)
{
    RichDocument rich;
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        RichParagraph paragraph;
        const QTextBlockFormat format = block.blockFormat();
        paragraph.alignment = richAlignment(format.alignment());
        paragraph.leftIndent = int(std::lround(format.leftMargin() * kTwipsPerPixel));
        paragraph.rightIndent = int(std::lround(format.rightMargin() * kTwipsPerPixel));
        paragraph.firstIndent = int(std::lround(format.textIndent() * kTwipsPerPixel));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                paragraph.runs.append(RichRun{runText(fragment.text()), richFormat(fragment.charFormat(), defaultFont)});
        }
        normaliseRuns(paragraph.runs);
        rich.paragraphs.append(std::move(paragraph));
    }
    return rich;
}

RichDocument richDocumentOfMime(const QMimeData &mime, const QTextDocument &target)
{
    for (const char *type : {"text/rtf", "text/richtext", "application/rtf"}) {
        const QString name = QString::fromLatin1(type);
        if (!mime.hasFormat(name))
            continue;
        // Rich text is 8-bit: its bytes above 127 are Windows-1252, as the writers mean them.
        const QByteArray bytes = mime.data(name);
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = decodeCodePageByte(1252, static_cast<unsigned char>(bytes.at(i)));
        return readRichText(text);
    }
    QTextDocument scratch;
    scratch.setDefaultFont(target.defaultFont());
    if (mime.hasHtml()) {
        QTextCursor cursor(&scratch);
        cursor.insertFragment(QTextDocumentFragment::fromHtml(mime.html()));
        return richDocumentOf(scratch);
    }
    if (mime.hasText())
        return readRichText(mime.text());
    return {};
}
