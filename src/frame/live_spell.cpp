/*
 * Finds misspelt words in a text and underlines them in one watched rich text field.
 * misspelledWords scans the text into words and asks the checker about each one. SpellHighlighter
 * applies the result block by block. LiveSpell owns the checker, reads its dictionary on first
 * need, and rebuilds the highlighter whenever the option or the field changes.
 */
#include "frame/live_spell.h"

#include "platform/spell_checker.h"

#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>

namespace {

bool isWordChar(QChar c)
{
    // Non-spacing marks count as part of a word so that combining accents do not split it, and
    // both the straight and the typographic apostrophe join words such as "don't".
    return c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QChar(0x2019) || c.category() == QChar::Mark_NonSpacing;
}

bool worthChecking(QStringView word)
{
    if (word.size() < 2)
        return false;
    for (QChar c : word) {
        // A word with any digit in it, such as "A4", is skipped.
        if (c.isDigit())
            return false;
    }
    return true;
}

} // namespace

QList<WordSpan> misspelledWords(const QString &text, const SpellChecker &checker)
{
    QList<WordSpan> found;
    if (!checker.isLoaded())
        return found;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && !isWordChar(text[i]))
            ++i;
        qsizetype end = i;
        while (end < n && isWordChar(text[end]))
            ++end;
        // quotes around a word are not part of it
        qsizetype start = i;
        while (start < end && !text[start].isLetterOrNumber())
            ++start;
        qsizetype last = end;
        while (last > start && !text[last - 1].isLetterOrNumber())
            --last;
        const QStringView word = QStringView(text).sliced(start, last - start);
        if (worthChecking(word) && !checker.check(word.toString()))
            found.append({int(start), int(last - start)});
        // The scan resumes after the whole span, including the quotes that were cut off.
        i = end;
    }
    return found;
}

SpellHighlighter::SpellHighlighter(const SpellChecker &checker, QObject *parent)
    : QSyntaxHighlighter(parent)
    , m_checker(checker)
{
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    QTextCharFormat misspelt;
    misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelt.setUnderlineColor(Qt::red);
    // Each block is checked on its own, so the spans are relative to the block and no word runs
    // across two blocks.
    for (const WordSpan &span : misspelledWords(text, m_checker))
        setFormat(span.start, span.length, misspelt);
}

LiveSpell::LiveSpell(QObject *parent)
    : QObject(parent)
    , m_checker(std::make_unique<SpellChecker>())
{
}

LiveSpell::~LiveSpell() = default;

SpellChecker &LiveSpell::checker()
{
    // The flag is set before loading, so the load is tried once however it ends.
    if (!m_loaded) {
        m_loaded = true;
        m_checker->load(m_locale);
    }
    return *m_checker;
}

void LiveSpell::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    rehighlight();
}

void LiveSpell::watch(QTextEdit *field)
{
    if (m_watched == field)
        return;
    m_watched = field;
    rehighlight();
}

void LiveSpell::setLocale(const QString &localeName)
{
    if (m_locale == localeName)
        return;
    m_locale = localeName;
    // Before the first load only the name is stored, and checker() later loads that locale.
    if (m_loaded) {
        m_checker->load(m_locale);
        if (m_highlighter) {
            const QSignalBlocker quiet(m_highlighter->document());
            m_highlighter->rehighlight();
        }
    }
}

void LiveSpell::rehighlight()
{
    // Underlines are layout formats, never part of the text; the field must not report a change
    // for them, or the owner of the text would take it for an edit.
    QTextDocument *previous = m_highlighter ? m_highlighter->document() : nullptr;
    {
        const QSignalBlocker quiet(previous);
        delete m_highlighter; // clears its underlines
        m_highlighter = nullptr;
    }
    // A destroyed field reads as null through the QPointer, so then, as with the option off, no
    // highlighter remains.
    if (!m_active || !m_watched)
        return;
    QTextDocument *document = m_watched->document();
    const QSignalBlocker quiet(document);
    // Calling checker() here is what reads the dictionary the first time the option takes effect.
    m_highlighter = new SpellHighlighter(checker(), this);
    m_highlighter->setDocument(document);
    m_highlighter->rehighlight(); // at once, not after the next turn of the event loop
}
