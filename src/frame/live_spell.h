// Live spell checking of the main window's rich text fields: one field at a time is watched,
// and while the option is on its misspelt words are underlined as the user types.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextEdit>

#include <memory>

class SpellChecker;

struct WordSpan {
    int start = 0;
    int length = 0;
    bool operator==(const WordSpan &) const = default;
};

// Words of `text` the checker does not know. Numbers, words with digits in them and single
// letters are never reported; an apostrophe inside a word belongs to it.
QList<WordSpan> misspelledWords(const QString &text, const SpellChecker &checker);

class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    SpellHighlighter(const SpellChecker &checker, QObject *parent);

protected:
    void highlightBlock(const QString &text) override;

private:
    const SpellChecker &m_checker;
};

class LiveSpell : public QObject
{
    Q_OBJECT
public:
    explicit LiveSpell(QObject *parent = nullptr);
    ~LiveSpell() override;

    // The live checking option. The dictionary is read the first time it is needed.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // The field whose words are checked, and that the edit menu's commands act on.
    void watch(QTextEdit *field);
    QTextEdit *watched() const { return m_watched; }

    // The dictionary follows the program's language ("de", "en_GB", …).
    void setLocale(const QString &localeName);
    // The checker with its dictionary loaded when one is installed.
    SpellChecker &checker();

private:
    void rehighlight();

    std::unique_ptr<SpellChecker> m_checker;
    QPointer<QTextEdit> m_watched;
    SpellHighlighter *m_highlighter = nullptr;
    QString m_locale;
    bool m_active = false;
    bool m_loaded = false;
};
