#include "collection/comma_text.h"

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kDelimiter = u',';

// Control characters and the space separate items when read. NUL is none of them: it is a
// character of its item, so a stray NUL never splits a field and moves the ones after it.
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; }

bool needsQuotes(QStringView item)
{
    // NUL included, so an item holding one reads back whole wherever it stands.
    for (QChar c : item) {
        if (c.unicode() <= u' ' || c == kQuote || c == kDelimiter)
            return true;
    }
    return false;
}

QString quoted(const QString &item)
{
    QString out = item;
    out.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + out + kQuote;
}

} // namespace

QString toCommaText(const QStringList &items)
{
    // A lone empty item must still read back as one item.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += kDelimiter;
        out += needsQuotes(items.at(i)) ? quoted(items.at(i)) : items.at(i);
    }
    return out;
}

QStringList fromCommaText(const QString &text)
{
    return fromCommaText(text, -1);
}

QStringList fromCommaText(const QString &text, qsizetype maxItems)
{
    QStringList items;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < size && isBlank(text.at(pos)))
            ++pos;
    };
    skipBlanks();
    while (pos < size && items.size() != maxItems) {
        QString item;
        if (text.at(pos) == kQuote) {
            // Up to the closing quote, a doubled quote standing for one; an unclosed item
            // takes the rest of the text.
            ++pos;
            while (pos < size) {
                if (text.at(pos) == kQuote) {
                    if (pos + 1 < size && text.at(pos + 1) == kQuote) {
                        item += kQuote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += text.at(pos++);
            }
        } else {
            const qsizetype start = pos;
            while (pos < size && !isBlank(text.at(pos)) && text.at(pos) != kDelimiter)
                ++pos;
            item = text.mid(start, pos - start);
        }
        items.append(item);
        skipBlanks();
        if (pos < size && text.at(pos) == kDelimiter) {
            // A comma that ends the text stands before one more, empty item.
            if (pos + 1 == size && items.size() != maxItems)
                items.append(QString());
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

void appendCommaItem(QString &out, QStringView item, bool first)
{
    if (!first)
        out += kDelimiter;
    if (!needsQuotes(item)) {
        out += item;
        return;
    }
    out += kQuote;
    for (QChar c : item) {
        if (c == kQuote)
            out += kQuote;
        out += c;
    }
    out += kQuote;
}
