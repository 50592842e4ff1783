/*
 * Holds a settings file as sections of parsed entries, each keeping its raw line, so bytes()
 * writes back unchanged entries as they were read; comment and blank lines are not kept. parse
 * scans the bytes the way QSettings does, splitting headers and key=value lines. value, contains,
 * setValue and remove work only on the root ("[General]") section, converting text to a QVariant
 * through QSettings-style unescaping and back through its escaping. The helpers mirror QSettings'
 * key escaping ("%XX", "%UXXXX", backslash for slash) and value escaping (quotes, backslash
 * escapes, "@"-prefixed kinds).
 */
#include "platform/ini_file.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Strips the blanks isBlank knows from both ends; an all-blank text gives an empty array.
QByteArray trimmed(QByteArrayView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from).toByteArray();
}

// Returns -1 for a non-hex character; callers test for >= 0.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Never cuts below limit, so a tab that came from an escape such as "\t" stays while raw blanks
// after it go.
void chopTrailingSpaces(QString &text, qsizetype limit)
{
    qsizetype n = text.size();
    while (n > limit && (text.at(n - 1) == u' ' || text.at(n - 1) == u'\t'))
        --n;
    text.truncate(n);
}

// A value's text as QSettings unescapes it: quotes, backslash escapes, and commas outside
// quotes making a list. True when it is a list.
bool unescapedStringList(QByteArrayView text, QString &single, QStringList &list)
{
    // Each pair maps the letter after a backslash to the character it stands for.
    static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                       {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipSpaces = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipSpaces();
    qsizetype chopLimit = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char e = text[i++];
            bool done = false;
            for (const auto &escape : kEscapes) {
                if (e == escape[0]) {
                    single += QLatin1Char(escape[1]);
                    done = true;
                    break;
                }
            }
            if (!done) {
                if (e == 'x') {
                    char16_t code = 0;
                    bool any = false;
                    // Every hex digit that follows is taken, shifted into 16 bits, so only the
                    // last four count: "\x41" gives 'A', "\x12345" gives U+2345.
                    while (i < n && hexValue(text[i]) >= 0) {
                        code = char16_t((code << 4) + hexValue(text[i]));
                        ++i;
                        any = true;
                    }
                    // A "\x" with no digits adds nothing.
                    if (any)
                        single += QChar(code);
                } else if (e >= '0' && e <= '7') {
                    // Octal digits are read the same way: "\101" gives 1x64 + 0x8 + 1 = 65, 'A'.
                    char16_t code = char16_t(e - '0');
                    while (i < n && text[i] >= '0' && text[i] <= '7') {
                        code = char16_t((code << 3) + (text[i] - '0'));
                        ++i;
                    }
                    single += QChar(code);
                } else if (e == '\n' || e == '\r') {
                    // A backslash before the line end carries the value on to the next line.
                    if (i < n && (text[i] == '\n' || text[i] == '\r') && text[i] != e)
                        ++i;
                }
                // Any other escaped character is dropped, as QSettings drops it.
            }
            // Everything so far came from escapes, so trailing blanks up to here survive the later
            // chop.
            chopLimit = single.size();
        } else if (c == '"') {
            ++i;
            // Once any quote is seen the item is not chopped; spaces after a closing quote are
            // skipped, so "\"a b\" , c" gives "a b" and "c".
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == ',' && !inQuotes) {
            // A quoted item keeps its trailing blanks; an unquoted one loses them down to
            // chopLimit.
            if (!quoted)
                chopTrailingSpaces(single, chopLimit);
            isList = true;
            list.append(single);
            single.clear();
            quoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
        } else {
            // A plain run up to the next backslash, quote or comma is decoded as UTF-8 in one
            // piece.
            qsizetype j = i + 1;
            while (j < n && text[j] != '\\' && text[j] != '"' && text[j] != ',')
                ++j;
            single += QString::fromUtf8(text.sliced(i, j - i));
            i = j;
        }
    }
    // Without a comma, list stays empty; with one, the last item joins it too, so "a,b" gives
    // ["a", "b"] and "a," gives ["a", ""].
    if (!quoted)
        chopTrailingSpaces(single, chopLimit);
    if (isList)
        list.append(single);
    return isList;
}

QVariant variantOf(const QString &text)
{
    // "@ByteArray(...)" becomes Latin-1 bytes, "@String(...)" text, the listed kinds an invalid
    // variant; any other text starting with "@" is returned as it stands.
    if (text.startsWith(u'@')) {
        if (text.endsWith(u')')) {
            if (text.startsWith(QLatin1String("@ByteArray(")))
                return QByteArray(QStringView(text).sliced(11).chopped(1).toLatin1());
            if (text.startsWith(QLatin1String("@String(")))
                return QStringView(text).sliced(8).chopped(1).toString();
            // "@Variant(...)", "@Rect(...)" and the like: kinds this program never stores.
            if (text.startsWith(QLatin1String("@Variant(")) || text.startsWith(QLatin1String("@DateTime("))
                || text.startsWith(QLatin1String("@Rect(")) || text.startsWith(QLatin1String("@Size("))
                || text.startsWith(QLatin1String("@Point(")) || text == QLatin1String("@Invalid()"))
                return {};
        }
        // "@@" is an escaped "@", as iniValueText writes it: "@@x" reads back as "@x".
        if (text.startsWith(QLatin1String("@@")))
            return text.sliced(1);
    }
    return text;
}

