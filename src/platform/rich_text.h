// Formatted text as the series texts keep it: our own reader and writer of the rich text
// format's subset that a text box needs (paragraphs of formatted runs), and the plain reading
// the reports print.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

enum class RichAlignment { Left, Center, Right, Justify };

struct RichFormat {
    QString font;   // empty: the box's own font
    int size = 0;   // in half-points; 0: the box's own size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool automaticColor = true;
    quint32 color = 0; // 0xRRGGBB, used when not automatic
    bool operator==(const RichFormat &) const = default;
};

struct RichRun {
    QString text; // a tab is "\t", a line break inside the paragraph U+2028
    RichFormat format;
    bool operator==(const RichRun &) const = default;
};

struct RichParagraph {
    RichAlignment alignment = RichAlignment::Left;
    int leftIndent = 0;  // twips
    int rightIndent = 0;
    int firstIndent = 0; // of the first line, from the left indent
    QList<RichRun> runs; // never empty texts; neighbours differ in format
    bool operator==(const RichParagraph &) const = default;
};

struct RichDocument {
    QList<RichParagraph> paragraphs;
    bool operator==(const RichDocument &) const = default;
};

// A text starting with "{\rtf" is rich text.
bool isRichText(QStringView text);

// Reads a rich text, or a plain one whose line breaks end paragraphs; in a plain text each
// "{\rtf" group (an expanded block) is read as rich text in place. Never fails: what is not
// understood is left out. Nesting, numbers and table sizes are bounded, and the result is never
// larger than the input.
RichDocument readRichText(QStringView text);

// The document as rich text: one font table and colour table, each paragraph with its
// alignment and indents, each run with only the format words that changed.
QString writeRichText(const RichDocument &document);

// The characters of the document: paragraphs and line breaks as "\n", tabs kept.
QString plainTextOf(const RichDocument &document);
// The plain reading of a stored text, rich or plain.
QString richPlainText(QStringView text);

// Adjacent runs of one format joined, empty runs dropped.
void normaliseRuns(QList<RichRun> &runs);
