#include "collection/comma_text.h"

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kDelimiter = u',';

// Control characters and the space; NUL counts too, so it can never end a text early.
bool isBlank(QChar c) { return c.unicode() <= u' '; }

bool needsQuotes(const QString &item)
{
    for (QChar c : item) {
        if (isBlank(c) || c == kQuote || c == kDelimiter)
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
    QStringList items;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < size && isBlank(text.at(pos)))
            ++pos;
    };
    skipBlanks();
    while (pos < size) {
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
            if (pos + 1 == size)
                items.append(QString());
            ++pos;
            skipBlanks();
        }
    }
    return items;
}
