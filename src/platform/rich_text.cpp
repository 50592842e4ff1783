/*
 * Reads rich text, or plain text with embedded "{\rtf" blocks, into a RichDocument of paragraphs
 * made of formatted runs, and writes such a document back as rich text. Reader walks the text
 * token by token: braces push and restore a GroupState, control words change that state or the
 * destination (text, font table, colour table, skipped), and text characters join the last run of
 * the current paragraph, a new run starting whenever the resolved format differs. Fonts and
 * colours live in a DocumentTables per "{\rtf" group and are dropped when that group closes; the
 * resolved format is cached until a change clears it. writeRichText collects the fonts and colours
 * its runs use and writes control words only where a run's format differs from the one before.
 */
#include "platform/rich_text.h"

#include "foundation/ansi_codepage.h"
#include "platform/code_pages.h"

#include <QHash>

#include <algorithm>
#include <climits>

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Limits that keep hostile input cheap: deeper groups share their parent's state, longer
// tables and names are cut.
constexpr std::size_t kMaxGroupDepth = 256;
constexpr std::size_t kMaxDocuments = 64; // nested "{\rtf" groups with tables of their own
constexpr int kMaxTableEntries = 1024;
constexpr int kMaxFontNameLength = 256;
constexpr int kMaxWordLength = 32;
constexpr int kMaxParameterDigits = 10;
constexpr int kMaxSize = 3276;   // half-points
constexpr int kMaxIndent = 31680; // twips, 22 inches
constexpr int kMaxSkip = 16;     // \uc

// The line separator stands for \line inside a paragraph; the writer turns it back into \line and
// plainTextOf into a newline.
const QChar kLineBreak(char16_t(0x2028));

enum class Word {
    Rtf, FontTable, ColorTable, Font, FontCharset, DefaultFont, Red, Green, Blue,
    Plain, FontSize, Bold, Italic, Underline, UnderlineNone, Strike, ColorForeground,
    Pard, Par, Line, Tab, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    LeftIndent, RightIndent, FirstIndent, Section, Page, Cell, Row,
    Unicode, UnicodeSkip, Bin, Skip,
    LeftQuote, RightQuote, LeftDoubleQuote, RightDoubleQuote, EmDash, EnDash, Bullet,
};

// Words missing from this table are ignored once their parameter is consumed; words mapped to Skip
// make the rest of their group ignored.
const std::unordered_map<std::string_view, Word> &words()
{
    static const std::unordered_map<std::string_view, Word> table = {
        {"rtf", Word::Rtf}, {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable},
        {"f", Word::Font}, {"fcharset", Word::FontCharset}, {"deff", Word::DefaultFont},
        {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
        {"plain", Word::Plain}, {"fs", Word::FontSize}, {"b", Word::Bold}, {"i", Word::Italic},
        {"ul", Word::Underline}, {"ulnone", Word::UnderlineNone}, {"strike", Word::Strike},
        {"cf", Word::ColorForeground}, {"pard", Word::Pard}, {"par", Word::Par}, {"line", Word::Line},
        {"tab", Word::Tab}, {"ql", Word::AlignLeft}, {"qc", Word::AlignCenter}, {"qr", Word::AlignRight},
        {"qj", Word::AlignJustify}, {"li", Word::LeftIndent}, {"ri", Word::RightIndent},
        {"fi", Word::FirstIndent}, {"sect", Word::Section}, {"page", Word::Page}, {"cell", Word::Cell},
        {"row", Word::Row}, {"u", Word::Unicode}, {"uc", Word::UnicodeSkip}, {"bin", Word::Bin},
        {"info", Word::Skip}, {"stylesheet", Word::Skip}, {"pict", Word::Skip}, {"object", Word::Skip},
        {"header", Word::Skip}, {"headerl", Word::Skip}, {"headerr", Word::Skip}, {"headerf", Word::Skip},
        {"footer", Word::Skip}, {"footerl", Word::Skip}, {"footerr", Word::Skip}, {"footerf", Word::Skip},
        {"footnote", Word::Skip}, {"fldinst", Word::Skip},
        {"lquote", Word::LeftQuote}, {"rquote", Word::RightQuote}, {"ldblquote", Word::LeftDoubleQuote},
        {"rdblquote", Word::RightDoubleQuote}, {"emdash", Word::EmDash}, {"endash", Word::EnDash},
        {"bullet", Word::Bullet},
    };
    return table;
}

enum class Destination { Text, FontTable, ColorTable, Skip };

// Copied whole on each "{" and restored on the matching "}", so format and destination changes
// inside a group end with it.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1; // -1: the document's default font
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int color = 0;
    RichAlignment alignment = RichAlignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int unicodeSkip = 1;
    // On close, tables beyond this count are popped, which drops those started inside the closed
    // group.
    std::size_t documents = 0; // how many document tables are in force
};

