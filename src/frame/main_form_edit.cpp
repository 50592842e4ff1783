// The edit pop-up menus: Cut, Copy, Paste, Font, Spell check and Undo for the rich text fields,
// Cut, Copy and Paste for the plain fields of the pricing and coin pages.
#include "frame/main_form.h"

#include "frame/event_hook.h"
#include "frame/live_spell.h"
#include "frame/spell_check_dialog.h"
#include "platform/spell_checker.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Paste in both menus is enabled only when this is true; plain text or HTML both count, and a
// clipboard with no mime data counts as empty.
bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasHtml());
}

// The line edit behind a plain field: the field itself, or the edit part of a combo box.
QLineEdit *lineEditOf(QWidget *field)
{
    // Any other kind of widget gives null, so the plain menu is not shown for it and its commands
    // do nothing. A combo box that is not editable also gives null, since QComboBox::lineEdit
    // returns null then.
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

// Both menus are built with empty texts, which applyFrameTexts fills in. EditMenu's commands act
// on the field the live spell checker watches. EditMenu2's commands act on m_plainEditField, which
// plainEditMenuFor sets just before it shows the menu.
void TMainForm::createEditMenus()
{
    EditMenu = new QMenu(this);
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    Cut1 = EditMenu->addAction(QString(), this, &TMainForm::Cut1Click);
    Copy1 = EditMenu->addAction(QString(), this, &TMainForm::Copy1Click);
    Paste1 = EditMenu->addAction(QString(), this, &TMainForm::Paste1Click);
    EditMenu->addSeparator();
    Font1 = EditMenu->addAction(QString(), this, &TMainForm::Font1Click);
    Font1->setObjectName(QStringLiteral("Font1"));
    Spelling1 = EditMenu->addAction(QString(), this, &TMainForm::Spelling1Click);
    EditMenu->addSeparator();
    Undo1 = EditMenu->addAction(QString(), this, &TMainForm::Undo1Click);

    EditMenu2 = new QMenu(this);
    EditMenu2->setObjectName(QStringLiteral("EditMenu2"));
    // The line edit is looked up again at click time from the field stored when the menu opened.
    Cut2 = EditMenu2->addAction(QString(), this, [this] {
        if (QLineEdit *edit = lineEditOf(m_plainEditField))
            edit->cut();
    });
    Copy2 = EditMenu2->addAction(QString(), this, [this] {
        if (QLineEdit *edit = lineEditOf(m_plainEditField))
            edit->copy();
    });
    Paste2 = EditMenu2->addAction(QString(), this, [this] {
        if (QLineEdit *edit = lineEditOf(m_plainEditField))
            edit->paste();
    });

    // The three rich text fields share one menu. Each connection captures its own field, so
    // NotesMemoMouseDown learns which one was clicked.
    for (QTextEdit *field : {RichEdit1, VarietyMemo, NotesMemo}) {
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint &position) { NotesMemoMouseDown(field, position); });
        // The field being typed in is the one checked.
        installEventHook(
            field,
            [this, field](QObject *, QEvent *event) {
                // Returning false lets the focus event go on to the field as usual. The hook only
                // notes which field is being typed in.
                if (event->type() == QEvent::FocusIn)
                    m_liveSpell->watch(field);
                return false;
            },
            field);
    }
}

void TMainForm::usePlainEditMenu(QWidget *field)
{
    // Without a custom policy, customContextMenuRequested is not emitted and the line edit shows
    // Qt's own menu instead of EditMenu2.
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this,
            [this, field](const QPoint &position) { plainEditMenuFor(field, position); });
}

void TMainForm::plainEditMenuFor(QWidget *field, const QPoint &position)
{
    QLineEdit *edit = lineEditOf(field);
    if (!edit)
        return;
    m_plainEditField = field;
    // Cut and Paste need a writable field, while Copy only needs a selection. So a read-only field
    // with selected text offers Copy alone.
    Cut2->setEnabled(!edit->isReadOnly() && edit->hasSelectedText());
    Copy2->setEnabled(edit->hasSelectedText());
    Paste2->setEnabled(!edit->isReadOnly() && clipboardHasText());
    EditMenu2->popup(field->mapToGlobal(position));
}

