// The spell check of one rich text field: steps through the words the dictionary does not
// know, in the selection when there is one, else in the whole text, and offers replacements.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class SpellChecker;

class SpellCheckDialog : public QDialog
{
    Q_OBJECT
public:
    // `translate` gives the dialog's texts in the program's language.
    SpellCheckDialog(QTextEdit *field, SpellChecker &checker,
                     const std::function<QString(const QString &, const QString &)> &translate,
                     QWidget *parent = nullptr);

    // False when the field has nothing to correct; the dialog is then not worth showing.
    bool findNext();

    QLabel *WordLabel = nullptr;
    QLineEdit *ChangeEdit = nullptr;
    QListWidget *SuggestionList = nullptr;
    QPushButton *ChangeButton = nullptr;
    QPushButton *IgnoreButton = nullptr;
    QPushButton *IgnoreAllButton = nullptr;
    QPushButton *CloseButton = nullptr;

public slots:
    void changeWord();
    void ignoreWord();
    void ignoreAll();

private:
    QTextEdit *m_field;
    SpellChecker &m_checker;
    int m_position = 0; // where the search goes on
    int m_end = 0;      // end of the checked range; it moves as replacements change lengths
    int m_wordStart = -1;
    int m_wordLength = 0;
};