struct FontEntry {
    QString name;
    int codePage = 1252;
};

// The tables of one "{\rtf" group. A nested one has its own fonts, and its own colours only
// once it names a colour table.
struct DocumentTables {
    QHash<int, FontEntry> fonts;
    int defaultFont = 0;
    std::vector<std::optional<quint32>> colors;
    // A nested document without a colour table of its own keeps the enclosing document's index
    // here, so its \cf numbers resolve against the outer colours.
    std::size_t colorSource = 0; // the document whose colours are in force
};

// Parameters have at most ten digits, so they fit in qint64; this narrows them into an int range.
int clamp(qint64 value, int low, int high)
{
    return int(std::clamp<qint64>(value, low, high));
}

bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

class Reader
{
public:
    explicit Reader(QStringView text)
        : m_text(text)
    {
    }

    // When the text itself starts with "{\rtf", reading ends once that outermost group closes.
    // Otherwise characters outside any group are plain text, and each "{\rtf" outside a group is
    // read as rich text until its group closes: "a{\rtf1 b}c" gives a, b and c in one paragraph.
    RichDocument read()
    {
        const bool rich = isRichText(m_text);
        while (m_pos < m_text.size()) {
            if (m_stack.empty() && m_overflow == 0) {
                if (rich && m_pos > 0)
                    break; // the document's group closed: nothing after it is text
                if (!rich && !m_text.mid(m_pos).startsWith(QLatin1String("{\\rtf"))) {
                    readPlainCharacter();
                    continue;
                }
            }
            readRichToken();
        }
        // A last paragraph with no ending break is kept, but an empty one is not, so text ending
        // in \par gives no empty paragraph after it; empty input gives none at all.
        if (!m_paragraph.runs.isEmpty())
            endParagraph();
        return std::move(m_document);
    }

private:
    // --- plain text between blocks
    void readPlainCharacter()
    {
        // "\r\n" counts as one break, as does a lone "\r" or "\n"; other control characters are
        // dropped.
        const QChar c = m_text.at(m_pos++);
        if (c == QLatin1Char('\r')) {
            if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
                ++m_pos;
            endParagraph();
        } else if (c == QLatin1Char('\n')) {
            endParagraph();
        } else if (c.unicode() >= 0x20 || c == QLatin1Char('\t')) {
            emitCharacter(c);
        }
    }

    // --- rich text
    void readRichToken()
    {
        const QChar c = m_text.at(m_pos++);
        if (c == QLatin1Char('{')) {
            m_skipPending = 0;
            openGroup();
        } else if (c == QLatin1Char('}')) {
            m_skipPending = 0;
            closeGroup();
        } else if (c == QLatin1Char('\\')) {
            readControl();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // line breaks of the file are not text
        } else if (skipFallback()) {
        } else {
            textCharacter(c);
        }
    }