// QSettings' form of a text value: quoted when it holds ",", ";" or "=" or starts or ends
// with a blank; control characters (and, in byte arrays, every byte above 127) as "\x" escapes.
QByteArray escapedString(const QString &text, bool bytes)
{
    QByteArray out;
    bool needsQuotes = false;
    // After "\0" or a "\x" escape a hex digit would be read as part of that escape, so each such
    // digit is escaped too: NUL then 'a' gives "\0\x61".
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && ch < 0x80 && hexValue(char(ch)) >= 0) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case 0:
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            // Control characters always, and in byte mode every character from 0x7F, become "\x"
            // escapes in lower-case hex.
            if (ch <= 0x1F || (ch >= 0x7F && bytes)) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (bytes || ch < 0x80) {
                out += char(ch);
            } else if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += QStringView(text).sliced(i, 2).toUtf8();
                ++i;
            } else {
                out += QStringView(text).sliced(i, 1).toUtf8();
            }
        }
    }
    // The test is on the escaped output: " a" is written as "\" a\"", while "a=b" is quoted for
    // its "=".
    if (needsQuotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

// Letters, digits, '_', '-' and '.' stay; '/' becomes '\'; other characters up to 0xFF become
// "%XX" and the rest "%UXXXX" in upper-case hex, so a space gives "%20" and U+263A gives "%U263A".
QByteArray iniEscapedKey(const QString &key)
{
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHexDigits[ch / 16];
            out += kHexDigits[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(ch >> shift) & 0xF];
        }
    }
    return out;
}

QString iniUnescapedKey(const QByteArray &key)
{
    const QString decoded = QString::fromUtf8(key);
    QString out;
    const qsizetype size = decoded.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar ch = decoded.at(i);
        // Every backslash reads as '/', the reverse of iniEscapedKey.
        if (ch == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        // A '%' at the very end stays; otherwise first is still inside the text.
        if (ch != u'%' || i == size - 1) {
            out += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded.at(first) == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        // When the digits run past the end or are not hex, the '%' is kept and the scan resumes at
        // the next character.
        const ushort code = first + digits <= size ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

QByteArray iniValueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // A byte array is wrapped as "@ByteArray(...)" and escaped in byte mode, so its bytes
        // above 0x7E go out as "\x" escapes.
        return escapedString(QLatin1String("@ByteArray(") + QString::fromLatin1(bytes) + QLatin1Char(')'), true);
    }
    QString text = value.toString();
    // A leading '@' is doubled so variantOf does not read the text as a kind prefix.
    if (text.startsWith(u'@'))
        text.prepend(u'@');
    return escapedString(text, false);
}

QVariant iniValueFromText(const QByteArray &text)
{
    QString single;
    QStringList list;
    if (unescapedStringList(text, single, list)) {
        QStringList values;
        for (const QString &item : list) {
            const QVariant one = variantOf(item);
            // An item that decodes to a byte array or an invalid kind is kept as its raw text, so
            // the result is always a list of strings.
            values << (one.typeId() == QMetaType::QString ? one.toString() : item);
        }
        return values;
    }
    return variantOf(single);
}

} // namespace

