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
// a list: `visit(QStringView item)` runs for each item up to `maxItems` (-1: all). A quoted item
// is passed decoded, in a buffer that the next item reuses. Returns the number of items.
template <typename Visit>
qsizetype forEachCommaItem(QStringView text, qsizetype maxItems, Visit &&visit)
{
    const auto blank = [](QChar c) { return c.unicode() <= u' '; };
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
            while (pos < size) {
                if (text[pos] == u'"') {
                    if (pos + 1 < size && text[pos + 1] == u'"') {
                        decoded += u'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                decoded += text[pos++];
            }
            visit(QStringView(decoded));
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