    void openGroup()
    {
        // Past 256 levels groups are only counted: their contents use the parent's state, and
        // their closing braces are spent on the count before any real pop.
        if (m_stack.size() >= kMaxGroupDepth) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_state);
    }

    void closeGroup()
    {
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_stack.empty())
            return;
        // An entry left open, as in "{\f0 Name}" without ";", is still stored before the state is
        // restored.
        finishFontEntry();
        m_state = m_stack.back();
        m_stack.pop_back();
        while (m_tables.size() > m_state.documents)
            m_tables.pop_back();
        // The restored state may resolve to another format, so the cache is dropped.
        m_formatKnown = false;
    }

    // A control word or symbol after its backslash.
    void readControl()
    {
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text.at(m_pos);
        if (!isLetter(c)) {
            ++m_pos;
            readSymbol(c);
            return;
        }
        // Letters beyond 32 are still consumed so the parameter is read from the right place.
        char word[kMaxWordLength + 1];
        int length = 0;
        while (m_pos < m_text.size() && isLetter(m_text.at(m_pos))) {
            if (length < kMaxWordLength)
                word[length++] = char(m_text.at(m_pos).unicode());
            ++m_pos;
        }
        bool hasParameter = false;
        qint64 parameter = 0;
        bool negative = false;
        // A "-" is a sign only when a digit follows it; otherwise it is left to be read as text.
        if (m_pos + 1 < m_text.size() && m_text.at(m_pos) == QLatin1Char('-') && isDigit(m_text.at(m_pos + 1))) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_text.size() && isDigit(m_text.at(m_pos))) {
            // Digits beyond ten are consumed but ignored, so the value stays within qint64 and is
            // clamped later by the word that uses it.
            if (digits++ < kMaxParameterDigits)
                parameter = parameter * 10 + (m_text.at(m_pos).unicode() - '0');
            hasParameter = true;
            ++m_pos;
        }
        if (negative)
            parameter = -parameter;
        // One space after a word only ends it and is not text.
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(' '))
            ++m_pos;
        // A word of 32 letters or more is ignored.
        if (length == kMaxWordLength)
            return; // no word of ours is that long
        const auto found = words().find(std::string_view(word, std::size_t(length)));
        if (found == words().end())
            return;
        // \bin is handled before the skip and fallback checks, so its raw bytes are passed over in
        // every destination; a negative count is taken as 0 and a count past the end stops at the
        // end.
        if (found->second == Word::Bin) {
            // Raw data follows; it may hold braces, so it is passed over whatever the destination.
            m_pos += std::min<qint64>(std::max<qint64>(parameter, 0), m_text.size() - m_pos);
            return;
        }
        if (m_state.destination == Destination::Skip)
            return;
        if (skipFallback())
            return;
        applyWord(found->second, hasParameter, parameter);
    }

    void readSymbol(QChar c)
    {
        // The destination is part of the group state, so "\*" skips only the rest of its own
        // group.
        if (c == QLatin1Char('*')) {
            m_state.destination = Destination::Skip;
            return;
        }
        if (m_state.destination == Destination::Skip)
            return;
        // Exactly two hex digits are needed; otherwise the symbol is dropped and what follows is
        // read as ordinary characters. A hex byte counts as one fallback character.
        if (c == QLatin1Char('\'')) {
            int byte = -1;
            if (m_pos + 1 < m_text.size()) {
                const int high = hexValue(m_text.at(m_pos));
                const int low = hexValue(m_text.at(m_pos + 1));
                if (high >= 0 && low >= 0) {
                    byte = high * 16 + low;
                    m_pos += 2;
                }
            }
            if (byte < 0 || skipFallback())
                return;
            // A hex ";" in a font name is part of the name.
            if (m_state.destination == Destination::FontTable) {
                // Bytes in a font name are decoded as 1252 whatever the entry's charset.
                appendToFontName(decodeCodePageByte(1252, static_cast<unsigned char>(byte)));
                return;
            }
            const QChar decoded = decodeCodePageByte(currentCodePage(), static_cast<unsigned char>(byte));
            if (decoded.unicode() >= 0x20 || decoded == QLatin1Char('\t'))
                textCharacter(decoded);
            return;
        }
        if (skipFallback())
            return;
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}': textCharacter(c); break;
        case '~': textCharacter(QChar(char16_t(0x00A0))); break;
        case '-': textCharacter(QChar(char16_t(0x00AD))); break;
        case '_': textCharacter(QChar(char16_t(0x2011))); break;
        // A backslash before a line break ends a paragraph only in the text destination.
        case '\r':
        case '\n':
            if (m_state.destination == Destination::Text)
                endParagraph();
            break;
        default: break;
        }
    }

    // After "\u" the next characters are the stand-in for readers without Unicode.
    bool skipFallback()
    {
        if (m_skipPending <= 0)
            return false;
        --m_skipPending;
        return true;
    }

    void applyWord(Word word, bool hasParameter, qint64 parameter)
    {
        // A word without a parameter, or with one other than 0, turns its flag on: "\b" and "\b1"
        // set bold, "\b0" clears it.
        const bool on = !hasParameter || parameter != 0;
        switch (word) {
        case Word::Rtf: startDocument(); return;
        case Word::FontTable: m_state.destination = Destination::FontTable; return;
        // The current document's colours are emptied and made the ones in force, so its \cf
        // numbers refer to its own table from here on.
        case Word::ColorTable:
            if (!m_tables.empty()) {
                DocumentTables &tables = m_tables.back();
                tables.colors.clear();
                tables.colorSource = m_tables.size() - 1;
            }
            m_state.destination = Destination::ColorTable;
            return;
        case Word::Skip: m_state.destination = Destination::Skip; return;
        default: break;
        }
        // In the tables, words go to the table readers and leave the group's format alone.
        if (m_state.destination == Destination::FontTable) {
            fontTableWord(word, parameter);
            return;
        }
        if (m_state.destination == Destination::ColorTable) {
            colorTableWord(word, parameter);
            return;
        }
        // Every other word may change the resolved format, so the cache is dropped first.
        m_formatKnown = false;
        switch (word) {
        case Word::DefaultFont:
            if (!m_tables.empty())
                m_tables.back().defaultFont = clamp(parameter, INT_MIN, INT_MAX);
            break;
        case Word::Plain:
            m_state.font = -1;
            m_state.size = 0;
            m_state.bold = m_state.italic = m_state.underline = m_state.strikeOut = false;
            m_state.color = 0;
            break;
        // A bare \f selects font 0, not the default font.
        case Word::Font: m_state.font = clamp(parameter, 0, INT_MAX); break;
        case Word::FontSize: m_state.size = clamp(parameter, 0, kMaxSize); break;
        case Word::Bold: m_state.bold = on; break;
        case Word::Italic: m_state.italic = on; break;
        case Word::Underline: m_state.underline = on; break;
        case Word::UnderlineNone: m_state.underline = false; break;
        case Word::Strike: m_state.strikeOut = on; break;
        // An index past the end of the colour table resolves to the automatic colour.
        case Word::ColorForeground: m_state.color = clamp(parameter, 0, kMaxTableEntries); break;
        case Word::Pard:
            m_state.alignment = RichAlignment::Left;
            m_state.leftIndent = m_state.rightIndent = m_state.firstIndent = 0;
            break;
        case Word::AlignLeft: m_state.alignment = RichAlignment::Left; break;
        case Word::AlignCenter: m_state.alignment = RichAlignment::Center; break;
        case Word::AlignRight: m_state.alignment = RichAlignment::Right; break;
        case Word::AlignJustify: m_state.alignment = RichAlignment::Justify; break;
        case Word::LeftIndent: m_state.leftIndent = clamp(parameter, -kMaxIndent, kMaxIndent); break;
        case Word::RightIndent: m_state.rightIndent = clamp(parameter, -kMaxIndent, kMaxIndent); break;
        case Word::FirstIndent: m_state.firstIndent = clamp(parameter, -kMaxIndent, kMaxIndent); break;
        case Word::UnicodeSkip: m_state.unicodeSkip = clamp(parameter, 0, kMaxSkip); break;
        case Word::Par:
        case Word::Section:
        case Word::Page:
        case Word::Row: endParagraph(); break;
        case Word::Line: textCharacter(kLineBreak); break;
        case Word::Tab:
        case Word::Cell: textCharacter(QLatin1Char('\t')); break;
        case Word::Unicode: {
            const int code = clamp(parameter, -32768, 65535);
            textCharacter(QChar(char16_t(code < 0 ? code + 65536 : code)));
            m_skipPending = m_state.unicodeSkip;
            break;
        }
        case Word::LeftQuote: textCharacter(QChar(char16_t(0x2018))); break;
        case Word::RightQuote: textCharacter(QChar(char16_t(0x2019))); break;
        case Word::LeftDoubleQuote: textCharacter(QChar(char16_t(0x201C))); break;
        case Word::RightDoubleQuote: textCharacter(QChar(char16_t(0x201D))); break;
        case Word::EmDash: textCharacter(QChar(char16_t(0x2014))); break;
        case Word::EnDash: textCharacter(QChar(char16_t(0x2013))); break;
        case Word::Bullet: textCharacter(QChar(char16_t(0x2022))); break;
        default: break;
        }
    }

    void startDocument()
    {
        // Beyond 64 nested documents \rtf is ignored and the text keeps the enclosing tables and
        // format.
        if (m_tables.size() >= kMaxDocuments)
            return;
        DocumentTables tables;
        // The new document inherits the colour source, so until it names a colour table its
        // colours come from the enclosing one.
        tables.colorSource = m_tables.empty() ? 0 : m_tables.back().colorSource;
        m_tables.push_back(std::move(tables));
        // A document starts from the plain format, whatever surrounds it.
        m_state.font = -1;
        m_state.size = 0;
        m_state.bold = m_state.italic = m_state.underline = m_state.strikeOut = false;
        m_state.color = 0;
        m_state.unicodeSkip = 1;
        // Recording the count in the group state makes the closing brace of this group, which
        // restores the parent's count, drop these tables.
        m_state.documents = m_tables.size();
        m_formatKnown = false;
    }

    void fontTableWord(Word word, qint64 parameter)
    {
        if (word == Word::Font) {
            finishFontEntry();
            m_fontEntry = FontEntry();
            m_fontNumber = clamp(parameter, 0, INT_MAX);
            m_fontEntryOpen = true;
        } else if (word == Word::FontCharset && m_fontEntryOpen) {
            m_fontEntry.codePage = codePageOfCharset(clamp(parameter, 0, 255));
        } else if (word == Word::Unicode && m_fontEntryOpen) {
            const int code = clamp(parameter, -32768, 65535);
            appendToFontName(QChar(char16_t(code < 0 ? code + 65536 : code)));
            m_skipPending = m_state.unicodeSkip;
        }
    }

    void appendToFontName(QChar c)
    {
        // Control characters and the line separator never enter a name; names are cut at 256
        // characters.
        if (c.unicode() < 0x20 || c == kLineBreak)
            return;
        if (m_fontEntryOpen && m_fontEntry.name.size() < kMaxFontNameLength)
            m_fontEntry.name += c;
    }

    void finishFontEntry()
    {
        if (!m_fontEntryOpen)
            return;
        m_fontEntryOpen = false;
        if (m_tables.empty())
            return;
        DocumentTables &tables = m_tables.back();
        // A document holds at most 1024 font numbers, but redefining a number it already has
        // always replaces the entry.
        if (tables.fonts.size() < kMaxTableEntries || tables.fonts.contains(m_fontNumber))
            tables.fonts.insert(m_fontNumber, m_fontEntry);
        m_formatKnown = false;
    }

    void colorTableWord(Word word, qint64 parameter)
    {
        // Components are clamped to 0 to 255 and packed as 0xRRGGBB: "\red255\green128\blue0;"
        // stores 0xFF8000. Until some component is given m_color stays empty, so a bare ";" stores
        // an empty entry, the automatic colour.
        const quint32 value = quint32(clamp(parameter, 0, 255));
        switch (word) {
        case Word::Red: m_color = (m_color.value_or(0) & 0x00FFFF) | (value << 16); break;
        case Word::Green: m_color = (m_color.value_or(0) & 0xFF00FF) | (value << 8); break;
        case Word::Blue: m_color = (m_color.value_or(0) & 0xFFFF00) | value; break;
        default: break;
        }
    }

    void textCharacter(QChar c)
    {
        switch (m_state.destination) {
        case Destination::Text: emitCharacter(c); break;
        case Destination::FontTable:
            if (c == QLatin1Char(';'))
                finishFontEntry();
            else
                appendToFontName(c);
            break;
        case Destination::ColorTable:
            if (c == QLatin1Char(';')) {
                // m_color is reset after every ";", whether or not the table had room to store it.
                if (!m_tables.empty() && m_tables.back().colors.size() < std::size_t(kMaxTableEntries))
                    m_tables.back().colors.push_back(m_color);
                m_color.reset();
                m_formatKnown = false;
            }
            break;
        case Destination::Skip: break;
        }
    }

    // The code page of a "\'hh" in the current font.
    int currentCodePage()
    {
        // Outside the text destination the code page is 1252.
        if (m_state.destination != Destination::Text)
            return 1252;
        if (!m_formatKnown)
            resolveFormat();
        return m_codePage;
    }

    void resolveFormat()
    {
        m_format = RichFormat();
        m_codePage = 1252;
        if (!m_tables.empty()) {
            const DocumentTables &tables = m_tables.back();
            // Font -1 means the document's \deff font. A font number missing from the table leaves
            // the format's default name and code page 1252.
            const int number = m_state.font < 0 ? tables.defaultFont : m_state.font;
            const auto font = tables.fonts.constFind(number);
            if (font != tables.fonts.cend()) {
                m_format.font = font->name;
                m_codePage = font->codePage;
            }
            // \cf0 is usually the table's empty first entry, the automatic colour.
            const auto &colors = m_tables[tables.colorSource].colors;
            const auto index = std::size_t(m_state.color);
            if (index < colors.size() && colors[index]) {
                m_format.automaticColor = false;
                m_format.color = *colors[index];
            }
        }
        m_format.size = m_state.size;
        m_format.bold = m_state.bold;
        m_format.italic = m_state.italic;
        m_format.underline = m_state.underline;
        m_format.strikeOut = m_state.strikeOut;
        m_formatKnown = true;
    }

    void emitCharacter(QChar c)
    {
        // Control characters are not text; the tab is.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return;
        if (!m_formatKnown)
            resolveFormat();
        QList<RichRun> &runs = m_paragraph.runs;
        // Characters join the last run while the format matches, so a run covers each stretch of
        // one format.
        if (runs.isEmpty() || !(runs.last().format == m_format))
            runs.append(RichRun{QString(), m_format});
        runs.last().text += c;
    }

    void endParagraph()
    {
        // The paragraph takes the alignment and indents in force when it ends, not when it began.
        m_paragraph.alignment = m_state.alignment;
        m_paragraph.leftIndent = m_state.leftIndent;
        m_paragraph.rightIndent = m_state.rightIndent;
        m_paragraph.firstIndent = m_state.firstIndent;
        m_document.paragraphs.append(std::move(m_paragraph));
        m_paragraph = RichParagraph();
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    std::size_t m_overflow = 0; // groups deeper than the limit, still to close
    std::vector<DocumentTables> m_tables;
    int m_skipPending = 0;

    FontEntry m_fontEntry; // the font table entry being read
    int m_fontNumber = 0;
    bool m_fontEntryOpen = false;
    std::optional<quint32> m_color; // the colour table entry being read

    RichFormat m_format; // the format of the state, resolved through the tables
    int m_codePage = 1252;
    bool m_formatKnown = false;

    RichParagraph m_paragraph;
    RichDocument m_document;
};