void TMainForm::NotesMemoMouseDown(QTextEdit *field, const QPoint &position)
{
    // The menu's commands act on the watched field, so the field clicked becomes the watched one.
    m_liveSpell->watch(field);
    // Unlike Copy2, Copy1 is disabled in a read-only field even when text is selected.
    const bool readOnly = field->isReadOnly();
    const bool selection = field->textCursor().hasSelection();
    Spelling1->setEnabled(!readOnly);
    Undo1->setEnabled(!readOnly);
    Cut1->setEnabled(!readOnly && selection);
    Copy1->setEnabled(!readOnly && selection);
    // Font is shown only for the series text, and the variety and notes fields hide it.
    Font1->setVisible(field == RichEdit1);
    Font1->setEnabled(!readOnly && selection);
    Paste1->setEnabled(!readOnly && clipboardHasText());
    EditMenu->popup(field->mapToGlobal(position));
}

void TMainForm::Cut1Click()
{
    if (QTextEdit *field = m_liveSpell->watched())
        field->cut();
}

void TMainForm::Copy1Click()
{
    if (QTextEdit *field = m_liveSpell->watched())
        field->copy();
}

void TMainForm::Paste1Click()
{
    QTextEdit *field = m_liveSpell->watched();
    if (!field)
        return;
    // Updates are switched off so the paste and the reformatting that follows are drawn once, not
    // twice.
    field->setUpdatesEnabled(false);
    field->paste();
    // The series text keeps what was pasted as it came; the variety text and the notes take
    // their own font throughout.
    if (field != RichEdit1) {
        // The caret position right after the paste is kept, so the caret can be put back after the
        // whole document is selected and reformatted.
        const int caret = field->textCursor().position();
        QTextCharFormat own;
        own.setFont(field->font(), QTextCharFormat::FontPropertiesAll);
        own.setForeground(field->palette().color(QPalette::Text));
        // Clearing the background removes any highlight the pasted text brought with it.
        own.setBackground(Qt::NoBrush);
        QTextCursor all(field->document());
        all.select(QTextCursor::Document);
        all.setCharFormat(own);
        QTextCursor back = field->textCursor();
        back.setPosition(caret);
        field->setTextCursor(back);
    }
    field->setUpdatesEnabled(true);
}

void TMainForm::Spelling1Click()
{
    QTextEdit *field = m_liveSpell->watched();
    if (!field)
        return;
    SpellChecker &checker = m_liveSpell->checker();
    const QString ok = Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK"));
    if (!checker.isLoaded()) {
        ShowEpicMessage(Translate(QStringLiteral("Quote"), QStringLiteral("No dictionary"),
                                  QStringLiteral("No spelling dictionary is installed.")),
                        ok, QString(), QString(), false, false, 0);
        return;
    }
    SpellCheckDialog dialog(field, checker, [this](const QString &key, const QString &english) {
        return Translate(QStringLiteral("Form"), key, english);
    }, this);
    // If findNext finds nothing, the "complete" message follows at once. If the dialog opens and
    // is closed without being accepted, no message is shown.
    if (dialog.findNext() && dialog.exec() != QDialog::Accepted)
        return; // closed before the end
    ShowEpicMessage(Translate(QStringLiteral("Quote"), QStringLiteral("Spell done"),
                              QStringLiteral("The spelling check is complete.")),
                    ok, QString(), QString(), false, false, 0);
}

void TMainForm::Undo1Click()
{
    QWidget *page = PageControl1->currentWidget();
    // The field is chosen by the current page, not by the watched field. On any page other than
    // these three, Undo does nothing.
    QTextEdit *field = page == TabSheet1 ? RichEdit1 : page == VarietiesSheet ? VarietyMemo : page == CoinsSheet ? NotesMemo : nullptr;
    if (field && field->document()->isUndoAvailable())
        field->undo();
}

// Both menus use the same translation keys for Cut, Copy and Paste. After the texts are set, the
// spell checker gets its locale and on/off setting. RichEdit1 becomes the watched field when none
// is watched yet, so the rich text commands always have a field to act on.
void TMainForm::applyFrameTexts()
{
    applyMenuTexts();
    applyPageTexts();
    const auto action = [this](QAction *item, const char *key, const char *english) {
        item->setText(Translate(QStringLiteral("Action"), QString::fromUtf8(key), QString::fromUtf8(english)));
    };
    action(Cut1, "Edit cut", "Cu&t");
    action(Copy1, "Edit copy", "&Copy");
    action(Paste1, "Edit paste", "&Paste");
    action(Font1, "Edit font", "&Font...");
    action(Spelling1, "Edit spelling", "&Spell check");
    action(Undo1, "Edit undo", "&Undo");
    action(Cut2, "Edit cut", "Cu&t");
    action(Copy2, "Edit copy", "&Copy");
    action(Paste2, "Edit paste", "&Paste");
    m_liveSpell->setLocale(spellLocale());
    m_liveSpell->setActive(m_settings.liveSpell);
    if (!m_liveSpell->watched())
        m_liveSpell->watch(RichEdit1);
    SetHelpPos();
}