IniFile IniFile::parse(const QByteArray &bytes)
{
    IniFile ini;
    QByteArrayView data(bytes);
    // A UTF-8 byte order mark at the start is skipped.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    const qsizetype n = data.size();
    Section *section = nullptr;
    // An existing root section is reused, so values before any header and any later "[General]"
    // land in one section.
    const auto enterRoot = [&] {
        section = ini.rootSection();
        if (!section) {
            ini.m_sections.push_back(Section{true, QByteArrayLiteral("[General]"), {}});
            section = &ini.m_sections.back();
        }
    };
    qsizetype pos = 0;
    while (pos < n) {
        while (pos < n && isBlank(data[pos]))
            ++pos;
        if (pos >= n)
            break;
        // A line that starts with ';' is skipped to its end.
        if (data[pos] == ';') {
            while (pos < n && data[pos] != '\n' && data[pos] != '\r')
                ++pos;
            continue;
        }
        // One line: a quoted text or a backslash carries it past a line end; ";" outside quotes
        // starts a comment, which the next round skips.
        const qsizetype start = pos;
        qsizetype equals = -1;
        bool inQuotes = false;
        while (pos < n) {
            const char c = data[pos];
            if ((c == '\n' || c == '\r') && !inQuotes)
                break;
            // A backslash takes the next byte with it, so an escaped quote or line end does not
            // end the line; after an escaped "\n\r" or "\r\n" both bytes are taken.
            if (c == '\\') {
                pos += 2;
                if (pos < n && pos >= 2 && ((data[pos - 1] == '\n' && data[pos] == '\r')
                                            || (data[pos - 1] == '\r' && data[pos] == '\n')))
                    ++pos;
                continue;
            }
            if (c == '"')
                inQuotes = !inQuotes;
            else if (c == '=' && !inQuotes && equals < 0)
                equals = pos;
            else if (c == ';' && !inQuotes && pos > start)
                break;
            ++pos;
        }
        // The backslash step can pass n, so pos is pulled back before slicing.
        pos = std::min(pos, n);
        const QByteArrayView line = data.sliced(start, pos - start);
        if (line.startsWith('[')) {
            qsizetype close = line.indexOf(']');
            // Only the bracketed name decides the root; a header without ']' uses the rest of the
            // line, and "GENERAL" matches too.
            const QByteArray name = trimmed(close < 0 ? line.sliced(1) : line.sliced(1, close - 1));
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                enterRoot();
            } else {
                ini.m_sections.push_back(Section{false, trimmed(line), {}});
                section = &ini.m_sections.back();
            }
            continue;
        }
        if (equals < 0)
            continue; // QSettings skips a line without "="
        if (!section)
            enterRoot();
        Entry entry;
        // The key is the text before the first '=' outside quotes, trimmed and unescaped, the
        // value the text after it: "a%20b = x" gives key "a b" and value "x".
        entry.key = iniUnescapedKey(trimmed(data.sliced(start, equals - start)));
        // The whole line is kept so bytes() writes an unchanged entry exactly as read.
        entry.line = trimmed(line);
        entry.value = trimmed(data.sliced(equals + 1, pos - equals - 1));
        section->entries.push_back(std::move(entry));
    }
    return ini;
}

IniFile::Section *IniFile::rootSection()
{
    const auto found = std::find_if(m_sections.begin(), m_sections.end(), [](const Section &s) { return s.root; });
    return found == m_sections.end() ? nullptr : &*found;
}

const IniFile::Section *IniFile::rootSection() const
{
    // The cast only shares the lookup; nothing is modified.
    return const_cast<IniFile *>(this)->rootSection();
}

QVariant IniFile::value(const QString &name) const
{
    const Section *root = rootSection();
    if (!root)
        return {};
    // The last of repeated keys counts, as in QSettings.
    for (auto entry = root->entries.rbegin(); entry != root->entries.rend(); ++entry) {
        if (entry->key == name)
            return iniValueFromText(entry->value);
    }
    return {};
}

bool IniFile::contains(const QString &name) const
{
    const Section *root = rootSection();
    return root && std::any_of(root->entries.begin(), root->entries.end(),
                               [&](const Entry &entry) { return entry.key == name; });
}

void IniFile::setValue(const QString &name, const QVariant &value)
{
    Section *root = rootSection();
    if (!root) {
        // A new root section goes first, so the written file starts with "[General]".
        m_sections.insert(m_sections.begin(), Section{true, QByteArrayLiteral("[General]"), {}});
        root = &m_sections.front();
    }
    Entry entry;
    entry.key = name;
    entry.value = iniValueText(value);
    // The line is rebuilt from the escaped key, so the key's spelling in the file is not kept.
    entry.line = iniEscapedKey(name) + '=' + entry.value;
    auto &entries = root->entries;
    qsizetype last = -1;
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i) {
        if (entries[std::size_t(i)].key == name)
            last = i;
    }
    if (last < 0) {
        entries.push_back(std::move(entry));
        return;
    }
    // The value takes the place of the one that counted; earlier repeats go.
    entries[std::size_t(last)] = std::move(entry);
    // Erasing downward leaves the indexes still to visit unchanged.
    for (qsizetype i = last - 1; i >= 0; --i) {
        if (entries[std::size_t(i)].key == name)
            entries.erase(entries.begin() + i);
    }
}

void IniFile::remove(const QString &name)
{
    // Only the root section is searched; keys in groups stay.
    if (Section *root = rootSection()) {
        auto &entries = root->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.key == name; }),
                      entries.end());
    }
}

QByteArray IniFile::bytes() const
{
    QByteArray out;
    bool first = true;
    for (const Section &section : m_sections) {
        // An empty root section is left out, header and all.
        if (section.root && section.entries.empty())
            continue;
        // Sections are separated by a blank line; each entry ends with '\n'.
        if (!first)
            out += '\n';
        first = false;
        out += section.header;
        out += '\n';
        for (const Entry &entry : section.entries) {
            out += entry.line;
            out += '\n';
        }
    }
    return out;
}