// --- writing

QString hexByte(unsigned char byte)
{
    // Two lower-case hex digits, high nibble first.
    static const char digits[] = "0123456789abcdef";
    const char pair[2] = {digits[byte >> 4], digits[byte & 15]};
    return QString::fromLatin1(pair, 2);
}

void appendEscaped(QString &out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\t') {
            out += QLatin1String("\\tab ");
        } else if (c == kLineBreak) {
            out += QLatin1String("\\line ");
        } else if (u < 0x20) {
            // control characters are not text
        } else if (u < 0x80) {
            out += c;
        } else {
            const int byte = ansiByte(u);
            if (byte >= 0) {
                out += QLatin1String("\\'") + hexByte(static_cast<unsigned char>(byte));
            } else {
                out += QLatin1String("\\u") + QString::number(qint16(u)) + QLatin1Char('?');
            }
        }
    }
}

// The font name's ";" would end the entry early, so it goes as a hex byte.
void appendFontName(QString &out, const QString &name)
{
    QString escaped;
    appendEscaped(escaped, name);
    // appendEscaped leaves ";" as it is; as \'3b the reader adds it to the name instead of ending
    // the entry.
    escaped.replace(QLatin1Char(';'), QLatin1String("\\'3b"));
    out += escaped;
}

} // namespace

