/*
 * Walks the misspelled words of a text field, in its selection or in its whole text, one at a
 * time. findNext scans from m_position up to m_end, selects the word in the field and lists the
 * checker's suggestions. Change replaces the word and moves m_end by the change in length; Ignore
 * steps past the word; Ignore all tells the checker before stepping past. When nothing is left,
 * the dialog accepts. The constructor only fixes the range; no word is shown until findNext runs.
 */
#include "frame/spell_check_dialog.h"

#include "frame/live_spell.h"
#include "platform/spell_checker.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

// The window's translator looks these up in section "Form".
// Language keys "Form": "Spell title", "Spell unknown", "Spell change to", "Spell suggestions"
// Language keys "Form": "Spell change", "Spell ignore", "Spell ignore all", "Spell close"
SpellCheckDialog::SpellCheckDialog(QTextEdit *field, SpellChecker &checker,
                                   const std::function<QString(const QString &, const QString &)> &translate,
                                   QWidget *parent)
    : QDialog(parent)
    , m_field(field)
    , m_checker(checker)
{
    setWindowTitle(translate(QStringLiteral("Spell title"), QStringLiteral("Spelling")));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(translate(QStringLiteral("Spell unknown"), QStringLiteral("Not in dictionary:")), this), 0, 0);
    WordLabel = new QLabel(this);
    QFont bold = WordLabel->font();
    bold.setBold(true);
    WordLabel->setFont(bold);
    WordLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(WordLabel, 0, 1);
    layout->addWidget(new QLabel(translate(QStringLiteral("Spell change to"), QStringLiteral("Change to:")), this), 1, 0);
    ChangeEdit = new QLineEdit(this);
    layout->addWidget(ChangeEdit, 1, 1);
    layout->addWidget(new QLabel(translate(QStringLiteral("Spell suggestions"), QStringLiteral("Suggestions:")), this), 2, 0,
                      Qt::AlignTop);
    SuggestionList = new QListWidget(this);
    layout->addWidget(SuggestionList, 2, 1);

    // A vertical button column spanning the three rows. Close is wired to reject directly.
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    ChangeButton = buttons->addButton(translate(QStringLiteral("Spell change"), QStringLiteral("&Change")), QDialogButtonBox::ActionRole);
    IgnoreButton = buttons->addButton(translate(QStringLiteral("Spell ignore"), QStringLiteral("&Ignore")), QDialogButtonBox::ActionRole);
    IgnoreAllButton = buttons->addButton(translate(QStringLiteral("Spell ignore all"), QStringLiteral("Ignore &all")),
                                         QDialogButtonBox::ActionRole);
    CloseButton = buttons->addButton(translate(QStringLiteral("Spell close"), QStringLiteral("Close")), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons, 0, 2, 3, 1);
    ChangeButton->setDefault(true);

    connect(ChangeButton, &QPushButton::clicked, this, &SpellCheckDialog::changeWord);
    connect(IgnoreButton, &QPushButton::clicked, this, &SpellCheckDialog::ignoreWord);
    connect(IgnoreAllButton, &QPushButton::clicked, this, &SpellCheckDialog::ignoreAll);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Picking a suggestion copies it into the edit, and a double click makes the change at once.
    connect(SuggestionList, &QListWidget::currentTextChanged, ChangeEdit, &QLineEdit::setText);
    connect(SuggestionList, &QListWidget::itemDoubleClicked, this, &SpellCheckDialog::changeWord);

    // A selection is checked on its own; without one, the whole text.
    const QTextCursor cursor = m_field->textCursor();
    if (cursor.hasSelection()) {
        m_position = cursor.selectionStart();
        m_end = cursor.selectionEnd();
    } else {
        m_position = 0;
        // characterCount counts the final paragraph separator, so one less ends the range at the
        // last real character.
        m_end = m_field->document()->characterCount() - 1;
    }
}

bool SpellCheckDialog::findNext()
{
    QTextDocument *document = m_field->document();
    // The scan starts from the block holding m_position and stops at the first block that begins
    // at or past m_end.
    for (QTextBlock block = document->findBlock(m_position); block.isValid() && block.position() < m_end;
         block = block.next()) {
        for (const WordSpan &span : misspelledWords(block.text(), m_checker)) {
            const int start = block.position() + span.start;
            // Words before m_position in the first block are skipped, and so are words running
            // past m_end, such as a partly selected one.
            if (start < m_position || start + span.length > m_end)
                continue;
            m_wordStart = start;
            m_wordLength = span.length;
            QTextCursor cursor(document);
            cursor.setPosition(start);
            cursor.setPosition(start + span.length, QTextCursor::KeepAnchor);
            m_field->setTextCursor(cursor);
            m_field->ensureCursorVisible();
            const QString word = cursor.selectedText();
            WordLabel->setText(word);
            SuggestionList->clear();
            SuggestionList->addItems(m_checker.suggest(word));
            // With no suggestions the word itself is offered, so Change leaves the text unchanged
            // and moves on.
            ChangeEdit->setText(SuggestionList->count() ? SuggestionList->item(0)->text() : word);
            return true;
        }
    }
    // -1 makes the three button handlers do nothing.
    m_wordStart = -1;
    return false;
}

void SpellCheckDialog::changeWord()
{
    if (m_wordStart < 0)
        return;
    const QString replacement = ChangeEdit->text();
    QTextCursor cursor(m_field->document());
    cursor.setPosition(m_wordStart);
    cursor.setPosition(m_wordStart + m_wordLength, QTextCursor::KeepAnchor);
    cursor.insertText(replacement); // keeps the word's own format
    // If "hte" at 10 becomes "there", m_end grows by 2 and the search resumes at 15, after the
    // replacement, so the new text isn't checked again.
    m_end += int(replacement.size()) - m_wordLength;
    m_position = m_wordStart + int(replacement.size());
    if (!findNext())
        accept();
}

void SpellCheckDialog::ignoreWord()
{
    if (m_wordStart < 0)
        return;
    // Moving past the word keeps this occurrence from being found again.
    m_position = m_wordStart + m_wordLength;
    if (!findNext())
        accept();
}

void SpellCheckDialog::ignoreAll()
{
    if (m_wordStart < 0)
        return;
    // Uses the word as it was selected, then carries on as Ignore does.
    m_checker.ignoreAll(WordLabel->text());
    ignoreWord();
}
