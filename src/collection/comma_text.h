// The class library's comma text: a string list as one line of comma-separated items, items
// with blanks, commas or double quotes in double quotes. Stored files rely on its exact form.
#pragma once

#include <QString>
#include <QStringList>

QString toCommaText(const QStringList &items);
QStringList fromCommaText(const QString &text);
// The first `maxItems` items only; the rest of the text is not read.
QStringList fromCommaText(const QString &text, qsizetype maxItems);

// The items of a comma text one at a time, read as fromCommaText reads them but without making
// a list: `visit(QStringView item)` runs for each item up to `maxItems` (-1: all). The view
// points into `text`, or, for a quoted item with doubled quotes, into a buffer that the next
// item reuses. Returns the number of items.
template <typename Visit>
qsizetype forEachCommaItem(QStringView text, qsizetype maxItems, Visit &&visit)
{
    const auto blank = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; };
    QString decoded;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    qsizetype count = 0;
    while (pos < size && blank(text[pos]))
        ++pos;
    while (pos < size && count != maxItems) {
        if (text[pos] == u'"') {
            decoded.resize(0);
            ++pos;
            // Runs between quotes are taken whole; an item without doubled quotes is passed
            // as it stands in the text.
            qsizetype start = pos;
            bool doubled = false;
            while (pos < size) {
                if (text[pos] == u'"') {
                    if (pos + 1 < size && text[pos + 1] == u'"') {
                        decoded += text.mid(start, pos + 1 - start);
                        pos += 2;
                        start = pos;
                        doubled = true;
                        continue;
                    }
                    break;
                }
                ++pos;
            }
            const QStringView run = text.mid(start, pos - start);
            if (pos < size)
                ++pos; // the closing quote
            if (doubled) {
                decoded += run;
                visit(QStringView(decoded));
            } else {
                visit(run);
            }
        } else {
            const qsizetype start = pos;
            while (pos < size && !blank(text[pos]) && text[pos] != u',')
                ++pos;
            visit(text.mid(start, pos - start));
        }
        ++count;
        while (pos < size && blank(text[pos]))
            ++pos;
        if (pos < size && text[pos] == u',') {
            if (pos + 1 == size && count != maxItems) {
                visit(QStringView());
                ++count;
            }
            ++pos;
            while (pos < size && blank(text[pos]))
                ++pos;
        }
    }
    return count;
}

// Appends one item to a comma text being written, after a comma unless it is the first; quoted
// as toCommaText quotes it. A text of one empty item is written by toCommaText alone.
void appendCommaItem(QString &out, QStringView item, bool first);