bool isRichText(QStringView text)
{
    // Only this exact prefix counts: no leading whitespace, and the letters must be lower case.
    return text.startsWith(QLatin1String("{\\rtf"));
}

RichDocument readRichText(QStringView text)
{
    return Reader(text).read();
}

// Drops empty runs and joins neighbours of equal format: bold "a", plain "", bold "b" become bold
// "ab".
void normaliseRuns(QList<RichRun> &runs)
{
    QList<RichRun> joined;
    joined.reserve(runs.size());
    for (RichRun &run : runs) {
        if (run.text.isEmpty())
            continue;
        if (!joined.isEmpty() && joined.last().format == run.format)
            joined.last().text += run.text;
        else
            joined.append(std::move(run));
    }
    runs = std::move(joined);
}

QString writeRichText(const RichDocument &document)
{
    // Fonts and colours are kept in order of first use; a font's position is its \f number, and a
    // colour's position plus one is its \cf number, as the table starts with an empty entry for
    // the automatic colour.
    QStringList fonts;
    QList<quint32> colors;
    for (const RichParagraph &paragraph : document.paragraphs) {
        for (const RichRun &run : paragraph.runs) {
            if (!fonts.contains(run.format.font))
                fonts.append(run.format.font);
            if (!run.format.automaticColor && !colors.contains(run.format.color))
                colors.append(run.format.color);
        }
    }

    // \deff0 makes the first collected font the default, matching state.font below.
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        out += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(i);
        appendFontName(out, fonts.at(i));
        out += QLatin1String(";}");
    }
    out += QLatin1String("}{\\colortbl ;");
    for (const quint32 color : colors)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(color >> 16).arg((color >> 8) & 0xFF).arg(color & 0xFF);
    out += QLatin1String("}\\viewkind4\\uc1");

    // The state the reader is in: the plain format in the default font (the first one).
    RichFormat state;
    state.font = fonts.value(0);
    const RichFormat plain = state;
    for (const RichParagraph &paragraph : document.paragraphs) {
        // \pard clears the previous paragraph's alignment and indents; it does not touch the
        // character format, so state carries on across paragraphs.
        out += QLatin1String("\r\n\\pard");
        switch (paragraph.alignment) {
        case RichAlignment::Left: break;
        case RichAlignment::Center: out += QLatin1String("\\qc"); break;
        case RichAlignment::Right: out += QLatin1String("\\qr"); break;
        case RichAlignment::Justify: out += QLatin1String("\\qj"); break;
        }
        if (paragraph.leftIndent)
            out += QStringLiteral("\\li%1").arg(paragraph.leftIndent);
        if (paragraph.rightIndent)
            out += QStringLiteral("\\ri%1").arg(paragraph.rightIndent);
        if (paragraph.firstIndent)
            out += QStringLiteral("\\fi%1").arg(paragraph.firstIndent);
        bool wordWritten = true;
        for (const RichRun &run : paragraph.runs) {
            const RichFormat &f = run.format;
            // After \plain the state is the plain one, so the checks below write again every
            // attribute the run still needs: a bold run of size 0 after a bold run of size 24
            // gives "\plain\b ".
            if (f.size != state.size && f.size == 0) {
                // Only the plain format goes back to the box's own size.
                out += QLatin1String("\\plain");
                state = plain;
                wordWritten = true;
            }
            if (f.font != state.font) {
                out += QStringLiteral("\\f%1").arg(fonts.indexOf(f.font));
                wordWritten = true;
            }
            if (f.size != state.size) {
                out += QStringLiteral("\\fs%1").arg(f.size);
                wordWritten = true;
            }
            // Writes the on or off word only when the flag differs from the state.
            const auto toggle = [&](bool now, bool before, const char *onWord, const char *offWord) {
                if (now != before) {
                    out += QLatin1String(now ? onWord : offWord);
                    wordWritten = true;
                }
            };
            toggle(f.bold, state.bold, "\\b", "\\b0");
            toggle(f.italic, state.italic, "\\i", "\\i0");
            toggle(f.underline, state.underline, "\\ul", "\\ulnone");
            toggle(f.strikeOut, state.strikeOut, "\\strike", "\\strike0");
            if (f.automaticColor != state.automaticColor || (!f.automaticColor && f.color != state.color)) {
                // Automatic colour is \cf0, the table's empty first entry.
                out += QStringLiteral("\\cf%1").arg(f.automaticColor ? 0 : colors.indexOf(f.color) + 1);
                wordWritten = true;
            }
            state = f;
            // The space ends the last word so the run's text is not read into it, as in "\b
            // Hello"; with no word written no space is added.
            if (wordWritten)
                out += QLatin1Char(' ');
            wordWritten = false;
            appendEscaped(out, run.text);
        }
        // Each paragraph ends with \par, the last one too; the reader makes no empty paragraph
        // after the final \par.
        out += QLatin1String("\\par");
    }
    out += QLatin1String("\r\n}");
    return out;
}

// Paragraphs are joined by one newline with none after the last. Line separators also become
// newlines, so \line and \par cannot be told apart in the result.
QString plainTextOf(const RichDocument &document)
{
    QString out;
    for (qsizetype p = 0; p < document.paragraphs.size(); ++p) {
        if (p > 0)
            out += QLatin1Char('\n');
        for (const RichRun &run : document.paragraphs.at(p).runs)
            out += run.text;
    }
    out.replace(kLineBreak, QLatin1Char('\n'));
    return out;
}

QString richPlainText(QStringView text)
{
    return plainTextOf(readRichText(text));
}
