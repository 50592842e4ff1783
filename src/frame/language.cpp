/*
 * Reads the program's language files and answers text lookups from them. Raw bytes are decoded by
 * their byte-order mark, cut into lines at CR, LF or CRLF, and each line is trimmed of blanks.
 * parse builds a table of case-folded sections and keys, while languageFileSectionLines returns
 * the untouched lines of one section. Language holds at most one parsed file, replaced by each
 * SetLanguage call. Translate answers from that file, falls back to the English default and
 * records what the file lacks. Registered windows re-apply their texts through the languageChanged
 * signal that SetLanguage emits.
 */
#include "frame/language.h"

#include "foundation/ansi_codepage.h"
#include "platform/folders.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

namespace {

Q_LOGGING_CATEGORY(lcLanguage, "orrindel.frame.language")

QString decode(const QByteArray &bytes)
{
    // Input shorter than the mark never matches, so an empty or one-byte file falls through to the
    // code page.
    const auto startsWith = [&bytes](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char b : mark) {
            if (static_cast<unsigned char>(bytes[i++]) != b)
                return false;
        }
        return true;
    };
    // The mark is cut off before decoding so it does not become a character at the start of the
    // first line.
    if (startsWith({0xEF, 0xBB, 0xBF}))
        return QString::fromUtf8(bytes.mid(3));
    if (startsWith({0xFF, 0xFE})) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (startsWith({0xFE, 0xFF})) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    return fromAnsi(bytes);
}

// Blanks are spaces and control characters; other white space, such as the no-break space
// that French texts put before a colon, belongs to the text.
QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // For an all-blank text the first loop reaches end, so the second loop never runs and the
    // result is empty.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

// Trimming before folding makes "Key =" and "key=" the same key, and "[General]" and "[ GENERAL ]"
// the same section.
QString folded(QStringView name)
{
    return trimBlanks(name).toString().toCaseFolded();
}

// CR, LF and CRLF each end a line, so "a\r\nb" gives "a","b" while "a\r\rb" gives "a","","b". A
// final line without a terminator is kept, and a trailing terminator adds no empty line. The views
// point into `text`, which must outlive the list.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

} // namespace

// English falls to the default and gets an empty name, which SetLanguage takes as no file to load.
QString languageFileName(int code)
{
    switch (code) {
    case LanguageSpanish: return QStringLiteral("Spanish.INI");
    case LanguageFrench: return QStringLiteral("French.INI");
    case LanguageGerman: return QStringLiteral("German.INI");
    case LanguageItalian: return QStringLiteral("Italian.INI");
    case LanguagePortuguese: return QStringLiteral("Portuguese.INI");
    case LanguageNorwegian: return QStringLiteral("Norwegian.INI");
    case LanguageDutch: return QStringLiteral("Dutch.INI");
    default: return QString();
    }
}

LanguageFile LanguageFile::parse(const QByteArray &bytes)
{
    LanguageFile file;
    const QString text = decode(bytes);
    QString section;
    bool inSection = false; // lines before the first section, and in a repeated one, are skipped
    for (QStringView raw : splitLines(text)) {
        const QStringView line = trimBlanks(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            section = folded(line.sliced(1, line.size() - 2));
            // The section is entered with an empty table, so a section without entries still
            // counts as present and any later header of the same name is recognised as a repeat.
            inSection = !file.m_sections.contains(section);
            if (inSection)
                file.m_sections.insert(section, {});
            continue;
        }
        // The first "=" splits key from value, so "a=b=c" gives key "a" and value "b=c". Lines
        // without "=" are ignored.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0)
            continue;
        QHash<QString, QString> &entries = file.m_sections[section];
        const QString key = folded(line.first(equals));
        if (!entries.contains(key))
            entries.insert(key, trimBlanks(line.sliced(equals + 1)).toString());
    }
    return file;
}

QStringList languageFileSectionLines(const QByteArray &bytes, const QString &section)
{
    const QString wanted = folded(section);
    QStringList lines;
    bool inSection = false;
    // Unlike parse, the lines keep their "=" and the case of their keys. Once the wanted section
    // has begun, the next header of any name ends the reading.
    bool found = false;
    // The decoded text must outlive the loop: the lines are views into it.
    const QString text = decode(bytes);
    for (QStringView raw : splitLines(text)) {
        const QStringView line = trimBlanks(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            if (found)
                break; // a repeated section of the name is not read
            inSection = folded(line.sliced(1, line.size() - 2)) == wanted;
            found = inSection;
            continue;
        }
        if (inSection)
            lines.append(line.toString());
    }
    return lines;
}

QString trimmedOfBlanks(QStringView text)
{
    return trimBlanks(text).toString();
}

std::optional<QString> LanguageFile::value(const QString &section, const QString &key) const
{
    // Both names are folded as parse stored them, so a lookup ignores case and surrounding blanks.
    const auto found = m_sections.constFind(folded(section));
    if (found == m_sections.constEnd())
        return std::nullopt;
    const auto entry = found->constFind(folded(key));
    if (entry == found->constEnd())
        return std::nullopt;
    return *entry;
}

Language::Language(QObject *parent)
    : QObject(parent)
{
}

bool Language::SetLanguage(int code)
{
    bool readable = true;
    // The old file is dropped first. When the read fails no file is loaded, so Translate returns
    // the defaults and records no misses. English leaves it empty too. An absent file instead
    // loads an empty LanguageFile, so every lookup misses and is recorded. The code and the signal
    // change even when the read fails.
    m_LanguageList.reset();
    const QString name = languageFileName(code);
    if (!name.isEmpty()) {
        const QString path = Folders::programFile(name);
        if (!QFileInfo::exists(path)) {
            m_LanguageList = LanguageFile();
        } else {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                m_LanguageList = LanguageFile::parse(file.readAll());
            } else {
                qCWarning(lcLanguage) << "cannot read" << path << file.errorString();
                readable = false;
            }
        }
    }
    m_Currentlanguage = code;
    emit languageChanged();
    return readable;
}

QString Language::Translate(const QString &section, const QString &key, const QString &defaultText) const
{
    if (!m_LanguageList)
        return defaultText;
    std::optional<QString> text = m_LanguageList->value(section, key);
    if (!text) {
        // Only asked-for texts are recorded, as given and not folded, so the same key asked for in
        // two cases is listed twice.
        m_missingKeys.insert(section + QLatin1Char('/') + key);
        return defaultText;
    }
    return *text;
}

void Language::addClient(QObject *window, std::function<void()> apply)
{
    // With `window` as the context, Qt drops the connection when `window` is destroyed.
    connect(this, &Language::languageChanged, window, std::move(apply));
}
