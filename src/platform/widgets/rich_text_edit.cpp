#include "platform/widgets/rich_text_edit.h"

#include "platform/text/rich_text_document.h"

#include <QMimeData>
#include <QTextCursor>

RichTextEdit::RichTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && (source->hasText() || source->hasHtml() || source->hasFormat(QStringLiteral("text/rtf")) ||
                      source->hasFormat(QStringLiteral("text/richtext")) ||
                      source->hasFormat(QStringLiteral("application/rtf")));
}

void RichTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    const RichDocument pasted = richDocumentOfMime(*source, *document());
    if (pasted.paragraphs.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertRichDocument(cursor, pasted);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}
